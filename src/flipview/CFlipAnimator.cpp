/*
 * Moves the turning leaves by elapsed time and draws them frame by frame. A queued leaf enters at
 * the front of the list for its side; each frame then advances the leaves, merges those that met,
 * removes those that landed and hands those past the spine to the other list. Both lists run from
 * the outer edge at index 0 to the spine at the end, and merging, landing and drawing all rely on
 * that order. ReSize has to set the steps per turn before leaves are made, because their starting
 * steps are derived from it.
 */
#include "flipview/CFlipAnimator.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRect>

#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"

namespace {

// The spine line drawn over every frame.
constexpr int kSpineColour = 0x7D7D7D;
// How long a frame may wait for the GUI thread to show it before the thread
// gives it up and draws the next.
constexpr int kFrameShowLimitMs = 2000;

qint64 MonotonicMs()
{
    // The timer starts on the first call and is shared by later ones, so readings have one origin
    // and only their differences matter.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

CFlip* FlipAt(const CXObList& list, int index)
{
    return static_cast<CFlip*>(list.at(index));
}

} // namespace

CFlipAnimator::CFlipAnimator() : m_Clock(&MonotonicMs) {}

CFlipAnimator::~CFlipAnimator()
{
    EndLeaves();
}

void CFlipAnimator::EndLeaves()
{
    // The thread calls into the lists: it ends first.
    TerminateAnimatorThread();
    {
        // The queue's lock is released before the two list locks are taken, so they are not nested
        // here.
        QMutexLocker lock(&m_NewActors.mutex());
        m_NewActors.clear();
    }
    ListsLock lists(*this);
    m_LeftList.clear();
    m_RightList.clear();
}

void CFlipAnimator::CreateAnimator(QWidget* view)
{
    m_pView = qobject_cast<CCustomFlipview*>(view);
    {
        ListsLock lists(*this);
        m_RightList.clear();
        m_LeftList.clear();
    }
    SetHoldingFlipFlag(false);
    m_LastFrameTime = kNoFrame;
    if (m_pView) {
        m_PressHandler = static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseDown);
        m_MoveHandler = static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseMove);
    }
}

void CFlipAnimator::ReSize()
{
    // A page 400 pixels wide gives 800 steps and a spacing of 50. The renderer keeps its own copy
    // of the step count, so both have to change together.
    m_StepsPerTurn = m_pView ? 2 * m_pView->m_PageWidth : 0;
    m_Spacing = m_StepsPerTurn / 16;
    if (m_pView && m_pView->m_pFlipGL)
        m_pView->m_pFlipGL->m_StepsPerTurn = m_StepsPerTurn;
}

void CFlipAnimator::SetClock(Clock clock)
{
    // An empty clock brings back the default one, which lets FrameAdvanced call m_Clock without a
    // check.
    m_Clock = clock ? std::move(clock) : Clock(&MonotonicMs);
}

CFlip* CFlipAnimator::NewFlip(bool held, _EFlipDir direction, int thickness, int speed)
{
    if (held)
        SetHoldingFlipFlag(true);
    // Leaves started together do not coincide: each is lifted a little
    // differently from its edge.
    const double r = QRandomGenerator::global()->generateDouble();
    // Rightward leaves start at steps 10 to 24. Leftward ones mirror this from the far edge: with
    // 800 steps they start at 775 to 790.
    const int step = direction == eFlipRight ? int(r * 15 + 10) : int((m_StepsPerTurn - 10) - r * 15);
    return new CFlip(m_pView, held, direction, step, thickness, speed);
}

// Admits at most one leaf per call. A leaf that is still too close to the one before it stays at
// the head of the queue and is tried again on a later call.
void CFlipAnimator::ActivateNewActors(CXObList* queue)
{
    QMutexLocker holding(&m_HoldingLock);
    auto* flip = static_cast<CFlip*>(queue->at(0));
    if (!flip)
        return;
    const _ESide side = flip->CurrentSide();
    if (flip->m_Held)
        m_HoldingFlip = 1;
    CThreadList& list = side == eSideRight ? m_RightList : m_LeftList;
    QMutexLocker sideLock(&list.mutex());
    // Spacing is waived while a leaf is held, and a held newcomer has just set that count itself,
    // so it enters at once. Otherwise, with a spacing of 50 and a new leaf at step 20, the front
    // leaf has to get past step 70 first.
    if (!list.isEmpty() && !m_HoldingFlip) {
        const CFlip* first = FlipAt(list, 0);
        // The leaf before it on that side has not moved far enough yet.
        if (std::abs(first->m_Step - flip->m_Step) <= m_Spacing)
            return;
    }
    // Taking the leaf out does not destroy it; ownership passes to the side list. Index 0 is right
    // because a new leaf lies nearest the outer edge.
    queue->takeAt(0);
    list.insert(0, flip);
    // A leaf that turns by itself keeps the thread awake, however long a
    // held one was still before it.
    if (!flip->m_Held)
        m_IdleFrameCount = 0;
    m_pLifted = flip;
    m_LiftedSide = side;
}

void CFlipAnimator::AfterActivation()
{
    // Clearing the pointer while reading it means a lifted leaf is reported once; a call after a
    // frame that lifted none does nothing.
    CFlip* lifted = std::exchange(m_pLifted, nullptr);
    if (lifted && m_pView && m_pView->m_pObserver)
        m_pView->m_pObserver->NotifyFlipLifting(lifted, m_LiftedSide);
}

int CFlipAnimator::StepDelta(int speed) const
{
    // A speed below 1 would divide by zero: 1 ms per turn is the fastest. A
    // long sleep can make the elapsed time anything: a whole turn at most.
    const qint64 perTurn = std::max(speed, 1);
    const qint64 elapsed = std::max<qint64>(m_Elapsed, 0);
    if (elapsed >= perTurn)
        return m_StepsPerTurn > 0 ? m_StepsPerTurn : 1;
    // With 800 steps, 1000 ms per turn and 20 ms elapsed, the leaf moves 16 steps. After 1 ms the
    // division gives 0, which is raised to 1 so that a free leaf keeps moving.
    return int(std::max<qint64>(elapsed * m_StepsPerTurn / perTurn, 1));
}

bool CFlipAnimator::FrameAdvanced(bool& flag)
{
    Q_UNUSED(flag);
    const qint64 now = m_Clock();
    // With no earlier frame to measure from, 20 ms is assumed, so time spent paused does not turn
    // into a jump.
    if (m_LastFrameTime == kNoFrame)
        m_LastFrameTime = now - 20;
    m_Elapsed = now - m_LastFrameTime;

    bool moved = false;
    bool landed = false;
    bool remaining = false;
    _ESide landedSide = eSideBoth;
    {
        ListsLock lists(*this);
        const int steps = m_StepsPerTurn;
        for (int i = 0; i < m_Sequence.GetCount(); ++i) {
            CFlip* flip = m_Sequence.Get(i);
            int delta = 0;
            // A held leaf gets a delta of 0 and does not count as movement, so frames with only
            // held leaves add to the idle count.
            if (!flip->m_Held) {
                delta = StepDelta(flip->m_Speed);
                moved = true;
            }
            // With 800 steps and a delta of 16, a leaf at 790 would reach 806, so it stops at 798.
            // The next frame takes it to 814, which the clamp below turns into 800, and it lands.
            // Leftwards, a leaf at 10 stops at 1 and then goes to 0.
            if (flip->m_Direction == eFlipRight) {
                // Stops one frame short of landing, so the leaf is drawn just
                // before it lands.
                if (flip->m_Step >= steps - 2 || flip->m_Step + delta < steps - 1)
                    flip->m_Step += delta;
                else
                    flip->m_Step = steps - 2;
            } else {
                if (flip->m_Step < 2 || flip->m_Step - delta >= 0)
                    flip->m_Step -= delta;
                else
                    flip->m_Step = 1;
            }
            if (flip->m_Step < 0)
                flip->m_Step = 0;
            else if (flip->m_Step > steps - 1)
                flip->m_Step = steps;
        }
        remaining = SettleFlips(landed, landedSide);
    }
    // The base is redrawn after the scope above has released both list locks.
    if (landed)
        RedrawBase(landedSide);
    // This is the time read at the start of the frame, so the work done since then counts towards
    // the next frame's movement.
    m_LastFrameTime = now;
    m_IdleFrameCount = moved ? 0 : m_IdleFrameCount + 1;
    return remaining;
}

// Runs with both list locks held. Merging comes first, so that landing and the handover across the
// spine see the bundle's final step. Returns false once no leaf is left.
bool CFlipAnimator::SettleFlips(bool& landed, _ESide& side)
{
    CheckForCrossedFlips(&m_Sequence);
    landed = DeleteLandedFlips(&m_Sequence, &side);
    if (m_Sequence.GetCount() == 0)
        return false;
    CheckList(&m_LeftList, eFlipRight, &m_RightList, eSideRight);
    CheckList(&m_RightList, eFlipLeft, &m_LeftList, eSideLeft);
    return true;
}

// The leaf f must be the left one of the pair, since its front and g's back are the faces that
// stay visible. The caller then deletes g.
void CFlipAnimator::CombineFlips(CFlip* f, CFlip* g, int step, _EFlipDir direction)
{
    // The two faces that meet inside the bundle are no longer seen.
    if (m_pView) {
        m_pView->RemoveImageListener(f->m_pBack.get());
        m_pView->RemoveImageListener(g->m_pFront.get());
    }
    // The bundle shows f's front and g's back; g leaves with f's former back.
    std::swap(f->m_pBack, g->m_pBack);
    f->m_Held = f->m_Held || g->m_Held;
    f->m_Direction = direction;
    f->m_Speed = (f->m_Speed + g->m_Speed) / 2;
    f->m_Step = step;
    // The extra 1 is g's own leading sheet: two single leaves of thickness 0 make a bundle of 1,
    // while 3 and 5 would make 9 and are capped at 8.
    f->m_Thickness = std::min(f->m_Thickness + g->m_Thickness + 1, int(CFlip::kMaxThickness));
}

// The index stays put after a merge, so the bundle is compared with its next neighbour too. Steps
// 300, 280 and 285 become 290 and 285, then a single leaf at 287. Equal steps also merge.
void CFlipAnimator::CheckForCrossedFlips(CFlipList* s)
{
    for (int i = 0; i < s->GetCount() - 1;) {
        const int j = i + 1;
        CFlip* f = s->Get(i);
        CFlip* g = s->Get(j);
        if (g->m_Step > f->m_Step) {
            i = j;
            continue;
        }
        _EFlipDir direction = f->m_Direction;
        if (f->m_Direction != g->m_Direction) {
            // Leaves moving against each other fall towards the side whose list holds the left one
            // of the pair.
            const bool inLeftList = s->m_pFirst && i < s->m_pFirst->count();
            direction = inLeftList ? eFlipLeft : eFlipRight;
        }
        // A held leaf's step wins over the average, so the bundle stays where the pointer has it.
        const int step = f->m_Held ? f->m_Step : g->m_Held ? g->m_Step : (f->m_Step + g->m_Step) / 2;
        CombineFlips(f, g, step, direction);
        s->Delete(j);
    }
    // Landing is tested at step 0 only in the left list and at the far edge only in the right
    // list, so a leaf in the opposite list has to be moved over first.
    CXObList* left = s->m_pFirst;
    CXObList* right = s->m_pSecond;
    if (!left || !right)
        return;
    // A leaf that crossed the whole spread within one frame joins the list it
    // lands in.
    if (!left->isEmpty() && FlipAt(*left, left->count() - 1)->m_Step >= m_StepsPerTurn - 1)
        right->append(left->takeAt(left->count() - 1));
    if (!right->isEmpty() && FlipAt(*right, right->count() - 1)->m_Step <= 0)
        left->append(right->takeAt(right->count() - 1));
}

bool CFlipAnimator::DeleteLandedFlips(CFlipList* s, _ESide* side)
{
    bool leftLanded = false;
    bool rightLanded = false;
    CXObList* left = s->m_pFirst;
    CXObList* right = s->m_pSecond;
    CFlipObserver* observer = m_pView ? m_pView->m_pObserver : nullptr;
    // Leaves nearest the edge come first, so the loop can stop at the first one still in the air.
    // The observer is told before the leaf is deleted; its pointer is not valid after that.
    while (left && !left->isEmpty() && FlipAt(*left, 0)->m_Step <= 0) {
        auto* flip = static_cast<CFlip*>(left->takeAt(0));
        if (observer)
            observer->NotifyFlipLanding(flip, eSideLeft);
        delete flip;
        leftLanded = true;
    }
    while (right && !right->isEmpty() && FlipAt(*right, 0)->m_Step >= m_StepsPerTurn - 1) {
        auto* flip = static_cast<CFlip*>(right->takeAt(0));
        if (observer)
            observer->NotifyFlipLanding(flip, eSideRight);
        delete flip;
        rightLanded = true;
    }
    // When nothing landed, the side is left as the caller set it, so it has meaning only if the
    // result is true.
    if (leftLanded && rightLanded)
        *side = eSideBoth;
    else if (leftLanded)
        *side = eSideLeft;
    else if (rightLanded)
        *side = eSideRight;
    return leftLanded || rightLanded;
}

// Leaves go from the spine end of one list to the spine end of the other, which keeps their order:
// with A, B on the left and C on the right, moving B makes the right list C, B, and the sequence
// still reads A, B, C.
void CFlipAnimator::CheckList(CXObList* from, _EFlipDir direction, CXObList* to, _ESide side)
{
    while (!from->isEmpty() && FlipAt(*from, from->count() - 1)->CurrentSide() == side) {
        auto* flip = static_cast<CFlip*>(from->takeAt(from->count() - 1));
        flip->m_Direction = direction;
        to->append(flip);
    }
}

void CFlipAnimator::CheckForVerticalCrossover(CFlipList* s)
{
    if (s->m_pFirst && s->m_pSecond)
        CheckList(s->m_pFirst, eFlipRight, s->m_pSecond, eSideRight);
}

void CFlipAnimator::RedrawBase(_ESide side)
{
    if (m_pView)
        m_pView->DrawBaseDuringFlip(nullptr, side);
}

// Applies only while a leaf is held: at once when the pointer is outside the view, otherwise after
// enough consecutive frames without a self-moving leaf.
bool CFlipAnimator::SuspendAnimation()
{
    if (!IsHoldingFlip())
        return false;
    if (!m_pView)
        return false;
    const QSize size = m_pView->LastSize();
    if (!QRect(0, 0, size.width(), size.height()).contains(m_pView->LastPointer()))
        return true;
    return m_IdleFrameCount > kIdleFramesBeforeSuspend;
}

void CFlipAnimator::PaintEnd(QObject* animator)
{
    Q_UNUSED(animator);
    m_LastFrameTime = kNoFrame;
}

void CFlipAnimator::PaintFrameChanged()
{
    CFlipGL* renderer = m_pView ? m_pView->m_pFlipGL : nullptr;
    if (!renderer)
        return;
    renderer->ClearFlips();
    DrawFlipList(m_LeftList, true);
    DrawFlipList(m_RightList, false);
    // The base row is shifted down by the strip height to give a raster row. The line comes after
    // both lists so that it lies over the leaves.
    const int y = m_pView->m_BaseY + renderer->m_StripHeight;
    renderer->DrawLine(m_pView->m_SpineX, y, m_pView->m_SpineX, y - m_pView->m_PageHeight, kSpineColour, false);
    const int frame = renderer->PostFrame();
    renderer->WaitFrameShown(frame, kFrameShowLimitMs);
}

void CFlipAnimator::DrawFlipList(CThreadList& list, bool leftList)
{
    QMutexLocker lock(&list.mutex());
    const int ph = m_pView->m_PageHeight;
    for (int k = 0; k < list.count(); ++k) {
        CFlip* flip = FlipAt(list, k);
        const QPoint t = flip->RelTipPosition();
        // A leaf on the left half shows its back, one on the right its front. The side passed to
        // DrawFlip below is therefore the opposite one, as eSideLeft selects the front there.
        CPageParameters* face = leftList ? flip->m_pBack.get() : flip->m_pFront.get();
        QRect part1;
        QRect part2;
        if (k + 1 < list.count()) {
            // The next leaf lies over this one: its lower part is drawn only
            // up to the next leaf's tip.
            const QPoint n = FlipAt(list, k + 1)->RelTipPosition();
            // With a page height of 500, this tip at x -300 and the next at x -100, y 200, the
            // arguments are 0, 0, 271, 200 and 270, 0, 500, 300. On the right half x is positive,
            // so the next tip's x is the near limit instead.
            if (leftList) {
                part1 = CFlipGL::PartRect(0, 0, ph - n.y() - 29, n.x() - t.x());
                part2 = CFlipGL::PartRect(ph - n.y() - 30, 0, ph, std::abs(t.x()));
            } else {
                part1 = CFlipGL::PartRect(0, n.x(), ph - n.y() - 29, t.x());
                part2 = CFlipGL::PartRect(ph - n.y() - 30, 0, ph, t.x());
            }
        } else {
            part1 = CFlipGL::PartRect(0, 0, ph, std::abs(t.x()));
            part2 = CFlipGL::PartRect(0, -1, 0, 0);
        }
        DrawFlip(flip, leftList ? eSideRight : eSideLeft, 0, m_pView->m_PageWidth + face->m_CoverOverhang, true, &part1,
                 &part2, m_pView, 0);
    }
}

void CFlipAnimator::DrawFlip(CFlip* flip, _ESide face, int first, int end, bool flag, QRect* part1, QRect* part2,
                             CCustomFlipview* view, int unused)
{
    Q_UNUSED(flag);
    Q_UNUSED(view);
    Q_UNUSED(unused);
    // Not checked for null here; PaintFrameChanged has already returned if there is no renderer.
    CFlipGL* renderer = m_pView->m_pFlipGL;
    for (CPageParameters* record : {flip->m_pFront.get(), flip->m_pBack.get()}) {
        if (!record->m_Image || !record->m_OrigImage)
            continue;
        // A stamp that differs from the refresh count means the page picture has changed since it
        // was copied. The number and file name go on after the new snapshot, and both faces are
        // brought up to date though only one is drawn.
        if (record->m_ImageStamp != record->m_Image->m_CopiedRefreshCount) {
            CP::SnapOrigImage(record);
            renderer->DrawPageNumber(record, record->m_OrigImage, 0, 0);
            renderer->DrawPageFileName(record, record->m_OrigImage, 0, 0);
        }
    }
    CPageParameters* record = face == eSideLeft ? flip->m_pFront.get() : flip->m_pBack.get();
    if (!record->m_OrigImage)
        return;
    renderer->DrawFlip(record->m_OrigImage, first, end, record->m_CoverOverhang, flip->m_Step, flip->m_Thickness, true,
                       *part1, *part2);
}
