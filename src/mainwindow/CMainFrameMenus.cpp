/*
 * Builds the window's menu bar from tables of rows and keeps each entry's enabled and checked
 * state in step with the album. The setup methods turn a table into Qt menus and file entries
 * under a numeric id and, where one is given, a text key; the rules later find entries again by
 * that key. A refresh enters through SetMenuState, picks the matching row of menuBlocks and runs
 * its rule, which may descend into submenus. Whatever a rule decides, EntryOffered has the last
 * word when an entry is switched on. The recent albums at the end of the File menu share their
 * positions with the path list in m_pImp, so the labels and that list have to change together.
 */
#include "mainwindow/CMainFrame.h"

#include <algorithm>
#include <initializer_list>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CToolBar.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"

namespace {

// The File menu shows at most this many recent albums.
constexpr int menuMaxRecent = 10;

using menuSlotPtr = void (CMainFrame::*)();
using menuReceiverSlotPtr = void (CRepMenu::*)();

// A command slot with its name, the name the item keeps as the command it
// runs.
#define MENU_SLOT(slot) &CMainFrame::slot, #slot
// Expands to two arguments, the slot's address and its name as text, so one use fills both the
// slot and the command parameter of menuReceiverItem. The text has to stay the plain slot name,
// because EntryOffered looks it up in CRepMenu's meta-object.
#define RECEIVER_SLOT(slot) &CRepMenu::slot, #slot

// Submenu and EndSubmenu work as brackets and may be nested: in the Edit table, Batch holds Select
// and Deselect, and each of the three needs an EndSubmenu of its own.
enum class menuRowKind { Item, Separator, Submenu, EndSubmenu };

// One row of a menu's table. A Submenu row opens a popup that takes the rows
// up to its EndSubmenu row.
struct menuRow {
    menuRowKind kind = menuRowKind::Item;
    // The menu text, or a submenu's title.
    const char* text = nullptr;
    // The tool tip and status text.
    const char* tip = nullptr;
    // Null leaves the item without a shortcut; otherwise this is text in the form QKeySequence
    // reads, such as "Ctrl+N".
    const char* shortcut = nullptr;
    // Becomes the action's object name. It plays no part in finding the entry for a refresh, which
    // goes by key.
    const char* name = nullptr;
    // If this is set, menuAddItem connects it and does not look at receiverSlot, so a row should
    // fill only one of the two.
    menuSlotPtr slot = nullptr;
    // Items that go straight to the page-command receiver.
    menuReceiverSlotPtr receiverSlot = nullptr;
    // The name of the command the item runs (its slot's), and of the
    // receiver's command that a slot of the window hands the work to.
    const char* command = nullptr;
    // Null when the slot does the work itself. When set, the item is offered only if both this
    // command and the item's own are.
    const char* handedOn = nullptr;
    // The text the refresh rules look the entry up by. Items with a null key are not filed, so no
    // rule can reach them. For a left/right pair the key is the submenu's key plus "-Left" or
    // "-Right", which is how menuRules::sidesOf finds both items.
    const char* key = nullptr;
};

// The slot and command parameters are filled together by MENU_SLOT. The key has no default, so a
// row without one has to say nullptr; the shortcut comes last because few rows have one.
menuRow menuItem(const char* text, const char* tip, const char* name, menuSlotPtr slot, const char* command,
                 const char* key, const char* shortcut = nullptr)
{
    menuRow row;
    row.text = text;
    row.tip = tip;
    row.shortcut = shortcut;
    row.name = name;
    row.slot = slot;
    row.command = command;
    row.key = key;
    return row;
}

// An item whose slot hands the work to the receiver's command.
menuRow menuHandsOn(menuRow row, const char* receiverCommand)
{
    row.handedOn = receiverCommand;
    return row;
}

// Leaves slot null, which sends menuAddItem down its receiver branch. The text doubles as the tip,
// and there is no parameter for a shortcut.
menuRow menuReceiverItem(const char* text, const char* name, menuReceiverSlotPtr slot, const char* command,
                         const char* key)
{
    menuRow row;
    row.text = text;
    row.tip = text;
    row.name = name;
    row.receiverSlot = slot;
    row.command = command;
    row.key = key;
    return row;
}

// The rows that follow land in this popup until the matching menuEnd(). The key matters beyond the
// title: menuBlocks finds the submenu's rule by it, and the pair rules derive their item keys from
// it.
menuRow menuSubmenu(const char* title, const char* key)
{
    menuRow row;
    row.kind = menuRowKind::Submenu;
    row.text = title;
    row.key = key;
    return row;
}

// Closes the innermost open submenu. Leaving one out would put the following rows inside that
// submenu, and its title would not get its first enabled state.
menuRow menuEnd()
{
    menuRow row;
    row.kind = menuRowKind::EndSubmenu;
    return row;
}

menuRow menuSeparator()
{
    menuRow row;
    row.kind = menuRowKind::Separator;
    return row;
}

// Ids are ours (the toolkit gives none): the next one after every id filed.
int menuNextId(const CMainFrame& frame)
{
    // Starting from 0 makes the first id 1, so a filed id is always positive. That leaves -1 free
    // for "not filed" in MenuId and lets SetMenuState turn away anything below 1. With ids 1, 2
    // and 3 filed, the next is 4.
    int last = 0;
    for (auto it = frame.m_MenuActions.cbegin(); it != frame.m_MenuActions.cend(); ++it)
        last = qMax(last, it.key());
    return last + 1;
}

// Files the entry by id and, unless the key is empty, the id by key. Recent albums come with an
// empty key: they are reached through m_MenuFileList by position and need only the id. Returns the
// new id so that the caller can tie a refresh or a position to it.
int menuFileEntry(CMainFrame& frame, QAction* entry, const QString& key)
{
    const int id = menuNextId(frame);
    frame.m_MenuActions.insert(id, entry);
    if (!key.isEmpty())
        frame.AddMenuIdToList(key, id);
    return id;
}

// A menu opened from the keyboard or by a click is as up to date as one
// whose entry was highlighted first.
void menuRefreshBeforeShowing(CMainFrame& frame, QMenu* menu, int id)
{
    // The id is captured by value, since the parameter is gone by the time the menu opens. The
    // frame is the connection's context object, so the connection ends with it.
    QObject::connect(menu, &QMenu::aboutToShow, &frame, [&frame, id] { frame.SetMenuState(id); });
}

// With a key, the menu is filed and refreshes itself each time it is about to show. With a null
// key it gets neither an id nor that connection, so SetMenuState cannot reach it.
QMenu* menuAddTop(CMainFrame& frame, const char* title, const char* key)
{
    auto* menu = new QMenu(CMainFrame::tr(title), &frame);
    frame.menuBar()->addMenu(menu);
    if (key != nullptr)
        menuRefreshBeforeShowing(frame, menu, menuFileEntry(frame, menu->menuAction(), QString::fromUtf8(key)));
    return menu;
}

// Choosing an item is the bar's user activity (automatic flipping and an
// annotation edit end, the menu is brought up to date) and comes before the
// item's command: connected first, it runs first. The bar's own report of a
// choice arrives only after the command, when it would end an edit that the
// command has just begun.
void menuConnectChoice(CMainFrame& frame, QAction* entry)
{
    // The triggered signal carries only a checked flag, so the lambda brings the action along;
    // slotMenuActivated needs it to find the id.
    QObject::connect(entry, &QAction::triggered, &frame, [&frame, entry] { frame.slotMenuActivated(entry); });
}

// Turns one Item row into an action. The order of the steps counts: the commands are attached
// before EntryOffered reads them, and the user-activity connection is made before the command's
// own, because Qt calls slots in the order they were connected.
QAction* menuAddItem(CMainFrame& frame, QMenu* menu, const menuRow& row)
{
    auto* action = new QAction(CMainFrame::tr(row.text), &frame);
    const QString tip = CMainFrame::tr(row.tip);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setObjectName(QString::fromLatin1(row.name));
    if (row.shortcut != nullptr)
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    // The first command is the item's own slot and the second, if there is one, the receiver
    // command behind it. For File, Print these are slotFilePrint and PrintAllPages, and either one
    // can keep the item off.
    QStringList commands{QString::fromLatin1(row.command)};
    if (row.handedOn != nullptr)
        commands << QString::fromLatin1(row.handedOn);
    CRepMenu::SetEntryCommands(action, commands);
    menuConnectChoice(frame, action);
    if (row.slot != nullptr) {
        QObject::connect(action, &QAction::triggered, &frame, row.slot);
    } else if (row.receiverSlot != nullptr) {
        // Whichever receiver the program holds when the item is chosen.
        const menuReceiverSlotPtr slot = row.receiverSlot;
        QObject::connect(action, &QAction::triggered, &frame, [slot] {
            if (CRepMenu* receiver = CApplication::m_RepMenu)
                (receiver->*slot)();
        });
    }
    // This first state goes by the commands alone, not by whether an album is open. The rules add
    // that condition later, at the first refresh through InitializeMenuState or when the menu
    // opens.
    action->setEnabled(frame.EntryOffered(action));
    menu->addAction(action);
    if (row.key != nullptr)
        menuFileEntry(frame, action, QString::fromUtf8(row.key));
    return action;
}

// Walks the rows once with a stack of open popups; each row goes into the popup on top. Inside
// Edit, Batch, Select the stack holds Edit, Batch and Select, and the menuEnd() after "All" brings
// it back to Edit and Batch.
void menuAddRows(CMainFrame& frame, QMenu* top, std::initializer_list<menuRow> rows)
{
    QList<QMenu*> open{top};
    for (const menuRow& row : rows) {
        QMenu* menu = open.last();
        switch (row.kind) {
        case menuRowKind::Separator:
            menu->addSeparator();
            break;
        case menuRowKind::Submenu: {
            // Submenu titles are shown as they are, not translated.
            auto* submenu = new QMenu(QString::fromUtf8(row.text), &frame);
            menu->addMenu(submenu);
            // The submenu is filed before its items, so its id is lower than theirs. Its own
            // aboutToShow connection lets it refresh when it opens, whether or not the parent menu
            // was refreshed just before.
            menuRefreshBeforeShowing(frame, submenu,
                                     menuFileEntry(frame, submenu->menuAction(), QString::fromUtf8(row.key)));
            open.append(submenu);
            break;
        }
        case menuRowKind::EndSubmenu:
            // The top menu is never popped, so open.last() has a popup to return for every row,
            // even after a surplus menuEnd().
            if (open.size() > 1) {
                // The title's state can only be worked out here, once the items are in: for an
                // action with a menu, EntryOffered asks whether one of the items is offered, and
                // an empty popup would answer no.
                open.last()->menuAction()->setEnabled(frame.EntryOffered(open.last()->menuAction()));
                open.removeLast();
            }
            break;
        case menuRowKind::Item:
            menuAddItem(frame, menu, row);
            break;
        }
    }
}

// An item is never enabled while a command it runs is not offered, nor a
// submenu that offers no item.
void menuEnable(const CMainFrame& frame, int id, bool enabled)
{
    // An id that is not filed, -1 included, finds no action and is passed over, so rules may name
    // keys without checking first. The on state always goes through EntryOffered; switching off
    // needs no such check.
    if (QAction* entry = frame.MenuAction(id))
        entry->setEnabled(enabled && frame.EntryOffered(entry));
}

void menuCheck(const CMainFrame& frame, int id, bool checked)
{
    if (QAction* entry = frame.MenuAction(id)) {
        // A check mark shows only on a checkable action, and items are built without that
        // property, so it is set here at the first refresh. From then on Qt flips the mark itself
        // on each click, and the next refresh sets it again from the real state.
        entry->setCheckable(true);
        entry->setChecked(checked);
    }
}

int menuIdOf(const CMainFrame& frame, const char* key)
{
    return frame.MenuId(QString::fromUtf8(key));
}

// Whether the items of a left/right pair may be on at all.
// The commands a file run keeps waiting until it ends: those that would
// start another run (whose progress would take the running one's place) and
// those that let the album or the window go from under its loop.
bool menuWaitsForFileRun(const QString& command)
{
    // Built once, at the first call. The names are compared exactly with the texts MENU_SLOT makes
    // from the slot names, so renaming a slot means changing it here too, or its item would no
    // longer wait. Plain saving, renaming and the batch rotate and resize are not held back by a
    // file run.
    static const QStringList commands{
        QStringLiteral("slotFileNew"),           QStringLiteral("slotFileOpen"),
        QStringLiteral("slotFileSaveAs"),        QStringLiteral("OpenExistedFile"),
        QStringLiteral("slotFolderNew"),         QStringLiteral("slotFolderOpen"),
        QStringLiteral("slotFolderCopyFrom"),    QStringLiteral("slotFolderDelete"),
        QStringLiteral("slotLeftPageSaveAs"),    QStringLiteral("slotRightPageSaveAs"),
        QStringLiteral("slotLeftPageMoveTo"),    QStringLiteral("slotRightPageMoveTo"),
        QStringLiteral("slotLeftPageDelete"),    QStringLiteral("slotRightPageDelete"),
        QStringLiteral("slotEditBatchCopyFilesTo"), QStringLiteral("slotEditBatchMoveFilesTo"),
        QStringLiteral("slotEditBatchDeleteFiles"), QStringLiteral("slotLeftPageMultiMediaObject"),
        QStringLiteral("slotRightPageMultiMediaObject"), QStringLiteral("slotCreateAlbumCD"),
    };
    return commands.contains(command);
}

// The window's commands that a rotation or resize of pictures keeps waiting:
// it rewrites the files behind pages and works off the batch selection
// meanwhile, so neither the album (closed, replaced or saved) nor those files
// may go from under it, and no second batch may start.
bool menuWaitsForPictureBatch(const QString& command)
{
    // Matched by exact slot name, as in menuWaitsForFileRun, but the two lists differ: saving,
    // renaming and the batch rotate and resize wait here, while inserting an image object waits
    // only for a file run. A new command that touches the album or its files has to be weighed
    // against both lists.
    static const QStringList commands{
        QStringLiteral("slotFileNew"),              QStringLiteral("slotFileOpen"),
        QStringLiteral("slotFileSave"),             QStringLiteral("OpenExistedFile"),
        QStringLiteral("slotFolderNew"),            QStringLiteral("slotFolderOpen"),
        QStringLiteral("slotFolderDelete"),         QStringLiteral("slotEditBatchRotate"),
        QStringLiteral("slotEditBatchSizeChange"),  QStringLiteral("slotCreateAlbumCD"),
        QStringLiteral("slotFileSaveAs"),           QStringLiteral("slotFolderCopyFrom"),
        QStringLiteral("slotLeftPageSaveAs"),       QStringLiteral("slotRightPageSaveAs"),
        QStringLiteral("slotLeftPageMoveTo"),       QStringLiteral("slotRightPageMoveTo"),
        QStringLiteral("slotLeftPageRename"),       QStringLiteral("slotRightPageRename"),
        QStringLiteral("slotLeftPageDelete"),       QStringLiteral("slotRightPageDelete"),
        QStringLiteral("slotEditBatchCopyFilesTo"), QStringLiteral("slotEditBatchMoveFilesTo"),
        QStringLiteral("slotEditBatchDeleteFiles"),
    };
    return commands.contains(command);
}

// The test both sides of a pair share. Its callers rely on it for the null check too: they combine
// it with && in front of any use of m_pFlipView, so that order must stay.
bool menuPairOffered(const CMainFrame& frame, bool allowOnCover)
{
    return frame.m_pFlipView != nullptr && frame.AlbumOpen() && (allowOnCover || !frame.isCoverPage());
}

// The pair rules by the names the menus' rules use.
enum class menuPair {
    Page,         // a free-form or picture page, not on a cover
    PageOnCovers, // a free-form or picture page, the covers included
    Picture,      // a picture page, not on a cover
    Select,       // a free-form or picture page not batch-selected yet
    Deselect,     // a batch-selected free-form or picture page
    Face,         // any face page
    FaceOffCovers // any face page, not on a cover
};

// The rules of every menu and submenu that a refresh recomputes, one block
// each; the facts they share are read once per refresh.
class menuRules
{
public:
    // Each refresh makes its own object, so the facts are current when a rule starts. Members are
    // initialised in the order they are declared, not as listed here: m_AlbumInView reads m_Album,
    // which therefore has to be declared before it.
    explicit menuRules(CMainFrame& frame)
        : m_Frame(frame),
          m_Album(frame.AlbumOpen()),
          m_AlbumInView(m_Album && frame.m_pFlipView != nullptr),
          m_Cover(frame.isCoverPage())
    {
    }

    void file() const
    {
        for (const char* key : {"File-Save", "File-Save As", "File-Print"})
            enable(key, m_Album);
    }

    void folder() const
    {
        enable("Folder-Copy From", m_Album);
        for (const char* key : {"Folder-Save As", "Folder-Move To", "Folder-Rename", "Folder-Delete"})
            enable(key, m_Album && !m_Cover);
    }

    // Most keys here are submenus, and for those enable() first refreshes the submenu's items and
    // then lights the title only if one is on. Refreshing Edit thus works down through Batch to
    // Select and Deselect. Where the condition is false, as for Cut on a cover, the title just
    // goes off and the items keep their last state.
    void edit() const
    {
        check("Edit-Select Objects", m_Frame.m_SelectObjects != 0);
        enable("Edit-Batch", m_Album);
        enable("Edit-Paste", m_Album && m_Frame.PasteOffered());
        for (const char* key : {"Edit-Insert Annotation", "Edit-Insert Image", "Edit-Page Properties"})
            enable(key, m_Album);
        for (const char* key :
             {"Edit-Cut", "Edit-Copy", "Edit-Rotate", "Edit-Size Change", "Edit-Insert Page", "Edit-Delete Page"})
            enable(key, m_Album && !m_Cover);
    }

    // Selecting needs only an album. The remaining entries work on the batch selection and go off
    // while it is empty.
    void editBatch() const
    {
        enable("Edit-Batch-Select", m_Album);
        for (const char* key : {"Edit-Batch-Deselect", "Edit-Batch-Rotate", "Edit-Batch-Size", "Edit-Batch-Copy",
                                "Edit-Batch-Move", "Edit-Batch-Delete"})
            enable(key, m_Album && !CBatch::m_BatchSelected.isEmpty());
    }

    void editBatchSelect() const
    {
        sidesOf("Edit-Batch-Select", menuPair::Select);
        // "All" does not depend on the pages in view, so Select can be opened even when neither
        // side qualifies, for example when both pages are already selected. That an album is open
        // is checked by editBatch before it comes down here.
        enable("Edit-Batch-Select-All", true);
    }

    void editBatchDeselect() const
    {
        sidesOf("Edit-Batch-Deselect", menuPair::Deselect);
        enable("Edit-Batch-Deselect-All", !CBatch::m_BatchSelected.isEmpty());
    }

    // Left and Right cut whole pages and follow the page kind. Selection follows the editor on the
    // page instead and may be on or off independently of them.
    void editCut() const
    {
        sidesOf("Edit-Cut", menuPair::Page);
        enable("Edit-Cut-Selection", selection());
    }

    void editCopy() const
    {
        sidesOf("Edit-Copy", menuPair::Page);
        enable("Edit-Copy-Selection", selection());
    }

    // Only the "Left Page..." and "Right Page..." items have keys that end in plain "-Left" and
    // "-Right", so sidesOf finds just those. The fixed angles carry their angle after the side, as
    // in "Edit-Rotate-Left-90", and have to be named in full.
    void editRotate() const
    {
        pair("Edit-Rotate-Left-90", "Edit-Rotate-Right-90", menuPair::Picture);
        pair("Edit-Rotate-Left+90", "Edit-Rotate-Right+90", menuPair::Picture);
        pair("Edit-Rotate-Left 180", "Edit-Rotate-Right 180", menuPair::Picture);
        sidesOf("Edit-Rotate", menuPair::Picture);
    }

    void editInsertPage() const
    {
        // Runs first because it may switch both sides off, which the empty-album case below then
        // puts right. In the other order the pair rule would undo that exception.
        sidesOf("Edit-Insert Page", menuPair::Page);
        // Pages go into an album without any even beside its special pages.
        if (!m_Cover && albumEmpty()) {
            for (const char* key : {"Edit-Insert Page-Left", "Edit-Insert Page-Right"}) {
                const QAction* entry = m_Frame.MenuAction(menuIdOf(m_Frame, key));
                if (entry != nullptr && !entry->isEnabled())
                    enable(key, true);
            }
        }
        for (const char* key : {"Edit-Insert Page-Overview", "Edit-Insert Page-Contents", "Edit-Insert Page-Index"})
            enable(key, m_Album);
    }

    void view() const
    {
        enable("View-Toolbar", true);
        // isHidden() is true only for a toolbar hidden on purpose. isVisible() would also be false
        // while the window itself is not shown, and the mark would then be wrong.
        check("View-Toolbar", m_Frame.m_pToolBar != nullptr && !m_Frame.m_pToolBar->isHidden());
        for (const char* key : {"View-Preview", "View-Information", "View-Entire Book", "View-Left Page",
                                "View-Right Page", "View-Refresh"})
            enable(key, m_AlbumInView);
    }

    // A page without a file of its own (the overview, contents and index
    // pages) has no information to show.
    void viewInformation() const
    {
        // The pair rule turns on every side that shows a page; the two checks below only ever take
        // a side off again. They must come after it, or it would switch the side back on.
        sidesOf("View-Information", menuPair::Face);
        // qobject_cast passes null through, so a side without a page, or with a page of another
        // class, answers false and keeps what the pair rule gave it.
        const auto withoutFile = [](CPageWidget* face) {
            auto* page = qobject_cast<CPluginPageWidget*>(face);
            return page != nullptr && UrlOf(page->Content()).isEmpty();
        };
        if (withoutFile(m_Frame.m_pFlipView->LeftFacePageWidget()))
            enable("View-Information-Left", false);
        if (withoutFile(m_Frame.m_pFlipView->RightFacePageWidget()))
            enable("View-Information-Right", false);
    }

    void viewEntireBook() const
    {
        enable("View-Entire Book-2-Page", m_AlbumInView);
        enable("View-Entire Book-Centerfold", m_AlbumInView);
    }

    void viewLeftPage() const
    {
        onePageModes(true, "View-Left Page-2-Page", "View-Left Page-Centerfold");
    }

    void viewRightPage() const
    {
        onePageModes(false, "View-Right Page-2-Page", "View-Right Page-Centerfold");
    }

    void flipTo() const
    {
        for (const char* key : {"Flip To-Overview", "Flip To-Contents", "Flip To-First", "Flip To-Index",
                                "Flip To-Front", "Flip To-Back", "Flip To-Page", "Flip To-File"})
            enable(key, m_AlbumInView);
        // The cursor is a position in m_FlipToList, or -1 when the list is empty. With three
        // places and the cursor at 2, Redo is off (2 + 1 is not below 3) and Undo is on; at 0 it
        // is the other way round. These are the same limits slotFlipToUndo and slotFlipToRedo
        // check before they move.
        const int cursor = m_Frame.m_FlipToIndex;
        enable("Flip To-Redo", m_AlbumInView && cursor >= 0 && cursor + 1 < int(m_Frame.m_FlipToList.size()));
        enable("Flip To-Undo", m_AlbumInView && cursor > 0);
    }

    void tools() const
    {
        // Automatic flipping shows on its button, not as a check mark.
        enable("Tools-Control", m_AlbumInView);
        enable("Tools-Auto", m_AlbumInView);
        // Only the mark is set. The setting does not depend on an album, so no rule here switches
        // this item off.
        check("Tools-Ratio", m_Frame.m_KeepAspectRatio != 0);
    }

    void options() const
    {
        enable("Options-Background-Music", m_AlbumInView);
        // Without an album the mark stays as it was, while the item itself is off.
        if (m_Album)
            check("Options-Background-Music", m_Frame.AlbumMusicShown());
        for (const char* key : {"Options-Auto", "Options-More", "Options-Thumbnails"})
            enable(key, m_AlbumInView);
    }

    // The "Left Page" and "Right Page" items of a submenu.
    void sidesOf(const char* submenu, menuPair rule) const
    {
        const QString key = QString::fromUtf8(submenu);
        // If one of the two keys is not filed, MenuId gives -1 for it and that side is passed
        // over, while the other is still updated.
        pairOfIds(m_Frame.MenuId(key + QLatin1String("-Left")), m_Frame.MenuId(key + QLatin1String("-Right")), rule);
    }

    void pair(const char* left, const char* right, menuPair rule) const
    {
        pairOfIds(menuIdOf(m_Frame, left), menuIdOf(m_Frame, right), rule);
    }

private:
    // Translates a pair rule into the flags of the two window methods. For SetMenuItemState the
    // four flags are, in order: test the batch selection, which way to test it, allow covers,
    // pictures only. Face and FaceOffCovers go to SetMenuItemEnabled, which asks only whether a
    // page is there and not what kind it is.
    void pairOfIds(int leftId, int rightId, menuPair rule) const
    {
        switch (rule) {
        case menuPair::Page:
            m_Frame.SetMenuItemState(leftId, rightId, false, false, false, false);
            break;
        case menuPair::PageOnCovers:
            m_Frame.SetMenuItemState(leftId, rightId, false, false, true, false);
            break;
        case menuPair::Picture:
            m_Frame.SetMenuItemState(leftId, rightId, false, false, false, true);
            break;
        case menuPair::Select:
            m_Frame.SetMenuItemState(leftId, rightId, true, true, false, false);
            break;
        case menuPair::Deselect:
            m_Frame.SetMenuItemState(leftId, rightId, true, false, false, false);
            break;
        case menuPair::Face:
            m_Frame.SetMenuItemEnabled(leftId, rightId, true);
            break;
        case menuPair::FaceOffCovers:
            m_Frame.SetMenuItemEnabled(leftId, rightId, false);
            break;
        }
    }

    // A submenu's title is on only while one of its items is: its items are
    // brought up to date first, as its opening would.
    void enable(const char* key, bool on) const
    {
        const int id = menuIdOf(m_Frame, key);
        const QAction* entry = m_Frame.MenuAction(id);
        if (on && entry != nullptr && entry->menu() != nullptr) {
            // SetMenuState may call enable() again for submenus further down. This ends at plain
            // items, whose menu() is null. It has to run before AnyItemEnabled, which would
            // otherwise judge the title by item states from the last refresh.
            m_Frame.SetMenuState(id);
            on = CRepMenu::AnyItemEnabled(entry->menu());
        }
        menuEnable(m_Frame, id, on);
    }
    void check(const char* key, bool on) const { menuCheck(m_Frame, menuIdOf(m_Frame, key), on); }

    // Cut and Copy of the selected page item: the first face page, left
    // before right, of the free-form or picture kind decides.
    bool selection() const
    {
        // The commands act on an item selected inside a page editor, so both the view and the
        // helper that recognises such pages are needed before any face is looked at.
        CMainFrameImp* imp = m_Frame.m_pImp;
        if (!m_AlbumInView || imp == nullptr)
            return false;
        for (CPageWidget* face : {m_Frame.m_pFlipView->LeftFacePageWidget(), m_Frame.m_pFlipView->RightFacePageWidget()}) {
            if (imp->isPtkPage(face) == 0)
                continue;
            auto* editor = qobject_cast<CPtkPgWidget*>(face->m_OnScreen.data());
            // Returns for the first page of the right kind even when nothing is selected on it.
            // With two such pages, a selection on the right one alone therefore leaves Cut and
            // Copy off.
            return editor != nullptr && editor->hasSelection();
        }
        return false;
    }

    // Without an album there are no pages either.
    bool albumEmpty() const
    {
        if (!m_Album || m_Frame.m_pOpf == nullptr)
            return true;
        // Only the main content is counted. An album with covers and special pages but no ordinary
        // page is empty in this sense, which is the case editInsertPage makes its exception for.
        IContent* main = m_Frame.m_pOpf->GetMainContent();
        return main == nullptr || main->GetContentCount() == 0;
    }

    // The marks show the mode of the side's page; without one they stay.
    void onePageModes(bool left, const char* twoPage, const char* centerfold) const
    {
        enable(twoPage, m_AlbumInView);
        enable(centerfold, m_AlbumInView);
        if (!m_AlbumInView)
            return;
        CCustomFlipview* view = m_Frame.m_pFlipView;
        const CPageWidget* face = left ? view->LeftFacePageWidget() : view->RightFacePageWidget();
        if (face == nullptr)
            return;
        IContent* content = face->Content();
        // A page without content counts as 2-page mode. The two marks are set from this one value,
        // so exactly one of them shows.
        const bool spread = content != nullptr && content->getCenterfold();
        check(twoPage, !spread);
        check(centerfold, spread);
    }

    CMainFrame& m_Frame;
    // These facts are fixed for the life of the object. A nested SetMenuState makes a menuRules of
    // its own and reads them again.
    const bool m_Album;
    const bool m_AlbumInView;
    const bool m_Cover;
};

// The menus and submenus a refresh recomputes, in the order their ids are
// compared: each by its own rules, or a submenu of a "Left Page" and a
// "Right Page" item (its key with "-Left" and "-Right") by a pair rule.
struct menuBlock {
    // Has to match, letter for letter, the key the setup methods filed the menu or submenu under.
    // With a key that matches nothing, the row would never be chosen.
    const char* key;
    // Null means the submenu holds just a left and a right item, and SetMenuState applies sides to
    // them instead.
    void (menuRules::*refresh)() const;
    // Read only while refresh is null. The other rows carry menuNoPair here.
    menuPair sides;
};

// A filler for rows with a method of their own. It has the value of Page but is never acted on, so
// a row with a null refresh should name its pair rule outright and not use this.
constexpr menuPair menuNoPair = menuPair::Page;

// SetMenuState takes the first row whose key belongs to the id. A menu without a row, such as
// Discwright, is filed and may ask for a refresh, but gets none. A new submenu with changing items
// needs a row here as well as its rows in the setup table.
const menuBlock menuBlocks[] = {
    {"File", &menuRules::file, menuNoPair},
    {"Folder", &menuRules::folder, menuNoPair},
    {"Folder-Save As", nullptr, menuPair::Page},
    {"Folder-Move To", nullptr, menuPair::Page},
    {"Folder-Rename", nullptr, menuPair::Page},
    {"Folder-Delete", nullptr, menuPair::Page},
    {"Edit", &menuRules::edit, menuNoPair},
    {"Edit-Batch", &menuRules::editBatch, menuNoPair},
    {"Edit-Batch-Select", &menuRules::editBatchSelect, menuNoPair},
    {"Edit-Batch-Deselect", &menuRules::editBatchDeselect, menuNoPair},
    {"Edit-Cut", &menuRules::editCut, menuNoPair},
    {"Edit-Copy", &menuRules::editCopy, menuNoPair},
    {"Edit-Rotate", &menuRules::editRotate, menuNoPair},
    {"Edit-Size Change", nullptr, menuPair::Page},
    {"Edit-Insert Annotation", nullptr, menuPair::PageOnCovers},
    {"Edit-Insert Image", nullptr, menuPair::PageOnCovers},
    {"Edit-Insert Page", &menuRules::editInsertPage, menuNoPair},
    {"Edit-Delete Page", nullptr, menuPair::FaceOffCovers},
    {"Edit-Page Properties", nullptr, menuPair::Face},
    {"View", &menuRules::view, menuNoPair},
    {"View-Preview", nullptr, menuPair::Face},
    {"View-Information", &menuRules::viewInformation, menuNoPair},
    {"View-Entire Book", &menuRules::viewEntireBook, menuNoPair},
    {"View-Left Page", &menuRules::viewLeftPage, menuNoPair},
    {"View-Right Page", &menuRules::viewRightPage, menuNoPair},
    {"Flip To", &menuRules::flipTo, menuNoPair},
    {"Tools", &menuRules::tools, menuNoPair},
    {"Options", &menuRules::options, menuNoPair},
};

// The text of recent entry number (from 1) for path: the builder's entries
// have two blanks after the point, those the album commands add later one.
// A "&" in a path is shown, not taken for a mnemonic.
QString menuRecentLabel(int number, const QString& path, const char* separator)
{
    // For number 3, path "/a & b" and separator ". " this gives "3. /a && b", which Qt shows as
    // "3. /a & b". The label is therefore not the path; whoever needs the path reads it from
    // m_UrlList.
    QString label = QString::number(number) + QLatin1String(separator) + path;
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return label;
}

// Appends recent entry position to the File menu, opening that position.
void menuAppendRecentEntry(CMainFrame& frame, QMenu* menu, int position, const QString& label)
{
    // The action is tied to its position, not to its path. When albums change places only the
    // labels and m_UrlList are rewritten, and the entry then opens whatever path now stands at its
    // position, with no new connection needed.
    QAction* entry = menu->addAction(label);
    entry->setData(position);
    CRepMenu::SetEntryCommands(entry, {QStringLiteral("OpenExistedFile")});
    menuConnectChoice(frame, entry);
    QObject::connect(entry, &QAction::triggered, &frame, [&frame, position] { frame.OpenExistedFile(position); });
    frame.m_MenuFileList.insert(position, menuFileEntry(frame, entry, QString()));
}

// The recent-album entries: "n.  path", at most ten, after one separator.
void menuAddRecentEntries(CMainFrame& frame, QMenu* menu)
{
    const QStringList paths = frame.m_pImp != nullptr ? frame.m_pImp->m_UrlList : QStringList();
    if (paths.isEmpty())
        return;
    menu->addSeparator();
    // The stored list may be longer than the menu. Paths beyond the tenth stay in the list without
    // an entry.
    const int shown = qMin(int(paths.size()), menuMaxRecent);
    for (int i = 0; i < shown; ++i)
        menuAppendRecentEntry(frame, menu, i, menuRecentLabel(i + 1, paths.at(i), ".  "));
}

} // namespace

// The recent albums are added after the fixed rows so that they end the menu, where
// AddFileToMenuFileList later appends more. Qt::UniqueConnection keeps a second call from
// connecting the bar's hovered signal twice.
void CMainFrame::setupFileActions()
{
    // Highlighting anything in the bar ends automatic flipping and an
    // annotation edit, and brings that menu up to date; so does choosing an
    // item (menuConnectChoice).
    connect(menuBar(), &QMenuBar::hovered, this, &CMainFrame::slotMenuActivated, Qt::UniqueConnection);

    QMenu* menu = menuAddTop(*this, "&File", "File");
    menuAddRows(*this, menu,
                {
                    menuItem("&New Book", "New", "FileNew", MENU_SLOT(slotFileNew), nullptr, "Ctrl+N"),
                    menuItem("&Open Book", "Open", "FileOpen", MENU_SLOT(slotFileOpen), nullptr, "Ctrl+O"),
                    menuSeparator(),
                    menuItem("&Save", "Save", "FileSave", MENU_SLOT(slotFileSave), "File-Save", "Ctrl+S"),
                    menuItem("Save &As...", "Save As", "FileSaveAs", MENU_SLOT(slotFileSaveAs), "File-Save As",
                             "Ctrl+Shift+S"),
                    menuHandsOn(menuItem("&Print", "Print", "FilePrint", MENU_SLOT(slotFilePrint), "File-Print",
                                         "Ctrl+P"),
                                "PrintAllPages"),
                });
    menuAddRecentEntries(*this, menu);
    // AddFileToMenuFileList does nothing until this is set, so an album can enter the recent list
    // through it only once the File menu is built.
    m_pFileMenu = menu;
}

// New, Open and Delete Folder have no key: no rule depends on an album for them, only the checks
// at building. The four submenus hold nothing but a left and a right item, so menuBlocks serves
// them with a pair rule and no method of their own.
void CMainFrame::setupFolderActions()
{
    QMenu* menu = menuAddTop(*this, "Fol&der", "Folder");
    menuAddRows(
        *this, menu,
        {
            menuItem("New Folder...", "New Folder...", "FolderNew", MENU_SLOT(slotFolderNew), nullptr),
            menuItem("Open Folder...", "Open Folder...", "FolderOpen", MENU_SLOT(slotFolderOpen), nullptr),
            menuItem("Delete Folder...", "Delete Folder...", "FolderDelete", MENU_SLOT(slotFolderDelete), nullptr),
            menuSeparator(),
            menuItem("Copy From...", "Copy From...", "FolderCopyFrom", MENU_SLOT(slotFolderCopyFrom),
                     "Folder-Copy From"),
            menuSubmenu("Save As", "Folder-Save As"),
            menuItem("Left Page", "Left Page", "LeftPageSaveAs", MENU_SLOT(slotLeftPageSaveAs),
                     "Folder-Save As-Left"),
            menuItem("Right Page", "Right Page", "RightPageSaveAs", MENU_SLOT(slotRightPageSaveAs),
                     "Folder-Save As-Right"),
            menuEnd(),
            menuSubmenu("Move To", "Folder-Move To"),
            menuItem("Left Page", "Left Page", "LeftPageMoveTo", MENU_SLOT(slotLeftPageMoveTo),
                     "Folder-Move To-Left"),
            menuItem("Right Page", "Right Page", "RightPageMoveTo", MENU_SLOT(slotRightPageMoveTo),
                     "Folder-Move To-Right"),
            menuEnd(),
            menuSubmenu("Rename", "Folder-Rename"),
            menuItem("Left Page", "Left Page", "LeftPageRename", MENU_SLOT(slotLeftPageRename),
                     "Folder-Rename-Left"),
            menuItem("Right Page", "Right Page", "RightPageRename", MENU_SLOT(slotRightPageRename),
                     "Folder-Rename-Right"),
            menuEnd(),
            menuSubmenu("Delete", "Folder-Delete"),
            menuItem("Left Page", "Left Page", "LeftPageDelete", MENU_SLOT(slotLeftPageDelete),
                     "Folder-Delete-Left"),
            menuItem("Right Page", "Right Page", "RightPageDelete", MENU_SLOT(slotRightPageDelete),
                     "Folder-Delete-Right"),
            menuEnd(),
        });
}

// The largest table and the only one with submenus inside a submenu. The keys are shared with
// menuRules and menuBlocks, so a changed key must be changed there as well. Ctrl+X and Ctrl+C
// belong to the Selection items, not to the whole-page ones, and Paste has no sides.
void CMainFrame::setupEditActions()
{
    QMenu* menu = menuAddTop(*this, "&Edit", "Edit");
    menuAddRows(
        *this, menu,
        {
            menuItem("Select Objects", "Select Objects", "EditSelectObject", MENU_SLOT(slotEditSelectObjects),
                     "Edit-Select Objects"),
            menuSubmenu("Batch", "Edit-Batch"),
            menuSubmenu("Select", "Edit-Batch-Select"),
            menuItem("Left Page", "Left Page", "EditLeftPageSelect", MENU_SLOT(slotEditLeftPageSelect),
                     "Edit-Batch-Select-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageSelect", MENU_SLOT(slotEditRightPageSelect),
                     "Edit-Batch-Select-Right"),
            menuItem("All", "All", "EditAllSelect", MENU_SLOT(slotEditAllSelect), "Edit-Batch-Select-All"),
            menuEnd(),
            menuSubmenu("Deselect", "Edit-Batch-Deselect"),
            menuItem("Left Page", "Left Page", "EditLeftPageDeselect", MENU_SLOT(slotEditLeftPageDeselect),
                     "Edit-Batch-Deselect-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageDeselect", MENU_SLOT(slotEditRightPageDeselect),
                     "Edit-Batch-Deselect-Right"),
            menuItem("All", "All", "EditAllDeselect", MENU_SLOT(slotEditAllDeselect), "Edit-Batch-Deselect-All"),
            menuEnd(),
            menuSeparator(),
            menuItem("Rotate...", "Rotate", "EditBatchRotate", MENU_SLOT(slotEditBatchRotate), "Edit-Batch-Rotate"),
            menuItem("Size Change...", "Size Change", "EditBatchSizeChange", MENU_SLOT(slotEditBatchSizeChange),
                     "Edit-Batch-Size"),
            menuSeparator(),
            menuItem("Copy Files To...", "Copy Files To", "EditBatchCopyFilesTo",
                     MENU_SLOT(slotEditBatchCopyFilesTo), "Edit-Batch-Copy"),
            menuItem("Move Files To...", "Move Files To", "EditBatchMoveFilesTo",
                     MENU_SLOT(slotEditBatchMoveFilesTo), "Edit-Batch-Move"),
            menuItem("Delete Files", "Delete Files", "EditBatchDeleteFiles", MENU_SLOT(slotEditBatchDeleteFiles),
                     "Edit-Batch-Delete"),
            menuEnd(),
            menuSubmenu("Cut", "Edit-Cut"),
            menuItem("Left Page", "Left Page", "EditLeftPageCut", MENU_SLOT(slotEditLeftPageCut), "Edit-Cut-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageCut", MENU_SLOT(slotEditRightPageCut),
                     "Edit-Cut-Right"),
            menuItem("Selection", "Selection", "EditSelectionCut", MENU_SLOT(slotEditSelectionCut),
                     "Edit-Cut-Selection", "Ctrl+X"),
            menuEnd(),
            menuSubmenu("Copy", "Edit-Copy"),
            menuItem("Left Page", "Left Page", "EditLeftPageCopy", MENU_SLOT(slotEditLeftPageCopy),
                     "Edit-Copy-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageCopy", MENU_SLOT(slotEditRightPageCopy),
                     "Edit-Copy-Right"),
            menuItem("Selection", "Selection", "EditSelectionCopy", MENU_SLOT(slotEditSelectionCopy),
                     "Edit-Copy-Selection", "Ctrl+C"),
            menuEnd(),
            menuItem("Paste", "Paste", "EditPaste", MENU_SLOT(slotEditPaste), "Edit-Paste", "Ctrl+V"),
            menuSeparator(),
            menuSubmenu("Rotate", "Edit-Rotate"),
            menuItem("Left Page -90\u00B0", "Left Page -90\u00B0", "EditLeftPageRotate-90",
                     MENU_SLOT(slotEditLeftPageRotate_90), "Edit-Rotate-Left-90"),
            menuItem("Left Page +90\u00B0", "Left Page +90\u00B0", "EditLeftPageRotate+90",
                     MENU_SLOT(slotEditLeftPageRotate90), "Edit-Rotate-Left+90"),
            menuItem("Left Page 180\u00B0", "Left Page 180\u00B0", "EditLeftPageRotate180",
                     MENU_SLOT(slotEditLeftPageRotate180), "Edit-Rotate-Left 180"),
            menuItem("Left Page...", "Left Page", "EditLeftPageRotate", MENU_SLOT(slotEditLeftPageRotateAny),
                     "Edit-Rotate-Left"),
            menuSeparator(),
            menuItem("Right Page -90\u00B0", "Right Page -90\u00B0", "EditRightPageRotate-90",
                     MENU_SLOT(slotEditRightPageRotate_90), "Edit-Rotate-Right-90"),
            menuItem("Right Page +90\u00B0", "Right Page +90\u00B0", "EditRightPageRotate+90",
                     MENU_SLOT(slotEditRightPageRotate90), "Edit-Rotate-Right+90"),
            menuItem("Right Page 180\u00B0", "Right Page 180\u00B0", "EditRightPageRotate180",
                     MENU_SLOT(slotEditRightPageRotate180), "Edit-Rotate-Right 180"),
            menuItem("Right Page...", "Right Page", "EditRightPageRotate", MENU_SLOT(slotEditRightPageRotateAny),
                     "Edit-Rotate-Right"),
            menuEnd(),
            menuSubmenu("Size Change", "Edit-Size Change"),
            menuItem("Left Page", "Left Page", "EditLeftPageSizeChange", MENU_SLOT(slotEditLeftPageSizeChange),
                     "Edit-Size Change-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageSizeChange", MENU_SLOT(slotEditRightPageSizeChange),
                     "Edit-Size Change-Right"),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Insert Annotation", "Edit-Insert Annotation"),
            menuItem("Left Page", "Left Page", "EditLeftPageAnnotation", MENU_SLOT(slotEditLeftPageAnnotation),
                     "Edit-Insert Annotation-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageAnnotation", MENU_SLOT(slotEditRightPageAnnotation),
                     "Edit-Insert Annotation-Right"),
            menuEnd(),
            menuSubmenu("Insert Image Object", "Edit-Insert Image"),
            menuItem("Left Page", "Left Page", "EditLeftPageMultiMediaObject",
                     MENU_SLOT(slotLeftPageMultiMediaObject), "Edit-Insert Image-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageMultiMediaObject",
                     MENU_SLOT(slotRightPageMultiMediaObject), "Edit-Insert Image-Right"),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Insert Page", "Edit-Insert Page"),
            menuItem("Left Page", "Left Page", "EditLeftPageInsertPage", MENU_SLOT(slotEditLeftPageInsertPage),
                     "Edit-Insert Page-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageInsertPage", MENU_SLOT(slotEditRightPageInsertPage),
                     "Edit-Insert Page-Right"),
            menuSeparator(),
            menuItem("Overview Page", "Overview Page", "EditInsertOverviewPage",
                     MENU_SLOT(slotEditInsertOverviewPage), "Edit-Insert Page-Overview"),
            menuItem("Contents Page", "Contents Page", "EditInsertContentsPage",
                     MENU_SLOT(slotEditInsertContentsPage), "Edit-Insert Page-Contents"),
            menuItem("Index", "Index", "EditInsertIndexPage", MENU_SLOT(slotEditInsertIndexPage),
                     "Edit-Insert Page-Index"),
            menuEnd(),
            menuSubmenu("Delete Page", "Edit-Delete Page"),
            menuItem("Left Page", "Left Page", "EditDeleteLeftPage", MENU_SLOT(slotEditDeleteLeftPage),
                     "Edit-Delete Page-Left"),
            menuItem("Right Page", "Right Page", "EditDeleteRightPage", MENU_SLOT(slotEditDeleteRightPage),
                     "Edit-Delete Page-Right"),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Page Properties", "Edit-Page Properties"),
            menuItem("Left Page", "Left Page", "EditLeftPageProperty", MENU_SLOT(slotEditLeftPageProperty),
                     "Edit-Page Properties-Left"),
            menuItem("Right Page", "Right Page", "EditRightPageProperty", MENU_SLOT(slotEditRightPageProperty),
                     "Edit-Page Properties-Right"),
            menuEnd(),
        });
}

// Both Preview/Play items hand their work to the same receiver command, so they go off together
// when the receiver does not serve it. The "Left Page" and "Right Page" titles here are submenus
// of view modes, unlike the plain items of that name elsewhere.
void CMainFrame::setupViewActions()
{
    QMenu* menu = menuAddTop(*this, "&View", "View");
    menuAddRows(
        *this, menu,
        {
            menuSubmenu("Preview/Play", "View-Preview"),
            menuHandsOn(menuItem("Left Page", "Left Page", "ViewLeftPagePreview", MENU_SLOT(slotViewLeftPagePreview),
                                 "View-Preview-Left"),
                        "PreviewPlay"),
            menuHandsOn(menuItem("Right Page", "Right Page", "ViewRightPagePreview",
                                 MENU_SLOT(slotViewRightPagePreview), "View-Preview-Right"),
                        "PreviewPlay"),
            menuEnd(),
            menuSubmenu("Information", "View-Information"),
            menuItem("Left Page", "Left Page", "ViewLeftPageInformation", MENU_SLOT(slotViewLeftPageInformation),
                     "View-Information-Left"),
            menuItem("Right Page", "Right Page", "ViewRightPageInformation",
                     MENU_SLOT(slotViewRightPageInformation), "View-Information-Right"),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Entire Book", "View-Entire Book"),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewEntire2PageMode", MENU_SLOT(slotViewEntire2PageMode),
                     "View-Entire Book-2-Page"),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewEntireCenterfoldMode",
                     MENU_SLOT(slotViewEntireCenterfoldMode), "View-Entire Book-Centerfold"),
            menuEnd(),
            menuSubmenu("Left Page", "View-Left Page"),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewLeftPage2PageMode",
                     MENU_SLOT(slotViewLeftPage2PageMode), "View-Left Page-2-Page"),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewLeftPageCenterfoldMode",
                     MENU_SLOT(slotViewLeftPageCenterfoldMode), "View-Left Page-Centerfold"),
            menuEnd(),
            menuSubmenu("Right Page", "View-Right Page"),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewRightPage2PageMode",
                     MENU_SLOT(slotViewRightPage2PageMode), "View-Right Page-2-Page"),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewRightPageCenterfoldMode",
                     MENU_SLOT(slotViewRightPageCenterfoldMode), "View-Right Page-Centerfold"),
            menuEnd(),
            menuSeparator(),
            menuItem("Refresh", "Refresh", "ViewRefresh", MENU_SLOT(slotViewRefresh), "View-Refresh"),
            menuSeparator(),
            menuItem("Toolbar", "Toolbar", "ViewToolbar", MENU_SLOT(slotViewToolbar), "View-Toolbar"),
        });
}

// Mixes two kinds of rows. The fixed targets call the receiver directly, while Undo, Redo and the
// two entries that ask for a page or a file name are slots of the window, which owns the flip
// history.
void CMainFrame::setupFlipToActions()
{
    QMenu* menu = menuAddTop(*this, "F&lip To", "Flip To");
    menuAddRows(*this, menu,
                {
                    menuReceiverItem("Overview", "FlipToOverview", RECEIVER_SLOT(FlipToOverview), "Flip To-Overview"),
                    menuReceiverItem("Contents", "FlipToContents", RECEIVER_SLOT(FlipToContent), "Flip To-Contents"),
                    menuReceiverItem("First Page", "FlipToFirstPage", RECEIVER_SLOT(FlipToFirstPage), "Flip To-First"),
                    menuReceiverItem("Index", "FlipToIndex", RECEIVER_SLOT(FlipToIndex), "Flip To-Index"),
                    menuSeparator(),
                    menuReceiverItem("Front Cover", "FlipToFrontCover", RECEIVER_SLOT(FlipToFrontCover),
                                     "Flip To-Front"),
                    menuReceiverItem("Back Cover", "FlipToBackCover", RECEIVER_SLOT(FlipToBackCover), "Flip To-Back"),
                    menuSeparator(),
                    menuItem("Undo", "Undo", "FlipToUndo", MENU_SLOT(slotFlipToUndo), "Flip To-Undo"),
                    menuItem("Redo", "Redo", "FlipToRedo", MENU_SLOT(slotFlipToRedo), "Flip To-Redo"),
                    menuSeparator(),
                    menuItem("Page No...", "Page No...", "FlipToPageNo", MENU_SLOT(slotFlipToPageNo),
                             "Flip To-Page"),
                    menuItem("File Name...", "File Name...", "FlipToFileName", MENU_SLOT(slotFlipToFileName),
                             "Flip To-File"),
                });
}

void CMainFrame::setupToolsActions()
{
    QMenu* menu = menuAddTop(*this, "&Tools", "Tools");
    menuAddRows(*this, menu,
                {
                    menuItem("Flipping Control...", "Flipping Control...", "ToolsFlippingControl",
                             MENU_SLOT(slotToolsFlippingControl), "Tools-Control"),
                    menuSeparator(),
                    menuItem("Auto Flipping", "Auto Flipping", "ToolsAutoFlipping", MENU_SLOT(slotToolsAutoFlipping),
                             "Tools-Auto"),
                    menuSeparator(),
                    menuItem("Keep Aspect Ratio when Resize Pictures", "Keep Aspect Ratio when Resize Pictures",
                             "ToolsKeepAspectRatio", MENU_SLOT(slotToolsKeepAspectRatio), "Tools-Ratio"),
                });
}

// The menu is filed under its key but menuBlocks has no row for it, so opening it recomputes
// nothing. The item's state from building is not touched by the rules.
void CMainFrame::setupDiscwrightActions()
{
    QMenu* menu = menuAddTop(*this, "&Discwright", "Discwright");
    menuAddRows(*this, menu,
                {
                    menuItem("Create Album CD", "Create Album CD", "CreateAlbumCD", MENU_SLOT(slotCreateAlbumCD),
                             "Discwright-AlbumCD"),
                });
}

// The items depend on an album in view, the preferences included; options() applies that condition
// whenever the menu is refreshed.
void CMainFrame::setupOptionsActions()
{
    QMenu* menu = menuAddTop(*this, "&Options", "Options");
    menuAddRows(*this, menu,
                {
                    menuItem("Enable Background Music", "Enable Background Music", "OptionsBackgroundMusic",
                             MENU_SLOT(slotAudio), "Options-Background-Music"),
                    menuItem("Set Auto Flipping...", "Set Auto Flipping...", "OptionsAutoFlipping",
                             MENU_SLOT(slotOptionsAutoFlipping), "Options-Auto"),
                    menuItem("Preferences...", "Preferences...", "Preferences", MENU_SLOT(slotOptionsMoreOptions),
                             "Options-More"),
                    menuSeparator(),
                    menuItem("Refresh Thumbnails", "Refresh Thumbnails", "OptionsRefreshThumbnails",
                             MENU_SLOT(slotOptionsRefreshThumbnails), "Options-Thumbnails"),
                });
}

void CMainFrame::setupHelpActions()
{
    // The Help menu is not filed: no refresh ever changes it.
    QMenu* menu = menuAddTop(*this, "&Help", nullptr);
    menuAddRows(*this, menu,
                {
                    menuItem("Contents", "Contents", "helpContents", MENU_SLOT(slotHelpContents), nullptr,
                             "F1"),
                    menuSeparator(),
                    menuItem("More Information", "More Information", "helpMoreInformation",
                             MENU_SLOT(slotHelpMoreInformation), nullptr),
                    menuItem("About", "About", "helpAbout", MENU_SLOT(slotHelpAbout), nullptr),
                });
}

// Keys have to be unique over all menus. Filing the same key again would point it at the newer id,
// and the rules would lose the older entry.
void CMainFrame::AddMenuIdToList(const QString& key, int id)
{
    m_MenuIdList.insert(key, id);
}

// Gives -1 for a key that was never filed. No entry has that id, so the result can be passed on to
// MenuAction unchecked.
int CMainFrame::MenuId(const QString& key) const
{
    return m_MenuIdList.value(key, -1);
}

QAction* CMainFrame::MenuAction(int id) const
{
    return m_MenuActions.value(id, nullptr);
}

// Decides whether an entry may be on at all, whatever the album rules say. A plain item has to
// pass three tests: it does not wait for a file run, it does not wait for a picture batch, and the
// receiver serves those of its commands that are the receiver's. A submenu title passes if one of
// its items does, at any depth.
bool CMainFrame::EntryOffered(const QObject* entry) const
{
    // A submenu is worth opening while one of its items is offered.
    if (const auto* action = qobject_cast<const QAction*>(entry); action != nullptr && action->menu() != nullptr) {
        const QList<QAction*> items = action->menu()->actions();
        // Separators are left out because they carry no command and would pass the test below,
        // which would make a submenu of nothing but separators look worth opening. An empty popup
        // gives false.
        return std::any_of(items.cbegin(), items.cend(),
                           [this](const QAction* item) { return !item->isSeparator() && EntryOffered(item); });
    }
    const CRepMenu* receiver = CApplication::m_RepMenu;
    const QStringList commands = CRepMenu::EntryCommands(entry);
    // One waiting command is enough to hold the item back, so the command handed on to the
    // receiver counts as well as the item's own slot.
    if (m_pImp != nullptr && m_pImp->FileRunActive()
        && std::any_of(commands.cbegin(), commands.cend(), menuWaitsForFileRun))
        return false;
    if (PictureBatchRuns() && std::any_of(commands.cbegin(), commands.cend(), menuWaitsForPictureBatch))
        return false;
    return std::all_of(commands.cbegin(), commands.cend(), [receiver](const QString& command) {
        // The receiver's commands are the receiver's to vouch for; the
        // window's own are always offered.
        const QByteArray signature = command.toLatin1() + "()";
        // indexOfSlot() wants the full signature, hence the "()" added to the bare name. A
        // negative index means the name is no slot of CRepMenu and so belongs to the window. For a
        // slot that is the receiver's, a null receiver means not offered.
        return CRepMenu::staticMetaObject.indexOfSlot(signature.constData()) < 0
               || (receiver != nullptr && receiver->Serves(command));
    });
}

// The front cover is looked for only on the right and the back cover only on the left, by
// comparing content addresses. While there is no album or no view it answers false, so callers
// that also need an album have to test for one themselves, as menuPairOffered does.
bool CMainFrame::isCoverPage() const
{
    if (m_pContentProvider == nullptr || m_pFlipView == nullptr || !AlbumOpen() || m_pOpf == nullptr)
        return false;
    const CPageWidget* left = m_pFlipView->LeftFacePageWidget();
    const CPageWidget* right = m_pFlipView->RightFacePageWidget();
    return (left != nullptr && left->Content() == m_pOpf->GetBackCover())
           || (right != nullptr && right->Content() == m_pOpf->GetFrontCover());
}

// Turns each side on if it shows a page of any kind. The view is used only behind the shared test,
// which is false while m_pFlipView is null; the && must keep that order.
void CMainFrame::SetMenuItemEnabled(int leftId, int rightId, bool allowOnCover)
{
    const bool offered = menuPairOffered(*this, allowOnCover);
    menuEnable(*this, leftId, offered && m_pFlipView->LeftFacePageWidget() != nullptr);
    menuEnable(*this, rightId, offered && m_pFlipView->RightFacePageWidget() != nullptr);
}

// Judges each side by the kind of page it shows and, if asked, by its place in the batch
// selection. A side that is empty or shows another kind of page goes off. The two sides are
// independent, so one item of a pair can be on while the other is off.
void CMainFrame::SetMenuItemState(int leftId, int rightId, bool batchTest, bool selectSense, bool allowOnCover,
                                  bool picturesOnly)
{
    const bool offered = menuPairOffered(*this, allowOnCover);
    auto sideOn = [&](CPageWidget* face) {
        auto* page = qobject_cast<CPluginPageWidget*>(face);
        IPluginPageFactory* kind = page != nullptr ? page->PageFactory() : nullptr;
        if (kind == nullptr || kind->GetSupportedMime() != kPtkMediaType)
            return false;
        // Both kinds of page share one media type, so the extension tells them apart: pages whose
        // factory supports just ".ptk" are dropped when only pictures will do.
        if (picturesOnly && kind->GetSupportedExtensions() == QLatin1String(".ptk"))
            return false;
        // With selectSense true the side is on while its page is not yet in the batch (false !=
        // true); with selectSense false it is on while the page is in it (true != false). Without
        // batchTest the selection is not looked at. The page cannot be null here, since it
        // supplied the kind checked above.
        return !batchTest || CBatch::m_BatchSelected.contains(page->Content()) != selectSense;
    };
    menuEnable(*this, leftId, offered && sideOn(m_pFlipView->LeftFacePageWidget()));
    menuEnable(*this, rightId, offered && sideOn(m_pFlipView->RightFacePageWidget()));
}

// Any one of three sources will do: pages cut, pages copied, or an item on the page clipboard.
// Which of them is pasted is not decided here.
bool CMainFrame::PasteOffered() const
{
    return !CBatch::m_CutList.isEmpty() || !CBatch::m_CopyList.isEmpty()
           || (g_pPtkClipBoard != nullptr && g_pPtkClipBoard->getCopiedItem() != nullptr);
}

void CMainFrame::SetMenuState(int id)
{
    // Needed for more than speed: MenuId gives -1 for an unknown key, so an id of -1 would match
    // the first row of menuBlocks whose key is not filed and run the wrong rule.
    if (id <= 0)
        return;
    // An id whose key has no row leaves the loop without any change. That is the case for plain
    // items such as File-Save, whose state is set by the rule of the menu they are in.
    for (const menuBlock& block : menuBlocks) {
        if (id == MenuId(QString::fromLatin1(block.key))) {
            const menuRules rules(*this);
            if (block.refresh != nullptr)
                (rules.*block.refresh)();
            else
                rules.sidesOf(block.key, block.sides);
            // Nothing to choose in it: its title goes off. A menu of the bar
            // has no rule above it and comes on again with its first item;
            // a submenu's title is its parent menu's rule to turn on.
            if (QAction* entry = MenuAction(id); entry != nullptr && entry->menu() != nullptr) {
                // Asked only after the rule has run, since it reads the states the rule has just
                // set.
                const bool any = CRepMenu::AnyItemEnabled(entry->menu());
                // Tells a menu of the bar from a submenu. For a submenu this method only ever
                // switches the title off; switching it on here could overrule a parent rule that
                // keeps it off, for example on a cover.
                if (menuBar()->actions().contains(entry))
                    entry->setEnabled(any && EntryOffered(entry));
                else if (!any)
                    entry->setEnabled(false);
            }
            return;
        }
    }
}

// Naming the top menus is enough: their rules go down into the submenus they turn on. Call it
// after the menus are built, because a key not yet filed gives -1 and is passed over.
void CMainFrame::InitializeMenuState()
{
    for (const char* key : {"File", "Folder", "Edit", "View", "Flip To", "Tools", "Options"})
        SetMenuState(MenuId(QString::fromLatin1(key)));
}

void CMainFrame::slotMenuActivated(QAction* action)
{
    if (m_AutoFlip != 0)
        StopAutoFlipOnActivity();
    HideAnnotationByEvent();
    // A search by value through the filed entries. Submenu titles are filed too, so highlighting
    // one refreshes just that submenu. An action that was never filed gives -1 and causes no
    // refresh, but flipping and the annotation edit have ended all the same.
    const int id = m_MenuActions.key(action, -1);
    if (id > 0)
        SetMenuState(id);
}

// ---------------------------------------------------------------- recent albums

void CMainFrame::ChangeFileListIndex(int index, const QString& newPath)
{
    // The index may lie beyond the entries on show: positions without a menu entry are still moved
    // in the list, and only their labels are skipped.
    if (m_pImp == nullptr || index < 0 || index >= m_pImp->m_UrlList.size())
        return;
    QStringList& list = m_pImp->m_UrlList;
    // Copied before the loop, which overwrites the path at index. A given newPath goes to the top
    // in its place, and the old path at index is lost; that is how a full list drops its last
    // entry.
    const QString top = newPath.isEmpty() ? list.at(index) : newPath;
    // Moves each path down one place, starting at the bottom so that none is overwritten before it
    // has been moved. With A, B, C and index 2: B goes to position 2 as "3. B", A to position 1 as
    // "2. A", and C is then put on top as "1. C".
    for (int k = index - 1; k >= 0; --k) {
        if (QAction* entry = MenuAction(m_MenuFileList.value(k + 1, -1)))
            entry->setText(menuRecentLabel(k + 2, list.at(k), ". "));
        list[k + 1] = list.at(k);
    }
    if (QAction* entry = MenuAction(m_MenuFileList.value(0, -1)))
        entry->setText(menuRecentLabel(1, top, ". "));
    list[0] = top;
}

// Puts a path at the top of the recent albums and stores the list. There are three cases: a path
// already listed only moves up, a new one gets a new entry while there is room, and with a full
// menu it replaces the oldest one shown.
void CMainFrame::AddFileToMenuFileList(const QString& path)
{
    if (m_pImp == nullptr || m_pFileMenu == nullptr || path.isEmpty())
        return;
    // A reference, not a copy: ChangeFileListIndex works on the same list, and changes made on
    // either side have to be seen by the other.
    QStringList& list = m_pImp->m_UrlList;
    const int found = int(list.indexOf(path));
    if (found >= 0) {
        ChangeFileListIndex(found, QString());
    } else {
        list.append(path);
        const int shown = int(m_MenuFileList.size());
        if (shown < menuMaxRecent) {
            // The separator comes with the first recent entry. If menuAddRecentEntries has already
            // added entries, it has added the separator too.
            if (shown == 0)
                m_pFileMenu->addSeparator();
            menuAppendRecentEntry(*this, m_pFileMenu, shown, menuRecentLabel(shown + 1, path, ". "));
            // The new path was appended at the bottom, for list and menu alike, and is now brought
            // to the top. The very first entry is there already.
            if (shown > 0)
                ChangeFileListIndex(shown, QString());
        } else {
            // With ten entries, positions 0 to 8 move down by one, the path at position 9 is
            // overwritten and the new path goes to position 0. The copy appended above is then
            // surplus at the end of the list and is removed again, so the list keeps its length.
            ChangeFileListIndex(menuMaxRecent - 1, path);
            if (list.size() > menuMaxRecent)
                list.removeLast();
        }
    }
    // Reached in all three cases, since even a path that was known may have changed its place.
    m_pImp->WriteConfigUrls();
}

void CMainFrame::OpenExistedFile(int index)
{
    // The test for a running picture batch is repeated here although the menu entry is off
    // meanwhile, because this method can also be called other than through the entry.
    if (m_pImp == nullptr || PictureBatchRuns())
        return;
    // value() gives an empty string for an index outside the list, so the check below covers a
    // wrong index as well as an empty path.
    const QString path = m_pImp->m_UrlList.value(index);
    if (path.isEmpty())
        return;
    // The list holds folders and album files side by side, told apart only by a trailing slash or
    // backslash. A folder stored without one would be opened as a file.
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        m_pImp->impFolderOpen(false, path, false);
    else
        m_pImp->OpenExistedFile(index, QString());
    // A chosen entry comes to the top whatever its open achieved.
    if (index != 0) {
        ChangeFileListIndex(index, QString());
        m_pImp->WriteConfigUrls();
    }
}
