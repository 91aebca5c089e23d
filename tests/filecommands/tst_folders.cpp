/*
 * Runs the deletion of a folder into the trash, and the count of files and bytes beneath a folder,
 * against real files on disk. init() makes two temporary folders: one becomes XDG_DATA_HOME, so
 * that its "Trash" is the trash, the other holds the folders a test acts on. Answers for the
 * chooser and the message boxes are queued in the shared scripted prompter before
 * impFolderDelete() is called; afterwards the calls it recorded and the state of the disk are
 * compared with what the test expects. cleanup() puts the environment back before the temporary
 * folders go.
 */
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Kernel/CApplication.h"
#include "filecommands/CMainFrameImp.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/PlainHost.h"

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// A host whose open album lies at m_Album (empty: none).
class AlbumHost : public PlainHost
{
public:
    QString AlbumPath() const override { return m_Album; }
    // Derived from the path, so a test switches the host between album and no album by setting or
    // clearing m_Album alone.
    bool IsFolderAlbum() const override { return !m_Album.isEmpty(); }

    QString m_Album;
};

// The folder the count is asked about: a.jpg (100 bytes), .hidden (50
// bytes) and sub/b.jpg (200 bytes).
void makeCounted(const QString& folder)
{
    // Any choice among 100, 50 and 200 gives a different sum, so a wrong total tells which file
    // was missed or wrongly counted: 300 is the two visible files, 350 would include the hidden
    // one.
    QVERIFY(writeFile(folder + QStringLiteral("/a.jpg"), QByteArray(100, 'a')));
    QVERIFY(writeFile(folder + QStringLiteral("/.hidden"), QByteArray(50, 'h')));
    // Nothing else here makes the folder sub, so writeFile() has to create missing parent folders.
    QVERIFY(writeFile(folder + QStringLiteral("/sub/b.jpg"), QByteArray(200, 'b')));
}

const QString confirmTitle = QStringLiteral("Confirm");

// The whole question, with its line breaks and the quotes around the path, because deleteFolder()
// compares the text exactly and does not just search in it.
QString confirmText(const QString& folder)
{
    return QStringLiteral("Are you sure you want to delete the folder\n'") + folder
           + QStringLiteral("'including\nall the files and sub-folders in it?");
}

} // namespace

// Folder > "Delete Folder..." into the trash, and the count of a folder's
// files with their sizes.
class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function and each of its data
    // rows. A slot ending in _data fills the table for the function of the same name and is not a
    // test itself.
    void init();
    void cleanup();
    void countsFilesAndAddsTheirSizes_data();
    void countsFilesAndAddsTheirSizes();
    void aLinkLoopEnds();
    void totalsPastTwoGigabytesFit();
    void deleteFolder_data();
    void deleteFolder();
    void theChooserStartsAtTheAlbum();
    void aMissingFolderIsNotAskedAbout();
    void nothingIsAskedDuringAFileRun();
    void holdsTrash_data();
    void holdsTrash();
    void aFolderHoldingTheTrashIsRefusedBeforeAnythingMoves_data();
    void aFolderHoldingTheTrashIsRefusedBeforeAnythingMoves();
    void aFolderTheTrashCannotTakeIsToldOnce_data();
    void aFolderTheTrashCannotTakeIsToldOnce();

private:
    // Right only while XDG_DATA_HOME points at m_Data, as init() leaves it. The test that puts the
    // trash inside the chosen folder points the variable elsewhere and builds its paths by hand.
    QString trash() const { return m_Data->filePath(QStringLiteral("Trash")); }
    QString item(const QString& name) const { return m_Items->filePath(name); }

    // Both are made anew by init(); resetting them in cleanup() deletes the folders with all they
    // contain.
    std::unique_ptr<QTemporaryDir> m_Data;
    std::unique_ptr<QTemporaryDir> m_Items;
    QByteArray m_SavedData;
    AlbumHost m_Host;
};

void TestFolders::init()
{
    // The two folders are siblings under one home folder, so a move from m_Items into the trash
    // stays on one file system.
    m_Data = std::make_unique<QTemporaryDir>(TestSupport::homeFolder() + QStringLiteral("/data-XXXXXX"));
    m_Items = std::make_unique<QTemporaryDir>(TestSupport::homeFolder() + QStringLiteral("/items-XXXXXX"));
    QVERIFY(m_Data->isValid() && m_Items->isValid());
    // Has to be read before the next line overwrites it, as cleanup() restores the variable from
    // here.
    m_SavedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_Data->path()));
    // The prompter is shared between tests. An answer one of them leaves unused, such as the "Yes"
    // in aMissingFolderIsNotAskedAbout(), must not reach the next, and the call counts must start
    // at zero.
    TestSupport::prompter().reset();
    m_Host.m_Album.clear();
}

void TestFolders::cleanup()
{
    // For a variable that was not set, qgetenv() gave an empty array, so it ends up set but empty,
    // which the XDG base directory rules treat like unset.
    qputenv("XDG_DATA_HOME", m_SavedData);
    m_Items.reset();
    m_Data.reset();
}

void TestFolders::countsFilesAndAddsTheirSizes_data()
{
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("ending"); // put after the folder's path
    QTest::addColumn<qint64>("before");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("after");

    QTest::newRow("recursive") << true << QString() << qint64(0) << 2 << qint64(300);
    // Without recursion sub/b.jpg drops out and a.jpg alone is left. The hidden file is missing
    // from the count in both modes.
    QTest::newRow("flat") << false << QString() << qint64(0) << 1 << qint64(100);
    // The total is added to and not overwritten: 1000 + 300 = 1300, while the returned count
    // covers this call only.
    QTest::newRow("a total is added to") << true << QString() << qint64(1000) << 2 << qint64(1300);
    QTest::newRow("path ending in /") << true << QStringLiteral("/") << qint64(0) << 2 << qint64(300);
    // The ending makes the path "Counted/missing", which does not exist: the count is 0 and the
    // total keeps the 7 it came with.
    QTest::newRow("missing folder") << true << QStringLiteral("/missing") << qint64(7) << 0 << qint64(7);
}

void TestFolders::countsFilesAndAddsTheirSizes()
{
    QFETCH(bool, recursive);
    QFETCH(QString, ending);
    QFETCH(qint64, before);
    QFETCH(int, count);
    QFETCH(qint64, after);
    const QString folder = item(QStringLiteral("Counted"));
    makeCounted(folder);

    // Goes in as the starting value and comes back through the same variable with the sizes added.
    qint64 total = before;
    QCOMPARE(CMainFrameImp::GetNumofFiles(folder + ending, total, recursive), count);
    QCOMPARE(total, after);
}

void TestFolders::aLinkLoopEnds()
{
    // Links back to the folder and to itself end the walk there; a link to a
    // folder elsewhere is walked, a link to a file counted as that file, and
    // a link that leads nowhere is neither.
    const QString folder = item(QStringLiteral("Counted"));
    makeCounted(folder);
    QVERIFY(QFile::link(folder, folder + QStringLiteral("/sub/back")));
    // This link points at the very folder that holds it, whereas "back" points one level further
    // up.
    QVERIFY(QFile::link(folder + QStringLiteral("/sub"), folder + QStringLiteral("/sub/self")));
    QVERIFY(writeFile(item(QStringLiteral("Elsewhere/c.jpg")), QByteArray(10, 'c')));
    QVERIFY(QFile::link(item(QStringLiteral("Elsewhere")), folder + QStringLiteral("/elsewhere")));
    QVERIFY(QFile::link(folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/again.jpg")));
    // Nothing makes gone.jpg in m_Items, so the link's target does not exist.
    QVERIFY(QFile::link(item(QStringLiteral("gone.jpg")), folder + QStringLiteral("/gone.jpg")));

    qint64 total = 0;
    // The four are a.jpg (100), sub/b.jpg (200), elsewhere/c.jpg (10) and again.jpg, which adds
    // the 100 bytes of a.jpg a second time: 410 together.
    QCOMPARE(CMainFrameImp::GetNumofFiles(folder, total, true), 4);
    QCOMPARE(total, qint64(410));
}

void TestFolders::totalsPastTwoGigabytesFit()
{
    // Two files of 3 GiB each (sparse: they take no room on disk).
    const qint64 big = qint64(3) << 30;
    for (const char* name : {"one.jpg", "sub/two.jpg"}) {
        // The empty file comes first because resize() on an unopened QFile needs a file that
        // exists, and for the second name the folder sub has to be there too.
        QVERIFY(writeFile(item(QStringLiteral("Big/") + QLatin1String(name)), QByteArray()));
        QFile file(item(QStringLiteral("Big/") + QLatin1String(name)));
        if (!file.resize(big))
            QSKIP("the file system takes no file of 3 GiB");
    }

    // Starts at 5 to show that adding works past the limit as well: 2 * 3221225472 + 5 =
    // 6442450949, where a signed 32-bit number ends at 2147483647 and an unsigned one at
    // 4294967295.
    qint64 total = 5;
    QCOMPARE(CMainFrameImp::GetNumofFiles(item(QStringLiteral("Big")), total, true), 2);
    QCOMPARE(total, 2 * big + 5);
}

void TestFolders::deleteFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chosen"); // what the chooser answers: "" cancels
    QTest::addColumn<QString>("button"); // the confirmation's answer: "" closes the box
    QTest::addColumn<QStringList>("taken");  // already in the trash
    QTest::addColumn<QString>("arrives");  // the name in the trash; "" when it stays

    const QStringList none;
    QTest::newRow("chooser cancelled") << "Photos" << "" << "" << none << "";
    QTest::newRow("No") << "Photos" << "Photos" << "No" << none << "";
    QTest::newRow("box closed") << "Photos" << "Photos" << "" << none << "";
    QTest::newRow("Yes") << "Photos" << "Photos" << "Yes" << none << "Photos";
    QTest::newRow("Photos taken") << "Photos" << "Photos" << "Yes" << QStringList{"Photos"} << "Photos2";
    // The number counts up from 2 until a name is free: Photos and Photos2 are taken, so Photos3
    // is used.
    QTest::newRow("Photos and Photos2 taken")
        << "Photos" << "Photos" << "Yes" << QStringList{"Photos", "Photos2"} << "Photos3";
    // The number goes in front of the last dot, as it would for a file with an extension, and so
    // gives My2.Trip and not My.Trip2.
    QTest::newRow("My.Trip taken") << "My.Trip" << "My.Trip" << "Yes" << QStringList{"My.Trip"} << "My2.Trip";
}

void TestFolders::deleteFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, chosen);
    QFETCH(QString, button);
    QFETCH(QStringList, taken);
    QFETCH(QString, arrives);
    const QString folder = item(name);
    makeCounted(folder);
    // Fills the trash with folders of the taken names. Their old.jpg is read again at the end, to
    // show that the arriving folder neither replaced nor changed them.
    for (const QString& old : taken)
        QVERIFY(writeFile(trash() + QStringLiteral("/files/") + old + QStringLiteral("/old.jpg"), "old"));
    CScriptedPrompter& prompter = TestSupport::prompter();
    // A null string stands for the cancelled chooser; item("") must not be used for it, since that
    // would name the m_Items folder itself.
    prompter.answerDirectory(chosen.isEmpty() ? QString() : item(chosen));
    if (!button.isEmpty())
        prompter.answerButton(button);

    CMainFrameImp imp(&m_Host);
    imp.impFolderDelete();

    const QList<CScriptedPrompter::Call> calls = prompter.calls();
    // One call is the chooser alone, two are chooser and confirmation. A box telling of a failure
    // would make it three, so this also checks that nothing was reported.
    QCOMPARE(calls.size(), chosen.isEmpty() ? 1 : 2);
    QCOMPARE(calls[0].kind, CScriptedPrompter::Kind::Directory);
    QCOMPARE(calls[0].title, QStringLiteral("Select a folder to be deleted"));
    if (!chosen.isEmpty()) {
        const CScriptedPrompter::Call& confirm = calls[1];
        QCOMPARE(confirm.icon, IPrompter::Icon::Warning);
        QCOMPARE(confirm.title, confirmTitle);
        QCOMPARE(confirm.text, confirmText(folder));
        QCOMPARE(confirm.buttons, (QStringList{"Yes", "No"}));
        // Index 1 is "No", so accepting the default button keeps the folder.
        QCOMPARE(confirm.defaultButton, 1);
        QCOMPARE(confirm.escapeButton, -1);
    }
    // The folder must still be there exactly when the row names no arrival in the trash.
    QCOMPARE(QFileInfo::exists(folder), arrives.isEmpty());
    if (!arrives.isEmpty()) {
        qint64 total = 0;
        QCOMPARE(CMainFrameImp::GetNumofFiles(trash() + QStringLiteral("/files/") + arrives, total, true), 2);
        QCOMPARE(total, qint64(300));
        // The count above leaves hidden files out, so .hidden needs a check of its own to show
        // that the whole folder was moved.
        QVERIFY(QFileInfo::exists(trash() + QStringLiteral("/files/") + arrives + QStringLiteral("/.hidden")));
    }
    for (const QString& old : taken)
        QCOMPARE(readFile(trash() + QStringLiteral("/files/") + old + QStringLiteral("/old.jpg")), "old");
}

void TestFolders::theChooserStartsAtTheAlbum()
{
    CMainFrameImp imp(&m_Host);
    // No answer is queued, so both choosers end without a folder and each run leaves a single
    // call. In this first run the host has no album and the current folder is used.
    imp.impFolderDelete();
    // The album folder is never made on disk; the test is only about the path handed to the
    // chooser.
    m_Host.m_Album = item(QStringLiteral("Album"));
    imp.impFolderDelete();

    const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].dir, QDir::currentPath());
    QCOMPARE(calls[1].dir, m_Host.m_Album);
}

void TestFolders::aMissingFolderIsNotAskedAbout()
{
    TestSupport::prompter().answerDirectory(item(QStringLiteral("missing")));
    // Queued although it must not be used: if the confirmation did appear, it would be answered
    // and show up as a second call.
    TestSupport::prompter().answerButton(QStringLiteral("Yes"));
    CMainFrameImp imp(&m_Host);
    imp.impFolderDelete();
    QCOMPARE(TestSupport::prompter().calls().size(), 1);
    // entryList() is also empty when the trash folder does not exist, so the check holds whether
    // or not one was made.
    QVERIFY(QDir(trash()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestFolders::nothingIsAskedDuringAFileRun()
{
    makeCounted(item(QStringLiteral("Photos")));
    TestSupport::prompter().answerDirectory(item(QStringLiteral("Photos")));
    TestSupport::prompter().answerButton(QStringLiteral("Yes"));
    CMainFrameImp imp(&m_Host);
    {
        // The run lasts as long as this object, and the block ends it before the checks.
        CMainFrameImp::FileRun run(imp);
        imp.impFolderDelete();
    }
    // Not even the chooser may open, so the refusal has to come before the first question.
    QVERIFY(TestSupport::prompter().calls().isEmpty());
    QVERIFY(QFileInfo::exists(item(QStringLiteral("Photos/a.jpg"))));
}

void TestFolders::holdsTrash_data()
{
    // Paths under the test's own data folder, whose "Trash" is the trash.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("made"); // whether the trash exists yet
    QTest::addColumn<bool>("holds");

    QTest::newRow("the trash") << "Trash" << true << true;
    QTest::newRow("its data folder") << "" << true << true;
    // The answer must come from the paths, as there is no trash folder on disk to be found yet.
    QTest::newRow("the data folder before a trash is made") << "" << false << true;
    QTest::newRow("a folder inside the trash") << "Trash/files/Photos" << true << false;
    // Whole folder names have to be compared: ".../Trash2" starts with the text ".../Trash" but is
    // a different folder.
    QTest::newRow("a folder whose name begins like it") << "Trash2" << true << false;
    // The link counts as an entry of its own and is not followed to its target.
    QTest::newRow("a link to the trash") << "link" << true << false;
}

void TestFolders::holdsTrash()
{
    QFETCH(QString, relative);
    QFETCH(bool, made);
    QFETCH(bool, holds);
    if (made)
        QVERIFY(QDir().mkpath(trash() + QStringLiteral("/files/Photos")));
    QVERIFY(QDir().mkpath(m_Data->filePath(QStringLiteral("Trash2"))));
    // In the row without a trash this link leads nowhere; a symbolic link can be made all the
    // same.
    QVERIFY(QFile::link(trash(), m_Data->filePath(QStringLiteral("link"))));

    QCOMPARE(CMainFrameImp::HoldsTrash(relative.isEmpty() ? m_Data->path() : m_Data->filePath(relative)), holds);
    // Folders further up the path hold the trash too, however many levels lie between.
    QVERIFY(CMainFrameImp::HoldsTrash(QDir::homePath()));
    QVERIFY(CMainFrameImp::HoldsTrash(QDir::rootPath()));
}

void TestFolders::aFolderHoldingTheTrashIsRefusedBeforeAnythingMoves_data()
{
    QTest::addColumn<QString>("relative"); // under the holder, whose data/Trash is the trash
    QTest::newRow("the trash itself") << "data/Trash";
    QTest::newRow("a folder holding it") << "";
}

void TestFolders::aFolderHoldingTheTrashIsRefusedBeforeAnythingMoves()
{
    QFETCH(QString, relative);
    const QString holder = item(QStringLiteral("Holder"));
    // Puts the trash inside the folder to be deleted. cleanup() needs no change for this, since it
    // restores the value init() saved.
    qputenv("XDG_DATA_HOME", QFile::encodeName(holder + QStringLiteral("/data")));
    makeCounted(holder);
    QVERIFY(writeFile(holder + QStringLiteral("/data/Trash/files/old.jpg"), "old"));
    const QString chosen = relative.isEmpty() ? holder : holder + QLatin1Char('/') + relative;
    TestSupport::prompter().answerDirectory(chosen);
    TestSupport::prompter().answerButton(QStringLiteral("Yes"));

    CMainFrameImp imp(&m_Host);
    imp.impFolderDelete();

    const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
    // The second call is the refusal with its single button, in place of the "Yes"/"No" question;
    // the queued "Yes" must not lead to a move.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[1].icon, IPrompter::Icon::Warning);
    QCOMPARE(calls[1].title, g_sCaption);
    QVERIFY(calls[1].text.contains(chosen));
    QVERIFY(calls[1].text.contains(QStringLiteral("trash")));
    QCOMPARE(calls[1].buttons.size(), 1);
    qint64 total = 0;
    // The three are a.jpg, sub/b.jpg and data/Trash/files/old.jpg, so no visible file has left the
    // holder and none was added.
    QCOMPARE(CMainFrameImp::GetNumofFiles(holder, total, true), 3);
    QCOMPARE(readFile(holder + QStringLiteral("/data/Trash/files/old.jpg")), "old");
    // The trash standard has a record written to info before anything is moved, so an empty info
    // shows that no move was begun. isEmpty() is also true for a folder that does not exist.
    QVERIFY(QDir(holder + QStringLiteral("/data/Trash/info")).isEmpty());
    // Asked directly, the trash refuses it too.
    QVERIFY(!CMainFrameImp::MoveToTrash(chosen));
    QVERIFY(QFileInfo::exists(chosen));
}


void TestFolders::aFolderTheTrashCannotTakeIsToldOnce_data()
{
    QTest::addColumn<bool>("lockParent"); // else the trash cannot be made
    QTest::addColumn<QString>("reason");
    QTest::newRow("no trash folder") << false << QStringLiteral("cannot be made");
    // The expected reason is taken from strerror(), so it follows the system's language and not a
    // fixed English text.
    QTest::newRow("its folder cannot be written") << true << QString::fromLocal8Bit(std::strerror(EACCES));
}

// A folder that cannot go into the trash stays, and the user is told once
// why.
void TestFolders::aFolderTheTrashCannotTakeIsToldOnce()
{
    QFETCH(bool, lockParent);
    QFETCH(QString, reason);
    const QString folder = item(QStringLiteral("Photos"));
    makeCounted(folder);
    // A plain file named Trash stands where the folder would go, so making the folder fails even
    // for root.
    if (!lockParent)
        QVERIFY(writeFile(trash(), "a file where the trash folder goes"));
    CScriptedPrompter& prompter = TestSupport::prompter();
    prompter.answerDirectory(folder);
    prompter.answerButton(QStringLiteral("Yes"));
    // Answers the third box, the one that tells of the failure, by index: 0 is its first button.
    prompter.answerButton(0);

    const QByteArray parent = QFile::encodeName(m_Items->path());
    // Moving an entry out of a folder needs write permission on that folder, so m_Items is locked
    // here and not Photos itself.
    if (lockParent)
        QVERIFY(::chmod(parent.constData(), 0555) == 0);
    // Asks the system whether the lock has any effect, since root may write in spite of the mode
    // bits.
    const bool locked = ::access(parent.constData(), W_OK) != 0;
    if (lockParent && !locked) {
        ::chmod(parent.constData(), 0755);
        QSKIP("root writes into every folder here: run the suite without its override capabilities");
    }
    CMainFrameImp imp(&m_Host);
    imp.impFolderDelete();
    // The mode is put back before the checks: a failing one returns from the test at once, and
    // cleanup() could not remove Photos from a folder it may not write to.
    if (lockParent)
        ::chmod(parent.constData(), 0755);

    const QList<CScriptedPrompter::Call> calls = prompter.calls();
    // Chooser, confirmation and one message about the failure; a fourth call would mean that the
    // user was told twice.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[2].icon, IPrompter::Icon::Warning);
    QCOMPARE(calls[2].title, g_sCaption);
    QVERIFY2(calls[2].text.contains(folder) && calls[2].text.contains(reason), qPrintable(calls[2].text));
    // Both visible files are read back in full, so a move that stopped halfway would be noticed.
    QCOMPARE(readFile(folder + QStringLiteral("/a.jpg")), QByteArray(100, 'a'));
    QCOMPARE(readFile(folder + QStringLiteral("/sub/b.jpg")), QByteArray(200, 'b'));
}

BREVADO_TEST_CLASS(TestFolders)

#include "tst_folders.moc"
