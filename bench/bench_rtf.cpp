// Cost of an annotation's RTF both ways: reading it into rich text (the
// reader driving the converter, as a page load does for every annotation)
// and writing it (the writer driven the way the editor's export drives it).
// The text has a change of format every 20 characters, cycling through bold,
// italic, size, colour and font, and holds characters the writer escapes.
// Goal: linear, 10 times the text in at most 12 times the time.

#include <memory>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "annotation/RtfConverter.h"
#include "annotation/RtfParser.h"
#include "annotation/RtfState.h"
#include "annotation/RtfWriter.h"

namespace {

constexpr int benchRunLength = 20;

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

// The state of run index: each run changes one thing.
RtfState* BenchState(int index)
{
    static const QString fonts[] = {QStringLiteral("Helvetica"), QStringLiteral("Times"),
                                    QStringLiteral("Courier"), QStringLiteral("System")};
    auto* state = new RtfState;
    state->m_FontName = fonts[(index / 4) % 4];
    state->m_FontSize = 10.0 + (index / 2) % 3 * 2.0;
    state->m_Bold = index % 2;
    state->m_Italic = (index / 3) % 2;
    state->m_Color = QColor((index % 5) * 60, 0, 128);
    return state;
}

// Drives writer with characters characters of text.
void BenchExport(RtfWriter& writer, int characters)
{
    writer.PreProcess();
    for (int i = 0; i * benchRunLength < characters; ++i) {
        writer.setState(BenchState(i), true);
        writer.write(BenchRun(i));
    }
    writer.PostProcess();
}

QString BenchDocument(int characters)
{
    RtfWriter writer;
    BenchExport(writer, characters);
    return writer.m_Result;
}

// Reader and converter over the RTF of the given number of characters.
void BM_RtfRead(benchmark::State& state)
{
    const QString rtf = BenchDocument(int(state.range(0)));
    for (auto _ : state) {
        RtfConverter converter;
        RtfParser().parse(rtf, 0, &converter);
        benchmark::DoNotOptimize(converter.getText());
    }
    state.counters["rtf_chars"] = double(rtf.size());
}
BENCHMARK(BM_RtfRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The writer driven with the given number of characters.
void BM_RtfWrite(benchmark::State& state)
{
    for (auto _ : state) {
        RtfWriter writer;
        BenchExport(writer, int(state.range(0)));
        benchmark::DoNotOptimize(writer.m_Result);
    }
}
BENCHMARK(BM_RtfWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The reader looks the document's fonts up in the font database, which
    // needs a GUI application, as in the program.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSupport::CGrowthReporter reporter({"BM_RtfRead", "BM_RtfWrite"}, 10000, 100000, "characters");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
