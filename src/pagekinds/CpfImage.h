#ifndef BREVADO_PAGEKINDS_CPFIMAGE_H
#define BREVADO_PAGEKINDS_CPFIMAGE_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the picture page kind, made and registered once at start-up by
// ImageInitialization. For now it only says which pages are of its kind, so that
// they are told apart from the other kinds; it makes no page widget yet, and
// its pages keep the base's page-file content.
class CpfImage : public CPluginPageFactory
{
    Q_OBJECT

public:
    explicit CpfImage(QObject* unused = nullptr);
    ~CpfImage() override;

    CpfImage(const CpfImage&) = delete;
    CpfImage& operator=(const CpfImage&) = delete;

    QString GetSupportedMime() override;
    QString GetSupportedExtensions() override;
};

#endif
