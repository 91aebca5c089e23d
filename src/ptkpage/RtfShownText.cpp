#include "ptkpage/RtfShownText.h"

#include <algorithm>

#include <QStringList>

namespace {

bool rtfTextIsRtfLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool rtfTextIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int rtfTextHexDigit(QChar c)
{
    if (rtfTextIsDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

struct RtfTextWord
{
    QString name;
    bool hasParameter = false;
    int parameter = 0;
    qsizetype end = 0; // just after the word, its parameter and its delimiting blank
};

// The control word at start (a backslash followed by a letter).
RtfTextWord rtfTextReadRtfWord(const QString& rtf, qsizetype start)
{
    RtfTextWord word;
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && rtfTextIsRtfLetter(rtf[i]))
        ++i;
    word.name = rtf.mid(start + 1, i - start - 1);
    bool negative = false;
    if (i + 1 < n && rtf[i] == QLatin1Char('-') && rtfTextIsDigit(rtf[i + 1])) {
        negative = true;
        ++i;
    }
    long long value = 0;
    while (i < n && rtfTextIsDigit(rtf[i])) {
        word.hasParameter = true;
        value = std::min(value * 10 + (rtf[i].unicode() - '0'), 100000000LL);
        ++i;
    }
    word.parameter = static_cast<int>(negative ? -value : value);
    if (i < n && rtf[i] == QLatin1Char(' '))
        ++i;
    word.end = i;
    return word;
}

// Groups whose content is never shown: optional destinations ("{\*") and the
// document's tables, pictures and page decorations.
bool rtfTextIsHiddenRtfGroup(const QString& rtf, qsizetype start)
{
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && (rtf[i] == QLatin1Char('\r') || rtf[i] == QLatin1Char('\n')))
        ++i;
    if (i + 1 >= n || rtf[i] != QLatin1Char('\\'))
        return false;
    if (rtf[i + 1] == QLatin1Char('*'))
        return true;
    if (!rtfTextIsRtfLetter(rtf[i + 1]))
        return false;
    static const QStringList hidden{
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),      QStringLiteral("object"),
        QStringLiteral("header"),    QStringLiteral("headerl"),   QStringLiteral("headerr"),
        QStringLiteral("headerf"),   QStringLiteral("footer"),    QStringLiteral("footerl"),
        QStringLiteral("footerr"),   QStringLiteral("footerf"),   QStringLiteral("footnote"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("fldinst"),   QStringLiteral("xmlnstbl"),  QStringLiteral("themedata"),
        QStringLiteral("latentstyles")};
    return hidden.contains(rtfTextReadRtfWord(rtf, i).name);
}

// Just after the group that opens at start; the end of the text when it
// does not close.
qsizetype rtfTextSkipRtfGroup(const QString& rtf, qsizetype start)
{
    const qsizetype n = rtf.size();
    int depth = 0;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('\\')) {
            ++i; // an escaped brace or backslash does not count
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            return i + 1;
        }
    }
    return n;
}

// The text an RTF text shows, its blanks, tabs and paragraph breaks kept
// (a paragraph or line break becomes a line feed).
} // namespace

QString RtfShownText(const QString& rtf)
{
    QString shown;
    const qsizetype n = rtf.size();
    int fallbackLength = 1; // characters standing in for each \u character
    int skip = 0;           // fallback characters still to leave out
    const auto put = [&](QChar c) {
        if (skip > 0)
            --skip;
        else
            shown += c;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            i = rtfTextIsHiddenRtfGroup(rtf, i) ? rtfTextSkipRtfGroup(rtf, i) : i + 1;
            skip = 0;
        } else if (c == QLatin1Char('}')) {
            ++i;
            skip = 0;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i; // line ends inside RTF are not content
        } else if (c != QLatin1Char('\\')) {
            put(c);
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else if (rtfTextIsRtfLetter(rtf[i + 1])) {
            const RtfTextWord word = rtfTextReadRtfWord(rtf, i);
            i = word.end;
            if (word.name == QLatin1String("par") || word.name == QLatin1String("line")) {
                shown += QLatin1Char('\n');
            } else if (word.name == QLatin1String("tab")) {
                shown += QLatin1Char('\t');
            } else if (word.name == QLatin1String("uc") && word.hasParameter) {
                fallbackLength = std::max(word.parameter, 0);
            } else if (word.name == QLatin1String("u") && word.hasParameter) {
                shown += QChar(static_cast<char16_t>(word.parameter < 0 ? word.parameter + 65536 : word.parameter));
                skip = fallbackLength;
            } else if (word.name == QLatin1String("emdash")) {
                put(QChar(0x2014));
            } else if (word.name == QLatin1String("endash")) {
                put(QChar(0x2013));
            } else if (word.name == QLatin1String("bullet")) {
                put(QChar(0x2022));
            } else if (word.name == QLatin1String("lquote")) {
                put(QChar(0x2018));
            } else if (word.name == QLatin1String("rquote")) {
                put(QChar(0x2019));
            } else if (word.name == QLatin1String("ldblquote")) {
                put(QChar(0x201c));
            } else if (word.name == QLatin1String("rdblquote")) {
                put(QChar(0x201d));
            }
        } else {
            const QChar symbol = rtf[i + 1];
            if (symbol == QLatin1Char('\'') && i + 3 < n && rtfTextHexDigit(rtf[i + 2]) >= 0
                && rtfTextHexDigit(rtf[i + 3]) >= 0) {
                put(QChar(rtfTextHexDigit(rtf[i + 2]) * 16 + rtfTextHexDigit(rtf[i + 3])));
                i += 4;
                continue;
            }
            if (symbol == QLatin1Char('\\') || symbol == QLatin1Char('{') || symbol == QLatin1Char('}'))
                put(symbol);
            else if (symbol == QLatin1Char('~'))
                put(QChar(0x00a0));
            else if (symbol == QLatin1Char('_'))
                put(QLatin1Char('-'));
            else if (symbol == QLatin1Char('\r') || symbol == QLatin1Char('\n'))
                shown += QLatin1Char('\n');
            i += 2;
        }
    }
    // The closing paragraph mark of the last line shows as nothing.
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}
