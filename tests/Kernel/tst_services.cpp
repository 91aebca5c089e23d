/*
 * Checks file and picture helpers: joining and resolving paths, renaming, copying, saving over a
 * file, rotating, and printing in pieces. The tests that touch files work in a temporary folder of
 * their own and judge a refusal by what is left on disk as well as by the return value. Several
 * picture tests give pixels values that tell where they came from, so a shift or a lost row shows
 * up. Printing is checked twice: a RecordingDevice lists the exact pieces PrintImageToPrinter
 * draws, and a QImage canvas shows the pixels that result.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTransform>

#include "Kernel/FileImageServices.h"
#include "Kernel/PictureFiles.h"

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// A paint engine that draws nothing and records where each picture would go,
// so printing can be checked piece by piece without a printer.
class RecordingEngine : public QPaintEngine
{
public:
    // One drawImage call: where it went on the device, and the size of the whole image handed
    // over, whichever part of it was to be drawn.
    struct Piece
    {
        QRectF target;
        QSize imageSize;
    };

    // Claiming every feature keeps QPainter from emulating missing ones with other calls, which
    // would change what is recorded.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Must return true, or the painter does not become active and no drawing reaches the engine.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Required by the base class. Pixmaps are not recorded, so a picture drawn that way would be
    // missing from pieces and fail the comparison.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& target, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        pieces.append({target, image.size()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Piece> pieces;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_Engine; }
    const QList<RecordingEngine::Piece>& pieces() const { return m_Engine.pieces; }

protected:
    // Describes a page of 100000 by 100000 pixels at 72 dots per inch, far larger than any box in
    // the tests. The sizes agree with each other: 100000 / 72 * 25.4 is about 35278 millimetres.
    // The default branch answers the resolution queries.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 35278;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        // Qt asks here for the pixel ratio multiplied by a fixed scale, so returning the scale
        // itself means a ratio of 1.
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 72;
        }
    }

private:
    // Mutable because paintEngine() is const in QPaintDevice yet has to hand out a pointer through
    // which the painter changes the engine.
    mutable RecordingEngine m_Engine;
};

QByteArray RandomBytes(int size)
{
    // Left uninitialised because the loop below writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded from the size, so a given size yields the same bytes on every run and a failure can
    // be repeated.
    QRandomGenerator generator(quint32(size) + 7u);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// A picture whose left half is red and right half blue (a one-pixel-wide
// picture is all blue), so a drawing shows which side of it ended where.
QImage HalvesPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // For a width of 5, 5 / 2 is 2: columns 0 and 1 are red, 2 to 4 blue. For a width of 1 the
    // half is 0, so no column is red.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, x < size.width() / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    return picture;
}

// Allows a difference of 8 in each channel, because scaling may blend or round colours a little.
// Alpha is not compared.
bool ColoursClose(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
        && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

} // namespace

// Path resolution, file copy, picture rotation and printing in pieces.
class TstServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makeFullPath_data();
    void makeFullPath();

    void programFilesOfAnotherCopyAreFoundInThisOne_data();
    void programFilesOfAnotherCopyAreFoundInThisOne();

    void copyfileCopiesEveryByte_data();
    void copyfileCopiesEveryByte();
    void copyfileFailsWithoutTouchingTheDestination();
    void copyfileOntoItselfLeavesTheFileIntact();
    void copyfileReadErrorKeepsTheOldDestination();

    void renameInFolderNeverLeavesTheFolderNorReplaces();

    void rotateimageSizes_data();
    void rotateimageSizes();
    void rotateimageQuarterTurnWithoutGrowingCutsTopAndBottom();
    void rotateimageQuarterTurnOfOddSidesKeepsEveryPixel_data();
    void rotateimageQuarterTurnOfOddSidesKeepsEveryPixel();
    void rotateimageOfNothingIsEmpty();
    void aPictureIsSavedOverItsFileInItsOwnFormat();

    void printPieces_data();
    void printPieces();
    void printDrawsTheWholePictureWithoutGaps_data();
    void printDrawsTheWholePictureWithoutGaps();
};

// The rename of page files: within the file's own folder, and never over
// another file or onto the file itself.
void TstServices::renameInFolderNeverLeavesTheFolderNorReplaces()
{
    // The first three calls must refuse and leave everything as it was, so they can share the
    // files; the one successful rename has to come last.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pic.jpg"));
    const QString other = dir.filePath(QStringLiteral("other.jpg"));
    QVERIFY(TestSupport::writeFile(file, "pic"));
    QVERIFY(TestSupport::writeFile(other, "other"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    // The target is free and its folder exists, so the only ground for refusing is that the folder
    // is a different one.
    QVERIFY(!RenameInFolder(file, dir.filePath(QStringLiteral("sub/pic.jpg"))));
    QVERIFY(!RenameInFolder(file, other));
    QVERIFY(!RenameInFolder(file, file));
    // Checked after all three refusals: neither file lost its contents, and nothing was moved or
    // copied into the sub folder.
    QCOMPARE(TestSupport::readFile(file), QByteArray("pic"));
    QCOMPARE(TestSupport::readFile(other), QByteArray("other"));
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());

    // Changes only the case of one letter. This is still a rename, unlike the call with the
    // identical name above.
    QVERIFY(RenameInFolder(file, dir.filePath(QStringLiteral("Pic.jpg"))));
    QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("Pic.jpg"))), QByteArray("pic"));
    // Relies on a case-sensitive file system; elsewhere the old spelling would still find the
    // renamed file.
    QVERIFY(!QFileInfo::exists(file));
}

// The rows fix the rules: a path starting with a slash, backslash or colon, or with a URL prefix
// that has something after it, is returned unchanged. Anything else is appended to base, with a
// slash put between unless base already ends in a slash or backslash.
void TstServices::makeFullPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    const QString pic = QStringLiteral("pic.jpg");
    QTest::newRow("base without separator") << pic << QStringLiteral("/a/b") << QStringLiteral("/a/b/pic.jpg");
    QTest::newRow("base with slash") << pic << QStringLiteral("/a/b/") << QStringLiteral("/a/b/pic.jpg");
    QTest::newRow("base with backslash") << pic << QStringLiteral("C:\\x\\") << QStringLiteral("C:\\x\\pic.jpg");
    // An empty base does not end in a separator, so one is added and the result points at the root
    // folder.
    QTest::newRow("empty base") << pic << QString() << QStringLiteral("/pic.jpg");
    // With nothing to append, the result is still the base and its separator, not an empty string.
    QTest::newRow("empty path") << QString() << QStringLiteral("/a") << QStringLiteral("/a/");
    QTest::newRow("sub folder") << QStringLiteral("x/y.png") << QStringLiteral("/a") << QStringLiteral("/a/x/y.png");

    for (const char* url : {"www.example.org", "http://host/p.jpg", "file:///tmp/p.jpg", "ftp://host/p"})
        QTest::addRow("url %s", url) << QString::fromLatin1(url) << QStringLiteral("/a") << QString::fromLatin1(url);
    // A prefix with nothing after it counts as a plain file name and is joined to the base.
    QTest::newRow("url prefix alone") << QStringLiteral("www.") << QStringLiteral("/a") << QStringLiteral("/a/www.");
    QTest::newRow("ftp prefix alone") << QStringLiteral("ftp:") << QStringLiteral("/a") << QStringLiteral("/a/ftp:");
    // Prefixes are compared with case, so capitals make this an ordinary relative name.
    QTest::newRow("prefix in capitals") << QStringLiteral("HTTP://host/p") << QStringLiteral("/a")
                                        << QStringLiteral("/a/HTTP://host/p");
    // The dot belongs to the prefix; without it, a folder whose name merely starts with www would
    // be taken for a URL.
    QTest::newRow("www without dot") << QStringLiteral("wwwpics/p.jpg") << QStringLiteral("/a")
                                     << QStringLiteral("/a/wwwpics/p.jpg");

    QTest::newRow("absolute slash") << QStringLiteral("/x/p.jpg") << QStringLiteral("/a") << QStringLiteral("/x/p.jpg");
    QTest::newRow("absolute backslash") << QStringLiteral("\\x\\p.jpg") << QStringLiteral("/a")
                                        << QStringLiteral("\\x\\p.jpg");
    QTest::newRow("absolute colon") << QStringLiteral(":x:p.jpg") << QStringLiteral("/a") << QStringLiteral(":x:p.jpg");
    // The separator alone is already absolute and is not joined to the base.
    QTest::newRow("single slash") << QStringLiteral("/") << QStringLiteral("/a") << QStringLiteral("/");
}

void TstServices::makeFullPath()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, expected);

    QCOMPARE(MakeFullPath(path, base), expected);
}

void TstServices::programFilesOfAnotherCopyAreFoundInThisOne_data()
{
    // "{tmp}" stands for the test's folder, which holds the program folder
    // "prog" and a file beside it; found is the file's path below "prog", or
    // empty where the path must come back unchanged.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    QTest::newRow("cover theme of another prefix")
        << QStringLiteral("/opt/old-prefix/share/brevado/Template/cfBeige.jpg") << QStringLiteral("Template/cfBeige.jpg");
    QTest::newRow("page texture of a moved build")
        << QStringLiteral("/home/someone/build/runtime/System/LeftPage.jpg") << QStringLiteral("System/LeftPage.jpg");
    QTest::newRow("theme in a folder of Template")
        << QStringLiteral("/opt/old/Template/Theme/Linen.jpg") << QStringLiteral("Template/Theme/Linen.jpg");
    // Starting from the first Template would look for Template/old/runtime/Template/cfBeige.jpg,
    // which this program's folder does not have.
    QTest::newRow("the last program folder name counts")
        << QStringLiteral("/srv/Template/old/runtime/Template/cfBeige.jpg") << QStringLiteral("Template/cfBeige.jpg");
    // Empty and "." parts are dropped, so the result is the tidy path and not a copy of the odd
    // spelling.
    QTest::newRow("empty and dot folders") << QStringLiteral("/opt/old/System//./LeftPage.jpg")
                                          << QStringLiteral("System/LeftPage.jpg");
    // The path names a program folder but the file is in neither place, so the caller gets its own
    // path back.
    QTest::newRow("missing here too") << QStringLiteral("/opt/old/System/Gone.jpg") << QString();
    QTest::newRow("no program folder named") << QStringLiteral("/opt/old/Pictures/cfBeige.jpg") << QString();
    // The folder name has to match as a whole; Systems only begins like System.
    QTest::newRow("a name like System") << QStringLiteral("/opt/old/Systems/LeftPage.jpg") << QString();
    QTest::newRow("the folder itself") << QStringLiteral("/opt/old/System") << QString();
    // Joined to the program folder this would be prog/System/../../outside.jpg, which is the
    // outside.jpg the test creates beside prog. It exists, so a test for existence alone would
    // accept it.
    QTest::newRow("climbing out") << QStringLiteral("/opt/old/System/../../outside.jpg") << QString();
    QTest::newRow("climbing out of Template") << QStringLiteral("/opt/old/Template/x/../../../outside.jpg") << QString();
    // The path stays below prog by its spelling, and the link exists, but it points to a file
    // beside prog. The link's target has to be looked at as well.
    QTest::newRow("a link leading out") << QStringLiteral("/opt/old/System/out.jpg") << QString();
    QTest::newRow("an existing file") << QStringLiteral("{tmp}/outside.jpg") << QString();
    // Neither the relative path nor its counterpart in the program folder exists, so it too comes
    // back unchanged.
    QTest::newRow("relative and missing") << QStringLiteral("Template/Gone.jpg") << QString();
    QTest::newRow("empty") << QString() << QString();
}

// An album made with another copy of the program names its pictures by that
// copy's folder: they are found in this program's folder, and nowhere else.
void TstServices::programFilesOfAnotherCopyAreFoundInThisOne()
{
    QFETCH(QString, path);
    QFETCH(QString, found);

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("prog"));
    // Each file holds its own relative path as its contents, so reading the resolved file tells
    // which one was found.
    for (const char* file : {"System/LeftPage.jpg", "Template/cfBeige.jpg", "Template/Theme/Linen.jpg"})
        QVERIFY(writeFile(program + QLatin1Char('/') + QLatin1String(file), file));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("outside.jpg")), "outside"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.jpg")), program + QStringLiteral("/System/out.jpg")));
    // The temporary folder's name is known only at run time, so the table uses a marker that is
    // filled in here.
    path.replace(QStringLiteral("{tmp}"), dir.path());

    const QString resolved = ResolveProgramFile(path, program);
    // An empty found means not resolved, and then the result must equal the path passed in,
    // character for character.
    QCOMPARE(resolved, found.isEmpty() ? path : program + QLatin1Char('/') + found);
    if (!found.isEmpty())
        QCOMPARE(readFile(resolved), found.toLatin1());
}

// The sizes sit around 16384 bytes, which the rows call a block: nothing, less than one, exactly
// one, one more byte, and several with a rest.
void TstServices::copyfileCopiesEveryByte_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("oldDestinationSize"); // -1: no destination before the copy

    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("one byte") << 1 << -1;
    QTest::newRow("exactly one block") << 16384 << -1;
    QTest::newRow("one block and a byte") << 16385 << -1;
    // 3 * 16384 + 100 is 49252 bytes over an old file of 200000, so any old bytes left behind the
    // new end would make the contents differ.
    QTest::newRow("several blocks over a longer file") << 3 * 16384 + 100 << 200000;
    // Success must leave an empty file, neither the old 500 bytes nor a missing destination.
    QTest::newRow("empty over a file") << 0 << 500;
}

void TstServices::copyfileCopiesEveryByte()
{
    QFETCH(int, size);
    QFETCH(int, oldDestinationSize);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString source = sandbox.filePath(QStringLiteral("source.bin"));
    const QString destination = sandbox.filePath(QStringLiteral("destination.bin"));
    const QByteArray bytes = RandomBytes(size);
    QVERIFY(writeFile(source, bytes));
    if (oldDestinationSize >= 0)
        QVERIFY(writeFile(destination, QByteArray(oldDestinationSize, 'x')));

    // copyfile takes 8-bit names in the file system's encoding and returns 0 for success, -1 for
    // failure. The temporary byte arrays live until the call has returned, which is long enough
    // for constData().
    QCOMPARE(copyfile(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()), 0);

    QVERIFY(QFileInfo::exists(destination));
    QCOMPARE(readFile(destination), bytes);
    QCOMPARE(readFile(source), bytes);
    // Exactly the source and the destination remain. Hidden files are counted too, so a forgotten
    // working file would be noticed even if its name starts with a dot.
    QCOMPARE(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Each failure has to return -1 and leave nothing new on disk. The cases share one sandbox, and
// the listing at the end covers them all.
void TstServices::copyfileFailsWithoutTouchingTheDestination()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString source = sandbox.filePath(QStringLiteral("source.bin"));
    QVERIFY(writeFile(source, "payload"));
    const QByteArray sourceName = QFile::encodeName(source);

    const QString missingSourceTarget = sandbox.filePath(QStringLiteral("from-missing.bin"));
    QCOMPARE(copyfile(QFile::encodeName(sandbox.filePath(QStringLiteral("missing.bin"))).constData(),
                      QFile::encodeName(missingSourceTarget).constData()),
             -1);
    QVERIFY(!QFileInfo::exists(missingSourceTarget));

    // On Linux a folder can be opened for reading and fails only at the first read, so a
    // successful open must not be enough to create the destination.
    const QString folderSourceTarget = sandbox.filePath(QStringLiteral("from-folder.bin"));
    QCOMPARE(copyfile(QFile::encodeName(sandbox.path()).constData(), QFile::encodeName(folderSourceTarget).constData()),
             -1);
    QVERIFY(!QFileInfo::exists(folderSourceTarget));

    // Missing folders on the way to the destination are not created.
    const QString inMissingFolder = sandbox.filePath(QStringLiteral("no/such/folder/copy.bin"));
    QCOMPARE(copyfile(sourceName.constData(), QFile::encodeName(inMissingFolder).constData()), -1);
    QVERIFY(!QFileInfo::exists(inMissingFolder));

    // A destination that is a folder is not replaced.
    const QString folder = sandbox.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(copyfile(sourceName.constData(), QFile::encodeName(folder).constData()), -1);
    QVERIFY(QFileInfo(folder).isDir());

    // A null name on either side is reported as a failure like any other.
    QCOMPARE(copyfile(nullptr, sourceName.constData()), -1);
    QCOMPARE(copyfile(sourceName.constData(), nullptr), -1);

    QCOMPARE(readFile(source), QByteArray("payload"));
    // Lists files only, so the folder made above does not appear; source.bin is all there may be.
    QCOMPARE(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("source.bin")});
}

// Opening the destination for writing would empty the source if both are one file, so copyfile has
// to notice this first, succeed and change nothing.
void TstServices::copyfileOntoItselfLeavesTheFileIntact()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // 40000 bytes is more than two blocks of 16384, so a loss after the first block would show as
    // well.
    const QByteArray bytes = RandomBytes(40000);
    const QString file = sandbox.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(writeFile(file, bytes));
    const QString link = sandbox.filePath(QStringLiteral("link.jpg"));
    QVERIFY(QFile::link(file, link));

    const QByteArray name = QFile::encodeName(file);
    // Three names for one file: the same text, a path with a "." in it, and a symbolic link.
    // Comparing names as text would recognise only the first.
    const QStringList sameFile = {file, sandbox.path() + QStringLiteral("/./photo.jpg"), link};
    for (const QString& destination : sameFile) {
        QCOMPARE(copyfile(name.constData(), QFile::encodeName(destination).constData()), 0);
        QCOMPARE(readFile(file), bytes);
        // The other way round as well, so that the link is once the destination and once the
        // source.
        QCOMPARE(copyfile(QFile::encodeName(destination).constData(), name.constData()), 0);
        QCOMPARE(readFile(file), bytes);
    }
    // Replacing the link with a regular file would keep the bytes right but cut the tie to the
    // photo.
    QVERIFY(QFileInfo(link).isSymLink());
}

void TstServices::copyfileReadErrorKeepsTheOldDestination()
{
    // The process's own memory file opens, but reading at its start fails.
    const char* unreadable = "/proc/self/mem";
    QFile probe(QString::fromLatin1(unreadable));
    // Unbuffered, so that the probe's read below goes straight to the file.
    if (!probe.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        QSKIP("no memory file to read from");
    char byte = 0;
    // A read error is reported as -1. Where 0 or more comes back the premise of the test does not
    // hold, so it is skipped and not failed.
    if (probe.read(&byte, 1) >= 0)
        QSKIP("reading the memory file does not fail here");
    probe.close();

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString destination = sandbox.filePath(QStringLiteral("kept.bin"));
    QVERIFY(writeFile(destination, "old contents"));

    // The source opens and only the read fails. A copy that emptied the destination right after
    // opening both files would already have lost the old contents.
    QCOMPARE(copyfile(unreadable, QFile::encodeName(destination).constData()), -1);

    QCOMPARE(readFile(destination), QByteArray("old contents"));
    QCOMPARE(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.bin")});

    // The same failure without an old destination must not leave an empty or partial file either.
    const QString fresh = sandbox.filePath(QStringLiteral("fresh.bin"));
    QCOMPARE(copyfile(unreadable, QFile::encodeName(fresh).constData()), -1);
    QVERIFY(!QFileInfo::exists(fresh));
}

// Without growing, the result keeps the source's size. With growing, it is the box around the
// turned picture, rounded up to whole pixels.
void TstServices::rotateimageSizes_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QSize>("expected");

    const QSize wide(200, 100);
    QTest::newRow("0 growing") << wide << 0.0 << true << QSize(200, 100);
    QTest::newRow("90 growing") << wide << 90.0 << true << QSize(100, 200);
    QTest::newRow("-90 growing") << wide << -90.0 << true << QSize(100, 200);
    // The box side is (200 + 100) * 0.7071 = 212.1, rounded up to 213.
    QTest::newRow("45 growing") << wide << 45.0 << true << QSize(213, 213);
    QTest::newRow("180 growing") << wide << 180.0 << true << QSize(200, 100);
    QTest::newRow("90 not growing") << wide << 90.0 << false << QSize(200, 100);
    QTest::newRow("45 not growing") << wide << 45.0 << false << QSize(200, 100);
    // The width is 640 * 0.866 + 480 * 0.5 = 794.3, rounded up to 795; the height is 640 * 0.5 +
    // 480 * 0.866 = 735.7, rounded up to 736.
    QTest::newRow("640x480 by 30 growing") << QSize(640, 480) << 30.0 << true << QSize(795, 736);
    QTest::newRow("odd sizes by 0 growing") << QSize(101, 51) << 0.0 << true << QSize(101, 51);
    QTest::newRow("odd sizes by 0 not growing") << QSize(101, 51) << 0.0 << false << QSize(101, 51);
    // A quarter turn only swaps the sides, so neither odd side may gain or lose a pixel.
    QTest::newRow("odd sizes by 90 growing") << QSize(401, 301) << 90.0 << true << QSize(301, 401);
    QTest::newRow("odd sizes by 270 growing") << QSize(401, 301) << 270.0 << true << QSize(301, 401);
    QTest::newRow("3x3 by 90 growing") << QSize(3, 3) << 90.0 << true << QSize(3, 3);
}

void TstServices::rotateimageSizes()
{
    QFETCH(QSize, source);
    QFETCH(double, degrees);
    QFETCH(bool, grow);
    QFETCH(QSize, expected);

    QPixmap pixmap(source);
    pixmap.fill(Qt::green);
    // The caller owns the returned pixmap. It has to be a new object even at 0 degrees: the source
    // lives on the stack, and deleting it here would be an error.
    const std::unique_ptr<QPixmap> rotated(rotateimage(&pixmap, degrees, grow, 0x000000));

    QVERIFY(rotated);
    QCOMPARE(rotated->size(), expected);
    QCOMPARE(pixmap.size(), source);
}

void TstServices::rotateimageQuarterTurnWithoutGrowingCutsTopAndBottom()
{
    // Each source pixel carries its own coordinates, so every pixel of the
    // result shows where it came from.
    QImage picture(200, 100, QImage::Format_RGB32);
    // Red holds x and green holds y. Both stay below 256 in a 200 by 100 picture, so each pixel is
    // unique.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, 77));
    }
    QPixmap source = QPixmap::fromImage(picture);
    // Read as 0xRRGGBB; three different parts would reveal swapped channels.
    const int background = 0x123456;

    const std::unique_ptr<QPixmap> rotated(rotateimage(&source, 90.0, false, background));

    QVERIFY(rotated);
    QCOMPARE(rotated->size(), QSize(200, 100));
    const QImage result = rotated->toImage();
    // The turned picture is 100 by 200, centred in 200 by 100: it starts at column 50 and 50 rows
    // above the top. Source columns 0 to 49 and 150 to 199 are therefore cut off. Result pixel
    // (149, 0) comes from source (50, 0), and (50, 99) from source (149, 99).
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            // Turned clockwise, the source's top row becomes the right column
            // of the upright picture, which stands in columns 50 to 149.
            const QRgb expected = x < 50 || x >= 150 ? qRgb(0x12, 0x34, 0x56) : qRgb(y + 50, 149 - x, 77);
            // Compared by hand and not with QCOMPARE on whole images, so that a failure names the
            // first wrong pixel and both values.
            if (result.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(result.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected, 8, 16, QLatin1Char('0'))));
            }
        }
    }
    // The source must not be changed by the turn. It is converted first because a pixmap may hand
    // back its image in another format.
    QCOMPARE(source.toImage().convertToFormat(QImage::Format_RGB32), picture);
}

void TstServices::rotateimageQuarterTurnOfOddSidesKeepsEveryPixel_data()
{
    QTest::addColumn<double>("degrees");
    QTest::newRow("right by 90") << 90.0;
    QTest::newRow("by 180") << 180.0;
    QTest::newRow("left by 90") << 270.0;
}

void TstServices::rotateimageQuarterTurnOfOddSidesKeepsEveryPixel()
{
    QFETCH(double, degrees);
    // Each pixel carries its own coordinates; odd sides once lost a row and
    // a column to the halving of the sizes.
    QImage picture(41, 31, QImage::Format_RGB32);
    // With 41 by 31, cutting the halves gives 20 and 15, and doubling those gives only 40 by 30,
    // so a size worked out that way would be short.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, 77));
    }
    QPixmap source = QPixmap::fromImage(picture);
    const std::unique_ptr<QPixmap> rotated(rotateimage(&source, degrees, true, 0xFFFFFF));
    QVERIFY(rotated);
    const QTransform turn = QTransform().rotate(degrees);
    // QImage's own transform serves as the reference: at right angles it moves whole pixels
    // without blending, so an exact comparison is possible.
    const QImage expected = picture.transformed(turn);
    QCOMPARE(rotated->toImage().convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

void TstServices::aPictureIsSavedOverItsFileInItsOwnFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.gif"));
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QString error;
    // The file has to be a real GIF before the second save, which takes the format from what is
    // already there.
    QVERIFY(SavePictureFile(picture, path, QStringLiteral("gif"), -1, &error));
    // Sides swapped and another colour, so the size read back tells the new picture from the old
    // one.
    QImage turned(2, 4, QImage::Format_RGB32);
    turned.fill(Qt::blue);
    QVERIFY2(SavePictureOverFile(turned, path, error), qPrintable(error));
    // Looks at the contents and not at the suffix, so a file of another format under the name
    // p.gif would be caught.
    QCOMPARE(QImageReader::imageFormat(path), QByteArray("gif"));
    QCOMPARE(QImage(path).size(), QSize(2, 4));
    // A file that holds no picture has no format to be written in: it stays.
    const QString notes = dir.filePath(QStringLiteral("notes.png"));
    // The suffix says PNG but the contents are text. The refusal shows that the suffix alone does
    // not settle the format.
    QVERIFY(TestSupport::writeFile(notes, "no picture"));
    // Cleared so that the message checked below can only come from the refused call.
    error.clear();
    QVERIFY(!SavePictureOverFile(turned, notes, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestSupport::readFile(notes), QByteArray("no picture"));
}

// A null pixmap and a null pointer both give a valid pointer to a null pixmap, so callers can look
// at the result without testing the pointer first.
void TstServices::rotateimageOfNothingIsEmpty()
{
    QPixmap empty;
    const std::unique_ptr<QPixmap> fromEmpty(rotateimage(&empty, 30.0, true, 0xFFFFFF));
    QVERIFY(fromEmpty && fromEmpty->isNull());

    const std::unique_ptr<QPixmap> fromNothing(rotateimage(nullptr, 30.0, true, 0xFFFFFF));
    QVERIFY(fromNothing && fromNothing->isNull());
}

// The picture is fitted into the box with its proportions kept, then cut. The rows agree with this
// rule: the fitted width / 1000 gives the number of equal columns and the fitted height / 800 the
// number of equal rows, at least one each, and any remainder becomes one more narrow piece.
void TstServices::printPieces_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QList<int>>("columns"); // target widths, left to right
    QTest::addColumn<QList<int>>("rows");    // target heights, top to bottom

    const QPoint origin(0, 0);
    QTest::newRow("3000x2000 into 3000x3000") << QSize(3000, 2000) << QSize(3000, 3000) << origin
                                              << QList<int>{1000, 1000, 1000} << QList<int>{1000, 1000};
    // The width decides the fit: 900 wide gives 2000 * 900 / 3000 = 600 high, below the box's 700.
    // Both are small enough for a single piece.
    QTest::newRow("3000x2000 into 900x700") << QSize(3000, 2000) << QSize(900, 700) << QPoint(40, 25)
                                            << QList<int>{900} << QList<int>{600};
    QTest::newRow("1x1 into 10x10") << QSize(1, 1) << QSize(10, 10) << QPoint(3, 4) << QList<int>{10}
                                    << QList<int>{10};
    QTest::newRow("5x3 into 10x10") << QSize(5, 3) << QSize(10, 10) << origin << QList<int>{10} << QList<int>{6};
    QTest::newRow("3x5 into 10x10") << QSize(3, 5) << QSize(10, 10) << origin << QList<int>{6} << QList<int>{10};
    QTest::newRow("640x480 into 1000x1000") << QSize(640, 480) << QSize(1000, 1000) << origin << QList<int>{1000}
                                            << QList<int>{750};
    // Fewer picture pixels than pieces: every piece still shows some picture.
    QTest::newRow("2x1 into 3000x1500") << QSize(2, 1) << QSize(3000, 1500) << QPoint(7, 9)
                                        << QList<int>{1000, 1000, 1000} << QList<int>{1500};
    // Last column and rows only a pixel or two wide; none may stay undrawn.
    QTest::newRow("3000x3000 into 2999x2999") << QSize(3000, 3000) << QSize(2999, 2999) << origin
                                              << QList<int>{1499, 1499, 1} << QList<int>{999, 999, 999, 2};
    QTest::newRow("3001x3001 into 2999x2999") << QSize(3001, 3001) << QSize(2999, 2999) << origin
                                              << QList<int>{1499, 1499, 1} << QList<int>{999, 999, 999, 2};
    // Fitted to 2500 by 1875. Across, 2500 / 1000 is 2, so two columns of 1250; down, 1875 / 800
    // is 2, so two rows of 937 and one left over.
    QTest::newRow("4000x3000 into 2500x2500") << QSize(4000, 3000) << QSize(2500, 2500) << origin
                                              << QList<int>{1250, 1250} << QList<int>{937, 937, 1};
    QTest::newRow("one pixel high") << QSize(3000, 1) << QSize(3000, 3000) << origin
                                    << QList<int>{1000, 1000, 1000} << QList<int>{1};
    // The height grows from 2000 to 3000, and the width of 1.5 is cut to 1, so a very thin picture
    // still prints.
    QTest::newRow("one pixel wide") << QSize(1, 2000) << QSize(3000, 3000) << origin << QList<int>{1}
                                    << QList<int>{1000, 1000, 1000};
    // The expected height is 899, and the width follows from it: 899 * 7 / 3 cut down is 2097,
    // which is 1048 + 1048 + 1.
    QTest::newRow("7x3 into 2100x1700") << QSize(7, 3) << QSize(2100, 1700) << origin
                                        << QList<int>{1048, 1048, 1} << QList<int>{899};
    // Nothing to draw.
    QTest::newRow("fits to no height") << QSize(1000, 1) << QSize(10, 10) << origin << QList<int>{} << QList<int>{};
    QTest::newRow("picture without pixels") << QSize(0, 0) << QSize(10, 10) << origin << QList<int>{}
                                            << QList<int>{};
    QTest::newRow("picture without height") << QSize(10, 0) << QSize(10, 10) << origin << QList<int>{}
                                            << QList<int>{};
    QTest::newRow("empty box") << QSize(10, 10) << QSize(0, 0) << origin << QList<int>{} << QList<int>{};
}

void TstServices::printPieces()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QPoint, position);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);

    QImage image(picture, QImage::Format_RGB32);
    // The rows with an empty side make a null image, which is passed on as it is; nothing may be
    // drawn for it.
    if (!image.isNull())
        image.fill(Qt::darkCyan);
    RecordingDevice device;
    {
        // The inner block ends the painter before the pieces are read and before the device it
        // paints on goes away.
        QPainter painter(&device);
        PrintImageToPrinter(position, image, &painter, box);
    }

    QList<QRect> expected;
    // Pieces are expected column by column, each from top to bottom, starting at position. In the
    // step, x must move on before i does, because it needs the width of the column just done.
    for (int i = 0, x = position.x(); i < columns.size(); x += columns.at(i), ++i) {
        for (int j = 0, y = position.y(); j < rows.size(); y += rows.at(j), ++j)
            expected.append(QRect(x, y, columns.at(i), rows.at(j)));
    }
    QList<QRect> drawn;
    qint64 area = 0;
    QRect bounds;
    for (const RecordingEngine::Piece& piece : device.pieces()) {
        const QRect target = piece.target.toRect();
        // toRect rounds, so comparing it with the original proves that the target lies on whole
        // pixels; fractions could leave seams between pieces.
        QCOMPARE(QRectF(target), piece.target);
        // Each piece arrives already scaled to its target size, so the printer has nothing left to
        // stretch.
        QCOMPARE(piece.imageSize, target.size());
        // Follows from the division: a width of 1999 still gives one column, and 2000 gives two.
        // For heights the same happens at 1600.
        QVERIFY(target.width() < 2000 && target.height() < 1600);
        for (const QRect& other : std::as_const(drawn))
            QVERIFY2(!other.intersects(target), "pieces overlap");
        drawn.append(target);
        area += qint64(target.width()) * target.height();
        bounds |= target;
    }
    // Compares the order too, not just the set of pieces.
    QCOMPARE(drawn, expected);

    // The pieces tile the fitted size exactly: no gap, no overlap.
    if (!expected.isEmpty()) {
        // The first piece is the top left one and the last the bottom right one, so together they
        // span the fitted picture. With no pieces, first() would have nothing to return, hence the
        // condition above.
        const QRect fitted = expected.first() | expected.last();
        QCOMPARE(bounds, fitted);
        // The loop has already ruled out overlaps, so an area equal to that of the bounding
        // rectangle leaves no room for a gap.
        QCOMPARE(area, qint64(fitted.width()) * fitted.height());
        QVERIFY(fitted.width() <= box.width() && fitted.height() <= box.height());
    }
}

void TstServices::printDrawsTheWholePictureWithoutGaps_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("fitted");

    QTest::newRow("1x1 into 10x10") << QSize(1, 1) << QSize(10, 10) << QSize(10, 10);
    QTest::newRow("5x3 into 10x10") << QSize(5, 3) << QSize(10, 10) << QSize(10, 6);
    QTest::newRow("2x1 into 3000x1500") << QSize(2, 1) << QSize(3000, 1500) << QSize(3000, 1500);
    QTest::newRow("3000x3000 into 2999x2999") << QSize(3000, 3000) << QSize(2999, 2999) << QSize(2999, 2999);
    // The height of 1875 is drawn as 937 + 937 + 1, so this row also checks the seams and the last
    // single line on real pixels.
    QTest::newRow("4000x3000 into 2500x2500") << QSize(4000, 3000) << QSize(2500, 2500) << QSize(2500, 1875);
}

void TstServices::printDrawsTheWholePictureWithoutGaps()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, fitted);

    // The picture is opaque, so each pixel it covers on the canvas must end with full alpha.
    const QImage image = HalvesPicture(picture);
    const QPoint position(5, 3);
    // Ten pixels larger than the box each way. With the picture starting at (5, 3), a margin
    // remains on all sides where stray drawing would show.
    QImage canvas(box + QSize(10, 10), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        PrintImageToPrinter(position, image, &painter, box);
    }

    const QRect area(position, fitted);
    for (int y = 0; y < canvas.height(); ++y) {
        // In Format_ARGB32 each pixel is one 32-bit QRgb, so a scan line can be read as an array
        // of them.
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            // Only 0 or 255 will do: a partly covered pixel at an edge or seam has an alpha in
            // between and fails too.
            if (qAlpha(line[x]) != (area.contains(x, y) ? 255 : 0))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) drawn wrongly").arg(x).arg(y)));
        }
    }
    // For the 10 by 6 area at (5, 3) the rows run from 3 to 8, and the middle one is 5.
    const int middle = area.center().y();
    // The left end must look like the picture's left half and the right end like its right half,
    // which catches pieces that are swapped, mirrored or all cut from the same part.
    QVERIFY(ColoursClose(canvas.pixel(area.left(), middle), image.pixel(0, image.height() / 2)));
    // QRect::right() is the last column inside the area, not the one after it, so this still reads
    // a drawn pixel.
    QVERIFY(ColoursClose(canvas.pixel(area.right(), middle), image.pixel(image.width() - 1, image.height() / 2)));
}

BREVADO_TEST_CLASS(TstServices)
#include "tst_services.moc"
