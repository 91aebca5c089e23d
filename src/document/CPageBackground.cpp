#include "document/CPageBackground.h"

#include <QImage>
#include <QMutexLocker>
#include <QSize>

#include "Kernel/CImageCache.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CPageImage.h"
#include "model/CGeometry.h"

namespace {

// A texture that cannot be read gives a white page.
constexpr qint32 kMissingTextureFill = 0x00FFFFFF;
constexpr qint32 kNoColor = 2;

} // namespace

CPageBackground::CPageBackground(CPageBackgroundMgr* manager, bool autoRelease,
                                 const QString& imagePath, bool centerfold, bool tiled,
                                 qint32 color)
    : CSharedResource(manager, autoRelease)
    , m_Centerfold(centerfold)
    , m_Tiled(tiled)
    , m_Color(color)
    , m_ImagePath(imagePath)
{
}

CPageBackground::~CPageBackground()
{
    delete m_Image;
}

CPageBackgroundMgr* CPageBackground::Pool() const
{
    return static_cast<CPageBackgroundMgr*>(m_Manager);
}

void CPageBackground::ChangeSize(CGeometry* g)
{
    if (g == nullptr || !m_Prepared || m_Image == nullptr)
        return;
    const int width = m_Centerfold ? g->m_BookSpan : g->m_PageWidth;
    const QImage* picture = m_Image->GetImage();
    if (picture->width() != width || picture->height() != g->m_PageHeight)
        m_Prepared = false;
}

void CPageBackground::PrepareImage()
{
    CPageBackgroundMgr* pool = Pool();
    // Pages draw on the GUI thread and on worker threads while the GUI thread
    // changes settings and sizes; the pool's lock keeps them apart.
    QMutexLocker<QRecursiveMutex> poolLock(pool != nullptr ? &pool->PoolMutex() : nullptr);

    QSize target;
    if (pool != nullptr)
        target = QSize(m_Centerfold ? pool->m_CenterfoldWidth : pool->m_PageWidth, pool->m_PageHeight);
    else if (m_Image != nullptr)
        // Left behind by its pool: the sizes went with it, keep the last one.
        target = m_Image->GetImage()->size();
    else
        return;

    if (m_Image != nullptr && m_Image->GetImage()->size() != target)
        m_Prepared = false;
    if (m_Prepared)
        return;

    if (m_Image == nullptr)
        m_Image = new CPageImage(nullptr);

    m_Image->Lock();
    // The raster is at least 5 x 5, so a texture is fitted to its real size
    // (the same as the target once the book has a size).
    m_Image->Resize(target.width(), target.height(), false);
    QImage* picture = m_Image->GetImage();

    qint32 fill = m_Color;
    QImage texture;
    if (m_Color == kNoColor) {
        const QImage* source = CImageCache::getImage(m_ImagePath);
        if (source == nullptr || source->isNull())
            fill = kMissingTextureFill;
        else if (m_Tiled)
            texture = source->convertToFormat(picture->format());
        else
            texture = source->scaled(picture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(picture->format());
    }

    if (fill != kNoColor) {
        const int previous = m_Image->SetBrush(fill);
        m_Image->FillRect(0, 0, picture->width(), picture->height());
        m_Image->SetBrush(previous);
    } else if (m_Tiled) {
        QImage* previous = m_Image->SetBrush(&texture);
        m_Image->FillRect(0, 0, picture->width(), picture->height());
        m_Image->SetBrush(previous);
    } else {
        m_Image->Paste(&texture, 0, 0, 0, 0, -1, -1);
    }
    m_Image->UnLock();

    m_Prepared = true;
}
