#ifndef BREVADO_FLIPVIEW_CFLIPANIMATOR_H
#define BREVADO_FLIPVIEW_CFLIPANIMATOR_H

#include <functional>
#include <limits>

#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QtGlobal>

#include "Kernel/CCustomAnimator.h"
#include "flipview/CFlip.h"

class CCustomFlipview;
class QRect;

// The page-turn engine of a book view. The view makes leaves with NewFlip,
// prepares their faces and queues them; on the animation thread the animator
// activates them one per pass, advances them by elapsed time, merges leaves
// that cross into one bundle, lands them, draws every frame and hands it to
// the GUI thread. While the pointer holds a leaf the view posts commands
// (1000 + command) that the thread executes between frames.
//
// Lists: the left list runs from the leaf nearest the left edge (index 0,
// the next to land on the left) towards the spine, the right list from the
// leaf nearest the right edge towards the spine. Locks, always in this order:
// the new-actor queue's, the holding lock, the left list's, the right list's.
// The GUI thread's queries take the holding lock or the list locks alone, and
// the animation thread waits for the GUI thread only with no list lock held.
class CFlipAnimator : public CCustomAnimator
{
    Q_OBJECT

public:
    // Milliseconds from a monotonic clock.
    using Clock = std::function<qint64()>;

    // A held leaf kept still for more frames than this lets the thread sleep.
    static constexpr int kIdleFramesBeforeSuspend = 300;

    CFlipAnimator();
    ~CFlipAnimator() override;

    // GUI thread. Binds to the view (null: none): both lists emptied, not
    // holding, no frame timed yet; the view's interactive handlers become the
    // animator's.
    void CreateAnimator(QWidget* view) override;
    // GUI thread: the animation thread ends and every leaf goes, queued or
    // turning, its faces given back. Whoever frees the pages the leaves show
    // calls it first.
    void EndLeaves();
    // GUI thread: steps per turn and spacing from the view's page width; the
    // renderer's steps per turn follow. Before the renderer is resized.
    void ReSize() override;
    // GUI thread: a leaf for a navigation, lifted 10 to 25 steps from the edge
    // it starts at; held sets the holding flag.
    CFlip* NewFlip(bool held, _EFlipDir direction, int thickness, int speed);

    // Animation thread.
    void ActivateNewActors(CXObList* queue) override;
    bool FrameAdvanced(bool& flag) override;
    void PaintFrameChanged() override;
    bool SuspendAnimation() override;
    void PaintEnd(QObject* animator) override;
    void InteractiveListener(int command, unsigned long a, unsigned long b) override;

    // Either thread: the holding flag, under the holding lock.
    int IsHoldingFlip();
    // GUI thread, under both list locks: the direction every moving leaf
    // shares, eFlipMixed when they differ or none moves; and their number.
    _EFlipDir DetermineAllFlipDir();
    int GetNumberFlips();

    // The interactive commands, animation thread.
    bool MoveFlipsTo(int step);
    void DropFlip(_EFlipDir direction);
    void SplitFlips(int x);
    void CatchFlip(int x);
    void SeparateFlip(int towardsRight, int speed);

    // The steps of a frame; the caller holds both list locks.
    void CheckForCrossedFlips(CFlipList* s);
    bool DeleteLandedFlips(CFlipList* s, _ESide* side);
    void CheckList(CXObList* from, _EFlipDir direction, CXObList* to, _ESide side);
    // Merges g into f at step with f's direction set to direction; g's faces
    // inside the bundle are handed back when g is destroyed by the caller.
    void CombineFlips(CFlip* f, CFlip* g, int step, _EFlipDir direction);
    // Left-list leaves whose tip is over the right half join the right list.
    void CheckForVerticalCrossover(CFlipList* s);
    void SetAllFlipsDir(_EFlipDir direction);
    void SetHoldingFlipFlag(bool holding);
    void SetHoldingFlip(bool holding);

    // Draws one face of a leaf (0 front, 1 back) into the frame, composing
    // either face first when its page picture changed. The bool and the last
    // int are not used.
    void DrawFlip(CFlip* flip, _ESide face, int first, int end, bool flag, QRect* part1, QRect* part2,
                  CCustomFlipview* view, int unused);

    // Tests put a clock of their own here.
    void SetClock(Clock clock);

    CCustomFlipview* View() const { return m_pView; }

    // Not owned.
    CCustomFlipview* m_pView = nullptr;
    // Under m_HoldingLock.
    int m_HoldingFlip = 0;
    int m_IdleFrameCount = 0;
    int m_StepsPerTurn = 0;
    int m_Spacing = 0;
    // The clock reading at the last frame; kNoFrame when none was timed since
    // the last end.
    static constexpr qint64 kNoFrame = std::numeric_limits<qint64>::min();
    qint64 m_LastFrameTime = kNoFrame;
    qint64 m_Elapsed = 0;
    CFlipList m_Sequence;
    CThreadList m_LeftList;
    CThreadList m_RightList;
    QRecursiveMutex m_HoldingLock;

protected:
    // Tells the observer of the leaf activated in the last pass, now that the
    // queue is unlocked: the base redraw waits for the GUI thread.
    void AfterActivation() override;

private:
    // Both lists locked, left first, with the sequence pointed at them.
    class ListsLock;

    // What follows every move, the lists locked: crossing leaves merge,
    // landed ones go, leaves whose tip crossed the spine join the other list.
    // Answers whether leaves remain; landed and side tell of landings.
    bool SettleFlips(bool& landed, _ESide& side);
    // How far a moving leaf gets in m_Elapsed: at least one step, at most a
    // whole turn, whatever the speed and however long the thread slept.
    int StepDelta(int speed) const;
    // Draws one list's leaves, from its edge towards the spine.
    void DrawFlipList(CThreadList& list, bool leftList);
    // The view redraws the book under the leaves after a landing or a
    // change of a page picture; no list lock may be held.
    void RedrawBase(_ESide side);
    // The column of the book's left edge in the view.
    int BookLeft() const;

    Clock m_Clock;
    // The leaf ActivateNewActors took in, and the side it lifts from.
    CFlip* m_pLifted = nullptr;
    _ESide m_LiftedSide = eSideLeft;
};

// Defined here, not in one source: both sources of the animator take it.
class CFlipAnimator::ListsLock
{
public:
    explicit ListsLock(CFlipAnimator& animator)
        : m_Left(&animator.m_LeftList.mutex()), m_Right(&animator.m_RightList.mutex())
    {
        animator.m_Sequence.SetLists(&animator.m_LeftList, &animator.m_RightList);
    }

private:
    QMutexLocker<QRecursiveMutex> m_Left;
    QMutexLocker<QRecursiveMutex> m_Right;
};

#endif
