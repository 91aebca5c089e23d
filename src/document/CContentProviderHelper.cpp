/*
 * Keeps a provider's listeners and tells them when contents arrive or are released. Each broadcast
 * casts the owner to the provider interface and walks a copy of the list, so that callbacks may
 * change the list itself. The factory list and the content source are plain storage that the other
 * calls leave alone.
 */
#include "document/CContentProviderHelper.h"

#include "document/IContentProvider.h"
#include "document/IContentProviderListener.h"

CContentProviderHelper::CContentProviderHelper(IQtInterface* owner)
    : m_Owner(owner)
{
}

CContentProviderHelper::~CContentProviderHelper() = default;

bool CContentProviderHelper::Supported(const QString& name) const
{
    return name == QLatin1String("IContentProviderHelper") || name == QLatin1String("IQtInterface");
}

int CContentProviderHelper::AddListener(IContentProviderListener* listener)
{
    // A repeated registration answers 0 and adds nothing, so a listener is told once per
    // broadcast.
    if (m_Listeners.contains(listener))
        return 0;
    m_Listeners.append(listener);
    return 1;
}

void CContentProviderHelper::RemoveListener(IContentProviderListener* listener)
{
    m_Listeners.removeAll(listener);
}

void CContentProviderHelper::BroadcastContentsReady()
{
    // A listener may stop listening, or remove another, while it is told: go
    // over a copy and skip those no longer listening.
    auto* provider = dynamic_cast<IContentProvider*>(m_Owner);
    const QList<IContentProviderListener*> listeners = m_Listeners;
    for (IContentProviderListener* listener : listeners) {
        if (m_Listeners.contains(listener))
            listener->CPL_NewContents(provider);
    }
}

void CContentProviderHelper::BroadcastReleasingContents()
{
    // The cast gives null when the owner is no IContentProvider, and listeners are then called
    // with null.
    auto* provider = dynamic_cast<IContentProvider*>(m_Owner);
    const QList<IContentProviderListener*> listeners = m_Listeners;
    for (IContentProviderListener* listener : listeners) {
        if (m_Listeners.contains(listener))
            listener->CPL_ReleasingContents(provider);
    }
}

QList<IPluginPageFactory*>* CContentProviderHelper::PageFactories()
{
    // The live list, not a copy: callers can fill it in place, and InitFactory empties it under
    // any pointer kept from here.
    return &m_Factories;
}

void CContentProviderHelper::InitFactory()
{
    m_Factories.clear();
}

IContent* CContentProviderHelper::GetContentSource()
{
    return m_ContentSource;
}

void CContentProviderHelper::SetContentSource(IContent* source)
{
    m_ContentSource = source;
}
