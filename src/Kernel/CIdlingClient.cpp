/*
 * Ties membership in the dispatcher's client list to the object's lifetime; a null dispatcher is
 * allowed.
 */
#include "Kernel/CIdlingClient.h"

#include "Kernel/CIdlingServer.h"

CIdlingClient::CIdlingClient(CIdlingServer* server) : QObject(nullptr), m_IdlingServer(server)
{
    if (server)
        server->AddClient(this);
}

CIdlingClient::~CIdlingClient()
{
    if (m_IdlingServer)
        m_IdlingServer->RemoveClient(this);
}
