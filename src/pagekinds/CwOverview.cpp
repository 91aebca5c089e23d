#include "pagekinds/CwOverview.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include <QDebug>
#include <QFont>
#include <QFontInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include "Kernel/ILoadThread.h"
#include "Kernel/WorkerPools.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "model/IContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CThumbnail.h"

CwOverview::CwOverview(QObject* page, int relativePage)
    : CPluginPageWidget(page, 2) // bit 0 clear: the page is loaded on the load thread
    , m_RelativePage(relativePage)
{
}

CwOverview::~CwOverview()
{
    // The on-screen widget hands its entries back to this widget while it
    // goes, so it must go while this widget is whole.
    delete m_OnScreen.data();
    {
        QMutexLocker lock(&m_PassMutex);
        StopReads();
    }
    for (const SBackground& held : std::as_const(m_Backgrounds))
        held.m_Background->SafeRelease();
}

COverViewWidget* CwOverview::OverviewWidget() const
{
    return qobject_cast<COverViewWidget*>(m_OnScreen.data());
}

void CwOverview::AttachEntries(QObject* owner, const QList<CThumbnail*>& entries)
{
    QMutexLocker lock(&m_PassMutex);
    m_PassEntries = entries;
    m_HasEntries = true;
    m_PassOwner = owner;
    m_PassLoaded.clear();
    ++m_PassGeneration;
    StopReads();
}

void CwOverview::DetachEntries(QObject* owner)
{
    QMutexLocker lock(&m_PassMutex);
    // A widget replaced by a newer one may go after the newer one attached.
    if (m_PassOwner != owner)
        return;
    m_PassEntries.clear();
    m_HasEntries = false;
    m_PassOwner = nullptr;
    m_PassLoaded.clear();
    ++m_PassGeneration;
    StopReads();
}

void CwOverview::BeforeLoading()
{
    if (m_OnScreen.isNull())
        new COverViewWidget(this);
}

namespace {

// How long a pass waits for a read; a pass that waited this long ends, and the
// next one waits for the same read again.
constexpr int kReadLimitMs = 30000;

} // namespace

// One picture read for an entry, with what it read; shared with the worker,
// so that it outlives a pass that stopped waiting for it.
struct CwOverview::SThumbnailRead
{
    int m_Index = -1;
    CThumbnail::SPictureRead m_Read;
    QImage m_Picture;
    QSize m_Original;
    // Handed to a worker; under the page's reads' mutex.
    bool m_Started = false;
    // Released once the picture is read.
    QSemaphore m_Done;
};

namespace {

using ReadPointer = std::shared_ptr<CwOverview::SThumbnailRead>;

} // namespace

// The reads of one page's thumbnails, in the entries' order, shared with the
// workers: each worker that ends a read starts the next one not yet started,
// so the reads go on while no pass runs (during a page turn, while a closing
// step draws) and a later pass takes what they read.
struct CwOverview::SPageReads
{
    QMutex m_Mutex;
    // The entries the reads are for (the widget's pass generation).
    quint64 m_Generation = 0;
    // Set once the entries went: nothing more is started.
    bool m_Stopped = false;
    // How many reads run at once, and how many run now.
    int m_AtOnce = 1;
    int m_Running = 0;
    // Started or waiting to start; a read leaves as a pass takes it in.
    QList<ReadPointer> m_Reads;
};

namespace {

void ReadOne(CwOverview::SThumbnailRead* read)
{
    read->m_Picture = CThumbnail::ReadFitted(read->m_Read.m_Path, read->m_Read.m_Area, &read->m_Original);
}

// Starts the page's next reads on the thumbnail workers, up to its reads at once.
void StartMoreReads(const std::shared_ptr<CwOverview::SPageReads>& reads)
{
    QMutexLocker lock(&reads->m_Mutex);
    for (const ReadPointer& read : std::as_const(reads->m_Reads)) {
        if (reads->m_Stopped || reads->m_Running >= reads->m_AtOnce)
            return;
        if (read->m_Started)
            continue;
        read->m_Started = true;
        ++reads->m_Running;
        WorkerPool(EWorkerPool::ThumbnailReads).start([reads, read] {
            ReadOne(read.get());
            read->m_Done.release();
            {
                QMutexLocker done(&reads->m_Mutex);
                --reads->m_Running;
            }
            StartMoreReads(reads);
        });
    }
}

// The reads the entries from index from on need, in order, at most limit of
// them, each taken from reads where one was made for the entry already (read
// or under way); a page file (its index into pageFile) ends them. Answers the
// index to go on from. Under the pass mutex.
int PlanReads(const QList<CThumbnail*>& entries, int from, int limit, const QList<ReadPointer>& made,
              QList<ReadPointer>* plan, int* pageFile)
{
    int i = from;
    for (; i < entries.size() && plan->size() < limit; ++i) {
        CThumbnail* entry = entries.at(i);
        const bool changed = entry->m_pContent != nullptr && entry->m_pContent->GetContentChange();
        if (entry->AlreadyLoaded() && !changed)
            continue;
        CThumbnail::SPictureRead wanted;
        switch (entry->StartLoad(false, &wanted)) {
        case CThumbnail::eNothingToRead:
            break;
        case CThumbnail::ePageFileToRender:
            *pageFile = i;
            return i + 1;
        case CThumbnail::ePictureToRead: {
            const auto same = std::find_if(made.begin(), made.end(), [i, &wanted](const ReadPointer& read) {
                return read->m_Index == i && read->m_Read.m_Path == wanted.m_Path
                       && read->m_Read.m_Area == wanted.m_Area && read->m_Read.m_Serial == wanted.m_Serial;
            });
            if (same != made.end()) {
                plan->append(*same);
            } else {
                auto read = std::make_shared<CwOverview::SThumbnailRead>();
                read->m_Index = i;
                read->m_Read = wanted;
                plan->append(std::move(read));
            }
            break;
        }
        }
    }
    return i;
}

} // namespace

std::shared_ptr<CwOverview::SPageReads> CwOverview::PageReads(int atOnce)
{
    if (m_PageReads == nullptr || m_PageReads->m_Generation != m_PassGeneration) {
        StopReads();
        m_PageReads = std::make_shared<SPageReads>();
        m_PageReads->m_Generation = m_PassGeneration;
    }
    QMutexLocker lock(&m_PageReads->m_Mutex);
    m_PageReads->m_AtOnce = atOnce;
    return m_PageReads;
}

void CwOverview::StopReads()
{
    if (m_PageReads == nullptr)
        return;
    {
        QMutexLocker lock(&m_PageReads->m_Mutex);
        m_PageReads->m_Stopped = true;
        m_PageReads->m_Reads.clear();
    }
    m_PageReads.reset();
}

_ELoadStatus CwOverview::ThreadedLoad(ILoadThread* thread)
{
    // An unreadable picture is finished and passed over in the same pass. A
    // pass goes on with the next entries until the thread has a request
    // waiting (without a thread to ask, after one entry). With a thread the
    // reads of every entry left run kReadsAtOnce at a time, and go on after
    // the pass has ended; what a pass does not take in, the next one does.
    const int atOnce = thread != nullptr ? kReadsAtOnce : 1;
    const int limit = thread != nullptr ? std::numeric_limits<int>::max() : 1;
    for (int from = 0;;) {
        QList<ReadPointer> plan;
        std::shared_ptr<SPageReads> reads;
        int pageFile = -1;
        quint64 generation = 0;
        {
            QMutexLocker lock(&m_PassMutex);
            if (!m_HasEntries)
                return eNotLoadable;
            generation = m_PassGeneration;
            reads = PageReads(atOnce);
            QList<ReadPointer> made;
            {
                QMutexLocker held(&reads->m_Mutex);
                made = reads->m_Reads;
            }
            from = PlanReads(m_PassEntries, from, limit, made, &plan, &pageFile);
            if (plan.isEmpty()) {
                if (pageFile < 0)
                    return eLoaded;
                // Rendered by the closing step on the GUI thread.
                NoteLoaded(pageFile);
                return ePartlyLoaded;
            }
            QMutexLocker held(&reads->m_Mutex);
            // Reads no entry needs any more are not started.
            reads->m_Reads = plan;
        }
        StartMoreReads(reads);
        // Taken in, and shown, in the entries' order, as one read after
        // another would have shown them.
        bool shown = false;
        for (qsizetype k = 0; k < plan.size(); ++k) {
            const ReadPointer& read = plan.at(k);
            // Read without the entries, which may go meanwhile. A hurried
            // pass ends at once: the reads go on and the next pass takes them.
            const bool done = AcquireUnlessHurried(read->m_Done, 1, thread, kReadLimitMs);
            QMutexLocker lock(&m_PassMutex);
            if (!m_HasEntries || m_PassGeneration != generation)
                return eNotLoadable;
            if (!done)
                return ePartlyLoaded;
            {
                QMutexLocker held(&reads->m_Mutex);
                reads->m_Reads.removeOne(read);
            }
            if (m_PassEntries.at(read->m_Index)->FinishLoad(read->m_Read, std::move(read->m_Picture),
                                                            read->m_Original)) {
                NoteLoaded(read->m_Index);
                shown = true;
            }
            const bool batchEnds = (k + 1) % atOnce == 0 || k + 1 == plan.size();
            if (batchEnds && pageFile < 0 && shown && (thread == nullptr || thread->AnyRequestWaiting(0)))
                return ePartlyLoaded;
            if (batchEnds)
                shown = false;
        }
        if (pageFile >= 0) {
            QMutexLocker lock(&m_PassMutex);
            NoteLoaded(pageFile);
            return ePartlyLoaded;
        }
    }
}

void CwOverview::NoteLoaded(int index)
{
    m_LastLoadedIndex = index;
    ++m_Version;
    m_PassLoaded.append(index);
}

void CwOverview::AfterLoaded()
{
    QList<int> loaded;
    {
        QMutexLocker lock(&m_PassMutex);
        loaded = std::exchange(m_PassLoaded, {});
    }
    COverViewWidget* list = OverviewWidget();
    if (list == nullptr)
        return;
    for (int index : std::as_const(loaded)) {
        if (index < 0 || index >= list->m_ChildList.size())
            continue;
        auto* entry = static_cast<CThumbnail*>(list->m_ChildList.at(index));
        entry->AfterLoaded();
        list->update(QRect(entry->x(), entry->y(), entry->width(), entry->height()));
    }
}

int CwOverview::QueueItAgain()
{
    COverViewWidget* list = OverviewWidget();
    if (list == nullptr)
        return 0;
    for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
        if (entry->m_pContent != nullptr && entry->m_pContent->GetContentChange())
            return 1;
    }
    return 0;
}

_ELoadStatus CwOverview::FastLoad()
{
    return eLoaded;
}

int CwOverview::DrawOnTo(CFlipImage* raster, QPoint point, QPainter* painter)
{
    if (CPageWidget::DrawOnTo(raster, point, painter) != 1)
        return 0;
    if (painter != nullptr)
        FullDraw(nullptr, point, painter);
    else
        FullDraw(raster, point, nullptr);
    return 1;
}

void CwOverview::FullDraw(CFlipImage* raster, QPoint point, QPainter* painter)
{
    COverViewWidget* list = OverviewWidget();
    if (list == nullptr)
        return;
    for (CIdxObject* entry : std::as_const(list->m_ChildList))
        DrawOne(static_cast<CThumbnail*>(entry), raster, point, painter);
}

void CwOverview::DrawOne(CThumbnail* entry, CFlipImage* raster, QPoint point, QPainter* painter)
{
    entry->DrawToCanvas(entry->x() + point.x(), entry->y() + point.y(), raster, painter);
}

int CwOverview::PrintOnTo(QPainter* printer, QRect pageRect, QRect contentRect)
{
    // No scale can be taken from a widget without area.
    if (width() <= 0 || height() <= 0)
        return 0;
    BeforeLoading();
    CPageWidget::PrintOnTo(printer, pageRect, contentRect);
    const double s = std::min(double(contentRect.width()) / width(), double(contentRect.height()) / height());
    const QFont saved = printer->font();
    QFont scaled = saved;
    const int pixels = int(QFontInfo(saved).pixelSize() * s);
    if (pixels > 0)
        scaled.setPixelSize(pixels);
    printer->setFont(scaled);
    if (COverViewWidget* list = OverviewWidget()) {
        for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
            const int x = int(entry->x() * s + contentRect.left());
            const int y = contentRect.top() + int(entry->y() * s);
            const int w = int(entry->width() * s);
            const int h = int(entry->height() * s);
            static_cast<CThumbnail*>(entry)->PrintToPrinter(printer, QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)),
                                                            s);
        }
    }
    printer->setFont(saved);
    return 0;
}

QImage CwOverview::PageBackground(IContent* content, QSize size)
{
    CFlipdoc* document = m_Page != nullptr ? m_Page->Flipdoc() : nullptr;
    CPageBackgroundMgr* pool = document != nullptr ? document->m_PageBackgroundMgr : nullptr;
    if (content == nullptr || pool == nullptr || size.isEmpty())
        return QImage();
    CPageBackground* background = pool->HoldPageBackground(content, content->getAuxData());
    if (background == nullptr)
        return QImage();
    auto held = std::find_if(m_Backgrounds.begin(), m_Backgrounds.end(),
                             [background](const SBackground& kept) { return kept.m_Background == background; });
    if (held != m_Backgrounds.end()) {
        // One reference is held already.
        background->SafeRelease();
    } else {
        m_Backgrounds.append(SBackground{background, 0, QImage()});
        held = std::prev(m_Backgrounds.end());
    }
    background->PrepareImage();
    const QImage* picture = background->m_Image != nullptr ? background->m_Image->GetImage() : nullptr;
    if (picture == nullptr || picture->isNull())
        return QImage();
    if (held->m_Scaled.isNull() || held->m_PictureKey != picture->cacheKey() || held->m_Scaled.size() != size) {
        held->m_Scaled = picture->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
        held->m_PictureKey = picture->cacheKey();
    }
    return held->m_Scaled;
}
