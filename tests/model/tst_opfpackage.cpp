/*
 * Builds package models in memory, writes them with CopfFile, reads them back, and compares both
 * the bytes and the resulting model. The helpers in the anonymous namespace carry that path:
 * addPage and setValue fill a CopfBook, write() saves it and returns the file's bytes, read()
 * parses a file into a book, and fillAlbum with albumFile holds one album as a model and as its
 * expected text. Failures are checked through the scripted prompter, whose recorded calls outlive
 * a single test and are therefore cleared in init(). The last test runs COpfFile on a real
 * document and swaps the global default attribute set for its own while it does so.
 */
#include "testsupport/Files.h"
#include "testsupport/OddFiles.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "Kernel/NamedFiles.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "model/CAttributeItem.h"
#include "model/CBook.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/OpfPackageFile.h"
#include "settings/CMacAttributeItem.h"
#include "settings/CMacAttributeSet.h"
#include "testsupport/CScriptedPrompter.h"

// The album package: the package model, the byte-exact writer, the reader,
// their round trips, the failures the user is told of, and the package object.
class TstOpfPackage : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void namedValues();
    void pageList();
    void pageAccessors();

    void emptyModelWritesSeventeenLines();
    void writesPackageLineForLine();
    void rewritingTheSameModelGivesTheSameBytes();
    // Qt Test pairs a slot ending in _data with the test of the same name: the _data slot fills a
    // table, then the test runs once for each row and picks up the columns with QFETCH.
    void textsStayWellFormed_data();
    void textsStayWellFormed();
    void unwritableAttributeNamesAreLeftOut();
    void backgroundWithoutRecord();
    void referencesThatReadBackUnchanged_data();
    void referencesThatReadBackUnchanged();

    void readsPackageBack();
    void roundTripIsExact();
    void musicFileComesBack();
    void backgroundWritesStably_data();
    void backgroundWritesStably();
    void readsHandWrittenPackage();
    void sectionsAreTheFirstThreeElements();
    void readFailures_data();
    void readFailures();
    void oddPackagesAreNeverRead_data();
    void oddPackagesAreNeverRead();
    void failedWriteKeepsOldFile();

    void packageObject();
};

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

const QString kType = QStringLiteral("application/x-ptk");
// The writer also gives this type to a page's music, although the model holds only a path for it:
// see the song.mp3 line in albumFile.
const QString kResource = QStringLiteral("application/x-resource");

// Puts a fresh attribute straight into the page's map with the flag eNo. Insert replaces an entry
// of the same name whole, so items or a flag it had before are lost, unlike setAttribute on the
// book, which keeps the items.
void setValue(CopfPage* page, const QString& name, const QString& value)
{
    CItemAttr attribute(eNo);
    attribute.m_Value = value;
    page->m_Attributes.insert(name, attribute);
}

// Appends the page, since index -1 means the end of the list. Both values are stored even when
// empty, so the page then has an empty href or media type rather than a missing one; the accessors
// tell these two apart.
CopfPage* addPage(CopfBook& book, const QString& href, const QString& type)
{
    CopfPage* page = book.newOpfPage(-1);
    setValue(page, QStringLiteral("href"), href);
    setValue(page, QStringLiteral("media-type"), type);
    return page;
}

// Gives a text that no test stores when the attribute is missing, so a comparison can tell a
// missing attribute from an empty one and fails with a readable difference instead of following a
// null pointer.
QString valueOf(CopfPage* page, const char* name)
{
    const CItemAttr* attribute = page->getAttribute(QString::fromUtf8(name));
    return attribute ? attribute->m_Value : QStringLiteral("<absent>");
}

// Saving changes the model as well as the disk: the writer puts the new ids into the pages and
// resource records, which is why the book is not const. A failed save gives a marker text, so a
// byte comparison shows it at once.
QByteArray write(CopfBook& book, const QString& path)
{
    CopfFile writer;
    writer.m_Book = &book;
    if (!writer.SaveToOpf(path))
        return QByteArray("<not written>");
    return readFile(path);
}

// The reader ends with this call while the tests go on using the pages and records it made, so
// what it puts into the book must not depend on the CopfFile object.
bool read(CopfBook& book, const QString& path)
{
    CopfFile reader;
    reader.m_Book = &book;
    return reader.Parse(path);
}

// Ends each line with CR LF, the last one too: "a" and "b" become "a\r\nb\r\n". An empty string in
// the list becomes an empty line, which head() uses after the XML declaration.
QByteArray crlf(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The ten lines that open each package the tests compare byte for byte. The last one opens
// x-metadata, so a caller goes on with its own meta lines, or closes the section at once for a
// model without settings.
QStringList head()
{
    return {QStringLiteral(R"(<?xml version = "1.0" encoding = "UTF-8"?>)"), QString(),
            QStringLiteral(R"(<package unique-identifier = "{BA6924C0-7DC1-11D4-8A6F-0080C7E70573}">)"),
            QStringLiteral("   <metadata>"), QStringLiteral("      <dc-metadata>"),
            QStringLiteral("          <dc:Title>Unknown</dc:Title>"),
            QStringLiteral("          <dc:Subject>Unknown</dc:Subject>"),
            QStringLiteral("          <dc:Description/>"), QStringLiteral("      </dc-metadata>"),
            QStringLiteral("      <x-metadata>")};
}

// A model with what the saving code produces: a front cover without media
// type, the main content's record (left out), a shared background, a colour
// background, a pageside, and music files kept as paths.
void fillAlbum(CopfBook& book)
{
    // Set before Beta but written after it: the settings are kept sorted by name, with upper case
    // first, so the order of these calls does not show in the file.
    book.setAttribute(QStringLiteral("alpha"), QStringLiteral("1"));
    book.setAttribute(QStringLiteral("Beta"), QStringLiteral("x"));
    book.AddItemAttr(QStringLiteral("Beta"), QStringLiteral("m1.mp3"));
    book.AddItemAttr(QStringLiteral("Beta"), QStringLiteral("m2.mp3"));

    CopfPage* cover = addPage(book, QStringLiteral("cover.ptk"), QStringLiteral(""));
    // Records are made with an empty id; the writer numbers them. The page's background text
    // likewise stops at "texture:" and is completed on writing, so this one becomes
    // "texture:resource0_0_0".
    cover->m_ResourceFile = book.setResource(QStringLiteral(""), QStringLiteral("front.jpg"), kResource);
    setValue(cover, QStringLiteral("page_background"), QStringLiteral("texture:"));
    setValue(cover, QStringLiteral("music"), QStringLiteral("song.mp3"));

    // A page without any attribute. It gets neither a manifest item nor a spine entry and uses up
    // no number, so the page after it, at position 2 in the list, is written as item1.
    book.newOpfPage(-1);

    // Two pages hold this same pointer. The picture is therefore written as one manifest item,
    // resource1_0_0, numbered after the first page that uses it, and both spine entries name that
    // id.
    CResourceItem* shared = book.setResource(QStringLiteral(""), QStringLiteral("bg.jpg"), kResource);
    CopfPage* first = addPage(book, QStringLiteral("p1.jpg"), kType);
    first->m_ResourceFile = shared;
    setValue(first, QStringLiteral("page_background"), QStringLiteral("tiled:yes texture:"));
    setValue(first, QStringLiteral("pageside"), QStringLiteral("left"));
    setValue(first, QStringLiteral("centerfold"), QStringLiteral("yes"));

    CopfPage* second = addPage(book, QStringLiteral("p2.jpg"), kType);
    second->m_ResourceFile = shared;
    setValue(second, QStringLiteral("page_background"), QStringLiteral("texture:"));
    setValue(second, QStringLiteral("index"), QStringLiteral("no"));

    // Has no picture record, so its colour text goes into the spine as it is. Its music is the
    // same path as the cover's, and the writer gives equal paths one item: both pages name
    // resource0_1_0.
    CopfPage* third = addPage(book, QStringLiteral("p3.jpg"), kType);
    setValue(third, QStringLiteral("page_background"), QStringLiteral("color:5649426"));
    setValue(third, QStringLiteral("music"), QStringLiteral("song.mp3"));
}

// The exact file expected for fillAlbum. In the manifest, a page's picture and music follow the
// page that uses them first. In the spine, the remaining attributes stand in name order, whatever
// order they were set in, while href and media-type appear in the manifest alone.
QByteArray albumFile()
{
    QStringList lines = head();
    lines << QStringLiteral(R"(          <meta name = "Beta" content = "x">)")
          << QStringLiteral(R"(              <item href = "m1.mp3"/>)")
          << QStringLiteral(R"(              <item href = "m2.mp3"/>)")
          << QStringLiteral("          </meta>")
          << QStringLiteral(R"(          <meta name = "alpha" content = "1"/>)")
          << QStringLiteral("      </x-metadata>") << QStringLiteral("   </metadata>")
          << QStringLiteral("   <manifest>")
          << QStringLiteral(R"(       <item id = "item0" href = "cover.ptk" media-type = ""/>)")
          << QStringLiteral(R"(       <item id = "resource0_0_0" href = "front.jpg" media-type = "application/x-resource"/>)")
          << QStringLiteral(R"(       <item id = "resource0_1_0" href = "song.mp3" media-type = "application/x-resource"/>)")
          << QStringLiteral(R"(       <item id = "item1" href = "p1.jpg" media-type = "application/x-ptk"/>)")
          << QStringLiteral(R"(       <item id = "resource1_0_0" href = "bg.jpg" media-type = "application/x-resource"/>)")
          << QStringLiteral(R"(       <item id = "item2" href = "p2.jpg" media-type = "application/x-ptk"/>)")
          << QStringLiteral(R"(       <item id = "item3" href = "p3.jpg" media-type = "application/x-ptk"/>)")
          << QStringLiteral("   </manifest>") << QStringLiteral("   <spine>")
          << QStringLiteral(R"(       <itemref idref = "item0" music = "resource0_1_0" page_background = "texture:resource0_0_0" />)")
          << QStringLiteral(R"(       <itemref idref = "item1" centerfold = "yes" page_background = "tiled:yes texture:resource1_0_0" pageside = "left" />)")
          << QStringLiteral(R"(       <itemref idref = "item2" index = "no" page_background = "texture:resource1_0_0" />)")
          << QStringLiteral(R"(       <itemref idref = "item3" music = "resource0_1_0" page_background = "color:5649426" />)")
          << QStringLiteral("   </spine>") << QStringLiteral("</package>");
    return crlf(lines);
}

// A recording default setting, to see the package object start an album
// from the defaults.
class CRecordingDefault : public CMacAttributeItem
{
public:
    // The list belongs to the caller and must outlive this object, since each ToOpf call appends
    // to it.
    explicit CRecordingDefault(QList<CCustomOpf*>* calls) : m_Calls(calls) {}
    QString ToString() override { return QString(); }
    void FromString(QString& /*text*/) override {}
    // Writes nothing to the document and only notes which one it was given, so the test can check
    // both how often the defaults were applied and to what.
    void ToOpf(CCustomOpf* document) override { m_Calls->append(document); }
    void FromOpf(CCustomOpf* /*document*/) override {}
    bool IsEqualTo(CMacAttributeItem* other) override { return other == this; }

private:
    QList<CCustomOpf*>* m_Calls;
};

} // namespace

void TstOpfPackage::init()
{
    // Qt Test calls init() before each test and before each data row. Without the reset, a message
    // from an earlier row would spoil the tests that expect no call or exactly one.
    TestSupport::prompter().reset();
}

void TstOpfPackage::namedValues()
{
    CopfBook book;
    book.setAttribute(QStringLiteral("music"), QStringLiteral("yes"));
    book.AddItemAttr(QStringLiteral("music"), QStringLiteral("a.mp3"));
    // Setting a text on a name that exists changes the text alone; the items added before stay
    // with it.
    book.setAttribute(QStringLiteral("music"), QStringLiteral("no"));
    QCOMPARE(book.getAttribute(QStringLiteral("music"))->m_Value, QStringLiteral("no"));
    QCOMPARE(book.getAttribute(QStringLiteral("music"))->m_Items, QStringList{QStringLiteral("a.mp3")});

    // Adding an item does not create the attribute: with an unknown name the call changes nothing,
    // so the attribute has to be set first.
    book.AddItemAttr(QStringLiteral("missing"), QStringLiteral("b.mp3"));
    QVERIFY(book.getAttribute(QStringLiteral("missing")) == nullptr);

    // A stored copy replaces text, items and flag.
    CItemAttr value(eYes);
    value.m_Value = QStringLiteral("copy");
    value.m_Items = {QStringLiteral("c"), QStringLiteral("d")};
    book.setAttribute(QStringLiteral("music"), &value);
    // Clearing the local value after it was stored shows that the book holds its own copy, which
    // still has both items below.
    value.m_Items.clear();
    const CItemAttr* stored = book.getAttribute(QStringLiteral("music"));
    QCOMPARE(stored->m_YesNo, eYes);
    QCOMPARE(stored->m_Value, QStringLiteral("copy"));
    QCOMPARE(stored->m_Items.size(), 2);
    // Takes away the items but leaves the attribute itself, so the lookup on the next line still
    // finds one.
    book.RemoveAllItemAttr(QStringLiteral("music"));
    QVERIFY(book.getAttribute(QStringLiteral("music"))->m_Items.isEmpty());

    // Upper case sorts before lower case.
    book.setOpfBookValue(QStringLiteral("b"), QStringLiteral("1"));
    // These values land in the same map as those of setAttribute, which is why "music" from the
    // steps above is in the list too.
    book.setOpfBookValue(QStringLiteral("Z"), QStringLiteral("2"));
    QCOMPARE(book.m_Attributes.keys(), (QStringList{QStringLiteral("Z"), QStringLiteral("b"), QStringLiteral("music")}));
}

void TstOpfPackage::pageList()
{
    CopfBook book;
    CopfPage* only = book.newOpfPage(-1);
    QCOMPARE(book.m_Pages, QList<CopfPage*>{only});
    CopfPage* front = book.newOpfPage(0);
    // An index past the end appends, as -1 does. With two pages in the list, 7 puts the page
    // third; 0 above put its page before the existing one.
    CopfPage* past = book.newOpfPage(7);
    QCOMPARE(book.m_Pages, (QList<CopfPage*>{front, only, past}));

    CResourceItem* first = book.setResource(QStringLiteral("r"), QStringLiteral("a.jpg"), kResource);
    // A second record under an id already in use does not replace the first. The lookup goes on
    // finding the earlier one.
    book.setResource(QStringLiteral("r"), QStringLiteral("b.jpg"), kResource);
    QCOMPARE(book.getResource(QStringLiteral("r")), first);
    QVERIFY(book.getResource(QStringLiteral("none")) == nullptr);
    QCOMPARE(first->m_YesNo, eNo);

    book.setAttribute(QStringLiteral("k"), QStringLiteral("v"));
    // Init() empties pages, resources and settings together. The page and record pointers taken
    // above are not used after this point.
    book.Init();
    QVERIFY(book.m_Pages.isEmpty());
    QVERIFY(book.m_Resources.isEmpty());
    QVERIFY(book.m_Attributes.isEmpty());
}

void TstOpfPackage::pageAccessors()
{
    CopfBook book;
    CopfPage* page = book.newOpfPage(-1);
    // A missing attribute gives a null string, a stored empty one does not. QString counts null
    // and empty as equal, so QCOMPARE alone would miss the difference and isNull() has to be asked
    // as well.
    QVERIFY(page->getId().isNull());
    QVERIFY(page->getHref().isNull());
    QVERIFY(page->getMediaType().isNull());
    QVERIFY(page->getAttribute(QStringLiteral("href")) == nullptr);
    QCOMPARE(page->getResourceFile(), QStringLiteral(""));
    // The two file accessors differ from those above: with no record they give an empty text that
    // is not null.
    QVERIFY(!page->getResourceFile().isNull());
    QVERIFY(!page->getMusicFile().isNull());

    setValue(page, QStringLiteral("href"), QStringLiteral(""));
    QVERIFY(!page->getHref().isNull());
    page->m_MusicFile = book.setResource(QString(), QStringLiteral("song.mp3"), kResource);
    QCOMPARE(page->getMusicFile(), QStringLiteral("song.mp3"));

    const IOpfPage* face = page;
    // Supported() answers to interface names, the page's own and the base one, and not to the name
    // of the class behind them.
    QVERIFY(face->Supported(QStringLiteral("IOpfPage")));
    QVERIFY(face->Supported(QStringLiteral("IQtInterface")));
    QVERIFY(!face->Supported(QStringLiteral("CopfPage")));
}

void TstOpfPackage::emptyModelWritesSeventeenLines()
{
    QTemporaryDir dir;
    CopfBook book;
    QStringList lines = head();
    lines << QStringLiteral("      </x-metadata>") << QStringLiteral("   </metadata>")
          << QStringLiteral("   <manifest>") << QStringLiteral("   </manifest>")
          << QStringLiteral("   <spine>") << QStringLiteral("   </spine>") << QStringLiteral("</package>");
    // Ten lines from head() and the seven added here. The count guards the expected text itself,
    // before the writer is compared with it.
    QCOMPARE(lines.size(), 17);
    QCOMPARE(write(book, dir.filePath(QStringLiteral("empty.opf"))), crlf(lines));
}

void TstOpfPackage::writesPackageLineForLine()
{
    QTemporaryDir dir;
    CopfBook book;
    fillAlbum(book);
    QCOMPARE(write(book, dir.filePath(QStringLiteral("album.opf"))), albumFile());

    // The new ids are kept in the model; the left-out page keeps none.
    QCOMPARE(book.m_Pages.at(0)->getId(), QStringLiteral("item0"));
    // The model holds five pages but the file four. The page at position 1 is left out and keeps a
    // null id, so the one at position 4 becomes item3, not item4.
    QVERIFY(book.m_Pages.at(1)->getId().isNull());
    QCOMPARE(book.m_Pages.at(4)->getId(), QStringLiteral("item3"));
    QCOMPARE(book.m_Pages.at(2)->m_ResourceFile->m_Id, QStringLiteral("resource1_0_0"));
}

void TstOpfPackage::rewritingTheSameModelGivesTheSameBytes()
{
    // Ids left by the first write must not keep records out of the second.
    QTemporaryDir dir;
    CopfBook book;
    fillAlbum(book);
    const QString path = dir.filePath(QStringLiteral("album.opf"));
    QCOMPARE(write(book, path), albumFile());
    QCOMPARE(write(book, path), albumFile());
}

void TstOpfPackage::textsStayWellFormed_data()
{
    // The text as set in the model, as it must stand between the quotes in the file, and as the
    // reader must give it back. The first and the last differ where writing loses something.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");

    // An ampersand that already starts "&amp;" is not escaped again. Both forms end up the same in
    // the file, so the reader gives a plain ampersand for each and the original spelling is lost.
    QTest::newRow("ampersand escaped once") << QStringLiteral("Tom & Jerry &amp; co")
                                            << QStringLiteral("Tom &amp; Jerry &amp; co")
                                            << QStringLiteral("Tom & Jerry & co");
    // Here one more level is added. Reading takes exactly one level off again, so this text
    // survives unchanged where the singly escaped one does not.
    QTest::newRow("ampersand escaped twice escaped again") << QStringLiteral("x &amp;amp; y")
                                                          << QStringLiteral("x &amp;amp;amp; y")
                                                          << QStringLiteral("x &amp;amp; y");
    // Only the complete "&amp;" is taken as already escaped. "&lt;" and an "&amp" without its
    // semicolon are plain text, so their ampersands are escaped and both come back as they were.
    QTest::newRow("other reference is text") << QStringLiteral("&lt;&amp")
                                             << QStringLiteral("&amp;lt;&amp;amp")
                                             << QStringLiteral("&lt;&amp");
    // Inside a double-quoted XML value only the double quote and the opening angle must be
    // escaped; the closing angle and the apostrophe are written as they are.
    QTest::newRow("quotes and angles") << QStringLiteral(R"(say "hi" <b> -> 'x')")
                                       << QStringLiteral(R"(say &quot;hi&quot; &lt;b> -> 'x')")
                                       << QStringLiteral(R"(say "hi" <b> -> 'x')");
    // Tabs and line breaks are written as character references because an XML reader turns the raw
    // characters in an attribute value into spaces. The double and trailing spaces need no such
    // care.
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\tb\r\nc  d ")
                                          << QStringLiteral("a&#9;b&#13;&#10;c  d ")
                                          << QStringLiteral("a\tb\r\nc  d ");
    // A control character such as U+0007 and half a surrogate pair are not allowed in XML 1.0, not
    // even as references, so the writer drops them and the rest of the text stays.
    QTest::newRow("characters XML cannot carry") << QStringLiteral("bell\x07") + QChar(0xD800) + QStringLiteral("!")
                                                 << QStringLiteral("bell!") << QStringLiteral("bell!");
    QTest::newRow("beyond ASCII") << QStringLiteral("Mañana \U0001F600") << QStringLiteral("Mañana \U0001F600")
                                  << QStringLiteral("Mañana \U0001F600");
}

void TstOpfPackage::textsStayWellFormed()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, readBack);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.opf"));
    CopfBook book;
    // The same text goes into each place where the file can carry it: setting name, setting value,
    // item reference, page reference and page attribute. An escape left out in one of them fails
    // that row.
    book.setAttribute(text, text);
    book.AddItemAttr(text, text);
    CopfPage* page = addPage(book, text, kType);
    setValue(page, QStringLiteral("note"), text);
    const QString file = QString::fromUtf8(write(book, path));

    const QString quoted = QLatin1Char('"') + written + QLatin1Char('"');
    // One arg() call fills both places marked %1, so the name and the value of the setting are
    // checked together.
    QVERIFY2(file.contains(QStringLiteral("<meta name = %1 content = %1>").arg(quoted)), qPrintable(file));
    QVERIFY(file.contains(QStringLiteral("<item href = %1/>").arg(quoted)));
    QVERIFY(file.contains(QStringLiteral("href = %1 media-type").arg(quoted)));
    QVERIFY(file.contains(QStringLiteral("note = %1 />").arg(quoted)));

    CopfBook back;
    QVERIFY(read(back, path));
    QCOMPARE(back.m_Attributes.keys(), QStringList{readBack});
    QCOMPARE(back.getAttribute(readBack)->m_Value, readBack);
    QCOMPARE(back.getAttribute(readBack)->m_Items, QStringList{readBack});
    QCOMPARE(back.m_Pages.size(), 1);
    QCOMPARE(back.m_Pages.at(0)->getHref(), readBack);
    QCOMPARE(valueOf(back.m_Pages.at(0), "note"), readBack);
}

void TstOpfPackage::unwritableAttributeNamesAreLeftOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.opf"));
    CopfBook book;
    CopfPage* page = addPage(book, QStringLiteral("p.jpg"), kType);
    // Each of these would break the spine entry if used as an attribute name: a quote, a space, a
    // leading digit, no name at all, an angle, and a colon, which would make "x" an undeclared
    // namespace prefix. The value is harmless, so only the name can be the reason for leaving one
    // out.
    for (const char* name : {"bad\"name", "two words", "9lives", "", "a<b", "x:y"})
        setValue(page, QString::fromUtf8(name), QStringLiteral("v"));
    setValue(page, QStringLiteral("pageside"), QStringLiteral("right"));
    write(book, path);

    CopfBook back;
    QVERIFY(read(back, path));
    // Besides the one valid name, a page read back has href, id and media-type from its manifest
    // item and idref from its spine entry.
    QCOMPARE(back.m_Pages.at(0)->m_Attributes.keys(),
             (QStringList{QStringLiteral("href"), QStringLiteral("id"), QStringLiteral("idref"),
                          QStringLiteral("media-type"), QStringLiteral("pageside")}));
}

void TstOpfPackage::backgroundWithoutRecord()
{
    // A texture text without its record is written without an id; one read
    // from a package loses the old id, which may name another item by now.
    QTemporaryDir dir;
    CopfBook book;
    CopfPage* page = addPage(book, QStringLiteral("p.jpg"), kType);
    setValue(page, QStringLiteral("page_background"), QStringLiteral("tiled:yes texture: resource9_0_0"));
    // The writer must log this exact text: Qt Test fails the test when an expected message does
    // not come.
    QTest::ignoreMessage(QtDebugMsg, "Some Wrong!");
    const QByteArray file = write(book, dir.filePath(QStringLiteral("bg.opf")));
    QVERIFY(file.contains(R"(<itemref idref = "item0" page_background = "tiled:yes texture:" />)"));
}

// The savers leave out a file whose reference would read back as another
// path; the test a reference must pass agrees with a real write and read.
void TstOpfPackage::referencesThatReadBackUnchanged_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("carried");

    QTest::newRow("plain") << QStringLiteral("pics/a.jpg") << true;
    QTest::newRow("quotes, angles, lone ampersand") << QStringLiteral(R"(say "hi" <b> & co.jpg)") << true;
    QTest::newRow("tab and line break") << QStringLiteral("a\tb\nc.jpg") << true;
    QTest::newRow("beyond ASCII") << QStringLiteral("Mañana \U0001F600.jpg") << true;
    // Written as it stands, because it looks already escaped, and read back as "amp&.jpg", which
    // is another file name.
    QTest::newRow("escaped ampersand") << QStringLiteral("amp&amp;.jpg") << false;
    // The reader turns backslashes in references into slashes, so this would come back as
    // "back/slash.jpg".
    QTest::newRow("backslash") << QStringLiteral("back\\slash.jpg") << false;
    // The literal is split in two because a hex escape takes in every hex digit that follows:
    // joined together, the "c" of "ctl" would become part of the character's number.
    QTest::newRow("control character") << QStringLiteral("\x01" "ctl.jpg") << false;
    QTest::newRow("lone surrogate") << QStringLiteral("half") + QChar(0xD800) + QStringLiteral(".jpg") << false;
}

void TstOpfPackage::referencesThatReadBackUnchanged()
{
    QFETCH(QString, reference);
    QFETCH(bool, carried);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.opf"));
    CopfBook book;
    CopfPage* page = addPage(book, reference, kType);
    // The reference serves as page and as picture, so both ways through the manifest are tried.
    // The picture is found again only through the id that the writer adds to the "texture:" text
    // set next.
    page->m_ResourceFile = book.setResource(QStringLiteral(""), reference, QStringLiteral("application/x-resource"));
    setValue(page, QStringLiteral("page_background"), QStringLiteral("texture:"));
    write(book, path);

    CopfBook back;
    QVERIFY(read(back, path));
    QCOMPARE(back.m_Pages.size(), 1);
    // Compares whether the reference survived with whether it should have, so a row also fails
    // when a reference survives that was expected to be lost.
    QCOMPARE(back.m_Pages.at(0)->getHref() == reference, carried);
    QCOMPARE(back.m_Pages.at(0)->getResourceFile() == reference, carried);
    QCOMPARE(CopfFile::CarriesUnchanged(reference), carried);
}

void TstOpfPackage::readsPackageBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("album.opf"));
    // Reads the expected text rather than the writer's own output, so an error that writer and
    // reader share could not hide here.
    QVERIFY(writeFile(path, albumFile()));

    CopfBook book;
    QVERIFY(read(book, path));
    QCOMPARE(book.m_Attributes.keys(), (QStringList{QStringLiteral("Beta"), QStringLiteral("alpha")}));
    QCOMPARE(book.getAttribute(QStringLiteral("Beta"))->m_Items,
             (QStringList{QStringLiteral("m1.mp3"), QStringLiteral("m2.mp3")}));

    QCOMPARE(book.m_Pages.size(), 4);
    CopfPage* cover = book.m_Pages.at(0);
    QCOMPARE(cover->getId(), QStringLiteral("item0"));
    QCOMPARE(cover->getHref(), QStringLiteral("cover.ptk"));
    QVERIFY(!cover->getMediaType().isNull());
    QVERIFY(cover->getMediaType().isEmpty());
    QCOMPARE(valueOf(cover, "idref"), QStringLiteral("item0"));
    // The attribute keeps the id as it stood in the file, while the picture it names is reached
    // through the page's record.
    QCOMPARE(valueOf(cover, "page_background"), QStringLiteral("texture:resource0_0_0"));
    QCOMPARE(cover->getResourceFile(), QStringLiteral("front.jpg"));
    QCOMPARE(cover->m_ResourceFile->m_MediaType, kResource);
    QCOMPARE(cover->getMusicFile(), QStringLiteral("song.mp3"));

    CopfPage* first = book.m_Pages.at(1);
    QCOMPARE(valueOf(first, "pageside"), QStringLiteral("left"));
    QCOMPARE(valueOf(first, "centerfold"), QStringLiteral("yes"));
    QCOMPARE(first->getResourceFile(), QStringLiteral("bg.jpg"));
    // Pages that name one manifest item share its record again.
    QCOMPARE(book.m_Pages.at(2)->m_ResourceFile, first->m_ResourceFile);

    CopfPage* third = book.m_Pages.at(3);
    QVERIFY(third->m_ResourceFile == nullptr);
    QCOMPARE(valueOf(third, "page_background"), QStringLiteral("color:5649426"));
    // Music is shared like pictures: both pages name resource0_1_0 and get the same record. That
    // leaves three records in all, front.jpg, song.mp3 and bg.jpg.
    QCOMPARE(third->m_MusicFile, cover->m_MusicFile);
    QCOMPARE(book.m_Resources.size(), 3);
    // The ids of the file do not stay in the records, which start out empty again, as those made
    // by fillAlbum do. The next write numbers them anew.
    for (const CResourceItem* record : std::as_const(book.m_Resources))
        QCOMPARE(record->m_Id, QStringLiteral(""));
}

void TstOpfPackage::roundTripIsExact()
{
    QTemporaryDir dir;
    CopfBook book;
    fillAlbum(book);
    // Texts the reader changes (backslashes) or resolves (references) too.
    book.setAttribute(QStringLiteral("path"), QStringLiteral(R"(C:\Album\x.jpg & <y> "z")"));
    book.AddItemAttr(QStringLiteral("path"), QStringLiteral(R"(sub\song.mp3)"));
    setValue(book.m_Pages.at(2), QStringLiteral("note"), QStringLiteral(R"(back\slash &amp; "q")"));
    setValue(book.m_Pages.at(3), QStringLiteral("href"), QStringLiteral(R"(dir\p2.jpg)"));
    // The page is still written, with an empty href, because it has other attributes; only a page
    // with none at all is left out.
    book.m_Pages.at(4)->m_Attributes.remove(QStringLiteral("href"));

    const QString firstPath = dir.filePath(QStringLiteral("first.opf"));
    const QString secondPath = dir.filePath(QStringLiteral("second.opf"));
    const QByteArray first = write(book, firstPath);
    CopfBook back;
    QVERIFY(read(back, firstPath));
    // The bytes can match only if the writer already puts slashes where the reader would: had it
    // written the backslashes, the second file would differ from the first.
    QCOMPARE(write(back, secondPath), first);

    QCOMPARE(back.getAttribute(QStringLiteral("path"))->m_Value, QStringLiteral(R"(C:/Album/x.jpg & <y> "z")"));
    QCOMPARE(back.getAttribute(QStringLiteral("path"))->m_Items, QStringList{QStringLiteral("sub/song.mp3")});
    // Positions move down by one after reading, since the page at position 1 was never written.
    // Backslashes stay in an ordinary page attribute such as this; they become slashes in settings
    // and references.
    QCOMPARE(valueOf(back.m_Pages.at(1), "note"), QStringLiteral(R"(back\slash & "q")"));
    QCOMPARE(back.m_Pages.at(2)->getHref(), QStringLiteral("dir/p2.jpg"));
    // A missing href comes back as the empty text.
    QVERIFY(!back.m_Pages.at(3)->getHref().isNull());
    QVERIFY(back.m_Pages.at(3)->getHref().isEmpty());
}

void TstOpfPackage::musicFileComesBack()
{
    // The saving code keeps a page's music as the path in "music".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("music.opf"));
    CopfBook book;
    addPage(book, QStringLiteral("cover.ptk"), kType);
    CopfPage* page = addPage(book, QStringLiteral("p.jpg"), kType);
    setValue(page, QStringLiteral("music"), QStringLiteral("/music/Tom & Jerry.mp3"));
    CopfPage* silent = addPage(book, QStringLiteral("q.jpg"), kType);
    // An empty music text means no music. It comes back as an empty attribute and makes no record,
    // so the package read back holds a single resource, that of the other page.
    setValue(silent, QStringLiteral("music"), QStringLiteral(""));
    write(book, path);

    CopfBook back;
    QVERIFY(read(back, path));
    QCOMPARE(back.m_Pages.at(1)->getMusicFile(), QStringLiteral("/music/Tom & Jerry.mp3"));
    QCOMPARE(back.m_Pages.at(2)->getMusicFile(), QStringLiteral(""));
    QCOMPARE(valueOf(back.m_Pages.at(2), "music"), QStringLiteral(""));
    QCOMPARE(back.m_Resources.size(), 1);
}

// A package read and written writes the same bytes after one more round,
// with each page keeping its background picture.
void TstOpfPackage::backgroundWritesStably_data()
{
    // The first two columns are the extra attributes of the two spine entries, the last two the
    // picture each page must have after every round; an empty one means no picture.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstBackground");
    QTest::addColumn<QString>("secondBackground");

    const QString bg = QStringLiteral("pics/bg.jpg");
    // The word before the colon is matched in any case, and spaces around the colon and the id do
    // not count, so this names the item "bg".
    QTest::newRow("texture in capitals") << QStringLiteral(R"(page_background="tiled:yes TEXTURE :  bg ")")
                                         << QString() << bg << QString();
    // Only page_background can name a page's picture. The same text in another attribute is just
    // text, so neither page gets one.
    QTest::newRow("texture named outside the page background")
        << QStringLiteral(R"(note="texture:bg" page_background="color:5649426")") << QString() << QString()
        << QString();
    // Both pages mention the item, but only the second does so in its background. The first must
    // stay without a picture even though the record exists for its neighbour.
    QTest::newRow("picture named by a note and by a page background")
        << QStringLiteral(R"(note="texture:bg")") << QStringLiteral(R"(page_background="texture:bg")") << QString()
        << bg;
}

void TstOpfPackage::backgroundWritesStably()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstBackground);
    QFETCH(QString, secondBackground);

    const QString text = QStringLiteral(R"(<package><metadata/><manifest>
  <item id="p0" href="p0.jpg" media-type="application/x-ptk"/>
  <item id="p1" href="p1.jpg" media-type="application/x-ptk"/>
  <item id="bg" href="pics\bg.jpg" media-type="image/jpeg"/>
</manifest><spine><itemref idref="p0" %1/><itemref idref="p1" %2/></spine></package>)")
                             .arg(first, second);
    QByteArray written = text.toUtf8();
    QByteArray writtenBefore;
    // The first round reads the text above and writes it in the writer's own form; the second
    // reads that and writes it again. After the loop writtenBefore holds the first output and
    // written the second, so the comparison leaves out the hand-made spelling.
    for (int round = 0; round < 2; ++round) {
        CopfBook book;
        CopfFile file;
        file.m_Book = &book;
        // Parses bytes already in memory, with the name standing in for a path; PackageText()
        // below likewise gives the bytes without saving them.
        QVERIFY(file.ParseText(written, QStringLiteral("stable.opf")));
        QCOMPARE(book.m_Pages.size(), 2);
        QCOMPARE(book.m_Pages.at(0)->getResourceFile(), firstBackground);
        QCOMPARE(book.m_Pages.at(1)->getResourceFile(), secondBackground);
        writtenBefore = std::exchange(written, file.PackageText());
    }
    QCOMPARE(written, writtenBefore);
}

void TstOpfPackage::readsHandWrittenPackage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.opf"));
    QVERIFY(writeFile(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- made by hand -->
<!DOCTYPE package [<!ENTITY pics "pics">]>
<package>
  <!-- the settings -->
  <?note before the metadata?>
  <metadata>
    <dc-metadata><dc:Title>Trip</dc:Title></dc-metadata>
    <other><meta name="ignored" content="1"/></other>
    <x-metadata>
      <meta name="nocontent"/>
      <meta name="empty" content=""/>
      <meta name="twice" content="a\b"><item href="x\1.mp3"/><other href="no"/></meta>
      <meta name="twice" content="second"><item href="2.mp3"/></meta>
      <note name="ignored" content="1"/>
    </x-metadata>
  </metadata>
  <manifest>
    <item id="p0" href="pages\cover.ptk" media-type="application/x-ptk"/>
    <item id="p1" href="one.jpg" media-type="application/x-ptk"/>
    <item href="noid.jpg" media-type="application/x-ptk"/>
    <item id="bg" href="&pics;\bg.jpg" media-type="image/jpeg"/>
    <item id="song" href="song.mp3"/>
  </manifest>
  <spine>
    <itemref idref="p0" page_background="tiled:yes TEXTURE :  bg " music="song"/>
    <itemref page_background="texture:bg"/>
    <itemref idref="unknown"/>
    <itemref idref=""/>
    <other idref="p1"/>
    <itemref idref="p1" href="override.jpg" music="nosuchid" extra="x\y" page_background="color:5649426"/>
  </spine>
</package>
)"));

    CopfBook book;
    QVERIFY(read(book, path));
    // A setting without content has a null value, one with empty content a value that is empty but
    // not null.
    QVERIFY(book.getAttribute(QStringLiteral("nocontent"))->m_Value.isNull());
    QVERIFY(!book.getAttribute(QStringLiteral("empty"))->m_Value.isNull());
    // When a name is repeated, the later content wins while the items of both are collected in
    // order. The element in the first one that is not an item is passed over.
    QCOMPARE(book.getAttribute(QStringLiteral("twice"))->m_Value, QStringLiteral("second"));
    QCOMPARE(book.getAttribute(QStringLiteral("twice"))->m_Items,
             (QStringList{QStringLiteral("x/1.mp3"), QStringLiteral("2.mp3")}));
    // Just "nocontent", "empty" and "twice". The two entries called "ignored" do not count: one
    // stands outside x-metadata, the other is not a meta element.
    QCOMPARE(book.m_Attributes.size(), 3);

    // Six elements in the spine give two pages. Those without an idref, with an empty or unknown
    // one, or with another element name are skipped without failing the read.
    QCOMPARE(book.m_Pages.size(), 2);
    CopfPage* cover = book.m_Pages.at(0);
    QCOMPARE(cover->getHref(), QStringLiteral("pages/cover.ptk"));
    // The entity is resolved first and the backslash turned after it: "&pics;\bg.jpg" becomes
    // "pics\bg.jpg" and then "pics/bg.jpg".
    QCOMPARE(cover->getResourceFile(), QStringLiteral("pics/bg.jpg"));
    QCOMPARE(cover->m_ResourceFile->m_MediaType, QStringLiteral("image/jpeg"));
    QCOMPARE(cover->getMusicFile(), QStringLiteral("song.mp3"));
    QVERIFY(cover->m_MusicFile->m_MediaType.isNull());
    // Finding the picture leaves the attribute's text as it was, capitals and spaces included.
    QCOMPARE(valueOf(cover, "page_background"), QStringLiteral("tiled:yes TEXTURE :  bg "));

    CopfPage* page = book.m_Pages.at(1);
    // An href in the spine entry replaces the "one.jpg" of the manifest item.
    QCOMPARE(page->getHref(), QStringLiteral("override.jpg"));
    // An id that no manifest item has is kept as plain text and gives no record, so the page has
    // no music file.
    QCOMPARE(valueOf(page, "music"), QStringLiteral("nosuchid"));
    QVERIFY(page->m_MusicFile == nullptr);
    QVERIFY(page->m_ResourceFile == nullptr);
    QCOMPARE(valueOf(page, "extra"), QStringLiteral(R"(x\y)"));
    // The picture and the song. The manifest item without an id makes no record.
    QCOMPARE(book.m_Resources.size(), 2);
}

void TstOpfPackage::sectionsAreTheFirstThreeElements()
{
    QTemporaryDir dir;
    const QString swapped = dir.filePath(QStringLiteral("swapped.opf"));
    QVERIFY(writeFile(swapped, R"(<package>
  <manifest><item id="p0" href="a.jpg" media-type="application/x-ptk"/></manifest>
  <metadata><x-metadata><meta name="k" content="v"/></x-metadata></metadata>
  <spine><itemref idref="p0"/></spine>
</package>)"));
    CopfBook book;
    QVERIFY(read(book, swapped));
    // The sections are not looked up by name. With the manifest in first place its contents are
    // not read as items, the settings in second place are not read either, and the spine entry
    // then finds nothing to refer to. The read still succeeds, with an empty book.
    QVERIFY(book.m_Attributes.isEmpty());
    QVERIFY(book.m_Pages.isEmpty());

    const QString bare = dir.filePath(QStringLiteral("bare.opf"));
    QVERIFY(writeFile(bare, "<package/>"));
    QVERIFY(read(book, bare));
    QVERIFY(book.m_Pages.isEmpty());
    QVERIFY(TestSupport::prompter().calls().isEmpty());
}

void TstOpfPackage::readFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // Content and message together say what readFailures puts on disk. Without either there is no
    // file, and the read fails without telling the user.
    QTest::newRow("missing file") << QStringLiteral("missing.opf") << QByteArray() << QString();
    // No content but a message makes a folder of that name, which exists but cannot be opened as a
    // file. The %1 is filled in with the full path later.
    QTest::newRow("unreadable") << QStringLiteral("folder.opf") << QByteArray() << QStringLiteral("Cannot open file %1");
    // The setting is complete before the error, a spine that is never closed. The row therefore
    // also shows that nothing read before a failure ends up in the book.
    QTest::newRow("not well-formed") << QStringLiteral("broken.opf")
                                     << QByteArray("<package><metadata><x-metadata><meta name=\"k\" content=\"v\"/>"
                                                   "</x-metadata></metadata><spine></package>")
                                     << QStringLiteral("Parsing error for file %1");
    // A lone ampersand in a value is not well-formed XML, so the reader refuses a package that the
    // writer would never produce.
    QTest::newRow("bare ampersand") << QStringLiteral("amp.opf")
                                    << QByteArray("<package><metadata/><manifest/><spine a=\"&\"/></package>")
                                    << QStringLiteral("Parsing error for file %1");
    // A document type is taken once, before the package, as packages have
    // always been read.
    QTest::newRow("document type inside the package")
        << QStringLiteral("inside.opf")
        << QByteArray("<package><metadata><!DOCTYPE package></metadata><manifest/><spine/></package>")
        << QStringLiteral("Parsing error for file %1");
    QTest::newRow("document type after the package")
        << QStringLiteral("after.opf") << QByteArray("<package><metadata/><manifest/><spine/></package><!DOCTYPE p>")
        << QStringLiteral("Parsing error for file %1");
    QTest::newRow("two document types")
        << QStringLiteral("twice.opf") << QByteArray("<!DOCTYPE package><!DOCTYPE package><package/>")
        << QStringLiteral("Parsing error for file %1");
}

void TstOpfPackage::readFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));
    else if (!message.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(name));

    CopfBook book;
    QVERIFY(!read(book, path));
    QVERIFY(book.m_Attributes.isEmpty());
    QVERIFY(book.m_Pages.isEmpty());

    const auto& calls = TestSupport::prompter().calls();
    if (message.isEmpty()) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).icon, IPrompter::Icon::Critical);
    QCOMPARE(calls.at(0).title, QStringLiteral("Critical Error"));
    QCOMPARE(calls.at(0).text, message.arg(path));
}

void TstOpfPackage::oddPackagesAreNeverRead_data()
{
    QTest::addColumn<TestSupport::OddFile>("odd");
    TestSupport::addOddFileRows();
}

// A package that is no regular file within its cap is not read, and saying
// so does not wait: one that leads nowhere is missing, anything else there
// cannot be opened, as a folder never could.
void TstOpfPackage::oddPackagesAreNeverRead()
{
    QFETCH(TestSupport::OddFile, odd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("album.opf"));
    QVERIFY(TestSupport::makeOddFile(path, odd, kPackageCap));
    // Opening a named pipe for reading waits until someone opens it for writing, so a careless
    // read could hang the test. The watchdog exists during the read, and Freed() must still be
    // false afterwards; it ends before the folder it watches is removed.
    TestSupport::FifoWatchdog watchdog(dir.path());

    CopfBook book;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!read(book, path));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
    QVERIFY(!watchdog.Freed());
    QVERIFY(book.m_Pages.isEmpty());
    const auto& calls = TestSupport::prompter().calls();
    // A link that leads nowhere counts as a missing file, and that is not reported. The other
    // kinds must give exactly one message.
    if (odd == TestSupport::OddFile::DanglingLink) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).text, QStringLiteral("Cannot open file %1").arg(path));
}

void TstOpfPackage::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    CopfBook book;
    fillAlbum(book);

    // The writer does not create missing folders, so the open fails with ENOENT, and the message
    // carries the system's own text for that error.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/album.opf"));
    CopfFile writer;
    writer.m_Book = &book;
    QVERIFY(!writer.SaveToOpf(nowhere));
    QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Critical Error"));
    QCOMPARE(TestSupport::prompter().lastCall().text,
             QStringLiteral("Cannot open file %1\n(%2)").arg(nowhere, QString::fromLocal8Bit(std::strerror(ENOENT))));

    // A write cut short (here by a file size limit, which even the super
    // user cannot write past) leaves the previous package whole.
    const QString path = dir.filePath(QStringLiteral("album.opf"));
    const QByteArray old("<package/>\r\n");
    QVERIFY(writeFile(path, old));
    // Forgets the message of the first failure, so the count of one below belongs to the second
    // alone.
    TestSupport::prompter().reset();

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Copies the current limits and lowers only the soft one. The hard limit stays, which lets the
    // process raise the soft limit again without special rights.
    rlimit small = saved;
    small.rlim_cur = 64;
    // Going over the limit sends SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with EFBIG instead and the writer can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back: a
    // failed check returns at once, and the tests after it would otherwise run with the 64-byte
    // limit.
    const bool written = writer.SaveToOpf(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(readFile(path), old);
    QCOMPARE(TestSupport::prompter().calls().size(), 1);
    QCOMPARE(TestSupport::prompter().lastCall().text,
             QStringLiteral("Cannot open file %1\n(%2)").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    // Nothing but the old package is in the folder, so a failed save leaves no partly written file
    // behind either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("album.opf")});
}

void TstOpfPackage::packageObject()
{
    // Declared before the defaults and the package, so that it still exists for as long as the
    // recording setting may write to it.
    QList<CCustomOpf*> calls;
    CMacAttributeSet defaults;
    defaults.setValue(QStringLiteral("flip_speed"), new CRecordingDefault(&calls));
    // The package object takes its defaults from this global. The pointer set here leads to a
    // local object, so it must not remain there once the test is over.
    CMacAttributeSet* const previous = std::exchange(s_DefaultAttributeSet, &defaults);

    // A real album document: its view document leaves the document's list
    // when it goes, so a stand-in pointer would be written through.
    CCustomOpf album;
    CCustomOpf* const albumDocument = &album;
    CFlipdoc& viewDocument = *album.GetFlipdoc();
    {
        COpfFile package(&viewDocument);
        QCOMPARE(package.m_Book->m_Flipdoc, &viewDocument);
        // The file object inside the package works on the same book as the package itself, so what
        // it reads or writes is the package's own model.
        QCOMPARE(package.m_OpfFile->m_Book, package.m_Book);
        QVERIFY(package.m_Book->m_Pages.isEmpty());
        QVERIFY(!package.IsModified());
        package.SetModified(true);
        QVERIFY(package.IsModified());
        const IOpfFile* face = &package;
        QVERIFY(face->Supported(QStringLiteral("IOpfFile")));
        QVERIFY(face->Supported(QStringLiteral("IQtInterface")));
        QVERIFY(!face->Supported(QStringLiteral("IOpfPage")));
        // Creating the package applied the one default setting once, and to the album that owns
        // the view document rather than to the view document.
        QCOMPARE(calls, QList<CCustomOpf*>{albumDocument});
    }

    // Without a default set the package must still be created. The count stays at one because no
    // setting was applied this time.
    s_DefaultAttributeSet = nullptr;
    COpfFile withoutDefaults(&viewDocument);
    QCOMPARE(calls.size(), 1);
    s_DefaultAttributeSet = previous;
}

// The include below brings in the code that moc generates; a Q_OBJECT class defined in a source
// file needs it there to link.
BREVADO_TEST_CLASS(TstOpfPackage)

#include "tst_opfpackage.moc"
