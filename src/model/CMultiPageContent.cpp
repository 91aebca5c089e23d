#include "model/CMultiPageContent.h"

#include <utility>

#include "flipview/CP.h"

CMultiPageContent::CMultiPageContent(const QString& name, const QString& context,
                                     const QString& url, const QString& mediaType,
                                     const QString& extra, IPluginPageFactory* factory)
    : CContentUrl(name, context, url, mediaType, extra, factory)
{
}

CMultiPageContent::~CMultiPageContent()
{
    CMultiPageContent::FlushPages();
}

void CMultiPageContent::FlushPages()
{
    while (!m_Pages.isEmpty())
        m_Pages.takeLast()->ReleaseThruContent();
    FlushChildPages();
}

int CMultiPageContent::GetNumPages(int width, int height)
{
    return CContentUrl::GetNumPages(width, height);
}

CP* CMultiPageContent::GetPage(QObject* owner, int pageNo, int relativePage)
{
    // Both pages of a centerfold's facing pair share one page object.
    const int key = m_Centerfold ? relativePage / 2 : relativePage;
    CP* page = nullptr;
    for (CP* candidate : std::as_const(m_Pages)) {
        if (candidate->m_RelPage == key) {
            page = candidate;
            break;
        }
    }
    if (page == nullptr) {
        page = new CP(this, owner, pageNo, key);
        m_Pages.append(page);
        page->HoldThruContent();
    }
    page->m_PageNo = pageNo;
    return page;
}

bool CMultiPageContent::Supported(const QString& name) const
{
    return CContentUrl::Supported(name);
}
