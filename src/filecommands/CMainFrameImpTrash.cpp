#include "filecommands/CMainFrameImp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "Kernel/FileImageServices.h"

namespace {

// The user's trash folder: $XDG_DATA_HOME/Trash, with the default data
// folder of the home folder when the variable is unset or not absolute.
QString trashFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(data).filePath(QStringLiteral("Trash"));
}

bool trashTaken(const QDir& files, const QDir& info, const QString& name)
{
    const QFileInfo inFiles(files.filePath(name));
    return inFiles.exists() || inFiles.isSymLink()
           || QFileInfo::exists(info.filePath(name + QStringLiteral(".trashinfo")));
}

} // namespace

bool CMainFrameImp::MoveToTrash(const QString& path)
{
    const QFileInfo source(path);
    if (path.isEmpty() || (!source.exists() && !source.isSymLink()))
        return false;
    const QString absolute = source.absoluteFilePath();

    const QDir trash(trashFolder());
    if (!QDir().mkpath(trash.filePath(QStringLiteral("files"))) || !QDir().mkpath(trash.filePath(QStringLiteral("info"))))
        return false;
    const QDir files(trash.filePath(QStringLiteral("files")));
    const QDir info(trash.filePath(QStringLiteral("info")));

    // The info file is made first and exclusively: it claims the name, so two
    // programs trashing files of the same name never share one.
    const QString baseName = source.fileName();
    QString name = baseName;
    QFile infoFile;
    for (int n = 2;; ++n) {
        if (!trashTaken(files, info, name)) {
            infoFile.setFileName(info.filePath(name + QStringLiteral(".trashinfo")));
            if (infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
            // A free name that cannot be claimed: the info folder takes no
            // file, and trying every other name first would only keep the
            // user waiting for the same answer.
            if (!QFileInfo(infoFile.fileName()).exists() && !QFileInfo(infoFile.fileName()).isSymLink())
                return false;
        }
        if (n > 100000)
            return false;
        name = NumberedFileName(baseName, n);
    }
    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/")
                            + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8()
                            + "\n";
    const bool written = infoFile.write(text) == text.size() && infoFile.flush();
    infoFile.close();
    const QString target = files.filePath(name);
    if (written && QFile::rename(absolute, target))
        return true;

    // Across volumes a file is copied, and its source removed only once the
    // copy holds the same bytes.
    if (written && source.isFile() && !source.isSymLink() && CopyFileBytes(absolute, target)
        && SameFileContents(absolute, target)) {
        if (QFile::remove(absolute))
            return true;
        QFile::remove(target);
    }
    QFile::remove(infoFile.fileName());
    return false;
}
