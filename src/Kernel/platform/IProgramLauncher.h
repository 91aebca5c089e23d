#ifndef BREVADO_KERNEL_PLATFORM_IPROGRAMLAUNCHER_H
#define BREVADO_KERNEL_PLATFORM_IPROGRAMLAUNCHER_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Finds other programs by name and starts them, detached, with an argument
// list (never through a shell). Get the one in use with Launcher(); tests
// install one that records instead of starting anything.
class IProgramLauncher
{
public:
    virtual ~IProgramLauncher() = default;

    // The full path of the program with this name, or empty when none is found.
    virtual QString findProgram(const QString& name) = 0;

    // Starts program with arguments and answers whether it started; pid
    // receives the new process's id. Each argument reaches the program byte
    // for byte as one entry of its argument vector, in no encoding of ours.
    virtual bool startDetached(const QString& program, const QList<QByteArray>& arguments, qint64* pid) = 0;
};

// The launcher in use; the process launcher until SetLauncher installs another.
IProgramLauncher& Launcher();

// Installs a launcher (not owned) and answers the previous one; null puts the
// process launcher back.
IProgramLauncher* SetLauncher(IProgramLauncher* launcher);

#endif
