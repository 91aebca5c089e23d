/*
 * Checks how CIdlingServer shares out idle time: a tick first asks the registered views for urgent
 * work, then wakes its clients if there is none and nothing preempts. Most tests call Dispatcher
 * by hand on a private server, while one uses the application's server and its real timer. The
 * fake view is registered with the application's listener manager, which the private server's
 * ticks consult too.
 */
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>

#include <QCoreApplication>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CIdlingClient.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/IImageListener.h"

namespace {

// A view with a switchable backlog of urgent work.
class FakeView : public QObject, public IImageListener
{
    Q_OBJECT
    Q_INTERFACES(IImageListener)

public:
    void OnImageChange(QObject*) override {}
    int ImageListenerHandle() const override { return m_Handle; }
    // A result other than 0 means urgent work remains and keeps the clients asleep for that tick.
    // The counter shows that the question was asked at all.
    int DoHighPriorityIdleProcessing() override
    {
        ++m_Asked;
        return m_Urgent;
    }

    int m_Handle = -1;
    int m_Urgent = 0;
    int m_Asked = 0;
};

class TestClient : public CIdlingClient
{
    Q_OBJECT

public:
    explicit TestClient(CIdlingServer* server) : CIdlingClient(server) {}

    void WakeUp() override
    {
        ++m_Woken;
        // Calling an empty std::function throws, and most clients here have no callback.
        if (m_OnWake)
            m_OnWake();
    }

    int m_Woken = 0;
    std::function<void()> m_OnWake;
};

class EmptyEventCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == CustomEvent::Empty)
            ++m_Count;
        // The event is counted and passed on, not swallowed, so the application object still
        // handles it.
        return QObject::eventFilter(watched, event);
    }

    int m_Count = 0;
};

} // namespace

class TstIdling : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A dispatcher of its own, not the application's hook: its ticks are
        // run by hand. Its high-priority step still asks the runtime's views.
        m_Server = std::make_unique<CIdlingServer>(nullptr);
        m_View = std::make_unique<FakeView>();
        // The returned handle is kept because cleanup needs it to sign the view off.
        m_View->m_Handle = CApplication::m_app->m_ImageListeningMgr->RegisterListener(m_View.get());
    }

    void cleanup()
    {
        // The view must be signed off before it is deleted, or the manager, which outlives the
        // test, would keep a pointer to a dead object.
        CApplication::m_app->m_ImageListeningMgr->UnRegisterListener(static_cast<unsigned long>(m_View->m_Handle));
        m_View.reset();
        m_Server.reset();
    }

    // The last column is the number of wake-ups after the first tick. Urgent work and preemption
    // are each enough on their own to keep it at 0.
    void urgentWorkAndPreemptionHoldClientsBack_data()
    {
        QTest::addColumn<int>("urgent");
        QTest::addColumn<bool>("preempted");
        QTest::addColumn<int>("woken");

        QTest::newRow("nothing urgent") << 0 << false << 1;
        QTest::newRow("urgent work") << 1 << false << 0;
        QTest::newRow("preempted") << 0 << true << 0;
        QTest::newRow("preempted, urgent work") << 1 << true << 0;
    }

    void urgentWorkAndPreemptionHoldClientsBack()
    {
        QFETCH(int, urgent);
        QFETCH(bool, preempted);
        QFETCH(int, woken);

        TestClient client(m_Server.get());
        m_View->m_Urgent = urgent;
        if (preempted) {
            // Two Preempt calls and one UPreempt leave a count of 1, so preemptions nest and one
            // release does not end them.
            m_Server->Preempt();
            m_Server->Preempt();
            m_Server->UPreempt();
        }
        m_Server->Dispatcher();
        // The view is asked even while preempted; preemption only holds back the clients.
        QCOMPARE(m_View->m_Asked, 1);
        QCOMPARE(client.m_Woken, woken);

        // Once the work is done and the navigation has ended, the clients run.
        m_View->m_Urgent = 0;
        // The second release brings the count to 2 - 1 - 1 = 0.
        if (preempted)
            m_Server->UPreempt();
        m_Server->Dispatcher();
        QCOMPARE(m_View->m_Asked, 2);
        // One more than before: 2 in the row with nothing urgent, 1 in the others.
        QCOMPARE(client.m_Woken, woken + 1);
    }

    void unpairedUPreemptStopsWaking()
    {
        TestClient client(m_Server.get());
        // The count falls to -1, and clients run only at exactly 0. The Preempt below raises it
        // back to 0 and waking resumes.
        m_Server->UPreempt();
        m_Server->Dispatcher();
        QCOMPARE(client.m_Woken, 0);
        m_Server->Preempt();
        m_Server->Dispatcher();
        QCOMPARE(client.m_Woken, 1);
    }

    void clientsAreWokenInOrderAndJoinDuringATick()
    {
        QList<int> order;
        std::unique_ptr<TestClient> late;
        TestClient first(m_Server.get());
        TestClient second(m_Server.get());
        first.m_OnWake = [&order] { order << 1; };
        second.m_OnWake = [&] {
            order << 2;
            // The new client is made during the first wake-up only. Its constructor adds it to the
            // list Dispatcher is walking, so that walk must cope with growth and still reach it in
            // the same tick, giving 1, 2, 3.
            if (!late) {
                late = std::make_unique<TestClient>(m_Server.get());
                late->m_OnWake = [&order] { order << 3; };
            }
        };

        m_Server->Dispatcher();
        QCOMPARE(order, (QList<int>{1, 2, 3}));
        QCOMPARE(late->m_Woken, 1);
    }

    void eachClientIsListedOnce()
    {
        {
            TestClient client(m_Server.get());
            // The constructor has already listed the client, so this is a duplicate request and
            // must not lead to a second wake-up per tick.
            m_Server->AddClient(&client);
            QCOMPARE(m_Server->m_Clients.size(), 1);
            m_Server->Dispatcher();
            QCOMPARE(client.m_Woken, 1);
        }
        // A destroyed client has left.
        QVERIFY(m_Server->m_Clients.isEmpty());
        // A tick after the client is gone must not reach the destroyed object.
        m_Server->Dispatcher();
    }

    // Through the application object's own ticks: disabling stops the calls,
    // enabling brings them back.
    void enablingRestoresDispatching()
    {
        CIdlingServer* dispatcher = CApplication::m_app->m_IdlingServer;
        // An id of 0 means the idle timer is not running, and without it no tick would ever come.
        // sendEvent handles the start event before it returns.
        if (TestSupport::application()->IdleTimerId() == 0) {
            QEvent start(CustomEvent::StartIdleTimer);
            QCoreApplication::sendEvent(TestSupport::application(), &start);
        }
        TestClient client(dispatcher);
        QTRY_VERIFY_WITH_TIMEOUT(client.m_Woken > 0, 10000);

        dispatcher->SetEnabled(false);
        QVERIFY(!dispatcher->GetEnabled());
        // Disabling stops the calls but leaves the dispatcher attached as the idle target, so
        // enabling needs no new registration.
        QCOMPARE(TestSupport::application()->IdleTarget(), dispatcher);
        const int woken = client.m_Woken;
        // The count has to stand still for 400 ms, while the waits for a wake-up allow up to 10
        // seconds for a slow machine.
        QVERIFY(TestSupport::staysTrueFor([&] { return client.m_Woken == woken; }, 400));

        dispatcher->SetEnabled(true);
        QVERIFY(dispatcher->GetEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(client.m_Woken > woken, 10000);
    }

    // The wake-up is one empty event for the application object, which
    // serves a waiting request as each event reaches it; without an
    // application nothing is posted.
    void wakeupPostsOneEmptyEvent()
    {
        EmptyEventCounter counter;
        TestSupport::application()->installEventFilter(&counter);
        // Events already waiting are delivered before the counter is set to 0, so that only the
        // wake-ups below are counted.
        QCoreApplication::sendPostedEvents(TestSupport::application());
        counter.m_Count = 0;

        // The private server was made without an application, so this call has nobody to post to.
        m_Server->WakeupMainThread(nullptr);
        QCoreApplication::sendPostedEvents(TestSupport::application());
        QCOMPARE(counter.m_Count, 0);

        m_Server->m_Application = TestSupport::application();
        m_Server->WakeupMainThread(nullptr);
        QCoreApplication::sendPostedEvents(TestSupport::application());
        // Taken back at once, so the private server is again without an application when cleanup
        // destroys it.
        m_Server->m_Application = nullptr;
        TestSupport::application()->removeEventFilter(&counter);
        QCOMPARE(counter.m_Count, 1);
    }

private:
    std::unique_ptr<CIdlingServer> m_Server;
    std::unique_ptr<FakeView> m_View;
};

BREVADO_TEST_CLASS(TstIdling)

#include "tst_idling.moc"
