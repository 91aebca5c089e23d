/*
 * Holds QObject pointers in a QList and settles, for each way an entry leaves, whether it is
 * deleted or stays alive; removal by pointer first looks up the index.
 */
#include "Kernel/Thread/CXObList.h"

#include <utility>

CXObList::~CXObList()
{
    // In a CThreadList the mutex is already destroyed here, so an entry's destructor must not lock
    // it.
    clear();
}

QObject* CXObList::at(int index) const
{
    return index >= 0 && index < count() ? m_List.at(index) : nullptr;
}

int CXObList::indexOf(const QObject* object) const
{
    return int(m_List.indexOf(const_cast<QObject*>(object)));
}

void CXObList::append(QObject* object)
{
    m_List.append(object);
}

void CXObList::prepend(QObject* object)
{
    m_List.prepend(object);
}

void CXObList::insert(int index, QObject* object)
{
    if (index < 0 || index > count())
        index = count();
    m_List.insert(index, object);
}

bool CXObList::removeAt(int index)
{
    if (index < 0 || index >= count())
        return false;
    delete m_List.takeAt(index);
    return true;
}

bool CXObList::remove(QObject* object)
{
    // An object not in the list gives index -1, which removeAt() refuses, so it is not deleted.
    return removeAt(indexOf(object));
}

QObject* CXObList::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_List.takeAt(index);
}

void CXObList::takeMarked(const std::vector<bool>& marked)
{
    Q_ASSERT(marked.size() == size_t(m_List.size()));
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_List.size(); ++i) {
        // Kept entries slide down over taken ones: A, B, C with only B marked becomes A, C, C with
        // kept at 2.
        if (!marked[size_t(i)])
            m_List[kept++] = m_List.at(i);
    }
    // Cuts off the leftover tail, dropping pointers without deleting objects.
    m_List.resize(kept);
}

bool CXObList::take(QObject* object)
{
    const int index = indexOf(object);
    if (index < 0)
        return false;
    m_List.removeAt(index);
    return true;
}

void CXObList::clear()
{
    // The list is emptied before any entry is deleted, so a destructor that
    // looks at the list finds it consistent.
    const QList<QObject*> entries = std::exchange(m_List, {});
    qDeleteAll(entries);
}
