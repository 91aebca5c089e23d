/*
 * Steps through a JPEG's header segments on a device without decoding the picture, and patches the
 * size entries of an EXIF block held in memory. The walk hands each marker to the visitor and then
 * moves the device to the segment's end itself, so it doesn't matter how much of a segment the
 * visitor read. The patch works in place, in the byte order the block declares, and checks offsets
 * against the length before using them. The two share no state.
 */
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
        // These codes have no length after them, so the next byte must already be the next
        // marker's 0xFF.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            if (visit(code, kJpegNoSegment) == JpegWalkStep::Stop)
                return;
            continue;
        }
        if (code == 0xD9 || device->read(reinterpret_cast<char*>(mark), 2) != 2)
            return;
        // Big-endian, and it counts its own two bytes: 0x00 0x10 is 16, which leaves 14 bytes of
        // content.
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

void SetExifPictureSize(uchar* tiff, quint32 length, quint32 width, quint32 height)
{
    constexpr unsigned kEntry = 12;
    if (length < kEntry)
        return;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return;
    const auto read16 = [&](unsigned at) {
        return bigEndian ? (unsigned(tiff[at]) << 8) | tiff[at + 1] : (unsigned(tiff[at + 1]) << 8) | tiff[at];
    };
    const auto read32 = [&](unsigned at) {
        return bigEndian ? (read16(at) << 16) | read16(at + 2) : (read16(at + 2) << 16) | read16(at);
    };
    const auto write16 = [&](unsigned at, unsigned value) {
        tiff[at + (bigEndian ? 0 : 1)] = uchar((value >> 8) & 0xFF);
        tiff[at + (bigEndian ? 1 : 0)] = uchar(value & 0xFF);
    };
    const auto write32 = [&](unsigned at, unsigned value) {
        write16(at + (bigEndian ? 0 : 2), value >> 16);
        write16(at + (bigEndian ? 2 : 0), value & 0xFFFF);
    };
    if (read16(2) != 42)
        return;
    // A directory: a count of entries of 12 bytes each (tag, type, count,
    // value or offset).
    const unsigned first = read32(4);
    // length is at least 12 here, so the subtraction cannot wrap, while a sum with a huge offset
    // could.
    if (first > length - 2)
        return;
    unsigned entries = read16(first);
    unsigned at = first + 2;
    unsigned exif = 0;
    for (; entries > 0; --entries, at += kEntry) {
        if (at > length - kEntry)
            return;
        if (read16(at) == 0x8769) {
            exif = read32(at + 8);
            break;
        }
    }
    // The break skips the decrement, so entries is 0 only when no entry pointed to the EXIF
    // directory.
    if (entries == 0 || exif > length - 2)
        return;
    entries = read16(exif);
    if (entries < 2)
        return;
    for (at = exif + 2; entries > 0; --entries, at += kEntry) {
        if (at > length - kEntry)
            return;
        const unsigned tag = read16(at);
        if (tag != 0xA002 && tag != 0xA003)
            continue;
        write16(at + 2, 4); // LONG
        write32(at + 4, 1);
        // One four-byte value fits the entry's own value field, so it is stored there and not
        // behind an offset.
        write32(at + 8, tag == 0xA002 ? width : height);
    }
}
