#ifndef BREVADO_PAGEKINDS_CPFTOC_H
#define BREVADO_PAGEKINDS_CPFTOC_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the contents page kind, made and registered once at start-up by
// TocInitialization. For now it only says which pages are of its kind, so that
// they are told apart from the other kinds; it makes no page widget yet, and
// its pages keep the base's page-file content.
class CpfToc : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfToc(QObject* unused = nullptr);
    ~CpfToc() override;

    CpfToc(const CpfToc&) = delete;
    CpfToc& operator=(const CpfToc&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
};

#endif
