#ifndef BREVADO_PTKPAGE_PTKPICTURESOURCES_H
#define BREVADO_PTKPAGE_PTKPICTURESOURCES_H

#include <QList>
#include <QString>
#include <QStringList>

#include "ptkpage/PtkElementScan.h"

// Finding the pictures a free-form page file names: the SRC value of each
// IMG element and where it stands in the page's lines, so that a copy of the
// page can rewrite exactly that text. Pure text work, callable anywhere.

// The SRC value of one picture element as written (trimmed; a path the file
// cannot carry as it is stands encoded), and where it starts in the lines. line is -1 when the value is broken over two lines and so cannot be
// rewritten in place.
struct PtkPictureSource
{
    QString value;
    int line = -1;
    qsizetype column = -1;
};

// The non-empty SRC value of every picture the page reader reads, in page
// order: of each picture element, and of the picture of each link.
QList<PtkPictureSource> FindPtkPictureSources(const QStringList& lines);

// Puts each replacement in the place of its source's value in lines (the
// sources as found, in page order); a value that cannot be rewritten in
// place is left as it is. Several values may stand on one line: they are
// rewritten from the last one back, so each still lies where it was found.
void ReplacePtkPictureSources(QStringList& lines, const QList<PtkPictureSource>& sources,
                              const QStringList& replacements);

#endif
