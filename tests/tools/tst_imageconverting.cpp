/*
 * Checks the two progress windows by themselves, without a conversion or a print behind them. The
 * conversion window is compared with fixed positions and, through grabbed pixels, with what it
 * really paints; its Cancel flag is then followed through CConversionWindow, which holds such a
 * window as m_Window. The print window is driven through ShowPages() alone, which has to show the
 * window, set its label and bar, and repaint.
 */
#include "testsupport/PaintCounter.h"
#include "testsupport/Pixels.h"
#include "testsupport/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "tools/CImageConverting.h"
#include "tools/CPrintProgress.h"

// The progress windows of a batch conversion and of a print, alone: their
// layout, the conversion's two squares and Cancel flag, the print's pages.
class TestImageConverting : public QObject
{
    Q_OBJECT

private:
    // A single flat colour keeps its value when scaled, so the painted area can be found by exact
    // comparison. Format_RGB32 has no transparency that could blend with the background.
    static QImage filled(QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

private slots:
    // The arrow fills x 120 to 199 of the 320 wide window, between the two picture squares at 10
    // and 230. Without a name given, the object name equals the title.
    void theWindowIsLaidOutWithItsArrowAndCancel()
    {
        CImageConverting window;
        QCOMPARE(window.size(), QSize(320, 145));
        QCOMPARE(window.windowTitle(), QStringLiteral("Image Converting"));
        QCOMPARE(window.objectName(), QStringLiteral("Image Converting"));
        QCOMPARE(window.TextLabel1->objectName(), QStringLiteral("TextLabel1"));
        QCOMPARE(window.TextLabel1->text(), QStringLiteral("======>"));
        QCOMPARE(window.TextLabel1->geometry(), QRect(120, 40, 80, 20));
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("CancelButton"));
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(cancel->geometry(), QRect(107, 100, 105, 35));
        QVERIFY(window.m_BeforePixmap.isNull() && window.m_AfterPixmap.isNull());
        QCOMPARE(CImageConverting(nullptr, "named").objectName(), QStringLiteral("named"));
    }

    // The pictures are stretched without keeping their proportions. The 400 by 100 one becomes 80
    // by 80, where keeping them would give 80 by 20 and a smaller red area.
    void picturesOfAnyShapeAreSqueezedIntoTheirSquares()
    {
        CImageConverting window;
        QImage wide = filled(QSize(400, 100), Qt::red);
        QImage tall = filled(QSize(30, 300), Qt::blue);
        window.setBeforeConvertingImage(&wide);
        window.setAfterConvertingImage(&tall);
        QCOMPARE(window.m_BeforePixmap.size(), QSize(80, 80));
        QCOMPARE(window.m_AfterPixmap.size(), QSize(80, 80));
        const QImage shown = window.grab().toImage();
        const QRgb red = qRgb(255, 0, 0);
        const QRgb blue = qRgb(0, 0, 255);
        // The mask drops the alpha byte, so the comparison rests on red, green and blue alone.
        QCOMPARE(TestSupport::PixelBounds(shown, [red](QRgb pixel) { return (pixel & 0xFFFFFF) == (red & 0xFFFFFF); }),
                 QRect(10, 10, 80, 80));
        QCOMPARE(TestSupport::PixelBounds(shown, [blue](QRgb pixel) { return (pixel & 0xFFFFFF) == (blue & 0xFFFFFF); }),
                 QRect(230, 10, 80, 80));
    }

    void withoutPicturesOnlyTheArrowAndCancelShow()
    {
        // grab() paints the window without showing it, so this runs the painting with both pixmaps
        // null.
        CImageConverting window;
        const QImage shown = window.grab().toImage();
        const QRgb background = shown.pixel(50, 50);
        // Both squares show the window's background.
        QCOMPARE(shown.pixel(15, 15), background);
        QCOMPARE(shown.pixel(300, 80), background);
    }

    // Nothing takes the flag back: neither a second click, nor showing the window, nor handing it
    // a new picture. A caller may therefore ask Cancelled() at any later step and still learn of
    // an early click.
    void cancelRaisesTheFlagForGood()
    {
        CConversionWindow progress;
        QVERIFY(!progress.Cancelled());
        QVERIFY(!progress.m_Window.isVisible());
        QCOMPARE(progress.m_Window.minimumSize(), progress.m_Window.maximumSize());
        auto* cancel = progress.m_Window.findChild<QPushButton*>(QStringLiteral("CancelButton"));
        // click() works on a hidden window too, so the flag can be raised before the window is
        // first shown.
        cancel->click();
        QVERIFY(progress.Cancelled());
        cancel->click();
        QVERIFY(progress.m_Window.m_Cancel);
        progress.ShowUnlessVisible();
        QVERIFY(progress.m_Window.isVisible());
        progress.setBeforeConvertingImage(filled(QSize(10, 10), Qt::green));
        QCOMPARE(progress.m_Window.m_BeforePixmap.size(), QSize(80, 80));
        QVERIFY(progress.Cancelled());
    }

    // The print's window shows itself with the first pages it is told of,
    // and repaints while the print goes on.
    void printProgressShowsThePages()
    {
        CPrintProgress progress;
        QVERIFY(!progress.isVisible());
        QCOMPARE(progress.windowTitle(), QStringLiteral("Print"));
        QCOMPARE(progress.minimumSize(), progress.maximumSize());
        progress.ShowPages(3, 24);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.lblPages->text(), QStringLiteral("Printed 3 of 24 pages"));
        QCOMPARE(progress.progressBar->maximum(), 24);
        QCOMPARE(progress.progressBar->value(), 3);
        TestSupport::PaintCounter counter;
        // Installed after the first ShowPages(), so paints from the window's first showing are not
        // counted.
        progress.progressBar->installEventFilter(&counter);
        progress.ShowPages(4, 24);
        // No events are processed between the call and this check, so the paint must have happened
        // inside ShowPages(). A print that keeps the event loop waiting depends on that to show
        // its progress.
        QVERIFY(counter.m_Paints > 0);
        QCOMPARE(progress.progressBar->value(), 4);
    }
};

BREVADO_TEST_CLASS(TestImageConverting)

#include "tst_imageconverting.moc"
