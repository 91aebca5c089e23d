#include "flipview/PagesOfFile.h"

#include <QFileInfo>
#include <QString>

#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CMultiPageContent.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

void pagesCollect(IContent* node, const QString& canonical, QList<IContent*>& found)
{
    if (node == nullptr)
        return;
    // A list page lists the pages; it shows no file of its own.
    if (dynamic_cast<CMultiPageContent*>(node->AsObject()) != nullptr)
        return;
    const QString url = UrlOf(node);
    if (!url.isEmpty() && QFileInfo(url).canonicalFilePath() == canonical)
        found.append(node);
    for (int i = 0; i < node->GetContentCount(); ++i)
        pagesCollect(node->GetContent(i), canonical, found);
}

} // namespace

QList<IContent*> PagesShowingFile(CFlipdoc* flipdoc, const QString& file)
{
    QList<IContent*> found;
    const QString canonical = QFileInfo(file).canonicalFilePath();
    IContent* root = flipdoc != nullptr && flipdoc->m_Opf != nullptr ? flipdoc->m_Opf->GetRootContent() : nullptr;
    if (!canonical.isEmpty())
        pagesCollect(root, canonical, found);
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
