// Cost of saving an annotation from the in-place editor: RtfEditField's
// saveText, its export walking the editor's paragraphs and character formats
// and driving the RTF writer (one write per character, a state at every
// change of format). Also the export alone into a sink that only counts the
// calls, to tell the editor's walk from the writer's work.
// The text changes its format every 20 characters, cycling through bold,
// italic, size, colour and one of four fonts; a paragraph ends every 200
// characters, and one run in five holds a "<" and one in seven an "é".
// Goal: linear, 10 times the text in at most 12 times the time.

#include <cstdint>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "annotation/RtfEditField.h"
#include "annotation/RtfState.h"
#include "annotation/RtfTarget.h"

namespace {

constexpr int benchRunLength = 20;
constexpr int benchRunsPerParagraph = 10;

// The run of 20 characters at index, with a "<" and an "é" now and then.
QString BenchRun(int index)
{
    QString run = QStringLiteral("Lorem ipsum dolor s ");
    if (index % 5 == 0)
        run[3] = QLatin1Char('<');
    if (index % 7 == 0)
        run[8] = QChar(0x00e9);
    return run;
}

// The format of run index: each run changes something.
QTextCharFormat BenchFormat(int index)
{
    static const QString fonts[] = {QStringLiteral("Helvetica"), QStringLiteral("Times"),
                                    QStringLiteral("Courier"), QStringLiteral("System")};
    QTextCharFormat format;
    format.setFontFamilies({fonts[(index / 4) % 4]});
    format.setFontPointSize(10.0 + (index / 2) % 3 * 2.0);
    format.setFontWeight(index % 2 != 0 ? QFont::Bold : QFont::Normal);
    format.setFontItalic((index / 3) % 2 != 0);
    format.setForeground(QColor((index % 5) * 60, 0, 128));
    return format;
}

// Fills field with characters characters of text.
void BenchFill(RtfEditField& field, int characters)
{
    field.clear();
    QTextCursor cursor(field.document());
    for (int i = 0; i * benchRunLength < characters; ++i) {
        if (i > 0 && i % benchRunsPerParagraph == 0)
            cursor.insertBlock();
        cursor.insertText(BenchRun(i), BenchFormat(i));
    }
}

// A sink that counts what it is given and keeps nothing.
class CountingSink : public RtfTarget
{
public:
    CountingSink() = default;
    virtual ~CountingSink() = default;

    CountingSink(const CountingSink&) = delete;
    CountingSink& operator=(const CountingSink&) = delete;

    void Export(RtfTarget*) override {}
    int PostProcess() override { return 1; }
    int PreProcess() override { return 1; }
    void setState(RtfState* state, bool) override
    {
        delete state;
        ++m_States;
    }
    void write(const QString& text) override { m_Characters += text.size(); }
    void setBullet() override {}
    QString getText() override { return QString(); }

    qint64 m_States = 0;
    qint64 m_Characters = 0;
};

// saveText of the given number of characters.
void BM_AnnoSaveText(benchmark::State& state)
{
    RtfEditField field(nullptr);
    BenchFill(field, int(state.range(0)));
    QString rtf;
    for (auto _ : state) {
        field.saveText(rtf);
        benchmark::DoNotOptimize(rtf);
    }
    state.counters["rtf_chars"] = double(rtf.size());
}
BENCHMARK(BM_AnnoSaveText)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The export alone, into the counting sink.
void BM_AnnoExport(benchmark::State& state)
{
    RtfEditField field(nullptr);
    BenchFill(field, int(state.range(0)));
    qint64 states = 0;
    for (auto _ : state) {
        CountingSink sink;
        field.Export(&sink);
        states = sink.m_States;
        benchmark::DoNotOptimize(sink.m_Characters);
    }
    state.counters["states"] = double(states);
}
BENCHMARK(BM_AnnoExport)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Both sizes in the same iteration, saved and exported, each timed in this
// thread's processor time, so that a change of load on a shared machine
// weighs on both sizes alike; the counters are the growth from 5,000 to
// 50,000 characters of each.
void BM_AnnoGrowth(benchmark::State& state)
{
    RtfEditField small(nullptr);
    RtfEditField large(nullptr);
    BenchFill(small, 5000);
    BenchFill(large, 50000);
    std::int64_t saved[2] = {0, 0};
    std::int64_t exported[2] = {0, 0};
    QString rtf;
    for (auto _ : state) {
        RtfEditField* fields[2] = {&small, &large};
        for (int size = 0; size < 2; ++size) {
            const std::int64_t start = BenchSupport::ThreadNanoseconds();
            fields[size]->saveText(rtf);
            benchmark::DoNotOptimize(rtf);
            const std::int64_t between = BenchSupport::ThreadNanoseconds();
            CountingSink sink;
            fields[size]->Export(&sink);
            benchmark::DoNotOptimize(sink.m_Characters);
            saved[size] += between - start;
            exported[size] += BenchSupport::ThreadNanoseconds() - between;
        }
    }
    if (saved[0] > 0 && exported[0] > 0) {
        state.counters["save_growth"] = double(saved[1]) / double(saved[0]);
        state.counters["export_growth"] = double(exported[1]) / double(exported[0]);
    }
}
BENCHMARK(BM_AnnoGrowth)->Unit(benchmark::kMillisecond);

// The growth of each benchmark from its fastest repetitions, then the growth
// taken in the same iterations (the repetition with the lowest).
class AnnoReporter : public BenchSupport::CGrowthReporter
{
public:
    AnnoReporter()
        : CGrowthReporter({"BM_AnnoSaveText", "BM_AnnoExport"}, 5000, 50000, "characters")
    {
    }

protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (kind != "BM_AnnoGrowth") {
            CGrowthReporter::Note(kind, rest, run);
            return;
        }
        double growth = 0.0;
        if (CounterOf(run, "save_growth", &growth))
            KeepSmaller(m_SaveGrowth, growth);
        if (CounterOf(run, "export_growth", &growth))
            KeepSmaller(m_ExportGrowth, growth);
    }

    void Summary() override
    {
        CGrowthReporter::Summary();
        if (m_SaveGrowth > 0.0 && m_ExportGrowth > 0.0)
            std::printf("in the same iterations: saveText %.2f times, export %.2f times (goal: at most 12)\n",
                        m_SaveGrowth, m_ExportGrowth);
    }

private:
    double m_SaveGrowth = 0.0;
    double m_ExportGrowth = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    // The editor is a widget: a widget application on the offscreen
    // platform, as the tests run it.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    AnnoReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
