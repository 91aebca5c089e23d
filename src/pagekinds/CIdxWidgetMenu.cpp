#include "pagekinds/CIdxWidget.h"

#include <QAction>
#include <QChar>
#include <QMenu>
#include <QPointer>

#include "Kernel/CApplication.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "pagekinds/CIdxObject.h"

// The page menu of an entry, built anew at every opening so that each item's
// state follows the selection of that moment. The page-command receiver acts
// on the entry's page, or on the batch when that page is in it.
void CIdxWidget::CreatePopupMenu(QMenu* menu)
{
    CRepMenu* receiver = CApplication::m_RepMenu;
    if (receiver == nullptr || menu == nullptr)
        return;
    receiver->m_pTargetPageWidget = this;
    QWidget* view = parentWidget();
    if (view == nullptr)
        return;
    receiver->m_pFlipview = qobject_cast<CCustomFlipview*>(view);
    CRepMenu::ClearMenu(menu);

    IContent* current = CBatch::m_CurSelectedContent;
    const bool selected = current != nullptr && CBatch::m_BatchSelected.contains(current);
    const bool many = selected && CBatch::m_BatchSelected.size() > 1;
    const bool cutting = doesAcceptDrops();
    const QString degree(QChar(0x00B0));

    auto item = [](QMenu* into, const char* text, const char* slot, bool enabled) {
        CRepMenu::AddCommandItem(into, QString::fromUtf8(text), slot, enabled);
    };
    auto submenu = [menu](const char* title) {
        auto* sub = new QMenu(menu);
        sub->setTitle(QString::fromUtf8(title));
        return sub;
    };

    item(menu, "Preview/Play", "PreviewPlay", !many);
    item(menu, "Information", "Information", !many);

    QMenu* flip = submenu("Flip To");
    item(flip, "Front Cover", "FlipToFrontCover", true);
    item(flip, "Back Cover", "FlipToBackCover", true);
    flip->addSeparator();
    item(flip, "Overview", "FlipToOverview", true);
    item(flip, "Content", "FlipToContent", true);
    item(flip, "First Page", "FlipToFirstPage", true);
    item(flip, "Index", "FlipToIndex", true);
    menu->addMenu(flip);
    menu->addSeparator();

    QMenu* edit = submenu("Edit");
    if (selected)
        item(edit, "Cut Selection", "CutSelection", cutting);
    else
        item(edit, "Cut Page", "CutPage", cutting);
    item(edit, "Paste", "CutPaste", cutting && !CBatch::m_CutList.isEmpty());
    item(edit, selected ? "Delete Selection" : "Delete Page", "DeletePage", true);
    item(edit, selected ? "Move Files to..." : "Move Page", "MovePage", true);
    QAction* rename = edit->addAction(QStringLiteral("Rename"));
    rename->setEnabled(!many);
    // Like the receiver's items, it does nothing once the entry's page has
    // gone from the album while the menu was open, nor when the entries were
    // rebuilt so that another one stands where the menu was opened.
    connect(rename, &QAction::triggered, this,
            [this, target = QPointer<CRepMenu>(receiver), aim = CRepMenu::CurrentAim()] {
                const bool sameEntry = m_ContextIndex >= 0 && m_ContextIndex < m_ChildList.size()
                                       && m_ChildList.at(m_ContextIndex)->m_pContent == aim.m_Content;
                if (target != nullptr && target->AimHolds(aim) && sameEntry)
                    EditRename();
            });
    menu->addMenu(edit);

    QMenu* rotate = submenu("Rotate");
    CRepMenu::AddCommandItem(rotate, QStringLiteral("Left by 90") + degree, "Left90", true);
    CRepMenu::AddCommandItem(rotate, QStringLiteral("Right by 90") + degree, "Right90", true);
    CRepMenu::AddCommandItem(rotate, QStringLiteral("By 180") + degree, "By180", true);
    item(rotate, "By other angles", "OtherAngle", true);
    menu->addMenu(rotate);

    item(menu, "Size Change", "SizeChange", true);
    item(menu, "Print Page", "PrintPage", !many);

    QMenu* batch = submenu("Batch");
    item(batch, "Batch Select", "BatchSelect", !selected);
    item(batch, "Batch Deselect", "BatchDeselect", selected);
    item(batch, "Select All", "SelectAll", true);
    item(batch, "Deselect All", "DeselectAll", true);
    menu->addMenu(batch);
    CRepMenu::SettleSubmenuTitles(menu);
}
