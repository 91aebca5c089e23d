#ifndef BREVADO_FLIPVIEW_IFULLSCREENPAGES_H
#define BREVADO_FLIPVIEW_IFULLSCREENPAGES_H

#include <QImage>
#include <QSize>
#include <QString>

#include "Kernel/RegisteredService.h"

// Renders a free-form page file for the full-screen viewer, which does not
// know that page kind: the free-form pages register it at start-up.
class IFullScreenPages
{
public:
    virtual ~IFullScreenPages() = default;

    // For a non-empty path, out becomes the page file drawn on background
    // (or on none for null) at size; an empty path leaves out as it was.
    virtual void getFullScreenPtkPage(const QString& path, QImage* out, const QImage* background, QSize size) = 0;

protected:
    IFullScreenPages() = default;
    IFullScreenPages(const IFullScreenPages&) = default;
    IFullScreenPages& operator=(const IFullScreenPages&) = default;
};

// The renderer in use, or null; not owned.
inline IFullScreenPages* FullScreenPages()
{
    return RegisteredService<IFullScreenPages>();
}

inline void SetFullScreenPages(IFullScreenPages* pages)
{
    RegisteredService<IFullScreenPages>() = pages;
}

#endif
