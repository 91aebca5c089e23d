/*
 * Checks how page factories are registered, how one is chosen for a page and what the base factory
 * and page widget do when nothing is overridden. The tests share one static list,
 * CContent::PageFactories: init empties it, tests that need the built-in kinds register them, and
 * cleanup deletes what was registered before putting the old list back. Because registered
 * factories are deleted that way, the tests that build a factory on the stack use it directly and
 * keep it out of the list. The table-driven tests pair a _data function with a body that runs once
 * per row, so the list starts empty for each row too.
 */
#include "testsupport/PageKinds.h"
#include "testsupport/TestSupport.h"

#include <memory>

#include <QList>
#include <QPointer>
#include <QStringList>

#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/IContentUrl.h"
#include "model/PageFactoryChoice.h"
#include "pagekinds/CPluginPageFactory.h"
#include "pagekinds/CPluginPageWidget.h"
#include "pagekinds/PageKindInit.h"
#include "ptkpage/PtkInit.h"

namespace {

// A factory whose lists a test chooses, and whose page widget is a bare
// CPluginPageWidget with the mode the test asks for.
class ListFactory : public CPluginPageFactory
{
public:
    ListFactory(const QString& mime, const QString& extensions)
        : m_Mime(mime)
        , m_Extensions(extensions)
    {
    }

    QString GetSupportedMime() override { return m_Mime; }
    QString GetSupportedExtensions() override { return m_Extensions; }
    // The size and page number are ignored, so whatever a test later reads from the widget comes
    // from page or from m_Mode.
    CPageWidget* CreateWidget(QObject* page, int /*relPage*/, int /*width*/, int /*height*/) override
    {
        return new CPluginPageWidget(page, m_Mode);
    }

    QString m_Mime;
    QString m_Extensions;
    // Read at the moment CreateWidget runs, so a test must set it before asking for a widget.
    int m_Mode = 0;
};

// Takes one reference on a node for the test's lifetime.
struct HeldNode
{
    explicit HeldNode(IContent* held)
        : node(held)
    {
        node->_AddRef();
    }
    // Runs on an early return from a failed check as well, so the reference is given back on each
    // path out of a test.
    ~HeldNode() { node->_Release(); }
    // A copy would release the node a second time without having taken a reference of its own.
    HeldNode(const HeldNode&) = delete;
    HeldNode& operator=(const HeldNode&) = delete;

    IContent* node;
};

// Turns a factory into text that the tables can compare. A null factory, meaning no kind was
// chosen, becomes "none". The name comes from the Qt meta object, so a class without Q_OBJECT,
// such as ListFactory, would report its base class instead.
QString ClassOf(IPluginPageFactory* factory)
{
    return factory == nullptr ? QStringLiteral("none")
                              : QString::fromLatin1(factory->AsObject()->metaObject()->className());
}

} // namespace

// The page-kind mechanism: the registration of the built-in kinds, the
// choice of a page's kind by whole extension and media-type entries, the
// base factory's defaults and the page widget base.
class TstPageKinds : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInKindsRegisterInOrder();
    void registryDeletesEachFactoryOnce();
    void chooseKind_data();
    void chooseKind();
    void key_data();
    void key();
    void entries_data();
    void entries();
    void supported_data();
    void supported();
    void baseFactoryDefaults();
    void pageWidgetFindsItsPage();
    void pageWidgetKeepsModeWithoutAttaching();

private:
    // Holds the factories set aside by init while a test runs. The tests neither use nor delete
    // them.
    QList<IPluginPageFactory*> m_Saved;
};

void TstPageKinds::init()
{
    // Other tests of the process may have registered factories: set them
    // aside so each test starts from an empty registry.
    m_Saved = std::exchange(CContent::PageFactories, {});
}

// QtTest calls this after each test function or data row, even when a check has failed.
void TstPageKinds::cleanup()
{
    // Must come before the list is restored: it deletes the factories in the current list, and in
    // the other order it would delete the saved ones.
    UnRegisterPageFactory();
    CContent::PageFactories = m_Saved;
}

void TstPageKinds::builtInKindsRegisterInOrder()
{
    TestSupport::registerBuiltInPageKinds();

    struct Kind
    {
        const char* className;
        const char* mime;
        const char* extensions;
    };
    // The order is part of the check, since entry i is compared with position i of the registry.
    // CpfImage and CpfPtk both give application/x-ptk, so a media type alone does not tell these
    // two apart by text.
    const Kind expected[] = {
        {"CpfImage", "application/x-ptk", ".bmp,.jpg,.jpeg,.png"},
        {"CpfOverview", "application/x-tmb", ".tmb"},
        {"CpfPtk", "application/x-ptk", ".ptk"},
        {"CpfToc", "application/x-toc", ".toc"},
        {"CpfIndex", "application/x-idx", ".idx"},
    };
    // A wrong count ends the test here, which keeps at(i) below within range.
    QCOMPARE(CContent::PageFactories.size(), 5);
    for (int i = 0; i < 5; ++i) {
        IPluginPageFactory* factory = CContent::PageFactories.at(i);
        QCOMPARE(ClassOf(factory), QString::fromLatin1(expected[i].className));
        QCOMPARE(factory->GetSupportedMime(), QString::fromLatin1(expected[i].mime));
        QCOMPARE(factory->GetSupportedExtensions(), QString::fromLatin1(expected[i].extensions));
        // Every registered factory is a CPluginPageFactory, reached either way.
        auto* base = qobject_cast<CPluginPageFactory*>(factory->AsObject());
        QVERIFY(base != nullptr);
        // Converting back to the interface must give the very pointer that was registered, which
        // shows that AsObject leads to the same object and not to a helper.
        QVERIFY(static_cast<IPluginPageFactory*>(base) == factory);
        QCOMPARE(factory->GetNumPages(nullptr, 100, 100), 1);
    }
}

void TstPageKinds::registryDeletesEachFactoryOnce()
{
    // A null factory is dropped, so code walking the list need not expect null entries from
    // registration.
    RegisterFactory(nullptr);
    QVERIFY(CContent::PageFactories.isEmpty());

    TestSupport::registerBuiltInPageKinds();
    // QPointer becomes null when its object is destroyed, so the deletions can be checked
    // afterwards without touching freed memory.
    QList<QPointer<QObject>> factories;
    for (IPluginPageFactory* factory : std::as_const(CContent::PageFactories))
        factories << QPointer<QObject>(factory->AsObject());
    // A factory registered twice stands twice and is still deleted once
    // (AddressSanitizer would catch a second delete).
    RegisterFactory(qobject_cast<CPluginPageFactory*>(factories.first().data()));
    // Five built-in kinds plus the repeated first one: duplicates are kept in the list.
    QCOMPARE(CContent::PageFactories.size(), 6);

    // cleanup calls this again on the list that is now empty, so it must also work with nothing
    // registered.
    UnRegisterPageFactory();
    QVERIFY(CContent::PageFactories.isEmpty());
    for (const QPointer<QObject>& factory : std::as_const(factories))
        QVERIFY(factory.isNull());
}

void TstPageKinds::chooseKind_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QString>("kind");

    const QString ptk = QStringLiteral("application/x-ptk");
    auto row = [](const char* name, const QString& href, const QString& mediaType, const char* kind) {
        QTest::newRow(name) << href << mediaType << QString::fromLatin1(kind);
    };
    row("capital JPG", QStringLiteral("PIC.JPG"), QString(), "CpfImage");
    row("jpeg in a folder", QStringLiteral("/album/a.b/photo.jpeg"), ptk, "CpfImage");
    // The extension png belongs to CpfImage and the media type to CpfIndex; the extension is
    // expected to win.
    row("extension beats media type", QStringLiteral("x.png"), QStringLiteral("application/x-idx"), "CpfImage");
    row("ptk file", QStringLiteral("page.ptk"), ptk, "CpfPtk");
    // CpfImage is registered ahead of CpfPtk with the same media type, yet CpfPtk is expected.
    // Taking the first media type match in list order would break this row.
    row("empty href, ptk type", QString(), ptk, "CpfPtk");
    // No kind lists tif, so the choice falls through to the media type.
    row("tif with ptk type", QStringLiteral("scan.tif"), ptk, "CpfPtk");
    row("media type in capitals", QStringLiteral("noextension"), QStringLiteral("Application/X-PTK"), "CpfPtk");
    row("overview by extension", QStringLiteral("overview.TMB"), QString(), "CpfOverview");
    row("contents by type", QString(), QStringLiteral("application/x-toc"), "CpfToc");
    row("index by type", QStringLiteral("list.xyz"), QStringLiteral("application/x-idx"), "CpfIndex");
    // Whole entries only: no piece of an extension or media type matches.
    row("suffix of jpg", QStringLiteral("x.g"), QString(), "none");
    row("prefix of jpg", QStringLiteral("x.jp"), QString(), "none");
    row("longer than png", QStringLiteral("x.pngx"), QString(), "none");
    // The key is "jpeg,png", which spans two entries of the image list but equals neither.
    row("key holding a comma", QStringLiteral("x.jpeg,png"), QString(), "none");
    row("piece of a media type", QString(), QStringLiteral("x-ptk"), "none");
    row("media type prefix", QString(), QStringLiteral("application/x"), "none");
    row("nothing at all", QString(), QString(), "none");
    row("dot in a folder only", QStringLiteral("/album.jpg/page"), QString(), "none");
    // The .jpg ending does not count for a web address. As the https row of key_data shows, such
    // an address gets the key htm, which no built-in kind lists.
    row("web address", QStringLiteral("http://host/picture.jpg"), QString(), "none");
    // An address starting with www counts as a web address even without a scheme and in capitals.
    // Otherwise jpg would have picked CpfImage; here the media type decides.
    row("web address with type", QStringLiteral("WWW.host.org/p.jpg"), ptk, "CpfPtk");
}

void TstPageKinds::chooseKind()
{
    QFETCH(QString, href);
    QFETCH(QString, mediaType);
    QFETCH(QString, kind);

    // Needed for each row, because cleanup has deleted the factories of the row before.
    TestSupport::registerBuiltInPageKinds();
    QCOMPARE(ClassOf(ChoosePageFactory(CContent::PageFactories, href, mediaType)), kind);
}

// The key is the lower-cased text after the last dot, without the dot. It is empty when no text
// follows that dot or when a slash or back slash comes after it.
void TstPageKinds::key_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("key");

    QTest::newRow("lower-cased") << QStringLiteral("A.JpG") << QStringLiteral("jpg");
    QTest::newRow("last dot") << QStringLiteral("a.tar.GZ") << QStringLiteral("gz");
    QTest::newRow("no dot") << QStringLiteral("README") << QString();
    QTest::newRow("trailing dot") << QStringLiteral("name.") << QString();
    QTest::newRow("separator after dot") << QStringLiteral("dir.d/file") << QString();
    QTest::newRow("back slash after dot") << QStringLiteral("dir.d\\file") << QString();
    // The scheme is recognised in any case and replaces the real ending: png is expected to be
    // ignored in favour of htm.
    QTest::newRow("https") << QStringLiteral("HTTPS://x/y.png") << QStringLiteral("htm");
}

void TstPageKinds::key()
{
    QFETCH(QString, href);
    QFETCH(QString, key);
    QCOMPARE(PageFactoryKey(href), key);
}

void TstPageKinds::entries_data()
{
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("servesExtension");
    QTest::addColumn<QString>("mimes");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<bool>("servesType");

    QTest::newRow("entry in capitals") << QStringLiteral(".BMP,.Jpg") << QStringLiteral("jpg") << true
                                       << QStringLiteral("image/x,image/y") << QStringLiteral("IMAGE/Y") << true;
    // A key may carry its leading dot, and blanks around an entry are ignored: " .b" in the list
    // matches ".b".
    QTest::newRow("key with dot, blanks") << QStringLiteral(".a, .b") << QStringLiteral(".b") << true
                                          << QStringLiteral(" text/a ") << QStringLiteral("text/a") << true;
    // Both lists contain an empty entry, between the two commas and after the last one. An empty
    // key or type must still not match it.
    QTest::newRow("empty key and type") << QStringLiteral(".a,,.b") << QString() << false
                                        << QStringLiteral("text/a,") << QString() << false;
    QTest::newRow("empty lists") << QString() << QStringLiteral("a") << false << QString()
                                 << QStringLiteral("text/a") << false;
    // "bc" is the tail of "abc" and "text/ab" the head of "text/abc", so a plain substring search
    // would wrongly accept both.
    QTest::newRow("pieces") << QStringLiteral(".abc") << QStringLiteral("bc") << false
                            << QStringLiteral("text/abc") << QStringLiteral("text/ab") << false;
}

void TstPageKinds::entries()
{
    QFETCH(QString, extensions);
    QFETCH(QString, key);
    QFETCH(bool, servesExtension);
    QFETCH(QString, mimes);
    QFETCH(QString, mediaType);
    QFETCH(bool, servesType);

    ListFactory factory(mimes, extensions);
    QCOMPARE(ServesExtension(&factory, key), servesExtension);
    QCOMPARE(ServesMediaType(&factory, mediaType), servesType);
    // A null factory serves nothing, whatever the key, so this is checked with each row's values.
    QVERIFY(!ServesExtension(nullptr, key));
    QVERIFY(!ServesMediaType(nullptr, mediaType));
}

// Interface names are matched with exact case, unlike extensions and media types.
void TstPageKinds::supported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");

    QTest::newRow("factory") << QStringLiteral("IPluginPageFactory") << true;
    QTest::newRow("root") << QStringLiteral("IQtInterface") << true;
    QTest::newRow("lower case") << QStringLiteral("ipluginpagefactory") << false;
    QTest::newRow("root lower case") << QStringLiteral("iqtinterface") << false;
    QTest::newRow("content") << QStringLiteral("IContent") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstPageKinds::supported()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);

    // The same answer for the base and for a kind.
    ListFactory kind{QString(), QString()};
    CPluginPageFactory base;
    QCOMPARE(static_cast<IPluginPageFactory&>(kind).Supported(name), supported);
    QCOMPARE(static_cast<IPluginPageFactory&>(base).Supported(name), supported);
}

void TstPageKinds::baseFactoryDefaults()
{
    CPluginPageFactory factory;
    CPluginPageFactory other;
    // The defaults are read through the interface, the type by which the registry holds its
    // factories.
    IPluginPageFactory* face = &factory;

    QVERIFY(face->GetSupportedMime().isEmpty());
    QVERIFY(face->GetSupportedExtensions().isEmpty());
    QVERIFY(face->CreateWidget(nullptr, 0, 10, 10) == nullptr);
    QVERIFY(face->CreatePgWidget(nullptr, 1, 10, 10) == nullptr);
    QCOMPARE(face->GetNumPages(nullptr, 10, 10), 1);
    QCOMPARE(face->GetPreferredSide(nullptr), 0);
    QCOMPARE(face->GetCenterfold(nullptr), false);
    QVERIFY(face->AsObject() == &factory);
    QVERIFY(factory.AsObject() == &factory);
    // Without a parent no other QObject deletes the factory, which would clash with its place on
    // the stack here and with deletion by the registry elsewhere.
    QVERIFY(factory.parent() == nullptr);

    // The node keeps the factory it is given, not the one that made it.
    HeldNode held(face->CreateContent(QStringLiteral("name"), QStringLiteral("context"),
                                      QStringLiteral("/album/pages/p1.jpg"), QStringLiteral("image/jpeg"),
                                      QStringLiteral("extra"), &other));
    QVERIFY(held.node->GetPageFactory() == &other);
    QVERIFY(held.node->Supported(QStringLiteral("IContentUrl")));
    // A cast across from the QObject to an interface it also implements; it gives null when the
    // node's class lacks that interface, hence the check before url is used.
    auto* url = dynamic_cast<IContentUrl*>(held.node->AsObject());
    QVERIFY(url != nullptr);
    QCOMPARE(url->getUrl(), QStringLiteral("/album/pages/p1.jpg"));
}

void TstPageKinds::pageWidgetFindsItsPage()
{
    ListFactory factory(QStringLiteral("application/x-ptk"), QStringLiteral(".ptk"));
    const QString path = QStringLiteral("/album/Album_opf_files/page 3.ptk");
    HeldNode held(factory.CreateContent(QStringLiteral("page 3"), QString(), path,
                                        QStringLiteral("application/x-ptk"), QString(), &factory));
    // Declared after held and before the widget, so destruction runs widget, page, node, and none
    // of them outlives what it points to.
    CP page(held.node, nullptr, 7, 2);

    std::unique_ptr<CPageWidget> made(factory.CreateWidget(&page, 2, 300, 400));
    auto* widget = qobject_cast<CPluginPageWidget*>(made.get());
    QVERIFY(widget != nullptr);
    QVERIFY(widget->Content() == held.node);
    QVERIFY(widget->PageFactory() == &factory);
    QCOMPARE(widget->ContentUrl(), path);
    // ListFactory discards the 2 passed to CreateWidget, so this value must have come through
    // page. The differing 7 would expose a mix-up of its two numbers.
    QCOMPARE(widget->RelativePageNum(), 2);
    QVERIFY(widget->Docbase().isEmpty());

    // A content that is no page file gives no path instead of a bad read.
    HeldNode plain(new CContent(QStringLiteral("MainContent"), nullptr));
    CP plainPage(plain.node, nullptr, 0, 0);
    CPluginPageWidget plainWidget(&plainPage, 0);
    QVERIFY(plainWidget.ContentUrl().isEmpty());
    QVERIFY(plainWidget.PageFactory() == nullptr);

    // A widget without a page must answer with null and empty values instead of following the null
    // pointer.
    CPluginPageWidget orphan(nullptr, 0);
    QVERIFY(orphan.Content() == nullptr);
    QVERIFY(orphan.ContentUrl().isEmpty());
}

void TstPageKinds::pageWidgetKeepsModeWithoutAttaching()
{
    ListFactory factory{QString(), QString()};
    HeldNode held(factory.CreateContent(QStringLiteral("p"), QString(), QStringLiteral("/p.ptk"), QString(),
                                        QString(), &factory));
    CP page(held.node, nullptr, 0, 0);

    // Even a mode word with the self-hold bit leaves the widget to the page
    // object, which keeps what the factory returns.
    factory.m_Mode = CPageWidget::PWF_FAST_LOAD | CPageWidget::PWF_SELF_HELD;
    std::unique_ptr<CPageWidget> widget(factory.CreateWidget(&page, 0, 10, 10));
    // The mode word is stored whole, with the self-hold bit still in it, although that bit has no
    // effect on the hold count checked below.
    QCOMPARE(widget->m_Flags, int(CPageWidget::PWF_FAST_LOAD | CPageWidget::PWF_SELF_HELD));
    // The link runs one way after construction: the widget knows its page, but the page has not
    // been given the widget. With a hold count of zero as well, the unique_ptr above can delete it
    // without a second owner.
    QVERIFY(page.m_Widget == nullptr);
    QCOMPARE(widget->m_HoldCount, 0);
    QVERIFY(widget->m_Page == &page);
}

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, so its generated meta-object code has to be compiled together with it.
BREVADO_TEST_CLASS(TstPageKinds)
#include "tst_pagekinds.moc"
