// The folder browser on large folders: the icon pane reading a folder of
// 10,000 files with the first layout of its icons, against listing the same
// folder with a writability test per entry in the same run; and the folder
// chooser made on a tree of 1,000 folders, against one on a tree holding only
// that tree's top level.

#include <map>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTreeWidget>

#include "BenchSupport.h"
#include "tools/CFolderListItem.h"
#include "tools/COpenDirectory.h"
#include "tools/QtFileIconView.h"

namespace {

constexpr int benchFiles = 10000;
constexpr int benchTopFolders = 10;
constexpr int benchSubFolders = 99;

QString s_Files;
QString s_Tree;
QString s_TopOnly;

bool WriteEmptyFiles(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/file_%2.txt").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// topFolders folders, each holding subFolders folders.
bool WriteTree(const QString& root, int topFolders, int subFolders)
{
    for (int top = 0; top < topFolders; ++top) {
        const QString folder = QStringLiteral("%1/folder_%2").arg(root).arg(top);
        if (!QDir().mkpath(folder))
            return false;
        for (int sub = 0; sub < subFolders; ++sub) {
            if (!QDir().mkpath(QStringLiteral("%1/sub_%2").arg(folder).arg(sub)))
                return false;
        }
    }
    return true;
}

// What the pane does at the least: the listing and one writability test per
// entry.
void BM_PlainListing(benchmark::State& state)
{
    const QDir folder(s_Files);
    for (auto _ : state) {
        const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries, QDir::DirsFirst | QDir::Name);
        int writable = 0;
        for (const QFileInfo& entry : entries)
            writable += entry.isWritable() ? 1 : 0;
        if (writable < benchFiles)
            state.SkipWithError("not every file was listed");
    }
}
BENCHMARK(BM_PlainListing)->Unit(benchmark::kMillisecond)->UseRealTime();

// readDir of the folder and the first layout of its icons.
void BM_ReadDir(benchmark::State& state)
{
    QtFileIconView view(s_Files);
    view.resize(290, 430);
    const QDir folder = QtFileIconView::makeDir(s_Files);
    for (auto _ : state) {
        view.readDir(folder);
        view.doItemsLayout();
        if (view.count() != benchFiles + 2 || view.visualItemRect(view.item(view.count() - 1)).isEmpty())
            state.SkipWithError("the icons were not laid out");
    }
}
BENCHMARK(BM_ReadDir)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Chooser(benchmark::State& state)
{
    const QString root = state.range(0) != 0 ? s_Tree : s_TopOnly;
    for (auto _ : state) {
        COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), root);
        if (chooser.topItem()->childCount() != benchTopFolders)
            state.SkipWithError("the chooser missed a folder");
    }
}
BENCHMARK(BM_Chooser)->ArgName("tree")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        KeepSmaller(m_Best[kind + (rest.empty() ? std::string() : "/" + rest)], SecondsOf(run));
    }

    void Summary() override
    {
        PrintRatio("BM_ReadDir/real_time", "BM_PlainListing/real_time", "readDir with its layout / the plain listing",
                   3);
        PrintRatio("BM_Chooser/tree:1/real_time", "BM_Chooser/tree:0/real_time",
                   "the chooser on 1,000 folders / on their top level", 2);
    }

private:
    void PrintRatio(const std::string& measured, const std::string& against, const char* what, int goal)
    {
        const double a = m_Best[measured];
        const double b = m_Best[against];
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f / %.3f ms = %.2f (goal: at most %d)\n", what, a * 1e3, b * 1e3, a / b, goal);
    }

    std::map<std::string, double> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_folders"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The pane's pictures come from System/ in the working folder.
    s_Files = sandbox.filePath(QStringLiteral("files"));
    s_Tree = sandbox.filePath(QStringLiteral("tree"));
    s_TopOnly = sandbox.filePath(QStringLiteral("top"));
    if (!BenchSupport::PrepareWorkingFolder(sandbox.filePath(QStringLiteral("work")),
                                            QStringLiteral(BREVADO_RUNTIME_DIR))
        || !WriteEmptyFiles(s_Files, benchFiles) || !WriteTree(s_Tree, benchTopFolders, benchSubFolders)
        || !WriteTree(s_TopOnly, benchTopFolders, 0)) {
        std::fprintf(stderr, "bench_folders: cannot write the folders\n");
        return 1;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
