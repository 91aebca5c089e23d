#ifndef BREVADO_TESTS_KERNEL_LOADTESTSUPPORT_H
#define BREVADO_TESTS_KERNEL_LOADTESTSUPPORT_H

#include <atomic>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimerEvent>
#include <QtTest>

#include "Kernel/CApplication.h"
#include "Kernel/CIdlingClient.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CLoadThread.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/ILoadAgent.h"
#include "Kernel/Thread/CXThread.h"
#include "testsupport/TestSupport.h"

// Agents, handlers and helpers shared by the load scheduler's and the load
// threads' tests.
namespace LoadTest {

using TestSupport::kTimeoutMs;

inline bool OnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

inline CApplication* App()
{
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

// Every notification of every agent of one test, in the order they came, as
// "name:what"; written from the GUI thread and the load thread.
class EventLog
{
public:
    void add(const QString& entry)
    {
        QMutexLocker lock(&m_Mutex);
        m_Entries << entry;
    }
    QStringList entries() const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Entries;
    }
    // The entries that end with what, as the agents' names.
    QStringList named(const QString& what) const
    {
        QStringList names;
        const QString suffix = QLatin1Char(':') + what;
        for (const QString& entry : entries()) {
            if (entry.endsWith(suffix))
                names << entry.left(entry.size() - suffix.size());
        }
        return names;
    }
    void clear()
    {
        QMutexLocker lock(&m_Mutex);
        m_Entries.clear();
    }

private:
    mutable QMutex m_Mutex;
    QStringList m_Entries;
};

// An agent scripted by the test. Besides logging, it notes every breach of
// the contract the scheduler and the load thread owe a page object: steps on
// the wrong thread, a threaded load while not queued, a drop while loading,
// a second queueing without a dequeue in between.
class TestAgent : public ILoadAgent
{
public:
    TestAgent(const QString& name, EventLog* log, bool listening = false)
        : m_Name(name), m_Log(log), m_Listening(listening)
    {
    }

    void SynBeforeThreadedLoad() override
    {
        Expect(OnGuiThread(), "SynBeforeThreadedLoad off the GUI thread");
        if (m_OnBefore)
            m_OnBefore();
        Note(QStringLiteral("before"));
    }

    void SynAfterThreadedLoad() override
    {
        Expect(OnGuiThread(), "SynAfterThreadedLoad off the GUI thread");
        Note(QStringLiteral("after"));
    }

    _ELoadStatus ThreadedLoad(CXThread* thread) override
    {
        m_Loading = true;
        Expect(!OnGuiThread(), "ThreadedLoad on the GUI thread");
        Expect(m_Queued.load(), "ThreadedLoad while not queued");
        m_LoadedBy = thread;
        Note(QStringLiteral("load"));
        // Asked before the test learns that the pass runs.
        AskForRequests(thread);
        m_InLoad.release();
        // A gate keeps the pass inside its threaded load until the test opens
        // it, but never longer than a test's time limit.
        if (m_Gated)
            m_Gate.tryAcquire(1, m_GateLimitMs);
        AskForRequests(thread);
        _ELoadStatus status = eLoaded;
        {
            QMutexLocker lock(&m_ScriptMutex);
            if (!m_Statuses.isEmpty())
                status = m_Statuses.takeFirst();
        }
        ++m_Passes;
        m_Loading = false;
        return status;
    }

    bool NoLongerNeedToLoad() override { return m_NoLongerNeeded.load(); }
    bool IsImageListening() override { return m_Listening.load(); }

    void NotifyQueued() override
    {
        Expect(!m_Queued.exchange(true), "queued twice");
        Note(QStringLiteral("queued"));
    }

    void NotifyDeQueued(bool definitely) override
    {
        Expect(!m_Loading.load(), "dropped while its threaded load runs");
        Expect(m_Queued.exchange(false), "dequeued while not queued");
        Note(definitely ? QStringLiteral("dequeued-definitely") : QStringLiteral("dequeued"));
        // Like a page object giving back its last hold.
        if (m_DeleteWhenDequeued)
            delete this;
    }

    void NotifyUnloadable() override
    {
        Expect(!OnGuiThread(), "NotifyUnloadable on the GUI thread");
        Note(QStringLiteral("unloadable"));
    }

    void NotifyLoadEnded(bool loaded, _ELoadStatus status) override
    {
        Expect(OnGuiThread(), "NotifyLoadEnded off the GUI thread");
        Note(QStringLiteral("ended(%1,%2)").arg(loaded ? 1 : 0).arg(int(status)));
    }

    QString Peek(int) override { return m_Name; }

    void SetStatuses(const QList<_ELoadStatus>& statuses)
    {
        QMutexLocker lock(&m_ScriptMutex);
        m_Statuses = statuses;
    }
    void OpenGate() { m_Gate.release(); }
    // What the thread answered each time AnyRequestWaiting was asked (before
    // and after the gate of each pass), with m_AskForRequests set.
    QList<bool> RequestAnswers()
    {
        QMutexLocker lock(&m_ScriptMutex);
        return m_RequestAnswers;
    }
    // Processes events meanwhile: the pass's first GUI-thread step is served by
    // them.
    bool WaitUntilLoading()
    {
        return QTest::qWaitFor([this] { return m_InLoad.tryAcquire(); }, kTimeoutMs);
    }

    // Breaches of the contract, shared by every agent of a test run.
    static QStringList Breaches()
    {
        QMutexLocker lock(&s_BreachMutex);
        return s_Breaches;
    }
    static void ClearBreaches()
    {
        QMutexLocker lock(&s_BreachMutex);
        s_Breaches.clear();
    }

    const QString m_Name;
    EventLog* m_Log = nullptr;
    std::atomic<bool> m_Listening{false};
    std::atomic<bool> m_NoLongerNeeded{false};
    std::atomic<bool> m_Queued{false};
    std::atomic<bool> m_Loading{false};
    std::atomic<int> m_Passes{0};
    std::atomic<CXThread*> m_LoadedBy{nullptr};
    bool m_Gated = false;
    int m_GateLimitMs = kTimeoutMs;
    bool m_DeleteWhenDequeued = false;
    std::function<void()> m_OnBefore;
    bool m_AskForRequests = false;

private:
    void AskForRequests(CXThread* thread)
    {
        auto* loadThread = dynamic_cast<ILoadThread*>(thread);
        if (!m_AskForRequests || loadThread == nullptr)
            return;
        const bool waiting = loadThread->AnyRequestWaiting(0);
        QMutexLocker lock(&m_ScriptMutex);
        m_RequestAnswers << waiting;
    }

    void Note(const QString& what)
    {
        if (m_Log)
            m_Log->add(m_Name + QLatin1Char(':') + what);
    }
    void Expect(bool condition, const char* breach)
    {
        if (condition)
            return;
        QMutexLocker lock(&s_BreachMutex);
        s_Breaches << m_Name + QStringLiteral(": ") + QLatin1String(breach);
    }

    QMutex m_ScriptMutex;
    QList<_ELoadStatus> m_Statuses;
    QList<bool> m_RequestAnswers;
    QSemaphore m_Gate;
    QSemaphore m_InLoad;

    static inline QMutex s_BreachMutex;
    static inline QStringList s_Breaches;
};

// An idle handler that counts its calls and may ask for more.
class TestHandler : public QObject
{
public:
    TestHandler(int index, QList<int>* calls) : m_Index(index), m_Calls(calls) {}

    void Run(QObject* scheduler, bool& more)
    {
        m_Scheduler = scheduler;
        m_Calls->append(m_Index);
        if (m_Log)
            m_Log->add(QStringLiteral("H%1:run").arg(m_Index));
        if (m_OnRun)
            m_OnRun();
        more = m_AskForMore;
    }

    _SIdleHandler Handler() { return {this, static_cast<IdleHandlerFunction>(&TestHandler::Run)}; }

    int m_Index = 0;
    QList<int>* m_Calls = nullptr;
    bool m_AskForMore = false;
    QObject* m_Scheduler = nullptr;
    // Called in every call, before it answers m_AskForMore.
    std::function<void()> m_OnRun;
    // When set, each call is logged as "H<index>:run".
    EventLog* m_Log = nullptr;
};

// Counts the ticks of the application's idle timer (not the idle runs that
// RunIdleSoon asks for) while it is installed as an event filter.
class IdleTimerTicks : public QObject
{
public:
    IdleTimerTicks() { qApp->installEventFilter(this); }
    ~IdleTimerTicks() override { qApp->removeEventFilter(this); }
    IdleTimerTicks(const IdleTimerTicks&) = delete;
    IdleTimerTicks& operator=(const IdleTimerTicks&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == App() && event->type() == QEvent::Timer
            && static_cast<QTimerEvent*>(event)->timerId() == App()->IdleTimerId())
            ++m_Ticks;
        return false;
    }
    int m_Ticks = 0;
};

// Counts the idle ticks that reach the dispatcher's clients.
class TickCounter : public CIdlingClient
{
public:
    using CIdlingClient::CIdlingClient;
    void WakeUp() override { ++m_Ticks; }
    std::atomic<int> m_Ticks{0};
};

// Ends the process with a message when a test that uses threads is still
// running after the limit: a deadlock then shows as a failure of its own
// instead of a hang until the test runner gives up.
class Watchdog
{
public:
    explicit Watchdog(const char* what, int limitMs = 120000)
        : m_Thread(QThread::create([this, what, limitMs] {
              if (!m_Done.tryAcquire(1, limitMs))
                  qFatal("%s is still running after %d ms: a load thread or the GUI thread hangs", what, limitMs);
          }))
    {
        m_Thread->start();
    }
    ~Watchdog()
    {
        m_Done.release();
        if (m_Thread->wait(QDeadlineTimer(kTimeoutMs)))
            delete m_Thread;
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    QSemaphore m_Done;
    QThread* m_Thread = nullptr;
};

inline void EnsureIdleTimer()
{
    if (App()->IdleTimerId() == 0) {
        QEvent start(CustomEvent::StartIdleTimer);
        QCoreApplication::sendEvent(App(), &start);
    }
}

inline QStringList QueueNames(const CLoadScheduler& scheduler)
{
    QStringList names;
    QMutexLocker lock(&scheduler.m_Queue.mutex());
    for (int i = 0; i < scheduler.m_Queue.count(); ++i)
        names << static_cast<ILoadAgent*>(scheduler.m_Queue.at(i))->Peek(0);
    return names;
}

inline ILoadAgent* Assigned(const CLoadThread* thread)
{
    QMutexLocker lock(&thread->StateMutex());
    return thread->m_Agent;
}

} // namespace LoadTest

#endif
