#ifndef BREVADO_DOCUMENT_ICONTENTPROVIDERLISTENER_H
#define BREVADO_DOCUMENT_ICONTENTPROVIDERLISTENER_H

#include <QString>

#include "Kernel/IQtInterface.h"

class IContentProvider;

// What follows a content provider's items: told when the provider's contents
// are ready to be taken and when they are about to be let go. The album
// document is the one listener; it also calls both on itself when it attaches
// to and detaches from a provider.
class IContentProviderListener : public IQtInterface
{
public:
    bool Supported(const QString& name) const override
    {
        return name == QLatin1String("IContentProviderListener") || name == QLatin1String("IQtInterface");
    }

    // Take the provider's items as this listener's contents.
    virtual void CPL_NewContents(IContentProvider* provider) = 0;
    // Let go of what was made from the provider's items.
    virtual void CPL_ReleasingContents(IContentProvider* provider) = 0;

protected:
    IContentProviderListener() = default;
    ~IContentProviderListener() override = default;
    IContentProviderListener(const IContentProviderListener&) = default;
    IContentProviderListener& operator=(const IContentProviderListener&) = default;
};

#endif
