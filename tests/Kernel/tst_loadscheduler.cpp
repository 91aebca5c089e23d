#include "testsupport/TestSupport.h"

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CLoadThread.h"
#include "LoadTestSupport.h"

// The loading tests run inside the program's own application object, whose
// events serve the load threads' GUI-thread steps.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

using namespace LoadTest;

namespace {

// A script of agents: "L" listening, "N" not; "-" marks one that nobody needs
// any more ("L1", "N2-").
struct AgentEntry
{
    QString name;
    bool listening = false;
    bool unneeded = false;
};

QList<AgentEntry> ParseAgents(const QStringList& texts)
{
    QList<AgentEntry> parsed;
    for (QString text : texts) {
        AgentEntry agent;
        agent.unneeded = text.endsWith(QLatin1Char('-'));
        if (agent.unneeded)
            text.chop(1);
        agent.name = text;
        agent.listening = text.startsWith(QLatin1Char('L'));
        parsed << agent;
    }
    return parsed;
}

} // namespace

// The scheduler's decisions, one tick at a time: ticks are run by hand on a
// scheduler of the test's own whose load threads are not started, so the first
// thread stays idle and an agent handed to it stays assigned.
class TstLoadScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestAgent::ClearBreaches();
        m_Log.clear();
        m_Scheduler = std::make_unique<CLoadScheduler>(nullptr);
    }

    void cleanup()
    {
        m_Scheduler.reset();
        qDeleteAll(m_Agents);
        m_Agents.clear();
        QCOMPARE(TestAgent::Breaches(), QStringList());
    }

    void enqueueOrder_data()
    {
        QTest::addColumn<QStringList>("enqueued");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("listening goes behind the listening, ahead of the rest")
            << QStringList{"L1", "L2", "N", "L3"} << QStringList{"L1", "L2", "L3", "N"};
        QTest::newRow("listening into a queue of others goes first")
            << QStringList{"N1", "N2", "L1"} << QStringList{"L1", "N1", "N2"};
        QTest::newRow("others always go to the tail")
            << QStringList{"L1", "N1", "L2", "N2"} << QStringList{"L1", "L2", "N1", "N2"};
        QTest::newRow("only listening") << QStringList{"L1", "L2", "L3"} << QStringList{"L1", "L2", "L3"};
        QTest::newRow("only others") << QStringList{"N1", "N2"} << QStringList{"N1", "N2"};
    }

    void enqueueOrder()
    {
        QFETCH(QStringList, enqueued);
        QFETCH(QStringList, expected);

        for (const AgentEntry& entry : ParseAgents(enqueued))
            m_Scheduler->Enqueue(MakeAgent(entry));
        QCOMPARE(QueueNames(*m_Scheduler), expected);
        // Each is told once, right as it is queued.
        QCOMPARE(m_Log.named(QStringLiteral("queued")), enqueued);
    }

    // One tick over a queue: what nobody needs goes (walked from the tail),
    // except a lone agent; the head is handed to the idle first thread.
    void tickDropsWhatNobodyNeeds_data()
    {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("left");

        QTest::newRow("none needed: all but the head go")
            << QStringList{"N1-", "N2-", "N3-", "N4-"} << QStringList{"N4", "N3", "N2"} << QStringList{"N1"};
        QTest::newRow("a lone unneeded agent stays") << QStringList{"N1-"} << QStringList() << QStringList{"N1"};
        QTest::newRow("a needed one at the tail lets the head go")
            << QStringList{"N1-", "N2"} << QStringList{"N1"} << QStringList{"N2"};
        QTest::newRow("mixed") << QStringList{"L1", "L2-", "N1", "N2-"} << QStringList{"N2", "L2"}
                               << QStringList{"L1", "N1"};
        QTest::newRow("every second unneeded: the rest keep their order")
            << QStringList{"N1-", "N2", "N3-", "N4", "N5-", "N6"} << QStringList{"N5", "N3", "N1"}
            << QStringList{"N2", "N4", "N6"};
        QTest::newRow("all needed") << QStringList{"L1", "N1"} << QStringList() << QStringList{"L1", "N1"};
    }

    void tickDropsWhatNobodyNeeds()
    {
        QFETCH(QStringList, queue);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, left);

        for (const AgentEntry& entry : ParseAgents(queue))
            m_Scheduler->Enqueue(MakeAgent(entry));
        int count = -1;
        QVERIFY(m_Scheduler->DoingOrHaveDoneSomething(count));
        QCOMPARE(count, int(left.size()));
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), dropped);
        QCOMPARE(QueueNames(*m_Scheduler), left);
        // The head is handed out and stays queued.
        QCOMPARE(Assigned(m_Scheduler->m_FirstThread), m_Agents.value(left.first()));
        QVERIFY(!Assigned(m_Scheduler->m_SecondThread));
    }

    // A page object may delete itself when it leaves the queue; the scheduler
    // must not touch it again (the sanitizer watches).
    void droppedAgentsMayDeleteThemselves()
    {
        QList<TestAgent*> agents;
        for (int i = 0; i < 5; ++i) {
            auto* agent = new TestAgent(QStringLiteral("N%1").arg(i), &m_Log);
            agent->m_NoLongerNeeded = true;
            agent->m_DeleteWhenDequeued = true;
            agents << agent;
            m_Scheduler->Enqueue(agent);
        }
        int count = 0;
        m_Scheduler->DoingOrHaveDoneSomething(count);
        QCOMPARE(count, 1);
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")), (QStringList{"N4", "N3", "N2", "N1"}));
        // The head went to the thread; shutting down lets it go too.
        m_Scheduler->Destroy();
        QCOMPARE(m_Log.named(QStringLiteral("dequeued")).size(), 5);
        QCOMPARE(m_Scheduler->QueuedCount(), 0);
    }

    // While the first thread holds an agent, every tick wakes it again and no
    // idle handler runs; nothing more is handed out.
    void heldAgentBlocksHandlers()
    {
        QList<int> calls;
        TestHandler handler(0, &calls);
        m_Scheduler->RegisterIdleHandler(handler.Handler(), 0);
        m_Scheduler->Enqueue(MakeAgent({QStringLiteral("N1")}));
        m_Scheduler->Enqueue(MakeAgent({QStringLiteral("N2")}));

        for (int tick = 0; tick < 3; ++tick)
            m_Scheduler->WakeUp();
        QCOMPARE(Assigned(m_Scheduler->m_FirstThread), m_Agents.value(QStringLiteral("N1")));
        QVERIFY(calls.isEmpty());

        // Once the queue is empty (the held agent was dropped by its owner's
        // release), the handlers run again.
        m_Agents.value(QStringLiteral("N1"))->m_NoLongerNeeded = true;
        m_Agents.value(QStringLiteral("N2"))->m_NoLongerNeeded = true;
        m_Scheduler->WakeUp();
        QCOMPARE(QueueNames(*m_Scheduler), QStringList{"N1"});
        // Leaving the queue, the held agent leaves the idle thread too.
        m_Scheduler->Dequeue(m_Agents.value(QStringLiteral("N1")));
        QVERIFY(!Assigned(m_Scheduler->m_FirstThread));
        m_Scheduler->WakeUp();
        QCOMPARE(calls, QList<int>{0});
        QCOMPARE(handler.m_Scheduler, m_Scheduler.get());
    }

    void emptyQueueWithoutHandlersDoesNothing()
    {
        int count = -1;
        QVERIFY(!m_Scheduler->DoingOrHaveDoneSomething(count));
        QCOMPARE(count, 0);
        m_Scheduler->WakeUp();
        QCOMPARE(m_Scheduler->m_RoundRobin, 0);
        QVERIFY(!Assigned(m_Scheduler->m_FirstThread));
    }

    // Three handlers start at 1, 2, 0, 1, ...; an inactive one is passed over
    // for the next active one; the counter wraps at 256, not at the count.
    void handlersTakeTurns()
    {
        QList<int> calls;
        TestHandler h0(0, &calls);
        TestHandler h1(1, &calls);
        TestHandler h2(2, &calls);
        for (TestHandler* handler : {&h0, &h1, &h2})
            m_Scheduler->RegisterIdleHandler(handler->Handler(), 0);

        for (int tick = 0; tick < 5; ++tick)
            m_Scheduler->WakeUp();
        QCOMPARE(calls, (QList<int>{1, 2, 0, 1, 2}));

        calls.clear();
        m_Scheduler->ActivateIdleLoad(1, false);
        for (int tick = 0; tick < 3; ++tick)
            m_Scheduler->WakeUp();
        QCOMPARE(calls, (QList<int>{0, 2, 2}));

        calls.clear();
        m_Scheduler->ActivateIdleLoad(1, true);
        m_Scheduler->m_RoundRobin = 254;
        for (int tick = 0; tick < 3; ++tick)
            m_Scheduler->WakeUp();
        // 255 % 3 = 0, then the wrap to 0 starts at index 0 again.
        QCOMPARE(calls, (QList<int>{0, 0, 1}));

        calls.clear();
        for (unsigned long id = 0; id < 3; ++id)
            m_Scheduler->ActivateIdleLoad(id, false);
        m_Scheduler->WakeUp();
        QVERIFY(calls.isEmpty());
    }

    void handlerIdsAndUnregistering()
    {
        QList<int> calls;
        TestHandler h0(0, &calls);
        TestHandler h1(1, &calls);
        QCOMPARE(m_Scheduler->RegisterIdleHandler(h0.Handler(), 0), 0UL);
        QCOMPARE(m_Scheduler->RegisterIdleHandler(h1.Handler(), 7), 1UL);
        QCOMPARE(m_Scheduler->m_Handlers.at(1)->m_Argument, 7);

        m_Scheduler->UnRegisterIdleHandler(0);
        QCOMPARE(m_Scheduler->m_Handlers.size(), 1);
        m_Scheduler->UnRegisterIdleHandler(0);
        m_Scheduler->UnRegisterIdleHandler(42);
        m_Scheduler->ActivateIdleLoad(42, false);
        QCOMPARE(m_Scheduler->m_Handlers.size(), 1);
        QVERIFY(m_Scheduler->m_Handlers.first()->m_Active);
        // Ids are never given twice.
        QCOMPARE(m_Scheduler->RegisterIdleHandler(h0.Handler(), 0), 2UL);

        m_Scheduler->WakeUp();
        m_Scheduler->WakeUp();
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.contains(0) && calls.contains(1));
    }

    // A handler that asks for more asks the application for an idle run as
    // soon as nothing waits; one that does not, leaves it to the tick.
    void handlerAskingForMoreAsksForAnIdleRunSoon_data()
    {
        QTest::addColumn<bool>("more");
        QTest::newRow("asks for more") << true;
        QTest::newRow("does not") << false;
    }

    void handlerAskingForMoreAsksForAnIdleRunSoon()
    {
        QFETCH(bool, more);

        QList<int> calls;
        TestHandler handler(0, &calls);
        handler.m_AskForMore = more;
        m_Scheduler->RegisterIdleHandler(handler.Handler(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!App()->IdleRunAsked(), kTimeoutMs);
        for (int tick = 0; tick < 3; ++tick)
            m_Scheduler->WakeUp();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(App()->IdleRunAsked(), more);
        // The idle run it asked for comes without a tick, and takes the request.
        QTRY_VERIFY_WITH_TIMEOUT(!App()->IdleRunAsked(), kTimeoutMs);
    }

    // A queued page asks for an idle run at once: a free thread takes it
    // at the next quiet moment, not a tick away.
    void enqueueAsksForAnIdleRunSoon()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!App()->IdleRunAsked(), kTimeoutMs);
        auto* agent = MakeAgent({QStringLiteral("N1")});
        agent->m_NoLongerNeeded = true;
        m_Scheduler->Enqueue(agent);
        QVERIFY(App()->IdleRunAsked());
        QTRY_VERIFY_WITH_TIMEOUT(!App()->IdleRunAsked(), kTimeoutMs);
    }

    void dequeueTellsOnlyQueuedAgents_data()
    {
        QTest::addColumn<bool>("definitely");
        QTest::newRow("dequeue") << false;
        QTest::newRow("definitely") << true;
    }

    void dequeueTellsOnlyQueuedAgents()
    {
        QFETCH(bool, definitely);
        TestAgent* queued = MakeAgent({QStringLiteral("N1")});
        TestAgent* stranger = MakeAgent({QStringLiteral("N2")});
        m_Scheduler->Enqueue(queued);
        for (TestAgent* agent : {queued, stranger}) {
            if (definitely)
                m_Scheduler->DefinetlyDequeue(agent);
            else
                m_Scheduler->Dequeue(agent);
        }
        QCOMPARE(m_Log.entries(), (QStringList{"N1:queued", definitely ? "N1:dequeued-definitely" : "N1:dequeued"}));
        QCOMPARE(m_Scheduler->QueuedCount(), 0);
    }

    // Event 1110 runs the first thread's pending GUI-thread step; others are
    // ignored.
    void event1110RunsThePendingStep()
    {
        TestAgent* agent = MakeAgent({QStringLiteral("N1")});
        m_Scheduler->Enqueue(agent);
        m_Scheduler->WakeUp();
        QCOMPARE(Assigned(m_Scheduler->m_FirstThread), agent);
        {
            QMutexLocker lock(&m_Scheduler->m_FirstThread->StateMutex());
            m_Scheduler->m_FirstThread->m_PendingStep =
                static_cast<void (QObject::*)()>(&CLoadThread::BeforeLoading);
        }
        QEvent other(QEvent::Type(1111));
        QCoreApplication::sendEvent(m_Scheduler.get(), &other);
        QEvent runStep(CustomEvent::RunLoadThreadStep);
        QCoreApplication::sendEvent(m_Scheduler.get(), &runStep);
        QCOMPARE(m_Log.entries(), (QStringList{"N1:queued", "N1:before"}));
    }

private:
    TestAgent* MakeAgent(const AgentEntry& entry)
    {
        auto* agent = new TestAgent(entry.name, &m_Log, entry.listening);
        agent->m_NoLongerNeeded = entry.unneeded;
        m_Agents.insert(entry.name, agent);
        return agent;
    }

    EventLog m_Log;
    std::unique_ptr<CLoadScheduler> m_Scheduler;
    QHash<QString, TestAgent*> m_Agents;
};

BREVADO_TEST_CLASS(TstLoadScheduler)

#include "tst_loadscheduler.moc"
