#include "testsupport/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>
#include <QtTest>

#include "document/CopfFileCP.h"
#include "filecommands/CoverPage.h"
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
    void folderPicturesStandOnClearGround_data();
    void folderPicturesStandOnClearGround();
    void pagesShadeTowardsBinding();
    void deskTilesSeamlessly();
    void pageTurnSound();
    void coverTemplateIsAPage();
    void coverThemesHaveBothCovers();
    void coverTextReadsOnTheCovers_data();
    void coverTextReadsOnTheCovers();
    void coverTitleAndOrnamentsShareOneAxis_data();
    void coverTitleAndOrnamentsShareOneAxis();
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

// The page size of the cover template, which the book fits into a page keeping its
// proportions.
constexpr int kCoverPageWidth = 800;
constexpr int kCoverPageHeight = 600;

// The annotation boxes of a page file, in its order, with their boxes on the page.
QList<const CAnnoItem*> AnnotationBoxes(const CpwPtk& page)
{
    QList<const CAnnoItem*> boxes;
    for (int key = 0; key < page.ItemCount(); ++key) {
        if (const auto* box = qobject_cast<const CAnnoItem*>(page.Item(key)))
            boxes << box;
    }
    return boxes;
}

// A box's text as the page shows it at the page's own size: from the box's RTF, laid
// out at the box's width without margin, as CAnnoItem::Draw does.
void LayOut(const CAnnoItem& box, QTextDocument& text)
{
    text.setDocumentMargin(0);
    text.setHtml(CAnnoItem::RtfToRichText(box.m_Rtf));
    text.setTextWidth(box.m_PageBound.width());
}

// WCAG relative luminance of an sRGB colour.
double Luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Where a rectangle of the template's page lies on a cover picture stretched over a
// book page of the given size: the page is fitted into the book page as the page
// widget fits it.
QRectF OnPicture(const QRect& onPage, const QSize& bookPage, const QSize& picture)
{
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    CItem::DisplayMapping(bookPage.width(), bookPage.height(), kCoverPageWidth, kCoverPageHeight, scale, dx, dy);
    const QRectF onBookPage(onPage.left() * scale + dx, onPage.top() * scale + dy, onPage.width() * scale,
                            onPage.height() * scale);
    const double sx = double(picture.width()) / bookPage.width();
    const double sy = double(picture.height()) / bookPage.height();
    return QRectF(onBookPage.left() * sx, onBookPage.top() * sy, onBookPage.width() * sx, onBookPage.height() * sy);
}

// The bounds of the front cover's gold ornament: the only pixels with much green in
// the dark red leather.
QRect GoldOrnament(const QImage& cover)
{
    QRect bounds;
    for (int y = 0; y < cover.height(); ++y) {
        for (int x = 0; x < cover.width(); ++x) {
            const QRgb p = cover.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) > 100)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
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

void TstResources::folderPicturesStandOnClearGround_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const char* name : {"file_icon", "folder_icon", "folder_locked_icon", "link_icon"})
        QTest::newRow(name) << QString::fromLatin1(name) << QSize(32, 32);
    for (const char* name : {"folder_closed", "folder_open", "folder_locked", "pix_file"})
        QTest::newRow(name) << QString::fromLatin1(name) << QSize(16, 16);
    QTest::newRow("cdtoparent") << QStringLiteral("cdtoparent") << QSize(15, 13);
    QTest::newRow("newfolder") << QStringLiteral("newfolder") << QSize(15, 14);
}

void TstResources::folderPicturesStandOnClearGround()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = LoadSystemPicture(QStringLiteral("Folders/%1.png").arg(name));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    // Clear corners, and a drawing covering a good part of the picture.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    QVERIFY2(opaque * 5 >= size.width() * size.height(), qPrintable(QString::number(opaque)));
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
// Each cover theme the preferences offer has a front and a back picture, and
// the theme choosers' folder holds pictures to choose.
void TstResources::coverThemesHaveBothCovers()
{
    for (const char* theme : {"Default", "Beige", "Flowery", "Fur", "Metallic", "Purple", "Techno", "Wrigger"}) {
        const QImage front(QDir::current().filePath(QStringLiteral("Template/cf%1.jpg").arg(QLatin1String(theme))));
        const QImage back(QDir::current().filePath(QStringLiteral("Template/cb%1.jpg").arg(QLatin1String(theme))));
        QVERIFY2(!front.isNull() && !back.isNull(), theme);
        QVERIFY2(front != back, theme);
    }
    const QStringList pictures =
        QDir(QDir::current().filePath(QStringLiteral("Template/Theme"))).entryList({QStringLiteral("*.jpg")});
    QVERIFY(!pictures.isEmpty());
}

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

// Every text of the cover template reads on the covers it is shown on, the default
// front cover of a new album and the cloth of the sample album: a contrast of at least
// 4.5 : 1 against the picture beneath its box, taken at the lightest twentieth of it.
void TstResources::coverTextReadsOnTheCovers_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("default front cover") << QDir::current().filePath(QStringLiteral("System/FrontCover.jpg"));
    QTest::newRow("sample album cloth")
        << TestSupport::runtimeFolder() + QStringLiteral("/Ruv Ezirudo/ruvezirudo_opf_files/cloth.jpg");
}

void TstResources::coverTextReadsOnTheCovers()
{
    QFETCH(QString, picture);
    const QImage cover(picture);
    QVERIFY2(!cover.isNull(), qPrintable(picture));
    CpwPtk page(nullptr);
    page.OpenPtkFile(QDir::current().filePath(QStringLiteral("System/_fdname.ptk")));
    const QList<const CAnnoItem*> boxes = AnnotationBoxes(page);
    QCOMPARE(boxes.size(), 2);

    for (const CAnnoItem* box : boxes) {
        const QRect beneath = OnPicture(box->m_PageBound, cover.size(), cover.size()).toAlignedRect() & cover.rect();
        QVERIFY(!beneath.isEmpty());
        std::vector<double> background;
        for (int y = beneath.top(); y <= beneath.bottom(); ++y)
            for (int x = beneath.left(); x <= beneath.right(); ++x)
                background.push_back(Luminance(cover.pixelColor(x, y)));
        std::sort(background.begin(), background.end());
        const double lightest = background.at(background.size() * 19 / 20);
        const double darkest = background.at(background.size() / 20);

        QTextDocument text;
        LayOut(*box, text);
        int runs = 0;
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().text().trimmed().isEmpty())
                    continue;
                // Text without a colour of its own is drawn black.
                const QTextCharFormat format = fragment.fragment().charFormat();
                const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                        : QColor(Qt::black);
                const double ratio = std::min(Contrast(Luminance(colour), lightest), Contrast(Luminance(colour), darkest));
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("\"%1\" in %2: %3 : 1")
                                                      .arg(fragment.fragment().text(), colour.name())
                                                      .arg(ratio, 0, 'f', 2)));
                ++runs;
            }
        }
        QVERIFY(runs > 0);
    }
}

// On the cover page of a new album the title and both ornaments, the rule of the
// template and the gold ornament of the default front cover, are centred on one axis
// one above the other, for a short and for a long name, and the whole name shows:
// none of them overlaps another, and the name fits its box, which cuts off the rest.
// The book page's proportions vary with the window; the gold ornament is checked at
// the cover picture's own and at narrower and wider ones.
void TstResources::coverTitleAndOrnamentsShareOneAxis_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Trip";
    QTest::newRow("long") << "Summer holidays at the seaside with grandparents";
    QTest::newRow("longer") << "Summer holidays at the seaside with grandparents and cousins";
}

void TstResources::coverTitleAndOrnamentsShareOneAxis()
{
    QFETCH(QString, name);
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    CreateCoverPtkFile(sandbox.path(), name, false);
    CpwPtk page(nullptr);
    page.OpenPtkFile(sandbox.filePath(name + QStringLiteral("_opf_files/_fdname.ptk")));
    QCOMPARE(page.m_PageWidth, kCoverPageWidth);
    QCOMPARE(page.m_PageHeight, kCoverPageHeight);
    const QList<const CAnnoItem*> boxes = AnnotationBoxes(page);
    QCOMPARE(boxes.size(), 2);
    const QRect title = boxes.at(0)->m_PageBound;
    const QRect rule = boxes.at(1)->m_PageBound;

    QTextDocument titleText;
    LayOut(*boxes.at(0), titleText);
    QCOMPARE(titleText.toPlainText(), name);
    QTextDocument ruleText;
    LayOut(*boxes.at(1), ruleText);
    for (const QTextDocument* text : {&titleText, &ruleText}) {
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            if (!block.text().trimmed().isEmpty())
                QVERIFY2(block.blockFormat().alignment() & Qt::AlignHCenter, qPrintable(block.text()));
        }
    }
    QVERIFY2(std::abs(title.center().x() - rule.center().x()) <= 1,
             qPrintable(QStringLiteral("title centred on %1, rule on %2").arg(title.center().x()).arg(rule.center().x())));
    QVERIFY(!title.intersects(rule));
    QVERIFY2(titleText.size().height() <= title.height() && titleText.idealWidth() <= title.width(),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                            .arg(titleText.idealWidth())
                            .arg(titleText.size().height())
                            .arg(title.width())
                            .arg(title.height())));

    const QImage cover(QDir::current().filePath(QStringLiteral("System/FrontCover.jpg")));
    QVERIFY(!cover.isNull());
    const QRect gold = GoldOrnament(cover);
    QVERIFY2(!gold.isEmpty() && gold.width() < cover.width() / 3, qPrintable(QStringLiteral("%1 wide").arg(gold.width())));
    for (const double tall : {1.2, double(cover.height()) / cover.width(), 1.5}) {
        const QSize bookPage(600, qRound(600 * tall));
        const QRectF goldRect(gold);
        for (const QRect& box : {title, rule}) {
            const QRectF onCover = OnPicture(box, bookPage, cover.size());
            QVERIFY2(!onCover.intersects(goldRect), qPrintable(QStringLiteral("page %1 tall").arg(tall)));
            QVERIFY2(std::abs(onCover.center().x() - goldRect.center().x()) <= cover.width() / 100.0,
                     qPrintable(QStringLiteral("box centred on %1, ornament on %2")
                                    .arg(onCover.center().x())
                                    .arg(goldRect.center().x())));
        }
    }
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
