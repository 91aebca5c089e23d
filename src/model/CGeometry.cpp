#include "model/CGeometry.h"

#include <cmath>

#include "Kernel/Numbers.h"
#include "model/CAttributeItem.h"

namespace {

int ceilToInt(double value)
{
    return SaturatedInt(std::ceil(value));
}

int floorToInt(double value)
{
    return SaturatedInt(std::floor(value));
}

// The inset fields are public and may be written past the setters; the
// computations use them held inside their kind's limits, which keeps every
// divisor at 0.5 or more. A NaN counts as the minimum.
double heldFraction(double value, double minimum, double maximum)
{
    if (std::isnan(value) || value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

struct Insets
{
    double bookTop = 0.0;
    double bookBot = 0.0;
    double bookSide = 0.0;
    double pageTop = 0.0;
    double pageBot = 0.0;
    double pageInner = 0.0;
    double pageOuter = 0.0;
};

Insets heldInsets(const CBookInset& book, const CPageInset& page)
{
    Insets insets;
    insets.bookTop = heldFraction(book.m_Top, CBookInset::MIN(), CBookInset::MAX());
    insets.bookBot = heldFraction(book.m_Bot, CBookInset::MIN(), CBookInset::MAX());
    insets.bookSide = heldFraction(book.m_Side, CBookInset::MIN(), CBookInset::MAX());
    insets.pageTop = heldFraction(page.m_Top, CPageInset::MIN(), CPageInset::MAX());
    insets.pageBot = heldFraction(page.m_Bot, CPageInset::MIN(), CPageInset::MAX());
    insets.pageInner = heldFraction(page.m_Inner, CPageInset::MIN(), CPageInset::MAX());
    insets.pageOuter = heldFraction(page.m_Outer, CPageInset::MIN(), CPageInset::MAX());
    return insets;
}

int notNegative(int value)
{
    return value < 0 ? 0 : value;
}

} // namespace

void CGeometry::ComputeBySingleWidgetSize(int width, int height, CBookInset* bookInset,
                                          CPageInset* pageInset)
{
    if (bookInset == nullptr || pageInset == nullptr)
        return;
    const Insets in = heldInsets(*bookInset, *pageInset);
    const int w = notNegative(width);
    const int h = notNegative(height);

    m_WidgetWidth = w;
    m_WidgetHeight = h;

    // Each inset is its fraction of the whole, found from what is left of the
    // whole once the insets are taken off.
    const double wholeWidth = w / (1.0 - in.pageInner - in.pageOuter);
    const int inner = ceilToInt(in.pageInner * wholeWidth);
    const int outer = ceilToInt(in.pageOuter * wholeWidth);
    m_PageWidth = w + inner + outer;

    const double wholeHeight = h / (1.0 - in.pageTop - in.pageBot);
    const int pageTop = ceilToInt(in.pageTop * wholeHeight);
    const int pageBot = ceilToInt(in.pageBot * wholeHeight);
    m_PageHeight = h + pageTop + pageBot;

    // The side inset is measured against one page with a side inset on each
    // side, top and bottom against the page height with both book insets.
    const int side = ceilToInt(in.bookSide * m_PageWidth / (1.0 - 2.0 * in.bookSide));
    const double bookRest = 1.0 - in.bookTop - in.bookBot;
    const int top = ceilToInt(in.bookTop * m_PageHeight / bookRest);
    const int bot = ceilToInt(in.bookBot * m_PageHeight / bookRest);

    m_MiddleX = side + m_PageWidth + 1;
    m_FrameWidth = 2 * m_MiddleX - 1;
    m_FrameHeight = top + m_PageHeight + bot;
    m_PageBottom = top + m_PageHeight;

    // Two columns between the pages belong to neither.
    m_LeftPage = QRect(side, top, m_PageWidth, m_PageHeight);
    m_RightPage = QRect(side + m_PageWidth + 2, top, m_PageWidth, m_PageHeight);

    deriveFromPages(inner, outer, pageTop);
    ++m_ChangeCounter;
}

void CGeometry::ComputeByBookFrame(int width, int height, CBookInset* bookInset,
                                   CPageInset* pageInset)
{
    if (bookInset == nullptr || pageInset == nullptr)
        return;
    const Insets in = heldInsets(*bookInset, *pageInset);
    const int fw = notNegative(width);
    const int fh = notNegative(height);

    m_FrameWidth = fw;
    m_FrameHeight = fh;
    m_MiddleX = fw / 2 + 1;

    const int top = floorToInt(in.bookTop * fh);
    m_PageBottom = floorToInt(fh * (1.0 - in.bookBot));
    m_PageHeight = m_PageBottom - top;

    const int side = floorToInt(in.bookSide * fw);
    m_PageWidth = m_MiddleX - side;

    // The pages meet at the middle with no column between them.
    m_LeftPage = QRect(side, top, m_PageWidth, m_PageHeight);
    m_RightPage = QRect(m_MiddleX, top, m_PageWidth, m_PageHeight);

    const int outer = ceilToInt(m_PageWidth * in.pageOuter);
    const int inner = ceilToInt(m_PageWidth * in.pageInner);
    const int pageTop = ceilToInt(m_PageHeight * in.pageTop);
    const int pageBot = ceilToInt(m_PageHeight * in.pageBot);

    // A tiny frame leaves less page than insets; its widgets are empty
    // rather than of negative size.
    m_WidgetWidth = notNegative(m_PageWidth - inner - outer);
    m_WidgetHeight = notNegative(m_PageHeight - pageTop - pageBot);

    deriveFromPages(inner, outer, pageTop);
    ++m_ChangeCounter;
}

void CGeometry::Assign(CGeometry* other)
{
    if (other == nullptr || other == this)
        return;
    const int counter = m_ChangeCounter;
    *this = *other;
    m_ChangeCounter = counter;
}

void CGeometry::AdjustClientRelativeValues(QPoint p)
{
    m_MiddleX += p.x();
    m_PageBottom += p.y();
    m_LeftPage.translate(p);
    m_RightPage.translate(p);
    m_Book.translate(p);
    m_LeftWidget.translate(p);
    m_RightWidget.translate(p);
}

QRect CGeometry::MakePageRect(int x, int y) const
{
    return QRect(x, y, m_PageWidth, m_PageHeight);
}

void CGeometry::DeriveRemainingQuantities(int inner, int outer, int top, int /*bottom*/)
{
    deriveFromPages(inner, outer, top);
}

void CGeometry::deriveFromPages(int inner, int outer, int top)
{
    m_Book = QRect(m_LeftPage.topLeft(), m_RightPage.bottomRight());
    m_BookSpan = m_Book.right() - m_Book.left();

    // Outer inset on the left of the left page, inner on the left of the
    // right page, so the inner insets meet at the binding.
    m_LeftOffset = QPoint(outer, top);
    m_RightOffset = QPoint(inner, top);

    m_LeftWidget = QRect(m_LeftPage.topLeft() + m_LeftOffset, QSize(m_WidgetWidth, m_WidgetHeight));
    m_RightWidget = QRect(m_RightPage.topLeft() + m_RightOffset, QSize(m_WidgetWidth, m_WidgetHeight));

    m_Client = QRect(m_LeftWidget.topLeft(), m_RightWidget.bottomRight());
    m_ClientSpan = m_Client.right() - m_Client.left();
}
