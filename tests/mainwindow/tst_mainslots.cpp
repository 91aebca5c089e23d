/*
 * Calls the main window's command slots, many of them by name, and checks what comes out at the
 * other end. Two recorders stand where commands are carried out: a receiver placed in
 * CApplication::m_RepMenu and a command object placed in the frame's m_pImp. Both append to one
 * static call list, so a test sees the calls in order, whichever side they reached. A typical test
 * opens an album, installs the recorders it needs, clears the list, calls a slot and compares the
 * list with its data row. That list and the fields of CBatch outlive a test, so init and cleanup
 * reset them around each one.
 */
#include "MainWindowFixture.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "ptkpage/CpwPtk.h"
#include "testsupport/CScriptedPrompter.h"

namespace {

// What the receiver or the command object saw when a command reached it.
struct SlotsCall
{
    QString m_Name;
    // The receiver leaves this false and the command object sets it, which is how the test knows
    // which of the other fields to compare.
    bool m_FromImp = false;
    // The page handed to the command object (a face page widget or its
    // on-screen widget); unused for the receiver.
    const void* m_Page = nullptr;
    // The receiver's fields and the shared command fields at the call.
    CCustomFlipview* m_View = nullptr;
    // Kept as a plain address for comparing. It is not followed later, so it does not matter
    // whether the object still exists by then.
    QObject* m_Target = nullptr;
    CPageWidget* m_CommandPage = nullptr;
    IContent* m_Current = nullptr;
};

// The function-local static gives both recorders and the tests the same list. Callers get a
// reference, so clear() on the result empties it for everyone.
QList<SlotsCall>& slotsCalls()
{
    static QList<SlotsCall> calls;
    return calls;
}

// A receiver that serves every page command and notes each with the fields
// it found set.
class SlotsReceiver : public CRepMenu
{
    Q_OBJECT

public:
    // Set by useReceiver(). While it is null, note() records a null command page instead of
    // reading one from a view.
    CCustomFlipview* m_BookView = nullptr;

    // Copies the fields at the moment the command arrives. Reading them after the slot has
    // returned would miss anything the slot set too late or changed back.
    void note(const char* name)
    {
        SlotsCall call;
        call.m_Name = QString::fromLatin1(name);
        call.m_View = m_pFlipview;
        call.m_Target = m_pTargetPageWidget.data();
        call.m_CommandPage = m_BookView != nullptr ? m_BookView->m_pCommandPageWidget : nullptr;
        call.m_Current = CBatch::m_CurSelectedContent;
        slotsCalls().append(call);
    }

public slots:
    void PreviewPlay() override { note("PreviewPlay"); }
    void FlipToOverview() override { note("FlipToOverview"); }
    void FlipToContent() override { note("FlipToContent"); }
    void FlipToIndex() override { note("FlipToIndex"); }
    void CopyPage() override { note("CopyPage"); }
    void CutPage() override { note("CutPage"); }
    void DeletePage() override { note("DeletePage"); }
    void OtherAngle() override { note("OtherAngle"); }
    void SizeChange() override { note("SizeChange"); }
    void PrintAllPages() override { note("PrintAllPages"); }
    void SelectAll() override { note("SelectAll"); }
    void DeselectAll() override { note("DeselectAll"); }
    void InsertPage() override { note("InsertPage"); }
    void Paste() override { note("Paste"); }
    void PageProperties() override { note("PageProperties"); }
    void Exit() override { note("Exit"); }
};

// A command object that only notes what it is asked to do.
class SlotsImp : public CMainFrameImp
{
public:
    using CMainFrameImp::CMainFrameImp;

    // Static, as it keeps nothing in the object. The page is stored as a bare address because the
    // overrides get it as QWidget* or void*, and the test compares identity and nothing else.
    static void note(const QString& name, const void* page = nullptr)
    {
        SlotsCall call;
        call.m_Name = name;
        call.m_FromImp = true;
        call.m_Page = page;
        slotsCalls().append(call);
    }
    // Puts the argument into the recorded name, so one string comparison checks both.
    // with("impPageRotate", -90) gives "impPageRotate(-90)", and a bool arrives as 0 or 1.
    static QString with(const char* name, int value)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value);
    }

    void impFileNew() override { note(QStringLiteral("impFileNew")); }
    void impFileOpen() override { note(QStringLiteral("impFileOpen")); }
    void impFileSave() override { note(QStringLiteral("impFileSave")); }
    void impFileSaveAs() override { note(QStringLiteral("impFileSaveAs")); }
    void impFolderNew() override { note(QStringLiteral("impFolderNew")); }
    // The arguments go into the name as 0 or 1 around the path: true, an empty path and true are
    // recorded as "impFolderOpen(1,,1)". The result false tells the caller that no folder was
    // opened.
    bool impFolderOpen(bool ask, const QString& path, bool addToRecent) override
    {
        note(QStringLiteral("impFolderOpen(%1,%2,%3)").arg(int(ask)).arg(path).arg(int(addToRecent)));
        return false;
    }
    // Answers true, so the calling slot goes on as after a successful save.
    bool impFolderSave() override
    {
        note(QStringLiteral("impFolderSave"));
        return true;
    }
    void InsertAnnotationInPage(QWidget* page) override { note(QStringLiteral("InsertAnnotationInPage"), page); }
    void InsertMultiMediaObject(QWidget* page) override { note(QStringLiteral("InsertMultiMediaObject"), page); }
    void DrawBatchSelectImage() override { note(QStringLiteral("DrawBatchSelectImage")); }
    void impRefreshThumbnails() override { note(QStringLiteral("impRefreshThumbnails")); }
    void impPageInformation(void* page) override { note(QStringLiteral("impPageInformation"), page); }
    void impPageRotate(void* page, int angle) override { note(with("impPageRotate", angle), page); }
    void impPageSizeChange(void* page) override { note(QStringLiteral("impPageSizeChange"), page); }
    void impSelectionOperation(int op) override { note(with("impSelectionOperation", op)); }
    // centerfold is converted to int on its way into with(), so the two modes are recorded as
    // "(0)" and "(1)".
    void impViewEntireDifferentMode(void* page, bool centerfold) override
    {
        note(with("impViewEntireDifferentMode", centerfold), page);
    }
    void impViewPageDifferentMode(void* page, bool centerfold) override
    {
        note(with("impViewPageDifferentMode", centerfold), page);
    }
    void impViewRefresh() override { note(QStringLiteral("impViewRefresh")); }
    void impFlipToPageNo() override { note(QStringLiteral("impFlipToPageNo")); }
    void impFlipToFileName() override { note(QStringLiteral("impFlipToFileName")); }
    void impFlippingControl() override { note(QStringLiteral("impFlippingControl")); }
    void impOptionsAutoFlipping() override { note(QStringLiteral("impOptionsAutoFlipping")); }
    void impFolderDelete() override { note(QStringLiteral("impFolderDelete")); }
    void impFolderCopyFrom() override { note(QStringLiteral("impFolderCopyFrom")); }
    void impLeftPageSaveAs() override { note(QStringLiteral("impLeftPageSaveAs")); }
    void impRightPageSaveAs() override { note(QStringLiteral("impRightPageSaveAs")); }
    void impLeftPageMoveTo() override { note(QStringLiteral("impLeftPageMoveTo")); }
    void impRightPageMoveTo() override { note(QStringLiteral("impRightPageMoveTo")); }
    void impLeftPageRename() override { note(QStringLiteral("impLeftPageRename")); }
    void impRightPageRename() override { note(QStringLiteral("impRightPageRename")); }
    void impLeftPageDelete() override { note(QStringLiteral("impLeftPageDelete")); }
    void impRightPageDelete() override { note(QStringLiteral("impRightPageDelete")); }
    void impBatchCopyFiles() override { note(QStringLiteral("impBatchCopyFiles")); }
    void impBatchMoveFiles() override { note(QStringLiteral("impBatchMoveFiles")); }
    void impBatchDeleteFiles() override { note(QStringLiteral("impBatchDeleteFiles")); }
};

// Which face page a slot takes.
enum SlotsFace {
    // With slotsLeft or slotsLeftScreen, a missing left page means that the slot must do nothing
    // at all. The OrNull values below differ in exactly that point.
    slotsLeft,
    slotsRight,
    // The left one, else the right one.
    slotsAny,
    // The side's face page, or null when it shows none: the call goes on.
    slotsLeftOrNull,
    slotsRightOrNull,
    // The face page's on-screen widget.
    slotsLeftScreen,
    slotsRightScreen,
    // No page.
    slotsNone
};

// What the receiver's rows set before the call.
enum SlotsSets {
    // Each value is a single bit, so a row can combine several with | and the test can pick them
    // out with &. For example, slotsSetsView | slotsSetsCurrent is 5. A new value has to be the
    // next free power of two.
    slotsSetsView = 1,        // the receiver's book view and target widget
    slotsSetsCommand = 2,     // the book view's command page
    slotsSetsCurrent = 4,     // CBatch::m_CurSelectedContent
    slotsClearsForBatch = 8,  // current content and target widget := null
    slotsMarksModified = 16,  // the album's modified flag
    slotsDrawsMarks = 32      // the batch marks, after the call
};

// Adds two rows for each slot, one per book position, because a closed book has no left face page.
// The values must be streamed in the order of the addColumn calls in slotsHandTheCommandOn_data(),
// and the enum goes in as int to match its column type.
void slotsRow(const char* slot, SlotsFace face, int sets, const QString& call)
{
    for (bool closed : {false, true}) {
        QTest::addRow("%s, %s", slot, closed ? "closed on the front cover" : "open spread")
            << QByteArray(slot) << closed << int(face) << sets << call;
    }
}

// Takes the literals used in the table and converts them to QString, the type of the "call"
// column.
void slotsRow(const char* slot, SlotsFace face, int sets, const char* call)
{
    slotsRow(slot, face, sets, QString::fromLatin1(call));
}

// Returns null both for a missing face and for a page object that is not a CP, so callers that
// need real content must check the result.
IContent* slotsContentOf(CPageWidget* face)
{
    auto* page = face != nullptr ? qobject_cast<CP*>(face->PageObject()) : nullptr;
    return page != nullptr ? page->m_Content : nullptr;
}

} // namespace

// The main window's command slots: which face page each takes, what it sets
// and whom it hands the command to; the special pages, File > Save, the
// select-objects switch and the modified flag.
class TestMainSlots : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // QVERIFY leaves the function it stands in, so a failure here ends this helper and marks the
    // test as failed, but the calling test runs on.
    void openAlbum()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Album"))));
        QVERIFY(m_Frame->m_pContentProvider->getOpfFile() != nullptr);
        // The book stays where the test puts it: no turn to page 1.
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
    }

    // Both face pages shown, each a picture page.
    void openSpread()
    {
        openAlbum();
        // The face pages are looked at after SettleFacePages(), since moving the book can replace
        // them. Tests fetch their pointers after this helper for the same reason.
        m_Frame->m_pFlipView->ResetToPage(3);
        SettleFacePages();
        QVERIFY(m_Frame->m_pFlipView->LeftFacePageWidget() != nullptr);
        QVERIFY(m_Frame->m_pFlipView->RightFacePageWidget() != nullptr);
    }

    // Replaces the frame's command object by a recorder. Bind takes the view, album and content
    // provider as the frame holds them now, so a test that needs an album opens it first. The file
    // copy host is moved to the new object before the old one is deleted, which keeps it from
    // pointing at the deleted one.
    SlotsImp* useImp()
    {
        auto* imp = new SlotsImp(m_Frame);
        imp->Bind(m_Frame->m_pFlipView, m_Frame->m_pOpf, m_Frame->m_pContentProvider);
        CpwPtk::SetFileCopyHost(imp);
        delete m_Frame->m_pImp;
        m_Frame->m_pImp = imp;
        return imp;
    }

    // Saves the present receiver for cleanup() before putting the recorder in its place. Call it
    // at most once per test: a second call would save the recorder itself, and cleanup() would
    // then leave it installed.
    void useReceiver()
    {
        m_OwnReceiver = CApplication::m_RepMenu;
        m_Receiver.m_BookView = m_Frame->m_pFlipView;
        CApplication::m_RepMenu = &m_Receiver;
    }

    // Where special page content lies among the root's children; -1 when
    // absent.
    int rootPosition(IContent* content) const
    {
        // Despite its name, this starts out as the main content, which is merely the way in.
        IContent* root = m_Frame->m_pOpf->GetMainContent();
        IContent* parent = nullptr;
        // ContentIndex is called for its reference argument: it hands back the parent, whose
        // children are then searched. The index it returns is not used, and a parent that stays
        // null ends in -1.
        root->ContentIndex(parent);
        for (int i = 0; parent != nullptr && i < parent->GetContentCount(); ++i) {
            if (parent->GetContent(i) == content)
                return i;
        }
        return -1;
    }

    // One object serves all tests, so its fields keep their values from one test to the next. A
    // test that checks them has to set them first.
    SlotsReceiver m_Receiver;
    // Null while no swap has been made, which tells cleanup() that there is nothing to restore.
    CRepMenu* m_OwnReceiver = nullptr;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    // The lists are emptied after SetUp(), so nothing recorded or selected while the window is
    // being built reaches the test.
    void init()
    {
        SetUp();
        slotsCalls().clear();
        CBatch::Clear();
    }

    // Runs after a failed test as well. The receiver is put back before TearDown(), so the window
    // is taken down with the application's own receiver in place.
    void cleanup()
    {
        if (m_OwnReceiver != nullptr)
            CApplication::m_RepMenu = m_OwnReceiver;
        m_OwnReceiver = nullptr;
        // The batch list holds plain content pointers, so it is emptied before the album they
        // belong to goes away.
        CBatch::Clear();
        TearDown();
    }

    void slotsHandTheCommandOn_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("sets");
        QTest::addColumn<QString>("call");

        // The usual combination for commands on one page: 1 | 2 = 3, meaning the receiver's view
        // and target as well as the book view's command page.
        const int page = slotsSetsView | slotsSetsCommand;
        slotsRow("slotEditLeftPageCut", slotsLeft, page, "CutPage");
        slotsRow("slotEditRightPageCut", slotsRight, page, "CutPage");
        slotsRow("slotEditLeftPageCopy", slotsLeft, page, "CopyPage");
        slotsRow("slotEditRightPageCopy", slotsRight, page, "CopyPage");
        // With slotsAny the closed book still runs the command, on the right page, as there is no
        // left one to prefer.
        slotsRow("slotEditPaste", slotsAny, page | slotsMarksModified, "Paste");
        slotsRow("slotEditLeftPaste", slotsLeft, page | slotsMarksModified, "Paste");
        slotsRow("slotEditRightPaste", slotsRight, page | slotsMarksModified, "Paste");
        // Insert and preview pass their page on as the current content and leave the command page
        // null, whereas delete sets both.
        slotsRow("slotEditLeftPageInsertPage", slotsLeft, slotsSetsView | slotsSetsCurrent, "InsertPage");
        slotsRow("slotEditRightPageInsertPage", slotsRight, slotsSetsView | slotsSetsCurrent, "InsertPage");
        slotsRow("slotEditDeleteLeftPage", slotsLeft, page | slotsSetsCurrent, "DeletePage");
        slotsRow("slotEditDeleteRightPage", slotsRight, page | slotsSetsCurrent, "DeletePage");
        slotsRow("slotEditLeftPageProperty", slotsLeft, page, "PageProperties");
        slotsRow("slotEditRightPageProperty", slotsRight, page, "PageProperties");
        slotsRow("slotViewLeftPagePreview", slotsLeft, slotsSetsView | slotsSetsCurrent, "PreviewPlay");
        slotsRow("slotViewRightPagePreview", slotsRight, slotsSetsView | slotsSetsCurrent, "PreviewPlay");
        slotsRow("slotEditAllSelect", slotsAny, slotsSetsView | slotsDrawsMarks, "SelectAll");
        slotsRow("slotEditAllDeselect", slotsAny, slotsSetsView | slotsDrawsMarks, "DeselectAll");
        // These have no single page, so the receiver must find null as target and content, not
        // what an earlier command left there.
        slotsRow("slotEditBatchRotate", slotsNone, slotsClearsForBatch, "OtherAngle");
        slotsRow("slotEditBatchSizeChange", slotsNone, slotsClearsForBatch, "SizeChange");
        slotsRow("slotFilePrint", slotsNone, 0, "PrintAllPages");
        slotsRow("slotExit", slotsNone, 0, "Exit");

        // On the closed cover these still reach the command object, with a null page. The row for
        // -90 therefore expects "impPageRotate(-90)" in both book positions.
        slotsRow("slotEditLeftPageRotate_90", slotsLeftOrNull, 0, "impPageRotate(-90)");
        slotsRow("slotEditLeftPageRotate90", slotsLeftOrNull, 0, "impPageRotate(90)");
        slotsRow("slotEditLeftPageRotate180", slotsLeftOrNull, 0, "impPageRotate(180)");
        slotsRow("slotEditLeftPageRotateAny", slotsLeftOrNull, 0, "impPageRotate(-1)");
        slotsRow("slotEditRightPageRotate_90", slotsRightOrNull, 0, "impPageRotate(-90)");
        slotsRow("slotEditRightPageRotate90", slotsRightOrNull, 0, "impPageRotate(90)");
        slotsRow("slotEditRightPageRotate180", slotsRightOrNull, 0, "impPageRotate(180)");
        slotsRow("slotEditRightPageRotateAny", slotsRightOrNull, 0, "impPageRotate(-1)");
        slotsRow("slotEditLeftPageSizeChange", slotsLeftOrNull, 0, "impPageSizeChange");
        slotsRow("slotEditRightPageSizeChange", slotsRightOrNull, 0, "impPageSizeChange");
        slotsRow("slotViewLeftPageInformation", slotsLeft, 0, "impPageInformation");
        slotsRow("slotViewRightPageInformation", slotsRight, 0, "impPageInformation");
        slotsRow("slotEditLeftPageAnnotation", slotsLeftScreen, 0, "InsertAnnotationInPage");
        slotsRow("slotEditRightPageAnnotation", slotsRightScreen, 0, "InsertAnnotationInPage");
        slotsRow("slotLeftPageMultiMediaObject", slotsLeftScreen, 0, "InsertMultiMediaObject");
        slotsRow("slotRightPageMultiMediaObject", slotsRightScreen, 0, "InsertMultiMediaObject");
        slotsRow("slotViewEntire2PageMode", slotsAny, 0, "impViewEntireDifferentMode(0)");
        slotsRow("slotViewEntireCenterfoldMode", slotsAny, 0, "impViewEntireDifferentMode(1)");
        slotsRow("slotViewLeftPage2PageMode", slotsLeft, 0, "impViewPageDifferentMode(0)");
        slotsRow("slotViewLeftPageCenterfoldMode", slotsLeft, 0, "impViewPageDifferentMode(1)");
        slotsRow("slotViewRightPage2PageMode", slotsRight, 0, "impViewPageDifferentMode(0)");
        slotsRow("slotViewRightPageCenterfoldMode", slotsRight, 0, "impViewPageDifferentMode(1)");
        slotsRow("slotViewRefresh", slotsNone, 0, "impViewRefresh");
        // Cut and copy reach the same method and differ in the number alone, 1 and 2.
        slotsRow("slotEditSelectionCut", slotsNone, 0, "impSelectionOperation(1)");
        slotsRow("slotEditSelectionCopy", slotsNone, 0, "impSelectionOperation(2)");
        slotsRow("slotOptionsRefreshThumbnails", slotsNone, 0, "impRefreshThumbnails");

        // From here on no page is involved. The test compares the recorded call and the modified
        // flag, and skips the page check because of slotsNone.
        slotsRow("slotFileNew", slotsNone, 0, "impFileNew");
        slotsRow("slotFileOpen", slotsNone, 0, "impFileOpen");
        slotsRow("slotFileSaveAs", slotsNone, 0, "impFileSaveAs");
        slotsRow("slotFolderNew", slotsNone, 0, "impFolderNew");
        // The expected text reads as ask = 1, an empty path and addToRecent = 1.
        slotsRow("slotFolderOpen", slotsNone, 0, "impFolderOpen(1,,1)");
        slotsRow("slotFolderDelete", slotsNone, 0, "impFolderDelete");
        slotsRow("slotFolderCopyFrom", slotsNone, 0, "impFolderCopyFrom");
        slotsRow("slotLeftPageSaveAs", slotsNone, 0, "impLeftPageSaveAs");
        slotsRow("slotRightPageSaveAs", slotsNone, 0, "impRightPageSaveAs");
        slotsRow("slotLeftPageMoveTo", slotsNone, 0, "impLeftPageMoveTo");
        slotsRow("slotRightPageMoveTo", slotsNone, 0, "impRightPageMoveTo");
        slotsRow("slotLeftPageRename", slotsNone, 0, "impLeftPageRename");
        slotsRow("slotRightPageRename", slotsNone, 0, "impRightPageRename");
        slotsRow("slotLeftPageDelete", slotsNone, 0, "impLeftPageDelete");
        slotsRow("slotRightPageDelete", slotsNone, 0, "impRightPageDelete");
        slotsRow("slotEditBatchCopyFilesTo", slotsNone, 0, "impBatchCopyFiles");
        slotsRow("slotEditBatchMoveFilesTo", slotsNone, 0, "impBatchMoveFiles");
        slotsRow("slotEditBatchDeleteFiles", slotsNone, 0, "impBatchDeleteFiles");
        slotsRow("slotToolsFlippingControl", slotsNone, 0, "impFlippingControl");
        slotsRow("slotOptionsAutoFlipping", slotsNone, 0, "impOptionsAutoFlipping");
        slotsRow("slotFlipToPageNo", slotsNone, 0, "impFlipToPageNo");
        slotsRow("slotFlipToFileName", slotsNone, 0, "impFlipToFileName");
    }

    void slotsHandTheCommandOn()
    {
        QFETCH(QByteArray, slot);
        QFETCH(bool, closed);
        QFETCH(int, face);
        QFETCH(int, sets);
        QFETCH(QString, call);
        useReceiver();
        if (closed)
            openAlbum();
        else
            openSpread();
        useImp();
        CCustomFlipview* view = m_Frame->m_pFlipView;
        CPageWidget* left = view->LeftFacePageWidget();
        CPageWidget* right = view->RightFacePageWidget();
        // Confirms the starting position itself: on the front cover the left face is missing, and
        // in the open spread it is there. The right face must exist in both, so runs can turn
        // false for the left side alone.
        QCOMPARE(left == nullptr, closed);
        QVERIFY(right != nullptr);

        // page is the face that the slot should pick, and runs tells whether a command should go
        // out at all. A null page with runs still true is the OrNull case.
        CPageWidget* page = nullptr;
        bool runs = true;
        switch (SlotsFace(face)) {
        case slotsLeft:
        case slotsLeftScreen:
            page = left;
            runs = left != nullptr;
            break;
        case slotsRight:
        case slotsRightScreen:
            page = right;
            break;
        // In the open spread this picks the left page, on the closed cover the right one.
        case slotsAny:
            page = left != nullptr ? left : right;
            break;
        case slotsLeftOrNull:
            page = left;
            break;
        case slotsRightOrNull:
            page = right;
            break;
        case slotsNone:
            break;
        }
        // The address that the command object should receive: the face page, or its on-screen
        // widget for the two Screen values.
        const void* handed = page;
        if (face == slotsLeftScreen || face == slotsRightScreen) {
            // When the slot should not run, page is null, so the test of runs must come first to
            // keep page from being dereferenced.
            QVERIFY(!runs || !page->m_OnScreen.isNull());
            handed = runs ? page->m_OnScreen.data() : nullptr;
        }

        // Marks of an earlier command, to see what the slot overwrites.
        QObject earlier;
        // The view and command page start as null, so setting them shows. The target and current
        // content start as something else, so both setting and clearing them show.
        m_Receiver.m_pFlipview = nullptr;
        m_Receiver.m_pTargetPageWidget = &earlier;
        view->m_pCommandPageWidget = nullptr;
        IContent* earlierContent = m_Frame->m_pOpf->GetMainContent();
        CBatch::m_CurSelectedContent = earlierContent;
        m_Frame->setModified(false);
        // Emptied last, so calls made while the album was opened or the recorders were installed
        // are not counted.
        slotsCalls().clear();

        // invokeMethod returns false for an unknown name, so a misspelt slot in the table fails
        // here. Frame and test share a thread, so the slot has finished when this returns.
        QVERIFY(QMetaObject::invokeMethod(m_Frame, slot.constData()));

        QStringList names;
        for (const SlotsCall& seen : slotsCalls())
            names << seen.m_Name;
        QStringList expected;
        // The list stays empty when nothing should run, so the comparison also catches calls that
        // should not have been made. For slotEditAllSelect it is "SelectAll" followed by
        // "DrawBatchSelectImage": the first comes from the receiver, the second from the command
        // object.
        if (runs)
            expected << call;
        if (runs && (sets & slotsDrawsMarks) != 0)
            expected << QStringLiteral("DrawBatchSelectImage");
        QCOMPARE(names, expected);
        QCOMPARE(m_Frame->isModified(), runs && (sets & slotsMarksModified) != 0);
        // A slot without its page must leave the marks of the earlier command exactly as they
        // were, not half overwritten.
        if (!runs) {
            QCOMPARE(m_Receiver.m_pTargetPageWidget.data(), &earlier);
            QVERIFY(view->m_pCommandPageWidget == nullptr);
            QCOMPARE(CBatch::m_CurSelectedContent, earlierContent);
            return;
        }
        // There is at least one entry, because the names have just matched a list that begins with
        // the expected call.
        const SlotsCall& seen = slotsCalls().first();
        // Rows for the command object end here. The receiver's fields are not compared for them,
        // which is why their sets value is 0.
        if (seen.m_FromImp) {
            if (face != slotsNone)
                QCOMPARE(seen.m_Page, handed);
            return;
        }
        QCOMPARE(seen.m_View, (sets & slotsSetsView) != 0 ? view : nullptr);
        // Starts from the untouched value and lets the row's bits replace it, so a row without
        // them demands that the slot left the target alone. Any row with slotsSetsView must name a
        // face, as page is dereferenced for it.
        QObject* target = &earlier;
        if ((sets & slotsSetsView) != 0)
            target = page->m_OnScreen.data();
        if ((sets & slotsClearsForBatch) != 0)
            target = nullptr;
        QCOMPARE(seen.m_Target, target);
        QVERIFY(seen.m_CommandPage == ((sets & slotsSetsCommand) != 0 ? page : nullptr));
        IContent* current = earlierContent;
        if ((sets & slotsSetsCurrent) != 0)
            current = slotsContentOf(page);
        if ((sets & slotsClearsForBatch) != 0)
            current = nullptr;
        QCOMPARE(seen.m_Current, current);
        // Without this, a face with no content would pass, since null on both sides compares
        // equal.
        if ((sets & slotsSetsCurrent) != 0)
            QVERIFY(current != nullptr);
    }

    void setModifiedBeforeAnyAlbumChangesNothing()
    {
        // No album is open yet, so the frame is expected to ignore the request.
        m_Frame->setModified(true);
        QVERIFY(!m_Frame->isModified());
        openAlbum();
        // The ignored request must not have been stored either: opening an album does not bring it
        // back.
        QVERIFY(!m_Frame->isModified());
        m_Frame->setModified(true);
        QVERIFY(m_Frame->isModified());
    }

    void batchSelectingAPageTwiceKeepsOneEntry()
    {
        openSpread();
        useImp();
        IContent* left = slotsContentOf(m_Frame->m_pFlipView->LeftFacePageWidget());
        IContent* right = slotsContentOf(m_Frame->m_pFlipView->RightFacePageWidget());
        // The two contents must differ, or the lists compared below could not tell the sides
        // apart.
        QVERIFY(left != nullptr && right != nullptr && left != right);
        slotsCalls().clear();
        m_Frame->slotEditLeftPageSelect();
        m_Frame->slotEditLeftPageSelect();
        // The second select finds the page already listed and adds nothing.
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{left});
        // The right page was never selected, so taking it out must leave the left entry in place.
        m_Frame->slotEditRightPageDeselect();
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{left});
        m_Frame->slotEditRightPageSelect();
        // Entries are kept in the order in which the pages were selected.
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>({left, right}));
        m_Frame->slotEditLeftPageDeselect();
        QCOMPARE(CBatch::m_BatchSelected, QList<IContent*>{right});
        // Each of them redraws the marks; the menus wait for their next
        // opening.
        QCOMPARE(slotsCalls().size(), 5);
        // The count includes the two calls that left the list unchanged, the repeated select and
        // the early right deselect.
        for (const SlotsCall& seen : slotsCalls())
            QCOMPARE(seen.m_Name, QStringLiteral("DrawBatchSelectImage"));
    }

    void batchSelectionNeedsTheSidesPage()
    {
        openAlbum();
        useImp();
        // The freshly opened book shows its front cover, so the left side has no page to select.
        // Both slots must then leave the list alone and skip the redraw too.
        QVERIFY(m_Frame->m_pFlipView->LeftFacePageWidget() == nullptr);
        slotsCalls().clear();
        m_Frame->slotEditLeftPageSelect();
        m_Frame->slotEditLeftPageDeselect();
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(slotsCalls().isEmpty());
    }

    // Each special page once: a missing one is inserted where the album
    // reader would put it and marks the album changed; an existing one is
    // turned to.
    void insertingASpecialPage_data()
    {
        // The "flip" name does two jobs: it is the call expected when the page already exists, and
        // it tells the test which content to fetch from the album. "frontCover" is false in just
        // one row, where the overview has no cover to follow.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<bool>("frontCover");
        QTest::addColumn<QString>("flip");
        QTest::newRow("overview") << QByteArray("slotEditInsertOverviewPage") << true << "FlipToOverview";
        QTest::newRow("overview, no front cover") << QByteArray("slotEditInsertOverviewPage") << false
                                                  << "FlipToOverview";
        QTest::newRow("contents") << QByteArray("slotEditInsertContentsPage") << true << "FlipToContent";
        QTest::newRow("index") << QByteArray("slotEditInsertIndexPage") << true << "FlipToIndex";
    }

    void insertingASpecialPage()
    {
        QFETCH(QByteArray, slot);
        QFETCH(bool, frontCover);
        QFETCH(QString, flip);
        useReceiver();
        openAlbum();
        CIndexOpf* album = m_Frame->m_pOpf;
        // The album without its special pages, as a book that never had them.
        for (int which : {0, 1, 2})
            album->UnInit(which);
        // Index 3 removes the front cover, which the comparison below confirms before the slot is
        // tried.
        if (!frontCover)
            album->UnInit(3);
        QCOMPARE(album->GetFrontCover() != nullptr, frontCover);
        m_Frame->setModified(false);
        // Shows that the main content can be found from the root, without which the later
        // positions would mean nothing.
        const int before = rootPosition(album->GetMainContent());
        QVERIFY(before >= 0);
        slotsCalls().clear();

        QVERIFY(QMetaObject::invokeMethod(m_Frame, slot.constData()));
        IContent* inserted = flip == QLatin1String("FlipToOverview") ? album->GetThumbnailContent()
                             : flip == QLatin1String("FlipToContent") ? album->GetTocContent()
                                                                       : album->GetIndexContent();
        QVERIFY(inserted != nullptr);
        QVERIFY(m_Frame->isModified());
        // Inserting a page must not turn the book to it, so the receiver has heard nothing so far.
        QVERIFY(slotsCalls().isEmpty());
        // Looked up again after the insertion, because a page put in ahead of the main content
        // moves it. With the cover at 0 and the main content at 1, an overview inserted at 1
        // pushes the main content to 2.
        const int main = rootPosition(album->GetMainContent());
        const int at = rootPosition(inserted);
        if (flip == QLatin1String("FlipToOverview")) {
            // Right after the front cover, else first: never behind the pages.
            QCOMPARE(at, frontCover ? 1 : 0);
            QVERIFY(at < main);
        } else if (flip == QLatin1String("FlipToContent")) {
            // The contents page sits directly before the main content.
            QCOMPARE(at, main - 1);
        } else {
            // The index comes directly after the main content and, if there is a back cover,
            // before it.
            QCOMPARE(at, main + 1);
            if (album->GetBackCover() != nullptr)
                QVERIFY(at < rootPosition(album->GetBackCover()));
        }

        // Asked again: the book turns to it, nothing is added or marked.
        m_Frame->setModified(false);
        // Filled through the reference argument with the main content's parent, whose child count
        // shows whether the second call adds anything.
        IContent* root = nullptr;
        album->GetMainContent()->ContentIndex(root);
        const int children = root->GetContentCount();
        QVERIFY(QMetaObject::invokeMethod(m_Frame, slot.constData()));
        QCOMPARE(root->GetContentCount(), children);
        QVERIFY(!m_Frame->isModified());
        // The list was empty after the first call, so this single entry comes from the second.
        QCOMPARE(slotsCalls().size(), 1);
        QCOMPARE(slotsCalls().first().m_Name, flip);
    }

    // The kind follows the path when there is one; without one the flag
    // decides between the folder save and Save As.
    void fileSaveFollowsThePath_data()
    {
        // The path column holds keywords which the test turns into real paths. The flag is the
        // value of m_FolderAlbum before the save, and flagAfter the value the slot must leave
        // behind.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("flagAfter");
        // An existing folder outweighs the flag: it starts at 0, the folder save is chosen and the
        // flag is corrected to 1. The next row shows the opposite, from 1 to 0.
        QTest::newRow("a folder, flag 0") << "folder" << 0 << "impFolderSave" << 1;
        QTest::newRow("a package, flag 1") << "package" << 1 << "impFileSave" << 0;
        QTest::newRow("a missing package") << "missing" << 0 << "impFileSave" << 0;
        QTest::newRow("a folder that has gone, flag 1") << "gone" << 1 << "impFolderSave" << 1;
        // Without a path the flag is all there is to go by: 1 leads to the folder save, 0 to Save
        // As, and it stays as it was.
        QTest::newRow("no path, flag 1") << "" << 1 << "impFolderSave" << 1;
        QTest::newRow("no path, flag 0") << "" << 0 << "impFileSaveAs" << 0;
    }

    void fileSaveFollowsThePath()
    {
        QFETCH(QString, path);
        QFETCH(int, flag);
        QFETCH(QString, call);
        QFETCH(int, flagAfter);
        // No album is opened here. The test writes the frame's path and flag directly, and the
        // recorder keeps anything from being saved.
        useImp();
        QString albumPath;
        if (path == QLatin1String("folder")) {
            albumPath = PictureFolder();
        } else if (path == QLatin1String("package")) {
            albumPath = m_Dir->filePath(QStringLiteral("Trip.opf"));
            // The file only has to exist. One byte is enough, as the recorder does not read it.
            QVERIFY(TestSupport::writeFile(albumPath, QByteArray("x")));
        } else if (path == QLatin1String("missing")) {
            albumPath = m_Dir->filePath(QStringLiteral("Gone.opf"));
        } else if (path == QLatin1String("gone")) {
            // Like "Gone.opf" above, this path is named but never created. An empty or unknown
            // keyword leaves albumPath empty.
            albumPath = m_Dir->filePath(QStringLiteral("Photos"));
        }
        m_Frame->m_CurrentFile = albumPath;
        m_Frame->m_FolderAlbum = flag;
        slotsCalls().clear();
        m_Frame->slotFileSave();
        QCOMPARE(slotsCalls().size(), 1);
        QCOMPARE(slotsCalls().first().m_Name, call);
        QCOMPARE(m_Frame->m_FolderAlbum, flagAfter);
    }

    void selectObjects_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("with button 15") << true;
        QTest::newRow("without button 15") << false;
    }

    void selectObjects()
    {
        QFETCH(bool, button);
        QAction* item = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Edit-Select Objects")));
        // Fetched before the button may be removed, so its state can still be read when the frame
        // no longer finds it in the list.
        CMacToolButton* select = m_Frame->m_ToolButtonList.value(15);
        QVERIFY(item != nullptr && select != nullptr);
        if (!button)
            m_Frame->m_ToolButtonList.remove(15);
        // Remembered for the run without the button, where the state must stay at whatever it was.
        const int state = select->m_State;
        QList<int> switches;
        QList<int> states;
        QList<bool> checks;
        // Two calls cover switching on and back off. The values are collected first and compared
        // afterwards as whole sequences.
        for (int i = 0; i < 2; ++i) {
            m_Frame->slotEditSelectObjects();
            switches << m_Frame->m_SelectObjects;
            states << select->m_State;
            checks << item->isChecked();
        }
        if (button) {
            // With the button, the switch goes 1 then 0, the button state 2 then 1, and the menu
            // item is checked then unchecked, so the three change together.
            QCOMPARE(switches, QList<int>({1, 0}));
            QCOMPARE(states, QList<int>({2, 1}));
            QCOMPARE(checks, QList<bool>({true, false}));
        } else {
            // Without the button the slot changes nothing, not even the switch or the menu check
            // mark.
            QCOMPARE(switches, QList<int>({0, 0}));
            QCOMPARE(states, QList<int>({state, state}));
            QCOMPARE(checks, QList<bool>({false, false}));
            // Puts the button back, so the frame has its full list again before it is torn down.
            m_Frame->m_ToolButtonList.insert(15, select);
        }
    }

    void unreachedSlotsSayNotImplemented_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::newRow("Find") << QByteArray("slotEditFind");
        QTest::newRow("Options slide show") << QByteArray("slotOptionsSlideShow");
        QTest::newRow("Tools slide show") << QByteArray("slotToolsSlideShow");
    }

    void unreachedSlotsSayNotImplemented()
    {
        QFETCH(QByteArray, slot);
        QVERIFY(QMetaObject::invokeMethod(m_Frame, slot.constData()));
        // The scripted prompter records messages instead of showing them, so the test does not
        // wait for someone to press OK. Exactly one message is expected.
        const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
        QCOMPARE(calls.size(), 1);
        const CScriptedPrompter::Call& shown = calls.first();
        QCOMPARE(shown.kind, CScriptedPrompter::Kind::Message);
        QCOMPARE(shown.icon, IPrompter::Icon::Information);
        QCOMPARE(shown.title, g_sCaption);
        QCOMPARE(shown.text, QStringLiteral("Not implemented."));
        QCOMPARE(shown.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(shown.parent == nullptr);
    }

    // Free-form and picture pages pass, the overview, contents and index
    // pages and no page do not.
    void isPtkPageKnowsFreeFormAndPicturePages()
    {
        openSpread();
        CCustomFlipview* view = m_Frame->m_pFlipView;
        // The frame's own command object is asked here, as this test needs the real isPtkPage and
        // no recorder.
        CMainFrameImp* imp = m_Frame->m_pImp;
        QCOMPARE(imp->isPtkPage(nullptr), 0);
        QCOMPARE(imp->isPtkPage(view->LeftFacePageWidget()), 1);
        QCOMPARE(imp->isPtkPage(view->RightFacePageWidget()), 1);
        // At page 0 only the right face is checked, since the left side may have no page there.
        view->ResetToPage(0);
        QCOMPARE(imp->isPtkPage(view->RightFacePageWidget()), 1);
        view->ResetToPage(1);
        // Counts the faces actually checked. If both were missing, the loop would skip them and
        // the test would pass without having looked at anything.
        int specials = 0;
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            if (face == nullptr)
                continue;
            ++specials;
            QCOMPARE(imp->isPtkPage(face), 0);
        }
        QVERIFY(specials > 0);
    }
};

BREVADO_TEST_CLASS(TestMainSlots)

#include "tst_mainslots.moc"
