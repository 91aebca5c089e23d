#ifndef BREVADO_TESTS_FLIPVIEW_BOOKFIXTURES_H
#define BREVADO_TESTS_FLIPVIEW_BOOKFIXTURES_H

#include <memory>
#include <utility>

#include <QList>
#include <QString>

#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CP.h"
#include "model/CContentUrl.h"
#include "model/CGeometry.h"

class IPluginPageFactory;

// The view document the page-object and page-widget tests work in: a book
// frame of 600 x 400 with the background pool sized for it, and page nodes of
// one test page kind, held until the test lets go of them or the book goes.
// Make one in init(), after the page kind's factory, and drop it before that.
class TestBook
{
public:
    explicit TestBook(IPluginPageFactory* kind) : m_Kind(kind)
    {
        m_Doc->m_Geometry->ComputeByBookFrame(600, 400, m_Doc->m_BookInset, m_Doc->m_PageInset);
        m_Doc->m_PageBackgroundMgr->ChangeSize(m_Doc->m_Geometry);
    }
    ~TestBook() { ReleaseNodes(); }

    TestBook(const TestBook&) = delete;
    TestBook& operator=(const TestBook&) = delete;

    // A node of the page kind for url whose first page is pageNo.
    CContentUrl* MakeNode(const QString& url, int pageNo)
    {
        auto* node = new CContentUrl(url, QString(), url, QStringLiteral("application/x-ptk"), QString(), m_Kind);
        node->CContent::_AddRef();
        node->setAuxData(pageNo);
        m_Nodes << node;
        return node;
    }

    // The page object of a new node.
    CP* MakePage(const QString& url, int pageNo)
    {
        return MakeNode(url, pageNo)->GetPage(m_Doc.get(), pageNo, 0);
    }

    // Lets go of one node before the book goes, as its album would.
    void ReleaseNode(CContentUrl* node)
    {
        if (m_Nodes.removeAll(node) > 0)
            node->CContent::_Release();
    }

    void ReleaseNodes()
    {
        const QList<CContentUrl*> nodes = std::exchange(m_Nodes, {});
        for (CContentUrl* node : nodes)
            node->CContent::_Release();
    }

    CFlipdoc* Doc() const { return m_Doc.get(); }

private:
    IPluginPageFactory* m_Kind;
    std::unique_ptr<CFlipdoc> m_Doc = std::make_unique<CFlipdoc>(nullptr);
    QList<CContentUrl*> m_Nodes;
};

#endif
