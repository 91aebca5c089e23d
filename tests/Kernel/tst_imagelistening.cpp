#include "testsupport/TestSupport.h"

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QtTest>

#include "Kernel/CImageListeningMgr.h"
#include "Kernel/IImageListener.h"

namespace {

// A view as the manager sees it: it registers itself like the book view does,
// writes every call it receives into a shared log and answers the idle
// question with a set value.
class TestListener : public QObject, public IImageListener
{
    Q_OBJECT
    Q_INTERFACES(IImageListener)

public:
    TestListener(CImageListeningMgr& manager, QList<int>* log = nullptr)
        : m_Handle(manager.RegisterListener(this)), m_Log(log)
    {
    }

    void OnImageChange(QObject* page) override
    {
        m_Pages.push_back(page);
        if (m_Log)
            m_Log->push_back(m_Handle);
        if (m_OnChange)
            m_OnChange();
    }
    int ImageListenerHandle() const override { return m_Handle; }
    int DoHighPriorityIdleProcessing() override
    {
        ++m_Asked;
        return m_Answer;
    }

    int m_Handle = -1;
    int m_Answer = 0;
    int m_Asked = 0;
    QList<QObject*> m_Pages;
    std::function<void()> m_OnChange;

private:
    QList<int>* m_Log = nullptr;
};

// Answers a fixed handle, so masks can be tried with handles the manager
// would only give out after many registrations.
class FixedHandleListener : public QObject, public IImageListener
{
    Q_OBJECT
    Q_INTERFACES(IImageListener)

public:
    explicit FixedHandleListener(int handle) : m_Handle(handle) {}
    void OnImageChange(QObject*) override {}
    int ImageListenerHandle() const override { return m_Handle; }
    int DoHighPriorityIdleProcessing() override { return 0; }

private:
    int m_Handle;
};

} // namespace

// Checks that handles stay stable and small, that page masks change exactly
// when a bit flips (the page's picture holds depend on it), that no handle
// reaches outside the 32 bits, and that broadcasts and the idle question
// reach live views only, in handle order.
class TstImageListening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handlesAreReusedButNotByTheSameView();
    void addAndRemoveChangeOneBit_data();
    void addAndRemoveChangeOneBit();
    void nullListenerChangesNoMask();
    void broadcastReachesLiveListenersInBitOrder_data();
    void broadcastReachesLiveListenersInBitOrder();
    void destroyedListenerIsTreatedAsDead();
    void highPriorityWorkStopsAtFirstAnswer();
};

void TstImageListening::handlesAreReusedButNotByTheSameView()
{
    CImageListeningMgr manager;
    TestListener first(manager);
    TestListener second(manager);
    QCOMPARE(first.m_Handle, 0);
    QCOMPARE(second.m_Handle, 1);

    manager.UnRegisterListener(0);
    TestListener third(manager);
    QCOMPARE(third.m_Handle, 0);

    // A view coming back while its old slot is the only free one gets a new
    // slot; its old one stays free for somebody else.
    manager.UnRegisterListener(1);
    QCOMPARE(manager.RegisterListener(&second), 2);
    QCOMPARE(manager.RegisterListener(&first), 1);

    // Handles outside the list change nothing.
    manager.UnRegisterListener(3);
    manager.UnRegisterListener(ULONG_MAX);
    QObject plain;
    QCOMPARE(manager.RegisterListener(&plain), 3);

    // A null listener gets a slot that is free at once.
    QCOMPARE(manager.RegisterListener(nullptr), 4);
    QCOMPARE(manager.RegisterListener(&plain), 4);
}

void TstImageListening::addAndRemoveChangeOneBit_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("expectedMask");

    const auto row = [](const char* name, bool add, int handle, quint32 mask, bool changed, quint32 expected) {
        QTest::newRow(name) << add << handle << int(mask) << changed << int(expected);
    };
    row("add to empty mask", true, 0, 0x0, true, 0x1);
    row("add keeps other bits", true, 2, 0x11, true, 0x15);
    row("add bit already set", true, 3, 0x8, false, 0x8);
    row("add bit 31", true, 31, 0x1, true, 0x80000001);
    row("add handle 32", true, 32, 0x0, false, 0x0);
    row("add handle 40", true, 40, 0x0, false, 0x0);
    row("add negative handle", true, -1, 0x0, false, 0x0);
    row("remove set bit", false, 3, 0xC, true, 0x4);
    row("remove clear bit", false, 3, 0x4, false, 0x4);
    row("remove bit 31", false, 31, 0x80000001, true, 0x1);
    row("remove handle 32", false, 32, 0xFFFFFFFF, false, 0xFFFFFFFF);
    row("remove handle 33", false, 33, 0xFFFFFFFF, false, 0xFFFFFFFF);
    row("remove negative handle", false, -1, 0xFFFFFFFF, false, 0xFFFFFFFF);
}

void TstImageListening::addAndRemoveChangeOneBit()
{
    QFETCH(bool, add);
    QFETCH(int, handle);
    QFETCH(int, mask);
    QFETCH(bool, changed);
    QFETCH(int, expectedMask);

    CImageListeningMgr manager;
    FixedHandleListener listener(handle);
    const bool answer = add ? manager.AddListener(mask, &listener) : manager.RemoveListener(mask, &listener);
    QCOMPARE(answer, changed);
    QCOMPARE(quint32(mask), quint32(expectedMask));
}

void TstImageListening::nullListenerChangesNoMask()
{
    CImageListeningMgr manager;
    int mask = 0x5;
    QVERIFY(!manager.AddListener(mask, nullptr));
    QVERIFY(!manager.RemoveListener(mask, nullptr));
    QCOMPARE(mask, 0x5);
}

void TstImageListening::broadcastReachesLiveListenersInBitOrder_data()
{
    QTest::addColumn<int>("registered");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("reached");

    QList<int> allButFive;
    for (int handle = 0; handle < 32; ++handle) {
        if (handle != 5)
            allButFive.push_back(handle);
    }
    // Handle 5 is always unregistered before the broadcast.
    QTest::newRow("empty mask") << 32 << 0 << QList<int>{};
    QTest::newRow("one bit") << 32 << 0x4 << QList<int>{2};
    QTest::newRow("bits in order") << 32 << 0x30C1 << QList<int>{0, 6, 7, 12, 13};
    QTest::newRow("bit 31 only") << 32 << int(0x80000000u) << QList<int>{31};
    QTest::newRow("dead slot") << 32 << 0x20 << QList<int>{};
    QTest::newRow("every bit, more views than bits") << 34 << -1 << allButFive;
    QTest::newRow("bit beyond the slots") << 8 << (1 << 20) << QList<int>{};
}

void TstImageListening::broadcastReachesLiveListenersInBitOrder()
{
    QFETCH(int, registered);
    QFETCH(int, mask);
    QFETCH(QList<int>, reached);

    CImageListeningMgr manager;
    QList<int> log;
    std::vector<std::unique_ptr<TestListener>> views;
    for (int i = 0; i < registered; ++i)
        views.push_back(std::make_unique<TestListener>(manager, &log));
    manager.UnRegisterListener(5);

    QObject page;
    manager.Broadcast(mask, views.front().get(), &page);
    QCOMPARE(log, reached);
    for (int handle : reached)
        QCOMPARE(views.at(std::size_t(handle))->m_Pages, QList<QObject*>{&page});
}

void TstImageListening::destroyedListenerIsTreatedAsDead()
{
    CImageListeningMgr manager;
    QList<int> log;
    auto first = std::make_unique<TestListener>(manager, &log);
    auto second = std::make_unique<TestListener>(manager, &log);
    auto third = std::make_unique<TestListener>(manager, &log);
    QObject plain;
    QCOMPARE(manager.RegisterListener(&plain), 3);

    // The first view closes the second while it is being told; neither ever
    // unregisters the second.
    first->m_OnChange = [&second] { second.reset(); };
    QObject page;
    manager.Broadcast(0xF, nullptr, &page);
    QCOMPARE(log, (QList<int>{0, 2}));
    QCOMPARE(manager.DoHighPriorityIdleProcessing(), 0);

    // Its slot is free again.
    TestListener next(manager, &log);
    QCOMPARE(next.m_Handle, 1);
}

void TstImageListening::highPriorityWorkStopsAtFirstAnswer()
{
    CImageListeningMgr manager;
    TestListener gone(manager);
    TestListener idle(manager);
    TestListener busy(manager);
    TestListener later(manager);
    gone.m_Answer = 9;
    busy.m_Answer = 7;
    later.m_Answer = 3;
    manager.UnRegisterListener(0);

    QCOMPARE(manager.DoHighPriorityIdleProcessing(), 7);
    QCOMPARE(gone.m_Asked, 0);
    QCOMPARE(idle.m_Asked, 1);
    QCOMPARE(busy.m_Asked, 1);
    QCOMPARE(later.m_Asked, 0);

    busy.m_Answer = 0;
    later.m_Answer = 0;
    QCOMPARE(manager.DoHighPriorityIdleProcessing(), 0);
    QCOMPARE(later.m_Asked, 1);
}

BREVADO_TEST_CLASS(TstImageListening)

#include "tst_imagelistening.moc"
