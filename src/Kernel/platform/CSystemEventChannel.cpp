#include "Kernel/platform/CSystemEventChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTimer>

#include "Kernel/ConfigFile.h"

#ifdef Q_OS_UNIX
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

Q_LOGGING_CATEGORY(lcEvents, "brevado.events", QtInfoMsg)

constexpr int kAliveProbeMs = 500;

// The program's answer to a request whose sender waits for one.
constexpr char kTaken = 'y';
constexpr char kRefused = 'n';

// Hex digits of the digest kept in a socket's name: enough that two keys of
// one user never meet.
constexpr int kKeyDigits = 16;

// A request whose sender waits for an answer ends with an empty field: its
// last item's zero and one more. Items are never empty, so two zeros in a row
// stand nowhere else.
bool EndsAnsweredRequest(const QByteArray& data)
{
    return data.endsWith(QByteArrayView("\0\0", 2));
}

// The longest path a local socket may have, its ending zero left out.
qsizetype MaxSocketPathBytes()
{
#ifdef Q_OS_UNIX
    return qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
#else
    return 255;
#endif
}

// The settings folder as one name for every way of writing it: links
// resolved in the part of it that exists (the folder itself is made only once
// the program writes its settings).
QString SettingsFolderKey()
{
    const QString folder = QDir::cleanPath(ConfigFolderLocation());
    QString existing = folder;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return folder;
    return QDir::cleanPath(canonical + folder.mid(existing.size()));
}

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
    // A program without a window system of its own (the CD-making program
    // handing control back) names the platform the way the album program's
    // start chose it, so both meet on one socket.
    QString platform = QGuiApplication::platformName();
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    if (platform.isEmpty() && qEnvironmentVariableIsSet("DISPLAY"))
        platform = QStringLiteral("xcb");
    else if (platform.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        platform = QStringLiteral("wayland");
    const QString display = DisplayName(platform);
    const QString settings = SettingsFolderKey();
    QString name = ServerName(folder, UserId(), display, settings);
    // A runtime folder too deep for a socket: the temporary folder serves.
    if (QFile::encodeName(name).size() > MaxSocketPathBytes())
        name = ServerName(QDir::tempPath(), UserId(), display, settings);
    return name;
}

QString CSystemEventChannel::ServerName(const QString& folder, const QString& user, const QString& display,
                                        const QString& settingsFolder)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString& part : {user, display, settingsFolder}) {
        digest.addData(part.toUtf8());
        digest.addData(QByteArrayView("\0", 1));
    }
    const QString key = QString::fromLatin1(digest.result().toHex().left(kKeyDigits));
    return folder + QStringLiteral("/brevado-") + user + QLatin1Char('-') + key + QStringLiteral(".events");
}

QString CSystemEventChannel::DisplayName(const QString& platform)
{
    if (platform == QLatin1String("xcb")) {
        QString display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const qsizetype dot = display.indexOf(QLatin1Char('.'), colon);
            if (dot >= 0)
                display.truncate(dot);
        }
        return platform + QLatin1Char(' ') + display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = QStringLiteral("wayland-0");
        return QStringLiteral("wayland ") + display;
    }
    return platform;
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
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const Event request = documents.isEmpty() ? Event{EventId::OpenApplication, {}, false}
                                              : Event{EventId::OpenDocuments, documents, false};
    socket.write(Encode(request) + QByteArray(1, '\0'));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
    }
    while (socket.bytesToWrite() == 0 && socket.bytesAvailable() == 0
           && socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QByteArray answer = socket.read(1);
    const QString error = socket.errorString();
    socket.abort();
    if (answer == QByteArray(1, kTaken))
        return true;
    qCWarning(lcEvents, "the running program did not take this start's request (%s); starting on its own",
              answer.isEmpty() ? qPrintable(error) : "refused");
    return false;
}

QByteArray CSystemEventChannel::Encode(const Event& event)
{
    QByteArray data(IdText(event.m_Id));
    data.append('\0');
    for (const QString& item : event.m_Items) {
        // A zero would split the item in two, and an empty field ends a
        // request; no path holds a zero or is empty.
        if (item.isEmpty() || item.contains(QChar(0)))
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
    // The end of a request that waits for an answer.
    const qsizetype end = EndsAnsweredRequest(data) ? 2 : 1;
    const QList<QByteArray> fields = data.left(data.size() - end).split('\0');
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
        return;
    }
    if (EndsAnsweredRequest(it.value())) {
        const QByteArray data = it.value();
        m_Requests.erase(it);
        TakeRequest(socket, data, true);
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
    TakeRequest(socket, data, false);
}

void CSystemEventChannel::TakeRequest(QLocalSocket* socket, const QByteArray& data, bool answer)
{
    Event event;
    const bool decoded = Decode(data, &event);
    if (answer) {
        // Taken means a handler is there for it; the sender then ends, so a
        // request nothing would handle leaves it to start on its own.
        const bool taken = decoded && m_Handlers.contains(int(event.m_Id));
        socket->write(QByteArray(1, taken ? kTaken : kRefused));
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
    }
    if (decoded) {
        event.m_Received = true;
        PostDispatch(event);
    } else if (!data.isEmpty()) {
        qCWarning(lcEvents, "ignored a malformed request");
    }
}
