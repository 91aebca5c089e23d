#ifndef BREVADO_TESTS_KERNEL_ENTRYPROBE_H
#define BREVADO_TESTS_KERNEL_ENTRYPROBE_H

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The program's real entry built as runtime_entry_probe beside the test
// executables, started in a process of its own: headless, with every entry
// step logged as "brevado.entry| <step>" on its standard error.
inline QString EntryProbePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/runtime_entry_probe");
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

#endif
