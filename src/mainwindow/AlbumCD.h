#ifndef BREVADO_MAINWINDOW_ALBUMCD_H
#define BREVADO_MAINWINDOW_ALBUMCD_H

#include <QByteArray>
#include <QString>

// What the album CD command hands the separate CD-making program: one text of
// single bytes, its fields set apart by the byte 0x9D:
//   9D serial 9D 20 9D mode 9D 20 9D cd-path 9D 20 9D package-path 9D
// The program reads at most kLaunchArgumentMax bytes of it.

// The files the CD-making program keeps for a CD of several albums.
constexpr char kMultiAlbumFilter[] = "MultiAlbumCD File(s)(*.mcd *.MCD *.Mcd)";

// The byte that sets the fields apart.
constexpr char kAlbumCDSeparator = '\x9d';

// The folder chooser of a new album CD, opening at startDir (the user's
// documents folder when empty). True with folder set to the chosen folder;
// false, folder untouched, when the user cancels.
bool FolderCreateCD(QString startDir, QString& folder);

// The name of the package copy handed over for the album at albumPath:
// "Discwright.opf" when nothing is there, a folder album's folder name up to
// its last dot + ".opf", a book's own file name.
QString AlbumCDPackageName(const QString& albumPath);

// This program as the CD-making program names it: "0:" and the process id.
QString AlbumCDProcessSerial();

// The argument text, without its ending zero byte. modeField is the mode
// digit and a blank; each character of the fields becomes one byte, a
// character beyond U+00FF a question mark. An empty serial leaves its field
// empty.
QByteArray AlbumCDArgument(const QString& serial, const QString& modeField, const QString& cdPath,
                           const QString& packagePath);

// Why the CD-making program could not be handed these paths in this text
// (a path it would read wrongly, or a text it would cut), told to the user;
// empty when it can.
QString AlbumCDArgumentProblem(const QString& cdPath, const QString& packagePath, const QByteArray& argument);

#endif
