/*
 * Exercises the picture and annotation items of a page, their page-file text and the item
 * clipboard, by building items in memory, calling them directly and comparing bounds, written
 * elements and drawn pixels. Helpers make synthetic pictures and white pages, so expected colours
 * and coordinates can be worked out by hand. An item carries two rectangles, the page bound that
 * is saved and the current bound that is shown, and many rows follow a value from one to the
 * other. Two globals, the clipboard pointer and the drag starter, are swapped around the tests and
 * must be put back afterwards.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <QClipboard>
#include <QColor>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkClipBoard.h"

namespace {

// The lines as an element writes them: each followed by CR LF.
QString itemsCrlf(const QStringList& lines)
{
    // An empty string in the list still adds its CR LF, so QString() in an expected element stands
    // for a blank line. The element tests rely on this both between the tag and SRC and at the end
    // of the element.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

_EImgFrame itemsFrame(int style)
{
    // Only the style varies; the other values are fixed and the four colours differ, so a swapped
    // field shows up in a comparison. Style 0 means no frame even though the width here is 10,
    // which the constructor and element tests depend on.
    _EImgFrame frame;
    frame.style = style;
    frame.corner = 1;
    frame.width = 10;
    frame.radius = 5;
    frame.frameColor = QStringLiteral("#ff0000");
    frame.shadowColor = QStringLiteral("#000000");
    frame.topShadeColor = QStringLiteral("#ffffff");
    frame.bottomShadeColor = QStringLiteral("#808080");
    return frame;
}

// The test pictures: left half red, right half blue.
QImage itemsHalves(int width, int height)
{
    // The split is at width / 2, so for a width of 400 red covers columns 0 to 399 / 2 rounded
    // down, that is 0 to 199, and blue starts at 200. Two colours in known places let a test tell
    // a real decode from a blank one and notice a picture that was mirrored or cropped.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QImage itemsFilled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Thresholds instead of equality, because the halves are often saved as JPEG, which is lossy and
// shifts the colours slightly. Green is left out of the comparison.
bool itemsReddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

bool itemsBluish(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

// A page image to draw on, white.
QImage itemsPage(int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

// The same width and height serve as the page image and as the display area given to Draw. Draw
// may move the item's current bound, settle effect widths and load the picture, so the item can
// differ after this call.
QImage itemsDrawn(CItem& item, int width, int height)
{
    QImage page = itemsPage(width, height);
    QPainter painter(&page);
    item.Draw(painter, width, height);
    return page;
}

// The plainest picture item: an invalid transparent colour, no frame, bevel, shadow, link or
// editor. Tests that need one of these set the field by hand or call the constructor directly.
// Nothing is decoded here; m_Picture stays null until Load, Draw or the test fills it.
std::unique_ptr<CImageItem> itemsPicture(const QString& path, const QRect& bound)
{
    return std::make_unique<CImageItem>(path, QColor(), _EImgFrame(), false, false, bound, false, QString(),
                                        nullptr);
}

// What the last drag would have carried.
struct ItemsDragRecord
{
    int count = 0;
    QSize pixmap;
    QPoint hotSpot;
    QSize image;
    QObject* source = nullptr;
};
ItemsDragRecord itemsDrag;

// Stands in for the function that would run the drag, so no event loop or mouse is needed. It
// copies sizes and positions out of the drag at once, which leaves the test free to look at them
// after DragObject has returned. The counter tells a drag that never started from one that carried
// nothing.
void itemsRecordDrag(QDrag* drag)
{
    ++itemsDrag.count;
    itemsDrag.pixmap = drag->pixmap().size();
    itemsDrag.hotSpot = drag->hotSpot();
    itemsDrag.image = qvariant_cast<QImage>(drag->mimeData()->imageData()).size();
    itemsDrag.source = drag->source();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies the rows for the slot of the same name without the suffix, and the column names there
// must match those used by QFETCH and QTEST, or the run stops. A new test needs its declaration
// here to be run at all.
class TestPtkItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructors();
    void hitAndResizeArea_data();
    void hitAndResizeArea();
    void resizeItem_data();
    void resizeItem();
    void specialBound_data();
    void specialBound();
    void displayMapping_data();
    void displayMapping();
    void handleObjResize_data();
    void handleObjResize();
    void decorations();
    void effectWidth_data();
    void effectWidth();
    void deployFrameShadowWidth_data();
    void deployFrameShadowWidth();
    void fitAfterRotation_data();
    void fitAfterRotation();
    void adjustFramePosition_data();
    void adjustFramePosition();
    void pictureElement_data();
    void pictureElement();
    void pathShortening_data();
    void pathShortening();
    void escapedValuesReadBack_data();
    void escapedValuesReadBack();
    void annotationElement_data();
    void annotationElement();
    void load_data();
    void load();
    void jpegDecodedAsThePlainReaderDecodesIt_data();
    void jpegDecodedAsThePlainReaderDecodesIt();
    void drawReadsAgainLarger();
    void drawLeavesOutTransparentColour();
    void reloadMakesTheDisplayAgain();
    void missingFileShowsTheErrorPicture();
    void drawEffects();
    void drawFrame();
    void selectionFrame();
    void clones();
    void copyReplacesTheClipboardItem();
    void clipboardOwnsBothItems();
    void clipboardPageTests_data();
    void clipboardPageTests();
    void dragCarriesThePicture();
    void annotationDraw_data();
    void annotationDraw();
    void annotationTextStaysInBox();

private:
    // Hold the two globals between init and cleanup. They are members because the slots in between
    // may point the globals at objects of their own, such as a clipboard on the stack.
    CPtkClipBoard* m_SavedClipBoard = nullptr;
    CImageItem::DragStarter m_SavedDrag = nullptr;
};

// Runs before each test function and, for a function with data, before each row. The recorder is
// put in place even for tests that never drag, so no test can start a real drag, and the record is
// emptied so that a count from an earlier row cannot leak into the next.
void TestPtkItems::init()
{
    m_SavedClipBoard = g_pPtkClipBoard;
    m_SavedDrag = CImageItem::m_StartDrag;
    CImageItem::m_StartDrag = &itemsRecordDrag;
    itemsDrag = ItemsDragRecord();
}

// Qt Test calls this after a failed test function as well, so the globals return to their old
// values even when a comparison left the slot early. That matters after the clipboard test, whose
// board dies with the slot while the global still holds its address.
void TestPtkItems::cleanup()
{
    g_pPtkClipBoard = m_SavedClipBoard;
    CImageItem::m_StartDrag = m_SavedDrag;
}

// Three ways of making an item: a picture from a path, a picture from a received image, and an
// annotation. In each case both bounds start out equal to the rectangle passed in. The editor is
// kept in m_Parent but not as the QObject parent, so it does not delete the items; their owner has
// to.
void TestPtkItems::constructors()
{
    QWidget editor;
    const QRect bound(10, 20, 100, 50);
    CImageItem picture(QStringLiteral("/p/a.jpg"), QColor(1, 2, 3), itemsFrame(1), true, false, bound, true,
                       QStringLiteral("l.html"), &editor);
    QCOMPARE(picture.m_Type, int(CItem::eImage));
    QCOMPARE(picture.m_PageBound, bound);
    QCOMPARE(picture.m_CurrentBound, bound);
    QVERIFY(picture.m_HasFrame);
    QCOMPARE(picture.m_FrameWidth, 10);
    QCOMPARE(picture.m_FrameRadius, 5);
    // The frame record holds a number and colour texts, the item holds enum values and QColor.
    // Style 1 becomes the gradient frame, corner 1 the square one, and the bottom shade "#808080"
    // becomes the low colour (128, 128, 128).
    QCOMPARE(picture.m_FrameStyle, CFrameImage::eFrameGradient);
    QCOMPARE(picture.m_FrameCorner, CFrameImage::eCornerSquare);
    QCOMPARE(picture.m_FrameColour, QColor(255, 0, 0));
    QCOMPARE(picture.m_LowColour, QColor(128, 128, 128));
    QVERIFY(picture.m_3DEffect);
    // The bevel is switched on while its width is still 0. Choosing a width is left to later
    // steps: drawing such an item turns the 0 into 8, as the effects test shows.
    QCOMPARE(picture.m_3DWidth, 0);
    QVERIFY(!picture.m_Shadow);
    QVERIFY(!picture.m_Translucent);
    QVERIFY(picture.m_Picture.isNull());
    QVERIFY(!picture.m_Selected);
    QVERIFY(picture.m_FirstDraw);
    // The previous rectangle begins as the bound itself, so it already holds a real place before
    // the first move. The resize test builds on this when it expects the untouched values to equal
    // the page bound.
    QCOMPARE(QRect(picture.m_PrevLeft, picture.m_PrevTop, picture.m_PrevWidth, picture.m_PrevHeight), bound);
    QCOMPARE(picture.m_Parent, &editor);
    // Items may be made on a load thread: the editor is no parent object.
    QCOMPARE(picture.parent(), nullptr);

    const CImageItem plain(QString(), QColor(), itemsFrame(0), false, false, bound, false, QString(), nullptr);
    QVERIFY(!plain.m_HasFrame);

    // From a received picture: shown as it is, no effects.
    const QImage received = itemsHalves(30, 20);
    CImageItem dropped(bound, received, &editor);
    QCOMPARE(dropped.m_Type, int(CItem::eImage));
    QVERIFY(dropped.m_Path.isEmpty());
    // The transparent colour has a value even though m_Transparent is off. The flag decides
    // whether the colour counts, so the picture and its display image are equal here, with nothing
    // cut out.
    QCOMPARE(dropped.m_TransparentColour, QColor(49, 45, 0));
    QCOMPARE(dropped.m_Picture, received);
    QCOMPARE(dropped.m_Display, received);
    QVERIFY(!dropped.m_Transparent && !dropped.m_HasFrame && !dropped.m_3DEffect && !dropped.m_Shadow);
    QVERIFY(dropped.m_Link.isEmpty());
    QCOMPARE(dropped.parent(), nullptr);

    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 x}"), bound, false, true, QString(),
                   &editor);
    QCOMPARE(note.m_Type, int(CItem::eAnnotation));
    QCOMPARE(note.m_PageBound, bound);
    QCOMPARE(note.m_CurrentBound, bound);
    QVERIFY(note.m_Translucent);
    QVERIFY(note.m_Inline);
    QVERIFY(note.m_DisplayText.isEmpty());
    QCOMPARE(note.parent(), nullptr);
}

// The grown area adds 4 pixels on the right and at the bottom and none on the left: (113, 73) is
// still a hit, (114, 73) is not, and (9, 40) misses too. The resize handle is a square of 9 by 9
// pixels around the bottom-right corner (109, 69), reaching from (105, 65) to (113, 73), so half
// of it lies outside the bound.
void TestPtkItems::hitAndResizeArea_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<bool>("hitGrown");
    QTest::addColumn<bool>("handle");

    // The bound runs from (10, 20) to (109, 69).
    QTest::newRow("top-left corner") << QPoint(10, 20) << true << true << false;
    QTest::newRow("bottom-right corner") << QPoint(109, 69) << true << true << true;
    QTest::newRow("outer corner of the grown area") << QPoint(113, 73) << false << true << true;
    QTest::newRow("right of the grown area") << QPoint(114, 73) << false << false << false;
    QTest::newRow("below the grown area") << QPoint(113, 74) << false << false << false;
    QTest::newRow("right of the bound") << QPoint(110, 40) << false << true << false;
    QTest::newRow("left of the bound") << QPoint(9, 40) << false << false << false;
    QTest::newRow("handle's inner corner") << QPoint(105, 65) << true << true << true;
    QTest::newRow("left of the handle") << QPoint(104, 69) << true << true << false;
    QTest::newRow("below the handle") << QPoint(109, 74) << false << false << false;
}

void TestPtkItems::hitAndResizeArea()
{
    QFETCH(QPoint, point);
    // Built from two corner points, because QRect includes its bottom-right point: the bound is
    // 100 by 50 and its last pixel is (109, 69). The same item answers the three questions for a
    // point, so the rows also show that a handle point outside the bound needs the grown hit test.
    const auto item = itemsPicture(QString(), QRect(QPoint(10, 20), QPoint(109, 69)));
    QTEST(item->hit(point, false), "hit");
    QTEST(item->hit(point, true), "hitGrown");
    QTEST(item->inResizeArea(point), "handle");
}

// An area with a width or height of 0, or a rectangle whose left edge lies beyond its right one,
// must leave the item as it was. QRect(QPoint(0, 0), QPoint(-1, 479)) has width 0, since width is
// right - left + 1. The last row marks the limit: with one pixel left equals right, and that is
// accepted.
void TestPtkItems::resizeItem_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("changes");

    QTest::newRow("a step") << QRect(0, 0, 640, 480) << QRect(10, 20, 150, 90) << true;
    QTest::newRow("area of width 0") << QRect(QPoint(0, 0), QPoint(-1, 479)) << QRect(10, 20, 150, 90) << false;
    QTest::newRow("area of height 0") << QRect(QPoint(0, 0), QPoint(639, -1)) << QRect(10, 20, 150, 90) << false;
    QTest::newRow("rectangle inside out") << QRect(0, 0, 640, 480) << QRect(QPoint(50, 20), QPoint(40, 90))
                                          << false;
    QTest::newRow("one-pixel rectangle") << QRect(0, 0, 640, 480) << QRect(5, 5, 1, 1) << true;
}

void TestPtkItems::resizeItem()
{
    QFETCH(QRect, area);
    QFETCH(QRect, rect);
    QFETCH(bool, changes);

    const QRect page(100, 100, 80, 40);
    const QRect current(30, 40, 200, 100);
    auto item = itemsPicture(QString(), page);
    item->m_CurrentBound = current;
    // 7 and 8 are values no row uses as an area, so an ignored call can be told from one that
    // stored its area.
    item->m_AreaWidth = 7;
    item->m_AreaHeight = 8;
    item->resizeItem(area, rect);

    QCOMPARE(item->m_PageBound, page);
    QCOMPARE(item->m_CurrentBound, changes ? rect : current);
    QCOMPARE(QSize(item->m_AreaWidth, item->m_AreaHeight), changes ? area.size() : QSize(7, 8));
    // On success the old current bound moves into the previous fields. On an ignored call they
    // keep what the constructor put there, which is the page bound and not the current bound set
    // by hand above.
    const QRect previous(item->m_PrevLeft, item->m_PrevTop, item->m_PrevWidth, item->m_PrevHeight);
    QCOMPARE(previous, changes ? current : page);
}

// The way back from display to page: subtract the centring margin, then divide by the scale. For a
// page of 600 x 800 shown at 300 x 600 the scale is the smaller of 0.5 and 0.75, and the margin at
// the top is (600 - 800 * 0.5) / 2 = 100. The point (20, 110) therefore becomes (20 / 0.5, 10 /
// 0.5) = (40, 20).
void TestPtkItems::specialBound_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("expectedPage");

    // The page bound keeps its size (200 x 100); only its position follows.
    QTest::newRow("equal sizes: the display is the page")
        << QSize(600, 800) << QSize(600, 800) << QRect(300, 400, 50, 50) << QRect(300, 400, 200, 100);
    QTest::newRow("half, centred vertically")
        << QSize(300, 600) << QSize(600, 800) << QRect(20, 110, 100, 50) << QRect(40, 20, 200, 100);
    // Here the scale is 0.625 and the side margin 62.5, so the left edge 62 lies just outside the
    // page and works out at -0.8. The expected page position is 0.
    QTest::newRow("centred horizontally")
        << QSize(500, 500) << QSize(600, 800) << QRect(62, 0, 10, 10) << QRect(0, 0, 200, 100);
    QTest::newRow("inside out") << QSize(300, 600) << QSize(600, 800) << QRect(QPoint(50, 20), QPoint(40, 90))
                                << QRect(7, 9, 200, 100);
    // With no usable display there is no scale, so the page bound keeps (7, 9). The current bound
    // still takes the new rectangle, unlike in the row before, where the rectangle itself is
    // refused.
    QTest::newRow("display 0 maps nothing")
        << QSize(0, 600) << QSize(600, 800) << QRect(20, 110, 100, 50) << QRect(7, 9, 200, 100);
}

void TestPtkItems::specialBound()
{
    QFETCH(QSize, display);
    QFETCH(QSize, page);
    QFETCH(QRect, rect);

    const QRect before(7, 9, 200, 100);
    auto item = itemsPicture(QString(), before);
    item->setSpecialBound(rect, display.width(), display.height(), page.width(), page.height());
    QTEST(item->m_PageBound, "expectedPage");
    // The same test for an inverted rectangle as the item is expected to make. Only such a
    // rectangle leaves the current bound alone; a display of 0 does not.
    const bool ignored = rect.left() > rect.right();
    QCOMPARE(item->m_CurrentBound, ignored ? before : rect);

    // The position survives the trip to the page bound and back.
    if (display == page) {
        item->FitToDisplay(display.width(), display.height(), page.width(), page.height());
        QCOMPARE(item->m_CurrentBound.topLeft(), rect.topLeft());
    }
}

// The scale is the smaller of the two ratios of display to page, so the whole page fits, and the
// margins centre it along the other direction. 800 x 300 for a page of 800 x 600 has the ratios 1
// and 0.5: the scale is 0.5, the page is 400 wide and dx is (800 - 400) / 2 = 200. Equal sizes
// give false like sizes of 0 do, because there is nothing to convert.
void TestPtkItems::displayMapping_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<bool>("maps");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");

    QTest::newRow("equal sizes") << QSize(800, 600) << QSize(800, 600) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("half") << QSize(800, 600) << QSize(1600, 1200) << true << 0.5 << 0.0 << 0.0;
    QTest::newRow("centred vertically") << QSize(300, 600) << QSize(600, 800) << true << 0.5 << 0.0 << 100.0;
    QTest::newRow("centred horizontally") << QSize(500, 500) << QSize(600, 800) << true << 0.625 << 62.5 << 0.0;
    QTest::newRow("one ratio 1") << QSize(800, 300) << QSize(800, 600) << true << 0.5 << 200.0 << 0.0;
    QTest::newRow("display width 0") << QSize(0, 600) << QSize(800, 600) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("page height 0") << QSize(800, 600) << QSize(800, 0) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("negative page") << QSize(800, 600) << QSize(-800, -600) << false << 0.0 << 0.0 << 0.0;
}

void TestPtkItems::displayMapping()
{
    QFETCH(QSize, display);
    QFETCH(QSize, page);
    QFETCH(bool, maps);

    // Start values that no row expects, so a mapping that returns true without setting its results
    // fails. After false the three results are not looked at; callers must not use them then.
    double scale = -1.0;
    double dx = -1.0;
    double dy = -1.0;
    QCOMPARE(CItem::DisplayMapping(display.width(), display.height(), page.width(), page.height(), scale, dx, dy),
             maps);
    if (!maps)
        return;
    QTEST(scale, "scale");
    QTEST(dx, "dx");
    QTEST(dy, "dy");
}

// The way from page to display, always starting from the page bound. Because the saved rectangle
// is the source and is not altered, repeated resizing adds up no rounding errors. Equal sizes copy
// the bound, and a size of 0 on either side leaves the item as it was.
void TestPtkItems::handleObjResize_data()
{
    QTest::addColumn<bool>("annotation");
    QTest::addColumn<QRect>("pageBound");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");

    const QRect bound(40, 20, 200, 100);
    QTest::newRow("picture, centred vertically")
        << false << bound << QSize(300, 600) << QSize(600, 800) << QRect(20, 110, 100, 50);
    QTest::newRow("picture, half") << false << QRect(100, 200, 400, 300) << QSize(800, 600) << QSize(1600, 1200)
                                   << QRect(50, 100, 200, 150);
    // Halves round upward: 1 * 0.5 = 0.5 becomes 1 and 3 * 0.5 = 1.5 becomes 2.
    QTest::newRow("picture, rounded") << false << QRect(1, 1, 3, 3) << QSize(500, 500) << QSize(1000, 1000)
                                      << QRect(1, 1, 2, 2);
    // Scaled by a half this gives 750, 550 and 100 x 100, which would end at 850 and 650 on a
    // display of 800 x 600. The picture is moved to (700, 500) and keeps its size.
    QTest::newRow("picture, kept inside the display")
        << false << QRect(1500, 1100, 200, 200) << QSize(800, 600) << QSize(1600, 1200) << QRect(700, 500, 100, 100);
    QTest::newRow("picture, equal sizes") << false << bound << QSize(600, 800) << QSize(600, 800) << bound;
    QTest::newRow("picture, display 0") << false << bound << QSize(0, 0) << QSize(600, 800) << bound;
    QTest::newRow("picture, page 0") << false << bound << QSize(300, 400) << QSize(0, 800) << bound;
    // An annotation scaled by a half comes to 101 x 51, not 100 x 50 as a picture would. The extra
    // pixel appears only when something is scaled; the row with equal sizes keeps the bound
    // exactly.
    QTest::newRow("annotation, one pixel more")
        << true << bound << QSize(300, 400) << QSize(600, 800) << QRect(20, 10, 101, 51);
    QTest::newRow("annotation, equal sizes") << true << bound << QSize(600, 800) << QSize(600, 800) << bound;
    QTest::newRow("annotation, display 0") << true << bound << QSize(300, 0) << QSize(600, 800) << bound;
}

void TestPtkItems::handleObjResize()
{
    QFETCH(bool, annotation);
    QFETCH(QRect, pageBound);
    QFETCH(QSize, display);
    QFETCH(QSize, page);

    std::unique_ptr<CItem> item;
    if (annotation)
        item = std::make_unique<CAnnoItem>(QString(), true, QString(), pageBound, false, false, QString(), nullptr);
    else
        item = itemsPicture(QString(), pageBound);
    item->HandleObjResize(display.width(), display.height(), page.width(), page.height());
    QTEST(item->m_CurrentBound, "expected");
    QCOMPARE(item->m_PageBound, pageBound);
}

// The editor works with the covered rectangle, which includes frame and shadow, while
// m_CurrentBound is the bare picture. getCurrentBound adds the decorations and setCurrentBound
// takes them off again, so passing the result of the one to the other must give the same picture
// back. Mixing the two up would make an item grow or creep with each move.
void TestPtkItems::decorations()
{
    // Frame all round, shadow on the right and at the bottom; the current
    // bound stays the picture itself.
    CImageItem item(QString(), QColor(), itemsFrame(2), false, true, QRect(0, 0, 200, 100), false, QString(),
                    nullptr);
    item.m_ShadowWidth = 6;
    const QRect picture(100, 150, 50, 40);
    item.m_CurrentBound = picture;
    // The picture ends at (149, 189). The frame of 10 goes on all sides, the shadow of 6 on the
    // right and at the bottom, so the covered area runs from (90, 140) to (165, 205).
    const QRect covered(QPoint(90, 140), QPoint(149 + 6 + 10, 189 + 6 + 10));
    QCOMPARE(item.getCurrentBound(), covered);

    // Moved by the editor on a page of 600 x 800 shown at 300 x 600.
    item.setCurrentBound(covered.translated(10, -40), 300, 600, 600, 800);
    QCOMPARE(item.m_CurrentBound, picture.translated(10, -40));
    // The moved picture stands at (110, 110). With the scale 0.5 and the top margin 100 this maps
    // to (110 / 0.5, 10 / 0.5) = (220, 20). The page size 200 x 100 stays, as a move must not
    // change it.
    QCOMPARE(item.m_PageBound, QRect(220, 20, 200, 100));

    int x = 5;
    int y = 7;
    item.GetResizObjPos(x, y);
    QCOMPARE(QPoint(x, y), QPoint(5, 7));
    item.m_Selected = true;
    item.GetResizObjPos(x, y);
    // For a selected item the position shifts by frame and shadow together, 10 + 6 = 16, so 5
    // becomes 21 and 7 becomes 23. Unselected, the call above changed nothing.
    QCOMPARE(QPoint(x, y), QPoint(21, 23));

    // Without decorations the two rectangles are one.
    const auto plain = itemsPicture(QString(), picture);
    QCOMPARE(plain->getCurrentBound(), picture);
}

// Bevel and shadow follow the same rule. The limit is 2 % of the item's width. A width from 1 up
// to the limit is taken, while 0, a negative width or one beyond the limit gives 8. A width taken
// below 5 is then doubled, so for an item 300 wide 3 becomes 6 but 5 stays 5.
void TestPtkItems::effectWidth_data()
{
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");

    // 300 wide: a limit of 6.
    for (const bool shadow : {false, true}) {
        const char* kind = shadow ? "shadow" : "3D";
        QTest::addRow("%s, 0 default", kind) << shadow << 300 << 0 << 8;
        QTest::addRow("%s, negative default", kind) << shadow << 300 << -3 << 8;
        QTest::addRow("%s, 3 doubled", kind) << shadow << 300 << 3 << 6;
        // The limit is applied before the doubling, so the result 8 may exceed the limit of 6.
        QTest::addRow("%s, 4 doubled past the limit", kind) << shadow << 300 << 4 << 8;
        QTest::addRow("%s, 5 stays", kind) << shadow << 300 << 5 << 5;
        QTest::addRow("%s, the limit stays", kind) << shadow << 300 << 6 << 6;
        QTest::addRow("%s, 7 beyond the limit", kind) << shadow << 300 << 7 << 8;
        QTest::addRow("%s, 20 beyond the limit", kind) << shadow << 300 << 20 << 8;
        // An item 50 wide has a limit of 1, so 2 is already too much and gives the default 8, four
        // times as wide as what the permitted 1 gives in the next row.
        QTest::addRow("%s, 2 beyond a limit of 1", kind) << shadow << 50 << 2 << 8;
        QTest::addRow("%s, 1 at a limit of 1", kind) << shadow << 50 << 1 << 2;
        // 2 % of 475 is 9.5, which rounds to 10. A limit cut down to 9 would refuse the width 10
        // and give 8.
        QTest::addRow("%s, limit rounded up", kind) << shadow << 475 << 10 << 10;
    }
}

void TestPtkItems::effectWidth()
{
    QFETCH(bool, shadow);
    QFETCH(int, itemWidth);
    QFETCH(int, width);

    auto item = itemsPicture(QString(), QRect(0, 0, itemWidth, 100));
    // Only the current bound counts, not the bound in the page file.
    item->m_PageBound = QRect(0, 0, 2000, 100);
    // The page bound set above is 2000 wide and would allow widths up to 40, so the row with 20
    // would stay 20 if the wrong rectangle were used. The reference lets one test body serve both
    // effects.
    int& field = shadow ? item->m_ShadowWidth : item->m_3DWidth;
    field = width;
    if (shadow)
        item->setShadowProperty(true);
    else
        item->set3DEffectProperty(true);
    QTEST(field, "expected");
    QVERIFY(shadow ? item->m_Shadow : item->m_3DEffect);

    // Switching off keeps the width.
    field = width;
    if (shadow)
        item->setShadowProperty(false);
    else
        item->set3DEffectProperty(false);
    QCOMPARE(field, width);
    QVERIFY(!(shadow ? item->m_Shadow : item->m_3DEffect));
}

// When a frame record is applied to an item with a shadow, the shadow width is derived afresh from
// the item's width and the old value 3 is dropped. It is 2 % of the width, doubled below 5: 150
// gives 3 and then 6, 200 gives 4 and then 8, 300 gives 6 as it is.
void TestPtkItems::deployFrameShadowWidth_data()
{
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<int>("expected");

    QTest::newRow("2 % of 300") << 300 << true << 6;
    QTest::newRow("2 % of 150 doubled") << 150 << true << 6;
    QTest::newRow("2 % of 200 doubled") << 200 << true << 8;
    // 2 % of 10 rounds to 0, and a shadow of 0 would not show. Then 4 is used and doubled to 8.
    QTest::newRow("nothing of 10 is 4, doubled") << 10 << true << 8;
    QTest::newRow("2 % of 50 doubled") << 50 << true << 2;
    QTest::newRow("without shadow kept") << 300 << false << 3;
}

void TestPtkItems::deployFrameShadowWidth()
{
    QFETCH(int, itemWidth);
    QFETCH(bool, shadow);

    auto item = itemsPicture(QString(), QRect(0, 0, itemWidth, 100));
    item->m_Shadow = shadow;
    item->m_ShadowWidth = 3;
    // The item was made without a frame, so the frame fields looked at below can only come from
    // this record. Assigning m_Frame alone is not enough; DeployFrameData carries it over into the
    // fields used for drawing.
    item->m_Frame = itemsFrame(4);
    item->DeployFrameData();
    QTEST(item->m_ShadowWidth, "expected");
    QVERIFY(item->m_HasFrame);
    QCOMPARE(item->m_FrameStyle, CFrameImage::eFrameFlatToGradient);
    QCOMPARE(item->m_FrameWidth, 10);
    QCOMPARE(item->m_HighColour, QColor(Qt::white));

    // A record of style 0 takes the frame away.
    item->m_Frame = _EImgFrame();
    item->DeployFrameData();
    QVERIFY(!item->m_HasFrame);
}

// After a turn the picture has new proportions while the bound still has the old ones. At its
// place the longer side of the bound is kept: 150 x 75 with an upright picture of 100 x 200
// becomes 75 x 150. When centring, the bound is ignored and the picture's own size counts, reduced
// only if it does not fit.
void TestPtkItems::fitAfterRotation_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("bound");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QRect>("expected");

    // The editor is 400 x 300.
    QTest::newRow("upright, at its place") << QSize(100, 200) << QRect(10, 20, 150, 75) << false << false
                                           << QRect(10, 20, 75, 150);
    QTest::newRow("wide, at its place") << QSize(200, 100) << QRect(10, 20, 60, 120) << false << false
                                        << QRect(10, 20, 120, 60);
    // The bound of 100 x 50 turns into 50 x 100, which would reach past the editor's 400 x 300
    // from (380, 250). It is moved back to 400 - 50 = 350 and 300 - 100 = 200.
    QTest::newRow("pushed back inside") << QSize(100, 200) << QRect(380, 250, 100, 50) << false << false
                                        << QRect(350, 200, 50, 100);
    // With a frame of 10 the picture becomes 40 x 80 and ends at 390 and 290, which leaves the
    // frame's width free at the right and bottom edges.
    QTest::newRow("framed keeps its margin") << QSize(100, 200) << QRect(380, 250, 100, 50) << false << true
                                             << QRect(350, 210, 40, 80);
    QTest::newRow("centred") << QSize(100, 200) << QRect(0, 0, 30, 30) << true << false << QRect(150, 50, 100, 200);
    // 800 x 1200 must shrink to a height of 300, which makes it 200 wide, and the free 200 pixels
    // are split evenly: left is 100.
    QTest::newRow("centred, larger than the editor")
        << QSize(800, 1200) << QRect(0, 0, 30, 30) << true << false << QRect(100, 0, 200, 300);
    // Nothing to keep the proportions of: nothing changes.
    QTest::newRow("empty picture") << QSize() << QRect(10, 20, 150, 75) << false << false << QRect(10, 20, 150, 75);
    QTest::newRow("empty picture, centred") << QSize() << QRect(10, 20, 150, 75) << true << false
                                            << QRect(10, 20, 150, 75);
}

void TestPtkItems::fitAfterRotation()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, bound);
    QFETCH(bool, centre);
    QFETCH(bool, framed);
    QFETCH(QRect, expected);

    QWidget editor;
    editor.resize(400, 300);
    CImageItem item(QString(), QColor(), framed ? itemsFrame(2) : _EImgFrame(), false, false, bound, false,
                    QString(), &editor);
    // An invalid size leaves m_Picture null, which is the case of a picture that could not be
    // read. Without this test the helper would be asked for an image of negative size.
    if (picture.isValid())
        item.m_Picture = itemsHalves(picture.width(), picture.height());
    item.HandleOtherRotateImage(centre);
    QCOMPARE(item.m_CurrentBound, expected);
    // The fit is written to the page bound as well, so the turned picture is saved where it is
    // shown. Resizing for the display, by contrast, leaves the page bound alone.
    QCOMPARE(item.m_PageBound, expected);

    // Without an editor there is nothing to fit into.
    CImageItem loose(QString(), QColor(), _EImgFrame(), false, false, bound, false, QString(), nullptr);
    loose.m_Picture = item.m_Picture;
    loose.HandleOtherRotateImage(centre);
    QCOMPARE(loose.m_CurrentBound, bound);
    loose.FitImage(0, 0, 10, 10, centre);
    QCOMPARE(loose.m_CurrentBound, bound);
}

// A framed picture must stay away from the edges by the frame's width, and on the right and at the
// bottom by the shadow too. With an area of 300 x 200 and a width of 100 the left edge may be at
// most 300 - 100 - 8 = 192. With a shadow of 4 and a height of 50 the top may be at most 200 - 50
// - 8 - 4 = 138.
void TestPtkItems::adjustFramePosition_data()
{
    QTest::addColumn<QRect>("bound");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<QRect>("expected");

    // Frame width 8.
    QTest::newRow("room enough") << QRect(40, 40, 100, 50) << QSize(300, 200) << 0 << QRect(40, 40, 100, 50);
    QTest::newRow("moved left") << QRect(250, 10, 100, 50) << QSize(300, 200) << 0 << QRect(192, 10, 100, 50);
    QTest::newRow("moved up, shadow counted") << QRect(20, 180, 100, 50) << QSize(300, 200) << 4
                                              << QRect(20, 138, 100, 50);
    // In an area 60 wide, two frame bands of 8 and a shadow of 4 leave 60 - 16 - 4 = 40 for the
    // picture, so its width is cut to 40 and it starts right after the band, at 8.
    QTest::newRow("too wide: shrunk, at the frame width")
        << QRect(50, 20, 100, 50) << QSize(60, 200) << 4 << QRect(8, 20, 40, 15);
    QTest::newRow("too close to the top") << QRect(20, 2, 100, 50) << QSize(300, 200) << 0 << QRect(20, 8, 100, 50);
}

void TestPtkItems::adjustFramePosition()
{
    QFETCH(QRect, bound);
    QFETCH(QSize, area);
    QFETCH(int, shadow);
    QFETCH(QRect, expected);

    _EImgFrame frame = itemsFrame(2);
    frame.width = 8;
    CImageItem item(QString(), QColor(), frame, false, shadow > 0, bound, false, QString(), nullptr);
    item.m_ShadowWidth = shadow;
    // GetAdjustPosition measures against the stored area. Draw normally stores it, but the first
    // call here comes before any drawing.
    item.m_AreaWidth = area.width();
    item.m_AreaHeight = area.height();
    int x = bound.left();
    int y = bound.top();
    int w = bound.width();
    int h = bound.height();
    item.GetAdjustPosition(x, y, w, h);
    QCOMPARE(QRect(x, y, w, h), expected);

    // Drawn, the framed picture lands there and the frame fits around it.
    item.m_Picture = itemsFilled(bound.width(), bound.height(), Qt::green);
    itemsDrawn(item, area.width(), area.height());
    QCOMPARE(item.m_CurrentBound, expected);
    QVERIFY(item.m_FrameImage);
    // The frame image spans the picture, a band of 8 on both sides and the shadow: outer size =
    // picture + shadow + 16. With a picture 100 wide and no shadow that is 116.
    QCOMPARE(item.m_FrameImage->m_OuterWidth, expected.width() + shadow + 16);
    QCOMPARE(item.m_FrameImage->m_OuterHeight, expected.height() + shadow + 16);
    QCOMPARE(item.m_FrameImage->FrameWidth(), 8);
}

// The exact text of a picture in the page file, down to spaces and blank lines. The order is an
// optional link around the element, then position and size, the transparent colour, the effect
// widths, a blank line, the path and an optional frame. A change in any of these rows changes what
// saved pages look like.
void TestPtkItems::pictureElement_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width3D");
    QTest::addColumn<int>("widthShadow");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<QString>("expected");

    const QString start = QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;height:200\"");
    const QString frame = QStringLiteral("FRAME=\"frmstyle:flat;frmcorner:square;frmwidth:10;frmradius:5;"
                                         "frmcolor:#ff0000;shwcolor:#000000;topscolor:#ffffff;bottomscolor:#808080\">");
    const QString a = QStringLiteral("/p/a.jpg");
    const QColor none;

    // Written out with its line ends instead of through the helper, so one row does not depend on
    // itemsCrlf being right.
    QTest::newRow("transparent colour and bevel")
        << QStringLiteral("/Book/a.jpg") << QStringLiteral("/Book") << QString() << true << QColor(255, 0, 128) << 6
        << 0 << 0
        << QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;height:200;transparent-color:#ff0080\" "
                          "3D-WIDTH=\"6\"\r\n\r\nSRC=\"a.jpg\">\r\n\r\n");
    QTest::newRow("plain, no page folder") << a << QString() << QString() << false << none << 0 << 0 << 0
                                           << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"),
                                                         QString()});
    QTest::newRow("page folder with slash") << a << QStringLiteral("/p/") << QString() << false << none << 0 << 0 << 0
                                            << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\">"),
                                                          QString()});
    // Colour parts below 16 need a leading zero. Without it (1, 2, 3) would come out as #123,
    // which reads as another colour.
    QTest::newRow("transparent colour below 16") << a << QString() << QString() << true << QColor(1, 2, 3) << 0 << 0
                                                 << 0
                                                 << itemsCrlf({QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;"
                                                                              "height:200;transparent-color:#010203\""),
                                                               QString(), QStringLiteral("SRC=\"/p/a.jpg\">"),
                                                               QString()});
    QTest::newRow("transparent white") << a << QString() << QString() << true << QColor(Qt::white) << 0 << 0 << 0
                                       << itemsCrlf({QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;height:200;"
                                                                    "transparent-color:#ffffff\""),
                                                     QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    // A valid colour alone writes nothing; the transparent flag must be set too.
    QTest::newRow("colour without the flag") << a << QString() << QString() << false << QColor(1, 2, 3) << 0 << 0 << 0
                                             << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"),
                                                           QString()});
    QTest::newRow("bevel and shadow") << a << QString() << QString() << false << none << 6 << 8 << 0
                                      << itemsCrlf({start + QStringLiteral(" 3D-WIDTH=\"6\" SHADOW-WIDTH=\"8\""),
                                                    QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    QTest::newRow("shadow only") << a << QString() << QString() << false << none << 0 << 4 << 0
                                 << itemsCrlf({start + QStringLiteral(" SHADOW-WIDTH=\"4\""), QString(),
                                               QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    // With a frame the SRC line ends in a blank and the closing > moves to the end of the FRAME
    // line. A style of 0 leaves the whole attribute out, as the next row shows, although the
    // record still holds a width and colours.
    QTest::newRow("frame") << a << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 2
                           << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\" "), frame, QString()});
    QTest::newRow("frame style none") << a << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 0
                                      << itemsCrlf({start, QString(), QStringLiteral("SRC=\"a.jpg\">"), QString()});
    QTest::newRow("address link") << a << QStringLiteral("/p") << QStringLiteral(" http://example.org/x.html ")
                                  << false << none << 0 << 0 << 0
                                  << itemsCrlf({QStringLiteral("<A HREF=\"http://example.org/x.html\">") + start,
                                                QString(), QStringLiteral("SRC=\"a.jpg\"></A>"), QString()});
    // Backslashes are turned into slashes before the page folder is taken off, otherwise the
    // prefix /p would not match and the full path would be written.
    QTest::newRow("link in a sub-folder, backslashes")
        << a << QStringLiteral("/p") << QStringLiteral("\\p\\Sub\\N.html") << false << none << 0 << 0 << 0
        << itemsCrlf({QStringLiteral("<A HREF=\"Sub/N.html\">") + start, QString(),
                      QStringLiteral("SRC=\"a.jpg\"></A>"), QString()});
    QTest::newRow("link with no page folder") << a << QString() << QStringLiteral("/p/n.html") << false << none << 0
                                              << 0 << 0
                                              << itemsCrlf({QStringLiteral("<A HREF=\"/p/n.html\">") + start,
                                                            QString(), QStringLiteral("SRC=\"/p/a.jpg\"></A>"),
                                                            QString()});
    QTest::newRow("link, shadow and frame")
        << a << QStringLiteral("/p") << QStringLiteral("/p/n.html") << false << none << 0 << 8 << 2
        << itemsCrlf({QStringLiteral("<A HREF=\"n.html\">") + start + QStringLiteral(" SHADOW-WIDTH=\"8\""),
                      QString(), QStringLiteral("SRC=\"a.jpg\" "), frame + QStringLiteral("</A>"), QString()});
    // A link of nothing but blanks counts as no link, so neither the opening nor the closing A tag
    // appears. The address row above shows that blanks around a real link are cut off.
    QTest::newRow("blank link") << a << QString() << QStringLiteral("  ") << false << none << 0 << 0 << 0
                                << itemsCrlf({start, QString(), QStringLiteral("SRC=\"/p/a.jpg\">"), QString()});
    // A quote would end the attribute early and > would end the element for a reader that looks
    // for it, so they are written as %22 and %3E.
    QTest::newRow("quote and > escaped")
        << QStringLiteral("/p/say \"hi\".jpg") << QStringLiteral("/p") << QStringLiteral("/p/a>b.html") << false
        << none << 0 << 0 << 0
        << itemsCrlf({QStringLiteral("<A HREF=\"a%3Eb.html\">") + start, QString(),
                      QStringLiteral("SRC=\"say %22hi%22.jpg\"></A>"), QString()});
    // A percent sign that starts no escape is left alone, so ordinary names are not rewritten.
    QTest::newRow("percent alone written as it is")
        << QStringLiteral("/p/100%.jpg") << QStringLiteral("/p") << QString() << false << none << 0 << 0 << 0
        << itemsCrlf({start, QString(), QStringLiteral("SRC=\"100%.jpg\">"), QString()});
}

void TestPtkItems::pictureElement()
{
    QFETCH(QString, path);
    QFETCH(QString, pageFolder);
    QFETCH(QString, link);
    QFETCH(bool, transparent);
    QFETCH(QColor, colour);
    QFETCH(int, width3D);
    QFETCH(int, widthShadow);
    QFETCH(int, frameStyle);
    QFETCH(QString, expected);

    // Written from the page bound, not from where it is shown.
    CImageItem item(path, colour, itemsFrame(frameStyle), width3D > 0, widthShadow > 0, QRect(20, 10, 300, 200),
                    transparent, link, nullptr);
    // Bounds of different sizes make the source visible: were the current bound written, the
    // element would say width 400 instead of 300. The effect widths are set by hand after the
    // constructor, which bypasses the width rules, so the text shows exactly the row's numbers.
    item.m_CurrentBound = QRect(0, 0, 400, 200);
    item.m_3DWidth = width3D;
    item.m_ShadowWidth = widthShadow;
    QCOMPARE(item.ElementText(pageFolder), expected);

    // WriteObject takes no folder and the item has no editor to ask for one, so it can be compared
    // only with rows whose folder is empty. The stream is flushed first because QTextStream
    // buffers what it is given.
    if (pageFolder.isEmpty()) {
        // Without an editor there is no page folder.
        QString written;
        QTextStream stream(&written);
        item.WriteObject(stream);
        stream.flush();
        QCOMPARE(written, expected);
    }
}

// The page folder is taken off only when the value begins with it, in the same letter case, and
// when it ends at a separator. Book_opf_files2 begins with the same letters but is another folder,
// and the same folder deeper inside a path does not count either. Cutting there would save a path
// that leads to the wrong place.
void TestPtkItems::pathShortening_data()
{
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    const QString book = QStringLiteral("/Users/Me/Book_opf_files");
    QTest::newRow("sub-folder keeps its case") << book << book + QStringLiteral("/Pics/A.JPG")
                                               << QStringLiteral("Pics/A.JPG");
    QTest::newRow("in the page folder") << book << book + QStringLiteral("/B.jpg") << QStringLiteral("B.jpg");
    QTest::newRow("page folder further on") << book << QStringLiteral("/Volumes/Copy") + book + QStringLiteral("/C.jpg")
                                            << QStringLiteral("/Volumes/Copy") + book + QStringLiteral("/C.jpg");
    QTest::newRow("other letter case") << book << QStringLiteral("/users/me/book_opf_files/Page3.ptk")
                                       << QStringLiteral("/users/me/book_opf_files/Page3.ptk");
    QTest::newRow("a folder that only begins alike") << book << book + QStringLiteral("2/D.jpg")
                                                     << book + QStringLiteral("2/D.jpg");
    QTest::newRow("page folder with separator") << book + QStringLiteral("/") << book + QStringLiteral("/B.jpg")
                                                << QStringLiteral("B.jpg");
    QTest::newRow("no page folder") << QString() << book + QStringLiteral("/B.jpg") << book + QStringLiteral("/B.jpg");
}

void TestPtkItems::pathShortening()
{
    QFETCH(QString, pageFolder);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    // The same value as picture path and as link.
    CImageItem item(value, QColor(), _EImgFrame(), false, false, QRect(0, 0, 10, 10), false, value, nullptr);
    const QString text = item.ElementText(pageFolder);
    // Path and link must shorten alike, so one value goes through both and is read back from the
    // text with the functions that parse elements.
    QCOMPARE(CUtil::GetURL(text, QStringLiteral("SRC")), expected);
    QCOMPARE(CUtil::GetLink(text), expected);
}

// Escaping must be reversible. The hard case is a name that already contains %22 next to real
// quotes: reading back must return the first as the three characters it was and turn only the
// written escapes into quotes.
void TestPtkItems::escapedValuesReadBack_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("double quotes") << QStringLiteral("/q/say \"hi\".jpg");
    QTest::newRow("element ends") << QStringLiteral("/q/a>b<c.jpg");
    QTest::newRow("an escape already there") << QStringLiteral("/q/x%22y \"z\".jpg");
    QTest::newRow("nothing to escape") << QStringLiteral("/q/50% caf\u00e9.jpg");
}

void TestPtkItems::escapedValuesReadBack()
{
    QFETCH(QString, value);

    CImageItem item(value, QColor(), itemsFrame(2), false, false, QRect(0, 0, 10, 10), false, value, nullptr);
    // The values lie in /q, not in the page folder /p, so nothing is shortened and the full value
    // can be compared.
    const QString text = item.ElementText(QStringLiteral("/p"));
    // Read back as the page reader does: the element is still whole.
    QCOMPARE(CUtil::DecodeAttributeValue(CUtil::GetURL(text, QStringLiteral("SRC"))), value);
    QCOMPARE(CUtil::DecodeAttributeValue(CUtil::GetLink(text)), value);
    QCOMPARE(CUtil::GetFrame(text, QStringLiteral("FRAME")).style, 2);
    // The three are the ends of the opening A tag, of the IMG element and of </A>. One more would
    // mean a > from the value went through unescaped and could cut the element short.
    QCOMPARE(text.count(QLatin1Char('>')), 3);
}

// The text of an annotation in the page file. The colour is written as the text it was given, with
// one # in front whether or not it had one, and is not padded or changed in case. The RTF goes
// between its tags exactly as held, including its own line breaks and any > in it.
void TestPtkItems::annotationElement_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("expected");

    const QString box = QStringLiteral("<DIV STYLE=\"top:10;left:20;width:200;height:50");
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Hello}");
    const QString emptyRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\par }");
    // Elements without and with a link differ only by the closing A tag on a line of its own. The
    // opening A tag is part of the start line that the rows pass in.
    const auto body = [&rtf](const QString& start) {
        return itemsCrlf({start, QStringLiteral("<RTF>"), rtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                          QString()});
    };
    const auto linked = [&rtf](const QString& start) {
        return itemsCrlf({start, QStringLiteral("<RTF>"), rtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                          QStringLiteral("</A>"), QString()});
    };

    QTest::newRow("colour") << "80ff" << false << false << rtf << QString() << QString()
                            << body(box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("colour with #") << "#A8FFFF" << false << false << rtf << QString() << QString()
                                   << body(box + QStringLiteral(";background-color:#A8FFFF\">"));
    QTest::newRow("no colour") << "" << false << false << rtf << QString() << QString()
                               << body(box + QStringLiteral("\">"));
    QTest::newRow("both flags") << "80ff" << true << true << rtf << QString() << QString()
                                << body(box + QStringLiteral(";background-color:#80ff;transparent;translucent\">"));
    QTest::newRow("translucent") << "0" << false << true << rtf << QString() << QString()
                                 << body(box + QStringLiteral(";background-color:#0;translucent\">"));
    QTest::newRow("link in the page folder")
        << "80ff" << false << false << rtf << QStringLiteral("/P/next.html") << QStringLiteral("/P")
        << linked(QStringLiteral("<A HREF=\"next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("link below the page folder")
        << "80ff" << false << false << rtf << QStringLiteral("\\P\\sub\\next.html") << QStringLiteral("/P/")
        << linked(QStringLiteral("<A HREF=\"sub/next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    QTest::newRow("link elsewhere")
        << "80ff" << false << false << rtf << QStringLiteral("/q/next.html") << QStringLiteral("/P")
        << linked(QStringLiteral("<A HREF=\"/q/next.html\">") + box + QStringLiteral(";background-color:#80ff\">"));
    // A transparent annotation with nothing to show is invisible, so it is left out of the page
    // entirely, its link included. Blank text and RTF with just a font table and an empty
    // paragraph count as nothing to show. Without the transparent flag the coloured box is visible
    // and the element is written even when its text is empty.
    QTest::newRow("transparent, empty text writes nothing")
        << "80ff" << true << false << QString() << QStringLiteral("/P/next.html") << QStringLiteral("/P") << QString();
    QTest::newRow("transparent, blank text writes nothing")
        << "80ff" << true << false << QStringLiteral("  \r\n ") << QString() << QString() << QString();
    QTest::newRow("transparent, RTF showing nothing writes nothing")
        << "80ff" << true << true << emptyRtf << QString() << QString() << QString();
    QTest::newRow("not transparent, empty text is written")
        << "80ff" << false << false << QString() << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff\">"), QStringLiteral("<RTF>"), QString(),
                      QStringLiteral("</RTF>"), QStringLiteral("</DIV>"), QString()});
    QTest::newRow("translucent, RTF showing nothing is written")
        << "80ff" << false << true << emptyRtf << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff;translucent\">"), QStringLiteral("<RTF>"),
                      emptyRtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>"), QString()});
    QTest::newRow("RTF written as held")
        << "80ff" << false << false << QStringLiteral("{\\rtf1 a b>\r\n\\par c}") << QString() << QString()
        << itemsCrlf({box + QStringLiteral(";background-color:#80ff\">"), QStringLiteral("<RTF>"),
                      QStringLiteral("{\\rtf1 a b>\r\n\\par c}"), QStringLiteral("</RTF>"), QStringLiteral("</DIV>"),
                      QString()});
}

void TestPtkItems::annotationElement()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QString, rtf);
    QFETCH(QString, link);
    QFETCH(QString, pageFolder);
    QFETCH(QString, expected);

    // Two corner points give a box of 200 x 50. The current bound below is twice that size and
    // must not reach the text.
    CAnnoItem item(colour, true, rtf, QRect(QPoint(20, 10), QPoint(219, 59)), transparent, translucent, link,
                   nullptr);
    item.m_CurrentBound = QRect(0, 0, 400, 100);
    QCOMPARE(item.ElementText(pageFolder), expected);
    // Writing tests whether the RTF shows anything, and that must leave the held text unchanged.
    QCOMPARE(item.m_Rtf, rtf);

    if (pageFolder.isEmpty()) {
        QString written;
        QTextStream stream(&written);
        item.WriteObject(stream);
        stream.flush();
        QCOMPARE(written, expected);
    }
}

// The file is 400 x 300. If it is larger than the bound in at least one direction it is decoded at
// exactly the bound, proportions or not, which saves memory on pages with large photographs.
// Otherwise it is kept at its own size and enlarged only when drawn.
void TestPtkItems::load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("larger file decoded at the bound") << "pic.jpg" << QSize(100, 75) << QSize(100, 75);
    QTest::newRow("smaller file at its own size") << "pic.jpg" << QSize(800, 600) << QSize(400, 300);
    // 400 is more than 200, so the bound decides although 300 is less than 600, and the picture
    // comes out as 200 x 600.
    QTest::newRow("larger in one direction") << "pic.jpg" << QSize(200, 600) << QSize(200, 600);
    QTest::newRow("same size") << "pic.jpg" << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("not a picture") << "text.jpg" << QSize(100, 75) << QSize();
}

void TestPtkItems::load()
{
    QFETCH(QString, file);
    QFETCH(QSize, bound);
    QFETCH(QSize, expected);

    // The directory removes itself and the pictures at the end of the slot, so each row writes its
    // files anew. The text file is closed before loading so that its content is on disk and not in
    // a buffer.
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString picture = sandbox.filePath(QStringLiteral("pic.jpg"));
    QVERIFY(itemsHalves(400, 300).save(picture, "JPEG", 90));
    QFile text(sandbox.filePath(QStringLiteral("text.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no picture here") > 0);
    text.close();

    const QString path = sandbox.filePath(file);
    CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(QPoint(5, 5), bound), false, QString(),
                    nullptr);
    item.Load(false);
    if (!expected.isValid()) {
        // A file that exists but cannot be decoded leaves the picture null. A file that is missing
        // is treated differently: it shows the error picture, as a later test requires.
        QVERIFY(item.m_Picture.isNull());
        QVERIFY(!CImageItem::FileSize(path).isValid());
        return;
    }
    QCOMPARE(item.m_Picture.size(), expected);
    QCOMPARE(CImageItem::FileSize(path), QSize(400, 300));
    // Still the picture, not a blank decode.
    QVERIFY(itemsReddish(item.m_Picture.pixel(expected.width() / 4, expected.height() / 2)));
    QVERIFY(itemsBluish(item.m_Picture.pixel(expected.width() * 3 / 4, expected.height() / 2)));
}

// JPEG decoders can reduce by eighths while decoding, and the bounds pick different reductions.
// For 96 x 72 a quarter gives 100 x 75, which is then scaled down; 100 x 75 needs no second step;
// 399 x 299 is too near the full size for any reduction; 37 x 29 starts from an eighth.
void TestPtkItems::jpegDecodedAsThePlainReaderDecodesIt_data()
{
    QTest::addColumn<QSize>("bound");
    QTest::newRow("a quarter, then scaled") << QSize(96, 72);
    QTest::newRow("three eighths, then scaled") << QSize(150, 110);
    QTest::newRow("a quarter exactly") << QSize(100, 75);
    QTest::newRow("whole, then scaled") << QSize(399, 299);
    QTest::newRow("an eighth, then scaled") << QSize(37, 29);
}

void TestPtkItems::jpegDecodedAsThePlainReaderDecodesIt()
{
    QFETCH(QSize, bound);
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // Fine texture, so that any other reduction or scaling shows.
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256));
    }
    const QString path = sandbox.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(photo.save(path, "JPEG", 90));

    // The reference is QImageReader asked for the same size. The comparison is for equal pixels,
    // not similar ones, so Load may take a faster way but must not change the result.
    QImageReader plain(path);
    plain.setScaledSize(bound);
    const QImage expected = plain.read();
    QCOMPARE(expected.size(), bound);
    // Twice: the second decode reuses what the first left.
    for (int round = 0; round < 2; ++round) {
        CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(QPoint(0, 0), bound), false, QString(),
                        nullptr);
        item.Load(false);
        QCOMPARE(item.m_Picture.size(), bound);
        QVERIFY2(item.m_Picture == expected,
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestPtkItems::drawReadsAgainLarger()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("pic.jpg"));
    QVERIFY(itemsHalves(400, 300).save(path, "JPEG", 90));

    // The bound is a quarter of the file's size, so the first Load leaves a small picture that is
    // too coarse for the larger bounds tried further down.
    CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(0, 0, 100, 75), false, QString(), nullptr);
    item.Load(false);
    QCOMPARE(item.m_Picture.size(), QSize(100, 75));

    // Drawn at the size it was read: nothing read again.
    QImage page = itemsPage(500, 400);
    // QImage gives out a new cache key when an image is replaced or modified, so an equal key
    // shows that Draw left the decoded picture alone.
    const qint64 loaded = item.m_Picture.cacheKey();
    {
        // The painter lives in its own block because it must end before the page is read or
        // replaced. The same pattern returns in the other draws below.
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.cacheKey(), loaded);
    QCOMPARE(item.m_AreaWidth, 500);
    QCOMPARE(item.m_AreaHeight, 400);

    // The item now covers x 10 to 209 and y 20 to 169. That is larger than the picture in memory
    // but smaller than the file, so Draw has to decode again at 200 x 150. The white pixels tested
    // at 9, 210 and 170 lie just outside.
    item.m_CurrentBound = QRect(10, 20, 200, 150);
    page = itemsPage(500, 400);
    {
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.size(), QSize(200, 150));
    QVERIFY(itemsReddish(page.pixel(40, 90)));
    QVERIFY(itemsBluish(page.pixel(180, 90)));
    QCOMPARE(page.pixel(9, 90), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(210, 90), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(100, 170), qRgb(255, 255, 255));

    // Larger than the file: its own size, scaled up while drawing.
    item.m_CurrentBound = QRect(0, 0, 480, 360);
    page = itemsPage(500, 400);
    {
        QPainter painter(&page);
        item.Draw(painter, 500, 400);
    }
    QCOMPARE(item.m_Picture.size(), QSize(400, 300));
    QVERIFY(itemsReddish(page.pixel(100, 300)));
    QVERIFY(itemsBluish(page.pixel(470, 350)));
    QCOMPARE(page.pixel(485, 100), qRgb(255, 255, 255));
}

void TestPtkItems::drawLeavesOutTransparentColour()
{
    // A lossless picture: left half the key colour (1, 2, 3), right half red.
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    QPainter(&source).fillRect(0, 0, 20, 20, QColor(1, 2, 3));

    // Drawn twice its size: scaling must not blend the key colour away.
    CImageItem item(QString(), QColor(1, 2, 3), _EImgFrame(), false, false, QRect(10, 10, 80, 40), true, QString(),
                    nullptr);
    item.m_Picture = source;
    QImage page = itemsDrawn(item, 100, 60);
    // Each pixel of the row must be purely white or purely red. Smooth scaling before the key
    // colour is removed would produce mixtures at the border that no longer equal the key, and
    // they would stay as a dark fringe.
    for (int x = 10; x < 90; ++x) {
        const QRgb pixel = page.pixel(x, 30);
        QVERIFY2(pixel == qRgb(255, 255, 255) || pixel == qRgb(255, 0, 0), qPrintable(QString::number(x)));
    }
    QCOMPARE(page.pixel(20, 30), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(70, 30), qRgb(255, 0, 0));

    // Without the flag the key colour is drawn as it is.
    item.m_Transparent = false;
    page = itemsDrawn(item, 100, 60);
    QCOMPARE(page.pixel(20, 30), qRgb(1, 2, 3));

    // An invalid colour: the colour at the corner, where it reaches the edge.
    item.m_Transparent = true;
    // Without a colour to go by, the corner pixel supplies it. The left half touches the edge and
    // disappears, the red half stays.
    item.m_TransparentColour = QColor();
    page = itemsDrawn(item, 100, 60);
    QCOMPARE(page.pixel(20, 30), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(70, 30), qRgb(255, 0, 0));

    // No picture: nothing drawn.
    const auto empty = itemsPicture(QString(), QRect(0, 0, 60, 40));
    QCOMPARE(itemsDrawn(*empty, 60, 40), itemsPage(60, 40));
}

void TestPtkItems::reloadMakesTheDisplayAgain()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    // PNG is lossless, so the key colour (1, 2, 3) survives saving exactly. In a JPEG it would
    // shift and no longer match.
    const QString path = sandbox.filePath(QStringLiteral("pic.png"));
    QImage source = itemsFilled(40, 20, Qt::red);
    QPainter(&source).fillRect(0, 0, 20, 20, QColor(1, 2, 3));
    QVERIFY(source.save(path));

    CImageItem item(path, QColor(1, 2, 3), _EImgFrame(), false, false, QRect(0, 0, 40, 20), true, QString(), nullptr);
    item.Reload();
    QCOMPARE(item.m_Display.size(), QSize(40, 20));
    // In the display image the key colour has become alpha 0, while the red half is opaque. After
    // the file is replaced the same spot must be opaque blue, which fails if Reload reads the file
    // but keeps the old display image.
    QCOMPARE(qAlpha(item.m_Display.pixel(5, 5)), 0);
    QCOMPARE(item.m_Display.pixel(30, 5), qRgb(255, 0, 0));

    // The file changed on disk.
    QVERIFY(itemsFilled(40, 20, Qt::blue).save(path));
    item.Reload();
    QCOMPARE(item.m_Display.pixel(5, 5), qRgb(0, 0, 255));
    QCOMPARE(itemsDrawn(item, 40, 20).pixel(5, 5), qRgb(0, 0, 255));
}

void TestPtkItems::missingFileShowsTheErrorPicture()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("gone.jpg"));
    const QRect bound(10, 10, 80, 60);
    // The path is relative, so the test needs a working directory that holds the System folder.
    // Reading it here with the bound as scaled size gives the very image the item should end up
    // with, and an unreadable file stops the test at once instead of comparing two null images.
    QImageReader reader(QStringLiteral("System/errorimage.bmp"));
    reader.setScaledSize(bound.size());
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());

    const auto item = itemsPicture(path, bound);
    item->Load(false);
    QCOMPARE(item->m_Picture.convertToFormat(QImage::Format_RGB32), expected);
    // The page file goes on naming the missing file.
    QCOMPARE(item->m_Path, path);
    // Saving must write the original name and not that of the error picture; otherwise a file
    // missing for a moment would be lost from the page for good.
    QCOMPARE(CUtil::GetURL(item->ElementText(sandbox.path()), QStringLiteral("SRC")), QStringLiteral("gone.jpg"));
    const QImage page = itemsDrawn(*item, 100, 80);
    QCOMPARE(page.copy(bound), expected);

    // Decoded when first drawn, as a page read for the book leaves it.
    const auto deferred = itemsPicture(path, bound);
    QCOMPARE(itemsDrawn(*deferred, 100, 80), page);
}

void TestPtkItems::drawEffects()
{
    // Bevel and shadow, each switched on without a width.
    CImageItem item(QString(), QColor(), _EImgFrame(), true, true, QRect(20, 20, 60, 40), false, QString(), nullptr);
    item.m_Picture = itemsFilled(60, 40, QColor(128, 128, 128));
    // Drawing settles the widths: for 60 pixels the limit is 1, and a width of 0 gives the default
    // 8 for both effects. The picture covers x 20 to 79 and y 20 to 59, and an even grey of 128
    // lets both lighter and darker edges show.
    const QImage page = itemsDrawn(item, 120, 100);
    QCOMPARE(item.m_3DWidth, 8);
    QCOMPARE(item.m_ShadowWidth, 8);
    QVERIFY(!item.m_FirstDraw);

    // Light from the top left; the middle untouched.
    QCOMPARE(page.pixel(50, 40), qRgb(128, 128, 128));
    QVERIFY(qRed(page.pixel(50, 20)) > 140);
    QVERIFY(qRed(page.pixel(20, 40)) > 140);
    QVERIFY(qRed(page.pixel(50, 59)) < 110);
    QVERIFY(qRed(page.pixel(79, 40)) < 110);
    // The shadow beyond the right and bottom edges fades outward.
    QVERIFY(qAbs(qRed(page.pixel(80, 40)) - 129) <= 2);
    QVERIFY(qAbs(qRed(page.pixel(50, 60)) - 129) <= 2);
    // Along x the shadow brightens from about 129 at 80 to about 179 at 88 and is gone at 89. At
    // (81, 21) the page is white, because the shadow does not start level with the top edge but
    // further down.
    QVERIFY(qAbs(qRed(page.pixel(88, 50)) - 179) <= 2);
    QCOMPARE(page.pixel(89, 50), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(81, 21), qRgb(255, 255, 255));

    // A redraw at the same size bevels nothing twice.
    QCOMPARE(itemsDrawn(item, 120, 100), page);
}

void TestPtkItems::drawFrame()
{
    _EImgFrame frame = itemsFrame(2);
    frame.width = 8;
    CImageItem item(QString(), QColor(), frame, false, false, QRect(40, 40, 100, 50), false, QString(), nullptr);
    item.m_Picture = itemsFilled(100, 50, Qt::green);
    // The picture takes x 40 to 139 and y 40 to 89, so a frame of 8 fills 32 to 39 and 140 to 147
    // across, and 32 to 39 and 90 to 97 down. The four points tested below lie one in each band.
    // There is room on all sides, so the bound must not be moved.
    const QImage page = itemsDrawn(item, 300, 200);

    QCOMPARE(item.m_CurrentBound, QRect(40, 40, 100, 50));
    QCOMPARE(item.m_FrameImage->m_PictureRect.topLeft(), QPoint(40, 40));
    QCOMPARE(page.pixel(90, 65), qRgb(0, 255, 0));
    // The band around the picture, nothing further out.
    for (const QPoint& band : {QPoint(35, 65), QPoint(90, 35), QPoint(144, 65), QPoint(90, 94)}) {
        const QRgb pixel = page.pixel(band);
        QVERIFY2(pixel != qRgb(255, 255, 255) && pixel != qRgb(0, 255, 0),
                 qPrintable(QStringLiteral("%1,%2").arg(band.x()).arg(band.y())));
    }
    QCOMPARE(page.pixel(20, 65), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(90, 20), qRgb(255, 255, 255));
}

void TestPtkItems::selectionFrame()
{
    const auto item = itemsPicture(QString(), QRect(10, 10, 40, 20));
    item->m_Picture = itemsFilled(40, 20, Qt::red);
    // Counts the cyan pixels, the inverse of red, along the top edge of the bound, which is 40
    // pixels long. Unselected there are none.
    const auto inverse = [](const QImage& page) {
        int count = 0;
        for (int x = 10; x < 50; ++x)
            count += page.pixel(x, 10) == qRgb(0, 255, 255) ? 1 : 0;
        return count;
    };
    QCOMPARE(inverse(itemsDrawn(*item, 60, 40)), 0);

    item->m_Selected = true;
    QImage page = itemsPage(60, 40);
    {
        // An unusual pen and brush make a change noticeable. Draw is given a painter that goes on
        // being used for other items, so its own settings for the dots must not remain.
        QPainter painter(&page);
        const QPen pen(Qt::magenta, 3);
        painter.setPen(pen);
        painter.setBrush(Qt::yellow);
        item->Draw(painter, 60, 40);
        // The painter's pen and brush as they were.
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.brush().color(), QColor(Qt::yellow));
    }
    // Dotted, in the inverse of the picture.
    const int dots = inverse(page);
    // More than 5 and fewer than 40 of the 40 pixels means dotted: a missing line and a solid one
    // both fail, while the exact pattern is left open.
    QVERIFY(dots > 5 && dots < 40);
    QCOMPARE(page.pixel(30, 20), qRgb(255, 0, 0));
}

// A clone is a second item for the same editor, starting unselected and not yet drawn, and owned
// by the caller. Bounds, link, colour, rotation and effects are taken over. The file named here
// does not exist, so the picture can only have come from the original.
void TestPtkItems::clones()
{
    QWidget editor;
    CImageItem picture(QStringLiteral("/p/a.jpg"), QColor(1, 2, 3), itemsFrame(3), true, true, QRect(0, 0, 400, 300),
                       true, QStringLiteral("n.html"), &editor);
    picture.m_CurrentBound = QRect(5, 6, 300, 150);
    picture.m_3DWidth = 2;
    picture.m_ShadowWidth = 7;
    picture.m_Rotate = 90;
    picture.m_Picture = itemsHalves(20, 10);
    picture.m_Selected = true;

    std::unique_ptr<CItem> copy(picture.Clone());
    auto* image = qobject_cast<CImageItem*>(copy.get());
    QVERIFY(image);
    QVERIFY(image != &picture);
    QCOMPARE(image->m_Type, int(CItem::eImage));
    QCOMPARE(image->m_Path, picture.m_Path);
    QCOMPARE(image->m_PageBound, picture.m_PageBound);
    QCOMPARE(image->m_CurrentBound, picture.m_CurrentBound);
    QCOMPARE(image->m_Link, picture.m_Link);
    QVERIFY(image->m_Transparent);
    QCOMPARE(image->m_TransparentColour, QColor(1, 2, 3));
    QCOMPARE(image->m_Parent, &editor);
    QCOMPARE(image->parent(), nullptr);
    QVERIFY(!image->m_Selected);
    QVERIFY(image->m_FirstDraw);
    QCOMPARE(image->m_Rotate, 90);
    // The file is missing: the clone keeps the picture it was given.
    QCOMPARE(image->m_Picture.constBits(), picture.m_Picture.constBits());
    // The width rules run again on the copied widths: 2 on 300 pixels is
    // doubled, and the frame sets the shadow to 2 % of the width.
    QVERIFY(image->m_3DEffect && image->m_Shadow && image->m_HasFrame);
    // The current bound is 300 wide and decides: the bevel of 2 lies within the limit of 6 and is
    // doubled to 4, and the frame replaces the shadow of 7 by 2 % of 300 = 6. The page bound of
    // 400 would have given a shadow of 8.
    QCOMPARE(image->m_3DWidth, 4);
    QCOMPARE(image->m_ShadowWidth, 6);
    QCOMPARE(image->m_FrameStyle, CFrameImage::eFrameGradientToFlat);
    // Otherwise the same element, so the copy saves as the original.
    picture.m_3DWidth = 4;
    picture.m_ShadowWidth = 6;
    QCOMPARE(image->ElementText(QStringLiteral("/p")), picture.ElementText(QStringLiteral("/p")));

    CAnnoItem note(QStringLiteral("80ff"), true, QStringLiteral("{\\rtf1 Hi}"), QRect(0, 0, 400, 100), true, true,
                   QStringLiteral("n.html"), &editor);
    note.m_CurrentBound = QRect(1, 2, 201, 51);
    // Fills the rich text and display text from the RTF. It is called before cloning so that the
    // comparison below has converted text to look at.
    note.convertRTFFile();
    note.m_Selected = true;
    std::unique_ptr<CItem> noteCopy(note.Clone());
    auto* annotation = qobject_cast<CAnnoItem*>(noteCopy.get());
    QVERIFY(annotation);
    QCOMPARE(annotation->m_Type, int(CItem::eAnnotation));
    QCOMPARE(annotation->m_PageBound, note.m_PageBound);
    QCOMPARE(annotation->m_CurrentBound, note.m_CurrentBound);
    QCOMPARE(annotation->m_Inline, true);
    QCOMPARE(annotation->m_RichText, note.m_RichText);
    QCOMPARE(annotation->m_DisplayText, note.m_DisplayText);
    QCOMPARE(annotation->m_Parent, &editor);
    QVERIFY(!annotation->m_Selected);
    QCOMPARE(annotation->ElementText(QStringLiteral("/p")), note.ElementText(QStringLiteral("/p")));
}

// Copy stores a clone with the item clipboard and puts a short text on the system clipboard. It
// needs the global clipboard pointer and does nothing at all without it. The stored clone belongs
// to the clipboard, so the item on the page can be deleted or changed afterwards.
void TestPtkItems::copyReplacesTheClipboardItem()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto item = itemsPicture(QStringLiteral("/p/a.jpg"), QRect(0, 0, 30, 20));
    item->m_Picture = itemsHalves(30, 20);

    // No item clipboard: nothing stored, the system clipboard untouched.
    g_pPtkClipBoard = nullptr;
    clipboard->setText(QStringLiteral("before"));
    item->Copy();
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    CPtkClipBoard board;
    g_pPtkClipBoard = &board;
    board.setCutMark(true);
    item->Copy();
    // QPointer turns null when its object is deleted, so it can safely be asked later whether the
    // clipboard has deleted the item; a plain pointer could not tell.
    const QPointer<CItem> first = board.getCopiedItem();
    QVERIFY(first);
    QVERIFY(first.data() != item.get());
    QCOMPARE(static_cast<CImageItem*>(first.data())->m_Path, item->m_Path);
    // The mark was set before copying. A copy has to clear it, otherwise pasting would treat the
    // copied item as one that was cut.
    QVERIFY(!board.getCutMark());
    QCOMPARE(clipboard->text(), QStringLiteral("Copy Image"));

    // A second copy deletes the first; the clipboard deletes the last one.
    item->Copy();
    QVERIFY(first.isNull());
    QVERIFY(board.getCopiedItem());
}

void TestPtkItems::clipboardOwnsBothItems()
{
    // The item is released from its unique_ptr because the clipboard takes it over and deletes it.
    // Keeping the owner here would delete it twice.
    const auto picture = [] { return itemsPicture(QStringLiteral("/p/a.jpg"), QRect(0, 0, 30, 20)).release(); };
    QPointer<CItem> copied;
    QPointer<CItem> firstCarried;
    QPointer<CItem> secondCarried;
    {
        // The inner block ends the clipboard's life while the pointers outside are still there to
        // be examined. Copied and carried items have separate places, and replacing one must not
        // touch the other.
        CPtkClipBoard board;
        copied = picture();
        board.setCopiedItem(copied);
        firstCarried = picture();
        board.setCrossPageSelection(firstCarried);

        // A new item carried across the spread deletes the one before, and
        // an editor holding it sees it gone; the copied item stays.
        secondCarried = picture();
        board.setCrossPageSelection(secondCarried);
        QVERIFY(firstCarried.isNull());
        QCOMPARE(board.getCrossPageSelection(), secondCarried.data());
        QCOMPARE(board.getCopiedItem(), copied.data());

        // Copying or cutting a whole page empties the item clipboard.
        board.setCopiedItem(nullptr);
        QVERIFY(copied.isNull());
        QVERIFY(!board.getCopiedItem());
        copied = picture();
        board.setCopiedItem(copied);
    }
    // The clipboard's end deletes what it holds.
    QVERIFY(copied.isNull());
    QVERIFY(secondCarried.isNull());
}

// The right and bottom edges follow QWidget sizes: a page 100 wide holds x from 0 to 99. For the
// facing page the point is given in the parent's coordinates, so its area runs from (400, 20) to
// (699, 519).
void TestPtkItems::clipboardPageTests_data()
{
    QTest::addColumn<bool>("sibling"); // CheckMoveToSibling, else CheckIfInPage
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    // A page of 100 x 80, the point in its own coordinates.
    QTest::newRow("page top-left") << false << QPoint(0, 0) << true;
    QTest::newRow("page bottom-right") << false << QPoint(99, 79) << true;
    QTest::newRow("page right of it") << false << QPoint(100, 0) << false;
    QTest::newRow("page below it") << false << QPoint(0, 80) << false;
    QTest::newRow("page left of it") << false << QPoint(-1, 5) << false;
    // A facing page at (400, 20), 300 x 500, the point in its parent's.
    QTest::newRow("sibling top-left") << true << QPoint(400, 20) << true;
    QTest::newRow("sibling bottom-right") << true << QPoint(699, 519) << true;
    QTest::newRow("sibling right of it") << true << QPoint(700, 20) << false;
    QTest::newRow("sibling left of it") << true << QPoint(399, 300) << false;
}

void TestPtkItems::clipboardPageTests()
{
    QFETCH(bool, sibling);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);

    QWidget view;
    view.resize(1000, 600);
    // The view is the parent of both pages and deletes them, so the plain new needs no delete. The
    // sibling test also depends on the two sharing a parent, since their positions are measured in
    // it.
    auto* page = new QWidget(&view);
    page->setGeometry(0, 0, 100, 80);
    auto* facing = new QWidget(&view);
    facing->setGeometry(400, 20, 300, 500);

    if (sibling) {
        QCOMPARE(CPtkClipBoard::CheckMoveToSibling(page, facing, point), inside);
        // A missing page on either side means there is nowhere to move to, so the answer is false
        // even for points that lie inside the facing page.
        QVERIFY(!CPtkClipBoard::CheckMoveToSibling(nullptr, facing, point));
        QVERIFY(!CPtkClipBoard::CheckMoveToSibling(page, nullptr, point));
    } else {
        QCOMPARE(CPtkClipBoard::CheckIfInPage(page, point), inside);
        QVERIFY(!CPtkClipBoard::CheckIfInPage(nullptr, point));
    }
}

// The item decodes the file at 64 x 48 for the page, but the drag has to hand over 640 x 480, so
// that a drop elsewhere gets the full picture. The file is PNG and lies in a temporary directory
// because DragObject needs a real file to go back to.
void TestPtkItems::dragCarriesThePicture()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString path = sandbox.filePath(QStringLiteral("big.png"));
    QVERIFY(itemsHalves(640, 480).save(path));
    QWidget editor;
    CImageItem item(path, QColor(), _EImgFrame(), false, false, QRect(0, 0, 64, 48), false, QString(), &editor);
    item.Load(false);
    QCOMPARE(item.m_Picture.size(), QSize(64, 48));

    item.DragObject();
    QCOMPARE(itemsDrag.count, 1);
    QCOMPARE(itemsDrag.pixmap, QSize(32, 32));
    QCOMPARE(itemsDrag.hotSpot, QPoint(-5, -7));
    // The picture at its own size, not as decoded for the page.
    QCOMPARE(itemsDrag.image, QSize(640, 480));
    QCOMPARE(itemsDrag.source, &editor);

    // No editor to drag from: nothing.
    CImageItem loose(path, QColor(), _EImgFrame(), false, false, QRect(0, 0, 64, 48), false, QString(), nullptr);
    loose.Load(false);
    loose.DragObject();
    // The count is still 1 from the first drag: without an editor no drag may be started, since
    // the editor is what serves as its source.
    QCOMPARE(itemsDrag.count, 1);
}

// The colour text is read as a hexadecimal number with red in the highest place, so A8FFFF is
// (168, 255, 255) and 80ff, with its missing digits as zeros, is (0, 128, 255). Empty text has a
// default of its own, unlike text that is no number, which counts as 0 and gives black.
void TestPtkItems::annotationDraw_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("colour text") << "A8FFFF" << false << false << QColor(168, 255, 255);
    QTest::newRow("with #") << "#80ff" << false << false << QColor(0, 128, 255);
    QTest::newRow("empty is the default blue") << "" << false << false << QColor(0, 128, 255);
    QTest::newRow("not a number is black") << "xyz" << false << false << QColor(0, 0, 0);
    QTest::newRow("transparent") << "A8FFFF" << true << false << QColor(Qt::white);
    QTest::newRow("transparent wins over translucent") << "0" << true << true << QColor(Qt::white);
    // The page beneath (white here) shows through, tinted by the colour.
    QTest::newRow("translucent") << "A8FFFF" << false << true << QColor(168, 255, 255);
}

void TestPtkItems::annotationDraw()
{
    QFETCH(QString, colour);
    QFETCH(bool, transparent);
    QFETCH(bool, translucent);
    QFETCH(QColor, expected);

    CAnnoItem item(colour, true, QString(), QRect(10, 10, 40, 20), transparent, translucent, QString(), nullptr);
    QImage page = itemsPage(60, 40);
    {
        QPainter painter(&page);
        item.Draw(painter, 60, 40);
    }
    QCOMPARE(item.m_AreaWidth, 60);
    QCOMPARE(item.m_AreaHeight, 40);
    const QColor inside = page.pixelColor(30, 20);
    // A tolerance of 2 per part leaves room for rounding when the colour is blended. The points
    // tested below lie one pixel outside the box, which covers x 10 to 49 and y 10 to 29, and must
    // be exactly white.
    QVERIFY2(qAbs(inside.red() - expected.red()) <= 2 && qAbs(inside.green() - expected.green()) <= 2
                 && qAbs(inside.blue() - expected.blue()) <= 2,
             qPrintable(inside.name()));
    QCOMPARE(page.pixel(9, 20), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(50, 20), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(30, 30), qRgb(255, 255, 255));
}

void TestPtkItems::annotationTextStaysInBox()
{
    const QString rtf = QStringLiteral("{\\rtf1 WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW}");
    // The text is wider than the 60 pixels of the box. The annotation is transparent so that only
    // letters are dark: the default background (0, 128, 255) has a grey value of 103 and would
    // itself count as dark below.
    CAnnoItem item(QString(), true, rtf, QRect(20, 20, 60, 40), true, false, QString(), nullptr);
    item.convertRTFFile();
    QImage page = itemsPage(100, 100);
    {
        QPainter painter(&page);
        item.Draw(painter, 100, 100);
    }
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) > 128)
                continue;
            if (item.m_CurrentBound.contains(x, y))
                ++inside;
            else
                ++outside;
        }
    }
    // The first condition makes sure that text was drawn at all; without it an annotation that
    // draws nothing would pass.
    QVERIFY(inside > 20);
    QCOMPARE(outside, 0);
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included here, after the complete declaration.
BREVADO_TEST_CLASS(TestPtkItems)

#include "tst_ptkitems.moc"
