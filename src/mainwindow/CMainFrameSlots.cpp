#include "mainwindow/CMainFrame.h"

#include <QFileInfo>

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CToolBar.h"
#include "model/CBatch.h"
#include "model/IContent.h"

namespace {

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
    auto* page = face != nullptr ? qobject_cast<CP*>(face->PageObject()) : nullptr;
    return page != nullptr ? page->m_Content : nullptr;
}

// Hands the receiver the book view and a face page, makes the page's content
// the one the command applies to and runs the command.
void slotsRunOnPage(CCustomFlipview* view, CPageWidget* face, void (CRepMenu::*command)())
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (receiver == nullptr || view == nullptr || face == nullptr)
        return;
    CBatch::m_CurSelectedContent = slotsContentOf(face);
    receiver->m_pFlipview = view;
    receiver->m_pTargetPageWidget = face;
    (receiver->*command)();
}

} // namespace

// ---------------------------------------------------------------- File

void CMainFrame::slotFileNew()
{
    if (m_pImp != nullptr)
        m_pImp->impFileNew();
}

void CMainFrame::slotFileOpen()
{
    if (m_pImp != nullptr)
        m_pImp->impFileOpen();
}

void CMainFrame::slotFileSave()
{
    if (m_pImp == nullptr)
        return;
    if (!m_CurrentFile.isEmpty()) {
        // The kind follows the path: a folder album saved as a book is one.
        m_FolderAlbum = QFileInfo(m_CurrentFile).isDir() ? 1 : 0;
        if (m_FolderAlbum != 0)
            m_pImp->impFolderSave();
        else
            m_pImp->impFileSave();
    } else if (m_FolderAlbum != 0) {
        m_pImp->impFolderSave();
    } else {
        m_pImp->impFileSaveAs();
    }
}

void CMainFrame::slotFileSaveAs()
{
    if (m_pImp != nullptr)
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
    if (m_pImp != nullptr)
        m_pImp->impFolderNew();
}

void CMainFrame::slotFolderOpen()
{
    if (m_pImp != nullptr)
        m_pImp->impFolderOpen(true, QString(), true);
}

// The other folder commands are not built yet; their items stay disabled.
void CMainFrame::slotFolderDelete() {}
void CMainFrame::slotFolderCopyFrom() {}
void CMainFrame::slotLeftPageSaveAs() {}
void CMainFrame::slotRightPageSaveAs() {}
void CMainFrame::slotLeftPageMoveTo() {}
void CMainFrame::slotRightPageMoveTo() {}
void CMainFrame::slotLeftPageRename() {}
void CMainFrame::slotRightPageRename() {}
void CMainFrame::slotLeftPageDelete() {}
void CMainFrame::slotRightPageDelete() {}

// ---------------------------------------------------------------- Edit

void CMainFrame::slotEditSelectObjects()
{
    m_SelectObjects = m_SelectObjects != 0 ? 0 : 1;
    setToolBarState();
    RefreshMenus();
}

// Batch selection, the page and item clipboard, rotating and resizing,
// inserting and deleting pages and page properties are not built yet; their
// items stay disabled.
void CMainFrame::slotEditLeftPageSelect() {}
void CMainFrame::slotEditRightPageSelect() {}
void CMainFrame::slotEditAllSelect() {}
void CMainFrame::slotEditLeftPageDeselect() {}
void CMainFrame::slotEditRightPageDeselect() {}
void CMainFrame::slotEditAllDeselect() {}
void CMainFrame::slotEditBatchRotate() {}
void CMainFrame::slotEditBatchSizeChange() {}
void CMainFrame::slotEditBatchCopyFilesTo() {}
void CMainFrame::slotEditBatchMoveFilesTo() {}
void CMainFrame::slotEditBatchDeleteFiles() {}
void CMainFrame::slotEditLeftPageCut() {}
void CMainFrame::slotEditRightPageCut() {}
void CMainFrame::slotEditSelectionCut() {}
void CMainFrame::slotEditLeftPageCopy() {}
void CMainFrame::slotEditRightPageCopy() {}
void CMainFrame::slotEditSelectionCopy() {}
void CMainFrame::slotEditPaste() {}
void CMainFrame::slotEditLeftPageRotate_90() {}
void CMainFrame::slotEditLeftPageRotate90() {}
void CMainFrame::slotEditLeftPageRotate180() {}
void CMainFrame::slotEditLeftPageRotateAny() {}
void CMainFrame::slotEditRightPageRotate_90() {}
void CMainFrame::slotEditRightPageRotate90() {}
void CMainFrame::slotEditRightPageRotate180() {}
void CMainFrame::slotEditRightPageRotateAny() {}
void CMainFrame::slotEditLeftPageSizeChange() {}
void CMainFrame::slotEditRightPageSizeChange() {}

void CMainFrame::slotEditLeftPageAnnotation()
{
    if (m_pFlipView != nullptr)
        slotsInsertOn(m_pImp, m_pFlipView->LeftFacePageWidget(), &CMainFrameImp::InsertAnnotationInPage);
}

void CMainFrame::slotEditRightPageAnnotation()
{
    if (m_pFlipView != nullptr)
        slotsInsertOn(m_pImp, m_pFlipView->RightFacePageWidget(), &CMainFrameImp::InsertAnnotationInPage);
}

void CMainFrame::slotLeftPageMultiMediaObject()
{
    if (m_pFlipView != nullptr)
        slotsInsertOn(m_pImp, m_pFlipView->LeftFacePageWidget(), &CMainFrameImp::InsertMultiMediaObject);
}

void CMainFrame::slotRightPageMultiMediaObject()
{
    if (m_pFlipView != nullptr)
        slotsInsertOn(m_pImp, m_pFlipView->RightFacePageWidget(), &CMainFrameImp::InsertMultiMediaObject);
}

void CMainFrame::slotEditLeftPageInsertPage() {}
void CMainFrame::slotEditRightPageInsertPage() {}
void CMainFrame::slotEditInsertOverviewPage() {}
void CMainFrame::slotEditInsertContentsPage() {}
void CMainFrame::slotEditInsertIndexPage() {}
void CMainFrame::slotEditDeleteLeftPage() {}
void CMainFrame::slotEditDeleteRightPage() {}
void CMainFrame::slotEditLeftPageProperty() {}
void CMainFrame::slotEditRightPageProperty() {}

// ---------------------------------------------------------------- View

void CMainFrame::slotViewLeftPagePreview()
{
    if (m_pFlipView != nullptr)
        slotsRunOnPage(m_pFlipView, m_pFlipView->LeftFacePageWidget(), &CRepMenu::PreviewPlay);
}

void CMainFrame::slotViewRightPagePreview()
{
    if (m_pFlipView != nullptr)
        slotsRunOnPage(m_pFlipView, m_pFlipView->RightFacePageWidget(), &CRepMenu::PreviewPlay);
}

// Page information, the centerfold modes and re-reading the shown pages are
// not built yet; their items stay disabled.
void CMainFrame::slotViewLeftPageInformation() {}
void CMainFrame::slotViewRightPageInformation() {}
void CMainFrame::slotViewEntire2PageMode() {}
void CMainFrame::slotViewEntireCenterfoldMode() {}
void CMainFrame::slotViewLeftPage2PageMode() {}
void CMainFrame::slotViewLeftPageCenterfoldMode() {}
void CMainFrame::slotViewRightPage2PageMode() {}
void CMainFrame::slotViewRightPageCenterfoldMode() {}
void CMainFrame::slotViewRefresh() {}

void CMainFrame::slotViewToolbar()
{
    if (m_pToolBar == nullptr)
        return;
    // Hidden, not merely off screen: the window itself may not be shown yet.
    m_pToolBar->setVisible(m_pToolBar->isHidden());
    RefreshMenus();
}

// ---------------------------------------------------------------- Flip To

void CMainFrame::slotFlipToUndo()
{
    if (m_FlipToIndex <= 0)
        return;
    --m_FlipToIndex;
    if (m_pFlipView != nullptr)
        m_pFlipView->FlipToContent(QString(), m_FlipToList.value(m_FlipToIndex), -1);
}

void CMainFrame::slotFlipToRedo()
{
    if (m_FlipToIndex < 0 || m_FlipToIndex + 1 >= int(m_FlipToList.size()))
        return;
    ++m_FlipToIndex;
    if (m_pFlipView != nullptr)
        m_pFlipView->FlipToContent(QString(), m_FlipToList.value(m_FlipToIndex), -1);
}

// The flip-to-page and flip-to-file dialogs are not built yet; their items
// stay disabled.
void CMainFrame::slotFlipToPageNo() {}
void CMainFrame::slotFlipToFileName() {}

// ---------------------------------------------------------------- Tools

// The flipping control and automatic flipping are not built yet; their items
// stay disabled.
void CMainFrame::slotToolsFlippingControl() {}
void CMainFrame::slotToolsAutoFlipping() {}

void CMainFrame::slotToolsKeepAspectRatio()
{
    m_KeepAspectRatio = m_KeepAspectRatio == 1 ? 0 : 1;
    RefreshMenus();
}

// ---------------------------------------------------------------- CD, Options, Help

// Making an album CD, the background music, the automatic-flipping options,
// the preferences, the help pages and the about box are not built yet; their
// items stay disabled.
void CMainFrame::slotCreateAlbumCD() {}
void CMainFrame::slotAudio() {}
void CMainFrame::slotOptionsAutoFlipping() {}
void CMainFrame::slotOptionsMoreOptions() {}

void CMainFrame::slotOptionsRefreshThumbnails()
{
    // Without an album the main content would be made empty on demand.
    if (m_pOpf == nullptr || m_pContentProvider == nullptr || m_pContentProvider->getOpfFile() == nullptr)
        return;
    IContent* main = m_pOpf->GetMainContent();
    if (main == nullptr)
        return;
    for (int i = 0; i < main->GetContentCount(); ++i) {
        if (IContent* page = main->GetContent(i))
            page->SetContentChange(true);
    }
}

void CMainFrame::slotHelpContents() {}
void CMainFrame::slotHelpMoreInformation() {}
void CMainFrame::slotHelpAbout() {}
