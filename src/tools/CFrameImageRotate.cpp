/*
 * Shows a picture scaled to fit the frame: paintEvent asks Fitted for a scaled copy, and Fitted
 * takes its size from FitSize. The picture is read through the pointer at each paint, so it must
 * stay alive or be replaced before the next one.
 */
#include "tools/CFrameImageRotate.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

CFrameImageRotate::CFrameImageRotate(QImage* image, QWidget* parent, const char* name, Qt::WindowFlags f)
    : QFrame(parent, f)
    , m_pImage(image)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // Qt no longer clears the background, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFrameImageRotate::~CFrameImageRotate() = default;

QSize CFrameImageRotate::FitSize(const QSize& picture, const QSize& frame)
{
    if (picture.isEmpty() || frame.isEmpty())
        return QSize();
    const double byWidth = double(picture.width()) / frame.width();
    const double byHeight = double(picture.height()) / frame.height();
    // The side that needs more shrinking decides: 720 x 330 in 360 x 330 gives 2.0 against 1.0,
    // hence 360 x 165.
    if (byWidth > byHeight)
        return QSize(frame.width(), int(picture.height() / byWidth));
    return QSize(int(picture.width() / byHeight), frame.height());
}

QImage CFrameImageRotate::Fitted(const QImage& image, const QSize& frame)
{
    const QSize target = FitSize(image.size(), frame);
    if (target.isEmpty())
        return QImage();
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CFrameImageRotate::paintEvent(QPaintEvent* /*event*/)
{
    // Drawn off screen first, so the frame is covered in one copy.
    QPixmap canvas(size());
    canvas.fill(Qt::gray);
    if (m_pImage != nullptr) {
        // Scoped so that this painter ends before canvas is drawn from.
        QPainter onCanvas(&canvas);
        onCanvas.drawImage(0, 0, Fitted(*m_pImage, size()));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, canvas);
}
