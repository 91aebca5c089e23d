#ifndef BREVADO_PTKPAGE_CPFPTK_H
#define BREVADO_PTKPAGE_CPFPTK_H

#include <QObject>
#include <QString>

#include "pagekinds/CPluginPageFactory.h"

// The factory of the free-form page kind (".ptk" page files), made and
// registered once at start-up by PtkInitialization. Its pages are page files
// shown by the page widget CpwPtk and its on-screen editor CPtkPgWidget.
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
    // The numbers are not used.
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override;
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
};

#endif
