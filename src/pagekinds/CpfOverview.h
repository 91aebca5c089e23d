#ifndef BREVADO_PAGEKINDS_CPFOVERVIEW_H
#define BREVADO_PAGEKINDS_CPFOVERVIEW_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the overview page kind, made and registered once at start-up
// by OverviewInitialization: it makes the overview's content, which counts its
// own pages, and the page widgets and on-screen widgets of its pages.
class CpfOverview : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfOverview(QObject* unused = nullptr);
    ~CpfOverview() override;

    CpfOverview(const CpfOverview&) = delete;
    CpfOverview& operator=(const CpfOverview&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
    // The sizes and the numbers are not used.
    CPageWidget* CreateWidget(QObject* page, int relativePage, int width, int height) override;
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
    IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                            const QString& mediaType, const QString& extra, IPluginPageFactory* factory) override;
};

#endif
