#ifndef BREVADO_KERNEL_CUSTOMEVENTS_H
#define BREVADO_KERNEL_CUSTOMEVENTS_H

#include <QEvent>
#include <QString>

// Work handed between objects and threads travels as events with fixed
// numbers; every number the program uses is named here once. Post them with
// QCoreApplication::postEvent (heap, Qt owns them) and handle them in
// customEvent(), switching on int(event->type()).
namespace CustomEvent {

// An empty event to the application object: any event that reaches it lets
// the GUI-thread request list be served.
constexpr QEvent::Type Empty = QEvent::None;

constexpr QEvent::Type PresentPages = QEvent::Type(1103);       // book view to itself; two numbers
constexpr QEvent::Type CloseBookAfterAnimation = QEvent::Type(1104);
constexpr QEvent::Type FlipToPageText = QEvent::Type(1105);     // list page entry to the book view
constexpr QEvent::Type PagesMoved = QEvent::Type(1106);
constexpr QEvent::Type InsertDroppedFiles = QEvent::Type(1107);
constexpr QEvent::Type RemovePages = QEvent::Type(1108);
constexpr QEvent::Type RepaintFaceWidgets = QEvent::Type(1109); // to the book view; nothing posts it
constexpr QEvent::Type ShowBook = QEvent::Type(1112);           // to the book view; nothing posts it
constexpr QEvent::Type RunLoadThreadStep = QEvent::Type(1110); // to the load scheduler
constexpr QEvent::Type StartIdleTimer = QEvent::Type(1113);     // to the application object
constexpr QEvent::Type StopIdleTimer = QEvent::Type(1114);      // to the application object
constexpr QEvent::Type EndProgram = QEvent::Type(1115);         // to the application object
constexpr QEvent::Type FrameReady = QEvent::Type(1117);         // animation thread to the renderer
constexpr QEvent::Type OpenPendingDocument = QEvent::Type(1118); // to the main window
constexpr QEvent::Type NavigationEnded = QEvent::Type(1200);    // book view to the main window
constexpr QEvent::Type AfterOpen = QEvent::Type(1201);
// To the main window: open the path the event carries (a CCustomEvent).
constexpr QEvent::Type OpenDocumentPath = QEvent::Type(1202);
constexpr QEvent::Type StartAutoFlipTimer = QEvent::Type(1203);
constexpr QEvent::Type SwitchAutoFlip = QEvent::Type(1204);
constexpr QEvent::Type SavePageFile = QEvent::Type(1205);
constexpr QEvent::Type RedrawPagePicture = QEvent::Type(1206);
constexpr QEvent::Type CloseAnnotationEditorUnfocused = QEvent::Type(1207); // to the tool window
constexpr QEvent::Type CloseAnnotationEditor = QEvent::Type(1208);
constexpr QEvent::Type CloseMainWindow = QEvent::Type(1209);            // to the main window

// Messages in a worker thread's own queue: 1000 + command. A worker takes the
// message at the head of its queue only while its number lies in this range.
constexpr int ThreadMessageFirst = 1000;
constexpr int ThreadMessageLast = 1300;
constexpr QEvent::Type ThreadMessage(int command)
{
    return QEvent::Type(ThreadMessageFirst + command);
}

static_assert(ThreadMessageFirst >= QEvent::User && ThreadMessageLast <= QEvent::MaxUser,
              "the program's events lie in the user range");

} // namespace CustomEvent

// A message for a worker thread's queue: its type is the message number and it
// carries the message's two parameters (CXThread::PostThreadEvent).
class CThreadMessageEvent : public QEvent
{
public:
    CThreadMessageEvent(QEvent::Type type, unsigned long param1, unsigned long param2)
        : QEvent(type), m_Param1(param1), m_Param2(param2)
    {
    }

    CThreadMessageEvent* clone() const override { return new CThreadMessageEvent(*this); }

    unsigned long m_Param1 = 0;
    unsigned long m_Param2 = 0;

protected:
    CThreadMessageEvent(const CThreadMessageEvent&) = default;
};

// An event carrying a text: an overview, contents or index entry posts event
// 1105 with the decimal number of the page to turn to.
class CCustomEvent : public QEvent
{
public:
    CCustomEvent(QEvent::Type type, const QString& text) : QEvent(type), m_Text(text) {}

    CCustomEvent* clone() const override { return new CCustomEvent(*this); }

    QString m_Text;

protected:
    CCustomEvent(const CCustomEvent&) = default;
};

#endif
