/*
 * Plays the GUI thread against CXThread workers and checks their message queue, their suspension,
 * and the requests they have the GUI thread carry out. A request made with Synchonize is listed in
 * CApplication::m_SynList and runs when an event reaches the application object; the worker then
 * takes its record out and goes on. Tests that must control that moment poll without processing
 * events and deliver single events by hand, while others let the event loop serve the request. The
 * worker's step counter shows how far it has got at each point. A separate class checks which list
 * operations delete their objects.
 */
#include "testsupport/TestSupport.h"

#include <atomic>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/CXObList.h"
#include "Kernel/Thread/CXThread.h"

namespace {

using TestSupport::kTimeoutMs;

// A worker whose body the test gives; its GUI-thread request counts its runs
// and notes what it saw.
class TestWorker : public CXThread
{
    Q_OBJECT

public:
    // Waits here and not in a base class, because the thread still uses m_Body and the other
    // members, which are destroyed as soon as this destructor has finished.
    ~TestWorker() override { wait(QDeadlineTimer(kTimeoutMs)); }

    void run() override
    {
        if (m_Body)
            m_Body(*this);
        end();
    }

    // The request: runs on the GUI thread while the worker waits in Synchonize.
    void OnGuiThread()
    {
        // The plain members are written here on the GUI thread, where the tests also read them, so
        // only m_Step and m_Answer, which the worker writes, need to be atomic.
        ++m_GuiRuns;
        m_RanOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // 1 shows that the worker is still inside Synchonize; 2 would mean that it went on without
        // waiting for the request.
        m_StepSeenByRequest = m_Step.load();
        if (m_OnGui)
            m_OnGui();
    }

    // Synchonize with OnGuiThread, then step 2.
    void RequestOnce()
    {
        m_Step = 1;
        // The cast makes a pointer to a TestWorker method pass as one of QObject. That is valid
        // only as long as it is called on an object that really is a TestWorker.
        m_Answer = Synchonize(static_cast<void (QObject::*)()>(&TestWorker::OnGuiThread));
        m_Step = 2;
    }

    std::function<void(TestWorker&)> m_Body;
    // Called on the GUI thread from within the request. The tests set it before they start the
    // worker.
    std::function<void()> m_OnGui;
    std::atomic<int> m_Step{0};
    std::atomic<bool> m_Answer{false};
    int m_GuiRuns = 0;
    bool m_RanOnGuiThread = false;
    int m_StepSeenByRequest = -1;
};

// A thread message that counts how many of its kind are alive.
class CountedMessage : public CThreadMessageEvent
{
public:
    // ThreadMessage adds 1000 to the command, so command 7 travels as event type 1007.
    explicit CountedMessage(int command) : CThreadMessageEvent(CustomEvent::ThreadMessage(command), 0, 0)
    {
        ++s_Alive;
    }
    ~CountedMessage() override { --s_Alive; }

    // A plain int is enough, since these messages are created and freed on the test's thread for a
    // worker that is never started.
    static int s_Alive;
};

int CountedMessage::s_Alive = 0;

// Polls without processing events, so that no event reaches the application
// object (and serves a request) while the test waits.
bool WaitWithoutEvents(const std::function<bool()>& condition)
{
    // The condition is tested before the deadline, so one that already holds succeeds without any
    // sleep.
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

int RequestCount()
{
    // Workers add and remove their records from their own threads, so the count is read under the
    // list's mutex.
    QMutexLocker lock(&CApplication::m_SynList.mutex());
    return CApplication::m_SynList.count();
}

// One event delivered to the application object; it serves at most one request.
void DeliverOneEvent()
{
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack, and a
    // request it serves has run by the time the call returns.
    QEvent empty(CustomEvent::Empty);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &empty);
}

} // namespace

// The slots run on the GUI thread. Blocking it in a plain wait also keeps requests from being
// served, which the tests use to hold a worker inside Synchonize.
class TstWorkerThread : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Requests are served by the events that reach the application object;
        // the idle tick brings one every 100 ms.
        auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
        // The application object is shared by the tests and init() runs before each of them, so
        // the timer is asked for only while there is none.
        if (application->IdleTimerId() == 0) {
            QEvent start(CustomEvent::StartIdleTimer);
            QCoreApplication::sendEvent(application, &start);
        }
    }

    // A request left in the list would be served during a later test, when its worker is already
    // gone.
    void cleanup() { QCOMPARE(RequestCount(), 0); }

    void peekReadsOnlyTheHead_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<bool>("withParameters");
        QTest::addColumn<int>("answer");

        QTest::newRow("below the range") << 999 << true << 0;
        QTest::newRow("first number") << 1000 << true << 1;
        // The calls below pass 1000 and 1100 as limits, yet 1300 is answered and 1301 is not: the
        // range that counts is 1000 to 1300, whatever limits are passed.
        QTest::newRow("last number") << 1300 << true << 1;
        QTest::newRow("above the range") << 1301 << true << 0;
        QTest::newRow("ordinary event type") << int(QEvent::Timer) << false << 0;
        // A bare QEvent carries no parameters, so both must be read as 0.
        QTest::newRow("in range, no parameters") << 1050 << false << 1;
    }

    void peekReadsOnlyTheHead()
    {
        QFETCH(int, head);
        QFETCH(bool, withParameters);
        QFETCH(int, answer);

        TestWorker worker;
        const auto type = QEvent::Type(head);
        // The queue takes over the event and frees it, so nothing is deleted here. The worker is
        // never started, which leaves this thread as the only reader.
        worker.PostThreadEvent(withParameters ? new CThreadMessageEvent(type, 11, 12) : new QEvent(type));
        worker.PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(7), 70, 71));

        tagWMSG message;
        // The false leaves the message in the queue, which the repeated read further down relies
        // on.
        QCOMPARE(worker.PeekMessage(&message, 1000, 1100, false), answer);
        if (answer == 0) {
            // The head blocks the queue: nothing behind it is ever read.
            QCOMPARE(worker.PeekMessage(&message, 1000, 1100, true), 0);
            QCOMPARE(message.m_Message, 0);
            return;
        }
        const unsigned long param1 = withParameters ? 11 : 0;
        const unsigned long param2 = withParameters ? 12 : 0;
        QCOMPARE(message.m_Message, head);
        QCOMPARE(message.m_Param1, param1);
        QCOMPARE(message.m_Param2, param2);

        // Without removal the same head answers again; with it, the next follows.
        tagWMSG again;
        // This read removes the head but still returns it, because the first one left it in place.
        QCOMPARE(worker.PeekMessage(&again, 1000, 1100, true), 1);
        QCOMPARE(again.m_Message, head);
        QCOMPARE(worker.PeekMessage(&again, 1000, 1100, true), 1);
        QCOMPARE(again.m_Message, 1007);
        QCOMPARE(again.m_Param1, 70UL);
        QCOMPARE(again.m_Param2, 71UL);
        QCOMPARE(worker.PeekMessage(&again, 1000, 1100, true), 0);
    }

    void messagesLeftQueuedAreFreed()
    {
        {
            TestWorker worker;
            for (int command = 1; command <= 3; ++command)
                worker.PostThreadEvent(new CountedMessage(command));
            QCOMPARE(CountedMessage::s_Alive, 3);
            tagWMSG message;
            // Removing a message also frees it, which takes the count from 3 to 2. The limits 0
            // and 0 do not keep it from being read.
            QCOMPARE(worker.PeekMessage(&message, 0, 0, true), 1);
            QCOMPARE(CountedMessage::s_Alive, 2);
        }
        // The worker's destructor has freed the two messages nobody read.
        QCOMPARE(CountedMessage::s_Alive, 0);
    }

    // The worker reads its queue in order and suspends itself whenever it is
    // empty; the GUI thread posts in two batches and wakes it after each.
    void workerReadsPostedMessagesInOrder()
    {
        // Only the worker touches the list until wait() has returned, so it needs no lock. It is
        // declared before the worker so that it outlives the thread.
        QList<tagWMSG> received;
        TestWorker worker;
        worker.m_Body = [&received](TestWorker& self) {
            while (received.size() < 5) {
                tagWMSG message;
                while (self.PeekMessage(&message, 1000, 1100, true))
                    received.append(message);
                self.m_Step = int(received.size());
                // Suspends only while messages are still due. After the fifth nobody would wake
                // the worker again.
                if (received.size() < 5)
                    self.Wait(false);
            }
        };
        worker.start(10);

        // Makes sure that the worker has found its queue empty and is asleep before the first
        // batch is posted.
        QVERIFY(WaitWithoutEvents([&worker] { return worker.IsSuspended(); }));
        for (int command = 1; command <= 3; ++command)
            worker.PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(command), command, command * 10));
        worker.WakeUp(false);
        // IsSuspended() alone could still report the first suspension just after WakeUp; the step
        // of 3 shows that the batch has been read.
        QVERIFY(WaitWithoutEvents([&worker] { return worker.m_Step == 3 && worker.IsSuspended(); }));
        for (int command = 4; command <= 5; ++command)
            worker.PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(command), command, command * 10));
        worker.WakeUp(false);
        QVERIFY(worker.wait(QDeadlineTimer(kTimeoutMs)));

        QCOMPARE(received.size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Message i came from command i + 1: the first is 1001 with 1 and 10, the last 1005
            // with 5 and 50.
            QCOMPARE(received.at(i).m_Message, 1001 + i);
            QCOMPARE(received.at(i).m_Param1, static_cast<unsigned long>(i + 1));
            QCOMPARE(received.at(i).m_Param2, static_cast<unsigned long>((i + 1) * 10));
        }
    }

    void suspendedWorkerWaitsUntilWoken()
    {
        TestWorker worker;
        worker.m_Body = [](TestWorker& self) {
            self.m_Step = 1;
            self.Wait(false);
            self.m_Step = 2;
        };
        worker.start(-1);
        QVERIFY(WaitWithoutEvents([&worker] { return worker.IsSuspended(); }));
        // Gives a worker that did not really stop the time to reach step 2.
        QThread::msleep(50);
        QCOMPARE(worker.m_Step.load(), 1);
        QVERIFY(worker.IsSuspended());

        worker.WakeUp(false);
        QVERIFY(worker.wait(QDeadlineTimer(kTimeoutMs)));
        QCOMPARE(worker.m_Step.load(), 2);
        QVERIFY(!worker.IsSuspended());
    }

    void requestRunsOnGuiThreadWhileWorkerWaits()
    {
        // Compared as a difference, so threads that already count as running do not matter.
        const int runningBefore = CApplication::m_app->m_RunningThreads;
        TestWorker worker;
        worker.m_Body = [](TestWorker& self) { self.RequestOnce(); };
        worker.start(10);
        // The count has risen by the time start() returns, without waiting for the body to begin.
        QCOMPARE(CApplication::m_app->m_RunningThreads, runningBefore + 1);

        // The application's own idle ticks serve the request.
        QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), kTimeoutMs);
        QCOMPARE(worker.m_GuiRuns, 1);
        QVERIFY(worker.m_RanOnGuiThread);
        QCOMPARE(worker.m_StepSeenByRequest, 1);
        QVERIFY(worker.m_Answer.load());
        QCOMPARE(worker.m_Step.load(), 2);
        QCOMPARE(CApplication::m_app->m_RunningThreads, runningBefore);
    }

    // An event delivered to the application object from inside a running
    // request finds the request still at the head of the list.
    void requestRunsOnceWhenEventsArriveDuringIt()
    {
        TestWorker worker;
        worker.m_Body = [](TestWorker& self) { self.RequestOnce(); };
        worker.m_OnGui = [&worker] {
            // A request wrongly run a second time returns here, so the mistake shows as a count of
            // 2 and not as endless recursion.
            if (worker.m_GuiRuns > 1)
                return;
            // Tries both ways an event can arrive during the request: sent directly, and posted
            // and then taken from the event loop.
            DeliverOneEvent();
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(CustomEvent::Empty));
            QCoreApplication::processEvents();
        };
        worker.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), kTimeoutMs);
        QCOMPARE(worker.m_GuiRuns, 1);
    }

    void twoWorkersAreServedInOrderAtTwoEvents()
    {
        QStringList served;
        TestWorker first;
        TestWorker second;
        first.m_Body = second.m_Body = [](TestWorker& self) { self.RequestOnce(); };
        first.m_OnGui = [&served] { served << QStringLiteral("first"); };
        second.m_OnGui = [&served] { served << QStringLiteral("second"); };

        first.start(10);
        // The second worker starts only when the first request is listed, which fixes their order
        // in the list.
        QVERIFY(WaitWithoutEvents([] { return RequestCount() == 1; }));
        second.start(10);
        QVERIFY(WaitWithoutEvents([] { return RequestCount() == 2; }));

        DeliverOneEvent();
        QCOMPARE(served, QStringList{QStringLiteral("first")});
        // The second request waits until the first worker has taken its record out.
        QVERIFY(WaitWithoutEvents([] { return RequestCount() == 1; }));
        // Waiting this way processes no events, so the second request must still be unserved when
        // the list is compared again.
        QVERIFY(first.wait(QDeadlineTimer(kTimeoutMs)));
        QCOMPARE(served, QStringList{QStringLiteral("first")});

        DeliverOneEvent();
        QCOMPARE(served, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QVERIFY(second.wait(QDeadlineTimer(kTimeoutMs)));
    }

    void wakingSuspensionDoesNotReleaseARequest()
    {
        TestWorker worker;
        worker.m_Body = [](TestWorker& self) { self.RequestOnce(); };
        worker.start(10);
        // A worker waiting in Synchonize also reports itself as suspended, so both conditions
        // together show that it is listed and asleep.
        QVERIFY(WaitWithoutEvents([&worker] { return RequestCount() == 1 && worker.IsSuspended(); }));

        // This wakes only a worker stopped by Wait. One that waits for its request must stay
        // asleep until the request has run, as the unchanged step and run count show.
        worker.WakeUp(false);
        QThread::msleep(50);
        QVERIFY(worker.IsSuspended());
        QCOMPARE(worker.m_Step.load(), 1);
        QCOMPARE(worker.m_GuiRuns, 0);

        DeliverOneEvent();
        QVERIFY(worker.wait(QDeadlineTimer(kTimeoutMs)));
        QCOMPARE(worker.m_GuiRuns, 1);
        QCOMPARE(worker.m_Step.load(), 2);
    }

    void requestFromGuiThreadIsRefused()
    {
        TestWorker worker;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused on the GUI thread")));
        // The GUI thread would be waiting for itself to serve the request, so the call has to
        // answer false at once, with nothing run and nothing listed.
        QVERIFY(!worker.Synchonize(static_cast<void (QObject::*)()>(&TestWorker::OnGuiThread)));
        QCOMPARE(worker.m_GuiRuns, 0);
        QCOMPARE(RequestCount(), 0);
    }
};

// The owning pointer lists: removal deletes, taking out does not.
class TstObjectLists : public QObject
{
    Q_OBJECT

private slots:
    void removeDeletesTakeDoesNot()
    {
        auto* removedByIndex = new QObject;
        auto* removedByPointer = new QObject;
        auto* takenByIndex = new QObject;
        auto* takenByPointer = new QObject;
        auto* leftInList = new QObject;
        // A QPointer turns null when its object is deleted, which shows deletion without touching
        // the object.
        const QPointer<QObject> watch[] = {removedByIndex, removedByPointer, takenByIndex, takenByPointer, leftInList};
        // Declared outside the list's scope, so the objects taken out survive the list and are
        // freed when the test ends.
        std::unique_ptr<QObject> keptOne;
        std::unique_ptr<QObject> keptTwo;
        {
            CThreadList list;
            list.append(removedByPointer);
            list.append(takenByIndex);
            list.append(takenByPointer);
            list.prepend(removedByIndex);
            // An index past the end appends, so the object lands at 4, behind the prepended one
            // and the three appended ones.
            list.insert(99, leftInList);
            QCOMPARE(list.count(), 5);
            QCOMPARE(list.at(4), leftInList);
            QVERIFY(!list.at(5));

            QVERIFY(list.removeAt(0));
            QVERIFY(watch[0].isNull());
            QVERIFY(list.remove(removedByPointer));
            QVERIFY(watch[1].isNull());
            QVERIFY(!list.remove(removedByPointer));

            keptOne.reset(list.takeAt(list.indexOf(takenByIndex)));
            // take() answers only whether the object was found, so the test picks up ownership
            // through the pointer it already holds.
            QVERIFY(list.take(takenByPointer));
            keptTwo.reset(takenByPointer);
            QVERIFY(!list.take(takenByPointer));
            QVERIFY(!list.takeAt(7));
            QVERIFY(watch[2] && watch[3]);
            QCOMPARE(list.count(), 1);
        }
        // The one object still in the list was deleted along with it.
        QVERIFY(watch[4].isNull());
        QVERIFY(watch[2] && watch[3]);
    }
};

BREVADO_TEST_CLASS(TstWorkerThread)
BREVADO_TEST_CLASS(TstObjectLists)

#include "tst_workerthread.moc"
