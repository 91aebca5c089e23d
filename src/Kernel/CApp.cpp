#include "Kernel/CApp.h"

#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageListeningMgr.h"

CApp::CApp(CApplication* application) : QObject(nullptr), m_Application(application)
{
    m_IdlingServer = new CIdlingServer(application);
    m_ImageListeningMgr = new CImageListeningMgr;
}

CApp::~CApp()
{
    delete m_ImageListeningMgr;
    m_ImageListeningMgr = nullptr;
    delete m_IdlingServer;
    m_IdlingServer = nullptr;
    m_CacheOwners.clear();
}

QList<QObject*>* CApp::RegisterCacheOwner()
{
    auto* owners = new QList<QObject*>;
    m_CacheOwners.append(owners);
    return owners;
}

void CApp::UnregisterCacheOwner(QList<QObject*>* owners)
{
    if (!owners)
        return;
    for (qsizetype i = m_CacheOwners.size() - 1; i >= 0; --i) {
        if (m_CacheOwners.at(i) == owners)
            m_CacheOwners.removeAt(i);
    }
    delete owners;
}
