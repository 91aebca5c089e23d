#ifndef BREVADO_TESTS_TESTSUPPORT_PIXELS_H
#define BREVADO_TESTS_TESTSUPPORT_PIXELS_H

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

namespace TestSupport {

// The largest difference of one colour channel between two pictures of the
// same size; 256 when their sizes differ.
inline int largestChannelDifference(const QImage& first, const QImage& second)
{
    if (first.size() != second.size())
        return 256;
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
        }
    }
    return largest;
}

// A 32-bit picture's pixel exactly as stored, top byte included:
// QImage::pixel reports the alpha byte of an RGB32 picture as 0xFF.
inline quint32 StoredPixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
}

// The smallest rectangle holding every pixel of the picture for which
// matches answers true; a null rectangle when there is none.
inline QRect PixelBounds(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    int left = picture.width();
    int top = picture.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (!matches(row[x]))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Empty when every edge of found lies within tolerance pixels of expected's;
// otherwise a description of both, for the failure message.
inline QString RectMismatch(const QRect& found, const QRectF& expected, qreal tolerance)
{
    const QRectF seen(found);
    if (qAbs(seen.left() - expected.left()) <= tolerance && qAbs(seen.top() - expected.top()) <= tolerance
        && qAbs(seen.right() - expected.right()) <= tolerance && qAbs(seen.bottom() - expected.bottom()) <= tolerance)
        return QString();
    return QStringLiteral("found at %1, %2, %3 x %4, expected at %5, %6, %7 x %8")
        .arg(seen.x())
        .arg(seen.y())
        .arg(seen.width())
        .arg(seen.height())
        .arg(expected.x())
        .arg(expected.y())
        .arg(expected.width())
        .arg(expected.height());
}

} // namespace TestSupport

#endif
