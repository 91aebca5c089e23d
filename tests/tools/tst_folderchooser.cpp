/*
 * Compares what COpenDirectory lists with a small folder tree made on disk. Qt Test calls init
 * before each test function, so each one starts from a fresh sandbox and may add to it or lock
 * parts of it before building its own chooser. The top level is filled by the constructor, while
 * deeper levels appear only when their item is expanded; several tests rely on that order. The
 * last test leaves the chooser aside and follows the global picture pointers through their
 * release.
 */
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "testsupport/TestSupport.h"
#include "tools/CFolderListItem.h"
#include "tools/COpenDirectory.h"
#include "tools/FolderFixture.h"
#include "tools/FolderPictures.h"
#include "tools/QtFileIconView.h"

class TstFolderChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formListsTheReadableFolders();
    void unreadableFoldersAreLeftOut();
    void aLinkBackToAnAncestorEnds();
    void okAndCancelDoNothing();
    void initializeAddsCopies();
    void cleanupLeavesEveryPictureNull();

private:
    // Assigning a new folder in init deletes the one the previous test used.
    std::unique_ptr<QTemporaryDir> m_sandbox;
    QString m_root;
};

void TstFolderChooser::init()
{
    m_sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(m_sandbox->isValid());
    // The temporary path may itself run through a link; the resolved form gives the path
    // comparisons one fixed spelling. It has no slash at the end, so the tests add one.
    m_root = QFileInfo(m_sandbox->path()).canonicalFilePath();
    // Besides the three folders expected in the list, the tree holds a hidden folder, a file and a
    // link to a file, all of which must stay out of it.
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("beta/inner/"), QStringLiteral("Alpha/"),
                                         QStringLiteral(".hidden/"), QStringLiteral("file.txt"),
                                         QStringLiteral("linked->") + m_root + QStringLiteral("/beta"),
                                         QStringLiteral("filelink->file.txt")}));
}

void TstFolderChooser::formListsTheReadableFolders()
{
    COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    QCOMPARE(chooser.objectName(), QStringLiteral("OpenDirectory"));
    // The form's places are pinned to the pixel, so a change to its layout has to be made here as
    // well.
    QCOMPARE(chooser.size(), QSize(416, 423));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Open Directory"));
    QCOMPARE(chooser.folderList()->headerItem()->text(0), QStringLiteral("Folder"));
    QVERIFY(!chooser.folderList()->header()->sectionsClickable());
    QCOMPARE(chooser.folderList()->geometry(), QRect(20, 30, 170, 340));
    QCOMPARE(chooser.listBox()->geometry(), QRect(210, 30, 190, 340));
    QCOMPARE(chooser.listBox()->objectName(), QStringLiteral("ListBox1"));
    QCOMPARE(chooser.listBox()->count(), 0);
    QCOMPARE(chooser.okButton()->geometry(), QRect(150, 380, 80, 25));
    QCOMPARE(chooser.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(chooser.cancelButton()->geometry(), QRect(300, 380, 80, 25));
    QCOMPARE(chooser.cancelButton()->text(), QStringLiteral("Cancel"));

    QTreeWidgetItem* top = chooser.topItem();
    QCOMPARE(top->text(0), QStringLiteral("root"));
    // Bare names, by name ignoring case, a link to a folder among them.
    QCOMPARE(FolderFixture::childTexts(top), QStringList({"Alpha", "beta", "linked"}));
    QTreeWidgetItem* linked = FolderFixture::child(top, QStringLiteral("linked"));
    // Nothing below an item is read until it is opened, so the count is 0 although the link's
    // target has a sub-folder.
    QCOMPARE(linked->childCount(), 0);
    chooser.folderList()->expandItem(linked);
    QCOMPARE(FolderFixture::childTexts(linked), QStringList{"inner"});
    // The path keeps the link's own name and does not turn into beta/inner.
    QCOMPARE(chooser.folderPath(linked->child(0)), m_root + QStringLiteral("/linked/inner"));
    // A folder without sub-folders loses its decoration once opened.
    chooser.folderList()->expandItem(FolderFixture::child(top, QStringLiteral("Alpha")));
    QCOMPARE(FolderFixture::child(top, QStringLiteral("Alpha"))->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

void TstFolderChooser::unreadableFoldersAreLeftOut()
{
    // Locked before the chooser is built, because the constructor already reads the top level. The
    // lock's destructor gives the access back when the test ends, also after a skip.
    FolderFixture::Lock lock(m_root + QStringLiteral("/Alpha"), FolderFixture::Lock::Unreadable);
    FOLDER_LOCK_OR_SKIP(lock);
    COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    QCOMPARE(FolderFixture::childTexts(chooser.topItem()), QStringList({"beta", "linked"}));
}

void TstFolderChooser::aLinkBackToAnAncestorEnds()
{
    // Adds to the tree from init: loop sits two levels down and points back at the root.
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("beta/inner/loop->") + m_root}));
    COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    QTreeWidget* list = chooser.folderList();
    QTreeWidgetItem* beta = FolderFixture::child(chooser.topItem(), QStringLiteral("beta"));
    list->expandItem(beta);
    QTreeWidgetItem* inner = FolderFixture::child(beta, QStringLiteral("inner"));
    QCOMPARE(inner->childCount(), 0);
    list->expandItem(inner);
    QTreeWidgetItem* loop = FolderFixture::child(inner, QStringLiteral("loop"));
    QVERIFY(loop != nullptr);
    // This is what ends the cycle: loop stays empty until someone opens it, and opening it adds
    // one level, the root's three folders, and no more.
    QCOMPARE(loop->childCount(), 0);
    list->expandItem(loop);
    QCOMPARE(FolderFixture::childTexts(loop), QStringList({"Alpha", "beta", "linked"}));
}

void TstFolderChooser::okAndCancelDoNothing()
{
    COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    const QStringList before = FolderFixture::childTexts(chooser.topItem());
    chooser.okButton()->click();
    chooser.cancelButton()->click();
    // Visibility is the telling check, since a result of 0 is both a new dialog's value and
    // Rejected.
    QVERIFY(chooser.isVisible());
    QCOMPARE(chooser.result(), 0);
    QCOMPARE(FolderFixture::childTexts(chooser.topItem()), before);
}

void TstFolderChooser::initializeAddsCopies()
{
    COpenDirectory chooser(nullptr, nullptr, false, Qt::WindowFlags(), m_root);
    chooser.Initialize();
    // The constructor has filled the list once, and Initialize appends without clearing: 3 folders
    // become 6, in two runs that are not merged or sorted together.
    QCOMPARE(FolderFixture::childTexts(chooser.topItem()), QStringList({"Alpha", "beta", "linked", "Alpha", "beta", "linked"}));
}

void TstFolderChooser::cleanupLeavesEveryPictureNull()
{
    {
        // The block ends the view's life before cleanup runs, so no view is left that shows the
        // pictures.
        QtFileIconView view(m_root);
        QVERIFY(iconFolderLarge != nullptr && iconLinkSmall != nullptr);
        QVERIFY(!iconFolderLockedLarge->isNull());
    }
    // The class declares no cleanup slot, so this name finds the free function and Qt Test does
    // not call it between tests.
    cleanup();
    for (QPixmap* picture : {iconFolderLockedLarge, iconFolderLarge, iconFileLarge, iconLinkLarge,
                             iconFolderLockedSmall, iconFolderSmall, iconFileSmall, iconLinkSmall})
        QVERIFY(picture == nullptr);
    // A second call meets pointers that are already null and must leave them so.
    cleanup();
    QVERIFY(iconFolderLarge == nullptr);
}

BREVADO_TEST_CLASS(TstFolderChooser)

#include "tst_folderchooser.moc"
