#ifndef BREVADO_FLIPVIEW_CCUSTOMFLIPVIEW_H
#define BREVADO_FLIPVIEW_CCUSTOMFLIPVIEW_H

#include <atomic>
#include <memory>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "Kernel/CCustomStageCtrl.h"
#include "Kernel/IImageListener.h"
#include "flipview/CP.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"

class CCacheImage;
class CCustomOpf;
class CFlip;
class CFlipAnimator;
class CFlipdoc;
class CFlipGL;
class CFlipObserver;
class CGeometry;
class QEvent;
class QMouseEvent;
class QResizeEvent;

// The book view: the open album as a two-page spread, and the hub of the
// page-flip engine. It owns the renderer and the flip observer; its animator
// turns the pages. This is the part the animator works with: the geometry it
// turns pages in, the page records of the leaves' faces, the redraw of the
// book under turning leaves, image listening and the handlers of a held leaf.
//
// GUI thread, but for the calls the animator makes on the animation thread
// while leaves turn: DrawBaseDuringFlip (which has the GUI thread draw),
// AddImageListener and RemoveImageListener (whose holds and releases are
// handed to the GUI thread), the observer's page updates and the hooks.
class CCustomFlipview : public CCustomStageCtrl, public IImageListener
{
    Q_OBJECT
    Q_INTERFACES(IImageListener)

public:
    // Bits of m_Flags.
    enum {
        FV_PictureChanged = 0x01,
        FV_CloseRequested = 0x02,
        FV_ResizeAtOnce = 0x04,
        FV_ResetAfterResize = 0x08,
        FV_ResizePending = 0x20
    };

    // Called back by DrawBook with the two records it prepared.
    using PreparedCallback = void (CFlipObserver::*)(CPageParameters* left, CPageParameters* right);

    CCustomFlipview(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~CCustomFlipview() override;

    CCustomFlipview(const CCustomFlipview&) = delete;
    CCustomFlipview& operator=(const CCustomFlipview&) = delete;

    // Attaches the album document (held; null detaches).
    void SetOpf(CCustomOpf* document);
    // The attached document's view document; null without one.
    CFlipdoc* GetFlipdoc() const;
    // The stage's animator as the flip animator it is; null without one.
    CFlipAnimator* GetFlipAnimator() const;

    // Presented and target pages become the spread of p; page count and the
    // valid flags follow the view document.
    void SetCurrentPage(int p);
    bool InPageRange(int p) const { return p >= 0 && p < m_PageCount; }
    // The duration of one leaf's whole turn from the album's flipping speed:
    // (100 - speed) x 20 + 200 ms; a negative speed counts as 10.
    int getDefaultSpeed();
    // Takes the book geometry's quantities and rectangles, then resizes the
    // animator and the renderer to them.
    void CopyGeometry(CGeometry* geometry);

    // Fills one page record for page (usage: why its picture is held; with
    // the page widget held for a leaf's face).
    void PreparePageParam(CPageParameters* record, int page, _EUsageContext usage, bool withWidget);
    // Draws the resting book at the presented pages into the renderer.
    void DrawBook(_EUsageContext usage, PreparedCallback callback, _ESide side);
    // The book under turning leaves, drawn again and made the frames' base.
    // Called on the animation thread, it has the GUI thread draw.
    void DrawBaseDuringFlip(PreparedCallback callback, _ESide side);
    // Deletes the record's composed picture.
    void DestroyImage(CPageParameters* record);

    // Listens to the picture of the record's page when its number lies in the
    // book; answers that page object, or null.
    CP* AddImageListener(CPageParameters* record);
    void RemoveImageListener(CP* page);
    void RemoveImageListener(CPageParameters* record);
    // What a destroyed leaf's faces hold, given back on the GUI thread:
    // widgets, composed pictures, then the page pictures to the flip cache.
    static void ReleaseLeafFaces(CCustomFlipview* view, std::unique_ptr<CPageParameters> front,
                                 std::unique_ptr<CPageParameters> back);

    // IImageListener.
    void OnImageChange(QObject* page) override;
    int ImageListenerHandle() const override { return m_ListenerHandle; }
    int DoHighPriorityIdleProcessing() override;

    // Hooks of the observer's lifting and landing; empty.
    virtual void OnFlipLanding(CFlip* flip, _ESide side);
    virtual void OnFlipLifting(CFlip* flip, _ESide side);
    virtual void OnFV_ImageChanged(QObject* view);

    // The handlers of an interactive navigation (and of the canvas window):
    // a press posts a split or a separation, a move moves the held leaf.
    void InteractiveMouseDown(QMouseEvent* event);
    void InteractiveMouseMove(QMouseEvent* event);

    // Where the pointer was last seen over the view, and the view's size, as
    // the GUI thread recorded them: the animation thread reads these.
    QPoint LastPointer() const;
    QSize LastSize() const;

    int m_StandardDirection = 1;
    int m_Activatable = 0;
    // Milliseconds per turn that a held leaf gets when it is let go.
    int m_ReleaseSpeed = 800;
    int m_LeftValid = 0;
    int m_RightValid = 0;
    int m_SpreadThreshold = 4;
    int m_PageCount = 0;
    // The spread the book is at or turns to, and the pages open under any
    // turning leaves. The observer moves them on the animation thread.
    std::atomic<int> m_TargetLeftPage{-1};
    std::atomic<int> m_TargetRightPage{0};
    std::atomic<int> m_PresentedLeftPage{-1};
    std::atomic<int> m_PresentedRightPage{0};
    int m_ListenerHandle = -1;
    QPoint m_BookOffset;
    unsigned int m_Flags = FV_ResizeAtOnce;
    // Owned: the pictures the resting book was last drawn with.
    CCacheImage* m_pDrawingCache = nullptr;
    // Owned.
    CFlipGL* m_pFlipGL = nullptr;
    CFlipObserver* m_pObserver = nullptr;
    // Held; null when none.
    CCustomOpf* m_pOpf = nullptr;
    // The geometry copy, in view coordinates.
    int m_SpineX = 0;
    int m_BaseY = 0;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    QRect m_LeftPageRect;
    QRect m_RightPageRect;
    QRect m_SpreadRect;
    QRect m_LeftWidgetRect;
    QRect m_RightWidgetRect;
    QRect m_ContentRect;
    int m_AtRest = 1;

protected:
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RecordPointer(QPoint p);

    // Packed x and y of the last pointer position, and width and height.
    std::atomic<quint64> m_LastPointer{0};
    std::atomic<quint64> m_LastSize{0};
};

#endif
