#ifndef BREVADO_KERNEL_ILOADTHREAD_H
#define BREVADO_KERNEL_ILOADTHREAD_H

#include <QObject>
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

#endif
