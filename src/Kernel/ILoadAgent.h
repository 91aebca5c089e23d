#ifndef BREVADO_KERNEL_ILOADAGENT_H
#define BREVADO_KERNEL_ILOADAGENT_H

#include <QObject>
#include <QString>

#include "Kernel/SharedTypes.h"

class CXThread;

// One page load as the load scheduler queues it and a load thread runs it:
// a GUI-thread step before, the threaded load itself, a GUI-thread step after,
// and the queue notifications. The page object derives from it and queues
// itself with CLoadScheduler::Enqueue when a view wants a picture that is not
// loaded yet; it must stay alive while it is queued.
class ILoadAgent : public QObject
{
    Q_OBJECT

public:
    explicit ILoadAgent(QObject* parent = nullptr) : QObject(parent) {}
    ~ILoadAgent() override = default;

    // GUI thread: prepares a load pass; may touch widgets.
    virtual void SynBeforeThreadedLoad() = 0;
    // GUI thread: completes a load pass.
    virtual void SynAfterThreadedLoad() = 0;
    // Load thread: reads the page's files; thread is the calling load thread.
    // The answer is the status of this pass (3 asks for another pass).
    virtual _ELoadStatus ThreadedLoad(CXThread* thread) = 0;
    // GUI thread: true when the queued load may be dropped.
    virtual bool NoLongerNeedToLoad() = 0;
    // True while a view waits for the picture; such loads go first.
    virtual bool IsImageListening() = 0;
    // Told right after the agent was put into the queue.
    virtual void NotifyQueued() = 0;
    // Told as the agent leaves the queue: right before it is taken out, or,
    // for the loads an idle tick drops, right after they are all taken out
    // together. definitely is true only from CLoadScheduler::DefinetlyDequeue.
    // The agent may delete itself here: the queue never touches it again.
    virtual void NotifyDeQueued(bool definitely) = 0;
    // Load thread: told when ThreadedLoad answered 0.
    virtual void NotifyUnloadable() = 0;
    // GUI thread, at the end of every pass: loaded is false exactly for status 0.
    virtual void NotifyLoadEnded(bool loaded, _ELoadStatus status) = 0;
    // A one-line description for diagnostic lists.
    virtual QString Peek(int mode) = 0;
};

#endif
