#ifndef BREVADO_FILECOMMANDS_COVERPAGE_H
#define BREVADO_FILECOMMANDS_COVERPAGE_H

#include <QString>
#include <QStringList>

// The front cover page of a new book or folder album: the page file
// "System/_fdname.ptk" of the program's folder with the album's name in
// place of "##Folder Name##". The album commands call CreateCoverPtkFile;
// the resource generator makes the sample album's cover with CoverPageLines.

// The template's lines with the first "##Folder Name##" of each replaced by
// name, written as RTF text (RtfWriter::EscapeText); later markers of a line and
// every other character stay as they are.
QStringList CoverPageLines(const QStringList& templateLines, const QString& name);

// Writes the cover page of a book (dir: the folder of its package file,
// name: its base name) into "<name>_opf_files", or of a folder album (dir:
// the folder, name empty, folderAlbum true) into "brvdo_opf_files", showing
// name or else the folder's own name. A cover already there is never
// rewritten, so the user's edits survive. When the folder cannot be made
// the cover goes to the user's documents folder, replacing one there.
// Without a readable template nothing is written; nothing is reported.
void CreateCoverPtkFile(const QString& dir, const QString& name, bool folderAlbum);

#endif
