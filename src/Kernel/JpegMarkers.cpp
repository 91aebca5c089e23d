#include "Kernel/JpegMarkers.h"

#include <QIODevice>

namespace {

bool readByte(QIODevice* device, uchar* byte)
{
    return device->read(reinterpret_cast<char*>(byte), 1) == 1;
}

} // namespace

void WalkJpegMarkers(QIODevice* device, const std::function<JpegWalkStep(uchar marker, qint64 size)>& visit)
{
    uchar mark[2];
    if (device->read(reinterpret_cast<char*>(mark), 2) != 2 || mark[0] != 0xFF || mark[1] != 0xD8)
        return;
    for (;;) {
        // A marker: 0xFF, any number of 0xFF fill bytes, then its code.
        uchar code = 0;
        if (!readByte(device, &code) || code != 0xFF)
            return;
        do {
            if (!readByte(device, &code))
                return;
        } while (code == 0xFF);
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            if (visit(code, kJpegNoSegment) == JpegWalkStep::Stop)
                return;
            continue;
        }
        if (code == 0xD9 || device->read(reinterpret_cast<char*>(mark), 2) != 2)
            return;
        const qint64 length = (mark[0] << 8) | mark[1];
        if (length < 2)
            return;
        const qint64 size = length - 2;
        const qint64 start = device->pos();
        if (code == 0xDA) {
            visit(code, size);
            return;
        }
        if (start + size > device->size() || visit(code, size) == JpegWalkStep::Stop)
            return;
        if (device->pos() != start + size && !device->seek(start + size))
            return;
    }
}
