#ifndef BREVADO_KERNEL_THREAD_INTERLOCK_H
#define BREVADO_KERNEL_THREAD_INTERLOCK_H

#include <QMutex>

// The one process-wide lock around the program's hand-kept counters
// (reference counts of contents, page objects and the album document, the
// idle preemption count, the running-worker count). Hold InterLock::mutex
// only for the change of one counter; it is not recursive.
class InterLock
{
public:
    InterLock() = delete;

    static QMutex mutex;
};

#endif
