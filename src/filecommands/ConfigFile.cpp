#include "filecommands/ConfigFile.h"

#include <QDir>

QString GetConfigFile()
{
    const QString folder = QDir::homePath() + QStringLiteral("/Library/Preferences/RedurarUzove");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Config.ini");
}
