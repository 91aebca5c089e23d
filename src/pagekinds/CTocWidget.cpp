/*
 * Builds the lines of one contents page in the constructor, taking the slice of the mirrored list
 * that belongs to the page's index. The content must have been laid out by GetNumPages first:
 * until then its line counts are 0 and no entry is made.
 */
#include "pagekinds/CTocWidget.h"

#include <algorithm>

#include "pagekinds/CToc.h"
#include "pagekinds/CTocContent.h"
#include "pagekinds/CwToc.h"

CTocWidget::CTocWidget(QObject* pageWidget) : CIdxWidget(pageWidget)
{
    auto* page = qobject_cast<CwToc*>(pageWidget);
    m_pContent = page != nullptr ? page->TocContent() : nullptr;
    if (m_pContent == nullptr)
        return;
    const int index = page->m_PageIndex;
    const int first = m_pContent->FirstPageLines();
    const int perPage = m_pContent->m_TocPerPg;
    // With 21 lines on the first page and 24 on later ones, page 0 takes items 0 to 20, page 1
    // items 21 to 44 and page 2 starts at 45.
    const int begin = index == 0 ? 0 : (index - 1) * perPage + first;
    const int end = std::min<int>(index == 0 ? first : begin + perPage, int(m_pContent->MirrorList().size()));
    const int top = index == 0 ? CTocContent::kFirstLineTop : 0;
    const int rowHeight = m_pContent->m_TextHeight + 8;
    int row = 0;
    for (int i = begin; i < end; ++i) {
        IContent* listed = m_pContent->MirrorList().at(i);
        // The contents does not list itself; row stays put, so no gap opens.
        if (listed == static_cast<IContent*>(m_pContent))
            continue;
        auto* entry = new CToc(this, listed);
        entry->reparent(this, QPoint(0, 0));
        entry->m_CursorId = m_CursorId;
        entry->setGeometry(0, top + row * m_pContent->m_RowHeight, m_pContent->m_CountedWidth - 2, rowHeight);
        // Must follow setGeometry, whose size the picture takes.
        entry->AfterCreated();
        m_ChildList.append(entry);
        ++row;
    }
}

CTocWidget::~CTocWidget() = default;
