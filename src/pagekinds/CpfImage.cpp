/*
 * Ties picture files to the free-form page's widgets, which it fetches through FreeFormWidgets on
 * each call rather than making its own.
 */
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

CPageWidget* CpfImage::CreateWidget(QObject* page, int /*relPage*/, int /*width*/, int /*height*/)
{
    IFreeFormWidgets* widgets = FreeFormWidgets();
    // Until SetFreeFormWidgets has registered a lender there is nothing to ask, and the caller
    // gets null.
    return widgets != nullptr ? widgets->MakePageWidget(page) : nullptr;
}

CPgWidget* CpfImage::CreatePgWidget(QObject* pageWidget, int /*number*/, int /*width*/, int /*height*/)
{
    IFreeFormWidgets* widgets = FreeFormWidgets();
    return widgets != nullptr ? widgets->MakeOnScreenWidget(pageWidget) : nullptr;
}
