#include "mainwindow/CMainFrame.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "pagekinds/CPluginPageWidget.h"
#include "tools/CImageResize.h"
#include "tools/CImageRotate.h"

// These services are the least the page editors need: the information and
// rename dialogs, the save-as format choice and the move panel are plain
// prompter questions until their own dialogs arrive.

namespace {

bool servicesSameFile(const QString& first, const QString& second)
{
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

} // namespace

void CMainFrame::SelectedFilePreview(QString path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    CFullScreen::setUrl(path);
    CFullScreen::LoadAll();
}

void CMainFrame::SelectedFileInformation(QString path)
{
    if (m_pImp == nullptr)
        return;
    const QFileInfo info(path);
    QString text = QStringLiteral("Name: ") + info.fileName() + QStringLiteral("\nFolder: ")
                   + QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral("\nSize: ")
                   + QString::number(info.size()) + QStringLiteral(" bytes\nModified: ")
                   + info.lastModified().toString(Qt::ISODate);
    if (info.suffix().compare(QLatin1String("ptk"), Qt::CaseInsensitive) != 0) {
        const QSize size = QImageReader(path).size();
        if (size.isValid())
            text += QStringLiteral("\nPicture: %1 x %2 pixels").arg(size.width()).arg(size.height());
    }
    Prompter().information(this, QStringLiteral("Information"), text);
}

void CMainFrame::SelectedFileSaveAs(QString path)
{
    if (m_pImp == nullptr || !QFileInfo::exists(path))
        return;
    const QString target =
        Prompter().saveFileName(this, QStringLiteral("Save Picture As"), path,
                                QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.tif *.tiff)"), nullptr);
    if (target.isEmpty() || servicesSameFile(path, target))
        return;
    const QString ownFormat = QString::fromLatin1(QImageReader::imageFormat(path));
    const QString wanted = QFileInfo(target).suffix().toLower();
    const bool same = wanted.isEmpty() || wanted == QFileInfo(path).suffix().toLower()
                      || (ownFormat == QLatin1String("jpeg") && (wanted == QLatin1String("jpg")));
    bool done = false;
    if (same) {
        done = CopyFileBytes(path, target);
    } else {
        const QImage picture(path);
        QSaveFile file(target);
        if (!picture.isNull() && file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, wanted.toLatin1());
            done = writer.write(picture) && file.commit();
            if (!done)
                file.cancelWriting();
        }
    }
    if (!done)
        Prompter().warning(this, QStringLiteral("Save Picture As"),
                           QStringLiteral("Cannot save the picture as\n '") + target + QStringLiteral("'."));
}

void CMainFrame::SelectedImageFilePrint(QString path)
{
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->PrintImage(path);
}

void CMainFrame::SelectedImageFileEdit(QString /*path*/) {}

void CMainFrame::SelectedFileSetLink(QString /*file*/, QString& /*link*/) {}

void CMainFrame::SelectedFileMoveTo(QString path, QString& newPath, int& choice)
{
    if (m_pImp == nullptr || path.isEmpty())
        return;
    const QString folder = Prompter().existingDirectory(this, QStringLiteral("Select a folder to move files into"),
                                                        QFileInfo(path).absolutePath());
    if (folder.isEmpty())
        return;
    const int after = Prompter().message(
        this, IPrompter::Icon::Question, QStringLiteral("After moving files"), QStringLiteral("After moving files"),
        {QStringLiteral("Move the picture from book"), QStringLiteral("Keep the pictures and link to new location of files"),
         QStringLiteral("Cancel")},
        0, 2);
    if (after != 0 && after != 1)
        return;
    const QString target = WithTrailingSeparator(folder) + QFileInfo(path).fileName();
    if (servicesSameFile(path, target)) {
        Prompter().warning(this, QStringLiteral("Move Picture File"),
                           QStringLiteral("Cannot move file:") + path
                               + QStringLiteral("\nThe source and destination filenames are the same."));
        return;
    }
    if (QFileInfo::exists(target)) {
        const QFileInfo existing(target);
        bool all = false;
        if (m_pImp->AskCopyReplace(existing.absolutePath(), existing.completeBaseName(), existing.suffix(), false,
                                   &all)
            != IFileCopyHost::Replace)
            return;
    }
    // The source goes only once its copy holds the same bytes.
    if (!CopyFileBytes(path, target) || !SameFileContents(path, target) || !QFile::remove(path)) {
        Prompter().warning(this, QStringLiteral("Move Picture File"),
                           QStringLiteral("Cannot move file:") + path);
        return;
    }
    newPath = target;
    choice = after;
}

void CMainFrame::SelectedFileRename(QString path, QString& newPath, bool left)
{
    if (m_pFlipView == nullptr || m_pImp == nullptr || path.isEmpty())
        return;
    CPageWidget* face = left ? m_pFlipView->LeftFacePageWidget() : m_pFlipView->RightFacePageWidget();
    if (face == nullptr)
        return;
    const QFileInfo info(path);
    const QString chosen =
        Prompter().saveFileName(this, QStringLiteral("Rename"), path, QString(), nullptr);
    if (chosen.isEmpty())
        return;
    // The file stays in its folder: only the name chosen counts.
    const QString target = info.dir().filePath(QFileInfo(chosen).fileName());
    if (target == path)
        return;
    // A name taken by another file is refused; a change of case alone names
    // the file itself on a file system that does not tell case apart.
    if (QFileInfo::exists(target) && !servicesSameFile(path, target)) {
        Prompter().warning(this, QStringLiteral("Rename"),
                           QStringLiteral("Cannot rename the file: '") + target + QStringLiteral("' exists."));
        return;
    }
    if (!QFile::rename(path, target)) {
        Prompter().warning(this, QStringLiteral("Rename"), QStringLiteral("Cannot rename the file:\n ") + path);
        return;
    }
    newPath = target;
    // A stand-alone picture page is the picture itself: its album entry
    // follows the new name. A page with its own page file keeps it.
    auto* plugin = qobject_cast<CPluginPageWidget*>(face);
    IContent* content = plugin != nullptr ? plugin->Content() : nullptr;
    if (content != nullptr && UrlOf(content) == path && content->Supported(QStringLiteral("IContentUrl"))) {
        if (auto* url = dynamic_cast<IContentUrl*>(content->AsObject())) {
            url->setUrl(target);
            content->SetContentChange(true);
        }
    }
}

bool CMainFrame::MoveFileToTrash(const QString& path)
{
    return CMainFrameImp::MoveToTrash(path);
}

bool CMainFrame::AskRotation(const QImage& picture, double& angle, bool& grow, int& colour)
{
    return CImageRotate::Ask(this, picture, angle, grow, colour);
}

bool CMainFrame::AskNewSize(int width, int height, int& newWidth, int& newHeight, bool& percentMode,
                            double& percentage, bool& backup)
{
    return CImageResize::Ask(this, width, height, newWidth, newHeight, percentMode, percentage, backup);
}
