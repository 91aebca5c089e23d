#ifndef BREVADO_PAGEKINDS_CPFIMAGE_H
#define BREVADO_PAGEKINDS_CPFIMAGE_H

#include <QObject>
#include <QString>

#include "Kernel/RegisteredService.h"
#include "pagekinds/CPluginPageFactory.h"

// The widgets of free-form pages, which picture pages share: the free-form
// page kind lends them at start-up (it lies in a layer above this one).
class IFreeFormWidgets
{
public:
    virtual ~IFreeFormWidgets() = default;

    virtual CPageWidget* MakePageWidget(QObject* page) = 0;
    virtual CPgWidget* MakeOnScreenWidget(QObject* pageWidget) = 0;

protected:
    IFreeFormWidgets() = default;
    IFreeFormWidgets(const IFreeFormWidgets&) = default;
    IFreeFormWidgets& operator=(const IFreeFormWidgets&) = default;
};

inline IFreeFormWidgets* FreeFormWidgets()
{
    return RegisteredService<IFreeFormWidgets>();
}

inline void SetFreeFormWidgets(IFreeFormWidgets* widgets)
{
    RegisteredService<IFreeFormWidgets>() = widgets;
}

// The factory of the picture page kind, made and registered once at start-up by
// ImageInitialization: pages that are a bare picture file. They are shown,
// edited and saved by the free-form page's widgets, which read a picture
// file as a page holding that one picture.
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
    // The free-form page widget and editor; the numbers are not used.
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override;
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override;
};

#endif
