/*
 * Collects a printer's figures from one copy of its page layout, in device pixels except for the
 * paper size in millimetres.
 */
#include "tools/CPrinterMetrics.h"

#include <QPageLayout>
#include <QPrinter>
#include <QRect>

#include "Kernel/PrintJob.h"

PrinterMeasures CPrinterMetrics::Measure(const QPrinter& printer) const
{
    PrinterMeasures measures;
    measures.name = PrintTargetName(printer);
    const QPageLayout layout = printer.pageLayout();
    measures.pageSize = layout.pageSize().id();
    // Counted from the paper's corner, so its top left is the margins.
    const QRect printable = layout.paintRectPixels(printer.resolution());
    measures.printable = printable.size();
    measures.margins = printable.topLeft();
    measures.paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    measures.resolution = printer.resolution();
    return measures;
}
