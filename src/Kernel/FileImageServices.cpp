#include "Kernel/FileImageServices.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtMath>
#include <QLatin1String>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSaveFile>
#include <QStringList>

#include "Kernel/AtomicFile.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureFiles.h"

namespace {

constexpr qint64 CopyBlockSize = 16384;

// Pieces are at least this many target pixels wide and high unless the fitted
// picture is smaller; so every full piece stays under twice these sizes.
constexpr int PieceWidth = 1000;
constexpr int PieceHeight = 800;

// One piece along one axis: where it starts and how long it is, in picture
// pixels and in target pixels.
struct Span
{
    int source = 0;
    int sourceLength = 0;
    int target = 0;
    int targetLength = 0;
};

// Splits one axis into `count` full pieces of target / count pixels, each
// showing source / count picture pixels, and a last piece that takes what is
// left of both, so the pieces end exactly at the fitted edge. Pieces without
// target pixels are left out. A piece with target pixels but no picture pixels
// of its own (a picture smaller than the number of pieces, or a remainder the
// picture divided evenly) would leave a strip undrawn; the pieces then show
// the picture pixels that lie under them in proportion instead.
QList<Span> SplitAxis(int target, int source, int count)
{
    const int fullTarget = count > 0 ? target / count : target;
    const int fullSource = count > 0 ? source / count : source;

    QList<Span> spans;
    bool sourceMissing = false;
    for (int i = 0; i <= count; ++i) {
        Span span;
        span.source = fullSource * i;
        span.target = fullTarget * i;
        span.sourceLength = i < count ? fullSource : source - fullSource * count;
        span.targetLength = i < count ? fullTarget : target - fullTarget * count;
        if (span.targetLength <= 0)
            continue;
        sourceMissing = sourceMissing || span.sourceLength <= 0;
        spans.append(span);
    }

    if (sourceMissing) {
        for (Span& span : spans) {
            const qint64 begin = qint64(span.target) * source / target;
            const qint64 end = (qint64(span.target + span.targetLength) * source + target - 1) / target;
            span.source = int(begin);
            span.sourceLength = int(std::clamp<qint64>(end, begin + 1, source) - begin);
        }
    }
    return spans;
}

} // namespace

QString WithTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString MakeFullPath(QString path, QString base)
{
    base = WithTrailingSeparator(base);

    if (path.length() > 4) {
        static const std::array<QLatin1String, 4> urlPrefixes = {
            QLatin1String("www."), QLatin1String("http:"), QLatin1String("file:"), QLatin1String("ftp:")};
        for (const QLatin1String& prefix : urlPrefixes) {
            if (path.startsWith(prefix, Qt::CaseSensitive))
                return path;
        }
    }

    if (!path.isEmpty()) {
        const QChar first = path.at(0);
        if (first == QLatin1Char('/') || first == QLatin1Char('\\') || first == QLatin1Char(':'))
            return path;
    }

    return base + path;
}

QString ResolveProgramFile(const QString& path, const QString& programFolder)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QDir program(programFolder.isEmpty() ? QDir::currentPath() : programFolder);
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype at = parts.size() - 2; at >= 0; --at) {
        const QString& top = parts.at(at);
        if (top != QLatin1String("System") && top != QLatin1String("Template"))
            continue;
        QStringList below;
        bool climbs = false;
        for (qsizetype i = at + 1; i < parts.size(); ++i) {
            const QString& part = parts.at(i);
            climbs = climbs || part == QLatin1String("..");
            if (!part.isEmpty() && part != QLatin1String("."))
                below << part;
        }
        if (climbs || below.isEmpty())
            continue;
        const QString folder = program.absoluteFilePath(top);
        const QString candidate = folder + QLatin1Char('/') + below.join(QLatin1Char('/'));
        const QFileInfo found(candidate);
        if (!found.isFile())
            continue;
        // A link in the program's folder is followed only while it stays in
        // that folder.
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty() || !found.canonicalFilePath().startsWith(root + QLatin1Char('/')))
            continue;
        return candidate;
    }
    return path;
}

namespace {

// Why a file named to be copied could not be opened, in the system's words.
QString copySourceProblem(NamedFileStatus status, int error)
{
    switch (status) {
    case NamedFileStatus::Missing:
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    case NamedFileStatus::NotRegular:
        return QStringLiteral("It is not a regular file.");
    case NamedFileStatus::TooLarge:
        return QString::fromLocal8Bit(std::strerror(EFBIG));
    case NamedFileStatus::Unreadable:
    case NamedFileStatus::Ok:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EACCES));
}

bool copyBytes(const QString& sourcePath, const QString& destinationPath, QString* errorString)
{
    const auto fail = [errorString](const QString& reason) {
        if (errorString != nullptr)
            *errorString = reason;
        return false;
    };

    // Only a regular file is copied: the open of a FIFO would wait for a
    // writer, and a device such as /dev/zero would never end.
    QFile input;
    errno = 0;
    const NamedFileStatus status = OpenNamedFile(input, sourcePath, NamedFileKind::Copied);
    if (status != NamedFileStatus::Ok)
        return fail(copySourceProblem(status, errno));

    // Writing a file onto itself would empty it before it is read. It already
    // holds the source's bytes, which is all a caller asks for.
    if (SameFileOnDisk(sourcePath, destinationPath))
        return true;

    // The bytes go to a temporary file beside the destination, which replaces
    // the destination only when all of them were written; a failed copy never
    // leaves a half-written or emptied destination behind.
    QSaveFile output(destinationPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(output.errorString());

    std::array<char, CopyBlockSize> buffer{};
    for (;;) {
        const qint64 read = input.read(buffer.data(), CopyBlockSize);
        if (read < 0) {
            const QString reason = input.errorString();
            output.cancelWriting();
            return fail(reason);
        }
        if (read == 0)
            break;
        if (!WriteAllBytes(output, buffer.data(), read)) {
            const QString reason = output.errorString();
            output.cancelWriting();
            return fail(reason);
        }
    }

    input.close();
    if (input.error() != QFileDevice::NoError) {
        const QString reason = input.errorString();
        output.cancelWriting();
        return fail(reason);
    }
    return output.commit() || fail(output.errorString());
}

} // namespace

int copyfile(const char* source, const char* destination)
{
    if (!source || !destination)
        return -1;
    return copyBytes(QFile::decodeName(source), QFile::decodeName(destination), nullptr) ? 0 : -1;
}

bool CopyFileBytes(const QString& source, const QString& destination, QString* errorString)
{
    return copyBytes(source, destination, errorString);
}

bool SameFileContents(const QString& first, const QString& second)
{
    QFile a;
    QFile b;
    if (OpenNamedFile(a, first, NamedFileKind::Copied) != NamedFileStatus::Ok
        || OpenNamedFile(b, second, NamedFileKind::Copied) != NamedFileStatus::Ok || a.size() != b.size())
        return false;
    constexpr qint64 kBlock = 64 * 1024;
    while (!a.atEnd()) {
        if (a.read(kBlock) != b.read(kBlock))
            return false;
    }
    return b.atEnd();
}

bool SameFileOnDisk(const QString& first, const QString& second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

QString CanonicalFileKey(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath());
    return folder.endsWith(QLatin1Char('/')) ? folder + file.fileName() : folder + QLatin1Char('/') + file.fileName();
}

FileNameParts SplitFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return FileNameParts{fileName, QString(), false};
    return FileNameParts{fileName.left(dot), fileName.mid(dot + 1), true};
}

QString RenamedFilePath(const QString& path, const QString& newBaseName)
{
    const QFileInfo file(path);
    const FileNameParts parts = SplitFileName(file.fileName());
    QString name = newBaseName;
    if (parts.dotted)
        name += QLatin1Char('.') + parts.extension;
    return WithTrailingSeparator(file.absolutePath()) + name;
}

bool RenameInFolder(const QString& path, const QString& newPath)
{
    const QFileInfo present(path);
    const QFileInfo target(newPath);
    if (present.absoluteFilePath() == target.absoluteFilePath() || present.absolutePath() != target.absolutePath())
        return false;
    // Absolute paths: QDir takes a bare name starting with ":" for a resource.
    // Qt 6's QDir::rename refuses an existing target unless it is the file
    // itself under other letter case, and renames with RENAME_NOREPLACE.
    return QDir().rename(present.absoluteFilePath(), target.absoluteFilePath());
}

QString NumberedFileName(const QString& fileName, int n)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('_') + QString::number(n);
    return dot <= 0 ? fileName + number : fileName.left(dot) + number + fileName.mid(dot);
}

QString BackupFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    const QFileInfo info(path);
    const QString name = info.fileName() + QStringLiteral(".bak");
    const QDir folder = info.dir();
    const QByteArray file = QFile::encodeName(path);
    // A numbered name is tried only while the names before it are taken; the
    // count is bounded so that a folder of backups cannot stall the command.
    for (int n = 1; n <= 100000; ++n) {
        const QString backup = folder.filePath(n == 1 ? name : NumberedFileName(name, n));
        if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
            continue;
        // A second name costs nothing, where a photograph's copy takes as
        // long as writing it; it names the file a symbolic link leads to,
        // which is the one replaced. A folder on another disk, or one without
        // hard links (a memory card's), takes a copy.
        if (::linkat(AT_FDCWD, file.constData(), AT_FDCWD, QFile::encodeName(backup).constData(), AT_SYMLINK_FOLLOW)
            == 0)
            return backup;
        // Taken meanwhile: never written over.
        if (errno == EEXIST)
            continue;
        return CopyFileBytes(path, backup) ? backup : QString();
    }
    return QString();
}

bool SavePictureOverFile(const QImage& picture, const QString& path, QString& errorText)
{
    QFile file;
    const QByteArray format = OpenNamedFile(file, path, NamedFileKind::Picture) == NamedFileStatus::Ok
        ? QImageReader::imageFormat(&file)
        : QByteArray();
    file.close();
    if (format.isEmpty()) {
        errorText = QStringLiteral("The picture's format is not known.");
        return false;
    }
    return SavePictureFile(picture, path, QString::fromLatin1(format), -1, &errorText);
}

QPixmap* rotateimage(QPixmap* source, double degrees, bool grow, int colour)
{
    if (!source)
        return new QPixmap();
    // A turn by an angle that is not a number has no defined size.
    if (!std::isfinite(degrees))
        degrees = 0.0;

    const double width = source->width();
    const double height = source->height();
    double canvasWidth = width;
    double canvasHeight = height;
    if (grow) {
        // The bounding box of the turned rectangle, rounded up so that no
        // pixel is lost; a hair of slack keeps the quarter turns exact.
        const double radians = qDegreesToRadians(degrees);
        const double cosine = std::abs(std::cos(radians));
        const double sine = std::abs(std::sin(radians));
        canvasWidth = std::ceil(width * cosine + height * sine - 1e-6);
        canvasHeight = std::ceil(width * sine + height * cosine - 1e-6);
    }

    auto* rotated = new QPixmap(int(canvasWidth), int(canvasHeight));
    if (rotated->isNull())
        return rotated;
    rotated->fill(QColor(QRgb(static_cast<unsigned int>(colour) & 0xFFFFFFu)));

    // Both centres meet at half-pixel precision, so an odd side turned by a
    // quarter still lands on whole pixels.
    QPainter painter(rotated);
    painter.translate(canvasWidth / 2.0, canvasHeight / 2.0);
    painter.rotate(degrees);
    painter.drawPixmap(QPointF(-width / 2.0, -height / 2.0), *source);
    return rotated;
}

QSize PrintedPictureSize(QSize picture, QSize box)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    const double aspect = double(picture.width()) / double(picture.height());
    int width = box.width();
    int height = box.height();
    if (height * aspect > width)
        height = int(width / aspect);
    if (width / aspect > height)
        width = int(height * aspect);
    if (width <= 0 || height <= 0)
        return QSize();
    return QSize(width, height);
}

void PrintImageToPrinter(QPoint position, const QImage& picture, QPainter* painter, QSize box)
{
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();
    const QSize printed = PrintedPictureSize(picture.size(), box);
    if (!painter || printed.isEmpty())
        return;
    const int width = printed.width();
    const int height = printed.height();

    const QList<Span> columns = SplitAxis(width, pictureWidth, width / PieceWidth);
    const QList<Span> rows = SplitAxis(height, pictureHeight, height / PieceHeight);
    for (const Span& column : columns) {
        for (const Span& row : rows) {
            const QImage piece =
                picture.copy(column.source, row.source, column.sourceLength, row.sourceLength)
                    .scaled(column.targetLength, row.targetLength, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter->drawImage(position + QPoint(column.target, row.target), piece);
        }
    }
}
