// Highlighting a 12-megapixel JPEG in the save-as dialog, and drawing it into
// the panel's preview box, against decoding the whole picture in the same
// run. A highlight reads only the file's header to tell a picture from
// anything else; the preview decodes straight at the box's size.

#include "BenchSupport.h"

#include <cstdio>
#include <map>
#include <string>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/frmCopyFrom.h"

namespace {

QString s_Photo;

// The whole picture decoded, as a highlight did before.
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

// A highlight in the save-as dialog: the panel records the file after the
// header test.
void BM_Highlight(benchmark::State& state)
{
    frmCopyFrom panel;
    CFileSaveAsDlg dialog(QString(), QString(), nullptr, nullptr, true);
    dialog.m_Panel = &panel;
    for (auto _ : state) {
        dialog.PreviewFile(s_Photo);
        if (panel.m_PictureFile != s_Photo)
            state.SkipWithError("the highlight did not reach the panel");
    }
}
BENCHMARK(BM_Highlight)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture drawn into the save-as frame's 147 x 116 preview box.
void BM_PreviewDecode(benchmark::State& state)
{
    frmCopyFrom panel;
    for (auto _ : state) {
        panel.DisplayPixmap(CPreviewPicture(s_Photo), true);
        if (panel.picReview2->pixmap().isNull())
            state.SkipWithError("nothing drawn");
    }
}
BENCHMARK(BM_PreviewDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then the highlight's and the preview's cost as
// shares of the whole decode (fastest repetition of each).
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
        const double highlight = m_Best["BM_Highlight"];
        const double preview = m_Best["BM_PreviewDecode"];
        std::printf("whole decode %.1f ms\n", whole * 1e3);
        if (highlight > 0.0)
            std::printf("highlight %.3f ms, 1/%.0f of it (goal: at most 1/50)\n", highlight * 1e3, whole / highlight);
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
    if (!sandbox.Ready("bench_saveaspreview"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    s_Photo = sandbox.filePath(QStringLiteral("photo.jpg"));
    if (!BenchSupport::WritePhoto(s_Photo, 0)) {
        std::fprintf(stderr, "bench_saveaspreview: cannot write %s\n", qPrintable(s_Photo));
        return 1;
    }
    std::printf("a photo of %dx%d\n", BenchSupport::kPhotoSize.width(), BenchSupport::kPhotoSize.height());
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
