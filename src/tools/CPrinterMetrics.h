#ifndef BREVADO_TOOLS_CPRINTERMETRICS_H
#define BREVADO_TOOLS_CPRINTERMETRICS_H

#include <QPageSize>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPrinter;

// What the photo print dialog measures of a printer, in the printer's device
// pixels (its units): the printable area and the left and top margins
// around it, the paper it is set to and its name.
struct PrinterMeasures
{
    // The printer queue, or the PDF file it writes (PrintTargetName).
    QString name;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QSize printable;
    QPoint margins;
    // The paper in millimetres as the printer's page layout gives it, turned
    // with the printer's orientation.
    QSizeF paperMm;
    // Units per inch; 0 when not known.
    int resolution = 0;
};

// Measures a printer. The photo print dialog asks the real one by default;
// tests hand it one that answers the figures they check.
class IPrinterMetrics
{
public:
    virtual ~IPrinterMetrics() = default;
    virtual PrinterMeasures Measure(const QPrinter& printer) const = 0;
};

// The printer's own figures, taken from its page layout at its resolution.
class CPrinterMetrics : public IPrinterMetrics
{
public:
    PrinterMeasures Measure(const QPrinter& printer) const override;
};

#endif
