/*
 * Runs table-driven QtTest cases against three free functions: GetAttributeFromString,
 * GetColorFromString and isDigit. Each check has a data slot that declares typed columns and fills
 * in rows, and a test slot that fetches one row, calls the function once and compares the result.
 * The helpers in the unnamed namespace keep the streamed values in column order for the attribute
 * and colour tables. The rows pin exact results for odd input too, so a parser change that alters
 * one of them shows up under that row's name.
 */
#include "testsupport/TestSupport.h"

#include <QRgb>
#include <QString>
#include <QtTest>

#include "model/AttributeParsers.h"

// Checks the readers of attribute strings, colour texts and digit strings
// against the forms the album package writes and the odd texts it may meet.
class TstParsers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a test with its table by name: it runs attribute_data() first, then attribute()
    // once per row. Rename both together, or the test loses its rows and QFETCH has nothing to
    // fetch.
    void attribute_data();
    void attribute();
    void color_data();
    void color();
    void digits_data();
    void digits();
};

namespace {

// A row whose answer is a (possibly empty) value.
void newValueRow(const char* name, const QString& text, const QString& key, const char* value)
{
    // For "" this gives an empty but non-null string, and the false says the parser's answer must
    // be non-null as well.
    QTest::newRow(name) << text << key << QString::fromUtf8(value) << false;
}

// A row whose answer is the null string: no value at all.
void newNullRow(const char* name, const QString& text, const QString& key)
{
    QTest::newRow(name) << text << key << QString() << true;
}

// The channels are given in red, green, blue order whatever order the text uses. qRgb sets alpha
// to 0xFF, so each expected colour is opaque.
void newColorRow(const char* name, const QString& text, int red, int green, int blue)
{
    QTest::newRow(name) << text << qRgb(red, green, blue);
}

} // namespace

void TstParsers::attribute_data()
{
    // The columns must be declared before any row, in the order and with the types that the row
    // helpers stream.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("expectNull");

    const QString binder = QStringLiteral("numrings: 3 ringtype: 2");
    newValueRow("first key", binder, QStringLiteral("numrings"), "3");
    newValueRow("last key", binder, QStringLiteral("ringtype"), "2");
    // The key is matched as a plain substring: "rings" is found inside "numrings", and reading
    // goes on after it to give "3".
    newValueRow("key inside a longer word", binder, QStringLiteral("rings"), "3");
    newValueRow("autoflip interval", QStringLiteral("yes direction: 1 atend: 0 interval: 3000"),
                QStringLiteral("interval"), "3000");

    const QString label = QStringLiteral("yes extension: no transparent: yes");
    newValueRow("label extension", label, QStringLiteral("extension"), "no");
    // The key need not be followed by a colon. After "yes" comes a blank, and the next token,
    // "extension:", is returned with its colon.
    newValueRow("leading word as key", label, QStringLiteral("yes"), "extension:");

    const QString style = QStringLiteral("extension: yes fontname: [Helvetica] fontsize: 10 "
                                         "fontcolor: 0 fontstyle: [bold italic]");
    newValueRow("bracketed value", style, QStringLiteral("fontname"), "[Helvetica]");
    newValueRow("bracketed value at the end", style, QStringLiteral("fontstyle"), "[bold italic]");
    newValueRow("number after a bracketed value", style, QStringLiteral("fontsize"), "10");
    // Without a closing bracket the value runs to the end of the text.
    newValueRow("unclosed bracket", QStringLiteral("a: [one two three"), QStringLiteral("a"),
                "[one two three");

    const QString tiledFirst = QStringLiteral("tiled: yes texture: /Users/me/My Pictures/a b.jpg");
    newValueRow("path as last value", tiledFirst, QStringLiteral("texture"),
                "/Users/me/My Pictures/a b.jpg");
    // A colon followed by a blank and a slash does not mark a new key, so "texture:" and its path
    // stay part of the value of "tiled".
    newValueRow("key followed by a path key", tiledFirst, QStringLiteral("tiled"),
                "yes texture: /Users/me/My Pictures/a b.jpg");
    // Compare with the path as last value: once a real key such as "tiled:" follows, the path is
    // cut at its first blank.
    newValueRow("path with blanks before a key",
                QStringLiteral("texture: /Users/me/My Pictures/a b.jpg tiled: yes"),
                QStringLiteral("texture"), "/Users/me/My");

    // Plain words are kept in full when nothing follows them, but shrink to the first word when a
    // key comes later: "one two three" before "b: four" gives "one".
    newValueRow("words before a key", QStringLiteral("a: one two three b: four"),
                QStringLiteral("a"), "one");
    newValueRow("words at the end", QStringLiteral("a: one two three"), QStringLiteral("a"),
                "one two three");
    newValueRow("dot keeps the colon, later key ends", QStringLiteral("a: one b: .x c: d"),
                QStringLiteral("a"), "one b: .x");
    newValueRow("minus keeps the colon", QStringLiteral("a: 5 b: -1"), QStringLiteral("a"),
                "5 b: -1");
    // The first token of a value is not taken for a key, even when it ends in a colon.
    newValueRow("colon inside the first token", QStringLiteral("a: one: two"),
                QStringLiteral("a"), "one: two");
    newValueRow("doubled colon", QStringLiteral("a:: x"), QStringLiteral("a"), "x");
    newValueRow("runs of blanks", QStringLiteral("a:   one    two  "), QStringLiteral("a"),
                "one two");
    // Tabs, line ends and runs of blanks between words collapse to one blank, and trailing ones
    // are dropped.
    newValueRow("tabs and line ends", QStringLiteral("a:\tone\r\n  two\n"), QStringLiteral("a"),
                "one two");
    newValueRow("key at the end of a longer key", QStringLiteral("aa: x"), QStringLiteral("a"),
                "x");
    // A key that is present with no value gives an empty string, not null, so callers can tell it
    // from a missing key.
    newValueRow("key with nothing after its colon", QStringLiteral("key:"), QStringLiteral("key"),
                "");
    newValueRow("only a colon after the colon", QStringLiteral("a:: "), QStringLiteral("a"), "");

    newValueRow("first occurrence only", QStringLiteral("a: x a: y"), QStringLiteral("a"), "x");
    newValueRow("digit after a key's colon ends", QStringLiteral("a: x b: 7"),
                QStringLiteral("a"), "x");
    newValueRow("bracket after a key's colon ends", QStringLiteral("a: x b: [y]"),
                QStringLiteral("a"), "x");
    newValueRow("underscore starts a key", QStringLiteral("a: x _b: y"), QStringLiteral("a"),
                "x");
    newValueRow("slash keeps the colon", QStringLiteral("a: x b: /y"), QStringLiteral("a"),
                "x b: /y");
    newValueRow("digit does not start a key", QStringLiteral("a: x 1: 2"), QStringLiteral("a"),
                "x 1: 2");
    // The colon of a drive letter has no blank after it, so "C:/dir/f.jpg" is not split.
    newValueRow("drive letter inside a value", QStringLiteral("a: x C:/dir/f.jpg"),
                QStringLiteral("a"), "x C:/dir/f.jpg");
    newValueRow("drive letter path before a key",
                QStringLiteral("texture: C:/dir/f.jpg tiled: no"), QStringLiteral("texture"),
                "C:/dir/f.jpg");

    newNullRow("key in another letter case", QStringLiteral("Key: 5"), QStringLiteral("key"));
    newNullRow("missing key", binder, QStringLiteral("colour"));
    newNullRow("one-letter key is the whole text", QStringLiteral("a"), QStringLiteral("a"));
    newNullRow("one-letter key ends the text", QStringLiteral("abc k"), QStringLiteral("k"));
    newNullRow("null text", QString(), QStringLiteral("a"));
    newNullRow("empty text", QStringLiteral(""), QStringLiteral("a"));
    // A longer key flush with the end leaves nothing to read after it.
    newNullRow("long key ends the text", QStringLiteral("abc key"), QStringLiteral("key"));
    newNullRow("long key is the whole text", QStringLiteral("key"), QStringLiteral("key"));
    newNullRow("last key without colon", QStringLiteral("numrings: 3 ringtype"),
               QStringLiteral("ringtype"));
}

void TstParsers::attribute()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, expectNull);

    const QString value = GetAttributeFromString(text, key);
    // Nullness is compared separately because QString treats null and empty as equal, so the next
    // comparison alone would let one pass for the other.
    QCOMPARE(value.isNull(), expectNull);
    QCOMPARE(value, expected);
}

void TstParsers::color_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("expected");

    newColorRow("html blue", QStringLiteral("#0000ff"), 0x00, 0x00, 0xFF);
    newColorRow("html red", QStringLiteral("#ff0000"), 0xFF, 0x00, 0x00);
    newColorRow("dollar is BBGGRR", QStringLiteral("$0000ff"), 0xFF, 0x00, 0x00);
    newColorRow("bare hex is BBGGRR", QStringLiteral("ff0000"), 0x00, 0x00, 0xFF);
    newColorRow("decimal red", QStringLiteral("255"), 0xFF, 0x00, 0x00);
    newColorRow("decimal white", QStringLiteral("16777215"), 0xFF, 0xFF, 0xFF);
    // The text after the hash is all digits, so it is read in base ten: 123456 is 0x01E240, giving
    // red 01, green E2, blue 40.
    newColorRow("html digits read as decimal", QStringLiteral("#123456"), 0x01, 0xE2, 0x40);
    newColorRow("short html hex", QStringLiteral("#abc"), 0x00, 0x0A, 0xBC);
    // The blank stops the text from counting as all digits, so it is read as hex: 0x000255 in
    // BBGGRR order gives blue 00, green 02, red 55.
    newColorRow("leading blank reads as hex", QStringLiteral(" 255"), 0x55, 0x02, 0x00);
    // The value is 0x7FFFFFFF, and its first six hex digits, 7FFFFF, are used as BBGGRR. Taking
    // the low 24 bits would give blue FF instead of 7F.
    newColorRow("largest signed number", QStringLiteral("2147483647"), 0xFF, 0xFF, 0x7F);
    newColorRow("minus one", QStringLiteral("-1"), 0xFF, 0xFF, 0xFF);
    newColorRow("html minus one", QStringLiteral("#-1"), 0xFF, 0xFF, 0xFF);
    newColorRow("empty", QStringLiteral(""), 0x00, 0x00, 0x00);
    newColorRow("null", QString(), 0x00, 0x00, 0x00);
    newColorRow("dollar alone", QStringLiteral("$"), 0x00, 0x00, 0x00);
    newColorRow("hash alone", QStringLiteral("#"), 0x00, 0x00, 0x00);
    newColorRow("not a number", QStringLiteral("xyz"), 0x00, 0x00, 0x00);
    // A number that does not fit a signed 32-bit integer gives black, not a truncated colour.
    newColorRow("decimal beyond signed range", QStringLiteral("4294967295"), 0x00, 0x00, 0x00);
    newColorRow("hex beyond signed range", QStringLiteral("#ffffffff"), 0x00, 0x00, 0x00);
    // The package writes blue * 65536 + green * 256 + red in decimal.
    newColorRow("package form reads back", QString::number(0x56 * 65536 + 0x34 * 256 + 0x12),
                0x12, 0x34, 0x56);
    // 16777216 is 0x1000000. The leading six digits, 100000, give blue 10, whereas the low 24 bits
    // would give black.
    newColorRow("seven hex digits", QStringLiteral("16777216"), 0x00, 0x00, 0x10);
}

void TstParsers::color()
{
    QFETCH(QString, text);
    QFETCH(QRgb, expected);

    const QRgb colour = GetColorFromString(text);
    QCOMPARE(qAlpha(colour), 0xFF);
    // Comparing hex text makes a failure print readable channel values rather than one large
    // decimal number.
    QCOMPARE(QString::number(colour, 16), QString::number(expected, 16));
}

void TstParsers::digits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // Empty and null text count as all digits, so a true result does not promise that there is a
    // number to convert.
    QTest::newRow("empty") << QStringLiteral("") << true;
    QTest::newRow("null") << QString() << true;
    QTest::newRow("ascii digits") << QStringLiteral("0123456789") << true;
    QTest::newRow("leading blank") << QStringLiteral(" 1") << false;
    QTest::newRow("trailing blank") << QStringLiteral("1 ") << false;
    QTest::newRow("sign") << QStringLiteral("-1") << false;
    QTest::newRow("word") << QStringLiteral("next") << false;
    QTest::newRow("letter after digits") << QStringLiteral("12a") << false;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0663\u0664") << true;
    // U+1D7CE takes two UTF-16 units, and neither half is a digit by itself, so the check has to
    // work on whole code points.
    QTest::newRow("digit beyond the basic plane") << QString::fromUcs4(U"7\U0001D7CE") << true;
    QTest::newRow("superscript is no decimal digit") << QStringLiteral("2\u00B2") << false;
}

void TstParsers::digits()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(isDigit(text), expected);
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the class's meta-object code would be missing at link time.
BREVADO_TEST_CLASS(TstParsers)

#include "tst_parsers.moc"
