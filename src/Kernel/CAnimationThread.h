#ifndef BREVADO_KERNEL_CANIMATIONTHREAD_H
#define BREVADO_KERNEL_CANIMATIONTHREAD_H

#include <atomic>
#include <functional>
#include <memory>

#include <QMutex>
#include <QWaitCondition>

#include "Kernel/Thread/CXThread.h"

class CCustomAnimator;
class ISoundEffect;

// Runs a book view's page-flip animator off the GUI thread, from the page-turn
// sound to the last frame, and sleeps between page turns. The animator makes
// it on the GUI thread, SetAnimator(this), starts it and wakes it per turn; it
// ends it by calling Terminate() until true, waking it while Suspended().
class CAnimationThread : public CXThread
{
    Q_OBJECT

public:
    // Makes the page-turn sound from "./System/FlipSnd.WAV"; no animator.
    CAnimationThread();
    // Deletes the sound. A thread still running is told to end and given a
    // bounded time to do so.
    ~CAnimationThread() override;

    CAnimationThread(const CAnimationThread&) = delete;
    CAnimationThread& operator=(const CAnimationThread&) = delete;

    // Not owned.
    void SetAnimator(CCustomAnimator* animator);

    using CXThread::start;
    // Clears the finished and terminate flags and starts the loop.
    void start();

    // The GUI-thread step once every flip of a page turned by hand has
    // landed: the animator's EndInteractiveNavigation.
    void EndInteractiveAnimation();
    // Sets the terminate flag and answers whether the loop has finished;
    // true before the first start.
    bool Terminate();
    // True while the thread sleeps in SuspendThread, or once it is told to end.
    bool Suspended() const;
    // Wakes the thread from SuspendThread. A wake-up that comes while the
    // thread is still busy is kept for its next suspension, so that work
    // queued just as a page turn ends is not left waiting.
    void ResumeThread();
    // Called by the thread on itself: unless it is told to end, sleeps until
    // ResumeThread.
    void SuspendThread();
    // Wakes a pass that sleeps, or is about to sleep, while a leaf is held
    // (SuspendWhileHeld), without waking the sleep between navigations.
    void WakeHeldPass();
    // The thread's sleep while a held leaf waits for the pointer: ends at
    // ResumeThread or at a WakeHeldPass given since the top of the pass.
    void SuspendWhileHeld();
    // Whether flips wait in the animator's new-actor queue.
    bool MoreNewActors();
    // Hands every pending command message (1000 + command) to the animator.
    void ProcessInteractiveCommands();
    // Deletes the thread object; only once its loop has finished.
    void KillThread();
    // Called by the thread on itself: has the GUI thread run work and waits
    // until it has run (a worker-thread request).
    void RunOnGuiThread(const std::function<void()>& work);

    // Set by the book view when a page turn begins; the thread clears it at
    // the top of its next pass and plays the sound once.
    std::atomic<bool> m_PlaySound{false};

protected:
    void run() override;

private:
    // Runs on the GUI thread, where the sound lives.
    void PlaySound();
    // Runs on the GUI thread: the work RunOnGuiThread hands over.
    void RunGuiWork();

    std::atomic<bool> m_Terminate{false};
    std::atomic<bool> m_Finished{true};
    std::unique_ptr<ISoundEffect> m_Sound;
    std::atomic<CCustomAnimator*> m_Animator{nullptr};

    QMutex m_WakeMutex;
    QWaitCondition m_WakeCondition;
    // A wake-up given since the top of the current pass; guarded by m_WakeMutex.
    bool m_WakePending = false;
    // A WakeHeldPass given since the top of the current pass; guarded by
    // m_WakeMutex.
    bool m_HeldWakePending = false;
    std::atomic<bool> m_Sleeping{false};
    // Set and read by the thread only, around its request.
    std::function<void()> m_GuiWork;
};

#endif
