#ifndef BREVADO_TESTS_KERNEL_ENTRYPROBE_H
#define BREVADO_TESTS_KERNEL_ENTRYPROBE_H

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "testsupport/TestSupport.h"

// The program's real entry built as runtime_entry_probe in the program's
// folder, started in a process of its own: headless, with every entry step
// logged as "brevado.entry| <step>" on its standard error.
inline QString EntryProbePath()
{
    return TestSupport::runtimeFolder() + QStringLiteral("/runtime_entry_probe");
}

inline void PrepareEntryProbe(QProcess& process, const QString& workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brevado.entry.debug=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}| %{message}"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
}

// Starts the probe at program (or a copy of it) in workingFolder and waits up
// to a minute for it to end; answers false, with the probe ended, when it did
// not start or end.
inline bool RunEntryProbe(QProcess& process, const QString& program, const QStringList& arguments,
                          const QString& workingFolder)
{
    PrepareEntryProbe(process, workingFolder);
    process.start(program, arguments);
    if (process.waitForFinished(60000))
        return true;
    process.kill();
    process.waitForFinished(10000);
    return false;
}

#endif
