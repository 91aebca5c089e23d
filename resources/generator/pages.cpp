// Default page backgrounds: warm off-white paper, shaded towards the binding.

#include <cmath>
#include <functional>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "CoarseField.h"
#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"
#include "Rng.h"

namespace resgen {

namespace {

constexpr int kPageWidth = 600;
constexpr int kPageHeight = 800;

// Cloudy mottling, a fine fibrous structure and per-pixel grain, then a sprinkle of
// single fibres lying on the surface.
QImage MakePaper(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    Rng rng(seed);
    const CoarseField mottle(width, height, 4, [seed](double x, double y) { return Fbm(x / 160.0, y / 160.0, 4, seed); });
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double fibre = Fbm(x / 4.0, y / 14.0, 2, seed + 7u);
            const double v = 4.0 * mottle.at(x, y) + 1.5 * fibre + 1.8 * rng.Symmetric();
            line[x] = qRgb(ToByte(247.0 + v), ToByte(242.0 + v), ToByte(230.0 + 0.9 * v));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int fibres = width * height / 1400;
    for (int i = 0; i < fibres; ++i) {
        const QPointF start(rng.Range(0.0, width), rng.Range(0.0, height));
        const double angle = rng.Range(0.0, 2.0 * kPi);
        const double length = rng.Range(4.0, 18.0);
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF end = start + direction * length;
        const QPointF bend = (start + end) / 2.0 + QPointF(-direction.y(), direction.x()) * rng.Symmetric() * length * 0.35;
        QPainterPath path(start);
        path.quadTo(bend, end);
        const bool dark = rng.Uniform() < 0.65;
        const QColor colour = dark ? QColor(140, 120, 90, static_cast<int>(rng.Range(10.0, 26.0)))
                                   : QColor(255, 255, 250, static_cast<int>(rng.Range(40.0, 80.0)));
        painter.setPen(QPen(colour, rng.Range(0.5, 1.0)));
        painter.drawPath(path);
    }
    return image;
}

// The paper curves down into the binding and catches less light there: a narrow deeper
// part right at the fold and a broad, very soft one.
double GutterShade(double distance, double pageWidth)
{
    return 1.0 - 0.075 * std::exp(-distance / (0.04 * pageWidth)) - 0.04 * std::exp(-distance / (0.2 * pageWidth));
}

void ShadeColumns(QImage& image, const std::function<double(int)>& shadeOfColumn)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double s = shadeOfColumn(x);
            const QRgb c = line[x];
            line[x] = qRgb(ToByte(qRed(c) * s), ToByte(qGreen(c) * s), ToByte(qBlue(c) * s));
        }
    }
}

} // namespace

bool GeneratePages(const ResContext& ctx)
{
    // One sheet serves all three: the spread is the whole sheet, the right page its right
    // half (binding on the left) and the left page the right page's mirror image.
    const QImage sheet = MakePaper(2 * kPageWidth, kPageHeight, 0x5EED0001u);
    QImage right = sheet.copy(kPageWidth, 0, kPageWidth, kPageHeight);
    ShadeColumns(right, [](int x) { return GutterShade(x + 0.5, kPageWidth); });
    const QImage left = right.mirrored(true, false);

    QImage centerfold = sheet;
    ShadeColumns(centerfold, [](int x) { return GutterShade(std::abs(x + 0.5 - kPageWidth), kPageWidth); });

    return ctx.SaveImage(left, QStringLiteral("System/LeftPage.jpg"), 92)
        && ctx.SaveImage(right, QStringLiteral("System/RightPage.jpg"), 92)
        && ctx.SaveImage(centerfold, QStringLiteral("System/CenterfoldPage.jpg"), 92);
}

} // namespace resgen
