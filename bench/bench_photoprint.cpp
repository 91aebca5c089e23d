// The photo print dialog's preview with a small and a very large picture: a
// repaint in template mode, where the picture is turned for the label, and
// one step of dragging the resize handle in single-picture mode. The preview
// works from one preview-sized copy of the picture, so the large picture
// should cost about what the small one does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

#include "BenchSupport.h"
#include "tools/CPhotoPrint.h"
#include "tools/CPrintingImage.h"

namespace {

QImage Photo(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0.0, QColor(30, 90, 200));
    sky.setColorAt(1.0, QColor(240, 200, 60));
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return photo;
}

// A dialog on a 1200 dpi printer showing a landscape picture of the given
// size; in template mode on a tall label, so that every label turns it.
struct PrintDialog
{
    QPrinter printer{QPrinter::HighResolution};
    CPhotoPrint dialog{nullptr, nullptr, true};

    PrintDialog(int width, int height, bool labels)
    {
        QImage photo = Photo(width, height);
        dialog.InitPhotoPrintDlg(&printer, &photo);
        dialog.PixmapLabel1->grab();
        if (!labels)
            return;
        auto* sheet = new CPrintTemplate;
        sheet->m_Section = QStringLiteral("Portrait99");
        sheet->m_Name = QStringLiteral("Bench Sheet");
        sheet->m_LabelWidth = 2.5 * 1200;
        sheet->m_LabelHeight = 3.5 * 1200;
        sheet->m_NumberAcross = 3;
        sheet->m_NumberDown = 2;
        sheet->m_SideMargin = 0.4 * 1200;
        sheet->m_TopMargin = 0.5 * 1200;
        sheet->m_HorizontalPitch = 2.6 * 1200;
        sheet->m_VerticalPitch = 3.7 * 1200;
        dialog.m_TemplateList.append(sheet);
        dialog.ComboBoxPortrait->addItem(sheet->m_Name);
        dialog.ComboBoxPortrait->setCurrentText(sheet->m_Name);
        dialog.RadioButtonTemplate->setChecked(true);
        dialog.PixmapLabel1->grab();
    }
};

// Whether the preview shows anything but white paper.
bool ShowsPicture(CPrintingImage* preview)
{
    QImage paper(preview->size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    return preview->grab().toImage().convertToFormat(QImage::Format_RGB32) != paper;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// One repaint of the preview with six labels, each holding the turned picture.
void BM_TemplateRepaint(benchmark::State& state)
{
    PrintDialog print(int(state.range(0)), int(state.range(1)), true);
    if (!print.dialog.getSelectedTemplate() || !ShowsPicture(print.dialog.PixmapLabel1))
        state.SkipWithError("the labels show no picture");
    for (auto _ : state)
        benchmark::DoNotOptimize(print.dialog.PixmapLabel1->grab());
}
BENCHMARK(BM_TemplateRepaint)->Args({640, 480})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of a resize drag: the handle moved by a pixel (in and out in
// turn), the picture scaled to the new size and the preview repainted.
void BM_ResizeStep(benchmark::State& state)
{
    PrintDialog print(int(state.range(0)), int(state.range(1)), false);
    CPrintingImage* preview = print.dialog.PixmapLabel1;
    if (!ShowsPicture(preview))
        state.SkipWithError("the preview shows no picture");
    QPoint handle = preview->m_Pos + QPoint(preview->m_PicWidth, preview->m_PicHeight);
    SendMouse(preview, QEvent::MouseButtonPress, handle);
    int step = -1;
    for (auto _ : state) {
        handle += QPoint(step, step);
        step = -step;
        SendMouse(preview, QEvent::MouseMove, handle);
        benchmark::DoNotOptimize(preview->grab());
    }
    SendMouse(preview, QEvent::MouseButtonRelease, handle);
}
BENCHMARK(BM_ResizeStep)->Args({640, 480})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::OffscreenSandbox sandbox;
    if (!sandbox.Ready("bench_photoprint"))
        return 1;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
