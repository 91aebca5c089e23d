#ifndef BREVADO_FILECOMMANDS_FRMPAGEINFORMATION_H
#define BREVADO_FILECOMMANDS_FRMPAGEINFORMATION_H

#include <QDialog>
#include <Qt>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The information box of a free-form page file: its folder, name, size and
// date. The information command makes it on its stack, fills the value
// labels and runs it through the prompter; OK and Escape close it.
class frmPageInformation : public QDialog
{
    Q_OBJECT

public:
    explicit frmPageInformation(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmPageInformation() override;

    QLabel* TextLabel1 = nullptr;
    QGroupBox* GroupBox22 = nullptr;
    QLabel* TextLabel5 = nullptr;
    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel4 = nullptr;
    QLabel* lblFileDate = nullptr;
    QLabel* lblFileSize = nullptr;
    QLabel* lblFileName = nullptr;
    QPushButton* btnOk = nullptr;
    QLabel* lblTextLocation = nullptr;
};

#endif
