#ifndef BREVADO_KERNEL_THREAD_CTHREAD_H
#define BREVADO_KERNEL_THREAD_CTHREAD_H

// A thread class made directly on POSIX threads: derive from it, supply
// run(), make one (optionally with a stack size) and start() it. Threads are
// created detached, so wait() watches the end of run() instead of joining.
// Stopping and pausing are cooperative: terminate() and suspend() only ask,
// and run() honours them where it calls terminateRequested() and
// testSuspend(), so a thread is never stopped while it holds a lock.

#include <ctime>

#include <pthread.h>
#include <sys/time.h>

class QEvent;
class QObject;
struct CThreadInstance;

class CThread
{
public:
    CThread();
    explicit CThread(unsigned int stackSize);
    // Destroying the object while its thread runs leaves the thread's record
    // to the thread, which deletes it when run() ends. run() must then touch
    // nothing of the destroyed object any more.
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // priority -1 asks for nothing; any other value asks for first-in,
    // first-out scheduling at that priority, but the thread is made to
    // inherit its creator's scheduling, which overrides the request.
    virtual void start(int priority);

    // Answers true once the thread has ended, or at once when none runs;
    // false when time milliseconds pass first (ULONG_MAX waits for good).
    bool wait(unsigned long time);

    // Asks the thread to end; run() sees it through terminateRequested().
    // A suspended thread is woken so that it can see the request.
    void terminate();

    bool finished() const;
    bool running() const;

    // Asks the thread to pause at its next testSuspend(); resume() lets it go on.
    void suspend();
    void resume();
    // Whether the thread is paused in testSuspend() now.
    bool suspended() const;

    // Ends the calling thread; called from run(), the thread's record is
    // brought up to date as if run() had returned.
    static void exit();
    static pthread_t currentThread();
    static void postEvent(QObject* receiver, QEvent* event);

    // Block the calling thread at least the given time.
    static void sleep(unsigned long secs);
    static void msleep(unsigned long ms);
    static void usleep(unsigned long us);

    // The wall-clock instant each sleep waits for, counted from now. A
    // deadline beyond the range of time_t becomes its largest value.
    static timespec sleepDeadline(const timeval& now, unsigned long secs);
    static timespec msleepDeadline(const timeval& now, unsigned long ms);
    static timespec usleepDeadline(const timeval& now, unsigned long us);

protected:
    virtual void run() = 0;

    // For run(): whether terminate() has been called since the last start.
    bool terminateRequested() const;
    // For run(): pauses here while a suspension is pending, until resume(),
    // terminate() or the destruction of this object releases it.
    void testSuspend();

private:
    static void* start_thread(void* args);
    static void finish_thread(void* record);

    CThreadInstance* m_pInstance = nullptr;
};

#endif
