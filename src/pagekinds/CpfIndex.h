#ifndef BREVADO_PAGEKINDS_CPFINDEX_H
#define BREVADO_PAGEKINDS_CPFINDEX_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the index page kind, made and registered once at start-up by
// IndexInitialization. For now it only says which pages are of its kind, so that
// they are told apart from the other kinds; it makes no page widget yet, and
// its pages keep the base's page-file content.
class CpfIndex : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfIndex(QObject* unused = nullptr);
    ~CpfIndex() override;

    CpfIndex(const CpfIndex&) = delete;
    CpfIndex& operator=(const CpfIndex&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
};

#endif
