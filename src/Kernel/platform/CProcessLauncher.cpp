#include "Kernel/platform/CProcessLauncher.h"

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QStandardPaths>

extern char** environ;

namespace {

// The started program is our child until it ends; someone must collect its
// exit status, or it stays behind as a zombie for as long as we run.
void ReapWhenItEnds(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

QString CProcessLauncher::findProgram(const QString& name)
{
    if (name.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(name);
}

bool CProcessLauncher::startDetached(const QString& program, const QList<QByteArray>& arguments, qint64* pid)
{
    // The bytes go to the program as they are: QProcess would re-encode each
    // argument as UTF-8, and no shell parses them.
    const QByteArray path = QFile::encodeName(program);
    std::vector<char*> argv;
    argv.reserve(std::size_t(arguments.size()) + 2);
    argv.push_back(const_cast<char*>(path.constData()));
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    // A session of its own, with the signals as a freshly started program
    // has them, not as ours.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigaddset(&signalSet, SIGPIPE);
    sigaddset(&signalSet, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int error = posix_spawn(&child, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    ReapWhenItEnds(child);
    if (pid)
        *pid = child;
    return true;
}
