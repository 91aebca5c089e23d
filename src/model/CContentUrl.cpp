#include "model/CContentUrl.h"

#include <QDir>
#include <QFileInfo>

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
    if (m_PageFactory != nullptr)
        m_PreferredSide = m_PageFactory->GetPreferredSide(this);
}

CContentUrl::~CContentUrl() = default;

QString CContentUrl::Name()
{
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

    const QFileInfo present(m_Url);
    const QString presentName = present.fileName();
    const int dot = int(presentName.lastIndexOf(QLatin1Char('.')));
    const QString extension = dot < 0 ? QString() : presentName.mid(dot + 1);
    const QString newName = newBaseName + QLatin1Char('.') + extension;

    QDir folder = present.absoluteDir();
    // Both names absolute: QDir takes a bare name that starts with ":" for a
    // resource path and would move the file out of its folder.
    const QString target = WithTrailingSeparator(folder.absolutePath()) + newName;
    // Never replace an existing file (the present one included); QDir::rename
    // refuses an existing target as well, which covers a file made meanwhile.
    if (QFileInfo::exists(target))
        return;
    if (!folder.rename(present.absoluteFilePath(), target))
        return;
    m_Url = target;
}
