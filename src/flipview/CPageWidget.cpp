#include "flipview/CPageWidget.h"

#include <QPainter>
#include <QWidget>

#include "Kernel/CLoadThread.h"
#include "Kernel/FileImageServices.h"
#include "document/CPageBackground.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "model/CGeometry.h"

CFullScreen* CPageWidget::m_FullScreen = nullptr;

namespace {

bool hasPixels(const CFlipImage* image)
{
    return image != nullptr && image->GetImage() != nullptr && !image->GetImage()->isNull();
}

} // namespace

CPageWidget::CPageWidget(QObject* page, int flags)
    : m_Page(qobject_cast<CP*>(page))
    , m_Flags(flags)
{
    if ((flags & PWF_SELF_HELD) != 0 && m_Page != nullptr) {
        // The page object keeps this widget and counts the widget's own hold
        // like any other; it gives it back when its node lets the page go.
        m_Page->m_Widget = this;
        m_Page->HoldWidget();
    }
}

CPageWidget::~CPageWidget() = default;

void CPageWidget::Paint()
{
}

void CPageWidget::HandleMouseDown(QMouseEvent* /*event*/)
{
}

void CPageWidget::HandleMouseMove(QMouseEvent* /*event*/)
{
}

void CPageWidget::BeforeLoading()
{
}

void CPageWidget::AfterLoaded()
{
}

void CPageWidget::OnPresenting(_ECausedBy /*cause*/, QObject* /*view*/, bool /*activatable*/,
                               _ESide /*side*/)
{
}

void CPageWidget::OnUnpresenting(_ECausedBy /*cause*/, QObject* /*view*/, bool /*activatable*/,
                                 _ESide /*side*/)
{
}

int CPageWidget::DrawOnTo(CFlipImage* target, QPoint /*at*/, QPainter* painter)
{
    // Drawing onto rasters is the page kinds' business.
    if (painter == nullptr)
        return 1;

    CPageImage* image = m_Page != nullptr ? m_Page->m_Image : nullptr;
    if (image == nullptr) {
        DrawBackground(target, painter);
        return 1;
    }

    const int copied = image->m_CopiedStatus;
    const int status = m_LoadStatus;
    bool showPicture = false;
    switch (copied) {
    case eNotLoadable:
        break;
    case eLoaded:
        showPicture = status != eLoaded;
        break;
    case ePartlyLoaded:
        // The picture is ahead of the widget: the widget was made anew, or
        // its partial load fell behind what the picture already shows.
        showPicture = status == eNotLoadable
                      || (status == ePartlyLoaded && image->m_CopiedVersion > m_Version);
        break;
    default:
        return 1;
    }

    if (!showPicture) {
        DrawBackground(target, painter);
        return 1;
    }

    const QPoint origin = m_Page->Origin(m_Page->FlipdocGeometry());
    image->Lock();
    if (hasPixels(image))
        painter->drawImage(0, 0, *image->GetImage(), origin.x(), origin.y(), width(), height());
    image->UnLock();
    return 0;
}

int CPageWidget::PrintOnTo(QPainter* painter, QRect page, QRect /*client*/)
{
    if (m_Page == nullptr || painter == nullptr)
        return 1;
    CPageImage* background = m_Page->GetBackgroundImage(true);
    if (!hasPixels(background))
        return 1;
    background->Lock();
    PrintImageToPrinter(page.topLeft(), *background->GetImage(), painter, page.size());
    background->UnLock();
    return 1;
}

void CPageWidget::SetSourceImage(CFlipImage* target)
{
    if (target == nullptr)
        return;
    target->Resize(width(), height(), true);
    DrawOnTo(target, QPoint(0, 0), nullptr);
}

void CPageWidget::RefreshBackground()
{
    if (m_Page == nullptr)
        return;
    // The page derives its background anew at its next use.
    if (m_Page->m_Background != nullptr)
        ++m_Page->m_Background->m_Generation;

    m_Page->Lock();
    if (hasPixels(m_Page->m_Image))
        m_Page->m_Image->m_Force = 1;
    m_Page->UnLock();
}

void CPageWidget::DrawBackground(CFlipImage* target, QPainter* painter)
{
    if (m_Page == nullptr)
        return;
    const QPoint origin = m_Page->Origin(m_Page->FlipdocGeometry());
    // Prepared before its raster is locked: preparing takes the pool's lock,
    // which never waits for a background raster's lock.
    CPageImage* background = m_Page->GetBackgroundImage(false);
    if (!hasPixels(background))
        return;

    background->Lock();
    if (target != nullptr) {
        target->Paste(background->GetImage(), origin.x(), origin.y(), origin.x(), origin.y(), -1,
                      -1);
    } else if (painter != nullptr) {
        painter->drawImage(0, 0, *background->GetImage(), origin.x(), origin.y(), width(),
                           height());
    }
    background->UnLock();
}

_ELoadStatus CPageWidget::FastLoad()
{
    return eLoaded;
}

_ELoadStatus CPageWidget::ThreadedLoad(ILoadThread* /*thread*/)
{
    return eNotLoadable;
}

int CPageWidget::QueueItAgain()
{
    return 0;
}

bool CPageWidget::ReadFileNow()
{
    return false;
}

void CPageWidget::RefreshImage(bool force)
{
    CP* page = m_Page;
    if (page == nullptr)
        return;

    page->Lock();
    CPageImage* image = page->m_Image;
    if (hasPixels(image)) {
        ++image->m_RefreshCount;
        if (force)
            image->m_Force = 1;
        image->CopyImage(page->FlipdocGeometry());
    }
    if (page->m_ImageListeners != 0)
        page->BroadcastImageListeners();
    // A listener may have given back the last hold while the page was
    // locked; the page (and this widget with it) may then be gone.
    page->UnLock();
}

IFacePageWidgets* CPageWidget::FaceSource() const
{
    if (m_OnScreen.isNull())
        return nullptr;
    QWidget* view = m_OnScreen->parentWidget();
    return view != nullptr ? qobject_cast<IFacePageWidgets*>(view) : nullptr;
}

int CPageWidget::getWidgetSide(bool& none)
{
    none = true;
    const IFacePageWidgets* faces = FaceSource();
    if (faces == nullptr)
        return 0;
    const bool right = faces->RightFacePageWidget() == this;
    if (right || faces->LeftFacePageWidget() == this)
        none = false;
    return right ? 1 : 0;
}

CPageWidget* CPageWidget::getLeftWidget()
{
    const IFacePageWidgets* faces = FaceSource();
    return faces != nullptr ? faces->LeftFacePageWidget() : nullptr;
}

CPageWidget* CPageWidget::getRightWidget()
{
    const IFacePageWidgets* faces = FaceSource();
    return faces != nullptr ? faces->RightFacePageWidget() : nullptr;
}

IImageListener* CPageWidget::GetHostImageListener()
{
    return nullptr;
}

void CPageWidget::UpdateSize()
{
    if (m_Page == nullptr)
        return;
    const QSize size = m_Page->WidgetSize(m_Page->FlipdocGeometry());
    setGeometry(5, 2, size.width(), size.height());
}

void CPageWidget::OnAyncLoadComplete()
{
    if (auto* thread = qobject_cast<CLoadThread*>(m_Thread))
        thread->m_Status = eLoaded;
}

QObject* CPageWidget::PageObject() const
{
    return m_Page;
}

IContent* CPageWidget::Content() const
{
    return m_Page != nullptr ? m_Page->m_Content : nullptr;
}
