/*
 * Draws one picture on a page preview and, through the same PrintImage, on the printer. The mouse
 * handlers change m_Pos, m_PicWidth and m_PicHeight, which are preview pixels;
 * ComputeRealPosAndSize scales them to printer units when the page is printed. In template mode
 * the label sheet gives the places instead and the mouse does nothing. A width of 0 means the
 * picture is not fitted yet, and the next paint fits it. Repaints use reduced copies of the
 * picture, while the printer gets the full one.
 */
#include "tools/CPrintingImage.h"

#include <algorithm>
#include <cmath>

#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QTransform>

#include "Kernel/FileImageServices.h"
#include "Kernel/Numbers.h"
#include "tools/CPhotoPrint.h"
#include "tools/CPrintTemplate.h"

// PrintableArea takes each margin off both sides, so the preview is symmetrical whatever the
// printer's right and bottom margins are.
int PRINTMARGINX = 5;
int PRINTMARGINY = 5;

namespace {

// More labels across or down than any sheet holds; a file asking for more
// would keep the painter busy for nothing.
constexpr int kMaxLabelCount = 100;
// The mouse's reach around the resize handle and inside the picture's edges.
constexpr int kEdge = 2;
// The smallest side, in preview pixels, that a resize drag asks for and that Place accepts.
constexpr int kMinimumSide = 4;

// The largest box inside box with the given width-to-height aspect; an empty
// size when there is no aspect or no room.
QSize AspectFit(QSize box, double aspect)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(aspect > 0.0) || !std::isfinite(aspect) || box.width() <= 0 || box.height() <= 0)
        return QSize();
    const double boxAspect = double(box.width()) / double(box.height());
    // Only the side that is too long shrinks: a 200 x 100 box with aspect 1 becomes 100 x 100, a
    // 100 x 100 box with aspect 2 becomes 100 x 50. The cut to int can bring a side down to 0 for
    // a very narrow picture, so callers must expect an empty result.
    if (boxAspect > aspect)
        box.setWidth(int(box.height() * aspect));
    else if (boxAspect < aspect)
        box.setHeight(int(box.width() / aspect));
    return box;
}

double AspectOf(QSize size)
{
    // 0.0 stands for no aspect, which AspectFit answers with an empty size.
    return size.height() > 0 ? double(size.width()) / double(size.height()) : 0.0;
}

// A layout length as a whole number of units; false when it leaves 32 bits.
bool ToInt(double value, int& result)
{
    // Converting a double that int cannot hold is undefined, so the check has to come first.
    if (!FitsInt(value))
        return false;
    result = int(value);
    return true;
}

// The labels of a template that get a copy of the picture: every label for
// position 0, else the one the position counts to, row by row from 1.
QList<QPoint> PictureLabels(const CPrintTemplate& labels)
{
    // A zero or negative count yields no cells, as the loops do not run and the branch for a
    // single label asks for across > 0.
    const int across = std::min(labels.m_NumberAcross, kMaxLabelCount);
    const int down = std::min(labels.m_NumberDown, kMaxLabelCount);
    QList<QPoint> cells;
    if (labels.m_Position == 0) {
        for (int i = 0; i < across; ++i) {
            for (int j = 0; j < down; ++j)
                cells << QPoint(i, j);
        }
    } else if (labels.m_Position > 0 && across > 0) {
        // With 3 across and 4 down, position 5 gives index 4, so column 1 and row 1 counted from
        // 0. Position 13 would be row 4, which is past the last row, and no label gets the
        // picture.
        const int index = labels.m_Position - 1;
        if (index / across < down)
            cells << QPoint(index % across, index / across);
    }
    return cells;
}

} // namespace

CPrintingImage::CPrintingImage(QPixmap* pixmap, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_Pos(PRINTMARGINX, PRINTMARGINY), m_pPixmap(pixmap)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Without tracking, move events come only while a button is down and the cursor could not
    // change on hovering.
    setMouseTracking(true);
    // Every pixel is painted from the off-screen page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPrintingImage::~CPrintingImage()
{
    delete m_pPixmap;
}

void CPrintingImage::SetPicture(QPixmap* pixmap)
{
    delete m_pPixmap;
    m_pPixmap = pixmap;
    // Size 0 makes the next paint fit the new picture; m_Pos stays where it was.
    m_PicWidth = 0;
    m_PicHeight = 0;
    m_pScaledImage.reset();
    update();
}

bool CPrintingImage::HasPicture() const
{
    return m_pPixmap && m_pPixmap->width() > 0 && m_pPixmap->height() > 0;
}

CPhotoPrint* CPrintingImage::Dialog() const
{
    // The preview must be a direct child of the dialog. Under any other parent, such as a group
    // box, this is null and neither positions nor templates can be worked out.
    return qobject_cast<CPhotoPrint*>(parentWidget());
}

QSize CPrintingImage::PrintableArea() const
{
    // Zero or negative when the widget is no larger than its margins; callers have to allow for
    // that.
    return QSize(width() - 2 * PRINTMARGINX, height() - 2 * PRINTMARGINY);
}

const QImage& CPrintingImage::PreviewSource()
{
    // Large enough for the picture at any size the preview shows it, turned
    // or not; a smaller picture is kept as it is.
    const int side = std::max(width(), height());
    // The key changes with the pixmap and with the preview's longer side, so a new or rotated
    // picture and a resized preview both rebuild the copy. Needs a non-null m_pPixmap.
    const qint64 key = m_pPixmap->cacheKey() ^ (qint64(side) << 40);
    if (key != m_PreviewSourceKey || m_PreviewSource.isNull()) {
        const QImage full = m_pPixmap->toImage();
        m_PreviewSource = full.width() > side || full.height() > side
                              ? full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : full;
        m_PreviewSourceKey = key;
    }
    return m_PreviewSource;
}

void CPrintingImage::RebuildScaledImage()
{
    m_pScaledImage.reset();
    // The aspect is ignored because a resize drag may stretch the box freely until the button is
    // released.
    if (HasPicture() && m_PicWidth > 0 && m_PicHeight > 0)
        m_pScaledImage = std::make_unique<QImage>(
            PreviewSource().scaled(m_PicWidth, m_PicHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

const QImage& CPrintingImage::TemplatePreview(bool turned, QSize size)
{
    // Has to run before the comparison below, since it brings m_PreviewSourceKey up to date. One
    // cached copy is enough because the labels of a sheet share one size and turn.
    const QImage& source = PreviewSource();
    PreviewCopy& copy = m_TemplateCopy;
    if (copy.key != m_PreviewSourceKey || copy.turned != turned || copy.size != size || copy.image.isNull()) {
        const QImage upright = turned ? source.transformed(QTransform().rotate(90.0)) : source;
        copy = {m_PreviewSourceKey, turned, size, upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
    }
    return copy.image;
}

void CPrintingImage::FitToPrintable()
{
    const QSize fitted = HasPicture() ? AspectFit(PrintableArea(), AspectOf(m_pPixmap->size())) : QSize();
    // An empty QSize is -1 x -1, so it is raised to 0, the mark for an unfitted picture. m_Pos is
    // left alone.
    m_PicWidth = std::max(fitted.width(), 0);
    m_PicHeight = std::max(fitted.height(), 0);
    RebuildScaledImage();
}

void CPrintingImage::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_PicWidth == 0)
        FitToPrintable();
    QPixmap page(size());
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PrintImage(&painter, false, 0);
        if (!HasPicture())
            painter.drawText(page.rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("The picture cannot be read."));
    }
    QPainter(this).drawPixmap(0, 0, page);
}

void CPrintingImage::PrintImage(QPainter* painter, bool toPrinter, int unused)
{
    Q_UNUSED(unused);
    if (!HasPicture())
        return;
    if (m_TemplateMode) {
        PrintTemplate(painter, toPrinter);
        return;
    }
    if (!toPrinter) {
        if (m_pScaledImage)
            painter->drawImage(m_Pos, *m_pScaledImage);
        painter->setPen(Qt::DotLine);
        painter->drawRect(QRect(m_Pos, QSize(m_PicWidth, m_PicHeight)));
        return;
    }
    // The printer branch works from the full pixmap, not from m_pScaledImage, whose resolution is
    // only that of the screen.
    QSize realSize;
    QPoint realPos;
    if (ComputeRealPosAndSize(realSize, realPos))
        PrintImageToPrinter(realPos, m_pPixmap->toImage(), painter, realSize);
}

bool CPrintingImage::ComputeRealPosAndSize(QSize& realSize, QPoint& realPos) const
{
    const CPhotoPrint* dialog = Dialog();
    const QSize area = PrintableArea();
    if (!dialog || area.width() <= 0 || area.height() <= 0)
        return false;
    const QSize printable = dialog->Measures().printable;
    const qint64 pw = printable.width();
    const qint64 ph = printable.height();
    // The margin comes off before scaling: x 55 with margin 5, an area 200 wide and 2000 printable
    // units gives 50 * 2000 / 200 = 500. The 64-bit factors keep the products from overflowing.
    realPos = QPoint(int((m_Pos.x() - PRINTMARGINX) * pw / area.width()),
                     int((m_Pos.y() - PRINTMARGINY) * ph / area.height()));
    realSize = QSize(int(m_PicWidth * pw / area.width()), int(m_PicHeight * ph / area.height()));
    return true;
}

QSize CPrintingImage::PrintedSize()
{
    if (!HasPicture())
        return QSize();
    // Does the fit that the first paint would do, so the size can be asked for before the preview
    // has been painted.
    if (m_PicWidth == 0)
        FitToPrintable();
    QSize box;
    QPoint place;
    if (!ComputeRealPosAndSize(box, place))
        return QSize();
    return PrintedPictureSize(m_pPixmap->size(), box);
}

void CPrintingImage::PrintTemplate(QPainter* painter, bool toPrinter)
{
    const CPhotoPrint* dialog = Dialog();
    const CPrintTemplate* labels = dialog ? dialog->getSelectedTemplate() : nullptr;
    if (!labels || dialog->m_PageWidth <= 0 || width() <= 0)
        return;
    // Printer units per preview pixel; the printer draws in its own units.
    const double s = toPrinter ? 1.0 : double(dialog->m_PageWidth) / double(width());
    int boxWidth = 0;
    int boxHeight = 0;
    // With a page 2000 units wide on a 400 pixel preview, s is 5 and a 500 unit label becomes 100
    // pixels. The factor from the widths serves the heights too.
    if (!ToInt(labels->m_LabelWidth / s, boxWidth) || !ToInt(labels->m_LabelHeight / s, boxHeight))
        return;
    const QSize full = m_pPixmap->size();
    // Turned only when picture and label lie in opposite directions; a square picture or label
    // leaves it upright.
    const bool turned = (full.width() > full.height() && boxHeight > boxWidth)
                        || (full.height() > full.width() && boxWidth > boxHeight);
    const QSize picture = AspectFit(QSize(boxWidth, boxHeight), AspectOf(turned ? full.transposed() : full));
    const QSize page = toPrinter ? QSize(dialog->m_PageWidth, dialog->m_PageHeight) : size();
    if (!picture.isEmpty()) {
        for (const QPoint& cell : PictureLabels(*labels)) {
            // Centres the picture in its label. At s = 1, a label 100 wide, a picture 80 wide,
            // pitch 110 and side margin 10 put column 2 at 10 + 220 + 10 = 240.
            int x = 0;
            int y = 0;
            const bool placed =
                ToInt((labels->m_LabelWidth / s - picture.width()) * 0.5
                          + (cell.x() * labels->m_HorizontalPitch + labels->m_SideMargin) / s,
                      x)
                && ToInt((labels->m_LabelHeight / s - picture.height()) * 0.5
                             + (cell.y() * labels->m_VerticalPitch + labels->m_TopMargin) / s,
                         y);
            // A picture that touches or crosses the right or bottom page edge is left out, while
            // the other labels are still drawn.
            if (placed && qint64(x) + picture.width() < page.width() && qint64(y) + picture.height() < page.height())
                DrawLabelPicture(painter, toPrinter, turned, QPoint(x, y), picture);
        }
    }
    // Outside the picture test, so labels that get no picture are outlined on paper as well.
    if (toPrinter)
        DrawLabelOutlines(painter, *labels);
}

void CPrintingImage::DrawLabelPicture(QPainter* painter, bool toPrinter, bool turned, QPoint at, QSize size)
{
    if (!toPrinter) {
        painter->drawImage(at, TemplatePreview(turned, size));
        return;
    }
    // Only the printer gets the full picture.
    std::unique_ptr<QPixmap> turnedPicture(turned ? rotateimage(m_pPixmap, 90.0, true, -1) : nullptr);
    // Uses the same 90 degree turn as TemplatePreview; the two must stay equal or the print would
    // differ from the preview.
    PrintImageToPrinter(at, (turnedPicture ? *turnedPicture : *m_pPixmap).toImage(), painter, size);
}

void CPrintingImage::DrawLabelOutlines(QPainter* painter, const CPrintTemplate& labels) const
{
    painter->setPen(QPen());
    // The outlines come after the pictures, and a filled rectangle would cover them.
    painter->setBrush(Qt::NoBrush);
    const int across = std::min(labels.m_NumberAcross, kMaxLabelCount);
    const int down = std::min(labels.m_NumberDown, kMaxLabelCount);
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < down; ++j) {
            int x = 0;
            int y = 0;
            if (ToInt(i * labels.m_HorizontalPitch + labels.m_SideMargin, x)
                && ToInt(j * labels.m_VerticalPitch + labels.m_TopMargin, y))
                painter->drawRect(QRect(x, y, int(labels.m_LabelWidth), int(labels.m_LabelHeight)));
        }
    }
}

int CPrintingImage::IsMouseInPhoto(QPoint p) const
{
    // Together with IsMouseInResize this leaves no overlap: a picture at x 5 and 100 wide can be
    // moved from x 8 to 102 and resized from 103 to 107.
    return m_Pos.x() + kEdge < p.x() && p.x() < m_Pos.x() + m_PicWidth - kEdge && m_Pos.y() + kEdge < p.y()
           && p.y() < m_Pos.y() + m_PicHeight - kEdge;
}

int CPrintingImage::IsMouseInResize(QPoint p) const
{
    const QPoint corner = m_Pos + QPoint(m_PicWidth, m_PicHeight);
    return corner.x() - kEdge <= p.x() && p.x() < corner.x() + kEdge + 1 && corner.y() - kEdge <= p.y()
           && p.y() < corner.y() + kEdge + 1;
}

void CPrintingImage::mousePressEvent(QMouseEvent* event)
{
    if (m_TemplateMode)
        return;
    const QPoint at = event->position().toPoint();
    m_Pressed = 1;
    m_LastMouse = at;
    // The kind of drag is settled at the press and holds until the next one. The release does not
    // clear these flags; m_Pressed tells whether a drag is running.
    m_Moving = IsMouseInPhoto(at);
    m_Resizing = IsMouseInResize(at);
}

void CPrintingImage::mouseMoveEvent(QMouseEvent* event)
{
    if (m_TemplateMode)
        return;
    const QPoint at = event->position().toPoint();
    if (!m_Pressed) {
        setCursor(IsMouseInPhoto(at) ? Qt::PointingHandCursor
                                     : (IsMouseInResize(at) ? Qt::SizeFDiagCursor : Qt::ArrowCursor));
    } else {
        // Measured from the previous event, so m_LastMouse must be updated at the end of each
        // move.
        const QPoint d = at - m_LastMouse;
        if (m_Moving)
            SetPixmap(m_Pos + d, QSize(-1, -1));
        else if (m_Resizing)
            SetPixmap(QPoint(-1, -1), QSize(std::max(m_PicWidth + d.x(), kMinimumSide),
                                            std::max(m_PicHeight + d.y(), kMinimumSide)));
    }
    m_LastMouse = at;
}

void CPrintingImage::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    if (m_TemplateMode)
        return;
    m_Pressed = 0;
    if (!m_Resizing || !HasPicture())
        return;
    const QSize area = PrintableArea();
    // The drag left a free box; the picture now takes the largest size of its own aspect inside
    // it. A 100 x 100 box with a 2:1 picture ends as 100 x 50.
    const QSize box(std::min(m_PicWidth, area.width()), std::min(m_PicHeight, area.height()));
    const QSize fitted = AspectFit(box, AspectOf(m_pPixmap->size()));
    if (fitted.isEmpty())
        return;
    m_PicWidth = fitted.width();
    m_PicHeight = fitted.height();
    RebuildScaledImage();
    update();
}

void CPrintingImage::SetPixmap(QPoint pos, QSize size)
{
    if (m_Moving) {
        int px = pos.x();
        int py = pos.y();
        // In a 210 pixel preview with margin 5, a picture 100 wide dragged to x 150 stops at 210 -
        // 100 - 5 = 105. The left and top limits are applied last and so win when the picture is
        // too large for both.
        if (px + m_PicWidth > width() - PRINTMARGINX && px > PRINTMARGINX)
            px = width() - m_PicWidth - PRINTMARGINX;
        if (py + m_PicHeight > height() - PRINTMARGINY && py > PRINTMARGINY)
            py = height() - m_PicHeight - PRINTMARGINY;
        m_Pos = QPoint(std::max(px, PRINTMARGINX), std::max(py, PRINTMARGINY));
    }
    if (m_Resizing) {
        // The corner at m_Pos stays fixed, so the size is limited to the room right of and below
        // it.
        m_PicWidth = std::min(size.width(), width() - m_Pos.x() - PRINTMARGINX);
        m_PicHeight = std::min(size.height(), height() - m_Pos.y() - PRINTMARGINY);
        RebuildScaledImage();
    }
    update();
}

void CPrintingImage::KeepInsideMargins()
{
    // Checks neither the right nor the bottom edge, and does not ask for a repaint.
    m_Pos = QPoint(std::max(m_Pos.x(), PRINTMARGINX), std::max(m_Pos.y(), PRINTMARGINY));
}

bool CPrintingImage::Place(QPoint pos, QSize size)
{
    // Everything is tested before anything is changed. Touching the far margin is allowed: at x 5
    // in a 210 pixel preview with margin 5, a width of 200 passes and 201 is refused.
    if (!HasPicture() || size.width() < kMinimumSide || size.height() < kMinimumSide || pos.x() < PRINTMARGINX
        || pos.y() < PRINTMARGINY || pos.x() + size.width() > width() - PRINTMARGINX
        || pos.y() + size.height() > height() - PRINTMARGINY)
        return false;
    m_Pos = pos;
    m_PicWidth = size.width();
    m_PicHeight = size.height();
    RebuildScaledImage();
    update();
    return true;
}

void CPrintingImage::Fit()
{
    if (!HasPicture())
        return;
    FitToPrintable();
    m_Pos = QPoint(PRINTMARGINX, PRINTMARGINY);
    update();
}

void CPrintingImage::Center()
{
    // Centring on the whole widget also centres in the printable area, as both sides have the same
    // margin.
    m_Pos = QPoint((width() - m_PicWidth) / 2, (height() - m_PicHeight) / 2);
    update();
}

void CPrintingImage::Rotate()
{
    if (!HasPicture())
        return;
    QPixmap* turned = rotateimage(m_pPixmap, 270.0, true, -1);
    // The old pixmap is the source of the turn, so it can be deleted only afterwards.
    delete m_pPixmap;
    m_pPixmap = turned;
    // Width and height are still those from before the turn, so m_PicHeight is the new width here.
    // A picture that would now cross the far margin goes back to the near one.
    if (m_Pos.x() + m_PicHeight > width() - PRINTMARGINX)
        m_Pos.setX(PRINTMARGINX);
    if (m_Pos.y() + m_PicWidth > height() - PRINTMARGINY)
        m_Pos.setY(PRINTMARGINY);
    const QSize area = PrintableArea();
    // The sides are swapped and cut to the area, then the turned aspect is restored: 200 x 100 in
    // an area of 200 x 150 gives a box of 100 x 150 and ends as 75 x 150.
    const QSize box(std::min(m_PicHeight, area.width()), std::min(m_PicWidth, area.height()));
    // An unfitted picture keeps its size at 0 and is fitted when painted.
    const QSize fitted = m_PicWidth > 0 ? AspectFit(box, double(m_PicHeight) / double(m_PicWidth)) : QSize(0, 0);
    m_PicWidth = std::max(fitted.width(), 0);
    m_PicHeight = std::max(fitted.height(), 0);
    RebuildScaledImage();
    update();
}
