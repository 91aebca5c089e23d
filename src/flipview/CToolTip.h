#ifndef BREVADO_FLIPVIEW_CTOOLTIP_H
#define BREVADO_FLIPVIEW_CTOOLTIP_H

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QEvent;
class QPaintEvent;

// A small borderless hint window that follows the mouse over one widget, its
// tool widget: the widget passes its mouse events on with RelayEvent, and the
// hint shows just above the pointer until the mouse leaves or a button is
// used. Make one with new and give it a tool with AddTool; it has no parent.
class CToolTip : public QWidget
{
    Q_OBJECT

public:
    CToolTip();
    ~CToolTip() override;

    CToolTip(const CToolTip&) = delete;
    CToolTip& operator=(const CToolTip&) = delete;

    void AddTool(QWidget* tool);
    void DelTool();
    QWidget* Tool() const { return m_pToolWidget.data(); }
    void SetHintString(const QString& text);
    QString HintString() const { return m_HintText; }
    void SetChanged(bool changed);
    void Show();
    void Hide();
    // A mouse move over the tool moves the hint there and shows it; a button,
    // a leave or a deactivated window hides it.
    void RelayEvent(QEvent* event);

    // The box size for the text.
    virtual void UpdateContent();
    // Renders the box where a subclass keeps it rendered.
    virtual void Paint();
    // Places the box above p (the tool widget's coordinates).
    virtual void SetPosition(QPoint p);
    // The text's box, word-wrapped to width, with room for the frame.
    virtual QRect CalcHintRect(int width, const QString& text);

    // Where a box of that size goes for the pointer at global: just above
    // it, its left edge 2 pixels left of it, kept on the desktop (left and
    // top edges first when the box is larger than the desktop).
    static QRect PlaceBox(QPoint global, QSize box, const QRect& desktop);

    // Last mouse position, in the tool widget's coordinates.
    int m_LastX = 0;
    int m_LastY = 0;
    QFont m_Font;
    QRect m_HintRect;
    bool m_Changed = true;
    QString m_HintText;
    QPointer<QWidget> m_pToolWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The hint of the page-stack edges: a yellow box naming the page under the
// mouse, rendered once per move into its picture. COverlay makes one.
class COverlayHint : public CToolTip
{
    Q_OBJECT

public:
    COverlayHint();
    ~COverlayHint() override;

    void Paint() override;
    QRect CalcHintRect(int width, const QString& text) override;

    QPixmap m_Picture;
    // The page the text names; -1 before any.
    int m_LastPage = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
