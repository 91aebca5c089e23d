#include "tools/CPrinterMetrics.h"

#include <QPageLayout>
#include <QPrinter>
#include <QRect>

PrinterMeasures CPrinterMetrics::Measure(const QPrinter& printer) const
{
    PrinterMeasures measures;
    measures.name = printer.printerName();
    const QPageLayout layout = printer.pageLayout();
    measures.pageSize = layout.pageSize().id();
    const QRect printable = layout.paintRectPixels(printer.resolution());
    measures.printable = printable.size();
    measures.margins = printable.topLeft();
    measures.paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    return measures;
}
