#include "ptkpage/CpwPtk.h"

#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QStringList>

#include "Kernel/AtomicFile.h"
#include "Kernel/FileImageServices.h"

namespace {

const QString PageKind = QStringLiteral("ptk");

bool isPictureKind(const QString& kind)
{
    static const QStringList pictureKinds = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                             QStringLiteral("tif"), QStringLiteral("bmp"),
                                             QStringLiteral("png")};
    return pictureKinds.contains(kind);
}

// The text after the last "." of the file name, lower-cased; a trailing "/"
// of a folder path does not hide the folder's own name.
QString kindOf(const QString& path)
{
    return QFileInfo(QDir::cleanPath(path)).suffix().toLower();
}

bool isAcceptedKind(const QString& kind)
{
    return kind == PageKind || isPictureKind(kind);
}

// Only a regular file that the program can show as a picture is carried along
// with a page: a page file from elsewhere may name anything in an IMG element,
// and a device, a folder or a private file must never end up in the target.
bool isCopyablePicture(const QFileInfo& info)
{
    if (!info.isFile())
        return false;
    const QString kind = info.suffix().toLower();
    return isPictureKind(kind) || QImageReader::supportedImageFormats().contains(kind.toLatin1());
}

bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// The page file's non-empty lines, line ends removed and white space kept;
// CR LF and LF files read alike.
QStringList readPageLines(const QByteArray& data)
{
    QStringList lines;
    const QStringList raw = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (QString line : raw) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Where the SRC value of a picture element stands among the page's lines.
struct SourceValue
{
    QString value;
    int line = -1;
    qsizetype column = -1;
};

// The trimmed text between the two double quotes after the first "SRC" of the
// element that starts at column start of line first and ends with line last.
// The lines are read as one text, as a reader of the element sees them; the
// value's place is kept so that exactly it is rewritten, and not an equal
// text in front of it (a link to the same picture, for one).
SourceValue findSourceValue(const QStringList& lines, int first, qsizetype start, int last)
{
    QString text;
    QList<qsizetype> offsets; // where each element line begins in text
    for (int i = first; i <= last; ++i) {
        offsets.append(text.size());
        text += i == first ? lines[i].mid(start) : lines[i];
    }

    SourceValue found;
    const qsizetype key = text.indexOf(QLatin1String("SRC"), 0, Qt::CaseInsensitive);
    if (key <= 0)
        return found;
    // The character right after the key is the "=".
    const qsizetype open = text.indexOf(QLatin1Char('"'), key + 4);
    if (open < 0)
        return found;
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return found;
    const QString quoted = text.mid(open + 1, close - open - 1);
    found.value = quoted.trimmed();
    if (found.value.isEmpty())
        return found;

    qsizetype at = open + 1;
    while (quoted.at(at - open - 1).isSpace())
        ++at;
    const qsizetype end = at + found.value.size(); // one past the value
    for (int k = offsets.size() - 1; k >= 0; --k) {
        if (offsets[k] > at)
            continue;
        const qsizetype lineEnd = k + 1 < offsets.size() ? offsets[k + 1] : text.size();
        // A value broken over two lines cannot be rewritten in place.
        if (end <= lineEnd) {
            found.line = first + k;
            found.column = at - offsets[k] + (k == 0 ? start : 0);
        }
        break;
    }
    return found;
}

struct QueuedPicture
{
    QString source;
    QString name;
};

// Gives the pictures of one page copy their names in the target folder. Two
// different pictures of one file name must not land on each other (an element
// would show another element's picture), nor on a different file already in
// the folder, so such a picture gets the next free numbered name ("a_2.jpg").
// The same picture named twice keeps one name, and a copy left by an earlier
// copy (the file itself, or the same bytes) is taken as this picture's.
class PictureNames
{
public:
    PictureNames(const QString& folder, const QString& pageName, const QString& pagePath)
        : m_Folder(folder)
    {
        m_Owner.insert(pageName, identity(pagePath));
    }

    // A picture that is not copied only takes its bare name: there is nothing
    // to keep apart in the folder.
    QString nameFor(const QString& picturePath, bool copied)
    {
        const QString id = identity(picturePath);
        const QString name = picturePath.mid(picturePath.lastIndexOf(QLatin1Char('/')) + 1);
        QString candidate = name;
        for (int n = 2; !isFree(candidate, id, picturePath, copied); ++n)
            candidate = NumberedFileName(name, n);
        m_Owner.insert(candidate, id);
        return candidate;
    }

private:
    bool isFree(const QString& name, const QString& id, const QString& picturePath, bool copied) const
    {
        if (m_Owner.contains(name))
            return m_Owner.value(name) == id;
        if (!copied)
            return true;
        const QFileInfo existing(m_Folder.filePath(name));
        return !existing.exists() || existing.canonicalFilePath() == id
               || (existing.isFile() && SameFileContents(picturePath, existing.filePath()));
    }

    static QString identity(const QString& path)
    {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    }

    QDir m_Folder;
    QHash<QString, QString> m_Owner; // target name -> the file it holds
};

bool copyPage(const QString& source, const QString& destFolder, const QString& destName, bool copyPictures)
{
    if (source.isEmpty() || destFolder.isEmpty() || !isBareFileName(destName))
        return false;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || !QFileInfo(destFolder).isDir())
        return false;
    const QString kind = kindOf(source);
    if (!isAcceptedKind(kind))
        return false;

    const QString target = QDir(destFolder).filePath(destName);
    if (kind != PageKind)
        return sourceInfo.isFile() && CopyFileBytes(source, target);

    QFile file(source);
    if (!sourceInfo.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = readPageLines(file.readAll());
    file.close();

    // Rewriting a page onto itself would change the page in place instead of
    // making a copy; it already is the copy the caller asks for.
    const QString canonicalSource = sourceInfo.canonicalFilePath();
    if (canonicalSource == QFileInfo(target).canonicalFilePath())
        return true;

    const QString sourceFolder = WithTrailingSeparator(sourceInfo.absolutePath());

    PictureNames names(destFolder, destName, source);
    QList<QueuedPicture> queued;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype start = lines[i].indexOf(QLatin1String("<IMG"), 0, Qt::CaseInsensitive);
        if (start < 0)
            continue;
        // The element runs to the first ">" after its "<IMG", on this line or
        // a later one; without one it runs to the end of the page, as the
        // page reader takes it.
        int last = i;
        qsizetype from = start;
        while (last < lines.size() && lines[last].indexOf(QLatin1Char('>'), from) < 0) {
            ++last;
            from = 0;
        }
        last = qMin(last, int(lines.size()) - 1);

        const SourceValue src = findSourceValue(lines, i, start, last);
        i = last;
        if (src.value.isEmpty())
            continue;

        const bool absolute = src.value.startsWith(QLatin1Char('/'));
        const QString picture = absolute ? src.value : sourceFolder + src.value;
        QString replacement = src.value;
        if (!copyPictures) {
            replacement = picture;
        } else {
            const bool copied = isCopyablePicture(QFileInfo(picture));
            replacement = names.nameFor(picture, copied);
            if (copied)
                queued.append({picture, replacement});
        }
        if (replacement != src.value && src.line >= 0)
            lines[src.line].replace(src.column, src.value.size(), replacement);
    }

    QByteArray data;
    for (const QString& line : std::as_const(lines))
        data += line.toUtf8() + "\r\n";
    const bool written = WriteFileAtomically(target, data);

    // A failed page write does not hold back the pictures: they are files of
    // their own, and a caller that tries again finds them in place.
    const QDir destination(destFolder);
    for (const QueuedPicture& item : std::as_const(queued))
        CopyFileBytes(item.source, destination.filePath(item.name));
    return written;
}

} // namespace

bool CpwPtk::isPtkFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return isAcceptedKind(kindOf(path));
}

bool CpwPtk::CopyPtkFile(const QString& source, const QString& destFolder, bool copyPictures,
                         bool showProgress, bool askReplace)
{
    // Neither the replace prompt nor the progress of the file commands is
    // served yet; the copy runs as if both were off.
    Q_UNUSED(showProgress)
    Q_UNUSED(askReplace)
    return copyPage(source, destFolder, QFileInfo(QDir::cleanPath(source)).fileName(), copyPictures);
}

bool CpwPtk::CopyPtkFileAs(const QString& source, const QString& destFolder, const QString& destName,
                           bool copyPictures)
{
    return copyPage(source, destFolder, destName, copyPictures);
}
