/*
 * Tests how an album document turns a package into a tree of contents and what it tells its views.
 * Most tests write a package into a temporary folder, parse it again through a stand-alone
 * provider and hand that provider to the document, then compare the children of the root and of
 * the main content as lists of short names. A recording view collects the calls the document
 * makes, so their number and order can be checked. The page factories sit in one global registry,
 * which is swapped before each test and restored after it. Fixtures must therefore be gone before
 * the registry's test factories are deleted.
 */
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "document/CBookCoverOpf.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IContentProvider.h"
#include "document/ICustomOpfListener.h"
#include "model/CAttributeItem.h"
#include "model/CBook.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CIdxContent.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/OpfPackageFile.h"
#include "pagekinds/CPluginPageFactory.h"
#include "testsupport/TestSupport.h"
#include "model/PageMediaTypes.h"

namespace {

// These strings serve twice, as the media type of written items and as the type a test factory
// supports, so an item with an empty href can still find its factory.
const QString kTmb = QStringLiteral("application/x-tmb");
const QString kToc = QStringLiteral("application/x-toc");
const QString kIdx = QStringLiteral("application/x-idx");

// A page kind as the tests need it: its lists, and list pages that mirror
// the main content like the real overview, contents and index pages.
class TestFactory : public CPluginPageFactory
{
public:
    // Two factories may share a media type and differ only in their extensions; the name is what
    // tells them apart in the expected values.
    TestFactory(const QString& name, const QString& mime, const QString& extensions, bool listPage)
        : m_Name(name), m_Mime(mime), m_Extensions(extensions), m_ListPage(listPage)
    {
    }

    QString GetSupportedMime() override { return m_Mime; }
    QString GetSupportedExtensions() override { return m_Extensions; }
    // List pages must be CIdxContent, because the tests read MirrorList() from them and nameOf()
    // leaves out the file name for that type. The other kinds use the base class's content.
    IContent* CreateContent(const QString& name, const QString& context, const QString& url,
                            const QString& mediaType, const QString& extra, IPluginPageFactory* factory) override
    {
        if (m_ListPage)
            return new CIdxContent(name, context, url, mediaType, extra, factory);
        return CPluginPageFactory::CreateContent(name, context, url, mediaType, extra, factory);
    }

    // Public because nameOf() and factoryChoice() read it to say which factory was chosen.
    QString m_Name;

private:
    QString m_Mime;
    QString m_Extensions;
    bool m_ListPage = false;
};

// A book view that records what the document tells it.
class TestView : public QWidget, public ICustomOpfListener
{
public:
    // Each callback appends one word and nothing else, so m_Calls holds both how often and in
    // which order the document spoke. Tests clear it before the step they want to look at.
    void OL_ReleaseContents(CCustomOpf*) override { m_Calls << QStringLiteral("release"); }
    void OL_NewContents(CCustomOpf*) override { m_Calls << QStringLiteral("new"); }
    void OL_ResetContents(CCustomOpf*) override { m_Calls << QStringLiteral("reset"); }
    void OL_ViewdocChanged(CViewdoc*) override { m_Calls << QStringLiteral("viewdoc"); }
    // A fixed size keeps the answer independent of the widget, which is never shown here.
    QRect GetClientRectangle() override { return QRect(0, 0, 800, 600); }

    QStringList m_Calls;
};

// Serves the pages of a package read with the package reader, as the
// package content provider does.
class TestProvider : public IContentProvider
{
public:
    // Parses the package at once, so m_Loaded is settled when the constructor returns. The package
    // is created on the caller's view document, which is how album settings such as the centerfold
    // switch reach that document before any contents are taken.
    TestProvider(QObject* viewDocument, const QString& path)
        : m_Package(new COpfFile(viewDocument))
    {
        m_Loaded = m_Package->m_OpfFile->Parse(path);
        // The attributes are read from the parsed book, so this step must follow Parse and is
        // skipped when parsing failed.
        if (m_Loaded)
            m_Package->m_Book->ReadAttributes();
        // The trailing slash is part of the value, because GetItem() joins it directly with the
        // href: "/tmp/x/" and "a.jpg" give "/tmp/x/a.jpg".
        m_BasePath = QFileInfo(path).absolutePath() + QLatin1Char('/');
    }

    // Listeners are only counted, not stored, so this provider never calls the document back.
    // Tests that need a provider event call the CPL_ methods themselves.
    int AddListener(IContentProviderListener*) override { ++m_Added; return 1; }
    void RemoveListener(IContentProviderListener*) override { ++m_Removed; }
    void BroadcastContentsReady() override {}
    void BroadcastReleasingContents() override {}
    QList<IPluginPageFactory*>* PageFactories() override { return &m_Factories; }
    // Empties the list without deleting the factories, as the list does not own them.
    void InitFactory() override { m_Factories.clear(); }
    IContent* GetContentSource() override { return nullptr; }
    void SetContentSource(IContent*) override {}
    bool ContentsAreReady() override { return true; }
    int Count() override { return static_cast<int>(m_Package->m_Book->m_Pages.size()); }
    // The index must lie between 0 and Count() - 1. An item with an empty href yields the bare
    // folder path with its slash, so its page kind has to come from the media type.
    int GetItem(int index, QString& url, IContentProxy*&) override
    {
        url = m_BasePath + m_Package->m_Book->m_Pages.at(index)->getHref();
        return 1;
    }
    // Gives nullptr for an index outside the package. A returned page still belongs to the
    // package, so it is good only as long as the provider lives.
    IOpfPage* GetItem(int index, IContentProxy*&) override
    {
        return (index >= 0 && index < Count()) ? m_Package->m_Book->m_Pages.at(index) : nullptr;
    }
    QString getBasePath() override { return m_BasePath; }
    bool BeingDestroyed() override { return false; }
    COpfFile* getOpfFile() override { return m_Package.get(); }
    // The root is merely remembered for comparison; no reference is taken and nothing is released
    // here.
    void setRootContent(IContent* root) override { m_Root = root; }
    IContent* getRootContent() override { return m_Root; }
    QString Item(int) override { return QStringLiteral(""); }
    IContentProviderHelper* Helper() override { return nullptr; }

    // Owns the parsed package and thereby the pages handed out by GetItem().
    std::unique_ptr<COpfFile> m_Package;
    QList<IPluginPageFactory*> m_Factories;
    QString m_BasePath;
    IContent* m_Root = nullptr;
    bool m_Loaded = false;
    // Together these counters show whether attaching and detaching a document each reached the
    // provider exactly once.
    int m_Added = 0;
    int m_Removed = 0;
};

// One package entry to be written. The href is relative to the package's folder and is left empty
// for list pages; attributes holds extra name and value pairs, such as pageside and left.
struct Item
{
    QString href;
    QString mediaType;
    QList<QPair<QString, QString>> attributes;
};

// Writes a package with the package writer; albumCenterfold is the
// album-wide centerfold switch.
QString writePackage(const QString& folder, const QList<Item>& items, bool albumCenterfold = false)
{
    // The writer needs a view document to take album settings from, so a throwaway document
    // supplies one. It is declared before the writer and so outlives it.
    CIndexOpf scratch(nullptr);
    COpfFile writer(scratch.GetFlipdoc());
    // The switch must be set before WriteAttributes(), or the package would be written without it.
    scratch.GetFlipdoc()->m_Centerfold = albumCenterfold ? 1 : 0;
    writer.m_Book->WriteAttributes();
    for (const Item& item : items) {
        // The pages are created in list order, and the tests rely on reading them back in that
        // order, since the first and last items are the candidates for covers.
        CopfPage* page = writer.m_Book->newOpfPage(-1);
        page->m_Attributes[QStringLiteral("href")].m_Value = item.href;
        page->m_Attributes[QStringLiteral("media-type")].m_Value = item.mediaType;
        // Applied after href and media-type, so an extra attribute with one of those names would
        // replace the value set above.
        for (const auto& attribute : item.attributes)
            page->m_Attributes[attribute.first].m_Value = attribute.second;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("album.opf"));
    // A failed save gives a null string, which a caller can detect with isEmpty().
    if (!writer.m_OpfFile->SaveToOpf(path))
        return QString();
    return path;
}

// Turns a content into a short text for comparison. A null content is "-", a content without a
// factory goes by its own name, and one from a test factory by the factory's name, followed by the
// file name unless it is a list page. A picture at "/tmp/x/a.jpg" becomes "picture:a.jpg", an
// overview page just "overview".
QString nameOf(IContent* content)
{
    if (content == nullptr)
        return QStringLiteral("-");
    if (content->GetPageFactory() == nullptr)
        return content->Name().isEmpty() ? QStringLiteral("(main)") : content->Name();
    // A factory of another class shows up as "?", so an unexpected one makes the comparison fail
    // visibly instead of crashing.
    auto* factory = dynamic_cast<TestFactory*>(content->GetPageFactory());
    QString name = factory != nullptr ? factory->m_Name : QStringLiteral("?");
    auto* url = dynamic_cast<CContentUrl*>(content);
    // CIdxContent is excluded explicitly, since being a CContentUrl alone would add a file name,
    // or a bare colon when there is none.
    if (url != nullptr && dynamic_cast<CIdxContent*>(content) == nullptr)
        name += QLatin1Char(':') + QFileInfo(url->getUrl()).fileName();
    return name;
}

// Lists the direct children only, in order. The main content therefore appears under the root as
// one name, and its pages need a call of their own.
QStringList childNames(IContent* parent)
{
    QStringList names;
    for (int i = 0; i < parent->GetContentCount(); ++i)
        names << nameOf(parent->GetContent(i));
    return names;
}

} // namespace

class TstAlbumDocument : public QObject
{
    Q_OBJECT

private:
    // Copy of the global registry as it was before the test, put back by cleanup().
    QList<IPluginPageFactory*> m_SavedRegistry;
    QList<TestFactory*> m_Factories;
    std::unique_ptr<QTemporaryDir> m_Dir;

    // A document with a listening view, attached to a provider of the package.
    struct Fixture
    {
        // Declared first so that it is destroyed last, after the destructor has released the
        // document and the provider is gone.
        std::unique_ptr<TestView> view = std::make_unique<TestView>();
        // A plain pointer, because the lifetime is governed by the Hold() and Release() pair and
        // not by the fixture's members.
        CIndexOpf* document = nullptr;
        std::unique_ptr<TestProvider> provider;

        // Prepares the parts without taking the album's contents. The test calls
        // SetContentProvider() or CPL_NewContents() itself, and can look at the parsed settings
        // before that.
        Fixture(const QString& path)
        {
            document = new CIndexOpf(view.get());
            // Takes the reference that the destructor gives back with Release().
            document->Hold();
            document->GetFlipdoc()->AddView(view.get());
            provider = std::make_unique<TestProvider>(document->GetFlipdoc(), path);
        }
        // The view is detached first, so nothing the release sets off is reported to it. The
        // provider is still alive while the document goes, as members are destroyed after this
        // body.
        ~Fixture()
        {
            document->GetFlipdoc()->RemoveView(view.get());
            document->Release();
        }
        IContent* root() const { return document->GetRootContent(); }
        IContent* main() const { return document->GetMainContent(); }
    };

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with fresh
    // factories and an empty folder.
    void init()
    {
        m_SavedRegistry = CContent::PageFactories;
        CContent::PageFactories.clear();
        // The picture and freeform factories share one media type on purpose. For an empty href
        // with that type the document is expected to pick freeform, although picture is registered
        // first.
        m_Factories = {
            new TestFactory(QStringLiteral("picture"), kPtkMediaType, QStringLiteral(".bmp,.jpg,.jpeg,.png"), false),
            new TestFactory(QStringLiteral("overview"), kTmb, QStringLiteral(".tmb"), true),
            new TestFactory(QStringLiteral("freeform"), kPtkMediaType, QStringLiteral(".ptk"), false),
            new TestFactory(QStringLiteral("contents"), kToc, QStringLiteral(".toc"), true),
            new TestFactory(QStringLiteral("index"), kIdx, QStringLiteral(".idx"), true),
        };
        for (TestFactory* factory : std::as_const(m_Factories))
            CContent::PageFactories.append(factory);
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
    }

    void cleanup()
    {
        // The registry is restored before the factories are deleted, so the global list never
        // holds pointers to deleted objects.
        CContent::PageFactories = m_SavedRegistry;
        qDeleteAll(m_Factories);
        m_Factories.clear();
        // Dropping the QTemporaryDir also removes the folder with the written package.
        m_Dir.reset();
    }

    void factoryChoice_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capital extension") << "C:/album/PIC.JPG" << "" << "picture";
        QTest::newRow("free-form file") << "/a/page.ptk" << "" << "freeform";
        QTest::newRow("empty href, free-form type") << "" << kPtkMediaType << "freeform";
        QTest::newRow("empty href, overview type") << "" << kTmb << "overview";
        // The extension says picture and the type says overview; the extension wins, so the media
        // type matters only when the extension finds nothing.
        QTest::newRow("extension beats type") << "/a/b.png" << kTmb << "picture";
        // The key "g" is the tail of both "jpg" and "png", yet no factory may match, because a
        // list entry has to match as a whole.
        QTest::newRow("part of an entry only") << "/a/x.g" << "" << "-";
        QTest::newRow("dot in a folder name") << "/a.b/file" << "" << "-";
        // The extension alone would fit the picture factory, but a web address is expected to get
        // no test factory.
        QTest::newRow("web address") << "http://host/p.png" << "" << "-";
        // The text is the beginning of all three list page types, so this row fails if types are
        // compared by prefix.
        QTest::newRow("part of a media type") << "" << "application/x" << "-";
    }

    void factoryChoice()
    {
        QFETCH(QString, href);
        QFETCH(QString, mediaType);
        QFETCH(QString, expected);
        CIndexOpf document(nullptr);
        // The cast yields null both for no factory and for one of another class, and both count as
        // "-".
        auto* factory = dynamic_cast<TestFactory*>(document.GetPageFactory(href, mediaType, nullptr));
        QCOMPARE(factory != nullptr ? factory->m_Name : QStringLiteral("-"), expected);
    }

    void extensionKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("capitals") << "PIC.JPG" << "jpg" << false;
        QTest::newRow("dot in folder") << "a.b/c" << "" << false;
        QTest::newRow("drive only") << "c:file" << "" << false;
        // Without any dot, folder or drive the whole text is taken as the key, so a bare word such
        // as "jpg" can be passed as well as a file name.
        QTest::newRow("no dot") << "README" << "readme" << false;
        QTest::newRow("empty") << "" << "" << true;
    }

    void extensionKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, isNull);
        QCOMPARE(GetExtension(text), key);
        // Checked separately because QString treats a null and an empty string as equal. Only
        // empty input gives a null key; a path without an extension gives an empty one that is not
        // null.
        QCOMPARE(GetExtension(text).isNull(), isNull);
    }

    // The shape of a new album: covers, special pages around the main
    // content, one view call per closed bracket.
    void newAlbumShape()
    {
        const QString path = writePackage(m_Dir->path(), {{QStringLiteral("front.ptk"), kPtkMediaType, {}},
                                                           {QStringLiteral(""), kTmb, {}},
                                                           {QStringLiteral(""), kToc, {}},
                                                           {QStringLiteral("a.jpg"), kPtkMediaType, {}},
                                                           {QStringLiteral("b.png"), kPtkMediaType, {}},
                                                           {QStringLiteral(""), kIdx, {}},
                                                           {QStringLiteral("back.ptk"), kPtkMediaType, {}}});
        QVERIFY(!path.isEmpty());
        Fixture f(path);
        QVERIFY(f.provider->m_Loaded);
        f.document->SetContentProvider(f.provider.get());

        // Of the seven items, the first and last free-form pages become covers and the three list
        // pages go directly under the root. The overview and contents stand before the main
        // content and the index after it, leaving the two pictures for the main content.
        QCOMPARE(childNames(f.root()),
                 QStringList({"freeform:front.ptk", "overview", "contents", "MainContent", "index",
                              "freeform:back.ptk"}));
        QCOMPARE(childNames(f.main()), QStringList({"picture:a.jpg", "picture:b.png"}));
        auto* page = dynamic_cast<CContentUrl*>(f.main()->GetContent(0));
        // The relative href must have been joined with the package's folder by the provider.
        QCOMPARE(page->getUrl(), QDir(m_Dir->path()).filePath(QStringLiteral("a.jpg")));

        // The covers prefer opposite sides. The back cover's -1 is the same value a page gets from
        // the attribute pageside="left".
        QCOMPARE(f.document->GetFrontCover()->getPreferredSide(), 1);
        QCOMPARE(f.document->GetBackCover()->getPreferredSide(), -1);
        // Covers and list pages are all kept out of the index, whereas an ordinary page is in it
        // by default.
        for (IContent* special : {f.document->GetFrontCover(), f.document->GetBackCover(),
                                  f.document->GetThumbnailContent(), f.document->GetTocContent(),
                                  f.document->GetIndexContent()})
            QVERIFY(!special->getIndex());
        // The list pages follow the main content.
        auto* overview = dynamic_cast<CIdxContent*>(f.document->GetThumbnailContent());
        QCOMPARE(overview->MirrorList().size(), 2);
        // Position 99 lies far beyond the two pages, and the page is still added. The .bmp
        // extension selects the picture factory, and the overview's mirror grows from 2 to 3
        // without being told separately.
        f.document->Guarded_AddContent(0, f.main(), 99, QStringLiteral("/x/c.bmp"), QStringLiteral(""),
                                       QStringLiteral(""), QStringLiteral(""));
        QCOMPARE(overview->MirrorList().size(), 3);

        // The view hears of the new album once, when it is whole, and of
        // the page added later once.
        QCOMPARE(f.view->m_Calls, QStringList({"new", "reset"}));
        QCOMPARE(f.provider->m_Added, 1);
        QCOMPARE(f.provider->m_Root, f.root());
        // No change bits may be left over once the outermost bracket has closed, or the next
        // broadcast would carry old ones.
        QCOMPARE(f.document->GetStateChanges(), 0);
    }

    // A first or last item that cannot be a cover stays in the album as an
    // ordinary page; a free-form middle item is an ordinary page too.
    void endItemsThatAreNoCovers()
    {
        const QString path = writePackage(m_Dir->path(), {{QStringLiteral("first.jpg"), QStringLiteral("image/jpeg"), {}},
                                                           {QStringLiteral("mid.ptk"), kPtkMediaType, {}},
                                                           {QStringLiteral("last.png"), QStringLiteral("image/png"), {}}});
        Fixture f(path);
        f.document->SetContentProvider(f.provider.get());
        // The first and last items have an image type and a picture extension, so neither
        // qualifies, while mid.ptk would qualify by kind but stands in the middle.
        QCOMPARE(f.document->GetFrontCover(), nullptr);
        QCOMPARE(f.document->GetBackCover(), nullptr);
        QCOMPARE(childNames(f.root()), QStringList({"MainContent"}));
        QCOMPARE(childNames(f.main()), QStringList({"picture:first.jpg", "freeform:mid.ptk", "picture:last.png"}));
    }

    // Covers switched on and off by hand: made once at the given place with
    // the cover's side and outside the index, removed again; the view hears
    // of each switch once.
    void coversSwitchedByHand()
    {
        // The single picture has an image type, so the album starts without covers and each one
        // seen later comes from the calls below.
        Fixture f(writePackage(m_Dir->path(), {{QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), {}}}));
        f.document->SetContentProvider(f.provider.get());
        QCOMPARE(childNames(f.root()), QStringList({"MainContent"}));
        const QString none;
        qsizetype heard = f.view->m_Calls.size();
        // True if exactly one call arrived since the previous check. The mark moves forward
        // whatever the result, so each use judges only the step just before it.
        const auto heardOnce = [&] {
            const bool once = f.view->m_Calls.size() == heard + 1;
            heard = f.view->m_Calls.size();
            return once;
        };

        f.document->setFrontCover(true, 0, QStringLiteral("/x/front.ptk"), kPtkMediaType, none, none);
        QVERIFY(heardOnce());
        // With the front cover in place the root holds two children, so position 2 puts the back
        // cover at the end.
        f.document->setBackCover(true, 2, QStringLiteral("/x/back.ptk"), kPtkMediaType, none, none);
        QVERIFY(heardOnce());
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "MainContent", "freeform:back.ptk"}));
        QCOMPARE(f.document->GetFrontCover()->getPreferredSide(), 1);
        QCOMPARE(f.document->GetBackCover()->getPreferredSide(), -1);
        QVERIFY(!f.document->GetFrontCover()->getIndex());
        QVERIFY(!f.document->GetBackCover()->getIndex());

        // A cover that is there is kept.
        f.document->setFrontCover(true, 1, QStringLiteral("/x/other.ptk"), kPtkMediaType, none, none);
        QVERIFY(heardOnce());
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "MainContent", "freeform:back.ptk"}));

        f.document->setFrontCover(false, 0, none, none, none, none);
        QVERIFY(heardOnce());
        QCOMPARE(f.document->GetFrontCover(), nullptr);
        QCOMPARE(childNames(f.root()), QStringList({"MainContent", "freeform:back.ptk"}));
        f.document->setBackCover(false, 0, none, none, none, none);
        QVERIFY(heardOnce());
        QCOMPARE(f.document->GetBackCover(), nullptr);
        QCOMPARE(childNames(f.root()), QStringList({"MainContent"}));
        // Switching covers must leave the pages inside the main content alone.
        QCOMPARE(childNames(f.main()), QStringList({"picture:a.jpg"}));
    }

    void singleItemAndNoFrontCover()
    {
        {
            Fixture f(writePackage(m_Dir->path(), {{QStringLiteral("only.ptk"), kPtkMediaType, {}}}));
            f.document->SetContentProvider(f.provider.get());
            // The only item is both first and last, so it supplies both covers and nothing remains
            // for the main content.
            QCOMPARE(childNames(f.root()), QStringList({"freeform:only.ptk", "MainContent", "freeform:only.ptk"}));
            QCOMPARE(f.main()->GetContentCount(), 0);
        }
        {
            Fixture f(writePackage(m_Dir->path(), {{QStringLiteral(""), kTmb, {}},
                                                   {QStringLiteral("a.jpg"), kPtkMediaType, {}},
                                                   {QStringLiteral("back.ptk"), kPtkMediaType, {}}}));
            f.document->SetContentProvider(f.provider.get());
            // The first item is the overview, so no front cover is made; the last item still
            // becomes the back cover.
            QCOMPARE(childNames(f.root()), QStringList({"overview", "MainContent", "freeform:back.ptk"}));
            QCOMPARE(childNames(f.main()), QStringList({"picture:a.jpg"}));
        }
    }

    // Expected values for one page under varying attributes. Matching is case-sensitive: "yes"
    // turns the centerfold on but "Yes" does not, and "LEFT" leaves the side at 0. A missing
    // centerfold attribute means false even with the album switch on, and a missing index
    // attribute means the page is indexed.
    void pageAttributes_data()
    {
        QTest::addColumn<bool>("albumCenterfold");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("centerfold");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("index");
        QTest::newRow("centerfold absent, album switch on") << true << "" << "" << false << 0 << true;
        QTest::newRow("centerfold absent, album switch off") << false << "" << "" << false << 0 << true;
        QTest::newRow("centerfold yes") << true << "centerfold" << "yes" << true << 0 << true;
        QTest::newRow("centerfold no") << true << "centerfold" << "no" << false << 0 << true;
        QTest::newRow("centerfold Yes") << false << "centerfold" << "Yes" << false << 0 << true;
        QTest::newRow("pageside left") << false << "pageside" << "left" << false << -1 << true;
        QTest::newRow("pageside LEFT") << false << "pageside" << "LEFT" << false << 0 << true;
        QTest::newRow("index no") << false << "index" << "no" << false << 0 << false;
    }

    // Attributes read back from a package the writer wrote.
    void pageAttributes()
    {
        QFETCH(bool, albumCenterfold);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QList<QPair<QString, QString>> attributes;
        // An empty name stands for the rows where the attribute is absent, so nothing is written
        // for it.
        if (!name.isEmpty())
            attributes.append({name, value});
        // The two free-form pages take the cover places, which leaves a.jpg as the first page of
        // the main content.
        Fixture f(writePackage(m_Dir->path(), {{QStringLiteral("front.ptk"), kPtkMediaType, {}},
                                               {QStringLiteral("a.jpg"), kPtkMediaType, attributes},
                                               {QStringLiteral("back.ptk"), kPtkMediaType, {}}},
                               albumCenterfold));
        // Checked before the contents are taken, since parsing the package alone has to bring the
        // switch into the document.
        QCOMPARE(f.document->GetFlipdoc()->m_Centerfold, albumCenterfold ? 1 : 0);
        f.document->SetContentProvider(f.provider.get());
        IContent* page = f.main()->GetContent(0);
        QVERIFY(page != nullptr);
        // QTEST compares with the named column of the current data row, so the expected values
        // need no QFETCH.
        QTEST(page->getCenterfold(), "centerfold");
        QTEST(page->getPreferredSide(), "side");
        QTEST(page->getIndex(), "index");
    }

    // Nested changes reach each view as one call carrying all their bits.
    void bracketsBroadcastOnce()
    {
        // The view outlives the document, which tells it as it goes.
        TestView view;
        CIndexOpf document(nullptr);
        document.GetFlipdoc()->AddView(&view);
        IContent* main = document.GetMainContent();

        // Guard() returns the new depth. The add and remove below are nested inside this bracket,
        // so they only collect change bits until it closes.
        QCOMPARE(document.Guard(), 1);
        QVERIFY(document.IsGuarded());
        IContent* page = document.Guarded_AddContent(0, main, 0, QStringLiteral("/p/a.jpg"), QStringLiteral(""),
                                                     QStringLiteral(""), QStringLiteral(""));
        QVERIFY(page != nullptr);
        // This extra reference keeps the page alive through its removal; the matching _Release()
        // comes after the checks.
        page->_AddRef();
        QCOMPARE(document.Guarded_RemoveContent(0, main, page), 0);
        QCOMPARE(document.GetStateChanges(), SC_ContentAdded | SC_ContentRemoved);
        QVERIFY(view.m_Calls.isEmpty());
        // The depth returns to 0, which is the moment of the broadcast: one "reset" for the added
        // and the removed page together, after which the bits are cleared.
        QCOMPARE(document.UnGuard(0), 0);
        QCOMPARE(view.m_Calls, QStringList({"reset"}));
        QCOMPARE(document.GetStateChanges(), 0);
        page->_Release();

        view.m_Calls.clear();
        document.CPL_ReleasingContents(nullptr);
        auto* replacement = new CContent(QStringLiteral("other"), nullptr);
        document.Guarded_SetMainContent(replacement);
        // Setting the same main content again changes nothing, so the view hears "new" only once.
        document.Guarded_SetMainContent(replacement);
        QCOMPARE(document.GetMainContent(), replacement);
        QCOMPARE(view.m_Calls, QStringList({"release", "new"}));

        // An UnGuard without its Guard does not broadcast, nor does the
        // Guard that brings the counter back.
        view.m_Calls.clear();
        // The depth goes from 0 to -1, which does not count as guarded, and the next Guard()
        // brings it back to 0.
        QCOMPARE(document.UnGuard(0), -1);
        QVERIFY(!document.IsGuarded());
        QCOMPARE(document.Guard(), 0);
        QVERIFY(view.m_Calls.isEmpty());
        document.GetFlipdoc()->RemoveView(&view);
    }

    // Letting go of an album's pages puts the built-in page backgrounds back,
    // both in the shared defaults and in the album's own settings.
    void releasingPutsBuiltInBackgroundsBack()
    {
        CIndexOpf document(nullptr);
        CFlipdoc* doc = document.GetFlipdoc();
        CBackground own(eNo, 2, QStringLiteral("/t/own.jpg"), true);
        doc->setPageBackgnd(&own);
        doc->setRightPageBackgnd(&own);
        doc->setCenterfoldPageBackgnd(&own);
        CPageBackgroundMgr* pool = doc->m_PageBackgroundMgr;
        // Moves the shared left default away from the built-in picture as well, so the test can
        // tell that the release resets both places.
        pool->SetDefaultLeftBackground(QStringLiteral("/t/own.jpg"), false, true, 2);
        // Read after the change above, so that only what the release does is counted.
        const int generation = pool->m_LeftDefault->m_Generation;

        document.CPL_ReleasingContents(nullptr);
        // The built-in pictures are expected in the System folder below the current working
        // directory, so the paths depend on where the test is run.
        const QString folder = QDir::currentPath() + QLatin1Char('/');
        // The pointers are collected after the release, so the list shows the settings as they
        // stand then and not the ones set before.
        const QList<QPair<CBackground*, QString>> expected = {
            {doc->m_PageBackgnd, folder + QStringLiteral("System/LeftPage.jpg")},
            {doc->m_RightPageBackgnd, folder + QStringLiteral("System/RightPage.jpg")},
            {doc->m_CenterfoldPageBackgnd, folder + QStringLiteral("System/CenterfoldPage.jpg")},
        };
        for (const auto& [setting, picture] : expected) {
            QVERIFY(setting != nullptr);
            QCOMPARE(setting->m_PicturePath, picture);
            QVERIFY(!setting->m_Tiled);
            QCOMPARE(setting->m_Color, 2);
        }
        QCOMPARE(pool->m_LeftDefault->m_ImagePath, folder + QStringLiteral("System/LeftPage.jpg"));
        // The reset and the album's own setting each count as a change.
        QCOMPARE(pool->m_LeftDefault->m_Generation, generation + 2);
    }

    void placingContents()
    {
        CIndexOpf document(nullptr);
        IContent* main = document.GetMainContent();
        // A null content is refused with a null result and leaves the main content empty for the
        // steps below.
        QCOMPARE(document.AddContent(main, 0, nullptr), nullptr);
        auto* a = new CContent(QStringLiteral("a"), nullptr);
        auto* b = new CContent(QStringLiteral("b"), nullptr);
        auto* c = new CContent(QStringLiteral("c"), nullptr);
        // Positions out of range are clamped. In the empty list 7 puts a first, -5 puts b in front
        // of it, and 1 puts c between them, giving b, c, a.
        QCOMPARE(document.AddContent(main, 7, a), a);
        QCOMPARE(document.AddContent(main, -5, b), b);
        QCOMPARE(document.AddContent(main, 1, c), c);
        QCOMPARE(childNames(main), QStringList({"b", "c", "a"}));
        // No factory takes the extension "g", so no content is made and the count stays at 3.
        QCOMPARE(document.AddContent(main, 0, QStringLiteral("/x.g"), QStringLiteral(""), QStringLiteral(""),
                                     QStringLiteral("")),
                 nullptr);
        QCOMPARE(main->GetContentCount(), 3);
    }

    // Special pages and covers switched on and off, one view call each.
    void switchingSpecialPages()
    {
        Fixture f(writePackage(m_Dir->path(), {{QStringLiteral("front.ptk"), kPtkMediaType, {}},
                                               {QStringLiteral("a.jpg"), kPtkMediaType, {}},
                                               {QStringLiteral("back.ptk"), kPtkMediaType, {}}}));
        f.document->SetContentProvider(f.provider.get());
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "MainContent", "freeform:back.ptk"}));

        f.view->m_Calls.clear();
        f.document->SetThumbnail(true, 1);
        IContent* parent = nullptr;
        // The main content's index is asked for anew before each call because it shifts. After the
        // overview it is 2, so contents goes in at 2 and pushes it to 3, and the index page then
        // goes in at 4, before the back cover.
        f.document->SetTocContent(true, f.main()->ContentIndex(parent));
        f.document->SetIndexContent(true, f.main()->ContentIndex(parent) + 1);
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "overview", "contents", "MainContent",
                                                    "index", "freeform:back.ptk"}));
        IContent* overview = f.document->GetThumbnailContent();
        f.document->SetThumbnail(true, 1);
        QCOMPARE(f.document->GetThumbnailContent(), overview);
        // Three pages switched on and one repeat make four calls: the repeated SetThumbnail()
        // keeps the same object but still notifies the view.
        QCOMPARE(f.view->m_Calls.size(), 4);

        f.view->m_Calls.clear();
        f.document->SetThumbnail(false, 0);
        QCOMPARE(f.view->m_Calls, QStringList({"reset"}));
        QCOMPARE(f.document->GetThumbnailContent(), nullptr);

        // Here 1 removes the contents page alone. Further down, 5 leaves the root's four children
        // as they are, 3 takes away the front cover, and -1 clears everything but the main
        // content.
        f.document->UnInit(1);
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "MainContent", "index", "freeform:back.ptk"}));
        f.document->UnInit(5);
        QCOMPARE(f.root()->GetContentCount(), 4);
        f.document->UnInit(3);
        QCOMPARE(f.document->GetFrontCover(), nullptr);
        QCOMPARE(childNames(f.root()), QStringList({"MainContent", "index", "freeform:back.ptk"}));
        f.document->UnInit(-1);
        QCOMPARE(childNames(f.root()), QStringList({"MainContent"}));

        // Taken anew after the album is replaced.
        f.document->CPL_NewContents(f.provider.get());
        QCOMPARE(childNames(f.root()), QStringList({"freeform:front.ptk", "MainContent", "freeform:back.ptk"}));
        QCOMPARE(childNames(f.main()), QStringList({"picture:a.jpg"}));
    }

    // The provider's calls reach the most derived document, and the document
    // answers only its own interface names.
    void providerCallsAndInterfaceNames()
    {
        Fixture f(writePackage(m_Dir->path(), {{QStringLiteral("front.ptk"), kPtkMediaType, {}},
                                               {QStringLiteral(""), kIdx, {}},
                                               {QStringLiteral("back.ptk"), kPtkMediaType, {}}}));
        // Calling through the base interface checks that the overrides in the document are the
        // ones that run, which a call on the document itself would not show.
        IContentProviderListener* listener = f.document;
        listener->CPL_NewContents(f.provider.get());
        QVERIFY(f.document->GetFrontCover() != nullptr);
        QVERIFY(f.document->GetIndexContent() != nullptr);
        f.view->m_Calls.clear();
        listener->CPL_ReleasingContents(f.provider.get());
        QCOMPARE(f.view->m_Calls, QStringList({"release"}));

        QVERIFY(listener->Supported(QStringLiteral("IContentProviderListener")));
        QVERIFY(listener->Supported(QStringLiteral("IQtInterface")));
        QVERIFY(!listener->Supported(QStringLiteral("IContentProviderHelper")));
        // Interface names are compared with their exact case, so the lower-case spelling is not
        // recognised.
        QVERIFY(!listener->Supported(QStringLiteral("icontentproviderlistener")));
        IContentProvider* provider = f.provider.get();
        QVERIFY(provider->Supported(QStringLiteral("IContentProviderHelper")));
        QVERIFY(!provider->Supported(QStringLiteral("icontentprovider")));
        ICustomOpfListener* view = f.view.get();
        QVERIFY(view->Supported(QStringLiteral("ICustomOpfListener")));
        QVERIFY(!view->Supported(QStringLiteral("IContentProviderListener")));

        // Detaching asks the provider to forget the document and releases.
        f.document->SetContentProvider(f.provider.get());
        f.view->m_Calls.clear();
        // Passing null detaches: the provider is asked once to remove the listener, the view hears
        // a single "release", and the document no longer has a provider.
        f.document->SetContentProvider(nullptr);
        QCOMPARE(f.provider->m_Removed, 1);
        QCOMPARE(f.view->m_Calls, QStringList({"release"}));
        QCOMPARE(f.document->GetContentProvider(), nullptr);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it, at the very end.
BREVADO_TEST_CLASS(TstAlbumDocument)
#include "tst_albumdocument.moc"
