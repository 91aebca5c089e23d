#ifndef BREVADO_TOOLS_CIMAGERESIZE_H
#define BREVADO_TOOLS_CIMAGERESIZE_H

#include <functional>

#include <QDialog>

class CDigitalLineEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The dialog that asks for the new size of a picture of a given size: a width
// and height in pixels (one following the other when the aspect ratio is
// kept) or a percentage of the original, and whether the original is kept as
// a ".bak" file. Make it with the picture's size, run exec(); when it gives 1
// read the public m_ members.
class CImageResize : public QDialog
{
    Q_OBJECT

public:
    // A side above this many pixels is refused.
    static constexpr int LargestSide = 16384;

    CImageResize(int width, int height, QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags fl = Qt::WindowFlags());
    ~CImageResize() override;

    CImageResize(const CImageResize&) = delete;
    CImageResize& operator=(const CImageResize&) = delete;

    QCheckBox* CheckBox1 = nullptr;
    QLabel* TextLabel1 = nullptr;
    QLabel* TextLabel4 = nullptr;
    CDigitalLineEdit* LineEdit1_2_2 = nullptr;
    QLabel* TextLabel5 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* PushButtonOK = nullptr;
    QPushButton* PushButtonCancel = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* TextLabel2 = nullptr;
    CDigitalLineEdit* LineEdit1_2 = nullptr;
    QLabel* TextLabel3 = nullptr;
    CDigitalLineEdit* LineEdit1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    // Holds every control but OK and Cancel; its radio buttons exclude each
    // other.
    QGroupBox* ButtonGroup4 = nullptr;

    int m_OrigWidth;
    int m_OrigHeight;
    bool m_KeepAspectRatio = true;
    bool m_SetNewSize = true;
    int m_NewWidth;
    int m_NewHeight;
    bool m_PercentageOfOriginal = false;
    // A whole number.
    double m_Ratio = 100.0;
    bool m_SaveOriginalPicture = true;
    double m_AspectRatio;

    // Takes the numbers the fields show, then accepts only a size of 1 to
    // LargestSide pixels a side; otherwise the dialog stays open.
    void accept() override;

    // Runs the dialog; the runner, when one is set, answers in its place.
    int exec() override;
    // How the dialog is run: tests answer without a screen; null shows it.
    using Runner = std::function<int(CImageResize& dialog)>;
    static void SetRunner(Runner runner);

    // Runs the dialog for a picture of width x height over parent; false
    // when cancelled, else its answers.
    static bool Ask(QWidget* parent, int width, int height, int& newWidth, int& newHeight, bool& percentMode,
                    double& percentage, bool& backup);

public slots:
    virtual void CheckBoxKARValueChanged(bool on);
    virtual void CheckBoxSOPValueChanged(bool on);
    virtual void RadioButtonSNZValueChanged(bool on);
    virtual void RadioButtonPOValueChanged(bool on);
    virtual void LineEditRatioValueChange(const QString& text);
    virtual void ScrollBarValueChanged(int v);
    virtual void LineEditHeightChanged(const QString& text);
    virtual void LineEditWidthChanged(const QString& text);

private:
    void BuildForm();
    void Connect();
    bool TakeShownNumbers();
};

#endif
