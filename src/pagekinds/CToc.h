#ifndef BREVADO_PAGEKINDS_CTOC_H
#define BREVADO_PAGEKINDS_CTOC_H

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include "pagekinds/CIdxObject.h"

class CFlipImage;
class IContent;
class QFontMetricsF;
class QMouseEvent;
class QPainter;

// One line of a contents or index page: a page's name and its page number,
// joined by dot leaders (contents) or a comma (index). It draws as text on
// screen, as a prepared picture on the book's raster and as text in print.
// The contents and index widgets make one per listed page and own it.
class CToc : public CIdxObject
{
    Q_OBJECT

public:
    // parent is the list widget that shows and owns the entry.
    CToc(QObject* parent, IContent* content);
    ~CToc() override;

    CToc(const CToc&) = delete;
    CToc& operator=(const CToc&) = delete;

    using CIdxObject::DrawToCanvas;
    void EditRename() override;
    // Rows: the drop marker goes under the line.
    int DragMode() override;
    void Rename() override;
    void Rotate(int turnedDegrees) override;
    bool HandleMouseMove(QMouseEvent* e) override;
    void PointerLeft() override;
    bool HandleMouseClick(QMouseEvent* e) override;

    // Pastes the prepared picture onto raster, or draws the line through
    // painter; the caller passes one of them.
    void DrawToCanvas(int x, int y, CFlipImage* raster, QPainter* painter) override;

    // Renders the picture once the geometry is set.
    void AfterCreated();
    void SetText(QPainter* painter, int x, int y, bool frame);
    void DrawText(QString name, QPainter* painter, int x, int y, bool frame);
    // rect is already in printer coordinates, the painter's font already
    // scaled by scale.
    void PrintToPrinter(QPainter* painter, QRect rect, double scale);
    QString GetFileName();

    // The name as the line shows it: without its last extension, unless
    // the name starts with its only dot.
    QString DisplayName();
    // The page number as text; empty without a content.
    QString PageText();

    // name, a blank, dot leaders and ".number", the leaders filling room
    // pixels at most. On screen at least two dots stand before the number,
    // in print (wider blank) at least one.
    static QString LeaderLine(const QString& name, const QString& number, const QFontMetricsF& metrics,
                              qreal room, bool print);
    // The width of text laid out on one line; 0 for an empty text. Kept
    // fractional: whole pixels per dot would add up to a gap before the
    // numbers.
    static qreal TextWidth(const QFontMetricsF& metrics, const QString& text);

    // Text pixels in their colour, the rest 0x00FFFFFF; null until rendered.
    QImage m_Picture;
    int m_CursorId = 0;
    int m_Hovered = 0;
    // 0: contents line with leaders; 1: index line with a comma.
    int m_IndexStyle = 0;
};

#endif
