/*
 * Checks CFmTrace both as a window built directly and through its static Start and Destroy. Caches
 * and pages reach the window through a small ITracedView, the preemption count comes from the
 * application's idling server, and the monitor callbacks are called by hand in place of a real
 * loader. Results are read back from the window's widgets as text. The tests share CFmTrace's
 * static pointers, the runtime's monitor pointer, its preemption count and the scripted prompter,
 * so each must leave them as it found them.
 */
#include "testsupport/TestSupport.h"

#include <memory>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CFmTrace.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/ILoadAgent.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/CountingPages.h"

namespace {

// A load agent that only describes itself.
class TraceAgent : public ILoadAgent
{
    Q_OBJECT

public:
    // The loading steps are empty because no scheduler runs this agent; the monitor test hands it
    // straight to the window.
    void SynBeforeThreadedLoad() override {}
    void SynAfterThreadedLoad() override {}
    _ELoadStatus ThreadedLoad(CXThread*) override { return eLoaded; }
    bool NoLongerNeedToLoad() override { return false; }
    bool IsImageListening() override { return false; }
    void NotifyQueued() override {}
    void NotifyDeQueued(bool) override {}
    void NotifyUnloadable() override {}
    void NotifyLoadEnded(bool, _ELoadStatus) override {}
    // The mode is part of the text, so the expected "agent 0" also proves that the window asked
    // with mode 0.
    QString Peek(int mode) override { return QStringLiteral("agent %1").arg(mode); }
};

// A book view as the window sees it: three caches, and a line for its pages
// and one for its flip observer.
class TracedRig : public ITracedView
{
public:
    TracedRig(CCache* drawBook, CCache* flipCache, CCache* widgetCache) : m_Caches{drawBook, flipCache, widgetCache} {}

    // Index 0 is the drawing cache, 1 the flip cache and 2 the widget cache; an index outside that
    // range gives null.
    CCache* TracedCache(int index) const override { return index >= 0 && index < 3 ? m_Caches[index].data() : nullptr; }
    CCustomOpf* TracedAlbum() const override { return nullptr; }
    void PeekPages(QListWidget* list, bool showAll) const override
    {
        // The line tells which flag the window passed, so a test can see the effect of "Show
        // Wid=nil Img=nil" without real pages.
        list->addItem(showAll ? QStringLiteral("every page") : QStringLiteral("pages held"));
    }
    void PeekObserver(QListWidget* list) const override { list->addItem(QStringLiteral("observer")); }

    // QPointer turns null when its cache is deleted, which lets a test remove a cache while the
    // window is open.
    QPointer<CCache> m_Caches[3];
};

// The texts keep their row order, so comparing the result checks the order of the entries as well
// as their content.
QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

// Checks the diagnostics window: its form, its registration as the runtime's
// monitor, the cache switches and listings, and the monitor's answers.
class TstFmTrace : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Start fills App when it is null, but windows built directly bypass Start, so it is set
        // here.
        CFmTrace::App = CApplication::m_app;
        TestSupport::prompter().reset();
    }
    void cleanup()
    {
        // A window that went away while registered would leave the runtime with a dangling monitor
        // pointer, so this is checked after each test.
        QCOMPARE(CApplication::m_app->m_AppMonitor, nullptr);
        CFmTrace::App = nullptr;
    }

    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The name serves both as the row's tag and as the object name that findChild looks up.
        auto row = [](const char* name, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
        };
        row("TextLabel6", "Idle Scheduler Preemption Count");
        row("TextLabel7", "Load Delay (secs)");
        row("TextLabel8", "Local IO Thread");
        row("TextLabel9", "Remote IO Thread");
        row("TextLabel10", "Opf");
        row("TextLabel11", "Flipview");
        row("TextLabel12", "Content of Cache");
        row("TextLabel13", "Capacity");
        row("TextLabel14", "Other Stakes in Flipview");
        row("GroupBox2", "Cache");
        row("CacheDrawBook", "CacheDrawBook");
        row("ObserverFlipCache", "Observer:FlipCache");
        row("ObserverWidgetCache", "Observer:WidgetCache");
        row("PrompAfterLoading", "Promp After Loading");
        row("DynamicLoading", "Dynamic Loading");
        row("OpfDetail", "Opf Detail");
        row("ShowWidImg", "Show Wid=nil Img=nil");
        row("Refresh", "Refresh");
        // In a window without a view these fields start out empty.
        for (const char* edit : {"WidgetCacheCount", "FlipCacheCount", "CacheDrawBookCount", "Capacity"})
            row(edit, "");
    }
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        CFmTrace window;
        QCOMPARE(window.objectName(), QStringLiteral("CFmTrace"));
        QCOMPARE(window.windowTitle(), QStringLiteral("CFmTrace"));
        QCOMPARE(window.size(), QSize(607, 603));
        QVERIFY(!window.isModal());

        auto* widget = window.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            shown = box->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            shown = edit->text();
        else
            QFAIL("unexpected widget kind");
        QCOMPARE(shown, text);
    }

    void listsEmptiedByTheFirstRefresh()
    {
        CFmTrace named(nullptr, "Trace", true);
        QCOMPARE(named.objectName(), QStringLiteral("Trace"));
        QVERIFY(named.isModal());
        for (QListWidget* list : {named.OtherList, named.FlipviewList, named.OpfList, named.memoRemoteIOScheduler,
                                  named.memoLoadScheduler})
            QCOMPARE(list->count(), 0);
        // With no view and an untouched idling server, a new window already shows the count as 0
        // and its lists are empty.
        QCOMPARE(named.edPreemptionCount->text(), QStringLiteral("0"));
        QCOMPARE(named.SelectedIndex(), 0);
        // Without a view even the valid index 0 has no cache behind it, and 3 lies past the last
        // one.
        QVERIFY(!named.GetCache(0));
        QVERIFY(!named.GetCache(3));
    }

    // "Dynamic Loading" makes the window the runtime's monitor; unticking it
    // or closing the window clears the monitor again.
    void dynamicLoadingRegistersTheMonitor()
    {
        CApp* app = CApplication::m_app;
        // Held by pointer so that the window can be destroyed in the middle of the test.
        auto window = std::make_unique<CFmTrace>();
        QCOMPARE(app->m_AppMonitor, nullptr);
        window->DynamicLoading->setChecked(true);
        // The cast gives the address of the IAppMonitor part, which is what the runtime stores and
        // may differ from the address of the window object.
        QCOMPARE(app->m_AppMonitor, static_cast<IAppMonitor*>(window.get()));
        window->DynamicLoading->setChecked(false);
        QCOMPARE(app->m_AppMonitor, nullptr);
        window->DynamicLoading->setChecked(true);
        // Destroyed with the box still ticked: the window has to withdraw itself, as no toggle
        // does it this time.
        window.reset();
        QCOMPARE(app->m_AppMonitor, nullptr);
    }

    void refreshShowsThePreemptionCount()
    {
        CIdlingServer* server = CApplication::m_app->m_IdlingServer;
        CFmTrace window;
        // The server belongs to the running application, so the two Preempt calls need two
        // UPreempt calls below, or its clients would stay held back in later tests.
        server->Preempt();
        server->Preempt();
        window.Refresh->click();
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("2"));
        server->UPreempt();
        server->UPreempt();
        // The stale lines are planted directly in the lists, so a count of 0 afterwards shows that
        // a refresh cleared them.
        window.memoLoadScheduler->addItem(QStringLiteral("stale"));
        window.memoRemoteIOScheduler->addItem(QStringLiteral("stale"));
        // Ticking this box refreshes by itself: the count drops from 2 to 0 without a click on
        // Refresh.
        window.ShowWidImg->setChecked(true);
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("0"));
        QCOMPARE(window.memoLoadScheduler->count(), 0);
        QCOMPARE(window.memoRemoteIOScheduler->count(), 0);
    }

    // The check boxes follow the view's caches, switch them and select the
    // one listed; a cache that goes while the window is open is no longer
    // shown, nor is a view that goes.
    void cacheSwitchesAndListing()
    {
        // Declared before the caches and so destroyed after them, since the caches keep referring
        // to these pages.
        std::vector<std::unique_ptr<CountingPage>> pages;
        for (int i = 0; i < 3; ++i)
            pages.push_back(std::make_unique<CountingPage>(i, 1));
        // Page 2 goes into two caches, each with holds of its own.
        pages.at(2)->m_Images = 2;
        // Page 2 starts with two image and two widget holds, one of each per cache. Its widget
        // holds are therefore expected at 0 only after both caches have been switched off.
        pages.at(2)->m_Widgets = 2;
        auto drawBook = std::make_unique<CCacheBoth>(nullptr, 6, QStringLiteral("CacheDrawbook"));
        CCacheBoth flipCache(nullptr, 6, QStringLiteral("Observer.FlipCache"));
        CCacheBoth widgetCache(nullptr, 4, QStringLiteral("Observer.WidgetCache"));
        // The flip cache is left disabled so that its box must start unticked beside two ticked
        // ones.
        drawBook->SetEnabled(true);
        widgetCache.SetEnabled(true);
        for (auto& page : pages)
            drawBook->Dispose(page.get());
        // The drawing cache now holds three pages and the widget cache one, which are the numbers
        // the captions show in brackets.
        widgetCache.Dispose(pages.at(2).get());

        auto view = std::make_unique<TracedRig>(drawBook.get(), &flipCache, &widgetCache);
        CFmTrace::Start(view.get(), false);
        QVERIFY(CFmTrace::FmTrace);
        // The test takes ownership of the window Start created. Declared after the view and the
        // caches, it is destroyed before them.
        std::unique_ptr<CFmTrace> opened(CFmTrace::FmTrace);
        CFmTrace& window = *opened;
        // Start has already filled both lists, and the false passed to the view means only held
        // pages are listed.
        QCOMPARE(Lines(window.OpfList), QStringList{QStringLiteral("pages held")});
        QCOMPARE(Lines(window.OtherList), QStringList{QStringLiteral("observer")});
        window.InitFlipviewFrame();
        QVERIFY(window.CacheDrawBook->isChecked());
        QVERIFY(!window.ObserverFlipCache->isChecked());
        QVERIFY(window.ObserverWidgetCache->isChecked());
        // The caption is now the cache's own name and page count, in place of the form's fixed
        // text.
        QCOMPARE(window.CacheDrawBook->text(), QStringLiteral("CacheDrawbook(3)"));
        QCOMPARE(window.ObserverFlipCache->text(), QStringLiteral("Observer.FlipCache(0)"));
        QCOMPARE(window.ObserverWidgetCache->text(), QStringLiteral("Observer.WidgetCache(1)"));

        // Setting the field alone changes nothing on screen; the refresh that follows brings the
        // capacity and the list into line with it.
        window.m_SelectedCache = 0;
        window.RefreshFlipviewFrame();
        QCOMPARE(window.Capacity->text(), QStringLiteral("6WI"));
        QCOMPARE(Lines(window.FlipviewList),
                 (QStringList{QStringLiteral("page 0 (1)"), QStringLiteral("page 1 (1)"), QStringLiteral("page 2 (1)")}));

        // Switching the drawing cache off gives its holds back.
        window.CacheDrawBook->setChecked(false);
        QCOMPARE(window.SelectedIndex(), 0);
        QVERIFY(!drawBook->IsEnabled());
        QCOMPARE(pages.at(0)->m_Images, 0);
        QCOMPARE(window.CacheDrawBook->text(), QStringLiteral("CacheDrawbook(0)"));
        QCOMPARE(window.FlipviewList->count(), 0);

        // Ticking a box enables its cache and also moves the listing to it, here index 1.
        window.ObserverFlipCache->setChecked(true);
        QCOMPARE(window.SelectedIndex(), 1);
        QVERIFY(flipCache.IsEnabled());

        // Unticking selects a cache just as ticking does: the listing moves to index 2, whose
        // capacity of 4 reads "4WI".
        window.ObserverWidgetCache->setChecked(false);
        QCOMPARE(window.SelectedIndex(), 2);
        QCOMPARE(window.Capacity->text(), QStringLiteral("4WI"));
        // The drawing cache gave back one hold when it was switched off and this cache gives back
        // the other: 2 - 1 - 1 = 0.
        QCOMPARE(pages.at(2)->m_Widgets, 0);

        drawBook.reset();
        QVERIFY(!window.GetCache(0));
        // The cache behind this box is gone, yet the toggle must still move the selection and cope
        // with the null pointer.
        window.CacheDrawBook->setChecked(true);
        QCOMPARE(window.SelectedIndex(), 0);

        window.ShowWidImg->setChecked(true);
        QCOMPARE(Lines(window.OpfList), QStringList{QStringLiteral("every page")});
        view.reset();
        // The static view pointer clears itself when the view is destroyed. The widget cache is
        // still alive, but without a view the window no longer reaches it.
        QVERIFY(!CFmTrace::m_Flipview);
        QVERIFY(!window.GetCache(2));
        // With no view left, a refresh must empty the lists instead of keeping their last content.
        window.Refresh->click();
        QCOMPARE(window.OpfList->count(), 0);
        QCOMPARE(window.OtherList->count(), 0);
    }

    void monitorAnswers()
    {
        CFmTrace window;
        window.spinLoadDelay->setValue(3);
        // The spin box counts seconds and LoadDelay gives milliseconds: 3 * 1000 = 3000.
        QCOMPARE(window.LoadDelay(), 3000);
        // The 7 is a marker written straight into the field while the server's real count is 0. As
        // long as 7 stays, no full refresh has run; once one does, the field reads 0.
        window.UpdatePreemptionCount(7);
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("7"));

        // Without "Promp After Loading" only the queue is refreshed.
        TraceAgent agent;
        window.memoLoadScheduler->addItem(QStringLiteral("stale"));
        window.LoadEnded_BeforeDequeue(&agent);
        QCOMPARE(window.memoLoadScheduler->count(), 0);
        // An argument of 1 triggers a full refresh further down, but with the box unticked the
        // marker has to survive it.
        window.QueueUpdated(1);
        window.LoadEnded_AfterDequeue();
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("7"));
        QVERIFY(TestSupport::prompter().calls().isEmpty());

        // The expected warning must be announced before the click that causes it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "CFmTrace::PrompAfterLoadingSlot(): Not implemented yet!");
        window.PrompAfterLoading->click();
        QVERIFY(window.PrompAfterLoading->isChecked());

        window.LoadEnded_BeforeDequeue(&agent);
        const CScriptedPrompter::Call call = TestSupport::prompter().lastCall();
        QCOMPARE(call.icon, IPrompter::Icon::Information);
        QCOMPARE(call.title, QString());
        // The message is a fixed first line followed by the agent's own description on the next.
        QCOMPARE(call.text, QStringLiteral("LoadEnded\nagent 0"));

        // With it, the first queued load and the end of a load refresh all.
        window.QueueUpdated(2);
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("7"));
        window.QueueUpdated(1);
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("0"));
        // The refresh above wiped the marker, so it is set again to observe the end of the load
        // separately.
        window.UpdatePreemptionCount(7);
        window.LoadEnded_AfterDequeue();
        QCOMPARE(window.edPreemptionCount->text(), QStringLiteral("0"));
    }

    // Start opens one window; closing it deletes it and lets another start.
    void startOpensOneWindow()
    {
        // Cleared on purpose, to show that Start finds the application object itself.
        CFmTrace::App = nullptr;
        CFmTrace::Start(nullptr, false);
        // The QPointer becomes null when the window is deleted, so the deletion can be checked
        // apart from the static pointer.
        const QPointer<CFmTrace> window(CFmTrace::FmTrace);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(CFmTrace::App, CApplication::m_app);
        // A second Start, even with the other flag, keeps the open window and creates no new one.
        CFmTrace::Start(nullptr, true);
        QCOMPARE(CFmTrace::FmTrace, window.data());
        // Destroy leaves an open window in place; closing is what ends it.
        CFmTrace::Destroy();
        QCOMPARE(CFmTrace::FmTrace, window.data());

        // Closing happens while the window is registered, so the check in cleanup also covers this
        // way out.
        window->DynamicLoading->setChecked(true);
        window->close();
        // Closing only schedules the deletion. No event loop runs inside the test, so the deferred
        // delete has to be delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QVERIFY(!CFmTrace::FmTrace);
    }
};

BREVADO_TEST_CLASS(TstFmTrace)
#include "tst_fmtrace.moc"
