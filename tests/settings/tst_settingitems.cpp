/*
 * Runs the settings items through Qt Test: text goes into an item's fields with FromString, comes
 * out with ToString, and the fields travel to and from a CCustomOpf album with ToOpf and FromOpf.
 * Most items are built with chosen starting values, so a check can tell a field that was read from
 * one that was left alone. Table slots supply the rows, and the slot of the same name builds new
 * items for each row. Albums are local to a test; the default locale is the one piece of
 * process-wide state changed here, and the test that changes it puts it back.
 */
#include <memory>

#include <QFont>
#include <QLocale>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "settings/CMacAutoFlip.h"
#include "settings/CMacBackground.h"
#include "settings/CMacBookBinder.h"
#include "settings/CMacBookCover.h"
#include "settings/CMacBookInset.h"
#include "settings/CMacCoverOverhang.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacInsertNewPage.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CMacMiscellaneous.h"
#include "settings/CMacPageInset.h"
#include "settings/CMacResize.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

// The setting items' text forms read as the settings file may hold them
// (also written by hand), and their copies into and out of an album.
class TestSettingItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test of its own. It calls it to fill the
    // table for the slot with the same name less the suffix, so the two must be renamed together.
    void nextToken_data();
    void nextToken();
    void autoFlipReads_data();
    void autoFlipReads();
    void autoFlipIntervalFromAlbum_data();
    void autoFlipIntervalFromAlbum();
    void autoFlipToAlbum();
    void flipSpeedReads_data();
    void flipSpeedReads();
    void insertAndOverhangRead();
    void pageInsetReads_data();
    void pageInsetReads();
    void fractionsIgnoreTheLocale();
    void miscellaneousReads_data();
    void miscellaneousReads();
    void miscellaneousToAlbum();
    void bookInsetReads_data();
    void bookInsetReads();
    void binderReads_data();
    void binderReads();
    void binderAndInsetMadeInTheAlbum();
    void coverReads();
    void backgroundReads_data();
    void backgroundReads();
    void backgroundWrites();
    void backgroundsToAlbum();
    void resizeReads_data();
    void resizeReads();
    void resizeEquality();
    void cacheCountsRead_data();
    void cacheCountsRead();
    void unmappedItemsLeaveTheAlbum();
};

namespace {

// A block of settings items of every kind, to compare across kinds.
std::vector<std::unique_ptr<CMacAttributeItem>> oneOfEach()
{
    // The vector owns the items. Neighbours must differ in kind, the last and the first included,
    // because unmappedItemsLeaveTheAlbum compares each item with the next one and wraps round at
    // the end.
    std::vector<std::unique_ptr<CMacAttributeItem>> items;
    items.emplace_back(new CMacAutoFlip(false, 1, 2, 3000));
    items.emplace_back(new CMacFlippingSpeed(1, 50, 100));
    items.emplace_back(new CMacInsertNewPage(false));
    items.emplace_back(new CMacCoverOverhang(0));
    items.emplace_back(new CMacPageInset(0.05, 0.08, 0.03, 0.03, false));
    items.emplace_back(new CMacMiscellaneous(false, true, true, false, true, QString()));
    items.emplace_back(new CMacBookCover(QString(), QString(), false, false, 2, 2));
    items.emplace_back(new CMacBookBinder(0, QStringLiteral("None")));
    items.emplace_back(new CMacBookInset(0.025, 0.05, 0.03));
    items.emplace_back(new CMacBackground(2, QString(), false));
    items.emplace_back(new CMacResize(true, 1, 1));
    items.emplace_back(new CMacMaxActivePages(true, 6));
    items.emplace_back(new CMacImageNumber(true, 20));
    return items;
}

// Reads from a named copy and then checks that FromString left it as it was; NextToken, by
// contrast, uses up the string it is given. A failed QCOMPARE returns from this helper alone, so
// the test is marked as failed while the caller carries on with its next line.
template <typename Item>
void readInto(Item& item, const QString& text)
{
    QString given = text;
    item.FromString(given);
    QCOMPARE(given, text);
}

} // namespace

// An empty delimiter column means splitting at white space. The rest column is what NextToken must
// leave in the text for the following call.
void TestSettingItems::nextToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("rest");
    QTest::newRow("leading blanks") << "  w1 w2" << "" << "w1" << "w2";
    // One separator is consumed with the token, so the second blank stays at the front of the
    // rest. A following call would skip it as a leading blank.
    QTest::newRow("two blanks stay one") << "w1  w2" << "" << "w1" << " w2";
    QTest::newRow("tab, CR and LF end a token") << "a\tb\rc\nd" << "" << "a" << "b\rc\nd";
    // A delimiter in first place yields an empty token and is still consumed. Fields such as the
    // cover's "|b" depend on this to tell an empty first field from a missing one.
    QTest::newRow("delimiter first") << "|b" << "|" << "" << "b";
    QTest::newRow("blanks inside a delimited token") << "a b|c" << "|" << "a b" << "c";
    QTest::newRow("blank before a delimited token") << " a|c" << "|" << "a" << "c";
    // Without the delimiter the whole remaining text is the token, inner blanks included, and
    // nothing is left over.
    QTest::newRow("no delimiter in the text") << "a b" << ":" << "a b" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
    QTest::newRow("blanks only") << " \t\r\n" << "|" << "" << "";
    // A longer delimiter is not a set of characters: with "|:" the split comes at "|", and the
    // earlier ":" stays inside the token "a:b".
    QTest::newRow("first character of the delimiter") << "a:b|c" << "|:" << "a:b" << "c";
    // After a delimiter that is not a blank, the blank that follows is kept in the rest.
    QTest::newRow("bracketed font name") << "[Helvetica] x y" << "]" << "[Helvetica" << " x y";
}

void TestSettingItems::nextToken()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, token);
    QFETCH(QString, rest);
    // The call shortens text in place, so the rest can be compared only after it.
    QCOMPARE(CMacAttributeItem::NextToken(text, delimiter), token);
    QCOMPARE(text, rest);
}

void TestSettingItems::autoFlipReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("endAction");
    QTest::addColumn<int>("interval");
    QTest::newRow("as written") << "autoflip TRUE 2 0 500" << true << 2 << 0 << 500;
    // Missing numbers do not keep the item's 1 and 2: direction and end action become 0, while the
    // interval, for which 0 would be too short, ends at 3000.
    QTest::newRow("switch only") << "autoflip TRUE" << true << 0 << 0 << 3000;
    // Values out of range are not moved to the nearest limit: -1 ends as 1, not 0, and 60001 as
    // 3000, not 60000. All three results equal the values the item started with.
    QTest::newRow("out of range") << "autoflip TRUE -1 3 60001" << true << 1 << 2 << 3000;
    // Both limits belong to the range: 100 and 60000 are taken as they are, while 99 gives 3000
    // rather than 100.
    QTest::newRow("shortest interval") << "autoflip FALSE 0 1 100" << false << 0 << 1 << 100;
    QTest::newRow("longest interval") << "autoflip FALSE 0 1 60000" << false << 0 << 1 << 60000;
    QTest::newRow("interval too short") << "autoflip FALSE 0 1 99" << false << 0 << 1 << 3000;
    // The built-in values of the item read from are kept.
    QTest::newRow("word in another case") << "AutoFlip TRUE 2 0 500" << false << 1 << 2 << 3000;
    QTest::newRow("no word") << "TRUE 2 0 500" << false << 1 << 2 << 3000;
}

void TestSettingItems::autoFlipReads()
{
    QFETCH(QString, text);
    CMacAutoFlip item(false, 1, 2, 3000);
    readInto(item, text);
    QFETCH(bool, on);
    QFETCH(int, direction);
    QFETCH(int, endAction);
    QFETCH(int, interval);
    QCOMPARE(item.m_On, on);
    QCOMPARE(item.m_Direction, direction);
    QCOMPARE(item.m_EndAction, endAction);
    QCOMPARE(item.m_Interval, interval);
}

void TestSettingItems::autoFlipIntervalFromAlbum_data()
{
    QTest::addColumn<QString>("albumInterval");
    QTest::addColumn<int>("interval");
    // The item's own form has no unit, the automatic-flipping options write
    // "ms": both are read.
    QTest::newRow("plain number") << "3000" << 3000;
    QTest::newRow("milliseconds") << "2500ms" << 2500;
    QTest::newRow("milliseconds in capitals") << "2500MS" << 2500;
    // Where no number can be read, the interval stays at 1234, the value the item was built with.
    QTest::newRow("unit alone") << "ms" << 1234;
    QTest::newRow("empty") << "" << 1234;
    QTest::newRow("no number") << "soon" << 1234;
}

void TestSettingItems::autoFlipIntervalFromAlbum()
{
    QFETCH(QString, albumInterval);
    QFETCH(int, interval);
    CCustomOpf album;
    // "backward" must turn the starting direction 1 into 2, while "sideways" is no known end
    // action and leaves the 1 that was there.
    album.GetFlipdoc()->m_AutoFlipDirection = QStringLiteral("backward");
    album.GetFlipdoc()->m_AutoFlipAtEnd = QStringLiteral("sideways");
    album.GetFlipdoc()->m_AutoFlipInterval = albumInterval;
    CMacAutoFlip item(true, 1, 1, 1234);
    item.FromOpf(&album);
    QCOMPARE(item.m_Interval, interval);
    QCOMPARE(item.m_Direction, 2);
    QCOMPARE(item.m_EndAction, 1);
    // The on switch is not among the album fields set above, and FromOpf leaves it on.
    QVERIFY(item.m_On);
}

void TestSettingItems::autoFlipToAlbum()
{
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    // The text form shows the direction -1 unchanged, but the album gets the word "forward", which
    // reads back as 1. That is why the expected item further down holds 1 and not -1.
    CMacAutoFlip item(true, -1, 2, 3000);
    QCOMPARE(item.ToString(), QStringLiteral("autoflip TRUE -1 2 3000"));
    item.ToOpf(&album);
    QCOMPARE(view->m_AutoFlipDirection, QStringLiteral("forward"));
    QCOMPARE(view->m_AutoFlipAtEnd, QStringLiteral("reverse"));
    QCOMPARE(view->m_AutoFlipInterval, QStringLiteral("3000"));

    // Read back, the interval without its unit too.
    CMacAutoFlip back(true, 0, 0, 1);
    back.FromOpf(&album);
    CMacAutoFlip expected(true, 1, 2, 3000);
    QVERIFY(back.IsEqualTo(&expected));
}

// The text has no leading word, just minimum, default and maximum in that order.
void TestSettingItems::flipSpeedReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("speeds");
    QTest::newRow("as written") << "1 70 100" << QList<int>{1, 70, 100};
    // Each number is limited to 0..100 by itself, and the three are not put in order: 150 becomes
    // 100 and -5 becomes 0, so the minimum ends above the maximum of 70.
    QTest::newRow("clamped, unordered") << "150 -5 70" << QList<int>{100, 0, 70};
    // Numbers that are missing or unreadable become 0; the item's own 50 and 100 are not kept.
    QTest::newRow("one number") << "30" << QList<int>{30, 0, 0};
    QTest::newRow("no numbers") << "fast" << QList<int>{0, 0, 0};
}

void TestSettingItems::flipSpeedReads()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, speeds);
    CMacFlippingSpeed item(1, 50, 100);
    readInto(item, text);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QCOMPARE((QList<int>{item.m_Minimum, item.m_Default, item.m_Maximum}), speeds);

    CCustomOpf album;
    item.ToOpf(&album);
    // The album holds a single speed, the default one. The way back sets that field alone, limited
    // again (120 becomes 100), and the minimum stays as read from the text.
    QCOMPARE(album.GetFlipdoc()->m_FlipSpeed, speeds.at(1));
    album.GetFlipdoc()->m_FlipSpeed = 120;
    item.FromOpf(&album);
    QCOMPARE(item.m_Default, 100);
    QCOMPARE(item.m_Minimum, speeds.at(0));
}

void TestSettingItems::insertAndOverhangRead()
{
    CMacInsertNewPage insert(false);
    // "yes" does not switch this item on, though the cover and resize items use that word; here it
    // is TRUE, in capitals or small letters. The same item is read into again and again, so the
    // last step shows that FALSE also clears a switch that was on.
    readInto(insert, QStringLiteral("yes"));
    QVERIFY(!insert.m_Insert);
    readInto(insert, QStringLiteral("TRUE"));
    QVERIFY(insert.m_Insert);
    QCOMPARE(insert.ToString(), QStringLiteral("TRUE"));
    readInto(insert, QStringLiteral("true"));
    QVERIFY(insert.m_Insert);
    readInto(insert, QStringLiteral("FALSE"));
    QVERIFY(!insert.m_Insert);

    CMacCoverOverhang overhang(0);
    // The size is limited to 0..10. "abc" comes after 7 on purpose of order: the 0 it gives cannot
    // be left over from the step before.
    for (const auto& [text, size] : {std::pair{"12", 10}, {"-3", 0}, {"7", 7}, {"abc", 0}}) {
        readInto(overhang, QString::fromLatin1(text));
        QCOMPARE(overhang.m_Size, size);
    }
    QCOMPARE(overhang.ToString(), QStringLiteral("0"));
}

// The numbers stand for top, bottom, inner and outer inset, followed by the switch. Each inset is
// held to 0.02..0.25.
void TestSettingItems::pageInsetReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<float>>("insets");
    QTest::addColumn<bool>("insetSwitch");
    QTest::newRow("percentages") << "PageInset 5 8 3 3 TRUE" << QList<float>{0.05f, 0.08f, 0.03f, 0.03f} << true;
    // A number from 1 up counts as a percentage: 1 becomes 0.01 and is then raised to 0.02. Taken
    // as a fraction it would have been cut to 0.25 instead.
    QTest::newRow("one percent is below the least") << "PageInset 1 1 1 1 TRUE"
                                                    << QList<float>{0.02f, 0.02f, 0.02f, 0.02f} << true;
    QTest::newRow("clamped") << "PageInset 0.3 0.01 0.1 0.1 FALSE" << QList<float>{0.25f, 0.02f, 0.1f, 0.1f}
                             << false;
    // Once the word matches, missing numbers fall to the least inset, 0.02, and do not keep the
    // item's 0.08 and 0.03.
    QTest::newRow("top only") << "PageInset 0.05" << QList<float>{0.05f, 0.02f, 0.02f, 0.02f} << false;
    QTest::newRow("word only") << "PageInset" << QList<float>{0.02f, 0.02f, 0.02f, 0.02f} << false;
    // The word must match in case. Otherwise nothing is read and the item keeps its starting
    // insets and switch.
    QTest::newRow("word in another case") << "pageinset 0.1 0.1 0.1 0.1 TRUE"
                                          << QList<float>{0.05f, 0.08f, 0.03f, 0.03f} << false;
}

void TestSettingItems::pageInsetReads()
{
    QFETCH(QString, text);
    QFETCH(QList<float>, insets);
    QFETCH(bool, insetSwitch);
    CMacPageInset item(0.05, 0.08, 0.03, 0.03, false);
    readInto(item, text);
    QCOMPARE((QList<float>{float(item.m_Top), float(item.m_Bot), float(item.m_Inner), float(item.m_Outer)}), insets);
    QCOMPARE(item.m_Flag, insetSwitch);

    // Into an album and back, the switch too.
    CCustomOpf album;
    item.ToOpf(&album);
    QCOMPARE(album.GetFlipdoc()->m_PageInset->m_Flag, insetSwitch);
    // Starts with other insets and the opposite switch, so that equality has to come from what
    // FromOpf copies.
    CMacPageInset back(0.2, 0.2, 0.2, 0.2, !insetSwitch);
    back.FromOpf(&album);
    QVERIFY(back.IsEqualTo(&item));
}

// The settings file is the same whatever the user's language: a German
// locale (decimal comma) still writes and reads a decimal point.
void TestSettingItems::fractionsIgnoreTheLocale()
{
    const QLocale previous;
    // This changes the default for the whole process. It is put back before the first comparison
    // in this function, because a failing QCOMPARE returns at once and would leave the German
    // locale to the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CMacPageInset inset(0.05, 0.08, 0.03, 0.03, false);
    CMacBookInset bookInset(0.025, 0.05, 0.03);
    const QString insetText = inset.ToString();
    const QString bookInsetText = bookInset.ToString();
    readInto(inset, QStringLiteral("PageInset 0.06 0.07 0.04 0.05 TRUE"));
    QLocale::setDefault(previous);

    QCOMPARE(insetText, QStringLiteral("PageInset 0.05 0.08 0.03 0.03 FALSE"));
    // Fractions are written with two decimals, so 0.025 comes out as 0.03 and the text form does
    // not give back the exact inset.
    QCOMPARE(bookInsetText, QStringLiteral("BookInset 0.03 0.05 0.03"));
    QCOMPARE(float(inset.m_Top), 0.06f);
    QCOMPARE(float(inset.m_Outer), 0.05f);
    // Read with single precision, so no longer the built-in number, and
    // written the same again.
    readInto(inset, QStringLiteral("PageInset 0.05 0.08 0.03 0.03 FALSE"));
    // As a float widened to double, 0.05 is about 0.0500000007. Rounding to two decimals hides the
    // difference, so reading and writing again does not change the file.
    QVERIFY(inset.m_Top != 0.05);
    QCOMPARE(inset.ToString(), insetText);
}

// The switches come in the order music, page sound, open book, automatic flipping, window frame;
// what follows them is free text.
void TestSettingItems::miscellaneousReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("switches");
    QTest::addColumn<QString>("freeText");
    QTest::newRow("one blank after the word") << "Miscellaneous TRUE FALSE FALSE TRUE FALSE my text"
                                              << QList<bool>{true, false, false, true, false} << "my text";
    // Switches missing from the text are read as off, even the three that were on in the item
    // before.
    QTest::newRow("first switch only") << "Miscellaneous TRUE" << QList<bool>{true, false, false, false, false}
                                       << "";
    // A star ends the free text, so "c" is lost. The two blanks after the word are the form
    // ToString writes; a single blank, as in the first row, is read as well.
    QTest::newRow("text up to a star") << "Miscellaneous  TRUE TRUE TRUE TRUE TRUE a b*c"
                                       << QList<bool>{true, true, true, true, true} << "a b";
    QTest::newRow("word in another case") << "miscellaneous TRUE TRUE TRUE TRUE TRUE x"
                                          << QList<bool>{false, true, true, false, true} << "";
}

void TestSettingItems::miscellaneousReads()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, switches);
    QFETCH(QString, freeText);
    CMacMiscellaneous item(false, true, true, false, true, QString());
    readInto(item, text);
    QCOMPARE((QList<bool>{item.m_BackgroundMusic, item.m_PageTurnSound, item.m_OpenBook, item.m_AutoFlip,
                          item.m_WindowFrame}),
             switches);
    QCOMPARE(item.m_Text, freeText);
}

void TestSettingItems::miscellaneousToAlbum()
{
    CMacMiscellaneous item(true, false, true, true, false, QStringLiteral("note"));
    QCOMPARE(item.ToString(), QStringLiteral("Miscellaneous  TRUE FALSE TRUE TRUE FALSE note"));
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    // An album without switches gets none.
    item.ToOpf(&album);
    QVERIFY(!view->m_Miscellaneous);

    // ToOpf fills in a CMiscellaneous that is already there but does not make one, so the test has
    // to supply it before the second copy.
    view->m_Miscellaneous = new CMiscellaneous(eNo, false, false, false, false, false, QString());
    view->m_Miscellaneous->m_MusicFiles = QStringList{QStringLiteral("/music/a.mp3")};
    item.ToOpf(&album);
    QVERIFY(view->m_Miscellaneous->m_BackgroundMusic && view->m_Miscellaneous->m_AutoFlip);
    QCOMPARE(view->m_Miscellaneous->m_Text, QStringLiteral("note"));
    // Copying the item in empties the album's list of music files, even though the music switch is
    // on.
    QVERIFY(view->m_Miscellaneous->m_MusicFiles.isEmpty());
    CMacMiscellaneous back(false, false, false, false, false, QString());
    back.FromOpf(&album);
    QVERIFY(back.IsEqualTo(&item));
}

void TestSettingItems::bookInsetReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<float>>("insets");
    // Percentages work as for the page inset, 2.5 becoming 0.025, but the limits here are 0 and
    // 0.2.
    QTest::newRow("percentages") << "BookInset 2.5 5 3" << QList<float>{0.025f, 0.05f, 0.03f};
    QTest::newRow("clamped") << "BookInset 0.5 -1 0.1" << QList<float>{0.2f, 0.0f, 0.1f};
    // Unlike the page inset, missing numbers do not drop to the lower limit: bottom and side end
    // at 0.05 and 0.03, the values the item started with.
    QTest::newRow("top only") << "BookInset 0.1" << QList<float>{0.1f, 0.05f, 0.03f};
    QTest::newRow("as written") << "BookInset 0.03 0.05 0.03" << QList<float>{0.03f, 0.05f, 0.03f};
    QTest::newRow("word in another case") << "bookinset 0.1 0.1 0.1" << QList<float>{0.025f, 0.05f, 0.03f};
}

void TestSettingItems::bookInsetReads()
{
    QFETCH(QString, text);
    QFETCH(QList<float>, insets);
    CMacBookInset item(0.025, 0.05, 0.03);
    readInto(item, text);
    QCOMPARE((QList<float>{float(item.m_Top), float(item.m_Bot), float(item.m_Side)}), insets);
}

void TestSettingItems::binderReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rings");
    QTest::addColumn<QString>("ringType");
    // The ring type is everything after its name, inner blank included.
    QTest::newRow("two words") << "numrings: 3 ringtype: Double Wire" << 3 << "Double Wire";
    QTest::newRow("no type") << "numrings: 3" << 3 << "None";
    // A type that is named but left empty gives an empty string, whereas the row above, with no
    // type named, ends with "None".
    QTest::newRow("empty type") << "numrings: 0 ringtype: " << 0 << "";
    // A blank must separate the name from its number. Without it neither value is taken, not even
    // the well-formed ring type behind it.
    QTest::newRow("name joined to its number") << "numrings:3 ringtype: x" << 0 << "None";
    QTest::newRow("name in another case") << "NumRings: 3 ringtype: x" << 0 << "None";
}

void TestSettingItems::binderReads()
{
    QFETCH(QString, text);
    QFETCH(int, rings);
    QFETCH(QString, ringType);
    CMacBookBinder item(0, QStringLiteral("None"));
    readInto(item, text);
    QCOMPARE(item.m_RingCount, rings);
    QCOMPARE(item.m_RingType, ringType);
}

void TestSettingItems::binderAndInsetMadeInTheAlbum()
{
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    // Takes the book inset away so that ToOpf has to make a new one. The pointer must be cleared
    // too, or it would point at freed memory.
    delete view->m_BookInset;
    view->m_BookInset = nullptr;
    // A ring count of -1 turns into 1, in the text as well as in the album.
    CMacBookBinder binder(-1, QStringLiteral("Gold"));
    QCOMPARE(binder.ToString(), QStringLiteral("numrings: 1 ringtype: Gold"));
    CMacBookInset inset(0.1, 0.15, 0.05);
    binder.ToOpf(&album);
    inset.ToOpf(&album);
    QVERIFY(view->m_BookBinder && view->m_BookInset);
    QCOMPARE(view->m_BookBinder->m_RingCount, 1);
    QCOMPARE(view->m_BookBinder->m_RingType, QStringLiteral("Gold"));
    QCOMPARE(view->m_BookInset->m_Bot, 0.15);

    // Both start with values unlike those in the album, so equality shows that FromOpf replaced
    // them.
    CMacBookBinder binderBack(5, QString());
    CMacBookInset insetBack(0, 0, 0);
    binderBack.FromOpf(&album);
    insetBack.FromOpf(&album);
    QVERIFY(binderBack.IsEqualTo(&binder));
    QVERIFY(insetBack.IsEqualTo(&inset));
}

void TestSettingItems::coverReads()
{
    QTemporaryDir dir;
    const QString front = dir.filePath(QStringLiteral("a.jpg"));
    const QString back = dir.filePath(QStringLiteral("b.jpg"));
    // The files must exist on disk before the item is read, since a path to a missing file is not
    // taken over.
    QVERIFY(TestSupport::writeFile(front, "A") && TestSupport::writeFile(back, "B"));

    CMacBookCover item(QStringLiteral("/old/front.jpg"), QStringLiteral("/old/back.jpg"), false, false, 2, 2);
    // The fields are front path, back path, front switch, back switch, front colour and back
    // colour. Just the small-letter "yes" switches a cover on, so "YES" reads as off and is
    // written back as "no".
    readInto(item, front + QStringLiteral("|") + back + QStringLiteral("|yes|YES|-1|16777215"));
    QCOMPARE(item.m_FrontPicture, front);
    QCOMPARE(item.m_BackPicture, back);
    QVERIFY(item.m_FrontCoverOn);
    QVERIFY(!item.m_BackCoverOn);
    QCOMPARE(item.m_FrontColor, -1);
    QCOMPARE(item.m_BackColor, 16777215);
    QCOMPARE(item.ToString(), front + QStringLiteral("|") + back + QStringLiteral("|yes|no|-1|16777215"));

    // A missing file keeps the old path, an empty field clears it.
    readInto(item, QStringLiteral("/nowhere.jpg||no|no|2|2"));
    QCOMPARE(item.m_FrontPicture, front);
    QVERIFY(item.m_BackPicture.isEmpty());
    // An empty first field clears the front picture, while the last field needs no closing "|".
    readInto(item, QStringLiteral("|") + back);
    QVERIFY(item.m_FrontPicture.isEmpty());
    QCOMPARE(item.m_BackPicture, back);
    // With the front path alone, the back picture is cleared just as by an empty field, and
    // missing colours become 0.
    readInto(item, front);
    QCOMPARE(item.m_FrontPicture, front);
    QVERIFY(item.m_BackPicture.isEmpty());
    QCOMPARE(item.m_FrontColor, 0);
    QCOMPARE(item.m_BackColor, 0);
    // A path through a folder named with "=" is a path like any other.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a=b")));
    const QString inFolder = dir.filePath(QStringLiteral("a=b/c.jpg"));
    QVERIFY(TestSupport::writeFile(inFolder, "C"));
    readInto(item, inFolder + QStringLiteral("|") + inFolder);
    QCOMPARE(item.m_FrontPicture, inFolder);

    // An album without a front cover takes neither cover.
    CCustomOpf album;
    item.ToOpf(&album);
    CMacBookCover untouched(QStringLiteral("x"), QStringLiteral("y"), true, true, 5, 5);
    untouched.FromOpf(&album);
    QCOMPARE(untouched.m_FrontPicture, QStringLiteral("x"));
    // Equality goes by the two pictures: the colours here are 7 and those of the other item 0, and
    // the two still count as equal.
    CMacBookCover samePictures(inFolder, inFolder, true, true, 7, 7);
    QVERIFY(samePictures.IsEqualTo(&item));
}

void TestSettingItems::backgroundReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("tiled");
    // Read into colour 2, "/old.jpg", tiled.
    QTest::newRow("colour") << "color: 255" << int(0xFF0000FFu) << "/old.jpg" << true;
    // A missing number counts as 0, and full opacity is added as for any other colour: 0 becomes
    // 0xFF000000, just as 255 becomes 0xFF0000FF in the row above.
    QTest::newRow("colour without number") << "color:" << int(0xFF000000u) << "/old.jpg" << true;
    // 2 is the value for no colour and is therefore kept as it is, without the opacity bits.
    QTest::newRow("no colour") << "color: 2" << 2 << "/old.jpg" << true;
    // Blanks around the path are dropped, those inside it are kept.
    QTest::newRow("tiled texture") << "tiled:yes texture:  /Pictures/My Paper.jpg " << 2
                                   << "/Pictures/My Paper.jpg" << true;
    QTest::newRow("untiled texture") << "tiled:no texture: /a.jpg" << 2 << "/a.jpg" << false;
    // Without a tiling key, or with an unknown value as in the next row but one, the item stays
    // tiled as it was.
    QTest::newRow("texture alone") << "texture:/a.jpg" << 2 << "/a.jpg" << true;
    QTest::newRow("unknown tiling") << "tiled:maybe texture: /a.jpg" << 2 << "/a.jpg" << true;
    QTest::newRow("key in capitals") << "Color: 5" << 2 << "/old.jpg" << true;
    QTest::newRow("other spelling") << "colour: 5" << 2 << "/old.jpg" << true;
    QTest::newRow("empty") << "" << 2 << "/old.jpg" << true;
}

void TestSettingItems::backgroundReads()
{
    QFETCH(QString, text);
    QFETCH(int, colour);
    QFETCH(QString, path);
    QFETCH(bool, tiled);
    CMacBackground item(2, QStringLiteral("/old.jpg"), true);
    readInto(item, text);
    QCOMPARE(item.m_Color, colour);
    QCOMPARE(item.m_PicturePath, path);
    QCOMPARE(item.m_Tiled, tiled);
}

void TestSettingItems::backgroundWrites()
{
    CMacBackground item(2, QStringLiteral("/Pictures/paper.jpg"), true);
    QCOMPARE(item.ToString(), QStringLiteral("tiled:yes texture: /Pictures/paper.jpg"));
    // With neither a picture nor a colour, the item writes an empty text, which backgroundReads
    // shows to change nothing when read.
    item.m_PicturePath.clear();
    QCOMPARE(item.ToString(), QString());
    // The top bit of 0xFF0000FF is set, so as a signed int the colour is -16776961. That negative
    // number goes into the text and must give the same bits when read back.
    item.setBg(int(0xFF0000FFu));
    QCOMPARE(item.ToString(), QStringLiteral("color: -16776961"));
    CMacBackground back(2, QString(), false);
    readInto(back, item.ToString());
    QCOMPARE(back.m_Color, int(0xFF0000FFu));
}

void TestSettingItems::backgroundsToAlbum()
{
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    CPageBackgroundMgr* pool = view->m_PageBackgroundMgr;
    // The generation numbers show which page default was renewed by a copy, so they are noted
    // before the first one.
    const int left = pool->m_LeftDefault->m_Generation;
    const int right = pool->m_RightDefault->m_Generation;

    CMacBackground page(2, QStringLiteral("/paper.jpg"), true);
    // The name decides which of the album's backgrounds ToOpf writes to. This one renews the left
    // default and leaves the right one alone.
    page.m_Name = QStringLiteral("PAGE_BACKGROUND");
    page.ToOpf(&album);
    QCOMPARE(pool->m_LeftDefault->m_Generation, left + 1);
    QCOMPARE(pool->m_RightDefault->m_Generation, right);
    QVERIFY(view->m_PageBackgnd);
    QCOMPARE(view->m_PageBackgnd->m_PicturePath, QStringLiteral("/paper.jpg"));

    CMacBackground book(0x123456, QString(), false);
    book.m_Name = QStringLiteral("BOOK_BACKGROUND");
    book.ToOpf(&album);
    // The colour gains full opacity on its way to the album: 0x123456 becomes 0xFF123456. The left
    // default is not renewed by a book background.
    QCOMPARE(view->m_BookBackgnd->m_Color, int(0xFF123456u));
    QCOMPARE(pool->m_LeftDefault->m_Generation, left + 1);

    CMacBackground right_(2, QStringLiteral("/r.jpg"), false);
    right_.m_Name = QStringLiteral("right_page_background");
    right_.ToOpf(&album);
    QCOMPARE(pool->m_RightDefault->m_Generation, right + 1);

    // Without a name nothing is copied; with one the album's is read back.
    CMacBackground nameless(7, QStringLiteral("/n.jpg"), false);
    nameless.ToOpf(&album);
    QCOMPARE(view->m_BookBackgnd->m_Color, int(0xFF123456u));
    CMacBackground back(2, QString(), false);
    back.m_Name = QStringLiteral("PAGE_BACKGROUND");
    back.FromOpf(&album);
    QVERIFY(back.IsEqualTo(&page));
    // FromOpf uses the name to find its background and must not overwrite it.
    QCOMPARE(back.m_Name, QStringLiteral("PAGE_BACKGROUND"));
}

void TestSettingItems::resizeReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("resizeSwitch");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("ratio in capitals") << "YES 16 9" << 1 << 16 << 9;
    // An unknown word counts as "yes", and without a ratio the result is 1:1, not the 7:7 the item
    // was built with.
    QTest::newRow("unknown word") << "maybe" << 1 << 1 << 1;
    QTest::newRow("one number") << "yes 16" << 1 << 1 << 1;
    // One bad number discards the pair: -4 and 3 give 1:1, not 1:3.
    QTest::newRow("negative") << "yes -4 3" << 1 << 1 << 1;
    // Switching off does not lose the ratio that comes with it.
    QTest::newRow("off with a ratio") << "no 4 3" << 0 << 4 << 3;
}

void TestSettingItems::resizeReads()
{
    QFETCH(QString, text);
    QFETCH(int, resizeSwitch);
    QFETCH(int, first);
    QFETCH(int, second);
    CMacResize item(false, 7, 7);
    readInto(item, text);
    QCOMPARE(item.m_ResizeSwitch, resizeSwitch);
    QCOMPARE(item.m_AspectFirst, first);
    QCOMPARE(item.m_AspectSecond, second);
}

void TestSettingItems::resizeEquality()
{
    CMacResize fourThree(true, 4, 3);
    CMacResize sixteenNine(true, 16, 9);
    CMacResize threeFour(true, 3, 4);
    CMacResize oneOne(true, 1, 1);
    // Equality looks at the shape and not at the numbers: 4:3 and 16:9 are both wider than high,
    // 3:4 is not.
    QVERIFY(fourThree.IsEqualTo(&sixteenNine));
    QVERIFY(!fourThree.IsEqualTo(&threeFour));
    // The side on which a 1:1 item stands matters: asked about 4:3 it answers equal, while 4:3
    // asked about 1:1 does not.
    QVERIFY(oneOne.IsEqualTo(&fourThree));
    QVERIFY(!fourThree.IsEqualTo(&oneOne));
    QCOMPARE(fourThree.ToString(), QStringLiteral("yes 4 3"));
    CMacResize fiveFive(true, 5, 5);
    // Equal sides are written without a ratio, so 5:5 becomes "yes" and comes back as 1:1.
    QCOMPARE(fiveFive.ToString(), QStringLiteral("yes"));
    readInto(fiveFive, fiveFive.ToString());
    QCOMPARE(fiveFive.m_AspectFirst, 1);

    CCustomOpf album;
    QVERIFY(!album.GetFlipdoc()->m_Resize);
    fourThree.ToOpf(&album);
    QCOMPARE(album.GetFlipdoc()->m_Resize->m_AspectFirst, 4);
    CMacResize back(false, 1, 1);
    back.FromOpf(&album);
    QCOMPARE(back.m_ResizeSwitch, 1);
    QCOMPARE(back.m_AspectSecond, 3);
}

// "%1" is filled with each item's own word, so one row serves both kinds. Rows without it pass
// through arg unchanged, and Qt logs a warning about the missing place marker.
void TestSettingItems::cacheCountsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("pictures");
    QTest::newRow("number") << "%1 8" << false << 8 << 8;
    // Reading does not limit the number, so 50 stays 50 even for the active pages, whose setter
    // stops at 10.
    QTest::newRow("beyond the range") << "%1 50" << false << 50 << 50;
    QTest::newRow("word alone") << "%1" << false << 0 << 0;
    // The words must match in case. Text that does not match makes the item automatic, with 6
    // pages or 20 pictures in place of the 9 and 30 it had.
    QTest::newRow("word in small letters") << "maxactivepages 8" << true << 6 << 20;
    QTest::newRow("automatic") << "Automatic" << true << 6 << 20;
}

void TestSettingItems::cacheCountsRead()
{
    QFETCH(QString, text);
    QFETCH(bool, automatic);
    QFETCH(int, pages);
    QFETCH(int, pictures);
    CMacMaxActivePages activePages(false, 9);
    CMacImageNumber images(false, 30);
    readInto(activePages, text.arg(QStringLiteral("MaxActivePages")));
    readInto(images, text.arg(QStringLiteral("ImageNumber")));
    QCOMPARE(activePages.m_Automatic, automatic);
    QCOMPARE(activePages.m_Number, pages);
    QCOMPARE(images.m_Automatic, automatic);
    QCOMPARE(images.m_Number, pictures);
    QCOMPARE(activePages.ToString(),
             automatic ? QStringLiteral("Automatic") : QStringLiteral("MaxActivePages %1").arg(pages));

    // Unlike reading, the setters do limit the number, to 6..10 pages and 10..50 pictures: 3
    // becomes 6 and 99 becomes 50. They do not touch the automatic switch.
    activePages.SetValue(3);
    images.setNumber(99);
    QCOMPARE(activePages.m_Number, 6);
    QCOMPARE(images.m_Number, 50);
    QCOMPARE(activePages.m_Automatic, automatic);
    activePages.SetValue(12);
    images.setNumber(5);
    QCOMPARE(activePages.m_Number, 10);
    QCOMPARE(images.m_Number, 10);
}

// The four settings an album does not keep leave it as it was; and no item
// equals null or an item of another kind.
void TestSettingItems::unmappedItemsLeaveTheAlbum()
{
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    CMacInsertNewPage insert(true);
    CMacCoverOverhang overhang(8);
    CMacMaxActivePages activePages(false, 9);
    CMacImageNumber images(false, 40);
    // The list type is spelled out because the four pointers have different types, from which no
    // common element type could be deduced.
    for (CMacAttributeItem* item : std::initializer_list<CMacAttributeItem*>{&insert, &overhang, &activePages, &images}) {
        const QString before = item->ToString();
        item->ToOpf(&album);
        item->FromOpf(&album);
        QCOMPARE(item->ToString(), before);
    }
    // 10 is the flip speed of a new album, and a new album has no resize, binder or switches
    // object, so the copies above have made none.
    QCOMPARE(view->m_FlipSpeed, 10);
    QVERIFY(!view->m_Resize && !view->m_BookBinder && !view->m_Miscellaneous);

    const auto items = oneOfEach();
    for (size_t i = 0; i < items.size(); ++i) {
        QVERIFY(!items[i]->IsEqualTo(nullptr));
        QVERIFY(items[i]->IsEqualTo(items[i].get()));
        // The modulo pairs the last item with the first, so each of the 13 meets one of another
        // kind.
        QVERIFY(!items[i]->IsEqualTo(items[(i + 1) % items.size()].get()));
        // Nothing happens without an album.
        items[i]->ToOpf(nullptr);
        items[i]->FromOpf(nullptr);
    }
}

BREVADO_TEST_CLASS(TestSettingItems)

#include "tst_settingitems.moc"
