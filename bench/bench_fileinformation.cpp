// The information box of a 12-megapixel JPEG, and the picture decoded for a
// 166 x 136 preview label, against decoding the whole picture in the same
// run. The box takes the picture's size and depth from its header; the
// preview decodes straight at the label's size.

#include "PhotoShares.h"

#include <QImage>
#include <QSize>
#include <QString>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/CPreviewPicture.h"
#include "testsupport/PlainHost.h"
#include "testsupport/SilentPrompter.h"

namespace {

// The whole information command: the file's data, the header read, the box
// made and filled, then closed at once by the prompter.
void BM_InformationBox(benchmark::State& state)
{
    PlainHost host;
    CMainFrameImp imp(&host);
    CSilentPrompter prompter;
    IPrompter* previous = SetPrompter(&prompter);
    for (auto _ : state) {
        imp.impFileInformation(PhotoShares::Photo());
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
        const QImage preview = CPreviewPicture(PhotoShares::Photo()).fittedTo(QSize(166, 136));
        benchmark::DoNotOptimize(preview.constBits());
        if (preview.width() != 166 || preview.height() > 136)
            state.SkipWithError("the preview is not fitted to the label");
    }
}
BENCHMARK(BM_PreviewDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return PhotoShares::Run(argc, argv, "bench_fileinformation",
                            {{"BM_InformationBox", "information box", 50}, {"BM_PreviewDecode", "preview", 4}});
}
