#ifndef BREVADO_KERNEL_IAPPMONITOR_H
#define BREVADO_KERNEL_IAPPMONITOR_H

class ILoadAgent;

// What a monitor of the load machinery is told: the idle preemption count,
// the end of each load and each change of the load queue. The runtime core
// keeps one (CApp::m_AppMonitor); only the diagnostics window sets it, and
// nothing in the runtime calls it.
class IAppMonitor
{
public:
    virtual ~IAppMonitor() = default;

    virtual void UpdatePreemptionCount(int count) = 0;
    virtual void LoadEnded_BeforeDequeue(ILoadAgent* agent) = 0;
    virtual void LoadEnded_AfterDequeue() = 0;
    virtual void QueueUpdated(int count) = 0;
    // Milliseconds.
    virtual int LoadDelay() = 0;

protected:
    IAppMonitor() = default;
    IAppMonitor(const IAppMonitor&) = default;
    IAppMonitor& operator=(const IAppMonitor&) = default;
};

#endif
