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

// The replace prompt for the existing file at target. Without a main window
// there is no one to ask, and the file is kept.
IFileCopyHost::ReplaceAnswer AskReplace(const QString& target, bool several, bool* applyToAll)
{
    *applyToAll = false;
    if (s_FileCopyHost == nullptr)
        return IFileCopyHost::DontReplace;
    const QFileInfo info(target);
    return s_FileCopyHost->AskCopyReplace(FolderName(info.path()), info.completeBaseName(), info.suffix(),
                                          several, applyToAll);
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

    // A picture that is not copied only takes its bare name: there is nothing
    // to keep apart in the folder. missing tells whether the picture still
    // has to be copied there: its name is new to this page and nothing holds
    // it in the folder yet.
    QString nameFor(const QString& picturePath, bool copied, bool* missing)
    {
        const QString id = identity(picturePath);
        const QString name = picturePath.mid(picturePath.lastIndexOf(QLatin1Char('/')) + 1);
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

// A page file's copy planned for destName in destFolder: the text to write
// and the pictures still to be copied beside it.
struct PagePlan
{
    QByteArray text;
    QList<QueuedPicture> pictures;
};

PagePlan planPageCopy(const QByteArray& page, const QFileInfo& sourceInfo, const QString& destFolder,
                      const QString& destName, bool copyPictures)
{
    QStringList lines = ReadPtkLines(page);
    const QString sourceFolder = WithTrailingSeparator(sourceInfo.absolutePath());

    PagePlan plan;
    PictureNames names(destFolder, destName, sourceInfo.filePath());
    const QList<PtkPictureSource> sources = FindPtkPictureSources(lines);
    QStringList replacements;
    for (const PtkPictureSource& src : sources) {
        // Values stand in the page as written; a path the file cannot carry
        // as it is was encoded, and a new one is encoded alike.
        const QString value = CUtil::DecodeAttributeValue(src.value);
        const bool absolute = value.startsWith(QLatin1Char('/'));
        const QString picture = absolute ? value : sourceFolder + value;
        QString replacement = picture;
        if (copyPictures) {
            bool missing = false;
            replacement = names.nameFor(picture, isCopyablePicture(QFileInfo(picture)), &missing);
            if (missing)
                plan.pictures.append({picture, replacement});
        }
        replacements << CUtil::EncodeAttributeValue(replacement);
    }
    ReplacePtkPictureSources(lines, sources, replacements);
    for (const QString& line : std::as_const(lines))
        plan.text += line.toUtf8() + "\r\n";
    return plan;
}

// The source checked and read for a copy to destName in destFolder: false
// when nothing may be written (a missing or unreadable source or folder, a
// kind the page cannot show, a target that is a link).
bool readCopySource(const QString& source, const QString& destFolder, const QString& destName,
                    QByteArray* page)
{
    if (source.isEmpty() || destFolder.isEmpty() || !isBareFileName(destName))
        return false;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !QFileInfo(destFolder).isDir() || !isAcceptedKind(kindOf(source)))
        return false;
    // A link is copied only when the file it leads to is of a kind a page
    // shows; its content is what the copy carries.
    if (!isAcceptedKind(kindOf(sourceInfo.canonicalFilePath())))
        return false;
    if (QFileInfo(QDir(destFolder).filePath(destName)).isSymLink())
        return false;
    if (page != nullptr && ReadNamedFile(source, NamedFileKind::PageFile, page) != NamedFileStatus::Ok)
        return false;
    return true;
}

bool copyPage(const QString& source, const QString& destFolder, const QString& destName, bool copyPictures,
              bool showProgress = false, bool askReplace = false)
{
    const bool pageFile = kindOf(source) == PageKind;
    QByteArray page;
    if (!readCopySource(source, destFolder, destName, pageFile ? &page : nullptr))
        return false;

    const QString target = QDir(destFolder).filePath(destName);
    if (!pageFile)
        return CopyFileBytes(source, target);

    // Rewriting a page onto itself would change the page in place instead of
    // making a copy; it already is the copy the caller asks for.
    const QFileInfo sourceInfo(source);
    if (SameFileOnDisk(source, target))
        return true;

    // A page kept at the target keeps its pictures too: the pictures of the
    // copy would belong to a page that is not there.
    bool applyToAll = false;
    if (askReplace && Occupied(target) && AskReplace(target, false, &applyToAll) != IFileCopyHost::Replace)
        return false;

    const PagePlan plan = planPageCopy(page, sourceInfo, destFolder, destName, copyPictures);
    const bool written = WriteFileAtomically(target, plan.text);

    // A failed page write does not hold back the pictures: they are files of
    // their own, and a caller that tries again finds them in place. They
    // have names of their own in the folder and are never asked about. A
    // copy without progress (an album saved with its files, which shows its
    // own) opens none.
    if (plan.pictures.isEmpty())
        return written;
    qint64 total = 0;
    for (const QueuedPicture& item : plan.pictures)
        total += QFileInfo(item.source).size();
    CopyRun run(int(plan.pictures.size()), total, destFolder, showProgress);
    const QDir destination(destFolder);
    qint64 done = 0;
    for (int i = 0; i < plan.pictures.size(); ++i) {
        const QueuedPicture& item = plan.pictures.at(i);
        CopyFileBytes(item.source, destination.filePath(item.name));
        done += QFileInfo(item.source).size();
        if (showProgress && run.Step(i, done, item.source))
            break;
    }
    return written;
}

// One file of a run: a picture byte for byte; a free-form page without its
// pictures, so its relative references are made absolute, or the copy
// would look for the pictures beside itself, where they are not.
bool copyOne(const QString& source, const QString& destFolder, const QString& target)
{
    if (kindOf(source) == PageKind)
        return copyPage(source, destFolder, QFileInfo(target).fileName(), false);
    return CopyFileBytes(source, target);
}

} // namespace

bool CpwPtk::isPtkFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return isAcceptedKind(kindOf(path));
}

void CpwPtk::CopyFiles(QStringList& files, const QString& destFolder, bool showProgress, bool askReplace,
                       QStringList* failed)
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
        // "Don't Replace" applied to all copies nothing more: the user keeps
        // the folder as it stands.
        if (skipAll)
            continue;
        const QString target = folder + QFileInfo(source).fileName();
        const bool inPlace = SameFileOnDisk(source, target);
        if (askReplace && !replaceAll && !inPlace && Occupied(target)) {
            bool applyToAll = false;
            const IFileCopyHost::ReplaceAnswer answer = AskReplace(target, several, &applyToAll);
            if (answer == IFileCopyHost::Stop)
                break;
            if (answer != IFileCopyHost::Replace) {
                skipAll = applyToAll;
                continue;
            }
            replaceAll = applyToAll;
        }

        if (inPlace || copyOne(source, destFolder, target))
            copied << target;
        else if (failed != nullptr)
            *failed << source;
        done += QFileInfo(source).size();
        if (showProgress && run.Step(i, done, source))
            break;
    }
    files = copied;
}

bool CpwPtk::CopyPtkFile(const QString& source, const QString& destFolder, bool copyPictures,
                         bool showProgress, bool askReplace)
{
    const QString name = QFileInfo(QDir::cleanPath(source)).fileName();
    if (kindOf(source) == PageKind)
        return copyPage(source, destFolder, name, copyPictures, showProgress, askReplace);
    if (!readCopySource(source, destFolder, name, nullptr))
        return false;
    QStringList files{source};
    CopyFiles(files, destFolder, showProgress, askReplace);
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
