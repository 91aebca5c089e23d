/*
 * Runs the book's read and write methods against a view document and compares the result with
 * literal metadata texts. The tests build their own CFlipdoc and a CBook on top of it, so no state
 * passes from one test to the next. Data goes two ways: a seeded metadata entry is read into the
 * document's fields, or fields set by hand are written into entries. Init empties the metadata
 * between a read and a write, so that what is written can only come from the document. The last
 * test also sends the metadata through CopfFile's package text and parser.
 */
#include "testsupport/TestSupport.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "model/CAttributeItem.h"
#include "model/CBook.h"
#include "model/CopfFile.h"

// Checks how the package book puts an album's book settings, backgrounds and
// label styles into the package metadata and reads them back into the view
// document, with the built-in values where the package lacks a key.
class TstBookSettings : public QObject
{
    Q_OBJECT

private slots:
    void constructorSettingsWritten();
    void missingKeysGiveBuiltIns();
    void newPagesTakeTheirPlace();
    // QtTest pairs a slot with the one of the same name plus "_data": the data slot fills a table
    // first, then the test slot runs once per row. Renaming one of the two breaks the pair, and
    // QFETCH would then find no columns.
    void settings_data();
    void settings();
    void pixelInsetWithoutWindowSize();
    void pageInsetStaysStable();
    void metadataKeptWhileReading();
    void attributeEnabled_data();
    void attributeEnabled();
    void backgroundWrite_data();
    void backgroundWrite();
    void backgroundRead_data();
    void backgroundRead();
    void labelWrite_data();
    void labelWrite();
    void labelRead_data();
    void labelRead();
    void textsWithLineBreaksSurviveThePackage_data();
    void textsWithLineBreaksSurviveThePackage();
};

namespace {

// Stands for an absent key. An empty text would not do, because a key can be present with an empty
// value: a fresh book writes "bookmark=" and that must differ from no bookmark entry at all.
const QString kNone = QStringLiteral("<none>");

// QString treats a null and an empty text as equal, so a plain QCOMPARE cannot tell them apart.
// Spelling null out makes the difference visible: autoflip "yes" alone gives null parts, whereas
// "no" gives empty ones.
QString orNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("<null>") : text;
}

// Stands in for a parsed package by putting the entry straight into the book's metadata. The value
// goes in exactly as given, with its blanks and even when null, since the readers treat those
// cases differently. Items are the list kept beside the value, used here for music files.
void seed(CBook& book, const QString& key, const QString& value, const QStringList& items = {})
{
    CItemAttr entry(eNo);
    entry.m_Value = value;
    entry.m_Items = items;
    book.setAttribute(key, &entry);
}

// The metadata value of a key, or kNone when the map has no such key.
QString valueOf(CBook& book, const QString& key)
{
    const CItemAttr* entry = book.getAttribute(key);
    return entry != nullptr ? entry->m_Value : kNone;
}

// Takes the bool fields only; settings held as numbers, such as m_Centerfold and m_FlipSound, are
// printed as numbers so that a value other than 0 or 1 would show.
QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The view document's state behind one metadata key, in a compact form.
QString describeSetting(const CFlipdoc& doc, const QString& key)
{
    if (key == QLatin1String("centerfold"))
        return QString::number(doc.m_Centerfold);
    if (key == QLatin1String("flipping_sound"))
        return QString::number(doc.m_FlipSound);
    if (key == QLatin1String("flipping_speed"))
        return QString::number(doc.m_FlipSpeed);
    // The four margins are fractions of the page, so the metadata text "top: 5" appears here as
    // 0.05. The order is top, bottom, inner, outer, the same as in the written text.
    if (key == QLatin1String("page_inset")) {
        const CPageInset* inset = doc.m_PageInset;
        return QStringLiteral("%1 %2 %3 %4")
            .arg(inset->m_Top)
            .arg(inset->m_Bot)
            .arg(inset->m_Inner)
            .arg(inset->m_Outer);
    }
    if (key == QLatin1String("openbook"))
        return onOff(doc.m_Miscellaneous->m_OpenBook);
    if (key == QLatin1String("window_frame"))
        return onOff(doc.m_Miscellaneous->m_WindowFrame);
    // The switch comes first, then direction, action at the end and interval, separated by bars. A
    // switched-off autoflip therefore reads "off|||3000": two empty texts and the interval.
    if (key == QLatin1String("autoflip")) {
        return onOff(doc.m_Miscellaneous->m_AutoFlip) + QLatin1Char('|')
               + orNull(doc.m_AutoFlipDirection) + QLatin1Char('|') + orNull(doc.m_AutoFlipAtEnd)
               + QLatin1Char('|') + orNull(doc.m_AutoFlipInterval);
    }
    if (key == QLatin1String("background_music")) {
        return onOff(doc.m_Miscellaneous->m_BackgroundMusic) + QLatin1Char('|')
               + doc.m_Miscellaneous->m_MusicFiles.join(QLatin1Char(','));
    }
    if (key == QLatin1String("book_binder"))
        return QString::number(doc.m_BookBinder->m_RingCount) + QLatin1Char('|')
               + orNull(doc.m_BookBinder->m_RingType);
    if (key == QLatin1String("resize"))
        return QString::number(doc.m_Resize->m_ResizeSwitch) + QLatin1Char('|')
               + orNull(doc.m_Resize->m_ResizeType);
    if (key == QLatin1String("bookmark"))
        return orNull(doc.m_Bookmark->m_Text);
    if (key == QLatin1String("window")) {
        // QRect keeps its edges inclusive, so right is left + width - 1: 0 + 1024 - 1 = 1023.
        // Printing the edges beside the sizes shows a rectangle whose far edge has overflowed even
        // when its width looks right.
        const QRect& r = doc.m_WindowRect;
        return QStringLiteral("%1 %2 %3 %4 (%5 %6)")
            .arg(r.left())
            .arg(r.top())
            .arg(r.width())
            .arg(r.height())
            .arg(r.right())
            .arg(r.bottom());
    }
    // A mistyped key in a table row ends here and fails the comparison with a readable text,
    // instead of matching by accident.
    return QStringLiteral("unknown key ") + key;
}

// An opaque colour has its top bit set and is negative as an int, so the cast to unsigned keeps it
// at eight digits: 0xFF010203 gives "ff010203". Leading zeros are not printed, so the value 2
// gives "2".
QString hex(int color)
{
    return QString::number(static_cast<quint32>(color), 16);
}

// Flattens a label style into one line, so a failing row shows all its fields at once. A style
// without a font prints "none"; otherwise the font is family/size/flags, with "-" for a flag that
// is off, as in "Times/14/----". A weight other than normal or bold prints "?", so it cannot pass
// for either.
QString describeStyle(const CTextType& style)
{
    QString font = QStringLiteral("none");
    if (style.m_Font) {
        const QFont& f = *style.m_Font;
        font = QStringLiteral("%1/%2/%3%4%5%6")
                   .arg(f.family())
                   .arg(f.pointSize())
                   .arg(f.weight() == QFont::Bold ? QStringLiteral("b")
                                                  : (f.weight() == QFont::Normal ? QStringLiteral("-")
                                                                                 : QStringLiteral("?")))
                   .arg(f.italic() ? QStringLiteral("i") : QStringLiteral("-"))
                   .arg(f.underline() ? QStringLiteral("u") : QStringLiteral("-"))
                   .arg(f.strikeOut() ? QStringLiteral("s") : QStringLiteral("-"));
    }
    // The nine texts go into one arg call, which replaces all placeholders in a single pass.
    // Chained calls would search the texts already inserted, and a "%" with a digit in a position
    // or font name would then be replaced too.
    return QStringLiteral("shown=%1 ext=%2 tr=%3 border=%4 back=%5 pos=%6 align=%7 font=%8 fc=%9")
        .arg(QString::number(style.m_Shown), QString::number(style.m_ExtensionShown),
             QString::number(style.m_Transparent), QString::number(style.m_Border),
             hex(style.m_BackColor), style.m_Position, style.m_Alignment, font,
             hex(style.m_FontColor));
}

// Adds one row for the settings test. The two item lists come last as parameters so that they can
// be left out, but the values must be streamed in the order of the addColumn calls in
// settings_data, where items is the third column.
void newSettingRow(const char* name, const char* key, const QString& value,
                   const QString& readBack, const QString& written,
                   const QStringList& items = {}, const QStringList& writtenItems = {})
{
    QTest::newRow(name) << QString::fromLatin1(key) << value << items << readBack << written
                        << writtenItems;
}

} // namespace

void TstBookSettings::constructorSettingsWritten()
{
    // The document is declared before the book that receives its address, so it is destroyed after
    // it. Swapping the two would leave the book with a dangling pointer during its destruction.
    CFlipdoc doc(nullptr);
    CPageBackgroundMgr* pool = doc.m_PageBackgroundMgr;
    QVERIFY(pool != nullptr);
    // The counters are taken before the book exists, because constructing it is what raises them.
    const int leftGeneration = pool->m_LeftDefault->m_Generation;
    const int rightGeneration = pool->m_RightDefault->m_Generation;
    const int centerGeneration = pool->m_CenterfoldDefault->m_Generation;

    CBook book(&doc);
    // The page backgrounds start as the pool's defaults, which are told.
    QCOMPARE(pool->m_LeftDefault->m_Generation, leftGeneration + 1);
    // Exactly one step for each of the three defaults: a constructor that told a default twice, or
    // skipped one, would fail here.
    QCOMPARE(pool->m_RightDefault->m_Generation, rightGeneration + 1);
    QCOMPARE(pool->m_CenterfoldDefault->m_Generation, centerGeneration + 1);
    QVERIFY(!pool->m_LeftDefault->m_ImagePath.isEmpty());

    book.WriteAttributes();

    // The comparison is exact and in key order, so a key too many fails as surely as one missing.
    // A fresh document gives no entry for book_background, book_binder, flipping_sound or window.
    // The picture paths come from the pool instead of being spelled out, so that only the
    // "texture: " form is fixed here.
    QStringList expected = {
        QStringLiteral("autoflip=no"),
        QStringLiteral("background_music=yes"),
        QStringLiteral("bookmark="),
        QStringLiteral("centerfold=no"),
        QStringLiteral("centerfold_page_background=texture: ") + pool->m_CenterfoldDefault->m_ImagePath,
        QStringLiteral("file_name=no"),
        QStringLiteral("flipping_speed=50 %"),
        QStringLiteral("openbook=no"),
        QStringLiteral("page_background=texture: ") + pool->m_LeftDefault->m_ImagePath,
        QStringLiteral("page_inset=top: 5 bottom: 8 inner: 3 outer: 3"),
        QStringLiteral("page_number=yes transparent: yes border: no backcolor: 16777215 alignment: center"),
        QStringLiteral("resize=yes"),
        QStringLiteral("right_page_background=texture: ") + pool->m_RightDefault->m_ImagePath,
        QStringLiteral("window_frame=yes"),
    };
    QStringList actual;
    for (auto it = book.m_Attributes.cbegin(); it != book.m_Attributes.cend(); ++it)
        actual << it.key() + QLatin1Char('=') + it.value().m_Value;
    QCOMPARE(actual, expected);
    // Music files live in the entry's items and not in its value, so the list above cannot show
    // them. The music is on by default, yet without a file.
    QVERIFY(book.getAttribute(QStringLiteral("background_music"))->m_Items.isEmpty());
}

// A page made by the book is blank and goes where it is asked: a negative
// place appends.
void TstBookSettings::newPagesTakeTheirPlace()
{
    CFlipdoc doc(nullptr);
    CBook book(&doc);
    QVERIFY(book.m_Pages.isEmpty());
    // The list grows step by step: first; first, last; front, first, last. Place 2 is then held by
    // last, which moves up to make room for middle.
    CopfPage* first = book.newopfPage(-1);
    CopfPage* last = book.newopfPage(-1);
    CopfPage* front = book.newopfPage(0);
    CopfPage* middle = book.newopfPage(2);
    QCOMPARE(book.m_Pages, (QList<CopfPage*>{front, first, middle, last}));
    // as_const keeps the range loop from detaching the list, which a loop over a non-const Qt
    // container may do.
    for (const CopfPage* page : std::as_const(book.m_Pages)) {
        QVERIFY(page->m_Attributes.isEmpty());
        QCOMPARE(page->m_ResourceFile, nullptr);
        QCOMPARE(page->m_MusicFile, nullptr);
    }
}

void TstBookSettings::missingKeysGiveBuiltIns()
{
    CFlipdoc doc(nullptr);
    CBook book(&doc);
    // Settings an album had before: the keys with a built-in value lose them,
    // the others keep them.
    doc.m_Centerfold = 1;
    // The values set here differ from the built-in ones, so a reader that did nothing for a
    // missing key would be noticed.
    doc.m_PageInset->setTop(0.2);
    doc.m_Miscellaneous->m_OpenBook = false;
    doc.m_Miscellaneous->m_WindowFrame = false;
    doc.m_Miscellaneous->m_PageTurnSound = true;
    doc.m_Miscellaneous->m_MusicFiles = QStringList{QStringLiteral("/Music/a.mp3")};
    doc.m_FlipSound = 0;
    doc.m_BookBinder->m_RingCount = 4;
    doc.m_FlipSpeed = 33;
    doc.m_Bookmark->m_Text = QStringLiteral("page 3");
    doc.m_Resize->m_ResizeSwitch = 0;
    doc.m_WindowRect = QRect(5, 6, 700, 500);

    // The metadata is empty at this point, so each reader meets a missing key.
    book.ReadAttributes();

    QCOMPARE(doc.m_Centerfold, 0);
    QCOMPARE(describeSetting(doc, QStringLiteral("page_inset")), QStringLiteral("0.05 0.08 0.03 0.03"));
    // The value for a missing key need not be the one of a fresh document. The constructor test
    // writes openbook=no and background_music=yes, but a package without these keys opens the book
    // and turns the music off.
    QCOMPARE(describeSetting(doc, QStringLiteral("openbook")), QStringLiteral("on"));
    // Direction and end action are empty here and not null, and the interval is the text 3000
    // without a unit.
    QCOMPARE(describeSetting(doc, QStringLiteral("autoflip")), QStringLiteral("off|||3000"));
    QCOMPARE(describeSetting(doc, QStringLiteral("window_frame")), QStringLiteral("on"));
    QCOMPARE(describeSetting(doc, QStringLiteral("background_music")), QStringLiteral("off|"));
    QCOMPARE(doc.m_Miscellaneous->m_PageTurnSound, false);
    QCOMPARE(doc.m_FlipSound, 1);
    QCOMPARE(describeSetting(doc, QStringLiteral("book_binder")), QStringLiteral("-1|None"));
    QCOMPARE(doc.m_FlipSpeed, 33);
    QCOMPARE(doc.m_Bookmark->m_Text, QStringLiteral("page 3"));
    QCOMPARE(doc.m_Resize->m_ResizeSwitch, 0);
    QCOMPARE(doc.m_WindowRect, QRect(5, 6, 700, 500));

    book.Init();
    book.WriteAttributes();
    // A ring count of -1 is left out, but the blank that separates the two parts stays. The value
    // therefore starts with a blank, and the exact comparison keeps it that way.
    QCOMPARE(valueOf(book, QStringLiteral("book_binder")), QStringLiteral(" ringtype: None"));
}

void TstBookSettings::settings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("writtenItems");

    // Also the text to which the rows with an unusable inset fall back, since it spells out the
    // built-in margins 0.05, 0.08, 0.03 and 0.03.
    const QString inset = QStringLiteral("top: 5 bottom: 8 inner: 3 outer: 3");
    newSettingRow("inset in hundredths", "page_inset", inset, QStringLiteral("0.05 0.08 0.03 0.03"), inset);
    // Four bare numbers are pixels, measured against the window, which is 800 by 600 in a fresh
    // document. The sides come first and top and bottom last: 40/800 = 0.05 for inner and outer,
    // 30/600 = 0.05 for the top, 48/600 = 0.08 for the bottom.
    newSettingRow("inset in pixels", "page_inset", QStringLiteral("40 40 30 48"),
                  QStringLiteral("0.05 0.08 0.05 0.05"), QStringLiteral("top: 5 bottom: 8 inner: 5 outer: 5"));
    // Small numbers count as fractions, larger ones as hundredths, and the result is held between
    // 0.02 and 0.25. So 0.1 stays, 0.3 drops to 0.25, 30 becomes 0.30 and drops to 0.25 too, while
    // 0.6 is read as 0.006 and rises to 0.02.
    newSettingRow("inset fractions and clamping", "page_inset",
                  QStringLiteral("top: 0.1 bottom: 0.6 inner: 0.3 outer: 30"),
                  QStringLiteral("0.1 0.02 0.25 0.25"), QStringLiteral("top: 10 bottom: 2 inner: 25 outer: 25"));
    // The document keeps the exact 0.0375, but the text holds whole hundredths and cuts the rest
    // off, giving 3 and not 4.
    newSettingRow("inset part of a hundredth", "page_inset",
                  QStringLiteral("top: 3.75 bottom: 8 inner: 3 outer: 3"),
                  QStringLiteral("0.0375 0.08 0.03 0.03"), QStringLiteral("top: 3 bottom: 8 inner: 3 outer: 3"));
    // An inset is taken whole or not at all: with fewer than four usable numbers all margins get
    // their built-in values. In the next row one capital letter is enough to discard the three 9s
    // spelled correctly.
    newSettingRow("inset with two numbers", "page_inset", QStringLiteral("top: 5 bottom: 8"),
                  QStringLiteral("0.05 0.08 0.03 0.03"), inset);
    newSettingRow("inset with a capital key", "page_inset",
                  QStringLiteral("Top: 9 bottom: 9 inner: 9 outer: 9"),
                  QStringLiteral("0.05 0.08 0.03 0.03"), inset);

    newSettingRow("speed written form", "flipping_speed", QStringLiteral("75 %"), QStringLiteral("75"),
                  QStringLiteral("75 %"));
    newSettingRow("speed without blank", "flipping_speed", QStringLiteral("75%"), QStringLiteral("75"),
                  QStringLiteral("75 %"));
    newSettingRow("speed with runs of blanks", "flipping_speed", QStringLiteral("  75   %"),
                  QStringLiteral("75"), QStringLiteral("75 %"));
    newSettingRow("speed without unit keeps its digits", "flipping_speed", QStringLiteral("75"),
                  QStringLiteral("75"), QStringLiteral("75 %"));
    // A text without digits reads as speed 0, and a speed of 0 writes no key.
    newSettingRow("speed no number", "flipping_speed", QStringLiteral("fast %"), QStringLiteral("0"), kNone);

    const QString autoflip = QStringLiteral("yes direction: forward atend: reverse interval: 3000ms");
    newSettingRow("autoflip all parts", "autoflip", autoflip, QStringLiteral("on|forward|reverse|3000ms"),
                  autoflip);
    newSettingRow("autoflip yes alone", "autoflip", QStringLiteral("yes"),
                  QStringLiteral("on|<null>|<null>|<null>"), QStringLiteral("yes"));
    // The switch is matched in lower case only, so "Yes" counts as off and its direction is
    // dropped, with the same outcome as "no" below.
    newSettingRow("autoflip capital Yes", "autoflip", QStringLiteral("Yes direction: backward"),
                  QStringLiteral("off|||3000"), QStringLiteral("no"));
    newSettingRow("autoflip no", "autoflip", QStringLiteral("no"), QStringLiteral("off|||3000"),
                  QStringLiteral("no"));

    const QStringList twoFiles = {QStringLiteral("/Music/a.mp3"), QStringLiteral("/Music/b.mp3")};
    // A path behind "yes" in the value goes in front of the files in the items. Writing moves it:
    // the value is then a bare "yes" and both files are items, in the same order.
    newSettingRow("music in value and items", "background_music", QStringLiteral("  yes   /Music/a.mp3 "),
                  QStringLiteral("on|/Music/a.mp3,/Music/b.mp3"), QStringLiteral("yes"),
                  {QStringLiteral("/Music/b.mp3")}, twoFiles);
    // The match is on the first three letters, so "yessir" switches the music on, and the
    // remaining "sir" is not taken for a file.
    newSettingRow("music yessir holds no path", "background_music", QStringLiteral("yessir"),
                  QStringLiteral("on|"), QStringLiteral("yes"));
    // Files in the items do not count when the value says no, and music that is off writes no key.
    newSettingRow("music no", "background_music", QStringLiteral("no"), QStringLiteral("off|"), kNone,
                  {QStringLiteral("/Music/b.mp3")});
    newSettingRow("music capital Yes", "background_music", QStringLiteral("Yes /Music/a.mp3"),
                  QStringLiteral("off|"), kNone);

    // Settings that are on by default are switched off by a lower-case "no" and by nothing else,
    // so "No" leaves the book open. Centerfold below works the other way round: it needs a
    // lower-case "yes", and "Yes" leaves it at 0.
    newSettingRow("openbook capital No", "openbook", QStringLiteral("No"), QStringLiteral("on"),
                  QStringLiteral("yes"));
    newSettingRow("openbook no", "openbook", QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("no"));
    newSettingRow("window frame no", "window_frame", QStringLiteral("no"), QStringLiteral("off"),
                  QStringLiteral("no"));
    newSettingRow("centerfold yes", "centerfold", QStringLiteral("yes"), QStringLiteral("1"),
                  QStringLiteral("yes"));
    newSettingRow("centerfold capital Yes", "centerfold", QStringLiteral("Yes"), QStringLiteral("0"),
                  QStringLiteral("no"));
    newSettingRow("sound off", "flipping_sound", QStringLiteral("no"), QStringLiteral("0"),
                  QStringLiteral("no"));
    // Sound that is on has no entry in the package; only the off state is written, as "no" in the
    // row above.
    newSettingRow("sound capital No", "flipping_sound", QStringLiteral("No"), QStringLiteral("1"), kNone);

    const QString binder = QStringLiteral("numrings: 3 ringtype: 2");
    newSettingRow("binder both parts", "book_binder", binder, QStringLiteral("3|2"), binder);
    newSettingRow("binder ring type only", "book_binder", QStringLiteral("ringtype: 2"),
                  QStringLiteral("-1|2"), QStringLiteral(" ringtype: 2"));
    // A ring count that is no number becomes 0, unlike the -1 of a count that is missing. With no
    // ring type either, nothing is left to write.
    newSettingRow("binder rings no number", "book_binder", QStringLiteral("numrings: x"),
                  QStringLiteral("0|<null>"), kNone);

    const QString resize = QStringLiteral("yes resizetype: 2");
    newSettingRow("resize with type", "resize", resize, QStringLiteral("1|2"), resize);
    newSettingRow("resize no", "resize", QStringLiteral("no"), QStringLiteral("0|<null>"), QStringLiteral("no"));

    newSettingRow("bookmark", "bookmark", QStringLiteral("page 12"), QStringLiteral("page 12"),
                  QStringLiteral("page 12"));

    // The window is read but not written back, so these rows expect no key. The numbers are left,
    // top, width and height.
    newSettingRow("window four numbers", "window", QStringLiteral("0 22 1024 746"),
                  QStringLiteral("0 22 1024 746 (1023 767)"), kNone);
    newSettingRow("window three numbers", "window", QStringLiteral("0 22 1024"),
                  QStringLiteral("10 10 800 600 (809 609)"), kNone);
    // Each number fits an int, but the right edge would be 2147483000 + 2000 - 1 = 2147484999,
    // above the largest int, 2147483647. Such a window is refused and the document keeps the one
    // it had, as with three numbers.
    newSettingRow("window edge beyond int", "window", QStringLiteral("2147483000 0 2000 10"),
                  QStringLiteral("10 10 800 600 (809 609)"), kNone);
}

// One key read from a package into a fresh album, then written into an
// emptied package.
void TstBookSettings::settings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, items);
    QFETCH(QString, readBack);
    QFETCH(QString, written);
    QFETCH(QStringList, writtenItems);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    seed(book, key, value, items);
    book.ReadAttributes();
    QCOMPARE(describeSetting(doc, key), readBack);

    // Without this the seeded entry would still be in the metadata, and the check below could pass
    // on the input text although nothing had been written.
    book.Init();
    book.WriteAttributes();
    QCOMPARE(valueOf(book, key), written);
    // An absent entry has no items to look at: getAttribute would give a null pointer here.
    if (written != kNone)
        QCOMPARE(book.getAttribute(key)->m_Items, writtenItems);
}

void TstBookSettings::pixelInsetWithoutWindowSize()
{
    // One side of zero length is enough to make pixels meaningless, so width and height are each
    // tried alone as well as together.
    const QRect windows[] = {QRect(0, 0, 0, 0), QRect(0, 0, 800, 0), QRect(0, 0, 0, 600)};
    for (const QRect& window : windows) {
        CFlipdoc doc(nullptr);
        CBook book(&doc);
        doc.m_WindowRect = window;
        // Differs from the built-in 0.05, which shows that the margins are replaced and not just
        // left alone when the pixels cannot be used.
        doc.m_PageInset->setTop(0.2);
        // The first number is 0, so a division by an empty window would give 0/0. That is not a
        // number, and comparisons against the limits 0.02 and 0.25 would not catch it, whereas an
        // infinite result would be clamped.
        seed(book, QStringLiteral("page_inset"), QStringLiteral("0 40 30 48"));
        book.ReadPageInset();
        QCOMPARE(describeSetting(doc, QStringLiteral("page_inset")), QStringLiteral("0.05 0.08 0.03 0.03"));
    }
}

// Opening and saving an album again and again must not move its margins.
void TstBookSettings::pageInsetStaysStable()
{
    // Each fraction with the whole hundredths it is written as.
    QList<QPair<double, int>> fractions;
    // The loop covers the whole hundredths from the lowest margin, 0.02, to the highest, 0.25.
    // Both ways of computing a fraction are used because n / 100.0 and n * 0.01 can differ in the
    // last bit.
    for (int n = 2; n <= 25; ++n) {
        fractions << qMakePair(n / 100.0, n) << qMakePair(n * 0.01, n);
        // As a single-precision source would hand it over.
        fractions << qMakePair(static_cast<double>(static_cast<float>(n / 100.0)), n);
    }
    // These rule out plain rounding as the answer to the case above: 0.0375 must give 3, not 4.
    // The last one lies above the upper limit and is written as 25.
    fractions << qMakePair(0.0375, 3) << qMakePair(0.123456, 12) << qMakePair(0.3, 25);

    for (const auto& [fraction, hundredths] : fractions) {
        CFlipdoc doc(nullptr);
        CBook book(&doc);
        doc.m_PageInset->setTop(fraction);
        doc.m_PageInset->setBot(fraction);
        doc.m_PageInset->setInner(fraction);
        doc.m_PageInset->setOuter(fraction);
        book.WritePageInset();
        const QString first = valueOf(book, QStringLiteral("page_inset"));
        QCOMPARE(first, QStringLiteral("top: %1 bottom: %1 inner: %1 outer: %1").arg(hundredths));
        // One round could hide a slow drift; an error that costs a hundredth per save shows up
        // when the rounds repeat.
        for (int round = 0; round < 3; ++round) {
            book.ReadPageInset();
            book.WritePageInset();
            QCOMPARE(valueOf(book, QStringLiteral("page_inset")), first);
        }
    }
}

void TstBookSettings::metadataKeptWhileReading()
{
    CFlipdoc doc(nullptr);
    CBook book(&doc);
    // No setting uses this key, so nothing may touch its blanks, either when reading or when
    // writing.
    seed(book, QStringLiteral("marker"), QStringLiteral("  a  b "));
    seed(book, QStringLiteral("flipping_speed"), QStringLiteral("  75   %"));
    seed(book, QStringLiteral("book_background"), QStringLiteral("tiled: yes  color: 255"));

    book.ReadAttributes();
    // Only the speed is tidied; every other entry stays as it was read.
    QCOMPARE(valueOf(book, QStringLiteral("flipping_speed")), QStringLiteral("75 %"));
    QCOMPARE(valueOf(book, QStringLiteral("marker")), QStringLiteral("  a  b "));
    QCOMPARE(valueOf(book, QStringLiteral("book_background")), QStringLiteral("tiled: yes  color: 255"));

    // There is no Init before this write, so entries that belong to no setting are still in place.
    // The background is now composed afresh from the document, which turns its two blanks into
    // one.
    book.WriteAttributes();
    QCOMPARE(valueOf(book, QStringLiteral("marker")), QStringLiteral("  a  b "));
    QCOMPARE(valueOf(book, QStringLiteral("book_background")), QStringLiteral("tiled: yes color: 255"));
}

void TstBookSettings::attributeEnabled_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    // The test is a case-sensitive match at the very start of the value: "yessir" passes, while
    // "ye", "Yes" and " yes" do not. Readers that accept leading blanks, such as those for music
    // and labels, have to deal with them on their own.
    QTest::newRow("yes") << true << QStringLiteral("yes") << 1;
    QTest::newRow("yessir") << true << QStringLiteral("yessir") << 1;
    QTest::newRow("ye") << true << QStringLiteral("ye") << 0;
    QTest::newRow("Yes") << true << QStringLiteral("Yes") << 0;
    QTest::newRow("leading blank") << true << QStringLiteral(" yes") << 0;
    QTest::newRow("empty") << true << QStringLiteral("") << 0;
    QTest::newRow("null") << true << QString() << 0;
    QTest::newRow("missing") << false << QString() << 0;
}

void TstBookSettings::attributeEnabled()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(int, expected);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    if (present)
        seed(book, QStringLiteral("key"), value);
    // The result is an int, so the expected column must be one too: QCOMPARE needs the same type
    // on both sides.
    QCOMPARE(book.IsAttributeEnabled(QStringLiteral("key")), expected);
}

void TstBookSettings::backgroundWrite_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("readColor");

    // Takes colours as unsigned, since a literal like 0xFFFF0000 does not fit an int, and casts
    // them where they enter the int columns. The number in the text has red in its lowest byte:
    // 0x123456 turns into 0x563412, which is 5649426.
    const auto colorRow = [](const char* name, quint32 color, const QString& path, bool tiled,
                             const QString& written, quint32 readColor) {
        QTest::newRow(name) << static_cast<int>(color) << path << tiled << written
                            << static_cast<int>(readColor);
    };
    // With colour 2 the picture path is written in place of a colour. The path comes last and runs
    // to the end of the value, and the background must read back with colour 2.
    const auto textureRow = [](const char* name, const QString& path, bool tiled) {
        QTest::newRow(name) << 2 << path << tiled
                            << (tiled ? QStringLiteral("tiled: yes texture: ") : QStringLiteral("texture: ")) + path
                            << 2;
    };

    colorRow("red", 0xFFFF0000, QString(), false, QStringLiteral("color: 255"), 0xFFFF0000);
    colorRow("tiled colour", 0xFF123456, QString(), true, QStringLiteral("tiled: yes color: 5649426"), 0xFF123456);
    // A background is either a colour or a picture. Any real colour wins, and the path is neither
    // written nor read back.
    colorRow("white drops its picture", 0xFFFFFFFF, QStringLiteral("System/LeftPage.jpg"), false,
             QStringLiteral("color: 16777215"), 0xFFFFFFFF);
    // The alpha byte is not stored, so the colour comes back opaque.
    colorRow("colour without alpha", 0x00123456, QString(), false, QStringLiteral("color: 5649426"),
             0xFF123456);
    // With neither colour nor picture there is nothing to tile, so the tiled flag alone does not
    // produce a key.
    colorRow("nothing", 2, QStringLiteral(""), true, kNone, 2);

    textureRow("tiled texture", QStringLiteral("Summer_opf_files/paper.jpg"), true);
    textureRow("texture with a blank", QStringLiteral("Summer_opf_files/Old Map.jpg"), false);
    textureRow("absolute path tiled", QStringLiteral("/Users/me/Pictures/paper.jpg"), true);
    // The folder name contains "color", which a careless search for the colour key could hit. The
    // rows after it try the same with brackets, runs of blanks and complete keys inside the path,
    // all of which must come back letter for letter.
    textureRow("folder named watercolors", QStringLiteral("/Art/watercolors/paper.jpg"), false);
    textureRow("folder named watercolors tiled", QStringLiteral("/Art/watercolors/paper.jpg"), true);
    textureRow("album name in brackets", QStringLiteral("(Summer) album_opf_files/a.jpg"), true);
    textureRow("runs of blanks", QStringLiteral("My  Pictures/two   blanks.jpg"), false);
    textureRow("key-like words in the path", QStringLiteral("/a/b tiled: no color: 5/c.jpg"), true);
    textureRow("texture key in the path", QStringLiteral("x texture: y.jpg"), false);
}

// A page background written and read back gives what was written.
void TstBookSettings::backgroundWrite()
{
    QFETCH(int, color);
    QFETCH(QString, path);
    QFETCH(bool, tiled);
    QFETCH(QString, written);
    QFETCH(int, readColor);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    CBackground* background = doc.m_PageBackgnd;
    background->m_Color = color;
    background->m_PicturePath = path;
    background->m_Tiled = tiled;
    book.WritePageBGColor();
    QCOMPARE(valueOf(book, QStringLiteral("page_background")), written);

    // Colour, path and tiling are all changed after the write, so a field that the reader forgets
    // to set cannot pass by still holding its old value.
    background->setBg(0x00ABCDEF);
    background->m_PicturePath = QStringLiteral("old.jpg");
    background->m_Tiled = !tiled;
    book.ReadPageBGColor();
    // Compared as hex text so that a failure shows colours and not large negative numbers.
    QCOMPARE(hex(background->m_Color), hex(readColor));
    QCOMPARE(background->m_PicturePath, readColor == 2 ? path : QStringLiteral(""));
    // A page background without a key is reset completely, tiling included, although this document
    // had it switched on or off before.
    QCOMPARE(background->m_Tiled, written == kNone ? false : tiled);
}

void TstBookSettings::backgroundRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("tiled");

    const QString book = QStringLiteral("book_background");
    const QString right = QStringLiteral("right_page_background");
    // The colour the test sets before reading, with the alpha byte that setBg adds to 0x00010203.
    // Rows expecting it say that the old background stays.
    const int before = static_cast<int>(0xFF010203);
    const QString old = QStringLiteral("old.jpg");

    // The book and the page backgrounds differ when the entry names neither colour nor picture.
    // The book keeps its old background; a page loses it and ends with colour 2 and no path.
    QTest::newRow("book missing") << book << false << QString() << before << old << false;
    QTest::newRow("page missing") << right << false << QString() << 2 << QString() << false;
    QTest::newRow("book without text") << book << true << QString() << before << old << false;
    QTest::newRow("page without text") << right << true << QString() << 2 << QString() << false;
    QTest::newRow("page empty") << right << true << QStringLiteral("") << 2 << QString() << false;
    // For the book, "tiled: yes" without colour or picture changes nothing, not even the tiling.
    // For a page, the next row, the flag is taken over while the old background is cleared.
    QTest::newRow("book tiled alone") << book << true << QStringLiteral("tiled: yes") << before << old << false;
    QTest::newRow("page tiled alone") << right << true << QStringLiteral("tiled: yes") << 2 << QString() << true;
    QTest::newRow("book colour") << book << true << QStringLiteral("color: 255")
                                 << static_cast<int>(0xFFFF0000) << QString() << false;
    QTest::newRow("tiled colour") << right << true << QStringLiteral("tiled: yes color: 5649426")
                                  << static_cast<int>(0xFF123456) << QString() << true;
    // The colour decides when both are given, and the picture is ignored.
    QTest::newRow("colour before texture") << right << true << QStringLiteral("color: 255 texture: x.jpg")
                                           << static_cast<int>(0xFFFF0000) << QString() << false;
    QTest::newRow("blanks after the colon") << right << true
                                            << QStringLiteral("texture:   Summer_opf_files/paper.jpg") << 2
                                            << QStringLiteral("Summer_opf_files/paper.jpg") << false;
    // Keys are matched in lower case only, so an entry with a capital key counts as naming
    // nothing. The same goes for the value: "tiled: Yes" below leaves the tiling off but the
    // texture is still used.
    QTest::newRow("capital Color") << right << true << QStringLiteral("Color: 255") << 2 << QString() << false;
    QTest::newRow("capital Texture") << right << true << QStringLiteral("Texture: x.jpg") << 2 << QString()
                                     << false;
    QTest::newRow("capital tiled value") << right << true << QStringLiteral("tiled: Yes texture: x.jpg") << 2
                                         << QStringLiteral("x.jpg") << false;
    QTest::newRow("texture without path") << book << true << QStringLiteral("tiled: yes texture:") << before
                                          << old << false;
}

void TstBookSettings::backgroundRead()
{
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(int, color);
    QFETCH(QString, path);
    QFETCH(bool, tiled);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    // Must be the background whose reader handles the row's key; any key other than
    // book_background is taken as the right page.
    CBackground* background =
        key == QLatin1String("book_background") ? doc.m_BookBackgnd : doc.m_RightPageBackgnd;
    background->setBg(0x00010203);
    background->m_PicturePath = QStringLiteral("old.jpg");
    background->m_Tiled = false;
    if (present)
        seed(book, key, value);

    // Both readers run in every row, but only one of them finds the seeded key. The other meets a
    // missing key and works on a background that is not checked.
    book.ReadBookBGColor();
    book.ReadRightdPageBGColor();
    QCOMPARE(hex(background->m_Color), hex(color));
    QCOMPARE(background->m_PicturePath, path.isNull() ? QStringLiteral("") : path);
    QCOMPARE(background->m_Tiled, tiled);
}

void TstBookSettings::labelWrite_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("extension");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("backColor");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("alignment");
    // No font when empty; a negative size is a size in pixels.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("fontStyle");
    QTest::addColumn<int>("fontColor");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");

    // Helvetica is stored under the name MS Sans Serif and comes back under that name, so the
    // family is not the same after a round trip; Times below keeps its name. Font names and styles
    // stand in square brackets because they can contain blanks or commas.
    QTest::newRow("file name with font")
        << QStringLiteral("file_name") << true << true << true << false << static_cast<int>(0xFFFFFFFF)
        << QStringLiteral("top") << QStringLiteral("center") << QStringLiteral("Helvetica") << 12
        << QStringLiteral("bi") << static_cast<int>(0xFF000000)
        << QStringLiteral("yes extension: yes transparent: yes border: no backcolor: 16777215 position: top "
                          "alignment: center fontname: [MS Sans Serif] fontsize: 12 fontcolor: 0 "
                          "fontstyle: [bold,italic]")
        << QStringLiteral("shown=1 ext=1 tr=1 border=0 back=ffffffff pos=top align=center "
                          "font=MS Sans Serif/12/bi-- fc=ff000000");
    // The extension is switched on in the style but not written: that part belongs to file names.
    // The colours have red in the lowest byte, so yellow 0xFFFFFF00 gives 65535 and blue gives
    // 16711680.
    QTest::newRow("page number with font")
        << QStringLiteral("page_number") << true << true << false << true << static_cast<int>(0xFFFFFF00)
        << QStringLiteral("") << QStringLiteral("outside") << QStringLiteral("Times") << 14 << QStringLiteral("")
        << static_cast<int>(0xFF0000FF)
        << QStringLiteral("yes transparent: no border: yes backcolor: 65535 alignment: outside fontname: [Times] "
                          "fontsize: 14 fontcolor: 16711680 fontstyle: []")
        << QStringLiteral("shown=1 ext=0 tr=0 border=1 back=ffffff00 pos= align=outside "
                          "font=Times/14/---- fc=ff0000ff");
    // Without a font the writer leaves out all font parts, but reading a shown label always
    // supplies one: System at 12 points, with font colour 2.
    QTest::newRow("page number without font")
        << QStringLiteral("page_number") << true << false << true << false << static_cast<int>(0xFFFFFFFF)
        << QStringLiteral("") << QStringLiteral("center") << QString() << 0 << QString() << 2
        << QStringLiteral("yes transparent: yes border: no backcolor: 16777215 alignment: center")
        << QStringLiteral("shown=1 ext=0 tr=1 border=0 back=ffffffff pos= align=center "
                          "font=System/12/---- fc=2");
    // QFont reports a point size of -1 when the size was set in pixels, and that is what the text
    // holds. The reader does not take over the -1 and uses 12 instead. The colour 2 is written as
    // if it were a real one, 2 * 65536 = 131072, and returns opaque.
    QTest::newRow("pixel-sized font")
        << QStringLiteral("file_name") << true << false << true << false << 2 << QStringLiteral("bottom")
        << QStringLiteral("inside") << QStringLiteral("SansSerif") << -20 << QStringLiteral("us") << 2
        << QStringLiteral("yes extension: no transparent: yes border: no backcolor: 131072 position: bottom "
                          "alignment: inside fontname: [MS Sans Serif] fontsize: -1 fontcolor: 131072 "
                          "fontstyle: [underline,strikeout]")
        << QStringLiteral("shown=1 ext=0 tr=1 border=0 back=ff000002 pos=bottom align=inside "
                          "font=MS Sans Serif/12/--us fc=ff000002");
    // A hidden label is stored as "no" without any parts, so the read-back line shows the values
    // of a newly made style and none of those set here.
    QTest::newRow("hidden")
        << QStringLiteral("file_name") << false << true << false << true << static_cast<int>(0xFF123456)
        << QStringLiteral("top") << QStringLiteral("inside") << QStringLiteral("Times") << 14
        << QStringLiteral("b") << 0
        << QStringLiteral("no")
        << QStringLiteral("shown=0 ext=0 tr=1 border=0 back=ffffffff pos= align=center font=none fc=0");
}

// Each label style written, then read back into a new style.
void TstBookSettings::labelWrite()
{
    QFETCH(QString, key);
    QFETCH(bool, shown);
    QFETCH(bool, extension);
    QFETCH(bool, transparent);
    QFETCH(bool, border);
    QFETCH(int, backColor);
    QFETCH(QString, position);
    QFETCH(QString, alignment);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(QString, fontStyle);
    QFETCH(int, fontColor);
    QFETCH(QString, written);
    QFETCH(QString, readBack);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    CTextType style(eNo);
    style.m_Shown = shown;
    style.m_ExtensionShown = extension;
    style.m_Transparent = transparent;
    style.m_Border = border;
    style.m_BackColor = backColor;
    style.m_Position = position;
    style.m_Alignment = alignment;
    style.m_FontColor = fontColor;
    if (!family.isEmpty()) {
        QFont font(family);
        // A row that names a family needs a size other than 0, because QFont does not accept a
        // pixel size of 0.
        if (size > 0)
            font.setPointSize(size);
        else
            font.setPixelSize(-size);
        font.setWeight(fontStyle.contains(QLatin1Char('b')) ? QFont::Bold : QFont::Normal);
        font.setItalic(fontStyle.contains(QLatin1Char('i')));
        font.setUnderline(fontStyle.contains(QLatin1Char('u')));
        font.setStrikeOut(fontStyle.contains(QLatin1Char('s')));
        style.setFont(&font);
    }

    book.WriteTextType(&style, key);
    QCOMPARE(valueOf(book, key), written);

    // A new style and not the one just written, so that parts absent from the text cannot seem to
    // have been read.
    CTextType readStyle(eNo);
    book.ReadTextType(&readStyle, key);
    QCOMPARE(describeStyle(readStyle), readBack);
}

void TstBookSettings::labelRead_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The style as labelRead sets it up. It differs from the line below only in "shown", which
    // separates an entry that is ignored from one that hides the label.
    const QString unchanged =
        QStringLiteral("shown=1 ext=1 tr=0 border=1 back=ff010203 pos=bottom align=inside font=none fc=ff0a0b0c");
    const QString hidden =
        QStringLiteral("shown=0 ext=1 tr=0 border=1 back=ff010203 pos=bottom align=inside font=none fc=ff0a0b0c");
    const auto shownWith = [](const char* flags, const char* back, const char* position, const char* alignment,
                              const char* font, const char* fontColor) {
        return QStringLiteral("shown=1 %1 back=%2 pos=%3 align=%4 font=%5 fc=%6")
            .arg(QString::fromLatin1(flags), QString::fromLatin1(back), QString::fromLatin1(position),
                 QString::fromLatin1(alignment), QString::fromLatin1(font), QString::fromLatin1(fontColor));
    };

    QTest::newRow("missing") << false << QString() << hidden;
    // A null value leaves the label as it is, while an empty one hides it, just as a missing key
    // does.
    QTest::newRow("without text") << true << QString() << unchanged;
    QTest::newRow("empty") << true << QStringLiteral("") << hidden;
    QTest::newRow("no") << true << QStringLiteral("no") << hidden;
    QTest::newRow("no with parts") << true << QStringLiteral("no transparent: yes") << hidden;
    QTest::newRow("capital Yes") << true << QStringLiteral("Yes transparent: yes") << hidden;
    // Once a label is shown, parts that are absent fall into two groups. Extension, transparency
    // and border are switched off and the font is reset, but background colour, position and
    // alignment keep their previous values.
    QTest::newRow("blanks around yes")
        << true << QStringLiteral("  yes   transparent: yes")
        << shownWith("ext=0 tr=1 border=0", "ff010203", "bottom", "inside", "System/12/----", "2");
    QTest::newRow("yes alone") << true << QStringLiteral("yes")
                               << shownWith("ext=0 tr=0 border=0", "ff010203", "bottom", "inside",
                                            "System/12/----", "2");
    // The words of the font style are recognised in any case and with a blank between them,
    // although the writer uses lower case and commas.
    QTest::newRow("style words any case")
        << true << QStringLiteral("yes fontname: [Lucida Grande] fontstyle: [Bold Italic]")
        << shownWith("ext=0 tr=0 border=0", "ff010203", "bottom", "inside", "Lucida Grande/12/bi--", "2");
    QTest::newRow("empty font name")
        << true << QStringLiteral("yes fontname: [] fontsize: 18")
        << shownWith("ext=0 tr=0 border=0", "ff010203", "bottom", "inside", "System/18/----", "2");
    QTest::newRow("back colour and position")
        << true << QStringLiteral("yes backcolor: 16777215 position: bottom")
        << shownWith("ext=0 tr=0 border=0", "ffffffff", "bottom", "inside", "System/12/----", "2");
    // The reader accepts an extension for a page number even though the writer does not store one
    // there.
    QTest::newRow("extension on a page number")
        << true << QStringLiteral("yes extension: yes border: yes fontcolor: 255")
        << shownWith("ext=1 tr=0 border=1", "ff010203", "bottom", "inside", "System/12/----", "ffff0000");
    // "Composition" contains the word "position", which must not be taken for that key: the
    // position stays at bottom.
    QTest::newRow("key inside a font name")
        << true << QStringLiteral("yes alignment: outside fontname: [Composition Sans]")
        << shownWith("ext=0 tr=0 border=0", "ff010203", "bottom", "outside", "Composition Sans/12/----", "2");
}

void TstBookSettings::labelRead()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    CTextType* style = doc.m_PageNumber;
    // None of these values is what reading gives by itself, so the expected line shows which
    // fields were touched and which were kept.
    style->m_Shown = true;
    style->m_ExtensionShown = true;
    style->m_Transparent = false;
    style->m_Border = true;
    style->m_BackColor = static_cast<int>(0xFF010203);
    style->m_Position = QStringLiteral("bottom");
    style->m_Alignment = QStringLiteral("inside");
    style->m_FontColor = static_cast<int>(0xFF0A0B0C);
    if (present)
        seed(book, QStringLiteral("page_number"), value);

    book.ReadPageNumber();
    QCOMPARE(describeStyle(*style), expected);
}

// The settings that hold free text (the bookmark, a background picture's
// path, a music file) come back whole from a package written and read again,
// line breaks included, and add no metadata key of their own. The reader
// turns backslashes into "/" in every metadata text.
void TstBookSettings::textsWithLineBreaksSurviveThePackage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    // For texts that must return unchanged. Only the last row, with its backslashes, needs a
    // separate expected text.
    const auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text << text; };
    row("LF", QStringLiteral("Summer\nWinter"));
    row("CR LF", QStringLiteral("Summer\r\nWinter"));
    row("trailing line break", QStringLiteral("Summer\n"));
    // This and the next two rows put something after the break that looks like package syntax: a
    // section header, an entry and a metadata line. If the break reached the package unprotected,
    // the remainder could be parsed as a line of its own.
    row("a header after the break", QStringLiteral("a\n[Options]"));
    row("an entry after the break", QStringLiteral("a\r\nkey=value"));
    row("a metadata line after the break", QStringLiteral("a\n<meta name = \"centerfold\" content = \"yes\"/>"));
    // The backslashes here are followed by "n" and "r". They have to become "/n" and "/r" and not
    // line breaks, while the real break before "b.jpg" survives.
    QTest::newRow("Windows-like path") << QStringLiteral("C:\\new\\rabbit\nb.jpg")
                                       << QStringLiteral("C:/new/rabbit\nb.jpg");
}

void TstBookSettings::textsWithLineBreaksSurviveThePackage()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    CFlipdoc doc(nullptr);
    CBook book(&doc);
    doc.m_Bookmark->m_Text = text;
    // Colour 2 makes the writer store the picture path; with a real colour the text would not
    // reach the package.
    doc.m_PageBackgnd->m_Color = 2;
    doc.m_PageBackgnd->m_PicturePath = text;
    doc.m_Miscellaneous->m_BackgroundMusic = true;
    // The second file shows that a break inside the first one neither splits the list nor swallows
    // what follows.
    doc.m_Miscellaneous->m_MusicFiles = QStringList{text, QStringLiteral("/Music/b.mp3")};
    book.Init();
    book.WriteAttributes();
    CopfFile writer;
    // The writer gets a pointer to a local book that was declared before it and so outlives it;
    // the reader below is set up in the same way.
    writer.m_Book = &book;
    const QByteArray package = writer.PackageText();

    CFlipdoc docBack(nullptr);
    CBook back(&docBack);
    CopfFile reader;
    reader.m_Book = &back;
    QVERIFY(reader.ParseText(package, QStringLiteral("lines.opf")));
    back.ReadAttributes();
    // Equal key lists mean that no part of the text was taken for an entry of its own and that no
    // entry was lost.
    QCOMPARE(back.m_Attributes.keys(), book.m_Attributes.keys());
    QCOMPARE(docBack.m_Bookmark->m_Text, readBack);
    QCOMPARE(docBack.m_PageBackgnd->m_PicturePath, readBack);
    QCOMPARE(docBack.m_PageBackgnd->m_Color, 2);
    QCOMPARE(docBack.m_Miscellaneous->m_MusicFiles, (QStringList{readBack, QStringLiteral("/Music/b.mp3")}));
    // The key comparison would miss an injected centerfold line, since that key is in the package
    // anyway. Had the line been obeyed, the value would be 1.
    QCOMPARE(docBack.m_Centerfold, 0);
}

// The class with its Q_OBJECT macro is defined in a source file and not in a header, so the
// generated moc code has to be included at the end. Without it the meta-object through which
// QtTest finds the slots would not be defined.
BREVADO_TEST_CLASS(TstBookSettings)
#include "tst_booksettings.moc"
