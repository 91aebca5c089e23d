/*
 * Checks how attribute items limit, store and copy their values, what a fresh item holds, and
 * which fields a copy leaves out. Many tests follow one pattern: fields are written directly,
 * sometimes past their limits, then setAttribute copies them into an item that started with other
 * values, and the result is compared. Limits may apply in the constructor, in the setter or in the
 * copy, and the kinds differ in this, so the routes are checked separately. Ownership of the font,
 * metadata held by value and the view mode switched through an owner have tests of their own.
 */
#include <memory>
#include <type_traits>

#include <QFont>
#include <QMap>
#include <QObject>

#include "model/CAttributeItem.h"
#include "testsupport/TestSupport.h"

// Deleting through the base must reach the kind's destructor; the package
// model copies and default-constructs metadata values; a text style owning
// its font must not be copied by accident.
static_assert(std::has_virtual_destructor_v<CAttributeItem>);
static_assert(std::is_copy_constructible_v<CItemAttr> && std::is_copy_assignable_v<CItemAttr>);
// QMap builds a default item when a key is missing, as itemAttrHeldByValue does with its "missing"
// key.
static_assert(std::is_default_constructible_v<CItemAttr>);
static_assert(!std::is_copy_constructible_v<CTextType> && !std::is_copy_assignable_v<CTextType>);
// Copying through the base would slice off the fields of the kind.
static_assert(!std::is_copy_constructible_v<CAttributeItem>);

namespace {

// A book view stand-in: the owner a magnifying glass switches into mode 1.
class TestViewOwner : public QObject, public IViewModeHost
{
public:
    // Hands out the address of a member, so the pointer is valid only while this owner lives.
    CViewMode* GetViewMode() override { return &m_ViewMode; }

    CViewMode m_ViewMode{eNo};
};

// Builds an equal but separate font on each call, so a test can alter its own font and still
// compare with the original values.
QFont labelFont()
{
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(17);
    font.setItalic(true);
    return font;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which QtTest then runs
// once per row.
class TstAttributeItems : public QObject
{
    Q_OBJECT

private slots:
    void bounds();
    void fractionSetters_data();
    void fractionSetters();
    void insetsClampAtConstructionAndCopy();
    void flippingSpeedAndOverhang_data();
    void flippingSpeedAndOverhang();
    void overShootMinimum();
    void bookBinderRingCount_data();
    void bookBinderRingCount();
    void backgroundColourRule_data();
    void backgroundColourRule();
    void copiesLeaveTheirExceptionsAlone();
    void plainCopies();
    void miscellaneousCopyReplacesMusicList();
    void textTypeDefaults();
    void textTypeCopy();
    void textTypeFontSurvivesSourceAndSelf();
    void textTypeDeletedThroughBase();
    void itemAttrItems_data();
    void itemAttrItems();
    void itemAttrHeldByValue();
    void wrongKindOrNullCopiesNothing();
    void magnifyingGlassSwitchesOwnerViewMode();
    void resizeQueries();
};

// The limits from which the expected values further down follow. A book inset may be 0, while a
// page inset keeps at least 0.02.
void TstAttributeItems::bounds()
{
    QCOMPARE(CBookInset::MIN(), 0.0);
    QCOMPARE(CBookInset::MAX(), 0.2);
    QCOMPARE(CPageInset::MIN(), 0.02);
    QCOMPARE(CPageInset::MAX(), 0.25);
    QCOMPARE(CFlippingSpeed::MIN(), 0);
    QCOMPARE(CFlippingSpeed::MAX(), 100);
    QCOMPARE(CCoverOverhang::MIN(), 0);
    QCOMPARE(CCoverOverhang::MAX(), 10);
}

// Each row names a setter, the value passed and the value expected in the field. The setter is
// given as text so that one test body serves both inset kinds.
void TstAttributeItems::fractionSetters_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");

    // Page insets lie within 0.02 to 0.25: 0.3 is cut to 0.25, 0.0 is raised to 0.02, and the two
    // limits themselves pass unchanged.
    const auto pageRows = [](const QString& setter) {
        QTest::addRow("page %s 0.3", qPrintable(setter)) << setter << 0.3 << 0.25;
        QTest::addRow("page %s 0.0", qPrintable(setter)) << setter << 0.0 << 0.02;
        QTest::addRow("page %s 0.25", qPrintable(setter)) << setter << 0.25 << 0.25;
        QTest::addRow("page %s 0.02", qPrintable(setter)) << setter << 0.02 << 0.02;
    };
    pageRows(QStringLiteral("pageTop"));
    pageRows(QStringLiteral("pageBot"));
    pageRows(QStringLiteral("pageInner"));
    pageRows(QStringLiteral("pageOuter"));
    // Book insets lie within 0 to 0.2, so -0.1 becomes 0.0 and 0.5 becomes 0.2, while 0.13 in
    // between is kept.
    for (const QString& setter : {QStringLiteral("bookTop"), QStringLiteral("bookBot"),
                                 QStringLiteral("bookSide")}) {
        QTest::addRow("book %s -0.1", qPrintable(setter)) << setter << -0.1 << 0.0;
        QTest::addRow("book %s 0.5", qPrintable(setter)) << setter << 0.5 << 0.2;
        QTest::addRow("book %s 0.2", qPrintable(setter)) << setter << 0.2 << 0.2;
        QTest::addRow("book %s 0.13", qPrintable(setter)) << setter << 0.13 << 0.13;
    }
}

void TstAttributeItems::fractionSetters()
{
    QFETCH(QString, setter);
    QFETCH(double, value);
    QFETCH(double, stored);

    // Everything starts at 0.1, a value that no row expects, so a setter that stores nothing fails
    // in each row.
    CPageInset page(eNo, 0.1, 0.1, 0.1, 0.1, false);
    CBookInset book(eNo, 0.1, 0.1, 0.1);
    // Points at the field that the chosen setter should have written, so one comparison at the end
    // serves all branches.
    double* field = nullptr;
    if (setter == QLatin1String("pageTop")) {
        page.setTop(value);
        field = &page.m_Top;
    } else if (setter == QLatin1String("pageBot")) {
        page.setBot(value);
        field = &page.m_Bot;
    } else if (setter == QLatin1String("pageInner")) {
        page.setInner(value);
        field = &page.m_Inner;
    } else if (setter == QLatin1String("pageOuter")) {
        page.setOuter(value);
        field = &page.m_Outer;
    } else if (setter == QLatin1String("bookTop")) {
        book.setTop(value);
        field = &book.m_Top;
    } else if (setter == QLatin1String("bookBot")) {
        book.setBot(value);
        field = &book.m_Bot;
    } else if (setter == QLatin1String("bookSide")) {
        book.setSide(value);
        field = &book.m_Side;
    }
    // Still null if the row's setter name matches no branch; the check stops the test before the
    // pointer is followed.
    QVERIFY(field != nullptr);
    // QCOMPARE allows a tiny relative difference between doubles, but against 0.0 only an exact
    // zero passes.
    QCOMPARE(*field, stored);
}

void TstAttributeItems::insetsClampAtConstructionAndCopy()
{
    // The values are top, bottom and side: -0.1 is raised to 0.0, 0.1 is kept and 0.5 is cut to
    // 0.2.
    const CBookInset book(eNo, -0.1, 0.1, 0.5);
    QCOMPARE(book.m_Top, 0.0);
    QCOMPARE(book.m_Bot, 0.1);
    QCOMPARE(book.m_Side, 0.2);

    // Top, bottom, inner and outer are limited one by one: 0.3 and 1.0 both end at 0.25, 0.0 ends
    // at 0.02, and 0.1 stays.
    const CPageInset page(eNo, 0.3, 0.0, 0.1, 1.0, true);
    QCOMPARE(page.m_Top, 0.25);
    QCOMPARE(page.m_Bot, 0.02);
    QCOMPARE(page.m_Inner, 0.1);
    QCOMPARE(page.m_Outer, 0.25);
    QCOMPARE(page.m_Flag, true);

    // Fields written directly past the limits come through a copy clamped.
    CBookInset wildBook(eYes, 0.1, 0.1, 0.1);
    wildBook.m_Top = 0.9;
    wildBook.m_Side = -3.0;
    CBookInset bookCopy(eNo, 0.1, 0.1, 0.1);
    bookCopy.setAttribute(&wildBook);
    QCOMPARE(bookCopy.m_YesNo, eYes);
    QCOMPARE(bookCopy.m_Top, 0.2);
    QCOMPARE(bookCopy.m_Bot, 0.1);
    QCOMPARE(bookCopy.m_Side, 0.0);

    CPageInset wildPage(eYes, 0.1, 0.1, 0.1, 0.1, false);
    wildPage.m_Inner = 0.01;
    wildPage.m_Bot = 0.4;
    // Starts at 0.05, so the 0.1 found in top and outer afterwards can only have come from the
    // source.
    CPageInset pageCopy(eNo, 0.05, 0.05, 0.05, 0.05, false);
    pageCopy.setAttribute(&wildPage);
    QCOMPARE(pageCopy.m_YesNo, eYes);
    QCOMPARE(pageCopy.m_Inner, 0.02);
    QCOMPARE(pageCopy.m_Bot, 0.25);
    QCOMPARE(pageCopy.m_Top, 0.1);
    QCOMPARE(pageCopy.m_Outer, 0.1);
}

void TstAttributeItems::flippingSpeedAndOverhang_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("storedMinimum");
    QTest::addColumn<int>("storedDefault");
    QTest::addColumn<int>("storedMaximum");

    // Each number is limited on its own to 0..100: 150 becomes 100, -5 becomes 0 and 60 stays,
    // although the default then lies below the minimum.
    QTest::newRow("out of range") << 150 << -5 << 60 << 100 << 0 << 60;
    // No order between the three is enforced: a minimum of 80 above a maximum of 20 is stored as
    // given.
    QTest::newRow("crossed order is kept") << 80 << 50 << 20 << 80 << 50 << 20;
    QTest::newRow("the limits themselves") << 0 << 100 << 100 << 0 << 100 << 100;
}

// The same three numbers go through the constructor, the setters and a copy, and all three routes
// must store the same result.
void TstAttributeItems::flippingSpeedAndOverhang()
{
    QFETCH(int, minimum);
    QFETCH(int, def);
    QFETCH(int, maximum);
    QFETCH(int, storedMinimum);
    QFETCH(int, storedDefault);
    QFETCH(int, storedMaximum);

    const CFlippingSpeed built(eNo, minimum, def, maximum);
    QCOMPARE(built.m_Minimum, storedMinimum);
    QCOMPARE(built.m_Default, storedDefault);
    QCOMPARE(built.m_Maximum, storedMaximum);

    // Built with 10 in each field, which no row expects, so a setter without effect would be
    // noticed.
    CFlippingSpeed set(eNo, 10, 10, 10);
    set.setMinimum(minimum);
    set.setDefault(def);
    set.setMaximum(maximum);
    QCOMPARE(set.m_Minimum, storedMinimum);
    QCOMPARE(set.m_Default, storedDefault);
    QCOMPARE(set.m_Maximum, storedMaximum);

    // A copy goes through the setters too.
    CFlippingSpeed wild(eYes, 10, 10, 10);
    wild.m_Minimum = minimum;
    wild.m_Default = def;
    wild.m_Maximum = maximum;
    CFlippingSpeed copied(eNo, 1, 1, 1);
    copied.setAttribute(&wild);
    QCOMPARE(copied.m_YesNo, eYes);
    QCOMPARE(copied.m_Minimum, storedMinimum);
    QCOMPARE(copied.m_Default, storedDefault);
    QCOMPARE(copied.m_Maximum, storedMaximum);

    // The cover overhang follows the same rule within 0..10.
    const auto overhang = [](int size) { return CCoverOverhang(eNo, size).m_Size; };
    QCOMPARE(overhang(11), 10);
    QCOMPARE(overhang(-1), 0);
    QCOMPARE(overhang(10), 10);
    QCOMPARE(overhang(4), 4);
    CCoverOverhang wildOverhang(eNo, 3);
    // Written past the setter; the copy below has to bring 99 down to 10.
    wildOverhang.m_Size = 99;
    CCoverOverhang overhangCopy(eNo, 0);
    overhangCopy.setAttribute(&wildOverhang);
    QCOMPARE(overhangCopy.m_Size, 10);
}

// The lower limit of 0 belongs to the setter and to the copy, not to the constructor: -3 stays -3
// when built, but becomes 0 when set or copied.
void TstAttributeItems::overShootMinimum()
{
    const COverShoot built(eNo, -3, true);
    QCOMPARE(built.m_Minimum, -3);
    QCOMPARE(built.m_Flag, true);

    COverShoot set(eNo, 5, false);
    set.setMinimum(-3);
    QCOMPARE(set.m_Minimum, 0);
    set.setMinimum(7);
    QCOMPARE(set.m_Minimum, 7);

    COverShoot copied(eYes, 5, false);
    COverShoot source(eNo, -3, true);
    copied.setAttribute(&source);
    QCOMPARE(copied.m_Minimum, 0);
    // The flag is copied here, unlike the flag of CPageInset, which a copy leaves alone.
    QCOMPARE(copied.m_Flag, true);
    QCOMPARE(copied.m_YesNo, eNo);
}

// Only -1 is replaced; other values, even -2 and 0, are stored as they are.
void TstAttributeItems::bookBinderRingCount_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("stored");
    QTest::newRow("-1 means one ring") << -1 << 1;
    QTest::newRow("-2 is kept") << -2 << -2;
    QTest::newRow("0 is kept") << 0 << 0;
    QTest::newRow("3 is kept") << 3 << 3;
}

// The replacement of -1 by 1 happens in the constructor alone, so the same number can end
// differently depending on how it arrives.
void TstAttributeItems::bookBinderRingCount()
{
    QFETCH(int, given);
    QFETCH(int, stored);

    const CBookBinder built(eNo, given, QStringLiteral("2"));
    QCOMPARE(built.m_RingCount, stored);
    QCOMPARE(built.m_RingType, QStringLiteral("2"));

    // A copy carries the count as it is, -1 included.
    CBookBinder source(eYes, 4, QStringLiteral("None"));
    // Assigned directly, because the constructor would already have turned -1 into 1 and the copy
    // would never meet it.
    source.m_RingCount = given;
    CBookBinder copied(eNo, 9, QStringLiteral("1"));
    copied.setAttribute(&source);
    QCOMPARE(copied.m_RingCount, given);
    QCOMPARE(copied.m_RingType, QStringLiteral("None"));
    QCOMPARE(copied.m_YesNo, eYes);
}

// The value 2 stands for no colour and is kept. Any other value gets its top byte set to FF, while
// the lower three bytes stay.
void TstAttributeItems::backgroundColourRule_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("opaque");

    QTest::newRow("2 is no colour") << 2 << 2;
    QTest::newRow("alpha 0 colour") << 0x00123456 << static_cast<int>(0xFF123456u);
    // 0 is an ordinary black and not a second form of no colour, so it becomes 0xFF000000.
    QTest::newRow("black with alpha 0") << 0 << static_cast<int>(0xFF000000u);
    QTest::newRow("already opaque") << static_cast<int>(0xFFABCDEFu)
                                    << static_cast<int>(0xFFABCDEFu);
    // The alpha is replaced, not blended in: 0x7F00FF00 keeps its green at full strength and
    // becomes 0xFF00FF00. The cast is needed because the result exceeds the largest positive int.
    QTest::newRow("half alpha") << 0x7F00FF00 << static_cast<int>(0xFF00FF00u);
}

void TstAttributeItems::backgroundColourRule()
{
    QFETCH(int, color);
    QFETCH(int, opaque);

    // The setter applies the rule at once, while the constructor below leaves it to a later copy.
    CBackground set(eNo, 0, QString(), false);
    set.setBg(color);
    QCOMPARE(set.m_Color, opaque);

    // The constructor keeps the colour as given; a copy of it is opaque.
    CBackground built(eYes, color, QStringLiteral("Pictures/sky.jpg"), true);
    QCOMPARE(built.m_Color, color);
    CBackground copied(eNo, 2, QString(), false);
    copied.setAttribute(&built);
    QCOMPARE(copied.m_Color, opaque);
    QCOMPARE(copied.m_PicturePath, QStringLiteral("Pictures/sky.jpg"));
    QCOMPARE(copied.m_Tiled, true);
    QCOMPARE(copied.m_YesNo, eYes);
}

// Two fields stay behind in a copy: the flag of a page inset and the resize type. The fields
// around them are compared too, to show that the copy did take place.
void TstAttributeItems::copiesLeaveTheirExceptionsAlone()
{
    CPageInset source(eYes, 0.1, 0.1, 0.1, 0.1, true);
    CPageInset destination(eNo, 0.05, 0.05, 0.05, 0.05, false);
    destination.setAttribute(&source);
    // The source has true here, so false proves that the target kept its own flag, while the
    // margin below did change from 0.05 to 0.1.
    QCOMPARE(destination.m_Flag, false);
    QCOMPARE(destination.m_Top, 0.1);

    CResize resizeSource(eYes);
    resizeSource.m_AspectFirst = 4;
    resizeSource.m_AspectSecond = 3;
    resizeSource.m_ResizeSwitch = 0;
    resizeSource.m_ResizeType = QStringLiteral("fixed");
    CResize resize(eNo);
    resize.m_ResizeType = QStringLiteral("free");
    resize.setAttribute(&resizeSource);
    QCOMPARE(resize.m_ResizeType, QStringLiteral("free"));
    QCOMPARE(resize.m_AspectFirst, 4);
    QCOMPARE(resize.m_AspectSecond, 3);
    QCOMPARE(resize.m_ResizeSwitch, 0);
    QCOMPARE(resize.m_YesNo, eYes);
    const CResize fresh(eNo);
    // A fresh resize type is a null string, whereas some other kinds start with an empty string
    // that is not null.
    QVERIFY(fresh.m_ResizeType.isNull());
}

// Kinds whose copy carries every field.
void TstAttributeItems::plainCopies()
{
    CViewMode mode(eYes);
    mode.m_Mode = 3;
    CViewMode modeCopy(eNo);
    // The starting mode is 0, so the 3 found after the copy came from the source.
    QCOMPARE(modeCopy.m_Mode, 0);
    modeCopy.setAttribute(&mode);
    QCOMPARE(modeCopy.m_Mode, 3);
    QCOMPARE(modeCopy.m_YesNo, eYes);

    // Four different numbers, so two fields swapped in the copy would show.
    CViewSize size(eYes);
    size.m_SizingMode = 1;
    size.m_Param1 = 2;
    size.m_Param2 = 3;
    size.m_Param3 = 4;
    CViewSize sizeCopy(eNo);
    sizeCopy.setAttribute(&size);
    QCOMPARE(sizeCopy.m_YesNo, eYes);
    QCOMPARE(sizeCopy.m_SizingMode, 1);
    QCOMPARE(sizeCopy.m_Param1, 2);
    QCOMPARE(sizeCopy.m_Param2, 3);
    QCOMPARE(sizeCopy.m_Param3, 4);

    CBookCover cover(eYes, QStringLiteral("front.jpg"), QStringLiteral("back.jpg"), true, false);
    // Both switches start opposite to the source, so each of them has to be copied to pass.
    CBookCover coverCopy(eNo, QString(), QString(), false, true);
    coverCopy.setAttribute(&cover);
    QCOMPARE(coverCopy.m_FrontPicture, QStringLiteral("front.jpg"));
    QCOMPARE(coverCopy.m_BackPicture, QStringLiteral("back.jpg"));
    QCOMPARE(coverCopy.m_FrontCoverOn, true);
    QCOMPARE(coverCopy.m_BackCoverOn, false);

    const CBookmarkItem freshBookmark(eNo);
    // A fresh bookmark already carries the text "pageno"; code that wants no text has to say so.
    QCOMPARE(freshBookmark.m_Text, QStringLiteral("pageno"));
    CBookmarkItem bookmark(eYes);
    bookmark.m_Text = QStringLiteral("none");
    CBookmarkItem bookmarkCopy(eNo);
    bookmarkCopy.setAttribute(&bookmark);
    QCOMPARE(bookmarkCopy.m_Text, QStringLiteral("none"));
    QCOMPARE(bookmarkCopy.m_YesNo, eYes);

    const CResourceItem freshResource(eNo);
    // QString treats null and empty as equal in comparisons, so the two states are asked for
    // separately.
    QVERIFY(!freshResource.m_Id.isNull() && freshResource.m_Id.isEmpty());
    CResourceItem resource(eYes);
    resource.m_Id = QStringLiteral("img1");
    resource.m_Href = QStringLiteral("Pictures/a.jpg");
    resource.m_MediaType = QStringLiteral("image/jpeg");
    CResourceItem resourceCopy(eNo);
    resourceCopy.setAttribute(&resource);
    QCOMPARE(resourceCopy.m_Id, QStringLiteral("img1"));
    QCOMPARE(resourceCopy.m_Href, QStringLiteral("Pictures/a.jpg"));
    QCOMPARE(resourceCopy.m_MediaType, QStringLiteral("image/jpeg"));
    QCOMPARE(resourceCopy.m_YesNo, eYes);
}

// The music list is replaced as a whole, never merged, and the five switches are copied along with
// both texts.
void TstAttributeItems::miscellaneousCopyReplacesMusicList()
{
    CMiscellaneous source(eYes, true, false, true, false, true, QStringLiteral("second"));
    // The text passed to the constructor goes to m_Text; m_ExtraText begins as a null string and
    // has to be set by itself.
    QVERIFY(source.m_ExtraText.isNull());
    source.m_ExtraText = QStringLiteral("first");
    source.m_MusicFiles = {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")};

    // Each switch is the opposite of the source's, so one left out of the copy would be noticed.
    CMiscellaneous destination(eNo, false, true, false, true, false, QString());
    // Five entries against the source's three: a copy that only overwrote entries in place would
    // leave "4" and "5" behind.
    destination.m_MusicFiles = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5")};
    destination.setAttribute(&source);

    QCOMPARE(destination.m_MusicFiles, source.m_MusicFiles);
    QCOMPARE(destination.m_ExtraText, QStringLiteral("first"));
    QCOMPARE(destination.m_Text, QStringLiteral("second"));
    QCOMPARE(destination.m_BackgroundMusic, true);
    QCOMPARE(destination.m_PageTurnSound, false);
    QCOMPARE(destination.m_OpenBook, true);
    QCOMPARE(destination.m_AutoFlip, false);
    QCOMPARE(destination.m_WindowFrame, true);
    QCOMPARE(destination.m_YesNo, eYes);

    // Onto itself the list survives.
    destination.setAttribute(&destination);
    QCOMPARE(destination.m_MusicFiles.size(), 3);

    // An empty source list empties the target as well; it does not mean that the old list should
    // be kept.
    CMiscellaneous empty(eNo, false, false, false, false, false, QString());
    destination.setAttribute(&empty);
    QVERIFY(destination.m_MusicFiles.isEmpty());
}

void TstAttributeItems::textTypeDefaults()
{
    const CTextType style(eNo);
    QCOMPARE(style.m_Alignment, QStringLiteral("center"));
    QVERIFY(!style.m_Position.isNull() && style.m_Position.isEmpty());
    QCOMPARE(style.m_Transparent, true);
    QCOMPARE(style.m_Shown, false);
    QCOMPARE(style.m_ExtensionShown, false);
    QCOMPARE(style.m_Border, false);
    QCOMPARE(style.m_BackColor, -1);
    QCOMPARE(style.m_FontColor, 0);
    // A fresh style has no font object, so code reading m_Font must expect null until setFont or a
    // copy has run.
    QVERIFY(!style.m_Font);
}

// A copy carries every field set here except the font colour, and gives the target a font object
// of its own.
void TstAttributeItems::textTypeCopy()
{
    CTextType source(eYes);
    source.m_StyleNumber = 7;
    source.m_Shown = true;
    source.m_ExtensionShown = true;
    source.m_Transparent = false;
    source.m_Border = true;
    source.m_BackColor = static_cast<int>(0xFF102030u);
    source.m_Position = QStringLiteral("bottom");
    source.m_Alignment = QStringLiteral("outside");
    source.m_FontColor = static_cast<int>(0xFFFF0000u);
    QFont font = labelFont();
    source.setFont(&font);

    CTextType destination(eNo);
    // Green against the source's red: after the copy the target must still be green.
    destination.m_FontColor = static_cast<int>(0xFF00FF00u);
    destination.setAttribute(&source);

    QCOMPARE(destination.m_YesNo, eYes);
    QCOMPARE(destination.m_StyleNumber, 7);
    QCOMPARE(destination.m_Shown, true);
    QCOMPARE(destination.m_ExtensionShown, true);
    QCOMPARE(destination.m_Transparent, false);
    QCOMPARE(destination.m_Border, true);
    QCOMPARE(destination.m_BackColor, static_cast<int>(0xFF102030u));
    QCOMPARE(destination.m_Position, QStringLiteral("bottom"));
    QCOMPARE(destination.m_Alignment, QStringLiteral("outside"));
    QCOMPARE(destination.m_FontColor, static_cast<int>(0xFF00FF00u));
    QVERIFY(destination.m_Font);
    QCOMPARE(*destination.m_Font, labelFont());
    // Equal fonts in separate objects, so either style can change or delete its font without
    // touching the other's.
    QVERIFY(destination.m_Font.get() != source.m_Font.get());

    // setFont keeps a copy, not the caller's font; null gives a default font.
    font.setPointSize(30);
    // The caller's font is now at 30 points, while the style's copy stays at 17.
    QCOMPARE(source.m_Font->pointSize(), 17);
    source.setFont(nullptr);
    QVERIFY(source.m_Font);
    QCOMPARE(*source.m_Font, QFont());
}

// The target's font must not depend on the source living on, nor be lost when source and target
// are the same object.
void TstAttributeItems::textTypeFontSurvivesSourceAndSelf()
{
    CTextType destination(eNo);
    {
        // Destroyed at the end of the block, so the font checks after it run without the source.
        auto source = std::make_unique<CTextType>(eNo);
        QFont font = labelFont();
        source->setFont(&font);
        destination.setAttribute(source.get());
    }
    QVERIFY(destination.m_Font);
    QCOMPARE(destination.m_Font->pointSize(), 17);
    QCOMPARE(destination.m_Font->italic(), true);

    // A source without a font gives a default font.
    CTextType withoutFont(eNo);
    // The target still holds the 17-point font from before; copying from a style without one
    // replaces it by a default font instead of keeping it.
    destination.setAttribute(&withoutFont);
    QVERIFY(destination.m_Font);
    QCOMPARE(*destination.m_Font, QFont());

    // Onto itself: the font stays valid, also when passed back to setFont.
    QFont font = labelFont();
    destination.setFont(&font);
    // The font has to be copied before the old one is given up, since both belong to this same
    // style.
    destination.setAttribute(&destination);
    QVERIFY(destination.m_Font);
    QCOMPARE(*destination.m_Font, labelFont());
    // The argument points at the very font that the call replaces, so setFont has to read it
    // before releasing it.
    destination.setFont(destination.m_Font.get());
    QVERIFY(destination.m_Font);
    QCOMPARE(*destination.m_Font, labelFont());

    CTextType fontless(eNo);
    // Copying itself gives this style a default font, by the same rule as for another source
    // without one; a copy can therefore turn a null font into a real one.
    fontless.setAttribute(&fontless);
    QVERIFY(fontless.m_Font);
}

// Under AddressSanitizer a destructor not reached through the base shows as
// a mismatched delete or a leaked font.
void TstAttributeItems::textTypeDeletedThroughBase()
{
    // Held by a base pointer, so the reset below deletes it through CAttributeItem. The font makes
    // the derived destructor matter, because it has something to free.
    std::unique_ptr<CAttributeItem> item = std::make_unique<CTextType>(eYes);
    QFont font = labelFont();
    // The cast is valid because the item was created as a CTextType just above.
    static_cast<CTextType*>(item.get())->setFont(&font);
    item.reset();
    QVERIFY(!item);
}

// An index outside the list reads as an empty string, and writing there appends. Negative indexes
// behave the same as those past the end.
void TstAttributeItems::itemAttrItems_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("afterSet");

    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString x = QStringLiteral("x");
    QTest::newRow("-1") << -1 << QString() << QStringList{a, b, x};
    QTest::newRow("0") << 0 << a << QStringList{x, b};
    QTest::newRow("1") << 1 << b << QStringList{a, x};
    QTest::newRow("count") << 2 << QString() << QStringList{a, b, x};
    // Writing at 5 in a list of two appends "x" at position 2; the gap is not filled with empty
    // entries.
    QTest::newRow("5") << 5 << QString() << QStringList{a, b, x};
}

void TstAttributeItems::itemAttrItems()
{
    QFETCH(int, index);
    QFETCH(QString, read);
    QFETCH(QStringList, afterSet);

    CItemAttr attr(eNo);
    attr.m_Items = {QStringLiteral("a"), QStringLiteral("b")};

    const QString item = attr.getItem(index);
    QCOMPARE(item, read.isNull() ? QStringLiteral("") : read);
    // Asked separately because a null string would also compare equal to an empty one.
    QVERIFY(!item.isNull());

    attr.setItem(index, QStringLiteral("x"));
    QCOMPARE(attr.m_Items, afterSet);
}

// Metadata is stored by value in a map, so an item must keep its contents through insertion and
// lookup, independent of the object it was copied from.
void TstAttributeItems::itemAttrHeldByValue()
{
    const CItemAttr fresh;
    QCOMPARE(fresh.m_YesNo, eNo);
    QCOMPARE(fresh.m_Value, QStringLiteral(""));
    QVERIFY(!fresh.m_Value.isNull());
    QVERIFY(fresh.m_Items.isEmpty());

    QMap<QString, CItemAttr> metadata;
    CItemAttr bookmark(eYes);
    bookmark.m_Value = QStringLiteral("pageno");
    // The list is still empty, so index 0 lies outside it and "one" is appended.
    bookmark.setItem(0, QStringLiteral("one"));
    metadata.insert(QStringLiteral("bookmark"), bookmark);
    // Changed after the insertion: the map must still return "pageno" and "one". Index 0 exists by
    // now, so "two" replaces "one" instead of being added.
    bookmark.m_Value = QStringLiteral("changed");
    bookmark.setItem(0, QStringLiteral("two"));

    const CItemAttr stored = metadata.value(QStringLiteral("bookmark"));
    QCOMPARE(stored.m_YesNo, eYes);
    QCOMPARE(stored.m_Value, QStringLiteral("pageno"));
    QCOMPARE(stored.m_Items, QStringList{QStringLiteral("one")});
    // operator[] inserts a default item for the missing key, and its value is the empty string
    // checked on the fresh item above.
    QCOMPARE(metadata[QStringLiteral("missing")].m_Value, QStringLiteral(""));

    CItemAttr replaced(eNo);
    // Three entries against one in the source, so leftovers from the old list would show.
    replaced.m_Items = {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")};
    replaced.setAttribute(&bookmark);
    QCOMPARE(replaced.m_YesNo, eYes);
    QCOMPARE(replaced.m_Value, QStringLiteral("changed"));
    QCOMPARE(replaced.m_Items, QStringList{QStringLiteral("two")});
}

// Reading one kind's fields from another kind would read foreign memory.
void TstAttributeItems::wrongKindOrNullCopiesNothing()
{
    // The book's values and switch differ from the page's in each field checked, so a copy that
    // read the wrong kind would be visible. Null has to leave the item just as untouched.
    CBookInset book(eNo, 0.1, 0.1, 0.1);
    CPageInset page(eYes, 0.25, 0.25, 0.25, 0.25, true);
    book.setAttribute(&page);
    book.setAttribute(nullptr);
    QCOMPARE(book.m_YesNo, eNo);
    QCOMPARE(book.m_Top, 0.1);
    QCOMPARE(book.m_Side, 0.1);

    CTextType style(eNo);
    CItemAttr attr(eYes);
    style.setAttribute(&attr);
    QCOMPARE(style.m_YesNo, eNo);
    // A source of the right kind without a font would have created a default one, so a null font
    // shows that the copy stopped before that step.
    QVERIFY(!style.m_Font);

    // The base copies the switch of any item.
    CAttributeItem& base = attr;
    CViewMode mode(eNo);
    // The qualified name calls the base version directly and passes by the kind check of
    // CViewMode, so the switch is taken even from a CItemAttr.
    static_cast<CAttributeItem&>(mode).CAttributeItem::setAttribute(&base);
    QCOMPARE(mode.m_YesNo, eYes);
}

// Switching the glass on sets the owner's view mode to 1. Switching it off changes only the glass,
// so leaving that mode is up to other code.
void TstAttributeItems::magnifyingGlassSwitchesOwnerViewMode()
{
    TestViewOwner owner;
    CMagnifyingGlass glass(eNo, &owner);
    QCOMPARE(glass.m_Width, 400);
    QCOMPARE(glass.m_Height, 200);
    QCOMPARE(glass.m_Enabled, false);
    QCOMPARE(glass.m_Spare, 0);
    QCOMPARE(glass.m_Text, QStringLiteral(""));

    glass.setEnabled(true);
    QCOMPARE(glass.m_Enabled, true);
    QCOMPARE(owner.m_ViewMode.m_Mode, 1);

    // Unchanged state does nothing, switching off leaves the mode alone.
    owner.m_ViewMode.m_Mode = 0;
    glass.setEnabled(true);
    QCOMPARE(owner.m_ViewMode.m_Mode, 0);
    // 5 is neither the starting mode nor the mode of the glass, so any write while switching off
    // would show.
    owner.m_ViewMode.m_Mode = 5;
    glass.setEnabled(false);
    QCOMPARE(glass.m_Enabled, false);
    QCOMPARE(owner.m_ViewMode.m_Mode, 5);

    // A copy switches through the setter, then takes the sizes, not the owner.
    CMagnifyingGlass source(eYes, nullptr);
    source.m_Enabled = true;
    source.m_Width = 300;
    source.m_Height = 150;
    glass.setAttribute(&source);
    QCOMPARE(owner.m_ViewMode.m_Mode, 1);
    QCOMPARE(glass.m_Width, 300);
    QCOMPARE(glass.m_Height, 150);
    QCOMPARE(glass.m_Owner.data(), &owner);
    QCOMPARE(glass.m_YesNo, eYes);

    // Owners that are no book view, or none at all, are left alone.
    QObject plainOwner;
    // The owner is passed as a QObject and need not offer a view mode; the glass still records
    // that it is enabled.
    CMagnifyingGlass plainGlass(eNo, &plainOwner);
    plainGlass.setEnabled(true);
    QCOMPARE(plainGlass.m_Enabled, true);
    CMagnifyingGlass orphan(eNo, nullptr);
    orphan.setEnabled(true);
    QCOMPARE(orphan.m_Enabled, true);
}

// Both queries take their numbers by reference, but only GetAspectRatio writes to them here.
void TstAttributeItems::resizeQueries()
{
    CResize resize(eNo);
    QCOMPARE(resize.m_AspectFirst, 1);
    QCOMPARE(resize.m_AspectSecond, 1);
    QCOMPARE(resize.m_ResizeSwitch, 1);
    resize.m_AspectFirst = 16;
    resize.m_AspectSecond = 9;
    resize.m_ResizeSwitch = 0;

    // Neither -1 belongs to the ratio 16 to 9, so an argument left unwritten would fail.
    int first = -1;
    int second = -1;
    resize.GetAspectRatio(first, second);
    QCOMPARE(first, 16);
    QCOMPARE(second, 9);

    first = -5;
    second = -6;
    // With the switch at 0 the answer is 0, and both arguments keep the values they were passed
    // with instead of being fitted to 16 to 9.
    QCOMPARE(resize.CanResize(first, second), 0);
    QCOMPARE(first, -5);
    QCOMPARE(second, -6);
}

BREVADO_TEST_CLASS(TstAttributeItems)

#include "tst_attributeitems.moc"
