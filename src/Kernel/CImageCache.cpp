#include "Kernel/CImageCache.h"

#include <utility>

#include <QMutex>
#include <QMutexLocker>

#include "Kernel/NamedFiles.h"

QList<CImage*> CImageCache::m_ImageList;
CImageCache* CImageCache::cache = nullptr;

namespace {

// Guards m_ImageList: the tiled page textures are drawn on the GUI thread and
// on the threads that paint pages.
QMutex s_Mutex;

QImage* Find(const QString& path)
{
    for (CImage* entry : std::as_const(CImageCache::m_ImageList)) {
        if (entry->m_Path == path)
            return entry->m_Picture.get();
    }
    return nullptr;
}

} // namespace

CImage::CImage(const QString& path, std::unique_ptr<QImage> picture)
    : m_Path(path), m_Picture(std::move(picture))
{
}

QImage* CImageCache::getImage(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    {
        QMutexLocker lock(&s_Mutex);
        if (QImage* picture = Find(path))
            return picture;
    }

    // Decoding runs unlocked, so a slow file does not hold up other pages.
    // Its one user is the tiled page background.
    auto picture = std::make_unique<QImage>(ReadNamedPicture(path, NamedFileKind::Texture));
    if (picture->isNull())
        return nullptr;

    QMutexLocker lock(&s_Mutex);
    // Another thread may have loaded the same path meanwhile: one picture per
    // path, so every caller shares the same one.
    if (QImage* loaded = Find(path))
        return loaded;
    m_ImageList.append(new CImage(path, std::move(picture)));
    return m_ImageList.last()->m_Picture.get();
}

void CImageCache::DeleteCache()
{
    QList<CImage*> entries;
    {
        QMutexLocker lock(&s_Mutex);
        entries.swap(m_ImageList);
    }
    qDeleteAll(entries);
    delete cache;
    cache = nullptr;
}
