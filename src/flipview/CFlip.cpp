/*
 * Keeps one turning leaf's state and maps the animator's two leaf lists onto a single
 * left-to-right sequence. A leaf stores only its step; the renderer turns that into a tip point,
 * and the side is read from the point. The sequence holds no leaves itself: every access works out
 * a list and an index afresh, so a position is good only until either list changes.
 */
#include "flipview/CFlip.h"

#include <cstdlib>
#include <utility>

#include "Kernel/Thread/CXObList.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipGL.h"

CFlip::CFlip(QObject* view, bool held, _EFlipDir direction, int step, int thickness, int speed)
    : m_pView(view),
      m_Step(step),
      m_Thickness(thickness > kMaxThickness ? kMaxThickness : thickness),
      m_Direction(direction),
      m_Speed(speed),
      m_Held(held)
{
    // If the view is not a CCustomFlipview the speed stays -1, which StepDelta later treats as 1
    // ms per turn.
    if (speed == -1) {
        if (CCustomFlipview* flipview = View())
            m_Speed = flipview->getDefaultSpeed();
    }
}

CFlip::~CFlip()
{
    CCustomFlipview::ReleaseLeafFaces(View(), std::move(m_pFront), std::move(m_pBack));
}

CCustomFlipview* CFlip::View() const
{
    return qobject_cast<CCustomFlipview*>(m_pView);
}

_ESide CFlip::CurrentSide() const
{
    // Without a view or renderer the tip is the null point, so the leaf counts as left.
    return RelTipPosition().x() > 0 ? eSideRight : eSideLeft;
}

QPoint CFlip::RelTipPosition() const
{
    CCustomFlipview* flipview = View();
    if (!flipview || !flipview->m_pFlipGL)
        return QPoint();
    // The tip's row is a raster row, lower than the view's rows by the strip
    // height; the distance is taken from the view's base row all the same,
    // which is what the frame's part rectangles were laid out for.
    const QPoint tip = flipview->m_pFlipGL->FlipTipPosition(m_Step);
    return QPoint(tip.x() - flipview->m_SpineX, std::abs(tip.y() - flipview->m_BaseY));
}

void CFlipList::SetLists(CXObList* first, CXObList* second)
{
    m_pFirst = first;
    m_pSecond = second;
}

int CFlipList::GetCount() const
{
    return (m_pFirst ? m_pFirst->count() : 0) + (m_pSecond ? m_pSecond->count() : 0);
}

bool CFlipList::Locate(int i, CXObList*& list, int& index) const
{
    const int left = m_pFirst ? m_pFirst->count() : 0;
    if (i < 0 || i >= GetCount())
        return false;
    if (i < left) {
        list = m_pFirst;
        index = i;
    } else {
        list = m_pSecond;
        // The right list runs from the outer edge inwards, hence the reversal. With 3 leaves left
        // and 2 right, position 3 gives index 1 and position 4 gives index 0.
        index = m_pSecond->count() - 1 - (i - left);
    }
    return true;
}

CFlip* CFlipList::Get(int i) const
{
    CXObList* list = nullptr;
    int index = 0;
    if (!Locate(i, list, index))
        return nullptr;
    return static_cast<CFlip*>(list->at(index));
}

void CFlipList::Delete(int i)
{
    CXObList* list = nullptr;
    int index = 0;
    if (Locate(i, list, index))
        list->removeAt(index);
}

void CFlipList::Put(int i, CFlip* flip)
{
    CXObList* list = nullptr;
    int index = 0;
    if (!Locate(i, list, index))
        return;
    list->removeAt(index);
    list->insert(index, flip);
}
