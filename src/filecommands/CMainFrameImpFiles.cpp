#include "filecommands/CMainFrameImp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

// The file work behind the page editors' picture items, in its least form:
// the information and rename dialogs and the save-as format choice are plain
// prompter questions until their own dialogs arrive; the move asks the batch
// move's question.

namespace {

bool filesSameFile(const QString& first, const QString& second)
{
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

} // namespace

void CMainFrameImp::impPageRename(const QString& path, QString& newPath, IContent* content)
{
    if (path.isEmpty())
        return;
    QWidget* parent = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    const QFileInfo info(path);
    const QString chosen = Prompter().saveFileName(parent, QStringLiteral("Rename"), path, QString(), nullptr);
    if (chosen.isEmpty())
        return;
    // The file stays in its folder: only the name chosen counts.
    const QString target = info.dir().filePath(QFileInfo(chosen).fileName());
    if (target == path)
        return;
    // A name taken by another file is refused; a change of case alone names
    // the file itself on a file system that does not tell case apart.
    if (QFileInfo::exists(target) && !filesSameFile(path, target)) {
        Prompter().warning(parent, QStringLiteral("Rename"),
                           QStringLiteral("Cannot rename the file: '") + target + QStringLiteral("' exists."));
        return;
    }
    if (!QFile::rename(path, target)) {
        Prompter().warning(parent, QStringLiteral("Rename"), QStringLiteral("Cannot rename the file:\n ") + path);
        return;
    }
    newPath = target;
    // A stand-alone picture page is the picture itself: its album entry
    // follows the new name. A page with its own page file keeps it.
    if (content != nullptr && UrlOf(content) == path) {
        if (auto* url = dynamic_cast<IContentUrl*>(content->AsObject())) {
            url->setUrl(target);
            content->SetContentChange(true);
        }
    }
}
