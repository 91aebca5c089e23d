// The context menu of one page of the open book.

#include "flipview/CP.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "Kernel/CApplication.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPgWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/IContent.h"

namespace {

// The disable flags of the page menu.
enum PageMenuFlag : int {
    kMenuListPage = 1,
    kMenuFrontCover = 2,
    kMenuBackCover = 4,
    kMenuNothingToPaste = 8
};

} // namespace

void CP::CreatePopupMenu(QMenu* menu)
{
    int flags = 0;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clipped = clipboard ? clipboard->text().toLower() : QString();
    // Pasting needs a filled copy or cut list, or the clipboard text "copy image" in any letter
    // case. Without a clipboard the text stays empty and the lists alone decide.
    if (CBatch::m_CopyList.isEmpty() && CBatch::m_CutList.isEmpty() && clipped != QLatin1String("copy image"))
        flags |= kMenuNothingToPaste;
    const bool listPage = m_Content && m_Content->Supported(QStringLiteral("CIdxContent"));
    if (listPage)
        flags |= kMenuListPage;
    IContent* parent = nullptr;
    // The call also fills parent. Without a content node parent stays null, so the cover test
    // below fails even when root is null too.
    const int index = m_Content ? m_Content->ContentIndex(parent) : -1;
    CFlipdoc* flipdoc = Flipdoc();
    IContent* root = flipdoc && flipdoc->m_Opf ? flipdoc->m_Opf->GetRootContent() : nullptr;
    // The covers are the pages placed directly under the album's root.
    if (parent && parent == root && !listPage) {
        // Position 0 under the root is the front cover and any later one counts as the back cover;
        // an index of -1 sets neither flag.
        if (index == 0)
            flags |= kMenuFrontCover;
        else if (index > 0)
            flags |= kMenuBackCover;
    }
    CreatePopupMenuItems(menu, flags);
}

void CP::CreatePopupMenuItems(QMenu* menu, int flags)
{
    // Checked before the receiver and the batch selection are changed, so a null menu leaves both
    // as they were.
    if (!menu)
        return;
    if (CRepMenu* receiver = CApplication::m_RepMenu) {
        auto* onScreen = m_Widget ? qobject_cast<CPgWidget*>(m_Widget->m_OnScreen.data()) : nullptr;
        if (onScreen)
            receiver->m_pFlipview = qobject_cast<CCustomFlipview*>(onScreen->parentWidget());
        // Assigned even when null, so a page without an on-screen widget does not leave the
        // receiver aimed at the page of an earlier menu.
        receiver->m_pTargetPageWidget = onScreen;
    }
    CBatch::m_CurSelectedContent = m_Content;

    CRepMenu::ClearMenu(menu);
    // An item is enabled when its mask shares no bit with flags. For a front cover with nothing to
    // paste, flags is 2 + 8 = 10: Cut Page has mask 7 and 10 & 7 = 2, so it is disabled;
    // Annotation has mask 1 and 10 & 1 = 0, so it stays enabled.
    const auto item = [flags](QMenu* into, const char* text, const char* slot, int mask) {
        CRepMenu::AddCommandItem(into, QString::fromLatin1(text), slot, (flags & mask) == 0);
    };
    item(menu, "Preview/Play", "PreviewPlay", 7);
    item(menu, "Information", "Information", 7);
    QMenu* flipTo = menu->addMenu(QStringLiteral("Flip To"));
    item(flipTo, "Front Cover", "FlipToFrontCover", 0);
    item(flipTo, "Back Cover", "FlipToBackCover", 0);
    flipTo->addSeparator();
    item(flipTo, "Overview", "FlipToOverview", 0);
    item(flipTo, "Content", "FlipToContent", 0);
    item(flipTo, "First Page", "FlipToFirstPage", 0);
    item(flipTo, "Index", "FlipToIndex", 0);
    menu->addSeparator();
    QMenu* edit = menu->addMenu(QStringLiteral("Edit"));
    item(edit, "Cut Page", "CutPage", 7);
    item(edit, "Copy Page", "CopyPage", 7);
    // 0xE is 2 + 4 + 8, so a cover or an empty paste source disables this item, while a list page
    // (1) does not.
    item(edit, "Paste", "Paste", 0xE);
    item(edit, "Insert Page", "InsertPage", 6);
    item(edit, "Delete Page", "DeletePage", 6);
    item(menu, "Print Page", "PrintPage", 0);
    QMenu* insert = menu->addMenu(QStringLiteral("Insert"));
    item(insert, "Annotation...", "Annotate", 1);
    item(insert, "Multi-Media Object...", "MultiMediaObject", 1);
    item(menu, "Centerfold", "Centerfold", 6);
    item(menu, "Page Properties...", "PageProperties", 0);
    menu->addSeparator();
    QMenu* batch = menu->addMenu(QStringLiteral("Batch"));
    item(batch, "Batch Select", "BatchSelect", 7);
    item(batch, "Batch Deselect", "BatchDeselect", 7);
    item(menu, "Auto Flipping", "AutoFlipping", 0);
    item(menu, "Exit", "Exit", 0);
    CRepMenu::SettleSubmenuTitles(menu);
}
