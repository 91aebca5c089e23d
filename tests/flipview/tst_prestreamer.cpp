#include "testsupport/TestSupport.h"

#include <memory>
#include <utility>

#include <QList>
#include <QObject>
#include <QString>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CLoadScheduler.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPrestreamer.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "pagekinds/CPluginPageFactory.h"

namespace {

CLoadScheduler* Scheduler()
{
    return CApplication::m_app->m_LoadScheduler;
}

// A page kind whose widgets queue their loads with the program's scheduler.
// The tests never let the load thread run: they end a load pass themselves.
class QueuedPageKind : public CPluginPageFactory
{
public:
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override
    {
        Q_UNUSED(relPage);
        Q_UNUSED(width);
        Q_UNUSED(height);
        return new CPageWidget(page, 0);
    }
};

// What the GUI thread does when a load pass over a queued page ends: the page
// is told how it went, then leaves the queue.
void EndLoadPass(CP* page, _ELoadStatus status)
{
    if (status == eNotLoadable)
        page->NotifyUnloadable();
    page->NotifyLoadEnded(status != eNotLoadable, status);
    Scheduler()->Dequeue(page);
}

CP* NewestPage(const CCache* cache)
{
    return qobject_cast<CP*>(cache->GetPage(cache->Count() - 1));
}

CHandlerRecord* RecordOf(const CPrestreamer* prestreamer)
{
    for (CHandlerRecord* record : std::as_const(Scheduler()->m_Handlers)) {
        if (record->m_Target == prestreamer)
            return record;
    }
    return nullptr;
}

// A book view open at the spread of page `at` in an album of `pages` one-page
// nodes, with its prestreamer. Without album the view has no document. The
// pages come after the album is attached, so that the view itself holds none
// of them: every hold on a page is the prestreamer's.
struct PrestreamRig
{
    PrestreamRig(int pages, int at, bool album = true)
    {
        m_Document->Hold();
        if (album)
            m_View.SetOpf(m_Document);
        CFlipdoc* doc = m_Document->GetFlipdoc();
        doc->m_Geometry->ComputeByBookFrame(600, 400, doc->m_BookInset, doc->m_PageInset);
        doc->m_PageBackgroundMgr->ChangeSize(doc->m_Geometry);
        for (int i = 0; i < pages; ++i) {
            const QString url = QStringLiteral("page%1.jpg").arg(i);
            m_Document->AddContent(m_Document->GetMainContent(), i,
                                   new CContentUrl(url, QString(), url, QStringLiteral("application/x-ptk"),
                                                   QString(), &m_Kind));
        }
        doc->ComputePageIndex(nullptr);
        m_View.SetCurrentPage(at);
        m_Prestreamer = std::make_unique<CPrestreamer>(&m_View);
    }

    ~PrestreamRig()
    {
        m_Prestreamer.reset();
        m_View.SetOpf(nullptr);
        // Loads still queued: the load thread never runs in these tests.
        CFlipdoc* doc = m_Document->GetFlipdoc();
        for (int i = 0; i < doc->m_PageCount; ++i) {
            CP* page = doc->GetPage(i);
            if (page && Scheduler()->IsQueued(page))
                Scheduler()->DefinetlyDequeue(page);
        }
        m_Document->Release();
    }

    PrestreamRig(const PrestreamRig&) = delete;
    PrestreamRig& operator=(const PrestreamRig&) = delete;

    bool Tick()
    {
        bool more = false;
        m_Prestreamer->IdleHandler(Scheduler(), more);
        return more;
    }

    // Ticks until the primary walk is done, ending each page's load.
    void LoadPrimaryWalk()
    {
        const int capacity = m_Prestreamer->m_pPrimaryCache->Capacity();
        for (int i = 0; i < capacity && Tick(); ++i)
            EndLoadPass(NewestPage(m_Prestreamer->m_pPrimaryCache), eLoaded);
    }

    QueuedPageKind m_Kind;
    CCustomOpf* m_Document = new CCustomOpf;
    CCustomFlipview m_View{nullptr, "book"};
    std::unique_ptr<CPrestreamer> m_Prestreamer;
};

} // namespace

// The prestreamer: the order of its walks around the open spread, how it
// waits for each page's load, re-planning, registration and holds.
class TstPrestreamer : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        // The page backgrounds read their textures through the process-wide
        // picture cache, which the program frees at exit.
        CImageCache::DeleteCache();
    }

    // Each page is taken once the one before it is loaded, the nearest into
    // the primary cache (widget and picture), the further ones into the
    // secondary cache (picture only); pages outside the book are passed over.
    void walksAwayFromTheSpread_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("primaryOn");
        QTest::addColumn<QList<int>>("primary");
        QTest::addColumn<QList<int>>("secondary");

        QTest::newRow("20 pages at 5/6") << 20 << 6 << true << QList<int>{7, 4, 8, 3}
                                         << QList<int>{9, 2, 10, 1, 11, 0, 12, 13};
        QTest::newRow("front cover") << 20 << 0 << true << QList<int>{1, 2} << QList<int>{3, 4, 5, 6, 7};
        QTest::newRow("back cover") << 20 << 19 << true << QList<int>{18, 17} << QList<int>{16, 15, 14, 13, 12};
        // Position 4 lies before the front cover: nothing is taken in its
        // place, not even the open page 2.
        QTest::newRow("4 pages at 1/2") << 4 << 2 << true << QList<int>{3, 0} << QList<int>{};
        QTest::newRow("primary cache off") << 20 << 6 << false << QList<int>{}
                                           << QList<int>{7, 4, 8, 3, 9, 2, 10, 1, 11, 0};
    }

    void walksAwayFromTheSpread()
    {
        QFETCH(int, pages);
        QFETCH(int, at);
        QFETCH(bool, primaryOn);
        QFETCH(QList<int>, primary);
        QFETCH(QList<int>, secondary);

        PrestreamRig rig(pages, at);
        CCache* first = rig.m_Prestreamer->m_pPrimaryCache;
        CCache* second = rig.m_Prestreamer->m_pSecondaryCache;
        first->SetEnabled(primaryOn);
        QVERIFY(rig.m_Prestreamer->Enabled());

        QList<int> tookFirst;
        QList<int> tookSecond;
        for (int tick = 0; tick < 50 && rig.Tick(); ++tick) {
            const bool intoFirst = first->Count() == tookFirst.size() + 1;
            QVERIFY2(intoFirst != (second->Count() == tookSecond.size() + 1), "one page per tick");
            CP* page = NewestPage(intoFirst ? first : second);
            QVERIFY(page);
            (intoFirst ? tookFirst : tookSecond) << page->m_PageNo;
            QVERIFY(Scheduler()->IsQueued(page));

            // Not loaded yet: the walk waits for it.
            QVERIFY(rig.Tick());
            QCOMPARE(first->Count() + second->Count(), int(tookFirst.size() + tookSecond.size()));
            EndLoadPass(page, eLoaded);
        }
        QCOMPARE(tookFirst, primary);
        QCOMPARE(tookSecond, secondary);
        QVERIFY(!rig.Tick());

        CFlipdoc* doc = rig.m_Document->GetFlipdoc();
        for (int p : std::as_const(primary)) {
            CP* page = doc->GetPage(p);
            QVERIFY2(page->WidgetRefcount() == 1 && page->ImageRefcount() == 1, qPrintable(QString::number(p)));
        }
        for (int p : std::as_const(secondary)) {
            CP* page = doc->GetPage(p);
            QVERIFY2(!page->m_Widget && page->ImageRefcount() == 1, qPrintable(QString::number(p)));
        }
    }

    // While a kept page is not loaded, every tick queues its load again (the
    // scheduler drops loads nobody looks at) and the walk stays; once it is
    // loaded or found unloadable, the walk goes on.
    void unloadedPageIsAskedForAgain_data()
    {
        QTest::addColumn<bool>("secondaryWalk");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("next");

        QTest::newRow("primary, loaded") << false << int(eLoaded) << 7 << 4;
        QTest::newRow("primary, unloadable") << false << int(eNotLoadable) << 7 << 4;
        QTest::newRow("secondary, loaded") << true << int(eLoaded) << 9 << 2;
        QTest::newRow("secondary, unloadable") << true << int(eNotLoadable) << 9 << 2;
    }

    void unloadedPageIsAskedForAgain()
    {
        QFETCH(bool, secondaryWalk);
        QFETCH(int, outcome);
        QFETCH(int, waiting);
        QFETCH(int, next);

        PrestreamRig rig(20, 6);
        CCache* cache = secondaryWalk ? static_cast<CCache*>(rig.m_Prestreamer->m_pSecondaryCache)
                                      : rig.m_Prestreamer->m_pPrimaryCache;
        if (secondaryWalk)
            rig.LoadPrimaryWalk();
        QVERIFY(rig.Tick());
        CP* page = NewestPage(cache);
        QVERIFY(page);
        QCOMPARE(page->m_PageNo, waiting);
        const int kept = cache->Count();
        const int pictureHolds = page->ImageRefcount();

        for (int round = 0; round < 3; ++round) {
            Scheduler()->Dequeue(page);
            QVERIFY(!Scheduler()->IsQueued(page));
            QVERIFY(rig.Tick());
            QVERIFY(Scheduler()->IsQueued(page));
            QCOMPARE(cache->Count(), kept);
            QCOMPARE(page->ImageRefcount(), pictureHolds);
        }

        EndLoadPass(page, _ELoadStatus(outcome));
        QVERIFY(rig.Tick());
        QCOMPARE(cache->Count(), kept + 1);
        QCOMPARE(NewestPage(cache)->m_PageNo, next);
    }

    // Re-activation plans the walk afresh around the view's new target pages;
    // without it the old walk goes on. Pages of the old walk stay kept.
    void activationPlansAroundTheNewSpread()
    {
        PrestreamRig rig(20, 6);
        CCache* cache = rig.m_Prestreamer->m_pPrimaryCache;
        QVERIFY(rig.Tick());
        CP* seven = NewestPage(cache);
        EndLoadPass(seven, eLoaded);

        rig.m_View.SetCurrentPage(12);
        QVERIFY(rig.Tick());
        CP* four = NewestPage(cache);
        QCOMPARE(four->m_PageNo, 4);
        EndLoadPass(four, eLoaded);

        rig.m_Prestreamer->ActivateIdleLoad(true);
        QVERIFY(rig.Tick());
        CP* thirteen = NewestPage(cache);
        QCOMPARE(thirteen->m_PageNo, 13);
        EndLoadPass(thirteen, eLoaded);
        QVERIFY(rig.Tick());
        QCOMPARE(NewestPage(cache)->m_PageNo, 10);
        EndLoadPass(NewestPage(cache), eLoaded);
        QVERIFY(cache->Exists(seven) && cache->Exists(four));
    }

    // The scheduler runs the registered handler; activation switches the
    // registration; destruction unregisters and takes the caches out of the
    // view's owner list.
    void registersWithTheScheduler()
    {
        PrestreamRig rig(20, 6);
        rig.m_Prestreamer.reset();
        QList<QObject*>* ownList = nullptr;
        if (!rig.m_View.m_pCacheOwners)
            rig.m_View.m_pCacheOwners = ownList = CApplication::m_app->RegisterCacheOwner();
        QList<QObject*>* owners = rig.m_View.m_pCacheOwners;
        rig.m_Prestreamer = std::make_unique<CPrestreamer>(&rig.m_View);
        CPrestreamer* prestreamer = rig.m_Prestreamer.get();
        QVERIFY(owners->contains(prestreamer->m_pPrimaryCache));
        QVERIFY(owners->contains(prestreamer->m_pSecondaryCache));

        CHandlerRecord* record = RecordOf(prestreamer);
        QVERIFY(record);
        QCOMPARE(record->m_Id, prestreamer->m_HandlerId);
        QVERIFY(record->m_Active);
        const _SIdleHandler handler{record->m_Target, record->m_Handler};
        QVERIFY(handler.m_Target == prestreamer && handler.m_Handler);
        bool more = false;
        (prestreamer->*handler.m_Handler)(Scheduler(), more);
        QVERIFY(more);
        QCOMPARE(NewestPage(prestreamer->m_pPrimaryCache)->m_PageNo, 7);
        EndLoadPass(NewestPage(prestreamer->m_pPrimaryCache), eLoaded);

        prestreamer->ActivateIdleLoad(false);
        QVERIFY(!record->m_Active);
        prestreamer->ActivateIdleLoad(true);
        QVERIFY(record->m_Active);

        QObject* const primary = prestreamer->m_pPrimaryCache;
        QObject* const secondary = prestreamer->m_pSecondaryCache;
        rig.m_Prestreamer.reset();
        QVERIFY(!RecordOf(prestreamer));
        QVERIFY(!owners->contains(primary) && !owners->contains(secondary));
        if (ownList) {
            rig.m_View.m_pCacheOwners = nullptr;
            CApplication::m_app->UnregisterCacheOwner(ownList);
        }
    }

    // Emptying the caches, or destroying the prestreamer, gives back every
    // widget and picture hold it took.
    void givesBackEveryHold_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("ClearAllCache") << false;
        QTest::newRow("destruction") << true;
    }

    void givesBackEveryHold()
    {
        QFETCH(bool, destroy);
        PrestreamRig rig(20, 6);
        rig.LoadPrimaryWalk();
        for (int i = 0; i < 2 && rig.Tick(); ++i)
            EndLoadPass(NewestPage(rig.m_Prestreamer->m_pSecondaryCache), eLoaded);
        QCOMPARE(rig.m_Prestreamer->m_pPrimaryCache->Count(), 4);
        QCOMPARE(rig.m_Prestreamer->m_pSecondaryCache->Count(), 2);

        if (destroy) {
            rig.m_Prestreamer.reset();
        } else {
            rig.m_Prestreamer->ClearAllCache();
            QCOMPARE(rig.m_Prestreamer->m_pPrimaryCache->Count(), 0);
            QCOMPARE(rig.m_Prestreamer->m_pSecondaryCache->Count(), 0);
        }
        CFlipdoc* doc = rig.m_Document->GetFlipdoc();
        for (int p : {7, 4, 8, 3, 9, 2}) {
            CP* page = doc->GetPage(p);
            QVERIFY2(!page->m_Widget && !page->m_Image, qPrintable(QString::number(p)));
        }
    }

    // A view without an album document: nothing is taken and the handler asks
    // for no further turn, also when the document goes after a step.
    void nothingWithoutAlbum_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::newRow("never attached") << false;
        QTest::newRow("detached after a step") << true;
    }

    void nothingWithoutAlbum()
    {
        QFETCH(bool, attached);
        PrestreamRig rig(20, 6, attached);
        int kept = 0;
        if (attached) {
            QVERIFY(rig.Tick());
            kept = 1;
            EndLoadPass(NewestPage(rig.m_Prestreamer->m_pPrimaryCache), eLoaded);
            rig.m_View.SetOpf(nullptr);
        }
        QVERIFY(!rig.Tick());
        QVERIFY(!rig.Tick());
        QCOMPARE(rig.m_Prestreamer->m_pPrimaryCache->Count(), kept);
        QCOMPARE(rig.m_Prestreamer->m_pSecondaryCache->Count(), 0);
    }
};

BREVADO_TEST_CLASS(TstPrestreamer)

#include "tst_prestreamer.moc"
