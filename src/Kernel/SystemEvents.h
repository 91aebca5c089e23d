#ifndef BREVADO_KERNEL_SYSTEMEVENTS_H
#define BREVADO_KERNEL_SYSTEMEVENTS_H

#include <functional>

#include <QString>
#include <QStringList>

#include "Kernel/platform/CSystemEventChannel.h"

// The program's answers to the desktop's three requests. Start without
// documents runs the start dialog, whose choice the main window then opens;
// the same request from a later start (the program runs, with its window)
// brings the main window to the front instead; open documents has the main
// window open each document given; the helper program's answer
// "showmaximized" brings the main window back. The entry function installs
// the handlers once the main window is shown and removes them after the event
// loop.

class QObject;

// What the handlers reach in the program above the runtime: the main window
// and the start dialog. The entry code hands them in at start-up.
struct SystemEventTargets
{
    // The window that opens the pending document (event 1118); null while
    // there is none. Sent the event, it accepts it when it shows an album
    // afterwards.
    std::function<QObject*()> mainWindow;
    // Brings the main window back maximised and focused; nothing while
    // there is none.
    std::function<void()> bringBackMainWindow;
    // Runs the start dialog: false when it was left, else true with the
    // choice in answer.
    std::function<bool(QString* answer)> runStartDialog;
};
void SetSystemEventTargets(SystemEventTargets targets);

// Statuses the handlers answer.
constexpr int kEventNoError = 0;
// The request carried no direct parameter.
constexpr int kEventNoDirectParameter = -1701;

// For the program's own start: runs the start dialog; its choice becomes the
// pending document and the main window is told to open it, leaving the
// dialog ends the program. For a request received from a later start: brings
// the main window forward (BringMainWindowForward); no dialog runs. Then
// reads the request's items for "showmaximized".
int openAppEventHandler(const CSystemEventChannel::Event& event);

// Shows the main window again in the state it had before it was minimised
// (maximised stays maximised), raises and activates it; a modal dialog that
// waits for an answer comes forward over it. Nothing while there is no main
// window.
void BringMainWindowForward();

// Makes each document in turn the pending document and has the main window
// open it before the next one, so every document given is opened once and the
// last one stays open. A path named twice is opened at its last place only;
// empty and relative items are no documents and are skipped. When afterwards
// the window shows no album (none could be opened, and it had none), the
// start dialog runs as for a start without documents. Always answers
// kEventNoError.
int openDocEventHandler(const CSystemEventChannel::Event& event);

// Reads the request's items for "showmaximized".
int answerAppEventHandler(const CSystemEventChannel::Event& event);

// Brings the main window back maximised and focused when text is
// "showmaximized" in any letter case.
void ProcessParameter(const QString& text);

// When a copy of the program already runs for this user on this display
// with these settings, hands it the documents named in arguments (the command
// line without the program), or the start without documents, and answers
// true once it has taken them: this start then ends. Answers false when no
// copy runs or the hand-over fails: this start then opens its own window.
bool HandToRunningProgram(const QStringList& arguments);

// Installs the handlers (open documents, open application, answer), starts
// listening for later requests and queues this start's own request: the
// documents in arguments, or the start without documents.
void InstallSystemEventHandlers(const QStringList& arguments);

// Removes the handlers (answer, open documents, open application) and stops
// listening.
void RemoveSystemEventHandlers();

#endif
