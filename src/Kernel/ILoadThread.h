#ifndef BREVADO_KERNEL_ILOADTHREAD_H
#define BREVADO_KERNEL_ILOADTHREAD_H

#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QString>

#include "Kernel/IQtInterface.h"

// The face a load thread shows to the page kind whose files it is reading:
// a page kind that loads in pieces asks AnyRequestWaiting after each piece and
// ends its pass early (status 3) when the answer is true. The page object hands
// it to the page widget's ThreadedLoad; CLoadThread implements it.
class ILoadThread : public IQtInterface
{
public:
    ~ILoadThread() override = default;

    bool Supported(const QString& name) const override
    {
        return name == QLatin1String("ILoadThread") || IQtInterface::Supported(name);
    }

    // The hint for a page kind that waits for a piece under way: answers
    // only whether the GUI thread waits for the thread or it is to end, not
    // whether the pass has run long enough to show what it read.
    static constexpr int kHurriedOnly = 1;

    virtual void MainThreadSynchronize(void (QObject::*function)()) = 0;
    virtual bool AnyRequestWaiting(int hint) = 0;

protected:
    ILoadThread() = default;
    ILoadThread(const ILoadThread&) = default;
    ILoadThread& operator=(const ILoadThread&) = default;
};

// Takes count from done for a page kind that waits for pieces read beside
// its pass, looking every millisecond whether the GUI thread waits for thread
// (never, without one); false as soon as it does, or once limitMs have passed
// (none with -1): the pieces are then dropped, not waited for.
inline bool AcquireUnlessHurried(QSemaphore& done, int count, ILoadThread* thread, int limitMs = -1)
{
    QElapsedTimer waited;
    waited.start();
    while (thread == nullptr || !thread->AnyRequestWaiting(ILoadThread::kHurriedOnly)) {
        if (done.tryAcquire(count, 1))
            return true;
        if (limitMs >= 0 && waited.hasExpired(limitMs))
            return false;
    }
    return false;
}

#endif
