#include "ptkpage/TitleColour.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QRect>

namespace {

double titleChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * titleChannel(rgb.redF()) + 0.7152 * titleChannel(rgb.greenF())
           + 0.0722 * titleChannel(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TitleColourOn(const QColor& ground)
{
    const QColor gold = QColor::fromRgb(CoverTitleGold);
    if (!ground.isValid() || ContrastRatio(gold, ground) >= ReadableContrast)
        return gold;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}

QColor MeanColour(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    if (inside.isEmpty())
        return QColor();
    // Some ten thousand samples tell a cover's colour well enough.
    const int step = std::max(1, int(std::sqrt(double(inside.width()) * inside.height() / 10000.0)));
    double red = 0;
    double green = 0;
    double blue = 0;
    double count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += step) {
        for (int x = inside.left(); x <= inside.right(); x += step) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    return QColor(qRound(red / count), qRound(green / count), qRound(blue / count));
}
