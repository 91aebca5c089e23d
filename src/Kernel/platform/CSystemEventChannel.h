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
// (paths, or texts such as "showmaximized"). Items are only ever data.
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
    };

    // A handler answers a status: 0, or the reason it did nothing.
    using Handler = std::function<int(const Event&)>;

    // The longest request accepted; a longer one is dropped whole.
    static constexpr int kMaxRequestBytes = 1024 * 1024;
    // A client that has not finished its request by then is dropped.
    static constexpr int kClientTimeoutMs = 5000;

    explicit CSystemEventChannel(const QString& serverName, QObject* parent = nullptr);
    ~CSystemEventChannel() override;

    // The socket of the current user: in the user's runtime folder, named
    // with the user's id.
    static QString DefaultServerName();

    // The documents named on a command line as absolute paths, in order; empty
    // arguments are left out. Relative paths are taken from the current folder
    // of the process that got them, since the program they go to has its own.
    static QStringList DocumentPaths(const QStringList& arguments);

    // When a program listens on serverName, hands it the documents (nothing
    // when there are none) and answers true; false when none listens.
    static bool HandOff(const QString& serverName, const QStringList& documents, int timeoutMs = 3000);

    static QByteArray Encode(const Event& event);
    // Answers false for anything that is not a well-formed request.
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
    void PostDispatch(const Event& event);

    QString m_ServerName;
    QString m_ErrorString;
    QLocalServer* m_Server = nullptr;
    QHash<int, Handler> m_Handlers;
    QHash<QLocalSocket*, QByteArray> m_Requests;
};

#endif
