/*
 * Keeps two thread pools in one static object, made by the first request, and hands out references
 * to them. That request also registers a routine that waits for both pools when the application
 * object is destroyed.
 */
#include "Kernel/WorkerPools.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace {

struct SWorkerPools
{
    SWorkerPools()
    {
        m_Decodes.setMaxThreadCount(1);
        m_Thumbnails.setMaxThreadCount(QThread::idealThreadCount());
    }

    QThreadPool m_Decodes;
    QThreadPool m_Thumbnails;
};

SWorkerPools& pools()
{
    static SWorkerPools made;
    // A static's initialiser runs once even when several threads arrive together, so the routine
    // is registered a single time.
    static const bool once = [] {
        // Work still running at the end finishes while the picture readers
        // are still there.
        qAddPostRoutine([] {
            pools().m_Decodes.waitForDone();
            pools().m_Thumbnails.waitForDone();
        });
        return true;
    }();
    Q_UNUSED(once);
    return made;
}

} // namespace

QThreadPool& WorkerPool(EWorkerPool which)
{
    switch (which) {
    case EWorkerPool::PictureDecodes:
        return pools().m_Decodes;
    case EWorkerPool::ThumbnailReads:
        break;
    }
    return pools().m_Thumbnails;
}
