#ifndef BREVADO_KERNEL_CLOADTHREAD_H
#define BREVADO_KERNEL_CLOADTHREAD_H

#include <atomic>

#include <QElapsedTimer>
#include <QObject>
#include <QRecursiveMutex>

#include "Kernel/ILoadThread.h"
#include "Kernel/SharedTypes.h"
#include "Kernel/Thread/CXThread.h"

class CLoadScheduler;
class ILoadAgent;

// A background loader of page pictures, one agent at a time: each pass runs a
// preparing step on the GUI thread, the agent's threaded load on this thread
// and a closing step on the GUI thread that tells the page's listeners. The
// load scheduler makes two, assigns agents to the first only and stops both
// at shut-down; the application core starts them.
class CLoadThread : public CXThread, public ILoadThread
{
    Q_OBJECT

public:
    // State values.
    static constexpr int kIdle = -1;
    static constexpr int kBusy = 0;

    explicit CLoadThread(CLoadScheduler* scheduler);
    ~CLoadThread() override;

    using CXThread::start;
    // Clears the terminate flag and starts the run loop.
    void start();

    // The preparing GUI-thread step: the agent's SynBeforeThreadedLoad.
    void BeforeLoading();
    // The closing GUI-thread step: the agent's SynAfterThreadedLoad and
    // NotifyLoadEnded; unless the pass ended with status 3, the agent leaves
    // the queue and the assignment is cleared.
    void BroadcastImageListeners();
    // The agent's SynAfterThreadedLoad; nothing in the load path calls it.
    void AfterLoaded();

    // Asks the run loop to end at its next check; answers whether it has.
    bool Terminate();
    // True while the thread waits in its self-suspension or once it is asked
    // to end.
    bool Suspended() const;
    // Wakes the thread from its self-suspension.
    void ResumeThread();
    // Suspends the calling thread until it is woken; once the thread is asked
    // to end it releases the self-suspension instead.
    void SuspendThread();

    void MainThreadSynchronize(void (QObject::*function)()) override;
    // True once the pass has run long enough that what it read should be
    // shown, once the GUI thread waits for the thread (Hurry), and once the
    // thread is asked to end: a page kind that loads in pieces goes on
    // piece after piece until then. With kHurriedOnly, the last two only.
    bool AnyRequestWaiting(int hint) override;
    // Asks the pass under way to end after its current piece (or without it,
    // where the page kind can drop it); called by the GUI thread before it
    // waits for the thread to be idle.
    void Hurry();

    // The state (kIdle or kBusy), read under the state mutex.
    int getLoadFinishedAndWaiting() const;
    bool IsFinished() const { return m_Finished.load(); }

    // The state mutex: the scheduler holds it while it decides what to hand
    // out, so the thread cannot leave its suspension half-way through that
    // decision. Take it before the load queue's lock, never while holding it.
    QRecursiveMutex& StateMutex() const { return m_Mutex; }

    CLoadScheduler* m_Scheduler = nullptr;
    bool m_Loaded = false;
    // Guarded by m_Mutex.
    int m_State = kIdle;
    _ELoadStatus m_Status = eNotLoadable;
    // Written on the GUI thread while the thread is idle, under m_Mutex; the
    // thread reads it under m_Mutex when it leaves its suspension.
    ILoadAgent* m_Agent = nullptr;
    std::atomic<bool> m_Terminate{false};
    // The GUI-thread step the thread is about to request; read by the
    // scheduler's event 1110. Guarded by m_Mutex.
    void (QObject::*m_PendingStep)() = nullptr;
    std::atomic<bool> m_Finished{false};
    // How long a pass goes on reading pieces before it shows them: the idle
    // tick's interval, so a page in pieces shows its progress at least as
    // often as one piece a tick did.
    static constexpr int kPassShowsAfterMs = 100;
    // Sets that time for every load thread (a non-positive value: at once);
    // for tests, which must not depend on the clock.
    static void SetPassShowsAfter(int milliseconds);

protected:
    void run() override;

private:
    void SetState(int state);
    // Goes idle, suspends unless asked to end, then goes busy. With
    // askForWork the idle dispatch is asked to run soon, so the scheduler
    // gives the free thread its next pass without waiting for a tick.
    void IdleUntilWoken(bool askForWork = false);
    void RunOnGuiThread(void (CLoadThread::*step)());
    void PostToApplication(QEvent::Type type);
    // m_Agent, read under the state mutex.
    ILoadAgent* AssignedAgent() const;

    mutable QRecursiveMutex m_Mutex;
    // Set by Hurry, cleared once the thread is idle.
    std::atomic<bool> m_Hurried{false};
    // Started as each pass begins; the thread's own.
    QElapsedTimer m_PassClock;
    static inline std::atomic<int> s_PassShowsAfterMs{kPassShowsAfterMs};
};

#endif
