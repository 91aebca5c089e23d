#include "pagekinds/CpfImage.h"

#include "model/PageMediaTypes.h"

CpfImage::CpfImage(QObject* unused)
    : CPluginPageFactory(unused)
{
}

CpfImage::~CpfImage() = default;

QString CpfImage::GetSupportedMime()
{
    return kPtkMediaType;
}

QString CpfImage::GetSupportedExtensions()
{
    return QStringLiteral(".bmp,.jpg,.jpeg,.png");
}
