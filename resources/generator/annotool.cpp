// The annotation tool window's thirteen pictures: edit actions (undo, redo, copy,
// cut, paste), the three type styles, the four alignments and the bullet. Each is a
// small symbol drawn in ink on a transparent ground, 22 x 22, the bullet 26 x 26.
// Letters are drawn as strokes, not with a font, so every build writes the same files.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

const QColor kAnnoInk(40, 46, 58);
const QColor kAnnoPaper(252, 252, 246);
const QColor kAnnoArrow(46, 112, 196);
const QColor kAnnoBlade(150, 156, 166);
const QColor kAnnoBoard(196, 150, 84);
const QColor kAnnoLines(118, 124, 134);

QPen AnnoPen(double width, const QColor& colour = kAnnoInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage AnnoCanvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A curved arrow turning back over the top: left for undo, mirrored for redo.
void DrawTurnArrow(QPainter& p, bool forward)
{
    if (forward) {
        p.translate(22.0, 0.0);
        p.scale(-1.0, 1.0);
    }
    QPainterPath bend(QPointF(17.0, 17.0));
    bend.cubicTo(QPointF(18.5, 9.0), QPointF(12.0, 5.5), QPointF(6.5, 8.5));
    p.setPen(AnnoPen(2.4, kAnnoArrow));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    const QPointF head[] = {QPointF(2.5, 10.0), QPointF(8.5, 4.0), QPointF(9.5, 12.5)};
    p.setPen(Qt::NoPen);
    p.setBrush(kAnnoArrow);
    p.drawPolygon(head, 3);
}

void DrawLinedSheet(QPainter& p, const QRectF& r)
{
    p.setPen(AnnoPen(1.0));
    p.setBrush(kAnnoPaper);
    p.drawRect(r);
    p.setPen(AnnoPen(1.0, kAnnoLines));
    for (double y = r.top() + 3.0; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 2.0, y), QPointF(r.right() - 2.0, y));
}

void DrawCopy(QPainter& p)
{
    DrawLinedSheet(p, QRectF(2.5, 2.5, 10.0, 12.0));
    DrawLinedSheet(p, QRectF(9.5, 7.5, 10.0, 12.0));
}

// Open scissors: two blades crossing at the pivot and two round handles below.
void DrawCut(QPainter& p)
{
    p.setPen(AnnoPen(2.0, kAnnoBlade));
    p.drawLine(QPointF(6.0, 2.5), QPointF(13.5, 14.0));
    p.drawLine(QPointF(16.0, 2.5), QPointF(8.5, 14.0));
    p.setPen(AnnoPen(1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7.0, 17.0), 3.0, 3.0);
    p.drawEllipse(QPointF(15.0, 17.0), 3.0, 3.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kAnnoInk);
    p.drawEllipse(QPointF(11.0, 10.2), 1.2, 1.2);
}

// A clipboard with its clip and a sheet laid on it.
void DrawPaste(QPainter& p)
{
    p.setPen(AnnoPen(1.0));
    p.setBrush(kAnnoBoard);
    p.drawRoundedRect(QRectF(3.5, 3.5, 13.0, 16.0), 1.5, 1.5);
    p.setBrush(kAnnoBlade);
    p.drawRect(QRectF(7.0, 1.5, 6.0, 3.5));
    DrawLinedSheet(p, QRectF(10.5, 8.5, 9.0, 11.5));
}

// A heavy capital B: stem and two bowls.
void DrawBold(QPainter& p)
{
    QPainterPath b(QPointF(6.5, 3.5));
    b.lineTo(6.5, 18.5);
    b.moveTo(6.5, 3.5);
    b.lineTo(11.5, 3.5);
    b.cubicTo(QPointF(16.0, 3.5), QPointF(16.0, 10.5), QPointF(11.5, 10.5));
    b.lineTo(6.5, 10.5);
    b.moveTo(6.5, 10.5);
    b.lineTo(12.0, 10.5);
    b.cubicTo(QPointF(17.5, 10.5), QPointF(17.5, 18.5), QPointF(12.0, 18.5));
    b.lineTo(6.5, 18.5);
    p.setPen(AnnoPen(3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b);
}

// A slanted capital I with short serifs.
void DrawItalic(QPainter& p)
{
    p.setPen(AnnoPen(2.0));
    p.drawLine(QPointF(12.5, 4.0), QPointF(9.5, 18.0));
    p.drawLine(QPointF(10.0, 4.0), QPointF(16.0, 4.0));
    p.drawLine(QPointF(6.5, 18.0), QPointF(12.5, 18.0));
}

// A capital U standing on a line.
void DrawUnderline(QPainter& p)
{
    QPainterPath u(QPointF(6.5, 3.5));
    u.lineTo(6.5, 11.5);
    u.cubicTo(QPointF(6.5, 17.0), QPointF(15.5, 17.0), QPointF(15.5, 11.5));
    u.lineTo(15.5, 3.5);
    p.setPen(AnnoPen(2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(u);
    p.setPen(AnnoPen(1.6, kAnnoArrow));
    p.drawLine(QPointF(4.5, 19.5), QPointF(17.5, 19.5));
}

enum class AnnoAlign { Left, Center, Right, Justify };

// Five lines of text, long and short by turns, set as the alignment sets them.
void DrawAlignment(QPainter& p, AnnoAlign align)
{
    p.setPen(AnnoPen(1.8));
    const double left = 3.0;
    const double right = 19.0;
    for (int i = 0; i < 5; ++i) {
        const double y = 4.0 + i * 3.5;
        const double width = (align == AnnoAlign::Justify || i % 2 == 0) ? right - left : 10.0;
        double start = left;
        if (align == AnnoAlign::Center)
            start = left + (right - left - width) / 2.0;
        else if (align == AnnoAlign::Right)
            start = right - width;
        p.drawLine(QPointF(start, y), QPointF(start + width, y));
    }
}

// Three list items, each a round bullet and a line of text.
void DrawBullet(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        const double y = 6.0 + i * 7.0;
        p.setPen(Qt::NoPen);
        p.setBrush(kAnnoArrow);
        p.drawEllipse(QPointF(5.5, y), 2.2, 2.2);
        p.setPen(AnnoPen(1.8));
        p.drawLine(QPointF(10.0, y), QPointF(i == 2 ? 17.0 : 22.5, y));
    }
}

struct AnnoPicture
{
    const char* m_Name;
    int m_Side;
    void (*m_Draw)(QPainter&);
};

const AnnoPicture kAnnoPictures[] = {
    {"image_EditUndo", 22, [](QPainter& p) { DrawTurnArrow(p, false); }},
    {"image_EditRedo", 22, [](QPainter& p) { DrawTurnArrow(p, true); }},
    {"image_EditCopy", 22, DrawCopy},
    {"image_EditCut", 22, DrawCut},
    {"image_EditPaste", 22, DrawPaste},
    {"image_TextBold", 22, DrawBold},
    {"image_TextItalic", 22, DrawItalic},
    {"image_TextUnder", 22, DrawUnderline},
    {"image_TextLeft", 22, [](QPainter& p) { DrawAlignment(p, AnnoAlign::Left); }},
    {"image_TextCenter", 22, [](QPainter& p) { DrawAlignment(p, AnnoAlign::Center); }},
    {"image_TextRight", 22, [](QPainter& p) { DrawAlignment(p, AnnoAlign::Right); }},
    {"image_TextJustify", 22, [](QPainter& p) { DrawAlignment(p, AnnoAlign::Justify); }},
    {"image_Bullet", 26, DrawBullet},
};

} // namespace

bool GenerateAnnoTool(const ResContext& ctx)
{
    for (const AnnoPicture& picture : kAnnoPictures) {
        QImage image = AnnoCanvas(picture.m_Side);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            picture.m_Draw(p);
        }
        const QString file = QStringLiteral("System/AnnoTool/%1.png").arg(QLatin1String(picture.m_Name));
        if (!ctx.SaveImage(image, file))
            return false;
    }
    return true;
}

} // namespace resgen
