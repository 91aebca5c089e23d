#include "MainWindowFixture.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>

#include "Kernel/CCache.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "filecommands/FormWidgets.h"
#include "filecommands/frmRename.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPrestreamer.h"
#include "flipview/CPageImage.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CMultiPageContent.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CIndexContent.h"
#include "pagekinds/CIndexWidget.h"
#include "pagekinds/CLineEdit.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CToc.h"
#include "pagekinds/CwIndex.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CpwPtk.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

// What the rename dialog showed when it came up.
struct RenameShown
{
    QString folder;
    QString oldFile;
    QString newFile;
    QString extension;
    QString previewText;
    QSize previewSize;
};

} // namespace

// Folder > Rename and Folder > Delete of the left and right page: the file
// behind the page renamed through the rename dialog (the page following it)
// or moved into the trash (the page leaving the album), on a folder album of
// real files.
class TestPageFiles : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album "Photos" of the files, open on the spread that shows
    // the first two: the folder.
    QString OpenPhotosSpread(const QStringList& names)
    {
        const QString folder = OpenPhotos(names);
        m_Frame->m_pFlipView->ResetToPage(3);
        SettleFacePages();
        return folder;
    }

    IContent* Face(bool left) const
    {
        CPageWidget* face =
            left ? m_Frame->m_pFlipView->LeftFacePageWidget() : m_Frame->m_pFlipView->RightFacePageWidget();
        return face != nullptr ? face->Content() : nullptr;
    }

    int PageCount() const { return m_Frame->m_pOpf->GetMainContent()->GetContentCount(); }

    bool HasPageOf(const QString& file) const { return PageOf(file) != nullptr; }

    // Runs the rename command of the side, typing typed into the dialog and
    // pressing Rename (Cancel for a null text); whether the dialog came up,
    // and in shown what it showed then.
    // Whether the prompter was asked nothing but the rename form.
    static bool NothingAskedButTheForm()
    {
        const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
        return std::all_of(calls.cbegin(), calls.cend(),
                           [](const CScriptedPrompter::Call& call) { return call.kind == CScriptedPrompter::Kind::Form; });
    }

    bool Rename(bool left, const QString& typed, RenameShown* shown = nullptr)
    {
        bool seen = false;
        TestSupport::prompter().answerShownForm<frmRename>([&](frmRename& dialog) {
            seen = true;
            if (shown != nullptr)
                // A folder or name too long for its place shows shortened,
                // whole in its tooltip.
                *shown = {WholeText(dialog.lblFolder), WholeText(dialog.lblOldFile), dialog.txtNewFile->text(),
                          dialog.lblExt->text(),    dialog.picReview->text(),   dialog.picReview->pixmap().size()};
            if (typed.isNull()) {
                dialog.btnCancel->click();
                return;
            }
            dialog.txtNewFile->setText(typed);
            dialog.btnRename->click();
        });
        if (left)
            m_Frame->slotLeftPageRename();
        else
            m_Frame->slotRightPageRename();
        return seen;
    }

    // The page object of a list page (overview, contents) that lists the
    // file, with its widget held, so that it stays made while the book shows
    // other pages, as the book view's cache keeps it.
    CP* HeldListPage(IContent* list, const QString& file)
    {
        m_Frame->m_pFlipView->ResetToContent(QString(), list, 0);
        SettleFacePages();
        auto* pages = dynamic_cast<CMultiPageContent*>(list->AsObject());
        for (CP* page : pages != nullptr ? pages->Pages() : QList<CP*>()) {
            if (ListEntry(page, file) != nullptr) {
                page->HoldWidget();
                return page;
            }
        }
        return nullptr;
    }

    static CIdxObject* ListEntry(CP* page, const QString& file)
    {
        auto* list = page != nullptr && page->m_Widget != nullptr
                         ? qobject_cast<CIdxWidget*>(page->m_Widget->m_OnScreen.data())
                         : nullptr;
        for (CIdxObject* entry : list != nullptr ? list->m_ChildList : QList<CIdxObject*>()) {
            if (entry->getUrl() == file)
                return entry;
        }
        return nullptr;
    }

    // The book open at the file's page; whether it lies on the left.
    bool ShowPageOf(const QString& file)
    {
        m_Frame->m_pFlipView->ResetToContent(QString(), PageOf(file), 0);
        SettleFacePages();
        return Face(true) == PageOf(file);
    }

    // What the index shows, page by page and top down: each letter heading
    // as "[X]" and each line as its page's name.
    QStringList IndexShown()
    {
        IContent* index = m_Frame->m_pOpf->GetIndexContent();
        auto* pages = index != nullptr ? dynamic_cast<CIndexContent*>(index->AsObject()) : nullptr;
        if (pages == nullptr)
            return {QStringLiteral("no index")};
        m_Frame->m_pFlipView->ResetToContent(QString(), index, 0);
        SettleFacePages();
        QStringList shown;
        for (CPageWidget* face : {m_Frame->m_pFlipView->LeftFacePageWidget(),
                                  m_Frame->m_pFlipView->RightFacePageWidget()}) {
            auto* page = face != nullptr ? qobject_cast<CwIndex*>(face) : nullptr;
            auto* list = page != nullptr ? qobject_cast<CIndexWidget*>(page->m_OnScreen.data()) : nullptr;
            if (list == nullptr)
                continue;
            // By column, then down it; a heading before the line at its height.
            QMap<std::pair<int, int>, QString> byPlace;
            for (const CPageItem* item : std::as_const(pages->m_Items)) {
                if (item->m_Page == page->m_IndexPage && item->m_Letter >= 0)
                    byPlace.insert({1 - item->m_Left, 2 * item->m_y},
                                   QStringLiteral("[%1]").arg(QChar(char16_t(item->m_Letter))));
            }
            for (CIdxObject* entry : std::as_const(list->m_ChildList))
                byPlace.insert({entry->x() != 0 ? 1 : 0, 2 * entry->y() + 1},
                               static_cast<CToc*>(entry)->DisplayName());
            shown << byPlace.values();
        }
        return shown;
    }

    QString TrashFiles() const { return m_Dir->filePath(QStringLiteral("data/Trash/files")); }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        UseOwnTrash();
    }

    void cleanup()
    {
        CBatch::Clear();
        TearDown();
    }

    void renameGivesTheFileANewBaseName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("a new name") << "Beach" << "Beach.jpg";
        QTest::newRow("the extension stays") << "Beach.png" << "Beach.png.jpg";
        QTest::newRow("letter case alone") << "img_1" << "img_1.jpg";
        QTest::newRow("blanks") << "  " << "  .jpg";
    }

    void renameGivesTheFileANewBaseName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, renamed);
        const QString folder = OpenPhotosSpread({QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_2.jpg")});
        const QString file = folder + QStringLiteral("/IMG_1.jpg");
        IContent* page = Face(true);
        QCOMPARE(UrlOf(page), file);
        const QByteArray bytes = TestSupport::readFile(file);

        RenameShown shown;
        QVERIFY(Rename(true, typed, &shown));
        QCOMPARE(shown.folder, folder);
        QCOMPARE(shown.oldFile, QStringLiteral("IMG_1.jpg"));
        QCOMPARE(shown.newFile, QStringLiteral("IMG_1"));
        QCOMPARE(shown.extension, QStringLiteral(".jpg"));
        // The 64 x 48 picture fitted into the 166 x 136 preview.
        QCOMPARE(shown.previewSize, QSize(166, 125));

        const QString target = folder + QLatin1Char('/') + renamed;
        QCOMPARE(UrlOf(page), target);
        QCOMPARE(TestSupport::readFile(target), bytes);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(m_Frame->isModified());
        QVERIFY(NothingAskedButTheForm());
    }

    void renameCancelledChangesNothing()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_2.jpg")});
        QVERIFY(Rename(false, QString()));
        QCOMPARE(UrlOf(Face(false)), folder + QStringLiteral("/IMG_2.jpg"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/IMG_2.jpg")));
        QVERIFY(!m_Frame->isModified());
    }

    // The name of another file of the folder: nothing is replaced, and the
    // user is told why.
    void renameNeverReplacesAnotherFile()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_2.jpg")});
        const QString first = folder + QStringLiteral("/IMG_1.jpg");
        const QString second = folder + QStringLiteral("/IMG_2.jpg");
        QVERIFY(TestSupport::writeFile(second, "the other file"));
        const QByteArray bytes = TestSupport::readFile(first);

        QVERIFY(Rename(true, QStringLiteral("IMG_2")));
        QCOMPARE(TestSupport::readFile(first), bytes);
        QCOMPARE(TestSupport::readFile(second), QByteArray("the other file"));
        QCOMPARE(UrlOf(Face(true)), first);
        QCOMPARE(UrlOf(Face(false)), second);
        QVERIFY(!m_Frame->isModified());
        const CScriptedPrompter::Call box = TestSupport::prompter().lastCall();
        QCOMPARE(box.text, QStringLiteral("Cannot rename the file\n '") + first
                               + QStringLiteral("'\nto 'IMG_2.jpg': another file has that name. Both files stay "
                                                "as they are."));
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    }

    // Only pictures named with the extensions in small letters are shown.
    void thePreviewShowsNoneForOtherFiles()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("0.ptk"), QStringLiteral("P.JPG")});
        QCOMPARE(UrlOf(Face(true)), folder + QStringLiteral("/0.ptk"));
        QCOMPARE(UrlOf(Face(false)), folder + QStringLiteral("/P.JPG"));
        for (const bool left : {true, false}) {
            RenameShown shown;
            QVERIFY(Rename(left, QString(), &shown));
            QCOMPARE(shown.previewText, QStringLiteral("(none)"));
            QVERIFY(shown.previewSize.isEmpty());
            QCOMPARE(shown.extension, left ? QStringLiteral(".ptk") : QStringLiteral(".JPG"));
        }
    }

    // A picture on a free-form page renamed from its editor: the page has
    // its own page file and keeps it.
    void aPictureOnAFreeFormPageLeavesThePageAlone()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("0.ptk"), QStringLiteral("a.jpg")});
        const QString picture = m_Dir->filePath(QStringLiteral("item.jpg"));
        WritePicture(picture);
        IContent* page = Face(true);
        QCOMPARE(UrlOf(page), folder + QStringLiteral("/0.ptk"));

        TestSupport::prompter().answerShownForm<frmRename>([](frmRename& dialog) {
            dialog.txtNewFile->setText(QStringLiteral("shore"));
            dialog.btnRename->click();
        });
        QString newPath;
        m_Frame->SelectedFileRename(picture, newPath, true);
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(newPath, m_Dir->filePath(QStringLiteral("shore.jpg")));
        QVERIFY(QFileInfo::exists(newPath));
        QCOMPARE(UrlOf(page), folder + QStringLiteral("/0.ptk"));
    }

    // A file shown by a page of its own, by a second page (a page copy) and
    // by a picture item of a free-form page: renamed through Folder >
    // Rename, every one of them names it by its new name, and the page
    // file on disk too, whether that page was read or not.
    void aRenameReachesEveryPageAndItemOfTheFile_data()
    {
        QTest::addColumn<bool>("onView");
        QTest::newRow("free-form page on view") << true;
        QTest::newRow("free-form page not read") << false;
    }

    void aRenameReachesEveryPageAndItemOfTheFile()
    {
        QFETCH(bool, onView);
        const QString folder = m_Dir->filePath(QStringLiteral("Photos"));
        const QString file = folder + QStringLiteral("/Aqua.jpg");
        const QString renamed = folder + QStringLiteral("/Beach.jpg");
        const QString pageFile = folder + QStringLiteral("/Board.ptk");
        WritePicture(file);
        QVERIFY(TestSupport::writeFile(pageFile, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n"
                                                 "{width:400;height:300}\r\n</HEAD>\r\n<BODY>\r\n"
                                                 "<IMG STYLE=\"top:10;left:10;width:64;height:48\" "
                                                 "SRC=\"Aqua.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        // The picture's second page, after the page file.
        const QString mediaType = dynamic_cast<CContentUrl*>(PageOf(file)->AsObject())->getMediaType();
        m_Frame->m_pOpf->Guarded_AddContent(0, main, main->GetContentCount(), file, mediaType, QString(),
                                            QString());
        QCOMPARE(main->GetContentCount(), 3);
        IContent* board = main->GetContent(1);
        QCOMPARE(UrlOf(board), pageFile);
        m_Frame->setModified(false);

        CpwPtk* boardPage = nullptr;
        if (onView) {
            m_Frame->m_pFlipView->ResetToPage(3);
            SettleFacePages();
            QCOMPARE(Face(false), board);
            boardPage = qobject_cast<CpwPtk*>(m_Frame->m_pFlipView->RightFacePageWidget());
            QVERIFY(boardPage != nullptr);
            if (boardPage->m_LoadStatus != eLoaded) {
                // No load thread left to read it (an earlier window's close
                // ended them): read here, as the load thread does.
                CP* page = boardPage->m_Page;
                page->SynBeforeThreadedLoad();
                page->ThreadedLoad(nullptr);
                page->SynAfterThreadedLoad();
            }
            QCOMPARE(boardPage->ItemCount(), 1);
            QCOMPARE(static_cast<CImageItem*>(boardPage->Item(0))->m_Path, file);
        } else {
            // The second page of the picture alone on view; nothing keeps
            // the page file's page read. It is the page next to the spread,
            // which the view reads ahead when idle: reading ahead is off for
            // this row (a disabled cache keeps nothing, and the view does
            // not start it again).
            CPrestreamer* readAhead = m_Frame->m_pFlipView->m_pPrestreamer;
            readAhead->m_pPrimaryCache->SetEnabled(false);
            readAhead->m_pSecondaryCache->SetEnabled(false);
            readAhead->ActivateIdleLoad(false);
            m_Frame->m_pFlipView->ResetToContent(QString(), main->GetContent(2), 0);
            SettleFacePages();
            SettleLoads();
            m_Frame->m_pFlipView->m_pObserver->m_pWidgetCache->ReleaseItems();
            auto* plain = dynamic_cast<CContent*>(board->AsObject());
            QTRY_VERIFY_WITH_TIMEOUT(plain->ExistingPage() == nullptr || plain->ExistingPage()->m_Widget == nullptr,
                                     TestSupport::kTimeoutMs);
        }
        // Renamed from the picture's page on view.
        const bool left = onView || Face(true) == main->GetContent(2);
        QVERIFY(onView || left || Face(false) == main->GetContent(2));
        QVERIFY(Rename(left, QStringLiteral("Beach")));

        QVERIFY(QFileInfo::exists(renamed));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(UrlOf(main->GetContent(0)), renamed);
        QCOMPARE(UrlOf(main->GetContent(2)), renamed);
        QCOMPARE(UrlOf(board), pageFile);
        // The page file names the picture by its new name, as a save writes
        // it, and nothing names the old one.
        const QByteArray written = TestSupport::readFile(pageFile);
        QVERIFY2(written.contains("SRC=\"Beach.jpg\""), written.constData());
        QVERIFY2(!written.contains("Aqua"), written.constData());
        QVERIFY(written.startsWith("<!-- Version 1.0 -->\r\n<PTK>\r\n"));
        if (boardPage != nullptr) {
            QCOMPARE(static_cast<CImageItem*>(boardPage->Item(0))->m_Path, renamed);
            QVERIFY(!static_cast<CImageItem*>(boardPage->Item(0))->m_Picture.isNull());
        }
        QVERIFY(m_Frame->isModified());
        QVERIFY(NothingAskedButTheForm());
        for (int i = 0; i < main->GetContentCount(); ++i)
            QVERIFY(UrlOf(main->GetContent(i)) != file);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("opening");
        QTest::newRow("left page: a blank before the path") << true << " '";
        QTest::newRow("right page: none") << false << "'";
    }

    void deleteAsksFirst()
    {
        QFETCH(bool, left);
        QFETCH(QString, opening);
        const QString folder = OpenPhotosSpread({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString file = folder + (left ? QStringLiteral("/a.jpg") : QStringLiteral("/b.jpg"));
        const int pages = PageCount();
        TestSupport::prompter().answerButton(QStringLiteral("No"));
        if (left)
            m_Frame->slotLeftPageDelete();
        else
            m_Frame->slotRightPageDelete();
        const CScriptedPrompter::Call question = TestSupport::prompter().lastCall();
        QCOMPARE(question.title, QStringLiteral("Confirm"));
        QCOMPARE(question.text, QStringLiteral("Are you sure you want to delete\n") + opening + file
                                    + QStringLiteral("'?"));
        QCOMPARE(question.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        QCOMPARE(question.icon, IPrompter::Icon::Warning);
        // "No" changes nothing.
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(PageCount(), pages);
        QVERIFY(!m_Frame->isModified());
    }

    void deleteTrashesTheFileAndRemovesThePage()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString file = folder + QStringLiteral("/b.jpg");
        const QByteArray bytes = TestSupport::readFile(file);
        IContent* page = Face(false);
        CBatch::m_BatchSelected << Face(true);
        CBatch::m_CutList << page;
        CBatch::m_CopyList << Face(true);
        const int pages = PageCount();
        TestSupport::prompter().answerButton(QStringLiteral("Yes"));
        m_Frame->slotRightPageDelete();

        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(TestSupport::readFile(TrashFiles() + QStringLiteral("/b.jpg")), bytes);
        QCOMPARE(PageCount(), pages - 1);
        QVERIFY(!HasPageOf(file));
        QVERIFY(HasPageOf(folder + QStringLiteral("/a.jpg")));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(CBatch::m_CutList.isEmpty());
        QVERIFY(CBatch::m_CopyList.isEmpty());
        QVERIFY(m_Frame->isModified());
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
    }

    void deleteOfAMissingFileRemovesThePage()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString file = folder + QStringLiteral("/a.jpg");
        QVERIFY(QFile::remove(file));
        const int pages = PageCount();
        TestSupport::prompter().answerButton(QStringLiteral("Yes"));
        m_Frame->slotLeftPageDelete();
        QCOMPARE(PageCount(), pages - 1);
        QVERIFY(!HasPageOf(file));
        QVERIFY(m_Frame->isModified());
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
    }

    // The trash cannot be made (its place is a file): the file stays, and so
    // does its page; the user is told.
    void aFileTheTrashRefusesKeepsItsPage()
    {
        const QString folder = OpenPhotosSpread({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        const QString blocked = m_Dir->filePath(QStringLiteral("blocked"));
        QVERIFY(TestSupport::writeFile(blocked, "a file where the trash would go"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
        const QString file = folder + QStringLiteral("/a.jpg");
        const int pages = PageCount();
        TestSupport::prompter().answerButton(QStringLiteral("Yes"));
        m_Frame->slotLeftPageDelete();

        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(PageCount(), pages);
        QCOMPARE(UrlOf(Face(true)), file);
        QVERIFY(!m_Frame->isModified());
        const CScriptedPrompter::Call box = TestSupport::prompter().lastCall();
        // With the system's reason.
        QCOMPARE(box.text, QStringLiteral("Cannot move the file\n '") + file
                               + QStringLiteral("'\nto the trash. The page stays in the album.\nThe trash folder ")
                               + blocked + QStringLiteral("/Trash cannot be made."));
        QCOMPARE(box.icon, IPrompter::Icon::Warning);
    }
    // A rename that files the page under another letter, and one that also
    // moves it in the index: the index shows its headings and lines at once
    // as it shows them with the album opened anew.
    void theIndexFollowsARenameAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same place, another letter") << "Banana";
        QTest::newRow("another place") << "Renamed";
    }

    void theIndexFollowsARenameAtOnce()
    {
        QFETCH(QString, typed);
        const QString folder = OpenPhotos({QStringLiteral("Apple.jpg"), QStringLiteral("Pear.jpg"),
                                           QStringLiteral("Quince.jpg")});
        QVERIFY(!folder.isEmpty());
        if (m_Frame->m_pOpf->GetIndexContent() == nullptr)
            m_Frame->slotEditInsertIndexPage();
        QCOMPARE(IndexShown(), QStringList({"[A]", "Apple", "[P]", "Pear", "[Q]", "Quince"}));
        const QString file = folder + QStringLiteral("/Pear.jpg");
        QVERIFY(Rename(ShowPageOf(file), typed));
        QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + typed + QStringLiteral(".jpg")));
        const QStringList shown = IndexShown();

        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        if (m_Frame->m_pOpf->GetIndexContent() == nullptr)
            m_Frame->slotEditInsertIndexPage();
        const QStringList anew = IndexShown();
        QCOMPARE(anew.size(), 6);
        QCOMPARE(shown, anew);
    }

    // Whichever way a page's file is renamed, every name shown follows at
    // once: the page's label, its caption on the overview and its entry on
    // the contents page.
    void everyNameShownFollowsARename_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Folder > Rename") << "folder";
        QTest::newRow("in place on the contents page") << "contents";
        QTest::newRow("the picture's menu") << "picture";
    }

    void everyNameShownFollowsARename()
    {
        QFETCH(QString, way);
        const QString folder = OpenPhotos({QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_2.jpg"),
                                           QStringLiteral("IMG_3.jpg")});
        QVERIFY(!folder.isEmpty());
        // On view: the rename field works only on a window that shows.
        m_Frame->resize(1200, 860);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        // The book takes its size on view.
        QTest::qWait(500);
        SettleFacePages();
        CIndexOpf* album = m_Frame->m_pOpf;
        if (album->GetTocContent() == nullptr)
            m_Frame->slotEditInsertContentsPage();
        if (album->GetThumbnailContent() == nullptr)
            m_Frame->slotEditInsertOverviewPage();
        const QString file = folder + QStringLiteral("/IMG_2.jpg");
        const QString renamed = folder + QStringLiteral("/Beach.jpg");
        IContent* content = PageOf(file);
        QVERIFY(content != nullptr);
        CP* overview = HeldListPage(album->GetThumbnailContent(), file);
        CP* contents = HeldListPage(album->GetTocContent(), file);
        QVERIFY(overview != nullptr && contents != nullptr);
        const auto release = qScopeGuard([overview, contents] {
            overview->ReleaseWidget();
            contents->ReleaseWidget();
        });
        auto* thumbnail = static_cast<CThumbnail*>(ListEntry(overview, file));
        auto* line = static_cast<CToc*>(ListEntry(contents, file));
        const QImage caption = thumbnail->m_CaptionImage;
        const QImage entry = line->m_Picture;
        // The page's label as its page last drew it.
        const bool left = ShowPageOf(file);
        CP* page = dynamic_cast<CContent*>(content->AsObject())->ExistingPage();
        QVERIFY(page != nullptr && page->m_Image != nullptr);
        // File names shown on the pages, as Preferences > Display sets them.
        CFlipdoc* doc = m_Frame->BookDocument();
        QVERIFY(doc->m_FileName != nullptr);
        doc->m_FileName->m_Shown = true;
        ++doc->m_FileNameVersion;
        page->DrawPageFileName();
        const QImage label = page->m_Image->m_NameLabel;
        QVERIFY(!label.isNull());

        if (way == QLatin1String("folder")) {
            QVERIFY(Rename(left, QStringLiteral("Beach")));
        } else if (way == QLatin1String("picture")) {
            TestSupport::prompter().answerShownForm<frmRename>([](frmRename& dialog) {
                dialog.txtNewFile->setText(QStringLiteral("Beach"));
                dialog.btnRename->click();
            });
            QString newPath;
            m_Frame->SelectedFileRename(file, newPath, left);
            QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        } else {
            m_Frame->m_pFlipView->ResetToContent(QString(), album->GetTocContent(), 0);
            SettleFacePages();
            auto* list = qobject_cast<CIdxWidget*>(contents->m_Widget->m_OnScreen.data());
            QVERIFY(list != nullptr && list->parentWidget() == m_Frame->m_pFlipView);
            // As the book view shows it once the page lies open.
            list->show();
            list->m_ContextIndex = int(list->m_ChildList.indexOf(line));
            list->EditRename();
            list->m_pLineEdit->setText(QStringLiteral("Beach"));
            QCOMPARE(list->ProcessDeactive(), 1);
        }
        QVERIFY(QFileInfo::exists(renamed));
        QCOMPARE(UrlOf(content), renamed);

        QCOMPARE(thumbnail->m_CacheKey, renamed);
        QVERIFY(thumbnail->m_CaptionImage != caption);
        QVERIFY(line->m_Picture != entry);
        // The next paint of the page draws its label with the new name.
        page->DrawPageFileName();
        QVERIFY(page->m_Image->m_NameLabel != label);
    }
};

BREVADO_TEST_CLASS(TestPageFiles)

#include "tst_pagefiles.moc"
