/*
 * Writes, reads and compares a cache count that is either automatic or a fixed number, keeping no
 * state of its own.
 */
#include "settings/CacheCountText.h"

#include "settings/CMacAttributeItem.h"

namespace CacheCountText {

QString Write(bool automatic, int number, const QString& word)
{
    return automatic ? QStringLiteral("Automatic") : QStringLiteral("%1 %2").arg(word).arg(number);
}

void Read(const QString& text, const QString& word, int automaticNumber, bool& automatic, int& number)
{
    QString rest = text;
    automatic = CMacAttributeItem::NextToken(rest, QString()) != word;
    // toInt yields 0 for a missing or non-numeric token.
    number = automatic ? automaticNumber : CMacAttributeItem::NextToken(rest, QString()).toInt(nullptr, 10);
}

bool Equal(bool automatic, int number, bool otherAutomatic, int otherNumber)
{
    // Between two automatic settings the numbers do not matter.
    if (automatic)
        return otherAutomatic;
    return number == otherNumber;
}

} // namespace CacheCountText
