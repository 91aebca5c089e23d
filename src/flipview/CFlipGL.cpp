#include "flipview/CFlipGL.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureMemory.h"
#include "flipview/CFlipForm.h"
#include "flipview/CFlipImage.h"
#include "flipview/CPageParameters.h"

namespace {

// Outline colours of a resting page.
constexpr int kCoverEdge = 0xCCCCCC;
constexpr int kPageTopEdge = 0x202020;
constexpr int kPageEdge = 0x000000;
constexpr int kSpineLine = 0x7D7D7D;

// The background value that means "a picture", not a colour.
constexpr int kBackgroundPicture = 2;

// Holds a raster's own lock for a scope.
class RasterLocker
{
public:
    explicit RasterLocker(CFlipImage* raster) : m_Raster(raster)
    {
        if (m_Raster)
            m_Raster->Lock();
    }
    ~RasterLocker()
    {
        if (m_Raster)
            m_Raster->UnLock();
    }
    RasterLocker(const RasterLocker&) = delete;
    RasterLocker& operator=(const RasterLocker&) = delete;

private:
    CFlipImage* m_Raster;
};

// Copies area of one raster to the same place of another of its size.
void CopyBlock(CFlipImage& from, CFlipImage& to, const QRect& area)
{
    to.Paste(from.GetImage(), area.x(), area.y(), area.x(), area.y(), area.width(), area.height());
}

// The desktop at that global rectangle as a 32-bit picture of its size, or a
// null picture where the platform cannot grab it (no screen there, Wayland,
// the offscreen platform outside its own windows).
QImage GrabDesktop(const QRect& area)
{
    if (area.isEmpty() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QImage();
    QScreen* screen = QGuiApplication::screenAt(area.topLeft());
    if (!screen)
        return QImage();
    const QRect screenArea = screen->geometry();
    const QPixmap grab = screen->grabWindow(0, area.x() - screenArea.x(), area.y() - screenArea.y(),
                                            area.width(), area.height());
    if (grab.isNull())
        return QImage();
    QImage picture = grab.toImage();
    if (picture.size() != area.size())
        picture = picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

CFlipGL::CFlipGL() = default;

CFlipGL::~CFlipGL()
{
    if (m_FrameMemoryFaulted.valid())
        m_FrameMemoryFaulted.wait();
    // The window goes first, while the filter it reports to is still whole.
    if (m_pCanvasWindow)
        m_pCanvasWindow->removeEventFilter(this);
    m_pCanvasWindow.reset();
}

int CFlipGL::Create(QWidget* view, MouseHandler press, MouseHandler move)
{
    m_View = view;
    m_Canvas = view;
    m_Labels = dynamic_cast<IPageLabelDrawer*>(view);

    const int w = view ? view->width() : 0;
    const int h = view ? view->height() : 0;
    m_pBackgroundImage = std::make_unique<CFlipImage>(w, h);
    m_pStripImage = std::make_unique<CFlipImage>(w, h);
    m_pRestingImage = std::make_unique<CFlipImage>(w, h);
    m_pFrameImage = std::make_unique<CFlipImage>(w, h);

    m_CurveDrawer = &CFlipGL::DrawNUBSAntialiased32bit;

    m_pCanvasWindow = std::make_unique<CFlipForm>(nullptr, nullptr, nullptr, CFlipForm::CanvasFlags());
    m_pCanvasWindow->Create2(view, press, move);
    m_pCanvasWindow->installEventFilter(this);
    if (view)
        view->installEventFilter(this);

    QMutexLocker lock(&m_BackBufferLock);
    m_FrameAllChanged = true;
    return 1;
}

void CFlipGL::ChangeSize(int w, int h, int spineX, int baseY, int pageWidth, int pageHeight,
                         int roomAbove, int, QRect)
{
    m_SpineX = spineX;
    m_BaseY = baseY;
    m_PageWidth = pageWidth;
    m_PageHeight = pageHeight;

    // Room for a page whose top rises 80 rows above its resting top: the tip
    // at half a turn lies 60 rows above the base.
    const QPoint tip = FlipTipPosition(m_StepsPerTurn / 2);
    const int d = tip.y() - pageHeight - 20;
    m_StripHeight = std::max(d < 0 ? -d : 0, roomAbove);
    m_BaseY += m_StripHeight;

    {
        QMutexLocker lock(&m_BackBufferLock);
        if (m_pStripImage) {
            const QSize before = m_pRestingImage->GetImage()->size();
            m_pStripImage->Resize(w, m_StripHeight, false);
            // Every layout draws the background again for its new size at
            // once; scaling the old one as well would be drawn over.
            QImage* background = m_pBackgroundImage->GetImage();
            const QImage oldBackground = *background;
            m_pBackgroundImage->Resize(w, h, false);
            if (background->size() != oldBackground.size())
                m_BackgroundBeforeResize = oldBackground;
            m_pRestingImage->Resize(w, h + m_StripHeight, false);
            // Every frame starts from a copy of the resting raster, the
            // first from a whole one: the frame raster is not filled, and
            // its fresh memory is not written before the cover is shown.
            if (m_FrameMemoryFaulted.valid())
                m_FrameMemoryFaulted.wait();
            m_pFrameImage->ResizeUnwritten(w, h + m_StripHeight);
            if (m_pRestingImage->GetImage()->size() != before) {
                ++m_RasterMakes;
                m_FrameMemoryFaulted = std::future<void>();
            }
        }
        m_FrameDrawnRect = QRect();
        m_FrameChangedRect = QRect();
        m_FrameAllChanged = true;
    }

    m_SavedCanvasRect = QRect(0, 0, w, m_StripHeight);
    if (m_pCanvasWindow)
        m_pCanvasWindow->setGeometry(m_SavedCanvasRect);
}

void CFlipGL::PrefaultFrameRaster()
{
    if (!m_pFrameImage || m_FrameMemoryFaulted.valid())
        return;
    m_FrameMemoryFaulted = FaultInAhead(*m_pFrameImage->GetImage());
}

void CFlipGL::SetBookBackground(QString path, int colour, bool tiled)
{
    if (!m_pBackgroundImage)
        return;
    CFlipImage* background = m_pBackgroundImage.get();
    RasterLocker lock(background);
    QImage* raster = background->GetImage();
    const QImage beforeResize = std::exchange(m_BackgroundBeforeResize, QImage());
    // The same background at the same size is in the raster already (each
    // layout sets it, and an album's opening lays the book out): it is not
    // read and scaled again unless its file changed.
    const QFileInfo file(path);
    const QString key = QStringLiteral("%1|%2|%3|%4x%5|%6|%7")
                            .arg(path)
                            .arg(colour)
                            .arg(tiled ? 1 : 0)
                            .arg(raster->width())
                            .arg(raster->height())
                            .arg(colour == kBackgroundPicture ? file.lastModified().toMSecsSinceEpoch() : 0)
                            .arg(colour == kBackgroundPicture ? file.size() : 0);
    if (key == m_BackgroundKey && raster->cacheKey() == m_BackgroundRasterKey)
        return;
    m_BackgroundKey.clear();

    if (colour == kBackgroundPicture) {
        QImage picture = ReadNamedPicture(path, NamedFileKind::Texture);
        if (!picture.isNull())
            picture = picture.convertToFormat(QImage::Format_RGB32);
        if (!tiled) {
            // A picture that cannot be read pastes nothing: the old
            // background stays, stretched to a new size.
            if (picture.isNull()) {
                background->StretchFrom(beforeResize);
                return;
            }
            background->StretchFrom(picture);
            RememberBackground(key);
        } else {
            // Refused as a brush when it cannot be read: the fill then uses
            // the raster's current brush.
            QImage* previous = background->SetBrush(&picture);
            background->FillRect(0, 0, raster->width(), raster->height());
            background->SetBrush(previous);
            RememberBackground(key);
        }
        return;
    }

    const int previous = background->SetBrush(colour);
    background->FillRect(0, 0, raster->width(), raster->height());
    background->SetBrush(previous);
    RememberBackground(key);
}

void CFlipGL::RememberBackground(const QString& key)
{
    m_BackgroundKey = key;
    m_BackgroundRasterKey = m_pBackgroundImage->GetImage()->cacheKey();
}

void CFlipGL::Clear(_ESide, bool)
{
    if (!m_pRestingImage)
        return;
    QMutexLocker baseLock(&m_BackBufferLock);
    // The base under turning pages is redrawn: the next frame starts from
    // all of it.
    m_FrameAllChanged = true;
    {
        // Also while the canvas window is up: a side the book is redrawn
        // without (the front cover's left, the back cover's right) would
        // keep the page it showed before.
        RasterLocker lock(m_pBackgroundImage.get());
        m_pRestingImage->Paste(m_pBackgroundImage->GetImage(), 0, m_StripHeight, 0, 0, -1, -1);
    }
    if (m_Canvas != m_View && m_StripHeight > 0) {
        RasterLocker lock(m_pStripImage.get());
        m_pRestingImage->Paste(m_pStripImage->GetImage(), 0, 0, 0, 0, -1, m_StripHeight);
    }
}

void CFlipGL::DrawBookPage(CPageParameters* left, CPageParameters* right, _ESide)
{
    if (!m_pRestingImage)
        return;
    CPageParameters* const records[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        CPageParameters* record = records[side];
        if (!record || !record->m_Drawn)
            continue;
        const int v = record->m_CoverOverhang;
        const bool isLeft = side == 0;
        const int x = isLeft ? m_SpineX - m_PageWidth - v : m_SpineX;
        const int y = m_BaseY - m_PageHeight - v;

        if (CFlipImage* picture = record->m_OrigImage) {
            RasterLocker lock(picture);
            m_pRestingImage->Paste(picture->GetImage(), x, y, 0, 0, -1, -1);
        }
        DrawPageNumber(record, m_pRestingImage.get(), x, m_BaseY - m_PageHeight);
        DrawPageFileName(record, m_pRestingImage.get(), x, m_BaseY - m_PageHeight);

        const int xOuter = isLeft ? x : m_SpineX + m_PageWidth + v;
        DrawPageOutline(xOuter, y, m_BaseY + v, record->m_Centerfold != 0, record->m_Cover != 0);
    }
}

void CFlipGL::DrawPageOutline(int xOuter, int yTop, int yBottom, bool centerfold, bool cover)
{
    if (!m_pRestingImage)
        return;
    CFlipImage* raster = m_pRestingImage.get();
    raster->MoveTo(m_SpineX, yTop);
    raster->SetBrush(cover ? kCoverEdge : kPageTopEdge);
    raster->LineTo(xOuter, yTop);
    raster->SetBrush(cover ? kCoverEdge : kPageEdge);
    raster->LineTo(xOuter, yBottom);
    raster->LineTo(m_SpineX, yBottom);
    if (!centerfold) {
        raster->SetBrush(kSpineLine);
        raster->LineTo(m_SpineX, yTop);
    }
}

void CFlipGL::DrawLine(int x1, int y1, int x2, int y2, int colour, bool onResting)
{
    QMutexLocker lock(&m_BackBufferLock);
    CFlipImage* raster = onResting ? m_pRestingImage.get() : m_pFrameImage.get();
    if (!raster)
        return;
    const int previous = raster->SetBrush(colour);
    raster->MoveTo(x1, y1);
    raster->LineTo(x2, y2);
    raster->SetBrush(previous);
    if (!onResting)
        FrameDrawn(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QPoint(std::max(x1, x2), std::max(y1, y2))));
}

void CFlipGL::SwapBackBuffer(bool toBack)
{
    QMutexLocker lock(&m_BackBufferLock);
    if (!m_pFrameImage)
        return;
    if (toBack) {
        // The base under the pages changed everywhere.
        m_FrameAllChanged = true;
        return;
    }
    CopyBlock(*m_pRestingImage, *m_pFrameImage, m_pFrameImage->GetImage()->rect());
    m_FrameDrawnRect = QRect();
    m_FrameChangedRect = m_pFrameImage->GetImage()->rect();
    m_FrameAllChanged = false;
}

void CFlipGL::ClearFlips()
{
    QMutexLocker lock(&m_BackBufferLock);
    if (!m_pFrameImage)
        return;
    QImage* frame = m_pFrameImage->GetImage();
    if (m_FrameAllChanged) {
        CopyBlock(*m_pRestingImage, *m_pFrameImage, frame->rect());
        m_FrameChangedRect = frame->rect();
        m_FrameAllChanged = false;
    } else if (!m_FrameDrawnRect.isEmpty()) {
        // Everything else of the frame is still the base.
        CopyBlock(*m_pRestingImage, *m_pFrameImage, m_FrameDrawnRect);
        m_FrameChangedRect |= m_FrameDrawnRect;
    }
    m_FrameDrawnRect = QRect();
}

void CFlipGL::FrameDrawn(const QRect& rect)
{
    QMutexLocker lock(&m_BackBufferLock);
    if (!m_pFrameImage)
        return;
    const QRect r = rect & m_pFrameImage->GetImage()->rect();
    if (r.isEmpty())
        return;
    m_FrameDrawnRect |= r;
    m_FrameChangedRect |= r;
}

QRect CFlipGL::TakeFrameChangedRect()
{
    QMutexLocker lock(&m_BackBufferLock);
    const QRect r = m_FrameChangedRect;
    m_FrameChangedRect = QRect();
    return r;
}

void CFlipGL::EnableFlipCanvas(QPoint viewTopLeft, QWidget*, bool)
{
    CFlipForm* window = m_pCanvasWindow.get();
    if (!window)
        return;
    window->setGeometry(m_SavedCanvasRect);
    const QPoint at = window->geometry().topLeft();
    const QSize size = window->geometry().size();
    const QPoint target(viewTopLeft.x(), viewTopLeft.y() - m_StripHeight);
    if (target != at)
        window->move(target);

    // The first frame of a turn is shown whole.
    m_ShowingFrames = false;

    if (m_StripHeight <= 0)
        return;
    QImage grab = GrabDesktop(QRect(target, size));
    if (grab.isNull())
        return;
    {
        QMutexLocker baseLock(&m_BackBufferLock);
        RasterLocker lock(m_pStripImage.get());
        m_pStripImage->Paste(&grab, 0, 0, 0, 0, -1, -1);
        m_pRestingImage->Paste(m_pStripImage->GetImage(), 0, 0, 0, 0, -1, m_StripHeight);
        m_FrameAllChanged = true;
    }
    window->m_Picture = m_pStripImage->GetImage();
    m_Canvas = window;
    window->show();
}

void CFlipGL::DisableFlipCanvas()
{
    CFlipForm* window = m_pCanvasWindow.get();
    if (!window)
        return;
    m_SavedCanvasRect = window->geometry();
    window->m_Picture = nullptr;
    window->hide();
    CMacCursor::UnsetCursor();
}

void CFlipGL::RestoreCanvas()
{
    m_Canvas = m_View;
    m_ShowingFrames = false;
}

void CFlipGL::OnDraw(QPaintEvent* e)
{
    if (!m_View || !m_pRestingImage)
        return;
    CFlipForm* window = m_pCanvasWindow.get();
    const bool windowUp = window && m_Canvas == window;
    // While pages turn the frame is what the screen shows, also when it
    // stays inside the view because the strip could not be put up. Until a
    // turn's first frame is shown, the screen shows the resting book (the
    // strip's grab on top) and the frame raster holds an older frame, or
    // nothing yet.
    const QImage* source = m_ShowingFrames ? m_pFrameImage->GetImage() : m_pRestingImage->GetImage();
    const QRect whole(0, 0, source->width(), source->height());
    const QRect rect = e ? e->rect() : whole;
    if (windowUp)
        ShowPart(window, source, 0, rect);
    ShowPart(m_View, source, m_StripHeight, rect);
}

void CFlipGL::ShowFrame()
{
    if (!m_View || !m_pFrameImage)
        return;
    const QImage* frame = m_pFrameImage->GetImage();
    QRect changed = TakeFrameChangedRect();
    if (!m_ShowingFrames) {
        // The screen still shows the resting book, not the last frame.
        changed = frame->rect();
        m_ShowingFrames = true;
    }
    if (changed.isEmpty())
        return;
    CFlipForm* window = m_pCanvasWindow.get();
    if (window && m_Canvas == window)
        ShowPart(window, frame, 0, changed & QRect(0, 0, frame->width(), m_StripHeight));
    ShowPart(m_View, frame, m_StripHeight, changed.translated(0, -m_StripHeight));
}

void CFlipGL::ShowPart(QWidget* target, const QImage* image, int rowOffset, const QRect& rect)
{
    if (!target || !image || image->isNull())
        return;
    const QRect part = rect & target->rect() & image->rect().translated(0, -rowOffset);
    if (part.isEmpty())
        return;
    if (target->testAttribute(Qt::WA_WState_InPaintEvent)) {
        QPainter painter(target);
        painter.drawImage(part.topLeft(), *image, part.translated(0, rowOffset));
        return;
    }
    if (!target->isVisible())
        return;
    // Widgets are painted only from their paint events: an immediate repaint
    // of just this rectangle, which eventFilter paints from the picture.
    m_Pending = PendingPaint{target, image, rowOffset};
    target->repaint(part);
    m_Pending = PendingPaint();
}

bool CFlipGL::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !m_Pending.m_Target || watched != m_Pending.m_Target)
        return false;
    QWidget* target = m_Pending.m_Target;
    const QImage* image = m_Pending.m_Image;
    const int rowOffset = m_Pending.m_RowOffset;
    const QRect available = target->rect() & image->rect().translated(0, -rowOffset);
    QPainter painter(target);
    for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
        const QRect part = r & available;
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), *image, part.translated(0, rowOffset));
    }
    return true;
}

void CFlipGL::customEvent(QEvent* event)
{
    if (event->type() != CustomEvent::FrameReady)
        return;
    {
        // The frame lock is held while the frame is shown, so the thread can
        // give a frame up only before or after, never halfway.
        QMutexLocker lock(&m_FrameLock);
        const auto* numbered = dynamic_cast<const CThreadMessageEvent*>(event);
        if (numbered && int(numbered->m_Param1) != m_FrameNumber)
            return; // a frame given up: the raster is no longer this frame
        ShowFrame();
        m_FrameDone = 1;
    }
    {
        // Taken once so that a thread between its check and its wait is
        // already waiting when it is woken.
        QMutexLocker shown(&m_FrameShownMutex);
    }
    m_FrameShown.wakeAll();
}

int CFlipGL::PostFrame()
{
    int frame = 0;
    {
        QMutexLocker lock(&m_FrameLock);
        m_FrameDone = 0;
        frame = ++m_FrameNumber;
    }
    QCoreApplication::postEvent(this, new CThreadMessageEvent(CustomEvent::FrameReady,
                                                              static_cast<unsigned long>(frame), 0));
    return frame;
}

bool CFlipGL::WaitFrameShown(int frame, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    QMutexLocker shown(&m_FrameShownMutex);
    for (;;) {
        {
            QMutexLocker lock(&m_FrameLock);
            if (m_FrameDone == 1 || m_FrameNumber != frame)
                return m_FrameDone == 1;
            if (waited.elapsed() >= limitMs) {
                ++m_FrameNumber;
                qWarning("CFlipGL: frame not shown within %d ms; given up", limitMs);
                return false;
            }
        }
        m_FrameShown.wait(&m_FrameShownMutex, QDeadlineTimer(10));
    }
}

void CFlipGL::DrawPageNumber(CPageParameters* record, CFlipImage* raster, int x, int y)
{
    if (m_Labels)
        m_Labels->DrawPageNumber(record, raster, x, y);
}

void CFlipGL::DrawPageFileName(CPageParameters* record, CFlipImage* raster, int x, int y)
{
    if (m_Labels)
        m_Labels->DrawPageFileName(record, raster, x, y);
}

void CFlipGL::LockBackBuffer(int)
{
    m_BackBufferLock.lock();
}

void CFlipGL::ReleaseBackBuffer()
{
    m_BackBufferLock.unlock();
}
