#include "testsupport/TestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QThread>

#include "Kernel/CCache.h"
#include "Kernel/IPageHolds.h"
#include "Kernel/IPagePart.h"
#include "testsupport/CountingPages.h"

namespace {

using TestSupport::kTimeoutMs;

// A page object as the caches see it: it counts the holds on its picture and
// widget and writes every hold it gets back into a shared log ("A.img",
// "A.wid", "A.both"), so tests can check which hold went back and in what
// order.
class TestPage : public QObject, public IPageHolds
{
    Q_OBJECT
    Q_INTERFACES(IPageHolds)

public:
    explicit TestPage(const QString& name, QStringList* log = nullptr) : m_Name(name), m_Log(log) {}

    void HoldImage() { ++m_Images; }
    void HoldWidget() { ++m_Widgets; }

    void ReleaseImage() override
    {
        --m_Images;
        Note(QStringLiteral("img"));
    }
    void ReleaseWidget() override
    {
        --m_Widgets;
        Note(QStringLiteral("wid"));
    }
    void ReleaseBoth() override
    {
        --m_Images;
        --m_Widgets;
        Note(QStringLiteral("both"));
    }
    int ImageRefcount() const override { return m_Images; }
    int WidgetRefcount() const override { return m_Widgets; }
    QString Peek(int form) override { return m_Name + QStringLiteral(" form ") + QString::number(form); }

    std::atomic<int> m_Images{0};
    std::atomic<int> m_Widgets{0};

private:
    void Note(const QString& hold)
    {
        if (m_Log)
            m_Log->append(m_Name + QLatin1Char('.') + hold);
    }

    QString m_Name;
    QStringList* m_Log = nullptr;
};

enum class Variant { Image, Widget, Both };

std::unique_ptr<CCache> MakeCache(Variant variant, int capacity, QList<QObject*>* owners = nullptr,
                                  const QString& name = QStringLiteral("Test"))
{
    switch (variant) {
    case Variant::Image:
        return std::make_unique<CCacheImage>(owners, capacity, name);
    case Variant::Widget:
        return std::make_unique<CCacheWidget>(owners, capacity, name);
    case Variant::Both:
        return std::make_unique<CCacheBoth>(owners, capacity, name);
    }
    return nullptr;
}

// A few pages with their pictures and widgets, sharing one log.
struct Album
{
    // Pages used from several threads at once must not share the log.
    explicit Album(int count, bool logged = true)
    {
        for (int i = 0; i < count; ++i) {
            auto page = std::make_unique<TestPage>(QString(QChar(u'A' + i)), logged ? &log : nullptr);
            pictures.push_back(std::make_unique<FakePagePart>(IPagePart::ePicture, page.get()));
            widgets.push_back(std::make_unique<FakePagePart>(IPagePart::eWidget, page.get()));
            pages.push_back(std::move(page));
        }
    }

    // Takes the hold the variant keeps on page i and answers what the
    // variant is handed for it.
    QObject* Hand(Variant variant, int i)
    {
        TestPage* page = pages.at(std::size_t(i)).get();
        switch (variant) {
        case Variant::Image:
            page->HoldImage();
            return pictures.at(std::size_t(i)).get();
        case Variant::Widget:
            page->HoldWidget();
            return widgets.at(std::size_t(i)).get();
        case Variant::Both:
            page->HoldImage();
            page->HoldWidget();
            return page;
        }
        return nullptr;
    }

    // The holds of the variant's kind still on page i.
    int Holds(Variant variant, int i) const
    {
        const TestPage* page = pages.at(std::size_t(i)).get();
        return variant == Variant::Widget ? page->m_Widgets.load() : page->m_Images.load();
    }

    QObject* Page(int i) const { return pages.at(std::size_t(i)).get(); }

    QStringList log;
    std::vector<std::unique_ptr<TestPage>> pages;
    std::vector<std::unique_ptr<FakePagePart>> pictures;
    std::vector<std::unique_ptr<FakePagePart>> widgets;
};

QString HoldTag(Variant variant)
{
    switch (variant) {
    case Variant::Image:
        return QStringLiteral("img");
    case Variant::Widget:
        return QStringLiteral("wid");
    case Variant::Both:
        return QStringLiteral("both");
    }
    return QString();
}

QList<QObject*> Entries(const CCache& cache)
{
    QList<QObject*> entries;
    for (int i = 0; i < cache.Count(); ++i)
        entries.append(cache.GetPage(i));
    return entries;
}

} // namespace

Q_DECLARE_METATYPE(Variant)

// Checks that the page-object caches keep the most recently used pages,
// give back exactly the holds they drop (of their own kind, in the right
// order), ignore what they do not take, and stay consistent when the
// animation thread disposes pages while the GUI thread does.
class TstPageCaches : public QObject
{
    Q_OBJECT

private:
    static void addVariantRows()
    {
        QTest::addColumn<Variant>("variant");
        QTest::newRow("image") << Variant::Image;
        QTest::newRow("widget") << Variant::Widget;
        QTest::newRow("both") << Variant::Both;
    }

private slots:
    void leastRecentlyUsedGoesFirst_data() { addVariantRows(); }
    void leastRecentlyUsedGoesFirst()
    {
        QFETCH(Variant, variant);
        Album album(3);
        auto cache = MakeCache(variant, 2);
        cache->SetEnabled(true);
        const QString tag = HoldTag(variant);

        cache->Dispose(album.Hand(variant, 0));
        cache->Dispose(album.Hand(variant, 1));
        QCOMPARE(album.log, QStringList());
        cache->Dispose(album.Hand(variant, 2));
        QCOMPARE(album.log, QStringList{QStringLiteral("A.") + tag});
        QCOMPARE(Entries(*cache), (QList<QObject*>{album.Page(1), album.Page(2)}));

        // B again: the caller's hold goes back, the cache keeps one and B
        // becomes the newest, so C is the next to go.
        cache->Dispose(album.Hand(variant, 1));
        QCOMPARE(album.log.last(), QStringLiteral("B.") + tag);
        QCOMPARE(Entries(*cache), (QList<QObject*>{album.Page(2), album.Page(1)}));
        QCOMPARE(album.Holds(variant, 0), 0);
        QCOMPARE(album.Holds(variant, 1), 1);
        QCOMPARE(album.Holds(variant, 2), 1);

        cache->Dispose(album.Hand(variant, 0));
        QCOMPARE(album.log.last(), QStringLiteral("C.") + tag);
        QCOMPARE(Entries(*cache), (QList<QObject*>{album.Page(1), album.Page(0)}));

        // A page someone else still holds keeps that hold when it is dropped.
        album.Hand(variant, 1);
        cache->Dispose(album.Hand(variant, 2));
        QCOMPARE(album.Holds(variant, 1), 1);
        cache->ReleaseItems();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(album.Holds(variant, i), i == 1 ? 1 : 0);
        if (variant == Variant::Both) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(album.pages.at(std::size_t(i))->m_Widgets.load(), album.Holds(variant, i));
        }
    }

    // Each cache the book view and its helpers make, at its capacity: the
    // next page drops the least recently used one.
    void namedCachesAtTheirCapacities_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<int>("capacity");
        QTest::newRow("CacheDrawbook") << Variant::Image << 6;
        QTest::newRow("Observer.FlipCache") << Variant::Image << 6;
        QTest::newRow("Observer.WidgetCache") << Variant::Widget << 4;
        QTest::newRow("Prestreamer.PrimaryCache") << Variant::Both << 4;
        QTest::newRow("Observer.SecondaryCache") << Variant::Image << 10;
    }
    void namedCachesAtTheirCapacities()
    {
        QFETCH(Variant, variant);
        QFETCH(int, capacity);
        QList<QObject*> owners;
        Album album(capacity + 1);
        auto cache = MakeCache(variant, capacity, &owners, QString::fromLatin1(QTest::currentDataTag()));
        cache->SetEnabled(true);
        QCOMPARE(owners, QList<QObject*>{cache.get()});

        for (int i = 0; i < capacity; ++i)
            cache->Dispose(album.Hand(variant, i));
        // Using the oldest page again saves it; the second oldest goes instead.
        cache->Dispose(album.Hand(variant, 0));
        cache->Dispose(album.Hand(variant, capacity));
        QCOMPARE(cache->Count(), capacity);
        QVERIFY(cache->Exists(album.Page(0)));
        QVERIFY(!cache->Exists(album.Page(1)));
        QCOMPARE(album.Holds(variant, 1), 0);
        QCOMPARE(cache->Desc(), QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('(')
                                    + QString::number(capacity) + QLatin1Char(')'));
        cache->ReleaseItems();
        cache.reset();
        QVERIFY(owners.isEmpty());
    }

    // A disabled cache, or one with no room, gives back every hold at once.
    void keepsNothingWhenDisabledOrWithoutRoom_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("capacity");
        QTest::newRow("never enabled") << false << 4;
        QTest::newRow("capacity 0") << true << 0;
        QTest::newRow("negative capacity") << true << -1;
    }
    void keepsNothingWhenDisabledOrWithoutRoom()
    {
        QFETCH(bool, enabled);
        QFETCH(int, capacity);
        Album album(2);
        CCacheImage cache(nullptr, capacity, QStringLiteral("Test"));
        cache.SetEnabled(enabled);
        cache.Dispose(album.Hand(Variant::Image, 0));
        cache.Dispose(album.Hand(Variant::Image, 1));
        QCOMPARE(album.log, (QStringList{QStringLiteral("A.img"), QStringLiteral("B.img")}));
        QCOMPARE(cache.Count(), 0);
    }

    // Objects a variant does not take are ignored, and the caller keeps its hold.
    void ignoresWhatItDoesNotTake()
    {
        Album album(1);
        TestPage* page = album.pages.front().get();
        page->HoldImage();
        page->HoldWidget();
        QObject stranger;
        // A picture whose page cannot give holds back is not taken either.
        FakePagePart orphan(IPagePart::ePicture, &stranger);

        CCacheImage images(nullptr, 4, QStringLiteral("Images"));
        CCacheWidget widgets(nullptr, 4, QStringLiteral("Widgets"));
        CCacheBoth both(nullptr, 4, QStringLiteral("Both"));
        for (CCache* cache : {static_cast<CCache*>(&images), static_cast<CCache*>(&widgets),
                              static_cast<CCache*>(&both)}) {
            cache->SetEnabled(true);
            cache->Dispose(nullptr);
            cache->Dispose(&stranger);
            cache->Dispose(&orphan);
        }
        images.Dispose(album.widgets.front().get());
        images.Dispose(page);
        widgets.Dispose(album.pictures.front().get());
        widgets.Dispose(page);
        both.Dispose(album.pictures.front().get());
        both.Dispose(album.widgets.front().get());

        QCOMPARE(album.log, QStringList());
        QCOMPARE(images.Count() + widgets.Count() + both.Count(), 0);
        QCOMPARE(page->m_Images.load(), 1);
        QCOMPARE(page->m_Widgets.load(), 1);
    }

    void capacityAndEnablingChangeWhatIsKept()
    {
        Album album(3);
        CCacheImage cache(nullptr, 3, QStringLiteral("Test"));
        cache.SetEnabled(true);
        for (int i = 0; i < 3; ++i)
            cache.Dispose(album.Hand(Variant::Image, i));

        // The two oldest go, oldest first.
        cache.setCapacity(1);
        QCOMPARE(album.log, (QStringList{QStringLiteral("A.img"), QStringLiteral("B.img")}));
        QCOMPARE(Entries(cache), QList<QObject*>{album.Page(2)});
        QCOMPARE(cache.Capacity(), 1);

        cache.setCapacity(3);
        cache.Dispose(album.Hand(Variant::Image, 0));
        cache.Dispose(album.Hand(Variant::Image, 1));
        album.log.clear();
        // Enabling an enabled cache changes nothing; disabling gives back
        // every hold, newest first, and then it keeps nothing.
        cache.SetEnabled(true);
        QCOMPARE(cache.Count(), 3);
        cache.SetEnabled(false);
        QCOMPARE(album.log, (QStringList{QStringLiteral("B.img"), QStringLiteral("A.img"), QStringLiteral("C.img")}));
        QCOMPARE(cache.Count(), 0);
        QVERIFY(!cache.IsEnabled());
        album.log.clear();
        cache.SetEnabled(false);
        QCOMPARE(album.log, QStringList());

        cache.SetEnabled(true);
        cache.Dispose(album.Hand(Variant::Image, 0));
        cache.setCapacity(0);
        QCOMPARE(album.log, QStringList{QStringLiteral("A.img")});
        QCOMPARE(cache.Count(), 0);
    }

    // Prune and Exists take the page itself or a part standing for it.
    void pruneAndExists()
    {
        Album album(2);
        CCacheWidget cache(nullptr, 4, QStringLiteral("Observer.WidgetCache"));
        cache.SetEnabled(true);
        cache.Dispose(album.Hand(Variant::Widget, 0));
        cache.Dispose(album.Hand(Variant::Widget, 1));

        QVERIFY(cache.Exists(album.Page(0)));
        QVERIFY(cache.Exists(album.widgets.front().get()));
        QVERIFY(!cache.Exists(album.pictures.front().get()));
        QVERIFY(!cache.Exists(nullptr));

        // As the flip observer calls it: with the page widget it sets up.
        cache.Prune(album.widgets.front().get());
        QCOMPARE(album.log, QStringList{QStringLiteral("A.wid")});
        QVERIFY(!cache.Exists(album.Page(0)));
        cache.Prune(album.Page(0));
        cache.Prune(album.pictures.at(1).get());
        QCOMPARE(album.log.size(), 1);

        cache.Prune(album.Page(1));
        QCOMPARE(album.log.last(), QStringLiteral("B.wid"));
        QCOMPARE(cache.Count(), 0);

        // A disabled cache prunes nothing (it keeps nothing either).
        CCacheBoth both(nullptr, 2, QStringLiteral("Both"));
        both.Prune(album.Page(0));
        QCOMPARE(album.log.size(), 2);
    }

    void describesItsPages()
    {
        Album album(3);
        CCacheImage cache(nullptr, 6, QStringLiteral("CacheDrawbook"));
        cache.SetEnabled(true);
        for (int i = 0; i < 3; ++i)
            cache.Dispose(album.Hand(Variant::Image, i));

        QCOMPARE(cache.Desc(), QStringLiteral("CacheDrawbook(3)"));
        QCOMPARE(cache.Desc(), QStringLiteral("CacheDrawbook(3)"));
        QCOMPARE(cache.Name(), QStringLiteral("CacheDrawbook"));
        QCOMPARE(cache.Info(), QStringLiteral("Img"));
        QCOMPARE(CCacheWidget(nullptr, 1, QString()).Info(), QStringLiteral("Wid"));
        QCOMPARE(CCacheBoth(nullptr, 1, QString()).Info(), QStringLiteral("WI"));
        QVERIFY(!cache.GetPage(3));
        QVERIFY(!cache.GetPage(-1));

        QListWidget list;
        list.addItem(QStringLiteral("New Item"));
        cache.Show(&list);
        QStringList lines;
        for (int i = 0; i < list.count(); ++i)
            lines << list.item(i)->text();
        QCOMPARE(lines, (QStringList{QStringLiteral("A form 1"), QStringLiteral("B form 1"),
                                     QStringLiteral("C form 1")}));
        cache.ReleaseItems();
    }

    // A cache enters its owner's list and leaves it when it goes; one that
    // goes while it still keeps pages gives their holds back.
    void ownerListAndDestruction()
    {
        QList<QObject*> owners;
        Album album(2);
        {
            CCacheImage drawbook(&owners, 6, QStringLiteral("CacheDrawbook"));
            CCacheWidget widgets(&owners, 4, QStringLiteral("Observer.WidgetCache"));
            QCOMPARE(owners, (QList<QObject*>{&drawbook, &widgets}));
            drawbook.SetEnabled(true);
            widgets.SetEnabled(true);
            drawbook.Dispose(album.Hand(Variant::Image, 0));
            widgets.Dispose(album.Hand(Variant::Widget, 1));
        }
        QVERIFY(owners.isEmpty());
        QCOMPARE(album.log, (QStringList{QStringLiteral("B.wid"), QStringLiteral("A.img")}));
    }

    // The GUI thread and the animation thread dispose pages into one cache at
    // the same time; every hold handed over is either kept or given back once.
    void disposingFromTwoThreads()
    {
        constexpr int kPages = 16;
        constexpr int kRounds = 4000;
        Album album(kPages, false);
        CCacheImage cache(nullptr, 6, QStringLiteral("CacheDrawbook"));
        cache.SetEnabled(true);

        // Hold taking is not what is tested: each side takes its holds on
        // pages of its own before it hands them over.
        auto dispose = [&cache, &album](int first) {
            for (int round = 0; round < kRounds; ++round) {
                const int i = first + round % (kPages / 2);
                album.pages.at(std::size_t(i))->HoldImage();
                cache.Dispose(album.pictures.at(std::size_t(i)).get());
                if (round % 97 == 0)
                    cache.Exists(album.Page(i));
            }
        };
        std::unique_ptr<QThread> animation(QThread::create(dispose, kPages / 2));
        animation->start();
        dispose(0);
        QVERIFY(animation->wait(QDeadlineTimer(kTimeoutMs)));

        QCOMPARE(cache.Count(), 6);
        int kept = 0;
        for (int i = 0; i < kPages; ++i) {
            const int holds = album.Holds(Variant::Image, i);
            QVERIFY2(holds == 0 || holds == 1, qPrintable(QString::number(holds)));
            QCOMPARE(holds == 1, cache.Exists(album.Page(i)));
            kept += holds;
        }
        QCOMPARE(kept, 6);
        cache.ReleaseItems();
    }
};

BREVADO_TEST_CLASS(TstPageCaches)
#include "tst_pagecaches.moc"
