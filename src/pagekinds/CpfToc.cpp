/*
 * Makes the content, page widgets and on-screen widgets of contents pages, handing each call's
 * result to the caller without keeping it.
 */
#include "pagekinds/CpfToc.h"

#include "model/PageMediaTypes.h"
#include "pagekinds/CTocContent.h"
#include "pagekinds/CTocWidget.h"
#include "pagekinds/CwToc.h"

CpfToc::CpfToc(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfToc::~CpfToc() = default;

QString CpfToc::GetSupportedMime()
{
    return kTocMediaType;
}

QString CpfToc::GetSupportedExtensions()
{
    return QStringLiteral(".toc");
}

CPageWidget* CpfToc::CreateWidget(QObject* page, int relPage, int /*width*/, int /*height*/)
{
    return new CwToc(page, relPage);
}

CPgWidget* CpfToc::CreatePgWidget(QObject* pageWidget, int /*number*/, int /*width*/, int /*height*/)
{
    // A CTocWidget over some other object would find no content and stay without lines, so none is
    // made.
    if (qobject_cast<CwToc*>(pageWidget) == nullptr)
        return nullptr;
    return new CTocWidget(pageWidget);
}

IContent* CpfToc::CreateContent(const QString& name, const QString& context, const QString& url,
                              const QString& mediaType, const QString& extra, IPluginPageFactory* factory)
{
    return new CTocContent(name, context, url, mediaType, extra, factory);
}
