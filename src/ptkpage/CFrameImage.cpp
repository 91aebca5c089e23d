/*
 * Fits a picture into an outer box and paints a flat, bevelled or shaded band around it.
 * DrawPicture has CountPicture work out the fitted rectangle, stores it in m_PictureRect and lets
 * the picture draw itself there. PaintFrame grows that same rectangle by the band's width to find
 * the outer edges, so the rectangle must be up to date before the band is painted. The fill passes
 * and both ring gradients then work from those shared edges. The remaining functions turn styles
 * and corners into numbers and names and back.
 */
#include "ptkpage/CFrameImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <QBrush>
#include <QLatin1String>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRectF>

#include "Kernel/Numbers.h"
#include "ptkpage/CImageItem.h"

namespace {

// Indexed by style number; page files spell the names exactly like this.
const std::array<QLatin1String, 7> frameNamesStyles = {
    QLatin1String("none"),
    QLatin1String("gradient"),
    QLatin1String("flat"),
    QLatin1String("gradient_to_flat"),
    QLatin1String("flat_to_gradient"),
    QLatin1String("inner_gradient"),
    QLatin1String("outer_gradient"),
};

// Edges are added up in 64 bits and cut to the int range here, since a plain cast of a larger sum
// would not keep its sign or size.
int frameClampToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The relative roundness (per cent of half the side) that gives a corner
// ellipse `diameter` pixels across on a side `extent` pixels long.
int frameRoundness(double diameter, int extent)
{
    // A side without length has no ratio. A diameter longer than the side gives more than 99,
    // which frameOutline caps.
    if (extent == 0)
        return 0;
    return SaturatedInt(diameter * 99.0 / extent);
}

// Outlines x, y, w x h so that the outline itself covers w x h pixels: the
// band's geometry counts outlines that way, while a Qt rectangle's outline
// would cover one pixel more in each direction. A roundness of 0 or less
// gives square corners.
void frameOutline(QPainter& painter, int x, int y, int w, int h, int xRoundness, int yRoundness)
{
    // Rings that have shrunk past the middle of a small frame end up here and draw nothing.
    if (w <= 0 || h <= 0)
        return;
    const QRectF path(x, y, w - 1, h - 1);
    if (xRoundness <= 0 || yRoundness <= 0)
        painter.drawRect(path);
    else
        painter.drawRoundedRect(path, qMin(xRoundness, 99), qMin(yRoundness, 99), Qt::RelativeSize);
}

// Ring k of n runs from the shadow colour (k = n) to the frame colour
// (k = 0) along a quarter circle, so the band looks rounded.
QColor frameRingColour(const QColor& shadow, const QColor& frame, int k, int n)
{
    if (n <= 0)
        return frame;
    // With n = 10 and k = 6, t is the root of 100 - 36, so 8: the ring has gone 80 per cent of the
    // way to the frame colour. The qMax keeps a k beyond n from giving the root of a negative
    // number.
    const double squares = double(n) * n - double(k) * k;
    const double t = std::sqrt(qMax(0.0, squares));
    const auto channel = [t, n](int from, int to) {
        return (from + SaturatedInt(t * (to - from) / n + 0.5)) & 0xff;
    };
    return QColor(channel(shadow.red(), frame.red()), channel(shadow.green(), frame.green()),
                  channel(shadow.blue(), frame.blue()));
}

// The pixels of box whose centres lie outside the ellipse that fills
// bounds.
QRegion frameOutsideEllipse(const QRect& box, const QRect& bounds)
{
    QRegion outside;
    const double rx = bounds.width() / 2.0;
    const double ry = bounds.height() / 2.0;
    const double cx = bounds.left() + rx;
    const double cy = bounds.top() + ry;
    // Each row is gathered into runs, so that the region grows by strips rather than by single
    // pixels. For a 4 x 4 ellipse at 0, 0 and its 2 x 2 corner box, pixel 0, 0 gives 0.5625 +
    // 0.5625 = 1.125 and is outside, while pixel 1, 0 gives 0.625 and stays.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        int runStart = -1;
        // The loop goes one column past the box, where out is false, to close a run that reaches
        // the right edge.
        for (int x = box.left(); x <= box.right() + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const bool out = x <= box.right() && dx * dx + dy * dy > 1.0;
            if (out && runStart < 0)
                runStart = x;
            if (!out && runStart >= 0) {
                outside += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return outside;
}

// Pen and brush take the ring's colour; their styles and widths stay.
void frameSetRingColour(QPainter& painter, const QColor& colour)
{
    QPen pen = painter.pen();
    pen.setColor(colour);
    painter.setPen(pen);
    QBrush brush = painter.brush();
    brush.setColor(colour);
    painter.setBrush(brush);
}

// A radius of up to four widths still reads as a corner of the band; a
// larger one becomes four widths less one.
int frameRadiusWithin(int radius, int width)
{
    return radius > 4 * width ? 4 * width - 1 : radius;
}

} // namespace

CFrameImage::CFrameImage()
    : QObject(nullptr)
{
}

// The picture is let go, not deleted: the frame does not own it.
CFrameImage::~CFrameImage()
{
    m_Picture = nullptr;
}

// Keeps the width within 4 to 240 and then lowers a radius that has become too large for it. Set
// the width before the radius: at width 10 a radius of 60 becomes 39, and widening to 20
// afterwards does not bring the 60 back.
void CFrameImage::setFrameWidth(int width)
{
    if (width == m_Width)
        return;
    m_Width = qBound(4, width, 240);
    m_Radius = frameRadiusWithin(m_Radius, m_Width);
}

// The radius is held to 0 to 90 first and then to what the present width allows.
void CFrameImage::setCornerRadius(int radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = frameRadiusWithin(qBound(0, radius, 90), m_Width);
}

// The first picture stays: while one is held, a further call changes nothing, even with null.
void CFrameImage::setPicture(CImageItem* picture)
{
    if (!m_Picture)
        m_Picture = picture;
}

// The room the band takes on each side: 7 gives 8, and 8 stays 8. CountPicture and PaintFrame must
// both use this value, or the band would not end at the outer box.
int CFrameImage::EvenWidth() const
{
    return m_Width + (m_Width & 1);
}

// Rounded up, so that two halves make exactly EvenWidth: 7 gives 4, twice which is 8. The outer
// and inner gradients rely on this to meet in the middle of the band.
int CFrameImage::HalfWidth() const
{
    return (m_Width + 1) / 2;
}

bool CFrameImage::HasBand() const
{
    return m_Style >= eFrameGradient && m_Style <= eFrameOuterGradient;
}

// Scales a w x h picture to the largest size that fits inside the band and keeps its proportions.
// On entry the top-left of m_PictureRect is the outer box's corner, on return the picture's, so
// the corner has to be set again before another call. Right and bottom are stored as left plus
// width and top plus height, one more than QRect's own convention; PaintFrame counts on that.
void CFrameImage::CountPicture(int w, int h)
{
    if (w == 0 || h == 0)
        return;
    const qint64 inset = HasBand() ? EvenWidth() : 0;
    const qint64 innerWidth = qint64(m_OuterWidth) - 2 * inset;
    const qint64 innerHeight = qint64(m_OuterHeight) - 2 * inset;
    const float sx = float(innerWidth) / float(w);
    const float sy = float(innerHeight) / float(h);

    QRect& rect = m_PictureRect;
    // The height is the tighter side here. An outer box of 200 x 100 at 0, 0 with an inset of 10
    // leaves 180 x 80; a 100 x 100 picture has factors 1.8 and 0.8, so it runs from 10 to 90
    // vertically, and its width of 80 is centred from 60 to 140.
    if (sx > sy) {
        const int top = frameClampToInt(rect.top() + inset);
        rect.setTop(top);
        rect.setBottom(frameClampToInt(top + innerHeight));
        const int scaledWidth = SaturatedInt(double(float(w) * sy) + 0.5);
        const int left = frameClampToInt(rect.left() + (qint64(m_OuterWidth) - scaledWidth) / 2);
        rect.setLeft(left);
        rect.setRight(frameClampToInt(qint64(left) + scaledWidth));
    } else {
        const int left = frameClampToInt(rect.left() + inset);
        rect.setLeft(left);
        rect.setRight(frameClampToInt(left + innerWidth));
        const int scaledHeight = SaturatedInt(double(float(h) * sx) + 0.5);
        const int top = frameClampToInt(rect.top() + (qint64(m_OuterHeight) - scaledHeight) / 2);
        rect.setTop(top);
        rect.setBottom(frameClampToInt(qint64(top) + scaledHeight));
    }
}

// Straight rings take the width and style of the painter's current pen, and rings of either shape
// take its brush style. The caller therefore needs a visible pen and no brush pattern, which would
// fill the inside of each ring.
void CFrameImage::PaintFrame(QPainter& painter)
{
    if (!HasBand())
        return;
    const QColor keptBrushColour = painter.brush().color();
    const int b = EvenWidth();
    const int r = m_Radius;
    m_OuterLeft = m_PictureRect.left() - b;
    m_OuterRight = m_PictureRect.right() + b;
    m_OuterTop = m_PictureRect.top() - b;
    m_OuterBottom = m_PictureRect.bottom() + b;
    const int L = m_OuterLeft;
    const int R = m_OuterRight;
    const int T = m_OuterTop;
    const int B = m_OuterBottom;

    // The two styles left out here shade the band with rings across its width and need no flat
    // fill beneath.
    if (m_Style != eFrameInnerGradient && m_Style != eFrameOuterGradient) {
        if (m_Corner == eCornerSquare || r == 0)
            m_OuterRegion = QRegion(QRect(QPoint(L, T), QPoint(R - 3, B - 3)));
        else
            m_OuterRegion = CreateRoundRectRegion(QRect(QPoint(L, T), QPoint(R - 2, B - 2)), 2 * r, 2 * r, true);
        // The hole follows the radius whatever the corner, so a square band
        // with a large radius still gets a softened inner edge.
        const QRegion hole = r > b ? CreateRoundRectRegion(QRect(QPoint(L + b - 2, T + b - 2), QPoint(R - b, B - b)),
                                                           2 * r - 2 * b, 2 * r - 2 * b, false)
                                   : QRegion(QRect(QPoint(L + b - 2, T + b - 2), QPoint(R - b - 1, B - b - 1)));
        // The hole lies within the outer region, so the exclusive-or leaves just the band between
        // them.
        m_BandRegion = hole.xored(m_OuterRegion);
        if (m_BandRegion.isEmpty())
            return;
        // Offset fills leave a light line on the outer top-left and inner
        // bottom-right and a dark one opposite: the bevel.
        FillBandPass(painter, m_HighColor);
        // The region was made short on the right and bottom to leave room for this shift. For a
        // square band with L = 0 and R = 100 the passes cover columns 0 to 97, 2 to 99 and 1 to
        // 98, so column 0 stays light and column 99 dark. The frame colour must come last, or it
        // would not cover the other two.
        m_BandRegion.translate(2, 2);
        FillBandPass(painter, m_LowColor);
        m_BandRegion.translate(-1, -1);
        FillBandPass(painter, m_FrameColor);
    }

    switch (m_Style) {
    case eFrameGradient:
        GradientOuter(m_Corner == eCornerRound ? r : 0, painter);
        GradientInner(r, painter);
        break;
    case eFrameGradientToFlat:
    case eFrameOuterGradient:
        GradientOuter(m_Corner == eCornerRound ? r : 0, painter);
        break;
    case eFrameFlatToGradient:
        GradientInner(r, painter);
        break;
    case eFrameInnerGradient:
        // GradientInner takes the ring count off the radius, which here is the whole band, so b is
        // added beforehand. With b = 10 and r = 30 the ring radii run from 30 at the outer edge to
        // 20 at the picture.
        GradientInner(m_Corner == eCornerSquare ? 0 : r + b, painter);
        break;
    default:
        break;
    }

    QBrush brush = painter.brush();
    brush.setColor(keptBrushColour);
    painter.setBrush(brush);
}

// Fills the band region where it now lies, within the painter's existing clip. The rounded outline
// follows after the clip is restored and does not move with the region, so the last pass's colour
// ends on top.
void CFrameImage::FillBandPass(QPainter& painter, const QColor& colour)
{
    painter.save();
    painter.setClipRegion(m_BandRegion, Qt::IntersectClip);
    painter.fillRect(m_BandRegion.boundingRect(), colour);
    painter.restore();
    if (m_Corner != eCornerSquare && m_Radius != 0)
        DrawRoundRect(painter, 2 * m_Radius, 2 * m_Radius, colour);
}

// Draws rings from the outer edge inwards, from the shadow colour towards the frame colour.
void CFrameImage::GradientOuter(int radius, QPainter& painter)
{
    // An outer gradient alone uses the full width; otherwise the rings stop at the middle, where
    // the flat fill or GradientInner takes over.
    const int n = (m_Style == eFrameInnerGradient || m_Style == eFrameOuterGradient) ? m_Width : HalfWidth();
    const QPen keptPen = painter.pen();
    const QBrush keptBrush = painter.brush();
    const int L = m_OuterLeft;
    const int R = m_OuterRight;
    const int T = m_OuterTop;
    const int B = m_OuterBottom;
    for (int i = 0; i < n; ++i) {
        frameSetRingColour(painter, frameRingColour(m_ShadowColor, m_FrameColor, n - i, n));
        // The radius shrinks by one with each ring, which keeps the curves concentric; once it is
        // used up, the remaining rings have square corners.
        const qint64 ringRadius = qint64(radius) - i;
        if (ringRadius > 0) {
            // Rounded rings are two pixels wide so that no gaps open
            // between neighbours along the curves.
            const int w = R - L - 2 * i + 1;
            const int h = B - T - 2 * i + 1;
            QPen pen = painter.pen();
            const QPen before = pen;
            pen.setWidth(2);
            painter.setPen(pen);
            frameOutline(painter, L + i, T + i, w, h, frameRoundness(2.0 * double(ringRadius), w),
                         frameRoundness(2.0 * double(ringRadius), h));
            painter.setPen(before);
        } else {
            frameOutline(painter, L + i, T + i, R - L - 2 * i, B - T - 2 * i, 0, 0);
        }
    }
    painter.setPen(keptPen);
    painter.setBrush(keptBrush);
}

// The counterpart of GradientOuter for the picture's side: the shadow colour lies next to the
// picture and the frame colour at the far end of the rings.
void CFrameImage::GradientInner(int radius, QPainter& painter)
{
    const bool whole = m_Style == eFrameInnerGradient || m_Style == eFrameOuterGradient;
    const int n = whole ? EvenWidth() : HalfWidth();
    // The distance from the outer edge at which the rings begin: none when they span the band,
    // otherwise the outer half. Either way o + n is EvenWidth, so the innermost ring's left side
    // lies in column L + b - 1, right before the picture.
    const int o = m_Style == eFrameInnerGradient ? 0 : n;
    const QPen keptPen = painter.pen();
    const QBrush keptBrush = painter.brush();
    const int L = m_OuterLeft;
    const int R = m_OuterRight;
    const int T = m_OuterTop;
    const int B = m_OuterBottom;
    // Runs from the picture outwards and includes 0, so that the ring in the pure frame colour is
    // drawn last, over its neighbour's two-pixel line.
    for (int j = n; j >= 0; --j) {
        frameSetRingColour(painter, frameRingColour(m_ShadowColor, m_FrameColor, j, n));
        // The radius less the ring's distance from the outer edge, which continues the curves of
        // the outer half.
        const qint64 ringRadius = qint64(radius) - n - j;
        if (ringRadius > 0) {
            const int w = R - L - 2 * o - 2 * j + 3;
            const int h = B - T - 2 * o - 2 * j + 3;
            QPen pen = painter.pen();
            const QPen before = pen;
            pen.setWidth(2);
            painter.setPen(pen);
            frameOutline(painter, L + o + j - 1, T + o + j - 1, w, h, frameRoundness(2.0 * double(ringRadius), w),
                         frameRoundness(2.0 * double(ringRadius), h));
            painter.setPen(before);
        } else {
            frameOutline(painter, L + o + j - 1, T + o + j - 1, R - L - 2 * o - 2 * j + 1,
                         B - T - 2 * o - 2 * j + 1, 0, 0);
        }
    }
    painter.setPen(keptPen);
    painter.setBrush(keptBrush);
}

// Here w and h are the full diameters of the corner ellipses, not radii; 0 or less leaves the
// rectangle whole. With both at 4, each corner loses one pixel, or none when expanded.
QRegion CFrameImage::CreateRoundRectRegion(const QRect& rect, int w, int h, bool expand)
{
    QRegion result(rect);
    if (w <= 0 || h <= 0)
        return result;
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    // The ellipses sit in the rectangle's corners, or one pixel beyond them
    // and one pixel larger when expanded (a softer cut). Each corner loses
    // what of its w/2 x h/2 box lies outside its ellipse, tested at pixel
    // centres so that the four corners mirror each other exactly.
    const int grow = expand ? 1 : 0;
    const int ew = w + grow;
    const int eh = h + grow;
    const QRect ellipses[4] = {
        QRect(x1 - grow, y1 - grow, ew, eh),
        QRect(x2 + 1 + grow - ew, y1 - grow, ew, eh),
        QRect(x1 - grow, y2 + 1 + grow - eh, ew, eh),
        QRect(x2 + 1 + grow - ew, y2 + 1 + grow - eh, ew, eh),
    };
    const int hx = w / 2;
    const int hy = h / 2;
    const QRect boxes[4] = {
        QRect(x1, y1, hx, hy),
        QRect(x2 - hx + 1, y1, hx, hy),
        QRect(x1, y2 - hy + 1, hx, hy),
        QRect(x2 - hx + 1, y2 - hy + 1, hx, hy),
    };
    for (int corner = 0; corner < 4; ++corner)
        result -= frameOutsideEllipse(boxes[corner], ellipses[corner]);
    return result;
}

// As in CreateRoundRectRegion, xr and yr are diameters. Two outlines one pixel apart, each two
// pixels wide, cover the stepped edge that the region's clip leaves along the curves.
void CFrameImage::DrawRoundRect(QPainter& painter, int xr, int yr, const QColor& colour)
{
    const QPen kept = painter.pen();
    QPen pen = kept;
    pen.setColor(colour);
    pen.setWidth(2);
    painter.setPen(pen);
    const int w = m_OuterRight - m_OuterLeft;
    const int h = m_OuterBottom - m_OuterTop;
    const int xRoundness = frameRoundness(xr, w);
    const int yRoundness = frameRoundness(yr, h);
    frameOutline(painter, m_OuterLeft, m_OuterTop, w, h, xRoundness, yRoundness);
    frameOutline(painter, m_OuterLeft + 1, m_OuterTop + 1, w - 2, h - 2, xRoundness, yRoundness);
    painter.setPen(kept);
}

// Without a picture, or with one of no width, nothing is drawn and m_PictureRect stays as it was.
// The fit does not use x and y; they are only handed on to the picture.
void CFrameImage::DrawPicture(QPainter& painter, int x, int y)
{
    if (!m_Picture || m_Picture->m_Picture.width() == 0)
        return;
    CountPicture(m_Picture->m_Picture.width(), m_Picture->m_Picture.height());
    // The bound has to be set before Draw, so that the picture is drawn at the size just worked
    // out.
    m_Picture->m_CurrentBound = m_PictureRect;
    m_Picture->Draw(painter, x, y);
}

// A number outside the known styles means no frame, so PaintFrame can rely on the style it is
// given.
CFrameImage::EFrameStyle CFrameImage::IntToFrmstyle(int style)
{
    if (style < eFrameNone || style > eFrameOuterGradient)
        return eFrameNone;
    return static_cast<EFrameStyle>(style);
}

int CFrameImage::FrmstyleToInt(EFrameStyle style)
{
    if (style < eFrameNone || style > eFrameOuterGradient)
        return 0;
    return style;
}

// Unlike a style, a corner number is passed on as it is; FrmcornerToInt turns all but square and
// round into 0.
CFrameImage::EFrameCorner CFrameImage::IntToFrmcorner(int corner)
{
    return static_cast<EFrameCorner>(corner);
}

int CFrameImage::FrmcornerToInt(EFrameCorner corner)
{
    if (corner != eCornerSquare && corner != eCornerRound)
        return 0;
    return corner;
}

// Blanks around the name are ignored but case counts: " flat " gives 2, "Flat" gives 0. An unknown
// name thus reads the same as "none".
int CFrameImage::StyleStrToInt(const QString& name)
{
    const QString word = name.trimmed();
    for (int style = 0; style < int(frameNamesStyles.size()); ++style) {
        if (word == frameNamesStyles[size_t(style)])
            return style;
    }
    return 0;
}

// The reverse of StyleStrToInt; a number without a name gives an empty string rather than "none".
QString CFrameImage::IntToFrmStyleStr(int style)
{
    if (style < 0 || style >= int(frameNamesStyles.size()))
        return QString();
    return QString(frameNamesStyles[size_t(style)]);
}

// An unknown name gives 0, for which IntToFrmCornerStr returns an empty string.
int CFrameImage::CornerStrToInt(const QString& name)
{
    const QString word = name.trimmed();
    if (word == QLatin1String("square"))
        return 1;
    if (word == QLatin1String("round"))
        return 2;
    return 0;
}

QString CFrameImage::IntToFrmCornerStr(int corner)
{
    switch (corner) {
    case 1:
        return QStringLiteral("square");
    case 2:
        return QStringLiteral("round");
    default:
        return QString();
    }
}
