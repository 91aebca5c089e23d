// How soon the book fills in after a turn, against the decodes it needs: the
// first overview page of a 10,000-picture album of small photos, and a
// spread of two 12-megapixel photos, each turned to from the front cover of
// an album just opened, in the real book view with the program's idle tick.
// Each iteration also decodes the same pictures back to back on the GUI
// thread, so that the ratio is taken in one run under one load. And the
// first frame a key press shows while such a page loads. And an album of
// large progressive photos opened to its first spread, against the same
// thumbnails read by a bare Qt reader on every core.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QList>
#include <QMutexLocker>
#include <QSize>
#include <QString>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"
#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CLoadThread.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/CustomEvents.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipGL.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CGeometry.h"
#include "model/IContent.h"
#include "pagekinds/COverViewWidget.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CpfImage.h"
#include "pagekinds/CwOverview.h"

namespace {

constexpr int kSmallPictures = 10000;
// Small photos: 2 megapixels, photo-like, so that a thumbnail costs a real
// decode (plain-coloured 64 x 48 pictures decode in microseconds).
constexpr QSize kSmallPhotoSize(1600, 1200);
constexpr int kPhotos = 40;
constexpr int kDistinctPhotos = 4;
// A full-HD screen, where the overview page holds 80 thumbnails.
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
constexpr int kTurnLimitMs = 10000;
constexpr int kLoadLimitMs = 120000;

using BenchSupport::AtRest;
using BenchSupport::BookWindow;

QString s_SmallFolder;
QString s_PhotoFolder;

QString PicturePath(const QString& folder, int index)
{
    return QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(index, 5, 10, QLatin1Char('0'));
}

QString PhotoPath(int index)
{
    return PicturePath(s_PhotoFolder, index);
}

// A folder of count pictures: kDistinctPhotos photos (12 MP, or scaled down
// to small), the rest hard links to them (copies where the file system has
// none): quick to write, and every page still a file of its own.
bool WritePhotos(const QString& folder, int count, QSize small)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        const QString path = PicturePath(folder, i);
        if (i < kDistinctPhotos) {
            if (!BenchSupport::WritePhoto(path, i))
                return false;
            if (small.isValid()) {
                const QImage scaled = QImage(path).scaled(small, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                if (scaled.isNull() || !scaled.save(path, "jpeg", 90))
                    return false;
            }
            continue;
        }
        const QString source = PicturePath(folder, i % kDistinctPhotos);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) != 0
            && !QFile::copy(source, path))
            return false;
    }
    return true;
}

// Large progressive photos as modern cameras write them: 17.9 megapixels at
// quality 100, about 100 MiB of coefficients each when decoded whole.
constexpr int kLargePhotos = 30;
constexpr QSize kLargePhotoSize(5640, 3172);

// A folder of count copies (hard links where it can) of one large
// progressive photo.
bool WriteLargePhotos(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString first = PicturePath(folder, 0);
    if (!BenchSupport::WritePhoto(first, 0, true, kLargePhotoSize, 100))
        return false;
    for (int i = 1; i < count; ++i) {
        const QString path = PicturePath(folder, i);
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) != 0
            && !QFile::copy(first, path))
            return false;
    }
    return true;
}

// Serves events until done answers true, promptly (see BookWindow.h).
template <typename Done>
bool ServeUntil(Done done, int limitMs)
{
    return BenchSupport::ServeUntil(done, limitMs, true);
}

bool PageLoaded(BookWindow& window, int number)
{
    CP* page = window.document->GetFlipdoc()->GetPage(number);
    return page != nullptr && page->m_Widget != nullptr && page->m_Widget->m_LoadStatus == eLoaded;
}

bool IsPicturePage(BookWindow& window, int number)
{
    CP* page = window.document->GetFlipdoc()->GetPage(number);
    return page != nullptr && page->m_Content != nullptr
           && dynamic_cast<CpfImage*>(page->m_Content->GetPageFactory()) != nullptr;
}

// The first spread whose two pages are pictures: its right (even) page.
int FirstPhotoSpread(BookWindow& window)
{
    for (int right = 2; right < window.view.m_PageCount; right += 2) {
        if (IsPicturePage(window, right - 1) && IsPicturePage(window, right))
            return right;
    }
    return -1;
}

// The picture files a page of the album shows, in album order: the pictures
// follow the cover and the special pages, one a page.
int FirstPicturePage(BookWindow& window)
{
    for (int p = 0; p < window.view.m_PageCount; ++p) {
        if (IsPicturePage(window, p))
            return p;
    }
    return -1;
}

// The files and cell sizes of the overview page's thumbnails; none when the
// page has no entries.
QList<std::pair<QString, QSize>> ThumbnailReads(BookWindow& window, int number)
{
    QList<std::pair<QString, QSize>> reads;
    CP* page = window.document->GetFlipdoc()->GetPage(number);
    auto* overview = page ? dynamic_cast<CwOverview*>(page->m_Widget) : nullptr;
    COverViewWidget* list = overview ? overview->OverviewWidget() : nullptr;
    if (list == nullptr)
        return reads;
    for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
        auto* thumbnail = static_cast<CThumbnail*>(entry);
        reads.append({thumbnail->m_CacheKey, thumbnail->rect().size()});
    }
    return reads;
}

// The overview page's thumbnails decoded back to back, each the way its pass
// reads it (at the size of its cell, fitted); the count through the argument.
qint64 DecodeThumbnails(BookWindow& window, int number, int* count)
{
    *count = 0;
    const QList<std::pair<QString, QSize>> reads = ThumbnailReads(window, number);
    QElapsedTimer clock;
    clock.start();
    for (const auto& [path, area] : reads) {
        QSize original;
        if (!CThumbnail::ReadFitted(path, area, &original).isNull())
            ++*count;
    }
    return clock.nsecsElapsed();
}

// The overview page's thumbnails as a bare Qt program reads a grid of them:
// each file through a QImageReader scaled to its cell's fit, on as many
// workers as the machine has cores. The count through the argument.
qint64 BareThumbnails(BookWindow& window, int number, int* count)
{
    *count = 0;
    const QList<std::pair<QString, QSize>> reads = ThumbnailReads(window, number);
    std::atomic<int> read{0};
    QThreadPool workers;
    workers.setMaxThreadCount(QThread::idealThreadCount());
    QElapsedTimer clock;
    clock.start();
    for (const auto& [path, area] : std::as_const(reads)) {
        workers.start([path = path, area = area, &read] {
            QImageReader reader(path);
            reader.setScaledSize(CThumbnail::FitSize(reader.size(), area));
            if (!reader.read().isNull())
                ++read;
        });
    }
    workers.waitForDone();
    *count = read;
    return clock.nsecsElapsed();
}

// The photos decoded back to back at the page size, as a picture page reads
// its picture (straight at the size it is shown).
qint64 DecodePhotos(const QList<int>& pictures, QSize pageSize)
{
    QElapsedTimer clock;
    clock.start();
    for (int index : pictures) {
        QImageReader reader(PhotoPath(index));
        reader.setScaledSize(reader.size().scaled(pageSize, Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
    }
    return clock.nsecsElapsed();
}

// What one turn from the front cover to a spread measured.
struct Fill
{
    const char* error = nullptr;
    double turnMs = 0.0;
    double fillMs = 0.0;
    double decodeMs = 0.0;
    int decodes = 0;
    int passes = 0;
    // Processor time, which the other programs on the machine do not
    // lengthen: the whole program's while the page fills (the load thread,
    // the GUI thread's steps and all else), the GUI thread's for the decodes.
    double fillCpuMs = 0.0;
    double decodeCpuMs = 0.0;
};

// The processor time of every thread of the program, in nanoseconds.
std::int64_t ProcessNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// With onePerPass, every load pass ends after its first piece (one batch of
// thumbnails read at once), as each did before passes went on until a
// request waits; the usual length again when it goes.
class PassLength
{
public:
    explicit PassLength(bool onePerPass)
    {
        CLoadThread::SetPassShowsAfter(onePerPass ? 0 : CLoadThread::kPassShowsAfterMs);
    }
    ~PassLength() { CLoadThread::SetPassShowsAfter(CLoadThread::kPassShowsAfterMs); }
    PassLength(const PassLength&) = delete;
    PassLength& operator=(const PassLength&) = delete;
};

// Counts the load passes that end: each posts 1113 to the application object.
class PassCounter : public QObject
{
public:
    PassCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PassCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    PassCounter(const PassCounter&) = delete;
    PassCounter& operator=(const PassCounter&) = delete;

    int m_Passes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == CustomEvent::StartIdleTimer)
            ++m_Passes;
        return false;
    }
};

// A fresh album window on the folder (nothing loaded, the thumbnail cache
// emptied), turned from its front cover right away: to its first overview
// page (photos false), timed until that page is complete, or to its first
// spread of two photos, timed until both are. Times the turn to rest and from
// there until complete, then decodes the same pictures back to back.
Fill TurnAndFill(const QString& folder, int pictures, bool photos)
{
    Fill fill;
    CThumbnailCache::clear();
    auto window = std::make_unique<BookWindow>(kViewWidth, kViewHeight);
    BookWindow& book = *window;
    if (!book.Visible() || !book.Open(folder) || book.Pictures() != pictures) {
        fill.error = "the album did not open in the book view";
        return fill;
    }
    IContent* overview = book.document->GetThumbnailContent();
    const int target = photos ? FirstPhotoSpread(book) : (overview ? overview->getAuxData() : -1);
    if (target < 0) {
        fill.error = "the album has no such page";
        return fill;
    }
    const int right = CCustomFlipview::SpreadPage(target);
    const QList<int> pages = photos ? QList<int>{right - 1, right} : QList<int>{target};
    QElapsedTimer clock;
    clock.start();
    if (book.view.FlipToPage(target, -1, false, false) != 1
        || !ServeUntil([&book] { return AtRest(book); }, kTurnLimitMs)) {
        fill.error = "the turn did not come to rest";
        return fill;
    }
    const qint64 landed = clock.nsecsElapsed();
    const auto complete = [&book, &pages] {
        return std::all_of(pages.begin(), pages.end(), [&book](int page) { return PageLoaded(book, page); });
    };
    PassCounter passes;
    const std::int64_t cpuAtRest = ProcessNanoseconds();
    if (!ServeUntil(complete, kLoadLimitMs)) {
        fill.error = "the page did not finish loading";
        return fill;
    }
    fill.turnMs = double(landed) * 1e-6;
    fill.fillMs = double(clock.nsecsElapsed() - landed) * 1e-6;
    fill.passes = passes.m_Passes;
    fill.fillCpuMs = double(ProcessNanoseconds() - cpuAtRest) * 1e-6;
    const std::int64_t cpuBeforeDecodes = BenchSupport::ThreadNanoseconds();
    qint64 decode = 0;
    if (photos) {
        const int first = FirstPicturePage(book);
        const CGeometry* geometry = book.document->GetFlipdoc()->m_Geometry;
        decode = DecodePhotos({pages.at(0) - first, pages.at(1) - first},
                              QSize(geometry->m_WidgetWidth, geometry->m_WidgetHeight));
        fill.decodes = 2;
    } else {
        decode = DecodeThumbnails(book, target, &fill.decodes);
    }
    fill.decodeMs = double(decode) * 1e-6;
    fill.decodeCpuMs = double(BenchSupport::ThreadNanoseconds() - cpuBeforeDecodes) * 1e-6;
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fill;
}

// Argument 0: the first overview page of the album of 10,000 small photos;
// 1: the first spread of two 12-megapixel photos; 2: the overview page again,
// each load pass ending after one batch. The time is from the book
// at rest there until the page or spread is complete (fill_ms); counters: the turn
// (turn_ms), the same pictures decoded back to back (decode_ms, decodes) and
// fill / decode (ratio).
void BM_FillAfterTurn(benchmark::State& state)
{
    const bool photos = state.range(0) == 1;
    // 2: the overview page with every pass ending after one batch, for
    // comparison in the same run.
    const PassLength length(state.range(0) == 2);
    Fill fill;
    double ratio = 0.0;
    for (auto _ : state) {
        fill = photos ? TurnAndFill(s_PhotoFolder, kPhotos, true) : TurnAndFill(s_SmallFolder, kSmallPictures, false);
        if (fill.error != nullptr) {
            state.SkipWithError(fill.error);
            return;
        }
        state.SetIterationTime(fill.fillMs * 1e-3);
        ratio = fill.decodeMs > 0.0 ? fill.fillMs / fill.decodeMs : 0.0;
    }
    state.counters["turn_ms"] = fill.turnMs;
    state.counters["fill_ms"] = fill.fillMs;
    state.counters["decode_ms"] = fill.decodeMs;
    state.counters["decodes"] = fill.decodes;
    state.counters["passes"] = fill.passes;
    state.counters["fill_cpu_ms"] = fill.fillCpuMs;
    state.counters["decode_cpu_ms"] = fill.decodeCpuMs;
    state.counters["cpu_ratio"] = fill.decodeCpuMs > 0.0 ? fill.fillCpuMs / fill.decodeCpuMs : 0.0;
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_FillAfterTurn)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// What opening an album and its opening turn measured.
struct Opening
{
    const char* error = nullptr;
    // From the album's opening: the opening turn's start, the book at rest
    // on the first spread, and that spread complete.
    double turnStartMs = 0.0;
    double landedMs = 0.0;
    double completeMs = 0.0;
    // The spread's pictures decoded back to back at their shown size.
    double decodeMs = 0.0;
    int decodes = 0;
    // The spread's thumbnails read by a bare Qt reader on every core.
    double bareMs = 0.0;
};

// How long the main window lets an album just opened show its cover before
// it turns to page 1 (its own delay; its 300 ms tick comes first).
constexpr int kOpenBookDelayMs = 200;

// A fresh album window opened on the folder (the thumbnail cache emptied), its
// cover shown, and turned to page 1 after kOpenBookDelayMs at the album's own
// speed, as the main window opens a book: timed from the opening until the
// first spread is complete. Then the spread's pictures decoded back to back,
// each as its load reads it: an overview page's thumbnails at their cells'
// size, a picture page's photo at the page size.
Opening OpenToFirstSpread(const QString& folder, int pictures)
{
    Opening opening;
    CThumbnailCache::clear();
    auto window = std::make_unique<BookWindow>(kViewWidth, kViewHeight);
    BookWindow& book = *window;
    if (!book.Visible()) {
        opening.error = "the window did not show";
        return opening;
    }
    QElapsedTimer clock;
    clock.start();
    if (book.provider->OpenFolder(folder) != 1) {
        opening.error = "the album did not open";
        return opening;
    }
    book.document->SetContentProvider(book.provider.get());
    QCoreApplication::sendPostedEvents(&book.view);
    book.view.repaint();
    if (book.Pictures() != pictures || book.view.m_PresentedRightPage != 0) {
        opening.error = "the album did not open at its cover";
        return opening;
    }
    BenchSupport::ServeUntil([&clock] { return clock.elapsed() >= kOpenBookDelayMs; }, kTurnLimitMs);
    opening.turnStartMs = double(clock.nsecsElapsed()) * 1e-6;
    if (book.view.FlipToPage(1, -1, false, false) != 1
        || !ServeUntil([&book] { return AtRest(book); }, kTurnLimitMs)) {
        opening.error = "the opening turn did not come to rest";
        return opening;
    }
    opening.landedMs = double(clock.nsecsElapsed()) * 1e-6;
    const int right = CCustomFlipview::SpreadPage(1);
    QList<int> pages;
    for (int page : {right - 1, right}) {
        if (book.view.InPageRange(page))
            pages.append(page);
    }
    const auto complete = [&book, &pages] {
        return std::all_of(pages.begin(), pages.end(), [&book](int page) { return PageLoaded(book, page); });
    };
    if (!ServeUntil(complete, kLoadLimitMs)) {
        opening.error = "the first spread did not finish loading";
        return opening;
    }
    opening.completeMs = double(clock.nsecsElapsed()) * 1e-6;
    const int first = FirstPicturePage(book);
    const CGeometry* geometry = book.document->GetFlipdoc()->m_Geometry;
    qint64 decode = 0;
    for (int page : std::as_const(pages)) {
        int count = 0;
        if (IsPicturePage(book, page)) {
            QElapsedTimer photo;
            photo.start();
            QImageReader reader(PicturePath(folder, page - first));
            reader.setScaledSize(
                reader.size().scaled(QSize(geometry->m_WidgetWidth, geometry->m_WidgetHeight), Qt::KeepAspectRatio));
            const QImage picture = reader.read();
            benchmark::DoNotOptimize(picture.constBits());
            decode += photo.nsecsElapsed();
            count = 1;
        } else {
            decode += DecodeThumbnails(book, page, &count);
            int bare = 0;
            opening.bareMs += double(BareThumbnails(book, page, &bare)) * 1e-6;
        }
        opening.decodes += count;
    }
    opening.decodeMs = double(decode) * 1e-6;
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return opening;
}

QString s_SixteenFolder;
constexpr int kSixteen = 16;

QString s_LargeFolder;

// Argument 0: the album of 40 12-megapixel photos; 1: of 16 photo-like
// pictures; 2: of 30 large progressive photos. The time is from the album's
// opening until its first spread is complete after the opening turn;
// counters: when the turn started (turn_start_ms) and came to rest
// (landed_ms), the spread's pictures decoded back to back (decode_ms,
// decodes), complete / decode (ratio), the spread's thumbnails read by a
// bare Qt reader on every core (bare_ms) and the time from the book at rest
// to the complete spread against that reading (bare_ratio).
void BM_OpenToSpread(benchmark::State& state)
{
    const bool sixteen = state.range(0) == 1;
    const bool large = state.range(0) == 2;
    Opening opening;
    for (auto _ : state) {
        opening = large     ? OpenToFirstSpread(s_LargeFolder, kLargePhotos)
                  : sixteen ? OpenToFirstSpread(s_SixteenFolder, kSixteen)
                            : OpenToFirstSpread(s_PhotoFolder, kPhotos);
        if (opening.error != nullptr) {
            state.SkipWithError(opening.error);
            return;
        }
        state.SetIterationTime(opening.completeMs * 1e-3);
    }
    state.counters["turn_start_ms"] = opening.turnStartMs;
    state.counters["landed_ms"] = opening.landedMs;
    state.counters["decode_ms"] = opening.decodeMs;
    state.counters["decodes"] = opening.decodes;
    state.counters["ratio"] = opening.decodeMs > 0.0 ? opening.completeMs / opening.decodeMs : 0.0;
    state.counters["bare_ms"] = opening.bareMs;
    state.counters["bare_ratio"] =
        opening.bareMs > 0.0 ? std::max(0.0, opening.completeMs - opening.landedMs) / opening.bareMs : 0.0;
}
BENCHMARK(BM_OpenToSpread)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The frame number the renderer posted last and whether it has been shown.
std::pair<int, bool> LastFrame(CFlipGL* renderer)
{
    QMutexLocker lock(&renderer->m_FrameLock);
    return {renderer->m_FrameNumber, renderer->m_FrameDone == 1};
}

// Qt's global pool at count workers while it lives.
class GlobalWorkers
{
public:
    explicit GlobalWorkers(int count) : m_Was(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(count);
    }
    ~GlobalWorkers() { QThreadPool::globalInstance()->setMaxThreadCount(m_Was); }
    GlobalWorkers(const GlobalWorkers&) = delete;
    GlobalWorkers& operator=(const GlobalWorkers&) = delete;

private:
    int m_Was;
};

// A key press that turns the page (Left: forward), posted while the spread
// loads: the time from its posting until the first frame of the turn is
// shown. Argument 0: at the overview page of the small photos, 1: at the
// first spread of photos, 2: at the overview page with each load pass
// ending after one batch, 3: at the overview page of the large progressive
// photos with Qt's global pool at two workers, as on a machine of two cores;
// the key is posted once the load thread is in a pass (busy counts the
// iterations where it was).
void BM_KeyWhileLoading(benchmark::State& state)
{
    const bool photos = state.range(0) == 1;
    const bool large = state.range(0) == 3;
    const PassLength length(state.range(0) == 2);
    const GlobalWorkers workers(large ? 2 : QThreadPool::globalInstance()->maxThreadCount());
    int busy = 0;
    for (auto _ : state) {
        CThumbnailCache::clear();
        auto window = std::make_unique<BookWindow>(kViewWidth, kViewHeight);
        BookWindow& book = *window;
        if (!book.Visible() || !book.Open(photos ? s_PhotoFolder : large ? s_LargeFolder : s_SmallFolder)) {
            state.SkipWithError("the album did not open in the book view");
            return;
        }
        IContent* overview = book.document->GetThumbnailContent();
        const int target = photos ? FirstPhotoSpread(book) : (overview ? overview->getAuxData() : -1);
        if (target < 0 || book.view.FlipToPage(target, -1, false, false) != 1
            || !ServeUntil([&book] { return AtRest(book); }, kTurnLimitMs)) {
            state.SkipWithError("the turn to the spread did not come to rest");
            return;
        }
        CApp* core = CApplication::m_app;
        if (ServeUntil([core] { return !core->getLoadThreadWaiting(); }, 2000))
            ++busy;
        CFlipGL* renderer = book.view.m_pFlipGL;
        const int before = LastFrame(renderer).first;
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::postEvent(&book.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
        const bool shown = ServeUntil(
            [renderer, before] {
                const auto [frame, done] = LastFrame(renderer);
                return frame > before && done;
            },
            kTurnLimitMs);
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        ServeUntil([&book] { return AtRest(book); }, kTurnLimitMs);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!shown) {
            state.SkipWithError("the key press showed no frame");
            return;
        }
    }
    state.counters["busy"] = busy;
}
BENCHMARK(BM_KeyWhileLoading)->DenseRange(0, 3)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// Prints the runs as usual, then for each case the fastest repetition with
// its decodes and ratio, and the slowest first frame after a key press.
class PaceReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (rest.empty())
            return;
        const int index = std::stoi(rest);
        if (kind == "BM_FillAfterTurn") {
            Best& best = m_Fill[index];
            if (KeepSmaller(best.fillMs, SecondsOf(run) * 1e3)) {
                CounterOf(run, "decode_ms", &best.decodeMs);
                CounterOf(run, "turn_ms", &best.turnMs);
                CounterOf(run, "decodes", &best.decodes);
                CounterOf(run, "ratio", &best.ratio);
                CounterOf(run, "passes", &best.passes);
            }
            double cpuRatio = 0.0;
            if (CounterOf(run, "cpu_ratio", &cpuRatio))
                KeepSmaller(best.cpuRatio, cpuRatio);
        } else if (kind == "BM_KeyWhileLoading") {
            m_Key[index] = std::max(m_Key[index], SecondsOf(run) * 1e3);
        } else if (kind == "BM_OpenToSpread") {
            Best& best = m_Open[index];
            if (KeepSmaller(best.fillMs, SecondsOf(run) * 1e3)) {
                CounterOf(run, "decode_ms", &best.decodeMs);
                CounterOf(run, "landed_ms", &best.turnMs);
                CounterOf(run, "decodes", &best.decodes);
                CounterOf(run, "ratio", &best.ratio);
                CounterOf(run, "bare_ms", &best.bareMs);
                CounterOf(run, "bare_ratio", &best.bareRatio);
            }
        }
    }

    void Summary() override
    {
        static const char* const kCases[] = {"overview page of 10,000 small photos", "spread of two 12 MP photos",
                                             "overview page, one batch a pass"};
        for (const auto& [index, best] : m_Fill)
            std::printf("%s: complete %.1f ms after the turn (turn %.0f ms) in %d load passes; %d decodes back to "
                        "back %.1f ms; %.2f times (goal: at most 1.5)\n",
                        kCases[index], best.fillMs, best.turnMs, int(best.passes), int(best.decodes), best.decodeMs,
                        best.ratio);
        for (const auto& [index, best] : m_Fill)
            std::printf("%s: processor time while it fills %.2f times that of its decodes (lowest repetition)\n",
                        kCases[index], best.cpuRatio);
        static const char* const kAlbums[] = {"40 photos of 12 MP", "16 photo-like pictures",
                                              "30 progressive photos of 17.9 MP"};
        for (const auto& [index, best] : m_Open)
            std::printf("album of %s: first spread complete %.1f ms after the opening (at rest after %.0f ms); "
                        "%d decodes back to back %.1f ms; %.2f times (goal: at most 1.2); a bare reader on every "
                        "core %.1f ms, from rest to complete %.2f times that (goal: at most 1.2)\n",
                        kAlbums[index], best.fillMs, best.turnMs, int(best.decodes), best.decodeMs, best.ratio,
                        best.bareMs, best.bareRatio);
        static const char* const kKeyCases[] = {"overview page of 10,000 small photos", "spread of two 12 MP photos",
                                                "overview page, one batch a pass",
                                                "overview page of 30 large progressive photos, two cores' pool"};
        for (const auto& [index, ms] : m_Key)
            std::printf("key press while loading the %s: first frame after %.1f ms at most (goal: 50 ms)\n",
                        kKeyCases[index], ms);
    }

private:
    struct Best
    {
        double fillMs = 0.0;
        double decodeMs = 0.0;
        double turnMs = 0.0;
        double decodes = 0.0;
        double ratio = 0.0;
        double passes = 0.0;
        double cpuRatio = 0.0;
        double bareMs = 0.0;
        double bareRatio = 0.0;
    };
    std::map<int, Best> m_Fill;
    std::map<int, Best> m_Open;
    std::map<int, double> m_Key;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_pace", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.StartTurning(argc, argv))
        return 1;

    s_SmallFolder = program.SandboxPath(QStringLiteral("Pictures"));
    s_PhotoFolder = program.SandboxPath(QStringLiteral("Photos"));
    s_SixteenFolder = program.SandboxPath(QStringLiteral("Sixteen"));
    s_LargeFolder = program.SandboxPath(QStringLiteral("Large"));
    if (!WritePhotos(s_SmallFolder, kSmallPictures, kSmallPhotoSize) || !WritePhotos(s_PhotoFolder, kPhotos, QSize())
        || !WritePhotos(s_SixteenFolder, kSixteen, QSize()) || !WriteLargePhotos(s_LargeFolder, kLargePhotos)) {
        std::fprintf(stderr, "bench_pace: cannot write the pictures\n");
        return 1;
    }
    PaceReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
