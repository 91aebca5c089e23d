#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "Kernel/CImageCache.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CPageImage.h"
#include "model/CGeometry.h"
#include "testsupport/TestSupport.h"
#include "testsupport/OddFiles.h"
#include "testsupport/Pixels.h"

namespace {

using TestSupport::StoredPixel;

constexpr quint32 kWhiteKey = 0x00FFFFFFu;
// Written over a picture to see whether it is drawn again.
constexpr quint32 kMarker = 0xFF010203u;

bool closeTo(quint32 actual, quint32 expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFFu);
        const int e = static_cast<int>((expected >> shift) & 0xFFu);
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

// The first pixel that is not value, as "x,y=value", or empty when all are.
QString firstPixelOtherThan(const QImage& image, quint32 value)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (StoredPixel(image, x, y) != value)
                return QStringLiteral("%1,%2=%3").arg(x).arg(y).arg(StoredPixel(image, x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

// A book whose pages are 40 x 30 and whose centerfold is 81 wide.
CGeometry bookOf(int pageWidth, int pageHeight, int centerfoldWidth)
{
    CGeometry g;
    g.m_PageWidth = pageWidth;
    g.m_PageHeight = pageHeight;
    g.m_BookSpan = centerfoldWidth;
    return g;
}

QStringList keyOf(const QString& path, const QString& centerfold, const QString& tiled,
                  const QString& colour)
{
    return QStringList{path, centerfold, tiled, colour};
}

QString builtIn(const char* name)
{
    return MakeFullPath(QString::fromLatin1(name), QDir::currentPath());
}

CPageBackground* take(CPageBackgroundMgr& pool, QStringList key)
{
    return static_cast<CPageBackground*>(pool.SetValue(nullptr, true, key));
}

// A picture that compresses like a photo: a smooth gradient in each channel
// and a little noise. With stripes > 0, vertical stripes of that many pixels
// alternate over it: a fine texture that a coarse reduction turns into moire.
QImage photoLike(const QSize& size, int stripes)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = int((noise >> 16) % 17) - 8;
            int red = 255 * x / size.width() + n;
            const int green = 255 * y / size.height() + n;
            const int blue = 128 + int(90 * std::sin(x * 0.02 + y * 0.03)) + n;
            if (stripes > 0 && (x / stripes) % 2 == 1)
                red = 255 - red;
            row[x] = qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
        }
    }
    return image;
}

// A JPEG's bytes with an Exif block that tags the picture as turned 90
// degrees clockwise.
QByteArray withRotationTag(const QByteArray& jpeg)
{
    // "Exif\0\0", a little-endian TIFF header, one directory entry:
    // orientation (0x0112), a short, one value, 6; no next directory.
    const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0"
                                       "\x06\0\0\0\0\0\0\0", 32);
    QByteArray segment("\xFF\xE1", 2);
    const int length = exif.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return QByteArray(jpeg).insert(2, segment);
}

// The largest and the mean difference of any colour channel.
struct Difference
{
    int largest = 0;
    double mean = 0;
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference d;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const quint32 p = StoredPixel(a, x, y);
            const quint32 q = StoredPixel(b, x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int channel = std::abs(int((p >> shift) & 0xFFu) - int((q >> shift) & 0xFFu));
                d.largest = std::max(d.largest, channel);
                sum += channel;
            }
        }
    }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

bool isCached(const QString& path)
{
    return std::any_of(CImageCache::m_ImageList.cbegin(), CImageCache::m_ImageList.cend(),
                       [&path](const CImage* entry) { return entry->m_Path == path; });
}

} // namespace

class TstPageBackgrounds : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void builtInDefaults();
    void keyMatching_data();
    void keyMatching();
    void equalSettingsShareOneBackground();
    void lastHolderFreesBackground();
    void pageKeySharesDefault();
    void handOverToSameChangesNothing();
    void settingDefaults_data();
    void settingDefaults();
    void resetDefaultsPutsBuiltInsBack();
    void sizesFollowTheBook();
    void colourFillsPage();
    void missingTextureIsWhite_data();
    void missingTextureIsWhite();
    void oddTextureIsWhite_data();
    void oddTextureIsWhite();
    void tiledTextureRepeatsFromOrigin();
    void stretchedTextureFillsPage();
    void stretchedLooksLikeSmoothScale_data();
    void stretchedLooksLikeSmoothScale();
    void onlyTiledTexturesAreCached();
    void preparedOnceUntilOutOfDate();
    void preparedOnWorkerThread();
    void poolGoesWhileDefaultHeld();
    void poolGoesWhileBackgroundHeld();

private:
    // A texture file in the sandbox, written from the given pixels.
    QString writeTexture(const QString& name, const QImage& image);

    std::unique_ptr<QTemporaryDir> m_Sandbox;
};

void TstPageBackgrounds::init()
{
    m_Sandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Sandbox->isValid());
}

void TstPageBackgrounds::cleanupTestCase()
{
    // The picture cache keeps every texture until the program ends.
    CImageCache::DeleteCache();
}

QString TstPageBackgrounds::writeTexture(const QString& name, const QImage& image)
{
    const QString path = m_Sandbox->filePath(name);
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

void TstPageBackgrounds::builtInDefaults()
{
    CPageBackgroundMgr pool;
    QCOMPARE(pool.size(), 3);
    QCOMPARE(pool.at(0), pool.m_LeftDefault);
    QCOMPARE(pool.at(1), pool.m_RightDefault);
    QCOMPARE(pool.at(2), pool.m_CenterfoldDefault);

    QCOMPARE(pool.m_LeftDefault->m_ImagePath, builtIn("System/LeftPage.jpg"));
    QCOMPARE(pool.m_RightDefault->m_ImagePath, builtIn("System/RightPage.jpg"));
    QCOMPARE(pool.m_CenterfoldDefault->m_ImagePath, builtIn("System/CenterfoldPage.jpg"));
    QVERIFY(!pool.m_LeftDefault->m_Centerfold);
    QVERIFY(!pool.m_RightDefault->m_Centerfold);
    QVERIFY(pool.m_CenterfoldDefault->m_Centerfold);
    for (CPageBackground* d : {pool.m_LeftDefault, pool.m_RightDefault, pool.m_CenterfoldDefault}) {
        QCOMPARE(d->m_RefCount, 1000);
        QCOMPARE(d->m_Color, 2);
        QVERIFY(!d->m_Tiled);
        QVERIFY(!d->m_AutoRelease);
        QVERIFY(!d->m_Prepared);
        QVERIFY(d->m_Image == nullptr);
    }
    QCOMPARE(pool.m_LeftDefault->m_Generation, 50000);
    QCOMPARE(pool.m_RightDefault->m_Generation, 100000);
    QCOMPARE(pool.m_CenterfoldDefault->m_Generation, 150000);

    QCOMPARE(pool.DefaultBkgnd(true, true), pool.m_CenterfoldDefault);
    QCOMPARE(pool.DefaultBkgnd(false, true), pool.m_LeftDefault);
    QCOMPARE(pool.DefaultBkgnd(false, false), pool.m_RightDefault);
}

void TstPageBackgrounds::keyMatching_data()
{
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<bool>("matches");

    // The background is [/a/Tex.jpg, no centerfold, not tiled, no colour].
    const QString path = QStringLiteral("/a/Tex.jpg");
    QTest::newRow("same settings, NOTACOLOR") << keyOf(path, "FALSE", "FALSE", "NOTACOLOR") << true;
    QTest::newRow("2 is no colour") << keyOf(path, "FALSE", "FALSE", "2") << true;
    QTest::newRow("any text but TRUE is false") << keyOf(path, "yes", "true", "2") << true;
    QTest::newRow("path in another case") << keyOf("/a/tex.jpg", "FALSE", "FALSE", "2") << false;
    QTest::newRow("centerfold") << keyOf(path, "TRUE", "FALSE", "2") << false;
    QTest::newRow("tiled") << keyOf(path, "FALSE", "TRUE", "2") << false;
    QTest::newRow("a colour") << keyOf(path, "FALSE", "FALSE", "0") << false;
    QTest::newRow("no number reads as colour 0") << keyOf(path, "FALSE", "FALSE", "blue") << false;
    QTest::newRow("key too short") << QStringList{path} << false;
}

void TstPageBackgrounds::keyMatching()
{
    QFETCH(QStringList, key);
    QFETCH(bool, matches);

    CPageBackgroundMgr pool;
    CPageBackground background(&pool, true, QStringLiteral("/a/Tex.jpg"), false, false, 2);
    QCOMPARE(pool.Matches(&background, key), matches);

    // A text that is no number is the colour 0.
    CPageBackground black(&pool, true, QStringLiteral("/a/Tex.jpg"), false, false, 0);
    QStringList wordKey = keyOf(QStringLiteral("/a/Tex.jpg"), "FALSE", "FALSE", "blue");
    QVERIFY(pool.Matches(&black, wordKey));
}

void TstPageBackgrounds::equalSettingsShareOneBackground()
{
    CPageBackgroundMgr pool;
    const QString path = QStringLiteral("/pictures/Paper.jpg");
    CPageBackground* first = take(pool, keyOf(path, "FALSE", "TRUE", "2"));
    CPageBackground* second = take(pool, keyOf(path, "FALSE", "TRUE", "2"));
    QVERIFY(first != nullptr);
    QCOMPARE(second, first);
    // The pool's reference and one for each holder.
    QCOMPARE(first->m_RefCount, 3);
    QVERIFY(first->m_AutoRelease);
    QVERIFY(first->m_Tiled);
    QCOMPARE(first->m_Color, 2);
    QCOMPARE(first->m_Manager, &pool);
    QCOMPARE(pool.size(), 4);

    CPageBackground* otherCase = take(pool, keyOf(QStringLiteral("/pictures/paper.jpg"), "FALSE", "TRUE", "2"));
    QVERIFY(otherCase != first);
    QCOMPARE(pool.size(), 5);

    // Add finds without taking a reference.
    QStringList key = keyOf(path, "FALSE", "TRUE", "2");
    QCOMPARE(pool.Add(false, key), first);
    QCOMPARE(first->m_RefCount, 3);

    first->SafeRelease();
    second->SafeRelease();
    otherCase->SafeRelease();
    QCOMPARE(pool.size(), 3);
}

void TstPageBackgrounds::lastHolderFreesBackground()
{
    CPageBackgroundMgr pool;
    CPageBackground* background = take(pool, keyOf(QStringLiteral("/p/a.png"), "FALSE", "FALSE", "255"));
    QCOMPARE(background->m_RefCount, 2);

    // Changing to other settings moves the reference; the old background,
    // left with the pool's reference only, leaves the pool and is deleted
    // (the sanitizer reports a leak otherwise).
    QStringList otherKey = keyOf(QStringLiteral("/p/a.png"), "FALSE", "FALSE", "0");
    auto* next = static_cast<CPageBackground*>(pool.SetValue(background, true, otherKey));
    QVERIFY(next != background);
    QCOMPARE(pool.size(), 4);
    QVERIFY(!pool.contains(background));
    QCOMPARE(next->m_RefCount, 2);

    // A background made without auto-release stays with the pool's reference.
    QStringList keptKey = keyOf(QStringLiteral("/p/kept.png"), "FALSE", "FALSE", "2");
    auto* kept = static_cast<CPageBackground*>(pool.SetValue(nullptr, false, keptKey));
    pool.SetValue(kept, nullptr);
    QVERIFY(pool.contains(kept));
    QCOMPARE(kept->m_RefCount, 1);

    // Releasing with a null next.
    QCOMPARE(pool.SetValue(next, nullptr), nullptr);
    QVERIFY(!pool.contains(next));
    QCOMPARE(pool.size(), 4);
}

void TstPageBackgrounds::pageKeySharesDefault()
{
    CPageBackgroundMgr pool;
    // A page writes its colour as a number: 2 for none.
    CPageBackground* left = take(pool, keyOf(builtIn("System/LeftPage.jpg"), "FALSE", "FALSE", "2"));
    QCOMPARE(left, pool.m_LeftDefault);
    CPageBackground* centerfold =
        take(pool, keyOf(builtIn("System/CenterfoldPage.jpg"), "TRUE", "FALSE", "2"));
    QCOMPARE(centerfold, pool.m_CenterfoldDefault);
    QCOMPARE(pool.m_LeftDefault->m_RefCount, 1001);

    // Giving the default back never takes it out of the pool.
    left->SafeRelease();
    centerfold->SafeRelease();
    QCOMPARE(pool.m_LeftDefault->m_RefCount, 1000);
    QCOMPARE(pool.size(), 3);
    QVERIFY(pool.contains(pool.m_LeftDefault));
    QVERIFY(pool.contains(pool.m_CenterfoldDefault));
}

void TstPageBackgrounds::handOverToSameChangesNothing()
{
    CPageBackgroundMgr pool;
    CPageBackground* background = take(pool, keyOf(QStringLiteral("/x.png"), "FALSE", "FALSE", "7"));
    QCOMPARE(pool.SetValue(background, background), background);
    QCOMPARE(background->m_RefCount, 2);

    QStringList sameKey = keyOf(QStringLiteral("/x.png"), "FALSE", "FALSE", "7");
    QCOMPARE(pool.SetValue(background, true, sameKey), background);
    QCOMPARE(background->m_RefCount, 2);
    QCOMPARE(pool.SetValue(nullptr, nullptr), nullptr);

    background->SafeRelease();
    QCOMPARE(pool.size(), 3);
}

void TstPageBackgrounds::settingDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("settingsTaken");

    QTest::newRow("no texture, no colour: kept") << QString() << true << 2 << false;
    QTest::newRow("a texture") << QStringLiteral("/t/Wood.jpg") << true << 2 << true;
    QTest::newRow("a colour without texture") << QString() << false << 0x00FF8040 << true;
}

void TstPageBackgrounds::settingDefaults()
{
    QFETCH(QString, path);
    QFETCH(bool, tiled);
    QFETCH(int, colour);
    QFETCH(bool, settingsTaken);

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(20, 10, 41);
    pool.ChangeSize(&g);
    struct Setter {
        void (CPageBackgroundMgr::*set)(const QString&, bool, bool, int);
        CPageBackground* background;
    };
    const Setter setters[] = {{&CPageBackgroundMgr::SetDefaultLeftBackground, pool.m_LeftDefault},
                              {&CPageBackgroundMgr::SetDefaultRightBackground, pool.m_RightDefault},
                              {&CPageBackgroundMgr::SetDefaultCenterBackground, pool.m_CenterfoldDefault}};
    for (const Setter& setter : setters) {
        CPageBackground* d = setter.background;
        d->PrepareImage();
        QVERIFY(d->m_Prepared);
        const QString oldPath = d->m_ImagePath;
        const bool oldCenterfold = d->m_Centerfold;
        const int oldGeneration = d->m_Generation;

        // The centerfold argument is not used.
        (pool.*setter.set)(path, !oldCenterfold, tiled, colour);

        QCOMPARE(d->m_Generation, oldGeneration + 1);
        QVERIFY(!d->m_Prepared);
        QCOMPARE(d->m_Centerfold, oldCenterfold);
        QCOMPARE(d->m_ImagePath, settingsTaken ? path : oldPath);
        QCOMPARE(d->m_Tiled, settingsTaken ? tiled : false);
        QCOMPARE(d->m_Color, settingsTaken ? colour : 2);
    }
    // The defaults keep their places; nothing new enters the pool.
    QCOMPARE(pool.size(), 3);
}

void TstPageBackgrounds::resetDefaultsPutsBuiltInsBack()
{
    CPageBackgroundMgr pool;
    pool.SetDefaultLeftBackground(QStringLiteral("/t/a.jpg"), false, true, 2);
    pool.SetDefaultRightBackground(QString(), false, false, 12345);
    pool.SetDefaultCenterBackground(QStringLiteral("/t/c.jpg"), true, true, 2);
    const int leftGeneration = pool.m_LeftDefault->m_Generation;

    pool.ResetDefaultBackground();
    QCOMPARE(pool.m_LeftDefault->m_ImagePath, builtIn("System/LeftPage.jpg"));
    QCOMPARE(pool.m_RightDefault->m_ImagePath, builtIn("System/RightPage.jpg"));
    QCOMPARE(pool.m_CenterfoldDefault->m_ImagePath, builtIn("System/CenterfoldPage.jpg"));
    for (CPageBackground* d : {pool.m_LeftDefault, pool.m_RightDefault, pool.m_CenterfoldDefault}) {
        QVERIFY(!d->m_Tiled);
        QCOMPARE(d->m_Color, 2);
        QVERIFY(!d->m_Prepared);
    }
    QCOMPARE(pool.m_LeftDefault->m_Generation, leftGeneration + 1);

    // ResetBackground only asks for new pictures.
    pool.ResetBackground();
    QCOMPARE(pool.m_LeftDefault->m_Generation, leftGeneration + 2);
    // Each had one change and the reset before.
    QCOMPARE(pool.m_RightDefault->m_Generation, 100003);
    QCOMPARE(pool.m_CenterfoldDefault->m_Generation, 150003);
}

void TstPageBackgrounds::sizesFollowTheBook()
{
    CPageBackgroundMgr pool;
    QCOMPARE(pool.m_PageWidth, 0);
    QCOMPARE(pool.m_PageHeight, 0);
    QCOMPARE(pool.m_CenterfoldWidth, 0);

    CGeometry g = bookOf(40, 30, 81);
    pool.ChangeSize(&g);
    QCOMPARE(pool.m_PageWidth, 40);
    QCOMPARE(pool.m_PageHeight, 30);
    QCOMPARE(pool.m_CenterfoldWidth, 81);

    QCOMPARE(pool.DefaultImage(false, true)->GetImage()->size(), QSize(40, 30));
    QCOMPARE(pool.DefaultImage(false, false)->GetImage()->size(), QSize(40, 30));
    QCOMPARE(pool.DefaultImage(true, false)->GetImage()->size(), QSize(81, 30));
    CPageBackground* own = take(pool, keyOf(QStringLiteral("/none.png"), "TRUE", "FALSE", "99"));
    own->PrepareImage();
    QCOMPARE(own->m_Image->GetImage()->size(), QSize(81, 30));

    // A size that still fits keeps the pictures; another one makes them out
    // of date, and the next use rebuilds them at the new size.
    CGeometry same = bookOf(40, 30, 81);
    pool.ChangeSize(&same);
    QVERIFY(pool.m_LeftDefault->m_Prepared);
    QVERIFY(own->m_Prepared);
    CGeometry taller = bookOf(40, 35, 81);
    pool.ChangeSize(&taller);
    QVERIFY(!pool.m_LeftDefault->m_Prepared);
    QVERIFY(!own->m_Prepared);
    QVERIFY(!pool.m_CenterfoldDefault->m_Prepared);
    QCOMPARE(pool.DefaultImage(false, true)->GetImage()->size(), QSize(40, 35));
    own->SafeRelease();
}

void TstPageBackgrounds::colourFillsPage()
{
    CPageBackgroundMgr pool;
    CGeometry g = bookOf(24, 16, 49);
    pool.ChangeSize(&g);
    const int colour = static_cast<int>(0xFF336699u);
    pool.SetDefaultRightBackground(QString(), false, false, colour);

    CPageImage* image = pool.DefaultImage(false, false);
    QCOMPARE(image->GetImage()->size(), QSize(24, 16));
    QCOMPARE(firstPixelOtherThan(*image->GetImage(), 0xFF336699u), QString());
    QVERIFY(image->m_Page == nullptr);

    // A page's own colour, with no alpha byte, is stored as given too.
    CPageBackground* own = take(pool, keyOf(QString(), "TRUE", "FALSE", QString::number(0x00102030)));
    own->PrepareImage();
    QCOMPARE(own->m_Image->GetImage()->size(), QSize(49, 16));
    QCOMPARE(firstPixelOtherThan(*own->m_Image->GetImage(), 0x00102030u), QString());
    own->SafeRelease();
}

void TstPageBackgrounds::missingTextureIsWhite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("tiled");

    QTest::newRow("missing, tiled") << "missing.jpg" << QByteArray() << "TRUE";
    QTest::newRow("missing, stretched") << "missing.jpg" << QByteArray() << "FALSE";
    QTest::newRow("no path, stretched") << QString() << QByteArray() << "FALSE";
    QTest::newRow("not a picture, stretched") << "text.jpg" << QByteArray("no picture here") << "FALSE";
    QTest::newRow("only a JPEG header, stretched")
        << "header.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) << "FALSE";
}

void TstPageBackgrounds::missingTextureIsWhite()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, tiled);

    const QString path = name.isEmpty() ? QString() : m_Sandbox->filePath(name);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    CPageBackgroundMgr pool;
    CGeometry g = bookOf(20, 12, 41);
    pool.ChangeSize(&g);
    CPageBackground* own = take(pool, keyOf(path, "FALSE", tiled, "2"));
    own->PrepareImage();
    QCOMPARE(own->m_Image->GetImage()->size(), QSize(20, 12));
    QCOMPARE(firstPixelOtherThan(*own->m_Image->GetImage(), kWhiteKey), QString());
    QVERIFY(own->m_Prepared);
    own->SafeRelease();
}

void TstPageBackgrounds::oddTextureIsWhite_data()
{
    QTest::addColumn<TestSupport::OddFile>("odd");
    QTest::addColumn<QString>("tiled");
    const TestSupport::OddFile odds[] = {TestSupport::OddFile::Fifo, TestSupport::OddFile::ZeroLink,
                                         TestSupport::OddFile::OverCap, TestSupport::OddFile::Folder,
                                         TestSupport::OddFile::DanglingLink};
    const char* oddNames[] = {"fifo", "link to /dev/zero", "over the cap", "folder", "dangling link"};
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("%s, tiled", oddNames[i]) << odds[i] << "TRUE";
        QTest::addRow("%s, stretched", oddNames[i]) << odds[i] << "FALSE";
    }
}

// A texture that is no regular file within the texture cap paints the page
// white, as a missing one, without waiting for it.
void TstPageBackgrounds::oddTextureIsWhite()
{
    QFETCH(TestSupport::OddFile, odd);
    QFETCH(QString, tiled);
    const QString path = m_Sandbox->filePath(QStringLiteral("texture.png"));
    QVERIFY(TestSupport::makeOddFile(path, odd, kTextureCap));
    TestSupport::FifoWatchdog watchdog(m_Sandbox->path());

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(20, 12, 41);
    pool.ChangeSize(&g);
    CPageBackground* own = take(pool, keyOf(path, "FALSE", tiled, "2"));
    const qint64 took = TestSupport::timeOf([own] { own->PrepareImage(); });
    QVERIFY2(took < TestSupport::kAnswerMs, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    QVERIFY(!watchdog.Freed());
    QCOMPARE(own->m_Image->GetImage()->size(), QSize(20, 12));
    QCOMPARE(firstPixelOtherThan(*own->m_Image->GetImage(), kWhiteKey), QString());
    own->SafeRelease();
}

void TstPageBackgrounds::tiledTextureRepeatsFromOrigin()
{
    // A 3 x 2 texture with six different pixels.
    QImage texture(3, 2, QImage::Format_RGB32);
    const quint32 colours[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                   {0xFF101010u, 0xFF808080u, 0xFFF0F0F0u}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            texture.setPixel(x, y, colours[y][x]);
    const QString path = writeTexture(QStringLiteral("tile.png"), texture);
    QVERIFY(!path.isEmpty());

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(10, 7, 21);
    pool.ChangeSize(&g);
    pool.SetDefaultLeftBackground(path, false, true, 2);
    const QImage& page = *pool.DefaultImage(false, true)->GetImage();
    QCOMPARE(page.size(), QSize(10, 7));
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (StoredPixel(page, x, y) != colours[y % 2][x % 3])
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TstPageBackgrounds::stretchedTextureFillsPage()
{
    // Four quadrants of 2 x 2 pixels, stretched to 40 x 20: each quadrant of
    // the page shows its colour away from the seams.
    QImage texture(4, 4, QImage::Format_RGB32);
    const quint32 topLeft = 0xFFFF0000u, topRight = 0xFF00FF00u;
    const quint32 bottomLeft = 0xFF0000FFu, bottomRight = 0xFFFFFF00u;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture.setPixel(x, y, y < 2 ? (x < 2 ? topLeft : topRight) : (x < 2 ? bottomLeft : bottomRight));
    const QString path = writeTexture(QStringLiteral("quarters.png"), texture);
    QVERIFY(!path.isEmpty());

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(40, 20, 81);
    pool.ChangeSize(&g);
    CPageBackground* own = take(pool, keyOf(path, "FALSE", "FALSE", "2"));
    own->PrepareImage();
    const QImage& page = *own->m_Image->GetImage();
    QCOMPARE(page.size(), QSize(40, 20));
    QVERIFY(closeTo(StoredPixel(page, 2, 2), topLeft, 8));
    QVERIFY(closeTo(StoredPixel(page, 37, 2), topRight, 8));
    QVERIFY(closeTo(StoredPixel(page, 2, 17), bottomLeft, 8));
    QVERIFY(closeTo(StoredPixel(page, 37, 17), bottomRight, 8));
    // Stretched, not tiled: the texture's own size does not repeat.
    QVERIFY(closeTo(StoredPixel(page, 6, 6), topLeft, 8));
    own->SafeRelease();
}

void TstPageBackgrounds::stretchedLooksLikeSmoothScale_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("texture");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("stripes");
    QTest::addColumn<bool>("rotationTag");

    // A JPEG is decoded reduced (to a half, a quarter or an eighth) when that
    // still leaves twice the page size.
    QTest::newRow("JPEG reduced to a quarter") << QByteArray("JPEG") << QSize(800, 600) << QSize(90, 60) << 0 << false;
    QTest::newRow("JPEG reduced to an eighth") << QByteArray("JPEG") << QSize(1200, 900) << QSize(70, 50) << 0 << false;
    QTest::newRow("JPEG reduced to a half, other aspect")
        << QByteArray("JPEG") << QSize(1000, 300) << QSize(100, 60) << 0 << false;
    QTest::newRow("JPEG of odd size") << QByteArray("JPEG") << QSize(803, 605) << QSize(90, 60) << 0 << false;
    QTest::newRow("JPEG too small to reduce") << QByteArray("JPEG") << QSize(150, 100) << QSize(90, 60) << 0 << false;
    QTest::newRow("JPEG smaller than the page") << QByteArray("JPEG") << QSize(40, 30) << QSize(90, 60) << 0 << false;
    // Stripes a few pixels wide: reduced right down to the page size while
    // decoding, they turn into moire.
    QTest::newRow("JPEG of a fine texture, a quarter")
        << QByteArray("JPEG") << QSize(800, 600) << QSize(90, 60) << 6 << false;
    QTest::newRow("JPEG of a fine texture, a half")
        << QByteArray("JPEG") << QSize(800, 600) << QSize(180, 120) << 5 << false;
    QTest::newRow("JPEG tagged as turned") << QByteArray("JPEG") << QSize(800, 600) << QSize(90, 60) << 0 << true;
    QTest::newRow("PNG") << QByteArray("PNG") << QSize(800, 600) << QSize(90, 60) << 0 << false;
}

void TstPageBackgrounds::stretchedLooksLikeSmoothScale()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, texture);
    QFETCH(QSize, page);
    QFETCH(int, stripes);
    QFETCH(bool, rotationTag);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(photoLike(texture, stripes).save(&buffer, format.constData(), 90));
    }
    if (rotationTag)
        bytes = withRotationTag(bytes);
    const QString path = m_Sandbox->filePath(QStringLiteral("texture.%1").arg(QString::fromLatin1(format).toLower()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    if (rotationTag) {
        QImageReader tagged(path);
        QCOMPARE(tagged.transformation(), QImageIOHandler::TransformationRotate90);
    }

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(page.width(), page.height(), 2 * page.width() + 1);
    pool.ChangeSize(&g);
    CPageBackground* own = take(pool, keyOf(path, "FALSE", "FALSE", "2"));
    own->PrepareImage();
    const QImage& prepared = *own->m_Image->GetImage();
    QCOMPARE(prepared.size(), page);

    // What a smooth scale of the whole picture, as it loads, gives.
    const QImage whole(path);
    QCOMPARE(whole.size(), texture);
    const QImage expected =
        whole.scaled(page, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(prepared.format());
    const Difference d = differenceOf(prepared, expected);
    // A fine texture sits near the limit of what the page can show, where any
    // two good filters differ most.
    const int largestAllowed = stripes > 0 ? 24 : 16;
    const double meanAllowed = stripes > 0 ? 2.5 : 1.5;
    QVERIFY2(d.largest <= largestAllowed && d.mean <= meanAllowed,
             qPrintable(QStringLiteral("largest %1, mean %2").arg(d.largest).arg(d.mean)));
    own->SafeRelease();
}

void TstPageBackgrounds::onlyTiledTexturesAreCached()
{
    // A stretched texture is kept only as the prepared page picture; a tile
    // is drawn at its own size and shared through the picture cache.
    const QString stretched = writeTexture(QStringLiteral("stretched.png"), photoLike(QSize(64, 48), 0));
    const QString tiled = writeTexture(QStringLiteral("tiled.png"), photoLike(QSize(8, 6), 0));
    QVERIFY(!stretched.isEmpty() && !tiled.isEmpty());

    CPageBackgroundMgr pool;
    CGeometry g = bookOf(32, 24, 65);
    pool.ChangeSize(&g);
    CPageBackground* stretchedBackground = take(pool, keyOf(stretched, "FALSE", "FALSE", "2"));
    CPageBackground* tiledBackground = take(pool, keyOf(tiled, "FALSE", "TRUE", "2"));
    stretchedBackground->PrepareImage();
    tiledBackground->PrepareImage();

    QVERIFY(!isCached(stretched));
    QVERIFY(isCached(tiled));
    // Both were drawn from their files, not left white.
    QVERIFY(!firstPixelOtherThan(*stretchedBackground->m_Image->GetImage(), kWhiteKey).isEmpty());
    QCOMPARE(StoredPixel(*tiledBackground->m_Image->GetImage(), 8, 6),
             StoredPixel(*tiledBackground->m_Image->GetImage(), 0, 0));

    // Drawn again at another size, the stretched one is read again, still
    // without the cache.
    CGeometry larger = bookOf(48, 36, 97);
    pool.ChangeSize(&larger);
    stretchedBackground->PrepareImage();
    QCOMPARE(stretchedBackground->m_Image->GetImage()->size(), QSize(48, 36));
    QVERIFY(!isCached(stretched));

    stretchedBackground->SafeRelease();
    tiledBackground->SafeRelease();
}

void TstPageBackgrounds::preparedOnceUntilOutOfDate()
{
    CPageBackgroundMgr pool;
    CGeometry g = bookOf(12, 8, 25);
    pool.ChangeSize(&g);
    pool.SetDefaultLeftBackground(QString(), false, false, 0x00AA0000);
    CPageImage* image = pool.DefaultImage(false, true);

    // Up to date: the picture is left as it is.
    image->GetImage()->fill(kMarker);
    QCOMPARE(pool.DefaultImage(false, true), image);
    QCOMPARE(StoredPixel(*image->GetImage(), 0, 0), kMarker);

    // A new setting rebuilds it in place.
    pool.SetDefaultLeftBackground(QString(), false, false, 0x0000BB00);
    QCOMPARE(pool.DefaultImage(false, true), image);
    QCOMPARE(firstPixelOtherThan(*image->GetImage(), 0x0000BB00u), QString());

    // A picture whose size no longer fits the pool is rebuilt even when the
    // book did not tell it.
    image->Resize(30, 30, false);
    pool.DefaultImage(false, true);
    QCOMPARE(image->GetImage()->size(), QSize(12, 8));
}

void TstPageBackgrounds::preparedOnWorkerThread()
{
    // Page pictures are drawn on the load thread as well; a background is
    // then prepared there while the GUI thread goes on with the pool.
    CPageBackgroundMgr pool;
    CGeometry g = bookOf(64, 48, 129);
    pool.ChangeSize(&g);
    pool.SetDefaultRightBackground(QString(), false, false, 0x00123456);
    CPageBackground* own = take(pool, keyOf(m_Sandbox->filePath("none.png"), "FALSE", "FALSE", "2"));

    std::unique_ptr<QThread> worker(QThread::create([&pool] {
        for (int i = 0; i < 20; ++i)
            pool.DefaultImage(false, false);
    }));
    worker->start();
    for (int i = 0; i < 20; ++i) {
        pool.SetDefaultRightBackground(QString(), false, false, 0x00123456);
        own->PrepareImage();
    }
    QVERIFY(worker->wait(20000));

    QCOMPARE(firstPixelOtherThan(*pool.DefaultImage(false, false)->GetImage(), 0x00123456u), QString());
    QCOMPARE(firstPixelOtherThan(*own->m_Image->GetImage(), kWhiteKey), QString());
    own->SafeRelease();
}

void TstPageBackgrounds::poolGoesWhileDefaultHeld()
{
    // A page that shares a default may outlive the view document's pool (a
    // cache or a running flip still holds it); the default must stay alive
    // for it and go with its last holder.
    auto pool = std::make_unique<CPageBackgroundMgr>();
    CGeometry g = bookOf(16, 10, 33);
    pool->ChangeSize(&g);
    CPageBackground* shared = take(*pool, keyOf(builtIn("System/RightPage.jpg"), "FALSE", "FALSE", "2"));
    QCOMPARE(shared, pool->m_RightDefault);
    shared->PrepareImage();

    pool.reset();
    QVERIFY(shared->m_Manager == nullptr);
    QCOMPARE(shared->m_RefCount, 1);
    QCOMPARE(shared->m_ImagePath, builtIn("System/RightPage.jpg"));
    // Without its pool the picture keeps its last size.
    shared->m_Prepared = false;
    shared->PrepareImage();
    QCOMPARE(shared->m_Image->GetImage()->size(), QSize(16, 10));

    // The last holder frees it (the sanitizer checks both ways).
    shared->SafeRelease();
}

void TstPageBackgrounds::poolGoesWhileBackgroundHeld()
{
    auto pool = std::make_unique<CPageBackgroundMgr>();
    CPageBackground* first = take(*pool, keyOf(QStringLiteral("/b.png"), "FALSE", "FALSE", "3"));
    CPageBackground* second = take(*pool, keyOf(QStringLiteral("/b.png"), "FALSE", "FALSE", "3"));
    QCOMPARE(first, second);
    QStringList keptKey = keyOf(QStringLiteral("/kept.png"), "FALSE", "FALSE", "2");
    pool->Add(false, keptKey);

    pool.reset();
    QVERIFY(first->m_Manager == nullptr);
    QCOMPARE(first->m_RefCount, 2);
    // A background left without its pool and never prepared has no picture
    // to prepare.
    first->PrepareImage();
    QVERIFY(first->m_Image == nullptr);
    first->SafeRelease();
    QCOMPARE(second->m_RefCount, 1);
    second->SafeRelease();
}

BREVADO_TEST_CLASS(TstPageBackgrounds)
#include "tst_pagebackgrounds.moc"
