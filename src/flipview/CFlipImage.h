#ifndef BREVADO_FLIPVIEW_CFLIPIMAGE_H
#define BREVADO_FLIPVIEW_CFLIPIMAGE_H

#include <memory>

#include <QImage>
#include <QObject>
#include <QRecursiveMutex>
#include <QRect>

class QPixmap;

// The program's one raster: a lockable 32-bit picture (never smaller than
// 5 x 5) with a pen, a fill brush (a colour or a tiled picture), one-pixel
// lines, fills, resizing and block copies with or without a transparent key
// colour. Page pictures, thumbnails, backgrounds and the curl renderer's
// buffers are all rasters; make one with new CFlipImage(width, height).
//
// Pixels are 0xAARRGGBB in QImage::Format_RGB32. The alpha byte is carried
// exactly as written (colours may be 0x00RRGGBB, the key colour is 0x00FFFFFF)
// and never used for display, so read pixels through scanLine(), not
// QImage::pixel(), which forces the alpha byte to 0xFF.
//
// Nothing here locks: users shared across threads bracket their work with
// Lock() / UnLock().
class CFlipImage : public QObject
{
    Q_OBJECT

public:
    enum { BrushColour = 0, BrushPicture = 1 };

    // Colours of lines and fills, and the transparent key colour (compared on
    // its low 24 bits).
    static constexpr unsigned White = 0xFFFFFFFFu;
    static constexpr unsigned TransparentKey = 0x00FFFFFFu;

    // A white 5 x 5 raster.
    CFlipImage();
    // A white raster of max(w, 5) x max(h, 5).
    CFlipImage(int w, int h);
    ~CFlipImage() override;

    CFlipImage(const CFlipImage&) = delete;
    CFlipImage& operator=(const CFlipImage&) = delete;

    // The raster's picture, still owned by the raster. The same QImage object
    // lives as long as the raster; Resize gives it new contents in place.
    QImage* GetImage() const { return m_Image.get(); }

    // The raster's recursive mutex; nested locking by one thread is allowed.
    void Lock();
    void UnLock();

    // Brush protocol: set the brush and keep the returned previous value,
    // draw, then set the previous value again.
    // Makes the colour the brush, selects colour mode; answers the previous
    // brush colour.
    int SetBrush(int colour);
    // Answers the brush picture current before the call. A picture that is
    // not null and has pixel data becomes the brush picture (borrowed: the
    // caller keeps it alive and hands the answer back before it goes away)
    // and picture mode is selected; otherwise nothing changes.
    QImage* SetBrush(QImage* picture);

    void MoveTo(int x, int y);
    // A one-pixel line in the brush colour from the pen to (x, y), which
    // becomes the pen. A straight line leaves out its larger end; a sloped one
    // joins its per-column samples with Processx0y0iy.
    void LineTo(int x, int y);

    // Fills the rectangle with the brush. A negative x or y is raised to 0
    // with the size kept; the rest is clipped to the raster. A picture brush
    // is tiled from the raster's origin.
    void FillRect(int x, int y, int w, int h);
    void FillRect(QRect rect);

    // A new size (at least 5 x 5); smooth keeps the content scaled, otherwise
    // the raster is white afterwards and the caller repaints it. The same
    // size as now does nothing.
    void Resize(int w, int h, bool smooth);
    // A new size (at least 5 x 5) with the pixels left unwritten, for a
    // raster every pixel of which is drawn before any is read: its memory is
    // first written by that drawing, not by a white fill.
    void ResizeUnwritten(int w, int h);

    // The whole raster becomes source stretched to its size, ignoring the
    // aspect ratio, as a smooth scale draws it. A null source changes
    // nothing.
    void StretchFrom(const QImage& source);

    // Copies the source block (sx, sy, w, h) unscaled to (dx, dy); w or h of
    // -1 stands for the source's full width or height. A negative dx or dy is
    // raised to 0; the block is clipped to the raster and nothing is copied
    // unless the clipped block lies wholly inside the source.
    void Paste(QImage* source, int dx, int dy, int sx, int sy, int w, int h);
    // Copies the whole source to (dx, dy) (a negative dx or dy raised to 0),
    // clipped to the raster, leaving out every source pixel whose low 24 bits
    // equal the key's; written pixels get their top byte cleared.
    void PasteTransparent(QImage* source, int dx, int dy, unsigned key);

    // Joins two consecutive samples of a sloped line: column x0 gets the run
    // from y0 to the middle row, column x1 the run from there to y1.
    void Processx0y0iy(int x0, int y0, int x1, int y1);

    // Sets one pixel when (x, y) lies inside the picture.
    void SetPixBPP(int x, int y, unsigned value)
    {
        if (x >= 0 && y >= 0 && x < m_Image->width() && y < m_Image->height())
            reinterpret_cast<quint32*>(m_Image->scanLine(y))[x] = value;
    }

protected:
    QRecursiveMutex m_Mutex;
    std::unique_ptr<QImage> m_Image;
    int m_PenX = 0;
    int m_PenY = 0;
    unsigned m_BrushColor = White;
    // Either m_OwnBrushImage or a borrowed picture; never null.
    QImage* m_BrushImage = nullptr;
    int m_BrushMode = BrushColour;

private:
    // Rows from .. end - 1 of the raster, whose pixels start at pixels,
    // become those rows of source stretched to the whole raster.
    void StretchRows(uchar* pixels, const QImage& source, int from, int end) const;
    // A vertical run in one column, both ends included, clipped to the raster.
    void FillColumn(int x, int yFrom, int yTo, unsigned value);

    std::unique_ptr<QImage> m_OwnBrushImage;
};

// Sets every pixel of the 32-bit picture that is white in a one-bit rendering
// of the pixmap to the key colour 0x00FFFFFF, so that a PasteTransparent with
// that key leaves only what was drawn on the pixmap. Only the area both
// pictures cover is looked at.
void ProcessTransparentImage(QPixmap* pixmap, QImage* picture);

#endif
