#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CustomEvents.h"
#include "document/IAlbumWindow.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CDragFiles.h"
#include "pagekinds/CGCToolTip.h"
#include "pagekinds/CIdxDragEnterWidget.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/CLineEdit.h"

namespace {

// Rows of lines (mode 0) or a row of thumbnails (mode 1); the rename field
// goes over the entry as the list kinds place it.
class IdxTestEntry : public CIdxObject
{
public:
    // The mode is what DragMode hands back, and it decides where the drop marker stands: under the
    // entry for 0, at its right side for 1.
    IdxTestEntry(IContent* content, QWidget* parent, int mode) : CIdxObject(content, parent), m_Mode(mode) {}

    void EditRename() override
    {
        m_pLineEdit->setGeometry(x(), y(), width(), height());
        m_pLineEdit->show();
        // The focus tests ask the field for hasFocus right after it opens, so the field has to
        // take the keyboard here.
        m_pLineEdit->setFocus();
    }
    int DragMode() override { return m_Mode; }
    // Counts the calls that follow a rename. The tests expect 1 after a committed name and 0 after
    // a refused or abandoned one.
    void Rename() override { ++m_Renamed; }
    void Rotate(int /*turnedDegrees*/) override {}
    bool HandleMouseMove(QMouseEvent* e) override
    {
        // Counts before handing on, so a move that reaches the entry is seen whatever the base
        // class answers.
        ++m_Moves;
        return CIdxObject::HandleMouseMove(e);
    }

    int m_Mode;
    int m_Renamed = 0;
    int m_Moves = 0;
};

// The index page's widget: no cutting or pasting from its menu.
class IdxNoDropsWidget : public CIdxWidget
{
public:
    using CIdxWidget::CIdxWidget;
    bool doesAcceptDrops() override { return false; }
};

// The page commands as the menu reaches them, every one carried out: each
// slot notes its name.
class IdxRecordingMenu : public CRepMenu
{
public:
    // Says yes to any command, so the enabled states the menu tests see come from the selection
    // and the cut list and not from the receiver.
    bool Serves(const QString& /*command*/) const override { return true; }
    void PreviewPlay() override { m_Calls << QStringLiteral("PreviewPlay"); }
    void Information() override { m_Calls << QStringLiteral("Information"); }
    void FlipToFrontCover() override { m_Calls << QStringLiteral("FlipToFrontCover"); }
    void FlipToBackCover() override { m_Calls << QStringLiteral("FlipToBackCover"); }
    void FlipToOverview() override { m_Calls << QStringLiteral("FlipToOverview"); }
    void FlipToContent() override { m_Calls << QStringLiteral("FlipToContent"); }
    void FlipToFirstPage() override { m_Calls << QStringLiteral("FlipToFirstPage"); }
    void FlipToIndex() override { m_Calls << QStringLiteral("FlipToIndex"); }
    void CutPage() override { m_Calls << QStringLiteral("CutPage"); }
    void CutSelection() override { m_Calls << QStringLiteral("CutSelection"); }
    void CutPaste() override { m_Calls << QStringLiteral("CutPaste"); }
    void DeletePage() override { m_Calls << QStringLiteral("DeletePage"); }
    void MovePage() override { m_Calls << QStringLiteral("MovePage"); }
    // The odd text marks a call that should not happen: the menu's "Rename" belongs to the list
    // widget, so this string must not show up among the noted calls.
    void EditRename() override { m_Calls << QStringLiteral("receiver EditRename"); }
    void Left90() override { m_Calls << QStringLiteral("Left90"); }
    void Right90() override { m_Calls << QStringLiteral("Right90"); }
    void By180() override { m_Calls << QStringLiteral("By180"); }
    void OtherAngle() override { m_Calls << QStringLiteral("OtherAngle"); }
    void SizeChange() override { m_Calls << QStringLiteral("SizeChange"); }
    void PrintPage() override { m_Calls << QStringLiteral("PrintPage"); }
    void BatchSelect() override { m_Calls << QStringLiteral("BatchSelect"); }
    void BatchDeselect() override { m_Calls << QStringLiteral("BatchDeselect"); }
    void SelectAll() override { m_Calls << QStringLiteral("SelectAll"); }
    void DeselectAll() override { m_Calls << QStringLiteral("DeselectAll"); }

    QStringList m_Calls;
};

// Stands in as the album window and keeps each value passed to setModified. Comparing with a list
// holding one true therefore checks both that the album was marked as changed and that it happened
// once.
class IdxRecordingWindow : public IAlbumWindow
{
public:
    QString AlbumPath() const override { return QString(); }
    bool HasBookView() const override { return true; }
    CFlipdoc* BookDocument() const override { return nullptr; }
    void setModified(bool modified) override { m_Modified << modified; }

    QList<bool> m_Modified;
};

// "path/text" for each item, "(off)" after a disabled one, "-" for a
// separator.
QStringList idxMenuItems(const QMenu* menu, const QString& prefix = QString())
{
    QStringList items;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        // Separators are sorted out first, since they carry no text worth showing. A submenu adds
        // no line of its own; its text becomes the prefix of its items, so a disabled "Paste"
        // inside "Edit" comes out as "Edit/Paste (off)".
        if (action->isSeparator())
            items << prefix + QStringLiteral("-");
        else if (action->menu() != nullptr)
            items << idxMenuItems(action->menu(), prefix + action->text() + QStringLiteral("/"));
        else
            items << prefix + action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return items;
}

// Flattens the menu depth first, in the order shown, leaving out separators and the submenus' own
// actions. Positions in the result can be counted on: two top-level items and six under "Flip To"
// come first, so index 8 is the first item of "Edit".
QList<QAction*> idxCommandActions(const QMenu* menu)
{
    QList<QAction*> found;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->menu() != nullptr)
            found << idxCommandActions(action->menu());
        else if (!action->isSeparator())
            found << action;
    }
    return found;
}

} // namespace

// The book view the list pages lie on: it names the two face pages and notes
// the events the list pages post to it and the presses they pass on.
class IdxTestView : public QWidget, public IFacePageWidgets
{
    Q_OBJECT
    Q_INTERFACES(IFacePageWidgets)

public:
    CPageWidget* LeftFacePageWidget() const override { return m_LeftFace; }
    CPageWidget* RightFacePageWidget() const override { return m_RightFace; }

    // Plain pointers to pages that the fixture owns. A test that replaces or adds a page has to
    // set them again, because the list widgets find their facing page through them.
    CPageWidget* m_LeftFace = nullptr;
    CPageWidget* m_RightFace = nullptr;
    // Event type and text, in order of arrival. Events are noted on delivery and not on posting,
    // so the list stays empty until the event loop has run.
    QList<QPair<int, QString>> m_Events;
    int m_Presses = 0;
    int m_Moves = 0;

protected:
    void customEvent(QEvent* event) override
    {
        // An event that is no CCustomEvent is still noted, with an empty text, so unexpected
        // events also change the count.
        const auto* text = dynamic_cast<const CCustomEvent*>(event);
        m_Events << qMakePair(int(event->type()), text != nullptr ? text->m_Text : QString());
    }
    // Reached when the list widget does not keep a press for itself: Qt passes an ignored mouse
    // event on to the parent, and makeList makes this view the parent.
    void mousePressEvent(QMouseEvent*) override { ++m_Presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++m_Moves; }
};

// The list-page base: its entries' hit test, presses, clicks and drags, the
// rename field, the entry menu, the tool tip, the drop marker and dropped
// picture files.
class TstIdxWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hitTestIsStrict_data();
    void hitTestIsStrict();
    void pressSelectsAndShiftToggles();
    void rightPressIsTakenByTheFirstEntry();
    void clickPostsThePageNumber();
    void clickTolerance_data();
    void clickTolerance();
    void dragStartsBeyondSevenSquarePixels_data();
    void dragStartsBeyondSevenSquarePixels();
    void namesAndMeasures_data();
    void namesAndMeasures();

    void renameRefusesForbiddenKeys();
    void renameCommitsOnThePressOrDeactivation();
    void renameCommitRefusesForbiddenPastedText();
    void losingFocusRenamesNothing();
    void pressBesideTheEntriesCommitsInAFocusedBook();

    void menuFollowsTheSelection_data();
    void menuFollowsTheSelection();
    void menuItemsCallTheirCommands();
    void aPageGoneWhileItsMenuIsOpen();
    void menuWithoutReceiver();
    void toolTipShowsThePathOverTheEntry();

    void internalDropReorders_data();
    void internalDropReorders();
    void dropOnNoEntryChangesNothing();
    void dropOnTheFacingListPage();
    void dropOverAFacingPageOfAnotherKind();
    void markerStandsAtTheEntry();
    void markerOutlivesItsListWidget();
    void droppedFilesAreListed();
    void foreignDataIsRefused();

private:
    CIdxWidget* makeList(std::unique_ptr<CPageWidget>& page, int x, bool noDrops = false);
    // Entries named by letters, each a page file in the sandbox numbered
    // from firstPage on.
    QList<IdxTestEntry*> addEntries(CIdxWidget* list, const QString& letters, int mode = 0, int firstPage = 1);
    QString order() const;
    QList<IContent*> contents(const QString& letters) const;
    IContent* content(QChar letter) const;
    void openMenu(CIdxWidget* list, CIdxObject* entry);
    // Sends a move with the left button held. The event is built by hand because QTest::mouseMove
    // takes no modifiers, and some drag tests need them.
    static void move(QWidget* widget, QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier);
    // An entry's rect is in the list widget's coordinates, so its centre serves directly as an
    // event position there. The second row, 10, 40, 200 by 25, gives (109, 52).
    static QPoint centre(const CIdxObject* entry) { return entry->rect().center(); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<IdxTestView> m_View;
    std::unique_ptr<CPageWidget> m_LeftPage;
    std::unique_ptr<CPageWidget> m_RightPage;
    // Not owned here: the widget goes when m_LeftPage is reset, and this pointer is not cleared
    // then. A test that drops the left page must not use it afterwards.
    CIdxWidget* m_Left = nullptr;
    std::unique_ptr<QMenu> m_Menu;
    std::unique_ptr<IdxRecordingMenu> m_Receiver;
    // Lives as long as the test object, so its address stays the same from test to test; init
    // empties it by assignment.
    IdxRecordingWindow m_Window;
    // Root of the page order. The fixture holds one reference from init to cleanup.
    CContent* m_Main = nullptr;
    // The nodes that addEntries made, for finding them by letter. It owns nothing, so a node that
    // is destroyed during a test has to be taken out here first.
    QList<CContentUrl*> m_Nodes;
    // The drop source found at the start of a test, put back by cleanup, since
    // foreignDataIsRefused swaps it.
    CIdxWidget::DropSource m_SavedDropSource = nullptr;
};

// Brings the static state to a known start and then builds the scene. The order matters in two
// places: the menu and the view must exist before makeList, which hands the one to the list widget
// and the other its children, and the left page must exist before the view is told about it.
void TstIdxWidget::init()
{
    CBatch::Clear();
    CDragFiles::m_FileList.clear();
    CMacCursor::CreateState();
    TestSupport::prompter().reset();
    // Saved before a test body can change it, so that cleanup has the real one to put back.
    m_SavedDropSource = CIdxWidget::m_DropSource;
    // Throws away what the previous test noted, before the window is registered again.
    m_Window = IdxRecordingWindow();
    SetAlbumWindow(&m_Window);
    m_Receiver = std::make_unique<IdxRecordingMenu>();
    CApplication::m_RepMenu = m_Receiver.get();
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());

    m_Main = new CContent(QStringLiteral("main"), nullptr);
    m_Main->_AddRef();
    m_Menu = std::make_unique<QMenu>();
    m_View = std::make_unique<IdxTestView>();
    m_View->resize(660, 240);
    m_Left = makeList(m_LeftPage, 0);
    m_View->m_LeftFace = m_LeftPage.get();
    m_View->show();
}

// Takes the scene down in an order that leaves no static pointer to something already destroyed:
// the album window and the menu receiver are unregistered as well as the lists emptied.
void TstIdxWidget::cleanup()
{
    m_Menu->hide();
    // The pages go before the view. The list widgets are the view's children in Qt's sense, so a
    // view destroyed first would delete them while the pages still stood.
    m_LeftPage.reset();
    m_RightPage.reset();
    m_View.reset();
    m_Menu.reset();
    // Emptied before the root is released, because the pointers in it are of no use once the nodes
    // may be gone.
    m_Nodes.clear();
    m_Main->_Release();
    m_Main = nullptr;
    // The drop marker is shared by the list widgets and survives them without a parent, so nothing
    // else in the scene deletes it. The check after it makes sure that the next test starts
    // without an old marker.
    CIdxWidget::DeleteDragEnterWidget();
    QVERIFY(CIdxWidget::m_IdxDragEnterWidget.isNull());
    CIdxWidget::m_DropSource = m_SavedDropSource;
    // Cleared before the receiver is destroyed, so the static pointer does not outlive what it
    // points to.
    CApplication::m_RepMenu = nullptr;
    m_Receiver.reset();
    SetAlbumWindow(nullptr);
    CBatch::Clear();
    CDragFiles::m_FileList.clear();
    CMacCursor::UnsetCursor();
    CMacCursor::DestroyState();
    m_Dir.reset();
}

// Builds a page and the list widget on it, and returns the list widget while the caller's pointer
// keeps the page. Each widget is 320 by 240: with x = 0 for the left page and 330 for the right
// one, a gap of 10 pixels lies between them in the 660 pixel wide view.
CIdxWidget* TstIdxWidget::makeList(std::unique_ptr<CPageWidget>& page, int x, bool noDrops)
{
    page = std::make_unique<CPageWidget>(nullptr, 0);
    CIdxWidget* list = noDrops ? new IdxNoDropsWidget(page.get()) : new CIdxWidget(page.get());
    // The list has to be a child of the view for presses to be passed on and for coordinates to
    // map between the two pages. Qt hides a widget when its parent changes, hence the show()
    // further down.
    list->setParent(m_View.get());
    list->setGeometry(x, 0, 320, 240);
    // Left and right list share the one menu, as only one is open at a time.
    list->m_Popup = m_Menu.get();
    list->show();
    return list;
}

// Makes one file, one node and one entry for each letter and appends them in the order of the
// string, so a second call continues the same page order: "AB" on the left and "CD" on the right
// give "ABCD". Page numbers count from firstPage within each call.
QList<IdxTestEntry*> TstIdxWidget::addEntries(CIdxWidget* list, const QString& letters, int mode, int firstPage)
{
    QList<IdxTestEntry*> entries;
    for (int i = 0; i < letters.size(); ++i) {
        const QString path = m_Dir->filePath(letters.at(i) + QStringLiteral(".jpg"));
        // The file has to exist, since the rename tests look for it on disk under its old and its
        // new name.
        TestSupport::writeFile(path, QByteArray("x"));
        auto* node = new CContentUrl(path, QString(), path, QStringLiteral("application/x-ptk"), QString(), nullptr);
        m_Main->AddContent(node, false);
        // This is the number a click sends to the book: with firstPage 12 the first entry posts
        // "12".
        node->setAuxData(firstPage + i);
        m_Nodes << node;
        auto* entry = new IdxTestEntry(node, list, mode);
        // Rows are 25 high and start every 30 pixels, thumbnails are 40 wide and start every 50,
        // so gaps remain where no entry is hit. The second row covers y from 40 to 64, the second
        // thumbnail x from 60 to 99.
        if (mode == 0)
            entry->setGeometry(10, 10 + 30 * i, 200, 25);
        else
            entry->setGeometry(10 + 50 * i, 10, 40, 60);
        list->m_ChildList << entry;
        entries << entry;
    }
    return entries;
}

// Spells the page order from the root content and not from the entries, so a reorder shows even
// though the entries are not rebuilt. It takes whole base names: after a rename to "Beach day.jpg"
// that page adds "Beach day".
QString TstIdxWidget::order() const
{
    QString letters;
    for (int i = 0; i < m_Main->GetContentCount(); ++i)
        letters += QFileInfo(UrlOf(m_Main->GetContent(i))).completeBaseName();
    return letters;
}

// Finds a node by the base name of its present file, not by the letter it was made with. Once page
// B has been renamed, asking for 'B' gives nullptr.
IContent* TstIdxWidget::content(QChar letter) const
{
    for (CContentUrl* node : m_Nodes) {
        if (QFileInfo(node->getUrl()).completeBaseName() == QString(letter))
            return node;
    }
    return nullptr;
}

// Keeps the order of the letters, which matters because the batch lists are compared element by
// element. An unknown letter adds a nullptr and is not skipped.
QList<IContent*> TstIdxWidget::contents(const QString& letters) const
{
    QList<IContent*> found;
    for (const QChar letter : letters)
        found << content(letter);
    return found;
}

// Sends the context menu event and returns with the menu still open. The list widget remembers the
// entry, and its EditRename then works on that one, which is why the rename tests open the menu
// and hide it at once.
void TstIdxWidget::openMenu(CIdxWidget* list, CIdxObject* entry)
{
    const QPoint p = centre(entry);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, list->mapToGlobal(p));
    QCoreApplication::sendEvent(list, &event);
}

void TstIdxWidget::move(QWidget* widget, QPoint p, Qt::KeyboardModifiers keys)
{
    // In a move event the button is NoButton and the held button stands among the buttons; the
    // list widget sees a drag only in the latter.
    QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(widget->mapToGlobal(p)), Qt::NoButton,
                      Qt::LeftButton, keys);
    QCoreApplication::sendEvent(widget, &event);
}

// ---------------------------------------------------------------------------
// Entries

void TstIdxWidget::hitTestIsStrict_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("left column") << QPoint(10, 21) << false;
    QTest::newRow("right column") << QPoint(110, 21) << false;
    QTest::newRow("bottom row") << QPoint(11, 50) << false;
    QTest::newRow("top row") << QPoint(11, 20) << false;
    QTest::newRow("one pixel inside") << QPoint(11, 21) << true;
    QTest::newRow("far corner inside") << QPoint(109, 49) << true;
}

void TstIdxWidget::hitTestIsStrict()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);

    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A")).first();
    // Overrides the place addEntries chose, so that the points of the data rows fit.
    entry->setGeometry(10, 20, 100, 30);
    QCOMPARE(entry->isMouseIn(point), inside);
    QCOMPARE(m_Left->getObjFromPos(point) == entry, inside);

    // A left press there makes the page current only when it is inside.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(CBatch::m_CurSelectedContent == entry->m_pContent, inside);
    // A press that hits no entry must be passed on to the book view, one that hits must not.
    QCOMPARE(m_View->m_Presses, inside ? 0 : 1);
}

void TstIdxWidget::pressSelectsAndShiftToggles()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    const QPoint b = centre(entries.at(1));

    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(CBatch::m_CurSelectedContent, content('B'));
    QVERIFY(CBatch::m_BatchSelected.isEmpty());

    // The same press three times: B goes into the batch, out of it and in again. It stays in for
    // the checks that follow.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::ShiftModifier, b);
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("B")));
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::ShiftModifier, b);
    QVERIFY(CBatch::m_BatchSelected.isEmpty());
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::ShiftModifier, b);
    QVERIFY(entries.at(1)->getBatchSelected());

    // Shift with Control only selects; adding twice keeps one.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, centre(entries.at(0)));
    QCOMPARE(CBatch::m_CurSelectedContent, content('A'));
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("B")));
    // Called directly to show that the batch holds a page once at most, and that taking out A,
    // which is not in it, leaves B alone.
    entries.at(1)->HandleOnBatchClick(entries.at(1));
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("B")));
    entries.at(0)->HandleOnDeBatchClick(entries.at(0));
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("B")));

    // Beside every entry the press clears the page and goes to the book.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    QCOMPARE(m_View->m_Presses, 1);
}

// Unlike a left press beside the entries, a right press there does not reach the book. A is made
// current beforehand so that the clearing can be seen.
void TstIdxWidget::rightPressIsTakenByTheFirstEntry()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    CBatch::m_CurSelectedContent = content('A');
    QTest::mousePress(m_Left, Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    QCOMPARE(m_View->m_Presses, 0);
    QVERIFY(CBatch::m_BatchSelected.isEmpty());
}

void TstIdxWidget::clickPostsThePageNumber()
{
    // Numbering starts at 12 so that the number in the event can only be the page number and not a
    // position in the list.
    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A"), 0, 12).first();
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, centre(entry));
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, centre(entry));
    // Posted: the book turns only after the release has been handled.
    QVERIFY(m_View->m_Events.isEmpty());
    QTRY_COMPARE(m_View->m_Events.size(), 1);
    QCOMPARE(m_View->m_Events.first(), qMakePair(int(CustomEvent::FlipToPageText), QStringLiteral("12")));
    // Keeps watching for a while after the first event, since a second one would arrive later and
    // a single comparison would miss it.
    QVERIFY(TestSupport::staysTrueFor([this] { return m_View->m_Events.size() == 1; }, 50));
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
}

// A click allows up to 2 pixels on each axis, measured separately, so (2, 2) still clicks and (3,
// 0) does not. This is another measure than the drag's, for which (2, 2) is already far enough; no
// move is sent here, so no drag gets in the way.
void TstIdxWidget::clickTolerance_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<bool>("clicks");
    QTest::newRow("2 px each way") << QPoint(2, 2) << int(Qt::NoModifier) << false << true;
    QTest::newRow("2 px back") << QPoint(-2, -2) << int(Qt::NoModifier) << false << true;
    QTest::newRow("3 px right") << QPoint(3, 0) << int(Qt::NoModifier) << false << false;
    QTest::newRow("3 px down") << QPoint(0, 3) << int(Qt::NoModifier) << false << false;
    QTest::newRow("leave between") << QPoint(0, 0) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Control and Meta") << QPoint(0, 0) << int(Qt::ControlModifier | Qt::MetaModifier) << false
                                      << false;
}

void TstIdxWidget::clickTolerance()
{
    QFETCH(QPoint, offset);
    QFETCH(int, keys);
    QFETCH(bool, leave);
    QFETCH(bool, clicks);

    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A")).first();
    const QPoint p = centre(entry);
    const auto modifiers = Qt::KeyboardModifiers(keys);
    QTest::mousePress(m_Left, Qt::LeftButton, modifiers, p);
    if (leave) {
        // The pointer leaves and the release comes back to the very same spot, so only the leaving
        // can cancel the click.
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(m_Left, &left);
    }
    QTest::mouseRelease(m_Left, Qt::LeftButton, modifiers, p + offset);
    // The page turn is posted, so without this the count would be 0 in the rows that do click as
    // well.
    QCoreApplication::processEvents();
    QCOMPARE(m_View->m_Events.size(), clicks ? 1 : 0);
    // Control with Meta goes to the book view without reaching an entry.
    QCOMPARE(m_View->m_Presses, keys != int(Qt::NoModifier) ? 1 : 0);
}

// The measure is the squared distance from the press: (2, 2) gives 8 and (3, 0) gives 9, which
// drag, while (2, 1) and (1, 2) give 5, which do not. No whole-pixel offset gives 6 or 7, so the
// rows stand directly on either side of the limit. (5, 5) gives 50 and is held back by Shift
// alone.
void TstIdxWidget::dragStartsBeyondSevenSquarePixels_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("drags");
    QTest::newRow("(2, 2)") << QPoint(2, 2) << int(Qt::NoModifier) << true;
    QTest::newRow("(3, 0)") << QPoint(3, 0) << int(Qt::NoModifier) << true;
    QTest::newRow("(2, 1)") << QPoint(2, 1) << int(Qt::NoModifier) << false;
    QTest::newRow("(1, 2)") << QPoint(1, 2) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift held") << QPoint(5, 5) << int(Qt::ShiftModifier) << false;
}

void TstIdxWidget::dragStartsBeyondSevenSquarePixels()
{
    QFETCH(QPoint, offset);
    QFETCH(int, keys);
    QFETCH(bool, drags);

    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A")).first();
    const QPoint p = centre(entry);
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, p);
    // Only this move carries the modifier; the press is a plain one, so the batch is not touched
    // in the Shift row.
    move(m_Left, p + offset, Qt::KeyboardModifiers(keys));
    QCOMPARE(m_Left->m_Dragging != 0, drags);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, drags ? -19697 : 0);
    // A modifier keeps the move from everything: no hover, nothing passed on.
    const bool shift = keys != int(Qt::NoModifier);
    // Three outcomes: a move that starts a drag is used up by it, a move with Shift is dropped,
    // and a short plain move reaches both the entry and the book view once.
    QCOMPARE(entry->m_Moves, drags || shift ? 0 : 1);
    QCOMPARE(m_View->m_Moves, drags || shift ? 0 : 1);

    // The drag ends with the release, and its cursor with it.
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, p + offset);
    QCOMPARE(m_Left->m_Dragging, 0);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
}

// The name is what stands before the last dot: "beach.day.jpg" gives "beach.day". For ".hidden"
// the last dot is the first character, so nothing is left.
void TstIdxWidget::namesAndMeasures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("last extension only") << QStringLiteral("/a/b/beach.day.jpg") << QStringLiteral("beach.day");
    QTest::newRow("hidden file") << QStringLiteral("/a/.hidden") << QString();
    QTest::newRow("no extension") << QStringLiteral("/a/photo") << QStringLiteral("photo");
    QTest::newRow("not ASCII") << QStringLiteral("/a/Ålesund.jpg") << QStringLiteral("Ålesund");
    QTest::newRow("no URL") << QString() << QString();
}

void TstIdxWidget::namesAndMeasures()
{
    QFETCH(QString, url);
    QFETCH(QString, name);

    auto* node = new CContentUrl(url, QString(), url, QStringLiteral("application/x-ptk"), QString(), nullptr);
    m_Main->AddContent(node, false);
    IdxTestEntry entry(node, m_Left, 0);
    QCOMPARE(entry.getUrl(), url.isNull() ? QStringLiteral("") : url);
    QCOMPARE(entry.getName(), name.isNull() ? QStringLiteral("") : name);
    // An entry without content has to answer too: page number 0 and an empty name.
    IdxTestEntry none(nullptr, m_Left, 0);
    QCOMPARE(none.GetPageNo(), 0);
    QCOMPARE(none.getName(), QString());

    QFont font = m_Left->font();
    const QString text = QStringLiteral("a long line of text that will not fit");
    // The limit given is an upper bound for the measured width: the long text stays within 20
    // pixels, and with room for 2000 it takes more than 20, so the first result came from the
    // limit and not from a short text.
    QVERIFY(CIdxObject::GetStrRect(text, 20, font).width() <= 20);
    QVERIFY(CIdxObject::GetStrRect(text, 2000, font).width() > 20);
}

// ---------------------------------------------------------------------------
// Renaming

void TstIdxWidget::renameRefusesForbiddenKeys()
{
    m_View->activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, and the last check of this
    // test asks for the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    // Both pages are selected so that it can be seen that only the renamed one leaves the batch.
    CBatch::m_BatchSelected = contents(QStringLiteral("AB"));
    openMenu(m_Left, entries.at(1));
    m_Menu->hide();
    m_Left->EditRename();
    // Renaming takes the page out of the batch.
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("A")));
    QLineEdit* field = m_Left->m_pLineEdit;
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), QStringLiteral("B"));

    // The three keys go one by one through the field's key filter. The slash is swallowed with one
    // message, and the field stays open with the focus, so the following B still lands in it:
    // "ab".
    field->clear();
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Slash, Qt::NoModifier);
    QTest::keyClick(field, Qt::Key_B);

    const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().title, QStringLiteral("Brevado Orbis"));
    QCOMPARE(calls.first().text, QStringLiteral("\\ / : * ? \" < > | cannot appeared in file name."));
    QCOMPARE(field->text(), QStringLiteral("ab"));
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus());
}

// An open field is committed by the next press on the list or by ProcessDeactive. The typed text
// replaces the base name only: "Beach day" turns B.jpg into "Beach day.jpg", on disk as well as in
// the node's URL.
void TstIdxWidget::renameCommitsOnThePressOrDeactivation()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    IdxTestEntry* b = entries.at(1);
    openMenu(m_Left, b);
    m_Menu->hide();
    m_Left->EditRename();
    m_Left->m_pLineEdit->setText(QStringLiteral("Beach day"));

    // The press only commits; its release clicks nothing.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, centre(entries.at(0)));
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, centre(entries.at(0)));
    QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("Beach day.jpg"))));
    QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("B.jpg"))));
    QCOMPARE(UrlOf(b->m_pContent), m_Dir->filePath(QStringLiteral("Beach day.jpg")));
    QCOMPARE(b->m_Renamed, 1);
    QVERIFY(!m_Left->m_pLineEdit->isVisible());
    // Delivers what the release might have posted; otherwise the empty list would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(m_View->m_Events.isEmpty());
    QCOMPARE(m_View->m_Presses, 0);

    // Leaving the page commits too, once.
    openMenu(m_Left, entries.at(0));
    m_Menu->hide();
    m_Left->EditRename();
    m_Left->m_pLineEdit->setText(QStringLiteral("Alpha"));
    // ProcessDeactive answers 1 when it found an open field and 0 when there was none, so the
    // second call does nothing and the count of renames stays at 1.
    QCOMPARE(m_Left->ProcessDeactive(), 1);
    QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("Alpha.jpg"))));
    QCOMPARE(entries.at(0)->m_Renamed, 1);
    QCOMPARE(m_Left->ProcessDeactive(), 0);
    QVERIFY(TestSupport::prompter().calls().isEmpty());
}

void TstIdxWidget::renameCommitRefusesForbiddenPastedText()
{
    IdxTestEntry* a = addEntries(m_Left, QStringLiteral("A")).first();
    openMenu(m_Left, a);
    m_Menu->hide();
    m_Left->EditRename();
    // Pasted text never passes the key filter.
    m_Left->m_pLineEdit->setText(QStringLiteral("x:y"));
    // Again 1, although the name is refused: the answer tells that a field was open, not that the
    // rename went through.
    QCOMPARE(m_Left->ProcessDeactive(), 1);

    QCOMPARE(TestSupport::prompter().calls().size(), 1);
    QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Brevado Orbis"));
    QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("A.jpg"))));
    // Lists the whole sandbox, so neither a renamed file nor a stray new one can go unnoticed.
    QCOMPARE(QDir(m_Dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("A.jpg")});
    QCOMPARE(a->m_Renamed, 0);
    // The field stays open with the refused text, so the user can correct it.
    QVERIFY(m_Left->m_pLineEdit->isVisible());
    QCOMPARE(m_Left->m_pLineEdit->text(), QStringLiteral("x:y"));
}

// When the field loses the focus it closes and the typed name is dropped. That is the opposite of
// a press on the list, which commits, so the two ways of closing must be kept apart.
void TstIdxWidget::losingFocusRenamesNothing()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    openMenu(m_Left, entries.at(0));
    m_Menu->hide();
    m_Left->EditRename();
    m_Left->m_pLineEdit->setText(QStringLiteral("Other"));
    // Sent by hand, so the test does not depend on the window being active.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(m_Left->m_pLineEdit, &out);
    QVERIFY(!m_Left->m_pLineEdit->isVisible());

    // The next press is an ordinary one again.
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, centre(entries.at(1)));
    QCOMPARE(CBatch::m_CurSelectedContent, content('B'));
    QCOMPARE(m_Left->ProcessDeactive(), 0);
    QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("A.jpg"))));
    QCOMPARE(entries.at(0)->m_Renamed, 0);
}

// The book view takes the focus on a click, as the program's does: the
// toolkit hands it over before the press arrives, and the press must still
// find the field open and commit it.
void TstIdxWidget::pressBesideTheEntriesCommitsInAFocusedBook()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    openMenu(m_Left, entries.at(1));
    m_Menu->hide();
    // With this policy the press moves the focus to the book, so the field gets its focus-out
    // before the list widget sees the press. The other rename tests leave the policy alone and
    // never meet this order.
    m_View->setFocusPolicy(Qt::StrongFocus);
    m_View->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
    m_Left->EditRename();
    QVERIFY(m_Left->m_pLineEdit->hasFocus());
    m_Left->m_pLineEdit->setText(QStringLiteral("Beach day"));

    // The rows end at x = 209 and y = 64, so this point lies clear of them.
    const QPoint beside(260, 200);
    QVERIFY(m_Left->getObjFromPos(beside) == nullptr);
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, beside);
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, beside);
    QCOMPARE(UrlOf(entries.at(1)->m_pContent), m_Dir->filePath(QStringLiteral("Beach day.jpg")));
    QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("Beach day.jpg"))));
    QCOMPARE(entries.at(1)->m_Renamed, 1);
    QVERIFY(!m_Left->m_pLineEdit->isVisible());
    // Neither the press nor its release reached the book.
    QCOMPARE(m_View->m_Presses, 0);
    QCoreApplication::processEvents();
    QVERIFY(m_View->m_Events.isEmpty());
    // The book has the keyboard again for its arrow keys.
    QVERIFY(m_View->hasFocus());
}

// ---------------------------------------------------------------------------
// The entry menu

void TstIdxWidget::menuFollowsTheSelection_data()
{
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<bool>("noDrops");
    QTest::addColumn<QStringList>("edit");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QStringList>("batchItems");

    const QStringList selectOn{QStringLiteral("Batch Select"), QStringLiteral("Batch Deselect (off)")};
    const QStringList deselectOn{QStringLiteral("Batch Select (off)"), QStringLiteral("Batch Deselect")};
    // The five items of "Edit" in menu order. Rename takes a flag because only its state changes,
    // while the others change their text too.
    auto edit = [](const char* cut, const char* paste, const char* del, const char* mv, bool rename) {
        return QStringList{QString::fromUtf8(cut), QString::fromUtf8(paste), QString::fromUtf8(del),
                           QString::fromUtf8(mv), rename ? QStringLiteral("Rename") : QStringLiteral("Rename (off)")};
    };
    QTest::newRow("not selected") << "" << "" << false
                                  << edit("Cut Page", "Paste (off)", "Delete Page", "Move Page", true) << true
                                  << selectOn;
    // With A in the batch the items speak of the selection, yet one page is still a single page,
    // so Rename stays enabled.
    QTest::newRow("the only one selected")
        << "A" << "" << false << edit("Cut Selection", "Paste (off)", "Delete Selection", "Move Files to...", true)
        << true << deselectOn;
    // With two pages selected, what works on one page only is switched off: Rename here, and the
    // three items that "single" governs.
    QTest::newRow("selected among two")
        << "AB" << "" << false
        << edit("Cut Selection", "Paste (off)", "Delete Selection", "Move Files to...", false) << false
        << deselectOn;
    // A batch that does not contain the clicked page has no say: the items are those of the row
    // with nothing selected.
    QTest::newRow("only another selected") << "B" << "" << false
                                           << edit("Cut Page", "Paste (off)", "Delete Page", "Move Page", true)
                                           << true << selectOn;
    QTest::newRow("something cut") << "" << "B" << false
                                   << edit("Cut Page", "Paste", "Delete Page", "Move Page", true) << true
                                   << selectOn;
    // On a widget that accepts no drops both Cut and Paste are off, although the cut list holds a
    // page. Delete, Move and Rename stay.
    QTest::newRow("no drops, something cut")
        << "" << "B" << true << edit("Cut Page (off)", "Paste (off)", "Delete Page", "Move Page", true) << true
        << selectOn;
}

void TstIdxWidget::menuFollowsTheSelection()
{
    QFETCH(QString, batch);
    QFETCH(QString, cut);
    QFETCH(bool, noDrops);
    QFETCH(QStringList, edit);
    QFETCH(bool, single);
    QFETCH(QStringList, batchItems);

    CIdxWidget* list = m_Left;
    if (noDrops) {
        // The old page goes first and takes its list widget with it. m_Left is not renewed, so the
        // rest of the test works through the local pointer, and the view has to be told of the new
        // page.
        m_LeftPage.reset();
        list = makeList(m_LeftPage, 0, true);
        m_View->m_LeftFace = m_LeftPage.get();
    }
    const QList<IdxTestEntry*> entries = addEntries(list, QStringLiteral("AB"));
    CBatch::m_BatchSelected = contents(batch);
    CBatch::m_CutList = contents(cut);
    openMenu(list, entries.at(0));
    QVERIFY(m_Menu->isVisible());
    QCOMPARE(CBatch::m_CurSelectedContent, content('A'));
    // The index counts the entries in the list's own order, so A is 0. It falls back to -1 when
    // the menu is asked for beside the entries.
    QCOMPARE(list->m_ContextIndex, 0);
    // The toolkit's drop switch stays off either way: external drags go to
    // the book view.
    QVERIFY(!list->acceptDrops());

    const QString off = single ? QString() : QStringLiteral(" (off)");
    QStringList expected{QStringLiteral("Preview/Play") + off, QStringLiteral("Information") + off};
    // The separator inside the submenu gets the prefix as well, so it is expected as "Flip To/-".
    for (const char* item : {"Front Cover", "Back Cover", "-", "Overview", "Content", "First Page", "Index"})
        expected << QStringLiteral("Flip To/") + QString::fromUtf8(item);
    expected << QStringLiteral("-");
    for (const QString& item : std::as_const(edit))
        expected << QStringLiteral("Edit/") + item;
    // Built from its code point, so the comparison does not depend on how the source file is read.
    const QString degree(QChar(0x00B0));
    expected << QStringLiteral("Rotate/Left by 90") + degree << QStringLiteral("Rotate/Right by 90") + degree
             << QStringLiteral("Rotate/By 180") + degree << QStringLiteral("Rotate/By other angles")
             << QStringLiteral("Size Change") << QStringLiteral("Print Page") + off;
    for (const QString& item : std::as_const(batchItems))
        expected << QStringLiteral("Batch/") + item;
    expected << QStringLiteral("Batch/Select All") << QStringLiteral("Batch/Deselect All");
    QCOMPARE(idxMenuItems(m_Menu.get()), expected);
    QCOMPARE(m_Receiver->m_pTargetPageWidget, list);
    QCOMPARE(m_Receiver->getIdxWidget(), list);
    // Its parent is no book view of the program's own.
    QCOMPARE(m_Receiver->m_pFlipview, nullptr);
}

// The menu stays open while events run: once the entry's page has gone
// (the entries rebuilt without it), neither the receiver's items nor
// "Rename" do anything.
void TstIdxWidget::aPageGoneWhileItsMenuIsOpen()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    openMenu(m_Left, entries.at(1));
    QVERIFY(m_Menu->isVisible());
    QCOMPARE(CBatch::m_CurSelectedContent, content('B'));
    // Collected while the menu is open and before the page goes, since these are the actions a
    // user could still choose.
    const QList<QAction*> actions = idxCommandActions(m_Menu.get());
    QVERIFY(!actions.isEmpty());

    auto* page = static_cast<CContentUrl*>(content('B'));
    // The entry leaves the list before it is deleted, and the node leaves m_Nodes before the root
    // drops it, so no list keeps a pointer to something gone. The QPointer then proves that the
    // node really was destroyed and the rest of the test is not run on a living page.
    m_Left->m_ChildList.removeOne(entries.at(1));
    delete entries.at(1);
    m_Nodes.removeOne(page);
    QPointer<QObject> watch(page);
    m_Main->RemoveContent(page, false);
    QVERIFY(watch.isNull());

    for (QAction* action : actions) {
        // A disabled QAction ignores trigger(), so each is enabled first; otherwise the disabled
        // ones would pass without having been tried.
        action->setEnabled(true);
        action->trigger();
    }
    QCOMPARE(m_Receiver->m_Calls, QStringList());
    QVERIFY(!m_Left->m_pLineEdit->isVisible());
    m_Menu->hide();
}

void TstIdxWidget::menuItemsCallTheirCommands()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    openMenu(m_Left, entries.at(1));
    m_Menu->hide();
    const QStringList firstBuild = idxMenuItems(m_Menu.get());
    // Reopening builds the same items once, and no submenu stays behind.
    openMenu(m_Left, entries.at(1));
    m_Menu->hide();
    QCOMPARE(idxMenuItems(m_Menu.get()), firstBuild);
    // The four are "Flip To", "Edit", "Rotate" and "Batch". Had the second opening kept the old
    // ones, there would be eight.
    QCOMPARE(m_Menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);

    QAction* rename = nullptr;
    const QList<QAction*> actions = idxCommandActions(m_Menu.get());
    for (QAction* action : actions) {
        // Set aside and triggered last, because it opens the rename field and does not go to the
        // receiver.
        if (action->text() == QLatin1String("Rename")) {
            rename = action;
            continue;
        }
        // The state is the other test's business; here only the wiring.
        action->setEnabled(true);
        action->trigger();
    }
    // The 22 commands in menu order. Comparing the whole list shows a wrongly wired item, a
    // missing one and one that calls twice.
    const QStringList expected{
        QStringLiteral("PreviewPlay"),     QStringLiteral("Information"),    QStringLiteral("FlipToFrontCover"),
        QStringLiteral("FlipToBackCover"), QStringLiteral("FlipToOverview"), QStringLiteral("FlipToContent"),
        QStringLiteral("FlipToFirstPage"), QStringLiteral("FlipToIndex"),    QStringLiteral("CutPage"),
        QStringLiteral("CutPaste"),        QStringLiteral("DeletePage"),     QStringLiteral("MovePage"),
        QStringLiteral("Left90"),          QStringLiteral("Right90"),        QStringLiteral("By180"),
        QStringLiteral("OtherAngle"),      QStringLiteral("SizeChange"),     QStringLiteral("PrintPage"),
        QStringLiteral("BatchSelect"),     QStringLiteral("BatchDeselect"),  QStringLiteral("SelectAll"),
        QStringLiteral("DeselectAll")};
    QCOMPARE(m_Receiver->m_Calls, expected);

    // "Rename" is the list widget's own: it opens the field on the entry.
    QVERIFY(rename != nullptr);
    rename->trigger();
    QVERIFY(m_Left->m_pLineEdit->isVisible());
    QCOMPARE(m_Left->m_pLineEdit->text(), QStringLiteral("B"));
    QCOMPARE(m_Receiver->m_Calls.size(), expected.size());

    // With the selection as the batch, the cut item is the selection's.
    CBatch::m_BatchSelected = contents(QStringLiteral("B"));
    m_Left->m_pLineEdit->hide();
    openMenu(m_Left, entries.at(1));
    m_Menu->hide();
    // Cleared after the menu has been built again, so that only the one trigger below is counted.
    m_Receiver->m_Calls.clear();
    // Position 8 is the cut item: two top-level items and six of "Flip To" come before it. A new
    // item ahead of "Edit" would shift this number.
    idxCommandActions(m_Menu.get()).at(8)->trigger();
    QCOMPARE(m_Receiver->m_Calls, QStringList{QStringLiteral("CutSelection")});
}

void TstIdxWidget::menuWithoutReceiver()
{
    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A")).first();
    openMenu(m_Left, entry);
    m_Menu->hide();
    const QStringList built = idxMenuItems(m_Menu.get());

    // The receiver goes: the menu is left as it was, still pops up, and
    // its items call nothing.
    CApplication::m_RepMenu = nullptr;
    m_Receiver.reset();
    openMenu(m_Left, entry);
    QVERIFY(m_Menu->isVisible());
    m_Menu->hide();
    QCOMPARE(idxMenuItems(m_Menu.get()), built);
    const QList<QAction*> actions = idxCommandActions(m_Menu.get());
    for (QAction* action : actions) {
        // "Rename" is left out because the list widget serves it itself and it would open the
        // field even without a receiver.
        if (action->text() != QLatin1String("Rename"))
            action->trigger();
    }

    // A press beside the entries leaves the menu to the book view.
    QContextMenuEvent beside(QContextMenuEvent::Mouse, QPoint(300, 200), m_Left->mapToGlobal(QPoint(300, 200)));
    CBatch::m_CurSelectedContent = content('A');
    QCoreApplication::sendEvent(m_Left, &beside);
    // An event that is not accepted travels on to the parent, which is how the book view gets to
    // show a menu of its own.
    QVERIFY(!beside.isAccepted());
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    QCOMPARE(m_Left->m_ContextIndex, -1);
}

void TstIdxWidget::toolTipShowsThePathOverTheEntry()
{
    IdxTestEntry* entry = addEntries(m_Left, QStringLiteral("A")).first();
    const QString path = m_Dir->filePath(QStringLiteral("A.jpg"));
    // tip() returns the rectangle for which the text holds, here the whole entry, and leaves the
    // path in the tool tip object.
    QCOMPARE(m_Left->tip(centre(entry)), QRect(10, 10, 200, 25));
    QCOMPARE(m_Left->m_pToolTip->text(), path);
    // (10, 10) is the entry's corner pixel, which the strict hit test leaves out. The rectangle is
    // then an empty one whose left side lies right of its right side.
    const QRect none = m_Left->tip(QPoint(10, 10));
    QVERIFY(none.left() > none.right());

    QHelpEvent over(QEvent::ToolTip, centre(entry), m_Left->mapToGlobal(centre(entry)));
    QCoreApplication::sendEvent(m_Left, &over);
    // Polled, because Qt hides its tool tips through a timer and the state need not change within
    // the call.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), path);

    QHelpEvent beside(QEvent::ToolTip, QPoint(300, 200), m_Left->mapToGlobal(QPoint(300, 200)));
    QCoreApplication::sendEvent(m_Left, &beside);
    QTRY_VERIFY(!QToolTip::isVisible());
}

// ---------------------------------------------------------------------------
// Dragging entries

void TstIdxWidget::internalDropReorders_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QChar>("pressed");
    QTest::addColumn<QChar>("target");
    QTest::addColumn<QString>("expected");

    QTest::newRow("batch onto E") << "ABCDE" << "BD" << QChar('B') << QChar('E') << "ACEBD";
    QTest::newRow("batch onto D") << "ABCDE" << "BD" << QChar('B') << QChar('D') << "ACBDE";
    QTest::newRow("batch onto B") << "ABCDE" << "BD" << QChar('B') << QChar('B') << "ABDCE";
    QTest::newRow("leading batch onto B") << "ABC" << "AB" << QChar('A') << QChar('B') << "ABC";
    QTest::newRow("unselected page alone") << "ABCDE" << "BD" << QChar('A') << QChar('C') << "BCADE";
    QTest::newRow("page onto itself") << "ABC" << "" << QChar('B') << QChar('B') << "ABC";
}

void TstIdxWidget::internalDropReorders()
{
    QFETCH(QString, pages);
    QFETCH(QString, batch);
    QFETCH(QChar, pressed);
    QFETCH(QChar, target);
    QFETCH(QString, expected);

    const QList<IdxTestEntry*> entries = addEntries(m_Left, pages);
    CBatch::m_BatchSelected = contents(batch);
    // Filled only to see them emptied: a reorder clears the cut and copy lists as well as the
    // batch.
    CBatch::m_CutList = contents(QStringLiteral("A"));
    CBatch::m_CopyList = contents(QStringLiteral("C"));
    const QPoint from = centre(entries.at(int(pages.indexOf(pressed))));
    const QPoint to = centre(entries.at(int(pages.indexOf(target))));

    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, from);
    // The squared distance is 25, enough to begin the drag. This move is used up by that, so the
    // target needs a second one.
    move(m_Left, from + QPoint(0, 5));
    QVERIFY(m_Left->m_Dragging != 0);
    move(m_Left, to);
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(order(), expected);
    // Holds for every row, also for those whose order comes out unchanged: a drop on an entry
    // marks the album as changed once.
    QCOMPARE(m_Window.m_Modified, QList<bool>{true});
    QVERIFY(CBatch::m_BatchSelected.isEmpty());
    QVERIFY(CBatch::m_CutList.isEmpty());
    QVERIFY(CBatch::m_CopyList.isEmpty());
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    // One event for the whole drop, however many pages were moved.
    QTRY_COMPARE(m_View->m_Events.size(), 1);
    QCOMPARE(m_View->m_Events.first().first, int(CustomEvent::PagesMoved));
}

void TstIdxWidget::dropOnNoEntryChangesNothing()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("ABC"));
    CBatch::m_BatchSelected = contents(QStringLiteral("C"));
    CBatch::m_CutList = contents(QStringLiteral("B"));
    const QPoint from = centre(entries.at(0));
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, from);
    // The move that starts the drag does nothing more.
    move(m_Left, from + QPoint(0, 5));
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    move(m_Left, centre(entries.at(1)));
    QVERIFY(CIdxWidget::m_IdxDragEnterWidget->isVisible());
    // Off the entries the marker goes away, and a release there counts as no drop.
    move(m_Left, QPoint(300, 200));
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));

    QCOMPARE(order(), QStringLiteral("ABC"));
    // Everything a drop would clear is still there, the current page included, so a drag given up
    // in this way costs the user nothing.
    QCOMPARE(CBatch::m_CurSelectedContent, content('A'));
    QCOMPARE(CBatch::m_BatchSelected, contents(QStringLiteral("C")));
    QCOMPARE(CBatch::m_CutList, contents(QStringLiteral("B")));
    QVERIFY(m_Window.m_Modified.isEmpty());
    QVERIFY(TestSupport::staysTrueFor([this] { return m_View->m_Events.isEmpty(); }, 50));

    // Beside the entries with nothing batch-selected no drag begins.
    CBatch::m_BatchSelected.clear();
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    // The way of 20 pixels is far beyond the drag limit, so distance is not what prevents the
    // drag.
    move(m_Left, QPoint(300, 180));
    QCOMPARE(m_Left->m_Dragging, 0);
}

void TstIdxWidget::dropOnTheFacingListPage()
{
    const QList<IdxTestEntry*> left = addEntries(m_Left, QStringLiteral("AB"));
    CIdxWidget* right = makeList(m_RightPage, 330);
    m_View->m_RightFace = m_RightPage.get();
    const QList<IdxTestEntry*> rightEntries = addEntries(right, QStringLiteral("CD"));

    const QPoint from = centre(left.at(0));
    // The right page's entry D, in the left widget's coordinates.
    const QPoint overD = m_Left->mapFromGlobal(right->mapToGlobal(centre(rightEntries.at(1))));
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, from);
    move(m_Left, from + QPoint(3, 0));
    move(m_Left, overD);
    QCOMPARE(CIdxWidget::m_IdxDragEnterWidget->parentWidget(), right);
    QVERIFY(CIdxWidget::m_IdxDragEnterWidget->isVisible());
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, overD);

    // A is taken from the left page and put after D, the target on the right one. Both pages show
    // parts of the same page order, so one string covers the move.
    QCOMPARE(order(), QStringLiteral("BCDA"));
    QCOMPARE(m_Window.m_Modified, QList<bool>{true});
    QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    // After the drop the marker has no parent again, so it does not hang on either page.
    QCOMPARE(CIdxWidget::m_IdxDragEnterWidget->parentWidget(), nullptr);
    QTRY_COMPARE(m_View->m_Events.size(), 1);
    QCOMPARE(m_View->m_Events.first().first, int(CustomEvent::PagesMoved));
    // Either list widget finds entries of the other by their content, so a lookup covers both
    // facing pages.
    QCOMPARE(m_Left->getObjFromContent(content('D')), rightEntries.at(1));
    QCOMPARE(right->getObjFromContent(content('A')), left.at(0));
}

void TstIdxWidget::dropOverAFacingPageOfAnotherKind()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("AB"));
    m_RightPage = std::make_unique<CPageWidget>(nullptr, 0);
    // A page widget that is not a list, so it has no entries that could serve as a target.
    auto* other = new CPgWidget(m_RightPage.get());
    other->setParent(m_View.get());
    other->setGeometry(330, 0, 320, 240);
    other->show();
    m_View->m_RightFace = m_RightPage.get();

    const QPoint from = centre(entries.at(0));
    QTest::mousePress(m_Left, Qt::LeftButton, Qt::NoModifier, from);
    // The move that starts the drag does nothing more.
    move(m_Left, from + QPoint(0, 5));
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    // Shows the marker on the left page first, so that its disappearance later means something.
    move(m_Left, centre(entries.at(1)));
    QVERIFY(CIdxWidget::m_IdxDragEnterWidget->isVisible());
    // Gives (380, 50) in the left widget's coordinates, which lies beyond its width of 320.
    const QPoint overOther = m_Left->mapFromGlobal(other->mapToGlobal(QPoint(50, 50)));
    move(m_Left, overOther);
    QTest::mouseRelease(m_Left, Qt::LeftButton, Qt::NoModifier, overOther);

    QCOMPARE(order(), QStringLiteral("AB"));
    QVERIFY(m_Window.m_Modified.isEmpty());
    // The drag is over, so the marker is parked wherever the drop went.
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    QCOMPARE(CIdxWidget::m_IdxDragEnterWidget->parentWidget(), nullptr);
    QCOMPARE(CMacCursor::m_Cursor->m_Id, 0);
}

// The marker stands where the dragged pages would go in, after the entry: a bar 3 pixels high
// under a row, or 3 pixels wide at the right side of a thumbnail.
void TstIdxWidget::markerStandsAtTheEntry()
{
    const QList<IdxTestEntry*> lines = addEntries(m_Left, QStringLiteral("AB"));
    CIdxWidget* right = makeList(m_RightPage, 330);
    m_View->m_RightFace = m_RightPage.get();
    const QList<IdxTestEntry*> thumbnails = addEntries(right, QStringLiteral("CD"), 1);
    // Already there before any drag, as the list widgets bring it along. The QPointer follows this
    // one object, so the last check shows that it was moved about and not replaced.
    QPointer<CIdxDragEnterWidget> marker = CIdxWidget::m_IdxDragEnterWidget;

    m_Left->DragMove(centre(lines.at(1)));
    QCOMPARE(marker->parentWidget(), m_Left);
    QVERIFY(marker->isVisible());
    // Row B covers 10, 40, 200 by 25, so the bar begins at 40 + 25 = 65 and is as wide as the row.
    QCOMPARE(marker->geometry(), QRect(10, 40 + 25, 200, 3));

    // The facing page takes it over while the left page still shows it.
    right->DragMove(centre(thumbnails.at(1)));
    QCOMPARE(marker->parentWidget(), right);
    QVERIFY(marker->isVisible());
    // Thumbnail D begins at 60 and is 40 wide, so the bar stands at 100 and is as high as the
    // thumbnail.
    QCOMPARE(marker->geometry(), QRect(60 + 40, 10, 3, 60));
    QImage shown = marker->grab().toImage();
    // The middle of a bar of 3 by 60 pixels, away from its edges.
    QCOMPARE(shown.pixelColor(1, 30), QColor(Qt::cyan));

    right->DragMove(QPoint(300, 200));
    QVERIFY(!marker->isVisible());
    QCOMPARE(marker->parentWidget(), nullptr);
    QCOMPARE(CIdxWidget::m_IdxDragEnterWidget, marker);
}

void TstIdxWidget::markerOutlivesItsListWidget()
{
    const QList<IdxTestEntry*> lines = addEntries(m_Left, QStringLiteral("A"));
    QPointer<CIdxDragEnterWidget> marker = CIdxWidget::m_IdxDragEnterWidget;
    QVERIFY(!marker.isNull());

    // A drag that leaves the book takes the marker down.
    m_Left->DragMove(centre(lines.at(0)));
    QDragLeaveEvent leave;
    m_Left->DragLeaveEvent(&leave);
    QVERIFY(!marker->isVisible());
    QCOMPARE(marker->parentWidget(), nullptr);

    // A list widget that goes while showing it leaves it parked.
    m_Left->DragMove(centre(lines.at(0)));
    QCOMPARE(marker->parentWidget(), m_Left);
    m_LeftPage.reset();
    // The view must not keep the address of the page just destroyed.
    m_View->m_LeftFace = nullptr;
    QVERIFY(!marker.isNull());
    QCOMPARE(marker->parentWidget(), nullptr);
    QVERIFY(!marker->isVisible());

    // The program's end deletes it once; again is harmless.
    CIdxWidget::DeleteDragEnterWidget();
    QVERIFY(marker.isNull());
    CIdxWidget::DeleteDragEnterWidget();
}

// A dropped folder stands for the pictures directly inside it, sorted by name; a dropped file
// stands for itself. Of the eight files in the folder A.jpg, b.jpg and g.bmp are taken. Left out
// are C.JPG for its capital extension, .png, .jpeg and .bak files, and what lies in the subfolder.
// The missing file and the web URL are passed over without stopping the rest.
void TstIdxWidget::droppedFilesAreListed()
{
    CIdxWidget* right = makeList(m_RightPage, 330);
    m_View->m_RightFace = m_RightPage.get();
    const QList<IdxTestEntry*> entries = addEntries(right, QStringLiteral("PQ"));
    const QString folder = m_Dir->filePath(QStringLiteral("drop"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    for (const char* name : {"b.jpg", "A.jpg", "C.JPG", "d.png", "e.jpeg", "f.jpg.bak", "g.bmp", "sub/h.jpg"})
        TestSupport::writeFile(folder + QLatin1Char('/') + QString::fromUtf8(name), QByteArray("x"));
    const QString nordic = m_Dir->filePath(QStringLiteral("Ålesund.jpg"));
    TestSupport::writeFile(nordic, QByteArray("x"));
    // Something from an earlier drop, to show that the list is replaced and not added to.
    CDragFiles::m_FileList = QStringList{QStringLiteral("left over")};

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(nordic), QUrl::fromLocalFile(folder),
                  QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("missing.jpg"))),
                  QUrl(QStringLiteral("http://host/x.jpg"))});
    // In the book view's coordinates, over the right page's entry Q.
    const QPoint overQ = right->mapToParent(centre(entries.at(1)));
    QDragEnterEvent enter(overQ, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    right->DragEnterEvent(&enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent over(overQ, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    right->DragMoveEvent(&over);
    QVERIFY(over.isAccepted());
    QCOMPARE(CIdxWidget::m_IdxDragEnterWidget->parentWidget(), right);
    QDropEvent drop(overQ, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    right->DragDropEvent(&drop);

    const QStringList expected{nordic, folder + QStringLiteral("/A.jpg"), folder + QStringLiteral("/b.jpg"),
                               folder + QStringLiteral("/g.bmp")};
    QCOMPARE(CDragFiles::m_FileList, expected);
    // The entry dropped on becomes the current page, which marks the place for the new pages.
    QCOMPARE(CBatch::m_CurSelectedContent, content('Q'));
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    QTRY_COMPARE(m_View->m_Events.size(), 1);
    QCOMPARE(m_View->m_Events.first().first, int(CustomEvent::InsertDroppedFiles));

    // Nothing taken: the list is empty and the book view still hears of it.
    QMimeData rejected;
    // The file exists and is refused for its extension alone, here when dropped by itself and not
    // through its folder.
    rejected.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/C.JPG"))});
    QDropEvent nothing(overQ, Qt::CopyAction, &rejected, Qt::LeftButton, Qt::NoModifier);
    right->DragDropEvent(&nothing);
    QVERIFY(CDragFiles::m_FileList.isEmpty());
    QTRY_COMPARE(m_View->m_Events.size(), 2);
}

void TstIdxWidget::foreignDataIsRefused()
{
    const QList<IdxTestEntry*> entries = addEntries(m_Left, QStringLiteral("A"));
    // Needs no mapping here, because the left widget begins at the view's origin and both share
    // the same coordinates.
    const QPoint overA = centre(entries.at(0));
    const QString picture = m_Dir->filePath(QStringLiteral("A.jpg"));
    QMimeData text;
    // The path of a real picture, but as plain text: what counts is the kind of data, not what the
    // text says.
    text.setText(picture);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(picture)});

    QDragEnterEvent enter(overA, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    m_Left->DragEnterEvent(&enter);
    QVERIFY(!enter.isAccepted());
    QDragMoveEvent textMove(overA, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    m_Left->DragMoveEvent(&textMove);
    QVERIFY(!textMove.isAccepted());
    QVERIFY(!CIdxWidget::m_IdxDragEnterWidget->isVisible());
    // Files of the right kind, but no entry under the pointer, so the move is refused for its
    // position alone.
    QDragMoveEvent beside(QPoint(300, 200), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    m_Left->DragMoveEvent(&beside);
    QVERIFY(!beside.isAccepted());

    struct Case
    {
        const QMimeData* data;
        QPoint at;
        bool inside;
    };
    const Case cases[] = {
        {&text, overA, false},             // not a URI list
        {&files, QPoint(10, 10), false},   // on the entry's border: no entry
        {&files, overA, true},             // dragged from a page of this program
    };
    for (const Case& c : cases) {
        // Set anew for each case: a refused drop must also empty the list, so that no files of an
        // earlier drop remain to be inserted.
        CDragFiles::m_FileList = QStringList{QStringLiteral("left over")};
        // The source of a drag cannot be set on a hand-made drop event, so the lookup is replaced;
        // a source that is not null means the drag began in this program. The plus sign turns the
        // lambda into a plain function pointer. The last case leaves the replacement in place, and
        // cleanup puts the saved one back.
        CIdxWidget::m_DropSource =
            c.inside ? +[](const QDropEvent*) -> QObject* { return qApp; } : m_SavedDropSource;
        QDropEvent drop(c.at, Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
        m_Left->DragDropEvent(&drop);
        QVERIFY(CDragFiles::m_FileList.isEmpty());
        QCOMPARE(CBatch::m_CurSelectedContent, nullptr);
    }
    // Unlike a drop on an entry whose files were all rejected, these refused drops post nothing,
    // so the view is watched for a while.
    QVERIFY(TestSupport::staysTrueFor([this] { return m_View->m_Events.isEmpty(); }, 50));
}

// The classes with Q_OBJECT are defined in this .cpp, so the moc output is included below; it has
// to come after them, as it needs their full definitions.
BREVADO_TEST_CLASS(TstIdxWidget)
#include "tst_idxwidget.moc"
