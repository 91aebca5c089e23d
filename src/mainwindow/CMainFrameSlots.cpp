#include "mainwindow/CMainFrame.h"

#include <QFileInfo>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CToolBar.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "settings/CProcMenu.h"

namespace {

// What a one-side page command sets before the receiver runs it.
enum slotsSets : unsigned {
    slotsSetsNothing = 0,
    // The book view's command page: the page the receiver's command works on.
    slotsSetsCommandPage = 1,
    // CBatch::m_CurSelectedContent: the content it works on.
    slotsSetsCurrentContent = 2
};

constexpr int slotsSelectButton = 15;

// Runs an insert command of the command object on the widget a face page is
// edited through while it rests on the spread; nothing without one.
void slotsInsertOn(CMainFrameImp* imp, CPageWidget* face, void (CMainFrameImp::*command)(QWidget*))
{
    QWidget* editor = face != nullptr ? face->m_OnScreen.data() : nullptr;
    if (imp != nullptr && editor != nullptr)
        (imp->*command)(editor);
}

IContent* slotsContentOf(CPageWidget* face)
{
    return face != nullptr ? face->Content() : nullptr;
}

CPageWidget* slotsFace(const CCustomFlipview* view, bool left)
{
    if (view == nullptr)
        return nullptr;
    return left ? view->LeftFacePageWidget() : view->RightFacePageWidget();
}

// The left face page, else the right one: a book closed on its front cover
// shows only a right page.
CPageWidget* slotsAnyFace(const CCustomFlipview* view)
{
    CPageWidget* left = slotsFace(view, true);
    return left != nullptr ? left : slotsFace(view, false);
}

// Hands a one-side page command to the receiver: sets what the command reads,
// the receiver's book view and its target (the face page's on-screen widget,
// null when it has none), and runs it. False, with nothing set, without a
// receiver, a book view or the face page.
bool slotsRunOnPage(CCustomFlipview* view, CPageWidget* face, unsigned sets, void (CRepMenu::*command)())
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (receiver == nullptr || view == nullptr || face == nullptr)
        return false;
    if ((sets & slotsSetsCommandPage) != 0)
        view->m_pCommandPageWidget = face;
    if ((sets & slotsSetsCurrentContent) != 0)
        CBatch::m_CurSelectedContent = slotsContentOf(face);
    receiver->m_pFlipview = view;
    receiver->m_pTargetPageWidget = face->m_OnScreen.data();
    (receiver->*command)();
    return true;
}

// A batch command of the receiver: with no current content and no target it
// works on the batch-selected pages.
void slotsRunOnBatch(CCustomFlipview* view, void (CRepMenu::*command)())
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (receiver == nullptr)
        return;
    CBatch::m_CurSelectedContent = nullptr;
    receiver->m_pTargetPageWidget = nullptr;
    (receiver->*command)();
    if (view != nullptr)
        view->update();
}

// Runs the receiver's preferences dialog for the book view's
// album on category.
void slotsRunPreferences(CCustomFlipview* view, int category)
{
    auto* receiver = qobject_cast<CProcMenu*>(CApplication::m_RepMenu);
    if (receiver == nullptr || view == nullptr)
        return;
    receiver->m_pFlipview = view;
    receiver->MoreOptions(category);
}

// Puts a face page into the batch list (once) or takes it out.
void slotsBatchMark(CMainFrameImp* imp, CPageWidget* face, bool select)
{
    IContent* content = slotsContentOf(face);
    if (content == nullptr)
        return;
    if (select) {
        if (!CBatch::m_BatchSelected.contains(content))
            CBatch::m_BatchSelected.append(content);
    } else {
        CBatch::m_BatchSelected.removeOne(content);
    }
    if (imp != nullptr)
        imp->DrawBatchSelectImage();
}

// Paste on a face page. The album counts as changed whatever the receiver
// pasted: what it pasted onto is not known here.
void slotsPaste(CMainFrame& frame, CPageWidget* face)
{
    if (frame.m_pOpf != nullptr
        && slotsRunOnPage(frame.m_pFlipView, face, slotsSetsCommandPage, &CRepMenu::Paste))
        frame.setModified(true);
}

// The album holds one overview, contents and index page each: a missing one
// is inserted at position under the root, an existing one turned to.
void slotsInsertSpecial(CMainFrame& frame, IContent* existing, void (CIndexOpf::*insert)(bool, int), int position,
                        void (CRepMenu::*flipTo)())
{
    if (existing != nullptr) {
        if (CRepMenu* receiver = CApplication::m_RepMenu)
            (receiver->*flipTo)();
        return;
    }
    (frame.m_pOpf->*insert)(true, position);
    // The new page is part of the album and is saved with it: closing must
    // offer the save.
    frame.setModified(true);
    // The book was presented again at its front cover: the toolbar's page
    // buttons must not go on offering the pages shown before.
    frame.setMenuToolBarState();
}

void slotsEntireBook(CMainFrame& frame, bool centerfold)
{
    CPageWidget* face = slotsAnyFace(frame.m_pFlipView);
    if (face == nullptr || frame.m_pImp == nullptr)
        return;
    // Taken first: the change of mode lays the spread out anew, face page
    // widgets and all.
    IContent* content = slotsContentOf(face);
    frame.m_pImp->impViewEntireDifferentMode(face, centerfold);
    frame.m_pFlipView->ResetToContent(QString(), content, 0);
}

// A mode for one face page, which must be on screen.
void slotsOnePageMode(CMainFrame& frame, bool left, bool centerfold)
{
    CPageWidget* face = slotsFace(frame.m_pFlipView, left);
    if (face != nullptr && !face->m_OnScreen.isNull() && frame.m_pImp != nullptr)
        frame.m_pImp->impViewPageDifferentMode(face, centerfold);
}

// The commands that were never made: they say so.
void slotsNotImplemented()
{
    Prompter().information(nullptr, g_sCaption, QStringLiteral("Not implemented."));
}

} // namespace

// ---------------------------------------------------------------- File

void CMainFrame::slotFileNew()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFileNew();
}

void CMainFrame::slotFileOpen()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFileOpen();
}

void CMainFrame::slotFileSave()
{
    if (m_pImp == nullptr || PictureBatchRuns())
        return;
    // An annotation being edited is part of what is saved: the edit ends
    // first, so that its text is in the page written.
    HideAnnotation();
    // The kind follows the path while it is there (a folder album saved as a
    // book is one); a folder album whose folder has gone stays one, and is
    // never written as a package file named like its folder.
    const QFileInfo album(m_CurrentFile);
    if (!m_CurrentFile.isEmpty() && album.exists())
        m_FolderAlbum = album.isDir() ? 1 : 0;
    if (m_FolderAlbum != 0)
        m_pImp->impFolderSave();
    else if (!m_CurrentFile.isEmpty())
        m_pImp->impFileSave();
    else
        m_pImp->impFileSaveAs();
}

bool CMainFrame::PictureBatchRuns() const
{
    const auto* receiver = qobject_cast<const CProcMenu*>(CApplication::m_RepMenu);
    return receiver != nullptr && receiver->ConversionRuns();
}

void CMainFrame::slotFileSaveAs()
{
    if (m_pImp == nullptr || PictureBatchRuns())
        return;
    HideAnnotation();
    m_pImp->impFileSaveAs();
}

void CMainFrame::slotFilePrint()
{
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->PrintAllPages();
}

// ---------------------------------------------------------------- Folder

void CMainFrame::slotFolderNew()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFolderNew();
}

void CMainFrame::slotFolderOpen()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFolderOpen(true, QString(), true);
}

// The command object finds the face page of the left and right commands
// itself.
void CMainFrame::slotFolderDelete()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFolderDelete();
}

void CMainFrame::slotFolderCopyFrom()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impFolderCopyFrom();
}

void CMainFrame::slotLeftPageSaveAs()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impLeftPageSaveAs();
}

void CMainFrame::slotRightPageSaveAs()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impRightPageSaveAs();
}

void CMainFrame::slotLeftPageMoveTo()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impLeftPageMoveTo();
}

void CMainFrame::slotRightPageMoveTo()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impRightPageMoveTo();
}

void CMainFrame::slotLeftPageRename()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impLeftPageRename();
}

void CMainFrame::slotRightPageRename()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impRightPageRename();
}

void CMainFrame::slotLeftPageDelete()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impLeftPageDelete();
}

void CMainFrame::slotRightPageDelete()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impRightPageDelete();
}

// ---------------------------------------------------------------- Edit

void CMainFrame::slotEditSelectObjects()
{
    // The switch is shown by button 15: without it there is nothing to turn.
    CMacToolButton* select = m_ToolButtonList.value(slotsSelectButton);
    if (select == nullptr)
        return;
    m_SelectObjects = m_SelectObjects != 0 ? 0 : 1;
    select->setToolButton(m_SelectObjects != 0 ? 2 : 1);
    InitializeMenuState();
}

void CMainFrame::slotEditLeftPageSelect()
{
    slotsBatchMark(m_pImp, slotsFace(m_pFlipView, true), true);
}

void CMainFrame::slotEditRightPageSelect()
{
    slotsBatchMark(m_pImp, slotsFace(m_pFlipView, false), true);
}

void CMainFrame::slotEditLeftPageDeselect()
{
    slotsBatchMark(m_pImp, slotsFace(m_pFlipView, true), false);
}

void CMainFrame::slotEditRightPageDeselect()
{
    slotsBatchMark(m_pImp, slotsFace(m_pFlipView, false), false);
}

void CMainFrame::slotEditAllSelect()
{
    if (slotsRunOnPage(m_pFlipView, slotsAnyFace(m_pFlipView), slotsSetsNothing, &CRepMenu::SelectAll)
        && m_pImp != nullptr)
        m_pImp->DrawBatchSelectImage();
}

void CMainFrame::slotEditAllDeselect()
{
    if (slotsRunOnPage(m_pFlipView, slotsAnyFace(m_pFlipView), slotsSetsNothing, &CRepMenu::DeselectAll)
        && m_pImp != nullptr)
        m_pImp->DrawBatchSelectImage();
}

// A second batch while one runs would work off the first one's list.
void CMainFrame::slotEditBatchRotate()
{
    if (!PictureBatchRuns())
        slotsRunOnBatch(m_pFlipView, &CRepMenu::OtherAngle);
}

void CMainFrame::slotEditBatchSizeChange()
{
    if (!PictureBatchRuns())
        slotsRunOnBatch(m_pFlipView, &CRepMenu::SizeChange);
}

void CMainFrame::slotEditBatchCopyFilesTo()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impBatchCopyFiles();
}

void CMainFrame::slotEditBatchMoveFilesTo()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impBatchMoveFiles();
}

void CMainFrame::slotEditBatchDeleteFiles()
{
    if (m_pImp != nullptr && !PictureBatchRuns())
        m_pImp->impBatchDeleteFiles();
}

void CMainFrame::slotEditLeftPageCut()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCommandPage, &CRepMenu::CutPage);
}

void CMainFrame::slotEditRightPageCut()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCommandPage, &CRepMenu::CutPage);
}

void CMainFrame::slotEditSelectionCut()
{
    if (m_pImp != nullptr)
        m_pImp->impSelectionOperation(1);
}

void CMainFrame::slotEditLeftPageCopy()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCommandPage, &CRepMenu::CopyPage);
}

void CMainFrame::slotEditRightPageCopy()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCommandPage, &CRepMenu::CopyPage);
}

void CMainFrame::slotEditSelectionCopy()
{
    if (m_pImp != nullptr)
        m_pImp->impSelectionOperation(2);
}

void CMainFrame::slotEditPaste()
{
    slotsPaste(*this, slotsAnyFace(m_pFlipView));
}

void CMainFrame::slotEditLeftPaste()
{
    slotsPaste(*this, slotsFace(m_pFlipView, true));
}

void CMainFrame::slotEditRightPaste()
{
    slotsPaste(*this, slotsFace(m_pFlipView, false));
}

void CMainFrame::slotEditFind()
{
    slotsNotImplemented();
}

void CMainFrame::editLeftPageRotate(int angle)
{
    if (m_pImp != nullptr)
        m_pImp->impPageRotate(slotsFace(m_pFlipView, true), angle);
}

void CMainFrame::editRightPageRotate(int angle)
{
    if (m_pImp != nullptr)
        m_pImp->impPageRotate(slotsFace(m_pFlipView, false), angle);
}

void CMainFrame::slotEditLeftPageRotate_90()
{
    editLeftPageRotate(-90);
}

void CMainFrame::slotEditLeftPageRotate90()
{
    editLeftPageRotate(90);
}

void CMainFrame::slotEditLeftPageRotate180()
{
    editLeftPageRotate(180);
}

void CMainFrame::slotEditLeftPageRotateAny()
{
    editLeftPageRotate(-1);
}

void CMainFrame::slotEditRightPageRotate_90()
{
    editRightPageRotate(-90);
}

void CMainFrame::slotEditRightPageRotate90()
{
    editRightPageRotate(90);
}

void CMainFrame::slotEditRightPageRotate180()
{
    editRightPageRotate(180);
}

void CMainFrame::slotEditRightPageRotateAny()
{
    editRightPageRotate(-1);
}

void CMainFrame::slotEditLeftPageSizeChange()
{
    if (m_pImp != nullptr)
        m_pImp->impPageSizeChange(slotsFace(m_pFlipView, true));
}

void CMainFrame::slotEditRightPageSizeChange()
{
    if (m_pImp != nullptr)
        m_pImp->impPageSizeChange(slotsFace(m_pFlipView, false));
}

void CMainFrame::slotEditLeftPageAnnotation()
{
    slotsInsertOn(m_pImp, slotsFace(m_pFlipView, true), &CMainFrameImp::InsertAnnotationInPage);
}

void CMainFrame::slotEditRightPageAnnotation()
{
    slotsInsertOn(m_pImp, slotsFace(m_pFlipView, false), &CMainFrameImp::InsertAnnotationInPage);
}

void CMainFrame::slotLeftPageMultiMediaObject()
{
    slotsInsertOn(m_pImp, slotsFace(m_pFlipView, true), &CMainFrameImp::InsertMultiMediaObject);
}

void CMainFrame::slotRightPageMultiMediaObject()
{
    slotsInsertOn(m_pImp, slotsFace(m_pFlipView, false), &CMainFrameImp::InsertMultiMediaObject);
}

void CMainFrame::slotEditLeftPageInsertPage()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCurrentContent, &CRepMenu::InsertPage);
}

void CMainFrame::slotEditRightPageInsertPage()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCurrentContent, &CRepMenu::InsertPage);
}

void CMainFrame::slotEditInsertOverviewPage()
{
    if (m_pOpf == nullptr || !AlbumOpen())
        return;
    // Right after the front cover; a book without one has it first, where
    // the album reader puts it too.
    slotsInsertSpecial(*this, m_pOpf->GetThumbnailContent(), &CIndexOpf::SetThumbnail,
                      m_pOpf->GetFrontCover() != nullptr ? 1 : 0, &CRepMenu::FlipToOverview);
}

void CMainFrame::slotEditInsertContentsPage()
{
    if (m_pOpf == nullptr || !AlbumOpen())
        return;
    IContent* parent = nullptr;
    const int main = m_pOpf->GetMainContent()->ContentIndex(parent);
    slotsInsertSpecial(*this, m_pOpf->GetTocContent(), &CIndexOpf::SetTocContent, main, &CRepMenu::FlipToContent);
}

void CMainFrame::slotEditInsertIndexPage()
{
    if (m_pOpf == nullptr || !AlbumOpen())
        return;
    IContent* parent = nullptr;
    const int main = m_pOpf->GetMainContent()->ContentIndex(parent);
    slotsInsertSpecial(*this, m_pOpf->GetIndexContent(), &CIndexOpf::SetIndexContent, main + 1, &CRepMenu::FlipToIndex);
}

void CMainFrame::slotEditDeleteLeftPage()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCommandPage | slotsSetsCurrentContent,
                   &CRepMenu::DeletePage);
}

void CMainFrame::slotEditDeleteRightPage()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCommandPage | slotsSetsCurrentContent,
                   &CRepMenu::DeletePage);
}

void CMainFrame::slotEditLeftPageProperty()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCommandPage, &CRepMenu::PageProperties);
}

void CMainFrame::slotEditRightPageProperty()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCommandPage, &CRepMenu::PageProperties);
}

// ---------------------------------------------------------------- View

void CMainFrame::slotViewLeftPagePreview()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, true), slotsSetsCurrentContent, &CRepMenu::PreviewPlay);
}

void CMainFrame::slotViewRightPagePreview()
{
    slotsRunOnPage(m_pFlipView, slotsFace(m_pFlipView, false), slotsSetsCurrentContent, &CRepMenu::PreviewPlay);
}

void CMainFrame::slotViewLeftPageInformation()
{
    if (CPageWidget* face = slotsFace(m_pFlipView, true); face != nullptr && m_pImp != nullptr)
        m_pImp->impPageInformation(face);
}

void CMainFrame::slotViewRightPageInformation()
{
    if (CPageWidget* face = slotsFace(m_pFlipView, false); face != nullptr && m_pImp != nullptr)
        m_pImp->impPageInformation(face);
}

void CMainFrame::slotViewEntire2PageMode()
{
    slotsEntireBook(*this, false);
}

void CMainFrame::slotViewEntireCenterfoldMode()
{
    slotsEntireBook(*this, true);
}

void CMainFrame::slotViewLeftPage2PageMode()
{
    slotsOnePageMode(*this, true, false);
}

void CMainFrame::slotViewLeftPageCenterfoldMode()
{
    slotsOnePageMode(*this, true, true);
}

void CMainFrame::slotViewRightPage2PageMode()
{
    slotsOnePageMode(*this, false, false);
}

void CMainFrame::slotViewRightPageCenterfoldMode()
{
    slotsOnePageMode(*this, false, true);
}

void CMainFrame::slotViewRefresh()
{
    if (m_pImp != nullptr)
        m_pImp->impViewRefresh();
}

void CMainFrame::slotViewToolbar()
{
    if (m_pToolBar == nullptr)
        return;
    // Hidden, not merely off screen: the window itself may not be shown yet.
    m_pToolBar->setVisible(m_pToolBar->isHidden());
    InitializeMenuState();
}

// ---------------------------------------------------------------- Flip To

// The dialog may have turned the book: the menus follow.
void CMainFrame::slotFlipToPageNo()
{
    if (m_pImp == nullptr)
        return;
    m_pImp->impFlipToPageNo();
    InitializeMenuState();
}

void CMainFrame::slotFlipToFileName()
{
    if (m_pImp == nullptr)
        return;
    m_pImp->impFlipToFileName();
    InitializeMenuState();
}

// ---------------------------------------------------------------- Tools

void CMainFrame::slotToolsFlippingControl()
{
    if (m_pImp != nullptr)
        m_pImp->impFlippingControl();
}

void CMainFrame::slotToolsKeepAspectRatio()
{
    m_KeepAspectRatio = m_KeepAspectRatio == 1 ? 0 : 1;
    InitializeMenuState();
}

void CMainFrame::slotToolsSlideShow()
{
    slotsNotImplemented();
}

// ---------------------------------------------------------------- CD, Options, Help

// The preferences open on "Book Cover", the flipping speed on
// "Miscellaneous", where the speed is set. The music switch and the Help menu
// are in CMainFrameMusic.cpp, the album CD in CMainFrameAlbumCD.cpp.
void CMainFrame::slotOptionsMoreOptions()
{
    slotsRunPreferences(m_pFlipView, 0);
}

void CMainFrame::slotOptionsFlippingSpeed()
{
    slotsRunPreferences(m_pFlipView, 6);
}

void CMainFrame::slotOptionsAutoFlipping()
{
    if (m_pImp != nullptr)
        m_pImp->impOptionsAutoFlipping();
}

void CMainFrame::slotOptionsRefreshThumbnails()
{
    if (m_pImp != nullptr)
        m_pImp->impRefreshThumbnails();
}

void CMainFrame::slotOptionsSlideShow()
{
    slotsNotImplemented();
}

void CMainFrame::slotExit()
{
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->Exit();
}
