#include "Kernel/CLoadThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>

#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/ILoadAgent.h"

namespace {

// The load threads pass this to the worker base; it is not applied.
constexpr int kLoadThreadPriority = 10;

} // namespace

CLoadThread::CLoadThread(CLoadScheduler* scheduler) : m_Scheduler(scheduler)
{
    setObjectName(QStringLiteral("CLoadThread"));
}

CLoadThread::~CLoadThread() = default;

void CLoadThread::start()
{
    m_Terminate = false;
    CXThread::start(kLoadThreadPriority);
}

void CLoadThread::run()
{
    while (!m_Terminate) {
        ILoadAgent* agent = nullptr;
        {
            // Read and marked busy in one step: once busy, the scheduler
            // leaves the assignment alone until the closing step clears it.
            QMutexLocker lock(&m_Mutex);
            agent = m_Agent;
            if (agent)
                m_State = kBusy;
        }
        if (!agent) {
            // Woken without an agent, or to end: look again from the top.
            IdleUntilWoken();
            continue;
        }

        RunOnGuiThread(&CLoadThread::BeforeLoading);
        // The idle tick, and with it the scheduler, stays quiet while the
        // files are read.
        PostToApplication(CustomEvent::StopIdleTimer);
        m_PassClock.start();
        const _ELoadStatus status = agent->ThreadedLoad(this);
        PostToApplication(CustomEvent::StartIdleTimer);
        // Read by the closing step on the GUI thread, which the request hands
        // over to; the request list's mutex orders the writes before it.
        m_Status = status;
        m_Loaded = status != eNotLoadable;
        if (status == eNotLoadable)
            agent->NotifyUnloadable();
        RunOnGuiThread(&CLoadThread::BroadcastImageListeners);
        // Free again: the next pass (of this agent, when it is partly loaded,
        // or of the next one queued) need not wait for the next idle tick.
        IdleUntilWoken(true);
    }
    end();
    m_Finished = true;
}

void CLoadThread::IdleUntilWoken(bool askForWork)
{
    // The suspension is prepared before the thread counts as idle, so that a
    // wake-up given from then on, in answer to the request below or by a
    // tick, is not lost before the thread blocks.
    PrepareSuspend();
    SetState(kIdle);
    // Whoever hurried the pass finds the thread idle now; a hurry that comes
    // after this line shortens the next pass only.
    m_Hurried = false;
    if (askForWork) {
        if (auto* application = qobject_cast<CApplication*>(QCoreApplication::instance()))
            application->RunIdleSoon();
    }
    if (m_Terminate)
        WakeUp(false);
    threadsuspend();
    // The scheduler decides under this mutex, so the thread either became
    // busy before it looked (and is left alone) or finds what it assigned.
    SetState(kBusy);
}

void CLoadThread::SetState(int state)
{
    QMutexLocker lock(&m_Mutex);
    m_State = state;
}

void CLoadThread::RunOnGuiThread(void (CLoadThread::*step)())
{
    const auto function = static_cast<void (QObject::*)()>(step);
    {
        QMutexLocker lock(&m_Mutex);
        m_PendingStep = function;
    }
    Synchonize(function);
}

void CLoadThread::PostToApplication(QEvent::Type type)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(type));
}

ILoadAgent* CLoadThread::AssignedAgent() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Agent;
}

void CLoadThread::BeforeLoading()
{
    if (ILoadAgent* agent = AssignedAgent())
        agent->SynBeforeThreadedLoad();
}

void CLoadThread::BroadcastImageListeners()
{
    ILoadAgent* agent = nullptr;
    CLoadScheduler* scheduler = nullptr;
    {
        QMutexLocker lock(&m_Mutex);
        agent = m_Agent;
        scheduler = m_Scheduler;
    }
    if (!agent)
        return;
    agent->SynAfterThreadedLoad();
    agent->NotifyLoadEnded(m_Loaded, m_Status);
    // A partly loaded page stays queued and assigned: the scheduler wakes the
    // thread again on a later tick and the next pass goes on with it.
    if (m_Status == ePartlyLoaded)
        return;
    // The agent may delete itself when it is told; it is not touched after.
    if (scheduler)
        scheduler->RemoveFromQueue(agent, false);
    // The queue's lock is released by now: the state mutex never comes after it.
    QMutexLocker lock(&m_Mutex);
    if (m_Agent == agent)
        m_Agent = nullptr;
}

void CLoadThread::AfterLoaded()
{
    if (ILoadAgent* agent = AssignedAgent())
        agent->SynAfterThreadedLoad();
}

bool CLoadThread::Terminate()
{
    m_Terminate = true;
    return m_Finished.load();
}

bool CLoadThread::Suspended() const
{
    return IsSuspended() || m_Terminate.load();
}

void CLoadThread::ResumeThread()
{
    WakeUp(false);
}

void CLoadThread::SuspendThread()
{
    if (!m_Terminate)
        Wait(false);
    else
        WakeUp(false);
}

void CLoadThread::MainThreadSynchronize(void (QObject::*function)())
{
    Q_UNUSED(function);
}

bool CLoadThread::AnyRequestWaiting(int hint)
{
    if (m_Hurried.load() || m_Terminate.load())
        return true;
    return hint != kHurriedOnly
           && (!m_PassClock.isValid() || m_PassClock.elapsed() >= s_PassShowsAfterMs.load());
}

void CLoadThread::SetPassShowsAfter(int milliseconds)
{
    s_PassShowsAfterMs = milliseconds;
}

void CLoadThread::Hurry()
{
    m_Hurried = true;
}

int CLoadThread::getLoadFinishedAndWaiting() const
{
    QMutexLocker lock(&m_Mutex);
    return m_State;
}
