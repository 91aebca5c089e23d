#include "pagekinds/CwOverview.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
}

void CwOverview::BeforeLoading()
{
    if (m_OnScreen.isNull())
        new COverViewWidget(this);
}

namespace {

// How long a pass waits for its reads; a read that takes longer is dropped
// with the pass, and the thumbnails are read again by the next one.
constexpr int kReadLimitMs = 30000;

// One picture a pass reads, with what it read.
struct SThumbnailRead
{
    int m_Index = -1;
    CThumbnail::SPictureRead m_Read;
    QImage m_Picture;
    QSize m_Original;
};

// The reads of one batch, shared with the workers so that a read outlives
// a pass that stopped waiting for it.
struct SReadBatch
{
    QList<SThumbnailRead> m_Reads;
    QSemaphore m_Done;
};

void ReadOne(SThumbnailRead* read)
{
    read->m_Picture = CThumbnail::ReadFitted(read->m_Read.m_Path, read->m_Read.m_Area, &read->m_Original);
}

// Reads every picture of the batch on the pool's workers, beside one
// another. False when the thread is hurried before they are all read (the
// GUI thread waits for it: the reads are dropped, not waited for) or when
// they did not finish within the limit.
bool ReadAll(const std::shared_ptr<SReadBatch>& batch, ILoadThread* thread)
{
    const int count = int(batch->m_Reads.size());
    SThumbnailRead* const reads = batch->m_Reads.data();
    for (int i = 0; i < count; ++i)
        QThreadPool::globalInstance()->start([batch, read = reads + i] {
            ReadOne(read);
            batch->m_Done.release();
        });
    return AcquireUnlessHurried(batch->m_Done, count, thread, kReadLimitMs);
}

// Starts the reads of up to count of the entries from index from on, in
// order, and answers the index to go on from; a page file (its index into
// pageFile) ends the batch. Under the pass mutex.
int StartReads(const QList<CThumbnail*>& entries, int from, int count, QList<SThumbnailRead>* reads, int* pageFile)
{
    int i = from;
    for (; i < entries.size() && reads->size() < count; ++i) {
        CThumbnail* entry = entries.at(i);
        const bool changed = entry->m_pContent != nullptr && entry->m_pContent->GetContentChange();
        if (entry->AlreadyLoaded() && !changed)
            continue;
        SThumbnailRead read;
        switch (entry->StartLoad(false, &read.m_Read)) {
        case CThumbnail::eNothingToRead:
            break;
        case CThumbnail::ePageFileToRender:
            *pageFile = i;
            return i + 1;
        case CThumbnail::ePictureToRead:
            read.m_Index = i;
            reads->append(std::move(read));
            break;
        }
    }
    return i;
}

} // namespace

_ELoadStatus CwOverview::ThreadedLoad(ILoadThread* thread)
{
    // An unreadable picture is finished and passed over in the same pass. A
    // pass goes on with the next entries until the thread has a request
    // waiting (without a thread to ask, after one entry).
    const int atOnce = thread != nullptr ? kReadsAtOnce : 1;
    for (int from = 0;;) {
        auto batch = std::make_shared<SReadBatch>();
        int pageFile = -1;
        quint64 generation = 0;
        {
            QMutexLocker lock(&m_PassMutex);
            if (!m_HasEntries)
                return eNotLoadable;
            generation = m_PassGeneration;
            from = StartReads(m_PassEntries, from, atOnce, &batch->m_Reads, &pageFile);
            if (batch->m_Reads.isEmpty()) {
                if (pageFile < 0)
                    return eLoaded;
                // Rendered by the closing step on the GUI thread.
                NoteLoaded(pageFile);
                return ePartlyLoaded;
            }
        }
        // Read without the entries, which may go meanwhile.
        const bool read = ReadAll(batch, thread);
        QMutexLocker lock(&m_PassMutex);
        if (!m_HasEntries || m_PassGeneration != generation)
            return eNotLoadable;
        // In entry order, as one read after another would have shown them;
        // reads dropped are read again by the next pass.
        bool shown = false;
        for (SThumbnailRead& each : batch->m_Reads) {
            if (read && m_PassEntries.at(each.m_Index)->FinishLoad(each.m_Read, std::move(each.m_Picture),
                                                                   each.m_Original)) {
                NoteLoaded(each.m_Index);
                shown = true;
            }
        }
        if (pageFile >= 0)
            NoteLoaded(pageFile);
        if (pageFile >= 0 || !read)
            return ePartlyLoaded;
        if (shown && (thread == nullptr || thread->AnyRequestWaiting(0)))
            return ePartlyLoaded;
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
