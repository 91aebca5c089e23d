#ifndef BREVADO_PTKPAGE_CPFPTK_H
#define BREVADO_PTKPAGE_CPFPTK_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the free-form page kind, made and registered once at start-up by
// PtkInitialization. For now it only says which pages are of its kind, so that
// they are told apart from the other kinds; it makes no page widget yet, and
// its pages keep the base's page-file content.
class CpfPtk : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfPtk(QObject* unused = nullptr);
    ~CpfPtk() override;

    CpfPtk(const CpfPtk&) = delete;
    CpfPtk& operator=(const CpfPtk&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
};

#endif
