#ifndef BREVADO_DOCUMENT_CCONTENTPROVIDERHELPER_H
#define BREVADO_DOCUMENT_CCONTENTPROVIDERHELPER_H

#include <QList>
#include <QString>

#include "document/IContentProviderHelper.h"

// A ready-made IContentProviderHelper: a provider creates one with itself as
// the owner and passes calls on to it. It keeps listeners (without
// duplicates), the provider's preferred page factories and a content source,
// owning none of them.
class CContentProviderHelper : public IContentProviderHelper
{
public:
    // The owner is what listeners are told as the provider: it must be an
    // IContentProvider for the broadcasts to reach them as one.
    explicit CContentProviderHelper(IQtInterface* owner);
    ~CContentProviderHelper() override;

    CContentProviderHelper(const CContentProviderHelper&) = delete;
    CContentProviderHelper& operator=(const CContentProviderHelper&) = delete;

    bool Supported(const QString& name) const override;
    int AddListener(IContentProviderListener* listener) override;
    void RemoveListener(IContentProviderListener* listener) override;
    void BroadcastContentsReady() override;
    void BroadcastReleasingContents() override;
    QList<IPluginPageFactory*>* PageFactories() override;
    void InitFactory() override;
    IContent* GetContentSource() override;
    void SetContentSource(IContent* source) override;

private:
    IQtInterface* m_Owner = nullptr;
    QList<IContentProviderListener*> m_Listeners;
    QList<IPluginPageFactory*> m_Factories;
    IContent* m_ContentSource = nullptr;
};

#endif
