/*
 * Edits one free-form page by mouse and command: the editor holds the selection and drag state,
 * the CpwPtk page widget the items, sizes and images. An edit changes an item, redraws the whole
 * page into the back buffer m_PagePixmap, then copies that to m_PageImage under the items' lock. A
 * press picks an item, moves drag or resize it, and the release maps a new size back to the page
 * and resets the drag state. Over the facing page the item is cloned from one editor to the other.
 * Queued events write the file later.
 */
#include "ptkpage/CPtkPgWidget.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/PictureMemory.h"
#include "document/IAlbumWindow.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkPageFolder.h"

namespace {

// The page picture is re-rendered this long after the request, once the
// page's own redraw has settled.
constexpr int editorRedrawDelayMs = 20;

// What the system clipboard says after an item was copied or cut here: the
// paste command then pastes from the item clipboard.
const QString editorCopyMarker = QStringLiteral("Copy Image");

// GetSiblingPage compares the facing plug-in's type with this one, so that selections and drags
// cross the spread between pages of the same type alone.
const QString editorPageMediaType = QStringLiteral("application/x-ptk");

void editorSetClipboardText(const QString& text)
{
    // The system clipboard needs a GUI application. With a plain QCoreApplication, or with no
    // application object, the cast gives null and the text is dropped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::clipboard()->setText(text);
}

// A press that asks for the context menu: the right button, or Control or
// Meta held.
bool editorContextClick(const QMouseEvent* event)
{
    // By default Qt on macOS reports Command as ControlModifier and Control as MetaModifier, so
    // either key counts there.
    return event->button() == Qt::RightButton
           || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

// Whether a page file name is of a kind a free-form editor can carry items
// onto: a page file or a picture file (empty for a page not yet saved).
bool editorTakesCarriedItems(const QString& path)
{
    if (path.isEmpty())
        return true;
    static const char* const kinds[] = {".ptk", ".jpg", ".jpeg", ".tif", ".bmp", ".png"};
    for (const char* kind : kinds) {
        // The ending decides, in either letter case: "Page.PTK" matches ".ptk".
        if (path.endsWith(QLatin1String(kind), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The items of a page file are shared by the editors of all its pages, and
// each editor frames only the item selected in it: the items' flags say so
// while it draws, and what they said before afterwards. The caller holds the
// items' lock.
class EditorSelectionShown
{
public:
    EditorSelectionShown(const CpwPtk& page, const CItem* selected)
    {
        for (int key = 0; key < page.ItemCount(); ++key) {
            if (CItem* item = page.Item(key)) {
                // The old flag is stored before it is overwritten. Null entries have been skipped,
                // so a null selection draws all items without a frame.
                m_Flags.append({item, item->m_Selected});
                item->m_Selected = item == selected;
            }
        }
    }
    ~EditorSelectionShown()
    {
        // This writes through the pointers collected at the start, so no item of the page may be
        // deleted while the object lives.
        for (const auto& [item, flag] : std::as_const(m_Flags))
            item->m_Selected = flag;
    }
    EditorSelectionShown(const EditorSelectionShown&) = delete;
    EditorSelectionShown& operator=(const EditorSelectionShown&) = delete;

private:
    QList<std::pair<CItem*, bool>> m_Flags;
};

} // namespace

CPtkPgWidget::CPtkPgWidget(QObject* pageWidget)
    : CPgWidget(pageWidget)
{
}

CPtkPgWidget::~CPtkPgWidget() = default;

CpwPtk* CPtkPgWidget::PageWidget() const
{
    // The cast gives null for a missing page widget as well as for one of another class, so
    // callers test the result. BackBuffer does not, and relies on its callers having done so.
    return qobject_cast<CpwPtk*>(m_PageWidget);
}

QSize CPtkPgWidget::DrawingSize() const
{
    const CpwPtk* page = PageWidget();
    if (page == nullptr)
        return size();
    // Width and height fall back separately: a page widget of 0 x 600 in an editor of 800 x 580
    // gives 800 x 600.
    return QSize(page->width() > 0 ? page->width() : width(), page->height() > 0 ? page->height() : height());
}

QSize CPtkPgWidget::ReferenceSize() const
{
    const CpwPtk* page = PageWidget();
    if (page == nullptr)
        return QSize();
    // This is the pW x pH side of the item mappings. Where the page has no positive size of its
    // own, the widget's present size stands in, which makes the mapping one to one for an editor
    // of that size. The invalid size returned above for a missing page maps nothing.
    return QSize(page->m_PageWidth > 0 ? page->m_PageWidth : page->width(),
                 page->m_PageHeight > 0 ? page->m_PageHeight : page->height());
}

// ---------------------------------------------------------------- drawing

void CPtkPgWidget::DrawPage()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    const QSize size = DrawingSize();
    if (size.isEmpty())
        return;

    QImage& back = BackBuffer(size);
    back.fill(Qt::white);
    QPainter painter(&back);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    {
        QMutexLocker lock(&page->ItemsLock());
        // Another page of the same file may have fitted the shared items to a different size, so
        // they are fitted again under the same lock that covers the drawing.
        page->FitItems(size);
        CleanPage(painter);
        const EditorSelectionShown shown(*page, m_Selected.data());
        // An invalid page shows just what CleanPage has painted; its items are left out.
        if (!page->m_InvalidPage) {
            for (int key = 0; key < page->ItemCount(); ++key) {
                CItem* item = page->Item(key);
                if (item == nullptr)
                    continue;
                if (item->m_Type == CItem::eImage)
                    DrawImage(painter, item);
                else if (item->m_Type == CItem::eAnnotation)
                    DrawAnnotation(painter, item);
            }
        }
    }
    painter.end();

    QMutexLocker lock(&page->ItemsLock());
    // Shared, not copied: the painter has ended, and the next one begun on
    // the back buffer gives it pixels of its own first, so the page image
    // stays as drawn here while a page at rest holds its picture once.
    page->m_PageImage = back;
    // Only a page open on the face is edited; the others keep the page
    // image alone, and an editing step draws its buffer anew.
    if (!isVisible())
        back = QImage();
}

// Paints from the background up, so an item's old place needs no separate erasing. Current bounds
// are used as the last fit or edit left them; unlike DrawPage, nothing is fitted here. The items'
// lock is taken inside, so callers must not be holding it.
void CPtkPgWidget::RedrawPage(QPainter& painter)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    CleanPage(painter);
    if (page->m_InvalidPage)
        return;
    const QSize size = DrawingSize();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QMutexLocker lock(&page->ItemsLock());
    // Declared after the lock on purpose: locals are destroyed in reverse order, so the items get
    // their old flags back before another thread can take the lock.
    const EditorSelectionShown shown(*page, m_Selected.data());
    for (int key = 0; key < page->ItemCount(); ++key) {
        if (CItem* item = page->Item(key))
            item->Draw(painter, size.width(), size.height());
    }
}

void CPtkPgWidget::CleanPage(QPainter& painter)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    page->DrawBackground(nullptr, &painter);
    if (!page->m_InvalidPage)
        return;
    page->LoadInvalidPage();
    const QImage& picture = page->m_InvalidPicture;
    if (picture.isNull())
        return;
    const QSize area = DrawingSize();
    // The picture is centred without scaling. In an area 800 wide, one of 300 starts at x = 250,
    // and one of 1000 starts at -100 and loses 100 pixels on both sides.
    painter.drawImage((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2, picture);
}

void CPtkPgWidget::DrawImage(QPainter& painter, CItem* item)
{
    if (PageWidget() == nullptr || item == nullptr)
        return;
    const QSize size = DrawingSize();
    item->Draw(painter, size.width(), size.height());
}

void CPtkPgWidget::DrawAnnotation(QPainter& painter, CItem* item)
{
    // Draw is virtual, so the same call reaches the annotation's own drawing.
    DrawImage(painter, item);
}

void CPtkPgWidget::HandleObjectResize(QPainter& painter, QSize size)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    {
        // The lock ends with this block, because RedrawPage takes it again.
        QMutexLocker lock(&page->ItemsLock());
        page->ResizeItems(size, ReferenceSize());
    }
    RedrawPage(painter);
}

// Makes the buffer on demand: DrawPage and setVisible drop it for a page that is not shown, and
// the next caller gets a new one. At an unchanged size the old pixels stay. When the size differs
// the image is replaced, so no painter may be open on it then.
QImage& CPtkPgWidget::BackBuffer(QSize size)
{
    // Only the GUI thread draws into it, so no lock is needed; a new size
    // starts white.
    QImage& back = PageWidget()->m_PagePixmap;
    if (back.size() != size) {
        back = NewLargePicture(size.width(), size.height(), QImage::Format_RGB32);
        back.fill(Qt::white);
    }
    return back;
}

void CPtkPgWidget::ShowBackBuffer()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    {
        // A copy of its own: a painter may still be open on the back buffer,
        // and the page image is read by other threads.
        QMutexLocker lock(&page->ItemsLock());
        // Without a back buffer the page image keeps what it last showed.
        if (!page->m_PagePixmap.isNull())
            page->m_PageImage = page->m_PagePixmap.copy();
    }
    update();
}

// Pass true when the page's content changed, which marks the page modified and refreshes its
// image. False is for changes of the selection frame or of a bound that the caller reports itself.
void CPtkPgWidget::Redisplay(bool changed)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    const QSize size = DrawingSize();
    if (size.isEmpty())
        return;
    {
        // The block closes the painter before ShowBackBuffer copies the pixels.
        QPainter painter(&BackBuffer(size));
        RedrawPage(painter);
    }
    if (changed)
        page->SetModified(true);
    ShowBackBuffer();
    if (changed)
        page->RefreshImage(false);
}

void CPtkPgWidget::resizeEvent(QResizeEvent* event)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    // Without a parent, or with an empty size, the event goes to the base class alone, and
    // m_FirstResize stays set for the first usable size.
    if (parentWidget() == nullptr) {
        CPgWidget::resizeEvent(event);
        return;
    }
    const QSize size = event->size();
    if (size.isEmpty()) {
        CPgWidget::resizeEvent(event);
        return;
    }

    // The first size is the one the page was read and fitted at.
    if (m_FirstResize) {
        m_FirstResize = false;
        page->m_PagePixmap = QImage();
        QPainter painter(&BackBuffer(size));
        // The new buffer gets the background alone. No item is mapped again here and the page
        // image is left as it is.
        CleanPage(painter);
        painter.end();
        CPgWidget::resizeEvent(event);
        return;
    }

    if (IAlbumWindow* window = AlbumWindow())
        window->HideAnnotationByEvent();
    // A buffer that already has the new size means the items were laid out for it, so mapping and
    // redrawing are skipped.
    if (page->m_PagePixmap.size() == size) {
        CPgWidget::resizeEvent(event);
        return;
    }
    {
        QPainter painter(&BackBuffer(size));
        HandleObjectResize(painter, size);
    }
    ShowBackBuffer();
    page->RefreshImage(false);
    CPgWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- selection

void CPtkPgWidget::Select(CItem* item)
{
    // The old flag is cleared before the new one is set, so choosing the same item twice leaves it
    // selected. Nothing is redrawn here; callers follow with Redisplay or a redraw of their own.
    if (m_Selected)
        m_Selected->m_Selected = false;
    m_Selected = item;
    if (item != nullptr)
        item->m_Selected = true;
}

bool CPtkPgWidget::hasSelection()
{
    if (PageWidget() == nullptr)
        return false;
    if (m_Selected)
        return true;
    const CPtkPgWidget* facing = GetSiblingPage();
    // A selection on the facing page counts as well, matching ReleaseSelection(true), which clears
    // both.
    return facing != nullptr && facing != this && facing->m_Selected;
}

void CPtkPgWidget::ReleaseSelection(bool alsoFacing)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    if (m_Selected) {
        // The flag has to go while the pointer still leads to the item. The redraw that follows
        // removes the frame without marking the page modified.
        m_Selected->m_Selected = false;
        m_Selected = nullptr;
        Redisplay(false);
        page->RefreshImage(false);
    }
    if (alsoFacing) {
        CPtkPgWidget* facing = GetSiblingPage();
        // Passing false stops the two editors from calling each other without end.
        if (facing != nullptr && facing != this)
            facing->ReleaseSelection(false);
    }
}

int CPtkPgWidget::ProcessDeactive()
{
    // A pending context click is used up first and leaves any selection alone, so a second call is
    // needed to release that. The result is 1 when something was handled and 0 when there was
    // nothing to do.
    if (m_ContextClick) {
        m_ContextClick = false;
        return 1;
    }
    if (hasSelection()) {
        ReleaseSelection(true);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- saving

void CPtkPgWidget::Save()
{
    CpwPtk* page = PageWidget();
    if (page != nullptr && page->Modified())
        page->SavePtkFile(QString());
}

void CPtkPgWidget::setVisible(bool visible)
{
    CPgWidget::setVisible(visible);
    if (visible)
        return;
    // The page is leaving the face of the book: its changes are written
    // before it goes.
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    if (page->Content() != nullptr && page->Modified()) {
        // sendEvent runs customEvent before it returns, unlike the queued event of PostSave, so
        // the save has been carried out by the time the back buffer is dropped below.
        QEvent save(CustomEvent::SavePageFile);
        QCoreApplication::sendEvent(this, &save);
    }
    page->m_PagePixmap = QImage();
}

void CPtkPgWidget::PostSave()
{
    // The event waits until control is back in the event loop, so a mouse handler can ask for a
    // save in the middle of its work. Qt deletes a posted event itself, which is why this one is
    // on the heap.
    QCoreApplication::postEvent(this, new QEvent(CustomEvent::SavePageFile));
}

void CPtkPgWidget::MarkContentChanged()
{
    const CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    // This flag belongs to the album content and is separate from the page's SetModified, which
    // Save and setVisible test before writing.
    if (IContent* content = page->Content())
        content->SetContentChange(true);
}

void CPtkPgWidget::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    // A requested save is carried out without testing Modified(), in contrast to Save.
    case int(CustomEvent::SavePageFile):
        if (CpwPtk* page = PageWidget())
            page->SavePtkFile(QString());
        break;
    case int(CustomEvent::RedrawPagePicture): {
        QPointer<CpwPtk> page = PageWidget();
        // Two guards cover the delay: the timer is dropped if this editor is deleted first, and
        // the guarded page pointer turns null if the page goes.
        QTimer::singleShot(editorRedrawDelayMs, this, [page] {
            if (page)
                page->RefreshImage(false);
        });
        break;
    }
    default:
        CPgWidget::customEvent(event);
        break;
    }
}

// ---------------------------------------------------------------- clipboard and stacking

void CPtkPgWidget::Copy()
{
    if (!m_Selected)
        return;
    m_Selected->Copy();
    if (IAlbumWindow* window = AlbumWindow())
        window->setMenuToolBarState();
    // Pictures and annotations alike are pasted through the item clipboard.
    editorSetClipboardText(editorCopyMarker);
}

void CPtkPgWidget::Cut()
{
    CpwPtk* page = PageWidget();
    if (!m_Selected || page == nullptr)
        return;
    m_Selected->Copy();
    if (IAlbumWindow* window = AlbumWindow())
        window->setMenuToolBarState();
    // The mark must be set after Copy, since a copy clears it. In the other order the next paste
    // would leave the item on the clipboard.
    if (g_pPtkClipBoard != nullptr)
        g_pPtkClipBoard->setCutMark(true);

    const int key = page->ItemKey(m_Selected.data());
    // The key is negative for a selection that lies on no page, such as the clipboard's copy
    // during a drag across the spread. Otherwise TakeItem hands the item out of the page and it is
    // deleted here, the clipboard keeping its own clone.
    if (key >= 0) {
        m_Selected->m_Selected = false;
        m_Selected = nullptr;
        delete page->TakeItem(key);
        Redisplay(true);
    }
    if (page->m_PicturePage)
        PostSave();
    editorSetClipboardText(editorCopyMarker);
    MarkContentChanged();
}

void CPtkPgWidget::Paste()
{
    PasteItem();
}

void CPtkPgWidget::PasteItem()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || g_pPtkClipBoard == nullptr || g_pPtkClipBoard->getCopiedItem() == nullptr)
        return;
    // A clone is pasted so that the clipboard's item can be pasted again. The unique_ptr frees it
    // on the early returns below; after release() there are none, and the page receives it from
    // InsertItem.
    std::unique_ptr<CItem> made(g_pPtkClipBoard->getCopiedItem()->Clone());
    if (!made)
        return;

    // A picture copied in another album names a file that album owns: the
    // page gets its own copy, so that moving or deleting the other album
    // takes nothing from this one.
    auto* picture = qobject_cast<CImageItem*>(made.get());
    IAlbumWindow* album = AlbumWindow();
    if (picture != nullptr && !picture->m_Path.isEmpty() && album != nullptr) {
        const QPointer<CPtkPgWidget> self(this);
        const QPointer<CpwPtk> guarded(page);
        const QString path = album->TakePictureIntoAlbum(picture->m_Path);
        // The copy's questions ran modally: the page may have gone meanwhile.
        if (self.isNull() || guarded.isNull() || PageWidget() != page || path.isEmpty()
            || g_pPtkClipBoard == nullptr)
            return;
        picture->setImgURL(path);
    }
    CItem* item = made.release();

    // The new item lands in the page's top-left corner at its own size, its
    // frame and shadow included.
    QRect placed;
    if (item->m_Type == CItem::eImage) {
        // With the picture itself at 0,0 its decorations may reach outside the page. If the
        // decorated rectangle starts at x = -5, it is moved to 0, which puts the picture 5 pixels
        // in. setCurrentBound expects this decorated rectangle.
        item->m_CurrentBound.moveTopLeft(QPoint(0, 0));
        placed = item->getCurrentBound();
        if (placed.left() < 0)
            placed.moveLeft(0);
        if (placed.top() < 0)
            placed.moveTop(0);
    } else {
        placed = QRect(QPoint(0, 0), item->m_CurrentBound.size());
    }
    const QSize reference = ReferenceSize();
    item->setCurrentBound(placed, width(), height(), reference.width(), reference.height());
    // Its page bound came from the page it was copied on: the size it shows
    // at is this page's from now on.
    item->MapSizeToPage(width(), height(), reference.width(), reference.height());

    // A cut item is pasted once.
    if (g_pPtkClipBoard->getCutMark()) {
        // This deletes the clipboard's item, not the pasted one, which is a separate clone.
        g_pPtkClipBoard->setCopiedItem(nullptr);
        if (IAlbumWindow* window = AlbumWindow())
            window->setMenuToolBarState();
        editorSetClipboardText(QString());
    }

    item->m_Parent = this;
    page->InsertItem(item);
    Select(item);
    Redisplay(true);
    // A picture page, or a page without a file yet, asks for its save at once. Others stay marked
    // modified until Save runs or the page is hidden.
    if (page->m_PicturePage || page->ContentUrl().isEmpty())
        PostSave();
    MarkContentChanged();
}

void CPtkPgWidget::SetToFront()
{
    Restack(true);
}

void CPtkPgWidget::SetToBack()
{
    Restack(false);
}

void CPtkPgWidget::Restack(bool toFront)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || !m_Selected)
        return;
    const int key = page->ItemKey(m_Selected.data());
    if (key < 0) {
        MarkContentChanged();
        return;
    }
    // Items are drawn in key order, so key 0 lies at the bottom and the highest key on top. Of 4
    // items the front place is 3: taking one out leaves keys 0 to 2, and inserting at 3 appends
    // it.
    const int place = toFront ? page->ItemCount() - 1 : 0;
    // An item already in place changes nothing, so the page is not marked modified.
    if (key == place)
        return;
    page->InsertItemAt(page->TakeItem(key), place);
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::DeleteDragSelection()
{
    CpwPtk* page = PageWidget();
    if (!m_Selected || page == nullptr)
        return;
    const int key = page->ItemKey(m_Selected.data());
    // An item that is not on the page is the clipboard's to delete, so it is left alone and stays
    // selected.
    if (key < 0)
        return;
    m_Selected->m_Selected = false;
    m_Selected = nullptr;
    delete page->TakeItem(key);
}

int CPtkPgWidget::GetSelectionIndex(CItem* item)
{
    const CpwPtk* page = PageWidget();
    // A null item asks for the selected one. The result is -1 when there is neither, or when the
    // item is not on this page.
    if (item == nullptr)
        item = m_Selected.data();
    if (page == nullptr || item == nullptr)
        return -1;
    return page->ItemKey(item);
}

// ---------------------------------------------------------------- the facing page

CPtkPgWidget* CPtkPgWidget::GetSiblingPage()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return nullptr;
    CPageWidget* left = page->getLeftWidget();
    CPageWidget* right = page->getRightWidget();
    if (left == nullptr || right == nullptr)
        return nullptr;
    bool none = true;
    // Side 0 means this page is the left one, so the right one faces it. Both widgets must exist,
    // as tested above, or there is no spread to cross.
    CPageWidget* facing = page->getWidgetSide(none) == 0 ? right : left;
    auto* plugin = qobject_cast<CPluginPageWidget*>(facing);
    if (plugin == nullptr || plugin == page)
        return nullptr;
    IPluginPageFactory* factory = plugin->PageFactory();
    if (factory == nullptr || factory->GetSupportedMime() != editorPageMediaType)
        return nullptr;
    // The result is the editor the facing page has on screen, and null when it has none of this
    // class.
    return qobject_cast<CPtkPgWidget*>(plugin->m_OnScreen.data());
}

// Asks more than GetSiblingPage does: sharing a selection needs a page of the same type, while
// carrying an item over also needs a suitable file name.
bool CPtkPgWidget::isPtkSibling()
{
    const CPtkPgWidget* facing = GetSiblingPage();
    const CpwPtk* facingPage = facing != nullptr ? facing->PageWidget() : nullptr;
    return facingPage != nullptr && editorTakesCarriedItems(facingPage->ContentUrl());
}

void CPtkPgWidget::ProcessAcrossPageDrag(QPainter& painter, QPoint parentPos, bool back)
{
    // Runs in the editor the pointer is over, while the other page is the one being left. The
    // painter is open on the back buffer of the editor that receives the mouse moves: the page
    // being left when back is false, this page when it is true.
    CPtkPgWidget* leaving = isPtkSibling() ? GetSiblingPage() : nullptr;
    CpwPtk* page = PageWidget();
    if (leaving == nullptr || page == nullptr || g_pPtkClipBoard == nullptr)
        return;
    const QPoint p = mapFromParent(parentPos);
    const int pageWidth = width();
    const int pageHeight = height();

    // The first step on this page clones the item over. The flag set at the end makes later steps
    // move the item that is already here.
    const bool arriving = !m_HoldsDragItem;
    CItem* item = nullptr;
    QRect bound;
    if (arriving) {
        if (!leaving->m_Selected)
            return;
        // The clone and the bound must both be taken before ProcessDragNoSelDrawing, which deletes
        // the original from the page being left.
        item = leaving->m_Selected->Clone();
        if (item == nullptr)
            return;
        bound = leaving->m_Selected->getCurrentBound();
        leaving->ProcessDragNoSelDrawing(painter, back);
    } else {
        if (!m_Selected)
            return;
        item = m_Selected.data();
        bound = item->getCurrentBound();
    }
    const int w = bound.width();
    const int h = bound.height();

    // The corner is chosen once per arrival and then kept, so the item does not jump around the
    // pointer. The other page's corner is cleared, so that a return there chooses afresh.
    if (m_DragCorner == NoCorner) {
        ProcessDragStartPos(p, bound);
        leaving->m_HoldsDragItem = false;
        leaving->m_DragCorner = NoCorner;
    }
    CMacCursor::SetCursor(CMacCursor::kThemePointingHandCursor);

    const bool onTheRight = m_DragCorner == TopRight || m_DragCorner == BottomRight;
    const bool onTheBottom = m_DragCorner == BottomLeft || m_DragCorner == BottomRight;
    // The chosen corner sits under the pointer. For an item 200 wide and the pointer at x = 700, a
    // right corner gives left = 500 and a left corner gives 700.
    int left = onTheRight ? p.x() - w : p.x();
    int top = onTheBottom ? p.y() - h : p.y();
    // Once it has arrived the item stays on the page.
    if (!arriving) {
        // On a page 800 wide, a 200 wide item held by a left corner at x = 650 would end at 850,
        // so it is put at 600. Held by a right corner at x = 150 it would start at -50, so it is
        // put at 0.
        if (!onTheRight && p.x() + w > pageWidth)
            left = pageWidth - w;
        if (onTheRight && p.x() < w)
            left = 0;
        if (!onTheBottom && p.y() + h > pageHeight)
            top = pageHeight - h;
        if (onTheBottom && p.y() < h)
            top = 0;
    }
    const QSize reference = ReferenceSize();
    item->setCurrentBound(QRect(left, top, w, h), pageWidth, pageHeight, reference.width(), reference.height());

    if (arriving) {
        // Its page bound came from the facing page: the size it shows at is
        // this page's from now on.
        item->MapSizeToPage(pageWidth, pageHeight, reference.width(), reference.height());
        item->m_Parent = this;
        page->InsertItem(item);
        Select(item);
    }
    // The page holds a change whether or not it has a file to write it to.
    page->SetModified(true);
    if (page->m_PicturePage)
        PostSave();

    // When back is true the painter is already open on this page's buffer, and an image takes one
    // painter at a time. Otherwise this page opens its own.
    if (back) {
        RedrawPage(painter);
    } else {
        QPainter own(&BackBuffer(DrawingSize()));
        RedrawPage(own);
    }
    ShowBackBuffer();
    m_HoldsDragItem = true;
}

void CPtkPgWidget::ProcessDragNoSelDrawing(QPainter& painter, bool back)
{
    CpwPtk* page = PageWidget();
    if (!m_Selected || g_pPtkClipBoard == nullptr || page == nullptr)
        return;
    if (!back) {
        // The editor where the drag began keeps a selection that lies on no
        // page while the pointer is away: the clipboard's copy.
        CItem* carried = m_Selected->Clone();
        // The clone is made first, because this call deletes the original and empties m_Selected.
        // The clone then takes its place: without a selection mouseMoveEvent would stop following
        // the drag. The clipboard owns it and the editor just points at it.
        DeleteDragSelection();
        g_pPtkClipBoard->setCrossPageSelection(carried);
        m_Selected = carried;
        RedrawPage(painter);
    } else {
        DeleteDragSelection();
        // Here the painter passed in belongs to the page the item returns to, so this page needs
        // one of its own.
        QPainter own(&page->m_PagePixmap);
        RedrawPage(own);
    }
    page->SetModified(true);
    ShowBackBuffer();
    m_DragCorner = NoCorner;
    m_HoldsDragItem = false;
}

void CPtkPgWidget::ProcessDragStartPos(QPoint p, QRect r)
{
    // Picks the corner that lets the item extend from the pointer into the page. On a page of 800
    // x 600, an item of 200 x 100 at (100, 550) fits across (300) but not down (650), so it hangs
    // above the pointer by its bottom-left corner.
    const bool across = p.x() + r.width() <= width();
    const bool down = p.y() + r.height() <= height();
    if (across && down)
        m_DragCorner = TopLeft;
    else if (across)
        m_DragCorner = BottomLeft;
    else if (down)
        m_DragCorner = TopRight;
    else
        m_DragCorner = BottomRight;
}

// Called for both editors when the button is released. The selection itself is kept.
void CPtkPgWidget::ResetDragState()
{
    m_DragCorner = NoCorner;
    m_MovedToSibling = false;
    m_HoldsDragItem = false;
}

// ---------------------------------------------------------------- pointer

CItem* CPtkPgWidget::GetCurrentSelectedItem(QPoint p)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return nullptr;
    QMutexLocker lock(&page->ItemsLock());
    // Searching from the highest key down finds the topmost of overlapping items.
    for (int key = page->ItemCount() - 1; key >= 0; --key) {
        CItem* item = page->Item(key);
        if (item != nullptr && item->hit(p, false))
            return item;
    }
    return nullptr;
}

bool CPtkPgWidget::SetMouseCursor(QPoint p)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return false;
    QMutexLocker lock(&page->ItemsLock());
    // Handles are looked for on all items before any body is, so the handle of a lower item wins
    // over the body of one lying on top of it. An annotation open for editing offers no handle.
    for (int key = page->ItemCount() - 1; key >= 0; --key) {
        CItem* item = page->Item(key);
        if (item == nullptr || (page->m_AnnotationEditing && item == m_EditedAnno.data()))
            continue;
        if (item->inResizeArea(p)) {
            CMacCursor::SetCursor(CMacCursor::kThemeResizeLeftRightCursor);
            // This is the pointer's position and not the corner's. mousePressEvent compares the
            // press with it to decide whether a resize begins.
            m_ResizeHandle = p;
            return true;
        }
    }
    for (int key = page->ItemCount() - 1; key >= 0; --key) {
        CItem* item = page->Item(key);
        if (item != nullptr && item->hit(p, false)) {
            CMacCursor::SetCursor(CMacCursor::kThemePointingHandCursor);
            return true;
        }
    }
    return false;
}

void CPtkPgWidget::MoveObject(QPainter& painter, int left, int top, int right, int bottom, QPoint pos,
                              QRect pageRect)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || !m_Selected)
        return;
    const int w = right - left;
    const int h = bottom - top;
    if (left < pageRect.left())
        left = 0;
    if (top < pageRect.top())
        top = 0;
    // An item reaching past the right edge is pushed back by the excess: on a page 800 wide, left
    // 700 and right 900 give left 600. The width was taken before the shifts and stays the same.
    if (right > page->width())
        left -= right - page->width();
    if (bottom > page->height())
        top -= bottom - page->height();

    const QSize reference = ReferenceSize();
    m_Selected->setCurrentBound(QRect(left, top, w, h), width(), height(), reference.width(), reference.height());
    RedrawPage(painter);
    CMacCursor::SetCursor(CMacCursor::kThemePointingHandCursor);

    // The track follows the pointer, not the item, so that an item held at
    // an edge keeps its grab offset.
    const QRect shown = m_Selected->getCurrentBound();
    // With the last position at x = 120 and the track's left at 100, the grab offset is 20, so a
    // pointer now at 130 puts the track at 110 wherever the item was stopped.
    m_TrackRect = QRect(pos.x() - (m_LastPos.x() - m_TrackRect.left()), pos.y() - (m_LastPos.y() - m_TrackRect.top()),
                        shown.width(), shown.height());
    m_LastPos = pos;

    page->SetModified(true);
    ShowBackBuffer();
    if (page->m_PicturePage)
        PostSave();
}

void CPtkPgWidget::ResizeObject(QPainter& painter, QPoint pos)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || !m_Selected)
        return;
    int x = pos.x();
    int y = pos.y();
    m_Selected->GetResizObjPos(x, y);
    if (x >= width() || y >= height())
        return;
    if (page->m_PicturePage)
        PostSave();

    const QRect current = m_Selected->m_CurrentBound;
    // The top-left corner stays put and the pointer sets the size: from left 100, a pointer at 260
    // makes it 160 wide. Far enough above or left of that corner the rectangle turns inside out,
    // and resizeItem ignores it.
    const QRect resized(current.left(), current.top(), pos.x() - current.left(), pos.y() - current.top());
    // This changes the current bound alone. The page bound follows at the release, through
    // MapSizeToPage.
    m_Selected->resizeItem(QRect(0, 0, width(), height()), resized);
    RedrawPage(painter);
    ShowBackBuffer();
}

void CPtkPgWidget::MoveToSiblingPage(QPainter& painter, QPoint parentPos)
{
    CPtkPgWidget* facing = isPtkSibling() ? GetSiblingPage() : nullptr;
    if (g_pPtkClipBoard == nullptr || PageWidget() == nullptr || facing == nullptr)
        return;
    // Qt keeps sending the moves to the widget that was pressed, so this editor has to drive the
    // facing one. In a gap between the pages neither test holds and the item stays where it was.
    if (CPtkClipBoard::CheckMoveToSibling(this, facing, parentPos)) {
        // Lets mouseMoveEvent recognise the pointer's return to this page.
        m_MovedToSibling = true;
        if (isPtkSibling())
            facing->ProcessAcrossPageDrag(painter, parentPos, false);
        CMacCursor::SetCursor(CMacCursor::kThemePointingHandCursor);
    } else if (CPtkClipBoard::CheckIfInPage(this, mapFromParent(parentPos))) {
        CMacCursor::SetCursor(CMacCursor::kThemePointingHandCursor);
    }
}

void CPtkPgWidget::mousePressEvent(QMouseEvent* event)
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr)
        return;
    // While an annotation is being edited, a press just closes it and selects nothing.
    if (window->isAnnoEditable()) {
        ReleaseSelection(true);
        window->HideAnnotation();
        return;
    }
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    m_ContextClick = editorContextClick(event);
    if (!m_ContextClick && !window->SelectObjects()) {
        if (hasSelection())
            ReleaseSelection(true);
        CPgWidget::mousePressEvent(event);
        return;
    }

    const QPoint p = event->position().toPoint();
    CPtkPgWidget* facing = isPtkSibling() ? GetSiblingPage() : nullptr;
    m_HoldsDragItem = false;
    CItem* hitItem = nullptr;
    {
        QMutexLocker lock(&page->ItemsLock());
        for (int key = page->ItemCount() - 1; key >= 0 && hitItem == nullptr; --key) {
            // A press within 2 pixels of the last handle position counts as a resize: with the
            // handle at 300, a press at 302 does and one at 303 does not. The hit test then takes
            // in the outer half of the handle too.
            if (std::abs(p.x() - m_ResizeHandle.x()) < 3 && std::abs(p.y() - m_ResizeHandle.y()) < 3)
                m_Resizing = true;
            CItem* item = page->Item(key);
            if (item != nullptr && item->hit(p, m_Resizing))
                hitItem = item;
        }
    }
    if (hitItem != nullptr) {
        Select(hitItem);
        // One item at most stays selected across the spread.
        if (facing != nullptr && facing != this)
            facing->ReleaseSelection(false);
        m_LastPos = p;
        // The track includes the item's decorations, as setCurrentBound expects during the moves.
        m_TrackRect = hitItem->getCurrentBound();
        Redisplay(false);
        // A context press selects the item but starts no drag.
        m_Pressed = !m_ContextClick;
        m_ContextClick = false;
        return;
    }

    if (m_Selected && event->button() != Qt::RightButton && (event->modifiers() & Qt::ControlModifier) == 0)
        m_Pressed = true;
    if (hasSelection()) {
        ReleaseSelection(true);
        // A plain press on an empty spot is used up by clearing the selection, while a context
        // press goes on to the base class.
        if (!m_ContextClick)
            return;
    }
    CPgWidget::mousePressEvent(event);
}

void CPtkPgWidget::mouseMoveEvent(QMouseEvent* event)
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr)
        return;
    if (!window->SelectObjects()) {
        CPgWidget::mouseMoveEvent(event);
        return;
    }
    CpwPtk* page = PageWidget();
    if (page == nullptr || g_pPtkClipBoard == nullptr)
        return;
    const QPoint pos = event->position().toPoint();
    // With no drag under way a move just updates the cursor, and goes to the base class when no
    // item is under the pointer.
    if (!m_Selected || !m_Pressed) {
        if (!SetMouseCursor(pos))
            CPgWidget::mouseMoveEvent(event);
        return;
    }

    const QSize size = DrawingSize();
    if (size.isEmpty())
        return;
    // This painter stays open on the back buffer for most of the handler, so it is ended by hand
    // before control goes to the base class or to a system drag.
    QPainter painter(&BackBuffer(size));
    if (m_Resizing) {
        ResizeObject(painter, pos);
        return;
    }
    // The item comes back from the facing page. The step taken here sets m_DragCorner, so the
    // following moves on this page take the ordinary path below.
    if (m_MovedToSibling && CPtkClipBoard::CheckIfInPage(this, pos) && m_DragCorner == NoCorner && isPtkSibling()) {
        ProcessAcrossPageDrag(painter, mapToParent(pos), true);
        return;
    }
    if (pos == m_LastPos) {
        painter.end();
        CPgWidget::mouseMoveEvent(event);
        return;
    }

    // The offset from the track's corner to the pointer is kept: grabbed 20 pixels in from the
    // left, an item with the pointer at x = 300 goes to left = 280.
    const int grabX = m_LastPos.x() - m_TrackRect.left();
    const int grabY = m_LastPos.y() - m_TrackRect.top();
    const int left = pos.x() - grabX;
    const int top = pos.y() - grabY;
    const QRect pageRect(0, 0, page->width(), page->height());
    if (pageRect.contains(pos)) {
        MoveObject(painter, left, top, left + m_TrackRect.width(), top + m_TrackRect.height(), pos, pageRect);
        return;
    }

    // The pointer has left the page: the drag goes to the facing page, or
    // out of the book view to other programs.
    const QRect shown = m_Selected->getCurrentBound();
    m_TrackRect = QRect(left, top, shown.width(), shown.height());
    m_LastPos = pos;
    QWidget* view = parentWidget();
    if (view == nullptr)
        return;
    const QPoint inView = mapToParent(pos);
    if (view->rect().contains(inView)) {
        MoveToSiblingPage(painter, inView);
        return;
    }
    // A system drag can run an event loop of its own, in which this page may be drawn again, so
    // the painter and the pressed state are finished first.
    painter.end();
    m_Pressed = false;
    m_Selected->DragObject();
}

void CPtkPgWidget::mouseReleaseEvent(QMouseEvent* event)
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr)
        return;
    if (!window->SelectObjects()) {
        if (hasSelection())
            event->accept();
        else
            CPgWidget::mouseReleaseEvent(event);
        return;
    }
    CpwPtk* page = PageWidget();
    if (page == nullptr || g_pPtkClipBoard == nullptr) {
        CPgWidget::mouseReleaseEvent(event);
        return;
    }

    if (m_Pressed && m_Resizing && m_Selected) {
        CItem* item = m_Selected.data();
        if (item->m_Type == CItem::eImage && window->KeepAspectRatio()) {
            // The cast rests on m_Type, tested just above.
            const auto* picture = static_cast<const CImageItem*>(item);
            const QSize own = picture->OwnSize();
            int w = item->m_PrevWidth;
            int h = item->m_PrevHeight;
            CUtil::GeneralFitImageSize(own.width(), own.height(), w, h, true);
            // The top-left corner is kept and the size alone is replaced, ahead of the mapping to
            // the page below.
            item->m_CurrentBound = QRect(item->m_CurrentBound.topLeft(), QSize(w, h));
            Redisplay(false);
        }
        // The new size is the page's from now on, not only the display's: a
        // later change of the window's size maps it from the page bound.
        const QSize reference = ReferenceSize();
        item->MapSizeToPage(width(), height(), reference.width(), reference.height());
        page->SetModified(true);
    }

    if (m_Pressed) {
        CPtkPgWidget* facing = GetSiblingPage();
        if (facing == this)
            facing = nullptr;
        const QPoint inView = mapToParent(event->position().toPoint());
        // A drop on the facing page changes two pages: this one lost the item and the other gained
        // it. Both ask for a save if they have a file.
        if (facing != nullptr && CPtkClipBoard::CheckMoveToSibling(this, facing, inView)) {
            const CpwPtk* facingPage = facing->PageWidget();
            if (facingPage != nullptr && !facingPage->ContentUrl().isEmpty())
                facing->PostSave();
            if (!page->ContentUrl().isEmpty())
                PostSave();
            facing->MarkContentChanged();
        }
        MarkContentChanged();
        // Both editors took part in the drag, so both are reset, or the next one would start with
        // an old corner.
        ResetDragState();
        if (facing != nullptr)
            facing->ResetDragState();
    }

    page->RefreshImage(false);
    m_Pressed = false;
    m_HoldsDragItem = false;
    m_Resizing = false;
    // The other pages of the file followed the drag on screen only.
    if (page->Modified())
        page->ShowChangeOnCopies();
    CPgWidget::mouseReleaseEvent(event);
}

void CPtkPgWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr)
        return;
    if (!window->SelectObjects()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // A double click on an annotation opens it in the annotation editor.
    CItem* item = GetCurrentSelectedItem(event->position().toPoint());
    if (item != nullptr && item->m_Type == CItem::eAnnotation) {
        ReleaseSelection(true);
        // Assigned directly and not through Select, so the item's own flag stays clear while the
        // annotation editor works on it.
        m_Selected = item;
        slotEditAnnotation();
    }
}

QString PageFolderOfEditor(QWidget* editor)
{
    const auto* ptkEditor = qobject_cast<CPtkPgWidget*>(editor);
    const CpwPtk* page = ptkEditor != nullptr ? ptkEditor->PageWidget() : nullptr;
    // The result is empty for a null widget, one of another class, or an editor without a page;
    // RelativeToFolder leaves paths unchanged for an empty folder.
    return page != nullptr ? page->m_PageFolder : QString();
}
