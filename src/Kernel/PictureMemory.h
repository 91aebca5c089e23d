#ifndef BREVADO_KERNEL_PICTUREMEMORY_H
#define BREVADO_KERNEL_PICTUREMEMORY_H

#include <future>
#include <memory>

#include <QByteArray>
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

// The bytes of pixels a command decodes of a picture the user chose to
// change, save or print: twice the readers' allocation limit, which guards
// every picture the program shows from albums (0, none, when they have
// none). At the toolkit's default of 128 MiB it is 256 MiB, a 61-megapixel
// photo of 4 bytes a pixel.
qint64 ChosenPictureLimit();

enum class ChosenPictureRead {
    Read,     // the picture holds the file's picture
    TooLarge, // its pixels would take more than ChosenPictureLimit
    Failed,   // damaged, not a picture, or no memory for it
};

// ReadLargePicture for a picture the user chose: decoded under
// ChosenPictureLimit instead of the readers' own limit, by decoding into a
// picture made beforehand (which JPEG, PNG and BMP take as it is); a
// picture past it is not decoded. A GIF, whose reader makes its own
// picture, stays under the readers' limit: one past it is TooLarge too.
// The picture is left as it was unless Read.
ChosenPictureRead ReadChosenPicture(QImageReader& reader, QImage* picture);

// Faults the picture's memory in on a thread of its own, ahead of its
// first write, which then finds it ready; the pixels do not change. The
// picture keeps its memory until the answer is ready. Where the system
// cannot do it, the answer is ready at once.
std::future<void> FaultInAhead(const QImage& picture);

// A buffer of bytes in memory of its own, in huge pages from half a huge page
// on as a large picture's pixels are, so that writing a large result for the
// first time costs a few faults instead of one for every page. Its bytes are
// unwritten; only the huge pages written take memory. One thread at a time.
class CLargeBytes
{
public:
    CLargeBytes() = default;
    // Room for capacity bytes; null when that much cannot be had.
    explicit CLargeBytes(qsizetype capacity);

    bool isNull() const { return m_Bytes == nullptr; }
    char* data() const { return m_Bytes.get(); }
    qsizetype capacity() const { return m_Capacity; }
    // The bytes written, from the start: at most the capacity.
    qsizetype size() const { return m_Size; }
    void setSize(qsizetype size);
    // The bytes written, not copied: valid while this buffer lives and
    // keeps them.
    QByteArray view() const { return QByteArray::fromRawData(m_Bytes.get(), m_Size); }

private:
    struct Free
    {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char, Free> m_Bytes;
    qsizetype m_Capacity = 0;
    qsizetype m_Size = 0;
};

#endif
