#ifndef BREVADO_TESTS_JPEGFIXTURES_H
#define BREVADO_TESTS_JPEGFIXTURES_H

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QPair>
#include <QSize>

#include "testsupport/Pixels.h"

// JPEG fixtures for the tests of turned pictures: photograph-like pictures
// written with an EXIF block and an ICC profile, and what the tests read
// back out of a JPEG file.
namespace TestSupport {

// A picture with detail everywhere (gradients under fixed noise), so that
// its JPEG weighs like a photograph's; its top-left 16 x 16 corner is red,
// to show where a turn took it.
inline QImage detailedPicture(QSize size, quint32 seed = 1)
{
    QImage picture(size, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 27); // 0 to 31
            if (x < 16 && y < 16)
                line[x] = qRgb(230, 20, 20);
            else
                line[x] = qRgb((x * 255 / size.width() + noise) & 0xFF, (y * 255 / size.height() + 2 * noise) & 0xFF,
                               ((x + y) * 3 + noise) & 0xFF);
        }
    }
    return picture;
}

// An EXIF block (APP1) of one entry, the orientation 1, as cameras write it
// first in their files.
inline QByteArray exifSegment()
{
    static const unsigned char exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42,
                                         0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    return QByteArray(reinterpret_cast<const char*>(exif), sizeof exif);
}

// The picture as a JPEG file at the quality, with an sRGB ICC profile (APP2)
// and the EXIF block right after the start of image; sequential or
// progressive.
inline QByteArray jpegWithMarkers(const QImage& picture, int quality, bool progressive = false)
{
    QImage tagged = picture;
    tagged.setColorSpace(QColorSpace::SRgb);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(tagged))
        return QByteArray();
    return jpeg.left(2) + exifSegment() + jpeg.mid(2);
}

// Every segment (marker and contents) of the JPEG with that marker, up to
// its first scan: 0xE1 for EXIF, 0xE2 for ICC profiles, 0xDB for the
// quantisation tables.
inline QList<QByteArray> jpegSegments(const QByteArray& jpeg, int marker)
{
    QList<QByteArray> found;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const int code = quint8(jpeg[at + 1]);
        if (code == 0xDA || code == 0xD9)
            break;
        const qsizetype length = (qsizetype(quint8(jpeg[at + 2])) << 8) | quint8(jpeg[at + 3]);
        if (code == marker)
            found << jpeg.mid(at, length + 2);
        at += length + 2;
    }
    return found;
}

// The quantisation tables of the JPEG's DQT segments, in their order, each
// in natural (row by row) order; turned by a quarter, transposed.
inline QList<QList<int>> jpegQuantTables(const QByteArray& jpeg, bool transposed = false)
{
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    QList<QList<int>> tables;
    for (const QByteArray& segment : jpegSegments(jpeg, 0xDB)) {
        qsizetype at = 4;
        while (at < segment.size()) {
            const bool wide = (quint8(segment[at]) >> 4) != 0;
            ++at;
            QList<int> table(64);
            for (int k = 0; k < 64 && at < segment.size(); ++k) {
                const int low = wide && at + 1 < segment.size() ? quint8(segment[at + 1]) : 0;
                const int value = wide ? (quint8(segment[at]) << 8) | low : quint8(segment[at]);
                at += wide ? 2 : 1;
                const int natural = zigzag[k];
                table[transposed ? (natural % 8) * 8 + natural / 8 : natural] = value;
            }
            tables << table;
        }
    }
    return tables;
}

// An EXIF block (APP1) whose EXIF directory records the picture's width and
// height (ExifImageWidth, ExifImageHeight) as two-byte values, as many
// cameras write them, and the orientation; in either byte order.
inline QByteArray exifWithSize(QSize size, bool bigEndian, int orientation = 1)
{
    QByteArray tiff;
    const auto put16 = [&](int value) {
        const char high = char((value >> 8) & 0xFF);
        const char low = char(value & 0xFF);
        tiff += bigEndian ? QByteArray{} + high + low : QByteArray{} + low + high;
    };
    const auto put32 = [&](quint32 value) {
        put16(int(bigEndian ? value >> 16 : value & 0xFFFF));
        put16(int(bigEndian ? value & 0xFFFF : value >> 16));
    };
    const auto entry = [&](int tag, int type, quint32 value) {
        put16(tag);
        put16(type);
        put32(1);
        if (type == 3) {
            put16(int(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    tiff += bigEndian ? "MM" : "II";
    put16(42);
    put32(8);
    // The first directory: the orientation, and where the EXIF directory is.
    put16(2);
    entry(0x0112, 3, quint32(orientation));
    entry(0x8769, 4, 8 + 2 + 2 * 12 + 4);
    put32(0);
    put16(2);
    entry(0xA002, 3, quint32(size.width()));
    entry(0xA003, 3, quint32(size.height()));
    put32(0);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

// The width and height the JPEG's EXIF block from exifWithSize records, as
// (type, value) pairs.
inline QList<QPair<int, quint32>> exifSizeOf(const QByteArray& jpeg)
{
    const QList<QByteArray> blocks = jpegSegments(jpeg, 0xE1);
    QList<QPair<int, quint32>> found;
    if (blocks.isEmpty() || blocks.first().size() < 10 + 62)
        return found;
    const QByteArray tiff = blocks.first().mid(10);
    const bool bigEndian = tiff.startsWith("MM");
    const auto read16 = [&](int at) {
        const int a = quint8(tiff[at]);
        const int b = quint8(tiff[at + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    for (const int at : {40, 52}) {
        const int type = read16(at + 2);
        const quint32 value = type == 3 ? quint32(read16(at + 8))
                                        : bigEndian ? (quint32(read16(at + 8)) << 16) | quint32(read16(at + 10))
                                                    : (quint32(read16(at + 10)) << 16) | quint32(read16(at + 8));
        found << qMakePair(type, value);
    }
    return found;
}

// The orientation the JPEG's EXIF block from exifWithSize records; 0
// without one.
inline int exifOrientationOf(const QByteArray& jpeg)
{
    const QList<QByteArray> blocks = jpegSegments(jpeg, 0xE1);
    if (blocks.isEmpty() || blocks.first().size() < 10 + 20)
        return 0;
    const QByteArray tiff = blocks.first().mid(10);
    const int a = quint8(tiff[18]);
    const int b = quint8(tiff[19]);
    return tiff.startsWith("MM") ? (a << 8) | b : (b << 8) | a;
}

inline QImage decodedJpeg(const QByteArray& jpeg)
{
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").read().convertToFormat(QImage::Format_RGB32);
}

} // namespace TestSupport

#endif
