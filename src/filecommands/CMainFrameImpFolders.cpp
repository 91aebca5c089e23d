/*
 * Moves a folder chosen by the user to the trash, and counts the files in a folder with their
 * total size. The deletion passes its checks before it asks for confirmation, and nothing is
 * touched until the answer is Yes. The count is a recursive walk whose set of open folders is
 * passed down by reference.
 */
#include "filecommands/CMainFrameImp.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"

namespace {

// The folders of the walk from its start down to the one being listed, as
// the disk knows them: a link back to one of them would walk it forever.
using WalkedFolders = QSet<QString>;

// Adds to totalBytes without resetting it, so sizes from all levels gather in one sum.
int countFiles(const QString& folder, qint64& totalBytes, bool recursive, WalkedFolders& walking)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path and counts as 0, as does a link leading
    // back to a folder still being walked.
    if (canonical.isEmpty() || walking.contains(canonical))
        return 0;
    walking.insert(canonical);

    // Without QDir::Hidden in the filter, hidden files and folders stay out of the count.
    const QDir listing(folder, QString(), QDir::Name | QDir::IgnoreCase,
                       QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    const bool separated = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    int count = 0;
    for (const QString& name : listing.entryList()) {
        const QString path = separated ? folder + name : folder + QLatin1Char('/') + name;
        const QFileInfo entry(path);
        if (!entry.isDir()) {
            ++count;
            totalBytes += entry.size();
        } else if (recursive) {
            count += countFiles(path, totalBytes, recursive, walking);
        }
    }
    // Only the folders above the current one may block a visit. Taken out here, a folder reached
    // again through a link beside it is counted again.
    walking.remove(canonical);
    return count;
}

QString confirmDeleteText(const QString& folder)
{
    return QStringLiteral("Are you sure you want to delete the folder\n'") + folder
           + QStringLiteral("'including\nall the files and sub-folders in it?");
}

} // namespace

void CMainFrameImp::impFolderDelete()
{
    // A run copying into the folder would go on in the trash.
    if (FileRunActive())
        return;
    const QString folder =
        Prompter().existingDirectory(nullptr, QStringLiteral("Select a folder to be deleted"), ChooserStartFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (HoldsTrash(folder)) {
        Prompter().warning(nullptr, g_sCaption,
                           QStringLiteral("The folder '%1' is the trash or holds it, so it cannot be moved into the trash.")
                               .arg(folder));
        return;
    }
    const int yes = 0;
    const int answer = Prompter().message(nullptr, IPrompter::Icon::Warning, QStringLiteral("Confirm"),
                                          confirmDeleteText(folder), {QStringLiteral("Yes"), QStringLiteral("No")},
                                          1, -1);
    // The answer is compared with the place of Yes in the button list, 0; any other value leaves
    // the folder alone.
    if (answer != yes)
        return;
    QString reason;
    // Both texts go into one arg call, so a "%2" within the folder's name is not taken for the
    // place of the reason.
    if (!MoveToTrash(folder, &reason))
        Prompter().warning(nullptr, g_sCaption,
                           QStringLiteral("The folder '%1' could not be moved to the Trash:\n%2").arg(folder, reason));
}

// The caller sets totalBytes to its starting value. For files of 100 and 50 bytes beside a
// subfolder holding one of 10, a recursive call returns 3 and adds 160; otherwise it returns 2 and
// adds 150.
int CMainFrameImp::GetNumofFiles(const QString& folder, qint64& totalBytes, bool recursive)
{
    WalkedFolders walking;
    return countFiles(folder, totalBytes, recursive, walking);
}
