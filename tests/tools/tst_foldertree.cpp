/*
 * Tests the folder tree (DirectoryView with its Directory items) alone, then inside FileMainWindow
 * together with the path combo and the file view. Each test gets a fresh sandbox from init. The
 * tree tests build a top item on it and open that item, which reads its children from disk; the
 * window tests give the window the sandbox as its root. Signals such as itemDoubleClicked are
 * often emitted directly, so most tests need no visible window or mouse events.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "testsupport/TestSupport.h"
#include "tools/Directory.h"
#include "tools/DirectoryView.h"
#include "tools/FileItem.h"
#include "tools/FileMainWindow.h"
#include "tools/FolderFixture.h"
#include "tools/FolderPictures.h"
#include "tools/QtFileIconView.h"

namespace {

// Copies of a pixmap share one cache key, so equal keys show that an item carries a given global
// picture without comparing pixels.
qint64 PictureKey(QTreeWidgetItem* item)
{
    return item->data(0, Qt::DecorationRole).value<QPixmap>().cacheKey();
}

// Walks the tree from top to bottom, parents before their children, so the result can be compared
// with a list in that order. An open item is reported even when it stands under a closed one.
QStringList OpenItems(QTreeWidget& tree)
{
    QStringList open;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        if ((*it)->isExpanded())
            open << (*it)->text(0);
    }
    return open;
}

} // namespace

class TstFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void treeListsFoldersOrEveryEntry_data();
    void treeListsFoldersOrEveryEntry();
    void namesAndPathsOfAnItem();
    void aFolderIsReadOnce();
    void setDirOpensThePathAndNothingElse_data();
    void setDirOpensThePathAndNothingElse();
    void unreadableFolderStaysClosed();
    void windowPlacesItsWidgets();
    void eachShownPathStandsOnceInTheCombo();
    void upAtTheTopStaysThere();
    void openAndCancelSetTheSelectedPath();

private:
    std::unique_ptr<QTemporaryDir> m_sandbox;
    QString m_root;
};

void TstFolderTree::init()
{
    m_sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(m_sandbox->isValid());
    // Unlike the chooser's tests, this root ends in a slash: it is also the top item's name, and
    // paths are made by adding to it directly.
    m_root = QFileInfo(m_sandbox->path()).canonicalFilePath() + QLatin1Char('/');
    // Both link targets are relative, so they resolve from the folder that holds the link.
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("Users/bob/"), QStringLiteral("Users/ann/"),
                                         QStringLiteral("Zeta/x/"), QStringLiteral("file.txt"),
                                         QStringLiteral(".hidden/"), QStringLiteral("dirlink->Users"),
                                         QStringLiteral("filelink->file.txt")}));
}

void TstFolderTree::treeListsFoldersOrEveryEntry_data()
{
    QTest::addColumn<bool>("foldersOnly");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kinds");
    // With folders only, a link to a folder counts as a Directory; with every entry listed, the
    // same link is a Symbolic Link.
    QTest::newRow("folders only") << true << QStringList{"dirlink", "Users", "Zeta"}
                                  << QStringList{"Directory", "Directory", "Directory"};
    // The order ignores case, and "file.txt" comes before "filelink" because the point sorts
    // before the l. The hidden folder is missing from both rows.
    QTest::newRow("every entry") << false << QStringList{"dirlink", "file.txt", "filelink", "Users", "Zeta"}
                                 << QStringList{"Symbolic Link", "File", "Symbolic Link", "Directory", "Directory"};
}

void TstFolderTree::treeListsFoldersOrEveryEntry()
{
    QFETCH(bool, foldersOnly);
    QFETCH(QStringList, names);
    QFETCH(QStringList, kinds);
    DirectoryView tree(nullptr, "tree", foldersOnly);
    tree.setColumnCount(2);
    // The tree owns its items and deletes them with itself, so none of these raw pointers is freed
    // here.
    auto* top = new Directory(&tree, m_root);
    top->setOpen(true);
    QCOMPARE(FolderFixture::childTexts(top), names);
    QCOMPARE(FolderFixture::childTexts(top, 1), kinds);
    for (int i = 0; i < top->childCount(); ++i) {
        // The item's class decides the picture: no child is open yet, so a Directory shows the
        // closed folder, and anything else, the link to a folder included, shows the plain file.
        const bool folder = dynamic_cast<Directory*>(top->child(i)) != nullptr;
        QCOMPARE(PictureKey(top->child(i)), folder ? folderClosed->cacheKey() : fileNormal->cacheKey());
    }
    // A double click tells a folder only in a folders-only tree.
    QSignalSpy selected(&tree, &DirectoryView::folderSelected);
    // Users is a real folder in both rows, so only the tree's mode can make the difference.
    emit tree.itemDoubleClicked(FolderFixture::child(top, QStringLiteral("Users")), 0);
    QCOMPARE(selected.size(), foldersOnly ? 1 : 0);
}

void TstFolderTree::namesAndPathsOfAnItem()
{
    DirectoryView tree(nullptr, "tree", true);
    auto* top = new Directory(&tree, m_root);
    top->setOpen(true);
    auto* users = static_cast<Directory*>(FolderFixture::child(top, QStringLiteral("Users")));
    users->setOpen(true);
    auto* bob = static_cast<Directory*>(FolderFixture::child(users, QStringLiteral("bob")));
    // fullName ends in a slash and fullPath does not. The top item's name brings its own slash, so
    // none is doubled below it.
    QCOMPARE(top->fullName(), m_root);
    QCOMPARE(users->fullName(), m_root + QStringLiteral("Users/"));
    QCOMPARE(bob->fullName(), m_root + QStringLiteral("Users/bob/"));
    QCOMPARE(tree.fullPath(users), m_root + QStringLiteral("Users"));
    QCOMPARE(tree.fullPath(bob), m_root + QStringLiteral("Users/bob"));

    QSignalSpy selected(&tree, &DirectoryView::folderSelected);
    // Return acts on the current item, so one has to be set first; the signal then carries the
    // form with the slash.
    tree.setCurrentItem(users);
    QTest::keyClick(&tree, Qt::Key_Return);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().toString(), m_root + QStringLiteral("Users/"));
}

void TstFolderTree::aFolderIsReadOnce()
{
    DirectoryView tree(nullptr, "tree", true);
    auto* top = new Directory(&tree, m_root);
    top->setOpen(true);
    auto* users = static_cast<Directory*>(FolderFixture::child(top, QStringLiteral("Users")));
    // Expandable before it is read, though nothing is known of it yet.
    QCOMPARE(users->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QCOMPARE(users->childCount(), 0);
    // The first opening reads the folder and changes its picture, which closing changes back.
    tree.expandItem(users);
    QCOMPARE(FolderFixture::childTexts(users), QStringList({"ann", "bob"}));
    QCOMPARE(PictureKey(users), folderOpen->cacheKey());
    // Made on disk after the first reading. Opening the folder again still shows ann and bob
    // alone, so the children come from the first reading and not from a new one.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("Users/carl")));
    tree.collapseItem(users);
    QCOMPARE(PictureKey(users), folderClosed->cacheKey());
    tree.expandItem(users);
    QCOMPARE(FolderFixture::childTexts(users), QStringList({"ann", "bob"}));
}

void TstFolderTree::setDirOpensThePathAndNothingElse_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("current");
    // The open column leaves out the top item, which stays open in each row and is added in the
    // comparison.
    QTest::newRow("a sub-folder") << "/Users/bob" << QStringList{"Users", "bob"} << "bob";
    QTest::newRow("first part unknown") << "/Nobody/bob" << QStringList{} << "";
    // "x" stands under Zeta, shown below Users: it is no match for Users/x.
    QTest::newRow("part not in its folder") << "/Users/x" << QStringList{"Users"} << "";
}

void TstFolderTree::setDirOpensThePathAndNothingElse()
{
    QFETCH(QString, path);
    QFETCH(QStringList, open);
    QFETCH(QString, current);
    DirectoryView tree(nullptr, "tree", true);
    auto* top = new Directory(&tree, m_root);
    top->setOpen(true);
    // Zeta and dirlink are opened beforehand for two reasons: setDir has to close them again, as
    // they are in no row's open list, and their children are loaded, so a search by name through
    // the whole tree could wrongly hit Zeta's x or the bob below dirlink.
    static_cast<Directory*>(FolderFixture::child(top, QStringLiteral("Zeta")))->setOpen(true);
    static_cast<Directory*>(FolderFixture::child(top, QStringLiteral("dirlink")))->setOpen(true);
    // Cleared so that a current item found afterwards is the work of setDir.
    tree.setCurrentItem(nullptr);

    // The path starts with a slash but counts from the top item: "/Users/bob" means Users/bob
    // inside the sandbox.
    tree.setDir(path);
    QCOMPARE(OpenItems(tree), QStringList{m_root} + open);
    QCOMPARE(tree.currentItem() != nullptr ? tree.currentItem()->text(0) : QString(), current);
}

void TstFolderTree::unreadableFolderStaysClosed()
{
    // Must come before the top item is opened, because that is when Zeta's access is looked at and
    // its picture and kind are chosen.
    FolderFixture::Lock lock(m_root + QStringLiteral("Zeta"), FolderFixture::Lock::Unreadable);
    FOLDER_LOCK_OR_SKIP(lock);
    DirectoryView tree(nullptr, "tree", true);
    tree.setColumnCount(2);
    auto* top = new Directory(&tree, m_root);
    top->setOpen(true);
    auto* zeta = static_cast<Directory*>(FolderFixture::child(top, QStringLiteral("Zeta")));
    QCOMPARE(PictureKey(zeta), folderLocked->cacheKey());
    QCOMPARE(zeta->text(1), QStringLiteral("Unreadable Directory"));
    // The attempt leaves the item closed and childless and takes away its expander, yet its
    // picture does change from the locked to the open folder. Closing it then gives the ordinary
    // closed picture.
    tree.expandItem(zeta);
    QVERIFY(!zeta->isExpanded());
    QCOMPARE(zeta->childCount(), 0);
    QCOMPARE(zeta->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    QCOMPARE(PictureKey(zeta), folderOpen->cacheKey());
    zeta->setOpen(false);
    QCOMPARE(PictureKey(zeta), folderClosed->cacheKey());
}

void TstFolderTree::windowPlacesItsWidgets()
{
    FileMainWindow window(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    // Equal minimum and maximum sizes make the window fixed, so the places below hold without any
    // layout.
    QCOMPARE(window.minimumSize(), QSize(517, 500));
    QCOMPARE(window.maximumSize(), QSize(517, 500));
    QCOMPARE(window.dirList()->geometry(), QRect(10, 27, 210, 431));
    // The columns meet at fixed edges: the tree ends at 10 + 210 = 220 and the view starts at 223;
    // the view ends at 223 + 290 = 513, as does the new folder button at 492 + 21.
    QCOMPARE(window.fileView()->geometry(), QRect(223, 27, 290, 430));
    QCOMPARE(window.pathCombo()->geometry(), QRect(44, 2, 420, 20));
    // The buttons are found by object name. Changing a name in the window makes findChild answer
    // null, and the test would then crash instead of failing.
    QCOMPARE(window.findChild<QToolButton*>(QStringLiteral("cd up"))->geometry(), QRect(469, 2, 21, 21));
    QCOMPARE(window.findChild<QToolButton*>(QStringLiteral("new folder"))->geometry(), QRect(492, 2, 21, 21));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Open"))->geometry(), QRect(308, 467, 80, 25));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Cancel"))->geometry(), QRect(411, 467, 80, 25));
    // The constructor opens the top item but shows no folder yet, so the file view and the combo
    // are both empty.
    QVERIFY(window.dirList()->topLevelItem(0)->isExpanded());
    QCOMPARE(window.fileView()->count(), 0);
    QCOMPARE(window.pathCombo()->count(), 0);
    // Null, not merely empty, means that neither Open nor Cancel has been used; the last test
    // checks the other case.
    QVERIFY(window.selectedPath().isNull());
}

void TstFolderTree::eachShownPathStandsOnceInTheCombo()
{
    FileMainWindow window(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    DirectoryView* tree = window.dirList();
    QTreeWidgetItem* users = FolderFixture::child(tree->topLevelItem(0), QStringLiteral("Users"));
    emit tree->itemDoubleClicked(users, 0);
    emit tree->itemDoubleClicked(FolderFixture::child(tree->topLevelItem(0), QStringLiteral("Zeta")), 0);
    // Going back to Users selects its existing entry: three double clicks leave two paths.
    emit tree->itemDoubleClicked(users, 0);
    const QString usersPath = m_root + QStringLiteral("Users");
    QCOMPARE(window.windowTitle(), usersPath);
    QCOMPARE(window.pathCombo()->count(), 2);
    QCOMPARE(window.pathCombo()->currentText(), usersPath);

    // A path that does not exist puts the combo back on the folder shown.
    emit window.pathCombo()->textActivated(m_root + QStringLiteral("nowhere"));
    QCOMPARE(window.pathCombo()->currentText(), usersPath);
    QCOMPARE(window.pathCombo()->count(), 2);
    // A path that exists is followed, and being new to the combo it becomes the third entry.
    emit window.pathCombo()->textActivated(m_root + QStringLiteral("Zeta/x"));
    QCOMPARE(window.fileView()->currentDir().absolutePath(), m_root + QStringLiteral("Zeta/x"));
    QCOMPARE(window.pathCombo()->count(), 3);
}

void TstFolderTree::upAtTheTopStaysThere()
{
    // Built without a root, so this window works on the real file system and not on the sandbox.
    FileMainWindow window;
    auto* up = window.findChild<QToolButton*>(QStringLiteral("cd up"));
    QVERIFY(up->isEnabled());
    up->click();
    QCOMPARE(window.windowTitle(), QStringLiteral("/"));
    QCOMPARE(window.pathCombo()->currentText(), QStringLiteral("/"));
    QVERIFY(!up->isEnabled());
    // A disabled button ignores click(), so the folder stays "/" and the combo gets no second
    // entry for it.
    up->click();
    QCOMPARE(window.fileView()->currentDir().absolutePath(), QStringLiteral("/"));
    QCOMPARE(window.pathCombo()->count(), 1);
}

void TstFolderTree::openAndCancelSetTheSelectedPath()
{
    FileMainWindow window(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    window.fileView()->setDirectory(m_root + QStringLiteral("Users"));
    // Setting the text from code activates nothing, so the view stays on Users while the combo
    // reads something else. Open must take the combo's text as it stands, without checking that it
    // is a path.
    window.pathCombo()->lineEdit()->setText(QStringLiteral("typed, not confirmed"));
    window.findChild<QPushButton*>(QStringLiteral("Open"))->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(window.selectedPath(), QStringLiteral("typed, not confirmed"));

    // The same window is used again, so Cancel has to overwrite both the result and the path that
    // Open left.
    window.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(window.selectedPath().isEmpty());
    // Empty but not null tells a cancelled window from one that was never answered.
    QVERIFY(!window.selectedPath().isNull());
}

// Registers the class before main starts. The class is declared in this source file, so the moc
// output has to be included here too.
BREVADO_TEST_CLASS(TstFolderTree)

#include "tst_foldertree.moc"
