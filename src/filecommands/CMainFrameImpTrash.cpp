#include "filecommands/CMainFrameImp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "Kernel/FileImageServices.h"

namespace {

// The path as the disk knows it, links resolved, also for a path whose
// last parts are not there yet: those are put back on the resolved rest.
QString resolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString missing;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        missing.prepend(existing.mid(slash));
        existing = slash > 0 ? existing.left(slash) : QDir::rootPath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + missing);
}

bool existsOrLink(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool trashTaken(const QDir& files, const QDir& info, const QString& name)
{
    return existsOrLink(files.filePath(name)) || existsOrLink(info.filePath(name + QStringLiteral(".trashinfo")));
}

enum class Renamed { Done, OtherVolume, Failed };

// Renames without ever replacing what bears the new name: the trash keeps
// every earlier item, whatever happened since its name was chosen. A failed
// rename leaves the system's error number in error.
Renamed renameNoReplace(const QString& from, const QString& to, int* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot rename without replacing: the name was
        // free a moment ago, and is claimed by its info record.
        if (existsOrLink(to)) {
            *error = EEXIST;
            return Renamed::Failed;
        }
        result = ::rename(source.constData(), target.constData());
    }
    if (result == 0)
        return Renamed::Done;
    *error = errno;
    return errno == EXDEV ? Renamed::OtherVolume : Renamed::Failed;
}

// Copies a file, a symbolic link (as the link itself) or a folder with
// everything in it, checking the bytes of every file copied. Nothing that
// exists is replaced.
bool copyVerified(const QString& source, const QString& target)
{
    const QFileInfo item(source);
    if (existsOrLink(target))
        return false;
    if (item.isSymLink()) {
        const QByteArray link = QFile::encodeName(source);
        QByteArray points(4096, '\0');
        const ssize_t length = ::readlink(link.constData(), points.data(), static_cast<size_t>(points.size()));
        if (length <= 0 || length >= points.size())
            return false;
        points.truncate(length);
        return ::symlink(points.constData(), QFile::encodeName(target).constData()) == 0;
    }
    if (item.isDir()) {
        if (!QDir().mkdir(target))
            return false;
        const QDir folder(source);
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            if (!copyVerified(folder.filePath(name), QDir(target).filePath(name)))
                return false;
        }
        return true;
    }
    return CopyFileBytes(source, target) && SameFileContents(source, target);
}

// Removes a file, a link, or a folder with everything in it, stopping at the
// first part that will not go. Empty when all of it went, else that part and
// the system's reason for keeping it.
QString removeItem(const QString& path)
{
    const QFileInfo item(path);
    const QByteArray name = QFile::encodeName(path);
    if (item.isDir() && !item.isSymLink()) {
        const QDir folder(path);
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : names) {
            const QString problem = removeItem(folder.filePath(entry));
            if (!problem.isEmpty())
                return problem;
        }
        if (::rmdir(name.constData()) == 0)
            return {};
    } else if (::unlink(name.constData()) == 0) {
        return {};
    }
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Puts back into original, from its verified copy, every part of it that is
// no longer there.
bool putBack(const QString& copy, const QString& original)
{
    if (!existsOrLink(original))
        return copyVerified(copy, original);
    const QFileInfo kept(original);
    if (!kept.isDir() || kept.isSymLink())
        return true;
    const QDir folder(copy);
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!putBack(folder.filePath(name), QDir(original).filePath(name)))
            return false;
    }
    return true;
}

} // namespace

QString CMainFrameImp::TrashNumberedName(const QString& name, int n)
{
    // The number goes after the base, the name up to its last point; a name
    // with nothing after its last point loses that point.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QString::number(n);
    if (dot < 0 || dot == name.size() - 1)
        return name.left(dot < 0 ? name.size() : dot) + number;
    return name.left(dot) + number + name.mid(dot);
}

QString CMainFrameImp::TrashFolder()
{
    // $XDG_DATA_HOME/Trash, with the default data folder of the home folder
    // when the variable is unset or not absolute.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(data).filePath(QStringLiteral("Trash"));
}

bool CMainFrameImp::HoldsTrash(const QString& path)
{
    const QFileInfo item(path);
    if (path.isEmpty() || !item.isDir() || item.isSymLink())
        return false;
    const QString folder = resolvedPath(path);
    const QString trash = resolvedPath(TrashFolder());
    return trash == folder || trash.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool CMainFrameImp::MoveToTrash(const QString& path, QString* errorString)
{
    const auto fail = [errorString](const QString& reason) {
        if (errorString != nullptr)
            *errorString = reason;
        return false;
    };
    const QFileInfo source(path);
    if (path.isEmpty() || !existsOrLink(path))
        return fail(QString::fromLocal8Bit(std::strerror(ENOENT)));
    // A folder that holds the trash would have to go into itself: a rename
    // refuses that, a copy across volumes would never end.
    if (HoldsTrash(path))
        return fail(QStringLiteral("It is the trash folder or holds it."));
    const QString absolute = source.absoluteFilePath();

    const QDir trash(TrashFolder());
    if (!QDir().mkpath(trash.filePath(QStringLiteral("files"))) || !QDir().mkpath(trash.filePath(QStringLiteral("info"))))
        return fail(QStringLiteral("The trash folder %1 cannot be made.").arg(trash.path()));
    const QDir files(trash.filePath(QStringLiteral("files")));
    const QDir info(trash.filePath(QStringLiteral("info")));

    // The info file is made first and exclusively: it claims the name, so two
    // programs trashing items of the same name never share one.
    const QString ownName = source.fileName();
    QString name = ownName;
    QFile infoFile;
    for (int n = 2;; ++n) {
        if (!trashTaken(files, info, name)) {
            infoFile.setFileName(info.filePath(name + QStringLiteral(".trashinfo")));
            if (infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
            // A free name that cannot be claimed: the info folder takes no
            // file, and trying every other name first would only keep the
            // user waiting for the same answer.
            if (!existsOrLink(infoFile.fileName()))
                return fail(QStringLiteral("The trash cannot record it: %1").arg(infoFile.errorString()));
        }
        if (n > 100000)
            return fail(QStringLiteral("The trash has no free name left for it."));
        name = TrashNumberedName(ownName, n);
    }
    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/")
                            + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8()
                            + "\n";
    const bool written = infoFile.write(text) == text.size() && infoFile.flush();
    QString reason = written ? QString() : QStringLiteral("The trash cannot record it: %1").arg(infoFile.errorString());
    infoFile.close();
    const QString target = files.filePath(name);

    // The item goes straight into the trash under its free name: renaming it
    // beside itself first would leave it renamed should the move fail.
    int error = 0;
    const Renamed renamed = written ? renameNoReplace(absolute, target, &error) : Renamed::Failed;
    if (renamed == Renamed::Done)
        return true;
    if (renamed == Renamed::Failed && written)
        reason = QString::fromLocal8Bit(std::strerror(error));

    // Across volumes the item is copied, and its source removed only once
    // every file of the copy holds the same bytes.
    if (renamed == Renamed::OtherVolume) {
        if (copyVerified(absolute, target)) {
            const QString problem = removeItem(absolute);
            if (problem.isEmpty())
                return true;
            // A folder removed in part gets back from the copy what it lost,
            // and the copy leaves the trash. Only a folder that cannot take
            // it all back leaves the whole copy in the trash, so that
            // nothing already gone from it is lost.
            if (!putBack(target, absolute))
                return fail(QStringLiteral("It was copied into the trash, but not all of it could be removed from "
                                           "its place, nor put back there; the trash keeps all of it.\n%1")
                                .arg(problem));
            reason = problem;
        } else {
            reason = QStringLiteral("It could not be copied into the trash, which lies on another volume.");
        }
        if (existsOrLink(target))
            removeItem(target);
    }
    QFile::remove(infoFile.fileName());
    return fail(reason);
}
