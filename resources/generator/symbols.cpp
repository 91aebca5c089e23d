// Stand-in pictures: a broken picture for a missing picture file and a barred page
// for a page that cannot be read.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

QImage MakeBackdrop(int width, int height, const QColor& top, const QColor& bottom, const QColor& frame)
{
    // A new QImage holds undefined pixels; the gradient below covers the whole area, so no
    // separate fill is needed.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0.0, 0.0, 0.0, height);
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the frame runs through the centres of the outermost pixels: 0.5 to
    // 159.5 for a width of 160.
    painter.drawRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0));
    return image;
}

// A small landscape snapshot: sky, sun and two hills in a white mount.
QImage MakeSnapshot(const QSize& size, const QRectF& card)
{
    // The layer is as large as the final picture, not just the card, so the tear paths in
    // MakeErrorImage can use the same coordinates.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 1.0));
    painter.setBrush(QColor(250, 250, 248));
    painter.drawRoundedRect(card, 2.5, 2.5);

    const QRectF view = card.adjusted(5.0, 5.0, -5.0, -5.0);
    painter.save();
    // The clip keeps the sun and hills inside the mount. It ends with the restore below, so the
    // grey outline drawn afterwards keeps its full width.
    painter.setClipRect(view);
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0.0, QColor(176, 198, 218));
    sky.setColorAt(1.0, QColor(222, 231, 238));
    painter.setPen(Qt::NoPen);
    painter.fillRect(view, sky);
    painter.setBrush(QColor(236, 196, 112));
    painter.drawEllipse(QPointF(view.left() + view.width() * 0.74, view.top() + view.height() * 0.28), 6.0, 6.0);
    // Hill points are fractions of the view, so they follow the card's size. With the view at (49,
    // 35) and 60 x 46 in size, the far peak lies at (67, 51.6).
    QPainterPath farHill(QPointF(view.left(), view.bottom()));
    farHill.lineTo(view.left(), view.top() + view.height() * 0.62);
    farHill.lineTo(view.left() + view.width() * 0.30, view.top() + view.height() * 0.36);
    farHill.lineTo(view.left() + view.width() * 0.58, view.top() + view.height() * 0.70);
    farHill.lineTo(view.left() + view.width() * 0.58, view.bottom());
    farHill.closeSubpath();
    painter.setBrush(QColor(140, 156, 142));
    painter.drawPath(farHill);
    // Drawn after the far hill to hide its straight right side: at 0.58 across, this slope has
    // already risen to about 0.53 of the height, above the 0.70 where the far hill breaks off.
    QPainterPath nearHill(QPointF(view.left() + view.width() * 0.22, view.bottom()));
    nearHill.lineTo(view.left() + view.width() * 0.62, view.top() + view.height() * 0.48);
    nearHill.lineTo(view.right(), view.top() + view.height() * 0.78);
    nearHill.lineTo(view.right(), view.bottom());
    nearHill.closeSubpath();
    painter.setBrush(QColor(104, 124, 108));
    painter.drawPath(nearHill);
    painter.restore();
    painter.setPen(QPen(QColor(150, 150, 150), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(view);
    return image;
}

QImage ShadowOf(const QImage& image, int alpha)
{
    // The copy shares its pixels until the painter opens on it and detaches it, so the caller's
    // image is left unchanged.
    QImage shadow = image;
    QPainter painter(&shadow);
    // SourceIn scales the black by the alpha already there. Opaque parts get the given alpha, soft
    // edges proportionally less, and transparent parts stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), QColor(0, 0, 0, alpha));
    return shadow;
}

// The snapshot torn along a jagged line, its right half knocked askew.
QImage MakeErrorImage()
{
    const int width = 160;
    const int height = 120;
    QImage image = MakeBackdrop(width, height, QColor(238, 238, 236), QColor(218, 218, 216), QColor(172, 172, 170));
    const QRectF card(44.0, 30.0, 70.0, 56.0);
    const QImage snapshot = MakeSnapshot(image.size(), card);
    const QImage shadow = ShadowOf(snapshot, 60);

    // The zigzag runs from 2 above the card to 2 below it, so it cuts through the card's outline
    // as well.
    QPainterPath tear;
    tear.moveTo(82.0, card.top() - 2.0);
    tear.lineTo(77.0, 44.0);
    tear.lineTo(85.0, 55.0);
    tear.lineTo(76.0, 66.0);
    tear.lineTo(83.0, 76.0);
    tear.lineTo(79.0, card.bottom() + 2.0);
    // Each piece is the tear closed around its own side of the picture. Both start from the same
    // path, so the torn edges match tooth for tooth.
    QPainterPath leftPiece = tear;
    leftPiece.lineTo(0.0, height);
    leftPiece.lineTo(0.0, 0.0);
    leftPiece.closeSubpath();
    QPainterPath rightPiece = tear;
    rightPiece.lineTo(width, height);
    rightPiece.lineTo(width, 0.0);
    rightPiece.closeSubpath();

    // The calls take effect on a point in reverse order: shift, turn by 7 degrees clockwise, move
    // back. This turns the half about (80, 86) at the card's bottom and pushes it aside; that
    // point itself ends near (84.7, 88.6).
    QTransform askew;
    askew.translate(80.0, card.bottom());
    askew.rotate(7.0);
    askew.translate(-80.0 + 5.0, -card.bottom() + 2.0);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both shadows are drawn before either half, otherwise the right half's shadow could fall on
    // the finished left half.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage& layer = pass == 0 ? shadow : snapshot;
        const QPointF offset = pass == 0 ? QPointF(2.0, 2.0) : QPointF(0.0, 0.0);
        painter.save();
        painter.setClipPath(leftPiece);
        painter.drawImage(offset, layer);
        painter.restore();
        painter.save();
        // The transform has to be set before the clip path, since the clip is taken in the current
        // coordinates and must tilt with the half it cuts out.
        painter.setTransform(askew);
        painter.setClipPath(rightPiece);
        painter.drawImage(offset, layer);
        painter.restore();
    }
    return image;
}

// A sheet of text with a folded corner and a red barred badge over it.
QImage MakeInvalidPage()
{
    const int width = 200;
    const int height = 260;
    QImage image = MakeBackdrop(width, height, QColor(172, 172, 172), QColor(150, 150, 150), QColor(118, 118, 118));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF sheet(50.0, 60.0, 96.0, 124.0);
    const double fold = 24.0;
    // Runs clockwise from the top left and cuts off the top right corner, where the turned flap is
    // drawn later.
    QPainterPath outline(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    painter.drawPath(outline.translated(3.0, 3.0));
    painter.setPen(QPen(QColor(104, 104, 104), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(240, 240, 238));
    painter.drawPath(outline);
    // The flap fills the inner side of the cut. It keeps the outline's pen, so its edges match
    // those of the sheet.
    QPainterPath corner(QPointF(sheet.right() - fold, sheet.top()));
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(204, 204, 200));
    painter.drawPath(corner);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(186, 186, 184));
    // Share of the available width that each line of text takes up.
    const double lengths[] = {0.55, 0.95, 0.85, 0.92, 0.6, 0.9, 0.8, 0.45};
    double y = sheet.top() + 16.0;
    for (double length : lengths) {
        // Lines level with the fold are kept clear of it. Only the first, at y = 76, lies above
        // the limit of 88 and gets 62 x 0.55 = 34.1; the second starts at exactly 88 and gets 72 x
        // 0.95 = 68.4.
        const double full = (y < sheet.top() + fold + 4.0 ? sheet.width() - fold - 10.0 : sheet.width() - 24.0);
        painter.drawRoundedRect(QRectF(sheet.left() + 12.0, y, full * length, 5.0), 2.0, 2.0);
        y += 12.0;
    }

    // Centred near the sheet's bottom right corner, so the badge hangs over both edges. It is
    // drawn last to cover the ends of the lower lines.
    const QPointF badge(sheet.right() - 6.0, sheet.bottom() - 10.0);
    const double radius = 27.0;
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(badge + QPointF(2.0, 2.5), radius + 2.0, radius + 2.0);
    painter.setPen(QPen(Qt::white, 3.0));
    painter.setBrush(QColor(196, 48, 40));
    painter.drawEllipse(badge, radius, radius);
    painter.setPen(QPen(Qt::white, 7.0, Qt::SolidLine, Qt::RoundCap));
    // Offset along each axis, 12.15 here. The strokes end about 17.2 from the centre, or 20.7 with
    // their round caps, well inside the radius of 27.
    const double arm = radius * 0.45;
    painter.drawLine(badge + QPointF(-arm, -arm), badge + QPointF(arm, arm));
    painter.drawLine(badge + QPointF(-arm, arm), badge + QPointF(arm, -arm));
    return image;
}

} // namespace

bool GenerateSymbols(const ResContext& ctx)
{
    return ctx.SaveImage(MakeErrorImage(), QStringLiteral("System/errorimage.bmp"))
        && ctx.SaveImage(MakeInvalidPage(), QStringLiteral("System/invpage.bmp"));
}

} // namespace resgen
