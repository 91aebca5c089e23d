// Edit > Rotate's write of a 12-megapixel photograph (4032 x 3024, quality
// 92, with an EXIF block and an ICC profile): the file turned a quarter on
// its own data, and the whole command on the photograph's page in the
// program's main window, against the `jpegtran` program turning the same
// file in the same run, and against the former write of the turned picture
// at the JPEG writer's default quality.

#include "BenchSupport.h"
#include "BookWindow.h"
#include "ProgramBench.h"

#include "testsupport/JpegFixtures.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTransform>

#include "Kernel/AtomicFile.h"
#include "Kernel/PictureFiles.h"
#include "Kernel/PictureTurns.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "mainwindow/CMainFrame.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

// A 12-megapixel camera's frame; both sides end on whole 16 x 16 blocks, so
// that a quarter turn moves every block.
QSize g_PhotoSize(4032, 3024);

struct Photo
{
    QString folder;
    QString source;      // the photograph, never changed
    QByteArray bytes;    // its bytes
    QImage turned;       // its picture turned by 90 degrees, as the command makes it
    QString jpegtran;    // the program, empty when it is not installed
    std::unique_ptr<CMainFrame> frame; // the main window for the whole command
};

Photo& photo()
{
    static Photo shared;
    return shared;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The processor time of the ended child processes, in seconds.
double childSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

bool runJpegtran(const QString& source, const QString& target)
{
    QProcess process;
    process.start(photo().jpegtran, {QStringLiteral("-rotate"), QStringLiteral("90"), QStringLiteral("-copy"),
                                     QStringLiteral("all"), QStringLiteral("-outfile"), target, source});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The rotate command's write now: the file read, turned on its data and
// replaced.
void BM_TurnFile(benchmark::State& state)
{
    const QString path = photo().folder + QStringLiteral("/turned.jpg");
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeBytes(path, photo().bytes)) {
            state.SkipWithError("cannot write the photo");
            return;
        }
        state.ResumeTiming();
        if (!SaveTurnedPictureOverFile(photo().turned, path, 90, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["size_ratio"] = double(sizeOf(path)) / double(photo().bytes.size());
}
BENCHMARK(BM_TurnFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The face of the main window's book that shows the album's photograph, once
// its loads have ended; null when none does.
CPageWidget* photoFace(CMainFrame& frame)
{
    constexpr int kSettleLimitMs = 30000;
    CCustomFlipview* view = frame.m_pFlipView;
    IContent* main = frame.m_pOpf != nullptr ? frame.m_pOpf->GetMainContent() : nullptr;
    IContent* page = nullptr;
    for (int i = 0; main != nullptr && i < main->GetContentCount(); ++i) {
        if (UrlOf(main->GetContent(i)) == photo().folder + QStringLiteral("/album/photo.jpg"))
            page = main->GetContent(i);
    }
    if (page == nullptr)
        return nullptr;
    view->ResetToContent(QString(), page, 0);
    CPageWidget* face = nullptr;
    BenchSupport::ServeUntil(
        [&] {
            for (CPageWidget* candidate : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
                if (candidate != nullptr && candidate->Content() == page)
                    face = candidate;
            }
            return face != nullptr && BenchSupport::LoadsSettled();
        },
        kSettleLimitMs);
    return BenchSupport::LoadsSettled() ? face : nullptr;
}

// The whole command as Edit > Rotate > Right 90 runs it on the photograph's
// page: the file read, copied to ".bak", its picture turned,
// the file turned on its data and replaced, the page and its thumbnail told.
// Both sides end on whole blocks, so every turn is alike and each starts
// from the last one's file; the page's reload that the command queues runs
// between turns, untimed.
void BM_RotateCommand(benchmark::State& state)
{
    CMainFrame& frame = *photo().frame;
    const QString path = photo().folder + QStringLiteral("/album/photo.jpg");
    // Replaced in one step: the album of the last repetition is still open,
    // and its loads must never find the photograph half written.
    if (!WriteFileAtomically(path, photo().bytes) || !frame.OpenAlbum(photo().folder + QStringLiteral("/album"))) {
        state.SkipWithError("the album did not open");
        return;
    }
    frame.m_JustOpened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CPageWidget* face = photoFace(frame);
        if (face == nullptr) {
            state.SkipWithError("the photograph's page did not come up");
            return;
        }
        const QByteArray before = readBytes(path);
        // Aimed at the page as the Edit menu aims the page-command receiver.
        CRepMenu* receiver = CApplication::m_RepMenu;
        receiver->m_pFlipview = frame.m_pFlipView;
        receiver->m_pTargetPageWidget = face->m_OnScreen.data();
        CBatch::m_CurSelectedContent = face->Content();
        state.ResumeTiming();
        receiver->Right90();
        state.PauseTiming();
        if (readBytes(path) == before) {
            state.SkipWithError("the photograph was not turned");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["size_ratio"] = double(sizeOf(path)) / double(photo().bytes.size());
}
BENCHMARK(BM_RotateCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same turn by `jpegtran -rotate 90 -copy all`.
void BM_Jpegtran(benchmark::State& state)
{
    if (photo().jpegtran.isEmpty()) {
        state.SkipWithError("jpegtran is not installed (libjpeg-turbo-progs)");
        return;
    }
    const QString target = photo().folder + QStringLiteral("/jpegtran.jpg");
    const double before = childSeconds();
    for (auto _ : state) {
        if (!runJpegtran(photo().source, target)) {
            state.SkipWithError("jpegtran failed");
            return;
        }
    }
    // Its processor time is its own process's, which the benchmark's
    // processor time leaves out.
    state.counters["child_cpu_ms"] = (childSeconds() - before) * 1e3 / double(state.iterations());
    state.counters["size_ratio"] = double(sizeOf(target)) / double(photo().bytes.size());
}
BENCHMARK(BM_Jpegtran)->Unit(benchmark::kMillisecond)->UseRealTime();

// The former write: the turned picture encoded again at the writer's
// default quality.
void BM_FormerWrite(benchmark::State& state)
{
    const QString path = photo().folder + QStringLiteral("/former.jpg");
    QString error;
    for (auto _ : state) {
        if (!SavePictureFile(photo().turned, path, QStringLiteral("jpeg"), -1, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["size_ratio"] = double(sizeOf(path)) / double(photo().bytes.size());
}
BENCHMARK(BM_FormerWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The turn against jpegtran (goal: at most 1), fastest repetition of each,
// and each output's size against the photograph's.
class RotateReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string& /*rest*/, const Run& run) override
    {
        KeepSmaller(m_Best[kind], SecondsOf(run));
        double child = 0.0;
        KeepSmaller(m_Cpu[kind], CounterOf(run, "child_cpu_ms", &child)
                                     ? child * 1e-3
                                     : run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        double ratio = 0.0;
        if (CounterOf(run, "size_ratio", &ratio))
            m_Size[kind] = ratio;
    }

    void Summary() override
    {
        const double turn = m_Best["BM_TurnFile"];
        const double command = m_Best["BM_RotateCommand"];
        const double reference = m_Best["BM_Jpegtran"];
        const double former = m_Best["BM_FormerWrite"];
        if (turn > 0.0 && reference > 0.0)
            std::printf("turn: %.1f ms, jpegtran: %.1f ms: %.2f of jpegtran's time (goal: at most 1)\n", turn * 1e3,
                        reference * 1e3, turn / reference);
        if (command > 0.0 && reference > 0.0)
            std::printf("whole command: %.1f ms: %.2f of jpegtran's time (goal: at most 1)\n", command * 1e3,
                        command / reference);
        // On a loaded machine the wall-clock times swing with the share of
        // the core each side got; the processor times do not.
        const double referenceCpu = m_Cpu["BM_Jpegtran"];
        for (const char* kind : {"BM_TurnFile", "BM_RotateCommand"}) {
            if (m_Cpu[kind] > 0.0 && referenceCpu > 0.0)
                std::printf("%s: processor time %.1f ms, jpegtran's %.1f ms: %.2f of it\n", kind, m_Cpu[kind] * 1e3,
                            referenceCpu * 1e3, m_Cpu[kind] / referenceCpu);
        }
        if (former > 0.0)
            std::printf("former write at the default quality: %.1f ms\n", former * 1e3);
        for (const char* kind : {"BM_TurnFile", "BM_RotateCommand", "BM_Jpegtran", "BM_FormerWrite"}) {
            if (m_Size.count(kind) != 0)
                std::printf("%s: %.3f of the photograph's %lld bytes\n", kind, m_Size[kind],
                            static_cast<long long>(photo().bytes.size()));
        }
    }

private:
    std::map<std::string, double> m_Best;
    std::map<std::string, double> m_Cpu;
    std::map<std::string, double> m_Size;
};

// Whether the command's turn decodes to the same pixels as jpegtran's turn of
// the same file, and whether the bytes are the same.
void compareWithJpegtran()
{
    if (photo().jpegtran.isEmpty())
        return;
    const QString ours = photo().folder + QStringLiteral("/compare-ours.jpg");
    const QString theirs = photo().folder + QStringLiteral("/compare-jpegtran.jpg");
    QString error;
    if (!writeBytes(ours, photo().bytes) || !SaveTurnedPictureOverFile(photo().turned, ours, 90, error)
        || !runJpegtran(photo().source, theirs)) {
        std::printf("comparison with jpegtran failed %s\n", qPrintable(error));
        return;
    }
    QFile a(ours);
    QFile b(theirs);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray first = a.readAll();
    const QByteArray second = b.readAll();
    const bool samePixels = TestSupport::decodedJpeg(first) == TestSupport::decodedJpeg(second);
    std::printf("%d x %d photograph: pixels identical to jpegtran's turn: %s; bytes identical: %s\n",
                g_PhotoSize.width(), g_PhotoSize.height(), samePixels ? "yes" : "no", first == second ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_rotate", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.Ready())
        return 1;
    // --edge-blocks: a 4000 x 3000 photograph, whose 3000 rows end in half
    // a block, so that the turn is written anew at the photograph's quality.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--edge-blocks") {
            g_PhotoSize = QSize(4000, 3000);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    if (!program.StartTurning(argc, argv))
        return 1;

    Photo& shared = photo();
    shared.folder = program.SandboxPath(QStringLiteral("photos"));
    shared.source = shared.folder + QStringLiteral("/photo.jpg");
    shared.bytes = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(g_PhotoSize), 92);
    shared.jpegtran = QStandardPaths::findExecutable(QStringLiteral("jpegtran"));
    if (shared.bytes.isEmpty() || !QDir().mkpath(shared.folder + QStringLiteral("/album"))
        || !writeBytes(shared.source, shared.bytes)) {
        std::fprintf(stderr, "bench_rotate: cannot write the photograph\n");
        return 1;
    }
    shared.turned = TestSupport::decodedJpeg(shared.bytes).transformed(QTransform().rotate(90));
    compareWithJpegtran();

    QGuiApplication::setQuitOnLastWindowClosed(false);
    shared.frame = std::make_unique<CMainFrame>(&program.Application());
    mainFrame = shared.frame.get();
    RotateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    mainFrame = nullptr;
    shared.frame.reset();
    benchmark::Shutdown();
    return 0;
}
