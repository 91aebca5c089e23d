/*
 * Picks the factory that handles a link, from the link's ending or else from its media type.
 * ChoosePageFactory turns the link into a key with PageFactoryKey and asks each factory's
 * extension list for it, and turns to the media types only when no list has it. Comparisons ignore
 * case, and an empty key or type matches nothing.
 */
#include "pagekinds/PageFactoryChoice.h"

#include <QStringList>

#include "pagekinds/IPluginPageFactory.h"

namespace {

QString withoutDot(const QString& text)
{
    return text.startsWith(QLatin1Char('.')) ? text.mid(1) : text;
}

// The entries of a comma-separated list, trimmed, empty ones left out.
QStringList entries(const QString& list)
{
    QStringList result;
    const QStringList parts = list.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            result << entry;
    }
    return result;
}

} // namespace

QString PageFactoryKey(const QString& href)
{
    // Web addresses count as htm whatever they end in, so the prefix test comes before the search
    // for a dot.
    const QString lower = href.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("www.")))
        return QStringLiteral("htm");
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString key = lower.mid(dot + 1);
    // A separator after the last dot means the dot belongs to a folder: "v1.2/readme" gives no
    // key, while "Docs/Report.PDF" gives "pdf".
    if (key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\')))
        return QString();
    return key;
}

bool ServesExtension(IPluginPageFactory* factory, const QString& key)
{
    // One leading dot is dropped on both sides, so ".PDF" matches a list entry "pdf" and the
    // reverse.
    const QString wanted = withoutDot(key.trimmed());
    if (factory == nullptr || wanted.isEmpty())
        return false;
    const QStringList list = entries(factory->GetSupportedExtensions());
    for (const QString& entry : list) {
        if (withoutDot(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ServesMediaType(IPluginPageFactory* factory, const QString& mediaType)
{
    const QString wanted = mediaType.trimmed();
    if (factory == nullptr || wanted.isEmpty())
        return false;
    const QStringList list = entries(factory->GetSupportedMime());
    for (const QString& entry : list) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

IPluginPageFactory* ChoosePageFactory(const QList<IPluginPageFactory*>& factories, const QString& href,
                                      const QString& mediaType)
{
    const QString key = PageFactoryKey(href);
    for (IPluginPageFactory* factory : factories) {
        if (ServesExtension(factory, key))
            return factory;
    }
    // By extension the first match in list order wins; by media type the loop runs on, so the last
    // one does. Null when neither finds a factory.
    IPluginPageFactory* byType = nullptr;
    for (IPluginPageFactory* factory : factories) {
        if (ServesMediaType(factory, mediaType))
            byType = factory;
    }
    return byType;
}
