#ifndef BREVADO_TOOLS_CIMAGEROTATE_H
#define BREVADO_TOOLS_CIMAGEROTATE_H

#include <functional>

#include <QDialog>

class CDigitalLineEdit;
class CFrameImageRotate;
class QCheckBox;
class QImage;
class QLabel;
class QPixmap;
class QPushButton;
class QScrollBar;

// The dialog that asks by how many degrees (0 to 360, clockwise) a picture is
// turned, whether its canvas grows to hold the whole turned picture, and the
// colour of the uncovered corners, with a preview of the result. Make it with
// the picture, run exec(); when it gives 1 read m_Angle, m_Resize, m_BkColor.
class CImageRotate : public QDialog
{
    Q_OBJECT

public:
    CImageRotate(QImage* image, QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags fl = Qt::WindowFlags());
    ~CImageRotate() override;

    CImageRotate(const CImageRotate&) = delete;
    CImageRotate& operator=(const CImageRotate&) = delete;

    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    CDigitalLineEdit* RotateAngle = nullptr;
    QCheckBox* Resize = nullptr;
    QLabel* TextLabel1 = nullptr;
    CFrameImageRotate* Frame3 = nullptr;
    QPushButton* BackgroundColor = nullptr;
    QScrollBar* Angle = nullptr;
    QLabel* PixmapLabel2 = nullptr;
    QPixmap* m_pColorPixmap = nullptr;
    QImage* m_pPreviewImage = nullptr;
    QImage* m_pFittedImage = nullptr;

    // The answers, those of the preview last shown.
    double m_Angle = 0.0;
    bool m_Resize = true;
    // ARGB.
    int m_BkColor = int(0xFFFFFFFFu);

    // Takes the angle the field shows before accepting.
    void accept() override;

    // Runs the dialog; the runner, when one is set, answers in its place.
    int exec() override;
    // How the dialog is run: tests answer without a screen; null shows it.
    using Runner = std::function<int(CImageRotate& dialog)>;
    static void SetRunner(Runner runner);

    // Runs the dialog for picture over parent; false when cancelled, else
    // its answers.
    static bool Ask(QWidget* parent, const QImage& picture, double& angle, bool& grow, int& colour);

    // The preview step: the fitted copy turned by the current answers.
    void ResetImage();

public slots:
    virtual void LineEditValueChange(const QString& text);
    virtual void ScrollBarValueChange(int v);
    virtual void CheckBoxValueChanged(bool on);
    virtual void BkColorValueChanged();

private:
    void BuildForm(QImage* image);
    void TakeAngle(int degrees);
};

#endif
