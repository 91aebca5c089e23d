#ifndef BREVADO_PTKPAGE_CIMAGEITEM_H
#define BREVADO_PTKPAGE_CIMAGEITEM_H

#include <memory>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "ptkpage/CFrameImage.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CUtil.h"

class QDrag;

// A picture on a free-form page, and the one item of a picture page, with
// its transparent colour, bevel, shadow and painted frame. Made by the page
// reader from a file (then Load) or by the editor from a picture it received.
// The picture is decoded no larger than it is drawn: Load reads it at the
// size of the current bound, and a later Draw at a larger size reads the file
// again. Safe to make and load on a load thread: it holds QImages only.
class CImageItem : public CItem
{
    Q_OBJECT

public:
    // Stored and current bound are both bound; an invalid transparent
    // colour means none; the frame counts as present when its style is 1 or
    // more. Reads no picture: the creator calls Load.
    CImageItem(const QString& path, const QColor& transparentColour, const _EImgFrame& frame, bool has3D,
               bool hasShadow, const QRect& bound, bool transparent, const QString& link, QWidget* parent);
    // A picture without file (dropped or pasted): shown as it is, no effects.
    CImageItem(const QRect& bound, const QImage& picture, QWidget* parent);
    ~CImageItem() override;

    // Reads the picture file at the size of the current bound (its own size
    // when that is smaller); a missing file shows "System/errorimage.bmp"
    // and keeps its path. A file that cannot be decoded leaves the picture as
    // it was. The flag is not used.
    void Load(bool unused);
    // Load, then the display picture made anew (after the file changed).
    void Reload();
    // A new picture path (the file moved); the picture is read from it when
    // it is not empty, and kept as it was when that read fails.
    void setImgURL(const QString& path);
    // The picture file's own size from its header; invalid when it cannot be
    // read.
    static QSize FileSize(const QString& path);

    // Switch the bevel or the shadow and settle its width against 2 % of the
    // current width (the limit): 0 or less, or above the limit, becomes 8;
    // 5 up to the limit stays; 1 to 4 is doubled.
    void set3DEffectProperty(bool on);
    void setShadowProperty(bool on);
    // The frame fields made again from the frame record; with a shadow its
    // width follows the current width.
    void DeployFrameData();

    // Fits the picture (pw x ph) into the parent widget after a rotation:
    // centred, or into tw x th at its place. Nothing without a parent widget
    // or for an empty picture.
    void FitImage(int pw, int ph, int tw, int th, bool centre);
    // The rotated picture keeps the old longer side.
    void HandleOtherRotateImage(bool centre);

    // Places the framed picture inside the drawing area and hands the frame
    // its settings; the frame then holds the rectangle the picture is drawn
    // in.
    void CountFramePosition();
    // Pushes a framed picture at (x, y) of w x h back inside the drawing
    // area, shrinking it with its proportions when it does not fit.
    void GetAdjustPosition(int& x, int& y, int& w, int& h);

    QRect getCurrentBound() override;
    void setCurrentBound(QRect rect, int dW, int dH, int pW, int pH) override;
    void GetResizObjPos(int& x, int& y) override;
    // A clone on the item clipboard and "Copy Image" on the system
    // clipboard; nothing without the item clipboard.
    void Copy() override;
    void Draw(QPainter& painter, int width, int height) override;
    // Drags the picture at its own size as a copy from the parent widget;
    // nothing without one.
    void DragObject() override;
    CItem* Clone() override;
    // The IMG element, paths made relative to the page folder of the parent
    // editor's page widget.
    void WriteObject(QTextStream& stream) override;
    void HandleObjResize(int dW, int dH, int pW, int pH) override;
    void HandleObjOrgPos(int dW, int dH, int pW, int pH) override;
    void HandleObjCurPos(int x, int y) override;
    void DrawSelectionFrame(QPainter& painter) override;

    // The element text WriteObject writes, for a page folder.
    QString ElementText(const QString& pageFolder) const override;

    // Runs a prepared drag; QDrag::exec blocks in a nested event loop, so
    // tests put a recorder here. The drag belongs to the parent widget.
    using DragStarter = void (*)(QDrag* drag);
    static DragStarter m_StartDrag;
    static void ExecDrag(QDrag* drag);

    // --- Effects (CImageItemEffects.cpp) ---

    // Each channel v becomes (v * f) >> 8.
    static QColor Darken(const QColor& c, int f);
    // Each channel v becomes 255 - min(255, (f * (255 - v)) >> 8).
    static QColor Lighten(const QColor& c, int f);
    // A bevel n pixels deep along the edges of the picture's shape (the
    // picture without key-coloured pixels at its edges), in place.
    static void Add3DEffectVariableShape(QImage& image, int w, int h, int n, const QColor& key, bool inverted,
                                         bool both);
    // The mask that hides every pixel of exactly c's RGB: a one-bit image of
    // the picture's size, 0 where hidden, 1 elsewhere; null for a null
    // picture. An image rather than a bitmap, so that it can be made on any
    // thread.
    static QImage getTransparentMask(const QImage& picture, const QColor& c);
    // Grey lines n pixels deep beyond the current bound's right and bottom
    // edges, when on.
    void DrawShadow(QPainter& painter, int n, bool on);

    // The picture's own proportions: its file's size, or the decoded
    // picture's when the file was not read.
    QSize OwnSize() const;

    QString m_Path;
    QColor m_TransparentColour;
    // The picture as drawn: scaled to the picture rectangle, bevel applied,
    // transparent pixels cleared. An image, so that no pixmap is made off the
    // GUI thread.
    QImage m_Display;
    // As decoded: no larger than the current bound when it was loaded.
    QImage m_Picture;
    bool m_3DEffect = false;
    bool m_Shadow = false;
    int m_FrameRadius = 0;
    int m_FrameWidth = 0;
    CFrameImage::EFrameStyle m_FrameStyle = CFrameImage::eFrameNone;
    CFrameImage::EFrameCorner m_FrameCorner = CFrameImage::eCornerSquare;
    QColor m_FrameColour;
    QColor m_ShadowColour;
    QColor m_HighColour;
    QColor m_LowColour;
    bool m_HasFrame = false;
    int m_3DWidth = 0;
    int m_ShadowWidth = 0;
    // The bevel and shadow widths the page file gave, written back as they
    // were: the widths above are settled from them for drawing. 0 when the
    // file gave none; the settled width is written then.
    int m_File3DWidth = 0;
    int m_FileShadowWidth = 0;
    _EImgFrame m_Frame;
    // Made at the first framed draw, on the GUI thread; null before.
    std::unique_ptr<CFrameImage> m_FrameImage;
    // Read from the page file and kept; pictures are rotated on disk.
    int m_Rotate = 0;

private:
    // What m_Display was made from; it is made again when any of it changes.
    struct DisplaySource
    {
        qint64 picture = 0;
        // -1 nothing cleared, -2 the heuristic mask, else the RGB cleared.
        qint64 clear = -1;
        // 0 without bevel, else its width.
        int bevel = 0;
        bool operator!=(const DisplaySource& other) const
        {
            return picture != other.picture || clear != other.clear || bevel != other.bevel;
        }
    };

    // The frame fields from the frame record.
    void TakeFrameFields();
    // Decodes the picture file (or the error picture when the file is
    // missing) at size; false, the picture kept, on failure.
    bool DecodePicture(const QSize& size);
    // Decodes path at size (its own size when smaller).
    bool DecodeFile(const QString& path, const QSize& size);
    DisplaySource WantedDisplay() const;
    // m_Display made from the picture at size with the wanted effects.
    void MakeDisplay(const QSize& size, const DisplaySource& source);
    // The transparent pixels of image cleared, by colour or heuristically.
    void ClearTransparent(QImage& image) const;
    // The picture at its own size, for a drag.
    QImage FullPicture() const;

    // Whether the file was read at all (a picture decoded when first drawn).
    bool m_ReadOnce = false;
    // The own size of the file last decoded; invalid before or after a
    // failed read.
    QSize m_FileSize;
    DisplaySource m_DisplaySource;
};

#endif
