// The small navigation windows' resources: the start dialog's tips and its help
// page, the about box's background and the flipping control's eight button
// pictures (First, Previous, Next and Last, each coloured and greyed).

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainterPath>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

// The start dialog's tips, one a paragraph; plain text, so the box shows it
// as it stands.
const char kStartTips[] = R"(Tips

Make an album of a whole folder of pictures at once: choose "From a Folder" and pick the folder. Every picture becomes a page.

A blank album starts with its covers only. Drop picture files on its pages or use Edit > Insert to fill it.

Turn a page by dragging its corner, or press the left and right arrow keys.

Flip To > Page No... and File Name... jump straight to a page; Flip To > Undo takes you back.

Tools > Auto Flipping turns the pages for you. Options > Set Auto Flipping... sets the pause and the direction.

Clear "Show tips" to keep this column out of the way.
)";

const char kCreatingHelp[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Creating a Turnella</title>
<style>
body { font-family: sans-serif; max-width: 42em; margin: 2em auto; line-height: 1.45; color: #222; }
h1 { font-size: 1.6em; }
h2 { font-size: 1.2em; margin-top: 1.6em; }
</style>
</head>
<body>
<h1>Creating a Turnella</h1>
<p>A Turnella is an album of your pictures shown as a book whose pages you turn.</p>
<h2>From a folder</h2>
<p>Choose "From a Folder" in the start dialog and pick a folder of pictures. Each picture becomes a page, in the
order of the file names. Save the album with File &gt; Save As to keep it.</p>
<h2>A blank Turnella</h2>
<p>"Blank Turnella" makes an album with its covers only. Drop picture files on a page, or use the Edit menu to
insert pages, pictures and notes.</p>
<h2>Opening an album</h2>
<p>"Open an existing Turnella" lists the albums you used lately; Browse finds any other album file (".opf").
The sample album shows what an album can hold.</p>
</body>
</html>
)";

constexpr int kButtonWidth = 17;
constexpr int kButtonHeight = 16;

struct ButtonColours
{
    QColor outline;
    QColor fill;
};

const ButtonColours kActive{QColor(0x00, 0x00, 0x80), QColor(0x00, 0x80, 0x00)};
const ButtonColours kInactive{QColor(0x80, 0x80, 0x80), QColor(0xc0, 0xc0, 0xc0)};
const QColor kButtonFace(0xd4, 0xd0, 0xc8);

// A triangle 5 pixels wide whose base stands at x, pointing left or right.
QPolygonF Triangle(double x, bool left)
{
    const double tip = left ? x - 5.0 : x + 5.0;
    return QPolygonF({QPointF(x, 3.5), QPointF(x, 12.5), QPointF(tip, 8.0)});
}

// The bars and triangles of one button, drawn from left to right; a bar is
// given as a negative number.
QImage ButtonPicture(const QList<double>& shapes, bool left, const ButtonColours& colours)
{
    QImage image(kButtonWidth, kButtonHeight, QImage::Format_RGB32);
    image.fill(kButtonFace);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.outline, 1.0));
    painter.setBrush(colours.fill);
    for (const double x : shapes) {
        if (x < 0)
            painter.drawRect(QRectF(-x, 3.5, 2.0, 9.0));
        else
            painter.drawPolygon(Triangle(x, left));
    }
    return image;
}

bool SaveButtons(const ResContext& ctx)
{
    struct Button
    {
        const char* name;
        QList<double> shapes;
        bool left;
    };
    const Button buttons[] = {
        {"First", {-2.5, 10.5, 15.5}, true},
        {"Previous", {11.5}, true},
        {"Next", {5.5}, false},
        {"Last", {1.5, 6.5, -12.5}, false},
    };
    for (const Button& button : buttons) {
        const QString name = QString::fromLatin1(button.name);
        if (!ctx.SaveImage(ButtonPicture(button.shapes, button.left, kActive),
                           QStringLiteral("System/image_%1.png").arg(name))
            || !ctx.SaveImage(ButtonPicture(button.shapes, button.left, kInactive),
                              QStringLiteral("System/image_%1%2.png").arg(name, QStringLiteral("2"))))
            return false;
    }
    return true;
}

// The about box's background: a pale evening sky over a book lying open, the
// upper right left calm and light for the version line painted there in the
// dialog's dark text colour.
QImage AboutBackground()
{
    QImage image(355, 350, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 350);
    sky.setColorAt(0.0, QColor(206, 222, 242));
    sky.setColorAt(0.55, QColor(244, 206, 164));
    sky.setColorAt(1.0, QColor(236, 170, 112));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(90, 250), 80);
    sun.setColorAt(0.0, QColor(255, 244, 200, 220));
    sun.setColorAt(1.0, QColor(255, 244, 200, 0));
    painter.fillRect(image.rect(), sun);

    // The open book: two pages bowed from the spine.
    painter.setPen(QPen(QColor(90, 62, 40), 1.5));
    painter.setBrush(QColor(252, 248, 236));
    const QPointF spineTop(178, 200);
    const QPointF spineBottom(178, 320);
    for (const int side : {-1, 1}) {
        QPainterPath page(spineBottom);
        page.lineTo(spineTop);
        page.cubicTo(QPointF(178 + side * 50, 185), QPointF(178 + side * 110, 190), QPointF(178 + side * 150, 205));
        page.lineTo(QPointF(178 + side * 150, 325));
        page.cubicTo(QPointF(178 + side * 110, 310), QPointF(178 + side * 50, 305), spineBottom);
        painter.drawPath(page);
    }
    painter.setPen(QColor(40, 52, 90));
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 10, 355, 44), Qt::AlignCenter, QStringLiteral("Brevado"));
    return image;
}

} // namespace

bool GenerateNavTools(const ResContext& ctx)
{
    return ctx.SaveBytes(QByteArray(kStartTips), QStringLiteral("System/tips.txt"))
           && ctx.SaveBytes(QByteArray(kCreatingHelp), QStringLiteral("System/Help/Creating_A_Turnella.htm"))
           && ctx.SaveImage(AboutBackground(), QStringLiteral("System/About.jpg"), 90) && SaveButtons(ctx);
}

} // namespace resgen
