/*
 * Picks a readable colour for the title text on a given ground and recolours a text document to
 * match. MeanColour averages part of an image into one colour; TitleColourOn weighs the gold
 * against such a ground by ContrastRatio. TitleFollowsGround applies the choice to the gold runs
 * and can mark them, and TitleGoldBack undoes just the marked ones. Recoloured runs are no longer
 * gold, so a further TitleFollowsGround passes them over until TitleGoldBack has run.
 */
#include "ptkpage/TitleColour.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace {

// Set on a run the editor shows in another colour than the gold: the
// colour it was given.
constexpr int titleShownProperty = QTextFormat::UserProperty + 0x7c1;

double titleChannel(double value)
{
    // Undoes the sRGB curve so that the channels can be weighted as linear light: 0.5 becomes
    // about 0.214.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The runs of document whose format answers keep, with that format.
struct TitleRun
{
    int position = 0;
    int length = 0;
    QTextCharFormat format;
};

template <typename Keep>
QList<TitleRun> titleRuns(QTextDocument& document, Keep keep)
{
    // The runs are collected before any is changed, because setting a format can split or join the
    // fragments being walked. Their positions stay valid, since the callers change formats and no
    // text.
    QList<TitleRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && keep(fragment.charFormat()))
                runs.append({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }
    return runs;
}

void titleSetFormat(QTextDocument& document, const TitleRun& run, const QTextCharFormat& format)
{
    QTextCursor cursor(&document);
    cursor.setPosition(run.position);
    cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
    // Replaces the whole format instead of merging, which is what lets a property cleared by
    // TitleGoldBack really disappear from the run.
    cursor.setCharFormat(format);
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * titleChannel(rgb.redF()) + 0.7152 * titleChannel(rgb.greenF())
           + 0.0722 * titleChannel(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21,
    // equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TitleColourOn(const QColor& ground)
{
    const QColor gold = QColor::fromRgb(CoverTitleGold);
    // On black the gold reaches about 15 and stays; on white it has only about 1.4, so black is
    // taken with 21 against 1.
    if (!ground.isValid() || ContrastRatio(gold, ground) >= ReadableContrast)
        return gold;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}

QColor MeanColour(const QImage& image, const QRect& area)
{
    // Clipping to the image keeps every pixel() call in range.
    const QRect inside = area & image.rect();
    if (inside.isEmpty())
        return QColor();
    // Some ten thousand samples tell a cover's colour well enough.
    const int step = std::max(1, int(std::sqrt(double(inside.width()) * inside.height() / 10000.0)));
    double red = 0;
    double green = 0;
    double blue = 0;
    double count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += step) {
        for (int x = inside.left(); x <= inside.right(); x += step) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    // The area is not empty, so its first pixel was sampled and count is at least 1.
    return QColor(qRound(red / count), qRound(green / count), qRound(blue / count));
}

void TitleFollowsGround(QTextDocument& document, const QColor& ground, bool marked)
{
    const QColor shown = TitleColourOn(ground);
    if (shown.rgb() == CoverTitleGold)
        return;
    const QList<TitleRun> runs = titleRuns(document, [](const QTextCharFormat& format) {
        // A run without a foreground of its own has no brush and is left alone.
        const QBrush brush = format.foreground();
        return brush.style() != Qt::NoBrush && brush.color().rgb() == CoverTitleGold;
    });
    for (TitleRun run : runs) {
        run.format.setForeground(shown);
        if (marked)
            run.format.setProperty(titleShownProperty, shown);
        titleSetFormat(document, run, run.format);
    }
}

void TitleGoldBack(QTextDocument& document)
{
    const QList<TitleRun> runs = titleRuns(
        document, [](const QTextCharFormat& format) { return format.hasProperty(titleShownProperty); });
    for (TitleRun run : runs) {
        const QColor given = run.format.property(titleShownProperty).value<QColor>();
        const QBrush brush = run.format.foreground();
        // A run the user gave a colour of their own keeps it.
        if (brush.style() != Qt::NoBrush && brush.color() == given)
            run.format.setForeground(QColor::fromRgb(CoverTitleGold));
        // The mark goes in either case, so a second call finds nothing to do.
        run.format.clearProperty(titleShownProperty);
        titleSetFormat(document, run, run.format);
    }
}
