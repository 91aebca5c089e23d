#include "flipview/CFlipObserver.h"

#include <tuple>
#include <utility>

#include <QListWidget>
#include <QString>

#include "Kernel/CCache.h"
#include "Kernel/Thread/GuiThread.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/COverlay.h"
#include "flipview/CP.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPgWidget.h"
#include "flipview/CPrestreamer.h"
#include "model/CGeometry.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"

namespace {

// Gives back a widget hold on the GUI thread, where hold counts change.
void ReleaseWidgetOnGuiThread(CPageWidget* widget)
{
    if (widget)
        PostToGuiThread([widget] { CP::ReleaseWidget(widget); });
}

CP* PageOfWidget(CPageWidget* widget)
{
    return widget ? qobject_cast<CP*>(widget->m_Page) : nullptr;
}

bool IsCenterfold(CP* page)
{
    return page && page->m_Content && page->m_Content->getCenterfold();
}

} // namespace

CFlipObserver::CFlipObserver(CCustomFlipview* view)
    : m_pView(view),
      m_pFlipCache(new CCacheImage(view ? view->m_pCacheOwners : nullptr, 6, QStringLiteral("Observer.FlipCache"))),
      m_pWidgetCache(
          new CCacheWidget(view ? view->m_pCacheOwners : nullptr, 4, QStringLiteral("Observer.WidgetCache")))
{
    m_pFlipCache->SetEnabled(true);
    m_pWidgetCache->SetEnabled(true);
}

CFlipObserver::~CFlipObserver()
{
    for (CPageWidget** widget : {&m_pLeftFace, &m_pRightFace, &m_pLeftPrevious, &m_pRightPrevious,
                                 &m_pLeftCarried, &m_pRightCarried})
        ReleaseAndForget(*widget);
    delete m_pWidgetCache;
    delete m_pFlipCache;
}

void CFlipObserver::ReleaseAndForget(CPageWidget*& widget)
{
    CPageWidget* held = widget;
    widget = nullptr;
    CP::ReleaseWidget(held);
}

// ---------------------------------------------------------------------------
// Leaves lifting and landing (animation thread)

void CFlipObserver::NotifyFlipLifting(CFlip* flip, _ESide side)
{
    if (!flip || !m_pView)
        return;
    // The page the lifted sheet uncovers.
    if (side == eSideRight) {
        m_pView->m_PresentedRightPage = flip->m_pBack->m_PageNo + 1;
        ReleaseWidgetOnGuiThread(m_pRightCarried);
        m_pRightCarried = nullptr;
    } else {
        m_pView->m_PresentedLeftPage = flip->m_pFront->m_PageNo - 1;
        ReleaseWidgetOnGuiThread(m_pLeftCarried);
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
    QPointer<CP>& basePage = left ? m_pLeftBasePage : m_pRightBasePage;
    (left ? m_pView->m_TargetLeftPage : m_pView->m_TargetRightPage) = face->m_PageNo;
    (left ? m_pView->m_PresentedLeftPage : m_pView->m_PresentedRightPage) = face->m_PageNo;
    ReleaseWidgetOnGuiThread(carried);
    // The face keeps its widget hold for the next presenting; the leaf no
    // longer gives it back.
    carried = face->m_Widget;
    face->m_Widget = nullptr;
    m_pView->RemoveImageListener(hidden);
    m_pView->RemoveImageListener(basePage.data());
    basePage = face->m_Page;
    m_LandingSide = side;
    m_pView->OnFlipLanding(flip, side);
}

// ---------------------------------------------------------------------------
// Presenting (GUI thread)

bool CFlipObserver::OnBeforeUnPresenting(_ECausedBy cause, bool flag)
{
    Q_UNUSED(flag);
    if (m_pView)
        m_pView->OnUnpresenting(eCausedByNavigation, m_pLeftFace, m_pRightFace);
    const bool left = Init(m_pLeftFace, m_pLeftCarried, m_pLeftPrevious, eSideLeft, cause);
    const bool right = Init(m_pRightFace, m_pRightCarried, m_pRightPrevious, eSideRight, cause);
    if (m_pView && m_pView->m_pOverlay)
        m_pView->m_pOverlay->Activate(false);
    m_State = 1;
    return left || right;
}

bool CFlipObserver::Init(CPageWidget*& face, CPageWidget*& carried, CPageWidget*& previous, _ESide side,
                         _ECausedBy cause)
{
    // A carried widget no face took (the even half of a centerfold, a resize
    // during a turn) still holds its page: given back once, or the page would
    // never go.
    ReleaseAndForget(carried);
    return TakeDown(face, previous, side, cause);
}

bool CFlipObserver::TakeDown(CPageWidget*& face, CPageWidget*& previous, _ESide side, _ECausedBy cause)
{
    // A face taken down twice without a presenting between still holds its
    // page: given back once.
    ReleaseAndForget(previous);
    if (!face)
        return false;
    if (CP* page = PageOfWidget(face)) {
        if (m_pView)
            page->RemoveImageListener(m_pView);
        page->OnUnpresenting(cause, m_pView, side);
    }
    if (QWidget* onScreen = face->m_OnScreen.data())
        onScreen->hide();
    previous = face;
    face = nullptr;
    return true;
}

bool CFlipObserver::OnBeforePresenting(_ECausedBy cause, bool activatable)
{
    CFlipdoc* flipdoc = m_pView ? m_pView->GetFlipdoc() : nullptr;
    if (!flipdoc)
        return false;
    CGeometry* geometry = flipdoc->m_Geometry;
    // A turn that ends where it began presents the spread again without
    // having taken it down: the faces still up keep their holds until the
    // new faces are up, then give them back, or their pages, the album's
    // cover among them, would outlive the album.
    CPageWidget* const upRight = std::exchange(m_pRightFace, nullptr);
    CPageWidget* const upLeft = std::exchange(m_pLeftFace, nullptr);
    CP* right = SetupWidget(m_pRightFace, m_pRightCarried, m_pView->m_TargetRightPage,
                            m_pView->m_RightWidgetRect.topLeft(), geometry, activatable);
    CP* left = SetupWidget(m_pLeftFace, m_pLeftCarried, m_pView->m_TargetLeftPage,
                           m_pView->m_LeftWidgetRect.topLeft(), geometry, activatable);
    // A carried widget that became a face passed its hold to the face.
    if (m_pRightCarried && m_pRightCarried == m_pRightFace)
        m_pRightCarried = nullptr;
    if (m_pLeftCarried && m_pLeftCarried == m_pLeftFace)
        m_pLeftCarried = nullptr;
    for (auto [up, face, side] : {std::tuple<CPageWidget*, CPageWidget*, _ESide>{upRight, m_pRightFace, eSideRight},
                                  std::tuple<CPageWidget*, CPageWidget*, _ESide>{upLeft, m_pLeftFace, eSideLeft}}) {
        if (!up)
            continue;
        if (up == face) {
            CP::ReleaseWidget(up);
            continue;
        }
        CPageWidget* gone = up;
        CPageWidget* none = nullptr;
        TakeDown(gone, none, side, cause);
        m_pWidgetCache->Dispose(none);
    }

    if (m_LandingSide == eSideLeft) {
        if (left)
            left->OnPresenting(cause, m_pView, activatable, eSideLeft);
        if (right)
            right->OnPresenting(cause, m_pView, activatable, eSideRight);
    } else {
        if (right)
            right->OnPresenting(cause, m_pView, activatable, eSideRight);
        if (left)
            left->OnPresenting(cause, m_pView, activatable, eSideLeft);
    }
    m_pView->OnPresenting(eCausedByNavigation, m_pLeftFace, m_pRightFace);
    if (cause != eCausedByEmptyingCaches) {
        m_pView->m_pOverlay->Activate(true);
        m_pView->OnFV_PageChange(m_pView, m_pView->m_TargetLeftPage, m_pView->m_TargetRightPage,
                                 left ? left->m_Content : nullptr, right ? right->m_Content : nullptr);
    }
    // The faces taken down: the same widget put up again already has its new
    // hold; any other is kept a while in the widget cache.
    for (auto [previous, face] : {std::pair<CPageWidget**, CPageWidget*>{&m_pRightPrevious, m_pRightFace},
                                  std::pair<CPageWidget**, CPageWidget*>{&m_pLeftPrevious, m_pLeftFace}}) {
        CPageWidget* old = *previous;
        *previous = nullptr;
        if (!old)
            continue;
        if (old == face)
            CP::ReleaseWidget(old);
        else
            m_pWidgetCache->Dispose(old);
    }
    if (m_pView->m_pPrestreamer && m_pView->m_pPrestreamer->Enabled())
        m_pView->m_pPrestreamer->ActivateIdleLoad(true);
    m_State = 2;
    return true;
}

CP* CFlipObserver::SetupWidget(CPageWidget*& face, CPageWidget* carried, int pageNo, QPoint topLeft,
                               CGeometry* geometry, bool activatable)
{
    const bool evenPage = pageNo % 2 == 0;
    if (!carried) {
        CFlipdoc* flipdoc = m_pView ? m_pView->GetFlipdoc() : nullptr;
        CP* page = flipdoc ? flipdoc->GetPage(pageNo) : nullptr;
        // A centerfold is one picture over both pages: only its odd page gets
        // a face, which spans both.
        face = page && !(IsCenterfold(page) && evenPage) ? page->HoldWidget() : nullptr;
    } else {
        face = IsCenterfold(PageOfWidget(carried)) && evenPage ? nullptr : carried;
    }
    CP* page = PageOfWidget(face);
    if (!face || !page)
        return nullptr;
    // The face holds the widget now: the cache's hold goes.
    m_pWidgetCache->Prune(face);
    if (m_pView)
        page->AddImageListener(m_pView);

    if (activatable && geometry && m_pView) {
        if (!face->m_OnScreen && page->m_Content) {
            if (IPluginPageFactory* factory = page->m_Content->GetPageFactory())
                factory->CreatePgWidget(face, 1, geometry->m_WidgetWidth, geometry->m_WidgetHeight);
        }
        if (QWidget* onScreen = face->m_OnScreen.data()) {
            const int w = IsCenterfold(page) ? geometry->m_ClientSpan : geometry->m_WidgetWidth;
            face->setGeometry(topLeft.x(), topLeft.y(), w, geometry->m_WidgetHeight);
            onScreen->setParent(m_pView);
            onScreen->setGeometry(topLeft.x(), topLeft.y(), w, geometry->m_WidgetHeight);
            onScreen->setMouseTracking(true);
            onScreen->show();
        }
    }
    return page;
}

void CFlipObserver::ClearAllCache()
{
    OnBeforeUnPresenting(eCausedByEmptyingCaches, false);
    for (CPageWidget** widget : {&m_pLeftFace, &m_pRightFace, &m_pLeftPrevious, &m_pRightPrevious})
        ReleaseAndForget(*widget);
    m_pFlipCache->ReleaseItems();
    m_pWidgetCache->ReleaseItems();
    // The view listened to the base pages with a picture hold each.
    if (m_pView) {
        m_pView->RemoveImageListener(m_pLeftBasePage.data());
        m_pView->RemoveImageListener(m_pRightBasePage.data());
    }
    m_pLeftBasePage = nullptr;
    m_pRightBasePage = nullptr;
}

void CFlipObserver::PrestreamFrontiers(int& left, int& right, int& sign)
{
    m_LandingSide = eSideLeft;
    left = m_pView ? m_pView->m_TargetLeftPage.load() : -1;
    right = m_pView ? m_pView->m_TargetRightPage.load() : 0;
    sign = -1;
}

void CFlipObserver::CachePeek(QListWidget* list)
{
    if (!list)
        return;
    const auto describe = [](CPageWidget* face) {
        CP* page = PageOfWidget(face);
        return page ? page->Peek(0) : QStringLiteral("nil");
    };
    list->addItem(QStringLiteral("Left Page Widget: ") + describe(m_pLeftFace));
    list->addItem(QStringLiteral("Right Page Widget: ") + describe(m_pRightFace));
    // Appended, not shown: a cache's Show would empty the list first.
    list->addItems(m_pFlipCache->PeekLines());
    list->addItems(m_pWidgetCache->PeekLines());
}
