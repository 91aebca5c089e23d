#ifndef BREVADO_KERNEL_THREAD_CXOBLIST_H
#define BREVADO_KERNEL_THREAD_CXOBLIST_H

#include <vector>

#include <QList>
#include <QObject>
#include <QRecursiveMutex>

// An owning list of object pointers: an entry removed with removeAt/remove,
// cleared, or still in the list when it is destroyed is deleted; an entry
// taken out with takeAt/take is handed back and not deleted. Make one as a
// member; it cannot be copied. Not locked: see CThreadList.
class CXObList
{
public:
    CXObList() = default;
    virtual ~CXObList();

    CXObList(const CXObList&) = delete;
    CXObList& operator=(const CXObList&) = delete;

    int count() const { return int(m_List.size()); }
    bool isEmpty() const { return m_List.isEmpty(); }
    // Null for an index outside the list.
    QObject* at(int index) const;
    int indexOf(const QObject* object) const;
    bool contains(const QObject* object) const { return indexOf(object) >= 0; }

    void append(QObject* object);
    void prepend(QObject* object);
    // An index outside 0..count() appends.
    void insert(int index, QObject* object);

    // Both delete the entry and answer whether there was one.
    bool removeAt(int index);
    bool remove(QObject* object);
    // Both leave the entry alive: takeAt answers it (null outside the list).
    QObject* takeAt(int index);
    bool take(QObject* object);
    // Takes out every entry whose index is marked, in one pass that keeps
    // the others' order; the entries taken stay alive. marked holds one flag
    // per entry.
    void takeMarked(const std::vector<bool>& marked);

    // Deletes every entry.
    void clear();

private:
    QList<QObject*> m_List;
};

// A CXObList that carries its own recursive mutex: the GUI-thread request list,
// the load queue and the animator's actor lists, each shared between threads.
// The list does not lock itself; every user holds mutex() around each access.
class CThreadList : public CXObList
{
public:
    CThreadList() = default;
    ~CThreadList() override = default;

    QRecursiveMutex& mutex() const { return m_Mutex; }

private:
    mutable QRecursiveMutex m_Mutex;
};

#endif
