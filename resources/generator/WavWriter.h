#ifndef BREVADO_RESGEN_WAVWRITER_H
#define BREVADO_RESGEN_WAVWRITER_H

#include <vector>

#include <QByteArray>

namespace resgen {

// Encodes samples in [-1, 1] as a 16-bit PCM mono RIFF/WAVE file (canonical 44-byte
// header, little-endian). Samples outside the range are clipped.
QByteArray EncodeWavMono16(const std::vector<double>& samples, int sampleRate);

} // namespace resgen

#endif // BREVADO_RESGEN_WAVWRITER_H
