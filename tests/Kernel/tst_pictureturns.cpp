#include "testsupport/Files.h"
#include "testsupport/JpegFixtures.h"
#include "testsupport/TestSupport.h"

#include <memory>

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPair>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTransform>

#include <turbojpeg.h>

#include "Kernel/PictureTurns.h"

namespace {

// A sampling for tjCompress2, and the colours it codes.
struct Sampling
{
    int subsampling;
    int pixelFormat; // TJPF_RGBX, TJPF_GRAY, or TJPF_CMYK (written as YCCK, with an Adobe marker)
};

// The picture as a JPEG of the given sampling, from the library's encoder.
QByteArray jpegSampled(const QImage& picture, Sampling sampling, bool progressive)
{
    tjhandle encoder = tjInitCompress();
    const QImage pixels = sampling.pixelFormat == TJPF_GRAY ? picture.convertToFormat(QImage::Format_Grayscale8)
                                                            : picture.convertToFormat(QImage::Format_RGBX8888);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(encoder, pixels.constBits(), pixels.width(), int(pixels.bytesPerLine()),
                                   pixels.height(), sampling.pixelFormat, &out, &size, sampling.subsampling, 90,
                                   progressive ? TJFLAG_PROGRESSIVE : 0);
    const QByteArray jpeg = failed == 0 ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    tjFree(out);
    tjDestroy(encoder);
    return jpeg;
}

// The library's own lossless transform of the JPEG, every marker copied.
QByteArray libraryTurn(const QByteArray& jpeg, int degrees, bool progressive)
{
    tjhandle transformer = tjInitTransform();
    tjtransform transform{};
    transform.op = degrees == 90 ? TJXOP_ROT90 : degrees == 180 ? TJXOP_ROT180 : degrees == 270 ? TJXOP_ROT270 : TJXOP_NONE;
    transform.options = TJXOPT_PERFECT | (progressive ? TJXOPT_PROGRESSIVE : 0);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int failed = tjTransform(transformer, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                   static_cast<unsigned long>(jpeg.size()), 1, &out, &size, &transform,
                                   TJFLAG_STOPONWARNING);
    const QByteArray turned = failed == 0 ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    tjFree(out);
    tjDestroy(transformer);
    return turned;
}

QImage turnedExactly(const QImage& picture, int degrees)
{
    return picture.transformed(QTransform().rotate(degrees));
}

} // namespace

// Picture files written again after a turn: JPEGs turned on their own data
// where their blocks allow, at their own quality otherwise, damaged ones
// refused.
class TstPictureTurns : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_Dir;

    QString pathOf(const QString& name) const { return m_Dir->filePath(name); }

    // Turns the file by degrees as the rotate commands do: the decoded
    // picture turned, then handed over with the file.
    bool turnFile(const QString& path, int degrees, QString* error)
    {
        const QImage picture = TestSupport::decodedJpeg(TestSupport::readFile(path));
        return SaveTurnedPictureOverFile(turnedExactly(picture, degrees), path, degrees, *error);
    }

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
    }

    void theQualityIsReadFromTheTables_data()
    {
        QTest::addColumn<int>("quality");
        for (const int quality : {5, 30, 50, 75, 92, 100})
            QTest::addRow("%d", quality) << quality;
    }

    void theQualityIsReadFromTheTables()
    {
        QFETCH(int, quality);
        const QByteArray jpeg = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(64, 48)), quality);
        QCOMPARE(EstimatedJpegQuality(jpeg), quality);
        QCOMPARE(EstimatedJpegQuality(jpeg.left(40)), -1);
        QCOMPARE(EstimatedJpegQuality(QByteArray("\x89PNG\r\n\x1a\n")), -1);
    }

    // Whole blocks (4:2:0, 16 x 16) on every side: the file's data turns.
    void aQuarterTurnKeepsMarkersTablesAndPixels_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("noteBytes");
        QTest::newRow("right") << 90 << false << QSize(320, 224) << 0;
        QTest::newRow("half") << 180 << false << QSize(320, 224) << 0;
        QTest::newRow("left") << 270 << false << QSize(320, 224) << 0;
        QTest::newRow("right, progressive") << 90 << true << QSize(320, 224) << 0;
        // Its markers outweigh any picture data of its size many times over.
        QTest::newRow("right, a small picture under a large note") << 90 << false << QSize(32, 32) << 60000;
    }

    void aQuarterTurnKeepsMarkersTablesAndPixels()
    {
        QFETCH(int, degrees);
        QFETCH(bool, progressive);
        QFETCH(QSize, size);
        QFETCH(int, noteBytes);
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        QByteArray before = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(size), 92, progressive);
        if (noteBytes > 0) {
            // An application segment (APP13) of noteBytes, after the start
            // of image.
            const int length = noteBytes + 2;
            before.insert(2, QByteArray("\xFF\xED") + char(length >> 8) + char(length & 0xFF)
                                 + QByteArray(noteBytes, 'n'));
        }
        QCOMPARE(TestSupport::jpegSegments(before, 0xED).size(), noteBytes > 0 ? 1 : 0);
        QVERIFY(TestSupport::writeFile(path, before));
        const QImage original = TestSupport::decodedJpeg(before);

        QString error;
        QVERIFY2(turnFile(path, degrees, &error), qPrintable(error));
        const QByteArray after = TestSupport::readFile(path);
        QCOMPARE(TestSupport::jpegSegments(after, 0xE1), TestSupport::jpegSegments(before, 0xE1));
        QCOMPARE(TestSupport::jpegSegments(after, 0xE2), TestSupport::jpegSegments(before, 0xE2));
        QCOMPARE(TestSupport::jpegSegments(after, 0xE2).size(), 1);
        QCOMPARE(TestSupport::jpegSegments(after, 0xED), TestSupport::jpegSegments(before, 0xED));
        QCOMPARE(TestSupport::jpegSegments(after, 0xC2).size(), progressive ? 1 : 0);
        // The same tables, transposed with the blocks by a quarter turn.
        QCOMPARE(TestSupport::jpegQuantTables(after), TestSupport::jpegQuantTables(before, degrees != 180));
        QVERIFY2(qAbs(after.size() - before.size()) * 20 <= before.size(),
                 qPrintable(QStringLiteral("%1 bytes from %2").arg(after.size()).arg(before.size())));
        // The turned blocks decode to the turned picture up to the rounding
        // of the decoder, and turned back to exactly the original's pixels.
        const QImage shown = TestSupport::decodedJpeg(after);
        QCOMPARE(shown.size(), turnedExactly(original, degrees).size());
        QVERIFY(TestSupport::largestChannelDifference(shown, turnedExactly(original, degrees)) <= 3);
        QVERIFY2(turnFile(path, 360 - degrees, &error), qPrintable(error));
        QCOMPARE(TestSupport::decodedJpeg(TestSupport::readFile(path)), original);
    }

    // The turn writes what the library's lossless transform writes, byte
    // for byte, for every sampling and turn: the blocks, their signs, the
    // tables, the markers and the EXIF block's record of the size.
    void aTurnWritesWhatTheLibrarysTransformWrites_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("subsampling");
        QTest::addColumn<int>("pixelFormat");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("exif"); // 0: none, 1: little-endian with the size, 2: big-endian with the size
        const struct
        {
            const char* name;
            Sampling sampling;
        } samplings[] = {{"4:2:0", {TJSAMP_420, TJPF_RGBX}},
                         {"4:4:4", {TJSAMP_444, TJPF_RGBX}},
                         {"4:2:2", {TJSAMP_422, TJPF_RGBX}},
                         {"grey", {TJSAMP_GRAY, TJPF_GRAY}},
                         {"CMYK 4:2:0", {TJSAMP_420, TJPF_CMYK}}};
        for (const int degrees : {90, 180, 270}) {
            for (const auto& sampling : samplings) {
                for (const bool progressive : {false, true}) {
                    QTest::addRow("%d, %s%s", degrees, sampling.name, progressive ? ", progressive" : "")
                        << degrees << sampling.sampling.subsampling << sampling.sampling.pixelFormat << progressive
                        << 0;
                }
            }
        }
        QTest::newRow("unturned") << 0 << int(TJSAMP_420) << int(TJPF_RGBX) << false << 1;
        QTest::newRow("90, EXIF size, little-endian") << 90 << int(TJSAMP_420) << int(TJPF_RGBX) << false << 1;
        QTest::newRow("270, EXIF size, big-endian") << 270 << int(TJSAMP_444) << int(TJPF_RGBX) << true << 2;
        QTest::newRow("180, EXIF size, big-endian") << 180 << int(TJSAMP_422) << int(TJPF_RGBX) << false << 2;
    }

    void aTurnWritesWhatTheLibrarysTransformWrites()
    {
        QFETCH(int, degrees);
        QFETCH(int, subsampling);
        QFETCH(int, pixelFormat);
        QFETCH(bool, progressive);
        QFETCH(int, exif);
        const QSize size(320, 224);
        QByteArray jpeg = jpegSampled(TestSupport::detailedPicture(size), Sampling{subsampling, pixelFormat}, progressive);
        QVERIFY(!jpeg.isEmpty());
        if (exif > 0)
            jpeg = jpeg.left(2) + TestSupport::exifWithSize(size, exif == 2) + jpeg.mid(2);
        const QByteArray expected = libraryTurn(jpeg, degrees, progressive);
        QVERIFY(!expected.isEmpty());

        CLargeBytes turned;
        QString reason;
        QCOMPARE(TurnJpegLosslessly(jpeg, degrees, &turned, &reason), JpegTurn::Turned);
        QCOMPARE(turned.view(), expected);
        if (exif > 0) {
            const QSize now = degrees % 180 == 0 ? size : size.transposed();
            // A size that did not change is left as it was written.
            const int type = now == size ? 3 : 4;
            QCOMPARE(TestSupport::exifSizeOf(turned.view()), (QList<QPair<int, quint32>>{{type, quint32(now.width())},
                                                                            {type, quint32(now.height())}}));
        }
    }

    // The turn on blocks decodes no pixels: the toolkit's decoding limit does
    // not bind it, while a header claiming a giant picture is refused before
    // any block is kept.
    void theTurnIsBoundByItsBlocksNotByTheDecodingLimit()
    {
        const QByteArray jpeg = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(640, 480)), 92);
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        CLargeBytes turned;
        QString reason;
        QCOMPARE(TurnJpegLosslessly(jpeg, 90, &turned, &reason), JpegTurn::Turned);
        QCOMPARE(turned.view(), libraryTurn(jpeg, 90, false));

        // 65,488 pixels square, in whole blocks: tens of gigabytes of them.
        QByteArray giant = jpeg;
        const qsizetype frame = giant.indexOf("\xFF\xC0");
        QVERIFY(frame > 0);
        giant.replace(frame + 5, 4, QByteArray("\xFF\xD0\xFF\xD0", 4));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(TurnJpegLosslessly(giant, 90, &turned, &reason), JpegTurn::Failed);
        QCOMPARE(reason, QStringLiteral("The picture is too large to be turned."));
        QVERIFY(clock.elapsed() < 1000);
    }

    void fourQuarterTurnsGiveBackThePicture()
    {
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        const QByteArray before = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(256, 192)), 92);
        QVERIFY(TestSupport::writeFile(path, before));
        QString error;
        for (int turn = 0; turn < 4; ++turn)
            QVERIFY2(turnFile(path, 90, &error), qPrintable(error));
        const QByteArray after = TestSupport::readFile(path);
        QCOMPARE(TestSupport::decodedJpeg(after), TestSupport::decodedJpeg(before));
        QCOMPARE(TestSupport::jpegSegments(after, 0xE1), TestSupport::jpegSegments(before, 0xE1));
    }

    // Sides that end in partial blocks, and angles other than quarter
    // turns: written anew, at the file's own quality.
    void aTurnThatCannotMoveWholeBlocksKeepsTheQuality_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("quality");
        QTest::newRow("90, height 190") << QSize(256, 190) << 90 << 92;
        QTest::newRow("270, width 250") << QSize(250, 192) << 270 << 92;
        QTest::newRow("180, width 250") << QSize(250, 192) << 180 << 60;
        QTest::newRow("30, whole blocks") << QSize(256, 192) << 30 << 92;
    }

    void aTurnThatCannotMoveWholeBlocksKeepsTheQuality()
    {
        QFETCH(QSize, size);
        QFETCH(int, degrees);
        QFETCH(int, quality);
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        const QByteArray before = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(size), quality);
        QVERIFY(TestSupport::writeFile(path, before));
        const QImage turned = turnedExactly(TestSupport::decodedJpeg(before), degrees);
        QString error;
        QVERIFY2(SaveTurnedPictureOverFile(turned, path, degrees, error), qPrintable(error));
        const QByteArray after = TestSupport::readFile(path);
        QCOMPARE(EstimatedJpegQuality(after), quality);
        QCOMPARE(TestSupport::jpegSegments(after, 0xDB), TestSupport::jpegSegments(before, 0xDB));
        const QImage shown = TestSupport::decodedJpeg(after);
        QCOMPARE(shown.size(), turned.size());
        // The red corner went where the turn took it.
        if (degrees % 90 == 0) {
            const int right = shown.width() - 5;
            const int bottom = shown.height() - 5;
            const QPoint corner = degrees == 90 ? QPoint(right, 4) : degrees == 180 ? QPoint(right, bottom) : QPoint(4, bottom);
            const QRgb red = shown.pixel(corner);
            QVERIFY2(qRed(red) > 180 && qGreen(red) < 80, qPrintable(QString::number(red, 16)));
        }
    }

    // Damaged data is never turned or written anew: the file stays.
    void aDamagedJpegIsLeftAsItWas_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("damage");
        for (const QSize size : {QSize(256, 192), QSize(250, 190)}) {
            const QByteArray blocks = size.width() % 16 == 0 ? "whole blocks" : "partial blocks";
            for (const char* damage : {"cut short", "bad codes", "no scan"})
                QTest::addRow("%s, %s", damage, blocks.constData()) << size << QString::fromLatin1(damage);
        }
    }

    void aDamagedJpegIsLeftAsItWas()
    {
        QFETCH(QSize, size);
        QFETCH(QString, damage);
        const QByteArray good = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(size), 92);
        const qsizetype scan = good.indexOf("\xFF\xDA");
        QVERIFY(scan > 0);
        QByteArray damaged = good;
        if (damage == QLatin1String("cut short")) {
            damaged.truncate(scan + (good.size() - scan) / 2);
        } else if (damage == QLatin1String("bad codes")) {
            // A run of one bits longer than any Huffman code.
            const qsizetype middle = scan + (good.size() - scan) / 2;
            for (qsizetype i = middle; i < middle + 64; i += 2)
                damaged.replace(i, 2, QByteArray("\xFF\x00", 2));
        } else {
            damaged.truncate(scan);
        }
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        QVERIFY(TestSupport::writeFile(path, damaged));
        const QImage turned = turnedExactly(TestSupport::decodedJpeg(good), 90);
        QString error;
        QVERIFY(!SaveTurnedPictureOverFile(turned, path, 90, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestSupport::readFile(path), damaged);
        QVERIFY(!JpegDataIntact(damaged));
    }

    void otherFormatsAreWrittenAsBefore()
    {
        const QString path = pathOf(QStringLiteral("photo.png"));
        const QImage picture = TestSupport::detailedPicture(QSize(40, 30));
        QVERIFY(picture.save(path, "PNG"));
        QString error;
        QVERIFY2(SaveTurnedPictureOverFile(turnedExactly(picture, 90), path, 90, error), qPrintable(error));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), turnedExactly(picture, 90));
    }
};

BREVADO_TEST_CLASS(TstPictureTurns)

#include "tst_pictureturns.moc"
