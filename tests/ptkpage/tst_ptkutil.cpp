/*
 * Table-driven tests for the static helpers of CUtil and for the frame name tables of CFrameImage.
 * A function ending in _data fills the rows, and the function of the same name without that ending
 * fetches one row, calls the helper and compares the result. The helpers read values out of
 * page-file text, fit sizes and rectangles, copy, load and save files, and show messages. Messages
 * are caught by a prompter installed for the length of one test, and the global caption is
 * replaced before each test and put back after it. File tests work in a temporary folder of their
 * own.
 */
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "ptkpage/CFrameImage.h"
#include "ptkpage/CUtil.h"
#include "testsupport/CScriptedPrompter.h"

// Needed to use the frame record as a column type in getFrame_data. The macro has to stand at
// global scope and before that use.
Q_DECLARE_METATYPE(_EImgFrame)

namespace {

// A frame record as one readable line, so that a mismatch shows every field.
QString describeFrame(const _EImgFrame& frame)
{
    // The brackets make an empty colour or a stray blank visible in a failure message. The colours
    // are filled in by one call with several arguments, so text inside one colour is not taken for
    // a placeholder of the next.
    return QStringLiteral("style %1 corner %2 width %3 radius %4 colours [%5] [%6] [%7] [%8]")
        .arg(frame.style)
        .arg(frame.corner)
        .arg(frame.width)
        .arg(frame.radius)
        .arg(frame.frameColor, frame.shadowColor, frame.topShadeColor, frame.bottomShadeColor);
}

// Colours that are left out stay empty, as they do for a frame that does not name them. Their
// order is frame, shadow, top shade, bottom shade.
_EImgFrame makeFrame(int style, int corner, int width, int radius, const QString& frameColor = QString(),
                     const QString& shadowColor = QString(), const QString& topColor = QString(),
                     const QString& bottomColor = QString())
{
    _EImgFrame frame;
    frame.style = style;
    frame.corner = corner;
    frame.width = width;
    frame.radius = radius;
    frame.frameColor = frameColor;
    frame.shadowColor = shadowColor;
    frame.topShadeColor = topColor;
    frame.bottomShadeColor = bottomColor;
    return frame;
}

// A picture element as the page writer lays it out, with the given FRAME value.
QString imageElement(const QString& frameValue)
{
    // There is no blank between the quote that closes STYLE and SRC, so the lookups have to cope
    // with attributes that touch. The frame value must not contain a quote, as that would end the
    // attribute early.
    return QStringLiteral("<IMG STYLE=\"top:10;left:20;width:300;height:200\"SRC=\"a.jpg\" FRAME=\"%1\">")
        .arg(frameValue);
}

// The scripted prompter that also keeps the owner widget of each message
// box; installed for one test and put back when it ends.
class OwnerRecordingPrompter : public CScriptedPrompter
{
public:
    // Installing the new prompter returns the one in force so far, which is kept for the
    // destructor. From here on, messages shown through the global prompter arrive at this object.
    OwnerRecordingPrompter()
        : m_Previous(SetPrompter(this))
    {
    }
    ~OwnerRecordingPrompter() override { SetPrompter(m_Previous); }
    // A copy would put the earlier prompter back a second time when destroyed, so copying is ruled
    // out.
    OwnerRecordingPrompter(const OwnerRecordingPrompter&) = delete;
    OwnerRecordingPrompter& operator=(const OwnerRecordingPrompter&) = delete;

    int message(QWidget* parent, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
                int defaultButton, int escapeButton) override
    {
        // The owner is noted here because the tests read it from this list; the rest of the call
        // goes to the base class, which records it and gives the answer.
        owners.append(parent);
        return CScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton, escapeButton);
    }

    QList<QWidget*> owners;

private:
    IPrompter* m_Previous = nullptr;
};

// Compared character by character with the message shown, so the line break and the run of 19
// blanks are part of what is expected.
const QString kIllegalNameMessage = QStringLiteral("A filename cannot contain any of the following characters:\n")
    + QString(19, QLatin1Char(' ')) + QStringLiteral("\\ / : * ? \" < > |");

} // namespace

// The page-file lookups, frame names, text files, file names and small
// helpers of CUtil and CFrameImage.
class TestPtkUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: init and cleanup run around each test function and data
    // row, and X_data is run before X to supply its rows.
    void init();
    void cleanup();

    void frameStyleNames();
    void frameNamesRead_data();
    void frameNamesRead();

    void getTag_data();
    void getTag();
    void getQuote_data();
    void getQuote();
    void getURL_data();
    void getURL();
    void getLink_data();
    void getLink();
    void checkExcept_data();
    void checkExcept();
    void getBounds_data();
    void getBounds();
    void getBackground_data();
    void getBackground();
    void getAnnoContent_data();
    void getAnnoContent();
    void getFrame_data();
    void getFrame();
    void frameWrittenByNamesReadsBack();

    void checkEmptyAnno_data();
    void checkEmptyAnno();
    void replaceFileName_data();
    void replaceFileName();

    void generalFitImageSize_data();
    void generalFitImageSize();
    void adjustBounds_data();
    void adjustBounds();

    void copyfileCopiesBytes_data();
    void copyfileCopiesBytes();
    void copyfileFailures();
    void getNonExistingFile_data();
    void getNonExistingFile();
    void loadFromStream_data();
    void loadFromStream();
    void loadFromFile();
    void saveToFile_data();
    void saveToFile();
    void saveToFileFailureKeepsOldFile();

    void checkLegalFilename_data();
    void checkLegalFilename();
    void checkVersion_data();
    void checkVersion();
    void centerForm_data();
    void centerForm();
    void centerFormWithoutBothWidgets();

    void words_data();
    void words();
    void getBasePath_data();
    void getBasePath();

private:
    // Holds the global caption while a test runs with its own.
    QString m_SavedCaption;
};

void TestPtkUtil::init()
{
    // The caption is a global shared with other code in the process. Fixing it gives the message
    // tests a known title to compare with.
    m_SavedCaption = g_sCaption;
    g_sCaption = QStringLiteral("Brevado");
}

void TestPtkUtil::cleanup()
{
    g_sCaption = m_SavedCaption;
}

// --- Frame names ---

void TestPtkUtil::frameStyleNames()
{
    // The position in this list is the style number, so the order counts. Each name is checked in
    // both directions, from 0 for none to 6 for outer_gradient.
    const QStringList names = {QStringLiteral("none"),           QStringLiteral("gradient"),
                               QStringLiteral("flat"),           QStringLiteral("gradient_to_flat"),
                               QStringLiteral("flat_to_gradient"), QStringLiteral("inner_gradient"),
                               QStringLiteral("outer_gradient")};
    for (int style = 0; style < names.size(); ++style) {
        QCOMPARE(CFrameImage::IntToFrmStyleStr(style), names[style]);
        QCOMPARE(CFrameImage::StyleStrToInt(names[style]), style);
    }
    // The numbers just outside 0 to 6 give an empty name.
    QCOMPARE(CFrameImage::IntToFrmStyleStr(-1), QString());
    QCOMPARE(CFrameImage::IntToFrmStyleStr(7), QString());

    QCOMPARE(CFrameImage::IntToFrmCornerStr(1), QStringLiteral("square"));
    QCOMPARE(CFrameImage::IntToFrmCornerStr(2), QStringLiteral("round"));
    // Corners are numbered from 1. Unlike style 0, which is called none, corner 0 has no name.
    QCOMPARE(CFrameImage::IntToFrmCornerStr(0), QString());
    QCOMPARE(CFrameImage::IntToFrmCornerStr(3), QString());
}

void TestPtkUtil::frameNamesRead_data()
{
    // Each name goes to both readers, the one for styles and the one for corners. A name that
    // belongs to one table must give 0 in the other.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("corner");

    QTest::newRow("surrounding blanks trimmed") << QStringLiteral("  flat\t") << 2 << 0;
    QTest::newRow("style names are case-sensitive") << QStringLiteral("FLAT") << 0 << 0;
    QTest::newRow("unknown style") << QStringLiteral("dotted") << 0 << 0;
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("square corner") << QStringLiteral(" square ") << 0 << 1;
    QTest::newRow("round corner") << QStringLiteral("round") << 0 << 2;
    QTest::newRow("corner names are case-sensitive") << QStringLiteral("Round") << 0 << 0;
    // The whole name has to match: gradient_to begins like style 3, gradient_to_flat, but counts
    // as unknown.
    QTest::newRow("prefix of a name is not the name") << QStringLiteral("gradient_to") << 0 << 0;
}

void TestPtkUtil::frameNamesRead()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QFETCH(int, corner);

    QCOMPARE(CFrameImage::StyleStrToInt(name), style);
    QCOMPARE(CFrameImage::CornerStrToInt(name), corner);
}

// --- Page file lookups ---

void TestPtkUtil::getTag_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // A missing name gives an empty string, the same as an entry without a value.
    QTest::newRow("missing name") << QStringLiteral("ROTATE") << QStringLiteral("top:1;left:2") << QString();
    // The blanks around the 20 are trimmed and the entry stops at its semicolon, so the width that
    // follows is not taken in.
    QTest::newRow("value ends at semicolon")
        << QStringLiteral("LEFT") << QStringLiteral("top:10;left: 20 ;width:300") << QStringLiteral("20");
    QTest::newRow("name found in any case")
        << QStringLiteral("left") << QStringLiteral("TOP:10;LEFT:20;") << QStringLiteral("20");
    // The head's last entry has no semicolon after it, so the closing brace has to end the value.
    QTest::newRow("last value of the head ends at brace")
        << QStringLiteral("HEIGHT") << QStringLiteral("{width:800;height:600}") << QStringLiteral("600");
    QTest::newRow("last value of a quoted style ends at quote")
        << QStringLiteral("TRANSPARENT-COLOR")
        << QStringLiteral("\"top:1;left:2;width:3;height:4;transparent-color:#ff0080\"")
        << QStringLiteral("#ff0080");
    // The colon between name and value goes, while one inside the value stays: type:a:b gives a:b.
    QTest::newRow("only the first colon is removed")
        << QStringLiteral("TYPE") << QStringLiteral("{type:a:b;width:1}") << QStringLiteral("a:b");
    // An attribute can carry its value in quotes after an equals sign, which is a different form
    // from name:value inside a style. The quotes are not part of the result.
    QTest::newRow("own quoted value after =")
        << QStringLiteral("3D-WIDTH")
        << QStringLiteral("<IMG STYLE=\"top:1;left:2\" 3D-WIDTH=\"6\" SHADOW-WIDTH=\"8\"SRC=\"a.jpg\">")
        << QStringLiteral("6");
    // A style entry keeps its own value although a later attribute has an "=".
    QTest::newRow("style entry before a later attribute")
        << QStringLiteral("LEFT") << QStringLiteral("<DIV STYLE=\"top:5;left:7\" RTFSRC=\"notes.rtf\">")
        << QStringLiteral("7");
    // Width occurs only as the tail of 3D-WIDTH. Taking it would give 6, the value of another
    // attribute.
    QTest::newRow("a name inside a longer name is not it")
        << QStringLiteral("WIDTH") << QStringLiteral("<IMG 3D-WIDTH=\"6\" STYLE=\"top:1\">") << QString();
    // Here the name stands inside a file name, after a blank, and still must not count as an
    // attribute.
    QTest::newRow("a name in a value is not it")
        << QStringLiteral("3D-WIDTH") << QStringLiteral("<IMG STYLE=\"top:1\" SRC=\"x 3d-width.jpg\">") << QString();
    // The character lost is the closing bracket: ROTATE=90> gives 90. In the next row nothing
    // follows the digits, and both are kept.
    QTest::newRow("unquoted value after = loses the last character")
        << QStringLiteral("ROTATE") << QStringLiteral("<IMG ROTATE=90>") << QStringLiteral("90");
    QTest::newRow("unquoted value at the very end")
        << QStringLiteral("ROTATE") << QStringLiteral("ROTATE=90") << QStringLiteral("90");
    // Nothing follows the equals sign, so the lookup has to stop at the end of the text and give
    // an empty value.
    QTest::newRow("= as the last character")
        << QStringLiteral("ROTATE") << QStringLiteral("ROTATE=") << QString();
    // Entries inside the FRAME attribute are found like style entries, although an equals sign
    // stands in front of them in the same element.
    QTest::newRow("frame part after the = of FRAME")
        << QStringLiteral("FRMWIDTH") << imageElement(QStringLiteral("frmstyle:flat;frmwidth:4;frmradius:8"))
        << QStringLiteral("4");
    QTest::newRow("last frame part ends at quote")
        << QStringLiteral("BOTTOMSCOLOR") << imageElement(QStringLiteral("frmwidth:4;bottomscolor:#102030"))
        << QStringLiteral("#102030");
    // The value ends at the quote, so neither the quote nor the src behind it gets into the
    // result.
    QTest::newRow("quote in front of src cuts")
        << QStringLiteral("TYPE") << QStringLiteral("{type:free\" src:x}") << QStringLiteral("free");
    // The word src alone does not end a value; only the quote after it does, so the result is free
    // src.
    QTest::newRow("a quote ends the value")
        << QStringLiteral("TYPE") << QStringLiteral("{type:free src\"x}") << QStringLiteral("free src");
}

void TestPtkUtil::getTag()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetTag(name, text), expected);
}

void TestPtkUtil::getQuote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Unlike GetTag, this lookup returns the value with its quotes, so the expected strings
    // contain them.
    QTest::newRow("quotes belong to the value")
        << QStringLiteral("STYLE") << QStringLiteral("<IMG STYLE=\"top:1;left:2\" 3D-WIDTH=\"6\"")
        << QStringLiteral("\"top:1;left:2\"");
    QTest::newRow("blanks around =")
        << QStringLiteral("style") << QStringLiteral("<IMG STYLE = \t\"a b\"") << QStringLiteral("\"a b\"");
    // An attribute name needs something in front of it here. GetURL differs: its own rows accept a
    // name at the very start of the text.
    QTest::newRow("name at the start is not found")
        << QStringLiteral("STYLE") << QStringLiteral("STYLE=\"a\"") << QString();
    // The first STYLE is part of STYLE-LESS and has no equals sign behind it, so the search goes
    // on to the next one.
    QTest::newRow("later occurrence with a quoted value")
        << QStringLiteral("STYLE") << QStringLiteral("<X STYLE-LESS STYLE=\"b\">") << QStringLiteral("\"b\"");
    // The second STYLE follows the first without a character between them and is passed over, so
    // the result is empty although a quoted value is there.
    QTest::newRow("later occurrence right after the first is not taken")
        << QStringLiteral("STYLE") << QStringLiteral("<XSTYLESTYLE=\"x\"") << QString();
    // Empty quotes give an empty string and not a pair of quotes, so callers cannot tell this from
    // a missing attribute.
    QTest::newRow("empty quotes") << QStringLiteral("STYLE") << QStringLiteral("<IMG STYLE=\"\">") << QString();
    QTest::newRow("= without a quote") << QStringLiteral("STYLE") << QStringLiteral("<IMG STYLE=top") << QString();
    QTest::newRow("unclosed quote") << QStringLiteral("STYLE") << QStringLiteral("<IMG STYLE=\"top") << QString();
    QTest::newRow("missing") << QStringLiteral("STYLE") << QStringLiteral("<IMG SRC=\"a.jpg\">") << QString();
}

void TestPtkUtil::getQuote()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetQuote(name, text), expected);
}

void TestPtkUtil::getURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Blanks inside the quotes are trimmed at both ends, which GetLink does not do.
    QTest::newRow("trimmed value")
        << QStringLiteral("<IMG STYLE=\"top:1\"SRC=\"  pics/a.jpg \">") << QStringLiteral("pics/a.jpg");
    QTest::newRow("lower-case attribute") << QStringLiteral("<img src=\"B.png\">") << QStringLiteral("B.png");
    QTest::newRow("quotes before the name are skipped")
        << QStringLiteral("<IMG STYLE=\"x\" SRC=\"c.jpg\">") << QStringLiteral("c.jpg");
    QTest::newRow("name at the start") << QStringLiteral("SRC=\"a.jpg\"") << QStringLiteral("a.jpg");
    // RTFSRC ends in SRC but names another attribute, so n.rtf is passed over and the picture's
    // own source is returned.
    QTest::newRow("a longer name ending in it")
        << QStringLiteral("<DIV RTFSRC=\"n.rtf\"><IMG SRC=\"d.jpg\">") << QStringLiteral("d.jpg");
    // Without a closing quote there is no telling where the name ends, so nothing is returned
    // rather than the rest of the text.
    QTest::newRow("closing quote missing") << QStringLiteral("<IMG SRC=\"a.jpg>") << QString();
    QTest::newRow("nothing between the quotes") << QStringLiteral("<IMG SRC=\"\">") << QString();
    QTest::newRow("missing") << QStringLiteral("<IMG STYLE=\"x\">") << QString();
}

void TestPtkUtil::getURL()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The name is passed in upper case in each row, so the row with a lower-case attribute also
    // shows that case is ignored.
    QCOMPARE(CUtil::GetURL(text, QStringLiteral("SRC")), expected);
}

void TestPtkUtil::getLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Takes whatever stands between the first two quotes, with the leading blank kept and without
    // looking at an attribute name.
    QTest::newRow("first quoted value")
        << QStringLiteral("<A HREF=\" sub/b.png\" TITLE=\"t\"") << QStringLiteral(" sub/b.png");
    // A quote as the very first character makes the result empty, even though complete pairs
    // follow.
    QTest::newRow("text starting with a quote") << QStringLiteral("\"a\" \"b\"") << QString();
    QTest::newRow("one quote") << QStringLiteral("<A HREF=\"x") << QString();
    QTest::newRow("no quote") << QStringLiteral("<A HREF=x>") << QString();
}

void TestPtkUtil::getLink()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetLink(text), expected);
}

void TestPtkUtil::checkExcept_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty") << QString() << 800 << 0;
    QTest::newRow("decimal") << QStringLiteral("12") << 800 << 12;
    QTest::newRow("negative") << QStringLiteral("-5") << 800 << -5;
    // The text must be a number as a whole. Digits followed by a unit count as no number and give
    // 0, not 12.
    QTest::newRow("number with a unit") << QStringLiteral("12px") << 800 << 0;
    QTest::newRow("not a number") << QStringLiteral("wide") << 800 << 0;
    // A percentage is taken of the reference: 50% of 800 is 400. Plain numbers ignore the
    // reference.
    QTest::newRow("percentage") << QStringLiteral("50%") << 800 << 400;
    // 12.5% of 100 is 12.5, and the fraction is dropped. The negative row gives -12 and not -13,
    // so the cut goes toward zero and not downward.
    QTest::newRow("fraction truncated") << QStringLiteral("12.5%") << 100 << 12;
    QTest::newRow("negative truncated toward zero") << QStringLiteral("-12.5%") << 100 << -12;
    QTest::newRow("percentage of nothing") << QStringLiteral("50%") << 0 << 0;
    QTest::newRow("percent sign alone") << QStringLiteral("%") << 800 << 0;
    // The product is far beyond an int, so it is held at the largest int. A plain conversion of
    // such a value would be undefined.
    QTest::newRow("huge percentage stays an int") << QStringLiteral("1e30%") << 800 << 2147483647;
}

void TestPtkUtil::checkExcept()
{
    QFETCH(QString, value);
    QFETCH(int, reference);
    QFETCH(int, expected);

    // The name is the same for each row, so the rows differ only in the value and the reference it
    // is measured against.
    QCOMPARE(CUtil::CheckExcept(value, QStringLiteral("LEFT"), reference), expected);
}

void TestPtkUtil::getBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("reference");
    QTest::addColumn<QRect>("expected");

    // The text names top first while QRect takes left first, so 10 and 20 change places in the
    // expected rectangle.
    QTest::newRow("written style value")
        << QStringLiteral("\"top:10;left:20;width:300;height:200\"") << QRect() << QRect(20, 10, 300, 200);
    QTest::newRow("negative position")
        << QStringLiteral("\"top:-4;left:-7;width:30;height:20\"") << QRect() << QRect(-7, -4, 30, 20);
    // Left and width are measured against the reference width, top and height against its height:
    // 50% of 800 is 400, 10% of 600 is 60, 25% of 800 is 200 and 50% of 600 is 300.
    QTest::newRow("percentages of the reference")
        << QStringLiteral("left:50%;top:10%;width:25%;height:50%") << QRect(0, 0, 800, 600)
        << QRect(400, 60, 200, 300);
    // A default QRect has width and height 0, so percentages come to 0 while the plain numbers 10
    // and 50 are unaffected.
    QTest::newRow("percentages of an empty reference")
        << QStringLiteral("left:50%;top:10;width:25%;height:50") << QRect() << QRect(0, 10, 0, 50);
    QTest::newRow("missing names") << QStringLiteral("{width:800}") << QRect() << QRect(0, 0, 800, 0);
    // A page file from anyone: every number is held to what a page can hold
    // before a rectangle is made of it.
    const int most = CUtil::PageValueLimit;
    // Left is too large for an int and the height is a huge percentage, yet both end at the upper
    // limit, and top ends at the negative one. Adding position and size of a rectangle then works
    // on bounded numbers.
    QTest::newRow("numbers beyond the page's range")
        << QStringLiteral("left:99999999999;top:-2147483648;width:2147483647;height:1e30%") << QRect(0, 0, 800, 600)
        << QRect(most, -most, most, most);
}

void TestPtkUtil::getBounds()
{
    QFETCH(QString, text);
    QFETCH(QRect, reference);
    QFETCH(QRect, expected);

    // Starts with four non-zero values, so a field that GetBounds failed to set would show up,
    // above all in the row where names are missing and 0 is expected.
    QRect rect(1, 2, 3, 4);
    CUtil::GetBounds(text, rect, reference);
    QCOMPARE(rect, expected);
}

void TestPtkUtil::getBackground_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("expected");

    // The blank after the colon is trimmed and the closing brace ends the value.
    QTest::newRow("colour")
        << QStringLiteral("{width:800;height:600;background-color: #80ff}") << QStringLiteral("#80ff");
    QTest::newRow("colour before another value")
        << QStringLiteral("{Background-Color:#ff0000 ;width:800}") << QStringLiteral("#ff0000");
    // An image is written as url<name>, with angle brackets, and only the name between them is
    // returned. Image and colour come back through the same string.
    QTest::newRow("image") << QStringLiteral("{width:800;height:600;background-image: url<paper.jpg>}")
                           << QStringLiteral("paper.jpg");
    // The colour stands first in this head, so the image is preferred for its kind and not for its
    // position.
    QTest::newRow("image wins over colour")
        << QStringLiteral("{background-color: #fff;background-image: url<p.jpg>}") << QStringLiteral("p.jpg");
    // With no closing bracket the brace of the head ends the name, so the brace does not become
    // part of the file name.
    QTest::newRow("image bracket never closed")
        << QStringLiteral("{width:800;background-image: url<paper.jpg}") << QStringLiteral("paper.jpg");
    // A closing bracket does follow, but it belongs to the HEAD tag behind the brace. Searching
    // that far would give p.jpg}</HEAD as the file name.
    QTest::newRow("image ends with the head before a later entry")
        << QStringLiteral("{background-image: url<p.jpg}</HEAD>;x>") << QStringLiteral("p.jpg");
    QTest::newRow("image ends at its first closing bracket")
        << QStringLiteral("{background-image: url<paper>>}") << QStringLiteral("paper");
    // Without the url form the entry is read as a plain value and trimmed.
    QTest::newRow("image without brackets")
        << QStringLiteral("{background-image: paper.jpg }") << QStringLiteral("paper.jpg");
    QTest::newRow("neither") << QStringLiteral("{width:800;height:600}") << QString();
}

void TestPtkUtil::getBackground()
{
    QFETCH(QString, head);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetBackground(head), expected);
}

void TestPtkUtil::getAnnoContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The text between the tags is returned untouched, with the line feeds next to them, since it
    // is RTF and not a value to be trimmed.
    QTest::newRow("joined element keeps its line feeds")
        << QStringLiteral("<DIV STYLE=\"top:1\">\n<RTF>\n{\\rtf1 hi}\n</RTF>\n</DIV>")
        << QStringLiteral("\n{\\rtf1 hi}\n");
    QTest::newRow("tags in any case") << QStringLiteral("<rtf>x</Rtf>") << QStringLiteral("x");
    // The search for the end stops at the first closing tag, so the b and the second tag are left
    // out.
    QTest::newRow("first closing tag ends it")
        << QStringLiteral("<RTF>a</RTF>b</RTF>") << QStringLiteral("a");
    // Both tags are required. With either of them missing the result is empty and not a part of
    // the text.
    QTest::newRow("no opening tag") << QStringLiteral("x</RTF>") << QString();
    QTest::newRow("no closing tag") << QStringLiteral("<RTF>x") << QString();
}

void TestPtkUtil::getAnnoContent()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetAnnoContent(text), expected);
}

void TestPtkUtil::getFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<_EImgFrame>("expected");

    // The names turn into the numbers of the name tables: gradient_to_flat is 3 and round is 2.
    // The remaining parts are taken as numbers and colour strings.
    QTest::newRow("every part")
        << imageElement(QStringLiteral("frmstyle:gradient_to_flat;frmcorner:round;frmwidth:12;frmradius:30;"
                                       "frmcolor:#ff0000;shwcolor:#00ff00;topscolor:#0000ff;"
                                       "bottomscolor:#123456"))
        << makeFrame(3, 2, 12, 30, QStringLiteral("#ff0000"), QStringLiteral("#00ff00"),
                     QStringLiteral("#0000ff"), QStringLiteral("#123456"));
    // Parts are looked up by name, so they may come in another order. Those left out, here the
    // width and three colours, stay 0 or empty.
    QTest::newRow("order of the parts does not matter")
        << imageElement(QStringLiteral("bottomscolor:red;frmradius:5;frmcorner:square;frmstyle:flat"))
        << makeFrame(2, 1, 0, 5, QString(), QString(), QString(), QStringLiteral("red"));
    // The reader does not limit numbers: 500 and -3 come back as written, so code that draws with
    // them has to apply its own limits.
    QTest::newRow("numbers kept beyond the painter's limits")
        << imageElement(QStringLiteral("frmstyle:gradient;frmwidth:500;frmradius:-3"))
        << makeFrame(1, 0, 500, -3);
    // Unreadable parts fall back one by one to 0 and do not make the whole frame fail. FLAT is
    // unknown because style names are case-sensitive.
    QTest::newRow("unknown names and a width that is no number")
        << imageElement(QStringLiteral("frmstyle:FLAT;frmcorner:oval;frmwidth:wide;frmradius:"))
        << makeFrame(0, 0, 0, 0);
    // The written colour has 17 characters; the first 14 are the # and 13 digits.
    QTest::newRow("long colour cut to 14 characters")
        << imageElement(QStringLiteral("frmstyle:flat;frmcolor:#ff0000ff0000ff00"))
        << makeFrame(2, 0, 0, 0, QStringLiteral("#ff0000ff0000f"));
    // Blanks, line feeds, angle brackets and backslashes are dropped from a colour: #ff<RTF>ff
    // becomes #ffRTFff. A colour can then no longer carry a tag or an RTF control word into text
    // it is written to.
    QTest::newRow("colours keep only what a colour is written with")
        << imageElement(QStringLiteral("frmstyle:flat;frmcolor:light gray;shwcolor:#ff<RTF>ff;topscolor:#c0\nc0;"
                                       "bottomscolor:#4\\rtf1 "))
        << makeFrame(2, 0, 0, 0, QStringLiteral("lightgray"), QStringLiteral("#ffRTFff"), QStringLiteral("#c0c0"),
                     QStringLiteral("#4rtf1"));
    // The source name contains a shadow colour and a width of 9, and a top colour follows the
    // attribute. Only the quoted FRAME value counts, so the width is 4 and both colours stay
    // empty.
    QTest::newRow("parts outside the FRAME value are not read")
        << QStringLiteral("<IMG STYLE=\"top:1\" SRC=\"a.shwcolor:#445566;frmwidth:9.jpg\" "
                          "FRAME=\"frmstyle:flat;frmwidth:4\" topscolor:red>")
        << makeFrame(2, 0, 4, 0);
    // Frame parts that stand loose in the element do not count without the FRAME attribute; the
    // result is the default record.
    QTest::newRow("no FRAME in the element")
        << QStringLiteral("<IMG STYLE=\"top:1\" frmstyle:flat;frmwidth:4>") << _EImgFrame();
    // The name needs something in front of it, as in the GetQuote rows, so here too the default
    // record comes back.
    QTest::newRow("FRAME at the very start") << QStringLiteral("FRAME=\"frmstyle:flat;frmwidth:4\"")
                                             << _EImgFrame();
    QTest::newRow("empty text") << QString() << _EImgFrame();
}

void TestPtkUtil::getFrame()
{
    QFETCH(QString, text);
    QFETCH(_EImgFrame, expected);

    // Compared as text, so a mismatch prints all fields of both records at once.
    QCOMPARE(describeFrame(CUtil::GetFrame(text, QStringLiteral("FRAME"))), describeFrame(expected));
}

void TestPtkUtil::frameWrittenByNamesReadsBack()
{
    // The FRAME value as the picture writer builds it from the name tables.
    for (int style = 1; style <= 6; ++style) {
        // Style 0 and corner 0 are left out, which makes 6 x 2 = 12 frames. Width and radius
        // change with them: style 3 with corner 2 has width 12 and radius 6.
        for (int corner = 1; corner <= 2; ++corner) {
            const _EImgFrame written = makeFrame(style, corner, 4 * style, corner * 3, QStringLiteral("#010203"),
                                                 QStringLiteral("#aabbcc"), QStringLiteral("white"),
                                                 QStringLiteral("#000000"));
            // Built with the number-to-name functions and read back by GetFrame through the
            // name-to-number ones, so the two directions must agree. The colours are at most 14
            // characters long and would otherwise come back shortened.
            const QString value =
                QStringLiteral("frmstyle:%1;frmcorner:%2;frmwidth:%3;frmradius:%4;frmcolor:%5;shwcolor:%6;"
                               "topscolor:%7;bottomscolor:%8")
                    .arg(CFrameImage::IntToFrmStyleStr(written.style),
                         CFrameImage::IntToFrmCornerStr(written.corner))
                    .arg(written.width)
                    .arg(written.radius)
                    .arg(written.frameColor, written.shadowColor, written.topShadeColor,
                         written.bottomShadeColor);
            QCOMPARE(describeFrame(CUtil::GetFrame(imageElement(value), QStringLiteral("FRAME"))),
                     describeFrame(written));
        }
    }
}

// --- Annotation text and page lines ---

void TestPtkUtil::checkEmptyAnno_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("shown");

    // The font and colour tables show nothing, and white space is dropped from the shown text, so
    // Hello world comes back as one word.
    QTest::newRow("text after the tables")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24 Hello world\\par\n}")
        << QStringLiteral("Helloworld");
    // An annotation like this is long as text but shows nothing, which is why the length of the
    // RTF cannot tell whether it is empty.
    QTest::newRow("tables, generator and paragraphs only")
        << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red0\\green0\\blue0;}"
                          "{\\*\\generator Writer 1.0;}\\f0\\fs24 \\par\\par }")
        << QString();
    QTest::newRow("style sheet and document information")
        << QStringLiteral("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title My title}{\\author Me}}\\pard }")
        << QString();
    // A line end between the opening brace and the control word must not hide that the group is a
    // font table; otherwise Times would count as shown text.
    QTest::newRow("table after a line end in its group")
        << QStringLiteral("{\\rtf1{\r\n\\fonttbl{\\f0 Times;}}}") << QString();
    // In \fi-360 the sign, the digits and one following blank belong to the control word, so only
    // x is left. After \fs24 the number ends at the y, which is shown.
    QTest::newRow("signed number and its blank belong to the word")
        << QStringLiteral("{\\rtf1\\fi-360 x\\fs24y}") << QStringLiteral("xy");
    // The two hex digits after \' stand for one character, E9, and that character is visible.
    QTest::newRow("hex-escaped character counts")
        << QStringLiteral("{\\rtf1\\ansi \\'e9}") << QStringLiteral("\u00e9");
    // These control symbols consist of a backslash and a single character, here a hyphen and a
    // line feed, and put nothing visible on the page.
    QTest::newRow("optional hyphen and line break show nothing")
        << QStringLiteral("{\\rtf1 \\-\\\n}") << QString();
    // The hard hyphen shows as the non-breaking hyphen.
    QTest::newRow("escaped braces and a hard hyphen show")
        << QStringLiteral("{\\rtf1 \\_\\{\\}}") << QStringLiteral("\u2011{}");
    // The escaped brace is text within the comment group. Counting it as the end of the group
    // would let the b through as shown text.
    QTest::newRow("escaped brace inside a skipped destination")
        << QStringLiteral("{\\rtf1{\\*\\comment a \\} b}visible}") << QStringLiteral("visible");
    // With the closing brace missing, the rest of the text belongs to the skipped group, so
    // nothing is shown.
    QTest::newRow("unclosed destination runs to the end")
        << QStringLiteral("{\\rtf1{\\*\\comment text") << QString();
    QTest::newRow("white space only") << QStringLiteral("{\\rtf1  \n\t \\par }") << QString();
    // Text that is not RTF goes through the same steps and loses only its white space.
    QTest::newRow("plain text without RTF") << QStringLiteral(" a b ") << QStringLiteral("ab");
    QTest::newRow("empty") << QString() << QString();
}

void TestPtkUtil::checkEmptyAnno()
{
    QFETCH(QString, rtf);
    QFETCH(QString, shown);

    QString text = rtf;
    // The flag picks the form of the answer. False gives the characters that show; true gives the
    // complete RTF if there are any, and an empty string if not.
    QCOMPARE(CUtil::CheckEmptyAnno(text, false), shown);
    QCOMPARE(CUtil::CheckEmptyAnno(text, true), shown.isEmpty() ? QString() : rtf);
    // The call must leave its argument as it was, whichever form was asked for.
    QCOMPARE(text, rtf);

    // A doubled backslash is shown text: the RTF comes back unchanged however
    // empty the rest of it is.
    QString escaped = rtf + QStringLiteral("\\\\");
    // In this case the flag makes no difference: both forms return the complete text, even for the
    // rows that otherwise show nothing.
    QCOMPARE(CUtil::CheckEmptyAnno(escaped, false), escaped);
    QCOMPARE(CUtil::CheckEmptyAnno(escaped, true), escaped);
}

void TestPtkUtil::replaceFileName_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QStringList>("expected");

    // These three lines repeat the start list of replaceFileName(), so a change there has to be
    // made here as well.
    const QString a = QStringLiteral("SRC=\"a.jpg\" a.jpg");
    const QString b = QStringLiteral("SRC=\"a.jpg\">");
    const QString c = QStringLiteral("<DIV>");

    // One replacement is made in all: the second a.jpg of the same line and the one in the next
    // line both stay.
    QTest::newRow("first occurrence in the first line holding it")
        << 0 << 2 << QStringLiteral("a.jpg") << QStringList{QStringLiteral("SRC=\"b.jpg\" a.jpg"), b, c};
    QTest::newRow("range starting later") << 1 << 2 << QStringLiteral("a.jpg")
                                          << QStringList{a, QStringLiteral("SRC=\"b.jpg\">"), c};
    QTest::newRow("case-sensitive") << 0 << 2 << QStringLiteral("A.JPG") << QStringList{a, b, c};
    QTest::newRow("not in the range") << 2 << 2 << QStringLiteral("a.jpg") << QStringList{a, b, c};
    QTest::newRow("last beyond the lines") << 0 << 3 << QStringLiteral("a.jpg") << QStringList{a, b, c};
    QTest::newRow("first after last") << 1 << 0 << QStringLiteral("a.jpg") << QStringList{a, b, c};
    QTest::newRow("negative first") << -1 << 2 << QStringLiteral("a.jpg") << QStringList{a, b, c};
    // An empty text would match at the start of any line and insert the new name there, so it has
    // to be refused.
    QTest::newRow("empty old text") << 0 << 2 << QString() << QStringList{a, b, c};
}

void TestPtkUtil::replaceFileName()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, oldText);
    QFETCH(QStringList, expected);

    // Made anew for each row because the function changes the list in place.
    QStringList lines = {QStringLiteral("SRC=\"a.jpg\" a.jpg"), QStringLiteral("SRC=\"a.jpg\">"),
                         QStringLiteral("<DIV>")};
    CUtil::ReplaceFileName(lines, first, last, oldText, QStringLiteral("b.jpg"));
    QCOMPARE(lines, expected);
}

// --- Fitting ---

void TestPtkUtil::generalFitImageSize_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("th");
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<QSize>("expected");

    // A picture without width or height has no proportions to fit, so the result is 0 x 0 whatever
    // the box is.
    QTest::newRow("no width") << 0 << 10 << 100 << 100 << true << QSize(0, 0);
    QTest::newRow("no height") << 10 << 0 << 100 << 100 << false << QSize(0, 0);
    // The tighter of 100/400 and 100/200 counts, 0.25, which gives 100 x 50.
    QTest::newRow("shrunk") << 400 << 200 << 100 << 100 << false << QSize(100, 50);
    // The scale is 1/3, and 200/3 = 66.67 is cut to 66.
    QTest::newRow("truncated, not rounded") << 300 << 200 << 100 << 100 << true << QSize(100, 66);
    QTest::newRow("small picture kept") << 50 << 20 << 100 << 100 << false << QSize(50, 20);
    // The scale is the smaller of 100/50 and 100/20, which is 2, so 50 x 20 grows to 100 x 40.
    // Without the flag, the row before keeps its size.
    QTest::newRow("small picture enlarged") << 50 << 20 << 100 << 100 << true << QSize(100, 40);
    // The scale of 0.1 leaves a height of 1, which is raised to 2.
    QTest::newRow("at least 2 pixels") << 1000 << 10 << 100 << 100 << true << QSize(100, 2);
    // The minimum of 2 would stick out of a box only 1 high. Without enlarging, the box is the
    // last word and the height is 1; the next row keeps the 2.
    QTest::newRow("box wins over the minimum without enlarge") << 1000 << 10 << 100 << 1 << false
                                                               << QSize(100, 1);
    QTest::newRow("minimum kept with enlarge") << 1000 << 10 << 100 << 1 << true << QSize(100, 2);
    // Fitting would need a scale of 0.0001. It is held at 0.001, so the result of 100 x 50 is
    // larger than the 10 x 10 box, which callers that enlarge must expect.
    QTest::newRow("ratio at least 0.001") << 100000 << 50000 << 10 << 10 << true << QSize(100, 50);
    // The same floor gives 100 x 50 first, and each side is then cut to the box, so the
    // proportions are lost.
    QTest::newRow("ratio floor limited by the box") << 100000 << 50000 << 10 << 10 << false << QSize(10, 10);
}

void TestPtkUtil::generalFitImageSize()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, tw);
    QFETCH(int, th);
    QFETCH(bool, enlarge);
    QFETCH(QSize, expected);

    // Width and height of the target go in as the box and come out as the fitted size, so the
    // fetched variables are checked directly.
    CUtil::GeneralFitImageSize(w, h, tw, th, enlarge);
    QCOMPARE(QSize(tw, th), expected);
}

void TestPtkUtil::adjustBounds_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("expected");

    // The area is 800 x 600 in every row.
    QTest::newRow("inside stays") << QRect(10, 10, 100, 50) << 0 << QRect(10, 10, 100, 50);
    // Only the position changes. The part that stuck out on the left and at the top is not cut
    // from the size.
    QTest::newRow("negative corner raised to 0") << QRect(-20, -5, 100, 50) << 0 << QRect(0, 0, 100, 50);
    // 750 + 100 passes 800 and 580 + 50 passes 600, so the corner moves to 800 - 100 = 700 and 600
    // - 50 = 550.
    QTest::newRow("pushed back from the right and bottom")
        << QRect(750, 580, 100, 50) << 0 << QRect(700, 550, 100, 50);
    // The width has to halve to fit 800, and the height is halved with it to 300, although 600
    // would have fitted.
    QTest::newRow("too large keeps its proportions") << QRect(0, 0, 1600, 600) << 0 << QRect(0, 0, 800, 300);
    // Both sides give up 10, so the rectangle is 90 x 90 and its right edge lies at 700 + 90 =
    // 790, which leaves the margin of 10 before 800.
    QTest::newRow("margin kept free") << QRect(790, 0, 100, 100) << 10 << QRect(700, 0, 90, 90);
}

void TestPtkUtil::adjustBounds()
{
    QFETCH(QRect, rect);
    QFETCH(int, margin);
    QFETCH(QRect, expected);

    QCOMPARE(CUtil::AdjustBounds(rect, 800, 600, margin), expected);
}

// --- Files ---

void TestPtkUtil::copyfileCopiesBytes_data()
{
    QTest::addColumn<QByteArray>("data");

    // Three full blocks and a rest of 123 bytes, 49275 in all, so the copy has to handle several
    // rounds and a short last one.
    QByteArray large(3 * 16384 + 123, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes
    // also include zeros and line ends, which a copy in text mode could spoil.
    QRandomGenerator generator(7);
    for (char& byte : large)
        byte = char(generator.bounded(256));
    QTest::newRow("several blocks") << large;
    // With a length of exactly one block there is no short last read to mark the end.
    QTest::newRow("exactly one block") << large.left(16384);
    QTest::newRow("empty file") << QByteArray();
}

void TestPtkUtil::copyfileCopiesBytes()
{
    QFETCH(QByteArray, data);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The umlaut makes the name depend on the file name encoding, which is why the paths are
    // passed through QFile::encodeName.
    const QString source = dir.filePath(QStringLiteral("s\u00e4tt.ptk"));
    const QString target = dir.filePath(QStringLiteral("copy.ptk"));
    QVERIFY(TestSupport::writeFile(source, data));
    // At 100000 bytes the old target is longer than each of the sources, so a copy that did not
    // cut the file would leave x characters at the end.
    QVERIFY(TestSupport::writeFile(target, QByteArray(100000, 'x')));

    // 0 means success. The encoded names are temporaries that live until the call has returned, so
    // the raw pointers are valid for its length.
    QCOMPARE(CUtil::copyfile(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()), 0);
    QCOMPARE(TestSupport::readFile(target), data);
    // The source must come through the copy unchanged.
    QCOMPARE(TestSupport::readFile(source), data);
}

void TestPtkUtil::copyfileFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("page.ptk"));
    QVERIFY(TestSupport::writeFile(source, "<PTK>"));

    const QString fromMissing = dir.filePath(QStringLiteral("fromMissing.ptk"));
    QCOMPARE(CUtil::copyfile(QFile::encodeName(dir.filePath(QStringLiteral("missing.ptk"))).constData(),
                             QFile::encodeName(fromMissing).constData()),
             -1);
    // The target must not appear when the source cannot be opened, or an empty file would be left
    // behind.
    QVERIFY(!QFileInfo::exists(fromMissing));

    const QString intoMissingFolder = dir.filePath(QStringLiteral("no/such/folder/page.ptk"));
    QCOMPARE(CUtil::copyfile(QFile::encodeName(source).constData(),
                             QFile::encodeName(intoMissingFolder).constData()),
             -1);
    // Checking the topmost missing folder shows that no part of the path was created.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
}

void TestPtkUtil::getNonExistingFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty folder") << QStringList() << QStringList() << QStringLiteral("Page")
                                  << QStringLiteral("Page.ptk");
    // The plain name is tried first and then numbers from 1, so with Page and Page1 in use the
    // answer is Page2.
    QTest::newRow("first two taken") << QStringList{QStringLiteral("Page.ptk"), QStringLiteral("Page1.ptk")}
                                     << QStringList() << QStringLiteral("Page") << QStringLiteral("Page2.ptk");
    // A numbered file does not reserve the plain name, which is still free.
    QTest::newRow("gap at the start") << QStringList{QStringLiteral("Page1.ptk")} << QStringList()
                                      << QStringLiteral("Page") << QStringLiteral("Page.ptk");
    QTest::newRow("a folder counts as taken") << QStringList() << QStringList{QStringLiteral("Page.ptk")}
                                              << QStringLiteral("Page") << QStringLiteral("Page1.ptk");
    // Only the .ptk name counts. The picture of the same base name would not have been in the way,
    // but beach.ptk is.
    QTest::newRow("picture base name") << QStringList{QStringLiteral("beach.ptk"), QStringLiteral("beach.jpg")}
                                       << QStringList() << QStringLiteral("beach")
                                       << QStringLiteral("beach1.ptk");
    // A name that differs in case, a higher number and a longer ending all leave Page.ptk free.
    QTest::newRow("other names do not matter")
        << QStringList{QStringLiteral("Page.PTK"), QStringLiteral("Page2.ptk"), QStringLiteral("Page.ptk.bak")}
        << QStringList() << QStringLiteral("Page") << QStringLiteral("Page.ptk");
}

void TestPtkUtil::getNonExistingFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, base);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& file : files)
        QVERIFY(TestSupport::writeFile(dir.filePath(file), "x"));
    for (const QString& folder : folders)
        QVERIFY(QDir(dir.path()).mkdir(folder));
    // Taken before the call, to show afterwards that the function only proposes a name and creates
    // nothing.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QString path = CUtil::GetNonExistingFile(dir.path(), base);
    QCOMPARE(path, dir.path() + QLatin1Char('/') + expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Asked again before anything is written, the same name comes back.
    QCOMPARE(CUtil::GetNonExistingFile(dir.path(), base), path);
}

void TestPtkUtil::loadFromStream_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("nonEmpty");
    QTest::addColumn<QStringList>("withBlank");

    const QString blanks = QStringLiteral("  ");
    // A line of two blanks is not empty: both readers keep it. They differ only in the line with
    // no characters at all.
    QTest::newRow("LF") << QByteArray("a\n\n  \nb") << QStringList{QStringLiteral("a"), blanks, QStringLiteral("b")}
                        << QStringList{QStringLiteral("a"), QString(), blanks, QStringLiteral("b")};
    // The carriage return belongs to the line end and does not make an empty line look filled. The
    // line end after b does not start another line.
    QTest::newRow("CR LF") << QByteArray("a\r\n\r\n  \r\nb\r\n")
                           << QStringList{QStringLiteral("a"), blanks, QStringLiteral("b")}
                           << QStringList{QStringLiteral("a"), QString(), blanks, QStringLiteral("b")};
    // The second line feed ends an empty line, which only the reader that keeps blank lines
    // reports.
    QTest::newRow("trailing empty line") << QByteArray("a\n\n") << QStringList{QStringLiteral("a")}
                                         << QStringList{QStringLiteral("a"), QString()};
    // Blanks and a tab at the end of a line are content and stay; only the line end is removed.
    QTest::newRow("UTF-8 and inner blanks kept")
        << QByteArray("\xc3\xa4 b \t\r\n") << QStringList{QStringLiteral("\u00e4 b \t")}
        << QStringList{QStringLiteral("\u00e4 b \t")};
    QTest::newRow("empty") << QByteArray() << QStringList() << QStringList();
}

void TestPtkUtil::loadFromStream()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, nonEmpty);
    QFETCH(QStringList, withBlank);

    // Placed in the list beforehand to show that both readers append and do not clear what is
    // there.
    const QString earlier = QStringLiteral("earlier");
    {
        QTextStream stream(data);
        QStringList lines{earlier};
        CUtil::LoadFromStream(stream, lines);
        QCOMPARE(lines, QStringList{earlier} + nonEmpty);
    }
    {
        // A new stream is needed, because the first one has been read to its end.
        QTextStream stream(data);
        QStringList lines{earlier};
        CUtil::LoadFromStreamWithBlankLine(stream, lines);
        QCOMPARE(lines, QStringList{earlier} + withBlank);
    }
}

void TestPtkUtil::loadFromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.ptk"));
    QVERIFY(TestSupport::writeFile(path, "<PTK>\r\n\r\n <BODY>\r\n"));

    QStringList lines{QStringLiteral("kept")};
    CUtil::LoadFromFile(path, lines);
    // The empty line is gone, while the blank in front of the BODY tag is kept.
    QCOMPARE(lines, (QStringList{QStringLiteral("kept"), QStringLiteral("<PTK>"), QStringLiteral(" <BODY>")}));

    // A file that cannot be opened leaves the list as it was, with its three entries. The call
    // returns nothing that is checked, so a caller sees the failure only in the unchanged list.
    CUtil::LoadFromFile(dir.filePath(QStringLiteral("missing.ptk")), lines);
    QCOMPARE(lines.size(), 3);
}

void TestPtkUtil::saveToFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty list") << QStringList() << QByteArray();
    // Each line is followed by CR LF, the last one too, so an empty list gives an empty file and
    // not a single line end.
    QTest::newRow("two lines") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty and blank entries")
        << QStringList{QString(), QStringLiteral(" ")} << QByteArray("\r\n \r\n");
    // Written as UTF-8 without a byte order mark: the expected bytes begin with the letter c.
    QTest::newRow("UTF-8") << QStringList{QStringLiteral("caf\u00e9")} << QByteArray("caf\xc3\xa9\r\n");
}

void TestPtkUtil::saveToFile()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // A longer old file is replaced whole, not overwritten in place.
    QVERIFY(TestSupport::writeFile(path, QByteArray(500, 'o')));

    QVERIFY(CUtil::SaveToFile(lines, path));
    QCOMPARE(TestSupport::readFile(path), expected);

    // What was saved reads back as the non-empty lines.
    QStringList readBack;
    CUtil::LoadFromFile(path, readBack);
    QStringList nonEmpty = lines;
    // Loading skips empty lines, so they are taken out of the expected list. The entry with one
    // blank is not empty and has to come back.
    nonEmpty.removeAll(QString());
    QCOMPARE(readBack, nonEmpty);
}

void TestPtkUtil::saveToFileFailureKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const QString intoMissingFolder = dir.filePath(QStringLiteral("no/list.txt"));
    QVERIFY(!CUtil::SaveToFile({QStringLiteral("a")}, intoMissingFolder));
    // Saving must not create the missing folder on its own.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));

    // A folder where the file should go cannot be replaced by a file.
    const QString folder = dir.filePath(QStringLiteral("taken"));
    // The file inside serves two purposes: the folder exists under the target's name, and it is
    // not empty, so its content can be checked after the failed save.
    QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/inside.txt"), "old"));
    QVERIFY(!CUtil::SaveToFile({QStringLiteral("a")}, folder));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/inside.txt")), QByteArray("old"));
    // Nothing else may be left next to the folder, such as a temporary file from the attempt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("taken")});
}

// --- Talking to the user ---

void TestPtkUtil::checkLegalFilename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("legal");

    QTest::newRow("colon") << QStringLiteral("my:album") << false;
    QTest::newRow("question mark") << QStringLiteral("a?b") << false;
    QTest::newRow("plain name") << QStringLiteral("x.jpg") << true;
    // An empty name has no forbidden character, so it passes. A caller that needs a name has to
    // check for that separately.
    QTest::newRow("empty name") << QString() << true;
    QTest::newRow("blanks and dots") << QStringLiteral(" my album. v2 ") << true;
    // Three forbidden characters in one name must still lead to one message box, as the test
    // counts the calls.
    QTest::newRow("several illegal characters, one message") << QStringLiteral("a<b>c|d") << false;
    // Each of these nine characters gets a row of its own, placed between two letters, so a
    // failure names the character.
    const QString illegal = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : illegal)
        QTest::addRow("character %s", qPrintable(QString(c))) << QStringLiteral("x%1y").arg(c) << false;
}

void TestPtkUtil::checkLegalFilename()
{
    QFETCH(QString, name);
    QFETCH(bool, legal);

    // Must exist before the check is called, since the message box goes to whichever prompter is
    // installed at that moment.
    OwnerRecordingPrompter prompter;
    QWidget owner;
    QCOMPARE(CUtil::CheckLegalFilename(&owner, name), legal);

    const auto& calls = prompter.calls();
    // A legal name has to pass in silence, so the details of a message are checked only for the
    // others.
    if (legal) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), 1);
    const CScriptedPrompter::Call& call = calls.first();
    QCOMPARE(call.kind, CScriptedPrompter::Kind::Message);
    QCOMPARE(call.icon, IPrompter::Icon::Information);
    QCOMPARE(call.title, QStringLiteral("Brevado"));
    QCOMPARE(call.text, kIllegalNameMessage);
    QCOMPARE(call.buttons, QStringList{QStringLiteral("OK")});
    // The widget handed to the check must become the owner of the message box.
    QCOMPARE(prompter.owners, QList<QWidget*>{&owner});
}

void TestPtkUtil::checkVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("told");

    // Only a version above 1.0 leads to the notice. An equal or older one is accepted without a
    // word.
    QTest::newRow("current version") << QStringLiteral("<!-- Version 1.0 -->") << false;
    QTest::newRow("older version") << QStringLiteral("<!-- Version 0.9 -->") << false;
    QTest::newRow("newer version") << QStringLiteral("<!-- Version 1.1 -->") << true;
    // The word is found in lower case as well, and a whole number without a decimal point is read
    // as a version.
    QTest::newRow("name in any case") << QStringLiteral("<!-- version 2 -->") << true;
    // 2.0 would be newer, but the rest behind it means the text is not a number as a whole, and
    // then nothing is reported.
    QTest::newRow("not a number") << QStringLiteral("<!-- Version 2.0 beta -->") << false;
    QTest::newRow("no version") << QStringLiteral("<!-- made by hand -->") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPtkUtil::checkVersion()
{
    QFETCH(QString, text);
    QFETCH(bool, told);

    OwnerRecordingPrompter prompter;
    QWidget owner;
    CUtil::CheckVersion(&owner, text);

    const auto& calls = prompter.calls();
    // The call itself returns nothing to compare, so the number of messages tells whether the
    // notice was shown.
    QCOMPARE(calls.size(), told ? 1 : 0);
    if (!told)
        return;
    const CScriptedPrompter::Call& call = calls.first();
    QCOMPARE(call.icon, IPrompter::Icon::Information);
    QCOMPARE(call.title, QStringLiteral("Version Information"));
    QCOMPARE(call.text, QStringLiteral("Your ptk viewer is not the latest version\n"
                                       "which may cause ptk files rendered improperly.\nPlease update."));
    QCOMPARE(call.buttons, QStringList{QStringLiteral("OK")});
    // The notice has no owner, whoever asked.
    QCOMPARE(prompter.owners, QList<QWidget*>{nullptr});
}

void TestPtkUtil::centerForm_data()
{
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QSize>("formSize");
    QTest::addColumn<QPoint>("expected");

    // Half of the spare room goes on each side: (301 - 200) / 2 and (201 - 100) / 2 are both 50,
    // added to the corner (10, 20).
    QTest::newRow("smaller form") << QRect(10, 20, 301, 201) << QSize(200, 100) << QPoint(60, 70);
    // (100 - 201) / 2 and (100 - 101) / 2 truncate toward zero.
    QTest::newRow("larger form") << QRect(0, 0, 100, 100) << QSize(201, 101) << QPoint(-50, 0);
    QTest::newRow("same size") << QRect(5, 6, 50, 40) << QSize(50, 40) << QPoint(5, 6);
}

void TestPtkUtil::centerForm()
{
    QFETCH(QRect, over);
    QFETCH(QSize, formSize);
    QFETCH(QPoint, expected);

    // Both widgets are children of one parent, so their positions share one coordinate system and
    // no window manager can move them.
    QWidget area;
    area.resize(1000, 1000);
    auto* window = new QWidget(&area);
    window->setGeometry(over);
    auto* form = new QWidget(&area);
    // Starts at (400, 400), which no row expects, so a form that was not moved is noticed.
    form->setGeometry(QRect(QPoint(400, 400), formSize));

    CUtil::CenterForm(form, window);
    QCOMPARE(form->geometry(), QRect(expected, formSize));
    // Only the form may move; the widget it is centred over keeps its place.
    QCOMPARE(window->geometry(), over);
}

void TestPtkUtil::centerFormWithoutBothWidgets()
{
    QWidget area;
    auto* form = new QWidget(&area);
    form->setGeometry(30, 40, 50, 60);

    // With either widget missing the call does nothing. The second call passes the form as the
    // window, so its geometry shows for both calls that nothing was moved.
    CUtil::CenterForm(form, nullptr);
    CUtil::CenterForm(nullptr, form);
    QCOMPARE(form->geometry(), QRect(30, 40, 50, 60));
}

// --- Text ---

void TestPtkUtil::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("withoutFirst");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("withoutLast");

    // A single word counts as the first one only: the last word is empty, and so is the rest after
    // removing either.
    QTest::newRow("single word") << QStringLiteral("  one \t") << QStringLiteral("one") << QString() << QString()
                                 << QString();
    // Removing the first word leaves the blank behind it, while removing the last word takes the
    // blank in front of it along.
    QTest::newRow("three words") << QStringLiteral("one two three") << QStringLiteral("one")
                                 << QStringLiteral(" two three") << QStringLiteral("three")
                                 << QStringLiteral("one two");
    QTest::newRow("trimmed first") << QStringLiteral("  a b  ") << QStringLiteral("a") << QStringLiteral(" b")
                                   << QStringLiteral("b") << QStringLiteral("a");
    // Just one blank goes with the last word, so the other stays at the end of what is left: one
    // and a blank.
    QTest::newRow("two blanks between") << QStringLiteral("one  two") << QStringLiteral("one")
                                        << QStringLiteral("  two") << QStringLiteral("two")
                                        << QStringLiteral("one ");
    // Only a blank separates words. A tab inside the text keeps both parts together as one word,
    // although the first row shows that tabs at the ends are trimmed.
    QTest::newRow("a tab is no blank") << QStringLiteral("one\ttwo") << QStringLiteral("one\ttwo") << QString()
                                       << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString() << QString() << QString();
}

void TestPtkUtil::words()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, withoutFirst);
    QFETCH(QString, last);
    QFETCH(QString, withoutLast);

    // All four functions get the same text, so a row shows how the two halves of a split relate to
    // each other.
    QCOMPARE(CUtil::GetFirstWordOfString(text), first);
    QCOMPARE(CUtil::RemoveFirstWordOfString(text), withoutFirst);
    QCOMPARE(CUtil::GetLastWordOfString(text), last);
    QCOMPARE(CUtil::RemoveLastWordOfString(text), withoutLast);
}

void TestPtkUtil::getBasePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // The result keeps its final separator, so a file name can be appended directly.
    QTest::newRow("backslashes") << QStringLiteral("C:\\pics\\a.jpg") << QStringLiteral("C:\\pics\\");
    QTest::newRow("slashes") << QStringLiteral("/home/u/a.jpg") << QStringLiteral("/home/u/");
    // If there is a backslash, the last one decides, even when a slash comes later: the y folder
    // is lost from the result.
    QTest::newRow("backslash wins over a later slash") << QStringLiteral("/x\\y/z.jpg") << QStringLiteral("/x\\");
    // A separator at the very first position does not count, so a file directly under the root
    // gives an empty path and not a single slash.
    QTest::newRow("separator only in front") << QStringLiteral("/a.jpg") << QString();
    // The backslash at the first position does not count either, so the search falls back to the
    // slash, and the leading backslash stays in the result.
    QTest::newRow("backslash only in front, slash later")
        << QStringLiteral("\\pics/a.jpg") << QStringLiteral("\\pics/");
    QTest::newRow("no separator") << QStringLiteral("a.jpg") << QString();
    // Leading blanks are removed from the path that is returned.
    QTest::newRow("result trimmed") << QStringLiteral("  /x/a.jpg") << QStringLiteral("/x/");
}

void TestPtkUtil::getBasePath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QCOMPARE(CUtil::GetBasePath(path), expected);
}

BREVADO_TEST_CLASS(TestPtkUtil)

#include "tst_ptkutil.moc"
