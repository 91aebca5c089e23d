/*
 * Checks that a requested depth yields the expected QImage format, that reducing to a palette
 * loses nothing when colours are few, and that a written GIF reads back with its clear and opaque
 * pixels in place. The tests share one two-coloured picture and compare exact colours, so any
 * dithering or rounding would fail them.
 */
#include "testsupport/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "Kernel/PictureFiles.h"

namespace {

// Columns 0 to 5 are red and 6 to 11 blue, all opaque whatever the format.
QImage stripes(QImage::Format format)
{
    QImage picture(12, 8, format);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 6 ? qRgba(200, 30, 40, 255) : qRgba(10, 90, 220, 255));
    }
    return picture;
}

} // namespace

// The conversions and the GIF writer behind the picture save-as.
class TstPictureFiles : public QObject
{
    Q_OBJECT

private slots:
    void depthGivesTheFormat_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<int>("format");
        QTest::newRow("1") << 1 << false << int(QImage::Format_Mono);
        QTest::newRow("8") << 8 << false << int(QImage::Format_Indexed8);
        QTest::newRow("16") << 16 << false << int(QImage::Format_RGB16);
        QTest::newRow("32") << 32 << false << int(QImage::Format_RGB32);
        QTest::newRow("32 with alpha") << 32 << true << int(QImage::Format_ARGB32);
        // Format_Invalid is what a null QImage reports, so this row expects no picture at all.
        QTest::newRow("24, never offered") << 24 << false << int(QImage::Format_Invalid);
    }

    void depthGivesTheFormat()
    {
        QFETCH(int, depth);
        QFETCH(bool, alpha);
        QFETCH(int, format);
        // RGB888 is none of the expected formats, so an opaque picture handed back unconverted
        // fails in each row.
        const QImage picture = stripes(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        QCOMPARE(int(ConvertToDepth(picture, depth).format()), format);
    }

    void fewColoursAreKeptExactly()
    {
        const QImage picture = stripes(QImage::Format_RGB32);
        const QImage reduced = ReduceToPalette(picture);
        QCOMPARE(reduced.format(), QImage::Format_Indexed8);
        QCOMPARE(reduced.colorCount(), 2);
        // Compared as RGB32 because the order of the palette entries is left open.
        QCOMPARE(reduced.convertToFormat(QImage::Format_RGB32), picture);
    }

    void gifKeepsTransparency()
    {
        QImage picture = stripes(QImage::Format_ARGB32);
        // Only rows 0 to 3 of column 1 are cleared: (1, 0) must read back transparent and (1, 5)
        // still red.
        for (int y = 0; y < 4; ++y)
            picture.setPixel(1, y, qRgba(0, 0, 0, 0));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY2(WriteGif(picture, buffer, &error), qPrintable(error));
        buffer.close();
        // Reopening puts the position back at 0, where the reader has to find the GIF header.
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.size(), picture.size());
        QCOMPARE(qAlpha(read.pixel(1, 0)), 0);
        QCOMPARE(read.pixel(1, 5), qRgba(200, 30, 40, 255));
        QCOMPARE(read.pixel(9, 0), qRgba(10, 90, 220, 255));
    }
};

BREVADO_TEST_CLASS(TstPictureFiles)

#include "tst_picturefiles.moc"
