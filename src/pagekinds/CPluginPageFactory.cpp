/*
 * Gives the fallback answers a derived page kind inherits. The queries ignore their arguments and
 * return fixed values or a field, and the one object made here is the content node.
 */
#include "pagekinds/CPluginPageFactory.h"

#include "model/CContentUrl.h"

CPluginPageFactory::CPluginPageFactory(QObject* /*unused*/)
    : QObject(nullptr)
{
}

CPluginPageFactory::~CPluginPageFactory() = default;

QString CPluginPageFactory::GetSupportedMime()
{
    return QString();
}

QString CPluginPageFactory::GetSupportedExtensions()
{
    return QString();
}

CPageWidget* CPluginPageFactory::CreateWidget(QObject* /*page*/, int /*relPage*/, int /*width*/,
                                              int /*height*/)
{
    return nullptr;
}

CPgWidget* CPluginPageFactory::CreatePgWidget(QObject* /*pageWidget*/, int /*number*/,
                                              int /*width*/, int /*height*/)
{
    return nullptr;
}

IContent* CPluginPageFactory::CreateContent(const QString& name, const QString& context,
                                            const QString& url, const QString& mediaType,
                                            const QString& extra, IPluginPageFactory* factory)
{
    // Passes on the factory it was given rather than itself, so the caller decides which factory
    // the node gets.
    return new CContentUrl(name, context, url, mediaType, extra, factory);
}

int CPluginPageFactory::GetNumPages(IContent* /*content*/, int /*width*/, int /*height*/)
{
    return 1;
}

int CPluginPageFactory::GetPreferredSide(IContent* /*content*/)
{
    // Read from the protected field, so a derived kind can change its side by setting that,
    // without an override.
    return m_PreferredSide;
}

QObject* CPluginPageFactory::AsObject()
{
    return this;
}

bool CPluginPageFactory::GetCenterfold(IContent* /*content*/)
{
    return false;
}
