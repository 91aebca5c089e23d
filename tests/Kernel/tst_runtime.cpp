#include "testsupport/CScriptedPrompter.h"
#include "testsupport/EventStream.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include "EntryProbe.h"
#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "app/Main.h"
#include "mainwindow/CMainFrame.h"
#include "ptkpage/CPtkClipBoard.h"
#include "settings/CMacAttributeItem.h"
#include "settings/CMacAttributeSet.h"

// Every test of this executable runs inside the program's own application
// object, with its runtime core and idle tick.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

namespace {

using TestSupport::kTimeoutMs;
// How long a quiet application may wait for its idle hook.
constexpr qint64 kQuietHookLimitMs = 1000;

void SendToApp(QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(TestSupport::application(), &event);
}

// Collects the events posted to it.
class Sink : public QObject
{
public:
    void customEvent(QEvent*) override { ++m_Received; }

    int m_Posted = 0;
    int m_Received = 0;
};

// Watches the application object's timer events; optionally posts a batch of
// events to a sink right before every n-th idle tick is handled.
class TickWatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == TestSupport::application() && event->type() == QEvent::Timer) {
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            m_TimerIds.insert(id);
            if (id == TestSupport::application()->IdleTimerId()) {
                if (m_OnNextIdleTick)
                    std::exchange(m_OnNextIdleTick, nullptr)();
                ++m_IdleTicks;
                m_LastTickFlooded = m_Flood && m_FloodEvery > 0 && m_IdleTicks % m_FloodEvery == 0;
                for (int i = 0; m_LastTickFlooded && i < 20; ++i) {
                    QCoreApplication::postEvent(m_Flood, new QEvent(QEvent::User));
                    ++m_Flood->m_Posted;
                }
            }
        }
        return false;
    }

    Sink* m_Flood = nullptr;
    // Runs once, on the next idle tick, before the tick is counted and handled.
    std::function<void()> m_OnNextIdleTick;
    int m_FloodEvery = 1;
    bool m_LastTickFlooded = false;
    QSet<int> m_TimerIds;
    int m_IdleTicks = 0;
};

class IdleProbe : public QObject
{
public:
    void OnIdle()
    {
        if (m_Calls++ == 0 && m_Watcher)
            m_FirstCallTick = m_Watcher->m_IdleTicks;
        if (m_Flood && m_Flood->m_Received != m_Flood->m_Posted)
            ++m_CalledWithEventsPending;
        // The hook runs when the last tick's marker arrives.
        if (m_Watcher && m_Watcher->m_LastTickFlooded)
            ++m_CalledAfterBusyTick;
    }

    Sink* m_Flood = nullptr;
    const TickWatcher* m_Watcher = nullptr;
    int m_Calls = 0;
    int m_FirstCallTick = -1;
    int m_CalledWithEventsPending = 0;
    int m_CalledAfterBusyTick = 0;
};

class ClosableWidget : public QWidget
{
public:
    explicit ClosableWidget(bool refuse, int* closes) : m_Refuse(refuse), m_Closes(closes) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++*m_Closes;
        event->setAccepted(!m_Refuse);
    }

private:
    bool m_Refuse;
    int* m_Closes;
};

class CountedSetting : public CMacAttributeItem
{
public:
    explicit CountedSetting(int* alive) : m_Alive(alive) { ++*m_Alive; }
    ~CountedSetting() override { --*m_Alive; }
    QString ToString() override { return QString(); }
    void FromString(QString& /*text*/) override {}
    void ToOpf(CCustomOpf* /*document*/) override {}
    void FromOpf(CCustomOpf* /*document*/) override {}
    bool IsEqualTo(CMacAttributeItem* other) override { return other == this; }

private:
    int* m_Alive;
};

} // namespace

class TstApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::application());
        QVERIFY(CApplication::m_app);
        QCOMPARE(CApplication::m_app->m_Application, TestSupport::application());
        // Closing test windows must not ask the application to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        if (TestSupport::application()->IdleTimerId() == 0)
            SendToApp(CustomEvent::StartIdleTimer);
    }

    void cleanupTestCase()
    {
        if (TestSupport::application()->IdleTimerId() == 0)
            SendToApp(CustomEvent::StartIdleTimer);
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    void cleanup()
    {
        qApp->removeEventFilter(&m_Watcher);
        m_Watcher.m_Flood = nullptr;
        m_Watcher.m_OnNextIdleTick = nullptr;
        m_Watcher.m_FloodEvery = 1;
        m_Watcher.m_LastTickFlooded = false;
        m_Watcher.m_TimerIds.clear();
        CApplication::m_app->m_IdlingServer->SetEnabled(true);
        TestSupport::application()->setMainWidget(nullptr);
    }

    void constructionState()
    {
        QVERIFY(TestSupport::application()->IdleTimerId() != 0);
        QVERIFY(TestSupport::application()->m_CursorFeedback);
        QVERIFY(TestSupport::application()->m_PendingDocument.isEmpty());
        QCOMPARE(TestSupport::application()->IdleTarget(), CApplication::m_app->m_IdlingServer);
    }

    // A tick that finds events pending calls nothing, not even once they are
    // handled; a tick that finds the queue empty calls the hook once.
    void idleHookSkipsTicksThatFindEventsPending_data()
    {
        QTest::addColumn<int>("floodEvery");
        QTest::newRow("events before every tick") << 1;
        QTest::newRow("events before every second tick") << 2;
        QTest::newRow("events before every third tick") << 3;
    }

    void idleHookSkipsTicksThatFindEventsPending()
    {
        QFETCH(int, floodEvery);
        Sink flood;
        IdleProbe probe;
        probe.m_Flood = &flood;
        probe.m_Watcher = &m_Watcher;
        m_Watcher.m_Flood = &flood;
        m_Watcher.m_FloodEvery = floodEvery;
        m_Watcher.m_IdleTicks = 0;
        qApp->installEventFilter(&m_Watcher);
        HookProbe(&probe);

        QTRY_VERIFY_WITH_TIMEOUT(m_Watcher.m_IdleTicks >= 9, kTimeoutMs);
        const int ticks = m_Watcher.m_IdleTicks;
        QVERIFY(flood.m_Posted >= 60);
        QCOMPARE(probe.m_CalledWithEventsPending, 0);
        QCOMPARE(probe.m_CalledAfterBusyTick, 0);
        // Every quiet tick but perhaps the last, whose marker may still be on
        // its way, has called the hook.
        const int quietTicks = ticks - ticks / floodEvery;
        QVERIFY2(probe.m_Calls >= quietTicks - 1 && probe.m_Calls <= quietTicks,
                 qPrintable(QStringLiteral("%1 calls in %2 ticks").arg(probe.m_Calls).arg(ticks)));
    }

    // A steady stream of events, each posting the next, keeps every tick busy;
    // once the queue is empty the next tick, or the one after, calls the hook.
    void idleHookWaitsForASteadyStreamToEnd()
    {
        IdleProbe probe;
        probe.m_Watcher = &m_Watcher;
        qApp->installEventFilter(&m_Watcher);
        EventStream stream;
        stream.Start();
        m_Watcher.m_IdleTicks = 0;
        HookProbe(&probe);

        QVERIFY(TestSupport::staysTrueFor([&probe] { return probe.m_Calls == 0; }, 600));
        QVERIFY2(m_Watcher.m_IdleTicks >= 3, qPrintable(QString::number(m_Watcher.m_IdleTicks)));
        QVERIFY(stream.m_Delivered > m_Watcher.m_IdleTicks);

        stream.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(stream.m_Drained, kTimeoutMs);
        const int busyTicks = m_Watcher.m_IdleTicks;
        QElapsedTimer quiet;
        quiet.start();
        QTRY_VERIFY_WITH_TIMEOUT(probe.m_Calls > 0, kTimeoutMs);
        const qint64 latency = quiet.elapsed();
        QVERIFY2(probe.m_FirstCallTick - busyTicks <= 2,
                 qPrintable(QStringLiteral("first call at quiet tick %1").arg(probe.m_FirstCallTick - busyTicks)));
        // Two ticks are 200 ms; the rest is room for a loaded machine.
        QVERIFY2(latency < kQuietHookLimitMs, qPrintable(QStringLiteral("%1 ms").arg(latency)));
    }

    // A periodic timer, or the older idle timer a second 1113 leaves running,
    // fires in the same passes as the idle tick; it is no waiting event, so
    // every quiet tick still calls the hook. Each starts the given time after
    // an idle tick, a phase where the two often fire in one pass. Posted
    // events still make the ticks busy while the timer runs.
    void idleHookRunsBesidePeriodicTimers_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("phaseMs");
        QTest::newRow("16 ms timer") << 16 << 0;
        QTest::newRow("50 ms timer") << 50 << 0;
        QTest::newRow("100 ms timer") << 100 << 0;
        QTest::newRow("300 ms timer") << 300 << 0;
        // 0: a second 1113 instead of a timer of the test's own.
        QTest::newRow("older idle timer") << 0 << 60;
    }

    void idleHookRunsBesidePeriodicTimers()
    {
        QFETCH(int, intervalMs);
        QFETCH(int, phaseMs);
        IdleProbe probe;
        qApp->installEventFilter(&m_Watcher);
        HookProbe(&probe);
        QTimer periodic;
        int fired = 0;
        connect(&periodic, &QTimer::timeout, this, [&fired] { ++fired; });
        const int older = TestSupport::application()->IdleTimerId();
        bool started = false;
        const auto start = [&] {
            if (intervalMs > 0)
                periodic.start(intervalMs);
            else
                SendToApp(CustomEvent::StartIdleTimer);
            m_Watcher.m_TimerIds.clear();
            m_Watcher.m_IdleTicks = 0;
            probe.m_Calls = 0;
            started = true;
        };
        // Ends a delayed start that has not come by the end of the test.
        QObject startContext;
        m_Watcher.m_OnNextIdleTick = [&] {
            if (phaseMs == 0)
                start();
            else
                QTimer::singleShot(phaseMs, Qt::PreciseTimer, &startContext, start);
        };
        QTRY_VERIFY_WITH_TIMEOUT(started, kTimeoutMs);

        // Thirty ticks are 3 s; at least 24 of them run on a loaded machine,
        // the last one's marker perhaps still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(m_Watcher.m_IdleTicks >= 30, kTimeoutMs);
        const int ticks = m_Watcher.m_IdleTicks;
        const int calls = probe.m_Calls;
        if (intervalMs > 0)
            QVERIFY2(fired >= 3000 / intervalMs / 2, qPrintable(QString::number(fired)));
        else
            QVERIFY(TestSupport::application()->IdleTimerId() != older && m_Watcher.m_TimerIds.contains(older));
        QVERIFY2(calls >= ticks * 4 / 5 && calls <= ticks,
                 qPrintable(QStringLiteral("%1 calls in %2 ticks").arg(calls).arg(ticks)));

        // A marker already on its way may still find the stream not begun.
        EventStream stream;
        stream.Start();
        QCoreApplication::sendPostedEvents(TestSupport::application(), 0);
        probe.m_Calls = 0;
        QVERIFY(TestSupport::staysTrueFor([&probe] { return probe.m_Calls == 0; }, 600));
        stream.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(stream.m_Drained, kTimeoutMs);

        if (intervalMs == 0)
            TestSupport::application()->killTimer(older);
    }

    void secondStartKeepsOnlyTheNewestTimerAsIdleTick()
    {
        IdleProbe probe;
        qApp->installEventFilter(&m_Watcher);
        TestSupport::application()->SetOnIdle(&probe, static_cast<void (QObject::*)()>(&IdleProbe::OnIdle));
        const int older = TestSupport::application()->IdleTimerId();

        SendToApp(CustomEvent::StartIdleTimer);
        const int newest = TestSupport::application()->IdleTimerId();
        QVERIFY(newest != 0 && newest != older);
        QTRY_VERIFY_WITH_TIMEOUT(m_Watcher.m_TimerIds.contains(older) && m_Watcher.m_TimerIds.contains(newest),
                                 kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.m_Calls > 0, kTimeoutMs);

        // 1114 stops the newest only; the older one goes on ticking unheard.
        SendToApp(CustomEvent::StopIdleTimer);
        QCOMPARE(TestSupport::application()->IdleTimerId(), 0);
        m_Watcher.m_TimerIds.clear();
        probe.m_Calls = 0;
        // Covers a marker the newest timer posted just before it stopped.
        QVERIFY(TestSupport::staysTrueFor(
            [&] { return probe.m_Calls == 0 && !m_Watcher.m_TimerIds.contains(newest); }, 500));
        QTRY_VERIFY_WITH_TIMEOUT(m_Watcher.m_TimerIds.contains(older), kTimeoutMs);

        // Another 1114 while no idle timer runs changes nothing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        SendToApp(CustomEvent::StopIdleTimer);
        m_Watcher.m_TimerIds.clear();
        QTRY_VERIFY_WITH_TIMEOUT(m_Watcher.m_TimerIds.contains(older), kTimeoutMs);
        QCOMPARE(probe.m_Calls, 0);

        TestSupport::application()->killTimer(older);
    }

    void endProgramClosesTheMainWidget_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("close accepted") << false;
        QTest::newRow("close refused") << true;
    }

    void endProgramClosesTheMainWidget()
    {
        QFETCH(bool, refuse);
        int closes = 0;
        auto* window = new ClosableWidget(refuse, &closes);
        const QPointer<QWidget> guard(window);
        window->show();
        TestSupport::application()->setMainWidget(window);

        DeactivateProgram();
        QTRY_COMPARE_WITH_TIMEOUT(closes, 1, kTimeoutMs);
        if (!refuse) {
            QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kTimeoutMs);
            QVERIFY(!TestSupport::application()->mainWidget());
            return;
        }
        QVERIFY(TestSupport::staysTrueFor([&] { return guard && window->isVisible(); }, 50));
        QVERIFY(!window->testAttribute(Qt::WA_DeleteOnClose));
        delete window;
    }

    void endProgramWithoutMainWidgetClosesNothing()
    {
        QWidget window;
        window.show();
        TestSupport::application()->setMainWidget(nullptr);
        DeactivateProgram();
        QVERIFY(TestSupport::staysTrueFor([&window] { return window.isVisible(); }, 50));
    }

    void cacheOwnerRegistry()
    {
        CApp* core = CApplication::m_app;
        const QList<QList<QObject*>*> before = core->m_CacheOwners;
        QList<QObject*>* first = core->RegisterCacheOwner();
        QList<QObject*>* second = core->RegisterCacheOwner();
        QVERIFY(first && second && first != second);
        QVERIFY(first->isEmpty());
        QCOMPARE(core->m_CacheOwners, (before + QList<QList<QObject*>*>{first, second}));

        core->UnregisterCacheOwner(first);
        QCOMPARE(core->m_CacheOwners, before + QList<QList<QObject*>*>{second});
        // A list never registered is deleted all the same (the leak checker
        // would report it otherwise); null is ignored.
        core->UnregisterCacheOwner(new QList<QObject*>);
        core->UnregisterCacheOwner(nullptr);
        QCOMPARE(core->m_CacheOwners, before + QList<QList<QObject*>*>{second});
        core->UnregisterCacheOwner(second);
        QCOMPARE(core->m_CacheOwners, before);
    }

    void defaultSettingsOwnTheirItems()
    {
        int alive = 0;
        {
            CMacAttributeSet set;
            set.setValue(QStringLiteral("page_inset"), new CountedSetting(&alive));
            set.setValue(QStringLiteral("window"), new CountedSetting(&alive));
            set.setValue(QStringLiteral("window"), new CountedSetting(&alive));
            QCOMPARE(alive, 2);
            QCOMPARE(set.count(), 2);
            // The rebuilt set holds the built-in settings alone.
            set.Reset();
            QCOMPARE(alive, 0);
            QCOMPARE(set.count(), 18);
            set.setValue(QStringLiteral("resize"), new CountedSetting(&alive));
        }
        QCOMPARE(alive, 0);
    }

    // The start-up steps after the application object, and the shut-down
    // steps after it, on the running application.
    void startUpAndShutDownObjects()
    {
        QVERIFY(!mainFrame);
        // Plug-ins come from the program's folder, not from wherever it was started.
        QTemporaryDir started;
        QVERIFY(started.isValid());
        QVERIFY(QDir(started.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QDir::setCurrent(started.path()));
        const QString ownPlugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
        const bool madeOwnPlugins = !QFileInfo::exists(ownPlugins);
        QVERIFY(QDir().mkpath(ownPlugins));
        const QString ownCanonical = QDir(ownPlugins).canonicalPath();
        const QString startedCanonical = QDir(started.path() + QStringLiteral("/plugins")).canonicalPath();

        StartUpObjects(TestSupport::application());
        QDir::setCurrent(TestSupport::workingFolder());
        if (madeOwnPlugins)
            QDir().rmdir(ownPlugins);
        const QStringList paths = QCoreApplication::libraryPaths();
        QVERIFY(paths.contains(ownCanonical));
        QVERIFY(!paths.contains(startedCanonical));

        const QPointer<CMainFrame> frame(mainFrame);
        QVERIFY(frame);
        // Start-up ends with the window on the screen and painted, before
        // the event loop opens any album.
        QVERIFY(frame->windowHandle() && frame->windowHandle()->isExposed());
        QCOMPARE(TestSupport::application()->mainWidget(), frame.data());
        QCOMPARE(frame->minimumSize(), QSize(500, 350));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Brevado"));
        QVERIFY(frame->isVisible());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QVERIFY(g_pPtkClipBoard);
        QVERIFY(s_DefaultAttributeSet);
        QCOMPARE(s_DefaultAttributeSet->count(), 18);
        QVERIFY(CMacCursor::m_Cursor);
        QCOMPARE(CMacCursor::m_Cursor->m_Hold, 0);
        QCOMPARE(CThumbnailCache::m_ThumbnailCacheSize, 200);
        CThumbnailCache::setImage(QStringLiteral("/album/parked.jpg"), new QImage(2, 2, QImage::Format_RGB32));
        CImageCache::cache = new CImageCache;
        CImageCache::m_ImageList.append(
            new CImage(QStringLiteral("/album/paper.png"), std::make_unique<QImage>(2, 2, QImage::Format_RGB32)));

        ShutDownObjects();
        QVERIFY(CThumbnailCache::m_ImageList.isEmpty());
        QVERIFY(CImageCache::m_ImageList.isEmpty());
        QVERIFY(!CImageCache::cache);
        QVERIFY(!g_pPtkClipBoard);
        QVERIFY(!s_DefaultAttributeSet);
        QVERIFY(!CMacCursor::m_Cursor);
        // The main window is not deleted by the shut-down.
        QVERIFY(frame);
        delete frame.data();
        QVERIFY(!mainFrame);
        QVERIFY(!TestSupport::application()->mainWidget());
    }

    // The whole entry in a process of its own: the program starts, is asked to
    // end through 1115 once its event loop runs, and shuts down; each step
    // announces itself on the "brevado.entry" category.
    void entryRunsItsStepsInOrder()
    {
        const QString probe = EntryProbePath();
        QVERIFY2(QFileInfo::exists(probe), qPrintable(probe));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        QProcess process;
        QVERIFY2(RunEntryProbe(process, probe, {}, folder.path()), "the program did not end after event 1115");
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(errors));

        QStringList steps;
        const QString prefix = QStringLiteral("brevado.entry| ");
        for (const QString& line : errors.split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                steps << line.mid(prefix.size()).trimmed();
        }
        const QStringList expected = {
            QStringLiteral("start-up: caption"),
            QStringLiteral("start-up: application object"),
            QStringLiteral("start-up: program folder"),
            QStringLiteral("start-up: running program"),
            QStringLiteral("start-up: plug-in folder"),
            QStringLiteral("start-up: page kinds"),
            QStringLiteral("start-up: thumbnail pool"),
            QStringLiteral("start-up: item clipboard"),
            QStringLiteral("start-up: default settings"),
            QStringLiteral("start-up: cursor state"),
            QStringLiteral("start-up: main window"),
            QStringLiteral("start-up: system events"),
            QStringLiteral("start-up: event loop"),
            QStringLiteral("shut-down: system events"),
            QStringLiteral("shut-down: drop marker"),
            QStringLiteral("shut-down: application object"),
            QStringLiteral("shut-down: item clipboard"),
            QStringLiteral("shut-down: default settings"),
            QStringLiteral("shut-down: page factories"),
            QStringLiteral("shut-down: thumbnail pool"),
            QStringLiteral("shut-down: picture cache"),
            QStringLiteral("shut-down: cursor"),
        };
        QCOMPARE(steps, expected);
    }

    // The program's folder is the one holding System/: beside the executable
    // first, else the data folder of an installed program.
    void programFolderIsWhereSystemIs_data()
    {
        QTest::addColumn<QStringList>("folders"); // made in a sandbox that holds bin/
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected"); // in the sandbox; empty for none

        const QString system = QStringLiteral("bin/System");
        const QString installed = QStringLiteral("share/brevado/System");
        QTest::newRow("beside the executable") << QStringList{system} << QStringList() << QStringLiteral("bin");
        QTest::newRow("installed") << QStringList{installed} << QStringList() << QStringLiteral("share/brevado");
        QTest::newRow("beside the executable first")
            << QStringList{system, installed} << QStringList() << QStringLiteral("bin");
        QTest::newRow("templates alone") << QStringList{QStringLiteral("bin/Template"), QStringLiteral("share/brevado/Template")}
                                         << QStringList() << QString();
        QTest::newRow("files named System") << QStringList() << QStringList{system, installed} << QString();
        QTest::newRow("nothing") << QStringList() << QStringList() << QString();
    }

    void programFolderIsWhereSystemIs()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QDir root(sandbox.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        for (const QString& folder : folders)
            QVERIFY(root.mkpath(folder));
        for (const QString& file : files)
            QVERIFY(TestSupport::writeFile(root.filePath(file), "not a folder"));

        const QString found = FindProgramFolder(root.filePath(QStringLiteral("bin")));
        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected));
    }

    // Wherever the program is started it moves into its folder; without one it
    // says so and does not start.
    void programEntersItsFolderOrSaysWhyNot()
    {
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QDir root(sandbox.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        const auto back = qScopeGuard([] { QDir::setCurrent(TestSupport::workingFolder()); });
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.reset();

        QVERIFY(!EnterProgramFolder(root.filePath(QStringLiteral("bin"))));
        QCOMPARE(QDir::currentPath(), TestSupport::workingFolder());
        QCOMPARE(prompter.calls().size(), 1);
        const CScriptedPrompter::Call call = prompter.lastCall();
        QCOMPARE(call.icon, IPrompter::Icon::Critical);
        QCOMPARE(call.title, QStringLiteral("Brevado"));
        QVERIFY2(call.text.contains(QLatin1String("\"System\"")), qPrintable(call.text));
        QVERIFY2(call.text.contains(root.filePath(QStringLiteral("bin"))), qPrintable(call.text));
        QVERIFY2(call.text.contains(root.filePath(QStringLiteral("share/brevado"))), qPrintable(call.text));

        QVERIFY(root.mkpath(QStringLiteral("share/brevado/System")));
        QVERIFY(EnterProgramFolder(root.filePath(QStringLiteral("bin"))));
        QCOMPARE(QDir::currentPath(), root.filePath(QStringLiteral("share/brevado")));
        QCOMPARE(prompter.calls().size(), 1);
    }

    // A copy of the program away from its folder ends with a failure right
    // after its message, before anything else of the start-up.
    void entryWithoutItsFolderEnds()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString copy = folder.filePath(QStringLiteral("runtime_entry_probe"));
        QVERIFY(QFile::copy(EntryProbePath(), copy));

        QProcess process;
        QVERIFY2(RunEntryProbe(process, copy, {QStringLiteral("album.opf")}, folder.path()), "the program did not end");
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1, qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("start-up: program folder")), qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("start-up: running program")), qPrintable(errors));
    }

    void mainFrameTickAndEvents()
    {
        CMainFrame frame(TestSupport::application());
        frame.init(TestSupport::application());

        // The tick posts an empty event to the application object (which serves
        // the request list) and answers a base-redraw request once.
        int emptyEvents = 0;
        EventCounter counter(&emptyEvents);
        qApp->installEventFilter(&counter);
        TestSupport::application()->m_RedrawBase = true;
        frame.COK();
        QCoreApplication::sendPostedEvents(TestSupport::application(), 0);
        qApp->removeEventFilter(&counter);
        QVERIFY(emptyEvents >= 1);
        QVERIFY(!TestSupport::application()->m_RedrawBase);

        // 1118 brings a minimised window back; the pending document stays.
        TestSupport::application()->m_PendingDocument = QStringLiteral("no such album");
        frame.showMinimized();
        QVERIFY(frame.isMinimized());
        QEvent open(CustomEvent::OpenPendingDocument);
        QCoreApplication::sendEvent(&frame, &open);
        QVERIFY(!frame.isMinimized());
        QCOMPARE(TestSupport::application()->m_PendingDocument, QStringLiteral("no such album"));
        TestSupport::application()->m_PendingDocument.clear();

        // Closing the window stops the idle tick.
        QVERIFY(TestSupport::application()->IdleTimerId() != 0);
        QVERIFY(frame.close());
        QCOMPARE(TestSupport::application()->IdleTimerId(), 0);
    }

private:
    // Makes probe the idle hook once the marker of an earlier tick, if one is
    // on its way, has reached the hook it was meant for.
    static void HookProbe(IdleProbe* probe)
    {
        QCoreApplication::sendPostedEvents(TestSupport::application(), 0);
        TestSupport::application()->SetOnIdle(probe, static_cast<void (QObject::*)()>(&IdleProbe::OnIdle));
    }

    // Counts the empty events that reach the application object.
    class EventCounter : public QObject
    {
    public:
        explicit EventCounter(int* count) : m_Count(count) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == TestSupport::application() && event->type() == CustomEvent::Empty)
                ++*m_Count;
            return false;
        }

    private:
        int* m_Count;
    };

    TickWatcher m_Watcher;
};

BREVADO_TEST_CLASS(TstApplication)

#include "tst_runtime.moc"
