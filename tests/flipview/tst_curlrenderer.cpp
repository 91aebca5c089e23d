#include "testsupport/TestSupport.h"

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "curlfixtures.h"
#include "flipview/CFlipForm.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CPageParameters.h"

using namespace CurlFixtures;

// The curl renderer as the book view and the animator drive it: its rasters
// and strip, the resting book (pages, outlines, labels, background), frames of
// a turning leaf over two resting pages (which pixels show which page, the
// edges and the fanned sheets), the hand-over with event 1117 and what reaches
// the screen, and the canvas window over the strip.
class TstCurlRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rastersAfterCreate();
    void stripHeight_data();
    void stripHeight();

    void restingPages();
    void coverOutline();
    void background();
    void clearCopiesBackgroundUnderTheBook();

    void frame_data();
    void frame();
    void baseRedrawnDuringTurn();
    void uprightLeafShowsNoPicture();
    void stackedSheetEdges_data();
    void stackedSheetEdges();
    void curveDrawersDrawOneLine();
    void backBufferHeldUntilReleased();

    void frameDoneOnlyForItsEvent();
    void framesReachTheViewChangedPartOnly();
    void restingBookOnTheView();

    void canvasWindowFlagsAndMouse();
    void canvasWindowStaysDownWithoutStrip();
    void stripInsideViewWhenDesktopCannotBeGrabbed();
    void canvasWindowOverTheStrip();
};

namespace {

// A view that records the label requests the renderer forwards.
class LabelView : public QWidget, public IPageLabelDrawer
{
public:
    void DrawPageNumber(CPageParameters* record, CFlipImage*, int dx, int dy) override
    {
        m_Calls << QStringLiteral("number %1 %2 %3").arg(record->m_PageNo).arg(dx).arg(dy);
    }
    void DrawPageFileName(CPageParameters* record, CFlipImage*, int dx, int dy) override
    {
        m_Calls << QStringLiteral("name %1 %2 %3").arg(record->m_PageNo).arg(dx).arg(dy);
    }
    QStringList m_Calls;
};

// Collects the rectangles a widget is painted in.
class PaintRecorder : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion m_Painted;
};

// Mouse handlers for the canvas window.
class Receiver : public QObject
{
public:
    void Press(QMouseEvent*) { ++m_Presses; }
    void Move(QMouseEvent*) { ++m_Moves; }
    int m_Presses = 0;
    int m_Moves = 0;
};

// What the screen shows of a top-level widget.
QImage OnScreen(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the area of `shown` equals `expected` from row `expectedTop`,
// else a message naming both saved pictures.
QString ScreenMismatch(const QImage& shown, const QImage& expected, int expectedTop, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Rgb(shown, x, y) != Rgb(expected, x, y + expectedTop)) {
                const QString tag = QString::fromLatin1(QTest::currentTestFunction());
                return QStringLiteral("screen differs at (%1, %2): %3 shown, %4 drawn; pictures %5, %6")
                    .arg(x)
                    .arg(y)
                    .arg(Rgb(shown, x, y), 6, 16, QLatin1Char('0'))
                    .arg(Rgb(expected, x, y + expectedTop), 6, 16, QLatin1Char('0'))
                    .arg(SaveForFailure(shown, tag + QStringLiteral("-screen")))
                    .arg(SaveForFailure(expected, tag + QStringLiteral("-drawn")));
            }
        }
    }
    return QString();
}

void SendFrameReady(CFlipGL& renderer)
{
    {
        QMutexLocker lock(&renderer.m_FrameLock);
        renderer.m_FrameDone = 0;
    }
    QCoreApplication::postEvent(&renderer, new QEvent(CustomEvent::FrameReady));
    QCoreApplication::sendPostedEvents(&renderer, CustomEvent::FrameReady);
}

// The frames' book: 800 x 500 view, spine 400, pages 300 x 300 resting on view
// row 440, 20 rows of room above: the strip is 20 rows, so raster rows are
// view rows + 20 and the base is raster row 460.
std::unique_ptr<CurlBook> FrameBook(QWidget* view = nullptr)
{
    auto book = std::make_unique<CurlBook>(800, 500, 400, 440, 300, 300, 20, view);
    book->ComposeRestingBook();
    return book;
}

// The frames' book on view, shown as a window of its own at (0, top) on the
// screen, for what reaches the screen; null should the view never be exposed.
// The view must outlive the book.
std::unique_ptr<CurlBook> ShownFrameBook(QWidget& view, int top)
{
    view.setGeometry(0, top, 800, 500);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return nullptr;
    return FrameBook(&view);
}

} // namespace

void TstCurlRenderer::rastersAfterCreate()
{
    QWidget view;
    view.resize(600, 400);
    CFlipGL renderer;
    QCOMPARE(renderer.Create(&view, nullptr, nullptr), 1);
    QCOMPARE(renderer.m_Canvas, &view);
    const CFlipImage* rasters[] = {renderer.m_pBackgroundImage.get(), renderer.m_pStripImage.get(),
                                   renderer.m_pRestingImage.get(), renderer.m_pFrameImage.get()};
    for (const CFlipImage* raster : rasters) {
        QCOMPARE(raster->GetImage()->size(), QSize(600, 400));
        CURL_EXPECT_PIXEL(*raster->GetImage(), QPoint(599, 399), White, QStringLiteral("fresh raster"));
    }
    QVERIFY(renderer.m_pCanvasWindow);
    QVERIFY(!renderer.m_pCanvasWindow->isVisible());

    renderer.m_StepsPerTurn = 500;
    renderer.ChangeSize(600, 400, 300, 350, 250, 300, 10, 0, QRect());
    QCOMPARE(renderer.m_StripHeight, 30);
    QCOMPARE(renderer.m_BaseY, 380);
    QCOMPARE(renderer.m_pStripImage->GetImage()->size(), QSize(600, 30));
    QCOMPARE(renderer.m_pBackgroundImage->GetImage()->size(), QSize(600, 400));
    QCOMPARE(renderer.m_pRestingImage->GetImage()->size(), QSize(600, 430));
    QCOMPARE(renderer.m_pFrameImage->GetImage()->size(), QSize(600, 430));
    QCOMPARE(renderer.m_SavedCanvasRect, QRect(0, 0, 600, 30));
}

void TstCurlRenderer::stripHeight_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("roomAbove");
    QTest::addColumn<int>("strip");

    // Page height 300: the page top may rise 80 rows above its resting top.
    QTest::newRow("page top at row 50, room 10") << 350 << 10 << 30;
    QTest::newRow("page top at row 50, room 45") << 350 << 45 << 45;
    QTest::newRow("page top at row 100, room 10") << 400 << 10 << 10;
}

void TstCurlRenderer::stripHeight()
{
    QFETCH(int, base);
    QFETCH(int, roomAbove);
    QFETCH(int, strip);
    CurlBook book(600, 420, 300, base, 250, 300, roomAbove);
    QCOMPARE(book.m_Renderer->m_StripHeight, strip);
    QCOMPARE(book.m_Renderer->m_BaseY, base + strip);
}

void TstCurlRenderer::restingPages()
{
    LabelView view;
    CurlBook book(800, 500, 400, 440, 300, 300, 20, &view);
    auto left = MakePage(300, 300, LeftPage, LeftPage, true);
    auto right = MakePage(300, 300, RightPage, RightPage, false);
    CPageParameters leftRecord;
    leftRecord.m_Cover = 0;
    leftRecord.m_PageNo = 5;
    leftRecord.m_OrigImage = left.get();
    CPageParameters rightRecord;
    rightRecord.m_Cover = 0;
    rightRecord.m_PageNo = 6;
    rightRecord.m_OrigImage = right.get();
    CFlipGL& r = *book.m_Renderer;
    r.Clear(CurlBook::eSideBoth(), true);
    r.DrawBookPage(&leftRecord, &rightRecord, CurlBook::eSideBoth());

    const QImage& resting = book.Resting();
    // Pages between raster rows 160 and 459, the spine at column 400.
    CURL_EXPECT_PIXEL(resting, QPoint(250, 300), LeftPage, QStringLiteral("left page"));
    CURL_EXPECT_PIXEL(resting, QPoint(550, 300), RightPage, QStringLiteral("right page"));
    CURL_EXPECT_PIXEL(resting, QPoint(50, 300), Background, QStringLiteral("beside the book"));
    CURL_EXPECT_PIXEL(resting, QPoint(250, 100), Background, QStringLiteral("above the book"));
    CURL_EXPECT_PIXEL(resting, QPoint(250, 160), 0x202020, QStringLiteral("top edge"));
    CURL_EXPECT_PIXEL(resting, QPoint(100, 300), Black, QStringLiteral("left outer edge"));
    CURL_EXPECT_PIXEL(resting, QPoint(250, 460), Black, QStringLiteral("bottom edge"));
    // Each ordinary page draws the grey spine line from its bottom to its
    // top row.
    CURL_EXPECT_PIXEL(resting, QPoint(400, 300), Spine, QStringLiteral("spine line"));

    // A centerfold draws none: the right page's picture, pasted from the
    // spine column, stays there.
    rightRecord.m_Centerfold = 1;
    r.Clear(CurlBook::eSideBoth(), true);
    r.DrawBookPage(&leftRecord, &rightRecord, CurlBook::eSideBoth());
    CURL_EXPECT_PIXEL(resting, QPoint(400, 300), RightPage, QStringLiteral("centerfold, no spine line"));
    CURL_EXPECT_PIXEL(resting, QPoint(700, 300), Black, QStringLiteral("right outer edge"));

    // Labels go to the view at each page's top-left corner.
    view.m_Calls.clear();
    leftRecord.m_Drawn = 0;
    r.DrawBookPage(&leftRecord, &rightRecord, CurlBook::eSideBoth());
    QCOMPARE(view.m_Calls, QStringList({QStringLiteral("number 6 400 160"), QStringLiteral("name 6 400 160")}));
    leftRecord.m_Drawn = 1;
    view.m_Calls.clear();
    r.DrawBookPage(&leftRecord, nullptr, CurlBook::eSideBoth());
    QCOMPARE(view.m_Calls, QStringList({QStringLiteral("number 5 100 160"), QStringLiteral("name 5 100 160")}));
}

void TstCurlRenderer::coverOutline()
{
    CurlBook book(800, 500, 400, 440, 300, 300, 20);
    auto cover = MakePage(308, 316, RightPage, RightPage, false);
    CPageParameters record;
    record.m_Cover = 1;
    record.m_CoverOverhang = 8;
    record.m_OrigImage = cover.get();
    CFlipGL& r = *book.m_Renderer;
    r.Clear(CurlBook::eSideBoth(), true);
    r.DrawBookPage(nullptr, &record, CurlBook::eSideBoth());

    const QImage& resting = book.Resting();
    // Pasted at (spine, base - page height - 8) = (400, 152), outlined to
    // column 708 and row 468 in light grey.
    CURL_EXPECT_PIXEL(resting, QPoint(401, 153), RightPage, QStringLiteral("cover picture"));
    CURL_EXPECT_PIXEL(resting, QPoint(500, 151), Background, QStringLiteral("above the cover"));
    CURL_EXPECT_PIXEL(resting, QPoint(500, 152), 0xCCCCCC, QStringLiteral("cover top edge"));
    CURL_EXPECT_PIXEL(resting, QPoint(708, 300), 0xCCCCCC, QStringLiteral("cover outer edge"));
    CURL_EXPECT_PIXEL(resting, QPoint(500, 468), 0xCCCCCC, QStringLiteral("cover bottom edge"));
    CURL_EXPECT_PIXEL(resting, QPoint(709, 300), Background, QStringLiteral("beside the cover"));
}

void TstCurlRenderer::background()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A 64 x 64 tile whose top-left pixel is marked.
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(0xFF336699u);
    tile.setPixel(0, 0, 0xFF000000u);
    const QString tilePath = dir.filePath(QStringLiteral("tile.png"));
    QVERIFY(tile.save(tilePath));

    CurlBook book(200, 150, 100, 140, 80, 100, 0);
    CFlipGL& r = *book.m_Renderer;
    const QImage& background = *r.m_pBackgroundImage->GetImage();

    r.SetBookBackground(tilePath, 2, true);
    CURL_EXPECT_PIXEL(background, QPoint(0, 0), Black, QStringLiteral("first tile"));
    CURL_EXPECT_PIXEL(background, QPoint(64, 128), Black, QStringLiteral("tile from the origin"));
    CURL_EXPECT_PIXEL(background, QPoint(65, 128), 0x336699, QStringLiteral("tile"));

    // The path is ignored for a colour.
    r.SetBookBackground(tilePath, 0x123456, true);
    CURL_EXPECT_PIXEL(background, QPoint(64, 128), 0x123456, QStringLiteral("colour"));
    CURL_EXPECT_PIXEL(background, QPoint(199, 149), 0x123456, QStringLiteral("colour"));

    // Not tiled: scaled to the whole raster.
    r.SetBookBackground(tilePath, 2, false);
    CURL_EXPECT_PIXEL(background, QPoint(100, 75), 0x336699, QStringLiteral("scaled picture"));
    CURL_EXPECT_PIXEL(background, QPoint(199, 149), 0x336699, QStringLiteral("scaled picture"));

    // A picture that cannot be read keeps the old background.
    r.SetBookBackground(dir.filePath(QStringLiteral("missing.png")), 2, false);
    CURL_EXPECT_PIXEL(background, QPoint(100, 75), 0x336699, QStringLiteral("unchanged"));

    // At a new size too, stretched to it.
    r.SetBookBackground(QString(), 0x123456, false);
    r.ChangeSize(300, 200, 150, 180, 80, 100, 0, 0, QRect());
    QCOMPARE(background.size(), QSize(300, 200));
    r.SetBookBackground(dir.filePath(QStringLiteral("missing.png")), 2, false);
    CURL_EXPECT_PIXEL(background, QPoint(299, 199), 0x123456, QStringLiteral("stretched"));
}

void TstCurlRenderer::clearCopiesBackgroundUnderTheBook()
{
    CurlBook book(200, 150, 100, 140, 80, 50, 12);
    CFlipGL& r = *book.m_Renderer;
    QCOMPARE(r.m_StripHeight, 12);
    r.m_pRestingImage->GetImage()->fill(0xFF010203u);
    r.Clear(CurlBook::eSideBoth(), true);
    CURL_EXPECT_PIXEL(book.Resting(), QPoint(5, 11), 0x010203, QStringLiteral("strip rows untouched"));
    CURL_EXPECT_PIXEL(book.Resting(), QPoint(5, 12), Background, QStringLiteral("view rows"));
    CURL_EXPECT_PIXEL(book.Resting(), QPoint(199, 161), Background, QStringLiteral("last view row"));
}

void TstCurlRenderer::frame_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<quint32>>("colours");

    // Raster coordinates. Step 450 (t = 0.75): the right page turning left,
    // its tip at (550, 415), curl from the spine to column 549, top edge from
    // (400, 160) up to (549, 115).
    QTest::newRow("right half, t = 0.75")
        << 450
        << QList<QPoint>{QPoint(420, 400), QPoint(540, 380), QPoint(580, 400), QPoint(545, 455),
                         QPoint(550, 300), QPoint(545, 100), QPoint(250, 300), QPoint(400, 300)}
        << QList<quint32>{LeafInner, LeafOuter, RightPage, RightPage, Black, Background, LeftPage, Spine};
    // Step 150 (t = 0.25): mirrored on the left, tip at (250, 415), curl
    // from column 251 to the spine; the back face's outer half at the tip.
    QTest::newRow("left half, t = 0.25")
        << 150
        << QList<QPoint>{QPoint(390, 400), QPoint(260, 380), QPoint(220, 400), QPoint(255, 455),
                         QPoint(250, 300), QPoint(255, 100), QPoint(550, 300), QPoint(400, 300)}
        << QList<quint32>{LeafInner, LeafOuter, LeftPage, LeftPage, Black, Background, RightPage, Spine};
}

void TstCurlRenderer::frame()
{
    QFETCH(int, step);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<quint32>, colours);

    auto book = FrameBook();
    CFlipGL& r = *book->m_Renderer;
    const bool rightHalf = step > 300;
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, !rightHalf);
    book->DrawFrame(leaf.get(), step);

    static const char* const what[] = {"leaf at the spine", "leaf at the tip", "revealed page",
                                       "revealed under the lifted corner", "free edge",
                                       "above the leaf", "other page", "spine line"};
    for (int i = 0; i < points.size(); ++i)
        CURL_EXPECT_PIXEL(book->Frame(), points.at(i), colours.at(i), QString::fromLatin1(what[i]));

    // The top edge is a black line between the background above it and the
    // leaf below it.
    const int column = rightHalf ? 480 : 320;
    int edgeRow = -1;
    for (int y = 100; y < 170 && edgeRow < 0; ++y) {
        if (Rgb(book->Frame(), column, y) == Black)
            edgeRow = y;
    }
    if (edgeRow <= 110 || edgeRow >= 160)
        QFAIL(qPrintable(QStringLiteral("no top edge in column %1; picture saved to %2")
                             .arg(column)
                             .arg(SaveForFailure(book->Frame(), QStringLiteral("frame-top-edge")))));
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(column, edgeRow - 2), Background, QStringLiteral("above the top edge"));
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(column, edgeRow + 2), LeafOuter,
                      QStringLiteral("below the top edge"));

    // The next frame starts again from the resting book.
    r.ClearFlips();
    QCOMPARE(book->Frame(), book->Resting());
}

void TstCurlRenderer::baseRedrawnDuringTurn()
{
    // The resting raster is the base under turning pages: a page picture
    // that arrives mid-turn redraws it, and the next frame starts from all
    // of the new base, not only from where the last leaf was drawn.
    auto book = FrameBook();
    CFlipGL& r = *book->m_Renderer;
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);
    book->DrawFrame(leaf.get(), 450);
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(250, 300), LeftPage, QStringLiteral("left page before"));

    auto arrived = MakePage(r.m_PageWidth, r.m_PageHeight, LeafOuter, LeafOuter, true);
    CPageParameters left;
    left.m_Cover = 0;
    left.m_OrigImage = arrived.get();
    CPageParameters right;
    right.m_Cover = 0;
    right.m_OrigImage = book->m_RightPicture.get();
    r.Clear(CurlBook::eSideBoth(), true);
    r.DrawBookPage(&left, &right, CurlBook::eSideBoth());
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(250, 300), LeftPage, QStringLiteral("frame untouched while drawing"));

    r.ClearFlips();
    QCOMPARE(book->Frame(), book->Resting());
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(250, 300), LeafOuter, QStringLiteral("left page arrived"));
}

void TstCurlRenderer::uprightLeafShowsNoPicture()
{
    // Half a turn: the leaf stands over the spine, no columns to draw its
    // picture in; only its edges rise above the book.
    auto book = FrameBook();
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);
    book->DrawFrame(leaf.get(), 300);
    const QImage& frame = book->Frame();
    QPoint leafPixel(-1, -1);
    for (int y = 0; y < frame.height() && leafPixel.x() < 0; ++y) {
        for (int x = 0; x < frame.width() && leafPixel.x() < 0; ++x) {
            const quint32 c = Rgb(frame, x, y);
            if (c == LeafInner || c == LeafOuter)
                leafPixel = QPoint(x, y);
        }
    }
    if (leafPixel.x() >= 0)
        QFAIL(qPrintable(PixelMismatch(frame, leafPixel, 0, QStringLiteral("leaf picture"))));
    CURL_EXPECT_PIXEL(frame, QPoint(300, 300), LeftPage, QStringLiteral("left page"));
    CURL_EXPECT_PIXEL(frame, QPoint(500, 300), RightPage, QStringLiteral("right page"));
    // The free edge rises 60 rows above the page top (raster row 160).
    CURL_EXPECT_PIXEL(frame, QPoint(400, 120), Black, QStringLiteral("free edge above the book"));
    CURL_EXPECT_PIXEL(frame, QPoint(400, 99), Background, QStringLiteral("above the free edge"));
}

void TstCurlRenderer::stackedSheetEdges_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QList<quint32>>("columns551to555");

    // At step 450 the tip is at column 550: each sheet under the leaf adds a
    // white and a black free edge two columns further out.
    QTest::newRow("one sheet") << 0 << QList<quint32>{RightPage, RightPage, RightPage, RightPage, RightPage};
    QTest::newRow("thickness 1") << 1 << QList<quint32>{White, Black, RightPage, RightPage, RightPage};
    QTest::newRow("thickness 3") << 3 << QList<quint32>{White, Black, White, Black, RightPage};
}

void TstCurlRenderer::stackedSheetEdges()
{
    QFETCH(int, thickness);
    QFETCH(QList<quint32>, columns551to555);
    auto book = FrameBook();
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);
    book->DrawFrame(leaf.get(), 450, thickness);
    for (int i = 0; i < columns551to555.size(); ++i)
        CURL_EXPECT_PIXEL(book->Frame(), QPoint(551 + i, 330), columns551to555.at(i), QStringLiteral("sheet edge"));
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(550, 330), Black, QStringLiteral("the leaf's own free edge"));
    CURL_EXPECT_PIXEL(book->Frame(), QPoint(540, 330), LeafOuter, QStringLiteral("leaf"));
}

// Both curve drawers draw the same polyline into the frame raster; the
// last argument makes no difference.
void TstCurlRenderer::curveDrawersDrawOneLine()
{
    QWidget view;
    view.resize(600, 400);
    CFlipGL wide;
    CFlipGL narrow;
    QCOMPARE(wide.Create(&view, nullptr, nullptr), 1);
    QCOMPARE(narrow.Create(&view, nullptr, nullptr), 1);
    const QImage fresh = *wide.m_pFrameImage->GetImage();
    tagPOINT points[3] = {{10, 300}, {200, 20}, {500, 300}};
    wide.DrawNUBSAntialiased32bit(CFlipGL::s_TurnKnots, 6, points, 3, 40, 0);
    narrow.DrawNUBSAntialiased16bit(CFlipGL::s_TurnKnots, 6, points, 3, 40, 7);
    const QImage& drawn = *wide.m_pFrameImage->GetImage();
    QVERIFY(drawn != fresh);
    CURL_EXPECT_PIXEL(drawn, QPoint(10, 300), Black, QStringLiteral("curve start"));
    CURL_EXPECT_PIXEL(drawn, QPoint(500, 300), Black, QStringLiteral("curve end"));
    QCOMPARE(*narrow.m_pFrameImage->GetImage(), drawn);
}

// Taken by hand, the back buffer's lock keeps other threads out until it
// is released.
void TstCurlRenderer::backBufferHeldUntilReleased()
{
    CFlipGL renderer;
    const auto takenElsewhere = [&renderer] {
        bool taken = false;
        std::unique_ptr<QThread> other(QThread::create([&renderer, &taken] {
            taken = renderer.m_BackBufferLock.tryLock();
            if (taken)
                renderer.m_BackBufferLock.unlock();
        }));
        other->start();
        return other->wait(10000) && taken;
    };
    renderer.LockBackBuffer(0);
    QVERIFY(!takenElsewhere());
    renderer.ReleaseBackBuffer();
    QVERIFY(takenElsewhere());
}

void TstCurlRenderer::frameDoneOnlyForItsEvent()
{
    auto book = FrameBook();
    CFlipGL& r = *book->m_Renderer;
    r.m_FrameDone = 0;
    QCoreApplication::postEvent(&r, new QEvent(QEvent::Type(1116)));
    QCoreApplication::sendPostedEvents(&r, 0);
    QCOMPARE(r.m_FrameDone, 0);
    // Nothing changed and the view is not on the screen: still done.
    SendFrameReady(r);
    QCOMPARE(r.m_FrameDone, 1);
}

void TstCurlRenderer::framesReachTheViewChangedPartOnly()
{
    QWidget view;
    auto book = ShownFrameBook(view, 50);
    QVERIFY(book);
    CFlipGL& r = *book->m_Renderer;
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);

    // The first frame of a turn is shown whole: the view showed the resting
    // book until now.
    book->DrawFrame(leaf.get(), 560);
    SendFrameReady(r);
    QCOMPARE(r.m_FrameDone, 1);
    QString mismatch = ScreenMismatch(OnScreen(&view), book->Frame(), r.m_StripHeight, view.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // Later frames repaint where the leaf was and where it is now.
    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    for (int step = 540; step >= 440; step -= 50) {
        recorder.m_Painted = QRegion();
        book->DrawFrame(leaf.get(), step);
        SendFrameReady(r);
        const QRect painted = recorder.m_Painted.boundingRect();
        QVERIFY2(!painted.isEmpty(), "a frame with a moving leaf repaints the view");
        // Neither the left page nor the free right margin is touched.
        QVERIFY2(painted.left() >= 395 && painted.right() < 720,
                 qPrintable(QStringLiteral("painted %1, %2 .. %3, %4").arg(painted.left()).arg(painted.top())
                                .arg(painted.right()).arg(painted.bottom())));
        mismatch = ScreenMismatch(OnScreen(&view), book->Frame(), r.m_StripHeight, view.rect());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
    view.removeEventFilter(&recorder);
}

void TstCurlRenderer::restingBookOnTheView()
{
    QWidget view;
    auto book = ShownFrameBook(view, 50);
    QVERIFY(book);
    CFlipGL& r = *book->m_Renderer;
    // OnDraw(null) with the canvas on the view: the resting raster from the
    // strip's height down covers the whole view.
    r.OnDraw(nullptr);
    const QString mismatch = ScreenMismatch(OnScreen(&view), book->Resting(), r.m_StripHeight, view.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstCurlRenderer::canvasWindowFlagsAndMouse()
{
    QWidget view;
    view.resize(300, 200);
    Receiver receiver;
    CFlipGL r;
    r.Create(&view, nullptr, nullptr);
    CFlipForm* window = r.m_pCanvasWindow.get();
    QVERIFY(window->isWindow());
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    QCOMPARE(window->windowType(), Qt::Tool);
    QVERIFY(window->hasMouseTracking());
    QCOMPARE(window->m_Receiver, &view);

    const bool ownCursorState = CMacCursor::m_Cursor == nullptr;
    if (ownCursorState)
        CMacCursor::CreateState();
    window->Create2(&receiver, static_cast<CFlipForm::MouseHandler>(&Receiver::Press),
                    static_cast<CFlipForm::MouseHandler>(&Receiver::Move));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 5), QPointF(6, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QCOMPARE(receiver.m_Presses, 1);
    QCOMPARE(receiver.m_Moves, 1);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, -19687);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);

    // A null handler keeps the one stored before.
    window->Create2(&receiver, nullptr, nullptr);
    QCoreApplication::sendEvent(window, &press);
    QCOMPARE(receiver.m_Presses, 2);
    CMacCursor::UnsetCursor();
    if (ownCursorState)
        CMacCursor::DestroyState();
}

void TstCurlRenderer::canvasWindowStaysDownWithoutStrip()
{
    // Page top at row 100 and no room above: nothing may rise above the view.
    CurlBook book(600, 420, 300, 400, 250, 300, 0);
    CFlipGL& r = *book.m_Renderer;
    QCOMPARE(r.m_StripHeight, 0);
    r.EnableFlipCanvas(QPoint(40, 70), nullptr, false);
    QCOMPARE(r.m_pCanvasWindow->pos(), QPoint(40, 70));
    QVERIFY(!r.m_pCanvasWindow->isVisible());
    QCOMPARE(r.m_Canvas, book.m_View);
}

void TstCurlRenderer::stripInsideViewWhenDesktopCannotBeGrabbed()
{
    // The view is a window of its own at the top of the screen: nothing can
    // be grabbed above it, so the canvas window stays down and the turn is
    // shown inside the view.
    QWidget view;
    auto book = ShownFrameBook(view, 10);
    QVERIFY(book);
    CFlipGL& r = *book->m_Renderer;
    r.OnDraw(nullptr);
    r.EnableFlipCanvas(view.mapToGlobal(QPoint(0, 0)), &view, false);
    QVERIFY(!r.m_pCanvasWindow->isVisible());
    QCOMPARE(r.m_Canvas, &view);

    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);
    book->DrawFrame(leaf.get(), 450);
    SendFrameReady(r);
    QString mismatch = ScreenMismatch(OnScreen(&view), book->Frame(), r.m_StripHeight, view.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // A repaint asked by the view during the turn shows the frame too.
    r.OnDraw(nullptr);
    mismatch = ScreenMismatch(OnScreen(&view), book->Frame(), r.m_StripHeight, view.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // At the end of the turn the view shows the resting book again.
    r.RestoreCanvas();
    r.DisableFlipCanvas();
    r.OnDraw(nullptr);
    mismatch = ScreenMismatch(OnScreen(&view), book->Resting(), r.m_StripHeight, view.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstCurlRenderer::canvasWindowOverTheStrip()
{
    // The main window around the view: the band above the view lies inside
    // it, so the desktop there can be grabbed.
    constexpr quint32 Toolbar = 0x336699;
    QWidget host;
    host.setGeometry(0, 20, 800, 570);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Toolbar));
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    auto* view = new QWidget(&host);
    view->setGeometry(0, 70, 800, 500);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Page top at view row 30: the strip is 50 rows.
    auto book = std::make_unique<CurlBook>(800, 500, 400, 330, 300, 300, 20, view);
    book->ComposeRestingBook();
    CFlipGL& r = *book->m_Renderer;
    QCOMPARE(r.m_StripHeight, 50);

    const QPoint viewTopLeft = view->mapToGlobal(QPoint(0, 0));
    r.EnableFlipCanvas(viewTopLeft, view, false);
    CFlipForm* window = r.m_pCanvasWindow.get();
    QVERIFY(window->isVisible());
    QCOMPARE(r.m_Canvas, window);
    QCOMPARE(window->geometry(), QRect(viewTopLeft - QPoint(0, 50), QSize(800, 50)));
    QCOMPARE(window->m_Picture, r.m_pStripImage->GetImage());
    CURL_EXPECT_PIXEL(*r.m_pStripImage->GetImage(), QPoint(10, 10), Toolbar, QStringLiteral("grabbed strip"));
    CURL_EXPECT_PIXEL(book->Resting(), QPoint(10, 10), Toolbar, QStringLiteral("strip in the resting raster"));
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Until the turn's first frame is shown, a repaint of the view shows the
    // resting book: the frame raster holds no frame of this turn yet.
    r.OnDraw(nullptr);
    QString mismatch =
        ScreenMismatch(OnScreen(&host).copy(QRect(0, 70, 800, 500)), book->Resting(), 50, QRect(0, 0, 800, 500));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // A leaf past half a turn rises into the strip: its top corner at the
    // tip (column 429) lies about 40 rows above the view.
    r.SwapBackBuffer(true);
    auto leaf = MakePage(300, 300, LeafInner, LeafOuter, false);
    book->DrawFrame(leaf.get(), 330);
    const QPoint tip = r.FlipTipPosition(330);
    const QPoint corner(tip.x() - 3, tip.y() - 300 + 6);
    QVERIFY(corner.y() < 50);
    CURL_EXPECT_PIXEL(book->Frame(), corner, LeafOuter, QStringLiteral("leaf in the strip rows"));
    SendFrameReady(r);
    mismatch = ScreenMismatch(OnScreen(window), book->Frame(), 0, window->rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QImage hostShown = OnScreen(&host);
    mismatch = ScreenMismatch(hostShown.copy(QRect(0, 70, 800, 500)), book->Frame(), 50, QRect(0, 0, 800, 500));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The book is redrawn at the turn's end while the window is still up:
    // a side left without a page (the front cover's left) shows the
    // background again, not the page it showed before, under the strip.
    const QPoint leftPage(150, 200);
    QVERIFY(Rgb(book->Resting(), leftPage.x(), leftPage.y()) != Background);
    r.Clear(CurlBook::eSideBoth(), true);
    CURL_EXPECT_PIXEL(book->Resting(), leftPage, Background, QStringLiteral("a side without a page"));
    CURL_EXPECT_PIXEL(book->Resting(), QPoint(10, 10), Toolbar, QStringLiteral("strip still on top"));

    // The end of the turn: the window goes and keeps its place for the next.
    r.RestoreCanvas();
    r.DisableFlipCanvas();
    QVERIFY(!window->isVisible());
    QVERIFY(!window->m_Picture);
    QCOMPARE(r.m_SavedCanvasRect, QRect(viewTopLeft - QPoint(0, 50), QSize(800, 50)));
    QCOMPARE(r.m_Canvas, view);
    book.reset();
}

BREVADO_TEST_CLASS(TstCurlRenderer)
#include "tst_curlrenderer.moc"
