#ifndef BREVADO_KERNEL_PICTURETURNS_H
#define BREVADO_KERNEL_PICTURETURNS_H

#include <QByteArray>
#include <QString>

#include "Kernel/PictureMemory.h"

class QImage;

// Writing a picture file again after the rotate commands have turned it or
// the size change has scaled it. A
// JPEG turned by a whole number of quarter turns is turned on its compressed
// data (JpegBlockTurns.h, which writes what libjpeg-turbo's lossless
// transform writes): its blocks move whole, so no detail is lost, and its
// other markers (EXIF, ICC profile, comments) and quantisation tables stay. Any other turn of a JPEG is written at the
// quality the file had. No state; any thread.

// The quality (1 to 100) at which the JPEG data was most likely written: the
// one whose scaling of the standard luminance table comes closest to the
// table the file's first component uses. -1 when the data holds no such table.
int EstimatedJpegQuality(const QByteArray& jpeg);

enum class JpegTurn {
    Turned,   // the turned JPEG is in the output
    NotWhole, // the turn would have to leave partial edge blocks behind
    Failed,   // the data is damaged, or no JPEG the library can read
};

// The JPEG turned clockwise by degrees (0, 90, 180 or 270) on its
// compressed data, every marker kept. NotWhole when a side the turn moves to
// the left or top edge does not end on a whole block (MCU), and for any other
// angle; Failed, with the reason, when the data is not a readable JPEG, ends
// early or holds damaged data.
// The turned data lies in memory of its own, in huge pages (PictureMemory.h).
JpegTurn TurnJpegLosslessly(const QByteArray& jpeg, int degrees, CLargeBytes* turned, QString* errorText);

// Whether the JPEG data reads to its end without damage; errorText (when
// given) says why not.
bool JpegDataIntact(const QByteArray& jpeg, QString* errorText = nullptr);

// The JPEG file at path turned by degrees clockwise on its own data, as
// SaveTurnedPictureOverFile turns it where its blocks allow, without its
// pixels ever being decoded. Empty for any angle but a quarter or half turn,
// for another format, for damaged data and where edge blocks would stay
// behind: the pixels must be turned then.
CLargeBytes TurnJpegFileLosslessly(const QString& path, double degrees);

// Writes the picture the rotate commands turned (the file's picture turned by
// degrees clockwise) over the file, in the format it has. Where turned is the
// whole picture turned by a quarter or half turn, or not at all, a JPEG is
// turned on its own data instead, as far as its blocks allow, so that the
// file keeps every pixel, marker and table; otherwise turned is written at
// the JPEG's own estimated quality. A JPEG whose data is damaged is refused.
// Other formats are written as SavePictureOverFile writes them. The file is
// replaced only once the whole new file is written: on failure it stays as it
// was and errorText says why.
bool SaveTurnedPictureOverFile(const QImage& turned, const QString& path, double degrees, QString& errorText);

// Writes the picture the size change made (the file's picture at another
// size) over the file, in the format it has. A JPEG is written at the
// quality the file was written at, and keeps the file's own markers (EXIF
// block, ICC profile, comments, all but an Adobe marker, which belongs to
// the new coding), the EXIF block's record of the picture's size set to the
// new one; its orientation stays, as the pixels keep theirs. Other formats
// are written as SavePictureOverFile writes them. The file is replaced only
// once the whole new file is written: on failure it stays as it was and
// errorText says why.
bool SaveScaledPictureOverFile(const QImage& scaled, const QString& path, QString& errorText);

#endif
