#ifndef BREVADO_MODEL_CDRAGFILES_H
#define BREVADO_MODEL_CDRAGFILES_H

#include <QStringList>

// The picture files last dropped on a list page, which the book view inserts
// as pages (event 1107).
class CDragFiles
{
public:
    static QStringList m_FileList;
};

#endif
