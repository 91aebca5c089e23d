#include "mainwindow/CMainFrame.h"

#include <initializer_list>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CToolBar.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"

namespace {

// The File menu shows at most this many recent albums.
constexpr int menuMaxRecent = 10;

using menuSlotPtr = void (CMainFrame::*)();
using menuReceiverSlotPtr = void (CRepMenu::*)();

enum class menuRowKind { Item, Separator, Submenu, EndSubmenu };

// One row of a menu's table. A Submenu row opens a popup that takes the rows
// up to its EndSubmenu row.
struct menuRow {
    menuRowKind kind = menuRowKind::Item;
    // The menu text, or a submenu's title.
    const char* text = nullptr;
    // The tool tip and status text.
    const char* tip = nullptr;
    const char* shortcut = nullptr;
    const char* name = nullptr;
    menuSlotPtr slot = nullptr;
    // Items that go straight to the page-command receiver.
    menuReceiverSlotPtr receiverSlot = nullptr;
    const char* key = nullptr;
    // False while the command behind the item does not exist yet: the item
    // stays disabled rather than doing nothing.
    bool built = false;
};

menuRow menuItem(const char* text, const char* tip, const char* name, menuSlotPtr slot, const char* key, bool built,
                 const char* shortcut = nullptr)
{
    menuRow row;
    row.text = text;
    row.tip = tip;
    row.shortcut = shortcut;
    row.name = name;
    row.slot = slot;
    row.key = key;
    row.built = built;
    return row;
}

menuRow menuReceiverItem(const char* text, const char* name, menuReceiverSlotPtr slot, const char* key)
{
    menuRow row;
    row.text = text;
    row.tip = text;
    row.name = name;
    row.receiverSlot = slot;
    row.key = key;
    row.built = true;
    return row;
}

menuRow menuSubmenu(const char* title, const char* key, bool built)
{
    menuRow row;
    row.kind = menuRowKind::Submenu;
    row.text = title;
    row.key = key;
    row.built = built;
    return row;
}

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
    int last = 0;
    for (auto it = frame.m_MenuActions.cbegin(); it != frame.m_MenuActions.cend(); ++it)
        last = qMax(last, it.key());
    return last + 1;
}

int menuFileEntry(CMainFrame& frame, QAction* entry, const QString& key)
{
    const int id = menuNextId(frame);
    frame.m_MenuActions.insert(id, entry);
    if (!key.isEmpty())
        frame.m_MenuIdList.insert(key, id);
    return id;
}

QMenu* menuAddTop(CMainFrame& frame, const char* title, const char* key)
{
    auto* menu = new QMenu(CMainFrame::tr(title), &frame);
    frame.menuBar()->addMenu(menu);
    if (key != nullptr)
        menuFileEntry(frame, menu->menuAction(), QString::fromUtf8(key));
    return menu;
}

// Choosing an item is the bar's user activity (automatic flipping and an
// annotation edit end, the menu is brought up to date) and comes before the
// item's command: connected first, it runs first. The bar's own report of a
// choice arrives only after the command, when it would end an edit that the
// command has just begun.
void menuConnectChoice(CMainFrame& frame, QAction* entry)
{
    QObject::connect(entry, &QAction::triggered, &frame, [&frame, entry] { frame.slotMenuActivated(entry); });
}

QAction* menuAddItem(CMainFrame& frame, QMenu* menu, const menuRow& row)
{
    auto* action = new QAction(CMainFrame::tr(row.text), &frame);
    const QString tip = CMainFrame::tr(row.tip);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setObjectName(QString::fromLatin1(row.name));
    if (row.shortcut != nullptr)
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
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
    action->setEnabled(row.built);
    menu->addAction(action);
    if (row.key != nullptr)
        menuFileEntry(frame, action, QString::fromUtf8(row.key));
    return action;
}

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
            submenu->menuAction()->setEnabled(row.built);
            menuFileEntry(frame, submenu->menuAction(), QString::fromUtf8(row.key));
            open.append(submenu);
            break;
        }
        case menuRowKind::EndSubmenu:
            if (open.size() > 1)
                open.removeLast();
            break;
        case menuRowKind::Item:
            menuAddItem(frame, menu, row);
            break;
        }
    }
}

// The receiver held today may still be the bare one, whose commands are
// empty: an item that goes to it is offered only once the program's receiver
// declares that slot itself.
bool menuReceiverServes(const char* signature)
{
    const CRepMenu* receiver = CApplication::m_RepMenu;
    if (receiver == nullptr)
        return false;
    const QMetaObject& base = CRepMenu::staticMetaObject;
    return receiver->metaObject()->indexOfMethod(signature) >= base.methodCount();
}

bool menuAlbumOpen(const CMainFrame& frame)
{
    return frame.m_pContentProvider != nullptr && frame.m_pContentProvider->getOpfFile() != nullptr;
}

// Whether a face page takes new annotation boxes and pictures: a free-form
// or picture page.
bool menuTakesNewItems(CPageWidget* face)
{
    auto* page = qobject_cast<CPluginPageWidget*>(face);
    IPluginPageFactory* kind = page != nullptr ? page->PageFactory() : nullptr;
    return kind != nullptr && kind->GetSupportedMime() == kPtkMediaType;
}

QAction* menuEntry(const CMainFrame& frame, const char* key)
{
    return frame.MenuAction(frame.MenuId(QString::fromUtf8(key)));
}

void menuEnable(const CMainFrame& frame, const char* key, bool enabled)
{
    if (QAction* entry = menuEntry(frame, key))
        entry->setEnabled(enabled);
}

void menuCheck(const CMainFrame& frame, const char* key, bool checked)
{
    if (QAction* entry = menuEntry(frame, key)) {
        entry->setCheckable(true);
        entry->setChecked(checked);
    }
}

// The text of recent entry number (from 1) for path: the builder's entries
// have two blanks after the point, those the album commands add later one.
// A "&" in a path is shown, not taken for a mnemonic.
QString menuRecentLabel(int number, const QString& path, const char* separator)
{
    QString label = QString::number(number) + QLatin1String(separator) + path;
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return label;
}

// Appends recent entry position to the File menu, opening that position.
void menuAppendRecentEntry(CMainFrame& frame, QMenu* menu, int position, const QString& label)
{
    QAction* entry = menu->addAction(label);
    entry->setData(position);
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
    const int shown = qMin(int(paths.size()), menuMaxRecent);
    for (int i = 0; i < shown; ++i)
        menuAppendRecentEntry(frame, menu, i, menuRecentLabel(i + 1, paths.at(i), ".  "));
}

} // namespace

void CMainFrame::setupFileActions()
{
    // Highlighting anything in the bar ends automatic flipping and an
    // annotation edit, and brings that menu up to date; so does choosing an
    // item (menuConnectChoice).
    connect(menuBar(), &QMenuBar::hovered, this, &CMainFrame::slotMenuActivated, Qt::UniqueConnection);

    QMenu* menu = menuAddTop(*this, "&File", "File");
    menuAddRows(*this, menu,
                {
                    menuItem("&New Book", "New", "FileNew", &CMainFrame::slotFileNew, nullptr, true, "Ctrl+N"),
                    menuItem("&Open Book", "Open", "FileOpen", &CMainFrame::slotFileOpen, nullptr, true, "Ctrl+O"),
                    menuSeparator(),
                    menuItem("&Save", "Save", "FileSave", &CMainFrame::slotFileSave, "File-Save", false, "Ctrl+S"),
                    menuItem("Save &As...", "Save As", "FileSaveAs", &CMainFrame::slotFileSaveAs, "File-Save As", false,
                             "Ctrl+Shift+S"),
                    menuItem("&Print", "Print", "FilePrint", &CMainFrame::slotFilePrint, "File-Print", true, "Ctrl+P"),
                });
    menuAddRecentEntries(*this, menu);
    m_pFileMenu = menu;
}

void CMainFrame::setupFolderActions()
{
    QMenu* menu = menuAddTop(*this, "Fol&der", "Folder");
    menuAddRows(
        *this, menu,
        {
            menuItem("New Folder...", "New Folder...", "FolderNew", &CMainFrame::slotFolderNew, nullptr, true),
            menuItem("Open Folder...", "Open Folder...", "FolderOpen", &CMainFrame::slotFolderOpen, nullptr, true),
            menuItem("Delete Folder...", "Delete Folder...", "FolderDelete", &CMainFrame::slotFolderDelete, nullptr,
                     false),
            menuSeparator(),
            menuItem("Copy From...", "Copy From...", "FolderCopyFrom", &CMainFrame::slotFolderCopyFrom,
                     "Folder-Copy From", false),
            menuSubmenu("Save As", "Folder-Save As", false),
            menuItem("Left Page", "Left Page", "LeftPageSaveAs", &CMainFrame::slotLeftPageSaveAs,
                     "Folder-Save As-Left", false),
            menuItem("Right Page", "Right Page", "RightPageSaveAs", &CMainFrame::slotRightPageSaveAs,
                     "Folder-Save As-Right", false),
            menuEnd(),
            menuSubmenu("Move To", "Folder-Move To", false),
            menuItem("Left Page", "Left Page", "LeftPageMoveTo", &CMainFrame::slotLeftPageMoveTo,
                     "Folder-Move To-Left", false),
            menuItem("Right Page", "Right Page", "RightPageMoveTo", &CMainFrame::slotRightPageMoveTo,
                     "Folder-Move To-Right", false),
            menuEnd(),
            menuSubmenu("Rename", "Folder-Rename", false),
            menuItem("Left Page", "Left Page", "LeftPageRename", &CMainFrame::slotLeftPageRename,
                     "Folder-Rename-Left", false),
            menuItem("Right Page", "Right Page", "RightPageRename", &CMainFrame::slotRightPageRename,
                     "Folder-Rename-Right", false),
            menuEnd(),
            menuSubmenu("Delete", "Folder-Delete", false),
            menuItem("Left Page", "Left Page", "LeftPageDelete", &CMainFrame::slotLeftPageDelete,
                     "Folder-Delete-Left", false),
            menuItem("Right Page", "Right Page", "RightPageDelete", &CMainFrame::slotRightPageDelete,
                     "Folder-Delete-Right", false),
            menuEnd(),
        });
}

void CMainFrame::setupEditActions()
{
    QMenu* menu = menuAddTop(*this, "&Edit", "Edit");
    menuAddRows(
        *this, menu,
        {
            menuItem("Select Objects", "Select Objects", "EditSelectObject", &CMainFrame::slotEditSelectObjects,
                     "Edit-Select Objects", true),
            menuSubmenu("Batch", "Edit-Batch", false),
            menuSubmenu("Select", "Edit-Batch-Select", false),
            menuItem("Left Page", "Left Page", "EditLeftPageSelect", &CMainFrame::slotEditLeftPageSelect,
                     "Edit-Batch-Select-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageSelect", &CMainFrame::slotEditRightPageSelect,
                     "Edit-Batch-Select-Right", false),
            menuItem("All", "All", "EditAllSelect", &CMainFrame::slotEditAllSelect, "Edit-Batch-Select-All", false),
            menuEnd(),
            menuSubmenu("Deselect", "Edit-Batch-Deselect", false),
            menuItem("Left Page", "Left Page", "EditLeftPageDeselect", &CMainFrame::slotEditLeftPageDeselect,
                     "Edit-Batch-Deselect-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageDeselect", &CMainFrame::slotEditRightPageDeselect,
                     "Edit-Batch-Deselect-Right", false),
            menuItem("All", "All", "EditAllDeselect", &CMainFrame::slotEditAllDeselect, "Edit-Batch-Deselect-All",
                     false),
            menuEnd(),
            menuSeparator(),
            menuItem("Rotate...", "Rotate", "EditBatchRotate", &CMainFrame::slotEditBatchRotate, "Edit-Batch-Rotate",
                     false),
            menuItem("Size Change...", "Size Change", "EditBatchSizeChange", &CMainFrame::slotEditBatchSizeChange,
                     "Edit-Batch-Size", false),
            menuSeparator(),
            menuItem("Copy Files To...", "Copy Files To", "EditBatchCopyFilesTo",
                     &CMainFrame::slotEditBatchCopyFilesTo, "Edit-Batch-Copy", false),
            menuItem("Move Files To...", "Move Files To", "EditBatchMoveFilesTo",
                     &CMainFrame::slotEditBatchMoveFilesTo, "Edit-Batch-Move", false),
            menuItem("Delete Files", "Delete Files", "EditBatchDeleteFiles", &CMainFrame::slotEditBatchDeleteFiles,
                     "Edit-Batch-Delete", false),
            menuEnd(),
            menuSubmenu("Cut", "Edit-Cut", false),
            menuItem("Left Page", "Left Page", "EditLeftPageCut", &CMainFrame::slotEditLeftPageCut, "Edit-Cut-Left",
                     false),
            menuItem("Right Page", "Right Page", "EditRightPageCut", &CMainFrame::slotEditRightPageCut,
                     "Edit-Cut-Right", false),
            menuItem("Selection", "Selection", "EditSelectionCut", &CMainFrame::slotEditSelectionCut,
                     "Edit-Cut-Selection", false, "Ctrl+X"),
            menuEnd(),
            menuSubmenu("Copy", "Edit-Copy", false),
            menuItem("Left Page", "Left Page", "EditLeftPageCopy", &CMainFrame::slotEditLeftPageCopy,
                     "Edit-Copy-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageCopy", &CMainFrame::slotEditRightPageCopy,
                     "Edit-Copy-Right", false),
            menuItem("Selection", "Selection", "EditSelectionCopy", &CMainFrame::slotEditSelectionCopy,
                     "Edit-Copy-Selection", false, "Ctrl+C"),
            menuEnd(),
            menuItem("Paste", "Paste", "EditPaste", &CMainFrame::slotEditPaste, "Edit-Paste", false, "Ctrl+V"),
            menuSeparator(),
            menuSubmenu("Rotate", "Edit-Rotate", false),
            menuItem("Left Page -90\u00B0", "Left Page -90\u00B0", "EditLeftPageRotate-90",
                     &CMainFrame::slotEditLeftPageRotate_90, "Edit-Rotate-Left-90", false),
            menuItem("Left Page +90\u00B0", "Left Page +90\u00B0", "EditLeftPageRotate+90",
                     &CMainFrame::slotEditLeftPageRotate90, "Edit-Rotate-Left+90", false),
            menuItem("Left Page 180\u00B0", "Left Page 180\u00B0", "EditLeftPageRotate180",
                     &CMainFrame::slotEditLeftPageRotate180, "Edit-Rotate-Left 180", false),
            menuItem("Left Page...", "Left Page", "EditLeftPageRotate", &CMainFrame::slotEditLeftPageRotateAny,
                     "Edit-Rotate-Left", false),
            menuSeparator(),
            menuItem("Right Page -90\u00B0", "Right Page -90\u00B0", "EditRightPageRotate-90",
                     &CMainFrame::slotEditRightPageRotate_90, "Edit-Rotate-Right-90", false),
            menuItem("Right Page +90\u00B0", "Right Page +90\u00B0", "EditRightPageRotate+90",
                     &CMainFrame::slotEditRightPageRotate90, "Edit-Rotate-Right+90", false),
            menuItem("Right Page 180\u00B0", "Right Page 180\u00B0", "EditRightPageRotate180",
                     &CMainFrame::slotEditRightPageRotate180, "Edit-Rotate-Right 180", false),
            menuItem("Right Page...", "Right Page", "EditRightPageRotate", &CMainFrame::slotEditRightPageRotateAny,
                     "Edit-Rotate-Right", false),
            menuEnd(),
            menuSubmenu("Size Change", "Edit-Size Change", false),
            menuItem("Left Page", "Left Page", "EditLeftPageSizeChange", &CMainFrame::slotEditLeftPageSizeChange,
                     "Edit-Size Change-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageSizeChange", &CMainFrame::slotEditRightPageSizeChange,
                     "Edit-Size Change-Right", false),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Insert Annotation", "Edit-Insert Annotation", true),
            menuItem("Left Page", "Left Page", "EditLeftPageAnnotation", &CMainFrame::slotEditLeftPageAnnotation,
                     "Edit-Insert Annotation-Left", true),
            menuItem("Right Page", "Right Page", "EditRightPageAnnotation", &CMainFrame::slotEditRightPageAnnotation,
                     "Edit-Insert Annotation-Right", true),
            menuEnd(),
            menuSubmenu("Insert Image Object", "Edit-Insert Image", true),
            menuItem("Left Page", "Left Page", "EditLeftPageMultiMediaObject",
                     &CMainFrame::slotLeftPageMultiMediaObject, "Edit-Insert Image-Left", true),
            menuItem("Right Page", "Right Page", "EditRightPageMultiMediaObject",
                     &CMainFrame::slotRightPageMultiMediaObject, "Edit-Insert Image-Right", true),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Insert Page", "Edit-Insert Page", false),
            menuItem("Left Page", "Left Page", "EditLeftPageInsertPage", &CMainFrame::slotEditLeftPageInsertPage,
                     "Edit-Insert Page-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageInsertPage", &CMainFrame::slotEditRightPageInsertPage,
                     "Edit-Insert Page-Right", false),
            menuSeparator(),
            menuItem("Overview Page", "Overview Page", "EditInsertOverviewPage",
                     &CMainFrame::slotEditInsertOverviewPage, "Edit-Insert Page-Overview", false),
            menuItem("Contents Page", "Contents Page", "EditInsertContentsPage",
                     &CMainFrame::slotEditInsertContentsPage, "Edit-Insert Page-Contents", false),
            menuItem("Index", "Index", "EditInsertIndexPage", &CMainFrame::slotEditInsertIndexPage,
                     "Edit-Insert Page-Index", false),
            menuEnd(),
            menuSubmenu("Delete Page", "Edit-Delete Page", false),
            menuItem("Left Page", "Left Page", "EditDeleteLeftPage", &CMainFrame::slotEditDeleteLeftPage,
                     "Edit-Delete Page-Left", false),
            menuItem("Right Page", "Right Page", "EditDeleteRightPage", &CMainFrame::slotEditDeleteRightPage,
                     "Edit-Delete Page-Right", false),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Page Properties", "Edit-Page Properties", false),
            menuItem("Left Page", "Left Page", "EditLeftPageProperty", &CMainFrame::slotEditLeftPageProperty,
                     "Edit-Page Properties-Left", false),
            menuItem("Right Page", "Right Page", "EditRightPageProperty", &CMainFrame::slotEditRightPageProperty,
                     "Edit-Page Properties-Right", false),
            menuEnd(),
        });
}

void CMainFrame::setupViewActions()
{
    QMenu* menu = menuAddTop(*this, "&View", "View");
    menuAddRows(
        *this, menu,
        {
            menuSubmenu("Preview/Play", "View-Preview", true),
            menuItem("Left Page", "Left Page", "ViewLeftPagePreview", &CMainFrame::slotViewLeftPagePreview,
                     "View-Preview-Left", true),
            menuItem("Right Page", "Right Page", "ViewRightPagePreview", &CMainFrame::slotViewRightPagePreview,
                     "View-Preview-Right", true),
            menuEnd(),
            menuSubmenu("Information", "View-Information", false),
            menuItem("Left Page", "Left Page", "ViewLeftPageInformation", &CMainFrame::slotViewLeftPageInformation,
                     "View-Information-Left", false),
            menuItem("Right Page", "Right Page", "ViewRightPageInformation",
                     &CMainFrame::slotViewRightPageInformation, "View-Information-Right", false),
            menuEnd(),
            menuSeparator(),
            menuSubmenu("Entire Book", "View-Entire Book", false),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewEntire2PageMode", &CMainFrame::slotViewEntire2PageMode,
                     "View-Entire Book-2-Page", false),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewEntireCenterfoldMode",
                     &CMainFrame::slotViewEntireCenterfoldMode, "View-Entire Book-Centerfold", false),
            menuEnd(),
            menuSubmenu("Left Page", "View-Left Page", false),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewLeftPage2PageMode",
                     &CMainFrame::slotViewLeftPage2PageMode, "View-Left Page-2-Page", false),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewLeftPageCenterfoldMode",
                     &CMainFrame::slotViewLeftPageCenterfoldMode, "View-Left Page-Centerfold", false),
            menuEnd(),
            menuSubmenu("Right Page", "View-Right Page", false),
            menuItem("In 2-Page Mode", "In 2-Page Mode", "ViewRightPage2PageMode",
                     &CMainFrame::slotViewRightPage2PageMode, "View-Right Page-2-Page", false),
            menuItem("In Centerfold Mode", "In Centerfold Mode", "ViewRightPageCenterfoldMode",
                     &CMainFrame::slotViewRightPageCenterfoldMode, "View-Right Page-Centerfold", false),
            menuEnd(),
            menuSeparator(),
            menuItem("Refresh", "Refresh", "ViewRefresh", &CMainFrame::slotViewRefresh, "View-Refresh", false),
            menuSeparator(),
            menuItem("Toolbar", "Toolbar", "ViewToolbar", &CMainFrame::slotViewToolbar, "View-Toolbar", true),
        });
}

void CMainFrame::setupFlipToActions()
{
    QMenu* menu = menuAddTop(*this, "F&lip To", "Flip To");
    menuAddRows(*this, menu,
                {
                    menuReceiverItem("Overview", "FlipToOverview", &CRepMenu::FlipToOverview, "Flip To-Overview"),
                    menuReceiverItem("Contents", "FlipToContents", &CRepMenu::FlipToContent, "Flip To-Contents"),
                    menuReceiverItem("First Page", "FlipToFirstPage", &CRepMenu::FlipToFirstPage, "Flip To-First"),
                    menuReceiverItem("Index", "FlipToIndex", &CRepMenu::FlipToIndex, "Flip To-Index"),
                    menuSeparator(),
                    menuReceiverItem("Front Cover", "FlipToFrontCover", &CRepMenu::FlipToFrontCover,
                                     "Flip To-Front"),
                    menuReceiverItem("Back Cover", "FlipToBackCover", &CRepMenu::FlipToBackCover, "Flip To-Back"),
                    menuSeparator(),
                    menuItem("Undo", "Undo", "FlipToUndo", &CMainFrame::slotFlipToUndo, "Flip To-Undo", true),
                    menuItem("Redo", "Redo", "FlipToRedo", &CMainFrame::slotFlipToRedo, "Flip To-Redo", true),
                    menuSeparator(),
                    menuItem("Page No...", "Page No...", "FlipToPageNo", &CMainFrame::slotFlipToPageNo,
                             "Flip To-Page", false),
                    menuItem("File Name...", "File Name...", "FlipToFileName", &CMainFrame::slotFlipToFileName,
                             "Flip To-File", false),
                });
}

void CMainFrame::setupToolsActions()
{
    QMenu* menu = menuAddTop(*this, "&Tools", "Tools");
    menuAddRows(*this, menu,
                {
                    menuItem("Flipping Control...", "Flipping Control...", "ToolsFlippingControl",
                             &CMainFrame::slotToolsFlippingControl, "Tools-Control", false),
                    menuSeparator(),
                    menuItem("Auto Flipping", "Auto Flipping", "ToolsAutoFlipping", &CMainFrame::slotToolsAutoFlipping,
                             "Tools-Auto", false),
                    menuSeparator(),
                    menuItem("Keep Aspect Ratio when Resize Pictures", "Keep Aspect Ratio when Resize Pictures",
                             "ToolsKeepAspectRatio", &CMainFrame::slotToolsKeepAspectRatio, "Tools-Ratio", true),
                });
}

void CMainFrame::setupDiscwrightActions()
{
    QMenu* menu = menuAddTop(*this, "&Discwright", "Discwright");
    menuAddRows(*this, menu,
                {
                    menuItem("Create Album CD", "Create Album CD", "CreateAlbumCD", &CMainFrame::slotCreateAlbumCD,
                             "Discwright-AlbumCD", false),
                });
}

void CMainFrame::setupOptionsActions()
{
    QMenu* menu = menuAddTop(*this, "&Options", "Options");
    menuAddRows(*this, menu,
                {
                    menuItem("Enable Background Music", "Enable Background Music", "OptionsBackgroundMusic",
                             &CMainFrame::slotAudio, "Options-Background-Music", false),
                    menuItem("Set Auto Flipping...", "Set Auto Flipping...", "OptionsAutoFlipping",
                             &CMainFrame::slotOptionsAutoFlipping, "Options-Auto", false),
                    menuItem("Preferences...", "Preferences...", "Preferences", &CMainFrame::slotOptionsMoreOptions,
                             "Options-More", false),
                    menuSeparator(),
                    menuItem("Refresh Thumbnails", "Refresh Thumbnails", "OptionsRefreshThumbnails",
                             &CMainFrame::slotOptionsRefreshThumbnails, "Options-Thumbnails", true),
                });
}

void CMainFrame::setupHelpActions()
{
    // The Help menu is not filed: no refresh ever changes it.
    QMenu* menu = menuAddTop(*this, "&Help", nullptr);
    menuAddRows(*this, menu,
                {
                    menuItem("Contents", "Contents", "helpContents", &CMainFrame::slotHelpContents, nullptr, false,
                             "F1"),
                    menuSeparator(),
                    menuItem("More Information", "More Information", "helpMoreInformation",
                             &CMainFrame::slotHelpMoreInformation, nullptr, false),
                    menuItem("About", "About", "helpAbout", &CMainFrame::slotHelpAbout, nullptr, false),
                });
}

int CMainFrame::MenuId(const QString& key) const
{
    return m_MenuIdList.value(key, -1);
}

QAction* CMainFrame::MenuAction(int id) const
{
    return m_MenuActions.value(id, nullptr);
}

// Only the items whose commands exist are recomputed here; the others were
// disabled when built and stay so.
void CMainFrame::SetMenuState(int id)
{
    if (id <= 0)
        return;
    const bool album = menuAlbumOpen(*this);
    const bool albumInView = album && m_pFlipView != nullptr;

    if (id == MenuId(QStringLiteral("File"))) {
        menuEnable(*this, "File-Save", album);
        menuEnable(*this, "File-Save As", album);
        menuEnable(*this, "File-Print", album && menuReceiverServes("PrintAllPages()"));
    } else if (id == MenuId(QStringLiteral("View"))) {
        menuEnable(*this, "View-Toolbar", m_pToolBar != nullptr);
        menuCheck(*this, "View-Toolbar", m_pToolBar != nullptr && !m_pToolBar->isHidden());
        menuEnable(*this, "View-Preview", albumInView && menuReceiverServes("PreviewPlay()"));
    } else if (id == MenuId(QStringLiteral("View-Preview"))) {
        const bool preview = albumInView && menuReceiverServes("PreviewPlay()");
        menuEnable(*this, "View-Preview-Left", preview && m_pFlipView->LeftFacePageWidget() != nullptr);
        menuEnable(*this, "View-Preview-Right", preview && m_pFlipView->RightFacePageWidget() != nullptr);
    } else if (id == MenuId(QStringLiteral("Flip To"))) {
        menuEnable(*this, "Flip To-Overview", albumInView && menuReceiverServes("FlipToOverview()"));
        menuEnable(*this, "Flip To-Contents", albumInView && menuReceiverServes("FlipToContent()"));
        menuEnable(*this, "Flip To-First", albumInView && menuReceiverServes("FlipToFirstPage()"));
        menuEnable(*this, "Flip To-Index", albumInView && menuReceiverServes("FlipToIndex()"));
        menuEnable(*this, "Flip To-Front", albumInView && menuReceiverServes("FlipToFrontCover()"));
        menuEnable(*this, "Flip To-Back", albumInView && menuReceiverServes("FlipToBackCover()"));
        menuEnable(*this, "Flip To-Undo", albumInView && m_FlipToIndex > 0);
        menuEnable(*this, "Flip To-Redo",
                   albumInView && m_FlipToIndex >= 0 && m_FlipToIndex + 1 < int(m_FlipToList.size()));
    } else if (id == MenuId(QStringLiteral("Edit"))) {
        menuEnable(*this, "Edit-Select Objects", true);
        menuCheck(*this, "Edit-Select Objects", m_SelectObjects != 0);
        menuEnable(*this, "Edit-Insert Annotation", album);
        menuEnable(*this, "Edit-Insert Image", album);
    } else if (id == MenuId(QStringLiteral("Edit-Insert Annotation"))) {
        // The covers are free-form pages too.
        menuEnable(*this, "Edit-Insert Annotation-Left",
                   albumInView && menuTakesNewItems(m_pFlipView->LeftFacePageWidget()));
        menuEnable(*this, "Edit-Insert Annotation-Right",
                   albumInView && menuTakesNewItems(m_pFlipView->RightFacePageWidget()));
    } else if (id == MenuId(QStringLiteral("Edit-Insert Image"))) {
        menuEnable(*this, "Edit-Insert Image-Left",
                   albumInView && menuTakesNewItems(m_pFlipView->LeftFacePageWidget()));
        menuEnable(*this, "Edit-Insert Image-Right",
                   albumInView && menuTakesNewItems(m_pFlipView->RightFacePageWidget()));
    } else if (id == MenuId(QStringLiteral("Tools"))) {
        menuEnable(*this, "Tools-Ratio", true);
        menuCheck(*this, "Tools-Ratio", m_KeepAspectRatio == 1);
    } else if (id == MenuId(QStringLiteral("Options"))) {
        menuEnable(*this, "Options-Thumbnails", albumInView);
    }
}

void CMainFrame::RefreshMenus()
{
    for (const char* key : {"File", "Folder", "Edit", "View", "Flip To", "Tools", "Options"})
        SetMenuState(MenuId(QString::fromLatin1(key)));
}

void CMainFrame::slotMenuActivated(QAction* action)
{
    if (m_AutoFlip != 0)
        StopAutoFlipOnActivity();
    HideAnnotationByEvent();
    const int id = m_MenuActions.key(action, -1);
    if (id > 0)
        SetMenuState(id);
}

// ---------------------------------------------------------------- recent albums

void CMainFrame::ChangeFileListIndex(int index, const QString& newPath)
{
    if (m_pImp == nullptr || index < 0 || index >= m_pImp->m_UrlList.size())
        return;
    QStringList& list = m_pImp->m_UrlList;
    const QString top = newPath.isEmpty() ? list.at(index) : newPath;
    for (int k = index - 1; k >= 0; --k) {
        if (QAction* entry = MenuAction(m_MenuFileList.value(k + 1, -1)))
            entry->setText(menuRecentLabel(k + 2, list.at(k), ". "));
        list[k + 1] = list.at(k);
    }
    if (QAction* entry = MenuAction(m_MenuFileList.value(0, -1)))
        entry->setText(menuRecentLabel(1, top, ". "));
    list[0] = top;
}

void CMainFrame::AddFileToMenuFileList(const QString& path)
{
    if (m_pImp == nullptr || m_pFileMenu == nullptr || path.isEmpty())
        return;
    QStringList& list = m_pImp->m_UrlList;
    const int found = int(list.indexOf(path));
    if (found >= 0) {
        ChangeFileListIndex(found, QString());
    } else {
        list.append(path);
        const int shown = int(m_MenuFileList.size());
        if (shown < menuMaxRecent) {
            if (shown == 0)
                m_pFileMenu->addSeparator();
            menuAppendRecentEntry(*this, m_pFileMenu, shown, menuRecentLabel(shown + 1, path, ". "));
            if (shown > 0)
                ChangeFileListIndex(shown, QString());
        } else {
            ChangeFileListIndex(menuMaxRecent - 1, path);
            if (list.size() > menuMaxRecent)
                list.removeLast();
        }
    }
    m_pImp->WriteConfigUrls();
}

void CMainFrame::OpenExistedFile(int index)
{
    if (m_pImp == nullptr)
        return;
    const QString path = m_pImp->m_UrlList.value(index);
    if (path.isEmpty())
        return;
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
