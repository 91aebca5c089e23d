/*
 * Checks picture frames and picture effects by working on small images and comparing single
 * pixels, rectangles and regions with values worked out by hand. Most frame painting tests run
 * ptkFrameConfigure, which sets the frame up and fits its rectangle, then ptkFramePainted, which
 * paints it on a white sheet, and sample the result with ptkFrameAt. The effect tests call the
 * functions of CImageItem directly on images they build themselves. The order is settings, then
 * fitting, then painting, because each step relies on the one before. Tests share only constants
 * and helpers: each builds its own frames, items and images.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include "ptkpage/CFrameImage.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CUtil.h"

namespace {

// Every frame test paints around a 100 x 50 picture whose band starts at
// (20, 20): L = T = 20, R = 120 + 2b, B = 70 + 2b for the even width b.
constexpr int ptkFrameLeft = 20;
// Several tests repeat this 20 as a local L or T or in probe points such as (20, 20) and (19, 19),
// so moving the frame means changing those numbers too.
constexpr int ptkFrameTop = 20;

// Sets up a frame whose outer box is just large enough for a 100 x 50 picture plus its band, so
// that the picture is fitted at scale 1 and band positions can be counted in whole pixels.
void ptkFrameConfigure(CFrameImage& frame, int style, int corner, int width, int radius)
{
    frame.setFrameStyle(CFrameImage::IntToFrmstyle(style));
    frame.setFrameCorner(CFrameImage::IntToFrmcorner(corner));
    // The width is set before the radius because a radius is checked against the width in force at
    // that moment: 33 at width 8 is cut to 31, and widening the band afterwards does not bring it
    // back.
    frame.setFrameWidth(width);
    frame.setCornerRadius(radius);
    // An odd width takes up the next even number of pixels in the layout: 9 gives b = 10, while 8
    // stays 8.
    const int b = width + (width & 1);
    frame.m_OuterWidth = 100 + 2 * b;
    frame.m_OuterHeight = 50 + 2 * b;
    frame.m_PictureRect.setTopLeft(QPoint(ptkFrameLeft, ptkFrameTop));
    // Fitting comes last since it depends on the style, width, outer size and top left set above.
    // With a band of width 8 the rectangle runs from (28, 28) to (128, 78); style 0 reserves no
    // band, so there the picture grows beyond 100 x 50.
    frame.CountPicture(100, 50);
}

// The sheet must hold the largest frame used here: even width 10 ends at R = 140 and B = 90, which
// leaves white around it for the probes outside the band.
QImage ptkFrameWhite()
{
    // A new QImage has undefined contents, so the fill is needed before white can mean untouched.
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Takes the frame by reference so that a test can look at the regions left in it after painting.
QImage ptkFramePainted(CFrameImage& frame)
{
    QImage image = ptkFrameWhite();
    QPainter painter(&image);
    frame.PaintFrame(painter);
    // The painter is ended before the image is handed back, so that no painter is still active on
    // it.
    painter.end();
    return image;
}

// Building the colour from a plain pixel value drops its alpha, so the result compares equal to a
// colour given as red, green and blue alone.
QColor ptkFrameAt(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

QImage ptkFrameUniform(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// White stands for "not painted" in the tests, so a frame colour under test must differ from it.
const QColor ptkFrameWhiteColour(255, 255, 255);
const QColor ptkFrameShadowGrey(128, 128, 128);

} // namespace

// The painted picture frame and the picture item's effects (bevel, shadow,
// transparency mask).
class TestPtkFrame : public QObject
{
    Q_OBJECT

private slots:
    // --- Frame settings and fitting ---
    void widthAndRadiusRules_data();
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
    // supplies the rows for the slot with the same name before the ending, so the two must be
    // renamed together.
    void widthAndRadiusRules();
    void enumConversions();
    void countPicture_data();
    void countPicture();
    void frameRecordKeepsRawNumbers();
    void pictureIsSetOnceAndDrawnInItsRectangle();

    // --- Frame painting ---
    void bevelledBandLines();
    void bandCornersAndHole_data();
    void bandCornersAndHole();
    void createRoundRectRegionCutsAllCorners();
    void gradientRings_data();
    void gradientRings();
    void cornerTestsPerStep_data();
    void cornerTestsPerStep();
    void paintKeepsPainterState();

    // --- Effects ---
    void colourFactors_data();
    void colourFactors();
    void bevelOnPlainPicture();
    void bevelFollowsShape();
    void bevelEdgeTurningIntoKey();
    void bevelDegenerateInputs();
    void transparentMask();
    void shadowLines_data();
    void shadowLines();
    void shadowOffOrEmpty();
};

// --- Frame settings and fitting ---

void TestPtkFrame::widthAndRadiusRules_data()
{
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("startRadius");
    QTest::addColumn<bool>("setWidth");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("radius");

    // The width is held between 4 and 240, and going past either end gives that end.
    QTest::newRow("width 3 becomes 4") << 8 << 10 << true << 3 << 4 << 10;
    QTest::newRow("width 241 becomes 240") << 8 << 10 << true << 241 << 240 << 10;
    QTest::newRow("negative width becomes 4") << 8 << 10 << true << -5 << 4 << 10;
    // At width 240 only the fixed range of 0 to 90 matters for the radius, as four times the width
    // is far above it.
    QTest::newRow("radius -1 becomes 0") << 240 << 10 << false << -1 << 240 << 0;
    QTest::newRow("radius 91 becomes 90") << 240 << 10 << false << 91 << 240 << 90;
    // The radius may be at most four times the width; a larger one becomes one less than that
    // product. At width 8 the limit is 32, so 40 becomes 4 * 8 - 1 = 31.
    QTest::newRow("radius 40 at width 8 becomes 31") << 8 << 10 << false << 40 << 8 << 31;
    // The limit itself is still allowed. Together with the next row this fixes the jump: 32 stays
    // 32, but 33 falls to 31.
    QTest::newRow("radius 32 at width 8 stays") << 8 << 10 << false << 32 << 8 << 32;
    QTest::newRow("radius 33 at width 8 becomes 31") << 8 << 10 << false << 33 << 8 << 31;
    // Setting a width applies the radius rule again: 31 is more than 4 * 4 = 16, so it becomes 15.
    QTest::newRow("narrower band cuts the radius") << 8 << 31 << true << 4 << 4 << 15;
    QTest::newRow("wider band keeps the radius") << 8 << 31 << true << 20 << 20 << 31;
}

void TestPtkFrame::widthAndRadiusRules()
{
    QFETCH(int, startWidth);
    QFETCH(int, startRadius);
    QFETCH(bool, setWidth);
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(int, radius);

    CFrameImage frame;
    frame.setFrameWidth(startWidth);
    frame.setCornerRadius(startRadius);
    // The starting values have to be accepted unchanged, otherwise a row would test another rule
    // than the one it names.
    QCOMPARE(frame.FrameWidth(), startWidth);
    QCOMPARE(frame.CornerRadius(), startRadius);

    if (setWidth)
        frame.setFrameWidth(value);
    else
        frame.setCornerRadius(value);
    QCOMPARE(frame.FrameWidth(), width);
    QCOMPARE(frame.CornerRadius(), radius);
}

// Styles 0 to 6 survive the trip to the enum and back, and numbers outside that range fall back to
// no frame. The conversion back guards itself as well, so a value forced into the enum, such as 9,
// comes out as 0.
void TestPtkFrame::enumConversions()
{
    for (int style = 0; style <= 6; ++style) {
        QCOMPARE(int(CFrameImage::IntToFrmstyle(style)), style);
        QCOMPARE(CFrameImage::FrmstyleToInt(CFrameImage::IntToFrmstyle(style)), style);
    }
    QCOMPARE(CFrameImage::IntToFrmstyle(7), CFrameImage::eFrameNone);
    QCOMPARE(CFrameImage::IntToFrmstyle(-1), CFrameImage::eFrameNone);
    QCOMPARE(CFrameImage::FrmstyleToInt(static_cast<CFrameImage::EFrameStyle>(9)), 0);

    QCOMPARE(CFrameImage::FrmcornerToInt(CFrameImage::IntToFrmcorner(1)), 1);
    QCOMPARE(CFrameImage::FrmcornerToInt(CFrameImage::IntToFrmcorner(2)), 2);
    // A corner read from an unknown name keeps its 0: it paints differently
    // from both known corners.
    QCOMPARE(int(CFrameImage::IntToFrmcorner(0)), 0);
    QCOMPARE(CFrameImage::FrmcornerToInt(CFrameImage::IntToFrmcorner(0)), 0);
    // The corner has no known value 3, and the round trip turns it into 0 rather than into one of
    // the two known corners.
    QCOMPARE(CFrameImage::FrmcornerToInt(CFrameImage::IntToFrmcorner(3)), 0);
}

void TestPtkFrame::countPicture_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");

    // Expected rectangles give left, top, right, bottom.
    const auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    // Style 0 takes nothing off for the band although a width is set. The scales are 120 / 100 =
    // 1.2 and 70 / 50 = 1.4; the smaller gives 120 x 60, and the 10 rows left over are split into
    // 5 above and 5 below.
    QTest::newRow("no frame, width limits") << 0 << 8 << QSize(120, 70) << QPoint(0, 0) << QSize(100, 50)
                                            << edges(0, 5, 120, 65);
    // The band takes 8 from each side, leaving 100 x 50, so both scales are exactly 1 and nothing
    // is left to centre.
    QTest::newRow("equal scales take the width branch")
        << 1 << 8 << QSize(116, 66) << QPoint(0, 0) << QSize(100, 50) << edges(8, 8, 108, 58);
    // Width 9 counts as 10, leaving 120 x 40. The scales are 1.2 and 0.8, so the picture becomes
    // 80 x 40. Centred in the whole 140 x 60 box it starts at 5 + 30 = 35 and 7 + 10 = 17.
    QTest::newRow("height limits, odd width, centred in the whole box")
        << 2 << 9 << QSize(140, 60) << QPoint(5, 7) << QSize(100, 50) << edges(35, 17, 115, 57);
    // The picture keeps its 50 x 100 at scale 1, and the 50 spare columns put its left edge at 10
    // + 25 = 35.
    QTest::newRow("no frame, height limits") << 0 << 8 << QSize(100, 100) << QPoint(10, 0) << QSize(50, 100)
                                             << edges(35, 0, 85, 100);
}

void TestPtkFrame::countPicture()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(QSize, outer);
    QFETCH(QPoint, start);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);

    CFrameImage frame;
    frame.setFrameStyle(CFrameImage::IntToFrmstyle(style));
    frame.setFrameWidth(width);
    frame.m_OuterWidth = outer.width();
    frame.m_OuterHeight = outer.height();
    frame.m_PictureRect.setTopLeft(start);
    frame.CountPicture(picture.width(), picture.height());
    // The right and bottom edges are left plus width and top plus height. QRect counts its last
    // column and row as inside, so its own width() is one more than the fitted width.
    QCOMPARE(frame.m_PictureRect, expected);

    // A size of 0 cannot be fitted and leaves the rectangle as it is.
    frame.CountPicture(0, picture.height());
    frame.CountPicture(picture.width(), 0);
    QCOMPARE(frame.m_PictureRect, expected);
}

void TestPtkFrame::frameRecordKeepsRawNumbers()
{
    // Both numbers lie beyond what CFrameImage accepts, 240 for the width and 90 for the radius,
    // so any limiting written back into the item would show.
    _EImgFrame record;
    record.style = 1;
    record.corner = 2;
    record.width = 300;
    record.radius = 200;
    record.frameColor = QStringLiteral("ff");
    record.shadowColor = QStringLiteral("808080");
    record.topShadeColor = QStringLiteral("e8e8e0");
    record.bottomShadeColor = QStringLiteral("a28d68");
    CImageItem item(QString(), QColor(), record, false, false, QRect(10, 10, 60, 40), false, QString(), nullptr);

    QImage target = ptkFrameWhite();
    QPainter painter(&target);
    // Drawing comes before the checks because that is the moment when the item's settings could be
    // overwritten with limited ones.
    item.Draw(painter, target.width(), target.height());
    painter.end();

    // Only the painter's copy is held to its limits; the page file keeps
    // what it was given.
    QCOMPARE(item.m_Frame.width, 300);
    QCOMPARE(item.m_Frame.radius, 200);
    QVERIFY(item.ElementText(QString()).contains(QStringLiteral("frmwidth:300;frmradius:200;")));

    CFrameImage frame;
    // The radius is deliberately set first. 200 is checked against the width of 8 that a new frame
    // has and becomes 31; the wider band set next leaves it there. The other order would give 90.
    frame.setCornerRadius(record.radius);
    frame.setFrameWidth(record.width);
    QCOMPARE(frame.FrameWidth(), 240);
    QCOMPARE(frame.CornerRadius(), 31); // cut against the old width 8 first
}

// The frame keeps the first picture it is given; drawing it fits the
// picture into the frame's box and draws the item there, and a picture
// without pixels draws nothing.
void TestPtkFrame::pictureIsSetOnceAndDrawnInItsRectangle()
{
    const auto makeItem = [] {
        return std::make_unique<CImageItem>(QString(), QColor(), _EImgFrame(), false, false, QRect(1, 1, 10, 10),
                                            false, QString(), nullptr);
    };
    // The items are declared before the frame and so are destroyed after it, since the frame is
    // only handed plain pointers to them.
    const std::unique_ptr<CImageItem> first = makeItem();
    const std::unique_ptr<CImageItem> second = makeItem();
    CFrameImage frame;
    frame.setPicture(first.get());
    frame.setPicture(second.get());
    QCOMPARE(frame.Picture(), first.get());

    frame.setFrameStyle(CFrameImage::IntToFrmstyle(0));
    frame.setFrameWidth(8);
    frame.m_OuterWidth = 120;
    frame.m_OuterHeight = 70;
    const QImage white = ptkFrameWhite();
    QImage target = white;
    // The bound is remembered so that the first draw, with an empty picture, can be shown to leave
    // the item's place alone as well as the target.
    const QRect boundBefore = first->m_CurrentBound;
    {
        // The inner block ends the painter before the target is compared.
        QPainter painter(&target);
        frame.DrawPicture(painter, target.width(), target.height());
    }
    QCOMPARE(target, white);
    QCOMPARE(first->m_CurrentBound, boundBefore);

    first->m_Picture = QImage(100, 50, QImage::Format_RGB32);
    first->m_Picture.fill(Qt::red);
    {
        QPainter painter(&target);
        frame.DrawPicture(painter, target.width(), target.height());
    }
    // The same numbers as the first countPicture row: a 100 x 50 picture in a 120 x 70 box without
    // a frame, scaled by 1.2 and centred vertically.
    const QRect fitted(QPoint(0, 5), QPoint(120, 65));
    QCOMPARE(frame.m_PictureRect, fitted);
    QCOMPARE(first->m_CurrentBound, fitted);
    QCOMPARE(target.pixelColor(60, 35), QColor(Qt::red));
    // Row 2 lies in the 5 free rows above the fitted picture, and column 150 in the next check
    // lies right of its edge at 120.
    QCOMPARE(target.pixelColor(60, 2), QColor(Qt::white));
    QCOMPARE(target.pixelColor(150, 35), QColor(Qt::white));
}

// --- Frame painting ---

void TestPtkFrame::bevelledBandLines()
{
    CFrameImage frame;
    frame.setColor_High(QColor(250, 0, 0));
    frame.setColor_Low(QColor(0, 250, 0));
    frame.setFrameColor(QColor(0, 0, 250));
    // Radius 0: the hole is a plain rectangle.
    ptkFrameConfigure(frame, 2, 1, 8, 0);
    // Fixes the geometry first: the pixel positions below hold only if the picture area starts at
    // 20 + 8 = 28.
    QCOMPARE(frame.m_PictureRect, QRect(QPoint(28, 28), QPoint(128, 78)));
    const QImage image = ptkFramePainted(frame);

    const QColor high(250, 0, 0);
    const QColor low(0, 250, 0);
    const QColor body(0, 0, 250);
    // R and B are the first column and row after the band: 120 + 2 * 8 = 136 and 70 + 2 * 8 = 86.
    // The left band is therefore columns 20 to 27 and the right one columns 128 to 135.
    const int L = 20, T = 20, R = 136, B = 86, b = 8;
    const int midY = 50, midX = 70;

    // Left and top: light outside, dark inside; right and bottom the other
    // way round.
    struct Expect { int x, y; QColor colour; };
    const Expect expected[] = {
        {L - 1, midY, ptkFrameWhiteColour}, {L, midY, high}, {L + 1, midY, body}, {L + b - 2, midY, body},
        {L + b - 1, midY, low}, {L + b, midY, ptkFrameWhiteColour},
        {midX, T, high}, {midX, T + 1, body}, {midX, T + b - 1, low}, {midX, T + b, ptkFrameWhiteColour},
        {R - b - 1, midY, ptkFrameWhiteColour}, {R - b, midY, high}, {R - b + 1, midY, body}, {R - 2, midY, body},
        {R - 1, midY, low}, {R, midY, ptkFrameWhiteColour},
        {midX, B - b, high}, {midX, B - 2, body}, {midX, B - 1, low}, {midX, B, ptkFrameWhiteColour},
    };
    // The points share one check, so the message has to carry the position and the colour found.
    for (const Expect& e : expected) {
        QVERIFY2(ptkFrameAt(image, e.x, e.y) == e.colour,
                 qPrintable(QStringLiteral("at (%1, %2): %3").arg(e.x).arg(e.y).arg(ptkFrameAt(image, e.x, e.y).name())));
    }
}

void TestPtkFrame::bandCornersAndHole_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("outerSquare");
    QTest::addColumn<bool>("holeRounded");

    // Width 8: the hole is rounded once the radius exceeds 8, whatever the
    // corner.
    QTest::newRow("square, radius 10") << 1 << 10 << true << true;
    QTest::newRow("square, radius 8") << 1 << 8 << true << false;
    QTest::newRow("round, radius 10") << 2 << 10 << false << true;
    QTest::newRow("round, radius 0") << 2 << 0 << true << false;
    QTest::newRow("unknown corner rounds the band") << 0 << 10 << false << true;
}

void TestPtkFrame::bandCornersAndHole()
{
    QFETCH(int, corner);
    QFETCH(int, radius);
    QFETCH(bool, outerSquare);
    QFETCH(bool, holeRounded);

    CFrameImage frame;
    ptkFrameConfigure(frame, 2, corner, 8, radius);
    // The image is dropped because only the regions matter here; the paint run comes first as they
    // belong to the painted band.
    ptkFramePainted(frame);

    const int L = 20, T = 20, b = 8;
    // The outermost corner pixel is inside the region only if the corner is square. The point 30
    // pixels along the top edge is beyond any rounding and must be inside in each row.
    QCOMPARE(frame.OuterRegion().contains(QPoint(L, T)), outerSquare);
    QVERIFY(frame.OuterRegion().contains(QPoint(L + 30, T)));
    // The hole's own corner pixel, (L + b - 2, T + b - 2) where the band was
    // built, is left (moved by one) one right and down.
    QCOMPARE(frame.BandRegion().contains(QPoint(L + b - 1, T + b - 1)), holeRounded);
    // A point on the hole's straight top edge, far from its corners, is outside the band whether
    // or not the hole is rounded.
    QVERIFY(!frame.BandRegion().contains(QPoint(L + 30, T + b)));
}

void TestPtkFrame::createRoundRectRegionCutsAllCorners()
{
    const QRect rect(0, 0, 30, 30);
    int removedBefore = 0;
    // The plain case must run first, since the expanded one is compared with the count it leaves
    // in removedBefore.
    for (const bool expand : {false, true}) {
        const QRegion region = CFrameImage::CreateRoundRectRegion(rect, 20, 20, expand);
        QCOMPARE(region.boundingRect(), rect);
        // The four corners lose the same pixels, mirrored; the sides stay
        // straight.
        int removed = 0;
        // Only the upper left quarter is counted. The mirrored points, 29 - x and 29 - y in a 30
        // pixel square, must agree with it, so the count stands for each corner.
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 15; ++x) {
                removed += region.contains(QPoint(x, y)) ? 0 : 1;
                const bool kept = region.contains(QPoint(x, y));
                QCOMPARE(region.contains(QPoint(29 - x, y)), kept);
                QCOMPARE(region.contains(QPoint(x, 29 - y)), kept);
                QCOMPARE(region.contains(QPoint(29 - x, 29 - y)), kept);
            }
        }
        // A loose lower bound: it proves that a real corner is cut, not just a pixel or two,
        // without fixing the exact outline of the ellipse.
        QVERIFY(removed >= 6);
        QVERIFY(!region.contains(QPoint(0, 0)));
        for (const QPoint& side : {QPoint(15, 0), QPoint(0, 15), QPoint(29, 15), QPoint(15, 29), QPoint(5, 5),
                                   QPoint(24, 5), QPoint(5, 24), QPoint(24, 24)})
            QVERIFY2(region.contains(side), qPrintable(QStringLiteral("%1,%2").arg(side.x()).arg(side.y())));
        // The expanded ellipses cut less.
        if (expand)
            QVERIFY(removed < removedBefore);
        removedBefore = removed;
    }
    // Without a radius the region must be the rectangle itself, with no corner pixel missing.
    QCOMPARE(CFrameImage::CreateRoundRectRegion(rect, 0, 0, false), QRegion(rect));
}

void TestPtkFrame::gradientRings_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<QColor>>("colours");

    // Shadow (128, 128, 128) to frame colour (0, 0, 15) along a quarter
    // circle; square corners and ring offsets from L along the middle row.
    const QColor body(0, 0, 15);
    const QColor white = ptkFrameWhiteColour;
    // Width 9, even width 10: five outer rings 0 to 4 pixels inside, then
    // the band; on the right the outermost ring is the last band column
    // (R - 1 = L + 119).
    QTest::newRow("outer gradient over half the band")
        << 3 << 9 << 10 << QList<int>{-1, 0, 1, 2, 3, 4, 5, 119, 115, 114}
        << QList<QColor>{white, QColor(128, 128, 128), QColor(52, 52, 61), QColor(27, 27, 39), QColor(12, 12, 25),
                         QColor(4, 4, 18), body, QColor(128, 128, 128), QColor(4, 4, 18), body};
    // Six inner rings, 9 down to 4 pixels inside; radius 0 keeps them square.
    QTest::newRow("inner gradient over half the band")
        << 4 << 9 << 0 << QList<int>{3, 4, 8, 9, 10}
        << QList<QColor>{body, QColor(1, 1, 16), QColor(52, 52, 61), QColor(128, 128, 128), white};
    // The width itself, not rounded to even: nine rings.
    QTest::newRow("outer gradient style, nine rings")
        << 6 << 9 << 10 << QList<int>{0, 8, 9} << QList<QColor>{QColor(128, 128, 128), QColor(2, 2, 17), white};
    // The even width 10: eleven rings from one pixel outside the band.
    QTest::newRow("inner gradient style, eleven rings")
        << 5 << 9 << 10 << QList<int>{-2, -1, 4, 9, 10}
        << QList<QColor>{white, QColor(1, 1, 16), QColor(18, 18, 31), QColor(128, 128, 128), white};
}

void TestPtkFrame::gradientRings()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, radius);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<QColor>, colours);
    // Offsets and colours are paired by index, so a row with unequal lists has to stop here before
    // the loop reads past the end of one.
    QCOMPARE(offsets.size(), colours.size());

    CFrameImage frame;
    ptkFrameConfigure(frame, style, 1, width, radius);
    const QImage image = ptkFramePainted(frame);
    // Row 60 is far from the corners: even for the widest band here, 10, the picture area runs
    // from row 30 to row 80, so a probe crosses only the vertical sides.
    const int midY = 60;
    for (int i = 0; i < offsets.size(); ++i) {
        const QColor seen = ptkFrameAt(image, ptkFrameLeft + offsets[i], midY);
        // A negative offset brings its own minus sign, so a plus is added only for the others:
        // L-1, L+0, L+5.
        QVERIFY2(seen == colours[i], qPrintable(QStringLiteral("L%1%2: %3, expected %4")
                                                    .arg(offsets[i] < 0 ? QString() : QStringLiteral("+"))
                                                    .arg(offsets[i])
                                                    .arg(seen.name(), colours[i].name())));
    }
}

void TestPtkFrame::cornerTestsPerStep_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<bool>("painted");

    // Corner 0 is not "square" for the band (rounded) but is not "round"
    // for the outer gradient either (square): its outermost ring fills the
    // corner pixel.
    QTest::newRow("unknown corner, outer gradient square") << 1 << 0 << QPoint(20, 20) << true;
    QTest::newRow("round corner, outer gradient round") << 1 << 2 << QPoint(20, 20) << false;
    QTest::newRow("square corner, flat band square") << 2 << 1 << QPoint(20, 20) << true;
    // This style starts one pixel outside the band, so its corner is probed at (19, 19) rather
    // than (20, 20).
    QTest::newRow("inner gradient style, square") << 5 << 1 << QPoint(19, 19) << true;
    QTest::newRow("inner gradient style, round") << 5 << 2 << QPoint(19, 19) << false;
    QTest::newRow("inner gradient style, unknown corner is round") << 5 << 0 << QPoint(19, 19) << false;
}

void TestPtkFrame::cornerTestsPerStep()
{
    QFETCH(int, style);
    QFETCH(int, corner);
    QFETCH(QPoint, probe);
    QFETCH(bool, painted);

    CFrameImage frame;
    ptkFrameConfigure(frame, style, corner, 8, 10);
    const QImage image = ptkFramePainted(frame);
    // A probe counts as painted if it is no longer white, whatever its colour, since only the
    // shape of the corner is tested here.
    QCOMPARE(ptkFrameAt(image, probe.x(), probe.y()) != ptkFrameWhiteColour, painted);
    // Whatever the corners, the middle of the left side is painted.
    QVERIFY(ptkFrameAt(image, ptkFrameLeft + 1, 55) != ptkFrameWhiteColour);
}

void TestPtkFrame::paintKeepsPainterState()
{
    // Covers no frame, a frame with a band and the two styles made of gradient rings alone, each
    // with round corners and an odd width.
    for (const int style : {0, 1, 5, 6}) {
        CFrameImage frame;
        ptkFrameConfigure(frame, style, 2, 9, 30);
        QImage image = ptkFrameWhite();
        QPainter painter(&image);
        QPen pen(QColor(10, 20, 30));
        pen.setWidth(1);
        painter.setPen(pen);
        // A brush without a pattern still carries a colour. The checks after painting compare
        // both, so restoring only the style would be noticed.
        painter.setBrush(QBrush(QColor(40, 50, 60), Qt::NoBrush));
        // The clip cuts through the frame: columns 0 to 59 are open, so the left side can be
        // painted but the right side, near column 140, cannot.
        painter.setClipRect(QRect(0, 0, 60, 150));
        const QRegion clip = painter.clipRegion();

        frame.PaintFrame(painter);
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.brush().color(), QColor(40, 50, 60));
        QCOMPARE(painter.brush().style(), Qt::NoBrush);
        QCOMPARE(painter.clipRegion(), clip);
        painter.end();

        // Nothing beyond the painter's clip, nothing at all without a style,
        // and never inside the picture.
        bool paintedOutsideClip = false;
        bool paintedAny = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool painted = ptkFrameAt(image, x, y) != ptkFrameWhiteColour;
                paintedAny = paintedAny || painted;
                paintedOutsideClip = paintedOutsideClip || (painted && x >= 60);
            }
        }
        QVERIFY2(!paintedOutsideClip, qPrintable(QString::number(style)));
        QCOMPARE(paintedAny, style != 0);
        // Column 40 lies inside both the clip and the picture area, which starts at 20 + 10 = 30,
        // so white here comes from the frame sparing the picture and not from the clip.
        QCOMPARE(ptkFrameAt(image, 40, 55), ptkFrameWhiteColour);
    }
}

// --- Effects ---

void TestPtkFrame::colourFactors_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QColor>("darkened");
    QTest::addColumn<QColor>("lightened");

    // Darkening multiplies each channel by factor / 256 and cuts the fraction: 200 * 105 / 256 =
    // 82. Lightening does the same to the distance from 255: 55 * 105 / 256 = 22, and 255 - 22 =
    // 233.
    QTest::newRow("strongest bevel factor") << QColor(200, 100, 0) << 105 << QColor(82, 41, 0) << QColor(233, 192, 151);
    // Cutting the fraction makes even 255 move the colour by a step: 200 * 255 / 256 gives 199,
    // and 255 - 54 gives 201.
    QTest::newRow("weakest factor still changes") << QColor(200, 200, 200) << 255 << QColor(199, 199, 199)
                                                  << QColor(201, 201, 201);
    QTest::newRow("256 leaves the colour") << QColor(7, 128, 254) << 256 << QColor(7, 128, 254) << QColor(7, 128, 254);
    QTest::newRow("0 gives black and white") << QColor(7, 128, 254) << 0 << QColor(0, 0, 0) << QColor(255, 255, 255);
    // 100 * 100000 / 256 is far above 255, so the channel has to be held to 0 to 255; otherwise it
    // would not be a valid colour.
    QTest::newRow("far beyond the range stays a colour")
        << QColor(100, 100, 100) << 100000 << QColor(255, 255, 255) << QColor(0, 0, 0);
}

void TestPtkFrame::colourFactors()
{
    QFETCH(QColor, colour);
    QFETCH(int, factor);
    QFETCH(QColor, darkened);
    QFETCH(QColor, lightened);

    QCOMPARE(CImageItem::Darken(colour, factor), darkened);
    QCOMPARE(CImageItem::Lighten(colour, factor), lightened);
}

void TestPtkFrame::bevelOnPlainPicture()
{
    QImage image = ptkFrameUniform(20, 12, QColor(200, 100, 0));
    // Depth 4 gives five lines, 0 to 4, with factors from 105 to 255 in equal steps of 37.5, cut
    // to whole numbers. The key colour does not occur in this picture, so the shape is the full
    // rectangle.
    CImageItem::Add3DEffectVariableShape(image, 20, 12, 4, QColor(102, 102, 0), false, true);

    struct Expect { int x, y; QColor colour; };
    // Row 6 and column 10 lie outside the bands running across them, so these probes see a single
    // pass. The corners show the order: at (19, 0) red goes from 200 to 82 and then to 185, while
    // lightening first would end at 95.
    const Expect expected[] = {
        // Right band, darkened with 105, 142, 180, 217, 255 from the edge.
        {19, 6, QColor(82, 41, 0)}, {18, 6, QColor(110, 55, 0)}, {17, 6, QColor(140, 70, 0)},
        {16, 6, QColor(169, 84, 0)}, {15, 6, QColor(199, 99, 0)}, {14, 6, QColor(200, 100, 0)},
        // Top band lightened, left band lightened.
        {10, 0, QColor(233, 192, 151)}, {10, 4, QColor(201, 101, 1)}, {10, 5, QColor(200, 100, 0)},
        {0, 6, QColor(233, 192, 151)}, {4, 6, QColor(201, 101, 1)},
        // Corners take both passes in order.
        {19, 0, QColor(185, 168, 151)}, // right darkened, then top lightened
        {0, 11, QColor(185, 168, 151)}, // bottom darkened, then left lightened
        {19, 11, QColor(33, 16, 0)},    // right and bottom darkened
        {0, 0, QColor(246, 230, 213)},  // top and left lightened
    };
    for (const Expect& e : expected)
        QVERIFY2(ptkFrameAt(image, e.x, e.y) == e.colour,
                 qPrintable(QStringLiteral("at (%1, %2): %3").arg(e.x).arg(e.y).arg(ptkFrameAt(image, e.x, e.y).name())));
}

void TestPtkFrame::bevelFollowsShape()
{
    const QColor key(102, 102, 0);
    // The key colour fills the ten left columns and the top row, so the visible shape starts at
    // (10, 1).
    QImage image = ptkFrameUniform(30, 12, QColor(200, 100, 0));
    {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 10, 12), key);
        painter.fillRect(QRect(0, 0, 30, 1), key);
    }
    CImageItem::Add3DEffectVariableShape(image, 30, 12, 4, key, false, true);

    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x)
            QCOMPARE(ptkFrameAt(image, x, y), key);
    }
    // Key pixels must come through unchanged, as a shaded one would no longer match the key and
    // would become visible.
    for (int x = 0; x < 30; ++x)
        QCOMPARE(ptkFrameAt(image, x, 0), key);
    // The left band starts where the shape does.
    QCOMPARE(ptkFrameAt(image, 10, 6), QColor(233, 192, 151));
    // The second line uses factor 142: for red, 55 * 142 / 256 = 30 and 255 - 30 = 225.
    QCOMPARE(ptkFrameAt(image, 11, 6), QColor(225, 170, 114));
    QCOMPARE(ptkFrameAt(image, 14, 6), QColor(201, 101, 1));
    QCOMPARE(ptkFrameAt(image, 15, 6), QColor(200, 100, 0));
    // So does the top band, below the key row.
    QCOMPARE(ptkFrameAt(image, 20, 1), QColor(233, 192, 151));
    QCOMPARE(ptkFrameAt(image, 20, 5), QColor(201, 101, 1));
    QCOMPARE(ptkFrameAt(image, 20, 6), QColor(200, 100, 0));
}

void TestPtkFrame::bevelEdgeTurningIntoKey()
{
    // (249, 249, 0) darkened at the edge becomes the key colour itself: the
    // bottom pass then measures its further depths from the pixel above.
    const QColor key(102, 102, 0);
    QImage image = ptkFrameUniform(12, 12, QColor(249, 249, 0));
    // Depth 2 uses the factors 105, 180 and 255. The first turns 249 into 249 * 105 / 256 = 102,
    // which is the key.
    CImageItem::Add3DEffectVariableShape(image, 12, 12, 2, key, false, true);

    QCOMPARE(ptkFrameAt(image, 5, 11), key);
    // With row 11 now key, the edge is found at row 10, so depth 1 lands on row 9 and depth 2 on
    // row 8. Row 10 is skipped and keeps its colour.
    QCOMPARE(ptkFrameAt(image, 5, 10), QColor(249, 249, 0));
    // 249 * 180 / 256 = 175; the next row up gets factor 255 and ends at 248.
    QCOMPARE(ptkFrameAt(image, 5, 9), QColor(175, 175, 0));
    QCOMPARE(ptkFrameAt(image, 5, 8), QColor(248, 248, 0));
    QCOMPARE(ptkFrameAt(image, 5, 7), QColor(249, 249, 0));
}

void TestPtkFrame::bevelDegenerateInputs()
{
    const QColor key(102, 102, 0);
    const QImage original = ptkFrameUniform(6, 5, QColor(200, 100, 0));

    QImage image = original;
    // Depth 0 means no bevel at all, not a single line at the edge.
    CImageItem::Add3DEffectVariableShape(image, 6, 5, 0, key, false, true);
    QCOMPARE(image, original);
    // The same image is used again, which works because the check above has just shown it to be
    // unchanged.
    CImageItem::Add3DEffectVariableShape(image, 0, 5, 4, key, false, true);
    CImageItem::Add3DEffectVariableShape(image, 6, 0, 4, key, false, true);
    QCOMPARE(image, original);

    QImage none;
    CImageItem::Add3DEffectVariableShape(none, 6, 5, 4, key, false, true);
    QVERIFY(none.isNull());

    // Sizes larger than the picture count as the picture's own, and a
    // depth beyond it stays inside it.
    image = original;
    CImageItem::Add3DEffectVariableShape(image, 600, 500, 50, key, false, true);
    QImage exact = original;
    // The reference is given the true size and the same depth, so the two results can differ only
    // through the handling of the oversized width and height.
    CImageItem::Add3DEffectVariableShape(exact, 6, 5, 50, key, false, true);
    QCOMPARE(image.size(), original.size());
    QCOMPARE(image, exact);
    QVERIFY(image != original);

    // An indexed picture is worked on in colour.
    QImage indexed = original.convertToFormat(QImage::Format_Indexed8);
    CImageItem::Add3DEffectVariableShape(indexed, 6, 5, 1, key, false, true);
    // With depth 1 the top band takes rows 0 and 1 and the bottom band rows 3 and 4, so row 2 at
    // the right edge is darkened once, with the strongest factor.
    QCOMPARE(ptkFrameAt(indexed, 5, 2), CImageItem::Darken(QColor(200, 100, 0), 105));
}

void TestPtkFrame::transparentMask()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    // The picture mixes exact matches with colours one step away, (255, 0, 1) and (254, 0, 0), to
    // show that the comparison has no tolerance.
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 1));
    picture.setPixel(2, 0, qRgb(0, 0, 0));
    picture.setPixel(0, 1, qRgb(254, 0, 0));
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(255, 255, 255));

    const QImage mask = CImageItem::getTransparentMask(picture, QColor(255, 0, 0));
    QCOMPARE(mask.size(), picture.size());
    QCOMPARE(mask.depth(), 1);
    // Index 0 marks a pixel of the key colour, which is hidden, and 1 a pixel that is shown, as
    // QPixmap::setMask expects.
    const int hidden[2][3] = {{0, 1, 1}, {1, 0, 1}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(mask.pixelIndex(x, y), hidden[y][x]);
    }

    // As a pixmap's mask it hides exactly those pixels.
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(QBitmap::fromImage(mask));
    // The format of an image taken from a pixmap depends on the platform, so it is converted to
    // one with a plain alpha byte before alpha is read.
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(shown.pixel(1, 0)), 255);
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 0);

    // The alpha byte plays no part; a premultiplied picture is compared by
    // its colours.
    QImage translucent(2, 1, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(255, 0, 0, 255));
    translucent.setPixel(1, 0, qRgba(255, 0, 0, 0x80));
    // The key has alpha 10 and the opaque pixel 255, yet they must match because only red, green
    // and blue count.
    const QImage translucentMask = CImageItem::getTransparentMask(
        translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied), QColor(255, 0, 0, 10));
    QCOMPARE(translucentMask.pixelIndex(0, 0), 0);

    QVERIFY(CImageItem::getTransparentMask(QImage(), QColor(255, 0, 0)).isNull());
}

void TestPtkFrame::shadowLines_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("grey");

    // A shadow of width n consists of n + 1 lines, j = 0 to n, whose grey rises from 129 to 179 by
    // 50 * j / n: for n = 8 and j = 4 that is 129 + 25 = 154.
    QTest::newRow("width 8, next to the picture") << 8 << 0 << 129;
    QTest::newRow("width 8, j = 4") << 8 << 4 << 154;
    QTest::newRow("width 8, outermost") << 8 << 8 << 179;
    QTest::newRow("width 1, next to the picture") << 1 << 0 << 129;
    QTest::newRow("width 1, outermost") << 1 << 1 << 179;
}

void TestPtkFrame::shadowLines()
{
    QFETCH(int, n);
    QFETCH(int, j);
    QFETCH(int, grey);

    // Bound left 10, top 10, right 59, bottom 49.
    CImageItem item(QString(), QColor(), _EImgFrame(), false, true, QRect(10, 10, 50, 40), false, QString(), nullptr);
    QImage image = ptkFrameWhite();
    QPainter painter(&image);
    const QPen pen(QColor(1, 2, 3));
    painter.setPen(pen);
    item.DrawShadow(painter, n, true);
    // Drawing the shadow has to give the painter back with the pen it came with and without a
    // brush.
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush().style(), Qt::NoBrush);
    painter.end();

    const QColor shade(grey, grey, grey);
    // Line j lies 1 + j pixels beyond the bound, so j = 0 is column 60 and row 50, directly next
    // to the item.
    const int column = 59 + 1 + j;
    const int row = 49 + 1 + j;
    // The vertical line starts n below the top, the horizontal one n right
    // of the left edge; both reach the corner they share.
    QCOMPARE(ptkFrameAt(image, column, 10 + n), shade);
    QCOMPARE(ptkFrameAt(image, column, 10 + n - 1), ptkFrameWhiteColour);
    QCOMPARE(ptkFrameAt(image, column, row), shade);
    QCOMPARE(ptkFrameAt(image, 10 + n, row), shade);
    QCOMPARE(ptkFrameAt(image, 10 + n - 1, row), ptkFrameWhiteColour);
    // Nothing over the picture or beyond the outermost line.
    QCOMPARE(ptkFrameAt(image, 59, 30), ptkFrameWhiteColour);
    // The last line is at 59 + 1 + n, so this is the first column after the shadow.
    QCOMPARE(ptkFrameAt(image, 59 + 2 + n, 30), ptkFrameWhiteColour);
}

void TestPtkFrame::shadowOffOrEmpty()
{
    CImageItem item(QString(), QColor(), _EImgFrame(), false, true, QRect(10, 10, 50, 40), false, QString(), nullptr);
    const QImage blank = ptkFrameWhite();
    // A usable width of 8 is combined with the shadow switched off, while 0 and -3 are tried with
    // it switched on, so each row has exactly one reason to draw nothing.
    for (const int n : {8, 0, -3}) {
        QImage image = blank;
        QPainter painter(&image);
        item.DrawShadow(painter, n, n == 8 ? false : true);
        painter.end();
        QCOMPARE(image, blank);
    }
}

BREVADO_TEST_CLASS(TestPtkFrame)

#include "tst_ptkframe.moc"
