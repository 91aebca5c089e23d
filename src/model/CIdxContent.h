#ifndef BREVADO_MODEL_CIDXCONTENT_H
#define BREVADO_MODEL_CIDXCONTENT_H

#include <QList>
#include <QString>

#include "model/CMultiPageContent.h"
#include "model/IContentListener.h"

class IContent;
class IPluginPageFactory;

// A multi-page node that mirrors another node's children: registered as that
// node's listener (source->AddListener(node)) it keeps its mirror list equal
// to the source's children through every broadcast change. The list pages'
// contents derive from it and draw their entries from the mirror. Its owner
// unregisters it (RemoveListener) before letting it go.
class CIdxContent : public CMultiPageContent, public IContentListener
{
    Q_OBJECT

public:
    CIdxContent(const QString& name, const QString& context, const QString& url,
                const QString& mediaType, const QString& extra, IPluginPageFactory* factory);
    ~CIdxContent() override;

    bool Supported(const QString& name) const override;

    void CL_AddContent(IContent* source, IContent* child, int index) override;
    void CL_RemoveContent(IContent* source, IContent* child) override;
    void CL_RemoveContents(IContent* source, const QList<IContent*>& children) override;
    void CL_DiscardContents(IContent* source) override;
    void CL_RefreshContents(IContent* source) override;
    void CL_Listening(IContent* source) override;
    void CL_UnListening(IContent* source) override;

    // Lets the page objects go and empties the mirror.
    void ClearAll();

    // The mirrored contents, in the source's order; no references held.
    const QList<IContent*>& MirrorList() const { return m_MirrorList; }

protected:
    QList<IContent*> m_MirrorList;

private:
    void appendChildrenOf(IContent* source);
};

#endif
