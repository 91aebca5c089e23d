#include "pagekinds/CpfToc.h"

#include "model/PageMediaTypes.h"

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
