#include "Kernel/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "Kernel/AtomicFile.h"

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

QString ConfigFolderLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + kOwnFolder;
}

QString GetUserCopy(const QString& programFile)
{
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString copy = MadeFolder(settings + kOwnFolder) + QLatin1Char('/') + QFileInfo(programFile).fileName();
    // A copy that is there is the user's and is never replaced.
    if (QFileInfo::exists(copy) || !QFileInfo(programFile).isFile())
        return copy;
    // Written whole, so that a copy cut short cannot pass for the user's
    // choices. A copy that cannot be made is not told here: the program
    // folder's copy is read instead, and the next write is told it failed.
    QFile seed(programFile);
    if (seed.open(QIODevice::ReadOnly)) {
        const QByteArray data = seed.readAll();
        if (seed.error() == QFileDevice::NoError)
            WriteFileAtomically(copy, data);
    }
    return copy;
}

QString GetUserCopyToRead(const QString& programFile)
{
    const QString copy = GetUserCopy(programFile);
    return QFileInfo::exists(copy) || !QFileInfo(programFile).isFile() ? copy : programFile;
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
