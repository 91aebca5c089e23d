#ifndef BREVADO_KERNEL_IQTINTERFACE_H
#define BREVADO_KERNEL_IQTINTERFACE_H

#include <QString>

// The root of the program's interfaces: a hand-kept reference count and a
// query by interface name. Its own count does nothing, so only implementers
// that override _AddRef/_Release (content nodes, the album document) count;
// the rest live as long as their owner keeps them. Derive an interface from it
// and answer Supported for its name and its bases' names.
class IQtInterface
{
public:
    virtual ~IQtInterface() = default;

    virtual void _AddRef() {}
    virtual void _Release() {}

    // Whether the object offers the interface (or class) of that name; an
    // override answers its own names and falls back to its base.
    virtual bool Supported(const QString& name) const { return name == QLatin1String("IQtInterface"); }

protected:
    IQtInterface() = default;
    IQtInterface(const IQtInterface&) = default;
    IQtInterface& operator=(const IQtInterface&) = default;
};

#endif
