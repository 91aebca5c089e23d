#include "pagekinds/CpfIndex.h"

CpfIndex::CpfIndex(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfIndex::~CpfIndex() = default;

QString CpfIndex::GetSupportedMime()
{
    return QStringLiteral("application/x-idx");
}

QString CpfIndex::GetSupportedExtensions()
{
    return QStringLiteral(".idx");
}
