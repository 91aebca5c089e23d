/*
 * Checks how a page widget, its on-screen widget and the page picture divide the work of showing
 * one book page. The setup of both test classes makes a probe factory first and a book on top of
 * it; the tests then get pages from the book and pair each hold on a widget or picture with a
 * release. Many tests set load status and version by hand, trigger a copy, refresh or paint, and
 * then read counters or single pixels. The probe widget paints one flat colour onto rasters and
 * logs what it was asked, so content, background and untouched marker differ by colour alone.
 * Teardown releases the nodes before it counts living probe widgets, and the factory goes last
 * because the log lives in it.
 */
#include "testsupport/TestSupport.h"
#include "testsupport/Pixels.h"

#include <memory>
#include <utility>

#include <QImage>
#include <QList>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CLoadThread.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/IImageListener.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "pagekinds/CPluginPageFactory.h"
#include "pagekinds/CPluginPageWidget.h"

#include "ImageListenerProbe.h"
#include "bookfixtures.h"

namespace {

using TestSupport::StoredPixel;

// What the probe page kind draws, and the backgrounds of the test book.
constexpr unsigned kContentColour = 0xFF2040A0u;
// The top byte is zero, and raster tests compare pixels as stored: an area filled from the left
// background reads back as 0x00D0D0D0, not 0xFFD0D0D0. The colours must stay distinct, as a pixel
// is the only evidence of which background was used.
constexpr int kLeftBackground = 0x00D0D0D0;
constexpr int kRightBackground = 0x00C0E0F0;
constexpr int kCenterfoldBackground = 0x00F0E0C0;
// Written over a picture to see what is drawn again.
constexpr unsigned kMarker = 0xFF010203u;

// The low 24 bits: what a painter onto an ARGB picture keeps of a raster pixel.
unsigned rgbOf(unsigned pixel)
{
    // Drops alpha so that both kinds of pixel compare alike: 0xFF2040A0 becomes 0x002040A0, and an
    // opaque black canvas, 0xFF000000, becomes 0.
    return pixel & 0x00FFFFFFu;
}

// What the probe widgets report, shared by all of them.
struct ProbeLog
{
    // Counts draws with a target picture only; painting through a painter does not change it.
    int rasterDraws = 0;
    // The point handed to the latest raster draw, in the target's coordinates.
    QPoint lastAt;
    // What the base answered for each call without a target, in call order.
    QList<int> painterAnswers;
    // Constructions minus destructions; anything but 0 after the nodes are released means a hold
    // was not given back.
    int alive = 0;
};

// The probe page kind's widget: fills its rectangle at the given point when
// drawn onto a raster; through a painter it shows what the base decides.
class ProbePageWidget : public CPluginPageWidget
{
public:
    // The log is borrowed from the factory and written to again in the destructor, so the factory
    // has to outlive the widgets it made.
    ProbePageWidget(QObject* page, int flags, ProbeLog* log)
        : CPluginPageWidget(page, flags)
        , m_Log(log)
    {
        ++m_Log->alive;
    }
    ~ProbePageWidget() override { --m_Log->alive; }

    // A copied probe would lower the living count when it dies without ever having raised it.
    ProbePageWidget(const ProbePageWidget&) = delete;
    ProbePageWidget& operator=(const ProbePageWidget&) = delete;

    // The target alone picks the path. Without one the base decides and its answer is logged, even
    // when the painter is null as well; with one the probe paints its own rectangle and the base
    // is not asked.
    int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter) override
    {
        if (target == nullptr) {
            const int answer = CPageWidget::DrawOnTo(target, at, painter);
            m_Log->painterAnswers << answer;
            return answer;
        }
        ++m_Log->rasterDraws;
        m_Log->lastAt = at;
        // The brush belongs to the target and outlasts this call, so the old one is put back;
        // otherwise the next fill on the same target would come out in the content colour.
        const int previous = target->SetBrush(int(kContentColour));
        target->FillRect(at.x(), at.y(), width(), height());
        target->SetBrush(previous);
        return 1;
    }

    ProbeLog* m_Log = nullptr;
};

class ProbeFactory : public CPluginPageFactory
{
public:
    // The sizes are ignored because the widget gets its rectangle later, from the copy or from the
    // test. The factory keeps no pointer to what it returns; only the living count tells whether
    // the widget was deleted.
    CPageWidget* CreateWidget(QObject* page, int /*relPage*/, int /*width*/, int /*height*/) override
    {
        if (m_MakeNone)
            return nullptr;
        return new ProbePageWidget(page, m_WidgetFlags, &m_Log);
    }

    // One log for the widgets of this factory, so counts add up across the pages of a test and
    // start at zero with the next factory.
    ProbeLog m_Log;
    // Lets a test play a page kind that cannot supply a widget.
    bool m_MakeNone = false;
    // Widgets that load on the spot keep the load queue out of these tests.
    int m_WidgetFlags = CPageWidget::PWF_FAST_LOAD;
};

// A book view as a page widget sees it: the parent of the on-screen widgets,
// keeping the two face page widgets, recording the mouse events it gets.
class ProbeView : public QWidget, public IFacePageWidgets
{
    Q_OBJECT
    Q_INTERFACES(IFacePageWidgets)

public:
    CPageWidget* LeftFacePageWidget() const override { return m_Left; }
    CPageWidget* RightFacePageWidget() const override { return m_Right; }

    // Holds values instead of the event pointer, since a mouse event is gone once its handler has
    // returned.
    struct Received
    {
        QEvent::Type type;
        QPointF position;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };

    // Borrowed and null until a test sets them. They need not match the on-screen children, which
    // lets faceWidgets place a widget on the view that is neither face.
    CPageWidget* m_Left = nullptr;
    CPageWidget* m_Right = nullptr;
    QList<Received> m_Received;

protected:
    void mousePressEvent(QMouseEvent* event) override { record(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { record(event); }
    void mouseMoveEvent(QMouseEvent* event) override { record(event); }

private:
    // Keeps the type the event itself carries. QWidget's double click handler calls the press
    // handler, so a double click forwarded unchanged would also land here, but show up as
    // MouseButtonDblClick.
    void record(QMouseEvent* event)
    {
        m_Received << Received{event->type(), event->position(), event->button(), event->buttons()};
    }
};

} // namespace

// The page widget base and the page picture: the copy rules, drawing through
// a painter and onto rasters, refreshing, and finding the face widgets.
class TstPageWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and, where there is data, around
    // each row, so every row starts with its own book and zeroed counters. cleanupTestCase runs
    // once, after the last of them.
    void init();
    void cleanup();
    void cleanupTestCase();

    void onScreenWidgetGoesWithPageWidget();
    void copyRules_data();
    void copyRules();
    void resizeStartsAfreshFromBackground();
    void forcedCopyRebuilds();
    void copyTakesTemporaryWidgetHold();
    void copyWithoutWidgetDoesNothing();
    void drawThroughPainter_data();
    void drawThroughPainter();
    void drawBackgroundOntoRaster();
    void refreshImage();
    void refreshImageWithoutPicture();
    void refreshBackground();
    void sourceImageTakesWidgetSize();
    void sizeAndLoadEndByHand();
    void printsBackground();
    void faceWidgets();

private:
    // Makes the node only, so a test can change it before asking it for its page;
    // refreshBackground sets a colour that way. makePage goes straight to the page.
    CContentUrl* makeNode(int pageNo);
    CP* makePage(int pageNo);
    CGeometry* geometry() const { return m_Book->Doc()->m_Geometry; }

    // Declared before the book so that it is destroyed after it: the book was given a raw pointer
    // to this factory.
    std::unique_ptr<ProbeFactory> m_Factory;
    std::unique_ptr<TestBook> m_Book;
};

void TstPageWidget::init()
{
    m_Factory = std::make_unique<ProbeFactory>();
    m_Book = std::make_unique<TestBook>(m_Factory.get());
    CPageBackgroundMgr* pool = m_Book->Doc()->m_PageBackgroundMgr;
    QVERIFY(pool != nullptr);
    // The tests below count on pages 1 and 3 showing the left colour and page 2 the right one.
    pool->SetDefaultLeftBackground(QString(), false, false, kLeftBackground);
    pool->SetDefaultRightBackground(QString(), false, false, kRightBackground);
    pool->SetDefaultCenterBackground(QString(), true, false, kCenterfoldBackground);
}

void TstPageWidget::cleanup()
{
    // The nodes go first, and with them the last probe widgets. Only then can the living count be
    // 0, and the factory that holds the count must still exist at that point.
    m_Book->ReleaseNodes();
    QCOMPARE(m_Factory->m_Log.alive, 0);
    m_Book.reset();
    m_Factory.reset();
}

void TstPageWidget::cleanupTestCase()
{
    // The picture cache keeps the background textures until the program
    // ends; backgrounds hold copies, so it may go now.
    CImageCache::DeleteCache();
}

CContentUrl* TstPageWidget::makeNode(int pageNo)
{
    return m_Book->MakeNode(QStringLiteral("page%1.jpg").arg(pageNo), pageNo);
}

CP* TstPageWidget::makePage(int pageNo)
{
    return m_Book->MakePage(QStringLiteral("page%1.jpg").arg(pageNo), pageNo);
}

// Walks through the three ways an on-screen widget can end: deleted by its page widget, deleted by
// its parent view, or pushed out by a successor. m_OnScreen turns null when the widget dies
// elsewhere, which keeps the deletion from happening twice.
void TstPageWidget::onScreenWidgetGoesWithPageWidget()
{
    CP* page = makePage(2);
    QVERIFY(page != nullptr);

    // A plain page widget: counts at 0, rectangle stored only.
    auto widget = std::make_unique<CPageWidget>(page, 0);
    QCOMPARE(widget->m_Page, page);
    QCOMPARE(widget->PageObject(), page);
    QCOMPARE(widget->m_LoadStatus, eNotLoadable);
    QCOMPARE(widget->m_HoldCount, 0);
    // The base has nothing to load: asked to load on the spot it reports loaded at once, while the
    // threaded way copes with a null thread and reports not loadable.
    QCOMPARE(widget->FastLoad(), eLoaded);
    QCOMPARE(widget->ThreadedLoad(nullptr), eNotLoadable);
    QCOMPARE(widget->QueueItAgain(), 0);
    QVERIFY(widget->parent() == nullptr);

    // A QPointer turns null when its object is destroyed, so the test can see the deletion without
    // touching freed memory.
    QPointer<CPgWidget> onScreen = new CPgWidget(widget.get());
    QCOMPARE(widget->m_OnScreen.data(), onScreen.data());
    QCOMPARE(onScreen->m_PageWidget, widget.get());
    QVERIFY(onScreen->parentWidget() == nullptr);
    QVERIFY(onScreen->isHidden());
    QVERIFY(onScreen->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(onScreen->m_Popup, qobject_cast<CApplication*>(qApp)->m_BookViewMenu);
    // The base offers no tool tip: its rectangle is one the tool tip rejects.
    const QRect tip = onScreen->tip(QPoint(3, 3));
    QVERIFY(tip.left() > tip.right() && tip.top() > tip.bottom());
    QCOMPARE(onScreen->ProcessDeactive(), 0);

    widget->setGeometry(1, 2, 3, 4);
    QCOMPARE(QRect(widget->x(), widget->y(), widget->width(), widget->height()), QRect(1, 2, 3, 4));
    // Placement does not travel from the page widget to the screen: the page widget is now at (1,
    // 2), the on-screen one still at (0, 0). setGeometryMovesPageWidget checks the opposite
    // direction.
    QCOMPARE(onScreen->geometry().topLeft(), QPoint(0, 0));

    // The page widget deletes its on-screen widget, taking it off the view.
    ProbeView view;
    // From here the widget has two owners, the view as its Qt parent and the page widget. Deleting
    // it through the page widget must also remove it from the view's children.
    onScreen->setParent(&view);
    widget.reset();
    QVERIFY(onScreen.isNull());
    QVERIFY(view.children().isEmpty());

    // A view that goes first takes the on-screen widget with it; the page
    // widget must not delete it again.
    auto second = std::make_unique<CPageWidget>(page, 0);
    {
        // Leaving the block destroys the view, and a QWidget deletes its children, so the
        // on-screen widget dies before its page widget does.
        ProbeView shortLived;
        auto* child = new CPgWidget(second.get());
        child->setParent(&shortLived);
    }
    QVERIFY(second->m_OnScreen.isNull());
    second.reset();

    // A second on-screen widget replaces the first, which goes.
    auto third = std::make_unique<CPageWidget>(page, 0);
    QPointer<CPgWidget> first = new CPgWidget(third.get());
    auto* replacement = new CPgWidget(third.get());
    QVERIFY(first.isNull());
    QCOMPARE(third->m_OnScreen.data(), replacement);
}

// The rows name status 0 as unloaded or made anew, 1 as loaded and 3 as partly loaded. Together
// they say that a copy goes ahead only if the widget has at least as much to show as the picture
// already holds; otherwise the better picture is kept.
void TstPageWidget::copyRules_data()
{
    QTest::addColumn<int>("copiedStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("copiedVersion");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("nothing copied yet, widget unloaded") << 0 << 0 << 0 << 0 << true;
    QTest::newRow("nothing copied yet, widget loaded") << 0 << 1 << 0 << 0 << true;
    QTest::newRow("loaded, still loaded") << 1 << 1 << 0 << 0 << true;
    QTest::newRow("loaded, widget made anew") << 1 << 0 << 0 << 0 << false;
    // A higher version does not help here: the picture is complete, and a partly loaded widget at
    // version 2 would replace it with less.
    QTest::newRow("loaded, widget partly loaded") << 1 << 3 << 0 << 2 << false;
    // Versions are compared only between two partial states. A loaded widget wins although its
    // version 0 is below the copied 5.
    QTest::newRow("partly, now loaded") << 3 << 1 << 5 << 0 << true;
    QTest::newRow("partly, widget made anew") << 3 << 0 << 0 << 0 << false;
    QTest::newRow("partly, went on") << 3 << 3 << 2 << 4 << true;
    // Equal versions still draw, so the test is "not behind": 4 against 4 passes, while 5 copied
    // against 4 in the next row is refused.
    QTest::newRow("partly, same version") << 3 << 3 << 4 << 4 << true;
    QTest::newRow("partly, widget fell behind") << 3 << 3 << 5 << 4 << false;
    QTest::newRow("status 2 never") << 2 << 1 << 0 << 0 << false;
}

// Makes one ordinary copy so that the size is settled, then overwrites the state on both sides and
// copies again. Without the first copy the second would meet a size change, which redraws whatever
// the rules say, as resizeStartsAfreshFromBackground shows.
void TstPageWidget::copyRules()
{
    QFETCH(int, copiedStatus);
    QFETCH(int, status);
    QFETCH(int, copiedVersion);
    QFETCH(int, version);
    QFETCH(bool, drawn);

    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    QVERIFY(widget != nullptr);
    CGeometry* g = geometry();
    const QSize pictureSize = page->PictureSize(g);
    const QPoint origin = page->Origin(g);
    {
        CPageImage image(page, pictureSize.width(), pictureSize.height());
        image.CopyImage(g);
        QCOMPARE(m_Factory->m_Log.rasterDraws, 1);

        image.m_CopiedStatus = static_cast<_ELoadStatus>(copiedStatus);
        image.m_CopiedVersion = copiedVersion;
        // The 7 and the point (-1, -1) are values the first copy did not leave behind. An accepted
        // copy has to replace the origin and take over the 7; a refused one must leave the origin
        // alone and the copied refresh count at 0.
        image.m_RefreshCount = 7;
        image.m_Origin = QPoint(-1, -1);
        widget->m_LoadStatus = static_cast<_ELoadStatus>(status);
        widget->m_Version = version;

        image.CopyImage(g);
        // One of the draws is the first copy, so an accepted second copy makes two and a refused
        // one stays at one.
        QCOMPARE(m_Factory->m_Log.rasterDraws, drawn ? 2 : 1);
        if (drawn) {
            QCOMPARE(int(image.m_CopiedStatus), status);
            QCOMPARE(image.m_CopiedVersion, version);
            QCOMPARE(image.m_Origin, origin);
            QCOMPARE(image.m_CopiedRefreshCount, 7);
            QCOMPARE(m_Factory->m_Log.lastAt, origin);
        } else {
            QCOMPARE(int(image.m_CopiedStatus), copiedStatus);
            QCOMPARE(image.m_CopiedVersion, copiedVersion);
            QCOMPARE(image.m_Origin, QPoint(-1, -1));
            QCOMPARE(image.m_CopiedRefreshCount, 0);
        }
    }
    page->ReleaseWidget();
}

void TstPageWidget::resizeStartsAfreshFromBackground()
{
    CP* page = makePage(1);
    CPageWidget* widget = page->HoldWidget();
    widget->m_LoadStatus = eLoaded;
    CGeometry* g = geometry();
    {
        CPageImage image(page);
        image.CopyImage(g);
        QCOMPARE(image.m_CopiedStatus, eLoaded);

        // The widget made anew would not be drawn by the rules, but the view
        // was resized: the picture is rebuilt at the new size from the
        // background and the widget drawn all the same.
        widget->m_LoadStatus = eNotLoadable;
        // The geometry is computed first because the background pool then takes its new sizes from
        // it.
        g->ComputeByBookFrame(400, 300, m_Book->Doc()->m_BookInset, m_Book->Doc()->m_PageInset);
        m_Book->Doc()->m_PageBackgroundMgr->ChangeSize(g);
        const QSize pictureSize = page->PictureSize(g);
        const QSize widgetSize = page->WidgetSize(g);
        const QPoint origin = page->Origin(g);
        QCOMPARE(origin, g->m_LeftOffset);
        // A stale value that the rebuild must replace with the widget's own version, 0.
        image.m_CopiedVersion = 3;

        image.CopyImage(g);
        QCOMPARE(m_Factory->m_Log.rasterDraws, 2);
        QCOMPARE(image.GetImage()->size(), pictureSize);
        QCOMPARE(QRect(widget->x(), widget->y(), widget->width(), widget->height()),
                 QRect(QPoint(5, 2), widgetSize));
        QCOMPARE(image.m_CopiedWidth, widgetSize.width());
        QCOMPARE(image.m_CopiedHeight, widgetSize.height());
        QCOMPARE(image.m_CopiedStatus, eNotLoadable);
        QCOMPARE(image.m_CopiedVersion, 0);
        QCOMPARE(image.m_Force, 0);

        // The left page's background around the content, the content inside.
        const QImage& pixels = *image.GetImage();
        // The first and last pixels lie in the margin around the content. The two checks after
        // them, at the origin and one pixel to its left, fix the content's left edge exactly.
        QCOMPARE(StoredPixel(pixels, 0, 0), unsigned(kLeftBackground));
        QCOMPARE(StoredPixel(pixels, pictureSize.width() - 1, pictureSize.height() - 1),
                 unsigned(kLeftBackground));
        QCOMPARE(StoredPixel(pixels, origin.x(), origin.y()), kContentColour);
        QCOMPARE(StoredPixel(pixels, origin.x() - 1, origin.y()), unsigned(kLeftBackground));
    }
    page->ReleaseWidget();
}

// The force flag overrides the copied status. The marker shows that the picture was really
// rebuilt: a copy that only drew the widget over it would leave the marker at (0, 0), which lies
// outside the content.
void TstPageWidget::forcedCopyRebuilds()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    widget->m_LoadStatus = eLoaded;
    {
        CPageImage image(page);
        image.CopyImage(geometry());
        image.m_CopiedStatus = eLoadUnused;
        image.GetImage()->fill(kMarker);

        image.m_Force = 1;
        image.CopyImage(geometry());
        QCOMPARE(m_Factory->m_Log.rasterDraws, 2);
        // The copy uses up the flag, so the next one goes by the ordinary rules again.
        QCOMPARE(image.m_Force, 0);
        QCOMPARE(image.m_CopiedStatus, eLoaded);
        QCOMPARE(StoredPixel(*image.GetImage(), 0, 0), unsigned(kRightBackground));
    }
    page->ReleaseWidget();
}

void TstPageWidget::copyTakesTemporaryWidgetHold()
{
    CP* page = makePage(2);
    // Precondition: nobody holds a widget yet, so the copy has to obtain one itself.
    QVERIFY(page->m_Widget == nullptr);
    {
        CPageImage image(page);
        image.CopyImage(geometry());
        QCOMPARE(m_Factory->m_Log.rasterDraws, 1);
        // The widget was made for the copy and given back after it.
        QVERIFY(page->m_Widget == nullptr);
        QCOMPARE(m_Factory->m_Log.alive, 0);
        QCOMPARE(page->m_ContainerCount, 1);
        QCOMPARE(StoredPixel(*image.GetImage(), page->Origin(geometry()).x(), page->Origin(geometry()).y()),
                 kContentColour);
    }
}

void TstPageWidget::copyWithoutWidgetDoesNothing()
{
    // Has to be set before the copy, which is where the factory is asked for a widget.
    m_Factory->m_MakeNone = true;
    CP* page = makePage(2);
    CPageImage image(page);
    const QSize before = image.GetImage()->size();
    image.CopyImage(geometry());
    QCOMPARE(image.GetImage()->size(), before);
    // No width on record and an unchanged picture size show that a failed copy gives up before it
    // alters the picture.
    QCOMPARE(image.m_CopiedWidth, 0);
    QCOMPARE(m_Factory->m_Log.rasterDraws, 0);
    QCOMPARE(page->m_ContainerCount, 1);
}

// Mirrors the copy rules: where a copy would go ahead, the widget is the better source and only
// the background is laid down for it; where a copy would be refused, the picture itself is shown.
// Status 2 is the exception, as it is neither copied to nor shown.
void TstPageWidget::drawThroughPainter_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<int>("copiedStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("copiedVersion");
    QTest::addColumn<int>("version");
    // "background", "picture" or "nothing".
    QTest::addColumn<QString>("shown");

    QTest::newRow("no picture") << false << 0 << 0 << 0 << 0 << "background";
    QTest::newRow("nothing copied") << true << 0 << 1 << 0 << 0 << "background";
    QTest::newRow("loaded and loaded") << true << 1 << 1 << 0 << 0 << "background";
    QTest::newRow("loaded, widget anew") << true << 1 << 0 << 0 << 0 << "picture";
    QTest::newRow("loaded, widget partly") << true << 1 << 3 << 0 << 0 << "picture";
    QTest::newRow("partly, widget loaded") << true << 3 << 1 << 0 << 0 << "background";
    QTest::newRow("partly, widget anew") << true << 3 << 0 << 0 << 0 << "picture";
    QTest::newRow("partly, widget ahead") << true << 3 << 3 << 1 << 2 << "background";
    QTest::newRow("partly, widget behind") << true << 3 << 3 << 2 << 1 << "picture";
    QTest::newRow("status 2") << true << 2 << 1 << 0 << 0 << "nothing";
}

void TstPageWidget::drawThroughPainter()
{
    QFETCH(bool, withPicture);
    QFETCH(int, copiedStatus);
    QFETCH(int, status);
    QFETCH(int, copiedVersion);
    QFETCH(int, version);
    QFETCH(QString, shown);

    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    // Loaded before the picture is held, so that the picture really contains the content colour
    // that the "picture" rows look for.
    widget->m_LoadStatus = eLoaded;
    CPageImage* picture = nullptr;
    if (withPicture) {
        picture = page->HoldImage(eUsageResting, 0);
        QVERIFY(picture != nullptr);
        picture->m_CopiedStatus = static_cast<_ELoadStatus>(copiedStatus);
        picture->m_CopiedVersion = copiedVersion;
    }
    // Set after the hold, because holding the picture already draws the widget and would act on
    // these values.
    widget->m_LoadStatus = static_cast<_ELoadStatus>(status);
    widget->m_Version = version;
    const QSize widgetSize = page->WidgetSize(geometry());
    widget->setGeometry(5, 2, widgetSize.width(), widgetSize.height());

    // Without a painter the base draws nothing and answers 1.
    QCOMPARE(widget->DrawOnTo(nullptr, QPoint(0, 0), nullptr), 1);

    QImage canvas(widgetSize, QImage::Format_ARGB32);
    // Opaque black, which rgbOf turns into 0, the value expected when nothing is painted.
    canvas.fill(0xFF000000u);
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        const int answer = widget->DrawOnTo(nullptr, QPoint(0, 0), &painter);
        // Answer 0 means that the picture was shown and the drawing is done. Answer 1 leaves the
        // page kind to draw its content, and is also what the "nothing" row gets.
        QCOMPARE(answer, shown == QLatin1String("picture") ? 0 : 1);
    }
    const unsigned expected = shown == QLatin1String("picture")      ? rgbOf(kContentColour)
                              : shown == QLatin1String("background") ? unsigned(kRightBackground)
                                                                     : 0u;
    // Two opposite corners show that the whole widget area is covered. For the "picture" rows the
    // corner must already be content, so the picture's margin has been left out.
    QCOMPARE(rgbOf(StoredPixel(canvas, 0, 0)), expected);
    QCOMPARE(rgbOf(StoredPixel(canvas, widgetSize.width() - 1, widgetSize.height() - 1)), expected);

    if (withPicture)
        page->ReleaseImage();
    page->ReleaseWidget();
}

void TstPageWidget::drawBackgroundOntoRaster()
{
    CP* page = makePage(3);
    CPageWidget* widget = page->HoldWidget();
    const QSize pictureSize = page->PictureSize(geometry());
    const QPoint origin = page->Origin(geometry());
    // With no margin there would be no pixel above and left of the origin to check below.
    QVERIFY(origin.x() > 0 && origin.y() > 0);

    CFlipImage target(pictureSize.width(), pictureSize.height());
    target.GetImage()->fill(kMarker);
    widget->DrawBackground(&target, nullptr);
    // Taken from the origin on, put at the origin: the part above and left
    // of it stays as it was.
    QCOMPARE(StoredPixel(*target.GetImage(), origin.x(), origin.y()), unsigned(kLeftBackground));
    QCOMPARE(StoredPixel(*target.GetImage(), pictureSize.width() - 1, pictureSize.height() - 1),
             unsigned(kLeftBackground));
    QCOMPARE(StoredPixel(*target.GetImage(), origin.x() - 1, origin.y() - 1), kMarker);
    page->ReleaseWidget();
}

void TstPageWidget::refreshImage()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    widget->m_LoadStatus = eLoaded;
    CPageImage* picture = page->HoldImage(eUsageResting, 0);
    QVERIFY(picture != nullptr);
    // Holding the picture draws it, but the test does not depend on how often; later counts are
    // relative to this one.
    const int draws = m_Factory->m_Log.rasterDraws;
    QVERIFY(draws >= 1);

    ImageListenerProbe listener;
    QVERIFY(CApplication::m_app->m_ImageListeningMgr->AddListener(page->m_ImageListeners, &listener));

    const int refreshes = picture->m_RefreshCount;
    widget->RefreshImage(false);
    QCOMPARE(picture->m_RefreshCount, refreshes + 1);
    // The picture notes the refresh count it was last drawn for, so equal counts mean that this
    // refresh has reached the pixels.
    QCOMPARE(picture->m_CopiedRefreshCount, refreshes + 1);
    QCOMPARE(m_Factory->m_Log.rasterDraws, draws + 1);
    QCOMPARE(listener.m_Changes, QList<QObject*>{page});

    // Forced: the picture starts afresh from the background.
    picture->GetImage()->fill(kMarker);
    widget->RefreshImage(true);
    // Unlike RefreshBackground, a forced refresh copies at once, so the flag is already used up
    // when the call returns.
    QCOMPARE(picture->m_Force, 0);
    QCOMPARE(m_Factory->m_Log.rasterDraws, draws + 2);
    QCOMPARE(StoredPixel(*picture->GetImage(), 0, 0), unsigned(kRightBackground));
    QCOMPARE(listener.m_Changes.size(), 2);

    // The listener is a local object and has to be taken off the page's list before it goes out of
    // scope.
    CApplication::m_app->m_ImageListeningMgr->RemoveListener(page->m_ImageListeners, &listener);
    page->ReleaseImage();
    page->ReleaseWidget();
}

// A refresh without a picture must not create one or draw anything, yet listeners still hear of
// the change, since they follow the page and not its picture.
void TstPageWidget::refreshImageWithoutPicture()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    widget->m_LoadStatus = eLoaded;
    ImageListenerProbe listener;
    CApplication::m_app->m_ImageListeningMgr->AddListener(page->m_ImageListeners, &listener);

    widget->RefreshImage(true);
    QVERIFY(page->m_Image == nullptr);
    QCOMPARE(m_Factory->m_Log.rasterDraws, 0);
    QCOMPARE(listener.m_Changes, QList<QObject*>{page});

    CApplication::m_app->m_ImageListeningMgr->RemoveListener(page->m_ImageListeners, &listener);
    page->ReleaseWidget();
}

void TstPageWidget::refreshBackground()
{
    CContentUrl* node = makeNode(2);
    // Set before the page is fetched, so that the page has a background of its own. The colour
    // differs from the defaults, which proves that the shared ones are not in use.
    node->m_BgColor = 0x00112233;
    CP* page = node->GetPage(m_Book->Doc(), 2, 0);
    CPageWidget* widget = page->HoldWidget();
    widget->m_LoadStatus = eLoaded;
    CPageImage* picture = page->HoldImage(eUsageResting, 0);
    QVERIFY(page->m_Background != nullptr);
    QCOMPARE(StoredPixel(*picture->GetImage(), 0, 0), 0x00112233u);

    const int generation = page->m_Background->m_Generation;
    widget->RefreshBackground();
    QCOMPARE(page->m_Background->m_Generation, generation + 1);
    // The flag is still set: refreshing the background only marks the picture, and the rebuild is
    // left to the next copy.
    QCOMPARE(picture->m_Force, 1);

    page->ReleaseImage();
    page->ReleaseWidget();
}

void TstPageWidget::sourceImageTakesWidgetSize()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    widget->setGeometry(5, 2, 30, 20);
    // Starts at a size unlike the widget's, so the resize to 30 by 20 can be seen.
    CFlipImage target(8, 8);
    widget->SetSourceImage(&target);
    QCOMPARE(target.GetImage()->size(), QSize(30, 20));
    // Drawn at (0, 0) although the widget sits at (5, 2): a source image holds the content alone,
    // without the page around it.
    QCOMPARE(m_Factory->m_Log.lastAt, QPoint(0, 0));
    QCOMPARE(StoredPixel(*target.GetImage(), 29, 19), kContentColour);
    page->ReleaseWidget();
}

// The widget takes its page's widget size at (5, 2); an asynchronous load's
// end marks the widget's load thread as loaded, and nothing else.
void TstPageWidget::sizeAndLoadEndByHand()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    // Spoils the rectangle first, so that the values checked below can only come from UpdateSize.
    widget->setGeometry(0, 0, 1, 1);
    widget->UpdateSize();
    const QSize size = page->WidgetSize(page->FlipdocGeometry());
    QVERIFY(!size.isEmpty());
    QCOMPARE(QRect(widget->x(), widget->y(), widget->width(), widget->height()), QRect(QPoint(5, 2), size));

    // Called before the test has given the widget a thread: there is no status to mark then, and
    // the call must cope with that.
    widget->OnAyncLoadComplete();
    CLoadThread thread(nullptr);
    thread.m_Status = eNotLoadable;
    widget->m_Thread = &thread;
    widget->OnAyncLoadComplete();
    QCOMPARE(thread.m_Status, eLoaded);
    // The thread object is local to this test, so the widget lets go of it before it is released.
    widget->m_Thread = nullptr;
    page->ReleaseWidget();
}

void TstPageWidget::printsBackground()
{
    CP* page = makePage(2);
    CPageWidget* widget = page->HoldWidget();
    QImage sheet(200, 200, QImage::Format_ARGB32);
    sheet.fill(0xFF000000u);

    // Nothing prepared yet for a picture of its own: the right default is
    // prepared by now through the pool, so it prints.
    m_Book->Doc()->m_PageBackgroundMgr->DefaultImage(false, false);
    {
        QPainter painter(&sheet);
        // The rectangle covers x 20 to 119 and y 30 to 179. Of the points read below, (70, 100)
        // lies inside, (10, 10) above and to the left, and (150, 100) to the right, so the last
        // two must still be black.
        QCOMPARE(widget->PrintOnTo(&painter, QRect(20, 30, 100, 150), QRect(0, 0, 1, 1)), 1);
    }
    QCOMPARE(rgbOf(StoredPixel(sheet, 70, 100)), unsigned(kRightBackground));
    QCOMPARE(rgbOf(StoredPixel(sheet, 10, 10)), 0u);
    QCOMPARE(rgbOf(StoredPixel(sheet, 150, 100)), 0u);
    page->ReleaseWidget();
}

void TstPageWidget::faceWidgets()
{
    CP* left = makePage(1);
    CP* right = makePage(2);
    CPageWidget* leftWidget = left->HoldWidget();
    CPageWidget* rightWidget = right->HoldWidget();

    // The side alone is ambiguous: 0 is returned for the left face and also when no face matches.
    // Callers have to look at this flag first.
    bool none = false;
    QVERIFY(leftWidget->getLeftWidget() == nullptr);
    QVERIFY(leftWidget->getRightWidget() == nullptr);
    QCOMPARE(leftWidget->getWidgetSide(none), 0);
    QVERIFY(none);

    ProbeView view;
    view.m_Left = leftWidget;
    view.m_Right = rightWidget;
    auto* leftOnScreen = new CPgWidget(leftWidget);
    auto* rightOnScreen = new CPgWidget(rightWidget);
    // An on-screen widget without a parent finds no view.
    QVERIFY(leftWidget->getRightWidget() == nullptr);
    // The faces are found through the parent of the on-screen widget, so the same question that
    // gave null above succeeds once the view is its parent.
    leftOnScreen->setParent(&view);
    rightOnScreen->setParent(&view);

    QCOMPARE(leftWidget->getLeftWidget(), leftWidget);
    QCOMPARE(leftWidget->getRightWidget(), rightWidget);
    QCOMPARE(rightWidget->getLeftWidget(), leftWidget);
    QCOMPARE(leftWidget->getWidgetSide(none), 0);
    QVERIFY(!none);
    QCOMPARE(rightWidget->getWidgetSide(none), 1);
    QVERIFY(!none);

    // A widget on the view that is neither face.
    view.m_Right = nullptr;
    QCOMPARE(rightWidget->getWidgetSide(none), 0);
    QVERIFY(none);

    // Releasing deletes the page widgets and with them their on-screen widgets. The view is still
    // alive here, so its list of children must end up empty.
    left->ReleaseWidget();
    right->ReleaseWidget();
    QVERIFY(view.children().isEmpty());
}

// The on-screen page widget: placing, painting and passing the mouse on.
class TstPgWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void pressesAndMovesReachTheView_data();
    void pressesAndMovesReachTheView();
    void releaseIsNotPassedOn();
    void nothingPassedWithoutParent();
    void setGeometryMovesPageWidget();
    void paintsFromPageWidget();
    void pageCursorFollowsSwitch();

private:
    std::unique_ptr<ProbeFactory> m_Factory;
    std::unique_ptr<TestBook> m_Book;
    // Borrowed from the book. The widget is valid from init to cleanup, because init takes a hold
    // that cleanup gives back.
    CP* m_Page = nullptr;
    CPageWidget* m_Widget = nullptr;
};

void TstPgWidget::init()
{
    m_Factory = std::make_unique<ProbeFactory>();
    m_Book = std::make_unique<TestBook>(m_Factory.get());
    m_Book->Doc()->m_PageBackgroundMgr->SetDefaultRightBackground(QString(), false, false, kRightBackground);
    // Page 2 is a right-hand page, which is why the right default is the only background set here.
    m_Page = m_Book->MakePage(QStringLiteral("p.jpg"), 2);
    QVERIFY(m_Page != nullptr);
    m_Widget = m_Page->HoldWidget();
    QVERIFY(m_Widget != nullptr);
}

void TstPgWidget::cleanup()
{
    // The hold from init has to go before the nodes are released and the living probes are
    // counted.
    m_Page->ReleaseWidget();
    m_Book->ReleaseNodes();
    QCOMPARE(m_Factory->m_Log.alive, 0);
    m_Book.reset();
    m_Factory.reset();
}

void TstPgWidget::cleanupTestCase()
{
    CImageCache::DeleteCache();
}

// The types and buttons travel as plain integers and are cast back when the event is built.
void TstPgWidget::pressesAndMovesReachTheView_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");

    QTest::newRow("left press") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton);
    QTest::newRow("right press") << int(QEvent::MouseButtonPress) << int(Qt::RightButton);
    QTest::newRow("double click reaches it as a press") << int(QEvent::MouseButtonDblClick)
                                                        << int(Qt::LeftButton);
    QTest::newRow("move") << int(QEvent::MouseMove) << int(Qt::NoButton);
}

void TstPgWidget::pressesAndMovesReachTheView()
{
    QFETCH(int, type);
    QFETCH(int, button);

    ProbeView view;
    auto* onScreen = new CPgWidget(m_Widget);
    onScreen->setParent(&view);
    // The offset makes the translation visible: (10, 20) in the on-screen widget must arrive as
    // (40, 60) in the view.
    onScreen->setGeometry(QRect(30, 40, 100, 80));

    // A move has no button of its own, only those held down, so button and buttons differ in that
    // row and a mix-up would show.
    const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::LeftButton : Qt::MouseButtons(button);
    // The global position is far from both local ones, so forwarding it by mistake could not pass
    // the position check.
    QMouseEvent event(QEvent::Type(type), QPointF(10, 20), QPointF(510, 620), Qt::MouseButton(button), held,
                      Qt::ShiftModifier);
    // sendEvent delivers the event before it returns, so the view's record can be read right away
    // without showing a window.
    QCoreApplication::sendEvent(onScreen, &event);

    QCOMPARE(view.m_Received.size(), 1);
    const ProbeView::Received& received = view.m_Received.first();
    QCOMPARE(int(received.type), type == QEvent::MouseMove ? int(QEvent::MouseMove)
                                                           : int(QEvent::MouseButtonPress));
    QCOMPARE(received.position, QPointF(40, 60));
    QCOMPARE(int(received.button), button);
    QCOMPARE(received.buttons, held);
}

void TstPgWidget::releaseIsNotPassedOn()
{
    ProbeView view;
    auto* onScreen = new CPgWidget(m_Widget);
    onScreen->setParent(&view);
    onScreen->setGeometry(30, 40, 100, 80);

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 20), QPointF(10, 20), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(onScreen, &release);
    // Acceptance matters: Qt passes an ignored mouse event on to the parent widget, so the view
    // would receive the release after all.
    QVERIFY(release.isAccepted());
    QVERIFY(view.m_Received.isEmpty());
}

// With no parent there is no view to forward to, and the press must simply end here. The on-screen
// widget is deleted later, together with m_Widget.
void TstPgWidget::nothingPassedWithoutParent()
{
    auto* onScreen = new CPgWidget(m_Widget);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(onScreen, &press);
    QVERIFY(onScreen->parentWidget() == nullptr);
}

// QWidget::setGeometry is not virtual and has two overloads, so both the rectangle form and the
// four-number form have to place the page widget too.
void TstPgWidget::setGeometryMovesPageWidget()
{
    auto* onScreen = new CPgWidget(m_Widget);
    onScreen->setGeometry(QRect(12, 34, 56, 78));
    QCOMPARE(onScreen->geometry(), QRect(12, 34, 56, 78));
    QCOMPARE(QRect(m_Widget->x(), m_Widget->y(), m_Widget->width(), m_Widget->height()),
             QRect(12, 34, 56, 78));

    onScreen->setGeometry(1, 2, 30, 40);
    QCOMPARE(onScreen->geometry(), QRect(1, 2, 30, 40));
    QCOMPARE(QRect(m_Widget->x(), m_Widget->y(), m_Widget->width(), m_Widget->height()),
             QRect(1, 2, 30, 40));
}

void TstPgWidget::paintsFromPageWidget()
{
    // A loaded picture and a widget made anew: the on-screen widget shows the
    // picture's content area.
    m_Widget->m_LoadStatus = eLoaded;
    CPageImage* picture = m_Page->HoldImage(eUsageResting, 0);
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->m_CopiedStatus, eLoaded);
    // Lowered only after the picture was drawn from a loaded widget. This is the "loaded, widget
    // anew" case, in which the base shows the picture and answers 0.
    m_Widget->m_LoadStatus = eNotLoadable;

    const QSize widgetSize = m_Page->WidgetSize(m_Book->Doc()->m_Geometry);
    auto* onScreen = new CPgWidget(m_Widget);
    onScreen->setGeometry(QRect(QPoint(0, 0), widgetSize));
    m_Factory->m_Log.painterAnswers.clear();
    // grab paints the widget into a pixmap without showing it. The list must hold exactly one
    // answer, so a single paint asks the page widget once.
    const QImage shot = onScreen->grab().toImage();
    QCOMPARE(m_Factory->m_Log.painterAnswers, QList<int>{0});
    QCOMPARE(rgbOf(shot.pixel(0, 0)), rgbOf(kContentColour));
    QCOMPARE(rgbOf(shot.pixel(widgetSize.width() - 1, widgetSize.height() - 1)), rgbOf(kContentColour));

    // Loaded again: the base shows the background, for the kind to draw on.
    m_Widget->m_LoadStatus = eLoaded;
    const QImage second = onScreen->grab().toImage();
    QCOMPARE(m_Factory->m_Log.painterAnswers.last(), 1);
    QCOMPARE(rgbOf(second.pixel(0, 0)), unsigned(kRightBackground));

    m_Page->ReleaseImage();
}

void TstPgWidget::pageCursorFollowsSwitch()
{
    auto* application = qobject_cast<CApplication*>(qApp);
    QVERIFY(application != nullptr);
    // The cursor state is static and may already exist, so the test creates it only if it is
    // absent and destroys only what it created.
    const bool madeState = CMacCursor::m_Cursor == nullptr;
    if (madeState)
        CMacCursor::CreateState();
    CMacCursor::UnsetCursor();
    // The switch belongs to the application shared by all tests and is put back at the end.
    const bool feedback = application->m_CursorFeedback;

    auto* onScreen = new CPgWidget(m_Widget);
    application->m_CursorFeedback = false;
    onScreen->PgSetCursor();
    // With the switch off the call must leave the cursor as UnsetCursor left it, with id 0.
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);

    application->m_CursorFeedback = true;
    onScreen->PgSetCursor();
    QCOMPARE(CMacCursor::m_Cursor->m_Id, -19687);

    CMacCursor::UnsetCursor();
    application->m_CursorFeedback = feedback;
    if (madeState)
        CMacCursor::DestroyState();
}

// Q_OBJECT classes declared in a source file need their moc code included after the definitions,
// which is what the last line does.
BREVADO_TEST_CLASS(TstPageWidget)
BREVADO_TEST_CLASS(TstPgWidget)
#include "tst_pagewidget.moc"
