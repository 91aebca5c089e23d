/*
 * Builds a fresh main window for each test row, puts it into a known situation and checks how the
 * toolbar answers. Most tests set up an album, clipboard contents or switch values, call the
 * window's refresh, and then read each button's picture state, its enabling and sometimes its
 * painted pixels. Press tests send mouse clicks and count the signals, receiver calls or window
 * events that follow; posted events are delivered by hand, so the counts do not depend on timing.
 * The item clipboard, the cut and copy lists and the page-command receiver are globals, so the
 * setup and cleanup order matters.
 */
#include "MainWindowFixture.h"
#include "testsupport/TestSupport.h"

#include <memory>

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "mainwindow/CStatusWidget.h"
#include "mainwindow/CToolBar.h"
#include "model/CAttributeItem.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "testsupport/Files.h"

namespace {

// A page-command receiver that notes the commands it gets.
class ToolbarRecordingReceiver : public CRepMenu
{
public:
    // Only the name is noted and no page is turned, so a test can tell a press that reached the
    // receiver from one that was used up earlier.
    void FlipToOverview() override { m_Calls << QStringLiteral("FlipToOverview"); }

    // In call order. It starts empty for every test row because init() makes a new recorder.
    QStringList m_Calls;
};

// Indexed by a button's m_State: 0 is unavailable, 1 is available, 2 is pressed or held. The order
// must follow those numbers, since the tests build picture keys from a state, as in "Burn" with
// state 2 giving "Burn_Clicked".
const char* const toolbarSuffixes[] = {"_Inactive", "_Active", "_Clicked"};


// The key is a button's name with one of the suffixes, such as "Open_Active". The fixed format
// lets its pixels be compared directly with those of a grabbed widget.
QImage toolbarPicture(const QString& key)
{
    return g_intImageList.value(key).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether the widget, painted, shows the picture: every opaque pixel of the
// picture is on screen as it is.
bool toolbarShows(QWidget* widget, const QImage& picture, const QPoint& at = QPoint())
{
    // Grabbing renders the widget into a pixmap, so it need not be on screen. Widget coordinates
    // are used as image coordinates without scaling, which presumes one image pixel per widget
    // unit.
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Pixels that are not fully opaque are skipped, because on screen they are blended
            // with whatever lies behind them and have no fixed colour to compare.
            if (qAlpha(pixel) == 255 && shown.pixel(at.x() + x, at.y() + y) != pixel)
                return false;
        }
    }
    // Reached when no opaque pixel differs. A picture without opaque pixels also ends here, so the
    // result only means something for a picture that has some.
    return true;
}

// The average brightness from 0 to 255. Alpha is not considered, so transparent pixels count with
// their stored colour. The image must not be empty, as its area is the divisor.
double toolbarMeanGrey(const QImage& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

// The largest difference between two colour channels of any opaque pixel:
// 0 for a picture in shades of grey.
int toolbarColourfulness(const QImage& image)
{
    // Stays 0 if the image has no opaque pixel at all.
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 255)
                continue;
            // For a pixel of red 200, green 30 and blue 30 the high value is 200 and the low one
            // 30, a difference of 170; equal channels give 0.
            const int high = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
            const int low = qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
            most = qMax(most, high - low);
        }
    }
    return most;
}

} // namespace

// The main window's toolbar: its sixteen picture buttons as the window builds
// them, their picture states without and with an album, the momentary press,
// the overview button's receiver, stopping automatic flipping by a press, and
// the status-bar marks.
class TestMainToolbar : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Numbers start at 1 and follow the toolbar from the left. A number that is not in the list
    // gives a null pointer and adds no entry.
    CMacToolButton* button(int number) { return m_Frame->m_ToolButtonList.value(number); }

    // Builds the buttons again while the recorder is the page-command
    // receiver, as the window's constructor does with its own.
    void buildButtonsForRecorder()
    {
        // The buttons made while the recorder is installed go on using it after the global is put
        // back, which is why the global can be restored at once.
        CRepMenu* own = CApplication::m_RepMenu;
        CApplication::m_RepMenu = m_Recorder.get();
        // A copy of the list is needed, since deleting an action also removes it from the
        // toolbar's own list.
        const QList<QAction*> actions = m_Frame->m_pToolBar->actions();
        // Emptied before the buttons are deleted, so that no pointer to a dead button remains when
        // the new ones are entered.
        m_Frame->m_ToolButtonList.clear();
        qDeleteAll(actions); // each takes its button with it
        m_Frame->setupToolBar();
        CApplication::m_RepMenu = own;
        // New buttons know nothing of the present album; the refresh gives them the states that
        // fit it.
        m_Frame->setToolBarState();
    }

    // Offers a button whatever its rule says, so that pressing it can be
    // tried.
    void offer(int number)
    {
        // Enabling and picture state are separate: the first lets a click through, the second
        // chooses the picture. A later refresh may set both again, so the tests call this after
        // opening the album.
        button(number)->setEnabled(true);
        button(number)->setToolButton(1);
    }

    void openAlbum()
    {
        // A failed check leaves only this helper. The failure is recorded, but the calling test
        // runs on.
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        // Refreshed directly, so that the states a test reads next do not wait for the event loop.
        m_Frame->setToolBarState();
    }

    // An enabled button whose click only counts: its command is unhooked.
    CMacToolButton* isolated(int number)
    {
        CMacToolButton* target = button(number);
        // Only the one connection to the window's command is cut. The clicked signal is still
        // emitted, so a signal spy counts presses while no book is created and no dialog is
        // opened.
        QObject::disconnect(target->m_Command);
        target->setEnabled(true);
        target->setToolButton(1);
        return target;
    }

    // The picture states and enabling of buttons 4 to 15, in number order.
    QList<int> toolbarStates()
    {
        // Entry i belongs to button i + 4, so the overview button, number 12, is at index 8.
        // Buttons 1 to 3 and 16 are left out because the refresh does not touch them.
        QList<int> states;
        for (int number = 4; number <= 15; ++number)
            states << button(number)->m_State;
        return states;
    }

    // Read apart from the picture states, since a button could show "_Active" and still be
    // disabled. Tests compare both lists.
    QList<bool> toolbarEnabled()
    {
        QList<bool> enabled;
        for (int number = 4; number <= 15; ++number)
            enabled << button(number)->isEnabled();
        return enabled;
    }

    // Must outlive the window's buttons, which may hold it as their receiver.
    std::unique_ptr<ToolbarRecordingReceiver> m_Recorder;
    // Owned here; the global clipboard pointer refers to it while a test runs.
    std::unique_ptr<CPtkClipBoard> m_ClipBoard;
    // The global's earlier value, kept only to be put back. It is not owned.
    CPtkClipBoard* m_SavedClipBoard = nullptr;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        // Runs before every data row, so each row has its own recorder and clipboard and sees
        // nothing of the row before.
        m_Recorder = std::make_unique<ToolbarRecordingReceiver>();
        // The program makes it before the window.
        m_SavedClipBoard = g_pPtkClipBoard;
        // Installed before SetUp(), so that the window finds a clipboard from its first use on.
        m_ClipBoard = std::make_unique<CPtkClipBoard>();
        g_pPtkClipBoard = m_ClipBoard.get();
        SetUp();
    }

    void cleanup()
    {
        // The lists are static and would carry over into the next row, where a leftover page would
        // make Paste available. They are emptied while the album whose pages they name still
        // exists.
        CBatch::m_CutList.clear();
        CBatch::m_CopyList.clear();
        // The window goes first, while the clipboard and the recorder it may still refer to are
        // alive; only then are those two released.
        TearDown();
        g_pPtkClipBoard = m_SavedClipBoard;
        m_ClipBoard.reset();
        m_Recorder.reset();
    }

    void buttonsInTheirOrder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("momentary");

        // A left and a right half together are as wide as one whole button: 20 + 20 = 40.
        const QSize whole(40, 40);
        const QSize half(20, 40);
        int number = 0;
        // The number comes from the order of the calls below, so the order of the rows is itself
        // part of the expectation. Paste is the seventh call and must be button 7; moving a row
        // changes the numbers of those it passes.
        auto row = [&](const char* name, QSize size, const char* text, bool momentary) {
            ++number;
            QTest::newRow(name) << number << QString::fromLatin1(name) << size << QString::fromLatin1(text)
                                << momentary;
        };
        row("New", whole, "Create a new book", true);
        row("Open", whole, "Open a book", true);
        row("Folder", whole, "Open a folder", true);
        row("CopyFrom", whole, "Copy file from...", true);
        row("CopyL", half, "Copy left page", true);
        row("CopyR", half, "Copy right page", true);
        row("Paste", whole, "Paste page", true);
        row("InsertL", half, "Insert image object on left page", true);
        row("InsertR", half, "Insert image object on right page", true);
        row("AnnotateL", half, "Insert annotation on left page", true);
        row("AnnotateR", half, "Insert annotation on right page", true);
        row("Overview", whole, "Flip to overview", true);
        // The three switch buttons, Audio, Autoflip and Select, are not momentary: a press does
        // not show "_Clicked" on them, as state 2 there means that the switch is on.
        row("Audio", whole, "Enable or disable background music", false);
        row("Autoflip", whole, "Auto flipping", false);
        row("Select", whole, "Select objects", false);
        row("Burn", whole, "Burn CD", true);
    }

    void buttonsInTheirOrder()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(bool, momentary);

        QCOMPARE(m_Frame->m_ToolButtonList.size(), 16);
        CMacToolButton* target = button(number);
        QVERIFY(target);
        QCOMPARE(target->m_Name, name);
        // Its place on the toolbar, counted from the left.
        const QList<QAction*> actions = m_Frame->m_pToolBar->actions();
        QCOMPARE(actions.size(), 16);
        // Actions count from 0 and buttons from 1, hence the minus one.
        QCOMPARE(m_Frame->m_pToolBar->widgetForAction(actions.at(number - 1)), target);
        // With the minimum and maximum equal to the size, the toolbar's layout can neither stretch
        // nor squeeze the button.
        QCOMPARE(target->size(), size);
        QCOMPARE(target->minimumSize(), size);
        QCOMPARE(target->maximumSize(), size);
        QCOMPARE(target->toolTip(), text);
        QCOMPARE(target->statusTip(), text);
        // Resting the pointer on the button puts its text in the status bar.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // The event is delivered directly and handled before the call returns, so the message can
        // be read at once and the real pointer plays no part.
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(m_Frame->statusBar()->currentMessage(), text);
        QCOMPARE(target->m_Momentary, momentary);
        // The stored connection converts to true only if connecting the click to its slot
        // succeeded.
        QVERIFY2(target->m_Command, "the click reaches no slot");
        QCOMPARE(target->m_pOwner, m_Frame);
    }

    void toolbarIsFixedAtTheTopWithButtonsSideBySide()
    {
        QCOMPARE(m_Frame->toolBarArea(m_Frame->m_pToolBar), Qt::TopToolBarArea);
        QVERIFY(!m_Frame->m_pToolBar->isMovable());
        QVERIFY(!m_Frame->m_pToolBar->isFloatable());
        QCOMPARE(m_Frame->m_pToolBar->allowedAreas(), Qt::ToolBarAreas(Qt::TopToolBarArea));

        // Ten whole and six half buttons take 10 × 40 + 6 × 20 = 520 pixels. A window 900 wide has
        // room for the whole row, so no button is hidden for lack of space.
        m_Frame->resize(900, 600);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        // Carries out any pending layout now, so that the positions read below are final.
        m_Frame->m_pToolBar->layout()->activate();
        for (int number = 1; number <= 16; ++number) {
            CMacToolButton* target = button(number);
            QVERIFY2(target->isVisible(), qPrintable(target->m_Name));
            if (number > 1) {
                const QRect before = button(number - 1)->geometry();
                QCOMPARE(target->y(), before.y());
                // Each button begins where the one before it ends, without a gap: if New starts at
                // x, Open starts at x + 40.
                QCOMPARE(target->x(), before.x() + before.width());
            }
        }
        QVERIFY(m_Frame->m_pToolBar->geometry().bottom() < m_Frame->m_pFlipView->geometry().top());
    }

    void withoutAnAlbumOnlyTheAlbumlessButtonsAreOffered()
    {
        // New, Open, Folder and Burn work without an album; the others have
        // no album to work on and show "_Inactive".
        for (int number = 1; number <= 16; ++number) {
            CMacToolButton* target = button(number);
            const bool albumless = number <= 3 || number == 16;
            // Number, enabling, state and painted picture are checked together, because each of
            // them can be wrong while the others are right.
            QCOMPARE(target->isEnabled(), albumless);
            QCOMPARE(target->m_State, albumless ? 1 : 0);
            const QString key = target->m_Name + QLatin1String(albumless ? "_Active" : "_Inactive");
            QVERIFY2(toolbarShows(target, toolbarPicture(key)), qPrintable(key));
        }

        // A refresh without an album leaves 1, 2, 3 and 16 as they are and
        // turns every other button off, the switch buttons too.
        button(1)->setToolButton(2);
        button(16)->setEnabled(true);
        button(16)->setToolButton(1);
        // The switch is turned on, and below the buttons are enabled in state 2, so everything
        // starts as the opposite of what the refresh must leave. A button it passed over would
        // still show 2.
        m_Frame->m_SelectObjects = 1;
        OfferAllCommands();
        for (int number = 4; number <= 15; ++number) {
            button(number)->setEnabled(true);
            button(number)->setToolButton(2);
        }
        m_Frame->setToolBarState();
        QCOMPARE(button(1)->m_State, 2);
        QVERIFY(button(1)->isEnabled());
        QCOMPARE(button(16)->m_State, 1);
        QVERIFY(button(16)->isEnabled());
        // Twelve entries, one for each button from 4 to 15.
        QCOMPARE(toolbarStates(), QList<int>(12, 0));
        QCOMPARE(toolbarEnabled(), QList<bool>(12, false));
    }

    void anAlbumOffersNoUnbuiltCommand()
    {
        // The buttons that are never refreshed keep whatever they show. The
        // album opens on its front cover, which takes no new items from the
        // toolbar (8 to 11).
        button(1)->setToolButton(2);
        button(16)->setEnabled(true);
        openAlbum();
        QCOMPARE(button(1)->m_State, 2);
        QVERIFY(button(16)->isEnabled());
        // The cover gives cut, copy and paste nothing to work on either.
        for (int number = 5; number <= 11; ++number) {
            QVERIFY2(!button(number)->isEnabled(), qPrintable(button(number)->m_Name));
            QCOMPARE(button(number)->m_State, 0);
        }
        // The receiver carries out the page commands: Flip to overview is
        // offered.
        QVERIFY(button(12)->isEnabled());
        // Copy From's button is offered.
        QVERIFY(button(4)->isEnabled());
        QCOMPARE(button(4)->m_State, 1);
        // The music and automatic-flipping buttons show the album's music
        // switch and the flipping switch off.
        QVERIFY(button(13)->isEnabled());
        // Whether the album's music is on is asked of the window instead of being assumed: state 2
        // if it is, state 1 if not. The button is enabled in both cases.
        QCOMPARE(button(13)->m_State, m_Frame->AlbumMusicShown() ? 2 : 1);
        QVERIFY(button(14)->isEnabled());
        QCOMPARE(button(14)->m_State, 1);
        QVERIFY(button(15)->isEnabled());
    }

    void buttonStatesFollowTheAlbum_data()
    {
        QTest::addColumn<QString>("scenario");
        // Buttons 4 to 15: a button is enabled exactly when it is not
        // "_Inactive".
        QTest::addColumn<QList<int>>("states");
        auto row = [](const char* name, const char* scenario, const QList<int>& states) {
            QTest::newRow(name) << QString::fromLatin1(scenario) << states;
        };
        //                                                          4  5  6  7  8  9 10 11 12 13 14 15
        row("closed on the front cover", "front cover",            {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
        // Both pages are pictures, so the left and right buttons for copying, objects and
        // annotations are all on. Paste, number 7, stays off because nothing has been copied.
        row("two pictures", "pictures",                            {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1});
        // The sides are judged separately. The left buttons 5, 8 and 10 are on for the free-form
        // page, while their right partners 6, 9 and 11 are off for the index.
        row("free-form page left, index right", "free-form and index",
                                                                   {1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1});
        // Neither of these pages gives the page buttons anything to do, so 5 to 11 stay off
        // although the book is open.
        row("overview left, contents right", "overview and contents",
                                                                   {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
        // In this row and the next two the book is on its front cover and one source is filled.
        // Any one of the three, a copied item, a copied page or a cut page, is enough for Paste.
        row("only a copied page item", "item clipboard",           {1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1});
        row("a copied page", "copy list",                          {1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1});
        row("a cut page", "cut list",                              {1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1});
        row("music switch on", "music",                            {1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 1});
        // The switch alone does not hold the music button; without a file to play it shows 1, not
        // 2.
        row("music switch on, nothing to play", "music, none",     {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
        row("no miscellaneous switches", "no switches",            {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
        // An enabled button that is held at 2 keeps its 2 through a refresh.
        row("enabled switch buttons held", "held switches",        {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2});
        // A button that was disabled comes back as 1, even if it showed 2 before and its switch is
        // still on. Together with the row above, this fixes that the refresh keeps 2 only on a
        // button that is already enabled.
        row("disabled switch buttons, switches on", "switches on", {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
    }

    void buttonStatesFollowTheAlbum()
    {
        QFETCH(QString, scenario);
        QFETCH(QList<int>, states);

        // A folder album: the front cover, the overview, the contents, the
        // pages in name order, the index and the back cover.
        const QString folder = PictureFolder();
        // Written before the album is opened, since the pages are gathered from the folder at that
        // moment.
        if (scenario == QLatin1String("free-form and index"))
            WriteEmptyFreeFormPage(folder + QStringLiteral("/c.ptk"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        // The book stays where the test puts it: no turn to page 1 after
        // opening.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        // The picture spread needs two pages, and the copy and cut rows take the first one.
        QVERIFY(main != nullptr && main->GetContentCount() >= 2);
        OfferAllCommands();
        // A new album plays its music; the rows but one turn it off.
        CFlipdoc* document = m_Frame->BookDocument();
        QVERIFY(document != nullptr && document->m_Miscellaneous != nullptr);
        // Matches both "music" and "music, none". Only the exact "music" also gets a file below,
        // so the other row has the switch on with nothing to play.
        document->m_Miscellaneous->m_BackgroundMusic = scenario.startsWith(QLatin1String("music"));
        if (scenario == QLatin1String("music"))
            document->m_Miscellaneous->m_MusicFiles = {m_Dir->filePath(QStringLiteral("tune.wav"))};

        if (scenario == QLatin1String("pictures")) {
            // Counting from the front cover as page 0, the overview is 1 and the contents 2, so
            // the two pictures are pages 3 and 4.
            view->ResetToPage(3);
        } else if (scenario == QLatin1String("free-form and index")) {
            // The added c.ptk follows the two pictures as page 5, on the left, with the index
            // facing it as page 6. The checks below confirm this spread, since the expected states
            // mean nothing on another one.
            view->ResetToPage(5);
            auto* left = qobject_cast<CPluginPageWidget*>(view->LeftFacePageWidget());
            QVERIFY(left != nullptr && left->ContentUrl().endsWith(QLatin1String("/c.ptk")));
            auto* right = qobject_cast<CPluginPageWidget*>(view->RightFacePageWidget());
            QVERIFY(right != nullptr && right->PageFactory() != nullptr);
            QCOMPARE(right->PageFactory()->GetSupportedMime(), kIndexMediaType);
        } else if (scenario == QLatin1String("overview and contents")) {
            view->ResetToPage(1);
        } else if (scenario == QLatin1String("item clipboard")) {
            // The book stays on the front cover, so Paste is the only button this can change.
            g_pPtkClipBoard->setCopiedItem(SmallPictureItem());
        } else if (scenario == QLatin1String("copy list")) {
            CBatch::m_CopyList << main->GetContent(0);
        } else if (scenario == QLatin1String("cut list")) {
            CBatch::m_CutList << main->GetContent(0);
        } else if (scenario == QLatin1String("no switches")) {
            // The pointer is cleared along with the object, so the refresh meets a document
            // without switches and not a dangling pointer. The music button must then show 1.
            delete document->m_Miscellaneous;
            document->m_Miscellaneous = nullptr;
        } else if (scenario == QLatin1String("held switches")) {
            // As the switches' commands leave them while their switches are on.
            m_Frame->setToolBarState();
            // The refresh just before has enabled both buttons. Holding them must come after it,
            // so that the refresh under test finds them enabled and at 2.
            button(14)->setToolButton(2);
            button(15)->setToolButton(2);
        } else if (scenario == QLatin1String("switches on")) {
            // An album opened after another one closed: the buttons come
            // back active, the switches still on.
            m_Frame->m_SelectObjects = 1;
            // Disabled with state 2 still set, which is what separates this row from the held one.
            for (int number : {14, 15}) {
                button(number)->setToolButton(2);
                button(number)->setEnabled(false);
            }
        }
        if (view->LeftFacePageWidget() != nullptr || view->RightFacePageWidget() != nullptr)
            SettleFacePages();

        // The one call under test; everything before it only prepares the situation.
        m_Frame->setToolBarState();
        QCOMPARE(toolbarStates(), states);
        QList<bool> enabled;
        for (int state : states)
            enabled << (state != 0);
        QCOMPARE(toolbarEnabled(), enabled);
    }

    // Inserting a special page presents the book again at its front cover:
    // the page buttons then offer nothing there, as the Edit menu's Copy
    // does not.
    void insertingASpecialPageRefreshesThePageButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("overview") << QStringLiteral("overview");
        QTest::newRow("contents") << QStringLiteral("contents");
        QTest::newRow("index") << QStringLiteral("index");
    }

    void insertingASpecialPageRefreshesThePageButtons()
    {
        QFETCH(QString, kind);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Photos"), 4)));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        OfferAllCommands();
        CIndexOpf* album = m_Frame->m_pOpf;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        // The kind of page under test is first turned off in the album, so that the insert command
        // below has one to add.
        if (kind == QLatin1String("overview"))
            album->SetThumbnail(false, -1);
        else if (kind == QLatin1String("contents"))
            album->SetTocContent(false, -1);
        else
            album->SetIndexContent(false, -1);
        // A spread whose right page is a picture page: its buttons on.
        view->ResetToContent(QString(), album->GetMainContent()->GetContent(1), 0);
        SettleFacePages();
        m_Frame->setToolBarState();
        // Makes sure a page button is on beforehand; otherwise the checks after the insertion
        // would pass even if nothing had been refreshed.
        QVERIFY(button(6)->isEnabled());

        if (kind == QLatin1String("overview"))
            m_Frame->slotEditInsertOverviewPage();
        else if (kind == QLatin1String("contents"))
            m_Frame->slotEditInsertContentsPage();
        else
            m_Frame->slotEditInsertIndexPage();
        // No left page and the front cover on the right is how the closed book is presented.
        QVERIFY(view->LeftFacePageWidget() == nullptr);
        QCOMPARE(view->RightFacePageWidget()->Content(), album->GetFrontCover());
        // The test does not call setToolBarState() after the insertion, so these states must come
        // from the insert command itself.
        for (int number = 5; number <= 11; ++number) {
            QVERIFY2(!button(number)->isEnabled(), qPrintable(button(number)->m_Name));
            QCOMPARE(button(number)->m_State, 0);
        }
        // The menu's items are brought up to date for the present page before Copy is read.
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Edit")));
        QVERIFY(!m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Edit-Copy")))->isEnabled());
    }

    void selectObjectsSwitchAndItsMark()
    {
        QAction* item = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Edit-Select Objects")));
        QVERIFY(item != nullptr);
        // The switch must start off, as the steps below check each change from a known value.
        QCOMPARE(m_Frame->m_SelectObjects, 0);
        QVERIFY(!m_Frame->SelectObjects());

        // The button and the menu item turn the same switch; the button is
        // offered once an album is open.
        openAlbum();
        QVERIFY(button(15)->isEnabled());
        QTest::mouseClick(button(15), Qt::LeftButton);
        QVERIFY(m_Frame->SelectObjects());
        QVERIFY(item->isChecked());
        // Turning off through the menu what the button turned on shows that both act on one
        // switch, not on two that happen to agree.
        item->trigger();
        QVERIFY(!m_Frame->SelectObjects());
        QVERIFY(!item->isChecked());
    }

    void aPressShowsClickedOnlyOnMomentaryButtons_data()
    {
        QTest::addColumn<int>("number");
        // The state expected while the mouse button is down, which also picks the suffix: 2 gives
        // "_Clicked", 1 leaves "_Active".
        QTest::addColumn<int>("whileDown");
        QTest::newRow("New") << 1 << 2;
        QTest::newRow("CopyFrom") << 4 << 2;
        QTest::newRow("CopyL, half a tile") << 5 << 2;
        QTest::newRow("Paste") << 7 << 2;
        QTest::newRow("Overview") << 12 << 2;
        QTest::newRow("Burn") << 16 << 2;
        QTest::newRow("Audio") << 13 << 1;
        QTest::newRow("Autoflip") << 14 << 1;
        QTest::newRow("Select") << 15 << 1;
    }

    void aPressShowsClickedOnlyOnMomentaryButtons()
    {
        QFETCH(int, number);
        QFETCH(int, whileDown);
        // With the command unhooked, any change of state seen here comes from the button itself.
        CMacToolButton* target = isolated(number);
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        const QString downKey = target->m_Name + QLatin1String(toolbarSuffixes[whileDown]);

        QTest::mousePress(target, Qt::LeftButton);
        // Read between press and release, the only time when a momentary button shows its pressed
        // picture.
        QCOMPARE(target->m_State, whileDown);
        QVERIFY2(toolbarShows(target, toolbarPicture(downKey)), qPrintable(downKey));
        // The click belongs to the release, so none may have been counted yet.
        QCOMPARE(clicks.count(), 0);

        QTest::mouseRelease(target, Qt::LeftButton);
        // The switch buttons also end at 1: holding them at 2 is the work of their command, which
        // is unhooked here.
        QCOMPARE(target->m_State, 1);
        QVERIFY(toolbarShows(target, toolbarPicture(target->m_Name + QLatin1String("_Active"))));
        QCOMPARE(clicks.count(), 1);
    }

    void aHeldButtonComesBackHeldAfterAPress()
    {
        // A momentary button returns to the state it had, not to "_Active".
        CMacToolButton* target = isolated(16);
        target->setToolButton(2);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(target->m_State, 2);
        // Only the picture state becomes 0; the button is still enabled and takes the click. This
        // shows that the earlier state is restored whatever it was.
        target->setToolButton(0);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(target->m_State, 0);
    }

    void setToolButtonIgnoresUnknownStates()
    {
        CMacToolButton* target = button(2);
        const int kept = target->m_State;
        // The picture is kept apart from the state number, so both are compared to show that an
        // ignored call changes neither.
        const QImage before = target->m_CurrentPicture.toImage();
        // Valid states run from 0 to 2; -1 and 3 lie just outside at either end, and 1000 far
        // beyond.
        for (int state : {-1, 3, 1000}) {
            target->setToolButton(state);
            QCOMPARE(target->m_State, kept);
            QCOMPARE(target->m_CurrentPicture.toImage(), before);
        }
    }

    void overviewButtonReachesTheReceiver()
    {
        buildButtonsForRecorder();
        openAlbum();
        offer(12);
        QTest::mouseClick(button(12), Qt::LeftButton);
        QCOMPARE(m_Recorder->m_Calls, QStringList{QStringLiteral("FlipToOverview")});
        // After the release the momentary button is back at the state offer() gave it.
        QCOMPARE(button(12)->m_State, 1);
    }

    void aPressWhileAutoFlippingOnlyStopsIt_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("flipping");
        // Three places to press, each with flipping on and off, make six rows.
        for (const char* where : {"overview button", "toolbar free area", "status marks"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, flipping").arg(QLatin1String(where))))
                << QString::fromLatin1(where) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, not flipping").arg(QLatin1String(where))))
                << QString::fromLatin1(where) << false;
        }
    }

    void aPressWhileAutoFlippingOnlyStopsIt()
    {
        QFETCH(QString, where);
        QFETCH(bool, flipping);
        buildButtonsForRecorder();
        openAlbum();
        offer(12);
        if (flipping) {
            // Started through the window's own toggle, so that the flag and the held button agree
            // as they do in use.
            m_Frame->ToggleAutoFlipButton();
            QCOMPARE(m_Frame->m_AutoFlip, 1);
            QCOMPARE(button(14)->m_State, 2);
        }
        // Delivers what opening and toggling have queued, so that the counter made next sees only
        // events caused by the press.
        QCoreApplication::sendPostedEvents(m_Frame);
        WindowEventCounter switches(m_Frame, CustomEvent::SwitchAutoFlip);

        // The casts give the branches one common pointer type, which the conditional operator
        // needs.
        QWidget* target = where == QLatin1String("overview button") ? static_cast<QWidget*>(button(12))
                          : where == QLatin1String("toolbar free area") ? static_cast<QWidget*>(m_Frame->m_pToolBar)
                                                                        : m_Frame->m_pStatusWidget;
        // The click is sent straight to the chosen widget, so the toolbar itself receives it even
        // if a button lies at its middle.
        QTest::mouseClick(target, Qt::LeftButton);
        // The press asks for the switch through a posted event; without this delivery flipping
        // would still be on when it is checked.
        QCoreApplication::sendPostedEvents(m_Frame);

        QCOMPARE(m_Frame->m_AutoFlip, 0);
        QCOMPARE(button(14)->m_State, 1);
        QCOMPARE(switches.m_Count, flipping ? 1 : 0);
        // The command may arrive in just one of the six cases: the overview button pressed while
        // nothing is flipping. While flipping, the same press is used up by stopping it.
        const bool command = !flipping && target == button(12);
        QCOMPARE(m_Recorder->m_Calls.size(), command ? 1 : 0);
        // A press that only stopped the flipping must not leave the button looking pressed.
        QCOMPARE(button(12)->m_State, 1);

        // Once flipping is off the button works again.
        if (target == button(12) && flipping) {
            QTest::mouseClick(button(12), Qt::LeftButton);
            QCOMPARE(m_Recorder->m_Calls, QStringList{QStringLiteral("FlipToOverview")});
        }
    }

    void toggleAutoFlipHoldsItsButton()
    {
        // No album is open here; the flag and the button's state change together all the same.
        m_Frame->ToggleAutoFlipButton();
        QCOMPARE(m_Frame->m_AutoFlip, 1);
        QCOMPARE(button(14)->m_State, 2);
        m_Frame->ToggleAutoFlipButton();
        QCOMPARE(m_Frame->m_AutoFlip, 0);
        QCOMPARE(button(14)->m_State, 1);

        // Without its button the switch is left alone.
        m_Frame->m_ToolButtonList.remove(14);
        // Entry 14 is gone from the list, so the toggle finds no button to hold and the flag must
        // stay 0, where the second toggle left it.
        m_Frame->ToggleAutoFlipButton();
        QCOMPARE(m_Frame->m_AutoFlip, 0);
    }

    void aPressClosesAnOpenAnnotationEditorFirst()
    {
        CMacToolButton* target = isolated(1);
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        WindowEventCounter closes(m_Frame->m_pAnnoTool, CustomEvent::CloseAnnotationEditor);
        // Showing the tool is enough for the window to report that an annotation can be edited.
        m_Frame->m_pAnnoTool->show();
        QVERIFY(m_Frame->isAnnoEditable());

        QTest::mouseClick(target, Qt::LeftButton);
        // Unlike a press during automatic flipping, this one is not used up: the button's click
        // still goes through.
        QCOMPARE(clicks.count(), 1);
        // The close request is posted to the annotation tool, not to the window, so that is the
        // object whose events are delivered.
        QCoreApplication::sendPostedEvents(m_Frame->m_pAnnoTool);
        QCOMPARE(closes.m_Count, 1);
        QVERIFY(!m_Frame->isAnnoEditable());

        // Nothing to close: nothing is sent.
        QTest::mouseClick(target, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(m_Frame->m_pAnnoTool);
        // The count stays at 1 while the clicks rise to 2, which shows that the second press sent
        // no close request.
        QCOMPARE(closes.m_Count, 1);
        QCOMPARE(clicks.count(), 2);
    }

    void picturesHaveTheirSizesAndDistinctStates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const char* const halves[] = {"CopyL", "CopyR", "InsertL", "InsertR", "AnnotateL", "AnnotateR"};
        const char* const wholes[] = {"New",      "Open",  "Folder",   "CopyFrom", "Paste",
                                      "Overview", "Audio", "Autoflip", "Select",   "Burn"};
        for (const char* name : halves)
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(20, 40);
        for (const char* name : wholes)
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(40, 40);
    }

    void picturesHaveTheirSizesAndDistinctStates()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Sixteen buttons with three states each: 16 × 3 = 48. The total is exact, so an
        // additional picture in the list fails here too.
        QCOMPARE(g_intImageList.size(), 48);
        QImage states[3];
        for (int state = 0; state < 3; ++state) {
            const QString key = name + QLatin1String(toolbarSuffixes[state]);
            QVERIFY2(g_intImageList.contains(key), qPrintable(key));
            states[state] = toolbarPicture(key);
            QCOMPARE(states[state].size(), size);
        }
        const QImage& inactive = states[0];
        const QImage& active = states[1];
        const QImage& clicked = states[2];
        // The three comparisons cover every pair among the three pictures.
        QVERIFY(inactive != active && active != clicked && clicked != inactive);
        // Greyed when unavailable, coloured when available, darker when pressed.
        QVERIFY2(toolbarColourfulness(inactive) <= 4, qPrintable(QString::number(toolbarColourfulness(inactive))));
        // The measure is a maximum, so a single clearly coloured opaque pixel is enough; the grey
        // picture above may differ by at most 4.
        QVERIFY(toolbarColourfulness(active) >= 40);
        // The pressed picture must be darker by more than 20 of the 255 grey levels on average, so
        // a barely visible change does not pass.
        QVERIFY(toolbarMeanGrey(clicked) + 20.0 < toolbarMeanGrey(active));
        QVERIFY(toolbarMeanGrey(inactive) > toolbarMeanGrey(clicked));
    }

    void statusMarksUnderTheirPages_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::newRow("none") << false << false;
        QTest::newRow("left") << true << false;
        QTest::newRow("right") << false << true;
        QTest::newRow("both") << true << true;
    }

    void statusMarksUnderTheirPages()
    {
        QFETCH(bool, left);
        QFETCH(bool, right);
        CStatusWidget* marks = m_Frame->m_pStatusWidget;
        QVERIFY(marks);
        QCOMPARE(marks->parentWidget(), m_Frame->statusBar());
        QCOMPARE(marks->m_pOwner, m_Frame);
        // Clear when made.
        QCOMPARE(marks->m_LeftMark, 0);
        QCOMPARE(marks->m_RightMark, 0);
        const QImage mark = marks->m_MarkPicture.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(mark.size(), QSize(16, 16));

        m_Frame->resize(800, 600);
        // Shown and exposed first, so that the status bar has given the marks' widget its real
        // width before positions are worked out.
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        marks->SetMarks(left, right);
        QCOMPARE(marks->m_LeftMark, left ? 1 : 0);
        QCOMPARE(marks->m_RightMark, right ? 1 : 0);
        // Under the middles of the two pages, the right one drawn off the
        // quarter line by its own width and a gap.
        QVERIFY(marks->height() >= 16);
        // Whole-number division, as the mark positions need. At a width of 800 the quarter is 200,
        // the left mark starts at 200 and the right one at 600 - 16 - 4 = 580.
        const int quarter = marks->width() / 4;
        const QPoint leftAt(quarter, 0);
        const QPoint rightAt(3 * quarter - 16 - 4, 0);
        // Compared with the flag, not just required to be true, so a mark drawn without being
        // asked for fails as well.
        QCOMPARE(toolbarShows(marks, mark, leftAt), left);
        QCOMPARE(toolbarShows(marks, mark, rightAt), right);
    }

    void statusMarksAtTheQuarterLines_data()
    {
        QTest::addColumn<int>("width");
        // 400 / 4 = 100, so the marks start at 100 and at 3 × 100 - 16 - 4 = 280.
        QTest::newRow("400 pixels") << 400;
        // 402 / 4 also gives 100, so both marks stay where they were. Taking three quarters of the
        // width before rounding would give 301 and put the right mark at 281.
        QTest::newRow("402 pixels, the quarter rounded down") << 402;
    }

    void statusMarksAtTheQuarterLines()
    {
        QFETCH(int, width);
        // A 16-pixel mark of opaque and transparent pixels on a widget of a
        // colour the mark does not use.
        QImage mark(16, 16, QImage::Format_ARGB32);
        // A new image holds undefined pixels, so it is cleared before the pattern is drawn.
        mark.fill(Qt::transparent);
        // Every third pixel along a row is opaque, starting one pixel earlier in each next row. A
        // mark drawn one pixel too far left or right no longer matches.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x + y) % 3 == 0)
                    mark.setPixel(x, y, qRgb(200, 30, 30));
        const QRgb background = qRgb(20, 120, 220);
        // Made without a parent, so the test alone decides the widget's size and colours.
        CStatusWidget marks(nullptr, nullptr);
        QPalette palette = marks.palette();
        palette.setColor(QPalette::Window, QColor(background));
        marks.setPalette(palette);
        // The fill uses the palette's Window colour, which gives every pixel outside the marks a
        // known value.
        marks.setAutoFillBackground(true);
        marks.SetMarkPicture(QPixmap::fromImage(mark));
        marks.setFixedSize(width, 16);
        marks.SetMarks(true, true);

        // Each pixel shows the mark where it is opaque and the background
        // everywhere else, so the marks lie at x = 100 and x = 280.
        const QImage shown = marks.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(width, 16));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < width; ++x) {
                // For row 0, x = 103 is pixel 3 of the left mark, which is opaque, so red is
                // expected; x = 101 is pixel 1, transparent, so the background stays. At x = 283
                // the right mark gives red again.
                QRgb expected = background;
                for (int at : {100, 280}) {
                    if (x >= at && x < at + 16 && qAlpha(mark.pixel(x - at, y)) == 255)
                        expected = mark.pixel(x - at, y);
                }
                QVERIFY2(shown.pixel(x, y) == expected, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
};

BREVADO_TEST_CLASS(TestMainToolbar)

#include "tst_maintoolbar.moc"
