// The cover page template "System/_fdname.ptk" and the sample album "Ruv Ezirudo": a
// package written by the program's own package writer, eight pictures drawn here
// (landscapes and patterns), a cloth picture for its covers and its cover page made
// from the template as the program makes one.

#include <cmath>
#include <functional>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include "CoarseField.h"
#include "Generators.h"
#include "Noise.h"
#include "ResContext.h"
#include "Rng.h"
#include "filecommands/CoverPage.h"
#include "model/CAttributeItem.h"
#include "model/CBook.h"
#include "model/CBookSettings.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/PageMediaTypes.h"

namespace resgen {

namespace {

const QString kAlbumFolder = QStringLiteral("Ruv Ezirudo");
const QString kAlbumName = QStringLiteral("Ruv Ezirudo");
const QString kPackageName = QStringLiteral("ruvezirudo.opf");
const QString kCompanion = QStringLiteral("ruvezirudo_opf_files");
const QString kCoverCloth = QStringLiteral("cloth.jpg");

constexpr int kLandscapeWidth = 960;
constexpr int kLandscapeHeight = 720;
constexpr int kPatternSize = 800;

// The page the template describes: an 800 x 600 page whose large title box shows the
// album's name under a small box holding a rule of dashes and a star. Boxes are
// transparent, so the cover's own picture shows around the text. On a portrait cover
// the page fills the width and sits in the middle of the height, so both boxes lie
// below the default front cover's gold ornament; they are centred on its axis, and so
// is their text. The title grows downwards with room for four lines: a long name
// neither runs into the ornament nor is cut off. Pale gold reads on the dark leather
// and cloth of the covers; on a cover too light for it (a theme the user picks) the
// page draws the gold in black or white instead (TitleColourOn). The blank lines between elements are the ones the page
// writer leaves; covers drop them.
QStringList CoverTemplateLines()
{
    constexpr int boxWidth = 600;
    const int left = qRound(800 * kFrontOrnamentX) - boxWidth / 2;
    const QString box = QStringLiteral("<DIV STYLE=\"top:%1;left:%2;width:%3;height:%4;transparent\">");
    const QString colours = QStringLiteral("{\\colortbl;\\red240\\green216\\blue152;}");
    return {
        QStringLiteral("<!-- Version 1.0 -->"),
        QStringLiteral("<PTK>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("{width:800;height:600}"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
        box.arg(290).arg(left).arg(boxWidth).arg(280),
        QStringLiteral("<RTF>"),
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}") + colours
            + QStringLiteral("\\qc\\f0\\fs76\\cf1 ##Folder Name##\\par"),
        QStringLiteral("}"),
        QStringLiteral("</RTF>"),
        QStringLiteral("</DIV>"),
        QString(),
        box.arg(240).arg(left).arg(boxWidth).arg(40),
        QStringLiteral("<RTF>"),
        // Each Unicode character carries its substitute as an escape, as the
        // program's own RTF writer puts it.
        QStringLiteral("{\\rtf1\\ansi\\deff0") + colours
            + QStringLiteral("\\qc\\fs28\\cf1 "
                             "\\u8212\\'97\\u8212\\'97\\u8212\\'97\\u8212\\'97 \\u10022\\'3f "
                             "\\u8212\\'97\\u8212\\'97\\u8212\\'97\\u8212\\'97\\par"),
        QStringLiteral("}"),
        QStringLiteral("</RTF>"),
        QStringLiteral("</DIV>"),
        QString(),
        QStringLiteral("</BODY>"),
        QStringLiteral("</PTK>"),
    };
}

// Page files end every line with CR LF and are UTF-8.
QByteArray PageFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    const double s = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * s),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * s),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * s));
}

// Sky from zenith to horizon.
void FillSky(QPainter& painter, const QRectF& area, const QColor& zenith, const QColor& middle, const QColor& horizon)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, zenith);
    sky.setColorAt(0.55, middle);
    sky.setColorAt(1.0, horizon);
    painter.fillRect(area, sky);
}

// A ridge line across the picture: top of a hill or mountain layer at each x.
QPainterPath RidgeFill(int width, double bottom, const std::function<double(double)>& top)
{
    QPainterPath path(QPointF(0.0, bottom));
    for (int x = 0; x <= width; x += 4)
        path.lineTo(x, top(x));
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

// Fine film grain so flat fills do not band after JPEG compression.
void AddGrain(QImage& image, quint64 seed, int strength)
{
    Rng rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = static_cast<int>(rng.Symmetric() * strength);
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
}

// Mountains over a still lake at first light; the water mirrors the scene with ripples.
QImage DrawLakeAtDawn()
{
    const int w = kLandscapeWidth;
    const int h = kLandscapeHeight;
    const int horizon = 430;
    QImage image(w, h, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        FillSky(painter, QRectF(0, 0, w, horizon), QColor(58, 72, 122), QColor(214, 150, 148), QColor(252, 214, 160));
        QRadialGradient glow(QPointF(610, horizon - 30), 260);
        glow.setColorAt(0.0, QColor(255, 240, 200, 220));
        glow.setColorAt(1.0, QColor(255, 220, 170, 0));
        painter.fillRect(QRectF(0, 0, w, horizon), glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 244, 214));
        painter.drawEllipse(QPointF(610, horizon - 36), 26, 26);

        const QColor far(150, 128, 156);
        const QColor near(52, 52, 78);
        for (int layer = 0; layer < 3; ++layer) {
            const double base = horizon - 150 + layer * 50;
            const quint32 seed = 311u + static_cast<quint32>(layer);
            painter.setBrush(Mix(far, near, layer / 2.0));
            painter.drawPath(RidgeFill(w, horizon + 1, [=](double x) {
                const double peaks = std::fabs(GradientNoise(x / 170.0, 0.5, seed)) * 150.0;
                return base + 40.0 - peaks + GradientNoise(x / 40.0, 3.5, seed) * 10.0;
            }));
        }
    }
    // The lake: each row mirrors the row as far above the horizon, shifted by a ripple,
    // darker and bluer with depth.
    for (int y = horizon; y < h; ++y) {
        const int depth = y - horizon;
        const int source = qBound(0, horizon - 1 - depth, horizon - 1);
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(source));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double fade = 0.80 - 0.35 * depth / double(h - horizon);
        for (int x = 0; x < w; ++x) {
            const double ripple = std::sin(y * 0.9 + std::sin(x * 0.013) * 3.0) * (1.5 + depth * 0.03);
            const QRgb p = from[qBound(0, x + static_cast<int>(ripple), w - 1)];
            to[x] = qRgb(ToByte(qRed(p) * fade), ToByte(qGreen(p) * fade + 6), ToByte(qBlue(p) * fade + 18));
        }
    }
    AddGrain(image, 0xDA3Eu, 3);
    return image;
}

// Dunes under a pale sky: layered sand ridges, each lit on one flank and shaded on the other.
QImage DrawDunes()
{
    const int w = kLandscapeWidth;
    const int h = kLandscapeHeight;
    QImage image(w, h, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        FillSky(painter, QRectF(0, 0, w, h), QColor(104, 160, 214), QColor(170, 204, 230), QColor(244, 226, 196));
        painter.setPen(Qt::NoPen);
        const QColor farSand(236, 196, 146);
        const QColor nearSand(206, 124, 62);
        for (int layer = 0; layer < 5; ++layer) {
            const double t = layer / 4.0;
            const double base = 330 + layer * 80;
            const double amplitude = 28 + layer * 16;
            const double phase = layer * 1.7;
            const double wavelength = 260 + layer * 60;
            const auto crest = [=](double x) {
                return base - amplitude * std::sin(x / wavelength * 2 * kPi + phase)
                       - amplitude * 0.4 * std::sin(x / wavelength * 5.1 + phase * 2);
            };
            QLinearGradient lit(0, base - amplitude, 0, base + 120);
            lit.setColorAt(0.0, Mix(farSand, nearSand, t).lighter(112));
            lit.setColorAt(1.0, Mix(farSand, nearSand, t));
            painter.setBrush(lit);
            painter.drawPath(RidgeFill(w, h, crest));
            // The shaded flank: below the crest where the ridge falls away to the right.
            QPainterPath shade;
            bool open = false;
            for (int x = 0; x <= w; x += 3) {
                const double slope = crest(x + 1) - crest(x);
                if (slope > 0.0) {
                    const QPointF top(x, crest(x));
                    if (!open) {
                        shade.moveTo(top);
                        open = true;
                    } else {
                        shade.lineTo(top);
                    }
                } else if (open) {
                    shade.lineTo(x, crest(x) + 70);
                    shade.lineTo(x - 40, crest(x) + 90);
                    shade.closeSubpath();
                    open = false;
                }
            }
            painter.setBrush(QColor(120, 60, 40, 60));
            painter.drawPath(shade);
        }
    }
    AddGrain(image, 0xD0E5u, 6);
    return image;
}

// Wooded hills fading into morning mist, firs on the nearest ridge.
QImage DrawMistyHills()
{
    const int w = kLandscapeWidth;
    const int h = kLandscapeHeight;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSky(painter, QRectF(0, 0, w, h), QColor(180, 196, 206), QColor(214, 222, 222), QColor(236, 236, 228));
    painter.setPen(Qt::NoPen);
    const QColor far(168, 184, 190);
    const QColor near(34, 62, 48);
    const int layers = 6;
    for (int layer = 0; layer < layers; ++layer) {
        const double t = layer / double(layers - 1);
        const double base = 250 + layer * 75;
        const quint32 seed = 97u + static_cast<quint32>(layer) * 13u;
        const auto ridge = [=](double x) { return base + Fbm(x / 260.0, layer * 3.0, 4, seed) * (50 + layer * 10); };
        painter.setBrush(Mix(far, near, t));
        painter.drawPath(RidgeFill(w, h, ridge));
        if (layer == layers - 1) {
            Rng rng(4242);
            for (int x = -10; x < w + 10; x += 14) {
                const double height = rng.Range(50, 120);
                const double foot = ridge(x) + 12;
                QPainterPath fir(QPointF(x, foot - height));
                fir.lineTo(x + height * 0.22, foot);
                fir.lineTo(x - height * 0.22, foot);
                fir.closeSubpath();
                painter.setBrush(QColor(22, 44, 34));
                painter.drawPath(fir);
            }
        }
        // Mist settles in the valley in front of each ridge but the last.
        if (layer < layers - 1) {
            QLinearGradient mist(0, base - 20, 0, base + 90);
            mist.setColorAt(0.0, QColor(240, 240, 236, 0));
            mist.setColorAt(1.0, QColor(240, 240, 236, 150));
            painter.fillRect(QRectF(0, base - 20, w, 110), mist);
        }
    }
    painter.end();
    AddGrain(image, 0x4111u, 3);
    return image;
}

// A starry night over a dark horizon, the milky way across it and a crescent moon.
QImage DrawNightSky()
{
    const int w = kLandscapeWidth;
    const int h = kLandscapeHeight;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSky(painter, QRectF(0, 0, w, h), QColor(8, 12, 34), QColor(22, 34, 72), QColor(40, 84, 110));
    painter.end();

    // The milky way: a noisy glowing band along a diagonal.
    const CoarseField band(w, h, 4, [](double x, double y) {
        const double across = (y - (620.0 - x * 0.55)) / 120.0;
        return std::exp(-across * across) * (0.55 + 0.45 * Fbm(x / 90.0, y / 90.0, 4, 77u));
    });
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double glow = qMax(0.0, band.at(x, y)) * 70.0;
            const QRgb p = line[x];
            line[x] = qRgb(ToByte(qRed(p) + glow * 0.9), ToByte(qGreen(p) + glow * 0.85), ToByte(qBlue(p) + glow));
        }
    }

    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Rng rng(0x57A85u);
    for (int i = 0; i < 900; ++i) {
        const QPointF at(rng.Uniform() * w, rng.Uniform() * h * 0.85);
        const double brightness = rng.Uniform();
        const double radius = 0.4 + brightness * brightness * 1.6;
        const int alpha = 90 + static_cast<int>(brightness * 165);
        painter.setBrush(QColor(250, 248, 255 - static_cast<int>(rng.Uniform() * 40), alpha));
        painter.drawEllipse(at, radius, radius);
    }
    QPainterPath moon;
    moon.addEllipse(QPointF(760, 130), 46, 46);
    QPainterPath bite;
    bite.addEllipse(QPointF(782, 116), 42, 42);
    QRadialGradient halo(QPointF(760, 130), 130);
    halo.setColorAt(0.0, QColor(250, 240, 200, 70));
    halo.setColorAt(1.0, QColor(250, 240, 200, 0));
    painter.setBrush(halo);
    painter.drawEllipse(QPointF(760, 130), 130, 130);
    painter.setBrush(QColor(250, 242, 206));
    painter.drawPath(moon.subtracted(bite));

    painter.setBrush(QColor(6, 10, 18));
    painter.drawPath(RidgeFill(w, h, [](double x) { return 600 + Fbm(x / 300.0, 0.3, 4, 5u) * 60; }));
    painter.end();
    return image;
}

// A summer meadow with flowers, a lone tree and clouds.
QImage DrawMeadow()
{
    const int w = kLandscapeWidth;
    const int h = kLandscapeHeight;
    const int horizon = 390;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    FillSky(painter, QRectF(0, 0, w, horizon + 20), QColor(62, 128, 206), QColor(118, 172, 226), QColor(196, 222, 240));
    painter.end();

    const CoarseField clouds(w, horizon, 3, [](double x, double y) { return Fbm(x / 180.0, y / 90.0, 5, 1234u); });
    for (int y = 0; y < horizon + 20; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double thin = 1.0 - double(y) / horizon * 0.6;
        for (int x = 0; x < w; ++x) {
            const double cover = Smoothstep(0.05, 0.55, clouds.at(x, qMin(y, horizon - 1))) * thin;
            const QRgb p = line[x];
            line[x] = qRgb(ToByte(qRed(p) + (250 - qRed(p)) * cover), ToByte(qGreen(p) + (250 - qGreen(p)) * cover),
                           ToByte(qBlue(p) + (252 - qBlue(p)) * cover));
        }
    }

    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient grass(0, horizon, 0, h);
    grass.setColorAt(0.0, QColor(140, 176, 84));
    grass.setColorAt(1.0, QColor(62, 118, 40));
    painter.setBrush(grass);
    painter.drawPath(RidgeFill(w, h, [=](double x) { return horizon + std::sin(x / 210.0) * 14 + 10; }));

    // The tree: a trunk and a crown of overlapping leafy clumps.
    painter.setBrush(QColor(74, 52, 36));
    painter.drawRect(QRectF(246, 250, 16, 160));
    Rng rng(0x7EEu);
    for (int i = 0; i < 26; ++i) {
        const QPointF at(254 + rng.Symmetric() * 80, 230 + rng.Symmetric() * 55);
        const double r = rng.Range(26, 44);
        painter.setBrush(Mix(QColor(40, 86, 40), QColor(96, 142, 58), rng.Uniform()));
        painter.drawEllipse(at, r, r * 0.85);
    }

    // Flowers, smaller and denser towards the horizon.
    const QColor petals[] = {QColor(250, 250, 246), QColor(240, 206, 60), QColor(214, 70, 80), QColor(170, 120, 214)};
    for (int i = 0; i < 1800; ++i) {
        const double depth = rng.Uniform();
        const double y = horizon + 30 + depth * depth * (h - horizon - 30);
        const double x = rng.Uniform() * w;
        const double r = 0.8 + depth * 3.4;
        painter.setBrush(petals[rng.Next() % 4]);
        painter.drawEllipse(QPointF(x, y), r, r);
    }
    painter.end();
    AddGrain(image, 0x3EADu, 4);
    return image;
}

// Glazed tiles: eight-pointed stars between crosses, with grout lines and uneven glaze.
QImage DrawTiles()
{
    const int size = kPatternSize;
    const double cell = 100.0;
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), QColor(238, 232, 216));
    Rng rng(0x711Eu);
    for (int row = 0; row < size / cell; ++row) {
        for (int column = 0; column < size / cell; ++column) {
            const QPointF centre((column + 0.5) * cell, (row + 0.5) * cell);
            QPainterPath star;
            for (int i = 0; i < 16; ++i) {
                const double angle = i * kPi / 8.0;
                const double r = (i % 2 == 0) ? cell * 0.46 : cell * 0.30;
                const QPointF point = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
                if (i == 0)
                    star.moveTo(point);
                else
                    star.lineTo(point);
            }
            star.closeSubpath();
            const QColor glaze = Mix(QColor(28, 74, 140), QColor(44, 104, 170), rng.Uniform());
            painter.setPen(QPen(QColor(250, 248, 240), 3.0));
            painter.setBrush(glaze);
            painter.drawPath(star);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(206, 150, 56));
            painter.drawEllipse(centre, cell * 0.09, cell * 0.09);
            // The small square where four cells meet.
            const QPointF corner(column * cell, row * cell);
            painter.save();
            painter.translate(corner);
            painter.rotate(45.0);
            painter.setBrush(QColor(176, 60, 46));
            painter.drawRect(QRectF(-cell * 0.09, -cell * 0.09, cell * 0.18, cell * 0.18));
            painter.restore();
        }
    }
    painter.setPen(QPen(QColor(150, 140, 124), 2.0));
    for (int i = 0; i <= size; i += static_cast<int>(cell)) {
        painter.drawLine(QPointF(i, 0), QPointF(i, size));
        painter.drawLine(QPointF(0, i), QPointF(size, i));
    }
    painter.end();
    AddGrain(image, 0x711Fu, 5);
    return image;
}

// Overlapping rows of concentric arcs, like waves seen from above.
QImage DrawWaves()
{
    const int size = kPatternSize;
    const double radius = 50.0;
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), QColor(20, 40, 84));
    const QColor rings[] = {QColor(20, 40, 84), QColor(236, 240, 246), QColor(48, 92, 150), QColor(236, 240, 246),
                            QColor(90, 140, 190)};
    // Later rows cover the lower halves of earlier ones.
    for (int row = 0; row * radius * 0.5 <= size + radius; ++row) {
        const double y = row * radius * 0.5;
        const double shift = (row % 2) * radius;
        for (double x = -radius + shift; x <= size + radius; x += radius * 2) {
            for (int ring = 0; ring < 5; ++ring) {
                const double r = radius * (1.0 - ring * 0.19);
                painter.setPen(Qt::NoPen);
                painter.setBrush(rings[ring]);
                painter.drawEllipse(QPointF(x, y), r, r);
            }
        }
    }
    painter.end();
    AddGrain(image, 0x3A7Eu, 3);
    return image;
}

// Marbled paper: bands of colour combed and swirled by a noise warp.
QImage DrawMarbledPaper()
{
    const int size = kPatternSize;
    QImage image(size, size, QImage::Format_RGB32);
    const CoarseField warpX(size, size, 4, [](double x, double y) { return Fbm(x / 160.0, y / 160.0, 4, 808u); });
    const CoarseField warpY(size, size, 4, [](double x, double y) { return Fbm(x / 160.0, y / 160.0, 4, 909u); });
    const QColor palette[] = {QColor(164, 44, 48), QColor(240, 228, 200), QColor(34, 70, 96), QColor(214, 164, 64),
                              QColor(240, 228, 200)};
    constexpr int colours = 5;
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double u = x + warpX.at(x, y) * 120.0;
            const double v = y + warpY.at(x, y) * 120.0 + std::sin(u / 37.0) * 14.0;
            double band = std::fmod(v / 26.0, double(colours));
            if (band < 0.0)
                band += colours;
            const int index = static_cast<int>(band);
            const double edge = Smoothstep(0.82, 1.0, band - index);
            const QColor colour = Mix(palette[index], palette[(index + 1) % colours], edge);
            line[x] = colour.rgb();
        }
    }
    AddGrain(image, 0x3A4Bu, 4);
    return image;
}

// Book cloth for both covers: a deep green linen weave with a little mottling.
QImage DrawCoverCloth()
{
    const int w = 640;
    const int h = 860;
    QImage image(w, h, QImage::Format_RGB32);
    const CoarseField mottle(w, h, 4, [](double x, double y) { return Fbm(x / 120.0, y / 120.0, 4, 4711u); });
    Rng rng(0xC10Fu);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double weft = 0.5 + 0.5 * std::sin(y * kPi / 2.0);
        for (int x = 0; x < w; ++x) {
            const double warp = 0.5 + 0.5 * std::sin(x * kPi / 2.0);
            const double thread = (x / 2 + y / 2) % 2 == 0 ? warp : weft;
            const double shade = 0.86 + thread * 0.14 + mottle.at(x, y) * 0.08 + rng.Symmetric() * 0.03;
            line[x] = qRgb(ToByte(34 * shade), ToByte(74 * shade), ToByte(58 * shade));
        }
    }
    return image;
}

struct AlbumPicture
{
    const char* m_File;
    QImage (*m_Draw)();
};

const AlbumPicture kPictures[] = {
    {"lake_at_dawn.jpg", DrawLakeAtDawn}, {"dunes.jpg", DrawDunes},
    {"misty_hills.jpg", DrawMistyHills},  {"night_sky.jpg", DrawNightSky},
    {"meadow.jpg", DrawMeadow},           {"tiles.jpg", DrawTiles},
    {"waves.jpg", DrawWaves},             {"marbled_paper.jpg", DrawMarbledPaper},
};

QString InCompanion(const QString& file)
{
    return kCompanion + QLatin1Char('/') + file;
}

CopfPage* AppendPage(CopfBook& book, const QString& href, const QString& mediaType)
{
    CopfPage* page = book.newOpfPage(-1);
    page->m_Attributes[OpfItemAttribute::Href].m_Value = href;
    page->m_Attributes[OpfItemAttribute::MediaType].m_Value = mediaType;
    return page;
}

// A cover: the cloth picture as its background, on its own side, out of the index.
void MakeCover(CopfPage* page, CResourceItem* cloth, bool front)
{
    page->m_ResourceFile = cloth;
    page->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:");
    page->m_Attributes[QStringLiteral("pageside")].m_Value = front ? QStringLiteral("right") : QStringLiteral("left");
    page->m_Attributes[QStringLiteral("index")].m_Value = QStringLiteral("no");
}

// The package as a copying save of the album writes it: references relative to the
// package's folder, the built-in book settings in the metadata, then front cover,
// overview, contents, the pictures, index and back cover.
QByteArray SamplePackage()
{
    CBookSettings settings;
    CBook book(&settings);
    book.WriteAttributes();
    CResourceItem* cloth = book.setResource(QString(), InCompanion(kCoverCloth), kResourceMediaType);
    MakeCover(AppendPage(book, InCompanion(QStringLiteral("_fdname.ptk")), kPtkMediaType), cloth, true);
    AppendPage(book, QString(), kOverviewMediaType);
    AppendPage(book, QString(), kTocMediaType);
    for (const AlbumPicture& picture : kPictures)
        AppendPage(book, InCompanion(QLatin1String(picture.m_File)), kPtkMediaType);
    AppendPage(book, QString(), kIndexMediaType);
    MakeCover(AppendPage(book, QString(), kPtkMediaType), cloth, false);

    CopfFile writer;
    writer.m_Book = &book;
    return writer.PackageText();
}

} // namespace

bool GenerateCoverTemplate(const ResContext& ctx)
{
    return ctx.SaveBytes(PageFileBytes(CoverTemplateLines()), QStringLiteral("System/_fdname.ptk"));
}

bool GenerateSampleAlbum(const ResContext& ctx)
{
    const QString folder = kAlbumFolder + QLatin1Char('/');
    for (const AlbumPicture& picture : kPictures) {
        if (!ctx.SaveImage(picture.m_Draw(), folder + InCompanion(QLatin1String(picture.m_File)), 90))
            return false;
    }
    if (!ctx.SaveImage(DrawCoverCloth(), folder + InCompanion(kCoverCloth), 90))
        return false;

    // The cover as the program makes it from the template: empty lines dropped, the
    // album's name in place of the marker.
    QStringList templateLines = CoverTemplateLines();
    templateLines.removeAll(QString());
    if (!ctx.SaveBytes(PageFileBytes(CoverPageLines(templateLines, kAlbumName)),
                       folder + InCompanion(QStringLiteral("_fdname.ptk"))))
        return false;

    return ctx.SaveBytes(SamplePackage(), folder + kPackageName);
}

} // namespace resgen
