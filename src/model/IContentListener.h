#ifndef BREVADO_MODEL_ICONTENTLISTENER_H
#define BREVADO_MODEL_ICONTENTLISTENER_H

#include <QList>

#include "Kernel/IQtInterface.h"

class IContent;

// What a content node tells the objects that follow its children (the list
// pages mirror the album's pages this way). Register with the node's
// AddListener and unregister with RemoveListener before going away: the node
// keeps no reference on its listeners. Each call names the reporting node.
class IContentListener : public IQtInterface
{
public:
    // A child was added at index.
    virtual void CL_AddContent(IContent* source, IContent* child, int index) = 0;
    // A child is about to be removed; it is still among the children.
    virtual void CL_RemoveContent(IContent* source, IContent* child) = 0;
    // Several children are about to be removed together, each named once;
    // all are still among the children. A listener that would search its
    // own list once per child takes them in one pass instead.
    virtual void CL_RemoveContents(IContent* source, const QList<IContent*>& children)
    {
        for (IContent* child : children)
            CL_RemoveContent(source, child);
    }
    // The listener was just registered.
    virtual void CL_Listening(IContent* source) = 0;
    // All children were removed.
    virtual void CL_DiscardContents(IContent* source) = 0;
    // The children were reordered or the content changed: take them again.
    virtual void CL_RefreshContents(IContent* source) = 0;
    // The listener was just unregistered.
    virtual void CL_UnListening(IContent* source) = 0;

protected:
    IContentListener() = default;
    ~IContentListener() override = default;
    IContentListener(const IContentListener&) = default;
    IContentListener& operator=(const IContentListener&) = default;
};

#endif
