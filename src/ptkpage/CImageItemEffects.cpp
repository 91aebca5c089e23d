// The picture item's own effects: bevel, shadow and transparency mask. They
// keep no state; only DrawShadow reads the item (its current bound).
#include "ptkpage/CImageItem.h"

#include <algorithm>

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QVector>

namespace {

// A colour factor of 256 would leave a channel as it is; results are held
// to 0..255 so that any factor still gives a valid colour.
int effectDarkenChannel(int value, int factor)
{
    return static_cast<int>(std::clamp<qint64>((qint64(value) * factor) >> 8, 0, 255));
}

int effectLightenChannel(int value, int factor)
{
    const qint64 lift = qMin<qint64>(255, (qint64(factor) * (255 - value)) >> 8);
    return static_cast<int>(std::clamp<qint64>(255 - lift, 0, 255));
}

enum class EffectTone { None, Darken, Lighten };

// The pixel's alpha byte is kept as it is.
QRgb effectTonePixel(QRgb pixel, EffectTone tone, int factor)
{
    const auto apply = [tone, factor](int value) {
        return tone == EffectTone::Darken ? effectDarkenChannel(value, factor) : effectLightenChannel(value, factor);
    };
    return qRgba(apply(qRed(pixel)), apply(qGreen(pixel)), apply(qBlue(pixel)), qAlpha(pixel));
}

enum class EffectSide { Right, Bottom, Top, Left };

// One band of the bevel along one side of the shape. Each row (left/right)
// or column (top/bottom) is searched from the image border past key-coloured
// pixels for the shape's edge, and the pixel d steps inward from it is toned
// with the factor (d * 150) / n + 105.
void effectBevelSide(QImage& image, int width, int height, int n, QRgb key, EffectSide side, EffectTone tone,
                     bool deepestFirst)
{
    if (tone == EffectTone::None)
        return;
    const bool rows = side == EffectSide::Right || side == EffectSide::Left;
    const bool fromFar = side == EffectSide::Right || side == EffectSide::Bottom;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int inward = fromFar ? -1 : 1;

    for (int line = 0; line < lines; ++line) {
        const auto pixelAt = [&image, rows, line](int pos) -> QRgb& {
            const int x = rows ? pos : line;
            const int y = rows ? line : pos;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        const auto findEdge = [&]() {
            int pos = fromFar ? length - 1 : 0;
            while (pos >= 0 && pos < length && (pixelAt(pos) & 0xffffffu) == key)
                pos += inward;
            return (pos >= 0 && pos < length) ? pos : -1;
        };

        int edge = findEdge();
        if (edge < 0)
            continue;
        // Depths that would reach past the image border change nothing.
        const int room = fromFar ? edge : length - 1 - edge;
        const int deepest = qMin(n, room);
        for (int step = 0; step <= deepest; ++step) {
            const int d = deepestFirst ? deepest - step : step;
            const int pos = edge + inward * d;
            if (pos < 0 || pos >= length)
                break;
            const int factor = static_cast<int>((qint64(d) * 150) / n + 105);
            QRgb& pixel = pixelAt(pos);
            pixel = effectTonePixel(pixel, tone, factor);
            // A toned edge pixel that turned into the key colour is no longer
            // part of the shape: the next depth counts from the new edge.
            if (pos == edge && (pixel & 0xffffffu) == key) {
                edge = findEdge();
                if (edge < 0)
                    break;
            }
        }
    }
}

// Images the effects can read and write as 32-bit RGB with a straight alpha.
QImage effectStraight32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QColor CImageItem::Darken(const QColor& c, int f)
{
    return QColor(effectDarkenChannel(c.red(), f), effectDarkenChannel(c.green(), f),
                  effectDarkenChannel(c.blue(), f), c.alpha());
}

QColor CImageItem::Lighten(const QColor& c, int f)
{
    return QColor(effectLightenChannel(c.red(), f), effectLightenChannel(c.green(), f),
                  effectLightenChannel(c.blue(), f), c.alpha());
}

void CImageItem::Add3DEffectVariableShape(QImage& image, int w, int h, int n, const QColor& key, bool inverted,
                                          bool both)
{
    if (image.isNull() || n <= 0)
        return;
    image = effectStraight32(image);
    const int width = qBound(0, w, image.width());
    const int height = qBound(0, h, image.height());
    if (width == 0 || height == 0)
        return;
    const QRgb keyRgb = key.rgb() & 0xffffffu;

    // Light from the top left: right and bottom darkened, top and left
    // lightened; inverted swaps that, and without both one side is left out.
    const EffectTone rightTone = inverted ? (both ? EffectTone::Lighten : EffectTone::None) : EffectTone::Darken;
    const EffectTone bottomTone = inverted ? EffectTone::Lighten : EffectTone::Darken;
    const EffectTone topTone = inverted ? EffectTone::Darken : EffectTone::Lighten;
    const EffectTone leftTone = inverted ? EffectTone::Darken : (both ? EffectTone::Lighten : EffectTone::None);

    effectBevelSide(image, width, height, n, keyRgb, EffectSide::Right, rightTone, true);
    effectBevelSide(image, width, height, n, keyRgb, EffectSide::Bottom, bottomTone, false);
    effectBevelSide(image, width, height, n, keyRgb, EffectSide::Top, topTone, false);
    effectBevelSide(image, width, height, n, keyRgb, EffectSide::Left, leftTone, false);
}

QImage CImageItem::getTransparentMask(const QImage& picture, const QColor& c)
{
    if (picture.isNull())
        return QImage();
    const QImage source = effectStraight32(picture);
    QImage mask(source.size(), QImage::Format_MonoLSB);
    if (mask.isNull())
        return QImage();
    // Index 0 is Qt::color0 (white), the hidden bit of a bitmap; index 1 is
    // Qt::color1 (black), the shown one. QBitmap::fromImage keeps this order.
    mask.setColorTable(QVector<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(1);
    if (!c.isValid())
        return mask;
    const QRgb key = c.rgb() & 0xffffffu;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* bits = mask.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            if ((line[x] & 0xffffffu) == key)
                bits[x >> 3] = static_cast<uchar>(bits[x >> 3] & ~(1u << (x & 7)));
        }
    }
    return mask;
}

void CImageItem::DrawShadow(QPainter& painter, int n, bool on)
{
    if (!on || n <= 0)
        return;
    const QPen keptPen = painter.pen();
    const QBrush keptBrush = painter.brush();
    const int L = m_CurrentBound.left();
    const int T = m_CurrentBound.top();
    const int R = m_CurrentBound.right();
    const int B = m_CurrentBound.bottom();
    // From mid-grey beside the picture to light grey outward, offset as by a
    // light from the top left.
    for (int j = 0; j <= n; ++j) {
        const int factor = static_cast<int>(155 + (qint64(n - j) * 100) / n);
        const QColor grey = Lighten(QColor(128, 128, 128), factor);
        QPen pen = keptPen;
        pen.setColor(grey);
        painter.setPen(pen);
        QBrush brush = keptBrush;
        brush.setColor(grey);
        painter.setBrush(brush);
        painter.drawLine(R + 1 + j, T + n, R + 1 + j, B + 1 + j);
        painter.drawLine(L + n, B + 1 + j, R + 1 + j, B + 1 + j);
    }
    painter.setPen(keptPen);
    painter.setBrush(keptBrush);
}
