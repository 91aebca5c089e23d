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
