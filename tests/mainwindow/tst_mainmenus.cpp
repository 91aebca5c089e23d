/*
 * Checks the main window's menu bar: which entries it holds, how they are labelled and keyed, when
 * they are on or checked, and what some of them do when triggered. One table of rows, built by
 * menusAddRows, feeds both the label test and the no-album test. Entries are reached either by
 * walking the popups by title or through the window's own key-to-id and id-to-action lookups, and
 * the two ways are compared. A state test first puts album, pages, lists or switches in place,
 * then refreshes the menus, then reads the actions, because the actions hold their old state until
 * a refresh. The receiver pointer, the batch lists and the clipboard pointer live outside the
 * window, so cleanup or a scope guard puts them back.
 */
#include "MainWindowFixture.h"
#include "testsupport/TestSupport.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMainFrame.h"
#include "mainwindow/CToolBar.h"
#include "model/CAttributeItem.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"

namespace {

// A receiver that serves the commands the menus send it and notes each one.
class MenusRecordingReceiver : public CRepMenu
{
    Q_OBJECT

public slots:
    // The overrides do nothing but append their own name, so a test can compare the whole list and
    // notice a wrong command, a second call or a missing one.
    void PreviewPlay() override { m_Calls << QStringLiteral("PreviewPlay"); }
    void FlipToFrontCover() override { m_Calls << QStringLiteral("FlipToFrontCover"); }
    void FlipToBackCover() override { m_Calls << QStringLiteral("FlipToBackCover"); }
    void FlipToOverview() override { m_Calls << QStringLiteral("FlipToOverview"); }
    void FlipToContent() override { m_Calls << QStringLiteral("FlipToContent"); }
    void FlipToFirstPage() override { m_Calls << QStringLiteral("FlipToFirstPage"); }
    void FlipToIndex() override { m_Calls << QStringLiteral("FlipToIndex"); }
    void PrintAllPages() override { m_Calls << QStringLiteral("PrintAllPages"); }

public:
    // Calls in the order they arrived. It starts empty with each receiver, and the tests make a
    // new receiver per run, so nothing carries over between rows.
    QStringList m_Calls;
};

// Builds the rotation labels: "Left Page -90" comes back with a degree sign after the 90. The sign
// is added by its code point, so the result does not hang on how the source file is encoded.
QString menusDegrees(const char* text)
{
    return QString::fromLatin1(text) + QChar(0x00B0);
}

// One row of the menu tables: an item, or a submenu entry when name is
// empty. path names the popups from the menu bar down, joined by " > ".
void menusRow(const QString& path, const QString& text, const QString& tip, const char* name, const char* shortcut,
              const char* key, bool albumless)
{
    // The row is named by its key, or by the object name when the item has no key: Save gives
    // "File-Save", New Book gives "FileNew". A submenu has no object name, so it needs a key or
    // its row would have an empty name.
    const QByteArray rowName = key[0] != '\0' ? QByteArray(key) : QByteArray(name);
    // The values must follow the order and types of the columns added in menusAddRows, since the
    // stream matches them by position: path, text, tip, name, shortcut, key, albumless.
    QTest::newRow(rowName.constData()) << path << text << tip << QString::fromLatin1(name)
                                       << QString::fromLatin1(shortcut) << QString::fromUtf8(key) << albumless;
}

// Takes ready-made strings, for the labels that menusDegrees builds. The shortcut comes last here
// so that it can be left out, while menusRow wants it before the key; the two are swapped in the
// call.
void menusItem(const char* path, const QString& text, const QString& tip, const char* name, const char* key,
               bool albumless, const char* shortcut = "")
{
    menusRow(QString::fromUtf8(path), text, tip, name, shortcut, key, albumless);
}

// Takes plain literals and hands them on as QString, which selects the overload above rather than
// this one again.
void menusItem(const char* path, const char* text, const char* tip, const char* name, const char* key, bool albumless,
               const char* shortcut = "")
{
    menusItem(path, QString::fromUtf8(text), QString::fromUtf8(tip), name, key, albumless, shortcut);
}

// The empty name is what marks the row as a submenu: menusEntry then searches by title, and the
// label test compares the title instead of tip and shortcut.
void menusSubmenu(const char* path, const char* title, const char* key, bool albumless)
{
    menusRow(QString::fromUtf8(path), QString::fromUtf8(title), QString(), "", "", key, albumless);
}

// Every item and submenu of the nine menus, as the menus show them.
void menusAddRows()
{
    // Columns are fetched by name, so a test may take just the ones it needs;
    // withoutAnAlbumOnlyTheAlbumlessItemsAreOn leaves out tip, shortcut and key.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("key");
    // The enabled state expected after a refresh with no album open and with every command on
    // offer.
    QTest::addColumn<bool>("albumless");

    // The empty key says the item is not filed in the window's id list. itemsShowTheirTextsAndKeys
    // then checks that no filed id leads to it, so giving such an item a key means changing its
    // row too.
    menusItem("&File", "&New Book", "New", "FileNew", "", true, "Ctrl+N");
    menusItem("&File", "&Open Book", "Open", "FileOpen", "", true, "Ctrl+O");
    menusItem("&File", "&Save", "Save", "FileSave", "File-Save", false, "Ctrl+S");
    menusItem("&File", "Save &As...", "Save As", "FileSaveAs", "File-Save As", false, "Ctrl+Shift+S");
    menusItem("&File", "&Print", "Print", "FilePrint", "File-Print", false, "Ctrl+P");

    menusItem("Fol&der", "New Folder...", "New Folder...", "FolderNew", "", true);
    menusItem("Fol&der", "Open Folder...", "Open Folder...", "FolderOpen", "", true);
    menusItem("Fol&der", "Delete Folder...", "Delete Folder...", "FolderDelete", "", true);
    menusItem("Fol&der", "Copy From...", "Copy From...", "FolderCopyFrom", "Folder-Copy From", false);
    // A submenu has a row of its own in its parent's path, and its items use that path with the
    // title added. Renaming a submenu therefore means changing the path of each row below it as
    // well.
    menusSubmenu("Fol&der", "Save As", "Folder-Save As", false);
    menusItem("Fol&der > Save As", "Left Page", "Left Page", "LeftPageSaveAs", "Folder-Save As-Left", false);
    menusItem("Fol&der > Save As", "Right Page", "Right Page", "RightPageSaveAs", "Folder-Save As-Right",
              false);
    menusSubmenu("Fol&der", "Move To", "Folder-Move To", false);
    menusItem("Fol&der > Move To", "Left Page", "Left Page", "LeftPageMoveTo", "Folder-Move To-Left", false);
    menusItem("Fol&der > Move To", "Right Page", "Right Page", "RightPageMoveTo", "Folder-Move To-Right",
              false);
    menusSubmenu("Fol&der", "Rename", "Folder-Rename", false);
    menusItem("Fol&der > Rename", "Left Page", "Left Page", "LeftPageRename", "Folder-Rename-Left", false);
    menusItem("Fol&der > Rename", "Right Page", "Right Page", "RightPageRename", "Folder-Rename-Right",
              false);
    menusSubmenu("Fol&der", "Delete", "Folder-Delete", false);
    menusItem("Fol&der > Delete", "Left Page", "Left Page", "LeftPageDelete", "Folder-Delete-Left", false);
    menusItem("Fol&der > Delete", "Right Page", "Right Page", "RightPageDelete", "Folder-Delete-Right",
              false);

    // The item turns a switch of the window rather than working on a page, and it is expected on
    // even with no album.
    menusItem("&Edit", "Select Objects", "Select Objects", "EditSelectObject", "Edit-Select Objects", true);
    menusSubmenu("&Edit", "Batch", "Edit-Batch", false);
    menusSubmenu("&Edit > Batch", "Select", "Edit-Batch-Select", false);
    menusItem("&Edit > Batch > Select", "Left Page", "Left Page", "EditLeftPageSelect", "Edit-Batch-Select-Left",
              false);
    menusItem("&Edit > Batch > Select", "Right Page", "Right Page", "EditRightPageSelect", "Edit-Batch-Select-Right",
              false);
    // On whenever its submenu is refreshed; the Batch entry is off.
    menusItem("&Edit > Batch > Select", "All", "All", "EditAllSelect", "Edit-Batch-Select-All", true);
    menusSubmenu("&Edit > Batch", "Deselect", "Edit-Batch-Deselect", false);
    menusItem("&Edit > Batch > Deselect", "Left Page", "Left Page", "EditLeftPageDeselect",
              "Edit-Batch-Deselect-Left", false);
    menusItem("&Edit > Batch > Deselect", "Right Page", "Right Page", "EditRightPageDeselect",
              "Edit-Batch-Deselect-Right", false);
    menusItem("&Edit > Batch > Deselect", "All", "All", "EditAllDeselect", "Edit-Batch-Deselect-All", false);
    // Text and tip are compared separately, and here they differ: the text ends in dots and the
    // tip does not. Other rows, such as "New Folder...", keep the dots in both.
    menusItem("&Edit > Batch", "Rotate...", "Rotate", "EditBatchRotate", "Edit-Batch-Rotate", false);
    menusItem("&Edit > Batch", "Size Change...", "Size Change", "EditBatchSizeChange", "Edit-Batch-Size",
              false);
    menusItem("&Edit > Batch", "Copy Files To...", "Copy Files To", "EditBatchCopyFilesTo", "Edit-Batch-Copy",
              false);
    menusItem("&Edit > Batch", "Move Files To...", "Move Files To", "EditBatchMoveFilesTo", "Edit-Batch-Move",
              false);
    menusItem("&Edit > Batch", "Delete Files", "Delete Files", "EditBatchDeleteFiles", "Edit-Batch-Delete",
              false);
    menusSubmenu("&Edit", "Cut", "Edit-Cut", false);
    menusItem("&Edit > Cut", "Left Page", "Left Page", "EditLeftPageCut", "Edit-Cut-Left", false);
    menusItem("&Edit > Cut", "Right Page", "Right Page", "EditRightPageCut", "Edit-Cut-Right", false);
    menusItem("&Edit > Cut", "Selection", "Selection", "EditSelectionCut", "Edit-Cut-Selection", false,
              "Ctrl+X");
    menusSubmenu("&Edit", "Copy", "Edit-Copy", false);
    menusItem("&Edit > Copy", "Left Page", "Left Page", "EditLeftPageCopy", "Edit-Copy-Left", false);
    menusItem("&Edit > Copy", "Right Page", "Right Page", "EditRightPageCopy", "Edit-Copy-Right", false);
    menusItem("&Edit > Copy", "Selection", "Selection", "EditSelectionCopy", "Edit-Copy-Selection", false,
              "Ctrl+C");
    menusItem("&Edit", "Paste", "Paste", "EditPaste", "Edit-Paste", false, "Ctrl+V");
    menusSubmenu("&Edit", "Rotate", "Edit-Rotate", false);
    // The angle is part of the object name and of the key, which keeps this item apart from the
    // plain "Left Page..." item below with the key "Edit-Rotate-Left". Note the spelling of the
    // third one, "Edit-Rotate-Left 180", with a space where the others have a sign.
    menusItem("&Edit > Rotate", menusDegrees("Left Page -90"), menusDegrees("Left Page -90"), "EditLeftPageRotate-90",
              "Edit-Rotate-Left-90", false);
    menusItem("&Edit > Rotate", menusDegrees("Left Page +90"), menusDegrees("Left Page +90"), "EditLeftPageRotate+90",
              "Edit-Rotate-Left+90", false);
    menusItem("&Edit > Rotate", menusDegrees("Left Page 180"), menusDegrees("Left Page 180"), "EditLeftPageRotate180",
              "Edit-Rotate-Left 180", false);
    menusItem("&Edit > Rotate", "Left Page...", "Left Page", "EditLeftPageRotate", "Edit-Rotate-Left", false);
    menusItem("&Edit > Rotate", menusDegrees("Right Page -90"), menusDegrees("Right Page -90"),
              "EditRightPageRotate-90", "Edit-Rotate-Right-90", false);
    menusItem("&Edit > Rotate", menusDegrees("Right Page +90"), menusDegrees("Right Page +90"),
              "EditRightPageRotate+90", "Edit-Rotate-Right+90", false);
    menusItem("&Edit > Rotate", menusDegrees("Right Page 180"), menusDegrees("Right Page 180"),
              "EditRightPageRotate180", "Edit-Rotate-Right 180", false);
    menusItem("&Edit > Rotate", "Right Page...", "Right Page", "EditRightPageRotate", "Edit-Rotate-Right",
              false);
    menusSubmenu("&Edit", "Size Change", "Edit-Size Change", false);
    menusItem("&Edit > Size Change", "Left Page", "Left Page", "EditLeftPageSizeChange", "Edit-Size Change-Left",
              false);
    menusItem("&Edit > Size Change", "Right Page", "Right Page", "EditRightPageSizeChange", "Edit-Size Change-Right",
              false);
    menusSubmenu("&Edit", "Insert Annotation", "Edit-Insert Annotation", false);
    menusItem("&Edit > Insert Annotation", "Left Page", "Left Page", "EditLeftPageAnnotation",
              "Edit-Insert Annotation-Left", false);
    menusItem("&Edit > Insert Annotation", "Right Page", "Right Page", "EditRightPageAnnotation",
              "Edit-Insert Annotation-Right", false);
    menusSubmenu("&Edit", "Insert Image Object", "Edit-Insert Image", false);
    menusItem("&Edit > Insert Image Object", "Left Page", "Left Page", "EditLeftPageMultiMediaObject",
              "Edit-Insert Image-Left", false);
    menusItem("&Edit > Insert Image Object", "Right Page", "Right Page", "EditRightPageMultiMediaObject",
              "Edit-Insert Image-Right", false);
    menusSubmenu("&Edit", "Insert Page", "Edit-Insert Page", false);
    // No album has no pages: pages may be inserted, but the Insert Page entry
    // is off.
    menusItem("&Edit > Insert Page", "Left Page", "Left Page", "EditLeftPageInsertPage", "Edit-Insert Page-Left",
              true);
    menusItem("&Edit > Insert Page", "Right Page", "Right Page", "EditRightPageInsertPage", "Edit-Insert Page-Right",
              true);
    // Unlike the left and right items above, the three special pages are expected off without an
    // album.
    menusItem("&Edit > Insert Page", "Overview Page", "Overview Page", "EditInsertOverviewPage",
              "Edit-Insert Page-Overview", false);
    menusItem("&Edit > Insert Page", "Contents Page", "Contents Page", "EditInsertContentsPage",
              "Edit-Insert Page-Contents", false);
    menusItem("&Edit > Insert Page", "Index", "Index", "EditInsertIndexPage", "Edit-Insert Page-Index",
              false);
    menusSubmenu("&Edit", "Delete Page", "Edit-Delete Page", false);
    menusItem("&Edit > Delete Page", "Left Page", "Left Page", "EditDeleteLeftPage", "Edit-Delete Page-Left",
              false);
    menusItem("&Edit > Delete Page", "Right Page", "Right Page", "EditDeleteRightPage", "Edit-Delete Page-Right",
              false);
    menusSubmenu("&Edit", "Page Properties", "Edit-Page Properties", false);
    menusItem("&Edit > Page Properties", "Left Page", "Left Page", "EditLeftPageProperty",
              "Edit-Page Properties-Left", false);
    menusItem("&Edit > Page Properties", "Right Page", "Right Page", "EditRightPageProperty",
              "Edit-Page Properties-Right", false);

    menusSubmenu("&View", "Preview/Play", "View-Preview", false);
    menusItem("&View > Preview/Play", "Left Page", "Left Page", "ViewLeftPagePreview", "View-Preview-Left",
              false);
    menusItem("&View > Preview/Play", "Right Page", "Right Page", "ViewRightPagePreview", "View-Preview-Right",
              false);
    menusSubmenu("&View", "Information", "View-Information", false);
    menusItem("&View > Information", "Left Page", "Left Page", "ViewLeftPageInformation", "View-Information-Left",
              false);
    menusItem("&View > Information", "Right Page", "Right Page", "ViewRightPageInformation", "View-Information-Right",
              false);
    menusSubmenu("&View", "Entire Book", "View-Entire Book", false);
    menusItem("&View > Entire Book", "In 2-Page Mode", "In 2-Page Mode", "ViewEntire2PageMode",
              "View-Entire Book-2-Page", false);
    menusItem("&View > Entire Book", "In Centerfold Mode", "In Centerfold Mode", "ViewEntireCenterfoldMode",
              "View-Entire Book-Centerfold", false);
    menusSubmenu("&View", "Left Page", "View-Left Page", false);
    menusItem("&View > Left Page", "In 2-Page Mode", "In 2-Page Mode", "ViewLeftPage2PageMode",
              "View-Left Page-2-Page", false);
    menusItem("&View > Left Page", "In Centerfold Mode", "In Centerfold Mode", "ViewLeftPageCenterfoldMode",
              "View-Left Page-Centerfold", false);
    menusSubmenu("&View", "Right Page", "View-Right Page", false);
    menusItem("&View > Right Page", "In 2-Page Mode", "In 2-Page Mode", "ViewRightPage2PageMode",
              "View-Right Page-2-Page", false);
    menusItem("&View > Right Page", "In Centerfold Mode", "In Centerfold Mode", "ViewRightPageCenterfoldMode",
              "View-Right Page-Centerfold", false);
    menusItem("&View", "Refresh", "Refresh", "ViewRefresh", "View-Refresh", false);
    // Showing or hiding the toolbar needs no album, so this is the one item of the View menu
    // expected on without one.
    menusItem("&View", "Toolbar", "Toolbar", "ViewToolbar", "View-Toolbar", true);

    // Texts such as "Contents" and "Index" occur in other menus too. The path and the object name
    // tell the rows apart, never the text alone.
    menusItem("F&lip To", "Overview", "Overview", "FlipToOverview", "Flip To-Overview", false);
    menusItem("F&lip To", "Contents", "Contents", "FlipToContents", "Flip To-Contents", false);
    menusItem("F&lip To", "First Page", "First Page", "FlipToFirstPage", "Flip To-First", false);
    menusItem("F&lip To", "Index", "Index", "FlipToIndex", "Flip To-Index", false);
    menusItem("F&lip To", "Front Cover", "Front Cover", "FlipToFrontCover", "Flip To-Front", false);
    menusItem("F&lip To", "Back Cover", "Back Cover", "FlipToBackCover", "Flip To-Back", false);
    menusItem("F&lip To", "Undo", "Undo", "FlipToUndo", "Flip To-Undo", false);
    menusItem("F&lip To", "Redo", "Redo", "FlipToRedo", "Flip To-Redo", false);
    menusItem("F&lip To", "Page No...", "Page No...", "FlipToPageNo", "Flip To-Page", false);
    menusItem("F&lip To", "File Name...", "File Name...", "FlipToFileName", "Flip To-File", false);

    menusItem("&Tools", "Flipping Control...", "Flipping Control...", "ToolsFlippingControl", "Tools-Control",
              false);
    menusItem("&Tools", "Auto Flipping", "Auto Flipping", "ToolsAutoFlipping", "Tools-Auto", false);
    menusItem("&Tools", "Keep Aspect Ratio when Resize Pictures", "Keep Aspect Ratio when Resize Pictures",
              "ToolsKeepAspectRatio", "Tools-Ratio", true);

    menusItem("&Discwright", "Create Album CD", "Create Album CD", "CreateAlbumCD", "Discwright-AlbumCD",
              true);

    menusItem("&Options", "Enable Background Music", "Enable Background Music", "OptionsBackgroundMusic",
              "Options-Background-Music", false);
    menusItem("&Options", "Set Auto Flipping...", "Set Auto Flipping...", "OptionsAutoFlipping", "Options-Auto",
              false);
    menusItem("&Options", "Preferences...", "Preferences...", "Preferences", "Options-More", false);
    menusItem("&Options", "Refresh Thumbnails", "Refresh Thumbnails", "OptionsRefreshThumbnails",
              "Options-Thumbnails", false);

    // The Help items have no keys and the Help menu itself is not filed either, so no refresh by
    // id reaches them.
    menusItem("&Help", "Contents", "Contents", "helpContents", "", true, "F1");
    menusItem("&Help", "More Information", "More Information", "helpMoreInformation", "", true);
    menusItem("&Help", "About", "About", "helpAbout", "", true);
}

// The popup that path names, from the menu bar down; null when missing.
QMenu* menusPopup(CMainFrame* frame, const QString& path)
{
    // Goes down one level per title. For "&Edit > Batch > Select" it finds Edit in the bar, then
    // Batch in Edit's popup, then Select in Batch's popup, and returns that last popup.
    QList<QAction*> entries = frame->menuBar()->actions();
    QMenu* popup = nullptr;
    for (const QString& title : path.split(QStringLiteral(" > "))) {
        // Emptied at each level, so a title that is not found ends in null and not in the popup of
        // the level above.
        popup = nullptr;
        for (QAction* entry : entries) {
            // Only entries that open a popup count, and the comparison takes the text with its
            // ampersand, so the path has to say "Fol&der" and not "Folder".
            if (entry->menu() != nullptr && entry->text() == title) {
                popup = entry->menu();
                break;
            }
        }
        if (popup == nullptr)
            return nullptr;
        // The next title is looked for among the entries of the popup just found.
        entries = popup->actions();
    }
    return popup;
}

// The row's entry: the item by its object name, or the submenu's entry by its
// title, in the popup of the row's path.
QAction* menusEntry(CMainFrame* frame, const QString& path, const QString& text, const QString& name)
{
    // Null covers both a missing popup and a missing entry; the callers check for it before they
    // read anything.
    QMenu* popup = menusPopup(frame, path);
    if (popup == nullptr)
        return nullptr;
    for (QAction* entry : popup->actions()) {
        // An item is found by object name and not by text, so a wrong text shows up in the
        // caller's comparison with both values printed, rather than as an entry that cannot be
        // found.
        if (name.isEmpty() ? (entry->menu() != nullptr && entry->text() == text) : entry->objectName() == name)
            return entry;
    }
    return nullptr;
}

// The way the window itself finds an entry: from key to id, then from id to action. It does not
// depend on where the entry sits in the popups.
QAction* menusByKey(CMainFrame* frame, const char* key)
{
    return frame->MenuAction(frame->MenuId(QString::fromUtf8(key)));
}

// Runs the refresh of every top menu and submenu, as highlighting each would.
void menusRefreshAll(CMainFrame* frame)
{
    // The list holds the ids of plain items as well as those of menus. Passing them all is
    // harmless, because an id that is not a menu's or a submenu's changes nothing, which
    // aRefreshKeepsToItsMenu checks on examples.
    for (int id : frame->m_MenuIdList)
        frame->SetMenuState(id);
}

} // namespace

// QObject has to stay the first base, as moc requires. The private slots are the tests; a slot
// whose name ends in _data fills the table for the one it is named after, and init and cleanup run
// around each row, so each row gets its own set-up.
class TestMainMenus : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of two pictures, opened in the window.
    void openAlbum()
    {
        // A failed check here returns from this helper and not from the test that called it; the
        // test is marked as failed but its remaining lines still run.
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        QVERIFY(m_Frame->m_pContentProvider->getOpfFile() != nullptr);
    }

    // The File menu built again from the recent-album list as it is now.
    void rebuildFileMenu()
    {
        // The bar and the three lists are emptied first, so that whatever a test finds afterwards
        // belongs to the new menu. A test that wants certain recent albums must set the album list
        // before it calls this, since the entries are made during the build.
        m_Frame->menuBar()->clear();
        m_Frame->m_MenuIdList.clear();
        m_Frame->m_MenuActions.clear();
        m_Frame->m_MenuFileList.clear();
        m_Frame->setupFileActions();
    }

    // Puts a receiver in the program's place until the test ends.
    void useReceiver(CRepMenu* receiver)
    {
        // The window's own receiver is remembered on the first call only. A second call in the
        // same test would otherwise store the lent one and lose the pointer that cleanup has to
        // put back.
        if (m_OwnReceiver == nullptr)
            m_OwnReceiver = CApplication::m_RepMenu;
        CApplication::m_RepMenu = receiver;
    }

    // Null while the window's own receiver is in place, which is also how cleanup knows that there
    // is nothing to put back.
    CRepMenu* m_OwnReceiver = nullptr;

private slots:
    // Runs once for the whole class, while init and cleanup below run for each test and each row
    // of its table.
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }

    void cleanup()
    {
        // The batch lists are static and outlive the window, and tests put contents of the open
        // album into them. They are emptied before TearDown so that no later test starts with
        // pages of an album that is gone.
        CBatch::Clear();
        // The window deletes the receiver it made, not one a test lent it.
        if (m_OwnReceiver != nullptr)
            CApplication::m_RepMenu = m_OwnReceiver;
        // Reset for the next test, whose window brings its own receiver. All this comes before
        // TearDown, because a lent receiver is a local of the test and no longer exists by now;
        // the pointer must not lead to it when the window goes.
        m_OwnReceiver = nullptr;
        TearDown();
    }

    void menuBarHoldsTheNineMenus()
    {
        // Read from the bar in order, so a menu that has moved fails as much as one that is
        // missing or renamed. The ampersands are part of the comparison.
        QStringList titles;
        for (QAction* entry : m_Frame->menuBar()->actions())
            titles << entry->text();
        QCOMPARE(titles, QStringList({"&File", "Fol&der", "&Edit", "&View", "F&lip To", "&Tools", "&Discwright",
                                      "&Options", "&Help"}));
        // Each filed top menu is its entry in the bar; Help is not filed.
        const QList<QAction*> bar = m_Frame->menuBar()->actions();
        // In the order of the bar, because the loop uses one index for both lists. There are eight
        // keys for nine menus, so the last entry, Help, is not reached by the loop and is checked
        // after it.
        const QStringList keys{"File", "Folder", "Edit", "View", "Flip To", "Tools", "Discwright", "Options"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(m_Frame->MenuAction(m_Frame->MenuId(keys.at(i))), bar.at(i));
        // An unknown key gives -1, so this is how an unfiled menu shows.
        QCOMPARE(m_Frame->MenuId(QStringLiteral("Help")), -1);
    }

    void everyKeyIsFiledOnceOnItsOwnEntry()
    {
        // The sets drop duplicates: if two keys shared an id or an action, the set would come out
        // smaller than the list, and the comparison with 113 would fail.
        QMap<QString, int> perMenu;
        QSet<int> ids;
        QSet<QAction*> entries;
        for (auto it = m_Frame->m_MenuIdList.cbegin(); it != m_Frame->m_MenuIdList.cend(); ++it) {
            // The part before the first hyphen names the menu: "Edit-Cut-Left" gives "Edit", and
            // "Flip To-Page" gives "Flip To".
            QString menu = it.key().section(QLatin1Char('-'), 0, 0);
            // The keys of the Folder menu are counted together with those of the File menu.
            if (menu == QLatin1String("Folder"))
                menu = QStringLiteral("File");
            ++perMenu[menu];
            ids.insert(it.value());
            QAction* entry = m_Frame->MenuAction(it.value());
            // Reports the key itself, since the loop runs over all keys within one test and a bare
            // failure would not say which one has no entry.
            QVERIFY2(entry != nullptr, qPrintable(it.key()));
            entries.insert(entry);
        }
        // The sum of the counts below: 18 + 55 + 18 + 11 + 4 + 2 + 5. Adding or removing a filed
        // entry changes this total in three places, the count of its menu and a row in
        // menusAddRows.
        QCOMPARE(m_Frame->m_MenuIdList.size(), 113);
        QCOMPARE(ids.size(), 113);
        QCOMPARE(entries.size(), 113);
        QCOMPARE(perMenu.value(QStringLiteral("File")), 18);
        QCOMPARE(perMenu.value(QStringLiteral("Edit")), 55);
        QCOMPARE(perMenu.value(QStringLiteral("View")), 18);
        QCOMPARE(perMenu.value(QStringLiteral("Flip To")), 11);
        // Each count includes the menu's own key. Tools has three items and comes to 4, Discwright
        // has one and comes to 2.
        QCOMPARE(perMenu.value(QStringLiteral("Tools")), 4);
        QCOMPARE(perMenu.value(QStringLiteral("Discwright")), 2);
        QCOMPARE(perMenu.value(QStringLiteral("Options")), 5);
        QVERIFY(!perMenu.contains(QStringLiteral("Help")));
    }

    // One test row per menu entry, so an entry with a wrong label is reported by its key and does
    // not hide the others.
    void itemsShowTheirTextsAndKeys_data() { menusAddRows(); }
    void itemsShowTheirTextsAndKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, name);
        QFETCH(QString, shortcut);
        QFETCH(QString, key);
        // The popup path is part of the search, so an entry in the wrong menu is not found and
        // fails at the next line.
        QAction* entry = menusEntry(m_Frame, path, text, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(), text);
        if (name.isEmpty()) {
            // A submenu's title is shown as it is.
            QCOMPARE(entry->menu()->title(), text);
        } else {
            QCOMPARE(entry->toolTip(), tip);
            QCOMPARE(entry->statusTip(), tip);
            // The portable form is read alike on each platform and in each language, so "Ctrl+S"
            // means the same key sequence wherever the test runs.
            QCOMPARE(entry->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
            // The line above sees just the first shortcut. The count catches a second one added
            // beside it, and also an item that should have none.
            QCOMPARE(entry->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
        }
        if (key.isEmpty()) {
            // For an item without a key: none of the filed ids may lead to it.
            for (int id : m_Frame->m_MenuIdList)
                QVERIFY(m_Frame->MenuAction(id) != entry);
        } else {
            // The entry found by walking the popups must be the very action filed under the key,
            // not a second one with the same text.
            QCOMPARE(m_Frame->MenuAction(m_Frame->MenuId(key)), entry);
        }
    }

    // The rules alone, without an album: only what needs none is on.
    void withoutAnAlbumOnlyTheAlbumlessItemsAreOn_data() { menusAddRows(); }
    void withoutAnAlbumOnlyTheAlbumlessItemsAreOn()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, albumless);
        // With a receiver that serves its commands and the rest offered as well, no item is off
        // merely because nothing answers it. What remains is the rule about the album.
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        OfferAllCommands();
        // Everything is turned on first, so an item that ends up off was turned off by the
        // refresh. The Help items, which no refresh reaches, simply stay on, as their rows expect.
        for (QAction* entry : m_Frame->findChildren<QAction*>())
            entry->setEnabled(true);
        menusRefreshAll(m_Frame);
        QAction* entry = menusEntry(m_Frame, path, text, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->isEnabled(), albumless);
    }

    // The rules alone, by scenario: an item's enabled state and, where the
    // row says, its check mark (-1: not looked at).
    void rulesFollowTheAlbum_data()
    {
        // The scenario is only a name here. rulesFollowTheAlbum compares these texts to decide
        // what to set up, so a changed spelling must be changed there too, or the row runs against
        // the plain front cover.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("checked");
        // Adds one row per key, all with the same scenario and the same expected mark. The row
        // name joins both, as in "front cover: File-Save", so the same key may appear under
        // several scenarios.
        auto rows = [](const char* scenario, std::initializer_list<std::pair<const char*, bool>> keys,
                       int checked = -1) {
            for (const auto& [key, enabled] : keys)
                QTest::addRow("%s: %s", scenario, key) << QString::fromLatin1(scenario) << QString::fromUtf8(key)
                                                       << enabled << checked;
        };
        // The album rests closed on its front cover, a free-form page, on the
        // right.
        rows("front cover", {{"File-Save", true}, {"File-Print", true}, {"Folder-Copy From", true},
                             {"Folder-Save As", false}, {"Folder-Move To", false}, {"Folder-Rename", false},
                             {"Folder-Delete", false}, {"Edit-Batch", true}, {"Edit-Cut", false},
                             {"Edit-Copy", false}, {"Edit-Paste", false}, {"Edit-Rotate", false},
                             {"Edit-Size Change", false}, {"Edit-Insert Annotation", true},
                             {"Edit-Insert Image", true}, {"Edit-Insert Page", false}, {"Edit-Delete Page", false},
                             {"Edit-Page Properties", true}, {"Edit-Insert Annotation-Left", false},
                             {"Edit-Insert Annotation-Right", true}, {"Edit-Insert Image-Left", false},
                             {"Edit-Insert Image-Right", true}, {"Edit-Page Properties-Left", false},
                             {"Edit-Page Properties-Right", true}, {"Edit-Delete Page-Right", false},
                             {"Edit-Insert Page-Overview", true}, {"View-Preview-Left", false},
                             {"View-Preview-Right", true}, {"View-Refresh", true}, {"Flip To-Front", true},
                             {"Flip To-Page", true}, {"Tools-Control", true}, {"Tools-Auto", true},
                             {"Options-More", true}, {"Options-Thumbnails", true}});
        // The same scenario again, split off because the mark applies to all keys of one call.
        // These are the switches as a new window and album have them: selecting and music off,
        // toolbar and aspect ratio on.
        rows("front cover", {{"Edit-Select Objects", true}, {"Options-Background-Music", true}}, 0);
        rows("front cover", {{"View-Toolbar", true}, {"Tools-Ratio", true}}, 1);
        // Every pair has its right item alone; the face pairs both, but for
        // the information on a file, which the overview page has none of.
        rows("overview and picture",
             {{"Folder-Save As-Left", false}, {"Folder-Save As-Right", true}, {"Folder-Delete-Left", false},
              {"Folder-Delete-Right", true}, {"Edit-Cut-Left", false}, {"Edit-Cut-Right", true},
              {"Edit-Copy-Left", false}, {"Edit-Copy-Right", true}, {"Edit-Rotate-Left-90", false},
              {"Edit-Rotate-Right-90", true}, {"Edit-Rotate-Left", false}, {"Edit-Rotate-Right", true},
              {"Edit-Size Change-Left", false}, {"Edit-Size Change-Right", true},
              {"Edit-Insert Annotation-Left", false}, {"Edit-Insert Annotation-Right", true},
              {"Edit-Insert Page-Left", false}, {"Edit-Insert Page-Right", true},
              {"Edit-Batch-Select-Left", false}, {"Edit-Batch-Select-Right", true}, {"View-Preview-Left", true},
              {"View-Preview-Right", true}, {"View-Information-Left", false}, {"View-Information-Right", true},
              {"Edit-Delete Page-Left", true}, {"Edit-Delete Page-Right", true},
              {"Edit-Page Properties-Left", true}, {"Edit-Page Properties-Right", true},
              {"Edit-Cut-Selection", false}, {"Edit-Copy-Selection", false}, {"Edit-Cut", true},
              {"Edit-Insert Page", true}});
        // Only pictures turn.
        rows("free-form and picture",
             {{"Edit-Rotate-Left-90", false}, {"Edit-Rotate-Right-90", true}, {"Edit-Rotate-Left+90", false},
              {"Edit-Rotate-Right+90", true}, {"Edit-Rotate-Left 180", false}, {"Edit-Rotate-Right 180", true},
              {"Edit-Rotate-Left", false}, {"Edit-Rotate-Right", true}, {"Edit-Cut-Left", true},
              {"Edit-Cut-Right", true}, {"Edit-Copy-Left", true}, {"Edit-Copy-Right", true},
              {"Edit-Size Change-Left", true}, {"Edit-Size Change-Right", true}, {"Folder-Rename-Left", true},
              {"Folder-Rename-Right", true}, {"Edit-Batch-Select-Left", true}, {"Edit-Batch-Select-Right", true},
              {"Edit-Batch-Deselect-Left", false}, {"Edit-Batch-Deselect-Right", false},
              {"Edit-Cut-Selection", false}});
        // The counterpart of the last row above: the same two pages, and only the selected item
        // makes Cut and Copy Selection available.
        rows("selected item on the free-form page", {{"Edit-Cut-Selection", true}, {"Edit-Copy-Selection", true}});
        // Select and Deselect mirror each other per page: the selected left page can only be
        // deselected, the right one only selected. One selected page is enough for the commands
        // that work on the batch.
        rows("left page batch-selected",
             {{"Edit-Batch-Select-Left", false}, {"Edit-Batch-Select-Right", true},
              {"Edit-Batch-Select-All", true}, {"Edit-Batch-Deselect", true}, {"Edit-Batch-Deselect-Left", true},
              {"Edit-Batch-Deselect-Right", false}, {"Edit-Batch-Deselect-All", true}, {"Edit-Batch-Rotate", true},
              {"Edit-Batch-Size", true}, {"Edit-Batch-Copy", true}, {"Edit-Batch-Move", true},
              {"Edit-Batch-Delete", true}});
        // With an empty batch selecting is still offered, but deselecting and the commands on the
        // batch are not.
        rows("nothing batch-selected",
             {{"Edit-Batch-Select", true}, {"Edit-Batch-Select-All", true}, {"Edit-Batch-Deselect", false},
              {"Edit-Batch-Deselect-All", false}, {"Edit-Batch-Rotate", false}, {"Edit-Batch-Size", false},
              {"Edit-Batch-Copy", false}, {"Edit-Batch-Move", false}, {"Edit-Batch-Delete", false}});
        // Paste has three sources that each suffice alone: an item on the clipboard, a copied page
        // and a cut page. Each scenario fills just one of them.
        rows("only a copied page item", {{"Edit-Paste", true}});
        rows("a copied page", {{"Edit-Paste", true}});
        rows("a cut page", {{"Edit-Paste", true}});
        // Pages go into an album without any, beside its special pages too.
        rows("album without pages",
             {{"Edit-Insert Page-Left", true}, {"Edit-Insert Page-Right", true}, {"Edit-Cut-Left", false},
              {"Edit-Cut-Right", false}});
        // The test marks the right page as a centerfold and leaves the left one alone. So the left
        // page shows its mark at 2-page mode and the right page at centerfold mode, and the two
        // opposite items below show none.
        rows("pictures", {{"View-Left Page-2-Page", true}, {"View-Right Page-Centerfold", true}}, 1);
        rows("pictures", {{"View-Left Page-Centerfold", true}, {"View-Right Page-2-Page", true}}, 0);
        rows("music on", {{"Options-Background-Music", true}}, 1);
        // The switch on with no music to play shows as off.
        rows("music on, nothing to play", {{"Options-Background-Music", true}}, 0);
        // Each switch is turned once from its starting state, so these marks are the reverse of
        // those expected for the front cover.
        rows("switches turned", {{"Edit-Select Objects", true}}, 1);
        rows("switches turned", {{"Tools-Ratio", true}, {"View-Toolbar", true}}, 0);
    }

    // Sets up the named scenario in stages, since some states must exist before the pages are
    // shown and others need the shown pages. The album is opened and its flags set, the book is
    // turned, the pages settle, and then single pages are changed. The menus are refreshed last,
    // just before the entry is read. A scenario without a branch of its own, such as "front
    // cover", stays as the open left it.
    void rulesFollowTheAlbum()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, key);
        QFETCH(bool, enabled);
        QFETCH(int, checked);
        // The program makes it before the window.
        CPtkClipBoard clipBoard;
        // The guard puts the old pointer back even when a check fails and returns early. It is
        // declared after the clipboard and is therefore destroyed before it, so the global never
        // points to a clipboard that is gone.
        CPtkClipBoard* const savedClipBoard = g_pPtkClipBoard;
        g_pPtkClipBoard = &clipBoard;
        const auto restore = qScopeGuard([savedClipBoard] { g_pPtkClipBoard = savedClipBoard; });
        // A folder album: the front cover, the overview, the contents, the
        // pages in name order, the index and the back cover.
        const QString folder = PictureFolder(QStringLiteral("Album"));
        // Both scenarios need a free-form page on the left and a picture on the right, so they
        // share the file written here and the page checks further down.
        const bool freeForm = scenario == QLatin1String("free-form and picture")
                              || scenario == QLatin1String("selected item on the free-form page");
        // Written before the open, which takes the pages from the folder. Its name sorts before
        // those of the pictures and makes it the first page, as the check on the left page below
        // confirms.
        if (freeForm)
            WriteEmptyFreeFormPage(folder + QStringLiteral("/0.ptk"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        // What the open has left in the queue is handled now, ahead of the page turns below, so
        // that it cannot move the book after a scenario has placed it.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        CFlipdoc* document = m_Frame->BookDocument();
        QVERIFY(document != nullptr && document->m_Miscellaneous != nullptr);
        // The prefix matches both music scenarios, while the file is listed for the exact name
        // only. That leaves "music on, nothing to play" with the switch on and an empty list.
        document->m_Miscellaneous->m_BackgroundMusic = scenario.startsWith(QLatin1String("music on"));
        if (scenario == QLatin1String("music on"))
            document->m_Miscellaneous->m_MusicFiles = {m_Dir->filePath(QStringLiteral("tune.wav"))};

        if (scenario == QLatin1String("overview and picture")) {
            // Takes the contents page out. Counting the front cover as 0, the overview is page 1
            // and the contents page 2; without the contents the first picture moves up to 2 and
            // faces the overview.
            m_Frame->m_pOpf->SetTocContent(false, 0);
            view->ResetToPage(1);
        } else if (freeForm || scenario == QLatin1String("pictures")
                   || scenario.endsWith(QLatin1String("batch-selected"))) {
            // With the cover as 0, the overview as 1 and the contents as 2, page 3 is the first
            // page from the folder, and page 4 lies beside it on the right.
            view->ResetToPage(3);
        } else if (scenario == QLatin1String("only a copied page item")) {
            // Leaves the copy and cut lists empty, so Paste can be on for no other reason than
            // this item.
            g_pPtkClipBoard->setCopiedItem(SmallPictureItem());
        } else if (scenario == QLatin1String("a copied page")) {
            CBatch::m_CopyList << main->GetContent(0);
        } else if (scenario == QLatin1String("a cut page")) {
            CBatch::m_CutList << main->GetContent(0);
        } else if (scenario == QLatin1String("album without pages")) {
            // Removes the album's pages and leaves its special pages, so the book is then opened
            // at one of those.
            main->DiscardContents(true);
            view->ResetToPage(1);
        } else if (scenario == QLatin1String("switches turned")) {
            // The slots are called directly and once each. The marks are read after the refresh
            // below, so the rows check that a refresh shows the switches as they now stand.
            m_Frame->slotToolsKeepAspectRatio();
            m_Frame->slotViewToolbar();
            m_Frame->slotEditSelectObjects();
        }
        // There may be no face page at all, in which case there is nothing to settle.
        if (view->LeftFacePageWidget() != nullptr || view->RightFacePageWidget() != nullptr)
            SettleFacePages();
        // Asked for after the turn, because the scenario's pages are the ones that the view now
        // shows. On the front cover the left one is null.
        CPageWidget* left = view->LeftFacePageWidget();
        CPageWidget* right = view->RightFacePageWidget();
        if (scenario == QLatin1String("left page batch-selected")) {
            QVERIFY(left != nullptr);
            // The batch takes the page's content, not its widget, and the content can be had from
            // the left widget only once that page is shown.
            CBatch::m_BatchSelected << left->Content();
        } else if (scenario == QLatin1String("pictures")) {
            QVERIFY(right != nullptr && right->Content() != nullptr);
            right->Content()->setCenterfold(true);
        } else if (freeForm) {
            // The cast gives null for a page of another kind. Together with the file name it
            // proves that the written page is the one on the left, without which the rows would
            // test the wrong pair.
            auto* page = qobject_cast<CpwPtk*>(left);
            QVERIFY(page != nullptr && page->ContentUrl().endsWith(QLatin1String("/0.ptk")));
            QVERIFY(m_Frame->m_pImp->isPtkPage(right) == 1);
            if (scenario == QLatin1String("selected item on the free-form page")) {
                CItem* item = SmallPictureItem();
                // The item goes onto the page first and is then made the editor's selection, which
                // is what the two Selection items depend on.
                page->InsertItem(item);
                QVERIFY(page->Editor() != nullptr);
                page->Editor()->m_Selected = item;
            }
        }

        // Must come before the refresh: the rows describe the rules on their own, so no item may
        // be off for want of a command.
        OfferAllCommands();
        menusRefreshAll(m_Frame);
        QAction* entry = menusByKey(m_Frame, key.toUtf8().constData());
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->isEnabled(), enabled);
        // Rows with -1 skip the mark. The entry must be checkable first, because an action that is
        // not checkable always reports itself unchecked and would pass a row that expects 0.
        if (checked >= 0) {
            QVERIFY(entry->isCheckable());
            QCOMPARE(entry->isChecked(), checked == 1);
        }
    }

    // The items this window builds are offered by their rules.
    void theBuiltItemsFollowTheirRules()
    {
        // Unlike the two tests of the rules alone, this one does not call OfferAllCommands. An
        // item is on here only if its command is really there and its rule allows it.
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        // The book stays where the test puts it: no turn to page 1 after
        // opening.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        // Shows the album's two pictures, so that the left and the right items both have a page to
        // work on.
        m_Frame->m_pFlipView->ResetToPage(3);
        SettleFacePages();
        menusRefreshAll(m_Frame);
        // Samples from several menus and levels; the key is given as the message, since all of
        // them run in one test.
        for (const char* key : {"Edit-Batch", "Edit-Batch-Select", "Edit-Batch-Select-Left",
                                "Edit-Batch-Select-Right", "View-Preview-Left", "View-Information-Left",
                                "Flip To-Index", "Folder-Copy From", "Folder-Save As", "Folder-Save As-Left",
                                "Folder-Rename", "Folder-Rename-Left", "Folder-Delete", "Folder-Delete-Right",
                                "Edit-Batch-Select-All", "Edit-Rotate-Right-90", "Options-More"})
            QVERIFY2(menusByKey(m_Frame, key)->isEnabled(), key);
        // Paste is offered once there is something to paste.
        QVERIFY(!menusByKey(m_Frame, "Edit-Paste")->isEnabled());
        // One copied page is enough. Only the Edit menu is refreshed afterwards, as Paste is one
        // of its own items and not in a submenu.
        CBatch::m_CopyList << m_Frame->m_pOpf->GetMainContent()->GetContent(0);
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Edit")));
        QVERIFY(menusByKey(m_Frame, "Edit-Paste")->isEnabled());
    }

    // While files are copied or moved the run lets events through: the
    // commands that would start another run or let the album or the window
    // go wait until it ends, and the others stay as their rules say.
    void aFileRunKeepsWhatWouldDisturbItWaiting()
    {
        // Two albums are opened before the rebuild, so that the new File menu has recent entries
        // whose state can be followed through the run.
        openAlbum();
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Other"))));
        rebuildFileMenu();
        QList<QAction*> recent;
        for (int id : m_Frame->m_MenuFileList)
            recent << m_Frame->MenuAction(id);
        // Without entries the loops over the recent albums would pass without checking anything.
        QVERIFY(!recent.isEmpty() && !recent.contains(nullptr));
        const QStringList waiting{"FileNew",    "FileOpen",       "FileSaveAs",  "FolderNew",
                                  "FolderOpen", "FolderCopyFrom", "FolderDelete"};
        // Looked up by object name, because five of the seven waiting items have no key.
        auto item = [this](const QString& name) { return m_Frame->findChild<QAction*>(name); };
        auto button = [this](int number) { return m_Frame->m_ToolButtonList.value(number); };
        const QString path = m_Frame->AlbumPath();
        // Put into another state before the run, so that the end of the test can tell whether
        // switching the button off and on has kept it.
        button(1)->setToolButton(2);
        {
            // The run lasts as long as this object: it begins here and ends with the closing
            // brace, so everything that must be seen during the run stays inside the block.
            CMainFrameImp::FileRun run(*m_Frame->m_pImp);
            menusRefreshAll(m_Frame);
            for (const QString& name : waiting)
                QVERIFY2(!item(name)->isEnabled(), qPrintable(name));
            for (QAction* entry : recent)
                QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
            // Saving neither starts another run nor lets the album go, so it stays available.
            QVERIFY(item(QStringLiteral("FileSave"))->isEnabled());
            for (int number : {1, 2, 3, 4})
                QVERIFY2(!button(number)->isEnabled(), qPrintable(QString::number(number)));
            // Reached another way (a second start, a dropped album), an open
            // asks nothing and leaves the album; the window stays.
            TestSupport::prompter().reset();
            m_Frame->m_pImp->impFileOpen();
            // A folder that could otherwise be opened is refused, with false as the result. The
            // checks below make sure that no question was asked and that the album is still the
            // same one.
            QVERIFY(!m_Frame->m_pImp->impFolderOpen(false, PictureFolder(QStringLiteral("Third")), true));
            QVERIFY(TestSupport::prompter().calls().isEmpty());
            QCOMPARE(m_Frame->AlbumPath(), path);
            // close returns false when the window has refused to close.
            QVERIFY(!m_Frame->close());
        }
        // The menu items take their state from a refresh, so one is run after the end of the run
        // before they are looked at.
        menusRefreshAll(m_Frame);
        for (const QString& name : waiting)
            QVERIFY2(item(name)->isEnabled(), qPrintable(name));
        for (QAction* entry : recent)
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
        for (int number : {1, 2, 3, 4})
            QVERIFY2(button(number)->isEnabled(), qPrintable(QString::number(number)));
        // Still the state set before the run: disabling and enabling the button has not reset it.
        QCOMPARE(button(1)->m_State, 2);
    }

    // A menu's refresh sets its own items, not those of its submenus; an id
    // that is not a menu's or a submenu's changes nothing.
    void aRefreshKeepsToItsMenu()
    {
        openAlbum();
        OfferAllCommands();
        // One item inside a submenu of Edit and one directly in Edit, to show the two sides of the
        // same refresh.
        QAction* submenuItem = menusByKey(m_Frame, "Edit-Cut-Left");
        QAction* item = menusByKey(m_Frame, "Edit-Paste");
        // Set by hand, so that a change afterwards can only come from the refresh. The Edit
        // refresh must leave it on, while Paste, with nothing to paste, goes off.
        submenuItem->setEnabled(true);
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Edit")));
        QVERIFY(submenuItem->isEnabled());
        QVERIFY(!item->isEnabled());
        // Turned on against its rule. If any of the calls below ran the Edit menu's refresh, Paste
        // would go off again and the last check would fail.
        item->setEnabled(true);
        for (const char* key : {"Edit-Paste", "Discwright", "Discwright-AlbumCD", "Edit-Cut-Left"})
            m_Frame->SetMenuState(m_Frame->MenuId(QString::fromLatin1(key)));
        // -1 is what MenuId gives for a key it does not know, so SetMenuState has to accept it
        // quietly; the large number stands for an id that leads to no menu.
        m_Frame->SetMenuState(-1);
        m_Frame->SetMenuState(100000);
        QVERIFY(submenuItem->isEnabled());
        QVERIFY(item->isEnabled());
    }

    // The commands of the bare receiver are empty: their items stay off.
    void aReceiverThatServesNothingLeavesItsItemsOff()
    {
        // Used as it is, without overrides. It is lent before the album is opened, so the album
        // and the refresh both meet this receiver.
        CRepMenu bare;
        useReceiver(&bare);
        openAlbum();
        menusRefreshAll(m_Frame);
        for (const char* key : {"File-Print", "View-Preview", "Flip To-Overview", "Flip To-Contents", "Flip To-First",
                                "Flip To-Index", "Flip To-Front", "Flip To-Back"})
            QVERIFY2(!menusByKey(m_Frame, key)->isEnabled(), key);
        // Stays on with the same album and the same receiver, which shows that the items above are
        // off because of the commands and not because of the album.
        QVERIFY(menusByKey(m_Frame, "Options-Thumbnails")->isEnabled());
    }

    // Pairs a key with the command it must reach. The names do not always match: the item "Flip
    // To-Contents" calls FlipToContent.
    void receiverItemsReachTheReceiver_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("Overview") << "Flip To-Overview" << "FlipToOverview";
        QTest::newRow("Contents") << "Flip To-Contents" << "FlipToContent";
        QTest::newRow("First Page") << "Flip To-First" << "FlipToFirstPage";
        QTest::newRow("Index") << "Flip To-Index" << "FlipToIndex";
        QTest::newRow("Front Cover") << "Flip To-Front" << "FlipToFrontCover";
        QTest::newRow("Back Cover") << "Flip To-Back" << "FlipToBackCover";
        QTest::newRow("Print") << "File-Print" << "PrintAllPages";
    }

    // Runs the whole way from the menu item to the receiver, once for each command.
    void receiverItemsReachTheReceiver()
    {
        QFETCH(QString, key);
        QFETCH(QString, call);
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        m_Frame->InitializeMenuState();
        QAction* entry = m_Frame->MenuAction(m_Frame->MenuId(key));
        // Checked first because triggering a disabled action does nothing; the failure would
        // otherwise appear as a missing call.
        QVERIFY(entry->isEnabled());
        entry->trigger();
        // Compares the full list, so the command must arrive exactly once and no other may come
        // with it.
        QCOMPARE(receiver.m_Calls, QStringList{call});
    }

    // Undo needs a place before the cursor and redo one after it, and both need an album. With
    // three places, cursor 2 allows undo only, cursor 0 redo only and cursor 1 both. A single
    // place allows neither, and an empty history has the cursor at -1.
    void undoAndRedoFollowTheHistory_data()
    {
        QTest::addColumn<bool>("album");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("redo");
        QTest::newRow("empty") << true << 0 << -1 << false << false;
        QTest::newRow("one place") << true << 1 << 0 << false << false;
        QTest::newRow("on the last of three") << true << 3 << 2 << true << false;
        QTest::newRow("in the middle") << true << 3 << 1 << true << true;
        QTest::newRow("on the first of three") << true << 3 << 0 << false << true;
        QTest::newRow("no album") << false << 3 << 1 << false << false;
    }

    // Writes the history straight into the window instead of turning pages, so that each cursor
    // position can be tested by itself.
    void undoAndRedoFollowTheHistory()
    {
        QFETCH(bool, album);
        QFETCH(int, count);
        QFETCH(int, cursor);
        QFETCH(bool, undo);
        QFETCH(bool, redo);
        if (album)
            openAlbum();
        // The places are null on purpose: the two items depend on the number of places and on the
        // cursor, not on what a place holds.
        for (int i = 0; i < count; ++i)
            m_Frame->m_FlipToList.insert(i, nullptr);
        m_Frame->m_FlipToIndex = cursor;
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Flip To")));
        QCOMPARE(menusByKey(m_Frame, "Flip To-Undo")->isEnabled(), undo);
        QCOMPARE(menusByKey(m_Frame, "Flip To-Redo")->isEnabled(), redo);
    }

    // The cursor moves one place at a time and never past either end.
    void undoAndRedoMoveTheCursor()
    {
        // Three places without contents and no album open: what is looked at is the cursor alone.
        for (int i = 0; i < 3; ++i)
            m_Frame->m_FlipToList.insert(i, nullptr);
        m_Frame->m_FlipToIndex = 2;
        QList<int> cursors;
        for (int i = 0; i < 3; ++i) {
            m_Frame->slotFlipToUndo();
            cursors << m_Frame->m_FlipToIndex;
        }
        for (int i = 0; i < 3; ++i) {
            m_Frame->slotFlipToRedo();
            cursors << m_Frame->m_FlipToIndex;
        }
        // Starting at 2, three undos give 1, 0, 0 and three redos give 1, 2, 2. The repeated value
        // at each end is the step that must not go further.
        QCOMPARE(cursors, QList<int>({1, 0, 0, 1, 2, 2}));

        m_Frame->m_FlipToList.clear();
        m_Frame->m_FlipToIndex = -1;
        // With no history both commands must leave the cursor at -1, neither raising it to 0 nor
        // lowering it.
        m_Frame->slotFlipToRedo();
        m_Frame->slotFlipToUndo();
        QCOMPARE(m_Frame->m_FlipToIndex, -1);
    }

    // New items go onto free-form and picture pages, the covers included.
    void insertItemsFollowTheFacePages()
    {
        openAlbum();
        CCustomFlipview* view = m_Frame->m_pFlipView;
        // The order matters: the expected lists below read left and right for annotations, then
        // left and right for images.
        const char* const keys[] = {"Edit-Insert Annotation-Left", "Edit-Insert Annotation-Right",
                                    "Edit-Insert Image-Left", "Edit-Insert Image-Right"};
        // Refreshes before each reading, since the items would otherwise still show the state of
        // the pages seen before.
        auto states = [&] {
            menusRefreshAll(m_Frame);
            QList<bool> on;
            for (const char* key : keys)
                on << menusByKey(m_Frame, key)->isEnabled();
            return on;
        };
        // The closed book has no left page, so both left items are off while the cover on the
        // right takes new items.
        QVERIFY(view->LeftFacePageWidget() == nullptr);
        QCOMPARE(states(), QList<bool>({false, true, false, true}));
        // Two pictures.
        view->ResetToPage(3);
        QVERIFY(view->LeftFacePageWidget() != nullptr && view->RightFacePageWidget() != nullptr);
        QCOMPARE(states(), QList<bool>({true, true, true, true}));
        // List pages (the overview, contents, index): no free-form page to take items.
        view->ResetToPage(1);
        // Makes sure that the pair shown is of the right kind before its states are compared: a
        // face is either no plugin page at all or one whose factory does not serve free-form
        // pages.
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            auto* page = qobject_cast<CPluginPageWidget*>(face);
            QVERIFY(page == nullptr || page->PageFactory()->GetSupportedMime() != kPtkMediaType);
        }
        QCOMPARE(states(), QList<bool>({false, false, false, false}));
    }

    // Triggers the item twice and follows toolbar and mark together, ending where it began.
    void toolbarItemShowsAndHidesTheToolbar()
    {
        QAction* item = menusByKey(m_Frame, "View-Toolbar");
        QToolBar* toolBar = m_Frame->m_pToolBar;
        QVERIFY(toolBar != nullptr);
        // isHidden tells whether the toolbar itself was hidden. isVisible would also be false
        // whenever the window around it is not shown.
        QVERIFY(!toolBar->isHidden());
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(toolBar->isHidden());
        QVERIFY(!item->isChecked());
        // The item must stay on while the toolbar is hidden, as it is used again right below to
        // bring the toolbar back.
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(!toolBar->isHidden());
        QVERIFY(item->isChecked());
    }

    // Follows the window's switch and the item's mark through both directions, since the two are
    // kept apart and could come to differ.
    void keepAspectRatioTurnsTheSwitchAndItsMark()
    {
        QAction* item = menusByKey(m_Frame, "Tools-Ratio");
        QCOMPARE(m_Frame->m_KeepAspectRatio, 1);
        QVERIFY(item->isChecked());
        item->trigger();
        QCOMPARE(m_Frame->m_KeepAspectRatio, 0);
        QVERIFY(!item->isChecked());
        item->trigger();
        QCOMPARE(m_Frame->m_KeepAspectRatio, 1);
        QVERIFY(item->isChecked());
    }

    void refreshThumbnailsMarksEveryPageChanged()
    {
        openAlbum();
        // Pages of their own: no page kinds are registered here to make them.
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        // Told, as the album always tells them: the index reads its mirror
        // of the pages at every numbering.
        main->DiscardContents(true);
        // Three pages with the change flag taken off, so that a flag found set afterwards was set
        // by the command.
        for (int i = 0; i < 3; ++i) {
            auto* page = new CContent(QStringLiteral("page%1").arg(i), nullptr);
            page->SetContentChange(false);
            // AddContent returns the position of the new page. Getting 0, 1 and 2 also proves that
            // the album was empty before the first one.
            QCOMPARE(main->AddContent(page, false), i);
        }
        // Brings the items up to date for the open album; a disabled item would ignore the trigger
        // below.
        m_Frame->InitializeMenuState();
        menusByKey(m_Frame, "Options-Thumbnails")->trigger();
        for (int i = 0; i < main->GetContentCount(); ++i)
            QVERIFY(main->GetContent(i)->GetContentChange());
    }

    // The menu shows at most ten albums, which the last row goes beyond by two.
    void recentAlbumsFollowPrint_data()
    {
        QTest::addColumn<int>("paths");
        QTest::addColumn<int>("entries");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("twelve, ten shown") << 12 << 10;
    }

    void recentAlbumsFollowPrint()
    {
        QFETCH(int, paths);
        QFETCH(int, entries);
        QStringList list;
        // Paths only, album1.opf and so on; no such files are written. The entries are
        // nevertheless expected to be enabled.
        for (int i = 0; i < paths; ++i)
            list << m_Dir->filePath(QStringLiteral("album%1.opf").arg(i + 1));
        m_Frame->m_pImp->m_UrlList = list;
        rebuildFileMenu();

        QMenu* file = m_Frame->m_pFileMenu;
        QVERIFY(file != nullptr);
        const QList<QAction*> items = file->actions();
        // Print is the sixth action of the menu and the last one before the recent albums.
        QCOMPARE(items.indexOf(menusByKey(m_Frame, "File-Print")), 5);
        // Without recent albums the menu ends at Print, with 6 actions. Otherwise a separator and
        // the entries follow: 3 albums make 10 actions, and 12 albums make 17, because ten are
        // shown.
        QCOMPARE(items.size(), entries == 0 ? 6 : 7 + entries);
        QCOMPARE(m_Frame->m_MenuFileList.size(), entries);
        // The limit applies to the menu and not to the list: with twelve paths all twelve are
        // still there after the build.
        QCOMPARE(m_Frame->m_pImp->m_UrlList.size(), paths);
        if (entries == 0)
            return;
        QVERIFY(items.at(6)->isSeparator());
        for (int i = 0; i < entries; ++i) {
            // Position 6 is the separator, so the first album is at 7.
            QAction* entry = items.at(7 + i);
            QCOMPARE(entry->text(), QStringLiteral("%1.  %2").arg(i + 1).arg(list.at(i)));
            // The recent entries are filed by their position in the list, from 0. The default of
            // -1 makes a missing position fail here instead of leading to some other entry.
            QCOMPARE(m_Frame->MenuAction(m_Frame->m_MenuFileList.value(i, -1)), entry);
            QVERIFY(entry->shortcut().isEmpty());
            QVERIFY(entry->isEnabled());
        }
    }

    void aRecentEntryOpensItsAlbum()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("Third"));
        // Of the four paths only this one is given a picture, so it is the one that can be opened
        // as a folder album.
        WritePicture(folder + QStringLiteral("/a.jpg"));
        m_Frame->m_pImp->m_UrlList = QStringList{m_Dir->filePath(QStringLiteral("gone1")),
                                                 m_Dir->filePath(QStringLiteral("gone2")), folder,
                                                 m_Dir->filePath(QStringLiteral("gone4"))};
        rebuildFileMenu();
        // Positions count from 0, so this is the third entry, the folder written above.
        m_Frame->MenuAction(m_Frame->m_MenuFileList.value(2))->trigger();
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        // The path was a folder and not an album file, and the window must have noted that as
        // well.
        QCOMPARE(m_Frame->m_FolderAlbum, 1);
        // Brought to the top once, not added again by its open.
        QCOMPARE(m_Frame->m_pImp->m_UrlList,
                 QStringList({folder, m_Dir->filePath(QStringLiteral("gone1")), m_Dir->filePath(QStringLiteral("gone2")),
                              m_Dir->filePath(QStringLiteral("gone4"))}));
    }

    // In the text of an action a single ampersand marks the next character as its access key and
    // is not shown. Doubled, it appears as one, so the path reads as it is on disk.
    void aPathWithAnAmpersandIsShownAsItIs()
    {
        m_Frame->m_pImp->m_UrlList = QStringList{QStringLiteral("/albums/Tom & Ann.opf")};
        rebuildFileMenu();
        QAction* entry = m_Frame->MenuAction(m_Frame->m_MenuFileList.value(0));
        QCOMPARE(entry->text(), QStringLiteral("1.  /albums/Tom && Ann.opf"));
    }

    // Highlighting a top menu, or choosing an item, ends automatic flipping
    // and an annotation edit; a highlight brings that menu up to date.
    void highlightingAMenu_data()
    {
        // Six rows: a highlight and a choice, each with nothing going on, with automatic flipping
        // and with an open annotation editor. Each activity must be ended by one event of its own
        // kind and cause none of the other.
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("autoFlip");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("stops");
        QTest::addColumn<int>("closes");
        for (bool choose : {false, true}) {
            const char* how = choose ? "choice" : "highlight";
            QTest::addRow("%s, idle", how) << choose << 0 << false << 0 << 0;
            QTest::addRow("%s, flipping", how) << choose << 1 << false << 1 << 0;
            QTest::addRow("%s, editing", how) << choose << 0 << true << 0 << 1;
        }
    }

    void highlightingAMenu()
    {
        QFETCH(bool, choose);
        QFETCH(int, autoFlip);
        QFETCH(bool, editing);
        QFETCH(int, stops);
        QFETCH(int, closes);
        // Both counters are in place before anything is set up or triggered, so no event can go by
        // uncounted.
        WindowEventCounter stopsSeen(m_Frame, CustomEvent::SwitchAutoFlip);
        WindowEventCounter closesSeen(m_Frame->m_pAnnoTool, CustomEvent::CloseAnnotationEditor);
        // An edit is under way when both the annotation tool and its edit field are shown.
        if (editing) {
            m_Frame->m_pAnnoTool->show();
            m_Frame->m_pAnnoEdit->show();
        }
        m_Frame->m_AutoFlip = autoFlip;
        // Written directly, past the slot, so the mark of the Tools item still shows the old
        // state. It can go away only through a refresh, and the last check relies on that.
        m_Frame->m_KeepAspectRatio = 0;

        if (choose)
            menusByKey(m_Frame, "View-Toolbar")->trigger();
        else
            emit m_Frame->menuBar()->hovered(menusByKey(m_Frame, "Tools"));
        // The events are posted and not sent at once, so they are delivered here to both receivers
        // before the counters are read.
        QCoreApplication::sendPostedEvents(m_Frame);
        QCoreApplication::sendPostedEvents(m_Frame->m_pAnnoTool);
        QCOMPARE(stopsSeen.m_Count, stops);
        QCOMPARE(closesSeen.m_Count, closes);
        // Both refresh the Tools menu: the highlight that one menu, the
        // Toolbar command every menu.
        QVERIFY(!menusByKey(m_Frame, "Tools-Ratio")->isChecked());
        // Both are hidden again before cleanup, whether or not this row had shown them.
        m_Frame->m_pAnnoTool->hide();
        m_Frame->m_pAnnoEdit->hide();
    }

    // Closing a menu can leave the bar holding the keyboard without walking
    // its titles (Escape after a menu opened with the mouse): the keys then
    // go back to the book view, whose arrows turn the pages. While the titles
    // are walked with the keys the bar keeps them.
    void theBarGivesTheKeysBackToTheBook()
    {
        // Keyboard focus belongs to an active window only, so the window is shown and waited for
        // before anything is typed.
        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        view->setFocus();
        // Focus may change a little later than the call, so these checks are repeated until they
        // hold or time runs out.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        QMenuBar* bar = m_Frame->menuBar();

        // Alt alone walks the titles.
        QTest::keyClick(view, Qt::Key_Alt);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
        // Moves from the first title, File, to the second, Folder, which is the active one
        // expected below.
        QTest::keyClick(bar, Qt::Key_Right);
        // Watched for a while rather than looked at once: a bar that gave the keys back after a
        // short delay would pass a single check.
        QVERIFY(TestSupport::staysTrueFor([bar] { return QApplication::focusWidget() == bar; }, 200));
        QCOMPARE(bar->activeAction(), menusByKey(m_Frame, "Folder"));
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));

        // As the last Escape leaves it after a menu opened with the mouse.
        bar->setFocus(Qt::MenuBarFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
        // The state that sets this case apart from the walk above: the bar has the focus but no
        // title is active.
        QVERIFY(bar->activeAction() == nullptr);
        // With no title to leave, Escape must still bring the focus back to the view.
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    }

    // A submenu is brought up to date when its entry is highlighted and when
    // it is about to open, whichever way it was opened.
    void aSubmenuIsRefreshedBeforeItShows_data()
    {
        // The two ways in which a submenu gets its refresh, tested separately so that one cannot
        // cover for the other.
        QTest::addColumn<bool>("highlight");
        QTest::newRow("highlighted") << true;
        QTest::newRow("about to open") << false;
    }

    void aSubmenuIsRefreshedBeforeItShows()
    {
        QFETCH(bool, highlight);
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        QAction* submenu = menusByKey(m_Frame, "View-Preview");
        QAction* left = menusByKey(m_Frame, "View-Preview-Left");
        QAction* right = menusByKey(m_Frame, "View-Preview-Right");
        // Both items are set to the opposite of what the front cover calls for, so the expected
        // result cannot be there before the refresh.
        left->setEnabled(true);
        right->setEnabled(false);
        // Closed on the front cover: no left page, the cover on the right.
        CCustomFlipview* view = m_Frame->m_pFlipView;
        QVERIFY(view->LeftFacePageWidget() == nullptr && view->RightFacePageWidget() != nullptr);
        // Only the signal is raised, without opening a popup. A highlight is reported by the bar
        // with the submenu's entry, an opening by the submenu itself.
        if (highlight)
            emit m_Frame->menuBar()->hovered(submenu);
        else
            emit submenu->menu()->aboutToShow();
        // Both items have changed sides, so the signal alone was enough; this test never calls
        // SetMenuState itself.
        QVERIFY(!left->isEnabled());
        QVERIFY(right->isEnabled());
    }
};

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// itself. It has to follow them, as it needs their full definitions.
BREVADO_TEST_CLASS(TestMainMenus)

#include "tst_mainmenus.moc"
