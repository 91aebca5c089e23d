#include "filecommands/CMainFrameImp.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QSet>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/frmCopyFrom.h"
#include "filecommands/frmFileOperation.h"
#include "flipview/CCustomFlipview.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CpwPtk.h"

// The Edit > Batch commands: the files behind the batch-selected pages
// copied into a folder, moved into one, or put into the trash.

namespace {

const QString batchMoveCaption = QStringLiteral("Select a folder to move files into");

// One line of a failure report: the file and why it failed.
QString failureLine(const QString& path, const QString& reason)
{
    return path + QStringLiteral(": ") + reason;
}

// For the files of the pages (an empty path for a page without one),
// whether each is the first of its file among them: pages showing one file
// (a page copy, a picture shown twice) hand it over once, with the first of
// them.
QList<bool> batchFirstOfFile(const QStringList& files)
{
    QList<bool> first;
    QSet<QString> seen;
    for (const QString& file : files) {
        const QString key = CanonicalFileKey(file);
        first << (key.isEmpty() || !seen.contains(key));
        seen.insert(key);
    }
    return first;
}

// The list pages lying open draw their entries' batch look from the batch
// list: once a command has changed the list, they are drawn again.
void batchRepaintListPages(CCustomFlipview* view)
{
    if (view != nullptr)
        view->RedrawFaces(true, false);
}

} // namespace

void CMainFrameImp::RemovePages(IContent* content)
{
    CBatch::m_CurSelectedContent = content;
    if (m_pView == nullptr)
        return;
    QEvent remove(CustomEvent::RemovePages);
    QCoreApplication::sendEvent(m_pView, &remove);
}

bool CMainFrameImp::AskMoveTo(const QString& startFolder, const QStringList& files, QString& folder,
                              int& afterMoving)
{
    frmCopyFrom panel;
    const std::unique_ptr<CFileSaveAsDlg> dialog =
        MakeMoveDialog(panel, startFolder, files.join(QLatin1Char('\n')), nullptr);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFile().isEmpty())
        return false;
    folder = dialog->selectedFile();
    afterMoving = panel.m_AfterMoving;
    return true;
}

void CMainFrameImp::impBatchCopyFiles()
{
    if (CBatch::m_BatchSelected.isEmpty())
        return;
    // The batch list is emptied at the end, whatever was copied.
    const auto repaint = qScopeGuard([this] { batchRepaintListPages(m_pView); });
    const QString folder =
        Prompter().existingDirectory(nullptr, QStringLiteral("Select a folder to copy the files into"),
                                     ChooserStartFolder());
    QStringList files;
    for (IContent* content : std::as_const(CBatch::m_BatchSelected)) {
        const QString path = getUrl(content);
        if (!path.isEmpty())
            files << path;
    }
    // A file shown by several of the pages is copied once.
    const QList<bool> firstOfFile = batchFirstOfFile(files);
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (!firstOfFile.at(i))
            files.removeAt(i);
    }
    // Each file's copy shows its own progress and prompt, which let events
    // through: the album must stay while the run goes on.
    {
        const FileRun run(*this);
        if (!folder.isEmpty()) {
            // What this batch put into the folder: a page file and the
            // pictures its copy names there. A later file of one of their
            // names (two pages of one name from two folders) never replaces
            // it; the user is told so, and that file is not copied.
            FileIdentities placed;
            QStringList problems;
            for (const QString& path : std::as_const(files)) {
                const QFileInfo target(QDir(folder).filePath(QFileInfo(path).fileName()));
                const bool inPlace = SameFileOnDisk(path, target.filePath());
                const bool ours = !inPlace && IsOneOf(target.filePath(), placed);
                // A picture a page file of the batch took along, and a page
                // of its own too, is in place already: nothing to ask.
                if (ours && target.isFile() && SameFileContents(path, target.filePath()))
                    continue;
                // The clash is asked about here, not in the copy step, so that
                // its "Stop" ends the whole batch as it does in a move.
                if (ours || (!inPlace && (target.exists() || target.isSymLink()))) {
                    bool applyToAll = false;
                    const IFileCopyHost::ReplaceAnswer answer = AskCopyReplace(
                        target.dir().dirName(), target.completeBaseName(), target.suffix(), false, ours, &applyToAll);
                    if (answer == IFileCopyHost::Stop)
                        break;
                    if (ours || answer != IFileCopyHost::Replace)
                        continue;
                }
                QStringList written;
                QString reason;
                CpwPtk::CopyPtkFile(path, folder, true, true, false, &written, &reason);
                placed.unite(FileIdentitiesOf(written));
                if (!reason.isEmpty())
                    problems << failureLine(path, reason);
            }
            // Every file that could not be copied, told once for the run.
            if (!problems.isEmpty())
                Prompter().warning(m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, g_sCaption,
                                   QStringLiteral("These files could not be copied to \"%1\":\n%2")
                                       .arg(folder, problems.join(QLatin1Char('\n'))));
        }
    }
    CBatch::m_BatchSelected.clear();
}

void CMainFrameImp::impBatchMoveFiles()
{
    const int n = int(CBatch::m_BatchSelected.size());
    if (n == 0 || m_MainFrame == nullptr)
        return;
    // The batch list changes as pages are moved; the run goes through the
    // pages as they were selected at its start.
    const QList<IContent*> pages = CBatch::m_BatchSelected;
    QStringList files;
    for (IContent* content : pages)
        files << getUrl(content);
    // Pages showing one file move with it: the file moves once, for the
    // first of them. Its key is taken while the file is still in place.
    const QList<bool> firstOfFile = batchFirstOfFile(files);
    QStringList keys;
    for (const QString& file : std::as_const(files))
        keys << CanonicalFileKey(file);

    QString chosen;
    int afterMoving = 0;
    if (!AskMoveTo(ChooserStartFolder(), files, chosen, afterMoving))
        return;
    const QString destination = WithTrailingSeparator(chosen);

    // Moving the files into the folder that holds the first one is refused
    // before anything moves. The folders are compared as the same folder on
    // disk, not as text: "/a/./b" or a link to the folder is that folder too.
    const QString first = files.constFirst();
    if (!first.isEmpty()) {
        const QString firstFolder = WithTrailingSeparator(QFileInfo(first).path());
        if (SameFileOnDisk(firstFolder, destination)) {
            Prompter().information(nullptr, batchMoveCaption,
                                   QStringLiteral("Cannot move file:") + firstFolder
                                       + QStringLiteral("\nThe source and destination filenames are the same."));
            return;
        }
    }

    // Pages and picture items that could not follow their files are told
    // before anything moves.
    QStringList toMove;
    for (int i = 0; i < n; ++i) {
        if (firstOfFile.at(i) && !files.at(i).isEmpty())
            toMove << files.at(i);
    }
    if (!AskMoveThoughPagesCannotFollow(toMove))
        return;

    // 64-bit: an album's files pass 2 GB easily.
    qint64 total = 0;
    for (const QString& file : std::as_const(toMove))
        total += QFileInfo(file).size();

    // Moved pages leave the batch list; a run with Don't Replace applied to
    // all empties it.
    const auto repaint = qScopeGuard([this] { batchRepaintListPages(m_pView); });
    const FileRun run(*this);
    // One page counts two steps, so that its bar does not stand full while
    // the file is still on its way.
    frmFileOperation progress(OperationMove, n > 1 ? n : 2, total, destination, m_MainFrame->Window(), nullptr,
                              false);
    const QScopedValueRollback<bool> moving(m_MovingFiles, true);
    bool replaceAll = false;
    bool skipAll = false;
    qint64 bytes = 0;
    // The files this move put into the destination.
    FileIdentities placed;
    // The files that could not be moved, told once when the run ends.
    QStringList problems;
    const auto tellProblems = [this, &problems, &destination] {
        if (!problems.isEmpty())
            Prompter().warning(m_MainFrame->Window(), g_sCaption,
                               QStringLiteral("These files could not be moved to \"%1\" and stay where they are:\n%2")
                                   .arg(destination, problems.join(QLatin1Char('\n'))));
    };
    for (int i = 0; i < n; ++i) {
        IContent* content = pages.at(i);
        // A page that left the batch list meanwhile (its page removed while
        // the progress let events through) is not ours any more.
        if (!CBatch::m_BatchSelected.contains(content) || !firstOfFile.at(i))
            continue;
        const QString source = files.at(i);
        const QString target = destination + QFileInfo(source).fileName();
        // A page without a file, or whose file is gone, has nothing to move;
        // a file that already lies in the destination would be copied onto
        // itself and then removed: both pages are passed over.
        if (source.isEmpty() || !QFileInfo(source).isFile() || SameFileOnDisk(source, target))
            continue;
        const QFileInfo targetInfo(target);
        // A file this move put there (two pages' files of one name from two
        // folders) is never replaced: the file it came from is gone, so its
        // bytes would be lost. It is asked about as such, also after
        // "Replace" applied to all, and the later file stays where it is.
        const bool ours = IsOneOf(target, placed);
        if ((ours || !replaceAll) && (targetInfo.exists() || targetInfo.isSymLink())) {
            // "Don't Replace" applied to all passes over the later clashes
            // only: the files that meet none are still moved.
            if (skipAll)
                continue;
            bool applyToAll = false;
            const IFileCopyHost::ReplaceAnswer answer =
                AskCopyReplace(targetInfo.dir().dirName(), targetInfo.completeBaseName(), targetInfo.suffix(),
                               toMove.size() > 1, ours, &applyToAll);
            const ReplaceStep step = FollowReplaceAnswer(answer, applyToAll, ours, skipAll, replaceAll);
            if (step == ReplaceStep::Stop)
                break;
            if (step == ReplaceStep::PassOver)
                continue;
        }

        bytes += QFileInfo(source).size();
        // The clash has been answered above: the copy step asks no second
        // time.
        QString reason;
        const bool moved = MoveFileInto(source, destination, false, &reason);
        progress.setOperation(i + 1, bytes);
        if (!moved && !reason.isEmpty())
            problems << failureLine(source, reason);
        if (moved) {
            placed.unite(FileIdentitiesOf({target}));
            // The selected pages of the file leave the batch list with it;
            // with them alone selected the book view removes just those
            // pages, and the others are selected again afterwards.
            QList<IContent*> ofFile;
            for (int j = i; j < n; ++j) {
                if (keys.at(j) == keys.at(i) && CBatch::m_BatchSelected.removeOne(pages.at(j)))
                    ofFile << pages.at(j);
            }
            const QList<IContent*> setAside = CBatch::m_BatchSelected;
            FollowMovedFile(ofFile, source, target, afterMoving);
            CBatch::m_BatchSelected = setAside;
            m_MainFrame->SetAlbumModified(true);
        }
        if (progress.m_Stop) {
            tellProblems();
            return;
        }
    }
    if (skipAll)
        CBatch::m_BatchSelected.clear();
    m_MainFrame->SetAlbumModified(true);
    tellProblems();
}

void CMainFrameImp::impBatchDeleteFiles()
{
    const int n = int(CBatch::m_BatchSelected.size());
    if (n == 0)
        return;
    const int answer = Prompter().message(
        nullptr, IPrompter::Icon::Warning, QStringLiteral("Confirm"),
        QStringLiteral("Are you sure you want to delete these %1 items?").arg(n),
        {QStringLiteral("Yes"), QStringLiteral("No")}, 0, -1);
    if (answer != 0)
        return;
    // Pages whose files stay leave the batch list too.
    const auto repaint = qScopeGuard([this] { batchRepaintListPages(m_pView); });

    // A file that could not go to the trash is still where its page says:
    // that page stays in the album, and the user is told once.
    QStringList kept;
    const QList<IContent*> pages = CBatch::m_BatchSelected;
    for (IContent* content : pages) {
        const QString path = getUrl(content);
        QString reason;
        if (path.isEmpty() || MoveToTrash(path, &reason))
            continue;
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            kept << failureLine(path, reason);
            CBatch::m_BatchSelected.removeOne(content);
        }
    }
    if (!CBatch::m_BatchSelected.isEmpty()) {
        RemovePages(CBatch::m_BatchSelected.constFirst());
        if (m_MainFrame != nullptr)
            m_MainFrame->SetAlbumModified(true);
    }
    if (!kept.isEmpty()) {
        CBatch::m_BatchSelected.clear();
        Prompter().warning(nullptr, QStringLiteral("Delete Files"),
                           QStringLiteral("These files could not be moved to the Trash, and their pages stay:\n")
                               + kept.join(QLatin1Char('\n')));
    }
}
