#include "MainWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Kernel/CustomEvents.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "testsupport/ModalDialogDriver.h"
#include "tools/frmFlipToFile.h"
#include "tools/frmFlipToPage.h"

namespace {

constexpr int kTurnTimeoutMs = 20000;

QList<IContent*> historyOf(const CMainFrame* frame)
{
    QList<IContent*> entries;
    for (int i = 0; i < int(frame->m_FlipToList.size()); ++i)
        entries << frame->m_FlipToList.value(i);
    return entries;
}

} // namespace

// The flip history of the main window, its Undo and Redo, and the two jump
// commands that ask for their target: a page number and a page's file name.
class TestFlipHistory : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }
    void cleanup()
    {
        CBatch::m_CurSelectedContent = nullptr;
        // A window deleted in the middle of a turn is not what is tested.
        QVERIFY(rests());
        TearDown();
    }

    // Jumps record the place left and the target; Undo goes back without
    // recording; a jump after an Undo replaces the forward entries, and a
    // place reached by hand after an Undo stands for the one undone to.
    void jumpsUndoAndTurnsByHand()
    {
        openBook();
        atSpread(4);
        QCOMPARE(leftContent(), A(3));

        jumpToPageNo(QStringLiteral("8"));
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(3), A(8)}));
        QCOMPARE(m_Frame->m_FlipToIndex, 1);
        QVERIFY(rests());
        QCOMPARE(view()->m_TargetRightPage.load(), 8);

        m_Frame->slotFlipToUndo();
        QCOMPARE(m_Frame->m_FlipToIndex, 0);
        QVERIFY(rests());
        SettleFacePages();
        QCOMPARE(leftContent(), A(3));
        QCOMPARE(historyOf(m_Frame).size(), 2);

        // The front cover, as the page-command receiver jumps there.
        m_Frame->setCurrentContentToList();
        m_Frame->setFlipToList(A(0), false);
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(3), A(0)}));
        QCOMPARE(m_Frame->m_FlipToIndex, 1);

        m_Frame->slotFlipToUndo();
        QVERIFY(rests());
        atSpread(6);
        QCOMPARE(leftContent(), A(5));
        jumpToPageNo(QStringLiteral("9"));
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(5), A(9)}));
        QCOMPARE(m_Frame->m_FlipToIndex, 1);
        QVERIFY(rests());

        // Shown again, a recorded target is not recorded as the place left.
        m_Frame->setCurrentContentToList();
        m_Frame->setFlipToList(A(9), false);
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(5), A(9), A(9)}));
        QCOMPARE(m_Frame->m_FlipToIndex, 2);
        // Nothing recorded for a null target.
        m_Frame->setFlipToList(nullptr, false);
        QCOMPARE(historyOf(m_Frame).size(), 3);
    }

    // A page that leaves the album takes its entries with it; the cursor
    // keeps its entry, else the nearest earlier one, else the first. Pages
    // 4, 8 and 5 are ordinary pages, page 3 the contents page.
    void aPageLeavingTheAlbumLeavesTheHistory_data()
    {
        QTest::addColumn<QList<int>>("recorded");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("cursorAfter");
        const QList<int> pages{4, 8, 5};
        QTest::newRow("another entry") << pages << 2 << 8 << QList<int>{4, 5} << 1;
        QTest::newRow("the cursor's entry") << pages << 1 << 8 << QList<int>{4, 5} << 0;
        QTest::newRow("the first entry, under the cursor") << pages << 0 << 4 << QList<int>{8, 5} << 0;
        QTest::newRow("recorded twice") << QList<int>{8, 4, 8} << 2 << 8 << QList<int>{4} << 0;
        QTest::newRow("the contents page") << QList<int>{4, 3, 5} << 2 << 3 << QList<int>{4, 5} << 1;
    }

    void aPageLeavingTheAlbumLeavesTheHistory()
    {
        QFETCH(QList<int>, recorded);
        QFETCH(int, cursor);
        QFETCH(int, removed);
        QFETCH(QList<int>, entries);
        QFETCH(int, cursorAfter);
        openBook();
        QList<IContent*> expected;
        for (int page : entries)
            expected << A(page);
        for (int page : recorded)
            m_Frame->setFlipToList(A(page), false);
        m_Frame->m_FlipToIndex = cursor;

        IContent* leaving = A(removed);
        IContent* parent = nullptr;
        leaving->ContentIndex(parent);
        if (parent != m_Frame->m_pOpf->GetMainContent()) {
            m_Frame->m_pOpf->SetTocContent(false, 0);
            QCOMPARE(historyOf(m_Frame), expected);
            QCOMPARE(m_Frame->m_FlipToIndex, cursorAfter);
            return;
        }
        // As the page commands take a page out of the book.
        CBatch::m_CurSelectedContent = leaving;
        QEvent remove(CustomEvent::RemovePages);
        QCoreApplication::sendEvent(view(), &remove);
        QCOMPARE(historyOf(m_Frame), expected);
        QCOMPARE(m_Frame->m_FlipToIndex, cursorAfter);

        // Undo and Redo reach only pages of the album.
        m_Frame->slotFlipToUndo();
        m_Frame->slotFlipToRedo();
        QVERIFY(rests());
    }

    // Taking out what is not a page of the album takes nothing out of the
    // history.
    void aRefusedRemovalKeepsTheHistory()
    {
        openBook();
        for (int page : {4, 3, 5})
            m_Frame->setFlipToList(A(page), false);
        CBatch::m_CurSelectedContent = A(3);
        QEvent remove(CustomEvent::RemovePages);
        QCoreApplication::sendEvent(view(), &remove);
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(4), A(3), A(5)}));
        QCOMPARE(m_Frame->m_FlipToIndex, 2);
    }

    // A failed open brings the old album's pages back made anew: the history
    // that pointed into the old ones is gone.
    void aFailedOpenEmptiesTheHistory()
    {
        openBook();
        for (int page : {4, 8})
            m_Frame->setFlipToList(A(page), false);
        const QString broken = m_Dir->filePath(QStringLiteral("Broken.opf"));
        QVERIFY(TestSupport::writeFile(broken, "<package"));
        QVERIFY(!m_Frame->m_pImp->OpenExistedFile(0, broken));
        QVERIFY(m_Frame->m_pContentProvider->getOpfFile() != nullptr);
        QVERIFY(m_Frame->m_FlipToList.isEmpty());
        QCOMPARE(m_Frame->m_FlipToIndex, -1);
        m_Frame->slotFlipToUndo();
        m_Frame->slotFlipToRedo();
        QCOMPARE(m_Frame->m_FlipToIndex, -1);
    }

    // The file names are relative to the album's folder where they lie in
    // it; only a whole listed name is taken, and the book turns to that
    // name's own page, whatever the pages without a file before it.
    void fileNamesListAndTurnToTheirPage()
    {
        openBook();
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        const QStringList urls{QString(), QStringLiteral("/Users/me/Trip_opf_files/a.jpg"),
                               QStringLiteral("/Users/me/Pictures/b.jpg"), QStringLiteral("/Volumes/Disk/c.jpg")};
        // The other pages have no file either.
        for (int i = 0; i < main->GetContentCount(); ++i) {
            auto* url = dynamic_cast<IContentUrl*>(main->GetContent(i)->AsObject());
            QVERIFY(url != nullptr);
            url->setUrl(urls.value(i));
        }
        m_Frame->m_CurrentFile = QStringLiteral("/Users/me/Trip.opf");
        atSpread(4);

        QStringList listed;
        QStringList shown;
        bool openAfterRefusals = false;
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerButton(0);
        prompter.answerButton(0);
        prompter.answerShownForm<frmFlipToFile>([&](frmFlipToFile& dialog) {
            listed = dialog.m_FileNameList;
            for (int i = 0; i < dialog.lstFileList->count(); ++i)
                shown << dialog.lstFileList->item(i)->text();
            // The beginning of a name, or a name in another case, is not one.
            dialog.txtFileName->setText(QStringLiteral("Pictures"));
            dialog.slotFlipTo();
            dialog.txtFileName->setText(QStringLiteral("pictures/b.jpg"));
            dialog.slotFlipTo();
            openAfterRefusals = dialog.isVisible();
            dialog.txtFileName->setText(QStringLiteral("Pictures/b.jpg"));
            dialog.slotFlipTo();
        });
        m_Frame->slotFlipToFileName();
        QVERIFY(!prompter.hasPendingAnswers());
        const QStringList names{QStringLiteral("Trip_opf_files/a.jpg"), QStringLiteral("Pictures/b.jpg"),
                                QStringLiteral("/Volumes/Disk/c.jpg")};
        QCOMPARE(listed, names);
        QCOMPARE(shown, names);
        QVERIFY(openAfterRefusals);
        // The form, then a refusal for each name that is not one.
        QCOMPARE(prompter.calls().size(), 3);
        QCOMPARE(prompter.calls().first().kind, CScriptedPrompter::Kind::Form);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Information"));
        QCOMPARE(prompter.lastCall().text, QStringLiteral("The filename you have typed is not in the current "
                                                          "opened album.\nType another filename or select one "
                                                          "from list"));

        IContent* b = main->GetContent(2);
        QCOMPARE(historyOf(m_Frame), QList<IContent*>({A(3), b}));
        const int page = view()->GetFlipdoc()->GetPageNoOfContent(b);
        QCOMPARE(view()->m_TargetRightPage.load(), page + page % 2);
        QVERIFY(rests());
    }

    // Two pages of one file list its name twice; either entry turns to the
    // first of them, past a page without a file.
    void aNameUsedTwiceTurnsToItsFirstPage()
    {
        openBook();
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        const QString shared = QStringLiteral("/Users/me/Pictures/b.jpg");
        const QStringList urls{QStringLiteral("/Users/me/a.jpg"), QString(), shared, QStringLiteral("/c.jpg"), shared};
        for (int i = 0; i < main->GetContentCount(); ++i) {
            auto* url = dynamic_cast<IContentUrl*>(main->GetContent(i)->AsObject());
            QVERIFY(url != nullptr);
            url->setUrl(urls.value(i));
        }
        m_Frame->m_CurrentFile = QStringLiteral("/Users/me/Trip.opf");
        atSpread(4);
        QStringList listed;
        TestSupport::prompter().answerShownForm<frmFlipToFile>([&](frmFlipToFile& dialog) {
            listed = dialog.m_FileNameList;
            dialog.lstFileList->setFocus();
            dialog.lstFileList->setCurrentRow(3);
            dialog.btnFlipTo->click();
        });
        m_Frame->slotFlipToFileName();
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(listed, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("Pictures/b.jpg"),
                                      QStringLiteral("/c.jpg"), QStringLiteral("Pictures/b.jpg")}));
        IContent* first = main->GetContent(2);
        const int page = view()->GetFlipdoc()->GetPageNoOfContent(first);
        QCOMPARE(historyOf(m_Frame).last(), first);
        QCOMPARE(view()->m_TargetRightPage.load(), page + page % 2);
        QVERIFY(rests());
    }

    // The page-number dialog takes a decimal page number of the book only.
    void thePageNumberIsAPageOfTheBook_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first") << 42 << "0" << true;
        QTest::newRow("last") << 42 << "41" << true;
        QTest::newRow("past the last") << 42 << "42" << false;
        QTest::newRow("negative") << 42 << "-1" << false;
        QTest::newRow("a word") << 42 << "nine" << false;
        QTest::newRow("a number and a letter") << 42 << "9a" << false;
        QTest::newRow("empty") << 42 << "" << false;
        QTest::newRow("a book without pages") << 0 << "0" << false;
    }

    void thePageNumberIsAPageOfTheBook()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QString range;
        bool stillOpen = false;
        TestSupport::prompter().answerShownForm<frmFlipToPage>([&](frmFlipToPage& dialog) {
            range = dialog.lblPageNum->text();
            dialog.txtFlipTo->setText(text);
            dialog.btnOk->click();
            stillOpen = dialog.isVisible();
            if (stillOpen)
                dialog.btnCancel->click();
        });
        int page = -5;
        QCOMPARE(m_Frame->AskFlipToPage(count, page), accepted);
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(range, QStringLiteral("From 0 to %1").arg(count - 1));
        QCOMPARE(stillOpen, !accepted);
        QCOMPARE(page, accepted ? text.toInt() : -5);
    }

    // Typing narrows the list to the names that begin with the text in any
    // case; a choice in the list fills the field without narrowing.
    void typingNarrowsTheList()
    {
        frmFlipToFile dialog(m_Frame, nullptr, false);
        const QStringList names{QStringLiteral("Trip/one.jpg"), QStringLiteral("tree.jpg"),
                                QStringLiteral("IMG_1.jpg"), QStringLiteral("img_2.jpg")};
        for (const QString& name : names) {
            dialog.m_FileNameList << name;
            dialog.lstFileList->addItem(name);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.txtFileName->setFocus();
        const auto items = [&dialog] {
            QStringList texts;
            for (int i = 0; i < dialog.lstFileList->count(); ++i)
                texts << dialog.lstFileList->item(i)->text();
            return texts;
        };
        QTest::keyClicks(dialog.txtFileName, QStringLiteral("Tr"));
        QCOMPARE(items(), QStringList({names.at(0), names.at(1)}));
        dialog.txtFileName->setText(QStringLiteral("img"));
        QCOMPARE(items(), QStringList({names.at(2), names.at(3)}));
        dialog.txtFileName->clear();
        QCOMPARE(items(), names);

        dialog.lstFileList->setFocus();
        dialog.lstFileList->setCurrentRow(1);
        QCOMPARE(dialog.txtFileName->text(), names.at(1));
        QCOMPARE(items(), names);
    }

private:
    CCustomFlipview* view() const { return m_Frame->m_pFlipView; }

    // The content that holds page n of the book.
    IContent* A(int n) const { return view()->GetFlipdoc()->GetContent(n); }

    IContent* leftContent() const
    {
        CPageWidget* left = view()->LeftFacePageWidget();
        return left != nullptr ? left->Content() : nullptr;
    }

    // A folder album of ten pictures, the book left where the test puts it.
    void openBook()
    {
        const QString folder = PictureFolder(QStringLiteral("Ten"), 10);
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        // The overview takes pages 1 and 2, the contents page 3.
        QVERIFY(view()->m_PageCount >= 14);
        QSet<IContent*> distinct;
        for (int n : {0, 3, 4, 5, 8, 9})
            distinct << A(n);
        QVERIFY(!distinct.contains(nullptr));
        QCOMPARE(distinct.size(), 6);
    }

    // The book shown at spread, as turned there by hand.
    void atSpread(int spread)
    {
        view()->ResetToPage(spread);
        SettleFacePages();
    }

    bool rests()
    {
        return QTest::qWaitFor(
            [this] {
                return view()->m_AtRest && m_Frame->m_FlipAnimator.Suspended()
                       && !m_Frame->m_FlipAnimator.m_Navigating;
            },
            kTurnTimeoutMs);
    }

    void jumpToPageNo(const QString& text)
    {
        TestSupport::prompter().answerShownForm<frmFlipToPage>([text](frmFlipToPage& dialog) {
            dialog.txtFlipTo->setText(text);
            dialog.btnOk->click();
        });
        m_Frame->slotFlipToPageNo();
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
    }
};

BREVADO_TEST_CLASS(TestFlipHistory)

#include "tst_fliphistory.moc"
