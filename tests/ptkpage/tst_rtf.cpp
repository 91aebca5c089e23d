/*
 * Checks the RTF code from single tokenizer calls up to whole documents. Reader tests pass literal
 * RTF through RtfParser into a RecordingTarget, whose call log shows which states and texts arrive
 * and in what order. Writer and converter tests drive the targets by hand: PreProcess, then a
 * setState before the text it applies to, then PostProcess, after which the result is read. The
 * last tests chain the two directions, so text exported by RtfWriter is parsed again into
 * RtfConverter and must come back unchanged. Most expected values are exact strings, so a change
 * of spacing or word order in the output fails here.
 */
#include "testsupport/TestSupport.h"

#include <memory>
#include <thread>

#include <QFontDatabase>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "annotation/RtfColor.h"
#include "annotation/RtfConverter.h"
#include "annotation/RtfFont.h"
#include "annotation/RtfModule.h"
#include "annotation/RtfParser.h"
#include "annotation/RtfState.h"
#include "annotation/RtfTarget.h"
#include "annotation/RtfWriter.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/RtfShownText.h"

namespace {

// The converter's fixed opening, compared character for character. An empty conversion must give
// exactly this followed by rtfTail, with no paragraph in between.
const QString rtfHead = QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\"/>"
                                       "<style type=\"text/css\">p, ul { margin-top:0px; margin-bottom:0px; }</style></head>"
                                       "<body style=\"font-size:13pt;font-family:MS Shell Dlg\">");
const QString rtfTail = QStringLiteral("</body></html>");
// Leaves its first brace open: the font table, colour table and body follow it, and the expected
// strings in writerExact supply the closing brace.
const QString rtfHeader = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033");

// Records every call a parse makes, in order; a state as the fields that
// matter to the reader's tests.
class RecordingTarget : public RtfTarget
{
public:
    RecordingTarget() = default;
    virtual ~RecordingTarget() = default;

    RecordingTarget(const RecordingTarget&) = delete;
    RecordingTarget& operator=(const RecordingTarget&) = delete;

    // Leaves no entry in m_Calls, so a call to it would not show in the expected lists.
    void Export(RtfTarget*) override {}
    // The "post" entry tells a parse that ran to its end from one that stopped early, as it does
    // for a document opening with "}".
    int PostProcess() override
    {
        m_Calls << QStringLiteral("post");
        return 1;
    }
    int PreProcess() override
    {
        m_Calls << QStringLiteral("pre");
        return 1;
    }
    // Takes ownership of the state, which is deleted on return. What later checks need is
    // therefore kept as text in m_Calls and as a clone in m_Last.
    void setState(RtfState* state, bool paragraph) override
    {
        std::unique_ptr<RtfState> owned(state);
        // A double passed to arg() prints in its shortest form, so 12.0 reads "12pt" and 11.5
        // reads "11.5pt". The expected lists rely on this.
        QString shown = QStringLiteral("state %1pt").arg(state->m_FontSize);
        if (state->m_Bold)
            shown += QStringLiteral(" bold");
        if (state->m_Italic)
            shown += QStringLiteral(" italic");
        // -1 stands for no bullet; other values, 0 included, are shown with their number.
        if (state->m_Bullet != -1)
            shown += QStringLiteral(" bullet%1").arg(state->m_Bullet);
        // Marks a call made with paragraph false. None of the expected lists contains "chars", so
        // a parser that passed false there would fail them.
        if (!paragraph)
            shown += QStringLiteral(" chars");
        m_Calls << shown;
        // The parameter dies with this call, so m_Last needs a copy of its own; reset() also frees
        // the clone of the call before.
        m_Last.reset(state->Clone());
    }
    void write(const QString& text) override
    {
        m_Calls << QStringLiteral("write ") + text;
        // Joins the pieces, since the parser writes text one character at a time. A paragraph end
        // shows up here as "\r\n".
        m_Text += text;
    }
    void setBullet() override { m_Calls << QStringLiteral("bullet"); }
    QString getText() override { return m_Text; }

    QStringList m_Calls;
    QString m_Text;
    // Null until the first setState, so a test may only read it after a parse that opened a group.
    std::unique_ptr<RtfState> m_Last;
};

// Returns a raw pointer meant to go straight into a setState call. The tests do not delete it
// afterwards, and fields not set here keep the defaults of RtfState.
RtfState* rtfState(const QString& font, double size)
{
    auto* state = new RtfState;
    state->m_FontName = font;
    state->m_FontSize = size;
    return state;
}

// What the editor's export makes of one run of plain text in one state.
QString rtfExport(const QString& text, const QString& font = QStringLiteral("Helvetica"))
{
    // The result is read only after PostProcess: the font table stands before the body in it, yet
    // fonts are numbered only as states arrive.
    RtfWriter writer;
    writer.PreProcess();
    writer.setState(rtfState(font, 12.0), true);
    writer.write(text);
    writer.PostProcess();
    return writer.m_Result;
}

// Needs no PreProcess or PostProcess around the parse, because the parser makes both calls on its
// target itself.
QString rtfConvert(const QString& rtf)
{
    RtfConverter converter;
    RtfParser().parse(rtf, 0, &converter);
    return converter.getText();
}

// Uses Qt's own HTML reader, so the converter's markup is judged by what a QTextDocument shows and
// not by its spelling.
QString rtfPlain(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data", one run per row.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    // Tokenizer
    void parseCommand_data();
    void parseCommand();
    void characterTests_data();
    void characterTests();
    void groupSkips();

    // Reader
    void readerCalls();
    void readerEscapes_data();
    void readerEscapes();
    void readerBullets();
    void readerStyles();
    void readerIsBounded_data();
    void readerIsBounded();

    // Tables
    void fontTable();
    void fontTableParse();
    void colourTable_data();
    void colourTable();
    void fontsKeepTheirNames();

    // Writer
    void writerExact();
    void writerEscapes_data();
    void writerEscapes();
    void writerFontNames();

    // Converter
    void converterFormat();
    void converterStartsAfreshWhenCleaned();
    void converterKeepsFontNames_data();
    void converterKeepsFontNames();

    // Together
    void roundTrip_data();
    void roundTrip();
    void readerDropsLoneHexAfterMacFont();
};

// ------------------------------------------------------------------ tokenizer

void TestRtf::parseCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("number");
    // The cursor ends on the delimiter and not past it. In "\par x" the space is at index 4 and
    // pos is 4, so swallowing that space is left to the caller.
    QTest::addColumn<int>("pos");

    // The cursor starts just after the backslash at 0; number starts at 77.
    QTest::newRow("word, space delimiter") << "\\par x" << "par" << 1 << 4;
    QTest::newRow("number 0, backslash delimiter") << "\\b0\\i" << "b" << 0 << 3;
    // A control symbol is one character that is not a letter. It takes no number, so the caller's
    // 77 survives, whereas a word without digits sets the number to 1.
    QTest::newRow("control symbol leaves the number") << "\\{a" << "{" << 77 << 2;
    // The two hexadecimal digits become the number: e9 is 14 * 16 + 9 = 233. The cursor ends on
    // the "z" at index 4.
    QTest::newRow("hexadecimal escape") << "\\'e9z" << "'" << 233 << 4;
    // Both characters are consumed even though neither is a digit, so the cursor still lands on
    // "q" and the number is 0.
    QTest::newRow("hexadecimal escape, no digits") << "\\'zzq" << "'" << 0 << 4;
    // Only one digit is left, so the value is that digit, 14, and the cursor stops at the text's
    // length, 3, without reading beyond it.
    QTest::newRow("hexadecimal escape cut by the end") << "\\'e" << "'" << 14 << 3;
    QTest::newRow("minus alone gives 0") << "\\fs-x" << "fs" << 0 << 4;
    QTest::newRow("negative") << "\\li-200 " << "li" << -200 << 7;
    // The fraction is consumed along with the number though only 24 is kept. Stopping at the point
    // would leave ".5" to be read as text.
    QTest::newRow("fraction truncated") << "\\fs24.5x" << "fs" << 24 << 7;
    QTest::newRow("word at the end") << "\\par" << "par" << 1 << 4;
    QTest::newRow("lone backslash") << "\\" << "" << 1 << 1;
    // Twenty digits start at index 4, so the cursor ends at 24. All of them are consumed although
    // the value was clamped long before.
    QTest::newRow("past int range, clamped") << "\\bin99999999999999999999 " << "bin" << 2147483647 << 24;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    QTest::newRow("below int range, clamped") << "\\fs-99999999999999 " << "fs" << int(-2147483647 - 1) << 18;
}

void TestRtf::parseCommand()
{
    QFETCH(QString, text);
    // The starting values differ from the expected ones where a change is due; the lone backslash
    // expects an empty word, so "old" must be cleared.
    QString word = QStringLiteral("old");
    int number = 77;
    int pos = 1;
    RtfModule::RtfParseCommand(text, pos, word, number);
    QTEST(word, "word");
    QTEST(number, "number");
    QTEST(pos, "pos");
}

void TestRtf::characterTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("numeric");

    // An empty text passes both tests, as there is no character to fail either. A caller that
    // needs at least one character must check for that itself.
    QTest::newRow("empty") << QString() << true << true;
    QTest::newRow("letters") << QStringLiteral("par") << true << false;
    // Letters and digits are judged by Unicode, not by ASCII range, here and in the row for digits
    // below.
    QTest::newRow("letters beyond ASCII") << QStringLiteral("\u00e9\u03b1\u0416") << true << false;
    QTest::newRow("letter then digit") << QStringLiteral("b0") << false << false;
    QTest::newRow("digits") << QStringLiteral("0123") << false << true;
    QTest::newRow("digits beyond ASCII") << QStringLiteral("\u0663\u0967") << false << true;
    QTest::newRow("fraction") << QStringLiteral("24.5") << false << true;
    QTest::newRow("leading minus") << QStringLiteral("-200") << false << true;
    // A minus counts as numeric in first place even with no digit after it, while "1-2" fails
    // because its minus stands further in.
    QTest::newRow("minus alone") << QStringLiteral("-") << false << true;
    QTest::newRow("inner minus") << QStringLiteral("1-2") << false << false;
    QTest::newRow("space") << QStringLiteral(" ") << false << false;
    QTest::newRow("symbol") << QStringLiteral("{") << false << false;
}

void TestRtf::characterTests()
{
    QFETCH(QString, text);
    QTEST(RtfModule::RtfIsAlpha(text), "alpha");
    QTEST(RtfModule::RtfIsNumeric(text), "numeric");
}

void TestRtf::groupSkips()
{
    // Nested groups and escaped braces do not end the skip.
    const QString nested = QStringLiteral("a{b}\\}c}d");
    // Starts inside a group whose opening brace is already read. "{b}" is balanced and "\}" is
    // text, so the skip stops on the brace at index 7 and leaves it for the caller.
    int pos = 0;
    RtfModule::RtfIgnoreGroup(nested, pos);
    QCOMPARE(pos, 7);

    // A bullet group stops it on the backslash of "\pn".
    const QString star = QStringLiteral("{\\*\\pn\\pnlvlblt}");
    // Index 3 is just after "\*". Since the cursor does not move, the caller can go on to read
    // "\pn" as a normal word.
    pos = 3;
    RtfModule::RtfIgnoreGroup(star, pos);
    QCOMPARE(pos, 3);

    RtfState state;
    // The inner group closes at index 21 and the brace at 22 ends the bullet group itself. The
    // cursor must rest on that one, so that the caller can close the group and restore its state.
    const QString bullet = QStringLiteral("\\pnlvlblt{\\pntxtb\\'B7}}rest");
    pos = 0;
    RtfModule::RtfParseBulletCommand(bullet, pos, &state);
    QCOMPARE(state.m_Bullet, 1);
    QCOMPARE(bullet.at(pos), QLatin1Char('}'));
    QCOMPARE(pos, 22);

    // The semicolon at index 10 ends the label and is consumed, leaving the cursor on the brace at
    // 11. The leading blank stays in the result.
    const QString label = QStringLiteral(" Times New;}");
    pos = 0;
    QCOMPARE(RtfModule::RtfParseLabel(label, pos), QStringLiteral(" Times New"));
    QCOMPARE(pos, 11);
}

// --------------------------------------------------------------------- reader

void TestRtf::readerCalls()
{
    RecordingTarget target;
    RtfParser().parse(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Nowhere;}}{\\colortbl;}ab\\par{\\b word}}"),
                      0, &target);
    // Closing the inner group brings back the state without bold after "word", but closing the
    // outermost one gives "post" and no further state. The space after "\b" is a delimiter and is
    // not written.
    QCOMPARE(target.m_Calls,
             QStringList({"pre", "state 12pt", "state 12pt", "state 12pt", "state 12pt", "state 12pt", "state 12pt",
                          "state 12pt", "write a", "write b", "write \r\n", "state 12pt", "state 12pt bold",
                          "write w", "write o", "write r", "write d", "state 12pt", "post"}));

    // Text before the first group is written with no state; a document that
    // opens with "}" stops at once.
    RecordingTarget before;
    RtfParser().parse(QStringLiteral("x\\b y{\\B2 z}"), 0, &before);
    // The "\b" before the group makes no call at all, and after "\B2" the state is still not bold.
    QCOMPARE(before.m_Calls, QStringList({"pre", "write x", "write y", "state 12pt", "write z", "post"}));
    RecordingTarget closing;
    RtfParser().parse(QStringLiteral("}{\\b a}"), 0, &closing);
    QCOMPARE(closing.m_Calls, QStringList({"pre"}));

    // Sizes in half points, spacing in quarter points, words in capitals.
    RecordingTarget sizes;
    // 23 half points are 11.5 points. -5 quarter points would be -1.25, but the fraction is
    // dropped and -1.0 is expected. m_Last still holds the group's state because the final brace
    // sends none.
    RtfParser().parse(QStringLiteral("{\\fs23\\expnd-5\\PAR}"), 0, &sizes);
    QCOMPARE(sizes.m_Last->m_FontSize, 11.5);
    QCOMPARE(sizes.m_Last->m_Spacing, -1.0);
    QCOMPARE(sizes.m_Text, QStringLiteral("\r\n"));
}

void TestRtf::readerEscapes_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("hex under ansi") << "{\\ansi \\'e9}" << QStringLiteral("\u00e9");
    // A hexadecimal escape yields a character only under "\ansi" with no other code page named. In
    // this row and the two after it the byte is dropped without a replacement character.
    QTest::newRow("hex under mac: nothing") << "{\\mac \\'e9}" << QString();
    QTest::newRow("hex without encoding word: nothing") << "{\\'e9}" << QString();
    QTest::newRow("code page 1251: nothing") << "{\\ansi\\ansicpg1251 \\'e9}" << QString();
    // 8364 is U+20AC. The escape after it is the substitute for readers without Unicode and counts
    // as one character, so it is dropped and only "x" follows.
    QTest::newRow("unicode drops its hex substitute") << "{\\mac \\u8364\\'80x}" << QStringLiteral("\u20acx");
    QTest::newRow("unicode drops a plain substitute") << "{\\u8364?x}" << QStringLiteral("\u20acx");
    QTest::newRow("two substitutes after uc2") << "{\\uc2\\u8364\\'80?x}" << QStringLiteral("\u20acx");
    QTest::newRow("no substitute after uc0") << "{\\uc0\\u8364 x}" << QStringLiteral("\u20acx");
    // The line break is neither written nor counted, so the substitute still to be dropped is the
    // "?" after it.
    QTest::newRow("a line break is no substitute") << "{\\u8364\r\n?x}" << QStringLiteral("\u20acx");
    // The closing brace cancels the substitute still owed. Without that, the "x" in the outer
    // group would be lost.
    QTest::newRow("a group end ends the substitutes") << "{{\\u8364}x}" << QStringLiteral("\u20acx");
    // Numbers above 32767 are written as signed 16-bit values: -3913 + 65536 = 61623, which is
    // U+F0B7.
    QTest::newRow("negative unicode") << "{\\u-3913\\'3f}" << QStringLiteral("\uf0b7");
    // One space after the symbol is taken as its delimiter, so neither the space before "a" nor
    // the one before the backslash reaches the text.
    QTest::newRow("escaped brace swallows a space") << "{\\{ a\\} \\\\}" << QStringLiteral("{a}\\");
    // Every installed font set the tests run with draws U+2011 (or offers a
    // fallback that does).
    QTest::newRow("non-breaking hyphen, swallowing a space") << "{a\\_b \\_ c\\_}"
                                                             << QStringLiteral("a\u2011b \u2011c\u2011");
    QTest::newRow("symbols") << "{\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab}"
                             << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d\t");
    // The "y" stands outside the inner "\*" group and is still dropped, because the field as a
    // whole shows nothing here.
    QTest::newRow("skipped destinations")
        << "{a{\\field{\\*\\fldinst x}y}{\\header h}{\\*\\generator g;}{\\pict{\\*\\x}{\\wmetafile8 01}}b}"
        << QStringLiteral("ab");
    // With no "\*" group or picture type word inside it, "\pict" alone does not start a skip, and
    // its data arrives as ordinary text.
    QTest::newRow("picture without a skipped word shows its data") << "{{\\pict 0a}}" << QStringLiteral("0a");
    QTest::newRow("characters beyond Latin 1 as they stand") << QStringLiteral("{\u65e5}") << QStringLiteral("\u65e5");
}

void TestRtf::readerEscapes()
{
    QFETCH(QString, rtf);
    RecordingTarget target;
    RtfParser().parse(rtf, 0, &target);
    QTEST(target.m_Text, "text");
}

void TestRtf::readerBullets()
{
    // The writer's bullet paragraph: the bullet text is dropped, the marker
    // holds until "\pard"; a "\pard" inside a group leaves the outer marker.
    RecordingTarget target;
    // "\pnlvlblt" sets the marker, while "\'B7" and "\tab" in the "\pntext" group must not reach
    // the text. The group around "b" works on its own copy of the state, so "c" has the bullet
    // again.
    RtfParser().parse(QStringLiteral("{\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent200"
                                     "{\\pntxtb\\'B7}}\\fi-200\\li200 a{\\pard b}c\\pard d}"),
                      0, &target);
    QCOMPARE(target.m_Text, QStringLiteral("abcd"));
    // The entry just before a write is the state in force for that character, which is why each
    // check looks one place back.
    const qsizetype a = target.m_Calls.indexOf(QStringLiteral("write a"));
    QCOMPARE(target.m_Calls.at(a - 1), QStringLiteral("state 12pt bullet1"));
    const qsizetype b = target.m_Calls.indexOf(QStringLiteral("write b"));
    QCOMPARE(target.m_Calls.at(b - 1), QStringLiteral("state 12pt"));
    const qsizetype c = target.m_Calls.indexOf(QStringLiteral("write c"));
    QCOMPARE(target.m_Calls.at(c - 1), QStringLiteral("state 12pt bullet1"));
    QCOMPARE(target.m_Last->m_Bullet, -1);
}

void TestRtf::readerStyles()
{
    // Entry 1 is based on 0: 0's words come first, then 1's, each with its
    // own state, then the one of "\s".
    RecordingTarget target;
    RtfParser().parse(QStringLiteral("{{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\sbasedon0\\b Strong;}}\\s1 x}"), 0,
                      &target);
    // Only the last five calls are compared, which leaves out those made while the groups open and
    // the stylesheet is read. "\fs20" is 20 half points, hence 10pt.
    QCOMPARE(target.m_Calls.mid(target.m_Calls.size() - 5),
             QStringList({"state 10pt", "state 10pt bold", "state 10pt bold", "write x", "post"}));
}

void TestRtf::readerIsBounded_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");

    // Stepping back would read characters a second time, so a negative count has to act as zero
    // and "b" is written once.
    QTest::newRow("negative bin never moves back") << "{a\\bin-5 b}" << "ab";
    QTest::newRow("negative bin in a skipped group") << "{{\\*\\x\\bin-9 }}b}" << "b";
    // Adding this count to the cursor would exceed int, so the skip must be limited by the
    // characters left. The closing brace is skipped too, and the parse still has to end with
    // "post".
    QTest::newRow("huge bin stops at the end") << "{a\\bin2147483647 bcd}" << "a";
    QTest::newRow("bin past int range") << "{a\\bin99999999999999999 bcd}" << "a";
    // The two data characters are "{}". They are skipped as raw data and must not open or close a
    // group.
    QTest::newRow("bin skips its data") << "{a\\bin2 {}b}" << "ab";
    // Following the base without a limit would never end, here through one style and in the next
    // row through two that name each other.
    QTest::newRow("style based on itself")
        << "{{\\stylesheet{\\s1\\sbasedon1\\b A;}}\\s1 x}" << "x";
    QTest::newRow("styles based on each other")
        << "{{\\stylesheet{\\s1\\sbasedon2\\b A;}{\\s2\\sbasedon1\\i B;}}\\s1\\s2 x}" << "x";
    // Here the loop runs through the style's own words: each replay selects the style three times,
    // so unlimited replay would triple with every level.
    QTest::newRow("a style selecting itself") << "{{\\stylesheet{\\s1\\S1\\S1\\S1 A;}}\\s1 x}" << "x";
    QTest::newRow("sizes past int range") << "{\\fs99999999999999\\expnd-99999999999 x}" << "x";
    // An index such as the negative one here lies outside the table; it must not be used to read
    // an entry.
    QTest::newRow("colours past int range")
        << "{{\\colortbl\\red99999999999\\green-4\\blue300;}\\cf0\\cf-99999999999 x}" << "x";

    // A long chain: each style based on the one before.
    QString chain = QStringLiteral("{{\\stylesheet");
    // Style 1 names style 0, which is not defined, so the chain ends there. Replaying it in full
    // for 200 selections of style 2000 would take 200 * 2000 = 400000 words, far above the limit
    // of 8100 calls checked in readerIsBounded.
    for (int i = 1; i <= 2000; ++i)
        chain += QStringLiteral("{\\s%1\\sbasedon%2\\b S;}").arg(i).arg(i - 1);
    chain += QStringLiteral("}");
    for (int i = 0; i < 200; ++i)
        chain += QStringLiteral("\\s2000 ");
    QTest::newRow("long based-on chain") << chain + QStringLiteral("x}") << "x";
}

void TestRtf::readerIsBounded()
{
    QFETCH(QString, rtf);
    RecordingTarget target;
    RtfParser().parse(rtf, 0, &target);
    QTEST(target.m_Text, "text");
    // Ending with "post" shows that the parse finished normally after odd input and did not give
    // up halfway.
    QCOMPARE(target.m_Calls.last(), QStringLiteral("post"));
    // No call has more states than the chain limit's worth of words.
    QVERIFY(target.m_Calls.size() < 200 * 40 + 100);
}

// --------------------------------------------------------------------- tables

void TestRtf::fontTable()
{
    RtfFont fonts;
    // Fonts are numbered from 1 in the order they are added, so the writer's "\f1" is the first
    // font it met.
    fonts.addFont(QStringLiteral("Helvetica"));
    fonts.addFont(QStringLiteral("Times"));
    QCOMPARE(fonts.getString(),
             QStringLiteral("{\\fonttbl{\\f1\\fcharset77\\fswiss Helvetica;}{\\f2\\fcharset77\\froman Times;}}"));

    RtfFont rows;
    // The family word and charset are chosen by name, with case counting: "Helvetica" above gets
    // "\fswiss" and charset 77, while "helvetica" gets "\fnil" and no charset.
    const QStringList names = {"Wingbats", "Symbol", "HelveticaNeue", "CourierNew", "TimesNewRoman", "helvetica",
                               "Osaka", "STSong"};
    for (const QString& name : names)
        rows.addFont(name);
    QCOMPARE(rows.getString(),
             QStringLiteral("{\\fonttbl{\\f1\\fnil Wingbats;}{\\f2\\fcharset2\\ftech Symbol;}"
                            "{\\f3\\fcharset77\\fswiss HelveticaNeue;}{\\f4\\fcharset77\\fmodern CourierNew;}"
                            "{\\f5\\fcharset77\\froman TimesNewRoman;}{\\f6\\fnil helvetica;}"
                            "{\\f7\\fcharset78\\fnil Osaka;}{\\f8\\fcharset102\\fnil STSong;}}"));
    // Adding a known name again leaves its number as it was, so text already written with "\f2"
    // still points to Symbol.
    rows.addFont(QStringLiteral("Symbol"));
    QCOMPARE(rows.getId(QStringLiteral("Symbol")), 2);
    QCOMPARE(rows.getId(QStringLiteral("symbol")), -1);
    QCOMPARE(rows.getCharset(2), 2);
    // An unknown number gives a default, 0 here and "System" for the name, so a document may
    // select a font its table lacks.
    QCOMPARE(rows.getCharset(99), 0);
    QCOMPARE(rows.getFont(99), QStringLiteral("System"));
}

void TestRtf::fontTableParse()
{
    // Begins just after "\fonttbl", so the last brace closes the table. The semicolon inside the
    // nested "\falt" group must not end the entry for Times.
    const QString text = QStringLiteral("{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1\\froman{\\*\\falt X;} Times;}}");
    RtfFont fonts;
    int pos = 0;
    QCOMPARE(fonts.parse(text, pos), 1);
    // The cursor stays on the table's closing brace, which is left for the caller.
    QCOMPARE(pos, int(text.size()) - 1);
    QCOMPARE(fonts.count(), 2);
    QCOMPARE(fonts.getCharset(0), 0);
    // -1 means that the entry names no charset, as distinct from the charset 0 that the first
    // entry states.
    QCOMPARE(fonts.getCharset(1), -1);

    // Entries may also stand without braces of their own; the semicolon is then what separates
    // them.
    const QString flat = QStringLiteral("\\f0\\fnil Geneva;\\f1\\ftech Symbol;}");
    RtfFont flatFonts;
    pos = 0;
    QCOMPARE(flatFonts.parse(flat, pos), 1);
    QCOMPARE(flatFonts.count(), 2);

    RtfFont open;
    pos = 0;
    // The text ends before the table's closing brace, which is the case where parse returns 0
    // instead of 1.
    QCOMPARE(open.parse(QStringLiteral("{\\f0 A;"), pos), 0);
}

void TestRtf::colourTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table");

    // The third entry names only blue yet comes out as 255, 0, 255: red and green carry over from
    // the entry before.
    QTest::newRow("empty first entry is black") << ";\\red255\\green0\\blue0;\\blue255;}"
                                                << "\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green0\\blue255;";
    QTest::newRow("entry ended by the brace") << "\\red1\\green2\\blue3}" << "\\red1\\green2\\blue3;";
    // The semicolon closes one entry, and the brace directly after it adds none. In the row above,
    // the brace does end an entry because components were read.
    QTest::newRow("one black, not two") << ";}" << "\\red0\\green0\\blue0;";
    // Components are limited to 0 to 255, so 300 becomes 255 and -5 becomes 0.
    QTest::newRow("components clamped") << "\\red300\\green-5\\blue99999999999;}" << "\\red255\\green0\\blue255;";
    QTest::newRow("nested group skipped") << "{\\*\\x 1;}\\red9;}" << "\\red9\\green0\\blue0;";
}

void TestRtf::colourTable()
{
    QFETCH(QString, text);
    QFETCH(QString, table);
    RtfColor colours;
    int pos = 0;
    QCOMPARE(colours.parse(text, pos), 1);
    QCOMPARE(text.at(pos), QLatin1Char('}'));
    QCOMPARE(colours.getString(), QStringLiteral("{\\colortbl") + table + QLatin1Char('}'));
    QVERIFY(colours.getColor(0).isValid());
    // An index outside the table gives black, on either side of the range.
    QCOMPARE(colours.getColor(-1), QColor(0, 0, 0));
    QCOMPARE(colours.getColor(99), QColor(0, 0, 0));
}

void TestRtf::fontsKeepTheirNames()
{
    // A font is drawn by the name the text gives, installed or not, so that
    // the name is written back as it was; only an entry without a name gets
    // its family word's stand-in, where that is installed.
    const QStringList installed = QFontDatabase::families();
    QVERIFY(!installed.isEmpty());
    // The first family differs between machines, so the test depends on no particular font being
    // installed.
    const QString family = installed.first();
    // Entry 4 has no name at all and entry 5 only a blank, which counts as none. Number 6 is not
    // in the table and must give "System".
    const QString text = QStringLiteral("{\\f1\\fnil NoSuchFamilyAnywhere;}{\\f2 ") + family
                         + QStringLiteral(";}{\\f3\\froman C059 [UKWN];}{\\f4\\fswiss}{\\f5\\fnil  ;}}");
    RtfFont fonts;
    int pos = 0;
    QCOMPARE(fonts.parse(text, pos), 1);
    const QString helvetica = QFontDatabase::hasFamily(QStringLiteral("Helvetica")) ? "Helvetica" : "System";
    const QString geneva = QFontDatabase::hasFamily(QStringLiteral("Geneva")) ? "Geneva" : "System";
    const QStringList expected = {"NoSuchFamilyAnywhere", family, "C059 [UKWN]", helvetica, geneva, "System"};
    QCOMPARE(QStringList({fonts.getFont(1), fonts.getFont(2), fonts.getFont(3), fonts.getFont(4), fonts.getFont(5),
                          fonts.getFont(6)}),
             expected);

    // The load thread reads annotations: the same answers off the GUI thread.
    QStringList off;
    std::thread worker([&] {
        RtfFont own;
        int at = 0;
        own.parse(text, at);
        for (int number = 1; number <= 6; ++number)
            off << own.getFont(number);
    });
    // The thread fills "off" by reference, so it has to end before the list is compared.
    worker.join();
    QCOMPARE(off, expected);
}

// --------------------------------------------------------------------- writer

void TestRtf::writerExact()
{
    RtfWriter empty;
    empty.PreProcess();
    empty.PostProcess();
    QCOMPARE(empty.m_Result, rtfHeader + QStringLiteral("{\\fonttbl}{\\colortbl}}"));

    const QString hi = rtfHeader + QStringLiteral("{\\fonttbl{\\f1\\fcharset77\\fswiss Helvetica;}}"
                                                  "{\\colortbl\\red0\\green0\\blue0;}"
                                                  "\\ql\\f1\\fs24\\cf0\\b0\\i0\\ulnone\\expnd0 Hi}");
    QCOMPARE(rtfExport(QStringLiteral("Hi")), hi);

    RtfWriter writer;
    writer.PreProcess();
    writer.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    // An equal state adds nothing: only differences from the last state are written, so the body
    // holds the words once.
    writer.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    QCOMPARE(writer.m_Body, QStringLiteral("\\ql\\f1\\fs24\\cf0\\b0\\i0\\ulnone\\expnd0 "));
    RtfState* bold = rtfState(QStringLiteral("Helvetica"), 12.0);
    bold->m_Bold = 1;
    bold->m_Background = Qt::red;
    bold->m_Bullet = 3;
    // Remembering the length before each call lets the checks look at just what that call added.
    qsizetype before = writer.m_Body.size();
    writer.setState(bold, false);
    // Neither the background colour nor bullet 3 leaves a trace; the change to bold is all that
    // this call writes.
    QCOMPARE(writer.m_Body.mid(before), QStringLiteral("\\b "));
    RtfState* smaller = rtfState(QStringLiteral("Helvetica"), 10.5);
    smaller->m_Bold = 1;
    smaller->m_Spacing = -0.5;
    before = writer.m_Body.size();
    writer.setState(smaller, true);
    // 10.5 points are 21 half points and -0.5 points are -2 quarter points. "\b" is not repeated
    // because both states are bold.
    QCOMPARE(writer.m_Body.mid(before), QStringLiteral("\\fs21\\expnd-2 "));

    // Two setBullet calls write the group once; Symbol becomes font 2.
    writer.setBullet();
    writer.setBullet();
    RtfState* same = rtfState(QStringLiteral("Helvetica"), 10.5);
    same->m_Bold = 1;
    same->m_Spacing = -0.5;
    // Taken after the setBullet calls, so the group below comes from the next setState. That state
    // equals the last one, so nothing but the bullet group is added.
    before = writer.m_Body.size();
    writer.setState(same, true);
    QCOMPARE(writer.m_Body.mid(before), QStringLiteral("\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent200"
                                                   "{\\pntxtb\\'B7}}\\fi-200\\li200 "));
    // "\r\n" turns into "\par", but braces and backslashes pass through as they are. The caller
    // has to escape those in the user's text beforehand, as roundTrip does.
    writer.write(QStringLiteral("a\r\nb\t{\\b}"));
    QVERIFY(writer.m_Body.endsWith(QStringLiteral(" a\\par b\t{\\b}")));
    writer.PostProcess();
    QVERIFY(writer.m_Result.contains(QStringLiteral("{\\f2\\fcharset2\\ftech Symbol;}")));
    // PostProcess gives up the font table and the last state, so from then on only m_Result tells
    // which fonts were used.
    QCOMPARE(writer.m_Fonts, nullptr);
    QCOMPARE(writer.m_LastState, nullptr);
}

void TestRtf::writerEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");

    // Written as an escape although RTF gives "<" no meaning: the output goes into a page file's
    // element, where it would start a tag. 60 is 3c in hexadecimal.
    QTest::newRow("less-than") << "<" << "\\u60\\'3c";
    QTest::newRow("Latin 1") << QStringLiteral("\u00e9") << "\\u233\\'e9";
    QTest::newRow("code page 1252 high byte") << QStringLiteral("\u20ac") << "\\u8364\\'80";
    // The substitute is 3f, a question mark, because code page 1252 has no byte for this
    // character.
    QTest::newRow("no code-page byte") << QStringLiteral("\u65e5") << "\\u26085\\'3f";
    QTest::newRow("signed past U+7FFF") << QStringLiteral("\uf0b7") << "\\u-3913\\'3f";
    // The character is stored as the surrogates D83D and DE00, each written as a signed number:
    // 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
    QTest::newRow("two past U+FFFF") << QStringLiteral("\U0001F600") << "\\u-10179\\'3f\\u-8704\\'3f";
    QTest::newRow("C1 control has no byte") << QStringLiteral("\u0081") << "\\u129\\'3f";
    QTest::newRow("greater-than and ASCII as they are") << "a>b" << "a>b";
    QTest::newRow("non-breaking hyphen as its symbol") << QStringLiteral("a\u2011b\u2011") << "a\\_b\\_";
    QTest::newRow("a space after the hyphen stays text") << QStringLiteral("a\u2011 \u2011  b")
                                                         << "a\\_\\u32\\'20\\_\\u32\\'20 b";
}

void TestRtf::writerEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    const QString rtf = rtfExport(text);
    // "\expnd0 " is the last of the state words, so what stands between it and the closing brace
    // is the text's own output.
    QVERIFY2(rtf.endsWith(QStringLiteral("\\expnd0 ") + body + QLatin1Char('}')), qPrintable(rtf));
    QVERIFY(!rtf.contains(QLatin1Char('<')));
    for (const QChar c : rtf)
        QVERIFY(c.unicode() < 0x80);
}

void TestRtf::writerFontNames()
{
    // A name can neither end its entry nor the page file's element.
    const QString rtf = rtfExport(QStringLiteral("x"), QStringLiteral("A;B\\C{D}E<F\tG"));
    // Semicolon, backslash, braces, "<" and tab are removed from the name rather than escaped,
    // leaving the letters A to G.
    QVERIFY2(rtf.contains(QStringLiteral("{\\f1\\fnil ABCDEFG;}")), qPrintable(rtf));
    RtfFont fonts;
    // 8 is the length of "\fonttbl", so parse starts just behind the word. Reading back a single
    // font shows that the odd name did not split its entry.
    int pos = rtf.indexOf(QStringLiteral("\\fonttbl")) + 8;
    QCOMPARE(fonts.parse(rtf, pos), 1);
    QCOMPARE(fonts.count(), 1);
}

// ------------------------------------------------------------------ converter

void TestRtf::converterFormat()
{
    RtfConverter empty;
    empty.PreProcess();
    empty.PostProcess();
    QCOMPARE(empty.getText(), rtfHead + rtfTail);

    // Two paragraphs; the first closes, the last does not.
    RtfConverter two;
    two.PreProcess();
    two.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    two.write(QStringLiteral("Hello"));
    two.write(QStringLiteral("\r\n"));
    two.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    two.write(QStringLiteral("World"));
    // Changes nothing in the converter's output; a list item comes from m_Bullet in the state, as
    // in the next case.
    two.setBullet();
    two.PostProcess();
    QCOMPARE(two.getText(), rtfHead
                                + QStringLiteral("<p><span style=\"font-size:12pt;font-family:Helvetica\">Hello</span>"
                                                 "</p>\r\n<p><span style=\"font-size:12pt;font-family:Helvetica\">"
                                                 "World</span>")
                                + rtfTail);

    // A centred bullet item after a paragraph, an empty paragraph, a
    // formatted run.
    RtfConverter mixed;
    mixed.PreProcess();
    mixed.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    mixed.write(QStringLiteral("a\r\n"));
    RtfState* item = rtfState(QStringLiteral("Helvetica"), 12.0);
    item->m_Bullet = 1;
    // Alignment 4 comes out as "center" on the list item.
    item->m_Alignment = 4;
    mixed.setState(item, true);
    mixed.write(QStringLiteral("  Item\r\n"));
    mixed.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
    // A paragraph without text still gets a span holding one space, so the empty line is present
    // in the markup.
    mixed.write(QStringLiteral("\r\n"));
    RtfState* formatted = rtfState(QStringLiteral("Times"), 10.5);
    formatted->m_Bold = formatted->m_Italic = formatted->m_Underline = 1;
    formatted->m_Color = QColor(255, 0, 0);
    mixed.setState(formatted, true);
    // The converter escapes "<" and "&" itself, so its callers pass plain text.
    mixed.write(QStringLiteral("a < b & c"));
    mixed.PostProcess();
    QCOMPARE(mixed.getText(),
             rtfHead
                 + QStringLiteral(
                     "<p><span style=\"font-size:12pt;font-family:Helvetica\">a</span></p>\r\n"
                     "<ul type=\"disc\"><li align=\"center\"><span style=\"font-size:12pt;font-family:Helvetica\">"
                     "  Item</span></li></ul>"
                     "<p><span style=\"font-size:12pt;font-family:Helvetica\"> </span></p>\r\n"
                     "<p><span style=\"font-size:10.5pt;font-family:Times;font-weight:600;font-style:italic;"
                     "text-decoration:underline;color:#ff0000\">a &lt; b &amp; c</span>")
                 + rtfTail);

    // As read: one span in the default font; under "\mac" the escape is
    // lost and nothing is left.
    QCOMPARE(rtfConvert(QStringLiteral("{\\rtf1\\ansi\\fs23 \\'e9}")),
             rtfHead + QStringLiteral("<p><span style=\"font-size:11.5pt;font-family:System\">\u00e9</span>") + rtfTail);
    // The dropped byte was the only content, so not even an empty paragraph or span is written.
    QCOMPARE(rtfConvert(QStringLiteral("{\\rtf1\\mac\\fs23 \\'e9}")), rtfHead + rtfTail);
}

// What was converted before the clean is gone and the paragraph structure
// starts again, even inside a list; the run not yet written is kept.
void TestRtf::converterStartsAfreshWhenCleaned()
{
    const auto convert = [](bool cleanFirst) {
        RtfConverter converter;
        converter.PreProcess();
        if (cleanFirst) {
            RtfState* item = rtfState(QStringLiteral("Times"), 10.0);
            item->m_Bullet = 1;
            converter.setState(item, true);
            converter.write(QStringLiteral("Gone\r\n"));
            converter.setState(rtfState(QStringLiteral("Times"), 10.0), true);
            converter.write(QStringLiteral("Gone too\r\n"));
        }
        converter.setState(rtfState(QStringLiteral("Helvetica"), 12.0), true);
        converter.write(QStringLiteral("Kept"));
        // Comes between the last write and PostProcess because "Kept" is still waiting at that
        // point. No second PreProcess follows, so the clean alone must leave the converter able to
        // give a full document.
        if (cleanFirst)
            converter.CleanVariable();
        converter.PostProcess();
        return converter.getText();
    };
    const QString fresh = convert(false);
    QVERIFY(fresh.contains(QStringLiteral("Kept")));
    QCOMPARE(convert(true), fresh);
}

void TestRtf::converterKeepsFontNames_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("written");
    QTest::newRow("one word") << "Helvetica" << "font-family:Helvetica\"";
    QTest::newRow("words") << "Times New Roman" << "font-family:Times New Roman\"";
    // Brackets are not allowed in an unquoted CSS name, so the name goes into single quotes;
    // double quotes would end the style attribute.
    QTest::newRow("foundry in brackets") << "C059 [UKWN]" << "font-family:'C059 [UKWN]'\"";
    QTest::newRow("beyond ASCII") << QStringLiteral("M\u00fcnchen Sans") << QStringLiteral("font-family:'M\u00fcnchen Sans'\"");
    // Without quotes CSS would join the words with a single space, and the name read back would
    // differ.
    QTest::newRow("two blanks") << "Two  Blanks" << "font-family:'Two  Blanks'\"";
    // Inside the quotes a backslash goes before each quote and backslash, so neither ends the
    // string or escapes what follows.
    QTest::newRow("quote and backslash") << "It's \\ odd" << "font-family:'It\\'s \\\\ odd'\"";
    // Two layers are needed: the CSS quotes keep the semicolon from starting a new property, and
    // the HTML entities keep the quote and angle brackets from ending the attribute or the tag.
    QTest::newRow("markup and properties of its own")
        << "A&B\"><img src=x>;color:red" << "font-family:'A&amp;B&quot;&gt;&lt;img src=x&gt;;color:red'\"";
}

void TestRtf::converterKeepsFontNames()
{
    QFETCH(QString, family);
    QFETCH(QString, written);
    RtfConverter converter;
    converter.PreProcess();
    converter.setState(rtfState(family, 10.5), true);
    converter.write(QStringLiteral("t"));
    converter.PostProcess();
    const QString text = converter.getText();
    QVERIFY2(text.contains(QStringLiteral("<span style=\"font-size:10.5pt;") + written + QStringLiteral(">t</span>")),
             qPrintable(text));
    // Read as the annotation editor reads it: the name and the size as
    // written, and nothing else.
    QTextDocument document;
    document.setHtml(text);
    QCOMPARE(document.toPlainText(), QStringLiteral("t"));
    // The first fragment of the first block, which holds the single "t" and therefore the span's
    // format.
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    QCOMPARE(format.font().family(), family);
    QCOMPARE(format.font().pointSizeF(), 10.5);
    // A foreground brush would mean that "color:red" from the last row's name had been taken as a
    // property.
    QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
}

// ------------------------------------------------------------------- together

void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Hi";
    QTest::newRow("markup and beyond ASCII") << QStringLiteral("a <b> \u00e9 \u20ac \u65e5 \U0001F600");
    QTest::newRow("element ends") << "</RTF></DIV>";
    QTest::newRow("RTF-like text") << "\\par {x}";
    QTest::newRow("non-breaking hyphens") << QStringLiteral("well\u2011known \u2011 \u2011\u2011x\u2011");
}

void TestRtf::roundTrip()
{
    QFETCH(QString, text);
    // The editor escapes backslashes and braces of the user's text itself.
    QString escaped;
    // Goes by UTF-16 unit, which is enough because a surrogate half never equals one of the three
    // ASCII characters. "\par {x}" becomes "\\par \{x\}" and is read as text again.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    const QString rtf = rtfExport(escaped, QStringLiteral("System"));
    const QString rich = rtfConvert(rtf);
    if (text == QLatin1String("Hi"))
        QCOMPARE(rich, rtfHead + QStringLiteral("<p><span style=\"font-size:12pt;font-family:System\">Hi</span>")
                           + rtfTail);
    // The same RTF is read by two routes, through the converter's HTML and through RtfShownText,
    // and both must give the user's text.
    QCOMPARE(rtfPlain(rich), text);
    QCOMPARE(RtfShownText(rtf), text);
    // Stored in a page file it needs no further escape.
    QCOMPARE(CUtil::EncodeRtfForElement(rtf), rtf);
}

void TestRtf::readerDropsLoneHexAfterMacFont()
{
    // Why the writer never writes a hexadecimal escape alone: after a
    // charset-77 font the reader drops it, while "\uN" reads under any font.
    const QString table = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f1\\fcharset77\\fswiss Helvetica;}}");
    // RtfShownText puts U+FFFD where the byte is lost, so the loss can be seen in its result.
    QCOMPARE(RtfShownText(table + QStringLiteral("\\f1 \\'e9}")), QStringLiteral("\uFFFD"));
    QCOMPARE(RtfShownText(table + QStringLiteral("\\f1 \\u233\\'e9}")), QStringLiteral("\u00e9"));
    // rtfExport uses Helvetica by default, which the writer lists with charset 77, so this runs
    // the same case on real output.
    QCOMPARE(RtfShownText(rtfExport(QStringLiteral("\u00e9"))), QStringLiteral("\u00e9"));
}

BREVADO_TEST_CLASS(TestRtf)

#include "tst_rtf.moc"
