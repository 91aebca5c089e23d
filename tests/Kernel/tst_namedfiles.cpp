#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "Kernel/AtomicFile.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/JpegFirstScan.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureMemory.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/JpegFixtures.h"
#include "testsupport/OddFiles.h"

using TestSupport::OddFile;

Q_DECLARE_METATYPE(NamedFileKind)
Q_DECLARE_METATYPE(NamedFileStatus)

namespace {

struct KindRow
{
    const char* name;
    NamedFileKind kind;
};

const KindRow kKinds[] = {
    {"page file", NamedFileKind::PageFile}, {"rtf file", NamedFileKind::RtfFile},
    {"package", NamedFileKind::Package},    {"picture", NamedFileKind::Picture},
    {"texture", NamedFileKind::Texture},    {"music", NamedFileKind::Music},
    {"file list", NamedFileKind::FileList},
};

NamedFileStatus expectedFor(OddFile odd)
{
    switch (odd) {
    case OddFile::OverCap:
        return NamedFileStatus::TooLarge;
    case OddFile::DanglingLink:
        return NamedFileStatus::Missing;
    case OddFile::Regular:
        return NamedFileStatus::Ok;
    default:
        return NamedFileStatus::NotRegular;
    }
}

} // namespace

// Files named by an album are read only when they are regular files within
// their kind's cap, and finding out never waits.
class TstNamedFiles : public QObject
{
    Q_OBJECT

private slots:
    void oddFilesAreNeverRead_data()
    {
        QTest::addColumn<NamedFileKind>("kind");
        QTest::addColumn<OddFile>("odd");
        const OddFile odds[] = {OddFile::Fifo,         OddFile::ZeroLink, OddFile::OverCap, OddFile::Folder,
                                OddFile::DanglingLink, OddFile::Regular};
        const char* oddNames[] = {"fifo", "link to /dev/zero", "over the cap", "folder", "dangling link",
                                  "regular within the cap"};
        for (const KindRow& kind : kKinds) {
            for (int i = 0; i < 6; ++i)
                QTest::addRow("%s: %s", kind.name, oddNames[i]) << kind.kind << odds[i];
        }
    }

    void oddFilesAreNeverRead()
    {
        QFETCH(NamedFileKind, kind);
        QFETCH(OddFile, odd);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("named.jpg"));
        const QByteArray contents("hello, named file");
        QVERIFY(TestSupport::makeOddFile(path, odd, NamedFileCap(kind), contents));
        TestSupport::FifoWatchdog watchdog(dir.path());
        const NamedFileStatus expected = expectedFor(odd);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(CheckNamedFile(path, kind), expected);
        QFile file;
        QCOMPARE(OpenNamedFile(file, path, kind), expected);
        QCOMPARE(file.isOpen(), expected == NamedFileStatus::Ok);
        file.close();
        QByteArray bytes("left over");
        QCOMPARE(ReadNamedFile(path, kind, &bytes), expected);
        QCOMPARE(bytes, expected == NamedFileStatus::Ok ? contents : QByteArray());
        CLargeBytes large;
        QCOMPARE(ReadNamedFile(path, kind, &large), expected);
        QCOMPARE(large.view(), expected == NamedFileStatus::Ok ? contents : QByteArray());
        CNamedPictureReader picture(path, kind);
        QCOMPARE(picture.status(), expected);
        QVERIFY(picture.reader().read().isNull());
        QVERIFY2(clock.elapsed() < TestSupport::kAnswerMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
        QVERIFY(!watchdog.Freed());
    }

    // The reader over an opened file still goes by the name's suffix, as a
    // reader on the path does, and reads the picture.
    void pictureReaderKeepsTheName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        const QString path = dir.filePath(QStringLiteral("green.png"));
        QVERIFY(picture.save(path));
        CNamedPictureReader named(path);
        QCOMPARE(named.status(), NamedFileStatus::Ok);
        QCOMPARE(named.reader().fileName(), path);
        QCOMPARE(named.reader().size(), QSize(7, 5));
        QCOMPARE(ReadNamedPicture(path).pixel(3, 2), qRgb(10, 200, 30));
        QCOMPARE(NamedPictureSize(path), QSize(7, 5));
    }

    void jpegWholePictureBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("bytes");
        const QImage colour = TestSupport::detailedPicture(QSize(100, 75));
        const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
        const QByteArray progressive = TestSupport::jpegWithMarkers(colour, 90, true);
        // 4:2:0 colour: luma 14 x 10 blocks (whole pairs), each chroma 7 x 5;
        // 128 bytes a block.
        QTest::newRow("progressive colour") << progressive << qint64((14 * 10 + 2 * 7 * 5) * 128);
        QTest::newRow("progressive grey") << TestSupport::jpegWithMarkers(grey, 90, true) << qint64(13 * 10 * 128);
        QTest::newRow("baseline colour") << TestSupport::jpegWithMarkers(colour, 90) << qint64(0);
        QTest::newRow("baseline grey") << TestSupport::jpegWithMarkers(grey, 90) << qint64(0);
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        colour.save(&pngBuffer, "PNG");
        QTest::newRow("png") << png << qint64(0);
        QTest::newRow("cut before the frame header") << progressive.left(60) << qint64(0);
        const int frame = int(progressive.indexOf(TestSupport::jpegSegments(progressive, 0xC2).value(0)));
        QVERIFY(frame > 0);
        QTest::newRow("cut inside the frame header") << progressive.left(frame + 9) << qint64(0);
        QByteArray noComponents = progressive;
        noComponents[frame + 9] = 0;
        QTest::newRow("frame of no component") << noComponents << qint64(0);
        QByteArray badSampling = progressive;
        badSampling[frame + 11] = char(0x51);
        QTest::newRow("sampling factor over 4") << badSampling << qint64(0);
        QTest::newRow("only the start of image") << QByteArray("\xFF\xD8", 2) << qint64(0);
        QTest::newRow("empty") << QByteArray() << qint64(0);
    }

    // What a JPEG decode holds for its whole picture, read from the header of
    // a file from anyone: a header that does not add up counts as none, and
    // the device is left where it was, for the reader that reads from it.
    void jpegWholePictureBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, bytes);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const qint64 at = qMin<qint64>(5, file.size());
        QVERIFY(buffer.seek(at));
        QCOMPARE(JpegWholePictureBytes(&buffer), bytes);
        QCOMPARE(buffer.pos(), at);
    }

    void firstScanReads_data()
    {
        QTest::addColumn<QByteArray>("file");
        // What the reader's own decode reads for comparison: the whole file.
        QTest::addColumn<QByteArray>("whole");
        QTest::addColumn<QSize>("scaled");
        QTest::addColumn<bool>("fromFirstScan");
        // Colours that change smoothly: the reader and the first scan may
        // spread the half-size colour planes over the pixels by different
        // filters, which only sharp colour edges tell apart.
        QImage colour(1001, 751, QImage::Format_RGB32);
        for (int y = 0; y < colour.height(); ++y) {
            for (int x = 0; x < colour.width(); ++x)
                colour.setPixel(x, y, qRgb(40 + x * 200 / 1001, 230 - y * 200 / 751, 60 + (x + y) * 150 / 1752));
        }
        const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
        const QByteArray progressive = TestSupport::jpegWithMarkers(colour, 90, true);
        const QByteArray progressiveGrey = TestSupport::jpegWithMarkers(grey, 90, true);
        const QByteArray scan("\xFF\xDA", 2);
        const qsizetype second = progressive.indexOf(scan, progressive.indexOf(scan) + 2);
        QVERIFY(second > 0);
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        colour.save(&pngBuffer, "PNG");
        const auto row = [](const char* name, const QByteArray& file, const QByteArray& whole, QSize scaled,
                            bool fromFirstScan) { QTest::newRow(name) << file << whole << scaled << fromFirstScan; };
        // An eighth of 1001 x 751, rounded up, is 126 x 94.
        row("progressive colour, an eighth", progressive, progressive, QSize(126, 94), true);
        row("progressive colour, a thumbnail", progressive, progressive, QSize(71, 53), true);
        row("progressive grey", progressiveGrey, progressiveGrey, QSize(71, 53), true);
        // Cut right after its first scan, the file still shows whole.
        row("progressive, only its first scan", progressive.left(second), progressive, QSize(71, 53), true);
        row("progressive, wider than an eighth", progressive, progressive, QSize(127, 94), false);
        row("progressive, higher than an eighth", progressive, progressive, QSize(126, 95), false);
        row("baseline", TestSupport::jpegWithMarkers(colour, 90), QByteArray(), QSize(71, 53), false);
        row("png", png, QByteArray(), QSize(71, 53), false);
        row("cut in its header", progressive.left(200), QByteArray(), QSize(71, 53), false);
    }

    // A progressive JPEG read at an eighth of its size or less shows from its
    // first scan what the reader's own decode of the whole file shows at that
    // size; any other read is left to the reader, with the device where it
    // was and the picture untouched.
    void firstScanReads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, scaled);
        QFETCH(bool, fromFirstScan);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer);
        reader.setScaledSize(scaled);
        // The reader knows the file first, as it does once asked its size,
        // and has read on since.
        reader.size();
        const qint64 at = qMin<qint64>(3, file.size());
        QVERIFY(buffer.seek(at));
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const bool read = ReadJpegFromFirstScan(reader, &picture);
        QCOMPARE(buffer.pos(), at);
        QCOMPARE(read, fromFirstScan);
        if (!fromFirstScan) {
            QCOMPARE(picture.size(), QSize(1, 1));
            return;
        }
        QFETCH(QByteArray, whole);
        QBuffer wholeBuffer(&whole);
        QVERIFY(wholeBuffer.open(QIODevice::ReadOnly));
        QImageReader ordinary(&wholeBuffer);
        ordinary.setScaledSize(scaled);
        const QImage expected = ordinary.read();
        QCOMPARE(picture.size(), scaled);
        QCOMPARE(picture.format(), expected.format());
        int most = 0;
        for (int y = 0; y < scaled.height(); ++y) {
            for (int x = 0; x < scaled.width(); ++x) {
                const QRgb a = picture.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                most = qMax(most, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
            }
        }
        QVERIFY2(most <= 4, qPrintable(QStringLiteral("a pixel differs by %1").arg(most)));
    }

    // A file whose size says less than it holds, as one that grows while it
    // is read: every byte is read, into memory of its own as into an array.
    void aFileLargerThanItsSizeIsReadWhole()
    {
        const QString path = QStringLiteral("/proc/self/cmdline");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), 0);
        QByteArray bytes;
        QCOMPARE(ReadNamedFile(path, NamedFileKind::Picture, &bytes), NamedFileStatus::Ok);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, file.readAll());
        CLargeBytes large;
        QCOMPARE(ReadNamedFile(path, NamedFileKind::Picture, &large), NamedFileStatus::Ok);
        QCOMPARE(large.view(), bytes);
    }

    void aBackupKeepsTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("throughLink"); // the file named by a symbolic link in another folder
        QTest::newRow("the file itself") << false;
        QTest::newRow("through a symbolic link") << true;
    }

    // The backup holds the bytes the file had, whatever replaces the file
    // after it, and a second backup never takes the first one's place.
    void aBackupKeepsTheFileAsItWas()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("photos")));
        const QString file = dir.filePath(QStringLiteral("photos/photo.jpg"));
        QVERIFY(TestSupport::writeFile(file, "first"));
        const QString path = throughLink ? dir.filePath(QStringLiteral("link.jpg")) : file;
        if (throughLink)
            QVERIFY(QFile::link(file, path));

        const QString backup = BackupFile(path);
        QCOMPARE(backup, path + QStringLiteral(".bak"));
        QVERIFY(WriteFileAtomically(path, "second"));
        const QString second = BackupFile(path);
        QCOMPARE(second, path + QStringLiteral("_2.bak"));
        QVERIFY(WriteFileAtomically(path, "third"));

        QCOMPARE(TestSupport::readFile(backup), QByteArray("first"));
        QCOMPARE(TestSupport::readFile(second), QByteArray("second"));
        QCOMPARE(TestSupport::readFile(file), QByteArray("third"));
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
        QVERIFY(!QFileInfo(backup).isSymLink());
    }

    void copiesTakeOnlyRegularFiles_data()
    {
        QTest::addColumn<OddFile>("odd");
        QTest::newRow("fifo") << OddFile::Fifo;
        QTest::newRow("link to /dev/zero") << OddFile::ZeroLink;
        QTest::newRow("folder") << OddFile::Folder;
        QTest::newRow("dangling link") << OddFile::DanglingLink;
    }

    // A copy of a FIFO neither waits for a writer nor copies what a device
    // gives without end; the destination stays as it was.
    void copiesTakeOnlyRegularFiles()
    {
        QFETCH(OddFile, odd);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source.jpg"));
        const QString destination = dir.filePath(QStringLiteral("copy.jpg"));
        QVERIFY(TestSupport::makeOddFile(source, odd));
        QVERIFY(TestSupport::makeOddFile(destination, OddFile::Regular, 0, "old bytes"));
        TestSupport::FifoWatchdog watchdog(dir.path());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!CopyFileBytes(source, destination));
        QVERIFY(!SameFileContents(source, destination));
        QVERIFY(!SameFileContents(destination, source));
        QVERIFY2(clock.elapsed() < TestSupport::kAnswerMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
        QCOMPARE(TestSupport::readFile(destination), QByteArray("old bytes"));
        QVERIFY(!watchdog.Freed());
    }

    void aDiskThatTakesNoMoreIsToldInTheSystemsWords_data()
    {
        QTest::addColumn<bool>("copy"); // a copy of a file, else a file written whole
        QTest::addColumn<int>("room");  // the bytes a file may grow to
        QTest::newRow("copy, no room") << true << 0;
        QTest::newRow("copy, room runs out within a write") << true << 1000;
        QTest::newRow("written whole, no room") << false << 0;
        QTest::newRow("written whole, room runs out within a write") << false << 1000;
    }

    // A write the disk takes only in part is told with the system's reason,
    // not as an unknown error, and the destination keeps its old bytes.
    void aDiskThatTakesNoMoreIsToldInTheSystemsWords()
    {
        QFETCH(bool, copy);
        QFETCH(int, room);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray bytes(200 * 1024, 'p');
        const QString source = dir.filePath(QStringLiteral("source.jpg"));
        const QString destination = dir.filePath(QStringLiteral("copy.jpg"));
        QVERIFY(TestSupport::writeFile(source, bytes));
        QVERIFY(TestSupport::writeFile(destination, "old bytes"));

        QString reason;
        bool written = true;
        {
            TestSupport::FileSizeLimit disk{rlim_t(room)};
            QVERIFY(disk.m_Set);
            written = copy ? CopyFileBytes(source, destination, &reason)
                           : WriteFileAtomically(destination, bytes, &reason);
        }

        QVERIFY(!written);
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(TestSupport::readFile(destination), QByteArray("old bytes"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"copy.jpg", "source.jpg"}));
    }
};

BREVADO_TEST_CLASS(TstNamedFiles)

#include "tst_namedfiles.moc"
