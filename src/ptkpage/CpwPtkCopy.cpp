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
#include "Kernel/NamedFiles.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/IFileCopyHost.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPictureSources.h"

namespace {

const QString PageKind = QStringLiteral("ptk");

IFileCopyHost* s_FileCopyHost = nullptr;

// The name of a folder alone, as the copy's progress and prompt show it.
QString FolderName(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

// Something stands at path, be it only a link that leads nowhere: a copy
// there would replace it.
bool Occupied(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The replace prompt for the existing file at target, which placedByThisRun
// tells to be one the same run put there. Without a main window there is no
// one to ask, and the file is kept.
IFileCopyHost::ReplaceAnswer AskReplace(const QString& target, bool several, bool placedByThisRun,
                                        bool* applyToAll)
{
    *applyToAll = false;
    if (s_FileCopyHost == nullptr)
        return IFileCopyHost::DontReplace;
    const QFileInfo info(target);
    return s_FileCopyHost->AskCopyReplace(FolderName(info.path()), info.completeBaseName(), info.suffix(),
                                          several, placedByThisRun, applyToAll);
}

// Whether the file at path is one of files (the same file on disk).
bool IsAmong(const QString& path, const QStringList& files)
{
    for (const QString& file : files) {
        if (SameFileOnDisk(path, file))
            return true;
    }
    return false;
}

// One run of copies into a folder, with the main window's progress (unless
// withProgress is false): opened when the run is made, closed when it goes,
// however the run ends.
class CopyRun
{
public:
    CopyRun(int count, qint64 totalBytes, const QString& destFolder, bool withProgress = true)
        : m_Host(withProgress ? s_FileCopyHost : nullptr)
    {
        if (m_Host != nullptr)
            m_Host->CopyFilesInit(count, totalBytes, FolderName(destFolder));
    }
    ~CopyRun()
    {
        if (m_Host != nullptr)
            m_Host->CopyFilesFinish();
    }
    CopyRun(const CopyRun&) = delete;
    CopyRun& operator=(const CopyRun&) = delete;

    // Shows file index (from 0) of the run handled; true when the user asked
    // to stop.
    bool Step(int index, qint64 bytesDone, const QString& source)
    {
        bool stop = false;
        if (m_Host != nullptr)
            m_Host->CopyFilesUpdate(index, bytesDone, source, stop);
        return stop;
    }

private:
    IFileCopyHost* m_Host;
};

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

bool isPictureFile(const QFileInfo& info)
{
    if (!info.isFile())
        return false;
    const QString kind = info.suffix().toLower();
    return isPictureKind(kind) || QImageReader::supportedImageFormats().contains(kind.toLatin1());
}

// Only a regular file that the program can show as a picture is carried along
// with a page: a page file from elsewhere may name anything in an IMG element,
// and a device, a folder or a private file must never end up in the target.
// A link passes only when the file it leads to passes too, so that a link
// named like a picture cannot carry another file's content along.
bool isCopyablePicture(const QFileInfo& info)
{
    return isPictureFile(info) && isPictureFile(QFileInfo(info.canonicalFilePath()));
}

bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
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

    // The name in the folder of the picture at picturePath, from name (a bare
    // file name). A picture that is not copied only takes the name: there is
    // nothing to keep apart in the folder. missing tells whether the picture
    // still has to be copied there: its name is new to this page and nothing
    // holds it in the folder yet.
    QString nameFor(const QString& picturePath, const QString& name, bool copied, bool* missing)
    {
        const QString id = identity(picturePath);
        QString candidate = name;
        for (int n = 2; !isFree(candidate, id, picturePath, copied); ++n)
            candidate = NumberedFileName(name, n);
        *missing = copied && !m_Owner.contains(candidate) && !QFileInfo::exists(m_Folder.filePath(candidate));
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
        // A link, even one that leads nowhere, is never written through: the
        // copy would land wherever it points.
        const QFileInfo existing(m_Folder.filePath(name));
        if (existing.isSymLink())
            return false;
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

// A page file's copy planned for destName in destFolder: the text to write,
// the pictures still to be copied beside it, and the names in the folder of
// every picture the copy names there (copied now or found in place).
struct PagePlan
{
    QByteArray text;
    QList<QueuedPicture> pictures;
    QStringList names;
};

// Whether lines, a page's lines with some references rewritten, still hold
// the elements of the page as it was read (shape, with pictureCount
// pictures) on the same lines and of the same kinds. The page's reading
// hangs on text a reference may hold: "IDBODY" in a picture's folder keeps
// the "<DIV" of that line from starting an annotation, and a copy that drops
// the folder would make that picture and the ones after it an annotation.
bool readsAlike(const QList<PtkElement>& shape, qsizetype pictureCount, const QStringList& lines)
{
    const QList<PtkElement> elements = ScanPtkElements(lines);
    if (elements.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        if (elements.at(i).kind != shape.at(i).kind || elements.at(i).firstLine != shape.at(i).firstLine
            || elements.at(i).lastLine != shape.at(i).lastLine)
            return false;
    }
    return FindPtkPictureSources(lines).size() == pictureCount;
}

// The names a picture copied beside the page may take, best first: its own
// file name, then its last folders and file name joined by "_"
// ("IDBody_b.jpg", "pages_IDBody_b.jpg", ...), which keep the text of its
// path that the page's reading may hang on.
QStringList pictureNameChoices(const QString& picture)
{
    QStringList choices{picture.mid(picture.lastIndexOf(QLatin1Char('/')) + 1)};
    const QStringList parts = QDir::cleanPath(picture).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype k = 2; k <= parts.size(); ++k) {
        const QString name = parts.mid(parts.size() - k).join(QLatin1Char('_'));
        // A name the file system cannot hold is no choice.
        if (QFile::encodeName(name).size() > 255)
            break;
        choices << name;
    }
    return choices;
}

PagePlan planPageCopy(const QByteArray& page, const QFileInfo& sourceInfo, const QString& destFolder,
                      const QString& destName, bool copyPictures)
{
    const QStringList lines = ReadPtkLines(page);
    const QString sourceFolder = WithTrailingSeparator(sourceInfo.absolutePath());
    const QList<PtkPictureSource> sources = FindPtkPictureSources(lines);
    const QList<PtkElement> shape = ScanPtkElements(lines);

    // One way of referring to a picture in the copy.
    struct Choice
    {
        QString reference;
        bool named = false; // a name in the target folder, taken from names
    };
    // The ways each picture may be referred to, best first: with copyPictures
    // by a name beside the copy, else by its path where it lies; last of all
    // as the page writes it, which always reads as the page does.
    QStringList pictures;
    QList<bool> copyable;
    QList<QList<Choice>> choices;
    for (const PtkPictureSource& src : sources) {
        // Values stand in the page as written; a path the file cannot carry
        // as it is was encoded, and a new one is encoded alike.
        const QString value = CUtil::DecodeAttributeValue(src.value);
        const QString picture = value.startsWith(QLatin1Char('/')) ? value : sourceFolder + value;
        pictures << picture;
        copyable << (copyPictures && isCopyablePicture(QFileInfo(picture)));
        QList<Choice> ways;
        if (copyPictures) {
            for (const QString& name : pictureNameChoices(picture))
                ways.append({name, true});
        }
        ways.append({picture, false});
        ways.append({value, false});
        choices.append(ways);
    }

    // Takes choice c for picture i: its reference as written, and what it
    // adds to plan.
    const auto take = [&](PictureNames& names, qsizetype i, const Choice& choice, PagePlan* into) {
        if (!choice.named)
            return CUtil::EncodeAttributeValue(choice.reference);
        bool missing = false;
        const QString name = names.nameFor(pictures.at(i), choice.reference, copyable.at(i), &missing);
        if (missing)
            into->pictures.append({pictures.at(i), name});
        if (copyable.at(i) && !into->names.contains(name))
            into->names.append(name);
        return CUtil::EncodeAttributeValue(name);
    };

    PagePlan plan;
    PictureNames names(destFolder, destName, sourceInfo.filePath());
    QStringList replacements;
    for (const PtkPictureSource& src : sources)
        replacements << src.value;
    // Every picture its first choice; almost every page reads alike so.
    {
        PagePlan first;
        PictureNames firstNames = names;
        QStringList firstReplacements;
        for (qsizetype i = 0; i < sources.size(); ++i)
            firstReplacements << take(firstNames, i, choices.at(i).constFirst(), &first);
        QStringList rewritten = lines;
        ReplacePtkPictureSources(rewritten, sources, firstReplacements);
        if (readsAlike(shape, sources.size(), rewritten)) {
            plan = first;
            replacements = firstReplacements;
        } else {
            // Otherwise picture by picture, each taking the first of its
            // choices that leaves the page, with the choices made before it,
            // reading alike.
            for (qsizetype i = 0; i < sources.size(); ++i) {
                for (const Choice& choice : choices.at(i)) {
                    PagePlan tried = plan;
                    PictureNames triedNames = names;
                    QStringList triedReplacements = replacements;
                    triedReplacements[i] = take(triedNames, i, choice, &tried);
                    QStringList trial = lines;
                    ReplacePtkPictureSources(trial, sources, triedReplacements);
                    if (readsAlike(shape, sources.size(), trial)) {
                        plan = tried;
                        names = triedNames;
                        replacements = triedReplacements;
                        break;
                    }
                }
            }
        }
    }
    QStringList rewritten = lines;
    ReplacePtkPictureSources(rewritten, sources, replacements);
    for (const QString& line : std::as_const(rewritten))
        plan.text += line.toUtf8() + "\r\n";
    return plan;
}

// Gives reason to errorString, when one is given and holds none yet: the
// first problem of a copy is the one told.
bool failWith(QString* errorString, const QString& reason)
{
    if (errorString != nullptr && errorString->isEmpty())
        *errorString = reason;
    return false;
}

// The source checked and read for a copy to destName in destFolder: false
// when nothing may be written (a missing or unreadable source or folder, a
// kind the page cannot show, a target that is a link), with the reason in
// errorString.
bool readCopySource(const QString& source, const QString& destFolder, const QString& destName,
                    QByteArray* page, QString* errorString = nullptr)
{
    if (source.isEmpty() || destFolder.isEmpty() || !isBareFileName(destName))
        return failWith(errorString, QStringLiteral("The file or the folder has no usable name."));
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return failWith(errorString, QStringLiteral("The file does not exist."));
    if (!sourceInfo.isFile())
        return failWith(errorString, QStringLiteral("It is not a regular file."));
    if (!QFileInfo(destFolder).isDir())
        return failWith(errorString, QStringLiteral("The folder \"%1\" does not exist.").arg(destFolder));
    // A link is copied only when the file it leads to is of a kind a page
    // shows; its content is what the copy carries.
    if (!isAcceptedKind(kindOf(source)) || !isAcceptedKind(kindOf(sourceInfo.canonicalFilePath())))
        return failWith(errorString, QStringLiteral("It is neither a picture nor a page file."));
    if (QFileInfo(QDir(destFolder).filePath(destName)).isSymLink())
        return failWith(errorString, QStringLiteral("A link of that name stands in the folder."));
    if (page != nullptr) {
        const NamedFileStatus read = ReadNamedFile(source, NamedFileKind::PageFile, page);
        if (read != NamedFileStatus::Ok)
            return failWith(errorString, QStringLiteral("The page file cannot be read (%1).")
                                             .arg(QString::fromLatin1(NamedFileStatusText(read))));
    }
    return true;
}

bool copyPage(const QString& source, const QString& destFolder, const QString& destName, bool copyPictures,
              bool showProgress = false, bool askReplace = false, QStringList* placed = nullptr,
              QString* errorString = nullptr)
{
    const bool pageFile = kindOf(source) == PageKind;
    QByteArray page;
    if (!readCopySource(source, destFolder, destName, pageFile ? &page : nullptr, errorString))
        return false;

    const QString target = QDir(destFolder).filePath(destName);
    if (!pageFile) {
        QString reason;
        const bool copied = CopyFileBytes(source, target, &reason) || failWith(errorString, reason);
        if (copied && placed != nullptr)
            placed->append(target);
        return copied;
    }

    // Rewriting a page onto itself would change the page in place instead of
    // making a copy; it already is the copy the caller asks for.
    const QFileInfo sourceInfo(source);
    if (SameFileOnDisk(source, target)) {
        if (placed != nullptr)
            placed->append(target);
        return true;
    }

    // A page kept at the target keeps its pictures too: the pictures of the
    // copy would belong to a page that is not there.
    bool applyToAll = false;
    if (askReplace && Occupied(target)
        && AskReplace(target, false, false, &applyToAll) != IFileCopyHost::Replace)
        return false;

    const PagePlan plan = planPageCopy(page, sourceInfo, destFolder, destName, copyPictures);
    QString reason;
    const bool written = WriteFileAtomically(target, plan.text, &reason) || failWith(errorString, reason);
    if (written && placed != nullptr)
        placed->append(target);
    const QDir destination(destFolder);
    // The pictures go first, so that a stopped run still hands over the ones
    // already in place below.
    const auto handOver = [&] {
        if (placed == nullptr)
            return;
        for (const QString& name : plan.names) {
            const QString picture = destination.filePath(name);
            if (QFileInfo(picture).isFile())
                placed->append(picture);
        }
    };

    // A failed page write does not hold back the pictures: they are files of
    // their own, and a caller that tries again finds them in place. They
    // have names of their own in the folder and are never asked about. A
    // copy without progress (an album saved with its files, which shows its
    // own) opens none.
    if (plan.pictures.isEmpty()) {
        handOver();
        return written;
    }
    qint64 total = 0;
    for (const QueuedPicture& item : plan.pictures)
        total += QFileInfo(item.source).size();
    CopyRun run(int(plan.pictures.size()), total, destFolder, showProgress);
    qint64 done = 0;
    for (int i = 0; i < plan.pictures.size(); ++i) {
        const QueuedPicture& item = plan.pictures.at(i);
        // A picture that cannot go along is told as the copy's problem; the
        // page file itself may still be in place.
        QString pictureReason;
        if (!CopyFileBytes(item.source, destination.filePath(item.name), &pictureReason))
            failWith(errorString, item.source + QStringLiteral(": ") + pictureReason);
        done += QFileInfo(item.source).size();
        if (showProgress && run.Step(i, done, item.source))
            break;
    }
    handOver();
    return written;
}

// One file of a run: a picture byte for byte; a free-form page without its
// pictures, so its relative references are made absolute, or the copy
// would look for the pictures beside itself, where they are not.
bool copyOne(const QString& source, const QString& destFolder, const QString& target, QString* errorString)
{
    if (kindOf(source) == PageKind)
        return copyPage(source, destFolder, QFileInfo(target).fileName(), false, false, false, nullptr,
                        errorString);
    return CopyFileBytes(source, target, errorString);
}

} // namespace

bool CpwPtk::isPtkFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return isAcceptedKind(kindOf(path));
}

void CpwPtk::CopyFiles(QStringList& files, const QString& destFolder, bool showProgress, bool askReplace,
                       QStringList* failed, QStringList* reasons)
{
    qint64 total = 0;
    for (const QString& file : std::as_const(files))
        total += QFileInfo(file).size();
    CopyRun run(int(files.size()), total, destFolder);

    const QString folder = WithTrailingSeparator(destFolder);
    const bool several = files.size() > 1;
    QStringList copied;
    bool replaceAll = false;
    bool skipAll = false;
    qint64 done = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString& source = files.at(i);
        const QString target = folder + QFileInfo(source).fileName();
        const bool inPlace = SameFileOnDisk(source, target);
        // Every file handled counts, copied or not: the bytes shown are those
        // of all files behind the run's position.
        done += QFileInfo(source).size();
        if (!inPlace && Occupied(target)) {
            // A file this run put there (two files of one name from two
            // folders) is never replaced by a later one: that would leave the
            // run with one copy under two entries of its list. The user is
            // still told, unless "Don't Replace" was applied to all.
            const bool ours = IsAmong(target, copied);
            if (ours && (!askReplace || skipAll))
                continue;
            if (ours || (askReplace && !replaceAll)) {
                // "Don't Replace" applied to all passes over the later clashes
                // only: the files that meet none are still copied.
                if (!ours && skipAll)
                    continue;
                bool applyToAll = false;
                const IFileCopyHost::ReplaceAnswer answer = AskReplace(target, several, ours, &applyToAll);
                const auto step =
                    IFileCopyHost::FollowReplaceAnswer(answer, applyToAll, ours, skipAll, replaceAll);
                if (step == IFileCopyHost::ReplaceStep::Stop)
                    break;
                if (step == IFileCopyHost::ReplaceStep::PassOver)
                    continue;
            }
        }

        QString reason;
        if (inPlace || copyOne(source, destFolder, target, &reason)) {
            copied << target;
        } else {
            if (failed != nullptr)
                *failed << source;
            if (reasons != nullptr)
                *reasons << reason;
        }
        if (showProgress && run.Step(i, done, source))
            break;
    }
    files = copied;
}

bool CpwPtk::CopyPtkFile(const QString& source, const QString& destFolder, bool copyPictures,
                         bool showProgress, bool askReplace, QStringList* placed, QString* errorString)
{
    const QString name = QFileInfo(QDir::cleanPath(source)).fileName();
    if (kindOf(source) == PageKind)
        return copyPage(source, destFolder, name, copyPictures, showProgress, askReplace, placed, errorString);
    if (!readCopySource(source, destFolder, name, nullptr, errorString))
        return false;
    QStringList files{source};
    QStringList reasons;
    CopyFiles(files, destFolder, showProgress, askReplace, nullptr, &reasons);
    if (!reasons.isEmpty())
        failWith(errorString, reasons.constFirst());
    if (placed != nullptr)
        *placed += files;
    return !files.isEmpty();
}

bool CpwPtk::CopyPtkFileAs(const QString& source, const QString& destFolder, const QString& destName,
                           bool copyPictures)
{
    return copyPage(source, destFolder, destName, copyPictures);
}

bool CpwPtk::IsPtkFileCopy(const QString& source, const QString& destFolder, const QString& destName)
{
    QByteArray page;
    if (kindOf(source) != PageKind || !readCopySource(source, destFolder, destName, &page))
        return false;
    QByteArray existing;
    if (ReadNamedFile(QDir(destFolder).filePath(destName), NamedFileKind::PageFile, &existing) != NamedFileStatus::Ok)
        return false;
    const PagePlan plan = planPageCopy(page, QFileInfo(source), destFolder, destName, true);
    return plan.pictures.isEmpty() && existing == plan.text;
}

int CpwPtk::GetNumOfFiles(const QString& path)
{
    if (path.isEmpty() || s_FileCopyHost == nullptr || !QFileInfo::exists(path))
        return 0;
    const QString kind = kindOf(path);
    if (isPictureKind(kind))
        return 1;
    if (kind != PageKind)
        return 0;
    QByteArray text;
    if (ReadNamedFile(path, NamedFileKind::PageFile, &text) != NamedFileStatus::Ok)
        return 1;
    int files = 1;
    const QStringList lines = ReadPtkLines(text);
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QLatin1String("<IMG"), Qt::CaseInsensitive))
            ++files;
    }
    return files;
}

void CpwPtk::SetFileCopyHost(IFileCopyHost* host)
{
    s_FileCopyHost = host;
}

IFileCopyHost* CpwPtk::FileCopyHost()
{
    return s_FileCopyHost;
}
