#ifndef BREVADO_KERNEL_PLATFORM_IURLOPENER_H
#define BREVADO_KERNEL_PLATFORM_IURLOPENER_H

class QUrl;

// Hands web addresses and local files to the desktop: web pages open in the
// user's browser, files in the program the desktop chooses. Get the one in
// use with UrlOpener(); tests install one that records instead of opening.
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;

    // Answers whether the desktop took the address.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The opener in use; the desktop opener until SetUrlOpener installs another.
IUrlOpener& UrlOpener();

// Installs an opener (not owned) and answers the previous one; null puts the
// desktop opener back.
IUrlOpener* SetUrlOpener(IUrlOpener* opener);

#endif
