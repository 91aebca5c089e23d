#ifndef BREVADO_KERNEL_IPAGEPART_H
#define BREVADO_KERNEL_IPAGEPART_H

#include <QObject>

// A page picture or a page widget as the page-object caches see it: which of
// the two it is, and the page object it belongs to. The picture and widget
// classes (QObjects) implement it with Q_INTERFACES(IPagePart); a cache that
// is handed one keeps the page object's matching hold instead.
class IPagePart
{
public:
    enum EPagePart { ePicture = 0, eWidget = 1 };

    virtual ~IPagePart() = default;

    virtual EPagePart PagePart() const = 0;
    // The page object (offering IPageHolds) this part belongs to, or null.
    virtual QObject* PageObject() const = 0;

protected:
    IPagePart() = default;
    IPagePart(const IPagePart&) = default;
    IPagePart& operator=(const IPagePart&) = default;
};

#define IPagePart_iid "org.brevado.IPagePart"
Q_DECLARE_INTERFACE(IPagePart, IPagePart_iid)

#endif
