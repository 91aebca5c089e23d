// Feeds the setting-value parsers arbitrary text, read both as UTF-8 and as
// raw UTF-16 (which reaches lone surrogates), and checks what must hold for
// any input: a value found is simplified and comes from the text, a key
// written the way the program writes it reads back, every colour is opaque,
// the colour forms the package uses read back to the same colour, and the
// digit test agrees on a text and its two halves.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QChar>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "model/AttributeParsers.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

// Keys the package uses, and the degenerate ones.
const QStringList FixedKeys = {QStringLiteral("numrings"), QStringLiteral("ringtype"), QStringLiteral("texture"),
                               QStringLiteral("tiled"), QStringLiteral("color"), QString(), QStringLiteral(":")};

bool isKeyWord(const QString& word)
{
    if (word.isEmpty() || !(word.at(0).isLetter() || word.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : word) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

// A value the program writes: one token that starts like a value.
bool isValueWord(const QString& word)
{
    if (word.isEmpty())
        return false;
    const QChar first = word.at(0);
    return first.isLetter() || first.isDigit() || first == QLatin1Char('_');
}

// The words of the text that stand before a colon, the text's last one and
// two characters (a key at the very end) and the fixed keys.
QStringList keysFor(const QString& text)
{
    QStringList keys = FixedKeys;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size() && keys.size() < 24; ++i) {
        const QChar c = text.at(i);
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            if (start < 0)
                start = i;
        } else {
            if (c == QLatin1Char(':') && start >= 0)
                keys.append(text.mid(start, i - start));
            start = -1;
        }
    }
    keys.append(text.right(1));
    keys.append(text.right(2));
    return keys;
}

void checkAttribute(const QString& text, const QString& key)
{
    const QString value = GetAttributeFromString(text, key);
    if (text.isEmpty() || !text.contains(key))
        require(value.isNull(), "a key that is not there has no value", [&] { return shown(value); });
    if (value.isNull())
        return;
    require(value == value.simplified(), "a value is simplified", [&] { return shown(value); });
    require(text.simplified().contains(value), "a value comes from the text", [&] { return shown(value); });
}

// Pairs words of the text into "key: value key: value" as the program writes
// its attribute strings; every key whose first place is its own reads back
// its value.
void checkWrittenPairs(const QString& text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList keys;
    QStringList values;
    for (qsizetype i = 0; i + 1 < words.size() && keys.size() < 8; ++i) {
        if (isKeyWord(words.at(i)) && isValueWord(words.at(i + 1))) {
            keys.append(words.at(i));
            values.append(words.at(i + 1));
            ++i;
        }
    }
    QString written;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            written += QLatin1Char(' ');
        places.append(written.size());
        written += keys.at(i) + QStringLiteral(": ") + values.at(i);
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (written.indexOf(keys.at(i)) != places.at(i))
            continue;
        require(GetAttributeFromString(written, keys.at(i)) == values.at(i), "a written key reads back its value", [&] {
            return shown(written) + QStringLiteral(" key ") + shown(keys.at(i)) + QStringLiteral(" gives ")
                   + shown(GetAttributeFromString(written, keys.at(i)));
        });
    }
}

QString hexText(quint32 value)
{
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0'));
}

bool hasHexLetter(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isDigit())
            return true;
    }
    return false;
}

void checkColours(const QString& text, quint32 color)
{
    require(qAlpha(GetColorFromString(text)) == 0xFF, "every colour is opaque");

    const QRgb expected = 0xFF000000u | (color & 0xFFFFFFu);
    const QString written = ColorToString(int(color));
    require(GetColorFromString(written) == expected, "a written colour reads back", [&] { return written; });

    // The prefixed forms are hexadecimal only when a letter says so; all
    // digits read as a decimal number.
    const QString html = hexText(color & 0xFFFFFFu);
    if (hasHexLetter(html)) {
        require(GetColorFromString(QLatin1Char('#') + html) == expected, "#RRGGBB reads back", [&] { return html; });
        require(GetColorFromString(QLatin1Char('#') + html.toUpper()) == expected, "#RRGGBB in capitals reads back",
                [&] { return html; });
    }
    const quint32 swapped = ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    const QString dollar = hexText(swapped);
    if (hasHexLetter(dollar))
        require(GetColorFromString(QLatin1Char('$') + dollar) == expected, "$BBGGRR reads back",
                [&] { return dollar; });
}

// A split that keeps surrogate pairs whole gives two texts that are all
// digits exactly when the whole is.
void checkDigits(const QString& text)
{
    qsizetype middle = text.size() / 2;
    if (middle > 0 && middle < text.size() && text.at(middle - 1).isHighSurrogate() && text.at(middle).isLowSurrogate())
        ++middle;
    const bool whole = isDigit(text);
    require(whole == (isDigit(text.left(middle)) && isDigit(text.mid(middle))), "digits of the halves agree",
            [&] { return shown(text); });
}

void checkText(const QString& text, quint32 color)
{
    for (const QString& key : keysFor(text))
        checkAttribute(text, key);
    checkWrittenPairs(text);
    checkColours(text, color);
    checkDigits(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quint32 color = 0;
    std::memcpy(&color, data, qMin(size, sizeof(color)));

    const auto* bytes = reinterpret_cast<const char*>(data);
    checkText(QString::fromUtf8(bytes, qsizetype(size)), color);
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    checkText(units, ~color);
    return 0;
}
