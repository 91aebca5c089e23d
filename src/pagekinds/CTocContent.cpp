#include "pagekinds/CTocContent.h"

#include <QFont>
#include <QFontMetrics>

CTocContent::CTocContent(const QString& name, const QString& context, const QString& url,
                         const QString& mediaType, const QString& extra, IPluginPageFactory* factory)
    : CIdxContent(name, context, url, mediaType, extra, factory)
{
    m_CountedWidth = 0;
    m_CountedHeight = 0;
    m_TextHeight = QFontMetrics(QFont()).boundingRect(QRect(0, 0, 25, 0), Qt::AlignLeft, QStringLiteral("H")).height();
}

CTocContent::~CTocContent() = default;

int CTocContent::FirstPageLines() const
{
    if (m_RowHeight <= 0)
        return 0;
    const int lines = (m_CountedHeight - kHeadingBand) / m_RowHeight;
    return lines < 0 ? 0 : lines;
}

int CTocContent::GetNumPages(int width, int height)
{
    if (width != m_CountedWidth || height != m_CountedHeight) {
        // Page widgets of the old size hold entries laid out for it.
        FlushPages();
        m_CountedWidth = width;
        m_CountedHeight = height;
        m_RowHeight = m_TextHeight + 8;
        m_TocPerPg = m_RowHeight > 0 ? m_CountedHeight / m_RowHeight : 0;
        m_Columns = 1;
        m_RowsPerPage = m_TocPerPg;
        m_ColumnWidth = m_CountedWidth;
        m_EntryWidth = m_CountedWidth - 2;
    }
    const int count = int(m_MirrorList.size());
    const int first = FirstPageLines();
    // A page lower than one row holds no line at all: the contents is then
    // the heading page alone.
    if (count <= first || m_TocPerPg <= 0)
        return 1;
    return 1 + (count - first + m_TocPerPg - 1) / m_TocPerPg;
}
