#include "ptkpage/CpfPtk.h"

#include "model/PageMediaTypes.h"

CpfPtk::CpfPtk(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfPtk::~CpfPtk() = default;

QString CpfPtk::GetSupportedMime()
{
    return kPtkMediaType;
}

QString CpfPtk::GetSupportedExtensions()
{
    return QStringLiteral(".ptk");
}
