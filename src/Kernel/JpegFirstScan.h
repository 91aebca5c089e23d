#ifndef BREVADO_KERNEL_JPEGFIRSTSCAN_H
#define BREVADO_KERNEL_JPEGFIRSTSCAN_H

class QImage;
class QImageReader;

// A progressive JPEG whose first scan holds every colour component's block
// averages (the DC coefficients; the usual scan order starts so) shows its
// whole picture at an eighth of its size from that scan alone: a few percent
// of the file, decoded in a few milliseconds. The reader's decoder would
// read every scan into a buffer of the whole picture's coefficients first
// (about 100 MiB and a second or more for an 18-megapixel photo). Here the
// blocks are kept only a few rows at a time.
//
// Reads reader's picture at its scaled size that way, when the file is such
// a JPEG and the scaled size is at most an eighth of its own size (rounded
// up); the picture is of the format the reader gives (32-bit colour or 8-bit
// grey). False, with picture and the device's position untouched, for any
// other file, size or reader setting (a clip, automatic turning), and for a
// file that fails to decode: the caller then reads it the ordinary way. Any
// thread.
bool ReadJpegFromFirstScan(QImageReader& reader, QImage* picture);

#endif
