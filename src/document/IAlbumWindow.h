#ifndef BREVADO_DOCUMENT_IALBUMWINDOW_H
#define BREVADO_DOCUMENT_IALBUMWINDOW_H

#include <QString>

#include "Kernel/RegisteredService.h"

class CFlipdoc;

// What the pages ask of the window that holds the open album: where the
// album lies, the document its book view shows, and marking the album
// modified. The main window registers itself at start-up; tests register
// their own.
class IAlbumWindow
{
public:
    virtual ~IAlbumWindow() = default;

    // The album package file of a book, or the folder of a folder album;
    // empty while no album is open.
    virtual QString AlbumPath() const = 0;
    // Whether the window has a book view.
    virtual bool HasBookView() const = 0;
    // The document of the book view; null while there is none.
    virtual CFlipdoc* BookDocument() const = 0;
    // Sets or clears the open album's modified flag.
    virtual void setModified(bool modified) = 0;

protected:
    IAlbumWindow() = default;
    IAlbumWindow(const IAlbumWindow&) = default;
    IAlbumWindow& operator=(const IAlbumWindow&) = default;
};

// The window in use, or null; not owned.
inline IAlbumWindow* AlbumWindow()
{
    return RegisteredService<IAlbumWindow>();
}

inline void SetAlbumWindow(IAlbumWindow* window)
{
    RegisteredService<IAlbumWindow>() = window;
}

#endif
