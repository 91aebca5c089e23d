#include "flipview/PagesOfFile.h"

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

void pagesCollect(IContent* node, const QString& file, const QString& key, QList<IContent*>& found)
{
    if (node == nullptr)
        return;
    // A list page lists the pages; it shows no file of its own.
    if (dynamic_cast<CMultiPageContent*>(node->AsObject()) != nullptr)
        return;
    const QString url = UrlOf(node);
    // The same text names the same file without a look at the disk.
    if (!url.isEmpty() && (url == file || CanonicalFileKey(url) == key))
        found.append(node);
    for (int i = 0; i < node->GetContentCount(); ++i)
        pagesCollect(node->GetContent(i), file, key, found);
}

// The page objects under node that show file and hold a widget or a
// picture of it.
void pagesCollectHeld(IContent* node, const QString& file, const QString& key, QList<CP*>& found)
{
    if (node == nullptr || dynamic_cast<CMultiPageContent*>(node->AsObject()) != nullptr)
        return;
    auto* plain = dynamic_cast<CContent*>(node->AsObject());
    CP* page = plain != nullptr ? plain->ExistingPage() : nullptr;
    if (page != nullptr && (page->m_Widget != nullptr || page->m_Image != nullptr)) {
        const QString url = UrlOf(node);
        if (!url.isEmpty() && (url == file || CanonicalFileKey(url) == key))
            found.append(page);
    }
    for (int i = 0; i < node->GetContentCount(); ++i)
        pagesCollectHeld(node->GetContent(i), file, key, found);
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

QList<IContent*> PagesShowingFile(CFlipdoc* flipdoc, const QString& file)
{
    QList<IContent*> found;
    const QString key = CanonicalFileKey(file);
    IContent* root = flipdoc != nullptr && flipdoc->m_Opf != nullptr ? flipdoc->m_Opf->GetRootContent() : nullptr;
    if (!key.isEmpty())
        pagesCollect(root, file, key, found);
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

void PagesShowEdit(CFlipdoc* flipdoc, const QString& file)
{
    IContent* root = flipdoc != nullptr && flipdoc->m_Opf != nullptr ? flipdoc->m_Opf->GetRootContent() : nullptr;
    const QString key = CanonicalFileKey(file);
    if (key.isEmpty())
        return;
    // An edit comes with every step of the pointer: only the pages that hold
    // something drawn are looked at on disk, not every page of the album.
    QList<CP*> held;
    pagesCollectHeld(root, file, key, held);
    for (CP* page : std::as_const(held))
        page->FollowFile();
}
