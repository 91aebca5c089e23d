// The information box of a 12-megapixel JPEG, and the picture decoded for a
// 166 x 136 preview label, against decoding the whole picture in the same
// run. The box takes the picture's size and depth from its header; the
// preview decodes straight at the label's size.

#include "BenchSupport.h"

#include <cstdio>
#include <map>
#include <string>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/CPreviewPicture.h"
#include "testsupport/PlainHost.h"
#include "testsupport/SilentPrompter.h"

namespace {

QString s_Photo;

// The whole picture decoded, as the box did before.
void BM_FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(s_Photo);
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
        if (picture.isNull())
            state.SkipWithError("cannot decode the photo");
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole information command: the file's data, the header read, the box
// made and filled, then closed at once by the prompter.
void BM_InformationBox(benchmark::State& state)
{
    PlainHost host;
    CMainFrameImp imp(&host);
    CSilentPrompter prompter;
    IPrompter* previous = SetPrompter(&prompter);
    for (auto _ : state) {
        imp.impFileInformation(s_Photo);
        if (!prompter.m_LastMessage.contains(QStringLiteral("Image Size: 4000x3000")))
            state.SkipWithError("the box did not show the photo's size");
    }
    SetPrompter(previous);
}
BENCHMARK(BM_InformationBox)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture fitted into a 166 x 136 preview label, as the rename dialog
// shows it.
void BM_PreviewDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage preview = CPreviewPicture(s_Photo).fittedTo(QSize(166, 136));
        benchmark::DoNotOptimize(preview.constBits());
        if (preview.width() != 166 || preview.height() > 136)
            state.SkipWithError("the preview is not fitted to the label");
    }
}
BENCHMARK(BM_PreviewDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then the box's and the preview's cost as shares
// of the whole decode (fastest repetition of each).
class ShareReporter : public BenchSupport::CSummaryReporter
{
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
        const double box = m_Best["BM_InformationBox"];
        const double preview = m_Best["BM_PreviewDecode"];
        std::printf("whole decode %.1f ms\n", whole * 1e3);
        if (box > 0.0)
            std::printf("information box %.3f ms, 1/%.0f of it (goal: at most 1/50)\n", box * 1e3, whole / box);
        if (preview > 0.0)
            std::printf("preview %.1f ms, 1/%.1f of it (goal: at most 1/4)\n", preview * 1e3, whole / preview);
    }

private:
    // benchmark -> fastest seconds
    std::map<std::string, double> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_fileinformation"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    s_Photo = sandbox.filePath(QStringLiteral("photo.jpg"));
    if (!BenchSupport::WritePhoto(s_Photo, 0)) {
        std::fprintf(stderr, "bench_fileinformation: cannot write %s\n", qPrintable(s_Photo));
        return 1;
    }
    std::printf("a photo of %dx%d\n", BenchSupport::kPhotoSize.width(), BenchSupport::kPhotoSize.height());
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
