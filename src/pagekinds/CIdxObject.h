#ifndef BREVADO_PAGEKINDS_CIDXOBJECT_H
#define BREVADO_PAGEKINDS_CIDXOBJECT_H

#include <QObject>
#include <QRect>
#include <QString>

#include "pagekinds/CGraphicControl.h"

class CFlipImage;
class CLineEdit;
class IContent;
class QContextMenuEvent;
class QFont;
class QMenu;
class QMouseEvent;
class QPainter;

// One entry of an overview, contents or index page: a window-less control
// standing for one page's content. It turns a click into a turn of the book
// to its page, a Shift-press into a batch toggle, opens the page menu and
// places the drop marker. The list kinds derive their entries from it; the
// list widget that shows them owns them. Its states live in the shared
// selection lists (CBatch), not in the entry.
class CIdxObject : public CGraphicControl
{
    Q_OBJECT

public:
    // The entry holds no reference on content, which outlives it.
    CIdxObject(IContent* content, QWidget* parent);
    ~CIdxObject() override;

    CIdxObject(const CIdxObject&) = delete;
    CIdxObject& operator=(const CIdxObject&) = delete;

    virtual void DrawToCanvas(int x, int y, QPainter* painter);
    // Draws the entry with its corner at (x, y) onto raster, or through
    // painter when there is one; the list kinds draw their own.
    virtual void DrawToCanvas(int x, int y, CFlipImage* raster, QPainter* painter);
    // Shows the lent rename field over the entry and focuses it.
    virtual void EditRename() = 0;
    // 0: the drop marker goes under the entry (rows); else at its right edge.
    virtual int DragMode() = 0;
    // Follows a new name of the content's file.
    virtual void Rename() = 0;
    // Shows the entry's picture as its file now is, after a command wrote
    // the file anew. turnedDegrees: 90, 180 or 270 when all the command did
    // was turn the picture clockwise by that much, else 0 (read it again).
    virtual void Rotate(int turnedDegrees) = 0;
    // Each answers whether it took the event; positions are in the list
    // widget's coordinates.
    virtual bool ContextMenu(QContextMenuEvent* e);
    virtual bool HandleMouseMove(QMouseEvent* e);
    virtual bool HandleMouseDown(QMouseEvent* e);
    virtual bool HandleMouseClick(QMouseEvent* e);
    // The pointer has left the list: the entry drops its hover look.
    virtual void PointerLeft();
    // The argument is not used.
    virtual void HandleOnBatchClick(QObject* sender);
    virtual void HandleOnDeBatchClick(QObject* sender);
    // The page file's path; empty when the content has none.
    virtual QString getUrl();
    // The file name without folder and last extension.
    virtual QString getName();

    // The content's first page number; 0 without a content.
    int GetPageNo();
    bool getBatchSelected() const;
    bool getCutMode() const;
    bool getEditState() const;
    bool IsContentUrl(QString& url);
    // text laid out left-aligned on one line, never wider than width.
    static QRect GetStrRect(const QString& text, int width, QFont& font);
    // Places the marker at the entry; showing it is the caller's task.
    void DragEnter(QWidget* marker);
    void DragLeave(QWidget* marker);

    QRect rect() const { return QRect(m_x, m_y, m_width, m_height); }

    // Not owned.
    IContent* m_pContent = nullptr;
    int m_PageNo = 0;
    // The list widget's rename field once it renamed this entry; not owned.
    CLineEdit* m_pLineEdit = nullptr;
    // The book view's shared menu, lent before each context-menu offer.
    QMenu* m_pMenu = nullptr;

protected:
    bool isRenaming() const;
    bool isMenuShown() const;
    // Repaints the entry, and its page's entry on the facing list page.
    void RepaintEverywhere();
};

#endif
