/*
 * Builds plain, URL-backed, multi-page and mirroring content nodes, changes them through their own
 * methods and compares the resulting names, files, page objects and child lists with expected
 * values. The rename tests work on real files in temporary folders and check the disk as well as
 * the node. The mirror tests register a CIdxContent as a listener on source nodes, so that changes
 * made with the notifying flag reach its list. Page lifetime is watched through QPointer, which
 * turns null once the page object is deleted. A test with a _data partner runs once for each row
 * that partner adds.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CIdxContent.h"
#include "model/CMultiPageContent.h"
#include "model/IContentListener.h"
#include "model/IContentUrl.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"
#include "contentfixtures.h"

using namespace ContentFixtures;

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// Only the URL and the factory matter to these tests, so the other constructor strings are left
// null. The node comes from new; each caller wraps it in a CHeld straight away.
CContentUrl* makeUrlNode(const QString& url, IPluginPageFactory* factory)
{
    return new CContentUrl(QString(), QString(), url, QString(), QString(), factory);
}

// Goes through AsObject() because the cast has to start from the complete object to reach a
// sibling interface. The result is null for a node that does not implement IContentUrl, and
// supported() relies on that to skip plain nodes.
IContentUrl* urlFace(IContent* content)
{
    return dynamic_cast<IContentUrl*>(content->AsObject());
}

// A node whose capitalised operations answer differently, to show that the
// lower-case aliases go through them.
class COverridingContent : public CContent
{
public:
    // No factory is passed, so the answers checked in accessors() come from the overrides below.
    COverridingContent()
        : CContent(QStringLiteral("override"), nullptr)
    {
    }
    int GetAuxData() override { return 42; }
    int GetPreferredSide() override { return -1; }
    int GetContentCount() override { return 9; }
    IContent* GetContent(int /*index*/) override { return this; }
    void SetAuxData(int value) override { m_Set = value; }

    // Records the last value given to SetAuxData(), so a test can tell that setAuxData() arrived
    // in the override.
    int m_Set = 0;
};

} // namespace

// Qt Test calls the private slots in the order they are declared. As this Q_OBJECT class is
// defined in a .cpp file, the moc output has to be included at the end of the file.
class TstContentKinds : public QObject
{
    Q_OBJECT

private slots:
    void nameAndUrl();
    void renameKeepsTheExtension_data();
    void renameKeepsTheExtension();
    void renameNeverReplacesAFile();
    void renameRefusesNamesLeavingTheFolder_data();
    void renameRefusesNamesLeavingTheFolder();
    void renameOfAMissingFileChangesNothing();
    void urlFaceCountsNoReferences();
    void multiPagePages();
    void multiPageCenterfoldPairsSharePages();
    void mirrorFollowsTheSource();
    void mirrorOfTwoSourcesAndUnlistening();
    void mirrorRefreshLetsPagesGo();
    void supported_data();
    void supported();
    void pageBackgroundText_data();
    void pageBackgroundText();
    void preferredSideText_data();
    void preferredSideText();
    void accessors();

private:
    // Shared by the tests that need no special factory answers. Being a member, it outlives the
    // nodes the test functions hold locally.
    CPluginPageFactory m_Factory;
};

// The name is whatever follows the last slash of the URL, and setUrl() has to update it too. A URL
// without a slash, such as "plain", is its own name.
void TstContentKinds::nameAndUrl()
{
    auto* node = makeUrlNode(QStringLiteral("/photos/Album/pic 1.jpg"), &m_Factory);
    CHeld held(node);
    QCOMPARE(node->Name(), QStringLiteral("pic 1.jpg"));
    QCOMPARE(node->GetUrl(), QStringLiteral("/photos/Album/pic 1.jpg"));

    // No such file exists: setUrl() only changes what the node points at, unlike Rename(), which
    // works on the disk.
    node->setUrl(QStringLiteral("/elsewhere/cover.png"));
    QCOMPARE(node->GetUrl(), QStringLiteral("/elsewhere/cover.png"));
    QCOMPARE(urlFace(node)->getUrl(), QStringLiteral("/elsewhere/cover.png"));
    QCOMPARE(node->Name(), QStringLiteral("cover.png"));
    node->setUrl(QStringLiteral("plain"));
    QCOMPARE(node->Name(), QStringLiteral("plain"));
}

// The extension runs from the last dot to the end of the old name and is appended to the new base.
// "archive.tar.gz" thus gives ".gz", "notes." gives just ".", and ".profile" counts as extension
// from its first character, so "saved" becomes "saved.profile".
void TstContentKinds::renameKeepsTheExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("expected");

    QTest::newRow("picture") << "pic 1.jpg" << "beach" << "beach.jpg";
    QTest::newRow("no extension gets none") << "README" << "notes" << "notes";
    QTest::newRow("a name ending in a dot keeps it") << "notes." << "memo" << "memo.";
    QTest::newRow("a hidden file keeps its extension") << ".profile" << "saved" << "saved.profile";
    QTest::newRow("only the last extension") << "archive.tar.gz" << "backup" << "backup.gz";
    // Dots in the new base are not taken for an extension: "v1.2" keeps its ".2" and still
    // receives ".ptk".
    QTest::newRow("a dot in the new name") << "page.ptk" << "v1.2" << "v1.2.ptk";
    // On a file system that ignores letter case the target already seems to exist here, because it
    // is the source file itself. The rename must still go through.
    QTest::newRow("letter case only") << "Pic.JPG" << "pic" << "pic.JPG";
    // Qt reads a bare name starting with ":" as a resource path.
    QTest::newRow("leading colon") << "pic.jpg" << ":beach" << ":beach.jpg";
}

void TstContentKinds::renameKeepsTheExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QString, newBase);
    QFETCH(QString, expected);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QDir album(sandbox.path());
    QVERIFY(album.mkdir(QStringLiteral("Album")));
    QVERIFY(album.cd(QStringLiteral("Album")));
    QVERIFY(writeFile(album.filePath(fileName), "page"));

    auto* node = makeUrlNode(album.filePath(fileName), &m_Factory);
    CHeld held(node);
    node->Rename(newBase);

    // Joined by hand because QDir::filePath() would treat ":beach.jpg" as a path of its own and
    // return it without the folder.
    const QString renamed = album.absolutePath() + QLatin1Char('/') + expected;
    QCOMPARE(node->GetUrl(), renamed);
    QCOMPARE(node->Name(), expected);
    QCOMPARE(readFile(renamed), QByteArray("page"));
    // Exactly one listed file, under the new name, shows that the page was moved and not copied.
    QCOMPARE(album.entryList(QDir::Files), QStringList{expected});
}

// A rename whose target exists must leave both the node's URL and the files as they were. The two
// files hold different bytes, so a replaced file would show up in its content.
void TstContentKinds::renameNeverReplacesAFile()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QDir album(sandbox.path());
    QVERIFY(writeFile(album.filePath(QStringLiteral("one.jpg")), "one"));
    QVERIFY(writeFile(album.filePath(QStringLiteral("two.jpg")), "two"));

    auto* first = makeUrlNode(album.filePath(QStringLiteral("one.jpg")), &m_Factory);
    CHeld heldFirst(first);
    first->Rename(QStringLiteral("beach"));
    QCOMPARE(first->GetUrl(), album.absoluteFilePath(QStringLiteral("beach.jpg")));

    // The second file may not take the name the first now has.
    const QString secondUrl = album.filePath(QStringLiteral("two.jpg"));
    auto* second = makeUrlNode(secondUrl, &m_Factory);
    CHeld heldSecond(second);
    // "beach" plus the kept ".jpg" gives beach.jpg, which the first node's file already occupies,
    // so the call changes nothing.
    second->Rename(QStringLiteral("beach"));
    QCOMPARE(second->GetUrl(), secondUrl);
    QCOMPARE(readFile(album.filePath(QStringLiteral("beach.jpg"))), QByteArray("one"));
    QCOMPARE(readFile(secondUrl), QByteArray("two"));

    // Nor is a file renamed onto itself.
    second->Rename(QStringLiteral("two"));
    QCOMPARE(second->GetUrl(), secondUrl);
    QCOMPARE(readFile(secondUrl), QByteArray("two"));
}

// The base is judged as it was given, before the extension is added. ".." is refused although
// "...jpg" would be an ordinary name inside the folder, and the backslash is refused even where
// the platform allows it in file names.
void TstContentKinds::renameRefusesNamesLeavingTheFolder_data()
{
    QTest::addColumn<QString>("newBase");

    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "/";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("into the parent") << "../escaped";
    QTest::newRow("into a subfolder") << "sub/inside";
    QTest::newRow("absolute") << "/tmp/escaped";
    QTest::newRow("backslash") << "..\\escaped";
}

void TstContentKinds::renameRefusesNamesLeavingTheFolder()
{
    QFETCH(QString, newBase);

    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    QDir root(sandbox.path());
    // The subfolder has to exist. Otherwise "sub/inside" would fail for want of a folder, and the
    // row would say nothing about the name being refused.
    QVERIFY(root.mkpath(QStringLiteral("Album/sub")));
    const QString url = root.filePath(QStringLiteral("Album/pic.jpg"));
    QVERIFY(writeFile(url, "pic"));

    auto* node = makeUrlNode(url, &m_Factory);
    CHeld held(node);
    node->Rename(newBase);

    // The unchanged URL and content also cover the absolute target, which lies outside the folders
    // listed below. The listings then look where the relative names would have landed: the parent
    // for "../escaped", the subfolder for "sub/inside", and Album itself for the rest.
    QCOMPARE(node->GetUrl(), url);
    QCOMPARE(readFile(url), QByteArray("pic"));
    QCOMPARE(root.entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(root.filePath(QStringLiteral("Album/sub"))).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(root.filePath(QStringLiteral("Album"))).entryList(QDir::Files),
             QStringList{QStringLiteral("pic.jpg")});
}

// With no file to move, the node must keep its old URL, or it would name a file that was never
// made. Nothing may be created on the disk either.
void TstContentKinds::renameOfAMissingFileChangesNothing()
{
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QString url = QDir(sandbox.path()).filePath(QStringLiteral("gone.jpg"));
    auto* node = makeUrlNode(url, &m_Factory);
    CHeld held(node);
    node->Rename(QStringLiteral("new"));
    QCOMPARE(node->GetUrl(), url);
    QVERIFY(QDir(sandbox.path()).entryList(QDir::Files).isEmpty());
}

// The URL interface's _AddRef() and _Release() leave the node's count alone. The calls are
// deliberately unbalanced, two against one, so a face that counted would leave 2 instead of 1.
void TstContentKinds::urlFaceCountsNoReferences()
{
    auto* node = makeUrlNode(QStringLiteral("/a/b.jpg"), &m_Factory);
    CHeld held(node);
    IContentUrl* face = urlFace(node);
    QVERIFY(face != nullptr);
    face->_AddRef();
    face->_AddRef();
    face->_Release();
    QCOMPARE(node->RefCount(), 1);
    QVERIFY(face->Supported(QStringLiteral("IContentUrl")));
    QVERIFY(face->Supported(QStringLiteral("IContent")));
}

// The node keeps one page object for each relative page and hands the same one out again, updated
// with the latest page number. The objects stay until FlushPages() or the node's release deletes
// them.
void TstContentKinds::multiPagePages()
{
    auto* node = new CMultiPageContent(QString(), QString(), QStringLiteral("/a/list.toc"), QString(),
                                       QString(), &m_Factory);
    CHeld held(node);
    QObject owner;

    QList<QPointer<CP>> pages;
    // Page numbers 10 to 12 go with relative pages 0 to 2, so a mix-up of the two arguments would
    // show in m_RelPage.
    for (int relative = 0; relative < 3; ++relative) {
        CP* page = node->GetPage(&owner, 10 + relative, relative);
        QVERIFY(page != nullptr);
        QCOMPARE(page->m_RelPage, relative);
        QCOMPARE(page->m_ContainerCount, 1);
        QVERIFY(!pages.contains(page));
        pages << QPointer<CP>(page);
    }
    // Asked again, the second page object carries the page number asked for.
    QVERIFY(node->GetPage(&owner, 30, 1) == pages.at(1));
    QCOMPARE(pages.at(1)->m_PageNo, 30);
    QCOMPARE(pages.at(1)->m_ContainerCount, 1);
    QCOMPARE(node->GetNumPages(100, 100), 1);

    // The QPointers are checked directly after the call, without running an event loop, so the
    // pages have to be deleted at once and not through deleteLater().
    node->FlushPages();
    for (const QPointer<CP>& page : std::as_const(pages))
        QVERIFY(page.isNull());
    // Flushing leaves the node usable: the next request builds a new page object.
    QPointer<CP> fresh(node->GetPage(&owner, 10, 0));
    QVERIFY(!fresh.isNull());

    // The node's own release lets its page objects go.
    held.release();
    QVERIFY(fresh.isNull());
}

// With a centerfold, two neighbouring relative pages share one page object, whose m_RelPage is the
// relative page divided by two. Relative pages 0 and 1 give object 0, while 2 and 3 give object 1.
void TstContentKinds::multiPageCenterfoldPairsSharePages()
{
    // Declared before the node's CHeld, so the factory is destroyed after it.
    CTestFactory factory(0, true, 2);
    auto* node = new CMultiPageContent(QString(), QString(), QStringLiteral("/a/wide.toc"), QString(),
                                       QString(), &factory);
    CHeld held(node);
    QVERIFY(node->getCenterfold());

    CP* first = node->GetPage(nullptr, 5, 0);
    QVERIFY(node->GetPage(nullptr, 6, 1) == first);
    // The shared object was asked for as page 5 and then as page 6, and it keeps the later number.
    QCOMPARE(first->m_PageNo, 6);
    CP* second = node->GetPage(nullptr, 7, 2);
    QVERIFY(second != first);
    QVERIFY(node->GetPage(nullptr, 8, 3) == second);
    QCOMPARE(first->m_RelPage, 0);
    QCOMPARE(second->m_RelPage, 1);
    QCOMPARE(node->GetNumPhysicalPages(100, 100), 4);
}

// Each notified change to the source must appear in the mirror in the same order. The expected
// strings build on one another, so an added or moved step changes the ones after it.
void TstContentKinds::mirrorFollowsTheSource()
{
    CContent* source = makeNode(QStringLiteral("MainContent"));
    CHeld heldSource(source);
    // Added without notification and before the mirror listens, so these four can only reach the
    // mirror through AddListener(), which passes on the children already present.
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                QStringLiteral("E")})
        source->AddContent(makeNode(name), false);
    auto* mirror = new CIdxContent(QString(), QString(), QStringLiteral("/a/index.idx"), QString(),
                                   QString(), &m_Factory);
    CHeld heldMirror(mirror);

    source->AddListener(mirror);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ABCE"));
    source->InsertContent(1, makeNode(QStringLiteral("D")), true);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ADBCE"));
    // Index 2 of ADBCE is B.
    source->RemoveContent(source->GetContent(2), true);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ADCE"));
    // Here the child is discarded through itself and not through its parent. Index 3 of ADCE is E,
    // and the mirror has to hear of it all the same.
    source->GetContent(3)->Discard(true);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ADC"));
    source->SwapContent(0, 2, true);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("CDA"));
    QList<IContent*> moved = {source->GetContent(0)};
    // The source reads CDA, so C is moved to where A stands. It ends up behind A, giving DAC,
    // because taking C out first shifts the others down by one.
    source->MoveContentsTo(&moved, source->GetContent(2));
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("DAC"));
    source->AddContent(makeNode(QStringLiteral("F")), true);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("DACF"));
    // A bare change notice makes the mirror neither lose nor double its entries.
    source->ContentChange();
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("DACF"));
    QCOMPARE(joinedNames(mirror->MirrorList()), childNames(source));

    // Changes made without telling leave the mirror as it was.
    source->SwapContent(0, 1, false);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("DACF"));

    // The mirror holds no references: each child has only its parent's.
    for (int i = 0; i < source->GetContentCount(); ++i)
        QCOMPARE(CContent::FromInterface(source->GetContent(i))->RefCount(), 1);
    // Removed together, the mirror follows in one go.
    source->RemoveContents({source->GetContent(3), source->GetContent(0)}, true);
    QCOMPARE(joinedNames(mirror->MirrorList()), childNames(source));
    source->DiscardContents(true);
    QVERIFY(mirror->MirrorList().isEmpty());
    // Locals are destroyed in reverse order, so heldMirror goes before heldSource. Unregistering
    // first keeps the source from listing a listener that is gone.
    source->RemoveListener(mirror);
}

// One mirror can listen to several sources, whose children follow each other in the order of
// registration. The listener methods are also called directly here, to reach arguments the sources
// would not send.
void TstContentKinds::mirrorOfTwoSourcesAndUnlistening()
{
    CContent* first = makeNode(QStringLiteral("first"));
    CHeld heldFirst(first);
    first->AddContent(makeNode(QStringLiteral("A")), false);
    first->AddContent(makeNode(QStringLiteral("B")), false);
    CContent* second = makeNode(QStringLiteral("second"));
    CHeld heldSecond(second);
    second->AddContent(makeNode(QStringLiteral("X")), false);
    auto* mirror = new CIdxContent(QString(), QString(), QStringLiteral("/a/toc.toc"), QString(), QString(),
                                   &m_Factory);
    CHeld heldMirror(mirror);

    first->AddListener(mirror);
    second->AddListener(mirror);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ABX"));

    // An index past the mirror's end appends; an unknown removal is ignored.
    mirror->CL_AddContent(first, second->GetContent(0), 17);
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ABXX"));
    // The mirror itself is not in its list, so this removal finds nothing. The next one takes out
    // a single X of the two.
    mirror->CL_RemoveContent(first, heldMirror.get());
    mirror->CL_RemoveContent(first, second->GetContent(0));
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("ABX"));

    QPointer<CP> page(mirror->GetPage(nullptr, 1, 0));
    // Detaching one source empties the whole mirror, including A and B from the source that is
    // still registered, and deletes the page objects too.
    second->RemoveListener(mirror);
    QVERIFY(mirror->MirrorList().isEmpty());
    QVERIFY(page.isNull());
    first->RemoveListener(mirror);

    // Pages can be requested again after the mirror was emptied, and ClearAll() deletes them in
    // the same way.
    QPointer<CP> another(mirror->GetPage(nullptr, 1, 0));
    mirror->ClearAll();
    QVERIFY(another.isNull());
}

// Tells single changes, which the mirror applies to its list, from a reordering, which makes it
// refresh and drop its page objects. Code that keeps a page pointer across a swap must expect it
// to be gone.
void TstContentKinds::mirrorRefreshLetsPagesGo()
{
    CContent* source = makeNode(QStringLiteral("MainContent"));
    CHeld heldSource(source);
    source->AddContent(makeNode(QStringLiteral("A")), false);
    source->AddContent(makeNode(QStringLiteral("B")), false);
    auto* mirror = new CIdxContent(QString(), QString(), QStringLiteral("/a/o.tmb"), QString(), QString(),
                                   &m_Factory);
    CHeld heldMirror(mirror);
    source->AddListener(mirror);

    // Additions and removals keep the page objects; a refresh lets them go.
    QPointer<CP> page(mirror->GetPage(nullptr, 1, 0));
    // AB becomes ABC and then BC, with the page still alive. The swap below turns BC into CB.
    source->AddContent(makeNode(QStringLiteral("C")), true);
    source->RemoveContent(source->GetContent(0), true);
    QVERIFY(!page.isNull());
    source->SwapContent(0, 1, true);
    QVERIFY(page.isNull());
    QCOMPARE(joinedNames(mirror->MirrorList()), QStringLiteral("CB"));
    source->RemoveListener(mirror);
}

// Names are matched exactly, including letter case. A concrete class name is not accepted as a
// matter of course: CIdxContent answers to its own, while CContent and CMultiPageContent do not.
void TstContentKinds::supported_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("answer");

    // 0 plain node, 1 page file, 2 multi-page, 3 mirroring node.
    QTest::newRow("node IContent") << 0 << "IContent" << true;
    QTest::newRow("node IQtInterface") << 0 << "IQtInterface" << true;
    QTest::newRow("node CContent") << 0 << "CContent" << false;
    QTest::newRow("node IContentUrl") << 0 << "IContentUrl" << false;
    QTest::newRow("node lower case") << 0 << "icontent" << false;
    QTest::newRow("page file IContentUrl") << 1 << "IContentUrl" << true;
    QTest::newRow("page file IContent") << 1 << "IContent" << true;
    QTest::newRow("page file CIdxContent") << 1 << "CIdxContent" << false;
    QTest::newRow("multi-page IContentUrl") << 2 << "IContentUrl" << true;
    QTest::newRow("multi-page CMultiPageContent") << 2 << "CMultiPageContent" << false;
    QTest::newRow("mirror CIdxContent") << 3 << "CIdxContent" << true;
    QTest::newRow("mirror IContentListener") << 3 << "IContentListener" << true;
    QTest::newRow("mirror IContentUrl") << 3 << "IContentUrl" << true;
    QTest::newRow("mirror IQtInterface") << 3 << "IQtInterface" << true;
    QTest::newRow("mirror empty") << 3 << "" << false;
}

void TstContentKinds::supported()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, answer);

    // Held as IContent so that one Supported() call fits each kind. The concrete type shows again
    // only through the casts further down.
    IContent* node = nullptr;
    const QString url = QStringLiteral("/a/b.idx");
    switch (kind) {
    case 0:
        node = makeNode(QStringLiteral("node"));
        break;
    case 1:
        node = makeUrlNode(url, &m_Factory);
        break;
    case 2:
        node = new CMultiPageContent(QString(), QString(), url, QString(), QString(), &m_Factory);
        break;
    default:
        node = new CIdxContent(QString(), QString(), url, QString(), QString(), &m_Factory);
        break;
    }
    CHeld held(node);
    QCOMPARE(node->Supported(name), answer);
    // Every face of a node answers alike.
    if (IContentUrl* face = urlFace(node))
        QCOMPARE(face->Supported(name), answer);
    // Null for kinds that do not listen, so this check is skipped for them.
    if (auto* listener = dynamic_cast<IContentListener*>(node->AsObject()))
        QCOMPARE(listener->Supported(name), answer);
}

// The text holds either a colour or a texture, and the colour wins when both are set. Colours are
// written in decimal with red and blue swapped and alpha dropped: 0x00123456 becomes 0x563412,
// which is 5649426. The texture rows use 2 because that value produces no colour text.
void TstContentKinds::pageBackgroundText_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<QString>("text");

    // Tiling alone writes nothing; "tiled:yes" appears only together with a texture.
    QTest::newRow("nothing, tiled") << 2 << "" << true << "";
    QTest::newRow("null resource") << 2 << QString() << false << "";
    // The text ends after "texture:" and leaves out the file path.
    QTest::newRow("tiled texture") << 2 << "/a/paper.jpg" << true << "tiled:yes texture:";
    QTest::newRow("texture") << 2 << "/a/paper.jpg" << false << "texture:";
    QTest::newRow("white") << int(0xFFFFFFFFu) << "" << false << "color:16777215";
    QTest::newRow("pure red") << int(0xFFFF0000u) << "" << false << "color:255";
    QTest::newRow("pure blue") << int(0xFF0000FFu) << "" << false << "color:16711680";
    QTest::newRow("alpha ignored") << 0x00123456 << "" << false << "color:5649426";
    QTest::newRow("black") << int(0xFF000000u) << "" << false << "color:0";
    QTest::newRow("colour before texture") << int(0xFF00FF00u) << "/a/paper.jpg" << true << "color:65280";
}

void TstContentKinds::pageBackgroundText()
{
    QFETCH(int, color);
    QFETCH(QString, resource);
    QFETCH(bool, tiled);
    QFETCH(QString, text);

    CContent* node = makeNode(QStringLiteral("page"));
    CHeld held(node);
    node->m_BgColor = color;
    node->m_ResourceFile = resource;
    node->m_Tiled = tiled;
    QCOMPARE(node->getPageBackground(), text);
    // Kept in the node as well.
    QCOMPARE(node->m_PageBackground, text);
    // QString compares a null string equal to an empty one, so the comparisons above cannot tell
    // them apart. This line requires the empty result to be non-null.
    QVERIFY(!node->m_PageBackground.isNull());
}

// Only the exact words "left" and "right" count. Case is not folded and blanks are not trimmed, so
// other text gives 0.
void TstContentKinds::preferredSideText_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("value");

    QTest::newRow("left") << "left" << -1;
    QTest::newRow("right") << "right" << 1;
    QTest::newRow("Left is not left") << "Left" << 0;
    QTest::newRow("padded") << " right" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("other") << "top" << 0;
}

void TstContentKinds::preferredSideText()
{
    QFETCH(QString, side);
    QFETCH(int, value);

    // The factory starts the node at side 1, so the rows expecting 0 prove that unknown text
    // resets the side and does not just leave it alone.
    CTestFactory factory(1, false, 1);
    auto* node = new CContent(QStringLiteral("page"), &factory);
    CHeld held(node);
    QCOMPARE(node->getPreferredSide(), 1);
    node->setPreferredSide(side);
    QCOMPARE(node->GetPreferredSide(), value);
    QCOMPARE(node->getPreferredSide(), value);
}

// Covers the starting values of a fresh node, then reads back what was set, and last checks that
// the lower-case methods call the virtual ones.
void TstContentKinds::accessors()
{
    CContent* node = makeNode(QStringLiteral("page"));
    CHeld held(node);
    QCOMPARE(node->getIndex(), true);
    QCOMPARE(node->getMusic(), QStringLiteral(""));
    // Needed besides the comparison, since a null QString would also equal the empty one.
    QVERIFY(!node->getMusic().isNull());
    QCOMPARE(node->getResourceFile(), QStringLiteral(""));
    QCOMPARE(node->getRotateDegree(), 0);
    QCOMPARE(node->GetContentChange(), false);
    QCOMPARE(node->GetComputedPageNo(), 0);
    QVERIFY(node->getParentContent() == nullptr);

    node->setCenterfold(true);
    node->setRotateDegree(270);
    node->SetContentChange(true);
    node->SetComputedPageNo(4);
    // Set through the lower-case method and read through both spellings below, which shows that
    // they share one value.
    node->setAuxData(12);
    // Music and index are written straight to the fields, so their getters have to read the fields
    // each time.
    node->m_Music = QStringLiteral("/a/song.mp3");
    node->m_Index = false;
    QCOMPARE(node->getCenterfold(), true);
    QCOMPARE(node->getRotateDegree(), 270);
    QCOMPARE(node->GetContentChange(), true);
    QCOMPARE(node->GetComputedPageNo(), 4);
    QCOMPARE(node->GetAuxData(), 12);
    QCOMPARE(node->getAuxData(), 12);
    QCOMPARE(node->getMusic(), QStringLiteral("/a/song.mp3"));
    QCOMPARE(node->getIndex(), false);

    // The lower-case aliases reach a subclass's own operations.
    auto* overriding = new COverridingContent;
    CHeld heldOverriding(overriding);
    QCOMPARE(overriding->getAuxData(), 42);
    QCOMPARE(overriding->getPreferredSide(), -1);
    QCOMPARE(overriding->getContentCount(), 9);
    // The override returns the node itself, which a lookup among its children could not produce,
    // as it has none.
    QVERIFY(overriding->getContent(0) == overriding);
    overriding->setAuxData(5);
    QCOMPARE(overriding->m_Set, 5);
}

BREVADO_TEST_CLASS(TstContentKinds)
#include "tst_contentkinds.moc"
