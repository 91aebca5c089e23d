#include "flipview/CPrestreamer.h"

#include <algorithm>

#include <QString>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CLoadScheduler.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"

namespace {

CLoadScheduler* PrestreamerScheduler()
{
    return CApplication::m_app ? CApplication::m_app->m_LoadScheduler : nullptr;
}

bool PrestreamerSkips(const CP* page)
{
    return (page->m_Flags & CP::CPF_UNLOADABLE) != 0;
}

} // namespace

CPrestreamer::CPrestreamer(CCustomFlipview* view)
    : QObject(nullptr),
      m_pView(view),
      m_pPrimaryCache(new CCacheBoth(view ? view->m_pCacheOwners : nullptr, 4,
                                     QStringLiteral("Prestreamer.PrimaryCache"))),
      m_pSecondaryCache(new CCacheImage(view ? view->m_pCacheOwners : nullptr, 10,
                                        QStringLiteral("Observer.SecondaryCache")))
{
    if (CLoadScheduler* scheduler = PrestreamerScheduler()) {
        m_HandlerId = scheduler->RegisterIdleHandler(
            {this, static_cast<IdleHandlerFunction>(&CPrestreamer::IdleHandler)}, 0);
        m_pScheduler = scheduler;
    }
    m_pPrimaryCache->SetEnabled(true);
    m_pSecondaryCache->SetEnabled(true);
}

CPrestreamer::~CPrestreamer()
{
    if (m_pScheduler)
        m_pScheduler->UnRegisterIdleHandler(m_HandlerId);
    delete m_pSecondaryCache;
    delete m_pPrimaryCache;
}

bool CPrestreamer::Enabled() const
{
    return m_pPrimaryCache->IsEnabled() || m_pSecondaryCache->IsEnabled();
}

void CPrestreamer::ActivateIdleLoad(bool on)
{
    if (m_pScheduler)
        m_pScheduler->ActivateIdleLoad(m_HandlerId, on);
    m_Planned = 0;
}

void CPrestreamer::IdleHandler(QObject* scheduler, bool& more)
{
    Q_UNUSED(scheduler);
    more = false;
    if (!m_pView || !m_pView->GetFlipdoc())
        return;
    if (!m_Planned)
        Plan();
    if (m_pPrimaryCache->IsEnabled())
        more = PrimaryCacheHandled();
    if (!more && m_pSecondaryCache->IsEnabled())
        more = SecondaryCacheHandled();
}

void CPrestreamer::Plan()
{
    m_PrimaryPosition = 1;
    m_SecondaryPosition = 1;
    const bool primary = m_pPrimaryCache->IsEnabled();
    m_PrimaryCount = primary ? std::max(0, m_pPrimaryCache->Capacity()) : 0;
    m_PrimaryHalf = primary ? (m_PrimaryCount + 1) / 2 : -1;
    m_Total = m_PrimaryCount + std::max(0, m_pSecondaryCache->Capacity());
    m_SecondaryHalf = (m_Total + 1) / 2;
    if (m_pView->m_pObserver) {
        m_pView->m_pObserver->PrestreamFrontiers(m_LeftFrontier, m_RightFrontier, m_Sign);
    } else {
        m_LeftFrontier = m_pView->m_TargetLeftPage;
        m_RightFrontier = m_pView->m_TargetRightPage;
        m_Sign = -1;
    }
    m_Planned = 1;
}

int CPrestreamer::WalkPage(int position, int half) const
{
    // Even positions step away from the left page, odd ones from the right
    // page, so the two sides alternate, nearest first.
    const int d = position % 2 == 0 ? position / 2 : half + (position + 1) / 2;
    return d <= half ? m_LeftFrontier + d * m_Sign : m_RightFrontier - (d - half) * m_Sign;
}

bool CPrestreamer::PrimaryCacheHandled()
{
    CFlipdoc* document = m_pView ? m_pView->GetFlipdoc() : nullptr;
    if (!document)
        return false;
    for (; m_PrimaryPosition <= m_PrimaryCount; ++m_PrimaryPosition) {
        // A position before the front cover is passed over: mirrored to the
        // right side it would name a page of the open spread, which the view
        // holds already, and take a place the cache keeps for neighbours.
        const int pageNo = WalkPage(m_PrimaryPosition, m_PrimaryHalf);
        CP* page = m_pView->InPageRange(pageNo) ? document->GetPage(pageNo) : nullptr;
        if (!page)
            continue;
        if (!m_pPrimaryCache->Exists(page)) {
            CPageWidget* widget = nullptr;
            CPageImage* image = nullptr;
            page->HoldBoth(widget, image, eUsageResting, 100);
            if (!widget) {
                // A page kind that makes no widget: the cache could not give
                // back a widget hold it never had.
                page->ReleaseImage();
                continue;
            }
            m_pPrimaryCache->Dispose(page);
            return true;
        }
        if ((page->m_Widget && page->m_Widget->m_LoadStatus == eLoaded) || PrestreamerSkips(page))
            continue;
        // The scheduler drops queued loads nobody looks at while others wait.
        page->LoadWhenPossible();
        return true;
    }
    return false;
}

bool CPrestreamer::SecondaryCacheHandled()
{
    CFlipdoc* document = m_pView ? m_pView->GetFlipdoc() : nullptr;
    if (!document)
        return false;
    for (; m_SecondaryPosition <= m_Total; ++m_SecondaryPosition) {
        // The primary walk covers the nearer pages.
        const int distance = (m_SecondaryPosition + 1) / 2;
        if (distance <= m_PrimaryHalf)
            continue;
        const int pageNo = WalkPage(m_SecondaryPosition, m_SecondaryHalf);
        CP* page = m_pView->InPageRange(pageNo) ? document->GetPage(pageNo) : nullptr;
        if (!page)
            continue;
        if (!m_pSecondaryCache->Exists(page)) {
            m_pSecondaryCache->Dispose(page->HoldImage(eUsageResting, 100));
            return true;
        }
        if ((page->m_Image && page->m_Image->m_CopiedStatus == eLoaded) || PrestreamerSkips(page))
            continue;
        // Holding the picture again queues its load again.
        page->HoldImage(eUsageResting, 100);
        page->ReleaseImage();
        return true;
    }
    return false;
}

void CPrestreamer::ClearAllCache()
{
    m_pPrimaryCache->ReleaseItems();
    m_pSecondaryCache->ReleaseItems();
}
