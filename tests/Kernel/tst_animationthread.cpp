#include "testsupport/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include "Kernel/CAnimationThread.h"
#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCustomAnimator.h"
#include "Kernel/CCustomStageCtrl.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IAudioFactory.h"
#include "Kernel/platform/IMusicPlayer.h"
#include "Kernel/platform/ISoundEffect.h"
#include "testsupport/SilentAudio.h"

namespace {

using TestSupport::kTimeoutMs;

bool OnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Counts the page-turn sounds and notes whether each was played on the GUI
// thread; no audio device is ever opened.
class RecordingAudio : public IAudioFactory
{
public:
    class Sound : public ISoundEffect
    {
    public:
        explicit Sound(RecordingAudio& owner) : m_Owner(owner) {}
        void play() override
        {
            ++m_Owner.m_Plays;
            if (!OnGuiThread())
                ++m_Owner.m_PlaysOffGui;
        }

    private:
        RecordingAudio& m_Owner;
    };

    std::unique_ptr<IMusicPlayer> NewMusicPlayer() override { return nullptr; }
    std::unique_ptr<ISoundEffect> NewSoundEffect(const QString& path) override
    {
        m_Paths << path;
        return std::make_unique<Sound>(*this);
    }

    QStringList m_Paths;
    std::atomic<int> m_Plays{0};
    std::atomic<int> m_PlaysOffGui{0};
};

// An animator whose flips last a given time, measured from the moment the
// thread takes them in. It logs every call the thread makes.
class ScriptedAnimator : public CCustomAnimator
{
public:
    struct Flip
    {
        QString m_Name;
        int m_Ms = 0;
        QElapsedTimer m_Clock;
    };

    void ActivateNewActors(CXObList* queue) override
    {
        Check();
        while (!queue->isEmpty()) {
            std::unique_ptr<QObject> actor(queue->takeAt(0));
            Flip flip{actor->objectName(), actor->property("ms").toInt(), {}};
            flip.m_Clock.start();
            Log(QStringLiteral("activate ") + flip.m_Name);
            m_Active.push_back(flip);
        }
    }

    void ReSize() override {}

    void InteractiveListener(int command, unsigned long param1, unsigned long param2) override
    {
        Check();
        Log(QStringLiteral("command %1 %2 %3").arg(command).arg(param1).arg(param2));
    }

    bool SuspendAnimation() override
    {
        Check();
        if (!m_SuspendOnce.exchange(false))
            return false;
        Log(QStringLiteral("suspend"));
        return true;
    }

    bool FrameAdvanced(bool& flag) override
    {
        Check();
        flag = false;
        ++m_Advances;
        if (m_Active.empty()) {
            if (m_OnLanded) {
                const std::function<void()> hook = std::exchange(m_OnLanded, nullptr);
                hook();
            }
            return false;
        }
        for (auto it = m_Active.begin(); it != m_Active.end();) {
            if (it->m_Clock.elapsed() >= it->m_Ms) {
                Log(QStringLiteral("land ") + it->m_Name);
                it = m_Active.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

    void PaintFrameChanged() override
    {
        Check();
        ++m_Frames;
        QThread::msleep(2);
    }

    void PaintEnd(QObject* animator) override
    {
        Check();
        if (animator != this)
            ++m_WrongThread;
        Log(QStringLiteral("paintend"));
        if (m_OnPaintEnd) {
            const std::function<void()> hook = std::exchange(m_OnPaintEnd, nullptr);
            hook();
        }
    }

    void EndNavigation(bool interactive) override
    {
        Log(QStringLiteral("endnavigation %1 %2")
                .arg(int(interactive))
                .arg(OnGuiThread() ? QLatin1String("gui") : QLatin1String("worker")));
        CCustomAnimator::EndNavigation(interactive);
    }

    QStringList Calls() const
    {
        QMutexLocker lock(&m_LogMutex);
        return m_Log;
    }

    int Count(const QString& call) const { return int(Calls().count(call)); }

    std::atomic<bool> m_SuspendOnce{false};
    std::atomic<int> m_Frames{0};
    std::atomic<int> m_Advances{0};
    // Calls the thread made off the animation thread, or with a wrong argument.
    std::atomic<int> m_WrongThread{0};
    // Run once on the animation thread: when the last flip has landed, and in PaintEnd.
    std::function<void()> m_OnLanded;
    std::function<void()> m_OnPaintEnd;

private:
    void Check()
    {
        if (OnGuiThread())
            ++m_WrongThread;
    }

    void Log(const QString& call)
    {
        QMutexLocker lock(&m_LogMutex);
        m_Log << call;
    }

    std::vector<Flip> m_Active;
    mutable QMutex m_LogMutex;
    QStringList m_Log;
};

// One animation thread on a scripted animator, with the few steps the real
// animator takes around it: queue flips, start or wake the thread for a page
// turn, and the bounded stop sequence.
struct Rig
{
    Rig() : m_Previous(SetAudioFactory(&m_Audio))
    {
        m_Thread = std::make_unique<CAnimationThread>();
        m_Thread->SetAnimator(&m_Animator);
    }

    ~Rig()
    {
        Stop();
        m_Thread.reset();
        SetAudioFactory(m_Previous);
    }

    void Queue(const QString& name, int ms)
    {
        auto* flip = new QObject;
        flip->setObjectName(name);
        flip->setProperty("ms", ms);
        QMutexLocker lock(&m_Animator.m_NewActors.mutex());
        m_Animator.m_NewActors.append(flip);
    }

    void Turn()
    {
        // As a blocking navigation does: the thread reports its end by number.
        if (!m_Animator.m_Interactive)
            ++m_Animator.m_RunNumber;
        if (m_Started) {
            m_Thread->ResumeThread();
        } else {
            m_Thread->start();
            m_Started = true;
        }
    }

    bool Done() const { return m_Animator.m_Done.load() >= m_Animator.m_RunNumber.load(); }

    // Terminate until the loop has finished, waking the thread whenever it
    // sleeps and letting the GUI thread serve its requests.
    bool Stop()
    {
        const QDeadlineTimer deadline(kTimeoutMs);
        while (!m_Thread->Terminate()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(1);
            if (m_Thread->Suspended())
                m_Thread->ResumeThread();
            QCoreApplication::processEvents();
        }
        return m_Thread->wait(deadline);
    }

    RecordingAudio m_Audio;
    IAudioFactory* m_Previous = nullptr;
    ScriptedAnimator m_Animator;
    std::unique_ptr<CAnimationThread> m_Thread;
    bool m_Started = false;
};

// An animator of page turns by hand: a flip held by the pointer stays until
// the drop command (7) comes, any other lasts its time. It counts the flips
// that have not landed yet.
class HandTurnAnimator : public CCustomAnimator
{
public:
    // Queues a flip and runs the navigation, as the book view's FlipToPage
    // does; a held flip when ms is negative.
    void Turn(int ms)
    {
        auto* flip = new QObject;
        flip->setProperty("ms", ms);
        ++m_Flying;
        EnqueueNewActor(flip);
        RunInteractive(false);
    }

    void ActivateNewActors(CXObList* queue) override
    {
        while (!queue->isEmpty()) {
            std::unique_ptr<QObject> flip(queue->takeAt(0));
            m_Active.push_back({flip->property("ms").toInt(), QElapsedTimer()});
            m_Active.back().m_Clock.start();
            if (m_Active.back().m_Ms < 0)
                m_Held = true;
        }
    }

    bool FrameAdvanced(bool& flag) override
    {
        flag = false;
        if (m_Active.empty())
            return false;
        for (auto it = m_Active.begin(); it != m_Active.end();) {
            const bool lands = it->m_Ms < 0 ? m_Dropped.load() : it->m_Clock.elapsed() >= it->m_Ms;
            if (lands) {
                it = m_Active.erase(it);
                --m_Flying;
            } else {
                ++it;
            }
        }
        if (std::none_of(m_Active.begin(), m_Active.end(), [](const Flip& flip) { return flip.m_Ms < 0; }))
            m_Held = false;
        return true;
    }

    void PaintFrameChanged() override { QThread::msleep(1); }
    bool SuspendAnimation() override
    {
        // With m_SleepWhileHeld, asleep while the held flip waits, as the book
        // view's animator is while the pointer is away from the book.
        if (!m_SleepWhileHeld || !m_Held || m_Dropped)
            return false;
        if (m_BeforeHeldSleep)
            std::exchange(m_BeforeHeldSleep, nullptr)();
        return true;
    }
    void PaintEnd(QObject*) override {}
    void ReSize() override {}

    void InteractiveListener(int command, unsigned long, unsigned long) override
    {
        if (command == 7)
            m_Dropped = true;
        else if (command == 8)
            Suspend();
    }

    // Queued or moving.
    std::atomic<int> m_Flying{0};
    std::atomic<bool> m_Held{false};
    std::atomic<bool> m_Dropped{false};
    bool m_SleepWhileHeld = false;
    // Run once on the animation thread, as it decides to sleep with a held flip.
    std::function<void()> m_BeforeHeldSleep;

private:
    struct Flip
    {
        int m_Ms = 0;
        QElapsedTimer m_Clock;
    };
    std::vector<Flip> m_Active;
};

// The stage of a navigation bracket: notes every hook out of order, and an
// end while flips are still to land (they would turn with the bracket closed).
class BracketStage : public CCustomStageCtrl
{
public:
    BracketStage() : CCustomStageCtrl(nullptr, "stage") {}

    void OnBeforeNavigation(QObject*) override
    {
        if (m_Open)
            m_Faults << QStringLiteral("a begin inside a navigation");
        m_Open = true;
        ++m_Begins;
    }
    void OnAfterNavigation(QObject* animator) override
    {
        if (!m_Open)
            m_Faults << QStringLiteral("an end outside a navigation");
        const auto* turns = static_cast<HandTurnAnimator*>(animator);
        if (turns->m_Flying != 0)
            m_Faults << QStringLiteral("an end with %1 flips still to land").arg(turns->m_Flying.load());
    }
    void OnEndNavigation(QObject*) override
    {
        m_Open = false;
        ++m_Ends;
    }

    bool m_Open = false;
    int m_Begins = 0;
    int m_Ends = 0;
    QStringList m_Faults;
};

int IndexOf(const QStringList& calls, const QString& call)
{
    return int(calls.indexOf(call));
}

} // namespace

class TstAnimationThread : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The end of a page turned by hand is a GUI-thread request, served by
        // the events that reach the application object: the idle tick brings one.
        auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
        QVERIFY(application);
        if (application->IdleTimerId() == 0) {
            QEvent start(CustomEvent::StartIdleTimer);
            QCoreApplication::sendEvent(application, &start);
        }
    }

    void terminateEndsTheLoop()
    {
        const int runningBefore = CApplication::m_app->m_RunningThreads;
        Rig rig;
        QCOMPARE(rig.m_Audio.m_Paths, QStringList{QStringLiteral("./System/FlipSnd.WAV")});
        // Before the first start the loop counts as finished.
        QVERIFY(rig.m_Thread->Terminate());
        QVERIFY(rig.m_Thread->Suspended());

        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QCOMPARE(CApplication::m_app->m_RunningThreads, runningBefore + 1);
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done() && rig.m_Thread->Suspended(), kTimeoutMs);
        QVERIFY(!rig.m_Thread->Terminate());

        // The stop sequence wakes the sleeping thread, which sees the flag.
        QVERIFY(rig.Stop());
        QVERIFY(rig.m_Thread->Terminate());
        QVERIFY(rig.m_Thread->isFinished());
        QCOMPARE(CApplication::m_app->m_RunningThreads, runningBefore);
    }

    void turnAdvancesByElapsedTimeThenSleeps()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        rig.m_Thread->m_PlaySound = true;
        rig.Queue(QStringLiteral("a"), 150);
        QElapsedTimer turn;
        turn.start();
        rig.Turn();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done(), kTimeoutMs);
        // The flip lasts its time however fast frames are drawn.
        QVERIFY2(turn.elapsed() >= 150, qPrintable(QString::number(turn.elapsed())));
        QVERIFY(animator.m_Frames >= 2);
        QCOMPARE(animator.Calls(),
                 (QStringList{QStringLiteral("activate a"), QStringLiteral("land a"), QStringLiteral("paintend")}));

        // The sound was asked for once, and played on the GUI thread.
        QTRY_COMPARE_WITH_TIMEOUT(rig.m_Audio.m_Plays.load(), 1, kTimeoutMs);
        QCOMPARE(rig.m_Audio.m_PlaysOffGui.load(), 0);
        QVERIFY(!rig.m_Thread->m_PlaySound);

        // Between page turns the thread sleeps and does not call the animator.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Thread->Suspended(), kTimeoutMs);
        const int advances = animator.m_Advances;
        QVERIFY(TestSupport::staysTrueFor([&] { return animator.m_Advances == advances; }, 150));

        rig.Queue(QStringLiteral("b"), 40);
        rig.Turn();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done(), kTimeoutMs);
        QCOMPARE(animator.Calls().mid(3),
                 (QStringList{QStringLiteral("activate b"), QStringLiteral("land b"), QStringLiteral("paintend")}));
        QVERIFY(TestSupport::staysTrueFor([&rig] { return rig.m_Audio.m_Plays == 1; }, 50));
        QCOMPARE(animator.m_WrongThread.load(), 0);
    }

    void interactiveCommandsRunInOrder()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        animator.m_Interactive = true;
        rig.m_Thread->PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(0), 1, 2));
        rig.m_Thread->PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(5), 3, 4));
        rig.m_Thread->PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(100), 5, 6));
        rig.Queue(QStringLiteral("a"), 60);
        rig.Turn();

        // An interactive turn ends on the GUI thread.
        const QString ended = QStringLiteral("endnavigation 1 gui");
        QTRY_VERIFY_WITH_TIMEOUT(animator.Calls().contains(ended), kTimeoutMs);
        QVERIFY(!animator.m_Interactive);
        const QStringList calls = animator.Calls();
        QCOMPARE(calls.mid(0, 4), (QStringList{QStringLiteral("activate a"), QStringLiteral("command 0 1 2"),
                                               QStringLiteral("command 5 3 4"), QStringLiteral("command 100 5 6")}));
        QVERIFY(IndexOf(calls, QStringLiteral("paintend")) < IndexOf(calls, ended));
        QCOMPARE(animator.m_WrongThread.load(), 0);
    }

    void commandsOutsideInteractionAreDropped()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        rig.m_Thread->PostThreadEvent(new CThreadMessageEvent(CustomEvent::ThreadMessage(3), 7, 8));
        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done() && rig.m_Thread->Suspended(), kTimeoutMs);
        tagWMSG message;
        QCOMPARE(rig.m_Thread->PeekMessage(&message, 1000, 1300, false), 1);

        for (const QString& call : animator.Calls())
            QVERIFY2(!call.startsWith(QStringLiteral("command")), qPrintable(call));

        // A turn by hand begun later drops it: only the drop posted once the
        // turn is under way lets its held flip go.
        CSilentAudio::Scope quiet;
        HandTurnAnimator hand;
        hand.Turn(30);
        QTRY_VERIFY_WITH_TIMEOUT(hand.m_Flying == 0 && !hand.m_Interactive && hand.Suspended(), kTimeoutMs);
        hand.PostInteractiveCommand(7, 0, 0);
        hand.Turn(-1);
        QVERIFY(TestSupport::staysTrueFor([&hand] { return !hand.m_Dropped; }, 200));
        hand.PostInteractiveCommand(7, 0, 0);
        hand.Resume();
        QTRY_VERIFY_WITH_TIMEOUT(hand.m_Dropped, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(hand.m_Flying == 0 && !hand.m_Interactive && hand.Suspended(), kTimeoutMs);
        hand.TerminateAnimatorThread();
    }

    void flipQueuedAsTheTurnEndsKeepsItGoing()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        animator.m_OnLanded = [&rig] { rig.Queue(QStringLiteral("b"), 30); };
        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done(), kTimeoutMs);
        QCOMPARE(animator.Calls(),
                 (QStringList{QStringLiteral("activate a"), QStringLiteral("land a"), QStringLiteral("activate b"),
                              QStringLiteral("land b"), QStringLiteral("paintend")}));
    }

    // A blocking navigation begun while the thread ends the one before: the
    // end the thread reports is the old navigation's, not the new one's.
    void lateEndOfTheNavigationBeforeIsNotTaken()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        // Queued and numbered after the thread found the queue empty.
        animator.m_OnPaintEnd = [&rig] {
            rig.Queue(QStringLiteral("b"), 30);
            ++rig.m_Animator.m_RunNumber;
        };
        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QTRY_COMPARE_WITH_TIMEOUT(animator.Count(QStringLiteral("paintend")), 1, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Thread->Suspended(), kTimeoutMs);
        QVERIFY(TestSupport::staysTrueFor([&rig] { return !rig.Done(); }, 100));

        rig.m_Thread->ResumeThread();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done(), kTimeoutMs);
        QVERIFY(animator.Calls().contains(QStringLiteral("land b")));
    }

    void suspendedAnimationWaitsForWakeUp()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        animator.m_SuspendOnce = true;
        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Thread->Suspended(), kTimeoutMs);
        QVERIFY(TestSupport::staysTrueFor([&animator] { return animator.m_Advances == 0; }, 100));
        QCOMPARE(animator.Calls(), (QStringList{QStringLiteral("activate a"), QStringLiteral("suspend")}));

        rig.m_Thread->ResumeThread();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done(), kTimeoutMs);
        QVERIFY(animator.m_Frames >= 1);
    }

    // The next page turn can be queued, and the thread woken, after the thread
    // found nothing left to do but before it went to sleep.
    void wakeUpBeforeSleepIsKept()
    {
        Rig rig;
        ScriptedAnimator& animator = rig.m_Animator;
        animator.m_OnPaintEnd = [&rig] {
            rig.Queue(QStringLiteral("b"), 30);
            rig.m_Thread->ResumeThread();
        };
        rig.Queue(QStringLiteral("a"), 30);
        rig.Turn();
        QTRY_COMPARE_WITH_TIMEOUT(animator.Count(QStringLiteral("paintend")), 2, kTimeoutMs);
        QCOMPARE(animator.Calls(),
                 (QStringList{QStringLiteral("activate a"), QStringLiteral("land a"), QStringLiteral("paintend"),
                              QStringLiteral("activate b"), QStringLiteral("land b"), QStringLiteral("paintend")}));
        QTRY_VERIFY_WITH_TIMEOUT(rig.Done() && rig.m_Thread->Suspended(), kTimeoutMs);
    }

    // The drop of a held flip posted, and the thread woken, while the thread
    // is on its way to sleep with the flip (so not yet seen asleep) ends that
    // sleep: the flip lands and the navigation ends.
    void wakeUpOnTheWayToAHeldSleepIsKept()
    {
        CSilentAudio::Scope quiet;
        HandTurnAnimator animator;
        animator.m_SleepWhileHeld = true;
        animator.m_BeforeHeldSleep = [&animator] {
            animator.PostInteractiveCommand(7, 0, 0);
            animator.Resume();
        };
        animator.Turn(-1);
        QTRY_VERIFY_WITH_TIMEOUT(animator.m_Dropped, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(animator.m_Flying == 0 && !animator.m_Interactive && animator.Suspended(),
                                 kTimeoutMs);
        animator.TerminateAnimatorThread();
    }

    // A command posted for a page turn by hand just begun, while the thread
    // is still waking from its rest after the turn before, reaches the
    // animator: the held flip is dropped each time.
    void commandPostedAsAHandTurnBeginsIsKept()
    {
        CSilentAudio::Scope quiet;
        HandTurnAnimator animator;
        for (int round = 0; round < 20; ++round) {
            animator.m_Dropped = false;
            animator.Turn(-1);
            animator.PostInteractiveCommand(7, 0, 0);
            animator.Resume();
            QTRY_VERIFY_WITH_TIMEOUT(animator.m_Dropped, 2000);
            QTRY_VERIFY_WITH_TIMEOUT(animator.m_Flying == 0 && !animator.m_Interactive && animator.Suspended(),
                                     kTimeoutMs);
        }
        animator.TerminateAnimatorThread();
    }

    // The animator puts its thread to sleep only from the thread itself: a
    // held flip keeps the thread drawing until a command there suspends it,
    // and the wake-up goes on with the turn.
    void suspendSleepsOnlyOnTheAnimationThread()
    {
        CSilentAudio::Scope quiet;
        HandTurnAnimator animator;
        animator.Turn(-1);
        QTRY_VERIFY_WITH_TIMEOUT(animator.m_Held, kTimeoutMs);
        animator.Suspend();
        QVERIFY(TestSupport::staysTrueFor([&animator] { return !animator.Suspended(); }, 150));

        animator.PostInteractiveCommand(8, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(animator.Suspended(), kTimeoutMs);
        QVERIFY(animator.m_Held);
        QCOMPARE(animator.m_Flying.load(), 1);

        animator.PostInteractiveCommand(7, 0, 0);
        animator.Resume();
        QTRY_VERIFY_WITH_TIMEOUT(animator.m_Flying == 0 && !animator.m_Interactive && animator.Suspended(),
                                 kTimeoutMs);
        animator.TerminateAnimatorThread();
    }

    // A page turn started at any moment around the end of a held flip, just
    // before, while the thread reports the end, or after: every navigation
    // gets its begin and its end, and no flip turns outside one.
    void navigationBracketHoldsAroundTheEndOfHeldFlips()
    {
        CSilentAudio::Scope quiet;
        HandTurnAnimator animator;
        BracketStage stage;
        animator.SetStageCtrl(&stage);
        std::mt19937 random(20240611u);
        std::uniform_int_distribution<int> moment(0, 8000);
        for (int round = 0; round < 150 && stage.m_Faults.isEmpty(); ++round) {
            animator.m_Dropped = false;
            animator.Turn(-1);
            QTRY_VERIFY_WITH_TIMEOUT(animator.m_Held, kTimeoutMs);
            animator.PostInteractiveCommand(7, 0, 0);
            animator.Resume();
            // Busy, as the GUI thread is while it handles input: the thread's
            // request to end the navigation waits meanwhile.
            QElapsedTimer busy;
            busy.start();
            const qint64 waitNs = qint64(moment(random)) * 1000;
            while (busy.nsecsElapsed() < waitNs) {
            }
            animator.Turn(5);
            QTRY_VERIFY_WITH_TIMEOUT(animator.m_Flying == 0 && !animator.m_Interactive && animator.Suspended(),
                                     kTimeoutMs);
        }
        QCOMPARE(stage.m_Faults, QStringList());
        QVERIFY(!stage.m_Open);
        QCOMPARE(stage.m_Ends, stage.m_Begins);
        QVERIFY(!animator.m_Navigating);
        animator.TerminateAnimatorThread();
    }
};

BREVADO_TEST_CLASS(TstAnimationThread)

#include "tst_animationthread.moc"
