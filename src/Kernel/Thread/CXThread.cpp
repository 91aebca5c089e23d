#include "Kernel/Thread/CXThread.h"

#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QtGlobal>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/CXObList.h"
#include "Kernel/Thread/GuiThread.h"
#include "Kernel/Thread/InterLock.h"

namespace {

// A blocked worker looks at its flags again at least this often, so that no
// wait of a worker is without a time limit.
constexpr int kWaitSliceMs = 1000;

// The GUI thread serves a request at its next event: at most one idle tick or
// one main-window tick away. A request still waiting after this long means the
// GUI thread is stuck; it is reported (and again after each further period).
constexpr qint64 kRequestReportMs = 30000;

// How long the destructor gives a worker that is still running to end.
constexpr int kRunningAtDeleteMs = 5000;

} // namespace

CEventList::~CEventList()
{
    QMutexLocker lock(&m_Mutex);
    const QList<QEvent*> events = std::exchange(m_List, {});
    lock.unlock();
    qDeleteAll(events);
}

void CEventList::append(QEvent* event)
{
    QMutexLocker lock(&m_Mutex);
    m_List.append(event);
}

bool CEventList::peekHead(tagWMSG* message, bool remove)
{
    QMutexLocker lock(&m_Mutex);
    if (m_List.isEmpty())
        return false;
    QEvent* head = m_List.first();
    const int number = int(head->type());
    if (number < CustomEvent::ThreadMessageFirst || number > CustomEvent::ThreadMessageLast)
        return false;
    if (message) {
        const auto* withParameters = dynamic_cast<const CThreadMessageEvent*>(head);
        message->m_Message = number;
        message->m_Param1 = withParameters ? withParameters->m_Param1 : 0;
        message->m_Param2 = withParameters ? withParameters->m_Param2 : 0;
    }
    if (remove) {
        m_List.removeFirst();
        lock.unlock();
        delete head;
    }
    return true;
}

int CEventList::count() const
{
    QMutexLocker lock(&m_Mutex);
    return int(m_List.size());
}

CThreadSynParameter::CThreadSynParameter(CXThread* thread, void (QObject::*function)())
    : QObject(nullptr), m_Thread(thread), m_Function(function)
{
}

CXThread::CXThread() : QThread(nullptr), m_SynList(&CApplication::m_SynList)
{
}

CXThread::~CXThread()
{
    if (isRunning()) {
        // Deleting a running thread ends the process; give it a last chance.
        qWarning("CXThread: worker %p (%s) deleted while it runs; waiting up to %d ms for it to end",
                 static_cast<const void*>(this), qUtf8Printable(objectName()), kRunningAtDeleteMs);
        wait(QDeadlineTimer(kRunningAtDeleteMs));
    }
}

void CXThread::start(int priority)
{
    Q_UNUSED(priority);
    if (isRunning()) {
        qWarning("CXThread: worker %p is already running", static_cast<const void*>(this));
        return;
    }
    {
        QMutexLocker lock(&InterLock::mutex);
        if (CApplication::m_app)
            ++CApplication::m_app->m_RunningThreads;
    }
    QThread::start();
}

void CXThread::end()
{
    QMutexLocker lock(&InterLock::mutex);
    if (CApplication::m_app)
        --CApplication::m_app->m_RunningThreads;
}

void CXThread::PostThreadEvent(QEvent* event)
{
    if (event)
        m_Queue.append(event);
}

int CXThread::PeekMessage(tagWMSG* message, long first, long last, bool remove)
{
    Q_UNUSED(first);
    Q_UNUSED(last);
    return m_Queue.peekHead(message, remove) ? 1 : 0;
}

void CXThread::Wait(bool request)
{
    QMutexLocker lock(&m_SuspendMutex);
    if (request)
        m_Request = true;
    else
        m_Suspend = true;
    WaitWhileFlagged();
}

void CXThread::WakeUp(bool request)
{
    {
        QMutexLocker lock(&m_SuspendMutex);
        if (request)
            m_Request = false;
        else
            m_Suspend = false;
    }
    m_WakeCondition.wakeAll();
}

void CXThread::threadsuspend()
{
    QMutexLocker lock(&m_SuspendMutex);
    WaitWhileFlagged();
}

void CXThread::PrepareSuspend()
{
    QMutexLocker lock(&m_SuspendMutex);
    m_Suspend = true;
}

void CXThread::WaitWhileFlagged()
{
    QElapsedTimer requestWait;
    qint64 nextReport = kRequestReportMs;
    bool reported = false;
    while (m_Suspend || m_Request) {
        m_Suspended = true;
        // An idle worker may sleep here for the whole run; only a request has
        // someone who should answer it soon.
        if (m_Request && !requestWait.isValid())
            requestWait.start();
        m_WakeCondition.wait(&m_SuspendMutex, QDeadlineTimer(kWaitSliceMs));
        if (m_Request && requestWait.isValid() && requestWait.elapsed() >= nextReport) {
            qWarning("CXThread: worker %p (%s) has waited %lld s for the GUI thread to run its request",
                     static_cast<const void*>(this), qUtf8Printable(objectName()),
                     static_cast<long long>(requestWait.elapsed() / 1000));
            nextReport += kRequestReportMs;
            reported = true;
        }
    }
    m_Suspended = false;
    if (reported) {
        qWarning("CXThread: worker %p (%s) went on after %lld s", static_cast<const void*>(this),
                 qUtf8Printable(objectName()), static_cast<long long>(requestWait.elapsed() / 1000));
    }
}

bool CXThread::Synchonize(void (QObject::*function)())
{
    if (!function) {
        qWarning("CXThread::Synchonize: no function given");
        return false;
    }
    if (!qobject_cast<CApplication*>(QCoreApplication::instance())) {
        qWarning("CXThread::Synchonize: refused, there is no application object to run the request");
        return false;
    }
    if (IsGuiThread()) {
        // The GUI thread serves the requests; waiting here for itself would never end.
        qWarning("CXThread::Synchonize: refused on the GUI thread");
        return false;
    }

    // The request flag is raised before the record is queued, so that the GUI
    // thread's wake-up cannot come before it and be lost: the worker goes on
    // as soon as its request has run, not only at the event after.
    {
        QMutexLocker lock(&m_SuspendMutex);
        m_Request = true;
    }
    auto* request = new CThreadSynParameter(this, function);
    {
        QMutexLocker lock(&m_SynList->mutex());
        m_SynList->append(request);
    }
    // Any event that reaches the application object serves the request: one
    // is sent now, so it need not wait for the next tick (a page turn stops
    // the idle tick, and its base redraws are requests).
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(CustomEvent::Empty));
    {
        QMutexLocker lock(&m_SuspendMutex);
        WaitWhileFlagged();
    }
    // Only the GUI thread's serving of this record clears the request flag;
    // should anything else release the wait early, the worker waits again.
    for (;;) {
        {
            QMutexLocker lock(&m_SynList->mutex());
            if (request->m_Done) {
                m_SynList->remove(request);
                break;
            }
        }
        Wait(true);
    }
    return true;
}
