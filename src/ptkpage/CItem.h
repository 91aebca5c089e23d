#ifndef BREVADO_PTKPAGE_CITEM_H
#define BREVADO_PTKPAGE_CITEM_H

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QPainter;
class QTextStream;
class QWidget;

// One object placed on a free-form page: a picture (CImageItem) or an
// annotation box (CAnnoItem). It keeps its rectangle twice: the page bound,
// in the pixel space of the page as stored in its file, and the current
// bound, where it is shown in the widget that draws the page. The page widget
// owns its items in stacking order.
//
// Items of a page read on a load thread are made there without any parent
// object and handed to the GUI thread with the page; from then on only the
// GUI thread uses them.
class CItem : public QObject
{
    Q_OBJECT

public:
    enum Kind { eImage = 0, eAnnotation = 1 };

    // Page bound and current bound both become bound.
    CItem(const QRect& bound, bool transparent, bool translucent, const QString& link, QWidget* parent);
    ~CItem() override;

    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Moves the current bound to rect (display coordinates) and carries its
    // position into the page bound. A rectangle turned inside out is ignored.
    // Shown at the page's own size, the page bound takes rect's position as
    // it is.
    void setSpecialBound(const QRect& rect, int dW, int dH, int pW, int pH);
    // Whether p lies on the current bound, its edges included; grow adds 4
    // pixels to the right and at the bottom, the outer half of the handle.
    bool hit(const QPoint& p, bool grow) const;
    // Whether p lies in the 9 x 9 handle centred on the bottom-right corner.
    bool inResizeArea(const QPoint& p) const;
    // One step of a resize: the drawing area becomes area's size, the
    // previous bound the current one, the current bound rect. Nothing
    // changes when either rectangle is turned inside out.
    void resizeItem(const QRect& area, const QRect& rect);
    // Carries the current bound's size into the page bound after a resize,
    // so that the display mapping for a page of pW x pH shown at dW x dH
    // gives that size back (the page bound's position is left alone).
    void MapSizeToPage(int dW, int dH, int pW, int pH);
    // The current bound for a page of pW x pH shown at dW x dH: the page
    // bound itself at the page's own size, else the display mapping's.
    // Every view fits items so, and every edit maps back the same way, so
    // that the page bound is the item's place in the page file's own
    // coordinates.
    void FitToDisplay(int dW, int dH, int pW, int pH);

    // value + 0.5, truncated toward zero (clamped to the int range).
    static int RoundToInt(double value);
    // The colour the toolkit's colour-name parsing makes of text.
    static QColor StringtoColor(const QString& text);

    // The rectangle the item covers on screen, decorations included.
    virtual QRect getCurrentBound() = 0;
    // The reverse of getCurrentBound: the item moved to rect.
    virtual void setCurrentBound(QRect rect, int dW, int dH, int pW, int pH) = 0;
    // A pointer position taken at the resize handle, adjusted in place for
    // the item's decorations.
    virtual void GetResizObjPos(int& x, int& y) = 0;
    // A clone on the item clipboard, a marker text on the system clipboard.
    virtual void Copy() = 0;
    // Draws the item at its current bound for a page drawn width x height,
    // ending with the selection frame.
    virtual void Draw(QPainter& painter, int width, int height) = 0;
    // Starts a system drag carrying the item.
    virtual void DragObject() = 0;
    // A new item of the same kind and content, not selected, owned by the
    // caller.
    virtual CItem* Clone() = 0;
    // Appends the item's element to a page file being written, paths made
    // relative to the page folder of the editor's page.
    virtual void WriteObject(QTextStream& stream) = 0;
    // The display mapping: the current bound of the page bound for a page of
    // pW x pH shown at dW x dH (uniform scale, centred on the other axis).
    // Equal sizes change nothing; a size below 1 maps nothing.
    virtual void HandleObjResize(int dW, int dH, int pW, int pH) = 0;
    // The back mapping: the current bound's position carried into the page
    // bound (MapPositionToPage does it for every kind).
    virtual void HandleObjOrgPos(int dW, int dH, int pW, int pH) = 0;
    virtual void HandleObjCurPos(int x, int y) = 0;
    // The dotted frame of a selected item; nothing when not selected.
    virtual void DrawSelectionFrame(QPainter& painter) = 0;

    // The element's text for a page whose folder is pageFolder: its lines,
    // each followed by CR LF; empty when the item writes nothing.
    virtual QString ElementText(const QString& pageFolder) const = 0;

    // The scale and offsets of the display mapping; false when a size is
    // below 1 (nothing can be mapped) or both ratios are exactly 1.
    static bool DisplayMapping(int dW, int dH, int pW, int pH, double& scale, double& dx, double& dy);

    QRect m_CurrentBound;
    QRect m_PageBound;
    QString m_Link;
    bool m_Transparent = false;
    bool m_Translucent = false;
    int m_Type = eImage;
    // The page's editor; not owned, may be null. Guarded: the items of a page
    // file are shared by the editors of all its pages, which come and go.
    QPointer<QWidget> m_Parent;
    // The width and height last passed to Draw (or the first rectangle of a
    // resize step).
    int m_AreaWidth = 0;
    int m_AreaHeight = 0;
    // The current bound before the last resize step; the editor reads the
    // size after a resize.
    int m_PrevLeft = 0;
    int m_PrevTop = 0;
    int m_PrevWidth = 0;
    int m_PrevHeight = 0;
    bool m_Selected = false;
    // Set until the end of the first Draw.
    bool m_FirstDraw = true;

protected:
    // The pixels the display mapping adds to the mapped width and height.
    virtual int DisplayExtra() const { return 0; }
    // FitToDisplay has made the current bound the page bound; what the item
    // derives from its current bound follows here.
    virtual void ShownAtPageSize() {}
    // The back mapping shared by every kind: the page bound's left and top
    // from the current bound's; its size stays. Nothing changes where the
    // display mapping maps nothing.
    void MapPositionToPage(int dW, int dH, int pW, int pH);
    // The page bound under the display mapping, width and height grown by
    // extra pixels; before it is kept inside the display.
    QRect MappedPageBound(double scale, double dx, double dy, int extra) const;
    // "top:T;left:L;width:W;height:H" of the page bound: the page file
    // keeps the page at its own size, whatever size it is shown at.
    QString BoxText() const;
    // The link as an element writes it, before attribute encoding: trimmed,
    // "/" separators, made relative to pageFolder when its folder begins
    // with it (compared as written, or with the page folder in lower case
    // when lowerPageFolder); empty for no link.
    QString LinkAsWritten(const QString& pageFolder, bool lowerPageFolder) const;
    // path relative to pageFolder when path's folder begins with it (letter
    // case counts); path unchanged otherwise or for an empty page folder.
    static QString RelativeToFolder(const QString& path, const QString& pageFolder);
    // A folder text with "/" appended unless it ends in "/" or "\".
    static QString WithSeparator(const QString& folder);
    // The folder part of a path: before its last "/", "/" when that is the
    // first character, "." when it has none.
    static QString FolderPart(const QString& path);
    // After the last "/"; the whole text when it has none.
    static QString FileNamePart(const QString& path);
};

#endif
