/*
 * Drives the page editor with hand-built drop events and insert commands, then reads the result
 * from the page's item list, the files on disk and the recorded prompts, saves and commands. Each
 * test opens a page in a temporary folder through openPage, emptyPage or unreadPage, and the drop
 * helpers hand the data straight to the editor's handler, so the items can be checked as soon as
 * the call returns. Saving the page file is posted instead, and tests that look for it deliver the
 * posted events first. The fixture swaps global pointers and static hooks, so init and cleanup
 * must stay paired and cleanup must keep its order.
 */
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/OddFiles.h"
#include "testsupport/TestSupport.h"

#include "EditorFixture.h"

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include "Kernel/NamedFiles.h"
#include "annotation/RtfEditField.h"
#include "flipview/bookfixtures.h"
#include "model/CContentUrl.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"

using namespace PtkEditorFixture;

namespace {

// Serves as both the stored and the displayed size unless a test passes others. While the two are
// equal, one screen pixel is one page pixel and expected rectangles need no scaling.
const QSize dropPage(640, 480);
// A list of key=value fields, then a tab and a carriage return, then the RTF. Dropped, it makes a
// box of 200 x 100, the numbers several tests below count on.
const QString dropDragText = QStringLiteral("width=200;height=100;color=80ff;transparent=false\t\r{\\rtf1 x}");

// The drag goes with its source widget.
QList<QPointer<QDrag>> dropStartedDrags;
// Takes the place of CAnnoItem::ExecDrag, so that DragObject comes back without running a drag and
// the test can read the text the drag would have carried.
void dropRecordDrag(QDrag* drag)
{
    dropStartedDrags << drag;
}

// A drag started in this program: the toolkit knows its source only while
// it runs.
QObject* dropFromInside(const QDropEvent*)
{
    // Stands for a source inside the program. What counts is that the pointer is not null, and the
    // application object exists for as long as the tests run.
    return QCoreApplication::instance();
}

} // namespace

// The page editor's new items: pictures, picture data, RTF files and
// annotation drag text dropped on a page from other programs, the main
// window's insert commands, the first item of a page without file, and the
// annotation drag text itself.
class TestPtkDrop : public QObject
{
    Q_OBJECT

private:
    // A page read from path (empty: a page without file), its editor at x in
    // the view at size.
    CpwPtk* openPage(const QString& path, QSize size = dropPage, int x = 0)
    {
        // Runs the whole load in one thread and in its fixed order: BeforeLoading inside
        // unreadPage, then ThreadedLoad, then AfterLoaded, and the editor is shown last. When this
        // returns the page is ready for drops.
        CpwPtk* page = unreadPage(path, size, x);
        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        page->Editor()->show();
        return page;
    }

    // The same page before its first read has run, not yet shown.
    CpwPtk* unreadPage(const QString& path, QSize size = dropPage, int x = 0)
    {
        // The node is made from the path and its first page is taken. m_Widgets owns the result,
        // so the raw pointer handed back stays good until cleanup clears that list.
        auto* page = new CpwPtk(m_Book->MakeNode(path, 0)->GetPage(m_Book->Doc(), 0, 0));
        m_Widgets.emplace_back(page);
        page->BeforeLoading();
        CPtkPgWidget* editor = page->Editor();
        editor->setParent(&m_View);
        // The editor is already a child of the view here, so x counts from the view's left edge.
        // With x = 640 a page of 640 pixels fills the right half of the 1280 pixel wide view.
        static_cast<CPgWidget*>(editor)->setGeometry(x, 0, size.width(), size.height());
        return page;
    }

    // An empty page file of the stored size in the sandbox, opened at size.
    CpwPtk* emptyPage(QSize stored = dropPage, QSize size = dropPage)
    {
        // The name is fixed, so a second call within one test would write over the first page's
        // file. Tests that need two pages write the other under its own name, as right.ptk below.
        const QString path = m_Dir->filePath(QStringLiteral("page.ptk"));
        TestSupport::writeFile(path, pageFile(stored));
        return openPage(path, size);
    }

    // Gives the full path, or an empty string when the picture can't be saved. Without a format,
    // Qt picks one from the suffix of the name.
    QString writePicture(const QString& name, QSize size, const char* format = nullptr)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = m_Dir->filePath(name);
        if (!picture.save(path, format))
            return QString();
        return path;
    }

    QString writeRtf(const QString& name, const QByteArray& rtf)
    {
        const QString path = m_Dir->filePath(name);
        TestSupport::writeFile(path, rtf);
        return path;
    }

    // The drop of data at p, in the book view's coordinates.
    static void drop(CPtkPgWidget* editor, const QMimeData& data, QPoint p)
    {
        // The event only points at the data, which in the helpers below is a local object. That
        // works because the handler is called directly and is done with it before the helper
        // returns; an event posted for later would be left with a dangling pointer.
        QDropEvent event(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        editor->DragDropEvent(&event);
    }

    // The URLs keep the order of the list, and the items a drop adds are expected in that same
    // order.
    static void dropFiles(CPtkPgWidget* editor, const QStringList& files, QPoint p)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        QMimeData data;
        data.setUrls(urls);
        drop(editor, data, p);
    }

    // Carries bare picture data with no file name, so the editor has to find a place and a name
    // for the file itself.
    static void dropPicture(CPtkPgWidget* editor, const QImage& picture, QPoint p)
    {
        QMimeData data;
        data.setImageData(picture);
        drop(editor, data, p);
    }

    static void dropText(CPtkPgWidget* editor, const QString& text, QPoint p)
    {
        QMimeData data;
        data.setText(text);
        drop(editor, data, p);
    }

    // Gives null both when there is no item under the key and when the item is of another kind.
    // The type is compared before the cast, since static_cast itself checks nothing.
    static CImageItem* pictureAt(CpwPtk* page, int key)
    {
        CItem* item = page->Item(key);
        return item != nullptr && item->m_Type == CItem::eImage ? static_cast<CImageItem*>(item) : nullptr;
    }

    static CAnnoItem* annotationAt(CpwPtk* page, int key)
    {
        CItem* item = page->Item(key);
        return item != nullptr && item->m_Type == CItem::eAnnotation ? static_cast<CAnnoItem*>(item) : nullptr;
    }

    // The objects depend on each other from top to bottom: the book holds a plain pointer to the
    // kind, and the pages come from the book. cleanup takes them down in the opposite direction.
    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CpfPtk> m_Kind;
    std::unique_ptr<TestBook> m_Book;
    std::vector<std::unique_ptr<CpwPtk>> m_Widgets;
    // View and window are plain members and live through all tests, so anything a test sets on
    // them must be put back by init or cleanup.
    EditorBookView m_View;
    EditorWindow m_Window;
    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    // The clipboard object that was global before the test. It is put back in cleanup and not
    // owned here.
    CPtkClipBoard* m_SavedClipBoard = nullptr;

private slots:
    // Runs before each test function and again before each of its data rows, so every row starts
    // with a fresh folder, book and clipboard.
    void init()
    {
        m_Dir = std::make_unique<QTemporaryDir>();
        m_Kind = std::make_unique<CpfPtk>();
        m_Book = std::make_unique<TestBook>(m_Kind.get());
        // Assigning a new window throws away the album path, the selection switch and the recorded
        // commands of the previous test. The document must therefore be set after it, and the book
        // must exist by then.
        m_Window = EditorWindow();
        m_Window.m_Document = m_Book->Doc();
        SetAlbumWindow(&m_Window);
        m_SavedClipBoard = g_pPtkClipBoard;
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
        // Prompts are counted from here. The test of pictures that can't be saved expects exactly
        // one call and would fail on any left over from an earlier test.
        TestSupport::prompter().reset();
        dropStartedDrags.clear();
        // Wide enough for two pages of 640 pixels side by side.
        m_View.resize(1280, 480);
        m_View.show();
    }

    // Runs after each test, also after a failed one, so a check that ends a test early can't leave
    // a replaced hook or global pointer behind for the next.
    void cleanup()
    {
        // Puts back a hook that asks the event itself for its source, in case the test had every
        // drop look as if it came from inside.
        CPtkPgWidget::m_DropSource = [](const QDropEvent* event) -> QObject* { return event->source(); };
        CAnnoItem::m_StartDrag = &CAnnoItem::ExecDrag;
        dropStartedDrags.clear();
        m_View.hide();
        // The view holds plain pointers to the pages. They are cleared before the pages are
        // destroyed in the next step, or the view, which outlives the test, would keep dangling
        // ones.
        m_View.m_Left = nullptr;
        m_View.m_Right = nullptr;
        m_Widgets.clear();
        // The global pointer is switched back first and the test's clipboard destroyed after it,
        // so that the pointer at no moment names a dead object.
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
        SetAlbumWindow(nullptr);
        // The book goes before the kind it was built on, and the folder goes last, once nothing
        // that has files open in it is left.
        m_Book.reset();
        m_Kind.reset();
        m_Dir.reset();
    }

    // ------------------------------------------------------------ drags

    void aDragIsTakenWhileItCarriesWhatAPageTakes()
    {
        // The page itself stays alive in m_Widgets although only its editor is kept here.
        CPtkPgWidget* editor = emptyPage()->Editor();
        QMimeData none;
        none.setData(QStringLiteral("application/x-unknown"), "?");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &none, Qt::LeftButton, Qt::NoModifier);
        // The state is set to the opposite of the expected one before each call, here and below,
        // so the check can pass only if the handler itself sets it.
        enter.ignore();
        editor->DragEnterEvent(&enter);
        QVERIFY(enter.isAccepted());

        // Entering is accepted even with data the page can't use; it is the move that refuses it.
        // The same unknown data is therefore expected to give two different answers.
        QDragMoveEvent refused(QPoint(10, 10), Qt::CopyAction, &none, Qt::LeftButton, Qt::NoModifier);
        refused.accept();
        editor->DragMoveEvent(&refused);
        QVERIFY(!refused.isAccepted());

        QMimeData text;
        text.setText(QStringLiteral("x"));
        QMimeData picture;
        picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QMimeData files;
        // The test does not create this file. A move is judged by the kind of data carried, and
        // whether a file can be read matters only at the drop.
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
        for (const QMimeData* carried : {&text, &picture, &files}) {
            QDragMoveEvent taken(QPoint(10, 10), Qt::CopyAction, carried, Qt::LeftButton, Qt::NoModifier);
            taken.ignore();
            editor->DragMoveEvent(&taken);
            QVERIFY(taken.isAccepted());
        }
    }

    // ------------------------------------------------------------ pictures

    void aDroppedPictureFitsThePage_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("placed");
        // The picture fits the page but not at this point, so it keeps its size and is moved: left
        // is 640 - 200 = 440 and top is 480 - 100 = 380.
        QTest::newRow("moved in from the corner") << QSize(200, 100) << QPoint(600, 400) << QRect(440, 380, 200, 100);
        // This one is larger than the page, so its corner stays and it shrinks. To the right of x
        // = 500 there are 140 pixels left, a factor of 140 / 800 = 0.175, and 600 x 0.175 gives
        // the height of 105.
        QTest::newRow("larger than the page") << QSize(800, 600) << QPoint(500, 100) << QRect(500, 100, 140, 105);
        QTest::newRow("where it lands") << QSize(40, 30) << QPoint(10, 20) << QRect(10, 20, 40, 30);
    }

    void aDroppedPictureFitsThePage()
    {
        QFETCH(QSize, picture);
        QFETCH(QPoint, at);
        QFETCH(QRect, placed);
        CpwPtk* page = emptyPage();
        const QString file = writePicture(QStringLiteral("b.JPG"), picture, "JPG");
        dropFiles(page->Editor(), {file}, at);
        QCOMPARE(page->ItemCount(), 1);
        CImageItem* item = pictureAt(page, 0);
        QVERIFY(item != nullptr);
        QCOMPARE(item->m_CurrentBound, placed);
        // The dropped file is named where it lies, not copied.
        QCOMPARE(item->m_Path, file);
        // The two files are the page file and the picture. A copy made by the drop would be a
        // third.
        QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files).size(), 2);
        QVERIFY(page->Modified());
        QCOMPARE(page->Editor()->Selected(), item);
    }

    void aPictureKeepsItsPlaceAtAnotherSize()
    {
        // The page is stored at 640 x 480 and shown at half that size.
        CpwPtk* page = emptyPage(dropPage, QSize(320, 240));
        CPtkPgWidget* editor = page->Editor();
        // Drop points and picture sizes count in screen pixels. On a page shown at half size, a
        // picture of 40 x 30 still covers 40 x 30 on the screen, and so 80 x 60 on the page.
        dropFiles(editor, {writePicture(QStringLiteral("a.png"), QSize(40, 30))}, QPoint(100, 50));
        editor->InsertAnnotation(QString(), QString(), QRect(100, 100, 60, 20));
        CItem* picture = page->Item(0);
        CItem* note = page->Item(1);
        QCOMPARE(picture->m_CurrentBound, QRect(100, 50, 40, 30));
        QCOMPARE(note->m_CurrentBound, QRect(100, 100, 60, 20));

        // At the stored size they are where the page has them, twice as far
        // from the corner and twice as large.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 640, 480);
        // Scaling to whole pixels may round, so the doubled rectangles are allowed to be off by a
        // pixel, and the annotation's width and height by two.
        QVERIFY(qAbs(picture->m_CurrentBound.left() - 200) <= 1 && qAbs(picture->m_CurrentBound.top() - 100) <= 1);
        QVERIFY(qAbs(picture->m_CurrentBound.width() - 80) <= 1 && qAbs(picture->m_CurrentBound.height() - 60) <= 1);
        QVERIFY(qAbs(note->m_CurrentBound.left() - 200) <= 1 && qAbs(note->m_CurrentBound.top() - 200) <= 1);
        QVERIFY(qAbs(note->m_CurrentBound.width() - 120) <= 2 && qAbs(note->m_CurrentBound.height() - 40) <= 2);

        // And back where they were put.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 320, 240);
        // Here the match must be exact. If the rectangles were scaled from the last displayed
        // ones, rounding errors could build up with each change of size.
        QCOMPARE(picture->m_CurrentBound, QRect(100, 50, 40, 30));
        QCOMPARE(note->m_CurrentBound, QRect(100, 100, 60, 20));
    }

    // One drop carries three files, of which two become items. The gif in last place is passed
    // over without disturbing the two before it or the selection.
    void filesBecomeAnnotationsAndPictures()
    {
        CpwPtk* page = emptyPage();
        const QString rtf = writeRtf(QStringLiteral("a.rtf"), "{\\rtf1\\ansi hello}");
        const QString picture = writePicture(QStringLiteral("b.JPG"), QSize(40, 30), "JPG");
        const QString gif = m_Dir->filePath(QStringLiteral("c.gif"));
        TestSupport::writeFile(gif, "GIF89a");
        const QPoint p(100, 50);
        dropFiles(page->Editor(), {rtf, picture, gif}, p);

        QCOMPARE(page->ItemCount(), 2);
        CAnnoItem* note = annotationAt(page, 0);
        QVERIFY(note != nullptr);
        // From the point to 5 pixels short of the right and bottom edges.
        QCOMPARE(note->m_CurrentBound, QRect(100, 50, 640 - 100 - 5, 480 - 50 - 5));
        QCOMPARE(note->m_Rtf, QStringLiteral("{\\rtf1\\ansi hello}"));
        QVERIFY(note->m_RichText.contains(QStringLiteral("hello")));
        // An RTF file says nothing about the box's colour, so this is the value the editor gives
        // to a new annotation, the same as for one inserted by command.
        QCOMPARE(note->m_ColourText, QStringLiteral("80ff"));
        QVERIFY(!note->m_Transparent && !note->m_Translucent);
        QVERIFY(!page->m_AnnotationEditing);
        CImageItem* item = pictureAt(page, 1);
        QVERIFY(item != nullptr);
        QCOMPARE(item->m_CurrentBound, QRect(p, QSize(40, 30)));
        // Each added item takes the selection from the one before, so after the drop the last item
        // that was really added is the selected one.
        QCOMPARE(page->Editor()->Selected(), item);
        QVERIFY(!note->m_Selected);
    }

    // Crosses five kinds of odd file with the two suffixes, ten rows in all. Each row carries the
    // cap of its own kind of file, because the file over the cap has to be made larger than that
    // limit.
    void oddDroppedFilesAddNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TestSupport::OddFile>("odd");
        QTest::addColumn<qint64>("cap");
        const TestSupport::OddFile odds[] = {TestSupport::OddFile::Fifo, TestSupport::OddFile::ZeroLink,
                                             TestSupport::OddFile::OverCap, TestSupport::OddFile::Folder,
                                             TestSupport::OddFile::DanglingLink};
        // Matched to the array above by position, so both must be changed together.
        const char* oddNames[] = {"fifo", "link to /dev/zero", "over the cap", "folder", "dangling link"};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("rtf file: %s", oddNames[i]) << "odd.rtf" << odds[i] << kRtfFileCap;
            QTest::addRow("picture: %s", oddNames[i]) << "odd.jpg" << odds[i] << kPictureCap;
        }
    }

    // A dropped RTF file or picture that is no regular file within its cap
    // adds nothing, as a missing one, and the drop returns at once.
    void oddDroppedFilesAddNothing()
    {
        QFETCH(QString, name);
        QFETCH(TestSupport::OddFile, odd);
        QFETCH(qint64, cap);
        CpwPtk* page = emptyPage();
        const QString path = m_Dir->filePath(name);
        QVERIFY(TestSupport::makeOddFile(path, odd, cap));
        // Opening or reading a FIFO that has no writer can block for good. The watchdog must exist
        // before the drop, and the check on Freed() below makes sure the drop came back without
        // its help.
        TestSupport::FifoWatchdog watchdog(m_Dir->path());

        const qint64 took = TestSupport::timeOf([&] { dropFiles(page->Editor(), {path}, QPoint(10, 10)); });
        // The missing file has the same suffix as the odd one, so both drops are handled as the
        // same kind of file. Its time is the yardstick, which keeps the limit independent of how
        // fast the machine is.
        const QString missing = m_Dir->filePath(QStringLiteral("gone.") + QFileInfo(name).suffix());
        const qint64 tookMissing = TestSupport::timeOf([&] { dropFiles(page->Editor(), {missing}, QPoint(10, 10)); });
        QVERIFY2(took < tookMissing + TestSupport::kAnswerMs,
                 qPrintable(QStringLiteral("%1 ms, missing %2 ms").arg(took).arg(tookMissing)));
        QVERIFY(!watchdog.Freed());
        // Covers both drops, the odd file and the missing one.
        QCOMPARE(page->ItemCount(), 0);
    }

    // The usual size would be 640 - 637 - 5 = -2 by 480 - 478 - 5 = -3. Both are raised to 5, so
    // the box is never empty or negative, though it then reaches past the page's edge.
    void anAnnotationFileAtTheEdgeIsFivePixelsWide()
    {
        CpwPtk* page = emptyPage();
        dropFiles(page->Editor(), {writeRtf(QStringLiteral("a.rtf"), "{\\rtf1 x}")}, QPoint(637, 478));
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(637, 478, 5, 5));
    }

    void onlyALowerCaseRtfIsAnAnnotation()
    {
        CpwPtk* page = emptyPage();
        // The suffix is compared with its case: RTF in capitals is neither an annotation nor a
        // picture and adds nothing. Picture suffixes are different, as b.JPG in the tests above
        // shows.
        dropFiles(page->Editor(), {writeRtf(QStringLiteral("notes.RTF"), "{\\rtf1 notes}")}, QPoint(10, 10));
        QCOMPARE(page->ItemCount(), 0);
        dropFiles(page->Editor(), {m_Dir->filePath(QStringLiteral("missing.png"))}, QPoint(10, 10));
        QCOMPARE(page->ItemCount(), 0);
    }

    void aPictureAddedWhileSelectionIsOffIsNotSelected()
    {
        CpwPtk* page = emptyPage();
        CPtkPgWidget* editor = page->Editor();
        dropText(editor, dropDragText, QPoint(0, 0));
        QCOMPARE(editor->Selected(), page->Item(0));
        // With the switch off, adding a picture also takes the selection away from the annotation
        // selected before, so that nothing at all is selected afterwards.
        m_Window.m_Select = false;
        dropFiles(editor, {writePicture(QStringLiteral("a.png"), QSize(40, 30))}, QPoint(300, 300));
        QCOMPARE(page->ItemCount(), 2);
        QVERIFY(editor->Selected() == nullptr);
        QVERIFY(!page->Item(0)->m_Selected && !page->Item(1)->m_Selected);
        // An annotation drops selected whatever the switch says.
        dropText(editor, dropDragText, QPoint(0, 200));
        QCOMPARE(editor->Selected(), page->Item(2));
    }

    // Three insert commands add one item. The gif and the empty path are passed over, and the
    // picture that is added gets its corner at (1, 1), since a command has no drop point.
    void insertedPicturesStartAtTheCorner()
    {
        CpwPtk* page = emptyPage();
        CPtkPgWidget* editor = page->Editor();
        editor->InsertMultiMediaObject(writePicture(QStringLiteral("a.png"), QSize(40, 30)));
        const QString gif = m_Dir->filePath(QStringLiteral("c.GIF"));
        TestSupport::writeFile(gif, "GIF89a");
        editor->InsertMultiMediaObject(gif);
        editor->InsertMultiMediaObject(QString());
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(page->Item(0)->m_CurrentBound, QRect(1, 1, 40, 30));
    }

    // ------------------------------------------------------------ picture data

    void pictureDataIsSavedBesideThePage()
    {
        CpwPtk* page = emptyPage();
        // Takes the first name the editor would choose. The drops must move on to image1.jpg and
        // then image2.jpg, and the bytes read here show afterwards that the existing file was not
        // written over.
        const QString first = writePicture(QStringLiteral("image.jpg"), QSize(10, 10), "JPG");
        const QByteArray untouched = TestSupport::readFile(first);
        QImage picture(50, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        dropPicture(page->Editor(), picture, QPoint(20, 30));
        dropPicture(page->Editor(), picture, QPoint(20, 30));

        QCOMPARE(page->ItemCount(), 2);
        QCOMPARE(pictureAt(page, 0)->m_Path, m_Dir->filePath(QStringLiteral("image1.jpg")));
        QCOMPARE(pictureAt(page, 1)->m_Path, m_Dir->filePath(QStringLiteral("image2.jpg")));
        QCOMPARE(QImage(m_Dir->filePath(QStringLiteral("image2.jpg"))).size(), QSize(50, 40));
        QCOMPARE(TestSupport::readFile(first), untouched);
        QCOMPARE(pictureAt(page, 1)->m_CurrentBound, QRect(20, 30, 50, 40));
        // The page file names them by their bare names.
        QVERIFY(page->SavePtkFile(QString()));
        // In memory an item holds the full path, as checked above, while the saved page holds just
        // the file name. That lets the folder be moved together with its pictures.
        const QByteArray saved = TestSupport::readFile(page->ContentUrl());
        QVERIFY(saved.contains("SRC=\"image1.jpg\""));
        QVERIFY(saved.contains("SRC=\"image2.jpg\""));
    }

    void pictureDataOnAPageWithoutFileGoesToTheAlbumsPageFolder()
    {
        // The page folder is named after the album file, with the dot turned into an underscore:
        // Trip.opf gives Trip_opf_files. The album file itself is not created here; its path is
        // enough.
        m_Window.m_AlbumPath = m_Dir->filePath(QStringLiteral("Trip.opf"));
        CpwPtk* page = openPage(QString());
        QImage picture(50, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        dropPicture(page->Editor(), picture, QPoint(20, 30));

        const QString folder = m_Dir->filePath(QStringLiteral("Trip_opf_files"));
        QCOMPARE(page->ItemCount(), 1);
        QCOMPARE(pictureAt(page, 0)->m_Path, folder + QStringLiteral("/image.jpg"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/image.jpg")));

        // The page file goes beside it and names it by its bare name.
        QCoreApplication::sendPostedEvents(page->Editor());
        QCOMPARE(page->ContentUrl(), folder + QStringLiteral("/Page.ptk"));
        QVERIFY(TestSupport::readFile(page->ContentUrl()).contains("SRC=\"image.jpg\""));
    }

    void pictureDataThatCannotBeSavedAddsNothing_data()
    {
        QTest::addColumn<bool>("album");
        QTest::newRow("no album") << false;
        QTest::newRow("page folder blocked") << true;
    }

    // When the picture file can't be written, the whole drop must leave no trace: no item, no
    // posted save, no modified page, just one warning to the user.
    void pictureDataThatCannotBeSavedAddsNothing()
    {
        QFETCH(bool, album);
        if (album) {
            m_Window.m_AlbumPath = m_Dir->filePath(QStringLiteral("Trip.opf"));
            // A file where the page folder would be made.
            TestSupport::writeFile(m_Dir->filePath(QStringLiteral("Trip_opf_files")), "in the way");
        }
        CpwPtk* page = openPage(QString());
        SaveCounter saves(page->Editor());
        dropPicture(page->Editor(), QImage(50, 40, QImage::Format_RGB32), QPoint(20, 30));
        // Delivers whatever the drop may have posted, so that a save asked for by mistake would be
        // counted by the checks below.
        QCoreApplication::sendPostedEvents(page->Editor());

        QCOMPARE(page->ItemCount(), 0);
        QCOMPARE(saves.m_Posted, 0);
        QVERIFY(!page->Modified());
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(told.icon, IPrompter::Icon::Warning);
        QVERIFY2(told.text.startsWith(QStringLiteral("The dropped picture could not be saved")),
                 qPrintable(told.text));
        // Nothing was added to the folder. The one entry in the second row is the blocking file
        // the test wrote itself.
        QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 album ? 1 : 0);
    }

    // ------------------------------------------------------------ annotation drag text

    void dragTextBecomesAnAnnotation()
    {
        // The box is kept on the page by the same rule as a dropped picture: 640 - 200 = 440 and
        // 480 - 100 = 380.
        CpwPtk* page = emptyPage();
        dropText(page->Editor(), dropDragText, QPoint(600, 400));
        QCOMPARE(page->ItemCount(), 1);
        CAnnoItem* note = annotationAt(page, 0);
        QVERIFY(note != nullptr);
        QCOMPARE(note->m_CurrentBound, QRect(440, 380, 200, 100));
        QCOMPARE(note->m_ColourText, QStringLiteral("80ff"));
        QVERIFY(!note->m_Transparent);
        QCOMPARE(note->m_Rtf, QStringLiteral("{\\rtf1 x}"));
        QVERIFY(note->m_RichText.contains(QLatin1Char('x')));

        // Text that is not drag text adds nothing.
        dropText(page->Editor(), QStringLiteral("hello"), QPoint(10, 10));
        QCOMPARE(page->ItemCount(), 1);
    }

    void theReaderTakesWhatTheWriterWrites()
    {
        QWidget parent;
        // The text holds a tab and a carriage return, but not one directly after the other. The
        // reader must cut at the pair alone and leave these in the RTF.
        const QString rtf = QStringLiteral("{\\rtf1 a\tb\r\nc}");
        // Both sides are odd numbers, so a size that was halved and doubled on its way would not
        // come back the same.
        CAnnoItem written(QStringLiteral("Ff00"), true, rtf, QRect(40, 20, 201, 99), true, true, QString(), &parent);
        written.HandleObjResize(300, 400, 600, 800);
        // Must be set before DragObject is called, or the real drag would be started. cleanup puts
        // the original back.
        CAnnoItem::m_StartDrag = &dropRecordDrag;
        written.DragObject();
        QCOMPARE(dropStartedDrags.size(), 1);
        const QString text = dropStartedDrags.first()->mimeData()->text();

        // Filled with values that can't be the answer. The text carries a size and no place, so
        // the reader has to set the corner to (0, 0).
        QRect rect(1, 2, 3, 4);
        QString colour;
        bool transparent = false;
        QString read;
        QVERIFY(CUtil::GetDragAnnoText(text, rect, colour, transparent, read));
        QCOMPARE(rect, QRect(0, 0, 201, 99));
        QCOMPARE(colour, QStringLiteral("Ff00"));
        QVERIFY(transparent);
        QCOMPARE(read, rtf);

        // Dropped on a page it comes back at the carried size.
        CpwPtk* page = emptyPage();
        dropText(page->Editor(), text, QPoint(10, 10));
        CAnnoItem* note = annotationAt(page, 0);
        QVERIFY(note != nullptr);
        QCOMPARE(note->m_CurrentBound, QRect(10, 10, 201, 99));
        QCOMPARE(note->m_Rtf, rtf);
        QVERIFY(note->m_Transparent && !note->m_Translucent);
    }

    // Each row gives a text, whether it is read, and what the four outputs must hold afterwards.
    // Rows that are refused matter as much as the others, for they show which outputs are left
    // alone.
    void dragTextIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QString>("rtf");
        const QString sep = QStringLiteral("\t\r");
        const QString body = QStringLiteral("{\\rtf1 x}");
        // These two repeat the values the test puts into its variables before the call. Where a
        // row expects them, the reader must not have written to that output.
        const QRect unchanged(7, 7, 7, 7);
        const QString before = QStringLiteral("before");
        auto row = [&](const char* name, const QString& text, bool read, QRect rect, const QString& colour,
                       bool transparent, const QString& rtf) {
            QTest::newRow(name) << text << read << rect << colour << transparent << rtf;
        };
        row("as written", QStringLiteral("width=200;height=100;color=80ff;transparent=false") + sep + body, true,
            QRect(0, 0, 200, 100), QStringLiteral("80ff"), false, body);
        row("upper-case keys", QStringLiteral("WIDTH=20;HEIGHT=10;COLOR=AbC;TRANSPARENT=FALSE") + sep + body, true,
            QRect(0, 0, 20, 10), QStringLiteral("AbC"), false, body);
        // Only the word false, in either case, means not transparent. Any other value, such as no
        // or an empty one, counts as true, while a missing field leaves the variable as it was.
        row("transparent no", QStringLiteral("width=20;height=10;TRANSPARENT=no") + sep + body, true,
            QRect(0, 0, 20, 10), before, true, body);
        row("transparent empty", QStringLiteral("width=20;height=10;transparent=") + sep + body, true,
            QRect(0, 0, 20, 10), before, true, body);
        // An empty colour is still a value and replaces the old one, unlike a missing colour
        // field, which keeps it.
        row("empty colour", QStringLiteral("width=20;height=10;color=;transparent=false") + sep + body, true,
            QRect(0, 0, 20, 10), QString(), false, body);
        // Fields may come in any order, unknown keys are skipped, and so are the empty pieces
        // between two semicolons and after the last.
        row("other order, other fields, empty pieces",
            QStringLiteral("x=1;;height=10;color=12;width=20;") + sep + body, true, QRect(0, 0, 20, 10),
            QStringLiteral("12"), false, body);
        // A field is cut at its first equals sign, so the rest of the value may hold more of them.
        row("a value holding =", QStringLiteral("width=20;height=10;color=a=b") + sep + body, true,
            QRect(0, 0, 20, 10), QStringLiteral("a=b"), false, body);
        row("the last value counts", QStringLiteral("width=5;width=20;height=10") + sep + body, true,
            QRect(0, 0, 20, 10), before, false, body);
        // A width that can't be read as a number counts as 0 but is still present, so the text is
        // accepted. Only a missing width or height makes the reader refuse.
        row("a width that is no number", QStringLiteral("width=wide;height=10") + sep + body, true,
            QRect(0, 0, 0, 10), before, false, body);
        row("plain text", QStringLiteral("hello"), false, unchanged, before, false, QString());
        row("begins with the separator", sep + body, false, unchanged, before, false, QString());
        row("CR before TAB", QStringLiteral("width=20;height=10\r\t") + body, false, unchanged, before, false,
            QString());
        row("nothing after the separator", QStringLiteral("width=20;height=10") + sep, false, unchanged, before,
            false, QString());
        // The RTF is handed out before the fields are judged, so it is filled here although the
        // text is refused. Rectangle and colour stay untouched, even though a colour was given.
        row("no width", QStringLiteral("height=10;color=12") + sep + body, false, unchanged, before, false, body);
        row("no height", QStringLiteral("width=20;color=12") + sep + body, false, unchanged, before, false, body);
        // Keys are not trimmed: with a blank in front, width is an unknown key, and the text is
        // refused for lack of a width.
        row("a key with blanks", QStringLiteral(" width=20;height=10") + sep + body, false, unchanged, before,
            false, body);
        row("empty", QString(), false, unchanged, before, false, QString());
    }

    void dragTextIsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QRect, rect);
        QFETCH(QString, colour);
        QFETCH(bool, transparent);
        QFETCH(QString, rtf);
        QRect gotRect(7, 7, 7, 7);
        QString gotColour = QStringLiteral("before");
        bool gotTransparent = false;
        QString gotRtf;
        QCOMPARE(CUtil::GetDragAnnoText(text, gotRect, gotColour, gotTransparent, gotRtf), read);
        QCOMPARE(gotRect, rect);
        QCOMPARE(gotColour, colour);
        QCOMPARE(gotTransparent, transparent);
        QCOMPARE(gotRtf, rtf);

        // Dropped, only drag text makes a box.
        CpwPtk* page = emptyPage();
        dropText(page->Editor(), text, QPoint(10, 10));
        // Ties the drop to the reader: a text makes a box exactly when the reader accepts it,
        // which includes the row whose width is 0.
        QCOMPARE(page->ItemCount(), read ? 1 : 0);
    }

    // ------------------------------------------------------------ what changes nothing

    void aDragFromInsideTheProgramChangesNothing()
    {
        CpwPtk* page = emptyPage();
        // From here on every drop looks as if it began in this program. The same files, text and
        // picture data add items in the tests above, so the source alone makes the difference.
        CPtkPgWidget::m_DropSource = &dropFromInside;
        dropFiles(page->Editor(), {writePicture(QStringLiteral("a.png"), QSize(40, 30))}, QPoint(10, 10));
        dropText(page->Editor(), dropDragText, QPoint(10, 10));
        QImage picture(50, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        dropPicture(page->Editor(), picture, QPoint(10, 10));
        QCOMPARE(page->ItemCount(), 0);
        QVERIFY(!page->Modified());
        QVERIFY(!page->Content()->GetContentChange());
        // The picture data must be refused before it is saved, or an unused file would be left
        // beside the page.
        QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("image.jpg"))));
    }

    // ------------------------------------------------------------ a page without file

    void theFirstItemOfAPageWithoutFileHasItWritten()
    {
        CpwPtk* page = openPage(QString());
        CPtkPgWidget* editor = page->Editor();
        SaveCounter saves(editor);
        // A page without file has no size of its own yet. The first item needs one to be placed
        // on, and takes the displayed size for it.
        QCOMPARE(page->m_PageWidth, 0);
        editor->InsertAnnotation(QString(), QString(), QRect(10, 10, 50, 20));
        // The display size becomes the page's size.
        QCOMPARE(QSize(page->m_PageWidth, page->m_PageHeight), dropPage);
        QCoreApplication::sendPostedEvents(editor);
        QCOMPARE(saves.m_Posted, 1);
        dropText(editor, dropDragText, QPoint(0, 0));
        QCoreApplication::sendPostedEvents(editor);
        // The second item posts no further save. Only the change from no file to a file is written
        // at once; later changes wait until the page is saved.
        QCOMPARE(saves.m_Posted, 1);
        QCOMPARE(page->ItemCount(), 2);
    }

    // A picture opened as a page has no page file either, so its first added item posts the one
    // save that writes it.
    void aPicturePageIsWrittenAtItsFirstNewItem()
    {
        const QString alone = writePicture(QStringLiteral("alone.jpg"), QSize(64, 48), "JPG");
        CpwPtk* page = openPage(alone);
        QVERIFY(page->m_PicturePage);
        SaveCounter saves(page->Editor());
        dropText(page->Editor(), dropDragText, QPoint(0, 0));
        QCoreApplication::sendPostedEvents(page->Editor());
        QCOMPARE(saves.m_Posted, 1);
    }

    // ------------------------------------------------------------ the main window's insert commands

    void aNewAnnotationIsTheEditedOne()
    {
        CpwPtk* page = emptyPage();
        CPtkPgWidget* editor = page->Editor();
        dropFiles(editor, {writePicture(QStringLiteral("a.png"), QSize(40, 30))}, QPoint(10, 10));
        editor->InsertAnnotation(QString(), QString(), QRect(106, 288, 426, 96));
        QCOMPARE(page->ItemCount(), 2);
        CAnnoItem* note = annotationAt(page, 1);
        QVERIFY(note != nullptr);
        QCOMPARE(note->m_CurrentBound, QRect(106, 288, 426, 96));
        QCOMPARE(note->m_ColourText, QStringLiteral("80ff"));
        // Without text given, the annotation stays really empty and does not get an RTF frame of
        // its own.
        QVERIFY(note->m_Rtf.isEmpty() && note->m_RichText.isEmpty());
        QCOMPARE(editor->Selected(), note);
        QVERIFY(!page->Item(0)->m_Selected);
        // The new annotation is at once the one being edited, so text typed next goes into it. A
        // dropped RTF file, by contrast, does not start editing.
        QCOMPARE(editor->m_EditedAnno.data(), note);
        QVERIFY(page->Content()->GetContentChange());
    }

    void anAnnotationPutOnAPageStillLoadingKeepsItsText()
    {
        // A page of 640 x 480 holding a picture, shown at half that size
        // while its first read has still to put the picture in place.
        writePicture(QStringLiteral("a.png"), QSize(40, 30));
        const QString path = m_Dir->filePath(QStringLiteral("page.ptk"));
        TestSupport::writeFile(path, pageFile(dropPage, pictureElement(QRect(0, 0, 40, 30))));
        CpwPtk* page = unreadPage(path, QSize(320, 240));
        CPtkPgWidget* editor = page->Editor();
        editor->show();
        editor->InsertAnnotation(QString(), QString(), QRect(100, 100, 60, 20));
        // The pointer turns null if the load deletes the item, so the check after loading shows
        // that the same object was kept and not replaced by an equal one.
        const QPointer<CItem> note = page->Item(0);
        QVERIFY(note);

        page->ThreadedLoad(nullptr);
        page->AfterLoaded();
        QVERIFY(note);
        QCOMPARE(page->ItemCount(), 2);
        QCOMPARE(page->Item(0)->m_Type, int(CItem::eImage));
        // The items read from the file come first, so the note moves from key 0 to key 1. A key
        // taken before the load no longer names the same item after it.
        QCOMPARE(page->Item(1), note.data());
        QCOMPARE(note->m_CurrentBound, QRect(100, 100, 60, 20));
        // Its place is the page's: twice as far from the corner.
        QCOMPARE(note->m_PageBound.topLeft(), QPoint(200, 200));

        // What the user typed meanwhile is stored in the box.
        QCOMPARE(editor->m_EditedAnno.data(), note.data());
        // Plays the part of the text box on the screen. saveModifiedText takes the text from it
        // and stores it in the annotation being edited, which must still be the one put there
        // before the load.
        RtfEditField field(nullptr);
        field.setPlainText(QStringLiteral("Typed while loading"));
        editor->saveModifiedText(&field);
        QVERIFY(static_cast<CAnnoItem*>(note.data())->m_Rtf.contains(QLatin1String("Typed while loading")));

        // At the page's own size it is where the page has it.
        static_cast<CPgWidget*>(editor)->setGeometry(0, 0, 640, 480);
        QVERIFY(qAbs(note->m_CurrentBound.left() - 200) <= 1 && qAbs(note->m_CurrentBound.top() - 200) <= 1);

        // A later read keeps what was typed while it is not saved; without
        // unsaved changes it replaces what the first read read, keeping no
        // copy.
        page->ThreadedLoad(nullptr);
        QCOMPARE(page->ItemCount(), 2);
        // Clearing the flag is what lets the next read drop the typed note. The count then falls
        // from 2 to 1, the picture from the file, and would be 2 if the read added to the old
        // items.
        page->SetModified(false);
        page->ThreadedLoad(nullptr);
        QCOMPARE(page->ItemCount(), 1);
    }

    void theEditorAsksForTheCommandOfItsSide()
    {
        CpwPtk* left = emptyPage();
        // The view's two pointers are what tells an editor its side, so each is set before the
        // commands are asked for.
        m_View.m_Left = left;
        const QString right = m_Dir->filePath(QStringLiteral("right.ptk"));
        TestSupport::writeFile(right, pageFile(dropPage));
        CpwPtk* rightPage = openPage(right, dropPage, 640);
        m_View.m_Right = rightPage;
        left->Editor()->Annotate();
        left->Editor()->MultiMediaObject();
        rightPage->Editor()->Annotate();
        rightPage->Editor()->MultiMediaObject();
        // The commands are recorded in the order of the calls, and the window was renewed in init,
        // so the list holds these four and nothing else.
        QCOMPARE(m_Window.m_Commands, QStringList({QStringLiteral("annotation left"), QStringLiteral("picture left"),
                                                   QStringLiteral("annotation right"),
                                                   QStringLiteral("picture right")}));
    }
};

BREVADO_TEST_CLASS(TestPtkDrop)

#include "tst_ptkdrop.moc"
