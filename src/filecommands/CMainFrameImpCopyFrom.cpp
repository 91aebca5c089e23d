#include "filecommands/CMainFrameImp.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "model/CBatch.h"
#include "model/CDragFiles.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CpwPtk.h"

namespace {

const QString copyFromFilter =
    QStringLiteral("All Acceptable Formats (*.bmp;*.BMP;*.jpg;*.JPG;*.jpeg;*.JPEG;*.png;*.PNG;*.ptk;*.PTK)");

// The identity of the file path leads to (through links); none for a path
// that leads to no file.
bool copyFromIdentity(const QString& path, CMainFrameImp::FileIdentity* identity)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *identity = {quint64(info.st_dev), quint64(info.st_ino)};
    return true;
}

} // namespace

CMainFrameImp::FileIdentities CMainFrameImp::FileIdentitiesOf(const QStringList& paths)
{
    FileIdentities files;
    files.reserve(paths.size());
    FileIdentity identity;
    for (const QString& path : paths) {
        if (copyFromIdentity(path, &identity))
            files.insert(identity);
    }
    return files;
}

bool CMainFrameImp::IsOneOf(const QString& path, const FileIdentities& files)
{
    FileIdentity identity;
    return copyFromIdentity(path, &identity) && files.contains(identity);
}

CMainFrameImp::FileIdentities CMainFrameImp::ContentFileIdentities() const
{
    // Only the ordinary pages count: the covers and the list pages have no
    // file of their own to copy in.
    IContent* main = AlbumMainContent();
    QStringList pages;
    for (int i = 0; main != nullptr && i < main->GetContentCount(); ++i)
        pages << getUrl(main->GetContent(i));
    return FileIdentitiesOf(pages);
}

bool CMainFrameImp::isInContentList(const QString& path) const
{
    // The file on disk decides, not the text of its path: on a file system
    // that tells letter cases apart "A.jpg" is another file than "a.jpg",
    // and "/a/./b.jpg" or a link is the page's own file.
    return IsOneOf(path, ContentFileIdentities());
}

void CMainFrameImp::impFolderCopyFrom()
{
    if (m_MainFrame == nullptr || m_pView == nullptr || AlbumMainContent() == nullptr)
        return;
    const QString album = m_MainFrame->AlbumPath();
    const QString folder = CpwPtk::AlbumPageFolder(album);
    if (folder.isEmpty())
        return;
    // The chooser opens on the album's folder with nothing picked: started
    // on a book's package it would offer the package itself.
    const QString start = QFileInfo(album).isDir() ? album : QFileInfo(album).absolutePath();
    const QStringList chosen = Prompter().openFileNames(nullptr, QStringLiteral("Select files to copy to folder:"),
                                                        start, copyFromFilter, nullptr);
    if (chosen.isEmpty())
        return;
    // The copy lets events through between its files, and the failure
    // report waits for the user: the album must stay as it is until the
    // copies are pages.
    const FileRun run(*this);

    // One look at each page file for the whole choice: an album of many
    // pages is not walked again for every file picked.
    const FileIdentities pages = ContentFileIdentities();
    QStringList files;
    // Every file not copied, with why, told once when the copy is done.
    QStringList problems;
    for (const QString& file : chosen) {
        if (IsOneOf(file, pages))
            continue;
        // Only what can be a page goes into the album's folder: a package
        // (the album's own among them) or any other kind would lie there as
        // a file no page shows. A missing file is the copy's to report.
        if (QFileInfo::exists(file) && !CpwPtk::isPtkFile(file)) {
            problems << file + QStringLiteral(": It is neither a picture nor a page file.");
            continue;
        }
        files << file;
    }
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);

    QStringList failed;
    QStringList reasons;
    CopyFiles(files, folder, true, true, &failed, &reasons);
    for (qsizetype i = 0; i < failed.size(); ++i)
        problems << failed.at(i) + QStringLiteral(": ") + reasons.value(i);
    if (!problems.isEmpty()) {
        Prompter().message(m_MainFrame->Window(), IPrompter::Icon::Warning, g_sCaption,
                           QStringLiteral("These files could not be copied to \"%1\":\n%2")
                               .arg(folder, problems.join(QLatin1Char('\n'))),
                           {QStringLiteral("OK")}, 0, 0);
    }
    if (!files.isEmpty())
        AddCopiesAsPages(files);
}

void CMainFrameImp::AddCopiesAsPages(const QStringList& copies)
{
    IContent* main = AlbumMainContent();
    if (main == nullptr || copies.isEmpty())
        return;
    CDragFiles::m_FileList.clear();
    const int count = main->GetContentCount();
    int first = count;
    if (count == 0) {
        // The book view inserts after a page; the first page of an empty
        // album has none to follow.
        m_pDocument->Guarded_AddContent(0, main, 0, copies.first(), QString(), QString(), QString());
        CDragFiles::m_FileList = copies.mid(1);
        first = 0;
    } else {
        CDragFiles::m_FileList = copies;
    }
    const int last = main->GetContentCount() - 1;
    if (last < 0)
        return;
    CBatch::m_CurSelectedContent = main->GetContent(last);
    QEvent insert(CustomEvent::InsertDroppedFiles);
    QCoreApplication::sendEvent(m_pView, &insert);

    if (IContent* firstNew = main->GetContent(first))
        m_pView->FlipToContent(QString(), firstNew, -1);
    m_MainFrame->SetAlbumModified(true);
}
