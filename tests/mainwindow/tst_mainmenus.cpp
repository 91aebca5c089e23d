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
#include <QTemporaryDir>
#include <QToolBar>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMainFrame.h"
#include "mainwindow/CToolBar.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"

namespace {

// What an item needs to be enabled.
enum MenusNeed {
    menusNotBuilt, // its command does not exist yet: never
    menusAlways,
    menusAlbum,    // an open album
    menusReceiver, // an open album and a receiver that serves the command
    menusFacePage, // as menusReceiver, and its face page shown
    menusItemPage, // an open album and its face page a free-form or picture page
    menusHistory   // an open album and a flip history to walk
};

// A receiver that serves the commands the menus send it and notes each one.
class MenusRecordingReceiver : public CRepMenu
{
    Q_OBJECT

public slots:
    void PreviewPlay() override { m_Calls << QStringLiteral("PreviewPlay"); }
    void FlipToFrontCover() override { m_Calls << QStringLiteral("FlipToFrontCover"); }
    void FlipToBackCover() override { m_Calls << QStringLiteral("FlipToBackCover"); }
    void FlipToOverview() override { m_Calls << QStringLiteral("FlipToOverview"); }
    void FlipToContent() override { m_Calls << QStringLiteral("FlipToContent"); }
    void FlipToFirstPage() override { m_Calls << QStringLiteral("FlipToFirstPage"); }
    void FlipToIndex() override { m_Calls << QStringLiteral("FlipToIndex"); }
    void PrintAllPages() override { m_Calls << QStringLiteral("PrintAllPages"); }

public:
    QStringList m_Calls;
};

QString menusDegrees(const char* text)
{
    return QString::fromLatin1(text) + QChar(0x00B0);
}

// One row of the menu tables: an item, or a submenu entry when name is
// empty. path names the popups from the menu bar down, joined by " > ".
void menusRow(const QString& path, const QString& text, const QString& tip, const char* name, const char* shortcut,
              const char* key, MenusNeed need)
{
    const QByteArray rowName = key[0] != '\0' ? QByteArray(key) : QByteArray(name);
    QTest::newRow(rowName.constData()) << path << text << tip << QString::fromLatin1(name)
                                       << QString::fromLatin1(shortcut) << QString::fromUtf8(key) << int(need);
}

void menusItem(const char* path, const QString& text, const QString& tip, const char* name, const char* key,
               MenusNeed need, const char* shortcut = "")
{
    menusRow(QString::fromUtf8(path), text, tip, name, shortcut, key, need);
}

void menusItem(const char* path, const char* text, const char* tip, const char* name, const char* key, MenusNeed need,
               const char* shortcut = "")
{
    menusItem(path, QString::fromUtf8(text), QString::fromUtf8(tip), name, key, need, shortcut);
}

void menusSubmenu(const char* path, const char* title, const char* key, MenusNeed need)
{
    menusRow(QString::fromUtf8(path), QString::fromUtf8(title), QString(), "", "", key, need);
}

// Every item and submenu of the nine menus, as the menus show them.
void menusAddRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("need");

    menusItem("&File", "&New Book", "New", "FileNew", "", menusAlways, "Ctrl+N");
    menusItem("&File", "&Open Book", "Open", "FileOpen", "", menusAlways, "Ctrl+O");
    menusItem("&File", "&Save", "Save", "FileSave", "File-Save", menusAlbum, "Ctrl+S");
    menusItem("&File", "Save &As...", "Save As", "FileSaveAs", "File-Save As", menusAlbum, "Ctrl+Shift+S");
    menusItem("&File", "&Print", "Print", "FilePrint", "File-Print", menusReceiver, "Ctrl+P");

    menusItem("Fol&der", "New Folder...", "New Folder...", "FolderNew", "", menusAlways);
    menusItem("Fol&der", "Open Folder...", "Open Folder...", "FolderOpen", "", menusAlways);
    menusItem("Fol&der", "Delete Folder...", "Delete Folder...", "FolderDelete", "", menusNotBuilt);
    menusItem("Fol&der", "Copy From...", "Copy From...", "FolderCopyFrom", "Folder-Copy From", menusNotBuilt);
    menusSubmenu("Fol&der", "Save As", "Folder-Save As", menusNotBuilt);
    menusItem("Fol&der > Save As", "Left Page", "Left Page", "LeftPageSaveAs", "Folder-Save As-Left", menusNotBuilt);
    menusItem("Fol&der > Save As", "Right Page", "Right Page", "RightPageSaveAs", "Folder-Save As-Right",
              menusNotBuilt);
    menusSubmenu("Fol&der", "Move To", "Folder-Move To", menusNotBuilt);
    menusItem("Fol&der > Move To", "Left Page", "Left Page", "LeftPageMoveTo", "Folder-Move To-Left", menusNotBuilt);
    menusItem("Fol&der > Move To", "Right Page", "Right Page", "RightPageMoveTo", "Folder-Move To-Right",
              menusNotBuilt);
    menusSubmenu("Fol&der", "Rename", "Folder-Rename", menusNotBuilt);
    menusItem("Fol&der > Rename", "Left Page", "Left Page", "LeftPageRename", "Folder-Rename-Left", menusNotBuilt);
    menusItem("Fol&der > Rename", "Right Page", "Right Page", "RightPageRename", "Folder-Rename-Right",
              menusNotBuilt);
    menusSubmenu("Fol&der", "Delete", "Folder-Delete", menusNotBuilt);
    menusItem("Fol&der > Delete", "Left Page", "Left Page", "LeftPageDelete", "Folder-Delete-Left", menusNotBuilt);
    menusItem("Fol&der > Delete", "Right Page", "Right Page", "RightPageDelete", "Folder-Delete-Right",
              menusNotBuilt);

    menusItem("&Edit", "Select Objects", "Select Objects", "EditSelectObject", "Edit-Select Objects", menusAlways);
    menusSubmenu("&Edit", "Batch", "Edit-Batch", menusNotBuilt);
    menusSubmenu("&Edit > Batch", "Select", "Edit-Batch-Select", menusNotBuilt);
    menusItem("&Edit > Batch > Select", "Left Page", "Left Page", "EditLeftPageSelect", "Edit-Batch-Select-Left",
              menusNotBuilt);
    menusItem("&Edit > Batch > Select", "Right Page", "Right Page", "EditRightPageSelect", "Edit-Batch-Select-Right",
              menusNotBuilt);
    menusItem("&Edit > Batch > Select", "All", "All", "EditAllSelect", "Edit-Batch-Select-All", menusNotBuilt);
    menusSubmenu("&Edit > Batch", "Deselect", "Edit-Batch-Deselect", menusNotBuilt);
    menusItem("&Edit > Batch > Deselect", "Left Page", "Left Page", "EditLeftPageDeselect",
              "Edit-Batch-Deselect-Left", menusNotBuilt);
    menusItem("&Edit > Batch > Deselect", "Right Page", "Right Page", "EditRightPageDeselect",
              "Edit-Batch-Deselect-Right", menusNotBuilt);
    menusItem("&Edit > Batch > Deselect", "All", "All", "EditAllDeselect", "Edit-Batch-Deselect-All", menusNotBuilt);
    menusItem("&Edit > Batch", "Rotate...", "Rotate", "EditBatchRotate", "Edit-Batch-Rotate", menusNotBuilt);
    menusItem("&Edit > Batch", "Size Change...", "Size Change", "EditBatchSizeChange", "Edit-Batch-Size",
              menusNotBuilt);
    menusItem("&Edit > Batch", "Copy Files To...", "Copy Files To", "EditBatchCopyFilesTo", "Edit-Batch-Copy",
              menusNotBuilt);
    menusItem("&Edit > Batch", "Move Files To...", "Move Files To", "EditBatchMoveFilesTo", "Edit-Batch-Move",
              menusNotBuilt);
    menusItem("&Edit > Batch", "Delete Files", "Delete Files", "EditBatchDeleteFiles", "Edit-Batch-Delete",
              menusNotBuilt);
    menusSubmenu("&Edit", "Cut", "Edit-Cut", menusNotBuilt);
    menusItem("&Edit > Cut", "Left Page", "Left Page", "EditLeftPageCut", "Edit-Cut-Left", menusNotBuilt);
    menusItem("&Edit > Cut", "Right Page", "Right Page", "EditRightPageCut", "Edit-Cut-Right", menusNotBuilt);
    menusItem("&Edit > Cut", "Selection", "Selection", "EditSelectionCut", "Edit-Cut-Selection", menusNotBuilt,
              "Ctrl+X");
    menusSubmenu("&Edit", "Copy", "Edit-Copy", menusNotBuilt);
    menusItem("&Edit > Copy", "Left Page", "Left Page", "EditLeftPageCopy", "Edit-Copy-Left", menusNotBuilt);
    menusItem("&Edit > Copy", "Right Page", "Right Page", "EditRightPageCopy", "Edit-Copy-Right", menusNotBuilt);
    menusItem("&Edit > Copy", "Selection", "Selection", "EditSelectionCopy", "Edit-Copy-Selection", menusNotBuilt,
              "Ctrl+C");
    menusItem("&Edit", "Paste", "Paste", "EditPaste", "Edit-Paste", menusNotBuilt, "Ctrl+V");
    menusSubmenu("&Edit", "Rotate", "Edit-Rotate", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Left Page -90"), menusDegrees("Left Page -90"), "EditLeftPageRotate-90",
              "Edit-Rotate-Left-90", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Left Page +90"), menusDegrees("Left Page +90"), "EditLeftPageRotate+90",
              "Edit-Rotate-Left+90", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Left Page 180"), menusDegrees("Left Page 180"), "EditLeftPageRotate180",
              "Edit-Rotate-Left 180", menusNotBuilt);
    menusItem("&Edit > Rotate", "Left Page...", "Left Page", "EditLeftPageRotate", "Edit-Rotate-Left", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Right Page -90"), menusDegrees("Right Page -90"),
              "EditRightPageRotate-90", "Edit-Rotate-Right-90", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Right Page +90"), menusDegrees("Right Page +90"),
              "EditRightPageRotate+90", "Edit-Rotate-Right+90", menusNotBuilt);
    menusItem("&Edit > Rotate", menusDegrees("Right Page 180"), menusDegrees("Right Page 180"),
              "EditRightPageRotate180", "Edit-Rotate-Right 180", menusNotBuilt);
    menusItem("&Edit > Rotate", "Right Page...", "Right Page", "EditRightPageRotate", "Edit-Rotate-Right",
              menusNotBuilt);
    menusSubmenu("&Edit", "Size Change", "Edit-Size Change", menusNotBuilt);
    menusItem("&Edit > Size Change", "Left Page", "Left Page", "EditLeftPageSizeChange", "Edit-Size Change-Left",
              menusNotBuilt);
    menusItem("&Edit > Size Change", "Right Page", "Right Page", "EditRightPageSizeChange", "Edit-Size Change-Right",
              menusNotBuilt);
    menusSubmenu("&Edit", "Insert Annotation", "Edit-Insert Annotation", menusAlbum);
    menusItem("&Edit > Insert Annotation", "Left Page", "Left Page", "EditLeftPageAnnotation",
              "Edit-Insert Annotation-Left", menusItemPage);
    menusItem("&Edit > Insert Annotation", "Right Page", "Right Page", "EditRightPageAnnotation",
              "Edit-Insert Annotation-Right", menusItemPage);
    menusSubmenu("&Edit", "Insert Image Object", "Edit-Insert Image", menusAlbum);
    menusItem("&Edit > Insert Image Object", "Left Page", "Left Page", "EditLeftPageMultiMediaObject",
              "Edit-Insert Image-Left", menusItemPage);
    menusItem("&Edit > Insert Image Object", "Right Page", "Right Page", "EditRightPageMultiMediaObject",
              "Edit-Insert Image-Right", menusItemPage);
    menusSubmenu("&Edit", "Insert Page", "Edit-Insert Page", menusNotBuilt);
    menusItem("&Edit > Insert Page", "Left Page", "Left Page", "EditLeftPageInsertPage", "Edit-Insert Page-Left",
              menusNotBuilt);
    menusItem("&Edit > Insert Page", "Right Page", "Right Page", "EditRightPageInsertPage", "Edit-Insert Page-Right",
              menusNotBuilt);
    menusItem("&Edit > Insert Page", "Overview Page", "Overview Page", "EditInsertOverviewPage",
              "Edit-Insert Page-Overview", menusNotBuilt);
    menusItem("&Edit > Insert Page", "Contents Page", "Contents Page", "EditInsertContentsPage",
              "Edit-Insert Page-Contents", menusNotBuilt);
    menusItem("&Edit > Insert Page", "Index", "Index", "EditInsertIndexPage", "Edit-Insert Page-Index",
              menusNotBuilt);
    menusSubmenu("&Edit", "Delete Page", "Edit-Delete Page", menusNotBuilt);
    menusItem("&Edit > Delete Page", "Left Page", "Left Page", "EditDeleteLeftPage", "Edit-Delete Page-Left",
              menusNotBuilt);
    menusItem("&Edit > Delete Page", "Right Page", "Right Page", "EditDeleteRightPage", "Edit-Delete Page-Right",
              menusNotBuilt);
    menusSubmenu("&Edit", "Page Properties", "Edit-Page Properties", menusNotBuilt);
    menusItem("&Edit > Page Properties", "Left Page", "Left Page", "EditLeftPageProperty",
              "Edit-Page Properties-Left", menusNotBuilt);
    menusItem("&Edit > Page Properties", "Right Page", "Right Page", "EditRightPageProperty",
              "Edit-Page Properties-Right", menusNotBuilt);

    menusSubmenu("&View", "Preview/Play", "View-Preview", menusReceiver);
    menusItem("&View > Preview/Play", "Left Page", "Left Page", "ViewLeftPagePreview", "View-Preview-Left",
              menusFacePage);
    menusItem("&View > Preview/Play", "Right Page", "Right Page", "ViewRightPagePreview", "View-Preview-Right",
              menusFacePage);
    menusSubmenu("&View", "Information", "View-Information", menusNotBuilt);
    menusItem("&View > Information", "Left Page", "Left Page", "ViewLeftPageInformation", "View-Information-Left",
              menusNotBuilt);
    menusItem("&View > Information", "Right Page", "Right Page", "ViewRightPageInformation", "View-Information-Right",
              menusNotBuilt);
    menusSubmenu("&View", "Entire Book", "View-Entire Book", menusNotBuilt);
    menusItem("&View > Entire Book", "In 2-Page Mode", "In 2-Page Mode", "ViewEntire2PageMode",
              "View-Entire Book-2-Page", menusNotBuilt);
    menusItem("&View > Entire Book", "In Centerfold Mode", "In Centerfold Mode", "ViewEntireCenterfoldMode",
              "View-Entire Book-Centerfold", menusNotBuilt);
    menusSubmenu("&View", "Left Page", "View-Left Page", menusNotBuilt);
    menusItem("&View > Left Page", "In 2-Page Mode", "In 2-Page Mode", "ViewLeftPage2PageMode",
              "View-Left Page-2-Page", menusNotBuilt);
    menusItem("&View > Left Page", "In Centerfold Mode", "In Centerfold Mode", "ViewLeftPageCenterfoldMode",
              "View-Left Page-Centerfold", menusNotBuilt);
    menusSubmenu("&View", "Right Page", "View-Right Page", menusNotBuilt);
    menusItem("&View > Right Page", "In 2-Page Mode", "In 2-Page Mode", "ViewRightPage2PageMode",
              "View-Right Page-2-Page", menusNotBuilt);
    menusItem("&View > Right Page", "In Centerfold Mode", "In Centerfold Mode", "ViewRightPageCenterfoldMode",
              "View-Right Page-Centerfold", menusNotBuilt);
    menusItem("&View", "Refresh", "Refresh", "ViewRefresh", "View-Refresh", menusNotBuilt);
    menusItem("&View", "Toolbar", "Toolbar", "ViewToolbar", "View-Toolbar", menusAlways);

    menusItem("F&lip To", "Overview", "Overview", "FlipToOverview", "Flip To-Overview", menusReceiver);
    menusItem("F&lip To", "Contents", "Contents", "FlipToContents", "Flip To-Contents", menusReceiver);
    menusItem("F&lip To", "First Page", "First Page", "FlipToFirstPage", "Flip To-First", menusReceiver);
    menusItem("F&lip To", "Index", "Index", "FlipToIndex", "Flip To-Index", menusReceiver);
    menusItem("F&lip To", "Front Cover", "Front Cover", "FlipToFrontCover", "Flip To-Front", menusReceiver);
    menusItem("F&lip To", "Back Cover", "Back Cover", "FlipToBackCover", "Flip To-Back", menusReceiver);
    menusItem("F&lip To", "Undo", "Undo", "FlipToUndo", "Flip To-Undo", menusHistory);
    menusItem("F&lip To", "Redo", "Redo", "FlipToRedo", "Flip To-Redo", menusHistory);
    menusItem("F&lip To", "Page No...", "Page No...", "FlipToPageNo", "Flip To-Page", menusNotBuilt);
    menusItem("F&lip To", "File Name...", "File Name...", "FlipToFileName", "Flip To-File", menusNotBuilt);

    menusItem("&Tools", "Flipping Control...", "Flipping Control...", "ToolsFlippingControl", "Tools-Control",
              menusNotBuilt);
    menusItem("&Tools", "Auto Flipping", "Auto Flipping", "ToolsAutoFlipping", "Tools-Auto", menusNotBuilt);
    menusItem("&Tools", "Keep Aspect Ratio when Resize Pictures", "Keep Aspect Ratio when Resize Pictures",
              "ToolsKeepAspectRatio", "Tools-Ratio", menusAlways);

    menusItem("&Discwright", "Create Album CD", "Create Album CD", "CreateAlbumCD", "Discwright-AlbumCD",
              menusNotBuilt);

    menusItem("&Options", "Enable Background Music", "Enable Background Music", "OptionsBackgroundMusic",
              "Options-Background-Music", menusNotBuilt);
    menusItem("&Options", "Set Auto Flipping...", "Set Auto Flipping...", "OptionsAutoFlipping", "Options-Auto",
              menusNotBuilt);
    menusItem("&Options", "Preferences...", "Preferences...", "Preferences", "Options-More", menusNotBuilt);
    menusItem("&Options", "Refresh Thumbnails", "Refresh Thumbnails", "OptionsRefreshThumbnails",
              "Options-Thumbnails", menusAlbum);

    menusItem("&Help", "Contents", "Contents", "helpContents", "", menusNotBuilt, "F1");
    menusItem("&Help", "More Information", "More Information", "helpMoreInformation", "", menusNotBuilt);
    menusItem("&Help", "About", "About", "helpAbout", "", menusNotBuilt);
}

// The popup that path names, from the menu bar down; null when missing.
QMenu* menusPopup(CMainFrame* frame, const QString& path)
{
    QList<QAction*> entries = frame->menuBar()->actions();
    QMenu* popup = nullptr;
    for (const QString& title : path.split(QStringLiteral(" > "))) {
        popup = nullptr;
        for (QAction* entry : entries) {
            if (entry->menu() != nullptr && entry->text() == title) {
                popup = entry->menu();
                break;
            }
        }
        if (popup == nullptr)
            return nullptr;
        entries = popup->actions();
    }
    return popup;
}

// The row's entry: the item by its object name, or the submenu's entry by its
// title, in the popup of the row's path.
QAction* menusEntry(CMainFrame* frame, const QString& path, const QString& text, const QString& name)
{
    QMenu* popup = menusPopup(frame, path);
    if (popup == nullptr)
        return nullptr;
    for (QAction* entry : popup->actions()) {
        if (name.isEmpty() ? (entry->menu() != nullptr && entry->text() == text) : entry->objectName() == name)
            return entry;
    }
    return nullptr;
}

QAction* menusByKey(CMainFrame* frame, const char* key)
{
    return frame->MenuAction(frame->MenuId(QString::fromUtf8(key)));
}

// Runs the refresh of every top menu and submenu, as highlighting each would.
void menusRefreshAll(CMainFrame* frame)
{
    for (int id : frame->m_MenuIdList)
        frame->SetMenuState(id);
}

} // namespace

class TestMainMenus : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of two pictures, opened in the window.
    void openAlbum()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        QVERIFY(m_Frame->m_pContentProvider->getOpfFile() != nullptr);
    }

    // The File menu built again from the recent-album list as it is now.
    void rebuildFileMenu()
    {
        m_Frame->menuBar()->clear();
        m_Frame->m_MenuIdList.clear();
        m_Frame->m_MenuActions.clear();
        m_Frame->m_MenuFileList.clear();
        m_Frame->setupFileActions();
    }

    // Puts a receiver in the program's place until the test ends.
    void useReceiver(CRepMenu* receiver)
    {
        if (m_OwnReceiver == nullptr)
            m_OwnReceiver = CApplication::m_RepMenu;
        CApplication::m_RepMenu = receiver;
    }

    CRepMenu* m_OwnReceiver = nullptr;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }

    void cleanup()
    {
        // The window deletes the receiver it made, not one a test lent it.
        if (m_OwnReceiver != nullptr)
            CApplication::m_RepMenu = m_OwnReceiver;
        m_OwnReceiver = nullptr;
        TearDown();
    }

    void menuBarHoldsTheNineMenus()
    {
        QStringList titles;
        for (QAction* entry : m_Frame->menuBar()->actions())
            titles << entry->text();
        QCOMPARE(titles, QStringList({"&File", "Fol&der", "&Edit", "&View", "F&lip To", "&Tools", "&Discwright",
                                      "&Options", "&Help"}));
        // Each filed top menu is its entry in the bar; Help is not filed.
        const QList<QAction*> bar = m_Frame->menuBar()->actions();
        const QStringList keys{"File", "Folder", "Edit", "View", "Flip To", "Tools", "Discwright", "Options"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(m_Frame->MenuAction(m_Frame->MenuId(keys.at(i))), bar.at(i));
        QCOMPARE(m_Frame->MenuId(QStringLiteral("Help")), -1);
    }

    void everyKeyIsFiledOnceOnItsOwnEntry()
    {
        QMap<QString, int> perMenu;
        QSet<int> ids;
        QSet<QAction*> entries;
        for (auto it = m_Frame->m_MenuIdList.cbegin(); it != m_Frame->m_MenuIdList.cend(); ++it) {
            QString menu = it.key().section(QLatin1Char('-'), 0, 0);
            if (menu == QLatin1String("Folder"))
                menu = QStringLiteral("File");
            ++perMenu[menu];
            ids.insert(it.value());
            QAction* entry = m_Frame->MenuAction(it.value());
            QVERIFY2(entry != nullptr, qPrintable(it.key()));
            entries.insert(entry);
        }
        QCOMPARE(m_Frame->m_MenuIdList.size(), 113);
        QCOMPARE(ids.size(), 113);
        QCOMPARE(entries.size(), 113);
        QCOMPARE(perMenu.value(QStringLiteral("File")), 18);
        QCOMPARE(perMenu.value(QStringLiteral("Edit")), 55);
        QCOMPARE(perMenu.value(QStringLiteral("View")), 18);
        QCOMPARE(perMenu.value(QStringLiteral("Flip To")), 11);
        QCOMPARE(perMenu.value(QStringLiteral("Tools")), 4);
        QCOMPARE(perMenu.value(QStringLiteral("Discwright")), 2);
        QCOMPARE(perMenu.value(QStringLiteral("Options")), 5);
        QVERIFY(!perMenu.contains(QStringLiteral("Help")));
    }

    void itemsShowTheirTextsAndKeys_data() { menusAddRows(); }
    void itemsShowTheirTextsAndKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, name);
        QFETCH(QString, shortcut);
        QFETCH(QString, key);
        QAction* entry = menusEntry(m_Frame, path, text, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(), text);
        if (name.isEmpty()) {
            // A submenu's title is shown as it is.
            QCOMPARE(entry->menu()->title(), text);
        } else {
            QCOMPARE(entry->toolTip(), tip);
            QCOMPARE(entry->statusTip(), tip);
            QCOMPARE(entry->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
            QCOMPARE(entry->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
        }
        if (key.isEmpty()) {
            for (int id : m_Frame->m_MenuIdList)
                QVERIFY(m_Frame->MenuAction(id) != entry);
        } else {
            QCOMPARE(m_Frame->MenuAction(m_Frame->MenuId(key)), entry);
        }
    }

    void withoutAnAlbumOnlyTheAlwaysItemsAreOn_data() { menusAddRows(); }
    void withoutAnAlbumOnlyTheAlwaysItemsAreOn()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, need);
        // Even a receiver that serves every command does not turn them on.
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        menusRefreshAll(m_Frame);
        QAction* entry = menusEntry(m_Frame, path, text, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->isEnabled(), need == menusAlways);
    }

    void withAnAlbumTheBuiltItemsAreOn_data() { menusAddRows(); }
    void withAnAlbumTheBuiltItemsAreOn()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(int, need);
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        menusRefreshAll(m_Frame);
        bool expected = need == menusAlways || need == menusAlbum || need == menusReceiver;
        if (need == menusFacePage) {
            CCustomFlipview* view = m_Frame->m_pFlipView;
            expected = key.endsWith(QLatin1String("-Left")) ? view->LeftFacePageWidget() != nullptr
                                                            : view->RightFacePageWidget() != nullptr;
        }
        // The album opens closed on its front cover, a free-form page on the
        // right.
        if (need == menusItemPage)
            expected = key.endsWith(QLatin1String("-Right"));
        QAction* entry = menusEntry(m_Frame, path, text, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->isEnabled(), expected);
    }

    // The commands of the bare receiver are empty: their items stay off.
    void aReceiverThatServesNothingLeavesItsItemsOff()
    {
        CRepMenu bare;
        useReceiver(&bare);
        openAlbum();
        menusRefreshAll(m_Frame);
        for (const char* key : {"File-Print", "View-Preview", "Flip To-Overview", "Flip To-Contents", "Flip To-First",
                                "Flip To-Index", "Flip To-Front", "Flip To-Back"})
            QVERIFY2(!menusByKey(m_Frame, key)->isEnabled(), key);
        QVERIFY(menusByKey(m_Frame, "Options-Thumbnails")->isEnabled());
    }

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

    void receiverItemsReachTheReceiver()
    {
        QFETCH(QString, key);
        QFETCH(QString, call);
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        m_Frame->RefreshMenus();
        QAction* entry = m_Frame->MenuAction(m_Frame->MenuId(key));
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(receiver.m_Calls, QStringList{call});
    }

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

    void undoAndRedoFollowTheHistory()
    {
        QFETCH(bool, album);
        QFETCH(int, count);
        QFETCH(int, cursor);
        QFETCH(bool, undo);
        QFETCH(bool, redo);
        if (album)
            openAlbum();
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
        QCOMPARE(cursors, QList<int>({1, 0, 0, 1, 2, 2}));

        m_Frame->m_FlipToList.clear();
        m_Frame->m_FlipToIndex = -1;
        m_Frame->slotFlipToRedo();
        m_Frame->slotFlipToUndo();
        QCOMPARE(m_Frame->m_FlipToIndex, -1);
    }

    // New items go onto free-form and picture pages, the covers included.
    void insertItemsFollowTheFacePages()
    {
        openAlbum();
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const char* const keys[] = {"Edit-Insert Annotation-Left", "Edit-Insert Annotation-Right",
                                    "Edit-Insert Image-Left", "Edit-Insert Image-Right"};
        auto states = [&] {
            menusRefreshAll(m_Frame);
            QList<bool> on;
            for (const char* key : keys)
                on << menusByKey(m_Frame, key)->isEnabled();
            return on;
        };
        QVERIFY(view->LeftFacePageWidget() == nullptr);
        QCOMPARE(states(), QList<bool>({false, true, false, true}));
        // Two pictures.
        view->ResetToPage(3);
        QVERIFY(view->LeftFacePageWidget() != nullptr && view->RightFacePageWidget() != nullptr);
        QCOMPARE(states(), QList<bool>({true, true, true, true}));
        // List pages (the overview, contents, index): no free-form page to take items.
        view->ResetToPage(1);
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            auto* page = qobject_cast<CPluginPageWidget*>(face);
            QVERIFY(page == nullptr || page->PageFactory()->GetSupportedMime() != kPtkMediaType);
        }
        QCOMPARE(states(), QList<bool>({false, false, false, false}));
    }

    void toolbarItemShowsAndHidesTheToolbar()
    {
        QAction* item = menusByKey(m_Frame, "View-Toolbar");
        QToolBar* toolBar = m_Frame->m_pToolBar;
        QVERIFY(toolBar != nullptr);
        QVERIFY(!toolBar->isHidden());
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(toolBar->isHidden());
        QVERIFY(!item->isChecked());
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(!toolBar->isHidden());
        QVERIFY(item->isChecked());
    }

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
        for (int i = 0; i < 3; ++i) {
            auto* page = new CContent(QStringLiteral("page%1").arg(i), nullptr);
            page->SetContentChange(false);
            QCOMPARE(main->AddContent(page, false), i);
        }
        m_Frame->RefreshMenus();
        menusByKey(m_Frame, "Options-Thumbnails")->trigger();
        for (int i = 0; i < main->GetContentCount(); ++i)
            QVERIFY(main->GetContent(i)->GetContentChange());
    }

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
        for (int i = 0; i < paths; ++i)
            list << m_Dir->filePath(QStringLiteral("album%1.opf").arg(i + 1));
        m_Frame->m_pImp->m_UrlList = list;
        rebuildFileMenu();

        QMenu* file = m_Frame->m_pFileMenu;
        QVERIFY(file != nullptr);
        const QList<QAction*> items = file->actions();
        QCOMPARE(items.indexOf(menusByKey(m_Frame, "File-Print")), 5);
        QCOMPARE(items.size(), entries == 0 ? 6 : 7 + entries);
        QCOMPARE(m_Frame->m_MenuFileList.size(), entries);
        QCOMPARE(m_Frame->m_pImp->m_UrlList.size(), paths);
        if (entries == 0)
            return;
        QVERIFY(items.at(6)->isSeparator());
        for (int i = 0; i < entries; ++i) {
            QAction* entry = items.at(7 + i);
            QCOMPARE(entry->text(), QStringLiteral("%1.  %2").arg(i + 1).arg(list.at(i)));
            QCOMPARE(m_Frame->MenuAction(m_Frame->m_MenuFileList.value(i, -1)), entry);
            QVERIFY(entry->shortcut().isEmpty());
            QVERIFY(entry->isEnabled());
        }
    }

    void aRecentEntryOpensItsAlbum()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("Third"));
        WritePicture(folder + QStringLiteral("/a.jpg"));
        m_Frame->m_pImp->m_UrlList = QStringList{m_Dir->filePath(QStringLiteral("gone1")),
                                                 m_Dir->filePath(QStringLiteral("gone2")), folder,
                                                 m_Dir->filePath(QStringLiteral("gone4"))};
        rebuildFileMenu();
        m_Frame->MenuAction(m_Frame->m_MenuFileList.value(2))->trigger();
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        QCOMPARE(m_Frame->m_FolderAlbum, 1);
        // Brought to the top once, not added again by its open.
        QCOMPARE(m_Frame->m_pImp->m_UrlList,
                 QStringList({folder, m_Dir->filePath(QStringLiteral("gone1")), m_Dir->filePath(QStringLiteral("gone2")),
                              m_Dir->filePath(QStringLiteral("gone4"))}));
    }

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
        WindowEventCounter stopsSeen(m_Frame, CustomEvent::SwitchAutoFlip);
        WindowEventCounter closesSeen(m_Frame->m_pAnnoTool, CustomEvent::CloseAnnotationEditor);
        if (editing) {
            m_Frame->m_pAnnoTool->show();
            m_Frame->m_pAnnoEdit->show();
        }
        m_Frame->m_AutoFlip = autoFlip;
        m_Frame->m_KeepAspectRatio = 0;

        if (choose)
            menusByKey(m_Frame, "View-Toolbar")->trigger();
        else
            emit m_Frame->menuBar()->hovered(menusByKey(m_Frame, "Tools"));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCoreApplication::sendPostedEvents(m_Frame->m_pAnnoTool);
        QCOMPARE(stopsSeen.m_Count, stops);
        QCOMPARE(closesSeen.m_Count, closes);
        // Both refresh the Tools menu: the highlight that one menu, the
        // Toolbar command every menu.
        QVERIFY(!menusByKey(m_Frame, "Tools-Ratio")->isChecked());
        m_Frame->m_pAnnoTool->hide();
        m_Frame->m_pAnnoEdit->hide();
    }

    // Closing a menu can leave the bar holding the keyboard without walking
    // its titles (Escape after a menu opened with the mouse): the keys then
    // go back to the book view, whose arrows turn the pages. While the titles
    // are walked with the keys the bar keeps them.
    void theBarGivesTheKeysBackToTheBook()
    {
        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        QMenuBar* bar = m_Frame->menuBar();

        // Alt alone walks the titles.
        QTest::keyClick(view, Qt::Key_Alt);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
        QTest::keyClick(bar, Qt::Key_Right);
        QVERIFY(TestSupport::staysTrueFor([bar] { return QApplication::focusWidget() == bar; }, 200));
        QCOMPARE(bar->activeAction(), menusByKey(m_Frame, "Folder"));
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));

        // As the last Escape leaves it after a menu opened with the mouse.
        bar->setFocus(Qt::MenuBarFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
        QVERIFY(bar->activeAction() == nullptr);
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    }

    // A submenu is brought up to date when its entry is highlighted.
    void highlightingASubmenuEntryRefreshesIt()
    {
        MenusRecordingReceiver receiver;
        useReceiver(&receiver);
        openAlbum();
        QAction* right = menusByKey(m_Frame, "View-Preview-Right");
        right->setEnabled(true);
        menusByKey(m_Frame, "View-Preview-Left")->setEnabled(true);
        // With no page shown on a side, its item goes off.
        CCustomFlipview* view = m_Frame->m_pFlipView;
        emit m_Frame->menuBar()->hovered(menusByKey(m_Frame, "View-Preview"));
        QCOMPARE(menusByKey(m_Frame, "View-Preview-Left")->isEnabled(), view->LeftFacePageWidget() != nullptr);
        QCOMPARE(right->isEnabled(), view->RightFacePageWidget() != nullptr);
        QVERIFY(view->LeftFacePageWidget() == nullptr || view->RightFacePageWidget() == nullptr);
    }
};

BREVADO_TEST_CLASS(TestMainMenus)

#include "tst_mainmenus.moc"
