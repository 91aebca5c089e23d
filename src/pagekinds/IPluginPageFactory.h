#ifndef BREVADO_PAGEKINDS_IPLUGINPAGEFACTORY_H
#define BREVADO_PAGEKINDS_IPLUGINPAGEFACTORY_H

#include <QString>

#include "Kernel/IQtInterface.h"

class IContent;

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

protected:
    IPluginPageFactory() = default;
    IPluginPageFactory(const IPluginPageFactory&) = default;
    IPluginPageFactory& operator=(const IPluginPageFactory&) = default;
};

#endif
