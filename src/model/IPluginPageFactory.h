#ifndef BREVADO_MODEL_IPLUGINPAGEFACTORY_H
#define BREVADO_MODEL_IPLUGINPAGEFACTORY_H

#include <QString>

#include "Kernel/IQtInterface.h"

class CPageWidget;
class CPgWidget;
class IContent;
class QObject;

// A page kind: says which pages it serves (a media type and a list of file
// extensions) and makes a page's content node, its page widget and its
// on-screen widget. Each kind registers one at start-up (RegisterFactory);
// the registry deletes them all at shut-down through this interface. Every
// registered factory is a CPluginPageFactory.
class IPluginPageFactory : public IQtInterface
{
public:
    // The same answer for every factory, whatever class implements it.
    bool Supported(const QString& name) const final
    {
        return name == QLatin1String("IPluginPageFactory") || name == QLatin1String("IQtInterface");
    }
    // The media type(s) the kind serves, as album packages write them; more
    // than one are separated by commas.
    virtual QString GetSupportedMime() = 0;
    // The file extensions the kind serves, each with its leading dot,
    // separated by commas without blanks (".bmp,.jpg").
    virtual QString GetSupportedExtensions() = 0;
    // The page widget for a page object (page), the page's index in its node
    // and the page-widget size; the page object owns it and sets its
    // geometry itself. A registered kind must answer a widget.
    virtual CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) = 0;
    // The on-screen widget for a page widget, made hidden and without parent;
    // it registers itself with the page widget. Null leaves the page without
    // one.
    virtual CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) = 0;
    // A new node, with no reference taken yet, made from the five texts and
    // the factory the node is to keep (the document passes the factory
    // itself).
    virtual IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                                    const QString& mediaType, const QString& extra,
                                    IPluginPageFactory* factory) = 0;
    // The number of pages the node fills at a page content area of that size.
    virtual int GetNumPages(IContent* content, int width, int height) = 0;
    // -1 left, 0 none, 1 right.
    virtual int GetPreferredSide(IContent* content) = 0;
    virtual bool GetCenterfold(IContent* content) = 0;
    virtual QObject* AsObject() = 0;

    ~IPluginPageFactory() override = default;

protected:
    IPluginPageFactory() = default;
    IPluginPageFactory(const IPluginPageFactory&) = default;
    IPluginPageFactory& operator=(const IPluginPageFactory&) = default;
};

#endif
