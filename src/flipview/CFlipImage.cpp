#include "flipview/CFlipImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

#include <QPainter>
#include <QPixmap>
#include <QThread>

#include "Kernel/PictureMemory.h"

namespace {

constexpr int MinSide = 5;

// The fewest rows a thread stretches: fewer cost more to hand over than
// they take to draw.
constexpr int RowsPerBand = 128;

// A sloped line's sample row multiplies two coordinate differences, each up to
// 2^32 wide.
__extension__ typedef __int128 Wide;

// Pictures with the raster's own pixel layout (0xAARRGGBB in native order)
// are copied as they are; any other picture is converted into `holder` first,
// so that a copy never reads 4 bytes per pixel from a narrower picture.
const QImage* As32Bit(const QImage* source, QImage& holder)
{
    switch (source->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return source;
    default:
        holder = source->convertToFormat(QImage::Format_ARGB32);
        return &holder;
    }
}

void FillRow(quint32* row, int count, unsigned value)
{
    std::fill_n(row, count, static_cast<quint32>(value));
}

// Both pastes start a block at a destination corner that may not lie left of
// or above the raster; false when there is nothing to paste at all.
bool PasteOrigin(const QImage* source, const QImage& target, int& dx, int& dy)
{
    if (!source || source->isNull())
        return false;
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    return dx <= target.width() && dy <= target.height();
}

} // namespace

CFlipImage::CFlipImage()
    : CFlipImage(MinSide, MinSide)
{
}

CFlipImage::CFlipImage(int w, int h)
    : m_Image(std::make_unique<QImage>(
          NewLargePicture(std::max(w, MinSide), std::max(h, MinSide), QImage::Format_RGB32)))
    , m_OwnBrushImage(std::make_unique<QImage>(1, 1, QImage::Format_RGB32))
{
    m_Image->fill(White);
    m_OwnBrushImage->fill(White);
    m_BrushImage = m_OwnBrushImage.get();
}

CFlipImage::~CFlipImage() = default;

void CFlipImage::Lock()
{
    m_Mutex.lock();
}

void CFlipImage::UnLock()
{
    m_Mutex.unlock();
}

int CFlipImage::SetBrush(int colour)
{
    const int previous = static_cast<int>(m_BrushColor);
    m_BrushColor = static_cast<unsigned>(colour);
    m_BrushMode = BrushColour;
    return previous;
}

QImage* CFlipImage::SetBrush(QImage* picture)
{
    QImage* previous = m_BrushImage;
    if (picture && !picture->isNull()) {
        m_BrushImage = picture;
        m_BrushMode = BrushPicture;
    }
    return previous;
}

void CFlipImage::MoveTo(int x, int y)
{
    m_PenX = x;
    m_PenY = y;
}

void CFlipImage::FillColumn(int x, int yFrom, int yTo, unsigned value)
{
    const int height = m_Image->height();
    if (x < 0 || x >= m_Image->width() || yTo < 0 || yFrom >= height)
        return;
    yFrom = std::max(yFrom, 0);
    yTo = std::min(yTo, height - 1);
    const qsizetype stride = m_Image->bytesPerLine();
    uchar* at = m_Image->scanLine(yFrom) + static_cast<qsizetype>(x) * 4;
    for (int y = yFrom; y <= yTo; ++y, at += stride)
        *reinterpret_cast<quint32*>(at) = value;
}

void CFlipImage::LineTo(int x, int y)
{
    const int width = m_Image->width();
    const int height = m_Image->height();
    const int px = m_PenX;
    const int py = m_PenY;
    m_PenX = x;
    m_PenY = y;

    if (x == px) {
        // The larger end is left out, so a zero-length line draws nothing.
        if (y != py)
            FillColumn(x, std::min(y, py), std::max(y, py) - 1, m_BrushColor);
        return;
    }
    if (y == py) {
        if (y < 0 || y >= height)
            return;
        const int from = std::max(std::min(x, px), 0);
        const int to = std::min(std::max(x, px), width); // exclusive
        if (from < to)
            FillRow(reinterpret_cast<quint32*>(m_Image->scanLine(y)) + from, to - from,
                    m_BrushColor);
        return;
    }

    // One sample per column, whichever end the line starts from, so both
    // directions set the same pixels. Samples are kept on the raster's edges
    // too (0..W, 0..H inclusive); the joins clip each pixel. Columns outside
    // 0..W are never kept, so the walk starts and ends inside that range.
    const Wide dy = static_cast<Wide>(y) - py;
    const Wide dx = static_cast<Wide>(x) - px;
    const int first = std::max(std::min(x, px), 0);
    const int last = std::min(std::max(x, px), width);
    bool havePrevious = false;
    int prevC = 0;
    int prevR = 0;
    for (int c = first; c <= last; ++c) {
        const Wide r = py + dy * (static_cast<Wide>(c) - px) / dx;
        if (r < 0 || r > height)
            continue;
        const int row = static_cast<int>(r);
        if (havePrevious)
            Processx0y0iy(prevC, prevR, c, row);
        havePrevious = true;
        prevC = c;
        prevR = row;
    }
}

void CFlipImage::Processx0y0iy(int x0, int y0, int x1, int y1)
{
    const int m = static_cast<int>((static_cast<std::int64_t>(y0) + y1) / 2);
    FillColumn(x0, std::min(y0, m), std::max(y0, m), m_BrushColor);
    FillColumn(x1, std::min(m, y1), std::max(m, y1), m_BrushColor);
}

void CFlipImage::FillRect(QRect rect)
{
    FillRect(rect.left(), rect.top(), rect.width(), rect.height());
}

void CFlipImage::FillRect(int x, int y, int w, int h)
{
    const int width = m_Image->width();
    const int height = m_Image->height();
    if (w <= 0 || h <= 0 || x > width || y > height)
        return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, width - x);
    h = std::min(h, height - y);
    if (w <= 0 || h <= 0)
        return;

    if (m_BrushMode == BrushColour) {
        for (int j = 0; j < h; ++j)
            FillRow(reinterpret_cast<quint32*>(m_Image->scanLine(y + j)) + x, w, m_BrushColor);
        return;
    }

    // Tiles are anchored at the raster's origin so that neighbouring fills
    // continue one texture; each row of the rectangle is built from whole
    // tile rows, clipped at both ends of the rectangle.
    QImage converted;
    const QImage* brush = As32Bit(m_BrushImage, converted);
    const int bw = brush->width();
    const int bh = brush->height();
    for (int j = 0; j < h; ++j) {
        const int row = y + j;
        const quint32* tileRow = reinterpret_cast<const quint32*>(brush->constScanLine(row % bh));
        quint32* out = reinterpret_cast<quint32*>(m_Image->scanLine(row));
        int col = x;
        const int end = x + w;
        while (col < end) {
            const int inTile = col % bw;
            const int count = std::min(bw - inTile, end - col);
            std::memcpy(out + col, tileRow + inTile, static_cast<size_t>(count) * 4);
            col += count;
        }
    }
}

void CFlipImage::Resize(int w, int h, bool smooth)
{
    if (w == m_Image->width() && h == m_Image->height())
        return;
    w = std::max(w, MinSide);
    h = std::max(h, MinSide);
    if (smooth) {
        *m_Image = m_Image->scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    } else {
        // The old content is not kept; white rather than leftover memory
        // until the caller repaints.
        ResizeUnwritten(w, h);
        m_Image->fill(White);
    }
}

void CFlipImage::ResizeUnwritten(int w, int h)
{
    w = std::max(w, MinSide);
    h = std::max(h, MinSide);
    if (w != m_Image->width() || h != m_Image->height())
        *m_Image = NewLargePicture(w, h, QImage::Format_RGB32);
}

void CFlipImage::StretchFrom(const QImage& source)
{
    if (source.isNull())
        return;
    if (source.width() <= m_Image->width() && source.height() <= m_Image->height()) {
        // Enlarging, a smooth scale interpolates between neighbours as the
        // painter's filtered drawing does; drawn straight into the raster,
        // with no scaled copy in fresh memory of the raster's size between,
        // in bands of rows on threads of their own: filtering a screen's
        // worth of pixels takes several milliseconds.
        uchar* pixels = m_Image->bits();
        const int bands = std::clamp(m_Image->height() / RowsPerBand, 1, std::max(QThread::idealThreadCount(), 1));
        std::vector<std::future<void>> others;
        for (int band = 0; band < bands; ++band) {
            const int from = m_Image->height() * band / bands;
            const int end = m_Image->height() * (band + 1) / bands;
            const auto stretch = [this, pixels, &source, from, end] { StretchRows(pixels, source, from, end); };
            if (band + 1 < bands)
                others.push_back(std::async(std::launch::async, stretch));
            else
                stretch();
        }
        for (std::future<void>& other : others)
            other.wait();
        return;
    }
    // Reducing, the smooth scale averages every source pixel in, which the
    // painter's filter does not.
    QImage scaled = source.scaled(m_Image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Paste(&scaled, 0, 0, 0, 0, -1, -1);
}

void CFlipImage::StretchRows(uchar* pixels, const QImage& source, int from, int end) const
{
    const qsizetype stride = m_Image->bytesPerLine();
    QImage rows(pixels + from * stride, m_Image->width(), end - from, stride, m_Image->format());
    QPainter painter(&rows);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -from);
    painter.drawImage(m_Image->rect(), source);
}

void CFlipImage::Paste(QImage* source, int dx, int dy, int sx, int sy, int w, int h)
{
    if (!PasteOrigin(source, *m_Image, dx, dy))
        return;
    const int width = m_Image->width();
    const int height = m_Image->height();
    if (w == -1)
        w = source->width();
    if (h == -1)
        h = source->height();
    w = std::min(w, width - dx);
    h = std::min(h, height - dy);
    // The block must lie wholly inside the source; compared without sums
    // that could overflow.
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || sx > source->width() - w
        || sy > source->height() - h)
        return;

    QImage converted;
    const QImage* from = As32Bit(source, converted);
    const size_t bytes = static_cast<size_t>(w) * 4;
    for (int j = 0; j < h; ++j) {
        // memmove: the source may be the raster's own picture.
        std::memmove(m_Image->scanLine(dy + j) + static_cast<qsizetype>(dx) * 4,
                     from->constScanLine(sy + j) + static_cast<qsizetype>(sx) * 4, bytes);
    }
}

void CFlipImage::PasteTransparent(QImage* source, int dx, int dy, unsigned key)
{
    if (!PasteOrigin(source, *m_Image, dx, dy))
        return;
    const int width = m_Image->width();
    const int height = m_Image->height();

    QImage converted;
    const QImage* from = As32Bit(source, converted);
    const int w = std::min(from->width(), width - dx);
    const int h = std::min(from->height(), height - dy);
    key &= 0x00FFFFFFu;
    for (int j = 0; j < h; ++j) {
        const quint32* in = reinterpret_cast<const quint32*>(from->constScanLine(j));
        quint32* out = reinterpret_cast<quint32*>(m_Image->scanLine(dy + j)) + dx;
        for (int i = 0; i < w; ++i) {
            const quint32 value = in[i] & 0x00FFFFFFu;
            if (value != key)
                out[i] = value;
        }
    }
}

void ProcessTransparentImage(QPixmap* pixmap, QImage* picture)
{
    if (!pixmap || !picture || pixmap->isNull() || picture->isNull())
        return;
    if (picture->depth() != 32)
        *picture = picture->convertToFormat(QImage::Format_RGB32);

    const QImage mono = pixmap->toImage().convertToFormat(QImage::Format_Mono);
    if (mono.isNull())
        return;
    // The colour table decides which bit value means white.
    const QList<QRgb> table = mono.colorTable();
    bool whiteIndex[2] = { false, false };
    for (int i = 0; i < 2 && i < table.size(); ++i)
        whiteIndex[i] = table.at(i) == 0xFFFFFFFFu;
    if (!whiteIndex[0] && !whiteIndex[1])
        return;

    const int w = std::min(mono.width(), picture->width());
    const int h = std::min(mono.height(), picture->height());
    for (int y = 0; y < h; ++y) {
        const uchar* bits = mono.constScanLine(y);
        quint32* out = reinterpret_cast<quint32*>(picture->scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Format_Mono keeps the leftmost pixel in the most significant bit.
            const int index = (bits[x >> 3] >> (7 - (x & 7))) & 1;
            if (whiteIndex[index])
                out[x] = CFlipImage::TransparentKey;
        }
    }
}
