/*
 * Holds one set of formatting values and turns escape numbers into text. The reader clones a state
 * for each nested group and for each hand-over to the sink, and changes fields directly or through
 * setPlain and setEncoding. The encoding chosen there decides what Decode returns later, so it has
 * to be set before the escapes it applies to.
 */
#include "annotation/RtfState.h"

namespace {

// Code pages an "ansicpg" word may name, with the encoding each selects.
struct RtfCodePage
{
    int codePage;
    int encoding;
};

// Of these rows only 1252 selects an encoding that Decode turns into text; after any other,
// hexadecimal escapes come out empty.
constexpr RtfCodePage rtfCodePages[] = {
    {1250, 1281}, {1251, 1282}, {1252, 1280}, {1253, 1283}, {1254, 1284}, {1255, 1285}, {1256, 1286},
    {1257, 1287}, {1258, 1288}, {1361, 1296}, {860, 1045},  {862, 1047},  {863, 1048},  {864, 1049},
    {865, 1050},  {866, 1051},  {874, 1053},  {932, 1056},  {936, 1057},  {949, 1058},  {950, 1059},
};

} // namespace

RtfState::RtfState() = default;

// Copies field by field because the copy constructor is deleted. A new field must be added here
// too, or nested groups and the sink would get its default.
RtfState* RtfState::Clone() const
{
    auto* copy = new RtfState;
    copy->m_Alignment = m_Alignment;
    copy->m_Background = m_Background;
    copy->m_Bold = m_Bold;
    copy->m_Caps = m_Caps;
    copy->m_Encoding = m_Encoding;
    copy->m_Spacing = m_Spacing;
    copy->m_FontName = m_FontName;
    copy->m_Color = m_Color;
    copy->m_Italic = m_Italic;
    copy->m_Outline = m_Outline;
    copy->m_Shadow = m_Shadow;
    copy->m_SmallCaps = m_SmallCaps;
    copy->m_FontSize = m_FontSize;
    copy->m_Underline = m_Underline;
    copy->m_Bullet = m_Bullet;
    return copy;
}

bool RtfState::isEqual(const RtfState* other) const
{
    if (other == nullptr)
        return false;
    // Sizes are compared exactly, which works for those the reader sets, as halves have an exact
    // double value.
    return m_FontName == other->m_FontName && m_FontSize == other->m_FontSize && m_Color == other->m_Color
           && m_Bold == other->m_Bold && m_Italic == other->m_Italic && m_Underline == other->m_Underline
           && m_Alignment == other->m_Alignment;
}

void RtfState::setPlain()
{
    m_Bold = 0;
    m_Caps = 0;
    m_Italic = 0;
    m_Outline = 0;
    m_Shadow = 0;
    m_SmallCaps = 0;
    m_Underline = 0;
    m_Spacing = 0.0;
    m_Color = QColor(0, 0, 0);
}

// An unknown word, code page or charset leaves the encoding as it was.
void RtfState::setEncoding(const QString& name, int number)
{
    const QString word = name.toLower();
    if (word == QLatin1String("mac")) {
        m_Encoding = eMacRoman;
    } else if (word == QLatin1String("ansi") || word == QLatin1String("pc") || word == QLatin1String("pca")) {
        m_Encoding = eWindowsLatin1;
    } else if (word == QLatin1String("ansicpg")) {
        for (const RtfCodePage& page : rtfCodePages) {
            if (page.codePage == number) {
                m_Encoding = page.encoding;
                break;
            }
        }
    } else if (word == QLatin1String("fcharset")) {
        if (number == 0)
            m_Encoding = eWindowsLatin1;
        else if (number == 77)
            m_Encoding = eMacRoman;
        else if (number == 136)
            m_Encoding = eBig5;
    }
}

QString RtfState::Decode(int byte) const
{
    if (m_Encoding != eWindowsLatin1)
        return QString();
    // "\'e9" arrives as 233 and gives U+00E9; the mask keeps the low eight bits.
    return QString(QChar(static_cast<char16_t>(byte & 0xff)));
}

QString RtfState::DecodeUnicode(int code)
{
    // The cast wraps modulo 65536: -10179 becomes 55357 (0xD83D), the first half of a surrogate
    // pair whose second half comes from the next escape.
    return QString(QChar(static_cast<char16_t>(static_cast<quint16>(code))));
}
