/*
 * Drives a provider's helper through three jobs: answering to interface names, keeping a list of
 * page factories, and telling listeners that contents are ready or being released. HelpedProvider
 * forwards these calls to its helper and gives itself as the helper's owner, so a broadcast asked
 * of the provider runs through the helper to the listeners, which are handed the provider back.
 * The LoggingListeners of a test write to one shared log, so the order of its entries is the order
 * of the calls across listeners.
 */
#include "testsupport/TestSupport.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include "document/CContentProviderHelper.h"
#include "document/IContentProvider.h"
#include "document/IContentProviderListener.h"
#include "pagekinds/CPluginPageFactory.h"

namespace {

// A provider that hands the helper's share of its work to a helper, as the
// package content provider does; it serves no items.
class HelpedProvider : public IContentProvider
{
public:
    int AddListener(IContentProviderListener* listener) override { return m_Helper.AddListener(listener); }
    void RemoveListener(IContentProviderListener* listener) override { m_Helper.RemoveListener(listener); }
    void BroadcastContentsReady() override { m_Helper.BroadcastContentsReady(); }
    void BroadcastReleasingContents() override { m_Helper.BroadcastReleasingContents(); }
    QList<IPluginPageFactory*>* PageFactories() override { return m_Helper.PageFactories(); }
    void InitFactory() override { m_Helper.InitFactory(); }
    IContent* GetContentSource() override { return m_Helper.GetContentSource(); }
    void SetContentSource(IContent* source) override { m_Helper.SetContentSource(source); }
    bool ContentsAreReady() override { return true; }
    int Count() override { return 0; }
    int GetItem(int /*index*/, QString& /*url*/, IContentProxy*& /*proxy*/) override { return 0; }
    IOpfPage* GetItem(int /*index*/, IContentProxy*& /*proxy*/) override { return nullptr; }
    QString getBasePath() override { return QString(); }
    bool BeingDestroyed() override { return false; }
    COpfFile* getOpfFile() override { return nullptr; }
    void setRootContent(IContent* /*root*/) override {}
    IContent* getRootContent() override { return nullptr; }
    QString Item(int /*index*/) override { return QString(); }
    IContentProviderHelper* Helper() override { return &m_Helper; }

    // Passing this makes the provider the owner that listeners are told of; a helper built with
    // nullptr tells them nullptr instead, as the last test checks.
    CContentProviderHelper m_Helper{this};
};

// Writes what it is told, with the provider it was told by, to a shared log;
// it can stop listening, or stop another from listening, when told.
class LoggingListener : public IContentProviderListener
{
public:
    LoggingListener(const QString& name, QStringList* log, QList<IContentProvider*>* providers)
        : m_Name(name)
        , m_Log(log)
        , m_Providers(providers)
    {
    }

    void CPL_NewContents(IContentProvider* provider) override { told(QStringLiteral("new"), provider); }
    void CPL_ReleasingContents(IContentProvider* provider) override
    {
        told(QStringLiteral("releasing"), provider);
    }

    // Works only as a pair with m_ToRemove: with either one null, being told removes nobody.
    // Neither object is owned here, so both must outlive the broadcasts.
    IContentProviderHelper* m_RemoveFrom = nullptr;
    IContentProviderListener* m_ToRemove = nullptr;

private:
    void told(const QString& what, IContentProvider* provider)
    {
        *m_Log << m_Name + QLatin1Char(' ') + what;
        *m_Providers << provider;
        // The entry is already in the log at this point, so a listener that removes itself still
        // shows up for that call. The removal runs inside the helper's own broadcast, while it is
        // going through its listeners.
        if (m_RemoveFrom != nullptr && m_ToRemove != nullptr)
            m_RemoveFrom->RemoveListener(m_ToRemove);
    }

    QString m_Name;
    QStringList* m_Log;
    QList<IContentProvider*>* m_Providers;
};

} // namespace

// The content-provider helper: its interface names, the preferred factory
// list that stays empty in this system, and its listeners.
class TstProviderHelper : public QObject
{
    Q_OBJECT

private slots:
    void supported_data();
    void supported();
    void factoryListIsTheSameAndEmptiedWithoutDeleting();
    void listenersAreToldInOrderWithTheOwner();
    void listenerMayStopListeningWhileTold();
};

void TstProviderHelper::supported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");

    QTest::newRow("helper") << QStringLiteral("IContentProviderHelper") << true;
    QTest::newRow("root") << QStringLiteral("IQtInterface") << true;
    QTest::newRow("provider") << QStringLiteral("IContentProvider") << false;
    QTest::newRow("listener") << QStringLiteral("IContentProviderListener") << false;
    // One lower-case p is enough to miss: names are matched with their case.
    QTest::newRow("case differs") << QStringLiteral("IContentproviderHelper") << false;
    QTest::newRow("class name") << QStringLiteral("CContentProviderHelper") << false;
}

void TstProviderHelper::supported()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);

    CContentProviderHelper helper(nullptr);
    QCOMPARE(helper.Supported(name), supported);
}

void TstProviderHelper::factoryListIsTheSameAndEmptiedWithoutDeleting()
{
    HelpedProvider provider;
    QList<IPluginPageFactory*>* list = provider.PageFactories();
    QVERIFY(list != nullptr);
    QVERIFY(list->isEmpty());
    QVERIFY(provider.PageFactories() == list);
    QVERIFY(provider.m_Helper.PageFactories() == list);

    auto* factory = new CPluginPageFactory;
    // A QPointer turns null when its object is destroyed, so it can tell after InitFactory whether
    // the factory was deleted or just dropped from the list.
    QPointer<QObject> alive(factory);
    list->append(factory);
    QCOMPARE(provider.PageFactories()->size(), 1);

    // The list must be emptied in place: a caller that fetched the pointer earlier goes on using
    // the same list object.
    provider.InitFactory();
    QVERIFY(provider.PageFactories() == list);
    QVERIFY(list->isEmpty());
    // The list never owned it.
    QVERIFY(!alive.isNull());
    delete factory;
}

void TstProviderHelper::listenersAreToldInOrderWithTheOwner()
{
    HelpedProvider provider;
    QStringList log;
    QList<IContentProvider*> providers;
    LoggingListener first(QStringLiteral("first"), &log, &providers);
    LoggingListener second(QStringLiteral("second"), &log, &providers);

    QCOMPARE(provider.AddListener(&first), 1);
    QCOMPARE(provider.AddListener(&second), 1);
    // 1 means newly added, 0 already there. The refused second entry also shows below, where first
    // appears once for each broadcast.
    QCOMPARE(provider.AddListener(&first), 0);

    provider.BroadcastContentsReady();
    provider.BroadcastReleasingContents();
    // The extra parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    QCOMPARE(log, (QStringList{QStringLiteral("first new"), QStringLiteral("second new"),
                               QStringLiteral("first releasing"), QStringLiteral("second releasing")}));
    for (IContentProvider* told : std::as_const(providers))
        QVERIFY(told == &provider);

    log.clear();
    provider.RemoveListener(&first);
    // Removing a listener that is already gone has no effect. The 1 from the next AddListener
    // shows that it was really off the list, and it rejoins at the end, so second is now told
    // before first.
    provider.RemoveListener(&first);
    QCOMPARE(provider.AddListener(&first), 1);
    provider.BroadcastContentsReady();
    QCOMPARE(log, (QStringList{QStringLiteral("second new"), QStringLiteral("first new")}));
}

void TstProviderHelper::listenerMayStopListeningWhileTold()
{
    CContentProviderHelper helper(nullptr);
    QStringList log;
    QList<IContentProvider*> providers;
    LoggingListener first(QStringLiteral("first"), &log, &providers);
    LoggingListener second(QStringLiteral("second"), &log, &providers);
    LoggingListener third(QStringLiteral("third"), &log, &providers);
    helper.AddListener(&first);
    helper.AddListener(&second);
    helper.AddListener(&third);

    // The first takes the second off before its turn; the third still hears.
    first.m_RemoveFrom = &helper;
    first.m_ToRemove = &second;
    helper.BroadcastContentsReady();
    // second was registered when the broadcast began, yet gets no call, and third is not skipped
    // when the list shrinks during the round.
    QCOMPARE(log, (QStringList{QStringLiteral("first new"), QStringLiteral("third new")}));
    // An owner that is no provider is not passed off as one.
    for (IContentProvider* told : std::as_const(providers))
        QVERIFY(told == nullptr);

    log.clear();
    third.m_RemoveFrom = &helper;
    third.m_ToRemove = &third;
    // With nobody to remove, first goes back to plain logging. third leaves during the first of
    // the two broadcasts, so that one gives two entries and the next gives one.
    first.m_ToRemove = nullptr;
    helper.BroadcastReleasingContents();
    helper.BroadcastReleasingContents();
    QCOMPARE(log, (QStringList{QStringLiteral("first releasing"), QStringLiteral("third releasing"),
                               QStringLiteral("first releasing")}));
}

BREVADO_TEST_CLASS(TstProviderHelper)
#include "tst_providerhelper.moc"
