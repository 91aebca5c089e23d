/*
 * Picks the page kind that handles a file reference. ChoosePageFactory reduces the reference to an
 * extension key and asks the factories in list order whether they serve it; only when none does is
 * the media type compared. Both tests use the same comma-list walk and ignore case, and a null
 * factory or blank text matches nothing.
 */
#include "model/PageFactoryChoice.h"

#include <QStringTokenizer>
#include <QStringView>

#include "model/IPluginPageFactory.h"

namespace {

QStringView withoutDot(QStringView text)
{
    return text.startsWith(u'.') ? text.mid(1) : text;
}

// Whether matches holds for an entry of a comma-separated list, entries
// trimmed and empty ones left out. Walked in place: the choice runs for
// every page of an album as it opens.
template <typename Match>
bool anyEntry(const QString& list, Match matches)
{
    for (QStringView part : qTokenize(list, u',')) {
        const QStringView entry = part.trimmed();
        if (!entry.isEmpty() && matches(entry))
            return true;
    }
    return false;
}

} // namespace

QString PageFactoryKey(const QString& href)
{
    // Tested before the dot is looked for, so a web reference ending in ".jpg" still gets the key
    // "htm".
    if (href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("htm");
    const qsizetype dot = href.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // For "a.b/page" the last dot sits in a folder name: the key "b/page" holds a separator, so
    // the answer is null. "pic.JPG" gives "jpg".
    const QStringView key = QStringView(href).mid(dot + 1);
    if (key.contains(u'/') || key.contains(u'\\'))
        return QString();
    return key.toString().toLower();
}

bool ServesExtension(IPluginPageFactory* factory, const QString& key)
{
    const QStringView wanted = withoutDot(QStringView(key).trimmed());
    if (factory == nullptr || wanted.isEmpty())
        return false;
    return anyEntry(factory->GetSupportedExtensions(), [wanted](QStringView entry) {
        return withoutDot(entry).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

bool ServesMediaType(IPluginPageFactory* factory, const QString& mediaType)
{
    const QStringView wanted = QStringView(mediaType).trimmed();
    if (factory == nullptr || wanted.isEmpty())
        return false;
    return anyEntry(factory->GetSupportedMime(), [wanted](QStringView entry) {
        return entry.compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

IPluginPageFactory* ChoosePageFactory(const QList<IPluginPageFactory*>& factories, const QString& href,
                                      const QString& mediaType)
{
    const QString key = PageFactoryKey(href);
    for (IPluginPageFactory* factory : factories) {
        if (ServesExtension(factory, key))
            return factory;
    }
    IPluginPageFactory* byType = nullptr;
    for (IPluginPageFactory* factory : factories) {
        // No early return here: when several factories serve the type the last in the list wins,
        // whereas by extension the first does.
        if (ServesMediaType(factory, mediaType))
            byType = factory;
    }
    return byType;
}
