/*
 * Keeps two item slots, both changed through one helper that deletes the item it displaces, and
 * answers where a drag point lies on a spread.
 */
#include "ptkpage/CPtkClipBoard.h"

#include <QRect>
#include <QWidget>

#include "ptkpage/CItem.h"

CPtkClipBoard* g_pPtkClipBoard = nullptr;

CPtkClipBoard::~CPtkClipBoard()
{
    delete m_CopiedItem;
    delete m_CrossPageSelection;
}

void CPtkClipBoard::replace(CItem*& held, CItem* item)
{
    // Handing back the item already held must not delete it, or the slot would point at freed
    // memory.
    if (item == held)
        return;
    delete held;
    held = item;
}

void CPtkClipBoard::setCopiedItem(CItem* item)
{
    replace(m_CopiedItem, item);
}

void CPtkClipBoard::setCrossPageSelection(CItem* item)
{
    replace(m_CrossPageSelection, item);
}

bool CPtkClipBoard::CheckIfInPage(const QWidget* page, QPoint p)
{
    return page != nullptr && page->rect().contains(p);
}

bool CPtkClipBoard::CheckMoveToSibling(const QWidget* current, const QWidget* sibling, QPoint p)
{
    if (current == nullptr || sibling == nullptr)
        return false;
    const QPoint topLeft = sibling->mapToParent(QPoint(0, 0));
    // QRect takes its bottom-right corner as inside, hence the minus one.
    const QPoint bottomRight = sibling->mapToParent(QPoint(sibling->width() - 1, sibling->height() - 1));
    return QRect(topLeft, bottomRight).normalized().contains(p);
}
