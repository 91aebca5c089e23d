#include "Kernel/CThumbnailCache.h"

#include <utility>

#include <QMutex>
#include <QMutexLocker>

QList<CThumbnailImage*> CThumbnailCache::m_ImageList;
int CThumbnailCache::m_ThumbnailCacheSize = 0;

namespace {

// Guards the pool: thumbnails are made and destroyed on the GUI thread, and
// the overview page loads its thumbnails on a load thread.
QMutex s_PoolMutex;

// Takes the path's entry out of the pool; null when none is parked.
CThumbnailImage* TakeEntry(const QString& path)
{
    QList<CThumbnailImage*>& pool = CThumbnailCache::m_ImageList;
    for (qsizetype i = 0; i < pool.size(); ++i) {
        if (pool.at(i)->m_Path == path)
            return pool.takeAt(i);
    }
    return nullptr;
}

} // namespace

CThumbnailImage::CThumbnailImage(const QString& path, std::unique_ptr<QImage> picture)
    : m_Path(path), m_Picture(std::move(picture))
{
}

CThumbnailImage::~CThumbnailImage() = default;

void CThumbnailCache::Init(int size)
{
    QMutexLocker lock(&s_PoolMutex);
    m_ThumbnailCacheSize = size;
}

QImage* CThumbnailCache::getImage(const QString& path)
{
    std::unique_ptr<CThumbnailImage> entry;
    {
        QMutexLocker lock(&s_PoolMutex);
        entry.reset(TakeEntry(path));
    }
    return entry ? entry->m_Picture.release() : nullptr;
}

void CThumbnailCache::setImage(const QString& path, QImage* picture)
{
    std::unique_ptr<QImage> owned(picture);
    // Deleted after the lock is let go.
    QList<CThumbnailImage*> dropped;
    {
        QMutexLocker lock(&s_PoolMutex);
        if (CThumbnailImage* stale = TakeEntry(path))
            dropped.append(stale);
        if (owned) {
            // Taking a picture back removes it from the pool, so the entry
            // parked longest ago is the one least recently used.
            const qsizetype bound = qMax(0, m_ThumbnailCacheSize);
            while (!m_ImageList.isEmpty() && m_ImageList.size() >= bound)
                dropped.append(m_ImageList.takeFirst());
            if (bound > 0)
                m_ImageList.append(new CThumbnailImage(path, std::move(owned)));
        }
    }
    qDeleteAll(dropped);
}

void CThumbnailCache::clear()
{
    QList<CThumbnailImage*> entries;
    {
        QMutexLocker lock(&s_PoolMutex);
        entries.swap(m_ImageList);
    }
    qDeleteAll(entries);
}
