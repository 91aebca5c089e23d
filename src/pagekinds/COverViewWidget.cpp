/*
 * Turns one overview page into thumbnail entries. The constructor finds the overview content
 * through the page, takes the slice of its mirror list that belongs to this page, and places an
 * entry for each node it shows. The entries stay in the child list, and the CwOverview page
 * widget, if there is one, is told of them so that it can load them. Drawing goes to that same
 * page widget.
 */
#include "pagekinds/COverViewWidget.h"

#include <QFont>

#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/IContent.h"
#include "pagekinds/COvContent.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CwOverview.h"

COverViewWidget::COverViewWidget(QObject* pageWidget) : CIdxWidget(pageWidget)
{
    CP* page = m_PageWidget != nullptr ? m_PageWidget->m_Page : nullptr;
    m_pContent = COvContent::FromContent(page != nullptr ? page->m_Content : nullptr);
    auto* overview = qobject_cast<CwOverview*>(m_PageWidget);
    QList<CThumbnail*> entries;
    if (m_pContent != nullptr && m_pContent->m_PerPage > 0 && m_pContent->m_Columns > 0) {
        const COvContent& ov = *m_pContent;
        // The caption line is measured once, by the content, for cells and
        // captions alike.
        const int c = ov.m_TextHeight;
        const int relative = overview != nullptr ? overview->m_RelativePage : page->m_RelPage;
        const QList<IContent*>& mirror = ov.MirrorList();
        const qsizetype first = qsizetype(relative) * ov.m_PerPage;
        // With 12 cells per page and 30 nodes, relative page 2 covers indexes 24 to 29.
        const qsizetype last = std::min<qsizetype>(first + ov.m_PerPage, mirror.size());
        int k = 0;
        for (qsizetype i = first; i < last; ++i) {
            IContent* content = mirror.at(i);
            // The overview itself is counted but gets no cell.
            if (content == nullptr || content->AsObject() == m_pContent)
                continue;
            auto* entry = new CThumbnail(this, content);
            entry->reparent(this, QPoint(0, 0));
            entry->m_PictureCursorId = m_PictureCursorId;
            entry->m_CaptionCursorId = m_CaptionCursorId;
            entry->setObjectName(QString::fromLocal8Bit(content->Name().toLocal8Bit()));
            entry->m_CaptionHeight = c;
            // With 4 columns, entry 6 lands in column 2, row 1. Since k counts only entries made,
            // a skipped node leaves no gap.
            entry->setGeometry((k % ov.m_Columns) * ov.m_CellWidth, ((k % ov.m_PerPage) / ov.m_Columns) * ov.m_CellHeight,
                               ov.m_ThumbnailWidth, ov.m_ThumbnailHeight + c + 7);
            // Must follow setGeometry, because the caption is rendered to the entry's width.
            entry->AfterCreated();
            m_ChildList.append(entry);
            entries.append(entry);
            ++k;
        }
    }
    if (overview != nullptr)
        overview->AttachEntries(this, entries);
}

COverViewWidget::~COverViewWidget()
{
    // Taken from the load pass first; a pass reading a picture for one of
    // them meanwhile drops it.
    if (auto* overview = qobject_cast<CwOverview*>(m_PageWidget))
        overview->DetachEntries(this);
    // Each entry leaves the list before it is deleted, so the list never holds a dead pointer.
    while (!m_ChildList.isEmpty())
        delete m_ChildList.takeFirst();
}

void COverViewWidget::FullDraw(CFlipImage* raster, QPoint point, QPainter* painter)
{
    if (auto* overview = qobject_cast<CwOverview*>(m_PageWidget))
        overview->FullDraw(raster, point, painter);
}
