/*
 * Low-level scanning of RTF text held in a QString, shared by the readers of its groups. The
 * functions that take a position clamp it into the text first and then advance it in place, so a
 * caller continues where the last call stopped. RtfParseCommand splits a control word from its
 * number, and the group walk builds on it to skip a group or to pick the bullet out of one.
 */
#include "annotation/RtfModule.h"

#include <algorithm>
#include <limits>

#include "Kernel/Numbers.h"
#include "annotation/RtfState.h"

namespace {

// A character of a control word's number: a digit, "." or "-", each tested
// by itself, so that a "-" is taken anywhere in the run.
bool rtfIsNumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-');
}

int rtfHexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number of a control word: truncated toward zero, 0 when it does not
// convert, held inside the int range so that the arithmetic on it stays
// defined.
int rtfNumber(const QString& digits)
{
    // A word without digits counts as 1, so "\b" reads as 1 and "\b0" as 0.
    if (digits.isEmpty())
        return 1;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return 0;
    return SaturatedInt(value);
}

// The group walk of RtfIgnoreGroup and RtfParseBulletCommand.
void rtfWalkGroup(const QString& text, int& pos, RtfState* bulletState)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    // The group's opening brace is already behind pos, and the matching closing brace is left for
    // the caller to read.
    int depth = 1;
    while (pos < end) {
        const QChar c = text.at(pos++);
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            if (--depth == 0) {
                --pos;
                return;
            }
        } else if (c == QLatin1Char('\\')) {
            const int backslash = pos - 1;
            QString word;
            int number = 1;
            // Parsing the command also consumes an escaped brace or backslash, so "\}" does not
            // change the depth.
            RtfModule::RtfParseCommand(text, pos, word, number);
            if (bulletState != nullptr) {
                if (word.compare(QLatin1String("pntxtb"), Qt::CaseInsensitive) == 0)
                    bulletState->m_Bullet = number;
            } else if (word.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0) {
                // The space ends the control word and is not part of the data. The data is jumped
                // over because braces in it must not be counted.
                if (pos < end && text.at(pos) == QLatin1Char(' '))
                    ++pos;
                RtfModule::RtfSkipBinary(text, pos, number);
            } else if (word.compare(QLatin1String("pn"), Qt::CaseInsensitive) == 0) {
                // Back on the backslash, so that the caller reads this word itself; pos is then
                // not at a closing brace.
                pos = backslash;
                return;
            }
        }
    }
}

} // namespace

void RtfModule::RtfParseCommand(const QString& text, int& pos, QString& word, int& number)
{
    word.clear();
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    if (pos >= end) {
        number = 1;
        return;
    }
    const QChar first = text.at(pos++);
    if (first == QLatin1Char('\'')) {
        word = QStringLiteral("'");
        int value = 0;
        // "e9" gives 14 * 16 + 9 = 233. A character that is no hex digit makes the value 0, yet
        // both places are consumed.
        for (int i = 0; i < 2 && pos + i < end; ++i) {
            const int digit = rtfHexValue(text.at(pos + i));
            if (digit < 0) {
                value = 0;
                break;
            }
            value = value * 16 + digit;
        }
        number = value;
        pos = std::min(pos + 2, end);
        return;
    }
    if (!first.isLetter()) {
        // For a control symbol number keeps the caller's value, which is why callers set it to 1
        // beforehand.
        word = first;
        return;
    }
    const int start = pos - 1;
    while (pos < end && text.at(pos).isLetter())
        ++pos;
    // The case is kept, and a space after the word or number stays unread; callers deal with both.
    word = text.mid(start, pos - start);
    const int digitsStart = pos;
    while (pos < end && rtfIsNumberChar(text.at(pos)))
        ++pos;
    number = rtfNumber(text.mid(digitsStart, pos - digitsStart));
}

void RtfModule::RtfIgnoreCommand(const QString& text, int& pos)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    // Braces are not counted: in "a{b}c}" the scan stops right after b.
    while (pos < end && text.at(pos) != QLatin1Char('}'))
        ++pos;
}

void RtfModule::RtfIgnoreGroup(const QString& text, int& pos)
{
    rtfWalkGroup(text, pos, nullptr);
}

void RtfModule::RtfParseBulletCommand(const QString& text, int& pos, RtfState* state)
{
    // A null state would switch rtfWalkGroup to skipping, so a throwaway state keeps it in bullet
    // mode.
    RtfState unused;
    rtfWalkGroup(text, pos, state != nullptr ? state : &unused);
}

QString RtfModule::RtfParseLabel(const QString& text, int& pos)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    const int start = pos;
    while (pos < end) {
        const QChar c = text.at(pos);
        // The semicolon is consumed but not returned, while a backslash or brace stays unread:
        // "Arial;}" gives "Arial" and leaves pos on the brace.
        if (c == QLatin1Char(';')) {
            ++pos;
            return text.mid(start, pos - 1 - start);
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            break;
        ++pos;
    }
    return text.mid(start, pos - start);
}

bool RtfModule::RtfIsAlpha(const QString& s)
{
    // True for an empty string as well.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

bool RtfModule::RtfIsNumeric(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A "-" counts only in first place; the number of dots is not checked, so "1.2.3" passes,
        // as does an empty string.
        if (!c.isDigit() && c != QLatin1Char('.') && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

void RtfModule::RtfSkipBinary(const QString& text, int& pos, int count)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    if (count > 0)
        pos = count >= end - pos ? end : pos + count;
}

int RtfModule::RtfTextEnd(const QString& text)
{
    // Positions are int, so text beyond the int range is not scanned.
    return static_cast<int>(std::min<qsizetype>(text.size(), std::numeric_limits<int>::max()));
}
