#ifndef BREVADO_KERNEL_CAPP_H
#define BREVADO_KERNEL_CAPP_H

#include <QList>
#include <QObject>

class CApplication;
class CIdlingServer;
class CImageListeningMgr;
class IAppMonitor;

// The runtime core: the idle dispatcher and the image-listening manager, the
// registry of the owner lists that book views hand to their page caches, and
// the count of running worker threads. The application object makes the one
// instance and keeps it in CApplication::m_app.
class CApp : public QObject
{
    Q_OBJECT

public:
    explicit CApp(CApplication* application);
    // Deletes the image-listening manager, then the idle dispatcher; the
    // registry is emptied, its lists belong to the book views.
    ~CApp() override;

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
    CImageListeningMgr* m_ImageListeningMgr = nullptr;
    // Set and cleared by the diagnostics window; not owned.
    IAppMonitor* m_AppMonitor = nullptr;
};

#endif
