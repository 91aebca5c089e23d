// A free-form page holding one annotation of 1 MB of RTF, drawn at half its
// size and as an overview thumbnail through the renderer the overview and
// the other views use (CpwPtk::GetPtkImage): the page file read, the RTF
// converted into rich text, its font sizes rescaled to the drawing's size
// and the box drawn. Two texts: 110,000 one-letter runs of sizes from 8 to
// 23 points with a paragraph mark after every eighth, and 210,000 empty
// paragraphs. Beside them, the two steps that grow with the text, timed
// alone: the conversion and the rescaling to half size.

#include <cstdio>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CpwPtk.h"

namespace {

constexpr QSize kPageSize(800, 600);
constexpr QRect kBox(20, 20, 760, 560);
// The overview's picture area for its thumbnail size.
constexpr QSize kThumbnail(71, 73);
constexpr int kRtfLength = 1 << 20;

QString s_Folder;

// The annotation's RTF of kind 0 (runs of sizes) or 1 (empty paragraphs),
// about kRtfLength characters.
QString AnnotationRtf(int kind)
{
    QString rtf = QStringLiteral("{\\rtf1\\fs24 ");
    rtf.reserve(kRtfLength + 64);
    for (int i = 0; rtf.size() < kRtfLength; ++i) {
        if (kind == 1) {
            rtf += QStringLiteral("\\par ");
            continue;
        }
        rtf += QStringLiteral("{\\fs%1 x}").arg(16 + 2 * (i % 16));
        if (i % 8 == 7)
            rtf += QStringLiteral("\\par ");
    }
    return rtf + QLatin1Char('}');
}

QString PagePath(int kind)
{
    return QStringLiteral("%1/anno%2.ptk").arg(s_Folder).arg(kind);
}

bool WritePage(int kind)
{
    const QByteArray element = QStringLiteral("<DIV STYLE=\"top:%1;left:%2;width:%3;height:%4;"
                                              "background-color:#ffffff\">\r\n<RTF>\r\n%5\r\n</RTF>\r\n</DIV>\r\n")
                                   .arg(kBox.top())
                                   .arg(kBox.left())
                                   .arg(kBox.width())
                                   .arg(kBox.height())
                                   .arg(AnnotationRtf(kind))
                                   .toUtf8();
    const QByteArray text = "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:" + QByteArray::number(kPageSize.width())
                            + ";height:" + QByteArray::number(kPageSize.height()) + "}\r\n</HEAD>\r\n<BODY>\r\n"
                            + element + "</BODY>\r\n</PTK>\r\n";
    QFile page(PagePath(kind));
    return page.open(QIODevice::WriteOnly) && page.write(text) == text.size() && page.flush();
}

const char* KindName(int kind)
{
    return kind == 1 ? "paragraphs" : "sizes";
}

// The whole page at half its size, as a view of another size draws it.
void BM_HalfSize(benchmark::State& state)
{
    const QString path = PagePath(int(state.range(0)));
    for (auto _ : state) {
        const QImage drawn = CpwPtk::GetPtkImage(path, nullptr, kPageSize / 2);
        if (drawn.size() != kPageSize / 2)
            state.SkipWithError("the page was not drawn");
    }
    state.SetLabel(KindName(int(state.range(0))));
}

// The page as the overview's thumbnail: on the centre of a background of the
// picture area.
void BM_Thumbnail(benchmark::State& state)
{
    const QString path = PagePath(int(state.range(0)));
    QImage background(kThumbnail, QImage::Format_RGB32);
    background.fill(Qt::white);
    for (auto _ : state) {
        const QImage drawn = CpwPtk::GetPtkImage(path, &background, kThumbnail);
        if (drawn.size() != kThumbnail)
            state.SkipWithError("the thumbnail was not drawn");
    }
    state.SetLabel(KindName(int(state.range(0))));
}

// The RTF converted into rich text.
void BM_Convert(benchmark::State& state)
{
    const QString rtf = AnnotationRtf(int(state.range(0)));
    qsizetype length = 0;
    for (auto _ : state) {
        const QString rich = CAnnoItem::RtfToRichText(rtf);
        length = rich.size();
        benchmark::DoNotOptimize(rich.constData());
    }
    state.counters["rich_chars"] = double(length);
    state.SetLabel(KindName(int(state.range(0))));
}

// The rich text's sizes rescaled to half.
void BM_RescaleHalf(benchmark::State& state)
{
    CAnnoItem item(QString(), true, QString(), kBox, false, false, QString(), nullptr);
    item.m_RichText = CAnnoItem::RtfToRichText(AnnotationRtf(int(state.range(0))));
    item.m_CurrentBound = QRect(kBox.topLeft() / 2, kBox.size() / 2);
    for (auto _ : state) {
        const QString shown = item.GetRightSizeString(item.m_RichText);
        benchmark::DoNotOptimize(shown.constData());
    }
    state.counters["rich_chars"] = double(item.m_RichText.size());
    state.SetLabel(KindName(int(state.range(0))));
}

BENCHMARK(BM_HalfSize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Thumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RescaleHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The renderer draws with the widgets' fonts, as in the program.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QTemporaryDir folder;
    if (!folder.isValid() || !BenchSupport::UseHome(folder.path()))
        return 1;
    s_Folder = folder.path();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (!WritePage(0) || !WritePage(1)) {
        std::fprintf(stderr, "cannot write the pages into %s\n", qPrintable(s_Folder));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete CpwPtk::m_ptk;
    CpwPtk::m_ptk = nullptr;
    return 0;
}
