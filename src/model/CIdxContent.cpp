/*
 * Follows a source node's children by editing m_MirrorList in the listener calls. Registration
 * fills the list, single changes edit it in place, and a refresh rebuilds it from the source.
 * Discarding and unregistering empty it through ClearAll, which also drops the pages.
 */
#include "model/CIdxContent.h"

#include <QSet>

#include "model/IContent.h"

CIdxContent::CIdxContent(const QString& name, const QString& context, const QString& url,
                         const QString& mediaType, const QString& extra,
                         IPluginPageFactory* factory)
    : CMultiPageContent(name, context, url, mediaType, extra, factory)
{
}

// The mirror holds no references, so it is only forgotten.
CIdxContent::~CIdxContent() = default;

bool CIdxContent::Supported(const QString& name) const
{
    return name == QLatin1String("IContentListener") || name == QLatin1String("CIdxContent")
           || CMultiPageContent::Supported(name);
}

void CIdxContent::appendChildrenOf(IContent* source)
{
    if (source == nullptr)
        return;
    const int count = source->GetContentCount();
    for (int i = 0; i < count; ++i)
        m_MirrorList.append(source->GetContent(i));
}

void CIdxContent::CL_AddContent(IContent* /*source*/, IContent* child, int index)
{
    // With three entries, index 3 inserts at the end; -1 or 4 appends, since insert needs an index
    // from 0 to the size.
    if (index < 0 || index > m_MirrorList.size())
        m_MirrorList.append(child);
    else
        m_MirrorList.insert(index, child);
}

void CIdxContent::CL_RemoveContent(IContent* /*source*/, IContent* child)
{
    m_MirrorList.removeOne(child);
}

void CIdxContent::CL_RemoveContents(IContent* /*source*/, const QList<IContent*>& children)
{
    // The set allows one pass over the mirror; every occurrence goes, where removeOne takes just
    // the first.
    const QSet<IContent*> leaving(children.cbegin(), children.cend());
    m_MirrorList.removeIf([&leaving](IContent* mirrored) { return leaving.contains(mirrored); });
}

void CIdxContent::CL_DiscardContents(IContent* /*source*/)
{
    ClearAll();
}

void CIdxContent::CL_RefreshContents(IContent* source)
{
    // Without this the children would be appended behind the old entries.
    ClearAll();
    appendChildrenOf(source);
}

void CIdxContent::CL_Listening(IContent* source)
{
    // Appends without clearing, so the mirror must be empty beforehand.
    appendChildrenOf(source);
}

void CIdxContent::CL_UnListening(IContent* /*source*/)
{
    ClearAll();
}

void CIdxContent::ClearAll()
{
    FlushPages();
    m_MirrorList.clear();
}
