/*
 * Builds the editor's context menu and connects its entries to the editor's slots.
 * contextMenuEvent() empties the shared popup, finds the item under the pointer and lets one of
 * two builders fill the menu, for a picture or for another item. The slots receive no item, so
 * m_Selected must be set before an entry can be chosen. Enabled states and check marks are worked
 * out at each showing, from the item, its file, the page's item order and what can be pasted.
 */
#include "ptkpage/CPtkPgWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "Kernel/CApplication.h"
#include "document/IAlbumWindow.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CpwPtk.h"

namespace {

using EditorSlot = void (CPtkPgWidget::*)();

// One entry of an editor menu: no shortcut, its slot on the editor.
QAction* menusEntry(QMenu* menu, const QString& text, CPtkPgWidget* editor, EditorSlot slot, bool enabled = true)
{
    QAction* action = menu->addAction(text);
    action->setShortcut(QKeySequence());
    action->setEnabled(enabled);
    // The slots take no parameter, so the checked state that triggered() carries is dropped. With
    // the editor as receiver, Qt ends the connection when the editor is destroyed.
    QObject::connect(action, &QAction::triggered, editor, slot);
    return action;
}

// A submenu made for one showing; it is a child of the shared popup menu, so
// that the next showing's clearing deletes it.
QMenu* menusSubmenu(QMenu* popup, const QString& title)
{
    // addMenu() does not take ownership of a menu passed to it; the parent given here is what ties
    // the submenu's life to the popup.
    auto* submenu = new QMenu(title, popup);
    popup->addMenu(submenu);
    return submenu;
}

// "Left by 90" and its kin end in the degree sign.
QString menusDegrees(const char* text)
{
    // The sign is added as a code point, so the label does not depend on the encoding of the
    // source file.
    return QString::fromLatin1(text) + QChar(0x00B0);
}

} // namespace

bool CPtkPgWidget::CanPaste()
{
    // One filled source is enough: the cut list, the copy list or an item held by the page
    // clipboard. The clipboard object may not exist, hence the null test before it is asked.
    return !CBatch::m_CutList.isEmpty() || !CBatch::m_CopyList.isEmpty()
           || (g_pPtkClipBoard != nullptr && g_pPtkClipBoard->getCopiedItem() != nullptr);
}

// Index 0 is the back of the stack and count - 1 the front. With three items, index 0 disables
// Send To Back, index 2 disables Bring To Front and index 1 leaves both enabled. With fewer than
// two items, or no page, there is no order to change and both are disabled.
void CPtkPgWidget::AddStackingEntries(QMenu* menu, CItem* item)
{
    const CpwPtk* page = PageWidget();
    const int count = page != nullptr ? page->ItemCount() : 0;
    const int key = GetSelectionIndex(item);
    bool front = true;
    bool back = true;
    if (count < 2) {
        front = false;
        back = false;
    } else if (key == 0) {
        back = false;
    } else if (key == count - 1) {
        front = false;
    }
    menusEntry(menu, QStringLiteral("Bring To Front"), this, &CPtkPgWidget::slotBringToFront, front);
    menusEntry(menu, QStringLiteral("Send To Back"), this, &CPtkPgWidget::slotSendToBack, back);
}

void CPtkPgWidget::AddClipboardEntries(QMenu* menu)
{
    menusEntry(menu, QStringLiteral("Cut Selection"), this, &CPtkPgWidget::slotCutSelection);
    menusEntry(menu, QStringLiteral("Copy Selection"), this, &CPtkPgWidget::slotCopySelection);
    // Only Paste depends on a condition; the other entries act on an item, and the menu is opened
    // on one.
    menusEntry(menu, QStringLiteral("Paste"), this, &CPtkPgWidget::slotPasteSelection, CanPaste());
    menusEntry(menu, QStringLiteral("Delete Selection"), this, &CPtkPgWidget::slotDeleteSelection);
}

void CPtkPgWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_Popup == nullptr)
        return;
    // Clearing comes before any early return below, so entries of an earlier showing, which were
    // built for another item or state, never stay behind.
    CRepMenu::ClearMenu(m_Popup);
    CItem* item = GetCurrentSelectedItem(event->pos());
    if (item == nullptr) {
        // Beside the items the book view shows its page menu.
        event->ignore();
        return;
    }
    // Both builders add nothing without an album window, so going on would open an empty popup.
    if (AlbumWindow() == nullptr) {
        event->ignore();
        return;
    }
    // The page-command receiver's paste goes to the page the menu was opened
    // on, as for the book view's page menus.
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->m_pTargetPageWidget = this;
    if (item->m_Type == CItem::eImage)
        CreateImagePopupMenu(item);
    else
        CreateAnnoPopupMenu(item);
    // The commands act on the selection; a click that selected nothing gives
    // them the item under the pointer, without showing it selected.
    if (!m_Selected)
        m_Selected = item;
    event->accept();
    // popup() returns at once, unlike exec(). The chosen slot runs after this method has ended, so
    // it depends on the selection set above and on submenus that are still alive.
    m_Popup->popup(mapToGlobal(event->pos()));
}

void CPtkPgWidget::CreateImagePopupMenu(CItem* item)
{
    if (AlbumWindow() == nullptr || item == nullptr || m_Popup == nullptr)
        return;
    // The cast also guards against an item whose m_Type says picture but whose class is another;
    // it then gets no entries.
    const auto* picture = qobject_cast<CImageItem*>(item);
    if (picture == nullptr || picture->m_Path.isEmpty())
        return;
    QMenu* menu = m_Popup;
    // isFile() is false for a folder as well as for a missing file. The result decides the menu's
    // shape: commands that need the file are disabled or left out.
    const bool exists = QFileInfo(picture->m_Path).isFile();

    menusEntry(menu, QStringLiteral("Preview/Play..."), this, &CPtkPgWidget::slotSelectedFilePreview, exists);
    menusEntry(menu, QStringLiteral("Information..."), this, &CPtkPgWidget::slotSelectedFileInformation);
    menu->addSeparator();
    if (exists) {
        QMenu* edit = menusSubmenu(menu, QStringLiteral("Edit"));
        AddClipboardEntries(edit);
        edit->addSeparator();
        menusEntry(edit, QStringLiteral("Save Picture As..."), this, &CPtkPgWidget::slotSelectedFileSaveAs);
        menusEntry(edit, QStringLiteral("Move Picture File..."), this, &CPtkPgWidget::slotMovePictureFile);
        menusEntry(edit, QStringLiteral("Rename Picture File..."), this, &CPtkPgWidget::slotRenamePictureFile);
        menusEntry(edit, QStringLiteral("Delete Picture File..."), this, &CPtkPgWidget::slotDeletePictureFile);

        QMenu* rotate = menusSubmenu(menu, QStringLiteral("Rotate"));
        menusEntry(rotate, menusDegrees("Left by 90"), this, &CPtkPgWidget::slotRotateLeftBy90);
        menusEntry(rotate, menusDegrees("Right by 90"), this, &CPtkPgWidget::slotRotateRightBy90);
        menusEntry(rotate, menusDegrees("By 180"), this, &CPtkPgWidget::slotRotate180);
        menusEntry(rotate, QStringLiteral("By Other Angles"), this, &CPtkPgWidget::slotRotate);
        menusEntry(menu, QStringLiteral("Size Change..."), this, &CPtkPgWidget::slotSizeChange);
        menu->addSeparator();
    } else {
        // With the file gone there is no Edit submenu, so this entry is added directly to let the
        // item still be removed from the page.
        menusEntry(menu, QStringLiteral("Delete Selection"), this, &CPtkPgWidget::slotDeleteSelection);
    }
    AddStackingEntries(menu, item);
    menu->addSeparator();
    menusEntry(menu, QStringLiteral("Print..."), this, &CPtkPgWidget::slotSelectedFilePrint, exists);
}

void CPtkPgWidget::CreateAnnoPopupMenu(CItem* item)
{
    if (AlbumWindow() == nullptr || item == nullptr || m_Popup == nullptr)
        return;
    QMenu* menu = m_Popup;

    QAction* transparent =
        menusEntry(menu, QStringLiteral("Transparent"), this, &CPtkPgWidget::slotAnnoTransparent);
    transparent->setCheckable(true);
    // setChecked() emits toggled() and not triggered(), so setting the mark while the menu is
    // built does not run the slot.
    transparent->setChecked(item->m_Transparent);
    QAction* translucent = menusEntry(menu, QStringLiteral("Translucent"), this,
                                      &CPtkPgWidget::slotAnnoTranslucent, !item->m_Transparent);
    translucent->setCheckable(true);
    // Transparent takes precedence: an item with both flags set shows Translucent disabled and
    // unchecked, and its background colour cannot be chosen.
    translucent->setChecked(!item->m_Transparent && item->m_Translucent);
    menusEntry(menu, QStringLiteral("Background Color..."), this, &CPtkPgWidget::slotAnnoBgColor,
               !item->m_Transparent);
    menu->addSeparator();

    AddClipboardEntries(menusSubmenu(menu, QStringLiteral("Edit")));
    menusEntry(menu, QStringLiteral("Edit Annotation"), this, &CPtkPgWidget::slotEditAnnotation);
    QMenu* align = menusSubmenu(menu, QStringLiteral("Align"));
    menusEntry(align, QStringLiteral("Left"), this, &CPtkPgWidget::slotAlignLeft);
    menusEntry(align, QStringLiteral("Center"), this, &CPtkPgWidget::slotAlignCenter);
    menusEntry(align, QStringLiteral("Right"), this, &CPtkPgWidget::slotAlignRight);
    align->addSeparator();
    menusEntry(align, QStringLiteral("Top"), this, &CPtkPgWidget::slotAlignTop);
    menusEntry(align, QStringLiteral("Middle"), this, &CPtkPgWidget::slotAlignMiddle);
    menusEntry(align, QStringLiteral("Bottom"), this, &CPtkPgWidget::slotAlignBottom);
    AddStackingEntries(menu, item);
}

// ---------------------------------------------------------------- slots that run other commands

void CPtkPgWidget::slotCutSelection()
{
    // menusEntry() accepts only void slots without parameters; this wrapper has that form and
    // leaves the work to Cut().
    Cut();
}

void CPtkPgWidget::slotCopySelection()
{
    Copy();
}

void CPtkPgWidget::slotBringToFront()
{
    // The slot does not test the item's position itself; AddStackingEntries() disables the entry
    // when the item is already in front. The same holds for slotSendToBack() at the other end.
    SetToFront();
}

void CPtkPgWidget::slotSendToBack()
{
    SetToBack();
}
