#include "filecommands/CMainFrameImp.h"

#include "Kernel/CApplication.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/CContentUrl.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/IPluginPageFactory.h"
#include "model/PageMediaTypes.h"
#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"

// The page and view commands: a whole page copied and pasted, a page's file
// information, its picture rotated or resized, the page editor's selected
// item cut or copied, the centerfold modes, the face pages read again and
// the batch marks under them.

namespace {

CPageWidget* pagesFace(void* page)
{
    return static_cast<CPageWidget*>(page);
}

IContent* pagesContentOf(void* page)
{
    return page != nullptr ? pagesFace(page)->Content() : nullptr;
}

// The on-screen page editor of a free-form or picture face page; null for
// other pages and for a page off screen.
CPtkPgWidget* pagesEditorOf(CPageWidget* face)
{
    return face != nullptr ? qobject_cast<CPtkPgWidget*>(face->m_OnScreen.data()) : nullptr;
}

} // namespace

IContent* CMainFrameImp::AlbumMainContent() const
{
    if (m_pDocument == nullptr || m_pProvider == nullptr || m_pProvider->getOpfFile() == nullptr)
        return nullptr;
    return m_pDocument->GetMainContent();
}

// ---------------------------------------------------------------- a whole page

void CMainFrameImp::impEditPageCopy(void* page)
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr)
        return;
    CBatch::m_CopyList.clear();
    IContent* content = pagesContentOf(page);
    CBatch::m_CutList.clear();
    if (content != nullptr && !CBatch::m_CopyList.contains(content))
        CBatch::m_CopyList.append(content);
    // A Paste now pastes the page, not an item copied before.
    if (g_pPtkClipBoard != nullptr)
        g_pPtkClipBoard->setCopiedItem(nullptr);
    m_MainFrame->RefreshCommands();
    DrawBatchSelectImage();
}

void CMainFrameImp::impEditPagePaste(void* page)
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr || m_pView == nullptr || pagesContentOf(page) == nullptr)
        return;
    m_pView->SavePgWidget();
    IContent* copied = CBatch::m_CopyList.value(0);
    if (copied == nullptr || copied->AsObject() == nullptr)
        return;
    const auto* made = dynamic_cast<const CContentUrl*>(copied->AsObject());
    IContent* parent = nullptr;
    const int position = copied->ContentIndex(parent);
    // Only the album's own pages are pasted as pages: a cover or a list page
    // beside them would be saved as a second cover and kept by the book
    // beyond its album.
    if (parent == nullptr || parent != m_pDocument->GetMainContent())
        return;
    // At the copied page's own place: the new page lands right before it,
    // wherever the paste was asked.
    m_pDocument->Guarded_AddContent(0, parent, position, UrlOf(copied),
                                    made != nullptr ? made->getMediaType() : QString(), QString(), QString());
    m_MainFrame->SetAlbumModified(true);
    m_MainFrame->RefreshCommands();
    DrawBatchSelectImage();
}

void CMainFrameImp::impPageInformation(void* page)
{
    if (m_pDocument == nullptr)
        return;
    const QString file = UrlOf(pagesContentOf(page));
    if (!file.isEmpty())
        impFileInformation(file);
}

// ---------------------------------------------------------------- a page's picture

void CMainFrameImp::impPageRotate(void* page, int angle)
{
    switch (angle) {
    case -90:
        PagePictureCommand(page, &CRepMenu::Left90);
        break;
    case 90:
        PagePictureCommand(page, &CRepMenu::Right90);
        break;
    case 180:
        PagePictureCommand(page, &CRepMenu::By180);
        break;
    case -1:
        PagePictureCommand(page, &CRepMenu::OtherAngle);
        break;
    default:
        PagePictureCommand(page, nullptr);
        break;
    }
}

void CMainFrameImp::impPageSizeChange(void* page)
{
    PagePictureCommand(page, &CRepMenu::SizeChange);
}

void CMainFrameImp::PagePictureCommand(void* page, void (CRepMenu::*command)())
{
    auto* face = qobject_cast<CPluginPageWidget*>(pagesFace(page));
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (m_pView == nullptr || face == nullptr)
        return;
    // Page files are neither rotated nor resized.
    if (face->ContentUrl().right(3) == QLatin1String("ptk") || receiver == nullptr)
        return;
    IContent* content = face->Content();
    receiver->m_pTargetPageWidget = face->m_OnScreen.data();
    receiver->m_pFlipview = m_pView;
    CBatch::m_CurSelectedContent = content;
    // Out of the batch list the receiver works on the page alone; the page
    // stays selected, now last.
    const bool selected = content != nullptr && CBatch::m_BatchSelected.removeOne(content);
    if (command != nullptr)
        (receiver->*command)();
    if (selected && !CBatch::m_BatchSelected.contains(content))
        CBatch::m_BatchSelected.append(content);
    if (auto* pageFile = qobject_cast<CpwPtk*>(face)) {
        // Reading the page again drops what was not written.
        m_pView->SavePgWidget();
        pageFile->ReloadPtkFile();
    }
}

// ---------------------------------------------------------------- the editor's selected item

void CMainFrameImp::impSelectionOperation(int op)
{
    if (m_pView == nullptr)
        return;
    CPtkPgWidget* chosen = nullptr;
    for (CPageWidget* face : {m_pView->LeftFacePageWidget(), m_pView->RightFacePageWidget()}) {
        CPtkPgWidget* editor = pagesEditorOf(face);
        if (editor != nullptr && isPtkPage(face) != 0 && editor->GetSelectionIndex(nullptr) != -1) {
            chosen = editor;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    if (op == 1)
        chosen->Cut();
    else if (op == 2)
        chosen->Copy();
}

// ---------------------------------------------------------------- centerfold modes

void CMainFrameImp::impViewEntireDifferentMode(void* /*page*/, bool centerfold)
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (m_MainFrame == nullptr || m_pDocument == nullptr || receiver == nullptr)
        return;
    for (IContent* special :
         {m_pDocument->GetThumbnailContent(), m_pDocument->GetTocContent(), m_pDocument->GetIndexContent()}) {
        if (special != nullptr)
            special->setCenterfold(centerfold);
    }
    // The ordinary pages; the covers keep their flags.
    receiver->Centerfold(centerfold, 0, -1);
    m_MainFrame->SetAlbumModified(true);
}

void CMainFrameImp::impViewPageDifferentMode(void* page, bool centerfold)
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    IContent* content = pagesContentOf(page);
    if (m_MainFrame == nullptr || m_pView == nullptr || receiver == nullptr || content == nullptr)
        return;
    if (content->getCenterfold() == centerfold)
        return;
    receiver->m_pTargetPageWidget = pagesFace(page)->m_OnScreen.data();
    m_pView->m_pCommandPageWidget = pagesFace(page);
    CBatch::m_CurSelectedContent = content;
    receiver->Centerfold();
    m_MainFrame->SetAlbumModified(true);
}

// ---------------------------------------------------------------- refresh and marks

void CMainFrameImp::impViewRefresh()
{
    if (m_pView == nullptr)
        return;
    // Reading a page again drops what was not written.
    m_pView->SavePgWidget();
    for (CPageWidget* face : {m_pView->LeftFacePageWidget(), m_pView->RightFacePageWidget()}) {
        auto* pageFile = qobject_cast<CpwPtk*>(face);
        IPluginPageFactory* kind = pageFile != nullptr ? pageFile->PageFactory() : nullptr;
        if (kind != nullptr && !pageFile->m_OnScreen.isNull() && kind->GetSupportedMime() == kPtkMediaType)
            pageFile->ReloadPtkFile();
    }
}

void CMainFrameImp::DrawBatchSelectImage()
{
    IContent* main = AlbumMainContent();
    if (m_MainFrame == nullptr || m_pView == nullptr || main == nullptr)
        return;
    // Only an ordinary page gets a mark: the covers and the overview,
    // contents and index pages have another parent.
    auto marked = [main](CPageWidget* face) {
        IContent* content = face != nullptr ? face->Content() : nullptr;
        IContent* parent = nullptr;
        if (content == nullptr)
            return false;
        content->ContentIndex(parent);
        return parent == main && CBatch::m_BatchSelected.contains(content);
    };
    m_MainFrame->ShowBatchMarks(marked(m_pView->LeftFacePageWidget()), marked(m_pView->RightFacePageWidget()));
}
