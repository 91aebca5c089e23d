/*
 * Holds the tokenizer that the settings' text forms are read with, and the write of one item to
 * the settings file.
 */
#include "settings/CMacAttributeItem.h"

#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"

namespace {

bool isTokenBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

QString CMacAttributeItem::NextToken(QString& text, const QString& delimiter)
{
    qsizetype start = 0;
    while (start < text.size() && isTokenBlank(text.at(start)))
        ++start;
    qsizetype end = start;
    if (delimiter.isEmpty()) {
        while (end < text.size() && !isTokenBlank(text.at(end)))
            ++end;
    } else {
        // Blanks do not end a token here: "tiled:no" with ":" gives "tiled" and leaves "no".
        const QChar stop = delimiter.at(0);
        while (end < text.size() && text.at(end) != stop)
            ++end;
    }
    const QString token = text.mid(start, end - start);
    // Without an ending character there is nothing extra to drop, so text just becomes empty.
    text.remove(0, end < text.size() ? end + 1 : end);
    return token;
}

bool CMacAttributeItem::SaveToIniFile(const QString& section, const QString& key)
{
    const QString file = GetConfigFile();
    return CIniFile().WriteProfileValue(section, key, ToString(), file) == 1;
}
