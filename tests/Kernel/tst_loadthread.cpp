#include "testsupport/EventStream.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <random>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CLoadThread.h"
#include "LoadTestSupport.h"
#include "mainwindow/CMainFrame.h"

using namespace LoadTest;

namespace {

// Counts events 1114 and 1113 that reach the application object.
class IdleTimerEventCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance()) {
            if (event->type() == CustomEvent::StopIdleTimer)
                ++m_Stops;
            else if (event->type() == CustomEvent::StartIdleTimer)
                ++m_Starts;
        }
        return false;
    }
    int m_Stops = 0;
    int m_Starts = 0;
};

// What one agent's log looks like for a run of passes with these statuses.
QStringList ExpectedPasses(const QString& name, const QList<int>& statuses)
{
    QStringList expected{name + QStringLiteral(":queued")};
    for (int status : statuses) {
        expected << name + QStringLiteral(":before") << name + QStringLiteral(":load");
        if (status == 0)
            expected << name + QStringLiteral(":unloadable");
        expected << name + QStringLiteral(":after")
                 << name + QStringLiteral(":ended(%1,%2)").arg(status != 0 ? 1 : 0).arg(status);
    }
    expected << name + QStringLiteral(":dequeued");
    return expected;
}

QStringList Only(const QStringList& entries, const QString& name)
{
    QStringList mine;
    for (const QString& entry : entries) {
        if (entry.startsWith(name + QLatin1Char(':')))
            mine << entry;
    }
    return mine;
}

// Counts the key presses it receives.
class KeyCounter : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::event(event);
        ++m_Received;
        return true;
    }
    int m_Received = 0;
};

} // namespace

// Load passes on real load threads, driven by the application's own idle
// ticks: the test's scheduler joins the application's idle dispatcher and
// starts its two threads.
class TstLoadThread : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_Watchdog = std::make_unique<Watchdog>(QTest::currentTestFunction());
        EnsureIdleTimer();
        TestAgent::ClearBreaches();
        m_Log.clear();
        m_Ticks = std::make_unique<TickCounter>(CApplication::m_app->m_IdlingServer);
        m_Scheduler = std::make_unique<CLoadScheduler>(CApplication::m_app->m_IdlingServer);
        m_Scheduler->StartThread();
    }

    void cleanup()
    {
        m_Scheduler.reset();
        m_Ticks.reset();
        qDeleteAll(m_Agents);
        m_Agents.clear();
        CLoadThread::SetPassShowsAfter(CLoadThread::kPassShowsAfterMs);
        QCOMPARE(TestAgent::Breaches(), QStringList());
        m_Watchdog.reset();
    }

    // Each pass: the GUI-thread step, the threaded load between 1114 and 1113,
    // NotifyUnloadable on the load thread for 0, the closing step; status 3
    // keeps the agent queued and assigned for a pass on a later tick.
    void passOutcome_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("not loadable") << QList<int>{0};
        QTest::newRow("loaded") << QList<int>{1};
        QTest::newRow("status 2") << QList<int>{2};
        QTest::newRow("partly three times, then loaded") << QList<int>{3, 3, 3, 1};
        QTest::newRow("partly, then not loadable") << QList<int>{3, 0};
    }

    void passOutcome()
    {
        QFETCH(QList<int>, statuses);

        QList<_ELoadStatus> script;
        for (int status : statuses)
            script << _ELoadStatus(status);
        TestAgent* agent = MakeAgent(QStringLiteral("A"));
        agent->SetStatuses(script);
        QList<int> passTicks;
        agent->m_OnBefore = [this, &passTicks] { passTicks << m_Ticks->m_Ticks.load(); };
        QList<int> handlerCalls;
        TestHandler handler(0, &handlerCalls);
        handler.m_Log = &m_Log;
        m_Scheduler->RegisterIdleHandler(handler.Handler(), 0);
        IdleTimerEventCounter timerEvents;
        qApp->installEventFilter(&timerEvents);

        m_Scheduler->Enqueue(agent);
        QTRY_VERIFY_WITH_TIMEOUT(m_Log.entries().contains(QStringLiteral("A:dequeued")), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!handlerCalls.isEmpty(), kTimeoutMs);
        qApp->removeEventFilter(&timerEvents);

        // No idle handler ran while the agent was queued.
        const QStringList entries = m_Log.entries();
        QVERIFY(entries.indexOf(QStringLiteral("H0:run")) > entries.indexOf(QStringLiteral("A:dequeued")));
        QCOMPARE(Only(entries, QStringLiteral("A")), ExpectedPasses(QStringLiteral("A"), statuses));
        QCOMPARE(agent->m_LoadedBy.load(), static_cast<CXThread*>(m_Scheduler->m_FirstThread));
        // One pass per idle run: every pass began on a later run than the last.
        QCOMPARE(passTicks.size(), statuses.size());
        for (qsizetype i = 1; i < passTicks.size(); ++i)
            QVERIFY2(passTicks.at(i) > passTicks.at(i - 1), qPrintable(QString::number(i)));
        QCOMPARE(timerEvents.m_Stops, int(statuses.size()));
        QCOMPARE(timerEvents.m_Starts, int(statuses.size()));
        QVERIFY(!Assigned(m_Scheduler->m_FirstThread));
        QCOMPARE(m_Scheduler->QueuedCount(), 0);
    }

    // A free load thread gets its next pass as soon as nothing waits, not at
    // the next idle tick: the pieces of a partly loaded page, and queued pages
    // one after another, in queue order.
    void passesFollowWithoutWaitingForTicks_data()
    {
        QTest::addColumn<int>("agents");
        QTest::addColumn<int>("pieces");
        QTest::newRow("one page in eight pieces") << 1 << 8;
        QTest::newRow("eight pages of one piece") << 8 << 1;
    }

    void passesFollowWithoutWaitingForTicks()
    {
        QFETCH(int, agents);
        QFETCH(int, pieces);

        QList<_ELoadStatus> script(pieces - 1, ePartlyLoaded);
        script << eLoaded;
        IdleTimerTicks ticks;
        int ticksAtFirstPass = -1;
        QStringList names;
        for (int i = 0; i < agents; ++i) {
            TestAgent* agent = MakeAgent(QStringLiteral("A%1").arg(i));
            agent->SetStatuses(script);
            agent->m_OnBefore = [&ticks, &ticksAtFirstPass] {
                if (ticksAtFirstPass < 0)
                    ticksAtFirstPass = ticks.m_Ticks;
            };
            names << agent->m_Name;
        }
        for (TestAgent* agent : std::as_const(m_Agents))
            m_Scheduler->Enqueue(agent);

        QTRY_COMPARE_WITH_TIMEOUT(m_Log.named(QStringLiteral("dequeued")).size(), agents, kTimeoutMs);
        const int passes = agents * pieces;
        QCOMPARE(m_Log.named(QStringLiteral("load")).size(), passes);
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), names);
        // Paced by the tick, each pass after the first waited for one of its own.
        QVERIFY2(ticks.m_Ticks - ticksAtFirstPass <= passes / 4,
                 qPrintable(QStringLiteral("%1 ticks for %2 passes").arg(ticks.m_Ticks - ticksAtFirstPass).arg(passes)));
    }

    // A page that loads in pieces is told that a request waits once the GUI
    // thread hurries the pass (as before it waits for the thread), or once
    // the pass has run as long as it may before showing what it read; the
    // next pass starts unhurried.
    void aPassIsToldARequestWaits()
    {
        CLoadThread::SetPassShowsAfter(kTimeoutMs * 10);
        TestAgent* agent = MakeAgent(QStringLiteral("A"));
        agent->m_Gated = true;
        agent->m_AskForRequests = true;
        agent->SetStatuses({ePartlyLoaded, ePartlyLoaded, eLoaded});
        m_Scheduler->Enqueue(agent);
        QVERIFY(agent->WaitUntilLoading());
        m_Scheduler->m_FirstThread->Hurry();
        agent->OpenGate();
        QVERIFY(agent->WaitUntilLoading());
        // Its time is up at once.
        CLoadThread::SetPassShowsAfter(0);
        agent->OpenGate();
        QVERIFY(agent->WaitUntilLoading());
        agent->OpenGate();
        QTRY_VERIFY_WITH_TIMEOUT(m_Log.entries().contains(QStringLiteral("A:dequeued")), kTimeoutMs);
        CLoadThread::SetPassShowsAfter(CLoadThread::kPassShowsAfterMs);
        QCOMPARE(agent->RequestAnswers(), (QList<bool>{false, true, false, true, true, true}));
    }

    // Asked only about a hurry (by a page kind waiting for a piece under
    // way), the thread leaves the pass's time aside.
    void hurriedOnlyLeavesThePassTimeAside()
    {
        CLoadThread thread(nullptr);
        CLoadThread::SetPassShowsAfter(0);
        const bool timeUp = thread.AnyRequestWaiting(0);
        const bool hurriedBefore = thread.AnyRequestWaiting(ILoadThread::kHurriedOnly);
        thread.Hurry();
        const bool hurried = thread.AnyRequestWaiting(ILoadThread::kHurriedOnly);
        CLoadThread::SetPassShowsAfter(CLoadThread::kPassShowsAfterMs);
        QVERIFY(timeUp);
        QVERIFY(!hurriedBefore);
        QVERIFY(hurried);
    }

    // An idle handler that asks to run again runs again as soon as nothing
    // waits, well before the next tick; never while input it posted waits,
    // and not while a stream of posted events goes on.
    void handlerAskingForMoreRunsAgainWhenNothingWaits()
    {
        constexpr int kQuickRuns = 20;
        KeyCounter keys;
        EventStream stream;
        QList<int> calls;
        TestHandler handler(0, &calls);
        handler.m_AskForMore = true;
        IdleTimerTicks ticks;
        int ticksAtFirstRun = -1;
        int ticksAtQuickRuns = -1;
        int aheadOfInput = 0;
        int duringStream = 0;
        handler.m_OnRun = [&] {
            const int run = int(calls.size());
            if (run == 1)
                ticksAtFirstRun = ticks.m_Ticks;
            if (stream.m_Running)
                ++duringStream;
            if (run <= kQuickRuns && keys.m_Received != run - 1)
                ++aheadOfInput;
            if (run < kQuickRuns) {
                QCoreApplication::postEvent(&keys, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
            } else if (run == kQuickRuns) {
                ticksAtQuickRuns = ticks.m_Ticks;
                stream.Start();
                QTimer::singleShot(300, &stream, [&stream] { stream.Stop(); });
            } else {
                handler.m_AskForMore = false;
            }
        };
        m_Scheduler->RegisterIdleHandler(handler.Handler(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(calls.size() > kQuickRuns && stream.m_Drained, kTimeoutMs);
        QCOMPARE(aheadOfInput, 0);
        QCOMPARE(duringStream, 0);
        QVERIFY(stream.m_Delivered > 10);
        // Paced by the tick, each run after the first waited for one.
        QVERIFY2(ticksAtQuickRuns - ticksAtFirstRun <= 2,
                 qPrintable(QStringLiteral("%1 ticks for %2 runs").arg(ticksAtQuickRuns - ticksAtFirstRun).arg(kQuickRuns)));
    }

    // Queued L1, L2, then N, then L3: loaded L1, L2, L3, N, all by the first
    // thread; the second never gets work.
    void agentsLoadInQueueOrderOnTheFirstThread()
    {
        QStringList loadedWhileSecondHadWork;
        for (const QString& name : {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("N"), QStringLiteral("L3")}) {
            TestAgent* agent = MakeAgent(name, name.startsWith(QLatin1Char('L')));
            agent->m_OnBefore = [this, &loadedWhileSecondHadWork, name] {
                const CLoadThread* second = m_Scheduler->m_SecondThread;
                if (Assigned(second) || second->getLoadFinishedAndWaiting() != CLoadThread::kIdle)
                    loadedWhileSecondHadWork << name;
            };
            m_Scheduler->Enqueue(agent);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_Log.named(QStringLiteral("dequeued")).size(), 4, kTimeoutMs);
        QCOMPARE(m_Log.named(QStringLiteral("load")), (QStringList{"L1", "L2", "L3", "N"}));
        for (TestAgent* agent : std::as_const(m_Agents))
            QCOMPARE(agent->m_LoadedBy.load(), static_cast<CXThread*>(m_Scheduler->m_FirstThread));
        QVERIFY(loadedWhileSecondHadWork.isEmpty());
    }

    // While the first thread loads an agent nobody needs any more, ticks leave
    // that agent alone, drop the others and run no idle handler.
    void agentBeingLoadedIsNotDropped()
    {
        TestAgent* loading = MakeAgent(QStringLiteral("A"));
        loading->m_Gated = true;
        QList<int> handlerCalls;
        TestHandler handler(0, &handlerCalls);
        m_Scheduler->RegisterIdleHandler(handler.Handler(), 0);
        m_Scheduler->Enqueue(loading);
        QVERIFY(loading->WaitUntilLoading());

        loading->m_NoLongerNeeded = true;
        TestAgent* other = MakeAgent(QStringLiteral("B"));
        other->m_NoLongerNeeded = true;
        m_Scheduler->Enqueue(other);
        for (int tick = 0; tick < 3; ++tick)
            m_Scheduler->WakeUp();
        QCOMPARE(QueueNames(*m_Scheduler), QStringList{"A"});
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), QStringList{"B"});
        QVERIFY(handlerCalls.isEmpty());
        QCOMPARE(Assigned(m_Scheduler->m_FirstThread), loading);
        // Nor can it be taken out by hand while it is read.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is being loaded")));
        m_Scheduler->DefinetlyDequeue(loading);
        QCOMPARE(QueueNames(*m_Scheduler), QStringList{"A"});

        loading->OpenGate();
        QTRY_VERIFY_WITH_TIMEOUT(m_Log.entries().contains(QStringLiteral("A:dequeued")), kTimeoutMs);
        QVERIFY(m_Log.entries().contains(QStringLiteral("A:ended(1,1)")));
    }

    // Another thread queues page loads (as the animation thread does) while
    // the GUI thread ticks as fast as it can and the first thread loads;
    // agents come and go out of need. Nothing may deadlock, no agent may be
    // dropped while loading or loaded while not queued, and every queueing
    // ends in exactly one dequeue.
    void enqueueingFromAnotherThreadWhileLoading()
    {
        constexpr int kAgents = 40;
        QList<TestAgent*> agents;
        for (int i = 0; i < kAgents; ++i) {
            TestAgent* agent = MakeAgent(QStringLiteral("P%1").arg(i), i % 3 == 0);
            agents << agent;
        }
        std::atomic<bool> stop{false};
        std::atomic<int> enqueued{0};
        std::unique_ptr<QThread> enqueuer(QThread::create([&] {
            std::mt19937 random(12345);
            while (!stop) {
                TestAgent* agent = agents.at(int(random() % kAgents));
                agent->m_NoLongerNeeded = random() % 4 == 0;
                agent->m_Listening = random() % 2 == 0;
                if (!agent->m_Queued.load()) {
                    QList<_ELoadStatus> script;
                    for (unsigned n = random() % 3; n > 0; --n)
                        script << (random() % 2 ? ePartlyLoaded : eNotLoadable);
                    agent->SetStatuses(script);
                    m_Scheduler->Enqueue(agent);
                    ++enqueued;
                }
                QThread::usleep(200);
            }
        }));
        enqueuer->start();
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < 1500) {
            m_Scheduler->WakeUp();
            QCoreApplication::processEvents();
            QThread::usleep(300);
        }
        stop = true;
        QVERIFY(enqueuer->wait(QDeadlineTimer(kTimeoutMs)));

        m_Scheduler->TerminateLoadThread();
        m_Scheduler->Destroy();
        QVERIFY(enqueued > kAgents);
        int passes = 0;
        for (TestAgent* agent : std::as_const(agents)) {
            QVERIFY(!agent->m_Queued.load());
            passes += agent->m_Passes;
        }
        QVERIFY2(passes > 5, qPrintable(QString::number(passes)));
        QCOMPARE(m_Log.named(QStringLiteral("queued")).size(), m_Log.named(QStringLiteral("dequeued")).size());
    }

    // A thread woken without an agent goes busy, finds nothing, and suspends
    // itself again.
    void wokenWithoutAgentSuspendsAgain()
    {
        CLoadThread* first = m_Scheduler->m_FirstThread;
        const auto suspendedIdle = [first] {
            return first->IsSuspended() && first->getLoadFinishedAndWaiting() == CLoadThread::kIdle;
        };
        QTRY_VERIFY_WITH_TIMEOUT(suspendedIdle(), kTimeoutMs);
        first->ResumeThread();
        QTRY_VERIFY_WITH_TIMEOUT(suspendedIdle(), kTimeoutMs);
        QVERIFY(!first->IsFinished());
        QVERIFY(m_Log.entries().isEmpty());
    }

    void idleThreadsEndWithoutAPass()
    {
        // Not fed by ticks: the queued agents are never handed out.
        auto scheduler = std::make_unique<CLoadScheduler>(nullptr);
        scheduler->StartThread();
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            scheduler->Enqueue(MakeAgent(name));
        QPointer<CLoadThread> first = scheduler->m_FirstThread;
        QPointer<CLoadThread> second = scheduler->m_SecondThread;
        QTRY_VERIFY_WITH_TIMEOUT(first->IsSuspended() && second->IsSuspended(), kTimeoutMs);

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        scheduler->TerminateLoadThread();
        QVERIFY(first->IsFinished() && second->IsFinished());
        QVERIFY(first->Terminate());
        scheduler->Destroy();
        QVERIFY(first.isNull() && second.isNull());
        QVERIFY(!scheduler->m_FirstThread && !scheduler->m_SecondThread);
        QCOMPARE(scheduler->QueuedCount(), 0);
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), (QStringList{"A", "B", "C"}));
        QVERIFY(m_Log.named(QStringLiteral("load")).isEmpty());
        // A second shut-down finds nothing to do.
        scheduler->TerminateLoadThread();
        scheduler->Destroy();
    }

    // A thread in the middle of a pass completes it, both GUI-thread steps
    // included, before it ends; shut-down serves those steps meanwhile.
    void threadInAPassCompletesItBeforeEnding()
    {
        TestAgent* agent = MakeAgent(QStringLiteral("A"));
        agent->m_Gated = true;
        m_Scheduler->Enqueue(agent);
        QVERIFY(agent->WaitUntilLoading());
        QTimer::singleShot(100, this, [agent] { agent->OpenGate(); });

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_Scheduler->TerminateLoadThread();
        QVERIFY(m_Scheduler->m_FirstThread->IsFinished());
        QCOMPARE(m_Log.entries(), ExpectedPasses(QStringLiteral("A"), {1}));
        m_Scheduler->Destroy();
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), QStringList{"A"});
    }

    // A thread that does not end in time is reported and left behind; the
    // window is not frozen waiting for it, and its agent, still being read,
    // is not let go. Once it ends, a later shut-down deletes it.
    void stuckThreadIsReportedAndLeftBehind()
    {
        m_Scheduler->m_ThreadStopLimitMs = 300;
        TestAgent* stuck = MakeAgent(QStringLiteral("S"));
        stuck->m_Gated = true;
        m_Scheduler->Enqueue(stuck);
        QVERIFY(stuck->WaitUntilLoading());
        m_Scheduler->Enqueue(MakeAgent(QStringLiteral("N")));
        const QPointer<CLoadThread> thread = m_Scheduler->m_FirstThread;

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has not ended 300 ms after")));
        QElapsedTimer elapsed;
        elapsed.start();
        m_Scheduler->TerminateLoadThread();
        m_Scheduler->Destroy();
        QVERIFY(elapsed.elapsed() < kTimeoutMs / 2);
        QVERIFY(!m_Scheduler->m_FirstThread);
        QCOMPARE(Only(m_Log.entries(), QStringLiteral("S")), (QStringList{"S:queued", "S:before", "S:load"}));
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), QStringList{"N"});
        QVERIFY(thread);

        // Let go, it completes its pass on its own and ends.
        stuck->OpenGate();
        QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), kTimeoutMs);
        QVERIFY(m_Log.entries().contains(QStringLiteral("S:ended(1,1)")));
        m_Scheduler.reset();
        QVERIFY(thread.isNull());
        // Never told it left: it was taken out of the queue behind its back.
        stuck->m_Queued = false;
    }

    // Deleted without the ordinary shut-down (the main window never closed),
    // the scheduler still ends its threads, one in the middle of a pass, and
    // lets its agents go.
    void destructorEndsRunningThreads()
    {
        TestAgent* loading = MakeAgent(QStringLiteral("A"));
        loading->m_Gated = true;
        loading->m_GateLimitMs = 200;
        m_Scheduler->Enqueue(loading);
        QVERIFY(loading->WaitUntilLoading());
        m_Scheduler->Enqueue(MakeAgent(QStringLiteral("B")));
        const QPointer<CLoadThread> first = m_Scheduler->m_FirstThread;
        const QPointer<CLoadThread> second = m_Scheduler->m_SecondThread;

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_Scheduler.reset();
        QVERIFY(first.isNull() && second.isNull());
        QCOMPARE(Only(m_Log.entries(), QStringLiteral("A")), ExpectedPasses(QStringLiteral("A"), {1}));
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), (QStringList{"A", "B"}));
    }

private:
    TestAgent* MakeAgent(const QString& name, bool listening = false)
    {
        auto* agent = new TestAgent(name, &m_Log, listening);
        m_Agents << agent;
        return agent;
    }

    std::unique_ptr<Watchdog> m_Watchdog;
    EventLog m_Log;
    std::unique_ptr<TickCounter> m_Ticks;
    std::unique_ptr<CLoadScheduler> m_Scheduler;
    QList<TestAgent*> m_Agents;
};

// The runtime core's own load machinery: made and started with the
// application object, asked before page turns, stopped by the closing main
// window.
class TstLoadCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void cleanupTestCase() { QGuiApplication::setQuitOnLastWindowClosed(true); }

    void init()
    {
        m_Watchdog = std::make_unique<Watchdog>(QTest::currentTestFunction());
        EnsureIdleTimer();
        TestAgent::ClearBreaches();
        m_Log.clear();
    }

    void cleanup()
    {
        // A failed test may leave its agents with the core's scheduler: they
        // leave its queue before they go.
        for (TestAgent* agent : std::as_const(m_Agents))
            agent->OpenGate();
        QTRY_VERIFY_WITH_TIMEOUT(CApplication::m_app->getLoadThreadWaiting(), kTimeoutMs);
        for (TestAgent* agent : std::as_const(m_Agents))
            CApplication::m_app->m_LoadScheduler->Dequeue(agent);
        qDeleteAll(m_Agents);
        m_Agents.clear();
        QCOMPARE(TestAgent::Breaches(), QStringList());
        m_Watchdog.reset();
    }

    void coreRunsTwoLoadThreads()
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        QVERIFY(scheduler);
        QVERIFY(CApplication::m_app->m_IdlingServer->m_Clients.contains(scheduler));
        QVERIFY(scheduler->m_FirstThread && scheduler->m_SecondThread);
        QVERIFY(scheduler->m_FirstThread->isRunning() && scheduler->m_SecondThread->isRunning());
        QVERIFY(CApplication::m_app->getLoadThreadWaiting());
    }

    void loadThreadWaitingFollowsTheFirstThread()
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        TestAgent* agent = MakeAgent(QStringLiteral("A"));
        agent->m_Gated = true;
        scheduler->Enqueue(agent);
        QVERIFY(agent->WaitUntilLoading());
        QVERIFY(!CApplication::m_app->getLoadThreadWaiting());
        agent->OpenGate();
        QTRY_VERIFY_WITH_TIMEOUT(CApplication::m_app->getLoadThreadWaiting(), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_Log.entries().contains(QStringLiteral("A:dequeued")), kTimeoutMs);
    }

    void suspendingFromTheGuiThreadIsRefused()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SuspendLoadThread: refused")));
        CApplication::m_app->SuspendLoadThread();
    }

    // A worker that asks is held in each load thread's suspension in turn
    // until that thread is woken.
    void suspendingFromAWorkerWaitsUntilWoken()
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        std::unique_ptr<QThread> worker(QThread::create([] { CApplication::m_app->SuspendLoadThread(); }));
        worker->start();
        QVERIFY(TestSupport::staysTrueFor([&worker] { return !worker->isFinished(); }, 100));
        QTRY_VERIFY_WITH_TIMEOUT((scheduler->m_FirstThread->ResumeThread(), scheduler->m_SecondThread->ResumeThread(),
                                  worker->isFinished()),
                                 kTimeoutMs);
    }

    // Closing the main window stops and deletes both load threads, letting a
    // pass in progress complete, and empties the queue.
    void closingTheMainWindowEndsLoading()
    {
        CApp* core = CApplication::m_app;
        CLoadScheduler* scheduler = core->m_LoadScheduler;
        const QPointer<CLoadThread> first = scheduler->m_FirstThread;
        const QPointer<CLoadThread> second = scheduler->m_SecondThread;
        TestAgent* loading = MakeAgent(QStringLiteral("A"));
        loading->m_Gated = true;
        scheduler->Enqueue(loading);
        QVERIFY(loading->WaitUntilLoading());
        scheduler->Enqueue(MakeAgent(QStringLiteral("B")));
        QTimer::singleShot(100, this, [loading] { loading->OpenGate(); });

        {
            CMainFrame frame(App());
            frame.show();
            QVERIFY(frame.close());
        }
        QVERIFY(first.isNull() && second.isNull());
        QVERIFY(!scheduler->m_FirstThread && !scheduler->m_SecondThread);
        QVERIFY(core->getLoadThreadWaiting());
        QVERIFY(m_Log.entries().contains(QStringLiteral("A:ended(1,1)")));
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), (QStringList{"A", "B"}));
        QCOMPARE(scheduler->QueuedCount(), 0);

        // Later tests of this executable get a running load machinery again.
        delete core->m_LoadScheduler;
        core->m_LoadScheduler = new CLoadScheduler(core->m_IdlingServer);
        core->StartLoadScheduler();
        EnsureIdleTimer();
    }

private:
    TestAgent* MakeAgent(const QString& name)
    {
        auto* agent = new TestAgent(name, &m_Log);
        m_Agents << agent;
        return agent;
    }

    std::unique_ptr<Watchdog> m_Watchdog;
    EventLog m_Log;
    QList<TestAgent*> m_Agents;
};

BREVADO_TEST_CLASS(TstLoadThread)
BREVADO_TEST_CLASS(TstLoadCore)

#include "tst_loadthread.moc"
