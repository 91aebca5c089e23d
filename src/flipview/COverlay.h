#ifndef BREVADO_FLIPVIEW_COVERLAY_H
#define BREVADO_FLIPVIEW_COVERLAY_H

#include <memory>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "flipview/COverlayCtrl.h"
#include "flipview/CPageWidget.h"
#include "flipview/CToolTip.h"

class CBookInset;
class CCustomFlipview;

// What the stack edges and their hint work with: the book view.
struct OverlayHintData
{
    QPointer<QWidget> m_pView;
};

// The page-stack edges beside the open spread: how many sheets each side's
// stack shows, the stacks and covers drawn into the renderer's resting
// raster, and a control per stack that names and turns to the page at the
// mouse's depth. The book view makes one with itself, passes it the page
// rectangles on every resize, has it draw while composing the resting book
// and switches the controls off and on around presenting pages.
class COverlay : public QObject
{
    Q_OBJECT

public:
    explicit COverlay(QWidget* view);
    // Takes the controls and the hint with it.
    ~COverlay() override;

    COverlay(const COverlay&) = delete;
    COverlay& operator=(const COverlay&) = delete;

    // Shows each control whose side has a page open in the book (and a
    // stack), or hides both.
    void Activate(bool on);
    // The last Activate was on.
    bool IsActive() const { return m_Active; }
    // The open pages in view coordinates and the book's width; a stack shows
    // at most as many sheets as 0.6 of the side inset has columns.
    void ChangeSize(QRect leftPage, QRect rightPage, int bookWidth, CBookInset* inset);
    // Both stacks for the spread leftPage / rightPage of pageCount pages, the
    // cover overhanging by coverOverhang. direction: page numbers grow from
    // left to right (the book view always says so). The side is not used.
    void Draw(int direction, int leftPage, int rightPage, int pageCount, int coverOverhang, _ESide side);

    CCustomFlipview* View() const;
    COverlayHint* Hint() const { return m_pHint.get(); }

    std::unique_ptr<COverlayHint> m_pHint;
    // The last spread's count and direction the thicknesses were made for.
    bool m_StandardDirection = true;
    int m_PageCount = 0;
    int m_MaxThickness = 0;
    // Set by ChangeSize: the thicknesses are made again at the next Draw.
    bool m_Recompute = true;
    QPointer<COverlayCtrl> m_pRightCtrl;
    QPointer<COverlayCtrl> m_pLeftCtrl;
    OverlayHintData m_HintData;

private:
    // The sheets each stack shows for that spread, unless they are known.
    void UpdateThicknesses(bool standard, int leftPage, int rightPage, int pageCount);

    bool m_Active = false;
};

#endif
