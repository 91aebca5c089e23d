#include "testsupport/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Kernel/platform/CSystemEventChannel.h"

namespace {

using Event = CSystemEventChannel::Event;
using EventId = CSystemEventChannel::EventId;

constexpr int kTimeoutMs = 10000;

// A socket name of the test's own, in the harness's temporary runtime folder.
QString OwnServerName()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/ch-")
        + QString::number(QRandomGenerator::global()->generate(), 36);
}

// Sends raw bytes as one request, the way any other program of the user
// could. The socket works from the event loop, so the channel in this same
// thread reads while it writes.
void SendRaw(QObject* owner, const QString& serverName, const QByteArray& data)
{
    auto* socket = new QLocalSocket(owner);
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, data] {
        socket->write(data);
        socket->disconnectFromServer();
    });
    socket->connectToServer(serverName);
}

// Leaves a socket file behind with nobody listening, as a program that
// crashed would.
bool MakeStaleSocket(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Records what reaches the installed handlers.
struct Recorder
{
    CSystemEventChannel::Handler handler()
    {
        return [this](const Event& event) {
            events << event;
            return 0;
        };
    }
    void installAll(CSystemEventChannel& channel)
    {
        for (EventId id : {EventId::OpenDocuments, EventId::OpenApplication, EventId::Answer})
            channel.InstallEventHandler(id, handler());
    }

    QList<Event> events;
};

} // namespace

class TstSystemEventChannel : public QObject
{
    Q_OBJECT

private slots:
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

    void decodeRefusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unended") << QByteArray("odoc");
        QTest::newRow("unknown id") << QByteArray("exec\0/bin/sh\0", 13);
        QTest::newRow("too long") << (QByteArray("odoc", 5) + QByteArray(CSystemEventChannel::kMaxRequestBytes, 'a')
                                      + QByteArray(1, '\0'));
    }

    void decodeRefusesMalformedRequests()
    {
        QFETCH(QByteArray, data);
        Event decoded;
        decoded.m_Items << QStringLiteral("untouched");
        QVERIFY(!CSystemEventChannel::Decode(data, &decoded));
        QCOMPARE(decoded.m_Items, QStringList{QStringLiteral("untouched")});
    }

    void documentPathsAreAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString here = QDir::currentPath();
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
        QVERIFY(QFileInfo(name).fileName().contains(QString::number(::getuid())));
    }

    // A second start hands its documents over in order, Unicode intact, and
    // the running program handles them from its event loop.
    void handOffReachesTheRunningProgram()
    {
        const QString name = OwnServerName();
        CSystemEventChannel channel(name);
        Recorder recorder;
        recorder.installAll(channel);
        QVERIFY2(channel.Listen(), qPrintable(channel.errorString()));

        const QStringList documents{QStringLiteral("/home/u/Fotky ěščř/Léto 😀.opf"), QStringLiteral("/srv/b.opf")};
        QVERIFY(CSystemEventChannel::HandOff(name, documents));
        QCOMPARE(recorder.events.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 1, kTimeoutMs);
        QCOMPARE(recorder.events.at(0).m_Id, EventId::OpenDocuments);
        QCOMPARE(recorder.events.at(0).m_Items, documents);

        // The CD-making program's answer arrives the same way.
        SendRaw(this, name, QByteArray("ansr\0ShowMaximized\0", 19));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 2, kTimeoutMs);
        QCOMPARE(recorder.events.at(1).m_Id, EventId::Answer);
        QCOMPARE(recorder.events.at(1).m_Items, QStringList{QStringLiteral("ShowMaximized")});

        // A second start without documents only learns that a program runs.
        QVERIFY(CSystemEventChannel::HandOff(name, {}));
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.size() == 2; }, 200));
    }

    void handOffWithoutRunningProgramAnswersFalse()
    {
        const QString name = OwnServerName();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!CSystemEventChannel::HandOff(name, {QStringLiteral("/x.opf")}));
        QVERIFY(timer.elapsed() < 3000);
        QVERIFY(!QFileInfo::exists(name));
    }

    void socketIsTheUsersAlone()
    {
        const QString name = OwnServerName();
        {
            CSystemEventChannel channel(name);
            QVERIFY(channel.Listen());
            const QFile::Permissions permissions = QFileInfo(name).permissions();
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
        QVERIFY(MakeStaleSocket(name));
        CSystemEventChannel first(name);
        Recorder firstRecorder;
        firstRecorder.installAll(first);
        QVERIFY2(first.Listen(), qPrintable(first.errorString()));

        // A running program keeps its socket.
        CSystemEventChannel second(name);
        Recorder secondRecorder;
        secondRecorder.installAll(second);
        QVERIFY(!second.Listen());
        QVERIFY(!second.IsListening());
        QVERIFY(CSystemEventChannel::HandOff(name, {QStringLiteral("/a.opf")}));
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
        QTest::ignoreMessage(QtWarningMsg, "ignored a malformed request");
        SendRaw(this, name, QByteArray("sh -c 'touch /tmp/x'\n"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped a request of more than")));
        SendRaw(this, name, QByteArray("odoc", 5) + QByteArray(CSystemEventChannel::kMaxRequestBytes + 1, 'a'));
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.isEmpty(); }, 500));
        QVERIFY(CSystemEventChannel::HandOff(name, {QStringLiteral("/after.opf")}));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), 1, kTimeoutMs);
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.size() == 1; }, 100));
        QCOMPARE(recorder.events.at(0).m_Items, QStringList{QStringLiteral("/after.opf")});
    }

    void handlersAnswerOnlyWhileInstalled()
    {
        CSystemEventChannel channel(OwnServerName());
        Recorder recorder;
        QCOMPARE(channel.Dispatch({EventId::Answer, {}}), CSystemEventChannel::kNoHandler);

        recorder.installAll(channel);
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
        QVERIFY(TestSupport::staysTrueFor([&recorder] { return recorder.events.size() == 2; }, 50));
    }
};

BREVADO_TEST_CLASS(TstSystemEventChannel)

#include "tst_systemeventchannel.moc"
