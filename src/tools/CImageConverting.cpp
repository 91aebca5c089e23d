/*
 * Shows a batch's progress as two small squares, and passes the user's wish to stop back as a
 * flag. The setters only store scaled pixmaps; a paint brings them to the screen, so a batch sets
 * the pictures, shows the window and calls RepaintNow. CConversionWindow wraps one such window and
 * forwards to it.
 */
#include "tools/CImageConverting.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "filecommands/FormWidgets.h"
#include "ptkpage/CUtil.h"

namespace {

constexpr int SquareSide = 80;

QPixmap convertingSquare(const QImage* image)
{
    // A missing picture gives a null pixmap, which clears the square: paintEvent skips it.
    if (image == nullptr || image->isNull())
        return QPixmap();
    // Squeezed or stretched to the square, never letter-boxed.
    return QPixmap::fromImage(
        image->scaled(SquareSide, SquareSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

CImageConverting::CImageConverting(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("Image Converting"));
    setWindowTitle(tr("Image Converting"));

    TextLabel1 = FormWidget<QLabel>(this, "TextLabel1", QRect(120, 40, 80, 20));
    TextLabel1->setText(tr("======>"));
    auto* cancel = FormWidget<QPushButton>(this, "CancelButton", QRect(107, 100, 105, 35));
    cancel->setText(tr("Cancel"));
    cancel->setDefault(true);

    resize(320, 145);

    connect(cancel, &QPushButton::clicked, this, &CImageConverting::CancelButton_clicked);
}

CImageConverting::~CImageConverting() = default;

void CImageConverting::setBeforeConvertingImage(QImage* image)
{
    m_BeforePixmap = convertingSquare(image);
}

void CImageConverting::setAfterConvertingImage(QImage* image)
{
    m_AfterPixmap = convertingSquare(image);
}

// The window stays open; a click arrives only while events are processed, and the batch learns of
// it by asking Cancelled.
void CImageConverting::CancelButton_clicked()
{
    m_Cancel = true;
}

void CImageConverting::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The squares cover x 10 to 90 and 230 to 310, leaving 10 pixels at both edges of the 320 wide
    // window and the label between them.
    if (!m_BeforePixmap.isNull())
        painter.drawPixmap(10, 10, m_BeforePixmap);
    if (!m_AfterPixmap.isNull())
        painter.drawPixmap(230, 10, m_AfterPixmap);
}

// ---------------------------------------------------------------- CConversionWindow

CConversionWindow::CConversionWindow(QWidget* over)
    : m_Over(over)
{
    // Fixed at its own size and hidden until the first picture of a batch.
    m_Window.setFixedSize(m_Window.width(), m_Window.height());
    m_Window.hide();
}

CConversionWindow::~CConversionWindow() = default;

void CConversionWindow::setBeforeConvertingImage(const QImage& picture)
{
    // The window's setter wants a non-const pointer; it keeps only a scaled pixmap, so this local
    // copy may end here.
    QImage copy = picture;
    m_Window.setBeforeConvertingImage(&copy);
}

void CConversionWindow::setAfterConvertingImage(const QImage& picture)
{
    QImage copy = picture;
    m_Window.setAfterConvertingImage(&copy);
}

void CConversionWindow::ShowUnlessVisible()
{
    // An open window is left where it is, so one the user has moved does not jump back at the next
    // picture.
    if (m_Window.isVisible())
        return;
    // Left to itself a window without parent opens at the screen's top left,
    // over the main window's menus.
    if (m_Over)
        CUtil::CenterForm(&m_Window, m_Over->window());
    m_Window.show();
}

void CConversionWindow::RepaintNow()
{
    // Paints at once instead of queueing, so the squares change even while the batch keeps the
    // event loop waiting.
    m_Window.repaint();
}

bool CConversionWindow::Cancelled() const
{
    return m_Window.m_Cancel;
}
