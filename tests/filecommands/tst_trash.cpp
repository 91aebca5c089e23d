/*
 * Runs CMainFrameImp's moves to the trash against real folders on disk. Before a test,
 * XDG_DATA_HOME is pointed at a temporary folder, so its Trash/files and Trash/info stand in for
 * the user's own; afterwards the old value comes back. The usual path is to lay out an item and
 * the names already taken, note the item's tree, move it, then compare both places and the record.
 * The tests across volumes put the item in /dev/shm and are skipped where that is not a separate
 * file system.
 */
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include "Kernel/CApplication.h"
#include "filecommands/CMainFrameImp.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/PlainHost.h"

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// Everything under a folder, as "relative path=contents" (a folder as
// "relative path/"), sorted: two trees compare equal when they hold the
// same names and bytes.
QStringList treeOf(const QString& root)
{
    QStringList entries;
    const QDir base(root);
    const QFileInfo top(root);
    // A single file yields just its contents, without its name, so photo.jpg before the move
    // compares equal to photo3.jpg after it.
    if (!top.isDir())
        return {QString::fromLatin1(readFile(root))};
    // Hidden entries have to be asked for, or a lost ".hidden" would go unnoticed in the
    // comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = base.relativeFilePath(path);
        entries << (it.fileInfo().isDir() ? relative + QLatin1Char('/')
                                           : relative + QLatin1Char('=') + QString::fromLatin1(readFile(path)));
    }
    // QDirIterator promises no order, and a copy may be listed in another order than its source,
    // so the lists are sorted before they are compared.
    entries.sort();
    return entries;
}

// A folder of pictures with a hidden file and a folder inside.
void makeTrip(const QString& folder)
{
    QVERIFY(writeFile(folder + QStringLiteral("/a.jpg"), "first"));
    QVERIFY(writeFile(folder + QStringLiteral("/.hidden"), "hidden"));
    QVERIFY(writeFile(folder + QStringLiteral("/Days/b.jpg"), "second"));
}

// The line a trash record keeps for where the item came from. The path is percent-encoded with its
// slashes left alone: "/a b/x.jpg" gives "Path=/a%20b/x.jpg". The closing newline makes a longer
// path with the same beginning fail to match.
QByteArray recordOf(const QString& original)
{
    return "Path=" + QUrl::toPercentEncoding(original, "/") + "\n";
}

// Answers 0 when stat fails. Two paths that both fail therefore compare as one device, which makes
// the callers skip rather than test a move they could not set up.
dev_t deviceOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

} // namespace

// Moving files and folders into the desktop's trash: the free name a taken
// one is given, whole folders, other volumes, and failures that must leave
// the item where it was.
class TestTrash : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so a row
    // starts with a trash of its own. A slot ending in _data supplies the rows for the slot of the
    // same name without it.
    void init();
    void cleanup();
    void numberedNames_data();
    void numberedNames();
    void itemsGoInUnderAFreeName_data();
    void itemsGoInUnderAFreeName();
    void aFailedMoveLeavesTheItemAsItWas();
    void acrossVolumes_data();
    void acrossVolumes();
    void acrossVolumesAFailedCopyIsTakenBack();
    void acrossVolumesAFolderThatCannotGoStaysWhole_data();
    void acrossVolumesAFolderThatCannotGoStaysWhole();

private:
    // Usable between init() and cleanup() alone, since it reads m_Data. The folder itself is not
    // made here; a test writes into it or leaves that to the move.
    QString trash() const { return m_Data->filePath(QStringLiteral("Trash")); }

    std::unique_ptr<QTemporaryDir> m_Data;
    std::unique_ptr<QTemporaryDir> m_Items;
    QByteArray m_SavedData;
};

// Both folders are made under the same home folder, so a test that uses just these two moves
// within one volume. The variable can be set only after m_Data exists, as it takes its path.
void TestTrash::init()
{
    m_Data = std::make_unique<QTemporaryDir>(TestSupport::homeFolder() + QStringLiteral("/data-XXXXXX"));
    m_Items = std::make_unique<QTemporaryDir>(TestSupport::homeFolder() + QStringLiteral("/items-XXXXXX"));
    QVERIFY(m_Data->isValid() && m_Items->isValid());
    m_SavedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_Data->path()));
}

// The variable is put back before the folders are deleted, so it does not name a folder that is
// gone.
void TestTrash::cleanup()
{
    qputenv("XDG_DATA_HOME", m_SavedData);
    m_Items.reset();
    m_Data.reset();
}

void TestTrash::numberedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("numbered");

    // The number goes in front of the last point: "photo.jpg" with 3 splits into "photo" and
    // ".jpg" and becomes "photo3.jpg". Folders follow the same rule, so "Trip.2004" becomes
    // "Trip2.2004".
    QTest::newRow("file") << "photo.jpg" << 3 << "photo3.jpg";
    QTest::newRow("no extension") << "Trip" << 2 << "Trip2";
    QTest::newRow("folder with a point") << "Trip.2004" << 2 << "Trip2.2004";
    // With nothing after the last point the point itself is dropped, giving "notes2" and not
    // "notes2.".
    QTest::newRow("ending in a point") << "notes." << 2 << "notes2";
    // The last point is also the first character, so the part before it is empty and the number
    // comes to stand at the front.
    QTest::newRow("beginning with a point") << ".profile" << 2 << "2.profile";
    QTest::newRow("several points") << "archive.tar.gz" << 2 << "archive.tar2.gz";
    QTest::newRow("no upper limit") << "a.b.c" << 12345 << "a.b12345.c";
}

void TestTrash::numberedNames()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, numbered);
    QCOMPARE(CMainFrameImp::TrashNumberedName(name, n), numbered);
}

void TestTrash::itemsGoInUnderAFreeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    // Already in the trash's files folder, each holding "old <name>".
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("arrives");

    QTest::newRow("empty trash, made when missing") << "photo.jpg" << false << QStringList() << "photo.jpg";
    // Numbering starts at 2 and goes on until a name is free: photo.jpg and photo2.jpg are taken,
    // so photo3.jpg is used.
    QTest::newRow("photo.jpg and photo2.jpg taken")
        << "photo.jpg" << false << QStringList{"photo.jpg", "photo2.jpg"} << "photo3.jpg";
    QTest::newRow("folder, contents and all") << "Trip" << true << QStringList{"Trip"} << "Trip2";
    QTest::newRow("folder with a point") << "Trip.2004" << true << QStringList{"Trip.2004"} << "Trip2.2004";
    QTest::newRow("ending in a point") << "notes." << false << QStringList{"notes."} << "notes2";
    QTest::newRow("beginning with a point") << ".profile" << false << QStringList{".profile"} << "2.profile";
    QTest::newRow("several points") << "archive.tar.gz" << false << QStringList{"archive.tar.gz"}
                                    << "archive.tar2.gz";
}

void TestTrash::itemsGoInUnderAFreeName()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QStringList, taken);
    QFETCH(QString, arrives);

    // The older items are given no records, so it is the files folder that makes these names count
    // as taken.
    for (const QString& old : taken)
        QVERIFY(writeFile(trash() + QStringLiteral("/files/") + old, "old " + old.toUtf8()));
    const QString item = m_Items->filePath(name);
    if (folder)
        makeTrip(item);
    else
        QVERIFY(writeFile(item, "new"));
    // What the trash calls the item lies beside it too, and stays.
    const QString beside = m_Items->filePath(arrives);
    // Guards against a move that first renames the item within its own folder: for photo.jpg
    // arriving as photo3.jpg, such a step would run into the photo3.jpg lying there.
    if (arrives != name)
        QVERIFY(writeFile(beside, "beside"));
    const QStringList contents = treeOf(item);

    QVERIFY(CMainFrameImp::MoveToTrash(item));

    QVERIFY(!QFileInfo::exists(item));
    const QString arrived = trash() + QStringLiteral("/files/") + arrives;
    QCOMPARE(treeOf(arrived), contents);
    // The record is named after the arriving name but holds the original full path, which is what
    // a restore needs. The test looks for that one line because a record holds others too.
    QVERIFY(readFile(trash() + QStringLiteral("/info/") + arrives + QStringLiteral(".trashinfo"))
                .contains(recordOf(item)));
    for (const QString& old : taken)
        QCOMPARE(readFile(trash() + QStringLiteral("/files/") + old), "old " + old.toUtf8());
    if (arrives != name)
        QCOMPARE(readFile(beside), QByteArray("beside"));
    // Nothing but the neighbour may be left in the source folder, which also rules out leftover
    // temporary names.
    QCOMPARE(QDir(m_Items->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             arrives != name ? QStringList{arrives} : QStringList());
}

void TestTrash::aFailedMoveLeavesTheItemAsItWas()
{
    // A trash whose files folder takes nothing, with the item's name taken
    // in its records: the item keeps its own name in its own folder, and no
    // record claims a name for it.
    QVERIFY(QDir().mkpath(trash() + QStringLiteral("/info")));
    // Because this record name is taken, a record for the new item needs another name; after the
    // failure that one must be gone and this one still there.
    QVERIFY(writeFile(trash() + QStringLiteral("/info/photo.jpg.trashinfo"), "older"));
    // Files cannot be created in /proc even by root, so the move fails for any user, which a
    // folder without write permission would not ensure.
    QVERIFY(QFile::link(QStringLiteral("/proc"), trash() + QStringLiteral("/files")));
    const QString item = m_Items->filePath(QStringLiteral("photo.jpg"));
    QVERIFY(writeFile(item, "picture"));

    QVERIFY(!CMainFrameImp::MoveToTrash(item));

    QCOMPARE(readFile(item), QByteArray("picture"));
    QCOMPARE(QDir(m_Items->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("photo.jpg")});
    QCOMPARE(QDir(trash() + QStringLiteral("/info")).entryList(QDir::Files),
             QStringList{QStringLiteral("photo.jpg.trashinfo")});
    QVERIFY(!CMainFrameImp::MoveToTrash(m_Items->filePath(QStringLiteral("missing.jpg"))));
    QVERIFY(!CMainFrameImp::MoveToTrash(QString()));
}

void TestTrash::acrossVolumes_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

void TestTrash::acrossVolumes()
{
    QFETCH(bool, folder);
    // A rename cannot cross file systems, so an item here has to be copied into the trash and then
    // removed from its place.
    QTemporaryDir other(QStringLiteral("/dev/shm/brevado-trash-XXXXXX"));
    if (!other.isValid() || deviceOf(other.path()) == deviceOf(m_Data->path()))
        QSKIP("needs /dev/shm on another file system than the home folder");

    const QString item = other.filePath(folder ? QStringLiteral("Trip") : QStringLiteral("photo.jpg"));
    if (folder)
        makeTrip(item);
    else
        QVERIFY(writeFile(item, "picture"));
    // The taken name is a plain file in both rows, so a folder Trip must also give way to a file
    // called Trip and arrive as Trip2.
    QVERIFY(writeFile(trash() + QStringLiteral("/files/") + QFileInfo(item).fileName(), "older"));
    const QStringList contents = treeOf(item);

    QVERIFY(CMainFrameImp::MoveToTrash(item));

    QVERIFY(!QFileInfo::exists(item));
    const QString arrives = folder ? QStringLiteral("Trip2") : QStringLiteral("photo2.jpg");
    QCOMPARE(treeOf(trash() + QStringLiteral("/files/") + arrives), contents);
    QVERIFY(readFile(trash() + QStringLiteral("/info/") + arrives + QStringLiteral(".trashinfo"))
                .contains(recordOf(item)));
}

void TestTrash::acrossVolumesAFailedCopyIsTakenBack()
{
    QTemporaryDir other(QStringLiteral("/dev/shm/brevado-trash-XXXXXX"));
    if (!other.isValid() || deviceOf(other.path()) == deviceOf(m_Data->path()))
        QSKIP("needs /dev/shm on another file system than the home folder");

    // A socket in the folder cannot be copied as a file.
    const QString item = other.filePath(QStringLiteral("Trip"));
    makeTrip(item);
    // Must stay alive until the checks are done, because closing a QLocalServer removes its socket
    // file.
    QLocalServer socket;
    socket.setSocketOptions(QLocalServer::WorldAccessOption);
    QVERIFY(socket.listen(item + QStringLiteral("/Days/zz.socket")));
    const QStringList contents = treeOf(item);

    QVERIFY(!CMainFrameImp::MoveToTrash(item));

    QCOMPARE(treeOf(item), contents);
    // QDir::isEmpty() is also true of a folder that does not exist, so the trash may either have
    // been cleared or never been made.
    QVERIFY(QDir(trash() + QStringLiteral("/files")).isEmpty());
    QVERIFY(QDir(trash() + QStringLiteral("/info")).isEmpty());
}

void TestTrash::acrossVolumesAFolderThatCannotGoStaysWhole_data()
{
    QTest::addColumn<QString>("locked"); // under the volume's folder, taking no removal
    QTest::addColumn<QString>("stays");  // the part named as the one that would not go
    // ".hidden" and "a.jpg" go before "Days" is reached, so they must come
    // back from the copy.
    QTest::newRow("a folder inside") << "Trip/Days" << "Trip/Days/b.jpg";
    // An empty name locks the volume's folder itself: what lies in Trip may be removed, but Trip
    // cannot, as that needs write permission on the folder holding it.
    QTest::newRow("the folder's own folder") << "" << "Trip";
}

// Folder > Delete Folder of a folder on another volume that cannot be
// removed from its place: it stays there whole, its copy leaves the trash,
// and the user is told which part would not go and the system's reason.
void TestTrash::acrossVolumesAFolderThatCannotGoStaysWhole()
{
    QFETCH(QString, locked);
    QFETCH(QString, stays);
    QTemporaryDir other(QStringLiteral("/dev/shm/brevado-trash-XXXXXX"));
    if (!other.isValid() || deviceOf(other.path()) == deviceOf(m_Data->path()))
        QSKIP("needs /dev/shm on another file system than the home folder");
    const QString item = other.filePath(QStringLiteral("Trip"));
    makeTrip(item);
    const QStringList contents = treeOf(item);
    const QByteArray lockedPath = QFile::encodeName(locked.isEmpty() ? other.path() : other.filePath(locked));
    QVERIFY(::chmod(lockedPath.constData(), 0555) == 0);
    // Declared after the temporary folder and so run before that deletes itself; a folder still
    // locked could not be emptied.
    const auto unlock = qScopeGuard([&lockedPath] { ::chmod(lockedPath.constData(), 0755); });
    if (::access(lockedPath.constData(), W_OK) == 0)
        QSKIP("root removes from every folder here: run the suite without its override capabilities");
    CScriptedPrompter& prompter = TestSupport::prompter();
    prompter.reset();
    // Answers are laid out in the order the command asks: the folder to delete, the confirmation,
    // then the button that closes the failure message.
    prompter.answerDirectory(item);
    prompter.answerButton(QStringLiteral("Yes"));
    prompter.answerButton(0);

    PlainHost host;
    CMainFrameImp imp(&host);
    imp.impFolderDelete();

    QCOMPARE(treeOf(item), contents);
    QVERIFY(QDir(trash() + QStringLiteral("/files")).isEmpty());
    QVERIFY(QDir(trash() + QStringLiteral("/info")).isEmpty());
    const QList<CScriptedPrompter::Call> calls = prompter.calls();
    // Call 0 chooses the folder, call 1 confirms and call 2 reports the failure.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[2].title, g_sCaption);
    // The expected text is the part's full path, a colon and the system's wording for EACCES, so
    // for the first row it names Trip/Days/b.jpg rather than just Trip.
    const QString reason = other.filePath(stays) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EACCES));
    QVERIFY2(calls[2].text.contains(item) && calls[2].text.contains(reason), qPrintable(calls[2].text));
}

BREVADO_TEST_CLASS(TestTrash)

#include "tst_trash.moc"
