#ifndef BREVADO_KERNEL_JPEGBLOCKTURNS_H
#define BREVADO_KERNEL_JPEGBLOCKTURNS_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "Kernel/PictureMemory.h"
#include "Kernel/PictureTurns.h"

// The turn of JPEG data by a quarter or half turn on its coefficient blocks,
// through libjpeg, for TurnJpegLosslessly. It writes what libjpeg-turbo's
// transform writes for the turn with every marker copied (the same bytes),
// but keeps the picture's blocks, before and after the turn, in memory of
// its own in huge pages: a photograph's blocks are tens of megabytes, and
// written for the first time in ordinary pages they cost a fault every few
// kilobytes, about a third of the whole turn. No state; any thread.

// jpeg turned clockwise by degrees (0, 90, 180 or 270), into turned, which
// starts with room for roomBytes and grows when the data needs more.
// NotWhole when an edge the turn mirrors does not end on a whole block
// (MCU), and for any other angle; Failed, with the library's reason, for
// data that is not a JPEG the library reads to its end without a warning,
// holds more than 500 scans, or for want of memory.
JpegTurn TurnJpegBlocks(const QByteArray& jpeg, int degrees, qsizetype roomBytes, CLargeBytes* turned,
                        QString* reason);

#endif
