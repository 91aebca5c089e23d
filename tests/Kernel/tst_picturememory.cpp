#include "testsupport/TestSupport.h"

#include <cstring>
#include <future>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>

#include "Kernel/PictureMemory.h"
#include "testsupport/JpegFixtures.h"

namespace {

// A reader of the JPEG held in buffer, which outlives it.
QImageReader& jpegReader(QBuffer& buffer, QImageReader& reader)
{
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat("jpeg");
    return reader;
}

bool samePixels(const QImage& first, const QImage& second)
{
    if (first.size() != second.size() || first.format() != second.format())
        return false;
    // The pixels of a row, not the padding after them.
    const auto rowBytes = size_t(first.width()) * size_t(first.depth() / 8);
    for (int y = 0; y < first.height(); ++y) {
        if (std::memcmp(first.constScanLine(y), second.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

// Large pictures live in memory of their own; they hold every pixel of
// their size and format and read as any other picture does.
class TstPictureMemory : public QObject
{
    Q_OBJECT

private slots:
    void newLargePictureHoldsEveryPixel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");

        QTest::newRow("5 x 5, small") << QSize(5, 5) << QImage::Format_RGB32;
        QTest::newRow("one MiB exactly") << QSize(512, 512) << QImage::Format_RGB32;
        QTest::newRow("just over a huge page") << QSize(725, 725) << QImage::Format_RGB32;
        QTest::newRow("a page, its last huge page partly used") << QSize(900, 970) << QImage::Format_RGB32;
        QTest::newRow("grey, odd width") << QSize(1999, 1101) << QImage::Format_Grayscale8;
        QTest::newRow("empty") << QSize(0, 40) << QImage::Format_RGB32;
    }

    void newLargePictureHoldsEveryPixel()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);

        QImage picture = NewLargePicture(size.width(), size.height(), format);
        if (size.isEmpty()) {
            QVERIFY(picture.isNull());
            return;
        }
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), format);
        QCOMPARE(picture.bytesPerLine(), QImage(size, format).bytesPerLine());
        // Written in place, to its last byte (a picture given too little
        // memory fails under the address sanitizer).
        const uchar* bits = picture.constBits();
        std::memset(picture.bits(), 0x5A, size_t(picture.sizeInBytes()));
        QCOMPARE(picture.constBits(), bits);
        QCOMPARE(picture.constScanLine(size.height() - 1)[picture.bytesPerLine() - 1], uchar(0x5A));
        const QImage copy = picture;
        picture.setPixel(0, 0, 0);
        QCOMPARE(copy.constScanLine(0)[0], uchar(0x5A));
    }

    // A large result buffer: huge-page aligned from half a huge page on,
    // written to its last byte, and seen without a copy.
    void largeBytesHoldWhatIsWritten_data()
    {
        QTest::addColumn<qsizetype>("capacity");
        QTest::addColumn<qsizetype>("written");

        QTest::newRow("small") << qsizetype(100) << qsizetype(60);
        QTest::newRow("half a huge page") << (qsizetype(1) << 20) << (qsizetype(1) << 20);
        QTest::newRow("a large result, partly written") << (qsizetype(37) << 20) + 5 << (qsizetype(8) << 20) + 3;
        QTest::newRow("none") << qsizetype(0) << qsizetype(0);
    }

    void largeBytesHoldWhatIsWritten()
    {
        QFETCH(qsizetype, capacity);
        QFETCH(qsizetype, written);

        CLargeBytes bytes(capacity);
        QCOMPARE(bytes.isNull(), capacity == 0);
        QCOMPARE(bytes.capacity(), capacity);
        QCOMPARE(bytes.size(), qsizetype(0));
        if (capacity == 0)
            return;
        constexpr auto kHugePage = quintptr(2) << 20;
        if (capacity >= qsizetype(kHugePage / 2))
            QCOMPARE(reinterpret_cast<quintptr>(bytes.data()) % kHugePage, quintptr(0));
        // The last byte of the room is there (the address sanitizer fails a
        // buffer given too little).
        bytes.data()[capacity - 1] = 'z';
        for (qsizetype i = 0; i < written; ++i)
            bytes.data()[i] = char('a' + i % 26);
        bytes.setSize(written);
        const QByteArray view = bytes.view();
        QCOMPARE(static_cast<const void*>(view.constData()), static_cast<const void*>(bytes.data()));
        QCOMPARE(view.size(), written);
        QCOMPARE(view.at(written - 1), char('a' + (written - 1) % 26));
        // Never beyond the room.
        bytes.setSize(capacity + 1);
        QCOMPARE(bytes.size(), capacity);
    }

    void faultInAheadKeepsPixels_data()
    {
        QTest::addColumn<QSize>("size");

        QTest::newRow("5 x 5, no whole page in it") << QSize(5, 5);
        QTest::newRow("a screen") << QSize(1920, 1080);
    }

    void faultInAheadKeepsPixels()
    {
        QFETCH(QSize, size);

        QImage expected(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(expected.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = 0x01000000u | quint32(x * 7919 + y);
        }
        QImage picture = NewLargePicture(size.width(), size.height(), QImage::Format_RGB32);
        const auto copyRows = [&expected, &picture](int from, int end) {
            for (int y = from; y < end; ++y)
                std::memcpy(picture.scanLine(y), expected.constScanLine(y), size_t(expected.bytesPerLine()));
        };
        // The memory is faulted in while the picture is written: what was
        // written before and meanwhile stays as written.
        const int half = size.height() / 2;
        copyRows(0, half);
        std::future<void> faulted = FaultInAhead(picture);
        copyRows(half, size.height());
        faulted.wait();
        QVERIFY(samePixels(picture, expected));
    }

    void readLargePictureReadsAsTheReader_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("scaled");

        QTest::newRow("small, whole") << QSize(64, 48) << QSize();
        QTest::newRow("large, whole") << QSize(1200, 900) << QSize();
        QTest::newRow("large, reduced while decoded") << QSize(2400, 1800) << QSize(1200, 900);
    }

    void readLargePictureReadsAsTheReader()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, scaled);

        QByteArray jpeg = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(size), 90);
        QBuffer plainBuffer(&jpeg);
        QImageReader plainReader;
        jpegReader(plainBuffer, plainReader).setScaledSize(scaled);
        const QImage expected = plainReader.read();
        QVERIFY(!expected.isNull());

        QBuffer largeBuffer(&jpeg);
        QImageReader largeReader;
        jpegReader(largeBuffer, largeReader).setScaledSize(scaled);
        const QImage read = ReadLargePicture(largeReader);
        QVERIFY(samePixels(read, expected));
    }

    void readLargePictureKeepsToTheAllocationLimit()
    {
        // A picture the readers would not make is not made for them either:
        // 1200 x 900 pixels take 4.1 MiB.
        QByteArray jpeg = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(1200, 900)), 90);
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(4);
        QBuffer plainBuffer(&jpeg);
        QImageReader plainReader;
        const QImage plain = jpegReader(plainBuffer, plainReader).read();
        QBuffer buffer(&jpeg);
        QImageReader reader;
        const QImage read = ReadLargePicture(jpegReader(buffer, reader));
        QImageReader::setAllocationLimit(limit);
        QVERIFY(plain.isNull());
        QVERIFY(read.isNull());
    }

    // A picture the user chose is decoded up to twice the readers' limit,
    // whatever its format; past that it is not decoded, and said to be too
    // large rather than unreadable. 1200 x 900 pixels take 4.1 MiB.
    void aChosenPictureIsReadUpToTwiceTheReadersLimit_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("within");
        for (const char* format : {"jpeg", "progressive", "png"}) {
            QTest::addRow("%s within twice 3 MiB", format) << QByteArray(format) << 3 << true;
            QTest::addRow("%s past twice 2 MiB", format) << QByteArray(format) << 2 << false;
        }
    }

    void aChosenPictureIsReadUpToTwiceTheReadersLimit()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, limit);
        QFETCH(bool, within);
        const QImage source = TestSupport::detailedPicture(QSize(1200, 900));
        QByteArray bytes;
        if (format == "png") {
            QBuffer writing(&bytes);
            QVERIFY(writing.open(QIODevice::WriteOnly) && source.save(&writing, "png"));
        } else {
            bytes = TestSupport::jpegWithMarkers(source, 90, format == "progressive");
        }
        QBuffer plainBuffer(&bytes);
        const QImage expected = QImageReader(&plainBuffer).read();
        QVERIFY(!expected.isNull());
        const int readersLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(limit);
        const auto restore = qScopeGuard([readersLimit] { QImageReader::setAllocationLimit(readersLimit); });
        QCOMPARE(ChosenPictureLimit(), (qint64(limit) << 20) * 2);
        QBuffer largeBuffer(&bytes);
        QImageReader largeReader(&largeBuffer);
        QVERIFY(ReadLargePicture(largeReader).isNull());
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QImage read(QSize(2, 2), QImage::Format_RGB32);
        read.fill(Qt::black);
        const QImage given = read;
        QCOMPARE(ReadChosenPicture(reader, &read), within ? ChosenPictureRead::Read : ChosenPictureRead::TooLarge);
        if (within)
            QVERIFY(samePixels(read, expected));
        else
            QCOMPARE(read, given);
    }

    void readLargePictureThatCannotBeRead()
    {
        // A PNG whose header tells its size and format, with its picture
        // data damaged: a picture is made for the decode, and the one given
        // comes back when the decode fails.
        QByteArray png;
        QBuffer writing(&png);
        writing.open(QIODevice::WriteOnly);
        QVERIFY(TestSupport::detailedPicture(QSize(1200, 900)).save(&writing, "png"));
        const qsizetype data = png.indexOf("IDAT");
        QVERIFY(data > 0);
        png[data + 40] = char(png[data + 40] ^ 0x55);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        QCOMPARE(reader.size(), QSize(1200, 900));
        QImage given(7, 3, QImage::Format_RGB32);
        given.fill(Qt::green);
        const qint64 key = given.cacheKey();
        QVERIFY(!ReadLargePicture(reader, &given));
        QCOMPARE(given.cacheKey(), key);

        QByteArray garbage("not a picture at all");
        QBuffer garbageBuffer(&garbage);
        QImageReader garbageReader;
        QVERIFY(ReadLargePicture(jpegReader(garbageBuffer, garbageReader)).isNull());
    }
};

BREVADO_TEST_CLASS(TstPictureMemory)

#include "tst_picturememory.moc"
