#ifndef BREVADO_PAGEKINDS_COVCONTENT_H
#define BREVADO_PAGEKINDS_COVCONTENT_H

#include <QString>

#include "model/CIdxContent.h"

class IPluginPageFactory;

// The content of the overview: it mirrors the album's pages and spreads one
// thumbnail cell per page over as many book pages as the cells need. The
// overview's factory makes it; the album document adds it to the root and
// lets it listen to the main content.
class COvContent : public CIdxContent
{
    Q_OBJECT

public:
    COvContent(const QString& name, const QString& context, const QString& url, const QString& mediaType,
               const QString& extra, IPluginPageFactory* factory);
    ~COvContent() override;

    COvContent(const COvContent&) = delete;
    COvContent& operator=(const COvContent&) = delete;

    void Initialize() override;
    // The book pages the cells fill; a new page size lays the cells out anew
    // and lets the page objects go, so each overview page is made again.
    int GetNumPages(int width, int height) override;

    // "Small", "Medium" or "Large"; another name changes nothing. Takes
    // effect at the next change of the page size.
    void SetTNSize(const QString& name);
    // Lays the cells out again for the stored page size.
    void SetThumbnailPerPg();
    void SetThumbnailSize(int width, int height);

    // The overview content of a node, or null for any other.
    static COvContent* FromContent(IContent* content);

    int m_PerPage = 0;
    int m_Columns = 0;
    int m_Rows = 0;
    // The height of a caption line; the cells and the entries' captions use it.
    int m_TextHeight = 0;
    int m_ThumbnailWidth = 0;
    int m_ThumbnailHeight = 0;
    int m_CellWidth = 0;
    int m_CellHeight = 0;
};

#endif
