#include "ptkpage/CPtkClipBoard.h"

#include "ptkpage/CItem.h"

CPtkClipBoard* g_pPtkClipBoard = nullptr;

CPtkClipBoard::~CPtkClipBoard()
{
    delete m_CopiedItem;
}

void CPtkClipBoard::setCopiedItem(CItem* item)
{
    if (item == m_CopiedItem)
        return;
    delete m_CopiedItem;
    m_CopiedItem = item;
}
