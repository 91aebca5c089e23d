/*
 * Turns one style-table group into two parallel lists, words and numbers, and plays them back
 * through the reader. For "{\s2\sbasedon1\fs28 Title;}" parse stores number 2, base 1, the single
 * word "fs" with 28, and the name "Title". The base is only recorded here; RtfParser::ApplyStyle
 * follows it.
 */
#include "annotation/RtfStyleSheet.h"

#include <algorithm>

#include "annotation/RtfModule.h"
#include "annotation/RtfParser.h"

RtfStyleSheet::RtfStyleSheet() = default;

RtfStyleSheet::~RtfStyleSheet() = default;

void RtfStyleSheet::parse(const QString& text, int& pos)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    int depth = 1;
    while (depth > 0 && pos < end) {
        const QChar c = text.at(pos++);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            --depth;
        } else if (c == QLatin1Char('\\')) {
            QString word;
            int number = 1;
            RtfModule::RtfParseCommand(text, pos, word, number);
            // Compared in any case, as the reader compares words: a style
            // word kept as a command would select a style from inside one.
            const QString lower = word.toLower();
            if (lower == QLatin1String("s")) {
                m_Number = number;
            } else if (lower == QLatin1String("sbasedon")) {
                m_BasedOn = number;
            } else if (lower == QLatin1String("snext")) {
                // the style after a paragraph break plays no part here
            } else if (lower == QLatin1String("*")) {
                // The skipper leaves the closing brace, which this loop then reads to lower the
                // depth.
                RtfModule::RtfIgnoreGroup(text, pos);
            } else {
                // Both lists grow together, as Apply reads them with one index.
                m_Commands.append(word);
                m_Values.append(number);
            }
        } else {
            // The character just read is the first of the name, so the cursor steps back to let
            // the label include it.
            --pos;
            m_Name = RtfModule::RtfParseLabel(text, pos);
        }
    }
}

void RtfStyleSheet::Apply(RtfParser* parser) const
{
    if (parser == nullptr)
        return;
    for (qsizetype i = 0; i < m_Commands.size(); ++i)
        parser->DoCommand(m_Commands.at(i), m_Values.at(i));
}
