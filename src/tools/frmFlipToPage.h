#ifndef BREVADO_TOOLS_FRMFLIPTOPAGE_H
#define BREVADO_TOOLS_FRMFLIPTOPAGE_H

#include <QDialog>
#include <Qt>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The modal dialog of Flip To > Page No...: asks for a page number of the
// book, 0 (the front cover) to m_PageCount - 1. The command sets the range
// label and m_PageCount, runs it through the prompter and on 1 reads txtFlipTo; the dialog
// only validates.
class frmFlipToPage : public QDialog
{
    Q_OBJECT

public:
    explicit frmFlipToPage(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmFlipToPage() override;

    frmFlipToPage(const frmFlipToPage&) = delete;
    frmFlipToPage& operator=(const frmFlipToPage&) = delete;

    QGroupBox* GroupBox14 = nullptr;
    QLabel* lblFlipTo = nullptr;
    QLineEdit* txtFlipTo = nullptr;
    QLabel* lblPageNum = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    // The book's page count; -1 until the command sets it.
    int m_PageCount = -1;

public slots:
    virtual void slotCancel();
    // Accepts a decimal number from 0 to m_PageCount - 1; beeps otherwise.
    virtual void slotOk();
};

#endif
