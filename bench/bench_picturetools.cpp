// The rotate dialog with a small and a very large picture: one preview step
// (the angle changed to 45 degrees with Resize on, and the preview frame
// painted) and the dialog's opening, which fits the picture to the frame
// once. The step turns only that fitted copy, so the large picture should
// cost about what the small one does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "BenchSupport.h"
#include "tools/CDigitalLineEdit.h"
#include "tools/CFrameImageRotate.h"
#include "tools/CImageRotate.h"

namespace {

QImage Photo(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0.0, QColor(30, 90, 200));
    sky.setColorAt(1.0, QColor(240, 200, 60));
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return photo;
}

// One preview step: from 0 (untimed) to 45 degrees, then the frame painted.
void BM_RotateStep(benchmark::State& state)
{
    QImage photo = Photo(int(state.range(0)), int(state.range(1)));
    CImageRotate dialog(&photo);
    QImage frame(dialog.Frame3->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        dialog.RotateAngle->setText(QStringLiteral("0"));
        state.ResumeTiming();
        dialog.RotateAngle->setText(QStringLiteral("45"));
        dialog.Frame3->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (dialog.m_Angle != 45.0 || frame.pixel(0, 0) == QColor(Qt::gray).rgb())
        state.SkipWithError("the preview shows no turned picture");
}
BENCHMARK(BM_RotateStep)->Args({640, 480})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog made for the picture: its copy, the one fit and the first preview.
void BM_RotateOpen(benchmark::State& state)
{
    QImage photo = Photo(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        CImageRotate dialog(&photo);
        benchmark::DoNotOptimize(dialog.m_pPreviewImage);
    }
}
BENCHMARK(BM_RotateOpen)->Args({640, 480})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_picturetools"))
        return 1;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
