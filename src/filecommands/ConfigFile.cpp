/*
 * Builds the paths of the settings file and of two folders in the user's home, making each folder
 * first; the result of mkpath is not looked at, so the path comes back either way.
 */
#include "filecommands/ConfigFile.h"

#include <QDir>

QString GetConfigFile()
{
    const QString folder = QDir::homePath() + QStringLiteral("/Library/Preferences/RedurarUzove");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Config.ini");
}

namespace {

QString configHomeFolder(const char* name)
{
    const QString folder = QDir::homePath() + QLatin1Char('/') + QLatin1String(name);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString GetTemporaryDir()
{
    return configHomeFolder("Tmp");
}

QString GetMyDocumentsDir()
{
    return configHomeFolder("Documents");
}
