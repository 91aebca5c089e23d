/*
 * Refuses invalid or empty addresses and passes the rest to QDesktopServices.
 */
#include "Kernel/platform/CDesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool CDesktopUrlOpener::openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}
