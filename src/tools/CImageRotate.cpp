/*
 * Lets the user choose an angle, a canvas mode and a corner colour while watching the result. The
 * angle field and the scroll bar set each other; m_Angle is stored before the other control is
 * filled, so the echo finds no difference and stops. Every accepted change ends in ResetImage,
 * which turns a copy already scaled to the frame and hands the result to Frame3. The dialog owns
 * that copy and the preview, while the frame only borrows a pointer. OK takes the angle still
 * shown in the field before closing.
 */
#include "tools/CImageRotate.h"

#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"
#include "tools/CDigitalLineEdit.h"
#include "tools/CFrameImageRotate.h"

namespace {

CImageRotate::Runner& rotateRunner()
{
    static CImageRotate::Runner runner;
    return runner;
}

// An angle the field's text gives, or -1 when it gives none from 0 to 360.
int RotateShownAngle(const QString& text)
{
    bool ok = false;
    const int degrees = text.toInt(&ok, 10);
    return ok && degrees >= 0 && degrees <= 360 ? degrees : -1;
}

} // namespace

CImageRotate::CImageRotate(QImage* image, QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("Image rotate"));
    setModal(modal);
    resize(485, 439);
    setWindowTitle(QStringLiteral("Image rotate"));
    m_pPreviewImage = new QImage(image != nullptr ? *image : QImage());
    m_pColorPixmap = new QPixmap(30, 30);
    // Frame3 must have its geometry before the fitted copy is made from its size.
    BuildForm(image);

    connect(OK, &QPushButton::clicked, this, &CImageRotate::accept);
    connect(Cancel, &QPushButton::clicked, this, &CImageRotate::reject);
    connect(RotateAngle, &CDigitalLineEdit::textChanged, this, &CImageRotate::LineEditValueChange);
    connect(Angle, &QScrollBar::valueChanged, this, &CImageRotate::ScrollBarValueChange);
    connect(Resize, &QCheckBox::toggled, this, &CImageRotate::CheckBoxValueChanged);
    connect(BackgroundColor, &QPushButton::clicked, this, &CImageRotate::BkColorValueChanged);

    // The answers and the fitted copy must be in place before the box is ticked below: its toggle
    // runs ResetImage, which reads them all.
    m_Resize = true;
    m_BkColor = int(0xFFFFFFFFu);
    m_Angle = 0.0;
    m_pColorPixmap->fill(Qt::white);
    PixmapLabel2->setPixmap(*m_pColorPixmap);
    // Every preview turns this copy, never the full-size picture.
    m_pFittedImage = new QImage(CFrameImageRotate::Fitted(*m_pPreviewImage, Frame3->size()));
    // The toggle shows the first preview.
    Resize->setChecked(true);
    // Matches m_Angle, so the handler returns without drawing a second preview.
    RotateAngle->setText(QStringLiteral("0"));
}

CImageRotate::~CImageRotate()
{
    // Frame3 still points at the preview but never deletes it; the child widgets go later, with
    // the base class.
    delete m_pColorPixmap;
    delete m_pPreviewImage;
    delete m_pFittedImage;
}

void CImageRotate::BuildForm(QImage* image)
{
    OK = FormWidget<QPushButton>(this, "OK", QRect(375, 10, 105, 35));
    OK->setText(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = FormWidget<QPushButton>(this, "Cancel", QRect(375, 55, 105, 35));
    Cancel->setText(QStringLiteral("Cancel"));
    Frame3 = new CFrameImageRotate(image, this, "Frame3");
    Frame3->setGeometry(10, 10, 360, 330);
    TextLabel1 = FormWidget<QLabel>(this, "TextLabel1", QRect(10, 350, 170, 26));
    TextLabel1->setText(QStringLiteral("Clockwise Angle (degrees)"));
    RotateAngle = new CDigitalLineEdit(this, "Rotate Angle");
    RotateAngle->setGeometry(185, 350, 70, 26);
    Resize = FormWidget<QCheckBox>(this, "Resize", QRect(270, 350, 100, 26));
    Resize->setText(QStringLiteral("Resize"));
    Angle = FormWidget<QScrollBar>(this, "Angle", QRect(10, 396, 225, 18));
    Angle->setOrientation(Qt::Horizontal);
    Angle->setRange(0, 360);
    Angle->setValue(0);
    BackgroundColor = FormWidget<QPushButton>(this, "BackgroundColor", QRect(245, 390, 160, 30));
    BackgroundColor->setText(QStringLiteral("Background Color... "));
    PixmapLabel2 = FormWidget<QLabel>(this, "PixmapLabel2", QRect(415, 385, 40, 40));
    PixmapLabel2->setScaledContents(true);
}

void CImageRotate::ResetImage()
{
    // Starting from the unturned copy each time keeps repeated turns from adding up or blurring
    // the picture.
    QPixmap fitted = QPixmap::fromImage(*m_pFittedImage);
    // The returned pixmap is owned here and freed on leaving.
    const std::unique_ptr<QPixmap> rotated(rotateimage(&fitted, m_Angle, m_Resize, m_BkColor));
    // Until Frame3 gets the new pointer it holds a freed one, so nothing may paint in between; the
    // repaint comes last.
    delete m_pPreviewImage;
    m_pPreviewImage = new QImage(rotated->toImage());
    Frame3->m_pImage = m_pPreviewImage;
    Frame3->repaint();
}

void CImageRotate::TakeAngle(int degrees)
{
    // Set before the bar moves: for 90, ScrollBarValueChange then compares 90 with 90 and returns,
    // leaving a single preview to draw.
    m_Angle = degrees;
    Angle->setValue(degrees);
    Angle->repaint();
    ResetImage();
}

void CImageRotate::LineEditValueChange(const QString& text)
{
    const int degrees = RotateShownAngle(text);
    // A change of one degree or less is not taken: it also ends the echo of
    // the scroll bar setting the field.
    if (degrees < 0 || std::abs(std::trunc(m_Angle - degrees)) <= 1.0)
        return;
    TakeAngle(degrees);
}

void CImageRotate::ScrollBarValueChange(int v)
{
    // Moving the bar from 0 to 1 is not taken and leaves the field at 0; moving on to 2 is, as the
    // difference is counted from m_Angle.
    if (std::abs(m_Angle - v) <= 1.0)
        return;
    m_Angle = v;
    RotateAngle->setText(QString::number(v));
    RotateAngle->repaint();
    ResetImage();
}

void CImageRotate::CheckBoxValueChanged(bool on)
{
    m_Resize = on;
    // Does nothing after a click; it brings the box into line when the slot is called from code.
    Resize->setChecked(on);
    ResetImage();
}

void CImageRotate::BkColorValueChanged()
{
    // The colour travels as unsigned ARGB and is kept as int with the same bits, so its alpha
    // survives.
    const QColor chosen = Prompter().color(nullptr, QColor::fromRgba(QRgb(m_BkColor)), QString(), true);
    // A cancelled chooser answers an invalid colour: the start value.
    const int colour = chosen.isValid() ? int(chosen.rgba()) : m_BkColor;
    if (colour == m_BkColor)
        return;
    m_BkColor = colour;
    m_pColorPixmap->fill(QColor::fromRgba(QRgb(colour)));
    // The label keeps its own copy of the pixmap, so refilling the swatch alone would not show.
    PixmapLabel2->setPixmap(*m_pColorPixmap);
    ResetImage();
}

void CImageRotate::accept()
{
    // The rule against echoes can leave a typed angle untaken (0 to 1, say);
    // the answer is the angle the field shows, so take it first.
    const int shown = RotateShownAngle(RotateAngle->text());
    // Blank or out-of-range text gives -1 and leaves the last taken angle as the answer. TakeAngle
    // also redraws, so preview and answer agree.
    if (shown >= 0 && shown != m_Angle)
        TakeAngle(shown);
    QDialog::accept();
}

int CImageRotate::exec()
{
    // A set runner decides the result without the dialog being shown.
    if (rotateRunner())
        return rotateRunner()(*this);
    return QDialog::exec();
}

void CImageRotate::SetRunner(Runner runner)
{
    rotateRunner() = std::move(runner);
}

bool CImageRotate::Ask(QWidget* parent, const QImage& picture, double& angle, bool& grow, int& colour)
{
    // The constructor wants a non-const pointer; declared before the dialog, this copy outlives
    // it.
    QImage shown = picture;
    CImageRotate dialog(&shown, parent, nullptr, true);
    // The three answers are written only after OK; otherwise the caller's values stay as they
    // were.
    if (dialog.exec() != 1)
        return false;
    angle = dialog.m_Angle;
    grow = dialog.m_Resize;
    colour = dialog.m_BkColor;
    return true;
}
