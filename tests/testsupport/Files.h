#ifndef BREVADO_TESTS_FILES_H
#define BREVADO_TESTS_FILES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Reading and writing whole fixture files in the tests' sandboxes.
namespace TestSupport {

// Writes the bytes to path, making its folder first; answers whether every
// byte was written.
inline bool writeFile(const QString& path, const QByteArray& data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The file's bytes; "<unreadable>" when it cannot be read, so that a
// comparison with the expected contents fails legibly.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace TestSupport

#endif
