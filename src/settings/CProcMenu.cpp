/*
 * Carries out the page commands of the album: flipping, printing, centerfolds, cut, copy and
 * paste, deletion, batch selection and insertion. A command finds its page either in
 * CBatch::m_CurSelectedContent or through CurrentPage, and several choose between the two by
 * whether IdxTarget finds a list. The cut, copy and batch lists belong to CBatch and are shared
 * between commands, so what one command leaves in them decides what a later one works on. Window
 * and document are reached through AlbumWindow, which may give null; the helpers for labels, the
 * modified mark and the menus then do nothing.
 */
#include "settings/CProcMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QPrinter>
#include <QSet>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/IAlbumWindow.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "pagekinds/CIdxObject.h"
#include "pagekinds/CIdxWidget.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CpwPtk.h"

namespace {

// Null without a window as well as without an album, so callers need a single test.
CIndexOpf* procAlbum()
{
    IAlbumWindow* window = AlbumWindow();
    return window != nullptr ? window->AlbumDocument() : nullptr;
}

void procSetClipboard(const QString& marker)
{
    // The clipboard needs a QGuiApplication; under a plain QCoreApplication, or with no
    // application object, the marker is dropped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::clipboard()->setText(marker);
}

QString procClipboard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QString();
    // Lower case lets Paste compare with fixed words: "Cut Selection", as written by CutPage,
    // comes back as "cut selection".
    return QGuiApplication::clipboard()->text().toLower();
}

// Keeps null and duplicates out of the list; pages stay in the order in which they were first
// added.
void procAddOnce(QList<IContent*>& list, IContent* content)
{
    if (content != nullptr && !list.contains(content))
        list.append(content);
}

} // namespace

CProcMenu::CProcMenu() = default;

CProcMenu::~CProcMenu() = default;

// Refuses every command while m_ConversionRuns is set and otherwise leaves the answer to CRepMenu.
// The commands test the flag again themselves, which also covers a direct call that did not ask
// here first.
bool CProcMenu::Serves(const QString& command) const
{
    // A rotation or resize lets events through between its pictures while
    // the batch list holds raw pages: no page command meanwhile.
    return !m_ConversionRuns && CRepMenu::Serves(command);
}

// ---------------------------------------------------------------- Aim

CPageWidget* CProcMenu::CurrentPage() const
{
    if (m_pFlipview == nullptr)
        return nullptr;
    // Until it matches one of the two faces this pointer is only compared, not followed, as the
    // widget behind it may be gone.
    CPageWidget* current = m_pFlipview->m_pCommandPageWidget;
    // The command page of an earlier menu may have gone with its spread: only
    // a face page is sure to be there.
    const bool face = current != nullptr
                      && (current == m_pFlipview->LeftFacePageWidget() || current == m_pFlipview->RightFacePageWidget());
    return face ? current : nullptr;
}

IContent* CProcMenu::CurrentContent() const
{
    CPageWidget* current = CurrentPage();
    return current != nullptr ? current->Content() : nullptr;
}

// Null when the widget found is not a CIdxWidget. Commands use this as a test: with a list they
// act on the selected entry, without one on the face page.
CIdxWidget* CProcMenu::IdxTarget()
{
    return qobject_cast<CIdxWidget*>(getIdxWidget());
}

void CProcMenu::RepaintEntry(IContent* content)
{
    if (CIdxWidget* list = IdxTarget())
        list->RepaintEntriesOf(content);
}

void CProcMenu::RepaintFaces(bool listsOnly)
{
    if (m_pFlipview != nullptr)
        m_pFlipview->RedrawFaces(listsOnly, true);
}

// Only raises the two counters; nothing is drawn here. Commands that insert, move or remove pages
// or change a centerfold call it.
void CProcMenu::AdvanceLabels()
{
    IAlbumWindow* window = AlbumWindow();
    if (CFlipdoc* document = window != nullptr ? window->BookDocument() : nullptr) {
        ++document->m_PageNumberVersion;
        ++document->m_FileNameVersion;
    }
}

void CProcMenu::MarkModified()
{
    if (IAlbumWindow* window = AlbumWindow())
        window->setModified(true);
}

void CProcMenu::RefreshMenus()
{
    if (IAlbumWindow* window = AlbumWindow())
        window->setMenuToolBarState();
}

// ---------------------------------------------------------------- Simple commands

void CProcMenu::PreviewPlay()
{
    if (m_ConversionRuns)
        return;
    if (CBatch::m_CurSelectedContent == nullptr)
        return;
    CFullScreen::setContent(CBatch::m_CurSelectedContent);
    CFullScreen::LoadAll();
}

void CProcMenu::Information()
{
    if (m_ConversionRuns)
        return;
    if (CBatch::m_CurSelectedContent == nullptr)
        return;
    const QString path = getUrl(CBatch::m_CurSelectedContent);
    if (IAlbumWindow* window = AlbumWindow())
        window->SelectedFileInformation(path);
}

void CProcMenu::EditRename()
{
    if (m_ConversionRuns)
        return;
    IContent* content = CBatch::m_CurSelectedContent;
    IAlbumWindow* window = AlbumWindow();
    if (content == nullptr || window == nullptr)
        return;
    // Stays empty unless impPageRename fills it in; an empty path means there is no change to
    // mark.
    QString newPath;
    window->impPageRename(getUrl(content), newPath, content);
    if (!newPath.isEmpty())
        window->setModified(true);
}

void CProcMenu::Annotate()
{
    if (m_ConversionRuns)
        return;
    // The cast gives null for a missing target and for a widget of another type, and the command
    // then does nothing.
    if (auto* target = qobject_cast<CPgWidget*>(m_pTargetPageWidget))
        target->Annotate();
}

void CProcMenu::MultiMediaObject()
{
    if (m_ConversionRuns)
        return;
    if (auto* target = qobject_cast<CPgWidget*>(m_pTargetPageWidget))
        target->MultiMediaObject();
}

void CProcMenu::AutoFlipping()
{
    if (m_ConversionRuns)
        return;
    if (IAlbumWindow* window = AlbumWindow())
        window->slotToolsAutoFlipping();
}

void CProcMenu::WindowFrame() {}

void CProcMenu::Exit()
{
    if (m_ConversionRuns)
        return;
    if (m_pMainFrame != nullptr)
        m_pMainFrame->close();
}

// ---------------------------------------------------------------- Flip to

void CProcMenu::FlipToSpecial(IContent* (*pageOf)(CIndexOpf& album), bool recordTarget)
{
    // pageOf gets a reference, so it is called only when there is an album. Without one the target
    // is null, which takes the same way out as a special page that is switched off.
    CIndexOpf* album = procAlbum();
    IContent* target = album != nullptr ? pageOf(*album) : nullptr;
    if (m_ConversionRuns)
        return;
    IAlbumWindow* window = AlbumWindow();
    // Has to come before FlipToContent, while the current page is still the one being left.
    if (window != nullptr)
        window->setCurrentContentToList();
    // A special page switched off: the place left stays recorded, nothing
    // turns.
    if (target == nullptr || m_pFlipview == nullptr)
        return;
    if (recordTarget && window != nullptr)
        window->setFlipToList(target, false);
    m_pFlipview->FlipToContent(QString(), target, -1);
    if (window != nullptr)
        window->InitializeMenuState();
}

void CProcMenu::FlipToFrontCover()
{
    FlipToSpecial([](CIndexOpf& album) { return album.GetFrontCover(); }, true);
}

void CProcMenu::FlipToBackCover()
{
    FlipToSpecial([](CIndexOpf& album) { return album.GetBackCover(); }, true);
}

void CProcMenu::FlipToOverview()
{
    FlipToSpecial([](CIndexOpf& album) { return album.GetThumbnailContent(); }, true);
}

void CProcMenu::FlipToContent()
{
    // The one flip that passes false, so its target is not handed to setFlipToList.
    FlipToSpecial([](CIndexOpf& album) { return album.GetTocContent(); }, false);
}

void CProcMenu::FlipToFirstPage()
{
    // Aims at the main node itself, the parent of the ordinary pages, and not at its first child.
    FlipToSpecial([](CIndexOpf& album) { return album.GetMainContent(); }, true);
}

void CProcMenu::FlipToIndex()
{
    FlipToSpecial([](CIndexOpf& album) { return album.GetIndexContent(); }, true);
}

// ---------------------------------------------------------------- Printing

void CProcMenu::PrintPage()
{
    if (m_ConversionRuns)
        return;
    // Found before the dialog opens, so that the user is not asked about a printer when there is
    // no page to print.
    const int page = PageToPrint();
    if (page < 0)
        return;
    QPrinter printer(QPrinter::PrinterResolution);
    if (!Prompter().printDialog(m_pMainFrame, printer))
        return;
    // The page fills the printable area as far as its proportions allow.
    QPoint origin(0, 0);
    QString reason;
    if (!PriPrintPage(page, page, printer, printer.width(), printer.height(), origin, &reason))
        ReportPrintFailure(m_pMainFrame, printer, reason);
}

// The face page comes first, then the number kept in the selected page's aux data; -1 means
// neither is there. PrintPage passes the result on unchanged, so it counts from 0, as the range in
// PrintAllPages does.
int CProcMenu::PageToPrint() const
{
    CPageWidget* current = CurrentPage();
    if (current != nullptr && current->m_Page != nullptr)
        return current->m_Page->m_PageNo;
    if (CBatch::m_CurSelectedContent != nullptr)
        return CBatch::m_CurSelectedContent->getAuxData();
    return -1;
}

void CProcMenu::PrintAllPages()
{
    if (m_ConversionRuns)
        return;
    if (m_pFlipview == nullptr)
        return;
    const int count = m_pFlipview->m_PageCount;
    if (count <= 0)
        return;
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setFromTo(1, count);
    if (!Prompter().printDialog(m_pMainFrame, printer))
        return;
    // "All" leaves both ends 0: every page.
    const bool all = printer.fromPage() == 0 && printer.toPage() == 0;
    // The dialog counts pages from 1, PriPrintPage from 0. With 20 pages and a choice of 3 to 50,
    // first becomes 2 and last 49, which is then cut to 19. A missing end means the last page, and
    // a reversed range prints nothing.
    int first = all ? 0 : printer.fromPage() - 1;
    int last = all || printer.toPage() <= 0 ? count - 1 : printer.toPage() - 1;
    if (first > last)
        return;
    first = qMax(first, 0);
    last = qMin(last, count - 1);
    QPoint origin(0, 0);
    QString reason;
    if (!PriPrintPage(first, last, printer, printer.width(), printer.height(), origin, &reason))
        ReportPrintFailure(m_pMainFrame, printer, reason);
}

// ---------------------------------------------------------------- Centerfold

void CProcMenu::Centerfold()
{
    if (m_ConversionRuns)
        return;
    IContent* content = CurrentContent();
    if (content == nullptr)
        return;
    // m_pFlipview needs no test of its own below: CurrentContent gives a page only when the
    // flipview is set.
    content->setCenterfold(!content->getCenterfold());
    m_pFlipview->ResetContentsFrom(content);
    m_pFlipview->ResetToContent(QString(), content, 0);
    m_pFlipview->update();
    AdvanceLabels();
    MarkModified();
}

void CProcMenu::CenterfoldPages(bool centerfold, int first, int last)
{
    if (m_ConversionRuns)
        return;
    CIndexOpf* album = procAlbum();
    if (album == nullptr)
        return;
    IContent* main = album->GetMainContent();
    const int count = main->GetContentCount();
    // -1 stands for the last page. With 10 pages, a range of -3 to -1 becomes 0 to 9. In an empty
    // album last stays -1 while first is 0, so the range test below ends the command.
    if (last == -1)
        last = count - 1;
    first = qMax(first, 0);
    last = qMin(last, count - 1);
    // Without pages in the range nothing changes: a reset from no page would
    // draw every page again for nothing.
    if (first > last)
        return;
    for (int i = first; i <= last; ++i)
        main->GetContent(i)->setCenterfold(centerfold);
    // One reset from the first changed page serves the whole range, so it waits until the loop has
    // set every page.
    IContent* start = main->GetContent(first);
    if (m_pFlipview != nullptr) {
        m_pFlipview->ResetContentsFrom(start);
        m_pFlipview->ResetToContent(QString(), start, 0);
        m_pFlipview->update();
    }
    AdvanceLabels();
    MarkModified();
}

// ---------------------------------------------------------------- Page clipboard

void CProcMenu::CopyPage()
{
    if (m_ConversionRuns)
        return;
    // The system clipboard gets only the name of the action, which Paste reads later to choose the
    // command. The page itself goes through impEditPageCopy.
    procSetClipboard(QStringLiteral("Copy Page"));
    CPageWidget* current = CurrentPage();
    IAlbumWindow* window = AlbumWindow();
    if (current != nullptr && window != nullptr)
        window->impEditPageCopy(current);
}

void CProcMenu::CopyPaste()
{
    if (m_ConversionRuns)
        return;
    CPageWidget* current = CurrentPage();
    IAlbumWindow* window = AlbumWindow();
    if (current != nullptr && window != nullptr)
        window->impEditPagePaste(current);
}

void CProcMenu::ClearCutList()
{
    // Each page leaves the list before its entry is repainted, so the entry is no longer listed as
    // cut when it is drawn.
    while (!CBatch::m_CutList.isEmpty())
        RepaintEntry(CBatch::m_CutList.takeFirst());
}

void CProcMenu::AddToCutList(IContent* content)
{
    if (content == nullptr)
        return;
    // Cut and copy exclude each other: the first page cut empties the copy list. A null page
    // returns above and leaves both lists as they are.
    CBatch::m_CopyList.clear();
    procAddOnce(CBatch::m_CutList, content);
    RepaintEntry(content);
}

void CProcMenu::CutPage()
{
    if (m_ConversionRuns)
        return;
    procSetClipboard(QStringLiteral("Cut Selection"));
    if (g_pPtkClipBoard != nullptr)
        g_pPtkClipBoard->setCopiedItem(nullptr);
    // A new cut replaces the earlier one instead of adding to it.
    ClearCutList();
    // Without a page to cut the lists stay empty: nothing waits for a paste.
    AddToCutList(IdxTarget() != nullptr ? CBatch::m_CurSelectedContent : CurrentContent());
    RefreshMenus();
}

void CProcMenu::CutSelection()
{
    if (m_ConversionRuns)
        return;
    CIdxWidget* list = IdxTarget();
    if (list == nullptr)
        return;
    procSetClipboard(QStringLiteral("Cut Selection"));
    ClearCutList();
    // An aimed page outside the batch is cut alone; one inside it takes the whole batch along.
    // With A, B and C in the batch, aiming at B cuts all three and aiming at D cuts only D. With
    // no aimed page the candidate is null, and the loop skips it.
    IContent* aimed = CBatch::m_CurSelectedContent;
    QList<IContent*> candidates;
    if (!CBatch::m_BatchSelected.contains(aimed))
        candidates.append(aimed);
    else
        candidates = CBatch::m_BatchSelected;
    for (IContent* content : std::as_const(candidates)) {
        // Batch pages that have no entry in this list are left out of the cut.
        if (content != nullptr && list->getObjFromContent(content) != nullptr)
            AddToCutList(content);
    }
    RefreshMenus();
}

void CProcMenu::CutPaste()
{
    if (m_ConversionRuns)
        return;
    // Without a list the face page becomes the aimed page. This changes the shared selection, so
    // later commands see it too.
    if (IdxTarget() == nullptr)
        CBatch::m_CurSelectedContent = CurrentContent();
    IContent* aimed = CBatch::m_CurSelectedContent;
    if (aimed == nullptr || CBatch::m_CutList.isEmpty())
        return;
    MarkModified();
    // Needs the cut list still filled, so the list is cleared only afterwards. The aimed page
    // names the place the pages move to.
    if (IContent* parent = aimed->getParentContent())
        parent->MoveContentsTo(&CBatch::m_CutList, aimed);
    CBatch::m_CutList.clear();
    // Posted, not sent: the book handles it from the event loop after this command has cleared the
    // list. Qt takes ownership of the event, which is why it is made with new.
    if (m_pFlipview != nullptr)
        QCoreApplication::postEvent(m_pFlipview, new QEvent(CustomEvent::PagesMoved));
    AdvanceLabels();
    RefreshMenus();
}

void CProcMenu::Paste()
{
    if (m_ConversionRuns)
        return;
    const QString marker = procClipboard();
    if (marker == QLatin1String("copy image")) {
        // The target is the on-screen widget itself, or the page widget of a
        // face page whose on-screen widget takes the paste.
        auto* target = qobject_cast<CPgWidget*>(m_pTargetPageWidget);
        if (target == nullptr) {
            if (auto* face = qobject_cast<CPageWidget*>(m_pTargetPageWidget))
                target = qobject_cast<CPgWidget*>(face->m_OnScreen.data());
        }
        if (target != nullptr)
            target->Paste();
    } else if (marker == QLatin1String("cut selection")) {
        // CutPaste empties the list while the marker stays on the clipboard, so a second paste
        // finds nothing to move.
        if (!CBatch::m_CutList.isEmpty())
            CutPaste();
    } else if (marker == QLatin1String("copy page")) {
        CopyPaste();
        AdvanceLabels();
    }
}

// ---------------------------------------------------------------- Deletion

bool CProcMenu::SwitchSpecialOff(IContent* content)
{
    // True means that the page was one of the three special pages and is now switched off. False
    // means nothing was changed, and DeletePage goes on to remove pages in the ordinary way.
    CIndexOpf* album = procAlbum();
    if (album == nullptr || content == nullptr)
        return false;
    if (content != album->GetThumbnailContent() && content != album->GetTocContent()
        && content != album->GetIndexContent())
        return false;
    // Switching the page off deletes it, while the book may have chosen it
    // as the page to show afterwards: the page after it is shown instead.
    if (m_pFlipview != nullptr && m_pFlipview->m_SaveContent == content) {
        // ContentIndex also fills in parent; without a parent no page is stored. If the special
        // page has index 2 and the main node index 3, the book is given the first ordinary page,
        // since the main node is only their container.
        IContent* parent = nullptr;
        const int index = content->ContentIndex(parent);
        IContent* next = parent != nullptr ? parent->getContent(index + 1) : nullptr;
        if (next != nullptr && next == album->GetMainContent())
            next = next->getContent(0);
        m_pFlipview->m_SaveContent = next;
    }
    if (content == album->GetThumbnailContent())
        album->SetThumbnail(false, -1);
    else if (content == album->GetTocContent())
        album->SetTocContent(false, -1);
    else
        album->SetIndexContent(false, -1);
    return true;
}

void CProcMenu::DeletePage()
{
    if (m_ConversionRuns)
        return;
    CIdxWidget* list = IdxTarget();
    IContent* candidate = nullptr;
    if (list == nullptr) {
        candidate = CurrentContent();
        if (candidate == nullptr)
            return;
        // The RemovePages event below carries no page, so the face page is handed over through the
        // shared batch list.
        CBatch::m_BatchSelected = {candidate};
        CBatch::m_CurSelectedContent = candidate;
    } else {
        candidate = CBatch::m_CurSelectedContent;
        if (candidate == nullptr && list->m_PageWidget != nullptr)
            candidate = list->m_PageWidget->Content();
        if (candidate == nullptr)
            return;
    }
    // Has to come before SwitchSpecialOff, which reads m_SaveContent and replaces it when it is
    // the page about to go.
    if (m_pFlipview != nullptr)
        m_pFlipview->setSaveContent(nullptr);
    if (SwitchSpecialOff(candidate)) {
        // Without a list the batch holds just the page that was switched off, and that pointer
        // must not stay behind. With a list the user's own selection is kept.
        if (list == nullptr)
            CBatch::m_BatchSelected.clear();
    } else {
        AdvanceLabels();
        if (m_pFlipview != nullptr) {
            QEvent remove(CustomEvent::RemovePages);
            // Sent, not posted: the book has finished with the event before the batch is cleared
            // below, and the event may live on the stack.
            QCoreApplication::sendEvent(m_pFlipview, &remove);
        }
        CBatch::m_BatchSelected.clear();
    }
    MarkModified();
    RefreshMenus();
}

void CProcMenu::MovePage()
{
    if (m_ConversionRuns)
        return;
    IContent* aimed = CBatch::m_CurSelectedContent;
    // An aimed page outside the batch replaces the batch and moves alone; one inside it moves
    // together with the others.
    if (aimed != nullptr && !CBatch::m_BatchSelected.contains(aimed))
        CBatch::m_BatchSelected = {aimed};
    if (IAlbumWindow* window = AlbumWindow())
        window->impBatchMoveFiles();
    CBatch::m_BatchSelected.clear();
    RepaintFaces(true);
}

// ---------------------------------------------------------------- Batch selection

void CProcMenu::BatchSelect()
{
    if (m_ConversionRuns)
        return;
    IContent* aimed = CBatch::m_CurSelectedContent;
    if (aimed == nullptr)
        return;
    procAddOnce(CBatch::m_BatchSelected, aimed);
    RepaintEntry(aimed);
    if (IAlbumWindow* window = AlbumWindow())
        window->DrawBatchSelectImage();
}

void CProcMenu::BatchDeselect()
{
    if (m_ConversionRuns)
        return;
    IContent* aimed = CBatch::m_CurSelectedContent;
    if (aimed == nullptr)
        return;
    // One removal is enough, as BatchSelect and SelectAll do not add a page twice.
    CBatch::m_BatchSelected.removeOne(aimed);
    RepaintEntry(aimed);
    if (IAlbumWindow* window = AlbumWindow())
        window->DrawBatchSelectImage();
}

void CProcMenu::SelectAll()
{
    if (m_ConversionRuns)
        return;
    CIndexOpf* album = procAlbum();
    if (album == nullptr)
        return;
    IContent* main = album->GetMainContent();
    // A set of what is listed already: one look-up a page, not a list
    // search, for albums of thousands of pages. Made at its full size at
    // once, so that it is not rehashed while it grows.
    QList<IContent*>& batch = CBatch::m_BatchSelected;
    const int count = main->GetContentCount();
    QSet<IContent*> listed;
    listed.reserve(batch.size() + count);
    for (IContent* content : std::as_const(batch))
        listed.insert(content);
    batch.reserve(batch.size() + count);
    // Pages already in the batch keep their places and the others follow in album order: with P3
    // selected out of four pages, the batch becomes P3, P1, P2, P4. Only children of the main node
    // are added, so covers and special pages are not.
    for (int i = 0; i < count; ++i) {
        IContent* child = main->GetContent(i);
        if (!listed.contains(child)) {
            listed.insert(child);
            batch.append(child);
        }
    }
    if (IdxTarget() != nullptr)
        RepaintFaces(false);
}

void CProcMenu::DeselectAll()
{
    if (m_ConversionRuns)
        return;
    // Without a list there are no entries to repaint, so emptying the batch is all there is to do.
    if (IdxTarget() == nullptr) {
        CBatch::m_BatchSelected.clear();
        return;
    }
    // Spares a redraw of the lists when nothing was selected.
    if (CBatch::m_BatchSelected.isEmpty())
        return;
    CBatch::m_BatchSelected.clear();
    RepaintFaces(true);
}

// ---------------------------------------------------------------- Insertion

void CProcMenu::InsertPage()
{
    if (m_ConversionRuns)
        return;
    IContent* aimed = CBatch::m_CurSelectedContent;
    CIndexOpf* album = procAlbum();
    if (aimed == nullptr || album == nullptr)
        return;
    IContent* parent = nullptr;
    const int index = aimed->ContentIndex(parent);
    IContent* main = album->GetMainContent();
    if (m_pFlipview != nullptr)
        m_pFlipview->setSaveContent(nullptr);
    // The file is made before the album is touched, so a failure here leaves no half-made page to
    // take back.
    const QString path = CpwPtk::SaveEmptyPtkFile();
    if (path.isEmpty()) {
        // No page file, no page: a page without its file would be lost at
        // the next save.
        Prompter().warning(m_pMainFrame, g_sCaption, QStringLiteral("The new page could not be made."));
        return;
    }
    // Before an ordinary page; before the first one when aimed at a cover
    // or a special page.
    const int position = parent == main && index >= 0 ? index : 0;
    // Aimed at ordinary page 4, the new page takes index 4 and the aimed one moves to 5. A page
    // with another parent gives position 0, whatever its own index there.
    IContent* made = album->Guarded_AddContent(0, main, position, path, QStringLiteral("application/x-ptk"),
                                               QString(), QString());
    AdvanceLabels();
    // The book turns to the new page only when one was made, and after AdvanceLabels has raised
    // the counters.
    if (made != nullptr && m_pFlipview != nullptr)
        m_pFlipview->ResetToContent(QString(), made, 0);
    MarkModified();
    RefreshMenus();
}
