#ifndef BREVADO_KERNEL_CIMAGECACHE_H
#define BREVADO_KERNEL_CIMAGECACHE_H

#include <memory>

#include <QImage>
#include <QList>
#include <QString>

// One picture of the picture cache: the path as the caller gave it and the
// picture loaded from it, which the entry owns.
class CImage
{
public:
    CImage(const QString& path, std::unique_ptr<QImage> picture);
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    QString m_Path;
    std::unique_ptr<QImage> m_Picture;
};

// The process-wide picture cache: pictures that many pages share at their
// own size (the tiled page textures) are loaded once per path and kept,
// unchanged and shared, until the program ends. Stretched backgrounds do not
// come here: they are decoded at the page size and only that is kept. Everything is static; the first user makes the instance
// in `cache` when it is still null. Safe to call from any thread.
class CImageCache
{
public:
    // The picture of the path, loaded on the first request; null when the
    // file cannot be read (nothing is kept, so the next request tries again).
    // The cache keeps the picture: callers copy it and never delete it.
    static QImage* getImage(const QString& path);

    // The exit step: every entry goes with its picture, then the instance
    // when one was made. Pictures handed out before are gone afterwards.
    static void DeleteCache();

    // In the order of loading; the cache deletes them only in DeleteCache.
    static QList<CImage*> m_ImageList;
    static CImageCache* cache;
};

#endif
