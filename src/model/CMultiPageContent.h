#ifndef BREVADO_MODEL_CMULTIPAGECONTENT_H
#define BREVADO_MODEL_CMULTIPAGECONTENT_H

#include <QList>
#include <QString>

#include "model/CContentUrl.h"

class CP;
class IPluginPageFactory;

// A page-file node whose content fills several book pages: it keeps one page
// object per page, or per pair of facing pages for a centerfold. Only the list
// pages' contents derive from it (through CIdxContent).
class CMultiPageContent : public CContentUrl
{
    Q_OBJECT

public:
    CMultiPageContent(const QString& name, const QString& context, const QString& url,
                      const QString& mediaType, const QString& extra, IPluginPageFactory* factory);
    ~CMultiPageContent() override;

    void FlushPages() override;
    // The factory's count, as for any node; the list pages count their own.
    int GetNumPages(int width, int height) override;
    CP* GetPage(QObject* owner, int pageNo, int relativePage) override;
    bool Supported(const QString& name) const override;

    // The page size for which a list page last counted its pages; set and
    // compared by the list pages' contents.
    int m_CountedWidth = 0;
    int m_CountedHeight = 0;

    // The page objects made so far, in the order made.
    const QList<CP*>& Pages() const { return m_Pages; }

protected:
    // In the order made; one container hold on each.
    QList<CP*> m_Pages;
};

#endif
