#include "testsupport/Files.h"
#include "testsupport/PaintCounter.h"
#include "testsupport/Pixels.h"
#include "testsupport/TestSupport.h"

#include <atomic>
#include <memory>
#include <thread>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QMargins>
#include <QScopeGuard>
#include <QFont>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPair>
#include <QPen>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTransform>
#include <QThread>
#include <QThreadPool>

#include "Kernel/CMacCursor.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/ILoadThread.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFullScreen.h"
#include "flipview/CP.h"
#include "flipview/IFullScreenPages.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CGCToolTip.h"
#include "pagekinds/CLineEdit.h"
#include "pagekinds/COvContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CpfOverview.h"
#include "pagekinds/CwOverview.h"

namespace {

constexpr QRgb ovtRed = 0xFFFF0000u;
constexpr QRgb ovtBlue = 0xFF0000FFu;
constexpr QRgb ovtGreen = 0xFF00FF00u;

bool ovtNear(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

// The smallest rectangle holding every pixel of picture close to colour.
QRect ovtBounds(const QImage& picture, QRgb colour)
{
    QRect found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (ovtNear(picture.pixel(x, y), colour))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

bool ovtWritePicture(const QString& path, QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // By its own extension where it has a picture's, else as PNG.
    const char* format = path.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG";
    return picture.save(path, format);
}

// The free-form pages' renderer: a page file shows as a flat green page of
// the asked size, drawn over the background's corner pixel kept at (0, 0).
class OvtPages : public IFullScreenPages
{
public:
    void getFullScreenPtkPage(const QString& path, QImage* out, const QImage* background, QSize size) override
    {
        m_Paths << path;
        const QSize made = size.isEmpty() ? QSize(40, 30) : size;
        QImage page(made, QImage::Format_RGB32);
        page.fill(ovtGreen);
        if (background != nullptr && !background->isNull())
            page.setPixel(0, 0, background->pixel(0, 0));
        *out = page;
    }

    QStringList m_Paths;
};

// A load thread that has a request waiting from its given ask on (never
// with 0), counting the asks; hurried, it has one waiting at every ask.
class OvtThread : public ILoadThread
{
public:
    explicit OvtThread(int waitingFrom, bool hurried = false) : m_WaitingFrom(waitingFrom), m_Hurried(hurried) {}

    void MainThreadSynchronize(void (QObject::*)()) override {}
    bool AnyRequestWaiting(int hint) override
    {
        if (m_Hurried || hint == kHurriedOnly)
            return m_Hurried;
        return m_WaitingFrom != 0 && ++m_Asks >= m_WaitingFrom;
    }

    int m_WaitingFrom = 0;
    std::atomic<bool> m_Hurried{false};
    int m_Asks = 0;
};

} // namespace

// The book view an overview page lies on: it notes the events its entries
// post.
class OvtView : public QWidget
{
    Q_OBJECT

public:
    QList<int> m_Events;

protected:
    void customEvent(QEvent* event) override { m_Events << int(event->type()); }
};

// The overview: its cell arithmetic and layout, the load passes, the
// thumbnails' fitting and cache, the pointer, drawing and printing.
class TstOverview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellArithmetic_data();
    void cellArithmetic();
    void newPageSizeReleasesThePages();
    void layout_data();
    void layout();

    void loadPasses();
    void aPassGoesOnUntilARequestWaits();
    void aBatchKeepsTheEntriesOrder();
    void aHurriedPassLeavesItsReadsGoingOn();
    void withoutOnScreenWidgetNothingLoads();
    void passesRunOffTheGuiThread();
    void pagesDeletedWhileTheOverviewFills();
    void closingWaitsForNoPictureRead();
    void largeDrawingsWaitForNoThumbnailRead();
    void backgroundsWithoutPageObjects();
    void fitting_data();
    void fitting();
    void drawingPlacesThePictureArea();
    void pageFilesByExtension_data();
    void pageFilesByExtension();
    void cacheTakesTheThumbnailBack();
    void renamedEntryParksUnderTheNewPath();
    void rotateMakesTheThumbnailAnew();
    void aQuarterTurnTurnsTheEntrysOwnPicture_data();
    void aQuarterTurnTurnsTheEntrysOwnPicture();
    void printingAndRotateLeaveAPendingLoadAlone();

    void regionsAndHover();
    void clicks_data();
    void clicks();
    void captionColours_data();
    void captionColours();
    void rasterDrawingShowsNoStates();
    void anEntryNotReadShowsACleanArea_data();
    void anEntryNotReadShowsACleanArea();
    void aLongNameEndsInAnEllipsis();
    void accentedCapitalsShowWhole_data();
    void accentedCapitalsShowWhole();
    void renameFieldAndDropMarker();
    void entryHelpers();

    void printing();
    void printingWithoutAreaPrintsNothing();

private:
    // count page files, PNG pictures of 400 x 300 in red unless written
    // otherwise, then the overview laid out on a page of width x height.
    void makeAlbum(int count, int width = 500, int height = 700);
    CContentUrl* addNode(const QString& fileName);
    // The page widget of overview page rel with its on-screen widget.
    CwOverview* openPage(int rel);
    CThumbnail* entry(int index) const;
    // Runs passes as the page object does until one answers 1.
    void loadAll();
    static void send(QWidget* widget, QEvent::Type type, QPoint p, Qt::MouseButton button,
                     Qt::KeyboardModifiers keys = Qt::NoModifier);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CpfOverview> m_Kind;
    std::unique_ptr<CFlipdoc> m_Doc;
    CContent* m_Main = nullptr;
    COvContent* m_Ov = nullptr;
    QList<CContentUrl*> m_Nodes;
    CP* m_Page = nullptr;
    CwOverview* m_Widget = nullptr;
    std::unique_ptr<OvtView> m_View;
};

void TstOverview::init()
{
    CBatch::Clear();
    CMacCursor::CreateState();
    CThumbnailCache::clear();
    CThumbnailCache::Init(50);
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    m_Kind = std::make_unique<CpfOverview>();
    m_Doc = std::make_unique<CFlipdoc>(nullptr);
    m_Doc->m_Geometry->ComputeByBookFrame(600, 400, m_Doc->m_BookInset, m_Doc->m_PageInset);
    m_Doc->m_PageBackgroundMgr->ChangeSize(m_Doc->m_Geometry);
    m_Main = new CContent(QStringLiteral("main"), nullptr);
    m_Main->_AddRef();
    IContent* made = m_Kind->CreateContent(QString(), QString(), QString(), kOverviewMediaType, QString(), m_Kind.get());
    m_Ov = COvContent::FromContent(made);
    QVERIFY(m_Ov != nullptr);
    m_Ov->CContent::_AddRef();
    // The cases are worked out for a caption line of 14 pixels.
    m_Ov->m_TextHeight = 14;
    m_View = std::make_unique<OvtView>();
    m_View->resize(600, 800);
}

void TstOverview::cleanup()
{
    if (m_Page != nullptr)
        m_Page->ReleaseWidget();
    m_Page = nullptr;
    m_Widget = nullptr;
    m_Main->RemoveListener(m_Ov);
    if (m_Ov->getParentContent() == m_Main)
        m_Main->RemoveContent(m_Ov, false);
    m_Ov->FlushPages();
    m_Ov->CContent::_Release();
    m_Ov = nullptr;
    m_Nodes.clear();
    m_Main->_Release();
    m_Main = nullptr;
    m_View.reset();
    m_Doc.reset();
    m_Kind.reset();
    SetFullScreenPages(nullptr);
    delete CPageWidget::m_FullScreen;
    CIdxWidget::DeleteDragEnterWidget();
    CThumbnailCache::clear();
    CBatch::Clear();
    CMacCursor::UnsetCursor();
    CMacCursor::DestroyState();
    m_Dir.reset();
}

CContentUrl* TstOverview::addNode(const QString& fileName)
{
    const QString path = m_Dir->filePath(fileName);
    auto* node = new CContentUrl(path, QString(), path, QStringLiteral("image/png"), QString(), nullptr);
    m_Main->AddContent(node, false);
    node->setAuxData(m_Nodes.size() + 1);
    m_Nodes << node;
    return node;
}

void TstOverview::makeAlbum(int count, int width, int height)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'));
        if (i < 50)
            QVERIFY(ovtWritePicture(m_Dir->filePath(name), QSize(400, 300), ovtRed));
        addNode(name);
    }
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(width, height);
}

CwOverview* TstOverview::openPage(int rel)
{
    m_Page = m_Ov->GetPage(m_Doc.get(), 1 + rel, rel);
    if (m_Page == nullptr)
        return nullptr;
    m_Widget = qobject_cast<CwOverview*>(m_Page->HoldWidget());
    if (m_Widget == nullptr)
        return nullptr;
    m_Widget->setGeometry(0, 0, m_Ov->m_CountedWidth, m_Ov->m_CountedHeight);
    m_Widget->BeforeLoading();
    if (QWidget* list = m_Widget->m_OnScreen.data()) {
        list->setParent(m_View.get());
        // As the book view lays it out.
        list->setMouseTracking(true);
        list->setGeometry(0, 0, m_Ov->m_CountedWidth, m_Ov->m_CountedHeight);
        list->show();
    }
    m_View->show();
    return m_Widget;
}

CThumbnail* TstOverview::entry(int index) const
{
    return static_cast<CThumbnail*>(m_Widget->OverviewWidget()->m_ChildList.at(index));
}

void TstOverview::loadAll()
{
    for (int pass = 0; pass < 100; ++pass) {
        m_Widget->BeforeLoading();
        const _ELoadStatus status = m_Widget->ThreadedLoad(nullptr);
        m_Widget->AfterLoaded();
        if (status != ePartlyLoaded)
            return;
    }
    QFAIL("the passes never ended");
}

void TstOverview::send(QWidget* widget, QEvent::Type type, QPoint p, Qt::MouseButton button,
                       Qt::KeyboardModifiers keys)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(p), QPointF(widget->mapToGlobal(p)), button, held, keys);
    QApplication::sendEvent(widget, &event);
}

// ---------------------------------------------------------------------------
// Cells and layout

void TstOverview::cellArithmetic_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");

    QTest::newRow("500 x 700, 100 pages") << 500 << 700 << 100 << 6 << 42 << 3;
    QTest::newRow("480 x 700 keeps 6 columns") << 480 << 700 << 100 << 6 << 42 << 3;
    QTest::newRow("467 x 700 has 5") << 467 << 700 << 100 << 5 << 35 << 3;
    QTest::newRow("300 x 200") << 300 << 200 << 100 << 3 << 6 << 17;
    QTest::newRow("42 fill one page") << 500 << 700 << 42 << 6 << 42 << 1;
    QTest::newRow("43 need two") << 500 << 700 << 43 << 6 << 42 << 2;
    QTest::newRow("no pages") << 500 << 700 << 0 << 6 << 42 << 0;
    QTest::newRow("too small for a cell") << 70 << 700 << 5 << 0 << 0 << 1;
    QTest::newRow("too low for a cell") << 500 << 98 << 5 << 6 << 0 << 1;
}

void TstOverview::cellArithmetic()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(int, perPage);
    QFETCH(int, pages);

    makeAlbum(count, width, height);
    QCOMPARE(m_Ov->m_CellWidth, 78);
    QCOMPARE(m_Ov->m_CellHeight, 99);
    QCOMPARE(m_Ov->m_Columns, columns);
    QCOMPARE(m_Ov->m_PerPage, perPage);
    QCOMPARE(m_Ov->GetNumPages(width, height), pages);
}

void TstOverview::newPageSizeReleasesThePages()
{
    makeAlbum(3);
    QPointer<CP> page(m_Ov->GetPage(m_Doc.get(), 1, 0));
    QVERIFY(!page.isNull());
    QCOMPARE(m_Ov->GetNumPages(500, 700), 1);
    QVERIFY(!page.isNull());
    QCOMPARE(m_Ov->GetNumPages(300, 200), 1);
    QVERIFY(page.isNull());
    QCOMPARE(m_Ov->m_PerPage, 6);
    // A new thumbnail size waits for the next new page size.
    m_Ov->SetTNSize(QStringLiteral("Small"));
    QCOMPARE(m_Ov->m_CellWidth, 78);
    m_Ov->SetTNSize(QStringLiteral("small"));
    QCOMPARE(m_Ov->m_ThumbnailWidth, 38);
    m_Ov->GetNumPages(500, 700);
    QCOMPARE(m_Ov->m_CellWidth, 44);
    QCOMPARE(m_Ov->m_CellHeight, 65);
}

void TstOverview::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("overviewAt");
    QTest::addColumn<int>("rel");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QPoint>("lastAt");

    QTest::newRow("third page of 100") << 100 << -1 << 2 << 16 << "p085" << QPoint(78 * 3, 99 * 2);
    QTest::newRow("overview listed among the pages") << 10 << 1 << 0 << 10 << "p001" << QPoint(78 * 3, 99);
    QTest::newRow("a page too small for a cell") << 5 << -1 << 0 << 0 << "" << QPoint();
}

void TstOverview::layout()
{
    QFETCH(int, count);
    QFETCH(int, overviewAt);
    QFETCH(int, rel);
    QFETCH(int, entries);
    QFETCH(QString, secondName);
    QFETCH(QPoint, lastAt);

    for (int i = 0; i < count; ++i)
        addNode(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')));
    if (overviewAt >= 0)
        m_Main->InsertContent(overviewAt, m_Ov, false);
    m_Main->AddListener(m_Ov);
    const int pages = m_Ov->GetNumPages(entries > 0 ? 500 : 60, 700);
    QCOMPARE(pages, entries > 0 ? int(m_Ov->MirrorList().size() + 41) / 42 : 1);

    QVERIFY(openPage(rel) != nullptr);
    const QList<CIdxObject*>& list = m_Widget->OverviewWidget()->m_ChildList;
    QCOMPARE(list.size(), entries);
    if (entries == 0)
        return;
    CThumbnail* second = entry(1);
    QCOMPARE(second->getName(), secondName);
    QCOMPARE(second->objectName(), second->m_pContent->Name());
    QCOMPARE(second->rect(), QRect(78, 0, 72, 91));
    QCOMPARE(second->m_CaptionHeight, 14);
    QCOMPARE(second->m_CaptionCursorId, -19694);
    QCOMPARE(second->m_PictureCursorId, -19692);
    QCOMPARE(second->ImageRect(), QRect(1, 18, 71, 73));
    QCOMPARE(list.last()->rect().topLeft(), lastAt);
}

// ---------------------------------------------------------------------------
// Loading

void TstOverview::loadPasses()
{
    addNode(QStringLiteral("broken.png"));
    QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("broken.png")), "no picture"));
    addNode(QStringLiteral("a.png"));
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("a.png")), QSize(400, 300), ovtRed));
    addNode(QStringLiteral("b.png"));
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("b.png")), QSize(300, 400), ovtBlue));
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);

    // The unreadable picture is passed over in the same pass and counts as
    // loaded from then on.
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 1);
    QVERIFY(entry(0)->AlreadyLoaded());
    QCOMPARE(entry(0)->m_Finished, 1);
    m_Widget->AfterLoaded();
    QVERIFY(entry(1)->m_Thumbnail != nullptr);
    QVERIFY(entry(1)->m_FullPicture == nullptr);

    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 2);
    m_Widget->AfterLoaded();
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eLoaded);
    m_Widget->AfterLoaded();
    QVERIFY(entry(0)->m_Thumbnail == nullptr);
    QCOMPARE(ovtBounds(*entry(2)->m_Thumbnail, ovtBlue), QRect(8, 0, 54, 73));
    QCOMPARE(m_Widget->QueueItAgain(), 0);

    // A page that changed loads again, and only it.
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("a.png")), QSize(400, 300), ovtGreen));
    m_Nodes.at(1)->SetContentChange(true);
    QCOMPARE(m_Widget->QueueItAgain(), 1);
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 1);
    m_Widget->AfterLoaded();
    QVERIFY(!m_Nodes.at(1)->GetContentChange());
    QCOMPARE(ovtBounds(*entry(1)->m_Thumbnail, ovtGreen), QRect(0, 10, 70, 53));
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eLoaded);
}

void TstOverview::aPassGoesOnUntilARequestWaits()
{
    constexpr int kBatch = CwOverview::kReadsAtOnce;
    makeAlbum(2 * kBatch + 1);
    QVERIFY(openPage(0) != nullptr);
    // Asked after each batch read at once: the second ask finds a request
    // waiting, after two batches.
    OvtThread hurried(2);
    QCOMPARE(m_Widget->ThreadedLoad(&hurried), ePartlyLoaded);
    QCOMPARE(hurried.m_Asks, 2);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 2 * kBatch - 1);
    QVERIFY(entry(2 * kBatch - 1)->AlreadyLoaded());
    QVERIFY(!entry(2 * kBatch)->AlreadyLoaded());
    // The closing step shows everything the pass read.
    m_Widget->AfterLoaded();
    for (int i = 0; i < 2 * kBatch; ++i)
        QCOMPARE(ovtBounds(*entry(i)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
    QVERIFY(entry(2 * kBatch)->m_Thumbnail == nullptr);

    // Nothing waiting: the rest in one pass, which ends the page.
    OvtThread free(0);
    QCOMPARE(m_Widget->ThreadedLoad(&free), eLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 2 * kBatch);
    m_Widget->AfterLoaded();
    QCOMPARE(ovtBounds(*entry(2 * kBatch)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
    // A second closing step has nothing left to show again.
    m_Widget->AfterLoaded();
    QCOMPARE(m_Widget->ThreadedLoad(&free), eLoaded);
}

namespace {

// How often each picture file was read, and a read of "p000.png" held until
// the test lets it go (or 10 s have passed), as the decode of a large photo
// under way when a page turn begins.
QMutex readsMutex;
QHash<QString, int> readsPerFile;
QSemaphore heldReadBegun;
QSemaphore heldReadGo;

void ovtCountReads(const QString& path)
{
    {
        QMutexLocker lock(&readsMutex);
        ++readsPerFile[QFileInfo(path).fileName()];
    }
    if (path.endsWith(QLatin1String("/p000.png"))) {
        heldReadBegun.release();
        heldReadGo.tryAcquire(1, 10000);
    }
}

QHash<QString, int> ovtReadsPerFile()
{
    QMutexLocker lock(&readsMutex);
    return readsPerFile;
}

} // namespace

// A hurried pass (the GUI thread waits for the load thread before a turn)
// ends at once, while a read is under way; the reads go on without a pass,
// for every entry of the page, and the next pass takes them in: each file is
// read once.
void TstOverview::aHurriedPassLeavesItsReadsGoingOn()
{
    constexpr int kEntries = 2 * CwOverview::kReadsAtOnce + 1;
    makeAlbum(kEntries);
    QVERIFY(openPage(0) != nullptr);
    {
        QMutexLocker lock(&readsMutex);
        readsPerFile.clear();
    }
    heldReadBegun.acquire(heldReadBegun.available());
    heldReadGo.acquire(heldReadGo.available());
    CThumbnail::s_ReadBegins = &ovtCountReads;
    const auto release = qScopeGuard([] {
        heldReadGo.release(100);
        CThumbnail::s_ReadBegins = nullptr;
    });

    // Hurried once the first read has begun: the pass does not wait for it.
    OvtThread hurried(0, false);
    _ELoadStatus status = eNotLoadable;
    QElapsedTimer clock;
    std::thread loader([this, &hurried, &status] { status = m_Widget->ThreadedLoad(&hurried); });
    QVERIFY(heldReadBegun.tryAcquire(1, 20000));
    clock.start();
    hurried.m_Hurried = true;
    loader.join();
    QVERIFY2(clock.elapsed() < 5000, "the hurried pass waited for the read under way");
    QCOMPARE(status, ePartlyLoaded);
    heldReadGo.release();

    // Every entry's picture is read while no pass runs.
    QElapsedTimer waited;
    waited.start();
    while (ovtReadsPerFile().size() < kEntries && waited.elapsed() < 20000)
        QThread::msleep(5);
    QCOMPARE(ovtReadsPerFile().size(), kEntries);
    m_Widget->AfterLoaded();

    // The next pass shows them all, and no file is read again.
    OvtThread free(0);
    QCOMPARE(m_Widget->ThreadedLoad(&free), eLoaded);
    m_Widget->AfterLoaded();
    for (int i = 0; i < kEntries; ++i)
        QCOMPARE(ovtBounds(*entry(i)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
    const QHash<QString, int> reads = ovtReadsPerFile();
    for (auto each = reads.begin(); each != reads.end(); ++each)
        QVERIFY2(each.value() == 1, qPrintable(QStringLiteral("%1 read %2 times").arg(each.key()).arg(each.value())));
}

// The pictures of a batch are read beside one another but taken in, and
// shown, in the entries' order; an unreadable one and a page file among them
// end up as one after another would leave them.
void TstOverview::aBatchKeepsTheEntriesOrder()
{
    addNode(QStringLiteral("a.png"));
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("a.png")), QSize(400, 300), ovtRed));
    addNode(QStringLiteral("broken.png"));
    QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("broken.png")), "no picture"));
    addNode(QStringLiteral("b.png"));
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("b.png")), QSize(300, 400), ovtBlue));
    addNode(QStringLiteral("page.ptk"));
    addNode(QStringLiteral("c.png"));
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("c.png")), QSize(400, 300), ovtGreen));
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);

    // The page file, rendered by the closing step, ends the pass after the
    // pictures before it.
    OvtThread free(0);
    QCOMPARE(m_Widget->ThreadedLoad(&free), ePartlyLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 3);
    QCOMPARE(entry(1)->m_Finished, 1);
    QVERIFY(!entry(4)->AlreadyLoaded());
    m_Widget->AfterLoaded();
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
    QVERIFY(entry(1)->m_Thumbnail == nullptr);
    QCOMPARE(ovtBounds(*entry(2)->m_Thumbnail, ovtBlue), QRect(8, 0, 54, 73));
    QCOMPARE(m_Widget->ThreadedLoad(&free), eLoaded);
    QCOMPARE(m_Widget->m_LastLoadedIndex, 4);
    m_Widget->AfterLoaded();
    QCOMPARE(ovtBounds(*entry(4)->m_Thumbnail, ovtGreen), QRect(0, 10, 70, 53));
}

void TstOverview::withoutOnScreenWidgetNothingLoads()
{
    makeAlbum(2);
    m_Page = m_Ov->GetPage(m_Doc.get(), 1, 0);
    m_Widget = qobject_cast<CwOverview*>(m_Page->HoldWidget());
    QVERIFY(m_Widget != nullptr);
    QCOMPARE(m_Widget->m_Flags & CPageWidget::PWF_FAST_LOAD, 0);
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eNotLoadable);
    m_Widget->BeforeLoading();
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    // Taking the on-screen widget away takes its entries from the passes.
    delete m_Widget->m_OnScreen.data();
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eNotLoadable);
    m_Widget->AfterLoaded();
}

void TstOverview::passesRunOffTheGuiThread()
{
    makeAlbum(3);
    QVERIFY(openPage(0) != nullptr);
    // A pixmap or widget touched off the GUI thread makes Qt warn.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QList<_ELoadStatus> statuses;
    for (int pass = 0; pass < 5; ++pass) {
        _ELoadStatus status = eNotLoadable;
        std::thread loader([this, &status] { status = m_Widget->ThreadedLoad(nullptr); });
        loader.join();
        statuses << status;
        m_Widget->AfterLoaded();
        if (status == eLoaded)
            break;
    }
    QCOMPARE(statuses, (QList<_ELoadStatus>{ePartlyLoaded, ePartlyLoaded, ePartlyLoaded, eLoaded}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ovtBounds(*entry(i)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
}

void TstOverview::pagesDeletedWhileTheOverviewFills()
{
    makeAlbum(12);
    QVERIFY(openPage(0) != nullptr);
    std::atomic<bool> stop{false};
    std::thread loader([this, &stop] {
        for (int pass = 0; pass < 200 && !stop; ++pass) {
            if (m_Widget->ThreadedLoad(nullptr) != ePartlyLoaded)
                return;
        }
    });
    // Every other page goes while the passes run; the entries showing them
    // stay until the overview is laid out again.
    for (int i = 0; i < m_Nodes.size(); i += 2) {
        m_Nodes.at(i)->SetContentChange(true);
        m_Main->RemoveContent(m_Nodes.at(i), true);
        QThread::msleep(2);
    }
    stop = true;
    loader.join();
    QCOMPARE(m_Ov->MirrorList().size(), 6);
    // A pass after the deletions still looks at every entry's page.
    for (int pass = 0; pass < 40; ++pass) {
        m_Widget->AfterLoaded();
        if (m_Widget->ThreadedLoad(nullptr) == eLoaded)
            break;
    }
    m_Widget->AfterLoaded();
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eLoaded);
    QVERIFY(entry(1)->m_Thumbnail != nullptr);
}

namespace {

// The read of "slow.png" waits in it until the test lets it go (or 10 s have
// passed), as the decode of a large file would; readBegun tells that it began.
QSemaphore readBegun;
QSemaphore readGo;

void ovtHoldSlowRead(const QString& path)
{
    if (!path.endsWith(QLatin1String("/slow.png")))
        return;
    readBegun.release();
    readGo.tryAcquire(1, 10000);
}

} // namespace

void TstOverview::closingWaitsForNoPictureRead()
{
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("slow.png")), QSize(400, 300), ovtRed));
    addNode(QStringLiteral("slow.png"));
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    QPointer<CThumbnail> first(entry(0));
    QPointer<CThumbnail> last(entry(2));

    readBegun.acquire(readBegun.available());
    readGo.acquire(readGo.available());
    CThumbnail::s_ReadBegins = &ovtHoldSlowRead;
    _ELoadStatus status = ePartlyLoaded;
    std::thread loader([this, &status] { status = m_Widget->ThreadedLoad(nullptr); });
    const bool began = readBegun.tryAcquire(1, 20000);
    // A close that waited for the read would wait the whole 10 s: the read
    // still being held once the close returns shows it did not.
    QElapsedTimer clock;
    clock.start();
    delete m_Widget->m_OnScreen.data();
    const bool closedDuringTheRead = clock.elapsed() < 5000;
    readGo.release();
    loader.join();
    CThumbnail::s_ReadBegins = nullptr;
    QVERIFY2(began, "the pass never read the picture");
    QVERIFY(closedDuringTheRead);
    QVERIFY(first.isNull());
    QVERIFY(last.isNull());
    QCOMPARE(status, eNotLoadable);
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eNotLoadable);
}

namespace {

// Every picture read waits in it until the test lets them go (or 10 s have
// passed), as the decodes of large photos would.
QSemaphore everyReadBegun;
QSemaphore everyReadGo;

void ovtHoldEveryRead(const QString& /*path*/)
{
    everyReadBegun.release();
    everyReadGo.tryAcquire(1, 10000);
}

} // namespace

// Qt splits a large smooth drawing onto its global pool and waits for it on
// the calling thread: thumbnail reads held busy must leave that pool free, or
// every large drawImage on the GUI thread waits for them.
void TstOverview::largeDrawingsWaitForNoThumbnailRead()
{
    QThreadPool* global = QThreadPool::globalInstance();
    const int globalThreads = global->maxThreadCount();
    // As on a machine of two cores, where two reads fill Qt's pool.
    global->setMaxThreadCount(2);
    makeAlbum(2 * CwOverview::kReadsAtOnce);
    QVERIFY(openPage(0) != nullptr);
    everyReadBegun.acquire(everyReadBegun.available());
    everyReadGo.acquire(everyReadGo.available());
    CThumbnail::s_ReadBegins = &ovtHoldEveryRead;
    OvtThread thread(0);
    std::thread loader([this, &thread] { m_Widget->ThreadedLoad(&thread); });
    const auto release = qScopeGuard([&] {
        everyReadGo.release(100);
        thread.m_Hurried = true;
        loader.join();
        CThumbnail::s_ReadBegins = nullptr;
        global->setMaxThreadCount(globalThreads);
    });
    QVERIFY(everyReadBegun.tryAcquire(2, 20000));

    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(ovtBlue);
    QImage shown(1000, 750, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QElapsedTimer clock;
    clock.start();
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(shown.rect(), photo);
    }
    const qint64 took = clock.elapsed();
    QVERIFY2(took < 5000, qPrintable(QStringLiteral("the drawing waited %1 ms for the reads").arg(took)));
    QCOMPARE(shown.pixel(500, 375), ovtBlue);
}

void TstOverview::backgroundsWithoutPageObjects()
{
    // Symmetric in red and blue, so either byte order reads the same.
    constexpr int colour = 0x804080;
    makeAlbum(4);
    m_Nodes.at(1)->m_BgColor = colour;
    m_Nodes.at(3)->m_BgColor = colour;
    QVERIFY(openPage(0) != nullptr);
    loadAll();
    for (int i : {1, 3}) {
        // Above the fitted picture the area shows the page's own background.
        const QRgb above = entry(i)->m_Thumbnail->pixel(35, 2);
        QVERIFY2(ovtNear(above, qRgb(0x80, 0x40, 0x80)), qPrintable(QString::number(above, 16)));
    }
    for (CContentUrl* node : std::as_const(m_Nodes))
        QVERIFY(node->ExistingPage() == nullptr);
}

void TstOverview::fitting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QRect>("placed");

    QTest::newRow("400 x 300") << QSize(400, 300) << "png" << QRect(0, 10, 70, 53);
    QTest::newRow("1600 x 1200 JPEG") << QSize(1600, 1200) << "jpg" << QRect(0, 10, 70, 53);
    QTest::newRow("300 x 400") << QSize(300, 400) << "png" << QRect(8, 0, 54, 73);
    QTest::newRow("50 x 40 not enlarged") << QSize(50, 40) << "png" << QRect(10, 16, 50, 40);
    QTest::newRow("30 x 80") << QSize(30, 80) << "png" << QRect(22, 0, 27, 73);
    QTest::newRow("72 x 70") << QSize(72, 70) << "png" << QRect(0, 2, 70, 69);
}

void TstOverview::fitting()
{
    QFETCH(QSize, picture);
    QFETCH(QString, format);
    QFETCH(QRect, placed);

    const QString name = QStringLiteral("pic.") + format;
    QVERIFY(ovtWritePicture(m_Dir->filePath(name), picture, ovtRed));
    addNode(name);
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);
    QVERIFY(entry(0)->LoadBmp(false));
    // Decoded on the load thread already reduced: nothing full-size is kept.
    QCOMPARE(entry(0)->m_FullPicture->size(), placed.size());
    QCOMPARE(entry(0)->m_FullSize, picture);
    entry(0)->AfterLoaded();

    const QImage* thumbnail = entry(0)->m_Thumbnail.get();
    QVERIFY(thumbnail != nullptr);
    QCOMPARE(thumbnail->size(), QSize(71, 73));
    QCOMPARE(thumbnail->format(), QImage::Format_RGB32);
    QCOMPARE(ovtBounds(*thumbnail, ovtRed), placed);
    // Around the picture the area keeps the page's background (here its
    // side's default).
    const QImage background = m_Widget->PageBackground(entry(0)->m_pContent, QSize(71, 73));
    QCOMPARE(background.size(), QSize(71, 73));
    QCOMPARE(thumbnail->pixel(70, 72), background.pixel(70, 72));
}

void TstOverview::drawingPlacesThePictureArea()
{
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("a.png")), QSize(400, 300), ovtRed));
    addNode(QStringLiteral("a.png"));
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);
    loadAll();
    const QImage& thumbnail = *entry(0)->m_Thumbnail;
    // Drawn through a painter and into a page raster, the area lies at
    // (x + 1, y + c + 4) of the entry.
    QImage screen(200, 200, QImage::Format_RGB32);
    screen.fill(Qt::gray);
    {
        QPainter painter(&screen);
        entry(0)->DrawToCanvas(10, 20, nullptr, &painter);
    }
    QCOMPARE(ovtBounds(screen, ovtRed), QRect(11, 20 + 18 + 10, 70, 53));
    CFlipImage raster(200, 200);
    raster.GetImage()->fill(Qt::gray);
    entry(0)->DrawToCanvas(10, 20, &raster, nullptr);
    QCOMPARE(ovtBounds(*raster.GetImage(), ovtRed), QRect(11, 48, 70, 53));
    QCOMPARE(raster.GetImage()->pixel(11, 38) & 0xFFFFFFu, thumbnail.pixel(0, 0) & 0xFFFFFFu);
    // The frame line between caption and picture, on row y + c + 3.
    QCOMPARE(raster.GetImage()->pixel(40, 37) & 0xFFFFFFu, 0u);
}

void TstOverview::pageFilesByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("pageFile");

    QTest::newRow("lower case") << "a.ptk" << true;
    QTest::newRow("capitals") << "A.PTK" << true;
    QTest::newRow("no dot before ptk") << "laptk" << false;
}

void TstOverview::pageFilesByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(bool, pageFile);

    OvtPages pages;
    SetFullScreenPages(&pages);
    // Every file here holds a picture, so a page file shows that it was not read.
    QVERIFY(ovtWritePicture(m_Dir->filePath(fileName), QSize(400, 300), ovtRed));
    addNode(fileName);
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);
    QCOMPARE(CThumbnail::IsPageFile(m_Dir->filePath(fileName)), pageFile);
    loadAll();
    const QImage* thumbnail = entry(0)->m_Thumbnail.get();
    QVERIFY(thumbnail != nullptr);
    if (pageFile) {
        QCOMPARE(pages.m_Paths, QStringList{m_Dir->filePath(fileName)});
        QCOMPARE(ovtBounds(*thumbnail, ovtGreen), QRect(0, 0, 71, 73));
        QCOMPARE(entry(0)->m_Finished, 1);
    } else {
        QVERIFY(pages.m_Paths.isEmpty());
        QCOMPARE(ovtBounds(*thumbnail, ovtRed), QRect(0, 10, 70, 53));
    }
}

void TstOverview::cacheTakesTheThumbnailBack()
{
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("p001.png")), "no picture"));
    m_Widget->BeforeLoading();
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    m_Widget->AfterLoaded();
    QVERIFY(entry(0)->m_Thumbnail != nullptr);
    QVERIFY(entry(1)->m_Thumbnail == nullptr);

    // The on-screen widget goes and comes again: the loaded entry's picture
    // comes back from the cache, the other has none to park.
    QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("p000.png")), "no picture"));
    delete m_Widget->m_OnScreen.data();
    QCOMPARE(CThumbnailCache::m_ImageList.size(), 1);
    m_Widget->BeforeLoading();
    QVERIFY(entry(0)->m_Thumbnail != nullptr);
    QVERIFY(entry(0)->AlreadyLoaded());
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtRed), QRect(0, 10, 70, 53));
    QVERIFY(CThumbnailCache::m_ImageList.isEmpty());
}

void TstOverview::renamedEntryParksUnderTheNewPath()
{
    makeAlbum(1);
    QVERIFY(openPage(0) != nullptr);
    loadAll();
    const QString oldPath = m_Dir->filePath(QStringLiteral("p000.png"));
    const QString newPath = m_Dir->filePath(QStringLiteral("renamed.png"));
    QVERIFY(QFile::rename(oldPath, newPath));
    m_Nodes.at(0)->setUrl(newPath);
    entry(0)->Rename();
    QCOMPARE(entry(0)->m_CacheKey, newPath);
    QVERIFY(!entry(0)->m_CaptionImage.isNull());
    // A new file under the old name must not show the renamed one's picture.
    QVERIFY(ovtWritePicture(oldPath, QSize(400, 300), ovtBlue));
    delete m_Widget->m_OnScreen.data();
    std::unique_ptr<QImage> parked(CThumbnailCache::getImage(newPath));
    QVERIFY(parked != nullptr);
    QVERIFY(CThumbnailCache::getImage(oldPath) == nullptr);
}

void TstOverview::rotateMakesTheThumbnailAnew()
{
    makeAlbum(1);
    // Its fit is as wide as the picture area, and so as the thumbnail.
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("p000.png")), QSize(284, 64), ovtRed));
    QVERIFY(openPage(0) != nullptr);
    loadAll();
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtRed), QRect(0, 28, 71, 16));
    // Turned by 180 degrees the fit keeps its width; the picture is new.
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("p000.png")), QSize(284, 64), ovtBlue));
    entry(0)->Rotate(0);
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtBlue), QRect(0, 28, 71, 16));
    QVERIFY(entry(0)->m_FullPicture == nullptr);
    // Turned by 90 degrees.
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("p000.png")), QSize(300, 400), ovtGreen));
    entry(0)->Rotate(0);
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtGreen), QRect(8, 0, 54, 73));
    // A failed read keeps what is shown.
    QVERIFY(QFile::remove(m_Dir->filePath(QStringLiteral("p000.png"))));
    entry(0)->Rotate(0);
    QCOMPARE(ovtBounds(*entry(0)->m_Thumbnail, ovtGreen), QRect(8, 0, 54, 73));
}

namespace {

int ovtReadsCounted = 0;

void ovtCountEveryRead(const QString& /*path*/)
{
    ++ovtReadsCounted;
}

// Red on the left, blue on the right: a turn shows where each half went.
QImage ovtHalves(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ovtBlue);
    QPainter(&picture).fillRect(0, 0, size.width() / 2, size.height(), ovtRed);
    return picture;
}

} // namespace

void TstOverview::aQuarterTurnTurnsTheEntrysOwnPicture_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<bool>("fromTheCache");
    QTest::newRow("right 90") << 90 << false;
    QTest::newRow("by 180") << 180 << false;
    QTest::newRow("left 90") << 270 << false;
    // Taken over from the cache, the entry knows its picture only from the
    // turned file's header.
    QTest::newRow("right 90, thumbnail from the cache") << 90 << true;
    QTest::newRow("by 180, thumbnail from the cache") << 180 << true;
}

void TstOverview::aQuarterTurnTurnsTheEntrysOwnPicture()
{
    QFETCH(int, degrees);
    QFETCH(bool, fromTheCache);
    makeAlbum(1);
    const QString path = m_Dir->filePath(QStringLiteral("p000.png"));
    const QImage picture = ovtHalves(QSize(400, 300));
    QVERIFY(picture.save(path, "PNG"));
    QVERIFY(openPage(0) != nullptr);
    loadAll();
    if (fromTheCache) {
        delete m_Widget->m_OnScreen.data();
        m_Widget->BeforeLoading();
        QVERIFY(entry(0)->AlreadyLoaded());
    }
    // The command has written the turned picture over the file.
    QVERIFY(picture.transformed(QTransform().rotate(degrees)).save(path, "PNG"));
    ovtReadsCounted = 0;
    CThumbnail::s_ReadBegins = &ovtCountEveryRead;
    const auto release = qScopeGuard([] { CThumbnail::s_ReadBegins = nullptr; });

    entry(0)->Rotate(degrees);
    QCOMPARE(ovtReadsCounted, 0);
    QVERIFY(entry(0)->m_Thumbnail != nullptr);
    const QImage turned = *entry(0)->m_Thumbnail;

    // As a new read of the turned file shows it, give or take the pixel
    // where the halves meet.
    entry(0)->Rotate(0);
    QCOMPARE(ovtReadsCounted, 1);
    const QImage read = *entry(0)->m_Thumbnail;
    for (const QRgb colour : {ovtRed, ovtBlue}) {
        const QRect expected = ovtBounds(read, colour);
        const QRect found = ovtBounds(turned, colour);
        QVERIFY(!expected.isEmpty());
        const QMargins apart(qAbs(found.left() - expected.left()), qAbs(found.top() - expected.top()),
                             qAbs(found.right() - expected.right()), qAbs(found.bottom() - expected.bottom()));
        QVERIFY2(apart.left() <= 1 && apart.top() <= 1 && apart.right() <= 1 && apart.bottom() <= 1,
                 qPrintable(QStringLiteral("colour %1: turned %2,%3 %4x%5, read %6,%7 %8x%9")
                                .arg(colour, 0, 16)
                                .arg(found.x()).arg(found.y()).arg(found.width()).arg(found.height())
                                .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    }
}

void TstOverview::printingAndRotateLeaveAPendingLoadAlone()
{
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    m_Widget->setGeometry(0, 0, 250, 200);
    // A pass read the first picture; its GUI-thread step is still to come.
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    QVERIFY(entry(0)->m_FullPicture != nullptr);
    QImage sheet(700, 600, QImage::Format_RGB32);
    {
        QPainter printer(&sheet);
        m_Widget->PrintOnTo(&printer, QRect(0, 0, 700, 600), QRect(100, 50, 500, 400));
    }
    QVERIFY(entry(0)->m_FullPicture != nullptr);
    m_Widget->AfterLoaded();
    QVERIFY(entry(0)->m_Thumbnail != nullptr);

    // Rotated between the pass and its GUI-thread step, the entry shows the
    // file as it now is and the step finds nothing stale left.
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), ePartlyLoaded);
    QVERIFY(ovtWritePicture(m_Dir->filePath(QStringLiteral("p001.png")), QSize(400, 300), ovtBlue));
    entry(1)->Rotate(0);
    m_Widget->AfterLoaded();
    QCOMPARE(ovtBounds(*entry(1)->m_Thumbnail, ovtBlue), QRect(0, 10, 70, 53));
    QCOMPARE(m_Widget->ThreadedLoad(nullptr), eLoaded);
}

// ---------------------------------------------------------------------------
// The pointer

void TstOverview::regionsAndHover()
{
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    QWidget* list = m_Widget->m_OnScreen.data();
    TestSupport::PaintCounter counter;
    list->installEventFilter(&counter);
    QCoreApplication::processEvents();
    CThumbnail* second = entry(1);
    const int x = second->x() + 30;
    const int y = second->y();

    struct Step
    {
        int row;
        int part;
        int paints;
    };
    const QList<Step> steps{{y + 14 + 2, 1, 1}, {y + 5, 1, 0}, {y + 14 + 3, 2, 1}, {y + 60, 2, 0}, {y + 200, -1, 1}};
    for (const Step& step : steps) {
        counter.m_Paints = 0;
        send(list, QEvent::MouseMove, QPoint(x, step.row), Qt::NoButton);
        QCoreApplication::processEvents();
        QCOMPARE(second->m_HoverPart, step.part);
        QCOMPARE(second->m_Highlight, step.part == -1 ? -1 : 1);
        QCOMPARE(counter.m_Paints, step.paints);
        if (step.part == 1)
            QCOMPARE(CMacCursor::m_Cursor->m_Id, -19694);
        else if (step.part == 2)
            QCOMPARE(CMacCursor::m_Cursor->m_Id, -19692);
    }
    list->removeEventFilter(&counter);
}

void TstOverview::clicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("turns");
    QTest::addColumn<bool>("fullScreen");

    QTest::newRow("caption") << 5 << int(Qt::LeftButton) << int(Qt::NoModifier) << true << false;
    QTest::newRow("picture") << 50 << int(Qt::LeftButton) << int(Qt::NoModifier) << false << true;
    QTest::newRow("caption, right") << 5 << int(Qt::RightButton) << int(Qt::NoModifier) << false << false;
    QTest::newRow("picture, right") << 50 << int(Qt::RightButton) << int(Qt::NoModifier) << false << false;
    QTest::newRow("caption with Shift") << 5 << int(Qt::LeftButton) << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("picture with Control") << 50 << int(Qt::LeftButton) << int(Qt::ControlModifier) << false
                                           << false;
}

void TstOverview::clicks()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(int, keys);
    QFETCH(bool, turns);
    QFETCH(bool, fullScreen);

    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    CThumbnail* second = entry(1);
    const QPoint p(second->x() + 30, second->y() + row);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::MouseButton(button), Qt::NoButton,
                        Qt::KeyboardModifiers(keys));
    QVERIFY(second->HandleMouseClick(&release));
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(500, 600), QPointF(500, 600),
                        Qt::MouseButton(button), Qt::NoButton, Qt::KeyboardModifiers(keys));
    QCOMPARE(second->HandleMouseClick(&outside), button != int(Qt::LeftButton));
    QCoreApplication::sendPostedEvents(m_View.get());
    QCOMPARE(m_View->m_Events, turns ? QList<int>{int(CustomEvent::FlipToPageText)} : QList<int>{});
    const bool shown = CPageWidget::m_FullScreen != nullptr && CPageWidget::m_FullScreen->m_Content == m_Nodes.at(1);
    QCOMPARE(shown, fullScreen);
}

void TstOverview::captionColours_data()
{
    QTest::addColumn<int>("hover");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QRgb>("fill");

    QTest::newRow("plain") << -1 << false << false << QRgb(0xFF808080u);
    QTest::newRow("pointer on the caption") << 1 << false << false << QRgb(0xFF000000u);
    QTest::newRow("pointer on the picture") << 2 << false << false << QRgb(0xFF808080u);
    QTest::newRow("batch") << -1 << true << false << ovtBlue;
    QTest::newRow("batch, pointer on the caption") << 1 << true << false << QRgb(0xFFFF00FFu);
    QTest::newRow("cut") << -1 << false << true << QRgb(0xFFFF00FFu);
}

void TstOverview::captionColours()
{
    QFETCH(int, hover);
    QFETCH(bool, batch);
    QFETCH(bool, cut);
    QFETCH(QRgb, fill);

    makeAlbum(1);
    QVERIFY(openPage(0) != nullptr);
    CThumbnail* first = entry(0);
    first->m_HoverPart = hover;
    first->m_Highlight = hover == -1 ? -1 : 1;
    if (batch)
        CBatch::m_BatchSelected << first->m_pContent;
    if (cut)
        CBatch::m_CutList << first->m_pContent;
    QImage screen(100, 120, QImage::Format_RGB32);
    screen.fill(0xFF808080u);
    {
        QPainter painter(&screen);
        painter.setPen(QPen(Qt::darkGreen));
        first->DrawToCanvas(0, 0, nullptr, &painter);
    }
    // The caption strip's left end holds no letter.
    QCOMPARE(screen.pixel(2, 4), fill);
    // The letters: white on black with the pointer on the caption, black on
    // a state's fill, else the painter's pen.
    const QRgb letters = hover == 1 && !batch && !cut ? 0xFFFFFFFFu
                         : (batch || cut)             ? 0xFF000000u
                                                      : QColor(Qt::darkGreen).rgb();
    QVERIFY(!ovtBounds(screen.copy(1, 2, 70, 14), letters).isEmpty());
}

void TstOverview::rasterDrawingShowsNoStates()
{
    makeAlbum(1);
    QVERIFY(openPage(0) != nullptr);
    CThumbnail* first = entry(0);
    first->m_HoverPart = 1;
    first->m_Highlight = 1;
    CBatch::m_CutList << first->m_pContent;
    CFlipImage raster(100, 120);
    raster.GetImage()->fill(0xFF808080u);
    first->DrawToCanvas(0, 0, &raster, nullptr);
    const QImage caption = raster.GetImage()->copy(1, 2, 70, 14);
    // The caption's letters are pasted, its background left out.
    QCOMPARE(caption.pixel(1, 2) & 0xFFFFFFu, 0x808080u);
    QVERIFY(ovtBounds(caption, 0xFFFF00FFu).isEmpty());
    QVERIFY(!ovtBounds(caption, 0xFF000000u).isEmpty());
}

void TstOverview::anEntryNotReadShowsACleanArea_data()
{
    QTest::addColumn<bool>("onRaster");
    QTest::newRow("page raster") << true;
    QTest::newRow("on screen") << false;
}

// An entry whose picture is not read yet shows a clean white area in a whole
// frame, whatever the page picture under it still showed.
void TstOverview::anEntryNotReadShowsACleanArea()
{
    QFETCH(bool, onRaster);
    makeAlbum(1);
    QVERIFY(openPage(0) != nullptr);
    CThumbnail* first = entry(0);
    QVERIFY(first->m_Thumbnail == nullptr);
    CFlipImage raster(100, 120);
    raster.GetImage()->fill(ovtRed);
    if (onRaster) {
        first->DrawToCanvas(0, 0, &raster, nullptr);
    } else {
        QPainter painter(raster.GetImage());
        first->DrawToCanvas(0, 0, nullptr, &painter);
    }
    const QRect area = first->ImageRect();
    const QImage shown = raster.GetImage()->copy(area);
    QCOMPARE(ovtBounds(shown, ovtRed), QRect());
    QCOMPARE(ovtBounds(shown, 0xFFFFFFFFu), QRect(QPoint(0, 0), area.size()));
    // The frame's line under the area and at its left are drawn.
    QVERIFY(ovtNear(raster.GetImage()->pixel(area.center().x(), area.bottom() + 1), 0xFF000000u));
    QVERIFY(ovtNear(raster.GetImage()->pixel(area.left() - 1, area.center().y()), 0xFF000000u));
}

void TstOverview::aLongNameEndsInAnEllipsis()
{
    // A name far wider than the 70-pixel caption strip, and a second page
    // named as the first's caption should read: its beginning, then "…".
    const QString longName = QStringLiteral("Summer Trip 2024 Elephants at the lake 4K");
    const QString shown = QFontMetrics(QFont()).elidedText(longName, Qt::ElideRight, 70);
    QVERIFY2(shown.endsWith(QChar(0x2026)) && longName.startsWith(shown.chopped(1)), qPrintable(shown));
    QVERIFY(shown.size() > 1);
    for (const QString& name : {longName, shown}) {
        QVERIFY(ovtWritePicture(m_Dir->filePath(name + QStringLiteral(".png")), QSize(400, 300), ovtRed));
        addNode(name + QStringLiteral(".png"));
    }
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);

    // The caption pasted onto page rasters, the one drawn on screen and the
    // printed one each show the long name as the second page's name.
    QVERIFY(!entry(0)->m_CaptionImage.isNull());
    QCOMPARE(entry(0)->m_CaptionImage, entry(1)->m_CaptionImage);
    QImage screen[2];
    QImage sheet[2];
    for (int i : {0, 1}) {
        screen[i] = QImage(80, 100, QImage::Format_RGB32);
        screen[i].fill(Qt::white);
        QPainter painter(&screen[i]);
        entry(i)->DrawToCanvas(0, 0, nullptr, &painter);
        sheet[i] = QImage(80, 100, QImage::Format_RGB32);
        sheet[i].fill(Qt::white);
        QPainter printer(&sheet[i]);
        printer.setPen(QPen(Qt::black, 0));
        entry(i)->PrintToPrinter(&printer, QRect(0, 0, 72, 91), 1.0);
    }
    QCOMPARE(screen[0].copy(0, 0, 80, 18), screen[1].copy(0, 0, 80, 18));
    QCOMPARE(sheet[0].copy(0, 0, 80, 16), sheet[1].copy(0, 0, 80, 16));

    // The whole name shows as the entry's tip.
    COverViewWidget* list = m_Widget->OverviewWidget();
    QVERIFY(list->tip(QPoint(entry(0)->x() + 10, entry(0)->y() + 5)).isValid());
    QVERIFY(list->m_pToolTip->text().contains(longName));
}

void TstOverview::accentedCapitalsShowWhole_data()
{
    QTest::addColumn<bool>("onRaster");
    QTest::newRow("pasted onto a page") << true;
    QTest::newRow("drawn on screen") << false;
}

// A caption "É" shows its accent whole above the letter: as many rows of
// accent above the top of an "E" as the font draws with room to spare.
void TstOverview::accentedCapitalsShowWhole()
{
    QFETCH(bool, onRaster);
    const QString plain = QStringLiteral("E");
    const QString accented = QStringLiteral("\u00C9");
    // Where the letters' ink begins, drawn alone with room all round.
    const auto inkTop = [](const QImage& picture, QRgb ground) {
        return TestSupport::PixelBounds(picture, [ground](QRgb pixel) {
                   return (pixel & 0xFFFFFFu) != (ground & 0xFFFFFFu) && qGray(pixel) < 128;
               })
            .top();
    };
    QImage alone[2];
    for (int i : {0, 1}) {
        alone[i] = QImage(60, 60, QImage::Format_RGB32);
        alone[i].fill(Qt::white);
        QPainter painter(&alone[i]);
        painter.setFont(QFont());
        painter.drawText(10, 40, i == 0 ? plain : accented);
    }
    const int accentRows = inkTop(alone[0], 0xFFFFFFFFu) - inkTop(alone[1], 0xFFFFFFFFu);
    QVERIFY2(accentRows >= 2, qPrintable(QString::number(accentRows)));

    for (const QString& name : {plain, accented}) {
        QVERIFY(ovtWritePicture(m_Dir->filePath(name + QStringLiteral(".png")), QSize(400, 300), ovtRed));
        addNode(name + QStringLiteral(".png"));
    }
    m_Main->AddListener(m_Ov);
    m_Ov->GetNumPages(500, 700);
    QVERIFY(openPage(0) != nullptr);
    // The caption strip of each entry between its frame lines: rows 1 to
    // c + 2.
    const QRgb ground = 0xFFFFFFFFu;
    int top[2] = {0, 0};
    for (int i : {0, 1}) {
        QImage drawn;
        if (onRaster) {
            CFlipImage raster(100, 120);
            raster.GetImage()->fill(ground);
            entry(i)->DrawToCanvas(0, 0, &raster, nullptr);
            drawn = raster.GetImage()->copy(1, 1, 70, 14 + 2);
        } else {
            drawn = QImage(100, 120, QImage::Format_RGB32);
            drawn.fill(ground);
            QPainter painter(&drawn);
            painter.setPen(QPen(Qt::black));
            entry(i)->DrawToCanvas(0, 0, nullptr, &painter);
            painter.end();
            drawn = drawn.copy(1, 1, 70, 14 + 2);
        }
        top[i] = inkTop(drawn, ground);
        QVERIFY(top[i] >= 0);
    }
    QCOMPARE(top[0] - top[1], accentRows);
}

// An entry's small services: points relative to its corner, its page's
// file, whether the rename field is over it, the drop marker taken away,
// and a repaint of its rectangle with the edge lines.
void TstOverview::entryHelpers()
{
    makeAlbum(3);
    QVERIFY(openPage(0) != nullptr);
    auto* list = m_Widget->OverviewWidget();
    CThumbnail* second = entry(1);
    QVERIFY(second->x() > 0);
    QCOMPARE(second->mousePoint(QPoint(second->x() + 3, second->y() + 4)), QPoint(3, 4));
    QCOMPARE(second->mousePoint(QPoint(0, 0)), QPoint(-second->x(), -second->y()));

    QString url = QStringLiteral("old");
    QVERIFY(second->IsContentUrl(url));
    QCOMPARE(url, m_Dir->filePath(QStringLiteral("p001.png")));

    QVERIFY(!second->getEditState());
    list->m_ContextIndex = 1;
    list->EditRename();
    QVERIFY(second->getEditState());
    QVERIFY(!entry(0)->getEditState());
    list->m_pLineEdit->hide();
    QVERIFY(!second->getEditState());

    QWidget marker;
    second->DragEnter(&marker);
    marker.show();
    second->DragLeave(&marker);
    QVERIFY(marker.isHidden());
    second->DragLeave(nullptr);

    struct RegionRecorder : QObject
    {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                m_Region += static_cast<QPaintEvent*>(event)->region();
            return QObject::eventFilter(watched, event);
        }
        QRegion m_Region;
    } recorder;
    QVERIFY(QTest::qWaitForWindowExposed(m_View.get()));
    QCoreApplication::processEvents();
    list->installEventFilter(&recorder);
    second->UpdateRect();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.m_Region.isEmpty(), 5000);
    list->removeEventFilter(&recorder);
    const QRect withEdges(second->x(), second->y(), second->width() + 1, second->height() + 1);
    QVERIFY(recorder.m_Region.contains(withEdges));
    const QRect third = entry(2)->rect();
    QVERIFY(!recorder.m_Region.contains(third.center()));
}

void TstOverview::renameFieldAndDropMarker()
{
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    auto* list = m_Widget->OverviewWidget();
    CThumbnail* second = entry(1);
    list->m_ContextIndex = 1;
    list->EditRename();
    QCOMPARE(list->m_pLineEdit->parentWidget(), list);
    QCOMPARE(list->m_pLineEdit->geometry(), QRect(78, 0, 72, 18));
    QVERIFY(list->m_pLineEdit->isVisible());
    QCOMPARE(list->m_pLineEdit->text(), QStringLiteral("p001"));
    QCOMPARE(second->DragMode(), 1);
    QWidget marker;
    second->DragEnter(&marker);
    QCOMPARE(marker.geometry(), QRect(150, 0, 3, 91));
}

// ---------------------------------------------------------------------------
// Printing

void TstOverview::printing()
{
    makeAlbum(3);
    QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("p002.png")), "no picture"));
    QVERIFY(openPage(0) != nullptr);
    // Printing needs no load: the entries read their pictures themselves.
    QVERIFY(entry(1)->m_Thumbnail == nullptr);
    m_Widget->setGeometry(0, 0, 250, 200);
    QImage sheet(700, 600, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter printer(&sheet);
        printer.setPen(QPen(Qt::black, 0));
        QCOMPARE(m_Widget->PrintOnTo(&printer, QRect(0, 0, 700, 600), QRect(100, 50, 500, 400)), 0);
    }
    // The second entry into (256, 50)-(399, 231): caption rows 52 to 79, the
    // frame line between caption and picture on row 81.
    QCOMPARE(sheet.pixel(300, 50), 0xFF000000u);
    QCOMPARE(sheet.pixel(300, 81), 0xFF000000u);
    QCOMPARE(sheet.pixel(300, 232), 0xFF000000u);
    QCOMPARE(sheet.pixel(256, 150), 0xFF000000u);
    QCOMPARE(sheet.pixel(400, 150), 0xFF000000u);
    QCOMPARE(sheet.pixel(300, 80), 0xFFFFFFFFu);
    QVERIFY(!ovtBounds(sheet.copy(256, 52, 144, 28), 0xFF000000u).isEmpty());
    // The picture lies in its fit, doubled: (0, 10) of the area at scale 2,
    // kept in proportion within 140 x 106.
    QCOMPARE(ovtBounds(sheet.copy(256, 50, 145, 183), ovtRed), QRect(2, 56, 140, 105));
    // The unreadable picture prints caption and frame only.
    QVERIFY(ovtBounds(sheet.copy(412, 50, 145, 183), ovtRed).isEmpty());
    QCOMPARE(sheet.pixel(450, 81), 0xFF000000u);
    QVERIFY(entry(1)->m_Thumbnail == nullptr);
    QVERIFY(entry(1)->m_FullPicture == nullptr);
}

void TstOverview::printingWithoutAreaPrintsNothing()
{
    makeAlbum(2);
    QVERIFY(openPage(0) != nullptr);
    m_Widget->setGeometry(0, 0, 0, 0);
    QImage sheet(300, 300, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter printer(&sheet);
        QCOMPARE(m_Widget->PrintOnTo(&printer, QRect(0, 0, 300, 300), QRect(10, 10, 200, 200)), 0);
    }
    QCOMPARE(ovtBounds(sheet, 0xFFFFFFFFu), QRect(0, 0, 300, 300));
}

BREVADO_TEST_CLASS(TstOverview)

#include "tst_overview.moc"
