/*
 * Runs the batch copy, move and delete commands, and the move of a single page's file, on real
 * files in the test's own folder, then compares the disk, the album's pages, the batch lists and
 * the questions that were asked. A test usually opens an album, fills CBatch::m_BatchSelected,
 * queues answers on the scripted prompter and only then calls a slot of m_Frame, because the
 * questions come up within that call. The prompter and the CBatch lists are shared by the tests,
 * so each test starts from a fresh set-up and the lists are emptied after it. Two event filters
 * watch what cannot be read afterwards: the progress window as it appears, and the repainting of
 * list pages.
 */
#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileDialogAnswers.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QProgressBar>
#include <QRegion>
#include <QScopeGuard>

#include "document/CIndexOpf.h"
#include "Kernel/FileImageServices.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmFileOperation.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CIdxWidget.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPictureSources.h"

namespace {

// Keeps anything from being written into a folder for the object's life
// (nothing for an empty path). Root writes into every folder unless the
// suite runs without its override capabilities: active() tells whether the
// lock holds.
class LockedFolder
{
public:
    // chmod() and access() take the path as bytes in the system's file name encoding, so it is
    // converted once here and kept for the destructor, which has to reach the same folder.
    explicit LockedFolder(const QString& folder)
        : m_Folder(QFile::encodeName(folder))
    {
        // 0555 leaves reading and searching allowed and takes writing from everybody: files in the
        // folder can still be opened and listed, while making, renaming or removing an entry
        // fails.
        if (!m_Folder.isEmpty())
            ::chmod(m_Folder.constData(), 0555);
    }
    // Sets the fixed mode 0755 and not the mode the folder had before. The owner can write again,
    // so the entries can be removed once the test is over.
    ~LockedFolder()
    {
        if (!m_Folder.isEmpty())
            ::chmod(m_Folder.constData(), 0755);
    }
    // With a copy, the first of the two destructors would unlock the folder while the other object
    // still stood for a lock.
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Asks the system whether writing is possible and does not rely on chmod() having worked. For
    // a root user with override capabilities access() returns 0 in spite of mode 0555, so the
    // result is false and the test can skip itself.
    bool active() const { return !m_Folder.isEmpty() && ::access(m_Folder.constData(), W_OK) != 0; }

private:
    // Empty means there is nothing to lock: the constructor and destructor then do nothing and
    // active() is false.
    QByteArray m_Folder;
};

// Title of the folder dialog of a move and also of the box that refuses a move, so a test can
// expect it for the first call and for the last one.
const QString MoveFolderCaption = QStringLiteral("Select a folder to move files into");
// This text and the next one serve as row data in the tests. Comparing a row's value with
// RelinkChoice gives the flag for FileDialogAnswers::answerMove(): true keeps the pages and links
// them to the new place, false removes them.
const QString RemoveChoice = QStringLiteral("Move the picture from book");
const QString RelinkChoice = QStringLiteral("Keep the pictures and link to new location of files");

// What the move's progress window showed when it first appeared (a
// picture's copy shows a copy window of its own).
class ProgressProbe : public QObject
{
public:
    // The filter sits on the application because the command makes its progress window itself,
    // within the slot: there is no widget to watch beforehand. It therefore sees the events of
    // other widgets too and has to sort them out.
    ProgressProbe() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressProbe() override { QCoreApplication::instance()->removeEventFilter(this); }
    ProgressProbe(const ProgressProbe&) = delete;
    ProgressProbe& operator=(const ProgressProbe&) = delete;

    // Copies the window's texts and numbers at the moment of its first Show event, since the
    // window may be gone when the slot returns. The filter returns false throughout, so the events
    // reach their widgets as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast is null for objects of another class. A copy window has the same class but
        // another m_OperationType, so it is dropped as well and neither recorded nor counted.
        auto* progress = qobject_cast<frmFileOperation*>(watched);
        if (progress != nullptr && progress->m_OperationType != OperationMove)
            progress = nullptr;
        // Only the first appearance is recorded. The counter is raised in a separate step below,
        // so this test still sees 0 then; a second Show would only raise m_Shown to 2 and leave
        // the recorded values alone.
        if (progress != nullptr && event->type() == QEvent::Show && m_Shown == 0) {
            m_Items = progress->lblNumberItems->text();
            m_Item = progress->lblItem->text();
            m_Steps = progress->progressBar2->maximum();
            m_Step = progress->progressBar2->value();
            m_Parent = progress->parentWidget();
            m_Size = progress->lblSize->text();
            // click() acts at once, so Stop is already pressed when the command carries on after
            // showing its window.
            if (m_PressStop)
                progress->btnStop->click();
        }
        if (progress != nullptr && event->type() == QEvent::Show)
            ++m_Shown;
        return false;
    }

    int m_Shown = 0;
    QString m_Items;
    QString m_Item;
    // -1 stands for "no window seen" here and in m_Step, so a window that never came up cannot be
    // taken for one with 0 steps.
    int m_Steps = -1;
    int m_Step = -1;
    QWidget* m_Parent = nullptr;
    QString m_Size;
    // Stop is pressed as soon as the window shows.
    bool m_PressStop = false;
};

// Keeps what the widgets it watches repaint, each by itself.
class BatchPaintSpy : public QObject
{
public:
    // The filter goes on the widget itself, so paint events of its children or of other widgets
    // are not mixed in.
    void Watch(QWidget* widget) { widget->installEventFilter(this); }

    // Adds the region of each paint event to what the widget has painted so far. The entry for a
    // widget starts as an empty region on its first paint, and clearing m_Painted starts a new
    // count for all watched widgets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_Painted[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

    QHash<QObject*, QRegion> m_Painted;
};

} // namespace

// Edit > Batch: the files behind the batch-selected pages copied into a
// folder, moved into one (the page removed or linked to the new place) or
// put into the trash, on a folder album of real files.
class TestBatchFiles : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Asked from the frame at each call and not kept, because some tests open a saved book halfway
    // through and must then read the album that m_pOpf stands for at that time.
    IContent* Main() const { return m_Frame->m_pOpf->GetMainContent(); }

    // A page of file added at the end of the album; its content.
    IContent* AddPage(const QString& file)
    {
        // The index is the present number of contents, which puts the page after the last one. The
        // same type string is given for page files and for pictures: the tests add .jpg files
        // through here too.
        m_Frame->m_pOpf->Guarded_AddContent(0, Main(), Main()->GetContentCount(), file,
                                            QStringLiteral("application/x-ptk"), QString(), QString());
        // The page is found again by its path. When the file already has a page, this may be the
        // earlier one and not the page just added, so a caller that needs the new page has to look
        // it up with PagesOf().
        return PageOf(file);
    }

    // The file names of the album's pages that have a file, in album order.
    QStringList PageFiles() const
    {
        // Keeps names without their folders: a page linked to its file's new place gives the same
        // entry as before. Comparing with the earlier list thus checks which pages are left and
        // their order; where the files lie needs UrlOf().
        QStringList files;
        for (int i = 0; i < Main()->GetContentCount(); ++i) {
            const QString file = UrlOf(Main()->GetContent(i));
            if (!file.isEmpty())
                files << QFileInfo(file).fileName();
        }
        return files;
    }

    // The batch list becomes the pages of these files of folder, in order.
    void Select(const QString& folder, const QStringList& names)
    {
        // A failing QVERIFY2 leaves only this helper and not the test that called it. The list
        // then holds just the pages found up to the missing name, and the test goes on although it
        // is marked as failed.
        CBatch::m_BatchSelected.clear();
        for (const QString& name : names) {
            IContent* page = PageOf(folder + QLatin1Char('/') + name);
            QVERIFY2(page != nullptr, qPrintable(name));
            CBatch::m_BatchSelected << page;
        }
    }

    // The album's pages of file, in album order.
    QList<IContent*> PagesOf(const QString& file) const
    {
        // Paths are compared as plain text, so the file must be spelled as the page spells it; a
        // path through a link to the same folder finds nothing.
        QList<IContent*> pages;
        for (int i = 0; i < Main()->GetContentCount(); ++i) {
            if (UrlOf(Main()->GetContent(i)) == file)
                pages << Main()->GetContent(i);
        }
        return pages;
    }

    // The batch list becomes the pages of these files of folder, in order;
    // a name given again selects the file's next page.
    void SelectPages(const QString& folder, const QStringList& names)
    {
        CBatch::m_BatchSelected.clear();
        // Counts how often each name was met. For Page.ptk, p.jpg, Page.ptk the index is 0, 0 and
        // 1, so the third name takes the second page of Page.ptk. One repetition more than the
        // file has pages fails the check below.
        QHash<QString, int> taken;
        for (const QString& name : names) {
            const QList<IContent*> pages = PagesOf(folder + QLatin1Char('/') + name);
            const int next = taken[name]++;
            QVERIFY2(next < pages.size(), qPrintable(name));
            CBatch::m_BatchSelected << pages.at(next);
        }
    }

    // The pictures a page file names, as full paths.
    static QStringList PicturesNamedBy(const QString& pageFile)
    {
        // A relative name is put behind the page file's own folder and an absolute one is kept;
        // cleanPath() then tidies the text without looking at the disk. The result shows where the
        // page file points, whether or not a picture lies there.
        QStringList pictures;
        const QString folder = QFileInfo(pageFile).absolutePath() + QLatin1Char('/');
        for (const PtkPictureSource& source : FindPtkPictureSources(ReadPtkLines(TestSupport::readFile(pageFile))))
            pictures << QDir::cleanPath(source.value.startsWith(QLatin1Char('/')) ? source.value
                                                                                  : folder + source.value);
        return pictures;
    }

    // A free-form page at path showing the pictures, named as given.
    static void WritePageOf(const QString& path, const QStringList& pictures)
    {
        QByteArray text = "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:400;height:300}\r\n</HEAD>\r\n<BODY>\r\n";
        // Raised by 50 before each use, so the pictures stand at 50, 100 and so on. With a height
        // of 48 the first one ends at 98 and they do not overlap. The first picture in the list
        // becomes the first item of the page.
        int top = 0;
        for (const QString& picture : pictures) {
            text += "<IMG STYLE=\"top:" + QByteArray::number(top += 50) + ";left:10;width:64;height:48\" SRC=\""
                    + picture.toUtf8() + "\">\r\n";
        }
        text += "</BODY>\r\n</PTK>\r\n";
        QVERIFY(TestSupport::writeFile(path, text));
    }

    // The open album saved as the book "Trip.opf" in the test's folder
    // (links only) and opened; its path, empty when it did not open.
    QString SaveAsBook()
    {
        // The answer has to be queued before slotFileSaveAs(), which asks for the file name within
        // the call. Saving alone is not enough: the book is then opened, so that the album under
        // test is the one read back from Trip.opf.
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        TestSupport::prompter().answerFile(book, QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();
        if (!m_Frame->m_pImp->OpenExistedFile(0, book))
            return QString();
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        // Forgets the calls made for saving, so that a test using this helper can count the
        // questions of its own command from zero.
        TestSupport::prompter().reset();
        return book;
    }

    // A folder of that name in the test's folder, made; its path.
    QString Folder(const QString& name) const
    {
        const QString folder = m_Dir->filePath(name);
        // mkpath() also succeeds for a folder that is already there, so a test may name the same
        // folder twice.
        QDir().mkpath(folder);
        return folder;
    }

    // Shift-clicks the entries of the files' pages on the list pages
    // (overview, contents, index) of the open album, going through its
    // spreads until each was clicked once; the files' order is kept.
    void ShiftClickEntries(const QStringList& files)
    {
        // Shift-clicking an entry puts its page into the batch list, so this fills the list the
        // way a user does, while Select() writes to it directly.
        CCustomFlipview* view = m_Frame->m_pFlipView;
        QStringList left = files;
        // A spread shows two pages, hence the step of 2. The bound is one above the page count and
        // the index is cut to the last page: with 4 pages the stops are 0, 2 and 3, with 5 pages
        // 0, 2 and 4.
        for (int page = 0; page < view->m_PageCount + 1 && !left.isEmpty(); page += 2) {
            view->ResetToPage(qMin(page, view->m_PageCount - 1));
            SettleFacePages();
            for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
                // A face may be missing or show something other than a list page; both end in a
                // null pointer and the face is passed over.
                auto* list = face != nullptr ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data()) : nullptr;
                if (list == nullptr)
                    continue;
                // Only the first file still waiting is looked for, which keeps the clicks in the
                // order given. If this list has no entry for it, the search goes on with the next
                // face and does not return to earlier ones.
                while (!left.isEmpty()) {
                    CIdxObject* entry = nullptr;
                    for (CIdxObject* candidate : std::as_const(list->m_ChildList)) {
                        if (UrlOf(candidate->m_pContent) == left.first())
                            entry = candidate;
                    }
                    if (entry == nullptr)
                        break;
                    // The click is aimed at the entry's centre in the list widget's coordinates:
                    // the entries are drawn by the list, and the list receives the mouse.
                    QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, entry->rect().center());
                    left.removeFirst();
                }
            }
        }
        // The names still waiting are printed, which shows at which file the search came to a
        // halt; the ones after it were not tried.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    // Runs before every test and every data row, so each one gets its own folder and a trash of
    // its own. The trash tests look for that under data/Trash in the test's folder.
    void init()
    {
        SetUp();
        UseOwnTrash();
    }

    // The batch lists are static and hold plain pointers to pages. They are emptied first, while
    // the album is still there, so that no pointer outlives its page into the next test.
    void cleanup()
    {
        CBatch::Clear();
        TearDown();
    }

    // With an empty batch list the three commands must return before they ask anything. A folder
    // answer is queued all the same: should a command ask, it would get a usable folder and its
    // mistake would show up in the recorded calls, the files or the pages.
    void nothingSelectedShowsNothing()
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, Folder(QStringLiteral("D")), false);
        ProgressProbe probe;
        m_Frame->slotEditBatchCopyFilesTo();
        m_Frame->slotEditBatchMoveFilesTo();
        m_Frame->slotEditBatchDeleteFiles();
        QVERIFY(prompter.calls().isEmpty());
        QCOMPARE(probe.m_Shown, 0);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/a.jpg")));
        QCOMPARE(PageFiles(), QStringList{QStringLiteral("a.jpg")});
        QVERIFY(!m_Frame->isModified());
    }

    // Runs the copy twice, first with the dialog cancelled and then answered. The selection has
    // c.jpg before a.jpg to show that the order of the batch list has no bearing on what arrives.
    void theCopyLeavesTheAlbum()
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        CScriptedPrompter& prompter = TestSupport::prompter();

        // Cancelled: nothing is copied, the batch list is emptied all the same.
        Select(folder, {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")});
        // No folder was queued, so the dialog comes back as cancelled. This is the one unanswered
        // call counted at the end of the test.
        m_Frame->slotEditBatchCopyFilesTo();
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Directory);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Select a folder to copy the files into"));
        // The dialog starts in the folder of the selected files.
        QCOMPARE(prompter.lastCall().dir, folder);
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(QDir(dest).isEmpty());

        // Selected anew because the cancelled command emptied the list; without this the second
        // command would have nothing to copy and would not ask.
        Select(folder, {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")});
        prompter.answerDirectory(dest);
        m_Frame->slotEditBatchCopyFilesTo();
        QCOMPARE(QDir(dest).entryList(QDir::Files), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/c.jpg")),
                 TestSupport::readFile(folder + QStringLiteral("/c.jpg")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/a.jpg")));
        QCOMPARE(PageFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        // A copy changes neither the pages nor their links, so the album must not ask to be saved.
        QVERIFY(!m_Frame->isModified());
        QCOMPARE(prompter.unansweredCount(), 1);
    }

    // The entries of the list pages lying open draw the batch look from the
    // batch list: a command that empties it has them drawn again.
    void theListPagesShowTheBatchTheCommandsLeave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("copy") << QStringLiteral("copy");
        QTest::newRow("move, the pages kept") << QStringLiteral("move");
    }

    void theListPagesShowTheBatchTheCommandsLeave()
    {
        QFETCH(QString, command);
        // Paint events are delivered only to widgets that are really on the screen, so the window
        // has to be exposed before anything about repainting can be checked.
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
        const QString folder = OpenPhotos(names);
        // Going through the clicks and not through Select() leaves the album open at a spread with
        // list pages, whose entries are examined next.
        ShiftClickEntries({folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/c.jpg")});
        QCOMPARE(CBatch::m_BatchSelected.size(), 2);

        // The entries of the selected pages on the spread now open.
        BatchPaintSpy spy;
        // An entry that a rebuilt list page replaced is drawn anew anyway.
        QList<QPointer<CIdxObject>> marked;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            auto* list = face != nullptr ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data()) : nullptr;
            if (list == nullptr)
                continue;
            // Laid on the book view as on a spread open for the mouse.
            list->setParent(view);
            // setParent() hides a widget, so it has to be shown again explicitly or it would get
            // no paint event at all.
            list->show();
            spy.Watch(list);
            for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
                // Both selected and unselected entries lie on the list; only those drawn with the
                // batch look have something to lose when the command empties the batch list.
                if (entry->getBatchSelected())
                    marked << entry;
            }
        }
        QVERIFY(!marked.isEmpty());
        // Delivers the paint events still waiting from laying out the lists, and the next line
        // throws their regions away. What is recorded from here on comes from the command; without
        // this order an old repaint could satisfy the check.
        QCoreApplication::processEvents();
        spy.m_Painted.clear();

        CScriptedPrompter& prompter = TestSupport::prompter();
        const QString dest = Folder(QStringLiteral("D"));
        if (command == QLatin1String("copy")) {
            prompter.answerDirectory(dest);
            m_Frame->slotEditBatchCopyFilesTo();
        } else {
            // Pages are kept in this row: the entries' pages stay in the album, so the change of
            // look is due to the emptied batch list and not to pages that went away.
            FileDialogAnswers::answerMove(prompter, dest, true);
            m_Frame->slotEditBatchMoveFilesTo();
        }
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        for (const QPointer<CIdxObject>& entry : std::as_const(marked)) {
            if (entry.isNull())
                continue;
            QVERIFY(!entry->getBatchSelected());
            QVERIFY(entry->parentWidget()->isVisible());
            // A repaint is asked for first and carried out later by the event loop, so the check
            // is repeated until it holds or the time is up. QRegion::contains() with a rectangle
            // is true as soon as the two overlap.
            QTRY_VERIFY2(spy.m_Painted.value(entry->parentWidget()).contains(entry->rect()),
                         qPrintable(entry->getUrl()));
        }
    }

    void aMoveIntoTheFirstPagesFolderIsRefused_data()
    {
        // Both rows choose the same folder, once by its own path and once through a symbolic link.
        // A comparison of the path texts would miss the second.
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the folder") << QStringLiteral("Photos");
        QTest::newRow("through a link") << QStringLiteral("link");
    }

    void aMoveIntoTheFirstPagesFolderIsRefused()
    {
        QFETCH(QString, chosen);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        QVERIFY(QFile::link(folder, m_Dir->filePath(QStringLiteral("link"))));
        // The folder of the first page in the batch list decides about the refusal. Both files lie
        // in the same folder here; a later page that already lies in the destination is the case
        // of aFileAlreadyInTheDestinationStays().
        Select(folder, {QStringLiteral("b.jpg"), QStringLiteral("a.jpg")});
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, m_Dir->filePath(chosen), false);
        // Closes the box that tells about the refusal. The folder answer was queued before it
        // because the folder is asked for first.
        prompter.answerButton(0);
        m_Frame->slotEditBatchMoveFilesTo();

        QCOMPARE(prompter.calls().first().title, MoveFolderCaption);
        QCOMPARE(prompter.calls().first().text, folder);
        QCOMPARE(prompter.lastCall().title, MoveFolderCaption);
        // The batch names the source folder with a slash added, also when the chosen path went
        // through the link. The move of a single page names the chosen path and the file instead.
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Cannot move file:") + folder
                                               + QStringLiteral("/\nThe source and destination filenames are the same."));
        QCOMPARE(PageFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        // A refused move keeps the batch list, unlike a cancelled copy, so the user can pick
        // another folder without selecting the pages again.
        QCOMPARE(CBatch::m_BatchSelected.size(), 2);
        QVERIFY(!m_Frame->isModified());
    }

    void movedPagesLeaveOrFollowTheirFiles_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("steps");
        // The last column is the range of the progress bar: the number of pages, but at least 2.
        // One page gives 2, two pages give 2 and three give 3.
        QTest::newRow("one page, removed") << QStringList{QStringLiteral("b.jpg")} << RemoveChoice << 2;
        QTest::newRow("two pages, removed") << QStringList{QStringLiteral("c.jpg"), QStringLiteral("a.jpg")}
                                            << RemoveChoice << 2;
        QTest::newRow("three pages, relinked")
            << QStringList{QStringLiteral("c.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg")} << RelinkChoice << 3;
    }

    void movedPagesLeaveOrFollowTheirFiles()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, choice);
        QFETCH(int, steps);
        const QStringList all{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
        const QString folder = OpenPhotos(all);
        // This one file's bytes are the measure for every moved file below, which holds because
        // the photos made by OpenPhotos() have the same content.
        const QByteArray bytes = TestSupport::readFile(folder + QStringLiteral("/a.jpg"));
        const QString dest = Folder(QStringLiteral("D"));
        Select(folder, selected);
        // A copy of the list, since the command empties the original and the pages have to be
        // looked at afterwards.
        QList<IContent*> pages = CBatch::m_BatchSelected;
        // The first page is also put on the cut list. Removing the page from the album must take
        // it from there as well, or the list would keep a pointer to a page that is gone.
        CBatch::m_CutList << pages.first();
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, choice == RelinkChoice);
        ProgressProbe probe;
        m_Frame->slotEditBatchMoveFilesTo();

        // The progress counts from the first page on, names the folder by its
        // path and leaves the item line empty.
        QCOMPARE(probe.m_Items, QStringLiteral("Moving 1 items to \"") + dest + QStringLiteral("/\""));
        QCOMPARE(probe.m_Steps, steps);
        QCOMPARE(probe.m_Step, 1);
        QCOMPARE(probe.m_Item, QString());
        QCOMPARE(probe.m_Parent, static_cast<QWidget*>(m_Frame));
        // The folder dialog is the only call: what becomes of the pages is answered together with
        // the folder and brings no question of its own.
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.calls().first().title, MoveFolderCaption);

        // Names are taken out one by one and the rest keeps its order, so the comparison with
        // PageFiles() also shows that the remaining pages were not rearranged. With c.jpg and
        // a.jpg selected, only b.jpg is left.
        QStringList stayed = all;
        for (const QString& name : selected) {
            stayed.removeOne(name);
            QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + name));
            QCOMPARE(TestSupport::readFile(dest + QLatin1Char('/') + name), bytes);
        }
        if (choice == RemoveChoice) {
            QCOMPARE(PageFiles(), stayed);
            QVERIFY(CBatch::m_CutList.isEmpty());
        } else {
            // The page objects are the same as before and only name another file. This may be read
            // only when the pages were kept; after a removal the pointers in this list must not be
            // followed.
            for (int i = 0; i < pages.size(); ++i)
                QCOMPARE(UrlOf(pages.at(i)), dest + QLatin1Char('/') + selected.at(i));
            QCOMPARE(PageFiles(), all);
            QCOMPARE(CBatch::m_CutList.size(), 1);
        }
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(m_Frame->isModified());
    }

    // Three pages whose names the destination holds already.
    void nameClashes_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<bool>>("applyToAll");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QStringList>("stillSelected");
        // The four rows differ in what stays selected. A single "Don't Replace" or a "Stop" leaves
        // the pages concerned in the batch list, while "Don't Replace" for all counts as settled
        // and empties it although nothing was moved.
        QTest::newRow("Replace, to all") << QStringList{"Replace"} << QList<bool>{true} << 1
                                         << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QStringList{};
        // The three files are asked about one after the other: a.jpg is kept back and stays
        // selected, b.jpg and c.jpg replace the older files and leave the album.
        QTest::newRow("Don't Replace, then Replace")
            << QStringList{"Don't Replace", "Replace", "Replace"} << QList<bool>{false, false, false} << 3
            << QStringList{"b.jpg", "c.jpg"} << QStringList{"a.jpg"};
        QTest::newRow("Don't Replace, to all") << QStringList{"Don't Replace"} << QList<bool>{true} << 1
                                               << QStringList{} << QStringList{};
        // a.jpg is moved before Stop comes at b.jpg. The file that was asked about and the one
        // after it stay selected.
        QTest::newRow("Replace, then Stop") << QStringList{"Replace", "Stop"} << QList<bool>{false, false} << 2
                                            << QStringList{"a.jpg"} << QStringList{"b.jpg", "c.jpg"};
    }

    void nameClashes()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, applyToAll);
        QFETCH(int, asked);
        QFETCH(QStringList, moved);
        QFETCH(QStringList, stillSelected);
        const QStringList all{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
        const QString folder = OpenPhotos(all);
        const QString dest = Folder(QStringLiteral("D"));
        // A short text that no picture consists of: reading it back later tells that the file in D
        // was not replaced.
        for (const QString& name : all)
            QVERIFY(TestSupport::writeFile(dest + QLatin1Char('/') + name, "older"));
        Select(folder, all);
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, false);
        // The two columns belong together by index, so a row must give as many flags as answers.
        for (int i = 0; i < answers.size(); ++i)
            prompter.answerButton(answers.at(i), applyToAll.at(i));
        m_Frame->slotEditBatchMoveFilesTo();

        // The first call is the folder dialog; from the second on they are the replace questions.
        const QList<CScriptedPrompter::Call> calls = prompter.calls().mid(1);
        QCOMPARE(calls.size(), asked);
        QCOMPARE(calls.first().text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Preparing copy to \"D\""));
        QVERIFY(calls.first().text.contains(QStringLiteral("An item named \"a\" with extension \".jpg\"")));
        QCOMPARE(calls.first().checkBox, QStringLiteral("Apply to all"));
        QCOMPARE(prompter.unansweredCount(), 0);
        // One flag ties the three effects together for each file: a moved file has left its
        // folder, has replaced the older one and has no page any more; one that was not moved has
        // none of the three.
        for (const QString& name : all) {
            const bool gone = moved.contains(name);
            QCOMPARE(QFileInfo::exists(folder + QLatin1Char('/') + name), !gone);
            QCOMPARE(TestSupport::readFile(dest + QLatin1Char('/') + name) == "older", !gone);
            QCOMPARE(PageOf(folder + QLatin1Char('/') + name) == nullptr, gone);
        }
        // Names are read in the order of the batch list, so the comparison also covers the order
        // of the pages left in it.
        QStringList selected;
        for (IContent* page : std::as_const(CBatch::m_BatchSelected))
            selected << QFileInfo(UrlOf(page)).fileName();
        QCOMPARE(selected, stillSelected);
    }

    // "Don't Replace" applied to all passes over the later clashes only: the
    // files that meet none are still moved, those that clash stay as they
    // were on both sides.
    void dontReplaceForAllStillMovesTheFilesWithoutAClash()
    {
        const QStringList all{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                              QStringLiteral("d.jpg")};
        // a.jpg and c.jpg clash, b.jpg and d.jpg do not, so a file without a clash comes after
        // each one with a clash. Giving up at the first or at the second clash would both be
        // noticed.
        const QStringList clashing{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")};
        const QString folder = OpenPhotos(all);
        const QString dest = Folder(QStringLiteral("D"));
        // Read before the move, because two of the source files are gone afterwards.
        QHash<QString, QByteArray> bytes;
        for (const QString& name : all)
            bytes.insert(name, TestSupport::readFile(folder + QLatin1Char('/') + name));
        for (const QString& name : clashing)
            QVERIFY(TestSupport::writeFile(dest + QLatin1Char('/') + name, "older"));
        Select(folder, all);
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, false);
        prompter.answerButton(QStringLiteral("Don't Replace"), true);
        m_Frame->slotEditBatchMoveFilesTo();

        // One question for two clashes: it is asked at a.jpg, and the answer for all covers c.jpg
        // without a second one.
        QCOMPARE(prompter.calls().mid(1).size(), 1);
        QCOMPARE(prompter.unansweredCount(), 0);
        for (const QString& name : all) {
            const QString source = folder + QLatin1Char('/') + name;
            const QByteArray there = TestSupport::readFile(dest + QLatin1Char('/') + name);
            if (clashing.contains(name)) {
                QCOMPARE(TestSupport::readFile(source), bytes.value(name));
                QCOMPARE(there, QByteArray("older"));
                QVERIFY2(PageOf(source) != nullptr, qPrintable(name));
            } else {
                QVERIFY2(!QFileInfo::exists(source), qPrintable(name));
                QCOMPARE(there, bytes.value(name));
                QCOMPARE(PageOf(source), nullptr);
            }
        }
        // The pages of a.jpg and c.jpg are still in the album but no longer selected: the answer
        // for all settled them, as in the matching row of nameClashes().
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(m_Frame->isModified());
    }

    // "Stop" in the replace prompt of a batch copy ends the whole batch, as
    // it does in a move: the files after it are not copied.
    void stopInACopysReplacePromptEndsTheBatch()
    {
        const QStringList all{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
        const QString folder = OpenPhotos(all);
        const QString dest = Folder(QStringLiteral("D"));
        // Only the second of the three files clashes, which gives one file before the Stop, one at
        // it and one after it.
        QVERIFY(TestSupport::writeFile(dest + QStringLiteral("/b.jpg"), "older"));
        Select(folder, all);
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerDirectory(dest);
        prompter.answerButton(QStringLiteral("Stop"));
        m_Frame->slotEditBatchCopyFilesTo();

        QCOMPARE(prompter.calls().mid(1).size(), 1);
        QCOMPARE(prompter.unansweredCount(), 0);
        QVERIFY(prompter.lastCall().text.contains(QStringLiteral("An item named \"b\" with extension \".jpg\"")));
        // What was copied before the Stop remains; the command does not take it back.
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/a.jpg")),
                 TestSupport::readFile(folder + QStringLiteral("/a.jpg")));
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/b.jpg")), QByteArray("older"));
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("/c.jpg")));
        QCOMPARE(PageFiles(), all);
        // A stopped copy still empties the batch list, whereas a stopped move keeps the pages it
        // did not get to.
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(!m_Frame->isModified());
    }

    // Two pages whose files share a name, from the folders One and Two,
    // copied or moved into D: the second meets the file this batch put
    // there. It is asked about as such (also after "Replace" applied to
    // all) and, whatever the answer, the file of this batch stays and the
    // second file stays where it was: no file's bytes are lost.
    void aBatchNeverReplacesItsOwnFiles_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("olderClash"); // a.jpg, selected first, meets an older file in D
        QTest::addColumn<QStringList>("answers"); // "+all" ticks "Apply to all"
        QTest::addColumn<bool>("stillSelected"); // the second page after a move
        // Makes four rows each for move and copy; with the four below, which exist for the move
        // only, there are twelve. The last column has no effect in the copy rows, as the test
        // returns before it is looked at.
        for (const bool move : {true, false}) {
            const QString kind = move ? QStringLiteral("move") : QStringLiteral("copy");
            QTest::addRow("%s, Replace", qPrintable(kind)) << move << false << QStringList{"Replace"} << true;
            QTest::addRow("%s, Don't Replace", qPrintable(kind))
                << move << false << QStringList{"Don't Replace"} << true;
            QTest::addRow("%s, Stop", qPrintable(kind)) << move << false << QStringList{"Stop"} << true;
            // Two clashes in one run: a.jpg against the older file, which may be replaced, then
            // x.jpg against the file this batch has just put there, which may not.
            QTest::addRow("%s, Replace after an older file replaced", qPrintable(kind))
                << move << true << QStringList{"Replace", "Replace"} << true;
        }
        // "Replace" for all is given at a.jpg and would cover x.jpg as well. That a second answer
        // is needed shows that the batch's own file is asked about in spite of it.
        QTest::newRow("move, Replace applied to all earlier")
            << true << true << QStringList{"Replace+all", "Replace"} << true;
        QTest::newRow("move, Replace applied to all earlier, then Stop")
            << true << true << QStringList{"Replace+all", "Stop"} << true;
        QTest::newRow("move, Replace applied to all at the batch's own file")
            << true << false << QStringList{"Replace+all"} << true;
        // The only row in which the second page loses its selection: "Don't Replace" for all
        // settles the file, while its page stays in the album.
        QTest::newRow("move, Don't Replace applied to all at the batch's own file")
            << true << false << QStringList{"Don't Replace+all"} << false;
    }

    void aBatchNeverReplacesItsOwnFiles()
    {
        QFETCH(bool, move);
        QFETCH(bool, olderClash);
        QFETCH(QStringList, answers);
        QFETCH(bool, stillSelected);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        const QString one = Folder(QStringLiteral("One")) + QStringLiteral("/x.jpg");
        const QString two = Folder(QStringLiteral("Two")) + QStringLiteral("/x.jpg");
        WritePicture(one, Qt::red);
        WritePicture(two, Qt::blue);
        const QByteArray bytesOne = TestSupport::readFile(one);
        const QByteArray bytesTwo = TestSupport::readFile(two);
        // The two files differ in colour and so must differ in bytes. If they were equal, a file
        // replaced by the other could not be told from one that was kept.
        QVERIFY(bytesOne != bytesTwo);
        IContent* pageOne = AddPage(one);
        IContent* pageTwo = AddPage(two);
        QVERIFY(pageOne != nullptr && pageTwo != nullptr);
        CBatch::m_BatchSelected.clear();
        if (olderClash) {
            QVERIFY(TestSupport::writeFile(dest + QStringLiteral("/a.jpg"), "older"));
            // Select() empties the list before filling it, so a.jpg has to go in before the two
            // x.jpg pages are added behind it; the other way round they would be lost.
            Select(folder, {QStringLiteral("a.jpg")});
        }
        CBatch::m_BatchSelected << pageOne << pageTwo;
        CScriptedPrompter& prompter = TestSupport::prompter();
        if (move)
            FileDialogAnswers::answerMove(prompter, dest, false);
        else
            prompter.answerDirectory(dest);
        for (const QString& answer : answers) {
            // The mark "+all" has four characters and is cut off to get the button's text:
            // "Replace+all" presses "Replace" with the box ticked, "Replace" leaves it unticked.
            const bool all = answer.endsWith(QLatin1String("+all"));
            prompter.answerButton(all ? answer.chopped(4) : answer, all);
        }
        if (move)
            m_Frame->slotEditBatchMoveFilesTo();
        else
            m_Frame->slotEditBatchCopyFilesTo();

        // The first file is in D, the second where it was; both with their
        // own bytes.
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/x.jpg")), bytesOne);
        QCOMPARE(TestSupport::readFile(two), bytesTwo);
        // The first file was taken along by a move and is still in its place after a copy. The
        // second is checked above to be in its place in both cases, even where "Replace" was
        // pressed.
        QCOMPARE(QFileInfo::exists(one), !move);

        // Every answer was asked for, the last one about the batch's own
        // file, which the question names as such.
        const QString own = QStringLiteral("It was put there by this same operation, so it is kept.");
        const QList<CScriptedPrompter::Call> calls = prompter.calls().mid(1);
        // As many questions as answers, and none without an answer: the row's list is exactly what
        // the command asked.
        QCOMPARE(calls.size(), answers.size());
        QCOMPARE(prompter.unansweredCount(), 0);
        QVERIFY(calls.last().text.contains(QStringLiteral("An item named \"x\" with extension \".jpg\"")));
        QVERIFY2(calls.last().text.endsWith(own), qPrintable(calls.last().text));
        // Each question names what the batch does with the file.
        const QString verb = move ? QStringLiteral("the one you are moving?") : QStringLiteral("the one you are copying?");
        for (const CScriptedPrompter::Call& call : calls)
            QVERIFY2(call.text.contains(verb), qPrintable(call.text));
        // The older a.jpg was not put there by this run, so its question must not carry the
        // sentence about being kept.
        if (olderClash)
            QVERIFY(!calls.first().text.contains(own));
        // A copy leaves the pages alone and empties the batch list, so what follows about removed
        // and selected pages concerns the move only.
        if (!move) {
            QCOMPARE(TestSupport::readFile(one), bytesOne);
            QVERIFY(CBatch::m_BatchSelected.isEmpty());
            return;
        }
        QCOMPARE(PageOf(one), nullptr);
        QCOMPARE(PageOf(two), pageTwo);
        QCOMPARE(CBatch::m_BatchSelected.contains(pageTwo), stillSelected);
        // x.jpg alone, or together with a.jpg when that was part of the row. No further file, such
        // as the second picture under another name, may appear.
        QCOMPARE(QDir(dest).entryList(QDir::Files).size(), olderClash ? 2 : 1);
    }

    // A page file copied with its pictures: a later page's file of a picture's
    // name does not replace the picture the copied page shows.
    void aBatchCopyKeepsThePicturesOfItsPages()
    {
        // The photo is there only to have an album open; the pages under test are added by hand.
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        Q_UNUSED(folder)
        const QString dest = Folder(QStringLiteral("D"));
        const QString one = Folder(QStringLiteral("One"));
        const QString two = Folder(QStringLiteral("Two")) + QStringLiteral("/x.jpg");
        WritePicture(one + QStringLiteral("/x.jpg"), Qt::red);
        WritePicture(two, Qt::blue);
        QVERIFY(TestSupport::writeFile(one + QStringLiteral("/p.ptk"),
                                       "<PTK>\r\n<BODY>\r\n<IMG STYLE=\"top:0;left:0;width:64;height:48\" "
                                       "SRC=\"x.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        // Copying p.ptk brings the x.jpg it names from One into D, although no page for that
        // picture is selected.
        IContent* page = AddPage(one + QStringLiteral("/p.ptk"));
        IContent* picture = AddPage(two);
        QVERIFY(page != nullptr && picture != nullptr);
        // The page file has to come first, so that its picture already lies in D when Two/x.jpg
        // arrives under the same name.
        CBatch::m_BatchSelected = {page, picture};
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerDirectory(dest);
        prompter.answerButton(QStringLiteral("Replace"));
        m_Frame->slotEditBatchCopyFilesTo();

        // The copied page still names its picture by the bare name and thus shows whatever D/x.jpg
        // is. Replacing that file would change the page, which is why "Replace" is not carried out
        // here.
        QVERIFY(TestSupport::readFile(dest + QStringLiteral("/p.ptk")).contains("SRC=\"x.jpg\""));
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/x.jpg")),
                 TestSupport::readFile(one + QStringLiteral("/x.jpg")));
        // The folder dialog and the one question about x.jpg.
        QCOMPARE(prompter.calls().size(), 2);
        QVERIFY(prompter.lastCall().text.endsWith(QStringLiteral("so it is kept.")));
        QCOMPARE(QDir(dest).entryList(QDir::Files), (QStringList{QStringLiteral("p.ptk"), QStringLiteral("x.jpg")}));
    }

    // Pages showing one file (a pasted page copy, a picture shown twice):
    // the file is copied once, and nothing is asked about it.
    void aFileOfSeveralPagesIsCopiedOnce_data()
    {
        QTest::addColumn<QStringList>("selected"); // a name given again is the file's second page
        // The first three rows repeat a file through a second page of it. The last reaches x.jpg
        // in two ways, as a picture of Page.ptk and as a page of its own.
        QTest::newRow("a page copy") << QStringList{"Page.ptk", "Page.ptk"};
        QTest::newRow("a picture shown twice") << QStringList{"p.jpg", "p.jpg"};
        QTest::newRow("both, one among the other") << QStringList{"Page.ptk", "p.jpg", "Page.ptk", "p.jpg"};
        QTest::newRow("a page file and a picture it shows") << QStringList{"Page.ptk", "x.jpg"};
    }

    void aFileOfSeveralPagesIsCopiedOnce()
    {
        QFETCH(QStringList, selected);
        // The page file and its picture are put into the folder before OpenPhotos() opens it, so
        // they have pages from the start. The calls of AddPage() below give Page.ptk and p.jpg a
        // second page each.
        const QString photos = m_Dir->filePath(QStringLiteral("Photos"));
        WritePageOf(photos + QStringLiteral("/Page.ptk"), {QStringLiteral("x.jpg")});
        WritePicture(photos + QStringLiteral("/x.jpg"), Qt::red);
        const QString folder = OpenPhotos({QStringLiteral("p.jpg")});
        QVERIFY(AddPage(folder + QStringLiteral("/Page.ptk")) != nullptr);
        QVERIFY(AddPage(folder + QStringLiteral("/p.jpg")) != nullptr);
        QHash<QString, QByteArray> before;
        for (const QString& name : {QStringLiteral("Page.ptk"), QStringLiteral("x.jpg"), QStringLiteral("p.jpg")})
            before.insert(name, TestSupport::readFile(folder + QLatin1Char('/') + name));
        const QString dest = Folder(QStringLiteral("D"));
        SelectPages(folder, selected);
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerDirectory(dest);
        m_Frame->slotEditBatchCopyFilesTo();

        QCOMPARE(prompter.calls().size(), 1);
        // Each file is in D once, with its bytes (the page file names its
        // picture beside it, as it did), and stays as it was.
        QStringList copied = selected;
        // A copied page file takes its picture along even if only the page was selected. For
        // Page.ptk, p.jpg, Page.ptk, p.jpg the expected list becomes Page.ptk, p.jpg, x.jpg once
        // x.jpg is added and the repeats are dropped.
        if (selected.contains(QStringLiteral("Page.ptk")))
            copied << QStringLiteral("x.jpg");
        copied.removeDuplicates();
        // Sorts by character code, where the capital P of Page.ptk comes before p.jpg. The folder
        // is listed with QDir::Name alone, without ignoring case, to get the same order.
        std::sort(copied.begin(), copied.end());
        QCOMPARE(QDir(dest).entryList(QDir::Files, QDir::Name), copied);
        for (const QString& name : std::as_const(copied))
            QCOMPARE(TestSupport::readFile(dest + QLatin1Char('/') + name), before.value(name));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(TestSupport::readFile(folder + QLatin1Char('/') + it.key()), it.value());
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(!m_Frame->isModified());
    }

    // A book of a page file showing two pictures beside it, each also a page
    // of its own, with a pasted copy of the page file's page and a second
    // page of one picture. A batch move takes each file once; every page of
    // it not removed, and every picture the page file names, follows it to
    // its new place, also in the book saved and opened again.
    void everyPageAndPictureFollowsAMovedFile_data()
    {
        QTest::addColumn<QStringList>("selected"); // a name given again is the file's second page
        QTest::addColumn<QString>("choice");
        // In the first row all five pages are selected. In the second a page of Page.ptk and one
        // of p.jpg are not, yet they must follow the file; the pictures go first there, so the
        // page file is moved after what it names.
        QTest::newRow("every page, the page file first")
            << QStringList{"Page.ptk", "Page.ptk", "p.jpg", "p.jpg", "q.jpg"} << RelinkChoice;
        QTest::newRow("the first page of each file, the pictures first")
            << QStringList{"p.jpg", "q.jpg", "Page.ptk"} << RelinkChoice;
        // The selected pages go, the unselected second pages of Page.ptk and p.jpg remain and must
        // name the new place.
        QTest::newRow("the first page of each file, removed")
            << QStringList{"Page.ptk", "p.jpg", "q.jpg"} << RemoveChoice;
    }

    void everyPageAndPictureFollowsAMovedFile()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, choice);
        const QString photos = m_Dir->filePath(QStringLiteral("Photos"));
        WritePageOf(photos + QStringLiteral("/Page.ptk"), {QStringLiteral("p.jpg"), QStringLiteral("q.jpg")});
        WritePicture(photos + QStringLiteral("/q.jpg"), Qt::red);
        const QString folder = OpenPhotos({QStringLiteral("p.jpg")});
        // Saving as a book comes before the second pages are added, so those are changes to the
        // book; it also gives slotFileSave() below a file to write to.
        const QString book = SaveAsBook();
        QVERIFY(!book.isEmpty());
        QVERIFY(AddPage(folder + QStringLiteral("/Page.ptk")) != nullptr);
        QVERIFY(AddPage(folder + QStringLiteral("/p.jpg")) != nullptr);
        const QStringList pagesBefore = PageFiles();
        // Three files have a page from the start, and Page.ptk and p.jpg have one more each.
        QCOMPARE(pagesBefore.size(), 5);
        const QStringList pictures{QStringLiteral("p.jpg"), QStringLiteral("q.jpg")};
        QHash<QString, QByteArray> bytes;
        // Only the pictures are compared byte by byte. The page file is judged by the pictures it
        // names, as its text may have to change with the move.
        for (const QString& name : pictures)
            bytes.insert(name, TestSupport::readFile(folder + QLatin1Char('/') + name));
        const QString dest = Folder(QStringLiteral("D"));
        SelectPages(folder, selected);
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, choice == RelinkChoice);
        m_Frame->slotEditBatchMoveFilesTo();

        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(QDir(dest).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("Page.ptk"), QStringLiteral("p.jpg"), QStringLiteral("q.jpg")}));
        for (const QString& name : pictures) {
            QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + name));
            QCOMPARE(TestSupport::readFile(dest + QLatin1Char('/') + name), bytes.value(name));
        }
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Page.ptk")));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(m_Frame->isModified());

        // The pages left, each naming its file in D; the page file names the
        // pictures there.
        QStringList left = pagesBefore;
        if (choice == RemoveChoice) {
            // removeOne() takes the first occurrence, which matches SelectPages() picking a file's
            // first page for a name given once. Five names less three leave Page.ptk and p.jpg.
            for (const QString& name : selected)
                left.removeOne(name);
        }
        // Used right after the move and again after opening the saved book, with the same
        // expectations. The text passed in tells the two apart in a failure message.
        const auto expectFollowed = [&](const char* when) {
            QCOMPARE(PageFiles(), left);
            // No page is passed over here as in PageFiles(): one without a file, or with a file
            // outside D, fails the check.
            for (int i = 0; i < Main()->GetContentCount(); ++i) {
                const QString url = UrlOf(Main()->GetContent(i));
                QVERIFY2(url.startsWith(dest + QLatin1Char('/')) && QFileInfo(url).isFile(),
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), url)));
            }
            QCOMPARE(PicturesNamedBy(dest + QStringLiteral("/Page.ptk")),
                     (QStringList{dest + QStringLiteral("/p.jpg"), dest + QStringLiteral("/q.jpg")}));
        };
        expectFollowed("moved");
        // A failed check inside the lambda returns only from the lambda, so the test has to ask
        // for the failure itself before it goes on to save the book.
        if (QTest::currentTestFailed())
            return;
        m_Frame->slotFileSave();
        QVERIFY(!m_Frame->isModified());
        // Reads the book from the disk again, so the links now come from what was saved and not
        // from the pages changed in memory.
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        expectFollowed("opened again");
        for (const QString& name : pictures)
            QCOMPARE(TestSupport::readFile(dest + QLatin1Char('/') + name), bytes.value(name));
    }

    // A page file on view, read (and edited, not yet saved), moved with one
    // of the two pictures beside it: the page takes its edits along, reads
    // itself from its new place and names the picture left behind where it
    // lies and the one moved where it went.
    void aPageFileOnViewNamesItsPicturesFromItsNewPlace_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("read") << false;
        QTest::newRow("edited") << true;
    }

    void aPageFileOnViewNamesItsPicturesFromItsNewPlace()
    {
        QFETCH(bool, edited);
        const QString photos = m_Dir->filePath(QStringLiteral("Photos"));
        WritePageOf(photos + QStringLiteral("/Page.ptk"), {QStringLiteral("a.jpg"), QStringLiteral("p.jpg")});
        WritePicture(photos + QStringLiteral("/p.jpg"), Qt::red);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        const QString pageFile = folder + QStringLiteral("/Page.ptk");
        CCustomFlipview* view = m_Frame->m_pFlipView;
        // Brings the page onto the open spread. Which side it lands on is not taken for granted:
        // the left face is tried first, then the right one.
        view->ResetToContent(QString(), PageOf(pageFile), 0);
        SettleFacePages();
        auto* page = qobject_cast<CpwPtk*>(view->LeftFacePageWidget());
        if (page == nullptr || page->ContentUrl() != pageFile)
            page = qobject_cast<CpwPtk*>(view->RightFacePageWidget());
        QVERIFY(page != nullptr && page->ContentUrl() == pageFile);
        if (page->m_LoadStatus != eLoaded) {
            // No load thread left to read it: read here, as the load thread
            // does.
            page->m_Page->SynBeforeThreadedLoad();
            page->m_Page->ThreadedLoad(nullptr);
            page->m_Page->SynAfterThreadedLoad();
        }
        QCOMPARE(page->ItemCount(), 2);
        if (edited) {
            // The item was written at top 50 and left 10 and goes to top 120 and left 100. The
            // moved page file is later searched for exactly these two numbers.
            page->Item(0)->m_PageBound.moveTo(100, 120);
            // Changing the item's place directly does not mark the page, so it is marked by hand;
            // the edit then exists in memory only, and the move has to write it.
            page->SetModified(true);
        }
        const QByteArray picture = TestSupport::readFile(folder + QStringLiteral("/p.jpg"));
        const QString dest = Folder(QStringLiteral("D"));
        Select(folder, {QStringLiteral("Page.ptk"), QStringLiteral("p.jpg")});
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, true);
        m_Frame->slotEditBatchMoveFilesTo();

        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/p.jpg")), picture);
        const QString moved = dest + QStringLiteral("/Page.ptk");
        // Both pictures were named by their bare names. a.jpg was not moved, so it needs the path
        // of the old folder; p.jpg went along and is found in D.
        QCOMPARE(PicturesNamedBy(moved), (QStringList{folder + QStringLiteral("/a.jpg"), dest + QStringLiteral("/p.jpg")}));
        // Compares with the row's flag, so it works both ways: the edit must be in the file when
        // there was one, and a page that was only read must not get these numbers.
        QCOMPARE(TestSupport::readFile(moved).contains("top:120;left:100;"), edited);
        QCOMPARE(PageOf(moved) != nullptr, true);
        QVERIFY(!QFileInfo::exists(pageFile));
        // The page on view holds what its file now says.
        auto* shown = qobject_cast<CpwPtk*>(view->LeftFacePageWidget());
        // Looked up again by the new path, as the move may have put another widget on the face;
        // the pointer from before the move is not used any more.
        if (shown == nullptr || shown->ContentUrl() != moved)
            shown = qobject_cast<CpwPtk*>(view->RightFacePageWidget());
        QVERIFY(shown != nullptr && shown->ContentUrl() == moved && shown->m_LoadStatus == eLoaded);
        QCOMPARE(shown->ItemCount(), 2);
        // The edit went into the moved file, so nothing is left to save.
        QVERIFY(!shown->Modified());
        // The items keep the order in which the page was written, a.jpg first, so the cast and the
        // index are enough to tell the pictures apart.
        QCOMPARE(static_cast<CImageItem*>(shown->Item(0))->m_Path, folder + QStringLiteral("/a.jpg"));
        QCOMPARE(static_cast<CImageItem*>(shown->Item(1))->m_Path, dest + QStringLiteral("/p.jpg"));
    }

    // A page file that names a picture to be moved but cannot be written to
    // name its new place: the move says which before anything moves, and
    // moves only when told to go on.
    void aPageFileThatCannotFollowIsToldFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("No") << QStringLiteral("No");
        QTest::newRow("Yes") << QStringLiteral("Yes");
    }

    void aPageFileThatCannotFollowIsToldFirst()
    {
        QFETCH(QString, answer);
        const QString folder = OpenPhotos({QStringLiteral("p.jpg")});
        // The page file lies in a folder of its own, so that this folder can be locked without
        // touching the one p.jpg is moved out of. It therefore names the picture by its full path.
        const QString board = Folder(QStringLiteral("Board")) + QStringLiteral("/Board.ptk");
        WritePageOf(board, {folder + QStringLiteral("/p.jpg")});
        QVERIFY(AddPage(board) != nullptr);
        // Adding the page marked the album as modified. Cleared here, the flag tells at the end
        // whether the move itself changed anything.
        m_Frame->setModified(false);
        const QByteArray boardBytes = TestSupport::readFile(board);
        const QByteArray bytes = TestSupport::readFile(folder + QStringLiteral("/p.jpg"));
        // Two locks, for two ways of writing a file: the folder's lock keeps a new file from being
        // put in its place, and the read-only mode of the file keeps it from being written where
        // it is.
        const LockedFolder lock(QFileInfo(board).absolutePath());
        QVERIFY(QFile::setPermissions(board, QFileDevice::ReadOwner));
        // Declared after the folder's lock and so run before it is lifted. Both are undone on
        // every way out, including the skip below and a failed check.
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(board, QFileDevice::ReadOwner | QFileDevice::WriteOwner); });
        if (!lock.active())
            QSKIP("root writes into every folder here: run the suite without its override capabilities");
        const QString dest = Folder(QStringLiteral("D"));
        Select(folder, {QStringLiteral("p.jpg")});
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, true);
        // Answers the question about the page file that cannot follow. The further box that "Yes"
        // leads to has no answer queued.
        prompter.answerButton(answer);
        m_Frame->slotEditBatchMoveFilesTo();

        // Asked right after the folder, before anything moved; moved all
        // the same, the page file's write fails as told.
        const bool moved = answer == QLatin1String("Yes");
        // With "No" there are the folder dialog and the question. With "Yes" a third call tells
        // that the page file could not be written.
        QCOMPARE(prompter.calls().size(), moved ? 3 : 2);
        if (moved)
            QVERIFY(prompter.lastCall().text.startsWith(QStringLiteral("The page could not be saved to \"") + board));
        const CScriptedPrompter::Call asked = prompter.calls().at(1);
        QCOMPARE(asked.title, QStringLiteral("Confirm"));
        QVERIFY2(asked.text.contains(board + QStringLiteral(": ") + folder + QStringLiteral("/p.jpg")),
                 qPrintable(asked.text));
        // Unchanged in both rows: after "Yes" the write was tried and failed, and the old text
        // must have survived that whole.
        QCOMPARE(TestSupport::readFile(board), boardBytes);
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/p.jpg")), !moved);
        QCOMPARE(TestSupport::readFile((moved ? dest : folder) + QStringLiteral("/p.jpg")), bytes);
        QCOMPARE(PageOf((moved ? dest : folder) + QStringLiteral("/p.jpg")) != nullptr, true);
        // Only the page of p.jpg can have changed, and it does so only when the file was moved.
        QCOMPARE(m_Frame->isModified(), moved);
    }

    // A later page whose file already lies in the destination would be
    // copied onto itself: its file and page stay as they are.
    void aFileAlreadyInTheDestinationStays_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("removed") << RemoveChoice;
        QTest::newRow("relinked") << RelinkChoice;
    }

    void aFileAlreadyInTheDestinationStays()
    {
        QFETCH(QString, choice);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        const QString there = dest + QStringLiteral("/x.jpg");
        WritePicture(there);
        const QByteArray bytes = TestSupport::readFile(there);
        IContent* page = AddPage(there);
        QVERIFY(page != nullptr);
        // The page of a.jpg has to come first: were the page in D the first one, its folder would
        // be the destination and the whole move would be refused.
        Select(folder, {QStringLiteral("a.jpg")});
        CBatch::m_BatchSelected << page;
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, choice == RelinkChoice);
        // Ready for a replace question about x.jpg. Whether it is asked is not checked; the file
        // must keep its bytes even when "Replace" is at hand.
        prompter.answerButton(QStringLiteral("Replace"));
        m_Frame->slotEditBatchMoveFilesTo();

        QCOMPARE(TestSupport::readFile(there), bytes);
        QCOMPARE(PageOf(there), page);
        // The page that was not moved is the only one left in the batch list; a.jpg is done and
        // gone from it in both rows.
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{page});
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/a.jpg")));
        QVERIFY(QFileInfo::exists(dest + QStringLiteral("/a.jpg")));
    }

    // A copy that cannot be made (a folder holds the file's name there)
    // leaves the file and its page where they are.
    void aFileNotCopiedStays()
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        // A folder called a.jpg takes the name, so no file can be written there even after
        // "Replace".
        QVERIFY(QDir().mkpath(dest + QStringLiteral("/a.jpg")));
        Select(folder, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        IContent* page = CBatch::m_BatchSelected.constFirst();
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, false);
        prompter.answerButton(QStringLiteral("Replace"));
        // Closes the warning. The order of the queue follows the run: the folder, the replace
        // question for a.jpg, then the warning about it.
        prompter.answerButton(0);
        m_Frame->slotEditBatchMoveFilesTo();

        QCOMPARE(prompter.unansweredCount(), 0);
        QCOMPARE(prompter.lastCall().icon, IPrompter::Icon::Warning);
        QVERIFY(prompter.lastCall().text.contains(folder + QStringLiteral("/a.jpg: ")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/a.jpg")).isFile());
        QCOMPARE(PageOf(folder + QStringLiteral("/a.jpg")), page);
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{page});
        // The failure of a.jpg does not end the run: b.jpg comes after it and is moved, and its
        // page is removed.
        QVERIFY(QFileInfo(dest + QStringLiteral("/b.jpg")).isFile());
        QCOMPARE(PageFiles(), QStringList{QStringLiteral("a.jpg")});
    }

    // A move or copy that fails tells the user once what failed and why;
    // the file and its page stay as they were.
    void aFailedMoveOrCopyIsToldOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("obstacle"); // "locked" folder, "name" of the file taken by a folder, "full" disk
        QTest::addColumn<QString>("reason");
        // The system's own text for the error, so the comparison holds in whatever language the
        // system gives it.
        const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
        // Three commands with two obstacles each make six rows; the disk that fills up is tried
        // with the copy only and makes the seventh.
        for (const char* command : {"Move To", "Copy Files To", "Move Files To"}) {
            QTest::addRow("%s, the folder cannot be written", command) << QString::fromLatin1(command) << "locked"
                                                                      << denied;
            QTest::addRow("%s, a folder of the file's name", command) << QString::fromLatin1(command) << "name"
                                                                     << QStringLiteral("directory");
        }
        // A move within the volume is a rename and takes no room.
        QTest::newRow("Copy Files To, the disk fills up within the file")
            << "Copy Files To" << "full" << QString::fromLocal8Bit(std::strerror(EFBIG));
    }

    void aFailedMoveOrCopyIsToldOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        const bool locked = obstacle == QLatin1String("locked");
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        const QString file = folder + QStringLiteral("/a.jpg");
        const QByteArray bytes = TestSupport::readFile(file);
        IContent* page = PageOf(file);
        if (obstacle == QLatin1String("name"))
            QVERIFY(QDir().mkpath(dest + QStringLiteral("/a.jpg")));
        // In the rows without the lock the path is empty and the object does nothing, so it can
        // stand here for all rows.
        const LockedFolder lock(locked ? dest : QString());
        if (locked && !lock.active())
            QSKIP("root writes into every folder here: run the suite without its override capabilities");
        // Room for the start of the file only: the write of its first block
        // is taken in part.
        QVERIFY(bytes.size() > 100);
        // Optional, so that the limit exists in one row only and can be lifted before the object
        // goes out of scope.
        std::optional<TestSupport::FileSizeLimit> disk;
        // With at most 100 bytes per file and a picture larger than that, the copy starts and then
        // breaks off within the file. The system reports this as EFBIG, the reason given in that
        // row.
        if (obstacle == QLatin1String("full"))
            QVERIFY(disk.emplace(100).m_Set);

        CScriptedPrompter& prompter = TestSupport::prompter();
        if (command == QLatin1String("Copy Files To"))
            prompter.answerDirectory(dest);
        else
            FileDialogAnswers::answerMove(prompter, dest, false);
        // The clash is asked about (twice for a single move) and answered
        // Replace, so that the copy is tried.
        const int clashQuestions =
            obstacle != QLatin1String("name") ? 0 : (command == QLatin1String("Move To") ? 2 : 1);
        // For the folder of the file's name this queues two answers for "Move To" and one for each
        // of the batch commands; for the other obstacles none, because no name clashes there.
        for (int i = 0; i < clashQuestions; ++i)
            prompter.answerButton(QStringLiteral("Replace"));
        prompter.answerButton(0);
        if (command == QLatin1String("Move To")) {
            QString newPath;
            int choice = -1;
            // The single move reports failure by returning false, while the batch slots return
            // nothing and are judged by the boxes and files alone.
            QVERIFY(!m_Frame->m_pImp->impPageMoveTo(file, newPath, page, choice));
        } else {
            Select(folder, {QStringLiteral("a.jpg")});
            if (command == QLatin1String("Copy Files To"))
                m_Frame->slotEditBatchCopyFilesTo();
            else
                m_Frame->slotEditBatchMoveFilesTo();
        }
        // Lifts the limit before the checks, so that it cannot get in the way of anything the rest
        // of the test writes.
        disk.reset();

        QCOMPARE(prompter.unansweredCount(), 0);
        // Together with the line before, this pins the number of boxes: none came without an
        // answer and no answer was left over.
        QVERIFY(!prompter.hasPendingAnswers());
        // One box names the file (the replace prompts name the folder).
        int told = 0;
        // Adds 1 for each call whose text has the file's full path. A second message about the
        // same failure would bring the sum to 2.
        for (const CScriptedPrompter::Call& call : prompter.calls())
            told += call.text.contains(file);
        QCOMPARE(told, 1);
        QCOMPARE(prompter.lastCall().icon, IPrompter::Icon::Warning);
        const QString text = prompter.lastCall().text;
        QVERIFY2(text.contains(file) && text.contains(reason), qPrintable(text));
        QCOMPARE(TestSupport::readFile(file), bytes);
        QCOMPARE(PageOf(file), page);
        // isFile() and not exists(), because in some rows a folder of that name lies there. A
        // partly written copy must not be left behind either.
        QVERIFY(!QFileInfo(dest + QStringLiteral("/a.jpg")).isFile());
    }

    // The byte counts pass 2 GB; Stop in the progress ends the run after
    // the file in hand.
    void aLargeMoveCountsItsBytesAndStops()
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        // Sparse: no disk space taken, and never read since the run stops
        // before it.
        const QString huge = Folder(QStringLiteral("Big")) + QStringLiteral("/huge.jpg");
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The cast comes before the shift: 3 << 30 is 3221225472, above the 2147483647 that a
        // 32-bit int can hold.
        QVERIFY(file.resize(qint64(3) << 30));
        file.close();
        // Taken before the move, since the file is no longer at this path afterwards.
        const qint64 small = QFileInfo(folder + QStringLiteral("/a.jpg")).size();
        IContent* hugePage = AddPage(huge);
        QVERIFY(hugePage != nullptr);
        Select(folder, {QStringLiteral("a.jpg")});
        CBatch::m_BatchSelected << hugePage;
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, true);
        ProgressProbe probe;
        // The window appears while a.jpg is in hand. That file is still finished, and the run ends
        // before huge.jpg.
        probe.m_PressStop = true;
        m_Frame->slotEditBatchMoveFilesTo();

        // The count begins with the first file already included: its size, out of the sum of both
        // files.
        QCOMPARE(probe.m_Size, frmFileOperation::MegabyteText(small) + QStringLiteral(" MB of ")
                                   + frmFileOperation::MegabyteText(small + (qint64(3) << 30)) + QStringLiteral(" MB"));
        // 3 GB are 3 times 1024 MB. a.jpg is too small to change the figure, and a sum that had
        // overflowed would not give it.
        QVERIFY(probe.m_Size.endsWith(QStringLiteral(" MB of 3072 MB")));
        QVERIFY(QFileInfo::exists(dest + QStringLiteral("/a.jpg")));
        QVERIFY(QFileInfo::exists(huge));
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("/huge.jpg")));
        // The file not reached keeps its page selected and its link unchanged, so the same command
        // can be run again for the rest.
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{hugePage});
        QCOMPARE(UrlOf(hugePage), huge);
    }

    // Moves only the page file and leaves its picture behind. In D the bare name a.jpg would lead
    // nowhere, so the move has to write the full path of the old place into the page.
    void aMovedPageFileFindsItsPicturesWhereTheyAre()
    {
        // A free-form page showing the picture beside it by its bare name.
        QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("Photos/p.ptk")),
                                       "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n"
                                       "</HEAD>\r\n<BODY>\r\n<IMG STYLE=\"top:1;left:2;width:30;height:40\" "
                                       "SRC=\"a.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        Select(folder, {QStringLiteral("p.ptk")});
        IContent* page = CBatch::m_BatchSelected.constFirst();
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, true);
        m_Frame->slotEditBatchMoveFilesTo();

        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/p.ptk")));
        // The picture has not been moved or copied along; the page file is the only file in D.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/a.jpg")));
        QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{QStringLiteral("p.ptk")});
        const QByteArray moved = TestSupport::readFile(dest + QStringLiteral("/p.ptk"));
        QVERIFY2(moved.contains("SRC=\"" + folder.toUtf8() + "/a.jpg\""), moved.constData());
        QCOMPARE(UrlOf(page), dest + QStringLiteral("/p.ptk"));
    }

    // --- Folder > Move To: the file of one page ---

    // The page's own folder however the chosen path spells it: told, and
    // nothing moves (a copy onto itself would remove the only file).
    void aPageMoveIntoItsOwnFolderIsRefused_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("as it is") << QString();
        QTest::newRow("through a link") << QStringLiteral("link");
    }

    void aPageMoveIntoItsOwnFolderIsRefused()
    {
        QFETCH(QString, spelling);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg")});
        // With the empty spelling this is the folder's own path; the other row replaces it by the
        // link made below.
        QString chosen = folder + spelling;
        if (spelling == QLatin1String("link")) {
            chosen = m_Dir->filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(folder, chosen));
        }
        IContent* page = PageOf(folder + QStringLiteral("/a.jpg"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, chosen, false);
        // Values that the move would not set itself. Finding them unchanged afterwards shows that
        // a refused move does not write to its two output arguments.
        QString newPath = QStringLiteral("kept");
        int choice = -1;
        QVERIFY(!m_Frame->m_pImp->impPageMoveTo(folder + QStringLiteral("/a.jpg"), newPath, page, choice));

        QCOMPARE(prompter.lastCall().title, MoveFolderCaption);
        // Here the chosen path is named as it was given, with the link in it, followed by the file
        // name.
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Cannot move file:") + WithTrailingSeparator(chosen)
                                               + QStringLiteral("a.jpg\nThe source and destination filenames are the same."));
        QCOMPARE(newPath, QStringLiteral("kept"));
        QCOMPARE(choice, -1);
        QVERIFY(QFileInfo(folder + QStringLiteral("/a.jpg")).isFile());
        QCOMPARE(PageOf(folder + QStringLiteral("/a.jpg")), page);
        QVERIFY(!m_Frame->isModified());
    }

    // Through the Folder menu: the file behind the right page moves, its
    // page leaves the album or follows the file; the file's other page and
    // a picture item naming it follow it either way.
    void aPageLeavesOrFollowsItsMovedFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("moved from the book") << RemoveChoice;
        QTest::newRow("kept and linked") << RelinkChoice;
    }

    void aPageLeavesOrFollowsItsMovedFile()
    {
        QFETCH(QString, answer);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        CCustomFlipview* view = m_Frame->m_pFlipView;
        IContent* page = nullptr;
        // Goes from spread to spread until the right face shows a photo, because the command
        // tested acts on the right page.
        for (int i = 0; i < view->m_PageCount && page == nullptr; i += 2) {
            view->ResetToPage(i);
            SettleFacePages();
            IContent* right = m_Frame->m_pImp->FacePageContent(false);
            if (UrlOf(right).endsWith(QLatin1String(".jpg")))
                page = right;
        }
        QVERIFY(page != nullptr);
        const QString file = UrlOf(page);
        const QByteArray bytes = TestSupport::readFile(file);
        // A second page of the file, and a page file elsewhere showing it:
        // both follow the file, whatever becomes of the page moved.
        IContent* second = AddPage(file) == page ? PagesOf(file).constLast() : nullptr;
        // AddPage() may hand back the first page of the file, so the last one in album order is
        // taken. The check makes sure that there are really two different pages.
        QVERIFY(second != nullptr && second != page);
        const QString board = Folder(QStringLiteral("Board")) + QStringLiteral("/Board.ptk");
        WritePageOf(board, {file});
        QVERIFY(AddPage(board) != nullptr);
        // Returns to the page after others were added and checks that it lies on the right again;
        // slotRightPageMoveTo() takes whatever page is there.
        view->ResetToContent(QString(), page, 0);
        SettleFacePages();
        QCOMPARE(m_Frame->m_pImp->FacePageContent(false), page);
        Select(folder, {QStringLiteral("c.jpg")});
        // Puts the page on the copy list too, to see that a page leaving the album is also dropped
        // from there.
        CBatch::m_CopyList << page;
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, answer == RelinkChoice);
        ProgressProbe probe;
        m_Frame->slotRightPageMoveTo();

        const QString moved = dest + QLatin1Char('/') + QFileInfo(file).fileName();
        QCOMPARE(TestSupport::readFile(moved), bytes);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(m_Frame->isModified());
        // One file gives a range of 2, as a batch of one page does.
        QCOMPARE(probe.m_Steps, 2);
        QCOMPARE(prompter.unansweredCount(), 0);
        QCOMPARE(UrlOf(second), moved);
        QCOMPARE(PicturesNamedBy(board), QStringList{moved});
        if (answer == RemoveChoice) {
            // Three photos, the second page of the file and the page file make five; the page
            // moved from the book leaves four.
            QCOMPARE(PageFiles().size(), 4);
            QCOMPARE(PagesOf(moved), QList<IContent*>{second});
            QVERIFY(CBatch::m_BatchSelected.isEmpty());
            QVERIFY(CBatch::m_CopyList.isEmpty());
        } else {
            QCOMPARE(PageFiles().size(), 5);
            // The same two page objects as before, in album order, now both found under the new
            // path.
            QCOMPARE(PagesOf(moved), (QList<IContent*>{page, second}));
            QCOMPARE(CBatch::m_BatchSelected.size(), 1);
        }
    }

    // A file of that name in the chosen folder: the replace question, then
    // the copy's own; a file not replaced leaves everything as it was.
    void aPageMoveOntoAnotherFileAsksTwice_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("moved");
        QTest::newRow("cancelled") << QStringList{QStringLiteral("Cancel")} << false;
        QTest::newRow("not replaced by the copy")
            << QStringList{QStringLiteral("Replace"), QStringLiteral("Don't Replace")} << false;
        QTest::newRow("replaced") << QStringList{QStringLiteral("Replace"), QStringLiteral("Replace")} << true;
    }

    void aPageMoveOntoAnotherFileAsksTwice()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, moved);
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString dest = Folder(QStringLiteral("D"));
        QVERIFY(TestSupport::writeFile(dest + QStringLiteral("/a.jpg"), "other"));
        const QString file = folder + QStringLiteral("/a.jpg");
        const QByteArray bytes = TestSupport::readFile(file);
        IContent* page = PageOf(file);
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, false);
        for (const QString& button : std::as_const(answers))
            prompter.answerButton(button);
        QString newPath;
        int choice = -1;
        // Returns true only when the file was really moved. A "Replace" in the first question is
        // not enough if the copy's own question is then declined.
        QCOMPARE(m_Frame->m_pImp->impPageMoveTo(file, newPath, page, choice), moved);

        QCOMPARE(prompter.unansweredCount(), 0);
        QVERIFY(!prompter.hasPendingAnswers());
        QCOMPARE(TestSupport::readFile(dest + QStringLiteral("/a.jpg")), moved ? bytes : QByteArray("other"));
        QCOMPARE(QFileInfo::exists(file), !moved);
        QCOMPARE(PageOf(file) == page, !moved);
        QCOMPARE(newPath, moved ? dest + QStringLiteral("/a.jpg") : QString());
        // Choice 0 reports that the page is to leave the book, which is what the answer above
        // asked for. Without a move both output arguments keep the values they came with.
        QCOMPARE(choice, moved ? 0 : -1);
    }

    // A page file keeps finding its pictures where they are; the move for a
    // page editor's item changes no page of the album.
    void aPageFileMovedForAnEditorKeepsItsPictures()
    {
        // This folder is not the one opened as the album, so Page3.ptk has no page there and only
        // the file is moved.
        const QString folder = m_Dir->filePath(QStringLiteral("Trip_opf_files"));
        WritePicture(folder + QStringLiteral("/pic.jpg"));
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/Page3.ptk"),
                                       "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n"
                                       "</HEAD>\r\n<BODY>\r\n<IMG STYLE=\"top:1;left:2;width:30;height:40\" "
                                       "SRC=\"pic.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        OpenPhotos({QStringLiteral("a.jpg")});
        const QString dest = Folder(QStringLiteral("b"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        FileDialogAnswers::answerMove(prompter, dest, true);
        QString newPath;
        int choice = -1;
        m_Frame->SelectedFileMoveTo(folder + QStringLiteral("/Page3.ptk"), newPath, choice);

        QCOMPARE(newPath, dest + QStringLiteral("/Page3.ptk"));
        // Choice 1 reports "keep and link" to the caller. No page was passed in, so linking is
        // left to the caller and the album stays unmodified.
        QCOMPARE(choice, 1);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Page3.ptk")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/pic.jpg")));
        const QByteArray moved = TestSupport::readFile(newPath);
        QVERIFY2(moved.contains("SRC=\"" + folder.toUtf8() + "/pic.jpg\""), moved.constData());
        QCOMPARE(PageFiles(), QStringList{QStringLiteral("a.jpg")});
        QVERIFY(!m_Frame->isModified());
    }

    // Calls the command three times on one selection: without an answer, with "No" and with "Yes".
    // The first two must leave the selection whole, or the third would have nothing to delete.
    void deleteAsksThenTrashes()
    {
        const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
        const QString folder = OpenPhotos(names);
        // Five of the six files, so that one is left to show that only the selected ones are
        // deleted.
        const QStringList chosen = names.mid(0, 5);
        Select(folder, chosen);
        // The first page is also on the copy list and must be gone from it once its file is in the
        // trash.
        CBatch::m_CopyList << CBatch::m_BatchSelected.constFirst();
        CScriptedPrompter& prompter = TestSupport::prompter();

        // Closing the box is not offered: unanswered, it deletes nothing; nor
        // does "No".
        m_Frame->slotEditBatchDeleteFiles();
        prompter.answerButton(QStringLiteral("No"));
        m_Frame->slotEditBatchDeleteFiles();
        QCOMPARE(prompter.calls().size(), 2);
        const CScriptedPrompter::Call ask = prompter.lastCall();
        QCOMPARE(ask.title, QStringLiteral("Confirm"));
        QCOMPARE(ask.text, QStringLiteral("Are you sure you want to delete these 5 items?"));
        QCOMPARE(ask.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        QCOMPARE(QDir(folder).entryList(QDir::Files), names);
        // Still selected after both refusals, which is why the next call needs no new Select().
        QCOMPARE(CBatch::m_BatchSelected.size(), 5);
        QVERIFY(!m_Frame->isModified());

        prompter.answerButton(QStringLiteral("Yes"));
        m_Frame->slotEditBatchDeleteFiles();
        QCOMPARE(prompter.calls().size(), 3);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("f.jpg")});
        // The deleted files lie in the test's own trash under their old names, so they were moved
        // there and not erased.
        QCOMPARE(QDir(m_Dir->filePath(QStringLiteral("data/Trash/files"))).entryList(QDir::Files), chosen);
        QCOMPARE(PageFiles(), QStringList{QStringLiteral("f.jpg")});
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(CBatch::m_CopyList.isEmpty());
        QVERIFY(m_Frame->isModified());
    }
    // A file where the trash folder belongs makes every deletion fail. The command must then keep
    // the files and the pages and tell about both files in one box.
    void aFileTheTrashCannotTakeKeepsItsPage()
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        // A file where the trash folder should be: nothing can go there.
        QVERIFY(TestSupport::writeFile(m_Dir->filePath(QStringLiteral("data/Trash")), "not a folder"));
        Select(folder, {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")});
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerButton(QStringLiteral("Yes"));
        // Closes the box with the failures, which comes after the question.
        prompter.answerButton(0);
        m_Frame->slotEditBatchDeleteFiles();

        QCOMPARE(prompter.calls().size(), 2);
        // Each file with the system's reason.
        const QString reason = QStringLiteral(": The trash folder ") + m_Dir->filePath(QStringLiteral("data/Trash"))
                               + QStringLiteral(" cannot be made.");
        // The failures are listed in the order of the batch list, c.jpg before a.jpg, one line for
        // each file.
        QVERIFY2(prompter.lastCall().text.contains(folder + QStringLiteral("/c.jpg") + reason + QStringLiteral("\n")
                                                   + folder + QStringLiteral("/a.jpg") + reason),
                 qPrintable(prompter.lastCall().text));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
        QCOMPARE(PageFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
        // The batch list is emptied although nothing was deleted, while a move that fails keeps
        // its pages selected.
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(!m_Frame->isModified());
    }

    // From the list pages' entries through the menu commands to the saved
    // book, opened again.
    void selectedInTheListsMovedAndDeletedThenSaved()
    {
        const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        const QString folder = OpenPhotos(names);
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerFile(book, QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();
        // Opens the book just saved, so that the slotFileSave() calls below write to Trip.opf and
        // the album can be read back from it.
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        const QString dest = Folder(QStringLiteral("D"));
        const auto at = [](const QString& where, const QString& name) { return where + QLatin1Char('/') + name; };

        ShiftClickEntries({at(folder, "d.jpg"), at(folder, "b.jpg")});
        QCOMPARE(CBatch::m_BatchSelected.size(), 2);
        // d.jpg was clicked first and stands first: the batch list keeps the order of the clicks,
        // not that of the album.
        QCOMPARE(UrlOf(CBatch::m_BatchSelected.constFirst()), at(folder, "d.jpg"));
        FileDialogAnswers::answerMove(prompter, dest, true);
        m_Frame->slotEditBatchMoveFilesTo();
        QVERIFY(m_Frame->isModified());
        m_Frame->slotFileSave();
        QVERIFY(!m_Frame->isModified());

        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        QVERIFY(PageOf(at(dest, "b.jpg")) != nullptr);
        QVERIFY(PageOf(at(dest, "d.jpg")) != nullptr);
        QVERIFY(PageOf(at(folder, "a.jpg")) != nullptr);
        // The names and their order are as at the start. That b.jpg and d.jpg now lie in D is
        // shown by the lookups by full path above.
        QCOMPARE(PageFiles(), names);

        // The second batch mixes a file still in the photo folder with one moved to D before, so
        // the deletion has to work across folders.
        ShiftClickEntries({at(folder, "a.jpg"), at(dest, "d.jpg")});
        prompter.answerButton(QStringLiteral("Yes"));
        m_Frame->slotEditBatchDeleteFiles();
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Are you sure you want to delete these 2 items?"));
        m_Frame->slotFileSave();

        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        QCOMPARE(PageFiles(), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
        QVERIFY(PageOf(at(dest, "b.jpg")) != nullptr);
        QVERIFY(PageOf(at(folder, "c.jpg")) != nullptr);
        // Both files reached the same trash, although they came from different folders.
        QCOMPARE(QDir(m_Dir->filePath(QStringLiteral("data/Trash/files"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("a.jpg"), QStringLiteral("d.jpg")}));
        QCOMPARE(prompter.unansweredCount(), 0);
    }
};

BREVADO_TEST_CLASS(TestBatchFiles)

#include "tst_batchfiles.moc"
