#ifndef BREVADO_PAGEKINDS_CIDXDRAGENTERWIDGET_H
#define BREVADO_PAGEKINDS_CIDXDRAGENTERWIDGET_H

#include <QWidget>

// The drop marker of the list pages: a thin cyan bar at the entry under the
// pointer while entries or files are dragged. One is shared by every list
// widget (CIdxWidget::m_IdxDragEnterWidget); it is parked hidden and without
// parent, and lent as a child to the list widget under the pointer.
class CIdxDragEnterWidget : public QWidget
{
    Q_OBJECT

public:
    CIdxDragEnterWidget();
    ~CIdxDragEnterWidget() override;

    CIdxDragEnterWidget(const CIdxDragEnterWidget&) = delete;
    CIdxDragEnterWidget& operator=(const CIdxDragEnterWidget&) = delete;

    void show();
    // Also has the parent repaint the place the bar covered, so it goes at
    // once.
    void hide();
    // Hidden, without parent, at (0, 0).
    void Park();

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
