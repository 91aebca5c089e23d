#include "Kernel/PictureTurns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QPair>
#include <QSize>

#include <turbojpeg.h>

#include "Kernel/AtomicFile.h"
#include "Kernel/JpegBlockTurns.h"
#include "Kernel/JpegMarkers.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureFiles.h"
#include "Kernel/PictureMemory.h"

namespace {

// The luminance table of the JPEG standard's example (Annex K), in natural
// order, that libjpeg scales for its quality settings.
constexpr std::array<int, 64> kStandardLuminance = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  //
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,  //
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,  //
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Where the k-th value of a table stored in zig-zag order goes in natural
// order.
constexpr std::array<int, 64> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  //
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, //
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, //
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct QuantTable
{
    bool present = false;
    bool wide = false; // 16-bit values
    std::array<int, 64> values{};
};

// The quantisation tables of the data (up to its first scan) and the table
// its first component uses.
struct JpegTables
{
    std::array<QuantTable, 4> tables;
    int firstComponentTable = 0;
};

bool isStartOfFrame(unsigned char marker)
{
    // SOF0 to SOF15 less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void readQuantTables(const unsigned char* segment, qsizetype length, JpegTables& found)
{
    qsizetype at = 0;
    while (at < length) {
        const int precision = segment[at] >> 4;
        const int id = segment[at] & 0x0F;
        ++at;
        const qsizetype size = precision == 0 ? 64 : 128;
        if (precision > 1 || at + size > length)
            return;
        if (id < 4) {
            QuantTable& table = found.tables[id];
            table.present = true;
            table.wide = precision == 1;
            for (int k = 0; k < 64; ++k) {
                const int value = precision == 0 ? segment[at + k] : (segment[at + 2 * k] << 8) | segment[at + 2 * k + 1];
                table.values[kNaturalOrder[k]] = value;
            }
        }
        at += size;
    }
}

// The tables from the start of the image to its first scan.
JpegTables readTables(const QByteArray& jpeg)
{
    JpegTables found;
    QBuffer buffer;
    buffer.setData(jpeg);
    if (!buffer.open(QIODevice::ReadOnly))
        return found;
    WalkJpegMarkers(&buffer, [&](uchar marker, qint64 size) {
        if (marker == 0xDB) {
            const QByteArray segment = buffer.read(size);
            readQuantTables(reinterpret_cast<const unsigned char*>(segment.constData()), segment.size(), found);
        } else if (isStartOfFrame(marker) && size >= 9) {
            // Precision, height, width, component count, then the first
            // component: its id, sampling factors and table.
            const QByteArray segment = buffer.read(9);
            const int table = segment.size() == 9 ? static_cast<unsigned char>(segment[8]) : 0;
            found.firstComponentTable = table < 4 ? table : 0;
        }
        return JpegWalkStep::Go;
    });
    return found;
}

// libjpeg's table for a quality: the standard table scaled as
// jpeg_set_quality scales it.
int scaledValue(int base, int quality, bool wide)
{
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    const int value = (base * scale + 50) / 100;
    return std::clamp(value, 1, wide ? 32767 : 255);
}

// Damaged data stops a transform at the library's first warning (data that
// ends early, a bad code) instead of filling in grey, and a progressive
// picture with a flood of scans is refused instead of read for minutes.
constexpr int kStrictFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

struct TjDestroy
{
    void operator()(void* handle) const
    {
        if (handle != nullptr)
            tjDestroy(handle);
    }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

struct TjFree
{
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TjBuffer = std::unique_ptr<unsigned char, TjFree>;

// JPEG data handed to the library for a transform, with its header read:
// the picture's size, sampling (-1 for one the library cannot name) and
// colour space.
struct TjSource
{
    explicit TjSource(const QByteArray& jpeg)
        : handle(tjInitTransform())
        , data(reinterpret_cast<const unsigned char*>(jpeg.constData()))
        , size(static_cast<unsigned long>(jpeg.size()))
    {
        headerRead = handle && tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourSpace) == 0;
    }

    // The transform, strict about damaged data; output and outputSize as
    // tjTransform takes them.
    int Transform(tjtransform* transform, unsigned char** output, unsigned long* outputSize, int flags = 0) const
    {
        return tjTransform(handle.get(), data, size, 1, output, outputSize, transform, kStrictFlags | flags);
    }

    TjHandle handle;
    const unsigned char* data;
    unsigned long size;
    int width = 0;
    int height = 0;
    int subsampling = -1;
    int colourSpace = -1;
    bool headerRead = false;
};


QString libraryReason(tjhandle handle)
{
    return QString::fromLocal8Bit(tjGetErrorStr2(handle));
}

QString damagedText(const QString& reason)
{
    return QStringLiteral("The picture's JPEG data cannot be read (") + reason + QStringLiteral(").");
}

// Whether a side of the given length ends on a whole block of blockSize.
bool wholeBlocks(int length, int blockSize)
{
    return blockSize > 0 && length % blockSize == 0;
}

// Whether every block of the picture lands as a whole block after the turn:
// the edge that becomes the new left or top one must not end in a partial
// block.
bool turnMovesWholeBlocks(int width, int height, int subsampling, int degrees)
{
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
        return false;
    const int blockWidth = tjMCUWidth[subsampling];
    const int blockHeight = tjMCUHeight[subsampling];
    switch (degrees) {
    case 0:
        return true;
    case 90:
        return wholeBlocks(height, blockHeight);
    case 180:
        return wholeBlocks(width, blockWidth) && wholeBlocks(height, blockHeight);
    case 270:
        return wholeBlocks(width, blockWidth);
    default:
        return false;
    }
}

// The largest picture checked: the one the commands decode (its pixels
// within ChosenPictureLimit), so a header claiming a giant picture cannot
// make the library allocate its coefficients.
bool withinDecodeLimit(int width, int height)
{
    const qint64 limit = ChosenPictureLimit();
    if (limit <= 0)
        return true;
    const qint64 pixels = qint64(width) * height;
    return pixels <= limit / 4;
}

// The most memory a turn on blocks takes: the picture's blocks before and
// after the turn (a 50-megapixel photograph's take 300 MiB in 4:2:0, 600
// MiB in 4:4:4). Unlike a decode of its pixels, the turn is not bound by the
// toolkit's decoding limit; a header that claims a giant picture is still
// refused before the library allocates its blocks.
constexpr qint64 kMostTurnedBlockBytes = qint64(1) << 30;

bool withinTurnLimit(int width, int height, int subsampling, int colourSpace)
{
    const qint64 across = (qint64(width) + 7) / 8;
    const qint64 down = (qint64(height) + 7) / 8;
    qint64 blocks = across * down;
    if (subsampling != TJSAMP_GRAY) {
        // A block of each colour difference per MCU; the black of CMYK as
        // large as the brightness.
        const qint64 mcuWidth = tjMCUWidth[subsampling];
        const qint64 mcuHeight = tjMCUHeight[subsampling];
        blocks += 2 * ((width + mcuWidth - 1) / mcuWidth) * ((height + mcuHeight - 1) / mcuHeight);
        if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
            blocks += across * down;
    }
    return 2 * blocks * qint64(sizeof(short) * 64) <= kMostTurnedBlockBytes;
}

// The angle as a whole number of quarter turns in degrees (0, 90, 180, 270),
// or -1 for any other angle.
int quarterTurnOf(double degrees)
{
    if (!std::isfinite(degrees))
        return -1;
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0.0)
        turn += 360.0;
    for (const int quarter : {0, 90, 180, 270, 360}) {
        if (std::abs(turn - quarter) < 0.001)
            return quarter % 360;
    }
    return -1;
}

bool isKeptMarker(uchar marker, const QByteArray& segment)
{
    if (marker == 0xFE)
        return true;
    if (marker < 0xE0 || marker > 0xEF)
        return false;
    // An Adobe marker names the colour transform of the coding it came with.
    return !(marker == 0xEE && segment.startsWith("Adobe"));
}

// The segments (marker, length and contents) of the JPEG data before its
// first scan, each with its marker; the scan and all after it as the last,
// with marker 0xDA.
QList<QPair<uchar, QByteArray>> jpegSegmentsOf(const QByteArray& jpeg)
{
    QList<QPair<uchar, QByteArray>> segments;
    QBuffer buffer;
    buffer.setData(jpeg);
    if (!buffer.open(QIODevice::ReadOnly))
        return segments;
    WalkJpegMarkers(&buffer, [&](uchar marker, qint64 size) {
        const QByteArray head = QByteArray(1, char(0xFF)) + char(marker);
        if (size == kJpegNoSegment) {
            segments.append({marker, head});
            return JpegWalkStep::Go;
        }
        const qint64 start = buffer.pos();
        if (marker == 0xDA) {
            segments.append({marker, jpeg.mid(start - 4)});
            return JpegWalkStep::Stop;
        }
        segments.append({marker, jpeg.mid(start - 4, size + 4)});
        return JpegWalkStep::Go;
    });
    return segments;
}

// The scaled picture coded anew at quality, carrying the markers of the
// original JPEG data; empty when the coding fails.
QByteArray scaledJpeg(const QImage& scaled, const QByteArray& original, int quality, QString& errorText)
{
    QByteArray coded;
    QBuffer buffer(&coded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(scaled)) {
        errorText = writer.errorString();
        return QByteArray();
    }
    buffer.close();
    const QList<QPair<uchar, QByteArray>> own = jpegSegmentsOf(original);
    const QList<QPair<uchar, QByteArray>> made = jpegSegmentsOf(coded);
    if (made.isEmpty() || made.last().first != 0xDA) {
        errorText = QStringLiteral("The picture could not be written.");
        return QByteArray();
    }
    QByteArray result = coded.left(2);
    for (auto [marker, segment] : own) {
        if (!isKeptMarker(marker, segment.mid(4)))
            continue;
        if (marker == 0xE1 && segment.mid(4, 6) == QByteArray("Exif\0\0", 6)) {
            auto* tiff = reinterpret_cast<uchar*>(segment.data()) + 10;
            SetExifPictureSize(tiff, quint32(segment.size() - 10), quint32(scaled.width()), quint32(scaled.height()));
        }
        result += segment;
    }
    // The new coding's tables, frame and scan; its own markers give way to
    // the original's.
    for (const auto& [marker, segment] : made) {
        if (!isKeptMarker(marker, segment.mid(4)))
            result += segment;
    }
    return result;
}

// The picture file's bytes, with its format and its size from its header;
// false, with the reason, when it cannot be read or its format is not known.
bool readPictureFile(const QString& path, CLargeBytes* file, QByteArray* format, QSize* size, QString& errorText)
{
    if (ReadNamedFile(path, NamedFileKind::Picture, file) != NamedFileStatus::Ok) {
        errorText = QStringLiteral("The picture file cannot be read.");
        return false;
    }
    QByteArray bytes = file->view();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    *format = reader.format();
    *size = reader.size();
    if (format->isEmpty()) {
        errorText = QStringLiteral("The picture's format is not known.");
        return false;
    }
    return true;
}

} // namespace

int EstimatedJpegQuality(const QByteArray& jpeg)
{
    const JpegTables found = readTables(jpeg);
    const QuantTable* table = &found.tables[found.firstComponentTable];
    if (!table->present)
        table = &found.tables[0];
    if (!table->present)
        return -1;
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    // From the top down, so that of equally close qualities the higher wins.
    for (int quality = 100; quality >= 1; --quality) {
        qint64 distance = 0;
        for (int i = 0; i < 64; ++i)
            distance += std::abs(table->values[i] - scaledValue(kStandardLuminance[i], quality, table->wide));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = quality;
        }
    }
    return best;
}

JpegTurn TurnJpegLosslessly(const QByteArray& jpeg, int degrees, CLargeBytes* turned, QString* errorText)
{
    *turned = CLargeBytes();
    const auto fail = [errorText](const QString& reason) {
        if (errorText != nullptr)
            *errorText = reason;
        return JpegTurn::Failed;
    };
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
        return JpegTurn::NotWhole;
    if (jpeg.isEmpty())
        return fail(damagedText(QStringLiteral("the file is empty")));
    const TjSource source(jpeg);
    if (!source.handle)
        return fail(libraryReason(nullptr));
    if (!source.headerRead) {
        const QString reason = libraryReason(source.handle.get());
        // A sampling the library cannot name: the blocks cannot be checked,
        // and the turn is left to a new encoding.
        if (reason.contains(QLatin1String("subsampling")))
            return JpegTurn::NotWhole;
        return fail(damagedText(reason));
    }
    const int width = source.width;
    const int height = source.height;
    const int subsampling = source.subsampling;
    if (width <= 0 || height <= 0)
        return fail(damagedText(QStringLiteral("it holds no picture")));
    if (!turnMovesWholeBlocks(width, height, subsampling, degrees))
        return JpegTurn::NotWhole;
    if (!withinTurnLimit(width, height, subsampling, source.colourSpace))
        return fail(QStringLiteral("The picture is too large to be turned."));

    // The result starts with room for the largest picture the library can
    // write, so that it is neither grown step by step nor copied (fresh
    // memory written is much of a turn's time); only what is written of it
    // takes memory.
    const unsigned long largest = std::max(tjBufSize(width, height, subsampling), tjBufSize(height, width, subsampling));
    const qsizetype room = largest != static_cast<unsigned long>(-1)
                                   && largest <= static_cast<unsigned long>(std::numeric_limits<int>::max())
                               ? qsizetype(largest)
                               : qsizetype(jpeg.size());
    QString reason;
    const JpegTurn result = TurnJpegBlocks(jpeg, degrees, room, turned, &reason);
    if (result == JpegTurn::Failed)
        return fail(damagedText(reason));
    return result;
}

bool JpegDataIntact(const QByteArray& jpeg, QString* errorText)
{
    const auto fail = [errorText](const QString& reason) {
        if (errorText != nullptr)
            *errorText = damagedText(reason);
        return false;
    };
    if (jpeg.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    const TjSource source(jpeg);
    if (!source.handle)
        return fail(libraryReason(nullptr));
    // The header is read first, so that a giant picture is refused before
    // its coefficients are allocated; a sampling the library cannot name
    // still leaves the data to be read.
    if (source.headerRead && !withinDecodeLimit(source.width, source.height))
        return fail(QStringLiteral("the picture is too large"));
    // Reading every coefficient without writing anything shows whether the
    // data is whole.
    tjtransform transform{};
    transform.op = TJXOP_NONE;
    transform.options = TJXOPT_NOOUTPUT;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const int result = source.Transform(&transform, &output, &outputSize);
    const TjBuffer owned(output);
    return result == 0 || fail(libraryReason(source.handle.get()));
}

CLargeBytes TurnJpegFileLosslessly(const QString& path, double degrees)
{
    const int quarter = quarterTurnOf(degrees);
    if (quarter <= 0)
        return CLargeBytes();
    CLargeBytes bytes;
    if (ReadNamedFile(path, NamedFileKind::Picture, &bytes) != NamedFileStatus::Ok)
        return CLargeBytes();
    CLargeBytes turned;
    return TurnJpegLosslessly(bytes.view(), quarter, &turned, nullptr) == JpegTurn::Turned ? std::move(turned)
                                                                                            : CLargeBytes();
}

bool SaveTurnedPictureOverFile(const QImage& turned, const QString& path, double degrees, QString& errorText)
{
    CLargeBytes file;
    QByteArray format;
    QSize own;
    if (!readPictureFile(path, &file, &format, &own, errorText))
        return false;
    if (format != "jpeg")
        return SavePictureFile(turned, path, QString::fromLatin1(format), -1, &errorText);
    const QByteArray bytes = file.view();

    // The turned picture is the file's own turned as a whole (not cut to
    // another canvas): the file's data can be turned instead.
    const int quarter = quarterTurnOf(degrees);
    const QSize whole = quarter % 180 == 0 ? own : own.transposed();
    if (quarter >= 0 && own.isValid() && turned.size() == whole) {
        CLargeBytes result;
        switch (TurnJpegLosslessly(bytes, quarter, &result, &errorText)) {
        case JpegTurn::Turned:
            return WriteFileAtomically(path, result.view(), &errorText);
        case JpegTurn::Failed:
            return false;
        case JpegTurn::NotWhole:
            break;
        }
    }
    // Written anew: never from damaged data, and at the quality the file was
    // written at rather than the writer's lower default.
    if (!JpegDataIntact(bytes, &errorText))
        return false;
    return SavePictureFile(turned, path, QStringLiteral("jpeg"), EstimatedJpegQuality(bytes), &errorText);
}

bool SaveScaledPictureOverFile(const QImage& scaled, const QString& path, QString& errorText)
{
    CLargeBytes file;
    QByteArray format;
    QSize own;
    if (!readPictureFile(path, &file, &format, &own, errorText))
        return false;
    if (format != "jpeg")
        return SavePictureFile(scaled, path, QString::fromLatin1(format), -1, &errorText);
    const QByteArray bytes = file.view();
    const QByteArray result = scaledJpeg(scaled, bytes, EstimatedJpegQuality(bytes), errorText);
    return !result.isEmpty() && WriteFileAtomically(path, result, &errorText);
}
