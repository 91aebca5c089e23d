/*
 * Tests the page-turning animation with Qt Test: how a leaf is stepped by elapsed time, lands,
 * merges with others, is held, dropped or split, and how frames pass between threads. A rig builds
 * a document, a view and an animator with fixed geometry and a clock the test moves by hand, so
 * positions can be worked out exactly. Most cases put leaves straight into the animator's left and
 * right lists, call one animator step on the test thread and read back the leaf's fields or the
 * view's page numbers. The last case runs the real animation thread under real time, with the
 * event loop serving the GUI side.
 */
#include "testsupport/TestSupport.h"

#include "testsupport/SilentAudio.h"

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

#include "Kernel/CAnimationThread.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "pagekinds/CPluginPageFactory.h"

#include "bookfixtures.h"

namespace {

using TestSupport::kTimeoutMs;
// A full turn takes twice this many steps, 600, since a tip travels across both pages at one
// column a step.
constexpr int kPageWidth = 300;
constexpr int kSpine = 400;
// Red, green and blue with no alpha, the form in which FramePixel returns a pixel.
constexpr quint32 kLeafColour = 0x2040E0;

// A page kind whose widgets are plain page widgets, loaded at once when
// their picture is held: no page waits in the load queue.
class PlainPageFactory : public CPluginPageFactory
{
public:
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override
    {
        Q_UNUSED(relPage);
        Q_UNUSED(width);
        Q_UNUSED(height);
        return new CPageWidget(page, CPageWidget::PWF_FAST_LOAD);
    }
};

// A book view with its animator on a book of two 300 x 200 pages, the spine
// at column 400 and the spread from column 100: step s puts a leaf's tip at
// column 100 + s. The animator's clock is the rig's m_Now.
struct FlipRig
{
    // Order matters here: the document is held and its flip speed set before the view gets it, and
    // the geometry is copied before the renderer is resized. The tests then rely on 600 steps per
    // turn, twice the page width.
    explicit FlipRig(int flippingSpeed = 50)
    {
        m_Document = new CCustomOpf;
        // Paired with the Release in the destructor: the rig keeps its own hold for as long as the
        // view may use the document.
        m_Document->Hold();
        m_Document->GetFlipdoc()->m_FlipSpeed = flippingSpeed;
        m_View.resize(800, 300);
        m_Animator.CreateAnimator(&m_View);
        QRect rect(0, 0, 800, 300);
        m_View.CustomCreateCtrl(&m_Animator, &rect);
        m_View.SetOpf(m_Document);
        CGeometry g;
        g.m_MiddleX = kSpine;
        g.m_PageBottom = 250;
        g.m_PageWidth = kPageWidth;
        g.m_PageHeight = 200;
        g.m_LeftPage = QRect(100, 50, kPageWidth, 200);
        g.m_RightPage = QRect(kSpine, 50, kPageWidth, 200);
        g.m_Book = QRect(100, 50, 2 * kPageWidth, 200);
        g.m_LeftWidget = g.m_LeftPage;
        g.m_RightWidget = g.m_RightPage;
        m_View.CopyGeometry(&g);
        m_View.ResizeRenderer(0);
        // The clock captures this rig, so the animator must not read it once the rig is gone.
        m_Animator.SetClock([this] { return m_Now; });
        // The view presents the new album in an event of its own.
        QCoreApplication::processEvents();
    }

    // The thread is ended first, so that nothing animates while the view is taken apart. The view
    // then lets go of the document before the rig gives up its own hold. A test may already have
    // ended the thread itself, and many never create one.
    ~FlipRig()
    {
        m_Animator.TerminateAnimatorThread();
        m_Animator.CreateAnimator(nullptr);
        m_View.SetOpf(nullptr);
        m_Document->Release();
    }

    // A copy would share the document without a hold of its own, and its animator's clock would
    // still read the first rig's time.
    FlipRig(const FlipRig&) = delete;
    FlipRig& operator=(const FlipRig&) = delete;

    // A leaf appended to a list, its faces numbered front and back.
    CFlip* Add(CThreadList& list, int step, _EFlipDir direction, int speed = 1200, bool held = false, int front = 0,
               int back = 1)
    {
        // The zero is the thickness: a leaf starts as a single sheet. Tests that need a bundle
        // raise m_Thickness afterwards.
        auto* flip = new CFlip(&m_View, held, direction, step, 0, speed);
        flip->m_pFront->m_PageNo = front;
        flip->m_pBack->m_PageNo = back;
        list.append(flip);
        // The leaf's own m_Held and the animator's holding flag are separate state. Both must be
        // set for the animator to treat the leaf as held by the pointer.
        if (held)
            m_Animator.SetHoldingFlipFlag(true);
        return flip;
    }

    // The cast is unchecked: the lists must hold nothing but leaves, and the index must lie within
    // the list.
    CFlip* Left(int i) { return static_cast<CFlip*>(m_Animator.m_LeftList.at(i)); }
    CFlip* Right(int i) { return static_cast<CFlip*>(m_Animator.m_RightList.at(i)); }

    // One frame m_Now milliseconds after the one before.
    bool Frame(int ms)
    {
        // The clock moves before the frame, so the frame sees exactly this much time since the
        // last one. The first frame of an animation ignores it and counts as 20 ms.
        m_Now += ms;
        bool flag = false;
        // True while leaves remain to be turned, false once the last one has landed.
        return m_Animator.FrameAdvanced(flag);
    }

    // The lists are set again on each call, and the animator's own sequence is returned, not a
    // copy. Deleting or replacing a leaf through it therefore changes the animator's lists.
    CFlipList& Sequence()
    {
        m_Animator.m_Sequence.SetLists(&m_Animator.m_LeftList, &m_Animator.m_RightList);
        return m_Animator.m_Sequence;
    }

    // Milliseconds. It advances only through Frame, which keeps step counts independent of how
    // fast the machine runs.
    qint64 m_Now = 100000;
    CCustomOpf* m_Document = nullptr;
    // Declared before the animator, so it is destroyed after it: the animator works on this view
    // until its own end.
    CCustomFlipview m_View{nullptr, "book"};
    CFlipAnimator m_Animator;
};

// A face whose composed picture is one flat colour.
void PaintFace(CPageParameters* face, quint32 colour)
{
    face->m_OrigImage = new CFlipImage(kPageWidth, 200);
    // SetBrush returns the brush that was in use. It is put back after the fill so that the
    // picture does not keep the test's colour selected.
    const int previous = face->m_OrigImage->SetBrush(int(colour));
    face->m_OrigImage->FillRect(0, 0, kPageWidth, 200);
    face->m_OrigImage->SetBrush(previous);
}

quint32 FramePixel(FlipRig& rig, int x, int viewRow)
{
    const QImage* frame = rig.m_View.m_pFlipGL->m_pFrameImage->GetImage();
    // The frame picture has a strip above the view's first row, so a view row lies m_StripHeight
    // rows further down. The mask drops the alpha byte, leaving a value that compares with a plain
    // colour.
    return frame->pixel(x, viewRow + rig.m_View.m_pFlipGL->m_StripHeight) & 0xFFFFFFu;
}

} // namespace

// Each test builds its own rig, so no leaf, clock or flag carries over to the next. The tests run
// on the GUI thread: what is posted to that thread waits until a test processes events or uses one
// of the QTRY macros.
class TstFlipAnimator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test. Events still queued, such as what a destroyed leaf
    // gives back to the GUI thread, are delivered before the next test starts.
    void cleanup() { QCoreApplication::processEvents(); }

    // The flip model.

    void leafTakesTheViewsDefaults_data()
    {
        QTest::addColumn<int>("flippingSpeed");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("storedThickness");
        QTest::addColumn<int>("storedSpeed");
        // A speed of -1 asks for the view's default, in milliseconds per turn. The rows fit 2200 -
        // 20 * setting: 50 gives 1200 and 100 gives 200. A thickness of 12 is cut to the limit of
        // 8.
        QTest::newRow("default speed at 50") << 50 << 12 << -1 << 8 << 1200;
        QTest::newRow("default speed at 100") << 100 << 3 << -1 << 3 << 200;
        QTest::newRow("own speed") << 50 << 8 << 700 << 8 << 700;
        // The setting -5 is taken as 10, so the turn lasts 2200 - 200 = 2000 ms.
        QTest::newRow("negative setting counts as 10") << -5 << 0 << -1 << 0 << 2000;
    }

    void leafTakesTheViewsDefaults()
    {
        QFETCH(int, flippingSpeed);
        QFETCH(int, thickness);
        QFETCH(int, speed);
        QFETCH(int, storedThickness);
        QFETCH(int, storedSpeed);
        FlipRig rig(flippingSpeed);
        CFlip flip(&rig.m_View, false, eFlipLeft, 300, thickness, speed);
        QCOMPARE(flip.m_Thickness, storedThickness);
        QCOMPARE(flip.m_Speed, storedSpeed);
    }

    void sideAndTipFollowTheStep()
    {
        FlipRig rig;
        QCOMPARE(rig.m_Animator.m_StepsPerTurn, 600);
        QCOMPARE(rig.m_Animator.m_Spacing, 37);
        QCOMPARE(rig.m_View.m_pFlipGL->m_StepsPerTurn, 600);
        // Step 300 is the middle of 600, with the tip exactly on the spine, and still counts as
        // left. Only 301 is on the right.
        CFlip flip(&rig.m_View, false, eFlipLeft, 300, 0, 1200);
        QCOMPARE(flip.CurrentSide(), eSideLeft);
        flip.m_Step = 301;
        QCOMPARE(flip.CurrentSide(), eSideRight);
        flip.m_Step = 100;
        // The tip is measured from the spine as step - 300: step 100 gives -200, and step 0 gives
        // the outer edge of the left page.
        QCOMPARE(flip.RelTipPosition().x(), -200);
        flip.m_Step = 0;
        QCOMPARE(flip.RelTipPosition().x(), -kPageWidth);
    }

    void sequenceRunsLeftToRight()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        CThreadList& right = rig.m_Animator.m_RightList;
        CFlip* a = rig.Add(left, 10, eFlipLeft);
        CFlip* b = rig.Add(left, 20, eFlipLeft);
        // The right list runs from the outer edge inwards, so its steps fall: 590, 500, 400.
        CFlip* c = rig.Add(right, 590, eFlipRight);
        CFlip* d = rig.Add(right, 500, eFlipRight);
        CFlip* e = rig.Add(right, 400, eFlipRight);
        CFlipList& s = rig.Sequence();
        QCOMPARE(s.GetCount(), 5);
        // Left list in order, then right list backwards, which gives rising steps: 10, 20, 400,
        // 500, 590. The checks for crossed leaves depend on this order.
        const QList<CFlip*> expected{a, b, e, d, c};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.Get(i), expected.at(i));
        QVERIFY(s.Get(5) == nullptr);
        QVERIFY(s.Get(-1) == nullptr);

        // Index 3 of five leaves is past the two on the left, so it counts from the far end of the
        // right list: 5 - 1 - 3 = index 1 there.
        s.Delete(3); // d
        QCOMPARE(right.count(), 2);
        QCOMPARE(s.Get(2), e);
        QCOMPARE(s.Get(3), c);
        // Past the end: the call is ignored and the count stays at four.
        s.Delete(7);
        QCOMPARE(s.GetCount(), 4);

        // A leaf put in place of another takes its place in its list; the
        // one it replaces is destroyed. Out of range nothing changes.
        QPointer<CFlip> replaced(b);
        auto* g = new CFlip(&rig.m_View, false, eFlipLeft, 30, 0, 1200);
        s.Put(1, g);
        QCOMPARE(s.Get(1), g);
        QCOMPARE(left.at(1), g);
        QVERIFY(replaced.isNull());
        QCOMPARE(s.GetCount(), 4);
        // Neither index below is valid: with four leaves, 4 is one past the end. The sequence does
        // not take the leaf, so the test keeps ownership of it.
        auto h = std::make_unique<CFlip>(&rig.m_View, false, eFlipRight, 450, 0, 1200);
        s.Put(4, h.get());
        s.Put(-1, h.get());
        QCOMPARE(s.GetCount(), 4);
        QCOMPARE(s.Get(3), c);
    }

    // Left-list leaves whose tips have crossed the spine move over to the
    // right list and turn right, from the top of the list down to the first
    // that has not; the direction set for all and the holding flag.
    void crossoverDirectionAndHolding()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        CThreadList& right = rig.m_Animator.m_RightList;
        // Top of the list means its end: 500 and 350 are past the spine at 300 and move, 20 is not
        // and stops the walk. The leaf at 400 lies below that one and stays, although its tip has
        // crossed too.
        CFlip* a = rig.Add(left, 10, eFlipLeft);
        CFlip* b = rig.Add(left, 400, eFlipLeft);
        CFlip* c = rig.Add(left, 20, eFlipLeft);
        CFlip* d = rig.Add(left, 350, eFlipLeft);
        CFlip* e = rig.Add(left, 500, eFlipLeft);
        CFlip* f = rig.Add(right, 590, eFlipRight);
        // A sequence that was given no lists leaves the animator's lists untouched.
        CFlipList unset;
        rig.m_Animator.CheckForVerticalCrossover(&unset);
        QCOMPARE(left.count(), 5);

        rig.m_Animator.CheckForVerticalCrossover(&rig.Sequence());
        QCOMPARE(left.count(), 3);
        QCOMPARE(rig.Left(0), a);
        QCOMPARE(rig.Left(1), b);
        QCOMPARE(rig.Left(2), c);
        QCOMPARE(right.count(), 3);
        // Appended as they are taken off the top, the moved leaves keep the right list falling:
        // 590, 500, 350.
        QCOMPARE(rig.Right(0), f);
        QCOMPARE(rig.Right(1), e);
        QCOMPARE(rig.Right(2), d);
        QCOMPARE(d->m_Direction, eFlipRight);
        QCOMPARE(e->m_Direction, eFlipRight);
        QCOMPARE(b->m_Direction, eFlipLeft);
        // The three leaves on the left turn left and the three on the right turn right, so there
        // is no common direction.
        QCOMPARE(rig.m_Animator.DetermineAllFlipDir(), eFlipMixed);

        rig.m_Animator.SetAllFlipsDir(eFlipLeft);
        QCOMPARE(rig.m_Animator.DetermineAllFlipDir(), eFlipLeft);
        for (CFlip* flip : {a, b, c, d, e, f})
            QCOMPARE(flip->m_Direction, eFlipLeft);

        QCOMPARE(rig.m_View.GetAnimator(), &rig.m_Animator);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        rig.m_Animator.SetHoldingFlip(true);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
        rig.m_Animator.SetHoldingFlip(false);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
    }

    // A landed leaf's page picture stays held in the flip cache, and what its
    // faces hold is given back on the GUI thread even when the leaf goes on
    // another thread.
    void leafFacesGoBackOnTheGuiThread()
    {
        // The book takes the page kind by pointer, so the kind is declared first and outlives it.
        // The rig comes last and goes first.
        PlainPageFactory kind;
        TestBook book(&kind);
        FlipRig rig;
        CP* page = book.MakePage(QStringLiteral("page2.jpg"), 2);
        QVERIFY(page);
        auto* flip = new CFlip(&rig.m_View, false, eFlipLeft, 300, 0, 1200);
        flip->m_pFront->m_Page = page;
        flip->m_pFront->m_Widget = page->HoldWidget();
        flip->m_pFront->m_Image = page->HoldImage(eUsageFlip, 0);
        QVERIFY(flip->m_pFront->m_Widget && flip->m_pFront->m_Image);
        QCOMPARE(page->WidgetRefcount(), 1);
        QCOMPARE(page->ImageRefcount(), 1);

        // The leaf is deleted off the GUI thread. From here on the pointer is dangling, and only
        // the page's counts are looked at.
        std::unique_ptr<QThread> other(QThread::create([flip] { delete flip; }));
        other->start();
        QVERIFY(other->wait(kTimeoutMs));
        // Nothing was given back off the GUI thread.
        QCOMPARE(page->WidgetRefcount(), 1);
        QCOMPARE(page->ImageRefcount(), 1);

        // Now the event loop runs and the widget is given back. The picture's count stays at one
        // because the flip cache has taken over that hold, until ReleaseItems drops it.
        QTRY_COMPARE_WITH_TIMEOUT(page->WidgetRefcount(), 0, kTimeoutMs);
        CCache* flipCache = rig.m_View.m_pObserver->m_pFlipCache;
        QVERIFY(flipCache->Exists(page));
        QCOMPARE(page->ImageRefcount(), 1);
        flipCache->ReleaseItems();
        QCOMPARE(page->ImageRefcount(), 0);
    }

    // Timing and stepping.

    void leafMovesByElapsedTime_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("delta");
        // Steps are 600 * elapsed / speed: 600 * 40 / 1200 = 20, and in the next row 600 * 40 /
        // 200 = 120.
        QTest::newRow("1200 ms per turn, 40 ms") << 1200 << 40 << 20;
        QTest::newRow("200 ms per turn, 40 ms") << 200 << 40 << 120;
        // 600 * 1 / 2200 rounds down to 0. The minimum of one step keeps a slow leaf moving even
        // when frames come quickly.
        QTest::newRow("at least one step") << 2200 << 1 << 1;
        QTest::newRow("no time at all") << 1200 << 0 << 1;
        // A speed of 0 must not end in a division by zero. The result is limited to one full turn.
        QTest::newRow("speed 0 turns at most once") << 0 << 40 << 600;
        // 600 * 2000000000 does not fit in 32 bits, so the product needs a wider type before it is
        // limited to 600.
        QTest::newRow("after a long sleep") << 1200 << 2000000000 << 600;
    }

    void leafMovesByElapsedTime()
    {
        QFETCH(int, speed);
        QFETCH(int, elapsed);
        QFETCH(int, delta);
        FlipRig rig;
        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 10, eFlipRight, speed);
        // Written again so that the frame works with exactly the row's speed, whatever the
        // constructor makes of the value it is given.
        flip->m_Speed = speed;
        // Without a previous frame time the frame would count as 20 ms and ignore the row's
        // elapsed time.
        rig.m_Animator.m_LastFrameTime = rig.m_Now;
        QVERIFY(rig.Frame(elapsed));
        // A leaf that would land stops one step short first.
        QCOMPARE(flip->m_Step, std::min(10 + delta, 598));
    }

    void firstFrameCountsAsTwentyMs()
    {
        FlipRig rig;
        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 100, eFlipRight, 1200);
        rig.Frame(5000);
        // The 5000 ms are ignored: 600 * 20 / 1200 = 10 steps. The next frame does count its 40 ms
        // and adds 20.
        QCOMPARE(flip->m_Step, 110);
        rig.Frame(40);
        QCOMPARE(flip->m_Step, 130);
        // After the end of an animation the next frame is a first one again.
        rig.m_Animator.PaintEnd(&rig.m_Animator);
        rig.Frame(5000);
        QCOMPARE(flip->m_Step, 140);
    }

    void leavesStopShortThenLand()
    {
        FlipRig rig;
        CThreadList& right = rig.m_Animator.m_RightList;
        CThreadList& left = rig.m_Animator.m_LeftList;
        rig.Add(right, 590, eFlipRight, 1200, false, 4, 5);
        rig.m_Animator.m_LastFrameTime = rig.m_Now;
        // 590 + 20 would pass 600, so this frame draws the leaf at 598 and the next one lands it.
        // The last position before landing is thus shown.
        QVERIFY(rig.Frame(40));
        QCOMPARE(rig.Right(0)->m_Step, 598);
        QVERIFY(!rig.Frame(40));
        QVERIFY(right.isEmpty());
        // A leaf landing on the right lies with its front up, so page 4 is the open right page,
        // both as target and as presented.
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 4);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), 4);

        rig.Add(left, 5, eFlipLeft, 1200, false, 6, 7);
        QVERIFY(rig.Frame(40));
        // The mirror case: 5 - 20 is below zero, so the leaf waits at 1 before it lands.
        QCOMPARE(rig.Left(0)->m_Step, 1);
        QVERIFY(!rig.Frame(40));
        QVERIFY(left.isEmpty());
        // Landing on the left turns the back up, so the left page is 7 and not 6.
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 7);
        QCOMPARE(rig.m_Animator.m_IdleFrameCount, 0);
    }

    void crossingLeavesMerge()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        // In the sequence steps must rise from left to right. Here 295 comes before 290, so the
        // two leaves have crossed.
        CFlip* outer = rig.Add(left, 295, eFlipLeft, 1000, false, 2, 3);
        CFlip* inner = rig.Add(left, 290, eFlipLeft, 1400, false, 4, 5);
        rig.m_Animator.CheckForCrossedFlips(&rig.Sequence());
        QCOMPARE(left.count(), 1);
        QCOMPARE(rig.Left(0), outer);
        Q_UNUSED(inner);
        // Step and speed are averaged: (295 + 290) / 2 gives 292 in whole numbers, and (1000 +
        // 1400) / 2 gives 1200.
        QCOMPARE(outer->m_Step, 292);
        // Thickness counts the sheets beyond the first, so two single sheets make a bundle of
        // thickness 1.
        QCOMPARE(outer->m_Thickness, 1);
        QCOMPARE(outer->m_Speed, 1200);
        // The bundle keeps the first leaf's front and takes the second leaf's back, the two faces
        // still visible from outside.
        QCOMPARE(outer->m_pFront->m_PageNo, 2);
        QCOMPARE(outer->m_pBack->m_PageNo, 5);

        // Bundles merge up to eight further sheets.
        left.clear();
        CFlip* a = rig.Add(left, 200, eFlipLeft);
        CFlip* b = rig.Add(left, 200, eFlipLeft);
        a->m_Thickness = 5;
        b->m_Thickness = 4;
        rig.m_Animator.CheckForCrossedFlips(&rig.Sequence());
        QCOMPARE(left.count(), 1);
        // 5 + 4 and one more for the second bundle's own first sheet makes 10, which is limited to
        // 8.
        QCOMPARE(rig.Left(0)->m_Thickness, 8);
    }

    void heldLeafKeepsItsStepInAMerge()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        CThreadList& right = rig.m_Animator.m_RightList;
        rig.Add(left, 250, eFlipLeft);
        rig.Add(right, 240, eFlipRight, 1200, true);
        rig.m_Animator.CheckForCrossedFlips(&rig.Sequence());
        QCOMPARE(rig.Sequence().GetCount(), 1);
        CFlip* bundle = rig.Sequence().Get(0);
        QVERIFY(bundle->m_Held);
        // The average would be 245. The held leaf's 240 wins, as the bundle must stay under the
        // pointer.
        QCOMPARE(bundle->m_Step, 240);
        // Different directions: a bundle in the left list falls left.
        QCOMPARE(bundle->m_Direction, eFlipLeft);
    }

    void activationKeepsTheSpacing()
    {
        FlipRig rig;
        CFlip* first = rig.Add(rig.m_Animator.m_RightList, 590, eFlipLeft);
        auto* queued = new CFlip(&rig.m_View, false, eFlipLeft, 585, 0, 1200);
        rig.m_Animator.EnqueueNewActor(queued);
        // The queued leaf would start at 585. With the first leaf at 548 the gap is 37, exactly
        // the spacing, which is not yet enough; at 547 it is 38 and the leaf may start.
        for (int step : {590, 560, 548}) {
            first->m_Step = step;
            rig.m_Animator.ActivateNewActorsIfAny();
            QCOMPARE(rig.m_Animator.m_RightList.count(), 1);
        }
        first->m_Step = 547;
        rig.m_Animator.ActivateNewActorsIfAny();
        QCOMPARE(rig.m_Animator.m_RightList.count(), 2);
        // The new leaf goes in at index 0: the right list begins at the outer edge, and 585 lies
        // outside 547.
        QCOMPARE(rig.Right(0), queued);
        QVERIFY(!rig.m_Animator.NewActorsWaiting());
        // The observer saw the lift: the page the leaf uncovers lies open.
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), queued->m_pBack->m_PageNo + 1);
    }

    void newLeavesStartNearTheirEdge()
    {
        FlipRig rig;
        // The start is checked against a range of 16 steps, so many leaves are made. The two
        // ranges mirror each other: 600 - 25 = 575 and 600 - 10 = 590.
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<CFlip> right(rig.m_Animator.NewFlip(false, eFlipRight, 0, -1));
            QVERIFY2(right->m_Step >= 10 && right->m_Step <= 25, qPrintable(QString::number(right->m_Step)));
            std::unique_ptr<CFlip> left(rig.m_Animator.NewFlip(false, eFlipLeft, 0, -1));
            QVERIFY2(left->m_Step >= 575 && left->m_Step <= 590, qPrintable(QString::number(left->m_Step)));
        }
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        std::unique_ptr<CFlip> held(rig.m_Animator.NewFlip(true, eFlipLeft, 0, -1));
        // Creating a held leaf already sets the animator's holding flag, before the leaf is queued
        // or started.
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
    }

    void leavesOfOneNavigationStartOneAPass()
    {
        FlipRig rig;
        for (int page : {0, 2, 4}) {
            CFlip* flip = rig.m_Animator.NewFlip(false, eFlipLeft, 0, 1200);
            flip->m_pFront->m_PageNo = page;
            flip->m_pBack->m_PageNo = page + 1;
            rig.m_Animator.EnqueueNewActor(flip);
        }
        QList<int> passesWithActivation;
        int active = 0;
        // The limit of 60 passes ends the loop even if a queued leaf is never let in.
        for (int pass = 0; pass < 60 && rig.m_Animator.NewActorsWaiting(); ++pass) {
            rig.m_Animator.ActivateNewActorsIfAny();
            const int now = rig.m_Animator.m_LeftList.count() + rig.m_Animator.m_RightList.count();
            // Several leaves may be waiting, but one pass starts at most one, so that the leaves
            // of a long jump follow each other with a gap.
            QVERIFY(now - active <= 1);
            if (now > active)
                passesWithActivation << pass;
            active = now;
            // The frame moves the leaves already started; without it the gap to the next one would
            // never open.
            rig.Frame(40);
        }
        QCOMPARE(passesWithActivation.size(), 3);
        QCOMPARE(passesWithActivation.first(), 0);
    }

    // One frame: leaves over the base, the spine line, and the hand-over to
    // the GUI thread, which the drawing thread waits for.
    void frameIsHandedToTheGuiThread()
    {
        FlipRig rig;
        CFlip* flip = rig.Add(rig.m_Animator.m_RightList, 500, eFlipLeft);
        PaintFace(flip->m_pFront.get(), kLeafColour);
        PaintFace(flip->m_pBack.get(), kLeafColour);
        // Written by the drawing thread and read by this one, hence atomic.
        std::atomic<bool> returned{false};
        std::unique_ptr<QThread> drawer(QThread::create([&rig, &returned] {
            rig.m_Animator.PaintFrameChanged();
            returned = true;
        }));
        drawer->start();
        // Not shown yet: the drawing thread waits.
        QThread::msleep(100);
        QVERIFY(!returned);
        // This macro runs the event loop while it waits, which shows the frame and releases the
        // drawing thread.
        QTRY_VERIFY_WITH_TIMEOUT(returned, kTimeoutMs);
        QVERIFY(drawer->wait(kTimeoutMs));
        QCOMPARE(rig.m_View.m_pFlipGL->m_FrameDone, 1);
        // The spine line from the pages' bottom up, the leaf on the right,
        // and elsewhere the base: the resting book.
        QCOMPARE(FramePixel(rig, kSpine, 249), 0x7D7D7Du);
        QCOMPARE(FramePixel(rig, kSpine, 60), 0x7D7D7Du);
        // Step 500 puts the tip at column 600, so the leaf covers the right page from the spine to
        // there. Column 300 further down lies on the uncovered left page.
        QCOMPARE(FramePixel(rig, 500, 150), kLeafColour);
        CFlipGL* renderer = rig.m_View.m_pFlipGL;
        const int row = 150 + renderer->m_StripHeight;
        QCOMPARE(FramePixel(rig, 300, 150), renderer->m_pRestingImage->GetImage()->pixel(300, row) & 0xFFFFFFu);
    }

    void frameNotShownIsGivenUp()
    {
        FlipRig rig;
        CFlipGL* renderer = rig.m_View.m_pFlipGL;
        const int frame = renderer->PostFrame();
        // This thread is the GUI thread: nobody shows the frame meanwhile.
        QVERIFY(!renderer->WaitFrameShown(frame, 50));
        // The event that comes late shows nothing and marks nothing shown.
        QCoreApplication::processEvents();
        QCOMPARE(renderer->m_FrameDone, 0);
        const int next = renderer->PostFrame();
        // The event runs before the wait here, so the frame has already been shown and 50 ms are
        // plenty.
        QCoreApplication::processEvents();
        QVERIFY(renderer->WaitFrameShown(next, 50));
    }

    // Interactive control.

    void commandsOutsideTheRangeAreNotPosted()
    {
        FlipRig rig;
        rig.m_Animator.CreateAnimationThread();
        CAnimationThread* thread = rig.m_Animator.GetAnimationThread();
        tagWMSG message;
        rig.m_Animator.PostInteractiveCommand(101, 1, 2);
        rig.m_Animator.PostInteractiveCommand(-1, 1, 2);
        QCOMPARE(thread->PeekMessage(&message, 1000, 1300, false), 0);
        // A command is posted as message 1000 plus its number: 50 becomes 1050. The valid numbers
        // end at 100.
        rig.m_Animator.PostInteractiveCommand(50, 3, 4);
        QCOMPARE(thread->PeekMessage(&message, 1000, 1300, true), 1);
        QCOMPARE(message.m_Message, 1050);
        QCOMPARE(message.m_Param1, 3ul);

        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 100, eFlipLeft, 1200, true);
        // A number within the range but without an action is passed over: the held leaf keeps its
        // place and stays held.
        rig.m_Animator.InteractiveListener(50, 3, 4);
        QCOMPARE(flip->m_Step, 100);
        QVERIFY(flip->m_Held);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
    }

    void heldLeafMovedToTheEdgeLands()
    {
        FlipRig rig;
        rig.Add(rig.m_Animator.m_LeftList, 100, eFlipLeft, 1200, true, 2, 3);
        // Command 2 carries the pointer column: the book's left edge is 100.
        rig.m_Animator.InteractiveListener(2, 150, 90);
        // Column 150 minus the book's left edge at 100 gives step 50.
        QCOMPARE(rig.Left(0)->m_Step, 50);
        // At step 0 the held leaf lands and its back, page 3, becomes the left page. False tells
        // the caller that no leaf is left.
        QVERIFY(!rig.m_Animator.MoveFlipsTo(0));
        QVERIFY(rig.m_Animator.m_LeftList.isEmpty());
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
    }

    // The held leaf lands while another still turns by itself: nothing is
    // held any more, so the thread neither sleeps with that leaf in mid-air
    // nor takes the next press for one on a held leaf.
    void heldLeafLandingBesideATurningOneFreesThePointer()
    {
        FlipRig rig;
        rig.Add(rig.m_Animator.m_LeftList, 100, eFlipLeft, 1200, true, 2, 3);
        rig.Add(rig.m_Animator.m_RightList, 500, eFlipRight, 1200, false, 4, 5);
        // True, unlike in the test above, because the leaf on the right is still turning.
        QVERIFY(rig.m_Animator.MoveFlipsTo(0));
        QVERIFY(rig.m_Animator.m_LeftList.isEmpty());
        QCOMPARE(rig.m_Animator.m_RightList.count(), 1);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        // With a leaf held, a pointer outside the view would let the thread sleep. It must stay
        // awake here, which shows that nothing counts as held.
        QMouseEvent outside(QEvent::MouseMove, QPointF(300, -40), QPointF(300, -40), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&outside);
        QVERIFY(!rig.m_Animator.SuspendAnimation());
    }

    // A leaf that starts beside a held one kept still for long keeps the
    // thread awake from its start, not only from its first frame.
    void leafStartingBesideAStillHeldOneWakesTheThread()
    {
        FlipRig rig;
        QMouseEvent inside(QEvent::MouseMove, QPointF(300, 150), QPointF(300, 150), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&inside);
        rig.Add(rig.m_Animator.m_LeftList, 200, eFlipLeft, 1200, true);
        // The thread may sleep only after more than 300 still frames, so 301 are needed.
        for (int i = 0; i < 301; ++i)
            rig.Frame(20);
        QVERIFY(rig.m_Animator.SuspendAnimation());
        CFlip* flip = rig.m_Animator.NewFlip(false, eFlipLeft, 0, 1200);
        rig.m_Animator.EnqueueNewActor(flip);
        rig.m_Animator.ActivateNewActorsIfAny();
        QCOMPARE(rig.m_Animator.m_RightList.count(), 1);
        // No frame has run since the start, so the activation itself must end the still period.
        QVERIFY(!rig.m_Animator.SuspendAnimation());
    }

    // A held leaf let go before it started does not hold the pointer again
    // when it starts.
    void dropLetsGoAHeldLeafStillQueued()
    {
        FlipRig rig;
        CFlip* flip = rig.m_Animator.NewFlip(true, eFlipLeft, 0, 1200);
        rig.m_Animator.EnqueueNewActor(flip);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
        // Command 3 drops the held leaf. It has to reach the queue as well as the lists, or the
        // leaf would start with m_Held still set.
        rig.m_Animator.InteractiveListener(3, 0, 0);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        rig.m_Animator.ActivateNewActorsIfAny();
        QCOMPARE(rig.m_Animator.m_RightList.count(), 1);
        QVERIFY(!flip->m_Held);
        // The release speed replaces the 1200 the leaf was made with.
        QCOMPARE(flip->m_Speed, 800);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
    }

    void heldLeafPulledOverAnotherBecomesAHeldBundle()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        rig.Add(left, 200, eFlipLeft);
        rig.Add(left, 250, eFlipLeft, 1200, true);
        // The held leaf moves from 250 to 180 and so passes the leaf at 200, which merges the two.
        // The bundle sits at the held leaf's 180.
        QVERIFY(rig.m_Animator.MoveFlipsTo(180));
        QCOMPARE(left.count(), 1);
        QVERIFY(rig.Left(0)->m_Held);
        QCOMPARE(rig.Left(0)->m_Step, 180);
        QCOMPARE(rig.Left(0)->m_Thickness, 1);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
    }

    void droppedLeafFallsTowardsTheHalfItIsOver()
    {
        FlipRig rig;
        // Over the right half, though falling left when it was let go.
        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 450, eFlipLeft, 1200, true);
        rig.m_Animator.DropFlip(eFlipLeft);
        QVERIFY(!flip->m_Held);
        QCOMPARE(flip->m_Speed, 800);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
        // At 800 ms per turn the first frame is worth 15 steps and the second 30. Two frames are
        // enough for the leaf to be moved to the right list and turned round.
        rig.Frame(40);
        rig.Frame(40);
        QCOMPARE(rig.m_Animator.m_RightList.count(), 1);
        QCOMPARE(flip->m_Direction, eFlipRight);
        // Dropping again while nothing is held changes nothing.
        flip->m_Speed = 1000;
        rig.m_Animator.DropFlip(eFlipRight);
        QCOMPARE(flip->m_Speed, 1000);
    }

    void splitSendsLeavesToTheirSide_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("firstTip");
        QTest::addColumn<int>("secondTip");
        QTest::addColumn<int>("firstDirection");
        QTest::addColumn<int>("secondDirection");
        // The pointer column and the tips are measured from the spine. Leaves on either side of
        // the pointer are sent away from each other, each to its own side.
        QTest::newRow("between them") << 0 << -50 << 80 << int(eFlipLeft) << int(eFlipRight);
        // When the pointer is left of every tip, its half decides: on the right half both leaves
        // fall left, on the left half both fall right.
        QTest::newRow("left of all, right half") << 100 << 150 << 200 << int(eFlipLeft) << int(eFlipLeft);
        QTest::newRow("left of all, left half") << -100 << -50 << 50 << int(eFlipRight) << int(eFlipRight);
    }

    void splitSendsLeavesToTheirSide()
    {
        QFETCH(int, x);
        QFETCH(int, firstTip);
        QFETCH(int, secondTip);
        QFETCH(int, firstDirection);
        QFETCH(int, secondDirection);
        FlipRig rig;
        // Tip column relative to the spine is step - 300.
        CFlip* first = rig.Add(rig.m_Animator.m_LeftList, 300 + firstTip, eFlipRight);
        CFlip* second = rig.Add(rig.m_Animator.m_RightList, 300 + secondTip, eFlipLeft);
        // A negative column travels as an unsigned long and must come out as the same signed
        // number, as the row with -100 requires.
        rig.m_Animator.InteractiveListener(4, static_cast<unsigned long>(x), 0);
        QCOMPARE(int(first->m_Direction), firstDirection);
        QCOMPARE(int(second->m_Direction), secondDirection);
    }

    void catchTakesTheLeafNearestThePointer()
    {
        FlipRig rig;
        CThreadList& right = rig.m_Animator.m_RightList;
        CFlip* outer = rig.Add(right, 550, eFlipLeft);
        CFlip* nearer = rig.Add(right, 500, eFlipLeft);
        CFlip* inner = rig.Add(right, 350, eFlipRight);
        CFlip* leftLeaf = rig.Add(rig.m_Animator.m_LeftList, 100, eFlipRight);
        // Column 150 from the spine is step 450. The tips at 500 and 550 are beyond it and turn
        // right, those at 350 and 100 turn left. The one at 500 is only 50 steps away and is
        // caught.
        rig.m_Animator.CatchFlip(150);
        QCOMPARE(outer->m_Direction, eFlipRight);
        QCOMPARE(nearer->m_Direction, eFlipRight);
        QVERIFY(nearer->m_Held);
        QVERIFY(!outer->m_Held);
        QCOMPARE(inner->m_Direction, eFlipLeft);
        QCOMPARE(leftLeaf->m_Direction, eFlipLeft);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 1);
    }

    void separatingASingleSheetReleasesIt()
    {
        FlipRig rig;
        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 200, eFlipLeft, 1200, true);
        // The leaf has thickness 0, so there is no sheet to peel off. The leaf itself is let go,
        // in the direction and at the speed given.
        rig.m_Animator.SeparateFlip(1, 300);
        QVERIFY(!flip->m_Held);
        QCOMPARE(flip->m_Speed, 300);
        QCOMPARE(flip->m_Direction, eFlipRight);
        QCOMPARE(rig.m_Animator.IsHoldingFlip(), 0);
    }

    void separatingPeelsOneSheetOffABundle()
    {
        FlipRig rig;
        CThreadList& left = rig.m_Animator.m_LeftList;
        CFlip* bundle = rig.Add(left, 200, eFlipLeft, 1200, true, 2, 9);
        // Pages 2 to 9 are four sheets, one and three further ones.
        bundle->m_Thickness = 3;
        rig.m_Animator.SeparateFlip(1, 800);
        QCOMPARE(left.count(), 2);
        QCOMPARE(rig.Left(0), bundle);
        QCOMPARE(bundle->m_pFront->m_PageNo, 2);
        // The last sheet, pages 8 and 9, comes off, so the bundle now ends at page 7.
        QCOMPARE(bundle->m_pBack->m_PageNo, 7);
        QCOMPARE(bundle->m_Thickness, 2);
        QVERIFY(bundle->m_Held);
        CFlip* sheet = rig.Left(1);
        // One step beyond the bundle at 200, so the sequence still rises and the two are not
        // merged again at once.
        QCOMPARE(sheet->m_Step, 201);
        QCOMPARE(sheet->m_pFront->m_PageNo, 8);
        QCOMPARE(sheet->m_pBack->m_PageNo, 9);
        QCOMPARE(sheet->m_Direction, eFlipRight);
        QVERIFY(!sheet->m_Held);
        // Prepared as a leaf's face: composed later, when first drawn.
        QVERIFY(bundle->m_pBack->m_OrigImage != nullptr);
        QCOMPARE(bundle->m_pBack->m_ImageStamp, -1);
    }

    // The view sends the pointer's row with command 6; the sheet falls at the
    // release speed instead, and no speed reaches the division below 1.
    void separateCommandUsesTheReleaseSpeed()
    {
        FlipRig rig;
        CFlip* flip = rig.Add(rig.m_Animator.m_LeftList, 200, eFlipLeft, 1200, true);
        rig.m_Animator.InteractiveListener(6, 1, 0);
        QCOMPARE(flip->m_Speed, 800);
        rig.Frame(40);
        rig.Frame(40);
        // At 800 ms per turn the first frame counts 20 ms and gives 15 steps, the second 40 ms and
        // 30 steps: 200 + 15 + 30 = 245.
        QCOMPARE(flip->m_Step, 245);
    }

    void heldLeafLetsTheThreadSleep()
    {
        FlipRig rig;
        QMouseEvent inside(QEvent::MouseMove, QPointF(300, 150), QPointF(300, 150), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&inside);
        // Without a held leaf the thread stays awake.
        QVERIFY(!rig.m_Animator.SuspendAnimation());
        rig.Add(rig.m_Animator.m_LeftList, 200, eFlipLeft, 1200, true);
        for (int i = 0; i < 300; ++i)
            rig.Frame(20);
        // 300 still frames are not yet enough; the one after them crosses the limit.
        QVERIFY(!rig.m_Animator.SuspendAnimation());
        rig.Frame(20);
        QVERIFY(rig.m_Animator.SuspendAnimation());

        // A leaf moving by itself keeps it awake; a pointer outside the view
        // does not.
        rig.Add(rig.m_Animator.m_RightList, 590, eFlipRight);
        rig.Frame(20);
        QVERIFY(!rig.m_Animator.SuspendAnimation());
        QMouseEvent outside(QEvent::MouseMove, QPointF(300, -40), QPointF(300, -40), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&outside);
        QVERIFY(rig.m_Animator.SuspendAnimation());
    }

    // The real animation thread turns one held leaf: the pointer moves it,
    // a drop lets it fall, and the navigation ends on the GUI thread.
    void leafTurnsOnTheAnimationThread()
    {
        auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
        QVERIFY(application);
        if (application->IdleTimerId() == 0) {
            // The idle timer may not be running yet in the test program. Its start event is sent,
            // not posted, so it takes effect before the test goes on.
            QEvent start(CustomEvent::StartIdleTimer);
            QCoreApplication::sendEvent(application, &start);
        }
        // Declared before the rig, so sound stays off until the rig has been taken down.
        CSilentAudio::Scope quiet;
        FlipRig rig;
        // The rig's clock stands still unless Frame is called, and here the thread draws its own
        // frames, so it needs real time.
        rig.m_Animator.SetClock(nullptr);
        QMouseEvent inside(QEvent::MouseMove, QPointF(600, 150), QPointF(600, 150), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        rig.m_View.InteractiveMouseMove(&inside);

        CFlip* flip = rig.m_Animator.NewFlip(true, eFlipLeft, 0, -1);
        flip->m_pFront->m_PageNo = 2;
        flip->m_pBack->m_PageNo = 3;
        PaintFace(flip->m_pFront.get(), kLeafColour);
        PaintFace(flip->m_pBack.get(), kLeafColour);
        rig.m_Animator.EnqueueNewActor(flip);
        // This call returns while the leaf is still held, leaving the test free to send pointer
        // moves. Run, further down, blocks instead.
        rig.m_Animator.RunInteractive(false);
        QVERIFY(rig.m_Animator.m_Interactive);
        QTRY_COMPARE_WITH_TIMEOUT(rig.m_Animator.GetNumberFlips(), 1, kTimeoutMs);
        // Held still, the leaf lets the thread sleep after 300 frames.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Animator.Suspended(), kTimeoutMs);
        QVERIFY(rig.m_Animator.m_Navigating);

        // The pointer over the left half: the leaf follows, then falls left.
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 150), QPointF(250, 150), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Column 250 is step 150, left of the spine at 300, so the leaf's direction becomes left.
        rig.m_View.InteractiveMouseMove(&move);
        QTRY_COMPARE_WITH_TIMEOUT(rig.m_Animator.DetermineAllFlipDir(), eFlipLeft, kTimeoutMs);
        rig.m_Animator.PostInteractiveCommand(7, 0, 0);
        // The thread may be asleep over the still leaf, so it is woken to take the posted command.
        rig.m_Animator.Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.m_Animator.m_Navigating && !rig.m_Animator.m_Interactive, kTimeoutMs);
        QCOMPARE(rig.m_Animator.GetNumberFlips(), 0);
        // The leaf fell left, so its back, page 3, is now the left page.
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Animator.Suspended(), kTimeoutMs);

        // A blocking navigation, then the bounded stop.
        CFlip* next = rig.m_Animator.NewFlip(false, eFlipLeft, 0, 200);
        next->m_pFront->m_PageNo = 4;
        next->m_pBack->m_PageNo = 5;
        rig.m_Animator.EnqueueNewActor(next);
        QDeadlineTimer deadline(kTimeoutMs);
        rig.m_Animator.Run();
        // Run returns only when the navigation is over. The deadline shows that this happened in
        // time and that it did not hang for the full limit.
        QVERIFY(!deadline.hasExpired());
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 5);
        rig.m_Animator.TerminateAnimatorThread();
        // The rig's destructor ends the thread once more, so a second call with no thread left has
        // to be harmless.
        QVERIFY(rig.m_Animator.GetAnimationThread() == nullptr);
    }
};

BREVADO_TEST_CLASS(TstFlipAnimator)

#include "tst_flipanimator.moc"
