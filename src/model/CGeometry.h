#ifndef BREVADO_MODEL_CGEOMETRY_H
#define BREVADO_MODEL_CGEOMETRY_H

// The layout of the open book in view coordinates: page and page-widget
// sizes, the rectangles of both pages, the book, both widgets and the client
// area, and where a widget sits in its page. Make an empty one and fill it by
// a computation from a widget size or a frame size, or by Assign.

#include <QPoint>
#include <QRect>

class CBookInset;
class CPageInset;

class CGeometry
{
public:
    CGeometry() = default;

    // Builds the pages and the book around a page widget of width x height.
    void ComputeBySingleWidgetSize(int width, int height, CBookInset* bookInset, CPageInset* pageInset);
    // Divides a book frame of width x height into pages and widgets.
    void ComputeByBookFrame(int width, int height, CBookInset* bookInset, CPageInset* pageInset);
    // Copies everything but the change counter.
    void Assign(CGeometry* other);
    // Moves the pages, the book, the widgets, the middle x and the page bottom
    // by p; the client rectangle and all sizes stay.
    void AdjustClientRelativeValues(QPoint p);
    QRect MakePageRect(int x, int y) const;
    // Rebuilds offsets, book, widgets and client from the page rectangles and
    // the widget size already held; bottom is not needed for that.
    void DeriveRemainingQuantities(int inner, int outer, int top, int bottom);

    int m_ChangeCounter = 0;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    int m_BookSpan = 0;
    int m_WidgetWidth = 0;
    int m_WidgetHeight = 0;
    int m_ClientSpan = 0;
    int m_MiddleX = 0;
    int m_PageBottom = 0;
    QRect m_LeftPage;
    QRect m_RightPage;
    QRect m_Book;
    QRect m_LeftWidget;
    QRect m_RightWidget;
    QRect m_Client;
    QPoint m_LeftOffset;
    QPoint m_RightOffset;

private:
    // The steps both computations share once pages, widget size and insets
    // are known.
    void deriveFromPages(int inner, int outer, int top);
};

#endif
