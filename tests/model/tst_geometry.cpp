/*
 * Checks the layout of an open book: two facing pages in a frame, a widget inside each page, and
 * the rectangles that enclose them. The layout is computed either from the size of one widget
 * outwards or from the frame inwards, with insets given as fractions. The tests compare results
 * with worked numbers, check relations between the fields over odd, tiny and negative sizes, and
 * cover out-of-range or null insets, copying, shifting and re-deriving. The change counter is
 * checked apart from the layout, as it counts computations.
 */
#include <cmath>
#include <limits>

#include <QObject>
#include <QPoint>
#include <QRect>

#include "model/CAttributeItem.h"
#include "model/CGeometry.h"
#include "testsupport/TestSupport.h"

namespace {

// Tells what the size in a row means: one widget to build the book around, or the frame to fit the
// book into.
enum Computation { BySingleWidget, ByBookFrame };

// The insets of the worked examples.
CBookInset exampleBookInset()
{
    // The order is top, bottom, side. In a frame of 1000 x 700 the side inset is 0.03 * 1000 = 30,
    // and the left page starts at x 30.
    return CBookInset(eNo, 0.025, 0.05, 0.03);
}

CPageInset examplePageInset()
{
    // Top, bottom and the two sides as fractions of the page, rounded up to whole pixels: on a
    // page of 471 x 648 each side takes 15 from 14.13 and the top 33 from 32.4.
    return CPageInset(eNo, 0.05, 0.08, 0.03, 0.03, false);
}

CBookInset largestBookInset()
{
    return CBookInset(eNo, 0.2, 0.2, 0.2);
}

CPageInset largestPageInset()
{
    // A quarter on each side leaves about half the page for the widget: 301 - 76 - 76 = 149.
    return CPageInset(eNo, 0.25, 0.25, 0.25, 0.25, false);
}

// QRect includes both corners, so a size is the difference plus one: 14 to 439 is 426 wide.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The insets come by value, so the pointers handed on refer to copies and the caller's insets stay
// as they were.
void compute(CGeometry& geometry, Computation computation, QSize size, CBookInset book,
             CPageInset page)
{
    if (computation == BySingleWidget)
        geometry.ComputeBySingleWidgetSize(size.width(), size.height(), &book, &page);
    else
        geometry.ComputeByBookFrame(size.width(), size.height(), &book, &page);
}

// Every field but the change counter.
void compareLayout(const CGeometry& actual, const CGeometry& expected)
{
    // A failing QCOMPARE returns from this helper alone: the test is marked as failed, but the
    // caller goes on with its next statement.
    QCOMPARE(actual.m_FrameWidth, expected.m_FrameWidth);
    QCOMPARE(actual.m_FrameHeight, expected.m_FrameHeight);
    QCOMPARE(actual.m_PageWidth, expected.m_PageWidth);
    QCOMPARE(actual.m_PageHeight, expected.m_PageHeight);
    QCOMPARE(actual.m_BookSpan, expected.m_BookSpan);
    QCOMPARE(actual.m_WidgetWidth, expected.m_WidgetWidth);
    QCOMPARE(actual.m_WidgetHeight, expected.m_WidgetHeight);
    QCOMPARE(actual.m_ClientSpan, expected.m_ClientSpan);
    QCOMPARE(actual.m_MiddleX, expected.m_MiddleX);
    QCOMPARE(actual.m_PageBottom, expected.m_PageBottom);
    QCOMPARE(actual.m_LeftPage, expected.m_LeftPage);
    QCOMPARE(actual.m_RightPage, expected.m_RightPage);
    QCOMPARE(actual.m_Book, expected.m_Book);
    QCOMPARE(actual.m_LeftWidget, expected.m_LeftWidget);
    QCOMPARE(actual.m_RightWidget, expected.m_RightWidget);
    QCOMPARE(actual.m_Client, expected.m_Client);
    QCOMPARE(actual.m_LeftOffset, expected.m_LeftOffset);
    QCOMPARE(actual.m_RightOffset, expected.m_RightOffset);
}

// No size a user of the geometry reads may be negative.
void verifyNoNegativeSize(const CGeometry& g)
{
    QVERIFY(g.m_FrameWidth >= 0 && g.m_FrameHeight >= 0);
    QVERIFY(g.m_PageWidth >= 0 && g.m_PageHeight >= 0);
    QVERIFY(g.m_WidgetWidth >= 0 && g.m_WidgetHeight >= 0);
    QVERIFY(g.m_BookSpan >= 0 && g.m_ClientSpan >= 0);
    for (const QRect& rect : {g.m_LeftPage, g.m_RightPage, g.m_Book, g.m_LeftWidget,
                              g.m_RightWidget, g.m_Client}) {
        // Zero is allowed: an empty QRect has its right edge one column left of its left edge.
        // Anything below that is an inverted rectangle.
        QVERIFY2(rect.width() >= 0 && rect.height() >= 0,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())));
    }
}

} // namespace

// Qt Test keeps column values as meta types, so the enum must be declared as one before addColumn
// uses it, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(Computation)

class TstGeometry : public QObject
{
    Q_OBJECT

private slots:
    void emptyGeometry();
    void computations_data();
    void computations();
    void invariants_data();
    void invariants();
    void computationsAreNotInverses();
    void oddFrameWidthLeavesLastColumnOut();
    void tinyAndNegativeSizesGiveNoNegativeGeometry_data();
    void tinyAndNegativeSizesGiveNoNegativeGeometry();
    void insetsWrittenPastTheirLimitsAreHeldInside_data();
    void insetsWrittenPastTheirLimitsAreHeldInside();
    void nullInsetsLeaveTheGeometryAlone();
    void assignKeepsOwnCounter();
    void adjustClientRelativeValues_data();
    void adjustClientRelativeValues();
    void makePageRect();
    void deriveRemainingQuantities();
};

// For a QRect, isNull means that width and height are both 0, the state before any computation.
void TstGeometry::emptyGeometry()
{
    const CGeometry geometry;
    QCOMPARE(geometry.m_ChangeCounter, 0);
    for (const QRect& rect : {geometry.m_LeftPage, geometry.m_RightPage, geometry.m_Book,
                              geometry.m_LeftWidget, geometry.m_RightWidget, geometry.m_Client})
        QVERIFY(rect.isNull());
    QCOMPARE(geometry.m_LeftOffset, QPoint(0, 0));
    QCOMPARE(geometry.m_RightOffset, QPoint(0, 0));
}

void TstGeometry::computations_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<bool>("largestInsets");
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("widget");
    // A span is right minus left, one less than the width of the rectangle: 867 - 14 = 853 in the
    // first row.
    QTest::addColumn<int>("bookSpan");
    QTest::addColumn<int>("clientSpan");
    QTest::addColumn<int>("middleX");
    QTest::addColumn<int>("pageBottom");
    QTest::addColumn<QRect>("leftPage");
    QTest::addColumn<QRect>("rightPage");
    QTest::addColumn<QRect>("book");
    QTest::addColumn<QRect>("leftWidget");
    QTest::addColumn<QRect>("rightWidget");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QPoint>("leftOffset");
    QTest::addColumn<QPoint>("rightOffset");

    // 400 / (1 - 0.03 - 0.03) is 425.5 and gives a page 426 wide; 500 / (1 - 0.05 - 0.08) is 574.7
    // and gives 575 high. The offsets are 0.03 * 426 = 12.78, up to 13, and 0.05 * 575 = 28.75, up
    // to 29. Columns 440 and 441 lie between the pages.
    QTest::newRow("widget 400x500, example insets")
        << BySingleWidget << false << QSize(400, 500) << QSize(881, 623) << QSize(426, 575)
        << QSize(400, 500) << 853 << 827 << 441 << 591 << corners(14, 16, 439, 590)
        << corners(442, 16, 867, 590) << corners(14, 16, 867, 590) << corners(27, 45, 426, 544)
        << corners(455, 45, 854, 544) << corners(27, 45, 854, 544) << QPoint(13, 29)
        << QPoint(13, 29);
    // Half the frame is 500, less 30 for the side inset, plus one: a page 471 wide. The widget
    // gets 471 - 15 - 15 = 441 by 648 - 33 - 52 = 563. Here the pages touch, at columns 500 and
    // 501.
    QTest::newRow("frame 1000x700, example insets")
        << ByBookFrame << false << QSize(1000, 700) << QSize(1000, 700) << QSize(471, 648)
        << QSize(441, 563) << 941 << 911 << 501 << 665 << corners(30, 17, 500, 664)
        << corners(501, 17, 971, 664) << corners(30, 17, 971, 664) << corners(45, 50, 485, 612)
        << corners(516, 50, 956, 612) << corners(45, 50, 956, 612) << QPoint(15, 33)
        << QPoint(15, 33);
    // Insets of 0.25 on both sides double the size: 100 / 0.5 = 200, with offsets of 50.
    QTest::newRow("widget 100x100, largest insets")
        << BySingleWidget << true << QSize(100, 100) << QSize(535, 334) << QSize(200, 200)
        << QSize(100, 100) << 401 << 301 << 268 << 267 << corners(67, 67, 266, 266)
        << corners(269, 67, 468, 266) << corners(67, 67, 468, 266)
        << corners(117, 117, 216, 216) << corners(319, 117, 418, 216)
        << corners(117, 117, 418, 216) << QPoint(50, 50) << QPoint(50, 50);
    // The page is 500 - 200 + 1 = 301 wide and 700 * (1 - 0.2 - 0.2) = 420 high. Its side inset
    // 0.25 * 301 = 75.25 goes up to 76; the vertical one is exactly 105.
    QTest::newRow("frame 1000x700, largest insets")
        << ByBookFrame << true << QSize(1000, 700) << QSize(1000, 700) << QSize(301, 420)
        << QSize(149, 210) << 601 << 449 << 501 << 560 << corners(200, 140, 500, 559)
        << corners(501, 140, 801, 559) << corners(200, 140, 801, 559)
        << corners(276, 245, 424, 454) << corners(577, 245, 725, 454)
        << corners(276, 245, 725, 454) << QPoint(76, 105) << QPoint(76, 105);
}

void TstGeometry::computations()
{
    QFETCH(Computation, computation);
    QFETCH(bool, largestInsets);
    QFETCH(QSize, input);

    CGeometry g;
    compute(g, computation, input, largestInsets ? largestBookInset() : exampleBookInset(),
            largestInsets ? largestPageInset() : examplePageInset());

    // QTEST fetches the named column itself, so just the inputs need QFETCH.
    QTEST(QSize(g.m_FrameWidth, g.m_FrameHeight), "frame");
    QTEST(QSize(g.m_PageWidth, g.m_PageHeight), "page");
    QTEST(QSize(g.m_WidgetWidth, g.m_WidgetHeight), "widget");
    QTEST(g.m_BookSpan, "bookSpan");
    QTEST(g.m_ClientSpan, "clientSpan");
    QTEST(g.m_MiddleX, "middleX");
    QTEST(g.m_PageBottom, "pageBottom");
    QTEST(g.m_LeftPage, "leftPage");
    QTEST(g.m_RightPage, "rightPage");
    QTEST(g.m_Book, "book");
    QTEST(g.m_LeftWidget, "leftWidget");
    QTEST(g.m_RightWidget, "rightWidget");
    QTEST(g.m_Client, "client");
    QTEST(g.m_LeftOffset, "leftOffset");
    QTEST(g.m_RightOffset, "rightOffset");
    // One computation raises the counter by one.
    QCOMPARE(g.m_ChangeCounter, 1);
}

void TstGeometry::invariants_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<QSize>("input");

    // The larger sizes do not come out even with the insets, so fields rounded in different ways
    // would disagree; 1 x 1 is the smallest positive size.
    QTest::newRow("widget 333x257") << BySingleWidget << QSize(333, 257);
    QTest::newRow("widget 1x1") << BySingleWidget << QSize(1, 1);
    QTest::newRow("frame 777x431") << ByBookFrame << QSize(777, 431);
    QTest::newRow("frame 1601x1203") << ByBookFrame << QSize(1601, 1203);
}

// The relations the book view relies on, whatever the size.
void TstGeometry::invariants()
{
    QFETCH(Computation, computation);
    QFETCH(QSize, input);

    CGeometry g;
    compute(g, computation, input, exampleBookInset(), examplePageInset());

    const QSize widgetSize(g.m_WidgetWidth, g.m_WidgetHeight);
    QCOMPARE(g.m_LeftWidget.size(), widgetSize);
    QCOMPARE(g.m_RightWidget.size(), widgetSize);
    QCOMPARE(g.m_LeftWidget.topLeft(), g.m_LeftPage.topLeft() + g.m_LeftOffset);
    QCOMPARE(g.m_RightWidget.topLeft(), g.m_RightPage.topLeft() + g.m_RightOffset);
    // The book and client rectangles run from the left one's top left corner to the right one's
    // bottom right, including whatever lies between the pages.
    QCOMPARE(g.m_Book, QRect(g.m_LeftPage.topLeft(), g.m_RightPage.bottomRight()));
    QCOMPARE(g.m_Client, QRect(g.m_LeftWidget.topLeft(), g.m_RightWidget.bottomRight()));
    QCOMPARE(g.m_BookSpan, g.m_Book.right() - g.m_Book.left());
    QCOMPARE(g.m_ClientSpan, g.m_Client.right() - g.m_Client.left());
    QCOMPARE(g.m_LeftPage.size(), QSize(g.m_PageWidth, g.m_PageHeight));
    QCOMPARE(g.m_RightPage.size(), QSize(g.m_PageWidth, g.m_PageHeight));
    // QRect::bottom() is the last row inside, so m_PageBottom is the first row below the page: 591
    // for a page ending at 590.
    QCOMPARE(g.m_PageBottom, g.m_LeftPage.bottom() + 1);
    // The size asked for is kept exactly; rounding falls on the sizes derived from it.
    if (computation == BySingleWidget)
        QCOMPARE(QSize(g.m_WidgetWidth, g.m_WidgetHeight), input);
    else
        QCOMPARE(QSize(g.m_FrameWidth, g.m_FrameHeight), input);
}

// A frame of 1000 x 700 gives a widget of 441 x 563. Starting from that widget returns the same
// page of 471 x 648 but a frame of 975 x 702, so going from one computation to the other and back
// does not restore the frame.
void TstGeometry::computationsAreNotInverses()
{
    CGeometry fromWidget;
    compute(fromWidget, BySingleWidget, QSize(441, 563), exampleBookInset(), examplePageInset());

    QCOMPARE(QSize(fromWidget.m_PageWidth, fromWidget.m_PageHeight), QSize(471, 648));
    QCOMPARE(QSize(fromWidget.m_FrameWidth, fromWidget.m_FrameHeight), QSize(975, 702));
}

void TstGeometry::oddFrameWidthLeavesLastColumnOut()
{
    CGeometry even;
    CGeometry odd;
    compute(even, ByBookFrame, QSize(1000, 700), exampleBookInset(), examplePageInset());
    compute(odd, ByBookFrame, QSize(1001, 700), exampleBookInset(), examplePageInset());

    // 1001 / 2 is 500 in whole numbers, the same half as for 1000, so the middle and both pages
    // stay put and the extra column is left over at the right.
    QCOMPARE(odd.m_MiddleX, 501);
    QCOMPARE(odd.m_LeftPage, even.m_LeftPage);
    QCOMPARE(odd.m_RightPage, even.m_RightPage);
    QCOMPARE(odd.m_FrameWidth, 1001);
    QVERIFY(odd.m_RightPage.right() < odd.m_FrameWidth - 1);
}

// In the first row the page is 1 wide; less one pixel for each side inset that would be -1, and
// the widget is held at 0.
void TstGeometry::tinyAndNegativeSizesGiveNoNegativeGeometry_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("widget");

    // A frame of 0 x 0 leaves a page one pixel wide, less than its insets.
    QTest::newRow("frame 0x0") << ByBookFrame << QSize(0, 0) << QSize(1, 0) << QSize(0, 0);
    // Each inset of a 2 x 2 page rounds up to 1 pixel, so 2 - 1 - 1 leaves a widget of 0.
    QTest::newRow("frame 3x3") << ByBookFrame << QSize(3, 3) << QSize(2, 2) << QSize(0, 0);
    // A negative size gives the same page and widget as 0 x 0.
    QTest::newRow("frame -40x-30") << ByBookFrame << QSize(-40, -30) << QSize(1, 0) << QSize(0, 0);
    QTest::newRow("widget 0x0") << BySingleWidget << QSize(0, 0) << QSize(0, 0) << QSize(0, 0);
    QTest::newRow("widget -40x-30") << BySingleWidget << QSize(-40, -30) << QSize(0, 0)
                                    << QSize(0, 0);
}

void TstGeometry::tinyAndNegativeSizesGiveNoNegativeGeometry()
{
    QFETCH(Computation, computation);
    QFETCH(QSize, input);

    CGeometry g;
    compute(g, computation, input, exampleBookInset(), examplePageInset());

    QTEST(QSize(g.m_PageWidth, g.m_PageHeight), "page");
    QTEST(QSize(g.m_WidgetWidth, g.m_WidgetHeight), "widget");
    verifyNoNegativeSize(g);
    // The widgets still sit at their offsets inside the pages.
    QCOMPARE(g.m_LeftWidget.topLeft(), g.m_LeftPage.topLeft() + g.m_LeftOffset);
    QCOMPARE(g.m_RightWidget.topLeft(), g.m_RightPage.topLeft() + g.m_RightOffset);
}

void TstGeometry::insetsWrittenPastTheirLimitsAreHeldInside_data()
{
    QTest::addColumn<Computation>("computation");
    QTest::addColumn<double>("written");
    // False stands for the minimum, which is how both -1 and NaN are read.
    QTest::addColumn<bool>("heldAtMaximum");

    // Ordered comparisons with NaN are false, so a plain range check can let it through; it
    // therefore gets a row for both computations.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.5 on every side makes every divisor of the widget computation 0 or less.
    QTest::newRow("widget, 0.5 everywhere") << BySingleWidget << 0.5 << true;
    QTest::newRow("widget, -1 everywhere") << BySingleWidget << -1.0 << false;
    QTest::newRow("widget, NaN everywhere") << BySingleWidget << nan << false;
    QTest::newRow("frame, 0.5 everywhere") << ByBookFrame << 0.5 << true;
    QTest::newRow("frame, NaN everywhere") << ByBookFrame << nan << false;
}

// The inset fields are public; the computations read them within their
// kinds' limits, a NaN as the minimum.
void TstGeometry::insetsWrittenPastTheirLimitsAreHeldInside()
{
    QFETCH(Computation, computation);
    QFETCH(double, written);
    QFETCH(bool, heldAtMaximum);

    CBookInset book = exampleBookInset();
    CPageInset page = examplePageInset();
    // The values are assigned to the fields after construction, so the computation itself has to
    // limit them.
    book.m_Top = book.m_Bot = book.m_Side = written;
    page.m_Top = page.m_Bot = page.m_Inner = page.m_Outer = written;

    // The expected layout comes from insets built at the limits, so the test needs no pixel
    // numbers of its own.
    const double bookHeld = heldAtMaximum ? CBookInset::MAX() : CBookInset::MIN();
    const double pageHeld = heldAtMaximum ? CPageInset::MAX() : CPageInset::MIN();
    CBookInset heldBook(eNo, bookHeld, bookHeld, bookHeld);
    CPageInset heldPage(eNo, pageHeld, pageHeld, pageHeld, pageHeld, false);

    CGeometry g;
    CGeometry expected;
    compute(g, computation, QSize(400, 300), book, page);
    compute(expected, computation, QSize(400, 300), heldBook, heldPage);

    compareLayout(g, expected);
    verifyNoNegativeSize(g);
}

void TstGeometry::nullInsetsLeaveTheGeometryAlone()
{
    CBookInset book = exampleBookInset();
    CPageInset page = examplePageInset();
    CGeometry g;
    g.ComputeBySingleWidgetSize(400, 500, &book, &page);
    // The copy is taken before the calls with null, whose size of 10 x 10 would plainly change the
    // layout if it were used.
    CGeometry before;
    before.Assign(&g);

    // Each call lacks a different inset. One missing is enough to leave the layout untouched, and
    // the counter stays at 1.
    g.ComputeBySingleWidgetSize(10, 10, nullptr, &page);
    g.ComputeByBookFrame(10, 10, &book, nullptr);

    compareLayout(g, before);
    QCOMPARE(g.m_ChangeCounter, 1);
}

void TstGeometry::assignKeepsOwnCounter()
{
    CGeometry source;
    // Counts of 5 and 2 make a mistake visible: a copied counter would show as 5, one raised by
    // Assign as 3.
    for (int i = 0; i < 5; ++i)
        compute(source, ByBookFrame, QSize(1000, 700), exampleBookInset(), examplePageInset());
    CGeometry target;
    compute(target, BySingleWidget, QSize(10, 10), largestBookInset(), largestPageInset());
    compute(target, BySingleWidget, QSize(10, 10), largestBookInset(), largestPageInset());
    QCOMPARE(source.m_ChangeCounter, 5);
    QCOMPARE(target.m_ChangeCounter, 2);

    target.Assign(&source);

    QCOMPARE(target.m_ChangeCounter, 2);
    compareLayout(target, source);
}

void TstGeometry::adjustClientRelativeValues_data()
{
    QTest::addColumn<QPoint>("shift");
    // This row moves m_MiddleX from 441 to 451 and leaves m_PageBottom at 591; the next gives 434
    // and 594.
    QTest::newRow("book view's horizontal shift") << QPoint(10, 0);
    QTest::newRow("both directions") << QPoint(-7, 3);
}

void TstGeometry::adjustClientRelativeValues()
{
    QFETCH(QPoint, shift);
    CGeometry before;
    compute(before, BySingleWidget, QSize(400, 500), exampleBookInset(), examplePageInset());
    CGeometry g;
    g.Assign(&before);
    // Assign leaves the counter alone, so it is set by hand for the comparison at the end.
    g.m_ChangeCounter = before.m_ChangeCounter;

    g.AdjustClientRelativeValues(shift);

    QCOMPARE(g.m_MiddleX, before.m_MiddleX + shift.x());
    QCOMPARE(g.m_PageBottom, before.m_PageBottom + shift.y());
    QCOMPARE(g.m_LeftPage, before.m_LeftPage.translated(shift));
    QCOMPARE(g.m_RightPage, before.m_RightPage.translated(shift));
    QCOMPARE(g.m_Book, before.m_Book.translated(shift));
    QCOMPARE(g.m_LeftWidget, before.m_LeftWidget.translated(shift));
    QCOMPARE(g.m_RightWidget, before.m_RightWidget.translated(shift));
    // What stays: the client rectangle, the offsets, sizes, spans, counter.
    QCOMPARE(g.m_Client, before.m_Client);
    QCOMPARE(g.m_LeftOffset, before.m_LeftOffset);
    QCOMPARE(g.m_RightOffset, before.m_RightOffset);
    QCOMPARE(QSize(g.m_FrameWidth, g.m_FrameHeight), QSize(before.m_FrameWidth, before.m_FrameHeight));
    QCOMPARE(QSize(g.m_PageWidth, g.m_PageHeight), QSize(before.m_PageWidth, before.m_PageHeight));
    QCOMPARE(QSize(g.m_WidgetWidth, g.m_WidgetHeight),
             QSize(before.m_WidgetWidth, before.m_WidgetHeight));
    QCOMPARE(g.m_BookSpan, before.m_BookSpan);
    QCOMPARE(g.m_ClientSpan, before.m_ClientSpan);
    QCOMPARE(g.m_ChangeCounter, before.m_ChangeCounter);
}

void TstGeometry::makePageRect()
{
    CGeometry g;
    compute(g, BySingleWidget, QSize(400, 500), exampleBookInset(), examplePageInset());
    // The page is 426 x 575, so the far corner is at 100 + 426 - 1 = 525 and 200 + 575 - 1 = 774.
    QCOMPARE(g.MakePageRect(100, 200), corners(100, 200, 525, 774));
}

void TstGeometry::deriveRemainingQuantities()
{
    CGeometry g;
    compute(g, BySingleWidget, QSize(400, 500), exampleBookInset(), examplePageInset());
    CGeometry before;
    before.Assign(&g);

    // The insets the computation used give back the same layout.
    g.DeriveRemainingQuantities(13, 13, 29, 46);
    // The four values are the rounded insets of a page of 426 x 575: 0.03 of 426 twice, then 0.05
    // and 0.08 of 575.
    compareLayout(g, before);

    // Other insets move the widgets inside the unchanged pages.
    g.DeriveRemainingQuantities(20, 5, 7, 999);
    // The first value moves the right widget, the second the left one, and the third moves both
    // down. The fourth, 999, affects none of the fields checked here.
    QCOMPARE(g.m_LeftOffset, QPoint(5, 7));
    QCOMPARE(g.m_RightOffset, QPoint(20, 7));
    QCOMPARE(g.m_LeftPage, before.m_LeftPage);
    QCOMPARE(g.m_RightPage, before.m_RightPage);
    QCOMPARE(g.m_Book, before.m_Book);
    // The widgets keep their 400 x 500: the left runs from 14 + 5 = 19 to 418, the right from 442
    // + 20 = 462 to 861, both from y 16 + 7 = 23 to 522. The client span follows as 861 - 19 =
    // 842.
    QCOMPARE(g.m_LeftWidget, corners(19, 23, 418, 522));
    QCOMPARE(g.m_RightWidget, corners(462, 23, 861, 522));
    QCOMPARE(g.m_Client, corners(19, 23, 861, 522));
    QCOMPARE(g.m_ClientSpan, 842);
    // Deriving does not count as a computation, so the counter still shows the first one alone.
    QCOMPARE(g.m_ChangeCounter, 1);
}

BREVADO_TEST_CLASS(TstGeometry)

#include "tst_geometry.moc"
