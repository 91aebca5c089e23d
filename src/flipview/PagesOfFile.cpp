#include "flipview/PagesOfFile.h"

#include <functional>

#include <QString>

#include "Kernel/FileImageServices.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CMultiPageContent.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

void pagesVisit(IContent* node, const std::function<void(IContent*)>& visit)
{
    if (node == nullptr)
        return;
    // A list page lists the pages; it shows no file of its own.
    if (dynamic_cast<CMultiPageContent*>(node->AsObject()) != nullptr)
        return;
    visit(node);
    for (int i = 0; i < node->GetContentCount(); ++i)
        pagesVisit(node->GetContent(i), visit);
}

// Whether the page's url names the file whose key is key; the same text
// names it without a look at the disk.
bool pagesNames(const QString& url, const QString& file, const QString& key)
{
    return !url.isEmpty() && (url == file || CanonicalFileKey(url) == key);
}

// The page object of content, when it has one, follows its file; the
// writer's already shows what it wrote.
void pagesFollow(IContent* content, const CP* writer)
{
    auto* node = dynamic_cast<CContent*>(content->AsObject());
    CP* page = node != nullptr ? node->ExistingPage() : nullptr;
    if (page != nullptr && page != writer)
        page->FollowFile();
}

} // namespace

void ForEachPageOfAlbum(CFlipdoc* flipdoc, const std::function<void(IContent*)>& visit)
{
    if (flipdoc != nullptr && flipdoc->m_Opf != nullptr)
        pagesVisit(flipdoc->m_Opf->GetRootContent(), visit);
}

QList<IContent*> PagesShowingFile(CFlipdoc* flipdoc, const QString& file)
{
    QList<IContent*> found;
    const QString key = CanonicalFileKey(file);
    if (key.isEmpty())
        return found;
    ForEachPageOfAlbum(flipdoc, [&](IContent* page) {
        if (pagesNames(UrlOf(page), file, key))
            found.append(page);
    });
    return found;
}

void PagesFollowFile(CFlipdoc* flipdoc, const QString& file, const CP* writer)
{
    const QList<IContent*> pages = PagesShowingFile(flipdoc, file);
    for (IContent* content : pages) {
        pagesFollow(content, writer);
        content->SetContentChange(true);
        for (QWidget* view : std::as_const(flipdoc->m_Views)) {
            if (auto* book = qobject_cast<CCustomFlipview*>(view))
                book->PageFileChanged(content, true);
        }
    }
}

void PagesShowEdit(CFlipdoc* flipdoc, const QString& file, const CP* editor)
{
    const QString key = CanonicalFileKey(file);
    if (key.isEmpty())
        return;
    // An edit comes with every step of the pointer: only the pages that hold
    // something drawn are looked at on disk, not every page of the album.
    QList<CP*> held;
    ForEachPageOfAlbum(flipdoc, [&](IContent* content) {
        auto* node = dynamic_cast<CContent*>(content->AsObject());
        CP* page = node != nullptr ? node->ExistingPage() : nullptr;
        if (page != nullptr && page != editor && (page->m_Widget != nullptr || page->m_Image != nullptr)
            && pagesNames(UrlOf(content), file, key))
            held.append(page);
    });
    for (CP* page : std::as_const(held))
        page->FollowFile();
}
