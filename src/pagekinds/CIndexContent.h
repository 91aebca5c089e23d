#ifndef BREVADO_PAGEKINDS_CINDEXCONTENT_H
#define BREVADO_PAGEKINDS_CINDEXCONTENT_H

#include <QList>
#include <QObject>
#include <QString>

#include "model/CIdxContent.h"

class IPluginPageFactory;

// One laid-out item of the index: a letter heading or a page's line, with
// the index page, column and height where it stands.
class CPageItem : public QObject
{
public:
    int m_Page = 0;
    // -1 for a line; for a heading the code of its letter.
    int m_Letter = -1;
    // 1 in the left column, 0 in the right one.
    int m_Left = 1;
    QString m_Name;
    // Top in page pixels, before any scaling.
    int m_y = 0;
    // For a line, its page's position in the mirror list; -1 for a heading.
    int m_Child = -1;
};

// The content of the index page file: it mirrors the album's pages, puts
// them in letter order and lays them out under one-letter headings in two
// columns per book page. CpfIndex makes one for the album's index item; every
// numbering of the album lays it out again.
class CIndexContent : public CIdxContent
{
    Q_OBJECT

public:
    CIndexContent(const QString& name, const QString& context, const QString& url, const QString& mediaType,
                  const QString& extra, IPluginPageFactory* factory);
    ~CIndexContent() override;

    CIndexContent(const CIndexContent&) = delete;
    CIndexContent& operator=(const CIndexContent&) = delete;

    // Lays the index out for pages of width x height and answers how many
    // pages it takes, at least one.
    int GetNumPages(int width, int height) override;
    // The layout pass, for the page height last given.
    void SortContent();

    // The letter a content is filed under: the upper-cased first character
    // of its name, the null character for an empty name.
    static QChar SortKey(IContent* content);

    int m_Hh = 0;
    int m_Le = 0;
    int m_Wh = 0;
    int m_ColW = 0;
    int m_PageCount = 1;
    // Owned.
    QList<CPageItem*> m_Items;
};

#endif
