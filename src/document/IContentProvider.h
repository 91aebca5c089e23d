#ifndef BREVADO_DOCUMENT_ICONTENTPROVIDER_H
#define BREVADO_DOCUMENT_ICONTENTPROVIDER_H

#include <QString>

#include "document/IContentProviderHelper.h"

class COpfFile;
class IContent;
class IOpfPage;

// Passed as the last argument of GetItem, which never writes it.
class IContentProxy : public IQtInterface
{
protected:
    IContentProxy() = default;
    ~IContentProxy() override = default;
    IContentProxy(const IContentProxy&) = default;
    IContentProxy& operator=(const IContentProxy&) = default;
};

// A source of album pages: its items, one per page of the book in book order,
// which the album document turns into content nodes when it attaches. The
// package content provider is the program's one implementation.
class IContentProvider : public IContentProviderHelper
{
public:
    ~IContentProvider() override = default;

    bool Supported(const QString& name) const override
    {
        return name == QLatin1String("IContentProvider") || name == QLatin1String("IContentProviderHelper")
            || name == QLatin1String("IQtInterface");
    }

    // Whether the items can be taken now.
    virtual bool ContentsAreReady() = 0;
    virtual int Count() = 0;
    // Fills url with the base path and item index's href; answers 1.
    virtual int GetItem(int index, QString& url, IContentProxy*& proxy) = 0;
    // The package page of item index, or null outside 0 .. Count() - 1.
    virtual IOpfPage* GetItem(int index, IContentProxy*& proxy) = 0;
    // The folder relative hrefs are resolved against.
    virtual QString getBasePath() = 0;
    virtual bool BeingDestroyed() = 0;
    virtual COpfFile* getOpfFile() = 0;
    // The album document's root content, which saving walks; not owned.
    virtual void setRootContent(IContent* root) = 0;
    virtual IContent* getRootContent() = 0;
    virtual QString Item(int index) = 0;
    virtual IContentProviderHelper* Helper() = 0;

protected:
    IContentProvider() = default;
    IContentProvider(const IContentProvider&) = default;
    IContentProvider& operator=(const IContentProvider&) = default;
};

#endif
