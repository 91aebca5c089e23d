// The curl of a turning page: where its free corner is at a step, how its top
// and bottom edges bend, how its picture is laid along the top edge, and the
// edges of a thick bundle. All of it spans on the animation thread.

#include "flipview/CFlipGL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <QImage>

#include "flipview/CFlipImage.h"

const float CFlipGL::s_TurnKnots[6] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
const float CFlipGL::s_BendKnots[12] = {0.0f,  0.0f,  0.0f,  0.15f, 0.43f, 0.5f,
                                        0.5f,  0.57f, 0.85f, 1.0f,  1.0f,  1.0f};

namespace {

// Rows of the bend profile's control points; only these enter the bend.
constexpr int kBendRows[9] = {0, 35, 60, 150, 0, 150, 60, 35, 0};
constexpr float kBendScale = 0.0029f;
// How far above the base the tip's path bends: the tip rises 60 rows at half
// a turn.
constexpr int kTipLift = 120;
constexpr int kCurveOrder = 3;
constexpr int kCurveSegments = 10;
// The column table has room for the curve running past the spine.
constexpr int kTableSpare = 30;

constexpr int kBlack = static_cast<int>(0xFF000000u);
constexpr int kWhite = static_cast<int>(0xFFFFFFFFu);

// Every byte of a fresh column table entry is 0x80: a row below any real one,
// so the first row written wins. An entry still holding it was never reached
// by the curve.
constexpr int kUnsetEntry = static_cast<int>(0x80808080u);

// Rounds to the nearest integer, halves away from zero.
int Round(float value)
{
    return static_cast<int>(std::lround(value));
}

// t of a step: the share of the turn done. Steps past either end count as
// that end (a held page follows the pointer unclamped), and without steps per
// turn (before the first resize) every step counts as the start.
float TurnFraction(int step, int stepsPerTurn)
{
    if (stepsPerTurn <= 0 || step <= 0)
        return 0.0f;
    if (step >= stepsPerTurn)
        return 1.0f;
    return static_cast<float>(step) / static_cast<float>(stepsPerTurn);
}

// A curve's point at t; the control points are knotCount - order.
template <typename Point>
void CurvePoint(float t, const float* knots, int knotCount, const Point* points, int order,
                float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    float basis[16];
    if (knotCount > 16)
        return;
    CFlipGL::NURBSbasis(t, knotCount, knots, order, basis);
    for (int i = 0; i < knotCount - order; ++i) {
        x += basis[i] * static_cast<float>(points[i].x);
        y += basis[i] * static_cast<float>(points[i].y);
    }
}

// One curl column of the warp, checked against both pictures: the offset of
// its destination pixel for page row 0, its source column and the page rows
// rlo .. rhi - 1 that land inside the destination.
struct WarpColumn
{
    std::int64_t m_DestOffset;
    int m_Source;
    int m_RowLow;
    int m_RowHigh;
};

// Neighbouring warp columns that land in one stretch of the same
// destination rows.
struct WarpSpan
{
    std::int64_t m_DestOffset;
    // Where its columns start in the list of source columns.
    int m_First;
    int m_Length;
    int m_RowLow;
    int m_RowHigh;
    // Its source columns follow one another.
    bool m_Consecutive;
};

// Page rows the warp copies at once where every span lands inside.
constexpr int kWarpRowsAtOnce = 4;

// One span for Rows page rows from sourceRow on, to destination rows from
// to on: a block copy per row where its source columns follow one another,
// else each column's source read from the map once for all the rows.
template <int Rows>
void CopySpanRows(const WarpSpan& span, const int* map, const quint32* sourceRow, std::int64_t sourceStride,
                  quint32* to, std::int64_t destStride)
{
    const int* const columns = map + span.m_First;
    const int length = span.m_Length;
    if (span.m_Consecutive) {
        for (int row = 0; row < Rows; ++row)
            std::memcpy(to + row * destStride, sourceRow + row * sourceStride + columns[0],
                        static_cast<size_t>(length) * 4);
        return;
    }
    const quint32* from[Rows];
    quint32* into[Rows];
    for (int row = 0; row < Rows; ++row) {
        from[row] = sourceRow + row * sourceStride;
        into[row] = to + row * destStride;
    }
    for (int k = 0; k < length; ++k) {
        const int column = columns[k];
        for (int row = 0; row < Rows; ++row)
            into[row][k] = from[row][column];
    }
}

bool Is32Bit(const QImage* image)
{
    return image && !image->isNull() && image->depth() == 32;
}

// The warp of one part rectangle over map columns 0 .. mapLength - 1; answers
// the destination area written.
QRect WarpPart(QImage* source, long sourceWidth, long sourceHeight, QImage* dest, long destWidth,
               long destHeight, const _TPoint* table, const long* columnMap, long mapLength,
               QRect part)
{
    if (!Is32Bit(source) || !Is32Bit(dest) || !table || !columnMap)
        return QRect();
    sourceWidth = std::min<long>(sourceWidth, source->width());
    sourceHeight = std::min<long>(sourceHeight, source->height());
    destWidth = std::min<long>(destWidth, dest->width());
    destHeight = std::min<long>(destHeight, dest->height());

    // Top row, left column, bottom row, right column; bottom and right are
    // the first not drawn.
    const long top = std::max<long>(part.top(), 0);
    const long bottom = std::min<long>(part.bottom(), sourceHeight);
    const long left = std::max<long>(part.left(), 0);
    const long right = std::min<long>(part.right(), mapLength);
    if (top >= bottom || left >= right)
        return QRect();
    // The part's columns start at the table's column for its left edge; a
    // table the curve never reached there places nothing.
    if (table[left].y == kUnsetEntry)
        return QRect();
    const std::int64_t firstColumn = static_cast<std::int64_t>(table[left].x) - left;

    const std::int64_t destStride = dest->bytesPerLine() / 4;
    const std::int64_t sourceStride = source->bytesPerLine() / 4;

    std::vector<WarpColumn> columns;
    columns.reserve(static_cast<size_t>(right - left));
    long rowLowAll = bottom;
    long rowHighAll = top;
    long commonLow = top;
    long commonHigh = bottom;
    std::int64_t minX = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t minY = minX;
    std::int64_t maxY = maxX;
    for (long c = left; c < right; ++c) {
        const int rowOffset = table[c].y;
        if (rowOffset == kUnsetEntry)
            continue;
        const std::int64_t x = firstColumn + c;
        const long sourceColumn = columnMap[c];
        if (x < 0 || x >= destWidth || sourceColumn < 0 || sourceColumn >= sourceWidth)
            continue;
        const std::int64_t offset = rowOffset;
        const long rowLow = static_cast<long>(std::max<std::int64_t>(top, -offset));
        const long rowHigh = static_cast<long>(std::min<std::int64_t>(bottom, destHeight - offset));
        if (rowLow >= rowHigh)
            continue;
        columns.push_back(WarpColumn{static_cast<std::int64_t>(rowOffset) * destStride + x,
                                     static_cast<int>(sourceColumn), static_cast<int>(rowLow),
                                     static_cast<int>(rowHigh)});
        rowLowAll = std::min(rowLowAll, rowLow);
        rowHighAll = std::max(rowHighAll, rowHigh);
        commonLow = std::max(commonLow, rowLow);
        commonHigh = std::min(commonHigh, rowHigh);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min<std::int64_t>(minY, rowLow + static_cast<std::int64_t>(rowOffset));
        maxY = std::max<std::int64_t>(maxY, rowHigh - 1 + static_cast<std::int64_t>(rowOffset));
    }
    if (columns.empty())
        return QRect();

    // Neighbouring columns that land in the same destination rows form a
    // span: per page row its pixels go to one stretch of one destination row,
    // read through the column map, or copied as one block where the map spans
    // through consecutive source columns (an uncompressed stretch of page).
    std::vector<int> sourceColumns;
    sourceColumns.reserve(columns.size());
    std::vector<WarpSpan> spans;
    spans.reserve(columns.size());
    for (const WarpColumn& col : columns) {
        const int index = static_cast<int>(sourceColumns.size());
        sourceColumns.push_back(col.m_Source);
        if (!spans.empty()) {
            WarpSpan& span = spans.back();
            if (col.m_DestOffset == span.m_DestOffset + span.m_Length && col.m_RowLow == span.m_RowLow
                && col.m_RowHigh == span.m_RowHigh) {
                if (col.m_Source != sourceColumns[static_cast<size_t>(index - 1)] + 1)
                    span.m_Consecutive = false;
                ++span.m_Length;
                continue;
            }
        }
        spans.push_back(WarpSpan{col.m_DestOffset, index, 1, col.m_RowLow, col.m_RowHigh, true});
    }

    quint32* const out = reinterpret_cast<quint32*>(dest->bits());
    const quint32* const in = reinterpret_cast<const quint32*>(source->constBits());
    const int* const map = sourceColumns.data();
    const WarpSpan* const first = spans.data();
    const WarpSpan* const last = first + spans.size();
    long r = rowLowAll;
    while (r < rowHighAll) {
        // Page row r lands in destination row r + the span's row offset,
        // which m_DestOffset holds; only the sum is a pixel of the picture.
        const quint32* sourceRow = in + r * sourceStride;
        const std::int64_t rowBase = static_cast<std::int64_t>(r) * destStride;
        // Inside the common rows every span lands inside: no test per span,
        // and several rows go at once, each source column read from the
        // column map once for all of them.
        if (r >= commonLow && r + kWarpRowsAtOnce <= commonHigh) {
            for (const WarpSpan* span = first; span != last; ++span)
                CopySpanRows<kWarpRowsAtOnce>(*span, map, sourceRow, sourceStride,
                                              out + (rowBase + span->m_DestOffset), destStride);
            r += kWarpRowsAtOnce;
            continue;
        }
        const bool everySpan = r >= commonLow && r < commonHigh;
        for (const WarpSpan* span = first; span != last; ++span) {
            if (!everySpan && (r < span->m_RowLow || r >= span->m_RowHigh))
                continue;
            CopySpanRows<1>(*span, map, sourceRow, sourceStride, out + (rowBase + span->m_DestOffset),
                            destStride);
        }
        ++r;
    }
    return QRect(QPoint(static_cast<int>(minX), static_cast<int>(minY)),
                 QPoint(static_cast<int>(maxX), static_cast<int>(maxY)));
}

// The column map: curlWidth curl columns onto source columns a .. b - 1,
// nearest neighbour with the rounding error carried along.
std::vector<long> ColumnMap(long a, long b, long curlWidth)
{
    std::vector<long> map(static_cast<size_t>(curlWidth) + 1, a);
    float position = static_cast<float>(a);
    const float step = static_cast<float>(b - a - 1) / static_cast<float>(curlWidth - 1);
    float error = 0.0f;
    for (long i = 0; i < curlWidth; ++i) {
        const long v = static_cast<long>(position);
        long column = v;
        error += position - static_cast<float>(v);
        position += step;
        if (error >= 1.0f) {
            error -= 1.0f;
            column = v + 1;
        }
        map[static_cast<size_t>(i)] = std::min(column, b - 1);
    }
    return map;
}

// The warp with the area it wrote.
QRect Warp(QImage* dest, long destWidth, long destHeight, QImage* source, long sourceWidth,
           long sourceHeight, long a, long b, long curlWidth, const _TPoint* table, QRect part1,
           QRect part2)
{
    if (curlWidth < 2 || b <= a || !Is32Bit(dest) || !Is32Bit(source) || !table)
        return QRect();
    const std::vector<long> map = ColumnMap(a, b, curlWidth);
    QRect written = WarpPart(source, sourceWidth, sourceHeight, dest, destWidth, destHeight, table,
                             map.data(), curlWidth, part1);
    if (part2.left() != -1)
        written |= WarpPart(source, sourceWidth, sourceHeight, dest, destWidth, destHeight, table,
                            map.data(), curlWidth, part2);
    return written;
}

} // namespace

void CFlipGL::NURBSbasis(float t, int knotCount, const float* knots, int order, float* basis)
{
    if (knotCount < 2)
        return;
    for (int i = 0; i < knotCount - 1; ++i)
        basis[i] = knots[i] <= t && t < knots[i + 1] ? 1.0f : 0.0f;
    basis[knotCount - 1] = 0.0f;
    for (int d = 2; d <= order; ++d) {
        for (int i = 0; i < knotCount - d; ++i) {
            const float first =
                basis[i] != 0.0f ? (t - knots[i]) * basis[i] / (knots[i + d - 1] - knots[i]) : 0.0f;
            const float second = basis[i + 1] != 0.0f ? (knots[i + d] - t) * basis[i + 1]
                                                            / (knots[i + d] - knots[i + 1])
                                                      : 0.0f;
            basis[i] = first + second;
        }
    }
    // The curve ends exactly on its last control point.
    if (t == knots[knotCount - 1] && knotCount - order - 1 >= 0)
        basis[knotCount - order - 1] = 1.0f;
}

QPoint CFlipGL::FlipTipPosition(int step)
{
    const float t = TurnFraction(step, m_StepsPerTurn);
    const tagPOINT points[3] = {{m_SpineX - m_PageWidth, m_BaseY},
                                {m_SpineX, m_BaseY - kTipLift},
                                {m_SpineX + m_PageWidth, m_BaseY}};
    float x = 0.0f;
    float y = 0.0f;
    CurvePoint(t, s_TurnKnots, 6, points, kCurveOrder, x, y);
    return QPoint(Round(x), Round(y));
}

float CFlipGL::FlipCurvDist(int step)
{
    const float t = TurnFraction(step, m_StepsPerTurn);
    float basis[12];
    NURBSbasis(t, 12, s_BendKnots, kCurveOrder, basis);
    float sum = 0.0f;
    for (int i = 0; i < 9; ++i)
        sum += basis[i] * static_cast<float>(kBendRows[i]);
    return kBendScale * sum;
}

float CFlipGL::FlipCurvHeight(int step)
{
    return FlipCurvDist(step);
}

void CFlipGL::GenCurveNUBS(tagPOINT* table, int tableLength, const float* knots, int knotCount,
                           QPoint* points, int order, int samples)
{
    if (!table || tableLength <= 0 || samples <= 0)
        return;
    const int count = knotCount - order;
    if (!points || count <= 0)
        return;
    std::vector<tagPOINT> controls(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        controls[static_cast<size_t>(i)] = tagPOINT{points[i].x(), points[i].y()};
    float previousX = 0.0f;
    float previousY = 0.0f;
    int firstColumn = 0;
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        float x = 0.0f;
        float y = 0.0f;
        CurvePoint(t, knots, knotCount, controls.data(), order, x, y);
        if (i == 0) {
            previousX = x;
            previousY = y;
            firstColumn = static_cast<int>(x);
        }
        const int from = static_cast<int>(previousX);
        const int span = static_cast<int>(x) - from + 1;
        // A curve running backwards (span <= 0) fills nothing.
        for (int m = 0; m < span; ++m) {
            const int c = from + m;
            const float row = previousY + (static_cast<float>(c) - previousX) * (y - previousY)
                                              / static_cast<float>(span);
            const int index = std::max(c - firstColumn, 0);
            if (index >= tableLength)
                break;
            if (static_cast<float>(table[index].y) < row)
                table[index] = tagPOINT{c, static_cast<int>(row)};
        }
        previousX = x;
        previousY = y;
    }
}

void CFlipGL::DrawNUBS(const float* knots, int knotCount, tagPOINT* points, int order, int samples)
{
    CFlipImage* frame = m_pFrameImage.get();
    if (!frame || samples <= 0)
        return;
    const int previous = frame->SetBrush(kBlack);
    QRect drawn;
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        float x = 0.0f;
        float y = 0.0f;
        CurvePoint(t, knots, knotCount, points, order, x, y);
        const QPoint at(Round(x), Round(y));
        if (i == 0)
            frame->MoveTo(at.x(), at.y());
        frame->LineTo(at.x(), at.y());
        drawn |= QRect(at, QSize(1, 1));
    }
    frame->SetBrush(previous);
    FrameDrawn(drawn);
}

void CFlipGL::DrawNUBSAntialiased32bit(const float* knots, int knotCount, tagPOINT* points,
                                       int order, int samples, int)
{
    DrawNUBS(knots, knotCount, points, order, samples);
}

void CFlipGL::DrawNUBSAntialiased16bit(const float* knots, int knotCount, tagPOINT* points,
                                       int order, int samples, int)
{
    DrawNUBS(knots, knotCount, points, order, samples);
}

void CFlipGL::DrawThicknessAndShadow(int thickness, int overhang, const float* knots,
                                     int knotCount, QPoint* points, int order, int samples,
                                     bool rightSide)
{
    if (thickness <= 0)
        return;
    QPoint bottom[3];
    for (int i = 0; i < 3; ++i)
        bottom[i] = points[i] + QPoint(0, m_PageHeight + overhang);
    const int tipEnd = rightSide ? 2 : 0;
    const int dir = rightSide ? 1 : -1;
    bottom[tipEnd].rx() += dir;
    for (int pass = 0; pass < thickness / 2 + 1; ++pass) {
        bottom[1] += QPoint(dir, 1);
        bottom[tipEnd] += QPoint(2 * dir, 2);
        tagPOINT curve[3];
        for (int i = 0; i < 3; ++i)
            curve[i] = tagPOINT{bottom[i].x(), bottom[i].y()};
        (this->*m_CurveDrawer)(knots, knotCount, curve, order, samples, 0);
        const QPoint end = bottom[tipEnd];
        DrawLine(end.x() - dir, end.y() - 1, end.x() - dir, end.y() - m_PageHeight - 1, kWhite, false);
        DrawLine(end.x(), end.y(), end.x(), end.y() - m_PageHeight, kBlack, false);
    }
}

void CFlipGL::DrawFlip(CFlipImage* page, int firstColumn, int endColumn, int overhang, int step,
                       int thickness, bool, QRect part1, QRect part2)
{
    if (!m_pFrameImage)
        return;
    const QPoint tip = FlipTipPosition(step);
    const float bendD = FlipCurvDist(step);
    const float bendH = FlipCurvHeight(step);
    const int v = overhang;
    const int dy = m_BaseY - tip.y();
    const int dx = tip.x() - m_SpineX;
    const int top = m_BaseY - m_PageHeight - v;
    const float fdx = static_cast<float>(dx);
    const float fdy = static_cast<float>(dy);

    // The top edge: from the spine to the tip, bulging upwards between them.
    QPoint edge[3];
    const bool rightSide = dx > 0;
    if (rightSide) {
        edge[0] = QPoint(m_SpineX, top);
        edge[1] = QPoint(m_SpineX + Round(fdx * bendD - fdy * bendH),
                         top - Round(fdy * bendD + fdx * bendH));
        edge[2] = QPoint(tip.x() - 1, top - dy);
    } else {
        edge[0] = QPoint(tip.x() + 1, top - dy);
        edge[1] = QPoint(m_SpineX + Round(fdx * bendD + fdy * bendH),
                         top - Round(fdy * bendD - fdx * bendH));
        edge[2] = QPoint(m_SpineX, top);
    }

    DrawThicknessAndShadow(thickness, v, s_TurnKnots, 6, edge, kCurveOrder, kCurveSegments, rightSide);

    const int curlWidth = std::abs(dx);
    const int tableLength = curlWidth + kTableSpare;
    std::vector<tagPOINT> table(static_cast<size_t>(tableLength));
    std::memset(table.data(), 0x80, table.size() * sizeof(tagPOINT));
    GenCurveNUBS(table.data(), tableLength, s_TurnKnots, 6, edge, kCurveOrder, kCurveSegments);

    if (curlWidth > 1 && page) {
        QImage* dest = m_pFrameImage->GetImage();
        QImage* source = page->GetImage();
        const QRect written = Warp(dest, dest->width(), dest->height(), source, source->width(),
                                   source->height(), firstColumn, endColumn, curlWidth, table.data(),
                                   part1, part2);
        FrameDrawn(written);
    }

    tagPOINT curve[3];
    for (int i = 0; i < 3; ++i)
        curve[i] = tagPOINT{edge[i].x(), edge[i].y()};
    (this->*m_CurveDrawer)(s_TurnKnots, 6, curve, kCurveOrder, kCurveSegments, 0);
    for (tagPOINT& point : curve)
        point.y += m_PageHeight + 2 * v;
    (this->*m_CurveDrawer)(s_TurnKnots, 6, curve, kCurveOrder, kCurveSegments, 0);

    // The page's free edge.
    DrawLine(tip.x(), tip.y() + v, tip.x(), tip.y() - m_PageHeight - v, kBlack, false);
}

void PerformWarpNonP4(QImage* dest, long destWidth, long destHeight, QImage* source,
                      long sourceWidth, long sourceHeight, long firstColumn, long endColumn,
                      long curlWidth, _TPoint* table, QRect part1, QRect part2, long, long)
{
    Warp(dest, destWidth, destHeight, source, sourceWidth, sourceHeight, firstColumn, endColumn,
         curlWidth, table, part1, part2);
}

void WarpNonP4Src32Dest32(QImage* source, long sourceWidth, long sourceHeight, QImage* dest,
                          long destWidth, long destHeight, _TPoint* table, long* columnMap,
                          QRect part)
{
    // The caller vouches that the part's columns lie inside the map.
    WarpPart(source, sourceWidth, sourceHeight, dest, destWidth, destHeight, table, columnMap,
             std::max<long>(part.right(), 0), part);
}
