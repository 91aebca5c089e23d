// Cover and theme templates: the eight cover themes the preferences dialog
// offers (a front and a back picture each, the front with a tooled border),
// and a few page and book backgrounds in "Template/Theme/", where the
// dialog's theme choosers start.

#include <cmath>
#include <functional>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"

namespace resgen {

namespace {

// Size of the covers and of the theme backgrounds. Flowers and Circuits also spread their shapes
// over this area instead of asking the painter for its size.
constexpr int kThemeWidth = 320;
constexpr int kThemeHeight = 430;
constexpr double kPi = 3.14159265358979323846;

// The brightness offset of one pixel of a theme's surface, about -1 .. 1.
using Surface = std::function<double(int x, int y)>;

QColor Shaded(const QColor& base, double amount)
{
    // An amount of 1 adds 60 to each channel, and the result is held within 0 to 255. Amount -0.8
    // on (40, 55, 110) subtracts 48 and gives (0, 7, 62).
    const auto channel = [amount](int value) { return qBound(0, static_cast<int>(value + amount * 60.0), 255); };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

QImage SurfaceImage(int width, int height, const QColor& base, const Surface& surface)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // RGB32 stores 32 bits per pixel, which is what lets a row be written as QRgb values.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = Shaded(base, surface(x, y)).rgb();
    }
    return image;
}

struct Theme
{
    // Becomes part of the cover file names, so it must be Latin-1 and fit for a file name.
    const char* name;
    QColor base;
    // Must be set, unlike the pattern: SurfaceImage calls it for each pixel without a check, and
    // an empty std::function throws.
    Surface surface;
    // Drawn over the surface of both covers (flowers, circuits); may be empty.
    std::function<void(QPainter&, quint32 seed)> pattern;
};

double Cloth(int x, int y, quint32 seed)
{
    // The product of the two sines gives a checkered weave that repeats about every 4.8 pixels (2
    // pi / 1.3), laid over broad, cloudy noise.
    return 0.5 * Fbm(x / 40.0, y / 40.0, 4, seed) + 0.15 * std::sin(x * 1.3) * std::sin(y * 1.3);
}

void Flowers(QPainter& painter, quint32 seed)
{
    painter.setRenderHint(QPainter::Antialiasing);
    quint32 state = seed;
    // A small linear congruential generator; the unsigned state wraps at 32 bits by design. Its
    // upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 24; ++i) {
        const QPointF centre(next() * kThemeWidth, next() * kThemeHeight);
        const double size = 10 + next() * 14;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200 + int(next() * 55), 120 + int(next() * 60), 150 + int(next() * 60)));
        // Petal centres lie 0.6 of the size out with a radius of 0.45, so neighbours overlap. The
        // small hole they leave in the middle is hidden by the yellow heart of radius 0.3.
        for (int petal = 0; petal < 5; ++petal) {
            const double angle = petal * 2 * kPi / 5;
            painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * size * 0.6, size * 0.45,
                                size * 0.45);
        }
        painter.setBrush(QColor(240, 200, 80));
        painter.drawEllipse(centre, size * 0.3, size * 0.3);
    }
}

void Circuits(QPainter& painter, quint32 seed)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // No brush is set here, so the traces stay open lines and their end points rings. This relies
    // on the painter arriving with its default brush, as Cover passes it.
    painter.setPen(QPen(QColor(60, 200, 220, 150), 2));
    quint32 state = seed;
    for (int i = 0; i < 30; ++i) {
        // One step serves a whole trace: x comes from the full value, y from bit 12 upwards and
        // the length from bit 20 upwards.
        state = state * 1664525u + 1013904223u;
        // Rounded down to a grid of 16, so 100 becomes 96 and traces line up. Those that run past
        // the right edge are cut off by the image.
        const int x = int(state % kThemeWidth) / 16 * 16;
        const int y = int((state >> 12) % kThemeHeight) / 16 * 16;
        const int length = 32 + int((state >> 20) % 96);
        QPainterPath path(QPointF(x, y));
        path.lineTo(x + length, y);
        path.lineTo(x + length + 16, y + 16);
        painter.drawPath(path);
        painter.drawEllipse(QPointF(x + length + 16, y + 16), 3, 3);
    }
}

QList<Theme> Themes()
{
    // Unequal divisors stretch the noise: Fur changes quickly across and slowly down, which gives
    // upright strands, while Metallic does the reverse for level streaks. A nullptr pattern
    // becomes an empty function, which Cover skips.
    return {
        {"Default", QColor(40, 55, 110), [](int x, int y) { return Cloth(x, y, 11); }, nullptr},
        {"Beige", QColor(205, 188, 150),
         [](int x, int y) { return 0.25 * Fbm(x / 6.0, y / 60.0, 3, 21) + 0.2 * Fbm(x / 60.0, y / 6.0, 3, 22); },
         nullptr},
        {"Flowery", QColor(236, 228, 210), [](int x, int y) { return 0.15 * Fbm(x / 30.0, y / 30.0, 3, 31); },
         Flowers},
        {"Fur", QColor(120, 80, 45),
         [](int x, int y) { return 0.8 * Fbm(x / 3.0, y / 45.0, 5, 41) + 0.3 * Fbm(x / 50.0, y / 50.0, 2, 42); },
         nullptr},
        {"Metallic", QColor(150, 155, 165),
         [](int x, int y) { return 0.35 * Fbm(x / 120.0, y / 1.5, 3, 51) + 0.4 * std::sin(x / 60.0 + y / 200.0); },
         nullptr},
        {"Purple", QColor(95, 40, 120), [](int x, int y) { return 0.6 * Fbm(x / 70.0, y / 70.0, 5, 61); }, nullptr},
        {"Techno", QColor(25, 30, 40), [](int x, int y) { return 0.15 * Fbm(x / 20.0, y / 20.0, 2, 71); },
         Circuits},
        {"Wrigger", QColor(60, 120, 80),
         [](int x, int y) {
             // Upright stripes about 44 pixels apart (2 pi x 7). The inner sine pushes them up to
             // 21 pixels sideways over a wave about 157 pixels tall.
             return 0.5 * std::sin(x / 7.0 + 3.0 * std::sin(y / 25.0)) + 0.2 * Fbm(x / 30.0, y / 30.0, 3, 81);
         },
         nullptr},
    };
}

QImage Cover(const Theme& theme, bool front)
{
    // Layers go from the bottom up: surface, pattern, hinge, border. The pattern therefore never
    // hides the hinge or the border.
    QImage image = SurfaceImage(kThemeWidth, kThemeHeight, theme.base, theme.surface);
    QPainter painter(&image);
    if (theme.pattern)
        theme.pattern(painter, front ? 7u : 13u);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hinge lies at the spine: left of the front, right of the back.
    const int hinge = front ? 14 : kThemeWidth - 18;
    // The strip covers columns 14 to 17 on the front and 302 to 305 on the back, which leaves 14
    // columns outside it on both covers.
    painter.fillRect(QRect(hinge, 0, 4, kThemeHeight), QColor(0, 0, 0, 60));
    if (front) {
        // Needed because a pattern may leave its brush set, as Flowers does; the border rectangles
        // would otherwise be filled.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Shaded(theme.base, 1.2), 3));
        painter.drawRoundedRect(QRectF(34, 24, kThemeWidth - 58, kThemeHeight - 48), 6, 6);
        // The thin dark line runs 6 inside the wide light one on all four sides, which makes the
        // border look pressed in.
        painter.setPen(QPen(Shaded(theme.base, -0.8), 1));
        painter.drawRoundedRect(QRectF(40, 30, kThemeWidth - 70, kThemeHeight - 60), 4, 4);
    }
    return image;
}

bool WriteThemeBackgrounds(const ResContext& ctx)
{
    const struct
    {
        const char* file;
        QColor base;
        Surface surface;
    } backgrounds[] = {
        {"Template/Theme/Parchment.jpg", QColor(232, 220, 190),
         [](int x, int y) { return 0.3 * Fbm(x / 50.0, y / 50.0, 5, 91); }},
        {"Template/Theme/Slate.jpg", QColor(70, 78, 88), [](int x, int y) { return 0.4 * Fbm(x / 25.0, y / 80.0, 4, 92); }},
        {"Template/Theme/Linen.jpg", QColor(225, 222, 212),
         [](int x, int y) { return 0.12 * std::sin(x * 1.7) + 0.12 * std::sin(y * 1.7) + 0.1 * Fbm(x / 9.0, y / 9.0, 2, 93); }},
    };
    // Stops at the first picture that cannot be saved; those written before it stay on disk.
    for (const auto& background : backgrounds) {
        if (!ctx.SaveImage(SurfaceImage(kThemeWidth, kThemeHeight, background.base, background.surface),
                           QString::fromLatin1(background.file), 90))
            return false;
    }
    return true;
}

} // namespace

bool GenerateTemplates(const ResContext& ctx)
{
    // The parent folder comes first, and both are needed before the pictures below are saved into
    // them.
    if (!ctx.MakeFolder(QStringLiteral("Template")) || !ctx.MakeFolder(QStringLiteral("Template/Theme")))
        return false;
    for (const Theme& theme : Themes()) {
        const QString name = QString::fromLatin1(theme.name);
        // Each theme gives a pair of files, such as cfFur.jpg for the front and cbFur.jpg for the
        // back.
        if (!ctx.SaveImage(Cover(theme, true), QStringLiteral("Template/cf%1.jpg").arg(name), 90)
            || !ctx.SaveImage(Cover(theme, false), QStringLiteral("Template/cb%1.jpg").arg(name), 90))
            return false;
    }
    return WriteThemeBackgrounds(ctx);
}

} // namespace resgen
