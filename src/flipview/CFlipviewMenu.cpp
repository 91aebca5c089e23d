// The book view's context menus.

#include "flipview/CCustomFlipview.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "flipview/COverlay.h"
#include "flipview/CP.h"
#include "flipview/CPgWidget.h"
#include "flipview/CRepMenu.h"
#include "model/CBatch.h"
#include "model/IContent.h"

// Chooses the menu for a context menu request on the book and fills one shared QMenu with it. The
// left page is tried first, then the right; a point on neither gets the book's own menu, with
// m_pCommandPageWidget left null. AboutToShow and AboutToHide form a pair: the first unsets the
// cursor and switches the overlay off, the second switches it on again.
void CCustomFlipview::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint p = event->pos();
    m_pCommandPageWidget = nullptr;
    CPageWidget* left = LeftFacePageWidget();
    CPageWidget* right = RightFacePageWidget();
    if ((!left && !right) || m_pPopupMenu->isVisible())
        return;
    auto* leftPage = left ? qobject_cast<CP*>(left->m_Page) : nullptr;
    auto* rightPage = right ? qobject_cast<CP*>(right->m_Page) : nullptr;
    // A centerfold is one picture over both pages: its menu covers the spread.
    QRect leftRegion = m_LeftPageRect;
    if (leftPage && leftPage->m_Content && leftPage->m_Content->getCenterfold())
        leftRegion = leftRegion.united(m_SpreadRect);
    // Tested before the right page, so a centerfold's widened region also takes points on the
    // right half.
    if (left && leftRegion.contains(p)) {
        if (leftPage) {
            leftPage->CreatePopupMenu(m_pPopupMenu);
            m_pCommandPageWidget = left;
        }
    } else if (right && m_RightPageRect.contains(p)) {
        if (rightPage) {
            rightPage->CreatePopupMenu(m_pPopupMenu);
            m_pCommandPageWidget = right;
        }
    } else {
        // The book's menu belongs to no page, so a target or selection set earlier must not
        // linger.
        if (CRepMenu* receiver = CApplication::m_RepMenu)
            receiver->m_pTargetPageWidget = nullptr;
        CBatch::m_CurSelectedContent = nullptr;
        CreatePopupMenu(m_pPopupMenu);
    }
    // popup() returns without waiting for a choice, so m_pCommandPageWidget has to stay set after
    // this handler ends.
    m_pPopupMenu->popup(mapToGlobal(p));
}

void CCustomFlipview::CreatePopupMenu(QMenu* menu)
{
    // Page menus fill this same QMenu, so their entries must go before the book's are added.
    CRepMenu::ClearMenu(menu);
    CRepMenu::AddCommandItem(menu, QStringLiteral("Front Cover"), "FlipToFrontCover", true);
    CRepMenu::AddCommandItem(menu, QStringLiteral("Back Cover"), "FlipToBackCover", true);
    menu->addSeparator();
    CRepMenu::AddCommandItem(menu, QStringLiteral("Overview"), "FlipToOverview", true);
    CRepMenu::AddCommandItem(menu, QStringLiteral("Content"), "FlipToContent", true);
    CRepMenu::AddCommandItem(menu, QStringLiteral("First Page"), "FlipToFirstPage", true);
    CRepMenu::AddCommandItem(menu, QStringLiteral("Index"), "FlipToIndex", true);
    menu->addSeparator();
    CRepMenu::AddCommandItem(menu, QStringLiteral("Auto Flipping"), "AutoFlipping", true);
    menu->addSeparator();
    CRepMenu::AddCommandItem(menu, QStringLiteral("Exit"), "Exit", true);
}

void CCustomFlipview::AboutToShow()
{
    CMacCursor::UnsetCursor();
    m_pOverlay->Activate(false);
}

void CCustomFlipview::AboutToHide()
{
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    if (application && application->m_CursorFeedback) {
        for (CPageWidget* face : {LeftFacePageWidget(), RightFacePageWidget()}) {
            // A missing face, or an on-screen widget of another class, gives null here and is
            // skipped.
            if (auto* onScreen = face ? qobject_cast<CPgWidget*>(face->m_OnScreen.data()) : nullptr)
                onScreen->PgSetCursor();
        }
    }
    m_pOverlay->Activate(true);
}
