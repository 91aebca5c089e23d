#include "Kernel/AtomicFile.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* errorString)
{
    QSaveFile out(path);
    const auto fail = [&] {
        if (errorString)
            *errorString = out.errorString();
        out.cancelWriting();
        return false;
    };
    // Unbuffered: a write buffer's flush that the disk takes only in part
    // answers no reason, and commit() would not notice it at all.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (!WriteAllBytes(out, data.constData(), data.size()))
        return fail();
    if (!out.commit()) {
        if (errorString)
            *errorString = out.errorString();
        return false;
    }
    return true;
}

bool WriteAllBytes(QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}
