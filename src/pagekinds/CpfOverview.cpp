/*
 * Names the media type and extension of overview pages and makes a new content, page widget or
 * on-screen widget on each call, keeping no pointer to what it hands out.
 */
#include "pagekinds/CpfOverview.h"

#include "model/PageMediaTypes.h"
#include "pagekinds/COvContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CwOverview.h"

CpfOverview::CpfOverview(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfOverview::~CpfOverview() = default;

QString CpfOverview::GetSupportedMime()
{
    return kOverviewMediaType;
}

QString CpfOverview::GetSupportedExtensions()
{
    return QStringLiteral(".tmb");
}

CPageWidget* CpfOverview::CreateWidget(QObject* page, int relativePage, int /*width*/, int /*height*/)
{
    return new CwOverview(page, relativePage);
}

CPgWidget* CpfOverview::CreatePgWidget(QObject* pageWidget, int /*number*/, int /*width*/, int /*height*/)
{
    return new COverViewWidget(pageWidget);
}

IContent* CpfOverview::CreateContent(const QString& name, const QString& context, const QString& url,
                                     const QString& mediaType, const QString& extra, IPluginPageFactory* factory)
{
    // Passes on the factory the caller names, not this object, so the two may differ.
    return new COvContent(name, context, url, mediaType, extra, factory);
}
