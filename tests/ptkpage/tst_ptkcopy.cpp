/*
 * Exercises copying of free-form pages and picture files into another folder, one file at a time
 * or as a list, and checks the results as bytes, folder listings and returned paths. Each test
 * builds its files in a temporary folder of its own, most often through PageFixture, and calls the
 * static functions of CpwPtk. Tests that look at prompts or progress first create a CopyHost,
 * which installs itself as the copy's main window and logs the progress, then queue answers with
 * answerPrompts, then copy. That order matters, because creating or destroying a CopyHost clears
 * the scripted prompter that holds both the answers and the recorded calls.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <sys/stat.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "document/IFileOperationProgress.h"
#include "filecommands/CMainFrameImp.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPictureSources.h"
#include "testsupport/CScriptedPrompter.h"

namespace {

using TestSupport::readFile;

// Several callers pass a path in a folder they have not made, such as PageFixture's pics, and
// count on the wrapped function to make it. On failure QVERIFY2 marks the test as failed but
// returns from this helper only, so the calling test runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QVERIFY2(TestSupport::writeFile(path, data), qPrintable(path));
}

// The lines joined as the copy writes them: each with CR LF.
QByteArray crlf(const QStringList& lines)
{
    // The last line gets its line end too: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives
    // no bytes.
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    return data;
}

QStringList filesIn(const QString& folder)
{
    // Sorted by name, so expected lists can be written in a fixed order. Folders are listed as
    // well, so a stray one shows up. Without QDir::System a link that leads nowhere is left out,
    // which is why the test of links in the target uses a filter of its own.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A page in <root>/pages naming <root>/pics/a.jpg by its absolute path and
// sub/b.png relative to the page, laid out as the page writer lays out a
// page: the head with a background picture, a plain picture, a linked and
// framed picture whose link names the same file, and an annotation. The
// source has LF and CR LF line ends and the writer's empty lines.
struct PageFixture
{
    explicit PageFixture(const QString& rootPath)
        : root(rootPath)
    {
        // source() puts pics into the page's text, so pics has to be set before the page is
        // written below.
        pics = root + QStringLiteral("/pics");
        pages = root + QStringLiteral("/pages");
        dest = root + QStringLiteral("/dest");
        page = pages + QStringLiteral("/p.ptk");
        // No file is written into dest here, so it needs its own mkpath; the copy does not make a
        // missing target folder.
        QDir().mkpath(dest);
        writeFile(pics + QStringLiteral("/a.jpg"), "picture a");
        writeFile(pages + QStringLiteral("/sub/b.png"), "picture b");
        writeFile(pages + QStringLiteral("/paper.jpg"), "paper");
        writeFile(pages + QStringLiteral("/notes.rtf"), "notes");
        writeFile(page, source().toUtf8());
    }

    // The page's lines with the two SRC values given; the empty lines of the
    // source are not among them.
    QStringList lines(const QString& srcA, const QString& srcB) const
    {
        // Only the two SRC values vary. The link's HREF, the background, RTFSRC and even the blank
        // after the second SRC value are fixed, so comparing a copy with lines() of the new values
        // also proves that the rest was left alone.
        return {QStringLiteral("<!-- Version 1.0 -->"),
                QStringLiteral("<PTK>"),
                QStringLiteral("<HEAD>"),
                QStringLiteral("{width:800;height:600;background-image: url<paper.jpg>}"),
                QStringLiteral("</HEAD>"),
                QStringLiteral("<BODY>"),
                QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;height:200\""),
                QStringLiteral("SRC=\"%1\">").arg(srcA),
                QStringLiteral("<A HREF=\"sub/b.png\"><IMG STYLE=\"top:1;left:2;width:30;height:40\" "
                               "3D-WIDTH=\"6\""),
                QStringLiteral("SRC=\"%1\" ").arg(srcB),
                QStringLiteral("FRAME=\"frmstyle:flat;frmcorner:square;frmwidth:4\"></A>"),
                QStringLiteral("<DIV STYLE=\"top:5;left:5;width:100;height:50\" RTFSRC=\"notes.rtf\">"),
                QStringLiteral("<RTF>hello</RTF>"),
                QStringLiteral("</DIV>"),
                QStringLiteral("</BODY>"),
                QStringLiteral("</PTK>")};
    }

    QString source() const
    {
        // One absolute and one relative reference, so a copy has to deal with both forms.
        const QStringList original = lines(pics + QStringLiteral("/a.jpg"), QStringLiteral("sub/b.png"));
        QString text;
        for (int i = 0; i < original.size(); ++i) {
            // Lines at an even index end in CR LF, those at an odd index in LF, so a copy that
            // equals crlf(lines(...)) has had its line ends made uniform.
            text += original[i] + (i % 2 == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
            // An empty line follows some of the lines. Index 6, the plain "<IMG STYLE=" line, gets
            // one, so it falls inside the element, between that line and its SRC line. Index 8
            // starts with "<A" and ends in a quote, and index 9 ends in a blank, so neither gets
            // one.
            if (original[i].startsWith(QLatin1String("<IMG")) || original[i].endsWith(QLatin1Char('>')))
                text += QStringLiteral("\r\n");
        }
        return text;
    }

    QString root;
    QString pics;
    QString pages;
    QString dest;
    QString page;
};

// The main window's command object serving the copies, over a window stub:
// each progress window it makes writes what it shows into log ("open",
// "step", "close"), and the replace prompt is answered by the scripted
// prompter. Installed as the copy's main window while it lives.
class CopyHost : public CMainFrameImp::Host
{
public:
    // Turns the calls of one copy run into lines of the host's log. The item name arrives by a
    // call of its own and is written with the next step, so a step shows the right name only if
    // the copy sets the name first.
    class RecordingProgress : public IFileOperationProgress
    {
    public:
        explicit RecordingProgress(CopyHost* host) : m_Host(host) {}
        // Writes to the host's log, so the host has to outlive each progress it hands out.
        ~RecordingProgress() override { m_Host->log << QStringLiteral("close"); }
        RecordingProgress(const RecordingProgress&) = delete;
        RecordingProgress& operator=(const RecordingProgress&) = delete;

        void setOperation(int done, qint64 bytesDone) override
        {
            // bytesDone is a running total: files of 5 and 3 bytes give "step 1 5 a" and "step 2 8
            // b". The name comes last so that steppedNames can take all the rest of the line,
            // blanks included.
            m_Host->log << QStringLiteral("step %1 %2 %3").arg(done).arg(bytesDone).arg(m_Name);
            // Once set, the stop stays set for later steps, as a pressed button would. Steps count
            // from 1, so the default stopDuringStep of 0 matches none of them.
            m_Stop = m_Stop || done == m_Host->stopDuringStep;
        }
        void setItemName(const QString& name) override { m_Name = name; }
        bool stopRequested() const override { return m_Stop; }

    private:
        // Not owned; it points back at the CopyHost whose factory made this object.
        CopyHost* m_Host;
        QString m_Name;
        bool m_Stop = false;
    };

    // m_Previous is read in the initializer list, before the body installs imp; read afterwards it
    // would hold imp itself, and the destructor would put back a pointer to a destroyed object.
    CopyHost()
        : imp(this)
        , m_Previous(CpwPtk::FileCopyHost())
    {
        // The "open" line is written when the copy asks for a progress, before any step. It holds
        // the number of files, their total bytes and the target's name, for example "open 2 8
        // dest".
        imp.SetCopyProgressFactory([this](int count, qint64 bytes, const QString& destination) {
            log << QStringLiteral("open %1 %2 %3").arg(count).arg(bytes).arg(destination);
            return std::unique_ptr<IFileOperationProgress>(new RecordingProgress(this));
        });
        CpwPtk::SetFileCopyHost(&imp);
        // Starts each host with no queued answers and no recorded calls. Answers queued before the
        // host is created are lost here.
        TestSupport::prompter().reset();
    }
    ~CopyHost() override
    {
        // Done in the body, while imp still exists, so the copy is at no time left with a pointer
        // to a destroyed main window.
        CpwPtk::SetFileCopyHost(m_Previous);
        TestSupport::prompter().reset();
    }
    // The installed pointer and the factory's captured this both refer to this one object, so a
    // copy of it would not be the host in use.
    CopyHost(const CopyHost&) = delete;
    CopyHost& operator=(const CopyHost&) = delete;

    // The names the progress showed, one per step.
    QStringList steppedNames() const
    {
        QStringList names;
        for (const QString& line : log) {
            // From "step 2 8 b" the section from field 3 to the end gives "b"; the "open" and
            // "close" lines are passed over.
            if (line.startsWith(QLatin1String("step ")))
                names << line.section(QLatin1Char(' '), 3);
        }
        return names;
    }

    // The rest of the interface is inert: no album, no window, and changes that go nowhere. What a
    // copy does is seen through log, the prompter and the files.
    QString AlbumPath() const override { return {}; }
    bool IsFolderAlbum() const override { return false; }
    void SetAlbum(const QString&, bool) override {}
    void ShowAlbumCaption(const QString&, bool) override {}
    void AddToRecent(const QString&) override {}
    void MarkJustOpened() override {}
    void SetAlbumModified(bool) override {}
    void RefreshCommands() override {}
    QWidget* Window() override { return nullptr; }

    // What the progress showed, in order, for all runs since the last clear(). Tests that make
    // several runs clear it between them.
    QStringList log;
    // The progress window's Stop is pressed while it shows this step (from 1).
    int stopDuringStep = 0;
    // Declared after log, so it is destroyed first and log is still there for the factory that imp
    // holds.
    CMainFrameImp imp;

private:
    // The main window in place before this one, not owned; the destructor puts it back.
    IFileCopyHost* m_Previous;
};

// Queues the replace prompt's answers: a button text, "+all" ticking
// "Apply to all".
void answerPrompts(const QStringList& answers)
{
    for (const QString& answer : answers) {
        const bool all = answer.endsWith(QLatin1String("+all"));
        // chopped(4) takes off the four characters of "+all": "Don't Replace+all" queues "Don't
        // Replace" with the box ticked. An empty list queues nothing.
        TestSupport::prompter().answerButton(all ? answer.chopped(4) : answer, all);
    }
}

QStringList pathsIn(const QString& folder, const QStringList& names)
{
    // Keeps the order of the names, since the lists that CopyFiles returns are compared in order.
    // The folder has to come without a trailing "/", or the paths would hold two.
    QStringList paths;
    for (const QString& name : names)
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

} // namespace

// Copying free-form page files with the pictures they name, and which files
// a free-form page can show.
class TstPtkCopy : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first to fill the table for the slot of the same name,
    // which then runs once for each row.
    void isPtkFile_data();
    void isPtkFile();
    void pageWithPicturesCopiedBeside();
    void pageKeepingItsPictures();
    void oneLineElementAndBareName();
    void picturesNotCarried_data();
    void picturesNotCarried();
    void linksInTargetNeverWrittenThrough_data();
    void linksInTargetNeverWrittenThrough();
    void twoPicturesOfOneName();
    void differentFileInTargetKept();
    void pageWithAnIdBodyLineKeepsItsPictures_data();
    void pageWithAnIdBodyLineKeepsItsPictures();
    void pictureFileCopiedUnchanged();
    void copyAsGivesAnotherName();
    void copyOntoItselfLeavesTheFile();
    void nothingWritten_data();
    void nothingWritten();
    void copyFilesProgress();
    void copyFilesAnswers_data();
    void copyFilesAnswers();
    void copyFilesNeverReplacesItsOwnCopies_data();
    void copyFilesNeverReplacesItsOwnCopies();
    void applyToAllHoldsForOneCall();
    void copyFilesListsOnlyCopies();
    void copyFilesCountsBeyondTwoGigabytes();
    void pageCopyAsksBeforeReplacing_data();
    void pageCopyAsksBeforeReplacing();
    void numberOfFiles_data();
    void numberOfFiles();
};

void TstPtkCopy::isPtkFile_data()
{
    QTest::addColumn<QString>("name");
    // Looked at only when create is set; with create off nothing is put on disk.
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("upper-case picture") << "PHOTO.JPG" << false << true << true;
    QTest::newRow("upper-case page") << "page.PTK" << false << true << true;
    QTest::newRow("jpeg") << "photo.jpeg" << false << true << true;
    QTest::newRow("tif") << "scan.tif" << false << true << true;
    QTest::newRow("bmp") << "icon.bmp" << false << true << true;
    QTest::newRow("png") << "shot.png" << false << true << true;
    // The file is there in this row and the two after it, so the extension alone turns it down.
    QTest::newRow("gif is not shown") << "photo.gif" << false << true << false;
    QTest::newRow("rich text") << "notes.rtf" << false << true << false;
    QTest::newRow("no extension") << "page" << false << true << false;
    QTest::newRow("only the last extension counts") << "page.ptk.bak" << false << true << false;
    // The check asks for the extension and for something of that name on disk, not for a regular
    // file. CopyPtkFile refuses such a folder itself, as a row of nothingWritten shows.
    QTest::newRow("folder named like a page") << "x.ptk" << true << true << true;
    // The extension is right but nothing is on disk, so the name alone is not enough.
    QTest::newRow("missing file") << "gone.ptk" << false << false << false;
}

void TstPtkCopy::isPtkFile()
{
    QFETCH(QString, name);
    QFETCH(bool, makeFolder);
    QFETCH(bool, create);
    QFETCH(bool, accepted);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(name);
    // A row without create falls through both branches and leaves the path missing.
    if (create && makeFolder)
        QVERIFY(QDir().mkpath(path));
    else if (create)
        writeFile(path, "x");

    QCOMPARE(CpwPtk::isPtkFile(path), accepted);
    // An empty path is turned down whatever the row holds.
    QVERIFY(!CpwPtk::isPtkFile(QString()));
}

void TstPtkCopy::pageWithPicturesCopiedBeside()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());

    // The third argument asks for the pictures to be copied along. The last two stay false here;
    // pageCopyAsksBeforeReplacing, which sets both, gets a prompt and progress steps.
    QVERIFY(CpwPtk::CopyPtkFile(fixture.page, fixture.dest, true, false, false));

    // Only the SRC values change; the link to the same file, the head's
    // background and the annotation stay as they were.
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/p.ptk")),
             crlf(fixture.lines(QStringLiteral("a.jpg"), QStringLiteral("b.png"))));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a.jpg")), QByteArray("picture a"));
    // The target is flat: sub/b.png lands directly in dest, with no sub folder made for it.
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/b.png")), QByteArray("picture b"));
    // The full listing also shows what is not carried: paper.jpg and notes.rtf are named by the
    // page and exist beside it, but are not copied.
    QCOMPARE(filesIn(fixture.dest), (QStringList{"a.jpg", "b.png", "p.ptk"}));
    // The source is read, never changed.
    QCOMPARE(readFile(fixture.page), fixture.source().toUtf8());

    // A trailing "/" on the folder changes nothing.
    QVERIFY(CpwPtk::CopyPtkFile(fixture.page, fixture.dest + QLatin1Char('/'), true, false, false));
    // The second copy meets the first one's files. The page is written again without a question,
    // and the pictures find equal bytes and are reused, so no a_2.jpg appears.
    QCOMPARE(filesIn(fixture.dest), (QStringList{"a.jpg", "b.png", "p.ptk"}));
}

void TstPtkCopy::pageKeepingItsPictures()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());

    // With the third argument false only the page itself is written.
    QVERIFY(CpwPtk::CopyPtkFile(fixture.page, fixture.dest, false, false, false));

    // Left as it was, sub/b.png would now be looked for under dest, so the copy names it by its
    // absolute path. The reference to a.jpg was absolute already and does not change.
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/p.ptk")),
             crlf(fixture.lines(fixture.pics + QStringLiteral("/a.jpg"),
                                fixture.pages + QStringLiteral("/sub/b.png"))));
    QCOMPARE(filesIn(fixture.dest), QStringList{"p.ptk"});
}

void TstPtkCopy::oneLineElementAndBareName()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString pages = sandbox.filePath(QStringLiteral("pages"));
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    // Only dest has to be made by hand; pages comes into being with the first file written into
    // it.
    QVERIFY(QDir().mkpath(dest));
    writeFile(pages + QStringLiteral("/own.png"), "own picture");
    writeFile(pages + QStringLiteral("/sub/c.png"), "picture c");
    // A link to the same file in front of "<IMG" on the element's one line,
    // and white space inside the quotes: only the SRC value is rewritten.
    writeFile(pages + QStringLiteral("/q.ptk"),
              "<BODY>\n"
              "  <A HREF=\"sub/c.png\"><img style=\"top:0\" src=\" sub/c.png \"></A>\n"
              "<IMG STYLE=\"top:0\" SRC=\"own.png\">\n"
              "<IMG SRC=\"sub/c.png\"><IMG SRC=\"sub/d.png\"></BODY>\n"
              "</BODY>\n");
    writeFile(pages + QStringLiteral("/sub/d.png"), "picture d");

    // Elements that follow one another on a line are each rewritten.
    QVERIFY(CpwPtk::CopyPtkFile(pages + QStringLiteral("/q.ptk"), dest, true, false, false));
    // The leading blanks, the lower-case tag and the blanks inside the quotes all survive: "
    // sub/c.png " becomes " c.png ". Two elements name sub/c.png, and both end up naming the one
    // copy, c.png. The SRC "own.png" is a bare name already and reads the same afterwards.
    QCOMPARE(readFile(dest + QStringLiteral("/q.ptk")),
             crlf({QStringLiteral("<BODY>"),
                   QStringLiteral("  <A HREF=\"sub/c.png\"><img style=\"top:0\" src=\" c.png \"></A>"),
                   QStringLiteral("<IMG STYLE=\"top:0\" SRC=\"own.png\">"),
                   QStringLiteral("<IMG SRC=\"c.png\"><IMG SRC=\"d.png\"></BODY>"),
                   QStringLiteral("</BODY>")}));
    QCOMPARE(readFile(dest + QStringLiteral("/d.png")), QByteArray("picture d"));
    // A bare name is taken from the page's own folder.
    QCOMPARE(readFile(dest + QStringLiteral("/own.png")), QByteArray("own picture"));
    QCOMPARE(readFile(dest + QStringLiteral("/c.png")), QByteArray("picture c"));
}

void TstPtkCopy::picturesNotCarried_data()
{
    QTest::addColumn<QString>("src");
    // The last part of src. The page is copied in these rows too, and its reference is cut down to
    // this name although the picture stays behind.
    QTest::addColumn<QString>("bareName");

    QTest::newRow("missing picture") << "gone/missing.jpg" << "missing.jpg";
    // Resolved from the pages folder this reaches a file that does exist, so it is left out for
    // its kind and not for being missing.
    QTest::newRow("not a picture") << "../private.txt" << "private.txt";
    QTest::newRow("folder named like a picture") << "album.png" << "album.png";
    // Reading this device never reaches an end, so a copy that opened it would hang or fill the
    // disk.
    QTest::newRow("device") << "/dev/zero" << "zero";
    QTest::newRow("pipe named like a picture") << "pipe.jpg" << "pipe.jpg";
    // The link's own name ends in .jpg while its target is a text file, so going by the name in
    // the page would copy the private bytes.
    QTest::newRow("link named like a picture to a private file") << "innocent.jpg" << "innocent.jpg";
}

void TstPtkCopy::picturesNotCarried()
{
    QFETCH(QString, src);
    QFETCH(QString, bareName);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString pages = sandbox.filePath(QStringLiteral("pages"));
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    // Placed beside the pages folder, where "../private.txt" and the link made below both lead.
    writeFile(sandbox.filePath(QStringLiteral("private.txt")), "secret");
    QVERIFY(QDir().mkpath(pages + QStringLiteral("/album.png")));
    // Reading a pipe would wait for a writer that never comes.
    QCOMPARE(::mkfifo(QFile::encodeName(pages + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
    QVERIFY(QFile::link(sandbox.filePath(QStringLiteral("private.txt")), pages + QStringLiteral("/innocent.jpg")));
    QVERIFY(QDir().mkpath(dest));
    // A file of that name already in the target is not touched.
    writeFile(dest + QLatin1Char('/') + bareName, "already here");
    // The element is split over two lines, so the SRC value stands on a line that does not start
    // with "<IMG".
    writeFile(pages + QStringLiteral("/p.ptk"), QStringLiteral("<IMG STYLE=\"top:0\"\nSRC=\"%1\">\n").arg(src).toUtf8());

    QVERIFY(CpwPtk::CopyPtkFile(pages + QStringLiteral("/p.ptk"), dest, true, false, false));
    QCOMPARE(readFile(dest + QStringLiteral("/p.ptk")),
             crlf({QStringLiteral("<IMG STYLE=\"top:0\""), QStringLiteral("SRC=\"%1\">").arg(bareName)}));
    // Bytes carried over would either have replaced this text or have taken a numbered name, which
    // the listing below would show.
    QCOMPARE(readFile(dest + QLatin1Char('/') + bareName), QByteArray("already here"));
    QStringList expected{bareName, QStringLiteral("p.ptk")};
    // The bare name can sort to either side of the page: "album.png" comes before "p.ptk",
    // "private.txt" and "zero" after it.
    expected.sort();
    QCOMPARE(filesIn(dest), expected);
}

// A link in the target folder, even one that leads nowhere, is never written
// through: the copy would land wherever it points.
void TstPtkCopy::linksInTargetNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("linkName");
    // A picture can step aside to another name, but the page's name is fixed, so a link in the
    // page's place makes the whole copy fail.
    QTest::addColumn<bool>("pageCopied");
    QTest::addColumn<QString>("pictureName");

    QTest::newRow("picture of the page") << "a.jpg" << true << "a_2.jpg";
    QTest::newRow("the page itself") << "p.ptk" << false << "";
}

void TstPtkCopy::linksInTargetNeverWrittenThrough()
{
    QFETCH(QString, linkName);
    QFETCH(bool, pageCopied);
    QFETCH(QString, pictureName);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString root = sandbox.path();
    const QString dest = root + QStringLiteral("/dest");
    const QString outside = root + QStringLiteral("/outside/") + linkName;
    QVERIFY(QDir().mkpath(dest));
    // This folder has to exist: a write through the link would then succeed and create the outside
    // file, which the check after the copy would find. Without the folder such a write would fail
    // by itself and the test would prove nothing.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/outside")));
    QVERIFY(QFile::link(outside, dest + QLatin1Char('/') + linkName));
    writeFile(root + QStringLiteral("/pages/a.jpg"), "picture a");
    writeFile(root + QStringLiteral("/pages/p.ptk"), "<IMG SRC=\"a.jpg\">\n");

    QCOMPARE(CpwPtk::CopyPtkFile(root + QStringLiteral("/pages/p.ptk"), dest, true, false, false), pageCopied);
    // The link led nowhere before the copy and still does.
    QVERIFY(!QFileInfo::exists(outside));
    // The link was not removed and replaced by a plain file either.
    QVERIFY(QFileInfo(dest + QLatin1Char('/') + linkName).isSymLink());
    if (pageCopied) {
        // Although nothing exists behind the link, its name counts as taken, so the picture goes
        // to a_2.jpg and the page names it there.
        QCOMPARE(readFile(dest + QStringLiteral("/p.ptk")),
                 crlf({QStringLiteral("<IMG SRC=\"%1\">").arg(pictureName)}));
        QCOMPARE(readFile(dest + QLatin1Char('/') + pictureName), QByteArray("picture a"));
    } else {
        // Nothing else lands there either (the listing includes the link).
        QCOMPARE(QDir(dest).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{linkName});
    }
}

void TstPtkCopy::twoPicturesOfOneName()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString root = sandbox.path();
    const QString dest = root + QStringLiteral("/dest");
    QVERIFY(QDir().mkpath(dest));
    writeFile(root + QStringLiteral("/x/a.jpg"), "from x");
    writeFile(root + QStringLiteral("/y/a.jpg"), "from y");
    // The third reference spells out the absolute path of the file that the first one names
    // relatively, so the two have to be recognised as one file by where they lead and not by their
    // text.
    writeFile(root + QStringLiteral("/p.ptk"),
              "<IMG SRC=\"x/a.jpg\">\n<IMG SRC=\"y/a.jpg\">\n<IMG SRC=\"" + root.toUtf8()
                  + "/x/a.jpg\">\n");

    QVERIFY(CpwPtk::CopyPtkFile(root + QStringLiteral("/p.ptk"), dest, true, false, false));
    // The second picture may not land on the first; the first one named
    // again keeps its name.
    QCOMPARE(readFile(dest + QStringLiteral("/p.ptk")),
             crlf({QStringLiteral("<IMG SRC=\"a.jpg\">"), QStringLiteral("<IMG SRC=\"a_2.jpg\">"),
                   QStringLiteral("<IMG SRC=\"a.jpg\">")}));
    QCOMPARE(readFile(dest + QStringLiteral("/a.jpg")), QByteArray("from x"));
    QCOMPARE(readFile(dest + QStringLiteral("/a_2.jpg")), QByteArray("from y"));
    QCOMPARE(filesIn(dest), (QStringList{"a.jpg", "a_2.jpg", "p.ptk"}));

    // Copied again, the same pictures find their earlier copies.
    QVERIFY(CpwPtk::CopyPtkFile(root + QStringLiteral("/p.ptk"), dest, true, false, false));
    // On this run y/a.jpg finds "from x" under a.jpg, moves on to a_2.jpg and finds its own bytes
    // there, so no third name is needed.
    QCOMPARE(filesIn(dest), (QStringList{"a.jpg", "a_2.jpg", "p.ptk"}));
}

void TstPtkCopy::differentFileInTargetKept()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());
    // One name taken by other bytes and one by equal bytes: the first forces a new name, the
    // second is reused.
    writeFile(fixture.dest + QStringLiteral("/a.jpg"), "another picture");
    writeFile(fixture.dest + QStringLiteral("/b.png"), "picture b");

    QVERIFY(CpwPtk::CopyPtkFile(fixture.page, fixture.dest, true, false, false));
    // b.png already holds this picture's bytes and is taken as its copy.
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/p.ptk")),
             crlf(fixture.lines(QStringLiteral("a_2.jpg"), QStringLiteral("b.png"))));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a.jpg")), QByteArray("another picture"));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a_2.jpg")), QByteArray("picture a"));
    // No second copy of b.png was made beside the one already there.
    QCOMPARE(filesIn(fixture.dest), (QStringList{"a.jpg", "a_2.jpg", "b.png", "p.ptk"}));
}

void TstPtkCopy::pageWithAnIdBodyLineKeepsItsPictures_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("saveStyle"); // copied as a copying save does, else as a batch copy

    // A page body wrapped in a "<DIV ... IDBODY" line: the line starts
    // nothing, and the pictures after it are the page's.
    const QString wrapped = QStringLiteral(
        "<DIV ID=\"body\" IDBODY STYLE=\"top:0;left:0;width:800;height:600\">\n"
        "<IMG STYLE=\"top:0;left:0;width:100;height:80\" SRC=\"pics/a.jpg\">\n"
        "<IMG STYLE=\"top:100;left:0;width:100;height:80\"\n"
        "SRC=\"IDBody/b.jpg\">\n"
        "</DIV>\n");
    // The "<DIV" line that carries a picture's reference starts nothing only
    // because "IDBODY" stands in that reference's folder; the pictures after
    // it are the page's too.
    const QString carried = QStringLiteral(
        "<IMG STYLE=\"top:0;left:0;width:100;height:80\"\n"
        "<DIV ID=\"body\" SRC=\"IDBody/b.jpg\">\n"
        "<IMG STYLE=\"top:100;left:0;width:100;height:80\" SRC=\"pics/a.jpg\">\n"
        "<IMG STYLE=\"top:200;left:0;width:100;height:80\" SRC=\"pics/c.jpg\">\n"
        "</DIV>\n");
    // Each body goes through both ways of copying, CopyPtkFile and CopyPtkFileAs with the page's
    // own name, and has to come out the same.
    QTest::newRow("wrapped body, batch copy") << wrapped << false;
    QTest::newRow("wrapped body, copying save") << wrapped << true;
    QTest::newRow("reference on the IDBODY line, batch copy") << carried << false;
    QTest::newRow("reference on the IDBODY line, copying save") << carried << true;
}

// Every picture the page shows is copied beside the copy, which names each
// by a reference to that copy: the copy shows the same pictures.
void TstPtkCopy::pageWithAnIdBodyLineKeepsItsPictures()
{
    QFETCH(QString, body);
    QFETCH(bool, saveStyle);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString pages = sandbox.filePath(QStringLiteral("pages"));
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(dest));
    writeFile(pages + QStringLiteral("/pics/a.jpg"), "picture a");
    // The folder's name holds the marker's letters in another case, so a test for the marker that
    // ignores case also meets it inside the reference.
    writeFile(pages + QStringLiteral("/IDBody/b.jpg"), "picture b");
    writeFile(pages + QStringLiteral("/pics/c.jpg"), "picture c");
    const QString page = pages + QStringLiteral("/p.ptk");
    writeFile(page, "<PTK>\n<HEAD>\n{width:800;height:600}\n</HEAD>\n<BODY>\n" + body.toUtf8()
                        + "</BODY>\n</PTK>\n");

    // What the page shows, in page order: the bytes of each picture.
    const auto shown = [](const QString& pagePath) {
        // Follows a page's references the way a reader of the page would: a relative value is
        // taken from the page's own folder. A picture that is not there adds "missing" and its
        // path instead of being dropped, so the list keeps an entry for each reference found.
        QList<QByteArray> pictures;
        const QString folder = QFileInfo(pagePath).absolutePath() + QLatin1Char('/');
        for (const PtkPictureSource& source : FindPtkPictureSources(ReadPtkLines(readFile(pagePath)))) {
            const QString path = source.value.startsWith(QLatin1Char('/')) ? source.value : folder + source.value;
            pictures << (QFileInfo(path).isFile() ? readFile(path) : QByteArray("missing ") + path.toUtf8());
        }
        return pictures;
    };
    const QList<QByteArray> original = shown(page);
    // Guards the comparison further down: if the scan found no pictures, two empty lists would be
    // equal. The wrapped body holds two references and the carried one three.
    QCOMPARE(original.size(), body.count(QStringLiteral("SRC=")));

    if (saveStyle)
        QVERIFY(CpwPtk::CopyPtkFileAs(page, dest, QStringLiteral("p.ptk"), true));
    else
        QVERIFY(CpwPtk::CopyPtkFile(page, dest, true, false, false));

    const QString copy = dest + QStringLiteral("/p.ptk");
    // Compares bytes and order, not names, since the references themselves are meant to change.
    QCOMPARE(shown(copy), original);
    // Self-contained: every reference names a file beside the copy.
    for (const PtkPictureSource& source : FindPtkPictureSources(ReadPtkLines(readFile(copy))))
        QVERIFY2(QFileInfo(dest + QLatin1Char('/') + source.value).isFile(), qPrintable(source.value));
    // The elements are where they were.
    const QList<PtkElement> before = ScanPtkElements(ReadPtkLines(readFile(page)));
    const QList<PtkElement> after = ScanPtkElements(ReadPtkLines(readFile(copy)));
    // Has to come before the loop, which uses the positions of before to index after.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(int(after.at(i).kind), int(before.at(i).kind));
        // The page is written without empty lines, so the copy has none to drop and the line
        // numbers can be compared directly.
        QCOMPARE(after.at(i).firstLine, before.at(i).firstLine);
        QCOMPARE(after.at(i).lastLine, before.at(i).lastLine);
    }
}

void TstPtkCopy::pictureFileCopiedUnchanged()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(dest));
    // Content that looks like page text, with mixed line ends and an "<IMG" element. Treated as a
    // page it would have its line ends changed; the extension makes it a picture, so it is copied
    // byte for byte. The blank after \xd8 ends the hex escape.
    const QByteArray bytes("\xff\xd8 not a real picture\r\n<IMG SRC=\"x.jpg\">\n");
    writeFile(sandbox.filePath(QStringLiteral("PHOTO.JPG")), bytes);

    QVERIFY(CpwPtk::CopyPtkFile(sandbox.filePath(QStringLiteral("PHOTO.JPG")), dest, true, false, false));
    QCOMPARE(readFile(dest + QStringLiteral("/PHOTO.JPG")), bytes);
}

void TstPtkCopy::copyAsGivesAnotherName()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());
    // Stands under the source's own name, so writing to that name instead of the one given would
    // destroy it.
    writeFile(fixture.dest + QStringLiteral("/p.ptk"), "another page of that name");

    // Only the page gets the new name; its pictures keep theirs, as the expected references show.
    QVERIFY(CpwPtk::CopyPtkFileAs(fixture.page, fixture.dest, QStringLiteral("p_1.ptk"), true));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/p_1.ptk")),
             crlf(fixture.lines(QStringLiteral("a.jpg"), QStringLiteral("b.png"))));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/p.ptk")), QByteArray("another page of that name"));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/b.png")), QByteArray("picture b"));

    // A picture file takes the given name in the same way, even with the a.jpg of the first copy
    // beside it.
    QVERIFY(CpwPtk::CopyPtkFileAs(fixture.pics + QStringLiteral("/a.jpg"), fixture.dest,
                                  QStringLiteral("a_2.jpg"), true));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a_2.jpg")), QByteArray("picture a"));

    // The name is a bare file name, never a way out of the folder.
    const QStringList before = filesIn(fixture.dest);
    // Each of these is empty, holds a "/" or names a folder. They are refused outright, not cut
    // down to their last part.
    for (const QString& bad : {QString(), QStringLiteral("../p.ptk"), QStringLiteral("sub/p.ptk"),
                               QStringLiteral(".."), QStringLiteral(".")})
        QVERIFY2(!CpwPtk::CopyPtkFileAs(fixture.page, fixture.dest, bad, true), qPrintable(bad));
    QCOMPARE(filesIn(fixture.dest), before);
    // Where "../p.ptk" would have landed, seen from dest.
    QVERIFY(!QFileInfo::exists(fixture.root + QStringLiteral("/p.ptk")));
}

void TstPtkCopy::copyOntoItselfLeavesTheFile()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());

    // Reports success, since the file is already where it should be.
    QVERIFY(CpwPtk::CopyPtkFile(fixture.page, fixture.pages, true, false, false));
    // The source still has its mixed line ends and empty lines, so the page was not even rewritten
    // in place.
    QCOMPARE(readFile(fixture.page), fixture.source().toUtf8());
    // The pictures are not gathered beside the page either, although the call asks for pictures.
    QVERIFY(!QFileInfo::exists(fixture.pages + QStringLiteral("/a.jpg")));

    // The trailing "/" must not hide that this is the file's own folder.
    QVERIFY(CpwPtk::CopyPtkFile(fixture.pics + QStringLiteral("/a.jpg"), fixture.pics + QStringLiteral("/"),
                                true, false, false));
    QCOMPARE(readFile(fixture.pics + QStringLiteral("/a.jpg")), QByteArray("picture a"));
}

void TstPtkCopy::nothingWritten_data()
{
    // Both columns are relative to the temporary folder; an empty one is handed to the copy as an
    // empty path.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");

    QTest::newRow("missing page") << "pages/gone.ptk" << "dest";
    QTest::newRow("missing picture file") << "pics/gone.jpg" << "dest";
    // The page is in order and dest exists, so the missing last folder is the one reason to
    // refuse.
    QTest::newRow("missing folder is not made") << "pages/p.ptk" << "dest/new";
    QTest::newRow("folder is a file") << "pages/p.ptk" << "pics/a.jpg";
    QTest::newRow("kind not accepted") << "pages/notes.rtf" << "dest";
    // isPtkFile accepts this folder by its name, so the copy itself has to find out that it is no
    // file.
    QTest::newRow("folder named like a page") << "pages/x.ptk" << "dest";
    QTest::newRow("no source") << "" << "dest";
    QTest::newRow("no folder") << "pages/p.ptk" << "";
}

void TstPtkCopy::nothingWritten()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());
    QVERIFY(QDir().mkpath(fixture.pages + QStringLiteral("/x.ptk")));
    // filePath() of an empty name would give the temporary folder's own path, and the rows with no
    // source or no folder would no longer test an empty path.
    const auto inSandbox = [&](const QString& relative) {
        return relative.isEmpty() ? relative : sandbox.filePath(relative);
    };

    QVERIFY(!CpwPtk::CopyPtkFile(inSandbox(source), inSandbox(folder), true, false, false));
    QVERIFY(filesIn(fixture.dest).isEmpty());
    QVERIFY(!QFileInfo::exists(fixture.dest + QStringLiteral("/new")));
    // A relative path, so this looks in the working directory, where a page copied to an empty
    // folder name could have ended up.
    QVERIFY(!QFileInfo::exists(QStringLiteral("p.ptk")));
}

void TstPtkCopy::copyFilesProgress()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(dest));
    // Five and three bytes, so the total of 8 and the running counts of 5 and 8 cannot be mistaken
    // for one another.
    writeFile(sandbox.filePath(QStringLiteral("a.jpg")), "12345");
    writeFile(sandbox.filePath(QStringLiteral("b.png")), "123");
    const QStringList sources = pathsIn(sandbox.path(), {QStringLiteral("a.jpg"), QStringLiteral("b.png")});
    CopyHost host;

    // An empty list still opens and closes the progress.
    QStringList files;
    // CopyFiles takes its list by reference: source paths go in, and the paths of the copies come
    // out.
    CpwPtk::CopyFiles(files, dest, true, true);
    QVERIFY(files.isEmpty());
    QCOMPARE(host.log, QStringList({QStringLiteral("open 0 0 dest"), QStringLiteral("close")}));

    // Without progress steps the window is never shown.
    host.log.clear();
    files = sources;
    CpwPtk::CopyFiles(files, dest, false, true);
    QCOMPARE(files, pathsIn(dest, {QStringLiteral("a.jpg"), QStringLiteral("b.png")}));
    // The factory is still called, so the log opens and closes, but no step is reported in
    // between.
    QCOMPARE(host.log, QStringList({QStringLiteral("open 2 8 dest"), QStringLiteral("close")}));

    // A step per file, named without its extension; a folder given with a
    // trailing "/" gives the same targets.
    host.log.clear();
    files = sources;
    // Both targets exist from the run before. With the last argument false they are replaced
    // without a question.
    CpwPtk::CopyFiles(files, dest + QLatin1Char('/'), true, false);
    QCOMPARE(files, pathsIn(dest, {QStringLiteral("a.jpg"), QStringLiteral("b.png")}));
    QCOMPARE(host.log, QStringList({QStringLiteral("open 2 8 dest"), QStringLiteral("step 1 5 a"),
                                    QStringLiteral("step 2 8 b"), QStringLiteral("close")}));
    QCOMPARE(readFile(dest + QStringLiteral("/a.jpg")), QByteArray("12345"));
    // Holds for all three runs: the first two were allowed to ask but met no file in the way.
    QVERIFY(TestSupport::prompter().calls().isEmpty());
}

void TstPtkCopy::copyFilesAnswers_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("clashing"); // already in the folder
    QTest::addColumn<bool>("askReplace");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("stopDuringStep");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("replaced"); // clashing files holding the new bytes
    // How often the prompt is shown; an answer applied to all covers the later clashes without
    // another call.
    QTest::addColumn<int>("prompts");

    const QStringList three{"a.jpg", "b.jpg", "c.jpg"};
    const QStringList five{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    QTest::newRow("one file offers no Apply to all")
        << QStringList{"a.jpg"} << QStringList{"a.jpg"} << true << QStringList{"Replace"} << 0
        << QStringList{"a.jpg"} << QStringList{"a.jpg"} << 1;
    QTest::newRow("Replace applied to all") << three << three << true << QStringList{"Replace+all"} << 0 << three
                                            << three << 1;
    // a.jpg is kept and left out of the list, b.jpg meets nothing, and c.jpg is asked about anew
    // and replaced, which makes two prompts.
    QTest::newRow("Don't Replace passes over that file only")
        << three << QStringList{"a.jpg", "c.jpg"} << true << QStringList{"Don't Replace", "Replace"} << 0
        << QStringList{"b.jpg", "c.jpg"} << QStringList{"c.jpg"} << 2;
    // The answer given at a.jpg also covers c.jpg and e.jpg. b.jpg and d.jpg meet nothing in the
    // folder and are still copied.
    QTest::newRow("Don't Replace applied to all passes over the later clashes only")
        << five << QStringList{"a.jpg", "c.jpg", "e.jpg"} << true << QStringList{"Don't Replace+all"} << 0
        << QStringList{"b.jpg", "d.jpg"} << QStringList() << 1;
    QTest::newRow("Replace applied to all copies the others as well")
        << three << QStringList{"b.jpg"} << true << QStringList{"Replace+all"} << 0 << three
        << QStringList{"b.jpg"} << 1;
    // The copies of a.jpg and b.jpg made before the prompt stay and stay listed; c.jpg keeps its
    // old bytes, and d.jpg and e.jpg are not begun.
    QTest::newRow("Stop at the third of five")
        << five << QStringList{"c.jpg"} << true << QStringList{"Stop"} << 0 << QStringList{"a.jpg", "b.jpg"}
        << QStringList() << 1;
    // The file whose step is showing is still finished and listed; the stop takes hold before the
    // fourth.
    QTest::newRow("Stop in the progress window during the third")
        << five << QStringList() << true << QStringList() << 3 << QStringList{"a.jpg", "b.jpg", "c.jpg"}
        << QStringList() << 0;
    QTest::newRow("no question without askReplace")
        << three << QStringList{"b.jpg"} << false << QStringList() << 0 << three << QStringList{"b.jpg"} << 0;
}

void TstPtkCopy::copyFilesAnswers()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, clashing);
    QFETCH(bool, askReplace);
    QFETCH(QStringList, answers);
    QFETCH(int, stopDuringStep);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, replaced);
    QFETCH(int, prompts);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(dest));
    // "new " and a name such as "a.jpg" make 4 + 5 = 9 bytes, the size that the byte check near
    // the end relies on.
    for (const QString& name : files)
        writeFile(sandbox.filePath(name), "new " + name.toUtf8());
    for (const QString& name : clashing)
        writeFile(dest + QLatin1Char('/') + name, "old");
    // Created before the answers are queued, since its constructor clears them.
    CopyHost host;
    host.stopDuringStep = stopDuringStep;
    answerPrompts(answers);

    QStringList copied = pathsIn(sandbox.path(), files);
    CpwPtk::CopyFiles(copied, dest, true, askReplace);

    QCOMPARE(copied, pathsIn(dest, listed));
    const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
    QCOMPARE(calls.size(), prompts);
    for (const CScriptedPrompter::Call& call : calls) {
        QCOMPARE(call.title, QStringLiteral("Copy"));
        // The check box has a text only when the call was given more than one file, whatever
        // number of them clash.
        QCOMPARE(call.checkBox, files.size() > 1 ? QStringLiteral("Apply to all") : QString());
    }
    for (const QString& name : files) {
        const QString target = dest + QLatin1Char('/') + name;
        // A clashing file exists either way, so its bytes tell whether it was replaced. For the
        // others it is enough that the file is there exactly when it is listed.
        if (clashing.contains(name))
            QCOMPARE(readFile(target), replaced.contains(name) ? "new " + name.toUtf8() : QByteArray("old"));
        else
            QCOMPARE(QFileInfo::exists(target), listed.contains(name));
    }
    // A step for each file listed, and the progress closed however the run
    // ended. The bytes shown count every file up to the one stepped, also
    // those passed over (each file is 9 bytes).
    QStringList listedNames;
    for (const QString& name : listed)
        listedNames << QFileInfo(name).completeBaseName();
    QCOMPARE(host.steppedNames(), listedNames);
    for (const QString& line : std::as_const(host.log)) {
        if (!line.startsWith(QLatin1String("step ")))
            continue;
        const int step = line.section(QLatin1Char(' '), 1, 1).toInt();
        // With a.jpg passed over, b.jpg is shown as step 2 with 18 bytes, so the count keeps pace
        // with the place in the list and not with the bytes written.
        QCOMPARE(line.section(QLatin1Char(' '), 2, 2).toLongLong(), qint64(step) * 9);
    }
    // The whole list is counted before any question is asked, including files that are later
    // passed over.
    QVERIFY(host.log.first().startsWith(QStringLiteral("open %1 ").arg(files.size())));
    QCOMPARE(host.log.last(), QStringLiteral("close"));
}

void TstPtkCopy::copyFilesNeverReplacesItsOwnCopies_data()
{
    QTest::addColumn<bool>("olderClash"); // a.jpg, first, meets an older file
    QTest::addColumn<bool>("askReplace");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("ownAsked"); // the second x.jpg is asked about

    QTest::newRow("Replace") << false << true << QStringList{"Replace"} << true;
    QTest::newRow("Replace applied to all") << false << true << QStringList{"Replace+all"} << true;
    QTest::newRow("Don't Replace") << false << true << QStringList{"Don't Replace"} << true;
    QTest::newRow("Stop") << false << true << QStringList{"Stop"} << true;
    // Replace applied to all settles a.jpg but does not reach the copy made in this call, so a
    // second prompt comes; its Replace does not overwrite that copy either.
    QTest::newRow("after Replace applied to all")
        << true << true << QStringList{"Replace+all", "Replace"} << true;
    // Keeping the file is what would happen to the second x.jpg anyway, so the earlier answer
    // covers it and no second prompt comes.
    QTest::newRow("after Don't Replace applied to all")
        << true << true << QStringList{"Don't Replace+all"} << false;
    // The second x.jpg is passed over without a word.
    QTest::newRow("without questions") << false << false << QStringList() << false;
}

// Two files of one name from two folders in one call: the second never
// replaces the copy of the first.
void TstPtkCopy::copyFilesNeverReplacesItsOwnCopies()
{
    QFETCH(bool, olderClash);
    QFETCH(bool, askReplace);
    QFETCH(QStringList, answers);
    QFETCH(bool, ownAsked);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(dest));
    const QString one = sandbox.filePath(QStringLiteral("One/x.jpg"));
    const QString two = sandbox.filePath(QStringLiteral("Two/x.jpg"));
    writeFile(one, "x of One");
    writeFile(two, "x of Two");
    writeFile(sandbox.filePath(QStringLiteral("a.jpg")), "new a");
    if (olderClash)
        writeFile(dest + QStringLiteral("/a.jpg"), "old a");
    CopyHost host;
    answerPrompts(answers);

    // a.jpg goes first, so that an answer applied to all is already in force when the two files of
    // one name meet.
    QStringList files{sandbox.filePath(QStringLiteral("a.jpg")), one, two};
    CpwPtk::CopyFiles(files, dest, true, askReplace);

    // The first x.jpg is copied and listed once; no source is touched.
    QCOMPARE(readFile(dest + QStringLiteral("/x.jpg")), QByteArray("x of One"));
    QCOMPARE(files.count(dest + QStringLiteral("/x.jpg")), 1);
    QCOMPARE(readFile(one), QByteArray("x of One"));
    QCOMPARE(readFile(two), QByteArray("x of Two"));
    const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
    // Every queued answer was used and no further question was asked.
    QCOMPARE(calls.size(), answers.size());
    const QString own = QStringLiteral("It was put there by this same operation, so it is kept.");
    if (ownAsked) {
        QVERIFY(calls.last().text.contains(QStringLiteral("An item named \"x\" with extension \".jpg\"")));
        QVERIFY2(calls.last().text.endsWith(own), qPrintable(calls.last().text));
        QCOMPARE(calls.last().checkBox, QStringLiteral("Apply to all"));
    }
    if (olderClash)
        QVERIFY(!calls.first().text.contains(own));
    // The second x.jpg is passed over without a step of its own.
    QCOMPARE(host.steppedNames().count(QStringLiteral("x")), 1);
}

void TstPtkCopy::applyToAllHoldsForOneCall()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    for (const QString& name : names) {
        writeFile(sandbox.filePath(name), "new");
        writeFile(dest + QLatin1Char('/') + name, "old");
    }
    CopyHost host;
    // The first call uses one answer for both files. The second asks again for each, which brings
    // the calls to 1 and then 3.
    answerPrompts({QStringLiteral("Replace+all"), QStringLiteral("Don't Replace"), QStringLiteral("Replace")});

    QStringList files = pathsIn(sandbox.path(), names);
    CpwPtk::CopyFiles(files, dest, false, true);
    QCOMPARE(TestSupport::prompter().calls().size(), 1);
    files = pathsIn(sandbox.path(), names);
    CpwPtk::CopyFiles(files, dest, false, true);
    QCOMPARE(TestSupport::prompter().calls().size(), 3);
    // In the second call a.jpg was kept and so is not listed.
    QCOMPARE(files, pathsIn(dest, {QStringLiteral("b.jpg")}));

    // A file that is its own target is in place: listed, never asked about.
    TestSupport::prompter().reset();
    files = pathsIn(dest, names);
    CpwPtk::CopyFiles(files, dest, false, true);
    QCOMPARE(files, pathsIn(dest, names));
    QVERIFY(TestSupport::prompter().calls().isEmpty());
    // Copying a file onto itself did not empty it.
    QCOMPARE(readFile(dest + QStringLiteral("/a.jpg")), QByteArray("new"));
}

void TstPtkCopy::copyFilesListsOnlyCopies()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    writeFile(sandbox.filePath(QStringLiteral("a.jpg")), "a");
    writeFile(sandbox.filePath(QStringLiteral("c.jpg")), "c");
    // A folder where the copy of c.jpg would go cannot be written over.
    QVERIFY(QDir().mkpath(dest + QStringLiteral("/c.jpg")));
    CopyHost host;

    // One file that copies, one that is missing and one whose target is blocked. c.jpg comes after
    // the missing file, so it shows that the run goes on past a failure.
    const QStringList sources = pathsIn(sandbox.path(), {QStringLiteral("a.jpg"), QStringLiteral("gone.jpg"),
                                                         QStringLiteral("c.jpg")});
    QStringList files = sources;
    QStringList failed;
    CpwPtk::CopyFiles(files, dest, true, false, &failed);
    QCOMPARE(files, pathsIn(dest, {QStringLiteral("a.jpg")}));
    // The failures are given as source paths in the order of the list, while files holds the paths
    // of the copies.
    QCOMPARE(failed, QStringList({sources.at(1), sources.at(2)}));
    // The folder in the way was neither removed nor replaced.
    QVERIFY(QFileInfo(dest + QStringLiteral("/c.jpg")).isDir());

    // Into a folder that does not exist nothing is copied or listed.
    files = sources;
    // Emptied so that the comparison below sees the second call's failures alone.
    failed.clear();
    CpwPtk::CopyFiles(files, sandbox.filePath(QStringLiteral("none")), true, false, &failed);
    QVERIFY(files.isEmpty());
    QCOMPARE(failed, sources);
}

void TstPtkCopy::copyFilesCountsBeyondTwoGigabytes()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString dest = sandbox.filePath(QStringLiteral("dest"));
    // Makes the copy stop and ask, so that the Stop queued below ends the run before any of the
    // large file is copied.
    writeFile(dest + QStringLiteral("/big.jpg"), "old");
    // A sparse file: its size is counted, its bytes never read.
    QFile big(sandbox.filePath(QStringLiteral("big.jpg")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 3221225472 bytes, above the 2147483647 that a signed 32-bit count can hold. The cast comes
    // before the shift, since shifting a plain int this far would overflow.
    const qint64 size = qint64(3) << 30;
    QVERIFY(big.resize(size));
    big.close();
    CopyHost host;
    answerPrompts({QStringLiteral("Stop")});

    QStringList files{big.fileName()};
    CpwPtk::CopyFiles(files, dest, true, true);
    QVERIFY(files.isEmpty());
    // The full size is handed to the progress before the question, and no step follows, since the
    // one file was stopped.
    QCOMPARE(host.log, QStringList({QStringLiteral("open 1 %1 dest").arg(size), QStringLiteral("close")}));
    QCOMPARE(readFile(dest + QStringLiteral("/big.jpg")), QByteArray("old"));
}

void TstPtkCopy::pageCopyAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("copied");

    QTest::newRow("Replace") << "Replace" << true;
    QTest::newRow("Don't Replace") << "Don't Replace" << false;
    QTest::newRow("Stop") << "Stop" << false;
    // No answer is queued for this row, and the copy takes that as a refusal.
    QTest::newRow("prompt closed") << "" << false;
}

void TstPtkCopy::pageCopyAsksBeforeReplacing()
{
    QFETCH(QString, answer);
    QFETCH(bool, copied);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());
    const QString target = fixture.dest + QStringLiteral("/p.ptk");
    writeFile(target, "old page");
    // Another file of the picture's name: the picture takes a numbered name
    // instead of meeting the prompt.
    writeFile(fixture.dest + QStringLiteral("/a.jpg"), "another a");
    CopyHost host;
    if (!answer.isEmpty())
        answerPrompts({answer});

    // The result tells whether the page was copied, so keeping the old page gives false just as
    // Stop does.
    QCOMPARE(CpwPtk::CopyPtkFile(fixture.page, fixture.dest, true, true, true), copied);

    const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
    // One question, about the page; the taken name a.jpg raises none.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().text, QStringLiteral("Preparing copy to \"dest\"\n\nAn item named \"p\" with extension "
                                                "\".ptk\" already exists in this location. Do you want to replace "
                                                "it with the one you are copying?"));
    // With a single page there is nothing to apply the answer to.
    QVERIFY(calls.first().checkBox.isEmpty());
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a.jpg")), QByteArray("another a"));
    if (!copied) {
        // The page kept at the target keeps its pictures out too.
        QCOMPARE(readFile(target), QByteArray("old page"));
        // b.png would have had a free name, so its absence shows that the question comes before
        // any picture is copied.
        QCOMPARE(filesIn(fixture.dest), QStringList({QStringLiteral("a.jpg"), QStringLiteral("p.ptk")}));
        // Not even "open" was logged: the progress starts after the page's question is settled.
        QVERIFY(host.log.isEmpty());
        return;
    }
    QCOMPARE(readFile(target), crlf(fixture.lines(QStringLiteral("a_2.jpg"), QStringLiteral("b.png"))));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a_2.jpg")), QByteArray("picture a"));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/b.png")), QByteArray("picture b"));
    // The steps are the pictures and not the page. They carry the source names, so the picture
    // that landed as a_2.jpg is shown as "a".
    QCOMPARE(host.steppedNames(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(host.log.last(), QStringLiteral("close"));

    // A picture page is a picture file copied as CopyFiles copies it.
    TestSupport::prompter().reset();
    answerPrompts({QStringLiteral("Don't Replace")});
    // The folder's a.jpg now raises a question, because here the picture is the file being copied
    // and not one carried along by a page.
    QVERIFY(!CpwPtk::CopyPtkFile(fixture.pics + QStringLiteral("/a.jpg"), fixture.dest, true, true, true));
    QCOMPARE(TestSupport::prompter().calls().size(), 1);
    QVERIFY(TestSupport::prompter().lastCall().text.contains(QLatin1String("named \"a\" with extension \".jpg\"")));
    QCOMPARE(readFile(fixture.dest + QStringLiteral("/a.jpg")), QByteArray("another a"));
}

void TstPtkCopy::numberOfFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<int>("files");

    // A line opening with a link before its picture element is not counted.
    QTest::newRow("page and its lines opening a picture") << "pages/p.ptk" << true << 2;
    // A picture names no other files, so it counts as itself.
    QTest::newRow("picture file") << "pics/a.jpg" << true << 1;
    // A folder of that name, made in the test: it passes as a page and counts as one, but has no
    // lines to add.
    QTest::newRow("page that cannot be read") << "pages/x.ptk" << true << 1;
    QTest::newRow("another kind") << "pages/notes.rtf" << true << 0;
    QTest::newRow("missing file") << "pages/gone.ptk" << true << 0;
    QTest::newRow("empty path") << "" << true << 0;
    // The same page as in the first row, so the missing host alone brings the count to 0.
    QTest::newRow("no main window") << "pages/p.ptk" << false << 0;
}

void TstPtkCopy::numberOfFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, mainWindow);
    QFETCH(int, files);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const PageFixture fixture(sandbox.path());
    QVERIFY(QDir().mkpath(fixture.pages + QStringLiteral("/x.ptk")));
    // Created only for rows that want a main window, and kept to the end of the test so that it is
    // still installed during the call.
    std::unique_ptr<CopyHost> host;
    if (mainWindow)
        host = std::make_unique<CopyHost>();

    // For p.ptk the count is the page plus its one line that starts with "<IMG", 1 + 1 = 2. Its
    // second picture stands on a line that starts with "<A" and adds nothing.
    QCOMPARE(CpwPtk::GetNumOfFiles(path.isEmpty() ? path : sandbox.filePath(path)), files);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// is included below, after the full class.
BREVADO_TEST_CLASS(TstPtkCopy)

#include "tst_ptkcopy.moc"
