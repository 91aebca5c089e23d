#ifndef BREVADO_PAGEKINDS_CPFOVERVIEW_H
#define BREVADO_PAGEKINDS_CPFOVERVIEW_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the overview page kind, made and registered once at start-up by
// OverviewInitialization. For now it only says which pages are of its kind, so that
// they are told apart from the other kinds; it makes no page widget yet, and
// its pages keep the base's page-file content.
class CpfOverview : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfOverview(QObject* unused = nullptr);
    ~CpfOverview() override;

    CpfOverview(const CpfOverview&) = delete;
    CpfOverview& operator=(const CpfOverview&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
};

#endif
