#include "document/CPageBackground.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QSize>

#include "Kernel/CImageCache.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureMemory.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IBackgroundPictures.h"
#include "model/CGeometry.h"

namespace {

// A texture that cannot be read gives a white page.
constexpr qint32 kMissingTextureFill = 0x00FFFFFF;

// The size to decode a JPEG of the given size at for a picture of the given
// size: libjpeg reduces by 1/2, 1/4 or 1/8 while decoding, far cheaper than a
// full decode. It stops at twice the picture size and leaves the rest to the
// smooth scale; reducing right down to the picture size shows the decoder's
// coarser filter as moire in fine textures. Rounded down, so that the reader
// picks exactly that reduction.
QSize jpegDecodeSize(const QSize& full, const QSize& picture)
{
    int divisor = 1;
    while (divisor < 8 && full.width() / (divisor * 2) >= 2 * picture.width()
           && full.height() / (divisor * 2) >= 2 * picture.height())
        divisor *= 2;
    return QSize(full.width() / divisor, full.height() / divisor);
}

// A picture file to stretch to size, decoded no larger than needed (a JPEG
// is reduced while it is decoded, to no less than twice size): a photo as a
// background would otherwise be read whole for every page size. Null when
// the file cannot be read. Orientation tags are not applied, as loading a
// picture whole does not apply them either.
QImage ReadPictureToStretch(const QString& path, const QSize& size)
{
    if (path.isEmpty())
        return QImage();
    CNamedPictureReader named(path, NamedFileKind::Texture);
    QImageReader& reader = named.reader();
    const QSize full = reader.size();
    if (full.isValid() && reader.format() == QByteArray("jpeg")) {
        const QSize decoded = jpegDecodeSize(full, size);
        if (decoded != full)
            reader.setScaledSize(decoded);
    }
    return ReadLargePicture(reader);
}

} // namespace

QImage ReadStretchedPicture(const QString& path, const QSize& size)
{
    const QImage texture = ReadPictureToStretch(path, size);
    if (texture.isNull() || texture.size() == size)
        return texture;
    return texture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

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
    if (m_Image != nullptr && BackgroundPictures() != nullptr)
        BackgroundPictures()->DeletePicture(m_Image);
}

CPageBackgroundMgr* CPageBackground::Pool() const
{
    return static_cast<CPageBackgroundMgr*>(m_Manager);
}

QSize CPageBackground::PictureSize() const
{
    IBackgroundPictures* pictures = BackgroundPictures();
    const QImage* pixels = m_Image != nullptr && pictures != nullptr ? pictures->PixelsOf(m_Image) : nullptr;
    return pixels != nullptr ? pixels->size() : QSize();
}

void CPageBackground::ChangeSize(CGeometry* g)
{
    if (g == nullptr || !m_Prepared || m_Image == nullptr)
        return;
    const int width = m_Centerfold ? g->m_BookSpan : g->m_PageWidth;
    const QSize size = PictureSize();
    if (size.width() != width || size.height() != g->m_PageHeight)
        m_Prepared = false;
}

BackgroundPaint CPageBackground::PaintFor(const QImage& pixels) const
{
    BackgroundPaint paint;
    paint.colour = m_Color;
    paint.tiled = m_Tiled;
    if (m_Color != kNoBackgroundColor)
        return paint;
    if (m_Tiled) {
        // Tiles are drawn at their own size and shared through the cache.
        const QImage* source = CImageCache::getImage(m_ImagePath);
        if (source == nullptr || source->isNull())
            paint.colour = kMissingTextureFill;
        else
            paint.texture = source->convertToFormat(pixels.format());
    } else {
        // Stretched to the picture's real size as it is painted: the same
        // as the target once the book has a size.
        paint.texture = ReadPictureToStretch(m_ImagePath, pixels.size());
        if (paint.texture.isNull())
            paint.colour = kMissingTextureFill;
        else
            paint.texture = paint.texture.convertToFormat(pixels.format());
    }
    return paint;
}

QImage CPageBackground::RenderAt(QSize size) const
{
    IBackgroundPictures* pictures = BackgroundPictures();
    if (pictures == nullptr || size.isEmpty())
        return QImage();
    CPageImage* picture = pictures->MakePicture();
    pictures->Paint(picture, size, [this](const QImage& pixels) { return PaintFor(pixels); });
    const QImage* pixels = pictures->PixelsOf(picture);
    QImage rendered = pixels ? pixels->copy() : QImage();
    pictures->DeletePicture(picture);
    return rendered;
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
        target = PictureSize();
    else
        return;

    if (m_Image != nullptr && PictureSize() != target)
        m_Prepared = false;
    if (m_Prepared)
        return;

    IBackgroundPictures* pictures = BackgroundPictures();
    if (pictures == nullptr)
        return;
    if (m_Image == nullptr)
        m_Image = pictures->MakePicture();

    pictures->Paint(m_Image, target, [this](const QImage& pixels) { return PaintFor(pixels); });

    m_Prepared = true;
}
