#ifndef BREVADO_KERNEL_CLOADSCHEDULER_H
#define BREVADO_KERNEL_CLOADSCHEDULER_H

#include <QList>
#include <QObject>

#include "Kernel/CIdlingClient.h"
#include "Kernel/Thread/CXObList.h"

class CIdlingServer;
class CLoadThread;
class ILoadAgent;
class QEvent;
class QListWidget;

// The member function of an idle handler: called with the scheduler and an
// out-argument, cleared before the call, that the handler sets when it wants
// to run again soon.
using IdleHandlerFunction = void (QObject::*)(QObject* scheduler, bool& more);

// What RegisterIdleHandler takes: the handler's target and its function. Cast
// the function from the target's class:
// static_cast<IdleHandlerFunction>(&CPrestreamer::IdleHandler).
struct _SIdleHandler
{
    QObject* m_Target = nullptr;
    IdleHandlerFunction m_Handler = nullptr;
};

// One registered idle handler of the load scheduler; only active ones run.
class CHandlerRecord : public QObject
{
    Q_OBJECT

public:
    CHandlerRecord(unsigned long id, const _SIdleHandler& handler, int argument);

    unsigned long m_Id = 0;
    QObject* m_Target = nullptr;
    IdleHandlerFunction m_Handler = nullptr;
    // Kept from the registration; nothing reads it.
    int m_Argument = 0;
    bool m_Active = true;
};

// Decides, once per idle tick, what background work the process does next:
// it keeps the queue of page loads, drops queued loads nobody needs any more,
// hands the head of the queue to the first load thread and, when there is
// nothing to load, runs one registered idle handler, taking them in turn. The
// runtime core makes the one scheduler (CApplication::m_app->m_LoadScheduler)
// with its two load threads, starts them, and stops them when the main window
// closes. GUI thread only, except Enqueue.
class CLoadScheduler : public CIdlingClient
{
    Q_OBJECT

public:
    // Joins the dispatcher's clients (none for a null dispatcher) and makes
    // both load threads, not started.
    explicit CLoadScheduler(CIdlingServer* server);
    // Stops threads still running and empties the queue (normally done by
    // TerminateLoadThread and Destroy already), then deletes the handler
    // records.
    ~CLoadScheduler() override;

    // Queues one page load: a listening agent goes behind the listening agents
    // at the head, any other at the tail. Does not look for the agent in the
    // queue. Asks the application for an idle run soon, so that a free thread
    // takes it without waiting for a tick. Any thread.
    void Enqueue(ILoadAgent* agent);

    // The idle-tick step: the loading half, or else one idle handler.
    void WakeUp() override;
    // The loading half of the step; count receives the number of queued agents.
    // Answers true when it handed out an agent or when a thread is busy.
    bool DoingOrHaveDoneSomething(int& count);
    // The next active handler in the rotation, or a record-less answer.
    _SIdleHandler ChooseOneIdleHandler();

    // Ids count from 0; unknown ids are ignored.
    unsigned long RegisterIdleHandler(_SIdleHandler handler, int argument);
    void UnRegisterIdleHandler(unsigned long id);
    void ActivateIdleLoad(unsigned long id, bool active);

    // Shut-down, in this order. TerminateLoadThread lets each thread finish
    // its pass (processing events, so the GUI-thread steps it waits for are
    // served) and end; Destroy makes sure they have ended, deletes them and
    // empties the queue. A thread that does not end within
    // m_ThreadStopLimitMs is reported and abandoned, never waited for forever.
    void TerminateLoadThread();
    void Destroy();
    // Starts the first, then the second load thread.
    void StartThread();

    // When the agent is queued: tells it NotifyDeQueued(false), or (true) for
    // DefinetlyDequeue, and takes it out. The first thread's assignment goes
    // with it; an agent the thread is loading right now is left queued.
    void Dequeue(ILoadAgent* agent);
    void DefinetlyDequeue(ILoadAgent* agent);

    // Diagnostics: adds nothing to the list.
    void CachePeek(QListWidget* list);

    int QueuedCount() const;
    bool IsQueued(const ILoadAgent* agent) const;

    // Owning; ids are unique.
    QList<CHandlerRecord*> m_Handlers;
    // Refers to agents and never deletes one: every removal takes it out.
    CThreadList m_Queue;
    CLoadThread* m_FirstThread = nullptr;
    CLoadThread* m_SecondThread = nullptr;
    unsigned long m_NextHandlerId = 0;
    // Always within 0..255.
    int m_RoundRobin = 0;
    // How long shut-down waits for each load thread to end before it reports
    // the thread as stuck and goes on without it.
    int m_ThreadStopLimitMs = 20000;

protected:
    void customEvent(QEvent* event) override;

private:
    // The closing step of a load pass takes its agent out through it.
    friend class CLoadThread;

    // Clears the first thread's assignment when it is agent and the thread is
    // idle; answers false (the agent must stay) when the thread is loading it.
    bool ReleaseAssignment(ILoadAgent* agent);
    void RemoveFromQueue(ILoadAgent* agent, bool definitely);
    // Tells the queued agent at index it leaves the queue, then takes it out.
    // Called under the queue's lock.
    void TellAndTakeOut(int index, ILoadAgent* agent, bool definitely);
    // Waits, up to the limit, until thread's run loop has ended. With events,
    // the application's pending events are processed meanwhile; without, only
    // the GUI-thread request a thread waits for is served.
    bool WaitForEnd(CLoadThread* thread, int pollMs, bool processEvents);

    // Threads that TerminateLoadThread gave up on; Destroy does not wait again.
    QList<CLoadThread*> m_Overdue;
};

#endif
