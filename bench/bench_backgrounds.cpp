// Cost of a page background stretched from a 12-megapixel photo (4000 x 3000
// JPEG) to a 960 x 720 page through the background pool, against a plain
// QImageReader decoding the same file at the page size in the same iteration,
// and against the whole decode with a smooth scale that backgrounds once
// took. Then the memory of an album whose pages have ten such backgrounds,
// all drawn. At the end the run prints the pool's cost as a multiple of the
// plain reader's and the album's resident size.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Kernel/CImageCache.h"
#include "app/Main.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CPageImage.h"

namespace {

using BenchSupport::kPhotoSize;
constexpr QSize kPageSize(960, 720);
constexpr int kAlbumBackgrounds = 10;

// The generated photos: the first is the one timed, all of them make the album.
QStringList s_Photos;

QStringList StretchedKey(const QString& path)
{
    return {path, CPageBackgroundMgr::FlagKey(false), CPageBackgroundMgr::FlagKey(false),
            CPageBackgroundMgr::ColorKey(2)};
}

// A pool sized for pages of kPageSize, as the book geometry leaves it.
void SizePool(CPageBackgroundMgr& pool)
{
    pool.m_PageWidth = kPageSize.width();
    pool.m_PageHeight = kPageSize.height();
    pool.m_CenterfoldWidth = 2 * kPageSize.width();
}

// One page background from the photo, prepared again as after a change of
// the book size, and the least any way can do: a plain reader decoding the
// same file at the page size. Each iteration does both, one after the other,
// so that a change of load on a shared machine weighs on both alike; the
// counters are the average of each (pool_ms, reader_ms) and their ratio.
void BM_PoolVersusReader(benchmark::State& state)
{
    CPageBackgroundMgr pool;
    SizePool(pool);
    const QString photo = s_Photos.value(0);
    QStringList key = StretchedKey(photo);
    auto* background = static_cast<CPageBackground*>(pool.SetValue(nullptr, true, key));
    qint64 poolNanoseconds = 0;
    qint64 readerNanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        background->m_Prepared = false;
        background->PrepareImage();
        benchmark::DoNotOptimize(background->m_Image->GetImage()->constBits());
        const qint64 prepared = clock.nsecsElapsed();

        QImageReader reader(photo);
        reader.setScaledSize(kPageSize);
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
        readerNanoseconds += clock.nsecsElapsed() - prepared;
        poolNanoseconds += prepared;
        if (picture.size() != kPageSize) {
            state.SkipWithError("the reader did not decode the photo");
            break;
        }
    }
    if (background->m_Image->GetImage()->size() != kPageSize)
        state.SkipWithError("the background was not prepared at the page size");
    background->SafeRelease();
    const double runs = double(state.iterations());
    if (runs > 0 && readerNanoseconds > 0) {
        state.counters["pool_ms"] = double(poolNanoseconds) * 1e-6 / runs;
        state.counters["reader_ms"] = double(readerNanoseconds) * 1e-6 / runs;
        state.counters["ratio"] = double(poolNanoseconds) / double(readerNanoseconds);
    }
}
BENCHMARK(BM_PoolVersusReader)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole photo decoded and smoothly scaled, for comparison.
void BM_WholeDecodeSmoothScale(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage whole(s_Photos.value(0));
        const QImage picture = whole.scaled(kPageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(picture.constBits());
        if (picture.size() != kPageSize)
            state.SkipWithError("the photo could not be decoded");
    }
}
BENCHMARK(BM_WholeDecodeSmoothScale)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pages of an album with ten different photo backgrounds, each prepared once
// and all held, as by the pages that show them. Reports the resident size
// (rss_MiB), its peak during the run (peak_MiB, when the kernel lets the
// peak be reset), the resident size before (start_MiB) and the entries the
// picture cache holds afterwards.
void BM_AlbumOfPhotoBackgrounds(benchmark::State& state)
{
    const bool peakReset = BenchSupport::ResetPeak();
    const double start = BenchSupport::StatusMiB("VmRSS");
    double resident = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        CPageBackgroundMgr pool;
        SizePool(pool);
        std::vector<CPageBackground*> backgrounds;
        for (const QString& photo : s_Photos) {
            QStringList key = StretchedKey(photo);
            auto* background = static_cast<CPageBackground*>(pool.SetValue(nullptr, true, key));
            background->PrepareImage();
            backgrounds.push_back(background);
        }
        resident = BenchSupport::StatusMiB("VmRSS");
        peak = BenchSupport::StatusMiB("VmHWM");
        for (CPageBackground* background : backgrounds)
            background->SafeRelease();
    }
    state.counters["start_MiB"] = start;
    state.counters["rss_MiB"] = resident;
    if (peakReset)
        state.counters["peak_MiB"] = peak;
    state.counters["cached"] = double(CImageCache::m_ImageList.size());
}
BENCHMARK(BM_AlbumOfPhotoBackgrounds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then the pool's cost as a multiple of the plain
// reader's (the repetition with the lowest ratio) and the album's largest
// resident size and peak.
class RatioReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string&, const Run& run) override
    {
        if (kind == "BM_AlbumOfPhotoBackgrounds") {
            for (const char* counter : {"rss_MiB", "peak_MiB"}) {
                double value = 0.0;
                if (CounterOf(run, counter, &value))
                    m_Memory[counter] = std::max(m_Memory[counter], value);
            }
        } else if (kind == "BM_PoolVersusReader") {
            double ratio = 0.0;
            double pool = 0.0;
            double reader = 0.0;
            if (CounterOf(run, "ratio", &ratio) && CounterOf(run, "pool_ms", &pool)
                && CounterOf(run, "reader_ms", &reader) && KeepSmaller(m_Ratio, ratio)) {
                m_PoolMs = pool;
                m_ReaderMs = reader;
            }
        } else {
            KeepSmaller(m_Best[kind], SecondsOf(run));
        }
    }

    void Summary() override
    {
        if (m_Ratio > 0.0)
            std::printf("stretched background %.1f ms, reader at page size %.1f ms, ratio %.2f (goal: at most 1.3)\n",
                        m_PoolMs, m_ReaderMs, m_Ratio);
        const double whole = m_Best["BM_WholeDecodeSmoothScale"];
        if (m_PoolMs > 0.0 && whole > 0.0)
            std::printf("whole decode and smooth scale %.1f ms, %.2f times the stretched background\n",
                        whole * 1e3, whole * 1e3 / m_PoolMs);
        if (m_Memory.count("rss_MiB") != 0) {
            // Without a peak the kernel would not let the run reset it.
            std::printf("album of %d photo backgrounds: resident %.1f MiB (goal: under 200 MiB)", kAlbumBackgrounds,
                        m_Memory["rss_MiB"]);
            if (m_Memory.count("peak_MiB") != 0)
                std::printf(", peak %.1f MiB", m_Memory["peak_MiB"]);
            std::printf("\n");
        }
    }

private:
    // benchmark -> fastest seconds
    std::map<std::string, double> m_Best;
    // The repetition of BM_PoolVersusReader with the lowest ratio.
    double m_Ratio = 0.0;
    double m_PoolMs = 0.0;
    double m_ReaderMs = 0.0;
    // counter -> largest value over the repetitions
    std::map<std::string, double> m_Memory;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_backgrounds"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // The layers' services, wired as the program's start-up wires them.
    RegisterProgramServices();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    qint64 bytes = 0;
    for (int i = 0; i < kAlbumBackgrounds; ++i) {
        const QString path = sandbox.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!BenchSupport::WritePhoto(path, i)) {
            std::fprintf(stderr, "bench_backgrounds: cannot write %s\n", qPrintable(path));
            return 1;
        }
        bytes += QFileInfo(path).size();
        s_Photos << path;
    }
    std::printf("%d photos of %dx%d, %.1f MiB of JPEG on average\n", kAlbumBackgrounds, kPhotoSize.width(),
                kPhotoSize.height(), double(bytes) / kAlbumBackgrounds / (1024.0 * 1024.0));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CImageCache::DeleteCache();
    return 0;
}
