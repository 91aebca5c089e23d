#include "Kernel/PictureMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include <QImageReader>

namespace {

constexpr qsizetype HugePage = qsizetype(2) << 20;

// The most memory left unused at the ends of last huge pages, summed over the
// pictures alive: enough for the pictures that show an album's first spread
// (the screen's rasters, the page pictures, their backgrounds), small
// beside what the program holds at rest.
constexpr qsizetype kUnusedEndsBudget = qsizetype(4) << 20;
std::atomic<qsizetype> s_UnusedEnds{0};

// A picture's memory and what its last huge page leaves unused.
struct LargeMemory
{
    void* pixels = nullptr;
    qsizetype unusedEnd = 0;
};

void FreeLargeMemory(void* info)
{
    auto* memory = static_cast<LargeMemory*>(info);
    std::free(memory->pixels);
    s_UnusedEnds -= memory->unusedEnd;
    delete memory;
}

// What the last huge page of a picture of that many bytes leaves unused
// when the picture takes it whole: 0 when it does not. A last huge page
// the picture fills at least half of is taken whole, so that all of the
// picture lies in huge pages, while the budget of unused ends allows; a
// smaller rest lies in ordinary pages.
qsizetype UnusedEndFor(qsizetype bytes)
{
    const qsizetype rest = bytes % HugePage;
    const qsizetype unused = rest == 0 ? 0 : HugePage - rest;
    if (unused == 0 || unused > HugePage / 2)
        return 0;
    qsizetype taken = s_UnusedEnds.load();
    do {
        if (taken + unused > kUnusedEndsBudget)
            return 0;
    } while (!s_UnusedEnds.compare_exchange_weak(taken, taken + unused));
    return unused;
}

// The bytes of one row of a picture of that width and pixel depth: whole
// 32-bit words, as in a QImage of its own.
qsizetype RowBytes(int width, int depth)
{
    return (qsizetype(width) * depth + 31) / 32 * 4;
}

// Whether a picture of that size and format takes at most limit bytes
// (none when it is 0).
bool WithinBytes(QSize size, QImage::Format format, qint64 limit)
{
    if (limit <= 0)
        return true;
    return RowBytes(size.width(), QImage::toPixelFormat(format).bitsPerPixel()) <= limit / size.height();
}

// The readers' allocation limit in bytes; 0 for none.
qint64 ReaderLimit()
{
    return qMax(qint64(QImageReader::allocationLimit()), qint64(0)) << 20;
}

// The size of the picture the reader decodes.
QSize DecodedSize(QImageReader& reader)
{
    return reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
}

// reader.read(picture), into a NewLargePicture made beforehand where its
// size and format are known and it takes at most limit bytes; past that
// the reader decodes (or refuses) under its own limit.
bool ReadLargePictureWithin(QImageReader& reader, QImage* picture, qint64 limit)
{
    const QSize size = DecodedSize(reader);
    const QImage::Format format = reader.imageFormat();
    // The reader decodes into a picture of the size and format it gives,
    // and makes one of its own otherwise.
    QImage given;
    const bool replaced = !size.isEmpty() && format != QImage::Format_Invalid
                          && (picture->size() != size || picture->format() != format)
                          && WithinBytes(size, format, limit);
    if (replaced)
        given = std::exchange(*picture, NewLargePicture(size.width(), size.height(), format));
    if (reader.read(picture))
        return true;
    if (replaced)
        *picture = given;
    return false;
}

// Memory of its own for that many bytes, aligned to huge pages and asked for
// as such; null when it cannot be had.
void* NewLargeMemory(qsizetype bytes)
{
    void* memory = nullptr;
    if (posix_memalign(&memory, size_t(HugePage), size_t(bytes)) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(memory, size_t(bytes / HugePage * HugePage), MADV_HUGEPAGE);
#endif
    return memory;
}

} // namespace

QImage NewLargePicture(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return QImage(width, height, format);
    const qsizetype stride = RowBytes(width, depth);
    if (stride > std::numeric_limits<int>::max() || stride > std::numeric_limits<qsizetype>::max() / height
        || stride * height < HugePage / 2)
        return QImage(width, height, format);
    auto* memory = new LargeMemory;
    memory->unusedEnd = UnusedEndFor(stride * height);
    memory->pixels = NewLargeMemory(stride * height + memory->unusedEnd);
    if (memory->pixels == nullptr) {
        s_UnusedEnds -= memory->unusedEnd;
        delete memory;
        return QImage(width, height, format);
    }
    return QImage(static_cast<uchar*>(memory->pixels), width, height, stride, format, FreeLargeMemory,
                  memory);
}

bool ReadLargePicture(QImageReader& reader, QImage* picture)
{
    // A picture over the readers' allocation limit is left to the reader,
    // which refuses it.
    return ReadLargePictureWithin(reader, picture, ReaderLimit());
}

QImage ReadLargePicture(QImageReader& reader)
{
    QImage picture;
    if (!ReadLargePicture(reader, &picture))
        return QImage();
    return picture;
}

qint64 ChosenPictureLimit()
{
    return 2 * ReaderLimit();
}

ChosenPictureRead ReadChosenPicture(QImageReader& reader, QImage* picture)
{
    const QSize size = DecodedSize(reader);
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty())
        return ReadLargePictureWithin(reader, picture, ChosenPictureLimit()) ? ChosenPictureRead::Read
                                                                             : ChosenPictureRead::Failed;
    // A reader that does not give its format ahead (GIF) decodes into a
    // picture of its own, of 32 bits a pixel, under its own limit.
    const QImage::Format decoded = format != QImage::Format_Invalid ? format : QImage::Format_ARGB32;
    if (!WithinBytes(size, decoded, ChosenPictureLimit()))
        return ChosenPictureRead::TooLarge;
    if (ReadLargePictureWithin(reader, picture, ChosenPictureLimit()))
        return ChosenPictureRead::Read;
    return format == QImage::Format_Invalid && !WithinBytes(size, decoded, ReaderLimit())
               ? ChosenPictureRead::TooLarge
               : ChosenPictureRead::Failed;
}

std::future<void> FaultInAhead(const QImage& picture)
{
#ifdef MADV_POPULATE_WRITE
    // The whole pages inside the picture: faulting a page in changes none
    // of its bytes, whoever else writes to it meanwhile.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(picture.constBits());
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + std::uintptr_t(picture.sizeInBytes())) / page * page;
    if (end > begin) {
        return std::async(std::launch::async, [begin, end] {
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        });
    }
#endif
    std::promise<void> nothingToDo;
    nothingToDo.set_value();
    return nothingToDo.get_future();
}

CLargeBytes::CLargeBytes(qsizetype capacity)
{
    if (capacity <= 0)
        return;
    // A small buffer lies in ordinary pages among the others.
    m_Bytes.reset(static_cast<char*>(capacity < HugePage / 2 ? std::malloc(size_t(capacity)) : NewLargeMemory(capacity)));
    m_Capacity = m_Bytes != nullptr ? capacity : 0;
}

void CLargeBytes::setSize(qsizetype size)
{
    m_Size = std::clamp<qsizetype>(size, 0, m_Capacity);
}

void CLargeBytes::Free::operator()(char* bytes) const
{
    std::free(bytes);
}
