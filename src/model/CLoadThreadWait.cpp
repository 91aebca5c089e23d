#include "model/CLoadThreadWait.h"

#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"

namespace {

Q_LOGGING_CATEGORY(lcLoadWait, "brevado.content", QtInfoMsg)

CLoadThreadWait::Probe s_Probe;
int s_TimeLimit = CLoadThreadWait::DefaultTimeLimit;
int s_Depth = 0;

bool loadThreadIdle()
{
    if (s_Probe)
        return s_Probe();
    // Without the runtime core no load thread exists to wait for.
    CApp* core = CApplication::m_app;
    return core == nullptr || core->getLoadThreadWaiting();
}

// Input that makes commands: held back while a wait runs, delivered after it.
bool isHeldInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// A drag's events cannot wait for later (its data goes with the drag), so a
// drop offered during the wait is refused; the user can drop again.
bool isRefusedDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// The modal dialog in front, if any; null without a widget application.
QWidget* activeModal()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr
               ? nullptr
               : QApplication::activeModalWidget();
}

// Sits on the application object while a wait runs. Qt already keeps the
// window system's input queued (the wait pumps without user input); this
// catches what still reaches an object meanwhile, sent or posted directly.
class CUserInputHold : public QObject
{
public:
    CUserInputHold()
        : m_ModalAtStart(activeModal())
    {
    }

    ~CUserInputHold() override
    {
        for (const Held& held : std::as_const(m_Held))
            delete held.event;
    }

    // Posts the held input to its receivers in the order it came; it runs
    // once control is back in an event loop, after the removal has finished.
    void Release()
    {
        const QList<Held> held = std::exchange(m_Held, {});
        for (const Held& entry : held) {
            if (entry.receiver.isNull())
                delete entry.event;
            else
                QCoreApplication::postEvent(entry.receiver.data(), entry.event);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog opened by other work during the wait runs a loop of its
        // own; holding its input would leave it, and the wait under it, stuck.
        if (activeModal() != m_ModalAtStart.data())
            return false;
        if (isRefusedDrop(event->type())) {
            event->ignore();
            return true;
        }
        if (!isHeldInput(event->type()))
            return false;
        m_Held.append({QPointer<QObject>(watched), event->clone()});
        return true;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        QEvent* event = nullptr;
    };
    QList<Held> m_Held;
    QPointer<QWidget> m_ModalAtStart;
};

CUserInputHold* s_Hold = nullptr;

void beginWait()
{
    if (s_Depth++ > 0)
        return;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        s_Hold = new CUserInputHold;
        application->installEventFilter(s_Hold);
    }
}

void endWait()
{
    if (--s_Depth > 0 || s_Hold == nullptr)
        return;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(s_Hold);
    s_Hold->Release();
    delete s_Hold;
    s_Hold = nullptr;
}

} // namespace

bool CLoadThreadWait::WaitUntilIdle()
{
    if (loadThreadIdle())
        return true;

    if (CApp* core = CApplication::m_app)
        core->HurryLoadThread();
    beginWait();
    QElapsedTimer elapsed;
    elapsed.start();
    bool idle = false;
    while (!(idle = loadThreadIdle())) {
        if (elapsed.hasExpired(s_TimeLimit)) {
            qCWarning(lcLoadWait, "The first load thread is still busy after %d ms; going on without it.",
                      s_TimeLimit);
            break;
        }
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
        QThread::msleep(1);
    }
    endWait();
    return idle;
}

bool CLoadThreadWait::IsWaiting()
{
    return s_Depth > 0;
}

void CLoadThreadWait::SetProbe(Probe probe)
{
    s_Probe = std::move(probe);
}

void CLoadThreadWait::SetTimeLimit(int milliseconds)
{
    s_TimeLimit = milliseconds > 0 ? milliseconds : DefaultTimeLimit;
}

int CLoadThreadWait::TimeLimit()
{
    return s_TimeLimit;
}
