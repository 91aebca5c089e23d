#ifndef BREVADO_FLIPVIEW_CFLIPGL_H
#define BREVADO_FLIPVIEW_CFLIPGL_H

#include <future>
#include <memory>

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QRecursiveMutex>
#include <QRect>
#include <QString>
#include <QWaitCondition>

class CFlipForm;
class CFlipImage;
class QEvent;
class QMouseEvent;
class QPaintEvent;
class QWidget;
struct CPageParameters;
enum _ESide : int;

// One point of a curve's control polygon, or one entry of the column table
// that lays a turning page along its top edge: x is a column, y a row.
struct tagPOINT
{
    int x;
    int y;
};
using _TPoint = tagPOINT;

// What the renderer needs of its book view: the page labels, drawn onto a
// raster at a page's top-left corner. The book view implements it; a view
// that does not simply gets no labels.
class IPageLabelDrawer
{
public:
    virtual ~IPageLabelDrawer() = default;

    virtual void DrawPageNumber(CPageParameters* record, CFlipImage* raster, int dx, int dy) = 0;
    virtual void DrawPageFileName(CPageParameters* record, CFlipImage* raster, int dx, int dy) = 0;

protected:
    IPageLabelDrawer() = default;
    IPageLabelDrawer(const IPageLabelDrawer&) = default;
    IPageLabelDrawer& operator=(const IPageLabelDrawer&) = default;
};

// The book view's software renderer. It composes the resting book and every
// animation frame in its own rasters, draws the turning pages with their curl,
// and shows frames that the animation thread hands over with event 1117. The
// book view makes one (new CFlipGL, then Create with itself), resizes it with
// ChangeSize and brackets every page turn with EnableFlipCanvas and
// RestoreCanvas / DisableFlipCanvas.
//
// Raster coordinates: the large rasters are as wide as the view and taller by
// the strip height; raster row = view row + strip height. The strip is the
// band above the view that a rising page may cover.
class CFlipGL : public QObject
{
    Q_OBJECT

public:
    using MouseHandler = void (QObject::*)(QMouseEvent*);
    // Draws a B-spline edge: knots, knot count, control points, order,
    // segments, and an argument that is not used.
    using CurveDrawer = void (CFlipGL::*)(const float*, int, tagPOINT*, int, int, int);

    // Knot vectors of the curl (order 3): the turn knots make a quadratic
    // Bezier arc of three control points; the bend knots shape the bend
    // profile over one turn.
    static const float s_TurnKnots[6];
    static const float s_BendKnots[12];

    CFlipGL();
    ~CFlipGL() override;

    CFlipGL(const CFlipGL&) = delete;
    CFlipGL& operator=(const CFlipGL&) = delete;

    // GUI thread. Builds the four rasters at the view's size (white) and the
    // hidden canvas window, whose mouse presses and moves go to the view's
    // handlers (each may be null). Answers 1.
    int Create(QWidget* view, MouseHandler press, MouseHandler move);
    // GUI thread, never while pages turn. New geometry (base y in view rows),
    // strip height and raster sizes; the steps per turn must already be set.
    // The last two arguments are not used.
    void ChangeSize(int w, int h, int spineX, int baseY, int pageWidth, int pageHeight,
                    int roomAbove, int coverOverhang, QRect bookRect);
    // colour 2: the picture at path, scaled to the view or (tiled) laid in
    // tiles from the origin; any other value fills with that colour.
    void SetBookBackground(QString path, int colour, bool tiled);
    // Readies the resting raster for a redraw: the background under the
    // book, and the strip's grab above it while the canvas window is up.
    // Both arguments are not used.
    void Clear(_ESide side, bool flag);
    // The two resting pages (each whose drawn flag is set) with their labels
    // and outlines, into the resting raster. The side is not used.
    void DrawBookPage(CPageParameters* left, CPageParameters* right, _ESide side);
    // The outline of one resting page and (unless a centerfold) its spine line
    // on the resting raster; the brush is left in the last outline colour.
    void DrawPageOutline(int xOuter, int yTop, int yBottom, bool centerfold, bool cover);
    // The page-stack edges and the overhanging cover beside a resting page,
    // on the resting raster, before the pages go on top. Columns and rows are
    // the page's own in view coordinates; k spreads the sheets (pixels per
    // sheet) and overhang is the cover's. Each leaves the brush as it was.
    // A cover lies under its own stack's sheets; the other stack having
    // sheets marks the spine end of its top edge.
    void DrawLeftCoverOverhang(int leftThickness, int rightThickness, float k, int overhang, int pageRight,
                               int pageLeft, int pageTop, int pageBottom);
    void DrawRightCoverOverhang(int leftThickness, int rightThickness, float k, int overhang, int pageLeft,
                                int pageRight, int pageTop, int pageBottom);
    // The edges of thickness - 1 sheets fanned out from the outer column away
    // from the spine column, each a row lower than the one inside it; sine
    // pulls the middle of the stack together. The top row is not used.
    void DrawOverlay(int thickness, float k, int overhang, int spineColumn, int outerColumn, int pageTop,
                     int pageBottom, _ESide side, bool sine);
    // How far sheet (1 .. thickness - 1) of a stack lies outside the page's
    // outer column; negative: inside it, under the page.
    static int OverlaySheetOffset(int sheet, int thickness, float k, bool sine);
    // Either thread: a one-pixel line on the resting raster (onResting) or on
    // the frame raster, the raster's brush restored afterwards.
    void DrawLine(int x1, int y1, int x2, int y2, int colour, bool onResting);
    // toBack: the resting raster, the base under turning pages, changed (the
    // next ClearFlips restores all of the frame from it); otherwise resting
    // -> frame.
    void SwapBackBuffer(bool toBack);
    // Animation thread: restores the base under the pages of the previous
    // frame from the resting raster.
    void ClearFlips();

    // GUI thread. Puts the canvas window over the strip above the view (the
    // view's top-left corner in global coordinates) when the strip has rows
    // and the desktop behind it can be grabbed; otherwise frames stay inside
    // the view. The widget and the flag are not used.
    void EnableFlipCanvas(QPoint viewTopLeft, QWidget* widget, bool flag);
    // GUI thread: faults in the frame raster's memory on a thread of its own
    // when a new size left it unwritten, so that the next turn's first frame
    // does not pay for it. Call it once the book is on the screen: before,
    // it would only compete with the book's first drawing.
    void PrefaultFrameRaster();
    // GUI thread: takes the canvas window down, keeping its geometry.
    void DisableFlipCanvas();
    // GUI thread: the view is the canvas again; the view shows the resting
    // raster from now on.
    void RestoreCanvas();
    // GUI thread: shows the current picture for the event's rectangle, or the
    // whole of it without an event. The book view calls it from its paint
    // handler with the paint event, while no painter of its own is active on
    // itself.
    void OnDraw(QPaintEvent* e);

    void DrawPageNumber(CPageParameters* record, CFlipImage* raster, int x, int y);
    void DrawPageFileName(CPageParameters* record, CFlipImage* raster, int x, int y);

    void LockBackBuffer(int);
    void ReleaseBackBuffer();

    // Animation thread: hands the frame raster to the GUI thread (event 1117)
    // and answers the frame's number for WaitFrameShown.
    int PostFrame();
    // Animation thread: waits, in steps of at most 10 ms, until the GUI thread
    // has shown that frame. After limitMs the frame is given up (reported):
    // an event for it that arrives later shows nothing, so the raster is the
    // thread's again either way. Answers whether the frame was shown.
    bool WaitFrameShown(int frame, int limitMs);

    // Curl geometry and drawing; these run on the animation thread.

    // The turning page's free bottom corner at that step, in raster rows. A
    // step outside 0 .. steps per turn counts as the nearer end, and before
    // the first resize (no steps per turn yet) every step counts as 0.
    QPoint FlipTipPosition(int step);
    // The bend factors of the top edge at that step; both are the same.
    float FlipCurvDist(int step);
    float FlipCurvHeight(int step);
    // Fills basis[0 .. knotCount - 1] with the B-spline basis at t.
    static void NURBSbasis(float t, int knotCount, const float* knots, int order, float* basis);
    // Fills the column table (tableLength entries, preset by the caller) with
    // the lowest row of the curve through points on each of its columns.
    void GenCurveNUBS(tagPOINT* table, int tableLength, const float* knots, int knotCount,
                      QPoint* points, int order, int samples);
    // Draws the curve as a polyline of samples + 1 points in black on the
    // frame raster.
    void DrawNUBS(const float* knots, int knotCount, tagPOINT* points, int order, int samples);
    void DrawNUBSAntialiased32bit(const float* knots, int knotCount, tagPOINT* points, int order,
                                  int samples, int);
    void DrawNUBSAntialiased16bit(const float* knots, int knotCount, tagPOINT* points, int order,
                                  int samples, int);
    // The fanned sheet edges under a bundle of thickness sheets.
    void DrawThicknessAndShadow(int thickness, int overhang, const float* knots, int knotCount,
                                QPoint* points, int order, int samples, bool rightSide);
    // One turning page at step, its picture's columns firstColumn .. endColumn
    // - 1 compressed into the curl. The part rectangles hold top row, left
    // curl column, bottom row and right curl column (bottom and right not
    // drawn) as QRect(QPoint(left, top), QPoint(right, bottom)); see PartRect.
    // A part2 whose left column is -1 is skipped. The flag is not used.
    void DrawFlip(CFlipImage* page, int firstColumn, int endColumn, int overhang, int step,
                  int thickness, bool flag, QRect part1, QRect part2);
    // A part rectangle for DrawFlip.
    static QRect PartRect(int top, int left, int bottom, int right)
    {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // Fields, as the book view and the animator use them.

    // Global geometry of the canvas window when it was last taken down.
    QRect m_SavedCanvasRect;
    std::unique_ptr<CFlipForm> m_pCanvasWindow;
    int m_SpineX = 0;
    // Raster row of the pages' bottom edge.
    int m_BaseY = 0;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    int m_StripHeight = 0;
    // width x strip: the desktop grabbed above the view.
    std::unique_ptr<CFlipImage> m_pStripImage;
    // width x height: the book background.
    std::unique_ptr<CFlipImage> m_pBackgroundImage;
    // How many times ChangeSize made the rasters at a new size.
    int m_RasterMakes = 0;
    // What the background raster holds (SetBookBackground's arguments, its
    // size and the picture file's stamp) and the raster's pixels it was
    // drawn into; empty while unknown.
    QString m_BackgroundKey;
    qint64 m_BackgroundRasterKey = 0;
    // The background as it was before the last new size, until the
    // background is drawn again: stretched to the new size only when the
    // picture to draw cannot be read.
    QImage m_BackgroundBeforeResize;
    // width x (strip + height): the resting book, the strip's grab on top.
    // While pages turn it is also the base under them, which every frame
    // starts from: the book draws on it only under m_BackBufferLock (Clear
    // marks the whole frame for restoring). A raster of its own for the base
    // would hold a view's size more at rest, and made only for a turn its
    // fresh pages would delay the turn's first frame.
    std::unique_ptr<CFlipImage> m_pRestingImage;
    // width x (strip + height): what is shown while pages turn. Everything
    // drawn on it goes through this class, which records where (ClearFlips
    // restores only that, and a frame shows only what changed).
    std::unique_ptr<CFlipImage> m_pFrameImage;
    // Ready once the frame raster's memory is faulted in; the raster keeps
    // its memory until then. Not valid while the raster's memory has not
    // been faulted in since it was made (PrefaultFrameRaster); its pixels
    // are unwritten until the first frame copies the resting raster in.
    std::future<void> m_FrameMemoryFaulted;
    // Written by the flip animator: twice the page width.
    int m_StepsPerTurn = 0;
    // Guards the resting raster's drawing, copies from it to the frame raster
    // and the lines drawn on them.
    QRecursiveMutex m_BackBufferLock;
    // Guards m_FrameDone.
    QRecursiveMutex m_FrameLock;
    QWidget* m_View = nullptr;
    // Where frames are shown: the view or the canvas window.
    QWidget* m_Canvas = nullptr;
    // 1 once the GUI thread has shown the frame posted with 1117.
    int m_FrameDone = 0;
    // The number of the frame posted last; under m_FrameLock.
    int m_FrameNumber = 0;
    CurveDrawer m_CurveDrawer = &CFlipGL::DrawNUBSAntialiased32bit;

protected:
    void customEvent(QEvent* event) override;
    // Paints the view and the canvas window while the renderer shows a
    // picture on them: widgets may only be painted from their paint events.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Notes what the background raster now holds (see m_BackgroundKey).
    void RememberBackground(const QString& key);
    // Copies rect (widget coordinates) of image, starting at row rect.top() +
    // rowOffset, onto the widget: at once when the widget is painting now,
    // otherwise through an immediate repaint of that rectangle.
    void ShowPart(QWidget* target, const QImage* image, int rowOffset, const QRect& rect);
    // Shows the frame's changed part: strip rows in the canvas window, book
    // rows in the view.
    void ShowFrame();
    // Adds an area drawn on the frame raster (raster coordinates).
    void FrameDrawn(const QRect& rect);
    // The area of the frame raster changed since the last frame was shown,
    // forgotten as it is answered.
    QRect TakeFrameChangedRect();

    IPageLabelDrawer* m_Labels = nullptr;

    // Wakes the animation thread as soon as a frame was shown.
    QMutex m_FrameShownMutex;
    QWaitCondition m_FrameShown;

    // The frame raster's area drawn over the base since the last
    // ClearFlips, and the area changed since the last shown frame. Both under
    // m_BackBufferLock.
    QRect m_FrameDrawnRect;
    QRect m_FrameChangedRect;
    // The base under the turning pages changed, or the frame was written
    // whole: the next ClearFlips restores all of it and the next frame is
    // shown whole.
    bool m_FrameAllChanged = true;

    // GUI thread: frames have been shown in the view since the last
    // RestoreCanvas, so the view's paints come from the frame raster.
    bool m_ShowingFrames = false;

    // The picture ShowPart is painting through a repaint, for eventFilter.
    struct PendingPaint
    {
        QWidget* m_Target = nullptr;
        const QImage* m_Image = nullptr;
        int m_RowOffset = 0;
    };
    PendingPaint m_Pending;
};

// The warp: lays the source page picture's columns a .. b - 1, compressed into
// curlWidth columns, along the column table into the destination, for part1
// and (unless its left column is -1) part2. Only pixels inside both pictures
// are read and written; columns the table never reached are left out. The
// last two arguments are not used.
void PerformWarpNonP4(QImage* dest, long destWidth, long destHeight, QImage* source,
                      long sourceWidth, long sourceHeight, long firstColumn, long endColumn,
                      long curlWidth, _TPoint* table, QRect part1, QRect part2, long, long);
// One part rectangle of the warp, its columns inside the column map.
void WarpNonP4Src32Dest32(QImage* source, long sourceWidth, long sourceHeight, QImage* dest,
                          long destWidth, long destHeight, _TPoint* table, long* columnMap,
                          QRect part);

#endif
