#include "flipview/CP.h"

#include <utility>

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QStringList>
#include <QtAlgorithms>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/IImageListener.h"
#include "Kernel/ILoadThread.h"
#include "Kernel/Thread/CXThread.h"
#include "Kernel/Thread/InterLock.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlipImage.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "model/CGeometry.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/IPluginPageFactory.h"

namespace {

CLoadScheduler* Scheduler()
{
    return CApplication::m_app ? CApplication::m_app->m_LoadScheduler : nullptr;
}

CImageListeningMgr* ListeningMgr()
{
    return CApplication::m_app ? CApplication::m_app->m_ImageListeningMgr : nullptr;
}

// Lowers a hold count the way every hold count of a page is lowered.
int CountDown(int& count)
{
    QMutexLocker lock(&InterLock::mutex);
    return --count;
}

} // namespace

// One operation on the page that may give back holds: it keeps the page's
// mutex for its whole length and, when it is the outermost one and the last
// hold went meanwhile, deletes the page after letting the mutex go. Nested
// operations (a release inside a dequeue, a temporary widget hold inside a
// copy) therefore never delete the page under their callers.
class CP::CScope
{
public:
    explicit CScope(CP* page) : m_Page(page)
    {
        m_Page->Lock();
    }
    ~CScope()
    {
        m_Page->UnLock();
    }

    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;

private:
    CP* m_Page;
};

CP::CP(IContent* content, QObject* viewdoc, int pageNo, int relPage)
    : ILoadAgent(nullptr)
    , m_PageNo(pageNo)
    , m_RelPage(relPage)
    , m_Content(content)
    , m_Viewdoc(viewdoc)
    , m_ShownContent(content != nullptr ? content->AsObject() : nullptr)
{
}

CP::~CP()
{
    if (m_Flags & CPF_QUEUED) {
        // Every queued page keeps a widget hold for the queue, so only holds
        // given back once too often get here; the queue must not keep a
        // pointer to a deleted page all the same.
        qWarning("CP: page %d deleted while queued for loading; hold and release do not pair", m_PageNo);
        if (CLoadScheduler* scheduler = Scheduler()) {
            QMutexLocker lock(&scheduler->m_Queue.mutex());
            scheduler->m_Queue.take(this);
        }
    }
    delete std::exchange(m_Widget, nullptr);
    delete std::exchange(m_Image, nullptr);
    if (CPageBackground* background = std::exchange(m_Background, nullptr))
        background->SafeRelease();
}

// ---------------------------------------------------------------------------
// Locking and deletion

void CP::Lock()
{
    m_Mutex.lock();
    ++m_LockDepth;
}

void CP::UnLock()
{
    // The count can only reach 0 inside a scope, by a release on the GUI
    // thread; the decision is taken under the mutex, so a second scope cannot
    // take it as well.
    const bool destroy = --m_LockDepth == 0 && m_ContainerCount <= 0 && !m_Deleting && m_ZeroReached;
    if (m_LockDepth == 0 && m_ContainerCount > 0)
        m_ZeroReached = false;
    if (destroy)
        m_Deleting = true;
    m_Mutex.unlock();
    if (destroy)
        delete this;
}

void CP::DropContainer()
{
    if (--m_ContainerCount <= 0)
        m_ZeroReached = true;
}

// ---------------------------------------------------------------------------
// Holds

void CP::HoldThruContent()
{
    QMutexLocker locker(&InterLock::mutex);
    ++m_ContainerCount;
}

void CP::ReleaseThruContent()
{
    // A page let go is never loaded again: it leaves the load queue now, so
    // the queue's widget hold goes with its album instead of waiting for the
    // load thread's next pass. Taken out before the page's own lock, in the
    // order the load thread's closing step takes the two.
    if (CLoadScheduler* scheduler = Scheduler())
        scheduler->DefinetlyDequeue(this);
    CScope scope(this);
    {
        QMutexLocker locker(&InterLock::mutex);
        DropContainer();
    }
    m_Flags |= CPF_RELEASING;
    // The content lets go of the page and may be gone before a request of
    // the load thread still on its way reaches the page.
    m_Content = nullptr;
    if (m_Widget && (m_Widget->m_Flags & CPageWidget::PWF_SELF_HELD)) {
        m_Widget->m_Flags &= ~CPageWidget::PWF_SELF_HELD;
        ReleaseWidget();
    }
    // A partly loaded page that left the queue keeps the queue's widget hold
    // for its next turn; a page let go has none, so the hold goes now.
    if (m_QueueHold && !(m_Flags & CPF_QUEUED)) {
        m_QueueHold = false;
        ReleaseWidget();
    }
}

CPageWidget* CP::HoldWidget()
{
    CScope scope(this);
    if (!m_Widget && m_Content) {
        const QSize size = WidgetSize(FlipdocGeometry());
        IPluginPageFactory* factory = m_Content->GetPageFactory();
        CPageWidget* widget = factory ? factory->CreateWidget(this, m_RelPage, size.width(), size.height())
                                      : new CPageWidget(this, 0);
        if (widget) {
            widget->setGeometry(0, 0, size.width(), size.height());
            widget->m_Page = this;
            m_Widget = widget;
        }
    }
    if (m_Widget) {
        ++m_Widget->m_HoldCount;
        ++m_ContainerCount;
    }
    return m_Widget;
}

void CP::ReleaseWidget()
{
    CScope scope(this);
    if (m_Widget && CountDown(m_Widget->m_HoldCount) == 0) {
        // The widget's drawing would be lost with it: keep it in the picture
        // when the picture does not show it yet.
        if (m_Image && m_Image->m_CopiedStatus != eLoaded
            && (m_Widget->m_LoadStatus == eLoaded || m_Image->m_CopiedVersion < m_Widget->m_Version)
            && m_Image->m_CopiedRefreshCount != m_Image->m_RefreshCount) {
            m_Image->CopyImage(FlipdocGeometry());
        }
        delete std::exchange(m_Widget, nullptr);
        if (CPageBackground* background = std::exchange(m_Background, nullptr))
            background->SafeRelease();
    }
    DropContainer();
}

void CP::ReleaseWidget(CPageWidget* widget)
{
    if (widget && widget->m_Page)
        widget->m_Page->ReleaseWidget();
}

CPageImage* CP::HoldImage(_EUsageContext context, int unused)
{
    Q_UNUSED(unused);
    CScope scope(this);
    CGeometry* g = FlipdocGeometry();
    if (!m_Image) {
        const QSize size = PictureSize(g);
        m_Image = new CPageImage(this, size.width(), size.height());
    }
    ++m_Image->m_HoldCount;
    ++m_ContainerCount;
    CPageImage* const image = m_Image;
    // A picture loaded before the label styles or names changed is shown
    // again without a load: its labels are brought up to date here, so that
    // no turn or resting spread shows them as they were. A page let go has
    // no album to draw them for.
    if (!(m_Flags & CPF_RELEASING)) {
        DrawPageNumber();
        DrawPageFileName();
    }

    if (m_Flags & CPF_UNLOADABLE) {
        // A page whose load found nothing is not loaded again, unless its
        // file changed since (it was written or replaced meanwhile).
        if (m_UnloadableFileStamp.isEmpty() || PageFileStamp() == m_UnloadableFileStamp)
            return image;
        m_Flags &= ~CPF_UNLOADABLE;
        m_UnloadableFileStamp.clear();
        image->m_CopiedStatus = eNotLoadable;
        if (m_Widget)
            m_Widget->m_LoadStatus = eNotLoadable;
    }

    const bool changed = GetBackgroundChanged() != 0;
    if (changed && m_Widget && m_Widget->m_LoadStatus == eLoaded)
        m_Widget->RefreshBackground();
    if (m_Widget && m_Widget->QueueItAgain() != 0) {
        image->m_CopiedStatus = eNotLoadable;
        m_Widget->m_LoadStatus = eNotLoadable;
    }

    switch (image->m_CopiedStatus) {
    case eLoaded: {
        const QSize widgetSize = WidgetSize(g);
        const bool resized = (image->m_CopiedWidth != widgetSize.width() || image->m_CopiedHeight != widgetSize.height())
                             && m_Widget && m_Widget->m_LoadStatus == eLoaded;
        if (resized || changed) {
            image->m_Force = 1;
            image->CopyImage(g);
        }
        break;
    }
    case eNotLoadable:
    case ePartlyLoaded: {
        if (changed)
            image->m_Force = 1;
        const bool temporary = !m_Widget && HoldWidget() != nullptr;
        if (CPageWidget* widget = m_Widget) {
            if (widget->m_LoadStatus == eLoaded || image->m_CopiedVersion < widget->m_Version) {
                image->CopyImage(g);
            } else {
                const int savedFlags = widget->m_Flags;
                const bool printing = context == eUsagePrinting;
                if (printing)
                    widget->m_Flags = CPageWidget::PWF_FAST_LOAD;
                if (m_Content && m_Content->Supported(QStringLiteral("CIdxContent")))
                    image->CopyImage(g);
                LoadWhenPossible(g);
                if (printing && m_Widget == widget)
                    widget->m_Flags = savedFlags;
            }
        }
        if (temporary)
            ReleaseWidget();
        break;
    }
    default:
        break;
    }
    return image;
}

void CP::ReleaseImage()
{
    CScope scope(this);
    if (m_Image && CountDown(m_Image->m_HoldCount) == 0)
        delete std::exchange(m_Image, nullptr);
    DropContainer();
}

void CP::HoldBoth(CPageWidget*& widget, CPageImage*& image, _EUsageContext context, int unused)
{
    widget = HoldWidget();
    image = HoldImage(context, unused);
}

void CP::ReleaseBoth()
{
    // One scope around both, so the page outlives the first release.
    CScope scope(this);
    ReleaseImage();
    ReleaseWidget();
}

void CP::ReleasePageImage(CFlipImage* image)
{
    auto* picture = qobject_cast<CPageImage*>(image);
    if (picture && picture->m_Page)
        picture->m_Page->ReleaseImage();
}

void CP::HoldContainer()
{
    CScope scope(this);
    ++m_ContainerCount;
}

void CP::ReleaseContainer()
{
    CScope scope(this);
    DropContainer();
}

// ---------------------------------------------------------------------------
// Loading

CGeometry* CP::FlipdocGeometry()
{
    CFlipdoc* document = Flipdoc();
    return document ? document->m_Geometry : nullptr;
}

void CP::LoadWhenPossible()
{
    LoadWhenPossible(FlipdocGeometry());
}

void CP::LoadWhenPossible(CGeometry* g)
{
    if (m_Flags & CPF_RELEASING)
        return;
    CScope scope(this);
    if (!m_Widget || !m_Image)
        return;
    if (!(m_Widget->m_Flags & CPageWidget::PWF_FAST_LOAD)) {
        if (m_Flags & CPF_QUEUED)
            return;
        CLoadScheduler* scheduler = Scheduler();
        if (!scheduler)
            return;
        // The queue keeps the widget alive until the page leaves it; a page
        // that left it partly loaded still has that hold.
        if (!m_QueueHold) {
            HoldWidget();
            m_QueueHold = true;
        }
        scheduler->Enqueue(this);
        return;
    }
    CFlipdoc* document = Flipdoc();
    if (document && document->m_Printing)
        m_Widget->m_LoadStatus = m_Widget->FastLoad();
    m_Image->CopyImage(g);
}

void CP::FollowFile()
{
    if (m_Flags & CPF_RELEASING)
        return;
    CScope scope(this);
    // A page whose load found nothing is tried again: its file is new.
    m_Flags &= ~CPF_UNLOADABLE;
    m_UnloadableFileStamp.clear();
    if (!m_Widget && !m_Image)
        return;
    // A picture kept for turns is drawn anew too, through a widget held for
    // the while.
    const bool temporary = !m_Widget && HoldWidget() != nullptr;
    CPageWidget* widget = m_Widget;
    if (widget != nullptr && widget->ReadFileNow()) {
        widget->m_LoadStatus = eLoaded;
        widget->RefreshImage(true);
    } else {
        if (widget != nullptr)
            widget->m_LoadStatus = eNotLoadable;
        if (m_Image != nullptr) {
            m_Image->m_Force = 1;
            m_Image->m_CopiedStatus = eNotLoadable;
            if (m_ImageListeners != 0)
                LoadWhenPossible();
        }
    }
    if (temporary)
        ReleaseWidget();
}

int CP::getImageLoaded()
{
    if (m_Content && m_Content->Supported(QStringLiteral("CIdxContent")))
        return 1;
    return m_Image && m_Image->m_CopiedStatus != eNotLoadable ? 1 : 0;
}

void CP::SynBeforeThreadedLoad()
{
    CScope scope(this);
    // A page its content has let go of belongs to no album any more: its
    // content and document may be gone while this request was on its way.
    if (m_Flags & CPF_RELEASING)
        return;
    m_PassFileStamp = PageFileStamp();
    DrawPageNumber();
    DrawPageFileName();
    if (m_Widget)
        m_Widget->BeforeLoading();
}

void CP::SynAfterThreadedLoad()
{
    CScope scope(this);
    if (m_Flags & CPF_RELEASING)
        return;
    if (m_Widget)
        m_Widget->AfterLoaded();
}

_ELoadStatus CP::ThreadedLoad(CXThread* thread)
{
    if (m_Flags & CPF_RELEASING)
        return eLoaded;
    CPageWidget* widget = nullptr;
    {
        CScope scope(this);
        widget = m_Widget;
        if (widget)
            widget->m_Thread = thread;
    }
    // The queue's hold keeps a queued page's widget; without one there is
    // nothing to read, and nothing to mark unloadable either.
    if (!widget)
        return eLoaded;
    // The page kind reads its files without the page's lock.
    const _ELoadStatus status = widget->ThreadedLoad(dynamic_cast<ILoadThread*>(thread));
    CScope scope(this);
    if (m_Widget == widget)
        widget->m_LoadStatus = status;
    return status;
}

void CP::NotifyUnloadable()
{
    CScope scope(this);
    m_Flags |= CPF_UNLOADABLE;
    m_UnloadableFileStamp = m_PassFileStamp;
}

void CP::NotifyLoadEnded(bool loaded, _ELoadStatus status)
{
    CScope scope(this);
    if (!loaded || (m_Flags & CPF_RELEASING) || !m_Widget)
        return;
    m_Widget->m_LoadStatus = status;
    if (status == eLoaded || status == ePartlyLoaded)
        m_Widget->RefreshImage(false);
}

bool CP::NoLongerNeedToLoad()
{
    return m_ImageListeners == 0 || (m_Flags & CPF_RELEASING);
}

bool CP::IsImageListening()
{
    return m_ImageListeners != 0;
}

void CP::NotifyQueued()
{
    m_Flags |= CPF_QUEUED;
}

void CP::NotifyDeQueued(bool definitely)
{
    CScope scope(this);
    m_Flags &= ~CPF_QUEUED;
    if (!m_QueueHold)
        return;
    // A partly loaded page goes on at its next turn with the widget it has.
    const bool keep = m_Widget && m_Widget->m_LoadStatus == ePartlyLoaded && !(m_Flags & CPF_RELEASING) && !definitely;
    if (!keep) {
        m_QueueHold = false;
        ReleaseWidget();
    }
}

// ---------------------------------------------------------------------------
// Presenting and listeners

CPageWidget* CP::CreateWidget(int width, int height)
{
    Q_UNUSED(width);
    Q_UNUSED(height);
    return new CPageWidget(this, 0);
}

void CP::OnPresenting(_ECausedBy cause, QWidget* view, bool activatable, _ESide side)
{
    CScope scope(this);
    if (!m_Widget)
        return;
    if (m_Widget->m_LoadStatus != eLoaded)
        LoadWhenPossible(FlipdocGeometry());
    if (m_Widget)
        m_Widget->OnPresenting(cause, view, activatable, side);
}

void CP::OnUnpresenting(_ECausedBy cause, IImageListener* view, _ESide side)
{
    Q_UNUSED(view);
    Q_UNUSED(side);
    CScope scope(this);
    if (m_Widget && m_Widget->m_LoadStatus == eLoaded
        && (cause == eCausedByNavigation || cause == eCausedByResize)) {
        m_Widget->RefreshImage(false);
    }
}

void CP::AddImageListener(IImageListener* listener)
{
    CScope scope(this);
    CImageListeningMgr* manager = ListeningMgr();
    if (manager && manager->AddListener(m_ImageListeners, listener))
        HoldImage(eUsageListening, 0);
}

void CP::RemoveImageListener(IImageListener* listener)
{
    CScope scope(this);
    CImageListeningMgr* manager = ListeningMgr();
    if (manager && manager->RemoveListener(m_ImageListeners, listener))
        ReleaseImage();
}

void CP::BroadcastImageListeners()
{
    CScope scope(this);
    if (CImageListeningMgr* manager = ListeningMgr())
        manager->Broadcast(m_ImageListeners, m_Widget ? m_Widget->GetHostImageListener() : nullptr, this);
}

// ---------------------------------------------------------------------------
// Backgrounds

int CP::CurrentBackgroundGeneration()
{
    if (m_Background)
        return m_Background->m_Generation;
    CPageBackground* fallback = DefaultBackground();
    return fallback ? fallback->m_Generation : 0;
}

int CP::GetBackgroundChanged()
{
    const int generation = CurrentBackgroundGeneration();
    if (generation == m_BackgroundGeneration)
        return 0;
    m_BackgroundGeneration = generation;
    return 1;
}

int CP::SetBackgroundChanged()
{
    m_BackgroundGeneration = CurrentBackgroundGeneration();
    return 1;
}

void CP::SetBackground(const QString& path, bool tiled, int colour)
{
    CPageBackgroundMgr* pool = BackgroundPool();
    if (!pool)
        return;
    QStringList key = CPageBackgroundMgr::PageKey(path, IsCenterfold(), tiled, colour);
    CPageBackground* const old = m_Background;
    // Read before the hand-over, which may free the old background.
    const int oldGeneration = old ? old->m_Generation : 1;
    auto* next = static_cast<CPageBackground*>(pool->SetValue(old, true, key));
    m_Background = next;
    if (next)
        next->m_Generation = oldGeneration + 1;
    if (CContent* content = CContent::FromInterface(m_Content)) {
        content->m_ResourceFile = path;
        content->m_Tiled = tiled;
        content->m_BgColor = colour;
    }
    if (next != old && m_Image)
        m_Image->m_Force = 1;
}

CPageImage* CP::GetBackgroundImage(bool noPrepare)
{
    if (!(m_Background && m_Background->m_Generation == m_BackgroundGeneration)) {
        QString path;
        bool tiled = false;
        int colour = kNoBackgroundColor;
        if (CPageBackgroundMgr::OwnSettings(m_Content, path, tiled, colour))
            SetBackground(path, tiled, colour);
        else if (CPageBackground* dropped = std::exchange(m_Background, nullptr))
            // The page was given back to its side's default: keeping the
            // background it had would go on drawing that one.
            dropped->SafeRelease();
    }

    CPageBackground* background = m_Background;
    if (background) {
        const bool centerfold = IsCenterfold();
        CPageBackgroundMgr* pool = BackgroundPool();
        if (background->m_Centerfold != centerfold && pool) {
            QStringList key = CPageBackgroundMgr::PageKey(background->m_ImagePath, centerfold, background->m_Tiled,
                                                          background->m_Color);
            m_Background = static_cast<CPageBackground*>(pool->SetValue(background, background->m_AutoRelease, key));
            background = m_Background;
        }
    } else {
        background = DefaultBackground();
    }
    if (!background)
        return nullptr;
    if (!noPrepare)
        background->PrepareImage();
    return background->m_Image;
}

CPageBackgroundMgr* CP::BackgroundPool() const
{
    CFlipdoc* document = Flipdoc();
    return document ? document->m_PageBackgroundMgr : nullptr;
}

CPageBackground* CP::DefaultBackground()
{
    CPageBackgroundMgr* pool = BackgroundPool();
    if (!pool)
        return nullptr;
    return pool->DefaultBkgnd(IsCenterfold(), m_PageNo % 2 != 0);
}

// ---------------------------------------------------------------------------
// Snapshots and printing

void CP::SnapOrigImage(CPageParameters* record)
{
    if (!record || !record->m_OrigImage || !record->m_Image)
        return;
    CFlipImage* const target = record->m_OrigImage;
    CPageImage* const source = record->m_Image;
    target->Lock();
    source->Lock();
    QImage* const to = target->GetImage();
    QImage* const from = source->GetImage();
    if (record->m_Centerfold) {
        // The picture spans the spread: a left (odd) page shows its left
        // part, a right page the rest.
        CGeometry* g = record->m_Page ? record->m_Page->FlipdocGeometry() : nullptr;
        if (g) {
            const bool left = record->m_PageNo % 2 != 0;
            const int x0 = left ? 0 : g->m_PageWidth;
            const int width = left ? g->m_PageWidth : g->m_BookSpan - g->m_PageWidth;
            if (width > 0)
                target->Paste(from, 0, 0, x0, 0, width, from->height());
        }
    } else if (to->size() == from->size()) {
        target->Paste(from, 0, 0, 0, 0, -1, -1);
    } else if (!from->isNull() && !to->isNull()) {
        QImage scaled = from->scaled(to->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
        target->Paste(&scaled, 0, 0, 0, 0, -1, -1);
    }
    record->m_ImageStamp = source->m_CopiedRefreshCount;
    source->UnLock();
    target->UnLock();
}

void CP::PrintThisPage(QPainter* painter, QRect page, QRect client)
{
    // The outer scope keeps the page alive until both holds went back.
    CScope scope(this);
    CPageWidget* widget = HoldWidget();
    HoldImage(eUsagePrinting, 0);
    if (widget && m_Widget == widget)
        widget->PrintOnTo(painter, page, client);
    ReleaseImage();
    if (widget)
        ReleaseWidget();
}

bool CP::FitPrintRects(const QRect& page, const QRect& client, QSize target, QRect& printedPage,
                       QRect& printedClient)
{
    printedPage = QRect();
    printedClient = QRect();
    const qint64 pageWidth = page.width();
    const qint64 pageHeight = page.height();
    const qint64 targetWidth = target.width();
    const qint64 targetHeight = target.height();
    // A page or a target without area gives nothing to print, and no division
    // by zero below.
    if (pageWidth <= 0 || pageHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return false;
    // The page's aspect kept, compared by cross products so that exact fits
    // stay exact.
    qint64 height = targetHeight;
    if (targetHeight * pageWidth > targetWidth * pageHeight)
        height = targetWidth * pageHeight / pageWidth;
    qint64 width = targetWidth;
    if (targetWidth * pageHeight > height * pageWidth)
        width = height * pageWidth / pageHeight;
    if (width <= 0 || height <= 0)
        return false;
    const qint64 x = (targetWidth - width) / 2;
    const qint64 y = (targetHeight - height) / 2;
    printedPage = QRect(int(x), int(y), int(width), int(height));
    printedClient = QRect(int(x + width * (client.left() - page.left()) / pageWidth),
                          int(y + height * (client.top() - page.top()) / pageHeight),
                          int(width * client.width() / pageWidth), int(height * client.height() / pageHeight));
    return true;
}

// ---------------------------------------------------------------------------
// Labels

QImage* CP::DrawText(const QString& text, CTextType* style)
{
    CFlipdoc* document = Flipdoc();
    if (!document || !style)
        return nullptr;
    const QFont font = style->m_Font ? *style->m_Font : QFont();
    const QRect bounds = QFontMetrics(font).boundingRect(text);
    const int width = bounds.width() + 2;
    const int height = bounds.height() + 2;

    // Drawn straight into a 32-bit picture, usable on any thread. There is no
    // mask: a transparent style is keyed out on its white when it is pasted,
    // and a non-transparent one must keep its background.
    QImage label(width, height, QImage::Format_RGB32);
    const int background = style->m_Transparent ? 0xFFFFFF : style->m_BackColor;
    label.fill(QColor::fromRgb(QRgb(background) | 0xFF000000u));
    QPainter painter(&label);
    if (style->m_Border) {
        // A one-pixel pen strokes outside a rectangle's right and bottom
        // edges: one less keeps the frame on the picture's last column and row.
        painter.drawRect(QRect(0, 0, width - 1, height - 1));
    }
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(QRgb(style->m_FontColor) | 0xFF000000u));
    painter.drawText(QRect(1, 1, bounds.width(), bounds.height()), Qt::AlignCenter, text);
    painter.end();

    document->m_LabelImage = label;
    return &document->m_LabelImage;
}

void CP::DrawPageNumber()
{
    // Under the page's mutex: the animation thread copies the labels under it.
    CScope scope(this);
    CFlipdoc* document = Flipdoc();
    if (!m_Image || !document || m_Image->m_NumberLabelVersion == document->m_PageNumberVersion)
        return;
    CTextType* style = document->m_PageNumber;
    if (!style || !style->m_Shown) {
        // Version 0 makes the style looked at again at the next call.
        m_Image->m_SecondNumberLabel = QImage();
        m_Image->m_NumberLabel = QImage();
        m_Image->m_NumberLabelVersion = 0;
        return;
    }
    if (IsCenterfold()) {
        if (QImage* second = DrawText(QString::number(m_PageNo + 1), style))
            m_Image->m_SecondNumberLabel = second->copy();
    }
    if (QImage* number = DrawText(QString::number(m_PageNo), style))
        m_Image->m_NumberLabel = number->copy();
    m_Image->m_NumberLabelVersion = document->m_PageNumberVersion;
}

void CP::DrawPageFileName()
{
    CScope scope(this);
    CFlipdoc* document = Flipdoc();
    if (!m_Image || !document || m_Image->m_NameLabelVersion == document->m_FileNameVersion)
        return;
    CTextType* style = document->m_FileName;
    const QString url = UrlOf(m_Content);
    if (!style || !style->m_Shown || url.isEmpty()) {
        m_Image->m_NameLabel = QImage();
        m_Image->m_NameLabelVersion = 0;
        return;
    }
    const QFileInfo file(url);
    QString name = file.completeBaseName();
    if (style->m_ExtensionShown)
        name += QLatin1Char('.') + file.suffix();
    if (QImage* label = DrawText(name, style))
        m_Image->m_NameLabel = label->copy();
    m_Image->m_NameLabelVersion = document->m_FileNameVersion;
}

// ---------------------------------------------------------------------------
// Sizes and diagnostics

IContent* CP::ShownContent() const
{
    return m_Content != nullptr ? m_Content : dynamic_cast<IContent*>(m_ShownContent.data());
}

bool CP::IsCenterfold()
{
    return m_Content && m_Content->getCenterfold();
}

QSize CP::PictureSize(CGeometry* g)
{
    if (!g)
        return QSize(0, 0);
    return QSize(IsCenterfold() ? g->m_BookSpan : g->m_PageWidth, g->m_PageHeight);
}

QSize CP::WidgetSize(CGeometry* g)
{
    if (!g)
        return QSize(0, 0);
    return QSize(IsCenterfold() ? g->m_ClientSpan : g->m_WidgetWidth, g->m_WidgetHeight);
}

QPoint CP::Origin(CGeometry* g)
{
    if (!g)
        return QPoint(0, 0);
    return m_PageNo % 2 != 0 ? g->m_LeftOffset : g->m_RightOffset;
}

CFlipdoc* CP::Flipdoc() const
{
    return qobject_cast<CFlipdoc*>(m_Viewdoc);
}

QString CP::PageFileStamp()
{
    const QString path = UrlOf(m_Content);
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
}

QString CP::LoadStatusDesc(_ELoadStatus status)
{
    switch (status) {
    case eNotLoadable:
        return QStringLiteral("U");
    case eLoaded:
        return QStringLiteral("L");
    case eLoadUnused:
        return QStringLiteral("s");
    case ePartlyLoaded:
        return QStringLiteral("P");
    }
    return QStringLiteral("?");
}

QString CP::Peek(int mode)
{
    const QString name = m_Content ? m_Content->Name() : QString();
    if (mode == 0)
        return QStringLiteral("Pg %1 = %2").arg(m_PageNo).arg(name);
    if (mode != 1)
        return QString();
    const QString widget = m_Widget ? QStringLiteral("%1,%2").arg(LoadStatusDesc(m_Widget->m_LoadStatus)).arg(m_Widget->m_HoldCount)
                                    : QStringLiteral("nil");
    QString image = QStringLiteral("nil");
    if (m_Image) {
        const int listeners = ImageListenerCount(m_ImageListeners);
        image = QStringLiteral("%1,%2%3")
                    .arg(LoadStatusDesc(m_Image->m_CopiedStatus))
                    .arg(m_Image->m_HoldCount)
                    .arg(listeners != 0 ? QStringLiteral("(%1)").arg(listeners) : QString());
    }
    return QStringLiteral("%1Pg %2: %3, Wid=%4, Img=%5,   %6")
        .arg((m_Flags & CPF_QUEUED) ? QStringLiteral("Q") : QString())
        .arg(m_PageNo)
        .arg(m_ContainerCount)
        .arg(widget, image, name);
}

int CP::WidgetRefcount() const
{
    return m_Widget ? m_Widget->m_HoldCount : 0;
}

int CP::ImageRefcount() const
{
    return m_Image ? m_Image->m_HoldCount : 0;
}

int CP::ImageListenerCount(int mask)
{
    return int(qPopulationCount(quint32(mask)));
}
