#include "Kernel/SystemEvents.h"

#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"

namespace {

Q_LOGGING_CATEGORY(lcSystemEvents, "brevado.events", QtInfoMsg)

CSystemEventChannel* s_channel = nullptr;
SystemEventTargets s_targets;

// The window that opens the pending document, or null.
QObject* MainWindow()
{
    return s_targets.mainWindow ? s_targets.mainWindow() : nullptr;
}

CApplication* Application()
{
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

int ReadShowMaximized(const CSystemEventChannel::Event& event)
{
    if (event.m_Items.isEmpty())
        return kEventNoDirectParameter;
    // Every matching item brings the window back again.
    for (const QString& item : event.m_Items)
        ProcessParameter(item);
    return kEventNoError;
}

// The documents to open, each at the last place it was named.
QStringList DocumentsToOpen(const QStringList& items)
{
    QStringList documents;
    for (const QString& item : items) {
        // Only absolute paths are documents: a bare word such as "Sample Book"
        // means something else to the main window.
        if (item.isEmpty() || !QDir::isAbsolutePath(item))
            continue;
        const QString path = QDir::cleanPath(item);
        documents.removeAll(path);
        documents << path;
    }
    return documents;
}

// The start dialog: its choice becomes the pending document and the main
// window is told to open it; leaving it ends the program.
void RunStartDialog()
{
    QString answer;
    if (s_targets.runStartDialog && s_targets.runStartDialog(&answer)) {
        if (CApplication* application = Application())
            application->m_PendingDocument = answer;
        if (QObject* window = MainWindow())
            QCoreApplication::postEvent(window, new QEvent(CustomEvent::OpenPendingDocument));
    } else {
        DeactivateProgram();
    }
}

} // namespace

int openAppEventHandler(const CSystemEventChannel::Event& event)
{
    if (event.m_Received) {
        // A later start without documents: the program already runs with its
        // window (and album), so it comes to the front as it is.
        BringMainWindowForward();
        return ReadShowMaximized(event);
    }
    RunStartDialog();
    return ReadShowMaximized(event);
}

int openDocEventHandler(const CSystemEventChannel::Event& event)
{
    CApplication* application = Application();
    if (!application)
        return kEventNoError;
    bool albumShown = true;
    for (const QString& document : DocumentsToOpen(event.m_Items)) {
        application->m_PendingDocument = document;
        // Delivered at once, so the main window opens this document before the
        // next one replaces it as the pending document. The window tells each
        // one that cannot be opened, and answers whether it shows an album.
        if (QObject* window = MainWindow()) {
            QEvent open(CustomEvent::OpenPendingDocument);
            QCoreApplication::sendEvent(window, &open);
            albumShown = open.isAccepted();
        }
    }
    // None of them opened, and the window has no album from before: it is
    // not left empty, the start dialog offers what to open.
    if (!albumShown)
        RunStartDialog();
    return kEventNoError;
}

int answerAppEventHandler(const CSystemEventChannel::Event& event)
{
    return ReadShowMaximized(event);
}

void BringMainWindowForward()
{
    QWidget* window = qobject_cast<QWidget*>(MainWindow());
    if (!window)
        return;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    // What waits for the user's answer comes first.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        modal->show();
        modal->raise();
        modal->activateWindow();
    }
}

void ProcessParameter(const QString& text)
{
    if (text.toLower() == QLatin1String("showmaximized") && s_targets.bringBackMainWindow)
        s_targets.bringBackMainWindow();
}

void SetSystemEventTargets(SystemEventTargets targets)
{
    s_targets = std::move(targets);
}

bool HandToRunningProgram(const QStringList& arguments)
{
    return CSystemEventChannel::HandOff(CSystemEventChannel::DefaultServerName(),
                                        CSystemEventChannel::DocumentPaths(arguments));
}

void InstallSystemEventHandlers(const QStringList& arguments)
{
    using EventId = CSystemEventChannel::EventId;
    delete s_channel;
    s_channel = new CSystemEventChannel(CSystemEventChannel::DefaultServerName());
    s_channel->InstallEventHandler(EventId::OpenDocuments, &openDocEventHandler);
    s_channel->InstallEventHandler(EventId::OpenApplication, &openAppEventHandler);
    s_channel->InstallEventHandler(EventId::Answer, &answerAppEventHandler);
    // Without the socket the program still runs; later starts then simply
    // start a program of their own.
    if (!s_channel->Listen())
        qCWarning(lcSystemEvents, "not listening for requests: %s", qPrintable(s_channel->errorString()));
    s_channel->PostStartUpEvent(CSystemEventChannel::DocumentPaths(arguments));
}

void RemoveSystemEventHandlers()
{
    using EventId = CSystemEventChannel::EventId;
    if (!s_channel)
        return;
    s_channel->RemoveEventHandler(EventId::Answer);
    s_channel->RemoveEventHandler(EventId::OpenDocuments);
    s_channel->RemoveEventHandler(EventId::OpenApplication);
    delete s_channel;
    s_channel = nullptr;
}
