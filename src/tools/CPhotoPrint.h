#ifndef BREVADO_TOOLS_CPHOTOPRINT_H
#define BREVADO_TOOLS_CPHOTOPRINT_H

#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include "tools/CPrinterMetrics.h"
#include "tools/CPrintTemplate.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class CPrintingImage;

// The "Print Photo" dialog: one picture printed once, placed and sized with
// the mouse on a page preview, or on the labels of a sheet from the print
// template file. Make it, hand it the printer and the picture with
// InitPhotoPrintDlg, then exec; Print prints one page.
class CPhotoPrint : public QDialog
{
    Q_OBJECT

public:
    CPhotoPrint(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags = {});
    ~CPhotoPrint() override;

    CPhotoPrint(const CPhotoPrint&) = delete;
    CPhotoPrint& operator=(const CPhotoPrint&) = delete;

    // The printer (kept, not owned; it must outlive the dialog) and the
    // picture (copied). An empty picture keeps Print disabled.
    void InitPhotoPrintDlg(QPrinter* printer, QImage* image);
    // What the printer is measured with (not owned); null is the printer's
    // own figures. Set before InitPhotoPrintDlg.
    void SetPrinterMetrics(const IPrinterMetrics* metrics);
    PrinterMeasures Measures() const;

    void SetPrinterProperties();
    void ResetAllValues();

    void ReadPrintTemplate(const QString& fileName);
    void ReadPrintTemplateSection(QStringList& lines, int orientation, int count);
    static int ReadString(QStringList& lines, const QString& section, const QString& key, QString& value);
    CPrintTemplate* getSelectedTemplate() const;

    double m_MmPerUnit = 25.4 / 72.0;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    QMap<QPageSize::PageSizeId, QSize> m_PageSizeMap;

    QGroupBox* GroupBox3 = nullptr;
    QLabel* TextLabel5 = nullptr;
    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel4 = nullptr;
    QLabel* TextLabel8 = nullptr;
    QLabel* TextLabel7 = nullptr;
    QLabel* textLabel1 = nullptr;
    QLabel* PicSizeOffset = nullptr;
    QLabel* PicSizeWidth = nullptr;
    QLabel* PicSizeHeight = nullptr;
    QLabel* PicSizeZoomHorizontal = nullptr;
    QLabel* PicSizeZoomVertical = nullptr;
    QLabel* Printername = nullptr;
    QLabel* PageWidth = nullptr;
    QLabel* PageHeight = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    CPrintingImage* PixmapLabel1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QPushButton* PushButtonFit = nullptr;
    QPushButton* PushButtonCenter = nullptr;
    QPushButton* PushButtonRotate = nullptr;
    QRadioButton* RadioButtonTemplate = nullptr;
    QRadioButton* RadioButtonSingle = nullptr;
    QGroupBox* GroupBox5_2 = nullptr;
    QLabel* TextLabel9 = nullptr;
    QLabel* TextLabel10 = nullptr;
    QComboBox* ComboBoxPortrait = nullptr;
    QComboBox* ComboBoxLandscape = nullptr;
    QPushButton* PushButtonPrint = nullptr;
    QPushButton* PushButtonCancel = nullptr;
    QPushButton* PushButtonPPrintSetup = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* TextLabel1 = nullptr;
    QLabel* TextLabel2 = nullptr;
    QLabel* TextLabel3 = nullptr;

    QPrinter* m_pPrinter = nullptr;
    QImage m_Image;
    QList<CPrintTemplate*> m_TemplateList;

public slots:
    void Fit();
    void Center();
    void Rotate();
    void PrinterSetup();
    void Print();
    void RadioButtonSingleChanged(bool on);
    void RadioButtonTemplateChanged(bool on);
    void ComboBoxPortaitChanged(const QString& name);
    void ComboBoxlandscapeChanged(const QString& name);

private:
    void FillPageSizeMap();
    void BuildForm();
    void BuildPictureSizeGroup();
    void BuildPrinterGroup();
    void BuildSelectionGroup();
    void Connect();
    // The paper in millimetres as the table gives it, turned with the
    // printer's orientation; (-1, -1) for paper the table has no size for.
    QSize PaperMm(const PrinterMeasures& measures);
    bool PrinterIsLandscape() const;
    void ConvertTemplatesAgain();
    // The single picture's place (top-left corner) and size on the paper, in
    // millimetres from the paper's corner; empty when no picture is placed.
    QRectF PlacementOnPaper() const;
    // Puts the single picture back at a place and size from
    // PlacementOnPaper, where they fit on the paper the printer now has.
    void RestorePlacement(const QRectF& placement);
    // The page values, the templates and the preview follow a printer the
    // user has just set up; the single picture keeps placement where it fits.
    void PrinterChanged(const QRectF& placement);
    // Prints the picture or the labels on a printer of their own with the
    // dialog's settings; false when that failed, with the system's reason
    // in errorString when there is one.
    bool PrintPage(QString* errorString);

    CPrinterMetrics m_OwnMetrics;
    const IPrinterMetrics* m_pMetrics = &m_OwnMetrics;
};

#endif
