/*
 * Checks a text annotation of the page editor: turning its RTF into rich text, fitting it to the
 * display, painting it, copying and dragging it, and writing it as an element of a page file. A
 * test typically builds an item from a colour, an RTF text and a rectangle, converts the text
 * where that matters, calls one method and compares fields, pixels or written text. Where many
 * cases share one check, a data function supplies the rows with their expected results. Items
 * paint into images in memory, so the pixels can be read back. Two globals, the clipboard pointer
 * and the function that starts a drag, are replaced before each test and put back after it.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <time.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>
#include <QWidget>

#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CUtil.h"

namespace {

// The exact start the converter gives a document. The 13pt inside the body tag is not a size of
// the note's own text: rescaling starts after this tag, so the same head stands in both the input
// and the expected text of the rows below.
const QString annoHead = QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\"/>"
                                        "<style type=\"text/css\">p, ul { margin-top:0px; margin-bottom:0px; }</style></head>"
                                        "<body style=\"font-size:13pt;font-family:MS Shell Dlg\">");
const QString annoTail = QStringLiteral("</body></html>");

// A run as the converter writes it, in the reader's default font.
QString annoSpan(double points, const QString& text)
{
    // The size goes in first and the text last, so a percent sign in the text is not read as a
    // place marker. A double keeps fractions: 5.1 gives font-size:5.1pt.
    return QStringLiteral("<span style=\"font-size:%1pt;font-family:System\">%2</span>").arg(points).arg(text);
}

// The last paragraph of a text, which no paragraph mark closes.
QString annoParagraph(const QString& runs)
{
    return QStringLiteral("<p>") + runs;
}

QImage annoPage(int width, int height, const QColor& colour)
{
    // A new QImage holds undefined pixels, so the fill must come before anything reads or compares
    // the page.
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(colour);
    return page;
}

// Each channel may be off by 2, so that rounding while blending does not fail a test: for an
// expected 128, 126 to 130 pass and 131 does not.
bool annoClose(const QColor& actual, const QColor& expected)
{
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
           && qAbs(actual.blue() - expected.blue()) <= 2;
}

// Dark pixels of page inside and outside rect.
QPair<int, int> annoDarkPixels(const QImage& page, const QRect& rect)
{
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Grey 128 still counts as dark. qGray weighs red 11, green 16 and blue 5 out of 32,
            // so pure red gives 255 * 11 / 32 = 87 and is dark too; the selection test relies on
            // this to notice a red frame.
            if (qGray(page.pixel(x, y)) > 128)
                continue;
            if (rect.contains(x, y))
                ++inside;
            else
                ++outside;
        }
    }
    return {inside, outside};
}

// An RTF text of count repetitions of piece, in one paragraph.
QString annoLongRtf(const QString& piece, int count)
{
    // RTF counts sizes in half points, so \fs24 means 12 points. The blank after it ends the
    // control word and is not part of the text.
    return QStringLiteral("{\\rtf1\\fs24 ") + piece.repeated(count) + QLatin1Char('}');
}

// What item draws on a white page of size.
QImage annoDrawn(CAnnoItem& item, QSize size)
{
    // Every call paints with a new image and a new painter, so whatever a second paint reuses must
    // be held by the item itself.
    QImage page = annoPage(size.width(), size.height(), Qt::white);
    QPainter painter(&page);
    item.Draw(painter, size.width(), size.height());
    return page;
}

// Plain pointers to drags this list does not own. A QDrag is a child of its source widget and dies
// with it, so an entry may be used only while the test's editor still exists.
QList<QDrag*> annoStartedDrags;

// The processor time this thread has used, in milliseconds: a time limit on
// it holds whatever else the machine runs.
qint64 annoThreadMs()
{
    // The clock stands still while the thread waits and leaves out work done on other threads.
    // Parts of a millisecond are cut off: 2 s and 250 900 000 ns give 2250.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Takes the place of really starting a drag, which would wait for the mouse. It neither runs nor
// deletes the drag, so the test can look at its source and data afterwards.
void annoRecordDrag(QDrag* drag)
{
    annoStartedDrags << drag;
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the slots ending in _data,
// which supply the rows for the slot of the same name. A new test with rows needs both slots
// declared here.
class TestPtkAnno : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The item
    void constructAndConvert();
    void displayMapping_data();
    void displayMapping();
    void rightSizeString_data();
    void rightSizeString();
    void longTextsRescaledInOnePass_data();
    void longTextsRescaledInOnePass();
    void backMapping();
    void alignText_data();
    void alignText();
    void drawBackground_data();
    void drawBackground();
    void drawText();
    void longTextShownQuickly_data();
    void longTextShownQuickly();
    void blankTextDrawnSmallQuickly();
    void shownPartDrawsAsTheWhole_data();
    void shownPartDrawsAsTheWhole();
    void selectionFrame();
    void cloneAndCopy();
    void copyWithoutClipboard();
    void drag();

    // The page file element
    void element_data();
    void element();
    void elementWrittenThroughStream();
    void checkEmptyAnno_data();
    void checkEmptyAnno();

private:
    // The clipboard pointer that init found, held until cleanup and not owned here.
    CPtkClipBoard* m_SavedClipBoard = nullptr;
};

// Qt Test calls this before every test function and, where there are rows, before every row.
void TestPtkAnno::init()
{
    m_SavedClipBoard = g_pPtkClipBoard;
    // Tests start without an application clipboard; one that needs it sets its own.
    g_pPtkClipBoard = nullptr;
    // Drags recorded by an earlier test went away with that test's editor, so their pointers must
    // not be carried over.
    annoStartedDrags.clear();
    CAnnoItem::m_StartDrag = &annoRecordDrag;
}

// Runs even after a failed check, which leaves the test function at once. cloneAndCopy points the
// global at a clipboard on its own stack; without this step a failure there would leave the
// pointer dangling.
void TestPtkAnno::cleanup()
{
    g_pPtkClipBoard = m_SavedClipBoard;
    CAnnoItem::m_StartDrag = &CAnnoItem::ExecDrag;
}

// ------------------------------------------------------------------- the item

void TestPtkAnno::constructAndConvert()
{
    QWidget editor;
    const QRect bound(10, 20, 100, 50);
    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1\\fs20 x}"), bound, true, false,
                   QStringLiteral("l.html"), &editor);
    QCOMPARE(note.m_Type, int(CItem::eAnnotation));
    QCOMPARE(note.m_PageBound, bound);
    QCOMPARE(note.m_CurrentBound, bound);
    QCOMPARE(note.m_ColourText, QStringLiteral("80ff"));
    QVERIFY(note.m_Inline);
    QVERIFY(note.m_Transparent);
    QVERIFY(!note.m_Translucent);
    QCOMPARE(note.m_Link, QStringLiteral("l.html"));
    // The editor is kept as a plain pointer and does not become the QObject parent. The item
    // therefore belongs to whoever made it and may live on the stack or in a unique_ptr.
    QCOMPARE(note.m_Parent, &editor);
    QCOMPARE(note.parent(), nullptr);
    QVERIFY(!note.m_Selected);
    QVERIFY(note.m_RichText.isEmpty());
    QVERIFY(note.m_DisplayText.isEmpty());

    // Fitted before conversion: no display text yet.
    note.HandleObjResize(300, 400, 600, 800);
    QVERIFY(note.m_DisplayText.isEmpty());

    note.convertRTFFile();
    QCOMPARE(note.m_RichText, annoHead + annoParagraph(annoSpan(10, "x")) + annoTail);
    // Converted at the fitted size: shown at about half size (the box is a
    // pixel larger), the fraction kept.
    QCOMPARE(note.m_DisplayText, annoHead + annoParagraph(annoSpan(5.1, "x")) + annoTail);
    // The page width 100 was fitted to 51 pixels, and 51 / 100 = 0.51. The text is \fs20, 10
    // points, hence 10 * 0.51 = 5.1 in the display text.
    QCOMPARE(note.m_DisplayScale, 0.51);
    QCOMPARE(note.m_Rtf, QStringLiteral("{\\rtf1\\fs20 x}"));
}

void TestPtkAnno::displayMapping_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QStringList>("sizes");

    // The corner (40, 20) becomes (20, 10) and 200 by 100 becomes 101 by 51. The text follows the
    // resulting width, 101 / 200 = 0.505: 12 points give 6.06, while 7 points give 3.535 and are
    // raised to the smallest size, 4.
    QTest::newRow("half size") << QSize(300, 400) << QSize(600, 800) << QRect(20, 10, 101, 51)
                               << QStringList({"6.06", "4"});
    // The scale is the smaller of 500 / 600 and 500 / 800, which is 0.625. The page is then 375
    // wide and leaves 62.5 on each side, so the left edge is 62.5 + 40 * 0.625 = 87.5, taken as
    // 88. The width 125 becomes 126, and the text sizes are 12 * 126 / 200 = 7.56 and 7 * 0.63 =
    // 4.41.
    QTest::newRow("centred across") << QSize(500, 500) << QSize(600, 800) << QRect(88, 13, 126, 64)
                                    << QStringList({"7.56", "4.41"});
    // The word marker means that the display text must stay as the test planted it. It also stands
    // in the two rows with a zero side, where no scale can be formed and the bound stays at its
    // page position.
    QTest::newRow("equal sizes change nothing") << QSize(600, 800) << QSize(600, 800) << QRect(40, 20, 200, 100)
                                                << QStringList({"marker"});
    QTest::newRow("display without height") << QSize(300, 0) << QSize(600, 800) << QRect(40, 20, 200, 100)
                                            << QStringList({"marker"});
    QTest::newRow("page without width") << QSize(300, 400) << QSize(0, 800) << QRect(40, 20, 200, 100)
                                        << QStringList({"marker"});
}

void TestPtkAnno::displayMapping()
{
    QFETCH(QSize, display);
    QFETCH(QSize, page);
    QFETCH(QRect, expected);
    QFETCH(QStringList, sizes);

    const QRect pageBound(40, 20, 200, 100);
    CAnnoItem item(QString(), true, QStringLiteral("{\\rtf1\\fs24 a\\fs14 b}"), pageBound, false, false, QString(),
                   nullptr);
    item.convertRTFFile();
    // Kept to show that a fit derives the display text from the rich text and leaves the rich text
    // alone. If it rescaled its own result, rounding would add up with every resize.
    const QString richText = item.m_RichText;
    item.m_DisplayText = QStringLiteral("marker");

    item.HandleObjResize(display.width(), display.height(), page.width(), page.height());
    QCOMPARE(item.m_CurrentBound, expected);
    QCOMPARE(item.m_PageBound, pageBound);
    QCOMPARE(item.m_RichText, richText);
    if (sizes == QStringList({"marker"})) {
        QCOMPARE(item.m_DisplayText, QStringLiteral("marker"));
        return;
    }
    QCOMPARE(item.m_DisplayText, annoHead + annoParagraph(annoSpan(sizes[0].toDouble(), "a") + annoSpan(sizes[1].toDouble(), "b"))
                                     + annoTail);
}

void TestPtkAnno::rightSizeString_data()
{
    QTest::addColumn<QSize>("current");
    QTest::addColumn<QSize>("pageBound");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString body = QStringLiteral("<body style=\"font-size:13pt\">");
    // Equal sizes skip the rescaling altogether, so 2pt survives although a rescaled size is not
    // allowed below 4.
    QTest::newRow("equal size keeps small sizes")
        << QSize(200, 100) << QSize(200, 100) << body + "<span style=\"font-size:2pt\">"
        << body + "<span style=\"font-size:2pt\">";
    // The bounds differ only in height, and the factor comes from the widths alone: 200 / 200 = 1.
    // The text is still rewritten, which drops the blank after the colon but keeps the value.
    QTest::newRow("factor 1, blank dropped, fraction kept")
        << QSize(200, 150) << QSize(200, 100) << body + "<span style=\"font-size: 10.6pt\">"
        << body + "<span style=\"font-size:10.6pt\">";
    QTest::newRow("doubled") << QSize(400, 200) << QSize(200, 100) << body + "<span style=\"font-size:12pt\">"
                             << body + "<span style=\"font-size:24pt\">";
    QTest::newRow("not a number becomes 4") << QSize(100, 50) << QSize(200, 100)
                                            << body + "<span style=\"font-size:bigpt\">"
                                            << body + "<span style=\"font-size:4pt\">";
    // 10.6 * 0.5 = 5.3 is shorter than the number it replaces, blank included. The search must
    // still go on from the right place in the source, or the 12pt after it would be missed.
    QTest::newRow("two sizes after a shorter number")
        << QSize(100, 50) << QSize(200, 100) << body + "<p style=\"font-size: 10.6pt;font-size:12pt\">"
        << body + "<p style=\"font-size:5.3pt;font-size:6pt\">";
    // The first size is halved to 6pt. From the size in em onward the text is copied as it stands.
    QTest::newRow("size without pt ends the rescaling")
        << QSize(100, 50) << QSize(200, 100) << body + "font-size:12pt font-size:9em"
        << body + "font-size:6pt font-size:9em";
    QTest::newRow("without body style nothing changes")
        << QSize(100, 50) << QSize(200, 100) << "<body><span style=\"font-size:12pt\">"
        << "<body><span style=\"font-size:12pt\">";
    QTest::newRow("body style without its end") << QSize(100, 50) << QSize(200, 100)
                                                << "<body style=\"font-size:12pt\"" << "<body style=\"font-size:12pt\"";
    // There is no width to divide by, so the text comes back unchanged. A zero width of the shown
    // box, in the next row, does give a factor, 0 / 200 = 0, and the size then ends at the floor
    // of 4.
    QTest::newRow("page bound without width") << QSize(100, 50) << QSize(0, 100)
                                              << body + "<span style=\"font-size:12pt\">"
                                              << body + "<span style=\"font-size:12pt\">";
    QTest::newRow("current bound without width") << QSize(0, 50) << QSize(200, 100)
                                                 << body + "<span style=\"font-size:12pt\">"
                                                 << body + "<span style=\"font-size:4pt\">";
    // Twice 1e300 is far beyond an int, so the result is held at the largest 32-bit value.
    QTest::newRow("huge size held in range") << QSize(400, 200) << QSize(200, 100)
                                             << body + "<span style=\"font-size:1e300pt\">"
                                             << body + "<span style=\"font-size:2147483647pt\">";

    // Ordinary texts: halved, tripled and at the page's own scale.
    const QSize page(200, 100);
    const QSize half(100, 50);
    const QSize triple(600, 300);
    // Takes sizes as text, so that a row can give a value exactly as it is written, such as 0.5 or
    // -6.
    const auto span = [](const QString& size, const QString& text) {
        return QStringLiteral("<span style=\"font-size:%1pt;font-family:System\">%2</span>").arg(size, text);
    };
    QTest::newRow("several sizes")
        << half << page
        << body + "<p>" + span("12", "a") + "<span style=\"font-size:10.5pt;font-family:Times;font-weight:600\">b</span>"
               + span("36", "c") + "</p>\r\n<p>" + span("9", "d")
        << body + "<p>" + span("6", "a") + "<span style=\"font-size:5.25pt;font-family:Times;font-weight:600\">b</span>"
               + span("18", "c") + "</p>\r\n<p>" + span("4.5", "d");
    QTest::newRow("nested spans")
        << half << page
        << body + "<span style=\"font-size:20pt\">a<span style=\"font-size:9pt\">b<span style=\"font-size:30pt\">c</span></span>"
               "d</span>"
        << body + "<span style=\"font-size:10pt\">a<span style=\"font-size:4.5pt\">b<span style=\"font-size:15pt\">c</span></span>"
               "d</span>";
    // Halved, 8 gives exactly 4, 8.2 gives 4.1 and 7.9 gives 3.95, which is raised to 4. Zero and
    // negative sizes are raised as well.
    QTest::newRow("at and below the smallest size")
        << half << page << body + span("8", "a") + span("8.2", "b") + span("7.9", "c") + span("0", "d") + span("-6", "e")
        << body + span("4", "a") + span("4.1", "b") + span("4", "c") + span("4", "d") + span("4", "e");
    // The floor is applied after the multiplication: 1 gives 3 and 0.5 gives 1.5, both raised to
    // 4, while 1.5 gives 4.5 and stays.
    QTest::newRow("raised to the smallest size")
        << triple << page << body + span("1", "a") + span("1.5", "b") + span("0.5", "c") + span("1000", "d")
        << body + span("4", "a") + span("4.5", "b") + span("4", "c") + span("3000", "d");
    // The 13pt in the body tag of annoHead is the only size here, and it must not be halved.
    QTest::newRow("no sizes after the body")
        << half << page << annoHead + "<p>plain &lt;text&gt;</p>\r\n<p>more</p>" + annoTail
        << annoHead + "<p>plain &lt;text&gt;</p>\r\n<p>more</p>" + annoTail;
    QTest::newRow("body alone") << half << page << annoHead + annoTail << annoHead + annoTail;
    QTest::newRow("the converter's document, characters beyond ASCII")
        << half << page << annoHead + annoParagraph(annoSpan(12, QStringLiteral("\u00e9 &lt; \u00fc")) + annoSpan(10.5, "b")) + annoTail
        << annoHead + annoParagraph(annoSpan(6, QStringLiteral("\u00e9 &lt; \u00fc")) + annoSpan(5.25, "b")) + annoTail;
    // The 3pt run stays below the floor because at the page's own scale nothing is rewritten.
    QTest::newRow("the converter's document at the page's scale")
        << page << page << annoHead + annoParagraph(annoSpan(12, "a") + annoSpan(3, "b")) + annoTail
        << annoHead + annoParagraph(annoSpan(12, "a") + annoSpan(3, "b")) + annoTail;
    QTest::newRow("a size without its colon is left")
        << half << page << body + "<p>font-size 12pt, font-size:12pt</p>" << body + "<p>font-size 12pt, font-size:6pt</p>";
}

void TestPtkAnno::rightSizeString()
{
    QFETCH(QSize, current);
    QFETCH(QSize, pageBound);
    QFETCH(QString, text);

    CAnnoItem item(QString(), false, QString(), QRect(QPoint(5, 5), pageBound), false, false, QString(), nullptr);
    // Set directly and not through a fit, which makes the box a pixel larger, so the factor is
    // exactly the ratio of the widths. The two corners differ to show that the position plays no
    // part.
    item.m_CurrentBound = QRect(QPoint(7, 9), current);
    QTEST(item.GetRightSizeString(text), "expected");
}

void TestPtkAnno::longTextsRescaledInOnePass_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("halved");
    // 40 000 runs of sizes from 8 to 23 points, about 360 KB of RTF; and
    // 200 000 empty paragraphs, each a run of its own.
    QString sizes = QStringLiteral("{\\rtf1 ");
    QString halvedSizes = sizes;
    for (int i = 0; i < 40000; ++i) {
        // Runs from 16 to 46 half points. Halved, the smallest is \fs8, 4 points, so no size falls
        // below the floor and the RTF written at half the size must convert to the same text. For
        // i = 1 the pair is \fs18 and \fs9, 9 points against 4.5.
        const int halfPoints = 16 + 2 * (i % 16);
        sizes += QStringLiteral("{\\fs%1 x}").arg(halfPoints);
        halvedSizes += QStringLiteral("{\\fs%1 x}").arg(halfPoints / 2);
    }
    QTest::newRow("40 000 sizes") << sizes + QLatin1Char('}') << halvedSizes + QLatin1Char('}');
    QTest::newRow("200 000 paragraph marks") << annoLongRtf(QStringLiteral("\\par "), 200000)
                                             << QStringLiteral("{\\rtf1\\fs12 ") + QStringLiteral("\\par ").repeated(200000)
                                                    + QLatin1Char('}');
}

// Rescaling a long text costs about one copy of it, however many sizes it
// holds: replacing each size in place moved the rest of the text every time,
// minutes for these.
void TestPtkAnno::longTextsRescaledInOnePass()
{
    QFETCH(QString, rtf);
    QFETCH(QString, halved);
    CAnnoItem item(QString(), true, rtf, QRect(0, 0, 200, 100), false, false, QString(), nullptr);
    // Converted and placed by hand before the clock starts, so that the time measured covers the
    // rescaling alone.
    item.m_RichText = CAnnoItem::RtfToRichText(rtf);
    item.m_CurrentBound = QRect(0, 0, 100, 50);

    // The product takes tens of milliseconds, about a second under the
    // sanitizers, in processor time; in place it took minutes.
    const qint64 start = annoThreadMs();
    const QString shown = item.GetRightSizeString(item.m_RichText);
    const qint64 elapsed = annoThreadMs() - start;
    QVERIFY2(elapsed < 8000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // Every size halved, as the text written at half the size reads.
    QCOMPARE(shown, CAnnoItem::RtfToRichText(halved));
}

void TestPtkAnno::backMapping()
{
    CAnnoItem item(QString(), true, QString(), QRect(0, 0, 120, 60), false, false, QString(), nullptr);

    // Shown at the page's own size, the position is the page's as it is,
    // and comes back so.
    item.setCurrentBound(QRect(300, 400, 101, 51), 600, 800, 600, 800);
    QCOMPARE(item.getCurrentBound(), QRect(300, 400, 101, 51));
    QCOMPARE(item.m_PageBound, QRect(300, 400, 120, 60));
    // A fit starts again from the page bound. The size given to setCurrentBound was not taken over
    // there, so the shown box goes from 101 by 51 back to 120 by 60.
    item.FitToDisplay(600, 800, 600, 800);
    QCOMPARE(item.m_CurrentBound, QRect(300, 400, 120, 60));

    // Works the other way, from display to page: the shown corner (300, 400) on a display half the
    // page's size becomes (600, 800). The page size of the box stays.
    item.HandleObjOrgPos(300, 400, 600, 800);
    QCOMPARE(item.m_PageBound, QRect(600, 800, 120, 60));

    // Turned inside out: ignored.
    const QRect before = item.m_CurrentBound;
    const QRect pageBefore = item.m_PageBound;
    // The right edge 40 lies left of the left edge 50, a width of 40 - 50 + 1 = -9. Such a
    // rectangle must move neither the shown bound nor the page bound.
    item.setCurrentBound(QRect(QPoint(50, 10), QPoint(40, 20)), 300, 400, 600, 800);
    QCOMPARE(item.m_CurrentBound, before);
    QCOMPARE(item.m_PageBound, pageBefore);

    // No effect at all.
    int x = 7;
    int y = 9;
    item.GetResizObjPos(x, y);
    item.HandleObjCurPos(1, 2);
    QCOMPARE(QPoint(x, y), QPoint(7, 9));
    QCOMPARE(item.m_CurrentBound, before);
    QCOMPARE(item.m_PageBound, pageBefore);
}

void TestPtkAnno::alignText_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("left") << 0 << QPoint(0, 30);
    // (500 - 101) / 2 = 199 in whole numbers, and the right edge below is 500 - 101 = 399. The
    // alignments across leave y at 30.
    QTest::newRow("center") << 1 << QPoint(199, 30);
    QTest::newRow("right") << 2 << QPoint(399, 30);
    QTest::newRow("top") << 3 << QPoint(10, 0);
    // The box is 151 high in an area of 100, so it starts above the area: (100 - 151) / 2 = -25,
    // cut toward zero, and for the bottom 100 - 151 = -51. The alignments up and down leave x at
    // 10.
    QTest::newRow("middle, box higher than the area") << 4 << QPoint(10, -25);
    QTest::newRow("bottom") << 5 << QPoint(10, -51);
    QTest::newRow("6 changes nothing") << 6 << QPoint(10, 30);
    QTest::newRow("-1 changes nothing") << -1 << QPoint(10, 30);
}

void TestPtkAnno::alignText()
{
    QFETCH(int, align);
    CAnnoItem item(QString(), true, QString(), QRect(0, 0, 40, 40), false, false, QString(), nullptr);
    item.m_CurrentBound = QRect(10, 30, 101, 151);
    // Draw records the size of the area it is given, and AlignText measures against that record.
    // Nothing is painted here, so the test fills it in.
    item.m_AreaWidth = 500;
    item.m_AreaHeight = 100;
    item.AlignText(static_cast<AnnoAlign>(align));
    QTEST(item.m_CurrentBound.topLeft(), "expected");
    QCOMPARE(item.m_CurrentBound.size(), QSize(101, 151));
    QCOMPARE(item.m_PageBound, QRect(0, 0, 40, 40));
}

void TestPtkAnno::drawBackground_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QColor>("expected");

    const QColor page(255, 200, 100);
    QTest::newRow("empty colour is the default blue") << "" << false << false << QColor(0, 128, 255);
    QTest::newRow("upper-case colour text") << "A8FFFF" << false << false << QColor(168, 255, 255);
    // The text is read as a hexadecimal number that may lack leading zeros: 80ff is 0080ff, so red
    // 0, green 128 and blue 255.
    QTest::newRow("written colour") << "80ff" << false << false << QColor(0, 128, 255);
    QTest::newRow("not a number is black") << "xyz" << false << false << QColor(0, 0, 0);
    // In each channel the expected value is the smaller of page and box colour: of 255 and 0 it is
    // 0, of 200 and 128 it is 128, of 100 and 255 it is 100.
    QTest::newRow("translucent tints the page") << "80ff" << false << true << QColor(0, 128, 100);
    QTest::newRow("transparent paints nothing") << "80ff" << true << false << page;
    QTest::newRow("transparent wins over translucent") << "0" << true << true << page;
}

void TestPtkAnno::drawBackground()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QColor, expected);

    const QColor pageColour(255, 200, 100);
    // With no RTF and no conversion there is no text, so only the background can change the page.
    CAnnoItem item(colour, true, QString(), QRect(10, 10, 40, 20), transparent, translucent, QString(), nullptr);
    QImage page = annoPage(60, 40, pageColour);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
        // The painter is left as it was found.
        QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    }
    QCOMPARE(item.m_AreaWidth, 60);
    QCOMPARE(item.m_AreaHeight, 40);
    // The last column inside is 10 + 40 - 1 = 49 and the last row 10 + 20 - 1 = 29. The points
    // outside lie one pixel beyond each edge, so a fill that is one pixel too large fails.
    for (const QPoint inside : {QPoint(10, 10), QPoint(30, 20), QPoint(49, 29)})
        QVERIFY2(annoClose(page.pixelColor(inside), expected), qPrintable(page.pixelColor(inside).name()));
    for (const QPoint outside : {QPoint(9, 20), QPoint(50, 20), QPoint(30, 30), QPoint(30, 9)})
        QCOMPARE(page.pixelColor(outside), pageColour);
}

void TestPtkAnno::drawText()
{
    QWidget editor;
    // Far more text, at 24 points, than a box of 60 by 40 can show, so text drawn without clipping
    // would leave dark pixels outside it.
    const QString rtf = QStringLiteral("{\\rtf1\\fs48 WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW}");
    CAnnoItem item(QStringLiteral("ffffff"), true, rtf, QRect(20, 20, 60, 40), false, false, QString(), &editor);
    item.convertRTFFile();
    QImage page = annoPage(100, 100, Qt::white);
    {
        QPainter painter(&page);
        item.Draw(painter, 100, 100);
    }
    const auto [inside, outside] = annoDarkPixels(page, item.m_CurrentBound);
    QVERIFY(inside > 20);
    QCOMPARE(outside, 0);
    // The text starts at the box's corner.
    int firstRow = -1;
    for (int y = 20; y < 60 && firstRow < 0; ++y) {
        for (int x = 20; x < 80; ++x) {
            if (qGray(page.pixel(x, y)) <= 128) {
                firstRow = y;
                break;
            }
        }
    }
    QVERIFY2(firstRow >= 20 && firstRow < 30, qPrintable(QString::number(firstRow)));

    // Shown at a quarter of the page's size, the text takes less room.
    CAnnoItem word(QStringLiteral("ffffff"), true, QStringLiteral("{\\rtf1\\fs48 WW}"), QRect(20, 20, 60, 40),
                   false, false, QString(), &editor);
    word.convertRTFFile();
    QImage full = annoPage(100, 100, Qt::white);
    {
        QPainter painter(&full);
        word.Draw(painter, 100, 100);
    }
    // The page bound is enlarged and the shown box left alone, so both pictures use the same box
    // and their counts can be compared. The factor is 60 / 240 = 0.25, which turns 24 points into
    // 6.
    word.m_PageBound = QRect(20, 20, 240, 160);
    word.m_DisplayText = word.GetRightSizeString(word.m_RichText);
    QVERIFY(word.m_DisplayText.contains(QLatin1String("font-size:6pt")));
    QImage quarter = annoPage(100, 100, Qt::white);
    {
        QPainter painter(&quarter);
        word.Draw(painter, 100, 100);
    }
    const int fullDark = annoDarkPixels(full, word.m_CurrentBound).first;
    const int quarterDark = annoDarkPixels(quarter, word.m_CurrentBound).first;
    QVERIFY(quarterDark > 0);
    // A quarter of the size in both directions would leave about a sixteenth of the ink if nothing
    // were cut off. Asking only for less than a quarter leaves room for clipping and for how small
    // letters are rendered.
    QVERIFY2(quarterDark * 4 < fullDark, qPrintable(QStringLiteral("%1 %2").arg(quarterDark).arg(fullDark)));
}

void TestPtkAnno::longTextShownQuickly_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inked");
    // Laid out whole, a word wider than the box takes time that grows with
    // the square of its length: minutes for this one.
    QTest::newRow("one word of 300 000 characters") << QStringLiteral("x") << 300000 << true;
    QTest::newRow("1.2 MB in words") << QStringLiteral("xxxxxxx ") << 150000 << true;
    QTest::newRow("1.2 MB in paragraphs") << QStringLiteral("xxxxxxxxxx xxxxxxxxxx\\par ") << 50000 << true;
    // Laid out anew for every paint, about a second each.
    QTest::newRow("200 000 paragraph marks") << QStringLiteral("\\par ") << 200000 << false;
}

void TestPtkAnno::longTextShownQuickly()
{
    QFETCH(QString, piece);
    QFETCH(int, count);
    QFETCH(bool, inked);
    QWidget editor;
    const QString rtf = annoLongRtf(piece, count);
    CAnnoItem item(QStringLiteral("ffffff"), true, rtf, QRect(10, 10, 300, 200), false, false, QString(), &editor);
    item.convertRTFFile();

    // The product aims at a second; the limit leaves room for a loaded
    // machine and the sanitizers.
    QElapsedTimer clock;
    clock.start();
    // Timed by the wall clock and not by processor time, since this is how long the first view
    // takes. The conversion is done by then and does not count.
    const QImage page = annoDrawn(item, QSize(400, 300));
    const qint64 first = clock.elapsed();
    QVERIFY2(first < 5000, qPrintable(QStringLiteral("%1 ms").arg(first)));
    // Empty paragraphs draw nothing, so for that row the count must stay at or below 1000; in the
    // other rows it must exceed it.
    QCOMPARE(annoDarkPixels(page, item.m_CurrentBound).first > 1000, inked);

    // Drawn again at the same size, the text is neither looked for nor laid
    // out anew: a paint costs milliseconds (the limit, in processor time,
    // leaves room for the sanitizers), and draws what the first did.
    for (int paint = 0; paint < 3; ++paint) {
        const qint64 start = annoThreadMs();
        const QImage again = annoDrawn(item, QSize(400, 300));
        const qint64 elapsed = annoThreadMs() - start;
        QVERIFY2(elapsed < 150, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(again, page);
    }

    // The text is kept whole, and written back whole.
    QCOMPARE(item.m_Rtf, rtf);
    QVERIFY(item.ElementText(QString()).contains(piece.repeated(count)));
}

// A small box lays out no more of a text than it could show: a megabyte of
// runs of blank space, which the rich text folds into one, never fills it.
void TestPtkAnno::blankTextDrawnSmallQuickly()
{
    QWidget editor;
    // In each run the first blank ends the control word \fs8 and only the second is text. The
    // visible word comes after all the blank runs.
    const QString rtf = annoLongRtf(QStringLiteral("{\\fs8  }"), 100000) + QStringLiteral("{\\fs8 end}");
    CAnnoItem item(QStringLiteral("80ff"), true, rtf, QRect(5, 5, 60, 45), false, false, QString(), &editor);
    item.convertRTFFile();
    // Makes sure the input is as heavy as intended: if the converter merged the 100 000 blank
    // runs, the text would be short and the time limit would prove nothing.
    QVERIFY(item.m_DisplayText.size() > 4000000);

    // Laid out whole, seconds; the limit, in processor time, leaves room for
    // the sanitizers.
    const qint64 start = annoThreadMs();
    const QImage page = annoDrawn(item, QSize(80, 60));
    const qint64 elapsed = annoThreadMs() - start;
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // The box in its colour, the page around it as it was.
    QCOMPARE(page.pixelColor(30, 30), QColor(0, 128, 255));
    QCOMPARE(page.pixelColor(70, 55), QColor(Qt::white));
}

void TestPtkAnno::shownPartDrawsAsTheWhole_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QRect>("box");
    const QString words = QStringLiteral("{\\rtf1\\fs20 %1\\par {\\b\\fs36 %2} %3}")
                              .arg(QStringLiteral("ab cde fghi ").repeated(300), QStringLiteral("Heading "),
                                   QStringLiteral("jk lmn ").repeated(900));
    QTest::newRow("words, small box") << words << QRect(5, 5, 150, 120);
    QTest::newRow("words, tall box") << words << QRect(5, 5, 380, 590);
    QTest::newRow("one long word") << annoLongRtf(QStringLiteral("w"), 9000) << QRect(5, 5, 200, 300);
    QTest::newRow("short text") << QStringLiteral("{\\rtf1\\fs24 A few words}") << QRect(5, 5, 200, 300);
}

void TestPtkAnno::shownPartDrawsAsTheWhole()
{
    QFETCH(QString, rtf);
    QFETCH(QRect, box);
    QWidget editor;
    // Transparent, so the item paints no background and both pictures start from the same white
    // page.
    CAnnoItem item(QStringLiteral("ffffff"), true, rtf, box, true, false, QString(), &editor);
    item.convertRTFFile();
    // The page reaches 9 pixels beyond the right and bottom edges of the box, so text drawn past
    // the box shows up in the comparison.
    const QSize size(box.right() + 10, box.bottom() + 10);
    const QImage shown = annoDrawn(item, size);

    // The whole text laid out into the box.
    QImage whole = annoPage(size.width(), size.height(), Qt::white);
    {
        QTextDocument document;
        // Font, margin, width and colour must be those the item draws with, because the two
        // pictures are compared pixel by pixel. A QTextDocument has a margin of its own by
        // default, which would shift every line.
        document.setDefaultFont(editor.font());
        document.setDocumentMargin(0);
        document.setHtml(item.m_DisplayText);
        document.setTextWidth(box.width());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, QColor(0, 0, 0));
        // The painter is moved to the box's corner below, so in the document's coordinates the
        // clip starts at (0, 0) and not at box.topLeft().
        context.clip = QRectF(0, 0, box.width(), box.height());
        QPainter painter(&whole);
        painter.setClipRect(box);
        painter.translate(box.topLeft());
        document.documentLayout()->draw(&painter, context);
    }
    QVERIFY(annoDarkPixels(shown, box).first > 0);
    QCOMPARE(shown, whole);
}

void TestPtkAnno::selectionFrame()
{
    CAnnoItem item(QString(), true, QString(), QRect(10, 10, 40, 20), true, false, QString(), nullptr);
    const QRect box = item.m_CurrentBound;

    QImage page = annoPage(60, 40, Qt::white);
    {
        QPainter painter(&page);
        // A thick solid pen that the frame must not take over as it is: the frame uses its colour,
        // but draws dashes one pixel wide. While the item is unselected the pen must leave no
        // trace at all.
        painter.setPen(QPen(Qt::red, 3, Qt::SolidLine));
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(annoDarkPixels(page, QRect(0, 0, 60, 40)).first, 0);
    QCOMPARE(page, annoPage(60, 40, Qt::white));

    item.m_Selected = true;
    {
        QPainter painter(&page);
        painter.setPen(QPen(Qt::red, 3, Qt::SolidLine));
        // A brush that would show at once if the frame were drawn as a filled rectangle.
        painter.setBrush(Qt::green);
        item.Draw(painter, 60, 40);
        // Pen style and width come back; the colour was never changed.
        QCOMPARE(painter.pen().style(), Qt::SolidLine);
        QCOMPARE(painter.pen().width(), 3);
        QCOMPARE(painter.pen().color(), QColor(Qt::red));
        QCOMPARE(painter.brush().color(), QColor(Qt::green));
    }
    int onEdge = 0;
    int gaps = 0;
    // Along the 40 pixels of the top edge a dashed line leaves both red and white pixels. More
    // than 5 of each tells it from a solid line and from no line.
    for (int x = box.left(); x <= box.right(); ++x) {
        if (page.pixelColor(x, box.top()) == QColor(Qt::red))
            ++onEdge;
        else if (page.pixelColor(x, box.top()) == QColor(Qt::white))
            ++gaps;
    }
    QVERIFY2(onEdge > 5 && gaps > 5, qPrintable(QStringLiteral("%1 %2").arg(onEdge).arg(gaps)));
    // A gap between two dashes may fall on the centre of the edge, so the pixel below it is
    // accepted as well.
    QVERIFY(page.pixelColor(box.right(), box.center().y()) == QColor(Qt::red)
            || page.pixelColor(box.right(), box.center().y() + 1) == QColor(Qt::red));
    // Within the bound, one pixel wide, nothing filled.
    for (int y = 0; y < 40; ++y)
        QCOMPARE(page.pixelColor(box.right() + 1, y), QColor(Qt::white));
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        QCOMPARE(page.pixelColor(box.left() + 1, y), QColor(Qt::white));
}

void TestPtkAnno::cloneAndCopy()
{
    QWidget editor;
    auto note = std::make_unique<CAnnoItem>(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1\\fs24 Hi}"),
                                            QRect(0, 0, 400, 100), true, true, QStringLiteral("n.html"), &editor);
    // Fitted so that the shown bound and the page bound differ; otherwise a clone that mixed them
    // up would pass. The width 400 becomes 201, and 12 points become 12 * 201 / 400 = 6.03.
    note->HandleObjResize(300, 400, 600, 800);
    note->convertRTFFile();
    note->m_Selected = true;

    // The clone has no QObject parent, so the caller has to delete it. The selection is the one
    // state that is checked not to carry over.
    std::unique_ptr<CItem> clone(note->Clone());
    auto* copy = qobject_cast<CAnnoItem*>(clone.get());
    QVERIFY(copy);
    QVERIFY(copy != note.get());
    QCOMPARE(copy->m_Type, int(CItem::eAnnotation));
    QCOMPARE(copy->m_ColourText, note->m_ColourText);
    QCOMPARE(copy->m_Inline, true);
    QCOMPARE(copy->m_Rtf, note->m_Rtf);
    QCOMPARE(copy->m_PageBound, note->m_PageBound);
    QCOMPARE(copy->m_CurrentBound, note->m_CurrentBound);
    QVERIFY(copy->m_CurrentBound != copy->m_PageBound);
    QCOMPARE(copy->m_RichText, note->m_RichText);
    QCOMPARE(copy->m_DisplayText, note->m_DisplayText);
    QCOMPARE(copy->m_DisplayScale, note->m_DisplayScale);
    QVERIFY(copy->m_DisplayText.contains(QLatin1String("font-size:6.03pt")));
    QVERIFY(copy->m_Transparent && copy->m_Translucent);
    QCOMPARE(copy->m_Link, note->m_Link);
    QCOMPARE(copy->m_Parent, &editor);
    QCOMPARE(copy->parent(), nullptr);
    QVERIFY(!copy->m_Selected);
    QCOMPARE(copy->ElementText(QStringLiteral("/p")), note->ElementText(QStringLiteral("/p")));

    CPtkClipBoard clipBoard;
    g_pPtkClipBoard = &clipBoard;
    // The cut mark and the system clipboard text are given other values first, so the checks below
    // show that Copy itself cleared the one and replaced the other.
    clipBoard.setCutMark(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    note->Copy();
    auto* held = qobject_cast<CAnnoItem*>(clipBoard.getCopiedItem());
    QVERIFY(held);
    QVERIFY(held != note.get());
    QVERIFY(!clipBoard.getCutMark());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("annotate"));

    // A second copy replaces the first; the copy outlives its source.
    const QPointer<CAnnoItem> first(held);
    // The clipboard deletes the copy it held, which turns the QPointer null. The plain pointer
    // held then points to a deleted item and has to be fetched again before it is used.
    note->Copy();
    QVERIFY(first.isNull());
    note.reset();
    held = qobject_cast<CAnnoItem*>(clipBoard.getCopiedItem());
    QVERIFY(held);
    QCOMPARE(held->m_Rtf, QStringLiteral("{\\rtf1\\fs24 Hi}"));
    QCOMPARE(held->m_CurrentBound, copy->m_CurrentBound);
    // The global must let go of the clipboard object before that object leaves this stack frame.
    g_pPtkClipBoard = nullptr;
}

void TestPtkAnno::copyWithoutClipboard()
{
    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 x}"), QRect(0, 0, 40, 40), false, false,
                   QString(), nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    // The global clipboard pointer is null here, as init left it. Copy must then leave the system
    // clipboard alone too, so that it does not announce an annotation nobody holds.
    note.Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

void TestPtkAnno::drag()
{
    QWidget editor;
    const QString rtf = QStringLiteral("{\\rtf1 a\tb\r\nc}");
    CAnnoItem note(QStringLiteral("80ff"), true, rtf, QRect(40, 20, 200, 100), false, true, QStringLiteral("x.html"),
                   &editor);
    note.HandleObjResize(300, 400, 600, 800);
    // The size is that of the page bound, 200 by 100, not the 101 by 51 shown after the fit, and
    // the translucent flag is left out. The first tab directly followed by a carriage return ends
    // the header; the RTF after it keeps its own tab and line break.
    const QString expected = QStringLiteral("width=200;height=100;color=80ff;transparent=false\t\r") + rtf;
    QCOMPARE(note.DragText(), expected);

    note.DragObject();
    QCOMPARE(annoStartedDrags.size(), 1);
    QCOMPARE(annoStartedDrags.first()->source(), &editor);
    QCOMPARE(annoStartedDrags.first()->mimeData()->text(), expected);

    CAnnoItem orphan(QString(), true, rtf, QRect(0, 0, 10, 10), true, false, QString(), nullptr);
    QCOMPARE(orphan.DragText(), QStringLiteral("width=10;height=10;color=;transparent=true\t\r") + rtf);
    // Without an editor there is no source widget for a drag. The text can still be built, but no
    // drag starts, so the count stays at 1.
    orphan.DragObject();
    QCOMPARE(annoStartedDrags.size(), 1);
}

// --------------------------------------------------------- the page file element

void TestPtkAnno::element_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("expected");

    const QString tag = QStringLiteral("<DIV STYLE=\"top:10;left:20;width:200;height:50");
    const QString rtf = QStringLiteral("{\\rtf1 x}");
    const auto element = [&](const QString& start, const QString& body) {
        return start + QStringLiteral("\r\n<RTF>\r\n") + body + QStringLiteral("\r\n</RTF>\r\n</DIV>\r\n\r\n");
    };
    // The opening anchor comes in with start, and the closing one follows the box, ahead of the
    // blank line that ends both kinds of element.
    const auto linked = [&](const QString& start) {
        return start + QStringLiteral("\r\n<RTF>\r\n") + rtf + QStringLiteral("\r\n</RTF>\r\n</DIV>\r\n</A>\r\n\r\n");
    };

    QTest::newRow("transparent, colour") << "80ff" << true << false << rtf << QString() << QString()
                                         << element(tag + ";background-color:#80ff;transparent\">", rtf);
    QTest::newRow("no flags") << "80ff" << false << false << rtf << QString() << QString()
                              << element(tag + ";background-color:#80ff\">", rtf);
    QTest::newRow("colour with # gets no second one") << "#A8FFFF" << false << false << rtf << QString() << QString()
                                                      << element(tag + ";background-color:#A8FFFF\">", rtf);
    QTest::newRow("no colour") << "" << false << false << rtf << QString() << QString() << element(tag + "\">", rtf);
    QTest::newRow("both flags, transparent first") << "0" << true << true << rtf << QString() << QString()
                                                   << element(tag + ";background-color:#0;transparent;translucent\">", rtf);
    // A transparent box whose text shows nothing cannot be seen on the page, so it is dropped
    // together with its link.
    QTest::newRow("blank RTF, transparent: nothing, not even the link")
        << "80ff" << true << false << " \r\n\t" << "/P/next.ptk" << "/P" << QString();
    QTest::newRow("empty RTF, both flags: nothing") << "80ff" << true << true << "" << QString() << QString()
                                                    << QString();
    QTest::newRow("RTF showing nothing, transparent: nothing")
        << "80ff" << true << false << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\par }" << QString()
        << QString() << QString();
    // The tint of a translucent box shows even without text, so the box is written with an empty
    // RTF block.
    QTest::newRow("blank RTF, translucent only: written")
        << "80ff" << false << true << "" << QString() << QString()
        << element(tag + ";background-color:#80ff;translucent\">", "");
    // The lone line feed at the end becomes a carriage return and line feed, while the pair
    // already in the text is not doubled. Quotes, the greater-than sign and the escape \'3c stay
    // as they are.
    QTest::newRow("RTF without \"<\" kept, its lines ending as the file's")
        << "80ff" << false << false << "{\\rtf1 a b> \"q\"\r\n\\par \\'3c c}\n" << QString() << QString()
        << element(tag + ";background-color:#80ff\">", "{\\rtf1 a b> \"q\"\r\n\\par \\'3c c}\r\n");
    QTest::newRow("every \"<\" of RTF from elsewhere escaped")
        << "80ff" << false << false << "{\\rtf1 a </div> b </RTF> <IMG c}" << QString() << QString()
        << element(tag + ";background-color:#80ff\">",
                   "{\\rtf1 a \\u60\\'3c/div> b \\u60\\'3c/RTF> \\u60\\'3cIMG c}");
    QTest::newRow("a \"<\" control symbol shows nothing either way")
        << "80ff" << false << false << "{\\rtf1 a\\<b\\\\<c}" << QString() << QString()
        << element(tag + ";background-color:#80ff\">", "{\\rtf1 a\\|b\\\\\\u60\\'3cc}");
    QTest::newRow("link in the page folder")
        << "80ff" << false << false << rtf << "/P/next.ptk" << "/P"
        << linked("<A HREF=\"next.ptk\">" + tag + ";background-color:#80ff\">");
    // Outer blanks are trimmed and backslashes turned into slashes before the folder is taken off.
    // The folder matches with or without its closing slash.
    QTest::newRow("link below the page folder, backslashes")
        << "80ff" << false << false << rtf << " \\P\\sub\\next.ptk " << "/P/"
        << linked("<A HREF=\"sub/next.ptk\">" + tag + ";background-color:#80ff\">");
    // The folder is taken off only when it stands at the very start of the link in the same letter
    // case. Here the case differs, and in the next row the folder stands further on, so both keep
    // the full path.
    QTest::newRow("link in another letter case keeps its path")
        << "80ff" << false << false << rtf << "/p/Next.ptk" << "/P"
        << linked("<A HREF=\"/p/Next.ptk\">" + tag + ";background-color:#80ff\">");
    QTest::newRow("page folder further on in the link is elsewhere")
        << "80ff" << false << false << rtf << "/backup/P/next.ptk" << "/P"
        << linked("<A HREF=\"/backup/P/next.ptk\">" + tag + ";background-color:#80ff\">");
    QTest::newRow("no page folder keeps the full path")
        << "80ff" << false << false << rtf << "/P/next.ptk" << ""
        << linked("<A HREF=\"/P/next.ptk\">" + tag + ";background-color:#80ff\">");
    QTest::newRow("web address unchanged")
        << "80ff" << false << false << rtf << "http://example.com/a?b=1" << "/P"
        << linked("<A HREF=\"http://example.com/a?b=1\">" + tag + ";background-color:#80ff\">");
    // A quote would end the attribute value and a greater-than sign could end the tag, so both are
    // written as percent codes: 22 and 3E are their hexadecimal values.
    QTest::newRow("quote and > in the link encoded")
        << "80ff" << false << false << rtf << "/q/a\"b>c.ptk" << "/P"
        << linked("<A HREF=\"/q/a%22b%3Ec.ptk\">" + tag + ";background-color:#80ff\">");
    // Trimmed, this link is empty and counts as no link.
    QTest::newRow("white space link: no wrapper") << "80ff" << false << false << rtf << "  " << "/P"
                                                 << element(tag + ";background-color:#80ff\">", rtf);
}

void TestPtkAnno::element()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QString, rtf);
    QFETCH(QString, link);
    QFETCH(QString, pageFolder);

    // Written from the page bound, not from where it is shown.
    CAnnoItem item(colour, true, rtf, QRect(QPoint(20, 10), QPoint(219, 59)), transparent, translucent, link,
                   nullptr);
    // Both corners belong to a QRect, so (20, 10) to (219, 59) is 200 wide and 50 high, as the
    // expected text says. The shown bound is set to other numbers so that writing from it would
    // fail.
    item.m_CurrentBound = QRect(0, 0, 400, 100);
    QTEST(item.ElementText(pageFolder), "expected");
    // Escaping and shortening apply to the written text only. The item keeps its RTF and its link
    // as given, so writing it again starts from the same values.
    QCOMPARE(item.m_Rtf, rtf);
    QCOMPARE(item.m_Link, link);
}

void TestPtkAnno::elementWrittenThroughStream()
{
    // Without an editor there is no page folder: the link keeps its path.
    const QString rtf = QStringLiteral("{\\rtf1 see </RTF> here}");
    CAnnoItem item(QStringLiteral("80ff"), true, rtf, QRect(20, 10, 200, 50), false, false,
                   QStringLiteral("/P/n.ptk"), nullptr);
    QString written;
    QTextStream stream(&written);
    item.WriteObject(stream);
    // QTextStream buffers its output, so the string is sure to be complete only after the flush.
    stream.flush();
    QCOMPARE(written, item.ElementText(QString()));
    QVERIFY(written.startsWith(QLatin1String("<A HREF=\"/P/n.ptk\"><DIV STYLE=")));

    // The RTF block reads back whole and shows the same text.
    const QString block = CUtil::GetAnnoContent(written);
    // The RTF contains the very tag that ends the block in the page file; unescaped, reading would
    // stop after the word see. The block comes back with the line breaks next to its two tags and
    // with the escape still in it, so the texts are compared after conversion.
    QCOMPARE(block, QStringLiteral("\r\n{\\rtf1 see \\u60\\'3c/RTF> here}\r\n"));
    CAnnoItem original(QString(), true, rtf, QRect(0, 0, 10, 10), false, false, QString(), nullptr);
    CAnnoItem read(QString(), true, block, QRect(0, 0, 10, 10), false, false, QString(), nullptr);
    original.convertRTFFile();
    read.convertRTFFile();
    QTextDocument originalText;
    originalText.setHtml(original.m_RichText);
    QTextDocument readText;
    readText.setHtml(read.m_RichText);
    QCOMPARE(readText.toPlainText(), QStringLiteral("see </RTF> here"));
    QCOMPARE(readText.toPlainText(), originalText.toPlainText());
}

void TestPtkAnno::checkEmptyAnno_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<bool>("empty");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("white space") << " \r\n\t " << true;
    // Font and colour tables are part of the RTF but show nothing, so a name such as Arial in them
    // must not count as text.
    QTest::newRow("tables and paragraph marks only")
        << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033{\\fonttbl{\\f0\\fswiss Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 \\par \\par }"
        << true;
    QTest::newRow("blanks, tabs and line breaks only") << "{\\rtf1   \\tab \\line }" << true;
    // \~ is the RTF symbol for a non-breaking space, which counts as blank here like an ordinary
    // one.
    QTest::newRow("non-breaking spaces only") << "{\\rtf1 \\~\\~\\par }" << true;
    QTest::newRow("one character") << "{\\rtf1\\fs24 x\\par }" << false;
    QTest::newRow("escaped character") << "{\\rtf1\\ansi \\'e9}" << false;
    // Under the default encoding the reader writes nothing for it, yet it
    // stands for a character: the box is kept.
    QTest::newRow("escape the reader cannot decode") << "{\\rtf1\\mac \\'e9}" << false;
    QTest::newRow("unicode escape") << "{\\rtf1\\mac \\u8364\\'80}" << false;
    QTest::newRow("plain text") << "a" << false;
}

void TestPtkAnno::checkEmptyAnno()
{
    QFETCH(QString, rtf);
    QFETCH(bool, empty);

    // A copy is passed in, so that the last check can show the call left its argument as it was.
    QString text = rtf;
    // An empty result means that the text shows nothing, whichever value the second argument has.
    // With true, a text that does show something comes back unchanged.
    QCOMPARE(CUtil::CheckEmptyAnno(text, false).isEmpty(), empty);
    QCOMPARE(CUtil::CheckEmptyAnno(text, true), empty ? QString() : rtf);
    QCOMPARE(text, rtf);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included here, after the definition. Qt Test finds the test slots and their _data partners
// through it.
BREVADO_TEST_CLASS(TestPtkAnno)

#include "tst_ptkanno.moc"
