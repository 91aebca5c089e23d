#include "tools/CImageRotate.h"

#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"

namespace {

CImageRotate::Runner& rotateRunner()
{
    static CImageRotate::Runner runner;
    return runner;
}

constexpr int rotatePreviewSide = 160;

} // namespace

CImageRotate::CImageRotate(QImage* picture, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(QStringLiteral("Rotate"));
    if (picture != nullptr && !picture->isNull())
        m_Picture = picture->scaled(rotatePreviewSide, rotatePreviewSide, Qt::KeepAspectRatio);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_AngleEdit = new QLineEdit(QStringLiteral("0"), this);
    m_AngleBar = new QScrollBar(Qt::Horizontal, this);
    m_AngleBar->setRange(-360, 360);
    m_ResizeBox = new QCheckBox(QStringLiteral("Resize"), this);
    m_ResizeBox->setChecked(m_Resize);
    m_ColourButton = new QPushButton(QStringLiteral("Background Color..."), this);
    form->addRow(QStringLiteral("Angle:"), m_AngleEdit);
    form->addRow(QString(), m_AngleBar);
    form->addRow(QString(), m_ResizeBox);
    form->addRow(QString(), m_ColourButton);
    layout->addLayout(form);
    m_Preview = new QLabel(this);
    m_Preview->setMinimumSize(rotatePreviewSide * 3 / 2, rotatePreviewSide * 3 / 2);
    m_Preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_AngleEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            m_Angle = value;
            m_AngleBar->blockSignals(true);
            m_AngleBar->setValue(static_cast<int>(std::lround(value)));
            m_AngleBar->blockSignals(false);
            showPreview();
        }
    });
    connect(m_AngleBar, &QScrollBar::valueChanged, this, [this](int value) { setAngle(value); });
    connect(m_ResizeBox, &QCheckBox::toggled, this, [this](bool on) {
        m_Resize = on;
        showPreview();
    });
    connect(m_ColourButton, &QPushButton::clicked, this, &CImageRotate::choseColour);
    showPreview();
}

CImageRotate::~CImageRotate() = default;

double CImageRotate::angle() const
{
    return m_Angle;
}

bool CImageRotate::resize() const
{
    return m_Resize;
}

int CImageRotate::colour() const
{
    return m_Colour;
}

void CImageRotate::setAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_Angle = degrees;
    m_AngleEdit->setText(QString::number(degrees));
    m_AngleBar->blockSignals(true);
    m_AngleBar->setValue(static_cast<int>(std::lround(degrees)));
    m_AngleBar->blockSignals(false);
    showPreview();
}

void CImageRotate::setResize(bool grow)
{
    m_ResizeBox->setChecked(grow);
    m_Resize = grow;
}

void CImageRotate::setColour(int rgb)
{
    m_Colour = rgb & 0xffffff;
    showPreview();
}

int CImageRotate::exec()
{
    if (rotateRunner())
        return rotateRunner()(*this);
    return QDialog::exec();
}

void CImageRotate::SetRunner(Runner runner)
{
    rotateRunner() = std::move(runner);
}

void CImageRotate::choseColour()
{
    const QColor chosen = Prompter().color(this, QColor::fromRgb(static_cast<QRgb>(m_Colour)), QString(), false);
    if (chosen.isValid())
        setColour(static_cast<int>(chosen.rgb() & 0xffffffu));
}

void CImageRotate::showPreview()
{
    if (m_Preview == nullptr || m_Picture.isNull())
        return;
    QPixmap source = QPixmap::fromImage(m_Picture);
    const std::unique_ptr<QPixmap> turned(rotateimage(&source, m_Angle, m_Resize, m_Colour));
    if (turned)
        m_Preview->setPixmap(*turned);
}

bool CImageRotate::Ask(QWidget* parent, const QImage& picture, double& angle, bool& grow, int& colour)
{
    QImage shown = picture;
    CImageRotate dialog(&shown, parent, nullptr, true);
    if (dialog.exec() != 1)
        return false;
    angle = dialog.angle();
    grow = dialog.resize();
    colour = dialog.colour();
    return true;
}
