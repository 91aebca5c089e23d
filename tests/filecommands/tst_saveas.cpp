/*
 * Runs Save As from start to finish on real files in a temporary folder. A test queues the answers
 * to the dialogs, calls impImageSaveAs() or impPageSaveAs(), and then reads back the files and the
 * calls the prompter recorded. The answers must be queued before the call and in the order the
 * boxes come up: the save-as dialog first, then a replace question or a message. init() gives each
 * row a new folder, source picture and command object, and cleanup() fails the row if an answer
 * was left unused.
 */
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "filecommands/CMainFrameImp.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileDialogAnswers.h"
#include "testsupport/Files.h"
#include "testsupport/PlainHost.h"

namespace {

// The filter picked decides the format written, whatever the name ends in.
const QString bmpFilter = QStringLiteral("BMP {Windows Bitmap}(*.bmp)");
const QString jpegFilter = QStringLiteral("JPEG {Interchange Format}(*.jpg)");
const QString pngFilter = QStringLiteral("PNG {Portable Network Graphics}(*.png)");
const QString gifFilter = QStringLiteral("GIF {CompuServe GIF}(*.gif)");

// A picture whose every pixel differs a little from its neighbours, so
// that quality and colour reduction show in the bytes written.
QImage gradient(int width, int height)
{
    // At (32, 24) in a 64 x 48 picture the colour is (127, 127, 56). Red and green stay below 255,
    // since x and y stop one short of the width and height; blue wraps round at 256.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 256));
    }
    return picture;
}

// 300 colours, each a 4 x 4 block.
QImage threeHundredColours()
{
    QImage picture(20 * 4, 15 * 4, QImage::Format_RGB32);
    for (int i = 0; i < 300; ++i) {
        // Block 21 is in column 1 of row 1 and gets (13, 17, 777 % 256 = 9). Red and green go no
        // higher than 19 * 13 = 247 and 14 * 17 = 238, so they alone make each of the 300 colours
        // different.
        const QRgb colour = qRgb((i % 20) * 13, (i / 20) * 17, (i * 37) % 256);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                picture.setPixel((i % 20) * 4 + x, (i / 20) * 4 + y, colour);
        }
    }
    return picture;
}

// The worst error of any one channel: (10, 20, 30) against (14, 11, 30) gives 9. Alpha is not
// compared. The loops run over the size of a, so b must be at least as large; the caller compares
// the sizes first.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// pixel() gives the colour and not the palette index, so two palette entries of the same colour
// count once.
int distinctColours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    return int(colours.size());
}

// Writes the picture to memory as the tests expect it on disk, so that files can be compared byte
// for byte. A quality of -1 is the writer's default; a failed write gives an empty array.
QByteArray encoded(const QImage& picture, const char* format, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(picture) ? buffer.data() : QByteArray();
}

} // namespace

// Folder > Save As: a page's picture saved under a new name in the format,
// depth and quality picked in the save-as dialog (answered through the
// prompter), any other page file copied byte for byte; names refused, the
// picture itself picked, existing targets and failures.
class TstPictureSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
        // The window is put into the host before the command object is made from that host.
        m_Host.m_Window = &m_Window;
        m_Imp = std::make_unique<CMainFrameImp>(&m_Host);
        TestSupport::prompter().reset();
        // The upper-case extension is deliberate input: impPageSaveAs() must still know the file
        // for a picture.
        m_Source = m_Dir->filePath(QStringLiteral("Photo.JPG"));
        QVERIFY(gradient(64, 48).save(m_Source, "JPEG"));
    }

    void cleanup()
    {
        // Has to come before reset(), which would clear away the leftover answers it looks for.
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        m_Imp.reset();
        TestSupport::prompter().reset();
    }

    void nameTakesTheFormatsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << QStringLiteral("copy") << QStringLiteral("copy.jpg");
        // Still written as a JPEG, because the filter says so; the name keeps the extension that
        // was typed.
        QTest::newRow("another extension kept") << QStringLiteral("copy.png") << QStringLiteral("copy.png");
        // A dot at the end is not taken for the start of an extension, so ".jpg" with its own dot
        // is added after it.
        QTest::newRow("ending in a dot") << QStringLiteral("copy.") << QStringLiteral("copy..jpg");
    }

    void nameTakesTheFormatsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // The answer holds the path, the filter, the depth and the quality, in that order.
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {m_Dir->filePath(typed), jpegFilter, 0, 0});
        m_Imp->impImageSaveAs(m_Source);
        QImageReader reader(m_Dir->filePath(written));
        // The reader looks at the content too, so this tells JPEG data even in the file named
        // copy.png.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(64, 48));
        // The source and the one file written; a second file under the name as typed would make it
        // three.
        QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files).size(), 2);
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
    }

    void qualityReachesOnlyTheJpegWriter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("writtenQuality");
        QTest::newRow("jpeg") << jpegFilter << QStringLiteral("q.jpg") << QByteArray("jpeg") << 50;
        // The dialog is answered with a quality of 50 for both rows, but the PNG is expected as
        // the default quality writes it.
        QTest::newRow("png") << pngFilter << QStringLiteral("q.png") << QByteArray("png") << -1;
    }

    void qualityReachesOnlyTheJpegWriter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, writtenQuality);
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {m_Dir->filePath(name), filter, 32, 50});
        m_Imp->impImageSaveAs(m_Source);
        // JPEG loses detail, so the expected bytes must come from the picture as decoded from the
        // source, not from the gradient it was made of.
        const QImage read = QImageReader(m_Source).read();
        QCOMPARE(TestSupport::readFile(m_Dir->filePath(name)), encoded(read, format.constData(), writtenQuality));
        // Makes sure the check above can tell the two apart: if 50 and the default gave the same
        // bytes, it would pass with either.
        QVERIFY(encoded(read, format.constData(), 50) != encoded(read, format.constData(), -1));
    }

    void pictureIsConvertedToTheChosenDepth_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("name");
        // The depth of the file when read back, which is not the depth asked for wherever the
        // toolkit's format handler widens it.
        QTest::addColumn<int>("readDepth");
        QTest::newRow("bmp 8") << bmpFilter << 8 << QStringLiteral("d.bmp") << 8;
        QTest::newRow("bmp 1") << bmpFilter << 1 << QStringLiteral("d.bmp") << 1;
        // The toolkit writes a 16-bit picture as a 24-bit BMP.
        QTest::newRow("bmp 16") << bmpFilter << 16 << QStringLiteral("d.bmp") << 32;
        QTest::newRow("png 8") << pngFilter << 8 << QStringLiteral("d.png") << 8;
        // The toolkit reads a GIF back at 32 bits.
        QTest::newRow("gif 1") << gifFilter << 1 << QStringLiteral("d.gif") << 32;
        QTest::newRow("bmp 32") << bmpFilter << 32 << QStringLiteral("d.bmp") << 32;
    }

    void pictureIsConvertedToTheChosenDepth()
    {
        QFETCH(QString, filter);
        QFETCH(int, depth);
        QFETCH(QString, name);
        QFETCH(int, readDepth);
        const QString source = m_Dir->filePath(QStringLiteral("Anim.gif"));
        QVERIFY(gradient(40, 30).save(m_Dir->filePath(QStringLiteral("Anim.png")), "PNG"));
        // The bytes stay PNG and only the name says GIF. The formats offered depend on the
        // source's name, and one of the rows needs GIF among them.
        QVERIFY(QFile::rename(m_Dir->filePath(QStringLiteral("Anim.png")), source));
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {m_Dir->filePath(name), filter, depth, 0});
        m_Imp->impImageSaveAs(source);
        const QImage read = QImageReader(m_Dir->filePath(name)).read();
        QCOMPARE(read.size(), QSize(40, 30));
        QCOMPARE(read.depth(), readDepth);
        // Also covers the GIF row, where a depth of 32 on reading back says nothing about how far
        // the colours were reduced.
        if (depth == 1)
            QVERIFY(distinctColours(read) <= 2);
    }

    void threeHundredColoursSurviveAsGif()
    {
        const QString source = m_Dir->filePath(QStringLiteral("Many.png"));
        const QImage colours = threeHundredColours();
        QVERIFY(colours.save(source, "PNG"));
        const QString target = m_Dir->filePath(QStringLiteral("Many.gif"));
        // A PNG offers no GIF: the page's picture is named a GIF for it.
        const QString asGif = m_Dir->filePath(QStringLiteral("Many2.gif"));
        QVERIFY(QFile::copy(source, asGif));
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {target, gifFilter, 8, 0});
        m_Imp->impImageSaveAs(asGif);

        QImageReader reader(target);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage read = reader.read();
        QCOMPARE(read.size(), colours.size());
        // A fixed cube of 216 colours would be off by up to 25.
        const int difference = largestChannelDifference(read, colours);
        // Such a cube has 6 levels a channel, 51 apart, so a value may lie 25 from the nearest. A
        // limit of 12 therefore calls for a palette fitted to the picture.
        QVERIFY2(difference <= 12, qPrintable(QString::number(difference)));

        // A second opinion from another program. It comes last because QSKIP ends the test where
        // it stands, with the toolkit's own checks already made.
        const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
        if (identify.isEmpty())
            QSKIP("ImageMagick's identify is not installed");
        QProcess process;
        process.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h"), target});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // identify prints one entry for each frame, so equality also means that the file holds a
        // single one.
        QCOMPARE(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), QStringLiteral("GIF 80 60"));
    }

    void thePictureItselfIsNeverWritten_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("its own path") << QStringLiteral("Photo.JPG");
        // Names the same file only once the path is resolved, so comparing the paths as text would
        // miss it. The test creates "sub" so that the path also leads somewhere on disk.
        QTest::newRow("another spelling") << QStringLiteral("./sub/../Photo.JPG");
    }

    void thePictureItselfIsNeverWritten()
    {
        QFETCH(QString, answer);
        QVERIFY(QDir(m_Dir->path()).mkdir(QStringLiteral("sub")));
        const QByteArray before = TestSupport::readFile(m_Source);
        // The source is a JPEG, so a PNG written over it would show in its bytes.
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {m_Dir->filePath(answer), pngFilter, 8, 0});
        m_Imp->impImageSaveAs(m_Source);
        QCOMPARE(TestSupport::readFile(m_Source), before);
        // Only the dialog itself: neither a replace question nor a message follows.
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
    }

    void anExistingTargetIsAskedAbout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("replace") << QStringLiteral("Replace") << true;
        QTest::newRow("cancel") << QStringLiteral("Cancel") << false;
    }

    void anExistingTargetIsAskedAbout()
    {
        QFETCH(QString, button);
        QFETCH(bool, replaced);
        const QString target = m_Dir->filePath(QStringLiteral("old.png"));
        QVERIFY(TestSupport::writeFile(target, "old bytes"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerSaveAs(prompter, {target, pngFilter, 0, 0});
        prompter.answerButton(button);
        m_Imp->impImageSaveAs(m_Source);
        QCOMPARE(prompter.calls().size(), 2);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save"));
        QVERIFY(prompter.lastCall().text.contains(QStringLiteral("old.png")));
        // "old bytes" is no picture, so the reader reports no format for it; "png" appears only if
        // the file was really replaced.
        QCOMPARE(QImageReader(target).format() == "png", replaced);
    }

    void aRefusedNameShowsTheDialogAgain()
    {
        CScriptedPrompter& prompter = TestSupport::prompter();
        // Neither name in this test carries a folder; the good one is expected in the folder of
        // the source picture.
        FileDialogAnswers::answerSaveAs(prompter, {QStringLiteral("bad|name"), jpegFilter, 0, 0});
        prompter.answerButton(0);
        FileDialogAnswers::answerSaveAs(prompter, {QStringLiteral("good"), jpegFilter, 0, 0});
        m_Imp->impImageSaveAs(m_Source);
        // The dialog, the message about the name and the dialog again.
        QCOMPARE(prompter.calls().size(), 3);
        QVERIFY(prompter.calls().at(1).text.startsWith(QStringLiteral("A filename cannot contain")));
        QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("good.jpg"))));
    }

    void failuresAreReportedAndKeepTheOldFile()
    {
        CScriptedPrompter& prompter = TestSupport::prompter();
        // Unreadable: the dialog opens as usual, nothing is written.
        const QString broken = m_Dir->filePath(QStringLiteral("broken.png"));
        QVERIFY(TestSupport::writeFile(broken, "not a picture"));
        FileDialogAnswers::answerSaveAs(prompter, {m_Dir->filePath(QStringLiteral("out")), pngFilter, 0, 0});
        m_Imp->impImageSaveAs(broken);
        QVERIFY(prompter.lastCall().text.startsWith(QStringLiteral("Cannot read the picture ")));
        QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("out.png"))));

        // Too wide for a GIF: the write fails and the file replaced stays.
        const QString wide = m_Dir->filePath(QStringLiteral("wide.gif"));
        // A GIF stores its width in 16 bits, so 65535 is the most it can hold.
        QImage line(70000, 1, QImage::Format_RGB32);
        line.fill(Qt::red);
        QVERIFY(line.save(wide, "PNG"));
        const QString target = m_Dir->filePath(QStringLiteral("kept.gif"));
        QVERIFY(TestSupport::writeFile(target, "old bytes"));
        FileDialogAnswers::answerSaveAs(prompter, {target, gifFilter, 8, 0});
        // The user has agreed to the replacement, so the old bytes can survive only if the target
        // is left alone until the new picture has been written.
        prompter.answerButton(QStringLiteral("Replace"));
        m_Imp->impImageSaveAs(wide);
        QVERIFY(prompter.lastCall().text.startsWith(QStringLiteral("Cannot save file ") + target));
        QCOMPARE(TestSupport::readFile(target), QByteArray("old bytes"));
    }

    // A photograph larger than the readers decode for an album's pages is
    // saved all the same, up to twice their limit (lowered here to 1 MiB);
    // past that it is told as too large, with its size, and nothing is
    // written.
    void aPictureLargerThanTheReadersLimitIsSavedOrTold_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("saved");
        // At 4 bytes a pixel 800 x 600 takes 1,920,000 bytes, between the limit of 1,048,576 and
        // twice that, 2,097,152. The next row's 1280 x 960 takes 4,915,200 and is past both.
        QTest::newRow("1.9 MB of pixels") << QSize(800, 600) << true;
        QTest::newRow("4.9 MB of pixels") << QSize(1280, 960) << false;
    }

    void aPictureLargerThanTheReadersLimitIsSavedOrTold()
    {
        QFETCH(QSize, size);
        QFETCH(bool, saved);
        const QString source = m_Dir->filePath(QStringLiteral("Large.jpg"));
        QVERIFY(gradient(size.width(), size.height()).save(source, "JPEG"));
        // Read before the limit is lowered, since the reader would refuse the picture afterwards.
        const QImage expected = QImageReader(source).read();
        const QString target = m_Dir->filePath(QStringLiteral("large.png"));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        // The limit holds for the whole program, so the guard puts it back however the test ends.
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        FileDialogAnswers::answerSaveAs(TestSupport::prompter(), {target, pngFilter, 32, 0});
        m_Imp->impImageSaveAs(source);
        // Put back already here, because reading the saved file below would otherwise run into the
        // lowered limit as well.
        QImageReader::setAllocationLimit(limit);
        if (saved) {
            // PNG keeps every pixel, so the pictures must be equal; both are brought to one format
            // so that only colours are compared.
            QCOMPARE(QImageReader(target).read().convertToFormat(QImage::Format_RGB32),
                     expected.convertToFormat(QImage::Format_RGB32));
            return;
        }
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(TestSupport::prompter().lastCall().text,
                 QStringLiteral("The picture ") + source
                     + QStringLiteral(" is too large to be read: 1280 x 960 pixels."));
    }

    void aPageFileIsCopiedUnchanged()
    {
        const QString page = m_Dir->filePath(QStringLiteral("Page3.ptk"));
        // The line end in the data would show up a copy made in text mode.
        QVERIFY(TestSupport::writeFile(page, "page bytes\r\n"));
        const QString target = m_Dir->filePath(QStringLiteral("Copy.ptk"));
        QVERIFY(TestSupport::writeFile(target, "older"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerFile(target);
        m_Imp->impPageSaveAs(page);
        // The target exists already, yet the file dialog is the only call: no replace question
        // follows it on this path.
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::SaveFile);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save file as"));
        QCOMPARE(prompter.lastCall().filter, QStringLiteral("PTK (*.ptk)"));
        QCOMPARE(TestSupport::readFile(target), QByteArray("page bytes\r\n"));

        // A picture's extension in any case takes the save-as dialog.
        FileDialogAnswers::cancel(prompter);
        m_Imp->impPageSaveAs(m_Source);
        // Form, not SaveFile: the same command has opened the picture's save-as dialog, which was
        // cancelled, so nothing is written.
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Form);
    }

private:
    std::unique_ptr<QTemporaryDir> m_Dir;
    QWidget m_Window;
    PlainHost m_Host;
    // Made with a pointer to m_Host, so it is declared after the host and destroyed before it.
    std::unique_ptr<CMainFrameImp> m_Imp;
    QString m_Source;
};

BREVADO_TEST_CLASS(TstPictureSaveAs)

#include "tst_saveas.moc"
