#include <QCoreApplication>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/Main.h"

// Runs the program's real entry and, once its event loop runs, asks it to end
// the way leaving the start dialog does (event 1115). Used by tst_runtime to
// watch the whole start-up and shut-down in a process of its own.
namespace {

void EndOnceRunning()
{
    QTimer::singleShot(300, &DeactivateProgram);
}

} // namespace

int main(int argc, char** argv)
{
    qAddPreRoutine(EndOnceRunning);
    return BrevadoMain(argc, argv);
}
