/*
 * Checks how CMacAttributeSet builds, stores and copies its items, working on a real settings file
 * at GetConfigFile() and on pictures under System/ in the working directory. Most tests write
 * lines with writeOptions(), call Reset() so the set lays them over its built-in values, and
 * compare the items' text forms. Others write a single item straight to the settings file or copy
 * the whole set into a CCustomOpf. The tests share that one settings file, so init() and cleanup()
 * both remove it, and lines have to be written before Reset() to have an effect.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>

#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacBackground.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacInsertNewPage.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

// The default set: rebuilt from the built-in values and section "Options"
// of the settings file, written back item by item, copied into albums.
class TestDefaultSet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resetWithoutSettingsFile();
    void builtInTexts_data();
    void builtInTexts();
    void storedLinesOverride();
    void keysAreExact();
    void backgroundFallbacks_data();
    void backgroundFallbacks();
    void missingBuiltInPicture();
    void saveToIniFile();
    void aFailedWriteIsAnswered();
    void saveCopiesInItsOrder();
    void saveIntoAnAlbum();

private:
    void writeOptions(const QByteArray& lines);
    // The built-in picture paths start from this directory, so System/LeftPage.jpg and
    // System/RightPage.jpg have to exist below wherever the tests are run.
    QString cwd() const { return QDir::currentPath(); }

    std::unique_ptr<CMacAttributeSet> m_Set;
};

namespace {

// Records the order in which the set copies its items, under which key.
class RecordingItem : public CMacAttributeItem
{
public:
    RecordingItem(QString key, QStringList* calls) : m_Key(std::move(key)), m_Calls(calls) {}
    QString ToString() override { return m_Key; }
    void FromString(QString& /*text*/) override {}
    void ToOpf(CCustomOpf* /*document*/) override { m_Calls->append(m_Key); }
    // The prefix tells a copy out of the album from a copy into it, as both go to the same list.
    void FromOpf(CCustomOpf* /*document*/) override { m_Calls->append(QStringLiteral("from ") + m_Key); }
    bool IsEqualTo(CMacAttributeItem* other) override { return other == this; }

private:
    QString m_Key;
    // Borrowed from the test. The set holds its items until cleanup(), when the test's local list
    // is already gone, so destroying an item must not touch it.
    QStringList* m_Calls;
};

// The 17 keys Save() copies, in the order it has to copy them. INSERT_NEW_PAGE is not among them;
// it makes up the 18 items that Reset() builds.
const QStringList SavedOrder = {
    "page_inset",          "book_background",  "page_background", "right_page_background",
    "centerfold_page_background", "miscellaneous", "file_name", "page_number", "autoflip", "flip_speed",
    "cover_overhang_size", "max_active_pages", "book_binder",     "book_cover", "book_inset", "resize",
    "image_number"};

QString textOf(CMacAttributeSet& set, const char* key)
{
    CMacAttributeItem* item = set.getValue(QString::fromLatin1(key));
    return item != nullptr ? item->ToString() : QStringLiteral("<none>");
}

} // namespace

void TestDefaultSet::init()
{
    QFile::remove(GetConfigFile());
    m_Set = std::make_unique<CMacAttributeSet>();
}

void TestDefaultSet::cleanup()
{
    m_Set.reset();
    const QString config = GetConfigFile();
    // aFailedWriteIsAnswered() leaves a directory at this path, which QFile::remove() cannot
    // delete. Left there, it would block the settings file of the next test.
    if (QFileInfo(config).isDir())
        QDir(config).removeRecursively();
    QFile::remove(config);
}

// Replaces the whole settings file. Each line in the argument brings its own "\r\n", and the
// argument may open further sections after the options. A failed write ends only this helper, so
// the calling test still runs on.
void TestDefaultSet::writeOptions(const QByteArray& lines)
{
    QVERIFY(TestSupport::writeFile(GetConfigFile(), "[Options]\r\n" + lines));
}

void TestDefaultSet::resetWithoutSettingsFile()
{
    m_Set->Reset();
    // Reset() creates the settings file when there is none, and leaves it empty: the built-in
    // values are not written into it.
    QVERIFY(QFileInfo::exists(GetConfigFile()));
    QCOMPARE(QFileInfo(GetConfigFile()).size(), 0);
    QCOMPARE(m_Set->count(), 18);
    QVERIFY(m_Set->getValue(QStringLiteral("INSERT_NEW_PAGE")));
    // Keys are compared with their case, so the lower-case spelling finds nothing.
    QVERIFY(!m_Set->getValue(QStringLiteral("insert_new_page")));
    QVERIFY(!m_Set->getValue(QStringLiteral("annotation")));

    // An extra key would make 19 items. Reset() rebuilds the set from scratch, so the key is gone
    // afterwards and the count is back at 18.
    m_Set->setValue(QStringLiteral("bookmark"), new CMacInsertNewPage(true));
    m_Set->Reset();
    QCOMPARE(m_Set->count(), 18);
    QVERIFY(!m_Set->getValue(QStringLiteral("bookmark")));
    m_Set->Remove(QStringLiteral("resize"));
    // Removing a key that is no longer there changes nothing: the count drops once, from 18 to 17.
    m_Set->Remove(QStringLiteral("resize"));
    QCOMPARE(m_Set->count(), 17);
}

void TestDefaultSet::builtInTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QString system = QDir::currentPath() + QStringLiteral("/System/");
    QTest::newRow("page_inset") << "page_inset" << "PageInset 0.05 0.08 0.03 0.03 FALSE";
    // The double blank and the blank at the end belong to the text form; the comparison is exact.
    QTest::newRow("miscellaneous") << "miscellaneous" << "Miscellaneous  FALSE TRUE TRUE FALSE TRUE ";
    QTest::newRow("autoflip") << "autoflip" << "autoflip FALSE 1 2 3000";
    // The middle number is the speed an album receives, as saveIntoAnAlbum() shows with "1 70 100"
    // and 70.
    QTest::newRow("flip_speed") << "flip_speed" << "1 50 100";
    QTest::newRow("INSERT_NEW_PAGE") << "INSERT_NEW_PAGE" << "FALSE";
    QTest::newRow("cover_overhang_size") << "cover_overhang_size" << "0";
    QTest::newRow("book_binder") << "book_binder" << "numrings: 0 ringtype: None";
    QTest::newRow("book_cover") << "book_cover"
                                << system + "FrontCover.jpg|" + system + "BackCover.jpg|no|no|2|2";
    QTest::newRow("book_inset") << "book_inset" << "BookInset 0.03 0.05 0.03";
    QTest::newRow("resize") << "resize" << "yes";
    QTest::newRow("max_active_pages") << "max_active_pages" << "Automatic";
    QTest::newRow("image_number") << "image_number" << "Automatic";
    QTest::newRow("book_background") << "book_background" << "tiled:no texture: " + system + "AlbumBackground.jpg";
    QTest::newRow("page_background") << "page_background" << "tiled:no texture: " + system + "LeftPage.jpg";
    QTest::newRow("right_page_background") << "right_page_background"
                                           << "tiled:no texture: " + system + "RightPage.jpg";
    QTest::newRow("centerfold_page_background") << "centerfold_page_background"
                                                << "tiled:no texture: " + system + "CenterfoldPage.jpg";
    // The colours are signed 32-bit numbers: -16777216 is 0xFF000000, opaque black, and -1 is
    // 0xFFFFFFFF, opaque white.
    QTest::newRow("file_name") << "file_name"
                               << "file_name yes extension:no transparent:yes border:no backcolor:-1 position:top "
                                  "alignment:center fontname:[Helvetica] fontsize:50 fontcolor:-16777216 fontstyle:[]";
}

void TestDefaultSet::builtInTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    m_Set->Reset();
    QVERIFY(m_Set->getValue(key));
    QCOMPARE(m_Set->getValue(key)->ToString(), text);
}

void TestDefaultSet::storedLinesOverride()
{
    // Each line tests one rule of reading. An empty value leaves the built-in "1 50 100" in place,
    // a key in another case does not reach INSERT_NEW_PAGE, blanks around a key are ignored, and
    // the "resize" line counts for nothing because it stands in another section.
    writeOptions("flip_speed=\r\n"
                 "insert_new_page=TRUE\r\n"
                 " book_binder =numrings: 3 ringtype: Gold\r\n"
                 "autoflip=autoflip TRUE 2 0 500\r\n"
                 "[Typed URLs]\r\n"
                 "resize=no\r\n");
    m_Set->Reset();
    QCOMPARE(textOf(*m_Set, "flip_speed"), QStringLiteral("1 50 100"));
    QCOMPARE(textOf(*m_Set, "INSERT_NEW_PAGE"), QStringLiteral("FALSE"));
    QCOMPARE(textOf(*m_Set, "book_binder"), QStringLiteral("numrings: 3 ringtype: Gold"));
    QCOMPARE(textOf(*m_Set, "autoflip"), QStringLiteral("autoflip TRUE 2 0 500"));
    QCOMPARE(textOf(*m_Set, "resize"), QStringLiteral("yes"));
}

// A key is its line's text before the first "=": a key that another one
// contains is not found in it, and a value may hold "=".
void TestDefaultSet::keysAreExact()
{
    QVERIFY(QDir().mkpath(cwd() + QStringLiteral("/a=b")));
    // The directory name holds a "=", so cutting the line at any "=" but the first would break the
    // path. The file has to exist, since a stored picture that is gone is replaced by the built-in
    // one; its content need not be an image.
    const QString paper = cwd() + QStringLiteral("/a=b/paper.jpg");
    QVERIFY(TestSupport::writeFile(paper, "P"));
    // Only the right page's key is stored. "right_page_background" contains "page_background", so
    // a search by substring would give the left page this colour as well. -65536 is 0xFFFF0000,
    // opaque red.
    writeOptions("right_page_background=color: -65536\r\n"
                 "book_background=tiled:yes texture: " + paper.toUtf8() + "\r\n"
                 "book_cover=" + paper.toUtf8() + "|" + paper.toUtf8() + "|no|no|2|2\r\n");
    m_Set->Reset();
    QCOMPARE(textOf(*m_Set, "right_page_background"), QStringLiteral("color: -65536"));
    QCOMPARE(textOf(*m_Set, "page_background"), "tiled:no texture: " + cwd() + "/System/LeftPage.jpg");
    QCOMPARE(textOf(*m_Set, "book_background"), "tiled:yes texture: " + paper);
    QVERIFY(textOf(*m_Set, "book_cover").startsWith(paper + QLatin1Char('|') + paper));

    // Writing has to match keys as strictly as reading: the left page gets a line of its own and
    // the right page's line stays as it was.
    QVERIFY(m_Set->getValue(QStringLiteral("page_background"))->SaveToIniFile("Options", "page_background"));
    QString right;
    CIniFile().GetPrivateProfileString("Options", "right_page_background", QString(), right, GetConfigFile());
    QCOMPARE(right, QStringLiteral("color: -65536"));
    // The line break in front of the key proves that it starts a line and is not the tail of
    // "right_page_background".
    QVERIFY(TestSupport::readFile(GetConfigFile()).contains("\r\npage_background=tiled:no texture: "));
    QDir(cwd() + QStringLiteral("/a=b")).removeRecursively();
}

void TestDefaultSet::backgroundFallbacks_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    const QString builtIn = QDir::currentPath() + QStringLiteral("/System/LeftPage.jpg");
    const QString present = QDir::currentPath() + QStringLiteral("/System/RightPage.jpg");
    QTest::newRow("colour as stored") << "color: -16777216" << "color: -16777216";
    QTest::newRow("tiled picture present") << "tiled:yes texture: " + present << "tiled:yes texture: " + present;
    // When the stored picture is gone, the whole stored form is dropped, not just its path:
    // "tiled:yes" becomes the built-in "tiled:no".
    QTest::newRow("tiled picture gone") << "tiled:yes texture: /gone/paper.jpg" << "tiled:no texture: " + builtIn;
    QTest::newRow("keyword in capitals") << "TEXTURE: /gone.jpg" << "tiled:no texture: " + builtIn;
    QTest::newRow("no kind") << "paper" << "tiled:no texture: " + builtIn;
}

void TestDefaultSet::backgroundFallbacks()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    writeOptions("page_background=" + stored.toUtf8() + "\r\n");
    m_Set->Reset();
    QCOMPARE(textOf(*m_Set, "page_background"), text);
}

// The built-in picture is shared by other tests, so it has to be back in place before anything is
// compared: a failing QCOMPARE returns at once and would leave it renamed. The results are
// therefore kept in locals until the second rename.
void TestDefaultSet::missingBuiltInPicture()
{
    const QString builtIn = cwd() + QStringLiteral("/System/LeftPage.jpg");
    const QString parked = builtIn + QStringLiteral(".parked");
    QVERIFY(QFile::rename(builtIn, parked));
    m_Set->Reset();
    auto* empty = dynamic_cast<CMacBackground*>(m_Set->getValue(QStringLiteral("page_background")));
    const int colour = empty != nullptr ? empty->m_Color : -1;
    const QString picture = empty != nullptr ? empty->m_PicturePath : QStringLiteral("<none>");
    const QString name = empty != nullptr ? empty->m_Name : QString();
    writeOptions("page_background=tiled:yes texture: /gone/paper.jpg\r\n");
    m_Set->Reset();
    const QString gone = textOf(*m_Set, "page_background");
    QVERIFY(QFile::rename(parked, builtIn));

    QCOMPARE(colour, 2);
    QCOMPARE(picture, QString());
    QCOMPARE(name, QStringLiteral("PAGE_BACKGROUND"));
    // With neither the stored nor the built-in picture present, the stored form is kept unchanged.
    QCOMPARE(gone, QStringLiteral("tiled:yes texture: /gone/paper.jpg"));
}

void TestDefaultSet::saveToIniFile()
{
    // Two near matches surround the line to be replaced: a longer key that ends in "flip_speed",
    // and the same key in another section. Comparing the whole file shows that both stay, and that
    // the line is replaced in place.
    writeOptions("flip_speed=9 9 9\r\n"
                 "xflip_speed=keep\r\n"
                 "[Typed URLs]\r\n"
                 "flip_speed=other section\r\n");
    CMacFlippingSpeed speed(1, 50, 100);
    QVERIFY(speed.SaveToIniFile(QStringLiteral("Options"), QStringLiteral("flip_speed")));
    QCOMPARE(TestSupport::readFile(GetConfigFile()),
             QByteArray("[Options]\r\nflip_speed=1 50 100\r\nxflip_speed=keep\r\n"
                        "[Typed URLs]\r\nflip_speed=other section\r\n"));

    // Without a file, saving creates it together with the section header.
    QFile::remove(GetConfigFile());
    QVERIFY(speed.SaveToIniFile(QStringLiteral("Options"), QStringLiteral("flip_speed")));
    QCOMPARE(TestSupport::readFile(GetConfigFile()), QByteArray("[Options]\r\nflip_speed=1 50 100\r\n"));
}

// A settings file that cannot be written is answered, so the caller can say
// so; the item keeps its value.
void TestDefaultSet::aFailedWriteIsAnswered()
{
    // A directory at the file's path makes opening it for writing fail whatever the user's
    // permissions are. This needs the path to be free, which init() sees to.
    QVERIFY(QDir().mkpath(GetConfigFile()));
    CMacFlippingSpeed speed(1, 70, 100);
    QVERIFY(!speed.SaveToIniFile(QStringLiteral("Options"), QStringLiteral("flip_speed")));
    QCOMPARE(speed.ToString(), QStringLiteral("1 70 100"));
}

void TestDefaultSet::saveCopiesInItsOrder()
{
    QStringList calls;
    // Two keys outside the saved order are added, so the comparison with SavedOrder also proves
    // that Save() passes them over.
    for (const QString& key : SavedOrder + QStringList{"INSERT_NEW_PAGE", "annotation"})
        m_Set->setValue(key, new RecordingItem(key, &calls));
    // A null album is accepted and nothing is copied.
    m_Set->Save(nullptr);
    QVERIFY(calls.isEmpty());
    CCustomOpf album;
    m_Set->Save(&album);
    QCOMPARE(calls, SavedOrder);
    calls.clear();
    m_Set->ResetFromOPF(&album);
    QCOMPARE(calls.size(), SavedOrder.size());
    QCOMPARE(calls.first(), QStringLiteral("from page_inset"));
}

void TestDefaultSet::saveIntoAnAlbum()
{
    writeOptions("flip_speed=1 70 100\r\n"
                 "book_binder=numrings: 3 ringtype: Gold\r\n"
                 "page_background=color: 255\r\n");
    m_Set->Reset();
    CCustomOpf album;
    CFlipdoc* view = album.GetFlipdoc();
    // The generation is noted before saving, because only its increase is known, not its starting
    // value.
    const int left = view->m_PageBackgroundMgr->m_LeftDefault->m_Generation;
    m_Set->Save(&album);
    QCOMPARE(view->m_FlipSpeed, 70);
    QCOMPARE(view->m_BookBinder->m_RingCount, 3);
    QCOMPARE(view->m_BookBinder->m_RingType, QStringLiteral("Gold"));
    // The stored 255 is 0x0000FF without alpha; the album receives it as opaque blue, 0xFF0000FF.
    QCOMPARE(view->m_PageBackgnd->m_Color, int(0xFF0000FFu));
    QCOMPARE(view->m_PageBackgroundMgr->m_LeftDefault->m_Generation, left + 1);
    // This and the font colour come from built-in values, so items without a stored line are
    // copied too.
    QCOMPARE(view->m_AutoFlipInterval, QStringLiteral("3000"));
    QCOMPARE(view->m_FileName->m_FontColor, int(0xFF000000u));
    // The same again.
    m_Set->Save(&album);
    QCOMPARE(view->m_FlipSpeed, 70);
    // Saving unchanged values still sets the left default again: the generation rises by one with
    // each Save().
    QCOMPARE(view->m_PageBackgroundMgr->m_LeftDefault->m_Generation, left + 2);
}

BREVADO_TEST_CLASS(TestDefaultSet)

#include "tst_defaultset.moc"
