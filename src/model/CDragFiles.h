#ifndef BREVADO_MODEL_CDRAGFILES_H
#define BREVADO_MODEL_CDRAGFILES_H

#include <QStringList>

// The picture files last dropped on a list page or picked by the copy-files
// command, which the book view inserts as pages (event 1107): absolute local
// paths in the order taken, kept as text so that names outside ASCII
// survive. Each writer empties it first; the reader leaves it as it is.
class CDragFiles
{
public:
    static QStringList m_FileList;
};

#endif
