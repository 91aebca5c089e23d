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
    if (!out.open(QIODevice::WriteOnly))
        return fail();
    // commit() does not notice a failed flush of the write buffer and would
    // put a cut-short file in place, so the flush is checked first.
    if (out.write(data) != data.size() || !out.flush())
        return fail();
    if (!out.commit()) {
        if (errorString)
            *errorString = out.errorString();
        return false;
    }
    return true;
}
