#ifndef BREVADO_KERNEL_WORKERPOOLS_H
#define BREVADO_KERNEL_WORKERPOOLS_H

class QThreadPool;

// The pools the program's own background work runs on, never Qt's global
// pool: the toolkit splits a large scaling or format conversion (every large
// drawImage) onto that pool and waits for it on the calling thread, so a
// global pool busy with our decodes would hold the GUI thread until they end.
// Each pool is made at its first use and waited for as the application ends,
// while the picture readers its work uses are still there. Any thread.
enum class EWorkerPool {
    // The decodes a load thread leaves running beside it: one worker, since
    // they come one at a time anyway and a worker keeps its decode buffer.
    PictureDecodes,
    // The overview's thumbnail reads: as many workers as the machine has
    // cores.
    ThumbnailReads,
};

QThreadPool& WorkerPool(EWorkerPool which);

#endif
