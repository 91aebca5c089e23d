// The page editor's move steps: a free-form page shown at 1024 x 768 holding
// 20 photos of 12 megapixels (4000 x 3000 JPEGs), one of them pressed and
// dragged a few pixels per step. A step is what one mouse move does while a
// picture is held: the whole page drawn again into the back buffer, the page
// image taken from it and the editor's repaint asked for. The paint that
// follows is timed apart. The run also checks that no step scales a picture
// again or reads its file, and at the end prints the mean step against the
// 16 ms a step may take for the drag to follow the pointer at 60 frames a
// second.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLatin1Char>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
// Before ProgramBench.h, which takes the page kinds back through it.
#include "model/CContent.h"
#include "ProgramBench.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IAlbumWindow.h"
#include "flipview/bookfixtures.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"

namespace {

using BenchSupport::kPhotoSize;

constexpr QSize kPageSize(1024, 768);
constexpr int kPictures = 20;
// Encoding a photo takes about a second; the others are links to these.
constexpr int kDistinctPhotos = 4;
// The pictures lie in 5 columns and 4 rows, each 240 x 180 and overlapping
// its neighbours in the row by 45 pixels, as a collage does.
constexpr int kColumns = 5;
constexpr QSize kPictureSize(240, 180);
constexpr QPoint kPictureStride(195, 190);
constexpr QPoint kFirstPicture(2, 2);
// The picture held: the middle one of the second row, pressed at its centre,
// where no other picture covers it.
constexpr int kHeldPicture = 7;
// A step moves the pointer 3 pixels right and 2 down; after 8 steps the drag
// turns back, so the picture swings about its place and stays on the page.
constexpr QPoint kStepOffset(3, 2);
constexpr int kStepsPerLeg = 8;
// Timed steps per repetition: a multiple of a full swing, so the picture
// ends each repetition where it started.
constexpr int kTimedSteps = 20 * 2 * kStepsPerLeg;
// The figure a step is measured against: one frame at 60 frames a second.
constexpr double kGoalMs = 16.0;

// The folder holding the photos and the page file.
QString s_Folder;

QString PicturePath(int index)
{
    return QStringLiteral("%1/IMG_%2.jpg").arg(s_Folder).arg(index, 5, 10, QLatin1Char('0'));
}

QString PagePath()
{
    return s_Folder + QStringLiteral("/Page.ptk");
}

QRect PictureBound(int index)
{
    const int column = index % kColumns;
    const int row = index / kColumns;
    return QRect(QPoint(kFirstPicture.x() + column * kPictureStride.x(), kFirstPicture.y() + row * kPictureStride.y()),
                 kPictureSize);
}

// The photos, kDistinctPhotos written and the rest hard links to them (copies
// where the file system has no links), and a page file of kPageSize placing
// them, in order, as its pictures.
bool WritePage()
{
    if (!QDir().mkpath(s_Folder))
        return false;
    QByteArray body;
    for (int i = 0; i < kPictures; ++i) {
        const QString path = PicturePath(i);
        if (i < kDistinctPhotos) {
            if (!BenchSupport::WritePhoto(path, i))
                return false;
        } else {
            const QString source = PicturePath(i % kDistinctPhotos);
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) != 0
                && !QFile::copy(source, path))
                return false;
        }
        const QRect r = PictureBound(i);
        body += QStringLiteral("<IMG STYLE=\"top:%1;left:%2;width:%3;height:%4\" SRC=\"%5\">\r\n")
                    .arg(r.top())
                    .arg(r.left())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(QFileInfo(path).fileName())
                    .toUtf8();
    }
    const QByteArray text = "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:" + QByteArray::number(kPageSize.width())
                            + ";height:" + QByteArray::number(kPageSize.height()) + "}\r\n</HEAD>\r\n<BODY>\r\n"
                            + body + "</BODY>\r\n</PTK>\r\n";
    QFile page(PagePath());
    return page.open(QIODevice::WriteOnly) && page.write(text) == text.size() && page.flush();
}

// The main window as the editor asks it: "Select Objects" on, so that the
// mouse moves items instead of turning pages.
class EditingWindow : public IAlbumWindow
{
public:
    QString AlbumPath() const override { return {}; }
    bool HasBookView() const override { return true; }
    CFlipdoc* BookDocument() const override { return m_Document; }
    void setModified(bool) override {}
    bool SelectObjects() const override { return true; }

    CFlipdoc* m_Document = nullptr;
};

// The page file opened as the book opens a free-form page: its page widget
// over a page object of a view document whose book makes page widgets of
// kPageSize (so the page background covers the page), read, and its editor
// laid in a stand-in book view and shown, with the main window and the item
// clipboard the editor needs. Make one after the program's services; Ready()
// says whether the page came up with all its pictures.
class EditorPage
{
public:
    EditorPage()
    {
        SetAlbumWindow(&m_Window);
        m_SavedClipBoard = std::exchange(g_pPtkClipBoard, &m_ClipBoard);
        m_Window.m_Document = m_Book.Doc();
        if (!SizeBook())
            return;
        CContentUrl* node = m_Book.MakeNode(PagePath(), 0);
        m_Page = std::make_unique<CpwPtk>(node->GetPage(m_Book.Doc(), 0, 0));
        m_Page->BeforeLoading();
        CPtkPgWidget* editor = m_Page->Editor();
        if (editor == nullptr)
            return;
        m_View.resize(kPageSize);
        editor->setParent(&m_View);
        // Through the base, so that the page widget takes the size too.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, kPageSize.width(), kPageSize.height());
        m_Page->ThreadedLoad(nullptr);
        m_Page->AfterLoaded();
        m_View.show();
        editor->show();
        QCoreApplication::processEvents();
    }
    ~EditorPage()
    {
        m_Page.reset();
        g_pPtkClipBoard = m_SavedClipBoard;
        SetAlbumWindow(nullptr);
    }
    EditorPage(const EditorPage&) = delete;
    EditorPage& operator=(const EditorPage&) = delete;

    bool Ready() const
    {
        if (!m_Page || Editor() == nullptr || m_Page->ItemCount() != kPictures || m_Page->m_PageImage.size() != kPageSize)
            return false;
        for (const CImageItem* item : Pictures()) {
            if (item->m_Picture.isNull() || item->m_Display.size() != kPictureSize)
                return false;
        }
        return true;
    }

    CpwPtk& Page() const { return *m_Page; }
    CPtkPgWidget* Editor() const { return m_Page ? m_Page->Editor() : nullptr; }

    std::vector<const CImageItem*> Pictures() const
    {
        std::vector<const CImageItem*> pictures;
        for (int key = 0; key < m_Page->ItemCount(); ++key) {
            const CItem* item = m_Page->Item(key);
            if (item != nullptr && item->m_Type == CItem::eImage)
                pictures.push_back(static_cast<const CImageItem*>(item));
        }
        return pictures;
    }

private:
    // A page widget's width follows the book frame's width alone, its height
    // the frame's height alone: the first frame width and height that give
    // kPageSize.
    bool SizeBook()
    {
        CFlipdoc* doc = m_Book.Doc();
        CGeometry* geometry = doc->m_Geometry;
        int frameWidth = 0;
        for (int w = kPageSize.width(); w <= 4 * kPageSize.width() && frameWidth == 0; ++w) {
            geometry->ComputeByBookFrame(w, 2 * kPageSize.height(), doc->m_BookInset, doc->m_PageInset);
            if (geometry->m_WidgetWidth == kPageSize.width())
                frameWidth = w;
        }
        int frameHeight = 0;
        for (int h = kPageSize.height(); h <= 4 * kPageSize.height() && frameHeight == 0; ++h) {
            geometry->ComputeByBookFrame(frameWidth, h, doc->m_BookInset, doc->m_PageInset);
            if (geometry->m_WidgetHeight == kPageSize.height())
                frameHeight = h;
        }
        if (frameWidth == 0 || frameHeight == 0)
            return false;
        doc->m_PageBackgroundMgr->ChangeSize(geometry);
        return true;
    }

    EditingWindow m_Window;
    CPtkClipBoard m_ClipBoard;
    CPtkClipBoard* m_SavedClipBoard = nullptr;
    CpfPtk m_Kind;
    TestBook m_Book{&m_Kind};
    QWidget m_View;
    std::unique_ptr<CpwPtk> m_Page;
};

// Made in main, once: reading the page decodes 20 photos.
EditorPage* s_Page = nullptr;

void SendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The pointer's way: kStepOffset per step, back and forth in legs of
// kStepsPerLeg steps about the point pressed.
class Swing
{
public:
    explicit Swing(QPoint from) : m_At(from) {}

    QPoint Next()
    {
        m_At += m_Forward ? kStepOffset : -kStepOffset;
        if (++m_Taken == kStepsPerLeg) {
            m_Taken = 0;
            m_Forward = !m_Forward;
        }
        return m_At;
    }

private:
    QPoint m_At;
    int m_Taken = 0;
    bool m_Forward = true;
};

// What the timed steps did to the pictures, over every repetition: steps
// taken, and the pictures whose display image was made again (rescaled) or
// whose decoded picture was replaced (the file read again).
struct PictureCheck
{
    long long steps = 0;
    int rescaled = 0;
    int decoded = 0;
    bool ran = false;
};
PictureCheck s_Check;

// One iteration is one move step: a mouse move of kStepOffset with the held
// picture pressed, sent to the editor and timed to its return. The paint the
// step asked for follows (a repaint), timed apart as paint_ms, and then the
// events the step left posted, untimed. The press, and a first step that draws
// the page with the picture held, come before the timed steps; the pictures'
// images are noted after that first step and compared after the last.
// Counters: the fastest and slowest step, the paint, and the pictures whose
// display (rescaled) or decoded (decoded) image changed.
void BM_MoveStep(benchmark::State& state)
{
    CpwPtk& page = s_Page->Page();
    CPtkPgWidget* editor = s_Page->Editor();
    const QRect held = PictureBound(kHeldPicture);
    const QPoint pressAt = held.center();
    SendMouse(editor, QEvent::MouseButtonPress, pressAt);
    const CItem* selected = editor->Selected();
    if (selected == nullptr || selected != page.Item(kHeldPicture) || !editor->m_Pressed) {
        state.SkipWithError("the press did not take hold of the picture");
        SendMouse(editor, QEvent::MouseButtonRelease, pressAt);
        return;
    }

    // A step each way, untimed: whatever the first draw with the picture held
    // prepares is not part of a move.
    SendMouse(editor, QEvent::MouseMove, pressAt + kStepOffset);
    SendMouse(editor, QEvent::MouseMove, pressAt);
    editor->repaint();
    QCoreApplication::processEvents();

    // A picture decoded at the size it is drawn at is shown as it is: its
    // display image then shares the decoded one's data and key. A rescale
    // or a decode makes new data, and so a new key.
    const std::vector<const CImageItem*> pictures = s_Page->Pictures();
    std::vector<std::pair<qint64, qint64>> keys;
    for (const CImageItem* picture : pictures)
        keys.emplace_back(picture->m_Display.cacheKey(), picture->m_Picture.cacheKey());

    Swing swing(pressAt);
    QPoint at = pressAt;
    qint64 total = 0;
    qint64 fastest = std::numeric_limits<qint64>::max();
    qint64 slowest = 0;
    qint64 painting = 0;
    int missed = 0;
    for (auto _ : state) {
        at = swing.Next();
        const qint64 pageImage = page.m_PageImage.cacheKey();
        QElapsedTimer clock;
        clock.start();
        SendMouse(editor, QEvent::MouseMove, at);
        const qint64 step = clock.nsecsElapsed();
        editor->repaint();
        painting += clock.nsecsElapsed() - step;
        state.SetIterationTime(double(step) * 1e-9);
        total += step;
        fastest = std::min(fastest, step);
        slowest = std::max(slowest, step);
        // Each step shows a page image of its own, with the picture where
        // the pointer took it.
        if (page.m_PageImage.cacheKey() == pageImage
            || selected->m_CurrentBound.topLeft() != held.topLeft() + (at - pressAt))
            ++missed;
        QCoreApplication::processEvents();
    }

    int rescaled = 0;
    int decoded = 0;
    const std::vector<const CImageItem*> after = s_Page->Pictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i >= after.size() || after[i] != pictures[i]) {
            ++rescaled;
            ++decoded;
            continue;
        }
        if (after[i]->m_Display.cacheKey() != keys[i].first)
            ++rescaled;
        if (after[i]->m_Picture.cacheKey() != keys[i].second)
            ++decoded;
    }
    SendMouse(editor, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();

    const double steps = double(state.iterations());
    s_Check.ran = true;
    s_Check.steps += state.iterations();
    s_Check.rescaled += rescaled;
    s_Check.decoded += decoded;
    if (steps > 0) {
        state.counters["min_ms"] = double(fastest) * 1e-6;
        state.counters["max_ms"] = double(slowest) * 1e-6;
        state.counters["paint_ms"] = double(painting) * 1e-6 / steps;
    }
    state.counters["rescaled"] = rescaled;
    state.counters["decoded"] = decoded;
    if (missed != 0)
        state.SkipWithError("a step did not move the picture or did not show a new page image");
    else if (rescaled != 0 || decoded != 0)
        state.SkipWithError("a step rescaled or decoded a picture");
}
BENCHMARK(BM_MoveStep)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond)->UseManualTime();

// Prints the runs as usual, then the mean step over every repetition with
// the range of the repetitions' means, the fastest and slowest single step
// and the paint after a step, and whether any picture was rescaled or decoded
// during the steps.
class EditorReporter : public BenchSupport::CSummaryReporter
{
protected:
    void Note(const std::string& kind, const std::string&, const Run& run) override
    {
        if (kind != "BM_MoveStep")
            return;
        double fastest = 0.0;
        double slowest = 0.0;
        double paint = 0.0;
        if (!CounterOf(run, "min_ms", &fastest) || !CounterOf(run, "max_ms", &slowest)
            || !CounterOf(run, "paint_ms", &paint))
            return;
        const double mean = SecondsOf(run) * 1e3;
        m_MeanSum += mean;
        m_PaintSum += paint;
        ++m_Runs;
        m_LowestMean = m_Runs == 1 ? mean : std::min(m_LowestMean, mean);
        m_HighestMean = std::max(m_HighestMean, mean);
        m_Fastest = m_Runs == 1 ? fastest : std::min(m_Fastest, fastest);
        m_Slowest = std::max(m_Slowest, slowest);
    }

    void Summary() override
    {
        if (m_Runs > 0) {
            std::printf("move step on a %d x %d page of %d pictures of %dx%d: mean %.2f ms over %d repetitions of %d "
                        "steps (repetition means %.2f to %.2f ms; single steps %.2f to %.2f ms; goal: at most %.0f "
                        "ms), paint after a step %.2f ms\n",
                        kPageSize.width(), kPageSize.height(), kPictures, kPhotoSize.width(), kPhotoSize.height(),
                        m_MeanSum / m_Runs, m_Runs, kTimedSteps, m_LowestMean, m_HighestMean, m_Fastest, m_Slowest,
                        kGoalMs, m_PaintSum / m_Runs);
        }
        if (!s_Check.ran)
            return;
        if (s_Check.rescaled == 0 && s_Check.decoded == 0)
            std::printf("pictures during %lld steps: none rescaled, none decoded (display and decoded images of all "
                        "%d unchanged)\n",
                        s_Check.steps, kPictures);
        else
            std::printf("pictures during %lld steps: CHANGED, %d display images made again (rescaled), %d decoded "
                        "images replaced (decoded)\n",
                        s_Check.steps, s_Check.rescaled, s_Check.decoded);
    }

private:
    int m_Runs = 0;
    double m_MeanSum = 0.0;
    double m_PaintSum = 0.0;
    double m_LowestMean = 0.0;
    double m_HighestMean = 0.0;
    double m_Fastest = 0.0;
    double m_Slowest = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::ProgramBench program("bench_ptkeditor", argv, QStringLiteral(BREVADO_RUNTIME_DIR));
    if (!program.Ready())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    s_Folder = program.SandboxPath(QStringLiteral("Pictures"));
    if (!WritePage()) {
        std::fprintf(stderr, "bench_ptkeditor: cannot write the %d photos and the page into %s\n", kPictures,
                     qPrintable(s_Folder));
        return 1;
    }
    QElapsedTimer opening;
    opening.start();
    auto page = std::make_unique<EditorPage>();
    if (!page->Ready()) {
        std::fprintf(stderr, "bench_ptkeditor: the page did not open with its %d pictures at %d x %d\n", kPictures,
                     kPageSize.width(), kPageSize.height());
        return 1;
    }
    s_Page = page.get();
    std::printf("%d photos of %dx%d (%d distinct, %.1f MiB of JPEG each) on a free-form page of %d x %d, each "
                "shown at %d x %d; page read and drawn in %.0f ms\n",
                kPictures, kPhotoSize.width(), kPhotoSize.height(), kDistinctPhotos,
                double(QFileInfo(PicturePath(0)).size()) / (1024.0 * 1024.0), kPageSize.width(), kPageSize.height(),
                kPictureSize.width(), kPictureSize.height(), double(opening.nsecsElapsed()) * 1e-6);

    EditorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    s_Page = nullptr;
    page.reset();
    return s_Check.rescaled == 0 && s_Check.decoded == 0 ? 0 : 1;
}
