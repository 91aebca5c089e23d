/*
 * Works out how many book pages the overview's thumbnails fill. The thumbnail size and the caption
 * height make a cell, the page size divided by the cell gives the grid, and GetNumPages divides
 * the mirrored pages by the grid's capacity. The grid is recomputed when the page size changes, or
 * by calling SetThumbnailPerPg directly.
 */
#include "pagekinds/COvContent.h"

#include <QFont>

#include "model/IContent.h"
#include "pagekinds/CIdxObject.h"

COvContent::COvContent(const QString& name, const QString& context, const QString& url, const QString& mediaType,
                       const QString& extra, IPluginPageFactory* factory)
    : CIdxContent(name, context, url, mediaType, extra, factory)
{
    QFont font;
    m_TextHeight = CIdxObject::GetStrRect(QStringLiteral("H"), 25, font).height();
    SetTNSize(QStringLiteral("Large"));
}

COvContent::~COvContent() = default;

COvContent* COvContent::FromContent(IContent* content)
{
    return content != nullptr ? qobject_cast<COvContent*>(content->AsObject()) : nullptr;
}

void COvContent::Initialize()
{
    SetTNSize(QStringLiteral("Large"));
}

// The match is case-sensitive, and an unknown name leaves the current size as it is.
void COvContent::SetTNSize(const QString& name)
{
    if (name == QLatin1String("Medium"))
        SetThumbnailSize(56, 55);
    else if (name == QLatin1String("Small"))
        SetThumbnailSize(38, 36);
    else if (name == QLatin1String("Large"))
        SetThumbnailSize(72, 70);
}

void COvContent::SetThumbnailSize(int width, int height)
{
    if (m_ThumbnailWidth != width)
        m_ThumbnailWidth = width;
    if (m_ThumbnailHeight != height)
        m_ThumbnailHeight = height;
}

void COvContent::SetThumbnailPerPg()
{
    // Large thumbnails with a caption height of 15 need cells of 78 x 100, so a 400 x 600 page
    // holds 5 columns and 6 rows, 30 in all.
    m_CellWidth = m_ThumbnailWidth + 6;
    m_CellHeight = m_ThumbnailHeight + m_TextHeight + 15;
    m_Columns = m_CellWidth > 0 ? m_CountedWidth / m_CellWidth : 0;
    m_Rows = m_CellHeight > 0 ? m_CountedHeight / m_CellHeight : 0;
    m_PerPage = m_Rows * m_Columns;
}

int COvContent::GetNumPages(int width, int height)
{
    if (width != m_CountedWidth || height != m_CountedHeight) {
        FlushPages();
        m_CountedWidth = width;
        m_CountedHeight = height;
        SetThumbnailPerPg();
    }
    const int count = int(m_MirrorList.size());
    if (count == 0)
        return 0;
    // A page too small for one cell still gets one (empty) overview page,
    // so the album keeps a place to show it once the pages grow.
    if (m_PerPage <= 0)
        return 1;
    // Rounds up: at 30 per page, 30 entries take one page and 31 take two.
    return (count + m_PerPage - 1) / m_PerPage;
}
