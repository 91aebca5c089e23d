// Highlighting a 12-megapixel JPEG in the save-as dialog, and drawing it into
// the panel's preview box, against decoding the whole picture in the same
// run. A highlight reads only the file's header to tell a picture from
// anything else; the preview decodes straight at the box's size.

#include "PhotoShares.h"

#include <QImage>
#include <QLabel>
#include <QString>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/frmCopyFrom.h"

namespace {

// A highlight in the save-as dialog: the panel records the file after the
// header test.
void BM_Highlight(benchmark::State& state)
{
    frmCopyFrom panel;
    CFileSaveAsDlg dialog(QString(), QString(), nullptr, nullptr, true);
    dialog.m_Panel = &panel;
    for (auto _ : state) {
        dialog.PreviewFile(PhotoShares::Photo());
        if (panel.m_PictureFile != PhotoShares::Photo())
            state.SkipWithError("the highlight did not reach the panel");
    }
}
BENCHMARK(BM_Highlight)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture drawn into the save-as frame's 147 x 116 preview box.
void BM_PreviewDecode(benchmark::State& state)
{
    frmCopyFrom panel;
    for (auto _ : state) {
        panel.DisplayPixmap(CPreviewPicture(PhotoShares::Photo()), true);
        if (panel.picReview2->pixmap().isNull())
            state.SkipWithError("nothing drawn");
    }
}
BENCHMARK(BM_PreviewDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return PhotoShares::Run(argc, argv, "bench_saveaspreview",
                            {{"BM_Highlight", "highlight", 50}, {"BM_PreviewDecode", "preview", 4}});
}
