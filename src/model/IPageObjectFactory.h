#ifndef BREVADO_MODEL_IPAGEOBJECTFACTORY_H
#define BREVADO_MODEL_IPAGEOBJECTFACTORY_H

#include "Kernel/RegisteredService.h"

class CP;
class IContent;
class QObject;

// The page objects of the content tree's nodes belong to the flip view: a
// node makes them, keeps one hold on each and numbers them through the
// factory the flip view registers with SetPageObjectFactory at start-up.
class IPageObjectFactory
{
public:
    virtual ~IPageObjectFactory() = default;

    // A new page object for the node's page relativePage, shown as page
    // pageNo of the view document owner, with the node's hold on it.
    virtual CP* MakePage(IContent* content, QObject* owner, int pageNo, int relativePage) = 0;
    // Gives the node's hold back.
    virtual void ReleasePage(CP* page) = 0;
    virtual void SetPageNo(CP* page, int pageNo) = 0;
    virtual int RelativePage(const CP* page) const = 0;

protected:
    IPageObjectFactory() = default;
    IPageObjectFactory(const IPageObjectFactory&) = default;
    IPageObjectFactory& operator=(const IPageObjectFactory&) = default;
};

// The factory in use, or null; not owned.
inline IPageObjectFactory* PageObjectFactory()
{
    return RegisteredService<IPageObjectFactory>();
}

inline void SetPageObjectFactory(IPageObjectFactory* factory)
{
    RegisteredService<IPageObjectFactory>() = factory;
}

#endif
