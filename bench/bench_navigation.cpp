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
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QMutexLocker>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/CXObList.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "testsupport/SilentPrompter.h"

namespace {

constexpr int kPictures = 10000;
constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
// Every wait has a limit; a turn takes well under a second, and settling the
// loads after one a few idle ticks.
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

using BenchSupport::AtRest;
using BenchSupport::BookWindow;
using BenchSupport::LoadsSettled;
using BenchSupport::ServeUntil;

BookWindow* s_Window = nullptr;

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
    program.PrepareTurning();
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
        BookWindow window(kViewWidth, kViewHeight);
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
    benchmark::Shutdown();
    return result;
}
