#ifndef BREVADO_PAGEKINDS_CGRAPHICCONTROL_H
#define BREVADO_PAGEKINDS_CGRAPHICCONTROL_H

#include <QObject>
#include <QPoint>

class QWidget;

// A control without a window of its own: a rectangle in its parent widget's
// pixels, hit-tested and repainted through that widget. The list pages'
// entries derive from it; the list widget that holds one owns it.
class CGraphicControl : public QObject
{
    Q_OBJECT

public:
    // Keeps only the parent; the owner places the control before it is drawn
    // or tested.
    explicit CGraphicControl(QWidget* parent);
    ~CGraphicControl() override;

    CGraphicControl(const CGraphicControl&) = delete;
    CGraphicControl& operator=(const CGraphicControl&) = delete;

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QWidget* parentWidget() const { return m_Parent; }

    // Neither repaints.
    void setGeometry(int x, int y, int w, int h);
    void reparent(QWidget* parent, QPoint pos);

    // Strictly inside: a point on the left column or top row is outside,
    // like one on the right column or bottom row.
    bool isMouseIn(QPoint p) const;
    // Asks the parent to repaint the control, its right and bottom edge
    // lines included.
    void repaint();
    QPoint mousePoint(QPoint p) const;

protected:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    // Not owned.
    QWidget* m_Parent = nullptr;
};

#endif
