#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PdfPages.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "app/Main.h"
#include "filecommands/FormWidgets.h"
#include "flipview/CRepMenu.h"
#include "tools/CPhotoPrint.h"
#include "tools/CPrintingImage.h"
#include "tools/CPrinterMetrics.h"

namespace {

// A printer measured with the figures the checks count with: an A4 page
// whose printable area is 2250 x 3150 units with margins of 75, times scale.
struct FixedMetrics : IPrinterMetrics
{
    PrinterMeasures m_Measures{QStringLiteral("Test Printer"), QPageSize::A4, QSize(2250, 3150), QPoint(75, 75),
                               QSizeF(210.0, 297.0)};
    int m_Scale = 1;

    PrinterMeasures Measure(const QPrinter& printer) const override
    {
        Q_UNUSED(printer);
        PrinterMeasures measures = m_Measures;
        measures.printable *= m_Scale;
        measures.margins *= m_Scale;
        return measures;
    }
};

QImage TwoColourPicture(QSize size, QColor left = Qt::red, QColor right = Qt::blue)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(right);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    return picture;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void Drag(QWidget* widget, QPoint from, QPoint to)
{
    SendMouse(widget, QEvent::MouseButtonPress, from);
    SendMouse(widget, QEvent::MouseMove, to);
}

// The bounds of the pixels of an image that match.
QRect Bounds(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    return TestSupport::PixelBounds(image, matches);
}

QString Describe(const QRect& rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool IsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool IsBlue(QRgb p)
{
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

bool IsBlack(QRgb p)
{
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

// A template of the given lengths in printer units, chosen in the portrait
// box in template mode.
CPrintTemplate* ChooseTemplate(CPhotoPrint& dialog, QSizeF label, int across, int down, QPointF margins,
                               QPointF pitch, int position = 0)
{
    auto* labels = new CPrintTemplate;
    labels->m_Section = QStringLiteral("Portrait90");
    labels->m_Name = QStringLiteral("Test Sheet");
    labels->m_LabelWidth = label.width();
    labels->m_LabelHeight = label.height();
    labels->m_NumberAcross = across;
    labels->m_NumberDown = down;
    labels->m_SideMargin = margins.x();
    labels->m_TopMargin = margins.y();
    labels->m_HorizontalPitch = pitch.x();
    labels->m_VerticalPitch = pitch.y();
    labels->m_Position = position;
    dialog.m_TemplateList.append(labels);
    dialog.ComboBoxPortrait->addItem(labels->m_Name);
    dialog.ComboBoxPortrait->setCurrentText(labels->m_Name);
    dialog.RadioButtonTemplate->setChecked(true);
    return labels;
}

// The printer's drawing of the dialog's page, on a white picture of the page
// in printer units.
QImage PrintedPage(CPhotoPrint& dialog)
{
    QImage page(dialog.m_PageWidth, dialog.m_PageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    dialog.PixmapLabel1->PrintImage(&painter, true, 0);
    return page;
}


// The printer as Qt makes it on a machine without a printer queue: PDF
// output with no file chosen yet.
void LeaveWithoutTarget(QPrinter& printer)
{
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
}

// Shrinks the fitted picture by its resize handle to about half its size
// and centres it, so that it lies where no fit would put it.
void PlaceSmallerInTheMiddle(CPhotoPrint& dialog)
{
    CPrintingImage* preview = dialog.PixmapLabel1;
    const QPoint corner = preview->m_Pos + QPoint(preview->m_PicWidth, preview->m_PicHeight);
    Drag(preview, corner, corner - QPoint(preview->m_PicWidth / 2, preview->m_PicHeight / 2));
    SendMouse(preview, QEvent::MouseButtonRelease, corner - QPoint(preview->m_PicWidth / 2, preview->m_PicHeight / 2));
    dialog.PushButtonCenter->click();
}

// Where the red left half and the blue right half of a two-colour picture
// land on the paper, in points from its corner, when the dialog prints to a
// PDF file at the placement it now shows.
QPair<QRectF, QRectF> PrintedHalves(CPhotoPrint& dialog, QSize picture)
{
    QSize size;
    QPoint place;
    if (!dialog.PixmapLabel1->ComputeRealPosAndSize(size, place))
        return {};
    const double points = 72.0 / dialog.m_pPrinter->resolution();
    const QRectF printable = TestSupport::PdfPrintableArea();
    const QSizeF fitted = QSizeF(picture).scaled(QSizeF(size) * points, Qt::KeepAspectRatio);
    const QRectF whole(printable.topLeft() + QPointF(place) * points, fitted);
    const QSizeF half(whole.width() / 2, whole.height());
    return {QRectF(whole.topLeft(), half), QRectF(whole.topLeft() + QPointF(half.width(), 0), half)};
}

// The single picture's place (top-left) and size on the paper in
// millimetres from the paper's corner, by the dialog's own millimetres per
// printer unit.
QRectF PlacementMm(CPhotoPrint& dialog)
{
    QSize size;
    QPoint place;
    if (!dialog.PixmapLabel1->ComputeRealPosAndSize(size, place))
        return {};
    const PrinterMeasures measures = dialog.Measures();
    return QRectF(QPointF(place + measures.margins) * dialog.m_MmPerUnit, QSizeF(size) * dialog.m_MmPerUnit);
}

// A dialog on a red and blue picture, with a printer as Qt makes it without a
// printer queue, the picture placed smaller in the middle; pdf names a file
// in a sandbox that nothing has written yet.
struct UnsetPrinterFixture
{
    explicit UnsetPrinterFixture(const QString& pdfName)
    {
        LeaveWithoutTarget(printer);
        dialog.InitPhotoPrintDlg(&printer, &copy);
        dialog.PixmapLabel1->grab();
        PlaceSmallerInTheMiddle(dialog);
        halves = PrintedHalves(dialog, picture.size());
        pdf = folder.filePath(pdfName);
    }

    // What differs in the printed PDF from the picture's halves where they
    // were placed; empty when both match.
    QString HalvesMismatch() const
    {
        const QString red = TestSupport::PdfPictureMismatch(pdf, halves.first, IsRed);
        if (!red.isEmpty())
            return QStringLiteral("red half: ") + red;
        const QString blue = TestSupport::PdfPictureMismatch(pdf, halves.second, IsBlue);
        return blue.isEmpty() ? QString() : QStringLiteral("blue half: ") + blue;
    }

    QTemporaryDir folder;
    QString pdf;
    QPrinter printer{QPrinter::HighResolution};
    const QImage picture = TwoColourPicture(QSize(600, 400));
    QImage copy = picture;
    CPhotoPrint dialog{nullptr, nullptr, true};
    QPair<QRectF, QRectF> halves;
};

} // namespace

// The photo print dialog: its paper table, the print template file, the
// paper and margin values, the page preview and the print itself.
class TstPhotoPrint : public QObject
{
    Q_OBJECT

    QPrinter m_Printer{QPrinter::HighResolution};
    FixedMetrics m_Metrics;

    // A dialog on the test printer's figures with a picture of that size.
    std::unique_ptr<CPhotoPrint> Open(QSize pictureSize = QSize(1600, 1200))
    {
        auto dialog = std::make_unique<CPhotoPrint>(nullptr, nullptr, true);
        dialog->SetPrinterMetrics(&m_Metrics);
        QImage picture = pictureSize.isEmpty() ? QImage() : TwoColourPicture(pictureSize);
        dialog->InitPhotoPrintDlg(&m_Printer, &picture);
        dialog->PixmapLabel1->grab(); // the first paint fits the picture
        return dialog;
    }

    void ReadTemplates(CPhotoPrint& dialog, const QByteArray& text)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printemplate.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        dialog.m_MmPerUnit = 210.0 / 2325.0;
        dialog.ReadPrintTemplate(path);
    }

private slots:
    void init()
    {
        // As in the first dialog after the program starts.
        PRINTMARGINX = 5;
        PRINTMARGINY = 5;
        m_Printer.setPageOrientation(QPageLayout::Portrait);
        m_Metrics = FixedMetrics();
        TestSupport::prompter().reset();
    }

    void paperTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("millimetres");
        QTest::newRow("Letter") << int(QPageSize::Letter) << QSize(216, 279);
        QTest::newRow("A4") << int(QPageSize::A4) << QSize(210, 297);
        QTest::newRow("Ledger lies wide") << int(QPageSize::Ledger) << QSize(432, 279);
        QTest::newRow("Tabloid") << int(QPageSize::Tabloid) << QSize(279, 432);
        QTest::newRow("Custom has no size") << int(QPageSize::Custom) << QSize(-1, -1);
    }

    void paperTable()
    {
        QFETCH(int, page);
        QFETCH(QSize, millimetres);
        CPhotoPrint dialog(nullptr, nullptr, true);
        QCOMPARE(dialog.m_PageSizeMap.size(), 31);
        QCOMPARE(dialog.m_PageSizeMap.value(QPageSize::PageSizeId(page)), millimetres);
    }

    void templateLengthsInPrinterUnits()
    {
        CPhotoPrint dialog(nullptr, nullptr, true);
        ReadTemplates(dialog, "[Print Template]\r\nPortrait Templates=1\r\nLandscape Templates=1\r\n"
                              "[Portrait1]\r\nName= Two Up\r\nLabel Width=1\r\nLabel Height=2\r\nNumber Across=2\r\n"
                              "Number Down= 5 \r\nTop Margin=0.5\r\nSide Margin=0.25\r\nHorizontal Pitch=1\r\n"
                              "Vertical Pitch=2\r\nPosition=0\r\n"
                              "[Landscape1]\rName=Wide\rLabel Width=2\rLabel Height=1\rNumber Across=1\rNumber Down=1\r"
                              "Top Margin=0\rSide Margin=0\rHorizontal Pitch=2\rVertical Pitch=1\rPosition=3\r");
        QCOMPARE(dialog.m_TemplateList.size(), 2);
        const CPrintTemplate* two = dialog.m_TemplateList.at(0);
        QCOMPARE(two->m_Section, QStringLiteral("Portrait1"));
        QCOMPARE(two->m_Name, QStringLiteral(" Two Up"));
        QCOMPARE(two->m_LabelWidth, 281.0);
        QCOMPARE(two->m_LabelHeight, 562.0);
        QCOMPARE(two->m_NumberDown, 5);
        QCOMPARE(two->m_TopMargin, 140.0);
        QCOMPARE(dialog.ComboBoxPortrait->itemText(0), QStringLiteral(" Two Up"));
        QCOMPARE(dialog.ComboBoxLandscape->itemText(0), QStringLiteral("Wide"));
        QCOMPARE(dialog.m_TemplateList.at(1)->m_Position, 3);
        // Single picture: neither box is enabled, so no template is chosen.
        QVERIFY(dialog.getSelectedTemplate() == nullptr);
        dialog.ComboBoxLandscape->setEnabled(true);
        QCOMPARE(dialog.getSelectedTemplate(), dialog.m_TemplateList.at(1));
    }

    void templateFileCases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("chosenSection");
        const QByteArray head = "[Print Template]\nPortrait Templates=1\n";
        const QByteArray keys = "Label Width=1\nLabel Height=1\nNumber Across=1\nNumber Down=1\nTop Margin=0\n"
                                "Side Margin=0\nHorizontal Pitch=1\nVertical Pitch=1\nPosition=0\n";
        QTest::newRow("a second = cuts the name") << head + "[Portrait1]\nName=a=b\n" + keys << QStringList{"a"}
                                                 << "Portrait1";
        QTest::newRow("a bracket in the name skips it")
            << head + "[Portrait1]\nName=x [y]\n" + keys << QStringList{} << QString();
        QTest::newRow("Portrait10 first opens Portrait1's look-up")
            << head + "[Portrait10]\nName=ten\n" + keys + "[Portrait1]\nName=one\n" + keys << QStringList{"ten"}
            << "Portrait1";
        QTest::newRow("another letter case is not found")
            << head + "[portrait1]\nname=x\n" + keys << QStringList{} << QString();
        QTest::newRow("a key missing keeps the entry")
            << head + "[Portrait1]\nName=short\nLabel Width=1\n" << QStringList{"short"} << QString();
        QTest::newRow("a length past 32 bits skips it")
            << head + "[Portrait1]\nName=huge\n" + QByteArray(keys).replace("Label Width=1", "Label Width=1e9") << QStringList{"huge"}
            << QString();
        QTest::newRow("a huge count reads what is there")
            << "[Print Template]\nPortrait Templates=2147483647\n[Portrait1]\nName=a\n" + keys << QStringList{"a"}
            << "Portrait1";
        QTest::newRow("no file") << QByteArray() << QStringList{} << QString();
    }

    void templateFileCases()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QFETCH(QString, chosenSection);
        CPhotoPrint dialog(nullptr, nullptr, true);
        if (file.isEmpty()) {
            dialog.ReadPrintTemplate(QStringLiteral("no/such/printemplate.ini"));
        } else {
            ReadTemplates(dialog, file);
        }
        QStringList shown;
        for (int i = 0; i < dialog.ComboBoxPortrait->count(); ++i)
            shown << dialog.ComboBoxPortrait->itemText(i);
        QCOMPARE(shown, entries);
        QCOMPARE(dialog.ComboBoxLandscape->count(), 0);
        dialog.ComboBoxPortrait->setEnabled(true);
        const CPrintTemplate* chosen = dialog.getSelectedTemplate();
        QCOMPARE(chosen ? chosen->m_Section : QString(), chosenSection);
    }

    void paperAndMarginValues()
    {
        auto dialog = Open();
        QCOMPARE(dialog->m_PageWidth, 2325);
        QCOMPARE(dialog->m_PageHeight, 3225);
        QCOMPARE(dialog->m_MmPerUnit, 210.0 / 2325.0);
        const QPoint frame = dialog->GroupBox1->pos();
        QCOMPARE(dialog->PixmapLabel1->geometry(), QRect(frame + QPoint(29, 10), QSize(281, 390)));
        QCOMPARE(PRINTMARGINX, 9);
        QCOMPARE(PRINTMARGINY, 9);
        QCOMPARE(dialog->Printername->text(), QStringLiteral("Test Printer"));
        QCOMPARE(dialog->PageWidth->text(), QStringLiteral("8.27 inch (210 mm)"));
        QCOMPARE(dialog->PageHeight->text(), QStringLiteral("11.70 inch (297 mm)"));
        // The place a previous dialog left moved onto the margins.
        QCOMPARE(dialog->PicSizeOffset->text(), QStringLiteral("(0.26, 0.26) inch"));
        // The picture fitted to the printable area prints 2224 x 1668 units
        // large (the fit's 263 x 197 preview pixels at 2250 / 263 and 3150 /
        // 372 units each, its proportions kept), at 210 / 2325 mm a unit.
        QCOMPARE(dialog->PicSizeWidth->text(), QStringLiteral("7.91 inch (200.877 mm)"));
        QCOMPARE(dialog->PicSizeHeight->text(), QStringLiteral("5.94 inch (150.658 mm)"));
        QCOMPARE(dialog->PicSizeZoomHorizontal->text(), QStringLiteral("8.27"));
        QCOMPARE(dialog->PicSizeZoomVertical->text(), QStringLiteral("8.27"));
        dialog->PixmapLabel1->m_Pos = QPoint(5, 5);
        dialog->ResetAllValues();
        QCOMPARE(dialog->PicSizeOffset->text(), QStringLiteral("(0.15, 0.15) inch"));
    }

    // The picture-size figures are the size the picture prints at, in the
    // units they name, and every value shows whole in its label; the
    // printer's line names where the print goes: the printer queue, the PDF
    // file (shortened in the middle when long, whole in its tooltip), or
    // that a PDF file is still to be chosen.
    void theFiguresAreWhatPrints_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("file");
        QTest::newRow("landscape photo") << QSize(3000, 2000) << QStringLiteral("photo.pdf");
        QTest::newRow("portrait photo") << QSize(1200, 1800) << QStringLiteral("photo.pdf");
        QTest::newRow("small picture") << QSize(40, 30) << QStringLiteral("photo.pdf");
        QTest::newRow("long file name")
            << QSize(1600, 1200)
            << QStringLiteral("A summer by the sea with the whole family and the dog, printed for grandmother.pdf");
    }

    void theFiguresAreWhatPrints()
    {
        QFETCH(QSize, picture);
        QFETCH(QString, file);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(file);
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(pdf);
        const auto restore = qScopeGuard([this] { m_Printer.setOutputFileName(QString()); });
        auto dialog = std::make_unique<CPhotoPrint>(nullptr, nullptr, true);
        QImage green(picture, QImage::Format_RGB32);
        green.fill(QColor(0, 128, 0));
        dialog->InitPhotoPrintDlg(&m_Printer, &green);
        dialog->PixmapLabel1->grab();

        for (QLabel* value : {dialog->Printername, dialog->PageWidth, dialog->PageHeight, dialog->PicSizeOffset,
                              dialog->PicSizeWidth, dialog->PicSizeHeight, dialog->PicSizeZoomHorizontal,
                              dialog->PicSizeZoomVertical})
            QVERIFY2(TextFitsLabel(value), qPrintable(value->objectName() + QStringLiteral(": ") + value->text()));
        QCOMPARE(WholeText(dialog->Printername), QDir::toNativeSeparators(pdf));
        if (dialog->Printername->text() != WholeText(dialog->Printername)) {
            QVERIFY(dialog->Printername->text().contains(QChar(0x2026)));
            QCOMPARE(dialog->Printername->toolTip(), QDir::toNativeSeparators(pdf));
        }

        // "<inches> inch (<millimetres> mm)", both the printed length.
        const QRegularExpression length(QStringLiteral("^(\\d+\\.\\d\\d) inch \\(([\\d.]+) mm\\)$"));
        const QRegularExpressionMatch width = length.match(dialog->PicSizeWidth->text());
        const QRegularExpressionMatch height = length.match(dialog->PicSizeHeight->text());
        QVERIFY2(width.hasMatch(), qPrintable(dialog->PicSizeWidth->text()));
        QVERIFY2(height.hasMatch(), qPrintable(dialog->PicSizeHeight->text()));
        const QSizeF shownMm(width.captured(2).toDouble(), height.captured(2).toDouble());
        // 297 millimetres count as 11.7 inches.
        QCOMPARE(width.captured(1), QString::number(shownMm.width() * 11.7 / 297.0, 'f', 2));
        QCOMPARE(height.captured(1), QString::number(shownMm.height() * 11.7 / 297.0, 'f', 2));

        dialog->PushButtonPrint->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QImage page = TestSupport::RenderPdfPage(pdf, 1, 72);
        QVERIFY2(!page.isNull(), "pdftoppm (poppler-utils) cannot render the print");
        const QRect printed = Bounds(page, [](QRgb pixel) {
            return qRed(pixel) < 40 && qAbs(qGreen(pixel) - 128) < 40 && qBlue(pixel) < 40;
        });
        QVERIFY(!printed.isEmpty());
        // Points on the paper, read to a point or so of the rendering.
        const QSizeF printedMm = QSizeF(printed.size()) * (25.4 / 72.0);
        QVERIFY2(qAbs(printedMm.width() - shownMm.width()) < 1.0 && qAbs(printedMm.height() - shownMm.height()) < 1.0,
                 qPrintable(QStringLiteral("shown %1 x %2 mm, printed %3 x %4 mm")
                                .arg(shownMm.width())
                                .arg(shownMm.height())
                                .arg(printedMm.width())
                                .arg(printedMm.height())));
    }

    // A printer without a queue and without a file yet prints to a PDF file
    // chosen at Print; a printer queue shows its name.
    void thePrinterLineNamesWhereThePrintGoes()
    {
        QPrinter unset(QPrinter::HighResolution);
        LeaveWithoutTarget(unset);
        QImage picture = TwoColourPicture(QSize(300, 200));
        {
            CPhotoPrint dialog(nullptr, nullptr, true);
            dialog.InitPhotoPrintDlg(&unset, &picture);
            QCOMPARE(dialog.Printername->text(), QStringLiteral("Print to File (PDF)"));
        }
        m_Metrics.m_Measures.name = QStringLiteral("Office Laser on the second floor by the stairs, shared queue");
        auto dialog = Open();
        QCOMPARE(WholeText(dialog->Printername), m_Metrics.m_Measures.name);
        QVERIFY(TextFitsLabel(dialog->Printername));
    }

    void paperOutsideTheTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("printable");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("mmPerUnit");
        QTest::newRow("landscape A4") << int(QPageSize::A4) << QSize(3150, 2250) << true << 297.0 / 3225.0;
        QTest::newRow("custom paper") << int(QPageSize::Custom) << QSize(2250, 3150) << false << 150.0 / 2325.0;
        QTest::newRow("no page at all") << int(QPageSize::A4) << QSize(0, 0) << false << 0.0;
    }

    void paperOutsideTheTable()
    {
        QFETCH(int, page);
        QFETCH(QSize, printable);
        QFETCH(bool, landscape);
        QFETCH(double, mmPerUnit);
        m_Metrics.m_Measures.pageSize = QPageSize::PageSizeId(page);
        m_Metrics.m_Measures.printable = printable;
        m_Metrics.m_Measures.margins = printable.isEmpty() ? QPoint(0, 0) : QPoint(75, 75);
        m_Metrics.m_Measures.paperMm = QSizeF(150.0, 200.0);
        m_Printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        auto dialog = Open();
        QVERIFY(dialog->m_MmPerUnit > 0.0 && std::isfinite(dialog->m_MmPerUnit));
        if (mmPerUnit > 0.0)
            QCOMPARE(dialog->m_MmPerUnit, mmPerUnit);
        if (landscape) {
            QCOMPARE(dialog->PixmapLabel1->width(), 320);
            QVERIFY(dialog->PixmapLabel1->height() < 390);
            QCOMPARE(dialog->PageWidth->text(), QStringLiteral("11.70 inch (297 mm)"));
        }
        if (page == QPageSize::Custom) {
            QCOMPARE(dialog->Printername->text(), QStringLiteral("Test Printer"));
            QVERIFY(dialog->PageWidth->text().isEmpty());
        }
        // Nothing divides by a page or an area of 0 when it is drawn.
        dialog->RadioButtonTemplate->setChecked(true);
        dialog->PixmapLabel1->grab();
        if (dialog->m_PageWidth > 0)
            PrintedPage(*dialog);
    }

    void previewPlacement()
    {
        auto dialog = Open();
        CPrintingImage* preview = dialog->PixmapLabel1;
        QCOMPARE(QSize(preview->m_PicWidth, preview->m_PicHeight), QSize(263, 197));
        QCOMPARE(preview->m_Pos, QPoint(9, 9));
        QSize size;
        QPoint place;
        QVERIFY(preview->ComputeRealPosAndSize(size, place));
        QCOMPARE(place, QPoint(0, 0));
        QCOMPARE(size, QSize(2250, 1668));
        dialog->PushButtonCenter->click();
        QCOMPARE(preview->m_Pos, QPoint(9, 96));
        dialog->PushButtonFit->click();
        dialog->PushButtonRotate->click();
        QCOMPARE(QSize(preview->m_PicWidth, preview->m_PicHeight), QSize(197, 263));
        QCOMPARE(preview->m_Pos, QPoint(9, 9));
        QCOMPARE(preview->m_pPixmap->size(), QSize(1200, 1600));
        // Turned to the left: the picture's left (red) half is now below.
        const QImage shown = preview->grab().toImage();
        QVERIFY(IsRed(shown.pixel(9 + 98, 9 + 200)));
        QVERIFY(IsBlue(shown.pixel(9 + 98, 9 + 60)));
        // Back to a single picture: fitted afresh.
        dialog->RadioButtonTemplate->setChecked(true);
        dialog->RadioButtonSingle->setChecked(true);
        QCOMPARE(QSize(preview->m_PicWidth, preview->m_PicHeight), QSize(263, 350));
    }

    void previewMouse_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("moving");
        QTest::addColumn<int>("resizing");
        // From the picture's bottom-right corner, 263 x 197 at (9, 9).
        QTest::newRow("2 px outside the corner") << QPoint(2, 2) << 0 << 1;
        QTest::newRow("3 px outside the corner") << QPoint(3, 3) << 0 << 0;
        QTest::newRow("2 px inside the corner") << QPoint(-2, -2) << 0 << 1;
        QTest::newRow("2 px inside the left edge") << QPoint(-263 + 2, -100) << 0 << 0;
        QTest::newRow("3 px inside the left edge") << QPoint(-263 + 3, -100) << 1 << 0;
        QTest::newRow("on the top edge") << QPoint(-100, -197) << 0 << 0;
    }

    void previewMouse()
    {
        QFETCH(QPoint, press);
        QFETCH(int, moving);
        QFETCH(int, resizing);
        auto dialog = Open();
        CPrintingImage* preview = dialog->PixmapLabel1;
        SendMouse(preview, QEvent::MouseButtonPress, QPoint(9 + 263, 9 + 197) + press);
        QCOMPARE(preview->m_Pressed, 1);
        QCOMPARE(preview->m_Moving, moving);
        QCOMPARE(preview->m_Resizing, resizing);
    }

    void previewDrags()
    {
        auto dialog = Open();
        CPrintingImage* preview = dialog->PixmapLabel1;
        // Moving keeps the scaled copy; the picture stops at the margins.
        const QImage* scaled = preview->m_pScaledImage.get();
        const qint64 key = scaled->cacheKey();
        Drag(preview, QPoint(100, 100), QPoint(200, 150));
        QCOMPARE(preview->m_Pos, QPoint(281 - 263 - 9, 59));
        SendMouse(preview, QEvent::MouseMove, QPoint(0, 0));
        QCOMPARE(preview->m_Pos, QPoint(9, 9));
        SendMouse(preview, QEvent::MouseButtonRelease, QPoint(0, 0));
        QCOMPARE(preview->m_pScaledImage.get(), scaled);
        QCOMPARE(preview->m_pScaledImage->cacheKey(), key);
        // The handle dragged past the top-left: 4 x 4, then the picture's 4:3.
        Drag(preview, QPoint(9 + 263, 9 + 197), QPoint(0, 0));
        QCOMPARE(QSize(preview->m_PicWidth, preview->m_PicHeight), QSize(4, 4));
        SendMouse(preview, QEvent::MouseButtonRelease, QPoint(0, 0));
        QCOMPARE(QSize(preview->m_PicWidth, preview->m_PicHeight), QSize(4, 3));
        QCOMPARE(preview->m_pScaledImage->size(), QSize(4, 3));
        // Template mode ignores the mouse.
        dialog->RadioButtonTemplate->setChecked(true);
        SendMouse(preview, QEvent::MouseButtonPress, QPoint(20, 20));
        QCOMPARE(preview->m_Pressed, 0);
    }

    // A 1600 x 1200 picture on a 600 x 900 label is turned clockwise and
    // printed 600 x 800, 50 units below the label's top.
    void templateTurnsThePicture()
    {
        auto dialog = Open();
        CPrintTemplate* labels = ChooseTemplate(*dialog, QSizeF(600, 900), 1, 1, QPointF(100, 200), QPointF(600, 900));
        const QImage page = PrintedPage(*dialog);
        const QRect red = Bounds(page, IsRed);
        const QRect blue = Bounds(page, IsBlue);
        QVERIFY2(qAbs(red.left() - 100) <= 2 && qAbs(red.top() - 250) <= 2, qPrintable(Describe(red)));
        QVERIFY2(qAbs(blue.right() - 699) <= 2 && qAbs(blue.bottom() - 1049) <= 2,
                 qPrintable(Describe(blue)));
        QVERIFY(qAbs(red.width() - 600) <= 2 && qAbs(red.height() - 400) <= 2);
        // The label's outline, on the printer only.
        QVERIFY(IsBlack(page.pixel(400, 200)));
        QVERIFY(IsBlack(page.pixel(100, 600)));
        const QImage shown = dialog->PixmapLabel1->grab().toImage();
        QVERIFY(Bounds(shown, IsBlack).isEmpty());
        QVERIFY(!Bounds(shown, IsRed).isEmpty());        // Counts beyond any sheet are cut down: the copies that fit the page
        // print, and the rest is not tried label by label.
        labels->m_NumberAcross = std::numeric_limits<int>::max();
        labels->m_NumberDown = std::numeric_limits<int>::max();
        const QImage many = PrintedPage(*dialog);
        QVERIFY(IsRed(many.pixel(100 + 2 * 600 + 300, 250 + 2 * 900 + 100)));
        QVERIFY(many.pixel(100 + 3 * 600 + 300, 250 + 100) == qRgb(255, 255, 255));
    }

    void templateLabels_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("copies");
        QTest::newRow("every label, the last row off the page") << 0 << 8;
        QTest::newRow("the third label") << 3 << 1;
        QTest::newRow("past the last label") << 11 << 0;
    }

    void templateLabels()
    {
        QFETCH(int, position);
        QFETCH(int, copies);
        auto dialog = Open();
        // 2 across, 5 down; a picture is 800 x 600 at (200 + 1100 i, 100 + 650 j),
        // so row 4 ends at 3300, past the page's 3225.
        ChooseTemplate(*dialog, QSizeF(1000, 600), 2, 5, QPointF(100, 100), QPointF(1100, 650), position);
        const QImage page = PrintedPage(*dialog);
        int found = 0;
        int outlines = 0;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 5; ++j) {
                const QPoint corner(100 + 1100 * i, 100 + 650 * j);
                found += page.pixel(corner + QPoint(500, 300)) != qRgb(255, 255, 255) ? 1 : 0;
                outlines += IsBlack(page.pixel(corner + QPoint(50, 0))) ? 1 : 0;
            }
        }
        QCOMPARE(found, copies);
        QCOMPARE(outlines, 10);
        if (position == 3)
            QVERIFY(page.pixel(QPoint(100, 750) + QPoint(500, 300)) != qRgb(255, 255, 255));
    }

    void dialogModes_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait printer") << false;
        QTest::newRow("landscape printer") << true;
    }

    void dialogModes()
    {
        QFETCH(bool, landscape);
        m_Printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        auto dialog = Open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Photo"));
        QCOMPARE(dialog->size(), QSize(705, 514));
        QCOMPARE(dialog->objectName(), QStringLiteral("CPicturePrint"));
        QVERIFY(dialog->RadioButtonSingle->isChecked());
        auto enabled = [&dialog] {
            return QList<bool>{dialog->PushButtonFit->isEnabled(),     dialog->PushButtonCenter->isEnabled(),
                               dialog->PushButtonRotate->isEnabled(),  dialog->ComboBoxPortrait->isEnabled(),
                               dialog->TextLabel9->isEnabled(),        dialog->ComboBoxLandscape->isEnabled(),
                               dialog->TextLabel10->isEnabled()};
        };
        QCOMPARE(enabled(), (QList<bool>{true, true, true, false, false, false, false}));
        // The generated file offers sheets of both orientations.
        QVERIFY(dialog->ComboBoxPortrait->count() > 0);
        QVERIFY(dialog->ComboBoxLandscape->count() > 0);
        QCOMPARE(dialog->m_TemplateList.size(), dialog->ComboBoxPortrait->count() + dialog->ComboBoxLandscape->count());
        dialog->RadioButtonTemplate->setChecked(true);
        QCOMPARE(enabled(), (QList<bool>{false, false, false, !landscape, !landscape, landscape, landscape}));
        QCOMPARE(dialog->PixmapLabel1->m_TemplateMode, 1);
        QVERIFY(dialog->getSelectedTemplate() != nullptr);
        QVERIFY(dialog->getSelectedTemplate()->m_Section.startsWith(landscape ? "Landscape" : "Portrait"));
    }

    void printerSetup()
    {
        auto dialog = Open();
        ReadTemplates(*dialog, "[Print Template]\nPortrait Templates=1\nLandscape Templates=0\n[Portrait1]\n"
                               "Name=inch\nLabel Width=1\nLabel Height=2\nNumber Across=1\nNumber Down=1\n"
                               "Top Margin=0\nSide Margin=0\nHorizontal Pitch=1\nVertical Pitch=1\nPosition=0\n");
        CPrintTemplate* inch = dialog->m_TemplateList.last();
        QCOMPARE(inch->m_LabelWidth, 281.0);
        dialog->RadioButtonTemplate->setChecked(true);
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinterSetup(nullptr);
        dialog->PushButtonPPrintSetup->click();
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::PrinterSetup);
        QCOMPARE(dialog->m_PageWidth, 2325);
        QVERIFY(dialog->ComboBoxPortrait->isEnabled());
        QCOMPARE(inch->m_LabelWidth, 281.0);
        // Accepted: twice the resolution on paper turned on its side.
        prompter.answerPrinterSetup([this](QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            m_Metrics.m_Measures.printable = QSize(3150, 2250);
            m_Metrics.m_Scale = 2;
            m_Metrics.m_Measures.name = QStringLiteral("Second Printer");
        });
        dialog->PushButtonPPrintSetup->click();
        QCOMPARE(dialog->m_PageWidth, 6450);
        QVERIFY(!dialog->ComboBoxPortrait->isEnabled());
        QVERIFY(dialog->ComboBoxLandscape->isEnabled());
        QCOMPARE(inch->m_LabelWidth, 551.0);
        QCOMPARE(inch->m_LabelHeight, 1102.0);
        QCOMPARE(dialog->Printername->text(), QStringLiteral("Second Printer"));
        QCOMPARE(dialog->PageWidth->text(), QStringLiteral("11.70 inch (297 mm)"));
    }

    // Printer Setup keeps the picture where the user placed it, at its size
    // on the paper, when it still fits on the new paper; otherwise it is
    // fitted anew at the margins.
    void printerSetupKeepsThePlacement_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("printable");
        QTest::addColumn<bool>("kept");
        // Papers at the A4 test printer's units per millimetre, with margins
        // of 75 units.
        QTest::newRow("same printer") << int(QPageSize::A4) << false << QSize(2250, 3150) << true;
        QTest::newRow("letter") << int(QPageSize::Letter) << false << QSize(2316, 2939) << true;
        QTest::newRow("landscape A5, too low") << int(QPageSize::A5) << true << QSize(2250, 1489) << false;
        QTest::newRow("A6, too narrow") << int(QPageSize::A6) << false << QSize(1012, 1489) << false;
    }

    void printerSetupKeepsThePlacement()
    {
        QFETCH(int, pageSize);
        QFETCH(bool, landscape);
        QFETCH(QSize, printable);
        QFETCH(bool, kept);
        auto dialog = Open();
        PlaceSmallerInTheMiddle(*dialog);
        CPrintingImage* preview = dialog->PixmapLabel1;
        const QRectF before = PlacementMm(*dialog);
        QVERIFY(preview->m_Pos.x() > PRINTMARGINX + 20);
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinterSetup([this, pageSize, landscape, printable](QPrinter& printer) {
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            m_Metrics.m_Measures.pageSize = QPageSize::PageSizeId(pageSize);
            m_Metrics.m_Measures.printable = printable;
        });
        dialog->PushButtonPPrintSetup->click();
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::PrinterSetup);
        preview->grab();
        const QRectF after = PlacementMm(*dialog);
        if (kept) {
            // To a preview pixel (about 0.75 mm).
            const QString moved = QStringLiteral("from (%1, %2) %3 x %4 mm to (%5, %6) %7 x %8 mm")
                                      .arg(before.x()).arg(before.y()).arg(before.width()).arg(before.height())
                                      .arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height());
            QVERIFY2(qAbs(after.x() - before.x()) < 1.0 && qAbs(after.y() - before.y()) < 1.0
                         && qAbs(after.width() - before.width()) < 1.0 && qAbs(after.height() - before.height()) < 1.0,
                     qPrintable(moved));
        } else {
            // Fitted anew: at the margins, as wide or as high as the
            // printable area.
            QCOMPARE(preview->m_Pos, QPoint(PRINTMARGINX, PRINTMARGINY));
            QVERIFY(preview->m_PicWidth == preview->width() - 2 * PRINTMARGINX
                    || preview->m_PicHeight == preview->height() - 2 * PRINTMARGINY);
        }
        QVERIFY(preview->m_pScaledImage);
        QCOMPARE(preview->m_pScaledImage->size(), QSize(preview->m_PicWidth, preview->m_PicHeight));
    }

    // Print writes one page, the single picture at the printable area's
    // corner, and closes the dialog.
    void printsTheSinglePicture()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("photo.pdf"));
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(pdf);
        auto dialog = std::make_unique<CPhotoPrint>(nullptr, nullptr, true);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 0));
        dialog->InitPhotoPrintDlg(&m_Printer, &picture);
        dialog->PixmapLabel1->grab();
        QSize size;
        QPoint place;
        QVERIFY(dialog->PixmapLabel1->ComputeRealPosAndSize(size, place));
        dialog->PushButtonPrint->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(TestSupport::PdfPageCount(pdf), 1);
        const double points = 72.0 / m_Printer.resolution();
        const QRectF printable = TestSupport::PdfPrintableArea();
        const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(size) * points, Qt::KeepAspectRatio);
        const QRectF expected(printable.topLeft() + QPointF(place) * points, fitted);
        const QString mismatch = TestSupport::PdfPictureMismatch(pdf, expected, [](QRgb pixel) {
            return qRed(pixel) < 40 && qAbs(qGreen(pixel) - 128) < 40 && qBlue(pixel) < 40;
        });
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        m_Printer.setOutputFileName(QString());
    }

    // Template copies land at their places on the paper, not shifted by the
    // printer's margins.
    void printsTheLabels()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(pdf);
        auto dialog = std::make_unique<CPhotoPrint>(nullptr, nullptr, true);
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 0));
        dialog->InitPhotoPrintDlg(&m_Printer, &picture);
        // One label 2 x 1.5 inches, 1 inch from the paper's left, 2 from its top.
        const double dpi = m_Printer.resolution();
        ChooseTemplate(*dialog, QSizeF(2 * dpi, 1.5 * dpi), 1, 1, QPointF(dpi, 2 * dpi), QPointF(2 * dpi, 1.5 * dpi));
        dialog->PushButtonPrint->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_Printer.fullPage());
        QCOMPARE(TestSupport::PdfPageCount(pdf), 1);
        const QString mismatch = TestSupport::PdfPictureMismatch(pdf, QRectF(72, 144, 144, 108), [](QRgb pixel) {
            return qRed(pixel) < 40 && qAbs(qGreen(pixel) - 128) < 40 && qBlue(pixel) < 40;
        });
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        m_Printer.setOutputFileName(QString());
    }

    void printFailures()
    {
        QTemporaryDir folder;
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(folder.filePath(QStringLiteral("missing/photo.pdf")));
        auto dialog = Open();
        dialog->PushButtonPrint->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        CScriptedPrompter& prompter = TestSupport::prompter();
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Print"));
        QVERIFY(prompter.lastCall().text.contains(QStringLiteral("photo.pdf")));
        // An unreadable picture: nothing to print, and the preview says so.
        auto empty = Open(QSize());
        QVERIFY(!empty->PushButtonPrint->isEnabled());
        QVERIFY(!empty->PixmapLabel1->HasPicture());
        empty->PushButtonFit->click();
        empty->PushButtonRotate->click();
        QVERIFY(!Bounds(empty->PixmapLabel1->grab().toImage(), IsBlack).isEmpty());
        m_Printer.setOutputFileName(QString());
    }

    // A print into a PDF file on a full disk tells the system's reason,
    // keeps the dialog open and leaves the print that was there before as
    // it was, with nothing beside it.
    void printOnAFullDiskKeepsTheFile()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("photo.pdf"));
        const QByteArray before("%PDF-1.4 the print made before\n");
        QVERIFY(TestSupport::writeFile(pdf, before));
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(pdf);
        auto dialog = Open();
        {
            TestSupport::FileSizeLimit full(1024);
            QVERIFY(full.m_Set);
            dialog->PushButtonPrint->click();
        }
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        CScriptedPrompter& prompter = TestSupport::prompter();
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Print"));
        QCOMPARE(prompter.lastCall().text, TestSupport::PrintFailedText(pdf, EFBIG));
        QCOMPARE(TestSupport::readFile(pdf), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("photo.pdf")});
        // With room again the same dialog prints over it.
        dialog->PushButtonPrint->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(TestSupport::PdfPageCount(pdf), 1);
        m_Printer.setOutputFileName(QString());
    }

    // Without a printer queue the first Print asks for the printer through
    // the print dialog, which offers a PDF file; the picture lands in it
    // where it was placed.
    void firstPrintAsksForThePrinter()
    {
        UnsetPrinterFixture fixture(QStringLiteral("first.pdf"));
        CPhotoPrint& dialog = fixture.dialog;
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinter(fixture.pdf);
        dialog.PushButtonPrint->click();
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Print);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(TestSupport::PdfPageCount(fixture.pdf), 1);
        const QString mismatch = fixture.HalvesMismatch();
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Cancelled, the print dialog prints nothing and keeps the dialog open.
        QPrinter second(QPrinter::HighResolution);
        LeaveWithoutTarget(second);
        CPhotoPrint cancelled(nullptr, nullptr, true);
        cancelled.InitPhotoPrintDlg(&second, &fixture.copy);
        prompter.reset();
        prompter.answerPrinter(QString());
        cancelled.PushButtonPrint->click();
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }

    // A print that cannot start (nowhere to print) is reported and leaves the
    // printer as it was: Printer Setup then chooses a PDF file and Print
    // writes the picture where it was placed.
    void printRecoversAfterAFailure()
    {
        UnsetPrinterFixture fixture(QStringLiteral("second.pdf"));
        CPhotoPrint& dialog = fixture.dialog;
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinterWithoutTarget();
        dialog.PushButtonPrint->click();
        QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Message);
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Printing could not start: no printer is set up."));
        QCOMPARE(fixture.printer.printerState(), QPrinter::Idle);
        QVERIFY(!QFile::exists(fixture.pdf));
        prompter.answerPrinterSetup([pdf = fixture.pdf](QPrinter& chosen) {
            chosen.setOutputFormat(QPrinter::PdfFormat);
            chosen.setOutputFileName(pdf);
        });
        dialog.PushButtonPPrintSetup->click();
        QCOMPARE(fixture.printer.outputFileName(), fixture.pdf);
        dialog.PushButtonPrint->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(TestSupport::PdfPageCount(fixture.pdf), 1);
        const QString mismatch = fixture.HalvesMismatch();
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The picture menu's road: the dialog opens fixed at its size; without a
    // printer set up Print is reported, after Printer Setup it prints.
    void programDialogPrintsAfterSetup()
    {
        RegisterProgramServices();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.png"));
        QVERIFY(TwoColourPicture(QSize(300, 200)).save(path));
        const QString pdf = folder.filePath(QStringLiteral("photo.pdf"));
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerPrinterSetup([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        QSize fixed;
        int resolution = 0;
        bool closedByPrint = false;
        ModalDialogDriver<CPhotoPrint> driver([&](CPhotoPrint* dialog) {
            fixed = dialog->minimumSize() == dialog->maximumSize() ? dialog->size() : QSize();
            resolution = dialog->m_pPrinter->resolution();
            dialog->PushButtonPPrintSetup->click();
            dialog->PushButtonPrint->click();
            closedByPrint = !dialog->isVisible();
            dialog->reject();
        });
        CRepMenu receiver;
        receiver.PrintImage(path);
        QVERIFY(driver.seen());
        QCOMPARE(fixed, QSize(705, 514));
        QCOMPARE(resolution, 1200);
        QVERIFY(closedByPrint);
        QCOMPARE(TestSupport::PdfPageCount(pdf), 1);
    }
};

BREVADO_TEST_CLASS(TstPhotoPrint)

#include "tst_photoprint.moc"
