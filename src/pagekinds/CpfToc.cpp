#include "pagekinds/CpfToc.h"

CpfToc::CpfToc(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfToc::~CpfToc() = default;

QString CpfToc::GetSupportedMime()
{
    return QStringLiteral("application/x-toc");
}

QString CpfToc::GetSupportedExtensions()
{
    return QStringLiteral(".toc");
}
