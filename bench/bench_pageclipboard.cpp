// The page commands that take a whole album at once, on folder albums of
// 5,000 and 10,000 small pictures open in the program's main window, aimed
// at the overview page as its context menu aims them: Select All; Cut
// Selection then Paste (what the overview page shows is cut, then pasted
// after the last page);
// Paste of a cut list holding every other page, after the last page (what a
// drag of those entries leaves to paste); Delete Selection with every other
// page batch-selected. Only the commands are timed; putting the album back,
// and the refresh the book view makes once they return, are not. After the
// table the run prints how each grew from 5,000 to 10,000 pages.

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApplication.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMainFrame.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CIdxWidget.h"

namespace {

constexpr int kSmall = 5000;
constexpr int kLarge = 10000;
constexpr int kSettleLimitMs = 30000;
constexpr int kPictureColours = 16;
// At most this growth for twice the pages: a list search per page doubles
// it once more (4 times).
constexpr double kGoal = 2.5;

using BenchSupport::LoadsSettled;
using BenchSupport::ServeUntil;

// The program's main window with an album of pictures open at its overview
// page, and its page-command receiver aimed at that page as the page's
// context menu aims it.
struct Album
{
    std::unique_ptr<CMainFrame> frame;
    int pictures = 0;

    CCustomFlipview* View() const { return frame->m_pFlipView; }
    CIndexOpf* Document() const { return frame->m_pOpf; }
    IContent* Main() const { return Document()->GetMainContent(); }
    static CRepMenu* Receiver() { return CApplication::m_RepMenu; }

    // The overview page's widget on a face of the book, once it has entries.
    CIdxWidget* ListPage() const
    {
        for (CPageWidget* face : {View()->LeftFacePageWidget(), View()->RightFacePageWidget()}) {
            auto* list = face != nullptr ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data()) : nullptr;
            if (list != nullptr && !list->m_ChildList.isEmpty())
                return list;
        }
        return nullptr;
    }

    // Back at the overview page with its entries made and the loads done;
    // the receiver aimed at it, with the batch, cut and copy lists empty.
    bool Settle()
    {
        CBatch::Clear();
        IContent* overview = Document()->GetThumbnailContent();
        if (overview == nullptr)
            return false;
        // A window that has just opened its album may not take the first
        // reset yet: it is asked once more.
        bool shown = false;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            ServeUntil(LoadsSettled, kSettleLimitMs);
            View()->ResetToPage(overview->getAuxData());
            shown = ServeUntil([this] { return ListPage() != nullptr && LoadsSettled(); }, kSettleLimitMs / 2);
        }
        if (!shown)
            return false;
        Receiver()->m_pFlipview = View();
        Receiver()->m_pTargetPageWidget = ListPage();
        return true;
    }

    // The content of the list page's first entry.
    IContent* FirstEntry() const
    {
        CIdxWidget* list = ListPage();
        return list != nullptr ? list->m_ChildList.constFirst()->m_pContent : nullptr;
    }

    // Every other page, from the first.
    QList<IContent*> EveryOtherPage() const
    {
        QList<IContent*> pages;
        for (int i = 0; i < Main()->GetContentCount(); i += 2)
            pages.append(Main()->GetContent(i));
        return pages;
    }
};

Album s_Album;
QString s_Folders[2];

// The album of pictures pictures in the window, opened when another is
// open; null (the run told why) when it cannot be.
Album* AlbumOf(int pictures, benchmark::State& state)
{
    if (s_Album.pictures != pictures) {
        s_Album.pictures = 0;
        const QString& folder = s_Folders[pictures == kSmall ? 0 : 1];
        if (!s_Album.frame->OpenAlbum(folder) || s_Album.Main()->GetContentCount() != pictures) {
            state.SkipWithError("the album did not open");
            return nullptr;
        }
        // As after a while in the window: the first turn is not taken for
        // the one that opens the album.
        s_Album.frame->m_JustOpened = 0;
        s_Album.pictures = pictures;
    }
    if (!s_Album.Settle()) {
        state.SkipWithError("the overview page did not come up");
        return nullptr;
    }
    return &s_Album;
}

void BM_SelectAll(benchmark::State& state)
{
    Album* album = AlbumOf(int(state.range(0)), state);
    if (album == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        CBatch::Clear();
        state.ResumeTiming();
        album->Receiver()->SelectAll();
    }
    state.counters["batch"] = double(CBatch::m_BatchSelected.size());
    CBatch::Clear();
}

void BM_CutSelectionPaste(benchmark::State& state)
{
    Album* album = AlbumOf(int(state.range(0)), state);
    if (album == nullptr)
        return;
    int cut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!album->Settle()) {
            state.SkipWithError("the overview page did not come back");
            return;
        }
        album->Receiver()->SelectAll();
        CBatch::m_CurSelectedContent = album->FirstEntry();
        state.ResumeTiming();
        album->Receiver()->CutSelection();
        cut = int(CBatch::m_CutList.size());
        CBatch::m_CurSelectedContent = album->Main()->GetContent(album->Main()->GetContentCount() - 1);
        album->Receiver()->Paste();
    }
    state.counters["cut"] = cut;
    album->Settle();
}

void BM_PasteHalf(benchmark::State& state)
{
    Album* album = AlbumOf(int(state.range(0)), state);
    if (album == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (!album->Settle()) {
            state.SkipWithError("the overview page did not come back");
            return;
        }
        CBatch::m_CutList = album->EveryOtherPage();
        QGuiApplication::clipboard()->setText(QStringLiteral("Cut Selection"));
        CBatch::m_CurSelectedContent = album->Main()->GetContent(album->Main()->GetContentCount() - 1);
        state.ResumeTiming();
        album->Receiver()->Paste();
    }
    album->Settle();
}

// The pages a deletion took, put back where they stood.
void PutBack(Album& album, const QList<IContent*>& removed, const QList<int>& places)
{
    CIndexOpf* document = album.Document();
    document->Guard();
    for (int i = 0; i < removed.size(); ++i)
        album.Main()->InsertContent(places.at(i), removed.at(i), false);
    album.Main()->ContentChange();
    document->UnGuard(0);
    for (IContent* page : removed)
        page->_Release();
}

void BM_DeleteHalf(benchmark::State& state)
{
    const int pictures = int(state.range(0));
    Album* album = AlbumOf(pictures, state);
    if (album == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (!album->Settle()) {
            state.SkipWithError("the overview page did not come back");
            return;
        }
        const QList<IContent*> half = album->EveryOtherPage();
        QList<int> places;
        for (int i = 0; i < half.size(); ++i) {
            half.at(i)->_AddRef();
            places.append(2 * i);
        }
        CBatch::m_BatchSelected = half;
        CBatch::m_CurSelectedContent = half.constFirst();
        state.ResumeTiming();
        album->Receiver()->DeletePage();
        state.PauseTiming();
        const bool removed = album->Main()->GetContentCount() == pictures - half.size();
        PutBack(*album, half, places);
        if (!removed || album->Main()->GetContentCount() != pictures) {
            state.SkipWithError("the pages were not deleted and put back");
            return;
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SelectAll)->Arg(kSmall)->Arg(kLarge)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CutSelectionPaste)->Arg(kSmall)->Arg(kLarge)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteHalf)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteHalf)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then each command's growth from 5,000 to 10,000
// pages (fastest repetition of each) against the goal, in wall-clock time and
// in the processor time of the benchmark's thread: on a busy machine the
// second shows the command's own work without the time other programs had
// the core.
class GrowthReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (rest.empty())
            return;
        Best& best = m_Best[kind][std::stoi(rest)];
        KeepSmaller(best.wall, SecondsOf(run));
        KeepSmaller(best.thread, run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void Summary() override
    {
        for (const auto& [kind, times] : m_Best) {
            const auto small = times.find(kSmall);
            const auto large = times.find(kLarge);
            if (small == times.end() || large == times.end() || small->second.wall <= 0.0
                || small->second.thread <= 0.0)
                continue;
            std::printf("%s: %.3f ms for 5,000 pages, %.3f ms for 10,000: %.2f times; processor time %.3f ms, "
                        "%.3f ms: %.2f times (goal: at most %.1f)\n",
                        kind.c_str(), small->second.wall * 1e3, large->second.wall * 1e3,
                        large->second.wall / small->second.wall, small->second.thread * 1e3,
                        large->second.thread * 1e3, large->second.thread / small->second.thread, kGoal);
        }
    }

private:
    struct Best
    {
        double wall = 0.0;
        double thread = 0.0;
    };

    // benchmark -> pages -> fastest seconds
    std::map<std::string, std::map<int, Best>> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_pageclipboard", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.StartTurning(argc, argv))
        return 1;
    const QList<QByteArray> pictures = BenchSupport::SmallPictures(kPictureColours);
    s_Folders[0] = program.SandboxPath(QStringLiteral("Small"));
    s_Folders[1] = program.SandboxPath(QStringLiteral("Large"));
    if (!BenchSupport::WritePictures(s_Folders[0], kSmall, pictures)
        || !BenchSupport::WritePictures(s_Folders[1], kLarge, pictures)) {
        std::fprintf(stderr, "bench_pageclipboard: cannot write the pictures\n");
        return 1;
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    s_Album.frame = std::make_unique<CMainFrame>(&program.Application());
    mainFrame = s_Album.frame.get();
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    mainFrame = nullptr;
    s_Album.frame.reset();
    benchmark::Shutdown();
    return 0;
}
