#ifndef BREVADO_TOOLS_CPHOTOPRINT_H
#define BREVADO_TOOLS_CPHOTOPRINT_H

#include <QDialog>
#include <QImage>

class QLabel;
class QPrinter;

// The dialog that prints one picture: it shows the picture, and Print asks
// for the printer through the print dialog and puts the picture on one
// printer page, as large as fits with its proportions kept, in the top left
// corner of the printable area. Fill it with InitPhotoPrintDlg, then exec.
class CPhotoPrint : public QDialog
{
    Q_OBJECT

public:
    CPhotoPrint(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags = {});
    ~CPhotoPrint() override;

    CPhotoPrint(const CPhotoPrint&) = delete;
    CPhotoPrint& operator=(const CPhotoPrint&) = delete;

    // The printer and the picture to print (both kept by reference until the
    // dialog closes; an empty picture disables Print).
    void InitPhotoPrintDlg(QPrinter& printer, QImage& picture);
    // Prints the picture on the printer as it stands; false when there is
    // none or the printer refuses.
    bool PrintPicture();

public slots:
    // The Print button: the print dialog, then the picture; the dialog closes
    // once it has printed, and stays open when the print dialog is cancelled
    // or the printer refuses (which is reported).
    void Print();

private:
    QPrinter* m_Printer = nullptr;
    QImage m_Picture;
    QLabel* m_Preview = nullptr;
    QWidget* m_PrintButton = nullptr;
};

#endif
