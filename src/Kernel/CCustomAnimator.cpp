#include "Kernel/CCustomAnimator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>

#include "Kernel/CAnimationThread.h"
#include "Kernel/CCustomStageCtrl.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/GuiThread.h"

namespace {

// A blocking navigation ends when its last actor has landed, within seconds;
// one still running after this long is reported and given up.
constexpr int kRunLimitMs = 60000;
// How long the stop sequence waits for the thread's loop to end.
constexpr int kTerminateLimitMs = 10000;

// Serves the GUI thread's events for at most ms: the frames the thread hands
// over (event 1117) and its GUI-thread requests.
void ServeEventsFor(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

} // namespace

CCustomAnimator::CCustomAnimator(QObject* parent) : QObject(parent) {}

CCustomAnimator::~CCustomAnimator()
{
    if (m_pAnimationThread)
        TerminateAnimatorThread();
    QMutexLocker lock(&m_NewActors.mutex());
    m_NewActors.clear();
}

void CCustomAnimator::EnqueueNewActor(QObject* actor)
{
    if (!actor)
        return;
    QMutexLocker lock(&m_NewActors.mutex());
    m_NewActors.append(actor);
}

void CCustomAnimator::ActivateNewActorsIfAny()
{
    {
        QMutexLocker lock(&m_NewActors.mutex());
        if (m_NewActors.isEmpty())
            return;
        ActivateNewActors(&m_NewActors);
    }
    AfterActivation();
}

void CCustomAnimator::BeginNavigation(bool interactive)
{
    if (interactive) {
        // Commands posted before a turn by hand begins are not its own. They
        // are dropped here on the GUI thread, before this turn's first: the
        // thread, still waking from its rest, would drop those too.
        if (m_pAnimationThread) {
            tagWMSG message;
            while (m_pAnimationThread->PeekMessage(&message, CustomEvent::ThreadMessageFirst,
                                                   CustomEvent::ThreadMessageLast, true)) {
            }
        }
        m_Interactive = true;
        DiverToInteractiveHandlers();
    }
    if (m_pStageCtrl)
        m_pStageCtrl->OnBeforeNavigation(this);
    m_Navigating = true;
}

void CCustomAnimator::EndNavigation(bool interactive)
{
    m_Navigating = false;
    if (m_pStageCtrl)
        m_pStageCtrl->OnAfterNavigation(this);
    if (interactive) {
        m_Interactive = false;
        RestoreHandlers();
    }
    if (m_pStageCtrl)
        m_pStageCtrl->OnEndNavigation(this);
}

void CCustomAnimator::EndInteractiveNavigation()
{
    if (!m_Interactive || NewActorsWaiting())
        return;
    EndNavigation(true);
}

void CCustomAnimator::DiverToInteractiveHandlers()
{
    if (!m_pStageCtrl)
        return;
    if (m_PressHandler) {
        m_SavedPressHandler = m_pStageCtrl->m_PressHandler;
        m_pStageCtrl->m_PressHandler = m_PressHandler;
    }
    if (m_MoveHandler) {
        m_SavedMoveHandler = m_pStageCtrl->m_MoveHandler;
        m_pStageCtrl->m_MoveHandler = m_MoveHandler;
    }
}

void CCustomAnimator::RestoreHandlers()
{
    if (!m_pStageCtrl)
        return;
    if (m_PressHandler)
        m_pStageCtrl->m_PressHandler = m_SavedPressHandler;
    if (m_MoveHandler)
        m_pStageCtrl->m_MoveHandler = m_SavedMoveHandler;
}

void CCustomAnimator::CreateAnimator(QWidget* view)
{
    Q_UNUSED(view);
}

void CCustomAnimator::Run()
{
    BeginNavigation(false);
    const int number = ++m_RunNumber;
    StartOrWakeThread();
    QElapsedTimer waited;
    waited.start();
    while (m_Done.load() < number) {
        if (waited.elapsed() > kRunLimitMs) {
            qWarning("CCustomAnimator::Run: the navigation has not ended after %d s; going on", kRunLimitMs / 1000);
            break;
        }
        // processEvents returns at once when nothing is pending.
        ServeEventsFor(10);
        if (m_Done.load() < number)
            QThread::msleep(1);
    }
    EndNavigation(false);
}

void CCustomAnimator::RunInteractive(bool flag)
{
    Q_UNUSED(flag);
    if (!m_Interactive)
        BeginNavigation(true);
    StartOrWakeThread();
}

void CCustomAnimator::StartOrWakeThread()
{
    if (!m_pAnimationThread) {
        CreateAnimationThread();
        m_pAnimationThread->start();
        return;
    }
    // Woken even when busy: the thread keeps the wake-up for its next
    // suspension, so actors queued just as it ends the last navigation are
    // not left waiting.
    m_pAnimationThread->ResumeThread();
}

void CCustomAnimator::CreateAnimationThread()
{
    if (m_pAnimationThread)
        return;
    m_pAnimationThread = new CAnimationThread;
    m_pAnimationThread->SetAnimator(this);
}

void CCustomAnimator::PostInteractiveCommand(int command, unsigned long a, unsigned long b)
{
    if (command < 0 || command > 100 || !m_pAnimationThread)
        return;
    m_pAnimationThread->PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(command), a, b));
}

bool CCustomAnimator::Suspended() const
{
    return !m_pAnimationThread || m_pAnimationThread->Suspended();
}

void CCustomAnimator::Resume()
{
    if (!m_pAnimationThread)
        return;
    // Given before the thread is seen asleep, the wake-up still ends the
    // sleep of a pass that is about to suspend with a held leaf.
    m_pAnimationThread->WakeHeldPass();
    if (m_pAnimationThread->Suspended())
        m_pAnimationThread->ResumeThread();
}

void CCustomAnimator::Suspend()
{
    if (m_pAnimationThread && QThread::currentThread() == m_pAnimationThread)
        m_pAnimationThread->SuspendThread();
}

bool CCustomAnimator::NewActorsWaiting() const
{
    QMutexLocker lock(&m_NewActors.mutex());
    return !m_NewActors.isEmpty();
}

void CCustomAnimator::TerminateAnimatorThread()
{
    CAnimationThread* thread = m_pAnimationThread;
    if (!thread)
        return;
    if (thread->Suspended())
        thread->ResumeThread();
    const QDeadlineTimer deadline(kTerminateLimitMs);
    while (!thread->Terminate()) {
        if (deadline.hasExpired())
            break;
        QThread::msleep(1);
        if (thread->Suspended())
            thread->ResumeThread();
        ServeEventsFor(10);
    }
    m_pAnimationThread = nullptr;
    if (!thread->Terminate() || !thread->wait(deadline)) {
        // Deleting a running thread would end the program; it stops calling
        // this animator and ends by itself once its current step returns.
        qWarning("CCustomAnimator: the animation thread did not end within %d s; leaving it", kTerminateLimitMs / 1000);
        thread->SetAnimator(nullptr);
        thread->ResumeThread();
        return;
    }
    thread->KillThread();
}

void CCustomAnimator::RunOnGuiThread(const std::function<void()>& work)
{
    if (IsGuiThread() || !m_pAnimationThread || QThread::currentThread() != m_pAnimationThread) {
        work();
        return;
    }
    m_pAnimationThread->RunOnGuiThread(work);
}
