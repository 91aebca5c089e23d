/*
 * Asks for a picture's new size through two linked ways of input, pixels and percentage. The
 * number fields and the scroll bar report a changed value even when code set it, so a handler that
 * fills another control starts that control's handler in turn. The members hold the values last
 * taken; handlers store there before filling the controls, and a tolerance of one pixel or one
 * percent ends the circle. OK goes through accept, which takes what the tolerance left out and
 * checks the limits; Ask then copies the answers out.
 */
#include "tools/CImageResize.h"

#include <climits>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "filecommands/FormWidgets.h"
#include "tools/CDigitalLineEdit.h"

namespace {

// One runner for all dialogs, made empty on first use, so it is ready whatever the order of static
// initialisation.
CImageResize::Runner& resizeRunner()
{
    static CImageResize::Runner runner;
    return runner;
}

// The whole number a field shows; ok false when it shows none.
int ResizeFieldNumber(const QString& text, bool& ok)
{
    return text.toInt(&ok, 10);
}

// A side computed in floating point, truncated and kept within int: a huge
// typed number must not overflow, it is refused on OK instead.
int ResizeSide(double pixels)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(pixels > 0.0))
        return 0;
    return pixels >= double(INT_MAX) ? INT_MAX : int(pixels);
}

// Percentages are whole numbers; "50", never "50.0".
QString ResizeRatioText(double ratio)
{
    // Six digits print whole ratios below 1000000 plainly; larger ones would take an exponent,
    // which toInt cannot read.
    return QString::number(ratio, 'g', 6);
}

} // namespace

// Both sides must be above 0: the handlers later divide by them and by their ratio.
CImageResize::CImageResize(int width, int height, QWidget* parent, const char* name, bool modal,
                           Qt::WindowFlags fl)
    : QDialog(parent, fl)
    , m_OrigWidth(width)
    , m_OrigHeight(height)
    , m_NewWidth(width)
    , m_NewHeight(height)
    , m_AspectRatio(double(width) / double(height))
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("Resize"));
    setModal(modal);
    resize(505, 210);
    setWindowTitle(QStringLiteral("Resize"));
    // The controls must exist before they are filled, and they are filled before Connect, so the
    // starting numbers set off no handler.
    BuildForm();
    LineEdit1_2_2->setEnabled(false);
    ScrollBar1->setEnabled(false);
    LineEdit1_2->setText(QString::number(height));
    LineEdit1->setText(QString::number(width));
    Connect();
}

CImageResize::~CImageResize() = default;

void CImageResize::BuildForm()
{
    ButtonGroup4 = FormWidget<QGroupBox>(this, "ButtonGroup4", QRect(0, 0, 381, 210));
    CheckBox1 = FormWidget<QCheckBox>(ButtonGroup4, "CheckBox1", QRect(10, 10, 200, 24));
    CheckBox1->setText(QStringLiteral("Keep Aspect Ratio"));
    // Ticked before Connect, so no slot hears of it: the starting states of the boxes and radio
    // buttons must match the defaults of their m_ members.
    CheckBox1->setChecked(true);
    RadioButton1 = FormWidget<QRadioButton>(ButtonGroup4, "RadioButton1", QRect(10, 38, 200, 24));
    RadioButton1->setText(QStringLiteral("Set New Size:"));
    RadioButton1->setChecked(true);
    TextLabel1 = FormLabel(ButtonGroup4, "TextLabel1", QRect(30, 66, 50, 26), 0, false);
    TextLabel1->setText(QStringLiteral("Width:"));
    LineEdit1 = new CDigitalLineEdit(ButtonGroup4, "LineEdit1");
    LineEdit1->setGeometry(82, 66, 75, 26);
    TextLabel2 = FormLabel(ButtonGroup4, "TextLabel2", QRect(167, 66, 55, 26), 0, false);
    TextLabel2->setText(QStringLiteral("Height:"));
    LineEdit1_2 = new CDigitalLineEdit(ButtonGroup4, "LineEdit1_2");
    LineEdit1_2->setGeometry(224, 66, 75, 26);
    TextLabel3 = FormLabel(ButtonGroup4, "TextLabel3", QRect(307, 66, 60, 26), 0, false);
    TextLabel3->setText(QStringLiteral("Pixels"));
    RadioButton2 = FormWidget<QRadioButton>(ButtonGroup4, "RadioButton2", QRect(10, 102, 220, 24));
    RadioButton2->setText(QStringLiteral("Percentage of Original:"));
    TextLabel4 = FormLabel(ButtonGroup4, "TextLabel4", QRect(30, 130, 95, 26), 0, false);
    TextLabel4->setText(QStringLiteral("Width/Height:"));
    LineEdit1_2_2 = new CDigitalLineEdit(ButtonGroup4, "LineEdit1_2_2");
    LineEdit1_2_2->setGeometry(127, 130, 50, 26);
    TextLabel5 = FormLabel(ButtonGroup4, "TextLabel5", QRect(181, 130, 16, 26), 0, false);
    TextLabel5->setText(QStringLiteral("%"));
    ScrollBar1 = FormWidget<QScrollBar>(ButtonGroup4, "ScrollBar1", QRect(202, 134, 168, 18));
    ScrollBar1->setOrientation(Qt::Horizontal);
    // The same limits are tested in LineEditRatioValueChange and TakeShownNumbers; change them
    // together.
    ScrollBar1->setRange(1, 199);
    CheckBox2 = FormWidget<QCheckBox>(ButtonGroup4, "CheckBox2", QRect(10, 172, 365, 24));
    CheckBox2->setText(QStringLiteral("save original picture as .bak file in the same folder"));
    CheckBox2->setChecked(true);

    PushButtonOK = FormWidget<QPushButton>(this, "PushButtonOK", QRect(390, 10, 105, 35));
    PushButtonOK->setText(QStringLiteral("OK"));
    PushButtonOK->setDefault(true);
    PushButtonCancel = FormWidget<QPushButton>(this, "PushButtonCancel", QRect(390, 55, 105, 35));
    PushButtonCancel->setText(QStringLiteral("Cancel"));
}

void CImageResize::Connect()
{
    connect(PushButtonOK, &QPushButton::clicked, this, &CImageResize::accept);
    connect(PushButtonCancel, &QPushButton::clicked, this, &CImageResize::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, &CImageResize::CheckBoxKARValueChanged);
    connect(CheckBox2, &QCheckBox::toggled, this, &CImageResize::CheckBoxSOPValueChanged);
    connect(RadioButton1, &QRadioButton::toggled, this, &CImageResize::RadioButtonSNZValueChanged);
    connect(RadioButton2, &QRadioButton::toggled, this, &CImageResize::RadioButtonPOValueChanged);
    connect(LineEdit1_2_2, &CDigitalLineEdit::textChanged, this, &CImageResize::LineEditRatioValueChange);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &CImageResize::ScrollBarValueChanged);
    connect(LineEdit1_2, &CDigitalLineEdit::textChanged, this, &CImageResize::LineEditHeightChanged);
    connect(LineEdit1, &CDigitalLineEdit::textChanged, this, &CImageResize::LineEditWidthChanged);
}

void CImageResize::LineEditWidthChanged(const QString& text)
{
    bool ok = false;
    const int width = ResizeFieldNumber(text, ok);
    // A blank field or "0" leaves the last taken width in place, so field and member may differ
    // until TakeShownNumbers compares them.
    if (!ok || width <= 0)
        return;
    m_NewWidth = width;
    if (!m_KeepAspectRatio)
        return;
    // For an 800 x 400 original, 200 gives height 100. Filling the height field runs
    // LineEditHeightChanged, which works out width 200, finds no difference and stops; the
    // percentage becomes 200 * 100 / 800 = 25. With a 100 x 10 original, 55 gives height 5, whose
    // echo gives width 50 and puts that in the width field.
    const int height = ResizeSide(width / m_AspectRatio);
    // Within one pixel the height stays: this also ends the echo of the
    // height field setting this one.
    if (std::abs(qint64(m_NewHeight) - height) <= 1)
        return;
    m_NewHeight = height;
    LineEdit1_2->setText(QString::number(height));
    // The echo may have changed the width.
    m_Ratio = double(qint64(m_NewWidth) * 100 / m_OrigWidth);
    LineEdit1_2_2->setText(ResizeRatioText(m_Ratio));
}

// The mirror of LineEditWidthChanged, with the percentage worked out from the height. Its products
// are 64-bit too, as a side above 21474836 times 100 would overflow int.
void CImageResize::LineEditHeightChanged(const QString& text)
{
    bool ok = false;
    const int height = ResizeFieldNumber(text, ok);
    if (!ok || height <= 0)
        return;
    m_NewHeight = height;
    if (!m_KeepAspectRatio)
        return;
    const int width = ResizeSide(height * m_AspectRatio);
    if (std::abs(qint64(m_NewWidth) - width) <= 1)
        return;
    m_NewWidth = width;
    LineEdit1->setText(QString::number(width));
    m_Ratio = double(qint64(m_NewHeight) * 100 / m_OrigHeight);
    LineEdit1_2_2->setText(ResizeRatioText(m_Ratio));
}

void CImageResize::LineEditRatioValueChange(const QString& text)
{
    bool ok = false;
    const int ratio = ResizeFieldNumber(text, ok);
    if (!ok || ratio < 1 || ratio > 199)
        return;
    // One percent or less is not taken: it ends the scroll bar's echo.
    if (std::abs(m_Ratio - ratio) <= 1.0)
        return;
    // Stored before the bar moves: ScrollBarValueChanged writes the same number back to this
    // field, and the test above must then find no difference.
    m_Ratio = ratio;
    ScrollBar1->setValue(ratio);
    // A bar already standing at ratio sends no signal, so the sides are worked out here as well.
    m_NewWidth = ResizeSide(m_OrigWidth * m_Ratio / 100.0);
    m_NewHeight = ResizeSide(m_OrigHeight * m_Ratio / 100.0);
    LineEdit1->setText(QString::number(m_NewWidth));
    LineEdit1_2->setText(QString::number(m_NewHeight));
}

void CImageResize::ScrollBarValueChanged(int v)
{
    // All three members are set before any field, so the handlers started below compare with the
    // new values. At 50, an 800 x 400 original gives 400 x 200.
    m_Ratio = v;
    m_NewWidth = ResizeSide(m_OrigWidth * double(v) / 100.0);
    m_NewHeight = ResizeSide(m_OrigHeight * double(v) / 100.0);
    LineEdit1_2_2->setText(QString::number(v));
    LineEdit1->setText(QString::number(m_NewWidth));
    LineEdit1_2->setText(QString::number(m_NewHeight));
}

void CImageResize::CheckBoxKARValueChanged(bool on)
{
    // Switching it on does not adjust the sides at once; the next edit of a side does, by the
    // original's ratio.
    m_KeepAspectRatio = on;
}

void CImageResize::CheckBoxSOPValueChanged(bool on)
{
    m_SaveOriginalPicture = on;
}

void CImageResize::RadioButtonSNZValueChanged(bool on)
{
    // Changing mode toggles both radio buttons: the one going off only clears its flag, the one
    // going on rearranges the controls.
    m_SetNewSize = on;
    if (!on)
        return;
    CheckBox1->setEnabled(true);
    LineEdit1_2_2->setEnabled(false);
    ScrollBar1->setEnabled(false);
    LineEdit1_2->setEnabled(true);
    LineEdit1->setEnabled(true);
    // A side field left blank or at "0" shows the last taken number again.
    LineEdit1_2->setText(QString::number(m_NewHeight));
    LineEdit1->setText(QString::number(m_NewWidth));
}

void CImageResize::RadioButtonPOValueChanged(bool on)
{
    m_PercentageOfOriginal = on;
    if (!on)
        return;
    // Still coupling the sides when they are set from code.
    CheckBox1->setEnabled(false);
    LineEdit1_2_2->setEnabled(true);
    ScrollBar1->setEnabled(true);
    LineEdit1_2->setEnabled(false);
    LineEdit1->setEnabled(false);
    LineEdit1_2_2->setText(ResizeRatioText(m_Ratio));
    // Moving the bar recomputes the sides from the whole percentage: 201 x 100 of 800 x 400 counts
    // as 25, so with the bar at 100 the width becomes 200. The bar clamps a ratio outside 1 to
    // 199.
    ScrollBar1->setValue(int(m_Ratio));
}

bool CImageResize::TakeShownNumbers()
{
    bool ok = false;
    if (m_PercentageOfOriginal) {
        // A percentage the rule left untaken (100 to 101) is the one shown.
        const int ratio = ResizeFieldNumber(LineEdit1_2_2->text(), ok);
        if (ok && ratio >= 1 && ratio <= 199 && ratio != int(m_Ratio)) {
            // The handler is called directly, with the bar silenced, so it runs exactly once, even
            // if the bar already stood at ratio. Going from 100 to 101 turns 800 x 400 into 808 x
            // 404.
            const QSignalBlocker quiet(ScrollBar1);
            ScrollBar1->setValue(ratio);
            ScrollBarValueChanged(ratio);
        }
        return true;
    }
    // The sides are always taken as typed; only a field showing no side
    // ("" or "0") would hand back a size other than the one shown.
    const int width = ResizeFieldNumber(LineEdit1->text(), ok);
    // "0" reads as a number but was never taken, so it differs from m_NewWidth; blank text fails
    // on ok.
    if (!ok || width != m_NewWidth)
        return false;
    const int height = ResizeFieldNumber(LineEdit1_2->text(), ok);
    return ok && height == m_NewHeight;
}

void CImageResize::accept()
{
    // Must come before the limits are tested, as it may still change both sides.
    const bool taken = TakeShownNumbers();
    if (!taken || m_NewWidth < 1 || m_NewHeight < 1 || m_NewWidth > LargestSide || m_NewHeight > LargestSide) {
        QApplication::beep();
        return;
    }
    QDialog::accept();
}

int CImageResize::exec()
{
    // The runner gets the finished dialog and may set its controls or members; its result stands
    // for that of exec.
    if (resizeRunner())
        return resizeRunner()(*this);
    return QDialog::exec();
}

void CImageResize::SetRunner(Runner runner)
{
    resizeRunner() = std::move(runner);
}

bool CImageResize::Ask(QWidget* parent, int width, int height, int& newWidth, int& newHeight, bool& percentMode,
                       double& percentage, bool& backup)
{
    CImageResize dialog(width, height, parent, nullptr, true);
    // 1 is QDialog::Accepted. On any other result the caller's variables stay untouched.
    if (dialog.exec() != 1)
        return false;
    newWidth = dialog.m_NewWidth;
    newHeight = dialog.m_NewHeight;
    percentMode = dialog.m_PercentageOfOriginal;
    percentage = dialog.m_Ratio;
    backup = dialog.m_SaveOriginalPicture;
    return true;
}
