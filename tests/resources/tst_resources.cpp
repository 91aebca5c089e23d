#include "testsupport/TestSupport.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QtEndian>
#include <QtTest>

#include "document/CopfFileCP.h"
#include "model/IOpfPage.h"
#include "model/PageMediaTypes.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/RtfShownText.h"

// The built-in pictures and the page-turn sound the build generates into System/: each
// must load, have a sensible size and the looks the program relies on (shade towards
// the binding, a seamless desk tile), and the sound must be a valid, audible PCM file.
class TstResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureLoads_data();
    void pictureLoads();
    void pagesShadeTowardsBinding();
    void deskTilesSeamlessly();
    void pageTurnSound();
    void coverTemplateIsAPage();
    void sampleAlbumOpens();
};

namespace {

QImage LoadSystemPicture(const QString& name)
{
    return QImage(QDir::current().filePath(QStringLiteral("System/") + name));
}

// Mean grey level of columns [x0, x1) over the whole height.
double ColumnMean(const QImage& image, int x0, int x1)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.height() * (x1 - x0));
}

double ColumnDifference(const QImage& image, int a, int b)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        sum += std::abs(qGray(image.pixel(a, y)) - qGray(image.pixel(b, y)));
    return sum / image.height();
}

quint32 U32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 U16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The text of a page file's title box (its first item), read by the page reader.
QString PageTitle(const QString& path, int* items)
{
    CpwPtk page(nullptr);
    page.OpenPtkFile(path);
    *items = page.ItemCount();
    if (page.ItemCount() == 0 || page.Item(0)->m_Type != CItem::eAnnotation)
        return QString();
    return RtfShownText(static_cast<CAnnoItem*>(page.Item(0))->m_Rtf);
}

} // namespace

void TstResources::pictureLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<int>("lowestMean");
    QTest::addColumn<int>("highestMean");

    QTest::newRow("left page") << "LeftPage.jpg" << QSize(500, 700) << QSize(800, 1000) << 200 << 255;
    QTest::newRow("right page") << "RightPage.jpg" << QSize(500, 700) << QSize(800, 1000) << 200 << 255;
    QTest::newRow("centerfold") << "CenterfoldPage.jpg" << QSize(1000, 700) << QSize(1600, 1000) << 200 << 255;
    QTest::newRow("desk") << "AlbumBackground.jpg" << QSize(256, 256) << QSize(1024, 1024) << 0 << 110;
    QTest::newRow("front cover") << "FrontCover.jpg" << QSize(500, 700) << QSize(900, 1200) << 0 << 130;
    QTest::newRow("back cover") << "BackCover.jpg" << QSize(500, 700) << QSize(900, 1200) << 0 << 130;
    QTest::newRow("missing picture") << "errorimage.bmp" << QSize(100, 80) << QSize(320, 240) << 60 << 250;
    QTest::newRow("unreadable page") << "invpage.bmp" << QSize(120, 160) << QSize(400, 520) << 60 << 250;

    // Toolbar buttons: light when available, lighter still and greyed when not,
    // clearly darker while pressed.
    struct Button
    {
        const char* name;
        int width;
    };
    const Button buttons[] = {{"New", 40},      {"Open", 40},      {"Folder", 40},   {"CopyFrom", 40},
                              {"CopyL", 20},    {"CopyR", 20},     {"Paste", 40},    {"InsertL", 20},
                              {"InsertR", 20},  {"AnnotateL", 20}, {"AnnotateR", 20}, {"Overview", 40},
                              {"Audio", 40},    {"Autoflip", 40},  {"Select", 40},   {"Burn", 40}};
    struct ButtonState
    {
        const char* suffix;
        int lowestMean;
        int highestMean;
    };
    const ButtonState states[] = {{"_Inactive", 190, 240}, {"_Active", 160, 225}, {"_Clicked", 90, 155}};
    for (const Button& button : buttons) {
        const QSize size(button.width, 40);
        for (const ButtonState& state : states) {
            const QString key = QLatin1String(button.name) + QLatin1String(state.suffix);
            QTest::newRow(qPrintable(QStringLiteral("toolbar ") + key))
                << QStringLiteral("Toolbar/%1.png").arg(key) << size << size << state.lowestMean << state.highestMean;
        }
    }
    QTest::newRow("batch mark") << "Toolbar/SelectImage.png" << QSize(16, 16) << QSize(16, 16) << 40 << 160;
}

void TstResources::pictureLoads()
{
    QFETCH(QString, name);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(int, lowestMean);
    QFETCH(int, highestMean);

    const QImage image = LoadSystemPicture(name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QVERIFY(image.width() >= minimum.width() && image.height() >= minimum.height());
    QVERIFY(image.width() <= maximum.width() && image.height() <= maximum.height());

    // Drawn, not a flat fill, and in the expected brightness (light paper, dark desk and covers).
    int darkest = 255;
    int lightest = 0;
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            darkest = qMin(darkest, grey);
            lightest = qMax(lightest, grey);
            sum += grey;
        }
    }
    const double mean = sum / (image.width() * image.height());
    QVERIFY2(lightest - darkest >= 8, qPrintable(name));
    QVERIFY2(mean >= lowestMean && mean <= highestMean, qPrintable(QStringLiteral("%1: mean %2").arg(name).arg(mean)));
}

void TstResources::pagesShadeTowardsBinding()
{
    const QImage left = LoadSystemPicture(QStringLiteral("LeftPage.jpg"));
    const QImage right = LoadSystemPicture(QStringLiteral("RightPage.jpg"));
    const QImage spread = LoadSystemPicture(QStringLiteral("CenterfoldPage.jpg"));
    QVERIFY(!left.isNull() && !right.isNull() && !spread.isNull());
    QCOMPARE(left.size(), right.size());

    const int strip = 8;
    // Left page: binding on its right edge; right page: on its left edge.
    QVERIFY(ColumnMean(left, left.width() - strip, left.width()) + 5.0 < ColumnMean(left, left.width() / 2, left.width() / 2 + strip));
    QVERIFY(ColumnMean(right, 0, strip) + 5.0 < ColumnMean(right, right.width() / 2, right.width() / 2 + strip));
    // The two pages are mirror images of each other.
    QVERIFY(std::abs(ColumnMean(left, left.width() - strip, left.width()) - ColumnMean(right, 0, strip)) < 2.0);

    const int middle = spread.width() / 2;
    const double fold = ColumnMean(spread, middle - strip / 2, middle + strip / 2);
    QVERIFY(fold + 5.0 < ColumnMean(spread, spread.width() / 4, spread.width() / 4 + strip));
    QVERIFY(fold + 5.0 < ColumnMean(spread, 3 * spread.width() / 4, 3 * spread.width() / 4 + strip));
}

void TstResources::deskTilesSeamlessly()
{
    const QImage desk = LoadSystemPicture(QStringLiteral("AlbumBackground.jpg"));
    QVERIFY(!desk.isNull());
    // Where the tile meets its neighbour, the step must be no larger than between any
    // two neighbouring columns (rows) inside it.
    const QImage turned = desk.transformed(QTransform().rotate(90));
    for (const QImage& image : {desk, turned}) {
        const int w = image.width();
        const double seam = ColumnDifference(image, w - 1, 0);
        const double inside = (ColumnDifference(image, 0, 1) + ColumnDifference(image, w / 2, w / 2 + 1)
                               + ColumnDifference(image, w - 2, w - 1)) / 3.0;
        QVERIFY2(seam < inside * 1.5 + 1.0, qPrintable(QStringLiteral("seam %1, inside %2").arg(seam).arg(inside)));
    }
}

void TstResources::pageTurnSound()
{
    QFile file(QDir::current().filePath(QStringLiteral("System/FlipSnd.WAV")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 44);
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(U32(bytes, 4), static_cast<quint32>(bytes.size() - 8));
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(bytes.mid(12, 4), QByteArray("fmt "));
    QCOMPARE(U16(bytes, 20), quint16(1)); // PCM
    QCOMPARE(U16(bytes, 22), quint16(1)); // mono
    const quint32 rate = U32(bytes, 24);
    QVERIFY(rate == 22050 || rate == 44100);
    QCOMPARE(U32(bytes, 28), rate * 2);
    QCOMPARE(U16(bytes, 32), quint16(2));
    QCOMPARE(U16(bytes, 34), quint16(16));
    const int dataAt = 20 + static_cast<int>(U32(bytes, 16));
    QCOMPARE(bytes.mid(dataAt, 4), QByteArray("data"));
    const quint32 dataSize = U32(bytes, dataAt + 4);
    QCOMPARE(static_cast<qint64>(dataSize), static_cast<qint64>(bytes.size()) - dataAt - 8);

    const int count = static_cast<int>(dataSize / 2);
    const double seconds = static_cast<double>(count) / rate;
    QVERIFY2(seconds >= 0.3 && seconds <= 0.8, qPrintable(QString::number(seconds)));

    const char* samples = bytes.constData() + dataAt + 8;
    double energy = 0.0;
    int peak = 0;
    for (int i = 0; i < count; ++i) {
        const int s = qFromLittleEndian<qint16>(samples + 2 * i);
        energy += static_cast<double>(s) * s;
        peak = qMax(peak, std::abs(s));
    }
    const double rms = std::sqrt(energy / count) / 32768.0;
    QVERIFY2(rms > 0.02, qPrintable(QString::number(rms)));
    QVERIFY(peak < 32767); // not clipped
    // Starts and ends at rest, so playing it does not click.
    QVERIFY(std::abs(qFromLittleEndian<qint16>(samples)) < 200);
    QVERIFY(std::abs(qFromLittleEndian<qint16>(samples + 2 * (count - 1))) < 200);
}

// The cover template: a page file of CR LF lines whose title box shows the marker once.
void TstResources::coverTemplateIsAPage()
{
    const QString path = QDir::current().filePath(QStringLiteral("System/_fdname.ptk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count("##Folder Name##"), 1);

    CpwPtk page(nullptr);
    page.OpenPtkFile(path);
    QVERIFY(!page.m_InvalidPage);
    QCOMPARE(page.m_PageWidth, 800);
    QCOMPARE(page.m_PageHeight, 600);
    int items = 0;
    QCOMPARE(PageTitle(path, &items), QStringLiteral("##Folder Name##"));
    QCOMPARE(items, 2);

    // The ornament line reads as its dashes and star, no substitutes shown.
    QString shown;
    for (int key = 0; key < page.ItemCount(); ++key) {
        if (const auto* box = qobject_cast<const CAnnoItem*>(page.Item(key))) {
            QTextDocument text;
            text.setHtml(CAnnoItem::RtfToRichText(box->m_Rtf));
            shown += text.toPlainText();
        }
    }
    QVERIFY2(shown.contains(QStringLiteral("\u2014\u2014\u2014\u2014 \u2726 \u2014")), qPrintable(shown));
    QVERIFY2(!shown.contains(QLatin1Char('?')), qPrintable(shown));
}

// The sample album opens through the content provider with all its pages: front cover
// (its cover page showing the album's name), overview, contents, the eight pictures,
// index and back cover; the covers share the cloth picture beside the package.
void TstResources::sampleAlbumOpens()
{
    const QString folder = TestSupport::runtimeFolder() + QStringLiteral("/Ruv Ezirudo");
    CopfFileCP provider(nullptr);
    QVERIFY2(provider.OpenOpfFile(folder + QStringLiteral("/ruvezirudo.opf")), qPrintable(folder));
    QCOMPARE(provider.Count(), 13);

    QStringList types;
    QStringList urls;
    for (int i = 0; i < provider.Count(); ++i) {
        IContentProxy* proxy = nullptr;
        types << provider.GetItem(i, proxy)->getMediaType();
        QString url;
        QCOMPARE(provider.GetItem(i, url, proxy), 1);
        urls << url;
    }
    QStringList expected{kPtkMediaType, kOverviewMediaType, kTocMediaType};
    for (int i = 0; i < 8; ++i)
        expected << kPtkMediaType;
    expected << kIndexMediaType << kPtkMediaType;
    QCOMPARE(types, expected);

    const QString companion = QFileInfo(folder).absoluteFilePath() + QStringLiteral("/ruvezirudo_opf_files/");
    QCOMPARE(QFileInfo(urls.first()).absoluteFilePath(), companion + QStringLiteral("_fdname.ptk"));
    int items = 0;
    QCOMPARE(PageTitle(urls.first(), &items), QStringLiteral("Ruv Ezirudo"));
    QCOMPARE(items, 2);

    for (int i = 3; i < 11; ++i) {
        QCOMPARE(QFileInfo(urls.at(i)).absolutePath() + QLatin1Char('/'), companion);
        const QImage picture(urls.at(i));
        QVERIFY2(!picture.isNull(), qPrintable(urls.at(i)));
        QVERIFY(picture.width() >= 640 && picture.height() >= 480);
    }
    for (int i : {0, 12}) {
        IContentProxy* proxy = nullptr;
        QCOMPARE(QFileInfo(provider.GetItem(i, proxy)->getResourceFile()).absoluteFilePath(),
                 companion + QStringLiteral("cloth.jpg"));
    }
}

BREVADO_TEST_CLASS(TstResources)
#include "tst_resources.moc"
