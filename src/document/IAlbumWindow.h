#ifndef BREVADO_DOCUMENT_IALBUMWINDOW_H
#define BREVADO_DOCUMENT_IALBUMWINDOW_H

#include <QRect>
#include <QString>

#include "Kernel/RegisteredService.h"

class CFlipdoc;
class CIndexOpf;
class IContent;
class QImage;
class QWidget;

// What the pages ask of the window that holds the open album: where the
// album lies, the document its book view shows, and marking the album
// modified. The main window registers itself at start-up; tests register
// their own.
class IAlbumWindow
{
public:
    virtual ~IAlbumWindow() = default;

    // The album package file of a book, or the folder of a folder album;
    // empty while no album is open.
    virtual QString AlbumPath() const = 0;
    // Whether the window has a book view.
    virtual bool HasBookView() const = 0;
    // The document of the book view; null while there is none.
    virtual CFlipdoc* BookDocument() const = 0;
    // Sets or clears the open album's modified flag.
    virtual void setModified(bool modified) = 0;

    // The editing switches the page editors read: "Select Objects" (items
    // are edited with the mouse instead of turning pages) and "Keep Aspect
    // Ratio when Resize Pictures".
    virtual bool SelectObjects() const { return false; }
    virtual bool KeepAspectRatio() const { return true; }
    // Whether the annotation editor or its tool window is up; closing it at
    // once (its text kept) or by a posted event.
    virtual bool isAnnoEditable() const { return false; }
    virtual void HideAnnotation() {}
    virtual void HideAnnotationByEvent() {}
    // Menus, toolbar and batch marks follow a change of the selection or the
    // item clipboard.
    virtual void setMenuToolBarState() {}
    // A rotation or resize of pictures began or ended: what waits for it is
    // turned off, or offered and carried out again.
    virtual void PictureBatchChanged() { setMenuToolBarState(); }

    // --- Annotation editing and the picture file services the page editors
    // ask for. The defaults do nothing: without a main window an editor's
    // command changes no file and opens no editor.

    // Opens the annotation editor over pageEditor's box at annotationRect (in
    // the coordinates of the window's book view, the editor's parent) with
    // richText on the colour colourText (hexadecimal RGB; empty for the
    // new-annotation blue); pageRect is the page's area, kept with the editor.
    virtual void EditAnnotation(QWidget* /*pageEditor*/, QString& /*richText*/, QRect& /*pageRect*/,
                                QRect& /*annotationRect*/, QString /*colourText*/) {}
    virtual void SelectedFilePreview(QString /*path*/) {}
    virtual void SelectedFileInformation(QString /*path*/) {}
    virtual void SelectedFileSaveAs(QString /*path*/) {}
    virtual void SelectedImageFilePrint(QString /*path*/) {}
    // Leaves link as it is.
    virtual void SelectedFileSetLink(QString /*file*/, QString& /*link*/) {}
    // Moves the file into a folder the user picks; newPath and choice (0:
    // the picture leaves the page, 1: the item follows the file) are left
    // as given when the user cancels or declines.
    virtual void SelectedFileMoveTo(QString /*path*/, QString& /*newPath*/, int& /*choice*/) {}
    // Renames the file in its folder; newPath is left as given on cancel.
    // left tells on which face page the file's page lies.
    virtual void SelectedFileRename(QString /*path*/, QString& /*newPath*/, bool /*left*/) {}
    // Moves the file into the user's trash; true when it has left its place.
    virtual bool MoveFileToTrash(const QString& /*path*/) { return false; }
    // The file a picture taken in from elsewhere (an item pasted from the
    // item clipboard, perhaps copied in another album) is to name: one
    // outside the open album's page folder is copied into it, as the
    // insert-picture command copies, with its names and replace prompt.
    // Empty when nothing is to be placed (the user has been told why). The
    // default names the file where it lies.
    virtual QString TakePictureIntoAlbum(const QString& path) { return path; }
    // The picture dialogs of the rotate and size change commands. The angle
    // dialog shows picture and answers false when cancelled; otherwise the
    // clockwise angle, whether the canvas grows and the background (RGB).
    virtual bool AskRotation(const QImage& /*picture*/, double& /*angle*/, bool& /*grow*/, int& /*colour*/)
    {
        return false;
    }
    // The size dialog for a picture of width x height: false when
    // cancelled; otherwise the new size, whether it is a percentage (and
    // which), and whether the original is kept as a ".bak" file.
    virtual bool AskNewSize(int /*width*/, int /*height*/, int& /*newWidth*/, int& /*newHeight*/,
                            bool& /*percentMode*/, double& /*percentage*/, bool& /*backup*/)
    {
        return false;
    }

    // --- What the page-command receiver asks of the window. The defaults
    // do nothing: without a main window the commands leave the window be.

    // The open album's document; null before one.
    virtual CIndexOpf* AlbumDocument() const { return nullptr; }
    // The flip history: the place now shown, and a place turned to.
    virtual void setCurrentContentToList() {}
    virtual void setFlipToList(IContent* /*content*/, bool /*keepCursor*/) {}
    // The seven top menus follow the album.
    virtual void InitializeMenuState() {}
    // Flips the automatic-flipping switch, starting or stopping it.
    virtual void slotToolsAutoFlipping() {}
    // The status-bar marks of the batch-selected pages under the face pages.
    virtual void DrawBatchSelectImage() {}
    // The page clipboard of whole pages, on a page widget: copy its page,
    // paste the copied page beside it.
    virtual void impEditPageCopy(void* /*page*/) {}
    virtual void impEditPagePaste(void* /*page*/) {}
    // Renames a page's file; newPath stays empty when cancelled.
    virtual void impPageRename(const QString& /*path*/, QString& /*newPath*/, IContent* /*content*/) {}
    // The file at oldPath was renamed to newPath by another road (a list
    // page's entry): the album's other pages and picture items that named
    // it follow it, as after impPageRename.
    virtual void FileRenamed(const QString& /*oldPath*/, const QString& /*newPath*/) {}
    // Moves the batch-selected pages' files into a folder the user picks.
    virtual void impBatchMoveFiles() {}

    // New items on a face page: the Edit menu's insert commands for the left
    // and the right face page (a new annotation box opened in the annotation
    // editor; picture files the user picks, copied into the album's page
    // folder and added as pictures).
    virtual void slotEditLeftPageAnnotation() {}
    virtual void slotEditRightPageAnnotation() {}
    virtual void slotLeftPageMultiMediaObject() {}
    virtual void slotRightPageMultiMediaObject() {}

    // --- What applying the preferences asks of the window.
    // Ends the music that plays, then plays the album's list when its switch
    // is on; starts or stops the music by the album's switch.
    virtual void StartAudioPlay() {}
    virtual void setAudioEnabled() {}

protected:
    IAlbumWindow() = default;
    IAlbumWindow(const IAlbumWindow&) = default;
    IAlbumWindow& operator=(const IAlbumWindow&) = default;
};

// The window in use, or null; not owned.
inline IAlbumWindow* AlbumWindow()
{
    return RegisteredService<IAlbumWindow>();
}

inline void SetAlbumWindow(IAlbumWindow* window)
{
    RegisteredService<IAlbumWindow>() = window;
}

#endif
