/*
 * Checks the file name and page number label settings in three respects: the text they write and
 * read, their copies to and from an album's label styles, and their comparison. Items are built by
 * two helpers with the built-in values, changed through read(), and then compared with a full text
 * form or with the fields of the album's CFlipdoc. Because reading changes only what the text
 * names, each test starts from a new item unless it wants earlier values to carry over.
 */
#include <QFont>
#include <QObject>
#include <QTest>

#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "settings/CMacFileName.h"
#include "settings/CMacPageNumber.h"
#include "testsupport/TestSupport.h"

// The two page-label settings: their "key:value" text forms, read pair by
// pair, and their copies into and out of an album's label styles.
class TestLabelItems : public QObject
{
    Q_OBJECT

private slots:
    void builtInForms();
    void fileNameReads_data();
    void fileNameReads();
    void weightsAndStyles();
    void pageNumberExtension();
    void copiesCarryTheFontColour();
    void equality();
    void deletedThroughTheSettingBase();
};

namespace {

// "fontsize" holds the font's weight and not its point size: the built-in font has 10 points here,
// yet the text says 50.
const QString BuiltInFileName = QStringLiteral(
    "file_name yes extension:no transparent:yes border:no backcolor:-1 position:top alignment:center "
    "fontname:[Helvetica] fontsize:50 fontcolor:-16777216 fontstyle:[]");
// Unlike the file name's form, this one has no "extension" pair.
const QString BuiltInPageNumber = QStringLiteral(
    "page_number yes transparent:yes border:no backcolor:-1 position:bottom alignment:center "
    "fontname:[Helvetica] fontsize:50 fontcolor:-16777216 fontstyle:[]");

// The caller owns the item. Its first argument, 0, is the extension mode, written as
// "extension:no" just like the mode 2 that reading "extension:no" gives.
CMacFileName* builtInFileName()
{
    return new CMacFileName(0, true, false, -1, int(0xFF000000u), QStringLiteral("top"), QStringLiteral("center"));
}

CMacPageNumber* builtInPageNumber()
{
    return new CMacPageNumber(true, true, false, -1, int(0xFF000000u), QStringLiteral("bottom"),
                              QStringLiteral("center"));
}

// FromString() takes a reference it could change, so it gets a copy, and the comparison proves
// that the text comes back untouched.
void read(CMacAttributeItem& item, const QString& text)
{
    QString given = text;
    item.FromString(given);
    QCOMPARE(given, text);
}

} // namespace

void TestLabelItems::builtInForms()
{
    std::unique_ptr<CMacFileName> fileName(builtInFileName());
    std::unique_ptr<CMacPageNumber> pageNumber(builtInPageNumber());
    QCOMPARE(fileName->ToString(), BuiltInFileName);
    QCOMPARE(pageNumber->ToString(), BuiltInPageNumber);
    // The point size is not part of the text form, so it has to be checked on the font itself.
    QCOMPARE(fileName->m_Font->pointSize(), 10);
    QCOMPARE(pageNumber->m_Font->pointSize(), 8);

    // Read back, nothing changes but the file name's extension mode.
    std::unique_ptr<CMacFileName> readBack(builtInFileName());
    read(*readBack, BuiltInFileName);
    // The mode has gone from 0 to 2, yet the items count as equal and write the same text.
    QVERIFY(readBack->IsEqualTo(fileName.get()));
    QCOMPARE(readBack->m_StyleNumber, 2);
    QCOMPARE(readBack->ToString(), BuiltInFileName);
}

void TestLabelItems::fileNameReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // The built-in form after the extension pair. Rows that change a value copy it first, because
    // QString::replace() works in place.
    const QString tail = QStringLiteral(
        " transparent:yes border:no backcolor:-1 position:top alignment:center fontname:[Helvetica] fontsize:50 "
        "fontcolor:-16777216 fontstyle:[]");
    // A hidden label writes nothing after "no"; the pairs that followed do not appear.
    QTest::newRow("hidden") << "file_name no extension:yes border:yes" << "file_name no";
    QTest::newRow("shown, no pairs") << "file_name yes" << "file_name yes extension:no" + tail;
    // The leading word has to match: another setting's text is ignored as a whole, so its "no"
    // does not hide the file name.
    QTest::newRow("another setting's form") << "page_number no" << "file_name yes extension:no" + tail;
    // 16777215 is 0xFFFFFF; read as a background it becomes opaque, 0xFFFFFFFF, and is written as
    // -1. The font colour 2 is kept as it stands.
    QTest::newRow("white background") << "file_name yes backcolor:16777215 fontcolor:2"
                                      << "file_name yes extension:no" + QString(tail).replace("-16777216", "2");
    // Text that is not a number ends up as opaque black, -16777216, and not as the previous
    // colour.
    QTest::newRow("colour that is no number")
        << "file_name yes backcolor:white" << "file_name yes extension:no" + QString(tail).replace("backcolor:-1", "backcolor:-16777216");
    // "maybe" leaves both switches at their built-in values, while "YES" counts as "yes" in spite
    // of its case.
    QTest::newRow("other switch words") << "file_name yes transparent:maybe border:maybe extension:YES"
                                        << "file_name yes extension:yes" + tail;
    // The brackets keep a name with blanks together, although blanks also separate the pairs.
    QTest::newRow("two-word font") << "file_name yes fontname:[Times New Roman]"
                                   << "file_name yes extension:no" + QString(tail).replace("Helvetica", "Times New Roman");
    // Reading stops at the first unknown key: the border and position behind it are lost. In the
    // next row the border comes first and is therefore kept.
    QTest::newRow("unknown key first") << "file_name yes colour:red border:yes position:bottom"
                                       << "file_name yes extension:no" + tail;
    QTest::newRow("unknown key last") << "file_name yes border:yes colour:red"
                                      << "file_name yes extension:no" + QString(tail).replace("border:no", "border:yes");
}

void TestLabelItems::fileNameReads()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    std::unique_ptr<CMacFileName> item(builtInFileName());
    read(*item, text);
    QCOMPARE(item->ToString(), written);
}

// The form keeps the font's old weight scale: above normal is bold, and a
// bold font reads back as bold whatever weight was written.
void TestLabelItems::weightsAndStyles()
{
    std::unique_ptr<CMacPageNumber> item(builtInPageNumber());
    // 63 is above the normal 50, so the font is written as bold even though the style list that
    // was read is empty.
    read(*item, QStringLiteral("page_number yes fontsize:63 fontstyle:[]"));
    QVERIFY(item->ToString().endsWith(QStringLiteral("fontsize:63 fontcolor:-16777216 fontstyle:[bold]")));
    std::unique_ptr<CMacPageNumber> back(builtInPageNumber());
    read(*back, item->ToString());
    // The pairs apply in order: 63 is set first, then "bold" raises the weight to 75.
    QVERIFY(back->ToString().contains(QStringLiteral("fontsize:75 ")));

    read(*item, QStringLiteral("page_number yes fontsize:50 fontstyle:[italic,underline,strikeout]"));
    QVERIFY(item->m_Font->italic() && item->m_Font->underline() && item->m_Font->strikeOut());
    // The weight of 50 also ends the bold of the earlier read, so "bold" is gone from the list.
    QVERIFY(item->ToString().endsWith(QStringLiteral("fontsize:50 fontcolor:-16777216 "
                                                     "fontstyle:[italic,underline,strikeout]")));
    // Empty brackets switch nothing off.
    read(*item, QStringLiteral("page_number yes fontstyle:[]"));
    QVERIFY(item->m_Font->italic());
}

void TestLabelItems::pageNumberExtension()
{
    std::unique_ptr<CMacPageNumber> item(builtInPageNumber());
    // The pair is accepted and changes the fields, but writing leaves it out, so the choice does
    // not survive a round trip through text.
    read(*item, QStringLiteral("page_number yes extension:yes"));
    QVERIFY(item->m_ExtensionShown);
    QCOMPARE(item->m_StyleNumber, 1);
    QCOMPARE(item->ToString(), BuiltInPageNumber);
}

// A label style's own copy keeps its font colour: the settings bring theirs.
void TestLabelItems::copiesCarryTheFontColour()
{
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    std::unique_ptr<CMacFileName> fileName(builtInFileName());
    // -65536 is 0xFFFF0000, opaque red, a colour that differs from the built-in black.
    read(*fileName, QStringLiteral("file_name yes extension:yes fontcolor:-65536 position:bottom"));
    fileName->ToOpf(&album);
    QCOMPARE(view->m_FileName->m_FontColor, int(0xFFFF0000u));
    QCOMPARE(view->m_FileName->m_Position, QStringLiteral("bottom"));
    QVERIFY(view->m_FileName->m_Shown && view->m_FileName->m_ExtensionShown);
    QCOMPARE(view->m_FileName->m_Font->family(), QStringLiteral("Helvetica"));

    // Made when the album has none, then kept.
    delete view->m_PageNumber;
    // The pointer has to be cleared after the delete: ToOpf() makes a new style only when there is
    // none, and the album must not keep a dangling one.
    view->m_PageNumber = nullptr;
    std::unique_ptr<CMacPageNumber> pageNumber(builtInPageNumber());
    pageNumber->m_ExtensionShown = true;
    pageNumber->ToOpf(&album);
    CTextType* made = view->m_PageNumber;
    QVERIFY(made);
    // The item's extension flag was set, but it is not copied into the page number style.
    QVERIFY(!made->m_ExtensionShown);
    pageNumber->ToOpf(&album);
    QCOMPARE(view->m_PageNumber, made);

    // A colour without alpha, as an album may hold it, is made opaque when the setting takes it
    // over.
    view->m_PageNumber->m_FontColor = 0x00FF00;
    pageNumber->FromOpf(&album);
    QCOMPARE(pageNumber->m_FontColor, int(0xFF00FF00u));
    std::unique_ptr<CMacFileName> back(builtInFileName());
    back->FromOpf(&album);
    QVERIFY(back->IsEqualTo(fileName.get()));
}

void TestLabelItems::equality()
{
    std::unique_ptr<CMacFileName> one(builtInFileName());
    std::unique_ptr<CMacFileName> other(builtInFileName());
    // Equality leaves out the file name's mode and the page number's extension flag, but it does
    // compare the fonts. Items of different types are unequal from either side.
    other->m_StyleNumber = 2;
    QVERIFY(one->IsEqualTo(other.get()));
    other->m_Font->setPointSize(20);
    QVERIFY(!one->IsEqualTo(other.get()));
    std::unique_ptr<CMacPageNumber> pageOne(builtInPageNumber());
    std::unique_ptr<CMacPageNumber> pageOther(builtInPageNumber());
    pageOther->m_ExtensionShown = true;
    QVERIFY(pageOne->IsEqualTo(pageOther.get()));
    QVERIFY(!pageOne->IsEqualTo(one.get()));
    QVERIFY(!one->IsEqualTo(pageOne.get()));
}

// The set deletes its items through the setting base: the whole style goes,
// font and texts, which the leak checker would report otherwise.
void TestLabelItems::deletedThroughTheSettingBase()
{
    // Deleting through the base pointer needs a virtual destructor in CMacAttributeItem. There is
    // nothing to compare here; only a leak checker can make this test fail.
    CMacAttributeItem* fileName = builtInFileName();
    CMacAttributeItem* pageNumber = builtInPageNumber();
    read(*fileName, QStringLiteral("file_name yes fontname:[A rather long family name, longer than short ones]"));
    delete fileName;
    delete pageNumber;
}

BREVADO_TEST_CLASS(TestLabelItems)

#include "tst_labelitems.moc"
