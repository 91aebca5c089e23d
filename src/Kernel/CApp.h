#ifndef BREVADO_KERNEL_CAPP_H
#define BREVADO_KERNEL_CAPP_H

#include <QList>
#include <QObject>

class CApplication;
class CIdlingServer;
class CImageListeningMgr;
class CLoadScheduler;
class IAppMonitor;

// The runtime core: the idle dispatcher, the load scheduler with its two load
// threads and the image-listening manager, the registry of the owner lists
// that book views hand to their page caches, and the count of running worker
// threads. The application object makes the one instance and keeps it in
// CApplication::m_app.
class CApp : public QObject
{
    Q_OBJECT

public:
    explicit CApp(CApplication* application);
    // Deletes the image-listening manager, the load scheduler and the idle
    // dispatcher, in that order; the registry is emptied, its lists belong to
    // the book views.
    ~CApp() override;

    // Whether the first load thread is idle or its run loop has ended; asked
    // before pages are turned or discarded. True once the threads are gone.
    bool getLoadThreadWaiting() const;
    // Asks the first load thread to end the pass under way after its current
    // piece; called before waiting for getLoadThreadWaiting.
    void HurryLoadThread();
    // Starts the first, then the second load thread; the application object's
    // constructor calls it.
    void StartLoadScheduler();
    // Stops and deletes both load threads and empties the load queue; the
    // closing main window calls it. A thread that does not end in time is
    // reported and left behind rather than waited for forever.
    void EndLoadScheduler();
    // Blocks the calling worker thread in each load thread's suspension until
    // that thread is woken (one asked to end is woken instead). Refused on the
    // GUI thread, whose own idle tick is what wakes the load threads.
    void SuspendLoadThread();

    // A new, empty owner list, recorded in the registry; a book view asks for
    // one when it is built.
    QList<QObject*>* RegisterCacheOwner();
    // Takes every registry entry equal to owners out and deletes the list, also
    // one the registry never held; null is ignored.
    void UnregisterCacheOwner(QList<QObject*>* owners);

    // Changed by CXThread::start and end under InterLock::mutex.
    int m_RunningThreads = 0;
    QList<QList<QObject*>*> m_CacheOwners;
    CApplication* m_Application = nullptr;
    CIdlingServer* m_IdlingServer = nullptr;
    CLoadScheduler* m_LoadScheduler = nullptr;
    CImageListeningMgr* m_ImageListeningMgr = nullptr;
    // Set and cleared by the diagnostics window; not owned.
    IAppMonitor* m_AppMonitor = nullptr;
};

#endif
