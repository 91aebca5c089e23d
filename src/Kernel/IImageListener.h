#ifndef BREVADO_KERNEL_IIMAGELISTENER_H
#define BREVADO_KERNEL_IIMAGELISTENER_H

#include <QObject>

// What a view offers to be told about new page pictures and to do urgent work
// before the idle clients run. A view (a QObject, usually a widget) implements
// it with Q_INTERFACES(IImageListener), registers itself with the application
// core's CImageListeningMgr and answers the handle it was given; the manager
// reaches it through qobject_cast<IImageListener*>. A plain interface, so that
// a widget can implement it beside its QWidget base.
class IImageListener
{
public:
    virtual ~IImageListener() = default;

    // The picture of the given page object has changed.
    virtual void OnImageChange(QObject* page) = 0;
    // The handle RegisterListener gave this view: its bit number in page masks.
    virtual int ImageListenerHandle() const = 0;
    // Does pending urgent work and answers non-zero when there was some.
    virtual int DoHighPriorityIdleProcessing() = 0;
};

#define IImageListener_iid "org.brevado.IImageListener"
Q_DECLARE_INTERFACE(IImageListener, IImageListener_iid)

#endif
