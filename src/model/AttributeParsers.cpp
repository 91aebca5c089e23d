#include "model/AttributeParsers.h"

#include <QChar>

namespace {

// A new key ends the previous value only when what follows its colon looks
// like the start of a value written by the program itself; anything else
// (a drive letter's "C:/", a path starting with "/", a negative number) keeps
// the colon inside the value.
bool StartsNextValue(QChar ch)
{
    return ch.isLetter() || ch.isDigit() || ch == QLatin1Char('_') || ch == QLatin1Char('[');
}

// One colour byte from two characters of the padded hexadecimal form; the
// padding blanks read as nothing, so "  " is 0 and " a" is 0x0a.
unsigned int HexPair(const QString& pair)
{
    bool ok = false;
    const unsigned int value = pair.trimmed().toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

QString GetAttributeFromString(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();

    const qsizetype pos = text.indexOf(key, 0, Qt::CaseSensitive);
    if (pos < 0)
        return QString();

    const qsizetype length = text.length();
    if (length <= pos + 1)
        return QString();

    // What follows the key, less the one character after it (normally the
    // colon). A key of two or more characters at the very end leaves nothing
    // to read: that is "no value", not an index before the key.
    const qsizetype count = length - pos - key.length() - 1;
    if (count < 0)
        return QString();

    // Built from a literal so that a key with nothing after its colon answers
    // an empty but non-null value.
    QString rest = count == 0 ? QStringLiteral("") : text.right(count).simplified();
    if (rest.startsWith(QLatin1Char(':')))
        rest = rest.mid(1).simplified();

    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        return close < 0 ? rest : rest.left(close + 1).simplified();
    }

    // The value's first token is always kept. After it, a blank marks a
    // possible end; a following word and colon confirm it only when the next
    // character after that colon starts a value.
    qsizetype end = -1;
    bool keyStarted = false;
    bool colonSeen = false;
    for (qsizetype i = 0; i < rest.length(); ++i) {
        const QChar ch = rest.at(i);
        if (ch == QLatin1Char(' ')) {
            if (end < 0)
                end = i;
        } else if (end < 0) {
            // still inside the first token
        } else if (!keyStarted) {
            keyStarted = ch.isLetter() || ch == QLatin1Char('_');
        } else if (!colonSeen) {
            colonSeen = ch == QLatin1Char(':');
        } else if (StartsNextValue(ch)) {
            return rest.left(end).simplified();
        } else {
            end = -1;
            keyStarted = false;
            colonSeen = false;
        }
    }
    return rest.simplified();
}

QRgb GetColorFromString(const QString& text)
{
    const bool htmlOrder = text.startsWith(QLatin1Char('#'));
    const bool prefixed = htmlOrder || text.startsWith(QLatin1Char('$'));
    const QString body = prefixed ? text.mid(1) : text;

    // toInt accepts surrounding white space and a sign, and answers 0 for
    // anything it cannot read or that does not fit a signed 32-bit number.
    bool ok = false;
    int number = body.toInt(&ok, isDigit(body) ? 10 : 16);
    if (!ok)
        number = 0;

    // The bytes are taken from the number's hexadecimal text right-aligned in
    // six blanks, so a short number gives short leading bytes and a negative
    // one its full 32-bit two's complement.
    const QString hex =
        QString::number(static_cast<quint32>(number), 16).rightJustified(6, QLatin1Char(' '));
    const unsigned int first = HexPair(hex.left(2));
    const unsigned int second = HexPair(hex.mid(2, 2));
    const unsigned int third = HexPair(hex.right(2));

    const unsigned int red = htmlOrder ? first : third;
    const unsigned int green = second;
    const unsigned int blue = htmlOrder ? third : first;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

QString ColorToString(int color)
{
    const auto value = static_cast<quint32>(color);
    const quint32 red = (value >> 16) & 0xFFu;
    const quint32 green = (value >> 8) & 0xFFu;
    const quint32 blue = value & 0xFFu;
    return QString::number((blue << 16) | (green << 8) | red);
}

bool isDigit(const QString& text)
{
    // Walk by code point so that a digit outside the basic plane counts as one
    // character rather than two surrogates.
    for (qsizetype i = 0; i < text.length(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.length()
            && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!QChar::isDigit(code))
            return false;
    }
    return true;
}
