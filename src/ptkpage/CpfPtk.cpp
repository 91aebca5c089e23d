/*
 * Answers fixed media type and extension texts and builds widgets on request, adding no state of
 * its own, so no call depends on an earlier one.
 */
#include "ptkpage/CpfPtk.h"

#include "model/PageMediaTypes.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"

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

CPageWidget* CpfPtk::CreateWidget(QObject* page, int /*relPage*/, int /*width*/, int /*height*/)
{
    // The factory keeps no pointer to the new widget and never deletes it.
    return new CpwPtk(page);
}

CPgWidget* CpfPtk::CreatePgWidget(QObject* pageWidget, int /*number*/, int /*width*/, int /*height*/)
{
    return new CPtkPgWidget(pageWidget);
}
