/*
 * Runs the commands on the picture item selected in the page editor: viewing, printing, saving,
 * moving, renaming, deleting, rotating and resizing its file. They get the item from
 * SelectedPicture() and do nothing when it returns null. Those that go on after a modal dialog
 * look the selection up again, because the item can vanish while the dialog's event loop runs.
 * Rotation and resizing change the file first, then refit and reload the item, store its new place
 * and redraw before the page is marked as changed.
 */
#include "ptkpage/CPtkPgWidget.h"

#include <QFileInfo>
#include <QPointer>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "document/IAlbumWindow.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PictureFileCommands.h"

namespace {

// The picture command on the selected picture: its messages over the
// editor's window; after a dialog the item must still be the one selected.
PictureCommandSteps filesSteps(CPtkPgWidget* editor, const QString& path)
{
    PictureCommandSteps steps;
    steps.parent = editor->window();
    // A dialog can outlive the editor. The QPointer then reads null, where a captured raw pointer
    // would dangle.
    const QPointer<CPtkPgWidget> guarded(editor);
    // A selected picture with another m_Path counts as gone, so choosing a different item during
    // the dialog stops the command. Two items that show the same file are not told apart.
    steps.stillThere = [guarded, path] {
        const auto* still = guarded != nullptr ? qobject_cast<const CImageItem*>(guarded->Selected()) : nullptr;
        return still != nullptr && still->m_Path == path;
    };
    return steps;
}

} // namespace

// Null stands both for no selection and for a selected item that is no picture, so callers need a
// single test.
CImageItem* CPtkPgWidget::SelectedPicture() const
{
    if (!m_Selected || m_Selected->m_Type != CItem::eImage)
        return nullptr;
    return qobject_cast<CImageItem*>(m_Selected.data());
}

// Finishes a removal; both callers run DeleteDragSelection() first, so what is saved and redrawn
// here no longer holds the item. Only a picture page is also saved through PostSave().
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
    // A page whose ContentUrl() names no ptk file keeps its modified state as it was.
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
    // The context menu leaves Information enabled for a missing file, so existence is tested here.
    // Preview and Print are disabled in the menu instead.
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
    // The window fills in newPath and choice. If the path is still empty or the choice still -1
    // afterwards, nothing was decided and the page stays untouched.
    int choice = -1;
    window->SelectedFileMoveTo(picture->m_Path, newPath, choice);
    if (newPath.isEmpty() || choice == -1)
        return;
    page->SetModified(true);
    // Choice 0 takes the picture off the page; any other value keeps the item and links it to the
    // new path.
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
    // Side 1 is the right page; every other result is passed on as left.
    const bool left = page->getWidgetSide(none) != 1;
    // A copy, because the item may be deleted during the rename dialog and the old path is still
    // needed for the comparison below.
    const QString oldPath = picture->m_Path;
    QString newPath;
    window->SelectedFileRename(oldPath, newPath, left);
    if (newPath.isEmpty())
        return;
    // The new name is kept as given: on a file system that tells case apart
    // only that spelling names the file, so a change of case alone relinks
    // too.
    CImageItem* still = SelectedPicture();
    // The page is marked modified only when a link really changes: an unchanged name or a vanished
    // item leaves it alone.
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
    // The answer is an index into the button list, so 0 is Yes and anything else leaves file and
    // item alone.
    const int answer = Prompter().message(window(), IPrompter::Icon::Warning, QStringLiteral("Confirm"),
                                          QStringLiteral("Are you sure you want to delete\n '") + path
                                              + QStringLiteral("'?"),
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    if (answer != 0 || SelectedPicture() == nullptr)
        return;
    const QFileInfo file(path);
    // exists() follows a link, so a link whose target is missing is caught by isSymLink(). When
    // neither holds there is nothing to trash, and just the item is removed.
    if (file.exists() || file.isSymLink()) {
        // The file goes into the trash, where the user can get it back; a
        // file that stays in place keeps its picture on the page.
        IAlbumWindow* album = AlbumWindow();
        // Without an album window nothing can do the move, which counts as a failure.
        const bool trashed = album != nullptr && album->MoveFileToTrash(path);
        // The static call asks the file system afresh, while the QFileInfo above may answer from
        // its cache. A reported success does not count while the file is still there.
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
    // Angles run clockwise, so a quarter turn to the left is 270.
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
    // -1 is no fixed angle; it ends in the last branch of SelectedImageRotate().
    SelectedImageRotate(-1);
}

void CPtkPgWidget::SelectedImageRotate(int angle)
{
    CImageItem* picture = SelectedPicture();
    if (picture == nullptr || picture->m_Path.isEmpty())
        return;
    const QString path = picture->m_Path;
    PictureTurnSettings settings;
    QSize turned;
    if (TurnPictureFile(path, angle, settings, filesSteps(this, path), &turned) != PictureCommandResult::Changed)
        return;

    // The dialog ran modally: the item may have gone meanwhile.
    picture = SelectedPicture();
    CpwPtk* page = PageWidget();
    if (picture == nullptr || picture->m_Path != path || page == nullptr)
        return;
    picture->Reload();
    const QRect box = picture->m_CurrentBound;
    const bool centre = page->m_PicturePage;
    // A quarter turn swaps the sides, so the box is swapped too: a picture shown in 300 x 200 is
    // fitted into 200 x 300. A half turn keeps the box.
    if (angle == 90 || angle == 270)
        picture->FitImage(turned.width(), turned.height(), box.height(), box.width(), centre);
    else if (angle == 180)
        picture->FitImage(turned.width(), turned.height(), box.width(), box.height(), centre);
    else
        picture->HandleOtherRotateImage(centre);
    KeepShownPlace(picture);
    Redisplay(false);
    page->RefreshImage(false);
    MarkModifiedForPageFile();
    MarkContentChanged();
}

// Derives the item's stored place from m_CurrentBound, using the shown and the reference size.
// Call it after m_CurrentBound has its final value, or the old place is stored.
void CPtkPgWidget::KeepShownPlace(CItem* item)
{
    const QSize reference = ReferenceSize();
    item->setSpecialBound(item->m_CurrentBound, width(), height(), reference.width(), reference.height());
    item->MapSizeToPage(width(), height(), reference.width(), reference.height());
}

void CPtkPgWidget::slotSizeChange()
{
    CImageItem* picture = SelectedPicture();
    if (picture == nullptr || PageWidget() == nullptr || picture->m_Path.isEmpty())
        return;
    const QString path = picture->m_Path;
    PictureSizeSettings settings;
    QSize scaled;
    if (ResizePictureFile(path, settings, filesSteps(this, path), &scaled) != PictureCommandResult::Changed)
        return;
    picture = SelectedPicture();
    CpwPtk* page = PageWidget();
    if (picture == nullptr || picture->m_Path != path || page == nullptr)
        return;
    const int newWidth = scaled.width();
    const int newHeight = scaled.height();

    QRect bound = picture->m_PageBound;
    // On a page 800 wide, a picture now 600 wide starts at (800 - 600) / 2 = 100 on a picture page
    // and keeps its left edge on other pages. At 800 or more it starts at 0. The height follows
    // the same rule.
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
    // A picture that exceeds the page on either side has to be fitted; one that fits is shown at
    // its own size, so both bounds are equal.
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
