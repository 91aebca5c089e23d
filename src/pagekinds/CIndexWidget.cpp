/*
 * Turns one page of the laid-out index into what the reader sees. CIndexContent holds the items of
 * all index pages, and the page's m_IndexPage picks out those that belong here. Lines become child
 * CToc entries in MakeLines, while the title and the letter headings are only painted, by
 * DrawIndex. Both read the same item list, so the lines have to be remade whenever the index is
 * laid out again.
 */
#include "pagekinds/CIndexWidget.h"

#include <utility>

#include <QFontMetrics>
#include <QPainter>

#include "pagekinds/CIndexContent.h"
#include "pagekinds/CToc.h"
#include "pagekinds/CwIndex.h"

CIndexWidget::CIndexWidget(QObject* pageWidget) : CIdxWidget(pageWidget)
{
    setAcceptDrops(false);
    auto* page = qobject_cast<CwIndex*>(pageWidget);
    m_pContent = page != nullptr ? page->IndexContent() : nullptr;
    MakeLines();
}

CIndexWidget::~CIndexWidget() = default;

void CIndexWidget::MakeLines()
{
    // The list is emptied before its entries are deleted, so it never holds a dangling pointer.
    // The context index counted into the old list and is reset with it.
    qDeleteAll(std::exchange(m_ChildList, {}));
    m_ContextIndex = -1;
    auto* page = qobject_cast<CwIndex*>(m_PageWidget);
    if (m_pContent == nullptr || page == nullptr)
        return;
    const QList<IContent*>& listed = m_pContent->MirrorList();
    for (const CPageItem* item : std::as_const(m_pContent->m_Items)) {
        if (item->m_Page != page->m_IndexPage || item->m_Letter != -1)
            continue;
        // The mirror may have changed since the last layout.
        if (item->m_Child < 0 || item->m_Child >= listed.size())
            continue;
        IContent* content = listed.at(item->m_Child);
        // The index gets no line for itself; the layout counted it, so its place in the column
        // stays blank.
        if (content == static_cast<IContent*>(m_pContent))
            continue;
        auto* entry = new CToc(this, content);
        entry->m_IndexStyle = 1;
        entry->reparent(this, QPoint(0, 0));
        entry->m_CursorId = m_CursorId;
        // A page 400 wide has columns of 199, starting at 0 and 200. The height equals the
        // layout's step from line to line, so neighbours touch without overlapping.
        entry->setGeometry(item->m_Left != 0 ? 0 : m_pContent->m_ColW + 1, item->m_y, m_pContent->m_ColW,
                           m_pContent->m_Le + 12);
        entry->AfterCreated();
        m_ChildList.append(entry);
    }
}

bool CIndexWidget::FollowPageFile(IContent* content, bool rewritten, int turnedDegrees)
{
    if (rewritten)
        return CIdxWidget::FollowPageFile(content, rewritten, turnedDegrees);
    // A new name files its page under another letter, and maybe in another
    // place: the lines and headings are laid out again from the index as it
    // is sorted now, and the page's picture of its headings made again.
    MakeLines();
    if (m_PageWidget != nullptr)
        m_PageWidget->BeforeLoading();
    update();
    return true;
}

bool CIndexWidget::doesAcceptDrops()
{
    return false;
}

void CIndexWidget::DrawIndex(QPoint /*point*/, QPainter* painter, int width)
{
    auto* page = qobject_cast<CwIndex*>(m_PageWidget);
    if (painter == nullptr || page == nullptr || m_pContent == nullptr)
        return;
    const QFont saved = painter->font();
    QFont font = saved;
    // A font sized in pixels reports -1 points and keeps its size; otherwise 9 points become 13,
    // the fraction being cut off.
    if (font.pointSize() > 0)
        font.setPointSize(int(font.pointSize() * 1.5));
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    const QFontMetrics metrics = painter->fontMetrics();
    const int hh = m_pContent->m_Hh;
    if (page->m_IndexPage == 0) {
        const QString title = QStringLiteral("INDEX");
        const int tw = metrics.boundingRect(QRect(0, 0, 250, 80), 0, title).width();
        painter->drawText(QPoint((width - tw) / 2, hh), title);
    }
    const int wh = m_pContent->m_Wh;
    for (const CPageItem* item : std::as_const(m_pContent->m_Items)) {
        if (item->m_Page != page->m_IndexPage || item->m_Letter < 0)
            continue;
        // Centres the letter box in its half of the page: with width 400 and wh 20, x is 90 on the
        // left and 290 on the right.
        const int x = item->m_Left != 0 ? (width / 2 - wh) / 2 : 3 * width / 4 - wh / 2;
        // Text is drawn from its baseline, so the unscaled heading height is added to the scaled
        // top.
        painter->drawText(QPoint(x, int(page->m_Scale * item->m_y) + hh), QString(QChar(char16_t(item->m_Letter))));
    }
    painter->setFont(saved);
}
