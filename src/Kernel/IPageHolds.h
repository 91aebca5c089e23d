#ifndef BREVADO_KERNEL_IPAGEHOLDS_H
#define BREVADO_KERNEL_IPAGEHOLDS_H

#include <QObject>
#include <QString>

// What the page-object caches and the diagnostics window need of a page
// object: giving back the holds on its picture and widget, the counts of
// those holds, and a line describing it. The page object (a QObject)
// implements it with Q_INTERFACES(IPageHolds); the caches reach it through
// qobject_cast<IPageHolds*>, so they never depend on the page class itself.
class IPageHolds
{
public:
    virtual ~IPageHolds() = default;

    // Each gives back one hold (ReleaseBoth one of each); the page frees its
    // picture or widget when the count reaches 0.
    virtual void ReleaseImage() = 0;
    virtual void ReleaseWidget() = 0;
    virtual void ReleaseBoth() = 0;

    virtual int ImageRefcount() const = 0;
    virtual int WidgetRefcount() const = 0;

    // One line for diagnostic lists; the cache listing asks with 1.
    virtual QString Peek(int form) = 0;

protected:
    IPageHolds() = default;
    IPageHolds(const IPageHolds&) = default;
    IPageHolds& operator=(const IPageHolds&) = default;
};

#define IPageHolds_iid "org.brevado.IPageHolds"
Q_DECLARE_INTERFACE(IPageHolds, IPageHolds_iid)

#endif
