/*
 * Runs bodies written as lambdas on real CThread threads and steers them with semaphores, so a
 * test moves on when the thread has reached a known point and not after a guessed delay. A test
 * typically starts the thread, releases a semaphore to let the body go on, waits with a limit, and
 * then compares the atomics the body has set. Whatever a body captures by reference is declared
 * before its thread object or waited for, because the body may use it until the thread ends. The
 * deadline arithmetic is tested without threads, from a fixed current time given in data rows.
 */
#include "testsupport/TestSupport.h"

#include <atomic>
#include <functional>
#include <limits>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/time.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QtTest>

#include "Kernel/Thread/CThread.h"

// Checks the POSIX thread class: its start, wait and end, the record an
// orphaned thread keeps alive, the refused stack size, the cooperative
// suspend and terminate, and the deadlines its sleeps wait for.
class TstThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitOnNeverStartedThreadAnswersAtOnce();
    void startRunWaitRoundTrip_data();
    void startRunWaitRoundTrip();
    void waitTimesOutOnBlockedThread();
    void startWhileRunningWaitsForPreviousRun();
    void refusedStackSizeStartsNothing();
    void destroyedWhileRunningLeavesRecordToThread_data();
    void destroyedWhileRunningLeavesRecordToThread();
    void suspendPausesAtCheckpointUntilResumed();
    void terminateReleasesSuspendedThreadAndIsSeenByRun();
    void sleepDeadline_data();
    void sleepDeadline();
    void sleepsAtLeastTheTimeAsked_data();
    void sleepsAtLeastTheTimeAsked();
};

namespace {

// Generous limits: reaching one means the thread is stuck, not slow.
constexpr int StuckMs = 5000;

// A thread whose run() is a function given by the test. run() copies the
// function first, so a body that touches no member may outlive the object.
class ScriptedThread : public CThread
{
public:
    using Body = std::function<void(ScriptedThread&)>;

    explicit ScriptedThread(Body body, unsigned int stackSize = 0)
        : CThread(stackSize)
        , m_Body(std::move(body))
    {
    }

    using CThread::terminateRequested;
    using CThread::testSuspend;

protected:
    void run() override
    {
        // The captures live inside the function object, so calling m_Body directly would leave the
        // body reading freed captures once the object is deleted in mid-run. The copy sits on the
        // thread's own stack and lasts until the body returns.
        const Body body = m_Body;
        body(*this);
    }

private:
    Body m_Body;
};

// Released by a thread-local destructor, which runs only after the thread
// function has returned, so after the thread's last touch of its record.
struct ThreadEndSignal
{
    // Stays null until signalWhenThreadEnds sets it; the destructor then has nothing to release.
    QSemaphore* semaphore = nullptr;
    ~ThreadEndSignal()
    {
        if (semaphore)
            semaphore->release();
    }
};

void signalWhenThreadEnds(QSemaphore* semaphore)
{
    // Constructed when a thread first passes here, so only threads that call this function signal
    // their end. A second call on the same thread replaces the semaphore and does not add another
    // release.
    thread_local ThreadEndSignal endSignal;
    endSignal.semaphore = semaphore;
}

int schedulingPolicyOfCallingThread()
{
    // Keeps -1 if the query fails, since the result of the call is not looked at.
    int policy = -1;
    sched_param parameters{};
    pthread_getschedparam(pthread_self(), &policy, &parameters);
    return policy;
}

} // namespace

void TstThread::waitOnNeverStartedThreadAnswersAtOnce()
{
    ScriptedThread thread([](ScriptedThread&) {});
    QElapsedTimer timer;
    timer.start();
    // The limit of 60 s is far above the 1 s allowed below, so a wait that answers true but only
    // after blocking for long is still caught.
    QVERIFY(thread.wait(60000));
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(!thread.running());
    QVERIFY(!thread.finished());
}

void TstThread::startRunWaitRoundTrip_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<unsigned int>("stackSize");
    QTest::addColumn<bool>("exitMidway");

    QTest::newRow("returns") << -1 << 0u << false;
    QTest::newRow("own stack size") << -1 << 512u * 1024u << false;
    // The thread inherits its creator's scheduling, so asking for a
    // real-time priority neither fails for an ordinary user nor applies.
    QTest::newRow("priority asked") << 10 << 0u << false;
    QTest::newRow("exit midway") << -1 << 0u << true;
}

void TstThread::startRunWaitRoundTrip()
{
    QFETCH(int, priority);
    QFETCH(unsigned int, stackSize);
    QFETCH(bool, exitMidway);

    QSemaphore go;
    std::atomic<int> runs{0};
    std::atomic<bool> passedExit{false};
    // Differs from the -1 of a failed query, so a body that never ran cannot pass for one that
    // did.
    std::atomic<int> policy{-2};
    ScriptedThread thread(
        [&](ScriptedThread&) {
            policy = schedulingPolicyOfCallingThread();
            ++runs;
            go.acquire();
            // With exitMidway the thread ends inside this call, so passedExit keeps its false;
            // otherwise the body runs to its end and sets it.
            if (exitMidway)
                CThread::exit();
            passedExit = true;
        },
        stackSize);

    // Two rounds on one object show that it can be started again after a wait. Each round releases
    // go once and the body acquires it once, so the semaphore is back at 0 for the next round.
    for (int round = 1; round <= 2; ++round) {
        thread.start(priority);
        // The body cannot get past go yet, so the thread must count as running from the moment
        // start() returns, whether or not the body has begun.
        QVERIFY(thread.running());
        QVERIFY(!thread.finished());
        go.release();
        QVERIFY(thread.wait(StuckMs));
        QVERIFY(thread.finished());
        QVERIFY(!thread.running());
        // One run for each start: 1 after the first round, 2 after the second.
        QCOMPARE(runs.load(), round);
    }
    QCOMPARE(passedExit.load(), !exitMidway);
    // The body noted the policy of its own thread. It must equal that of the test's thread, also
    // in the row that asks for priority 10.
    QCOMPARE(policy.load(), schedulingPolicyOfCallingThread());
}

void TstThread::waitTimesOutOnBlockedThread()
{
    QSemaphore go;
    ScriptedThread thread([&](ScriptedThread&) { go.acquire(); });
    thread.start(-1);

    QElapsedTimer timer;
    timer.start();
    // The body is held by go, which nobody has released, so this wait can end only by its limit.
    QVERIFY(!thread.wait(100));
    // Asks for 90 ms of the 100, which leaves room for small differences between the clocks of the
    // wait and of the timer.
    QVERIFY(timer.elapsed() >= 90);
    QVERIFY(thread.running());
    QVERIFY(!thread.finished());

    // The body refers to go on this stack, so the thread has to be let through and waited for
    // before the test returns.
    go.release();
    QVERIFY(thread.wait(StuckMs));
}

void TstThread::startWhileRunningWaitsForPreviousRun()
{
    QSemaphore go;
    std::atomic<int> runs{0};
    std::atomic<int> completed{0};
    ScriptedThread thread([&](ScriptedThread&) {
        ++runs;
        go.acquire();
        ++completed;
    });
    thread.start(-1);

    // Another thread must release go, because the second start() blocks this one until the first
    // run is over.
    std::thread releaser([&go] {
        CThread::msleep(100);
        go.release();
    });
    QTest::ignoreMessage(QtWarningMsg, "Attempt to start a thread already running");
    thread.start(-1);
    releaser.join();

    // The first run was over before the second began on the same record.
    QCOMPARE(completed.load(), 1);
    // The only release so far went to the first run, so the second is held at or before its
    // acquire and cannot have ended yet.
    QVERIFY(thread.running());
    go.release();
    QVERIFY(thread.wait(StuckMs));
    QCOMPARE(runs.load(), 2);
    QCOMPARE(completed.load(), 2);
}

void TstThread::refusedStackSizeStartsNothing()
{
    std::atomic<int> runs{0};
    // Far below the smallest stack the platform allows.
    ScriptedThread thread([&](ScriptedThread&) { ++runs; }, 1u);

    // The text after the prefix is the system's error message, which differs between platforms, so
    // the pattern only asks that there is one.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^CThread::start: thread stack size error: .+")));
    thread.start(-1);
    QVERIFY(!thread.running());
    QVERIFY(!thread.finished());
    // A limit of 0 is enough, as there is no run to wait for.
    QVERIFY(thread.wait(0));
    // Watches for 50 ms, so that a thread started in spite of the error would have time to show
    // itself in runs.
    QVERIFY(TestSupport::staysTrueFor([&runs] { return runs == 0; }, 50));
}

void TstThread::destroyedWhileRunningLeavesRecordToThread_data()
{
    QTest::addColumn<bool>("suspended");

    QTest::newRow("running") << false;
    // Nobody could resume it once its object is gone.
    QTest::newRow("suspended") << true;
}

void TstThread::destroyedWhileRunningLeavesRecordToThread()
{
    QFETCH(bool, suspended);

    QSemaphore started;
    QSemaphore go;
    // Once the object is deleted nobody can call wait(), so this semaphore is the only sign of the
    // thread's end. The test must not return before it, as the body uses semaphores on this stack.
    QSemaphore ended;
    std::atomic<bool> passedCheckpoint{false};
    // The body touches only what the test owns: after the object's
    // destruction the thread may use its record and nothing else of it.
    auto* thread = new ScriptedThread([&started, &go, &ended, &passedCheckpoint, suspended](ScriptedThread& self) {
        signalWhenThreadEnds(&ended);
        if (suspended) {
            // The thread asks for its own suspension, which takes hold only at testSuspend().
            // Releasing started in between lets the test go on to poll for the parked state.
            self.suspend();
            started.release();
            self.testSuspend();
            passedCheckpoint = true;
        } else {
            started.release();
            go.acquire();
        }
    });
    thread->start(-1);
    // A release from inside the body proves that run() has already copied m_Body, so deleting the
    // object no longer pulls the function away from under it.
    QVERIFY(started.tryAcquire(1, StuckMs));
    // Deleting the object is only safe once the thread is parked: from then
    // on it touches nothing but its record.
    if (suspended)
        QTRY_VERIFY_WITH_TIMEOUT(thread->suspended(), StuckMs);

    QTest::ignoreMessage(QtWarningMsg, "CThread object destroyed while thread is still running.");
    delete thread;

    if (!suspended)
        go.release();
    // The thread ends and frees its record itself: the sanitizers report a
    // record freed twice, touched after freeing, or never freed.
    QVERIFY(ended.tryAcquire(1, StuckMs));
    // Set only in the suspended row, and only after testSuspend() has returned: the destruction
    // itself must have let the parked thread go on, as nothing here resumes it.
    QCOMPARE(passedCheckpoint.load(), suspended);
}

void TstThread::suspendPausesAtCheckpointUntilResumed()
{
    QSemaphore started;
    QSemaphore gate;
    std::atomic<bool> passed{false};
    ScriptedThread thread([&](ScriptedThread& self) {
        started.release();
        gate.acquire();
        self.testSuspend();
        passed = true;
    });
    thread.start(-1);
    QVERIFY(started.tryAcquire(1, StuckMs));

    // The body is still held by gate, so the request is surely in place before it reaches
    // testSuspend().
    thread.suspend();
    gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(thread.suspended(), StuckMs);
    QVERIFY(!passed.load());
    // A parked thread still counts as running; it has only paused.
    QVERIFY(thread.running());

    thread.resume();
    QVERIFY(thread.wait(StuckMs));
    QVERIFY(passed.load());
}

void TstThread::terminateReleasesSuspendedThreadAndIsSeenByRun()
{
    QSemaphore started;
    QSemaphore gate;
    // -1 means the body has not got past the checkpoint, 0 that it passed without a request to
    // terminate, 1 that it passed and saw one.
    std::atomic<int> sawRequest{-1};
    ScriptedThread thread([&](ScriptedThread& self) {
        started.release();
        gate.acquire();
        self.testSuspend();
        sawRequest = self.terminateRequested() ? 1 : 0;
    });
    thread.start(-1);
    QVERIFY(started.tryAcquire(1, StuckMs));
    thread.suspend();
    gate.release();
    // The gate is open, so only the suspension can keep the value at -1 for these 100 ms.
    QVERIFY(TestSupport::staysTrueFor([&sawRequest] { return sawRequest == -1; }, 100));

    thread.terminate();
    QVERIFY(thread.wait(StuckMs));
    QCOMPARE(sawRequest.load(), 1);

    // A new start forgets the request and any suspension.
    thread.start(-1);
    QVERIFY(started.tryAcquire(1, StuckMs));
    gate.release();
    QVERIFY(thread.wait(StuckMs));
    // The body passed testSuspend() without a resume() and found no request, so it stored 0 over
    // the 1 of the first run.
    QCOMPARE(sawRequest.load(), 0);
}

void TstThread::sleepDeadline_data()
{
    QTest::addColumn<char>("unit");
    QTest::addColumn<qint64>("nowSeconds");
    QTest::addColumn<qint64>("nowMicroseconds");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("nanoseconds");

    // After the unit come the current time in seconds and microseconds, the amount to sleep, and
    // the expected deadline in seconds and nanoseconds.
    const auto row = [](const char* name, char unit, qint64 s, qint64 us, quint64 amount, qint64 seconds,
                        qint64 nanoseconds) {
        QTest::newRow(name) << unit << s << us << amount << seconds << nanoseconds;
    };
    const qint64 largest = std::numeric_limits<time_t>::max();
    const auto longestWait = static_cast<quint64>(std::numeric_limits<unsigned long>::max());

    // 1500 ms is 1 s and 500000 us; 999999 + 500000 = 1499999 us carries one more second, which
    // gives 12 s and 499999 us, or 499999000 ns.
    row("ms: 1500 at 10 s 999999 us", 'm', 10, 999999, 1500, 12, 499999000);
    row("ms: none", 'm', 10, 250, 0, 10, 250000);
    row("ms: 999 at a whole second", 'm', 10, 0, 999, 10, 999000000);
    row("ms: whole seconds", 'm', 10, 123456, 3000, 13, 123456000);
    row("ms: 1 carries into the next second", 'm', 10, 999999, 1, 11, 999000);
    row("ms: longest", 'm', 10, 0, longestWait, 10 + qint64(longestWait / 1000), qint64(longestWait % 1000) * 1000000);
    row("s: 3", 's', 10, 5, 3, 13, 5000);
    row("s: none", 's', 10, 999999, 0, 10, 999999000);
    // The sum does not fit into time_t, so the seconds stop at its largest value while the 7 us
    // are kept as 7000 ns.
    row("s: longest does not wrap", 's', 10, 7, longestWait, largest, 7000);
    // 999999 + 1 is exactly one second, so it must carry: a timespec allows nanoseconds only up to
    // 999999999.
    row("us: 1 reaches the next second", 'u', 10, 999999, 1, 11, 0);
    // 600000 + 2500000 = 3100000 us, which is 3 s and 100000 us.
    row("us: 2.5 s", 'u', 10, 600000, 2500000, 13, 100000000);
    row("us: none", 'u', 10, 42, 0, 10, 42000);
    // 1 + 999998 = 999999 us, the largest sum that does not carry.
    row("us: below a second", 'u', 10, 1, 999998, 10, 999999000);
}

void TstThread::sleepDeadline()
{
    QFETCH(char, unit);
    QFETCH(qint64, nowSeconds);
    QFETCH(qint64, nowMicroseconds);
    QFETCH(quint64, amount);
    QFETCH(qint64, seconds);
    QFETCH(qint64, nanoseconds);

    timeval now{};
    now.tv_sec = static_cast<time_t>(nowSeconds);
    now.tv_usec = static_cast<suseconds_t>(nowMicroseconds);
    const auto value = static_cast<unsigned long>(amount);
    const timespec deadline = unit == 's'   ? CThread::sleepDeadline(now, value)
                              : unit == 'm' ? CThread::msleepDeadline(now, value)
                                            : CThread::usleepDeadline(now, value);
    QCOMPARE(qint64(deadline.tv_sec), seconds);
    QCOMPARE(qint64(deadline.tv_nsec), nanoseconds);
}

void TstThread::sleepsAtLeastTheTimeAsked_data()
{
    QTest::addColumn<char>("unit");
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<qint64>("nanoseconds");

    QTest::newRow("msleep 40") << 'm' << quint64(40) << qint64(40000000);
    QTest::newRow("usleep 25000") << 'u' << quint64(25000) << qint64(25000000);
    QTest::newRow("sleep 1") << 's' << quint64(1) << qint64(1000000000);
}

void TstThread::sleepsAtLeastTheTimeAsked()
{
    QFETCH(char, unit);
    QFETCH(quint64, amount);
    QFETCH(qint64, nanoseconds);

    QElapsedTimer timer;
    timer.start();
    const auto value = static_cast<unsigned long>(amount);
    if (unit == 's')
        CThread::sleep(value);
    else if (unit == 'm')
        CThread::msleep(value);
    else
        CThread::usleep(value);
    // Only the lower bound is checked, since a busy machine may wake the thread late. Comparing
    // nanoseconds keeps a sleep that falls short by a fraction of a millisecond from being rounded
    // away.
    QVERIFY2(timer.nsecsElapsed() >= nanoseconds, qPrintable(QString::number(timer.nsecsElapsed())));
}

BREVADO_TEST_CLASS(TstThread)

#include "tst_thread.moc"
