#include "flipview/CFlipObserver.h"

#include <QString>

#include "Kernel/CCache.h"
#include "Kernel/Thread/GuiThread.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CP.h"
#include "flipview/CPageParameters.h"

namespace {

// Gives back a widget hold on the GUI thread, where hold counts change.
void ReleaseWidgetLater(CPageWidget* widget)
{
    if (widget)
        PostToGuiThread([widget] { CP::ReleaseWidget(widget); });
}

} // namespace

CFlipObserver::CFlipObserver(CCustomFlipview* view)
    : m_pView(view),
      m_pFlipCache(new CCacheImage(nullptr, 6, QStringLiteral("Observer.FlipCache"))),
      m_pWidgetCache(new CCacheWidget(nullptr, 4, QStringLiteral("Observer.WidgetCache")))
{
    m_pFlipCache->SetEnabled(true);
    m_pWidgetCache->SetEnabled(true);
}

CFlipObserver::~CFlipObserver()
{
    CP::ReleaseWidget(m_pLeftCarried);
    CP::ReleaseWidget(m_pRightCarried);
    delete m_pWidgetCache;
    delete m_pFlipCache;
}

void CFlipObserver::NotifyFlipLifting(CFlip* flip, _ESide side)
{
    if (!flip || !m_pView)
        return;
    // The page the lifted sheet uncovers.
    if (side == eSideRight) {
        m_pView->m_PresentedRightPage = flip->m_pBack->m_PageNo + 1;
        ReleaseWidgetLater(m_pRightCarried);
        m_pRightCarried = nullptr;
    } else {
        m_pView->m_PresentedLeftPage = flip->m_pFront->m_PageNo - 1;
        ReleaseWidgetLater(m_pLeftCarried);
        m_pLeftCarried = nullptr;
    }
    m_LiftingSide = side;
    // The face the turning sheet brings into view.
    m_pView->AddImageListener(side == eSideRight ? flip->m_pBack.get() : flip->m_pFront.get());
    m_pView->DrawBaseDuringFlip(&CFlipObserver::OnLiftingPagePrepared, side);
    m_pView->OnFlipLifting(flip, side);
}

void CFlipObserver::OnLiftingPagePrepared(CPageParameters* left, CPageParameters* right)
{
    if (!m_pView)
        return;
    if (m_LiftingSide == eSideLeft)
        m_pLeftBasePage = m_pView->AddImageListener(left);
    else
        m_pRightBasePage = m_pView->AddImageListener(right);
}

void CFlipObserver::NotifyFlipLanding(CFlip* flip, _ESide side)
{
    if (!flip || !m_pView)
        return;
    const bool left = side == eSideLeft;
    // The face that now lies up on that half, and the one now face down.
    CPageParameters* face = left ? flip->m_pBack.get() : flip->m_pFront.get();
    CPageParameters* hidden = left ? flip->m_pFront.get() : flip->m_pBack.get();
    CPageWidget*& carried = left ? m_pLeftCarried : m_pRightCarried;
    CP*& basePage = left ? m_pLeftBasePage : m_pRightBasePage;
    (left ? m_pView->m_TargetLeftPage : m_pView->m_TargetRightPage) = face->m_PageNo;
    (left ? m_pView->m_PresentedLeftPage : m_pView->m_PresentedRightPage) = face->m_PageNo;
    ReleaseWidgetLater(carried);
    // The face keeps its widget hold for the next presenting; the leaf no
    // longer gives it back.
    carried = face->m_Widget;
    face->m_Widget = nullptr;
    m_pView->RemoveImageListener(hidden);
    m_pView->RemoveImageListener(basePage);
    basePage = face->m_Page;
    m_LandingSide = side;
    m_pView->OnFlipLanding(flip, side);
}
