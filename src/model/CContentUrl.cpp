/*
 * Keeps the page file's path in m_Url and derives the node's name from it on each call, so a
 * rename or setUrl shows in Name at once.
 */
#include "model/CContentUrl.h"

#include "Kernel/FileImageServices.h"
#include "model/IPluginPageFactory.h"

CContentUrl::CContentUrl(const QString& name, const QString& context, const QString& url,
                         const QString& mediaType, const QString& extra,
                         IPluginPageFactory* factory)
    : CContent(name, factory)
    , m_Context(context)
    , m_Url(url)
    , m_MediaType(mediaType)
    , m_Extra(extra)
{
    // Virtual calls the factory makes on this node stop at CContentUrl here, even while a derived
    // class is being built.
    if (m_PageFactory != nullptr)
        m_PreferredSide = m_PageFactory->GetPreferredSide(this);
}

CContentUrl::~CContentUrl() = default;

QString CContentUrl::Name()
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text: "a/b.jpg" gives
    // "b.jpg", "b.jpg" stays, "a/" gives an empty name.
    return m_Url.mid(m_Url.lastIndexOf(QLatin1Char('/')) + 1);
}

bool CContentUrl::Supported(const QString& name) const
{
    return name == QLatin1String("IContentUrl") || CContent::Supported(name);
}

QString CContentUrl::GetUrl()
{
    return m_Url;
}

QString CContentUrl::getUrl()
{
    return static_cast<IContentUrl*>(this)->GetUrl();
}

void CContentUrl::setUrl(const QString& url)
{
    m_Url = url;
}

void CContentUrl::Rename(const QString& newBaseName)
{
    // The name comes from a field the user types in; it names a file in the
    // page file's own folder and nowhere else.
    if (newBaseName.isEmpty() || newBaseName == QLatin1String(".")
        || newBaseName == QLatin1String("..") || newBaseName.contains(QLatin1Char('/'))
        || newBaseName.contains(QLatin1Char('\\')) || newBaseName.contains(QChar::Null))
        return;

    const QString target = RenamedFilePath(m_Url, newBaseName);
    if (!RenameInFolder(m_Url, target))
        return;
    // Stored after the disk rename succeeded, so a refusal leaves the old path.
    m_Url = target;
}
