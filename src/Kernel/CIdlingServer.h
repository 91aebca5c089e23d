#ifndef BREVADO_KERNEL_CIDLINGSERVER_H
#define BREVADO_KERNEL_CIDLINGSERVER_H

#include <QList>
#include <QObject>

class CApplication;
class CIdlingClient;

// The application object's one idle hook. On every idle tick it first lets the
// book views do urgent work (through the image-listening manager) and,
// when none had any and no navigation preempts it, wakes its idle clients in
// the order they joined. The runtime core makes the one dispatcher; reach it
// through CApplication::m_app->m_IdlingServer. GUI thread only.
class CIdlingServer : public QObject
{
    Q_OBJECT

public:
    // Installs Dispatcher as the application's idle hook.
    explicit CIdlingServer(CApplication* application);
    // The clients are not deleted.
    ~CIdlingServer() override;

    // The work of one idle tick.
    void Dispatcher();

    // Paired around every navigation; may nest. While the count is not 0 the
    // clients are not woken (an unpaired UPreempt counts too).
    void Preempt();
    void UPreempt();

    // false keeps the dispatcher as the hook's target without a function, so
    // the ticks call nothing; true installs Dispatcher again.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }

    // Posts an empty event to the application object, so that a waiting
    // GUI-thread request is served. The argument is not used.
    void WakeupMainThread(QObject* sender);

    // Each client is in the list once; a client's constructor and destructor
    // call these.
    void AddClient(QObject* client);
    void RemoveClient(QObject* client);

    QList<CIdlingClient*> m_Clients;
    bool m_Enabled = true;
    CApplication* m_Application = nullptr;
    int m_PreemptCount = 0;
};

#endif
