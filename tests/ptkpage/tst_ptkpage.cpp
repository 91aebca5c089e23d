/*
 * Writes page files into a temporary folder, has a CpwPtk read, change or save them, and compares
 * the bytes on disk, the items in memory or the pixels drawn with what is expected. init() gives
 * every test row a new folder, page kind, book and album window, and cleanup() takes them down
 * again, users before what they use. Shared state reaches beyond the fixture: the window set with
 * SetAlbumWindow(), the scripted prompter, the page GetPtkImage() leaves in CpwPtk::m_ptk, and the
 * gated decoder's semaphore and counter. Several tests read "System/invpage.bmp" by a relative
 * path, so the program must run from the folder that holds "System".
 */
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/OddFiles.h"
#include "testsupport/PeakHeap.h"
#include "testsupport/TestSupport.h"

#include <csignal>
#include <atomic>
#include <memory>

#include <sys/resource.h>
#include <time.h>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTest>
#include <QThread>

#include "Kernel/CustomEvents.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/ILoadThread.h"
#include "annotation/RtfEditField.h"
#include "annotation/RtfState.h"
#include "annotation/RtfWriter.h"
#include "document/CFlipdoc.h"
#include "document/IAlbumWindow.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/bookfixtures.h"
#include "model/IContentUrl.h"
#include "pagekinds/CpfImage.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PictureDecodes.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkInit.h"
#include "ptkpage/PtkPageState.h"
#include "ptkpage/PtkSharedPage.h"
#include "ptkpage/RtfShownText.h"

namespace {

using TestSupport::readFile;

// The same bytes as pageWith() gives for an empty body and its default head. Line ends are CRLF,
// and the tests compare whole files, so a changed line end fails them. Its length also serves as
// the file size limit in aFailedWriteKeepsTheOldFileAndSaysSo().
const QByteArray emptyPage800x600 = "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n"
                                    "<BODY>\r\n</BODY>\r\n</PTK>\r\n";

// The album window the pages ask: an album path, a document and a record of
// the modified flag.
class FakeAlbumWindow : public IAlbumWindow
{
public:
    QString AlbumPath() const override { return m_Path; }
    bool HasBookView() const override { return m_HasView; }
    CFlipdoc* BookDocument() const override { return m_Document; }
    // Keeps the last value only; a test cannot tell from it how often a page reported a change.
    void setModified(bool modified) override { m_Modified = modified; }

    // The album file, from which new page files get their folder: "Trip.opf" leads to
    // "Trip_opf_files" beside it. It may also name a folder, which then takes the pages directly.
    QString m_Path;
    // When false, SavePtkFile() refuses to save, which nothingIsSavedWithoutABookView() relies on.
    bool m_HasView = true;
    // Not owned: init() points it at the document of m_Book, so it is valid only while that book
    // lives.
    CFlipdoc* m_Document = nullptr;
    bool m_Modified = false;
};

// The body is followed directly by "</BODY>", so each element passed in has to bring its own
// closing line end. The head is passed with its braces.
QByteArray pageWith(const QByteArray& body, const QByteArray& head = "{width:800;height:600}")
{
    return "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n" + head + "\r\n</HEAD>\r\n<BODY>\r\n" + body
           + "</BODY>\r\n</PTK>\r\n";
}

// The file up to the first element of the body.
QByteArray pageStart(const QByteArray& head)
{
    // A prefix of what pageWith() builds for the same head: pageStart(head) + element begins
    // pageWith(element + other, head), so a saved page can be checked up to its first element
    // while the rest may change.
    return "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n" + head + "\r\n</HEAD>\r\n<BODY>\r\n";
}

// Decoded JPEG colours may differ from the saved ones by a step or two.
bool near(const QColor& actual, const QColor& expected)
{
    // The tolerance holds for each channel by itself and alpha is ignored: against (30, 120, 200)
    // the colour (33, 117, 200) passes and (34, 120, 200) does not.
    return qAbs(actual.red() - expected.red()) <= 3 && qAbs(actual.green() - expected.green()) <= 3
           && qAbs(actual.blue() - expected.blue()) <= 3;
}

// Three clearly different channel values, so swapped red and blue would show, and far enough from
// white, black and green that near() cannot take a background for the picture.
const QColor pictureBlue(30, 120, 200);

// A JPEG picture of one colour, whatever the name says.
void writePicture(const QString& path, QSize size, const char* format = "JPG")
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(pictureBlue);
    // A failed check marks the test as failed but returns from this helper only; the calling test
    // goes on. The folder is made first because saving a picture does not create one.
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    // The format is passed outright, so Qt does not pick one from the extension: "x.tif" and
    // "x.gif.png" hold JPEG data too.
    QVERIFY2(picture.save(path, format), qPrintable(path));
}

// A load thread the window waits for (hurried) or not.
class PtkLoadThread : public ILoadThread
{
public:
    explicit PtkLoadThread(bool hurried) : m_Hurried(hurried) {}
    // The call to be run on the GUI thread is dropped, so a test using this thread cannot depend
    // on it.
    void MainThreadSynchronize(void (QObject::*)()) override {}
    // The same answer for any hint and for the whole life of the object, so a test chooses between
    // "the window is waiting" and "take your time" when it constructs the thread.
    bool AnyRequestWaiting(int /*hint*/) override { return m_Hurried; }

private:
    bool m_Hurried;
};

// A decoder that waits for the test's go before it answers a red picture of
// the size asked, counting its decodes.
QSemaphore decoderGo;
// Atomic because a decode left aside runs on another thread while the test reads the count. It is
// a global that outlives a test, so its user sets it to 0 first.
std::atomic<int> decoderCalls {0};

// Ignores the path and reports its own size as 64 x 48, which no picture file in the tests has, so
// a result carrying that size must have come from here.
QImage gatedDecoder(const QString& /*path*/, const QSize& size, QSize* own)
{
    // Counted before the wait, so that the test can see that a decode has begun while it is still
    // held back.
    ++decoderCalls;
    // Takes one permit for each decode. Every decode started needs its own decoderGo.release();
    // one too few leaves a thread waiting here, one too many lets a later decode through unheld.
    decoderGo.acquire();
    *own = QSize(64, 48);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

// Test fixture whose private helpers build pages on the members below. Qt Test runs init() and
// cleanup() around each data row, so rows share no file, book or widget.
class TestPtkPage : public QObject
{
    Q_OBJECT

private:
    // A page widget of size for a page of the album whose file is url.
    CpwPtk* widget(const QString& url, QSize size = QSize(800, 600))
    {
        CP* page = m_Book->MakePage(url, 0);
        auto* pageWidget = new CpwPtk(page);
        pageWidget->setGeometry(0, 0, size.width(), size.height());
        // The fixture owns the widget. The plain pointer handed out stays valid until cleanup() or
        // until a test removes the entry from m_Widgets, as two tests do on purpose.
        m_Widgets.emplace_back(pageWidget);
        return pageWidget;
    }

    // Reads path into a widget of size as the load thread does.
    CpwPtk* loaded(const QString& path, QSize size = QSize(800, 600))
    {
        // The three steps keep this order: BeforeLoading() readies the widget, ThreadedLoad()
        // reads the file into items, and AfterLoaded() finishes what the screen needs, such as the
        // page image. All run on the test's own thread here.
        CpwPtk* page = widget(path, size);
        page->BeforeLoading();
        // No load thread is passed, so nobody can hurry the read and pictures are complete when it
        // returns.
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        return page;
    }

    // Builds a path only; nothing is created, and names such as "gone.ptk" are used because no
    // file stands there.
    QString file(const QString& name) const { return m_Dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    // The book is built on a plain pointer to this kind, so the kind has to outlive it.
    std::unique_ptr<CpfPtk> m_Kind;
    std::unique_ptr<TestBook> m_Book;
    // In the order made. Each widget sits on a page made by m_Book and must be destroyed before
    // the book.
    std::vector<std::unique_ptr<CpwPtk>> m_Widgets;
    FakeAlbumWindow m_Window;

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        m_Kind = std::make_unique<CpfPtk>();
        m_Book = std::make_unique<TestBook>(m_Kind.get());
        // A fresh window drops the path and the modified flag an earlier row left. The assignment
        // clears m_Document as well, which is why the document is set after it.
        m_Window = FakeAlbumWindow();
        m_Window.m_Document = m_Book->Doc();
        SetAlbumWindow(&m_Window);
        // The prompter is shared by the whole program; without a reset, lastCall() could report a
        // message from an earlier test.
        TestSupport::prompter().reset();
    }

    // Runs after failed tests too, so it cannot assume how far a test got.
    void cleanup()
    {
        // Withdrawn before the book is destroyed, since its m_Document points at the book's
        // document.
        SetAlbumWindow(nullptr);
        // Before the book, because the widgets are built on the book's pages.
        m_Widgets.clear();
        // The page GetPtkImage() draws through stays in this static pointer after the call.
        // Deleting it here keeps one test's thumbnail items out of the next; deleting a null
        // pointer does nothing.
        delete CpwPtk::m_ptk;
        m_Book.reset();
        m_Kind.reset();
        m_Dir.reset();
    }

    // ------------------------------------------------------------ writing

    void writesTheHeadAndReadsItBack_data()
    {
        // "colour" and "image" are set on the page and "head" is the line expected in the file. An
        // empty value leaves its entry out.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("plain") << QString() << QString() << QByteArray("{width:800;height:600}");
        QTest::newRow("colour") << "ff0000" << QString()
                                << QByteArray("{width:800;height:600;background-color: #ff0000}");
        // With or without the leading "#", the file gets exactly one.
        QTest::newRow("colour with #") << "#ff0000" << QString()
                                       << QByteArray("{width:800;height:600;background-color: #ff0000}");
        // The head carries one background at most when written: with both set, the picture's name
        // is not saved.
        QTest::newRow("colour wins") << "ff0000" << "paper.jpg"
                                     << QByteArray("{width:800;height:600;background-color: #ff0000}");
        QTest::newRow("image") << QString() << "paper.jpg"
                               << QByteArray("{width:800;height:600;background-image: url<paper.jpg>}");
    }

    void writesTheHeadAndReadsItBack()
    {
        QFETCH(QString, colour);
        QFETCH(QString, image);
        QFETCH(QByteArray, head);
        const QString path = file("page.ptk");
        // An empty file names no size, yet the page is saved as 800 x 600, the size loaded() gives
        // the widget by default.
        QVERIFY(TestSupport::writeFile(path, QByteArray()));

        CpwPtk* page = loaded(path);
        page->m_BackgroundColour = colour;
        page->m_BackgroundImage = image;
        // Saved without a name, the page goes back into the file it was loaded from.
        QVERIFY(page->SavePtkFile(QString()));
        const QByteArray written = readFile(path);
        QCOMPARE(written, pageWith(QByteArray(), head));

        // Read back and written again: the same bytes.
        CpwPtk* again = loaded(path);
        QCOMPARE(again->m_PageWidth, 800);
        QCOMPARE(again->m_PageHeight, 600);
        // Nothing was changed in between, so any difference now would come from the reader and the
        // writer disagreeing about the head.
        QVERIFY(again->SavePtkFile(QString()));
        QCOMPARE(readFile(path), written);
    }

    void writesAnEmptyPageExactly()
    {
        const QString path = file("empty.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = loaded(path);
        // Set by hand so that the check at the end can see the save clear it.
        page->SetModified(true);
        QVERIFY(page->SavePtkFile(QString()));
        QCOMPARE(readFile(path), emptyPage800x600);
        // A successful save drops the mark; a failed one keeps it, as
        // aFailedWriteKeepsTheOldFileAndSaysSo() checks.
        QVERIFY(!page->Modified());
    }

    void readsPictureNamesInUtf8AndOlderEightBitPages_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Both rows spell the same name. C3 A9 is "é" in UTF-8; a lone E9 would open a three-byte
        // sequence, and the "." of ".jpg" after it cannot continue one, so that text is not UTF-8.
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9");
        // "café" in Latin-1 is not UTF-8: read as Latin-1.
        QTest::newRow("Latin-1") << QByteArray("caf\xe9");
    }

    void readsPictureNamesInUtf8AndOlderEightBitPages()
    {
        // Either way the picture keeps its name, written back as UTF-8.
        QFETCH(QByteArray, name);
        const QString path = file("old.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<IMG STYLE=\"top:0;left:0;width:10;height:10\"\r\nSRC=\"" + name
                                                      + ".jpg\">\r\n")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 1);
        // A relative SRC is resolved against the folder of the page file, so the item holds a full
        // path. The cast holds because the page has a single IMG element.
        QCOMPARE(static_cast<CImageItem*>(page->Item(0))->m_Path, file(QStringLiteral("caf\u00e9.jpg")));
        QVERIFY(page->SavePtkFile(QString()));
        // Saved, the name is relative again and in UTF-8, so the Latin-1 row comes out changed on
        // disk but the same in meaning.
        QVERIFY(readFile(path).contains("SRC=\"caf\xc3\xa9.jpg\""));
    }

    // A decode the window stopped waiting for is left running, and the read
    // it belonged to is incomplete; the next pass takes the finished picture
    // over rather than decoding it again. Without a load thread to watch,
    // pictures are decoded right away.
    void aDecodeLeftRunningIsTakenOverByTheNextPass()
    {
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("a.jpg");
        // Part of what identifies a decode: the same path at another size is another request.
        const QSize size(20, 15);
        decoderCalls = 0;
        QImage picture;
        QSize own;

        // The permit is given before the call because Decode() waits for the decoder when there is
        // no load thread to watch. Without it the test would never return.
        decoderGo.release();
        QVERIFY(CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
        QCOMPARE(decoderCalls.load(), 1);
        QCOMPARE(picture.size(), size);

        // Emptied so that the null check further down proves that a refused decode leaves the
        // picture alone.
        picture = QImage();
        {
            PtkLoadThread hurried(true);
            // Decode() is static and is given no load thread. It goes by the CPictureDecodesAside
            // object alive in this block, so the block's end matters as much as its start.
            CPictureDecodesAside aside(&hurried);
            // No permit is free, so the decode cannot finish, and the hurried thread makes
            // Decode() give up waiting at once. The decoder goes on holding its place on the
            // semaphore.
            QVERIFY(!CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
            QVERIFY(aside.LeftRunning());
            // Nothing more is started for a read already incomplete.
            QVERIFY(!CPictureDecodesAside::Decode(path, QSize(10, 10), &gatedDecoder, &picture, &own));
            QVERIFY(picture.isNull());
        }
        // The decode left behind runs on its own thread and may start late, hence the retry. Only
        // after it is known to be inside the decoder is the permit given.
        QTRY_COMPARE(decoderCalls.load(), 2);
        decoderGo.release();

        PtkLoadThread calm(false);
        CPictureDecodesAside aside(&calm);
        // Waits for the decode left behind and takes its result. The count stays at 2, so the red
        // picture is the one begun for the hurried read.
        QVERIFY(CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
        QVERIFY(!aside.LeftRunning());
        QCOMPARE(decoderCalls.load(), 2);
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(own, QSize(64, 48));

        // Taken over once: the same picture asked again is decoded anew, as
        // is one whose file changed since its decode was left.
        decoderGo.release();
        QVERIFY(CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
        QCOMPARE(decoderCalls.load(), 3);
        {
            PtkLoadThread hurried(true);
            CPictureDecodesAside left(&hurried);
            QVERIFY(!CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
        }
        // Again waits until the abandoned decode has started, so that the next permit has a decode
        // to go to.
        QTRY_COMPARE(decoderCalls.load(), 4);
        // Lets the abandoned decode finish with a picture of the file as it was before it is
        // replaced below.
        decoderGo.release();
        // Another picture under the same name: 41 pixels wide instead of 40. The decoder never
        // looks at the file, so only Decode() itself can notice the change.
        writePicture(path, QSize(41, 30));
        // A second permit, for the new decode that the changed file calls for.
        decoderGo.release();
        QVERIFY(CPictureDecodesAside::Decode(path, size, &gatedDecoder, &picture, &own));
        // Seven calls made five decodes: the first, the one left and later taken over, the one
        // asked anew, the one left before the file changed, and the one after. The 10 x 10 request
        // started nothing and the takeover decoded nothing. Five permits were released, so none is
        // left for a later test.
        QCOMPARE(decoderCalls.load(), 5);
    }

    // A page read whose picture decode is left running keeps what the page
    // showed and asks to be read again; the next pass reads it whole.
    void aPageReadLeftForTheWindowIsReadAgain()
    {
        // Large enough that no decode ends within the first look.
        writePicture(file("big.jpg"), QSize(4000, 3000));
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:0;left:0;width:400;height:300\"\r\nSRC=\"big.jpg\">\r\n")));
        // widget() rather than loaded(), because the test drives the loading steps itself.
        CpwPtk* page = widget(path);
        page->BeforeLoading();

        PtkLoadThread hurried(true);
        // Partly loaded tells the caller that the page has to be read again; it is not an error
        // and does not make the page invalid.
        QCOMPARE(page->ThreadedLoad(&hurried), ePartlyLoaded);
        // The page showed nothing before, and the half-read picture is not put in: a read is taken
        // over whole or not at all.
        QCOMPARE(page->ItemCount(), 0);
        // Also called after an incomplete pass, and it must leave the page ready for the next
        // ThreadedLoad().
        page->AfterLoaded();

        PtkLoadThread calm(false);
        QCOMPARE(page->ThreadedLoad(&calm), eLoaded);
        QCOMPARE(page->ItemCount(), 1);
        const auto* item = static_cast<CImageItem*>(page->Item(0));
        // The picture is held at the size of its box on an 800 x 600 widget, not at the 4000 x
        // 3000 of its file.
        QCOMPARE(item->m_Picture.size(), QSize(400, 300));
        QVERIFY(near(item->m_Picture.pixelColor(200, 150), pictureBlue));
    }

    void aFailedWriteKeepsTheOldFileAndSaysSo()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, emptyPage800x600));
        writePicture(file("a.jpg"), QSize(40, 30));
        CpwPtk* page = loaded(path);
        // One more item makes the new page longer than the old one, so the write is bound to run
        // into the limit set below.
        page->InsertItem(new CImageItem(file("a.jpg"), QColor(), _EImgFrame(), false, false, QRect(0, 0, 40, 30),
                                        false, QString(), nullptr));
        page->SetModified(true);

        // A disk that takes no more than the old page: the write fails part
        // way, as on a full disk, for any user.
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process. Ignored,
        // it lets the write return an error that SavePtkFile() can report.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the
        // soft one again.
        tight.rlim_cur = rlim_t(emptyPage800x600.size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        // The result is kept and checked later: a failed check returns at once, and the limit,
        // which holds for the whole process, would then stay in force for every later test and for
        // its log.
        const bool saved1 = page->SavePtkFile(QString());
        // The limit is lifted before the signal handler is put back, so at no moment can a write
        // end the program.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved1);
        // The change is still unsaved, so the page must go on saying so.
        QVERIFY(page->Modified());
        // Nothing of the new page has reached the old file, not even a cut-off beginning.
        QCOMPARE(readFile(path), emptyPage800x600);
        QCOMPARE(TestSupport::prompter().lastCall().kind, CScriptedPrompter::Kind::Message);
        // The message names the file, so the user knows which page was not saved.
        QVERIFY(TestSupport::prompter().lastCall().text.contains(path));
    }

    void nothingIsSavedWithoutABookView()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = loaded(path);
        // Changed only after loading, so the refusal comes from the save and not from a page that
        // was never read.
        m_Window.m_HasView = false;
        QVERIFY(!page->SavePtkFile(QString()));
        // Still empty: the refusal comes before the file is touched.
        QCOMPARE(readFile(path), QByteArray());
    }

    void encodesOnlyWhatTheFileCannotCarry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        // Nothing here needs encoding, and "% o" does not read as an encoded character, so the
        // percent sign stays as it is.
        QTest::newRow("plain") << "/a/b c/50% off.jpg" << "/a/b c/50% off.jpg";
        QTest::newRow("quote") << "/a/say \"hi\".jpg" << "/a/say %22hi%22.jpg";
        // Here the angle brackets force encoding, so the percent sign beside them is encoded as
        // well: "5%" becomes "5%25", while "50% off" in the plain row is left alone.
        QTest::newRow("angles and percent") << "/a/<Album> 5%.jpg" << "/a/%3CAlbum%3E 5%25.jpg";
        // The name really contains the characters "%22". Written as it stands, it would be read
        // back as a double quote, so its percent sign becomes "%25".
        QTest::newRow("a sequence of its own") << "/a/x%22y.jpg" << "/a/x%2522y.jpg";
        QTest::newRow("lower-case sequence") << "/a/x%3cy.jpg" << "/a/x%253cy.jpg";
    }

    void encodesOnlyWhatTheFileCannotCarry()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(CUtil::EncodeAttributeValue(value), written);
        // Decoding has to undo encoding exactly, or a picture's path would change with each save
        // and read.
        QCOMPARE(CUtil::DecodeAttributeValue(written), value);
    }

    void rtfKeepsItsElementWhole()
    {
        // A ">" or the word "RTF>" does no harm without a "<" before it, and escapes already in
        // the text are not escaped again.
        const QString plain = QStringLiteral("{\\rtf1 a > b, RTF> and \\u233\\'e9}");
        QCOMPARE(CUtil::EncodeRtfForElement(plain), plain);
        QCOMPARE(CUtil::EncodeRtfForElement(QStringLiteral("{\\rtf1 see </rtf> and <DIV>}")),
                 QStringLiteral("{\\rtf1 see \\u60\\'3c/rtf> and \\u60\\'3cDIV>}"));
        // Before any group a reader takes no escape: there it gets a group.
        const QString ungrouped = QStringLiteral("<3 {b <c}");
        // The first "<" stands outside any group and gets braces of its own; the second is already
        // inside "{b ...}" and gets only the escape.
        QCOMPARE(CUtil::EncodeRtfForElement(ungrouped), QStringLiteral("{\\u60\\'3c}3 {b \\u60\\'3cc}"));
        // The added braces and escapes must not show: a reader sees the same text before and
        // after.
        QCOMPARE(RtfShownText(CUtil::EncodeRtfForElement(ungrouped)), RtfShownText(ungrouped));
    }

    // ------------------------------------------------------------ reading

    void readsElementsAsTheScanFindsThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Kind 0 is a picture and 1 an annotation, the values of CItem::m_Type. The order is left
        // before top, although the files write top first.
        QTest::addColumn<QStringList>("items"); // "kind left top width height"

        // An annotation's 50% is taken of the page width, so 50% of 800 gives 400. In a picture
        // "50%" is not a plain number and reads as 0.
        QTest::newRow("percent in an annotation, not in a picture")
            << QByteArray("<DIV STYLE=\"top:0;left:50%;width:100;height:20\">\r\n<RTF>\r\nx\r\n</RTF>\r\n</DIV>\r\n"
                          "<IMG STYLE=\"top:0;left:50%;width:100;height:20\"\r\nSRC=\"a.jpg\">\r\n")
            << QStringList{"1 400 0 100 20", "0 0 0 100 20"};
        // Only the value with the unit is lost: "12px" becomes 0 while the height beside it stays
        // 20.
        QTest::newRow("a unit makes a number 0")
            << QByteArray("<IMG STYLE=\"top:5;left:5;width:12px;height:20\"\r\nSRC=\"a.jpg\">\r\n")
            << QStringList{"0 5 5 0 20"};
        QTest::newRow("a picture without SRC adds nothing")
            << QByteArray("<IMG STYLE=\"top:0;left:0;width:10;height:10\">\r\n"
                          "<IMG STYLE=\"top:1;left:1;width:10;height:10\"\r\nSRC=\"b.jpg\">\r\n")
            << QStringList{"0 1 1 10 10"};
        // The first IMG never gets its ">". Were it read up to the next one, it would swallow the
        // second picture.
        QTest::newRow("a picture without its end stops before the next element")
            << QByteArray("<IMG STYLE=\"top:0;left:0;width:10;height:10\" SRC=\"a.jpg\"\r\n"
                          "<IMG STYLE=\"top:1;left:1;width:10;height:10\" SRC=\"b.jpg\">\r\n")
            << QStringList{"0 0 0 10 10", "0 1 1 10 10"};
        QTest::newRow("an element after a link on its line")
            << QByteArray("<A HREF=\"x.htm\"><IMG STYLE=\"top:0;left:0;width:10;height:10\"\r\nSRC=\"a.jpg\"></A>"
                          "<IMG STYLE=\"top:2;left:2;width:10;height:10\" SRC=\"b.jpg\">\r\n")
            << QStringList{"0 0 0 10 10", "0 2 2 10 10"};
        QTest::newRow("a link whose picture starts on the next line")
            << QByteArray("<A HREF=\"x.htm\">\r\n<IMG STYLE=\"top:3;left:3;width:10;height:10\"\r\nSRC=\"a.jpg\">\r\n</A>\r\n")
            << QStringList{"0 3 3 10 10"};
        // The text between <RTF> and </RTF> holds "<IMG" and "<A", but the scan passes over it and
        // finds one item.
        QTest::newRow("RTF text never starts an element")
            << QByteArray("<DIV STYLE=\"top:0;left:0;width:10;height:10\">\r\n<RTF>\r\n{see <IMG and <A}\r\n</RTF>\r\n"
                          "</DIV>\r\n")
            << QStringList{"1 0 0 10 10"};
        QTest::newRow("an IDBODY annotation is skipped")
            << QByteArray("<DIV IDBODY STYLE=\"top:0;left:0;width:10;height:10\">\r\n</DIV>\r\n")
            << QStringList{};
        QTest::newRow("lower case")
            << QByteArray("<img style=\"top:4;left:4;width:10;height:10\" src=\"a.jpg\">\r\n")
            << QStringList{"0 4 4 10 10"};
    }

    void readsElementsAsTheScanFindsThem()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, items);
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith(body)));
        CpwPtk* page = loaded(path);

        QStringList read;
        for (int key = 0; key < page->ItemCount(); ++key) {
            const CItem* item = page->Item(key);
            QVERIFY(item);
            // The bound in the page's own units as the file states them, not the place on the
            // widget, which is m_CurrentBound.
            const QRect r = item->m_PageBound;
            read << QStringLiteral("%1 %2 %3 %4 %5").arg(item->m_Type).arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
        }
        QCOMPARE(read, items);
    }

    void readsWhatItWritesInFileOrder()
    {
        // Pictures and annotations, linked or not, keep their keys and links
        // through a save and a read.
        const QString path = file("page.ptk");
        // The linked pieces differ in layout on purpose: the annotation's </A> stands on a line of
        // its own, the picture's follows its element directly.
        const QByteArray body =
            "<IMG STYLE=\"top:20;left:10;width:100;height:50\"\r\n\r\nSRC=\"a.jpg\">\r\n\r\n"
            "<A HREF=\"x.htm\"><DIV STYLE=\"top:1;left:2;width:30;height:40;background-color:#80ff;transparent\">\r\n"
            "<RTF>\r\n{\\rtf1 Hi}\r\n</RTF>\r\n</DIV>\r\n</A>\r\n\r\n"
            "<A HREF=\"y.htm\"><IMG STYLE=\"top:5;left:6;width:7;height:8\"\r\n\r\nSRC=\"sub/b.jpg\"></A>\r\n\r\n";
        QVERIFY(TestSupport::writeFile(path, pageWith(body)));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 3);
        QCOMPARE(page->Item(0)->m_Type, int(CItem::eImage));
        QCOMPARE(page->Item(1)->m_Link, QStringLiteral("x.htm"));
        // Kept as written, without the "#" and with its four digits; it is not filled up to six.
        QCOMPARE(static_cast<CAnnoItem*>(page->Item(1))->m_ColourText, QStringLiteral("80ff"));
        QVERIFY(page->Item(1)->m_Transparent);
        QCOMPARE(static_cast<CImageItem*>(page->Item(2))->m_Path, file("sub/b.jpg"));

        QVERIFY(page->SavePtkFile(QString()));
        const QByteArray first = readFile(path);
        CpwPtk* again = loaded(path);
        QCOMPARE(again->ItemCount(), 3);
        QVERIFY(again->SavePtkFile(QString()));
        // The two saves are compared with each other, not with the text above, so this checks that
        // the writer's own output is stable.
        QCOMPARE(readFile(path), first);
    }

    void anAnnotationWithoutColourTakesTheReadersDefault()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<DIV STYLE=\"top:1;left:2;width:30;height:40\">\r\n<RTF>\r\n"
                                                      "{\\rtf1 Hi}\r\n</RTF>\r\n</DIV>\r\n")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 1);
        const auto* note = static_cast<CAnnoItem*>(page->Item(0));
        // The colour comes from the reader, as the style names none.
        // longAnnotationDrawnAsThumbnailQuickly() looks for the same colour in its thumbnail.
        QCOMPARE(note->m_ColourText, QStringLiteral("A8FFFF"));
        QVERIFY(!note->m_Transparent);
    }

    void writesUneditedItemsAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("element");
        const QByteArray head = "{width:800;height:600}";
        // The style passed in has to bring its closing quote, so that a row can add attributes
        // such as 3D-WIDTH after it. The rest has to bring the closing ">".
        const auto picture = [](const QByteArray& style, const QByteArray& rest = "SRC=\"a.jpg\">") {
            return "<IMG STYLE=\"" + style + "\r\n\r\n" + rest + "\r\n\r\n";
        };
        // Unlike picture(), this closes the quote itself, so a style is passed without one.
        const auto note = [](const QByteArray& style, const QByteArray& rtf = "{\\rtf1 Hi}") {
            return "<DIV STYLE=\"" + style + "\">\r\n<RTF>\r\n" + rtf + "\r\n</RTF>\r\n</DIV>\r\n\r\n";
        };
        // Left without a closing quote so that rows can append to the style.
        const QByteArray box = "top:20;left:10;width:300;height:200";

        QTest::newRow("picture") << head << picture(box + "\"");
        QTest::newRow("partly off the page") << head << picture("top:-30;left:-40;width:300;height:200\"");
        QTest::newRow("transparent colour") << head << picture(box + ";transparent-color:#ff0080\"");
        // For drawing, the item may settle on another width than the file names: 20 becomes 8 in
        // readsBevelAndShadowWidthsAsTheItemSettlesThem(). The file has to keep its own number, or
        // a save would change an element nobody edited.
        QTest::newRow("bevel the item settles when drawn")
            << head << picture("top:20;left:10;width:100;height:50\" 3D-WIDTH=\"6\"");
        // Drawn with a shadow of 6. Were that value saved, the 3 in the file would be lost
        // although nobody touched the picture.
        QTest::newRow("small shadow the item doubles when drawn") << head << picture(box + "\" SHADOW-WIDTH=\"3\"");
        QTest::newRow("bevel and shadow above the limit")
            << head << picture(box + "\" 3D-WIDTH=\"20\" SHADOW-WIDTH=\"12\"");
        // A width of 300 and a radius of 200 are more than is painted, and colours appear as a
        // name, in short form and in full. All of it must come back as written.
        QTest::newRow("frame beyond the painted limits")
            << head
            << picture(box + "\"", "SRC=\"a.jpg\" \r\nFRAME=\"frmstyle:gradient;frmcorner:round;frmwidth:300;"
                                  "frmradius:200;frmcolor:#102030;shwcolor:gray;topscolor:#fff;bottomscolor:#000\">");
        // Empty entries stay present and empty; they are neither dropped nor filled with defaults.
        QTest::newRow("frame without corner or colours")
            << head
            << picture(box + "\"", "SRC=\"a.jpg\" \r\nFRAME=\"frmstyle:flat;frmcorner:;frmwidth:8;frmradius:10;"
                                  "frmcolor:;shwcolor:;topscolor:;bottomscolor:\">");
        QTest::newRow("linked picture") << head
                                        << "<A HREF=\"next.ptk\"><IMG STYLE=\"" + box
                                               + "\"\r\n\r\nSRC=\"a.jpg\"></A>\r\n\r\n";
        QTest::newRow("picture in a folder below") << head << picture(box + "\"", "SRC=\"Pics/B.JPG\">");
        QTest::newRow("picture elsewhere") << head << picture(box + "\"", "SRC=\"/nowhere/c.jpg\">");
        QTest::newRow("annotation") << head << note("top:1;left:2;width:300;height:40;background-color:#80ff");
        // The colour the reader would choose anyway, but written out in the file, so the save must
        // write it out too.
        QTest::newRow("annotation colour as read")
            << head << note("top:1;left:2;width:300;height:40;background-color:#A8FFFF");
        QTest::newRow("transparent and translucent annotation")
            << head << note("top:1;left:2;width:300;height:40;background-color:#0;transparent;translucent");
        QTest::newRow("linked annotation") << head
                                           << QByteArray("<A HREF=\"x.htm\"><DIV STYLE=\"top:1;left:2;width:300;height:40;"
                                                         "background-color:#80ff\">\r\n<RTF>\r\n{\\rtf1 Hi}\r\n"
                                                         "</RTF>\r\n</DIV>\r\n</A>\r\n\r\n");
        // The text has a line end inside it, which must come back as CRLF and in the same place.
        QTest::newRow("RTF over two lines")
            << head
            << note("top:200;left:90;width:620;height:150;background-color:#A8FFFF;transparent",
                    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs96 Book\\par\r\n}");
        QTest::newRow("RTF as the annotation editor writes it")
            << head
            << note("top:1;left:2;width:300;height:40;background-color:#80ff",
                    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033{\\fonttbl{\\f1\\fnil C059 [UKWN];}}"
                    "{\\colortbl\\red0\\green0\\blue0;}\\qc\\f1\\fs21\\cf0\\b\\i0\\ulnone\\expnd0 Hi}");
        QTest::newRow("background colour") << QByteArray("{width:800;height:600;background-color: #ff0000}")
                                           << picture(box + "\"");
        QTest::newRow("background picture") << QByteArray("{width:640;height:480;background-image: url<paper.jpg>}")
                                            << picture(box + "\"");
    }

    void writesUneditedItemsAsTheyWere()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, element);
        // Another picture on the page is moved: the page is saved for an
        // edit elsewhere.
        const QByteArray other = "<IMG STYLE=\"top:300;left:400;width:100;height:80\"\r\n\r\nSRC=\"m.jpg\">\r\n\r\n";
        const QString path = file("page.ptk");
        // The stored size, a smaller one, one that divides badly and one of another shape. At 566
        // wide, a left of 10 on an 800 page is 7.075, drawn as 7, and 7 scaled back gives 9.9.
        // Items nobody touched therefore have to be written from their stored numbers and not from
        // the screen.
        for (const QSize shown : {QSize(800, 600), QSize(640, 480), QSize(566, 424), QSize(1000, 900)}) {
            QVERIFY(TestSupport::writeFile(path, pageWith(element + other, head)));
            CpwPtk* page = loaded(path, shown);
            QCOMPARE(page->ItemCount(), 2);
            const QSize stored(page->m_PageWidth, page->m_PageHeight);
            // Each row's element makes exactly one item, so the picture added after it is item 1.
            CItem* moved = page->Item(1);
            const QRect to = moved->getCurrentBound().translated(20, 10);
            // The new place is given in widget pixels together with both sizes, from which the
            // item works out its place on the page.
            moved->setCurrentBound(to, shown.width(), shown.height(), stored.width(), stored.height());
            page->SetModified(true);
            QVERIFY(page->SavePtkFile(QString()));
            const QByteArray saved = readFile(path);
            // Compared only up to the end of the first element, because the moved picture after it
            // has new numbers.
            QVERIFY2(saved.startsWith(pageStart(head) + element),
                     qPrintable(QStringLiteral("shown at %1 x %2:\n").arg(shown.width()).arg(shown.height())
                                + QString::fromUtf8(saved).replace(QLatin1Char('\r'), QLatin1String("\\r"))));

            // The moved picture is found where it was put.
            CpwPtk* again = loaded(path, shown);
            QCOMPARE(again->ItemCount(), 2);
            const QRect found = again->Item(1)->getCurrentBound();
            // The position goes through page units and back, so it may be off by one pixel,
            // counted over both directions together. The size was not changed and has to match
            // exactly.
            QVERIFY2((found.topLeft() - to.topLeft()).manhattanLength() <= 1 && found.size() == to.size(),
                     qPrintable(QStringLiteral("%1 x %2: %3, %4 instead of %5, %6")
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(found.left())
                                    .arg(found.top())
                                    .arg(to.left())
                                    .arg(to.top())));
        }
    }

    void annotationTextKeepsItsSizeAndFamily_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("family");
        // The family new text gets, one with a space and one with a foundry;
        // none of them need be installed.
        const QString defaultFamily = RtfEditField(nullptr).document()->defaultFont().family();
        // The row name carries size and family, so a failure on a machine with other fonts can be
        // traced to its family.
        for (const QString& family : {defaultFamily, QStringLiteral("Nowhere Sans"), QStringLiteral("C059 [UKWN]")}) {
            // RTF states sizes in half points, so 10.5 is written as \fs21 and is a good probe for
            // a size cut to whole points.
            for (const double points : {8.0, 9.0, 10.5, 11.0, 12.0, 14.0, 18.0, 24.0, 28.0, 36.0, 72.0})
                QTest::addRow("%s pt, %s", qPrintable(QString::number(points)), qPrintable(family)) << points << family;
        }
    }

    void annotationTextKeepsItsSizeAndFamily()
    {
        QFETCH(double, points);
        QFETCH(QString, family);
        // Bold and centred, as the annotation editor writes it.
        RtfWriter writer;
        writer.PreProcess();
        auto* state = new RtfState;
        state->m_FontName = family;
        state->m_FontSize = points;
        state->m_Bold = 1;
        // 4 is the value of Qt::AlignHCenter, the alignment the reopened text is checked for at
        // the end.
        state->m_Alignment = 4;
        writer.setState(state, true);
        writer.write(QStringLiteral("Hello"));
        // The result is read only after this call has closed the text.
        writer.PostProcess();
        const QString path = file("page.ptk");
        // Laid out just as the page writer lays out an annotation, blank line included, because
        // the saved file is compared with it byte for byte.
        const QByteArray original =
            pageWith("<DIV STYLE=\"top:100;left:100;width:400;height:120;background-color:#80ff\">\r\n<RTF>\r\n"
                     + writer.m_Result.toUtf8() + "\r\n</RTF>\r\n</DIV>\r\n\r\n");
        QVERIFY(TestSupport::writeFile(path, original));

        // Shown smaller than stored, as the book shows its pages, and saved
        // for an edit elsewhere: the text stays as it was.
        const QSize shown(566, 424);
        CpwPtk* page = loaded(path, shown);
        page->SetModified(true);
        QVERIFY(page->SavePtkFile(QString()));
        // Display text is scaled to the widget; had that text been saved, a 566 wide view would
        // have shrunk the stored sizes.
        QCOMPARE(readFile(path), original);

        // Opened in the annotation editor at the size shown and closed
        // without a change, twice.
        for (int round = 1; round <= 2; ++round) {
            // Loaded again in each round, so the second round starts from what the first one
            // saved. A small error in scaling back would add up and show.
            page = loaded(path, shown);
            auto* annotation = static_cast<CAnnoItem*>(page->Item(0));
            RtfEditField field(nullptr);
            field.setText(annotation->m_DisplayText);
            CPtkPgWidget* editor = page->Editor();
            // Tells the editor which annotation the text belongs to; it has to be set before
            // saveModifiedText().
            editor->m_EditedAnno = annotation;
            editor->saveModifiedText(&field);
            QVERIFY(page->SavePtkFile(QString()));

            // Shown at the page's own size, the annotation editor gets what
            // was written.
            CpwPtk* again = loaded(path);
            RtfEditField atPageSize(nullptr);
            atPageSize.setText(static_cast<CAnnoItem*>(again->Item(0))->m_DisplayText);
            const QTextBlock block = atPageSize.document()->begin();
            // The first run of the first paragraph. The text is one word in one style, so this run
            // speaks for all of it.
            const QFont font = block.begin().fragment().charFormat().font();
            QCOMPARE(font.family(), family);
            QCOMPARE(font.pointSizeF(), points);
            QVERIFY(font.bold());
            // The alignment may carry vertical bits as well, so only the horizontal part is
            // compared.
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(block.text(), QStringLiteral("Hello"));
        }
    }

    // Every paragraph typed into the annotation editor, empty ones
    // included, comes back from the page file: the editor's RTF, the page
    // written and read again, the text opened in the editor once more; and
    // once more after a save without a change.
    void annotationParagraphsSurviveThePageFile_data()
    {
        QTest::addColumn<QStringList>("typed"); // the paragraphs, in order
        QTest::newRow("Return twice between two words") << QStringList{"Hello", "", "Zebra"};
        QTest::newRow("an empty first line") << QStringList{"", "Hello"};
        QTest::newRow("two empty lines in the middle") << QStringList{"Hello", "", "", "Zebra"};
        QTest::newRow("a trailing empty line") << QStringList{"Hello", "Zebra", ""};
        QTest::newRow("empty lines around the text") << QStringList{"", "", "Hello", "", ""};
        // Without a word in any paragraph, the number of paragraphs is all there is to lose.
        QTest::newRow("empty lines only") << QStringList{"", "", ""};
    }

    void annotationParagraphsSurviveThePageFile()
    {
        QFETCH(QStringList, typed);
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<DIV STYLE=\"top:100;left:100;width:400;height:200;background-color:#80ff\">\r\n"
                           "<RTF>\r\n{\\rtf1 x}\r\n</RTF>\r\n</DIV>\r\n\r\n")));
        // The paragraphs of an editor's text; a paragraph of white space only
        // is an empty one, as the editor exports it.
        const auto paragraphs = [](const RtfEditField& field) {
            // One entry for each paragraph, so the comparison fails on a wrong number of empty
            // lines as well as on wrong words.
            QStringList texts;
            for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
                texts << (block.text().trimmed().isEmpty() ? QString() : block.text());
            return texts;
        };

        CpwPtk* page = loaded(path);
        RtfEditField typing(nullptr);
        typing.setText(static_cast<CAnnoItem*>(page->Item(0))->m_DisplayText);
        // With the old "x" selected, the first key typed replaces it.
        typing.selectAll();
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (i > 0)
                QTest::keyClick(&typing, Qt::Key_Return);
            // An empty first paragraph sends no character that would replace the selection, so the
            // "x" is deleted outright.
            if (typed.at(i).isEmpty() && typing.textCursor().hasSelection())
                QTest::keyClick(&typing, Qt::Key_Delete);
            QTest::keyClicks(&typing, typed.at(i));
        }
        // Checks the typing itself, so that a later failure points at the way through the file and
        // not at the keys sent above.
        QCOMPARE(paragraphs(typing), typed);

        for (int round = 1; round <= 2; ++round) {
            // Fetched anew in each round, because the page is replaced by a freshly loaded one at
            // the end of the round before.
            auto* annotation = static_cast<CAnnoItem*>(page->Item(0));
            RtfEditField field(nullptr);
            field.setText(annotation->m_DisplayText);
            CPtkPgWidget* editor = page->Editor();
            editor->m_EditedAnno = annotation;
            // Round 1 saves the typed text; round 2 saves a field that was only filled from the
            // page, as if the editor had been opened and closed.
            editor->saveModifiedText(round == 1 ? &typing : &field);
            QVERIFY(page->SavePtkFile(QString()));

            page = loaded(path);
            RtfEditField reopened(nullptr);
            reopened.setText(static_cast<CAnnoItem*>(page->Item(0))->m_DisplayText);
            QCOMPARE(paragraphs(reopened), typed);
        }
    }

    void readsAttributesByTheirNames()
    {
        // A name inside a value or inside a longer name is not the attribute;
        // a flag is a whole style entry; written paths and links are decoded.
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:0;left:0;width:10;height:10\" SRC=\"x-3d-width shadow-width.jpg\">\r\n"
                           "<A HREF=\"x%3Ey.htm\"><IMG STYLE=\"top:0;left:0;width:10;height:10\" SRC=\"say %22hi%22.jpg\"></A>\r\n"
                           "<DIV STYLE=\"top:0;left:0;width:10;height:10;background-color:#80ff\" TITLE=\"transparent\">\r\n"
                           "<RTF>\r\n{\\rtf1 x}\r\n</RTF>\r\n</DIV>\r\n"
                           "<DIV STYLE=\"top:0;left:0;width:10;height:10; Translucent \">\r\n</DIV>\r\n")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 4);
        const auto* plain = static_cast<CImageItem*>(page->Item(0));
        // The file name contains "3d-width" and "shadow-width", which a plain search for the
        // attribute names would find.
        QVERIFY(!plain->m_3DEffect);
        QVERIFY(!plain->m_Shadow);
        QCOMPARE(plain->m_Path, file("x-3d-width shadow-width.jpg"));
        QCOMPARE(page->Item(1)->m_Link, QStringLiteral("x>y.htm"));
        QCOMPARE(static_cast<CImageItem*>(page->Item(1))->m_Path, file("say \"hi\".jpg"));
        // The word stands in the TITLE attribute and not in the style, so it sets no flag.
        QVERIFY(!page->Item(2)->m_Transparent);
        // Spaces around the entry and the capital letter do not matter.
        QVERIFY(page->Item(3)->m_Translucent);
    }

    void readsBevelAndShadowWidthsAsTheItemSettlesThem_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<int>("bevel");
        QTest::addColumn<int>("shadow");
        // An item without the attribute has no effect at all, which the expected 0 stands for.
        QTest::newRow("above the cap") << QByteArray(" 3D-WIDTH=\"20\"") << 8 << 0;
        // The attribute is present without a number, so the bevel is on and gets the same width as
        // one above the cap.
        QTest::newRow("empty value") << QByteArray(" 3D-WIDTH=\"\"") << 8 << 0;
        // 3 is drawn as 6, while the 6 in the next row stays 6: only small shadows are doubled.
        QTest::newRow("small, doubled") << QByteArray(" SHADOW-WIDTH=\"3\"") << 0 << 6;
        QTest::newRow("within the cap") << QByteArray(" 3D-WIDTH=\"5\" SHADOW-WIDTH=\"6\"") << 5 << 6;
    }

    void readsBevelAndShadowWidthsAsTheItemSettlesThem()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(int, bevel);
        QFETCH(int, shadow);
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:0;left:0;width:300;height:200\"" + attributes + "\r\nSRC=\"a.jpg\">\r\n")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 1);
        const auto* item = static_cast<CImageItem*>(page->Item(0));
        QCOMPARE(item->m_3DEffect, bevel > 0);
        QCOMPARE(item->m_Shadow, shadow > 0);
        // The width is read only where the effect is on, so the test does not depend on what the
        // width field holds otherwise.
        QCOMPARE(item->m_3DEffect ? item->m_3DWidth : 0, bevel);
        QCOMPARE(item->m_Shadow ? item->m_ShadowWidth : 0, shadow);
    }

    void whatTheFileCannotCarryReadsBack()
    {
        // A path with a double quote, a link with ">" and RTF that holds the
        // element's own end marker survive a save and a read.
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = loaded(path);
        const QString picture = file("say \"hi\" <now>.jpg");
        // The name holds a double quote and both angle brackets, each of which would break the SRC
        // value or its element if written plainly.
        page->InsertItem(new CImageItem(picture, QColor(), _EImgFrame(), false, false, QRect(10, 20, 100, 50), false,
                                        QStringLiteral("see>this.htm"), nullptr));
        page->InsertItem(new CAnnoItem(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 a </DIV> b </RTF> c}"),
                                       QRect(0, 100, 200, 50), false, false, QString(), nullptr));
        // Stands behind the annotation that holds end markers. If that one were cut short or ran
        // on, this one would be misread or lost, which the last check would show.
        page->InsertItem(new CAnnoItem(QStringLiteral("ffffff"), true, QStringLiteral("{\\rtf1 after}"),
                                       QRect(0, 200, 200, 50), false, false, QString(), nullptr));
        // The user typed the element's end markers and a new element.
        const QString typed = QStringLiteral("</RTF></DIV><IMG SRC=x> \u00e9");
        RtfWriter writer;
        writer.PreProcess();
        writer.setState(new RtfState, true);
        writer.write(typed);
        writer.PostProcess();
        page->InsertItem(new CAnnoItem(QStringLiteral("ffffff"), true, writer.m_Result, QRect(0, 300, 200, 50), true,
                                       false, QString(), nullptr));
        QVERIFY(page->SavePtkFile(QString()));

        // Read by a page of its own: a second page of the file would share
        // the first one's page in memory.
        m_Widgets.pop_back();
        CpwPtk* again = loaded(path);
        QCOMPARE(again->ItemCount(), 4);
        const auto* typedNote = static_cast<CAnnoItem*>(again->Item(3));
        // The writer puts the text on lines of its own, so white space around it is no part of the
        // comparison.
        QCOMPARE(typedNote->m_Rtf.trimmed(), writer.m_Result);
        QCOMPARE(RtfShownText(typedNote->m_Rtf), typed);
        QCOMPARE(static_cast<CImageItem*>(again->Item(0))->m_Path, picture);
        QCOMPARE(again->Item(0)->m_Link, QStringLiteral("see>this.htm"));
        const auto* note = static_cast<CAnnoItem*>(again->Item(1));
        // In memory the text keeps its escaped form after reading; the escape is undone only when
        // the text is shown, as the next check tests.
        QVERIFY(note->m_Rtf.contains(QStringLiteral("\\u60\\'3c/DIV>")));
        QVERIFY(RtfShownText(note->m_Rtf).contains(QStringLiteral("a </DIV> b </RTF> c")));
        QCOMPARE(static_cast<CAnnoItem*>(again->Item(2))->m_ColourText, QStringLiteral("ffffff"));
    }

    void aPagePointedAtAnotherFileTakesItsPageAlong_data()
    {
        QTest::addColumn<bool>("bothFollow");
        QTest::newRow("one page pointed elsewhere keeps a copy") << false;
        QTest::newRow("both pages follow the renamed file") << true;
    }

    void aPagePointedAtAnotherFileTakesItsPageAlong()
    {
        // Two pages of one page file, a change not yet saved on them.
        QFETCH(bool, bothFollow);
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}"
                                             "\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</PTK>\r\n"));
        CpwPtk* first = loaded(path);
        CpwPtk* second = loaded(path);
        first->InsertItem(new CAnnoItem(QStringLiteral("ffffff"), true, QStringLiteral("{\\rtf1 unsaved}"),
                                        QRect(0, 0, 200, 50), false, false, QString(), first->Editor()));
        first->SetModified(true);
        // The item was put into the first page and is counted in the second: two widgets on one
        // file show one page in memory, its modified mark included.
        QCOMPARE(second->ItemCount(), 1);
        QVERIFY(second->Modified());

        // The file renamed (by another program, say): the pages are pointed
        // at its new name one after the other.
        const QString renamed = file("renamed.ptk");
        QVERIFY(QFile::rename(path, renamed));
        // Where both follow, the second goes first, so for a moment the two widgets name different
        // files before they meet again.
        const QList<CpwPtk*> following = bothFollow ? QList<CpwPtk*>{second, first} : QList<CpwPtk*>{second};
        for (CpwPtk* page : following) {
            dynamic_cast<IContentUrl*>(page->Content()->AsObject())->setUrl(renamed);
            // The new name alone changes nothing yet; here the widget takes its page along to it.
            page->BeforeLoading();
        }
        QCOMPARE(second->ItemCount(), 1);
        QVERIFY(second->Modified());
        // The text was never on disk, so it can only have come along from memory.
        QCOMPARE(static_cast<CAnnoItem*>(second->Item(0))->m_Rtf, QStringLiteral("{\\rtf1 unsaved}"));

        // A change on one shows on the other only while they show one file;
        // the page that went first keeps what it held when the other goes.
        first->InsertItem(new CAnnoItem(QStringLiteral("ffffff"), true, QStringLiteral("{\\rtf1 later}"),
                                        QRect(0, 60, 200, 50), false, false, QString(), first->Editor()));
        // Where both pages follow, they share one page again and the later note counts for both:
        // 2. Otherwise the second holds a copy with the first note only: 1.
        QCOMPARE(second->ItemCount(), bothFollow ? 2 : 1);
        // Destroys the first widget: with two entries, the last but one is index 0.
        m_Widgets.erase(m_Widgets.begin() + (m_Widgets.size() - 2));
        // The note was made with the first page's editor, now gone. Its parent has to be the
        // editor of the page that survives, or the item would point at a destroyed widget.
        QVERIFY(second->Item(0)->m_Parent == second->Editor());
        QVERIFY(second->SavePtkFile(QString()));
        const QByteArray written = TestSupport::readFile(renamed);
        QVERIFY2(written.contains("unsaved"), written.constData());
        QCOMPARE(written.contains("later"), bothFollow);
    }

    void aBackgroundNamedLikeAnElementStaysTheBackground_data()
    {
        QTest::addColumn<QString>("named");
        // Behind the head's "url<" this name reads as "<IMG"; the next two read as "<A" and the
        // last as "<DIV".
        QTest::newRow("camera picture") << QStringLiteral("IMG_0001.JPG");
        QTest::newRow("starting with a") << QStringLiteral("autumn.jpg");
        QTest::newRow("one letter") << QStringLiteral("a");
        QTest::newRow("starting with div") << QStringLiteral("divers.png");
    }

    void aBackgroundNamedLikeAnElementStaysTheBackground()
    {
        // The head's "url<" bracket is no element's start, whatever name
        // follows it.
        QFETCH(QString, named);
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:10;left:10;width:300;height:200\"\r\nSRC=\"b.jpg\">\r\n",
                           "{width:800;height:600;background-image: url<" + named.toUtf8() + ">}")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->m_BackgroundImage, named);
        QCOMPARE(page->m_PageWidth, 800);
        // Only the body's picture counts, so the background was not read as an item.
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(static_cast<CImageItem*>(page->Item(0))->m_Path, file("b.jpg"));
    }

    void aPageWrittenBackWritesTheSameAgain_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("a frame colour cut after a space")
            << pageWith("<IMG STYLE=\"top:0;left:0;width:80;height:60\"\r\nSRC=\"a.jpg\"\r\n"
                        "FRAME=\"frmstyle:flat;frmwidth:4;shwcolor:#44\\rtf1\\ansi x\">\r\n");
        // The first of several rows that are not whole pages at all: head, body or closing marks
        // are missing, and the reader has to make some page of them all the same.
        QTest::newRow("a frame colour holding another colour's name")
            << QByteArray("R\r<IMG%\" SRC=\"b\"FRAMEre;shwcolor:bottomscolor:/frmstyle:gradient;fr");
        QTest::newRow("background picture without its closing bracket")
            << pageWith("", "{width:800;height:600;background-image: url<:600}</MG STYLE=\"top:10;>}");
        QTest::newRow("a head naming a background colour and picture")
            << pageWith("", "{width:800;height:600;background-color: #fff;background-image: url<paper.jpg>}");
        QTest::newRow("an annotation colour of nothing but #") << QByteArray("<DIV;background-color:#>");
        QTest::newRow("an annotation colour that opens a comment")
            << pageWith("<DIV STYLE=\"top:1;left:1;width:60;height:30;background-color:#<!-- Vffe0a0\">\r\n"
                        "<RTF>\r\n{\\rtf1 x}\r\n</RTF>\r\n</DIV>\r\n");
        QTest::newRow("a picture path reading like an attribute")
            << pageWith("<IMG STYLE=\"top:0;left:0;width:80;height:60\"\r\nSRC=\"FRAME=\" \r\n"
                        "FRAME=\"frmstyle:flat;frmwidth:4\">\r\n");
        QTest::newRow("a picture path repeating its separators") << QByteArray("<IMG SRC=\"b///\"");
        QTest::newRow("annotation lines of carriage returns")
            << QByteArray("<DIV>\n<RTF>\r\r\n/</RTF>");
        QTest::newRow("an annotation ending in a carriage return") << QByteArray("<DIV><RTF>\x16\r</RTF>");
        QTest::newRow("plain annotation text holding <") << QByteArray("<DIV STYLE=\"transparent\"><RTF><</RTF>");
        QTest::newRow("a picture path over two lines after an unfinished link")
            << QByteArray("<A<IMG SRC=\"t\r\no\"");
    }

    void aPageWrittenBackWritesTheSameAgain()
    {
        // Whatever a page file holds, what the program writes of it reads
        // back as it was written, so that saving never drifts.
        QFETCH(QByteArray, page);
        const QString path = file("page.ptk");
        // Returns an empty text for any failed step, so one check on the result covers writing,
        // saving and reading. A written page is never empty, as it has at least its head.
        const auto writtenBack = [&](const QByteArray& text) {
            if (!TestSupport::writeFile(path, text))
                return QByteArray();
            CpwPtk* read = loaded(path);
            if (!read->SavePtkFile(QString()))
                return QByteArray();
            QFile written(path);
            return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        };
        // The first save may tidy up what it was given; the second has to reproduce the first
        // exactly.
        const QByteArray first = writtenBack(page);
        QVERIFY(!first.isEmpty());
        QCOMPARE(writtenBack(first), first);
    }

    void readsNothingFromNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty path") << QString();
        QTest::newRow("folder") << "folder.ptk";
    }

    void readsNothingFromNothing()
    {
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(file("folder.ptk")));
        CpwPtk* page = widget(name.isEmpty() ? QString() : file(name));
        // An odd value no page would have, to show that the size was left alone.
        page->m_PageWidth = 12;
        page->OpenPtkFile(name.isEmpty() ? QString() : file(name));
        QCOMPARE(page->ItemCount(), 0);
        // A folder or an empty path gives an empty page, unlike a missing page file, which is
        // marked invalid.
        QVERIFY(!page->m_InvalidPage);
        QCOMPARE(page->m_PageWidth, 12);
    }

    void anEmptyFileKeepsTheSize()
    {
        const QString path = file("empty.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = widget(path);
        page->m_PageWidth = 321;
        page->m_PageHeight = 123;
        // Called directly, without the loading steps around it, so that only the reader can have
        // changed the size.
        page->OpenPtkFile(path);
        QCOMPARE(page->ItemCount(), 0);
        QCOMPARE(page->m_PageWidth, 321);
        QCOMPARE(page->m_PageHeight, 123);
        QVERIFY(!page->m_InvalidPage);
    }

    void aPageWithoutSizeMapsNothing()
    {
        // No head and no widget size: nothing to map by, and no division by 0.
        const QString path = file("nosize.ptk");
        QVERIFY(TestSupport::writeFile(path, "<IMG STYLE=\"top:1;left:2;width:30;height:40\" SRC=\"a.jpg\">\r\n"
                                             "<DIV STYLE=\"top:1;left:2;width:30;height:40\">\r\n</DIV>\r\n"));
        CpwPtk* page = widget(path, QSize(0, 0));
        page->OpenPtkFile(path);
        QCOMPARE(page->ItemCount(), 2);
        // Taken over unscaled: QRect lists left before top, so top 1, left 2 becomes (2, 1), and
        // the size stays 30 x 40.
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(2, 1, 30, 40));
        QCOMPARE(page->Item(1)->m_CurrentBound, QRect(2, 1, 30, 40));
    }

    // Page files come from anyone: a number beyond what a page can hold is
    // held to it as it is read, and the page opens and draws with its other
    // items.
    void holdsWildNumbersToThePage_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QRect>("bound");
        QTest::addColumn<int>("frameWidth");
        // The largest value a page number may take, in either direction.
        const int most = CUtil::PageValueLimit;
        QTest::newRow("picture box too wide")
            << QByteArray("<IMG STYLE=\"top:10;left:633;width:2147483647;height:100\" SRC=\"a.jpg\">\r\n")
            << QRect(633, 10, most, 100) << 0;
        QTest::newRow("annotation box too narrow")
            << QByteArray("<DIV STYLE=\"top:10;left:178;width:-2147483648;height:100\">\r\n<RTF>\r\n"
                          "{\\rtf1\\ansi x\\par\r\n}\r\n</RTF>\r\n</DIV>\r\n")
            << QRect(178, 10, -most, 100) << 0;
        // 2147483000 + 600 is only 47 short of the largest int, so adding a shadow or scaling up
        // could overflow. The top is held to the limit; the height is ordinary and stays 600.
        QTest::newRow("shadowed picture whose bottom is near the limit")
            << QByteArray("<IMG STYLE=\"top:2147483000;left:10;width:300;height:600\" SHADOW-WIDTH=\"6\" "
                          "SRC=\"a.jpg\">\r\n")
            << QRect(10, most, 300, 600) << 0;
        // Too large for a 32-bit integer. It is held to the limit with its sign kept and not read
        // as 0, which is what a failed toInt() would give.
        QTest::newRow("beyond any integer")
            << QByteArray("<IMG STYLE=\"top:-99999999999;left:5;width:20;height:99999999999\" SRC=\"a.jpg\">\r\n")
            << QRect(5, -most, 20, most) << 0;
        // The limit holds for a frame's numbers as well; the box of the picture is ordinary and
        // comes through unchanged.
        QTest::newRow("frame too wide")
            << QByteArray("<IMG STYLE=\"top:10;left:10;width:300;height:200\"\r\n\r\nSRC=\"a.jpg\" \r\n"
                          "FRAME=\"frmstyle:flat;frmcorner:square;frmwidth:2147483647;frmradius:4;frmcolor:#112233;"
                          "shwcolor:#445566;topscolor:#778899;bottomscolor:#aabbcc\">\r\n")
            << QRect(10, 10, 300, 200) << most;
    }

    void holdsWildNumbersToThePage()
    {
        QFETCH(QByteArray, element);
        QFETCH(QRect, bound);
        QFETCH(int, frameWidth);
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("page.ptk");
        // An ordinary picture stands before the wild one, so the test sees that a bad element does
        // not spoil its neighbour.
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:0;left:0;width:40;height:30\" SRC=\"a.jpg\">\r\n" + element)));

        // Read and drawn at the page's own size and at another.
        for (const QSize size : {QSize(800, 600), QSize(333, 200)}) {
            CpwPtk* page = loaded(path, size);
            QCOMPARE(page->ItemCount(), 2);
            // AfterLoaded() has drawn the page, so a page image proves that drawing coped with the
            // held numbers too.
            QVERIFY(!page->m_PageImage.isNull());
            QCOMPARE(page->Item(0)->m_PageBound, QRect(0, 0, 40, 30));
            // The same at both widget sizes: the bound is in page units and does not depend on
            // where it is shown.
            QCOMPARE(page->Item(1)->m_PageBound, bound);
            // Annotations have no frame, so the 0 in their row is not looked at.
            if (page->Item(1)->m_Type == CItem::eImage)
                QCOMPARE(static_cast<CImageItem*>(page->Item(1))->m_Frame.width, frameWidth);
        }
    }

    void neverMakesAPictureLargerThanThePageIsDrawn()
    {
        // A page of no width holding a picture far taller than any page.
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(
            path, pageWith("<IMG STYLE=\"top:493;width:453;height:99999999;left:247\" 3D-WIDTH=\"34\"\r\n"
                           "SRC=\"a.jpg\">\r\n",
                           "{width:0;height:695}")));

        // The page is taken as the size it is drawn at.
        CpwPtk* page = loaded(path);
        // The head says 0 x 695; with no usable width, the height is not used either.
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), QSize(800, 600));
        QCOMPARE(page->ItemCount(), 1);
        const auto* item = static_cast<CImageItem*>(page->Item(0));
        QVERIFY(!item->m_Display.isNull());
        // expandedTo() takes the larger value of each side, so equality means that the made
        // picture exceeds the drawing size in neither. The tall box must not lead to an image of
        // its own height.
        QVERIFY2(QSize(800, 600).expandedTo(item->m_Display.size()) == QSize(800, 600),
                 qPrintable(QStringLiteral("%1 x %2").arg(item->m_Display.width()).arg(item->m_Display.height())));
        // The part of it the page shows is drawn.
        QVERIFY(page->m_PageImage.pixelColor(500, 550) != QColor(Qt::white));

        // So is the overview's thumbnail of it.
        const QImage thumbnail = CpwPtk::GetPtkImage(path, nullptr, QSize(72, 70));
        QCOMPARE(thumbnail.size(), QSize(72, 70));
        QCOMPARE(CpwPtk::m_ptk->ItemCount(), 1);
        // GetPtkImage() leaves its page behind in m_ptk, which lets the test measure the picture
        // made for the thumbnail.
        const QSize made = static_cast<CImageItem*>(CpwPtk::m_ptk->Item(0))->m_Display.size();
        QVERIFY2(QSize(72, 70).expandedTo(made) == QSize(72, 70),
                 qPrintable(QStringLiteral("%1 x %2").arg(made.width()).arg(made.height())));
    }

    void tellsPageKindsByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("JPG in capitals") << "x.JPG" << true << false;
        QTest::newRow("tif") << "x.tif" << true << false;
        // The file holds a real picture, but the extension is not one of a picture page, so it is
        // read as a page file and found invalid.
        QTest::newRow("gif") << "x.gif" << false << true;
        QTest::newRow("no extension") << "x" << false << true;
        // The extension decides that this is a picture page before the file is opened; that it
        // cannot be read is a separate finding.
        QTest::newRow("missing") << "gone.jpg" << true << true;
        QTest::newRow("not a picture") << "broken.jpg" << true << true;
    }

    void tellsPageKindsByExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QFETCH(bool, invalid);
        writePicture(file("x.JPG"), QSize(40, 30));
        writePicture(file("x.tif"), QSize(40, 30));
        writePicture(file("x.gif.png"), QSize(40, 30));
        // Good picture data under both names, so a refusal can only come from the extension.
        QVERIFY(QFile::copy(file("x.gif.png"), file("x.gif")));
        QVERIFY(QFile::copy(file("x.gif.png"), file("x")));
        QVERIFY(TestSupport::writeFile(file("broken.jpg"), "not a picture"));

        CpwPtk* page = loaded(file(name), QSize(80, 60));
        QCOMPARE(page->m_PicturePage, picture);
        QCOMPARE(page->m_InvalidPage, invalid);
        if (invalid) {
            // The page shows the invalid-page picture at its own size.
            const QImage shown(QStringLiteral("System/invpage.bmp"));
            QCOMPARE(page->ItemCount(), 0);
            // The page takes the size of the error picture, not that of the 80 x 60 widget.
            QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), shown.size());
            QVERIFY(!page->m_InvalidPicture.isNull());
        } else {
            // A picture smaller than the page both ways stands centred at
            // its own size, never enlarged.
            QCOMPARE(page->ItemCount(), 1);
            // A 40 x 30 picture in an 80 x 60 widget leaves (80 - 40) / 2 = 20 at the side and (60
            // - 30) / 2 = 15 above.
            QCOMPARE(page->Item(0)->m_CurrentBound, QRect(20, 15, 40, 30));
        }
        QVERIFY(!page->m_PageImage.isNull());
    }

    void oddPageFilesReadAsMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TestSupport::OddFile>("odd");
        QTest::addColumn<qint64>("cap");
        const struct
        {
            const char* name;
            // Each kind of page has its own limit, and makeOddFile() gets it so that the "over the
            // cap" file exceeds the right one.
            qint64 cap;
        } pages[] = {{"odd.ptk", kPageFileCap}, {"odd.jpg", kPictureCap}};
        const TestSupport::OddFile odds[] = {TestSupport::OddFile::Fifo, TestSupport::OddFile::ZeroLink,
                                             TestSupport::OddFile::OverCap, TestSupport::OddFile::Folder,
                                             TestSupport::OddFile::DanglingLink};
        // In the same order as odds; a new kind of file needs an entry in both lists and a higher
        // count in the loop.
        const char* oddNames[] = {"fifo", "link to /dev/zero", "over the cap", "folder", "dangling link"};
        for (const auto& page : pages) {
            for (int i = 0; i < 5; ++i)
                QTest::addRow("%s: %s", page.name, oddNames[i]) << page.name << odds[i] << page.cap;
        }
    }

    // A page file or picture page that is no regular file within its cap
    // reads at once, as a missing one does (a folder, as ever, as nothing).
    void oddPageFilesReadAsMissing()
    {
        QFETCH(QString, name);
        QFETCH(TestSupport::OddFile, odd);
        QFETCH(qint64, cap);
        const QString path = file(name);
        QVERIFY(TestSupport::makeOddFile(path, odd, cap));
        // Opening a FIFO for reading blocks until someone opens it for writing, so a reader that
        // did not look at the file's type first would wait here. The check on Freed() below tells
        // whether the watchdog had to step in.
        TestSupport::FifoWatchdog watchdog(m_Dir->path());

        CpwPtk* page = nullptr;
        const qint64 took = TestSupport::timeOf([&] { page = loaded(path); });
        CpwPtk* missing = nullptr;
        // A missing file of the same extension takes the same way through the code. Comparing with
        // it in the same run keeps a slow machine from failing the test.
        const qint64 tookMissing =
            TestSupport::timeOf([&] { missing = loaded(file(QStringLiteral("gone.") + QFileInfo(name).suffix())); });
        QVERIFY2(took < tookMissing + TestSupport::kAnswerMs,
                 qPrintable(QStringLiteral("%1 ms, missing %2 ms").arg(took).arg(tookMissing)));
        QVERIFY(!watchdog.Freed());
        QCOMPARE(page->ItemCount(), 0);
        // A folder gives an empty page without the invalid mark, so there is nothing to compare
        // with the missing page.
        if (odd == TestSupport::OddFile::Folder) {
            QVERIFY(!page->m_InvalidPage);
            return;
        }
        QVERIFY(missing->m_InvalidPage);
        QCOMPARE(page->m_InvalidPage, true);
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), QSize(missing->m_PageWidth, missing->m_PageHeight));
    }

    void largePageFileReadWithinThreeTimesItsSize_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("one annotation over the whole file") << 1 << false;
        QTest::newRow("64 annotations of a megabyte, Latin-1") << 64 << true;
    }

    // A page file at its cap is read with no more than three times its size
    // in memory at any moment, the items' texts (twice its size) among
    // them: its bytes, its decoded text, its lines and its elements' texts
    // were held at once, about 430 MB for 64 MiB.
    void largePageFileReadWithinThreeTimesItsSize()
    {
        QFETCH(int, boxes);
        QFETCH(bool, latin1);
        const QString path = file(QStringLiteral("large.ptk"));
        // RTF in lines as a writer wraps them.
        const QByteArray line = (latin1 ? QByteArray("caf\xe9 ") : QByteArray("word ")).repeated(14) + "\\par\r\n";
        // Built here rather than with pageWith(), so that the parts can be written one by one and
        // the test never holds the whole page itself.
        const QByteArray head = "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n"
                                "<BODY>\r\n";
        const QByteArray tail = "</BODY>\r\n</PTK>\r\n";
        const QByteArray open = "<DIV STYLE=\"top:10;left:10;width:300;height:200\">\r\n<RTF>\r\n{\\rtf1\\ansi\r\n";
        const QByteArray close = "}\r\n</RTF>\r\n</DIV>\r\n";
        // Rounded down; the last box takes up what the division leaves over.
        const qint64 boxSize = (kPageFileCap - head.size() - tail.size()) / boxes;
        // The first box's text as the page keeps it: its lines without their
        // line ends, joined by line feeds.
        qint64 firstRtfSize = 0;
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(head) == head.size());
            for (int box = 0; box < boxes; ++box) {
                // The last box gets whatever is missing to the cap once the tail is counted, so
                // the file is exactly as large as allowed.
                qint64 size = box == boxes - 1 ? kPageFileCap - out.size() - tail.size() : boxSize;
                QVERIFY(out.write(open) == open.size());
                size -= open.size() + close.size();
                qint64 lines = 0;
                // Stops while between one and two lines' worth of room is left. The filler line
                // after it is thus at least one line long, and its length can never go below zero.
                for (; size >= 2 * line.size(); size -= line.size(), ++lines)
                    QVERIFY(out.write(line) == line.size());
                // Fills the box to the exact byte; two bytes of it are the line end.
                const QByteArray last = QByteArray(size - 2, 'x') + "\r\n";
                QVERIFY(out.write(last) == last.size());
                QVERIFY(out.write(close) == close.size());
                // The opening line, then each line one character shorter because CRLF becomes one
                // line feed, then the filler and the closing brace. With n lines of 76 bytes that
                // is 11 + 75n + last.size() + 1, one character for each byte in either encoding.
                if (box == 0)
                    firstRtfSize = QByteArray("{\\rtf1\\ansi").size() + lines * (line.size() - 1) + last.size() + 1;
            }
            QVERIFY(out.write(tail) == tail.size());
        }
        // Exactly at the cap a file must still be read; only a larger one is turned down.
        QCOMPARE(QFileInfo(path).size(), kPageFileCap);

        PtkPageState state;
        // Stays negative where the heap cannot be measured, which leads to the skip further down.
        qint64 peak = -1;
        QElapsedTimer clock;
        clock.start();
        {
            // Made after the file was written and before the read, and gone with the block, so the
            // figure covers the reading alone.
            TestSupport::PeakHeap heap;
            // Reads straight into a page state without a widget, so no page image or editor adds
            // to the memory measured.
            CPtkReader(state, QSize(800, 600), nullptr, true).OpenPtkFile(path);
            if (heap.ready())
                peak = heap.peak();
        }
        qInfo("read in %lld ms", clock.elapsed());
        QCOMPARE(state.m_Items.size(), boxes);
        const auto* first = qobject_cast<const CAnnoItem*>(state.m_Items.first());
        QVERIFY(first != nullptr && first->m_Inline);
        QCOMPARE(qint64(first->m_Rtf.size()), firstRtfSize);
        QVERIFY(first->m_Rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\n")));
        // The filler of "x" and the closing brace joined by a line feed: the end of the text was
        // read as well as its start.
        QVERIFY(first->m_Rtf.endsWith(QStringLiteral("xx\n}")));
        QVERIFY(first->m_Rtf.contains(latin1 ? QStringLiteral("caf\u00e9 caf\u00e9") : QStringLiteral("word word")));
        // Skipped only after the contents were checked, so the reading itself is tested on every
        // platform.
        if (peak < 0)
            QSKIP("the heap's peak cannot be told here (no allocation hooks and no writable /proc/self/clear_refs)");
        const QByteArray figures = QByteArray::number(double(peak) / (1 << 20), 'f', 1) + " MiB at the peak for a "
                                   + QByteArray::number(kPageFileCap >> 20) + " MiB page file";
        qInfo("%s", figures.constData());
        // The text is held in two-byte characters, so one-byte characters on disk take twice the
        // file's size. That leaves one more file size for everything else the reader holds at its
        // peak.
        QVERIFY2(peak <= 3 * kPageFileCap, figures.constData());
    }

    void oddPicturesShowTheErrorPicture_data()
    {
        QTest::addColumn<TestSupport::OddFile>("odd");
        // The helper adds the rows for the column declared above, which therefore has to come
        // first.
        TestSupport::addOddFileRows();
    }

    // A picture item whose file is no regular file within the picture cap
    // shows the error picture, as for a missing file, without waiting.
    void oddPicturesShowTheErrorPicture()
    {
        QFETCH(TestSupport::OddFile, odd);
        QVERIFY(TestSupport::makeOddFile(file("odd.jpg"), odd, kPictureCap));
        const QByteArray item = "<IMG STYLE=\"top:10;left:20;width:40;height:30\" SRC=\"%1\">\r\n";
        // replace() changes the byte array it is called on, so it works on a copy and the pattern
        // can be used again for the second page.
        QVERIFY(TestSupport::writeFile(file("odd.ptk"), pageWith(QByteArray(item).replace("%1", "odd.jpg"))));
        QVERIFY(TestSupport::writeFile(file("gone.ptk"), pageWith(QByteArray(item).replace("%1", "gone.jpg"))));
        TestSupport::FifoWatchdog watchdog(m_Dir->path());

        CpwPtk* page = nullptr;
        const qint64 took = TestSupport::timeOf([&] { page = loaded(file("odd.ptk")); });
        CpwPtk* missing = nullptr;
        const qint64 tookMissing = TestSupport::timeOf([&] { missing = loaded(file("gone.ptk")); });
        QVERIFY2(took < tookMissing + TestSupport::kAnswerMs,
                 qPrintable(QStringLiteral("%1 ms, missing %2 ms").arg(took).arg(tookMissing)));
        QVERIFY(!watchdog.Freed());
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(missing->ItemCount(), 1);
        const QImage shown = static_cast<CImageItem*>(page->Item(0))->m_Picture;
        const QImage error = static_cast<CImageItem*>(missing->Item(0))->m_Picture;
        QVERIFY(!error.isNull());
        // Compares the pixels: a FIFO or an oversized file must look just like a missing one.
        QCOMPARE(shown, error);
    }

    void anUnreadablePageWithoutItsPictureKeepsItsSize()
    {
        // Where "System/invpage.bmp" cannot be read, the page is still marked
        // unreadable and keeps its size; a picture once loaded is kept.
        const QString working = QDir::currentPath();
        CpwPtk* page = widget(file("gone.ptk"));
        page->m_PageWidth = 320;
        page->m_PageHeight = 240;
        // The temporary folder has no "System", so the relative path of the error picture leads
        // nowhere.
        QVERIFY(QDir::setCurrent(m_Dir->path()));
        page->HandleWrongPtk();
        // Put back straight after the call and before the checks on it, as a failed check returns
        // at once and later tests need the working folder.
        QVERIFY(QDir::setCurrent(working));
        QVERIFY(page->m_InvalidPage);
        QVERIFY(page->m_InvalidPicture.isNull());
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), QSize(320, 240));

        page->LoadInvalidPage();
        QVERIFY(!page->m_InvalidPicture.isNull());
        // The key changes when the image is loaded anew, so an equal key later means the same
        // picture was kept.
        const qint64 loaded = page->m_InvalidPicture.cacheKey();
        page->HandleWrongPtk();
        page->LoadInvalidPage();
        QCOMPARE(page->m_InvalidPicture.cacheKey(), loaded);
        // Neither call changes the page's size here, although a picture has been loaded in the
        // meantime.
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), QSize(320, 240));
        // Its background is left out.
        QCOMPARE(page->m_InvalidPicture.pixelColor(0, 0).alpha(), 0);
    }

    void aPicturePageIsDecodedAtTheSizeShown()
    {
        const QString path = file("big.jpg");
        writePicture(path, QSize(1600, 1200));
        CpwPtk* page = loaded(path);
        // The page knows the stored size of the picture although only a smaller one was decoded.
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), QSize(1600, 1200));
        auto* item = static_cast<CImageItem*>(page->Item(0));
        QCOMPARE(item->m_CurrentBound, QRect(0, 0, 800, 600));
        // Half the stored size each way, as 1600 x 1200 is shown at 800 x 600: no more pixels are
        // held than are shown.
        QCOMPARE(item->m_Picture.size(), QSize(800, 600));

        // Drawn at its stored size for another view, read again at that size.
        const QImage stored = CpwPtk::GetPtkImage(path, nullptr, QSize(0, 0));
        // A size of 0 x 0 asks for the stored size, so the smaller decode made for the widget must
        // not be reused and enlarged.
        QCOMPARE(stored.size(), QSize(1600, 1200));
        QVERIFY(near(stored.pixelColor(800, 600), pictureBlue));
    }

    void pagesThatNameThemselvesLoadOnce_data()
    {
        QTest::addColumn<QString>("named");
        QTest::newRow("itself") << QStringLiteral("self.ptk");
        QTest::newRow("through a second page") << QStringLiteral("other.ptk");
    }

    // A page whose head background and picture item name a page file (the
    // page itself, or a page that names it back) is read as it stands: the
    // named page is no picture, and is not read as a page in its place.
    void pagesThatNameThemselvesLoadOnce()
    {
        QFETCH(QString, named);
        // The page names the given file twice, as background and as picture, because each is
        // looked up in its own way. The annotation makes it an ordinary page otherwise.
        const auto naming = [](const QString& name) {
            return pageWith("<IMG STYLE=\"top:10;left:10;width:300;height:200\"\r\n\r\nSRC=\"" + name.toUtf8()
                                + "\">\r\n\r\n<DIV STYLE=\"top:300;left:10;width:300;height:100\">\r\n<RTF>\r\n"
                                  "{\\rtf1 words}\r\n</RTF>\r\n</DIV>\r\n",
                            "{width:800;height:600;background-image: url<" + name.toUtf8() + ">}");
        };
        QVERIFY(TestSupport::writeFile(file("self.ptk"), naming(named)));
        QVERIFY(TestSupport::writeFile(file("other.ptk"), naming(QStringLiteral("self.ptk"))));

        // Each within seconds where the product takes a fraction of one.
        QElapsedTimer clock;
        clock.start();
        CpwPtk* page = loaded(file("self.ptk"));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(page->ItemCount(), 2);
        // The name is kept even though it is no picture, so a save would not lose it.
        QCOMPARE(page->m_BackgroundImage, named);
        // No picture at all, whereas a missing picture file gets the error picture.
        QVERIFY(static_cast<CImageItem*>(page->Item(0))->m_Picture.isNull());

        clock.restart();
        QImage background(71, 73, QImage::Format_RGB32);
        background.fill(Qt::green);
        // The thumbnail takes another way into the reader than a widget does and has to end just
        // as quickly.
        const QImage thumbnail = CpwPtk::GetPtkImage(file("self.ptk"), &background, QSize(71, 73));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(thumbnail.size(), QSize(71, 73));
    }

    void longAnnotationDrawnAsThumbnailQuickly_data()
    {
        QTest::addColumn<QString>("rtf");
        QString sizes = QStringLiteral("{\\rtf1 ");
        // Sizes run through 16, 18 and so on to 46 half points, which is 8 to 23 points, and then
        // start again. Each group is 9 characters long, so 40 000 of them make the 360 KB.
        for (int i = 0; i < 40000; ++i)
            sizes += QStringLiteral("{\\fs%1 x}").arg(16 + 2 * (i % 16));
        QTest::newRow("40 000 sizes") << sizes + QLatin1Char('}');
    }

    // The overview draws each free-form page as a thumbnail on the GUI
    // thread: an annotation's text read, rescaled and drawn small costs
    // about its length, however many sizes it holds (360 KB of RTF here).
    void longAnnotationDrawnAsThumbnailQuickly()
    {
        QFETCH(QString, rtf);
        QVERIFY(TestSupport::writeFile(
            file("long.ptk"), pageWith("<DIV STYLE=\"top:20;left:20;width:760;height:560\">\r\n<RTF>\r\n" + rtf.toUtf8()
                                       + "\r\n</RTF>\r\n</DIV>\r\n")));
        QImage background(71, 73, QImage::Format_RGB32);
        background.fill(Qt::green);

        // The product takes a fraction of a second, a few seconds under the
        // sanitizers; rescaling each size in place took minutes. The limit
        // is on this thread's processor time, whatever else the machine runs.
        const auto threadMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            // Whole milliseconds: seconds times 1000 and nanoseconds divided by a million. Only
            // work done on the calling thread is counted, which is where the thumbnail is drawn.
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const qint64 start = threadMs();
        const QImage thumbnail = CpwPtk::GetPtkImage(file("long.ptk"), &background, QSize(71, 73));
        // Taken before any check, so the limit covers the drawing alone.
        const qint64 elapsed = threadMs() - start;
        QVERIFY2(elapsed < 20000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(thumbnail.size(), QSize(71, 73));
        // The page was really read; an empty one would have been quick as well.
        QCOMPARE(CpwPtk::m_ptk->ItemCount(), 1);
        // The box is drawn in its colour over the background.
        QCOMPARE(thumbnail.pixelColor(0, 0), QColor(Qt::green));
        // The box covers 760 of 800 by 560 of 600 units, about 67 x 68 of the thumbnail's 71 x 73
        // pixels. The text hides part of that, so a count above 100 is a modest demand that still
        // proves the box was drawn.
        int boxColour = 0;
        for (int y = 0; y < thumbnail.height(); ++y) {
            for (int x = 0; x < thumbnail.width(); ++x)
                boxColour += thumbnail.pixelColor(x, y) == QColor(0xa8, 0xff, 0xff) ? 1 : 0;
        }
        QVERIFY2(boxColour > 100, qPrintable(QString::number(boxColour)));
    }

    void rendersPageFilesForOtherViews()
    {
        // A page file with a picture in its top-left quarter, drawn on white
        // at its stored size and on the centre of a smaller background.
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<IMG STYLE=\"top:0;left:0;width:400;height:300\" SRC=\"a.jpg\">\r\n")));

        // No background and no size given: the page is drawn on white at 800 x 600.
        const QImage stored = CpwPtk::GetPtkImage(path, nullptr, QSize(0, 0));
        QCOMPARE(stored.size(), QSize(800, 600));
        QVERIFY(near(stored.pixelColor(200, 150), pictureBlue));
        QCOMPARE(stored.pixelColor(600, 450), QColor(Qt::white));

        QImage background(400, 300, QImage::Format_RGB32);
        background.fill(Qt::green);
        // The result has the size of the background, not the 800 x 600 passed in. The page is
        // halved to fit it, so the picture covers 200 x 150 and (300, 250) lies outside.
        const QImage onBackground = CpwPtk::GetPtkImage(path, &background, QSize(800, 600));
        QCOMPARE(onBackground.size(), QSize(400, 300));
        QCOMPARE(onBackground.pixelColor(300, 250), QColor(Qt::green));
        QVERIFY(near(onBackground.pixelColor(100, 75), pictureBlue));

        // The page drawn before leaves nothing behind.
        QVERIFY(TestSupport::writeFile(file("blank.ptk"), pageWith(QByteArray(), "{width:640;height:480}")));
        const QImage blank = CpwPtk::GetPtkImage(file("blank.ptk"), nullptr, QSize(0, 0));
        QCOMPARE(blank.size(), QSize(640, 480));
        // (200, 150) was blue in the page drawn first, so white here shows that none of its items
        // were left in the page GetPtkImage() keeps.
        QCOMPARE(blank.pixelColor(200, 150), QColor(Qt::white));

        // An unreadable page: the invalid-page picture stretched, on white
        // even on a background.
        const QImage invalid = CpwPtk::GetPtkImage(file("gone.ptk"), &background, QSize(0, 0));
        // The error picture decides the size, not the 400 x 300 background.
        QCOMPARE(invalid.size(), QImage(QStringLiteral("System/invpage.bmp")).size());
        // Where the masked picture leaves its background out, white shows.
        CpwPtk* unreadable = widget(file("gone.ptk"));
        unreadable->HandleWrongPtk();
        unreadable->LoadInvalidPage();
        // What the invalid page should look like is put together by hand: a white ground with the
        // masked picture on it.
        QImage expected(invalid.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        // The painter is a temporary and ends with this statement, so the image is complete and
        // free to be compared on the next line.
        QPainter(&expected).drawImage(0, 0, unreadable->m_InvalidPicture);
        QCOMPARE(invalid.convertToFormat(QImage::Format_RGB32), expected);
        QCOMPARE(invalid.pixelColor(0, 0), QColor(Qt::white));
    }

    void cleanEmptiesThePage()
    {
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<IMG STYLE=\"top:0;left:0;width:400;height:300\" SRC=\"a.jpg\">\r\n")));
        CpwPtk* page = loaded(path);
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(page->m_PageWidth, 800);
        QVERIFY(!page->m_FileVersion.isEmpty());
        // Asserted before Clean() so that its reset to false afterwards means something; the same
        // goes for the size and the version above.
        QVERIFY(page->Shared().m_ItemsFromFile);
        page->SetModified(true);
        // These marks are set by hand because loading a good page file leaves them off, and a
        // reset that does nothing would go unnoticed.
        page->m_PicturePage = true;
        page->m_InvalidPage = true;
        page->Shared().m_AnnotationsConverted = true;
        page->m_PageFolder = QStringLiteral("folder");

        page->Clean();
        QCOMPARE(page->ItemCount(), 0);
        QCOMPARE(page->m_PageWidth, 0);
        QCOMPARE(page->m_PageHeight, 0);
        QVERIFY(page->m_FileVersion.isEmpty());
        QVERIFY(page->m_PageFolder.isEmpty());
        QVERIFY(!page->Modified());
        QVERIFY(!page->m_PicturePage);
        QVERIFY(!page->m_InvalidPage);
        QVERIFY(!page->Shared().m_AnnotationsConverted);
        QVERIFY(!page->Shared().m_ItemsFromFile);
    }

    void aSecondLoadConvertsItsNewAnnotations()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<DIV STYLE=\"top:0;left:0;width:100;height:20\">\r\n<RTF>\r\n"
                                                      "{\\rtf1 first}\r\n</RTF>\r\n</DIV>\r\n")));
        CpwPtk* page = loaded(path);
        QVERIFY(static_cast<CAnnoItem*>(page->Item(0))->m_DisplayText.contains("first"));

        QVERIFY(TestSupport::writeFile(path, pageWith("<DIV STYLE=\"top:0;left:0;width:100;height:20\">\r\n<RTF>\r\n"
                                                      "{\\rtf1 second}\r\n</RTF>\r\n</DIV>\r\n")));
        // The same widget reads the file a second time, without BeforeLoading(), and gets new
        // items in place of the old.
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        QCOMPARE(page->ItemCount(), 1);
        // Display text is made from the RTF after loading. If the page still counted its
        // annotations as converted from the first load, the new one would be left without its
        // text.
        QVERIFY(static_cast<CAnnoItem*>(page->Item(0))->m_DisplayText.contains("second"));
    }

    void loadsOnALoadThreadIntoGuiThreadItems()
    {
        writePicture(file("a.jpg"), QSize(40, 30));
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, pageWith("<IMG STYLE=\"top:0;left:0;width:40;height:30\" SRC=\"a.jpg\">\r\n"
                                                      "<DIV STYLE=\"top:0;left:0;width:10;height:10\">\r\n</DIV>\r\n")));
        CpwPtk* page = widget(path);
        page->BeforeLoading();
        // ThreadedLoad() alone runs on the other thread; the steps before and after it stay on
        // this one.
        QThread* loader = QThread::create([page] { page->ThreadedLoad(nullptr); });
        loader->start();
        // This blocks the GUI thread without running its event loop, so the load must get by
        // without help from it. The limit turns a deadlock into a failed test.
        QVERIFY(loader->wait(10000));
        delete loader;
        QCOMPARE(page->ItemCount(), 2);
        for (int key = 0; key < 2; ++key) {
            // The loader thread is gone by now; items still belonging to it would get no events.
            QCOMPARE(page->Item(key)->thread(), QThread::currentThread());
            // A QObject cannot have a parent that lives in another thread, so the items are still
            // without one after the read.
            QVERIFY(page->Item(key)->parent() == nullptr);
        }
        page->AfterLoaded();
        QCOMPARE(page->m_PageImage.size(), QSize(800, 600));
    }

    void drawsTheRenderedPageIntoTheBook()
    {
        writePicture(file("a.jpg"), QSize(40, 30));
        CpwPtk* page = loaded(file("a.jpg"), QSize(80, 60));
        QImage target(100, 100, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        QCOMPARE(page->DrawOnTo(nullptr, QPoint(10, 10), &painter), 1);
        painter.end();
        // The 40 x 30 picture sits at (20, 15) on the page and the page is drawn at (10, 10), so
        // it covers 30 to 69 across and 25 to 54 down. (50, 40) is its middle.
        QVERIFY(near(target.pixelColor(50, 40), pictureBlue));
        QCOMPARE(target.pixelColor(5, 5), QColor(Qt::black));
        // Without a painter nothing is drawn and the answer is 0, not a crash.
        QCOMPARE(page->DrawOnTo(nullptr, QPoint(), nullptr), 0);

        // After the book was resized to another shape, the page is rendered
        // anew at its size instead of being stretched: the picture keeps its
        // proportions.
        page->setGeometry(0, 0, 40, 60);
        target.fill(Qt::black);
        QPainter resized(&target);
        QCOMPARE(page->DrawOnTo(nullptr, QPoint(0, 0), &resized), 1);
        resized.end();
        QVERIFY(near(target.pixelColor(20, 30), pictureBlue));
        // (20, 5) lies above the picture, and the next check shows that the page's own ground was
        // drawn there over the black.
        QVERIFY(!near(target.pixelColor(20, 5), pictureBlue));
        QVERIFY(target.pixelColor(20, 5) != QColor(Qt::black));
        // DrawOnTo() itself renewed the page image, as nothing was loaded in between.
        QCOMPARE(page->m_PageImage.size(), QSize(40, 60));

        // A widget without a rendered page draws nothing.
        CpwPtk* empty = widget(QString());
        QPainter again(&target);
        QCOMPARE(empty->DrawOnTo(nullptr, QPoint(), &again), 0);
    }

    // ------------------------------------------------------------ new files

    void givesPicturePagesAFileOfTheirOwn()
    {
        const QString picture = file("beach.jpg");
        writePicture(picture, QSize(80, 60));
        // Takes the first name the save would choose, so that the page has to go on to
        // "beach1.ptk".
        QVERIFY(TestSupport::writeFile(file("beach.ptk"), "taken"));
        CpwPtk* page = loaded(picture, QSize(80, 60));
        const int changes = m_Book->Doc()->m_PageChangeCount;

        // A picture page is not written over its picture: the save makes a page file beside it,
        // and the widget belongs to that file from then on.
        QVERIFY(page->SavePtkFile(QString()));
        QCOMPARE(page->ContentUrl(), file("beach1.ptk"));
        QVERIFY(!page->m_PicturePage);
        // The album refers to the page by its file, so a new file name changes the album too, and
        // the page change count goes up by one.
        QVERIFY(m_Window.m_Modified);
        QCOMPARE(m_Book->Doc()->m_PageChangeCount, changes + 1);
        // The picture is named with its full path here, although it lies in the same folder as the
        // page.
        QVERIFY(readFile(file("beach1.ptk")).contains("SRC=\"" + picture.toUtf8() + "\">"));
        QCOMPARE(readFile(file("beach.ptk")), QByteArray("taken"));

        // Shown unscaled in a larger widget, it is written as it is shown,
        // and reads back to the same place and size.
        CpwPtk* centred = loaded(picture, QSize(200, 150));
        // Centred: (200 - 80) / 2 = 60 from the left and (150 - 60) / 2 = 45 from the top.
        QCOMPARE(centred->Item(0)->m_CurrentBound, QRect(60, 45, 80, 60));
        QVERIFY(centred->SavePtkFile(QString()));
        // "beach.ptk" and "beach1.ptk" are both taken by now, so this page becomes "beach2.ptk".
        const QByteArray written = readFile(file("beach2.ptk"));
        // The new page has the size of the widget and not that of the picture; with the picture's
        // size, the margin around it would be lost.
        QVERIFY(written.contains("{width:200;height:150}"));
        QVERIFY(written.contains("top:45;left:60;width:80;height:60"));
        QCOMPARE(loaded(file("beach2.ptk"), QSize(200, 150))->Item(0)->m_CurrentBound, QRect(60, 45, 80, 60));
    }

    void aPageWithoutFileGetsOneInTheAlbum()
    {
        // The folder is made beforehand because saving a page does not create it.
        QVERIFY(QDir().mkpath(file("Trip_opf_files")));
        m_Window.m_Path = file("Trip.opf");
        CpwPtk* page = loaded(QString());
        QVERIFY(page->SavePtkFile(QString()));
        QCOMPARE(page->ContentUrl(), file("Trip_opf_files/Page.ptk"));
        QCOMPARE(readFile(file("Trip_opf_files/Page.ptk")), emptyPage800x600);
        QVERIFY(m_Window.m_Modified);

        // Where the page file cannot be written, the page keeps no name.
        m_Window.m_Path = file("Gone.opf");
        // The folder "Gone_opf_files" does not exist, so the write fails. SaveEmptyPtkFile(), in
        // contrast, makes that folder itself.
        CpwPtk* other = loaded(QString());
        QVERIFY(!other->SavePtkFile(QString()));
        // A name kept after a failed write would point at a file that was never made.
        QVERIFY(other->ContentUrl().isEmpty());
    }

    void aCopiedPageNamesAPictureFromAFolderWithAnAngleBracket_data()
    {
        QTest::addColumn<bool>("copyPictures");
        QTest::addColumn<bool>("linked");
        QTest::newRow("pictures carried") << true << false;
        QTest::newRow("pictures left where they are") << false << false;
        QTest::newRow("a linked picture carried") << true << true;
        QTest::newRow("a linked picture left where it is") << false << true;
    }

    void aCopiedPageNamesAPictureFromAFolderWithAnAngleBracket()
    {
        QFETCH(bool, copyPictures);
        QFETCH(bool, linked);
        // The picture's folder holds ">", the character that ends a picture
        // element: the page and its copy carry it encoded, and the copy
        // reads back with the element whole, the frame after the name
        // included.
        const QString pictures = file(QStringLiteral("pi>cs"));
        const QString pages = file(QStringLiteral("pages"));
        const QString dest = file(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(pages) && QDir().mkpath(dest));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(pictures + QStringLiteral("/x.png")));
        // Parsed from attribute text by the program's own reader, so the frame is one a page file
        // could hold.
        const _EImgFrame frame =
            CUtil::GetFrame(QStringLiteral(" FRAME=\"frmstyle:flat;frmwidth:4\""), QStringLiteral("FRAME"));
        const CImageItem item(pictures + QStringLiteral("/x.png"), QColor(), frame, false, false,
                              QRect(20, 10, 40, 30), false, QString(), nullptr);
        const QString page = pages + QStringLiteral("/p.ptk");
        // The element is written by the item itself, so the ">" in the folder's name is encoded
        // the way the program does it.
        QByteArray element = item.ElementText(pages).toUtf8();
        if (linked)
            element = "<A HREF=\"http://example.invalid/\">" + element.trimmed() + "</A>\r\n";
        TestSupport::writeFile(page, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n"
                                     "<BODY>\r\n"
                                         + element
                                         + "<DIV STYLE=\"top:100;left:100;width:200;height:50\">\r\n"
                                           "<RTF>{\\rtf1 note}</RTF>\r\n</DIV>\r\n</BODY>\r\n</PTK>\r\n");

        QVERIFY(CpwPtk::CopyPtkFile(page, dest, copyPictures, false, false));
        CpwPtk* copy = loaded(dest + QStringLiteral("/p.ptk"));
        QCOMPARE(copy->ItemCount(), 2);
        QCOMPARE(copy->Item(0)->m_Type, int(CItem::eImage));
        const auto* copied = static_cast<CImageItem*>(copy->Item(0));
        // A carried picture is named in the new folder; one left behind is still named where it
        // was, although the page now lies elsewhere.
        QCOMPARE(copied->m_Path, copyPictures ? dest + QStringLiteral("/x.png") : pictures + QStringLiteral("/x.png"));
        QCOMPARE(copied->m_PageBound, QRect(20, 10, 40, 30));
        // The frame comes after the name in the element. Had the ">" of the folder ended the
        // element early, the frame would be missing.
        QVERIFY(copied->m_HasFrame);
        // The annotation behind the picture shows that reading went on at the right place.
        QCOMPARE(copy->Item(1)->m_Type, int(CItem::eAnnotation));
    }

    void makesEmptyPageFilesByFreeNames()
    {
        m_Window.m_Path = file("Trip.opf");
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), file("Trip_opf_files/Page.ptk"));
        // The file is made at once, empty, which is what makes the next call choose another name.
        QCOMPARE(QFileInfo(file("Trip_opf_files/Page.ptk")).size(), 0);
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), file("Trip_opf_files/Page1.ptk"));

        QVERIFY(TestSupport::writeFile(file("Trip_opf_files/Page3.ptk"), ""));
        // A folder holds a name just as a file does: with Page and Page1 made above, Page2 a
        // folder and Page3 a file, the next free one is Page4.
        QVERIFY(QDir().mkpath(file("Trip_opf_files/Page2.ptk")));
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), file("Trip_opf_files/Page4.ptk"));

        // Only the last dot becomes "_"; the earlier one stays in the folder's name.
        m_Window.m_Path = file("My.Trip.opf");
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), file("My.Trip_opf_files/Page.ptk"));

        QVERIFY(QDir().mkpath(file("photos")));
        // The album path is a folder itself, so the page goes straight into it and no "_files"
        // folder is made.
        m_Window.m_Path = file("photos");
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), file("photos/Page.ptk"));

        // No album: nothing made. A folder that cannot be made: no name.
        m_Window.m_Path.clear();
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), QString());
        // The album's own folder does not exist. It is not created on the way, as the last check
        // shows.
        m_Window.m_Path = file("missing/Trip.opf");
        QCOMPARE(CpwPtk::SaveEmptyPtkFile(), QString());
        QVERIFY(!QFileInfo::exists(file("missing")));
    }

    void namesDroppedPicturesByFreeNames()
    {
        CpwPtk* page = widget(file("p.ptk"));
        QCOMPARE(page->GetNonExistingImageFile(), file("image.jpg"));
        // Asked twice, it gives the same name: unlike SaveEmptyPtkFile(), it only looks for a free
        // name and makes no file.
        QCOMPARE(page->GetNonExistingImageFile(), file("image.jpg"));
        QVERIFY(TestSupport::writeFile(file("image.jpg"), "x"));
        QCOMPARE(page->GetNonExistingImageFile(), file("image1.jpg"));
    }

    // ------------------------------------------------------------ kinds and events

    void bothKindsMakeTheFreeFormWidgets()
    {
        // The picture kind borrows the widgets the free-form kind lends it
        // when it registers.
        const QList<IPluginPageFactory*> saved = std::exchange(CContent::PageFactories, {});
        // Registers its page kinds in the list emptied above, so the test works with those and no
        // others.
        PtkInitialization();
        // Also runs when a check fails and returns. The kinds registered here are deleted before
        // the saved list is put back, as their only pointers are in the list being replaced.
        const auto restore = qScopeGuard([&saved] {
            qDeleteAll(CContent::PageFactories);
            CContent::PageFactories = saved;
        });
        CP* page = m_Book->MakePage(file("x.jpg"), 0);
        CpfImage pictures;
        std::unique_ptr<CPageWidget> made(pictures.CreateWidget(page, 0, 10, 10));
        QVERIFY(qobject_cast<CpwPtk*>(made.get()));
        std::unique_ptr<CPgWidget> onScreen(pictures.CreatePgWidget(made.get(), 1, 10, 10));
        QVERIFY(qobject_cast<CPtkPgWidget*>(onScreen.get()));
        // Destroyed first, because it was made for the page widget in "made".
        onScreen.reset();

        std::unique_ptr<CPageWidget> free(m_Kind->CreateWidget(page, 0, 10, 10));
        QVERIFY(qobject_cast<CpwPtk*>(free.get()));
    }

    void theEditorSavesAndRedrawsOnRequest()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = loaded(path);
        QEvent save(CustomEvent::SavePageFile);
        // sendEvent() returns only after the editor has handled the event, so the file can be read
        // right away.
        QCoreApplication::sendEvent(page->Editor(), &save);
        QCOMPARE(readFile(path), emptyPage800x600);
    }

    void aRedrawRequestRedrawsThePageLaterWithoutWaiting()
    {
        const QString path = file("page.ptk");
        QVERIFY(TestSupport::writeFile(path, QByteArray()));
        CpwPtk* page = loaded(path);
        // A page picture with pixels counts each redraw of the page.
        page->m_Page->m_Image = new CPageImage(page->m_Page, 10, 10);
        const CPageImage* picture = page->m_Page->m_Image;
        QElapsedTimer clock;
        clock.start();
        QEvent redraw(CustomEvent::RedrawPagePicture);
        QCoreApplication::sendEvent(page->Editor(), &redraw);
        QVERIFY2(clock.elapsed() < 20, qPrintable(QString::number(clock.elapsed())));
        // Still 0 after the request returned: the redraw is put off, not done inside the event.
        QCOMPARE(picture->m_RefreshCount, 0);
        // Lets the event loop run, which the delayed redraw needs in order to happen.
        QTRY_COMPARE_WITH_TIMEOUT(picture->m_RefreshCount, 1, 2000);
        // Measured from before the request, so the redraw came at least 20 ms later and not merely
        // at the next turn of the event loop.
        QVERIFY2(clock.elapsed() >= 20, qPrintable(QString::number(clock.elapsed())));
    }
};

BREVADO_TEST_CLASS(TestPtkPage)

#include "tst_ptkpage.moc"
