#ifndef BREVADO_RESOURCES_GENERATOR_SHEETS_H
#define BREVADO_RESOURCES_GENERATOR_SHEETS_H

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace resgen {

// A sheet of paper with its top right corner folded over by fold pixels, the
// fold's back shown in foldColour.
inline void DrawFoldedSheet(QPainter& p, const QRectF& r, double fold, const QPen& pen, const QColor& paper,
                            const QColor& foldColour)
{
    QPainterPath sheet(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(pen);
    p.setBrush(paper);
    p.drawPath(sheet);
    QPainterPath corner(QPointF(r.right() - fold, r.top()));
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(foldColour);
    p.drawPath(corner);
}

} // namespace resgen

#endif
