#include "pagekinds/CpfOverview.h"

CpfOverview::CpfOverview(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfOverview::~CpfOverview() = default;

QString CpfOverview::GetSupportedMime()
{
    return QStringLiteral("application/x-tmb");
}

QString CpfOverview::GetSupportedExtensions()
{
    return QStringLiteral(".tmb");
}
