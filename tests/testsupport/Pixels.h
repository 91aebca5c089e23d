#ifndef BREVADO_TESTS_TESTSUPPORT_PIXELS_H
#define BREVADO_TESTS_TESTSUPPORT_PIXELS_H

#include <QImage>

namespace TestSupport {

// A 32-bit picture's pixel exactly as stored, top byte included:
// QImage::pixel reports the alpha byte of an RGB32 picture as 0xFF.
inline quint32 StoredPixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
}

} // namespace TestSupport

#endif
