#include "Kernel/CLoadScheduler.h"

#include <mutex>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMutexLocker>
#include <QThread>

#include "Kernel/CApplication.h"
#include "Kernel/CLoadThread.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/ILoadAgent.h"

namespace {

// Load threads that did not end in time at a shut-down. They cannot be deleted
// while they run; each is deleted by a later shut-down once it has ended, and
// the list keeps the rest reachable until the process ends.
QList<CLoadThread*>& AbandonedThreads()
{
    static QList<CLoadThread*> threads;
    return threads;
}

void DeleteEndedAbandonedThreads()
{
    QList<CLoadThread*>& threads = AbandonedThreads();
    for (qsizetype i = threads.size() - 1; i >= 0; --i) {
        CLoadThread* thread = threads.at(i);
        if (thread->IsFinished() && thread->wait(QDeadlineTimer(0))) {
            threads.removeAt(i);
            delete thread;
        }
    }
}

// An idle run at the next quiet moment rather than a whole idle tick away;
// from any thread.
void AskForIdleRunSoon()
{
    if (auto* application = qobject_cast<CApplication*>(QCoreApplication::instance()))
        application->RunIdleSoon();
}

bool HasEnded(const CLoadThread* thread)
{
    // A thread never started has no run loop to wait for.
    return thread->IsFinished() || !thread->isRunning();
}

ILoadAgent* AgentAt(const CThreadList& queue, int index)
{
    return static_cast<ILoadAgent*>(queue.at(index));
}

} // namespace

CHandlerRecord::CHandlerRecord(unsigned long id, const _SIdleHandler& handler, int argument)
    : QObject(nullptr), m_Id(id), m_Target(handler.m_Target), m_Handler(handler.m_Handler), m_Argument(argument)
{
}

CLoadScheduler::CLoadScheduler(CIdlingServer* server) : CIdlingClient(server)
{
    m_FirstThread = new CLoadThread(this);
    // The runtime has two load threads, started and stopped together, but
    // hands the queue to the first alone, so that pages load one at a time
    // in queue order; the second stays idle (a tick still counts it when it
    // looks for a busy thread).
    m_SecondThread = new CLoadThread(this);
}

CLoadScheduler::~CLoadScheduler()
{
    // Without the ordinary shut-down (the main window never closed) the
    // threads may still run, and deleting a running thread ends the process.
    if (m_FirstThread || m_SecondThread || QueuedCount() != 0)
        Destroy();
    DeleteEndedAbandonedThreads();
    const QList<CHandlerRecord*> handlers = std::exchange(m_Handlers, {});
    qDeleteAll(handlers);
}

void CLoadScheduler::Enqueue(ILoadAgent* agent)
{
    if (!agent)
        return;
    {
        QMutexLocker lock(&m_Queue.mutex());
        int index = m_Queue.count();
        if (agent->IsImageListening()) {
            // Behind the listening agents already at the head, ahead of the rest.
            for (int i = 0; i < m_Queue.count(); ++i) {
                if (!AgentAt(m_Queue, i)->IsImageListening()) {
                    index = i;
                    break;
                }
            }
        }
        m_Queue.insert(index, agent);
        agent->NotifyQueued();
    }
    // A free thread takes the page at the next quiet moment; during a turn,
    // whose tick is stopped, as soon as the turn ends.
    AskForIdleRunSoon();
}

void CLoadScheduler::WakeUp()
{
    bool more = false;
    int queued = 0;
    if (DoingOrHaveDoneSomething(queued) || queued != 0)
        return;
    const _SIdleHandler handler = ChooseOneIdleHandler();
    if (!handler.m_Target || !handler.m_Handler)
        return;
    (handler.m_Target->*handler.m_Handler)(this, more);
    if (more) {
        // The handler's next turn comes as soon as nothing waits. The idle
        // run's marker reaches the application object like any event, so it
        // serves the GUI-thread requests as well.
        AskForIdleRunSoon();
    }
}

bool CLoadScheduler::DoingOrHaveDoneSomething(int& count)
{
    CLoadThread* const first = m_FirstThread;
    // The first thread's state mutex is held through the whole decision: the
    // thread cannot turn busy between the look at its state and the change of
    // its assignment, so an agent it is about to load is never dropped.
    std::unique_lock<QRecursiveMutex> firstLock;
    bool firstBusy = false;
    if (first) {
        firstLock = std::unique_lock<QRecursiveMutex>(first->StateMutex());
        firstBusy = first->m_State == CLoadThread::kBusy;
    }
    bool secondBusy = false;
    if (m_SecondThread) {
        QMutexLocker lock(&m_SecondThread->StateMutex());
        secondBusy = m_SecondThread->m_State == CLoadThread::kBusy;
    }
    if (firstBusy && secondBusy) {
        count = QueuedCount();
        return true;
    }

    ILoadAgent* chosen = nullptr;
    {
        QMutexLocker lock(&m_Queue.mutex());
        // From the tail: what nobody needs any more goes, except the agent the
        // busy thread is loading, and never the last one left when no agent
        // that still needs its load has been met. All the drops are chosen
        // first and taken out in one pass, so a tick that drops many loads of
        // a long queue costs one walk and not one move of the rest per drop.
        std::vector<ILoadAgent*> dropped;
        dropped.reserve(size_t(m_Queue.count()));
        std::vector<bool> drops(size_t(m_Queue.count()), false);
        bool metNeeded = false;
        int left = m_Queue.count();
        for (int i = m_Queue.count() - 1; i >= 0 && (left > 1 || metNeeded); --i) {
            ILoadAgent* agent = AgentAt(m_Queue, i);
            if (!agent->NoLongerNeedToLoad()) {
                metNeeded = true;
                continue;
            }
            if (first && firstBusy && agent == first->m_Agent)
                continue;
            if (first && !firstBusy)
                first->m_Agent = nullptr;
            dropped.push_back(agent);
            drops[size_t(i)] = true;
            --left;
        }
        if (!dropped.empty()) {
            m_Queue.takeMarked(drops);
            // Told tail first, once each is out of the queue. Every agent
            // stays alive until it is told (the queue's hold on it goes only
            // then), so telling one cannot delete another still to be told.
            for (ILoadAgent* agent : dropped)
                agent->NotifyDeQueued(false);
        }

        if (first && first->m_Agent) {
            // Repeats a wake-up that came before the thread suspended itself,
            // and resumes a load whose last pass ended partly loaded.
            first->ResumeThread();
        } else if (first && !firstBusy && !m_Queue.isEmpty()) {
            chosen = AgentAt(m_Queue, 0);
        }
        count = m_Queue.count();
    }

    if (chosen) {
        first->m_Agent = chosen;
        first->ResumeThread();
        return true;
    }
    return firstBusy || secondBusy;
}

_SIdleHandler CLoadScheduler::ChooseOneIdleHandler()
{
    if (m_Handlers.isEmpty())
        return {};
    // Wraps at 256, not at the number of handlers.
    m_RoundRobin = (m_RoundRobin + 1) % 256;
    const int count = int(m_Handlers.size());
    for (int i = 0; i < count; ++i) {
        const CHandlerRecord* record = m_Handlers.at((i + m_RoundRobin) % count);
        if (record->m_Active)
            return {record->m_Target, record->m_Handler};
    }
    return {};
}

unsigned long CLoadScheduler::RegisterIdleHandler(_SIdleHandler handler, int argument)
{
    auto* record = new CHandlerRecord(m_NextHandlerId, handler, argument);
    ++m_NextHandlerId;
    m_Handlers.append(record);
    return record->m_Id;
}

void CLoadScheduler::UnRegisterIdleHandler(unsigned long id)
{
    for (qsizetype i = 0; i < m_Handlers.size(); ++i) {
        if (m_Handlers.at(i)->m_Id == id) {
            delete m_Handlers.takeAt(i);
            return;
        }
    }
}

void CLoadScheduler::ActivateIdleLoad(unsigned long id, bool active)
{
    for (CHandlerRecord* record : std::as_const(m_Handlers)) {
        if (record->m_Id == id) {
            record->m_Active = active;
            return;
        }
    }
}

void CLoadScheduler::customEvent(QEvent* event)
{
    if (event->type() != CustomEvent::RunLoadThreadStep || !m_FirstThread) {
        CIdlingClient::customEvent(event);
        return;
    }
    CLoadThread* const first = m_FirstThread;
    void (QObject::*step)() = nullptr;
    {
        QMutexLocker lock(&first->StateMutex());
        step = first->m_PendingStep;
    }
    if (step)
        (first->*step)();
    QThread::msleep(1);
    QMutexLocker lock(&first->StateMutex());
    if (first->m_Agent)
        first->ResumeThread();
}

void CLoadScheduler::TerminateLoadThread()
{
    for (CLoadThread* thread : {m_FirstThread, m_SecondThread}) {
        if (!thread)
            continue;
        thread->Terminate();
        if (!WaitForEnd(thread, 1, true)) {
            qWarning("CLoadScheduler: load thread %p has not ended %d ms after it was asked to; "
                     "shut-down goes on without it",
                     static_cast<const void*>(thread), m_ThreadStopLimitMs);
            m_Overdue.append(thread);
        }
    }
}

void CLoadScheduler::Destroy()
{
    QList<ILoadAgent*> keptByAbandoned;
    for (CLoadThread** slot : {&m_FirstThread, &m_SecondThread}) {
        CLoadThread* thread = *slot;
        if (!thread)
            continue;
        if (thread->Suspended())
            thread->ResumeThread();
        thread->Terminate();
        // A thread already reported by TerminateLoadThread is not waited for
        // a second time.
        const bool overdue = m_Overdue.removeAll(thread) > 0;
        if (!overdue && WaitForEnd(thread, 10, false) && thread->wait(QDeadlineTimer(m_ThreadStopLimitMs))) {
            delete thread;
        } else {
            if (!overdue) {
                qWarning("CLoadScheduler: load thread %p has not ended within %d ms; it is left running",
                         static_cast<const void*>(thread), m_ThreadStopLimitMs);
            }
            QMutexLocker lock(&thread->StateMutex());
            // Its agent may still be loading: it stays alive (it is not told
            // it left the queue), and the thread no longer reaches this queue.
            if (thread->m_Agent)
                keptByAbandoned.append(thread->m_Agent);
            thread->m_Scheduler = nullptr;
            AbandonedThreads().append(thread);
        }
        *slot = nullptr;
    }
    DeleteEndedAbandonedThreads();

    QMutexLocker lock(&m_Queue.mutex());
    while (!m_Queue.isEmpty()) {
        ILoadAgent* agent = AgentAt(m_Queue, 0);
        if (!keptByAbandoned.contains(agent))
            agent->NotifyDeQueued(false);
        m_Queue.take(agent);
    }
}

bool CLoadScheduler::WaitForEnd(CLoadThread* thread, int pollMs, bool processEvents)
{
    const QDeadlineTimer deadline(m_ThreadStopLimitMs);
    while (!HasEnded(thread)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(pollMs));
        if (thread->Suspended())
            thread->ResumeThread();
        // A thread in the middle of a pass waits for its GUI-thread steps;
        // an event to the application object serves the one at the head.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QEvent serve(CustomEvent::Empty);
            QCoreApplication::sendEvent(application, &serve);
        }
        if (processEvents)
            QCoreApplication::processEvents();
    }
    return true;
}

void CLoadScheduler::StartThread()
{
    for (CLoadThread* thread : {m_FirstThread, m_SecondThread}) {
        if (thread && !thread->isRunning())
            thread->start();
    }
}

void CLoadScheduler::Dequeue(ILoadAgent* agent)
{
    if (ReleaseAssignment(agent))
        RemoveFromQueue(agent, false);
}

void CLoadScheduler::DefinetlyDequeue(ILoadAgent* agent)
{
    if (ReleaseAssignment(agent))
        RemoveFromQueue(agent, true);
}

bool CLoadScheduler::ReleaseAssignment(ILoadAgent* agent)
{
    CLoadThread* const first = m_FirstThread;
    if (!agent || !first)
        return true;
    QMutexLocker lock(&first->StateMutex());
    if (first->m_Agent != agent)
        return true;
    if (first->m_State == CLoadThread::kBusy) {
        // Told it left the queue, a page object may let itself go while the
        // thread still reads its files.
        qWarning("CLoadScheduler: agent %p is being loaded and is not taken out of the queue now",
                 static_cast<const void*>(agent));
        return false;
    }
    // An idle thread must not be woken for an agent that has left.
    first->m_Agent = nullptr;
    return true;
}

void CLoadScheduler::RemoveFromQueue(ILoadAgent* agent, bool definitely)
{
    QMutexLocker lock(&m_Queue.mutex());
    const int index = m_Queue.indexOf(agent);
    if (index < 0)
        return;
    TellAndTakeOut(index, agent, definitely);
}

void CLoadScheduler::TellAndTakeOut(int index, ILoadAgent* agent, bool definitely)
{
    agent->NotifyDeQueued(definitely);
    // The agent may be gone now, and the queue changed by it.
    if (m_Queue.at(index) == agent)
        m_Queue.takeAt(index);
    else
        m_Queue.take(agent);
}

void CLoadScheduler::CachePeek(QListWidget* list)
{
    Q_UNUSED(list);
}

int CLoadScheduler::QueuedCount() const
{
    QMutexLocker lock(&m_Queue.mutex());
    return m_Queue.count();
}

bool CLoadScheduler::IsQueued(const ILoadAgent* agent) const
{
    QMutexLocker lock(&m_Queue.mutex());
    return m_Queue.contains(agent);
}
