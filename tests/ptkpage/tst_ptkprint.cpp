/*
 * Checks what a page widget puts on paper by printing onto an in-memory white image and measuring
 * the result pixel by pixel. A test usually writes a PNG and a page file into a temporary folder,
 * loads them into a widget, prints through PrintOnTo or PrintPtkPage, and compares the area
 * covered by a marker colour with a rectangle worked out by hand. The fixture state is rebuilt
 * around each test, and the album window registered there points into the current book, so the
 * teardown order matters. The last test puts a second thread on the same page to check that
 * loading and printing exclude each other.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IAlbumWindow.h"
#include "flipview/bookfixtures.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// Colours no page background or paper has, drawn exactly (PNG pictures,
// opaque boxes), so that each can be found pixel by pixel.
const QRgb paperWhite = 0xFFFFFFFF;
// Its channels are 192, 224 and 240, far enough from white, red and blue that the small tolerance
// used for it cannot mix them up.
const QRgb backgroundColour = 0xFFC0E0F0;
const QRgb pictureRed = 0xFFFF0000;
const QRgb boxBlue = 0xFF0000FF;

// The album window printing saves through.
class PrintAlbumWindow : public IAlbumWindow
{
public:
    QString AlbumPath() const override { return QString(); }
    bool HasBookView() const override { return m_HasView; }
    CFlipdoc* BookDocument() const override { return m_Document; }
    void setModified(bool) override {}

    // Cleared by the test in which edits have nowhere to be saved; with it set, a modified page is
    // written to its file during the print.
    bool m_HasView = true;
    // Borrowed from the book of the running test, so it must not be used once that book is gone.
    CFlipdoc* m_Document = nullptr;
};

// Builds a whole page file with CR LF line ends. An empty head leaves out the HEAD block
// altogether, which gives a page without a stored size. The body must end with its own line end,
// because the closing tag follows it directly.
QByteArray printPage(const QByteArray& body, const QByteArray& head = "{width:800;height:600}")
{
    QByteArray text = "<!-- Version 1.0 -->\r\n<PTK>\r\n";
    if (!head.isEmpty())
        text += "<HEAD>\r\n" + head + "\r\n</HEAD>\r\n";
    return text + "<BODY>\r\n" + body + "</BODY>\r\n</PTK>\r\n";
}

// The style lists top before left, the reverse of QRect's argument order: QRect(20, 10, 60, 40)
// becomes top:10;left:20;width:60;height:40. The extra attributes are put straight after the
// closing quote of SRC, so they must begin with a blank.
QByteArray pictureElement(const QRect& r, const QByteArray& source, const QByteArray& extra = QByteArray())
{
    return QStringLiteral("<IMG STYLE=\"top:%1;left:%2;width:%3;height:%4\" SRC=\"")
               .arg(r.top())
               .arg(r.left())
               .arg(r.width())
               .arg(r.height())
               .toUtf8()
           + source + "\"" + extra + ">\r\n";
}

// The fill is written as #0000ff, the same colour as boxBlue, so that areaOf can find the box on
// paper. Without RTF the element still carries its RTF tags, with only an empty line between them.
QByteArray boxElement(const QRect& r, const QByteArray& rtf = QByteArray())
{
    return QStringLiteral("<DIV STYLE=\"top:%1;left:%2;width:%3;height:%4;background-color:#0000ff\">\r\n<RTF>\r\n")
               .arg(r.top())
               .arg(r.left())
               .arg(r.width())
               .arg(r.height())
               .toUtf8()
           + rtf + "\r\n</RTF>\r\n</DIV>\r\n";
}

// PNG is lossless, so the colour read back is exactly the one filled in here. A failed check
// returns only from this helper: the calling test is marked as failed but runs on.
void writePng(const QString& path, QSize size, QRgb colour = pictureRed)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QVERIFY2(picture.save(path, "PNG"), qPrintable(path));
}

// The page background, printed scaled: a step or two off at most.
bool nearBackground(QRgb pixel)
{
    // For red, 190 to 194 passes around 192. Bare paper has 255 there, so it is never taken for
    // background.
    return qAbs(qRed(pixel) - qRed(backgroundColour)) <= 2 && qAbs(qGreen(pixel) - qGreen(backgroundColour)) <= 2
           && qAbs(qBlue(pixel) - qBlue(backgroundColour)) <= 2;
}

// A new QImage has undefined pixels, hence the fill. The 32-bit format is the one areaOf relies on
// when it reads whole lines.
QImage blankPaper(QSize size)
{
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(paperWhite);
    return paper;
}

// The smallest rectangle holding every pixel of exactly that colour, and
// how many there are.
QRect areaOf(const QImage& image, QRgb colour, int* count = nullptr)
{
    QRect area;
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Valid only for 32-bit images, where a line is an array of QRgb. The comparison below
        // takes in the alpha byte too, so the colours searched for must be opaque.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == colour) {
                // Uniting with the null start rectangle gives the pixel itself. Hits at (3, 5) and
                // (7, 6) alone give QRect(3, 5, 5, 2).
                area |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    // The rectangle alone does not show that it is filled. Callers that need this compare the
    // count with width times height.
    if (count != nullptr)
        *count = found;
    return area;
}

// A page whose print has the load thread start reading it too, right after
// the print's own read, and tells whether that load could end while the
// print went on.
class RacedPage : public CpwPtk
{
public:
    using CpwPtk::CpwPtk;
    // The thread works on this object, so it has to end before the page is taken apart. The member
    // that owns the thread is destroyed only after this body has run.
    ~RacedPage() override
    {
        if (m_Loader != nullptr)
            m_Loader->wait(20000);
    }

    _ELoadStatus ThreadedLoad(ILoadThread* thread) override
    {
        // The print's own read is finished first, so the second load competes with the rest of the
        // print and not with this read.
        const _ELoadStatus status = CpwPtk::ThreadedLoad(thread);
        // At most one extra load is started. The thread calls the base version by name, so it does
        // not come back through this override and start another.
        if (m_Race && m_Loader == nullptr) {
            m_Loader.reset(QThread::create([this] { CpwPtk::ThreadedLoad(nullptr); }));
            m_Loader->start();
            // Far longer than the load takes when nothing holds it up.
            m_LoadEndedDuringPrint = m_Loader->wait(300);
        }
        // The print gets the status of its own read, whatever the second load did.
        return status;
    }

    // Stays off during the ordinary load at the start of the test, so that only the read made by
    // the print starts the race.
    bool m_Race = false;
    // True when the second load finished within the 300 ms given to it, which would mean that the
    // print did not hold it back.
    bool m_LoadEndedDuringPrint = false;
    std::unique_ptr<QThread> m_Loader;
};

} // namespace

// Qt Test runs init before and cleanup after each test function and each of its data rows, so no
// row sees files, pages or widgets left by another.
class TestPtkPrint : public QObject
{
    Q_OBJECT

private:
    // The widget gets its size before anything is loaded, since the layout of a page can depend on
    // it. The fixture keeps ownership, so the returned pointer is good until cleanup.
    CpwPtk* widget(const QString& url, QSize size)
    {
        auto* pageWidget = new CpwPtk(m_Book->MakePage(url, 0));
        pageWidget->setGeometry(0, 0, size.width(), size.height());
        m_Widgets.emplace_back(pageWidget);
        return pageWidget;
    }

    // Reads path into a widget of size as the book's load cycle does.
    CpwPtk* loaded(const QString& path, QSize size)
    {
        CpwPtk* page = widget(path, size);
        // The three steps must come in this order. ThreadedLoad is called directly here, without a
        // thread object, so the page is complete when the function returns.
        page->BeforeLoading();
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        return page;
    }

    // PrintOnTo onto paper, with the page rectangle the whole paper.
    static int print(CpwPtk* page, QImage& paper, const QRect& client)
    {
        // The painter is destroyed on return, so painting on the image has ended before a test
        // looks at its pixels. The tests expect 1 for a printed page and 0 when only the
        // background was put down.
        QPainter painter(&paper);
        return page->PrintOnTo(&painter, paper.rect(), client);
    }

    // Only forms the path inside the temporary folder; nothing is created.
    QString file(const QString& name) const { return m_Dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CpfPtk> m_Kind;
    std::unique_ptr<TestBook> m_Book;
    // Holds pointers and not widgets, so the addresses handed out by widget() stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<CpwPtk>> m_Widgets;
    PrintAlbumWindow m_Window;

private slots:
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        m_Kind = std::make_unique<CpfPtk>();
        m_Book = std::make_unique<TestBook>(m_Kind.get());
        // The pages here are right-hand pages: their background is this
        // colour, prepared as the book view's print command finds it.
        CPageBackgroundMgr* pool = m_Book->Doc()->m_PageBackgroundMgr;
        // The mask removes the alpha byte: 0xFFC0E0F0 becomes 0xC0E0F0, which fits a positive int.
        pool->SetDefaultRightBackground(QString(), false, false, int(backgroundColour & 0xFFFFFFu));
        pool->DefaultImage(false, false);
        // Brings back m_HasView, which an earlier test may have cleared. The document must be set
        // after this assignment, as it resets that member as well.
        m_Window = PrintAlbumWindow();
        m_Window.m_Document = m_Book->Doc();
        SetAlbumWindow(&m_Window);
    }

    void cleanup()
    {
        // The order goes from user to used: the global window pointer first, as it leads to the
        // book's document, then the widgets made from the book's pages, then the book, and last
        // the page kind it was given.
        SetAlbumWindow(nullptr);
        m_Widgets.clear();
        m_Book.reset();
        m_Kind.reset();
        m_Dir.reset();
    }

    // ------------------------------------------------------------ picture pages

    void placesAPicturePageAsItStandsOnThePage_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("printed");
        // 200 x 150 on the page, 25 units down, mapped at twice the size.
        QTest::newRow("larger than the page") << QSize(400, 300) << QSize(200, 200) << QRect(10, 20, 400, 400)
                                              << QRect(10, 70, 400, 300);
        // The picture is not enlarged to the page: it sits at (50, 75) in the 200 x 200 widget,
        // and the client doubles that to (100, 150) with 200 x 100.
        QTest::newRow("smaller: its own size, centred") << QSize(100, 50) << QSize(200, 200)
                                                        << QRect(0, 0, 400, 400) << QRect(100, 150, 200, 100);
        // 100 x 400 shrinks to 50 x 200 and starts 75 units in. The client has the widget's size,
        // so only its offset of 5 is added: x is 80 and y is 5.
        QTest::newRow("taller than the page") << QSize(100, 400) << QSize(200, 200) << QRect(5, 5, 200, 200)
                                              << QRect(80, 5, 50, 200);
    }

    void placesAPicturePageAsItStandsOnThePage()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, widgetSize);
        QFETCH(QRect, client);
        QFETCH(QRect, printed);
        const QString path = file("photo.png");
        writePng(path, picture);
        CpwPtk* page = loaded(path, widgetSize);
        // The picture file itself is the page here, so there is no page file with elements around
        // it.
        QVERIFY(page->m_PicturePage);

        // Larger than each client rectangle, so paint that strays outside would still land on the
        // image and enlarge the measured area.
        QImage paper = blankPaper(QSize(500, 500));
        QCOMPARE(print(page, paper, client), 1);
        int count = 0;
        QCOMPARE(areaOf(paper, pictureRed, &count), printed);
        // All of it, over the background printed first.
        QCOMPARE(count, printed.width() * printed.height());
        // In two of the rows this pixel lies outside the client rectangle, so the background has
        // to cover the whole page rectangle and not just the client.
        QVERIFY(nearBackground(paper.pixel(2, 2)));
    }

    void aPictureThatCannotBeReadPrintsNothing_data()
    {
        QTest::addColumn<bool>("headerOnly");
        QTest::newRow("a picture without pixels") << false;
        QTest::newRow("a file whose picture is cut off") << true;
    }

    void aPictureThatCannotBeReadPrintsNothing()
    {
        QFETCH(bool, headerOnly);
        CpwPtk* page = nullptr;
        if (headerOnly) {
            // The size can be read from the head, the picture not at all.
            const QString path = file("cut.png");
            writePng(path, QSize(400, 300));
            QFile cut(path);
            // Half the file keeps the PNG header at its start, where the size stands, while the
            // pixel data breaks off.
            QVERIFY(cut.resize(cut.size() / 2));
            page = widget(path, QSize(200, 200));
            // Set before the load, so that the load can produce an item although its picture
            // cannot be decoded. The item count checked below shows that the 0 from printing is
            // not simply that of an empty page.
            page->m_DecodeOnDraw = true;
            page->ThreadedLoad(nullptr);
            QCOMPARE(page->ItemCount(), 1);
        } else {
            // This page has no file and is never loaded, so the picture item, the page kind and
            // the 200 x 200 page size are put in by hand.
            page = widget(QString(), QSize(200, 200));
            page->InsertItem(new CImageItem(QRect(0, 0, 200, 200), QImage(), nullptr));
            page->m_PicturePage = true;
            page->m_PageWidth = 200;
            page->m_PageHeight = 200;
        }

        QImage paper = blankPaper(QSize(300, 300));
        QCOMPARE(print(page, paper, QRect(10, 10, 200, 200)), 0);
        // The background only.
        QVERIFY(nearBackground(paper.pixel(2, 2)));
        // Looks at the whole sheet: a pixel that is neither untouched white nor background means
        // that something of the broken picture was drawn. The first one found ends the test with
        // its position.
        for (int y = 0; y < paper.height(); ++y) {
            for (int x = 0; x < paper.width(); ++x) {
                if (paper.pixel(x, y) != paperWhite && !nearBackground(paper.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("printed at %1, %2").arg(x).arg(y)));
            }
        }
    }

    // ------------------------------------------------------------ free-form pages

    void fitsTheItemsToTheClientRectangle_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("printed");
        const QByteArray stored = "{width:800;height:600}";
        // Fitted afresh from the stored bound, not left as fitted to the
        // widget (which shows it at half the size).
        QTest::newRow("at the stored size") << stored << QSize(400, 300) << QRect(50, 40, 800, 600)
                                            << QRect(70, 50, 60, 40);
        // At half size the bound (20, 10, 60, 40) becomes (10, 5, 30, 20), and the client's corner
        // (10, 10) is added.
        QTest::newRow("at half the stored size") << stored << QSize(400, 300) << QRect(10, 10, 400, 300)
                                                 << QRect(20, 15, 30, 20);
        // The width allows a scale of 0.5 and the height 1, so 0.5 is used. The page is then 300
        // high in a client of 600, which leaves 150 above it: y is 150 + 5.
        QTest::newRow("another shape: centred") << stored << QSize(400, 300) << QRect(0, 0, 400, 600)
                                                << QRect(10, 155, 30, 20);
        // A head without size: the page is laid out at the widget's size.
        QTest::newRow("no stored size") << QByteArray() << QSize(200, 100) << QRect(0, 0, 400, 200)
                                        << QRect(40, 20, 120, 80);
    }

    void fitsTheItemsToTheClientRectangle()
    {
        QFETCH(QByteArray, head);
        QFETCH(QSize, widgetSize);
        QFETCH(QRect, client);
        QFETCH(QRect, printed);
        // 30 x 20 has the proportions of the 60 x 40 element, so the red fills the element's bound
        // and can be measured as that bound.
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        QVERIFY(writeFile(path, printPage(pictureElement(QRect(20, 10, 60, 40), "a.png"), head)));
        CpwPtk* page = loaded(path, widgetSize);

        QImage paper = blankPaper(QSize(900, 700));
        QCOMPARE(print(page, paper, client), 1);
        int count = 0;
        QCOMPARE(areaOf(paper, pictureRed, &count), printed);
        QCOMPARE(count, printed.width() * printed.height());
    }

    void anItemOverAnEdgeEndsAtIt_data()
    {
        QTest::addColumn<QRect>("bound");
        QTest::addColumn<QRect>("printed");
        // Into (20, 30) 400 x 300, from a page that maps nothing.
        QTest::newRow("inside") << QRect(10, 10, 100, 50) << QRect(30, 40, 100, 50);
        // An item over an edge is moved back and not cut. It would run from 370 to 470 while the
        // rectangle ends at 420, so it starts at 320 and keeps its width of 100.
        QTest::newRow("over the right edge") << QRect(350, 10, 100, 50) << QRect(320, 40, 100, 50);
        QTest::newRow("over the bottom edge") << QRect(10, 280, 100, 50) << QRect(30, 280, 100, 50);
        // Too wide to be moved in, so it takes the full width of 400 from the left edge at 20. The
        // next row does the same with the height.
        QTest::newRow("wider than the rectangle") << QRect(50, 10, 500, 50) << QRect(20, 40, 400, 50);
        QTest::newRow("taller than the rectangle") << QRect(10, 20, 100, 400) << QRect(30, 30, 100, 300);
    }

    void anItemOverAnEdgeEndsAtIt()
    {
        QFETCH(QRect, bound);
        QFETCH(QRect, printed);
        // Neither the page nor the widget has a size: the items keep their
        // bounds as they are.
        CpwPtk* page = widget(QString(), QSize(0, 0));
        page->InsertItem(new CAnnoItem(QStringLiteral("0000ff"), true, QString(), bound, false, false, QString(),
                                       nullptr));
        QImage paper = blankPaper(QSize(600, 500));
        {
            // The inner block ends the painter before the image is measured.
            QPainter painter(&paper);
            page->PrintPtkPage(painter, QRect(20, 30, 400, 300));
        }
        int count = 0;
        QCOMPARE(areaOf(paper, boxBlue, &count), printed);
        QCOMPARE(count, printed.width() * printed.height());
        // The shifting and shrinking apply to the paper only; the item keeps the bound it had.
        QCOMPARE(page->Item(0)->m_CurrentBound, bound);
    }

    void printingLeavesTheItemsAsShown()
    {
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        QVERIFY(writeFile(path, printPage(pictureElement(QRect(100, 100, 200, 100), "a.png")
                                          + boxElement(QRect(400, 300, 300, 100),
                                                       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Big words}"))));
        CpwPtk* page = loaded(path, QSize(400, 300));
        // The selection serves two checks: it must survive the print, and its outline must not
        // show on paper.
        page->Item(1)->m_Selected = true;
        const QRect picture = page->Item(0)->m_CurrentBound;
        const QRect box = page->Item(1)->m_CurrentBound;
        const QString text = static_cast<CAnnoItem*>(page->Item(1))->m_DisplayText;
        // Makes sure there is real text to compare, since two empty strings would also be equal
        // after the print.
        QVERIFY(text.contains(QStringLiteral("Big words")));

        // Printed at twice the size shown: larger bounds and letters while
        // printing, none of it kept; a selection is not printed.
        QImage paper = blankPaper(QSize(800, 600));
        {
            QPainter painter(&paper);
            page->PrintPtkPage(painter, paper.rect());
        }
        const QRect printed = areaOf(paper, boxBlue);
        // The paper has the stored size of 800 x 600, so the box appears at the position written
        // in the file, not at the halved one shown in the widget.
        QCOMPARE(printed.topLeft(), QPoint(400, 300));
        QCOMPARE(page->Item(0)->m_CurrentBound, picture);
        QCOMPARE(page->Item(1)->m_CurrentBound, box);
        QCOMPARE(static_cast<CAnnoItem*>(page->Item(1))->m_DisplayText, text);
        QVERIFY(page->Item(1)->m_Selected);
        // A selection's dotted outline would lie on the box's edge pixels,
        // below and right of the text.
        for (int x = printed.left(); x <= printed.right(); ++x)
            QCOMPARE(paper.pixel(x, printed.bottom()), boxBlue);
        // Together with the loop over the bottom row, this finds a single dot of an outline on the
        // right and lower edges.
        for (int y = printed.top(); y <= printed.bottom(); ++y)
            QCOMPARE(paper.pixel(printed.right(), y), boxBlue);
    }

    void theClientPositionOnlyMovesThePrint()
    {
        // A framed picture at the right edge stays there wherever the
        // content lies on the paper.
        writePng(file("a.png"), QSize(90, 80));
        const QString path = file("page.ptk");
        QVERIFY(writeFile(
            path, printPage(pictureElement(QRect(305, 100, 90, 80), "a.png",
                                           " FRAME=\"frmstyle:flat;frmcorner:square;frmwidth:10;frmcolor:#00ff00\""),
                            "{width:400;height:300}")));
        // The element ends at 305 + 90 = 395 on a page 400 wide, so only 5 units remain beside it
        // while its frame is 10 wide.
        CpwPtk* page = loaded(path, QSize(400, 300));

        QImage atCorner = blankPaper(QSize(520, 360));
        // Copied while still blank, so both prints start from the same empty paper.
        QImage moved = atCorner;
        QCOMPARE(print(page, atCorner, QRect(0, 0, 400, 300)), 1);
        QCOMPARE(print(page, moved, QRect(100, 50, 400, 300)), 1);
        // Shows that a green frame was painted at all before its position is compared.
        QVERIFY(!areaOf(atCorner, 0xFF00FF00).isEmpty());
        QCOMPARE(areaOf(moved, pictureRed), areaOf(atCorner, pictureRed).translated(100, 50));
        QCOMPARE(areaOf(moved, 0xFF00FF00), areaOf(atCorner, 0xFF00FF00).translated(100, 50));
    }

    // ------------------------------------------------------------ the page as its file holds it

    void answersNothingForAPageWithoutSizeOrItems_data()
    {
        QTest::addColumn<QByteArray>("content"); // none: no page file
        QTest::addColumn<QSize>("widgetSize");
        const QByteArray withPicture = printPage(pictureElement(QRect(0, 0, 100, 100), "a.png"));
        // This file is well formed but has an empty body. The rows for no width and no height do
        // have a picture, and a stored page size too, but a widget without extent.
        QTest::newRow("no items") << printPage(QByteArray()) << QSize(200, 200);
        QTest::newRow("no width") << withPicture << QSize(0, 200);
        QTest::newRow("no height") << withPicture << QSize(200, 0);
        QTest::newRow("page file gone") << QByteArray() << QSize(200, 200);
    }

    void answersNothingForAPageWithoutSizeOrItems()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, widgetSize);
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        CpwPtk* page = loaded(path, widgetSize);

        QImage paper = blankPaper(QSize(300, 300));
        QCOMPARE(print(page, paper, QRect(0, 0, 200, 200)), 0);
        // The answer 0 does not mean untouched paper: the background is still printed.
        QVERIFY(nearBackground(paper.pixel(2, 2)));
        QVERIFY(areaOf(paper, pictureRed).isEmpty());
    }

    void printsThePageAsItsFileHoldsItNow()
    {
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        QVERIFY(writeFile(path, printPage(pictureElement(QRect(0, 0, 100, 100), "a.png"))));
        // Widget, stored page and paper are all 800 x 600, so positions in the file can be
        // compared directly with positions on paper.
        CpwPtk* page = loaded(path, QSize(800, 600));

        // Changed on disk since it was read: the file counts.
        QVERIFY(writeFile(path, printPage(pictureElement(QRect(200, 100, 100, 100), "a.png"))));
        QImage paper = blankPaper(QSize(800, 600));
        QCOMPARE(print(page, paper, paper.rect()), 1);
        QCOMPARE(areaOf(paper, pictureRed).topLeft(), QPoint(200, 100));
        // Reading again for the print replaces the old items. If they were kept, there would be
        // two.
        QCOMPARE(page->ItemCount(), 1);

        // Changed in the page: written first, then read back.
        page->InsertItem(new CAnnoItem(QStringLiteral("0000ff"), true, QString(), QRect(500, 400, 100, 50), false,
                                       false, QString(), nullptr));
        page->SetModified(true);
        // A fresh sheet, so that the colours found below come from the second print alone.
        paper = blankPaper(QSize(800, 600));
        QCOMPARE(print(page, paper, paper.rect()), 1);
        QVERIFY(!page->Modified());
        // Shows that the box reached the file with its bound unchanged, and was not just drawn
        // from memory.
        QVERIFY(readFile(path).contains("<DIV STYLE=\"top:400;left:500;width:100;height:50"));
        QCOMPARE(page->ItemCount(), 2);
        QVERIFY(!areaOf(paper, boxBlue).isEmpty());
        QCOMPARE(areaOf(paper, pictureRed).topLeft(), QPoint(200, 100));
    }

    void editsThatCannotBeSavedArePrintedAsHeld()
    {
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        const QByteArray content = printPage(pictureElement(QRect(0, 0, 100, 100), "a.png"));
        QVERIFY(writeFile(path, content));
        CpwPtk* page = loaded(path, QSize(800, 600));
        page->InsertItem(new CAnnoItem(QStringLiteral("0000ff"), true, QString(), QRect(500, 400, 100, 50), false,
                                       false, QString(), nullptr));
        page->SetModified(true);
        // Nowhere to save: reading the file back would lose the new box.
        m_Window.m_HasView = false;

        QImage paper = blankPaper(QSize(800, 600));
        QCOMPARE(print(page, paper, paper.rect()), 1);
        // The page stays marked as modified and the file keeps its old bytes, so the edit can
        // still be saved later. Both items are printed from memory.
        QVERIFY(page->Modified());
        QCOMPARE(readFile(path), content);
        QCOMPARE(page->ItemCount(), 2);
        QVERIFY(!areaOf(paper, boxBlue).isEmpty());
        QVERIFY(!areaOf(paper, pictureRed).isEmpty());
    }

    void aLoadOfThePageWaitsUntilThePrintEnds()
    {
        writePng(file("a.png"), QSize(30, 20));
        const QString path = file("page.ptk");
        QVERIFY(writeFile(path, printPage(pictureElement(QRect(0, 0, 400, 300), "a.png")
                                          + boxElement(QRect(500, 400, 200, 100)))));
        // Made by hand because widget() creates plain CpwPtk pages. The steps are those of
        // widget() and loaded() otherwise.
        auto* page = new RacedPage(m_Book->MakePage(path, 0));
        m_Widgets.emplace_back(page);
        page->setGeometry(0, 0, 400, 300);
        page->BeforeLoading();
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();

        page->m_Race = true;
        QImage paper = blankPaper(QSize(400, 300));
        QCOMPARE(print(page, paper, paper.rect()), 1);
        QVERIFY(page->m_Loader != nullptr);
        // The print must still have been holding the page when the 300 ms ran out. The wait on the
        // next line then shows that the load was only delayed and does end.
        QVERIFY(!page->m_LoadEndedDuringPrint);
        QVERIFY(page->m_Loader->wait(20000));
        // What the load took out goes on the GUI thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Two loads have run by now besides the first, yet the page holds each item of its file
        // once.
        QCOMPARE(page->ItemCount(), 2);
        QVERIFY(!areaOf(paper, pictureRed).isEmpty());
        QVERIFY(!areaOf(paper, boxBlue).isEmpty());
    }
};

BREVADO_TEST_CLASS(TestPtkPrint)

#include "tst_ptkprint.moc"
