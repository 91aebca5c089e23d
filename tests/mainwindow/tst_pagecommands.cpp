#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <QPointer>
#include <QStatusBar>
#include <QTextDocument>

#include "Kernel/CApplication.h"
#include "annotation/RtfEditField.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CStatusWidget.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"

namespace {

// What a command of the receiver found when it was called.
struct PagesCall
{
    QString m_Name;
    QObject* m_Target = nullptr;
    CCustomFlipview* m_View = nullptr;
    IContent* m_Current = nullptr;
    QList<IContent*> m_Batch;
};

// A receiver that notes the page commands the command object hands it.
class PagesReceiver : public CRepMenu
{
    Q_OBJECT

public:
    QList<PagesCall> m_Calls;

    void note(const QString& name)
    {
        m_Calls.append({name, m_pTargetPageWidget.data(), m_pFlipview, CBatch::m_CurSelectedContent,
                        CBatch::m_BatchSelected});
    }

protected:
    void CenterfoldPages(bool centerfold, int first, int last) override
    {
        note(QStringLiteral("Centerfold(%1,%2,%3)").arg(int(centerfold)).arg(first).arg(last));
    }

public slots:
    void Left90() override { note(QStringLiteral("Left90")); }
    void Right90() override { note(QStringLiteral("Right90")); }
    void By180() override { note(QStringLiteral("By180")); }
    void OtherAngle() override { note(QStringLiteral("OtherAngle")); }
    void SizeChange() override { note(QStringLiteral("SizeChange")); }
    void Centerfold() override { note(QStringLiteral("Centerfold")); }
};

CpwPtk* pageOf(CPageWidget* face)
{
    return qobject_cast<CpwPtk*>(face);
}

QString urlAt(IContent* main, int index)
{
    return UrlOf(main->GetContent(index));
}

CAnnoItem* annotationOf(const CpwPtk* page)
{
    for (int key = 0; key < page->ItemCount(); ++key) {
        if (auto* note = qobject_cast<CAnnoItem*>(page->Item(key)))
            return note;
    }
    return nullptr;
}

// The picture items on the page.
int pictureCount(const CpwPtk* page)
{
    int count = 0;
    for (int key = 0; key < page->ItemCount(); ++key)
        count += qobject_cast<CImageItem*>(page->Item(key)) != nullptr ? 1 : 0;
    return count;
}

// The words of the page's annotation as the page holds them.
QString annotationText(const CpwPtk* page)
{
    const CAnnoItem* note = annotationOf(page);
    if (note == nullptr)
        return QString();
    QTextDocument text;
    text.setHtml(note->m_DisplayText);
    return text.toPlainText().trimmed();
}

// The page's picture as the book keeps it for drawing and turning; null
// when it keeps none.
QImage keptPicture(IContent* content)
{
    auto* node = dynamic_cast<CContent*>(content->AsObject());
    CP* page = node != nullptr ? node->ExistingPage() : nullptr;
    if (page == nullptr || page->m_Image == nullptr || page->m_Image->GetImage() == nullptr)
        return QImage();
    return page->m_Image->GetImage()->copy();
}

} // namespace

// The page and view commands of the command object: a whole page copied and
// pasted, a page's picture rotated or resized, the editor's selected item,
// the centerfold modes, the face pages read again and the batch marks.
class TestPageCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album: a free-form page 0.ptk, then pictures a.jpg, b.jpg,
    // shown at the spread 0.ptk | a.jpg unless told otherwise.
    void openSpread(int page = 3)
    {
        const QString folder = PictureFolder(QStringLiteral("Album"));
        WriteEmptyFreeFormPage(folder + QStringLiteral("/0.ptk"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        // The book stays where the test puts it: no turn to page 1.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        if (page > 0)
            m_Frame->m_pFlipView->ResetToPage(page);
        SettleFacePages();
    }

    // A picture item of b.jpg on the page, not written yet.
    void addPicture(CpwPtk* page)
    {
        QVERIFY(page->Editor() != nullptr);
        page->Editor()->InsertMultiMediaObject(m_Frame->m_CurrentFile + QStringLiteral("/b.jpg"));
        QVERIFY(page->Modified());
    }

    // The face page as its file has it, whether or not the load threads
    // still run.
    static CpwPtk* loaded(CPageWidget* face)
    {
        CpwPtk* page = pageOf(face);
        page->ReloadPtkFile();
        return page;
    }

    // The face page with what it read of its file: read here when no load
    // thread is left to read it (an earlier window's close ended them).
    static CpwPtk* shown(CPageWidget* face)
    {
        CpwPtk* page = pageOf(face);
        if (page != nullptr && page->ItemCount() == 0) {
            page->m_Page->SynBeforeThreadedLoad();
            page->m_Page->ThreadedLoad(nullptr);
            page->m_Page->SynAfterThreadedLoad();
        }
        return page;
    }

    // Text typed over the page's annotation, handed to the page as the
    // annotation editor hands it over when the edit ends.
    void typeIntoAnnotation(CpwPtk* page, const QString& text)
    {
        CAnnoItem* note = annotationOf(page);
        QVERIFY(note != nullptr && page->Editor() != nullptr);
        page->Editor()->m_EditedAnno = note;
        m_Frame->m_pAnnoEdit->setPlainText(text);
        page->Editor()->saveModifiedText(m_Frame->m_pAnnoEdit);
        QVERIFY(page->Modified());
    }

    CPageWidget* left() const { return m_Frame->m_pFlipView->LeftFacePageWidget(); }
    CPageWidget* right() const { return m_Frame->m_pFlipView->RightFacePageWidget(); }
    IContent* mainContent() const { return m_Frame->m_pOpf->GetMainContent(); }
    CMainFrameImp* imp() const { return m_Frame->m_pImp; }

    PagesReceiver m_Receiver;
    CRepMenu* m_OwnReceiver = nullptr;
    std::unique_ptr<OwnPtkClipBoard> m_ClipBoard;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        CBatch::Clear();
        m_Receiver.m_Calls.clear();
        m_OwnReceiver = CApplication::m_RepMenu;
        CApplication::m_RepMenu = &m_Receiver;
        m_ClipBoard = std::make_unique<OwnPtkClipBoard>();
    }

    void cleanup()
    {
        CApplication::m_RepMenu = m_OwnReceiver;
        CBatch::Clear();
        TearDown();
        m_ClipBoard.reset();
    }

    void aPastedPageLandsBeforeTheCopiedPage()
    {
        // b.jpg copied, then pasted on the spread before.
        openSpread(5);
        IContent* main = mainContent();
        const int pages = main->GetContentCount();
        IContent* copied = left()->Content();
        IContent* parent = nullptr;
        const int at = copied->ContentIndex(parent);
        QCOMPARE(parent, main);
        const QString file = UrlOf(copied);
        CBatch::m_CutList << main->GetContent(0);
        m_ClipBoard->m_ClipBoard.setCopiedItem(SmallPictureItem());

        imp()->impEditPageCopy(left());
        QCOMPARE(CBatch::m_CopyList, QList<IContent*>{copied});
        QVERIFY(CBatch::m_CutList.isEmpty());
        QVERIFY(m_ClipBoard->m_ClipBoard.getCopiedItem() == nullptr);
        QVERIFY(!m_Frame->isModified());

        // Pasted on another spread, twice: each new page right before the
        // copied one, of its file and kind.
        for (int paste = 1; paste <= 2; ++paste) {
            m_Frame->m_pFlipView->ResetToPage(3);
            SettleFacePages();
            QCOMPARE(UrlOf(right()->Content()), urlAt(main, 1));
            imp()->impEditPagePaste(right());
            QCOMPARE(main->GetContentCount(), pages + paste);
            QCOMPARE(copied->ContentIndex(parent), at + paste);
            QCOMPARE(urlAt(main, at + paste - 1), file);
            auto* made = dynamic_cast<CContentUrl*>(main->GetContent(at + paste - 1)->AsObject());
            QVERIFY(made != nullptr && made != dynamic_cast<CContentUrl*>(copied->AsObject()));
            QCOMPARE(made->getMediaType(), dynamic_cast<CContentUrl*>(copied->AsObject())->getMediaType());
        }
        QVERIFY(m_Frame->isModified());
    }

    void everyPageOfAFileShowsWhatItHolds()
    {
        // A page of a picture and an annotation, pasted twice: the copies
        // c1 | c2 on the spread 3 | 4, the page copied on 5 | 6 beside a.jpg.
        const QString folder = PictureFolder(QStringLiteral("Album"));
        const QString file = folder + QStringLiteral("/0.ptk");
        QVERIFY(TestSupport::writeFile(
            file, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n<BODY>\r\n"
                  "<IMG STYLE=\"top:20;left:20;width:300;height:200\" SRC=\"b.jpg\">\r\n"
                  "<DIV STYLE=\"top:300;left:100;width:500;height:120;background-color:#ffff00\">\r\n<RTF>\r\n"
                  "{\\rtf1\\ansi Start}\r\n</RTF>\r\n</DIV>\r\n</BODY>\r\n</PTK>\r\n"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->setModified(false);
        CCustomFlipview* view = m_Frame->m_pFlipView;
        view->ResetToPage(3);
        SettleFacePages();
        QCOMPARE(pageOf(left())->ContentUrl(), file);
        imp()->impEditPageCopy(left());
        for (int paste = 1; paste <= 2; ++paste) {
            view->ResetToPage(3);
            SettleFacePages();
            imp()->impEditPagePaste(left());
        }
        IContent* main = mainContent();
        QCOMPARE(urlAt(main, 0), file);
        QCOMPARE(urlAt(main, 1), file);
        QCOMPARE(urlAt(main, 2), file);
        IContent* firstCopy = main->GetContent(0);
        IContent* copied = main->GetContent(2);
        QVERIFY(m_Frame->isModified());

        // Both copies on view: what is typed into one is written, and the
        // other shows it at once, on the page and in its picture.
        view->ResetToPage(3);
        SettleFacePages();
        CpwPtk* c1 = shown(left());
        CpwPtk* c2 = shown(right());
        QVERIFY(c1 != nullptr && c2 != nullptr && c1 != c2);
        QCOMPARE(c1->Content(), firstCopy);
        QCOMPARE(annotationText(c2), QStringLiteral("Start"));
        const QImage c2Before = keptPicture(c2->Content());
        QVERIFY(!c2Before.isNull());
        typeIntoAnnotation(c1, QStringLiteral("COPY"));
        QCoreApplication::processEvents();
        QVERIFY(!c1->Modified());
        QByteArray bytes = TestSupport::readFile(file);
        QVERIFY2(bytes.contains("COPY") && !bytes.contains("Start"), bytes.constData());
        QCOMPARE(annotationText(c2), QStringLiteral("COPY"));
        QVERIFY(!c2->Modified());
        QVERIFY(keptPicture(c2->Content()) != c2Before);

        // Turned away, the copies' pictures are kept for turning back; the
        // page copied, typed into on its own spread, is written with the
        // text it shows (the first edit with it), and the kept pictures of
        // the copies are drawn anew.
        view->ResetToPage(5);
        SettleFacePages();
        const QImage c1Before = keptPicture(firstCopy);
        QVERIFY(!c1Before.isNull());
        CpwPtk* page = shown(left());
        QCOMPARE(page->Content(), copied);
        QCOMPARE(annotationText(page), QStringLiteral("COPY"));
        typeIntoAnnotation(page, annotationText(page) + QStringLiteral(" ORIGINAL"));
        // Turned away: the edit is written as the page leaves the face.
        view->ResetToPage(7);
        SettleFacePages();
        bytes = TestSupport::readFile(file);
        QVERIFY2(bytes.contains("COPY ORIGINAL"), bytes.constData());
        QVERIFY(keptPicture(firstCopy) != c1Before);

        // Back on the copies: both show the last edit, with the first.
        view->ResetToPage(3);
        SettleFacePages();
        QCOMPARE(annotationText(shown(left())), QStringLiteral("COPY ORIGINAL"));
        QCOMPARE(annotationText(shown(right())), QStringLiteral("COPY ORIGINAL"));
        QCOMPARE(TestSupport::readFile(file), bytes);
        // The pasted pages are the album's: closing must offer the save.
        QVERIFY(m_Frame->isModified());
    }

    void anEditOnOneCopyIsOnEveryCopy_data()
    {
        QTest::addColumn<bool>("pictureOnLeft");
        QTest::newRow("picture on the left copy, text on the right") << true;
        QTest::newRow("picture on the right copy, text on the left") << false;
    }

    void anEditOnOneCopyIsOnEveryCopy()
    {
        // A page of an annotation and its pasted copy, one page file, side
        // by side on the spread 3 | 4.
        QFETCH(bool, pictureOnLeft);
        const QString folder = PictureFolder(QStringLiteral("Album"));
        const QString file = folder + QStringLiteral("/0.ptk");
        const QByteArray original =
            "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n<BODY>\r\n"
            "<DIV STYLE=\"top:300;left:100;width:500;height:120;background-color:#ffff00\">\r\n<RTF>\r\n"
            "{\\rtf1\\ansi Start}\r\n</RTF>\r\n</DIV>\r\n</BODY>\r\n</PTK>\r\n";
        QVERIFY(TestSupport::writeFile(file, original));
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        view->ResetToPage(3);
        SettleFacePages();
        imp()->impEditPageCopy(left());
        imp()->impEditPagePaste(left());
        QCOMPARE(urlAt(mainContent(), 0), file);
        QCOMPARE(urlAt(mainContent(), 1), file);
        view->ResetToPage(3);
        SettleFacePages();
        CpwPtk* pictureCopy = shown(pictureOnLeft ? left() : right());
        CpwPtk* textCopy = shown(pictureOnLeft ? right() : left());
        QVERIFY(pictureCopy != nullptr && textCopy != nullptr && pictureCopy != textCopy);
        const QImage textCopyBefore = keptPicture(textCopy->Content());
        QVERIFY(!textCopyBefore.isNull());

        // A picture put on one copy and not saved is on the other at once,
        // on the page and in the picture the book keeps of it.
        addPicture(pictureCopy);
        QCoreApplication::processEvents();
        QCOMPARE(TestSupport::readFile(file), original);
        QCOMPARE(pictureCount(textCopy), 1);
        QVERIFY(textCopy->Modified());
        QVERIFY(keptPicture(textCopy->Content()) != textCopyBefore);

        // A line added on the other copy is written at once, with the
        // picture; and File > Save keeps both.
        typeIntoAnnotation(textCopy, QStringLiteral("Start\nSecond line"));
        QCoreApplication::processEvents();
        QByteArray written = TestSupport::readFile(file);
        QVERIFY2(written.contains("SRC=\"b.jpg\"") && written.contains("Second line"), written.constData());
        m_Frame->slotFileSave();
        QCoreApplication::processEvents();
        written = TestSupport::readFile(file);
        QVERIFY2(written.contains("SRC=\"b.jpg\"") && written.contains("Second line"), written.constData());
        for (CpwPtk* copy : {pictureCopy, textCopy}) {
            QVERIFY(!copy->Modified());
            QCOMPARE(pictureCount(copy), 1);
            QCOMPARE(annotationText(copy), QStringLiteral("Start\nSecond line"));
        }
    }

    void aPasteWithNothingCopiedOnlySavesTheFacePages()
    {
        openSpread();
        CpwPtk* page = pageOf(left());
        QVERIFY(page != nullptr && page->ContentUrl().endsWith(QLatin1String("/0.ptk")));
        addPicture(page);
        const int pages = mainContent()->GetContentCount();

        imp()->impEditPagePaste(right());
        QVERIFY(!page->Modified());
        QVERIFY(TestSupport::readFile(page->ContentUrl()).contains("<IMG"));
        QCOMPARE(mainContent()->GetContentCount(), pages);
        QVERIFY(!m_Frame->isModified());
    }

    void theCopiedPageGoesWithItsAlbum_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("open");
        QTest::newRow("a folder album, the book open") << "folder" << true;
        QTest::newRow("a folder album, the book closed") << "folder" << false;
        QTest::newRow("a book, the book closed") << "book" << false;
        QTest::newRow("a new book, the book closed") << "new book" << false;
    }

    void theCopiedPageGoesWithItsAlbum()
    {
        QFETCH(QString, next);
        QFETCH(bool, open);
        const QString book = m_Dir->filePath(QStringLiteral("Other.opf"));
        if (next == QLatin1String("book")) {
            QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Other"))));
            TestSupport::prompter().answerFile(book, QStringLiteral("Links only(*.opf file)"));
            m_Frame->slotFileSaveAs();
            QVERIFY(QFileInfo::exists(book));
        }
        openSpread(open ? 3 : 0);
        QCOMPARE(m_Frame->m_pFlipView->IsBookClosed(), !open);
        QVERIFY(right() != nullptr);
        imp()->impEditPageCopy(right());
        CBatch::m_BatchSelected << right()->Content();
        QCOMPARE(CBatch::m_CopyList.size(), 1);

        if (next == QLatin1String("folder")) {
            QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Other"))));
        } else if (next == QLatin1String("book")) {
            QVERIFY(imp()->OpenExistedFile(0, book));
        } else {
            QVERIFY(MakeNewBook(m_Dir->filePath(QStringLiteral("New"))));
        }
        QVERIFY(CBatch::m_CopyList.isEmpty());
        QVERIFY(CBatch::m_BatchSelected.isEmpty());

        // A paste in the new album finds nothing to paste.
        m_Frame->m_pFlipView->ResetToPage(0);
        SettleFacePages();
        const int pages = mainContent()->GetContentCount();
        imp()->impEditPagePaste(right());
        QCOMPARE(mainContent()->GetContentCount(), pages);
    }

    // The book closed on its front cover: the cover copied is not pasted
    // as a page of the album.
    void aCoverIsNeverPastedAsAPage()
    {
        openSpread(0);
        IContent* root = m_Frame->m_pOpf->GetRootContent();
        const int beside = root->GetContentCount();
        const int pages = mainContent()->GetContentCount();
        QVERIFY(right() != nullptr);
        QCOMPARE(right()->Content(), m_Frame->m_pOpf->GetFrontCover());
        imp()->impEditPageCopy(right());
        imp()->impEditPagePaste(right());
        QCOMPARE(root->GetContentCount(), beside);
        QCOMPARE(mainContent()->GetContentCount(), pages);
        QVERIFY(!m_Frame->isModified());
    }

    // A page beside the covers, as an earlier paste of a cover left one,
    // goes with its album: the next one, an empty folder, shows only its
    // own covers and special pages.
    void nothingBesideTheMainContentOutlivesItsAlbum()
    {
        openSpread(0);
        CIndexOpf* album = m_Frame->m_pOpf;
        IContent* stray = album->Guarded_AddContent(0, album->GetRootContent(), 0, UrlOf(album->GetFrontCover()),
                                                    QStringLiteral("application/x-ptk"), QString(), QString());
        QVERIFY(stray != nullptr);
        const QPointer<QObject> strayNode = stray->AsObject();
        const QString empty = m_Dir->filePath(QStringLiteral("Empty"));
        QVERIFY(QDir().mkpath(empty));
        QVERIFY(m_Frame->OpenAlbum(empty));
        QCoreApplication::processEvents();
        QVERIFY(strayNode.isNull());
        IContent* root = album->GetRootContent();
        const QList<IContent*> known{album->GetFrontCover(),       album->GetThumbnailContent(), album->GetTocContent(),
                                     album->GetMainContent(),      album->GetIndexContent(),     album->GetBackCover()};
        for (int i = 0; i < root->GetContentCount(); ++i)
            QVERIFY2(known.contains(root->GetContent(i)), qPrintable(QString::number(i)));
        QCOMPARE(mainContent()->GetContentCount(), 0);
    }

    void aPicturePageGoesToTheReceiver_data()
    {
        QTest::addColumn<int>("angle"); // 0: a size change
        QTest::addColumn<QString>("call");
        QTest::newRow("-90") << -90 << "Left90";
        QTest::newRow("90") << 90 << "Right90";
        QTest::newRow("180") << 180 << "By180";
        QTest::newRow("asked") << -1 << "OtherAngle";
        QTest::newRow("another angle") << 45 << QString();
        QTest::newRow("size") << 0 << "SizeChange";
    }

    void aPicturePageGoesToTheReceiver()
    {
        QFETCH(int, angle);
        QFETCH(QString, call);
        openSpread();
        CPageWidget* face = right();
        IContent* content = face->Content();
        IContent* other = left()->Content();
        // Only batch-selected: worked on alone and selected again, now last.
        CBatch::m_BatchSelected = {content, other};
        // An item never written: reading the page again drops it.
        CpwPtk* page = loaded(face);
        const int items = page->ItemCount();
        page->InsertItem(SmallPictureItem());

        if (angle == 0)
            imp()->impPageSizeChange(face);
        else
            imp()->impPageRotate(face, angle);

        QCOMPARE(page->ItemCount(), items);
        QCOMPARE(CBatch::m_BatchSelected, (QList<IContent*>{other, content}));
        QCOMPARE(CBatch::m_CurSelectedContent, content);
        if (call.isEmpty()) {
            QVERIFY(m_Receiver.m_Calls.isEmpty());
            return;
        }
        QCOMPARE(m_Receiver.m_Calls.size(), 1);
        const PagesCall& made = m_Receiver.m_Calls.first();
        QCOMPARE(made.m_Name, call);
        QCOMPARE(made.m_Target, face->m_OnScreen.data());
        QCOMPARE(made.m_View, m_Frame->m_pFlipView);
        QCOMPARE(made.m_Current, content);
        QCOMPARE(made.m_Batch, QList<IContent*>{other});
    }

    void aPageFileIsNeitherRotatedNorResized()
    {
        openSpread();
        QVERIFY(pageOf(left())->ContentUrl().endsWith(QLatin1String("ptk")));
        CBatch::m_BatchSelected = {left()->Content()};
        imp()->impPageRotate(left(), 90);
        imp()->impPageSizeChange(left());
        QVERIFY(m_Receiver.m_Calls.isEmpty());
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{left()->Content()});
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
    }

    void readingAgainWritesTheEditsFirst_data()
    {
        QTest::addColumn<bool>("refresh"); // else a rotation
        QTest::newRow("refresh") << true;
        QTest::newRow("rotation") << false;
    }

    void readingAgainWritesTheEditsFirst()
    {
        QFETCH(bool, refresh);
        openSpread();
        // The free-form page for Refresh, the picture page for a rotation.
        CPageWidget* face = refresh ? left() : right();
        CpwPtk* page = loaded(face);
        const int items = page->ItemCount();
        addPicture(page);

        if (refresh)
            imp()->impViewRefresh();
        else
            imp()->impPageRotate(face, 90);

        QCOMPARE(page->ItemCount(), items + 1);
        QVERIFY(!page->Modified());
        QVERIFY(page->ContentUrl().endsWith(QLatin1String(".ptk")));
        QVERIFY(TestSupport::readFile(page->ContentUrl()).contains("<IMG"));
    }

    void theLeftPagesSelectedItemIsCutFirst()
    {
        openSpread();
        // An item selected on each side.
        CpwPtk* page = pageOf(left());
        CpwPtk* picture = pageOf(right());
        QVERIFY(page->Editor() != nullptr && picture->Editor() != nullptr);
        CItem* item = SmallPictureItem();
        page->InsertItem(item);
        page->Editor()->m_Selected = item;
        CItem* kept = SmallPictureItem();
        picture->InsertItem(kept);
        picture->Editor()->m_Selected = kept;
        const int leftItems = page->ItemCount();
        const int rightItems = picture->ItemCount();

        imp()->impSelectionOperation(2);
        QVERIFY(m_ClipBoard->m_ClipBoard.getCopiedItem() != nullptr);
        QCOMPARE(page->ItemCount(), leftItems);
        imp()->impSelectionOperation(1);
        QCOMPARE(page->ItemCount(), leftItems - 1);
        QCOMPARE(picture->ItemCount(), rightItems);
        // Nothing selected on the left any more: the right page's item next.
        imp()->impSelectionOperation(1);
        QCOMPARE(picture->ItemCount(), rightItems - 1);
    }

    void theWholeBookTakesAModeButTheCovers()
    {
        openSpread();
        m_Frame->m_pOpf->SetThumbnail(true, 1);
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        QVERIFY(overview != nullptr);
        IContent* front = m_Frame->m_pOpf->GetFrontCover();
        const bool frontFlag = front != nullptr && front->getCenterfold();

        imp()->impViewEntireDifferentMode(nullptr, true);
        QVERIFY(overview->getCenterfold());
        QVERIFY(front == nullptr || front->getCenterfold() == frontFlag);
        QCOMPARE(m_Receiver.m_Calls.size(), 1);
        QCOMPARE(m_Receiver.m_Calls.first().m_Name, QStringLiteral("Centerfold(1,0,-1)"));
        QVERIFY(m_Frame->isModified());

        imp()->impViewEntireDifferentMode(nullptr, false);
        QVERIFY(!overview->getCenterfold());
        QCOMPARE(m_Receiver.m_Calls.last().m_Name, QStringLiteral("Centerfold(0,0,-1)"));
    }

    void onePageChangesModeOnlyWhenItIsNotInIt()
    {
        openSpread();
        CPageWidget* face = right();
        IContent* content = face->Content();
        QVERIFY(!content->getCenterfold());
        imp()->impViewPageDifferentMode(face, false);
        QVERIFY(m_Receiver.m_Calls.isEmpty());
        QVERIFY(!m_Frame->isModified());

        imp()->impViewPageDifferentMode(face, true);
        QCOMPARE(m_Receiver.m_Calls.size(), 1);
        const PagesCall& made = m_Receiver.m_Calls.first();
        QCOMPARE(made.m_Name, QStringLiteral("Centerfold"));
        QCOMPARE(made.m_Target, face->m_OnScreen.data());
        QCOMPARE(made.m_Current, content);
        QCOMPARE(m_Frame->m_pFlipView->m_pCommandPageWidget, face);
        QVERIFY(m_Frame->isModified());
    }

    void onlyBatchSelectedOrdinaryPagesAreMarked_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("leftSelected");
        QTest::addColumn<bool>("rightSelected");
        QTest::addColumn<bool>("leftMark");
        QTest::addColumn<bool>("rightMark");
        QTest::newRow("the right page") << 3 << false << true << false << true;
        QTest::newRow("the left page") << 3 << true << false << true << false;
        QTest::newRow("both") << 3 << true << true << true << true;
        QTest::newRow("the front cover") << 0 << false << true << false << false;
    }

    void onlyBatchSelectedOrdinaryPagesAreMarked()
    {
        QFETCH(int, page);
        QFETCH(bool, leftSelected);
        QFETCH(bool, rightSelected);
        QFETCH(bool, leftMark);
        QFETCH(bool, rightMark);
        openSpread(page);
        m_Frame->m_pStatusWidget->SetMarks(true, true);
        m_Frame->statusBar()->showMessage(QStringLiteral("Saved"));
        if (leftSelected)
            CBatch::m_BatchSelected << left()->Content();
        if (rightSelected)
            CBatch::m_BatchSelected << right()->Content();

        imp()->DrawBatchSelectImage();
        QCOMPARE(m_Frame->m_pStatusWidget->m_LeftMark, int(leftMark));
        QCOMPARE(m_Frame->m_pStatusWidget->m_RightMark, int(rightMark));
        QVERIFY(m_Frame->statusBar()->currentMessage().isEmpty());
    }

    void informationNamesThePagesFile()
    {
        openSpread();
        imp()->impPageInformation(right());
        const CScriptedPrompter::Call call = TestSupport::prompter().lastCall();
        QCOMPARE(call.title, QStringLiteral("Image File Information"));
        const QStringList lines = call.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(1), QStringLiteral("File Name: a.jpg"));
        QCOMPARE(lines.value(5), QStringLiteral("Image Size: 64x48"));
    }
};

BREVADO_TEST_CLASS(TestPageCommands)

#include "tst_pagecommands.moc"
