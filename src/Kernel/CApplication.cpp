#include "Kernel/CApplication.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QTimerEvent>

#include "Kernel/CApp.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/CXThread.h"

QString g_sCaption;

CApp* CApplication::m_app = nullptr;
CThreadList CApplication::m_SynList;
CRepMenu* CApplication::m_RepMenu = nullptr;

namespace {

constexpr int kIdleIntervalMs = 100;

// Posted at low priority by an idle tick; it arrives after every event posted
// before it. Qt delivers it in the same pass as those, ahead of events posted
// meanwhile, so its arrival alone does not prove the queue empty: the tick is
// idle only if no input or posted event was delivered between its posting and
// arrival.
QEvent::Type IdleMarker()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Posted to the application object by RunIdleSoon called off the GUI thread.
QEvent::Type IdleSoonRequest()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

void DeactivateProgram()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(CustomEvent::EndProgram));
}

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The idle hook starts cleared; the runtime core's idle dispatcher
    // installs itself as the hook while it is made.
    m_app = new CApp(this);
    m_app->StartLoadScheduler();
    m_IdleTimerId = startTimer(kIdleIntervalMs);
}

CApplication::~CApplication()
{
    delete m_app;
    m_app = nullptr;
}

void CApplication::SetOnIdle(QObject* target, void (QObject::*function)())
{
    m_IdleTarget = target;
    m_IdleFunction = function;
}

void CApplication::timeout()
{
    if (m_IdleTarget && m_IdleFunction)
        (m_IdleTarget->*m_IdleFunction)();
}

void CApplication::RunIdleSoon()
{
    if (QThread::currentThread() != thread()) {
        QCoreApplication::postEvent(this, new QEvent(IdleSoonRequest()));
        return;
    }
    m_IdleSoon = true;
    if (m_IdleTimerId != 0)
        PostIdleMarker();
}

void CApplication::PostIdleMarker()
{
    if (m_IdleMarkerPosted || !m_IdleTarget || !m_IdleFunction)
        return;
    m_IdleMarkerPosted = true;
    m_EventsSinceMarker = 0;
    QCoreApplication::postEvent(this, new QEvent(IdleMarker()), Qt::LowEventPriority);
}

void CApplication::setMainWidget(QWidget* widget)
{
    m_MainWidget = widget;
}

bool CApplication::event(QEvent* event)
{
    ServeRequest();
    return QApplication::event(event);
}

bool CApplication::notify(QObject* receiver, QEvent* event)
{
    // Worker threads deliver their own events through here as well; they
    // neither touch the count nor make the GUI thread busy. Nor does a timer
    // that fires in the same pass as the marker: it is no waiting event, and
    // counting it would let any periodic timer (an older idle timer too) keep
    // every tick busy. Only input and posted events make a tick busy; a load
    // thread's RunIdleSoon is no work waiting either.
    if (QThread::currentThread() == thread() && m_IdleMarkerPosted && event->type() != IdleMarker()
        && event->type() != IdleSoonRequest() && event->type() != QEvent::Timer)
        ++m_EventsSinceMarker;
    return QApplication::notify(receiver, event);
}

void CApplication::ServeRequest()
{
    QMutexLocker lock(&m_SynList.mutex());
    auto* request = static_cast<CThreadSynParameter*>(m_SynList.at(0));
    // An event delivered from inside the running request finds it running and
    // leaves it alone: a request runs once.
    if (!request || request->m_Running)
        return;
    if (!request->m_Done) {
        request->m_Running = true;
        QObject* const worker = request->m_Thread;
        void (QObject::*const function)() = request->m_Function;
        // The list stays unlocked while the request runs, so other workers can
        // still queue theirs; only the owner removes the record, and only once
        // it is done.
        lock.unlock();
        (worker->*function)();
        lock.relock();
        request->m_Running = false;
        request->m_Done = true;
    }
    // Repeated at every event until the owner has removed its record, so a
    // wake-up that came before the worker began to wait is not lost.
    request->m_Thread->WakeUp(true);
}

void CApplication::timerEvent(QTimerEvent* event)
{
    // Ticks of an older idle timer, left running by a second 1113, are ignored.
    if (m_IdleTimerId == 0 || event->timerId() != m_IdleTimerId) {
        QApplication::timerEvent(event);
        return;
    }
    PostIdleMarker();
}

void CApplication::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case CustomEvent::StartIdleTimer:
        // A timer already running is not stopped; its ticks no longer count.
        m_IdleTimerId = startTimer(kIdleIntervalMs);
        if (m_IdleSoon)
            PostIdleMarker();
        break;
    case CustomEvent::StopIdleTimer:
        // The id is forgotten once stopped: Qt reuses timer ids, and a second
        // 1114 must not stop some other timer of this object.
        if (m_IdleTimerId != 0) {
            killTimer(m_IdleTimerId);
            m_IdleTimerId = 0;
        }
        break;
    case CustomEvent::EndProgram:
        CloseMainWidget();
        break;
    default:
        if (event->type() == IdleMarker()) {
            m_IdleMarkerPosted = false;
            const bool busy = m_EventsSinceMarker > 0;
            m_EventsSinceMarker = 0;
            // A 1114 that arrived after the tick keeps the hook quiet; a
            // RunIdleSoon then waits for the next 1113.
            if (m_IdleTimerId == 0)
                break;
            if (busy) {
                // What was waiting has been delivered now: the next marker
                // looks for the moment after it, so work asked for soon does
                // not wait a whole tick behind a single event.
                if (m_IdleSoon)
                    PostIdleMarker();
                break;
            }
            m_IdleSoon = false;
            timeout();
        } else if (event->type() == IdleSoonRequest()) {
            RunIdleSoon();
        } else {
            QApplication::customEvent(event);
        }
        break;
    }
}

void CApplication::CloseMainWidget()
{
    QWidget* widget = m_MainWidget.data();
    if (!widget)
        return;
    // Deleted only when the close is accepted; a refused close (the user
    // cancelled the save prompt) leaves the window as it was.
    const bool deleteOnClose = widget->testAttribute(Qt::WA_DeleteOnClose);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> guard(widget);
    if (!widget->close() && guard)
        widget->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
}
