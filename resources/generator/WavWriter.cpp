/*
 * Assembles header and samples in memory, splitting numbers by shifts so the byte order is the
 * same on any machine.
 */
#include "WavWriter.h"

#include <cmath>

#include <QtGlobal>

namespace resgen {

namespace {

void PutU16(QByteArray& out, quint16 value)
{
    out.append(static_cast<char>(value & 0xFFu));
    out.append(static_cast<char>((value >> 8) & 0xFFu));
}

void PutU32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFFu));
}

} // namespace

QByteArray EncodeWavMono16(const std::vector<double>& samples, int sampleRate)
{
    const quint16 channels = 1;
    const quint16 bitsPerSample = 16;
    const quint16 blockAlign = channels * bitsPerSample / 8;
    // The header holds sizes in 32 bits, so the sample bytes plus 36 must fit in that.
    const quint32 dataSize = static_cast<quint32>(samples.size()) * blockAlign;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataSize));
    out.append("RIFF", 4);
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    PutU32(out, 36 + dataSize);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, channels);
    PutU32(out, static_cast<quint32>(sampleRate));
    PutU32(out, static_cast<quint32>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bitsPerSample);
    out.append("data", 4);
    PutU32(out, dataSize);
    for (double sample : samples) {
        // Clamping first keeps the result within 16 bits; the scale is symmetric, so -1.0 gives
        // -32767 and 0.5 gives 16384.
        const long value = std::lround(qBound(-1.0, sample, 1.0) * 32767.0);
        PutU16(out, static_cast<quint16>(static_cast<qint16>(value)));
    }
    return out;
}

} // namespace resgen
