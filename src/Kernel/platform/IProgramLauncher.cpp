/*
 * Holds the one launcher in use for the whole program; its pointer is never null, as installing
 * null selects the static process launcher.
 */
#include "Kernel/platform/IProgramLauncher.h"

#include "Kernel/platform/CProcessLauncher.h"

namespace {

CProcessLauncher s_processLauncher;
IProgramLauncher* s_launcher = &s_processLauncher;

} // namespace

IProgramLauncher& Launcher()
{
    return *s_launcher;
}

IProgramLauncher* SetLauncher(IProgramLauncher* launcher)
{
    IProgramLauncher* previous = s_launcher;
    s_launcher = launcher ? launcher : &s_processLauncher;
    return previous;
}
