#ifndef BREVADO_PTKPAGE_PTKPICTURESOURCES_H
#define BREVADO_PTKPAGE_PTKPICTURESOURCES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Finding the pictures a free-form page file names: the SRC value of each
// IMG element and where it stands in the page's lines, so that a copy of the
// page can rewrite exactly that text. Pure text work, callable anywhere.

// The page file's non-empty lines, line ends removed and white space kept;
// CR LF and LF files read alike.
QStringList ReadPtkLines(const QByteArray& data);

// The SRC value of one picture element: trimmed, and where it starts in the
// lines. line is -1 when the value is broken over two lines and so cannot be
// rewritten in place.
struct PtkPictureSource
{
    QString value;
    int line = -1;
    qsizetype column = -1;
};

// The non-empty SRC value of every picture element, in page order. An
// element starts at "<IMG" (any case) and runs to the first ">" after it, on
// its line or a later one, or to the end of the page without one; the text
// of a line after the end of an element is not searched for another one.
QList<PtkPictureSource> FindPtkPictureSources(const QStringList& lines);

// Puts replacement in the place of the value in lines; a value that cannot
// be rewritten in place is left as it is.
void ReplacePtkPictureSource(QStringList& lines, const PtkPictureSource& source, const QString& replacement);

#endif
