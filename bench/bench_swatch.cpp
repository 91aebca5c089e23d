// The preferences dialog's swatch showing a 12-megapixel JPEG as a cover,
// against loading the whole picture and scaling it smoothly to the swatch, in
// the same run. The swatch decodes no larger than twice its own size.
#include "PhotoShares.h"

#include <QImage>
#include <QPixmap>

#include "settings/CPicPreview.h"

namespace {

constexpr int kSwatchWidth = 120;
constexpr int kSwatchHeight = 110;

// What the swatch did before: the whole photo, then a smooth scale.
void BM_LoadAndScale(benchmark::State& state)
{
    for (auto _ : state) {
        QImage photo;
        photo.load(PhotoShares::Photo());
        const QImage shown =
            photo.scaled(kSwatchWidth, kSwatchHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (shown.isNull())
            state.SkipWithError("nothing loaded");
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_LoadAndScale)->Unit(benchmark::kMillisecond)->UseRealTime();

// The swatch prepared for the photo as a whole-frame cover; a fresh frame
// each time, since the same look is not prepared twice.
void BM_SwatchPreview(benchmark::State& state)
{
    for (auto _ : state) {
        CPicPreview frame(QString(), 2);
        frame.resize(kSwatchWidth, kSwatchHeight);
        frame.setPreview(PhotoShares::Photo(), 2, 1);
        if (frame.m_Pixmap.size() != QSize(kSwatchWidth, kSwatchHeight))
            state.SkipWithError("the swatch holds no picture of its size");
    }
}
BENCHMARK(BM_SwatchPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return PhotoShares::Run(argc, argv, "bench_swatch",
                            {{"BM_LoadAndScale", "load and smooth scale", 1}, {"BM_SwatchPreview", "swatch", 2}});
}
