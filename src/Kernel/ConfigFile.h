#ifndef BREVADO_KERNEL_CONFIGFILE_H
#define BREVADO_KERNEL_CONFIGFILE_H

#include <QString>

// Where the program keeps the user's things: in the folders the desktop names
// for them (the freedesktop base directories), so the desktop's own tools
// find them and nothing foreign lands in the home folder. Each path is built
// afresh on every call; a folder that is made is made with its whole path.

// The settings file: "Config.ini" in "RedurarUzove" of the user's settings
// folder ($XDG_CONFIG_HOME, by default ~/.config). The folder is made when
// missing; the file is not touched.
QString GetConfigFile();
// The folder of that file, neither checked nor made: for what only names it
// (the key of the channel through which a second start reaches the program).
QString ConfigFolderLocation();
// The user's own copy of a file that the program keeps in its folder and
// changes (the album CD options, "System/DiscwrightConfig.ini"): the file of
// the same name in the settings folder above, since the program's folder
// belongs to whoever installed it and is never written to. When the user has
// no copy yet, the program folder's copy, when there is one, is copied there
// first, so the user starts from it. Every write goes to this path.
QString GetUserCopy(const QString& programFile);
// The path to read such a file from: the user's copy (made as above), or the
// program folder's copy while the user has none and none could be made.
QString GetUserCopyToRead(const QString& programFile);
// The work folder of the album CD export: "RedurarUzove/Tmp" in the user's
// cache folder ($XDG_CACHE_HOME, by default ~/.cache), made when missing.
QString GetTemporaryDir();
// The user's documents folder as the desktop names it (by default
// ~/Documents), made when missing.
QString GetMyDocumentsDir();
// The same folder, neither checked nor made: for what only names a place in
// it (a default location offered to the user, the fallback cover page an
// album refers to).
QString MyDocumentsLocation();

#endif
