/*
 * Translates an album's automatic page-flip settings between the texts kept in the document and
 * the integers the options dialog works with. Editing reads the texts into codes, lets the host
 * ask the user about copies of them, and writes texts back only after an accepted change. Two
 * constant tables serve both directions of the translation, so a new choice needs just one new
 * row.
 */
#include "filecommands/COptions.h"

#include <cstddef>

#include <QString>

#include "document/CFlipdoc.h"

namespace {

struct TextCode
{
    const char* m_Text;
    int m_Code;
};

// The texts the album keeps and their codes in the options dialog.
constexpr TextCode optionDirections[] = {{"manual", 0}, {"forward", 1}, {"backward", 2}};
constexpr TextCode optionEndActions[] = {{"stop", 0}, {"repeat", 1}, {"reverse", 2}};

// Compared exactly: "Forward" is another text, read as the fallback.
template <std::size_t N>
int codeOf(const TextCode (&table)[N], const QString& text, int fallback)
{
    for (const TextCode& entry : table) {
        if (text == QLatin1String(entry.m_Text))
            return entry.m_Code;
    }
    return fallback;
}

template <std::size_t N>
QString textOf(const TextCode (&table)[N], int code, const char* fallback)
{
    for (const TextCode& entry : table) {
        if (code == entry.m_Code)
            return QLatin1String(entry.m_Text);
    }
    return QLatin1String(fallback);
}

// The decimal number the text starts with: the whole text when it is all
// digits (an empty text giving 0), else its leading digits; 0 without any.
int leadingNumber(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= QLatin1Char('0') && text.at(digits) <= QLatin1Char('9'))
        ++digits;
    // "3000ms" gives 3000. Digits too large for an int give 0, as toInt does on failure.
    return text.left(digits).toInt();
}

void replaceWhenDifferent(QString& setting, const QString& text)
{
    if (setting != text)
        setting = text;
}

} // namespace

void COptions::GetAutoFlipOpts(const CFlipdoc* doc, int& direction, int& endAction, int& interval)
{
    if (doc == nullptr)
        return;
    // Unknown texts read as code 1, "forward" here and "repeat" for the end action below.
    direction = codeOf(optionDirections, doc->m_AutoFlipDirection, 1);
    endAction = codeOf(optionEndActions, doc->m_AutoFlipAtEnd, 1);
    interval = leadingNumber(doc->m_AutoFlipInterval);
}

// A code outside its table is stored as "forward" or "reverse". The interval gets the suffix "ms",
// which leadingNumber drops again on reading.
void COptions::SaveAutoFlipOpts(CFlipdoc* doc, int direction, int endAction, int interval)
{
    if (doc == nullptr)
        return;
    replaceWhenDifferent(doc->m_AutoFlipDirection, textOf(optionDirections, direction, "forward"));
    replaceWhenDifferent(doc->m_AutoFlipAtEnd, textOf(optionEndActions, endAction, "reverse"));
    replaceWhenDifferent(doc->m_AutoFlipInterval, QString::asprintf("%dms", interval));
}

void COptions::EditAutoFlipOption(CFlipdoc* doc, CMainFrameImp::Host* host)
{
    if (doc == nullptr || host == nullptr)
        return;
    int direction = 1;
    int endAction = 1;
    int interval = 0;
    GetAutoFlipOpts(doc, direction, endAction, interval);
    int newDirection = direction;
    int newEndAction = endAction;
    int newInterval = interval;
    if (!host->AskAutoFlipOptions(newDirection, newEndAction, newInterval))
        return;
    // Leaving here keeps the stored texts exactly as they were; saving would also rewrite an
    // unrecognised "Forward" as "forward", or "3000" as "3000ms".
    if (newDirection == direction && newEndAction == endAction && newInterval == interval)
        return;
    SaveAutoFlipOpts(doc, newDirection, newEndAction, newInterval);
}
