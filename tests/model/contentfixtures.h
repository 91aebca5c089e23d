#ifndef BREVADO_TESTS_MODEL_CONTENTFIXTURES_H
#define BREVADO_TESTS_MODEL_CONTENTFIXTURES_H

// Small helpers shared by the content-tree tests: a listener that writes what
// it is told into a log, a page factory with chosen answers, a holder that
// keeps one reference on a node for the length of a test, and a held root
// with lettered children.

#include <utility>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "model/CContent.h"
#include "model/IContentListener.h"
#include "model/IContentUrl.h"
#include "pagekinds/CPluginPageFactory.h"

namespace ContentFixtures {

// The node's name, or "-" for null.
inline QString nameOf(IContent* content)
{
    return content == nullptr ? QStringLiteral("-") : content->Name();
}

// The names of a node's children, joined ("ABC").
inline QString childNames(IContent* node)
{
    QString names;
    for (int i = 0; i < node->GetContentCount(); ++i)
        names += nameOf(node->GetContent(i));
    return names;
}

inline QString joinedNames(const QList<IContent*>& contents)
{
    QString names;
    for (IContent* content : contents)
        names += nameOf(content);
    return names;
}

// Writes "<listener> <call> <child> <index>" into a log shared by several
// listeners, so the order across listeners shows.
class CRecordingListener : public IContentListener
{
public:
    CRecordingListener(const QString& name, QStringList* log)
        : m_Name(name)
        , m_Log(log)
    {
    }

    void CL_AddContent(IContent* /*source*/, IContent* child, int index) override
    {
        write(QStringLiteral("add %1 %2").arg(nameOf(child)).arg(index));
    }
    void CL_RemoveContent(IContent* source, IContent* child) override
    {
        // Whether the child was still among the source's children when told.
        bool present = false;
        for (int i = 0; i < source->GetContentCount(); ++i)
            present = present || source->GetContent(i) == child;
        write(QStringLiteral("remove %1%2").arg(nameOf(child), present ? QString() : QStringLiteral(" gone")));
    }
    void CL_Listening(IContent* /*source*/) override { write(QStringLiteral("listening")); }
    void CL_DiscardContents(IContent* /*source*/) override { write(QStringLiteral("discard")); }
    void CL_RefreshContents(IContent* /*source*/) override { write(QStringLiteral("refresh")); }
    void CL_UnListening(IContent* /*source*/) override { write(QStringLiteral("unlistening")); }

private:
    void write(const QString& text) { m_Log->append(m_Name + QLatin1Char(' ') + text); }

    QString m_Name;
    QStringList* m_Log = nullptr;
};

// A factory whose answers a test chooses; it counts the side questions and
// answers side 1 for a page-file node whose URL ends in "right.jpg", so a
// test can see that the node asked again once its URL was set.
class CTestFactory : public CPluginPageFactory
{
public:
    CTestFactory(int side, bool centerfold, int pages)
        : m_Centerfold(centerfold)
        , m_Pages(pages)
    {
        m_PreferredSide = side;
    }

    int GetNumPages(IContent* /*content*/, int width, int height) override
    {
        m_LastSize = QString::number(width) + QLatin1Char('x') + QString::number(height);
        return m_Pages;
    }
    int GetPreferredSide(IContent* content) override
    {
        ++m_SideQuestions;
        // Asked from the node's constructor, a page-file node is not one yet.
        auto* url = dynamic_cast<IContentUrl*>(content->AsObject());
        if (url != nullptr && url->GetUrl().endsWith(QLatin1String("right.jpg")))
            return 1;
        return m_PreferredSide;
    }
    bool GetCenterfold(IContent* /*content*/) override { return m_Centerfold; }

    bool m_Centerfold = false;
    int m_Pages = 1;
    int m_SideQuestions = 0;
    QString m_LastSize;
};

// Keeps one reference on a node for its own lifetime, as the album document
// keeps its root.
class CHeld
{
public:
    explicit CHeld(IContent* node)
        : m_Node(node)
    {
        m_Node->_AddRef();
    }
    ~CHeld() { release(); }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;

    void release()
    {
        if (m_Node != nullptr)
            std::exchange(m_Node, nullptr)->_Release();
    }
    IContent* operator->() const { return m_Node; }
    IContent* get() const { return m_Node; }

private:
    IContent* m_Node = nullptr;
};

// A plain node named by one letter; its first reference is the caller's to
// take (or a parent's).
inline CContent* makeNode(const QString& name)
{
    return new CContent(name, nullptr);
}

// A root named "root" with one child per letter of names; the root is held
// for the tree's lifetime.
struct Tree
{
    explicit Tree(const QString& names)
        : root(makeNode(QStringLiteral("root")))
        , held(root)
    {
        for (const QChar letter : names) {
            CContent* child = makeNode(QString(letter));
            nodes.append(child);
            root->AddContent(child, false);
        }
    }

    IContent* node(QChar letter) const
    {
        for (CContent* child : nodes) {
            if (child->Name() == QString(letter))
                return child;
        }
        return nullptr;
    }

    CContent* root;
    CHeld held;
    QList<CContent*> nodes;
};

} // namespace ContentFixtures

#endif
