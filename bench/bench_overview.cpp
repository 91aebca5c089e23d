// One overview page of 42 photo thumbnails, loaded pass by pass as the load
// thread does it but back to back, without waiting for the idle tick: the
// load-thread step (reading one picture at its thumbnail size) and the
// GUI-thread step (making the thumbnail) are timed per thumbnail, against
// the full-size path (QImage::load, then a smooth scale on the GUI thread).

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "Kernel/CThumbnailCache.h"
#include "app/Main.h"
#include "document/CFlipdoc.h"
#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/COvContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CpfOverview.h"
#include "pagekinds/CwOverview.h"

namespace {

constexpr int kThumbnails = 42;
QList<QString> s_Photos;

double Ms(qint64 ns)
{
    return double(ns) / 1.0e6;
}

// The album of the photos with its overview laid out on a 500 x 700 page.
struct OverviewAlbum
{
    OverviewAlbum()
    {
        main->_AddRef();
        for (int i = 0; i < s_Photos.size(); ++i) {
            auto* node = new CContentUrl(s_Photos.at(i), QString(), s_Photos.at(i), QStringLiteral("image/jpeg"),
                                         QString(), nullptr);
            main->AddContent(node, false);
            node->setAuxData(i + 1);
        }
        overview = COvContent::FromContent(
            kind.CreateContent(QString(), QString(), QString(), kOverviewMediaType, QString(), &kind));
        overview->CContent::_AddRef();
        main->AddListener(overview);
        overview->GetNumPages(500, 700);
        page = overview->GetPage(&doc, 1, 0);
        widget = qobject_cast<CwOverview*>(page->HoldWidget());
    }
    ~OverviewAlbum()
    {
        page->ReleaseWidget();
        main->RemoveListener(overview);
        overview->CContent::_Release();
        main->_Release();
    }

    CpfOverview kind;
    CFlipdoc doc{nullptr};
    CContent* main = new CContent(QStringLiteral("main"), nullptr);
    COvContent* overview = nullptr;
    CP* page = nullptr;
    CwOverview* widget = nullptr;
};

// The thumbnail path: each pass reads one picture already reduced, the GUI
// thread only lays it onto the picture area.
void BM_OverviewPage(benchmark::State& state)
{
    OverviewAlbum album;
    double loadMs = 0.0;
    double guiMs = 0.0;
    double guiMax = 0.0;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        delete album.widget->m_OnScreen.data();
        CThumbnailCache::clear();
        album.widget->BeforeLoading();
        state.ResumeTiming();
        QElapsedTimer timer;
        for (;;) {
            timer.start();
            const _ELoadStatus status = album.widget->ThreadedLoad(nullptr);
            const qint64 load = timer.nsecsElapsed();
            timer.start();
            album.widget->AfterLoaded();
            const qint64 gui = timer.nsecsElapsed();
            if (status != ePartlyLoaded)
                break;
            loadMs += Ms(load);
            guiMs += Ms(gui);
            guiMax = std::max(guiMax, Ms(gui));
            ++made;
        }
    }
    state.counters["load_ms_per_thumb"] = made > 0 ? loadMs / made : 0.0;
    state.counters["gui_ms_per_thumb"] = made > 0 ? guiMs / made : 0.0;
    state.counters["gui_ms_max"] = guiMax;
    state.counters["thumbs"] = double(made) / double(state.iterations());
}
BENCHMARK(BM_OverviewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full-size path: the whole picture decoded on the load thread, scaled
// to the fit on the GUI thread.
void BM_FullSizePath(benchmark::State& state)
{
    const QSize area(71, 73);
    double loadMs = 0.0;
    double guiMs = 0.0;
    double guiMax = 0.0;
    int made = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        for (const QString& path : std::as_const(s_Photos)) {
            timer.start();
            QImage full;
            full.load(path);
            const qint64 load = timer.nsecsElapsed();
            timer.start();
            const QImage scaled = full.scaled(CThumbnail::FitSize(full.size(), area), Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_RGB32);
            benchmark::DoNotOptimize(scaled.constBits());
            const qint64 gui = timer.nsecsElapsed();
            loadMs += Ms(load);
            guiMs += Ms(gui);
            guiMax = std::max(guiMax, Ms(gui));
            ++made;
        }
    }
    state.counters["load_ms_per_thumb"] = made > 0 ? loadMs / made : 0.0;
    state.counters["gui_ms_per_thumb"] = made > 0 ? guiMs / made : 0.0;
    state.counters["gui_ms_max"] = guiMax;
}
BENCHMARK(BM_FullSizePath)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_overview"))
        return 1;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    RegisterProgramServices();
    CThumbnailCache::Init(100);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (int i = 0; i < kThumbnails; ++i) {
        const QString path = sandbox.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!BenchSupport::WritePhoto(path, i)) {
            std::fprintf(stderr, "bench_overview: cannot write %s\n", qPrintable(path));
            return 1;
        }
        s_Photos << path;
    }
    std::printf("%d photos of %dx%d\n", kThumbnails, BenchSupport::kPhotoSize.width(),
                BenchSupport::kPhotoSize.height());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CThumbnailCache::clear();
    return 0;
}
