/*
 * Takes the user to a page chosen by number or by file name and records the jump in the main
 * frame's flip history. The history is a hash from position to content plus a cursor, both owned
 * by the main frame and changed here through pointers. Each command asks first, so a cancelled
 * question leaves history and view untouched.
 */
#include "filecommands/CMainFrameImp.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

void CMainFrameImp::InsertFlipToOperation(void* content, bool keepCursor)
{
    if (m_MainFrame == nullptr)
        return;
    QHash<int, IContent*>* list = m_MainFrame->FlipToList();
    int* cursor = m_MainFrame->FlipToIndex();
    if (list == nullptr || cursor == nullptr)
        return;
    auto* entry = static_cast<IContent*>(content);
    const int count = int(list->size());
    // A negative cursor means no place is recorded yet, so the history starts afresh at position
    // 0.
    if (*cursor < 0) {
        list->clear();
        list->insert(0, entry);
        *cursor = 0;
    } else if (*cursor + 1 < count) {
        // After an Undo: the forward history gives way to the new place.
        if (!keepCursor)
            ++*cursor;
        // Overwrites the entry at the cursor and drops the later ones, keeping the keys unbroken
        // from 0. With 5 entries and the cursor at 1, a plain call writes position 2 and removes 3
        // and 4; with keepCursor it writes position 1 and removes 2 to 4.
        list->insert(*cursor, entry);
        for (int position = *cursor + 1; position < count; ++position)
            list->remove(position);
    } else {
        list->insert(count, entry);
        *cursor = count;
    }
}

void CMainFrameImp::impFlipToPageNo()
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr || m_pView == nullptr)
        return;
    int page = 0;
    if (!m_MainFrame->AskFlipToPage(m_pView->m_PageCount, page))
        return;
    // Runs before the insertion and the flip, while the view has not yet left the old page.
    m_MainFrame->setCurrentContentToList();
    CFlipdoc* numbering = m_pView->GetFlipdoc();
    InsertFlipToOperation(numbering != nullptr ? numbering->GetContent(page) : nullptr, false);
    m_pView->FlipToPage(page, 0, false, false);
}

void CMainFrameImp::impFlipToFileName()
{
    if (m_MainFrame == nullptr || m_pDocument == nullptr || m_pView == nullptr)
        return;
    IContent* main = m_pDocument->GetMainContent();
    if (main == nullptr)
        return;
    QString prefix = QFileInfo(m_MainFrame->AlbumPath()).absolutePath();
    // The closing separator keeps sibling folders apart: with "/p/trip/" the page
    // "/p/trip/img/1.jpg" is listed as "img/1.jpg", while "/p/trip2/1.jpg" keeps its full path.
    if (!prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');

    // Each name keeps its page: pages without a file and centerfolds put
    // the names out of step with the page numbers.
    QStringList names;
    QList<IContent*> pages;
    for (int i = 0; i < main->GetContentCount(); ++i) {
        IContent* child = main->GetContent(i);
        const QString path = UrlOf(child);
        if (path.isEmpty())
            continue;
        names << (path.startsWith(prefix) ? path.mid(prefix.size()) : path);
        pages << child;
    }
    QString name;
    if (!m_MainFrame->AskFlipToFile(names, name))
        return;
    // The place in names is also the place in pages, since both grow together. A file used by
    // several pages is found at the first of them.
    const qsizetype listed = names.indexOf(name);
    if (listed < 0)
        return;
    IContent* target = pages.at(listed);
    m_MainFrame->setCurrentContentToList();
    InsertFlipToOperation(target, false);
    CFlipdoc* numbering = m_pView->GetFlipdoc();
    if (numbering != nullptr)
        m_pView->FlipToPage(numbering->GetPageNoOfContent(target), 0, false, false);
}
