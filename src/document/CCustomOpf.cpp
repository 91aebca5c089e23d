/*
 * Holds an album as a content tree and keeps its views informed. A root node carries the main
 * content, under which a provider's ordinary items become pages made by page factories; subclasses
 * can place further nodes beside it. Edits run between Guard and UnGuard and collect change bits
 * in m_StateChanges, and the outermost UnGuard sends them to the view documents in one broadcast.
 * SetContentProvider drives loading: it releases the old provider, attaches the new one, then
 * takes its content source or its items.
 */
#include "document/CCustomOpf.h"

#include <algorithm>

#include <QMutexLocker>

#include "Kernel/FileImageServices.h"
#include "Kernel/Thread/InterLock.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "document/CViewdoc.h"
#include "document/IContentProvider.h"
#include "model/AttributeParsers.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "model/IOpfPage.h"
#include "model/IPluginPageFactory.h"
#include "model/PageFactoryChoice.h"
#include "model/PageMediaTypes.h"

namespace {

// A background setting that says nothing of its own: no picture, no colour.
bool IsUnsetBackground(const CBackground* background)
{
    // Null counts as unset too, so callers can pass a background field unchecked.
    return background == nullptr || (background->m_PicturePath.isEmpty() && background->m_Color == 2);
}

} // namespace

QString GetExtension(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    const int separator = std::max({text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')),
                                    text.lastIndexOf(QLatin1Char(':'))});
    // A bare word is taken as an extension already: "PNG" gives "png".
    if (dot < 0 && separator < 0)
        return text.toLower();
    // The last dot belongs to a folder name or is missing: "a.b/c" has its dot at 1 and its
    // separator at 3, so there is no extension. "a.b/c.JPG" passes on and gives "jpg".
    if (dot < separator)
        return QStringLiteral("");
    return text.mid(dot + 1).toLower();
}

CCustomOpf::CCustomOpf(QObject* unused)
    : QObject(nullptr)
{
    Q_UNUSED(unused);
    m_Flipdoc = new CFlipdoc(this);
    AddViewdoc(m_Flipdoc);
    m_RootContent = new CContent(QStringLiteral(""), nullptr);
    // The document's own reference keeps the root alive until the destructor releases it.
    m_RootContent->_AddRef();
    m_MainContent = new CContent(QStringLiteral("MainContent"), nullptr);
    m_RootContent->AddContent(m_MainContent, true);
}

CCustomOpf::~CCustomOpf()
{
    // Has to come first: releasing the provider flushes pages, broadcasts and resets the
    // backgrounds, which needs the root and m_Flipdoc intact.
    SetContentProvider(nullptr);
    if (CContent* root = CContent::FromInterface(m_RootContent))
        root->FlushPages();
    // Only forgotten, not released, since it goes with the root that holds it.
    m_MainContent = nullptr;
    if (m_RootContent != nullptr) {
        IContent* root = m_RootContent;
        m_RootContent = nullptr;
        root->_Release();
    }
    CFlipdoc* flipdoc = m_Flipdoc;
    m_Flipdoc = nullptr;
    delete flipdoc;
    m_Viewdocs.clear();
}

int CCustomOpf::Guard()
{
    return ++m_GuardCount;
}

int CCustomOpf::UnGuard(unsigned char message)
{
    // Brackets nest, and only the outermost one broadcasts, with its own message: an inner UnGuard
    // takes the count from 2 to 1 and its message is dropped, while its change bits wait for the
    // outer one. Every call needs a Guard before it; from a count of 0 it would reach -1, and
    // later pairs would then end at -1 and stay silent.
    const int count = --m_GuardCount;
    if (count == 0)
        Broadcast(message);
    return count;
}

bool CCustomOpf::IsGuarded() const
{
    return m_GuardCount > 0;
}

void CCustomOpf::ResetGuard()
{
    // Drops every open bracket at once and sends what was collected, but stays silent when none
    // was open. Callers still inside a bracket must not call UnGuard afterwards.
    const int previous = m_GuardCount;
    m_GuardCount = 0;
    if (previous != 0)
        Broadcast(0);
}

void CCustomOpf::BroadcastToViewdocs(unsigned char message)
{
    // Goes out at once even inside a bracket and takes the bits collected so far, so the closing
    // UnGuard reports only later changes.
    Broadcast(message);
}

void CCustomOpf::Broadcast(unsigned char message)
{
    // The bits are taken before the views are told, so that a change a view
    // makes in answer starts a collection of its own.
    const int changes = m_StateChanges;
    m_StateChanges = 0;
    // Views may add or remove view documents while being told: the copy keeps the loop valid, the
    // check below skips removed ones, and added ones wait for the next broadcast.
    const QList<CViewdoc*> viewdocs = m_Viewdocs;
    for (CViewdoc* viewdoc : viewdocs) {
        if (m_Viewdocs.contains(viewdoc))
            viewdoc->BroadcastToViews(this, message, changes);
    }
}

void CCustomOpf::SetStateChanges(int value, bool replace)
{
    // Replacing with 0 discards the collected changes; otherwise the new bits join those already
    // there.
    if (replace)
        m_StateChanges = value;
    else
        m_StateChanges |= value;
}

IContent* CCustomOpf::Guarded_AddContent(unsigned char message, IContent* parent, int position, const QString& href,
                                         const QString& mediaType, const QString& text3, const QString& text4)
{
    Guard();
    IContent* content = AddContent(parent, position, href, mediaType, text3, text4);
    // Set before UnGuard, which may send and clear the bits. It is set even when no content could
    // be made, so views must not take it as proof of a new node.
    m_StateChanges |= SC_ContentAdded;
    UnGuard(message);
    return content;
}

IContent* CCustomOpf::Guarded_AddContent(unsigned char message, IContent* parent, int position, IContent* content)
{
    Guard();
    IContent* placed = AddContent(parent, position, content);
    m_StateChanges |= SC_ContentAdded;
    UnGuard(message);
    return placed;
}

int CCustomOpf::Guarded_RemoveContent(unsigned char message, IContent* parent, IContent* content)
{
    Guard();
    // A null parent stands for the root. Null content removes nothing and answers -1, yet the
    // change is still announced.
    if (parent == nullptr)
        parent = m_RootContent;
    const int result = (content != nullptr) ? parent->RemoveContent(content, true) : -1;
    m_StateChanges |= SC_ContentRemoved;
    UnGuard(message);
    return result;
}

int CCustomOpf::Guarded_RemoveContents(unsigned char message, IContent* parent, const QList<IContent*>& contents)
{
    Guard();
    if (parent == nullptr)
        parent = m_RootContent;
    int result = 0;
    // A CContent parent takes the whole list in one call. Other parents remove one by one, and the
    // result counts the removals that answered 0 or more; null entries are passed over.
    if (CContent* node = CContent::FromInterface(parent)) {
        result = node->RemoveContents(contents, true);
    } else {
        for (IContent* content : contents)
            result += content != nullptr && parent->RemoveContent(content, true) >= 0 ? 1 : 0;
    }
    m_StateChanges |= SC_ContentRemoved;
    UnGuard(message);
    return result;
}

int CCustomOpf::Guarded_DiscardContent(unsigned char message, IContent* content)
{
    Guard();
    // The node discards itself, so no parent is needed. Callers should drop their own pointers to
    // it beforehand, as the broadcast below can reach views before this returns.
    const int result = (content != nullptr) ? content->Discard(true) : -1;
    m_StateChanges |= SC_ContentRemoved;
    UnGuard(message);
    return result;
}

void CCustomOpf::Guarded_SetMainContent(IContent* content)
{
    // Checked here as well as in SetMainContent, so that setting the same content sends no
    // broadcast.
    if (content == m_MainContent)
        return;
    Guard();
    SetMainContent(content);
    m_StateChanges |= SC_NewContents;
    UnGuard(0);
}

void CCustomOpf::SetMainContent(IContent* content)
{
    // Discarding the old main content while it is also the new one would
    // delete the node about to be placed.
    if (content == m_MainContent)
        return;
    if (m_MainContent != nullptr) {
        IContent* old = m_MainContent;
        // Cleared before the discard, so that nothing reached from it finds the old node as main
        // content.
        m_MainContent = nullptr;
        old->Discard(true);
    }
    m_MainContent = content;
    if (content != nullptr)
        m_RootContent->AddContent(content, true);
}

IContent* CCustomOpf::GetMainContent()
{
    // Made on demand, for instance after SetMainContent was given null, so callers can use the
    // result without a check.
    if (m_MainContent == nullptr) {
        m_MainContent = new CContent(QStringLiteral(""), nullptr);
        m_RootContent->AddContent(m_MainContent, true);
    }
    return m_MainContent;
}

IContent* CCustomOpf::GetContentAt(int index)
{
    // Counts the root's children, not the pages: with a front cover, main content and back cover,
    // index 1 is the main content.
    return m_RootContent->GetContent(index);
}

int CCustomOpf::Hold()
{
    QMutexLocker lock(&InterLock::mutex);
    return ++m_RefCount;
}

int CCustomOpf::Release()
{
    int count = 0;
    {
        QMutexLocker lock(&InterLock::mutex);
        // The new count is copied under the lock, as another thread may change the member right
        // after it. The deletion waits until the lock is gone, so the destructor does not run
        // while holding the shared mutex, and the answer comes from the copy because the member
        // may no longer exist.
        count = --m_RefCount;
    }
    if (count == 0)
        delete this;
    return count;
}

void CCustomOpf::SetContentProvider(IContentProvider* provider)
{
    // Setting the attached provider again does not reload it.
    if (provider == m_ContentProvider)
        return;
    if (m_ContentProvider != nullptr) {
        IContentProvider* old = m_ContentProvider;
        // Detached before the release, so that nothing reached from here asks
        // a provider that may be on its way out.
        m_ContentProvider = nullptr;
        // A provider already being destroyed is not called back, but this document still lets its
        // pages go.
        if (!old->BeingDestroyed())
            old->RemoveListener(this);
        CPL_ReleasingContents(old);
    }
    // The new provider is the attached one while its items are taken, so
    // that the page kinds are chosen from its preferences.
    m_ContentProvider = provider;
    if (provider == nullptr)
        return;
    // Registered before the readiness check: a provider whose contents are not ready yet delivers
    // them later through CPL_NewContents.
    provider->AddListener(this);
    // The items, the covers and the special pages are all taken inside one
    // edit bracket: the views hear of the new album once, when it is whole,
    // and present and draw it once instead of after each step.
    Guard();
    // A ready content tree becomes the main content as it is, and the items are then not read one
    // by one.
    if (IContent* source = provider->GetContentSource())
        Guarded_SetMainContent(source);
    else if (provider->ContentsAreReady())
        CPL_NewContents(provider);
    UnGuard(0);
    provider->setRootContent(m_RootContent);
}

IContent* CCustomOpf::MakeOrdinaryPage(IOpfPage* page, IContentProvider* provider)
{
    const QString href = page->getHref();
    if (href.isEmpty())
        return nullptr;
    const QString fullPath = MakeFullPath(href, provider->getBasePath());
    // The factory is chosen by path alone, with an empty media type. An item with no href, no
    // matching factory or no content made is left out of the album.
    IPluginPageFactory* factory = GetPageFactory(fullPath, QStringLiteral(""), m_ContentProvider);
    if (factory == nullptr)
        return nullptr;
    IContent* content = factory->CreateContent(QStringLiteral(""), QStringLiteral(""), fullPath,
                                               QStringLiteral(""), QStringLiteral(""), factory);
    if (content == nullptr)
        return nullptr;
    SetContentAttribute(content, page, provider);
    GetMainContent()->AddContent(content, false);
    return content;
}

void CCustomOpf::CPL_NewContents(IContentProvider* provider)
{
    if (provider == nullptr)
        return;
    // Empties the provider's preferred factories from the previous contents before any page kind
    // is chosen.
    provider->InitFactory();
    Guard();
    GetMainContent()->DiscardContents(true);
    // Only the bits are reset, not the three indexes, so an index counts only while its bit is
    // set. If a kind occurs twice, the later item wins.
    m_SpecialPages = 0;
    for (int i = 0; i < provider->Count(); ++i) {
        IContentProxy* proxy = nullptr;
        IOpfPage* page = provider->GetItem(i, proxy);
        if (page == nullptr)
            continue;
        const QString mediaType = page->getMediaType();
        if (mediaType == kOverviewMediaType) {
            m_OverviewIndex = i;
            m_SpecialPages |= SP_Overview;
        } else if (mediaType == kTocMediaType) {
            m_TocIndex = i;
            m_SpecialPages |= SP_Toc;
        } else if (mediaType == kIndexMediaType) {
            m_IdxIndex = i;
            m_SpecialPages |= SP_Index;
        } else {
            // The first and the last items are the covers, but only a
            // free-form item can be one; any other item there stays an
            // ordinary page, or the next save would drop it from the album.
            const bool coverPlace = (i == 0 || i == provider->Count() - 1);
            if (!coverPlace || mediaType != kPtkMediaType)
                MakeOrdinaryPage(page, provider);
        }
    }
    GetMainContent()->BroadcastRefreshContents();
    m_StateChanges |= SC_NewContents;
    UnGuard(0);

    CFlipdoc* flipdoc = m_Flipdoc;
    if (flipdoc->m_PageBackgnd != nullptr) {
        // Centerfold and right pages without a setting of their own take over the general page
        // background, which also serves as the left default below.
        if (IsUnsetBackground(flipdoc->m_CenterfoldPageBackgnd))
            flipdoc->setCenterfoldPageBackgnd(flipdoc->m_PageBackgnd);
        if (IsUnsetBackground(flipdoc->m_RightPageBackgnd))
            flipdoc->setRightPageBackgnd(flipdoc->m_PageBackgnd);
    }
    CPageBackgroundMgr* manager = flipdoc->m_PageBackgroundMgr;
    // A side whose background is null leaves the manager's default for it untouched.
    if (const CBackground* background = flipdoc->m_CenterfoldPageBackgnd)
        manager->SetDefaultCenterBackground(background->m_PicturePath, true, background->m_Tiled, background->m_Color);
    if (const CBackground* background = flipdoc->m_PageBackgnd)
        manager->SetDefaultLeftBackground(background->m_PicturePath, true, background->m_Tiled, background->m_Color);
    if (const CBackground* background = flipdoc->m_RightPageBackgnd)
        manager->SetDefaultRightBackground(background->m_PicturePath, true, background->m_Tiled, background->m_Color);
}

void CCustomOpf::CPL_ReleasingContents(IContentProvider* provider)
{
    Q_UNUSED(provider);
    Guard();
    // Only pages are flushed here; the content nodes stay in the tree until CPL_NewContents or
    // SetMainContent discards them.
    if (CContent* root = CContent::FromInterface(m_RootContent))
        root->FlushPages();
    m_StateChanges |= SC_ReleasingContents;
    UnGuard(0);

    m_Flipdoc->ResetDefaultBackground();
}

void CCustomOpf::SetContentAttribute(IContent* content, IOpfPage* page, IContentProvider* provider)
{
    Q_UNUSED(provider);
    CContent* node = CContent::FromInterface(content);
    if (node == nullptr || page == nullptr)
        return;
    // A page without its own value keeps what its page kind gave it: the
    // package writer only records centerfold pages, so falling back to the
    // album-wide switch here would make every other page a centerfold on
    // the next open.
    if (const CItemAttr* centerfold = page->getAttribute(QStringLiteral("centerfold")))
        node->setCenterfold(centerfold->m_Value == QLatin1String("yes"));
    // The comparison is exact, so "no" and also "Yes" clear the flag, while a missing attribute
    // leaves it alone.
    if (const CItemAttr* index = page->getAttribute(QStringLiteral("index")))
        node->m_Index = (index->m_Value == QLatin1String("yes"));
    if (const CItemAttr* background = page->getAttribute(QStringLiteral("page_background"))) {
        const QString value = background->m_Value;
        node->m_PageBackground = value;
        // Tiling is only ever switched on here; any other value keeps what the node had.
        if (GetAttributeFromString(value, QStringLiteral("tiled")) == QLatin1String("yes"))
            node->m_Tiled = true;
        // The texture entry only signals that there is a picture; its file comes from the page.
        if (!GetAttributeFromString(value, QStringLiteral("texture")).isEmpty())
            node->m_ResourceFile = page->getResourceFile();
        const QString color = GetAttributeFromString(value, QStringLiteral("color"));
        if (!color.isEmpty())
            node->m_BgColor = static_cast<int>(GetColorFromString(color));
    }
    // The attribute's presence decides, and its value is not read.
    if (page->getAttribute(QStringLiteral("music")) != nullptr)
        node->m_Music = page->getMusicFile();
    if (const CItemAttr* side = page->getAttribute(QStringLiteral("pageside")))
        node->setPreferredSide(side->m_Value);
}

IPluginPageFactory* CCustomOpf::GetPageFactory(const QString& href, const QString& mediaType,
                                               IContentProvider* provider)
{
    if (provider != nullptr) {
        const QList<IPluginPageFactory*>* preferred = provider->PageFactories();
        // A non-empty preferred list replaces the global one entirely: when nothing in it matches,
        // the global factories are not tried.
        if (preferred != nullptr && !preferred->isEmpty())
            return ChoosePageFactory(*preferred, href, mediaType);
    }
    return ChoosePageFactory(CContent::PageFactories, href, mediaType);
}

IContent* CCustomOpf::AddContent(IContent* parent, int position, IContent* content)
{
    if (content == nullptr)
        return nullptr;
    if (parent == nullptr)
        parent = m_RootContent;
    const int count = parent->GetContentCount();
    // With three children, position 3 or more appends, 2 inserts before the last one, and a
    // negative position is raised to 0.
    if (position > count - 1)
        parent->AddContent(content, true);
    else
        parent->InsertContent(std::max(position, 0), content, true);
    return content;
}

IContent* CCustomOpf::CreateContentByUrl(const QString& href, const QString& mediaType, const QString& text3,
                                         const QString& text4)
{
    Q_UNUSED(text4);
    // The new node is not in the tree yet; placing it is up to the caller. Null means that no
    // factory took the href and media type.
    IPluginPageFactory* factory = GetPageFactory(href, mediaType, m_ContentProvider);
    if (factory == nullptr)
        return nullptr;
    return factory->CreateContent(QStringLiteral(""), QStringLiteral(""), href, mediaType, text3, factory);
}

IContent* CCustomOpf::AddContent(IContent* parent, int position, const QString& href, const QString& mediaType,
                                 const QString& text3, const QString& text4)
{
    IContent* content = CreateContentByUrl(href, mediaType, text3, text4);
    // On failure the tree stays as it was.
    if (content == nullptr)
        return nullptr;
    return AddContent(parent, position, content);
}

void CCustomOpf::RemoveViewdoc(CViewdoc* viewdoc)
{
    // The list does not own its entries, so the view document itself lives on. Removing one during
    // a broadcast is allowed.
    m_Viewdocs.removeAll(viewdoc);
}

int CCustomOpf::AddViewdoc(CViewdoc* viewdoc)
{
    // Null and repeated entries are ignored, and the answer is 1 even then.
    if (viewdoc != nullptr && !m_Viewdocs.contains(viewdoc))
        m_Viewdocs.append(viewdoc);
    return 1;
}
