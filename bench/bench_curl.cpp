// Cost of the page curl: complete frames of one page turn (every step, the
// leaf drawn over the resting book, as the flip animator composes a frame:
// the base restored, the leaf, the spine line) at two view sizes, against one
// plain memcpy of a frame-sized raster. At the end the run prints the cost of
// an average frame and of the widest frame as multiples of that memcpy, the
// widest also from iterations that time both.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CPageParameters.h"

namespace {

// A book filling the view the way an album window does: 5 % margins at the
// sides, 8 % above and 6 % below the pages, 60 rows of title bar and toolbar
// above the view.
struct CurlBench
{
    CurlBench(int w, int h)
    {
        const int side = w / 20;
        m_PageWidth = (w - 2 * side) / 2;
        m_PageHeight = h - h * 8 / 100 - h * 6 / 100;
        const int spine = w / 2;
        const int base = h - h * 6 / 100;
        m_View.resize(w, h);
        m_Renderer.Create(&m_View, nullptr, nullptr);
        m_Renderer.m_StepsPerTurn = 2 * m_PageWidth;
        m_Renderer.ChangeSize(w, h, spine, base, m_PageWidth, m_PageHeight, 60, 0, QRect());
        m_Renderer.SetBookBackground(QString(), 0x806040, false);

        m_Left = Page(0x00C02020u);
        m_Right = Page(0x0020A040u);
        m_Leaf = Page(0x002040E0u);
        CPageParameters left;
        left.m_Cover = 0;
        left.m_OrigImage = m_Left.get();
        CPageParameters right;
        right.m_Cover = 0;
        right.m_OrigImage = m_Right.get();
        m_Renderer.Clear(static_cast<_ESide>(2), true);
        m_Renderer.DrawBookPage(&left, &right, static_cast<_ESide>(2));
        m_Renderer.SwapBackBuffer(true);
        // A turn's first frame starts from the base restored whole: done
        // here, untimed.
        m_Renderer.ClearFlips();
    }

    // A page picture with some texture, so no copy sees uniform memory.
    std::unique_ptr<CFlipImage> Page(quint32 colour) const
    {
        auto page = std::make_unique<CFlipImage>(m_PageWidth, m_PageHeight);
        QImage* image = page->GetImage();
        for (int y = 0; y < image->height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image->scanLine(y));
            for (int x = 0; x < image->width(); ++x)
                row[x] = colour ^ static_cast<quint32>(((x * 7) ^ (y * 13)) & 0x1F);
        }
        return page;
    }

    // One frame at step, as the animator draws it.
    void Frame(int step)
    {
        const QPoint tip = m_Renderer.FlipTipPosition(step);
        const int curl = std::abs(tip.x() - m_Renderer.m_SpineX);
        m_Renderer.ClearFlips();
        m_Renderer.DrawFlip(m_Leaf.get(), 0, m_PageWidth, 0, step, 0, true,
                            CFlipGL::PartRect(0, 0, m_PageHeight, curl), CFlipGL::PartRect(0, -1, 0, 0));
        m_Renderer.DrawLine(m_Renderer.m_SpineX, m_Renderer.m_BaseY, m_Renderer.m_SpineX,
                            m_Renderer.m_BaseY - m_PageHeight, 0x7D7D7D, false);
    }

    size_t FrameBytes() const
    {
        return static_cast<size_t>(m_Renderer.m_pFrameImage->GetImage()->sizeInBytes());
    }

    int m_PageWidth = 0;
    int m_PageHeight = 0;
    QWidget m_View;
    CFlipGL m_Renderer;
    std::unique_ptr<CFlipImage> m_Left;
    std::unique_ptr<CFlipImage> m_Right;
    std::unique_ptr<CFlipImage> m_Leaf;
};

// Every frame of one turn, from the left edge to the right edge.
void BM_CurlTurn(benchmark::State& state)
{
    CurlBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int steps = bench.m_Renderer.m_StepsPerTurn;
    for (auto _ : state) {
        for (int step = 0; step <= steps; ++step)
            bench.Frame(step);
        benchmark::DoNotOptimize(bench.m_Renderer.m_pFrameImage->GetImage()->constBits());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(steps + 1);
    state.counters["frames"] = frames;
    state.counters["s_per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CurlTurn)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// The dearest frame of a turn, again and again: the leaf just lifted from the
// right edge, its picture almost uncompressed over the whole page.
void BM_CurlWidestFrame(benchmark::State& state)
{
    CurlBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int step = bench.m_Renderer.m_StepsPerTurn - 10;
    for (auto _ : state) {
        bench.Frame(step);
        benchmark::DoNotOptimize(bench.m_Renderer.m_pFrameImage->GetImage()->constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CurlWidestFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// One memcpy of a raster the size of the frame raster.
void BM_FrameMemcpy(benchmark::State& state)
{
    CurlBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const size_t bytes = bench.FrameBytes();
    std::vector<unsigned char> from(bytes, 0x5A);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FrameMemcpy)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// The widest frame and a memcpy of the frame raster, one after the other in
// each iteration, so that a change of load on a shared machine weighs on both
// alike; each is timed in this thread's processor time. The counters are the
// average of each (frame_ms, memcpy_ms) and their ratio.
void BM_WidestVersusMemcpy(benchmark::State& state)
{
    CurlBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int step = bench.m_Renderer.m_StepsPerTurn - 10;
    const size_t bytes = bench.FrameBytes();
    std::vector<unsigned char> from(bytes, 0x5A);
    std::vector<unsigned char> to(bytes, 0);
    std::int64_t frame = 0;
    std::int64_t copy = 0;
    for (auto _ : state) {
        const std::int64_t start = BenchSupport::ThreadNanoseconds();
        bench.Frame(step);
        benchmark::DoNotOptimize(bench.m_Renderer.m_pFrameImage->GetImage()->constBits());
        benchmark::ClobberMemory();
        const std::int64_t drawn = BenchSupport::ThreadNanoseconds();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        frame += drawn - start;
        copy += BenchSupport::ThreadNanoseconds() - drawn;
    }
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0 && copy > 0) {
        state.counters["frame_ms"] = static_cast<double>(frame) * 1e-6 / runs;
        state.counters["memcpy_ms"] = static_cast<double>(copy) * 1e-6 / runs;
        state.counters["ratio"] = static_cast<double>(frame) / static_cast<double>(copy);
    }
}
BENCHMARK(BM_WidestVersusMemcpy)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then each size's frame cost as a multiple of the
// memcpy (the fastest repetition of each).
class RatioReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& size, const Run& run) override
    {
        double seconds = 0.0;
        if (kind == "BM_CurlTurn") {
            if (!CounterOf(run, "s_per_frame", &seconds))
                return;
        } else if (kind == "BM_FrameMemcpy" || kind == "BM_CurlWidestFrame") {
            seconds = SecondsOf(run);
        } else if (kind == "BM_WidestVersusMemcpy") {
            // Here the ratio itself is kept: the repetition with the lowest.
            if (!CounterOf(run, "ratio", &seconds))
                return;
        } else {
            return;
        }
        KeepSmaller(m_Best[size][kind], seconds);
    }

    void Summary() override
    {
        for (const auto& [size, kinds] : m_Best) {
            const auto frame = kinds.find("BM_CurlTurn");
            const auto widest = kinds.find("BM_CurlWidestFrame");
            const auto paired = kinds.find("BM_WidestVersusMemcpy");
            if (paired != kinds.end())
                std::printf("curl %s: widest frame / memcpy in the same iterations %.2f (goal: at most 2)\n",
                            size.c_str(), paired->second);
            const auto copy = kinds.find("BM_FrameMemcpy");
            if (copy == kinds.end() || copy->second <= 0.0)
                continue;
            if (frame != kinds.end())
                std::printf("curl %s: average frame of a turn %.3f ms, memcpy %.3f ms, ratio %.2f (goal: at most 4)\n",
                            size.c_str(), frame->second * 1e3, copy->second * 1e3,
                            frame->second / copy->second);
            if (widest != kinds.end())
                std::printf("curl %s: widest frame %.3f ms, ratio %.2f\n", size.c_str(),
                            widest->second * 1e3, widest->second / copy->second);
        }
    }

private:
    // size ("1920/1080/real_time") -> kind -> fastest seconds
    std::map<std::string, std::map<std::string, double>> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    // The renderer sizes itself from a widget; nothing is shown.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
