#include "mainwindow/CMainFrame.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include "Kernel/platform/IPrompter.h"
#include "document/CIndexOpf.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "model/IContent.h"
#include "model/IContentListener.h"
#include "tools/frmFlipToFile.h"
#include "tools/frmFlipToPage.h"

namespace {

// Every node under content, content included, except the subtrees of the
// leaving nodes.
void historyCollect(IContent* content, const QSet<const IContent*>& leaving, QSet<const IContent*>& nodes)
{
    if (content == nullptr || leaving.contains(content))
        return;
    nodes.insert(content);
    for (int i = 0; i < content->GetContentCount(); ++i)
        historyCollect(content->GetContent(i), leaving, nodes);
}

} // namespace

// Listens to the album document's root and to each of its children (the
// covers, the special pages and the main content, which holds the ordinary
// pages): whatever leaves the album is reported to the window before it can
// be freed. Made and deleted by the window, while the document lives.
class CMainFrame::FlipToWatch final : public IContentListener
{
public:
    FlipToWatch(CMainFrame& frame, IContent* root)
        : m_Frame(frame)
        , m_Root(root)
    {
        m_Root->AddListener(this);
    }

    ~FlipToWatch() override
    {
        const QList<IContent*> children = std::exchange(m_Children, {});
        for (IContent* child : children)
            child->RemoveListener(this);
        m_Root->RemoveListener(this);
    }

    FlipToWatch(const FlipToWatch&) = delete;
    FlipToWatch& operator=(const FlipToWatch&) = delete;

    void CL_Listening(IContent* source) override
    {
        if (source != m_Root)
            return;
        for (int i = 0; i < source->GetContentCount(); ++i)
            ListenTo(source->GetContent(i));
    }

    void CL_AddContent(IContent* source, IContent* child, int /*index*/) override
    {
        if (source == m_Root)
            ListenTo(child);
    }

    void CL_RemoveContent(IContent* source, IContent* child) override
    {
        // A node is told before it looks for the child, also about one that
        // is not among its children and so stays where it is.
        bool among = false;
        for (int i = 0; i < source->GetContentCount() && !among; ++i)
            among = source->GetContent(i) == child;
        if (!among)
            return;
        if (source == m_Root && m_Children.removeOne(child))
            child->RemoveListener(this);
        m_Frame.DropFlipToEntries({child});
    }

    // The history is gone through once for all of them: once per child
    // would walk the whole album for each.
    void CL_RemoveContents(IContent* source, const QList<IContent*>& children) override
    {
        QSet<const IContent*> among;
        for (int i = 0; i < source->GetContentCount(); ++i)
            among.insert(source->GetContent(i));
        QSet<const IContent*> leaving;
        for (IContent* child : children) {
            if (!among.contains(child))
                continue;
            leaving.insert(child);
            if (source == m_Root && m_Children.removeOne(child))
                child->RemoveListener(this);
        }
        if (!leaving.isEmpty())
            m_Frame.DropFlipToEntries(leaving);
    }

    void CL_DiscardContents(IContent* source) override
    {
        // The children have gone already, without being named one by one.
        if (source == m_Root)
            m_Children.clear();
        m_Frame.DropFlipToEntries({});
    }

    void CL_RefreshContents(IContent* /*source*/) override {}
    void CL_UnListening(IContent* /*source*/) override {}

private:
    void ListenTo(IContent* child)
    {
        if (child == nullptr || m_Children.contains(child))
            return;
        m_Children << child;
        child->AddListener(this);
    }

    CMainFrame& m_Frame;
    IContent* m_Root;
    QList<IContent*> m_Children;
};

void CMainFrame::WatchFlipToContents()
{
    if (m_pOpf != nullptr && m_pOpf->GetRootContent() != nullptr)
        m_pFlipToWatch = new FlipToWatch(*this, m_pOpf->GetRootContent());
}

void CMainFrame::UnwatchFlipToContents()
{
    delete m_pFlipToWatch;
    m_pFlipToWatch = nullptr;
}

void CMainFrame::DropFlipToEntries(const QSet<const IContent*>& leaving)
{
    // Entries are compared by address only: one may already point to a freed
    // node, which is exactly the one to drop.
    QSet<const IContent*> inAlbum;
    if (m_pOpf != nullptr)
        historyCollect(m_pOpf->GetRootContent(), leaving, inAlbum);
    QList<IContent*> kept;
    int cursor = -1;
    for (int position = 0; position < int(m_FlipToList.size()); ++position) {
        IContent* entry = m_FlipToList.value(position);
        // An empty entry (a page no content held) stands for no page.
        if (entry != nullptr && !inAlbum.contains(entry))
            continue;
        kept << entry;
        if (position <= m_FlipToIndex)
            cursor = int(kept.size()) - 1;
    }
    if (kept.size() == m_FlipToList.size())
        return;
    m_FlipToList.clear();
    for (int position = 0; position < int(kept.size()); ++position)
        m_FlipToList.insert(position, kept.at(position));
    m_FlipToIndex = kept.isEmpty() ? -1 : std::max(cursor, 0);
}

void CMainFrame::setCurrentContentToList()
{
    if (m_pFlipView == nullptr)
        return;
    CPageWidget* face = m_pFlipView->FirstFacePageWidget();
    if (face == nullptr)
        return;
    IContent* place = face->Content();
    // The book still shows the place recorded last.
    if (m_FlipToIndex >= 0 && m_FlipToList.value(m_FlipToIndex) == place)
        return;
    if (place == nullptr || m_pImp == nullptr)
        return;
    // Over the entry at the cursor: after an Undo and turns by hand, the
    // place reached by hand stands for the one undone to.
    m_pImp->InsertFlipToOperation(place, m_FlipToIndex >= 0);
}

void CMainFrame::setFlipToList(IContent* content, bool keepCursor)
{
    if (content != nullptr && m_pImp != nullptr)
        m_pImp->InsertFlipToOperation(content, keepCursor);
}

void CMainFrame::CleanFlipToList()
{
    m_FlipToList.clear();
    m_FlipToIndex = -1;
}

void CMainFrame::slotFlipToUndo()
{
    if (m_FlipToIndex <= 0)
        return;
    --m_FlipToIndex;
    if (m_pFlipView != nullptr)
        m_pFlipView->FlipToContent(QString(), m_FlipToList.value(m_FlipToIndex), -1);
}

void CMainFrame::slotFlipToRedo()
{
    if (m_FlipToIndex < 0 || m_FlipToIndex + 1 >= int(m_FlipToList.size()))
        return;
    ++m_FlipToIndex;
    if (m_pFlipView != nullptr)
        m_pFlipView->FlipToContent(QString(), m_FlipToList.value(m_FlipToIndex), -1);
}

bool CMainFrame::AskFlipToPage(int count, int& page)
{
    frmFlipToPage dialog(this, nullptr, true);
    dialog.setFixedSize(dialog.size());
    dialog.lblPageNum->setText(QStringLiteral("From 0 to %1").arg(count - 1));
    dialog.m_PageCount = count;
    if (Prompter().askForm(dialog, IPrompter::Icon::NoIcon, dialog.lblPageNum->text(),
                           {dialog.btnOk->text(), dialog.btnCancel->text()}, {1, 0})
        != 1)
        return false;
    page = dialog.txtFlipTo->text().toInt(nullptr, 10);
    return true;
}

bool CMainFrame::AskFlipToFile(const QStringList& names, QString& name)
{
    frmFlipToFile dialog(this, nullptr, true);
    dialog.setFixedSize(dialog.size());
    dialog.SetFileNames(names);
    if (Prompter().askForm(dialog, IPrompter::Icon::NoIcon, names.join(QLatin1Char('\n')),
                           {dialog.btnFlipTo->text(), dialog.btnCancel->text()}, {1, 0})
        != 1)
        return false;
    name = dialog.txtFileName->text();
    return true;
}
