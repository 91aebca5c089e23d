#include "pagekinds/CwOverview.h"

#include <cmath>

#include <QDebug>
#include <QFont>
#include <QFontInfo>
#include <QMutexLocker>
#include <QPainter>

#include "Kernel/ILoadThread.h"
#include "flipview/CPageImage.h"
#include "model/IContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CThumbnail.h"

namespace {

// A pass reads one picture; a wait this long means the load thread is stuck.
constexpr int ovPassWaitMs = 60000;

} // namespace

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
}

COverViewWidget* CwOverview::OverviewWidget() const
{
    return qobject_cast<COverViewWidget*>(m_OnScreen.data());
}

void CwOverview::AttachEntries(QObject* owner, const QList<CThumbnail*>& entries)
{
    if (!m_PassMutex.tryLock(ovPassWaitMs)) {
        qWarning("The overview's load pass is stuck; its new entries are not loaded.");
        return;
    }
    m_PassEntries = entries;
    m_HasEntries = true;
    m_PassOwner = owner;
    m_PassMutex.unlock();
}

bool CwOverview::DetachEntries(QObject* owner)
{
    if (!m_PassMutex.tryLock(ovPassWaitMs)) {
        qWarning("The overview's load pass is stuck; its entries are left to it.");
        return false;
    }
    // A widget replaced by a newer one may go after the newer one attached.
    if (m_PassOwner == owner) {
        m_PassEntries.clear();
        m_HasEntries = false;
        m_PassOwner = nullptr;
    }
    m_PassMutex.unlock();
    return true;
}

void CwOverview::BeforeLoading()
{
    if (m_OnScreen.isNull())
        new COverViewWidget(this);
}

_ELoadStatus CwOverview::ThreadedLoad(ILoadThread* /*thread*/)
{
    QMutexLocker lock(&m_PassMutex);
    if (!m_HasEntries)
        return eNotLoadable;
    for (int i = 0; i < m_PassEntries.size(); ++i) {
        CThumbnail* entry = m_PassEntries.at(i);
        const bool changed = entry->m_pContent != nullptr && entry->m_pContent->GetContentChange();
        if (entry->AlreadyLoaded() && !changed)
            continue;
        // An unreadable picture is finished and passed over in the same pass.
        if (entry->LoadBmp(false)) {
            // One thumbnail per pass, so the GUI thread shows each at once.
            m_LastLoadedIndex = i;
            ++m_Version;
            return ePartlyLoaded;
        }
    }
    return eLoaded;
}

void CwOverview::AfterLoaded()
{
    COverViewWidget* list = OverviewWidget();
    if (list == nullptr || m_LastLoadedIndex < 0 || m_LastLoadedIndex >= list->m_ChildList.size())
        return;
    auto* entry = static_cast<CThumbnail*>(list->m_ChildList.at(m_LastLoadedIndex));
    entry->AfterLoaded();
    list->update(QRect(entry->x(), entry->y(), entry->width(), entry->height()));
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

QImage CwOverview::ScaledBackground(CPageImage* background, QSize size)
{
    const QImage* picture = background != nullptr ? background->GetImage() : nullptr;
    if (picture == nullptr || picture->isNull())
        return QImage();
    if (m_ScaledBackground.isNull() || m_BackgroundKey != picture->cacheKey() || m_ScaledBackground.size() != size) {
        m_ScaledBackground = picture->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        m_BackgroundKey = picture->cacheKey();
    }
    return m_ScaledBackground;
}
