// Time for the book view of a 10,000-picture album to start turning to a
// page: FlipToPage from the front cover to page 2 (one leaf, one spread), to
// page 8 (four leaves, the longest turn still made leaf by leaf) and to page
// 9,998 (one thick leaf for 4,999 spreads). Only the call is timed, up to its
// return; the animation it starts, and putting the book back at its front
// cover, are not. At the end the run prints the long turn as a multiple of
// the short one.

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QMutexLocker>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ProgramBench.h"
#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Main.h"
#include "Kernel/Thread/CXObList.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "testsupport/SilentAudio.h"
#include "testsupport/SilentPrompter.h"

namespace {

constexpr int kPictures = 10000;
constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
// The fastest setting: a leaf crosses the book in 200 ms, so the untimed
// waits between turns stay short.
constexpr int kFlipSpeed = 100;
// Every wait has a limit; a turn takes well under a second, and settling the
// loads after one a few idle ticks.
constexpr int kExposeLimitMs = 5000;
constexpr int kRestLimitMs = 10000;
constexpr int kPictureColours = 16;

// The leaves a turn from the front cover must queue: how many, and the
// thickness of each (a thick leaf stands for at most kMaxThickness sheets).
struct Turn
{
    int target = 0;
    int leaves = 0;
    int thickness = 0;
};

constexpr Turn kTurns[] = {
    {2, 1, 0},
    {8, 4, 0},
    {9998, 1, CFlip::kMaxThickness},
};

// An album window: the book view, shown and sized, with its animator, the
// album document it presents and the package content provider of its view
// document, wired as the main window wires them. Made once for the run.
struct BookWindow
{
    CFlipAnimator animator;
    CCustomFlipview view{nullptr, "book"};
    CIndexOpf* document = nullptr;
    std::unique_ptr<CopfFileCP> provider;

    BookWindow()
    {
        view.resize(kViewWidth, kViewHeight);
        animator.CreateAnimator(&view);
        QRect r(10, 10, 400, 400);
        view.CustomCreateCtrl(&animator, &r);
        view.resize(kViewWidth, kViewHeight);
        view.show();
        // Turns draw their frames to the screen: the window must be exposed.
        const QDeadlineTimer limit(kExposeLimitMs);
        while (!Visible() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        document = new CIndexOpf(&view);
        document->Hold();
        view.SetOpf(document);
        provider = std::make_unique<CopfFileCP>(document->GetFlipdoc());
        QCoreApplication::sendPostedEvents(&view);
    }
    ~BookWindow()
    {
        view.CloseView();
        document->SetContentProvider(nullptr);
        provider.reset();
        document->Release();
        animator.TerminateAnimatorThread();
    }
    BookWindow(const BookWindow&) = delete;
    BookWindow& operator=(const BookWindow&) = delete;

    bool Visible() const { return view.windowHandle() && view.windowHandle()->isExposed(); }

    // The folder opened as an album, at its front cover, turning at the
    // fastest speed.
    bool Open(const QString& folder)
    {
        if (provider->OpenFolder(folder) != 1)
            return false;
        document->SetContentProvider(provider.get());
        document->GetFlipdoc()->m_FlipSpeed = kFlipSpeed;
        QCoreApplication::sendPostedEvents(&view);
        view.repaint();
        return view.getDefaultSpeed() == 200 && view.m_PresentedRightPage == 0;
    }

    int Pictures() const { return document->GetMainContent()->GetContentCount(); }
};

BookWindow* s_Window = nullptr;

// Serves events until done answers true; false when the limit passed first.
template <typename Done>
bool ServeUntil(Done done, int limitMs)
{
    const QDeadlineTimer limit(limitMs);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// No leaf moves and the view has come back to rest.
bool AtRest(const BookWindow& window)
{
    return window.view.m_AtRest && window.animator.Suspended() && !window.animator.m_Navigating;
}

// The first load thread idle with nothing queued: FlipToPage would otherwise
// wait for it, serving events, and time the loading of some picture.
bool LoadsSettled()
{
    CApp* app = CApplication::m_app;
    return !app || ((!app->m_LoadScheduler || app->m_LoadScheduler->QueuedCount() == 0) && app->getLoadThreadWaiting());
}

// The book back at rest at its front cover, with nothing left to load.
bool PutBack(BookWindow& window)
{
    if (!ServeUntil([&window] { return AtRest(window); }, kRestLimitMs))
        return false;
    window.view.ResetToPage(0);
    return ServeUntil(LoadsSettled, kRestLimitMs) && window.view.m_PresentedRightPage == 0;
}

// One untimed turn to target with the animator's queue locked, so that the
// leaves it queues can be looked at before the animation thread takes them;
// the count and their thickness through the arguments (-1 when none was
// queued or they differ).
bool QueuedLeaves(BookWindow& window, int target, int* leaves, int* thickness)
{
    {
        QMutexLocker queue(&window.animator.m_NewActors.mutex());
        if (window.view.FlipToPage(target, -1, false, false) != 1)
            return false;
        const CXObList& queued = window.animator.m_NewActors;
        *leaves = queued.count();
        *thickness = *leaves > 0 ? static_cast<CFlip*>(queued.at(0))->m_Thickness : -1;
        for (int i = 1; i < *leaves; ++i) {
            if (static_cast<CFlip*>(queued.at(i))->m_Thickness != *thickness)
                *thickness = -1;
        }
    }
    return ServeUntil([&window] { return AtRest(window); }, kRestLimitMs);
}

// The turns from the front cover to kTurns[argument].target. Each run first
// checks the leaves of one turn (which also warms the caches and, the first
// time, starts the animation thread), then times FlipToPage alone; the
// animation's length to rest is the counter turn_ms.
void BM_FlipToPage(benchmark::State& state)
{
    const Turn& turn = kTurns[state.range(0)];
    BookWindow& window = *s_Window;
    int leaves = 0;
    int thickness = 0;
    if (!PutBack(window) || !QueuedLeaves(window, turn.target, &leaves, &thickness)) {
        state.SkipWithError("the checking turn did not start or end");
        return;
    }
    state.counters["leaves"] = leaves;
    state.counters["thickness"] = thickness;
    state.counters["pages"] = window.view.m_PageCount;
    if (leaves != turn.leaves || thickness != turn.thickness) {
        state.SkipWithError("the turn queued other leaves than expected");
        return;
    }
    // The spread the book comes to rest at: its even page.
    const int landing = turn.target + turn.target % 2;
    double turnSeconds = 0.0;
    for (auto _ : state) {
        if (!PutBack(window)) {
            state.SkipWithError("the book did not come back to rest at its front cover");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        const int started = window.view.FlipToPage(turn.target, -1, false, false);
        const qint64 returned = clock.nsecsElapsed();
        state.SetIterationTime(double(returned) * 1e-9);
        const bool rested = ServeUntil([&window] { return AtRest(window); }, kRestLimitMs);
        turnSeconds += double(clock.nsecsElapsed() - returned) * 1e-9;
        if (started != 1 || !rested || window.view.m_PresentedRightPage != landing) {
            state.SkipWithError("the turn did not start or did not land at its spread");
            break;
        }
    }
    if (state.iterations() > 0)
        state.counters["turn_ms"] = turnSeconds * 1e3 / double(state.iterations());
}
BENCHMARK(BM_FlipToPage)
    ->DenseRange(0, int(std::size(kTurns)) - 1)
    ->Iterations(16)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// Prints the runs as usual, then each turn's fastest repetition with its
// leaves and the longest turn as a multiple of the shortest.
class TurnReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (kind != "BM_FlipToPage" || rest.empty())
            return;
        Best& best = m_Best[kTurns[std::stoi(rest)].target];
        if (KeepSmaller(best.seconds, SecondsOf(run))) {
            CounterOf(run, "leaves", &best.leaves);
            CounterOf(run, "thickness", &best.thickness);
            CounterOf(run, "turn_ms", &best.turnMs);
        }
    }

    void Summary() override
    {
        for (const auto& [target, best] : m_Best)
            std::printf("front cover to page %d: %.3f ms (%d %s of thickness %d; the animation %.0f ms)\n", target,
                        best.seconds * 1e3, int(best.leaves), best.leaves == 1.0 ? "leaf" : "leaves",
                        int(best.thickness), best.turnMs);
        const auto shortest = m_Best.begin();
        const auto longest = m_Best.rbegin();
        if (m_Best.size() > 1 && shortest->second.seconds > 0.0)
            std::printf("page %d takes %.2f times page %d\n", longest->first,
                        longest->second.seconds / shortest->second.seconds, shortest->first);
    }

private:
    struct Best
    {
        double seconds = 0.0;
        double leaves = 0.0;
        double thickness = 0.0;
        double turnMs = 0.0;
    };

    // target page -> fastest repetition
    std::map<int, Best> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_navigation", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.Ready())
        return 1;
    // The animation thread makes the page-turn sound: none is opened.
    CSilentAudio::Scope quiet;
    // The idle tick serves the animation thread's requests to the GUI thread.
    if (program.Application().IdleTimerId() == 0) {
        QEvent start(CustomEvent::StartIdleTimer);
        QCoreApplication::sendEvent(&program.Application(), &start);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QString folder = program.SandboxPath(QStringLiteral("Pictures"));
    if (!BenchSupport::WritePictures(folder, kPictures, BenchSupport::SmallPictures(kPictureColours))) {
        std::fprintf(stderr, "bench_navigation: cannot write the %d pictures\n", kPictures);
        return 1;
    }
    int result = 0;
    {
        BookWindow window;
        if (!window.Visible() || !window.Open(folder) || window.Pictures() != kPictures) {
            std::fprintf(stderr, "bench_navigation: cannot open the album of %d pictures in the book view\n",
                         kPictures);
            result = 1;
        } else {
            std::printf("album of %d pictures of 64x48 in a %d x %d book view: %d pages of %d x %d\n", kPictures,
                        kViewWidth, kViewHeight, int(window.view.m_PageCount), window.view.m_PageWidth,
                        window.view.m_PageHeight);
            s_Window = &window;
            TurnReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            s_Window = nullptr;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::Shutdown();
    UnRegisterPageFactory();
    CThumbnailCache::clear();
    CImageCache::DeleteCache();
    SetPrompter(nullptr);
    return result;
}
