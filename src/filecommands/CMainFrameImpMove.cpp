#include "filecommands/CMainFrameImp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>

#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/frmFileOperation.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/PagesOfFile.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPictureSources.h"

// Folder > Move To: the file behind a visible page moved into another
// folder, its page then leaving the album or following the file; and what
// every move of a page's file does to the album's other pages and items.

namespace {

bool movePageFile(const QString& path)
{
    return path.endsWith(QLatin1String(".ptk"), Qt::CaseInsensitive);
}

// The pictures the page file at path names (as the page reads them: a
// relative name from the page file's folder) that are among keys, the
// files' CanonicalFileKey; none for a page file that cannot be read.
QStringList movePicturesNamed(const QString& path, const QSet<QString>& keys)
{
    QByteArray text;
    if (ReadNamedFile(path, NamedFileKind::PageFile, &text) != NamedFileStatus::Ok)
        return {};
    const QString folder = WithTrailingSeparator(QFileInfo(path).absolutePath());
    QStringList named;
    for (const PtkPictureSource& source : FindPtkPictureSources(ReadPtkLines(text))) {
        const QString value = CUtil::DecodeAttributeValue(source.value);
        const QString picture = value.startsWith(QLatin1Char('/')) ? value : folder + value;
        if (keys.contains(CanonicalFileKey(picture)) && !named.contains(picture))
            named << picture;
    }
    return named;
}

} // namespace

void CMainFrameImp::impLeftPageMoveTo()
{
    FacePageMoveTo(true);
}

void CMainFrameImp::impRightPageMoveTo()
{
    FacePageMoveTo(false);
}

void CMainFrameImp::FacePageMoveTo(bool left)
{
    IContent* content = FacePageContent(left);
    const QString path = UrlOf(content);
    if (path.isEmpty() || m_MainFrame == nullptr)
        return;
    QString newPath;
    int choice = 0;
    if (impPageMoveTo(path, newPath, content, choice))
        m_MainFrame->SetAlbumModified(true);
}

bool CMainFrameImp::impPageMoveTo(const QString& path, QString& newPath, IContent* content, int& choice)
{
    if (path.isEmpty())
        return false;
    const QFileInfo source(path);
    QString chosen;
    int afterMoving = 0;
    if (!AskMoveTo(source.absolutePath(), {path}, chosen, afterMoving))
        return false;
    const QString destination = WithTrailingSeparator(chosen);
    const QString target = destination + source.fileName();

    // The folder is compared as the one on disk: "./", a link or another
    // letter case of the file's own folder would copy the file onto itself
    // and then remove it.
    if (SameFileOnDisk(source.absolutePath(), destination)) {
        Prompter().information(nullptr, QStringLiteral("Select a folder to move files into"),
                               QStringLiteral("Cannot move file:") + target
                                   + QStringLiteral("\nThe source and destination filenames are the same."));
        return false;
    }
    if (QFileInfo::exists(target) && !AskSaveReplace(m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, target))
        return false;
    if (content != nullptr && !AskMoveThoughPagesCannotFollow({path}))
        return false;

    const qint64 size = source.size();
    frmFileOperation progress(OperationMove, 2, size, QDir(destination).dirName(),
                              m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, nullptr, false);
    // Half a move cannot be undone: there is no Stop.
    progress.btnStop->hide();
    progress.show();

    // With a file there already, the copy asks again; a copy not made then
    // for the user's answer is no failure to report. Any other is told once,
    // with the system's reason.
    QString reason;
    const bool moved = MoveFileInto(path, destination, true, &reason);
    progress.setOperation(1, size);
    if (!moved) {
        progress.close();
        if (!reason.isEmpty())
            Prompter().warning(nullptr, QStringLiteral("Select a folder to move files into"),
                               QStringLiteral("Cannot move file:") + path + QStringLiteral("\ninto the folder ")
                                   + destination + QStringLiteral("\n") + reason);
        return false;
    }

    choice = afterMoving;
    newPath = target;
    if (content != nullptr)
        FollowMovedFile({content}, path, target, afterMoving);

    QThread::msleep(20);
    progress.setOperation(2, size);
    progress.close();
    return true;
}

bool CMainFrameImp::MoveFileInto(const QString& source, const QString& destination, bool askReplace,
                                 QString* errorString)
{
    const auto fail = [errorString](const QString& reason) {
        if (errorString != nullptr)
            *errorString = reason;
        return false;
    };
    const QString target = destination + QFileInfo(source).fileName();
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("The file does not exist."));
    if (SameFileOnDisk(source, target))
        return fail(QStringLiteral("The file already lies in that folder."));
    const QScopedValueRollback<bool> moving(m_MovingFiles, true);
    const bool pageFile = movePageFile(source);
    // Edits of the page not written yet go along: its pages read the file
    // again from its new place.
    if (pageFile && m_pView != nullptr) {
        for (IContent* page : PagesShowingFile(m_pView->GetFlipdoc(), source)) {
            CpwPtk* widget = LoadedPtkPage(page);
            if (widget != nullptr && widget->Modified()) {
                widget->SavePtkFile(QString());
                break;
            }
        }
    }
    QString reason;
    if (!CpwPtk::CopyPtkFile(source, destination, false, true, askReplace, nullptr, &reason))
        return fail(reason);
    // A page file is written anew (its picture references made absolute);
    // a picture's copy must hold the same bytes before its source goes.
    if (!(pageFile ? QFileInfo(target).isFile() : SameFileContents(source, target)))
        return fail(QStringLiteral("The copy in the folder does not hold the file's bytes."));
    // A source that cannot be removed leaves the file in both folders; the
    // page follows the copy all the same.
    QFile::remove(source);
    return true;
}

void CMainFrameImp::FollowMovedFile(const QList<IContent*>& pages, const QString& source, const QString& target,
                                    int afterMoving)
{
    if (afterMoving == 0 && !pages.isEmpty()) {
        // The book view takes out every batch-selected page when the page
        // it is given is one of them.
        CBatch::m_BatchSelected = pages;
        RemovePages(pages.constFirst());
    }
    // The pages and picture items of the file elsewhere in the album would
    // otherwise name a file that is gone.
    FollowRenamedFile(source, target);
    // A page read from the old place names the pictures beside it relative
    // to that folder: read again, it names them from the new one.
    if (movePageFile(target) && m_pView != nullptr)
        PagesFollowFile(m_pView->GetFlipdoc(), target);
}

bool CMainFrameImp::AskMoveThoughPagesCannotFollow(const QStringList& files)
{
    if (m_pView == nullptr)
        return true;
    QSet<QString> moved;
    QSet<QString> pictures;
    for (const QString& file : files) {
        const QString key = CanonicalFileKey(file);
        moved.insert(key);
        if (!movePageFile(file))
            pictures.insert(key);
    }
    if (pictures.isEmpty())
        return true;
    // A page file moved is written anew in its new place, which the move
    // writes into anyway; the others are written where they lie.
    QStringList stuck;
    QSet<QString> seen;
    for (IContent* page : m_pView->AlbumContents()) {
        const QString url = UrlOf(page);
        const QString key = CanonicalFileKey(url);
        if (!movePageFile(url) || moved.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        const QFileInfo info(url);
        if (info.isWritable() && QFileInfo(info.absolutePath()).isWritable())
            continue;
        for (const QString& picture : movePicturesNamed(url, pictures))
            stuck << url + QStringLiteral(": ") + picture;
    }
    if (stuck.isEmpty())
        return true;
    const int answer = Prompter().message(
        m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, IPrompter::Icon::Warning, QStringLiteral("Confirm"),
        QStringLiteral("These page files show pictures that are to be moved, but cannot be written, so they would "
                       "still name the pictures' old place:\n%1\nMove the files all the same?")
            .arg(stuck.join(QLatin1Char('\n'))),
        {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    return answer == 0;
}
