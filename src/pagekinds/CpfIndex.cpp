/*
 * Makes the three objects behind an index page: the content, a page widget for one page of it, and
 * the on-screen widget over that page widget.
 */
#include "pagekinds/CpfIndex.h"

#include "model/PageMediaTypes.h"
#include "pagekinds/CIndexContent.h"
#include "pagekinds/CIndexWidget.h"
#include "pagekinds/CwIndex.h"

CpfIndex::CpfIndex(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfIndex::~CpfIndex() = default;

QString CpfIndex::GetSupportedMime()
{
    return kIndexMediaType;
}

QString CpfIndex::GetSupportedExtensions()
{
    return QStringLiteral(".idx");
}

CPageWidget* CpfIndex::CreateWidget(QObject* page, int relPage, int /*width*/, int /*height*/)
{
    // The page number is all CwIndex needs here; number 0 is the page that prints the title.
    return new CwIndex(page, relPage);
}

CPgWidget* CpfIndex::CreatePgWidget(QObject* pageWidget, int /*number*/, int /*width*/, int /*height*/)
{
    // The cast also fails on null, so a missing page widget ends here too.
    if (qobject_cast<CwIndex*>(pageWidget) == nullptr)
        return nullptr;
    return new CIndexWidget(pageWidget);
}

IContent* CpfIndex::CreateContent(const QString& name, const QString& context, const QString& url,
                                const QString& mediaType, const QString& extra, IPluginPageFactory* factory)
{
    return new CIndexContent(name, context, url, mediaType, extra, factory);
}
