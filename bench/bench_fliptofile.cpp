// Flip To > File Name... on large albums: filling the dialog with every
// page's name, and the list filled again after typing a letter that every
// name begins with, against the same names put into a bare list widget with
// one addItems in the same run.

#include <map>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

#include "BenchSupport.h"
#include "tools/frmFlipToFile.h"

namespace {

// Names as the command lists them: relative to the album's folder, some in
// a subfolder, every one beginning with "p".
QStringList PageNames(int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << (i % 10 == 0 ? QStringLiteral("pictures/trip_%1.jpg") : QStringLiteral("photo_%1.jpg"))
                     .arg(i, 5, 10, QLatin1Char('0'));
    return names;
}

void BM_BareList(benchmark::State& state)
{
    const QStringList names = PageNames(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new QListWidget;
        list->show();
        state.ResumeTiming();
        list->addItems(names);
        QApplication::processEvents();
        state.PauseTiming();
        if (list->count() != names.size())
            state.SkipWithError("not every name was listed");
        delete list;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FillDialog(benchmark::State& state)
{
    const QStringList names = PageNames(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new frmFlipToFile(nullptr, nullptr, true);
        dialog->show();
        state.ResumeTiming();
        dialog->SetFileNames(names);
        QApplication::processEvents();
        state.PauseTiming();
        if (dialog->lstFileList->count() != names.size())
            state.SkipWithError("not every name was listed");
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillDialog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TypeALetter(benchmark::State& state)
{
    const QStringList names = PageNames(int(state.range(0)));
    frmFlipToFile dialog(nullptr, nullptr, true);
    dialog.SetFileNames(names);
    dialog.show();
    dialog.txtFileName->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        dialog.txtFileName->setText(QStringLiteral("p"));
        QApplication::processEvents();
        state.PauseTiming();
        if (dialog.lstFileList->count() != names.size())
            state.SkipWithError("not every name was offered");
        dialog.txtFileName->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeALetter)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each step against the bare list of the same size (goal: at most 2), and
// each step's growth from 1,000 to 10,000 names (goal: at most 12), fastest
// repetition of each.
class FlipToFileReporter : public BenchSupport::CSummaryReporter
{
protected:
    // Processor time: on a shared machine the wall time of one step swings
    // with the other programs' load far more than the ratios asked for.
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        KeepSmaller(m_Best[kind][std::stoi(rest)],
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void Summary() override
    {
        for (const char* step : {"BM_FillDialog", "BM_TypeALetter"}) {
            for (const int size : {1000, 10000}) {
                const double measured = m_Best[step][size];
                const double bare = m_Best["BM_BareList"][size];
                if (measured > 0.0 && bare > 0.0)
                    std::printf("%s, %d names: %.2f / %.2f ms = %.2f of the bare list (goal: at most 2)\n", step,
                                size, measured * 1e3, bare * 1e3, measured / bare);
            }
            const double small = m_Best[step][1000];
            if (small > 0.0)
                std::printf("%s: 10,000 names take %.2f times 1,000 (goal: at most 12)\n", step,
                            m_Best[step][10000] / small);
        }
    }

private:
    // benchmark -> names -> fastest seconds
    std::map<std::string, std::map<int, double>> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_fliptofile"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FlipToFileReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
