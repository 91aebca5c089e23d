#ifndef BREVADO_KERNEL_PLATFORM_CPROCESSLAUNCHER_H
#define BREVADO_KERNEL_PLATFORM_CPROCESSLAUNCHER_H

#include "Kernel/platform/IProgramLauncher.h"

// The launcher that really starts programs: looks them up on PATH and spawns
// them in a session of their own, so the program keeps running on its own
// when this one ends. Launcher() answers the one instance unless a test
// replaced it.
class CProcessLauncher : public IProgramLauncher
{
public:
    QString findProgram(const QString& name) override;
    bool startDetached(const QString& program, const QList<QByteArray>& arguments, qint64* pid) override;
};

#endif
