#ifndef BREVADO_MODEL_ICONTENT_H
#define BREVADO_MODEL_ICONTENT_H

#include <QList>
#include <QString>

#include "Kernel/IQtInterface.h"

class CP;
class IContentListener;
class IPluginPageFactory;
class QObject;

// A node of an album's content tree, as the rest of the program holds it.
// A node lives by its reference count (_AddRef/_Release): a parent holds one
// on each child, the album document one on the root; nothing deletes a node
// directly. Every node is a CContent, reached by AsObject. Operations that
// change the children take a flag saying whether the listeners are told.
class IContent : public IQtInterface
{
public:
    virtual int GetComputedPageNo() = 0;
    virtual void SetComputedPageNo(int pages) = 0;
    virtual int GetAuxData() = 0;
    virtual void SetAuxData(int value) = 0;
    // -1 left, 0 none, 1 right.
    virtual int GetPreferredSide() = 0;
    virtual QString getResourceFile() = 0;
    // Not owned; null for a node without page kind.
    virtual IPluginPageFactory* GetPageFactory() = 0;
    virtual int GetNumPages(int width, int height) = 0;
    // The page object of book page pageNo, the relativePage-th page of this
    // node; owner is the view document that asks.
    virtual CP* GetPage(QObject* owner, int pageNo, int relativePage) = 0;
    virtual QString Name() = 0;
    virtual bool GetContentChange() = 0;
    virtual void SetContentChange(bool changed) = 0;
    virtual void AddListener(IContentListener* listener) = 0;
    virtual void RemoveListener(IContentListener* listener) = 0;
    virtual void BroadcastAddContent(IContent* child, int index) = 0;
    virtual void BroadcastRemoveContent(IContent* child) = 0;
    virtual void BroadcastRefreshContents() = 0;
    // Null outside 0 .. count - 1.
    virtual IContent* GetContent(int index) = 0;
    virtual int GetContentCount() = 0;
    virtual int AddContent(IContent* child, bool notify) = 0;
    virtual void InsertContent(int index, IContent* child, bool notify) = 0;
    virtual int RemoveContent(IContent* child, bool notify) = 0;
    // Takes the node out of its parent, which may delete it.
    virtual int Discard(bool notify) = 0;
    virtual void DiscardContents(bool notify) = 0;
    virtual void SwapContent(IContent* first, IContent* second, bool notify) = 0;
    virtual void SwapContent(int first, int second, bool notify) = 0;
    // Moves the listed children next to target; the list is left in the
    // children's order.
    virtual void MoveContentsTo(QList<IContent*>* contents, IContent* target) = 0;
    virtual void ContentChange() = 0;
    // The node's index in its parent; parent is set to the parent or null.
    virtual int ContentIndex(IContent*& parent) = 0;
    virtual QObject* AsObject() = 0;
    virtual int getAuxData() = 0;
    virtual void setAuxData(int value) = 0;
    virtual int getPreferredSide() = 0;
    virtual int getContentCount() = 0;
    virtual void setCenterfold(bool centerfold) = 0;
    virtual bool getCenterfold() = 0;
    virtual bool getIndex() = 0;
    virtual QString getPageBackground() = 0;
    virtual QString getMusic() = 0;
    virtual IContent* getParentContent() = 0;
    virtual IContent* getContent(int index) = 0;

protected:
    IContent() = default;
    ~IContent() override = default;
    IContent(const IContent&) = default;
    IContent& operator=(const IContent&) = default;
};

#endif
