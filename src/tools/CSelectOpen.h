#ifndef BREVADO_TOOLS_CSELECTOPEN_H
#define BREVADO_TOOLS_CSELECTOPEN_H

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QEvent;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The start dialog: asks what to work on when the program starts without a
// document - a new album from a folder, a blank album, an existing album or
// the sample album. The open-application handler makes it, runs it with
// exec() and, when it is accepted, hands m_Answer to the main window. Leaving
// it (Close confirmed, Escape, or closing it once finishing) ends the program.
class CSelectOpen : public QDialog
{
    Q_OBJECT

public:
    explicit CSelectOpen(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSelectOpen() override;

    // After an accepted exec(): a folder's path, "New Book", an album file's
    // path (the combo box's text, unchecked) or "Sample Book".
    QString m_Answer;

    QGroupBox* buttonGroup1 = nullptr;
    QRadioButton* radioButton1 = nullptr;
    QRadioButton* radioButton2 = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QRadioButton* radioButton3 = nullptr;
    QComboBox* comboBox2 = nullptr;
    QPushButton* browseButton = nullptr;
    QRadioButton* radioButton4 = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* closeButton = nullptr;

public slots:
    void btnOK();
    void btnClose();
    void btnBrowse();

protected:
    bool event(QEvent* e) override;

protected slots:
    void languageChange();

private:
    QButtonGroup* m_Options = nullptr;
    // Set once OK was pressed or leaving was confirmed; from then on a close
    // request closes the dialog without asking.
    int m_Finishing = 0;
};

#endif
