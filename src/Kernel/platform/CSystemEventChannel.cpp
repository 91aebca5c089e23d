#include "Kernel/platform/CSystemEventChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

Q_LOGGING_CATEGORY(lcEvents, "brevado.events", QtInfoMsg)

constexpr int kAliveProbeMs = 500;

const char* IdText(CSystemEventChannel::EventId id)
{
    switch (id) {
    case CSystemEventChannel::EventId::OpenApplication: return "oapp";
    case CSystemEventChannel::EventId::OpenDocuments: return "odoc";
    case CSystemEventChannel::EventId::Answer: return "ansr";
    }
    return "";
}

bool IdFromText(const QByteArray& text, CSystemEventChannel::EventId* id)
{
    for (CSystemEventChannel::EventId candidate :
         {CSystemEventChannel::EventId::OpenApplication, CSystemEventChannel::EventId::OpenDocuments,
          CSystemEventChannel::EventId::Answer}) {
        if (text == IdText(candidate)) {
            *id = candidate;
            return true;
        }
    }
    return false;
}

QString UserId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Whether a program answers on the socket. Listening replaces the socket file,
// so this is asked first: a running program must never lose its socket.
bool IsServerAlive(const QString& serverName)
{
    QLocalSocket probe;
    probe.connectToServer(serverName, QIODevice::WriteOnly);
    if (!probe.waitForConnected(kAliveProbeMs))
        return false;
    probe.disconnectFromServer();
    return true;
}

} // namespace

CSystemEventChannel::CSystemEventChannel(const QString& serverName, QObject* parent)
    : QObject(parent), m_ServerName(serverName)
{
    m_Server = new QLocalServer(this);
    // Only the same user may reach the socket.
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_Server, &QLocalServer::newConnection, this, &CSystemEventChannel::OnNewConnection);
}

CSystemEventChannel::~CSystemEventChannel()
{
    // The clients go with the server; none of them may call back into a
    // channel that is half gone.
    m_Server->disconnect(this);
    const QList<QLocalSocket*> sockets = m_Server->findChildren<QLocalSocket*>();
    for (QLocalSocket* socket : sockets)
        socket->disconnect(this);
    m_Requests.clear();
    m_Server->close();
}

QString CSystemEventChannel::DefaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/brevado-") + UserId() + QStringLiteral(".events");
}

QStringList CSystemEventChannel::DocumentPaths(const QStringList& arguments)
{
    QStringList paths;
    const QDir current = QDir::current();
    for (const QString& argument : arguments) {
        if (!argument.isEmpty())
            paths << QDir::cleanPath(current.absoluteFilePath(argument));
    }
    return paths;
}

bool CSystemEventChannel::HandOff(const QString& serverName, const QStringList& documents, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!documents.isEmpty()) {
        socket.write(Encode({EventId::OpenDocuments, documents}));
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(timeoutMs)) {
        }
        if (socket.bytesToWrite() > 0)
            qCWarning(lcEvents, "could not hand the documents to the running program: %s",
                      qPrintable(socket.errorString()));
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    // A program is running either way; a second one must not start.
    return true;
}

QByteArray CSystemEventChannel::Encode(const Event& event)
{
    QByteArray data(IdText(event.m_Id));
    data.append('\0');
    for (const QString& item : event.m_Items) {
        // A zero would split the item in two; no path holds one.
        if (item.contains(QChar(0)))
            continue;
        data.append(item.toUtf8());
        data.append('\0');
    }
    return data;
}

bool CSystemEventChannel::Decode(const QByteArray& data, Event* event)
{
    if (data.isEmpty() || data.size() > kMaxRequestBytes || !data.endsWith('\0'))
        return false;
    const QList<QByteArray> fields = data.left(data.size() - 1).split('\0');
    Event decoded;
    if (!IdFromText(fields.first(), &decoded.m_Id))
        return false;
    for (qsizetype i = 1; i < fields.size(); ++i)
        decoded.m_Items << QString::fromUtf8(fields.at(i));
    *event = decoded;
    return true;
}

bool CSystemEventChannel::Listen()
{
    m_ErrorString.clear();
    if (m_Server->isListening())
        return true;
    if (IsServerAlive(m_ServerName)) {
        m_ErrorString = QStringLiteral("another program listens on %1").arg(m_ServerName);
        return false;
    }
    if (m_Server->listen(m_ServerName))
        return true;
    if (m_Server->serverError() == QAbstractSocket::AddressInUseError) {
        // Left behind by a program that ended without closing it.
        QLocalServer::removeServer(m_ServerName);
        if (m_Server->listen(m_ServerName))
            return true;
    }
    m_ErrorString = m_Server->errorString();
    return false;
}

bool CSystemEventChannel::IsListening() const
{
    return m_Server->isListening();
}

void CSystemEventChannel::InstallEventHandler(EventId id, Handler handler)
{
    m_Handlers.insert(int(id), std::move(handler));
}

void CSystemEventChannel::RemoveEventHandler(EventId id)
{
    m_Handlers.remove(int(id));
}

void CSystemEventChannel::PostStartUpEvent(const QStringList& documents)
{
    if (documents.isEmpty())
        PostDispatch({EventId::OpenApplication, {}});
    else
        PostDispatch({EventId::OpenDocuments, documents});
}

int CSystemEventChannel::Dispatch(const Event& event)
{
    const auto it = m_Handlers.constFind(int(event.m_Id));
    if (it == m_Handlers.constEnd())
        return kNoHandler;
    // A copy: the handler may remove itself while it runs.
    const Handler handler = it.value();
    return handler(event);
}

void CSystemEventChannel::PostDispatch(const Event& event)
{
    // Requests are handled from the event loop, after whatever delivered them
    // has returned, as the desktop's own events are.
    QMetaObject::invokeMethod(this, [this, event] { Dispatch(event); }, Qt::QueuedConnection);
}

void CSystemEventChannel::OnNewConnection()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        m_Requests.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
        QTimer::singleShot(kClientTimeoutMs, socket, [this, socket] {
            if (m_Requests.remove(socket)) {
                qCWarning(lcEvents, "dropped a request that did not finish in time");
                socket->abort();
                socket->deleteLater();
            }
        });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            OnDisconnected(socket);
    }
}

void CSystemEventChannel::OnReadyRead(QLocalSocket* socket)
{
    const auto it = m_Requests.find(socket);
    if (it == m_Requests.end())
        return;
    it.value().append(socket->readAll());
    if (it.value().size() > kMaxRequestBytes) {
        qCWarning(lcEvents, "dropped a request of more than %d bytes", kMaxRequestBytes);
        m_Requests.erase(it);
        socket->abort();
        socket->deleteLater();
    }
}

void CSystemEventChannel::OnDisconnected(QLocalSocket* socket)
{
    const auto it = m_Requests.find(socket);
    if (it == m_Requests.end())
        return;
    const QByteArray data = it.value() + socket->readAll();
    m_Requests.erase(it);
    socket->deleteLater();
    Event event;
    if (Decode(data, &event))
        PostDispatch(event);
    else if (!data.isEmpty())
        qCWarning(lcEvents, "ignored a malformed request");
}
