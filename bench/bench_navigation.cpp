// Time for the book view of a 10,000-picture album to start turning to a
// page: FlipToPage from the front cover to page 2 (one leaf, one spread), to
// page 8 (four leaves, the longest turn still made leaf by leaf) and to page
// 9,998 (one thick leaf for 4,999 spreads). Only the call is timed, up to its
// return; the animation it starts, and putting the book back at its front
// cover, are not. At the end the run prints the long turn as a multiple of
// the short one. It also times a hover over the page-stack edge naming page
// 10 and page 9,000, and measures the memory the overview page's spread
// takes once its thumbnails are loaded.

#include <algorithm>
#include <cstdio>

#include <malloc.h>
#include <iterator>
#include <map>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApplication.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/Thread/CXObList.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/COverlay.h"
#include "flipview/COverlayCtrl.h"
#include "flipview/CToolTip.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "model/CContent.h"
#include "model/IContent.h"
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

// The pages a hover names: near the front and far into the album.
constexpr int kHoverPages[] = {10, 9000};

// The page objects the album's pages have (an untimed walk of the tree).
int PageObjects(BookWindow& window)
{
    IContent* main = window.document->GetMainContent();
    int count = 0;
    for (int i = 0; main && i < main->getContentCount(); ++i) {
        const CContent* node = CContent::FromInterface(main->getContent(i));
        if (node && node->ExistingPage())
            ++count;
    }
    return count;
}

// A mouse move over the spine-side column of the left stack, drawn for the
// spread just after the page kHoverPages[argument], which that column then
// names; the book itself rests at its front cover. Each move names the page
// anew (the hint forgets the last page, untimed). Counters: the page named
// (page) and the page objects the moves made (made).
void BM_StackHover(benchmark::State& state)
{
    const int target = kHoverPages[state.range(0)];
    BookWindow& window = *s_Window;
    if (!PutBack(window)) {
        state.SkipWithError("the book did not come to rest");
        return;
    }
    COverlay* overlay = window.view.m_pOverlay;
    COverlayCtrl* control = overlay ? overlay->m_pLeftCtrl.data() : nullptr;
    COverlayHint* hint = overlay ? overlay->Hint() : nullptr;
    if (!control || !hint) {
        state.SkipWithError("the book view has no stack control");
        return;
    }
    overlay->m_Recompute = true;
    overlay->Draw(1, target + 1, target + 2, window.view.m_PageCount, 0, eSideBoth);
    control->Activate(true);
    const QPointF at(control->width(), control->height() / 2);
    if (control->PageAt(control->width()) != target) {
        state.SkipWithError("the left stack's spine side names another page");
        return;
    }
    const QPointF global = control->mapToGlobal(at);
    const int before = PageObjects(window);
    for (auto _ : state) {
        hint->m_LastPage = -1;
        QElapsedTimer clock;
        clock.start();
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        control->HandleMouseMove(&move);
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
    state.counters["page"] = control->m_HoverPage;
    state.counters["made"] = PageObjects(window) - before;
    control->Activate(false);
}
BENCHMARK(BM_StackHover)
    ->DenseRange(0, int(std::size(kHoverPages)) - 1)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// Serves events for ms, whatever comes.
void ServeFor(int ms)
{
    ServeUntil([] { return false; }, ms);
}

// The resident size once the heap left free is given back.
double SettledMiB()
{
    malloc_trim(0);
    return BenchSupport::StatusMiB("VmRSS");
}

// Once: the resident size with the book at rest at its front cover
// (without_MiB), then at the overview page's spread once every thumbnail of
// it is loaded (with_MiB), their ratio, and the page objects the album's
// pages have at each (pages_without, pages_with). Loads and the prefetch
// settle before each measure.
void BM_OverviewMemory(benchmark::State& state)
{
    BookWindow& window = *s_Window;
    IContent* overview = window.document->GetThumbnailContent();
    if (!overview) {
        state.SkipWithError("the album has no overview page");
        return;
    }
    const int overviewPage = overview->getAuxData();
    for (auto _ : state) {
        if (!PutBack(window)) {
            state.SkipWithError("the book did not come to rest");
            return;
        }
        ServeFor(1000);
        ServeUntil(LoadsSettled, kRestLimitMs);
        const int pagesWithout = PageObjects(window);
        const double without = SettledMiB();
        window.view.ResetToPage(overviewPage);
        CP* page = window.document->GetFlipdoc()->GetPage(overviewPage);
        const bool loaded = ServeUntil(
            [page] { return page && page->m_Widget && page->m_Widget->m_LoadStatus == eLoaded && LoadsSettled(); },
            60000);
        ServeFor(1000);
        ServeUntil(LoadsSettled, kRestLimitMs);
        const int pagesWith = PageObjects(window);
        const double with = SettledMiB();
        if (!loaded) {
            state.SkipWithError("the overview page did not finish loading");
            return;
        }
        state.counters["without_MiB"] = without;
        state.counters["with_MiB"] = with;
        state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
        state.counters["pages_without"] = pagesWithout;
        state.counters["pages_with"] = pagesWith;
        state.counters["overview_page"] = overviewPage;
    }
}
BENCHMARK(BM_OverviewMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints the runs as usual, then each turn's fastest repetition with its
// leaves and the longest turn as a multiple of the shortest.
class TurnReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (kind == "BM_StackHover" && !rest.empty()) {
            Hover& hover = m_Hovers[std::stoi(rest)];
            KeepSmaller(hover.seconds, SecondsOf(run));
            CounterOf(run, "page", &hover.page);
            // A page object made stays: only the first repetition makes it.
            double made = 0.0;
            CounterOf(run, "made", &made);
            hover.made = std::max(hover.made, made);
            return;
        }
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
        for (const auto& [index, hover] : m_Hovers)
            std::printf("hover naming page %d: %.2f us, at most %d page objects made\n", int(hover.page),
                        hover.seconds * 1e6, int(hover.made));
        if (m_Hovers.size() == 2 && m_Hovers.begin()->second.seconds > 0.0)
            std::printf("the far hover takes %.2f times the near one\n",
                        m_Hovers.rbegin()->second.seconds / m_Hovers.begin()->second.seconds);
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
    struct Hover
    {
        double seconds = 0.0;
        double page = 0.0;
        double made = 0.0;
    };
    // hover index -> fastest repetition
    std::map<int, Hover> m_Hovers;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_navigation", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.StartTurning(argc, argv))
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
