#include "ptkpage/CpfPtk.h"

CpfPtk::CpfPtk(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfPtk::~CpfPtk() = default;

QString CpfPtk::GetSupportedMime()
{
    return QStringLiteral("application/x-ptk");
}

QString CpfPtk::GetSupportedExtensions()
{
    return QStringLiteral(".ptk");
}
