#ifndef BREVADO_KERNEL_ATOMICFILE_H
#define BREVADO_KERNEL_ATOMICFILE_H

#include <QByteArray>
#include <QString>

// Replaces the file at path with data in one step, through a temporary file
// beside it: a failed write leaves the old file as it was and answers false,
// with the reason in errorString when one is given. Every file the program
// writes whole (settings, packages, page files, file lists) goes through it.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* errorString = nullptr);

#endif
