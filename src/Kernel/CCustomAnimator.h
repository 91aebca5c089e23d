#ifndef BREVADO_KERNEL_CCUSTOMANIMATOR_H
#define BREVADO_KERNEL_CCUSTOMANIMATOR_H

#include <atomic>

#include <QObject>

#include "Kernel/Thread/CXObList.h"

// The page-flip animator of a book view as its animation thread drives it:
// the thread calls these operations in its loop and reads or sets the flags;
// the animation itself is the animator's. A concrete animator derives from it
// and hands itself to its thread with CAnimationThread::SetAnimator.
class CCustomAnimator : public QObject
{
    Q_OBJECT

public:
    explicit CCustomAnimator(QObject* parent = nullptr) : QObject(parent) {}
    ~CCustomAnimator() override = default;

    CCustomAnimator(const CCustomAnimator&) = delete;
    CCustomAnimator& operator=(const CCustomAnimator&) = delete;

    // The operations below run on the animation thread, except EndNavigation,
    // which the thread has run on the GUI thread.

    // Moves the flips waiting in m_NewActors into the animation, taking them
    // out under the queue's lock.
    virtual void ActivateNewActorsIfAny() = 0;
    // One command of a page held under the mouse with its two arguments; the
    // thread delivers message 1000 + command only while m_Interactive is set.
    virtual void InteractiveListener(int command, unsigned long param1, unsigned long param2) = 0;
    // True when the animation should pause until the thread is woken.
    virtual bool SuspendAnimation() = 0;
    // Advances the flips by the time that has passed; true when a new frame
    // must be drawn. The pace of a flip comes from here, not from the thread.
    virtual bool FrameAdvanced(bool& flag) = 0;
    // Draws the frame and has the GUI thread show it.
    virtual void PaintFrameChanged() = 0;
    // Drawing for this navigation has ended; the thread passes the animator.
    virtual void PaintEnd(QObject* animator) = 0;
    // Ends the navigation; interactive is true at the end of a page turned by
    // hand, which also clears m_Interactive.
    virtual void EndNavigation(bool interactive) = 0;

    // Flips queued by the GUI thread for the animation thread; every access
    // holds m_NewActors.mutex().
    CThreadList m_NewActors;
    // Set while a page is held under the mouse. Written by one thread and
    // polled by the other, hence atomic.
    std::atomic<bool> m_Interactive{false};
    // Set by the thread when a navigation that is not interactive has ended;
    // the GUI thread clears it before it wakes the thread for the next one.
    std::atomic<bool> m_Done{false};
};

#endif
