#ifndef BREVADO_KERNEL_CIDLINGCLIENT_H
#define BREVADO_KERNEL_CIDLINGCLIENT_H

#include <QObject>
#include <QPointer>

class CIdlingServer;

// The base of an idle client: WakeUp is called on every idle tick that the
// dispatcher passes on to its clients. Derive from it and give the dispatcher
// (CApplication::m_app->m_IdlingServer) to the constructor; the client joins
// the dispatcher then and leaves it when destroyed.
class CIdlingClient : public QObject
{
    Q_OBJECT

public:
    explicit CIdlingClient(CIdlingServer* server);
    ~CIdlingClient() override;

    virtual void WakeUp() = 0;

    // Kept weakly: a dispatcher deleted first is simply not left again.
    QPointer<CIdlingServer> m_IdlingServer;
};

#endif
