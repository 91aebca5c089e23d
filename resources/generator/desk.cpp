// The desk behind the book: dark, quiet walnut that tiles without seams.

#include <cmath>

#include <QImage>

#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"
#include "Rng.h"

namespace resgen {

namespace {

constexpr int kTile = 512;

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Every noise term repeats over the tile (integer periods) and the grain lines run a
// whole number of times across it, so opposite edges meet.
QImage MakeWalnut(quint32 seed)
{
    QImage image(kTile, kTile, QImage::Format_RGB32);
    Rng rng(seed);
    for (int y = 0; y < kTile; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = static_cast<double>(y) / kTile;
        for (int x = 0; x < kTile; ++x) {
            const double u = static_cast<double>(x) / kTile;
            const double warp = Fbm(u * 1.0, v * 2.0, 2, seed, 1, 2);
            const double ripple = Fbm(u * 4.0, v * 3.0, 2, seed + 11u, 4, 3);
            const double ring = v * 20.0 + warp * 1.8 + ripple * 0.3;
            const double band = std::pow(0.5 + 0.5 * std::cos(2.0 * kPi * ring), 3.0);
            const double streak = 0.5 + 0.5 * Fbm(u * 4.0, v * 160.0 + warp * 40.0, 3, seed + 23u, 4, 160);
            const double pore = Smoothstep(0.3, 0.75, Fbm(u * 32.0, v * 320.0 + warp * 80.0, 1, seed + 31u, 32, 320));
            const double tone = Fbm(u * 2.0, v * 2.0, 3, seed + 41u, 2, 2);
            const double t = qBound(0.0, 0.28 * band + 0.4 * streak + 0.2 * pore + 0.12 * tone + 0.05 * rng.Symmetric() + 0.05, 1.0);
            line[x] = qRgb(ToByte(Mix(76.0, 34.0, t)), ToByte(Mix(52.0, 22.0, t)), ToByte(Mix(36.0, 15.0, t)));
        }
    }
    return image;
}

} // namespace

bool GenerateDesk(const ResContext& ctx)
{
    return ctx.SaveImage(MakeWalnut(0x5EED0101u), QStringLiteral("System/AlbumBackground.jpg"), 92);
}

} // namespace resgen
