#include "testsupport/TestSupport.h"
#include "testsupport/Pixels.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <QImage>
#include <QtTest>

#include "curlfixtures.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"

using namespace CurlFixtures;

// The turning page's geometry: the tip's path, the bend profile, the B-spline
// basis, the column table along an edge, and the warp's column map, part
// rectangles and bounds (every write inside the destination, whatever the
// table and the part rectangles hold).
class TstCurlGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tipPosition_data();
    void tipPosition();
    void noDivisionBeforeFirstResize();

    void bendFactors_data();
    void bendFactors();
    void bendProfileIsSymmetricWithItsPeakNearAQuarter();
    void basisIsAPartitionOfUnity();

    void columnTableFollowsTheCurve();
    void columnTableStaysInsideItsLength();

    void columnMap_data();
    void columnMap();
    void warpWritesOnlyInsideBothPictures();
    void warpPartRectangles();
    void warpLaysEveryColumnAlongTheTable();
    void wholeTurnStaysInsideTheFrame_data();
    void wholeTurnStaysInsideTheFrame();
};

namespace {

using TestSupport::StoredPixel;

// The book of the worked examples: spine 400, base 450, page width 300.
void SetExampleBook(CFlipGL& renderer)
{
    renderer.m_SpineX = 400;
    renderer.m_BaseY = 450;
    renderer.m_PageWidth = 300;
    renderer.m_PageHeight = 300;
    renderer.m_StepsPerTurn = 600;
}

// A source picture whose pixel in column x is x (row r adds r << 16).
QImage CodedSource(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<quint32>(x) | (static_cast<quint32>(y) << 16);
    }
    return image;
}

// QImage::fill sets the top byte of a Format_RGB32 picture.
constexpr quint32 Untouched = 0xFFABCDEFu;

QImage Destination(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Untouched);
    return image;
}

// A fresh column table as the renderer makes it: every byte 0x80.
std::vector<tagPOINT> PresetTable(int entries)
{
    std::vector<tagPOINT> table(static_cast<size_t>(entries));
    std::memset(table.data(), 0x80, table.size() * sizeof(tagPOINT));
    return table;
}

} // namespace

void TstCurlGeometry::tipPosition_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QPoint>("tip");

    QTest::newRow("start: left outer corner") << 0 << QPoint(100, 450);
    QTest::newRow("quarter") << 150 << QPoint(250, 405);
    QTest::newRow("half: over the spine, 60 rows up") << 300 << QPoint(400, 390);
    QTest::newRow("end: right outer corner") << 600 << QPoint(700, 450);
    // A held page follows the pointer past either end.
    QTest::newRow("before the start") << -40 << QPoint(100, 450);
    QTest::newRow("past the end") << 640 << QPoint(700, 450);
}

void TstCurlGeometry::tipPosition()
{
    QFETCH(int, step);
    QFETCH(QPoint, tip);
    CFlipGL renderer;
    SetExampleBook(renderer);
    QCOMPARE(renderer.FlipTipPosition(step), tip);
}

void TstCurlGeometry::noDivisionBeforeFirstResize()
{
    // No steps per turn yet: every step is the start of a turn, and drawing
    // or sizing on it gives ordinary numbers.
    CFlipGL renderer;
    renderer.m_SpineX = 400;
    renderer.m_BaseY = 450;
    renderer.m_PageWidth = 300;
    QCOMPARE(renderer.FlipTipPosition(0), QPoint(100, 450));
    QCOMPARE(renderer.FlipTipPosition(300), QPoint(100, 450));
    QCOMPARE(renderer.FlipCurvDist(300), 0.0f);
    QCOMPARE(renderer.FlipCurvHeight(300), 0.0f);

    QWidget view;
    view.resize(600, 400);
    CFlipGL sized;
    sized.Create(&view, nullptr, nullptr);
    sized.ChangeSize(600, 400, 300, 350, 250, 300, 0, 0, QRect());
    // The tip counts as resting on the base: 350 - 300 - 20 = 30 rows spare.
    QCOMPARE(sized.m_StripHeight, 0);
    auto leaf = MakePage(250, 300, LeafInner, LeafOuter, false);
    sized.ClearFlips();
    sized.DrawFlip(leaf.get(), 0, 250, 0, 123, 2, true, CFlipGL::PartRect(0, 0, 300, 250),
                   CFlipGL::PartRect(0, -1, 0, 0));
}

void TstCurlGeometry::bendFactors_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("bend");

    QTest::newRow("start") << 0 << 0.0f;
    QTest::newRow("upright") << 300 << 0.0f;
    QTest::newRow("end") << 600 << 0.0f;
    QTest::newRow("t = 0.25") << 150 << 0.181f;
    QTest::newRow("t = 0.4") << 240 << 0.340f;
    QTest::newRow("t = 0.45") << 270 << 0.373f;
    QTest::newRow("t = 0.75") << 450 << 0.181f;
}

void TstCurlGeometry::bendFactors()
{
    QFETCH(int, step);
    QFETCH(float, bend);
    CFlipGL renderer;
    SetExampleBook(renderer);
    const float dist = renderer.FlipCurvDist(step);
    QVERIFY2(std::fabs(dist - bend) < 0.002f, qPrintable(QString::number(dist)));
    QCOMPARE(renderer.FlipCurvHeight(step), dist);
}

void TstCurlGeometry::bendProfileIsSymmetricWithItsPeakNearAQuarter()
{
    CFlipGL renderer;
    SetExampleBook(renderer);
    float peak = 0.0f;
    int peakStep = 0;
    for (int step = 0; step <= 600; ++step) {
        const float bend = renderer.FlipCurvDist(step);
        QVERIFY2(std::fabs(bend - renderer.FlipCurvDist(600 - step)) < 1e-4f,
                 qPrintable(QString::number(step)));
        if (bend > peak) {
            peak = bend;
            peakStep = step;
        }
    }
    QVERIFY2(peak > 0.385f && peak < 0.391f, qPrintable(QString::number(peak)));
    // Near t = 0.44 (or its mirror 0.56).
    QVERIFY2(qAbs(peakStep - 264) <= 6 || qAbs(peakStep - 336) <= 6, qPrintable(QString::number(peakStep)));
}

void TstCurlGeometry::basisIsAPartitionOfUnity()
{
    for (float t : {0.0f, 0.1f, 0.43f, 0.5f, 0.77f, 0.999f, 1.0f}) {
        float turn[6];
        CFlipGL::NURBSbasis(t, 6, CFlipGL::s_TurnKnots, 3, turn);
        QCOMPARE(turn[0] + turn[1] + turn[2], 1.0f);
        float bend[12];
        CFlipGL::NURBSbasis(t, 12, CFlipGL::s_BendKnots, 3, bend);
        float sum = 0.0f;
        for (int i = 0; i < 9; ++i)
            sum += bend[i];
        QVERIFY2(std::fabs(sum - 1.0f) < 1e-5f, qPrintable(QString::number(t)));
    }
    // The curve ends on its last control point.
    float turn[6];
    CFlipGL::NURBSbasis(1.0f, 6, CFlipGL::s_TurnKnots, 3, turn);
    QCOMPARE(turn[2], 1.0f);
    QCOMPARE(turn[0], 0.0f);
}

void TstCurlGeometry::columnTableFollowsTheCurve()
{
    CFlipGL renderer;
    // A straight, flat edge from column 10 to 20 on row 50.
    QPoint flat[3] = {QPoint(10, 50), QPoint(15, 50), QPoint(20, 50)};
    auto table = PresetTable(11 + 30);
    renderer.GenCurveNUBS(table.data(), int(table.size()), CFlipGL::s_TurnKnots, 6, flat, 3, 10);
    // Rows are truncated from single-precision sums, which may fall just
    // short of 50 between the control points.
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(table[size_t(i)].x, 10 + i);
        QVERIFY(table[size_t(i)].y == 50 || table[size_t(i)].y == 49);
    }
    QCOMPARE(table[0].y, 50);
    QCOMPARE(table[11].y, int(0x80808080u));

    // A sloped edge: each column keeps the lowest row on it, rows fall from
    // 40 at column 0 towards 60 at column 20 (the interpolation between two
    // samples divides by the columns spanned, so it stops a little short).
    QPoint slope[3] = {QPoint(0, 40), QPoint(10, 50), QPoint(20, 60)};
    table = PresetTable(21 + 30);
    renderer.GenCurveNUBS(table.data(), int(table.size()), CFlipGL::s_TurnKnots, 6, slope, 3, 10);
    QCOMPARE(table[0].y, 40);
    QCOMPARE(table[20].x, 20);
    QVERIFY(table[20].y >= 57 && table[20].y <= 60);
    QCOMPARE(table[21].y, int(0x80808080u));
    for (int i = 1; i <= 20; ++i)
        QVERIFY(table[size_t(i)].y >= table[size_t(i - 1)].y);
}

void TstCurlGeometry::columnTableStaysInsideItsLength()
{
    // A curve wider than the table it is given: the entries past the end
    // stay untouched (the guard entries after it keep their marker).
    CFlipGL renderer;
    QPoint wide[3] = {QPoint(0, 10), QPoint(100, 0), QPoint(200, 10)};
    auto table = PresetTable(40);
    table[20] = tagPOINT{-7, -7};
    renderer.GenCurveNUBS(table.data(), 20, CFlipGL::s_TurnKnots, 6, wide, 3, 10);
    QCOMPARE(table[19].x, 19);
    QCOMPARE(table[20].x, -7);
    QCOMPARE(table[20].y, -7);
}

void TstCurlGeometry::columnMap_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("map");

    QTest::newRow("10 columns into 4") << 0 << 10 << QList<int>{0, 3, 6, 9};
    QTest::newRow("4 columns into 8") << 0 << 4 << QList<int>{0, 0, 1, 1, 2, 2, 2, 3};
    QTest::newRow("into 2: both ends") << 0 << 300 << QList<int>{0, 299};
    QTest::newRow("from column 5") << 5 << 9 << QList<int>{5, 6, 7, 8};
}

void TstCurlGeometry::columnMap()
{
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(QList<int>, map);
    const int n = int(map.size());

    // A flat table: curl column i lies in destination column i, row 0; the
    // coded source shows which of its columns landed there.
    QImage source = CodedSource(300, 4);
    QImage dest = Destination(n + 2, 6);
    auto table = PresetTable(n + 30);
    for (int i = 0; i < n; ++i)
        table[size_t(i)] = tagPOINT{i, 0};
    PerformWarpNonP4(&dest, dest.width(), dest.height(), &source, source.width(), source.height(),
                     first, end, n, table.data(), CFlipGL::PartRect(0, 0, 4, n),
                     CFlipGL::PartRect(0, -1, 0, 0), 4, 4);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(int(StoredPixel(dest, i, 0) & 0xFFFF), map.at(i));
        QCOMPARE(StoredPixel(dest, i, 3) >> 16, 3u);
    }
    QCOMPARE(StoredPixel(dest, n, 0), Untouched);
    QCOMPARE(StoredPixel(dest, 0, 4), Untouched);
}

void TstCurlGeometry::warpWritesOnlyInsideBothPictures()
{
    // A table whose entries push rows above and below the destination, one
    // column out of it, and entries the curve never reached (still 0x80 in
    // every byte: used as they are, they would write about 2^31 rows away).
    QImage source = CodedSource(8, 6);
    QImage dest = Destination(20, 10);
    auto table = PresetTable(6 + 30);
    table[0] = tagPOINT{4, -3}; // rows -3 .. 2: only page rows 3 .. 5 land
    table[1] = tagPOINT{5, 0};
    table[2] = tagPOINT{6, 8};  // rows 8 .. 13: only page rows 0 .. 1 land
    table[4] = tagPOINT{8, 1};
    // table[3] and table[5] were never reached.
    PerformWarpNonP4(&dest, dest.width(), dest.height(), &source, source.width(), source.height(),
                     0, 6, 6, table.data(), CFlipGL::PartRect(0, 0, 100, 50),
                     CFlipGL::PartRect(-20, 0, 3, 6), 4, 4);

    int written = 0;
    for (int y = 0; y < dest.height(); ++y) {
        for (int x = 0; x < dest.width(); ++x) {
            if (StoredPixel(dest, x, y) != Untouched)
                ++written;
        }
    }
    // Columns 4, 5, 6 and 8 of the destination: 3 + 6 + 2 + 6 rows.
    QCOMPARE(written, 17);
    QCOMPARE(StoredPixel(dest, 4, 0), 0x00030000u);  // page row 3, source column 0
    QCOMPARE(StoredPixel(dest, 5, 5), 0x00050001u);
    QCOMPARE(StoredPixel(dest, 6, 9), 0x00010002u);
    QCOMPARE(StoredPixel(dest, 7, 4), Untouched);
    QCOMPARE(StoredPixel(dest, 8, 1), 0x00000004u);  // map 0, 1, 2, 3, 4, 5 for 6 into 6

    // A part whose left column the curve never reached places nothing, and
    // a table placing every column right of the destination writes nothing.
    QImage clean = Destination(20, 10);
    PerformWarpNonP4(&clean, clean.width(), clean.height(), &source, source.width(),
                     source.height(), 0, 6, 6, table.data(), CFlipGL::PartRect(0, 3, 6, 6),
                     CFlipGL::PartRect(0, -1, 0, 0), 4, 4);
    auto far = PresetTable(6 + 30);
    for (int i = 0; i < 6; ++i)
        far[size_t(i)] = tagPOINT{30 + i, 0};
    PerformWarpNonP4(&clean, clean.width(), clean.height(), &source, source.width(),
                     source.height(), 0, 6, 6, far.data(), CFlipGL::PartRect(0, 0, 6, 6),
                     CFlipGL::PartRect(0, -1, 0, 0), 4, 4);
    for (int y = 0; y < clean.height(); ++y) {
        for (int x = 0; x < clean.width(); ++x)
            QCOMPARE(StoredPixel(clean, x, y), Untouched);
    }
}

void TstCurlGeometry::warpPartRectangles()
{
    QImage source = CodedSource(10, 10);
    auto table = PresetTable(10 + 30);
    for (int i = 0; i < 10; ++i)
        table[size_t(i)] = tagPOINT{i, 0};

    // Part 1 only (part 2's left column is -1): rows 0 .. 3 of curl columns
    // 2 .. 5.
    QImage dest = Destination(10, 10);
    PerformWarpNonP4(&dest, 10, 10, &source, 10, 10, 0, 10, 10, table.data(),
                     CFlipGL::PartRect(0, 2, 4, 6), CFlipGL::PartRect(5, -1, 10, 10), 4, 4);
    QCOMPARE(StoredPixel(dest, 2, 0), 0x00000002u);
    QCOMPARE(StoredPixel(dest, 5, 3), 0x00030005u);
    QCOMPARE(StoredPixel(dest, 6, 0), Untouched);
    QCOMPARE(StoredPixel(dest, 2, 4), Untouched);
    QCOMPARE(StoredPixel(dest, 1, 0), Untouched);
    QCOMPARE(StoredPixel(dest, 0, 7), Untouched);

    // With part 2 set, its rows 5 .. 9 of all columns are drawn as well.
    PerformWarpNonP4(&dest, 10, 10, &source, 10, 10, 0, 10, 10, table.data(),
                     CFlipGL::PartRect(0, 2, 4, 6), CFlipGL::PartRect(5, 0, 10, 10), 4, 4);
    QCOMPARE(StoredPixel(dest, 0, 7), 0x00070000u);
    QCOMPARE(StoredPixel(dest, 9, 9), 0x00090009u);
    QCOMPARE(StoredPixel(dest, 0, 4), Untouched);
}

void TstCurlGeometry::warpLaysEveryColumnAlongTheTable()
{
    // Curl columns in stairs of 5 at different row offsets, some running
    // above the destination and some below it, one the curve never reached;
    // the first 12 read consecutive source columns, the others a map that
    // repeats and skips columns, as a compressed page does, and at the end
    // runs past the source's last column.
    const int columns = 36;
    QImage source = CodedSource(40, 37);
    QImage dest = Destination(50, 45);
    auto table = PresetTable(columns + 30);
    std::vector<long> map(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        if (c != 20)
            table[size_t(c)] = tagPOINT{5 + c, (c / 5) * 3 - 7};
        map[size_t(c)] = c < 12 ? c : 12 + (c - 12) * 7 / 5;
    }
    table[33].y = 30;
    const int top = 2;
    const int bottom = 35;
    WarpNonP4Src32Dest32(&source, source.width(), source.height(), &dest, dest.width(), dest.height(),
                         table.data(), map.data(), CFlipGL::PartRect(top, 0, bottom, columns));

    // Each curl column's page rows land in its destination column, moved
    // down by its row offset; nothing else is written.
    QImage expected = Destination(50, 45);
    for (int c = 0; c < columns; ++c) {
        if (c == 20 || map[size_t(c)] >= source.width())
            continue;
        for (int r = top; r < bottom; ++r) {
            const int y = r + table[size_t(c)].y;
            if (y >= 0 && y < expected.height())
                reinterpret_cast<quint32*>(expected.scanLine(y))[5 + c] =
                    static_cast<quint32>(map[size_t(c)]) | (static_cast<quint32>(r) << 16);
        }
    }
    for (int y = 0; y < dest.height(); ++y) {
        for (int x = 0; x < dest.width(); ++x) {
            if (StoredPixel(dest, x, y) != StoredPixel(expected, x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(StoredPixel(dest, x, y), 8, 16)
                                     .arg(StoredPixel(expected, x, y), 8, 16)));
        }
    }
}

void TstCurlGeometry::wholeTurnStaysInsideTheFrame_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("overhang");
    QTest::newRow("one sheet") << 0 << 0;
    QTest::newRow("bundle of 8, cover") << 8 << 8;
}

void TstCurlGeometry::wholeTurnStaysInsideTheFrame()
{
    QFETCH(int, thickness);
    QFETCH(int, overhang);
    // A book filling a small view, so the curl and its edges run past every
    // side of the frame during the turn (the sanitizers watch the writes).
    CurlBook book(260, 200, 130, 190, 120, 185, 0);
    book.ComposeRestingBook();
    auto leaf = MakePage(120 + overhang, 185 + 2 * overhang, LeafInner, LeafOuter, false);
    CFlipGL& r = *book.m_Renderer;
    for (int step = -5; step <= r.m_StepsPerTurn + 5; ++step) {
        r.ClearFlips();
        r.DrawFlip(leaf.get(), 0, 120 + overhang, overhang, step, thickness, true,
                   CFlipGL::PartRect(0, 0, 185 + 2 * overhang, 500), CFlipGL::PartRect(0, -1, 0, 0));
    }
    QCOMPARE(book.Frame().size(), QSize(260, 200 + r.m_StripHeight));
}

BREVADO_TEST_CLASS(TstCurlGeometry)
#include "tst_curlgeometry.moc"
