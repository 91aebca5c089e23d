/*
 * Draws and prints one page of the index, with the headings and the entry lines handled apart.
 * BeforeLoading makes sure there is an on-screen widget and has it draw the headings into
 * m_Heading; ThreadedLoad then only reports whether that widget exists. DrawOnTo pastes the stored
 * headings onto a raster or draws them anew through a painter, and leaves the lines to the widget.
 * PrintOnTo draws title and letters itself, scaled to the paper.
 */
#include "pagekinds/CwIndex.h"

#include <algorithm>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "flipview/CFlipImage.h"
#include "model/IContent.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CIndexContent.h"
#include "pagekinds/CIndexWidget.h"

namespace {

// The picture down to its last row that is not all white: pasted with white
// keyed out it draws the same, and a short index does not keep a page-sized
// picture of white rows for as long as the page is held.
QImage WithoutWhiteRowsBelow(const QImage& picture)
{
    const int width = picture.width();
    for (int y = picture.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // The mask drops the alpha byte, which RGB32 pixels carry as 0xFF. If the last ink is in
        // row 39 of 900, rows 0 to 39 are kept; an all-white picture falls through to a null one,
        // which DrawOnTo skips.
        if (std::any_of(row, row + width, [](QRgb pixel) { return (pixel & 0xFFFFFFu) != 0xFFFFFFu; }))
            return y + 1 == picture.height() ? picture : picture.copy(0, 0, width, y + 1);
    }
    return QImage();
}

} // namespace

CwIndex::CwIndex(QObject* page, int indexPage) : CPluginPageWidget(page, 0), m_IndexPage(indexPage) {}

CwIndex::~CwIndex() = default;

CIndexContent* CwIndex::IndexContent() const
{
    return dynamic_cast<CIndexContent*>(Content());
}

void CwIndex::BeforeLoading()
{
    if (m_OnScreen.isNull())
        new CIndexWidget(this);
    // A pixmap without area cannot be painted on, so an old heading is dropped instead.
    if (width() <= 0 || height() <= 0) {
        m_Heading = QImage();
        return;
    }
    QPixmap pixmap(width(), height());
    pixmap.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter painter(&pixmap);
    if (auto* list = qobject_cast<CIndexWidget*>(m_OnScreen.data()))
        list->DrawIndex(QPoint(0, 0), &painter, width());
    painter.end();
    m_Heading = WithoutWhiteRowsBelow(pixmap.toImage().convertToFormat(QImage::Format_RGB32));
}

void CwIndex::AfterLoaded()
{
}

_ELoadStatus CwIndex::ThreadedLoad(ILoadThread* /*thread*/)
{
    return m_OnScreen.isNull() ? eNotLoadable : eLoaded;
}

void CwIndex::FullDraw(CFlipImage* target, QPoint at, QPainter* painter)
{
    if (auto* list = qobject_cast<CIdxWidget*>(m_OnScreen.data()))
        list->FullDraw(target, at, painter);
}

int CwIndex::DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter)
{
    if (CPageWidget::DrawOnTo(target, at, painter) != 1)
        return 0;
    if (painter != nullptr) {
        if (auto* list = qobject_cast<CIndexWidget*>(m_OnScreen.data()))
            list->DrawIndex(at, painter, width());
        // The null target makes this the painter path; the headings above are drawn live, not
        // taken from m_Heading.
        FullDraw(nullptr, at, painter);
    } else {
        if (target != nullptr && !m_Heading.isNull())
            target->PasteTransparent(&m_Heading, at.x(), at.y(), 0xFFFFFF);
        FullDraw(target, at, nullptr);
    }
    return 1;
}

int CwIndex::PrintOnTo(QPainter* painter, QRect page, QRect client)
{
    // The scale divides by the page's size: an empty page prints nothing.
    if (painter == nullptr || width() <= 0 || height() <= 0)
        return 0;
    if (m_OnScreen.isNull())
        new CIndexWidget(this);
    CPageWidget::PrintOnTo(painter, page, client);
    CIndexContent* content = IndexContent();

    // A client 2400 wide for a page 800 wide gives 3: a 16 pixel font prints headings at 72 pixels
    // and lines at 48.
    const double scale = double(client.width()) / width();
    const QFont saved = painter->font();
    // QFontInfo gives pixels even for a font set in points, where QFont itself would report -1.
    const int pixels = QFontInfo(saved).pixelSize();
    QFont heading = saved;
    heading.setPixelSize(std::max(1, int(pixels * 1.5 * scale)));
    heading.setWeight(QFont::DemiBold);
    painter->setFont(heading);
    const QString title = QStringLiteral("INDEX");
    const QRect box = painter->fontMetrics().boundingRect(QRect(QPoint(0, 0), client.size()), 0, title);
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    if (m_IndexPage == 0)
        painter->drawText(QRect(client.left() + (client.width() - box.width()) / 2,
                                int(client.top() + 12 * scale), box.width(), box.height()),
                          centred, title);
    if (content != nullptr) {
        const int half = client.width() / 2;
        for (const CPageItem* item : std::as_const(content->m_Items)) {
            // Only items of this page that carry a letter get a heading; a negative m_Letter means
            // none.
            if (item->m_Page != m_IndexPage || item->m_Letter < 0)
                continue;
            // The letter is centred over its half of the paper. At scale 3 an item with m_y 100
            // has its letter's cell start 336 below the client's top.
            const QRect cell(item->m_Left != 0 ? client.left() : client.left() + half,
                             int(client.top() + (item->m_y + 12) * scale), half, box.height());
            painter->drawText(cell, centred, QString(QChar(char16_t(item->m_Letter))));
        }
    }
    QFont lines = saved;
    // Sized from the saved font, not the enlarged heading, and set before PrintLines, since
    // entries measure and draw with the painter's font. The floor of 1 keeps a tiny scale from
    // giving size 0, which QFont rejects.
    lines.setPixelSize(std::max(1, int(pixels * scale)));
    painter->setFont(lines);
    if (auto* list = qobject_cast<CIdxWidget*>(m_OnScreen.data()))
        list->PrintLines(painter, client, scale);
    painter->setFont(saved);
    return 0;
}
