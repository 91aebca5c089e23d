/*
 * Drives the page commands of CRepMenu, the receiver held by CApplication, against a real main
 * window and checks the album, the batch lists, the flip history, the clipboard, files on disk and
 * the pixels drawn. A test opens an album, aims the receiver at a page or a list entry, runs the
 * command and then reads the state back. The aim is spread over the view, the receiver and static
 * members of CBatch, so it has to be set after the book is turned and before the command runs.
 * Dialogs are answered by a scripted prompter whose answers are queued ahead of the command.
 */
#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileDialogAnswers.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/PdfPages.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "document/CIndexOpf.h"
#include "filecommands/frmRename.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CToc.h"

// The page-command receiver the main window makes, driven as the menus drive
// it: aimed at a face page, then its command run.
class TestPageReceiver : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of the pictures named, shown at its first pages.
    void openPhotos(const QStringList& names) { QVERIFY(!openPhotosIn(names).isEmpty()); }

    // The same, answering the album's folder.
    QString openPhotosIn(const QStringList& names)
    {
        const QString folder = OpenPhotos(names);
        m_Frame->m_JustOpened = 0;
        SettleFacePages();
        return folder;
    }

    // These shorthands look their object up at each call instead of keeping it, so no pointer is
    // carried from one test's window to the next.
    CRepMenu* receiver() const { return CApplication::m_RepMenu; }
    CCustomFlipview* view() const { return m_Frame->m_pFlipView; }
    IContent* mainContent() const { return m_Frame->m_pOpf->GetMainContent(); }

    // Aims the receiver at a face page as the page menu does: the page of
    // content (the first ordinary page by default), shown first.
    CPageWidget* aimAtFace(IContent* content = nullptr)
    {
        // A null content stands for index 0 of the main content, so the default needs an album
        // with at least one ordinary page.
        if (content == nullptr)
            content = mainContent()->GetContent(0);
        // The turn comes first and is settled, because the face widgets below are found by the
        // content they hold. A widget fetched before the turn could belong to the spread left
        // behind.
        view()->ResetToContent(QString(), content, 0);
        SettleFacePages();
        CPageWidget* face = nullptr;
        // Either face may be null or hold another page. Without a match the answer is null, which
        // the tests that depend on a certain page check before they run a command.
        for (CPageWidget* candidate : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            if (candidate != nullptr && candidate->Content() == content)
                face = candidate;
        }
        // The aim is set even when no face matched: the command page, the target widget and the
        // selected content then become null, so nothing of an earlier aim stays behind.
        view()->m_pCommandPageWidget = face;
        receiver()->m_pFlipview = view();
        receiver()->m_pTargetPageWidget = face != nullptr ? face->m_OnScreen.data() : nullptr;
        CBatch::m_CurSelectedContent = face != nullptr ? face->Content() : nullptr;
        return face;
    }

    // Aims the receiver at the overview page as that page's menu does: at
    // the entry of entry, or at no entry (null). The list page's widget.
    CIdxWidget* aimAtList(IContent* entry)
    {
        // Callers leave the overview switched on; with it off there would be no list page to aim
        // at.
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        view()->ResetToContent(QString(), overview, 0);
        SettleFacePages();
        CIdxWidget* list = nullptr;
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            // qobject_cast answers null both for a null pointer and for a widget of another kind.
            // A non-null shown also proves that face is not null, which the next condition relies
            // on.
            auto* shown = face != nullptr ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data()) : nullptr;
            if (shown != nullptr && face->Content() == overview) {
                list = shown;
                view()->m_pCommandPageWidget = face;
            }
        }
        receiver()->m_pFlipview = view();
        receiver()->m_pTargetPageWidget = list;
        // Unlike in aimAtFace, the selected content is the page behind the entry and not the page
        // that is open. The delete tests turn on this: with null the overview itself is switched
        // off, with a page it is pages that go.
        CBatch::m_CurSelectedContent = entry;
        return list;
    }

    // The contents page's list that holds the entry of file name, lying
    // open; that entry.
    CIdxWidget* shownContents(const QString& name, CIdxObject*& entry)
    {
        // A spread shows two pages, hence the step of 2, and the bound lets the last page be
        // reached for odd and even counts. With 7 pages the stops are 0, 2, 4 and 6; with 6 pages
        // they are 0, 2, 4 and 6 cut down to 5.
        for (int page = 0; page < view()->m_PageCount + 1; page += 2) {
            view()->ResetToPage(qMin(page, view()->m_PageCount - 1));
            SettleFacePages();
            for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
                auto* list = face != nullptr ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data()) : nullptr;
                if (list == nullptr)
                    continue;
                // std::as_const keeps the range loop from detaching a shared Qt container, which
                // would copy it.
                for (CIdxObject* candidate : std::as_const(list->m_ChildList)) {
                    // The cast to CToc matters because the overview is shown by a CIdxWidget too
                    // and lists the same files; the file name alone could match an entry there.
                    if (qobject_cast<CToc*>(candidate) != nullptr
                        && QFileInfo(candidate->getUrl()).fileName() == name) {
                        // Written only on a match, so the caller starts with a null pointer and
                        // can tell from it, as from the answer, that nothing was found.
                        entry = candidate;
                        // Laid on the book view as on a spread open for the
                        // mouse.
                        list->setParent(view());
                        // QWidget::setParent() hides the widget when it changes the parent, so it
                        // has to be shown again before it can take mouse events.
                        list->show();
                        return list;
                    }
                }
            }
        }
        // On this path the book stays at the last spread searched; the place shown before is not
        // restored.
        return nullptr;
    }

    // Opens an entry's menu as the right button does (the press, then the
    // context-menu event) and chooses the item at path in it ("Edit", "Cut
    // Page"); the menu closes as a chosen item closes it.
    static void chooseFromEntryMenu(CIdxWidget* list, CIdxObject* entry, const QStringList& path)
    {
        // The entry is no widget of its own: its rectangle is in the list's coordinates, so the
        // same point serves for the events and, mapped through the list, for the global position.
        const QPoint at = entry->rect().center();
        // Sent to the list alone: its release goes to the menu.
        QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        // sendEvent() delivers at once, so the list has dealt with the press before the
        // context-menu event is sent.
        QCoreApplication::sendEvent(list, &press);
        QContextMenuEvent opened(QContextMenuEvent::Mouse, at, list->mapToGlobal(at));
        QCoreApplication::sendEvent(list, &opened);
        QMenu* menu = App()->m_BookViewMenu;
        // The menu has to be open when sendEvent() returns, so it must not run a loop of its own.
        // A QVERIFY that fails here leaves only this helper; the test that called it goes on with
        // its next line.
        QVERIFY(menu != nullptr && menu->isVisible());
        QAction* chosen = nullptr;
        QMenu* in = menu;
        // Goes down one menu level for each text. For "Edit", "Cut Page" the first round finds
        // "Edit" in the top menu and moves on to its submenu, and the second finds "Cut Page"
        // there. The path must not be empty, or nothing would be chosen to trigger.
        for (const QString& text : path) {
            // Reset for each level; otherwise a missing second text would leave the submenu's own
            // action standing as the chosen one.
            chosen = nullptr;
            for (QAction* action : in->actions()) {
                if (action->text() == text)
                    chosen = action;
            }
            // Gathers the level's items for the failure message, each with "+" when enabled and
            // "-" when not, so that a missing item can be told from a disabled one.
            QStringList seen;
            for (QAction* action : in->actions())
                seen << action->text() + (action->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
            QVERIFY2(chosen != nullptr && chosen->isEnabled(), qPrintable(text + QStringLiteral(": ") + seen.join(QLatin1Char(' '))));
            in = chosen->menu();
        }
        // The release went to the menu; choosing closes it, then runs the item.
        menu->hide();
        chosen->trigger();
    }

    // Whether the entry's text shows in that colour (blue or magenta, the
    // text smoothed) rather than black.
    static bool entryShows(CIdxWidget* list, CIdxObject* entry, QColor colour)
    {
        // grab() has the widget paint itself afresh, so this tells what the entry would look like
        // now, even if the window has not been repainted. onScreen() is the one that notices a
        // missing repaint.
        return pictureShows(list->grab(entry->rect()).toImage(), colour);
    }

    // What the window shows of the entry now, as it last painted it.
    QImage onScreen(CIdxWidget* list, CIdxObject* entry) const
    {
        // grabWindow() takes its area relative to the window whose id it gets, so the entry's
        // corner is mapped from the list up to the frame.
        const QRect at(list->mapTo(m_Frame, entry->rect().topLeft()), entry->rect().size());
        // Reads pixels already on the screen and causes no painting, so the frame must be shown
        // and exposed first, and a check on the result has to allow time for the repaint.
        return m_Frame->screen()->grabWindow(m_Frame->winId(), at.x(), at.y(), at.width(), at.height()).toImage();
    }

    // The list page of content among the face pages, lying open.
    CIdxWidget* faceList(IContent* content) const
    {
        // Only looks at the spread that is open. Turning to it and letting it settle is left to
        // the caller, unlike in listedOn().
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            auto* list = face != nullptr && face->Content() == content
                             ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data())
                             : nullptr;
            if (list != nullptr)
                return list;
        }
        return nullptr;
    }

    // Finds an entry by the file name alone, whatever its folder. Where a page is listed twice,
    // the first entry wins; a name that is not listed gives null.
    static CIdxObject* entryOf(CIdxWidget* list, const QString& name)
    {
        for (CIdxObject* entry : std::as_const(list->m_ChildList)) {
            if (QFileInfo(entry->getUrl()).fileName() == name)
                return entry;
        }
        return nullptr;
    }

    // Tells blue from magenta text by counting pixels. Only the red part of the wanted colour is
    // looked at, so the answer has a meaning for these two colours alone.
    static bool pictureShows(const QImage& shown, QColor colour)
    {
        // Red is what separates the two: Qt::blue is 0, 0, 255 and gives false, Qt::magenta is
        // 255, 0, 255 and gives true.
        const bool red = colour.red() > 128;
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // Black fails on its blue of 0 and white on its green of 255. The margins let in
                // smoothed edges: blue blended with white to 77, 77, 255 still counts as blue,
                // while a paler 128, 128, 255 does not.
                if (pixel.blue() > 128 && pixel.green() < 96 && (pixel.red() > 128) == red)
                    ++count;
            }
        }
        // A handful of stray pixels is not taken for text; it needs at least 6.
        return count > 5;
    }

    // The file names of the ordinary pages in album order. The tests that move or delete pages
    // compare this list as a whole, so it catches a wrong order as well as a missing page.
    QStringList pageNames() const
    {
        QStringList names;
        for (int i = 0; i < mainContent()->GetContentCount(); ++i)
            names << QFileInfo(UrlOf(mainContent()->GetContent(i))).fileName();
        return names;
    }

    // The flip history from the oldest entry to the newest, copied out so that a test can compare
    // it whole.
    QList<IContent*> historyEntries() const
    {
        QList<IContent*> entries;
        for (int i = 0; i < m_Frame->m_FlipToList.size(); ++i)
            entries << m_Frame->m_FlipToList.value(i);
        return entries;
    }

    // Whether the book has come to rest after a turn.
    bool rests()
    {
        // Polls for up to 10 seconds. qWaitFor() handles events between its looks, which lets the
        // turn go on meanwhile. All three conditions must hold at the same moment; on a timeout
        // the answer is false, so callers wrap it in QVERIFY.
        return QTest::qWaitFor(
            [this] {
                return view()->m_AtRest && m_Frame->m_FlipAnimator.Suspended()
                       && !m_Frame->m_FlipAnimator.m_Navigating;
            },
            10000);
    }

    // What the list page of content shows once the book is turned to it:
    // each entry's file and page number.
    QStringList listedOn(IContent* listPage)
    {
        // The turn is part of the check: it makes the list page show itself anew, so the result is
        // what a reader would find there.
        view()->ResetToContent(QString(), listPage, 0);
        SettleFacePages();
        QStringList listed;
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            auto* list = face != nullptr && face->Content() == listPage
                             ? qobject_cast<CIdxWidget*>(face->m_OnScreen.data())
                             : nullptr;
            if (list == nullptr)
                continue;
            // The number comes from the entry itself, while albumListing() takes it from the page.
            // Both build the same form, such as "a.jpg 3", so an entry with an outdated number
            // makes the two lists differ.
            for (CIdxObject* entry : std::as_const(list->m_ChildList))
                listed << QStringLiteral("%1 %2").arg(QFileInfo(UrlOf(entry->m_pContent)).fileName()).arg(entry->GetPageNo());
        }
        return listed;
    }

    // Every ordinary page with its page number, in album order.
    QStringList albumListing() const
    {
        QStringList listed;
        for (int i = 0; i < mainContent()->GetContentCount(); ++i) {
            IContent* page = mainContent()->GetContent(i);
            listed << QStringLiteral("%1 %2").arg(QFileInfo(UrlOf(page)).fileName()).arg(page->getAuxData());
        }
        return listed;
    }

    // The page numbers the face pages of the spread of page draw.
    QList<int> labelsAt(int page)
    {
        // The argument is a position in the book counted from 0, not a page number to look for.
        view()->ResetToPage(page);
        SettleFacePages();
        QList<int> labels;
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            CP* shown = face != nullptr ? face->m_Page : nullptr;
            // A side without a page adds nothing, so the answer may hold fewer than two numbers.
            if (shown == nullptr)
                continue;
            // The image is held for the length of the drawing and let go below; the two calls
            // belong together for each page. The number is read after DrawPageNumber(), so it is
            // the one the page has once it has been drawn.
            shown->HoldImage(eUsageResting, 0);
            shown->DrawPageNumber();
            labels << shown->m_PageNo;
            shown->ReleaseImage();
        }
        return labels;
    }

    // The clipboard belongs to the application and not to the test's window, so text left by one
    // test can still be there in the next. A test that needs a marker puts it there itself or runs
    // a command that does.
    static void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    // Qt Test calls this before each test function and before each row of its data. The batch
    // lists are static and would otherwise carry pages over from one run to the next.
    void init()
    {
        SetUp();
        CBatch::Clear();
    }

    // The lists hold plain pointers to pages, so they are emptied before the window and its album
    // are taken down.
    void cleanup()
    {
        CBatch::Clear();
        TearDown();
    }

    // The receiver's commands are offered.
    void theBuiltCommandsAreServed()
    {
        // Commands are found by their name as text, so a renamed one shows up only when the
        // program runs. The name is also the failure message and tells which one is not served.
        for (const char* command : {"FlipToOverview", "InsertPage", "CopyPage", "CutPage", "DeletePage", "SelectAll",
                                    "PrintAllPages", "Centerfold", "Exit", "Right90", "SizeChange", "PageProperties"})
            QVERIFY2(receiver()->Serves(QString::fromLatin1(command)), command);
    }

    // With the overview off, the command has nowhere to go: the book stays where it is and no
    // pages are presented, yet the place shown still enters the history.
    void flipToASpecialPageThatIsOffRecordsOnlyThePlaceShown()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        m_Frame->m_pOpf->SetThumbnail(false, -1);
        SettleFacePages();
        aimAtFace();
        const int shown = view()->m_PresentedRightPage;
        // Emptied only after aiming, because the aim itself turns the book. The counter below
        // starts after it for the same reason.
        m_Frame->CleanFlipToList();
        WindowEventCounter turned(view(), CustomEvent::PresentPages);
        receiver()->FlipToOverview();
        // Lets posted events arrive before the count is read; otherwise a count of 0 would prove
        // nothing.
        QCoreApplication::processEvents();
        QCOMPARE(int(view()->m_PresentedRightPage), shown);
        QCOMPARE(turned.m_Count, 0);
        QCOMPARE(historyEntries(), QList<IContent*>{view()->FirstFacePageWidget()->Content()});
    }

    // The two flips record differently. Going to the contents adds one entry, the page left; going
    // on to the first page adds two, the contents left and then the main content as the goal.
    void flipToContentsRecordsOnlyThePlaceLeft()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        m_Frame->m_pOpf->SetTocContent(true, 1);
        SettleFacePages();
        aimAtFace();
        IContent* before = view()->FirstFacePageWidget()->Content();
        m_Frame->CleanFlipToList();
        receiver()->FlipToContent();
        // The turn is animated and still under way when the command returns, so the history and
        // the faces are read only once the book is at rest.
        QVERIFY(rests());
        QCOMPARE(historyEntries(), QList<IContent*>{before});
        IContent* contents = view()->FirstFacePageWidget()->Content();
        QVERIFY(contents != before);
        m_Frame->CleanFlipToList();
        receiver()->FlipToFirstPage();
        QVERIFY(rests());
        QCOMPARE(historyEntries(), (QList<IContent*>{contents, mainContent()}));
    }

    // from and to are what the print dialog answers, counted from 1, with 0 and 0 for the whole
    // book. firstPage and lastPage are the positions expected, counted from 0.
    void printAllPagesPrintsTheRangeAsked_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("lastPage");
        // -1 for the last page of the book.
        QTest::newRow("all") << 0 << 0 << 0 << -1;
        // Pages 2 to 3 of the dialog are positions 1 to 2.
        QTest::newRow("from the second") << 2 << 3 << 1 << 2;
        // An end beyond the book is cut down to the last page instead of being refused.
        QTest::newRow("beyond the last") << 2 << 99 << 1 << -1;
    }

    void printAllPagesPrintsTheRangeAsked()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, firstPage);
        QFETCH(int, lastPage);
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        aimAtFace();
        const int count = view()->m_PageCount;
        // With at least 4 pages, positions 1 to 2 are a true part of the book, so the second row
        // cannot pass by printing everything.
        QVERIFY(count >= 4);
        if (lastPage < 0)
            lastPage = count - 1;
        // The expected number is not simply the length of the range: a page that cannot be printed
        // alone gives no sheet. For positions 1 to 2 it is therefore at most 2.
        int expected = 0;
        for (int page = firstPage; page <= lastPage; ++page)
            expected += view()->CanPrintAlone(page) ? 1 : 0;
        const QString pdf = m_Dir->filePath(QStringLiteral("all.pdf"));
        // Queued before the command, which asks for the printer while it runs.
        TestSupport::prompter().answerPrinter(pdf, from, to);
        receiver()->PrintAllPages();
        QCOMPARE(TestSupport::PdfPageCount(pdf), expected);
    }

    // File > Print and Print Page into a PDF file on a full disk tell the
    // system's reason and keep the print that was there before as it was,
    // with nothing beside it.
    void printOnAFullDiskKeepsTheFile_data()
    {
        QTest::addColumn<bool>("allPages");
        QTest::newRow("File > Print") << true;
        QTest::newRow("Print Page") << false;
    }

    void printOnAFullDiskKeepsTheFile()
    {
        QFETCH(bool, allPages);
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        aimAtFace();
        // A folder of its own, so that the listing at the end shows nothing but what the print
        // left there.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("all.pdf"));
        // No real print would have this content, so the comparison at the end also notices a file
        // that was replaced by a good print.
        const QByteArray before("%PDF-1.4 the print made before\n");
        QVERIFY(TestSupport::writeFile(pdf, before));
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinter(pdf, 0, 0);
        {
            // The limit stands for the full disk: no file may grow beyond 1024 bytes. It is kept
            // in a block of its own so that it ends before the results are looked at.
            TestSupport::FileSizeLimit full(1024);
            QVERIFY(full.m_Set);
            if (allPages)
                m_Frame->slotFilePrint();
            else
                receiver()->PrintPage();
        }
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Print"));
        // EFBIG is the system's error for a file that grows beyond the size limit, so this is the
        // reason the message has to give here; a disk that is really full would report another.
        QCOMPARE(prompter.lastCall().text, TestSupport::PrintFailedText(pdf, EFBIG));
        QCOMPARE(TestSupport::readFile(pdf), before);
        // Hidden files are listed as well, so a temporary file left under a dotted name would be
        // found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("all.pdf")});
    }

    // With neither a command page nor a selected content, the command ends before any question; an
    // empty list of calls means that not even the printer was asked for.
    void printPageWithoutAPageAsksNothing()
    {
        openPhotos({QStringLiteral("a.jpg")});
        receiver()->m_pFlipview = view();
        view()->m_pCommandPageWidget = nullptr;
        CBatch::m_CurSelectedContent = nullptr;
        receiver()->PrintPage();
        QVERIFY(TestSupport::prompter().calls().isEmpty());
    }

    void theCenterfoldToggleTwiceRestoresTheFlag()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        aimAtFace();
        IContent* page = view()->m_pCommandPageWidget->Content();
        const bool was = page->getCenterfold();
        receiver()->Centerfold();
        QCOMPARE(page->getCenterfold(), !was);
        QVERIFY(m_Frame->isModified());
        // Cleared so that the second toggle has to mark the album as changed by itself.
        m_Frame->setModified(false);
        // The spread is laid out anew: aim at the page again.
        view()->m_pCommandPageWidget = view()->FirstFacePageWidget();
        // The first face set above is only a fallback. The page may now lie on either side, and
        // the second toggle must hit the same page for its flag to come back.
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            if (face != nullptr && face->Content() == page)
                view()->m_pCommandPageWidget = face;
        }
        receiver()->Centerfold();
        QCOMPARE(page->getCenterfold(), was);
        QVERIFY(m_Frame->isModified());
    }

    // An album without ordinary pages gives the range 0 to count - 1, which is 0 to -1. The
    // command has to take that as empty and must not mark the album as changed.
    void theCenterfoldRangeWithoutPagesChangesNothing()
    {
        openPhotos({QStringLiteral("a.jpg")});
        aimAtFace();
        receiver()->DeletePage();
        QCOMPARE(mainContent()->GetContentCount(), 0);
        m_Frame->setModified(false);
        receiver()->Centerfold(true, 0, -1);
        QVERIFY(!m_Frame->isModified());
    }

    void copyAndCutPutTheirMarkers()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        CPageWidget* face = aimAtFace();
        receiver()->CopyPage();
        QCOMPARE(clipboard(), QStringLiteral("Copy Page"));
        QCOMPARE(CBatch::m_CopyList, QList<IContent*>{face->Content()});
        receiver()->CutPage();
        QCOMPARE(clipboard(), QStringLiteral("Cut Selection"));
        // A page is marked either for copying or for cutting: the cut empties the copy list, and a
        // later paste goes by the marker on the clipboard.
        QVERIFY(CBatch::m_CopyList.isEmpty());
        QCOMPARE(CBatch::m_CutList, QList<IContent*>{face->Content()});
        // A copy without a page changes only the marker.
        view()->m_pCommandPageWidget = nullptr;
        receiver()->CopyPage();
        QCOMPARE(CBatch::m_CutList, QList<IContent*>{face->Content()});
        QVERIFY(CBatch::m_CopyList.isEmpty());
    }

    // The marker is compared without regard to case but in full length, so one blank at the end
    // already makes it an unknown text.
    void pasteMatchesTheMarkerInAnyCaseButWhole_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("moves");
        QTest::newRow("as put") << QStringLiteral("Cut Selection") << true;
        QTest::newRow("capitals") << QStringLiteral("CUT SELECTION") << true;
        QTest::newRow("trailing blank") << QStringLiteral("Cut Selection ") << false;
    }

    void pasteMatchesTheMarkerInAnyCaseButWhole()
    {
        QFETCH(QString, marker);
        QFETCH(bool, moves);
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                    QStringLiteral("d.jpg")});
        // The cut list is filled directly and is the same in each row, which leaves the clipboard
        // text as the only thing that decides.
        CBatch::m_CutList = {mainContent()->GetContent(0)};
        QVERIFY(aimAtFace(mainContent()->GetContent(2)) != nullptr);
        setClipboard(marker);
        WindowEventCounter moved(view(), CustomEvent::PagesMoved);
        receiver()->Paste();
        // Cut pages go behind the aimed one: with a cut and c aimed at, a, b, c, d becomes b, c,
        // a, d.
        const QStringList expected = moves ? QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                                                         QStringLiteral("a.jpg"), QStringLiteral("d.jpg")}
                                           : QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                                         QStringLiteral("c.jpg"), QStringLiteral("d.jpg")};
        QCOMPARE(pageNames(), expected);
        QCOMPARE(m_Frame->isModified(), moves);
        QCoreApplication::processEvents();
        // One event for the whole paste, and none at all when the marker is not recognised.
        QCOMPARE(moved.m_Count, moves ? 1 : 0);
    }

    // A page cut or batch-selected from its contents entry's menu: the entry
    // shows it at once, and stays so while the pointer goes on over the page
    // (the right press that opened the menu starts no drag of entries).
    void anEntrysMenuMarksItsEntry_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("cut") << QStringList{QStringLiteral("Edit"), QStringLiteral("Cut Page")}
                             << QColor(Qt::magenta);
        QTest::newRow("batch select") << QStringList{QStringLiteral("Batch"), QStringLiteral("Batch Select")}
                                      << QColor(Qt::blue);
    }

    void anEntrysMenuMarksItsEntry()
    {
        QFETCH(QStringList, path);
        QFETCH(QColor, colour);
        m_Frame->show();
        // The entry is pressed, hovered and looked at, so the window has to be on the screen
        // before the album is opened.
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        openPhotos(names);
        CIdxObject* entry = nullptr;
        CIdxWidget* list = shownContents(QStringLiteral("b.jpg"), entry);
        QVERIFY(list != nullptr && entry != nullptr);
        // Makes sure the colour is not there beforehand, since the later checks would otherwise
        // pass without any mark.
        QVERIFY(!entryShows(list, entry, colour));

        chooseFromEntryMenu(list, entry, path);
        // One test serves both rows, so either list may hold the page; the colour checked next
        // tells the two apart.
        QVERIFY(CBatch::m_CutList.contains(entry->m_pContent) || CBatch::m_BatchSelected.contains(entry->m_pContent));
        // The repaint comes through the event loop, so the check is repeated for a while instead
        // of being made once.
        QTRY_VERIFY(entryShows(list, entry, colour));

        // On over the other entries, then a click beside them.
        const QPoint beside(list->width() / 2, list->height() - 20);
        // If the right press had started a drag, these moves would carry the entry along and the
        // left click would drop it, which the page order below would show.
        for (CIdxObject* other : std::as_const(list->m_ChildList))
            QTest::mouseMove(list, other->rect().center());
        QTest::mouseMove(list, beside);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, beside);
        QCoreApplication::processEvents();
        QCOMPARE(pageNames(), names);
        QVERIFY(CBatch::m_CutList.contains(entry->m_pContent) || CBatch::m_BatchSelected.contains(entry->m_pContent));
        QVERIFY(entryShows(list, entry, colour));
    }

    // Batch Select from a page's entry on the contents or the overview, the
    // pointer then moving on to the other page: the window shows the batch
    // mark on both list pages at once, the entry without its hover look.
    void aBatchSelectShowsOnBothListPages_data()
    {
        QTest::addColumn<bool>("fromContents");
        QTest::newRow("from the contents") << true;
        QTest::newRow("from the overview") << false;
    }

    void aBatchSelectShowsOnBothListPages()
    {
        QFETCH(bool, fromContents);
        m_Frame->resize(1200, 860);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        openPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        IContent* toc = m_Frame->m_pOpf->GetTocContent();
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        QVERIFY(toc != nullptr && overview != nullptr);
        // One turn is enough for both lists: the contents and the overview are expected on the
        // same spread, and the null checks below fail if they are not.
        view()->ResetToContent(QString(), toc, 0);
        SettleFacePages();
        CIdxWidget* contents = faceList(toc);
        CIdxWidget* thumbnails = faceList(overview);
        QVERIFY(contents != nullptr && thumbnails != nullptr);
        CIdxObject* line = entryOf(contents, QStringLiteral("b.jpg"));
        CIdxObject* caption = entryOf(thumbnails, QStringLiteral("b.jpg"));
        QVERIFY(line != nullptr && caption != nullptr);
        // Waits until the window really shows the line without blue, so that blue found later
        // comes from the command.
        QTRY_VERIFY(!pictureShows(onScreen(contents, line), Qt::blue));

        CIdxWidget* from = fromContents ? contents : thumbnails;
        CIdxObject* chosen = fromContents ? line : caption;
        CIdxWidget* other = fromContents ? thumbnails : contents;
        // The pointer comes onto the entry, which takes its hover look.
        QTest::mouseMove(from, chosen->rect().center());
        chooseFromEntryMenu(from, chosen, {QStringLiteral("Batch"), QStringLiteral("Batch Select")});
        // line and caption are two entries of the same page, so asking for the line's page is
        // right whichever list the menu was opened on.
        QVERIFY(CBatch::m_BatchSelected.contains(line->m_pContent));
        // Then goes on to the other page.
        QTest::mouseMove(other, QPoint(other->width() / 2, other->height() - 20));
        QCoreApplication::processEvents();
        QTRY_VERIFY2(pictureShows(onScreen(contents, line), Qt::blue), "the contents line is not blue");
        // Only the strip with the caption is looked at, so that blue within the picture below it
        // does not count. The cast relies on the overview's entries being thumbnails.
        const int captionHeight = static_cast<CThumbnail*>(caption)->m_CaptionHeight + 3;
        QTRY_VERIFY2(pictureShows(onScreen(thumbnails, caption).copy(0, 0, caption->width(), captionHeight), Qt::blue),
                     "the overview caption is not blue");
        // Blue text, no blue frame: the line's top row stays clear.
        const QImage shownLine = onScreen(contents, line);
        // Counts the strongly blue pixels of the top row. A frame would colour nearly all of them,
        // while the tip of a letter may touch a few, so less than a quarter of the width is let
        // pass: fewer than 100 of 400.
        int framed = 0;
        for (int x = 0; x < shownLine.width(); ++x)
            framed += shownLine.pixelColor(x, 0).blue() > 128 && shownLine.pixelColor(x, 0).red() < 96 ? 1 : 0;
        QVERIFY2(framed < shownLine.width() / 4, qPrintable(QString::number(framed)));
    }

    // c is aimed at but is itself cut, so the pages go behind b, the nearest one before it that
    // stays. They were cut as e, c yet arrive as c, e: the album's order counts, not the order of
    // cutting.
    void cutPagesPastedOntoACutPageFollowTheNearestUncutOne()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                    QStringLiteral("d.jpg"), QStringLiteral("e.jpg")});
        IContent* main = mainContent();
        // Cut in another order than the album's.
        CBatch::m_CutList = {main->GetContent(4), main->GetContent(2)};
        QVERIFY(aimAtFace(main->GetContent(2)) != nullptr);
        receiver()->CutPaste();
        QCOMPARE(pageNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                                           QStringLiteral("e.jpg"), QStringLiteral("d.jpg")}));
        QVERIFY(CBatch::m_CutList.isEmpty());
    }

    // With each page cut there is none left to follow, so the order stays a, b, although the list
    // holds b before a. The command still counts as done: the album is changed, the cut list is
    // emptied and one event is sent.
    void cutPagesPastedWhenEveryPageIsCutMoveNothingYetChangeTheAlbum()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        CPageWidget* face = aimAtFace();
        IContent* main = mainContent();
        CBatch::m_CutList = {main->GetContent(1), main->GetContent(0)};
        WindowEventCounter moved(view(), CustomEvent::PagesMoved);
        Q_UNUSED(face);
        receiver()->CutPaste();
        QCOMPARE(pageNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QVERIFY(m_Frame->isModified());
        QVERIFY(CBatch::m_CutList.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(moved.m_Count, 1);
    }

    // On an ordinary page that lies open, the batch does not widen the deletion: all three pages
    // are selected, one goes. The selection is emptied all the same.
    void deletePageOnAShownPageRemovesOnlyIt()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        CPageWidget* face = aimAtFace();
        IContent* shown = face->Content();
        // The path is kept because the page must not be used once it has been deleted; it serves
        // to look for both the page and the file.
        const QString file = UrlOf(shown);
        CBatch::m_BatchSelected = {mainContent()->GetContent(0), mainContent()->GetContent(1),
                                   mainContent()->GetContent(2)};
        receiver()->DeletePage();
        QCOMPARE(mainContent()->GetContentCount(), 2);
        QVERIFY(PageOf(file) == nullptr);
        // Deleting takes the page out of the album and leaves its file on the disk.
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(m_Frame->isModified());
    }

    void deletePageOnASpecialPageSwitchesItOff()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        m_Frame->m_pOpf->SetTocContent(true, 1);
        IContent* toc = m_Frame->m_pOpf->GetTocContent();
        QVERIFY(toc != nullptr);
        view()->ResetToContent(QString(), toc, 0);
        SettleFacePages();
        CPageWidget* face = nullptr;
        for (CPageWidget* candidate : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            if (candidate != nullptr && candidate->Content() == toc)
                face = candidate;
        }
        QVERIFY(face != nullptr);
        // Aimed by hand rather than through aimAtFace(): no target widget is set, so the contents
        // page is known from the command page.
        view()->m_pCommandPageWidget = face;
        receiver()->m_pFlipview = view();
        receiver()->m_pTargetPageWidget = nullptr;
        CBatch::m_BatchSelected = {mainContent()->GetContent(0)};
        receiver()->DeletePage();
        QVERIFY(m_Frame->m_pOpf->GetTocContent() == nullptr);
        // The batch-selected page survives, since the command was meant for the special page, but
        // the selection is emptied.
        QCOMPARE(mainContent()->GetContentCount(), 2);
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
    }

    void deleteFromAListPagesOwnMenuSwitchesItOff()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        // Selected against the album's order, so that the comparison at the end also notices a
        // batch that was put in order.
        const QList<IContent*> batch{mainContent()->GetContent(2), mainContent()->GetContent(0)};
        CBatch::m_BatchSelected = batch;
        QVERIFY(aimAtList(nullptr) != nullptr);
        receiver()->DeletePage();
        QVERIFY(m_Frame->m_pOpf->GetThumbnailContent() == nullptr);
        QCOMPARE(pageNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
        // Here the selection stays as it was, unlike after deleting a contents page aimed at as a
        // face page.
        QCOMPARE(CBatch::m_BatchSelected, batch);
        QVERIFY(m_Frame->isModified());
    }

    // Five pages, d and b batch-selected (in that order), the entry of the
    // aimed page under the pointer; the flip history holds b and c.
    void deleteSelectionOnAListEntry_data()
    {
        // aimed is an index into the album: 1 is b, which is in the batch, and 2 is c, which is
        // not. left names the pages that remain.
        QTest::addColumn<int>("aimed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("a batch-selected entry: every batch-selected page")
            << 1 << QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg"), QStringLiteral("e.jpg")};
        QTest::newRow("another entry: only its page")
            << 2 << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("d.jpg"),
                                QStringLiteral("e.jpg")};
    }

    void deleteSelectionOnAListEntry()
    {
        QFETCH(int, aimed);
        QFETCH(QStringList, left);
        const QString folder = openPhotosIn({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                                             QStringLiteral("d.jpg"), QStringLiteral("e.jpg")});
        IContent* main = mainContent();
        IContent* b = main->GetContent(1);
        IContent* c = main->GetContent(2);
        CBatch::m_BatchSelected = {main->GetContent(3), b};
        // e is deleted in neither row, yet the cut list has to be empty afterwards: the command
        // clears it as a whole and not just of the pages that went.
        CBatch::m_CutList = {main->GetContent(4)};
        QVERIFY(aimAtList(main->GetContent(aimed)) != nullptr);
        // Cleaned after aiming, which turns the book, so that b and c are the only entries when
        // the command runs.
        m_Frame->CleanFlipToList();
        m_Frame->setFlipToList(b, false);
        m_Frame->setFlipToList(c, false);
        receiver()->DeletePage();
        QCOMPARE(pageNames(), left);
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(CBatch::m_CutList.isEmpty());
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        // A deleted page leaves the history too. With index 1 aimed at, b and d go and c remains
        // in it; with index 2 only c goes and b remains.
        QCOMPARE(historyEntries(), QList<IContent*>{aimed == 1 ? c : b});
        QVERIFY(m_Frame->isModified());
        // All five files are still in the folder, whichever pages were deleted.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);
    }

    // The entry under the pointer decides: b is not in the batch, so the selected a and c stay
    // where they are, on the disk as in the album. The batch is emptied even so.
    void movePageOnAnEntryNotBatchSelectedMovesOnlyItsFile()
    {
        const QString folder =
            openPhotosIn({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        const QString dest = m_Dir->filePath(QStringLiteral("D"));
        QVERIFY(QDir().mkpath(dest));
        CBatch::m_BatchSelected = {mainContent()->GetContent(0), mainContent()->GetContent(2)};
        QVERIFY(aimAtList(mainContent()->GetContent(1)) != nullptr);
        FileDialogAnswers::answerMove(TestSupport::prompter(), dest, false);
        receiver()->MovePage();
        QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{QStringLiteral("b.jpg")});
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
        QCOMPARE(pageNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
    }

    void aCancelledRenameChangesNothing()
    {
        const QString folder = openPhotosIn({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        IContent* page = aimAtFace(mainContent()->GetContent(1))->Content();
        // Runs while the form is open: a new name is typed first, so that Escape has something to
        // throw away.
        TestSupport::prompter().answerShownForm<frmRename>([](frmRename& shown) {
            shown.txtNewFile->setText(QStringLiteral("renamed"));
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        receiver()->EditRename();
        // No answer left over means that the form really came up; without this, a command that did
        // nothing would pass as well.
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(UrlOf(page), folder + QStringLiteral("/b.jpg"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QVERIFY(!m_Frame->isModified());
    }

    // The command page of an earlier menu, gone with its spread or no
    // longer a face page: the page commands that take it do nothing.
    void commandsWithoutACurrentPageDoNothing()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg"),
                    QStringLiteral("e.jpg"), QStringLiteral("f.jpg")});
        IContent* main = mainContent();
        // A QPointer becomes null when its widget is destroyed, so the check after the turn can
        // deal with both cases, a widget that is gone and one that is no longer a face.
        QPointer<CPageWidget> earlier = aimAtFace(main->GetContent(0));
        QVERIFY(!earlier.isNull());
        // The book is turned without aiming again, which leaves the receiver with the aim of the
        // earlier spread.
        view()->ResetToContent(QString(), main->GetContent(5), 0);
        SettleFacePages();
        QVERIFY(earlier.isNull()
                || (earlier != view()->LeftFacePageWidget() && earlier != view()->RightFacePageWidget()));
        const QList<IContent*> batch{main->GetContent(4)};
        CBatch::m_BatchSelected = batch;
        receiver()->DeletePage();
        receiver()->CopyPage();
        QVERIFY(CBatch::m_CopyList.isEmpty());
        receiver()->CutPage();
        QVERIFY(CBatch::m_CutList.isEmpty());
        // Filled so that the paste would have something to move; with an empty list its doing
        // nothing would show nothing.
        CBatch::m_CutList = {main->GetContent(3)};
        receiver()->CutPaste();
        QCOMPARE(CBatch::m_CutList.size(), 1);
        QCOMPARE(main->GetContentCount(), 6);
        QCOMPARE(main->GetContent(3), CBatch::m_CutList.constFirst());
        QCOMPARE(CBatch::m_BatchSelected, batch);
        QVERIFY(!m_Frame->isModified());
    }

    void batchSelectionCommands()
    {
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        CPageWidget* face = aimAtFace();
        receiver()->BatchSelect();
        // The second call must not add the page again.
        receiver()->BatchSelect();
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{face->Content()});
        receiver()->SelectAll();
        QCOMPARE(CBatch::m_BatchSelected.size(), 3);
        QCOMPARE(CBatch::m_BatchSelected.constFirst(), face->Content());
        receiver()->BatchDeselect();
        QCOMPARE(CBatch::m_BatchSelected.size(), 2);
        QVERIFY(!CBatch::m_BatchSelected.contains(face->Content()));
        receiver()->DeselectAll();
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        // Without an aimed page nothing is selected.
        CBatch::m_CurSelectedContent = nullptr;
        // Only the selected content was cleared and the command page is still set, so batch
        // selection goes by the former.
        receiver()->BatchSelect();
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
    }
    // Aimed at the cover, the new page becomes the first ordinary one. The first file is named
    // Page.ptk and the next Page1.ptk, so a name already taken is given a number.
    void insertPageMakesAnEmptyPageFileAndAddsItsPage()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("x"));
        QVERIFY(MakeNewBook(folder));
        SettleFacePages();
        IContent* cover = m_Frame->m_pOpf->GetFrontCover();
        QVERIFY(cover != nullptr);
        QVERIFY(aimAtFace(cover) != nullptr);
        // Cleared so that the mark found later comes from the insertion and not from making the
        // book.
        m_Frame->setModified(false);
        receiver()->InsertPage();
        const QString first = folder + QStringLiteral("/Trip_opf_files/Page.ptk");
        QCOMPARE(UrlOf(mainContent()->GetContent(0)), first);
        QCOMPARE(QFileInfo(first).size(), qint64(0));
        QVERIFY(m_Frame->isModified());
        // Aimed at ordinary page k, the new page takes index k.
        const int count = mainContent()->GetContentCount();
        IContent* last = mainContent()->GetContent(count - 1);
        QVERIFY(aimAtFace(last) != nullptr);
        receiver()->InsertPage();
        // With n pages before, the new one takes index n - 1 and the page aimed at moves on to n,
        // so the insertion is in front of it.
        QCOMPARE(mainContent()->GetContentCount(), count + 1);
        QCOMPARE(UrlOf(mainContent()->GetContent(count - 1)), folder + QStringLiteral("/Trip_opf_files/Page1.ptk"));
        QCOMPARE(mainContent()->GetContent(count), last);
    }

    // A command that adds, removes or moves pages, with the overview and
    // the contents shown before it: afterwards each lists every page with
    // its number, and the face pages draw their own numbers.
    void theListPagesFollowTheAlbumsPages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("a copied page pasted") << QStringLiteral("paste");
        QTest::newRow("a new page inserted") << QStringLiteral("insert");
        QTest::newRow("a page deleted") << QStringLiteral("delete");
        QTest::newRow("a cut page pasted") << QStringLiteral("move");
    }

    void theListPagesFollowTheAlbumsPages()
    {
        QFETCH(QString, command);
        openPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                    QStringLiteral("d.jpg")});
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        IContent* contents = m_Frame->m_pOpf->GetTocContent();
        QVERIFY(overview != nullptr && contents != nullptr);
        // Shown once before the command so that both lists have been filled with the old pages;
        // the later comparison then fails if they are not brought up to date.
        QCOMPARE(listedOn(overview), albumListing());
        QCOMPARE(listedOn(contents), albumListing());
        const QList<int> firstSpread = labelsAt(3);
        QCOMPARE(firstSpread, (QList<int>{3, 4}));

        IContent* first = mainContent()->GetContent(0);
        const int pages = mainContent()->GetContentCount();
        if (command == QLatin1String("paste")) {
            // CopyPage() puts its marker on the clipboard itself. The move below fills the cut
            // list by hand and therefore has to put the marker there too.
            QVERIFY(aimAtFace(first) != nullptr);
            receiver()->CopyPage();
            receiver()->Paste();
            QCOMPARE(mainContent()->GetContentCount(), pages + 1);
        } else if (command == QLatin1String("insert")) {
            QVERIFY(aimAtFace(first) != nullptr);
            receiver()->InsertPage();
            QCOMPARE(mainContent()->GetContentCount(), pages + 1);
        } else if (command == QLatin1String("delete")) {
            QVERIFY(aimAtFace(first) != nullptr);
            receiver()->DeletePage();
            QCOMPARE(mainContent()->GetContentCount(), pages - 1);
        } else {
            // The first page goes behind index 2, so the album then begins with what was its
            // second page.
            QVERIFY(aimAtFace(mainContent()->GetContent(2)) != nullptr);
            CBatch::m_CutList = {first};
            setClipboard(QStringLiteral("Cut Selection"));
            receiver()->Paste();
            QVERIFY(mainContent()->GetContent(0) != first);
        }
        // Events posted by the command, such as the one for moved pages, are handled before the
        // lists are read.
        QCoreApplication::processEvents();

        QCOMPARE(listedOn(overview), albumListing());
        QCOMPARE(listedOn(contents), albumListing());
        // Turning away and back shows the same.
        labelsAt(0);
        QCOMPARE(listedOn(contents), albumListing());
        // The numbers belong to the places in the book: the spread still draws 3 and 4 whichever
        // pages lie there now, and the next one goes on with 5 and 6.
        QCOMPARE(labelsAt(3), (QList<int>{3, 4}));
        QCOMPARE(labelsAt(5), (QList<int>{5, 6}));
    }

    void insertPageWithoutItsFileAddsNothing()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("x"));
        QVERIFY(MakeNewBook(folder));
        SettleFacePages();
        // A file where the page folder should be: no page file can be made.
        const QString pages = folder + QStringLiteral("/Trip_opf_files");
        // The folder has to go first, since a file cannot be written under the name of an existing
        // folder.
        QVERIFY(QDir(pages).removeRecursively());
        QVERIFY(TestSupport::writeFile(pages, "not a folder"));
        const int count = mainContent()->GetContentCount();
        // The same aim as in the test where the insertion succeeds, so the file that cannot be
        // made is the difference that counts.
        QVERIFY(aimAtFace(m_Frame->m_pOpf->GetFrontCover()) != nullptr);
        m_Frame->setModified(false);
        receiver()->InsertPage();
        QCOMPARE(mainContent()->GetContentCount(), count);
        QVERIFY(!m_Frame->isModified());
        // The failure is told to the user, and with the checks above it leaves neither a page
        // without its file nor an album marked as changed.
        QCOMPARE(TestSupport::prompter().lastCall().text, QStringLiteral("The new page could not be made."));
    }
};

BREVADO_TEST_CLASS(TestPageReceiver)

#include "tst_pagereceiver.moc"
