/*
 * Draws one page of a table of contents: a centred title on the page whose index is 0, and the
 * entry lines, which the widget in m_OnScreen draws. BeforeLoading prepares that widget and a
 * picture of the title, and has to come before drawing onto a raster, which pastes the picture.
 * Drawing through a painter or printing sets the title as text instead, in a font derived from the
 * painter's own. PrintOnTo calls BeforeLoading itself, so it needs no earlier load.
 */
#include "pagekinds/CwToc.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "flipview/CFlipImage.h"
#include "model/IContent.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CTocContent.h"
#include "pagekinds/CTocWidget.h"

namespace {

const QString& tocHeadingText()
{
    static const QString text = QStringLiteral("CONTENTS");
    return text;
}

// The heading's font: half as large again as base, demi-bold.
QFont tocHeadingFont(QFont base)
{
    // A font sized in pixels reports a point size of -1 and keeps its size here. Otherwise the
    // result is cut to whole points: 11 becomes 16.
    if (base.pointSize() > 0)
        base.setPointSize(int(base.pointSize() * 1.5));
    base.setWeight(QFont::DemiBold);
    return base;
}

} // namespace

CwToc::CwToc(QObject* page, int index) : CPluginPageWidget(page, 0), m_PageIndex(index) {}

CwToc::~CwToc() = default;

CTocContent* CwToc::TocContent() const
{
    return dynamic_cast<CTocContent*>(Content());
}

void CwToc::BeforeLoading()
{
    if (m_OnScreen.isNull())
        new CTocWidget(this);

    const QFont font = tocHeadingFont(QApplication::font());
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, 100, 100), 0, tocHeadingText());
    // An empty measure leaves a null picture, which DrawOnTo checks for before pasting.
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        m_Heading = QImage();
        return;
    }
    QPixmap pixmap(bounds.size());
    pixmap.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter painter(&pixmap);
    painter.setFont(font);
    DrawTextCONTENTS(&painter, 0, 0, bounds.width(), bounds.height());
    // The painter has to let go of the pixmap before its content is converted.
    painter.end();
    m_Heading = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void CwToc::AfterLoaded()
{
}

_ELoadStatus CwToc::ThreadedLoad(ILoadThread* /*thread*/)
{
    // Nothing is read here; the answer only tells whether BeforeLoading has left a widget to draw.
    return m_OnScreen.isNull() ? eNotLoadable : eLoaded;
}

void CwToc::DrawTextCONTENTS(QPainter* painter, int x, int y, int width, int height)
{
    // Uses whatever font the painter has, so callers set the heading font first and measure with
    // it.
    painter->drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, tocHeadingText());
}

void CwToc::FullDraw(CFlipImage* target, QPoint at, QPainter* painter)
{
    if (auto* list = qobject_cast<CIdxWidget*>(m_OnScreen.data()))
        list->FullDraw(target, at, painter);
}

int CwToc::DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter)
{
    if (CPageWidget::DrawOnTo(target, at, painter) != 1)
        return 0;
    if (m_PageIndex == 0) {
        if (painter == nullptr) {
            // White is passed as the transparent colour, matching the picture's fill. A 120 wide
            // heading on a 600 wide page starts 240 from the page's left.
            if (target != nullptr && !m_Heading.isNull())
                target->PasteTransparent(&m_Heading, at.x() + (width() - m_Heading.width()) / 2,
                                         at.y() + kHeadingTop, 0xFFFFFF);
        } else {
            const QFont saved = painter->font();
            painter->setFont(tocHeadingFont(saved));
            const QRect bounds =
                painter->fontMetrics().boundingRect(QRect(0, 0, width(), height()), 0, tocHeadingText());
            DrawTextCONTENTS(painter, at.x() + (width() - bounds.width()) / 2, at.y() + kHeadingTop,
                             bounds.width(), bounds.height());
            // Restored before the lines are drawn, which would otherwise come out in the heading's
            // font.
            painter->setFont(saved);
        }
    }
    if (painter != nullptr)
        FullDraw(nullptr, at, painter);
    else
        FullDraw(target, at, nullptr);
    return 1;
}

int CwToc::PrintOnTo(QPainter* painter, QRect page, QRect client)
{
    // The scale divides by the page's size: an empty page prints nothing.
    if (painter == nullptr || width() <= 0 || height() <= 0)
        return 1;
    BeforeLoading();
    CPageWidget::PrintOnTo(painter, page, client);

    // The smaller ratio keeps the whole page inside client: 400 by 600 printed into 800 by 900
    // gives min(2, 1.5) = 1.5, and the heading's top lies 12 below client's.
    const double scale = std::min(double(client.width()) / width(), double(client.height()) / height());
    const QFont saved = painter->font();
    const int pixels = QFontInfo(saved).pixelSize();
    if (m_PageIndex == 0) {
        QFont heading = saved;
        heading.setPixelSize(std::max(1, int(pixels * 1.5 * scale)));
        heading.setWeight(QFont::DemiBold);
        painter->setFont(heading);
        const QRect bounds = painter->fontMetrics().boundingRect(QRect(QPoint(0, 0), client.size()), 0,
                                                                 tocHeadingText());
        DrawTextCONTENTS(painter, client.left() + (client.width() - bounds.width()) / 2,
                         int(client.top() + kHeadingTop * scale), bounds.width(), bounds.height());
    }
    QFont lines = saved;
    // Sized from the saved font, not the heading's: 12 pixels at scale 1.5 give lines of 18 and a
    // heading of 27. The minimum of 1 is there because Qt refuses a pixel size of zero.
    lines.setPixelSize(std::max(1, int(pixels * scale)));
    painter->setFont(lines);
    if (auto* list = qobject_cast<CIdxWidget*>(m_OnScreen.data()))
        list->PrintLines(painter, client, scale);
    painter->setFont(saved);
    return 1;
}
