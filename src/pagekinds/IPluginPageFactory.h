#ifndef BREVADO_PAGEKINDS_IPLUGINPAGEFACTORY_H
#define BREVADO_PAGEKINDS_IPLUGINPAGEFACTORY_H

#include <QString>

#include "Kernel/IQtInterface.h"

class CPageWidget;
class CPgWidget;
class IContent;
class QObject;

// A page kind's factory: makes the content node of one page of its kind and
// tells a node how many pages it fills and where it stands. Each kind
// registers one at start-up (RegisterFactory); the registry deletes them all
// at shut-down through this interface.
class IPluginPageFactory : public IQtInterface
{
public:
    ~IPluginPageFactory() override = default;

    // A new node, with no reference taken yet, made from the five texts and
    // the factory the node is to keep.
    virtual IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                                    const QString& mediaType, const QString& extra,
                                    IPluginPageFactory* factory) = 0;
    // The number of pages the node fills at a page content area of that size.
    virtual int GetNumPages(IContent* content, int width, int height) = 0;
    // -1 left, 0 none, 1 right.
    virtual int GetPreferredSide(IContent* content) = 0;
    virtual bool GetCenterfold(IContent* content) = 0;
    // The page kind's page widget for a page object (page), the page's index
    // in its node and the page-widget size; null when the kind has none.
    virtual CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) = 0;
    // The page kind's on-screen widget for a page widget, made hidden and
    // without parent; null when the kind has none.
    virtual CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) = 0;

protected:
    IPluginPageFactory() = default;
    IPluginPageFactory(const IPluginPageFactory&) = default;
    IPluginPageFactory& operator=(const IPluginPageFactory&) = default;
};

#endif
