#include "Kernel/platform/CProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>

QString CProcessLauncher::findProgram(const QString& name)
{
    if (name.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(name);
}

bool CProcessLauncher::startDetached(const QString& program, const QStringList& arguments, qint64* pid)
{
    // Each argument reaches the program as it is: no shell parses them.
    return QProcess::startDetached(program, arguments, QString(), pid);
}
