#ifndef BREVADO_PAGEKINDS_CPLUGINPAGEFACTORY_H
#define BREVADO_PAGEKINDS_CPLUGINPAGEFACTORY_H

#include <QObject>
#include <QString>

#include "model/IPluginPageFactory.h"

// The default page factory, base of every page kind's factory: it serves no
// media type and no extension, makes no widgets, and its pages are page files
// (CContentUrl), one page each, with no preferred side and no centerfold. A
// kind derives from it and replaces what it does differently.
class CPluginPageFactory : public QObject, public IPluginPageFactory
{
    Q_OBJECT

public:
    // The argument is not used: registered factories live until shut-down
    // and the registry deletes them, so none has a parent.
    explicit CPluginPageFactory(QObject* unused = nullptr);
    ~CPluginPageFactory() override;

    CPluginPageFactory(const CPluginPageFactory&) = delete;
    CPluginPageFactory& operator=(const CPluginPageFactory&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
    // The base makes neither widget: both answer null.
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override;
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
    IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                            const QString& mediaType, const QString& extra,
                            IPluginPageFactory* factory) override;
    int GetNumPages(IContent* content, int width, int height) override;
    int GetPreferredSide(IContent* content) override;
    QObject* AsObject() override;
    bool GetCenterfold(IContent* content) override;

protected:
    // -1 left, 0 none, 1 right; no built-in kind changes it.
    int m_PreferredSide = 0;
};

#endif
