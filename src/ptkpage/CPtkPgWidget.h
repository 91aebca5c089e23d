#ifndef BREVADO_PTKPAGE_CPTKPGWIDGET_H
#define BREVADO_PTKPAGE_CPTKPGWIDGET_H

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "annotation/IAnnoEditedPage.h"
#include "flipview/CPgWidget.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CItem.h"

class CImageItem;
class CpwPtk;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QImage;
class QContextMenuEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class QResizeEvent;

// The editor of a free-form or picture page lying open in the book: a child
// of the book view laid over the face page. It draws the page (background,
// then the items in stacking order) into its page widget's back buffer and
// shows it, keeps one selected item that the mouse moves and resizes within
// the page, copies, cuts, pastes and restacks items, carries one across the
// spread onto the facing page, and has the page file written when the page
// changed. Editing works while the main window's "Select Objects" switch is
// on; otherwise the mouse turns pages as over any page.
//
// The items belong to the page widget; the editor points at them only
// through guarded pointers, since a load, a cut or the clipboard may delete
// them. GUI thread only.
class CPtkPgWidget : public CPgWidget, public IAnnoEditedPage
{
    Q_OBJECT

public:
    // Becomes the on-screen widget of pageWidget (a CpwPtk), hidden.
    explicit CPtkPgWidget(QObject* pageWidget);
    ~CPtkPgWidget() override;

    CPtkPgWidget(const CPtkPgWidget&) = delete;
    CPtkPgWidget& operator=(const CPtkPgWidget&) = delete;

    CpwPtk* PageWidget() const;

    // --- Drawing ---

    // Renders the whole page at the page widget's size (this widget's when
    // the page widget has none) into the back buffer and the page image.
    void DrawPage();
    // Background and every item into the painter.
    void RedrawPage(QPainter& painter);
    // The background, and the invalid-page picture centred for an unreadable
    // page.
    void CleanPage(QPainter& painter);
    void DrawImage(QPainter& painter, CItem* item);
    void DrawAnnotation(QPainter& painter, CItem* item);
    // Fits every item to the display size, then redraws into the painter.
    void HandleObjectResize(QPainter& painter, QSize size);

    // --- Selection ---

    // An item is selected here or on the facing free-form page.
    bool hasSelection();
    // Drops the selection and shows the page without it; alsoFacing does
    // the same on the facing free-form page.
    void ReleaseSelection(bool alsoFacing);
    // The selected item, null when none (or when it was deleted).
    CItem* Selected() const { return m_Selected.data(); }
    // Takes a press that reached the book view on this page: a context click
    // or a release of the selection. True when the view must ignore it.
    int ProcessDeactive() override;

    // --- Saving ---

    // Writes the page file at once when the page holds changes.
    void Save() override;
    // Hiding the editor of a changed page writes its file before it goes.
    void setVisible(bool visible) override;

    // --- Clipboard and stacking ---

    void Copy() override;
    void Cut();
    void Paste() override;
    void PasteItem();
    void SetToFront();
    void SetToBack();
    // Removes and deletes the selected item, without redrawing.
    void DeleteDragSelection();
    // The key of item (null: the selected one), or -1 when it is not on the
    // page.
    int GetSelectionIndex(CItem* item = nullptr);

    // --- New items: drops and insertion (CPtkPgWidgetDrop.cpp) ---

    // Every entering drag is taken; a move is taken while the drag carries
    // text, a picture or files.
    void DragEnterEvent(QDragEnterEvent* event) override;
    void DragMoveEvent(QDragMoveEvent* event) override;
    // A drop from another program at the event's point (in the book view's
    // coordinates): picture data is saved as a JPEG file beside the page and
    // added; dropped files become annotations (".rtf") or pictures (not GIF);
    // text becomes an annotation when it is annotation drag text. A drag
    // started in this program changes nothing.
    void DragDropEvent(QDropEvent* event) override;
    // A picture at p, from picture or, when that is null, from file; moved
    // left and up to end at the page's edges, shortened only when larger
    // than the page, with its proportions. Selected only while the main
    // window's "Select Objects" switch is on. Nothing when it cannot be read.
    void AddPixmap(const QImage& picture, QPoint p, const QString& file);
    // An annotation box with the RTF of file from p to 5 pixels short of the
    // page's right and bottom edges.
    void InsertAnnotation(const QString& file, QPoint p);
    // An annotation box at r with the given texts, on top and selected; it
    // becomes the edited annotation.
    void InsertAnnotation(const QString& rtf, const QString& richText, QRect r);
    // An annotation box from annotation drag text at p, placed as AddPixmap
    // places a picture; nothing when the text is not drag text.
    void AddAnnotation(const QString& text, QPoint p);
    // The picture file at (1, 1); nothing for a GIF file. Answers whether
    // an item was placed.
    bool InsertMultiMediaObject(const QString& file);
    // Why the file at path cannot be placed as a picture item (a GIF file,
    // or no picture that can be read); empty when it can.
    static QString PictureProblem(const QString& path);
    // Has a page without file, or a picture page, written as a new page
    // file once it holds its first item.
    void SaveEmptyPage();
    // The main window's insert commands for this page's side.
    void Annotate() override;
    void MultiMediaObject() override;

    // The object a drag was started from inside this program, null for a
    // drag from elsewhere. Only a running drag of the toolkit knows it, so
    // tests put their own answer here.
    using DropSource = QObject* (*)(const QDropEvent* event);
    static DropSource m_DropSource;

    // --- The facing page ---

    // The facing free-form page's editor, or null.
    CPtkPgWidget* GetSiblingPage();
    // The facing editor exists and edits a free-form or picture page.
    bool isPtkSibling();
    // One step of an item carried across the spread, on this (the
    // receiving) editor; parentPos is in the book view's coordinates and the
    // painter is open on the originating editor's back buffer.
    void ProcessAcrossPageDrag(QPainter& painter, QPoint parentPos, bool back);
    // Takes the carried item off this editor's page.
    void ProcessDragNoSelDrawing(QPainter& painter, bool back);
    // Chooses which corner of the arriving item r hangs on the pointer p.
    void ProcessDragStartPos(QPoint p, QRect r);
    void ResetDragState();

    // --- Pointer ---

    // The topmost item under p, or null.
    CItem* GetCurrentSelectedItem(QPoint p);
    // Hover feedback; true when the pointer is over an item.
    bool SetMouseCursor(QPoint p);
    void MoveObject(QPainter& painter, int left, int top, int right, int bottom, QPoint pos, QRect pageRect);
    void ResizeObject(QPainter& painter, QPoint pos);
    void MoveToSiblingPage(QPainter& painter, QPoint parentPos);

    // Corner codes of a carried item: which corner hangs on the pointer.
    enum DragCorner { NoCorner = 0, TopLeft = 1, BottomLeft = 2, TopRight = 3, BottomRight = 4 };

    bool m_FirstResize = true;
    bool m_Resizing = false;
    bool m_Pressed = false;
    // The last pointer position found in an item's resize area.
    QPoint m_ResizeHandle;
    // The selected item's rectangle as it follows the pointer; not kept
    // inside the page.
    QRect m_TrackRect;
    int m_DragCorner = NoCorner;
    QPointer<CItem> m_Selected;
    QPoint m_LastPos;
    // The selection has been handed to the facing page during this drag.
    bool m_MovedToSibling = false;
    // This editor shows an item carried over from the facing page.
    bool m_HoldsDragItem = false;
    bool m_ContextClick = false;
    // The annotation open in the annotation editor.
    QPointer<CItem> m_EditedAnno;

    // --- Context menus and item commands (CPtkPgWidgetMenus.cpp,
    // CPtkPgWidgetCommands.cpp, CPtkPgWidgetFiles.cpp) ---

    // Fill the book view's popup menu with the picture or the annotation
    // menu for item; nothing without a main window or an item.
    void CreateImagePopupMenu(CItem* item);
    void CreateAnnoPopupMenu(CItem* item);

    // Aligns the selected annotation in the area it is drawn in.
    void AnnotationAlign(AnnoAlign align);
    // Takes the annotation editor's text back into the annotation open in
    // it, stored at the page's own scale.
    void saveModifiedText(QWidget* editor) override;
    // The open annotation follows the annotation editor to r (in the
    // coordinates of this editor's parent).
    void MoveItemToEditPos(QRect r) override;
    void ClearAnnotationEditing() override;
    // Shows the page anew without marking it changed.
    void RefreshPage();
    // Turns the selected picture's file clockwise by angle degrees (90, 180,
    // 270), or by an angle the user picks (-1).
    void SelectedImageRotate(int angle);

public slots:
    void slotCutSelection();
    void slotCopySelection();
    void slotPasteSelection();
    void slotDeleteSelection();
    void slotBringToFront();
    void slotSendToBack();
    void slotSelectedFilePreview();
    void slotSelectedFileInformation();
    void slotSelectedFilePrint();
    void slotSelectedFileSaveAs();
    void slotMovePictureFile();
    void slotRenamePictureFile();
    void slotDeletePictureFile();
    void slotRotateLeftBy90();
    void slotRotateRightBy90();
    void slotRotate180();
    void slotRotate();
    void slotSizeChange();
    void slotSetLink();
    void slotEditAnnotation();
    void slotAlignLeft();
    void slotAlignCenter();
    void slotAlignRight();
    void slotAlignTop();
    void slotAlignMiddle();
    void slotAlignBottom();
    void slotAnnoTransparent();
    void slotAnnoTranslucent();
    void slotAnnoBgColor();
    // hide() is QWidget's own slot.

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the popup menu's Paste has anything to paste: a cut or copied
    // page, or an item on the item clipboard.
    static bool CanPaste();
    // Adds "Bring To Front" and "Send To Back" for item, enabled by its place
    // in the stack.
    void AddStackingEntries(QMenu* menu, CItem* item);
    // The "Edit" submenu's clipboard entries.
    void AddClipboardEntries(QMenu* menu);
    // Moves the selected item to the top of the page's stack (toFront) or
    // to its bottom, and shows the page changed; nothing where it is already.
    void Restack(bool toFront);
    // The selected annotation, or null.
    CAnnoItem* SelectedAnnotation() const;
    // The selected picture, or null.
    CImageItem* SelectedPicture() const;
    // After the selected picture left the page: a picture page is written at
    // once, the page is shown changed and the album told.
    void AfterPictureRemoved();
    // The page is marked modified when its file is a page or picture file.
    void MarkModifiedForPageFile();

protected:
    // SavePageFile writes the page file; RedrawPagePicture re-renders the
    // book's page picture 20 ms later.
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Shows a change: the page redrawn into the back buffer, the page image
    // taken from it and the widget repainted; changed also marks the page
    // modified and re-renders the book's page picture.
    void Redisplay(bool changed);
    // The page widget's back buffer at size; the page widget must exist.
    QImage& BackBuffer(QSize size);
    // The back buffer copied into the page image, and the widget repainted.
    void ShowBackBuffer();
    // Marks the page's content changed for the album.
    void MarkContentChanged();
    // Posts SavePageFile to this editor.
    void PostSave();
    // The page widget's size, this widget's where it has none.
    QSize DrawingSize() const;
    // The stored page size, the page widget's where the file gives none.
    QSize ReferenceSize() const;
    // The item now selected (null for none), its flag set and the previous
    // one's cleared.
    void Select(CItem* item);
    // Puts a new item on top of the page at rect (in this widget's
    // coordinates), its page bound mapped back from there so that it keeps
    // its place when the page is shown at another size.
    void PlaceNewItem(CItem* item, const QRect& rect);
    // An item's place as a command left it on the display, mapped back into
    // its page bound: the page file and any later size show it there.
    void KeepShownPlace(CItem* item);
    // Saves dropped picture data as a new JPEG file in the page's folder;
    // its path, or empty after telling the user why it could not be saved.
    QString SaveDroppedPicture(const QImage& picture);
};

#endif
