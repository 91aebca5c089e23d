#ifndef BREVADO_DOCUMENT_IBACKGROUNDPICTURES_H
#define BREVADO_DOCUMENT_IBACKGROUNDPICTURES_H

#include <functional>

#include <QImage>
#include <QSize>

#include "Kernel/RegisteredService.h"

class CPageImage;

// The background colour value that stands for none: the texture is used.
inline constexpr qint32 kNoBackgroundColor = 2;

// What a page background is painted with: a colour unless it is none, else
// its texture, tiled from the origin or stretched over the whole picture.
struct BackgroundPaint
{
    qint32 colour = kNoBackgroundColor;
    QImage texture;
    bool tiled = false;
};

// A page background is prepared in one of the flip view's page pictures,
// which the album document neither makes nor paints itself: the flip view
// registers them with SetBackgroundPictures at start-up.
class IBackgroundPictures
{
public:
    virtual ~IBackgroundPictures() = default;

    // A new picture that belongs to no page object.
    virtual CPageImage* MakePicture() = 0;
    virtual void DeletePicture(CPageImage* picture) = 0;
    // The picture's pixels.
    virtual const QImage* PixelsOf(CPageImage* picture) = 0;
    // Under the picture's lock: resizes it to size without scaling its
    // content, then paints it with what paint answers for the pixels it
    // really has (a raster has a least size).
    virtual void Paint(CPageImage* picture, QSize size,
                       const std::function<BackgroundPaint(const QImage& pixels)>& paint) = 0;

protected:
    IBackgroundPictures() = default;
    IBackgroundPictures(const IBackgroundPictures&) = default;
    IBackgroundPictures& operator=(const IBackgroundPictures&) = default;
};

// The pictures in use, or null; not owned.
inline IBackgroundPictures* BackgroundPictures()
{
    return RegisteredService<IBackgroundPictures>();
}

inline void SetBackgroundPictures(IBackgroundPictures* pictures)
{
    RegisteredService<IBackgroundPictures>() = pictures;
}

#endif
