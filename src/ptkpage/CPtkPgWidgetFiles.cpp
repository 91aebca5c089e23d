#include "ptkpage/CPtkPgWidget.h"

#include <memory>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureTurns.h"
#include "Kernel/platform/IPrompter.h"
#include "document/IAlbumWindow.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CpwPtk.h"

namespace {

void filesReportUnsaved(QWidget* parent, const QString& title, const QString& path, const QString& reason)
{
    Prompter().warning(parent, title,
                       QStringLiteral("Cannot save the picture file\n '") + path + QStringLiteral("'.\n") + reason
                           + QStringLiteral("\nThe file is left as it was."));
}

} // namespace

CImageItem* CPtkPgWidget::SelectedPicture() const
{
    if (!m_Selected || m_Selected->m_Type != CItem::eImage)
        return nullptr;
    return qobject_cast<CImageItem*>(m_Selected.data());
}

void CPtkPgWidget::AfterPictureRemoved()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    if (page->m_PicturePage)
        PostSave();
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::MarkModifiedForPageFile()
{
    CpwPtk* page = PageWidget();
    if (page != nullptr && CpwPtk::isPtkFile(page->ContentUrl()))
        page->SetModified(true);
}

// ---------------------------------------------------------------- the main window's services

void CPtkPgWidget::slotSelectedFilePreview()
{
    const CImageItem* picture = SelectedPicture();
    if (IAlbumWindow* window = AlbumWindow(); window != nullptr && picture != nullptr)
        window->SelectedFilePreview(picture->m_Path);
}

void CPtkPgWidget::slotSelectedFileInformation()
{
    const CImageItem* picture = SelectedPicture();
    IAlbumWindow* window = AlbumWindow();
    if (window != nullptr && picture != nullptr && QFileInfo::exists(picture->m_Path))
        window->SelectedFileInformation(picture->m_Path);
}

void CPtkPgWidget::slotSelectedFilePrint()
{
    const CImageItem* picture = SelectedPicture();
    if (IAlbumWindow* window = AlbumWindow(); window != nullptr && picture != nullptr)
        window->SelectedImageFilePrint(picture->m_Path);
}

void CPtkPgWidget::slotSelectedFileSaveAs()
{
    const CImageItem* picture = SelectedPicture();
    if (IAlbumWindow* window = AlbumWindow(); window != nullptr && picture != nullptr)
        window->SelectedFileSaveAs(picture->m_Path);
}

// ---------------------------------------------------------------- move, rename, delete

void CPtkPgWidget::slotMovePictureFile()
{
    CpwPtk* page = PageWidget();
    IAlbumWindow* window = AlbumWindow();
    CImageItem* picture = SelectedPicture();
    if (page == nullptr || window == nullptr || picture == nullptr)
        return;
    QString newPath;
    int choice = -1;
    window->SelectedFileMoveTo(picture->m_Path, newPath, choice);
    if (newPath.isEmpty() || choice == -1)
        return;
    page->SetModified(true);
    if (choice == 0) {
        DeleteDragSelection();
        AfterPictureRemoved();
        return;
    }
    // The dialogs ran modally: the item may have gone meanwhile.
    if (CImageItem* still = SelectedPicture())
        still->setImgURL(newPath);
}

void CPtkPgWidget::slotRenamePictureFile()
{
    CpwPtk* page = PageWidget();
    IAlbumWindow* window = AlbumWindow();
    CImageItem* picture = SelectedPicture();
    if (page == nullptr || window == nullptr || picture == nullptr)
        return;
    bool none = true;
    const bool left = page->getWidgetSide(none) != 1;
    const QString oldPath = picture->m_Path;
    QString newPath;
    window->SelectedFileRename(oldPath, newPath, left);
    if (newPath.isEmpty())
        return;
    // The new name is kept as given: on a file system that tells case apart
    // only that spelling names the file, so a change of case alone relinks
    // too.
    CImageItem* still = SelectedPicture();
    if (newPath != oldPath && still != nullptr) {
        still->setImgURL(newPath);
        page->SetModified(true);
    }
}

void CPtkPgWidget::slotDeletePictureFile()
{
    CpwPtk* page = PageWidget();
    const CImageItem* picture = SelectedPicture();
    if (page == nullptr || picture == nullptr)
        return;
    const QString path = picture->m_Path;
    const int answer = Prompter().message(window(), IPrompter::Icon::Warning, QStringLiteral("Confirm"),
                                          QStringLiteral("Are you sure you want to delete\n '") + path
                                              + QStringLiteral("'?"),
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    if (answer != 0 || SelectedPicture() == nullptr)
        return;
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink()) {
        // The file goes into the trash, where the user can get it back; a
        // file that stays in place keeps its picture on the page.
        IAlbumWindow* album = AlbumWindow();
        const bool trashed = album != nullptr && album->MoveFileToTrash(path);
        if (!trashed || QFileInfo::exists(path)) {
            Prompter().warning(window(), QStringLiteral("Delete Picture File"),
                               QStringLiteral("Cannot move the file\n '") + path
                                   + QStringLiteral("'\nto the trash. The picture stays on the page."));
            return;
        }
    }
    DeleteDragSelection();
    AfterPictureRemoved();
}

// ---------------------------------------------------------------- rotate and size change

void CPtkPgWidget::slotRotateLeftBy90()
{
    SelectedImageRotate(270);
}

void CPtkPgWidget::slotRotateRightBy90()
{
    SelectedImageRotate(90);
}

void CPtkPgWidget::slotRotate180()
{
    SelectedImageRotate(180);
}

void CPtkPgWidget::slotRotate()
{
    SelectedImageRotate(-1);
}

void CPtkPgWidget::SelectedImageRotate(int angle)
{
    CImageItem* picture = SelectedPicture();
    if (picture == nullptr || picture->m_Path.isEmpty())
        return;
    const QString path = picture->m_Path;
    QPixmap pixmap = QPixmap::fromImage(ReadNamedPicture(path));
    if (pixmap.isNull())
        return;
    if (BackupFile(path).isEmpty())
        return;

    std::unique_ptr<QPixmap> turned;
    double degrees = angle;
    if (angle == 90 || angle == 180 || angle == 270) {
        turned.reset(rotateimage(&pixmap, angle, true, -1));
    } else {
        IAlbumWindow* album = AlbumWindow();
        degrees = 0.0;
        bool grow = true;
        int colour = 0xffffff;
        if (album == nullptr || !album->AskRotation(pixmap.toImage(), degrees, grow, colour))
            return;
        turned.reset(rotateimage(&pixmap, degrees, grow, colour));
    }
    if (!turned || turned->isNull())
        return;
    const QImage result = turned->toImage();
    turned.reset();
    QString reason;
    if (!SaveTurnedPictureOverFile(result, path, degrees, reason)) {
        filesReportUnsaved(window(), QStringLiteral("Rotate"), path, reason);
        return;
    }

    // The dialog ran modally: the item may have gone meanwhile.
    picture = SelectedPicture();
    if (picture == nullptr || picture->m_Path != path)
        return;
    picture->Reload();
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    const QRect box = picture->m_CurrentBound;
    const bool centre = page->m_PicturePage;
    if (angle == 90 || angle == 270)
        picture->FitImage(result.width(), result.height(), box.height(), box.width(), centre);
    else if (angle == 180)
        picture->FitImage(result.width(), result.height(), box.width(), box.height(), centre);
    else
        picture->HandleOtherRotateImage(centre);
    KeepShownPlace(picture);
    Redisplay(false);
    page->RefreshImage(false);
    MarkModifiedForPageFile();
    MarkContentChanged();
}

void CPtkPgWidget::KeepShownPlace(CItem* item)
{
    const QSize reference = ReferenceSize();
    item->setSpecialBound(item->m_CurrentBound, width(), height(), reference.width(), reference.height());
    item->MapSizeToPage(width(), height(), reference.width(), reference.height());
}

void CPtkPgWidget::slotSizeChange()
{
    CImageItem* picture = SelectedPicture();
    CpwPtk* page = PageWidget();
    if (picture == nullptr || page == nullptr || picture->m_Path.isEmpty())
        return;
    const QString path = picture->m_Path;
    const QImage image = ReadNamedPicture(path);
    if (image.isNull())
        return;
    IAlbumWindow* album = AlbumWindow();
    int newWidth = image.width();
    int newHeight = image.height();
    bool percentMode = false;
    double percentage = 100.0;
    bool backup = true;
    if (album == nullptr
        || !album->AskNewSize(image.width(), image.height(), newWidth, newHeight, percentMode, percentage, backup))
        return;
    if (backup && BackupFile(path).isEmpty())
        return;
    if (percentMode) {
        newWidth = static_cast<int>(image.width() * percentage / 100.0);
        newHeight = static_cast<int>(image.height() * percentage / 100.0);
    }
    if (newWidth < 1 || newHeight < 1)
        return;
    const QImage scaled = image.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QString reason;
    if (!SavePictureOverFile(scaled, path, reason)) {
        filesReportUnsaved(window(), QStringLiteral("Size Change"), path, reason);
        return;
    }
    picture = SelectedPicture();
    if (picture == nullptr || picture->m_Path != path || PageWidget() != page)
        return;

    QRect bound = picture->m_PageBound;
    if (page->width() > newWidth) {
        if (page->m_PicturePage)
            bound.moveLeft((page->width() - newWidth) / 2);
    } else {
        bound.moveLeft(0);
    }
    if (page->height() > newHeight) {
        if (page->m_PicturePage)
            bound.moveTop((page->height() - newHeight) / 2);
    } else {
        bound.moveTop(0);
    }
    bound.setSize(QSize(newWidth, newHeight));
    picture->m_PageBound = bound;
    if (newWidth > page->width() || newHeight > page->height())
        picture->HandleObjResize(page->width(), page->height(), newWidth, newHeight);
    else
        picture->m_CurrentBound = bound;
    KeepShownPlace(picture);
    picture->Reload();
    Redisplay(false);
    page->RefreshImage(false);
    MarkModifiedForPageFile();
    MarkContentChanged();
}
