#include "filecommands/CMainFrameImp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThread>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/frmFileOperation.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CpwPtk.h"

// Folder > Move To: the file behind a visible page moved into another
// folder, its page then leaving the album or following the file.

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
        FollowMovedFile(content, target, afterMoving);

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
    QString reason;
    if (!CpwPtk::CopyPtkFile(source, destination, false, true, askReplace, nullptr, &reason))
        return fail(reason);
    // A page file is written anew (its picture references made absolute);
    // a picture's copy must hold the same bytes before its source goes.
    const bool pageFile = QFileInfo(source).suffix().compare(QLatin1String("ptk"), Qt::CaseInsensitive) == 0;
    if (!(pageFile ? QFileInfo(target).isFile() : SameFileContents(source, target)))
        return fail(QStringLiteral("The copy in the folder does not hold the file's bytes."));
    // A source that cannot be removed leaves the file in both folders; the
    // page follows the copy all the same.
    QFile::remove(source);
    return true;
}

void CMainFrameImp::FollowMovedFile(IContent* content, const QString& target, int afterMoving)
{
    if (afterMoving == 0) {
        CBatch::m_BatchSelected.clear();
        RemovePages(content);
    } else {
        LinkContentTo(content, target);
    }
}
