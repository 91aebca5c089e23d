/*
 * Tests CSystemEventChannel from its byte format up to live sockets. The request encoding, the
 * document paths and the socket names are checked against tables of rows. The socket tests put a
 * channel on a random name, install a Recorder or a single handler, and send requests either as
 * raw bytes from this thread or as a hand-over from a second thread. The channel reads and answers
 * from this thread's event loop, so a test has to wait by running that loop; blocking it would
 * leave the sender without its answer. The environment variables that some tests change are put
 * back by a guard object when its block ends.
 */
#include "testsupport/TestSupport.h"

#include <atomic>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Kernel/platform/CSystemEventChannel.h"

namespace {

using Event = CSystemEventChannel::Event;
using EventId = CSystemEventChannel::EventId;

using TestSupport::kTimeoutMs;

// A socket name of the test's own, in the harness's temporary runtime folder.
QString OwnServerName()
{
    // The name is an absolute path, which QLocalServer and QLocalSocket use as it stands. A 32-bit
    // number in base 36 takes at most 7 characters, which keeps the path short enough for a socket
    // address and makes a clash between two tests unlikely.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/ch-")
        + QString::number(QRandomGenerator::global()->generate(), 36);
}

// Sends raw bytes as one request, the way any other program of the user
// could. The socket works from the event loop, so the channel in this same
// thread reads while it writes.
void SendRaw(QObject* owner, const QString& serverName, const QByteArray& data)
{
    // The owner deletes the socket in the end; nobody waits for it or learns whether the write
    // succeeded.
    auto* socket = new QLocalSocket(owner);
    // Connected before connectToServer is called, because a local connection can succeed within
    // that call and the signal would then be missed. The bytes are captured by value, as SendRaw
    // has returned by the time they may be written.
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, data] {
        socket->write(data);
        // Bytes still waiting are written out before the connection closes, so a large request is
        // not cut short here.
        socket->disconnectFromServer();
    });
    socket->connectToServer(serverName);
}

// A second start is another process, blocked while it waits for the answer:
// the hand-over runs on a thread of its own while this one serves the
// channel from its event loop.
bool HandOffFromAnotherStart(const QString& serverName, const QStringList& documents,
                             int timeoutMs = CSystemEventChannel::kHandOffTimeoutMs)
{
    // Written by the second thread and read by this one, hence atomic. It stays false if the
    // hand-over does not succeed.
    std::atomic<bool> taken{false};
    // The flag is captured by reference and lives on this stack frame, so the function must not
    // return before the thread has ended; the wait below sees to that.
    QThread* start = QThread::create(
        [&taken, serverName, documents, timeoutMs] { taken = CSystemEventChannel::HandOff(serverName, documents, timeoutMs); });
    start->start();
    // Runs the event loop while waiting, which lets a channel in this thread read the request and
    // answer. The limit is the hand-over's own timeout plus a margin: a timeout of 1500 gives 1500
    // + kTimeoutMs.
    const bool ended = QTest::qWaitFor([start] { return start->isFinished(); }, timeoutMs + kTimeoutMs);
    // Needed even when the wait above ran out: deleting a QThread that still runs aborts the
    // program.
    start->wait();
    delete start;
    // A hand-over that succeeds only after the time limit still counts as failed.
    return ended && taken;
}

// Sets an environment variable for as long as it lives.
class EnvironmentValue
{
public:
    // The old value and whether there was one are read in the initialiser list, before the body
    // overwrites the variable. Guards for the same variable may be nested, since the inner one is
    // destroyed first and puts back the outer one's value.
    EnvironmentValue(const char* name, const QByteArray& value) : m_Name(name), m_Old(qgetenv(name)), m_Had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        // A variable that was set but empty goes back to empty, and one that was not set is
        // removed again; the old value alone could not tell the two apart.
        if (m_Had)
            qputenv(m_Name, m_Old);
        else
            qunsetenv(m_Name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard. The callers pass string
    // literals.
    const char* m_Name;
    QByteArray m_Old;
    bool m_Had;
};

// Leaves a socket file behind with nobody listening, as a program that
// crashed would.
bool MakeStaleSocket(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Zeroed as a whole, so the path copied in below is followed by a zero.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, because one byte must remain for the closing zero: with a
    // sun_path of 108 bytes, a path of 107 fits and one of 108 does not.
    if (size_t(encoded.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Binding creates the socket file. There is no call to listen, so connections are refused, and
    // closing the descriptor does not remove the file; together that gives the stale socket.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Records what reaches the installed handlers.
struct Recorder
{
    // The handler holds a pointer to this recorder, so the recorder has to stay alive and in place
    // for as long as the channel may dispatch events.
    CSystemEventChannel::Handler handler()
    {
        return [this](const Event& event) {
            events << event;
            return 0;
        };
    }
    void installAll(CSystemEventChannel& channel)
    {
        // These are the ids the tests send to a recording channel; a request whose id had no
        // handler would not be recorded.
        for (EventId id : {EventId::OpenDocuments, EventId::OpenApplication, EventId::Answer})
            channel.InstallEventHandler(id, handler());
    }

    // In order of arrival. The tests read both the count and the single events from it.
    QList<Event> events;
};

} // namespace

class TstSystemEventChannel : public QObject
{
    Q_OBJECT

private slots:
    // The items hold characters beyond ASCII, one of them outside the 16-bit range, as well as
    // spaces, which must not be taken for separators. The last row has no items and must not come
    // back with one empty item.
    void encodeDecodeRoundTrip_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("documents, Unicode intact")
            << int(EventId::OpenDocuments)
            << QStringList{QStringLiteral("/home/u/Fotky ěščř/Léto 😀.opf"), QStringLiteral("/srv/albums/a b")};
        QTest::newRow("answer") << int(EventId::Answer) << QStringList{QStringLiteral("showmaximized")};
        QTest::newRow("start without documents") << int(EventId::OpenApplication) << QStringList();
    }

    void encodeDecodeRoundTrip()
    {
        QFETCH(int, id);
        QFETCH(QStringList, items);
        Event decoded;
        QVERIFY(CSystemEventChannel::Decode(CSystemEventChannel::Encode({EventId(id), items}), &decoded));
        QCOMPARE(int(decoded.m_Id), id);
        QCOMPARE(decoded.m_Items, items);
    }

    // A sender that waits for the answer ends its request with one more zero;
    // that end is no item, so the start without documents stays without.
    void decodeReadsTheEndOfAnAnsweredRequest_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("items");
        // The length is given because the text holds zeros, at the first of which the constructor
        // would otherwise stop. Four letters, the zero that ends the id and the zero that ends the
        // request make 6 bytes.
        QTest::newRow("start without documents") << QByteArray("oapp\0\0", 6) << int(EventId::OpenApplication)
                                                 << QStringList();
        // 18 bytes: 4 of id and its zero, 6 of "/a.opf" and its zero, 4 of "/b c" and its zero,
        // and the zero that ends the request.
        QTest::newRow("documents") << QByteArray("odoc\0/a.opf\0/b c\0\0", 18) << int(EventId::OpenDocuments)
                                   << QStringList{QStringLiteral("/a.opf"), QStringLiteral("/b c")};
        QTest::newRow("unanswered, as before") << QByteArray("oapp\0", 5) << int(EventId::OpenApplication)
                                               << QStringList();
    }

    void decodeReadsTheEndOfAnAnsweredRequest()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, id);
        QFETCH(QStringList, items);
        Event decoded;
        QVERIFY(CSystemEventChannel::Decode(data, &decoded));
        QCOMPARE(int(decoded.m_Id), id);
        QCOMPARE(decoded.m_Items, items);
        // Empty items are never sent: an empty field would end the request.
        QVERIFY(CSystemEventChannel::Decode(CSystemEventChannel::Encode({EventId(id), items + QStringList{QString()}}),
                                            &decoded));
        // The empty string appended before encoding has gone, so the result equals the list
        // without it. For the start without documents this means that a list of one empty string
        // comes back as no items.
        QCOMPARE(decoded.m_Items, items);
    }

    void decodeRefusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        // The id is a known one, but no zero follows it.
        QTest::newRow("unended") << QByteArray("odoc");
        // The 13 bytes are well formed, 4 + 1 + 7 + 1, so the id is the only ground for refusing
        // them.
        QTest::newRow("unknown id") << QByteArray("exec\0/bin/sh\0", 13);
        // The length 5 takes in the literal's own closing zero. With the filler and the last zero
        // the request is kMaxRequestBytes + 6 bytes long and otherwise well formed, so only its
        // size can make Decode refuse it.
        QTest::newRow("too long") << (QByteArray("odoc", 5) + QByteArray(CSystemEventChannel::kMaxRequestBytes, 'a')
                                      + QByteArray(1, '\0'));
    }

    void decodeRefusesMalformedRequests()
    {
        QFETCH(QByteArray, data);
        Event decoded;
        // A marker put in beforehand: a refused request must leave the caller's event as it was,
        // not half filled.
        decoded.m_Items << QStringLiteral("untouched");
        QVERIFY(!CSystemEventChannel::Decode(data, &decoded));
        QCOMPARE(decoded.m_Items, QStringList{QStringLiteral("untouched")});
    }

    void documentPathsAreAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString here = QDir::currentPath();
        // Relative names are resolved against the current folder, and "sub/.." is folded away,
        // which leaves b.opf directly in that folder.
        QTest::newRow("relative") << QStringList{QStringLiteral("a.opf"), QStringLiteral("sub/../b.opf")}
                                  << QStringList{here + QStringLiteral("/a.opf"), here + QStringLiteral("/b.opf")};
        QTest::newRow("absolute, Unicode")
            << QStringList{QStringLiteral("/tmp/Álbum ž/x.opf")} << QStringList{QStringLiteral("/tmp/Álbum ž/x.opf")};
        QTest::newRow("empty arguments are no documents")
            << QStringList{QString(), QStringLiteral("/x")} << QStringList{QStringLiteral("/x")};
    }

    void documentPathsAreAbsolute()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(CSystemEventChannel::DocumentPaths(arguments), expected);
    }

    void defaultServerNameIsTheUsers()
    {
        const QString name = CSystemEventChannel::DefaultServerName();
        QCOMPARE(QFileInfo(name).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        // Looks only for the user's number somewhere in the file name; the exact form is checked
        // in serverNameKeysDisplayAndSettings.
        QVERIFY(QFileInfo(name).fileName().contains(QString::number(::getuid())));
    }

    // Programs with other settings folders never reach each other; the same
    // folder, however it is written, is one program's.
    void defaultServerNameFollowsTheSettingsFolder()
    {
        QTemporaryDir homes;
        QVERIFY(homes.isValid());
        const QString first = homes.filePath(QStringLiteral("first"));
        const QString second = homes.filePath(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        // A second way to write the first folder, used below as "link/.": both the symbolic link
        // and the trailing dot must be resolved before the name is formed.
        QVERIFY(QFile::link(first, homes.filePath(QStringLiteral("link"))));
        QString firstName;
        QString secondName;
        QString linkName;
        QString homeName;
        QString otherHomeName;
        {
            // Each guard lives in a block of its own, so the variable is back to its old value
            // before the next name is asked for.
            EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(first));
            firstName = CSystemEventChannel::DefaultServerName();
        }
        {
            EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(second));
            secondName = CSystemEventChannel::DefaultServerName();
        }
        {
            EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(homes.filePath(QStringLiteral("link/."))));
            linkName = CSystemEventChannel::DefaultServerName();
        }
        {
            // Without XDG_CONFIG_HOME the settings lie in the home folder.
            EnvironmentValue config("XDG_CONFIG_HOME", QByteArray());
            {
                // The inner block puts HOME back before the second home is set, while the empty
                // XDG_CONFIG_HOME, which counts as not set, holds for both.
                EnvironmentValue home("HOME", QFile::encodeName(first));
                homeName = CSystemEventChannel::DefaultServerName();
            }
            EnvironmentValue home("HOME", QFile::encodeName(second));
            otherHomeName = CSystemEventChannel::DefaultServerName();
        }
        QVERIFY(firstName != secondName);
        QCOMPARE(linkName, firstName);
        QVERIFY(homeName != otherHomeName);
        // The same folder serves once as settings folder and once as home. In the second case the
        // settings lie in a folder below it, so the names must differ.
        QVERIFY(homeName != firstName);
    }

    // The name is a digest of user, display and settings folder: one part
    // changed gives another socket, and the name stays short and plain
    // whatever the parts hold.
    void serverNameKeysDisplayAndSettings_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("same");
        const QString settings = QStringLiteral("/home/u/.config/RedurarUzove");
        QTest::newRow("same parts") << QStringLiteral("xcb :1") << settings << true;
        QTest::newRow("another display") << QStringLiteral("xcb :2") << settings << false;
        QTest::newRow("another platform") << QStringLiteral("wayland wayland-0") << settings << false;
        QTest::newRow("another settings folder") << QStringLiteral("xcb :1") << QStringLiteral("/home/v/.config/RedurarUzove")
                                                 << false;
        // The 300 characters take 600 bytes in UTF-8, more than a socket address can hold. The
        // digest keeps the file name at 36 characters: 13 of "brevado-1000-", 16 hex digits and 7
        // of ".events".
        QTest::newRow("long Unicode settings folder")
            << QStringLiteral("xcb :1") << QStringLiteral("/home/u/") + QString(300, QChar(0x017E)) << false;
        // Put end to end, these two parts give the same text as the reference's two. The digest
        // must therefore keep the border between the parts, or two different programs would share
        // a socket.
        QTest::newRow("parts that run together differently")
            << QStringLiteral("xcb :1/home/u/.config") << QStringLiteral("/RedurarUzove") << false;
    }

    void serverNameKeysDisplayAndSettings()
    {
        QFETCH(QString, display);
        QFETCH(QString, settings);
        QFETCH(bool, same);
        // Fixed parts in place of this machine's own, so that the expected form of the name is the
        // same wherever the test runs.
        const QString folder = QStringLiteral("/run/user/1000");
        const QString user = QStringLiteral("1000");
        const QString reference
            = CSystemEventChannel::ServerName(folder, user, QStringLiteral("xcb :1"), QStringLiteral("/home/u/.config/RedurarUzove"));
        const QString name = CSystemEventChannel::ServerName(folder, user, display, settings);
        // Compares equality with the row's flag, so one check covers the row that must match and
        // those that must not.
        QCOMPARE(name == reference, same);
        QCOMPARE(QFileInfo(name).absolutePath(), folder);
        QVERIFY2(QRegularExpression(QStringLiteral("^brevado-1000-[0-9a-f]{16}\\.events$"))
                     .match(QFileInfo(name).fileName())
                     .hasMatch(),
                 qPrintable(name));
        // Even with display and settings unchanged, another user gets another name.
        QVERIFY(CSystemEventChannel::ServerName(folder, QStringLiteral("1001"), display, settings) != name);
    }

    // What names the display: the X display without its screen, the Wayland
    // display, or for a platform without one its name.
    void displayNameOfEachPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QString>("expected");
        QTest::newRow("X display") << QStringLiteral("xcb") << QByteArray(":7") << QByteArray() << QStringLiteral("xcb :7");
        QTest::newRow("X display, screen left out")
            << QStringLiteral("xcb") << QByteArray(":7.1") << QByteArray() << QStringLiteral("xcb :7");
        // The screen number is what follows the dot after the colon. Cutting at the first dot
        // would leave only "xcb host".
        QTest::newRow("remote X display")
            << QStringLiteral("xcb") << QByteArray("host.lan:10.0") << QByteArray() << QStringLiteral("xcb host.lan:10");
        // DISPLAY is set as well, as it is in a Wayland session that also serves X programs, and
        // must not be used.
        QTest::newRow("Wayland") << QStringLiteral("wayland") << QByteArray(":7") << QByteArray("wayland-1")
                                 << QStringLiteral("wayland wayland-1");
        // The platform's variant "wayland-egl" counts as "wayland", and a missing WAYLAND_DISPLAY
        // stands for wayland-0.
        QTest::newRow("Wayland, default display")
            << QStringLiteral("wayland-egl") << QByteArray(":7") << QByteArray() << QStringLiteral("wayland wayland-0");
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << QByteArray(":7") << QByteArray("wayland-1")
                                   << QStringLiteral("offscreen");
    }

    void displayNameOfEachPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QString, expected);
        EnvironmentValue x("DISPLAY", display);
        EnvironmentValue wayland("WAYLAND_DISPLAY", waylandDisplay);
        // The guard has set the variable to an empty value; the row needs it to be absent. The
        // guard still puts the old value back, having read it first.
        if (waylandDisplay.isEmpty())
            qunsetenv("WAYLAND_DISPLAY");
        QCOMPARE(CSystemEventChannel::DisplayName(platform), expected);
    }

    // A second start hands its documents over in order, Unicode intact, and
    // the running program handles them from its event loop.
    void handOffReachesTheRunningProgram()
    {
        const QString name = OwnServerName();
        CSystemEventChannel channel(name);
        Recorder recorder;
        // The handlers go in before the channel listens, so that the first request already finds
        // one.
        recorder.installAll(channel);
        QVERIFY2(channel.Listen(), qPrintable(channel.errorString()));

        const QStringList documents{QStringLiteral("/home/u/Fotky ěščř/Léto 😀.opf"), QStringLiteral("/srv/b.opf")};
        QVERIFY(HandOffFromAnotherStart(name, documents));
        // The hand-over's result and the recorded event are awaited separately, so the test does
        // not depend on which of them comes first.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 1, kTimeoutMs);
        QCOMPARE(recorder.events.at(0).m_Id, EventId::OpenDocuments);
        QCOMPARE(recorder.events.at(0).m_Items, documents);
        // Tells an event that came over the socket from one this program posted to itself.
        QVERIFY(recorder.events.at(0).m_Received);

        // The CD-making program's answer arrives the same way.
        SendRaw(this, name, QByteArray("ansr\0ShowMaximized\0", 19));
        // The raw request has 19 bytes: 4 of id, a zero, 13 of text and a zero. It lacks the extra
        // zero of a sender that waits for an answer, yet must be handled all the same.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 2, kTimeoutMs);
        QCOMPARE(recorder.events.at(1).m_Id, EventId::Answer);
        QCOMPARE(recorder.events.at(1).m_Items, QStringList{QStringLiteral("ShowMaximized")});

        // A second start without documents hands over the start without
        // documents, marked as come from elsewhere.
        QVERIFY(HandOffFromAnotherStart(name, {}));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 3, kTimeoutMs);
        QCOMPARE(recorder.events.at(2).m_Id, EventId::OpenApplication);
        QVERIFY(recorder.events.at(2).m_Items.isEmpty());
        QVERIFY(recorder.events.at(2).m_Received);
    }

    // A hand-over that nobody takes answers false, so the start opens its own
    // window: no program, a socket left by one that crashed, a program that
    // does not answer, one that closes the connection, one that has no
    // handler for the request.
    void handOffNobodyTakesAnswersFalse_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<QStringList>("documents");
        // Five kinds of listener, each with and without documents, give ten rows.
        for (const QString& listener : {QStringLiteral("none"), QStringLiteral("stale socket"), QStringLiteral("silent"),
                                        QStringLiteral("closes"), QStringLiteral("no handler")}) {
            QTest::addRow("%s, no documents", qPrintable(listener)) << listener << QStringList();
            QTest::addRow("%s, documents", qPrintable(listener)) << listener << QStringList{QStringLiteral("/a.opf")};
        }
    }

    void handOffNobodyTakesAnswersFalse()
    {
        QFETCH(QString, listener);
        QFETCH(QStringList, documents);
        const QString name = OwnServerName();
        // Both the plain server and the channel exist in every row, but neither listens until its
        // branch below says so.
        QLocalServer server;
        CSystemEventChannel channel(name);
        if (listener == QLatin1String("stale socket")) {
            QVERIFY(MakeStaleSocket(name));
        } else if (listener == QLatin1String("silent")) {
            // The plain server lets the connection come about but never writes an answer, so only
            // the timeout ends the hand-over.
            QVERIFY(server.listen(name));
        } else if (listener == QLatin1String("closes")) {
            QVERIFY(server.listen(name));
            connect(&server, &QLocalServer::newConnection, &server, [&server] {
                // Takes every waiting connection, not just one, because several may have come in
                // by the time the signal is handled.
                while (QLocalSocket* socket = server.nextPendingConnection())
                    socket->abort();
            });
        } else if (listener == QLatin1String("no handler")) {
            QVERIFY(channel.Listen());
            // The hand-over asks for OpenApplication or OpenDocuments, so a handler for Answer
            // alone leaves it without a taker although the channel listens.
            channel.InstallEventHandler(EventId::Answer, [](const Event&) { return 0; });
        }
        QElapsedTimer timer;
        timer.start();
        // A timeout of 1500 in place of the default keeps the rows short in which the hand-over
        // has to run it out.
        QVERIFY(!HandOffFromAnotherStart(name, documents, 1500));
        QVERIFY(timer.elapsed() < 1500 + kTimeoutMs);
        if (listener == QLatin1String("stale socket")) {
            // The start that finds it goes on to listen in its place.
            QVERIFY2(channel.Listen(), qPrintable(channel.errorString()));
            Recorder recorder;
            recorder.installAll(channel);
            QVERIFY(HandOffFromAnotherStart(name, documents));
            QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 1, kTimeoutMs);
        }
        QLocalServer::removeServer(name);
    }

    void handOffWithoutRunningProgramAnswersFalse()
    {
        const QString name = OwnServerName();
        QElapsedTimer timer;
        timer.start();
        // Called straight from this thread, which is possible only because no channel here has to
        // answer it.
        QVERIFY(!CSystemEventChannel::HandOff(name, {QStringLiteral("/x.opf")}));
        // A missing socket is noticed at once; the hand-over must not wait out its timeout, or
        // each first start would be delayed by it.
        QVERIFY(timer.elapsed() < CSystemEventChannel::kHandOffTimeoutMs);
        QVERIFY(!QFileInfo::exists(name));
    }

    void socketIsTheUsersAlone()
    {
        const QString name = OwnServerName();
        {
            CSystemEventChannel channel(name);
            QVERIFY(channel.Listen());
            const QFile::Permissions permissions = QFileInfo(name).permissions();
            // The six permission bits of group and others; not one of them may be set on the
            // socket file.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            QVERIFY(permissions & QFile::WriteOwner);
            QCOMPARE(permissions & others, QFile::Permissions());
        }
        // Nothing is left listening once the channel is gone.
        QVERIFY(!QFileInfo::exists(name));
    }

    void listenReplacesOnlyAStaleSocket()
    {
        const QString name = OwnServerName();
        // The first channel has to get past a file that is in the way but has no listener; the
        // second one then meets a file whose listener is alive.
        QVERIFY(MakeStaleSocket(name));
        CSystemEventChannel first(name);
        Recorder firstRecorder;
        firstRecorder.installAll(first);
        QVERIFY2(first.Listen(), qPrintable(first.errorString()));

        // A running program keeps its socket.
        CSystemEventChannel second(name);
        Recorder secondRecorder;
        secondRecorder.installAll(second);
        // The refusal must leave the first channel's socket file in place. The hand-over below
        // shows that it does, as it arrives at the first channel and not at the second.
        QVERIFY(!second.Listen());
        QVERIFY(!second.IsListening());
        QVERIFY(HandOffFromAnotherStart(name, {QStringLiteral("/a.opf")}));
        QTRY_COMPARE_WITH_TIMEOUT(firstRecorder.events.size(), 1, kTimeoutMs);
        QCOMPARE(secondRecorder.events.size(), 0);
    }

    // Whatever another program writes is data: malformed or oversized
    // requests reach no handler and the channel goes on working.
    void malformedRequestsAreDropped()
    {
        const QString name = OwnServerName();
        CSystemEventChannel channel(name);
        Recorder recorder;
        recorder.installAll(channel);
        QVERIFY(channel.Listen());
        // The expected warnings are announced before the requests go out. A message announced this
        // way and not received fails the test, so these lines also check that each request was
        // noticed and dropped.
        QTest::ignoreMessage(QtWarningMsg, "ignored a malformed request");
        SendRaw(this, name, QByteArray("sh -c 'touch /tmp/x'\n"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped a request of more than")));
        // Five bytes of id and zero plus the filler come to kMaxRequestBytes + 6, and no closing
        // zero follows.
        SendRaw(this, name, QByteArray("odoc", 5) + QByteArray(CSystemEventChannel::kMaxRequestBytes + 1, 'a'));
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.isEmpty(); }, 500));
        QVERIFY(HandOffFromAnotherStart(name, {QStringLiteral("/after.opf")}));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 1, kTimeoutMs);
        // Gives the two dropped requests a last chance to turn up late, after the good one.
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.size() == 1; }, 100));
        QCOMPARE(recorder.events.at(0).m_Items, QStringList{QStringLiteral("/after.opf")});
    }

    void handlersAnswerOnlyWhileInstalled()
    {
        CSystemEventChannel channel(OwnServerName());
        Recorder recorder;
        // Dispatch calls the handler directly, without a socket; the channel in this test never
        // listens.
        QCOMPARE(channel.Dispatch({EventId::Answer, {}}), CSystemEventChannel::kNoHandler);

        recorder.installAll(channel);
        // An empty list is posted as OpenApplication, a list with documents as one OpenDocuments
        // event that holds them all in order.
        channel.PostStartUpEvent({});
        channel.PostStartUpEvent({QStringLiteral("/a.opf"), QStringLiteral("/b.opf")});
        // Delivered from the event loop, not while posting.
        QCOMPARE(recorder.events.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 2, kTimeoutMs);
        QCOMPARE(recorder.events.at(0).m_Id, EventId::OpenApplication);
        QVERIFY(recorder.events.at(0).m_Items.isEmpty());
        QCOMPARE(recorder.events.at(1).m_Id, EventId::OpenDocuments);
        QCOMPARE(recorder.events.at(1).m_Items, (QStringList{QStringLiteral("/a.opf"), QStringLiteral("/b.opf")}));

        channel.RemoveEventHandler(EventId::OpenDocuments);
        channel.PostStartUpEvent({QStringLiteral("/c.opf")});
        // The third event is posted but finds no handler, so the count stays at 2.
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.size() == 2; }, 50));
    }
};

BREVADO_TEST_CLASS(TstSystemEventChannel)

#include "tst_systemeventchannel.moc"
