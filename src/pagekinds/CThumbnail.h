#ifndef BREVADO_PAGEKINDS_CTHUMBNAIL_H
#define BREVADO_PAGEKINDS_CTHUMBNAIL_H

#include <memory>

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>

#include "pagekinds/CIdxObject.h"

class CFlipImage;
class IContent;
class QPainter;

// One cell of the overview: a small picture of one album page under a
// caption strip with the page file's name. The overview's list widget makes
// one per page it shows and owns it. The picture is read on the load thread
// at the cell's size and finished on the GUI thread; when the entry goes, its
// picture waits in the thumbnail cache for the next entry of the same file.
// The entry holds a reference on its content: the load thread reads the
// content's change flag, and a page deleted meanwhile must not free it.
class CThumbnail : public CIdxObject
{
    Q_OBJECT

public:
    // What a read of the entry's picture needs, copied out of the entry so
    // that the read runs while the entry may go.
    struct SPictureRead
    {
        QString m_Path;
        QSize m_Area;
        // The entry's read number when the read began; a later Rotate makes
        // the read's result out of date.
        int m_Serial = 0;
    };
    enum ELoadStart { eNothingToRead, ePageFileToRender, ePictureToRead };

    // Takes the picture the cache holds for the content's file, if any.
    CThumbnail(QObject* parent, IContent* content);
    ~CThumbnail() override;

    CThumbnail(const CThumbnail&) = delete;
    CThumbnail& operator=(const CThumbnail&) = delete;

    using CIdxObject::DrawToCanvas;

    void EditRename() override;
    // The drop marker stands at the right edge.
    int DragMode() override;
    void Rename() override;
    // Shows the file as it now is, after a page command rewrote it: a turn
    // by quarters turns the entry's own picture, any other change reads the
    // file again.
    void Rotate(int turnedDegrees) override;
    bool HandleMouseMove(QMouseEvent* e) override;
    void PointerLeft() override;
    bool HandleMouseDown(QMouseEvent* e) override;
    bool HandleMouseClick(QMouseEvent* e) override;

    // Draws the entry with its corner at (x, y), into raster or through
    // painter; with both, the painter is used.
    void DrawToCanvas(int x, int y, CFlipImage* raster, QPainter* painter) override;

    // Whether the load pass has nothing left to do for the entry.
    bool AlreadyLoaded();
    // Load thread: reads the picture, already reduced to the picture area's
    // fit. False when the file cannot be read (then the entry is finished) or
    // a picture waits already. StartLoad, the read, then FinishLoad.
    bool LoadBmp(bool force);
    // The load pass's steps around the read, which runs without the entry:
    // whether a picture is to be read (read receives what it needs), and
    // taking the read picture in (original: the file's own size). A page file
    // is marked for rendering at once. FinishLoad answers false for a file
    // that cannot be read (the entry is finished then) and for a read that a
    // Rotate overtook.
    ELoadStart StartLoad(bool force, SPictureRead* read);
    bool FinishLoad(const SPictureRead& read, QImage picture, QSize original);
    // GUI thread: makes the thumbnail from what LoadBmp read.
    void AfterLoaded();
    // Renders the caption for pasting onto page rasters; after the geometry
    // and caption height are set.
    void AfterCreated();
    void TextTo(QPainter* painter, CFlipImage* raster, int highlight, int tx, int ty);
    void ImageTo(QPainter* painter, CFlipImage* raster, int highlight, int ix, int iy);
    QString GetFileName();
    // Prints the entry into rect at scale s, reading the picture anew at the
    // printed size, apart from the entry's own pictures.
    void PrintToPrinter(QPainter* printer, QRect rect, double s);
    // The picture area, in entry coordinates.
    QRect ImageRect() const;
    void UpdateRect();

    // The size a picture of size picture takes in an area of area: never
    // enlarged, the aspect kept, both sides at least 1.
    static QSize FitSize(QSize picture, QSize area);
    // Whether path is a free-form page file, by its extension.
    static bool IsPageFile(const QString& path);
    // Reads path with each side reduced to at most box's fit; original gets
    // the file's own size. A null picture when it cannot be read.
    static QImage ReadFitted(const QString& path, QSize area, QSize* original);
    // Called on the reading thread as each read of ReadFitted begins (none
    // when null). Tests hold a read there, as the decode of a large file
    // would, to see what happens to the overview meanwhile.
    static void (*s_ReadBegins)(const QString& path);

    int m_HoverPart = -1;
    int m_CaptionCursorId = 0;
    int m_PictureCursorId = 0;
    int m_Finished = 0;
    // What LoadBmp read: null when nothing waits, empty for a free-form page
    // still to be rendered or an unreadable file. Guarded by m_Mutex.
    std::unique_ptr<QImage> m_FullPicture;
    // The size of the file's picture before it was reduced.
    QSize m_FullSize;
    // The whole picture area: the page's background with the picture on it.
    std::unique_ptr<QImage> m_Thumbnail;
    QImage m_CaptionImage;
    // How many rows m_CaptionImage begins above the caption's line: room
    // for the glyphs that rise above the font's ascent (an accented
    // capital), pasted into the gap above the caption.
    int m_CaptionRise = 0;
    // The file the thumbnail shows: it follows renames, so the cache never
    // hands the picture of a renamed file to a new file under the old name.
    QString m_CacheKey;
    int m_Highlight = -1;
    int m_CaptionHeight = 0;

private:
    // The picture area's size.
    QSize AreaSize() const;
    // The page's background scaled to the area, or a null picture.
    QImage AreaBackground();
    // Needs m_Mutex; remake skips keeping the current thumbnail.
    void MakeThumbnail(bool remake);
    // The picture the thumbnail shows, at its fit, turned clockwise by
    // turnedDegrees (90, 180 or 270), with the size of the file's picture
    // turned in turnedSize; null for another angle or when the thumbnail
    // shows no picture at the area's size. Needs m_Mutex.
    QImage TurnedPicture(int turnedDegrees, QSize* turnedSize) const;
    bool InCaption(QPoint p) const;

    // Keeps the load thread's load steps and the GUI thread's Rotate and
    // AfterLoaded apart.
    QMutex m_Mutex;
    // Counts the reads that Rotate made; guarded by m_Mutex.
    int m_ReadSerial = 0;
};

#endif
