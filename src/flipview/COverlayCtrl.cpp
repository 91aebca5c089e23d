/*
 * Draws one stack of page edges into the resting raster and makes it answer to the mouse. The page
 * rectangle and the stack must be set before Activate, which takes the control's place and size
 * from them and stays hidden without sheets. A mouse move turns the column into a page, which is
 * kept in m_HoverPage and named in the hint that both sides share; releasing the left button turns
 * to that page. Leaving the stack forgets it.
 */
#include "flipview/COverlayCtrl.h"

#include <cmath>

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "Kernel/CMacCursor.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/COverlay.h"
#include "flipview/CToolTip.h"

namespace {

// The cursors over the left and the right stack.
constexpr int kOverlayCtrlLeftCursor = -19695;
constexpr int kOverlayCtrlRightCursor = -19696;

} // namespace

COverlayCtrl::COverlayCtrl(COverlay* owner, _ESide side, QWidget* view)
    : QWidget(view)
    , m_pOwner(owner)
    , m_Side(side)
{
    setObjectName(QStringLiteral("OverlayCtrl"));
    // Every paint covers the control with the resting book under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves would arrive only while a button is held, and hovering would name no
    // page.
    setMouseTracking(true);
    move(0, 0);
    // Not shown with the view: only Activate shows it.
    hide();
}

COverlayCtrl::~COverlayCtrl() = default;

int COverlayCtrl::StackWidth(int thickness)
{
    // Halves round away from zero: 5 sheets take 7.5, so 8 columns, and 1 sheet takes 2.
    return static_cast<int>(std::lround(static_cast<double>(thickness) * kSheetSpacing));
}

void COverlayCtrl::Activate(bool on)
{
    m_Active = on && m_Thickness > 0;
    setEnabled(m_Active);
    if (!m_Active) {
        COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr;
        // The other side may be using the shared hint, so it is hidden only while it belongs to
        // this stack.
        if (hint && hint->Tool() == this)
            hint->Hide();
        hide();
        return;
    }
    const int w = StackWidth(m_Thickness);
    // QRect::right() is the last column inside the page, so the right stack starts one further on.
    // For a left page starting at 100 and a stack 8 wide, the control covers columns 91 to 98.
    const int left = m_Side == eSideLeft ? m_PageRect.left() - w - 1 : m_PageRect.right() + 1;
    setGeometry(left, m_PageRect.top(), w, m_PageRect.height());
    show();
}

void COverlayCtrl::SetStack(bool order, int spinePage, int thickness)
{
    m_Order = order;
    m_SpinePage = spinePage;
    m_Thickness = thickness;
}

void COverlayCtrl::Draw(int leftThickness, int rightThickness, int coverOverhang, bool sine)
{
    CCustomFlipview* view = m_pOwner ? m_pOwner->View() : nullptr;
    CFlipGL* renderer = view ? view->m_pFlipGL : nullptr;
    if (m_Thickness <= 0 || !renderer)
        return;
    const QRect& r = m_PageRect;
    // The renderer is given the spine-side edge first and the outer edge second, hence the swapped
    // left and right. m_Active plays no part: a stack is painted even while its control is hidden.
    if (m_Side == eSideLeft) {
        renderer->DrawLeftCoverOverhang(leftThickness, rightThickness, kSheetSpacing, coverOverhang, r.right(),
                                        r.left(), r.top(), r.bottom());
        renderer->DrawOverlay(m_Thickness, kSheetSpacing, coverOverhang, r.right(), r.left(), r.top(), r.bottom(),
                              eSideLeft, sine);
    } else {
        renderer->DrawRightCoverOverhang(leftThickness, rightThickness, kSheetSpacing, coverOverhang, r.left(),
                                         r.right(), r.top(), r.bottom());
        renderer->DrawOverlay(m_Thickness, kSheetSpacing, coverOverhang, r.left(), r.right(), r.top(), r.bottom(),
                              eSideRight, sine);
    }
}

QString COverlayCtrl::GetDisplayText(int page) const
{
    const int pageCount = m_pOwner ? m_pOwner->m_PageCount : 0;
    if (page == 0)
        return QStringLiteral("Front Cover");
    if (page == pageCount - 1)
        return QStringLiteral("Back Cover");
    return QString::number(page);
}

int COverlayCtrl::PageAt(int x) const
{
    // A control without sheets has no depth to point at (and no width to
    // divide by).
    const int w = StackWidth(m_Thickness);
    if (w <= 0)
        return -1;
    const double f = static_cast<double>(x) / w;
    if (m_Order) {
        // Depth is proportional: with spine page 9 and 8 columns, x = 4 gives 4.5, rounded to 5,
        // and x = 8 gives 9, which is lowered to 8 because page 9 already lies open.
        int page = static_cast<int>(std::lround(f * m_SpinePage));
        if (page >= m_SpinePage)
            page = m_SpinePage > 0 ? m_SpinePage - 1 : 0;
        return page;
    }
    const int pageCount = m_pOwner ? m_pOwner->m_PageCount : 0;
    // Counted from the spine outwards: with spine page 10 of 20 pages and 8 columns, x = 4 gives
    // 10 + 5 = 15, and x = 8 gives 20, which is lowered to the last page, 19.
    int page = m_SpinePage + static_cast<int>(std::lround(f * (pageCount - m_SpinePage)));
    if (page >= pageCount)
        page = pageCount - 1;
    if (page < m_SpinePage)
        page = m_SpinePage + 1;
    return page;
}

void COverlayCtrl::HandleMouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Both far edges count as inside: the last column of the stack names the
    // outermost page.
    if (p.x() < 0 || p.x() > width() || p.y() < 0 || p.y() > height()) {
        Leave();
        return;
    }
    const int page = PageAt(p.x());
    if (page < 0) {
        Leave();
        return;
    }
    // Stored before the hint is looked up, as a click needs the page even when there is no hint.
    m_HoverPage = page;
    COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr;
    if (!hint)
        return;
    if (page != hint->m_LastPage) {
        hint->m_LastPage = page;
        hint->SetHintString(GetDisplayText(page));
    }
    hint->RelayEvent(event);
}

void COverlayCtrl::HandleMouseClick(QMouseEvent* event)
{
    if (COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr)
        hint->RelayEvent(event);
    CCustomFlipview* view = m_pOwner ? m_pOwner->View() : nullptr;
    // The page comes from the last move. Qt keeps sending moves to the pressed widget while the
    // button is held, so dragging off the stack has run Leave and the release turns nothing.
    if (!view || m_HoverPage < 0 || event->button() != Qt::LeftButton)
        return;
    view->FlipToPage(m_HoverPage, view->DetermineFlipSpeed(-1), false, false);
}

void COverlayCtrl::Leave()
{
    m_HoverPage = -1;
    if (COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr)
        hint->Hide();
    CMacCursor::UnsetCursor();
}

void COverlayCtrl::paintEvent(QPaintEvent* event)
{
    CCustomFlipview* view = m_pOwner ? m_pOwner->View() : nullptr;
    CFlipGL* renderer = view ? view->m_pFlipGL : nullptr;
    if (!renderer || !renderer->m_pRestingImage)
        return;
    // Looks transparent: the resting book under the control, whose raster
    // rows lie the strip's height below the view's.
    const QRect part = event->rect();
    // For a control at (91, 20) in the view and a strip height of 50, the control's top left
    // corner reads the raster at (91, 70).
    const QRect source = part.translated(geometry().topLeft() + QPoint(0, renderer->m_StripHeight));
    QPainter painter(this);
    painter.drawImage(part.topLeft(), *renderer->m_pRestingImage->GetImage(), source);
}

void COverlayCtrl::enterEvent(QEnterEvent* event)
{
    CMacCursor::SetCursor(m_Side == eSideLeft ? kOverlayCtrlLeftCursor : kOverlayCtrlRightCursor);
    if (COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr) {
        hint->AddTool(this);
        // The text is made afresh for this stack: the book may have changed
        // since the hint last named a page.
        hint->m_LastPage = -1;
    }
    QWidget::enterEvent(event);
}

void COverlayCtrl::leaveEvent(QEvent* event)
{
    Leave();
    QWidget::leaveEvent(event);
}

void COverlayCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // The hint learns of the lost activation from an event made here; gaining activation is
        // not passed on.
        QEvent deactivated(QEvent::WindowDeactivate);
        if (COverlayHint* hint = m_pOwner ? m_pOwner->Hint() : nullptr)
            hint->RelayEvent(&deactivated);
    }
    QWidget::changeEvent(event);
}

void COverlayCtrl::mouseMoveEvent(QMouseEvent* event)
{
    HandleMouseMove(event);
}

void COverlayCtrl::mousePressEvent(QMouseEvent* event)
{
    // The turn comes with the release; the press must not reach the book
    // view, which would start turning a page by hand.
    event->accept();
}

void COverlayCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    HandleMouseClick(event);
}
