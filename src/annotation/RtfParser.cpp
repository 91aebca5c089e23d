/*
 * Walks the RTF text with a single cursor and turns it into calls on a sink. The main loop handles
 * braces and plain characters itself and passes control words to DoCommand, which changes the
 * state on top of a stack, writes text, or lets a table reader or skipper move the same cursor on.
 * The group skipper and the style-table reader leave the closing brace unread, so that the loop
 * pops the state which the opening brace pushed. Style entries are stored as they are read and
 * replayed through DoCommand later, so font, colour and style tables must come before the words
 * that refer to them.
 */
#include "annotation/RtfParser.h"

#include <algorithm>

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QTime>

#include "annotation/RtfColor.h"
#include "annotation/RtfFont.h"
#include "annotation/RtfModule.h"
#include "annotation/RtfState.h"
#include "annotation/RtfStyleSheet.h"
#include "annotation/RtfTarget.h"

namespace {

// Based-on chains longer than any real style table are cut here.
constexpr int rtfLongestStyleChain = 32;

// Destinations whose content is never shown.
bool rtfIsSkippedGroup(const QString& word)
{
    // A word listed here drops the rest of its group from that point on; whatever the group held
    // before the word has already been handled.
    static const QSet<QString> skipped = {
        "macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap", "header",  "headerl", "headerr", "headerf",
        "footer",  "footerl",    "footerr",   "footerf",  "field",   "xe",      "tc",      "object",
    };
    return skipped.contains(word);
}

// Control words that stand for one character.
QString rtfSymbol(const QString& word)
{
    // A backslash before a line break counts as a paragraph end. Before CR LF it gives one break,
    // not two: the CR is the symbol, and the main loop drops the LF that follows.
    static const QHash<QString, QString> symbols = {
        {"tab", QString(QChar(0x0009))},      {"emdash", QString(QChar(0x2014))},
        {"endash", QString(QChar(0x2013))},   {"bullet", QString(QChar(0x2022))},
        {"lquote", QString(QChar(0x2018))},   {"rquote", QString(QChar(0x2019))},
        {"ldblquote", QString(QChar(0x201c))}, {"rdblquote", QString(QChar(0x201d))},
        {"{", QStringLiteral("{")},           {"}", QStringLiteral("}")},
        {"\\", QStringLiteral("\\")},         {"par", QStringLiteral("\r\n")},
        {"\n", QStringLiteral("\r\n")},       {"\r", QStringLiteral("\r\n")},
        {QString(QChar(0x0003)), QStringLiteral("\r\n")},
    };
    // An unlisted word gives an empty string, which DoCommand takes to mean "not a symbol", so no
    // entry may map to empty text.
    return symbols.value(word);
}

// The non-breaking hyphen "\_" as the text shows it: U+2011 where the font
// (or a fallback the font database offers for it) draws that character, a
// plain hyphen where none does, so that it never shows as a missing glyph.
QString rtfShownNonBreakingHyphen(const QString& fontName)
{
    constexpr char32_t hyphen = 0x2011;
    if (QFontMetrics(QFont(fontName)).inFontUcs4(hyphen))
        return QString(QChar(hyphen));
    return QStringLiteral("-");
}

// A word without a number arrives as 1, so "\b" switches on and "\b0" switches off; any other
// number, as in "\b2", also counts as off.
int rtfFlag(int number)
{
    return number == 1 ? 1 : 0;
}

} // namespace

RtfParser::RtfParser() = default;

RtfParser::~RtfParser()
{
    // States are still on the stack after a normal parse, since the outermost one is not popped.
    // The target is not owned and is left alone.
    qDeleteAll(m_States);
    qDeleteAll(m_StyleSheets);
    delete m_ColorTable;
    delete m_FontTable;
}

// Null until the first opening brace. From then on the stack keeps at least one state, because
// parse does not pop the last.
RtfState* RtfParser::top() const
{
    return m_States.isEmpty() ? nullptr : m_States.last();
}

void RtfParser::sendState()
{
    // The sink takes over what it is given, so it gets a clone; handing it the stack's own state
    // would lead to a double delete.
    if (RtfState* state = top())
        m_Target->setState(state->Clone(), true);
}

void RtfParser::send(const QString& text)
{
    m_Target->write(text);
}

void RtfParser::parse(const QString& text, int start, RtfTarget* target)
{
    if (target == nullptr)
        return;
    m_Text = text;
    m_End = RtfModule::RtfTextEnd(m_Text);
    // Holding the start between 0 and the end keeps the reads with at() in range: a start of -5
    // reads from 0, and one past the end reads nothing.
    m_Pos = std::clamp(start, 0, m_End);
    m_Target = target;
    m_UnicodeSkip = 1;
    if (m_Target->PreProcess() == 0)
        return;

    while (m_Pos < m_End) {
        const QChar c = m_Text.at(m_Pos++);
        switch (c.unicode()) {
        case 0x0000:
        case 0x0003:
        case u'\n':
        case u'\r':
            break;
        case u'{':
            // The inner group starts from a copy of the enclosing formatting, so its changes
            // vanish with it. Nothing is sent here, as the formatting in force has not changed.
            m_States.append(m_States.isEmpty() ? new RtfState : top()->Clone());
            break;
        case u'}': {
            if (m_States.isEmpty())
                return;
            // The outermost state stays, so that text and words after the last brace still have a
            // state to work with.
            if (m_States.size() == 1)
                break;
            RtfState* closed = m_States.takeLast();
            // Read before the delete, because the state is gone by the time the enclosing one
            // takes the number over.
            const int bullet = closed->m_Bullet;
            delete closed;
            // A bullet marked inside a group holds for the enclosing one.
            if (bullet != -1)
                top()->m_Bullet = bullet;
            // The sink still has the formatting of the closed group and must be told to return to
            // the enclosing one.
            sendState();
            break;
        }
        case u'\\': {
            QString word;
            int number = 1;
            RtfModule::RtfParseCommand(m_Text, m_Pos, word, number);
            word = word.toLower();
            // One space after a control word is its delimiter, not text: "\b x" writes "x", while
            // "\b  x" writes " x".
            if (m_Pos < m_End && m_Text.at(m_Pos) == QLatin1Char(' '))
                ++m_Pos;
            // Raw data may contain braces and backslashes, so it must be jumped over before the
            // loop sees it. The delimiter space is not part of the count: for "\bin3 a}b" the
            // space goes first, then the three characters "a}b".
            if (word == QLatin1String("bin"))
                RtfModule::RtfSkipBinary(m_Text, m_Pos, number);
            else
                DoCommand(word, number);
            break;
        }
        default:
            send(QString(c));
        }
    }
    m_Target->PostProcess();
}

// Called by parse and, for style entries, by RtfStyleSheet::Apply, whose words keep their original
// case; hence the second lower-casing. Branches that read further move m_Pos, so the caller must
// not hold on to an earlier cursor value.
void RtfParser::DoCommand(const QString& command, int number)
{
    // The pointer stays valid throughout, even across the nested calls made by ApplyStyle, because
    // only parse pushes and pops states.
    RtfState* state = top();
    if (state == nullptr)
        return;
    const QString word = command.toLower();

    const QString symbol = rtfSymbol(word);
    if (!symbol.isEmpty()) {
        send(symbol);
    } else if (word == QLatin1String("_")) {
        send(rtfShownNonBreakingHyphen(state->m_FontName));
    } else if (word == QLatin1String("'")) {
        send(state->Decode(number));
    } else if (word == QLatin1String("u")) {
        send(RtfState::DecodeUnicode(number));
        // The substitutes for readers without Unicode follow, each a control
        // word, an escape or one plain character ("\u8212?", as most
        // writers put it); our reader has the character already. A group
        // boundary ends them early.
        for (int left = m_UnicodeSkip; left > 0 && m_Pos < m_End; --left) {
            const QChar next = m_Text.at(m_Pos);
            if (next == QLatin1Char('{') || next == QLatin1Char('}'))
                break;
            ++m_Pos;
            // Line breaks in RTF text are not text.
            if (next == QLatin1Char('\r') || next == QLatin1Char('\n')) {
                // Cancels the loop's own decrement, so a line break does not use up a substitute.
                ++left;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                QString substitute;
                int ignored = 1;
                RtfModule::RtfParseCommand(m_Text, m_Pos, substitute, ignored);
            }
        }
    } else if (word == QLatin1String("uc")) {
        m_UnicodeSkip = std::clamp(number, 0, 16);
    } else if (word == QLatin1String("chdate") || word == QLatin1String("chdpl") || word == QLatin1String("chdpa")) {
        send(QDate::currentDate().toString(Qt::TextDate));
    } else if (word == QLatin1String("chtime")) {
        send(QTime::currentTime().toString(Qt::TextDate));
    } else if (word == QLatin1String("rtf")) {
        m_Version = number;
    } else if (word == QLatin1String("ansi") || word == QLatin1String("pc") || word == QLatin1String("pca")
               || word == QLatin1String("mac") || word == QLatin1String("deflang")) {
        state->setEncoding(word, 0);
    } else if (word == QLatin1String("ansicpg")) {
        state->setEncoding(word, number);
    } else if (word == QLatin1String("deff")) {
        m_DefaultFont = number;
    } else if (word == QLatin1String("fonttbl")) {
        delete m_FontTable;
        m_FontTable = new RtfFont;
        // On a result of 0 the table is dropped, and later "\f" words then change nothing.
        if (m_FontTable->parse(m_Text, m_Pos) == 0) {
            delete m_FontTable;
            m_FontTable = nullptr;
        } else {
            const QString name = m_FontTable->getFont(m_DefaultFont);
            if (!name.isEmpty())
                state->m_FontName = name;
        }
    } else if (word == QLatin1String("colortbl")) {
        delete m_ColorTable;
        m_ColorTable = new RtfColor;
        m_ColorTable->parse(m_Text, m_Pos);
    } else if (word == QLatin1String("stylesheet")) {
        ParseStyleSheet();
    } else if (word == QLatin1String("s")) {
        ApplyStyle(number);
    } else if (word == QLatin1String("info")) {
        RtfModule::RtfIgnoreGroup(m_Text, m_Pos);
    } else if (rtfIsSkippedGroup(word) || word == QLatin1String("*")) {
        // After "\*" the skipper may halt at a "\pn" word, which parse then reads as the next
        // command; that is how a bullet group marked as ignorable is still understood.
        RtfModule::RtfIgnoreGroup(m_Text, m_Pos);
        return;
    } else if (word == QLatin1String("pn")) {
        RtfModule::RtfParseBulletCommand(m_Text, m_Pos, state);
    } else if (word == QLatin1String("pntext")) {
        // The group holds the bullet as ready-made text for readers without bullet support, so it
        // is not written.
        RtfModule::RtfIgnoreCommand(m_Text, m_Pos);
        return;
    } else if (word == QLatin1String("pard")) {
        // Only paragraph settings go back to their defaults; bold, font and colour carry on into
        // the next paragraph.
        state->m_Alignment = 1;
        state->m_Bullet = -1;
    } else if (word == QLatin1String("ql")) {
        state->m_Alignment = 1;
    } else if (word == QLatin1String("qr")) {
        state->m_Alignment = 2;
    } else if (word == QLatin1String("qj")) {
        state->m_Alignment = 8;
    } else if (word == QLatin1String("qc")) {
        state->m_Alignment = 4;
    } else if (word == QLatin1String("f") || word == QLatin1String("pnf")) {
        if (m_FontTable == nullptr)
            return;
        state->m_FontName = m_FontTable->getFont(number);
        // The font also decides how later hexadecimal escapes are decoded, so name and charset
        // must change together.
        state->setEncoding(QStringLiteral("fcharset"), m_FontTable->getCharset(number));
    } else if (word == QLatin1String("fs")) {
        // RTF gives sizes in half points: "\fs25" becomes 12.5.
        state->m_FontSize = number / 2.0;
    } else if (word == QLatin1String("expnd")) {
        state->m_Spacing = number / 4;
    } else if (word == QLatin1String("b")) {
        state->m_Bold = rtfFlag(number);
    } else if (word == QLatin1String("i")) {
        state->m_Italic = rtfFlag(number);
    } else if (word == QLatin1String("ul")) {
        state->m_Underline = rtfFlag(number);
    } else if (word == QLatin1String("uld") || word == QLatin1String("uldb") || word == QLatin1String("ulw")) {
        state->m_Underline = 1;
    } else if (word == QLatin1String("ulnone")) {
        state->m_Underline = 0;
    } else if (word == QLatin1String("outl")) {
        state->m_Outline = rtfFlag(number);
    } else if (word == QLatin1String("shad")) {
        state->m_Shadow = rtfFlag(number);
    } else if (word == QLatin1String("caps")) {
        state->m_Caps = rtfFlag(number);
    } else if (word == QLatin1String("smcaps")) {
        state->m_SmallCaps = rtfFlag(number);
    } else if (word == QLatin1String("plain")) {
        state->setPlain();
    } else if (word == QLatin1String("cf")) {
        state->m_Color = m_ColorTable != nullptr ? m_ColorTable->getColor(number) : QColor(0, 0, 0);
    } else if (word == QLatin1String("cb")) {
        state->m_Background = m_ColorTable != nullptr ? m_ColorTable->getColor(number) : QColor(0, 0, 0);
    } else {
        // An unknown word changes nothing, so no state is sent for it.
        return;
    }
    // Symbols, escapes and table words come here too, so the sink may receive a state equal to the
    // one it has.
    sendState();
}

// Based-on styles run first so that the entry's own words override them. With 3 based on 1 and 1
// based on 3, the call for 3 reaches 1, which asks for 3 again and is refused; then the words of 1
// run, followed by those of 3. An unknown number does nothing, and of two entries with the same
// number the first wins.
void RtfParser::ApplyStyle(int number)
{
    const auto entry = std::find_if(m_StyleSheets.cbegin(), m_StyleSheets.cend(),
                                    [number](const RtfStyleSheet* sheet) { return sheet->m_Number == number; });
    if (entry == m_StyleSheets.cend())
        return;
    // A style met again while it is being applied closes a based-on cycle;
    // a chain longer than any real table is cut.
    if (m_StylesApplying.contains(number) || m_StylesApplying.size() >= rtfLongestStyleChain)
        return;
    const RtfStyleSheet* sheet = *entry;
    m_StylesApplying.insert(number);
    if (sheet->m_BasedOn != RtfStyleSheet::eNoStyle && sheet->m_BasedOn != sheet->m_Number)
        ApplyStyle(sheet->m_BasedOn);
    sheet->Apply(this);
    m_StylesApplying.remove(number);
}

void RtfParser::ParseStyleSheet()
{
    // The table's own opening brace has already been read. Each entry consumes its braces in
    // RtfStyleSheet::parse, so the next closing brace seen here ends the table.
    int depth = 1;
    while (m_Pos < m_End) {
        const QChar c = m_Text.at(m_Pos++);
        if (c == QLatin1Char('{')) {
            auto* sheet = new RtfStyleSheet;
            sheet->parse(m_Text, m_Pos);
            m_StyleSheets.append(sheet);
        } else if (c == QLatin1Char('}')) {
            if (--depth == 0) {
                // Puts the brace back for the main loop, which must see it to pop the state of the
                // table's group.
                --m_Pos;
                return;
            }
        }
    }
}
