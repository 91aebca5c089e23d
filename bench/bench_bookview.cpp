// Time from opening an album to its first painted spread, in the real book
// view with its animator, for a folder of pictures opened as an album and for
// the album package the program saves from it, each of 1,000 and 10,000
// pictures. Only what the GUI thread does before the spread is on the screen
// is timed: the pictures the load thread reads afterwards and the idle
// prefetch are not. At the end the run prints the 10,000-picture time as a
// multiple of the 1,000-picture one, and the resident size and its peak with
// the large album open.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <malloc.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPaintEvent>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "document/IFileOperationProgress.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipAnimator.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "testsupport/SilentPrompter.h"

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
// Every wait for the window system has a limit; offscreen it takes a few
// milliseconds.
// Pictures cycle through this many colours, encoded once each.
constexpr int kPictureColours = 16;

enum AlbumKind { kFolderAlbum = 0, kPackageAlbum = 1 };

// Picture count -> the folder of pictures, and the package saved from it.
std::map<int, QString> s_Folders;
std::map<int, QString> s_Packages;

// The book view as the main window makes it; it counts the paints that drew
// the book, so that a run can tell the spread really reached the screen.
class CCountingBookView : public CCustomFlipview
{
public:
    CCountingBookView(QWidget* parent, const char* name) : CCustomFlipview(parent, name) {}

    void Paint(QPaintEvent* event) override
    {
        // The cases in which the view leaves the screen as it is.
        const bool draws = GetFlipdoc() && !(m_Flags & FV_ResizePending) && !m_pOpf->IsGuarded();
        CCustomFlipview::Paint(event);
        if (draws)
            ++m_BookPaints;
    }

    int m_BookPaints = 0;
};

// An album window that counts the book's paints; its saves show no
// progress window.
struct AlbumWindow : BenchSupport::BookWindowOn<CCountingBookView>
{
    AlbumWindow()
        : BookWindowOn(kViewWidth, kViewHeight)
    {
        provider->SetProgressFactory(
            [](int, qint64, const QString&) { return std::unique_ptr<IFileOperationProgress>(); });
    }

    // Opens without attaching the document, which the caller times apart.
    bool Open(AlbumKind kind, const QString& path)
    {
        return kind == kFolderAlbum ? provider->OpenFolder(path) == 1 : provider->OpenOpfFile(path);
    }
};

// The folder opened as an album and saved as a package with its companion
// folder, as the user saves a folder album.
bool SavePackage(const QString& folder, const QString& package)
{
    AlbumWindow window;
    if (!window.Open(kFolderAlbum, folder))
        return false;
    window.document->SetContentProvider(window.provider.get());
    return window.provider->SaveOpfFile(package, true);
}

// The spread at page 0 painted in a window that has just opened the album:
// the provider opens the folder or the package, the album document takes its
// pages into the content tree and, as its edit bracket closes, the view
// presents and draws that spread; then the view paints it. Answers the
// nanoseconds at the end of each of the three steps through the array, or
// false with the reason in error.
bool OpenAndPaint(AlbumWindow& window, AlbumKind kind, const QString& path, qint64 (&steps)[3], const char** error)
{
    // The empty window has painted already; the open itself paints nothing
    // until asked to.
    const int paintsBefore = window.view.m_BookPaints;
    QElapsedTimer clock;
    clock.start();
    const bool opened = window.Open(kind, path);
    steps[0] = clock.nsecsElapsed();
    if (opened)
        window.document->SetContentProvider(window.provider.get());
    steps[1] = clock.nsecsElapsed();
    const int paintsAttached = window.view.m_BookPaints;
    if (opened)
        window.view.repaint();
    steps[2] = clock.nsecsElapsed();
    if (!opened) {
        *error = "the album could not be opened";
        return false;
    }
    if (paintsAttached != paintsBefore || window.view.m_BookPaints != paintsBefore + 1
        || window.view.m_PresentedRightPage != 0 || window.view.m_PageCount < window.Pictures()) {
        *error = "the view did not paint the spread at page 0";
        return false;
    }
    return true;
}

QString AlbumPath(AlbumKind kind, int pictures)
{
    const auto& paths = kind == kFolderAlbum ? s_Folders : s_Packages;
    const auto found = paths.find(pictures);
    return found != paths.end() ? found->second : QString();
}

// One open after another, each in a fresh window: the provider's open
// (open_ms), the pages taken into the content tree with the spread drawn as
// the bracket closes (attach_ms), and the paint (paint_ms).
void OpenToSpread(benchmark::State& state, AlbumKind kind)
{
    const int count = int(state.range(0));
    const QString path = AlbumPath(kind, count);
    double openSeconds = 0.0;
    double attachSeconds = 0.0;
    double paintSeconds = 0.0;
    int pictures = 0;
    for (auto _ : state) {
        auto window = std::make_unique<AlbumWindow>();
        if (!window->Visible()) {
            state.SkipWithError("the book view was not exposed");
            break;
        }
        qint64 steps[3] = {};
        const char* error = nullptr;
        const bool painted = OpenAndPaint(*window, kind, path, steps, &error);
        state.SetIterationTime(double(steps[2]) * 1e-9);
        if (!painted) {
            state.SkipWithError(error);
            break;
        }
        openSeconds += double(steps[0]) * 1e-9;
        attachSeconds += double(steps[1] - steps[0]) * 1e-9;
        paintSeconds += double(steps[2] - steps[1]) * 1e-9;
        pictures = window->Pictures();

        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double runs = double(state.iterations());
    if (runs > 0) {
        state.counters["open_ms"] = openSeconds * 1e3 / runs;
        state.counters["attach_ms"] = attachSeconds * 1e3 / runs;
        state.counters["paint_ms"] = paintSeconds * 1e3 / runs;
    }
    state.counters["pictures"] = pictures;
    if (pictures != count && !state.error_occurred())
        state.SkipWithError("the content tree does not hold every picture");
}

void BM_FolderToSpread(benchmark::State& state)
{
    OpenToSpread(state, kFolderAlbum);
}
BENCHMARK(BM_FolderToSpread)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PackageToSpread(benchmark::State& state)
{
    OpenToSpread(state, kPackageAlbum);
}
BENCHMARK(BM_PackageToSpread)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Memory with the 10,000-picture album open, the folder (argument 0) or the
// package (1), once: the heap the earlier runs left free is given back to
// the system first, so that the resident size before the open (start_MiB)
// is the program's own; then the peak from there to the painted spread
// (peak_MiB, VmHWM after resetting it) and the resident size with the
// album open (rss_MiB). Kept apart from the timed runs, whose allocator
// state this would change.
void BM_AlbumMemory(benchmark::State& state)
{
    const auto kind = AlbumKind(state.range(0));
    const QString path = AlbumPath(kind, 10000);
    double start = 0.0;
    double peak = -1.0;
    double resident = 0.0;
    for (auto _ : state) {
        auto window = std::make_unique<AlbumWindow>();
        malloc_trim(0);
        start = BenchSupport::StatusMiB("VmRSS");
        const bool peakReset = BenchSupport::ResetPeak();
        qint64 steps[3] = {};
        const char* error = nullptr;
        const bool painted = OpenAndPaint(*window, kind, path, steps, &error);
        state.SetIterationTime(double(steps[2]) * 1e-9);
        if (peakReset)
            peak = BenchSupport::StatusMiB("VmHWM");
        resident = BenchSupport::StatusMiB("VmRSS");
        if (!painted) {
            state.SkipWithError(error);
            break;
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["start_MiB"] = start;
    state.counters["rss_MiB"] = resident;
    // Without it the kernel would not let the run reset the peak.
    if (peak >= 0.0)
        state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_AlbumMemory)
    ->Arg(kFolderAlbum)
    ->Arg(kPackageAlbum)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// What a closed album window leaves behind: one window opened and closed
// first (what the first window makes once stays with the program), then
// kReopenCycles fresh windows, each opening the 1,000-picture folder (0) or
// package (1) to its painted spread and closing; the heap left free is given
// back (malloc_trim) before both readings. Counters: the resident size after
// the first window (start_MiB) and after the cycles (end_MiB), their
// difference (growth_MiB) and that per window (per_window_KiB).
constexpr int kReopenCycles = 100;

double TrimmedResidentMiB()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return BenchSupport::StatusMiB("VmRSS");
}

// Opens the album in a fresh window, paints its spread and closes the window.
bool OpenAndClose(AlbumKind kind, const QString& path, const char** error)
{
    auto window = std::make_unique<AlbumWindow>();
    if (!window->Visible()) {
        *error = "the book view was not exposed";
        return false;
    }
    qint64 steps[3] = {};
    return OpenAndPaint(*window, kind, path, steps, error);
}

void BM_ReopenMemory(benchmark::State& state)
{
    const auto kind = AlbumKind(state.range(0));
    const QString path = AlbumPath(kind, 1000);
    double start = 0.0;
    double end = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const char* error = nullptr;
        bool opened = OpenAndClose(kind, path, &error);
        start = TrimmedResidentMiB();
        for (int cycle = 0; opened && cycle < kReopenCycles; ++cycle)
            opened = OpenAndClose(kind, path, &error);
        end = TrimmedResidentMiB();
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        if (!opened) {
            state.SkipWithError(error);
            break;
        }
    }
    state.counters["start_MiB"] = start;
    state.counters["end_MiB"] = end;
    state.counters["growth_MiB"] = end - start;
    state.counters["per_window_KiB"] = (end - start) * 1024.0 / kReopenCycles;
}
BENCHMARK(BM_ReopenMemory)
    ->Arg(kFolderAlbum)
    ->Arg(kPackageAlbum)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Prints the runs as usual, then for each kind of album the fastest
// repetition of each size with its parts and the growth from 1,000 to
// 10,000 pictures, and the largest memory figures of the 10,000-picture
// album over the repetitions.
class SpreadReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (rest.empty())
            return;
        const int argument = std::stoi(rest);
        if (kind == "BM_AlbumMemory") {
            Memory& memory = m_Memory[argument];
            const std::pair<const char*, double*> counters[] = {
                {"start_MiB", &memory.startMiB}, {"peak_MiB", &memory.peakMiB}, {"rss_MiB", &memory.residentMiB}};
            for (const auto& [counter, kept] : counters) {
                double value = 0.0;
                if (CounterOf(run, counter, &value))
                    *kept = std::max(*kept, value);
            }
            return;
        }
        if (kind == "BM_ReopenMemory") {
            Reopen& reopen = m_Reopen[argument];
            double growth = 0.0;
            if (CounterOf(run, "growth_MiB", &growth) && (!reopen.seen || growth > reopen.growthMiB)) {
                reopen.seen = true;
                reopen.growthMiB = growth;
                CounterOf(run, "start_MiB", &reopen.startMiB);
                CounterOf(run, "end_MiB", &reopen.endMiB);
            }
            return;
        }
        Best& best = m_Best[kind][argument];
        if (KeepSmaller(best.seconds, SecondsOf(run))) {
            CounterOf(run, "open_ms", &best.openMs);
            CounterOf(run, "attach_ms", &best.attachMs);
            CounterOf(run, "paint_ms", &best.paintMs);
        }
    }

    void Summary() override
    {
        for (const auto& [kind, sizes] : m_Best) {
            for (const auto& [pictures, best] : sizes)
                std::printf("%s %d pictures: %.1f ms (open %.1f, attach and draw %.1f, paint %.1f)%s\n", kind.c_str(),
                            pictures, best.seconds * 1e3, best.openMs, best.attachMs, best.paintMs,
                            pictures == 10000 ? " (goal: at most 300 ms)" : "");
            const auto small = sizes.find(1000);
            const auto large = sizes.find(10000);
            if (small != sizes.end() && large != sizes.end() && small->second.seconds > 0.0)
                std::printf("%s: 10,000 pictures take %.2f times 1,000 pictures (goal: at most 12)\n", kind.c_str(),
                            large->second.seconds / small->second.seconds);
        }
        for (const auto& [kind, memory] : m_Memory) {
            std::printf("%s of 10,000 pictures open: resident %.1f MiB, %.1f MiB before the open",
                        kind == kFolderAlbum ? "folder album" : "package", memory.residentMiB, memory.startMiB);
            if (memory.peakMiB > 0.0)
                std::printf(", peak %.1f MiB (goal: under 200 MiB)", memory.peakMiB);
            std::printf("\n");
        }
        for (const auto& [kind, reopen] : m_Reopen)
            std::printf("%d windows of the %s of 1,000 pictures opened and closed: resident %.1f MiB to %.1f MiB, "
                        "grew %.2f MiB (%.1f KiB a window; goal: at most 5 MiB)\n",
                        kReopenCycles, kind == kFolderAlbum ? "folder album" : "package", reopen.startMiB,
                        reopen.endMiB, reopen.growthMiB, reopen.growthMiB * 1024.0 / kReopenCycles);
    }

private:
    struct Best
    {
        double seconds = 0.0;
        double openMs = 0.0;
        double attachMs = 0.0;
        double paintMs = 0.0;
    };
    struct Memory
    {
        double startMiB = 0.0;
        double peakMiB = 0.0;
        double residentMiB = 0.0;
    };

    struct Reopen
    {
        bool seen = false;
        double startMiB = 0.0;
        double endMiB = 0.0;
        double growthMiB = 0.0;
    };

    // benchmark -> pictures -> fastest repetition
    std::map<std::string, std::map<int, Best>> m_Best;
    // album kind -> largest figures over the repetitions
    std::map<int, Memory> m_Memory;
    // album kind -> the largest growth over the repetitions
    std::map<int, Reopen> m_Reopen;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_bookview", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.Ready())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QList<QByteArray> pictures = BenchSupport::SmallPictures(kPictureColours);
    if (pictures.isEmpty()) {
        std::fprintf(stderr, "bench_bookview: cannot encode the pictures\n");
        return 1;
    }
    for (int count : {1000, 10000}) {
        const QString folder = program.SandboxPath(QStringLiteral("Pictures%1").arg(count));
        const QString package = program.SandboxPath(QStringLiteral("Album%1.opf").arg(count));
        if (!BenchSupport::WritePictures(folder, count, pictures) || !SavePackage(folder, package)) {
            std::fprintf(stderr, "bench_bookview: cannot write the album of %d pictures\n", count);
            return 1;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("album of %d pictures of 64x48: package %.1f KiB\n", count,
                    double(QFileInfo(package).size()) / 1024.0);
        s_Folders[count] = folder;
        s_Packages[count] = package;
    }

    SpreadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
