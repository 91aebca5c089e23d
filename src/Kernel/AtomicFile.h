#ifndef BREVADO_KERNEL_ATOMICFILE_H
#define BREVADO_KERNEL_ATOMICFILE_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFileDevice;

// Replaces the file at path with data in one step, through a temporary file
// beside it: a failed write leaves the old file as it was and answers false,
// with the reason in errorString when one is given. Every file the program
// writes whole (settings, packages, page files, file lists) goes through it.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* errorString = nullptr);

// Writes all size bytes of data to an unbuffered file. Qt answers a write
// that the disk took only in part with the short count and no error, which
// reads as "Unknown error"; the rest is written again, so that the write that
// fails leaves the system's reason ("No space left on device", "File too
// large") in the file's errorString.
bool WriteAllBytes(QFileDevice& file, const char* data, qint64 size);

#endif
