#ifndef BREVADO_TOOLS_CIMAGERESIZE_H
#define BREVADO_TOOLS_CIMAGERESIZE_H

#include <functional>

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

// The dialog that asks for a new size of a picture of a given size: a width
// and height in pixels or a percentage of the original, keeping its
// proportions on request, and whether the original is kept as a ".bak" file.
// Make it with the picture's size, run exec() (1 when accepted), then read
// the getters.
class CImageResize : public QDialog
{
    Q_OBJECT

public:
    CImageResize(int width, int height, QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~CImageResize() override;

    CImageResize(const CImageResize&) = delete;
    CImageResize& operator=(const CImageResize&) = delete;

    int newWidth() const;
    int newHeight() const;
    // 1 when the size is given as a percentage.
    int percentMode() const;
    double percentage() const;
    // 1 when the original is to be kept as a ".bak" file.
    int backup() const;
    bool keepAspectRatio() const;

    // Width and height set with the proportions kept when that is on.
    void setNewWidth(int width);
    void setNewHeight(int height);
    void setPercentMode(bool on);
    void setPercentage(double percent);
    void setBackup(bool on);
    void setKeepAspectRatio(bool on);

    // Runs the dialog; the runner, when one is set, answers in its place.
    int exec() override;
    // How the dialog is run: tests answer without a screen; null shows it.
    using Runner = std::function<int(CImageResize& dialog)>;
    static void SetRunner(Runner runner);

    // Runs the dialog for a picture of width x height over parent; false
    // when cancelled, else its answers.
    static bool Ask(QWidget* parent, int width, int height, int& newWidth, int& newHeight, bool& percentMode,
                    double& percentage, bool& backup);

private:
    int m_Width;
    int m_Height;
    QRadioButton* m_SizeButton = nullptr;
    QRadioButton* m_PercentButton = nullptr;
    QSpinBox* m_WidthBox = nullptr;
    QSpinBox* m_HeightBox = nullptr;
    QDoubleSpinBox* m_PercentBox = nullptr;
    QCheckBox* m_KeepBox = nullptr;
    QCheckBox* m_BackupBox = nullptr;
};

#endif
