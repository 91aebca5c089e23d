#ifndef BREVADO_TESTS_TESTSUPPORT_PDFPAGES_H
#define BREVADO_TESTS_TESTSUPPORT_PDFPAGES_H

#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "testsupport/Pixels.h"

// Reading back what the program printed into a PDF file: its printer pages,
// and a page as pdftoppm (poppler-utils) renders it.
namespace TestSupport {

// What a print into the PDF file pdf that failed with the system's error
// tells the user.
inline QString PrintFailedText(const QString& pdf, int error)
{
    return QStringLiteral("Printing to \"%1\" failed: %2.")
        .arg(QDir::toNativeSeparators(pdf), QString::fromLocal8Bit(std::strerror(error)));
}

// The printer pages of a PDF file; -1 when it cannot be read.
inline int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// Page number page (from 1) of a PDF file rendered at dpi dots per inch, white
// paper included; a null picture when pdftoppm is missing, fails or takes
// longer than half a minute.
inline QImage RenderPdfPage(const QString& path, int page, int dpi)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QImage();
    const QString number = QString::number(page);
    const QString stem = folder.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                                               QStringLiteral("-l"), number, QStringLiteral("-singlefile"),
                                               QStringLiteral("-png"), path, stem});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return QImage();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

// The printable area of the printer the program prints with (printer
// resolution) when it writes a PDF file, in points from the paper's corner.
inline QRectF PdfPrintableArea()
{
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return printer.pageLayout().paintRect(QPageLayout::Point);
}

// Empty when the pixels of the first page of a PDF file that match lie within
// expected (in points from the paper's corner), to a pixel or two of the
// rendering; otherwise what went wrong, for the failure message.
inline QString PdfPictureMismatch(const QString& path, const QRectF& expected, const std::function<bool(QRgb)>& matches)
{
    // Coarse enough to be quick, fine enough to place a picture to a point or
    // two.
    const int dpi = 36;
    const QImage page = RenderPdfPage(path, 1, dpi);
    if (page.isNull())
        return QStringLiteral("pdftoppm (poppler-utils) cannot render %1").arg(path);
    const qreal scale = dpi / 72.0;
    const QRectF want(expected.topLeft() * scale, expected.size() * scale);
    return RectMismatch(PixelBounds(page, matches), want, 3);
}

} // namespace TestSupport

#endif
