#include "annotation/RtfWriter.h"

#include <algorithm>
#include <cmath>

#include "annotation/RtfColor.h"
#include "annotation/RtfFont.h"
#include "annotation/RtfState.h"

namespace {

// Code-page-1252 bytes 0x80 to 0x9F, by the character each stands for; the
// unused bytes hold 0.
constexpr char16_t rtfCp1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178,
};

// The code-page-1252 byte of c; '?' when the code page has none.
int rtfCp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (rtfCp1252High[i] == c)
            return 0x80 + i;
    }
    return '?';
}

const char rtfHexDigits[] = "0123456789abcdef";

constexpr char16_t rtfNonBreakingHyphen = 0x2011;

// A space right after the control symbol "\_": our reader takes a space
// there as the symbol's end, so it goes as a Unicode escape and stays text.
const QLatin1String rtfSpaceAfterSymbol("\\u32\\'20");

// A size or spacing in its RTF unit, truncated toward zero; a value no int
// holds (or no number at all) must not make the conversion undefined.
qint64 rtfTruncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::clamp(value, -1e9, 1e9));
}

// The paragraph word of an alignment (0 or 1 left, 2 right, 4 centre,
// 8 justify); empty for any other value.
QString rtfAlignmentWord(int alignment)
{
    switch (alignment) {
    case 0:
    case 1:
        return QStringLiteral("\\ql");
    case 2:
        return QStringLiteral("\\qr");
    case 4:
        return QStringLiteral("\\qc");
    case 8:
        return QStringLiteral("\\qj");
    default:
        return QString();
    }
}

} // namespace

RtfWriter::RtfWriter() = default;

RtfWriter::~RtfWriter()
{
    delete m_Colors;
    delete m_Fonts;
    delete m_LastState;
}

void RtfWriter::Export(RtfTarget*) {}

int RtfWriter::PreProcess()
{
    m_Result.clear();
    m_Body.clear();
    delete m_Fonts;
    delete m_Colors;
    m_Fonts = new RtfFont;
    m_Colors = new RtfColor;
    m_BulletPrefix.clear();
    m_AlignmentReset = false;
    m_HyphenEnds = false;
    return 1;
}

int RtfWriter::PostProcess()
{
    const QString fonts = m_Fonts != nullptr ? m_Fonts->getString() : QString();
    const QString colours = m_Colors != nullptr ? m_Colors->getString() : QString();
    const QLatin1String head("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033");
    // Assembled in one piece of memory: the body is most of a long text, and
    // each further copy of it costs as much as writing it did.
    m_Result.clear();
    m_Result.reserve(head.size() + fonts.size() + colours.size() + m_Body.size() + 1);
    m_Result += head;
    m_Result += fonts;
    m_Result += colours;
    m_Result += m_Body;
    m_Result += QLatin1Char('}');
    delete m_Fonts;
    delete m_Colors;
    delete m_LastState;
    m_Fonts = nullptr;
    m_Colors = nullptr;
    m_LastState = nullptr;
    return 1;
}

int RtfWriter::fontNumber(const QString& name)
{
    int number = m_Fonts->getId(name);
    if (number == -1) {
        m_Fonts->addFont(name);
        number = m_Fonts->getId(name);
    }
    return number;
}

void RtfWriter::setState(RtfState* state, bool paragraph)
{
    if (m_Fonts == nullptr || state == nullptr) {
        // Taken over all the same: the caller handed it on.
        delete state;
        return;
    }
    QString run = m_BulletPrefix;
    m_BulletPrefix.clear();
    const RtfState* last = m_LastState;

    // After "\pard" a reader is back at left alignment (0 or 1).
    bool alignmentChanged = last == nullptr || last->m_Alignment != state->m_Alignment;
    if (m_AlignmentReset && last != nullptr)
        alignmentChanged = state->m_Alignment != 0 && state->m_Alignment != 1;
    if (paragraph && alignmentChanged)
        run += rtfAlignmentWord(state->m_Alignment);
    if (last == nullptr || last->m_FontName != state->m_FontName) {
        const int number = fontNumber(state->m_FontName);
        if (number >= 0)
            run += QStringLiteral("\\f") + QString::number(number);
    }
    if (last == nullptr || last->m_FontSize != state->m_FontSize)
        run += QStringLiteral("\\fs") + QString::number(rtfTruncated(state->m_FontSize * 2));
    if (last == nullptr || last->m_Color != state->m_Color) {
        int position = m_Colors->getId(state->m_Color);
        if (position == -1) {
            m_Colors->addColor(state->m_Color);
            position = m_Colors->getId(state->m_Color);
        }
        if (position >= 0)
            run += QStringLiteral("\\cf") + QString::number(position);
    }
    if (last == nullptr || last->m_Bold != state->m_Bold)
        run += state->m_Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    if (last == nullptr || last->m_Italic != state->m_Italic)
        run += state->m_Italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    if (last == nullptr || last->m_Underline != state->m_Underline)
        run += state->m_Underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
    if (last == nullptr || last->m_Spacing != state->m_Spacing)
        run += QStringLiteral("\\expnd") + QString::number(rtfTruncated(state->m_Spacing * 4));
    // Neither switch is ever cleared by the editor; a cleared one writes
    // its off word so that the text reads back as it was exported.
    if (last == nullptr || last->m_Outline != state->m_Outline) {
        if (state->m_Outline)
            run += QStringLiteral("\\outl");
        else if (last != nullptr)
            run += QStringLiteral("\\outl0");
    }
    if (last == nullptr || last->m_Shadow != state->m_Shadow) {
        if (state->m_Shadow)
            run += QStringLiteral("\\shad");
        else if (last != nullptr)
            run += QStringLiteral("\\shad0");
    }

    if (paragraph)
        m_AlignmentReset = false;
    if (!run.isEmpty()) {
        m_Body += run + QLatin1Char(' ');
        m_HyphenEnds = false;
    }
    delete m_LastState;
    m_LastState = state;
}

void RtfWriter::setBullet()
{
    QString fontWord;
    QString bulletFontWord;
    if (m_Fonts != nullptr) {
        const int number = fontNumber(QStringLiteral("Symbol"));
        if (number >= 0) {
            fontWord = QStringLiteral("\\f") + QString::number(number);
            bulletFontWord = QStringLiteral("\\pnf") + QString::number(number);
        }
    }
    m_AlignmentReset = true;
    m_BulletPrefix = QStringLiteral("\\pard{\\pntext") + fontWord + QStringLiteral("\\'B7\\tab}{\\*\\pn\\pnlvlblt")
                     + bulletFontWord + QStringLiteral("\\pnindent200{\\pntxtb\\'B7}}\\fi-200\\li200");
}

void RtfWriter::EscapeChar(QChar c, QString& out)
{
    const char16_t u = c.unicode();
    if (u == rtfNonBreakingHyphen) {
        out += QStringLiteral("\\_");
        return;
    }
    if (u != u'<' && u < 0x80) {
        out += c;
        return;
    }
    // Signed 16 bits, as RTF writes \u; a character beyond U+FFFF is its two
    // UTF-16 units.
    out += QStringLiteral("\\u") + QString::number(static_cast<qint16>(u));
    const int byte = rtfCp1252Byte(u);
    out += QStringLiteral("\\'");
    out += QLatin1Char(rtfHexDigits[(byte >> 4) & 0xf]);
    out += QLatin1Char(rtfHexDigits[byte & 0xf]);
}

QString RtfWriter::EscapeText(const QString& plain)
{
    // Control characters other than line breaks and tabs are no text; they
    // go first, so that what follows an escape is what is written after it.
    QString text = plain;
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7f;
    });
    QString rtf;
    rtf.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            // A reader takes the space after a control symbol as its
            // delimiter; before a space the character goes as a Unicode
            // escape, after which the space stays text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' ')) {
                rtf += QStringLiteral("\\u") + QString::number(c.unicode()) + QStringLiteral("\\'")
                       + QString::number(c.unicode(), 16);
            } else {
                rtf += QLatin1Char('\\');
                rtf += c;
            }
            break;
        case u'\r':
            // CR LF is one break.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            Q_FALLTHROUGH();
        case u'\n':
        case 0x2028:
        case 0x2029:
            rtf += QStringLiteral("\\par ");
            break;
        case u'\t':
            rtf += QStringLiteral("\\tab ");
            break;
        case u' ':
            if (i > 0 && text.at(i - 1) == QChar(rtfNonBreakingHyphen))
                rtf += rtfSpaceAfterSymbol;
            else
                rtf += c;
            break;
        default:
            EscapeChar(c, rtf);
        }
    }
    return rtf;
}

void RtfWriter::write(const QString& text)
{
    if (text.contains(QLatin1String("\\pard"))) {
        m_AlignmentReset = true;
    } else if (m_AlignmentReset && !text.startsWith(QLatin1String("\\par"))) {
        // Text of a paragraph that follows "\pard" without a state of its
        // own keeps the alignment of the state in force.
        m_AlignmentReset = false;
        if (m_LastState != nullptr && m_LastState->m_Alignment != 0 && m_LastState->m_Alignment != 1)
            m_Body += rtfAlignmentWord(m_LastState->m_Alignment) + QLatin1Char(' ');
    }
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            m_Body += QStringLiteral("\\par ");
        else if (c == QLatin1Char(' ') && m_HyphenEnds)
            m_Body += rtfSpaceAfterSymbol;
        else if (c != QLatin1Char('\n'))
            EscapeChar(c, m_Body);
        if (c != QLatin1Char('\n'))
            m_HyphenEnds = c == QChar(rtfNonBreakingHyphen);
    }
}

QString RtfWriter::getText()
{
    return m_Result;
}
