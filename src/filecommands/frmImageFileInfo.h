#ifndef BREVADO_FILECOMMANDS_FRMIMAGEFILEINFO_H
#define BREVADO_FILECOMMANDS_FRMIMAGEFILEINFO_H

#include <QDialog>
#include <Qt>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The information box of a picture file: its folder, name, size and date,
// its format, size in pixels and bits per pixel; the values it cannot tell
// read "Not Available". The information command makes it on its stack,
// fills the value labels and runs it through the prompter; OK and Escape
// close it.
class frmImageFileInfo : public QDialog
{
    Q_OBJECT

public:
    explicit frmImageFileInfo(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmImageFileInfo() override;

    QLabel* TextLabel1 = nullptr;
    QGroupBox* GroupBox13 = nullptr;
    QLabel* TextLabel12 = nullptr;
    QLabel* TextLabel9 = nullptr;
    QLabel* TextLabel10 = nullptr;
    QLabel* TextLabel11 = nullptr;
    QLabel* TextLabel13 = nullptr;
    QLabel* lblmem = nullptr;
    QLabel* TextLabel17_2 = nullptr;
    QLabel* TextLabel17 = nullptr;
    QLabel* TextLabel15_2 = nullptr;
    QLabel* TextLabel16_2 = nullptr;
    QLabel* TextLabel16 = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileSize = nullptr;
    QLabel* lblFileDate = nullptr;
    QLabel* lblImageFormat = nullptr;
    QLabel* lblImageSize = nullptr;
    QLabel* lblBits = nullptr;
    QLabel* lblSizeInMem = nullptr;
    QLabel* lblCompression = nullptr;
    QLabel* lblCamera = nullptr;
    QLabel* lblCaptureDate = nullptr;
    QLabel* lblMode = nullptr;
    QPushButton* btnOk = nullptr;
    QLabel* lblFileLocation = nullptr;
};

#endif
