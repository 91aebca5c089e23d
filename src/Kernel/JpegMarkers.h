#ifndef BREVADO_KERNEL_JPEGMARKERS_H
#define BREVADO_KERNEL_JPEGMARKERS_H

#include <functional>

#include <QtGlobal>

class QIODevice;

// Walking a JPEG's markers from the start of the image (SOI) to its first
// scan (SOS), for the readers that look at its headers without decoding it,
// and the EXIF block's record of the picture's size.
// No state; any thread, one device each.

// What the visitor of WalkJpegMarkers asks of the walk after a marker.
enum class JpegWalkStep {
    Go,
    Stop,
};

// The size WalkJpegMarkers hands for a marker that has no segment.
constexpr qint64 kJpegNoSegment = -1;

// Walks the markers of the JPEG data on a random-access device from its
// present position, which must hold the start of the image (SOI). Each marker
// after it goes to visit with the size of its segment (less the two length
// bytes), the device standing at the segment's start; visit may read from
// the segment, and the walk goes on from its end. The markers without a
// segment (TEM, RST0 to RST7, SOI) go to visit with kJpegNoSegment. Fill
// bytes (0xFF) before a marker are passed over. The walk ends after the first
// scan (SOS), when visit asks it to, at the end of the image (EOI), and at
// the first byte that does not fit: no marker where one is due, a length
// under 2, a segment (other than the scan's header) running past the data.
// The scan's header is handed over unchecked, as the scan follows it; visit
// reads no more of it than it needs. Nothing is read past the segment visit
// stops at, and a segment visit does not read is skipped, not read.
void WalkJpegMarkers(QIODevice* device, const std::function<JpegWalkStep(uchar marker, qint64 size)>& visit);

// Sets the picture's width and height as an EXIF block records them
// (ExifImageWidth and ExifImageHeight, in the EXIF directory the first
// directory points to), each written as one four-byte value, for a picture
// written at another size or turned. tiff is the block's TIFF data, after
// "Exif\0\0"; nothing changes where it does not hold such entries within
// its length.
void SetExifPictureSize(uchar* tiff, quint32 length, quint32 width, quint32 height);

#endif // BREVADO_KERNEL_JPEGMARKERS_H
