/*
 * Paints up to two copies of one picture from a pair of flags that callers set; the picture's size
 * drives the layout, and a press is passed on to the owner only while automatic flipping runs.
 */
#include "mainwindow/CStatusWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "mainwindow/CMainFrame.h"

namespace {

const char* const statusMarkFile = "System/Toolbar/SelectImage.png";

} // namespace

CStatusWidget::CStatusWidget(QWidget* parent, CMainFrame* owner)
    : QWidget(parent), m_pOwner(owner)
{
    SetMarkPicture(BuiltInMarkPicture());
}

CStatusWidget::~CStatusWidget() = default;

QPixmap CStatusWidget::BuiltInMarkPicture()
{
    QPixmap picture(QString::fromLatin1(statusMarkFile));
    if (picture.isNull())
        qWarning("CStatusWidget: cannot read %s", statusMarkFile);
    return picture;
}

void CStatusWidget::SetMarkPicture(const QPixmap& picture)
{
    m_MarkPicture = picture;
    // The status bar keeps room for the mark even while no page is marked.
    setMinimumHeight(m_MarkPicture.height());
    // sizeHint is computed from the picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void CStatusWidget::SetMarks(bool left, bool right)
{
    m_LeftMark = left ? 1 : 0;
    m_RightMark = right ? 1 : 0;
    repaint();
}

QSize CStatusWidget::sizeHint() const
{
    // With a 16-pixel mark this gives 80: paintEvent then draws at 20 and 40, so the marks don't
    // overlap.
    return QSize(4 * (m_MarkPicture.width() + 4), m_MarkPicture.height());
}

void CStatusWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Under the two pages of the spread, which spans the window's width.
    const int quarter = width() / 4;
    QPainter painter(this);
    if (m_LeftMark != 0)
        painter.drawPixmap(quarter, 0, m_MarkPicture);
    // At width 800 and a 16-pixel mark, this one starts at 580 and ends 4 pixels before the
    // three-quarter line.
    if (m_RightMark != 0)
        painter.drawPixmap(3 * quarter - m_MarkPicture.width() - 4, 0, m_MarkPicture);
}

void CStatusWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pOwner != nullptr && m_pOwner->m_AutoFlip != 0)
        m_pOwner->StopAutoFlipOnActivity();
}
