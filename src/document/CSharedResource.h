#ifndef BREVADO_DOCUMENT_CSHAREDRESOURCE_H
#define BREVADO_DOCUMENT_CSHAREDRESOURCE_H

#include <QList>
#include <QRecursiveMutex>
#include <QStringList>

class CSharedResourceMgr;

// One object of a pool of shared resources: counted by hand, found again by a
// key (a list of strings) and shared by every holder whose key matches. Get
// one from its pool's SetValue and give it back with SafeRelease (or the
// pool's hand-over); never delete one yourself.
class CSharedResource
{
public:
    explicit CSharedResource(CSharedResourceMgr* manager, bool autoRelease);
    virtual ~CSharedResource();

    CSharedResource(const CSharedResource&) = delete;
    CSharedResource& operator=(const CSharedResource&) = delete;

    // Gives one reference back: through the pool while there is one,
    // otherwise by counting down and deleting the resource at 0.
    void SafeRelease();

    // The pool's own reference counts as one.
    qint32 m_RefCount = 0;
    // The pool drops the resource once only its own reference is left.
    bool m_AutoRelease = false;
    // Null once the pool went while the resource was still held.
    CSharedResourceMgr* m_Manager = nullptr;
};

// A reference-counted pool of shared resources found by key: a concrete pool
// says when a resource matches a key and how to make one. The pool does not
// own its resources as a list would: they go when their counts say so (or with
// the pool, as its destructor decides).
//
// Counts and the list change under the pool's lock, so a holder on the GUI
// thread may let go while another thread prepares a resource of the pool.
class CSharedResourceMgr : public QList<CSharedResource*>
{
public:
    CSharedResourceMgr() = default;
    virtual ~CSharedResourceMgr();

    CSharedResourceMgr(const CSharedResourceMgr&) = delete;
    CSharedResourceMgr& operator=(const CSharedResourceMgr&) = delete;

    // Whether resource has the settings the key describes.
    virtual bool Matches(CSharedResource* resource, QStringList& key) = 0;
    // A new resource of this pool for the key; its count is 0.
    virtual CSharedResource* CreateResource(bool autoRelease, QStringList& key) = 0;
    // The resource for the key (found or made), with the caller's reference
    // moved to it from held (may be null).
    virtual CSharedResource* SetValue(CSharedResource* held, bool autoRelease, QStringList& key);
    // Moves one reference from held to next (either may be null) and answers
    // next; a resource left with only the pool's reference goes when it is
    // auto-released.
    virtual CSharedResource* SetValue(CSharedResource* held, CSharedResource* next);

    // The first resource matching the key, or a new one appended with the
    // pool's reference; no reference for the caller.
    CSharedResource* Add(bool autoRelease, QStringList& key);

    QRecursiveMutex& PoolMutex() const { return m_PoolMutex; }

private:
    mutable QRecursiveMutex m_PoolMutex;
};

#endif
