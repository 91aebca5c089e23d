#ifndef BREVADO_KERNEL_PLATFORM_CSYSTEMEVENTCHANNEL_H
#define BREVADO_KERNEL_PLATFORM_CSYSTEMEVENTCHANNEL_H

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// How the desktop's requests reach the running program: start without
// documents, open these documents, and the answer of a helper program. The
// start-up request comes from the command line; later ones arrive over a
// local socket that only the same user can reach. A second start of the
// program hands its documents over that socket and ends. The entry function
// makes one channel; tests make their own with a server name of their own.
//
// On the socket a request is one connection carrying UTF-8 fields, each ended
// by a zero byte: the request's id ("oapp", "odoc" or "ansr"), then its items
// (paths, or texts such as "showmaximized"). Items are only ever data, and
// never empty. A sender that waits for an answer ends its request with one
// more zero byte (an empty field); the program answers one byte, 'y' when it
// takes the request and 'n' when it has no handler for it, and closes the
// connection. A request without that end is read once its sender has closed
// the connection, and is not answered.
//
// The socket is keyed by the user, the display and the settings folder: a
// start on another display or with other settings never reaches a program
// that is not its own.
class CSystemEventChannel : public QObject
{
    Q_OBJECT

public:
    enum class EventId { OpenApplication, OpenDocuments, Answer };

    struct Event
    {
        EventId m_Id = EventId::OpenApplication;
        // The request's direct parameter; empty when it carries none.
        QStringList m_Items;
        // True for a request that came over the socket (from another start
        // of the program, or from a helper program); false for the request of
        // the program's own start.
        bool m_Received = false;
    };

    // A handler answers a status: 0, or the reason it did nothing.
    using Handler = std::function<int(const Event&)>;

    // The longest request accepted; a longer one is dropped whole.
    static constexpr int kMaxRequestBytes = 1024 * 1024;
    // A client that has not finished its request by then is dropped.
    static constexpr int kClientTimeoutMs = 5000;
    // How long a second start waits for the running program to take its
    // request before it starts on its own.
    static constexpr int kHandOffTimeoutMs = 5000;

    explicit CSystemEventChannel(const QString& serverName, QObject* parent = nullptr);
    ~CSystemEventChannel() override;

    // The socket of the current user's programs on this display with this
    // settings folder: in the user's runtime folder (else the temporary
    // folder), named with the user's id and ServerName's digest.
    static QString DefaultServerName();
    // The socket in folder for a user, a display (DisplayName) and a settings
    // folder: the parts are hashed into a short name of letters and digits,
    // within the length a local socket's path may have.
    static QString ServerName(const QString& folder, const QString& user, const QString& display,
                              const QString& settingsFolder);
    // The display a program of the given platform plugin shows its windows
    // on: the X display from DISPLAY (its screen number left out, since every
    // screen of a display is one session), the Wayland display, or for other
    // platforms (offscreen) the platform's name alone.
    static QString DisplayName(const QString& platform);

    // The documents named on a command line as absolute paths, in order; empty
    // arguments are left out. Relative paths are taken from the current folder
    // of the process that got them, since the program they go to has its own.
    static QStringList DocumentPaths(const QStringList& arguments);

    // Hands the request of a start to the program listening on serverName:
    // open these documents, or, when there are none, the start without
    // documents. Answers true once that program has taken it; false when
    // none listens (a socket left by a program that ended included), when it
    // refuses the request, or when it has not answered within timeoutMs.
    static bool HandOff(const QString& serverName, const QStringList& documents,
                        int timeoutMs = kHandOffTimeoutMs);

    // The request's fields; empty items, and items holding a zero, are left
    // out.
    static QByteArray Encode(const Event& event);
    // Answers false for anything that is not a well-formed request. The end
    // of a request that waits for an answer is no item.
    static bool Decode(const QByteArray& data, Event* event);

    // Starts taking requests from the socket. A socket left behind by a
    // program that ended is replaced; one that a running program still
    // listens on is not.
    bool Listen();
    bool IsListening() const;
    QString ServerName() const { return m_ServerName; }
    QString errorString() const { return m_ErrorString; }

    // A handler per request; a request without one is dropped.
    void InstallEventHandler(EventId id, Handler handler);
    void RemoveEventHandler(EventId id);

    // The request of the program's own start: the documents given open them,
    // none starts the program without one. Delivered from the event loop.
    void PostStartUpEvent(const QStringList& documents);

    // Hands a request to its handler at once; answers the handler's status,
    // or kNoHandler.
    int Dispatch(const Event& event);
    static constexpr int kNoHandler = -1;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);
    // Takes a whole request: answers it when its sender waits, then hands it
    // to its handler from the event loop.
    void TakeRequest(QLocalSocket* socket, const QByteArray& data, bool answer);
    void PostDispatch(const Event& event);

    QString m_ServerName;
    QString m_ErrorString;
    QLocalServer* m_Server = nullptr;
    QHash<int, Handler> m_Handlers;
    QHash<QLocalSocket*, QByteArray> m_Requests;
};

#endif
