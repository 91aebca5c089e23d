#include "tools/CImageResize.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

CImageResize::Runner& resizeRunner()
{
    static CImageResize::Runner runner;
    return runner;
}

constexpr int resizeLargestSide = 100000;

} // namespace

CImageResize::CImageResize(int width, int height, QWidget* parent, const char* name, bool modal,
                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_Width(std::max(width, 1))
    , m_Height(std::max(height, 1))
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(QStringLiteral("Size Change"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_SizeButton = new QRadioButton(QStringLiteral("Set New Size:"), this);
    m_SizeButton->setChecked(true);
    m_WidthBox = new QSpinBox(this);
    m_WidthBox->setRange(1, resizeLargestSide);
    m_WidthBox->setValue(m_Width);
    m_HeightBox = new QSpinBox(this);
    m_HeightBox->setRange(1, resizeLargestSide);
    m_HeightBox->setValue(m_Height);
    m_PercentButton = new QRadioButton(QStringLiteral("Percentage of Original:"), this);
    m_PercentBox = new QDoubleSpinBox(this);
    m_PercentBox->setRange(1.0, 1000.0);
    m_PercentBox->setValue(100.0);
    grid->addWidget(m_SizeButton, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Width:"), this), 1, 0);
    grid->addWidget(m_WidthBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height:"), this), 2, 0);
    grid->addWidget(m_HeightBox, 2, 1);
    grid->addWidget(m_PercentButton, 3, 0);
    grid->addWidget(m_PercentBox, 3, 1);
    layout->addLayout(grid);
    m_KeepBox = new QCheckBox(QStringLiteral("Keep Aspect Ratio"), this);
    m_KeepBox->setChecked(true);
    m_BackupBox = new QCheckBox(QStringLiteral("save original picture as .bak file in the same folder"), this);
    m_BackupBox->setChecked(true);
    layout->addWidget(m_KeepBox);
    layout->addWidget(m_BackupBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_WidthBox, &QSpinBox::valueChanged, this, [this](int value) { setNewWidth(value); });
    connect(m_HeightBox, &QSpinBox::valueChanged, this, [this](int value) { setNewHeight(value); });
}

CImageResize::~CImageResize() = default;

int CImageResize::newWidth() const
{
    return m_WidthBox->value();
}

int CImageResize::newHeight() const
{
    return m_HeightBox->value();
}

int CImageResize::percentMode() const
{
    return m_PercentButton->isChecked() ? 1 : 0;
}

double CImageResize::percentage() const
{
    return m_PercentBox->value();
}

int CImageResize::backup() const
{
    return m_BackupBox->isChecked() ? 1 : 0;
}

bool CImageResize::keepAspectRatio() const
{
    return m_KeepBox->isChecked();
}

void CImageResize::setNewWidth(int width)
{
    const QSignalBlocker widthBlock(m_WidthBox);
    const QSignalBlocker heightBlock(m_HeightBox);
    m_WidthBox->setValue(width);
    if (keepAspectRatio()) {
        const double height = static_cast<double>(m_WidthBox->value()) * m_Height / m_Width;
        m_HeightBox->setValue(std::max(1, static_cast<int>(std::lround(height))));
    }
}

void CImageResize::setNewHeight(int height)
{
    const QSignalBlocker widthBlock(m_WidthBox);
    const QSignalBlocker heightBlock(m_HeightBox);
    m_HeightBox->setValue(height);
    if (keepAspectRatio()) {
        const double width = static_cast<double>(m_HeightBox->value()) * m_Width / m_Height;
        m_WidthBox->setValue(std::max(1, static_cast<int>(std::lround(width))));
    }
}

void CImageResize::setPercentMode(bool on)
{
    (on ? m_PercentButton : m_SizeButton)->setChecked(true);
}

void CImageResize::setPercentage(double percent)
{
    m_PercentBox->setValue(percent);
}

void CImageResize::setBackup(bool on)
{
    m_BackupBox->setChecked(on);
}

void CImageResize::setKeepAspectRatio(bool on)
{
    m_KeepBox->setChecked(on);
}

int CImageResize::exec()
{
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
    if (dialog.exec() != 1)
        return false;
    newWidth = dialog.newWidth();
    newHeight = dialog.newHeight();
    percentMode = dialog.percentMode() != 0;
    percentage = dialog.percentage();
    backup = dialog.backup() != 0;
    return true;
}
