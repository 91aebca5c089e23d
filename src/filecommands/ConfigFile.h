#ifndef BREVADO_FILECOMMANDS_CONFIGFILE_H
#define BREVADO_FILECOMMANDS_CONFIGFILE_H

#include <QString>

// The settings file: "Config.ini" in "Library/Preferences/RedurarUzove" of
// the home folder. The folder is made (the whole path) when missing; the
// file is not touched.
QString GetConfigFile();
// "Tmp" and "Documents" in the home folder, made (the whole path) when
// missing.
QString GetTemporaryDir();
QString GetMyDocumentsDir();

#endif
