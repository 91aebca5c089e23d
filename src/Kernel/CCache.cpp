/*
 * Keeps pages in a list ordered from least to most recently used, where each entry stands for a
 * hold the cache must give back. The base class does the ordering, eviction and locking; a variant
 * supplies ValidItem, which turns a handed-in object into the page to keep, and ReleaseOneItem,
 * which gives back its kind of hold. Operations call ValidItem before locking, change the list
 * under m_Mutex, and release the pages taken out once it is unlocked. The mutex is not recursive,
 * so code running under it must not call back into the same cache.
 */
#include "Kernel/CCache.h"

#include <algorithm>

#include <QListWidget>
#include <QMutexLocker>

#include "Kernel/IPageHolds.h"
#include "Kernel/IPagePart.h"

namespace {

IPageHolds* Holds(QObject* page)
{
    return page ? qobject_cast<IPageHolds*>(page) : nullptr;
}

// The page object a picture or widget of the given kind belongs to, when that
// page can give back holds; null for anything else.
QObject* PageOfPart(QObject* object, IPagePart::EPagePart kind)
{
    auto* part = object ? qobject_cast<IPagePart*>(object) : nullptr;
    if (!part || part->PagePart() != kind)
        return nullptr;
    QObject* page = part->PageObject();
    return Holds(page) ? page : nullptr;
}

} // namespace

CCache::CCache(QList<QObject*>* owners, int capacity, const QString& name)
    : QObject(nullptr), m_Name(name), m_Capacity(capacity), m_Owners(owners)
{
    if (m_Owners)
        m_Owners->append(this);
}

void CCache::SetOwners(QList<QObject*>* owners)
{
    // Without this check the cache would be taken out and appended again, changing its place in
    // the list.
    if (owners == m_Owners)
        return;
    if (m_Owners)
        m_Owners->removeAll(this);
    m_Owners = owners;
    if (m_Owners)
        m_Owners->append(this);
}

CCache::~CCache()
{
    if (m_Owners)
        m_Owners->removeAll(this);
}

// The object itself is tried first, so a kept page can be named directly even in a variant whose
// ValidItem takes only pictures or widgets.
QObject* CCache::FindEntry(QObject* object, QObject* mapped) const
{
    // The newest pages are the ones asked about most.
    if (m_Entries.lastIndexOf(object) >= 0)
        return object;
    if (mapped && m_Entries.lastIndexOf(mapped) >= 0)
        return mapped;
    return nullptr;
}

void CCache::ReleaseAll(const QList<QObject*>& pages)
{
    for (QObject* page : pages)
        ReleaseOneItem(page);
}

void CCache::Dispose(QObject* object)
{
    QObject* page = object ? ValidItem(object) : nullptr;
    if (!page)
        return;

    // At most one hold is given back per call. With capacity 2 and A, B kept, handing in C
    // releases A and leaves B, C; handing in B again releases the caller's extra hold and leaves
    // C, B.
    QObject* release = nullptr;
    {
        QMutexLocker lock(&m_Mutex);
        if (!m_Enabled || m_Capacity <= 0) {
            release = page;
        } else if (const qsizetype at = m_Entries.lastIndexOf(page); at >= 0) {
            // Already kept: the cache keeps its own hold and gives back the
            // caller's; the page becomes the newest.
            m_Entries.move(at, m_Entries.size() - 1);
            release = page;
        } else {
            // Dropping one page is enough: setCapacity trims under the same lock, so the list is
            // never longer than the capacity here.
            if (m_Entries.size() >= m_Capacity)
                release = m_Entries.takeFirst();
            m_Entries.append(page);
        }
    }
    if (release)
        ReleaseOneItem(release);
}

void CCache::Prune(QObject* object)
{
    if (!object)
        return;
    QObject* mapped = ValidItem(object);
    QObject* page = nullptr;
    {
        QMutexLocker lock(&m_Mutex);
        if (!m_Enabled)
            return;
        page = FindEntry(object, mapped);
        if (!page)
            return;
        // Dispose never enters a page twice, so removing one entry forgets it.
        m_Entries.removeAt(m_Entries.lastIndexOf(page));
    }
    ReleaseOneItem(page);
}

bool CCache::Exists(QObject* object) const
{
    if (!object)
        return false;
    QObject* mapped = ValidItem(object);
    QMutexLocker lock(&m_Mutex);
    return FindEntry(object, mapped) != nullptr;
}

void CCache::ReleaseItems()
{
    QList<QObject*> pages;
    {
        QMutexLocker lock(&m_Mutex);
        // The list is already empty when the releases begin, so a page that calls back meanwhile
        // finds nothing to release twice.
        pages.swap(m_Entries);
    }
    std::reverse(pages.begin(), pages.end());
    ReleaseAll(pages);
}

void CCache::setCapacity(int capacity)
{
    QList<QObject*> dropped;
    {
        QMutexLocker lock(&m_Mutex);
        m_Capacity = capacity;
        // A negative capacity trims like 0, though Capacity() still returns it as given. Going
        // from five pages to 2 drops the three oldest.
        const qsizetype keep = qMax(0, capacity);
        while (m_Entries.size() > keep)
            dropped.append(m_Entries.takeFirst());
    }
    ReleaseAll(dropped);
}

void CCache::SetEnabled(bool enabled)
{
    {
        QMutexLocker lock(&m_Mutex);
        if (m_Enabled == enabled)
            return;
        m_Enabled = enabled;
    }
    // The flag is cleared before emptying, so a Dispose on another thread in between gives its
    // hold straight back instead of adding a page.
    if (!enabled)
        ReleaseItems();
}

QObject* CCache::GetPage(int index) const
{
    QMutexLocker lock(&m_Mutex);
    // The caller gets no hold of its own; the pointer is sure only while the cache keeps the page.
    return index >= 0 && index < m_Entries.size() ? m_Entries.at(index) : nullptr;
}

int CCache::Count() const
{
    QMutexLocker lock(&m_Mutex);
    return int(m_Entries.size());
}

int CCache::Capacity() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Capacity;
}

bool CCache::IsEnabled() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Enabled;
}

QString CCache::Desc() const
{
    // Count takes the lock itself, so it must not be held here.
    return m_Name + QLatin1Char('(') + QString::number(Count()) + QLatin1Char(')');
}

QStringList CCache::PeekLines() const
{
    QStringList lines;
    // Peek runs under the lock, so no page can be dropped and freed while it
    // is described.
    QMutexLocker lock(&m_Mutex);
    for (QObject* page : m_Entries) {
        if (IPageHolds* holds = Holds(page))
            lines << holds->Peek(1);
    }
    return lines;
}

void CCache::Show(QListWidget* list) const
{
    if (!list)
        return;
    list->clear();
    list->addItems(PeekLines());
}

// A variant needs its own version of this and of ReleaseOneItem: this one makes Dispose ignore
// everything, and the empty one gives no hold back.
QObject* CCache::ValidItem(QObject*) const
{
    return nullptr;
}

void CCache::ReleaseOneItem(QObject*) {}

CCacheImage::CCacheImage(QList<QObject*>* owners, int capacity, const QString& name)
    : CCache(owners, capacity, name)
{
}

// The base's destructor can no longer reach this variant's ReleaseOneItem.
CCacheImage::~CCacheImage()
{
    ReleaseItems();
}

QObject* CCacheImage::ValidItem(QObject* object) const
{
    return PageOfPart(object, IPagePart::ePicture);
}

void CCacheImage::ReleaseOneItem(QObject* page)
{
    if (IPageHolds* holds = Holds(page))
        holds->ReleaseImage();
}

QString CCacheImage::Info() const
{
    return QStringLiteral("Img");
}

CCacheWidget::CCacheWidget(QList<QObject*>* owners, int capacity, const QString& name)
    : CCache(owners, capacity, name)
{
}

CCacheWidget::~CCacheWidget()
{
    ReleaseItems();
}

QObject* CCacheWidget::ValidItem(QObject* object) const
{
    return PageOfPart(object, IPagePart::eWidget);
}

void CCacheWidget::ReleaseOneItem(QObject* page)
{
    if (IPageHolds* holds = Holds(page))
        holds->ReleaseWidget();
}

QString CCacheWidget::Info() const
{
    return QStringLiteral("Wid");
}

CCacheBoth::CCacheBoth(QList<QObject*>* owners, int capacity, const QString& name)
    : CCache(owners, capacity, name)
{
}

CCacheBoth::~CCacheBoth()
{
    ReleaseItems();
}

QObject* CCacheBoth::ValidItem(QObject* object) const
{
    // Only a page object itself; its pictures and widgets are not taken.
    return Holds(object) ? object : nullptr;
}

void CCacheBoth::ReleaseOneItem(QObject* page)
{
    // One entry here covers two holds, given back together.
    if (IPageHolds* holds = Holds(page))
        holds->ReleaseBoth();
}

QString CCacheBoth::Info() const
{
    return QStringLiteral("WI");
}
