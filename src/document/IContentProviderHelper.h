#ifndef BREVADO_DOCUMENT_ICONTENTPROVIDERHELPER_H
#define BREVADO_DOCUMENT_ICONTENTPROVIDERHELPER_H

#include <QList>
#include <QString>

#include "Kernel/IQtInterface.h"

class IContent;
class IContentProviderListener;
class IPluginPageFactory;

// The part of a content provider that deals with its listeners, the page
// factories it prefers over the global registry, and a content source.
// IContentProvider builds on it; CContentProviderHelper is a ready-made
// implementation a provider can create and hand these calls to.
class IContentProviderHelper : public IQtInterface
{
public:
    ~IContentProviderHelper() override = default;

    bool Supported(const QString& name) const override
    {
        return name == QLatin1String("IContentProviderHelper") || name == QLatin1String("IQtInterface");
    }

    // 1 when the listener was appended, 0 when it was already listening.
    virtual int AddListener(IContentProviderListener* listener) = 0;
    virtual void RemoveListener(IContentProviderListener* listener) = 0;
    // Tells every listener, in order, of new contents / of contents being
    // let go.
    virtual void BroadcastContentsReady() = 0;
    virtual void BroadcastReleasingContents() = 0;
    // The factories the provider prefers, in order; the list itself, not a
    // copy. An empty list sends the choice of a page's kind to the registry.
    virtual QList<IPluginPageFactory*>* PageFactories() = 0;
    // Empties the preferred list (deleting none: the list does not own them).
    virtual void InitFactory() = 0;
    virtual IContent* GetContentSource() = 0;
    virtual void SetContentSource(IContent* source) = 0;

protected:
    IContentProviderHelper() = default;
    IContentProviderHelper(const IContentProviderHelper&) = default;
    IContentProviderHelper& operator=(const IContentProviderHelper&) = default;
};

#endif
