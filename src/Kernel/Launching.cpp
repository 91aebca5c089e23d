/*
 * Turns creator codes into installed programs and starts them, or passes files and web addresses
 * to the desktop. A code goes through the table to a program name, then through Launcher() to a
 * path; an empty string at either step means the program was not found. LaunchApp goes on from
 * there: it copies its argument into a fixed buffer, which LaunchTheApplication turns into the one
 * argument for StartProgram, where LaunchTheDocument ends too. Files reach UrlOpener() as absolute
 * file URLs.
 */
#include "Kernel/Launching.h"

#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include "Kernel/platform/IProgramLauncher.h"
#include "Kernel/platform/IUrlOpener.h"

namespace {

Q_LOGGING_CATEGORY(lcLaunching, "brevado.launching", QtInfoMsg)

struct CreatorProgram
{
    unsigned long creator;
    const char* program;
};

// The programs this system hands work to, by creator code.
constexpr CreatorProgram kCreatorPrograms[] = {
    {CreatorCode("DSCW"), "discwright"}, // makes album CDs
    {CreatorCode("MSIE"), "xdg-open"},   // shows help pages in the user's browser
    {CreatorCode("MACS"), "xdg-open"},   // opens files the way the desktop does
};

// The process runs detached, so the status tells only whether it started, not how it ends.
int StartProgram(const QString& program, const QList<QByteArray>& arguments)
{
    qint64 pid = 0;
    if (!Launcher().startDetached(program, arguments, &pid)) {
        qCWarning(lcLaunching, "could not start %s", qPrintable(program));
        return kLaunchFailed;
    }
    qCDebug(lcLaunching, "started %s as process %lld", qPrintable(program), pid);
    return kLaunchNoError;
}

} // namespace

QString ProgramNameForCreator(unsigned long creator)
{
    for (const CreatorProgram& entry : kCreatorPrograms) {
        if (entry.creator == creator)
            return QString::fromLatin1(entry.program);
    }
    return QString();
}

// program is written only on success, and may be null when just the presence matters, as in
// AppInstalled.
int FindAppToLaunch(QString* program, unsigned long creator)
{
    const QString name = ProgramNameForCreator(creator);
    const QString path = name.isEmpty() ? QString() : Launcher().findProgram(name);
    if (path.isEmpty())
        return kLaunchAppNotFound;
    if (program)
        *program = path;
    return kLaunchNoError;
}

int FindIE(QString* program)
{
    return FindAppToLaunch(program, CreatorCode("MSIE"));
}

bool AppInstalled(unsigned long creator)
{
    return FindAppToLaunch(nullptr, creator) == kLaunchNoError;
}

bool MacOSX102Installed()
{
    return true;
}

void OpenUrl(const QString& address, bool local)
{
    if (local) {
        FinderLaunch({address});
        return;
    }
    if (address.isEmpty())
        return;
    // Only web addresses go to the browser: an address from a settings file
    // must not have the desktop open, or run, a local file.
    const QUrl url = QUrl::fromUserInput(address);
    // fromUserInput completes what it is given: a bare host name becomes an http address, but an
    // absolute path becomes a file URL, which this list then refuses.
    static const QStringList webSchemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                        QStringLiteral("mailto")};
    if (!url.isValid() || !webSchemes.contains(url.scheme().toLower())) {
        qCWarning(lcLaunching, "not a web address: %s", qPrintable(address));
        return;
    }
    UrlOpener().openUrl(url);
}

// A file that fails does not stop the ones after it, and the first failure is the status returned.
// If the first file opens, the second is missing and the desktop refuses the third, the answer is
// kLaunchFileNotFound.
int FinderLaunch(const QStringList& files)
{
    if (files.isEmpty())
        return kLaunchParameterError;
    int status = kLaunchNoError;
    for (const QString& file : files) {
        int result = kLaunchNoError;
        if (file.isEmpty() || !QFileInfo::exists(file))
            result = kLaunchFileNotFound;
        else if (!UrlOpener().openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())))
            result = kLaunchFailed;
        if (status == kLaunchNoError)
            status = result;
    }
    return status;
}

// Only a file will do: a directory gets kLaunchFileNotFound here, while FinderLaunch would hand it
// to the desktop.
int LaunchIE(const QString& path)
{
    // The desktop picks the user's browser for the page itself.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return kLaunchFileNotFound;
    if (!UrlOpener().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        return kLaunchFailed;
    return kLaunchNoError;
}

void IEMapCreator(const QString&, unsigned long, unsigned long* creator)
{
    if (creator)
        *creator = CreatorCode("MSIE");
}

int LaunchTheDocument(const QString& document, MapCreatorProc mapCreator, const QString& program)
{
    unsigned long creator = 0;
    if (mapCreator)
        mapCreator(document, CreatorCode("????"), &creator);
    if (program.isEmpty())
        return kLaunchParameterError;
    if (document.isEmpty() || !QFileInfo::exists(document))
        return kLaunchFileNotFound;
    // The absolute path holds whatever working directory the program has, and encodeName gives the
    // name in the bytes the file system uses.
    return StartProgram(program, {QFile::encodeName(QFileInfo(document).absoluteFilePath())});
}

// The program is looked up first, so an unknown creator gives kLaunchAppNotFound even when the
// argument is too long as well. Null arguments count as an empty string.
int LaunchApp(unsigned long creator, const char* arguments)
{
    QString program;
    const int status = FindAppToLaunch(&program, creator);
    if (status != kLaunchNoError)
        return status;
    const std::size_t length = arguments ? std::strlen(arguments) : 0;
    if (length > std::size_t(kLaunchArgumentMax)) {
        // Cutting it could hand the program a different path than the one meant.
        qCWarning(lcLaunching, "refused to start %s: its argument is %zu bytes long, at most %d are allowed",
                  qPrintable(program), length, kLaunchArgumentMax);
        return kLaunchParameterError;
    }
    // Zeroed throughout, so that the longest argument allowed, 1023 bytes in a buffer of 1024,
    // still has a zero after it.
    char buffer[kLaunchBufferSize] = {};
    if (length > 0)
        std::memcpy(buffer, arguments, length);
    return LaunchTheApplication(buffer, program, creator);
}

// The creator is not used, as program already names what to start.
int LaunchTheApplication(const char* buffer, const QString& program, unsigned long)
{
    if (!buffer || program.isEmpty())
        return kLaunchParameterError;
    // The text ends at its zero, within the buffer, and reaches the program
    // byte for byte.
    return StartProgram(program, {QByteArray(buffer, qsizetype(qstrnlen(buffer, kLaunchBufferSize - 1)))});
}
