#ifndef BREVADO_KERNEL_CTHUMBNAILCACHE_H
#define BREVADO_KERNEL_CTHUMBNAILCACHE_H

#include <memory>

#include <QImage>
#include <QList>
#include <QString>

// One parked thumbnail: the picture file's path and the small picture made of
// it, which the entry owns.
class CThumbnailImage
{
public:
    CThumbnailImage(const QString& path, std::unique_ptr<QImage> picture);
    virtual ~CThumbnailImage();
    CThumbnailImage(const CThumbnailImage&) = delete;
    CThumbnailImage& operator=(const CThumbnailImage&) = delete;

    QString m_Path;
    std::unique_ptr<QImage> m_Picture;
};

// The process-wide pool where overview thumbnails park their pictures when
// they are destroyed, so the next thumbnail of the same file takes the picture
// back instead of decoding and scaling the file again. Everything is static;
// the entry point bounds it with Init at start-up and empties it with clear at
// exit. Safe to call from any thread.
class CThumbnailCache
{
public:
    // The most pictures kept; 0 or less keeps none.
    static void Init(int size);

    // Takes the path's picture out of the pool and hands it over (the caller
    // deletes it); null when none is parked.
    static QImage* getImage(const QString& path);

    // Parks picture under path; the pool owns it from now on. A picture
    // already parked under the path is deleted first, and when the pool is
    // full the one parked longest ago goes. A null picture only forgets the
    // path (after a picture file has been rotated).
    static void setImage(const QString& path, QImage* picture);

    // Deletes every parked picture.
    static void clear();

    // Oldest parked first; the pool owns the entries.
    static QList<CThumbnailImage*> m_ImageList;
    static int m_ThumbnailCacheSize;
};

#endif
