#include "Kernel/ConfigFile.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The program's own folder inside the desktop's settings and cache folders.
const QString kOwnFolder = QStringLiteral("/RedurarUzove");

QString MadeFolder(const QString& folder)
{
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString GetConfigFile()
{
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return MadeFolder(settings + kOwnFolder) + QStringLiteral("/Config.ini");
}

QString GetTemporaryDir()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return MadeFolder(cache + kOwnFolder + QStringLiteral("/Tmp"));
}

QString GetMyDocumentsDir()
{
    return MadeFolder(MyDocumentsLocation());
}

QString MyDocumentsLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
