// Turns arbitrary bytes as JPEG data on its coefficient blocks. The first
// byte picks the turn (its two low bits: 0, 90, 180 or 270 degrees) and what
// the rest is (bit 2): a whole JPEG file, or the TIFF data of an EXIF block
// that is put into a small picture of whole blocks. Checks that a turned
// picture decodes, that an EXIF block whatever it holds neither stops the
// turn nor changes its length, and that a refusal gives its reason; the
// sanitizers check every read and write of the blocks and the EXIF data.

#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>

#include "FuzzSupport.h"
#include "Kernel/JpegBlockTurns.h"
#include "testsupport/JpegFixtures.h"

using FuzzSupport::require;

namespace {

// Pictures larger than this are left alone, as the program leaves those
// over the toolkit's decoding limit: their blocks would take gigabytes.
constexpr qint64 kMostPixels = qint64(1) << 20;

QByteArray smallJpeg()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(picture);
    return jpeg;
}

QSize headerSize(const QByteArray& jpeg)
{
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray small = [] {
        FuzzSupport::silenceQtMessages();
        FuzzSupport::startGuiApplication("fuzz_jpegturn");
        return smallJpeg();
    }();
    if (size < 1)
        return 0;
    const int degrees = (data[0] & 3) * 90;
    const bool exifOnly = (data[0] & 4) != 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray jpeg;
    QByteArray exif;
    if (exifOnly) {
        if (rest.size() > 65000)
            return 0;
        const QByteArray body = QByteArray("Exif\0\0", 6) + rest;
        const int length = int(body.size()) + 2;
        exif = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
        jpeg = small.left(2) + exif + small.mid(2);
    } else {
        const QSize header = headerSize(rest);
        if (!header.isValid() || qint64(header.width()) * header.height() > kMostPixels)
            return 0;
        jpeg = rest;
    }

    CLargeBytes turned;
    QString reason;
    const JpegTurn result = TurnJpegBlocks(jpeg, degrees, 4096, &turned, &reason);
    if (exifOnly) {
        require(result == JpegTurn::Turned, "a picture of whole blocks turns whatever its EXIF block holds");
        const QList<QByteArray> blocks = TestSupport::jpegSegments(turned.view(), 0xE1);
        require(blocks.size() == 1 && blocks.first().size() == exif.size(), "the EXIF block keeps its length");
    }
    if (result == JpegTurn::Turned)
        require(!QImage::fromData(turned.view(), "JPEG").isNull(), "a turned picture decodes");
    else if (result == JpegTurn::Failed)
        require(!reason.isEmpty(), "a refusal gives its reason");
    return 0;
}
