// Cost of reading album packages of 1,000, 3,000 and 10,000 pages written by
// the program's own package writer: the package reader filling a fresh
// model, the whole open path of an album window (the content provider opening
// the file, then the album document taking its pages into the content tree),
// and a plain QDomDocument parse of the same file for comparison. At the end
// the run prints each as a multiple of the plain parse, and the 10,000-page
// cost as a multiple of the 1,000-page one.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "document/ICustomOpfListener.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/IContent.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/PageKindInit.h"
#include "testsupport/NullAlbumView.h"
#include "testsupport/SilentPrompter.h"

namespace {

// Page count -> package file.
std::map<int, QString> s_Packages;

// An album window without a window: the album document with its view and
// the package content provider of its view document.
struct AlbumWindow
{
    CNullAlbumView view{QRect(0, 0, 1024, 768)};
    CIndexOpf* document = nullptr;
    std::unique_ptr<CopfFileCP> provider;

    AlbumWindow()
    {
        document = new CIndexOpf(&view);
        document->Hold();
        document->GetFlipdoc()->AddView(&view);
        provider = std::make_unique<CopfFileCP>(document->GetFlipdoc());
    }
    ~AlbumWindow()
    {
        document->SetContentProvider(nullptr);
        document->GetFlipdoc()->RemoveView(&view);
        document->Release();
    }
    AlbumWindow(const AlbumWindow&) = delete;
    AlbumWindow& operator=(const AlbumWindow&) = delete;
};

// A package as an album of pictures saves it: a front cover, pages of
// pictures, every fourth with one of 16 background pictures, a back cover.
bool WritePackage(const QString& path, int pages)
{
    CopfBook book;
    CopfFile writer;
    writer.m_Book = &book;
    const auto add = [&book](const QString& href, const QString& background) {
        CopfPage* page = book.newOpfPage(-1);
        page->m_Attributes[QStringLiteral("href")].m_Value = href;
        page->m_Attributes[QStringLiteral("media-type")].m_Value = kPtkMediaType;
        if (!background.isEmpty()) {
            page->m_ResourceFile = book.setResource(QStringLiteral(""), background, kResourceMediaType);
            page->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:");
        }
    };
    add(QStringLiteral(""), QStringLiteral("Backgrounds/cover.jpg"));
    for (int i = 0; i < pages; ++i) {
        const QString background =
            i % 4 == 0 ? QStringLiteral("Backgrounds/paper%1.jpg").arg(i / 4 % 16) : QString();
        add(QStringLiteral("Pictures/Holiday by the sea/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), background);
    }
    add(QStringLiteral(""), QString());
    return writer.SaveToOpf(path);
}

QString PackageOf(benchmark::State& state)
{
    const auto found = s_Packages.find(int(state.range(0)));
    return found != s_Packages.end() ? found->second : QString();
}

// The file read and parsed into a QDomDocument, as the reader starts;
// answers the seconds that took (the document's destruction afterwards is
// not counted), or -1 when it failed.
double DomSeconds(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    QDomDocument document;
    if (!document.setContent(file.readAll(), false))
        return -1.0;
    benchmark::DoNotOptimize(document.documentElement());
    return double(clock.nsecsElapsed()) * 1e-9;
}

// Each iteration of the benchmarks below also parses the same file into a
// QDomDocument, untimed, so that a change of load on a shared machine weighs
// on both alike: dom_ms is its average and per_dom the benchmark's time as a
// multiple of it.
void SetDomCounters(benchmark::State& state, double seconds, double domSeconds)
{
    if (state.iterations() == 0 || domSeconds <= 0.0)
        return;
    state.counters["dom_ms"] = domSeconds * 1e3 / double(state.iterations());
    state.counters["per_dom"] = seconds / domSeconds;
}

// The package reader alone, into a fresh model each time.
void BM_ReadPackage(benchmark::State& state)
{
    const QString path = PackageOf(state);
    double seconds = 0.0;
    double domSeconds = 0.0;
    int pages = 0;
    for (auto _ : state) {
        auto book = std::make_unique<CopfBook>();
        CopfFile reader;
        reader.m_Book = book.get();
        QElapsedTimer clock;
        clock.start();
        const bool read = reader.Parse(path);
        const double elapsed = double(clock.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(elapsed);
        if (!read) {
            state.SkipWithError("the package could not be read");
            break;
        }
        seconds += elapsed;
        pages = int(book->m_Pages.size());
        book.reset();
        domSeconds += DomSeconds(path);
    }
    state.counters["pages"] = pages;
    SetDomCounters(state, seconds, domSeconds);
}
BENCHMARK(BM_ReadPackage)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Opening the album in a window: the provider reads the file and resolves
// its references (open_ms), then the album document builds the content tree
// from its pages (attach_ms). Making and closing the window are not timed.
void BM_OpenAlbum(benchmark::State& state)
{
    const QString path = PackageOf(state);
    double openSeconds = 0.0;
    double attachSeconds = 0.0;
    double domSeconds = 0.0;
    int pages = 0;
    for (auto _ : state) {
        auto window = std::make_unique<AlbumWindow>();
        QElapsedTimer clock;
        clock.start();
        const bool opened = window->provider->OpenOpfFile(path);
        const qint64 read = clock.nsecsElapsed();
        if (opened)
            window->document->SetContentProvider(window->provider.get());
        const qint64 attached = clock.nsecsElapsed();
        state.SetIterationTime(double(attached) * 1e-9);
        if (!opened) {
            state.SkipWithError("the package could not be opened");
            break;
        }
        openSeconds += double(read) * 1e-9;
        attachSeconds += double(attached - read) * 1e-9;

        pages = window->document->GetMainContent()->GetContentCount();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        domSeconds += DomSeconds(path);
    }
    const double runs = double(state.iterations());
    if (runs > 0) {
        state.counters["open_ms"] = openSeconds * 1e3 / runs;
        state.counters["attach_ms"] = attachSeconds * 1e3 / runs;
    }
    state.counters["pages"] = pages;
    SetDomCounters(state, openSeconds + attachSeconds, domSeconds);
    if (pages != state.range(0))
        state.SkipWithError("the content tree does not hold every page");
}
BENCHMARK(BM_OpenAlbum)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The plain parse on its own, for its growth with the page count.
void BM_DomParse(benchmark::State& state)
{
    const QString path = PackageOf(state);
    for (auto _ : state) {
        const double seconds = DomSeconds(path);
        if (seconds < 0.0) {
            state.SkipWithError("the package could not be parsed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_DomParse)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Prints the runs as usual, then each benchmark as a multiple of the plain
// parse measured alongside it (the repetition with the lowest ratio) and the
// growth from 1,000 to 10,000 pages (fastest repetition of each).
class RatioReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (rest.empty())
            return;
        const int pages = std::stoi(rest);
        const double seconds = SecondsOf(run);
        KeepSmaller(m_Best[kind][pages], seconds);
        double ratio = 0.0;
        double dom = 0.0;
        if (CounterOf(run, "per_dom", &ratio) && CounterOf(run, "dom_ms", &dom)) {
            Paired& paired = m_Paired[kind][pages];
            if (KeepSmaller(paired.ratio, ratio))
                paired = {ratio, seconds * 1e3, dom};
        }
    }

    void Summary() override
    {
        for (const char* kind : {"BM_ReadPackage", "BM_OpenAlbum"}) {
            for (const auto& [pages, paired] : m_Paired[kind])
                std::printf("%s %d pages: %.1f ms, %.2f times the plain parse (%.1f ms)%s\n", kind, pages,
                            paired.ms, paired.ratio, paired.domMs, pages == 10000 ? " (goal: at most 2)" : "");
            PrintGrowth(kind, " (goal: at most 12)");
        }
        PrintGrowth("BM_DomParse", "");
    }

private:
    struct Paired
    {
        double ratio = 0.0;
        double ms = 0.0;
        double domMs = 0.0;
    };

    void PrintGrowth(const char* kind, const char* goal)
    {
        const auto& times = m_Best[kind];
        const auto small = times.find(1000);
        const auto large = times.find(10000);
        if (small != times.end() && large != times.end() && small->second > 0.0)
            std::printf("%s: 10,000 pages take %.2f times 1,000 pages%s\n", kind, large->second / small->second, goal);
    }

    // benchmark -> pages -> fastest seconds
    std::map<std::string, std::map<int, double>> m_Best;
    // benchmark -> pages -> the repetition with the lowest ratio to the plain parse
    std::map<std::string, std::map<int, Paired>> m_Paired;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_package"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // The layers' services, wired as the program's start-up wires them.
    RegisterProgramServices();
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    RegisterPageKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    for (int pages : {1000, 3000, 10000}) {
        const QString path = sandbox.filePath(QStringLiteral("Album%1.opf").arg(pages));
        if (!WritePackage(path, pages)) {
            std::fprintf(stderr, "bench_package: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("package of %d pages: %.1f KiB\n", pages, double(QFileInfo(path).size()) / 1024.0);
        s_Packages[pages] = path;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    UnRegisterPageFactory();
    SetPrompter(nullptr);
    return 0;
}
