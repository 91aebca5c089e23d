#include "pagekinds/CpfOverview.h"

#include "model/PageMediaTypes.h"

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
