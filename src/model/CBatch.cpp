/*
 * Gives the shared page selection its storage, empty at start, and its reset.
 */
#include "model/CBatch.h"

QList<IContent*> CBatch::m_BatchSelected;
QList<IContent*> CBatch::m_CutList;
QList<IContent*> CBatch::m_CopyList;
IContent* CBatch::m_CurSelectedContent = nullptr;

void CBatch::Clear()
{
    // Clearing drops only pointers; no page is deleted.
    m_BatchSelected.clear();
    m_CutList.clear();
    m_CopyList.clear();
    m_CurSelectedContent = nullptr;
}
