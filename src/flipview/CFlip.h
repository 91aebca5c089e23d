#ifndef BREVADO_FLIPVIEW_CFLIP_H
#define BREVADO_FLIPVIEW_CFLIP_H

#include <memory>

#include <QObject>
#include <QPoint>

#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"

class CCustomFlipview;
class CXObList;

// Where a leaf is falling: 0 towards the left half (its step decreases), 1
// towards the right half. 2 is never a leaf's direction, only the answer of a
// query over leaves that do not all share one.
enum _EFlipDir : int { eFlipLeft = 0, eFlipRight = 1, eFlipMixed = 2 };

// One leaf in motion: a sheet, or a bundle of up to 8 further sheets turned
// together, travelling across the open spread. Its step runs from 0 (the tip
// at the spread's left edge) to the animator's steps per turn (the right
// edge), one step per pixel column. It owns its two page faces: the front
// lies up while the leaf rests on the right half, the back on the left.
//
// Made and prepared on the GUI thread, then used by the animation thread
// only; destroyed when it lands, merges or the animator empties its lists.
// What its faces hold of page objects is given back on the GUI thread.
class CFlip : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxThickness = 8;

    // A speed of -1 takes the view's default speed; a thickness above 8 is
    // stored as 8. Both faces start in the record's default state.
    CFlip(QObject* view, bool held, _EFlipDir direction, int step, int thickness, int speed);
    // Gives back the faces' widgets, composed pictures and page pictures (the
    // pictures to the flip cache), on the GUI thread.
    ~CFlip() override;

    CFlip(const CFlip&) = delete;
    CFlip& operator=(const CFlip&) = delete;

    // 1 when the tip lies right of the spine; a tip on the spine is left.
    _ESide CurrentSide() const;
    // The tip relative to the book: x from the spine (negative on the left),
    // y the distance of the tip's row from the view's base row.
    QPoint RelTipPosition() const;

    CCustomFlipview* View() const;

    // The book view; not owned.
    QObject* m_pView = nullptr;
    int m_Step = 0;
    int m_Thickness = 0;
    std::unique_ptr<CPageParameters> m_pFront = std::make_unique<CPageParameters>();
    std::unique_ptr<CPageParameters> m_pBack = std::make_unique<CPageParameters>();
    _EFlipDir m_Direction = eFlipLeft;
    // Milliseconds for a whole turn when the leaf moves by itself.
    int m_Speed = 0;
    // Follows the pointer; does not move by itself.
    bool m_Held = false;
};

// The animator's two lists seen as one sequence from the spread's left edge
// to its right edge: the left list in order, then the right list reversed.
// Takes no lock: its users hold both list locks.
class CFlipList : public QObject
{
    Q_OBJECT

public:
    CFlipList() = default;

    // Points the sequence at the two lists (not owned).
    void SetLists(CXObList* first, CXObList* second);

    int GetCount() const;
    // Null outside 0 .. GetCount() - 1.
    CFlip* Get(int i) const;
    // Removes and destroys the leaf at i; out of range does nothing.
    void Delete(int i);
    // Replaces the leaf at i; the old one is destroyed. Nothing calls it.
    void Put(int i, CFlip* flip);

    CXObList* m_pFirst = nullptr;
    CXObList* m_pSecond = nullptr;

private:
    // The list and index of sequence position i; false outside the sequence.
    bool Locate(int i, CXObList*& list, int& index) const;
};

#endif
