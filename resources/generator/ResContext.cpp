/*
 * Resolves names against the output folder and writes each file as a unit. A save makes the parent
 * folder, fills a QSaveFile and puts it in place with commit. Whatever step fails, Fail reports it
 * and its false is passed up to the generator.
 */
#include "ResContext.h"

#include <cstdio>

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace resgen {

ResContext::ResContext(const QString& outDir) : m_OutDir(outDir)
{
}

QString ResContext::FilePath(const QString& relative) const
{
    return m_OutDir.filePath(relative);
}

bool ResContext::MakeFolder(const QString& relative) const
{
    if (m_OutDir.mkpath(relative))
        return true;
    return Fail(QStringLiteral("cannot create folder %1").arg(FilePath(relative)));
}

bool ResContext::SaveImage(const QImage& image, const QString& relative, int quality) const
{
    const QString path = FilePath(relative);
    // A name without a folder gives ".", which mkpath accepts as it already exists.
    if (!MakeFolder(QFileInfo(relative).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // Lower-casing lets a suffix such as "JPG" select the "jpg" format.
    QImageWriter writer(&file, QFileInfo(relative).suffix().toLower().toLatin1());
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        // Drops the partial data, leaving any earlier file at this path as it was.
        file.cancelWriting();
        return Fail(QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString()));
    }
    if (!file.commit())
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool ResContext::SaveBytes(const QByteArray& bytes, const QString& relative) const
{
    const QString path = FilePath(relative);
    if (!MakeFolder(QFileInfo(relative).path()))
        return false;
    QSaveFile file(path);
    // The order matters: a short write skips commit, and the unfinished file is then discarded on
    // destruction.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool ResContext::Fail(const QString& message) const
{
    std::fprintf(stderr, "brevado_resgen: %s\n", qPrintable(message));
    return false;
}

} // namespace resgen
