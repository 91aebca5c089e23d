#ifndef BREVADO_BENCH_PHOTOSHARES_H
#define BREVADO_BENCH_PHOTOSHARES_H

// What the programs share that measure work on one 12-megapixel photo
// against decoding the whole photo in the same run: the photo, the whole
// decode (BM_FullDecode, registered by each program that includes this) and
// a summary of each measured piece of work as a share of that decode.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "BenchSupport.h"

namespace PhotoShares {

// The photo's path, written before the benchmarks run.
inline QString& Photo()
{
    static QString path;
    return path;
}

// One piece of work summed up: its benchmark, how the summary names it and
// the share of the whole decode it may take at the most (1/goal).
struct Share
{
    std::string benchmark;
    std::string label;
    int goal;
};

// Prints the runs as usual, then each share's fastest repetition as a
// share of the fastest whole decode.
class CShareReporter : public BenchSupport::CSummaryReporter
{
public:
    explicit CShareReporter(std::vector<Share> shares) : m_Shares(std::move(shares)) {}

protected:
    void Note(const std::string& kind, const std::string&, const Run& run) override
    {
        KeepSmaller(m_Best[kind], SecondsOf(run));
    }

    void Summary() override
    {
        const double whole = m_Best["BM_FullDecode"];
        if (whole <= 0.0)
            return;
        std::printf("whole decode %.1f ms\n", whole * 1e3);
        for (const Share& share : m_Shares) {
            const double seconds = m_Best[share.benchmark];
            if (seconds > 0.0)
                std::printf("%s %.3f ms, 1/%.1f of it (goal: at most 1/%d)\n", share.label.c_str(), seconds * 1e3,
                            whole / seconds, share.goal);
        }
    }

private:
    std::vector<Share> m_Shares;
    // benchmark -> fastest seconds
    std::map<std::string, double> m_Best;
};

// The program's main: an offscreen application in a temporary home, the
// photo written there, the benchmarks run and summed up by shares.
inline int Run(int argc, char** argv, const char* program, std::vector<Share> shares)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready(program))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Photo() = sandbox.filePath(QStringLiteral("photo.jpg"));
    if (!BenchSupport::WritePhoto(Photo(), 0)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, qPrintable(Photo()));
        return 1;
    }
    std::printf("a photo of %dx%d\n", BenchSupport::kPhotoSize.width(), BenchSupport::kPhotoSize.height());
    CShareReporter reporter(std::move(shares));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace PhotoShares

// The whole photo decoded: what the measured work is compared with.
static void BM_FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(PhotoShares::Photo());
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
        if (picture.isNull())
            state.SkipWithError("cannot decode the photo");
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif
