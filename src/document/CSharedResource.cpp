/*
 * Shares resources by counting their holders. Add finds or makes an entry, whose count starts at 1
 * for the pool itself; SetValue exchanges one held resource for another, and SafeRelease is an
 * exchange for nothing.
 */
#include "document/CSharedResource.h"

#include <utility>

#include <QMutexLocker>

CSharedResource::CSharedResource(CSharedResourceMgr* manager, bool autoRelease)
    : m_AutoRelease(autoRelease)
    , m_Manager(manager)
{
}

CSharedResource::~CSharedResource() = default;

void CSharedResource::SafeRelease()
{
    if (m_Manager != nullptr) {
        // This may delete the object, so nothing may touch it afterwards.
        m_Manager->SetValue(this, nullptr);
        return;
    }
    // The pool went first and left this resource to its last holder.
    if (--m_RefCount <= 0)
        delete this;
}

// The concrete pool decides what becomes of the resources still in it.
CSharedResourceMgr::~CSharedResourceMgr() = default;

CSharedResource* CSharedResourceMgr::Add(bool autoRelease, QStringList& key)
{
    QMutexLocker lock(&m_PoolMutex);
    // A match keeps the autoRelease it was made with; the argument counts only for a new entry.
    for (CSharedResource* resource : std::as_const(*this)) {
        if (Matches(resource, key))
            return resource;
    }
    CSharedResource* resource = CreateResource(autoRelease, key);
    if (resource == nullptr)
        return nullptr;
    resource->m_RefCount = 1;
    append(resource);
    return resource;
}

CSharedResource* CSharedResourceMgr::SetValue(CSharedResource* held, bool autoRelease,
                                              QStringList& key)
{
    // Held over both steps, so no other thread can drop the resource found before it is counted.
    // The nested calls lock again, which needs a recursive mutex.
    QMutexLocker lock(&m_PoolMutex);
    return SetValue(held, Add(autoRelease, key));
}

CSharedResource* CSharedResourceMgr::SetValue(CSharedResource* held, CSharedResource* next)
{
    QMutexLocker lock(&m_PoolMutex);
    // Without this early return, a sole holder asking for the same auto-release resource again
    // would delete it: 2 falls to 1 before the new reference is added.
    if (held == next)
        return next;
    if (held != nullptr) {
        --held->m_RefCount;
        // Only the pool's own reference is left.
        if (held->m_RefCount <= 1 && held->m_AutoRelease) {
            removeAll(held);
            delete held;
        }
    }
    if (next != nullptr)
        ++next->m_RefCount;
    return next;
}
