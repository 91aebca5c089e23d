#ifndef BREVADO_KERNEL_CCUSTOMANIMATOR_H
#define BREVADO_KERNEL_CCUSTOMANIMATOR_H

#include <atomic>
#include <functional>

#include <QObject>

#include "Kernel/Thread/CXObList.h"

class CAnimationThread;
class CCustomStageCtrl;
class QApplication;
class QMouseEvent;
class QWidget;

// The animator of a stage (the book view): it owns the animation thread,
// takes the actors a navigation queues, and brackets every navigation with
// the stage's hooks. A navigation is blocking (Run: the GUI thread waits,
// serving its events, until the thread reports the end) or interactive
// (RunInteractive: it returns at once, and while it lasts the stage's mouse
// handlers are the animator's, which post commands to the thread). The
// animation itself is the concrete animator's: the thread calls the pure
// operations in its loop.
class CCustomAnimator : public QObject
{
    Q_OBJECT

public:
    using MouseHandler = void (QObject::*)(QMouseEvent*);

    explicit CCustomAnimator(QObject* parent = nullptr);
    // Ends and deletes a thread still left, and the actors still queued.
    ~CCustomAnimator() override;

    CCustomAnimator(const CCustomAnimator&) = delete;
    CCustomAnimator& operator=(const CCustomAnimator&) = delete;

    // GUI thread unless said.

    void SetStageCtrl(CCustomStageCtrl* stage) { m_pStageCtrl = stage; }
    // Queues a non-null actor for the animation thread; the queue owns it.
    void EnqueueNewActor(QObject* actor);
    // Animation thread: under the queue's lock, ActivateNewActors when actors
    // wait; then, with the queue unlocked, AfterActivation.
    void ActivateNewActorsIfAny();

    virtual void BeginNavigation(bool interactive);
    virtual void EndNavigation(bool interactive);
    // The thread found every actor of the interactive navigation landed: the
    // navigation ends, unless actors were queued since (a page turn started
    // meanwhile joined it without a begin of its own, so it goes on).
    void EndInteractiveNavigation();
    // Installs the animator's mouse handlers on the stage (those it has),
    // keeping the stage's own; RestoreHandlers puts them back.
    virtual void DiverToInteractiveHandlers();
    virtual void RestoreHandlers();
    // Animation thread, under the queue's lock.
    virtual void ActivateNewActors(CXObList* queue) = 0;
    // Animation thread: advances the animation by the time that has passed;
    // true while there is something to draw. The flag is not used.
    virtual bool FrameAdvanced(bool& flag) = 0;
    // Animation thread: draws the frame and waits until it was shown.
    virtual void PaintFrameChanged() = 0;
    // Animation thread: whether the thread should sleep until woken.
    virtual bool SuspendAnimation() = 0;
    // Animation thread: the animation has ended; the argument is the animator.
    virtual void PaintEnd(QObject* animator) = 0;
    // Animation thread: one command of an interactive navigation.
    virtual void InteractiveListener(int command, unsigned long param1, unsigned long param2) = 0;
    // The stage's geometry changed.
    virtual void ReSize() = 0;
    // Binds the animator to its stage widget; nothing in the base.
    virtual void CreateAnimator(QWidget* view);

    // A blocking navigation: returns once the thread has reported its end (or
    // after a generous time limit, reported), serving the GUI thread's events
    // meanwhile.
    void Run();
    // An interactive navigation: returns at once; the thread has the GUI
    // thread end it. The flag is not used.
    void RunInteractive(bool flag);
    // Posts message 1000 + command with (a, b) to the animation thread's queue
    // for commands 0 .. 100; other numbers, or no thread, post nothing. Does
    // not wake the thread.
    void PostInteractiveCommand(int command, unsigned long a, unsigned long b);
    // True without a thread, and while it sleeps or is told to end.
    bool Suspended() const;
    // Wakes a sleeping thread, and a pass about to sleep with a held leaf.
    void Resume();
    // Ends the thread and deletes it; bounded, and reported when it does not
    // end in time (the thread is then left to end by itself).
    void TerminateAnimatorThread();
    CAnimationThread* GetAnimationThread() const { return m_pAnimationThread; }

    // Animation thread: has the GUI thread run work and waits until it has
    // run; runs it at once when called on the GUI thread. Never call it with a
    // lock held that the GUI thread may wait for.
    void RunOnGuiThread(const std::function<void()>& work);

    // Whether actors wait in the new-actor queue.
    bool NewActorsWaiting() const;
    // Called on the animation thread, puts it to sleep until Resume;
    // anywhere else it does nothing.
    void Suspend();
    // Makes the thread, not started, when there is none.
    void CreateAnimationThread();

    // Blocking navigations are numbered: Run waits until the thread reports
    // the end of a navigation it began after that number was given, so a late
    // report of the navigation before is never taken for it.
    std::atomic<int> m_RunNumber{0};
    // The number the thread read at the top of the pass that found the
    // animation ended; set by the thread.
    std::atomic<int> m_Done{0};
    // Actors queued by the GUI thread for the animation thread; every access
    // holds m_NewActors.mutex().
    CThreadList m_NewActors;
    // Set while an interactive navigation is under way.
    std::atomic<bool> m_Interactive{false};
    // Set between the begin and the end of a navigation.
    std::atomic<bool> m_Navigating{false};
    // Set by the main window; its events are served while Run waits.
    QApplication* m_pApplication = nullptr;
    // The stage's handlers during an interactive navigation (null: none), and
    // the stage's own while the animator's are installed.
    MouseHandler m_PressHandler = nullptr;
    MouseHandler m_MoveHandler = nullptr;
    MouseHandler m_SavedPressHandler = nullptr;
    MouseHandler m_SavedMoveHandler = nullptr;

protected:
    // Animation thread, after ActivateNewActors with the queue unlocked: the
    // place for work that may wait for the GUI thread.
    virtual void AfterActivation() {}

private:
    // Makes and starts the thread when there is none; otherwise wakes it.
    void StartOrWakeThread();

    // Not owned.
    CCustomStageCtrl* m_pStageCtrl = nullptr;
    // Owned; made on the first navigation.
    CAnimationThread* m_pAnimationThread = nullptr;
};

#endif
