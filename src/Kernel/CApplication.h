#ifndef BREVADO_KERNEL_CAPPLICATION_H
#define BREVADO_KERNEL_CAPPLICATION_H

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "Kernel/Thread/CXObList.h"

class CApp;
class CRepMenu;
class QMenu;

// The title of the program's message boxes; set before anything else starts.
extern QString g_sCaption;

// Asks the program to end: posts event 1115 to the application object, which
// closes the main window; the window's own close handling may still refuse.
void DeactivateProgram();

// The program's application object. It owns the runtime core (m_app), keeps
// the 100 ms idle tick that drives all background work through one idle hook
// (called only by a tick that finds no events waiting; RunIdleSoon calls it
// again as soon as nothing waits, without waiting for the next tick),
// serves the worker threads' GUI-thread requests from every event that
// reaches it, and answers 1113 (start the idle tick), 1114 (stop it) and 1115
// (close the main window). The entry function makes the one instance.
class CApplication : public QApplication
{
    Q_OBJECT

public:
    CApplication(int& argc, char** argv);
    ~CApplication() override;

    // Installs the idle hook: function is called on target on every idle tick.
    // A null target or function disables it. The idle dispatcher's call.
    void SetOnIdle(QObject* target, void (QObject::*function)());
    // Calls the idle hook once when it is set.
    void timeout();
    // Asks for the idle hook to run at the next moment that no input or
    // posted event waits, checked the way a tick checks it, instead of at the
    // next tick: for idle work that has more to do, or a load thread that has
    // become free. While the idle tick is stopped the call waits for its
    // start (1113). Any thread.
    void RunIdleSoon();
    // Whether RunIdleSoon was asked and the hook has not run since.
    bool IdleRunAsked() const { return m_IdleSoon; }
    QObject* IdleTarget() const { return m_IdleTarget; }

    // The window that event 1115 closes; its close ends the program. Kept
    // weakly, so a deleted window simply leaves none.
    void setMainWidget(QWidget* widget);
    QWidget* mainWidget() const { return m_MainWidget.data(); }

    // The id of the timer whose ticks count as idle ticks; 0 while stopped.
    int IdleTimerId() const { return m_IdleTimerId; }

    // Counts the events delivered on the GUI thread while a tick's marker is
    // on its way: any of them but a timer's makes that tick a busy one.
    bool notify(QObject* receiver, QEvent* event) override;

    static CApp* m_app;
    static CThreadList m_SynList;
    static CRepMenu* m_RepMenu;

    // The page widgets change the mouse cursor only while this is true.
    bool m_CursorFeedback = true;
    // Asks the main window's 300 ms tick to redraw the book's base once.
    bool m_RedrawBase = false;
    // What the main window opens on event 1118: a path, "New Book" or
    // "Sample Book". Reading it does not clear it.
    QString m_PendingDocument;
    // The book view's context menu, copied by each page child widget.
    QMenu* m_BookViewMenu = nullptr;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void ServeRequest();
    // Posts the low-priority marker whose arrival decides whether the moment
    // is quiet; GUI thread only.
    void PostIdleMarker();
    void CloseMainWidget();

    QObject* m_IdleTarget = nullptr;
    void (QObject::*m_IdleFunction)() = nullptr;
    int m_IdleTimerId = 0;
    // The idle marker posted by the last tick has not arrived yet.
    bool m_IdleMarkerPosted = false;
    // Events delivered on the GUI thread since that marker was posted; GUI
    // thread only.
    int m_EventsSinceMarker = 0;
    // RunIdleSoon was asked and the hook has not run since; GUI thread only.
    bool m_IdleSoon = false;
    QPointer<QWidget> m_MainWidget;
};

#endif
