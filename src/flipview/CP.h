#ifndef BREVADO_FLIPVIEW_CP_H
#define BREVADO_FLIPVIEW_CP_H

#include <atomic>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>

#include "Kernel/ILoadAgent.h"
#include "Kernel/IPageHolds.h"
#include "Kernel/SharedTypes.h"
#include "flipview/CPageWidget.h"

class CFlipdoc;
class CFlipImage;
class CGeometry;
class CPageBackground;
class CPageBackgroundMgr;
class CPageImage;
class CTextType;
class IContent;
class IImageListener;
class QImage;
class QMenu;
class QPainter;
class QWidget;
struct CPageParameters;

// Why a page picture is held (HoldImage, HoldBoth). Only printing changes what
// HoldImage does: an unloaded page is then loaded at once.
enum _EUsageContext : int {
    eUsageResting = 0,
    eUsageFlip = 1,
    eUsageListening = 2,
    eUsagePrinting = 3
};

// One page of the open album as the page-flip engine sees it. Its content node
// makes it on the first GetPage and keeps it through one container hold; the
// book view, the flips, the caches, printing and the full-screen viewer hold
// its page widget and page picture, each made on the first hold and freed when
// its own count returns to 0. It is the load agent the load scheduler queues:
// the page's files are read into the widget on the load thread and the
// picture is drawn from the widget on the GUI thread.
//
// Lifetime: the page object deletes itself when its container count (the
// node's hold plus one per widget or picture hold) returns to 0. The deletion
// never happens inside its own lock: every operation that may give back the
// last hold runs inside a scope that counts how deeply the page's mutex is
// taken, and the page is deleted only by the outermost scope, after the mutex
// was let go. A caller must not touch the page after a release (or UnLock)
// that may have given back the last hold.
//
// Every hold and release runs on the GUI thread; only ThreadedLoad and
// NotifyUnloadable run on the load thread.
class CP : public ILoadAgent, public IPageHolds
{
    Q_OBJECT
    Q_INTERFACES(IPageHolds)

public:
    // Bits of m_Flags.
    enum {
        CPF_QUEUED = 1,
        CPF_UNLOADABLE = 4,
        CPF_RELEASING = 8
    };

    // No holds yet: the node that makes it takes the first with HoldThruContent.
    CP(IContent* content, QObject* viewdoc, int pageNo, int relPage);
    // Reached only through the last release. Frees the widget, the picture and
    // the page's own background.
    ~CP() override;

    CP(const CP&) = delete;
    CP& operator=(const CP&) = delete;

    // The load protocol. GUI thread, but ThreadedLoad and NotifyUnloadable,
    // which run on the load thread.
    void SynBeforeThreadedLoad() override;
    void SynAfterThreadedLoad() override;
    _ELoadStatus ThreadedLoad(CXThread* thread) override;
    bool NoLongerNeedToLoad() override;
    bool IsImageListening() override;
    void NotifyQueued() override;
    // May give back the page's last hold and so delete it.
    void NotifyDeQueued(bool definitely) override;
    void NotifyUnloadable() override;
    void NotifyLoadEnded(bool loaded, _ELoadStatus status) override;
    // 0: "Pg <number> = <name>"; 1: the queue flag, counts and statuses.
    QString Peek(int mode) override;

    // A new plain widget for this page, neither held nor kept; the sizes are
    // not used.
    virtual CPageWidget* CreateWidget(int width, int height);
    // The page becomes a face page of view: its widget is loaded unless it is
    // loaded, and told.
    virtual void OnPresenting(_ECausedBy cause, QWidget* view, bool activatable, _ESide side);
    // The page stops being a face page; a navigation or a resize keeps the
    // widget's latest drawing in the picture.
    void OnUnpresenting(_ECausedBy cause, IImageListener* view, _ESide side);

    // The content node's hold, and its release, which marks the page as let
    // go and may delete it.
    void HoldThruContent();
    void ReleaseThruContent();

    // The widget with one more hold, made through the page kind's factory when
    // there is none; null when none can be made.
    CPageWidget* HoldWidget();
    // One widget hold less; at 0 the widget is freed (its drawing kept in the
    // picture when it would be lost) together with the page's own background.
    void ReleaseWidget() override;
    // The picture with one more hold, made at picture size when there is none,
    // brought up to date from the widget or queued for loading. The int is not
    // used.
    CPageImage* HoldImage(_EUsageContext context, int unused);
    void ReleaseImage() override;
    void HoldBoth(CPageWidget*& widget, CPageImage*& image, _EUsageContext context, int unused);
    // The picture hold, then the widget hold.
    void ReleaseBoth() override;
    // ReleaseWidget of the widget's page; nothing for null.
    static void ReleaseWidget(CPageWidget* widget);
    // ReleaseImage of the picture's page; nothing for null or for a raster
    // that is no page picture.
    static void ReleasePageImage(CFlipImage* image);
    // A bare hold on the page object itself.
    void HoldContainer();
    void ReleaseContainer();

    // The page's mutex, for the page widgets and the book view. UnLock may
    // delete the page when the last hold was given back while it was locked.
    void Lock();
    void UnLock();

    // The view document's geometry; null without a view document.
    CGeometry* FlipdocGeometry();
    // Queues the widget's load with the load scheduler (or, for a widget set
    // to load at once, loads it now) and copies it into the picture.
    void LoadWhenPossible();
    void LoadWhenPossible(CGeometry* g);
    // 1 when the picture shows a loaded state or the page is a list page; the
    // picture must exist.
    int getImageLoaded();
    // The page's file was written anew by something else than this page's
    // widget (another page showing the same file, a command on the file):
    // what was read of it is stale. A page holding a widget or a picture
    // reads the file again now, its picture is drawn anew and the views
    // listening to it are told; a page holding neither reads it when next
    // held. GUI thread.
    void FollowFile();

    // A view starts or stops listening to the picture; each listener keeps
    // one picture hold. RemoveImageListener may delete the page.
    void AddImageListener(IImageListener* listener);
    void RemoveImageListener(IImageListener* listener);
    // Tells every listening view that the picture changed.
    void BroadcastImageListeners();

    // Backgrounds: 1 when the generation of the background in use moved since
    // the picture was drawn with it (and notes the new one).
    int GetBackgroundChanged();
    // Notes the generation in use; answers 1.
    int SetBackgroundChanged();
    // The page's own background becomes the pool's background for these
    // settings, which are also stored in the content node.
    void SetBackground(const QString& path, bool tiled, int colour);
    // The picture of the background in use, prepared unless noPrepare; null
    // when noPrepare and it was never prepared, or without a view document.
    CPageImage* GetBackgroundImage(bool noPrepare);
    // Composes the record's raster from its page picture: a centerfold half,
    // a copy, or a smooth scale. Raster locks only; GUI or animation thread.
    static void SnapOrigImage(CPageParameters* record);
    // Prints the page, loading it at once when the view document is printing.
    void PrintThisPage(QPainter* painter, QRect page, QRect client);
    // Fills menu with this page's context menu, its items connected to the
    // page-command receiver, those the page cannot take disabled (flags: 1 a
    // list page, 2 the front cover, 4 the back cover, 8 nothing to paste).
    void CreatePopupMenu(QMenu* menu);
    void CreatePopupMenuItems(QMenu* menu, int flags);
    // Where a page of the page rectangle, its content in the client
    // rectangle, is printed into a target of the given size: the page scaled
    // to fit with its aspect kept and centred in a box of the target's size at
    // (0, 0), the client rectangle mapped by the same scale. False, with both
    // rectangles empty, when the page or the target has no area.
    static bool FitPrintRects(const QRect& page, const QRect& client, QSize target, QRect& printedPage,
                              QRect& printedClient);
    // "U", "L", "s", "P", or "?" for another value.
    static QString LoadStatusDesc(_ELoadStatus status);

    // The page-number and file-name label pictures kept in the page picture.
    // DrawText renders one label into the view document's scratch picture
    // (null without a view document); the caller copies it at once. The other
    // two render again only when the view document's label version moved on;
    // a hidden or missing style leaves null labels and version 0. GUI thread.
    QImage* DrawText(const QString& text, CTextType* style);
    void DrawPageNumber();
    void DrawPageFileName();

    // Diagnostics: the hold counts (0 when absent) and the number of bits set
    // in a listener mask.
    int WidgetRefcount() const override;
    int ImageRefcount() const override;
    static int ImageListenerCount(int mask);

    // Sizes in a geometry: the picture (spread-wide for a centerfold), the
    // widget, and where the widget's rectangle begins inside the picture. All
    // 0 for a null geometry.
    bool IsCenterfold();
    QSize PictureSize(CGeometry* g);
    QSize WidgetSize(CGeometry* g);
    QPoint Origin(CGeometry* g);
    // The view document, when m_Viewdoc is one.
    CFlipdoc* Flipdoc() const;
    // The node the page was made for, also after that node let go of it: a
    // page still lying open shows that node until the book is presented
    // anew (a list page's node lets go of its pages as soon as the order it
    // lists changes). Null once the node is gone.
    IContent* ShownContent() const;
    // The pool's default for this page (centerfold, left or right); null
    // without a view document.
    CPageBackground* DefaultBackground();

    // Holds on the page object: the node's plus one per widget or picture
    // hold. Changed under the page's mutex (the node's under InterLock::mutex
    // as well).
    int m_ContainerCount = 0;
    // Owned; null until first held. Their hold counts live in them.
    CPageWidget* m_Widget = nullptr;
    CPageImage* m_Image = nullptr;
    // CPF_ bits; the load thread sets CPF_UNLOADABLE while the scheduler reads
    // the flags, hence atomic.
    std::atomic<int> m_Flags{0};
    // Bit n set while the view with listener handle n listens.
    int m_ImageListeners = 0;
    // The page's number in the book; the node sets it each time it hands the
    // page object out.
    int m_PageNo = 0;
    // The page's index inside its node; a multi-page node finds its page
    // objects by it.
    int m_RelPage = 0;
    // Not owned; the node outlives the hold it keeps. Cleared when the node
    // lets go of the page.
    IContent* m_Content = nullptr;
    // The view document (a CFlipdoc); not owned.
    QObject* m_Viewdoc = nullptr;
    // The page's own background, one reference held; null while the page uses
    // its side's default.
    CPageBackground* m_Background = nullptr;
    // The background generation the picture was last drawn with.
    int m_BackgroundGeneration = -1;

private:
    class CScope;

    // One container hold less; notes when none is left, so that the
    // outermost scope deletes the page.
    void DropContainer();
    // The page file's size and time of change, empty without a file.
    QString PageFileStamp();
    // The generation of the background in use; 0 without one.
    int CurrentBackgroundGeneration();
    // The view document's pool of page backgrounds; null without a view
    // document.
    CPageBackgroundMgr* BackgroundPool() const;

    // m_Content as an object, guarded: it outlives the node's hold.
    QPointer<QObject> m_ShownContent;
    mutable QRecursiveMutex m_Mutex;
    // How deeply m_Mutex is taken by the thread that holds it; guarded by it.
    int m_LockDepth = 0;
    // The container count reached 0 inside the running scopes.
    bool m_ZeroReached = false;
    // Set once the deletion is decided, so it happens exactly once.
    bool m_Deleting = false;
    // True while the load queue keeps one widget hold for the page.
    bool m_QueueHold = false;
    // The page file as it was before the last load pass began, and as it was
    // when a pass found nothing to load: an unloadable page is tried again
    // when its file changes.
    QString m_PassFileStamp;
    QString m_UnloadableFileStamp;
};

#endif
