/*
 * Holds the numbered font entries of one RTF document in four parallel lists and translates
 * between them and the text of a font table. When reading, parse walks the group with the
 * RtfModule helpers and opens an entry at each font-number word. When writing, addFont derives
 * family and charset from the name and getString prints the entries in order. Lookups by number
 * use a hash of first positions, and getFont caches its answers until an entry is added or another
 * table is parsed.
 */
#include "annotation/RtfFont.h"

#include <algorithm>

#include <QFontDatabase>
#include <QGuiApplication>

#include "annotation/RtfModule.h"

namespace {

struct RtfFontRow
{
    QStringList words;
    QLatin1String family;
    int charset;
};

// Row order decides, since addFont stops at the first row with a matching word: a name containing
// both "Arial" and "Symbol" becomes fswiss with charset 77, not ftech with 2. Words match
// case-sensitively, anywhere in the name.
const QList<RtfFontRow>& rtfFontRows()
{
    static const QList<RtfFontRow> rows = {
        {{"Arial", "Helvetica", "Optima"}, QLatin1String("fswiss"), 77},
        {{"AmericanTypewriter", "Baskerville", "BigCaslon", "Cochin", "ComicSansMS", "Copperplate", "Didot",
          "Futura", "Geneva", "Georgia", "GillSans", "Herculanum", "LucidaGrande", "MarkerFelt", "Monaco",
          "Papyrus", "Trebuchet", "Verdana", "Zapfino"},
         QLatin1String("fnil"),
         77},
        {{"HiraKakuPro", "HiraMaruPro", "HiraMinPro", "Osaka"}, QLatin1String("fnil"), 78},
        {{"DFKaiShu-SB-Estd-BF", "Taipei", "LiGothicMed", "LiSungLight"}, QLatin1String("fnil"), 79},
        {{"JCkg", "JCHEadA", "JCsmPC", "JCfg", "Seoul", "AppleGothic", "AppleMyungjo"}, QLatin1String("fnil"), 80},
        {{"SIL-FangSong-Reg-Jian", "Beijing", "SIL-Hei-Med-Jian", "SIL-Kai-Reg-Jian", "SIL-Song-Reg-Jian",
          "STFangsong", "STHeiti", "STXihei", "STKaiti", "STSong"},
         QLatin1String("fnil"),
         102},
        {{"BrushScriptMT"}, QLatin1String("fscript"), 77},
        {{"Courier"}, QLatin1String("fmodern"), 77},
        {{"Symbol"}, QLatin1String("ftech"), 2},
        {{"Times"}, QLatin1String("froman"), 77},
    };
    return rows;
}

bool rtfIsFamilyWord(const QString& word)
{
    static const QStringList families = {"froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech", "fnil"};
    return families.contains(word);
}

// Whether family is installed. Without a GUI application there is no font
// database to ask (a command-line tool, a fuzz run): nothing is installed.
bool rtfHasFamily(const QString& family)
{
    if (family.isEmpty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QFontDatabase::hasFamily(family);
}

// An unknown word, such as the single space parse stores until it reads a family word, gives an
// empty string, which rtfHasFamily answers with false.
QString rtfSubstituteFamily(const QString& familyWord)
{
    static const QHash<QString, QString> substitutes = {
        {"froman", "Times"},  {"fswiss", "Helvetica"}, {"fmodern", "Courier"}, {"fscript", "Script"},
        {"fdecor", "Zapf Chancery"}, {"ftech", "Symbol"}, {"fnil", "Geneva"},
    };
    return substitutes.value(familyWord);
}

// A name as the table may hold it: a ";" would end the entry, a backslash or
// brace start RTF, a "<" end the page file's element early, and control
// characters are no part of a name.
QString rtfTableName(const QString& name)
{
    // Only the written copy is stripped; m_Names keeps the name as given, so getId still finds it.
    QString written = name;
    written.removeIf([](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')
               || c == QLatin1Char('<') || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    return written;
}

} // namespace

RtfFont::RtfFont() = default;

// The lists grow only here, by one item each, so that a position is valid in all four.
void RtfFont::append(int number, int charset, const QString& family, const QString& name)
{
    m_Charsets.append(charset);
    m_Families.append(family);
    m_Numbers.append(number);
    m_Names.append(name);
    // A later entry with a repeated number is still written by getString, but lookups by number do
    // not reach it.
    if (!m_FirstByNumber.contains(number))
        m_FirstByNumber.insert(number, static_cast<int>(m_Numbers.size()) - 1);
    // getFont may have cached "System" for a number that had no entry until now.
    m_Drawn.clear();
}

void RtfFont::addFont(const QString& name)
{
    // The name table is Latin-1: other characters match none of its words.
    const QString latin1 = QString::fromLatin1(name.toLatin1());
    QString family = QStringLiteral("fnil");
    int charset = 0;
    bool found = false;
    for (const RtfFontRow& row : rtfFontRows()) {
        for (const QString& word : row.words) {
            if (latin1.contains(word)) {
                family = row.family;
                charset = row.charset;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    // The first font of an empty table gets number 1. An equal name is not looked for here; getId
    // tells whether there is one.
    append(count() + 1, charset, family, name);
}

int RtfFont::count() const
{
    return static_cast<int>(m_Names.size());
}

int RtfFont::getId(const QString& name) const
{
    const qsizetype at = m_Names.indexOf(name);
    return at < 0 ? -1 : m_Numbers.at(at);
}

int RtfFont::positionOf(int number) const
{
    return m_FirstByNumber.value(number, -1);
}

// An entry read without a charset word answers -1, the value parse gave it.
int RtfFont::getCharset(int number) const
{
    const int at = positionOf(number);
    return at < 0 ? 0 : m_Charsets.at(at);
}

QString RtfFont::getFont(int number) const
{
    const auto cached = m_Drawn.constFind(number);
    if (cached != m_Drawn.constEnd())
        return *cached;
    QString drawn = QStringLiteral("System");
    const int at = positionOf(number);
    if (at >= 0) {
        // A font the text names is kept as named, installed here or not: the
        // toolkit draws a family it lacks with the nearest one it has, and
        // the name goes back into the text when it is written again. Only an
        // entry without a name gets the family word's stand-in.
        const QString name = m_Names.at(at).trimmed();
        if (!name.isEmpty()) {
            drawn = name;
        } else {
            // A nameless fswiss entry becomes Helvetica when that is installed and stays "System"
            // otherwise.
            const QString substitute = rtfSubstituteFamily(m_Families.at(at));
            if (rtfHasFamily(substitute))
                drawn = substitute;
        }
    }
    m_Drawn.insert(number, drawn);
    return drawn;
}

QString RtfFont::getString() const
{
    QString table = QStringLiteral("{\\fonttbl");
    // "Times New Roman", added to an empty table, comes out as {\f1\fcharset77\froman Times New
    // Roman;}. A charset of 0 or -1 is left out.
    for (int i = 0; i < count(); ++i) {
        table += QStringLiteral("{\\f") + QString::number(m_Numbers.at(i));
        if (m_Charsets.at(i) > 0)
            table += QStringLiteral("\\fcharset") + QString::number(m_Charsets.at(i));
        if (!m_Families.at(i).isEmpty())
            table += QLatin1Char('\\') + m_Families.at(i);
        table += QLatin1Char(' ') + rtfTableName(m_Names.at(i)) + QStringLiteral(";}");
    }
    table += QLatin1Char('}');
    return table;
}

int RtfFont::parse(const QString& text, int& pos)
{
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    m_Drawn.clear();
    // The table's opening brace was read before the call, so the walk starts one level deep; an
    // entry's own braces make two.
    int level = 1;
    int current = -1;
    while (pos < end) {
        const QChar c = text.at(pos++);
        if (c == QLatin1Char('\\')) {
            QString word;
            int number = 1;
            RtfModule::RtfParseCommand(text, pos, word, number);
            word = word.toLower();
            if (word == QLatin1String("f")) {
                // The font-number word begins the entry, not a brace, so entries without braces of
                // their own are read too. Charset -1 and the single spaces stand until the entry
                // states its values.
                append(number, -1, QStringLiteral(" "), QStringLiteral(" "));
                current = count() - 1;
            } else if (current >= 0 && word == QLatin1String("fcharset")) {
                m_Charsets[current] = number;
            } else if (current >= 0 && rtfIsFamilyWord(word)) {
                m_Families[current] = word;
            }
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(';')) {
            // passed over
        } else if (c == QLatin1Char('{')) {
            // Groups nested inside an entry are skipped. RtfIgnoreGroup stops at the closing brace
            // without consuming it, so the next pass lowers the level again.
            if (++level > 2)
                RtfModule::RtfIgnoreGroup(text, pos);
        } else if (c == QLatin1Char('}')) {
            --level;
        } else {
            // Stepping back puts c into the label. RtfParseLabel does not stop at c, so the loop
            // always advances. A blank label read before the family word is replaced by the name
            // after it.
            --pos;
            const QString label = RtfModule::RtfParseLabel(text, pos).trimmed();
            if (current >= 0)
                m_Names[current] = label;
        }
        if (level == 0) {
            --pos;
            return 1;
        }
    }
    return 0;
}
