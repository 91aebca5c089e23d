#ifndef BREVADO_PTKPAGE_CITEM_H
#define BREVADO_PTKPAGE_CITEM_H

#include <QObject>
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

    CItem(const QRect& bound, bool transparent, bool translucent, const QString& link, QWidget* parent);
    ~CItem() override;

    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Draws the item at its current bound for a page drawn width x height.
    virtual void Draw(QPainter& painter, int width, int height) = 0;
    // A new item of the same kind and content, owned by the caller.
    virtual CItem* Clone() = 0;
    // Appends the item's element to a page file being written, paths made
    // relative to the page folder of the editor's page.
    virtual void WriteObject(QTextStream& stream) = 0;
    // The element's text for a page whose folder is pageFolder: its lines,
    // each followed by CR LF; empty when the item writes nothing.
    virtual QString ElementText(const QString& pageFolder) const = 0;
    // The display mapping: the current bound of the page bound for a page of
    // pW x pH shown at dW x dH (uniform scale, centred on the other axis).
    // Equal sizes change nothing; a size below 1 maps nothing.
    virtual void HandleObjResize(int dW, int dH, int pW, int pH) = 0;

    // The scale and offsets of the display mapping; false when a size is
    // below 1 (nothing can be mapped) or both ratios are exactly 1.
    static bool DisplayMapping(int dW, int dH, int pW, int pH, double& scale, double& dx, double& dy);
    // value + 0.5, truncated toward zero.
    static int RoundToInt(double value);

    QRect m_CurrentBound;
    QRect m_PageBound;
    QString m_Link;
    bool m_Transparent = false;
    bool m_Translucent = false;
    int m_Type = eImage;
    // The page's editor; not owned, may be null.
    QWidget* m_Parent = nullptr;
    // The width and height last passed to Draw.
    int m_AreaWidth = 0;
    int m_AreaHeight = 0;
    bool m_Selected = false;

protected:
    // The page bound under the display mapping, width and height grown by
    // extra pixels; before it is kept inside the display.
    QRect MappedPageBound(double scale, double dx, double dy, int extra) const;
    // "top:T;left:L;width:W;height:H" of the current bound.
    QString BoxText() const;
    // The link as an element writes it: trimmed, "/" separators, made
    // relative to pageFolder when its folder lies in it (the page folder
    // compared in lower case when lowerPageFolder); empty for no link.
    QString LinkAsWritten(const QString& pageFolder, bool lowerPageFolder) const;
    // A folder text with "/" appended unless it ends in "/" or "\".
    static QString WithSeparator(const QString& folder);
    // The folder part of a path: before its last "/", "/" when that is the
    // first character, "." when it has none.
    static QString FolderPart(const QString& path);
    // After the last "/"; the whole text when it has none.
    static QString FileNamePart(const QString& path);
};

#endif
