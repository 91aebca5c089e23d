/*
 * Builds the idle dispatcher, load scheduler and image-listening manager, and passes load requests
 * on to the scheduler's threads. Methods that use the scheduler test its pointer first, and the
 * destructor nulls each pointer once its object is deleted. Owner lists are separate: they leave
 * here as raw pointers and are freed through UnregisterCacheOwner.
 */
#include "Kernel/CApp.h"

#include <QCoreApplication>
#include <QThread>

#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CLoadThread.h"

CApp::CApp(CApplication* application) : QObject(nullptr), m_Application(application)
{
    m_IdlingServer = new CIdlingServer(application);
    m_LoadScheduler = new CLoadScheduler(m_IdlingServer);
    m_ImageListeningMgr = new CImageListeningMgr;
}

CApp::~CApp()
{
    delete m_ImageListeningMgr;
    m_ImageListeningMgr = nullptr;
    delete m_LoadScheduler;
    m_LoadScheduler = nullptr;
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
    // Runs from the end so that a removal shifts only entries already visited: with three entries,
    // taking out index 1 moves index 2 down, and the loop goes on at 0.
    for (qsizetype i = m_CacheOwners.size() - 1; i >= 0; --i) {
        if (m_CacheOwners.at(i) == owners)
            m_CacheOwners.removeAt(i);
    }
    delete owners;
}

bool CApp::getLoadThreadWaiting() const
{
    CLoadThread* first = m_LoadScheduler ? m_LoadScheduler->m_FirstThread : nullptr;
    if (!first)
        return true;
    return first->getLoadFinishedAndWaiting() == CLoadThread::kIdle || first->IsFinished();
}

void CApp::HurryLoadThread()
{
    if (CLoadThread* first = m_LoadScheduler ? m_LoadScheduler->m_FirstThread : nullptr)
        first->Hurry();
}

void CApp::StartLoadScheduler()
{
    if (m_LoadScheduler)
        m_LoadScheduler->StartThread();
}

void CApp::EndLoadScheduler()
{
    if (!m_LoadScheduler)
        return;
    // The scheduler object itself stays until the destructor, so m_LoadScheduler is still set
    // afterwards; callers must test the thread pointers too.
    m_LoadScheduler->TerminateLoadThread();
    m_LoadScheduler->Destroy();
}

void CApp::SuspendLoadThread()
{
    if (!m_LoadScheduler)
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        // Nothing but the GUI thread's own idle tick wakes a load thread: the
        // window would freeze for good.
        qWarning("CApp::SuspendLoadThread: refused on the GUI thread");
        return;
    }
    // The calls run in turn: the second thread's suspension is entered only after the first call
    // returns.
    for (CLoadThread* thread : {m_LoadScheduler->m_FirstThread, m_LoadScheduler->m_SecondThread}) {
        if (thread)
            thread->SuspendThread();
    }
}
