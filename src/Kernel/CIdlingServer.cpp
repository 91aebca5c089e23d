/*
 * Passes the application's idle ticks on to the clients. The constructor hooks Dispatcher into the
 * application; on a tick m_ImageListeningMgr goes first, then a nonzero preemption count holds the
 * clients back, and otherwise they are woken in the order they joined. SetEnabled removes or
 * restores the hook itself, while Preempt and UPreempt only pause the clients.
 */
#include "Kernel/CIdlingServer.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingClient.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/InterLock.h"

namespace {

// The cast pointer may only be called on a CIdlingServer, so it is registered together with this.
void (QObject::*DispatcherHook())()
{
    return static_cast<void (QObject::*)()>(&CIdlingServer::Dispatcher);
}

} // namespace

CIdlingServer::CIdlingServer(CApplication* application) : QObject(nullptr), m_Application(application)
{
    if (m_Application)
        m_Application->SetOnIdle(this, DispatcherHook());
    m_Enabled = true;
}

CIdlingServer::~CIdlingServer()
{
    m_Clients.clear();
    // The application must not call into a deleted dispatcher.
    if (m_Application && m_Application->IdleTarget() == this)
        m_Application->SetOnIdle(nullptr, nullptr);
}

void CIdlingServer::Dispatcher()
{
    CApp* core = CApplication::m_app;
    // A nonzero answer uses up the tick, and the clients wait for a later one.
    if (core && core->m_ImageListeningMgr && core->m_ImageListeningMgr->DoHighPriorityIdleProcessing() != 0)
        return;
    if (m_PreemptCount != 0)
        return;
    // The count is read again before each call: a client may join (and is then
    // woken in this same tick) or leave from inside another client's WakeUp.
    for (qsizetype i = 0; i < m_Clients.size(); ++i)
        m_Clients.at(i)->WakeUp();
}

// Calls nest: after two Preempt calls the clients stay paused until UPreempt has run twice.
void CIdlingServer::Preempt()
{
    QMutexLocker lock(&InterLock::mutex);
    ++m_PreemptCount;
}

void CIdlingServer::UPreempt()
{
    QMutexLocker lock(&InterLock::mutex);
    --m_PreemptCount;
}

void CIdlingServer::SetEnabled(bool enabled)
{
    if (m_Application)
        m_Application->SetOnIdle(this, enabled ? DispatcherHook() : nullptr);
    m_Enabled = enabled;
}

void CIdlingServer::WakeupMainThread(QObject* sender)
{
    Q_UNUSED(sender);
    // postEvent may be called from any thread and takes ownership of the event, which must
    // therefore be on the heap.
    if (m_Application)
        QCoreApplication::postEvent(m_Application, new QEvent(CustomEvent::Empty));
}

void CIdlingServer::AddClient(QObject* client)
{
    auto* idlingClient = qobject_cast<CIdlingClient*>(client);
    if (idlingClient && !m_Clients.contains(idlingClient))
        m_Clients.append(idlingClient);
}

void CIdlingServer::RemoveClient(QObject* client)
{
    for (qsizetype i = 0; i < m_Clients.size(); ++i) {
        if (static_cast<QObject*>(m_Clients.at(i)) == client) {
            m_Clients.removeAt(i);
            return;
        }
    }
}
