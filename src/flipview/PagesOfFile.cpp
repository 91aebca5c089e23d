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
        auto* node = dynamic_cast<CContent*>(content->AsObject());
        CP* page = node != nullptr ? node->ExistingPage() : nullptr;
        if (page != nullptr && page != writer)
            page->FollowFile();
        content->SetContentChange(true);
        for (QWidget* view : std::as_const(flipdoc->m_Views)) {
            if (auto* book = qobject_cast<CCustomFlipview*>(view))
                book->PageFileChanged(content, true);
        }
    }
}
