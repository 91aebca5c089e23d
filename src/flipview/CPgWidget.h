#ifndef BREVADO_FLIPVIEW_CPGWIDGET_H
#define BREVADO_FLIPVIEW_CPGWIDGET_H

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CPageWidget;
class IContent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QResizeEvent;

// The real child widget of the book view over a face page: paints the page
// from its page widget and passes presses and moves on to the view, so pages
// still turn over it. Page kinds derive their interactive widgets from it; the
// operations of its own are empty defaults they fill. A page factory makes it
// (CreatePgWidget), hidden and without parent; the page widget owns it.
// GUI thread only.
class CPgWidget : public QWidget
{
    Q_OBJECT

public:
    // Becomes pageWidget's on-screen widget (pageWidget is a CPageWidget).
    explicit CPgWidget(QObject* pageWidget);
    ~CPgWidget() override;

    CPgWidget(const CPgWidget&) = delete;
    CPgWidget& operator=(const CPgWidget&) = delete;

    // The rectangle of a tool tip at the point; the base answers one the tool
    // tip rejects (left > right), so no tip is shown.
    virtual QRect tip(const QPoint& point);
    virtual void Paint(QPainter* painter);
    virtual void DropEvent(QPoint point);
    virtual void DragMove(QPoint point);
    virtual void DragEnterEvent(QDragEnterEvent* event);
    virtual void DragMoveEvent(QDragMoveEvent* event);
    virtual void DragDropEvent(QDropEvent* event);
    // A drag left the book view; a page that marks drop places takes its
    // mark down.
    virtual void DragLeaveEvent(QDragLeaveEvent* event);
    virtual void Annotate();
    virtual void MultiMediaObject();
    virtual void Save();
    virtual void Paste();
    virtual void Copy();
    // Non-zero when the widget was active and has just been deactivated.
    virtual int ProcessDeactive();
    // Brings what the widget shows of content up to date after content's
    // page file got a new name, or new pixels when rewritten is set (turned
    // clockwise by turnedDegrees, when that was all, as for
    // CCustomFlipview::PageFileChanged); whether the widget shows content at
    // all. The list pages fill it.
    virtual bool FollowPageFile(IContent* content, bool rewritten, int turnedDegrees);

    // Moves the page widget's own rectangle with this widget. QWidget's
    // setGeometry is not virtual: place the widget through a CPgWidget
    // pointer so these run.
    virtual void setGeometry(int x, int y, int w, int h);
    virtual void setGeometry(const QRect& rect);

    // Shows the page cursor while the program's cursor switch is on.
    void PgSetCursor();

    // Not owned: the page widget owns this widget.
    CPageWidget* m_PageWidget = nullptr;
    // The book view's popup menu, for the page kinds' context menus.
    QMenu* m_Popup = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sends a copy of event as type, moved into the parent's coordinates, to
    // the parent.
    void ForwardToParent(QEvent::Type type, QMouseEvent* event);
};

#endif
