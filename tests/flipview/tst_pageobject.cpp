#include "testsupport/TestSupport.h"
#include "testsupport/Pixels.h"

#include <atomic>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/IImageListener.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "pagekinds/CPluginPageFactory.h"

#include "ImageListenerProbe.h"
#include "bookfixtures.h"

// Page objects load on the program's own load thread, whose GUI-thread steps
// the application object serves.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

namespace {

using TestSupport::kTimeoutMs;
// What the test page kind draws for a loaded and for a partly loaded page.
constexpr unsigned kLoadedColour = 0xFF00C000u;
constexpr unsigned kPartlyColour = 0xFFC0C000u;

bool OnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

unsigned PixelAt(const CFlipImage* raster, int x, int y)
{
    return TestSupport::StoredPixel(*raster->GetImage(), x, y);
}

// How the test page kind behaves, shared by every widget it makes: the load
// statuses to answer in turn (loaded once they run out), or the contents of
// the page file ("good" loads); a gate that keeps a threaded load waiting;
// and what the widgets saw.
struct PageKindScript
{
    QMutex mutex;
    QList<_ELoadStatus> statuses;
    bool fromFile = false;
    bool gated = false;
    QSemaphore gate;
    QSemaphore inLoad;
    std::atomic<int> loads{0};
    std::atomic<int> fastLoads{0};
    std::atomic<int> draws{0};
    std::atomic<int> alive{0};
    std::atomic<bool> loadedOnGuiThread{false};
    // GUI thread only.
    QList<int> holdsBeforeLoading;
    std::function<void(CPageWidget*)> afterLoaded;
    int printedFlags = -1;
    QRect printedPage;
    QRect printedClient;
    int widgetFlags = 0;
};

// The test page kind's widget: reads nothing but the script (or its page
// file), draws a flat colour for its load status.
class TestPageWidget : public CPageWidget
{
public:
    TestPageWidget(QObject* page, PageKindScript* script) : CPageWidget(page, script->widgetFlags), m_Script(script)
    {
        ++m_Script->alive;
        auto* owner = qobject_cast<CP*>(page);
        if (owner && owner->m_Content && owner->m_Content->Supported(QStringLiteral("IContentUrl"))) {
            if (auto* url = dynamic_cast<IContentUrl*>(owner->m_Content->AsObject()))
                m_Path = url->getUrl();
        }
    }
    ~TestPageWidget() override { --m_Script->alive; }

    TestPageWidget(const TestPageWidget&) = delete;
    TestPageWidget& operator=(const TestPageWidget&) = delete;

    _ELoadStatus ThreadedLoad(ILoadThread* thread) override
    {
        Q_UNUSED(thread);
        if (OnGuiThread())
            m_Script->loadedOnGuiThread = true;
        m_Script->inLoad.release();
        if (m_Script->gated)
            m_Script->gate.tryAcquire(1, kTimeoutMs);
        ++m_Script->loads;
        _ELoadStatus status = eLoaded;
        if (m_Script->fromFile) {
            QFile file(m_Path);
            status = file.open(QIODevice::ReadOnly) && file.readAll() == "good" ? eLoaded : eNotLoadable;
        } else {
            QMutexLocker lock(&m_Script->mutex);
            if (!m_Script->statuses.isEmpty())
                status = m_Script->statuses.takeFirst();
        }
        if (status == ePartlyLoaded)
            ++m_Version;
        return status;
    }

    _ELoadStatus FastLoad() override
    {
        ++m_Script->fastLoads;
        return eLoaded;
    }

    void BeforeLoading() override { m_Script->holdsBeforeLoading << m_HoldCount; }

    void AfterLoaded() override
    {
        if (m_Script->afterLoaded)
            m_Script->afterLoaded(this);
    }

    int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter) override
    {
        if (!target)
            return CPageWidget::DrawOnTo(target, at, painter);
        ++m_Script->draws;
        if (m_LoadStatus == eLoaded || m_LoadStatus == ePartlyLoaded) {
            const int previous = target->SetBrush(int(m_LoadStatus == eLoaded ? kLoadedColour : kPartlyColour));
            target->FillRect(at.x(), at.y(), width(), height());
            target->SetBrush(previous);
        }
        return 1;
    }

    int PrintOnTo(QPainter* painter, QRect page, QRect client) override
    {
        Q_UNUSED(painter);
        m_Script->printedFlags = m_Flags;
        m_Script->printedPage = page;
        m_Script->printedClient = client;
        return 1;
    }

private:
    PageKindScript* m_Script = nullptr;
    QString m_Path;
};

class TestPageFactory : public CPluginPageFactory
{
public:
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override
    {
        Q_UNUSED(relPage);
        Q_UNUSED(width);
        Q_UNUSED(height);
        return new TestPageWidget(page, &m_Script);
    }

    PageKindScript m_Script;
};

// "gone" for a deleted page, else its widget holds, picture holds and
// container count, "-" for a widget or picture that does not exist.
QString State(const QPointer<CP>& page)
{
    if (page.isNull())
        return QStringLiteral("gone");
    const QString widget = page->m_Widget ? QString::number(page->WidgetRefcount()) : QStringLiteral("-");
    const QString image = page->m_Image ? QString::number(page->ImageRefcount()) : QStringLiteral("-");
    return QStringLiteral("W%1 I%2 C%3").arg(widget, image).arg(page->m_ContainerCount);
}

} // namespace

// The page object: hold and release of its widget, picture and itself, the
// load protocol on the real load thread, backgrounds, snapshots and printing.
class TstPageObject : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        // The page backgrounds read their textures through the process-wide
        // picture cache, which the program frees at exit.
        CImageCache::DeleteCache();
    }

    void init()
    {
        if (CApplication::m_app->m_Application->IdleTimerId() == 0) {
            QEvent start(CustomEvent::StartIdleTimer);
            QCoreApplication::sendEvent(CApplication::m_app->m_Application, &start);
        }
        m_Factory = std::make_unique<TestPageFactory>();
        m_Book = std::make_unique<TestBook>(m_Factory.get());
        QVERIFY(m_Sandbox.isValid());
    }

    void cleanup()
    {
        // The hooks refer to the finished test's locals.
        m_Factory->m_Script.afterLoaded = nullptr;
        // Leaves the loading running again whatever a failed test left.
        CIdlingServer* server = CApplication::m_app->m_IdlingServer;
        while (m_Preempted > 0) {
            server->UPreempt();
            --m_Preempted;
        }
        if (m_Factory->m_Script.gated)
            m_Factory->m_Script.gate.release(100);
        m_Book->ReleaseNodes();
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        QTRY_VERIFY_WITH_TIMEOUT(scheduler->QueuedCount() == 0 && CApplication::m_app->getLoadThreadWaiting(),
                                 kTimeoutMs);
        QCOMPARE(m_Factory->m_Script.alive.load(), 0);
        m_Book.reset();
        m_Factory.reset();
    }

    // Widget, picture and container counts go up and down on their own; each
    // object is freed at 0, the page object last, after the node let go.
    void holdsAndReleases_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");

        QTest::newRow("picture twice") << QStringList{"I+", "I+", "I-", "I-", "C-"}
                                       << QStringList{"W- I1 C2", "W- I2 C3", "W- I1 C2", "W- I- C1", "gone"};
        QTest::newRow("widget and picture apart")
            << QStringList{"W+", "I+", "W-", "I+", "I-", "I-", "C-"}
            << QStringList{"W1 I- C2", "W1 I1 C3", "W- I1 C2", "W- I2 C3", "W- I1 C2", "W- I- C1", "gone"};
        QTest::newRow("node lets go first") << QStringList{"I+", "W+", "C-", "I-", "W-"}
                                            << QStringList{"W- I1 C2", "W1 I1 C3", "W1 I1 C2", "W1 I- C1", "gone"};
        QTest::newRow("both") << QStringList{"B+", "B+", "B-", "C-", "B-"}
                              << QStringList{"W1 I1 C3", "W2 I2 C5", "W1 I1 C3", "W1 I1 C2", "gone"};
        QTest::newRow("widget given back through itself") << QStringList{"W+", "W+", "w-", "C-", "w-"}
                                                          << QStringList{"W1 I- C2", "W2 I- C3", "W1 I- C2",
                                                                         "W1 I- C1", "gone"};
        QTest::newRow("picture given back through itself") << QStringList{"I+", "C-", "i-"}
                                                           << QStringList{"W- I1 C2", "W- I1 C1", "gone"};
        QTest::newRow("container held by hand") << QStringList{"H+", "C-", "H-"}
                                                << QStringList{"W- I- C2", "W- I- C1", "gone"};
        QTest::newRow("container held by hand beside a picture")
            << QStringList{"H+", "I+", "H-", "C-", "I-"}
            << QStringList{"W- I- C2", "W- I1 C3", "W- I1 C2", "W- I1 C1", "gone"};
    }

    void holdsAndReleases()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);

        // Widgets that load on the spot keep the load queue, and its hold,
        // out of these counts.
        m_Factory->m_Script.widgetFlags = CPageWidget::PWF_FAST_LOAD;
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("page.jpg"), 2);
        QPointer<CP> page(node->GetPage(m_Book->Doc(), 2, 0));
        QVERIFY(page);
        QCOMPARE(State(page), QStringLiteral("W- I- C1"));
        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            if (step == QLatin1String("I+")) {
                QVERIFY(page->HoldImage(eUsageResting, 0));
            } else if (step == QLatin1String("I-")) {
                page->ReleaseImage();
            } else if (step == QLatin1String("i-")) {
                CP::ReleasePageImage(page->m_Image);
            } else if (step == QLatin1String("W+")) {
                QVERIFY(page->HoldWidget());
            } else if (step == QLatin1String("W-")) {
                page->ReleaseWidget();
            } else if (step == QLatin1String("w-")) {
                CP::ReleaseWidget(page->m_Widget);
            } else if (step == QLatin1String("B+")) {
                CPageWidget* widget = nullptr;
                CPageImage* image = nullptr;
                page->HoldBoth(widget, image, eUsageFlip, 0);
                QVERIFY(widget && image);
            } else if (step == QLatin1String("B-")) {
                page->ReleaseBoth();
            } else if (step == QLatin1String("H+")) {
                page->HoldContainer();
            } else if (step == QLatin1String("H-")) {
                page->ReleaseContainer();
            } else if (step == QLatin1String("C-")) {
                m_Book->ReleaseNode(node);
            }
            QVERIFY2(State(page) == states.at(i), qPrintable(QStringLiteral("after step %1 (%2): %3")
                                                                 .arg(i + 1)
                                                                 .arg(step, State(page))));
            QCOMPARE(m_Factory->m_Script.alive.load(), page && page->m_Widget ? 1 : 0);
        }
        QCOMPARE(m_Factory->m_Script.loads.load(), 0);
    }

    // A page a view listens to goes ahead of prefetched pages; it is read on
    // the load thread, drawn into its picture on the GUI thread, and its
    // listener is told on the GUI thread. A prefetched page nobody listens to
    // is dropped while other loads wait, and loaded once it is alone.
    void listenedPagesLoadFirst()
    {
        ImageListenerProbe view;
        CP* prefetched = m_Book->MakePage(QStringLiteral("a.jpg"), 2);
        CP* listened = m_Book->MakePage(QStringLiteral("b.jpg"), 4);

        Preempt();
        QVERIFY(prefetched->HoldImage(eUsageResting, 0));
        listened->AddImageListener(&view);
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        {
            QMutexLocker lock(&scheduler->m_Queue.mutex());
            QCOMPARE(scheduler->m_Queue.count(), 2);
            QCOMPARE(scheduler->m_Queue.at(0), static_cast<QObject*>(listened));
            QCOMPARE(scheduler->m_Queue.at(1), static_cast<QObject*>(prefetched));
        }
        // The queue keeps a widget hold, the listener a picture hold.
        QCOMPARE(State(listened), QStringLiteral("W1 I1 C3"));
        QCOMPARE(listened->Peek(1), QStringLiteral("QPg 4: 3, Wid=U,1, Img=U,1(1),   b.jpg"));
        QCOMPARE(listened->Peek(0), QStringLiteral("Pg 4 = b.jpg"));
        UnPreempt();

        QTRY_VERIFY_WITH_TIMEOUT(scheduler->QueuedCount() == 0 && CApplication::m_app->getLoadThreadWaiting(),
                                 kTimeoutMs);
        QCOMPARE(m_Factory->m_Script.loads.load(), 1);
        QVERIFY(!m_Factory->m_Script.loadedOnGuiThread);
        QCOMPARE(view.m_Changes, QList<QObject*>{listened});
        QVERIFY(!view.m_ToldOffGuiThread);
        QCOMPARE(State(prefetched), QStringLiteral("W- I1 C2"));
        QCOMPARE(prefetched->getImageLoaded(), 0);

        // Alone in the queue, the prefetched page is loaded too.
        QVERIFY(prefetched->HoldImage(eUsageResting, 0));
        QTRY_VERIFY_WITH_TIMEOUT(scheduler->QueuedCount() == 0 && CApplication::m_app->getLoadThreadWaiting(),
                                 kTimeoutMs);
        QCOMPARE(m_Factory->m_Script.loads.load(), 2);
        QCOMPARE(view.m_Changes, QList<QObject*>{listened});
        prefetched->ReleaseImage();

        // Loaded, drawn, and the queue's hold given back: the widget went, its
        // drawing kept in the picture.
        for (CP* page : {prefetched, listened}) {
            QCOMPARE(State(page), QStringLiteral("W- I1 C2"));
            QCOMPARE(page->m_Image->m_CopiedStatus, eLoaded);
            QCOMPARE(page->getImageLoaded(), 1);
            const QPoint origin = page->Origin(m_Book->Doc()->m_Geometry);
            const QSize widget = page->WidgetSize(m_Book->Doc()->m_Geometry);
            QCOMPARE(PixelAt(page->m_Image, origin.x(), origin.y()), kLoadedColour);
            QCOMPARE(PixelAt(page->m_Image, origin.x() + widget.width() - 1, origin.y() + widget.height() - 1),
                     kLoadedColour);
        }
        // Held again, a loaded picture is neither loaded nor drawn again.
        const int draws = m_Factory->m_Script.draws.load();
        QVERIFY(listened->HoldImage(eUsageResting, 0));
        QCOMPARE(m_Factory->m_Script.draws.load(), draws);
        QCOMPARE(scheduler->QueuedCount(), 0);
        listened->ReleaseImage();

        listened->RemoveImageListener(&view);
        prefetched->ReleaseImage();
        QCOMPARE(State(listened), QStringLiteral("W- I- C1"));
    }

    // A release while the load thread reads the page: the page lives on until
    // the pass ends, the end changes and draws nothing, and the dequeue gives
    // back the last hold.
    void releaseDuringRunningLoad()
    {
        PageKindScript& script = m_Factory->m_Script;
        script.gated = true;
        ImageListenerProbe view;
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("c.jpg"), 2);
        QPointer<CP> page(node->GetPage(m_Book->Doc(), 2, 0));
        page->AddImageListener(&view);
        QVERIFY(QTest::qWaitFor([&script] { return script.inLoad.tryAcquire(); }, kTimeoutMs));

        page->RemoveImageListener(&view);
        m_Book->ReleaseNode(node);
        QCOMPARE(State(page), QStringLiteral("W1 I- C1"));
        QVERIFY(page->NoLongerNeedToLoad());
        const int draws = script.draws.load();

        script.gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), kTimeoutMs);
        QCOMPARE(script.alive.load(), 0);
        QCOMPARE(script.draws.load(), draws);
        QVERIFY(view.m_Changes.isEmpty());
    }

    // A request of the load thread that reaches a page after its content let
    // go of it and went away touches neither the content nor the document.
    void aPageLetGoServesNoLateRequest()
    {
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("late.jpg"), 2);
        QPointer<CP> page(node->GetPage(m_Book->Doc(), 2, 0));
        CPageWidget* face = page->HoldWidget();
        m_Book->ReleaseNode(node);
        QVERIFY(!page.isNull());
        QVERIFY(page->m_Content == nullptr);
        page->SynBeforeThreadedLoad();
        page->SynAfterThreadedLoad();
        CP::ReleaseWidget(face);
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), kTimeoutMs);
    }

    // A page its album lets go of while it waits in the load queue leaves the
    // queue at once: the queue's widget hold goes with the album, not at the
    // load thread's next pass, which a closed album window may never see.
    void aPageLetGoWhileQueuedLeavesTheQueue()
    {
        ImageListenerProbe view;
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("q.jpg"), 2);
        QPointer<CP> page(node->GetPage(m_Book->Doc(), 2, 0));
        Preempt();
        page->AddImageListener(&view);
        QVERIFY(page->m_Flags & CP::CPF_QUEUED);
        page->RemoveImageListener(&view);
        m_Book->ReleaseNode(node);
        QVERIFY(page.isNull());
        QCOMPARE(CApplication::m_app->m_LoadScheduler->QueuedCount(), 0);
        QCOMPARE(m_Factory->m_Script.alive.load(), 0);
        UnPreempt();
        QTRY_VERIFY_WITH_TIMEOUT(CApplication::m_app->getLoadThreadWaiting(), kTimeoutMs);
        QCOMPARE(m_Factory->m_Script.loads.load(), 0);
    }

    // A view that stops listening before the load starts, while another
    // page waits: the scheduler drops the page and the queue's widget hold
    // goes back unused.
    void unneededPageIsDroppedBeforeLoading()
    {
        ImageListenerProbe view;
        CP* dropped = m_Book->MakePage(QStringLiteral("d.jpg"), 2);
        CP* other = m_Book->MakePage(QStringLiteral("e.jpg"), 4);
        Preempt();
        dropped->AddImageListener(&view);
        other->AddImageListener(&view);
        QVERIFY(dropped->m_Flags & CP::CPF_QUEUED);
        dropped->RemoveImageListener(&view);
        QCOMPARE(State(dropped), QStringLiteral("W1 I- C2"));
        UnPreempt();

        QTRY_VERIFY_WITH_TIMEOUT(CApplication::m_app->m_LoadScheduler->QueuedCount() == 0
                                     && CApplication::m_app->getLoadThreadWaiting(),
                                 kTimeoutMs);
        QCOMPARE(State(dropped), QStringLiteral("W- I- C1"));
        QCOMPARE(m_Factory->m_Script.loads.load(), 1);
        QCOMPARE(other->getImageLoaded(), 1);
        QCOMPARE(m_Factory->m_Script.alive.load(), 0);
        other->RemoveImageListener(&view);
    }

    // A page kind that loads in parts keeps its page queued, with exactly one
    // queue hold on the widget over all its passes, and each part is drawn.
    void partlyLoadedPageKeepsOneQueueHold()
    {
        PageKindScript& script = m_Factory->m_Script;
        script.statuses = {ePartlyLoaded, ePartlyLoaded, eLoaded};
        QList<unsigned> drawnAfterPass;
        ImageListenerProbe view;
        CP* page = m_Book->MakePage(QStringLiteral("e.jpg"), 3);
        const QPoint origin = page->Origin(m_Book->Doc()->m_Geometry);
        script.afterLoaded = [&drawnAfterPass, page, origin](CPageWidget*) {
            // The closing step draws after this; note what the last pass drew.
            drawnAfterPass << PixelAt(page->m_Image, origin.x(), origin.y());
        };
        page->AddImageListener(&view);

        QTRY_VERIFY_WITH_TIMEOUT(!(page->m_Flags & CP::CPF_QUEUED), kTimeoutMs);
        QCOMPARE(script.loads.load(), 3);
        QCOMPARE(script.holdsBeforeLoading, (QList<int>{1, 1, 1}));
        QCOMPARE(drawnAfterPass.mid(1), (QList<unsigned>{kPartlyColour, kPartlyColour}));
        QCOMPARE(view.m_Changes.size(), 3);
        QCOMPARE(State(page), QStringLiteral("W- I1 C2"));
        QCOMPARE(page->m_Image->m_CopiedStatus, eLoaded);
        QCOMPARE(PixelAt(page->m_Image, origin.x(), origin.y()), kLoadedColour);
        page->RemoveImageListener(&view);
    }

    // A partly loaded page taken out of the queue for good gives its queue
    // hold back; queued again, it takes a new one, so the widget's other
    // holders keep theirs.
    void partlyLoadedPageDequeuedForGoodIsQueuedWithANewHold()
    {
        PageKindScript& script = m_Factory->m_Script;
        script.statuses = {ePartlyLoaded, eLoaded};
        // The first pass stops the feeding of the load thread, so the page
        // rests, partly loaded, in the queue.
        bool stopped = false;
        script.afterLoaded = [this, &stopped](CPageWidget*) {
            if (!stopped)
                Preempt();
            stopped = true;
        };
        ImageListenerProbe view;
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("f.jpg"), 2);
        QPointer<CP> page(node->GetPage(m_Book->Doc(), 2, 0));
        // Like the observer's face widget.
        CPageWidget* face = page->HoldWidget();
        page->AddImageListener(&view);
        QTRY_COMPARE_WITH_TIMEOUT(script.loads.load(), 1, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(CApplication::m_app->getLoadThreadWaiting(), kTimeoutMs);
        QCOMPARE(face->m_LoadStatus, ePartlyLoaded);
        QCOMPARE(State(page), QStringLiteral("W2 I1 C4"));

        CApplication::m_app->m_LoadScheduler->DefinetlyDequeue(page.data());
        QCOMPARE(State(page), QStringLiteral("W1 I1 C3"));
        page->OnPresenting(eCausedByNavigation, nullptr, true, eSideRight);
        QVERIFY(page->m_Flags & CP::CPF_QUEUED);
        QCOMPARE(State(page), QStringLiteral("W2 I1 C4"));
        UnPreempt();

        QTRY_VERIFY_WITH_TIMEOUT(!(page->m_Flags & CP::CPF_QUEUED), kTimeoutMs);
        QCOMPARE(script.loads.load(), 2);
        QCOMPARE(face->m_LoadStatus, eLoaded);
        QCOMPARE(State(page), QStringLiteral("W1 I1 C3"));
        page->RemoveImageListener(&view);
        m_Book->ReleaseNode(node);
        QCOMPARE(State(page), QStringLiteral("W1 I- C1"));
        CP::ReleaseWidget(face);
        QVERIFY(page.isNull());
    }

    // A page whose load found nothing is not queued again while its file
    // stays as it was, and is loaded once the file has changed.
    void unloadablePageIsTriedAgainWhenItsFileChanges()
    {
        PageKindScript& script = m_Factory->m_Script;
        script.fromFile = true;
        const QString path = m_Sandbox.filePath(QStringLiteral("g.jpg"));
        WriteFile(path, "bad", QDateTime::currentDateTimeUtc().addSecs(-60));
        ImageListenerProbe view;
        CP* page = m_Book->MakePage(path, 2);
        page->AddImageListener(&view);
        QTRY_VERIFY_WITH_TIMEOUT(page->m_Flags & CP::CPF_UNLOADABLE, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!(page->m_Flags & CP::CPF_QUEUED), kTimeoutMs);
        QCOMPARE(script.loads.load(), 1);
        QCOMPARE(page->getImageLoaded(), 0);
        page->RemoveImageListener(&view);

        page->AddImageListener(&view);
        QVERIFY(!(page->m_Flags & CP::CPF_QUEUED));
        page->RemoveImageListener(&view);

        WriteFile(path, "good", QDateTime::currentDateTimeUtc());
        page->AddImageListener(&view);
        QVERIFY(page->m_Flags & CP::CPF_QUEUED);
        QVERIFY(!(page->m_Flags & CP::CPF_UNLOADABLE));
        QTRY_COMPARE_WITH_TIMEOUT(page->getImageLoaded(), 1, kTimeoutMs);
        QCOMPARE(script.loads.load(), 2);
        page->RemoveImageListener(&view);
    }

    // The record's raster takes the page picture: copied when the sizes
    // match, scaled when not, and one half of a spread-wide centerfold.
    void snapOrigImage_data()
    {
        QTest::addColumn<bool>("centerfold");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<unsigned>("left");
        QTest::addColumn<unsigned>("right");

        // The source's left part is red, the rest blue.
        QTest::newRow("same size") << false << 2 << true << 0xFFFF0000u << 0xFF0000FFu;
        QTest::newRow("scaled") << false << 2 << false << 0xFFFF0000u << 0xFF0000FFu;
        QTest::newRow("centerfold, left half") << true << 5 << true << 0xFFFF0000u << 0xFFFF0000u;
        QTest::newRow("centerfold, right half") << true << 6 << true << 0xFF0000FFu << 0xFF0000FFu;
    }

    void snapOrigImage()
    {
        QFETCH(bool, centerfold);
        QFETCH(int, pageNo);
        QFETCH(bool, sameSize);
        QFETCH(unsigned, left);
        QFETCH(unsigned, right);

        const CGeometry* g = m_Book->Doc()->m_Geometry;
        CContentUrl* node = m_Book->MakeNode(QStringLiteral("h.jpg"), 5);
        node->setCenterfold(centerfold);
        CP* page = node->GetPage(m_Book->Doc(), 5, 0);
        QVERIFY(page);

        const int sourceWidth = centerfold ? g->m_BookSpan : (sameSize ? g->m_PageWidth : g->m_PageWidth * 2);
        const int sourceHeight = sameSize ? g->m_PageHeight : g->m_PageHeight / 2;
        CPageImage source(page, sourceWidth, sourceHeight);
        source.SetBrush(int(0xFFFF0000u));
        source.FillRect(0, 0, centerfold ? g->m_PageWidth : sourceWidth / 2, sourceHeight);
        source.SetBrush(int(0xFF0000FFu));
        source.FillRect(centerfold ? g->m_PageWidth : sourceWidth / 2, 0, sourceWidth, sourceHeight);
        source.m_CopiedRefreshCount = 7;
        CFlipImage composed(g->m_PageWidth, g->m_PageHeight);
        CPageParameters record;
        record.m_Page = page;
        record.m_Image = &source;
        record.m_OrigImage = &composed;
        record.m_PageNo = pageNo;
        record.m_Centerfold = centerfold ? 1 : 0;

        CP::SnapOrigImage(&record);
        CP::SnapOrigImage(nullptr);
        QCOMPARE(record.m_ImageStamp, 7);
        QCOMPARE(PixelAt(&composed, 1, 1), left);
        QCOMPARE(PixelAt(&composed, g->m_PageWidth - 2, g->m_PageHeight - 2), right);
        if (!centerfold)
            QCOMPARE(PixelAt(&composed, g->m_PageWidth / 2 - 3, 3), 0xFFFF0000u);
    }

    // A page fitted for printing keeps its aspect, is centred in the target
    // and its content rectangle follows the same scale; nothing to fit gives
    // no rectangles rather than a division by zero.
    void printFit_data()
    {
        QTest::addColumn<QRect>("page");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QRect>("printedPage");
        QTest::addColumn<QRect>("printedClient");

        QTest::newRow("tall target") << QRect(0, 0, 400, 600) << QRect(40, 60, 200, 300) << QSize(500, 1000) << true
                                     << QRect(0, 125, 500, 750) << QRect(50, 200, 250, 375);
        QTest::newRow("wide target") << QRect(10, 20, 400, 600) << QRect(10, 20, 400, 600) << QSize(1000, 300)
                                     << true << QRect(400, 0, 200, 300) << QRect(400, 0, 200, 300);
        QTest::newRow("exact") << QRect(0, 0, 300, 200) << QRect(0, 0, 300, 200) << QSize(600, 400) << true
                               << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400);
        QTest::newRow("page without height") << QRect(0, 0, 400, 0) << QRect() << QSize(500, 1000) << false
                                             << QRect() << QRect();
        QTest::newRow("page without width") << QRect(0, 0, 0, 600) << QRect() << QSize(500, 1000) << false
                                            << QRect() << QRect();
        QTest::newRow("empty target") << QRect(0, 0, 400, 600) << QRect() << QSize(0, 0) << false << QRect()
                                      << QRect();
        QTest::newRow("fits to nothing") << QRect(0, 0, 1000, 1) << QRect() << QSize(10, 10) << false << QRect()
                                         << QRect();
    }

    void printFit()
    {
        QFETCH(QRect, page);
        QFETCH(QRect, client);
        QFETCH(QSize, target);
        QFETCH(bool, fits);
        QFETCH(QRect, printedPage);
        QFETCH(QRect, printedClient);

        QRect gotPage(1, 1, 1, 1);
        QRect gotClient(1, 1, 1, 1);
        QCOMPARE(CP::FitPrintRects(page, client, target, gotPage, gotClient), fits);
        QCOMPARE(gotPage, printedPage);
        QCOMPARE(gotClient, printedClient);
    }

    // Printing an unloaded page while the view document prints loads it at
    // once on the GUI thread and prints it; nothing is queued, the widget's
    // flags are as before and every hold is given back.
    void printingLoadsAnUnloadedPageAtOnce()
    {
        PageKindScript& script = m_Factory->m_Script;
        CP* page = m_Book->MakePage(QStringLiteral("i.jpg"), 2);
        m_Book->Doc()->m_Printing = 1;
        QImage paper(50, 50, QImage::Format_RGB32);
        QPainter painter(&paper);
        page->PrintThisPage(&painter, QRect(0, 125, 500, 750), QRect(50, 200, 250, 375));
        painter.end();
        m_Book->Doc()->m_Printing = 0;

        QCOMPARE(script.fastLoads.load(), 1);
        QCOMPARE(script.loads.load(), 0);
        QCOMPARE(script.printedFlags, 0);
        QCOMPARE(script.printedPage, QRect(0, 125, 500, 750));
        QCOMPARE(script.printedClient, QRect(50, 200, 250, 375));
        QVERIFY(!(page->m_Flags & CP::CPF_QUEUED));
        QCOMPARE(State(page), QStringLiteral("W- I- C1"));
    }

    // Pages with the same background settings share one background of the
    // pool; a page whose own background is switched off keeps it until its
    // widget goes, then shows its side's default.
    void ownBackgroundIsSharedAndDroppedWithTheWidget()
    {
        m_Factory->m_Script.widgetFlags = CPageWidget::PWF_FAST_LOAD;
        CPageBackgroundMgr* pool = m_Book->Doc()->m_PageBackgroundMgr;
        QList<CContentUrl*> nodes{m_Book->MakeNode(QStringLiteral("j.jpg"), 2),
                                  m_Book->MakeNode(QStringLiteral("k.jpg"), 2)};
        QList<CP*> pages;
        for (CContentUrl* node : std::as_const(nodes)) {
            node->m_BgColor = 0x00336699;
            CP* page = node->GetPage(m_Book->Doc(), 2, 0);
            CPageWidget* widget = nullptr;
            CPageImage* image = nullptr;
            page->HoldBoth(widget, image, eUsageResting, 0);
            pages << page;
        }
        QVERIFY(pages.at(0)->m_Background);
        QCOMPARE(pages.at(0)->m_Background, pages.at(1)->m_Background);
        QCOMPARE(pages.at(0)->m_Background->m_Color, 0x00336699);
        // The picture's corner lies outside the widget: background.
        QCOMPARE(PixelAt(pages.at(0)->m_Image, 0, 0), 0x00336699u);

        CP* page = pages.at(0);
        nodes.at(0)->m_BgColor = 2;
        page->ReleaseImage();
        QVERIFY(page->HoldImage(eUsageResting, 0));
        QCOMPARE(page->m_Background, pages.at(1)->m_Background);
        QCOMPARE(page->GetBackgroundImage(false), page->m_Background->m_Image);

        page->ReleaseWidget();
        QVERIFY(!page->m_Background);
        QCOMPARE(page->GetBackgroundImage(false), pool->DefaultImage(false, false));
        page->ReleaseImage();
        pages.at(1)->ReleaseBoth();
    }

private:
    // Keeps the scheduler from handing out loads until UnPreempt.
    void Preempt()
    {
        CApplication::m_app->m_IdlingServer->Preempt();
        ++m_Preempted;
    }
    void UnPreempt()
    {
        CApplication::m_app->m_IdlingServer->UPreempt();
        --m_Preempted;
    }

    static void WriteFile(const QString& path, const QByteArray& contents, const QDateTime& modified)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
    }

    std::unique_ptr<TestPageFactory> m_Factory;
    std::unique_ptr<TestBook> m_Book;
    int m_Preempted = 0;
    QTemporaryDir m_Sandbox;
};

BREVADO_TEST_CLASS(TstPageObject)

#include "tst_pageobject.moc"
