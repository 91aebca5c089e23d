/*
 * Exercises page turns of a book view: which leaves a turn queues, which requests are refused, and
 * what mouse presses, corner drags and arrow keys do to the open spread. A typical test builds its
 * own BookRig, opens a spread with ResetToPage, asks for a turn and reads the target pages at
 * once, then waits with Rests before it looks at the settled book or asks for another turn. The
 * cursor state and the idle tick are shared by the tests and set up once before them. Many tests
 * end by checking that the preempt count is back at 0.
 */
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QSemaphore>
#include <QStringList>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CContent.h"
#include "pagekinds/CPluginPageFactory.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

namespace {

// Yields 0 too when there is no application object or no idling server, so a 0 alone does not
// prove that a count was kept and balanced.
int PreemptCount()
{
    return CApplication::m_app && CApplication::m_app->m_IdlingServer
               ? CApplication::m_app->m_IdlingServer->m_PreemptCount
               : 0;
}

// Notes the custom events of a navigation as they are posted to the
// application object and to the book view.
class NavigationEvents : public QObject
{
public:
    // A filter on the application object sees the events of the main thread's other objects as
    // well, which is why eventFilter has to look at the receiver.
    explicit NavigationEvents(QObject* view) : m_View(view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~NavigationEvents() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int type = int(event->type());
        const bool tick = type == CustomEvent::StopIdleTimer || type == CustomEvent::StartIdleTimer;
        // The two tick events count when they go to the application, the end of a navigation when
        // it goes to the view. An event with the same number for another object is left out of the
        // list.
        if ((tick && watched == QCoreApplication::instance())
            || (type == CustomEvent::NavigationEnded && watched == m_View))
            m_Types << type;
        // False lets the event travel on to its receiver, so that watching does not alter the
        // navigation.
        return false;
    }

    // Not owned, and just compared with the receiver, never called.
    QObject* m_View = nullptr;
    QList<int> m_Types;
};

// Waits until the book rests with no leaf moving.
bool Rests(BookRig& rig)
{
    // qWaitFor runs the event loop between its polls, so events posted by the turn are handled
    // meanwhile. The three conditions must hold in the same poll; if they do not within
    // kBookTimeoutMs, the result is false.
    return QTest::qWaitFor(
        [&rig] { return rig.m_View.m_AtRest && rig.m_Animator.Suspended() && !rig.m_Animator.m_Navigating; },
        kBookTimeoutMs);
}

QPoint CenterOf(const QRect& rect)
{
    return rect.center();
}

// Pages whose load waits for a gate the test opens.
class GatedPageKind : public CPluginPageFactory
{
public:
    // Its load blocks the calling thread until the test releases the gate, which lets a test hold
    // the load thread inside a page for as long as it likes.
    class Widget : public CPageWidget
    {
    public:
        Widget(QObject* page, QSemaphore* gate) : CPageWidget(page, 0), m_Gate(gate) {}
        _ELoadStatus ThreadedLoad(ILoadThread* thread) override
        {
            Q_UNUSED(thread);
            // The time limit keeps a load from blocking for good when no release comes. The page
            // counts as loaded either way, since the result is not looked at.
            m_Gate->tryAcquire(1, kBookTimeoutMs);
            return eLoaded;
        }

    private:
        // Belongs to the test, which must keep it alive as long as a load may be waiting in it.
        QSemaphore* m_Gate;
    };

    explicit GatedPageKind(QSemaphore* gate) : m_Gate(gate) {}
    // Has to match the ending of the path that stuckLoadThreadEndsTheWaits adds to the book, or
    // its page would not be made by this kind.
    QString GetSupportedExtensions() override { return QStringLiteral(".gat"); }
    QString GetSupportedMime() override { return QStringLiteral("application/x-ptk"); }
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override
    {
        Q_UNUSED(relPage);
        Q_UNUSED(width);
        Q_UNUSED(height);
        return new Widget(page, m_Gate);
    }

private:
    QSemaphore* m_Gate;
};

} // namespace

class TstNavigation : public QObject
{
    Q_OBJECT

    bool m_OwnCursorState = false;

private slots:
    void initTestCase()
    {
        SetIdleTick(true);
        // Read before CreateState, which would hide whether a state was there already.
        // cleanupTestCase destroys the state only if this run found none.
        m_OwnCursorState = CMacCursor::m_Cursor == nullptr;
        CMacCursor::CreateState();
    }

    void cleanupTestCase()
    {
        if (m_OwnCursorState)
            CMacCursor::DestroyState();
    }

    // The expected times follow 2200 - 20 x setting: 100 gives 200 ms, 50 gives 1200 ms and 10
    // gives 2000 ms. A negative setting is first replaced by 10, so -3 gives 2000 ms and not 2260.
    void defaultSpeedFollowsTheSetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("ms");
        QTest::newRow("fastest") << 100 << 200;
        QTest::newRow("middle") << 50 << 1200;
        QTest::newRow("slowest") << 0 << 2200;
        QTest::newRow("album default") << 10 << 2000;
        QTest::newRow("negative counts as 10") << -3 << 2000;
    }

    void defaultSpeedFollowsTheSetting()
    {
        QFETCH(int, setting);
        QFETCH(int, ms);
        BookRig rig(4);
        rig.Doc()->m_FlipSpeed = setting;
        QCOMPARE(rig.m_View.getDefaultSpeed(), ms);
        // A view made without the rig's document falls back to the same time as setting 10.
        RecordingView alone;
        QCOMPARE(alone.getDefaultSpeed(), 2000);
    }

    // A leaf is written front/back, the even page first, in both directions. Up to four spreads
    // ahead a turn queues one thin leaf a spread; 1/2 to 11/12 is five spreads and becomes a
    // single leaf of thickness 4, one less than the spreads it crosses. A held turn is a single
    // leaf whatever the distance: four spreads give thickness 3. The thickness stops at 8. The
    // target columns are those right after the call, when only the side the leaves leave has
    // moved: 1/2 to 9 shows 1 and 10.
    void leavesOfANavigation_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("openAt");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QStringList>("leaves");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("targetLeft");
        QTest::addColumn<int>("targetRight");
        QTest::newRow("front cover to 3") << 12 << 0 << 3 << false << QStringList{"0/1", "2/3"} << 0 << -1 << 4;
        QTest::newRow("1/2 to 9") << 12 << 1 << 9 << false << QStringList{"2/3", "4/5", "6/7", "8/9"} << 0 << 1 << 10;
        QTest::newRow("1/2 to 11: one thick leaf") << 14 << 1 << 11 << false << QStringList{"2/11"} << 4 << 1 << 12;
        QTest::newRow("9/10 back to 2") << 12 << 9 << 2 << false << QStringList{"8/9", "6/7", "4/5", "2/3"} << 0 << 1
                                        << 10;
        QTest::newRow("held: one leaf") << 12 << 1 << 9 << true << QStringList{"2/9"} << 3 << 1 << 10;
        QTest::newRow("20 spreads: thickness 8") << 60 << 0 << 42 << false << QStringList{"0/41"} << 8 << -1 << 42;
    }

    void leavesOfANavigation()
    {
        QFETCH(int, pages);
        QFETCH(int, openAt);
        QFETCH(int, target);
        QFETCH(bool, held);
        QFETCH(QStringList, leaves);
        QFETCH(int, thickness);
        QFETCH(int, targetLeft);
        QFETCH(int, targetRight);
        BookRig rig(pages);
        rig.m_View.ResetToPage(openAt);
        QStringList queued;
        {
            // The animation thread waits for the queue while the leaves are
            // looked at in the order queued.
            QMutexLocker queue(&rig.m_Animator.m_NewActors.mutex());
            // A failed check returns from the function, and the locker then frees the queue on the
            // way out.
            QCOMPARE(rig.m_View.FlipToPage(target, -1, held, false), 1);
            QCOMPARE(rig.m_View.m_TargetLeftPage.load(), targetLeft);
            QCOMPARE(rig.m_View.m_TargetRightPage.load(), targetRight);
            // Queue order is the order in which the leaves are to turn, so a backward turn from
            // 9/10 starts with 8/9, the leaf whose back is the open left page.
            for (int i = 0; i < rig.m_Animator.m_NewActors.count(); ++i) {
                auto* leaf = static_cast<CFlip*>(rig.m_Animator.m_NewActors.at(i));
                queued << QStringLiteral("%1/%2").arg(leaf->m_pFront->m_PageNo).arg(leaf->m_pBack->m_PageNo);
                QCOMPARE(leaf->m_Thickness, thickness);
                QCOMPARE(leaf->m_Held, held);
            }
        }
        // Compared outside the block, once the queue is unlocked and the animation thread can go
        // on.
        QCOMPARE(queued, leaves);
        if (held) {
            // Let go, the leaf falls to the half its tip is over.
            QTRY_COMPARE_WITH_TIMEOUT(rig.m_Animator.GetNumberFlips(), 1, kBookTimeoutMs);
            rig.m_Animator.PostInteractiveCommand(7, 0, 0);
            rig.m_Animator.Resume();
        }
        QVERIFY(Rests(rig));
        QCOMPARE(PreemptCount(), 0);
    }

    // In a book of 8 pages the accepted range is -1 to 8, and inside it the two pages of the open
    // spread are refused as well. A refusal returns 0.
    void refusalsChangeNothing()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(3);
        // A cursor set on purpose, so that a refused turn that touched the cursor would show up in
        // the lambda below.
        CMacCursor::SetCursor(-19695);
        // True when the answer is 0 and the left target, the cursor, the preempt count and the
        // missing animation thread are as before. The last condition holds only until the rig's
        // first real turn, so the refusals have to come before the accepted turns below.
        const auto refused = [&rig](int page) {
            const int left = rig.m_View.m_TargetLeftPage;
            const bool answer = rig.m_View.FlipToPage(page, -1, false, false) == 0;
            return answer && rig.m_View.m_TargetLeftPage == left && CMacCursor::m_Cursor->m_Id == -19695
                   && PreemptCount() == 0 && rig.m_Animator.GetAnimationThread() == nullptr;
        };
        QVERIFY(refused(9));  // past the last page
        QVERIFY(refused(-2)); // before the front cover
        QVERIFY(refused(4));  // the open spread
        QVERIFY(refused(3));
        CMacCursor::UnsetCursor();
        // The page count itself is a page to turn to, and -1 the front cover.
        QCOMPARE(rig.m_View.FlipToPage(8, -1, false, false), 1);
        QVERIFY(Rests(rig));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 8);
        // Asking for -1 ends with 0 as the right page, the front cover.
        QCOMPARE(rig.m_View.FlipToPage(-1, -1, false, false), 1);
        QVERIFY(Rests(rig));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
    }

    void navigationStopsAndRestartsTheIdleTick()
    {
        BookRig rig(8);
        // Made after the rig, so events posted while the book was built are not noted, and
        // destroyed before it.
        NavigationEvents events(&rig.m_View);
        QCOMPARE(rig.m_View.FlipToPage(3, -1, false, false), 1);
        QVERIFY(Rests(rig));
        // The book can be at rest while the last posted event is still on its way, so the count is
        // waited for. The comparison after it then checks the order and that nothing extra came.
        QTRY_COMPARE_WITH_TIMEOUT(events.m_Types.size(), 3, kBookTimeoutMs);
        QCOMPARE(events.m_Types, (QList<int>{CustomEvent::StopIdleTimer, CustomEvent::StartIdleTimer,
                                            CustomEvent::NavigationEnded}));
        QCOMPARE(PreemptCount(), 0);
    }

    // Starts at spread 3/4. The refused presses come first and must leave the right target at 4;
    // the plain press on the right page then moves it to 6.
    void pressesOnTheRestingBook()
    {
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        const QRect right = rig.m_View.m_RightPageRect;
        // With a modifier nothing turns.
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::ShiftModifier, CenterOf(right));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 4);
        QTest::mousePress(&rig.m_View, Qt::RightButton, Qt::NoModifier, CenterOf(right));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 4);
        // A plain press turns the page of that side.
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier, CenterOf(right));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 6);
        // The second press has to meet a resting book, now open at 5/6, to turn back to 3/4.
        QVERIFY(Rests(rig));
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier, CenterOf(rig.m_View.m_LeftPageRect));
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        QVERIFY(Rests(rig));
    }

    // While presses are tracked (an annotation being edited, automatic
    // flipping) a press is only noted: no page turns and no leaf is held.
    void aTrackedPressOnlyNotesThePress_data()
    {
        QTest::addColumn<bool>("corner");
        QTest::newRow("middle of the page") << false;
        QTest::newRow("corner zone") << true;
    }

    // Makes the same press twice, first with tracking on and then with it off, so the second half
    // proves that the point does act when it is not tracked.
    void aTrackedPressOnlyNotesThePress()
    {
        QFETCH(bool, corner);
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        const QRect spread = rig.m_View.m_SpreadRect;
        // The corner zone measures a tenth of the page height. The press lands half of that in
        // from both edges: with pages 300 high the band is 30 and the point lies 15 in.
        const int band = qRound(rig.m_View.m_PageHeight * 0.1);
        const QPoint at = corner ? QPoint(spread.right() - band / 2, spread.bottom() - band / 2)
                                 : CenterOf(rig.m_View.m_RightPageRect);
        rig.m_View.m_TrackMouseDown = 1;
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(rig.m_View.m_MouseDownTracked, 1);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 4);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);

        // Tracking off, the same press acts again.
        rig.m_View.m_TrackMouseDown = 0;
        // Cleared by hand so that the 0 expected below shows that the untracked press did not set
        // it.
        rig.m_View.m_MouseDownTracked = 0;
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(rig.m_View.m_MouseDownTracked, 0);
        // Both places give 6: in the middle the page turns, in the corner a leaf is lifted that
        // already carries the target of its spread.
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 6);
        // A lifted leaf stays held and the book would not come to rest by itself, so the corner
        // case ends by closing the book.
        if (corner)
            QCOMPARE(rig.m_View.CloseBook(), 1);
        else
            QVERIFY(Rests(rig));
    }

    void cornerLiftsAHeldLeaf()
    {
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        const QRect spread = rig.m_View.m_SpreadRect;
        const int band = qRound(rig.m_View.m_PageHeight * 0.1);
        const QPoint corner(spread.right() - band / 2, spread.bottom() - band / 2);
        // ClickRegion answers 0 inside the corner zone and 1 just above it, one row further up
        // than the band reaches.
        QCOMPARE(rig.m_View.ClickRegion(corner.x(), corner.y()), 0);
        QCOMPARE(rig.m_View.ClickRegion(corner.x(), spread.bottom() - band - 1), 1);

        const QPoint start(300, 300);
        QCursor::setPos(start);
        // Some platforms do not let a program move the pointer. The try at a known point finds
        // that out, and the pointer check below is skipped there.
        const bool pointerMoves = QCursor::pos() == start;
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier, corner);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 6);
        if (pointerMoves) {
            const QPoint g = rig.m_View.mapToGlobal(corner);
            // Lifting a leaf pulls the pointer a third of a page width towards the spine, at the
            // same height: 100 pixels for a page 300 wide.
            QCOMPARE(QCursor::pos(), QPoint(g.x() - rig.m_View.m_PageWidth / 3, g.y()));
        }
        // Closing drops the held leaf and turns to the front cover.
        QCOMPARE(rig.m_View.CloseBook(), 1);
        QVERIFY(rig.m_View.IsBookClosed());
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
        QCOMPARE(PreemptCount(), 0);
    }

    // A key or a command that turns the book while a leaf is held lets the
    // leaf go first (nothing moves it here, so it falls back onto the right
    // half) and turns from where the book then rests; meanwhile the target
    // pages stay where the held leaf put them.
    void turnAskedForWhileALeafIsHeld_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("right");
        // -1: the page count.
        QTest::newRow("Left arrow") << int(Qt::Key_Left) << 0 << 6;
        QTest::newRow("Right arrow") << int(Qt::Key_Right) << 0 << 2;
        QTest::newRow("first page") << 0 << 1 << 2;
        QTest::newRow("front cover") << 0 << 0 << 0;
        QTest::newRow("back cover") << 0 << -1 << -1;
        QTest::newRow("the next spread") << 0 << 5 << 6;
        QTest::newRow("the spread under it") << 0 << 4 << 4;
    }

    void turnAskedForWhileALeafIsHeld()
    {
        QFETCH(int, key);
        QFETCH(int, page);
        QFETCH(int, right);
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        const QRect spread = rig.m_View.m_SpreadRect;
        const int band = qRound(rig.m_View.m_PageHeight * 0.1);
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier,
                          QPoint(spread.right() - band / 2, spread.bottom() - band / 2));
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
        // The pointer keeps the leaf over the right half.
        const QPoint over(spread.right() - rig.m_View.m_PageWidth / 3, spread.bottom() - band);
        QMouseEvent move(QEvent::MouseMove, over, rig.m_View.mapToGlobal(over), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&move);
        // The back cover row's placeholders depend on the book, so they are worked out here: the
        // page is the page count and the right page is the one SpreadPage gives for it.
        if (page < 0)
            page = rig.m_View.m_PageCount;
        if (right < 0)
            right = rig.m_View.SpreadPage(page);
        if (key != 0)
            QTest::keyPress(&rig.m_View, Qt::Key(key));
        else
            QCOMPARE(rig.m_View.FlipToPage(page, -1, false, false), 1);
        // The request has not moved the targets yet: 3 is the untouched left page, 6 the target of
        // the held leaf.
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 6);
        // The turn starts only once the leaf has landed: the book may rest a
        // moment before it.
        QVERIFY(QTest::qWaitFor(
            [&rig, right] {
                return rig.m_View.m_TargetRightPage.load() == right && rig.m_View.m_AtRest
                       && rig.m_Animator.Suspended() && !rig.m_Animator.m_Navigating;
            },
            kBookTimeoutMs));
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), right);
        // At rest the two sides form one spread again, the left page one below the right, and the
        // presented pages agree with the targets. For the front cover that is -1 and 0.
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), right - 1);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), right);
        QCOMPARE(rig.m_View.m_PresentedLeftPage.load(), right - 1);
        QCOMPARE(PreemptCount(), 0);
        // Outside the book the turn is refused, and the leaf stays held.
        QTest::mousePress(&rig.m_View, Qt::LeftButton, Qt::NoModifier,
                          QPoint(spread.left() + band / 2, spread.bottom() - band / 2));
        // At the front cover there is no left page to lift, so the press may hold nothing and the
        // check is left out.
        if (rig.m_Animator.IsHoldingFlip()) {
            QCOMPARE(rig.m_View.FlipToPage(rig.m_View.m_PageCount + 1, -1, false, false), 0);
            QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
        }
        QCOMPARE(rig.m_View.CloseBook(), 1);
    }

    // Expects -19689 in the corner zone, -19687 over the rest of a page and 0 off the book. The
    // third point shares the bottom row with the first but lies just past the band, which shows
    // that the zone is limited in width too.
    void cursorsOverTheBook()
    {
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        const QRect spread = rig.m_View.m_SpreadRect;
        const int band = qRound(rig.m_View.m_PageHeight * 0.1);
        rig.m_View.SetFlipCursor(QPoint(spread.left() + 1, spread.bottom() - 1));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, -19689);
        rig.m_View.SetFlipCursor(CenterOf(rig.m_View.m_LeftPageRect));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, -19687);
        rig.m_View.SetFlipCursor(QPoint(spread.left() + band + 2, spread.bottom() - 1));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, -19687);
        rig.m_View.SetFlipCursor(QPoint(2, 2));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
        // Over the left half of the front cover there is no page.
        rig.m_View.ResetToPage(0);
        rig.m_View.SetFlipCursor(CenterOf(rig.m_View.m_LeftPageRect));
        QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
    }

    // A load thread that does not finish its page makes a turn give up after
    // the wait's limit, and a close with it: nothing is left changed.
    void stuckLoadThreadEndsTheWaits()
    {
        BookRig rig(10);
        rig.m_View.m_LoadThreadWaitLimitMs = 200;
        rig.m_View.m_CloseBookLimitMs = 600;
        // Starts without permits, so the first gated load blocks until the release below.
        QSemaphore gate;
        GatedPageKind gated(&gate);
        // The shared list now points at a local object, which must be taken out again before the
        // function ends.
        CContent::PageFactories << &gated;
        rig.m_Document->Guard();
        rig.m_Document->Guarded_AddContent(0, rig.Main(), 9999, QStringLiteral("/album/slow.gat"), QString(),
                                           QString(), QString());
        rig.m_Document->UnGuard(0);
        rig.m_View.ResetToPage(3);
        // Holding the slow page's picture queues its load; the load thread
        // takes it at the next idle tick and stays in it.
        CP* slow = rig.Doc()->GetPage(rig.m_View.m_PageCount - 2);
        QVERIFY(slow);
        slow->HoldImage(eUsageResting, 0);
        // Goes on once the load thread has stopped waiting for work, so that FlipToPage meets a
        // busy thread.
        QVERIFY(QTest::qWaitFor([] { return !CApplication::m_app->getLoadThreadWaiting(); }, kBookTimeoutMs));

        // The turn gives up with 0 after its 200 ms. Target, preempt count and cursor must be as
        // if it had never been asked for, and CloseBook then fails in the same way.
        QCOMPARE(rig.m_View.FlipToPage(7, -1, false, false), 0);
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        QCOMPARE(PreemptCount(), 0);
        QCOMPARE(CMacCursor::m_Cursor->m_Id, -19687);
        QCOMPARE(rig.m_View.CloseBook(), 0);
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);

        // More permits than the one blocked load needs, so a later load of this kind would not
        // stop at the gate.
        gate.release(100);
        // The picture is given back and the page kind removed only when the thread has left the
        // gated load.
        QVERIFY(QTest::qWaitFor([] { return CApplication::m_app->getLoadThreadWaiting(); }, kBookTimeoutMs));
        slow->ReleaseImage();
        CContent::PageFactories.removeAll(&gated);
        // With the thread free the book closes; the idle loads that follow
        // the release may still take a while on a loaded machine.
        rig.m_View.m_CloseBookLimitMs = kBookTimeoutMs;
        QCOMPARE(rig.m_View.CloseBook(), 1);
    }

    // The Left arrow turns forward and the Right arrow back: 3/4 to 5/6 and back again. Each check
    // reads the side the leaf leaves, whose target changes at once.
    void arrowKeysTurnThePages()
    {
        BookRig rig(10);
        rig.m_View.ResetToPage(3);
        QTest::keyPress(&rig.m_View, Qt::Key_Left);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 6);
        QVERIFY(Rests(rig));
        QTest::keyPress(&rig.m_View, Qt::Key_Right);
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        QVERIFY(Rests(rig));
        QCOMPARE(PreemptCount(), 0);
    }
};

// The class with Q_OBJECT is declared in this source, so its moc output has to be included here
// below it.
BREVADO_TEST_CLASS(TstNavigation)

#include "tst_navigation.moc"
