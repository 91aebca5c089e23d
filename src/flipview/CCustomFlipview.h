#ifndef BREVADO_FLIPVIEW_CCUSTOMFLIPVIEW_H
#define BREVADO_FLIPVIEW_CCUSTOMFLIPVIEW_H

#include <atomic>
#include <memory>
#include <optional>

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include "Kernel/CCustomStageCtrl.h"
#include "Kernel/IImageListener.h"
#include "Kernel/ITracedView.h"
#include "document/ICustomOpfListener.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipGL.h"
#include "flipview/CP.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"
#include "model/CAttributeItem.h"

class CCacheImage;
class CCustomOpf;
class CFlipAnimator;
class CFlipdoc;
class CFlipGL;
class CFlipObserver;
class CGeometry;
class COverlay;
class CPgWidget;
class CPrestreamer;
class IContent;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class QResizeEvent;

// An event carrying two 32-bit words; the book view posts it to itself as
// event 1103 (present the book again at the first word).
class CMsgEvent : public QEvent
{
public:
    CMsgEvent(QEvent::Type type, int first, int second) : QEvent(type), m_First(first), m_Second(second) {}

    CMsgEvent* clone() const override { return new CMsgEvent(*this); }

    int m_First = 0;
    int m_Second = 0;

protected:
    CMsgEvent(const CMsgEvent&) = default;
};

// The book view: the program's central widget, which shows the open album as
// a two-page spread and is the hub of the page-flip engine. It owns the
// renderer, the flip observer with the face page widgets, the prestreamer,
// the page-stack edges and a small cache of the pictures it drew the book
// with; its animator turns the pages. It follows the album document (one
// listener call per closed edit bracket), is told of new page pictures, and
// works on the events other parts post to it.
//
// GUI thread, but for what the animator calls on the animation thread while
// leaves turn: DrawBaseDuringFlip has the GUI thread draw (and so walk the
// content tree and hold pictures), AddImageListener and RemoveImageListener
// hand their holds and releases to the GUI thread, and the observer's page
// numbers are atomic.
class CCustomFlipview : public CCustomStageCtrl,
                        public IImageListener,
                        public ICustomOpfListener,
                        public IFacePageWidgets,
                        public IViewModeHost,
                        public IPageLabelDrawer,
                        public ITracedView
{
    Q_OBJECT
    Q_INTERFACES(IImageListener IFacePageWidgets)

public:
    // Bits of m_Flags.
    enum {
        FV_PictureChanged = 0x01,
        FV_CloseRequested = 0x02,
        FV_ResizeAtOnce = 0x04,
        FV_ResetAfterResize = 0x08,
        FV_ResizePending = 0x20,
        // Set from laying out new contents until the events posted before
        // it have been delivered.
        FV_NewContentsLaidOut = 0x40,
        // The next layout waits until the window is shown (LayOutWhenShown).
        FV_LayOutWhenShown = 0x80
    };

    // Called back by DrawBook with the two records it prepared.
    using PreparedCallback = void (CFlipObserver::*)(CPageParameters* left, CPageParameters* right);

    CCustomFlipview(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    // The document is not let go here: CloseView does that.
    ~CCustomFlipview() override;

    CCustomFlipview(const CCustomFlipview&) = delete;
    CCustomFlipview& operator=(const CCustomFlipview&) = delete;

    // Every book view, in the order made; not owned.
    static QList<CCustomFlipview*> AllFlipviews;

    // Attachment.

    // Attaches the album document (held; null detaches). A newly attached
    // album opens at its front cover.
    void SetOpf(CCustomOpf* document);
    // Detaches before the main window closes.
    void CloseView();
    // The attached document's view document; null without one.
    CFlipdoc* GetFlipdoc() const;

    // What the diagnostics window reads.
    CCache* TracedCache(int index) const override;
    CCustomOpf* TracedAlbum() const override;
    void PeekPages(QListWidget* list, bool showAll) const override;
    void PeekObserver(QListWidget* list) const override;
    // The stage's animator as the flip animator it is; null without one.
    CFlipAnimator* GetFlipAnimator() const;

    // Pages and presentation.

    // The even page of p's spread, 2 x ceil(p / 2): page 0 lies alone, p and
    // p + 1 share a spread for odd p.
    static int SpreadPage(int p) { return (p - p / 2) * 2; }
    // Presented and target pages become the spread of p; page count and the
    // valid flags follow the view document.
    void SetCurrentPage(int p);
    // Presents the book again at p after new or reset contents.
    void ResetToPage(int p);
    // Presents the book again at page p for the given cause.
    void PresentAt(int p, _ECausedBy cause);
    // At the first page of c, or else of the content with that URL; nothing
    // when neither is found. The offset is added to the page.
    void ResetToContent(const QString& url, IContent* content, int offset);
    // Turns to the first page of c, or else of the content with that URL.
    void FlipToContent(const QString& url, IContent* content, int speed);
    bool InPageRange(int p) const { return p >= 0 && p < m_PageCount; }
    // Fills one page record for page (usage: why its picture is held; with
    // the page widget held for a leaf's face).
    void PreparePageParam(CPageParameters* record, int page, _EUsageContext usage, bool withWidget);
    // Draws the resting book at the presented pages into the renderer.
    void DrawBook(_EUsageContext usage, PreparedCallback callback, _ESide side);
    // The book under turning leaves, drawn again and made the frames' base.
    // Called on the animation thread, it has the GUI thread draw.
    void DrawBaseDuringFlip(PreparedCallback callback, _ESide side);
    // Draws the resting book and shows it for the event's rectangle (the
    // whole view without one).
    void Paint(QPaintEvent* event) override;
    void SetBookBackground(const QString& file, int colour, bool tiled);
    // Deletes the record's composed picture.
    void DestroyImage(CPageParameters* record);
    // Every on-screen page widget in the view loses its parent.
    void UnparentAllPageWidgets();
    // The drawing cache, the observer's and the prestreamer's caches emptied.
    void ClearAllCache();
    // The on-screen widgets of both face pages save their pages.
    void SavePgWidget();

    // Resizing.
    // For a view whose window is shown right after it is made: the book is
    // laid out first at the size the window is shown at, not at the size
    // the window has before it is shown.
    void LayOutWhenShown();
    virtual void Resize();
    // Whether the view's window is shown but not yet on the screen; its
    // size is not final until it is.
    bool AwaitingExpose() const;
    // Whether the album is open and the pages lying open have their pictures.
    bool FacesLoaded();
    // Lays out a book whose resize waited for the window to be put on the
    // screen, as the window is (before it paints).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DoResize();
    // Lays the book out for a view of w x h; outW and outH receive the size
    // the book takes.
    void SetViewSize(int w, int h, int& outW, int& outH);
    // Takes the book geometry's quantities and rectangles.
    void CopyGeometry(CGeometry* geometry);
    // The animator's steps per turn, then the renderer, to the copied
    // geometry and the view's size, with that room above the view.
    void ResizeRenderer(int roomAbove);

    // The page-number and file-name labels of the page of record, pasted
    // into raster with the page's top-left corner at (dx, dy). The renderer
    // calls them for resting pages (GUI thread) and leaves' faces (animation
    // thread).
    void DrawPageNumber(CPageParameters* record, CFlipImage* raster, int dx, int dy) override;
    void DrawPageFileName(CPageParameters* record, CFlipImage* raster, int dx, int dy) override;

    // The book's own context menu (outside the pages), filled into menu.
    void CreatePopupMenu(QMenu* menu);
    // The popup is about to show: no stack edges, the arrow cursor; and it
    // has closed: both back.
    void AboutToShow() override;
    void AboutToHide() override;

    // Printing one album page into target (its size; the painter's origin
    // is the box's corner), fitted with its proportions kept and centred:
    // 1 when the page was handled (a page without page object prints
    // nothing), 0 when it cannot be printed alone.
    int PrintPage(QPainter* painter, int page, QRect target);
    // Whether a page can be printed on a printer page of its own: inside the
    // pages a side can show, and not the second half of a centerfold (which
    // prints with the first).
    bool CanPrintAlone(int page);

    // The content the next content reset shows (null: chosen from the face
    // pages and the page selection).
    void setSaveContent(IContent* content);
    // Pages renumbered, and from c on (the whole book for null) every page
    // picture made again.
    void ResetContentsFrom(IContent* content);
    // What the book shows of content's page file follows the file after it
    // was renamed, or rewritten with new pixels when rewritten is set: the
    // file-name labels, and its entry on the overview, contents and index
    // pages, at once where they are on view, else when they are next shown.
    // turnedDegrees: of a rewrite that only turned the picture clockwise by
    // 90, 180 or 270 degrees, that turn, which the entries on view take
    // from their own pictures; else 0.
    void PageFileChanged(IContent* content, bool rewritten, int turnedDegrees = 0);
    // The contents of the album in album order: the covers, the list pages
    // and its pages.
    QList<IContent*> AlbumContents();
    // The file at path was written anew (turned, resized, written over):
    // every page that shows it as its page file reads it again, each page
    // picture made of it is made again at its next hold, their entries on
    // the list pages follow (as PageFileChanged with rewritten), and the
    // face pages among them are drawn again now. The one way a change of a
    // file on disk reaches the book's pages (the picture command tells the
    // picture items of free-form pages itself); it answers those contents.
    // turnedDegrees as for PageFileChanged.
    QList<IContent*> FileRewritten(const QString& path, int turnedDegrees);

    // Image listening.

    // Listens to the picture of the record's page when its number lies in
    // the book; answers that page object, or null.
    CP* AddImageListener(CPageParameters* record);
    void RemoveImageListener(CP* page);
    void RemoveImageListener(CPageParameters* record);
    // What a destroyed leaf's faces hold, given back on the GUI thread:
    // widgets, composed pictures, then the page pictures to the flip cache.
    static void ReleaseLeafFaces(CCustomFlipview* view, std::unique_ptr<CPageParameters> front,
                                 std::unique_ptr<CPageParameters> back);
    void OnImageChange(QObject* page) override;
    int ImageListenerHandle() const override { return m_ListenerHandle; }
    int DoHighPriorityIdleProcessing() override;

    // The album document.
    void OL_ReleaseContents(CCustomOpf* document) override;
    void OL_NewContents(CCustomOpf* document) override;
    void OL_ResetContents(CCustomOpf* document) override;
    void OL_ViewdocChanged(CViewdoc* viewdoc) override;
    QRect GetClientRectangle() override;

    // The face pages.
    CPageWidget* LeftFacePageWidget() const override;
    CPageWidget* RightFacePageWidget() const override;
    // The page the spread is known by: its left face page, else its right
    // one (the front cover); null without either.
    CPageWidget* FirstFacePageWidget() const;
    // Draws the face pages' on-screen widgets again (only the list pages'
    // when listsOnly): at once, or at the next paint when now is false.
    void RedrawFaces(bool listsOnly, bool now);
    CViewMode* GetViewMode() override { return m_pViewMode.get(); }

    // Navigation.

    // Turns the book to the spread of page with leaves (one per spread, or
    // one thick leaf for a long jump or a held turn); 1 when leaves started,
    // 0 when refused (outside the book, the spread already open, or the load
    // thread stuck). Asked for while a leaf is held, the turn waits: the
    // leaf is let go, and once it has landed the turn runs from there (1).
    int FlipToPage(int page, int speed, bool held, bool blocking);
    // One spread forward (side 1) or back (side 0); while a leaf is held,
    // from where the book rests once the leaf has landed.
    int FlipOnePage(_ESide side, int speed, bool held);
    // The faces of leaf i of a navigation towards the spread of target.
    int LSidePageNo(int i, int target, _EFlipDir direction, int last);
    int RSidePageNo(int i, int target, _EFlipDir direction, int last);
    int DetermineFlipSpeed(int speed);
    // The duration of one leaf's whole turn from the album's flipping speed:
    // (100 - speed) x 20 + 200 ms; a negative speed counts as 10.
    int getDefaultSpeed();
    // Turns to the front cover, dropping a held leaf first; returns once the
    // book is closed: 1, or 0 when it did not close within a generous time.
    int CloseBook();
    bool IsBookClosed();
    // Lets a held page go and waits for the turn under way to land, where
    // the book is (the same time limit as CloseBook): what a turn draws must
    // not go while it runs. 0 when it did not come to rest in time.
    int ComeToRest();
    void HandleCloseBook();

    // The hooks of the animator, the observer and the document; the view's
    // own are empty where nothing is said.
    void OnBeforeNavigation(QObject* animator) override;
    void OnAfterNavigation(QObject* animator) override;
    void OnEndNavigation(QObject* animator) override;
    virtual void OnBeforeFlip(QObject* view);
    virtual void OnAfterFlip(QObject* view);
    virtual void OnFV_ImageChanged(QObject* view);
    virtual void OnFV_PageChange(CCustomFlipview* view, int leftPage, int rightPage, IContent* left,
                                 IContent* right);
    virtual void OnFlipLanding(CFlip* flip, _ESide side);
    virtual void OnFlipLifting(CFlip* flip, _ESide side);
    virtual void OnUnpresenting(_ECausedBy cause, CPageWidget* left, CPageWidget* right);
    virtual void OnPresenting(_ECausedBy cause, CPageWidget* left, CPageWidget* right);

    // Input on the resting book: a press turns the page, or in a corner zone
    // lifts a leaf that follows the pointer; a move sets the cursor.
    void HandleMouseDown(QMouseEvent* event);
    void HandleMouseMove(QMouseEvent* event);
    void SetFlipCursor(QPoint p);
    // 0 in a corner zone, else 1.
    int ClickRegion(int x, int y);

    // The handlers of an interactive navigation (and of the canvas window).
    void InteractiveMouseDown(QMouseEvent* event);
    void InteractiveMouseMove(QMouseEvent* event);

    // Where the pointer was last seen over the view, and the view's size, as
    // the GUI thread recorded them: the animation thread reads these.
    QPoint LastPointer() const;
    QSize LastSize() const;

    // Press tracking, shared by the annotation editor's end-of-editing watch
    // and automatic flipping's stop-on-press: while m_TrackMouseDown is set,
    // a press on the view turns, holds and drags nothing and only sets
    // m_MouseDownTracked. Each user holds its own bit in both, so that one
    // ending (or taking a press) leaves the other's tracking and press as
    // they are; each clears its bit when it ends.
    enum PressTracker { TrackAnnotationEdit = 1, TrackAutoFlip = 2 };
    int m_TrackMouseDown = 0;
    int m_MouseDownTracked = 0;

    int m_StandardDirection = 1;
    int m_Activatable = 0;
    // Milliseconds per turn that a held leaf gets when it is let go.
    int m_ReleaseSpeed = 800;
    int m_LeftValid = 0;
    int m_RightValid = 0;
    // Fewer spreads passed over than this are turned leaf by leaf.
    int m_SpreadThreshold = 4;
    int m_PageCount = 0;
    // The spread the book is at or turns to, and the pages open under any
    // turning leaves. The observer moves them on the animation thread.
    std::atomic<int> m_TargetLeftPage{-1};
    std::atomic<int> m_TargetRightPage{0};
    std::atomic<int> m_PresentedLeftPage{-1};
    std::atomic<int> m_PresentedRightPage{0};
    int m_ListenerHandle = -1;
    // Where the book lies in the view.
    QPoint m_BookOffset;
    unsigned int m_Flags = FV_ResizeAtOnce;
    // Registered with the runtime: the caches of the view, its observer and
    // its prestreamer enter it.
    QList<QObject*>* m_pCacheOwners = nullptr;
    // Owned. Declared in the order they are made.
    CCacheImage* m_pDrawingCache = nullptr;
    CFlipGL* m_pFlipGL = nullptr;
    std::unique_ptr<CFlippingSpeed> m_pSpeedItem;
    CFlipObserver* m_pObserver = nullptr;
    COverlay* m_pOverlay = nullptr;
    // A non-zero value lays the canvas window over the strip above the view
    // while leaves turn; its flag adds to the room above.
    std::unique_ptr<COverShoot> m_pOverShoot;
    CPrestreamer* m_pPrestreamer = nullptr;
    // The first number is the sizing rule: 0 keeps the book's proportions,
    // anything else fills the view.
    std::unique_ptr<CViewSize> m_pViewSize;
    std::unique_ptr<CViewMode> m_pViewMode;
    // Held; null when none.
    CCustomOpf* m_pOpf = nullptr;
    // What the next content reset shows; cleared by it.
    IContent* m_SaveContent = nullptr;
    // The face page widget the page commands apply to.
    QPointer<CPageWidget> m_pCommandPageWidget;
    // The geometry copy, in view coordinates (the content rectangle is not
    // moved by the book offset).
    int m_SpineX = 0;
    int m_BaseY = 0;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    int m_WidgetWidth = 0;
    int m_WidgetHeight = 0;
    int m_BookSpan = 0;
    int m_ClientSpan = 0;
    QRect m_LeftPageRect;
    QRect m_RightPageRect;
    QRect m_SpreadRect;
    QRect m_LeftWidgetRect;
    QRect m_RightWidgetRect;
    QRect m_ContentRect;
    // 1 while no navigation runs.
    int m_AtRest = 1;
    // A navigation waits for the load thread to finish its page, and closing
    // the book for the last leaf to land; both serve events meanwhile. Past
    // these limits something is stuck: it is reported and the wait given up.
    int m_LoadThreadWaitLimitMs = 30000;
    int m_CloseBookLimitMs = 30000;

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A page's menu over a face page (a centerfold's over the whole spread),
    // else the book's own.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A turn asked for while a leaf was held.
    struct HeldLeafTurn
    {
        bool m_OnePage = false;
        _ESide m_Side = eSideRight;
        int m_Page = 0;
        int m_Speed = -1;
    };
    // The turn that waits for a held leaf to land.
    std::optional<HeldLeafTurn> m_TurnAfterHeldLeaf;
    // FlipToPage and FlipOnePage without the wait for a held leaf: the turns
    // a press on a held leaf adds join it.
    int TurnTo(int page, int speed, bool held, bool blocking);
    int TurnOnePage(_ESide side, int speed, bool held);
    bool HoldsLeaf();
    // Lets the held leaf go and keeps the turn for the end of the
    // navigation; the latest one asked for wins.
    int TurnAfterHeldLeaf(const HeldLeafTurn& turn);
    void RunTurnAfterHeldLeaf();
    // CloseBook (closed: then on its front cover) and ComeToRest.
    int WaitForRest(bool closed);
    // Around a navigation: the book leaves its rest before it, and comes
    // back to it at the presented spread after it.
    void HandleBeforeNavigation(QObject* animator);
    void HandleAfterNavigation(QObject* animator);
    // The step after a resting redraw: a changed picture is told once.
    void PictureChangedStep();
    // The book background from the view document's setting; one without
    // colour and picture is drawn with the built-in picture.
    void ApplyBookBackground();
    // The content of a face page (through its widget's page object).
    static IContent* ContentOf(CPageWidget* face);
    // The page of c's first page, or of the content with url; -1 when none.
    int PageOfContent(const QString& url, IContent* content);
    void RecordPointer(QPoint p);
    // The lower corners of the spread, a tenth of a page high and wide,
    // where a press lifts a leaf.
    bool InCornerZone(QPoint p) const;
    // The on-screen widget of a face page when it contains p (view
    // coordinates); null otherwise.
    CPgWidget* FaceOnScreenAt(CPageWidget* face, QPoint p) const;

    // Packed x and y of the last pointer position, and width and height.
    std::atomic<quint64> m_LastPointer{0};
    std::atomic<quint64> m_LastSize{0};
};

#endif
