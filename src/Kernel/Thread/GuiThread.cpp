/*
 * Tells the application object's thread from the others and hands work over to it through that
 * thread's event queue.
 */
#include "Kernel/Thread/GuiThread.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool IsGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void PostToGuiThread(std::function<void()> work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    // The application object is the context, so the queued call runs on its thread.
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}
