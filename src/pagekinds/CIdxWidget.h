#ifndef BREVADO_PAGEKINDS_CIDXWIDGET_H
#define BREVADO_PAGEKINDS_CIDXWIDGET_H

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "flipview/CPgWidget.h"

class CFlipImage;
class CGCToolTip;
class CIdxDragEnterWidget;
class CIdxObject;
class CLineEdit;
class IContent;
class QContextMenuEvent;
class QDragLeaveEvent;
class QMenu;

// The on-screen widget of the overview, contents and index pages: it owns the
// page's entries and hands them the mouse, so a click turns the book to an
// entry's page, dragging entries reorders the album, picture files dropped on
// an entry become pages after it, and an entry's name is edited in place.
// What no entry takes goes on to the book view, so pages still turn over it.
// The list kinds derive their widgets from it and fill m_ChildList.
class CIdxWidget : public CPgWidget
{
    Q_OBJECT

public:
    // Becomes pageWidget's on-screen widget.
    explicit CIdxWidget(QObject* pageWidget);
    ~CIdxWidget() override;

    CIdxWidget(const CIdxWidget&) = delete;
    CIdxWidget& operator=(const CIdxWidget&) = delete;

    QRect tip(const QPoint& point) override;
    void DropEvent(QPoint point) override;
    void DragMove(QPoint point) override;
    void DragEnterEvent(QDragEnterEvent* event) override;
    void DragMoveEvent(QDragMoveEvent* event) override;
    void DragDropEvent(QDropEvent* event) override;
    void DragLeaveEvent(QDragLeaveEvent* event) override;
    // Commits a pending rename; non-zero when there was one.
    int ProcessDeactive() override;
    // Renders the caption of content's entries again, or shows their
    // picture as the rewritten file now is (turned from their own after a
    // quarter or half turn, else read again), and repaints them.
    bool FollowPageFile(IContent* content, bool rewritten, int turnedDegrees) override;
    // Whether the menu offers cutting and pasting pages here. Not the
    // toolkit's drop switch, which stays off so that files dragged from
    // elsewhere reach the book view.
    virtual bool doesAcceptDrops();
    // Draws every entry at its place, shifted by at, onto target or through
    // painter.
    virtual void FullDraw(CFlipImage* target, QPoint at, QPainter* painter);
    // Prints the contents or index lines (CToc entries), in list order, in
    // the painter's font: each at its place and size on screen times scale,
    // from client's top-left corner.
    void PrintLines(QPainter* painter, QRect client, double scale);

    // Fills the shared page menu for the entry that opened it.
    void CreatePopupMenu(QMenu* menu);
    CIdxObject* getObjFromPos(QPoint p) const;
    // The entry of content on either face page, the left page's first.
    CIdxObject* getObjFromContent(IContent* content);
    // Repaints every entry of content on this list and on the list page
    // facing it: a page listed on both shows its new state on both at once.
    void RepaintEntriesOf(IContent* content);
    // Whether an internal drag may start: there is something to move.
    bool startDrag();
    // Moves the page under drag, or the batch, after target's page.
    void ResortChildList(CIdxObject* target);

    // Deletes the shared marker if it still exists; the program's end.
    static void DeleteDragEnterWidget();
    // Hides the shared marker and takes it out of every list widget.
    static void ParkDragEnterWidget();

    // Whether a drop was dragged from inside the program: tests stand in
    // for the toolkit, which knows the source only while its drag runs.
    using DropSource = QObject* (*)(const QDropEvent* event);
    static DropSource m_DropSource;

    // The one drop marker of all list widgets; made by the first of them.
    static QPointer<CIdxDragEnterWidget> m_IdxDragEnterWidget;

    // Owned: deleted on clear and with the widget.
    QList<CIdxObject*> m_ChildList;
    // Owned through the toolkit (a child of this widget).
    CGCToolTip* m_pToolTip = nullptr;
    CLineEdit* m_pLineEdit = nullptr;
    // The entry whose menu opened last; -1 for none.
    int m_ContextIndex = -1;
    int m_ClickPending = 0;
    QPoint m_PressPoint{-1, -1};
    // The last press committed a rename: its release does nothing.
    int m_SwallowRelease = 0;
    QPoint m_DragOrigin{-1, -1};
    int m_Dragging = 0;

public slots:
    void EditRename();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool MenuShown() const;
    void CommitRename();
    // The widget a drag move or drop at point goes to, and the point in it.
    CPgWidget* DragTarget(QPoint& point);
    // Lends the marker to this widget at entry.
    void ShowMarkerAt(CIdxObject* entry);
};

#endif
