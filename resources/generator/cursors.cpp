// The program's own mouse cursors: 32 x 32 pictures with a white outline, so they read
// on the dark desk as well as on white paper. Each records its hot spot as the PNG text
// "HotSpot" ("x,y"), which the program reads back when it shows the cursor.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

constexpr int kSize = 32;
constexpr QPoint kCornerHotSpot(16, 16);
constexpr QPoint kStackHotSpot(16, 16);

QImage NewCursorCanvas()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The outline: the silhouette grown by two pixels in white.
void DrawHalo(QPainter& painter, const QPainterPath& silhouette)
{
    painter.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(silhouette);
}

// A sheet of paper whose lower right corner is turned up: the page can be
// lifted by its corner from here. Drawn without antialiasing: every edge is
// straight or at 45 degrees, which stays crisp as whole pixels.
QImage MakeCornerCurl()
{
    QImage image = NewCursorCanvas();
    QPainter painter(&image);

    const QPoint topLeft(6, 3);
    const QPoint topRight(25, 3);
    const QPoint foldTop(25, 17);
    const QPoint foldBottom(15, 27);
    const QPoint bottomLeft(6, 27);
    const QPoint flapTip(15, 17);

    QPainterPath sheet(topLeft);
    sheet.lineTo(topRight);
    sheet.lineTo(foldTop);
    sheet.lineTo(foldBottom);
    sheet.lineTo(bottomLeft);
    sheet.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawHalo(painter, sheet);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(QPen(Qt::black, 0.0));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);

    // A few lines of text, stopping short of the fold.
    painter.setPen(QPen(QColor(128, 128, 128), 0.0));
    painter.drawLine(9, 7, 22, 7);
    painter.drawLine(9, 10, 20, 10);
    painter.drawLine(9, 13, 22, 13);
    painter.drawLine(9, 16, 12, 16);
    painter.drawLine(9, 19, 12, 19);

    // The back of the turned corner, shaded towards the fold line.
    const QPoint flap[] = {foldTop, foldBottom, flapTip};
    QLinearGradient shade(flapTip, QPointF(20.0, 22.0));
    shade.setColorAt(0.0, QColor(236, 236, 236));
    shade.setColorAt(1.0, QColor(150, 150, 150));
    painter.setPen(QPen(Qt::black, 0.0));
    painter.setBrush(shade);
    painter.drawPolygon(flap, 3);
    painter.end();
    return image;
}

// Three page edges on the left and an arrow pointing into them: a click here
// jumps into the stack of pages on that side.
QImage MakeStackLeft()
{
    QImage image = NewCursorCanvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill);
    for (int x : {3, 7, 11})
        ink.addRect(QRectF(x, 7.0, 2.0, 18.0));
    QPainterPath arrow(QPointF(15.0, 16.0));
    arrow.lineTo(22.0, 9.0);
    arrow.lineTo(22.0, 14.0);
    arrow.lineTo(29.0, 14.0);
    arrow.lineTo(29.0, 18.0);
    arrow.lineTo(22.0, 18.0);
    arrow.lineTo(22.0, 23.0);
    arrow.closeSubpath();
    ink = ink.united(arrow);

    DrawHalo(painter, ink);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(ink);
    painter.end();
    return image;
}

void SetHotSpot(QImage& image, const QPoint& point)
{
    image.setText(QStringLiteral("HotSpot"), QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
}

} // namespace

bool GenerateCursors(const ResContext& ctx)
{
    QImage corner = MakeCornerCurl();
    SetHotSpot(corner, kCornerHotSpot);
    QImage left = MakeStackLeft();
    QImage right = left.mirrored(true, false);
    SetHotSpot(left, kStackHotSpot);
    SetHotSpot(right, QPoint(kSize - 1 - kStackHotSpot.x(), kStackHotSpot.y()));

    return ctx.SaveImage(corner, QStringLiteral("System/Cursors/CornerCurl.png"))
        && ctx.SaveImage(left, QStringLiteral("System/Cursors/StackLeft.png"))
        && ctx.SaveImage(right, QStringLiteral("System/Cursors/StackRight.png"));
}

} // namespace resgen
