#include "annotation/RtfParser.h"

#include <algorithm>

#include <QStringList>

namespace {

bool rtfParserIsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool rtfParserIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int rtfParserHexDigit(QChar c)
{
    if (rtfParserIsDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

struct RtfParserWord
{
    QString name;
    bool hasParameter = false;
    int parameter = 0;
    qsizetype end = 0; // just after the word, its parameter and its delimiting blank
};

// The control word at start (a backslash followed by a letter).
RtfParserWord rtfParserReadWord(const QString& rtf, qsizetype start)
{
    RtfParserWord word;
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && rtfParserIsLetter(rtf[i]))
        ++i;
    word.name = rtf.mid(start + 1, i - start - 1);
    bool negative = false;
    if (i + 1 < n && rtf[i] == QLatin1Char('-') && rtfParserIsDigit(rtf[i + 1])) {
        negative = true;
        ++i;
    }
    // A parameter beyond any sensible value is held at one; reading it on
    // would overflow.
    long long value = 0;
    while (i < n && rtfParserIsDigit(rtf[i])) {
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
bool rtfParserIsHiddenGroup(const QString& rtf, qsizetype start)
{
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && (rtf[i] == QLatin1Char('\r') || rtf[i] == QLatin1Char('\n')))
        ++i;
    if (i + 1 >= n || rtf[i] != QLatin1Char('\\'))
        return false;
    if (rtf[i + 1] == QLatin1Char('*'))
        return true;
    if (!rtfParserIsLetter(rtf[i + 1]))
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
    return hidden.contains(rtfParserReadWord(rtf, i).name);
}

// Just after the group that opens at start; -1 when it does not close.
qsizetype rtfParserSkipGroup(const QString& rtf, qsizetype start)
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
    return -1;
}

// Characters that control words stand for.
QChar rtfParserSpecialCharacter(const QString& name)
{
    static const struct
    {
        QLatin1String name;
        char16_t character;
    } specials[] = {
        {QLatin1String("emdash"), 0x2014},    {QLatin1String("endash"), 0x2013},
        {QLatin1String("bullet"), 0x2022},    {QLatin1String("lquote"), 0x2018},
        {QLatin1String("rquote"), 0x2019},    {QLatin1String("ldblquote"), 0x201c},
        {QLatin1String("rdblquote"), 0x201d},
    };
    for (const auto& special : specials) {
        if (name == special.name)
            return QChar(special.character);
    }
    return QChar();
}

} // namespace

RtfParser::RtfParser() = default;

RtfParser::~RtfParser() = default;

bool RtfParser::parse(const QString& rtf, int start, RtfTarget* target)
{
    if (target == nullptr)
        return false;
    m_Target = target;
    m_Groups = {Group()};
    m_Run.clear();
    m_Skip = 0;
    int depth = 0;

    m_Target->PreProcess();
    m_Target->setState(m_Groups.last().state);
    const qsizetype n = rtf.size();
    qsizetype i = std::clamp<qsizetype>(start, 0, n);
    while (i < n) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            m_Skip = 0;
            if (rtfParserIsHiddenGroup(rtf, i)) {
                const qsizetype end = rtfParserSkipGroup(rtf, i);
                if (end < 0) {
                    ++depth; // its content runs to the end of the text
                    break;
                }
                i = end;
                continue;
            }
            flush();
            m_Groups.append(m_Groups.last());
            ++depth;
            ++i;
        } else if (c == QLatin1Char('}')) {
            m_Skip = 0;
            flush();
            if (m_Groups.size() > 1)
                m_Groups.removeLast();
            if (depth > 0)
                --depth;
            m_Target->setState(m_Groups.last().state);
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i; // line ends inside RTF are not content
        } else if (c != QLatin1Char('\\')) {
            put(c);
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else if (rtfParserIsLetter(rtf[i + 1])) {
            readControlWord(rtf, i);
        } else {
            readControlSymbol(rtf, i);
        }
    }
    flush();
    m_Target->PostProcess();
    m_Target = nullptr;
    return depth == 0;
}

void RtfParser::flush()
{
    if (m_Run.isEmpty())
        return;
    m_Target->write(m_Run);
    m_Run.clear();
}

void RtfParser::put(QChar c)
{
    if (m_Skip > 0)
        --m_Skip;
    else
        m_Run += c;
}

void RtfParser::setFontSize(int halfPoints)
{
    RtfState& state = m_Groups.last().state;
    if (state.fontSize == halfPoints)
        return;
    flush();
    state.fontSize = halfPoints;
    m_Target->setState(state);
}

void RtfParser::readControlWord(const QString& rtf, qsizetype& i)
{
    const RtfParserWord word = rtfParserReadWord(rtf, i);
    i = word.end;
    if (word.name == QLatin1String("par")) {
        flush();
        m_Target->endParagraph();
    } else if (word.name == QLatin1String("line")) {
        m_Run += QChar(QChar::LineSeparator);
    } else if (word.name == QLatin1String("tab")) {
        m_Run += QLatin1Char('\t');
    } else if (word.name == QLatin1String("fs")) {
        setFontSize(word.hasParameter ? word.parameter : RtfState().fontSize);
    } else if (word.name == QLatin1String("plain")) {
        setFontSize(RtfState().fontSize);
    } else if (word.name == QLatin1String("uc") && word.hasParameter) {
        m_Groups.last().unicodeFallback = std::max(word.parameter, 0);
    } else if (word.name == QLatin1String("u") && word.hasParameter) {
        m_Run += QChar(static_cast<char16_t>(word.parameter < 0 ? word.parameter + 65536 : word.parameter));
        m_Skip = m_Groups.last().unicodeFallback;
    } else {
        const QChar special = rtfParserSpecialCharacter(word.name);
        if (!special.isNull())
            put(special);
    }
}

void RtfParser::readControlSymbol(const QString& rtf, qsizetype& i)
{
    const qsizetype n = rtf.size();
    const QChar symbol = rtf[i + 1];
    if (symbol == QLatin1Char('\'') && i + 3 < n && rtfParserHexDigit(rtf[i + 2]) >= 0
        && rtfParserHexDigit(rtf[i + 3]) >= 0) {
        put(QChar(rtfParserHexDigit(rtf[i + 2]) * 16 + rtfParserHexDigit(rtf[i + 3])));
        i += 4;
        return;
    }
    if (symbol == QLatin1Char('\\') || symbol == QLatin1Char('{') || symbol == QLatin1Char('}')) {
        put(symbol);
    } else if (symbol == QLatin1Char('~')) {
        put(QChar(0x00a0));
    } else if (symbol == QLatin1Char('_')) {
        put(QLatin1Char('-'));
    } else if (symbol == QLatin1Char('\r') || symbol == QLatin1Char('\n')) {
        flush();
        m_Target->endParagraph();
    }
    i += 2;
}
