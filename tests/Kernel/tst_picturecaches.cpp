#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <vector>

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "Kernel/CImageCache.h"
#include "Kernel/CThumbnailCache.h"

namespace {

using TestSupport::kTimeoutMs;

QString PoolPath(int i)
{
    return QStringLiteral("/album/picture%1.jpg").arg(i);
}

// A small picture whose colour tells which one it is.
QImage* Picture(int tag)
{
    auto* picture = new QImage(4, 4, QImage::Format_RGB32);
    picture->fill(QColor(tag % 256, tag / 256, 7));
    return picture;
}

int TagOf(const QImage& picture)
{
    const QColor colour = picture.pixelColor(0, 0);
    return colour.red() + colour.green() * 256;
}

QStringList PoolPaths()
{
    QStringList paths;
    for (const CThumbnailImage* entry : std::as_const(CThumbnailCache::m_ImageList))
        paths << entry->m_Path;
    return paths;
}

bool WritePicture(const QString& path, const QColor& colour)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "PNG");
}

} // namespace

// Checks that the background picture cache loads each path once and never
// keeps a failure, and that the thumbnail pool hands each picture back once,
// keeps at most its bound and lets the least recently parked picture go.
class TstPictureCaches : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CThumbnailCache::clear();
        CThumbnailCache::Init(200);
        CImageCache::DeleteCache();
    }
    void cleanup()
    {
        CThumbnailCache::clear();
        CThumbnailCache::Init(0);
        CImageCache::DeleteCache();
    }

    void backgroundLoadedOncePerPath()
    {
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QString path = sandbox.filePath(QStringLiteral("paper.png"));
        QVERIFY(WritePicture(path, Qt::red));

        QImage* first = CImageCache::getImage(path);
        QVERIFY(first);
        QCOMPARE(first->pixelColor(0, 0), QColor(Qt::red));
        // The file changes, the cached picture does not: it is not read again.
        QVERIFY(WritePicture(path, Qt::blue));
        QCOMPARE(CImageCache::getImage(path), first);
        QCOMPARE(first->pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(CImageCache::m_ImageList.size(), 1);

        // Paths are compared exactly.
        const QString other = sandbox.filePath(QStringLiteral("./paper.png"));
        QImage* second = CImageCache::getImage(other);
        QVERIFY(second && second != first);
        QCOMPARE(second->pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(CImageCache::m_ImageList.size(), 2);

        CImageCache::cache = new CImageCache;
        CImageCache::DeleteCache();
        QVERIFY(CImageCache::m_ImageList.isEmpty());
        QVERIFY(!CImageCache::cache);
    }

    void unreadableBackgroundTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("plain text, no picture");
    }
    void unreadableBackgroundTriedAgain()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QString path = sandbox.filePath(QStringLiteral("paper.png"));
        if (!content.isEmpty())
            QVERIFY(TestSupport::writeFile(path, content));

        QVERIFY(!CImageCache::getImage(path));
        QVERIFY(!CImageCache::getImage(path));
        QVERIFY(CImageCache::m_ImageList.isEmpty());
        QVERIFY(!CImageCache::getImage(QString()));

        QFile::remove(path);
        QVERIFY(WritePicture(path, Qt::green));
        QImage* loaded = CImageCache::getImage(path);
        QVERIFY(loaded);
        QCOMPARE(loaded->pixelColor(0, 0), QColor(Qt::green));
    }

    // Pages on several threads ask for the same new background at once: all
    // get the one picture, and one entry is kept.
    void backgroundSharedAcrossThreads()
    {
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        const QString path = sandbox.filePath(QStringLiteral("paper.png"));
        QVERIFY(WritePicture(path, Qt::yellow));

        constexpr int kThreads = 4;
        std::vector<QImage*> answers(kThreads, nullptr);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back(QThread::create([&answers, path, i] {
                answers[std::size_t(i)] = CImageCache::getImage(path);
            }));
            threads.back()->start();
        }
        for (auto& thread : threads)
            QVERIFY(thread->wait(QDeadlineTimer(kTimeoutMs)));
        QCOMPARE(CImageCache::m_ImageList.size(), 1);
        for (QImage* answer : answers)
            QCOMPARE(answer, CImageCache::m_ImageList.front()->m_Picture.get());
    }

    void thumbnailHandedBackOnce()
    {
        QImage* picture = Picture(1);
        CThumbnailCache::setImage(PoolPath(1), picture);
        QVERIFY(!CThumbnailCache::getImage(PoolPath(1).toUpper()));

        std::unique_ptr<QImage> taken(CThumbnailCache::getImage(PoolPath(1)));
        QCOMPARE(taken.get(), picture);
        QVERIFY(!CThumbnailCache::getImage(PoolPath(1)));
        QVERIFY(CThumbnailCache::m_ImageList.isEmpty());
    }

    // Parking under a path already parked replaces (and deletes) the older
    // picture; a null picture only forgets the path.
    void parkingReplacesAndForgets()
    {
        CThumbnailCache::setImage(PoolPath(1), Picture(1));
        CThumbnailCache::setImage(PoolPath(2), Picture(2));
        CThumbnailCache::setImage(PoolPath(1), Picture(11));
        QCOMPARE(PoolPaths(), (QStringList{PoolPath(2), PoolPath(1)}));

        CThumbnailCache::setImage(PoolPath(2), nullptr);
        CThumbnailCache::setImage(PoolPath(3), nullptr);
        QCOMPARE(PoolPaths(), QStringList{PoolPath(1)});

        std::unique_ptr<QImage> taken(CThumbnailCache::getImage(PoolPath(1)));
        QVERIFY(taken);
        QCOMPARE(TagOf(*taken), 11);
    }

    // The pool keeps at most its bound and lets the least recently parked
    // picture go; taking a picture back and parking it again makes it the
    // newest.
    void boundKeepsTheMostRecent_data()
    {
        QTest::addColumn<int>("bound");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("start-up bound 200") << 200;
    }
    void boundKeepsTheMostRecent()
    {
        QFETCH(int, bound);
        CThumbnailCache::Init(bound);
        for (int i = 0; i <= bound; ++i)
            CThumbnailCache::setImage(PoolPath(i), Picture(i));
        QCOMPARE(CThumbnailCache::m_ImageList.size(), bound);
        QCOMPARE(PoolPaths().first(), PoolPath(1));
        QCOMPARE(PoolPaths().last(), PoolPath(bound));
        QVERIFY(!CThumbnailCache::getImage(PoolPath(0)));

        // Thumbnail 1 is taken back and parked again: now it is the newest, so
        // the next new picture lets 2 go (when the bound leaves room for both).
        std::unique_ptr<QImage> taken(CThumbnailCache::getImage(PoolPath(1)));
        QVERIFY(taken);
        QCOMPARE(TagOf(*taken), 1);
        CThumbnailCache::setImage(PoolPath(1), taken.release());
        CThumbnailCache::setImage(PoolPath(bound + 1), Picture(bound + 1));
        QCOMPARE(CThumbnailCache::m_ImageList.size(), bound);
        QCOMPARE(PoolPaths().last(), PoolPath(bound + 1));
        if (bound >= 2) {
            QVERIFY(PoolPaths().contains(PoolPath(1)));
            QVERIFY(!PoolPaths().contains(PoolPath(2)));
        }

        // A pool that went beyond its bound (the bound was lowered) comes
        // back to it with the next picture.
        CThumbnailCache::Init(1);
        CThumbnailCache::setImage(PoolPath(-1), Picture(0));
        QCOMPARE(PoolPaths(), QStringList{PoolPath(-1)});
    }

    // Before Init, or with a bound of 0, nothing is parked; the picture is
    // deleted at once, not leaked.
    void noBoundParksNothing()
    {
        CThumbnailCache::Init(0);
        CThumbnailCache::setImage(PoolPath(1), Picture(1));
        QVERIFY(CThumbnailCache::m_ImageList.isEmpty());
        QVERIFY(!CThumbnailCache::getImage(PoolPath(1)));
    }

    void clearDeletesEverything()
    {
        for (int i = 0; i < 5; ++i)
            CThumbnailCache::setImage(PoolPath(i), Picture(i));
        CThumbnailCache::clear();
        QVERIFY(CThumbnailCache::m_ImageList.isEmpty());
        QVERIFY(!CThumbnailCache::getImage(PoolPath(4)));
        CThumbnailCache::clear();
    }
};

BREVADO_TEST_CLASS(TstPictureCaches)
#include "tst_picturecaches.moc"
