/*
 * Checks the stacks of page edges drawn on both sides of an open book, the controls laid over
 * them, and the small hint that names the page under the pointer. ChangeSize sets the room for
 * sheets, Draw works out each side's sheets, and Activate shows the controls; a mouse move then
 * picks a page and a release turns to it. Some tests read numbers from a bare overlay, others
 * compare single pixels of the resting raster after filling it with a known colour. The idle tick
 * is off by default, so a test that turns pages switches it on first.
 */
#include "testsupport/TestSupport.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "Kernel/CMacCursor.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/COverlay.h"
#include "flipview/COverlayCtrl.h"
#include "flipview/CToolTip.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"

#include "curlfixtures.h"
#include "viewfixtures.h"

using namespace ViewFixtures;

namespace {

// The sheets' colours alternate by number, odd sheets dark and even ones light, so neighbouring
// sheets can be told apart in a pixel check.
constexpr quint32 kLightSheet = 0xDDDDDD;
constexpr quint32 kDarkSheet = 0x222222;
constexpr quint32 kSheetGap = 0xAAAAAA;
constexpr quint32 kCoverOutline = 0x000000;
constexpr quint32 kShadow = 0x888888;
// What the tests fill the resting raster with before the stacks go on it.
constexpr quint32 kUntouched = 0x3050A0;

// The stacks of a spread the book view itself never opens (a left page is
// odd there), with room for maxSheets sheets, both controls switched on.
void OpenStacks(COverlay* overlay, int leftPage, int rightPage, int pageCount, int maxSheets)
{
    // Overrides the room that the view's size gave, so the sheet counts in the tests do not depend
    // on the size of the window. The recompute flag goes with it, so that Draw works out both
    // stacks under the new limit.
    overlay->m_MaxThickness = maxSheets;
    overlay->m_Recompute = true;
    overlay->Draw(1, leftPage, rightPage, pageCount, 0, eSideBoth);
    // The controls are switched on after Draw has given them their sheets, since a side without
    // sheets stays hidden.
    overlay->m_pLeftCtrl->Activate(true);
    overlay->m_pRightCtrl->Activate(true);
}

// Sent straight to the widget and handled before the call returns, so the tests do not depend on
// where the real pointer is.
void SendEnter(QWidget* widget, QPoint at)
{
    QEnterEvent enter(at, at, widget->mapToGlobal(QPointF(at)));
    QCoreApplication::sendEvent(widget, &enter);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    // After a release no button is down any more; for the other types the held buttons are the
    // given one, which for a plain move means none.
    QMouseEvent event(type, at, widget->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void FillResting(CFlipGL* renderer, quint32 colour)
{
    CFlipImage* raster = renderer->m_pRestingImage.get();
    // The brush in use is put back afterwards, so the fill leaves no trace but its colour on the
    // raster.
    const int previous = raster->SetBrush(static_cast<int>(colour));
    raster->FillRect(raster->GetImage()->rect());
    raster->SetBrush(previous);
}

bool Rests(BookRig& rig)
{
    return QTest::qWaitFor(
        [&rig] { return rig.m_View.m_AtRest && rig.m_Animator.Suspended() && !rig.m_Animator.m_Navigating; },
        kBookTimeoutMs);
}

QRect Desktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the result is an invalid rectangle, which the test of the rendered hint
    // checks for.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

class TstOverlay : public QObject
{
    Q_OBJECT

    bool m_OwnCursorState = false;

private slots:
    void initTestCase()
    {
        // Has to be read before CreateState, so that cleanupTestCase destroys the state only if
        // this class created it.
        m_OwnCursorState = CMacCursor::m_Cursor == nullptr;
        CMacCursor::CreateState();
    }

    void cleanupTestCase()
    {
        // The cursor is unset while its state still exists; destroying the state comes after.
        CMacCursor::UnsetCursor();
        if (m_OwnCursorState)
            CMacCursor::DestroyState();
        SetIdleTick(true);
    }

    // Runs before each test and each data row, so a test that turns the tick on does not affect
    // the next one.
    void init() { SetIdleTick(false); }

    // The room is side inset x 0.6 x book width, rounded down: at 190 wide 11.4 becomes 11. Within
    // it the left side gets (left page + 1) / 2 sheets and the right side half of the pages from
    // the right page to the end. At 10/11 of 40 that is 5 on the left, while the right side's 14
    // is cut to 12. At 1/2 of 6 it is 1 and 2.
    void thicknessesFollowTheSpread_data()
    {
        QTest::addColumn<int>("leftPage");
        QTest::addColumn<int>("rightPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<double>("sideInset");
        QTest::addColumn<int>("bookWidth");
        QTest::addColumn<int>("leftSheets");
        QTest::addColumn<int>("rightSheets");
        // 0.1 x 0.6 x 200: room for 12 sheets.
        QTest::newRow("40 pages at 10/11") << 10 << 11 << 40 << 0.1 << 200 << 5 << 12;
        QTest::newRow("front cover") << -1 << 0 << 40 << 0.1 << 200 << 0 << 12;
        QTest::newRow("back cover") << 39 << 40 << 40 << 0.1 << 200 << 12 << 0;
        QTest::newRow("first spread") << 1 << 2 << 6 << 0.1 << 200 << 1 << 2;
        QTest::newRow("room rounds down") << 10 << 11 << 40 << 0.1 << 190 << 5 << 11;
        QTest::newRow("no side inset") << 10 << 11 << 40 << 0.0 << 200 << 0 << 0;
    }

    void thicknessesFollowTheSpread()
    {
        QFETCH(int, leftPage);
        QFETCH(int, rightPage);
        QFETCH(int, pageCount);
        QFETCH(double, sideInset);
        QFETCH(int, bookWidth);
        QFETCH(int, leftSheets);
        QFETCH(int, rightSheets);
        // A plain widget serves as parent here; the test reads just the numbers that Draw hands to
        // the controls.
        QWidget view;
        COverlay overlay(&view);
        CBookInset inset(eNo, 0.0, 0.0, sideInset);
        overlay.ChangeSize(QRect(20, 10, 80, 120), QRect(102, 10, 80, 120), bookWidth, &inset);
        overlay.Draw(1, leftPage, rightPage, pageCount, 0, eSideBoth);
        QCOMPARE(overlay.m_pLeftCtrl->m_Thickness, leftSheets);
        QCOMPARE(overlay.m_pRightCtrl->m_Thickness, rightSheets);
        QCOMPARE(overlay.m_pLeftCtrl->m_SpinePage, leftPage);
        QCOMPARE(overlay.m_pRightCtrl->m_SpinePage, rightPage);
    }

    // The same spread after a resize: the stacks follow the new room.
    void resizingRecomputesTheStacks()
    {
        QWidget view;
        COverlay overlay(&view);
        CBookInset inset(eNo, 0.0, 0.0, 0.1);
        overlay.ChangeSize(QRect(20, 10, 80, 120), QRect(102, 10, 80, 120), 200, &inset);
        overlay.Draw(1, 10, 11, 40, 0, eSideBoth);
        QCOMPARE(overlay.m_pRightCtrl->m_Thickness, 12);
        // Half the width halves the room, 0.1 x 0.6 x 100 = 6 sheets. Draw is called with the same
        // pages as before, so a stack kept from the first call would still show 12.
        overlay.ChangeSize(QRect(20, 10, 40, 60), QRect(62, 10, 40, 60), 100, &inset);
        overlay.Draw(1, 10, 11, 40, 0, eSideBoth);
        QCOMPARE(overlay.m_pRightCtrl->m_Thickness, 6);
        QCOMPARE(overlay.m_pRightCtrl->m_PageRect, QRect(62, 10, 40, 60));
    }

    // A resize presents the spread again without drawing it first: the
    // controls take the stacks' new size at once.
    void controlsFollowAResize()
    {
        BookRig rig(40);
        COverlay* overlay = rig.m_View.m_pOverlay;
        const int before = overlay->m_MaxThickness;
        rig.m_View.resize(400, 250);
        rig.m_View.DoResize();
        // Above 0 matters as well: with no room left the right control would be hidden and the
        // checks below would say nothing about its size.
        QVERIFY(overlay->m_MaxThickness > 0 && overlay->m_MaxThickness < before);
        // At the front cover: no left stack, a right one of up to 20 sheets.
        QVERIFY(overlay->m_pLeftCtrl->isHidden());
        // Asks whether the control would show along with the view, so it does not matter whether
        // the view itself is on the screen.
        QVERIFY(overlay->m_pRightCtrl->isVisibleTo(&rig.m_View));
        // From the front cover all 40 pages lie to the right, 20 sheets of two pages, cut to the
        // room that is left after the resize.
        QCOMPARE(overlay->m_pRightCtrl->width(), COverlayCtrl::StackWidth(std::min(20, overlay->m_MaxThickness)));
        QCOMPARE(overlay->m_pRightCtrl->geometry().left(), rig.m_View.m_RightPageRect.right() + 1);
    }

    // The expected pages fit the pointer's share of the stack. On the left, column 4 of 8 is half
    // of 10, page 5. On the right, column 9 of 18 is half of the 29 pages after 11, and 25.5
    // rounds to 26. At the spine side of the left stack and the outer edge of the right one the
    // page is held to 9 and 39. A column equal to the width still counts; one more is a leave.
    void hoverNamesThePageAtThatDepth_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        // Left stack: 5 sheets, 8 wide, pages 0 .. 9. Right stack: 12
        // sheets, 18 wide, pages 11 .. 39.
        QTest::newRow("left, outer edge") << 0 << 0 << QStringLiteral("Front Cover") << 0;
        QTest::newRow("left, middle") << 0 << 4 << QStringLiteral("5") << 5;
        QTest::newRow("left, spine side: the page before the open one") << 0 << 8 << QStringLiteral("9") << 9;
        QTest::newRow("right, spine side") << 1 << 0 << QStringLiteral("11") << 11;
        QTest::newRow("right, middle") << 1 << 9 << QStringLiteral("26") << 26;
        QTest::newRow("right, outer edge") << 1 << 18 << QStringLiteral("Back Cover") << 39;
        QTest::newRow("left, past its edge: a leave") << 0 << 9 << QString() << -1;
        QTest::newRow("right, before its edge: a leave") << 1 << -1 << QString() << -1;
    }

    void hoverNamesThePageAtThatDepth()
    {
        QFETCH(int, side);
        QFETCH(int, x);
        QFETCH(QString, text);
        QFETCH(int, page);
        BookRig rig(40);
        COverlay* overlay = rig.m_View.m_pOverlay;
        OpenStacks(overlay, 10, 11, 40, 12);
        COverlayCtrl* control = side == 0 ? overlay->m_pLeftCtrl.data() : overlay->m_pRightCtrl.data();
        COverlayHint* hint = overlay->Hint();
        QVERIFY(control->isVisibleTo(&rig.m_View));
        // The expected widths allow one and a half columns a sheet, rounded up: 5 sheets take 8,
        // 12 sheets take 18.
        QCOMPARE(control->width(), side == 0 ? 8 : 18);

        const QPoint at(x, control->height() / 2);
        // The enter always goes to column 0, so the rows that end outside start from a control
        // that has been entered and has its own cursor, -19695 left or -19696 right.
        SendEnter(control, QPoint(0, at.y()));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, side == 0 ? -19695 : -19696);
        SendMouse(control, QEvent::MouseMove, at);
        QCOMPARE(control->m_HoverPage, page);
        // A move outside the stack acts like a leave: no page, no hint, cursor 0. There is nothing
        // more to check for these rows.
        if (text.isEmpty()) {
            QVERIFY(!hint->isVisible());
            QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
            return;
        }
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->HintString(), text);
        // Named from its number alone: the page gets no page object (the
        // open spread's pages 0 and 1 have theirs).
        if (page >= 2)
            QVERIFY(CContent::FromInterface(rig.Doc()->GetContent(page))->ExistingPage() == nullptr);
        // Just above the pointer, reaching to 2 pixels left of it.
        const QPoint global = control->mapToGlobal(at);
        QCOMPARE(hint->geometry().bottom(), global.y() - 3);
        // Not an exact match, because a hint near the right edge of the screen is pushed further
        // left.
        QVERIFY(hint->geometry().left() <= global.x() - 2);
        QVERIFY(Desktop().contains(hint->geometry()));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
        QVERIFY(!hint->isVisible());
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
    }

    // Plants a text of its own in the hint. It survives a move to another column of the same page,
    // so the text is not made again there, and is replaced as soon as the page changes.
    void hintTextIsMadeOncePerPage()
    {
        BookRig rig(40);
        COverlay* overlay = rig.m_View.m_pOverlay;
        OpenStacks(overlay, 10, 11, 40, 12);
        COverlayCtrl* left = overlay->m_pLeftCtrl;
        COverlayHint* hint = overlay->Hint();
        const int y = left->height() / 2;
        SendEnter(left, QPoint(0, y));
        // Column 7 of 8 is 8.75 of 10 pages, rounded to page 9.
        SendMouse(left, QEvent::MouseMove, QPoint(7, y));
        QCOMPARE(hint->HintString(), QStringLiteral("9"));
        hint->SetHintString(QStringLiteral("kept"));
        // Column 8 lies at page 9 as well.
        SendMouse(left, QEvent::MouseMove, QPoint(8, y));
        QCOMPARE(hint->HintString(), QStringLiteral("kept"));
        SendMouse(left, QEvent::MouseMove, QPoint(0, y));
        QCOMPARE(hint->HintString(), QStringLiteral("Front Cover"));
    }

    // Each row names the spread that holds the hovered page. On the left, column 5 of 8 is 5.6 of
    // 9 pages, rounded to page 6 and so spread 5/6; column 0 is the front cover, -1/0.
    void clickTurnsToTheHoveredPage_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("x"); // -1: the control's width
        QTest::addColumn<int>("leftTarget");
        QTest::addColumn<int>("rightTarget");
        // From spread 9/10: the left stack holds pages 0 .. 8 over 8 columns.
        QTest::newRow("right stack, back cover") << 1 << -1 << 39 << 40;
        QTest::newRow("left stack, front cover") << 0 << 0 << -1 << 0;
        QTest::newRow("left stack, page 6") << 0 << 5 << 5 << 6;
    }

    void clickTurnsToTheHoveredPage()
    {
        QFETCH(int, side);
        QFETCH(int, x);
        QFETCH(int, leftTarget);
        QFETCH(int, rightTarget);
        // init switched the tick off; this test carries out a whole turn, so it is switched on
        // before the rig is built.
        SetIdleTick(true);
        BookRig rig(40);
        rig.m_View.ResetToPage(10);
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 9);
        COverlay* overlay = rig.m_View.m_pOverlay;
        COverlayCtrl* control = side == 0 ? overlay->m_pLeftCtrl.data() : overlay->m_pRightCtrl.data();
        QVERIFY(overlay->IsActive());
        QVERIFY(control->isVisibleTo(&rig.m_View));
        // Left page 9 gives 5 sheets and so 8 columns. On the right 15 sheets would be left, more
        // than the room, so that stack has the greatest width the view allows.
        QCOMPARE(control->width(), side == 0 ? 8 : COverlayCtrl::StackWidth(overlay->m_MaxThickness));

        const QPoint at(x < 0 ? control->width() : x, control->height() / 2);
        // Without a page under the mouse a release does nothing.
        SendMouse(control, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 10);

        SendEnter(control, at);
        // The move sets the hovered page, and that page is what the release turns to.
        SendMouse(control, QEvent::MouseMove, at);
        QVERIFY(overlay->Hint()->isVisible());
        SendMouse(control, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(control, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QVERIFY(!overlay->Hint()->isVisible());
        // The turn has begun: the side it turns away from has its target.
        if (side == 0)
            QCOMPARE(rig.m_View.m_TargetLeftPage.load(), leftTarget);
        else
            QCOMPARE(rig.m_View.m_TargetRightPage.load(), rightTarget);
        // The other side gets its page only when the turn is over, so both presented pages are
        // compared after the wait.
        QVERIFY(Rests(rig));
        QCOMPARE(rig.m_View.m_PresentedLeftPage.load(), leftTarget);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), rightTarget);
    }

    // The fraction's width is 0 without sheets: nothing is named or turned.
    void hoverWithoutSheetsNamesNothing()
    {
        BookRig rig(40);
        COverlay* overlay = rig.m_View.m_pOverlay;
        OpenStacks(overlay, 10, 11, 40, 12);
        for (COverlayCtrl* control : {overlay->m_pLeftCtrl.data(), overlay->m_pRightCtrl.data()}) {
            control->SetStack(control->m_Order, control->m_SpinePage, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(0, 5), control->mapToGlobal(QPointF(0, 5)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            control->HandleMouseMove(&move);
            QCOMPARE(control->m_HoverPage, -1);
            QVERIFY(!overlay->Hint()->isVisible());
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 5), control->mapToGlobal(QPointF(0, 5)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            control->HandleMouseClick(&release);
            // The book still stands at the front cover, so 0 means that the release turned
            // nothing.
            QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
        }
    }

    // Offsets count columns outward from the page's edge, and a negative one lies inward, over the
    // page. Without the sine they grow by 1 or 2 a sheet, from 2 for sheet 1 to 8 for sheet 5.
    // With it the middle sheets are drawn in, so that the outer edges stand apart and the inner
    // ones crowd together.
    void sheetOffsets_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<bool>("sine");
        QTest::addColumn<QList<int>>("offsets"); // sheets n - 1 down to 1
        // Just below pi: the outermost of six sheets lies 7, not 8, out.
        QTest::newRow("six sheets") << 6 << true << QList<int>{7, 3, 0, -2, -1};
        QTest::newRow("two sheets") << 2 << true << QList<int>{2};
        QTest::newRow("twelve sheets, bump at most 5")
            << 12 << true << QList<int>{16, 14, 11, 8, 6, 4, 3, 1, 1, 0, 0};
        QTest::newRow("six sheets without the sine") << 6 << false << QList<int>{8, 7, 5, 4, 2};
    }

    void sheetOffsets()
    {
        QFETCH(int, thickness);
        QFETCH(bool, sine);
        QFETCH(QList<int>, offsets);
        QList<int> found;
        // Runs from the outermost sheet inward and stops at 1, so a stack of n sheets has n - 1
        // offsets and one of two sheets just one.
        for (int i = thickness - 1; i >= 1; --i)
            found << CFlipGL::OverlaySheetOffset(i, thickness, COverlayCtrl::kSheetSpacing, sine);
        QCOMPARE(found, offsets);
    }

    // The left page covers columns 100 to 299 and the right one 300 to 499, so the spine column is
    // the page's inner edge and the outer column its far one.
    void stackEdgesOnTheRestingRaster_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("spine");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("midColumn");
        // Six sheets: offsets 7, 3, 0, -2, -1. From one column outside the
        // outermost sheet inward: sheet 5, the gap to sheet 4, sheet 4, the
        // gap to the page's outer column.
        QTest::newRow("left") << int(eSideLeft) << 299 << 100 << 200;
        QTest::newRow("right") << int(eSideRight) << 300 << 499 << 400;
    }

    void stackEdgesOnTheRestingRaster()
    {
        QFETCH(int, side);
        QFETCH(int, spine);
        QFETCH(int, outer);
        QFETCH(int, midColumn);
        // Pages 200 x 300 beside the spine at 300, bottom row 349.
        CurlFixtures::CurlBook book(600, 400, 300, 350, 200, 300);
        CFlipGL* r = book.m_Renderer.get();
        FillResting(r, kUntouched);
        r->DrawOverlay(6, COverlayCtrl::kSheetSpacing, 0, spine, outer, 50, 349, _ESide(side), true);
        const QImage& resting = book.Resting();
        // The raster starts with a strip above the book, so a row of the book lies this much lower
        // in the image.
        const int s = r->m_StripHeight;
        // Turns a distance outward from the page into a column step, so that one list of colours
        // serves both sides.
        const int dir = side == eSideLeft ? -1 : 1;

        const QList<quint32> across{kUntouched, kDarkSheet, kSheetGap, kSheetGap, kSheetGap,
                                    kLightSheet, kSheetGap, kSheetGap};
        // Row 200 is about the middle of a page that runs from row 50 to 349, far from the ends of
        // the sheets.
        const int row = s + 200;
        for (int i = 0; i < across.size(); ++i) {
            // Goes from 8 columns out to 1. Column 8 is still untouched, sheet 5 is at 7, sheet 4
            // at 3, and the gap colour fills 6 to 4 and 2 to 1. Sheets 3, 2 and 1 have offsets of
            // 0 or less and do not appear here.
            const QPoint at(outer + dir * (8 - i), row);
            CURL_EXPECT_PIXEL(resting, at, across.at(i), QStringLiteral("across the stack"));
        }
        // Each sheet a row lower than the one inside it, the colours
        // alternating; sheet 1 lies on the page's bottom row.
        const QList<quint32> down{kDarkSheet, kLightSheet, kDarkSheet, kLightSheet, kDarkSheet, kUntouched};
        for (int i = 0; i < down.size(); ++i) {
            // Looks at rows 350 to 355 of the book under the middle of the page: five alternating
            // sheet edges, then the first row that the stack leaves alone.
            const QPoint at(midColumn, 349 + s + 1 + i);
            CURL_EXPECT_PIXEL(resting, at, down.at(i), QStringLiteral("under the page"));
        }
        // Outermost sheet 5 ends 4 rows below sheet 1, which ends at the
        // page's bottom row.
        CURL_EXPECT_PIXEL(resting, QPoint(outer + dir * 7, 349 + s + 4), kDarkSheet, QStringLiteral("sheet 5"));
        // The outermost edge starts at row 54 and the pixel above is untouched. It ends at row
        // 353, so it is 300 rows long like the page and just shifted 4 rows down.
        CURL_EXPECT_PIXEL(resting, QPoint(outer + dir * 7, 349 + s - 300 + 5), kDarkSheet,
                          QStringLiteral("sheet 5's top"));
        CURL_EXPECT_PIXEL(resting, QPoint(outer + dir * 7, 349 + s - 300 + 4), kUntouched,
                          QStringLiteral("above sheet 5"));
    }

    // Left page 1 gives one sheet and left page 3 gives two. A single sheet has no edge line of
    // its own, so the row under the page shows the cover's outline; with two, sheet 1 lies there
    // and the cover moves out from column -2 to -4.
    void stackOfOneSheetDrawsOnlyItsCover_data()
    {
        QTest::addColumn<int>("leftPage");
        QTest::addColumn<int>("controlWidth");
        QTest::addColumn<int>("coverShadowColumn"); // from the page's left column
        QTest::addColumn<quint32>("underThePage");
        // One sheet: the cover's bottom edge where sheet 1 would lie.
        QTest::newRow("one sheet") << 1 << 2 << -2 << kCoverOutline;
        QTest::newRow("two sheets") << 3 << 3 << -4 << kDarkSheet;
    }

    void stackOfOneSheetDrawsOnlyItsCover()
    {
        QFETCH(int, leftPage);
        QFETCH(int, controlWidth);
        QFETCH(int, coverShadowColumn);
        QFETCH(quint32, underThePage);
        BookRig rig(6);
        COverlay* overlay = rig.m_View.m_pOverlay;
        // With less room the two-sheet row would be cut to one sheet and test the wrong case.
        QVERIFY(overlay->m_MaxThickness >= 2);
        CFlipGL* r = rig.m_View.m_pFlipGL;
        // The page is set before the fill, which wipes whatever that drew, so the pixels checked
        // below come from the Draw that follows.
        rig.m_View.SetCurrentPage(leftPage);
        FillResting(r, kUntouched);
        overlay->Draw(1, leftPage, leftPage + 1, 6, 0, eSideBoth);

        const QRect page = rig.m_View.m_LeftPageRect;
        const QImage& resting = *r->m_pRestingImage->GetImage();
        const int s = r->m_StripHeight;
        CURL_EXPECT_PIXEL(resting, QPoint(page.left() + coverShadowColumn, page.center().y() + s), kShadow,
                          QStringLiteral("the cover's edge"));
        CURL_EXPECT_PIXEL(resting, QPoint(page.center().x(), page.bottom() + s + 1), underThePage,
                          QStringLiteral("sheet 1's row"));

        overlay->Activate(true);
        QVERIFY(overlay->m_pLeftCtrl->isVisibleTo(&rig.m_View));
        QCOMPARE(overlay->m_pLeftCtrl->width(), controlWidth);
        // One column stays free between the left control and the page, whereas the right control
        // starts directly beside its page.
        QCOMPARE(overlay->m_pLeftCtrl->geometry().right(), page.left() - 2);
    }

    // A side inset of 0 leaves room for no sheets, so Draw must not change a single pixel. The
    // overlay still counts as active while both of its controls stay hidden.
    void noSheetsDrawNothingAndHideTheControls()
    {
        BookRig rig(6);
        rig.m_View.SetCurrentPage(3);
        COverlay* overlay = rig.m_View.m_pOverlay;
        CBookInset noInset(eNo, 0.0, 0.0, 0.0);
        overlay->ChangeSize(rig.m_View.m_LeftPageRect, rig.m_View.m_RightPageRect, 600, &noInset);
        CFlipGL* r = rig.m_View.m_pFlipGL;
        FillResting(r, kUntouched);
        // A deep copy, since the picture it is compared with is the very one Draw works on.
        const QImage before = r->m_pRestingImage->GetImage()->copy();
        overlay->Draw(1, 3, 4, 6, 0, eSideBoth);
        QCOMPARE(*r->m_pRestingImage->GetImage(), before);
        overlay->Activate(true);
        QVERIFY(overlay->IsActive());
        QVERIFY(overlay->m_pLeftCtrl->isHidden());
        QVERIFY(overlay->m_pRightCtrl->isHidden());
    }

    // The box starts 2 columns left of the pointer and 22 rows above it, which puts its last row 3
    // above the pointer: 400/300 gives 398/278. It is then pushed back inside the desktop: at 790
    // the left edge can be at most 800 - 60 = 740, and at row 5 the top would be -17 and becomes
    // 0. The last row shows that the limits are the desktop's own edges, not 0.
    void hintStaysOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QPoint>("topLeft");
        const QRect desktop(0, 0, 800, 600);
        // A box of 60 x 20.
        QTest::newRow("in the middle") << QPoint(400, 300) << desktop << QPoint(398, 278);
        QTest::newRow("near the right edge") << QPoint(790, 300) << desktop << QPoint(740, 278);
        QTest::newRow("near the top edge") << QPoint(400, 5) << desktop << QPoint(398, 0);
        QTest::newRow("at the left edge") << QPoint(1, 300) << desktop << QPoint(0, 278);
        QTest::newRow("bottom-right corner") << QPoint(799, 599) << desktop << QPoint(740, 577);
        QTest::newRow("a desktop off the origin") << QPoint(120, 60) << QRect(100, 50, 800, 600) << QPoint(118, 50);
    }

    void hintStaysOnTheDesktop()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QRect, desktop);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CToolTip::PlaceBox(pointer, QSize(60, 20), desktop), QRect(topLeft, QSize(60, 20)));
    }

    // The hint on the real screen: a tool at its right edge.
    void hintIsRenderedAndEndsAtTheScreenEdge()
    {
        const QRect desktop = Desktop();
        QVERIFY(desktop.isValid());
        QWidget tool;
        // The tool is 20 wide at the right edge of the screen, too near to it for the text to fit
        // beside the pointer, so the box must end exactly at that edge.
        tool.setGeometry(desktop.right() - 20, desktop.top() + 100, 20, 100);
        COverlayHint hint;
        hint.AddTool(&tool);
        hint.SetHintString(QStringLiteral("Back Cover"));
        const QPoint at(10, 50);
        QMouseEvent move(QEvent::MouseMove, at, tool.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        hint.RelayEvent(&move);
        QVERIFY(hint.isVisible());
        QCOMPARE(hint.geometry().right(), desktop.right());
        QCOMPARE(hint.geometry().bottom(), tool.mapToGlobal(at).y() - 3);
        QCOMPARE(hint.m_Picture.size(), hint.size());
        const QImage box = hint.m_Picture.toImage();
        // The corner pixel belongs to the black frame, the one at 2/2 to the yellow ground inside
        // it.
        QCOMPARE(box.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(box.pixel(2, 2), qRgb(230, 230, 0));

        // A press hides the hint, so the last part starts from a hidden one.
        QMouseEvent press(QEvent::MouseButtonPress, at, tool.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        hint.RelayEvent(&press);
        QVERIFY(!hint.isVisible());
        // Without a tool a move shows nothing.
        hint.DelTool();
        // The very move that showed the hint before is relayed again; the removed tool is the only
        // difference.
        hint.RelayEvent(&move);
        QVERIFY(!hint.isVisible());
    }

    // A hint marked unchanged keeps the box it rendered; marked changed
    // again, it renders anew.
    void unchangedHintKeepsItsBox()
    {
        COverlayHint hint;
        hint.SetHintString(QStringLiteral("Back Cover"));
        hint.Paint();
        QVERIFY(!hint.m_Picture.isNull());
        QCOMPARE(hint.m_Picture.toImage().pixel(2, 2), qRgb(230, 230, 0));

        // The blue serves as a mark: it is still there after a Paint that kept the picture and
        // gone after one that rendered it anew. Paint is called directly, so the hint need not be
        // shown.
        hint.m_Picture.fill(Qt::blue);
        hint.SetChanged(false);
        hint.Paint();
        QCOMPARE(hint.m_Picture.toImage().pixel(2, 2), qRgb(0, 0, 255));
        hint.SetChanged(true);
        hint.Paint();
        QCOMPARE(hint.m_Picture.toImage().pixel(2, 2), qRgb(230, 230, 0));
    }
};

// The moc output below is needed because the class with Q_OBJECT is declared in this source and
// not in a header.
BREVADO_TEST_CLASS(TstOverlay)

#include "tst_overlay.moc"
