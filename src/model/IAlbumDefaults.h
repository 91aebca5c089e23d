#ifndef BREVADO_MODEL_IALBUMDEFAULTS_H
#define BREVADO_MODEL_IALBUMDEFAULTS_H

#include <QString>

#include "Kernel/RegisteredService.h"

class QObject;

// What a new album takes from the user's default album settings, which are
// kept above the album model: the package object starts every fresh album
// from them, and the content provider gives new albums their default covers.
// The entry code registers the defaults with SetAlbumDefaults at start-up;
// without them a new album keeps its built-in settings.
class IAlbumDefaults
{
public:
    virtual ~IAlbumDefaults() = default;

    // Copies the defaults into the album document of the view document
    // (which may be null).
    virtual void StartAlbum(QObject* viewDocument) = 0;
    // The default look of a new album's front or back cover: false without
    // one; else its picture, or an empty picture and its colour.
    virtual bool CoverLook(bool front, QString* picture, int* colour) const = 0;

protected:
    IAlbumDefaults() = default;
    IAlbumDefaults(const IAlbumDefaults&) = default;
    IAlbumDefaults& operator=(const IAlbumDefaults&) = default;
};

// The defaults in use, or null; not owned.
inline IAlbumDefaults* AlbumDefaults()
{
    return RegisteredService<IAlbumDefaults>();
}

inline void SetAlbumDefaults(IAlbumDefaults* defaults)
{
    RegisteredService<IAlbumDefaults>() = defaults;
}

#endif
