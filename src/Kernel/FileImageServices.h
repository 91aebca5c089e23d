#ifndef BREVADO_KERNEL_FILEIMAGESERVICES_H
#define BREVADO_KERNEL_FILEIMAGESERVICES_H

#include <QPoint>
#include <QSize>
#include <QString>

class QImage;
class QPainter;
class QPixmap;

// Small services shared by many subsystems: resolving a file reference, copying
// a file, turning a picture and printing a picture in pieces. They keep no state
// and run on the caller's thread; rotateimage makes a QPixmap, so it belongs to
// the GUI thread.

// The path made absolute against the base folder. URLs (longer than four
// characters and starting with "www.", "http:", "file:" or "ftp:", letter case
// counting) and paths starting with "/", "\" or ":" come back unchanged; any
// other path, the empty one included, is appended to the base, with "/" put
// between them unless the base already ends in "/" or "\".
QString MakeFullPath(QString path, QString base);

// The folder path followed by "/" unless it already ends in "/" or "\".
QString WithTrailingSeparator(const QString& folder);

// A file of the program's own folder that an album names by an absolute path
// of another copy of the program (installed under another prefix, or a build
// folder moved). A path naming no file, one of whose folders is "System" or
// "Template", is looked up by what follows that folder in programFolder (the
// last such folder in the path first), and the file found there is answered.
// The lookup never leaves programFolder's "System" or "Template" folder: a
// path that climbs with ".." below that folder is not mapped, nor is a link
// that leads out of it. Any other path, and one found nowhere, comes back
// unchanged. Without programFolder the current folder, which the program
// makes its own folder at start-up, is meant.
QString ResolveProgramFile(const QString& path, const QString& programFolder = QString());

// Copies the source file byte for byte onto the destination, creating or
// replacing it. Answers 0 on success and -1 on any failure. The destination is
// replaced only once every byte has been written, so a failed copy leaves it
// as it was (or absent). A file given as its own destination is left untouched
// and answers 0, since it already holds the source's bytes.
int copyfile(const char* source, const char* destination);
// The same for paths held as text; answers whether the copy was made. When
// it was not, errorString (when given) receives the system's reason.
bool CopyFileBytes(const QString& source, const QString& destination, QString* errorString = nullptr);

// Whether both files can be read and hold the same bytes.
bool SameFileContents(const QString& first, const QString& second);
// Whether both paths lead to one existing file or folder on disk (through
// "..", "." and links), whatever their text.
bool SameFileOnDisk(const QString& first, const QString& second);
// What tells one file from another whatever path names it, for comparing
// the paths pages and items name: the file's canonical path (through "..",
// "." and links), or for a file that is not there (renamed away, deleted)
// its folder's canonical path and its name; a path whose folder is not
// there either stays as given, cleaned. Empty for an empty path.
QString CanonicalFileKey(const QString& path);

// A file name as a rename splits it: the base before its last "." and the
// extension after it. A name without "." is all base and has no extension
// (dotted false), so a rename adds none.
struct FileNameParts
{
    QString baseName;
    QString extension;
    bool dotted = false;
};
FileNameParts SplitFileName(const QString& fileName);
// The path of the file at path given the new base name in its own folder,
// its extension kept: "IMG_1.jpg" with "Beach" gives "<folder>/Beach.jpg",
// with "Beach.png" "<folder>/Beach.png.jpg"; "notes" with "memo" gives
// "<folder>/memo".
QString RenamedFilePath(const QString& path, const QString& newBaseName);
// Renames the file at path to newPath in the same folder, never replacing
// another file, even one made meanwhile. A new name that differs only in
// letter case names the file itself and is carried out. False, with both
// files as they were, when newPath is path, lies in another folder (a rename
// there could turn into a copy across volumes), names another file, or the
// file system refuses.
bool RenameInFolder(const QString& path, const QString& newPath);

// The n-th name tried for a file whose own name is taken in a folder:
// "beach.jpg" gives "beach_2.jpg", "notes" gives "notes_2".
QString NumberedFileName(const QString& fileName, int n);

// Keeps a file before it is rewritten: under its own path with ".bak"
// appended ("photo.jpg.bak"), or, where an earlier backup holds that name,
// under the first free of "photo.jpg_2.bak", "photo.jpg_3.bak", ... beside
// it, so that no earlier backup is lost. Answers the backup's path, empty
// when none could be made. Where the folder allows, the backup is the file
// itself under a second name rather than a copy: the caller then replaces
// the file with a new one (WriteFileAtomically, QSaveFile), and never writes
// into it.
QString BackupFile(const QString& path);

// Writes a turned or scaled picture over its file, in the format the file
// already has (GIF included). The file is replaced only once the whole
// picture is written; on failure it stays as it was and errorText says why.
bool SavePictureOverFile(const QImage& picture, const QString& path, QString& errorText);

// A new pixmap, owned and deleted by the caller, showing the source turned by
// the angle (clockwise on the screen for a positive angle) on the background
// colour (an RGB value in the low 24 bits). With grow the pixmap is large
// enough for the whole turned picture, every pixel kept (a quarter turn of
// 401 x 301 is 301 x 401); without it, it keeps the source's size and what is
// turned outside is cut off. A null source gives a null pixmap.
QPixmap* rotateimage(QPixmap* source, double degrees, bool grow, int colour);

// Draws the picture through the painter as large as it fits into a box of the
// given size at the position, keeping its aspect ratio, smoothly scaled in
// pieces of under 2000 x 1600 target pixels so that a large picture is never
// scaled in one go. A picture without pixels draws nothing.
void PrintImageToPrinter(QPoint position, const QImage& picture, QPainter* painter, QSize box);
// The size PrintImageToPrinter draws a picture of that size at in box;
// empty when it draws nothing.
QSize PrintedPictureSize(QSize picture, QSize box);

#endif
