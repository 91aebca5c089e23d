#ifndef BREVADO_PTKPAGE_CANNOITEM_H
#define BREVADO_PTKPAGE_CANNOITEM_H

#include <memory>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "ptkpage/CItem.h"

class QDrag;
class QTextDocument;

// Where AlignText puts an annotation box in the area it is drawn in.
enum AnnoAlign : int {
    eAlignLeft = 0,
    eAlignCenter = 1,
    eAlignRight = 2,
    eAlignTop = 3,
    eAlignMiddle = 4,
    eAlignBottom = 5
};

// An annotation box on a free-form page: RTF text shown as Qt rich text on
// an opaque, translucent or transparent background. The page reader makes it
// from a DIV element, the editor from a drop, a file or a new box; the
// creator then calls convertRTFFile or fills both rich texts itself.
class CAnnoItem : public CItem
{
    Q_OBJECT

public:
    // colourText is hexadecimal RGB without "#"; inlineRtf tells whether the
    // text came from the page file's RTF block. Nothing is converted yet.
    CAnnoItem(const QString& colourText, bool inlineRtf, const QString& text, const QRect& bound,
              bool transparent, bool translucent, const QString& link, QWidget* parent);
    ~CAnnoItem() override;

    // The box colour of a colour text: hexadecimal RGB, "#" allowed in
    // front; the new-annotation blue (0, 128, 255) when empty, black when not
    // a number.
    static QColor BackgroundColour(const QString& colourText);

    // The Qt rich text an RTF text shows as.
    static QString RtfToRichText(const QString& rtf);
    // The rich text of the RTF text, and its display copy.
    void convertRTFFile();
    // richText with the font sizes after its body tag scaled by the ratio of
    // current to page bound (at least 4 points), as exactly as the number
    // carries it; unchanged at equal sizes.
    QString GetRightSizeString(const QString& richText) const;
    // The display copy of the rich text for the current bound (while there
    // is rich text), and the scale it is shown at.
    void ScaleDisplayText();
    // Moves the current bound to an edge or the middle of the drawing area;
    // any other value changes nothing.
    void AlignText(AnnoAlign align);
    // What a drag carries: the page bound's size, colour, transparency, a
    // tab and a carriage return, then the RTF text.
    QString DragText() const;

    QRect getCurrentBound() override;
    void setCurrentBound(QRect rect, int dW, int dH, int pW, int pH) override;
    void GetResizObjPos(int& x, int& y) override;
    // A clone on the item clipboard and "annotate" on the system clipboard;
    // nothing without the item clipboard.
    void Copy() override;
    void Draw(QPainter& painter, int width, int height) override;
    // Drags DragText as a copy from the parent widget; nothing without one.
    void DragObject() override;
    CItem* Clone() override;
    // The DIV element; a transparent box that shows no text writes nothing.
    void WriteObject(QTextStream& stream) override;
    void HandleObjResize(int dW, int dH, int pW, int pH) override;
    void HandleObjOrgPos(int dW, int dH, int pW, int pH) override;
    void HandleObjCurPos(int x, int y) override;
    void DrawSelectionFrame(QPainter& painter) override;

    // The element text WriteObject writes for a page folder; empty for a
    // transparent box that shows no text.
    QString ElementText(const QString& pageFolder) const override;

    // Runs a prepared drag; QDrag::exec blocks in a nested event loop, so
    // tests put a recorder here. The drag belongs to the parent widget.
    using DragStarter = void (*)(QDrag* drag);
    static DragStarter m_StartDrag;
    static void ExecDrag(QDrag* drag);

    QString m_ColourText;
    bool m_Inline = false;
    QString m_Rtf;
    // The RTF text as Qt rich text, at the page's own scale.
    QString m_RichText;
    // The rich text at the current display's scale: what is drawn and what
    // the annotation editor is given.
    QString m_DisplayText;
    // The factor by which m_DisplayText's sizes are m_RichText's scaled: the
    // editor's text goes back to the page's sizes by it, whatever the box
    // became meanwhile.
    double m_DisplayScale = 1.0;
    // What the text was last drawn on in a picture of the page: the mean
    // colour under the box, its own fill included. The editor shows the
    // text on it, in the colours it is drawn in. Invalid until then.
    QColor m_Ground;

protected:
    // The box is shown one pixel larger than its mapped page bound.
    int DisplayExtra() const override { return 1; }
    void ShownAtPageSize() override;

private:
    // The ratio of current to page bound that the display text's sizes
    // follow; false where they stay as they are.
    bool TextScale(double& factor) const;
    // The part of m_DisplayText that a box of this size shows in this font,
    // kept until text, size or font change.
    const QString& ShownText(QSize box, const QFont& font);

    // The shown text laid out for a box of this size in this font, with the
    // title's colour for this ground; kept until any of them change, so that
    // a long text is not laid out anew for every paint. GUI thread only.
    QTextDocument& ShownDocument(QSize box, const QFont& font, const QColor& ground);

    QString m_ShownFrom;
    QSize m_ShownBox;
    QFont m_ShownFont;
    QString m_Shown;
    std::unique_ptr<QTextDocument> m_ShownDocument;
    QString m_DocumentText;
    int m_DocumentWidth = 0;
    QFont m_DocumentFont;
    QRgb m_DocumentTitle = 0;
};

#endif
