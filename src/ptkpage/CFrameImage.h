#ifndef BREVADO_PTKPAGE_CFRAMEIMAGE_H
#define BREVADO_PTKPAGE_CFRAMEIMAGE_H

#include <QColor>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>

class CImageItem;
class QPainter;

// The painted frame of a picture item: a band of a chosen width around the
// picture, bevelled and/or shaded, with square or round corners. Each picture
// item owns one; before a draw it copies its settings in, sets the outer box,
// lets the frame fit the picture (CountPicture) and has it paint the band
// around the drawn picture (PaintFrame). Also converts style and corner names.
class CFrameImage : public QObject
{
    Q_OBJECT

public:
    // Fixed 32-bit storage: a corner read as 0 from an unknown name is kept
    // and painted as such.
    enum EFrameStyle : qint32 {
        eFrameNone = 0,
        eFrameGradient = 1,
        eFrameFlat = 2,
        eFrameGradientToFlat = 3,
        eFrameFlatToGradient = 4,
        eFrameInnerGradient = 5,
        eFrameOuterGradient = 6,
    };
    enum EFrameCorner : qint32 {
        eCornerSquare = 1,
        eCornerRound = 2,
    };

    CFrameImage();
    ~CFrameImage() override;

    // Each stores its value; the current one again changes nothing.
    void setFrameCorner(EFrameCorner corner) { m_Corner = corner; }
    void setFrameStyle(EFrameStyle style) { m_Style = style; }
    void setColor_High(const QColor& colour) { m_HighColor = colour; }
    void setColor_Low(const QColor& colour) { m_LowColor = colour; }
    void setFrameColor(const QColor& colour) { m_FrameColor = colour; }
    void setShadowColor(const QColor& colour) { m_ShadowColor = colour; }
    // 4 to 240; a radius above four times the new width becomes four times
    // the width less one. Passing the current width changes nothing.
    void setFrameWidth(int width);
    // 0 to 90, and no more than four times the width (else four times the
    // width less one). Passing the current radius changes nothing.
    void setCornerRadius(int radius);
    // Only while no picture is set; not owned.
    void setPicture(CImageItem* picture);

    int FrameWidth() const { return m_Width; }
    int CornerRadius() const { return m_Radius; }
    CImageItem* Picture() const { return m_Picture; }
    // As the last PaintFrame of a bevelled style built them; the band is
    // left one pixel right and down of where it was built.
    const QRegion& OuterRegion() const { return m_OuterRegion; }
    const QRegion& BandRegion() const { return m_BandRegion; }

    // Fits a picture of w x h into the outer box, starting from the picture
    // rectangle's top-left corner: on the limiting axis it starts the band's
    // (even) width inside the box, on the other it is centred. Right and
    // bottom become left + width and top + height. Nothing for a size of 0.
    void CountPicture(int w, int h);
    // Paints the band around the picture rectangle. Give it a painter without
    // a brush: the gradient rings are outlines. Pen, brush and clip are the
    // same afterwards.
    void PaintFrame(QPainter& painter);
    // The shading rings of PaintFrame, from the outer edge inward and from
    // the inner edge outward; radius is the corner radius of the outermost
    // ring drawn.
    void GradientOuter(int radius, QPainter& painter);
    void GradientInner(int radius, QPainter& painter);
    // The region of rect with its corners cut round by w x h ellipses;
    // expand grows the ellipses by one pixel outward. All four corners are
    // cut alike.
    static QRegion CreateRoundRectRegion(const QRect& rect, int w, int h, bool expand);
    // The band's rounded outline in colour; xr and yr are the corner
    // ellipse's width and height.
    void DrawRoundRect(QPainter& painter, int xr, int yr, const QColor& colour);
    // Fits the picture's own picture in, moves the item there and draws it.
    void DrawPicture(QPainter& painter, int x, int y);

    // Values outside 0 to 6 give eFrameNone.
    static EFrameStyle IntToFrmstyle(int style);
    // 0 to 6 unchanged; anything else 0.
    static int FrmstyleToInt(EFrameStyle style);
    // Unchanged: a corner of another value still paints (see PaintFrame).
    static EFrameCorner IntToFrmcorner(int corner);
    // 1 or 2 unchanged; anything else 0.
    static int FrmcornerToInt(EFrameCorner corner);
    // "none" 0, "gradient" 1, "flat" 2, "gradient_to_flat" 3,
    // "flat_to_gradient" 4, "inner_gradient" 5, "outer_gradient" 6 (trimmed,
    // compared exactly); anything else 0.
    static int StyleStrToInt(const QString& name);
    // The name of a style 0 to 6; empty otherwise.
    static QString IntToFrmStyleStr(int style);
    // "square" 1, "round" 2 (trimmed, compared exactly); anything else 0.
    static int CornerStrToInt(const QString& name);
    // "square" for 1, "round" for 2; empty otherwise.
    static QString IntToFrmCornerStr(int corner);

    // Set by the owner before CountPicture: the box the frame and picture
    // fill, and (top-left only) where it starts.
    int m_OuterHeight = 72;
    int m_OuterWidth = 70;
    QRect m_PictureRect;

private:
    // The band's width rounded up to even, and halved rounding up.
    int EvenWidth() const;
    int HalfWidth() const;
    // Styles 1 to 6; anything else is painted (and fitted) like style 0.
    bool HasBand() const;
    // Fills the band region at its current place in colour, inside the
    // painter's clip, and outlines it when the corners are round.
    void FillBandPass(QPainter& painter, const QColor& colour);

    CImageItem* m_Picture = nullptr;
    QColor m_HighColor{232, 232, 224};
    QColor m_LowColor{162, 141, 104};
    QColor m_FrameColor{0, 0, 15};
    EFrameCorner m_Corner = eCornerRound;
    EFrameStyle m_Style = eFrameGradient;
    int m_Width = 8;
    int m_Radius = 10;
    QColor m_ShadowColor{128, 128, 128};
    QRegion m_OuterRegion;
    QRegion m_BandRegion;
    int m_OuterLeft = 0;
    int m_OuterRight = 0;
    int m_OuterTop = 0;
    int m_OuterBottom = 0;
};

#endif
