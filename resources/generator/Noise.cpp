/*
 * Derives all noise from one integer hash of lattice cell and seed, with no stored state.
 * GradientNoise lets the hash pick a gradient at each of the four corners round a point and blends
 * their contributions, and Fbm stacks octaves of that. CellNoise takes the position of each cell's
 * point from the same hash.
 */
#include "Noise.h"

#include <cmath>

namespace resgen {

namespace {

// Unsigned arithmetic wraps, so negative coordinates are fine. The closing shifts and
// multiplications carry high bits down into the low ones, which Corner and Jitter mask out.
quint32 Hash(int x, int y, quint32 seed)
{
    quint32 h = seed * 0x9E3779B1u;
    h ^= static_cast<quint32>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<quint32>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
double Fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The remainder keeps the sign of i, hence the correction: -1 with period 8 becomes 7.
int Wrap(int i, int period)
{
    if (period <= 0)
        return i;
    const int r = i % period;
    return r < 0 ? r + period : r;
}

// Gradients spread evenly round the circle; constants rather than sin/cos so the
// lattice does not depend on the maths library.
constexpr double kGradients[16][2] = {
    {1.0, 0.0},        {0.9238795, 0.3826834},   {0.7071068, 0.7071068},   {0.3826834, 0.9238795},
    {0.0, 1.0},        {-0.3826834, 0.9238795},  {-0.7071068, 0.7071068},  {-0.9238795, 0.3826834},
    {-1.0, 0.0},       {-0.9238795, -0.3826834}, {-0.7071068, -0.7071068}, {-0.3826834, -0.9238795},
    {0.0, -1.0},       {0.3826834, -0.9238795},  {0.7071068, -0.7071068},  {0.9238795, -0.3826834},
};

double Corner(int ix, int iy, quint32 seed, double dx, double dy)
{
    const double* g = kGradients[Hash(ix, iy, seed) & 15u];
    return g[0] * dx + g[1] * dy;
}

double Jitter(quint32 h)
{
    return static_cast<double>(h & 0xFFFFu) / 65536.0;
}

} // namespace

double GradientNoise(double x, double y, quint32 seed, int periodX, int periodY)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double dx = x - fx;
    const double dy = y - fy;
    // Only the lattice indices wrap, not the offsets: with period 8, cell 7 takes its right-hand
    // gradients from column 0, which closes the seam.
    const int x0 = Wrap(ix, periodX);
    const int x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY);
    const int y1 = Wrap(iy + 1, periodY);
    const double u = Fade(dx);
    const double v = Fade(dy);
    const double top = Lerp(Corner(x0, y0, seed, dx, dy), Corner(x1, y0, seed, dx - 1.0, dy), u);
    const double bottom = Lerp(Corner(x0, y1, seed, dx, dy - 1.0), Corner(x1, y1, seed, dx - 1.0, dy - 1.0), u);
    // With unit gradients the blend peaks near 0.707 in a cell's middle; the square root of two
    // stretches that to about 1.
    return Lerp(top, bottom, v) * 1.4142136;
}

double Fbm(double x, double y, int octaves, quint32 seed, int periodX, int periodY)
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // A seed per octave keeps the finer layers from repeating the coarse one's gradients.
        sum += weight * GradientNoise(x, y, seed + static_cast<quint32>(i) * 1013u, periodX, periodY);
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
        // Coordinates double too, so the tile keeps its size: 4 cells become 8 over the same
        // width. Zero stays zero, meaning no repeat.
        periodX *= 2;
        periodY *= 2;
    }
    return total > 0.0 ? sum / total : 0.0;
}

CellDistances CellNoise(double x, double y, quint32 seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    double nearest = 1e9;
    double second = 1e9;
    for (int cy = iy - 1; cy <= iy + 1; ++cy) {
        for (int cx = ix - 1; cx <= ix + 1; ++cx) {
            const quint32 h = Hash(cx, cy, seed);
            // Points stay between 0.1 and 0.9 of their cell, so those of adjacent cells are at
            // least 0.2 apart.
            const double px = cx + 0.1 + 0.8 * Jitter(h);
            const double py = cy + 0.1 + 0.8 * Jitter(h >> 16);
            const double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < nearest) {
                // The old nearest must move down before it is overwritten.
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    return CellDistances{nearest, second};
}

} // namespace resgen
