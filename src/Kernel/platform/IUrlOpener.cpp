/*
 * Keeps the opener in use behind a pointer that is never null: installing null selects the static
 * desktop opener.
 */
#include "Kernel/platform/IUrlOpener.h"

#include "Kernel/platform/CDesktopUrlOpener.h"

namespace {

CDesktopUrlOpener s_desktopOpener;
IUrlOpener* s_opener = &s_desktopOpener;

} // namespace

IUrlOpener& UrlOpener()
{
    return *s_opener;
}

IUrlOpener* SetUrlOpener(IUrlOpener* opener)
{
    IUrlOpener* previous = s_opener;
    s_opener = opener ? opener : &s_desktopOpener;
    return previous;
}
