#ifndef BREVADO_KERNEL_PLATFORM_CDESKTOPURLOPENER_H
#define BREVADO_KERNEL_PLATFORM_CDESKTOPURLOPENER_H

#include "Kernel/platform/IUrlOpener.h"

// The opener that really hands addresses to the desktop (QDesktopServices).
// UrlOpener() answers the one instance unless a test replaced it.
class CDesktopUrlOpener : public IUrlOpener
{
public:
    bool openUrl(const QUrl& url) override;
};

#endif
