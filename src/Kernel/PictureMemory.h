#ifndef BREVADO_KERNEL_PICTUREMEMORY_H
#define BREVADO_KERNEL_PICTUREMEMORY_H

#include <future>

#include <QImage>

class QImageReader;

// Large pictures in memory that is cheap to write for the first time.
//
// A picture's first write faults its memory in page by page: for a picture
// the size of a page or of the screen that is thousands of faults, and on a
// virtual machine each costs tens of microseconds (several milliseconds a
// megabyte), paid again for every new picture. A huge page is faulted in at
// once, at a small part of that. Pictures of half a huge page (1 MiB) and
// more therefore take memory of their own, aligned to huge pages and asked
// for as such where the system gives them on request; the pixels and their
// use are those of any other QImage.

// A picture of that size and format with its pixels unwritten, as a new
// QImage of its own has them; null when the size is empty or too large.
QImage NewLargePicture(int width, int height, QImage::Format format);

// reader.read(picture), decoding into a NewLargePicture unless the picture
// already has the size and format the reader gives. Answers whether the
// picture could be read.
bool ReadLargePicture(QImageReader& reader, QImage* picture);
// The same as reader.read(), through ReadLargePicture; null when the
// picture cannot be read.
QImage ReadLargePicture(QImageReader& reader);

// Faults the picture's memory in on a thread of its own, ahead of its
// first write, which then finds it ready; the pixels do not change. The
// picture keeps its memory until the answer is ready. Where the system
// cannot do it, the answer is ready at once.
std::future<void> FaultInAhead(const QImage& picture);

#endif
