/*
 * Keeps the page objects of a content that spans several book pages. GetPage looks in m_Pages by
 * relative page and has the factory make one only on a miss. FlushPages, also run on destruction,
 * releases them newest first.
 */
#include "model/CMultiPageContent.h"

#include <utility>

#include "model/IPageObjectFactory.h"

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
    // takeLast runs before the call, so m_Pages no longer lists a page while it is being released.
    while (!m_Pages.isEmpty())
        PageObjectFactory()->ReleasePage(m_Pages.takeLast());
    FlushChildPages();
}

int CMultiPageContent::GetNumPages(int width, int height)
{
    return CContentUrl::GetNumPages(width, height);
}

CP* CMultiPageContent::GetPage(QObject* owner, int pageNo, int relativePage)
{
    IPageObjectFactory* factory = PageObjectFactory();
    if (factory == nullptr)
        return nullptr;
    // Both pages of a centerfold's facing pair share one page object.
    const int key = m_Centerfold ? relativePage / 2 : relativePage;
    CP* page = nullptr;
    // Relative pages 4 and 5 of a centerfold both give key 2, so the second request finds the
    // first one's page.
    for (CP* candidate : std::as_const(m_Pages)) {
        if (factory->RelativePage(candidate) == key) {
            page = candidate;
            break;
        }
    }
    if (page == nullptr) {
        page = factory->MakePage(this, owner, pageNo, key);
        m_Pages.append(page);
    }
    // A page found again may still carry the number of an earlier call.
    factory->SetPageNo(page, pageNo);
    return page;
}

bool CMultiPageContent::Supported(const QString& name) const
{
    return CContentUrl::Supported(name);
}
