#include "pagekinds/CpfIndex.h"

#include "model/PageMediaTypes.h"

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
