// Book covers: pebbled leather in a deep red with a blind-tooled border, a hinge groove
// on the spine side and, on the front, a small gold-tooled ornament.

#include <cmath>
#include <functional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "CoarseField.h"
#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"

namespace resgen {

namespace {

// Every plane, mask and picture below is made at this one size, so a pixel (x, y) names the same
// spot in all of them. The border and the hinge follow a change of size, but the ornament, the
// line widths and the grain are fixed in pixels.
constexpr int kCoverWidth = 640;
constexpr int kCoverHeight = 860;

// A plane of numbers the size of the cover (heights and masks).
class Field
{
public:
    // The widening to size_t comes before the multiplication, so the product is not formed in int.
    // All values start at zero.
    Field(int width, int height) : m_Width(width), m_Height(height), m_Values(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f) {}

    void set(int x, int y, double value) { m_Values[Index(x, y)] = static_cast<float>(value); }
    double at(int x, int y) const { return m_Values[Index(x, y)]; }
    // Clamped to the edge, for neighbours of border pixels.
    double clamped(int x, int y) const { return at(qBound(0, x, m_Width - 1), qBound(0, y, m_Height - 1)); }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

private:
    // Row by row, without a range check. An x equal to the width would quietly land on the first
    // pixel of the next row, so callers that may step outside go through clamped().
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x); }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<float> m_Values;
};

// Averages along the rows into temp, then down the columns back into the field, which equals a
// square average at far fewer reads. With radius 1 a lone 1.0 becomes 1/9 on nine pixels. At the
// border the edge pixel is counted again, so the divisor stays right.
void BoxBlur(Field& field, int radius)
{
    const int w = field.width();
    const int h = field.height();
    // A separate plane is needed: written in place, already averaged pixels would feed into their
    // neighbours' sums.
    Field temp(w, h);
    const double scale = 1.0 / (2 * radius + 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int k = -radius; k <= radius; ++k)
                sum += field.clamped(x + k, y);
            temp.set(x, y, sum * scale);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int k = -radius; k <= radius; ++k)
                sum += temp.clamped(x, y + k);
            field.set(x, y, sum * scale);
        }
    }
}

// Draws white on black with antialiasing and answers the coverage in [0, 1].
Field PaintMask(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    Field field(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are fetched singly because QImage may pad each one to a 32-bit boundary.
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            field.set(x, y, line[x] / 255.0);
    }
    return field;
}

// Tooled lines pressed into the leather: hinge groove by the spine, a double border
// rule and a dot at each inner corner.
void DrawBlindTooling(QPainter& painter, bool spineOnLeft)
{
    // The border stands further in on the spine side to leave room for the hinge groove. On the
    // front it runs from x = 46 to 610, on the back from 30 to 594.
    const double spineInset = 46.0;
    const double inset = 30.0;
    const double hingeX = spineOnLeft ? 20.0 : kCoverWidth - 20.0;
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::FlatCap));
    // Starts and ends outside the picture, so the groove runs off both edges with no visible end.
    painter.drawLine(QPointF(hingeX, -4.0), QPointF(hingeX, kCoverHeight + 4.0));

    const double left = spineOnLeft ? spineInset : inset;
    const double right = kCoverWidth - (spineOnLeft ? inset : spineInset);
    const QRectF outer(QPointF(left, inset), QPointF(right, kCoverHeight - inset));
    const QRectF inner = outer.adjusted(11.0, 11.0, -11.0, -11.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3.0));
    painter.drawRect(outer);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.drawRect(inner);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF& corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        // Moves the dot outwards from the inner corner by 5.5 on each axis, half the 11 between
        // the two rules, so it sits midway. On the front the top left one goes from (57, 41) to
        // (51.5, 35.5).
        const QPointF towardsOuter = (corner - inner.center()).x() < 0 ? QPointF(-5.5, 0.0) : QPointF(5.5, 0.0);
        const QPointF vertical = (corner - inner.center()).y() < 0 ? QPointF(0.0, -5.5) : QPointF(0.0, 5.5);
        painter.drawEllipse(corner + towardsOuter + vertical, 2.6, 2.6);
    }
}

// A four-petalled flower with a diamond at its heart and dots between the petals.
void DrawOrnament(QPainter& painter, const QPointF& centre)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 4; ++i) {
        // Saved and restored for each petal, otherwise the shifts and turns would pile up.
        // Translating before rotating makes the petal turn about the ornament's centre.
        painter.save();
        painter.translate(centre);
        painter.rotate(90.0 * i);
        QPainterPath petal(QPointF(0.0, -9.0));
        petal.cubicTo(QPointF(-15.0, -20.0), QPointF(-11.0, -38.0), QPointF(0.0, -44.0));
        petal.cubicTo(QPointF(11.0, -38.0), QPointF(15.0, -20.0), QPointF(0.0, -9.0));
        painter.drawPath(petal);
        painter.drawLine(QPointF(0.0, -16.0), QPointF(0.0, -34.0));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath diamond;
    diamond.moveTo(centre + QPointF(0.0, -6.5));
    diamond.lineTo(centre + QPointF(6.5, 0.0));
    diamond.lineTo(centre + QPointF(0.0, 6.5));
    diamond.lineTo(centre + QPointF(-6.5, 0.0));
    diamond.closeSubpath();
    painter.drawPath(diamond);
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees, so the dots fall between the petals, about 19 pixels across and 19
        // up or down from the centre.
        const double angle = kPi / 4.0 + i * kPi / 2.0;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * 27.0, 2.8, 2.8);
    }
}

// Pebbled grain: raised cells (cell noise, warped so they are not too regular) parted
// by fine creases, crossed by a few longer wrinkles.
Field MakeLeatherHeight(quint32 seed)
{
    Field height(kCoverWidth, kCoverHeight);
    // The offsets added to the seed give each noise plane its own pattern; with equal ones both
    // warps would shift the cells along the same diagonal.
    const CoarseField warpX(kCoverWidth, kCoverHeight, 3, [seed](double x, double y) { return 0.4 * Fbm(x / 45.0, y / 45.0, 2, seed + 3u); });
    const CoarseField warpY(kCoverWidth, kCoverHeight, 3, [seed](double x, double y) { return 0.4 * Fbm(x / 45.0, y / 45.0, 2, seed + 5u); });
    const CoarseField wrinkles(kCoverWidth, kCoverHeight, 3, [seed](double x, double y) { return Fbm(x / 110.0, y / 110.0, 3, seed + 9u); });
    for (int y = 0; y < kCoverHeight; ++y) {
        for (int x = 0; x < kCoverWidth; ++x) {
            const CellDistances cell = CellNoise(x / 6.5 + warpX.at(x, y), y / 6.5 + warpY.at(x, y), seed);
            // The two distances are equal on the boundary between cells, so the crease is 0 there
            // and reaches full height once they differ by 0.3.
            const double crease = Smoothstep(0.0, 0.3, cell.m_Second - cell.m_Nearest);
            const double pebble = crease * (1.0 - 0.35 * cell.m_Nearest);
            const double wrinkle = std::abs(wrinkles.at(x, y));
            // Noise passes through zero along thin winding lines. Only values within 0.05 of zero
            // count as a fold, deepest at zero itself.
            const double fold = 1.0 - Smoothstep(0.0, 0.05, wrinkle);
            height.set(x, y, pebble - 0.5 * fold);
        }
    }
    return height;
}

// Builds a height plane first and derives the shading from its slopes, then colours leather and
// foil. The front has its spine on the left, so one flag picks both the side and the ornament.
QImage MakeCover(bool front, quint32 seed)
{
    const int w = kCoverWidth;
    const int h = kCoverHeight;
    const Field leather = MakeLeatherHeight(seed);

    Field tooling = PaintMask(w, h, [front](QPainter& painter) { DrawBlindTooling(painter, front); });
    Field gold = PaintMask(w, h, [front](QPainter& painter) {
        if (front)
            DrawOrnament(painter, QPointF(kCoverWidth * kFrontOrnamentX, kCoverHeight * kFrontOrnamentY));
    });
    Field pressed(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pressed.set(x, y, qMax(tooling.at(x, y), gold.at(x, y)));
    // Softens the walls of the pressed lines so that their slopes catch the light. The gold mask
    // itself stays unblurred, which keeps the foil's edge sharp.
    BoxBlur(pressed, 1);

    // Total height: grain, tooling pressed in, edges rolled over.
    Field surface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double edge = qMin(qMin(x, w - 1 - x), qMin(y, h - 1 - y));
            const double roll = 1.0 - Smoothstep(0.0, 7.0, edge);
            // Full pressure leaves 30 percent of the grain and sinks the surface by 1.6. The roll
            // drops the outermost pixel by 3.0 and fades out 7 pixels in.
            surface.set(x, y, 0.22 * leather.at(x, y) * (1.0 - 0.7 * pressed.at(x, y)) - 1.6 * pressed.at(x, y) - 3.0 * roll * roll);
        }
    }

    // Light from the upper left.
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double lLength = std::sqrt(lx * lx + ly * ly + lz * lz);
    // The half vector between the light and a viewer straight above, used for the highlights.
    // Picture y grows downwards, so the negative ly means light from the top.
    const double hx = lx / lLength, hy = ly / lLength, hz = lz / lLength + 1.0;
    const double hLength = std::sqrt(hx * hx + hy * hy + hz * hz);

    const CoarseField mottling(w, h, 3, [seed](double x, double y) { return Fbm(x / 70.0, y / 70.0, 3, seed + 17u); });
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double dx = (surface.clamped(x + 1, y) - surface.clamped(x - 1, y)) * 0.5;
            const double dy = (surface.clamped(x, y + 1) - surface.clamped(x, y - 1)) * 0.5;
            const double nLength = std::sqrt(dx * dx + dy * dy + 1.0);
            const double nx = -dx / nLength, ny = -dy / nLength, nz = 1.0 / nLength;
            // Divided by the value of a level surface, so flat leather gets exactly 1 and keeps
            // its base colour; slopes facing the light go above that.
            const double diffuse = qMax(0.0, (nx * lx + ny * ly + nz * lz) / lLength) / (lz / lLength);
            const double facing = qMax(0.0, (nx * hx + ny * hy + nz * hz) / hLength);

            const double mottle = mottling.at(x, y);
            const double cx = (x - w / 2.0) / (w / 2.0);
            const double cy = (y - h / 2.0) / (h / 2.0);
            const double spread = qMin(1.0, (cx * cx + cy * cy) / 2.0);
            // Spread is 1 in the corners and 0.5 at the middle of a side, giving about 0.82 and
            // 0.94. The power of 1.5 keeps the middle of the cover even.
            const double vignette = 1.0 - 0.18 * spread * std::sqrt(spread);
            const double press = pressed.at(x, y);
            const double tone = (1.0 + 0.08 * mottle) * vignette * (1.0 - 0.22 * press);
            const double light = 0.30 + 0.70 * diffuse;
            const double sheen = 0.10 * PowInt(facing, 18);

            double r = 98.0 * tone * light + 255.0 * sheen;
            double g = 26.0 * tone * light + 225.0 * sheen;
            double b = 34.0 * tone * light + 215.0 * sheen;

            const double foil = gold.at(x, y);
            if (foil > 0.0) {
                const double shine = 0.55 * PowInt(facing, 10);
                const double goldLight = 0.55 + 0.45 * diffuse;
                // Blends from leather to gold by coverage, so antialiased edges mix the two. Red
                // can pass 255 before ToByte: level foil gives about 206 + 62 = 268.
                r = r + (206.0 * goldLight + 255.0 * shine - r) * foil;
                g = g + (164.0 * goldLight + 240.0 * shine - g) * foil;
                b = b + (86.0 * goldLight + 190.0 * shine - b) * foil;
            }
            line[x] = qRgb(ToByte(r), ToByte(g), ToByte(b));
        }
    }
    return image;
}

} // namespace

bool GenerateCovers(const ResContext& ctx)
{
    // Fixed seeds repeat the same grain on each run, and different ones keep the covers from
    // matching. If the front fails to save, the back is not even drawn.
    return ctx.SaveImage(MakeCover(true, 0x5EED0201u), QStringLiteral("System/FrontCover.jpg"), 92)
        && ctx.SaveImage(MakeCover(false, 0x5EED0202u), QStringLiteral("System/BackCover.jpg"), 92);
}

} // namespace resgen
