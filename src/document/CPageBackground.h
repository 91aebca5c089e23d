#ifndef BREVADO_DOCUMENT_CPAGEBACKGROUND_H
#define BREVADO_DOCUMENT_CPAGEBACKGROUND_H

#include <QImage>
#include <QSize>
#include <QString>

#include "document/CSharedResource.h"
#include "document/IBackgroundPictures.h"

class CGeometry;
class CPageBackgroundMgr;
class CPageImage;

// A picture file stretched to exactly size, ignoring its aspect ratio, as a
// smooth scale of the whole file looks, but decoded no larger than needed;
// null when the file cannot be read.
QImage ReadStretchedPicture(const QString& path, const QSize& size);

// One distinct page background (a colour, or a texture stretched to the page
// or tiled) with one picture prepared at page size, shared by every page with
// these settings. The view document's CPageBackgroundMgr makes them: page
// objects get theirs through the pool's SetValue, the defaults are the pool's
// own. Call PrepareImage right before reading m_Image.
class CPageBackground : public CSharedResource
{
public:
    CPageBackground(CPageBackgroundMgr* manager, bool autoRelease, const QString& imagePath,
                    bool centerfold, bool tiled, qint32 color);
    ~CPageBackground() override;

    CPageBackground(const CPageBackground&) = delete;
    CPageBackground& operator=(const CPageBackground&) = delete;

    // Makes the picture up to date for the settings and the pool's sizes.
    void PrepareImage();
    // Marks the picture out of date when its size no longer fits g.
    void ChangeSize(CGeometry* g);
    // The background painted at size on a picture of its own; the shared
    // picture and the pool's sizes stay as they are. Null without pictures.
    QImage RenderAt(QSize size) const;

    // The pool this background belongs to, or null once the pool went.
    CPageBackgroundMgr* Pool() const;
    // The size of the prepared picture; empty before the first.
    QSize PictureSize() const;

    // The picture is as wide as a spread (a centerfold page's background).
    bool m_Centerfold = false;
    // The texture repeats at its own size instead of being stretched.
    bool m_Tiled = false;
    // The colour as the album settings hold it; 2 means none (use the texture).
    qint32 m_Color = 2;
    // Absolute; may be empty.
    QString m_ImagePath;
    // Owned; null until first prepared. Belongs to no page object.
    CPageImage* m_Image = nullptr;
    bool m_Prepared = false;
    // Raised at each change of the settings; holders compare it.
    qint32 m_Generation = 0;

private:
    // What the pixels of a picture are painted with for these settings.
    BackgroundPaint PaintFor(const QImage& pixels) const;
};

#endif
