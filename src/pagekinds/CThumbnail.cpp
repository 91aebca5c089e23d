#include "pagekinds/CThumbnail.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QMargins>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QTransform>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/JpegFirstScan.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPgWidget.h"
#include "flipview/IFullScreenPages.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "pagekinds/CLineEdit.h"
#include "pagekinds/CwOverview.h"

namespace {

// Pixels a paste onto a page raster leaves out: the caption's background.
constexpr unsigned ovCaptionKey = 0x00FFFFFFu;

// A box outlined on the pixels from (x, y) to (x + w - 1, y + h - 1).
void ovDrawBox(QPainter* painter, int x, int y, int w, int h)
{
    painter->drawRect(QRect(x, y, w - 1, h - 1));
}

bool ovContentChanged(IContent* content)
{
    return content != nullptr && content->GetContentChange();
}

QSize ovHeaderSize(const QString& path)
{
    return NamedPictureSize(path);
}

// The caption as it fits into width pixels in font: a name too long for the
// strip keeps its beginning and ends in an ellipsis, instead of being centred
// and cut at both ends.
QString ovCaptionText(const QString& name, const QFontMetrics& metrics, int width)
{
    return metrics.elidedText(name, Qt::ElideRight, qMax(0, width));
}

// The caption strip's rows outside the caption's line: two above it, one
// below it before the frame line.
constexpr int ovCaptionRoomAbove = 2;
constexpr int ovCaptionRoomBelow = 1;

// How many rows the glyphs of text reach above and below a line of height
// rows that shows it centred: an accented capital ("É") rises above the
// font's ascent, and cut at the line's top it reads as another letter. At
// most the caption strip's room.
QMargins ovCaptionOverhang(const QFontMetrics& metrics, const QString& text, int height)
{
    const QRect ink = metrics.tightBoundingRect(text);
    // A pixel of smoothing around the glyphs' outlines.
    const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const int above = -(baseline + ink.top() - 1);
    const int below = baseline + ink.bottom() + 1 - (height - 1);
    return QMargins(0, std::clamp(above, 0, ovCaptionRoomAbove), 0, std::clamp(below, 0, ovCaptionRoomBelow));
}

} // namespace

CThumbnail::CThumbnail(QObject* parent, IContent* content)
    : CIdxObject(content, qobject_cast<QWidget*>(parent))
{
    if (m_pContent != nullptr)
        m_pContent->_AddRef();
    m_CacheKey = UrlOf(content);
    if (!m_CacheKey.isEmpty())
        m_Thumbnail.reset(CThumbnailCache::getImage(m_CacheKey));
}

CThumbnail::~CThumbnail()
{
    if (m_Thumbnail && !m_CacheKey.isEmpty())
        CThumbnailCache::setImage(m_CacheKey, m_Thumbnail.release());
    // A page deleted while the entry showed it goes now.
    if (IContent* content = std::exchange(m_pContent, nullptr))
        content->_Release();
}

QSize CThumbnail::AreaSize() const
{
    return QSize(m_width - 1, m_height - m_CaptionHeight - 4);
}

QRect CThumbnail::ImageRect() const
{
    return QRect(QPoint(1, m_CaptionHeight + 4), QPoint(m_width - 1, m_height - 1));
}

void CThumbnail::UpdateRect()
{
    repaint();
}

QString CThumbnail::GetFileName()
{
    return getName();
}

int CThumbnail::DragMode()
{
    return 1;
}

bool CThumbnail::IsPageFile(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("ptk");
}

QSize CThumbnail::FitSize(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty())
        return QSize(0, 0);
    int fw = picture.width() < area.width() ? picture.width() : area.width();
    int fh = picture.height() < area.height() ? picture.height() : area.height();
    const double a = double(picture.width()) / double(picture.height());
    if (fh * a > fw)
        fh = int(fw / a);
    if (fw / a > fh)
        fw = int(fh * a);
    // A sliver of a picture still shows as one pixel.
    return QSize(qMax(fw, 1), qMax(fh, 1));
}

void (*CThumbnail::s_ReadBegins)(const QString& path) = nullptr;

QImage CThumbnail::ReadFitted(const QString& path, QSize area, QSize* original)
{
    if (s_ReadBegins != nullptr)
        s_ReadBegins(path);
    CNamedPictureReader named(path);
    QImageReader& reader = named.reader();
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        // Decoding straight to the fitted size spares the full-size picture;
        // JPEG decodes at a fraction of its size.
        const QSize fit = FitSize(size, area);
        if (!fit.isEmpty() && fit != size)
            reader.setScaledSize(fit);
    }
    // A progressive JPEG small enough shows from its first scan; any other
    // read takes its turn with the reads where the file is decoded from a
    // buffer of the whole picture (a progressive JPEG read larger).
    QImage picture;
    if (!ReadJpegFromFirstScan(reader, &picture) && !ReadPictureInTurn(reader, &picture))
        return QImage();
    if (original != nullptr)
        *original = size.isValid() && !size.isEmpty() ? size : picture.size();
    return picture;
}

bool CThumbnail::AlreadyLoaded()
{
    QMutexLocker lock(&m_Mutex);
    return m_FullPicture != nullptr || m_Thumbnail != nullptr || m_Finished != 0;
}

bool CThumbnail::LoadBmp(bool force)
{
    SPictureRead read;
    switch (StartLoad(force, &read)) {
    case eNothingToRead:
        return false;
    case ePageFileToRender:
        return true;
    case ePictureToRead:
        break;
    }
    QSize original;
    QImage picture = ReadFitted(read.m_Path, read.m_Area, &original);
    return FinishLoad(read, std::move(picture), original);
}

CThumbnail::ELoadStart CThumbnail::StartLoad(bool force, SPictureRead* read)
{
    const bool changed = ovContentChanged(m_pContent);
    QMutexLocker lock(&m_Mutex);
    if (force || changed)
        m_FullPicture.reset();
    if (m_FullPicture)
        return eNothingToRead;
    // A free-form page is rendered on the GUI thread.
    if (IsPageFile(m_CacheKey)) {
        m_FullPicture = std::make_unique<QImage>();
        m_FullSize = QSize();
        return ePageFileToRender;
    }
    read->m_Path = m_CacheKey;
    read->m_Area = AreaSize();
    read->m_Serial = m_ReadSerial;
    return ePictureToRead;
}

bool CThumbnail::FinishLoad(const SPictureRead& read, QImage picture, QSize original)
{
    QMutexLocker lock(&m_Mutex);
    // Rotate read the file anew meanwhile and made the thumbnail from it.
    if (read.m_Serial != m_ReadSerial)
        return false;
    m_FullPicture = std::make_unique<QImage>(std::move(picture));
    if (m_FullPicture->isNull()) {
        m_FullSize = QSize();
        m_Finished = 1;
        return false;
    }
    m_FullSize = original;
    return true;
}

QImage CThumbnail::AreaBackground()
{
    if (m_pContent == nullptr || !m_pContent->Supported(QStringLiteral("IContentUrl")))
        return QImage();
    auto* list = qobject_cast<CPgWidget*>(m_Parent);
    auto* overview = list != nullptr ? qobject_cast<CwOverview*>(list->m_PageWidget) : nullptr;
    return overview != nullptr ? overview->PageBackground(m_pContent, AreaSize()) : QImage();
}

void CThumbnail::AfterLoaded()
{
    QMutexLocker lock(&m_Mutex);
    MakeThumbnail(false);
}

void CThumbnail::MakeThumbnail(bool remake)
{
    const QSize area = AreaSize();
    if (area.isEmpty() || !m_FullPicture)
        return;
    const bool changed = ovContentChanged(m_pContent);
    QImage work(area, QImage::Format_RGB32);
    work.fill(Qt::white);
    const QImage background = AreaBackground();
    if (!background.isNull()) {
        QPainter painter(&work);
        painter.drawImage(0, 0, background);
    }
    if (m_FullPicture->isNull() && (m_Finished == 0 || changed)) {
        if (IFullScreenPages* pages = FullScreenPages())
            pages->getFullScreenPtkPage(m_CacheKey, m_FullPicture.get(), &work, area);
        m_FullSize = m_FullPicture->size();
        m_Finished = 1;
    }
    if (m_FullPicture->isNull())
        return;
    const QSize fit = FitSize(m_FullSize.isEmpty() ? m_FullPicture->size() : m_FullSize, area);
    if (m_Thumbnail) {
        const bool keep = !remake && !changed && qAbs(double(m_Thumbnail->width()) / fit.width() - 1.0) <= 0.00001;
        if (!keep)
            m_Thumbnail.reset();
    }
    if (!m_Thumbnail) {
        QImage fitted = m_FullPicture->size() == fit
                            ? *m_FullPicture
                            : m_FullPicture->scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted = fitted.convertToFormat(QImage::Format_RGB32);
        {
            QPainter painter(&work);
            painter.drawImage((area.width() - fit.width()) / 2, (area.height() - fit.height()) / 2, fitted);
        }
        m_Thumbnail = std::make_unique<QImage>(std::move(work));
    }
    m_FullPicture.reset();
    if (m_pContent != nullptr)
        m_pContent->SetContentChange(false);
}

void CThumbnail::AfterCreated()
{
    const QString name = getName();
    QFont font;
    const QRect bounds = GetStrRect(name, m_width - 2, font);
    if (!bounds.isValid() || m_width - 2 <= 0)
        return;
    const QFontMetrics metrics(font);
    const QString shown = ovCaptionText(name, metrics, m_width - 2);
    const QMargins overhang = ovCaptionOverhang(metrics, shown, bounds.height());
    QPixmap pixmap(m_width - 2, bounds.height() + overhang.top() + overhang.bottom());
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setFont(font);
        painter.drawText(QRect(0, overhang.top(), pixmap.width(), bounds.height()), Qt::AlignCenter | Qt::TextDontClip,
                         shown);
    }
    m_CaptionRise = overhang.top();
    m_CaptionImage = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    ProcessTransparentImage(&pixmap, &m_CaptionImage);
}

void CThumbnail::Rename()
{
    {
        QMutexLocker lock(&m_Mutex);
        m_CacheKey = UrlOf(m_pContent);
    }
    AfterCreated();
}

void CThumbnail::EditRename()
{
    if (m_pLineEdit == nullptr)
        return;
    m_pLineEdit->hide();
    m_pLineEdit->setParent(m_Parent);
    m_pLineEdit->move(0, 0);
    m_pLineEdit->setGeometry(m_x, m_y, m_width, m_CaptionHeight + 4);
    m_pLineEdit->show();
    m_pLineEdit->setFocus();
}

void CThumbnail::Rotate(int turnedDegrees)
{
    QMutexLocker lock(&m_Mutex);
    ++m_ReadSerial;
    QSize turnedSize;
    QImage turned = TurnedPicture(turnedDegrees, &turnedSize);
    if (!turned.isNull()) {
        // Its own picture turned: read again, a photograph would hold the
        // command for as long as its decode takes.
        m_FullSize = turnedSize;
        m_FullPicture = std::make_unique<QImage>(std::move(turned));
    } else {
        m_FullSize = QSize();
        m_FullPicture = std::make_unique<QImage>(ReadFitted(m_CacheKey, AreaSize(), &m_FullSize));
    }
    // The file was rewritten: a thumbnail of the same width may still show
    // the old picture, so it is always made anew.
    MakeThumbnail(true);
}

QImage CThumbnail::TurnedPicture(int turnedDegrees, QSize* turnedSize) const
{
    if (turnedDegrees != 90 && turnedDegrees != 180 && turnedDegrees != 270)
        return QImage();
    const QSize area = AreaSize();
    if (!m_Thumbnail || m_Thumbnail->size() != area)
        return QImage();
    // The thumbnail holds the picture centred at its fit. One taken over
    // from the cache came without the size of the file's picture, which the
    // turned file's header gives.
    const bool quarter = turnedDegrees != 180;
    const QSize before = !m_FullSize.isEmpty() ? m_FullSize
                         : quarter            ? ovHeaderSize(m_CacheKey).transposed()
                                              : ovHeaderSize(m_CacheKey);
    if (before.isEmpty())
        return QImage();
    const QSize fit = FitSize(before, area);
    const QRect shown(QPoint((area.width() - fit.width()) / 2, (area.height() - fit.height()) / 2), fit);
    *turnedSize = quarter ? before.transposed() : before;
    return m_Thumbnail->copy(shown).transformed(QTransform().rotate(turnedDegrees));
}

// ---------------------------------------------------------------------------
// Drawing

void CThumbnail::DrawToCanvas(int x, int y, CFlipImage* raster, QPainter* painter)
{
    if (raster == nullptr && painter == nullptr)
        return;
    TextTo(painter, raster, m_Highlight, x + 1, y + 2);
    ImageTo(painter, raster, m_Highlight, x, y + m_CaptionHeight + 3);
}

void CThumbnail::TextTo(QPainter* painter, CFlipImage* raster, int highlight, int tx, int ty)
{
    if (painter == nullptr) {
        if (raster != nullptr && !m_CaptionImage.isNull())
            raster->PasteTransparent(&m_CaptionImage, tx, ty - m_CaptionRise, ovCaptionKey);
        return;
    }
    const QString name = GetFileName();
    QFont font = painter->font();
    const QRect bounds = GetStrRect(name, m_width - 2, font);
    if (!bounds.isValid())
        return;
    QColor fill = Qt::white;
    QColor text = Qt::black;
    if (highlight != -1) {
        fill = Qt::black;
        text = Qt::white;
    }
    const bool batch = getBatchSelected();
    const bool cut = getCutMode();
    if (batch) {
        fill = m_HoverPart == 1 ? QColor(Qt::magenta) : QColor(Qt::blue);
        text = Qt::black;
    }
    if (cut) {
        fill = Qt::magenta;
        text = Qt::black;
    }
    const QPen saved = painter->pen();
    if (batch || cut || m_HoverPart == 1) {
        painter->setPen(QPen(text, 0, Qt::SolidLine));
        painter->fillRect(QRect(tx, ty, m_width - 2, bounds.height()), fill);
    }
    const QRect box(QPoint(tx, ty), QPoint(tx + m_width - 3, ty + bounds.height() - 1));
    // Not clipped to the line: a glyph that rises above it stays whole.
    painter->drawText(box, Qt::AlignCenter | Qt::TextDontClip,
                      ovCaptionText(name, painter->fontMetrics(), box.width()));
    painter->setPen(saved);
}

void CThumbnail::ImageTo(QPainter* painter, CFlipImage* raster, int /*highlight*/, int ix, int iy)
{
    const int w = m_width;
    const int h = m_height;
    const int c = m_CaptionHeight;
    const QSize area = AreaSize();
    if (m_Thumbnail) {
        const int dx = (area.width() - m_Thumbnail->width()) / 2;
        const int dy = (area.height() - m_Thumbnail->height()) / 2;
        if (raster != nullptr)
            raster->Paste(m_Thumbnail.get(), ix + dx + 1, iy + dy + 1, 0, 0, -1, -1);
        else if (painter != nullptr)
            painter->drawImage(ix + dx + 1, iy + dy + 1, *m_Thumbnail);
    } else if (!area.isEmpty()) {
        // No picture yet (or none to read): a clean white area inside the
        // frame, whatever the page picture under it still showed.
        const QRect empty(QPoint(ix + 1, iy + 1), area);
        if (raster != nullptr) {
            const int saved = raster->SetBrush(int(0xFFFFFFFFu));
            raster->FillRect(empty);
            raster->SetBrush(saved);
        } else if (painter != nullptr) {
            painter->fillRect(empty, Qt::white);
        }
    }
    if (raster != nullptr) {
        const int saved = raster->SetBrush(int(0xFF000000u));
        raster->MoveTo(ix, iy);
        raster->LineTo(ix + w, iy);
        raster->LineTo(ix + w, iy + h - c - 3);
        raster->LineTo(ix, iy + h - c - 3);
        raster->LineTo(ix, iy);
        raster->LineTo(ix, iy - c - 3);
        raster->LineTo(ix + w, iy - c - 3);
        raster->LineTo(ix + w, iy);
        raster->SetBrush(saved);
        return;
    }
    if (painter == nullptr)
        return;
    const QPen saved = painter->pen();
    if (getCutMode())
        painter->setPen(QPen(Qt::magenta, 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    ovDrawBox(painter, ix, iy - c - 3, w + 1, c + 4);
    if (m_HoverPart == 2) {
        painter->setPen(QPen(Qt::blue, 2, Qt::SolidLine));
        ovDrawBox(painter, ix + 1, iy, w, h - c - 3);
    } else {
        ovDrawBox(painter, ix, iy, w + 1, h - c - 2);
    }
    painter->setPen(saved);
}

// ---------------------------------------------------------------------------
// The mouse

bool CThumbnail::InCaption(QPoint p) const
{
    return m_x <= p.x() && p.x() <= m_x + m_width - 1 && m_y <= p.y() && p.y() <= m_y + m_CaptionHeight + 2;
}

bool CThumbnail::HandleMouseMove(QMouseEvent* e)
{
    if (CIdxObject::HandleMouseMove(e))
        return true;
    const QPoint p = e->position().toPoint();
    if (!isMouseIn(p)) {
        if (m_HoverPart != -1) {
            m_Highlight = -1;
            repaint();
        }
        m_HoverPart = -1;
        return false;
    }
    const int part = InCaption(p) ? 1 : 2;
    const bool due = m_HoverPart != part;
    if (due)
        m_Highlight = 1;
    m_HoverPart = part;
    // Only the program's own application object can turn the feedback off.
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    if (application == nullptr || application->m_CursorFeedback)
        CMacCursor::SetCursor(part == 1 ? m_CaptionCursorId : m_PictureCursorId);
    if (due)
        repaint();
    return true;
}

void CThumbnail::PointerLeft()
{
    if (m_HoverPart == -1)
        return;
    m_HoverPart = -1;
    m_Highlight = -1;
    repaint();
}

bool CThumbnail::HandleMouseDown(QMouseEvent* e)
{
    return CIdxObject::HandleMouseDown(e);
}

bool CThumbnail::HandleMouseClick(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return true;
    const QPoint p = e->position().toPoint();
    if (!isMouseIn(p))
        return false;
    if (InCaption(p)) {
        if (!(e->modifiers() & Qt::ShiftModifier))
            CIdxObject::HandleMouseClick(e);
        return true;
    }
    if (e->modifiers() == Qt::NoModifier) {
        CFullScreen::setContent(m_pContent);
        CFullScreen::LoadAll();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Printing

void CThumbnail::PrintToPrinter(QPainter* printer, QRect rect, double s)
{
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int c = m_CaptionHeight;
    const int th = int(c * s);
    const QRect captionBox(QPoint(l + 1, t + 2), QPoint(r - 1, t + 1 + th));
    printer->drawText(captionBox, Qt::AlignCenter | Qt::TextDontClip,
                      ovCaptionText(getName(), printer->fontMetrics(), captionBox.width()));

    // Read apart from the entry's own pictures, which a load pass may be
    // filling meanwhile, and only as large as it is printed.
    const QString path = m_CacheKey;
    const QSize area = AreaSize();
    QImage picture;
    QSize original;
    if (IsPageFile(path)) {
        if (IFullScreenPages* pages = FullScreenPages())
            pages->getFullScreenPtkPage(path, &picture, nullptr, QSize(0, 0));
        original = picture.size();
    } else {
        original = ovHeaderSize(path);
        const QSize fit = FitSize(original, area);
        const QSize printed(qMax(1, int(fit.width() * s)), qMax(1, int(fit.height() * s)));
        picture = ReadFitted(path, printed, nullptr);
        if (original.isEmpty())
            original = picture.size();
    }
    if (!picture.isNull()) {
        const QSize fit = FitSize(original, area);
        const int dx = (area.width() - fit.width()) / 2;
        const int dy = (area.height() - fit.height()) / 2;
        PrintImageToPrinter(QPoint(int(s * (dx + 1) + l), int(s * (c + dy + 4) + t)), picture, printer,
                            QSize(int(fit.width() * s), int(fit.height() * s)));
    }

    const int cy = t + int(s * c + 3.0);
    QPolygon frame;
    frame << QPoint(l, t) << QPoint(r + 1, t) << QPoint(r + 1, cy) << QPoint(l, cy) << QPoint(l, t) << QPoint(l, cy)
          << QPoint(l, b + 1) << QPoint(r + 1, b + 1) << QPoint(r + 1, cy);
    printer->drawPolyline(frame);
}
