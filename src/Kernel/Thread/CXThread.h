#ifndef BREVADO_KERNEL_THREAD_CXTHREAD_H
#define BREVADO_KERNEL_THREAD_CXTHREAD_H

#include <atomic>

#include <QEvent>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include "Kernel/CustomEvents.h"

class CThreadList;
class CXThread;

// One thread message as PeekMessage hands it out: the message number and the
// two parameters its CThreadMessageEvent carried.
struct tagWMSG
{
    qint32 m_Message = 0;
    unsigned long m_Param1 = 0;
    unsigned long m_Param2 = 0;
};

// A worker's own message queue: posted events in order, owned by the queue.
// Any thread appends; the worker reads the head. Each operation takes the
// queue's own (non-recursive) lock. CXThread holds one.
class CEventList
{
public:
    CEventList() = default;
    virtual ~CEventList();

    CEventList(const CEventList&) = delete;
    CEventList& operator=(const CEventList&) = delete;

    // The queue owns the event from now on.
    void append(QEvent* event);
    // When the head's number lies in the thread-message range, copies it into
    // message (when given) and, with remove, deletes it from the queue;
    // answers whether it did. Every message behind the head stays unread.
    bool peekHead(tagWMSG* message, bool remove);
    int count() const;

private:
    mutable QMutex m_Mutex;
    QList<QEvent*> m_List;
};

// One GUI-thread request of a worker: the worker object, the member function
// to run on it, and its progress. The worker makes it in Synchonize, appends
// it to CApplication::m_SynList and deletes it once it has run; the flags are
// read and written under that list's mutex only.
class CThreadSynParameter : public QObject
{
    Q_OBJECT

public:
    CThreadSynParameter(CXThread* thread, void (QObject::*function)());

    CXThread* m_Thread = nullptr;
    void (QObject::*m_Function)() = nullptr;
    bool m_Done = false;
    // Set while the GUI thread runs the function, so that an event delivered
    // from inside the function does not run it a second time.
    bool m_Running = false;
};

// The base of the program's long-lived workers (load threads, animation
// thread). A subclass supplies run(), starts itself with start(int) and ends
// run() with end(). It gets:
// - a message queue other threads post to (PostThreadEvent) and that the
//   worker reads at its head (PeekMessage);
// - self-suspension: the worker calls Wait(false), any thread WakeUp(false);
// - a synchronous request: Synchonize runs a member function of the worker
//   object on the GUI thread while the worker waits; the application object
//   serves one request per event that reaches it;
// - the process-wide count of running workers in CApp.
// Delete a worker only after its run() has returned. A subclass that declares
// its own start() adds `using CXThread::start;` to keep start(int) visible.
class CXThread : public QThread
{
    Q_OBJECT

public:
    CXThread();
    // Deletes every message still queued.
    ~CXThread() override;

    // Counts the worker as running and starts run(). The priority is not
    // applied: every worker runs at the default priority.
    void start(int priority);
    // Counts the worker as ended; the last step of every run().
    void end();

    // Appends a message (usually a CThreadMessageEvent numbered 1000 + command)
    // to the queue, which owns it from then on. Any thread.
    void PostThreadEvent(QEvent* event);
    // 1 when the head message is numbered 1000 to 1300: fills message and, with
    // remove, deletes the head. 0 for an empty queue or any other head, which
    // then stays where it is. first and last are not consulted.
    int PeekMessage(tagWMSG* message, long first, long last, bool remove);

    // Called by the worker on itself: sets the request flag (true) or the
    // suspend flag (false), then blocks until both flags are clear. The flag is
    // set by this call, so a WakeUp given before it is not remembered. An idle
    // worker may stay here for the whole run; a request that has waited 30 s is
    // reported as a stuck GUI thread (and again every 30 s) but keeps waiting,
    // since going on without it would skip the GUI-thread step.
    void Wait(bool request);
    // Clears the request flag (true) or the suspend flag (false) and wakes the
    // worker; a worker that still has the other flag set waits on. Any thread.
    void WakeUp(bool request);
    // Blocks the calling thread while either flag is set, without setting one.
    void threadsuspend();
    // Called by the worker on itself: sets the suspend flag without blocking.
    // A WakeUp(false) given from now on clears it, so the threadsuspend that
    // follows does not block: a worker that tells others it is about to
    // suspend loses no wake-up that answers it.
    void PrepareSuspend();
    // Whether the worker is blocked in Wait or threadsuspend right now.
    bool IsSuspended() const { return m_Suspended.load(); }

    // Runs function on this worker object on the GUI thread and returns once it
    // has run, answering true. Called only by the worker itself: on the GUI
    // thread, or without the program's application object, nobody could serve
    // the request, so it is refused with a warning and answers false.
    // The function is cast from the worker's own class:
    // Synchonize(static_cast<void (QObject::*)()>(&CLoadThread::BeforeLoading)).
    bool Synchonize(void (QObject::*function)());

private:
    // Called with m_SuspendMutex held: blocks while a flag is set. A request
    // that waits much longer than any event interval is reported, not abandoned.
    void WaitWhileFlagged();

    CEventList m_Queue;
    QMutex m_SuspendMutex;
    QWaitCondition m_WakeCondition;
    bool m_Suspend = false;
    bool m_Request = false;
    std::atomic<bool> m_Suspended{false};
    CThreadList* m_SynList = nullptr;
};

#endif
