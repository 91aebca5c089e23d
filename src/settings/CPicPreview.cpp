/*
 * Keeps one prepared pixmap for the current file, colour and layout, so that a repaint need not
 * read the file again. setPreview compares the request with the stored values and rebuilds the
 * pixmap only when they differ or none is there; paintEvent calls it for the first picture, then
 * draws the outline on top.
 */
#include "settings/CPicPreview.h"

#include <utility>

#include <QImage>
#include <QPainter>

#include "document/CPageBackground.h"

namespace {

// The colour that means "no colour": show the picture file.
constexpr int prefsPreviewPictureMode = 2;

} // namespace

CPicPreview::CPicPreview(QString file, int color, QWidget* parent, const char* name, Qt::WindowFlags f)
    : QFrame(parent, f)
    , m_File(std::move(file))
    , m_Color(color)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
}

CPicPreview::~CPicPreview() = default;

QSize CPicPreview::AreaSize(int layout) const
{
    return QSize(layout == 1 ? width() : width() / 2, height());
}

void CPicPreview::setPreview(QString file, int color, int layout)
{
    const QSize area = AreaSize(layout);
    if (color == prefsPreviewPictureMode) {
        // Has to be worked out before the members take the new values below.
        const bool same = layout == m_Layout && file == m_File && m_Color == prefsPreviewPictureMode;
        if (!file.isEmpty() && !(same && !m_Pixmap.isNull())) {
            const QImage picture = ReadStretchedPicture(file, area);
            m_Pixmap = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
        }
    } else if (!(layout == m_Layout && color == m_Color && !m_Pixmap.isNull())) {
        QPixmap fill(area);
        // The mask keeps the low 24 bits: 0xFF102030 fills with 0x102030.
        fill.fill(QColor::fromRgb(static_cast<QRgb>(color) & 0xFFFFFFu));
        m_Pixmap = fill;
    }
    m_File = std::move(file);
    m_Color = color;
    m_Layout = layout;
}

void CPicPreview::paintEvent(QPaintEvent* /*event*/)
{
    // After an unreadable file the pixmap is still null, so the next paint tries the file again.
    if (m_Pixmap.isNull())
        setPreview(m_File, m_Color, m_Layout);
    const int w = width();
    const int h = height();
    QPainter painter(this);
    if (!m_Pixmap.isNull())
        painter.drawPixmap(m_Layout == 1 || m_Layout == 2 ? 0 : w / 2, 0, m_Pixmap);
    // A rectangle of width x height covers width + 1 by height + 1 pixels:
    // one less keeps each outline inside its area.
    painter.setBrush(Qt::NoBrush);
    if (m_Layout == 1) {
        painter.drawRect(0, 0, w - 1, h - 1);
    } else {
        // With w = 100 the outlines cover columns 0 to 49 and 50 to 99.
        painter.drawRect(0, 0, w / 2 - 1, h - 1);
        painter.drawRect(w / 2, 0, w / 2 - 1, h - 1);
    }
}
