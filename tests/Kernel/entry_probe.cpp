#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "app/Main.h"

// Runs the program's real entry and, once its event loop runs, leaves it: the
// start dialog (shown when no document is given) is left, which ends the
// program; without it the program is asked to end the same way (event 1115).
// Used by tst_runtime to watch the whole start-up and shut-down, and a second
// start, in a process of its own.
namespace {

void EndOnceRunning()
{
    auto* ticker = new QTimer(QCoreApplication::instance());
    QObject::connect(ticker, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        else
            DeactivateProgram();
    });
    ticker->start(300);
}

} // namespace

int main(int argc, char** argv)
{
    qAddPreRoutine(EndOnceRunning);
    return BrevadoMain(argc, argv);
}
