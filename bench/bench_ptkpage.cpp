// Picture pages: an album page that is a bare 12-megapixel photo (4000 x 3000
// JPEG). First the load the load thread does for a 960 x 720 page widget,
// against a plain QImageReader decoding the same file at that size in the
// same iteration. Then the memory of a book view whose page caches are full
// of such pages: an album of 40 of them turned through spread by spread. At
// the end the run prints the load as a multiple of the plain reader and the
// resident size after the last turn.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLatin1Char>
#include <QList>
#include <QMutexLocker>
#include <QObject>
#include <QSize>
#include <QString>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPrestreamer.h"
#include "model/CGeometry.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"
#include "pagekinds/CpfToc.h"
#include "ptkpage/CpwPtk.h"

namespace {

using BenchSupport::AtRest;
using BenchSupport::BookWindow;
using BenchSupport::kPhotoSize;
using BenchSupport::LoadsSettled;
using BenchSupport::ServeUntil;

constexpr QSize kWidgetSize(960, 720);
// More pages than the book's caches keep (flip 6, widgets 4, prefetch 4 and
// 10, the drawing cache and the faces), so that they all fill.
constexpr int kAlbumPictures = 40;
// Encoding a photo takes about a second; the others are links to these.
constexpr int kDistinctPhotos = 4;
// The book view's size whose page widgets come out at kWidgetSize: the
// page size follows the book geometry, which divides the view.
constexpr int kViewWidth = 2172;
constexpr int kViewHeight = 896;
// A turn takes 200 ms, and the loads after it a few 12-megapixel decodes.
constexpr int kSettleLimitMs = 30000;

// The folder of the album; its first picture is the photo timed.
QString s_Folder;

QString PicturePath(int index)
{
    return QStringLiteral("%1/IMG_%2.jpg").arg(s_Folder).arg(index, 5, 10, QLatin1Char('0'));
}

// The album's pictures: kDistinctPhotos photos, the rest hard links to them
// (copies where the file system has no links), so that writing them is quick
// and every page is still a file of its own.
bool WriteAlbum()
{
    if (!QDir().mkpath(s_Folder))
        return false;
    for (int i = 0; i < kAlbumPictures; ++i) {
        const QString path = PicturePath(i);
        if (i < kDistinctPhotos) {
            if (!BenchSupport::WritePhoto(path, i))
                return false;
            continue;
        }
        const QString source = PicturePath(i % kDistinctPhotos);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) != 0
            && !QFile::copy(source, path))
            return false;
    }
    return true;
}

// The picture page's load as the load thread does it, on a page widget of
// kWidgetSize without page object, and the least any way can do: a plain
// reader decoding the same file at that size. Each iteration does both, one
// after the other, so that a change of load on a shared machine weighs on
// both alike; the counters are the average of each (load_ms, reader_ms) and
// their ratio.
void BM_PicturePageVersusReader(benchmark::State& state)
{
    const QString photo = PicturePath(0);
    CpwPtk page(nullptr);
    page.setGeometry(0, 0, kWidgetSize.width(), kWidgetSize.height());
    qint64 loadNanoseconds = 0;
    qint64 readerNanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        page.CleanWidgetList();
        page.m_PicturePage = false;
        page.OpenPtkFile(photo);
        const qint64 loaded = clock.nsecsElapsed();

        QImageReader reader(photo);
        reader.setScaledSize(kWidgetSize);
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
        readerNanoseconds += clock.nsecsElapsed() - loaded;
        loadNanoseconds += loaded;

        const CItem* item = page.ItemCount() == 1 ? page.Item(0) : nullptr;
        if (item == nullptr || item->m_Type != CItem::eImage
            || static_cast<const CImageItem*>(item)->m_Picture.size() != kWidgetSize
            || QSize(page.m_PageWidth, page.m_PageHeight) != kPhotoSize) {
            state.SkipWithError("the picture page did not load one picture of the widget's size");
            break;
        }
        if (picture.size() != kWidgetSize) {
            state.SkipWithError("the reader did not decode the photo");
            break;
        }
    }
    const double runs = double(state.iterations());
    if (runs > 0 && readerNanoseconds > 0) {
        state.counters["load_ms"] = double(loadNanoseconds) * 1e-6 / runs;
        state.counters["reader_ms"] = double(readerNanoseconds) * 1e-6 / runs;
        state.counters["ratio"] = double(loadNanoseconds) / double(readerNanoseconds);
    }
}
BENCHMARK(BM_PicturePageVersusReader)->Unit(benchmark::kMillisecond)->UseRealTime();

// Whether the prefetcher has finished its walk around the open spread: the
// walk planned and both its rings passed. Every page of the walk ends it
// loaded or known unloadable (a contents or index page's picture comes back
// unloadable), so a walk that stops short of its end is a fault.
bool WalkDone(const BookWindow& window)
{
    const CPrestreamer* prefetch = window.view.m_pPrestreamer;
    return prefetch == nullptr
           || (prefetch->m_Planned != 0 && prefetch->m_PrimaryPosition > prefetch->m_PrimaryCount
               && prefetch->m_SecondaryPosition > prefetch->m_Total);
}

// Whether the loads around the open spread have settled: the load thread
// idle with nothing queued, and the prefetcher's walk done.
bool Settled(const BookWindow& window)
{
    return LoadsSettled() && WalkDone(window);
}

// What the book's pages hold once the turns are over: page widgets (made and
// loaded), page pictures, the entries of the view's caches and the bytes of
// the pictures behind them.
struct Census
{
    int widgets = 0;
    int loaded = 0;
    int pictures = 0;
    int cached = 0;
    QSize widgetSize;
    qint64 itemBytes = 0;
    qint64 pageImageBytes = 0;
    qint64 pagePictureBytes = 0;
};

Census TakeCensus(BookWindow& window)
{
    Census census;
    CFlipdoc* flipdoc = window.document->GetFlipdoc();
    for (int p = 0; p < flipdoc->m_PageCount; ++p) {
        CP* page = flipdoc->GetPage(p);
        if (page == nullptr)
            continue;
        if (page->m_Image != nullptr) {
            ++census.pictures;
            census.pagePictureBytes += page->m_Image->GetImage()->sizeInBytes();
        }
        if (page->m_Widget == nullptr)
            continue;
        ++census.widgets;
        if (page->m_Widget->m_LoadStatus == eLoaded)
            ++census.loaded;
        auto* ptk = qobject_cast<CpwPtk*>(page->m_Widget);
        if (ptk == nullptr)
            continue;
        QMutexLocker lock(&ptk->ItemsLock());
        census.pageImageBytes += ptk->m_PageImage.sizeInBytes();
        for (int i = 0; i < ptk->ItemCount(); ++i) {
            const CItem* item = ptk->Item(i);
            if (item != nullptr && item->m_Type == CItem::eImage)
                census.itemBytes += static_cast<const CImageItem*>(item)->m_Picture.sizeInBytes();
        }
        if (ptk->m_PicturePage && !census.widgetSize.isValid())
            census.widgetSize = QSize(ptk->width(), ptk->height());
    }
    if (window.view.m_pCacheOwners != nullptr) {
        for (QObject* owner : std::as_const(*window.view.m_pCacheOwners)) {
            if (const auto* cache = qobject_cast<const CCache*>(owner))
                census.cached += cache->Count();
        }
    }
    return census;
}

// Once per repetition, in a fresh album window: the album of kAlbumPictures
// photos opened and turned to every spread in order, the loads and the
// prefetch settled after each turn. Then the resident size (rss_MiB), its
// peak from the open on (peak_MiB, when the kernel lets the peak be reset),
// the resident size before (start_MiB), the page widget's size, the census
// of what the pages hold and the most page pictures and widgets held after
// any turn. The time is that of the whole walk.
void BM_AlbumMemory(benchmark::State& state)
{
    double start = 0.0;
    double peak = -1.0;
    double resident = 0.0;
    int turns = 0;
    // The most page pictures and widgets held after any one turn.
    int mostPictures = 0;
    int mostWidgets = 0;
    Census census;
    QSize geometryWidget;
    for (auto _ : state) {
        auto window = std::make_unique<BookWindow>(kViewWidth, kViewHeight);
        malloc_trim(0);
        start = BenchSupport::StatusMiB("VmRSS");
        const bool peakReset = BenchSupport::ResetPeak();
        QElapsedTimer clock;
        clock.start();
        if (!window->Visible() || !window->Open(s_Folder) || window->Pictures() != kAlbumPictures) {
            state.SkipWithError("the album did not open in the book view");
            break;
        }
        BookWindow& book = *window;
        if (!ServeUntil([&book] { return Settled(book); }, kSettleLimitMs)) {
            state.SkipWithError("the loads at the front cover did not settle");
            break;
        }
        const int pages = book.view.m_PageCount;
        const char* error = nullptr;
        turns = 0;
        mostPictures = 0;
        mostWidgets = 0;
        // An odd page and the even one after it make a spread.
        for (int target = 1; target < pages && error == nullptr; target += 2) {
            if (book.view.FlipToPage(target, -1, false, false) != 1)
                error = "a turn did not start";
            else if (!ServeUntil([&book] { return AtRest(book); }, kSettleLimitMs))
                error = "a turn did not come to rest";
            else if (!ServeUntil([&book] { return Settled(book); }, kSettleLimitMs))
                error = "the loads after a turn did not settle";
            else if (book.view.m_PresentedRightPage != CCustomFlipview::SpreadPage(target))
                error = "a turn landed at another spread";
            else
                ++turns;
            if (error == nullptr) {
                const Census now = TakeCensus(book);
                mostPictures = std::max(mostPictures, now.pictures);
                mostWidgets = std::max(mostWidgets, now.widgets);
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        if (peakReset)
            peak = BenchSupport::StatusMiB("VmHWM");
        resident = BenchSupport::StatusMiB("VmRSS");
        if (error != nullptr) {
            state.SkipWithError(error);
            break;
        }
        census = TakeCensus(book);
        const CGeometry* geometry = book.document->GetFlipdoc()->m_Geometry;
        geometryWidget = QSize(geometry->m_WidgetWidth, geometry->m_WidgetHeight);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["start_MiB"] = start;
    state.counters["rss_MiB"] = resident;
    // Without it the kernel would not let the run reset the peak.
    if (peak >= 0.0)
        state.counters["peak_MiB"] = peak;
    state.counters["turns"] = turns;
    state.counters["widget_w"] = census.widgetSize.isValid() ? census.widgetSize.width() : geometryWidget.width();
    state.counters["widget_h"] = census.widgetSize.isValid() ? census.widgetSize.height() : geometryWidget.height();
    state.counters["widgets"] = census.widgets;
    state.counters["loaded"] = census.loaded;
    state.counters["pictures"] = census.pictures;
    state.counters["cached"] = census.cached;
    state.counters["most_pictures"] = mostPictures;
    state.counters["most_widgets"] = mostWidgets;
    state.counters["item_MiB"] = double(census.itemBytes) / kMiB;
    state.counters["pageimg_MiB"] = double(census.pageImageBytes) / kMiB;
    state.counters["pagepic_MiB"] = double(census.pagePictureBytes) / kMiB;
}
BENCHMARK(BM_AlbumMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The long album: kLongAlbumPictures pages, links to the same photos.
constexpr int kLongAlbumPictures = 1000;
// An overview page decodes its dozens of thumbnails from the photos, some
// seconds each, and the walk may take ten of them.
constexpr int kWalkLimitMs = 180000;
QString s_LongFolder;

bool WriteLongAlbum()
{
    if (!QDir().mkpath(s_LongFolder))
        return false;
    for (int i = 0; i < kLongAlbumPictures; ++i) {
        const QString source = PicturePath(i % kDistinctPhotos);
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(s_LongFolder).arg(i, 5, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) != 0
            && !QFile::copy(source, path))
            return false;
    }
    return true;
}

bool IsContentsPage(CP* page)
{
    return page != nullptr && page->m_Content != nullptr
           && dynamic_cast<CpfToc*>(page->m_Content->GetPageFactory()) != nullptr;
}

// Where the prefetcher's walk stands: the pages its two caches hold, and
// whether one of them is a contents page.
struct WalkCensus
{
    int pages = 0;
    bool contents = false;
    int lowest = -1;
    int highest = -1;
};

WalkCensus TakeWalkCensus(BookWindow& window)
{
    WalkCensus census;
    const CPrestreamer* prefetch = window.view.m_pPrestreamer;
    CFlipdoc* flipdoc = window.document->GetFlipdoc();
    if (prefetch == nullptr)
        return census;
    for (int p = 0; p < flipdoc->m_PageCount; ++p) {
        CP* page = flipdoc->GetPage(p);
        if (page == nullptr
            || !(prefetch->m_pPrimaryCache->Exists(page) || prefetch->m_pSecondaryCache->Exists(page)))
            continue;
        ++census.pages;
        census.lowest = census.lowest < 0 ? p : std::min(census.lowest, p);
        census.highest = std::max(census.highest, p);
        census.contents = census.contents || IsContentsPage(page);
    }
    return census;
}

// The album's contents page: it follows the cover and the overview pages.
int ContentsPage(BookWindow& window)
{
    CFlipdoc* flipdoc = window.document->GetFlipdoc();
    for (int p = 0; p < flipdoc->m_PageCount && p < kLongAlbumPictures / 10; ++p) {
        if (IsContentsPage(flipdoc->GetPage(p)))
            return p;
    }
    return -1;
}

// The prefetcher's walk around a spread of the long album, timed from the
// book at rest there to the walk's end (both rings passed, nothing loading).
// Argument 0: the spread of the contents page, whose walk passes that page
// and the last overview pages; argument 1: the last spread, whose walk runs
// off the album's end. Each iteration opens the album in a fresh window and
// turns (untimed) to the spread. Counters: the spread (its right page), the
// pages its caches hold (walk_pages), the lowest and highest of them, and
// whether the contents page is among them (contents).
void BM_PrefetchWalk(benchmark::State& state)
{
    const bool atEnd = state.range(0) == 1;
    WalkCensus census;
    int spread = 0;
    for (auto _ : state) {
        auto window = std::make_unique<BookWindow>(kViewWidth, kViewHeight);
        BookWindow& book = *window;
        if (!book.Visible() || !book.Open(s_LongFolder) || book.Pictures() != kLongAlbumPictures) {
            state.SkipWithError("the long album did not open in the book view");
            break;
        }
        const int target = atEnd ? book.view.m_PageCount - 1 : ContentsPage(book);
        if (target < 0) {
            state.SkipWithError("the long album has no contents page");
            break;
        }
        if (book.view.FlipToPage(target, -1, false, false) != 1
            || !ServeUntil([&book] { return AtRest(book); }, kSettleLimitMs)) {
            state.SkipWithError("the turn to the spread did not come to rest");
            break;
        }
        spread = book.view.m_PresentedRightPage;
        QElapsedTimer clock;
        clock.start();
        const bool done = ServeUntil([&book] { return Settled(book); }, kWalkLimitMs);
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        census = TakeWalkCensus(book);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done) {
            state.SkipWithError("the prefetcher's walk did not reach its end");
            break;
        }
        if (!atEnd && !census.contents) {
            state.SkipWithError("the walk around the contents page did not take it");
            break;
        }
    }
    state.counters["spread"] = spread;
    state.counters["walk_pages"] = census.pages;
    state.counters["lowest"] = census.lowest;
    state.counters["highest"] = census.highest;
    state.counters["contents"] = census.contents ? 1 : 0;
}
BENCHMARK(BM_PrefetchWalk)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// Prints the runs as usual, then the picture page's load as a multiple of
// the plain reader's (the repetition with the lowest ratio) and the memory
// of the turned album (the repetition with the largest resident size).
class PictureReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string&, const Run& run) override
    {
        if (kind == "BM_PicturePageVersusReader") {
            double ratio = 0.0;
            double load = 0.0;
            double reader = 0.0;
            if (CounterOf(run, "ratio", &ratio) && CounterOf(run, "load_ms", &load)
                && CounterOf(run, "reader_ms", &reader) && KeepSmaller(m_Ratio, ratio)) {
                m_LoadMs = load;
                m_ReaderMs = reader;
            }
        } else if (kind == "BM_PrefetchWalk") {
            double spread = 0.0;
            double pages = 0.0;
            double contents = 0.0;
            if (CounterOf(run, "spread", &spread) && CounterOf(run, "walk_pages", &pages)
                && CounterOf(run, "contents", &contents)) {
                Walk& walk = m_Walks[int(spread)];
                walk.pages = int(pages);
                walk.contents = contents > 0.0;
                const double ms = SecondsOf(run) * 1000.0;
                walk.slowestMs = std::max(walk.slowestMs, ms);
                walk.fastestMs = walk.fastestMs < 0.0 ? ms : std::min(walk.fastestMs, ms);
            }
        } else if (kind == "BM_AlbumMemory") {
            double resident = 0.0;
            if (!CounterOf(run, "rss_MiB", &resident) || resident < m_Memory["rss_MiB"])
                return;
            for (const char* counter : {"rss_MiB", "peak_MiB", "start_MiB", "turns", "widget_w", "widget_h",
                                        "widgets", "loaded", "pictures", "cached", "most_pictures", "most_widgets", "item_MiB", "pageimg_MiB",
                                        "pagepic_MiB"}) {
                double value = 0.0;
                if (CounterOf(run, counter, &value))
                    m_Memory[counter] = value;
            }
        }
    }

    void Summary() override
    {
        for (const auto& [spread, walk] : m_Walks)
            std::printf("prefetch walk of the %d-picture album at the spread of page %d: done in %.0f to %.0f ms, "
                        "%d pages in its caches%s\n",
                        kLongAlbumPictures, spread, walk.fastestMs, walk.slowestMs, walk.pages,
                        walk.contents ? ", the contents page among them" : "");
        if (m_Ratio > 0.0)
            std::printf("picture page %.1f ms, reader at page size %.1f ms, ratio %.2f (goal: at most 1.2)\n",
                        m_LoadMs, m_ReaderMs, m_Ratio);
        if (m_Memory.count("rss_MiB") == 0)
            return;
        std::printf("album of %d picture pages of %dx%d turned to every spread (%d turns, page widgets %d x %d): "
                    "resident %.1f MiB (goal: under 300 MiB)",
                    kAlbumPictures, kPhotoSize.width(), kPhotoSize.height(), int(m_Memory["turns"]),
                    int(m_Memory["widget_w"]), int(m_Memory["widget_h"]), m_Memory["rss_MiB"]);
        if (m_Memory.count("peak_MiB") != 0)
            std::printf(", peak %.1f MiB", m_Memory["peak_MiB"]);
        std::printf(", %.1f MiB before the open\n", m_Memory["start_MiB"]);
        std::printf("held after the last turn: %d page widgets (%d loaded), %d page pictures, %d cache entries; "
                    "item pictures %.1f MiB, widgets' page images %.1f MiB, page pictures %.1f MiB\n",
                    int(m_Memory["widgets"]), int(m_Memory["loaded"]), int(m_Memory["pictures"]),
                    int(m_Memory["cached"]), m_Memory["item_MiB"], m_Memory["pageimg_MiB"],
                    m_Memory["pagepic_MiB"]);
        std::printf("most held after any turn: %d page pictures, %d page widgets\n", int(m_Memory["most_pictures"]),
                    int(m_Memory["most_widgets"]));
    }

private:
    struct Walk
    {
        int pages = 0;
        bool contents = false;
        double fastestMs = -1.0;
        double slowestMs = 0.0;
    };
    // spread -> the walks timed there
    std::map<int, Walk> m_Walks;
    // The repetition of BM_PicturePageVersusReader with the lowest ratio.
    double m_Ratio = 0.0;
    double m_LoadMs = 0.0;
    double m_ReaderMs = 0.0;
    // counter -> value in the repetition with the largest resident size
    std::map<std::string, double> m_Memory;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_ptkpage", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.StartTurning(argc, argv))
        return 1;

    s_Folder = program.SandboxPath(QStringLiteral("Pictures"));
    if (!WriteAlbum()) {
        std::fprintf(stderr, "bench_ptkpage: cannot write the %d photos into %s\n", kAlbumPictures,
                     qPrintable(s_Folder));
        return 1;
    }
    std::printf("%d photos of %dx%d (%d distinct, %.1f MiB of JPEG each), book view %d x %d\n", kAlbumPictures,
                kPhotoSize.width(), kPhotoSize.height(), kDistinctPhotos,
                double(QFileInfo(PicturePath(0)).size()) / (1024.0 * 1024.0), kViewWidth, kViewHeight);

    s_LongFolder = program.SandboxPath(QStringLiteral("Long album"));
    if (!WriteLongAlbum()) {
        std::fprintf(stderr, "bench_ptkpage: cannot write the %d pictures into %s\n", kLongAlbumPictures,
                     qPrintable(s_LongFolder));
        return 1;
    }

    PictureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
