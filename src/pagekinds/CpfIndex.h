#ifndef BREVADO_PAGEKINDS_CPFINDEX_H
#define BREVADO_PAGEKINDS_CPFINDEX_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the index page kind, made and registered once at start-up by
// IndexInitialization: its pages are the album's generated index pages, each
// drawn by a CwIndex and shown by a CIndexWidget over a laid-out CIndexContent.
class CpfIndex : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfIndex(QObject* unused = nullptr);
    ~CpfIndex() override;

    CpfIndex(const CpfIndex&) = delete;
    CpfIndex& operator=(const CpfIndex&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
    // page is the page object; relPage which page of the list it shows.
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override;
    // pageWidget must be a CwIndex; anything else gets none.
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
    IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                            const QString& mediaType, const QString& extra,
                            IPluginPageFactory* factory) override;
};

#endif
