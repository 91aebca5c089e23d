// The page-stack edges and overhanging covers beside the resting book. They
// are drawn on the resting raster before the page pictures, which cover
// whatever of them falls inside a page.

#include "flipview/CFlipGL.h"

#include <algorithm>
#include <cmath>

#include <QMutexLocker>

#include "flipview/CFlipImage.h"
#include "flipview/CPageWidget.h"

namespace {

constexpr int kOverlayLightSheet = static_cast<int>(0xFFDDDDDDu);
constexpr int kOverlayDarkSheet = static_cast<int>(0xFF222222u);
// Between two sheets that lie more than a column apart.
constexpr int kOverlaySheetGap = static_cast<int>(0xFFAAAAAAu);
constexpr int kOverlayPaper = 0x00FFFFFF;
constexpr int kOverlayShadow = static_cast<int>(0xFF888888u);
constexpr int kOverlayCoverEdge = 0xCCCCCC;
constexpr int kOverlayCoverOutline = 0x000000;
// Just below pi, as the stacks have always been fanned: the outermost sheet
// of a five-step stack lies 7, not 8, columns out.
constexpr double kOverlayPi = 3.1415926;
// The sine bump pulls the middle of a stack in by at most this many columns.
constexpr int kOverlayMaxBump = 5;

// Sets a raster's brush for a scope and gives the previous one back.
class OverlayBrushScope
{
public:
    explicit OverlayBrushScope(CFlipImage& raster) : m_Raster(raster), m_Previous(raster.SetBrush(0)) {}
    ~OverlayBrushScope() { m_Raster.SetBrush(m_Previous); }
    OverlayBrushScope(const OverlayBrushScope&) = delete;
    OverlayBrushScope& operator=(const OverlayBrushScope&) = delete;

private:
    CFlipImage& m_Raster;
    int m_Previous;
};

void OverlayLine(CFlipImage& raster, int colour, int x1, int y1, int x2, int y2)
{
    raster.SetBrush(colour);
    raster.MoveTo(x1, y1);
    raster.LineTo(x2, y2);
}

// Fills the rectangle between two corners, both included.
void OverlayFill(CFlipImage& raster, int colour, int x1, int y1, int x2, int y2)
{
    raster.SetBrush(colour);
    raster.FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

// The column under a sheet's inner end, from its bottom row down: the given
// colour over the cover's overhang, then the cover's shadow, the two ends
// marked black.
void OverlayEdgeColumn(CFlipImage& raster, int x, int bottom, int overhang, int top)
{
    OverlayLine(raster, top, x, bottom, x, bottom + overhang + 1);
    raster.SetBrush(kOverlayShadow);
    raster.LineTo(x, bottom + overhang + 4);
    raster.SetPixBPP(x, bottom + overhang + 1, 0);
    raster.SetPixBPP(x, bottom, 0);
}

int OverlayRound(double value)
{
    return static_cast<int>(std::lround(value));
}

// The overhanging cover of the stack on side, under its thickness - 1
// sheets, between the page's inner (spine) and outer columns; top and bottom
// are the page's rows on the raster. The right cover mirrors the left one,
// each band taking its columns from the one nearer the spine, so that the
// right's bands start a column further out than the left's mirror image.
void OverlayCover(CFlipImage& raster, _ESide side, int thickness, int otherThickness, float k, int overhang,
                  int innerColumn, int outerColumn, int top, int bottom)
{
    OverlayBrushScope brush(raster);
    const int dir = side == eSideLeft ? -1 : 1;
    const int shift = side == eSideLeft ? 0 : 1;
    const int v = overhang;
    const int w = static_cast<int>(std::lround(static_cast<float>(thickness - 1) * k));
    // The cover lies under the whole stack: as many rows down as it has sheets.
    const int t = top + thickness - 1;
    const int b = bottom + thickness - 1;
    const int x0 = outerColumn + dir * w;
    const int xv = x0 + dir * v;
    const int inner = innerColumn + dir * w;

    OverlayFill(raster, kOverlayPaper, x0 + shift, t, xv + shift, b + 1);
    OverlayFill(raster, kOverlayPaper, xv + shift, b + 1, inner + 1 - shift, b + v + 1);
    OverlayLine(raster, kOverlayCoverOutline, xv + dir, t - v - 1, xv + dir, b + v + 1);
    raster.LineTo(inner, b + v + 1);
    OverlayFill(raster, kOverlayShadow, xv + dir * 3 + shift, t - v, xv + dir + shift, b + v + 3);
    OverlayFill(raster, kOverlayShadow, xv + dir * 2 + shift, b + v + 2, inner + shift, b + v + 4);
    OverlayLine(raster, kOverlayCoverEdge, x0, t, xv, t - v);
    OverlayLine(raster, kOverlayCoverEdge, x0, b, xv, b + v);
    // The other stack's cover shows at the spine.
    if (otherThickness - 1 > 0) {
        for (int m = 0; m <= v; ++m)
            OverlayLine(raster, kOverlayShadow, inner - dir * m, t - v - 1 + m, inner - dir * m, t);
    }
}

} // namespace

int CFlipGL::OverlaySheetOffset(int sheet, int thickness, float k, bool sine)
{
    const int steps = thickness - 1;
    if (steps <= 0)
        return 0;
    if (!sine) {
        const double u = static_cast<double>(sheet) / steps;
        return OverlayRound((1.5 * u - 0.5 * u * u) * steps * k);
    }
    if (steps == 1)
        return OverlayRound(sheet * static_cast<double>(k));
    const double bump = std::sin(sheet * kOverlayPi / steps) * std::min(steps, kOverlayMaxBump);
    return OverlayRound(sheet * static_cast<double>(k) - bump);
}

void CFlipGL::DrawOverlay(int thickness, float k, int overhang, int spineColumn, int outerColumn, int pageTop,
                          int pageBottom, _ESide side, bool sine)
{
    Q_UNUSED(pageTop);
    const int steps = thickness - 1;
    QMutexLocker lock(&m_BackBufferLock);
    if (!m_pRestingImage || steps <= 0)
        return;
    CFlipImage& raster = *m_pRestingImage;
    OverlayBrushScope brush(raster);
    const int dir = side == eSideLeft ? -1 : 1;
    const int v = overhang;

    for (int i = steps; i >= 1; --i) {
        const int off = OverlaySheetOffset(i, thickness, k, sine);
        const int inward = OverlaySheetOffset(i - 1, thickness, k, sine);
        const int x = outerColumn + dir * off;
        // The sheet runs a page width inward, but never past the spine.
        int xs = x - dir * m_PageWidth;
        xs = dir < 0 ? std::min(xs, spineColumn) : std::max(xs, spineColumn);
        const int bottom = pageBottom + m_StripHeight + i;
        const int top = bottom - m_PageHeight;

        OverlayLine(raster, i % 2 == 0 ? kOverlayLightSheet : kOverlayDarkSheet, x, top, x, bottom);
        raster.LineTo(xs, bottom);
        OverlayEdgeColumn(raster, xs, bottom, v, i == steps - 1 ? kOverlayCoverEdge : kOverlayPaper);

        // Sheets fanned more than a column apart: the gap shows the paper
        // between them.
        for (int j = off - 1; j >= inward + 1; --j) {
            const int c = x - dir * (off - j);
            const int cs = xs - dir * (off - j);
            OverlayLine(raster, kOverlaySheetGap, c, top, c, bottom);
            OverlayEdgeColumn(raster, cs, bottom, v, kOverlayPaper);
        }
    }

    const int innermost = pageBottom + m_StripHeight + 1;
    OverlayLine(raster, kOverlayCoverEdge, spineColumn, innermost, spineColumn, innermost + v + 4);
    raster.SetPixBPP(spineColumn, innermost + v + 1, 0);
}

void CFlipGL::DrawLeftCoverOverhang(int leftThickness, int rightThickness, float k, int overhang, int pageRight,
                                    int pageLeft, int pageTop, int pageBottom)
{
    QMutexLocker lock(&m_BackBufferLock);
    if (m_pRestingImage)
        OverlayCover(*m_pRestingImage, eSideLeft, leftThickness, rightThickness, k, overhang, pageRight, pageLeft,
                     pageTop + m_StripHeight, pageBottom + m_StripHeight);
}

void CFlipGL::DrawRightCoverOverhang(int leftThickness, int rightThickness, float k, int overhang, int pageLeft,
                                     int pageRight, int pageTop, int pageBottom)
{
    QMutexLocker lock(&m_BackBufferLock);
    if (m_pRestingImage)
        OverlayCover(*m_pRestingImage, eSideRight, rightThickness, leftThickness, k, overhang, pageLeft, pageRight,
                     pageTop + m_StripHeight, pageBottom + m_StripHeight);
}
