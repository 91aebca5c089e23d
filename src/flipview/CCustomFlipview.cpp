#include "flipview/CCustomFlipview.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWindow>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CFmTrace.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/Thread/GuiThread.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFlipObserver.h"
#include "flipview/COverlay.h"
#include "flipview/CPageImage.h"
#include "flipview/CPgWidget.h"
#include "flipview/CPrestreamer.h"
#include "flipview/PagesOfFile.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CDragFiles.h"
#include "model/CGeometry.h"
#include "model/CMultiPageContent.h"
#include "model/IContent.h"

QList<CCustomFlipview*> CCustomFlipview::AllFlipviews;

namespace {

// The built-in book background, drawn where an album gives neither a colour
// nor a picture for it.
const QString kBuiltInBookBackground = QStringLiteral("System/AlbumBackground.jpg");
// The colour value that stands for none.
constexpr int kNoColour = 2;

quint64 PackPair(int a, int b)
{
    return (quint64(quint32(a)) << 32) | quint64(quint32(b));
}

QPoint UnpackPair(quint64 packed)
{
    return QPoint(int(qint32(quint32(packed >> 32))), int(qint32(quint32(packed))));
}

CImageListeningMgr* ViewListeningManager()
{
    return CApplication::m_app ? CApplication::m_app->m_ImageListeningMgr : nullptr;
}

// Hands the hold on the record's page picture to the cache (given back at
// once without one). A background picture belongs to no page object and was
// not held: both leave it alone.
void DisposePicture(CCache* cache, CPageParameters* record)
{
    if (!record->m_Image)
        return;
    if (cache)
        cache->Dispose(record->m_Image);
    else
        CP::ReleasePageImage(record->m_Image);
    record->m_Image = nullptr;
}

// The on-screen widget of a face page widget, while it has one.
CPgWidget* OnScreenOf(CPageWidget* face)
{
    return face ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr;
}

// The content after c in c's parent; null at the end or without a parent.
IContent* NextSibling(IContent* content)
{
    IContent* parent = nullptr;
    const int index = content ? content->ContentIndex(parent) : -1;
    return parent && index >= 0 ? parent->getContent(index + 1) : nullptr;
}

// A resting page's snapshot that shares its page picture's pixels when
// that is already the page's size (no centerfold part, no scaling): whoever
// draws on either picture later gives it pixels of its own first, so it
// stays as taken, without a page-sized raster made and filled at every
// redraw of the book. Fresh memory is dear: a turn's first frame waited
// for those page faults. Leaves whose labels are drawn on their faces keep
// rasters of their own.
void ShareSnapshot(CPageParameters* record, QSize pageSize)
{
    CPageImage* source = record->m_Image;
    if (!source || record->m_Centerfold)
        return;
    source->Lock();
    if (source->GetImage()->size() == pageSize) {
        record->m_OrigImage = new CFlipImage();
        *record->m_OrigImage->GetImage() = *source->GetImage();
        record->m_ImageStamp = source->m_CopiedRefreshCount;
    }
    source->UnLock();
}

// For the start-up benchmark (bench/program_start.sh): with
// BREVADO_PAINT_STAMP set, the first paint of the cover with its own picture
// prints the time on stderr, once that paint has gone to the display.
void StampCoverPainted()
{
    static bool stamped = !qEnvironmentVariableIsSet("BREVADO_PAINT_STAMP");
    if (std::exchange(stamped, true))
        return;
    QTimer::singleShot(0, [] {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(stderr, "painted %lld\n", static_cast<long long>(now.count()));
    });
}

} // namespace

CCustomFlipview::CCustomFlipview(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCustomStageCtrl(parent, name, flags)
{
    if (CImageListeningMgr* manager = ViewListeningManager())
        m_ListenerHandle = manager->RegisterListener(this);
    AllFlipviews.append(this);
    if (CApplication::m_app)
        m_pCacheOwners = CApplication::m_app->RegisterCacheOwner();
    m_pDrawingCache = new CCacheImage(m_pCacheOwners, 6, QStringLiteral("CacheDrawbook"));
    m_pDrawingCache->SetEnabled(true);
    m_pSpeedItem = std::make_unique<CFlippingSpeed>(eNo, 1, 50, 100);
    m_pObserver = new CFlipObserver(this);
    m_pOverlay = new COverlay(this);
    m_pOverShoot = std::make_unique<COverShoot>(eYes, 5, true);
    m_pOverShoot->setMinimum(1);
    m_pPrestreamer = new CPrestreamer(this);
    m_pViewSize = std::make_unique<CViewSize>(eYes);
    m_pViewMode = std::make_unique<CViewMode>(eNo);
    m_PressHandler = static_cast<MouseHandler>(&CCustomFlipview::HandleMouseDown);
    m_MoveHandler = static_cast<MouseHandler>(&CCustomFlipview::HandleMouseMove);
    m_pHandlerReceiver = this;
    SetCurrentPage(0);
    if (CApplication::m_app && CApplication::m_app->m_IdlingServer)
        CApplication::m_app->m_IdlingServer->SetEnabled(true);
    m_pFlipGL = new CFlipGL;
    m_pFlipGL->Create(this, static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseDown),
                      static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseMove));
    setAcceptDrops(true);
    if (auto* application = qobject_cast<CApplication*>(QCoreApplication::instance()))
        application->m_BookViewMenu = m_pPopupMenu;
    setFocusPolicy(Qt::StrongFocus);
    m_LastSize = PackPair(width(), height());
}

CCustomFlipview::~CCustomFlipview()
{
    // The diagnostics window stops reading the caches before they go.
    CFmTrace::ForgetView(this);
    // A view the main window did not close lets go of its album here, so
    // that nothing stays held.
    if (m_pOpf || m_pCacheOwners || m_ListenerHandle >= 0)
        CloseView();
    delete m_pOverlay;
    delete m_pFlipGL;
    delete m_pDrawingCache;
    delete m_pObserver;
    delete m_pPrestreamer;
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    if (application && application->m_BookViewMenu == m_pPopupMenu)
        application->m_BookViewMenu = nullptr;
    AllFlipviews.removeAll(this);
}

// ---------------------------------------------------------------------------
// Attachment

void CCustomFlipview::SetOpf(CCustomOpf* document)
{
    if (document == m_pOpf)
        return;
    if (m_pOpf) {
        if (CFlipdoc* flipdoc = GetFlipdoc())
            flipdoc->RemoveView(this);
        UnparentAllPageWidgets();
        m_pDrawingCache->ReleaseItems();
        m_pObserver->ClearAllCache();
        m_pPrestreamer->ClearAllCache();
        m_pOpf->Release();
    }
    m_pOpf = document;
    if (!m_pOpf) {
        SetCurrentPage(0);
        return;
    }
    m_pOpf->Hold();
    CFlipdoc* flipdoc = GetFlipdoc();
    flipdoc->AddView(this);
    m_Flags |= FV_ResetAfterResize;
    Resize();
    OL_ViewdocChanged(flipdoc);
}

void CCustomFlipview::CloseView()
{
    // The album goes first: its pages stop listening through the view's
    // handle, which must still be valid then.
    SetOpf(nullptr);
    if (m_ListenerHandle >= 0) {
        if (CImageListeningMgr* manager = ViewListeningManager())
            manager->UnRegisterListener(static_cast<unsigned long>(m_ListenerHandle));
        m_ListenerHandle = -1;
    }
    if (!m_pCacheOwners)
        return;
    // The caches leave the owner list before it is freed.
    const QList<QObject*> owned = *m_pCacheOwners;
    for (QObject* object : owned) {
        if (auto* cache = qobject_cast<CCache*>(object))
            cache->SetOwners(nullptr);
    }
    if (CApplication::m_app)
        CApplication::m_app->UnregisterCacheOwner(m_pCacheOwners);
    else
        delete m_pCacheOwners;
    m_pCacheOwners = nullptr;
}

CFlipdoc* CCustomFlipview::GetFlipdoc() const
{
    return m_pOpf ? m_pOpf->GetFlipdoc() : nullptr;
}

CCache* CCustomFlipview::TracedCache(int index) const
{
    switch (index) {
    case 0:
        return m_pDrawingCache;
    case 1:
        return m_pObserver ? m_pObserver->m_pFlipCache : nullptr;
    case 2:
        return m_pObserver ? m_pObserver->m_pWidgetCache : nullptr;
    default:
        return nullptr;
    }
}

CCustomOpf* CCustomFlipview::TracedAlbum() const
{
    return m_pOpf;
}

void CCustomFlipview::PeekPages(QListWidget* list, bool showAll) const
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!list || !flipdoc)
        return;
    for (int pageNo = 0; pageNo < flipdoc->m_PageCount; ++pageNo) {
        CP* page = flipdoc->GetPage(pageNo);
        if (page && (showAll || page->ImageRefcount() != 0 || page->WidgetRefcount() != 0))
            list->addItem(page->Peek(1));
    }
}

void CCustomFlipview::PeekObserver(QListWidget* list) const
{
    if (m_pObserver)
        m_pObserver->CachePeek(list);
}

CFlipAnimator* CCustomFlipview::GetFlipAnimator() const
{
    return qobject_cast<CFlipAnimator*>(m_pAnimator);
}

// ---------------------------------------------------------------------------
// Pages and presentation

void CCustomFlipview::SetCurrentPage(int p)
{
    const int right = SpreadPage(p);
    m_TargetRightPage = right;
    m_TargetLeftPage = right - 1;
    m_PresentedRightPage = right;
    m_PresentedLeftPage = right - 1;
    CFlipdoc* flipdoc = GetFlipdoc();
    m_PageCount = flipdoc ? flipdoc->m_PageCount : 0;
    m_LeftValid = InPageRange(right - 1) ? 1 : 0;
    m_RightValid = InPageRange(right) ? 1 : 0;
}

void CCustomFlipview::ResetToPage(int p)
{
    PresentAt(p, eCausedByNewContents);
}

void CCustomFlipview::PresentAt(int p, _ECausedBy cause)
{
    m_pObserver->OnBeforeUnPresenting(cause, m_Activatable != 0);
    SetCurrentPage(p);
    DrawBook(eUsageResting, nullptr, eSideBoth);
    PictureChangedStep();
    m_pObserver->OnBeforePresenting(cause, m_Activatable != 0);
    update();
}

void CCustomFlipview::PictureChangedStep()
{
    if (!(m_Flags & FV_PictureChanged))
        return;
    m_Flags &= ~FV_PictureChanged;
    OnFV_ImageChanged(this);
    update();
}

int CCustomFlipview::PageOfContent(const QString& url, IContent* content)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc)
        return -1;
    if (content)
        return flipdoc->GetPageNoOfContent(content);
    int page = -1;
    if (!flipdoc->GetContentByUrl(url, page))
        return -1;
    return page;
}

void CCustomFlipview::ResetToContent(const QString& url, IContent* content, int offset)
{
    const int page = PageOfContent(url, content);
    if (page < 0)
        return;
    PresentAt(page + offset, eCausedByNewContents);
}

void CCustomFlipview::FlipToContent(const QString& url, IContent* content, int speed)
{
    Q_UNUSED(speed);
    const int page = PageOfContent(url, content);
    if (page >= 0)
        FlipToPage(page, -1, false, false);
}

void CCustomFlipview::PreparePageParam(CPageParameters* record, int page, _EUsageContext usage, bool withWidget)
{
    record->m_PageNo = page;
    record->m_Drawn = 0;
    record->m_Cover = 0;
    record->m_OrigImage = nullptr;
    record->m_Image = nullptr;
    record->m_Widget = nullptr;
    record->m_Centerfold = 0;
    record->m_Reserved2 = 0;
    if ((page % 2 == 0 && page > m_PageCount - 1) || (page < 0 && page % 2 != 0))
        return;
    record->m_Drawn = withWidget ? 0 : 1;

    CFlipdoc* flipdoc = GetFlipdoc();
    CP* pageObject = flipdoc ? flipdoc->GetPage(page) : nullptr;
    record->m_Page = pageObject;
    if (pageObject && pageObject->m_Content)
        record->m_Centerfold = pageObject->m_Content->getCenterfold() ? 1 : 0;

    if (pageObject && pageObject->m_Image && pageObject->getImageLoaded()) {
        if (withWidget)
            pageObject->HoldBoth(record->m_Widget, record->m_Image, usage, -1);
        else
            record->m_Image = pageObject->HoldImage(usage, 0);
    }
    const auto hasPixels = [record] {
        return record->m_Image && record->m_Image->GetImage() && !record->m_Image->GetImage()->isNull();
    };
    // Not held: the page's own background, or its side's default.
    if (!hasPixels() && pageObject && (pageObject->m_Widget || record->m_Centerfold) && !withWidget)
        record->m_Image = pageObject->GetBackgroundImage(false);
    if (!hasPixels() && flipdoc && flipdoc->m_PageBackgroundMgr)
        record->m_Image = flipdoc->m_PageBackgroundMgr->DefaultImage(record->m_Centerfold != 0, page % 2 != 0);
    record->m_CoverOverhang = 0;

    if (!record->m_OrigImage && !withWidget)
        ShareSnapshot(record, QSize(m_PageWidth, m_PageHeight));
    if (!record->m_OrigImage) {
        record->m_OrigImage = new CFlipImage(m_PageWidth, m_PageHeight);
        if (withWidget)
            record->m_ImageStamp = -1; // the leaf composes it when first drawn
        else
            CP::SnapOrigImage(record);
    }
}

void CCustomFlipview::DrawBook(_EUsageContext usage, PreparedCallback callback, _ESide side)
{
    if (m_PageCount < 1) {
        m_pFlipGL->Clear(side, true);
        return;
    }
    CPageParameters left;
    CPageParameters right;
    // The side the last leaf landed on first, so its picture is held first.
    if (m_pObserver->m_LandingSide == eSideRight) {
        PreparePageParam(&right, m_PresentedRightPage, usage, false);
        PreparePageParam(&left, m_PresentedLeftPage, usage, false);
    } else {
        PreparePageParam(&left, m_PresentedLeftPage, usage, false);
        PreparePageParam(&right, m_PresentedRightPage, usage, false);
    }
    if (callback)
        (m_pObserver->*callback)(&left, &right);
    {
        // The resting raster is also the base the animation thread starts
        // each frame from: it never sees the book half drawn.
        QMutexLocker baseLock(&m_pFlipGL->m_BackBufferLock);
        m_pFlipGL->Clear(side, true);
        m_pOverlay->Draw(m_StandardDirection, m_PresentedLeftPage, m_PresentedRightPage, m_PageCount, 0, side);
        m_pFlipGL->DrawBookPage(&left, &right, side);
    }
    // The drawing cache keeps the pictures just drawn with, so the same
    // spread drawn again does not give them back and load them anew.
    for (CPageParameters* record : {&left, &right}) {
        DisposePicture(m_pDrawingCache, record);
        DestroyImage(record);
    }
}

void CCustomFlipview::DrawBaseDuringFlip(PreparedCallback callback, _ESide side)
{
    // The content tree and the page objects' holds are the GUI thread's.
    const auto draw = [this, callback, side] {
        DrawBook(eUsageFlip, callback, side);
        m_pFlipGL->SwapBackBuffer(true);
    };
    if (m_pAnimator)
        m_pAnimator->RunOnGuiThread(draw);
    else
        draw();
}

void CCustomFlipview::Paint(QPaintEvent* event)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc || m_pOpf->IsGuarded())
        return;
    if (CFlipAnimator* animator = GetFlipAnimator(); animator && animator->IsHoldingFlip())
        return;
    if (m_Flags & FV_ResizePending)
        return;
    DrawBook(eUsageResting, nullptr, eSideBoth);
    PictureChangedStep();
    m_pFlipGL->OnDraw(event);
    if (!event || !FacesLoaded())
        return;
    if (m_PresentedRightPage == 0)
        StampCoverPainted();
    m_pFlipGL->PrefaultFrameRaster();
}

bool CCustomFlipview::FacesLoaded()
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc || m_PageCount < 1)
        return false;
    for (const int page : {m_PresentedLeftPage.load(), m_PresentedRightPage.load()}) {
        CP* face = flipdoc->GetPage(page);
        if (face && !face->getImageLoaded())
            return false;
    }
    return true;
}

void CCustomFlipview::SetBookBackground(const QString& file, int colour, bool tiled)
{
    m_pFlipGL->SetBookBackground(file, colour, tiled);
}

void CCustomFlipview::ApplyBookBackground()
{
    CFlipdoc* flipdoc = GetFlipdoc();
    const CBackground* item = flipdoc ? flipdoc->m_BookBackgnd : nullptr;
    const int colour = item ? item->m_Color : kNoColour;
    const QString picture = item ? item->m_PicturePath : QString();
    const bool tiled = item && item->m_Tiled;
    const QString resources = QDir::currentPath() + QLatin1Char('/');
    // The built-in picture is drawn, not written into the album: the album
    // keeps no path of this installation and is not changed by a resize.
    if (colour == kNoColour && picture.isEmpty())
        SetBookBackground(resources + kBuiltInBookBackground, colour, tiled);
    else
        SetBookBackground(MakeFullPath(picture, resources), colour, tiled);
}

void CCustomFlipview::DestroyImage(CPageParameters* record)
{
    if (!record)
        return;
    delete record->m_OrigImage;
    record->m_OrigImage = nullptr;
}

void CCustomFlipview::UnparentAllPageWidgets()
{
    const QList<CPgWidget*> widgets = findChildren<CPgWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (CPgWidget* widget : widgets) {
        widget->hide();
        widget->setParent(nullptr);
        widget->move(0, 0);
    }
}

void CCustomFlipview::ClearAllCache()
{
    UnparentAllPageWidgets();
    m_pDrawingCache->ReleaseItems();
    m_pObserver->ClearAllCache();
    m_pPrestreamer->ClearAllCache();
}

void CCustomFlipview::SavePgWidget()
{
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        if (CPgWidget* onScreen = OnScreenOf(face))
            onScreen->Save();
    }
}

// ---------------------------------------------------------------------------
// Printing one page

bool CCustomFlipview::CanPrintAlone(int page)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    // A page outside the album has nothing to print.
    if (!flipdoc || !InPageRange(page))
        return false;
    // Asked of the content: a centerfold's page object is only made for its
    // first half.
    IContent* content = flipdoc->GetContent(page);
    return !(content && content->getCenterfold() && page % 2 == 0);
}

int CCustomFlipview::PrintPage(QPainter* painter, int page, QRect target)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc || !CanPrintAlone(page))
        return 0;
    // Set for this page only, whatever the way out.
    flipdoc->m_Printing = 1;
    const auto printed = qScopeGuard([flipdoc] { flipdoc->m_Printing = 0; });
    const bool odd = page % 2 != 0;
    QRect pageRect = odd ? m_LeftPageRect : m_RightPageRect;
    QRect client = odd ? m_LeftWidgetRect : m_RightWidgetRect;
    CP* pageObject = flipdoc->GetPage(page);
    if (IContent* content = flipdoc->GetContent(page); content && content->getCenterfold()) {
        // The first half of a centerfold prints the whole spread.
        pageRect = m_SpreadRect;
        client = m_ContentRect;
    }
    QRect printedPage;
    QRect printedClient;
    // An empty page or target has no scale to print at.
    if (!CP::FitPrintRects(pageRect, client, target.size(), printedPage, printedClient))
        return 0;
    if (pageObject)
        pageObject->PrintThisPage(painter, printedPage, printedClient);
    return 1;
}

// ---------------------------------------------------------------------------
// Resizing

void CCustomFlipview::Resize()
{
    // Only a book with no pages up yet waits for its window to reach the
    // screen: a spread already up is laid out and presented again at once,
    // at the content it shows, with its pages' on-screen editors.
    const bool pagesUp = LeftFacePageWidget() != nullptr || RightFacePageWidget() != nullptr;
    const bool waitForShow = (m_Flags & FV_LayOutWhenShown) && !window()->isVisible();
    m_Flags &= ~FV_LayOutWhenShown;
    if ((m_Flags & FV_ResizeAtOnce) && !waitForShow && (pagesUp || !AwaitingExpose())) {
        // A layout still waiting for the window is done with this one.
        m_Flags &= ~FV_ResizePending;
        DoResize();
        return;
    }
    m_Flags |= FV_ResizePending;
    // Laid out as the window is put on the screen, before its first paint.
    if (QWindow* handle = window()->windowHandle())
        handle->installEventFilter(this);
}

void CCustomFlipview::LayOutWhenShown()
{
    m_Flags |= FV_LayOutWhenShown;
}

bool CCustomFlipview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == window()->windowHandle()
        && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        // The paint that follows draws the book.
        if (m_Flags & FV_ResizePending) {
            m_Flags &= ~FV_ResizePending;
            DoResize();
        }
    }
    return CCustomStageCtrl::eventFilter(watched, event);
}

bool CCustomFlipview::AwaitingExpose() const
{
    // A window on its way to the screen has not got its final size yet: the
    // window manager maximizes a window after it is mapped. Its book is laid
    // out once, when the window is first put on the screen, not at each size
    // it passes through.
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    return top->isVisible() && handle && !handle->isExposed();
}

void CCustomFlipview::DoResize()
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc)
        return;
    ++flipdoc->m_PageNumberVersion;
    ++flipdoc->m_FileNameVersion;
    int w = 0;
    int h = 0;
    SetViewSize(width(), height(), w, h);
    m_pObserver->OnBeforeUnPresenting(eCausedByResize, m_Activatable != 0);
    m_pOverlay->ChangeSize(m_LeftPageRect, m_RightPageRect, w, flipdoc->m_BookInset);
    // Room above the view a rising page may cover: the parent window's title
    // bar, the view's place in it, and the overshoot's own margin.
    int roomAbove = 0;
    if (QWidget* parent = parentWidget())
        roomAbove = parent->geometry().y() - parent->frameGeometry().y() + y();
    roomAbove += m_pOverShoot->m_Flag ? 1 : 0;
    ResizeRenderer(roomAbove);
    ApplyBookBackground();
    if (m_Flags & FV_ResetAfterResize) {
        // Presenting the book at page 0 puts the faces up already: putting
        // them up again would hold each a second time, never given back.
        m_Flags &= ~FV_ResetAfterResize;
        ResetToPage(0);
    } else {
        m_pObserver->OnBeforePresenting(eCausedByResize, m_Activatable != 0);
    }
    ++flipdoc->m_PageNumberVersion;
}

void CCustomFlipview::SetViewSize(int w, int h, int& outW, int& outH)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc)
        return;
    outW = w;
    outH = h;
    flipdoc->OnViewResize(this, w, h);
    CGeometry* g = flipdoc->m_Geometry;
    CGeometry computed;
    const bool proportional = m_pViewSize->m_SizingMode == 0;
    const bool frameHasArea = g->m_FrameWidth > 0 && g->m_FrameHeight > 0;
    if (proportional && frameHasArea && g->m_FrameWidth <= outW && g->m_FrameHeight <= outH) {
        computed.Assign(g);
        m_BookOffset = QPoint((outW - g->m_FrameWidth) / 2, 0);
    } else {
        m_BookOffset = QPoint();
        if (proportional && frameHasArea && outH > 0) {
            const double r = double(g->m_FrameWidth) / double(g->m_FrameHeight);
            if (r <= double(outW) / double(outH)) {
                const int newWidth = int(r * outH);
                m_BookOffset = QPoint((outW - newWidth) / 2, 0);
                outW = newWidth;
            } else {
                outH = int(outW / r);
            }
        }
        flipdoc->ComputeGeometry(&computed, outW, outH);
    }
    m_Activatable = flipdoc->m_ActivatingView == static_cast<ICustomOpfListener*>(this)
                            && computed.m_WidgetWidth == g->m_WidgetWidth
                            && computed.m_WidgetHeight == g->m_WidgetHeight
                        ? 1
                        : 0;
    if (!m_BookOffset.isNull())
        computed.AdjustClientRelativeValues(m_BookOffset);
    CopyGeometry(&computed);
}

void CCustomFlipview::CopyGeometry(CGeometry* geometry)
{
    if (!geometry)
        return;
    m_SpineX = geometry->m_MiddleX;
    m_BaseY = geometry->m_PageBottom;
    m_PageWidth = geometry->m_PageWidth;
    m_PageHeight = geometry->m_PageHeight;
    m_WidgetWidth = geometry->m_WidgetWidth;
    m_WidgetHeight = geometry->m_WidgetHeight;
    m_BookSpan = geometry->m_BookSpan;
    m_ClientSpan = geometry->m_ClientSpan;
    m_LeftPageRect = geometry->m_LeftPage;
    m_RightPageRect = geometry->m_RightPage;
    m_SpreadRect = geometry->m_Book;
    m_LeftWidgetRect = geometry->m_LeftWidget;
    m_RightWidgetRect = geometry->m_RightWidget;
    m_ContentRect = QRect(geometry->m_LeftWidget.topLeft(), geometry->m_RightWidget.bottomRight());
}

void CCustomFlipview::ResizeRenderer(int roomAbove)
{
    m_LastSize = PackPair(width(), height());
    // The animator sets the steps per turn the renderer sizes its tables by.
    if (m_pAnimator)
        m_pAnimator->ReSize();
    m_pFlipGL->ChangeSize(width(), height(), m_SpineX, m_BaseY, m_PageWidth, m_PageHeight, roomAbove, 0,
                          m_ContentRect);
}

void CCustomFlipview::resizeEvent(QResizeEvent* event)
{
    CCustomStageCtrl::resizeEvent(event);
    m_LastSize = PackPair(width(), height());
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc)
        return;
    if (!event->spontaneous() && event->size() == event->oldSize() && (m_Flags & FV_NewContentsLaidOut))
        return;
    IContent* shown = ContentOf(LeftFacePageWidget());
    Resize();
    flipdoc->m_WindowRect = QRect(QPoint(10, 60), QPoint(10 + width() - 1, 60 + height() - 1));
    // Laid out later: presented then, at the size it is shown at.
    if (m_Flags & FV_ResizePending)
        return;
    if (shown)
        ResetToContent(QString(), shown, 0);
    else
        ResetToPage(0);
}

// ---------------------------------------------------------------------------
// The content to show after a change of the pages

IContent* CCustomFlipview::ContentOf(CPageWidget* face)
{
    auto* page = face ? qobject_cast<CP*>(face->m_Page) : nullptr;
    return page ? page->ShownContent() : nullptr;
}

void CCustomFlipview::setSaveContent(IContent* content)
{
    if (content) {
        m_SaveContent = content;
        return;
    }
    IContent* left = ContentOf(LeftFacePageWidget());
    IContent* right = ContentOf(RightFacePageWidget());
    IContent* main = m_pOpf ? m_pOpf->GetMainContent() : nullptr;
    IContent* result = nullptr;
    bool chosen = false;
    if (!CBatch::m_BatchSelected.isEmpty()) {
        const QList<IContent*>& batch = CBatch::m_BatchSelected;
        const QSet<IContent*> inBatch(batch.cbegin(), batch.cend());
        IContent* after = batch.first();
        // The first page after the batch's first that is not batch-selected,
        // walked by place: a batch may hold every page of the album.
        IContent* parent = nullptr;
        int place = after != nullptr ? after->ContentIndex(parent) : -1;
        for (int i = 0; i < batch.size() && after && inBatch.contains(after); ++i)
            after = parent != nullptr && place >= 0 ? parent->getContent(++place) : nullptr;
        if (left && !inBatch.contains(left))
            result = left;
        else if (right && !inBatch.contains(right))
            result = right;
        else
            result = after;
        chosen = true;
    } else if (IContent* selected = CBatch::m_CurSelectedContent) {
        if (left && left != selected)
            result = left;
        else if (right && right != selected)
            result = right;
        else
            result = NextSibling(selected);
        chosen = true;
    }
    if (chosen && result && result == main)
        result = main->getContent(0);
    m_SaveContent = chosen ? result : nullptr;
}

void CCustomFlipview::ResetContentsFrom(IContent* content)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!flipdoc || !m_pOpf)
        return;
    flipdoc->ComputePageIndex(nullptr);
    IContent* root = m_pOpf->GetRootContent();
    IContent* main = m_pOpf->GetMainContent();
    bool reached = content == nullptr;
    // From content on, the picture of every page object made so far is made
    // again at its next hold.
    const auto refresh = [&reached, content](IContent* node) {
        if (node == content)
            reached = true;
        auto* plain = node ? dynamic_cast<CContent*>(node->AsObject()) : nullptr;
        CP* page = plain ? plain->ExistingPage() : nullptr;
        if (!reached || !page || !page->m_Image)
            return;
        page->m_Image->m_Force = 1;
        page->m_Image->m_CopiedStatus = eNotLoadable;
    };
    for (int i = 0; root && i < root->getContentCount(); ++i) {
        IContent* child = root->getContent(i);
        refresh(child);
        if (child == main) {
            for (int j = 0; j < main->getContentCount(); ++j)
                refresh(main->getContent(j));
        }
    }
}

void CCustomFlipview::PageFileChanged(IContent* content, bool rewritten, int turnedDegrees)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    IContent* root = m_pOpf != nullptr ? m_pOpf->GetRootContent() : nullptr;
    if (content == nullptr || flipdoc == nullptr || root == nullptr)
        return;
    // Every page renders its name label anew when it is next held or painted.
    bool renumbered = false;
    if (!rewritten) {
        ++flipdoc->m_FileNameVersion;
        // The index files its pages by name: numbered again, it sorts them
        // anew before its pages follow. A heading more or less may give it
        // a page more or less, and the pages after it other numbers: then
        // the spread is shown again from the album as it is now.
        const auto numbering = [root, flipdoc] {
            QList<int> starts{flipdoc->m_PageCount};
            for (int i = 0; i < root->getContentCount(); ++i) {
                if (IContent* child = root->getContent(i))
                    starts << child->getAuxData() << child->GetComputedPageNo();
            }
            return starts;
        };
        const QList<int> before = numbering();
        flipdoc->ComputePageIndex(nullptr);
        renumbered = numbering() != before;
    }
    // The list pages list every page: each page object made so far either
    // brings its entries up to date and is drawn again now, or, without a
    // widget, has its picture made again (with its entries) at its next hold.
    for (int i = 0; i < root->getContentCount(); ++i) {
        auto* list = dynamic_cast<CMultiPageContent*>(root->getContent(i) ? root->getContent(i)->AsObject() : nullptr);
        if (list == nullptr)
            continue;
        // A copy: drawing a page again may make further page objects.
        const QList<CP*> pages = list->Pages();
        for (CP* page : pages) {
            if (page == nullptr)
                continue;
            auto* onScreen = page->m_Widget != nullptr ? qobject_cast<CPgWidget*>(page->m_Widget->m_OnScreen.data())
                                                       : nullptr;
            if (onScreen != nullptr) {
                if (onScreen->FollowPageFile(content, rewritten, turnedDegrees))
                    page->m_Widget->RefreshImage(true);
                continue;
            }
            page->Lock();
            if (page->m_Image != nullptr) {
                page->m_Image->m_Force = 1;
                page->m_Image->m_CopiedStatus = eNotLoadable;
            }
            page->UnLock();
        }
    }
    // The spread on view is drawn again, with its labels as they are now.
    if (renumbered) {
        IContent* shown = ContentOf(LeftFacePageWidget());
        m_SaveContent = shown != nullptr ? shown : ContentOf(RightFacePageWidget());
        OL_ResetContents(m_pOpf);
    } else if (!rewritten) {
        OnImageChange(nullptr);
    }
}

QList<IContent*> CCustomFlipview::AlbumContents()
{
    QList<IContent*> contents;
    IContent* root = m_pOpf != nullptr ? m_pOpf->GetRootContent() : nullptr;
    IContent* main = m_pOpf != nullptr ? m_pOpf->GetMainContent() : nullptr;
    for (int i = 0; root != nullptr && i < root->getContentCount(); ++i) {
        IContent* child = root->getContent(i);
        if (child == nullptr)
            continue;
        if (child != main) {
            contents << child;
            continue;
        }
        for (int j = 0; j < main->getContentCount(); ++j) {
            if (IContent* page = main->getContent(j))
                contents << page;
        }
    }
    return contents;
}

QList<IContent*> CCustomFlipview::FileRewritten(const QString& path, int turnedDegrees)
{
    const QList<IContent*> showing = PagesShowingFile(GetFlipdoc(), path);
    for (IContent* content : showing) {
        // Read from the file again and drawn again when next needed.
        auto* plain = dynamic_cast<CContent*>(content->AsObject());
        if (CP* page = plain != nullptr ? plain->ExistingPage() : nullptr) {
            page->Lock();
            if (page->m_Image != nullptr) {
                page->m_Image->m_Force = 1;
                page->m_Image->m_CopiedStatus = eNotLoadable;
            }
            if (page->m_Widget != nullptr)
                page->m_Widget->m_LoadStatus = eNotLoadable;
            page->UnLock();
        }
        // An overview entry made later reads the file instead of keeping a
        // picture the thumbnail cache may still hold of it.
        content->SetContentChange(true);
        PageFileChanged(content, true, turnedDegrees);
    }
    // The open spread shows the file as it now is without a turn: its pages
    // are queued to be read again now, and drawn when they are.
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        if (face != nullptr && face->m_Page != nullptr && showing.contains(ContentOf(face)))
            face->m_Page->LoadWhenPossible();
    }
    return showing;
}

// ---------------------------------------------------------------------------
// Image listening

CP* CCustomFlipview::AddImageListener(CPageParameters* record)
{
    if (!record || !record->m_Page || !InPageRange(record->m_PageNo))
        return nullptr;
    CP* page = record->m_Page;
    QPointer<CCustomFlipview> self(this);
    // Holds are counted on the GUI thread. The record keeps the page alive
    // until this has run: its own releases are handed over after it.
    PostToGuiThread([self, page] {
        if (self)
            page->AddImageListener(self.data());
    });
    return page;
}

void CCustomFlipview::RemoveImageListener(CP* page)
{
    if (!page)
        return;
    QPointer<CCustomFlipview> self(this);
    QPointer<CP> guarded(page);
    PostToGuiThread([self, guarded] {
        if (self && guarded)
            guarded->RemoveImageListener(self.data());
    });
}

void CCustomFlipview::RemoveImageListener(CPageParameters* record)
{
    if (record)
        RemoveImageListener(record->m_Page);
}

void CCustomFlipview::ReleaseLeafFaces(CCustomFlipview* view, std::unique_ptr<CPageParameters> front,
                                       std::unique_ptr<CPageParameters> back)
{
    if (!front && !back)
        return;
    QPointer<CCustomFlipview> owner(view);
    // std::function wants a copyable callable.
    auto faces = QSharedPointer<std::pair<std::unique_ptr<CPageParameters>, std::unique_ptr<CPageParameters>>>::create(
        std::move(front), std::move(back));
    PostToGuiThread([owner, faces] {
        CPageParameters* frontFace = faces->first.get();
        CPageParameters* backFace = faces->second.get();
        CCache* flipCache = owner && owner->m_pObserver ? owner->m_pObserver->m_pFlipCache : nullptr;
        for (CPageParameters* face : {frontFace, backFace}) {
            if (face && face->m_Widget) {
                CP::ReleaseWidget(face->m_Widget);
                face->m_Widget = nullptr;
            }
        }
        for (CPageParameters* face : {frontFace, backFace}) {
            if (face) {
                delete face->m_OrigImage;
                face->m_OrigImage = nullptr;
            }
        }
        // A page just turned keeps its picture for a while: turning back to
        // it needs no reload.
        for (CPageParameters* face : {backFace, frontFace}) {
            if (face)
                DisposePicture(flipCache, face);
        }
    });
}

void CCustomFlipview::OnImageChange(QObject* page)
{
    Q_UNUSED(page);
    m_Flags |= FV_PictureChanged;
    CFlipAnimator* animator = GetFlipAnimator();
    if (animator && animator->IsHoldingFlip()) {
        // The animation thread owns the screen: it redraws under the held leaf.
        animator->PostInteractiveCommand(1, 0, 0);
        animator->Resume();
        return;
    }
    DrawBook(eUsageResting, nullptr, eSideBoth);
    PictureChangedStep();
}

int CCustomFlipview::DoHighPriorityIdleProcessing()
{
    if (!(m_Flags & FV_ResizePending) || AwaitingExpose())
        return 0;
    m_Flags &= ~FV_ResizePending;
    DoResize();
    Paint(nullptr);
    return 1;
}

// ---------------------------------------------------------------------------
// The album document

void CCustomFlipview::OL_ReleaseContents(CCustomOpf* document)
{
    Q_UNUSED(document);
    ClearAllCache();
}

void CCustomFlipview::OL_NewContents(CCustomOpf* document)
{
    Q_UNUSED(document);
    ClearAllCache();
    // The new album is laid out at once, by its own settings, and presented
    // at page 0; a re-layout asked for while the old album was let go (a
    // resize event of the same size, posted before this) then finds it done
    // and does not lay out and draw the book a second time. The layout sets
    // the album's book background too, before the book is drawn: drawing it
    // here as well would only be drawn over.
    m_Flags |= FV_ResetAfterResize | FV_NewContentsLaidOut;
    Resize();
    QMetaObject::invokeMethod(
        this, [this] { m_Flags &= ~FV_NewContentsLaidOut; }, Qt::QueuedConnection);
}

void CCustomFlipview::OL_ResetContents(CCustomOpf* document)
{
    Q_UNUSED(document);
    CFlipdoc* flipdoc = GetFlipdoc();
    // Pages were added, removed or moved: a page kept from before may carry
    // another page's number, and a list page the pages it listed then. Each
    // is made again from the album as it is now.
    ClearAllCache();
    if (m_SaveContent)
        PresentAt(flipdoc ? flipdoc->GetPageNoOfContent(m_SaveContent) : 0, eCausedByNewContents);
    else if (flipdoc && flipdoc->m_PageCount >= 1)
        PresentAt(0, eCausedByNewContents);
    m_SaveContent = nullptr;
}

void CCustomFlipview::OL_ViewdocChanged(CViewdoc* viewdoc)
{
    if (auto* flipdoc = qobject_cast<CFlipdoc*>(viewdoc))
        m_StandardDirection = flipdoc->m_StandardDirection;
    QCoreApplication::postEvent(this, new CMsgEvent(CustomEvent::PresentPages, 0, 0));
}

QRect CCustomFlipview::GetClientRectangle()
{
    return geometry();
}

CPageWidget* CCustomFlipview::LeftFacePageWidget() const
{
    return m_pObserver ? m_pObserver->m_pLeftFace : nullptr;
}

CPageWidget* CCustomFlipview::RightFacePageWidget() const
{
    return m_pObserver ? m_pObserver->m_pRightFace : nullptr;
}

CPageWidget* CCustomFlipview::FirstFacePageWidget() const
{
    CPageWidget* left = LeftFacePageWidget();
    return left != nullptr ? left : RightFacePageWidget();
}

void CCustomFlipview::RedrawFaces(bool listsOnly, bool now)
{
    for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
        QWidget* onScreen = face != nullptr ? face->m_OnScreen.data() : nullptr;
        if (onScreen == nullptr || (listsOnly && !onScreen->inherits("CIdxWidget")))
            continue;
        if (now)
            onScreen->repaint();
        else
            onScreen->update();
    }
}

// ---------------------------------------------------------------------------
// Events

void CCustomFlipview::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case CustomEvent::PresentPages: {
        auto* message = static_cast<CMsgEvent*>(event);
        CFlipAnimator* animator = GetFlipAnimator();
        if (animator && animator->IsHoldingFlip())
            CloseBook();
        PresentAt(message->m_First, eCausedByNewContents);
        break;
    }
    case CustomEvent::CloseBookAfterAnimation:
        HandleCloseBook();
        break;
    case CustomEvent::FlipToPageText: {
        bool number = false;
        const int page = static_cast<CCustomEvent*>(event)->m_Text.toInt(&number, 10);
        if (number)
            FlipToPage(page, -1, false, false);
        break;
    }
    case CustomEvent::PagesMoved: {
        IContent* face = LeftFacePageWidget() ? ContentOf(LeftFacePageWidget()) : ContentOf(RightFacePageWidget());
        m_SaveContent = face;
        if (!m_pOpf)
            break;
        m_pOpf->Guard();
        m_pOpf->GetMainContent()->ContentChange();
        m_pOpf->UnGuard(0);
        break;
    }
    case CustomEvent::InsertDroppedFiles: {
        setSaveContent(nullptr);
        IContent* selected = CBatch::m_CurSelectedContent;
        if (!selected || !m_pOpf)
            break;
        IContent* main = m_pOpf->GetMainContent();
        IContent* parent = nullptr;
        int index = selected->ContentIndex(parent);
        if (index < 0)
            index = main->getContentCount();
        m_pOpf->Guard();
        const QStringList files = CDragFiles::m_FileList;
        // Last first, each at the same place: they follow the selected page
        // in list order. A file no page kind takes is left out.
        for (auto it = files.crbegin(); it != files.crend(); ++it)
            m_pOpf->Guarded_AddContent(0, main, index + 1, *it, QString(), QString(), QString());
        main->ContentChange();
        m_pOpf->UnGuard(0);
        CBatch::m_CurSelectedContent = nullptr;
        break;
    }
    case CustomEvent::RemovePages: {
        setSaveContent(nullptr);
        IContent* selected = CBatch::m_CurSelectedContent;
        if (!selected || !m_pOpf)
            break;
        IContent* main = m_pOpf->GetMainContent();
        m_pOpf->Guard();
        if (CBatch::m_BatchSelected.isEmpty() || !CBatch::m_BatchSelected.contains(selected)) {
            m_pOpf->Guarded_RemoveContent(0, main, selected);
        } else {
            // In one pass: page by page, each removal searches the album's
            // pages and every list page's mirror of them.
            const QList<IContent*> batch = CBatch::m_BatchSelected;
            m_pOpf->Guarded_RemoveContents(0, main, batch);
        }
        main->ContentChange();
        CBatch::m_BatchSelected.clear();
        CBatch::m_CutList.clear();
        CBatch::m_CopyList.clear();
        CBatch::m_CurSelectedContent = nullptr;
        m_pOpf->UnGuard(0);
        break;
    }
    case CustomEvent::RepaintFaceWidgets:
        for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
            if (CPgWidget* onScreen = OnScreenOf(face))
                onScreen->repaint(onScreen->rect());
        }
        break;
    case CustomEvent::ShowBook:
        m_pFlipGL->OnDraw(nullptr);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Hooks the view leaves empty

void CCustomFlipview::OnFV_ImageChanged(QObject* view)
{
    Q_UNUSED(view);
}

void CCustomFlipview::OnFV_PageChange(CCustomFlipview* view, int leftPage, int rightPage, IContent* left,
                                      IContent* right)
{
    Q_UNUSED(view);
    Q_UNUSED(leftPage);
    Q_UNUSED(rightPage);
    Q_UNUSED(left);
    Q_UNUSED(right);
}

void CCustomFlipview::OnFlipLanding(CFlip* flip, _ESide side)
{
    Q_UNUSED(flip);
    Q_UNUSED(side);
}

void CCustomFlipview::OnFlipLifting(CFlip* flip, _ESide side)
{
    Q_UNUSED(flip);
    Q_UNUSED(side);
}

void CCustomFlipview::OnUnpresenting(_ECausedBy cause, CPageWidget* left, CPageWidget* right)
{
    Q_UNUSED(cause);
    Q_UNUSED(left);
    Q_UNUSED(right);
}

void CCustomFlipview::OnPresenting(_ECausedBy cause, CPageWidget* left, CPageWidget* right)
{
    Q_UNUSED(cause);
    Q_UNUSED(left);
    Q_UNUSED(right);
}

// ---------------------------------------------------------------------------
// The pointer as the animation thread reads it

QPoint CCustomFlipview::LastPointer() const
{
    return UnpackPair(m_LastPointer.load());
}

QSize CCustomFlipview::LastSize() const
{
    const QPoint packed = UnpackPair(m_LastSize.load());
    return QSize(packed.x(), packed.y());
}

void CCustomFlipview::RecordPointer(QPoint p)
{
    m_LastPointer = PackPair(p.x(), p.y());
}

