#include "Kernel/CAnimationThread.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include "Kernel/CCustomAnimator.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IAudioFactory.h"
#include "Kernel/platform/ISoundEffect.h"

namespace {

// A sleeping thread looks at its terminate flag at least this often, so a
// stop request it was not woken for still ends it.
constexpr int kSleepSliceMs = 250;

// The animator's stop sequence ends the loop before it deletes the thread;
// this is only for an owner that deletes it without.
constexpr int kAnimationEndAtDeleteMs = 5000;

} // namespace

CAnimationThread::CAnimationThread()
    : m_Sound(AudioFactory().NewSoundEffect(QStringLiteral("./System/FlipSnd.WAV")))
{
}

CAnimationThread::~CAnimationThread()
{
    if (!isRunning())
        return;
    qWarning("CAnimationThread: deleted while its loop runs; telling it to end");
    m_Terminate = true;
    ResumeThread();
    if (!wait(QDeadlineTimer(kAnimationEndAtDeleteMs)))
        qWarning("CAnimationThread: the loop did not end within %d ms", kAnimationEndAtDeleteMs);
}

void CAnimationThread::SetAnimator(CCustomAnimator* animator)
{
    m_Animator = animator;
}

void CAnimationThread::start()
{
    m_Finished = false;
    m_Terminate = false;
    CXThread::start(-1);
}

void CAnimationThread::run()
{
    while (!m_Terminate) {
        CCustomAnimator* animator = m_Animator.load();
        if (!animator)
            break;
        {
            // Whoever wakes the thread has queued its work first; this pass
            // takes in everything queued up to here.
            QMutexLocker lock(&m_WakeMutex);
            m_WakePending = false;
            m_HeldWakePending = false;
        }
        // The blocking navigation whose actors this pass sees at the latest.
        const int navigation = animator->m_RunNumber.load();

        if (m_PlaySound.exchange(false)) {
            // The sound plays on the GUI thread; the loop does not wait for it.
            QMetaObject::invokeMethod(this, [this] { PlaySound(); }, Qt::QueuedConnection);
        }
        animator->ActivateNewActorsIfAny();
        if (animator->m_Interactive)
            ProcessInteractiveCommands();
        if (animator->SuspendAnimation()) {
            QThread::usleep(10);
            SuspendWhileHeld();
        }
        bool flag = false;
        if (animator->FrameAdvanced(flag)) {
            animator->PaintFrameChanged();
            continue;
        }
        if (MoreNewActors())
            continue;

        // The last flip has landed.
        animator->PaintEnd(animator);
        // Whether a page turned by hand ends is decided on the GUI thread,
        // where page turns start: a turn started since this pass looked at the
        // queue has joined the navigation, which then goes on.
        if (animator->m_Interactive
            && Synchonize(static_cast<void (QObject::*)()>(&CAnimationThread::EndInteractiveAnimation))
            && animator->m_Interactive)
            continue;
        // A blocking navigation begun meanwhile has ended too: its actors were
        // queued before its number was given.
        animator->m_Done = navigation;
        SuspendThread();
    }
    end();
    m_Finished = true;
}

void CAnimationThread::EndInteractiveAnimation()
{
    if (CCustomAnimator* animator = m_Animator.load())
        animator->EndInteractiveNavigation();
}

bool CAnimationThread::Terminate()
{
    if (!m_Terminate)
        m_Terminate = true;
    return m_Finished;
}

bool CAnimationThread::Suspended() const
{
    return m_Sleeping || m_Terminate;
}

void CAnimationThread::ResumeThread()
{
    {
        QMutexLocker lock(&m_WakeMutex);
        m_WakePending = true;
    }
    m_WakeCondition.wakeAll();
}

void CAnimationThread::SuspendThread()
{
    QMutexLocker lock(&m_WakeMutex);
    while (!m_WakePending && !m_Terminate) {
        m_Sleeping = true;
        m_WakeCondition.wait(&m_WakeMutex, QDeadlineTimer(kSleepSliceMs));
    }
    m_Sleeping = false;
    m_WakePending = false;
}

void CAnimationThread::WakeHeldPass()
{
    {
        QMutexLocker lock(&m_WakeMutex);
        m_HeldWakePending = true;
    }
    m_WakeCondition.wakeAll();
}

void CAnimationThread::SuspendWhileHeld()
{
    // A command posted between the pass's look at the held leaf and this
    // sleep has left its wake-up here: the GUI thread could not yet see the
    // thread asleep.
    QMutexLocker lock(&m_WakeMutex);
    while (!m_WakePending && !m_HeldWakePending && !m_Terminate) {
        m_Sleeping = true;
        m_WakeCondition.wait(&m_WakeMutex, QDeadlineTimer(kSleepSliceMs));
    }
    m_Sleeping = false;
    m_WakePending = false;
    m_HeldWakePending = false;
}

bool CAnimationThread::MoreNewActors()
{
    CCustomAnimator* animator = m_Animator.load();
    if (!animator)
        return false;
    QMutexLocker lock(&animator->m_NewActors.mutex());
    return animator->m_NewActors.count() > 0;
}

void CAnimationThread::ProcessInteractiveCommands()
{
    CCustomAnimator* animator = m_Animator.load();
    if (!animator)
        return;
    tagWMSG message;
    while (PeekMessage(&message, CustomEvent::ThreadMessageFirst, 1100, true))
        animator->InteractiveListener(message.m_Message - CustomEvent::ThreadMessageFirst, message.m_Param1,
                                      message.m_Param2);
}

void CAnimationThread::KillThread()
{
    delete this;
}

void CAnimationThread::RunOnGuiThread(const std::function<void()>& work)
{
    m_GuiWork = work;
    if (!Synchonize(static_cast<void (QObject::*)()>(&CAnimationThread::RunGuiWork)))
        m_GuiWork();
    m_GuiWork = nullptr;
}

void CAnimationThread::RunGuiWork()
{
    if (m_GuiWork)
        m_GuiWork();
}

void CAnimationThread::PlaySound()
{
    if (m_Sound)
        m_Sound->play();
}
