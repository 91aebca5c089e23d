/*
 * Draws on CFlipImage rasters, most only a few pixels wide, and compares the stored pixels with
 * shapes or blocks worked out beforehand; ProcessTransparentImage is checked in the same way.
 * Where a slot has a partner ending in _data, Qt Test runs the partner first to fill a table, then
 * calls the slot once for each row, which QFETCH reads by column name. A new raster is opaque
 * white, so the helpers take white to mean "not drawn on" when they turn pictures into text or
 * compare a pasted block with its source. Each slot builds its own raster, so no state passes
 * between tests.
 */
#include "testsupport/TestSupport.h"
#include "testsupport/Pixels.h"

#include <climits>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QtTest>

#include "flipview/CFlipImage.h"

// Checks the raster's pixels after each drawing operation on small rasters:
// the worked line and fill shapes, tiling, clipping of every copy against both
// pictures, the transparent key and the brush protocol.
class TstFlipImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction_data();
    void construction();
    void setBrushColourKeepsValueExactly();

    void lines_data();
    void lines();
    void lineMovesPen();

    void fillColour_data();
    void fillColour();
    void fillPicture_data();
    void fillPicture();
    void brushProtocolRestoresOwnPicture();

    void paste_data();
    void paste();
    void pasteConvertsNarrowSource();
    void pasteOntoItselfOverlapping();

    void pasteTransparent_data();
    void pasteTransparent();

    void resize_data();
    void resize();
    void stretchFrom_data();
    void stretchFrom();

    void processTransparentImage();
    void processTransparentImageOnlyWhereBothCover();

    void lockIsRecursiveAndExclusive();
};

namespace {

using TestSupport::largestChannelDifference;
using TestSupport::StoredPixel;

constexpr quint32 OpaqueWhite = 0xFFFFFFFFu;
// Has a non-zero top byte, so a test can tell the value stored as given from the same colour
// stored with its top byte cleared, 0x00102030.
constexpr quint32 Ink = 0xFF102030u;

// Lets the tests see the pen and the mutex.
class ProbeRaster : public CFlipImage
{
public:
    using CFlipImage::CFlipImage;
    using CFlipImage::m_Mutex;
    using CFlipImage::m_PenX;
    using CFlipImage::m_PenY;
};

// One text row per raster row: '#' where the pixel holds the value, '.'
// elsewhere; a failed comparison shows the whole shape.
QStringList shape(const QImage& image, quint32 value)
{
    // The whole 32-bit value has to match: a pixel holding 0x00102030 prints as '.' when the
    // search is for Ink. Rows are added from the top down, so the index in the list is y.
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += StoredPixel(image, x, y) == value ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

bool allPixels(const QImage& image, quint32 value)
{
    // The top byte counts here too, so white with a zero top byte is not OpaqueWhite. A picture
    // without pixels passes, so its size needs a check of its own.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (StoredPixel(image, x, y) != value)
                return false;
    return true;
}

// A source whose every pixel tells where it came from.
QImage codedSource(int w, int h)
{
    // The low byte is x and the next one y, so pixel (3, 4) holds 0xA0000403; values stay distinct
    // while both are below 256. The top byte 0xA0 is neither 0 nor 0xFF, which shows whether a
    // copy keeps it and means that no coded pixel equals opaque white.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<quint32*>(image.scanLine(y))[x] = 0xA0000000u | quint32(y << 8) | quint32(x);
    return image;
}

// The raster must hold the source block starting at `from` inside `area` and
// stay white everywhere else.
void verifyCopied(const QImage& raster, const QImage& source, QRect area, QPoint from)
{
    // Walks the whole raster and not just the area, so a stray write outside the block is found as
    // well. A null area contains no point, so passing one demands a raster that is white
    // throughout, and the source is then not read.
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            // With area (2, 1, 2, 2) and from (3, 4), raster pixel (3, 2) must equal source pixel
            // (3 + 3 - 2, 4 + 2 - 1) = (4, 5).
            const quint32 expected = area.contains(x, y)
                ? StoredPixel(source, from.x() + x - area.x(), from.y() + y - area.y())
                : OpaqueWhite;
            if (StoredPixel(raster, x, y) != expected) {
                // QFAIL returns from this helper only, so the first wrong pixel ends the
                // comparison while the calling slot carries on.
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x).arg(y)
                                     .arg(StoredPixel(raster, x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected, 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

} // namespace

void TstFlipImage::construction_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QSize>("size");

    // Width and height are raised to the minimum of 5 separately: 3 x 100 keeps its height, and -7
    // x 6 keeps its 6.
    QTest::newRow("0 x 0 is 5 x 5") << 0 << 0 << QSize(5, 5);
    QTest::newRow("3 x 100 is 5 x 100") << 3 << 100 << QSize(5, 100);
    QTest::newRow("negative") << -7 << 6 << QSize(5, 6);
    QTest::newRow("as asked") << 9 << 7 << QSize(9, 7);
    QTest::newRow("the size of a screen") << 1920 << 1080 << QSize(1920, 1080);
}

void TstFlipImage::construction()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QSize, size);

    CFlipImage raster(w, h);
    QCOMPARE(raster.GetImage()->size(), size);
    QCOMPARE(raster.GetImage()->format(), QImage::Format_RGB32);
    QVERIFY(allPixels(*raster.GetImage(), OpaqueWhite));
    // A copy written to is a picture of its own.
    QImage copy = *raster.GetImage();
    // QImage copies share their data until one of them is written to. The fill has to detach the
    // copy and leave the raster's pixels white.
    copy.fill(0u);
    QVERIFY(allPixels(*raster.GetImage(), OpaqueWhite));

    CFlipImage plain;
    QCOMPARE(plain.GetImage()->size(), QSize(5, 5));
    QVERIFY(allPixels(*plain.GetImage(), OpaqueWhite));
}

void TstFlipImage::setBrushColourKeepsValueExactly()
{
    CFlipImage raster(6, 5);
    // SetBrush returns the colour it replaces, so this first call also shows that a new raster
    // starts with an opaque white brush.
    QCOMPARE(raster.SetBrush(0x00123456), int(OpaqueWhite));
    QCOMPARE(raster.SetBrush(int(Ink)), 0x00123456);
    QCOMPARE(raster.SetBrush(0x00123456), int(Ink));

    // Colours are stored with their top byte as given, even a zero one.
    raster.FillRect(0, 0, 1, 1);
    QCOMPARE(StoredPixel(*raster.GetImage(), 0, 0), 0x00123456u);
}

void TstFlipImage::lines_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("expected");

    // A straight line leaves out its larger coordinate whichever way it runs: (2, 2) to (2, 6) and
    // the reverse both set rows 2 to 5. Drawn upwards, it is therefore the start that stays unset.
    const QStringList vertical{ ".....", ".....", "..#..", "..#..", "..#..", "..#..", ".....", "....." };
    QTest::newRow("vertical down leaves out its end")
        << QSize(5, 8) << QPoint(2, 2) << QPoint(2, 6) << vertical;
    QTest::newRow("vertical up sets the same pixels")
        << QSize(5, 8) << QPoint(2, 6) << QPoint(2, 2) << vertical;

    const QStringList horizontal{ ".....", "#####", "....." , ".....", "....." };
    QTest::newRow("horizontal clipped at both ends")
        << QSize(5, 5) << QPoint(-3, 1) << QPoint(9, 1) << horizontal;
    QTest::newRow("horizontal backwards")
        << QSize(5, 5) << QPoint(9, 1) << QPoint(-3, 1) << horizontal;

    const QStringList none{ ".....", ".....", ".....", ".....", "....." };
    QTest::newRow("zero length") << QSize(5, 5) << QPoint(2, 2) << QPoint(2, 2) << none;
    QTest::newRow("straight, outside") << QSize(5, 5) << QPoint(-4, -1) << QPoint(9, -1) << none;
    // Starts at column 6 because column 5, the far edge of a raster 5 wide, still takes part in
    // joining the samples.
    QTest::newRow("sloped, outside") << QSize(5, 5) << QPoint(6, 0) << QPoint(9, 4) << none;

    // Column c carries the rows from its own sample to the middle of the step
    // on either side.
    const QStringList steep{
        "#.........", "##........", ".#........", ".##.......", "..#.......",
        "..##......", "...#......", "...##.....", "....#.....", ".........." };
    // The line is sampled once in each column, here at rows 0, 2, 4, 6 and 8. The middle of the
    // step from row 0 to row 2 is row 1, so column 0 sets rows 0 and 1, and column 1 sets rows 1
    // to 3. Unlike a straight line, this sloped one sets both of its ends.
    QTest::newRow("(0,0) to (4,8)") << QSize(10, 10) << QPoint(0, 0) << QPoint(4, 8) << steep;
    QTest::newRow("(4,8) to (0,0)") << QSize(10, 10) << QPoint(4, 8) << QPoint(0, 0) << steep;

    // The exact row grows by 0.25 a column and is cut to a whole number: columns 0 to 3 sample row
    // 0, columns 4 to 7 row 1 and column 8 row 2. The middle of a one-row step is cut too, so
    // between columns 3 and 4 it is row 0, and column 4 is the one that sets both rows.
    const QStringList shallow{ "#####....", "....#####", "........#", ".........", "........." };
    QTest::newRow("shallow") << QSize(9, 5) << QPoint(0, 0) << QPoint(8, 2) << shallow;

    // The middle goes to the smaller row here as well. Between column 0 at row 4 and column 1 at
    // row 3 it is row 3, so column 0 sets rows 3 and 4, and column 1 gets its second pixel from
    // the next step.
    const QStringList rising{ "...##", "..##.", ".##..", "##...", "#...." };
    QTest::newRow("rising") << QSize(5, 5) << QPoint(0, 4) << QPoint(4, 0) << rising;

    // Samples on the far edges (column W, row H) are kept and joined, though
    // only their in-raster half is drawn.
    const QStringList edge{ "...#.", "...##", "....#", "....#", "....." };
    // The samples are (3, 0), (4, 2) and (5, 4). Column 5 lies outside the raster, but the step
    // towards it takes column 4 down to the middle row 3; without that sample column 4 would stop
    // at row 2.
    QTest::newRow("sample on the right edge")
        << QSize(5, 5) << QPoint(3, 0) << QPoint(5, 4) << edge;

    // Clipping must not bend the line: it still follows row = 2 * column, through (0, 0), (1, 2)
    // and (2, 4). Column 2 would reach down to row 5, which is cut off.
    const QStringList clipped{ "#....", "##...", ".#...", ".##..", "..#.." };
    QTest::newRow("clipped at both ends")
        << QSize(5, 5) << QPoint(-2, -4) << QPoint(6, 12) << clipped;

    // The ends are 2^32 - 1 apart on each axis, more than an int can hold, so the slope cannot
    // come from plain int differences. What shows is a line of slope one, with each column joined
    // to the row above its sample.
    const QStringList diagonal{ "##...", ".##..", "..##.", "...##", "....#" };
    QTest::newRow("extreme ends do not overflow")
        << QSize(5, 5) << QPoint(INT_MIN, INT_MIN) << QPoint(INT_MAX, INT_MAX) << diagonal;
}

void TstFlipImage::lines()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, expected);

    CFlipImage raster(size.width(), size.height());
    const int previous = raster.SetBrush(int(Ink));
    raster.MoveTo(from.x(), from.y());
    raster.LineTo(to.x(), to.y());
    raster.SetBrush(previous);
    QCOMPARE(shape(*raster.GetImage(), Ink), expected);
}

void TstFlipImage::lineMovesPen()
{
    ProbeRaster raster(6, 6);
    raster.SetBrush(int(Ink));
    raster.MoveTo(1, 1);
    // The pen takes the end exactly as given, even when the line has no length or, as with (-20,
    // 30) below, ends outside the raster.
    raster.LineTo(1, 1);
    QCOMPARE(QPoint(raster.m_PenX, raster.m_PenY), QPoint(1, 1));
    raster.LineTo(4, 1);
    raster.LineTo(4, 4);
    // Going left from (4, 4), the row grows by 26/24 a column, so column 3 samples row 5 and
    // column 2 row 6. Row 6 is the far edge of this raster, and the sample still counts: its step
    // sets (2, 5).
    raster.LineTo(-20, 30);
    QCOMPARE(QPoint(raster.m_PenX, raster.m_PenY), QPoint(-20, 30));
    raster.MoveTo(3, 5);
    QCOMPARE(QPoint(raster.m_PenX, raster.m_PenY), QPoint(3, 5));

    // Each segment starts where the one before ended, so the corner (4, 1)
    // left out by the first segment is drawn by the second.
    QCOMPARE(shape(*raster.GetImage(), Ink),
             (QStringList{ "......", ".####.", "....#.", "....#.", "...##.", "..##.." }));
}

void TstFlipImage::fillColour_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("asRect");
    QTest::addColumn<QStringList>("expected");

    const QStringList none{ "......", "......", "......", "......", "......" };
    // A negative corner is moved to 0 and the size is not reduced by the part that lay outside: x
    // = -3 with width 4 fills columns 0 to 3, not column 0 alone.
    QTest::newRow("(-3,0,4,2) keeps its size") << QRect(-3, 0, 4, 2) << false
        << QStringList{ "####..", "####..", "......", "......", "......" };
    QTest::newRow("negative y too") << QRect(1, -9, 2, 3) << false
        << QStringList{ ".##...", ".##...", ".##...", "......", "......" };
    QTest::newRow("clipped right and bottom") << QRect(3, 3, 10, 10) << false
        << QStringList{ "......", "......", "......", "...###", "...###" };
    QTest::newRow("rectangle form") << QRect(1, 1, 2, 3) << true
        << QStringList{ "......", ".##...", ".##...", ".##...", "......" };
    QTest::newRow("whole raster") << QRect(0, 0, 6, 5) << false
        << QStringList{ "######", "######", "######", "######", "######" };
    QTest::newRow("zero width") << QRect(0, 0, 0, 3) << false << none;
    // QRect hands back a negative width or height unchanged, so the fill really receives -2.
    QTest::newRow("negative height") << QRect(1, 4, 3, -2) << false << none;
    QTest::newRow("starts at the right edge") << QRect(6, 0, 2, 2) << false << none;
    QTest::newRow("starts below") << QRect(0, 9, 2, 2) << false << none;
    // QRect stores its right edge as x + w - 1, here INT_MAX - 9; a size of INT_MAX would overflow
    // inside QRect before the fill is reached. The fill is cut to 4 columns and 3 rows.
    QTest::newRow("huge size") << QRect(2, 2, INT_MAX - 10, INT_MAX - 10) << false
        << QStringList{ "......", "......", "..####", "..####", "..####" };
}

void TstFlipImage::fillColour()
{
    QFETCH(QRect, rect);
    QFETCH(bool, asRect);
    QFETCH(QStringList, expected);

    CFlipImage raster(6, 5);
    const int previous = raster.SetBrush(int(Ink));
    if (asRect)
        raster.FillRect(rect);
    else
        raster.FillRect(rect.x(), rect.y(), rect.width(), rect.height());
    raster.SetBrush(previous);
    QCOMPARE(shape(*raster.GetImage(), Ink), expected);
}

void TstFlipImage::fillPicture_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QImage::Format>("format");

    // Neither 10 nor 7 is a multiple of 3, so the last column and the last row show tiles that are
    // cut off.
    QTest::newRow("whole raster, 3 x 3 tiles") << QRect(0, 0, 10, 7) << QImage::Format_RGB32;
    QTest::newRow("brush of another format") << QRect(0, 0, 10, 7) << QImage::Format_RGB888;
    // Tiles are laid from the raster's origin, not from the rectangle's corner, so raster pixel
    // (4, 2) shows brush pixel (1, 2).
    QTest::newRow("inner rectangle keeps the origin's tiling")
        << QRect(4, 2, 4, 3) << QImage::Format_RGB32;
    QTest::newRow("negative corner") << QRect(-2, -2, 5, 4) << QImage::Format_ARGB32;
}

void TstFlipImage::fillPicture()
{
    QFETCH(QRect, rect);
    QFETCH(QImage::Format, format);

    // Nine different colours, so any misplaced tile shows.
    QImage brush(3, 3, QImage::Format_RGB32);
    // The greys run from 0x151515 to 9 * 0x15 = 0xBD in each channel, so none carries into the
    // next byte and none is white. Brush pixel (2, 1) is number 6 and holds 0x7E7E7E.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            reinterpret_cast<quint32*>(brush.scanLine(y))[x] = 0xFF000000u | quint32((y * 3 + x + 1) * 0x151515);
    brush = brush.convertToFormat(format);
    // The raster holds 32-bit pixels whatever the brush's format, so the brush is converted back
    // to give the expected values.
    const QImage brush32 = brush.convertToFormat(QImage::Format_RGB32);

    CFlipImage raster(10, 7);
    // The raster keeps the pointer itself, as the comparison with &brush below shows. The picture
    // must outlive its use as a brush, and the previous pointer has to be put back afterwards.
    QImage* previous = raster.SetBrush(&brush);
    raster.FillRect(rect);
    QCOMPARE(raster.SetBrush(previous), &brush);

    // A negative corner is raised to 0 with the size kept.
    QRect area(qMax(rect.x(), 0), qMax(rect.y(), 0), rect.width(), rect.height());
    area &= QRect(0, 0, 10, 7);
    const QImage& image = *raster.GetImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const quint32 expected = area.contains(x, y) ? StoredPixel(brush32, x % 3, y % 3) : OpaqueWhite;
            QVERIFY2(StoredPixel(image, x, y) == expected,
                     qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TstFlipImage::brushProtocolRestoresOwnPicture()
{
    CFlipImage raster(6, 5);
    // A null picture leaves the brush as it is and returns the current picture, so such a call
    // serves as a way to read it.
    QImage* own = raster.SetBrush(static_cast<QImage*>(nullptr));

    // Null and empty pictures change nothing: the colour brush stays.
    QImage empty;
    QCOMPARE(raster.SetBrush(&empty), own);
    raster.SetBrush(int(Ink));
    QCOMPARE(raster.SetBrush(static_cast<QImage*>(nullptr)), own);
    raster.FillRect(0, 0, 2, 1);
    QCOMPARE(shape(*raster.GetImage(), Ink).first(), QStringLiteral("##...."));

    {
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(0xFFFF0000u);
        QImage* previous = raster.SetBrush(&red);
        QCOMPARE(previous, own);
        raster.FillRect(0, 1, 6, 1);
        // The old pointer goes back before the block ends, because red is destroyed there and the
        // raster would be left with a dangling brush.
        QCOMPARE(raster.SetBrush(previous), &red);
    }
    QCOMPARE(shape(*raster.GetImage(), 0xFFFF0000u).at(1), QStringLiteral("######"));

    // The borrowed picture is gone; the raster's own one is the brush again,
    // and the colour brush is unchanged by picture brushes.
    QCOMPARE(raster.SetBrush(static_cast<QImage*>(nullptr)), own);
    QCOMPARE(raster.SetBrush(int(OpaqueWhite)), int(Ink));
    raster.FillRect(0, 0, 6, 5);
    QVERIFY(allPixels(*raster.GetImage(), OpaqueWhite));
}

void TstFlipImage::paste_data()
{
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<QRect>("target");  // dx, dy and the asked w, h
    QTest::addColumn<QPoint>("from");   // sx, sy
    QTest::addColumn<QRect>("area");    // what lands in the 6 x 5 raster
    QTest::addColumn<QPoint>("areaFrom");

    // Rows that must leave the raster untouched use this null rectangle as their area.
    const QRect nothing;
    // A width or height of -1 asks for the source's full extent. Zero and other negative sizes,
    // such as the -3 below, paste nothing.
    QTest::newRow("whole small source") << QSize(3, 2) << QRect(1, 1, -1, -1) << QPoint(0, 0)
                                        << QRect(1, 1, 3, 2) << QPoint(0, 0);
    QTest::newRow("larger source: its top-left part")
        << QSize(10, 10) << QRect(0, 0, -1, -1) << QPoint(0, 0) << QRect(0, 0, 6, 5) << QPoint(0, 0);
    QTest::newRow("inner block") << QSize(8, 8) << QRect(2, 1, 2, 2) << QPoint(3, 4)
                                 << QRect(2, 1, 2, 2) << QPoint(3, 4);
    QTest::newRow("clipped at right and bottom") << QSize(8, 8) << QRect(4, 3, 5, 5) << QPoint(0, 0)
                                                 << QRect(4, 3, 2, 2) << QPoint(0, 0);
    QTest::newRow("negative target raised, source kept")
        << QSize(4, 4) << QRect(-2, -1, -1, -1) << QPoint(0, 0) << QRect(0, 0, 4, 4) << QPoint(0, 0);
    // The block is cut to the raster before it is checked against the source. The full width is 9,
    // the raster has room for 6 - 2 = 4 columns, and 2 + 4 fits within 9, so four columns land.
    QTest::newRow("full width from an offset, clipped by the raster")
        << QSize(9, 9) << QRect(2, 0, -1, 3) << QPoint(2, 0) << QRect(2, 0, 4, 3) << QPoint(2, 0);

    QTest::newRow("sx + w beyond the source") << QSize(4, 4) << QRect(0, 0, 3, 2) << QPoint(2, 0)
                                              << nothing << QPoint();
    // Here -1 means all 4 columns, not those left after sx. The raster cuts nothing, 1 + 4 exceeds
    // the source's 4, and the whole paste is refused.
    QTest::newRow("full width from an offset") << QSize(4, 4) << QRect(0, 0, -1, -1) << QPoint(1, 0)
                                               << nothing << QPoint();
    QTest::newRow("negative sx") << QSize(4, 4) << QRect(0, 0, 2, 2) << QPoint(-1, 0)
                                 << nothing << QPoint();
    QTest::newRow("negative sy") << QSize(4, 4) << QRect(0, 0, 2, 2) << QPoint(0, -3)
                                 << nothing << QPoint();
    QTest::newRow("negative width") << QSize(4, 4) << QRect(0, 0, -3, 2) << QPoint(0, 0)
                                    << nothing << QPoint();
    QTest::newRow("zero height") << QSize(4, 4) << QRect(0, 0, 2, 0) << QPoint(0, 0)
                                 << nothing << QPoint();
    QTest::newRow("target at the right edge") << QSize(4, 4) << QRect(6, 0, -1, -1) << QPoint(0, 0)
                                              << nothing << QPoint();
    QTest::newRow("target below") << QSize(4, 4) << QRect(0, 40, -1, -1) << QPoint(0, 0)
                                  << nothing << QPoint();
    // Cut to the raster, the block is 6 x 5, still more than the 4 x 4 source. Nothing is copied,
    // not even the part that the source could supply.
    QTest::newRow("oversized block") << QSize(4, 4) << QRect(0, 0, 100, 100) << QPoint(0, 0)
                                     << nothing << QPoint();
    // INT_MAX + 2 does not fit in an int, so a range check built on that sum would overflow and
    // could let the block through.
    QTest::newRow("huge source position") << QSize(4, 4) << QRect(0, 0, 2, 2)
                                          << QPoint(INT_MAX, INT_MAX) << nothing << QPoint();
}

void TstFlipImage::paste()
{
    QFETCH(QSize, sourceSize);
    QFETCH(QRect, target);
    QFETCH(QPoint, from);
    QFETCH(QRect, area);
    QFETCH(QPoint, areaFrom);

    QImage source = codedSource(sourceSize.width(), sourceSize.height());
    CFlipImage raster(6, 5);
    raster.Paste(&source, target.x(), target.y(), from.x(), from.y(), target.width(),
                 target.height());
    verifyCopied(*raster.GetImage(), source, area, areaFrom);

    // A null source has to leave the result of the first paste as it was.
    raster.Paste(nullptr, 0, 0, 0, 0, -1, -1);
    verifyCopied(*raster.GetImage(), source, area, areaFrom);
}

void TstFlipImage::pasteConvertsNarrowSource()
{
    QImage narrow(3, 2, QImage::Format_RGB888);
    narrow.fill(QColor(10, 200, 30));
    narrow.setPixelColor(1, 1, QColor(250, 5, 7));

    CFlipImage raster(6, 5);
    raster.Paste(&narrow, 2, 2, 0, 0, -1, -1);
    // RGB888 has no alpha, so the conversion gives each pixel the top byte 0xFF, and the raster
    // must hold exactly that. The one odd pixel, (1, 1), has to arrive at (3, 3).
    verifyCopied(*raster.GetImage(), narrow.convertToFormat(QImage::Format_ARGB32),
                 QRect(2, 2, 3, 2), QPoint(0, 0));
}

void TstFlipImage::pasteOntoItselfOverlapping()
{
    CFlipImage raster(6, 5);
    QImage* image = raster.GetImage();
    *image = codedSource(6, 5).convertToFormat(QImage::Format_RGB32);
    const QImage before = image->copy();

    // Source and target are the same picture and overlap in columns 1 to 3. A plain copy from left
    // to right would read columns it had already overwritten and spread column 0 across the block.
    raster.Paste(image, 1, 0, 0, 0, 4, 5);
    for (int y = 0; y < 5; ++y) {
        QCOMPARE(StoredPixel(*image, 0, y), StoredPixel(before, 0, y));
        for (int x = 1; x < 5; ++x)
            QCOMPARE(StoredPixel(*image, x, y), StoredPixel(before, x - 1, y));
        QCOMPARE(StoredPixel(*image, 5, y), StoredPixel(before, 5, y));
    }
}

void TstFlipImage::pasteTransparent_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("key");
    QTest::addColumn<QStringList>("expected");

    // The source row by row: 'W' opaque white, 'w' white with a zero top
    // byte, 'h' white with top byte 0x80, 'i' the ink, 'b' black with a zero
    // top byte. The raster's 6 x 5 pixels are printed with the same letters
    // and '.' for untouched white.
    QTest::newRow("white key at (1,1)") << QPoint(1, 1) << 0x00FFFFFFu
        << QStringList{ "......", "...i..", ".b.b..", "......", "......" };
    // Only the low three bytes of key and pixel are compared, so 'W', 'h' and 'w' all match white,
    // and just 'i' and 'b' are drawn.
    QTest::newRow("key's top byte is ignored") << QPoint(1, 1) << 0xFFFFFFFFu
        << QStringList{ "......", "...i..", ".b.b..", "......", "......" };
    QTest::newRow("negative corner raised, read from origin") << QPoint(-4, -1) << 0x00FFFFFFu
        << QStringList{ "..i...", "b.b...", "......", "......", "......" };
    // Only the source's first two pixels, 'W' and 'h', fall inside the raster, and both match the
    // key.
    QTest::newRow("clipped to white only") << QPoint(4, 4) << 0x00FFFFFFu
        << QStringList{ "......", "......", "......", "......", "......" };
    QTest::newRow("clipped at right and bottom") << QPoint(3, 3) << 0x00FFFFFFu
        << QStringList{ "......", "......", "......", ".....i", "...b.b" };
    // The key is the ink's colour, so 'i' is left out although its own top byte is 0xFF. 'W' and
    // 'h' are both stored as 0x00FFFFFF, because written pixels lose their top byte.
    QTest::newRow("other key writes white without its top byte") << QPoint(0, 0) << 0x00102030u
        << QStringList{ "ww....", "bwb...", "......", "......", "......" };
    QTest::newRow("at the right edge") << QPoint(6, 0) << 0x00FFFFFFu
        << QStringList{ "......", "......", "......", "......", "......" };
}

void TstFlipImage::pasteTransparent()
{
    QFETCH(QPoint, at);
    QFETCH(uint, key);
    QFETCH(QStringList, expected);

    const QHash<QChar, quint32> colours{
        { QLatin1Char('W'), 0xFFFFFFFFu }, { QLatin1Char('w'), 0x00FFFFFFu },
        { QLatin1Char('h'), 0x80FFFFFFu }, { QLatin1Char('i'), Ink },
        { QLatin1Char('b'), 0x00000000u } };
    const QStringList sourceRows{ "Whi", "bwb" };
    QImage source(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            reinterpret_cast<quint32*>(source.scanLine(y))[x] = colours.value(sourceRows[y][x]);

    CFlipImage raster(6, 5);
    raster.PasteTransparent(&source, at.x(), at.y(), key);

    QStringList drawn;
    const QImage& image = *raster.GetImage();
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // Apart from opaque white, which looks the same as an untouched pixel, a value stored
            // with its top byte still set prints as '?' and fails the comparison.
            const quint32 value = StoredPixel(image, x, y);
            if (value == OpaqueWhite)
                row += QLatin1Char('.');
            else if (value == 0x00FFFFFFu)
                row += QLatin1Char('w');
            else if (value == (Ink & 0x00FFFFFFu))
                row += QLatin1Char('i');
            else if (value == 0)
                row += QLatin1Char('b');
            else
                row += QLatin1Char('?');
        }
        drawn << row;
    }
    QCOMPARE(drawn, expected);
}

void TstFlipImage::resize_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("kept");

    // The size asked for, not the one after raising to 5, decides whether there is work to do. 3 x
    // 3 differs from the current 5 x 5, so the raster is rebuilt in white though its size stays
    // the same.
    QTest::newRow("3 x 3 rebuilds at 5 x 5") << QSize(3, 3) << false << QSize(5, 5) << false;
    QTest::newRow("same size does nothing") << QSize(5, 5) << false << QSize(5, 5) << true;
    QTest::newRow("larger, not smooth") << QSize(8, 6) << false << QSize(8, 6) << false;
    QTest::newRow("larger, smooth") << QSize(10, 8) << true << QSize(10, 8) << true;
    // A smooth resize scales the old picture to the raised size, 5 x 9, where one that is not
    // smooth starts again in white.
    QTest::newRow("smaller than 5, smooth") << QSize(2, 9) << true << QSize(5, 9) << true;
    QTest::newRow("to a screen, not smooth") << QSize(1920, 1080) << false << QSize(1920, 1080) << false;
}

void TstFlipImage::resize()
{
    QFETCH(QSize, asked);
    QFETCH(bool, smooth);
    QFETCH(QSize, size);
    QFETCH(bool, kept);

    CFlipImage raster;
    QImage* image = raster.GetImage();
    const int previous = raster.SetBrush(int(0xFF2040C0u));
    raster.FillRect(0, 0, 5, 5);
    raster.SetBrush(previous);

    raster.Resize(asked.width(), asked.height(), smooth);
    // The picture object stays the same, so pointers to it stay valid.
    QCOMPARE(raster.GetImage(), image);
    QCOMPARE(image->size(), size);
    QCOMPARE(image->format(), QImage::Format_RGB32);
    if (kept) {
        // A single colour scales to itself.
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                QCOMPARE(StoredPixel(*image, x, y) & 0x00FFFFFFu, 0x002040C0u);
    } else {
        QVERIFY(allPixels(*image, OpaqueWhite));
    }
}

void TstFlipImage::stretchFrom_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("raster");

    QTest::newRow("enlarged") << QSize(64, 48) << QSize(300, 200);
    QTest::newRow("the same size") << QSize(80, 60) << QSize(80, 60);
    // A row that shrinks the picture on either axis, like this one and the next, is checked only
    // against the smooth scale with its tolerance.
    QTest::newRow("reduced") << QSize(400, 300) << QSize(90, 70);
    QTest::newRow("narrower and taller") << QSize(120, 40) << QSize(70, 90);
    QTest::newRow("a screen, in bands of rows") << QSize(512, 512) << QSize(1920, 1080);
}

void TstFlipImage::stretchFrom()
{
    QFETCH(QSize, source);
    QFETCH(QSize, raster);

    // Stripes and a gradient, so that a misplaced or unfiltered pixel shows.
    QImage picture(source, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            picture.setPixel(x, y, qRgb((x / 4) % 2 ? 230 : 20, 255 * y / source.height(), 128));

    CFlipImage target(raster.width(), raster.height());
    target.StretchFrom(picture);
    const QImage expected = picture.scaled(raster, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage* result = target.GetImage();
    QCOMPARE(result->size(), raster);
    QCOMPARE(result->format(), QImage::Format_RGB32);
    // As a smooth scale of the picture looks, within rounding.
    const int worst = largestChannelDifference(*result, expected);
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("a channel off by %1").arg(worst)));
    if (source.width() <= raster.width() && source.height() <= raster.height()) {
        // Drawn in bands, it is what one filtered drawing of the whole
        // gives, with no seam between the bands.
        QImage whole(raster, QImage::Format_RGB32);
        QPainter painter(&whole);
        // The new picture's memory is not initialised. Source mode replaces each pixel instead of
        // blending with it, so nothing of that memory shows in the result.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(whole.rect(), picture);
        painter.end();
        QCOMPARE(*result, whole);
    }

    // A null picture changes nothing.
    const QImage before = result->copy();
    target.StretchFrom(QImage());
    QCOMPARE(*result, before);
}

void TstFlipImage::processTransparentImage()
{
    QPixmap pixmap(6, 4);
    pixmap.fill(Qt::white);
    {
        // The block destroys the painter before toImage() reads the pixmap.
        QPainter painter(&pixmap);
        painter.fillRect(QRect(1, 1, 3, 2), Qt::black);
    }
    QImage picture = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // The pixmap tells where, and the picture is changed: pixels that are white in the pixmap
    // become 0x00FFFFFF, while the black ones keep 0xFF000000.
    ProcessTransparentImage(&pixmap, &picture);

    QCOMPARE(shape(picture, 0x00FFFFFFu),
             (QStringList{ "######", "#...##", "#...##", "######" }));
    QCOMPARE(shape(picture, 0xFF000000u),
             (QStringList{ "......", ".###..", ".###..", "......" }));

    // What it is for: a paste with the key leaves only what was drawn.
    CFlipImage raster(8, 6);
    // Pasting at (1, 1) moves the black block from columns 1 to 3 to columns 2 to 4 and one row
    // down. Its pixels arrive as zero because the paste clears the top byte.
    raster.PasteTransparent(&picture, 1, 1, CFlipImage::TransparentKey);
    QCOMPARE(shape(*raster.GetImage(), 0x00000000u),
             (QStringList{ "........", "........", "..###...", "..###...", "........", "........" }));
}

void TstFlipImage::processTransparentImageOnlyWhereBothCover()
{
    QPixmap pixmap(3, 2);
    pixmap.fill(Qt::white);
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Ink);
    // The picture holds no white of its own, so the key can only come from the pixmap's white. It
    // covers 3 x 2 pixels, and the rest of the 5 x 4 picture keeps the ink.
    ProcessTransparentImage(&pixmap, &picture);
    QCOMPARE(shape(picture, 0x00FFFFFFu), (QStringList{ "###..", "###..", ".....", "....." }));

    QImage narrow(2, 2, QImage::Format_RGB888);
    narrow.fill(Qt::black);
    // A 24-bit pixel has no top byte to clear, so the picture is expected to become a 32-bit one,
    // seen through the same pointer. This time the picture is the smaller of the two and sets the
    // limit.
    ProcessTransparentImage(&pixmap, &narrow);
    QCOMPARE(narrow.depth(), 32);
    QCOMPARE(shape(narrow, 0x00FFFFFFu), (QStringList{ "##", "##" }));

    // These calls pass by returning; no comparison follows them.
    ProcessTransparentImage(nullptr, &picture);
    ProcessTransparentImage(&pixmap, nullptr);
}

void TstFlipImage::lockIsRecursiveAndExclusive()
{
    ProbeRaster raster;
    raster.Lock();
    raster.Lock();

    // The attempt needs a second thread, since a recursive mutex would grant this thread another
    // lock at once. tryLock() returns without waiting, and a lock it gains is released in the
    // thread that took it.
    auto otherThreadGets = [&raster] {
        bool got = false;
        QThread* thread = QThread::create([&raster, &got] {
            got = raster.m_Mutex.tryLock();
            if (got)
                raster.m_Mutex.unlock();
        });
        thread->start();
        // Waiting for the thread to finish comes before reading got, which that thread writes.
        const bool finished = thread->wait(10000);
        delete thread;
        return finished && got;
    };

    // Two locks need two unlocks: after the first the mutex is still held, and only the second
    // lets the other thread in.
    raster.UnLock();
    QVERIFY(!otherThreadGets());
    raster.UnLock();
    QVERIFY(otherThreadGets());
}

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file and not in a header.
BREVADO_TEST_CLASS(TstFlipImage)
#include "tst_flipimage.moc"
