#include "pagekinds/CpfImage.h"

CpfImage::CpfImage(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfImage::~CpfImage() = default;

QString CpfImage::GetSupportedMime()
{
    return QStringLiteral("application/x-ptk");
}

QString CpfImage::GetSupportedExtensions()
{
    return QStringLiteral(".bmp,.jpg,.jpeg,.png");
}
