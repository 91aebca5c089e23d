#ifndef BREVADO_FLIPVIEW_COVERLAYCTRL_H
#define BREVADO_FLIPVIEW_COVERLAYCTRL_H

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "flipview/CPageWidget.h"

class COverlay;
class QEnterEvent;
class QEvent;
class QMouseEvent;
class QPaintEvent;

// One page-stack edge beside the open spread, as a control: it looks like
// the stack drawn under it, names the page at the mouse's depth of the stack
// in the overlay's hint and turns the book to that page on a click. COverlay
// makes one per side as a child of the book view, hidden until activated.
class COverlayCtrl : public QWidget
{
    Q_OBJECT

public:
    // Sheets of a stack lie this many columns apart.
    static constexpr float kSheetSpacing = 1.5f;

    COverlayCtrl(COverlay* owner, _ESide side, QWidget* view);
    ~COverlayCtrl() override;

    COverlayCtrl(const COverlayCtrl&) = delete;
    COverlayCtrl& operator=(const COverlayCtrl&) = delete;

    // The width of a stack of that many sheets.
    static int StackWidth(int thickness);

    // Shows the control beside its page when on and the stack has sheets;
    // otherwise hides it.
    void Activate(bool on);
    // order: the stack holds the pages before the spine-side page (the left
    // stack); otherwise those after it.
    void SetStack(bool order, int spinePage, int thickness);
    void SetPageRect(QRect rect) { m_PageRect = rect; }
    // The cover and the stack of this side on the renderer's resting raster.
    void Draw(int leftThickness, int rightThickness, int coverOverhang, bool sine);
    // "Front Cover", "Back Cover" or the page number. Only the number and the
    // page count make the text: a hover over a long stack makes no page object
    // and walks no page list.
    QString GetDisplayText(int page) const;
    // The page at column x of the control; -1 without a stack.
    int PageAt(int x) const;

    void HandleMouseMove(QMouseEvent* event);
    void HandleMouseClick(QMouseEvent* event);

    QPointer<COverlay> m_pOwner;
    _ESide m_Side = eSideLeft;
    bool m_Order = true;
    int m_Thickness = 0;
    int m_SpinePage = 0;
    // The open page on this side, in view coordinates.
    QRect m_PageRect;
    // The page under the mouse; -1 when none.
    int m_HoverPage = -1;
    bool m_Active = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the mouse leaving does: no page, no hint, the arrow cursor.
    void Leave();
};

#endif
