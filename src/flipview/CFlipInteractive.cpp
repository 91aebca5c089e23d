// The commands of a leaf held under the pointer: the book view posts them,
// the animation thread executes them between frames.

#include "flipview/CFlipAnimator.h"

#include <QMutexLocker>

#include "flipview/CCustomFlipview.h"

namespace {

// Pointer columns travel as unsigned longs; negative ones come back intact.
int SignedArgument(unsigned long value)
{
    return static_cast<int>(static_cast<long>(value));
}

CFlip* FirstHeld(CFlipList& sequence, int* position)
{
    for (int i = 0; i < sequence.GetCount(); ++i) {
        CFlip* flip = sequence.Get(i);
        if (flip->m_Held) {
            if (position)
                *position = i;
            return flip;
        }
    }
    return nullptr;
}

} // namespace

int CFlipAnimator::IsHoldingFlip()
{
    QMutexLocker lock(&m_HoldingLock);
    return m_HoldingFlip;
}

void CFlipAnimator::SetHoldingFlipFlag(bool holding)
{
    QMutexLocker lock(&m_HoldingLock);
    m_HoldingFlip = holding ? 1 : 0;
}

void CFlipAnimator::SetHoldingFlip(bool holding)
{
    SetHoldingFlipFlag(holding);
}

_EFlipDir CFlipAnimator::DetermineAllFlipDir()
{
    ListsLock lists(*this);
    const int count = m_Sequence.GetCount();
    if (count == 0)
        return eFlipMixed;
    const _EFlipDir first = m_Sequence.Get(0)->m_Direction;
    for (int i = 1; i < count; ++i) {
        if (m_Sequence.Get(i)->m_Direction != first)
            return eFlipMixed;
    }
    return first;
}

int CFlipAnimator::GetNumberFlips()
{
    ListsLock lists(*this);
    return m_Sequence.GetCount();
}

void CFlipAnimator::SetAllFlipsDir(_EFlipDir direction)
{
    ListsLock lists(*this);
    for (int i = 0; i < m_Sequence.GetCount(); ++i)
        m_Sequence.Get(i)->m_Direction = direction;
}

void CFlipAnimator::InteractiveListener(int command, unsigned long a, unsigned long b)
{
    Q_UNUSED(b);
    switch (command) {
    case 1:
        RedrawBase(eSideLeft);
        PaintFrameChanged();
        break;
    case 2:
        if (IsHoldingFlip())
            MoveFlipsTo(SignedArgument(a) - BookLeft());
        break;
    case 3:
        DropFlip(static_cast<_EFlipDir>(SignedArgument(a)));
        break;
    case 4:
        SplitFlips(SignedArgument(a));
        break;
    case 5:
        CatchFlip(SignedArgument(a));
        break;
    case 6:
        // The sender's second argument is the pointer's row, not a speed: the
        // sheet falls at the speed of any leaf let go.
        SeparateFlip(SignedArgument(a), m_pView ? m_pView->m_ReleaseSpeed : 800);
        break;
    case 7:
        DropFlip(eFlipRight);
        break;
    default:
        break;
    }
}

int CFlipAnimator::BookLeft() const
{
    return m_pView ? m_pView->m_SpreadRect.left() : 0;
}

bool CFlipAnimator::MoveFlipsTo(int step)
{
    bool landed = false;
    bool remaining = false;
    _ESide landedSide = eSideBoth;
    {
        ListsLock lists(*this);
        int position = 0;
        CFlip* held = FirstHeld(m_Sequence, &position);
        if (held) {
            held->m_Step = step;
            held->m_Direction = position < m_LeftList.count() ? eFlipLeft : eFlipRight;
        }
        // A held leaf pulled onto a neighbour merges with it and stays held;
        // pulled to the outer edge of a half, it lands there. Leaves still
        // turning by themselves then hold nothing: the pointer is free.
        remaining = SettleFlips(landed, landedSide);
        if (!remaining || (held && !FirstHeld(m_Sequence, nullptr)))
            SetHoldingFlipFlag(false);
    }
    if (landed)
        RedrawBase(landedSide);
    return remaining;
}

void CFlipAnimator::DropFlip(_EFlipDir direction)
{
    // Each leaf let go falls towards the half its tip is over, whatever the
    // direction asked for.
    Q_UNUSED(direction);
    // A held leaf still queued is let go too, or it would hold the pointer
    // again as it starts.
    QMutexLocker queue(&m_NewActors.mutex());
    QMutexLocker holding(&m_HoldingLock);
    if (!m_HoldingFlip)
        return;
    const int speed = m_pView ? m_pView->m_ReleaseSpeed : 800;
    const auto release = [speed](CFlip* flip) {
        flip->m_Held = false;
        flip->m_Speed = speed;
    };
    for (int i = 0; i < m_NewActors.count(); ++i) {
        auto* flip = static_cast<CFlip*>(m_NewActors.at(i));
        if (flip->m_Held)
            release(flip);
    }
    {
        ListsLock lists(*this);
        for (int i = 0; i < m_Sequence.GetCount(); ++i)
            release(m_Sequence.Get(i));
    }
    m_HoldingFlip = 0;
}

void CFlipAnimator::SplitFlips(int x)
{
    QMutexLocker holding(&m_HoldingLock);
    ListsLock lists(*this);
    bool anyLeftOfX = false;
    for (int i = 0; i < m_Sequence.GetCount(); ++i) {
        CFlip* flip = m_Sequence.Get(i);
        const bool leftOfX = flip->RelTipPosition().x() < x;
        flip->m_Direction = leftOfX ? eFlipLeft : eFlipRight;
        anyLeftOfX = anyLeftOfX || leftOfX;
    }
    if (anyLeftOfX)
        return;
    for (int i = 0; i < m_Sequence.GetCount(); ++i)
        m_Sequence.Get(i)->m_Direction = x < 0 ? eFlipRight : eFlipLeft;
}

void CFlipAnimator::CatchFlip(int x)
{
    QMutexLocker holding(&m_HoldingLock);
    ListsLock lists(*this);
    CFlip* caught = nullptr;
    const bool overLeft = x < 0;
    CThreadList& pressed = overLeft ? m_LeftList : m_RightList;
    CThreadList& other = overLeft ? m_RightList : m_LeftList;
    // The leaves between the pointer and the outer edge fall outwards; the
    // one of them nearest the pointer is caught.
    for (int k = 0; k < pressed.count(); ++k) {
        auto* flip = static_cast<CFlip*>(pressed.at(k));
        const int tipX = flip->RelTipPosition().x();
        const bool beyond = overLeft ? tipX < x : tipX > x;
        if (beyond) {
            flip->m_Direction = overLeft ? eFlipLeft : eFlipRight;
            caught = flip;
        } else {
            flip->m_Direction = overLeft ? eFlipRight : eFlipLeft;
        }
    }
    for (int k = 0; k < other.count(); ++k)
        static_cast<CFlip*>(other.at(k))->m_Direction = overLeft ? eFlipRight : eFlipLeft;
    if (caught) {
        caught->m_Held = true;
        m_HoldingFlip = 1;
    }
}

void CFlipAnimator::SeparateFlip(int towardsRight, int speed)
{
    CFlip* bundle = nullptr;
    CFlip* sheet = nullptr;
    int pageNo = 0;
    {
        ListsLock lists(*this);
        QMutexLocker holding(&m_HoldingLock);
        bundle = FirstHeld(m_Sequence, nullptr);
        if (!bundle)
            return;
        if (bundle->m_Thickness == 0) {
            bundle->m_Speed = speed;
            bundle->m_Direction = towardsRight ? eFlipRight : eFlipLeft;
            bundle->m_Held = false;
            m_HoldingFlip = 0;
            return;
        }
        const int sheets = (bundle->m_pBack->m_PageNo - bundle->m_pFront->m_PageNo) / 2 - 1;
        bundle->m_Thickness = std::min(sheets, int(CFlip::kMaxThickness));
        if (towardsRight) {
            pageNo = bundle->m_pBack->m_PageNo;
            sheet = new CFlip(m_pView, false, eFlipRight, bundle->m_Step + 1, 0, speed);
            // The new sheet takes over what the bundle's back face holds.
            *sheet->m_pBack = *bundle->m_pBack;
        } else {
            pageNo = bundle->m_pFront->m_PageNo;
            sheet = new CFlip(m_pView, false, eFlipLeft, bundle->m_Step - 1, 0, speed);
            *sheet->m_pFront = *bundle->m_pFront;
        }
    }

    // Preparing faces may make page widgets: that is the GUI thread's, and it
    // may want the list locks meanwhile, so none is held. Only this thread
    // changes the lists, so the bundle stays where it is.
    RunOnGuiThread([this, bundle, sheet, pageNo, towardsRight] {
        if (!m_pView)
            return;
        if (towardsRight) {
            m_pView->PreparePageParam(sheet->m_pFront.get(), pageNo - 1, eUsageFlip, true);
            m_pView->PreparePageParam(bundle->m_pBack.get(), pageNo - 2, eUsageFlip, true);
            m_pView->AddImageListener(sheet->m_pFront.get());
            m_pView->AddImageListener(bundle->m_pBack.get());
        } else {
            m_pView->PreparePageParam(sheet->m_pBack.get(), pageNo + 1, eUsageFlip, true);
            m_pView->PreparePageParam(bundle->m_pFront.get(), pageNo + 2, eUsageFlip, true);
        }
    });

    ListsLock lists(*this);
    // The sheet becomes the bundle's neighbour on the spine side; should the
    // bundle lie in the other list, the sheet joins its own list at the spine.
    CThreadList& list = towardsRight ? m_LeftList : m_RightList;
    const int index = list.indexOf(bundle);
    if (index >= 0)
        list.insert(index + 1, sheet);
    else
        list.append(sheet);
}
