#ifndef BREVADO_DOCUMENT_CCUSTOMOPF_H
#define BREVADO_DOCUMENT_CCUSTOMOPF_H

#include <QList>
#include <QObject>
#include <QString>

#include "document/IContentProviderListener.h"

class CFlipdoc;
class CViewdoc;
class IContent;
class IContentProvider;
class IOpfPage;
class IPluginPageFactory;

// What changed inside an edit bracket; collected until the outermost bracket
// closes and then handed to the view documents, which tell the book views.
enum StateChange : int
{
    SC_ViewdocChanged = 0x01,
    SC_ContentAdded = 0x02,
    SC_ContentRemoved = 0x04,
    SC_NewContents = 0x08,
    SC_ReleasingContents = 0x10,
};

// The album document: owns the content tree of the open album (root, then
// covers, special pages and "MainContent" with the ordinary pages), turns a
// content provider's package pages into content nodes with their page kinds,
// and tells the book views once per edit bracket. The program makes one
// CIndexOpf; it is counted with Hold and Release, not with _AddRef.
class CCustomOpf : public QObject, public IContentProviderListener
{
    Q_OBJECT

public:
    // The argument is not used: the document has no parent object.
    explicit CCustomOpf(QObject* unused = nullptr);
    ~CCustomOpf() override;

    CCustomOpf(const CCustomOpf&) = delete;
    CCustomOpf& operator=(const CCustomOpf&) = delete;

    // Replaces the main content in a bracket of its own (null leaves none,
    // and GetMainContent makes an empty one on demand).
    virtual void Guarded_SetMainContent(IContent* content);
    // Places content under parent (null: the root) at position; a position
    // past the end appends, a negative one inserts first. Null does nothing.
    virtual IContent* AddContent(IContent* parent, int position, IContent* content);
    // Makes a page from href and media type with the chosen factory and
    // places it; null when no factory or no content results.
    virtual IContent* AddContent(IContent* parent, int position, const QString& href, const QString& mediaType,
                                 const QString& text3, const QString& text4);
    void CPL_NewContents(IContentProvider* provider) override;
    void CPL_ReleasingContents(IContentProvider* provider) override;

    // Counted by Hold and Release instead.
    void _AddRef() override {}
    void _Release() override {}

    // Edit brackets. Guard and UnGuard answer the new counter value; only the
    // UnGuard that brings it back to exactly 0 broadcasts the collected bits
    // to the view documents (with message passed through) and clears them.
    int Guard();
    int UnGuard(unsigned char message);
    bool IsGuarded() const;
    void ResetGuard();

    // One change each, inside a bracket closed with the given message.
    IContent* Guarded_AddContent(unsigned char message, IContent* parent, int position, const QString& href,
                                 const QString& mediaType, const QString& text3, const QString& text4);
    IContent* Guarded_AddContent(unsigned char message, IContent* parent, int position, IContent* content);
    int Guarded_RemoveContent(unsigned char message, IContent* parent, IContent* content);
    // The contents removed from parent (the root when null) together, in one
    // pass over its children; the number removed.
    int Guarded_RemoveContents(unsigned char message, IContent* parent, const QList<IContent*>& contents);
    int Guarded_DiscardContent(unsigned char message, IContent* content);

    // Both answer the count after the change; the last Release deletes the
    // document.
    int Hold();
    int Release();

    IContent* GetMainContent();
    IContent* GetRootContent() const { return m_RootContent; }
    CFlipdoc* GetFlipdoc() const { return m_Flipdoc; }
    IContentProvider* GetContentProvider() const { return m_ContentProvider; }
    int GetStateChanges() const { return m_StateChanges; }

    // Attaches to provider (null detaches) and takes its items when ready.
    void SetContentProvider(IContentProvider* provider);
    // Copies a package page's attributes into a content node.
    void SetContentAttribute(IContent* content, IOpfPage* page, IContentProvider* provider);
    // The page kind for a page: by the whole extension of href first, else
    // the last factory listing mediaType; null when neither matches.
    IPluginPageFactory* GetPageFactory(const QString& href, const QString& mediaType, IContentProvider* provider);

    // A view document calls RemoveViewdoc from its destructor.
    void RemoveViewdoc(CViewdoc* viewdoc);
    int AddViewdoc(CViewdoc* viewdoc);

    void SetMainContent(IContent* content);
    IContent* GetContentAt(int index);
    IContent* CreateContentByUrl(const QString& href, const QString& mediaType, const QString& text3,
                                 const QString& text4);
    // Replaces the bits (replace) or adds value to them.
    void SetStateChanges(int value, bool replace);
    void BroadcastToViewdocs(unsigned char message);

    // Set by CPL_NewContents: which special items the provider has.
    enum SpecialPage : int
    {
        SP_Overview = 1,
        SP_Toc = 2,
        SP_Index = 4,
    };

protected:
    // Makes one ordinary page of the main content from a provider item; the
    // page kind is chosen by the href's extension alone.
    IContent* MakeOrdinaryPage(IOpfPage* page, IContentProvider* provider);

    int m_SpecialPages = 0;
    int m_RefCount = 0;
    // Not owned.
    IContentProvider* m_ContentProvider = nullptr;
    // Owned.
    CFlipdoc* m_Flipdoc = nullptr;
    // Not owned; holds the one view document.
    QList<CViewdoc*> m_Viewdocs;
    // One reference held.
    IContent* m_RootContent = nullptr;
    // A child of the root.
    IContent* m_MainContent = nullptr;
    int m_GuardCount = 0;
    int m_StateChanges = 0;
    int m_OverviewIndex = 0;
    int m_TocIndex = 0;
    int m_IdxIndex = 0;

private:
    void Broadcast(unsigned char message);
};

// The lower-cased text after the last dot; "" when a separator ('\\', '/',
// ':') follows the dot or there is no dot but a separator; a text without dot
// and separator gives the whole text; an empty text gives a null text.
QString GetExtension(const QString& text);

#endif
