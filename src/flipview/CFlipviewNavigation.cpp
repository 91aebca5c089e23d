// Turning the book view's pages: navigations with leaves, what the view does
// as a navigation begins and ends, closing the book, and the handlers of a
// held leaf.

#include "flipview/CCustomFlipview.h"

#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QThread>

#include "Kernel/CAnimationThread.h"
#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "document/CFlipdoc.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"

namespace {

constexpr int kWaitCursor = -19698;
constexpr int kPageCursor = -19687;
constexpr int kCornerCursor = -19689;

CIdlingServer* IdlingServer()
{
    return CApplication::m_app ? CApplication::m_app->m_IdlingServer : nullptr;
}

void PreemptIdling()
{
    if (CIdlingServer* server = IdlingServer())
        server->Preempt();
}

void ReleaseIdling()
{
    if (CIdlingServer* server = IdlingServer())
        server->UPreempt();
}

// Pointer columns travel as unsigned longs; negative ones come back intact.
unsigned long CommandArgument(int value)
{
    return static_cast<unsigned long>(static_cast<long>(value));
}

} // namespace

int CCustomFlipview::FlipToPage(int page, int speed, bool held, bool blocking)
{
    // Leaves started now would join the held one and turn wherever the
    // pointer takes it, and the target pages would move before it lands.
    if (!held && HoldsLeaf()) {
        if (page < -1 || page > m_PageCount)
            return 0;
        return TurnAfterHeldLeaf({false, eSideRight, page, speed});
    }
    return TurnTo(page, speed, held, blocking);
}

int CCustomFlipview::TurnTo(int page, int speed, bool held, bool blocking)
{
    CFlipAnimator* animator = GetFlipAnimator();
    if (page == -1)
        page = 0;
    // The page must lie in the book and its spread must not be open already.
    const auto refused = [this, animator](int p) {
        const int even = SpreadPage(p);
        return p < 0 || p > m_PageCount || !animator || even == m_TargetRightPage || even == m_TargetLeftPage;
    };
    if (refused(page))
        return 0;

    PreemptIdling();
    // Only the first load thread is ever given work: a leaf's faces are not
    // prepared while it loads a page.
    if (CApplication::m_app && !CApplication::m_app->getLoadThreadWaiting()) {
        CMacCursor::SetCursor(kWaitCursor);
        CApplication::m_app->HurryLoadThread();
        QElapsedTimer waited;
        waited.start();
        bool stuck = false;
        while (!CApplication::m_app->getLoadThreadWaiting()) {
            if (waited.elapsed() > m_LoadThreadWaitLimitMs) {
                stuck = true;
                break;
            }
            QThread::msleep(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        CMacCursor::SetCursor(kPageCursor);
        if (stuck) {
            qWarning("CCustomFlipview: the load thread is still busy after %d ms; the page is not turned",
                     m_LoadThreadWaitLimitMs);
            ReleaseIdling();
            return 0;
        }
        // Events served meanwhile may have changed the album or turned the
        // book: the page is looked at again.
        if (refused(page)) {
            ReleaseIdling();
            return 0;
        }
    }

    const int e = SpreadPage(page);
    const int left = m_TargetLeftPage;
    const int right = m_TargetRightPage;
    const _EFlipDir direction = right < e ? eFlipLeft : eFlipRight;
    const int n = direction == eFlipLeft ? e - right : left - e + 1;
    const int spreads = n / 2 - 1;
    int last = 0;
    int thickness = 0;
    // A long jump, or a turn by hand, is one leaf standing for all spreads.
    if (!held && spreads < m_SpreadThreshold)
        last = spreads;
    else
        thickness = spreads;
    const int duration = DetermineFlipSpeed(speed);
    for (int i = 0; i <= last; ++i) {
        CFlip* leaf = animator->NewFlip(held, direction, thickness, duration);
        PreparePageParam(leaf->m_pFront.get(), LSidePageNo(i, e, direction, last), eUsageFlip, true);
        PreparePageParam(leaf->m_pBack.get(), RSidePageNo(i, e, direction, last), eUsageFlip, true);
        animator->EnqueueNewActor(leaf);
    }
    // The other target page follows as the leaves land.
    if (direction == eFlipLeft)
        m_TargetRightPage = e;
    else
        m_TargetLeftPage = e - 1;

    if (blocking)
        animator->Run();
    else
        animator->RunInteractive(false);
    CFlipdoc* flipdoc = GetFlipdoc();
    if (flipdoc && flipdoc->m_FlipSound && animator->GetAnimationThread())
        animator->GetAnimationThread()->m_PlaySound = true;
    ReleaseIdling();
    return 1;
}

int CCustomFlipview::FlipOnePage(_ESide side, int speed, bool held)
{
    // One spread from where the held leaf lets the book rest, not from the
    // target it moved at once.
    if (!held && HoldsLeaf())
        return TurnAfterHeldLeaf({true, side, 0, speed});
    return TurnOnePage(side, speed, held);
}

int CCustomFlipview::TurnOnePage(_ESide side, int speed, bool held)
{
    const int target = side == eSideRight ? m_TargetRightPage + 2 : m_TargetLeftPage - 2;
    return TurnTo(target, speed, held, false);
}

bool CCustomFlipview::HoldsLeaf()
{
    CFlipAnimator* animator = GetFlipAnimator();
    return animator && animator->IsHoldingFlip();
}

int CCustomFlipview::TurnAfterHeldLeaf(const HeldLeafTurn& turn)
{
    // A close under way takes the book to its cover, whatever else is asked.
    if (m_Flags & FV_CloseRequested)
        return 0;
    CFlipAnimator* animator = GetFlipAnimator();
    if (!animator->m_Navigating) {
        // No navigation to end: nothing holds the leaf any more.
        animator->SetHoldingFlipFlag(false);
        return turn.m_OnePage ? TurnOnePage(turn.m_Side, turn.m_Speed, false)
                              : TurnTo(turn.m_Page, turn.m_Speed, false, false);
    }
    m_TurnAfterHeldLeaf = turn;
    // The thread may sleep while the pointer is outside the view: it is woken
    // for the drop.
    animator->PostInteractiveCommand(3, 0, 0);
    animator->Resume();
    return 1;
}

void CCustomFlipview::RunTurnAfterHeldLeaf()
{
    if (!m_TurnAfterHeldLeaf)
        return;
    const HeldLeafTurn turn = *std::exchange(m_TurnAfterHeldLeaf, std::nullopt);
    if (turn.m_OnePage)
        FlipOnePage(turn.m_Side, turn.m_Speed, false);
    else
        FlipToPage(turn.m_Page, turn.m_Speed, false, false);
}

int CCustomFlipview::LSidePageNo(int i, int target, _EFlipDir direction, int last)
{
    return direction == eFlipLeft ? m_TargetRightPage + 2 * i : target + 2 * (last - i);
}

int CCustomFlipview::RSidePageNo(int i, int target, _EFlipDir direction, int last)
{
    return direction == eFlipLeft ? target - 2 * (last - i) - 1 : m_TargetLeftPage - 2 * i;
}

int CCustomFlipview::DetermineFlipSpeed(int speed)
{
    Q_UNUSED(speed);
    return getDefaultSpeed();
}

int CCustomFlipview::getDefaultSpeed()
{
    // Without an album, the speed an album starts with.
    CFlipdoc* flipdoc = GetFlipdoc();
    int speed = flipdoc ? flipdoc->m_FlipSpeed : 10;
    if (speed < 0)
        speed = 10;
    return (100 - speed) * 20 + 200;
}

// ---------------------------------------------------------------------------
// A navigation begins and ends

void CCustomFlipview::OnBeforeNavigation(QObject* animator)
{
    HandleBeforeNavigation(animator);
}

void CCustomFlipview::OnAfterNavigation(QObject* animator)
{
    HandleAfterNavigation(animator);
    // The main window refreshes its menus and goes on flipping by itself.
    QCoreApplication::postEvent(window(), new QEvent(CustomEvent::NavigationEnded));
}

void CCustomFlipview::OnEndNavigation(QObject* animator)
{
    Q_UNUSED(animator);
}

void CCustomFlipview::leaveEvent(QEvent* event)
{
    CCustomStageCtrl::leaveEvent(event);
    RecordPointer(mapFromGlobal(QCursor::pos()));
    CMacCursor::UnsetCursor();
}

void CCustomFlipview::OnBeforeFlip(QObject* view)
{
    Q_UNUSED(view);
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(CustomEvent::StopIdleTimer));
}

void CCustomFlipview::OnAfterFlip(QObject* view)
{
    Q_UNUSED(view);
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(CustomEvent::StartIdleTimer));
}

void CCustomFlipview::HandleBeforeNavigation(QObject* animator)
{
    Q_UNUSED(animator);
    PreemptIdling();
    m_AtRest = 0;
    OnBeforeFlip(this);
    m_pObserver->OnBeforeUnPresenting(eCausedByNavigation, m_Activatable != 0);
    CFlipAnimator* flipAnimator = GetFlipAnimator();
    const bool held = flipAnimator && flipAnimator->IsHoldingFlip();
    if (m_pOverShoot->m_Minimum != 0)
        m_pFlipGL->EnableFlipCanvas(mapToGlobal(QPoint(0, 0)), this, held);
}

void CCustomFlipview::HandleAfterNavigation(QObject* animator)
{
    Q_UNUSED(animator);
    SetCurrentPage(m_PresentedRightPage);
    DrawBook(eUsageResting, nullptr, eSideBoth);
    PictureChangedStep();
    m_pFlipGL->RestoreCanvas();
    m_pObserver->OnBeforePresenting(eCausedByNavigation, m_Activatable != 0);
    if (m_Flags & FV_CloseRequested) {
        if (m_TargetRightPage != 0) {
            // The closing navigation event 1104 starts takes the book on from
            // here, still away from its rest.
            QCoreApplication::postEvent(this, new QEvent(CustomEvent::CloseBookAfterAnimation));
            ReleaseIdling();
            return;
        }
        m_Flags &= ~FV_CloseRequested;
    }
    OnAfterFlip(this);
    if (m_pOverShoot->m_Minimum != 0)
        m_pFlipGL->DisableFlipCanvas();
    m_AtRest = 1;
    m_pFlipGL->OnDraw(nullptr);
    ReleaseIdling();
    // A turn asked for while a leaf was held starts from this rest, once the
    // animator has ended this navigation.
    if (m_TurnAfterHeldLeaf)
        QMetaObject::invokeMethod(this, [this] { RunTurnAfterHeldLeaf(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Closing the book

int CCustomFlipview::CloseBook()
{
    CBatch::Clear();
    return WaitForRest(true);
}

int CCustomFlipview::ComeToRest()
{
    return WaitForRest(false);
}

int CCustomFlipview::WaitForRest(bool closed)
{
    // The book stops where it is, or closes: a turn kept for a held leaf is
    // not run.
    m_TurnAfterHeldLeaf.reset();
    CFlipAnimator* animator = GetFlipAnimator();
    const auto atRest = [this, animator] {
        return !(animator && animator->IsHoldingFlip()) && (!animator || animator->Suspended()) && m_AtRest;
    };
    QElapsedTimer waited;
    waited.start();
    bool dropPosted = false;
    while (closed ? !IsBookClosed() : !atRest()) {
        if (waited.elapsed() > m_CloseBookLimitMs) {
            qWarning("CCustomFlipview: the book did not %s within %d ms", closed ? "close" : "come to rest",
                     m_CloseBookLimitMs);
            return 0;
        }
        if (animator && animator->IsHoldingFlip() && !dropPosted) {
            // Dropped once; the thread may sleep while the pointer is outside
            // the view, so it is woken for it.
            m_Flags |= FV_CloseRequested;
            animator->PostInteractiveCommand(7, 0, 0);
            animator->Resume();
            dropPosted = true;
        }
        if (closed && (!animator || animator->Suspended())) {
            if (!FlipToPage(0, -1, false, false) && !animator)
                return 0;
        }
        QThread::msleep(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return 1;
}

bool CCustomFlipview::IsBookClosed()
{
    CFlipAnimator* animator = GetFlipAnimator();
    const bool holding = animator && animator->IsHoldingFlip();
    const bool suspended = !animator || animator->Suspended();
    return !holding && suspended && m_AtRest && m_TargetLeftPage == -1;
}

void CCustomFlipview::HandleCloseBook()
{
    CFlipAnimator* animator = GetFlipAnimator();
    if (animator && animator->Suspended())
        FlipToPage(0, -1, false, false);
}

// ---------------------------------------------------------------------------
// Input on the resting book

bool CCustomFlipview::InCornerZone(QPoint p) const
{
    // The band is the same in both directions: a tenth of the page height.
    const int band = qRound(m_PageHeight * 0.1);
    return p.y() > m_SpreadRect.bottom() - band
           && (p.x() < m_SpreadRect.left() + band || p.x() > m_SpreadRect.right() - band);
}

int CCustomFlipview::ClickRegion(int x, int y)
{
    return InCornerZone(QPoint(x, y)) ? 0 : 1;
}

void CCustomFlipview::HandleMouseDown(QMouseEvent* event)
{
    if (m_TrackMouseDown != 0) {
        m_MouseDownTracked |= m_TrackMouseDown;
        return;
    }
    const QPoint p = event->position().toPoint();
    _ESide side = eSideLeft;
    if (m_LeftPageRect.contains(p) && InPageRange(m_TargetLeftPage))
        side = eSideLeft;
    else if (m_RightPageRect.contains(p) && InPageRange(m_TargetRightPage))
        side = eSideRight;
    else
        return;
    // A press that ends the editing of a page's on-screen widget does only
    // that.
    for (auto [rect, face] : {std::pair<QRect, CPageWidget*>{m_LeftPageRect, LeftFacePageWidget()},
                              std::pair<QRect, CPageWidget*>{m_RightPageRect, RightFacePageWidget()}}) {
        auto* onScreen = face ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr;
        if (rect.contains(p) && onScreen && onScreen->ProcessDeactive())
            return;
    }
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    if (!InCornerZone(p)) {
        FlipOnePage(side, p.y(), false);
        return;
    }
    // A corner lifts a leaf that follows the pointer, which is moved a third
    // of a page towards the spine so the leaf shows at once. Only when a leaf
    // did lift: at the first or last spread nothing turns.
    if (!FlipOnePage(side, -1, true))
        return;
    const QPoint g = mapToGlobal(p);
    const int shift = m_PageWidth / 3;
    QCursor::setPos(side == eSideLeft ? QPoint(g.x() + shift, g.y()) : QPoint(g.x() - shift, g.y()));
}

void CCustomFlipview::HandleMouseMove(QMouseEvent* event)
{
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    if ((application && !application->m_CursorFeedback) || m_pPopupMenu->isVisible())
        return;
    SetFlipCursor(event->position().toPoint());
}

void CCustomFlipview::SetFlipCursor(QPoint p)
{
    const bool overPage = (m_RightPageRect.contains(p) && InPageRange(m_TargetRightPage))
                          || (m_LeftPageRect.contains(p) && InPageRange(m_TargetLeftPage));
    if (!overPage) {
        CMacCursor::UnsetCursor();
        return;
    }
    CMacCursor::SetCursor(InCornerZone(p) ? kCornerCursor : kPageCursor);
}

void CCustomFlipview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        FlipOnePage(eSideRight, 0, false); // the right-hand leaf: forward
        event->accept();
        break;
    case Qt::Key_Right:
        FlipOnePage(eSideLeft, 0, false);
        event->accept();
        break;
    default:
        CCustomStageCtrl::keyPressEvent(event);
        break;
    }
}

CPgWidget* CCustomFlipview::FaceOnScreenAt(CPageWidget* face, QPoint p) const
{
    auto* onScreen = face ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr;
    if (!onScreen || !onScreen->rect().contains(onScreen->mapFrom(this, p)))
        return nullptr;
    return onScreen;
}

void CCustomFlipview::dragEnterEvent(QDragEnterEvent* event)
{
    const QPoint p = event->position().toPoint();
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        if (CPgWidget* onScreen = FaceOnScreenAt(face, p))
            onScreen->DragEnterEvent(event);
    }
}

void CCustomFlipview::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint p = event->position().toPoint();
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        if (CPgWidget* onScreen = FaceOnScreenAt(face, p))
            onScreen->DragMoveEvent(event);
    }
}

void CCustomFlipview::dragLeaveEvent(QDragLeaveEvent* event)
{
    // A drag that leaves without a drop would leave a page's drop mark
    // standing: both face pages hear of it.
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        auto* onScreen = face ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr;
        if (onScreen)
            onScreen->DragLeaveEvent(event);
    }
}

void CCustomFlipview::dropEvent(QDropEvent* event)
{
    const QPoint p = event->position().toPoint();
    CPgWidget* target = FaceOnScreenAt(LeftFacePageWidget(), p);
    if (!target)
        target = FaceOnScreenAt(RightFacePageWidget(), p);
    if (target)
        target->DragDropEvent(event);
}

// ---------------------------------------------------------------------------
// The handlers of a held leaf

void CCustomFlipview::InteractiveMouseDown(QMouseEvent* event)
{
    if (m_TrackMouseDown != 0) {
        m_MouseDownTracked |= m_TrackMouseDown;
        return;
    }
    const QPoint p = event->position().toPoint();
    RecordPointer(p);
    CFlipAnimator* animator = GetFlipAnimator();
    if (!animator || !m_SpreadRect.contains(p))
        return;
    animator->Resume();
    const _ESide side = p.x() >= m_SpineX ? eSideRight : eSideLeft;
    const bool controlOrMeta = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool leftButton = event->button() == Qt::LeftButton;
    if (animator->IsHoldingFlip()) {
        if (leftButton && !controlOrMeta) {
            // Every leaf already falls away from the pressed half: one more
            // page turns from the other half, joining the held leaf.
            const _EFlipDir all = animator->DetermineAllFlipDir();
            if (side == eSideLeft && all == eFlipLeft)
                TurnOnePage(eSideRight, p.y(), false);
            else if (side == eSideRight && all == eFlipRight)
                TurnOnePage(eSideLeft, p.y(), false);
        } else if ((event->button() == Qt::RightButton || controlOrMeta) && animator->GetNumberFlips() == 1) {
            animator->PostInteractiveCommand(6, side == eSideLeft ? 1 : 0, CommandArgument(p.y()));
        }
        return;
    }
    if (!leftButton)
        return;
    // Turning the pressed side's leaf sends it this way; when every turning
    // leaf already goes so, the press turns one more page.
    const _EFlipDir wanted = side == eSideRight ? eFlipLeft : eFlipRight;
    if (animator->DetermineAllFlipDir() == wanted)
        FlipOnePage(side, p.y(), false);
    else
        animator->PostInteractiveCommand(4, CommandArgument(p.x() - m_SpineX), 0);
}

void CCustomFlipview::InteractiveMouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RecordPointer(p);
    CFlipAnimator* animator = GetFlipAnimator();
    if (!animator)
        return;
    // Queued before the wake-up, so that the pass it wakes sees the move.
    animator->PostInteractiveCommand(2, CommandArgument(p.x()), CommandArgument(p.y()));
    animator->Resume();
}
