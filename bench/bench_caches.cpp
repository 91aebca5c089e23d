// Cost of the cache operations at the capacities the program uses: the page
// caches of the book view (4, 6 and 10 pages), the thumbnail pool (200
// pictures) and the background picture cache (one entry per background file).

#include <memory>
#include <vector>

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include "Kernel/CCache.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/IPagePart.h"
#include "testsupport/CountingPages.h"

namespace {

struct Pages
{
    explicit Pages(int count)
    {
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<CountingPage>());
            pictures.push_back(std::make_unique<FakePagePart>(IPagePart::ePicture, pages.back().get()));
        }
    }
    std::vector<std::unique_ptr<CountingPage>> pages;
    std::vector<std::unique_ptr<FakePagePart>> pictures;
};

// Pictures of one album folder: long paths that differ only near the end,
// the worst case for comparing them.
QString AlbumPath(int i)
{
    return QStringLiteral("/home/reader/Pictures/Holiday by the sea 2024/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

// Turning back to a page the picture cache still keeps: the caller's hold
// goes back and the page becomes the newest.
void BM_PageCacheDisposeKept(benchmark::State& state)
{
    const int capacity = int(state.range(0));
    Pages album(capacity);
    CCacheImage cache(nullptr, capacity, QStringLiteral("Bench"));
    cache.SetEnabled(true);
    for (auto& picture : album.pictures)
        cache.Dispose(picture.get());
    std::size_t next = 0;
    for (auto _ : state) {
        cache.Dispose(album.pictures[next].get());
        next = (next + 1) % album.pictures.size();
    }
    cache.ReleaseItems();
}
BENCHMARK(BM_PageCacheDisposeKept)->Arg(4)->Arg(6)->Arg(10);

// Paging through an album: every page is new to the full cache, so the
// least recently used one is dropped.
void BM_PageCacheDisposeNew(benchmark::State& state)
{
    const int capacity = int(state.range(0));
    Pages album(capacity * 2);
    CCacheImage cache(nullptr, capacity, QStringLiteral("Bench"));
    cache.SetEnabled(true);
    std::size_t next = 0;
    for (auto _ : state) {
        cache.Dispose(album.pictures[next].get());
        next = (next + 1) % album.pictures.size();
    }
    cache.ReleaseItems();
}
BENCHMARK(BM_PageCacheDisposeNew)->Arg(4)->Arg(6)->Arg(10);

// The prefetcher's cache takes page objects themselves.
void BM_PageCacheBothDisposeNew(benchmark::State& state)
{
    const int capacity = int(state.range(0));
    Pages album(capacity * 2);
    CCacheBoth cache(nullptr, capacity, QStringLiteral("Bench"));
    cache.SetEnabled(true);
    std::size_t next = 0;
    for (auto _ : state) {
        cache.Dispose(album.pages[next].get());
        next = (next + 1) % album.pages.size();
    }
    cache.ReleaseItems();
}
BENCHMARK(BM_PageCacheBothDisposeNew)->Arg(4);

void BM_PageCacheExists(benchmark::State& state)
{
    const int capacity = int(state.range(0));
    Pages album(capacity * 2);
    CCacheImage cache(nullptr, capacity, QStringLiteral("Bench"));
    cache.SetEnabled(true);
    for (int i = 0; i < capacity; ++i)
        cache.Dispose(album.pictures[std::size_t(i)].get());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Exists(album.pictures[next].get()));
        next = (next + 1) % album.pictures.size();
    }
    cache.ReleaseItems();
}
BENCHMARK(BM_PageCacheExists)->Arg(6)->Arg(10);

void FillPool(int bound)
{
    CThumbnailCache::clear();
    CThumbnailCache::Init(bound);
    for (int i = 0; i < bound; ++i)
        CThumbnailCache::setImage(AlbumPath(i), new QImage);
}

// A new thumbnail parked in the full pool: the path is looked for, the least
// recently parked picture goes.
void BM_ThumbnailParkNew(benchmark::State& state)
{
    const int bound = int(state.range(0));
    FillPool(bound);
    std::vector<QString> paths;
    for (int i = 0; i < 4 * bound; ++i)
        paths.push_back(AlbumPath(bound + i));
    std::size_t next = 0;
    for (auto _ : state) {
        CThumbnailCache::setImage(paths[next], new QImage);
        next = (next + 1) % paths.size();
    }
    CThumbnailCache::clear();
}
BENCHMARK(BM_ThumbnailParkNew)->Arg(200);

// A thumbnail made again takes its picture back, and parks it again when it
// goes: the round trip of an overview page shown twice.
void BM_ThumbnailTakeAndPark(benchmark::State& state)
{
    const int bound = int(state.range(0));
    FillPool(bound);
    std::vector<QString> paths;
    for (int i = 0; i < bound; ++i)
        paths.push_back(AlbumPath(i));
    std::size_t next = 0;
    for (auto _ : state) {
        // Oldest first, so every picture is looked for across the whole pool.
        QImage* picture = CThumbnailCache::getImage(paths[next]);
        CThumbnailCache::setImage(paths[next], picture);
        next = (next + 1) % paths.size();
    }
    CThumbnailCache::clear();
}
BENCHMARK(BM_ThumbnailTakeAndPark)->Arg(200);

// A thumbnail whose picture is not parked (first visit of a page).
void BM_ThumbnailMiss(benchmark::State& state)
{
    const int bound = int(state.range(0));
    FillPool(bound);
    const QString absent = AlbumPath(99999);
    for (auto _ : state)
        benchmark::DoNotOptimize(CThumbnailCache::getImage(absent));
    CThumbnailCache::clear();
}
BENCHMARK(BM_ThumbnailMiss)->Arg(200);

// A background picture asked for again, with this many distinct backgrounds
// loaded before it (the cache keeps them in loading order).
void BM_BackgroundHit(benchmark::State& state)
{
    const int backgrounds = int(state.range(0));
    CImageCache::DeleteCache();
    for (int i = 0; i < backgrounds; ++i)
        CImageCache::m_ImageList.append(new CImage(AlbumPath(i), std::make_unique<QImage>()));
    const QString last = AlbumPath(backgrounds - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CImageCache::getImage(last));
    CImageCache::DeleteCache();
}
BENCHMARK(BM_BackgroundHit)->Arg(1)->Arg(8)->Arg(64);

} // namespace

BENCHMARK_MAIN();
