#ifndef BREVADO_TOOLS_CIMAGEROTATE_H
#define BREVADO_TOOLS_CIMAGEROTATE_H

#include <functional>

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The dialog that asks by how many degrees a picture is turned clockwise,
// whether the canvas grows to hold all of the turned picture, and on which
// background colour, with a preview. Make it with the picture, run exec()
// (1 when accepted), then read angle(), resize() and colour().
class CImageRotate : public QDialog
{
    Q_OBJECT

public:
    CImageRotate(QImage* picture, QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~CImageRotate() override;

    CImageRotate(const CImageRotate&) = delete;
    CImageRotate& operator=(const CImageRotate&) = delete;

    double angle() const;
    bool resize() const;
    // An RGB value.
    int colour() const;
    void setAngle(double degrees);
    void setResize(bool grow);
    void setColour(int rgb);

    // Runs the dialog; the runner, when one is set, answers in its place.
    int exec() override;
    // How the dialog is run: tests answer without a screen; null shows it.
    using Runner = std::function<int(CImageRotate& dialog)>;
    static void SetRunner(Runner runner);

    // Runs the dialog for picture over parent; false when cancelled, else
    // its answers.
    static bool Ask(QWidget* parent, const QImage& picture, double& angle, bool& grow, int& colour);

private:
    void choseColour();
    void showPreview();

    QImage m_Picture;
    double m_Angle = 0.0;
    bool m_Resize = true;
    int m_Colour = 0xffffff;
    QLineEdit* m_AngleEdit = nullptr;
    QScrollBar* m_AngleBar = nullptr;
    QCheckBox* m_ResizeBox = nullptr;
    QPushButton* m_ColourButton = nullptr;
    QLabel* m_Preview = nullptr;
};

#endif
