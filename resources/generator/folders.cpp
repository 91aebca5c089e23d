// The folder browser's pictures, all on transparent ground in "System/Folders/": the
// icon pane's four 32 x 32 entries (file, folder, locked folder, link), the folder
// tree's four 16 x 16 pictures (closed, open and locked folder, file) and the path
// bar's two button pictures (one folder up, new folder). Each is drawn at its own
// size, so the small ones stay crisp instead of being shrunk from the large.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Generators.h"
#include "ResContext.h"
#include "Sheets.h"

namespace resgen {

namespace {

const QColor kInk(52, 58, 70);
const QColor kPaper(250, 250, 246);
const QColor kFolderFront(236, 190, 84);
const QColor kFolderBack(196, 146, 50);
const QColor kLock(120, 126, 138);
const QColor kArrow(46, 112, 196);
const QColor kSpark(232, 76, 48);

QImage NewCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QPen InkPen(double width)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A closed folder filling r: the back wall with its tab, the front a little lower.
void DrawClosedFolder(QPainter& p, const QRectF& r, double pen)
{
    const double tab = r.height() * 0.2;
    QPainterPath back(QPointF(r.left(), r.bottom()));
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.4, r.top());
    back.lineTo(r.left() + r.width() * 0.48, r.top() + tab);
    back.lineTo(r.right(), r.top() + tab);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.setPen(InkPen(pen));
    p.setBrush(kFolderBack);
    p.drawPath(back);
    p.setBrush(kFolderFront);
    p.drawRect(QRectF(r.left(), r.top() + tab * 1.8, r.width(), r.height() - tab * 1.8));
}

// An open folder filling r: back wall, a sheet showing, the front flap tilted.
void DrawOpenFolder(QPainter& p, const QRectF& r, double pen)
{
    const double tab = r.height() * 0.2;
    QPainterPath back(QPointF(r.left(), r.bottom()));
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.38, r.top());
    back.lineTo(r.left() + r.width() * 0.46, r.top() + tab);
    back.lineTo(r.right() - r.width() * 0.12, r.top() + tab);
    back.lineTo(r.right() - r.width() * 0.12, r.bottom());
    back.closeSubpath();
    p.setPen(InkPen(pen));
    p.setBrush(kFolderBack);
    p.drawPath(back);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.14, r.top() + tab * 1.4, r.width() * 0.6, r.height() * 0.45));
    QPainterPath flap(QPointF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.45));
    flap.lineTo(r.right(), r.top() + r.height() * 0.45);
    flap.lineTo(r.right() - r.width() * 0.16, r.bottom());
    flap.lineTo(r.left(), r.bottom());
    flap.closeSubpath();
    p.setBrush(kFolderFront);
    p.drawPath(flap);
}

// A sheet of paper with its top right corner folded over and a few lines of text.
void DrawSheet(QPainter& p, const QRectF& r, double pen, int lines)
{
    const double fold = r.width() * 0.32;
    DrawFoldedSheet(p, r, fold, InkPen(pen), kPaper, QColor(206, 206, 198));
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    const double step = (r.height() - fold - 2.0) / (lines + 1);
    for (int i = 1; i <= lines; ++i) {
        const double y = r.top() + fold + i * step;
        p.drawLine(QPointF(r.left() + 3.0, y), QPointF(r.right() - (i % 2 ? 3.0 : 7.0), y));
    }
}

// A padlock whose body fills r; the shackle rises above it.
void DrawPadlock(QPainter& p, const QRectF& r, double pen)
{
    p.setPen(QPen(kInk, pen * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const double w = r.width() * 0.6;
    p.drawArc(QRectF(r.center().x() - w / 2, r.top() - w * 0.8, w, w * 1.4), 0, 180 * 16);
    p.setPen(InkPen(pen));
    p.setBrush(kLock);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(r.center().x(), r.center().y() - 0.5), 1.2, 1.2);
}

// The curved arrow of a shortcut, in the lower left corner of r.
void DrawLinkArrow(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen(1.0));
    p.setBrush(Qt::white);
    p.drawRect(r);
    QPainterPath curve(QPointF(r.left() + r.width() * 0.22, r.bottom() - r.height() * 0.18));
    curve.quadTo(QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.35),
                 QPointF(r.right() - r.width() * 0.32, r.top() + r.height() * 0.35));
    p.setPen(QPen(kArrow, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    const QPointF tip(r.right() - r.width() * 0.12, r.top() + r.height() * 0.35);
    const QPointF head[] = {tip, QPointF(tip.x() - 5.0, tip.y() - 4.5), QPointF(tip.x() - 5.0, tip.y() + 4.5)};
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPolygon(head, 3);
}

// A star of four points, the new-folder button's sparkle.
void DrawSparkle(QPainter& p, const QPointF& c, double size)
{
    QPainterPath star(QPointF(c.x(), c.y() - size));
    star.lineTo(c.x() + size * 0.3, c.y() - size * 0.3);
    star.lineTo(c.x() + size, c.y());
    star.lineTo(c.x() + size * 0.3, c.y() + size * 0.3);
    star.lineTo(c.x(), c.y() + size);
    star.lineTo(c.x() - size * 0.3, c.y() + size * 0.3);
    star.lineTo(c.x() - size, c.y());
    star.lineTo(c.x() - size * 0.3, c.y() - size * 0.3);
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSpark);
    p.drawPath(star);
}

QImage FileIcon(int size)
{
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    DrawSheet(p, QRectF(7.5 * s, 3.5 * s, 17.0 * s, 25.0 * s), size >= 32 ? 1.2 : 1.0, size >= 32 ? 5 : 2);
    return image;
}

QImage FolderIcon(int size, bool open, bool locked)
{
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    const double pen = size >= 32 ? 1.2 : 1.0;
    const QRectF frame(2.5 * s, 6.5 * s, 27.0 * s, 20.0 * s);
    if (open)
        DrawOpenFolder(p, frame, pen);
    else
        DrawClosedFolder(p, frame, pen);
    if (locked)
        DrawPadlock(p, QRectF(17.5 * s, 18.5 * s, 12.0 * s, 10.0 * s), pen);
    return image;
}

QImage LinkIcon()
{
    QImage image = FileIcon(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawLinkArrow(p, QRectF(3.5, 17.5, 13.0, 12.0));
    return image;
}

// One folder up: a closed folder with an arrow rising from it.
QImage CdToParent()
{
    QImage image = NewCanvas(15, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawClosedFolder(p, QRectF(0.5, 4.5, 12.0, 8.0), 1.0);
    p.setPen(QPen(kArrow, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.0, 11.0), QPointF(7.0, 4.0));
    const QPointF head[] = {QPointF(7.0, 0.5), QPointF(3.5, 4.5), QPointF(10.5, 4.5)};
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPolygon(head, 3);
    return image;
}

// A new folder: a closed folder with a sparkle at its top right corner.
QImage NewFolder()
{
    QImage image = NewCanvas(15, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawClosedFolder(p, QRectF(0.5, 5.5, 11.0, 8.0), 1.0);
    DrawSparkle(p, QPointF(11.0, 4.0), 3.8);
    return image;
}

} // namespace

bool GenerateFolders(const ResContext& ctx)
{
    const struct
    {
        const char* m_File;
        QImage m_Image;
    } pictures[] = {
        {"file_icon.png", FileIcon(32)},
        {"folder_icon.png", FolderIcon(32, false, false)},
        {"folder_locked_icon.png", FolderIcon(32, false, true)},
        {"link_icon.png", LinkIcon()},
        {"folder_closed.png", FolderIcon(16, false, false)},
        {"folder_open.png", FolderIcon(16, true, false)},
        {"folder_locked.png", FolderIcon(16, false, true)},
        {"pix_file.png", FileIcon(16)},
        {"cdtoparent.png", CdToParent()},
        {"newfolder.png", NewFolder()},
    };
    for (const auto& picture : pictures) {
        if (!ctx.SaveImage(picture.m_Image, QStringLiteral("System/Folders/") + QLatin1String(picture.m_File)))
            return false;
    }
    return true;
}

} // namespace resgen
