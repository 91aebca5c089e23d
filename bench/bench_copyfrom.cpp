// Cost of Folder > Copy From's two loops: the duplicate test of 1,000 picked
// files against an album of 10,000 pages (one set of the page files'
// identities, each page file looked up once), against a plain pass that
// looks up each page file once; and a copy of 200 small files through the
// copy engine with the main window's progress window stepping per file,
// against the same copy without progress steps. At the end the run prints
// each as a multiple of its comparison (fastest repetition of each).

#include <cstdio>
#include <map>
#include <string>

#include <sys/stat.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "filecommands/CMainFrameImp.h"
#include "ptkpage/CpwPtk.h"
#include "testsupport/SilentPrompter.h"

namespace {

constexpr int benchPages = 10000;
constexpr int benchPicked = 1000;
constexpr int benchCopies = 200;

QStringList s_Pages;
QStringList s_Picked;
QStringList s_Sources;
QString s_Destination;

// The command object's window, for the copy's progress window: no window.
class BenchHost : public CMainFrameImp::Host
{
public:
    QString AlbumPath() const override { return QString(); }
    bool IsFolderAlbum() const override { return false; }
    void SetAlbum(const QString&, bool) override {}
    void ShowAlbumCaption(const QString&, bool) override {}
    void AddToRecent(const QString&) override {}
    void MarkJustOpened() override {}
    void SetAlbumModified(bool) override {}
    void RefreshCommands() override {}
    QWidget* Window() override { return nullptr; }
};

// count small files named <prefix><n>.jpg in folder; their paths.
QStringList WriteFiles(const QString& folder, const QString& prefix, int count)
{
    QStringList paths;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/%1%2.jpg").arg(prefix).arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(2048, 'x')) != 2048)
            return QStringList();
        paths << path;
    }
    return paths;
}

// The duplicate test as the command runs it: the page files' identities,
// then each picked file looked up in them.
void BM_DuplicateTest(benchmark::State& state)
{
    for (auto _ : state) {
        const CMainFrameImp::FileIdentities pages = CMainFrameImp::FileIdentitiesOf(s_Pages);
        int duplicates = 0;
        for (const QString& file : s_Picked)
            duplicates += CMainFrameImp::IsOneOf(file, pages) ? 1 : 0;
        benchmark::DoNotOptimize(duplicates);
    }
}
BENCHMARK(BM_DuplicateTest)->Unit(benchmark::kMillisecond);

// One look at each page file, nothing kept.
void BM_StatPass(benchmark::State& state)
{
    for (auto _ : state) {
        struct stat info {};
        int found = 0;
        for (const QString& page : s_Pages)
            found += ::stat(QFile::encodeName(page).constData(), &info) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StatPass)->Unit(benchmark::kMillisecond);

// The copy engine's run into one folder (each copy replacing the last
// run's), with or without the progress window's step per file.
void BM_Copy(benchmark::State& state)
{
    const bool progress = state.range(0) != 0;
    for (auto _ : state) {
        QStringList files = s_Sources;
        CpwPtk::CopyFiles(files, s_Destination, progress, false);
        if (files.size() != benchCopies)
            state.SkipWithError("not every file was copied");
    }
}
BENCHMARK(BM_Copy)->ArgName("progress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class RatioReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        KeepSmaller(m_Best[kind + (rest.empty() ? std::string() : "/" + rest)], SecondsOf(run));
    }

    void Summary() override
    {
        PrintRatio("BM_DuplicateTest", "BM_StatPass", "the duplicate test / the plain pass");
        PrintRatio("BM_Copy/progress:1", "BM_Copy/progress:0", "the copy with progress / without");
    }

private:
    void PrintRatio(const std::string& measured, const std::string& against, const char* what)
    {
        const double a = m_Best[measured];
        const double b = m_Best[against];
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f / %.3f ms = %.2f (goal: at most 2)\n", what, a * 1e3, b * 1e3, a / b);
    }

    std::map<std::string, double> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_copyfrom"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    RegisterProgramServices();
    CSilentPrompter prompter;
    SetPrompter(&prompter);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Every tenth picked file is a page of the album.
    s_Pages = WriteFiles(sandbox.filePath(QStringLiteral("album")), QStringLiteral("page"), benchPages);
    s_Picked = WriteFiles(sandbox.filePath(QStringLiteral("picked")), QStringLiteral("picked"), benchPicked);
    for (int i = 0; i < s_Picked.size(); i += 10)
        s_Picked[i] = s_Pages.value(i * 7);
    s_Sources = WriteFiles(sandbox.filePath(QStringLiteral("sources")), QStringLiteral("small"), benchCopies);
    s_Destination = sandbox.filePath(QStringLiteral("destination"));
    if (s_Pages.isEmpty() || s_Picked.isEmpty() || s_Sources.isEmpty() || !QDir().mkpath(s_Destination)) {
        std::fprintf(stderr, "bench_copyfrom: cannot write the files\n");
        return 1;
    }

    // The command object takes the copies' progress, as the main window's
    // does, its progress window the program's own.
    BenchHost host;
    CMainFrameImp imp(&host);
    CpwPtk::SetFileCopyHost(&imp);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CpwPtk::SetFileCopyHost(nullptr);
    return 0;
}
