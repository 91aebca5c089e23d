// Cost of laying the index out at a numbering of the album: the letter sort
// (an exchange sort, quadratic in the number of pages) and the placing of
// headings and lines, as CIndexContent::GetNumPages does at every edit.
// Goal: 10,000 pages well under 0.1 s per numbering.

#include <cstdio>
#include <map>
#include <string>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CIndexContent.h"

namespace {

// An album of pages pages whose names start with letters of both cases,
// digits and accented letters in a fixed pseudo-random order, and its index.
class BenchIndexAlbum
{
public:
    explicit BenchIndexAlbum(int pages)
    {
        static const QString initials = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u00e9\u00c9\u00e0\u00f6");
        m_Main->_AddRef();
        quint32 seed = 12345;
        for (int i = 0; i < pages; ++i) {
            seed = seed * 1103515245u + 12345u;
            const QString path = QStringLiteral("/album/%1page %2.jpg")
                                     .arg(initials.at(int((seed >> 16) % quint32(initials.size()))))
                                     .arg(i, 5, 10, QLatin1Char('0'));
            auto* page = new CContentUrl(path, QString(), path, QStringLiteral("application/x-ptk"), QString(), nullptr);
            page->setAuxData(i + 5);
            m_Main->AddContent(page, false);
        }
        m_Index->CContent::_AddRef();
        m_Main->AddListener(m_Index);
    }
    ~BenchIndexAlbum()
    {
        m_Main->RemoveListener(m_Index);
        m_Index->CContent::_Release();
        m_Main->_Release();
    }

    BenchIndexAlbum(const BenchIndexAlbum&) = delete;
    BenchIndexAlbum& operator=(const BenchIndexAlbum&) = delete;

    // The mirror back in album order, as after an edit.
    void Remirror() { m_Main->BroadcastRefreshContents(); }

    CContent* m_Main = new CContent(QStringLiteral("main"), nullptr);
    CIndexContent* m_Index = new CIndexContent(QStringLiteral("/album/album.idx"), QString(),
                                               QStringLiteral("/album/album.idx"), kIndexMediaType, QString(), nullptr);
};

// One numbering after an edit: the mirror in album order, sorted anew.
void BM_IndexNumbering(benchmark::State& state)
{
    BenchIndexAlbum album(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        album.Remirror();
        state.ResumeTiming();
        pages = album.m_Index->GetNumPages(600, 800);
    }
    state.counters["index_pages"] = pages;
}
BENCHMARK(BM_IndexNumbering)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A numbering with nothing changed: the mirror is still in letter order.
void BM_IndexNumberingSorted(benchmark::State& state)
{
    BenchIndexAlbum album(int(state.range(0)));
    album.m_Index->GetNumPages(600, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(album.m_Index->GetNumPages(600, 800));
}
BENCHMARK(BM_IndexNumberingSorted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints the runs as usual, then each size's fastest numbering against the
// goal.
class NumberingReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (!rest.empty())
            KeepSmaller(m_Best[kind][std::stoi(rest)], SecondsOf(run));
    }

    void Summary() override
    {
        for (const auto& [kind, sizes] : m_Best) {
            for (const auto& [pages, seconds] : sizes)
                std::printf("%s: %d pages, %.2f ms per numbering%s\n", kind.c_str(), pages, seconds * 1e3,
                            pages == 10000 ? " (goal: well under 100 ms)" : "");
        }
    }

private:
    // benchmark -> pages -> fastest seconds
    std::map<std::string, std::map<int, double>> m_Best;
};

} // namespace

int main(int argc, char** argv)
{
    // The index measures its heading font, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    NumberingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
