/*
 * Keeps a tree of reference-counted content nodes, each holding one reference per child entry and
 * a plain back link to its parent. Changes to the children are broadcast to registered listeners,
 * with removals announced before the child leaves and additions after it is in place. A node's
 * page object is made by the page object factory on the first GetPage call, then reused until
 * FlushPages releases it here and below. Discarding flushes pages first, then waits for the load
 * thread, then detaches, with a temporary reference held across the wait.
 */
#include "model/CContent.h"

#include <algorithm>
#include <utility>

#include <QMutexLocker>
#include <QSet>

#include "Kernel/Thread/InterLock.h"
#include "model/AttributeParsers.h"
#include "model/CLoadThreadWait.h"
#include "model/IContentListener.h"
#include "model/IPageObjectFactory.h"
#include "model/IPluginPageFactory.h"

QList<IPluginPageFactory*> CContent::PageFactories;

namespace {

// Tells each registered listener in turn, newest first or oldest first. The
// walk goes over a copy and skips a listener that is no longer registered
// when its turn comes: a listener may unregister others (or itself) while it
// is being told.
template <typename Tell>
void TellListeners(const QList<IContentListener*>& registered, bool oldestFirst, Tell tell)
{
    // The copy fixes who may be told, while registered still refers to the live list. A listener
    // added during the walk is therefore not told this time. AddListener prepends, so after adding
    // A and then B the list is B, A: a forward walk is newest first and a reverse walk tells A
    // before B.
    const QList<IContentListener*> listeners = registered;
    const auto tellIfRegistered = [&registered, &tell](IContentListener* listener) {
        if (registered.contains(listener))
            tell(listener);
    };
    if (oldestFirst)
        std::for_each(listeners.crbegin(), listeners.crend(), tellIfRegistered);
    else
        std::for_each(listeners.cbegin(), listeners.cend(), tellIfRegistered);
}

} // namespace

// The factory is asked while this object is still being built, so virtual calls it makes back
// reach CContent's own versions and not a subclass's. Without a factory the side and centerfold
// keep their member defaults.
CContent::CContent(const QString& name, IPluginPageFactory* factory)
    : QObject(nullptr)
    , m_Name(name)
    , m_PageFactory(factory)
{
    if (m_PageFactory != nullptr) {
        m_PreferredSide = m_PageFactory->GetPreferredSide(this);
        m_Centerfold = m_PageFactory->GetCenterfold(this);
    }
}

CContent::~CContent()
{
    // Runs while the children are still attached, so their page objects are released too, even for
    // children that others keep alive.
    CContent::FlushPages();
    // From the front, each child losing its parent link before its reference
    // goes, so a subtree nobody else holds is deleted depth first.
    while (!m_Contents.isEmpty())
        takeOutChild(0);
    m_Listeners.clear();
}

void CContent::Initialize()
{
}

void CContent::FlushPages()
{
    // The member is cleared before ReleasePage runs, so a call back into this node finds no page,
    // and the next GetPage makes a new one.
    if (m_Page != nullptr)
        PageObjectFactory()->ReleasePage(std::exchange(m_Page, nullptr));
    FlushChildPages();
}

void CContent::FlushChildPages()
{
    for (int i = int(m_Contents.size()) - 1; i >= 0; --i) {
        // value() gives null for an index past the end, so a list that shrinks during a flush does
        // no harm. Children that are not CContent objects are passed over.
        if (CContent* child = FromInterface(m_Contents.value(i)))
            child->FlushPages();
    }
}

void CContent::setRotateDegree(int degrees)
{
    m_RotateDegree = degrees;
}

int CContent::getRotateDegree()
{
    return m_RotateDegree;
}

void CContent::_AddRef()
{
    QMutexLocker locker(&InterLock::mutex);
    ++m_RefCount;
}

void CContent::_Release()
{
    int remaining = 0;
    {
        QMutexLocker locker(&InterLock::mutex);
        remaining = --m_RefCount;
    }
    // The delete happens after the lock is gone, because the destructor releases the children and
    // each of those takes the same mutex. The count is judged from the local copy, since another
    // thread may change the member once the lock is free.
    if (remaining == 0)
        delete this;
}

int CContent::RefCount() const
{
    QMutexLocker locker(&InterLock::mutex);
    return m_RefCount;
}

// Takes a reference only when somebody already holds one. A node with a count of 0 is not managed
// by counting, and a pin followed by _Release would bring it back to 0 and delete it. The caller
// must release only when this answers true.
bool CContent::PinForWait()
{
    QMutexLocker locker(&InterLock::mutex);
    if (m_RefCount <= 0)
        return false;
    ++m_RefCount;
    return true;
}

CContent* CContent::FromInterface(IContent* content)
{
    // Answers null for a null content and for an implementation that is not a CContent. Such
    // children are still counted and listed, but get no parent link.
    return content == nullptr ? nullptr : qobject_cast<CContent*>(content->AsObject());
}

bool CContent::getCenterfold()
{
    return m_Centerfold;
}

void CContent::setCenterfold(bool centerfold)
{
    m_Centerfold = centerfold;
}

int CContent::GetComputedPageNo()
{
    return m_ComputedPageNo;
}

void CContent::SetComputedPageNo(int pages)
{
    m_ComputedPageNo = pages;
}

int CContent::GetAuxData()
{
    return m_AuxData;
}

void CContent::SetAuxData(int value)
{
    m_AuxData = value;
}

int CContent::GetPreferredSide()
{
    return m_PreferredSide;
}

IPluginPageFactory* CContent::GetPageFactory()
{
    return m_PageFactory;
}

int CContent::GetNumPages(int width, int height)
{
    return m_PageFactory == nullptr ? 0 : m_PageFactory->GetNumPages(this, width, height);
}

int CContent::GetNumPhysicalPages(int width, int height)
{
    const int pages = GetNumPages(width, height);
    // A centerfold covers two physical pages, so 3 counted pages become 6.
    return m_Centerfold ? pages * 2 : pages;
}

// Once the page object exists it is returned for whatever page number is asked, until a flush. For
// a centerfold, page 4 gives null before page 3 has been asked for, and the shared object
// afterwards.
CP* CContent::GetPage(QObject* owner, int pageNo, int relativePage)
{
    IPageObjectFactory* factory = PageObjectFactory();
    if (factory == nullptr)
        return nullptr;
    if (m_Page == nullptr) {
        // A centerfold starts on an odd page; its one page object is made
        // when that first page is asked for.
        if (m_Centerfold && pageNo % 2 == 0)
            return nullptr;
        m_Page = factory->MakePage(this, owner, pageNo, relativePage);
    }
    // Done on each call, so a page object made earlier follows a later change of m_AuxData.
    factory->SetPageNo(m_Page, m_AuxData);
    return m_Page;
}

QString CContent::Name()
{
    return m_Name;
}

bool CContent::GetContentChange()
{
    return m_ContentChange;
}

void CContent::SetContentChange(bool changed)
{
    m_ContentChange = changed;
}

void CContent::AddListener(IContentListener* listener)
{
    // A listener is registered at most once, and CL_Listening is not repeated for a second
    // attempt.
    if (listener == nullptr || m_Listeners.contains(listener))
        return;
    m_Listeners.prepend(listener);
    listener->CL_Listening(this);
}

void CContent::RemoveListener(IContentListener* listener)
{
    if (listener == nullptr)
        return;
    // CL_UnListening is called even when the listener was not registered, and after it has left
    // the list.
    m_Listeners.removeOne(listener);
    listener->CL_UnListening(this);
}

void CContent::BroadcastAddContent(IContent* child, int index)
{
    TellListeners(m_Listeners, false, [this, child, index](IContentListener* listener) {
        listener->CL_AddContent(this, child, index);
    });
}

void CContent::BroadcastRemoveContent(IContent* child)
{
    TellListeners(m_Listeners, false,
                  [this, child](IContentListener* listener) { listener->CL_RemoveContent(this, child); });
}

void CContent::BroadcastRefreshContents()
{
    TellListeners(m_Listeners, true,
                  [this](IContentListener* listener) { listener->CL_RefreshContents(this); });
}

void CContent::BroadcastDiscardContents()
{
    TellListeners(m_Listeners, true,
                  [this](IContentListener* listener) { listener->CL_DiscardContents(this); });
}

IContent* CContent::GetContent(int index)
{
    return m_Contents.value(index, nullptr);
}

int CContent::GetContentCount()
{
    return int(m_Contents.size());
}

// Walks from this node up to the root and refuses a child found on the way, including this node
// itself. A child that is not a CContent has no node to compare, so it passes.
bool CContent::canTake(IContent* child)
{
    if (child == nullptr)
        return false;
    // A node under itself would hold its own reference and never go.
    const CContent* node = FromInterface(child);
    for (const CContent* up = this; up != nullptr; up = up->m_Parent) {
        if (up == node)
            return false;
    }
    return true;
}

int CContent::AddContent(IContent* child, bool notify)
{
    if (!canTake(child))
        return -1;
    const int index = int(m_Contents.size());
    InsertContent(index, child, notify);
    return index;
}

void CContent::InsertContent(int index, IContent* child, bool notify)
{
    if (!canTake(child))
        return;
    // Out-of-range positions are accepted: with 3 children, -5 becomes 0 and 9 becomes 3.
    index = std::clamp(index, 0, int(m_Contents.size()));
    // The reference is taken before the child is listed, matching the one takeOutChild gives back.
    // A child that already has another parent stays listed there, but its link now points here.
    child->_AddRef();
    m_Contents.insert(index, child);
    if (CContent* node = FromInterface(child))
        node->m_Parent = this;
    if (notify)
        BroadcastAddContent(child, index);
}

void CContent::takeOutChild(int index)
{
    IContent* child = m_Contents.takeAt(index);
    if (CContent* node = FromInterface(child)) {
        // The link is cleared only if it still points here, since a later insert elsewhere may
        // have claimed the child. The release comes last because it may delete the child.
        if (node->m_Parent == this)
            node->m_Parent = nullptr;
    }
    child->_Release();
}

int CContent::RemoveContent(IContent* child, bool notify)
{
    if (child == nullptr)
        return -1;
    // Told first, so listeners still find the child among the children.
    if (notify)
        BroadcastRemoveContent(child);
    // Looked up after the broadcast, because a listener may have changed the children, so an
    // earlier index could be stale.
    const int index = int(m_Contents.indexOf(child));
    if (index < 0)
        return -1;
    takeOutChild(index);
    return index;
}

// Takes a batch out in one pass with one broadcast. The answer counts entries really removed, not
// names given: with children A, B, C and a request for B, B, X, listeners are told B, X and the
// answer is 1.
int CContent::RemoveContents(const QList<IContent*>& children, bool notify)
{
    QList<IContent*> named;
    QSet<IContent*> leaving;
    for (IContent* child : children) {
        if (child != nullptr && !leaving.contains(child)) {
            leaving.insert(child);
            named.append(child);
        }
    }
    if (named.isEmpty())
        return 0;
    if (notify) {
        TellListeners(m_Listeners, false,
                      [this, &named](IContentListener* listener) { listener->CL_RemoveContents(this, named); });
    }
    QList<IContent*> kept;
    QList<IContent*> taken;
    kept.reserve(m_Contents.size());
    for (IContent* child : std::as_const(m_Contents))
        (leaving.contains(child) ? taken : kept).append(child);
    // The shortened list is in place before any release, so code run by a child's deletion no
    // longer finds the leaving children here.
    m_Contents = kept;
    for (IContent* child : std::as_const(taken)) {
        if (CContent* node = FromInterface(child); node != nullptr && node->m_Parent == this)
            node->m_Parent = nullptr;
        child->_Release();
    }
    return int(taken.size());
}

int CContent::Discard(bool notify)
{
    FlushPages();
    // The wait runs other GUI work, which may take this node out of its
    // parent meanwhile; the pin keeps it alive until the removal is over.
    const bool pinned = PinForWait();
    CLoadThreadWait::WaitUntilIdle();
    // The parent is read only after the wait, as it may have changed meanwhile. The index is kept
    // in a local because the release below may delete this node.
    const int index = m_Parent == nullptr ? -1 : m_Parent->RemoveContent(this, notify);
    if (pinned)
        _Release();
    return index;
}

void CContent::DiscardContents(bool notify)
{
    FlushPages();
    const bool pinned = PinForWait();
    CLoadThreadWait::WaitUntilIdle();
    for (int i = int(m_Contents.size()) - 1; i >= 0; --i)
        RemoveContent(m_Contents.at(i), false);
    // Children leave silently one by one, and listeners get this single message once they are
    // gone.
    if (notify)
        BroadcastDiscardContents();
    if (pinned)
        _Release();
}

// Sets parent to null and answers -1 when there is no parent or the parent does not list this
// node.
int CContent::ContentIndex(IContent*& parent)
{
    const int index = m_Parent == nullptr ? -1 : int(m_Parent->m_Contents.indexOf(this));
    parent = index < 0 ? nullptr : m_Parent;
    return index;
}

void CContent::SwapContent(IContent* first, IContent* second, bool notify)
{
    if (first == nullptr || second == nullptr || first == second)
        return;
    const int i = int(m_Contents.indexOf(first));
    const int j = int(m_Contents.indexOf(second));
    if (i < 0 || j < 0)
        return;
    SwapContent(i, j, notify);
}

void CContent::SwapContent(int first, int second, bool notify)
{
    const int count = int(m_Contents.size());
    if (first == second || first < 0 || second < 0 || first >= count || second >= count)
        return;
    m_Contents.swapItemsAt(first, second);
    if (notify)
        BroadcastRefreshContents();
}

bool CContent::SortByPlace(QList<IContent*>& list, const QHash<IContent*, int>& places)
{
    // A listed content that is not a child stops everything. Up to there the
    // list is treated as the first pass of a selection sort would treat it:
    // each smaller place found changes places with the head.
    for (int i = 0; i < list.size(); ++i) {
        if (places.contains(list.at(i)))
            continue;
        // For places 5, 3, 1 followed by a stranger, 3 and then 1 change places with the head,
        // leaving 1, 5, 3 in the caller's list.
        for (int j = 1; j < i; ++j) {
            if (places.value(list.at(j)) < places.value(list.at(0)))
                list.swapItemsAt(0, j);
        }
        return false;
    }
    std::sort(list.begin(), list.end(),
              [&places](IContent* a, IContent* b) { return places.value(a) < places.value(b); });
    return true;
}

void CContent::MoveContentsTo(QList<IContent*>* contents, IContent* target)
{
    if (contents == nullptr || target == nullptr)
        return;
    // Places and look-ups by hash: albums of thousands of pages move their
    // whole batch at once, and a list search per page would be quadratic.
    QHash<IContent*, int> places;
    places.reserve(m_Contents.size());
    // Filled from the back so that a child listed twice keeps its first position.
    for (int i = int(m_Contents.size()) - 1; i >= 0; --i)
        places.insert(m_Contents.at(i), i);
    if (!places.contains(target))
        return;
    // A reference, so the caller's list is left in child order even when nothing moves afterwards.
    QList<IContent*>& list = *contents;
    if (!SortByPlace(list, places))
        return;

    const QSet<IContent*> listed(list.cbegin(), list.cend());
    const bool targetListed = listed.contains(target);
    // With the target listed and every inner child listed, the order cannot
    // change: nothing moves and nothing is told.
    if (targetListed) {
        bool innerAllListed = true;
        for (int i = 1; i + 1 < m_Contents.size() && innerAllListed; ++i)
            innerAllListed = listed.contains(m_Contents.at(i));
        if (innerAllListed)
            return;
    }

    // The block goes right after the anchor: the target itself, or if that is moving, the nearest
    // child before it that stays. With A B C D E, moving B and D to D anchors on C and gives A C B
    // D E. If no such child exists the anchor stays null and the block goes to the front.
    IContent* anchor = nullptr;
    if (!targetListed) {
        anchor = target;
    } else {
        for (int i = places.value(target) - 1; i >= 0 && anchor == nullptr; --i) {
            if (!listed.contains(m_Contents.at(i)))
                anchor = m_Contents.at(i);
        }
    }

    // A content listed twice goes back once: the children hold one reference
    // each, and a second entry would hold none.
    QList<IContent*> block;
    block.reserve(listed.size());
    QSet<IContent*> placed;
    for (IContent* content : std::as_const(list)) {
        if (!placed.contains(content)) {
            placed.insert(content);
            block.append(content);
        }
    }
    QList<IContent*> order;
    order.reserve(m_Contents.size());
    bool blockPlaced = anchor == nullptr;
    if (blockPlaced)
        order.append(block);
    for (IContent* child : std::as_const(m_Contents)) {
        if (listed.contains(child))
            continue;
        order.append(child);
        if (!blockPlaced && child == anchor) {
            order.append(block);
            blockPlaced = true;
        }
    }
    m_Contents = order;

    BroadcastRefreshContents();
}

void CContent::ContentChange()
{
    // Flushed before the broadcast, so a listener that asks for a page gets a newly made one.
    FlushPages();
    // Unlike BroadcastRefreshContents, the newest listener is told first.
    TellListeners(m_Listeners, false,
                  [this](IContentListener* listener) { listener->CL_RefreshContents(this); });
}

bool CContent::getIndex()
{
    return m_Index;
}

QString CContent::getPageBackground()
{
    // The value 2 means no colour. Any other value wins over a resource file, and the tiling is
    // then left out of the text.
    if (m_BgColor != 2) {
        m_PageBackground = QStringLiteral("color:") + ColorToString(m_BgColor);
    } else if (!m_ResourceFile.isEmpty()) {
        // The texture's path is not part of the text: the saving code turns
        // the resource file into a record of its own.
        m_PageBackground = m_Tiled ? QStringLiteral("tiled:yes texture:") : QStringLiteral("texture:");
    } else {
        m_PageBackground = QStringLiteral("");
    }
    return m_PageBackground;
}

QString CContent::getMusic()
{
    return m_Music;
}

QString CContent::getResourceFile()
{
    return m_ResourceFile;
}

int CContent::getAuxData()
{
    // The lower-case accessors ask through the IContent interface instead of reading members, so
    // both routes give the same answer.
    return static_cast<IContent*>(this)->GetAuxData();
}

void CContent::setAuxData(int value)
{
    static_cast<IContent*>(this)->SetAuxData(value);
}

int CContent::getPreferredSide()
{
    return static_cast<IContent*>(this)->GetPreferredSide();
}

int CContent::getContentCount()
{
    return static_cast<IContent*>(this)->GetContentCount();
}

IContent* CContent::getContent(int index)
{
    return static_cast<IContent*>(this)->GetContent(index);
}

IContent* CContent::getParentContent()
{
    return m_Parent;
}

QObject* CContent::AsObject()
{
    return this;
}

bool CContent::Supported(const QString& name) const
{
    return name == QLatin1String("IContent") || name == QLatin1String("IQtInterface");
}

void CContent::setPreferredSide(const QString& side)
{
    // The match is exact and case-sensitive, so "Left" gives 0, no preference.
    if (side == QLatin1String("left"))
        m_PreferredSide = -1;
    else if (side == QLatin1String("right"))
        m_PreferredSide = 1;
    else
        m_PreferredSide = 0;
}

void RegisterPageFactory(IPluginPageFactory* factory)
{
    // The list takes ownership: UnRegisterPageFactory deletes what is registered here. Registering
    // a factory twice is allowed.
    if (factory != nullptr)
        CContent::PageFactories.append(factory);
}

void UnRegisterPageFactory()
{
    // The registry is emptied before any delete, so a factory's destructor sees no half-deleted
    // list. The set keeps a factory registered twice from being deleted twice. Contents hold plain
    // pointers to their factory and must not ask it for page counts after this.
    const QList<IPluginPageFactory*> factories = std::exchange(CContent::PageFactories, {});
    QSet<IPluginPageFactory*> deleted;
    for (IPluginPageFactory* factory : factories) {
        if (deleted.contains(factory))
            continue;
        deleted.insert(factory);
        delete factory;
    }
}
