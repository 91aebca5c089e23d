#ifndef BREVADO_PAGEKINDS_CPFTOC_H
#define BREVADO_PAGEKINDS_CPFTOC_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the contents page kind, made and registered once at start-up by
// TocInitialization: its pages are the album's generated contents pages, each
// drawn by a CwToc and shown by a CTocWidget over a mirroring CTocContent.
class CpfToc : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfToc(QObject* unused = nullptr);
    ~CpfToc() override;

    CpfToc(const CpfToc&) = delete;
    CpfToc& operator=(const CpfToc&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
    // page is the page object; relPage which page of the list it shows.
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override;
    // pageWidget must be a CwToc; anything else gets none.
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
    IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                            const QString& mediaType, const QString& extra,
                            IPluginPageFactory* factory) override;
};

#endif
