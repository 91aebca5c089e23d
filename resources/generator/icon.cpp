// The program's icon for the desktop: an open book in the covers' deep red
// leather, two cream pages with a few lines of text and a picture, and the
// right page's lower corner curling over. It is drawn on a 256 x 256 plan and
// painted afresh at each size a desktop looks for, in the layout of its
// "hicolor" icon theme ("hicolor/<n>x<n>/apps/brevado.png").

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

namespace {

constexpr double kPlan = 256.0;
const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

const QColor kLeather(128, 28, 32);
const QColor kLeatherDark(84, 16, 20);
const QColor kPaper(250, 246, 232);
const QColor kPaperShade(222, 214, 192);
const QColor kInk(120, 112, 100);
const QColor kGold(214, 172, 72);

// One page of the open book: its outer edge rises a little towards the
// spine, as a bound page does.
QPainterPath PagePath(double spineX, double outerX, double top, double bottom, double lift)
{
    QPainterPath page(QPointF(spineX, top + lift));
    page.quadTo(QPointF((spineX + outerX) / 2.0, top - lift), QPointF(outerX, top));
    page.lineTo(outerX, bottom);
    page.quadTo(QPointF((spineX + outerX) / 2.0, bottom - 2.0 * lift), QPointF(spineX, bottom + lift));
    page.closeSubpath();
    return page;
}

void DrawIcon(QPainter& p)
{
    const double spine = kPlan / 2.0;
    const double top = 52.0;
    const double bottom = 206.0;

    // The cover, showing round the pages.
    QPainterPath cover;
    cover.addRoundedRect(QRectF(14.0, top - 8.0, kPlan - 28.0, bottom - top + 30.0), 12.0, 12.0);
    QLinearGradient leather(0.0, top, 0.0, bottom + 22.0);
    leather.setColorAt(0.0, kLeather);
    leather.setColorAt(1.0, kLeatherDark);
    p.setPen(QPen(kLeatherDark, 4.0));
    p.setBrush(leather);
    p.drawPath(cover);

    // The pages, each shaded towards the spine.
    const QPainterPath left = PagePath(spine, 26.0, top, bottom, 6.0);
    const QPainterPath rightPage = PagePath(spine, kPlan - 26.0, top, bottom, 6.0);
    for (const QPainterPath* page : {&left, &rightPage}) {
        const double outer = page == &left ? 26.0 : kPlan - 26.0;
        QLinearGradient shade(spine, 0.0, outer, 0.0);
        shade.setColorAt(0.0, kPaperShade);
        shade.setColorAt(0.25, kPaper);
        shade.setColorAt(1.0, kPaper);
        p.setPen(QPen(kPaperShade.darker(130), 2.0));
        p.setBrush(shade);
        p.drawPath(*page);
    }

    // Text on the left page, a picture on the right one.
    p.setPen(QPen(kInk, 7.0, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 5; ++line) {
        const double y = top + 34.0 + line * 24.0;
        const double end = line == 4 ? 82.0 : 108.0;
        p.drawLine(QPointF(46.0, y), QPointF(end, y));
    }
    const QRectF picture(148.0, top + 26.0, 66.0, 62.0);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0.0, QColor(92, 148, 204));
    sky.setColorAt(1.0, QColor(176, 208, 232));
    p.setPen(QPen(kInk, 3.0));
    p.setBrush(sky);
    p.drawRect(picture);
    QPainterPath hill(picture.bottomLeft());
    hill.quadTo(QPointF(picture.left() + 24.0, picture.top() + 22.0), picture.bottomRight() - QPointF(0.0, 14.0));
    hill.lineTo(picture.bottomRight());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 136, 76));
    p.drawPath(hill);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(picture.right() - 16.0, picture.top() + 16.0), 8.0, 8.0);

    // The turning corner: the page's underside folds up over it, with the
    // cover showing where the corner was.
    const QPointF corner(kPlan - 26.0, bottom);
    const double fold = 58.0;
    QPainterPath gone(corner);
    gone.lineTo(corner - QPointF(fold, 0.0));
    gone.lineTo(corner - QPointF(0.0, fold));
    gone.closeSubpath();
    p.setBrush(kLeather);
    p.drawPath(gone);
    QPainterPath flap(corner - QPointF(fold, 0.0));
    flap.quadTo(corner - QPointF(fold * 0.9, fold * 0.95), corner - QPointF(fold * 0.72, fold * 1.08));
    flap.quadTo(corner - QPointF(fold * 0.3, fold * 0.6), corner - QPointF(0.0, fold));
    flap.closeSubpath();
    QLinearGradient underside(corner - QPointF(fold, 0.0), corner - QPointF(fold * 0.5, fold * 0.7));
    underside.setColorAt(0.0, kPaperShade.darker(115));
    underside.setColorAt(1.0, kPaper);
    p.setPen(QPen(kPaperShade.darker(140), 2.0));
    p.setBrush(underside);
    p.drawPath(flap);

    // The gold band of the spine.
    p.setPen(QPen(kGold, 5.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(spine, top + 6.0), QPointF(spine, bottom + 6.0));
}

} // namespace

bool GenerateIcons(const ResContext& ctx)
{
    for (const int size : kSizes) {
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size / kPlan, size / kPlan);
            DrawIcon(p);
        }
        const QString name = QStringLiteral("hicolor/%1x%1/apps/brevado.png").arg(size);
        if (!ctx.SaveImage(icon, name))
            return false;
    }
    return true;
}

} // namespace resgen
