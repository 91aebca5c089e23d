#include "flipview/CCustomFlipview.h"

#include <utility>

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSharedPointer>
#include <QString>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/Thread/GuiThread.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CPageImage.h"
#include "model/CGeometry.h"
#include "model/IContent.h"

namespace {

quint64 Pack(int a, int b)
{
    return (quint64(quint32(a)) << 32) | quint64(quint32(b));
}

QPoint UnpackPoint(quint64 packed)
{
    return QPoint(int(qint32(quint32(packed >> 32))), int(qint32(quint32(packed))));
}

CImageListeningMgr* ListeningManager()
{
    return CApplication::m_app ? CApplication::m_app->m_ImageListeningMgr : nullptr;
}

// The even page of p's spread: 2 x ceil(p / 2), with division toward zero.
int SpreadPage(int p)
{
    return (p - p / 2) * 2;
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

} // namespace

CCustomFlipview::CCustomFlipview(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCustomStageCtrl(parent, name, flags)
{
    if (CImageListeningMgr* manager = ListeningManager())
        m_ListenerHandle = manager->RegisterListener(this);
    m_pDrawingCache = new CCacheImage(nullptr, 6, QStringLiteral("CacheDrawbook"));
    m_pDrawingCache->SetEnabled(true);
    m_pObserver = new CFlipObserver(this);
    m_PressHandler = nullptr;
    m_MoveHandler = nullptr;
    m_pHandlerReceiver = this;
    SetCurrentPage(0);
    m_pFlipGL = new CFlipGL;
    m_pFlipGL->Create(this, static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseDown),
                      static_cast<MouseHandler>(&CCustomFlipview::InteractiveMouseMove));
    setFocusPolicy(Qt::StrongFocus);
    m_LastSize = Pack(width(), height());
}

CCustomFlipview::~CCustomFlipview()
{
    SetOpf(nullptr);
    if (m_ListenerHandle >= 0) {
        if (CImageListeningMgr* manager = ListeningManager())
            manager->UnRegisterListener(static_cast<unsigned long>(m_ListenerHandle));
    }
    delete m_pFlipGL;
    delete m_pDrawingCache;
    delete m_pObserver;
}

void CCustomFlipview::SetOpf(CCustomOpf* document)
{
    if (document == m_pOpf)
        return;
    if (m_pOpf) {
        m_pDrawingCache->ReleaseItems();
        m_pOpf->Release();
    }
    m_pOpf = document;
    if (m_pOpf)
        m_pOpf->Hold();
    SetCurrentPage(0);
}

CFlipdoc* CCustomFlipview::GetFlipdoc() const
{
    return m_pOpf ? m_pOpf->GetFlipdoc() : nullptr;
}

CFlipAnimator* CCustomFlipview::GetFlipAnimator() const
{
    return qobject_cast<CFlipAnimator*>(m_pAnimator);
}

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

int CCustomFlipview::getDefaultSpeed()
{
    // Without an album, the speed an album starts with.
    CFlipdoc* flipdoc = GetFlipdoc();
    int speed = flipdoc ? flipdoc->m_FlipSpeed : 10;
    if (speed < 0)
        speed = 10;
    return (100 - speed) * 20 + 200;
}

void CCustomFlipview::CopyGeometry(CGeometry* geometry)
{
    if (!geometry)
        return;
    m_SpineX = geometry->m_MiddleX;
    m_BaseY = geometry->m_PageBottom;
    m_PageWidth = geometry->m_PageWidth;
    m_PageHeight = geometry->m_PageHeight;
    m_LeftPageRect = geometry->m_LeftPage;
    m_RightPageRect = geometry->m_RightPage;
    m_SpreadRect = geometry->m_Book;
    m_LeftWidgetRect = geometry->m_LeftWidget;
    m_RightWidgetRect = geometry->m_RightWidget;
    m_ContentRect = QRect(geometry->m_LeftWidget.topLeft(), geometry->m_RightWidget.bottomRight());
    m_LastSize = Pack(width(), height());
    if (m_pAnimator)
        m_pAnimator->ReSize();
    m_pFlipGL->ChangeSize(width(), height(), m_SpineX, m_BaseY, m_PageWidth, m_PageHeight, 0, 0, m_ContentRect);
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
    if (!hasPixels() && pageObject && (pageObject->m_Widget || record->m_Centerfold) && !withWidget)
        record->m_Image = pageObject->GetBackgroundImage(false);
    if (!hasPixels() && flipdoc && flipdoc->m_PageBackgroundMgr)
        record->m_Image = flipdoc->m_PageBackgroundMgr->DefaultImage(record->m_Centerfold != 0, page % 2 != 0);
    record->m_CoverOverhang = 0;

    if (!record->m_OrigImage) {
        record->m_OrigImage = new CFlipImage(m_PageWidth, m_PageHeight);
        if (withWidget)
            record->m_ImageStamp = -1;
        else
            CP::SnapOrigImage(record);
    }
}

void CCustomFlipview::DrawBook(_EUsageContext usage, PreparedCallback callback, _ESide side)
{
    CPageParameters left;
    CPageParameters right;
    if (m_PageCount < 1) {
        m_pFlipGL->Clear(side, true);
        return;
    }
    if (m_pObserver->m_LandingSide == eSideRight) {
        PreparePageParam(&right, m_PresentedRightPage, usage, false);
        PreparePageParam(&left, m_PresentedLeftPage, usage, false);
    } else {
        PreparePageParam(&left, m_PresentedLeftPage, usage, false);
        PreparePageParam(&right, m_PresentedRightPage, usage, false);
    }
    if (callback)
        (m_pObserver->*callback)(&left, &right);
    m_pFlipGL->Clear(side, true);
    m_pFlipGL->DrawBookPage(&left, &right, side);
    for (CPageParameters* record : {&left, &right}) {
        DisposePicture(m_pDrawingCache, record);
        DestroyImage(record);
    }
}

void CCustomFlipview::DrawBaseDuringFlip(PreparedCallback callback, _ESide side)
{
    const auto draw = [this, callback, side] {
        DrawBook(eUsageFlip, callback, side);
        m_pFlipGL->SwapBackBuffer(true);
    };
    if (m_pAnimator)
        m_pAnimator->RunOnGuiThread(draw);
    else
        draw();
}

void CCustomFlipview::DestroyImage(CPageParameters* record)
{
    if (!record)
        return;
    delete record->m_OrigImage;
    record->m_OrigImage = nullptr;
}

CP* CCustomFlipview::AddImageListener(CPageParameters* record)
{
    if (!record || !record->m_Page || !InPageRange(record->m_PageNo))
        return nullptr;
    CP* page = record->m_Page;
    QPointer<CCustomFlipview> self(this);
    // The record keeps the page alive until this has run: its own releases
    // are handed over after it.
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
    PostToGuiThread([self, page] {
        if (self)
            page->RemoveImageListener(self.data());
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
    if (m_Flags & FV_PictureChanged) {
        m_Flags &= ~FV_PictureChanged;
        OnFV_ImageChanged(this);
        update();
    }
}

int CCustomFlipview::DoHighPriorityIdleProcessing()
{
    return 0;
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

void CCustomFlipview::OnFV_ImageChanged(QObject* view)
{
    Q_UNUSED(view);
}

void CCustomFlipview::InteractiveMouseDown(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RecordPointer(p);
    CFlipAnimator* animator = GetFlipAnimator();
    if (!animator || !m_SpreadRect.contains(p))
        return;
    animator->Resume();
    const _ESide side = p.x() >= m_SpineX ? eSideRight : eSideLeft;
    const bool controlOrMeta = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (animator->IsHoldingFlip()) {
        const bool separate = event->button() == Qt::RightButton || controlOrMeta;
        if (separate && animator->GetNumberFlips() == 1)
            animator->PostInteractiveCommand(6, side == eSideLeft ? 1 : 0, static_cast<unsigned long>(p.y()));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Turning the pressed side's leaf would send it this way; when every
    // turning leaf already goes so, the press turns one more page instead.
    const _EFlipDir wanted = side == eSideRight ? eFlipLeft : eFlipRight;
    if (animator->DetermineAllFlipDir() == wanted)
        return;
    animator->PostInteractiveCommand(4, static_cast<unsigned long>(p.x() - m_SpineX), 0);
}

void CCustomFlipview::InteractiveMouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    RecordPointer(p);
    CFlipAnimator* animator = GetFlipAnimator();
    if (!animator)
        return;
    animator->Resume();
    animator->PostInteractiveCommand(2, static_cast<unsigned long>(p.x()), static_cast<unsigned long>(p.y()));
}

QPoint CCustomFlipview::LastPointer() const
{
    return UnpackPoint(m_LastPointer.load());
}

QSize CCustomFlipview::LastSize() const
{
    const QPoint packed = UnpackPoint(m_LastSize.load());
    return QSize(packed.x(), packed.y());
}

void CCustomFlipview::RecordPointer(QPoint p)
{
    m_LastPointer = Pack(p.x(), p.y());
}

void CCustomFlipview::leaveEvent(QEvent* event)
{
    CCustomStageCtrl::leaveEvent(event);
    RecordPointer(mapFromGlobal(QCursor::pos()));
}

void CCustomFlipview::resizeEvent(QResizeEvent* event)
{
    CCustomStageCtrl::resizeEvent(event);
    m_LastSize = Pack(width(), height());
}
