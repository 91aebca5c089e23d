#ifndef BREVADO_PTKPAGE_PTKELEMENTSCAN_H
#define BREVADO_PTKPAGE_PTKELEMENTSCAN_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Finding the elements of a free-form page file. The file looks like markup
// but is read by keywords: each line (or what is left of a line after an
// element ended on it) starts at most one element, the first of "<!--",
// "<HEAD>", "<A", "<IMG", "<DIV" (any case) that it holds; the element runs
// to its end marker ("-->", "</HEAD>", "</A>", ">", "</DIV"), on this line or
// a later one. A page reader and a page copy both go through this one scan,
// so that they always agree on what a page holds.

enum class PtkElementKind { Comment, Head, Link, Picture, Annotation };

struct PtkElement
{
    PtkElementKind kind = PtkElementKind::Comment;
    // The element's text: its first line from the keyword on (the head's
    // whole trimmed line), the lines after it as they stand, up to and with
    // the end marker; joined with line feeds for links and annotations and
    // without separator otherwise.
    QString text;
    // Where the text begins and ends in the lines: line and column of its
    // first character, and line and column one past its last.
    int firstLine = 0;
    qsizetype firstColumn = 0;
    int lastLine = 0;
    qsizetype endColumn = 0;
};

// The elements of the page, in file order. An element whose end marker is
// missing ends before the next line that starts an element (lines of an
// annotation's RTF text never do; the picture or annotation of a link may
// start on the line after the link's opening), or at the end of the page.
// Text after an end marker is scanned again, so an element that follows
// another on its line is read too. An annotation whose first line holds
// "IDBODY" starts nothing.
QList<PtkElement> ScanPtkElements(const QStringList& lines);

// Where name stands in text as a name of its own, from from on: not inside
// a longer name (so "WIDTH" is not found in "3D-WIDTH", nor "SRC" in
// "RTFSRC" or in a path), and followed, white space allowed, by one of
// followers ("=" for an attribute, ":" for a style entry or a head value),
// which is put into follower; a name followed by "=" stands outside quoted
// values. -1 when the name does not stand so. Names are found in any case.
qsizetype PtkFindName(const QString& text, const QString& name, QLatin1String followers, QChar* follower,
                      qsizetype from = 0);

// Where the quoted value of the attribute name stands (from from on), white
// space inside the quotes left out; false without a value.
bool PtkFindAttributeValue(const QString& text, const QString& name, qsizetype from, qsizetype* start,
                           qsizetype* length);

// The page file's text: UTF-8, or Latin-1 when the bytes are not valid
// UTF-8 (an older page written in an 8-bit encoding), so no byte is lost.
QString DecodePtkText(const QByteArray& data);

// The page file's non-empty lines, line ends (LF or CR LF) removed and white
// space kept.
QStringList ReadPtkLines(const QByteArray& data);

#endif
