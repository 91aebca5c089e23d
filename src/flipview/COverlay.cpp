/*
 * Works out how many sheets the stack on each side of the open spread shows, and passes that to
 * one control per side. ChangeSize stores the page rectangles and the sheet limit, which the next
 * Activate or Draw puts to use. Both of these go through UpdateThicknesses, so the painted stacks
 * and the controls that take the mouse rest on the same counts.
 */
#include "flipview/COverlay.h"

#include <algorithm>
#include <cmath>

#include "flipview/CCustomFlipview.h"
#include "model/CAttributeItem.h"

namespace {

// The share of the book's side inset the stacks may fill.
constexpr double kOverlayInsetShare = 0.6;

} // namespace

COverlay::COverlay(QWidget* view)
{
    m_HintData.m_pView = view;
    m_pHint = std::make_unique<COverlayHint>();
    m_pLeftCtrl = new COverlayCtrl(this, eSideLeft, view);
    m_pRightCtrl = new COverlayCtrl(this, eSideRight, view);
}

COverlay::~COverlay()
{
    // The view is the controls' Qt parent and may have deleted them already; the QPointers are
    // null then and the deletes do nothing.
    delete m_pLeftCtrl.data();
    delete m_pRightCtrl.data();
}

CCustomFlipview* COverlay::View() const
{
    return qobject_cast<CCustomFlipview*>(m_HintData.m_pView.data());
}

void COverlay::Activate(bool on)
{
    m_Active = on;
    CCustomFlipview* view = View();
    if (on && view) {
        // A resize or a new spread may have come since the last Draw: the
        // controls take the sizes that the next Draw shows.
        UpdateThicknesses(view->m_StandardDirection != 0, view->m_TargetLeftPage, view->m_TargetRightPage,
                          view->m_PageCount);
    }
    if (m_pLeftCtrl)
        m_pLeftCtrl->Activate(on && view && view->InPageRange(view->m_TargetLeftPage));
    if (m_pRightCtrl)
        m_pRightCtrl->Activate(on && view && view->InPageRange(view->m_TargetRightPage));
}

void COverlay::ChangeSize(QRect leftPage, QRect rightPage, int bookWidth, CBookInset* inset)
{
    if (m_pLeftCtrl)
        m_pLeftCtrl->SetPageRect(leftPage);
    if (m_pRightCtrl)
        m_pRightCtrl->SetPageRect(rightPage);
    const double side = inset ? inset->m_Side : 0.0;
    // An m_Side of 0.04 and a book 1010 wide give 24.24, so at most 24 sheets; at 1.5 columns a
    // sheet they take 36 of the inset's 40.4 columns.
    m_MaxThickness = std::max(0, static_cast<int>(std::floor(side * kOverlayInsetShare * bookWidth)));
    m_Recompute = true;
}

void COverlay::Draw(int direction, int leftPage, int rightPage, int pageCount, int coverOverhang, _ESide side)
{
    Q_UNUSED(side);
    UpdateThicknesses(direction != 0, leftPage, rightPage, pageCount);
    const int left = m_pLeftCtrl ? m_pLeftCtrl->m_Thickness : 0;
    const int right = m_pRightCtrl ? m_pRightCtrl->m_Thickness : 0;
    if (m_pLeftCtrl)
        m_pLeftCtrl->Draw(left, right, coverOverhang, true);
    if (m_pRightCtrl)
        m_pRightCtrl->Draw(left, right, coverOverhang, true);
}

void COverlay::UpdateThicknesses(bool standard, int leftPage, int rightPage, int pageCount)
{
    if (!m_pLeftCtrl || !m_pRightCtrl)
        return;
    // The sheet limit is not compared here, so ChangeSize has to force a new count through
    // m_Recompute.
    if (!m_Recompute && standard == m_StandardDirection && pageCount == m_PageCount
        && leftPage == m_pLeftCtrl->m_SpinePage && rightPage == m_pRightCtrl->m_SpinePage)
        return;
    m_StandardDirection = standard;
    m_PageCount = pageCount;
    // A sheet is two pages.
    const auto sheets = [this](int pages) { return std::max(0, std::min(pages / 2, m_MaxThickness)); };
    // With 20 pages open at 9 and 10, the left side gets 10 / 2 = 5 sheets and the right 11 / 2 =
    // 5; a right page of 20 leaves 1 / 2 = 0.
    m_pLeftCtrl->SetStack(true, leftPage, sheets(leftPage + 1));
    m_pRightCtrl->SetStack(false, rightPage, sheets(pageCount - rightPage + 1));
    m_Recompute = false;
}
