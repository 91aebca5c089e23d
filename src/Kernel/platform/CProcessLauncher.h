#ifndef BREVADO_KERNEL_PLATFORM_CPROCESSLAUNCHER_H
#define BREVADO_KERNEL_PLATFORM_CPROCESSLAUNCHER_H

#include "Kernel/platform/IProgramLauncher.h"

// The launcher that really starts programs: looks them up on PATH and starts
// them detached with QProcess, so the program keeps running on its own.
// Launcher() answers the one instance unless a test replaced it.
class CProcessLauncher : public IProgramLauncher
{
public:
    QString findProgram(const QString& name) override;
    bool startDetached(const QString& program, const QStringList& arguments, qint64* pid) override;
};

#endif
