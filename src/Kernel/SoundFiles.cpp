#include "Kernel/SoundFiles.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QtGlobal>

#include "Kernel/NamedFiles.h"

namespace {

// Bytes read at each place looked at: room for the scan below plus a few of
// the longest MPEG frames (2881 bytes).
constexpr qint64 kHeadBytes = qint64(16) << 10;
// How far past the start (or the tags) the first frame of an MPEG or ADTS
// stream may lie: encoders leave a little padding or junk before it.
constexpr int kFrameScanBytes = 4096;
// Frames that must follow one another for a stream to count; a run that
// ends exactly at the end of the file (or at its ID3v1 tag) counts too.
constexpr int kFramesInRun = 3;
// ID3v2 tags one after another before the sound begins, at most.
constexpr int kMostTags = 8;
// Top-level boxes of an ISO media file looked through for its movie box, and
// the largest movie box read (it lists the tracks and their sample tables).
constexpr int kMostBoxes = 64;
constexpr qint64 kMostMovieBox = qint64(16) << 20;

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16)
           | (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
}

bool startsWith(const QByteArray& bytes, int at, const char* text)
{
    const QByteArray wanted(text);
    return bytes.size() - at >= wanted.size() && bytes.mid(at, wanted.size()) == wanted;
}

// The length of the MPEG audio frame whose header starts at, 0 when none
// starts there. format receives version, layer and sample rate, which the
// frames of one stream share.
int mpegFrameLength(const QByteArray& bytes, int at, int* format)
{
    if (bytes.size() - at < 4)
        return 0;
    const auto b1 = quint8(bytes.at(at + 1));
    const auto b2 = quint8(bytes.at(at + 2));
    const auto b3 = quint8(bytes.at(at + 3));
    if (quint8(bytes.at(at)) != 0xFF || (b1 & 0xE0) != 0xE0)
        return 0;
    const int version = (b1 >> 3) & 3; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (b1 >> 1) & 3;   // 0 reserved, 1 III, 2 II, 3 I
    const int bitrateIndex = b2 >> 4;  // 0 free format, 15 invalid
    const int rateIndex = (b2 >> 2) & 3;
    const int padding = (b2 >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || (b3 & 3) == 2)
        return 0;
    static const int kBitrates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1, layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1, layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1, layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 and 2.5, layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG 2 and 2.5, layers II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex - 1] * 1000;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    *format = (b1 & 0x1E) << 8 | (b2 & 0x0C);
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    const int samples = layer == 1 && !mpeg1 ? 72 : 144;
    return samples * bitrate / rate + padding;
}

// The length of the ADTS frame (AAC) whose header starts at, 0 when none.
int adtsFrameLength(const QByteArray& bytes, int at, int* format)
{
    if (bytes.size() - at < 7)
        return 0;
    const auto b1 = quint8(bytes.at(at + 1));
    const auto b2 = quint8(bytes.at(at + 2));
    if (quint8(bytes.at(at)) != 0xFF || (b1 & 0xF6) != 0xF0)
        return 0;
    const int rateIndex = (b2 >> 2) & 0x0F;
    if (rateIndex > 12)
        return 0;
    const int length = ((quint8(bytes.at(at + 3)) & 3) << 11) | (quint8(bytes.at(at + 4)) << 3)
                       | (quint8(bytes.at(at + 5)) >> 5);
    const int headerLength = (b1 & 1) ? 7 : 9;
    if (length <= headerLength)
        return 0;
    *format = (b1 & 0x08) << 8 | (b2 & 0xFC);
    return length;
}

// Whether a run of frames of one stream starts at: kFramesInRun of them,
// or fewer that end exactly at the end of the file or at its ID3v1 tag.
template <typename FrameLength>
bool frameRunAt(const QByteArray& bytes, int at, qint64 bytesToEnd, FrameLength frameLength)
{
    int first = 0;
    int next = at;
    for (int frame = 0; frame < kFramesInRun; ++frame) {
        const qint64 left = bytesToEnd - (next - at);
        if (frame > 0 && (left == 0 || (left == 128 && startsWith(bytes, next, "TAG"))))
            return true;
        int format = 0;
        const int length = frameLength(bytes, next, &format);
        if (length == 0 || (frame > 0 && format != first))
            return false;
        first = format;
        next += length;
    }
    return true;
}

// The kind of an MPEG or ADTS stream starting within kFrameScanBytes of
// head's start; bytesToEnd counts from head's start to the end of the file.
SoundFileKind frameStreamIn(const QByteArray& head, qint64 bytesToEnd)
{
    const int scan = qMin(kFrameScanBytes, int(head.size()));
    for (int at = 0; at < scan; ++at) {
        if (quint8(head.at(at)) != 0xFF)
            continue;
        if (frameRunAt(head, at, bytesToEnd - at, mpegFrameLength))
            return SoundFileKind::Mpeg;
        if (frameRunAt(head, at, bytesToEnd - at, adtsFrameLength))
            return SoundFileKind::Adts;
    }
    return SoundFileKind::None;
}

// Whether the ISO media file (MP4, M4A, QuickTime) on device holds sound and
// no pictures: its "moov" box, wherever it lies among the top-level boxes,
// has a handler of type "soun" and none of "vide" or "pict". Brands say
// little: many audio-only files carry only the general ones ("mp42", "isom").
bool isSoundOnlyIsoMedia(QIODevice* device)
{
    const qint64 size = device->size();
    qint64 at = 0;
    for (int box = 0; box < kMostBoxes && at + 8 <= size; ++box) {
        if (!device->seek(at))
            return false;
        QByteArray header = device->read(16);
        if (header.size() < 8)
            return false;
        qint64 boxSize = bigEndian32(header, 0);
        int headerSize = 8;
        if (boxSize == 1 && header.size() == 16) {
            boxSize = qint64(quint64(bigEndian32(header, 8)) << 32 | bigEndian32(header, 12));
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - at; // to the end of the file
        }
        if (boxSize < headerSize || at + boxSize > size)
            return false;
        if (header.mid(4, 4) == "moov") {
            if (boxSize > kMostMovieBox || !device->seek(at))
                return false;
            const QByteArray movie = device->read(boxSize);
            bool sound = false;
            for (qsizetype handler = movie.indexOf("hdlr"); handler >= 0 && handler + 16 <= movie.size();
                 handler = movie.indexOf("hdlr", handler + 4)) {
                const QByteArray type = movie.mid(handler + 12, 4);
                if (type == "vide" || type == "pict")
                    return false;
                sound = sound || type == "soun";
            }
            return sound;
        }
        at += boxSize;
    }
    return false;
}

// Whether the first packet of the Ogg stream whose first page head holds is
// the identification header of a sound codec.
bool isOggSound(const QByteArray& head)
{
    if (head.size() < 27 || head.at(4) != 0 || (quint8(head.at(5)) & 0x02) == 0)
        return false;
    const int packet = 27 + quint8(head.at(26));
    return startsWith(head, packet, "\x01vorbis") || startsWith(head, packet, "OpusHead")
           || startsWith(head, packet, "\x7F" "FLAC") || startsWith(head, packet, "Speex   ");
}

bool isFlac(const QByteArray& head, int at)
{
    // The first metadata block is always the stream information (type 0).
    return startsWith(head, at, "fLaC") && head.size() - at > 4 && (quint8(head.at(at + 4)) & 0x7F) == 0;
}

// The kind from the file's own signature at its start.
SoundFileKind signedKind(const QByteArray& head)
{
    if (head.size() >= 12 && (startsWith(head, 0, "RIFF") || startsWith(head, 0, "RF64"))) {
        if (startsWith(head, 8, "WAVE"))
            return SoundFileKind::Wave;
        if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "RMID"))
            return SoundFileKind::Midi;
        return SoundFileKind::None;
    }
    if (startsWith(head, 0, "FORM") && (startsWith(head, 8, "AIFF") || startsWith(head, 8, "AIFC")))
        return SoundFileKind::Aiff;
    if (startsWith(head, 0, "MThd") && head.size() >= 8 && bigEndian32(head, 4) == 6)
        return SoundFileKind::Midi;
    if (startsWith(head, 0, "OggS"))
        return isOggSound(head) ? SoundFileKind::Ogg : SoundFileKind::None;
    return SoundFileKind::None;
}

// Where the sound after the ID3v2 tags at the file's start begins; -1 when
// a tag runs past the end or there are too many.
qint64 afterTags(QIODevice* device)
{
    qint64 at = 0;
    for (int tag = 0; tag <= kMostTags; ++tag) {
        if (!device->seek(at))
            return -1;
        const QByteArray header = device->read(10);
        if (header.size() < 10 || !header.startsWith("ID3"))
            return at;
        if (tag == kMostTags)
            return -1;
        quint32 size = 0;
        for (int i = 6; i < 10; ++i) {
            const auto byte = quint8(header.at(i));
            if (byte & 0x80)
                return -1; // a tag size is kept in seven bits a byte
            size = size << 7 | byte;
        }
        const bool footer = (quint8(header.at(5)) & 0x10) != 0;
        at += 10 + qint64(size) + (footer ? 10 : 0);
        if (at > device->size())
            return -1;
    }
    return -1;
}

} // namespace

SoundFileKind SoundFileKindOf(QIODevice* device)
{
    if (device == nullptr || !device->isOpen() || device->isSequential())
        return SoundFileKind::None;
    const qint64 size = device->size();
    if (!device->seek(0))
        return SoundFileKind::None;
    const QByteArray head = device->read(kHeadBytes);
    const SoundFileKind marked = signedKind(head);
    if (marked != SoundFileKind::None)
        return marked;
    if (startsWith(head, 4, "ftyp"))
        return isSoundOnlyIsoMedia(device) ? SoundFileKind::Mp4 : SoundFileKind::None;
    const qint64 start = afterTags(device);
    if (start < 0 || !device->seek(start))
        return SoundFileKind::None;
    const QByteArray sound = start == 0 ? head : device->read(kHeadBytes);
    if (isFlac(sound, 0))
        return SoundFileKind::Flac;
    return frameStreamIn(sound, size - start);
}

SoundFileKind SoundFileKindOf(const QString& path)
{
    CNamedFile file;
    if (OpenNamedFile(file, path, NamedFileKind::Music) != NamedFileStatus::Ok)
        return SoundFileKind::None;
    return SoundFileKindOf(&file);
}
