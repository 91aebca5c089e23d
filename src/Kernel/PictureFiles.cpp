/*
 * Converts pictures to other colour depths, reduces them to a palette of up to 256 colours, and
 * writes them to disk. The reduction works on 32-bit pixels: it gathers the opaque colours, falls
 * back on a median cut over colour bins when that yields no palette, then turns pixels into
 * palette indices. GIF output goes through the same reduction and then to giflib, which writes
 * through a callback into the Qt device; other formats go to QImageWriter. Saving to a path wraps
 * both ways in a QSaveFile, so the target is replaced only once the whole picture has been
 * written.
 */
#include "Kernel/PictureFiles.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include <gif_lib.h>

namespace {

// Colours are counted in bins of 5 bits a channel: few enough to cut
// quickly, fine enough that a bin's pixels look alike.
constexpr int kPaletteBins = 1 << 15;

int paletteBinOf(QRgb colour)
{
    // Keeps the top five bits of each channel, red highest: (255, 128, 7) gives 31, 16 and 0, so
    // bin 31 * 1024 + 16 * 32 + 0 = 32256.
    return ((qRed(colour) >> 3) << 10) | ((qGreen(colour) >> 3) << 5) | (qBlue(colour) >> 3);
}

// A palette entry here is either opaque or clear, so alpha is cut at the middle: 127 counts as
// transparent, 128 as opaque.
bool paletteTransparent(QRgb colour)
{
    return qAlpha(colour) < 128;
}

// The pixels of one bin: how many, and their colours summed, so that a box
// of bins is drawn in its pixels' own average colour.
struct PaletteBin
{
    // channel() divides by this, so it may be asked only of a bin that holds pixels; MedianCut
    // keeps to that by listing only filled bins in m_Order.
    qint64 count = 0;
    std::array<qint64, 3> sum{};
    int channel(int which) const { return int(sum[which] / count); }
};

// A run of bins in the cut's index order.
struct PaletteBox
{
    // begin and end bound a half-open run of m_Order, not bin numbers. range is the spread of the
    // channel named by longest (0 red, 1 green, 2 blue).
    int begin = 0;
    int end = 0;
    qint64 count = 0;
    int longest = 0;
    int range = 0;
};

// Median cut over the bins rather than the pixels. The boxes are adjoining runs of m_Order that
// together cover it, and a split reorders only its own run, so the other boxes stay valid.
class MedianCut
{
public:
    // Rows are read as QRgb, so the picture must already be in a 32-bit format; ReduceToPalette
    // passes ARGB32. Transparent pixels are left out and don't pull the averages.
    explicit MedianCut(const QImage& picture)
        : m_Bins(kPaletteBins)
    {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (paletteTransparent(line[x]))
                    continue;
                PaletteBin& bin = m_Bins[paletteBinOf(line[x])];
                ++bin.count;
                bin.sum[0] += qRed(line[x]);
                bin.sum[1] += qGreen(line[x]);
                bin.sum[2] += qBlue(line[x]);
            }
        }
        for (int i = 0; i < kPaletteBins; ++i) {
            if (m_Bins[i].count > 0)
                m_Order.push_back(i);
        }
    }

    // Up to size colours, each the average of one box of bins.
    QList<QRgb> palette(int size)
    {
        // Without an opaque pixel m_Order is empty; the single box then has range 0 and the
        // palette is one black entry.
        std::vector<PaletteBox> boxes{measure(0, int(m_Order.size()))};
        while (int(boxes.size()) < size) {
            // Weighs a box by pixels times spread: 200 pixels spread over 60 (12000) are cut
            // before 1000 pixels spread over 10 (10000).
            auto widest = std::max_element(boxes.begin(), boxes.end(), [](const PaletteBox& a, const PaletteBox& b) {
                return a.count * a.range < b.count * b.range;
            });
            // A filled box has a positive count, so a widest range of 0 means no box has any
            // spread left. Stopping here also means split is given only boxes of at least two
            // bins. The palette may then be shorter than size.
            if (widest->range == 0)
                break;
            // A copy, because the box is overwritten by its lower half before whole.end is read
            // for the upper half.
            const PaletteBox whole = *widest;
            const int middle = split(whole);
            *widest = measure(whole.begin, middle);
            boxes.push_back(measure(middle, whole.end));
        }
        QList<QRgb> colours;
        for (const PaletteBox& box : boxes)
            colours.append(average(box));
        return colours;
    }

private:
    PaletteBox measure(int begin, int end) const
    {
        // For an empty run low stays above high, the difference is negative, and range stays 0.
        PaletteBox box{begin, end, 0, 0, 0};
        std::array<int, 3> low{255, 255, 255};
        std::array<int, 3> high{0, 0, 0};
        for (int i = begin; i < end; ++i) {
            const PaletteBin& bin = m_Bins[m_Order[i]];
            box.count += bin.count;
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], bin.channel(c));
                high[c] = std::max(high[c], bin.channel(c));
            }
        }
        // The strict comparison lets the earlier channel win a tie, red before green before blue.
        for (int c = 0; c < 3; ++c) {
            if (high[c] - low[c] > box.range) {
                box.range = high[c] - low[c];
                box.longest = c;
            }
        }
        return box;
    }

    // Sorts the box along its longest channel and answers where half of its
    // pixels lie on either side, leaving neither side empty.
    int split(const PaletteBox& box)
    {
        const int c = box.longest;
        std::sort(m_Order.begin() + box.begin, m_Order.begin() + box.end,
                  [this, c](int a, int b) { return m_Bins[a].channel(c) < m_Bins[b].channel(c); });
        qint64 seen = 0;
        // Stops one short of the end so that the upper side keeps a bin: counts 1, 1, 6 never
        // reach half of 8 within the loop, and the cut falls before the last bin. Counts 5, 1, 1,
        // 1 are cut after the first.
        for (int i = box.begin; i < box.end - 1; ++i) {
            seen += m_Bins[m_Order[i]].count;
            if (seen * 2 >= box.count)
                return i + 1;
        }
        return box.end - 1;
    }

    // Divides the summed pixels, not the bins' averages, so a crowded bin weighs more. The floor
    // of 1 on the count keeps an empty box from dividing by zero.
    QRgb average(const PaletteBox& box) const
    {
        std::array<qint64, 3> sum{};
        for (int i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += m_Bins[m_Order[i]].sum[c];
        }
        const qint64 count = std::max<qint64>(box.count, 1);
        return qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
    }

    // Filled by the constructor and unchanged afterwards; only m_Order, the numbers of the filled
    // bins, is rearranged by split.
    std::vector<PaletteBin> m_Bins;
    std::vector<int> m_Order;
};

// Squared distance in RGB, alpha ignored; the largest, 3 * 255 * 255 = 195075, fits an int easily.
// The lowest index wins a tie, and an empty palette answers 0.
int nearestEntry(const QList<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int r = qRed(palette[i]) - qRed(colour);
        const int g = qGreen(palette[i]) - qGreen(colour);
        const int b = qBlue(palette[i]) - qBlue(colour);
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The picture's own colours when it has at most limit of them; else empty.
QList<QRgb> exactColours(const QImage& picture, int limit)
{
    // The result is also empty when no pixel is opaque, so the caller can't tell that from too
    // many colours. The set has no defined order, so neither has the palette.
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (paletteTransparent(line[x]))
                continue;
            // Alpha is forced to full, so one colour at alpha 200 and at 255 counts once.
            seen.insert(line[x] | 0xff000000u);
            if (seen.size() > limit)
                return {};
        }
    }
    return QList<QRgb>(seen.cbegin(), seen.cend());
}

// Decides whether a palette entry must be given up for transparency; a picture whose alpha is 128
// or more throughout keeps all 256.
bool hasTransparentPixel(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (std::any_of(line, line + picture.width(), paletteTransparent))
            return true;
    }
    return false;
}

// The picture drawn in palette; a transparent pixel takes the entry
// transparent, after the palette's own.
QImage mapToPalette(const QImage& picture, QList<QRgb> palette, bool transparent)
{
    QImage mapped(picture.size(), QImage::Format_Indexed8);
    if (mapped.isNull())
        return mapped;
    // nearestEntry searches this copy, so an opaque pixel can't be matched to the clear entry
    // appended to palette below.
    const QList<QRgb> opaque = palette;
    // The clear entry's index is the palette's size before appending; it must be at most 255 to
    // fit the byte, which ReduceToPalette ensures by limiting the palette to 255 colours.
    const int clear = int(palette.size());
    if (transparent)
        palette.append(qRgba(0, 0, 0, 0));
    std::vector<int> binEntry(kPaletteBins, -1);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = mapped.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (transparent && paletteTransparent(line[x])) {
                out[x] = uchar(clear);
                continue;
            }
            int& entry = binEntry[paletteBinOf(line[x])];
            if (entry < 0)
                entry = nearestEntry(opaque, line[x]);
            out[x] = uchar(entry);
        }
    }
    mapped.setColorTable(palette);
    return mapped;
}

// The callback giflib writes through. UserData must hold exactly a QIODevice pointer, as WriteGif
// passes it, since it comes back through void*. A short or failed write returns a count other than
// length, which giflib takes as an error.
int gifWriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return int(device->write(reinterpret_cast<const char*>(data), length));
}

// GifErrorString answers null for a code it doesn't know, hence the fallback text.
QString gifError(int code)
{
    const char* text = GifErrorString(code);
    return QStringLiteral("GIF: ") + QString::fromLatin1(text != nullptr ? text : "unknown error");
}

// The colour table as giflib keeps it: a power of two entries, 2 at least.
ColorMapObject* gifColourMap(const QList<QRgb>& table)
{
    // Five colours get a table of 8, the last three black. GifMakeMapObject refuses a size that is
    // not a power of two. It copies the colours, so the vector may go; the caller frees the map.
    int size = 2;
    while (size < table.size())
        size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colours[size_t(i)] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                          GifByteType(qBlue(table[i]))};
    return GifMakeMapObject(size, colours.data());
}

// Names the first entry of alpha 0 as the transparent one, in a graphics control extension. That
// extension applies to the image after it, so it goes before the image descriptor. A table without
// such an entry writes nothing and counts as success.
bool gifPutTransparency(GifFileType* gif, const QList<QRgb>& table)
{
    const auto clear = std::find_if(table.cbegin(), table.cend(), [](QRgb c) { return qAlpha(c) == 0; });
    if (clear == table.cend())
        return true;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.DelayTime = 0;
    control.TransparentColor = int(clear - table.cbegin());
    std::array<GifByteType, 4> extension{};
    const size_t length = EGifGCBToExtension(&control, extension.data());
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension.data()) == GIF_OK;
}

bool gifPutPicture(GifFileType* gif, QImage& indexed)
{
    const QList<QRgb> table = indexed.colorTable();
    ColorMapObject* map = gifColourMap(table);
    if (map == nullptr)
        return false;
    // The order is the GIF stream's own: screen with the global colour map, transparency, image,
    // rows. The chain stops at the first failure, and the rows are then skipped. The image passes
    // no map of its own and so uses the global one.
    bool done = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), map->BitsPerPixel, 0, map) == GIF_OK
                && gifPutTransparency(gif, table)
                && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; done && y < indexed.height(); ++y)
        done = EGifPutLine(gif, indexed.scanLine(y), indexed.width()) == GIF_OK;
    // Reached on success and failure alike; giflib keeps its own copy of the map.
    GifFreeMapObject(map);
    return done;
}

} // namespace

// Answers a null picture for a depth not listed, such as 4 or 24. Depth 16 drops alpha, while 32
// keeps it when the picture has an alpha channel.
QImage ConvertToDepth(const QImage& picture, int depth)
{
    switch (depth) {
    case 1:
        return picture.convertToFormat(QImage::Format_Mono);
    case 8:
        return ReduceToPalette(picture);
    case 16:
        return picture.convertToFormat(QImage::Format_RGB16);
    case 32:
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    default:
        return QImage();
    }
}

QImage ReduceToPalette(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    // An indexed picture passes through with its own colour table, clear entries included.
    if (picture.format() == QImage::Format_Indexed8)
        return picture;
    const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    const bool transparent = hasTransparentPixel(colours);
    // With transparency one of the 256 indices is held back for the clear entry that mapToPalette
    // adds.
    const int room = transparent ? 255 : 256;
    QList<QRgb> palette = exactColours(colours, room);
    if (palette.isEmpty())
        palette = MedianCut(colours).palette(room);
    return mapToPalette(colours, palette, transparent);
}

// GIF is named apart because SavePictureFile writes it with giflib, not with QImageWriter.
bool CanWritePictureFormat(const QString& format)
{
    const QByteArray name = format.toLower().toLatin1();
    return name == "gif" || QImageWriter::supportedImageFormats().contains(name);
}

// errorString must not be null, as failures write to it unchecked. quality has no effect on a GIF.
bool SavePictureFile(const QImage& picture, const QString& path, const QString& format, int quality,
                     QString* errorString)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorString = file.errorString();
        return false;
    }
    const QByteArray name = format.toLower().toLatin1();
    bool written = false;
    if (name == "gif") {
        written = WriteGif(picture, file, errorString);
    } else {
        QImageWriter writer(&file, name);
        writer.setQuality(quality);
        written = writer.write(picture);
        if (!written)
            *errorString = writer.errorString();
    }
    if (!written) {
        // Discards what was written, so a file already at path stays as it was.
        file.cancelWriting();
        return false;
    }
    // The new file takes its place at path only here, and an earlier write error can still
    // surface.
    if (!file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

// The device must be open for writing and is left open. Two-colour pictures skip the palette
// reduction and are only widened to one byte a pixel.
bool WriteGif(const QImage& picture, QIODevice& device, QString* errorString)
{
    const bool twoColours = picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
    QImage indexed = twoColours ? picture.convertToFormat(QImage::Format_Indexed8) : ReduceToPalette(picture);
    // GIF stores width and height in 16 bits, so 65535 is the largest side.
    if (indexed.isNull() || indexed.width() > 0xffff || indexed.height() > 0xffff) {
        *errorString = QStringLiteral("GIF: the picture cannot be written at that size");
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&device, gifWriteToDevice, &error);
    if (gif == nullptr) {
        *errorString = gifError(error);
        return false;
    }
    // Selects GIF89a, the version that has the transparency extension; it must be set before the
    // screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    const bool done = gifPutPicture(gif, indexed);
    // Read before closing, because EGifCloseFile frees gif.
    const int lastError = gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
    // Closing writes the trailer and can fail after a good picture; the message then comes from
    // closeError, otherwise from the earlier failure.
    if (!done || !closed) {
        *errorString = gifError(done ? closeError : lastError);
        return false;
    }
    return true;
}
