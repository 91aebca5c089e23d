#ifndef BREVADO_TOOLS_CPHOTOPRINT_H
#define BREVADO_TOOLS_CPHOTOPRINT_H

#include <QDialog>
#include <QImage>

class QLabel;
class QPrinter;

// The dialog that prints one picture: it shows the picture, and Print puts it
// on one printer page, as large as fits with its proportions kept, centred.
// Fill it with InitPhotoPrintDlg, then exec.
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
    // Prints the picture; false when there is none or the printer refuses.
    bool PrintPicture();

private:
    QPrinter* m_Printer = nullptr;
    QImage m_Picture;
    QLabel* m_Preview = nullptr;
    QWidget* m_PrintButton = nullptr;
};

#endif
