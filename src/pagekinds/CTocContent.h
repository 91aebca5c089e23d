#ifndef BREVADO_PAGEKINDS_CTOCCONTENT_H
#define BREVADO_PAGEKINDS_CTOCCONTENT_H

#include <QObject>
#include <QString>

#include "model/CIdxContent.h"

class IPluginPageFactory;

// The content of a contents page file: it mirrors the album's pages and
// decides how many lines each book page of the contents holds and how many
// book pages the list fills. CpfToc makes one for each contents item.
class CTocContent : public CIdxContent
{
    Q_OBJECT

public:
    CTocContent(const QString& name, const QString& context, const QString& url, const QString& mediaType,
                const QString& extra, IPluginPageFactory* factory);
    ~CTocContent() override;

    CTocContent(const CTocContent&) = delete;
    CTocContent& operator=(const CTocContent&) = delete;

    // Lays the list out for pages of width x height; always at least one.
    int GetNumPages(int width, int height) override;

    // Lines on the first book page, below the heading band.
    int FirstPageLines() const;

    // The top band of the first page kept for the heading, and where that
    // page's first line starts.
    static constexpr int kHeadingBand = 56;
    static constexpr int kFirstLineTop = 46;

    // Lines on every later book page.
    int m_TocPerPg = 0;
    int m_Columns = 1;
    int m_RowsPerPage = 0;
    int m_EntryWidth = 0;
    // Measured once from the default font; the layout follows a new value
    // at the next change of page size.
    int m_TextHeight = 0;
    int m_ColumnWidth = 0;
    int m_RowHeight = 0;
};

#endif
