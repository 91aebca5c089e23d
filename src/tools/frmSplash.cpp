/*
 * Paints a fallback pixmap while the dialog is constructed, before the constructor body looks for
 * the picture file, then hands one of the two to a single label covering the dialog.
 */
#include "tools/frmSplash.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include "filecommands/FormWidgets.h"

namespace {

constexpr int splashWidth = 354;
constexpr int splashHeight = 425;

// The program's own 128 x 128 picture: a book lying open on a blue ground.
QPixmap builtInSplash()
{
    QImage image(128, 128, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 128);
    ground.setColorAt(0.0, QColor(60, 92, 150));
    ground.setColorAt(1.0, QColor(22, 36, 70));
    painter.fillRect(image.rect(), ground);
    painter.setPen(QPen(QColor(120, 84, 50), 1.5));
    painter.setBrush(QColor(250, 246, 232));
    // The halves share the edge x = 64 and mirror each other 44 pixels either way, to 20 and 108.
    painter.drawPolygon(QPolygonF({QPointF(64, 50), QPointF(20, 42), QPointF(20, 96), QPointF(64, 104)}));
    painter.drawPolygon(QPolygonF({QPointF(64, 50), QPointF(108, 42), QPointF(108, 96), QPointF(64, 104)}));
    return QPixmap::fromImage(image);
}

} // namespace

frmSplash::frmSplash(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_BuiltIn(builtInSplash())
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmSplash"));
    setModal(modal);
    imageSplash = FormWidget<QLabel>(this, "imageSplash", QRect(0, 0, splashWidth, splashHeight));
    // Resolved against the working directory, not the executable's folder.
    const QString file = QDir::currentPath() + QStringLiteral("/System/Mac BVOrbis Splash.jpg");
    imageSplash->setPixmap(QFileInfo::exists(file) ? QPixmap(file) : m_BuiltIn);
    // Stretches each axis separately: 128 x 128 becomes 354 x 425, about 2.8 times wider and 3.3
    // times taller.
    imageSplash->setScaledContents(true);
    // expandedTo keeps the larger width and height, so an invalid hint of -1 x -1 changes nothing.
    resize(QSize(splashWidth, splashHeight).expandedTo(minimumSizeHint()));
}
