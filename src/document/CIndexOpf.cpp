/*
 * Adds and removes three generated pages around the main content, on top of what the base class
 * does. Contents from a provider and the on/off setters both make a page through MakeSpecial, and
 * removal ends in RemoveSpecial. Adding and discarding belong inside a Guard bracket: the
 * destructor, TakeSpecial and SetSpecial open one, while UnInit leaves that to its caller.
 */
#include "document/CIndexOpf.h"

#include "document/IContentProvider.h"
#include "model/CContent.h"
#include "model/IContentListener.h"
#include "model/IOpfPage.h"
#include "model/PageMediaTypes.h"

namespace {

IContentListener* ListenerOf(IContent* content)
{
    return dynamic_cast<IContentListener*>(content);
}

} // namespace

CIndexOpf::CIndexOpf(QWidget* widget)
    : CBookCoverOpf(widget)
{
}

CIndexOpf::~CIndexOpf()
{
    // The base destructor can no longer reach this class's UnInit, so the special pages have to go
    // here, while the object is still whole.
    Guard();
    CIndexOpf::UnInit(-1);
    UnGuard(0);
}

QString CIndexOpf::Descriptor()
{
    return QStringLiteral("");
}

void CIndexOpf::CPL_NewContents(IContentProvider* provider)
{
    CBookCoverOpf::CPL_NewContents(provider);
    if (provider == nullptr)
        return;
    // Each position is worked out after the insertions before it. With a cover at 0 and the main
    // content at 1, the overview takes 1, the contents page 2 and the index page 4, as the main
    // content has moved on to 3 by then.
    if ((m_SpecialPages & SP_Overview) != 0)
        TakeSpecial(m_ThumbnailContent, provider, m_FrontCover != nullptr ? 1 : 0, kOverviewMediaType, m_OverviewIndex);
    IContent* parent = nullptr;
    if ((m_SpecialPages & SP_Toc) != 0)
        TakeSpecial(m_TocContent, provider, GetMainContent()->ContentIndex(parent), kTocMediaType, m_TocIndex);
    if ((m_SpecialPages & SP_Index) != 0)
        TakeSpecial(m_IndexContent, provider, GetMainContent()->ContentIndex(parent) + 1, kIndexMediaType, m_IdxIndex);
}

void CIndexOpf::TakeSpecial(IContent*& field, IContentProvider* provider, int position, const QString& mediaType,
                            int itemIndex)
{
    Guard();
    MakeSpecial(field, position, mediaType);
    UnGuard(0);
    if (field == nullptr)
        return;
    IContentProxy* proxy = nullptr;
    SetContentAttribute(field, provider->GetItem(itemIndex, proxy), provider);
}

bool CIndexOpf::MakeSpecial(IContent*& field, int position, const QString& mediaType)
{
    // An existing page stays where it is; position and mediaType count only for a new one.
    if (field != nullptr)
        return false;
    field = Guarded_AddContent(0, m_RootContent, position, QStringLiteral(""), mediaType, QStringLiteral(""),
                               QStringLiteral(""));
    CContent* node = CContent::FromInterface(field);
    if (node == nullptr)
        return false;
    node->m_Index = false;
    if (IContentListener* listener = ListenerOf(field))
        GetMainContent()->AddListener(listener);
    return true;
}

void CIndexOpf::RemoveSpecial(IContent*& field)
{
    if (field == nullptr)
        return;
    IContent* node = field;
    // The field is emptied and the listener taken off before the discard, so neither this object
    // nor the main content still points at the node when it goes.
    field = nullptr;
    if (IContentListener* listener = ListenerOf(node); listener != nullptr && m_MainContent != nullptr)
        m_MainContent->RemoveListener(listener);
    Guarded_DiscardContent(0, node);
}

void CIndexOpf::UnInit(int which)
{
    if (which == -1 || which == 0)
        RemoveSpecial(m_ThumbnailContent);
    if (which == -1 || which == 1)
        RemoveSpecial(m_TocContent);
    if (which == -1 || which == 2)
        RemoveSpecial(m_IndexContent);
    CBookCoverOpf::UnInit(which);
}

// Switching off goes by which alone, so it must be the UnInit number that belongs to field.
void CIndexOpf::SetSpecial(IContent*& field, bool on, int position, const QString& mediaType, int which)
{
    Guard();
    if (on)
        MakeSpecial(field, position, mediaType);
    else
        UnInit(which);
    UnGuard(0);
}

void CIndexOpf::SetThumbnail(bool on, int position)
{
    SetSpecial(m_ThumbnailContent, on, position, kOverviewMediaType, 0);
}

void CIndexOpf::SetTocContent(bool on, int position)
{
    SetSpecial(m_TocContent, on, position, kTocMediaType, 1);
}

void CIndexOpf::SetIndexContent(bool on, int position)
{
    SetSpecial(m_IndexContent, on, position, kIndexMediaType, 2);
}
