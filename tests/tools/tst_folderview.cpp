/*
 * Runs the folder pane against real folders on disk and checks what it lists, renames, creates and
 * opens, and how it answers drops, menus and view modes. A typical test lays out entries below
 * m_root, builds a view there, calls setDirectory() and then compares items, signals and the disk
 * itself. Signal spies are attached after the view is built, so signals from its construction are
 * not counted. The free helpers find items by their text and send drag events straight to the
 * viewport. Messages raised by a drop are read back from the shared scripted prompter, which
 * init() resets before a test starts.
 */
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"
#include "tools/FolderFixture.h"
#include "tools/FolderPictures.h"
#include "tools/QtFileIconDrag.h"
#include "tools/QtFileIconView.h"
#include "tools/QtFileIconViewItem.h"

namespace {

// Opens the view's protected parts to the tests.
class OpenIconView : public QtFileIconView
{
public:
    using QtFileIconView::fillContextMenu;
    using QtFileIconView::QtFileIconView;
    // state() is protected in QAbstractItemView, so a subclass has to ask it. EditingState means
    // that an item's editor is open, which is how the tests tell that a rename has begun.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

// Gives the texts in row order, so comparing the list checks the sorting as well as the contents.
QStringList Texts(const QtFileIconView& view)
{
    QStringList texts;
    for (int i = 0; i < view.count(); ++i)
        texts << view.item(i)->text();
    return texts;
}

// Returns the first item with exactly this text, or null if there is none, so a test can also use
// it to show that an entry is absent. The static_cast relies on the view holding nothing but
// QtFileIconViewItem objects.
QtFileIconViewItem* Item(const QtFileIconView& view, const QString& text)
{
    for (int i = 0; i < view.count(); ++i) {
        if (view.item(i)->text() == text)
            return static_cast<QtFileIconViewItem*>(view.item(i));
    }
    return nullptr;
}

// Copies of a QPixmap share their cache key until one of them is changed. Equal keys therefore
// show that an item uses one of the shared icons itself, not a picture that merely looks like it.
qint64 PictureKey(const QtFileIconViewItem* item)
{
    return item->data(Qt::DecorationRole).value<QPixmap>().cacheKey();
}

// Shows the view with its items laid out, so events can find them.
bool ShowLaidOut(QtFileIconView& view)
{
    // The fixed size matters to the drop tests, which use the point (390, 290) near the lower
    // right corner as a place without an icon.
    view.resize(400, 300);
    view.show();
    // Exposure alone does not mean that the items have their places yet, so the first item's
    // rectangle is polled until it has an area. An empty view has no item to wait for and passes
    // at once. The result is false if either wait times out.
    return QTest::qWaitForWindowExposed(&view)
        && QTest::qWaitFor([&view] { return view.count() == 0 || !view.visualItemRect(view.item(0)).isEmpty(); });
}

// The point is in viewport coordinates, as visualItemRect() gives them, and so fits events sent to
// view.viewport(). The item must be laid out first, or its rectangle may be empty.
QPoint Centre(const QtFileIconView& view, const QtFileIconViewItem* item)
{
    return view.visualItemRect(item).center();
}

// Plays the end of a drag: an enter followed by a drop at the same point, both delivered before
// sendEvent() returns. The caller keeps ownership of data, and accepted receives the drop event's
// final state.
void SendDrop(QtFileIconView& view, const QPoint& at, QMimeData* data, Qt::DropAction action, bool* accepted)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    // Copy, move and link are all offered because setDropAction() falls back to a copy for an
    // action outside the offered set. Without Qt::LinkAction here, the link row would test a copy.
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    drop.setDropAction(action);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    *accepted = drop.isAccepted();
}

// The bytes are stored as given, so short entries such as "u1" need not be complete URLs. The
// caller owns the returned object; the tests hold it in a unique_ptr.
QMimeData* UriData(const QByteArray& uris)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uris);
    return data;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data supplies
// the rows for the test it is named after, and init() runs again before each row, so rows share no
// files.
class TstFolderView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readingRootLeavesOutItsParent();
    void readingAFolderListsDotsAndFoldersFirst();
    void renamingFollowsTheFirstRealEntry_data();
    void renamingFollowsTheFirstRealEntry();
    void renameRefusesNamesOutsideItsFolder_data();
    void renameRefusesNamesOutsideItsFolder();
    void renameMovesTheFileInItsFolder();
    void newFolderSkipsATakenNumber();
    void newFolderInAnUnwritableFolderMakesNothing();
    void unreadableFolderIsNotMadeCurrent();
    void dropsAreOnlyDescribed_data();
    void dropsAreOnlyDescribed();
    void dropWithoutUriListIsRefused();
    void dragObjectOffersItsFormatsInOrder();
    void linkToAFolderOpensItsTarget();
    void lockedFolderNeitherOpensNorTakesDrops();
    void viewModeChangesOnlyOnce();
    void paneMenuOffersTheDisplaySlots();
    void dragRestingOnAFolderOpensIt_data();
    void dragRestingOnAFolderOpensIt();

private:
    // Owns the folder on disk: destroying or replacing the object removes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_sandbox;
    // Has no slash at its end, so paths below it are built by adding "/name".
    QString m_root;
};

void TstFolderView::init()
{
    // The prompter is shared by the tests, so calls left by an earlier one would spoil the checks
    // on the number of messages.
    TestSupport::prompter().reset();
    m_sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(m_sandbox->isValid());
    // The temporary path may lead through symbolic links. The tests compare paths as plain
    // strings, so the links are resolved once here and both sides start from the same spelling.
    m_root = QFileInfo(m_sandbox->path()).canonicalFilePath();
}

// The root has no parent to go up to, so ".." is missing while "." stays, and disableUp is sent
// once.
void TstFolderView::readingRootLeavesOutItsParent()
{
    QtFileIconView view(QStringLiteral("/"));
    QSignalSpy up(&view, &QtFileIconView::disableUp);
    QSignalSpy start(&view, &QtFileIconView::startReadDir);
    QSignalSpy next(&view, &QtFileIconView::readNextDir);
    QSignalSpy done(&view, &QtFileIconView::readDirDone);
    view.setDirectory(QStringLiteral("/"));

    QCOMPARE(up.size(), 1);
    QCOMPARE(done.size(), 1);
    QVERIFY(Item(view, QStringLiteral(".")) != nullptr);
    QVERIFY(Item(view, QStringLiteral("..")) == nullptr);
    QCOMPARE(start.size(), 1);
    // The number sent with startReadDir is one more than the entries then reported, because the
    // ".." that was left out is still in it. With 20 announced, readNextDir comes 19 times and the
    // view holds 19 items.
    QCOMPARE(next.size(), start.first().first().toInt() - 1);
    QCOMPARE(view.count(), next.size());
}

// Sorting goes by key(), not by the text shown. A folder's key is its name behind "000000", and
// since "0" comes before letters, "000000zdir" stands ahead of "A.txt". Changing the prefix would
// mix folders with files.
void TstFolderView::readingAFolderListsDotsAndFoldersFirst()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("b.txt"), QStringLiteral("A.txt"), QStringLiteral("zdir/"),
                                         QStringLiteral("adir/")}));
    QtFileIconView view(m_root);
    QSignalSpy changed(&view, &QtFileIconView::directoryChanged);
    QSignalSpy up(&view, &QtFileIconView::enableUp);
    view.setDirectory(m_root);
    QCOMPARE(Texts(view), QStringList({".", "..", "adir", "zdir", "A.txt", "b.txt"}));
    QCOMPARE(Item(view, QStringLiteral("adir"))->key(), QStringLiteral("000000adir"));
    QCOMPARE(Item(view, QStringLiteral("A.txt"))->key(), QStringLiteral("A.txt"));
    QCOMPARE(up.size(), 1);

    // Opening "." shows the same folder, ".." its parent.
    QMetaObject::invokeMethod(&view, "openItem", Q_ARG(QListWidgetItem*, Item(view, QStringLiteral("."))));
    // last() is the signal sent by the openItem call just above, as setDirectory() has already put
    // an earlier one into the same spy.
    QCOMPARE(changed.last().first().toString(), m_root);
    QCOMPARE(view.count(), 6);
    QMetaObject::invokeMethod(&view, "openItem", Q_ARG(QListWidgetItem*, Item(view, QStringLiteral(".."))));
    // For a path without a closing slash, absolutePath() drops the last part, so this is the
    // folder that contains m_root.
    QCOMPARE(changed.last().first().toString(), QFileInfo(m_root).absolutePath());
    QCOMPARE(view.currentDir().absolutePath(), QFileInfo(m_root).absolutePath());
}

void TstFolderView::renamingFollowsTheFirstRealEntry_data()
{
    QTest::addColumn<bool>("lockFirst");
    QTest::newRow("first entry writable") << false;
    QTest::newRow("first entry unwritable") << true;
}

// After the two dot entries "afolder" comes first, being the sole folder, and its rights settle
// renaming for the rest. With it writable, even the unwritable c.txt can be renamed; with it
// unwritable, even the ordinary b.txt cannot. The dot entries stay off in both rows.
void TstFolderView::renamingFollowsTheFirstRealEntry()
{
    QFETCH(bool, lockFirst);
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("afolder/"), QStringLiteral("b.txt"),
                                         QStringLiteral("c.txt")}));
    FolderFixture::Lock readOnlyFile(m_root + QStringLiteral("/c.txt"), FolderFixture::Lock::Unwritable);
    // Declared outside the if block so that the lock lasts until the end of the test; inside it,
    // the rights would be back before the view reads the folder.
    std::unique_ptr<FolderFixture::Lock> lock;
    if (lockFirst) {
        lock = std::make_unique<FolderFixture::Lock>(m_root + QStringLiteral("/afolder"),
                                                     FolderFixture::Lock::Unwritable);
        FOLDER_LOCK_OR_SKIP(*lock);
    }
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(!Item(view, QStringLiteral("."))->renameEnabled());
    QVERIFY(!Item(view, QStringLiteral(".."))->renameEnabled());
    // The first entry decides for every later one, whatever its own rights.
    for (const char* name : {"afolder", "b.txt", "c.txt"})
        QCOMPARE(Item(view, QLatin1String(name))->renameEnabled(), !lockFirst);
}

void TstFolderView::renameRefusesNamesOutsideItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("empty") << "";
    // The folder "sub" exists, so this path is one that a plain rename on disk could follow. It
    // has to be turned down for its slashes and not because the target is missing.
    QTest::newRow("into a sub-folder") << "sub/../sub/moved.txt";
    QTest::newRow("into the parent") << "../moved.txt";
    QTest::newRow("taken") << "other.txt";
    // The NUL is joined in as a QChar, since a plain C string would end at it and the row would
    // test the name "a" instead.
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
}

// Setting an item's text is what asks for the rename. A refused name must leave four things as
// they were: the text, the stored path, the folder's listing and the contents of other.txt.
void TstFolderView::renameRefusesNamesOutsideItsFolder()
{
    QFETCH(QString, name);
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("sub/"), QStringLiteral("file.txt")}));
    QVERIFY(TestSupport::writeFile(m_root + QStringLiteral("/other.txt"), "kept"));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    const QStringList before = QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QtFileIconViewItem* item = Item(view, QStringLiteral("file.txt"));
    item->setText(name);
    QCOMPARE(item->text(), QStringLiteral("file.txt"));
    QCOMPARE(item->filename(), m_root + QStringLiteral("/file.txt"));
    // Also catches a move to the parent folder, since file.txt would then be missing from the
    // list.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(m_root + QStringLiteral("/sub")).isEmpty());
    // The listing would look much the same if the file had replaced other.txt, so its contents are
    // compared too.
    QCOMPARE(TestSupport::readFile(m_root + QStringLiteral("/other.txt")), QByteArray("kept"));
}

void TstFolderView::renameMovesTheFileInItsFolder()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("file.txt")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QtFileIconViewItem* item = Item(view, QStringLiteral("file.txt"));
    item->setText(QStringLiteral("renamed.txt"));
    QCOMPARE(item->text(), QStringLiteral("renamed.txt"));
    // The item's stored path has to follow the rename, or later actions on it would still name the
    // old file.
    QCOMPARE(item->filename(), m_root + QStringLiteral("/renamed.txt"));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/renamed.txt")));
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/file.txt")));
}

// A fresh view starts numbering at 1. The first Ctrl+N meets the existing "New Folder 1" and makes
// nothing, without a message, but uses the number up; the second therefore makes "New Folder 2".
void TstFolderView::newFolderSkipsATakenNumber()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("New Folder 1/")}));
    OpenIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(ShowLaidOut(view));
    const int before = view.count();

    QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view.count(), before);
    QCOMPARE(QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"New Folder 1"});
    QVERIFY(TestSupport::prompter().calls().isEmpty());

    QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(QFileInfo(m_root + QStringLiteral("/New Folder 2")).isDir());
    QtFileIconViewItem* made = Item(view, QStringLiteral("New Folder 2"));
    QVERIFY(made != nullptr);
    // The new item gets a folder's key at once, so it sorts among the folders without a new
    // reading.
    QCOMPARE(made->key(), QStringLiteral("000000New Folder 2"));
    // The new folder becomes the current and sole selected item with its editor open, so the user
    // can type its name straight away.
    QCOMPARE(view.currentItem(), made);
    QCOMPARE(view.selectedItems(), QList<QListWidgetItem*>{made});
    QVERIFY(view.editing());
}

void TstFolderView::newFolderInAnUnwritableFolderMakesNothing()
{
    FolderFixture::Lock lock(m_root, FolderFixture::Lock::Unwritable);
    FOLDER_LOCK_OR_SKIP(lock);
    QtFileIconView view(m_root);
    QSignalSpy mkdir(&view, &QtFileIconView::disableMkdir);
    view.setDirectory(m_root);
    QCOMPARE(mkdir.size(), 1);
    const int before = view.count();
    // Asked for twice because one call that makes nothing could also come from a taken number, as
    // in the test before. Here the folder is empty, so neither number 1 nor number 2 is taken.
    view.newDirectory();
    view.newDirectory();
    QCOMPARE(view.count(), before);
    QVERIFY(QDir(m_root).isEmpty());
    QVERIFY(TestSupport::prompter().calls().isEmpty());
}

void TstFolderView::unreadableFolderIsNotMadeCurrent()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("shown/"), QStringLiteral("hidden/")}));
    const QString shown = m_root + QStringLiteral("/shown");
    FolderFixture::Lock lock(m_root + QStringLiteral("/hidden"), FolderFixture::Lock::Unreadable);
    FOLDER_LOCK_OR_SKIP(lock);
    QtFileIconView view(m_root);
    view.setDirectory(shown);
    // Attached after "shown" has been read, so a signal found here can come from the refused
    // folder alone.
    QSignalSpy changed(&view, &QtFileIconView::directoryChanged);
    view.setDirectory(m_root + QStringLiteral("/hidden"));
    QVERIFY(changed.isEmpty());
    QCOMPARE(view.currentDir().absolutePath(), shown);
    // A new folder goes where the pane shows, not into the unread folder.
    view.newDirectory();
    QVERIFY(QFileInfo(shown + QStringLiteral("/New Folder 1")).isDir());
    QVERIFY(Item(view, QStringLiteral("New Folder 1")) != nullptr);
}

// A move raises two messages, titled "Move" and "Remove", which both have "Move" in their text. A
// link has no wording of its own and is described as a move.
void TstFolderView::dropsAreOnlyDescribed_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("verb");
    QTest::newRow("copy") << int(Qt::CopyAction) << QStringList{"Copy"} << "Copy";
    QTest::newRow("move") << int(Qt::MoveAction) << QStringList{"Move", "Remove"} << "Move";
    QTest::newRow("link") << int(Qt::LinkAction) << QStringList{"Move"} << "Move";
}

// A drop is accepted and reported through the prompter but touches no file. The entries are listed
// one to a line, followed by the target folder, and the line break that ends the list adds no
// empty entry.
void TstFolderView::dropsAreOnlyDescribed()
{
    QFETCH(int, action);
    QFETCH(QStringList, captions);
    QFETCH(QString, verb);
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("F/"), QStringLiteral("u1"), QStringLiteral("u2")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(ShowLaidOut(view));
    const QStringList before = QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString folder = m_root + QStringLiteral("/F");

    std::unique_ptr<QMimeData> data(UriData("u1\r\nu2\r\n"));
    bool accepted = false;
    SendDrop(view, Centre(view, Item(view, QStringLiteral("F"))), data.get(), Qt::DropAction(action), &accepted);
    QVERIFY(accepted);
    const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
    // Has to come before the loop: it ends the test if the sizes differ, so captions[i] stays
    // within its range.
    QCOMPARE(calls.size(), captions.size());
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls[i].title, captions[i]);
        QCOMPARE(calls[i].text, verb + QStringLiteral("\n\n   u1\n   u2\n\nTo\n\n\t") + folder);
        QCOMPARE(calls[i].buttons, QStringList{"Not Implemented"});
    }

    // Outside any icon the target is the folder shown.
    TestSupport::prompter().reset();
    SendDrop(view, QPoint(390, 290), data.get(), Qt::DropAction(action), &accepted);
    QVERIFY(accepted);
    QCOMPARE(TestSupport::prompter().calls().size(), captions.size());
    QVERIFY(TestSupport::prompter().calls().first().text.endsWith(QStringLiteral("\t") + m_root));
    // Checked after both drops, so one comparison covers the folder icon and the empty area.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(folder).isEmpty());
}

// The text looks like a URL, but setText() offers it as text/plain. What counts is the format
// offered and not what the text says, both over a folder and over the empty area.
void TstFolderView::dropWithoutUriListIsRefused()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("F/")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(ShowLaidOut(view));
    QMimeData text;
    text.setText(QStringLiteral("file:///u1"));
    for (const QPoint& at : {Centre(view, Item(view, QStringLiteral("F"))), QPoint(390, 290)}) {
        bool accepted = true;
        SendDrop(view, at, &text, Qt::CopyAction, &accepted);
        QVERIFY(!accepted);
    }
    QVERIFY(TestSupport::prompter().calls().isEmpty());
}

// The private icon format comes first and the URI list second; an empty name marks the end for
// callers that count upwards. A format that is not offered yields empty data.
void TstFolderView::dragObjectOffersItsFormatsInOrder()
{
    QtFileIconDrag drag;
    drag.append("one", QRect(0, 0, 32, 32), QRect(0, 32, 40, 12), QStringLiteral("a"));
    drag.append("two", QRect(40, 0, 32, 32), QRect(40, 32, 40, 12), QStringLiteral("b"));
    QCOMPARE(drag.format(0), QStringLiteral("application/x-qiconlist"));
    QCOMPARE(drag.format(1), QStringLiteral("text/uri-list"));
    QVERIFY(drag.format(2).isEmpty());
    QCOMPARE(drag.formats(), QStringList({"application/x-qiconlist", "text/uri-list"}));
    // Entries are joined by a line break, with none after the last: "a" and "b" give "a\r\nb".
    QCOMPARE(drag.encodedData("text/uri-list"), QByteArray("a\r\nb"));
    QCOMPARE(drag.data(QStringLiteral("text/uri-list")), QByteArray("a\r\nb"));
    QVERIFY(drag.encodedData("text/plain").isEmpty());
    QVERIFY(!drag.encodedData("application/x-qiconlist").isEmpty());
    QVERIFY(QtFileIconDrag::canDecode(&drag));
    QMimeData plain;
    plain.setText(QStringLiteral("a"));
    QVERIFY(!QtFileIconDrag::canDecode(&plain));
}

// A link to a folder opens like a folder but takes no drops, although its target does. It is told
// apart by its own icon and an italic text.
void TstFolderView::linkToAFolderOpensItsTarget()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("target/inside.txt"),
                                         QStringLiteral("shortcut->") + m_root + QStringLiteral("/target")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(ShowLaidOut(view));
    QtFileIconViewItem* link = Item(view, QStringLiteral("shortcut"));
    QCOMPARE(link->type(), QtFileIconViewItem::Link);
    QCOMPARE(PictureKey(link), iconLinkLarge->cacheKey());
    QVERIFY(link->data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(!Item(view, QStringLiteral("target"))->data(Qt::FontRole).value<QFont>().italic());
    std::unique_ptr<QMimeData> data(UriData("u1"));
    QVERIFY(!link->acceptDrop(data.get()));
    QVERIFY(Item(view, QStringLiteral("target"))->acceptDrop(data.get()));

    // A double click comes after a first click, as a user's does.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, link));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(view, link));

    // The path shown is that of the target, not m_root + "/shortcut", so going up from here leads
    // to the target's parent.
    QCOMPARE(view.currentDir().absolutePath(), m_root + QStringLiteral("/target"));
    QVERIFY(Item(view, QStringLiteral("inside.txt")) != nullptr);
}

// An unreadable folder is still listed, with the locked icon, but it refuses drops, and opening it
// leaves the pane where it was.
void TstFolderView::lockedFolderNeitherOpensNorTakesDrops()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("locked/")}));
    FolderFixture::Lock lock(m_root + QStringLiteral("/locked"), FolderFixture::Lock::Unreadable);
    FOLDER_LOCK_OR_SKIP(lock);
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QtFileIconViewItem* locked = Item(view, QStringLiteral("locked"));
    QCOMPARE(PictureKey(locked), iconFolderLockedLarge->cacheKey());
    std::unique_ptr<QMimeData> data(UriData("u1"));
    QVERIFY(!locked->acceptDrop(data.get()));
    QSignalSpy changed(&view, &QtFileIconView::directoryChanged);
    QMetaObject::invokeMethod(&view, "openItem", Q_ARG(QListWidgetItem*, locked));
    QVERIFY(changed.isEmpty());
    QCOMPARE(view.currentDir().absolutePath(), m_root);
}

void TstFolderView::viewModeChangesOnlyOnce()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("folder/"), QStringLiteral("file.txt")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    // This pointer is used again after both mode changes, so a change of mode has to give the
    // existing items new pictures and must not replace them.
    QtFileIconViewItem* folder = Item(view, QStringLiteral("folder"));
    QCOMPARE(PictureKey(folder), iconFolderLarge->cacheKey());

    QMetaObject::invokeMethod(&view, "viewSmall");
    QCOMPARE(view.iconViewMode(), QtFileIconView::Small);
    QCOMPARE(PictureKey(folder), iconFolderSmall->cacheKey());
    QCOMPARE(iconFolderSmall->size(), QSize(19, 19));
    const QSize grid = view.gridSize();
    QMetaObject::invokeMethod(&view, "viewSmall");
    QCOMPARE(view.iconViewMode(), QtFileIconView::Small);
    // Choosing the mode already in force must change nothing; a grid adjusted on each call would
    // drift here.
    QCOMPARE(view.gridSize(), grid);

    QMetaObject::invokeMethod(&view, "viewLarge");
    QCOMPARE(PictureKey(folder), iconFolderLarge->cacheKey());
    QCOMPARE(PictureKey(Item(view, QStringLiteral("file.txt"))), iconFileLarge->cacheKey());
    QCOMPARE(view.iconSize(), QSize(32, 32));
}

void TstFolderView::paneMenuOffersTheDisplaySlots()
{
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("file.txt")}));
    OpenIconView view(m_root);
    view.setDirectory(m_root);
    QMenu pane;
    // Without an item the menu for the pane itself is filled in; with an item, as further down, it
    // holds "Rename Item".
    view.fillContextMenu(pane, nullptr);
    QStringList texts;
    for (QAction* action : pane.actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"&Large view", "&Small view", "", "Text at the &bottom", "Text at the &right", "",
                                 "Arrange l&eft to right", "Arrange t&op to bottom", "", "&Truncate item text",
                                 "&Wordwrap item text", "", "Arrange items in &grid", "", "Sort &ascending",
                                 "Sort &descending"}));
    // Separators are actions with an empty text and count in the index: 1 is "&Small view" and 15
    // is "Sort &descending". An entry added to the menu shifts these numbers.
    pane.actions().at(1)->trigger();
    QCOMPARE(view.iconViewMode(), QtFileIconView::Small);
    pane.actions().at(15)->trigger();
    // Ascending order starts with the dot entries, so a file in first place shows that the order
    // was turned round.
    QCOMPARE(Texts(view).first(), QStringLiteral("file.txt"));

    // "Rename Item" on an item whose renaming is off starts nothing.
    QMenu onItem;
    view.fillContextMenu(onItem, Item(view, QStringLiteral(".")));
    QCOMPARE(onItem.actions().size(), 1);
    QCOMPARE(onItem.actions().first()->text(), QStringLiteral("Rename Item"));
    QVERIFY(ShowLaidOut(view));
    onItem.actions().first()->trigger();
    QVERIFY(!view.editing());
}

// restMs is how long the drag stays over the folder before the test goes on, and opens tells
// whether the folder must then have opened.
void TstFolderView::dragRestingOnAFolderOpensIt_data()
{
    QTest::addColumn<int>("restMs");
    QTest::addColumn<bool>("opens");
    QTest::newRow("rests 1.5 s") << 1900 << true;
    QTest::newRow("leaves earlier") << 600 << false;
}

void TstFolderView::dragRestingOnAFolderOpensIt()
{
    QFETCH(int, restMs);
    QFETCH(bool, opens);
    QVERIFY(FolderFixture::make(m_root, {QStringLiteral("F/inside.txt")}));
    QtFileIconView view(m_root);
    view.setDirectory(m_root);
    QVERIFY(ShowLaidOut(view));
    std::unique_ptr<QMimeData> data(UriData("u1"));
    QtFileIconViewItem* folder = Item(view, QStringLiteral("F"));
    const QPoint over = Centre(view, folder);
    // Told after the view's own slot in the same timeout: the folder is read
    // only once the timeout is over, since the read deletes the timer's item.
    QSignalSpy changed(&view, &QtFileIconView::directoryChanged);
    bool timedOut = false;
    bool readDuringTimeout = false;
    // Slots run in the order they were connected, so this one sees the state that the view's own
    // slot leaves behind. A folder read inside that slot would already have filled the spy.
    connect(&folder->hoverTimer(), &QTimer::timeout, &view, [&] {
        timedOut = true;
        readDuringTimeout = !changed.isEmpty();
    });
    QDragEnterEvent enter(over, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QTest::qWait(restMs);
    if (!opens) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(view.viewport(), &leave);
        // Leaving has to stop the timer, not just delay it. The watch ends 600 + 1500 = 2100 ms
        // after the drag entered, later than the 1900 ms of the other row, so a timer still
        // running would show itself.
        QVERIFY(TestSupport::staysTrueFor([&view] { return Item(view, QStringLiteral("F")) != nullptr; }, 1500));
        QCOMPARE(view.currentDir().absolutePath(), m_root);
        return;
    }
    // Polled instead of compared once, because the folder is read some time after the timeout.
    // From here on folder must not be used; items are looked up by text again.
    QTRY_COMPARE(view.currentDir().absolutePath(), m_root + QStringLiteral("/F"));
    QVERIFY(timedOut);
    QVERIFY(!readDuringTimeout);
    QVERIFY(Item(view, QStringLiteral("inside.txt")) != nullptr);
    // The item whose timer fired is gone; a drop now reaches no timer of it.
    bool accepted = false;
    SendDrop(view, QPoint(390, 290), data.get(), Qt::CopyAction, &accepted);
    QVERIFY(accepted);
}

BREVADO_TEST_CLASS(TstFolderView)

#include "tst_folderview.moc"
