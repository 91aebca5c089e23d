#ifndef BREVADO_MODEL_CCONTENT_H
#define BREVADO_MODEL_CCONTENT_H

#include <atomic>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "model/IContent.h"

class CP;
class IContentListener;
class IPluginPageFactory;

// A node of an album's content tree: its children, the listeners told when
// they change, its one page object and the page attributes the album document
// keeps with it. Make one with new and hand it to a parent (AddContent) or
// take a reference yourself; it deletes itself when its last reference goes.
// The album document makes its root and "MainContent" this way, with no
// factory; page nodes come from their page kind's factory.
class CContent : public QObject, public IContent
{
    Q_OBJECT

public:
    // Every registered page factory, in order of registration; the album
    // document walks it in this order to choose a page's kind.
    static QList<IPluginPageFactory*> PageFactories;

    // Takes the preferred side and the centerfold flag from the factory.
    CContent(const QString& name, IPluginPageFactory* factory);
    // Lets the page object go, then the children, depth first. Reached only
    // through the last _Release.
    ~CContent() override;

    CContent(const CContent&) = delete;
    CContent& operator=(const CContent&) = delete;

    // Set-up after construction for kinds that need it; nothing here.
    virtual void Initialize();
    // Lets the node's page objects and those of its whole subtree go; a page
    // asked for afterwards is made anew.
    virtual void FlushPages();
    virtual void setRotateDegree(int degrees);
    virtual int getRotateDegree();
    virtual void BroadcastDiscardContents();

    void _AddRef() override;
    void _Release() override;
    bool getCenterfold() override;
    void setCenterfold(bool centerfold) override;
    int GetComputedPageNo() override;
    void SetComputedPageNo(int pages) override;
    int GetAuxData() override;
    void SetAuxData(int value) override;
    int GetPreferredSide() override;
    IPluginPageFactory* GetPageFactory() override;
    int GetNumPages(int width, int height) override;
    CP* GetPage(QObject* owner, int pageNo, int relativePage) override;
    // The page object made so far, without making one; null when none.
    CP* ExistingPage() const { return m_Page; }
    QString Name() override;
    bool GetContentChange() override;
    void SetContentChange(bool changed) override;
    void AddListener(IContentListener* listener) override;
    void RemoveListener(IContentListener* listener) override;
    void BroadcastAddContent(IContent* child, int index) override;
    void BroadcastRemoveContent(IContent* child) override;
    void BroadcastRefreshContents() override;
    IContent* GetContent(int index) override;
    int GetContentCount() override;
    int AddContent(IContent* child, bool notify) override;
    void InsertContent(int index, IContent* child, bool notify) override;
    int RemoveContent(IContent* child, bool notify) override;
    int Discard(bool notify) override;
    void DiscardContents(bool notify) override;
    int ContentIndex(IContent*& parent) override;
    void SwapContent(IContent* first, IContent* second, bool notify) override;
    void SwapContent(int first, int second, bool notify) override;
    void MoveContentsTo(QList<IContent*>* contents, IContent* target) override;
    void ContentChange() override;
    bool getIndex() override;
    QString getPageBackground() override;
    QString getMusic() override;
    QString getResourceFile() override;
    int getAuxData() override;
    void setAuxData(int value) override;
    int getPreferredSide() override;
    int getContentCount() override;
    IContent* getContent(int index) override;
    IContent* getParentContent() override;
    QObject* AsObject() override;
    bool Supported(const QString& name) const override;

    // Removes the listed children in one pass, the listeners told of them
    // together first (CL_RemoveContents), each content once; contents that
    // are not children are named to the listeners and left. The number of
    // children removed.
    int RemoveContents(const QList<IContent*>& children, bool notify);

    // GetNumPages, doubled for a centerfold (one page object over two pages).
    int GetNumPhysicalPages(int width, int height);
    // "left" -1, "right" 1, any other text 0; the comparison is exact.
    void setPreferredSide(const QString& side);

    // The node's current reference count (read under the interlock).
    int RefCount() const;

    // The node behind an interface pointer; null for null or for an object
    // that is not a node.
    static CContent* FromInterface(IContent* content);

    // Page attributes, filled and read back by the album document.
    bool m_Index = true;
    QString m_PageBackground = QStringLiteral("");
    QString m_Music = QStringLiteral("");
    // The background texture file.
    QString m_ResourceFile = QStringLiteral("");
    bool m_Tiled = false;
    // 2 means no colour.
    int m_BgColor = 2;

protected:
    // Keeps the node alive across a wait that runs other GUI work; a node that
    // nobody holds is left unpinned (answer false), since dropping the pin
    // would delete it under its owner.
    bool PinForWait();
    // FlushPages on every child node, the last child first.
    void FlushChildPages();
    // Sorts list by the children's places; false, with the list as far as
    // sorted, when a listed content is not a child.
    static bool SortByPlace(QList<IContent*>& list, const QHash<IContent*, int>& places);

    int m_RefCount = 0;
    CContent* m_Parent = nullptr;
    // One reference held on each.
    QList<IContent*> m_Contents;
    // The most recently added first; no references held.
    QList<IContentListener*> m_Listeners;
    CP* m_Page = nullptr;
    QString m_Name;
    bool m_Centerfold = false;
    IPluginPageFactory* m_PageFactory = nullptr;
    // The album document keeps the node's first page number here.
    int m_AuxData = 0;
    int m_PreferredSide = 0;
    int m_ComputedPageNo = 0;
    // Read by the overview's load pass on the load thread.
    std::atomic<bool> m_ContentChange{false};
    int m_RotateDegree = 0;

private:
    // Refuses null, and the node itself or one of its ancestors.
    bool canTake(IContent* child);
    void takeOutChild(int index);
};

// Appends the factory to CContent::PageFactories. A factory already there is
// appended again; null is ignored, since the registry's users call into every
// entry.
void RegisterPageFactory(IPluginPageFactory* factory);
// Deletes every registered factory once, the first registered first (one
// registered twice is not deleted twice), and empties the registry. Called
// once at shut-down.
void UnRegisterPageFactory();

#endif
