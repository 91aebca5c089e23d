/*
 * Drives the picture turning dialog and the picture resizing dialog through their own widgets and
 * checks what they show, keep and answer. Tests build a dialog on the stack, change it by keys,
 * clicks or setters, then read its public members, with no event loop of their own. The two
 * execAnswers tests go through the static Ask instead, where a driver prepared beforehand works
 * the modal dialog while Ask waits. The runners and the prompter are shared between tests, so init
 * puts them back before each one. The helpers at the top make test pictures, compare colours
 * loosely and empty a field key by key.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/Pixels.h"
#include "testsupport/TestSupport.h"
#include "tools/CDigitalLineEdit.h"
#include "tools/CFrameImageRotate.h"
#include "tools/CImageResize.h"
#include "tools/CImageRotate.h"

namespace {

// A picture whose left half is red and right half blue.
QImage Halves(const QSize& size)
{
    // The whole picture is blue first and red is painted over the left part, so an odd width gives
    // the spare column to blue: 25 wide is 12 red and 13 blue.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return picture;
}

// Compares each channel on its own and leaves alpha out. The limit is exclusive: against 255 a
// channel of 216 passes and 215 fails. The slack absorbs the blending that scaling and turning
// cause.
bool Near(QRgb pixel, QColor colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40
           && qAbs(qBlue(pixel) - colour.blue()) < 40;
}

// The part of the preview frame that is not the gray background.
QRect PictureInFrame(CImageRotate& dialog)
{
    // Grabbing renders the widget into a pixmap, so the dialog need not be on screen. The
    // rectangle is in frame coordinates. White background around a turned picture counts as
    // picture here, since only the exact gray is left out.
    const QImage shown = dialog.Frame3->grab().toImage();
    return TestSupport::PixelBounds(shown, [](QRgb pixel) { return pixel != QColor(Qt::gray).rgb(); });
}

// Empties a digits field with Backspace, as the user would.
void Erase(CDigitalLineEdit* field)
{
    // The cursor goes to the end first because Backspace removes what lies before it. The loop
    // reads the text anew each round and ends only when it is empty, so the field must be enabled
    // and editable. The dialog sees every shortened text on the way, not just the empty one.
    QTest::keyClick(field, Qt::Key_End);
    while (!field->text().isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
}

} // namespace

// Qt Test finds the tests as private slots and runs init before each test and each data row. A
// slot ending in _data fills the rows for the slot named before that ending, so the two names must
// change together.
class TstImageRotate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensAtZeroWithTheFittedPicture();
    void fitRule_data();
    void fitRule();
    void typedAnglesPassThroughTheirPrefixes();
    void textsThatChangeNothing_data();
    void textsThatChangeNothing();
    void threeSixtyPreviewsLikeZero();
    void theBarTakesStepsOfTwo();
    void resizeOffCutsTheCorners();
    void onlyANewColourRecomputes();
    void execAnswers_data();
    void execAnswers();
};

void TstImageRotate::init()
{
    // The runner is static and would otherwise outlive the test that set it.
    CImageRotate::SetRunner(nullptr);
    // Queued answers and recorded calls go too; onlyANewColourRecomputes counts its calls from
    // zero.
    TestSupport::prompter().reset();
}

void TstImageRotate::opensAtZeroWithTheFittedPicture()
{
    // Twice as wide as the 360 x 330 frame and just as high, so the width decides the scale of 0.5
    // and the lower half of the frame stays gray.
    QImage picture(720, 330, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CImageRotate dialog(&picture);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Image rotate"));
    QCOMPARE(dialog.objectName(), QStringLiteral("Image rotate"));
    QCOMPARE(dialog.size(), QSize(485, 439));
    QCOMPARE(dialog.RotateAngle->objectName(), QStringLiteral("Rotate Angle"));
    QCOMPARE(dialog.RotateAngle->text(), QStringLiteral("0"));
    QCOMPARE(dialog.Angle->value(), 0);
    QCOMPARE(dialog.Angle->minimum(), 0);
    QCOMPARE(dialog.Angle->maximum(), 360);
    QVERIFY(dialog.Resize->isChecked());
    QCOMPARE(dialog.m_Angle, 0.0);
    QVERIFY(dialog.m_Resize);
    // The cast compares all 32 bits as unsigned, with alpha in the top byte: this is opaque white.
    QCOMPARE(quint32(dialog.m_BkColor), 0xFFFFFFFFu);
    QCOMPARE(dialog.PixmapLabel2->pixmap().toImage().pixel(15, 15), QColor(Qt::white).rgb());
    QVERIFY(dialog.OK->isDefault());
    QCOMPARE(dialog.BackgroundColor->text(), QStringLiteral("Background Color... "));
    QCOMPARE(dialog.TextLabel1->text(), QStringLiteral("Clockwise Angle (degrees)"));

    // Fitted once to 360 x 165; the turn by 0 keeps every row.
    QCOMPARE(dialog.Frame3->geometry(), QRect(10, 10, 360, 330));
    QCOMPARE(dialog.m_pFittedImage->size(), QSize(360, 165));
    // Both are pointers, so this checks that the frame shows the dialog's own preview and not a
    // copy of it.
    QCOMPARE(dialog.Frame3->m_pImage, dialog.m_pPreviewImage);
    QCOMPARE(PictureInFrame(dialog), QRect(0, 0, 360, 165));
    const QImage shown = dialog.Frame3->grab().toImage();
    // The first point is near the middle of the 360 x 165 picture, the second is the last pixel of
    // the frame, well below it.
    QVERIFY(Near(shown.pixel(180, 80), Qt::red));
    QCOMPARE(shown.pixel(359, 329), QColor(Qt::gray).rgb());
    // The caller's picture is the caller's.
    QCOMPARE(picture.size(), QSize(720, 330));
}

void TstImageRotate::fitRule_data()
{
    // The scale is the smaller of 360 / width and 330 / height, and it may enlarge. For 100 x 10
    // these are 3.6 and 33, so 3.6 wins and gives 360 x 36.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("wide, halved") << QSize(720, 330) << QSize(360, 165);
    QTest::newRow("tall, halved") << QSize(180, 660) << QSize(90, 330);
    QTest::newRow("small, enlarged") << QSize(36, 33) << QSize(360, 330);
    QTest::newRow("thin strip") << QSize(100, 10) << QSize(360, 36);
    QTest::newRow("the frame's own size") << QSize(360, 330) << QSize(360, 330);
}

void TstImageRotate::fitRule()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, fitted);
    // The rule is checked alone first, then through a dialog, which must use the same frame size
    // to get the same result.
    QCOMPARE(CFrameImageRotate::FitSize(picture, QSize(360, 330)), fitted);
    QImage image = Halves(picture);
    CImageRotate dialog(&image);
    QCOMPARE(dialog.m_pFittedImage->size(), fitted);
}

void TstImageRotate::typedAnglesPassThroughTheirPrefixes()
{
    QImage picture = Halves(QSize(400, 300));
    CImageRotate dialog(&picture);
    // A QImage gets a new cache key when its pixels are replaced or written. An equal key later
    // therefore means no recompute, and a different one means a new preview even if it looks the
    // same.
    const qint64 atZero = dialog.m_pPreviewImage->cacheKey();
    Erase(dialog.RotateAngle);
    // The change from the empty field to 4 is already an angle and is taken at once; the next key
    // then makes it 45.
    QTest::keyClick(dialog.RotateAngle, Qt::Key_4);
    QCOMPARE(dialog.m_Angle, 4.0);
    QCOMPARE(dialog.Angle->value(), 4);
    QTest::keyClick(dialog.RotateAngle, Qt::Key_5);
    QCOMPARE(dialog.m_Angle, 45.0);
    QCOMPARE(dialog.Angle->value(), 45);
    QVERIFY(dialog.m_pPreviewImage->cacheKey() != atZero);
    // The canvas grew around the turned 360 x 270 copy.
    QVERIFY(dialog.m_pPreviewImage->width() > 440);
    QCOMPARE(dialog.Frame3->m_pImage, dialog.m_pPreviewImage);
}

void TstImageRotate::textsThatChangeNothing_data()
{
    QTest::addColumn<QString>("text");
    // 361 and 400 lie past the bar's maximum of 360. The text 1 is a valid angle but only one away
    // from the 0 in force, which is too small a change to be taken.
    QTest::newRow("361") << "361";
    QTest::newRow("400") << "400";
    QTest::newRow("empty") << "";
    QTest::newRow("one degree from the last") << "1";
    QTest::newRow("not a number") << "4a";
}

void TstImageRotate::textsThatChangeNothing()
{
    QFETCH(QString, text);
    QImage picture = Halves(QSize(400, 300));
    CImageRotate dialog(&picture);
    const qint64 before = dialog.m_pPreviewImage->cacheKey();
    // The text arrives in one change, without the prefixes that typing would send: 361 typed by
    // hand would pass through 3 and 36, which are angles of their own.
    dialog.RotateAngle->setText(text);
    QCOMPARE(dialog.m_Angle, 0.0);
    QCOMPARE(dialog.Angle->value(), 0);
    QCOMPARE(dialog.m_pPreviewImage->cacheKey(), before);
}

void TstImageRotate::threeSixtyPreviewsLikeZero()
{
    QImage picture = Halves(QSize(400, 300));
    CImageRotate dialog(&picture);
    const QImage atZero = *dialog.m_pPreviewImage;
    dialog.RotateAngle->setText(QStringLiteral("360"));
    // A full turn is kept as 360 and not folded back to 0; only the picture has to match.
    QCOMPARE(dialog.m_Angle, 360.0);
    QCOMPARE(dialog.Angle->value(), 360);
    const QImage atFull = *dialog.m_pPreviewImage;
    QCOMPARE(atFull.size(), atZero.size());
    int differing = 0;
    for (int y = 0; y < atZero.height(); ++y) {
        for (int x = 0; x < atZero.width(); ++x)
            differing += Near(atFull.pixel(x, y), atZero.pixelColor(x, y)) ? 0 : 1;
    }
    // Resampling may alter some pixels, so fewer than one in a hundred may differ: for the fitted
    // 360 x 270 preview that is less than 972 of 97200.
    QVERIFY2(differing * 100 < atZero.width() * atZero.height(), qPrintable(QString::number(differing)));
}

void TstImageRotate::theBarTakesStepsOfTwo()
{
    QImage picture = Halves(QSize(400, 300));
    CImageRotate dialog(&picture);
    const qint64 atZero = dialog.m_pPreviewImage->cacheKey();
    // A step is measured from the last angle taken, not from the bar's last position. From 0, 1 is
    // ignored and 2 is taken; from 2, 3 is ignored, so the bar may stand at 3 while angle and text
    // stay at 2.
    dialog.Angle->setValue(1);
    QCOMPARE(dialog.m_Angle, 0.0);
    QCOMPARE(dialog.RotateAngle->text(), QStringLiteral("0"));
    QCOMPARE(dialog.m_pPreviewImage->cacheKey(), atZero);
    dialog.Angle->setValue(2);
    QCOMPARE(dialog.m_Angle, 2.0);
    QCOMPARE(dialog.RotateAngle->text(), QStringLiteral("2"));
    dialog.Angle->setValue(3);
    QCOMPARE(dialog.m_Angle, 2.0);
    QCOMPARE(dialog.RotateAngle->text(), QStringLiteral("2"));
    const qint64 atTwo = dialog.m_pPreviewImage->cacheKey();
    dialog.Angle->setValue(30);
    QCOMPARE(dialog.m_Angle, 30.0);
    QCOMPARE(dialog.RotateAngle->text(), QStringLiteral("30"));
    QVERIFY(dialog.m_pPreviewImage->cacheKey() != atTwo);
}

void TstImageRotate::resizeOffCutsTheCorners()
{
    // Fitted to 360 x 165, this picture turned by 45 degrees needs (360 + 165) x 0.7071, about 371
    // pixels each way, just over the 360 tested below.
    QImage picture(720, 330, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CImageRotate dialog(&picture);
    dialog.RotateAngle->setText(QStringLiteral("45"));
    // Grown: the whole turned copy, on white, fitted into the frame again.
    QVERIFY(dialog.m_pPreviewImage->width() > 360);
    QCOMPARE(dialog.m_pPreviewImage->pixel(0, 0), QColor(Qt::white).rgb());
    const QRect grown = PictureInFrame(dialog);
    // Fitting must make the picture touch the frame in at least one direction. The grown canvas is
    // about square, so here the height of 330 is the one reached.
    QVERIFY2(grown.width() == 360 || grown.height() == 330, qPrintable(QString::number(grown.width())));

    // Without growth the canvas keeps the fitted size. Its centre stays red, while its corner
    // falls outside the turned picture and shows the background.
    dialog.Resize->setChecked(false);
    QVERIFY(!dialog.m_Resize);
    QCOMPARE(dialog.m_pPreviewImage->size(), QSize(360, 165));
    QCOMPARE(dialog.m_pPreviewImage->pixel(0, 0), QColor(Qt::white).rgb());
    QVERIFY(Near(dialog.m_pPreviewImage->pixel(180, 82), Qt::red));
    QCOMPARE(PictureInFrame(dialog), QRect(0, 0, 360, 165));

    dialog.Resize->setChecked(true);
    QVERIFY(dialog.m_Resize);
    QVERIFY(dialog.m_pPreviewImage->width() > 360);
}

void TstImageRotate::onlyANewColourRecomputes()
{
    QImage picture = Halves(QSize(400, 300));
    CImageRotate dialog(&picture);
    // The turn is needed for the colour to show at all: at 0 degrees the picture covers the whole
    // canvas and pixel (0, 0) would be picture.
    dialog.RotateAngle->setText(QStringLiteral("45"));
    const qint64 before = dialog.m_pPreviewImage->cacheKey();
    CScriptedPrompter& prompter = TestSupport::prompter();
    // White is the colour already in force, so accepting it must leave the preview as it is.
    prompter.answerColor(Qt::white);
    dialog.BackgroundColor->click();
    // No answer queued: the chooser is cancelled.
    dialog.BackgroundColor->click();
    QCOMPARE(dialog.m_pPreviewImage->cacheKey(), before);
    QCOMPARE(quint32(dialog.m_BkColor), 0xFFFFFFFFu);

    // The alpha is kept in the answer; the turn paints the colour opaque.
    prompter.answerColor(QColor(255, 0, 0, 128));
    dialog.BackgroundColor->click();
    // The cancelled click is recorded as well: white, no answer, red.
    QCOMPARE(prompter.calls().size(), 3);
    QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Color);
    // Alpha 128 is 0x80 in the top byte, followed by full red.
    QCOMPARE(quint32(dialog.m_BkColor), 0x80FF0000u);
    QVERIFY(dialog.m_pPreviewImage->cacheKey() != before);
    QVERIFY(Near(dialog.m_pPreviewImage->pixel(0, 0), Qt::red));
    // The check on red accepts both 255 and 128, the latter being 255 already multiplied by the
    // alpha. The alpha itself may be off by one from rounding.
    const QRgb swatch = dialog.PixmapLabel2->pixmap().toImage().pixel(15, 15);
    // The swatch shows the colour with its alpha.
    QVERIFY2(qRed(swatch) >= 0x80 && qGreen(swatch) == 0 && qBlue(swatch) == 0 && qAbs(qAlpha(swatch) - 128) < 2,
             qPrintable(QString::number(swatch, 16)));
}

void TstImageRotate::execAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("accepted");
    // Read only for accepted rows; the others expect the caller's starting value to survive.
    QTest::addColumn<double>("angle");
    QTest::newRow("Cancel") << "30" << "Cancel" << false << 0.0;
    QTest::newRow("close box") << "30" << "close" << false << 0.0;
    QTest::newRow("OK") << "30" << "OK" << true << 30.0;
    // One degree from the last taken: the rule leaves it, OK takes it.
    QTest::newRow("OK takes the 1 shown") << "1" << "OK" << true << 1.0;
}

void TstImageRotate::execAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(bool, accepted);
    QFETCH(double, angle);
    QImage picture = Halves(QSize(400, 300));
    qint64 shown = 0;
    // The driver must exist before Ask is called, because Ask does not return until the dialog has
    // been left. The lambda holds references to locals of this test, which outlive that call.
    ModalDialogDriver<CImageRotate> driver([&](CImageRotate* dialog) {
        Erase(dialog->RotateAngle);
        QTest::keyClicks(dialog->RotateAngle, typed);
        // The box starts checked, so this click makes false the expected answer for grow.
        dialog->Resize->click();
        if (leave == QStringLiteral("OK"))
            dialog->OK->click();
        else if (leave == QStringLiteral("Cancel"))
            dialog->Cancel->click();
        else
            dialog->close();
        shown = dialog->m_pPreviewImage->cacheKey();
    });
    // The starting values differ from what an accepted dialog gives back, so an answer that was
    // not written shows up in the checks.
    double answer = -1.0;
    bool grow = true;
    int colour = 0;
    QCOMPARE(CImageRotate::Ask(nullptr, picture, answer, grow, colour), accepted);
    QVERIFY(driver.seen());
    // Leaving by Cancel or the close box must not touch the caller's angle, although 30 had been
    // typed and previewed.
    QCOMPARE(answer, accepted ? angle : -1.0);
    if (accepted) {
        QVERIFY(!grow);
        QCOMPARE(quint32(colour), 0xFFFFFFFFu);
        QVERIFY(shown != 0);
    }
}

BREVADO_TEST_CLASS(TstImageRotate)

class TstImageResize : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensAtTheOriginalSize();
    void aKeptAspectFollowsTheTypedSide_data();
    void aKeptAspectFollowsTheTypedSide();
    void aFreeAspectChangesOneSide();
    void percentageOfOriginal();
    void okTakesTheShownPercentage();
    void okRefusesSidesOutOfBounds_data();
    void okRefusesSidesOutOfBounds();
    void execAnswers_data();
    void execAnswers();
};

void TstImageResize::init()
{
    // The tests of this class do not use the prompter, so the static runner is all that has to be
    // put back.
    CImageResize::SetRunner(nullptr);
}

void TstImageResize::opensAtTheOriginalSize()
{
    CImageResize dialog(1600, 1200);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Resize"));
    QCOMPARE(dialog.objectName(), QStringLiteral("Resize"));
    QCOMPARE(dialog.size(), QSize(505, 210));
    QCOMPARE(dialog.LineEdit1->text(), QStringLiteral("1600"));
    QCOMPARE(dialog.LineEdit1_2->text(), QStringLiteral("1200"));
    QCOMPARE(dialog.RadioButton1->text(), QStringLiteral("Set New Size:"));
    QVERIFY(dialog.RadioButton1->isChecked());
    QVERIFY(!dialog.RadioButton2->isChecked());
    QVERIFY(dialog.CheckBox1->isChecked());
    QVERIFY(dialog.CheckBox2->isChecked());
    QCOMPARE(dialog.LineEdit1_2_2->text(), QString());
    QVERIFY(!dialog.LineEdit1_2_2->isEnabled());
    // In pixel mode the bar rests at its minimum and the percentage field is empty, although
    // m_Ratio already holds 100.0. Both get real values when the percentage mode is chosen.
    QCOMPARE(dialog.ScrollBar1->value(), 1);
    QCOMPARE(dialog.ScrollBar1->maximum(), 199);
    QVERIFY(!dialog.ScrollBar1->isEnabled());
    QVERIFY(dialog.PushButtonOK->isDefault());
    QCOMPARE(dialog.PushButtonOK->geometry().size(), QSize(105, 35));
    QCOMPARE(dialog.m_NewWidth, 1600);
    QCOMPARE(dialog.m_NewHeight, 1200);
    QCOMPARE(dialog.m_Ratio, 100.0);
    QVERIFY(dialog.m_SetNewSize && !dialog.m_PercentageOfOriginal);
    QVERIFY(dialog.m_KeepAspectRatio && dialog.m_SaveOriginalPicture);
}

void TstImageResize::aKeptAspectFollowsTheTypedSide_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<bool>("byWidth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QSize>("answer");
    QTest::addColumn<QString>("percent");
    // The answer is the shown whole percentage of the original: 800 of 1600 is 50, which makes the
    // height 600. In the next row 411 of 400 is 102.75, shown as 102, and 102 percent of 400 x 100
    // is 408 x 102.
    QTest::newRow("1600 x 1200, width 800") << QSize(1600, 1200) << true << "800" << QSize(800, 600) << "50";
    // The width is corrected while it is typed.
    QTest::newRow("400 x 100, width 411") << QSize(400, 100) << true << "411" << QSize(408, 102) << "102";
    QTest::newRow("1600 x 1200, height 300") << QSize(1600, 1200) << false << "300" << QSize(400, 300) << "25";
}

void TstImageResize::aKeptAspectFollowsTheTypedSide()
{
    QFETCH(QSize, original);
    QFETCH(bool, byWidth);
    QFETCH(QString, typed);
    QFETCH(QSize, answer);
    QFETCH(QString, percent);
    CImageResize dialog(original.width(), original.height());
    CDigitalLineEdit* field = byWidth ? dialog.LineEdit1 : dialog.LineEdit1_2;
    Erase(field);
    QTest::keyClicks(field, typed);
    // Members, both size fields and the percentage are compared after the last key, since a typed
    // side also rewrites the other fields.
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), answer);
    QCOMPARE(dialog.LineEdit1->text(), QString::number(answer.width()));
    QCOMPARE(dialog.LineEdit1_2->text(), QString::number(answer.height()));
    QCOMPARE(dialog.LineEdit1_2_2->text(), percent);
    QCOMPARE(dialog.m_Ratio, percent.toDouble());
    // The percentage field follows the sides in pixel mode, but the bar does not.
    QCOMPARE(dialog.ScrollBar1->value(), 1);
}

void TstImageResize::aFreeAspectChangesOneSide()
{
    CImageResize dialog(1600, 1200);
    dialog.CheckBox1->click();
    QVERIFY(!dialog.m_KeepAspectRatio);
    Erase(dialog.LineEdit1);
    QTest::keyClicks(dialog.LineEdit1, QStringLiteral("800"));
    QCOMPARE(dialog.m_NewWidth, 800);
    QCOMPARE(dialog.m_NewHeight, 1200);
    QCOMPARE(dialog.LineEdit1_2->text(), QStringLiteral("1200"));
    // With sides that move apart no single percentage describes the size, so the field stays empty
    // and m_Ratio keeps its 100.0.
    QCOMPARE(dialog.LineEdit1_2_2->text(), QString());
    QCOMPARE(dialog.m_Ratio, 100.0);
}

void TstImageResize::percentageOfOriginal()
{
    CImageResize dialog(1600, 1200);
    dialog.RadioButton2->click();
    QVERIFY(dialog.m_PercentageOfOriginal && !dialog.m_SetNewSize);
    QCOMPARE(dialog.LineEdit1_2_2->text(), QStringLiteral("100"));
    QCOMPARE(dialog.ScrollBar1->value(), 100);
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(1600, 1200));
    QVERIFY(dialog.LineEdit1_2_2->isEnabled() && dialog.ScrollBar1->isEnabled());
    QVERIFY(!dialog.LineEdit1->isEnabled() && !dialog.LineEdit1_2->isEnabled() && !dialog.CheckBox1->isEnabled());

    // The bar takes a step of one percent, unlike the same step made in the text field, which
    // okTakesTheShownPercentage shows waiting for OK.
    dialog.ScrollBar1->setValue(101);
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(1616, 1212));
    QCOMPARE(dialog.LineEdit1->text(), QStringLiteral("1616"));
    QCOMPARE(dialog.LineEdit1_2_2->text(), QStringLiteral("101"));
    // These are the nearest values outside the bar's range of 1 to 199. Ratio, bar and sides must
    // all stay at the last good percentage.
    for (const char* ignored : {"0", "200"}) {
        dialog.LineEdit1_2_2->setText(QString::fromLatin1(ignored));
        QCOMPARE(dialog.m_Ratio, 101.0);
        QCOMPARE(dialog.ScrollBar1->value(), 101);
        QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(1616, 1212));
    }
    dialog.LineEdit1_2_2->setText(QStringLiteral("50"));
    QCOMPARE(dialog.ScrollBar1->value(), 50);
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(800, 600));

    // Back to pixels: the fields show the size and take a new one.
    dialog.RadioButton1->click();
    QVERIFY(!dialog.m_PercentageOfOriginal && dialog.m_SetNewSize);
    QVERIFY(dialog.LineEdit1->isEnabled() && !dialog.ScrollBar1->isEnabled() && dialog.CheckBox1->isEnabled());
    QCOMPARE(dialog.LineEdit1->text(), QStringLiteral("800"));
    // Aspect is still kept after the change of mode and is taken from the original: 640 is 40
    // percent of 1600, so the height becomes 480.
    Erase(dialog.LineEdit1);
    QTest::keyClicks(dialog.LineEdit1, QStringLiteral("640"));
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(640, 480));
    dialog.PushButtonOK->click();
    // 1 is QDialog::Accepted, and 0, used further down, is QDialog::Rejected.
    QCOMPARE(dialog.result(), 1);
    QVERIFY(!dialog.m_PercentageOfOriginal);
}

void TstImageResize::okTakesTheShownPercentage()
{
    CImageResize dialog(1600, 1200);
    dialog.RadioButton2->click();
    // 100 becomes 101 in one change: the last digit selected and retyped.
    QTest::keyClick(dialog.LineEdit1_2_2, Qt::Key_End);
    // Shift and Left select the last 0, and the next key replaces it. Deleting it first would send
    // the text 10, a change large enough to be taken on its own.
    QTest::keyClick(dialog.LineEdit1_2_2, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(dialog.LineEdit1_2_2, Qt::Key_1);
    QCOMPARE(dialog.LineEdit1_2_2->text(), QStringLiteral("101"));
    // One percent from the value in force, so the field shows 101 while the ratio waits. OK must
    // then apply what is shown before it answers.
    QCOMPARE(dialog.m_Ratio, 100.0);
    dialog.PushButtonOK->click();
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.m_Ratio, 101.0);
    QCOMPARE(dialog.ScrollBar1->value(), 101);
    QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), QSize(1616, 1212));
}

void TstImageResize::okRefusesSidesOutOfBounds_data()
{
    QTest::addColumn<QSize>("original");
    // A percent of 0 marks a pixel row. There a height is used if given, otherwise the width, even
    // when that is empty.
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("answer");
    QTest::addColumn<bool>("accepted");
    // One percent of 50 is 0.5, which drops to 0 and is no usable side; two percent gives exactly
    // 1, the smallest side accepted.
    QTest::newRow("1 percent of 50 x 50") << QSize(50, 50) << 1 << "" << "" << QSize(0, 0) << false;
    QTest::newRow("2 percent of 50 x 50") << QSize(50, 50) << 2 << "" << "" << QSize(1, 1) << true;
    QTest::newRow("largest side") << QSize(1600, 1200) << 0 << "16384" << "" << QSize(16384, 12288) << true;
    // One pixel over the limit of 16384 is refused. The height is 12288.75 with its fraction
    // dropped, and the sides keep these values even though OK says no.
    QTest::newRow("above the largest") << QSize(1600, 1200) << 0 << "16385" << "" << QSize(16385, 12288) << false;
    QTest::newRow("99999 wide") << QSize(1600, 1200) << 0 << "99999" << "" << QSize(99999, 74999) << false;
    // Width x 100 leaves 32 bits here.
    QTest::newRow("30000000 wide") << QSize(1600, 1200) << 0 << "30000000" << "" << QSize(30000000, 22500000)
                                   << false;
    // The width follows outside the int range; the sides then settle
    // wherever the coupling leaves them.
    QTest::newRow("tall on a strip") << QSize(10000, 1) << 0 << "" << "300000" << QSize() << false;
    // An emptied field leaves the last sides in force, yet OK refuses: valid sides are not enough
    // when the field shows nothing.
    QTest::newRow("width emptied") << QSize(1600, 1200) << 0 << "" << "" << QSize(1600, 1200) << false;
}

void TstImageResize::okRefusesSidesOutOfBounds()
{
    QFETCH(QSize, original);
    QFETCH(int, percent);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, answer);
    QFETCH(bool, accepted);
    CImageResize dialog(original.width(), original.height());
    if (percent > 0) {
        dialog.RadioButton2->click();
        dialog.ScrollBar1->setValue(percent);
    } else if (!height.isEmpty()) {
        dialog.LineEdit1_2->setText(height);
    } else {
        dialog.LineEdit1->setText(width);
    }
    dialog.PushButtonOK->click();
    // A default QSize is invalid and marks the row whose final sides are not fixed. QSize(0, 0)
    // counts as valid, so the one percent row is still compared.
    if (answer.isValid())
        QCOMPARE(QSize(dialog.m_NewWidth, dialog.m_NewHeight), answer);
    // 0 is also the result before the dialog is answered, so a refused OK must simply leave it
    // there.
    QCOMPARE(dialog.result(), accepted ? 1 : 0);
}

void TstImageResize::execAnswers_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Cancel") << "Cancel" << false << false;
    QTest::newRow("close box") << "close" << false << false;
    QTest::newRow("OK, pixels") << "OK" << false << true;
    QTest::newRow("OK, percentage") << "OK" << true << true;
}

void TstImageResize::execAnswers()
{
    QFETCH(QString, leave);
    QFETCH(bool, percent);
    QFETCH(bool, accepted);
    ModalDialogDriver<CImageResize> driver([&](CImageResize* dialog) {
        // The box starts checked; clearing it makes false the expected backup answer.
        dialog->CheckBox2->click();
        if (percent) {
            dialog->RadioButton2->click();
            dialog->ScrollBar1->setValue(50);
        } else {
            Erase(dialog->LineEdit1_2);
            QTest::keyClicks(dialog->LineEdit1_2, QStringLiteral("300"));
        }
        if (leave == QStringLiteral("OK"))
            dialog->PushButtonOK->click();
        else if (leave == QStringLiteral("Cancel"))
            dialog->PushButtonCancel->click();
        else
            dialog->close();
    });
    int width = -1;
    int height = -1;
    // Starts as the opposite of the expected mode, so the later check fails if Ask leaves it
    // alone.
    bool percentMode = !percent;
    double ratio = -1.0;
    bool backup = true;
    QCOMPARE(CImageResize::Ask(nullptr, 1600, 1200, width, height, percentMode, ratio, backup), accepted);
    QVERIFY(driver.seen());
    // A dialog left without OK must not write its size: width keeps its -1 despite the edits made
    // by the driver.
    if (!accepted) {
        QCOMPARE(width, -1);
        return;
    }
    QCOMPARE(QSize(width, height), percent ? QSize(800, 600) : QSize(400, 300));
    QCOMPARE(percentMode, percent);
    // The ratio is answered in pixel mode too: a height of 300 out of 1200 is 25 percent, which
    // also gives the width of 400.
    QCOMPARE(ratio, percent ? 50.0 : 25.0);
    QVERIFY(!backup);
}

BREVADO_TEST_CLASS(TstImageResize)

#include "tst_picturedialogs.moc"
