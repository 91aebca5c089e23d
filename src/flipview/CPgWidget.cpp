#include "flipview/CPgWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointF>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"

namespace {

CApplication* programApplication()
{
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

} // namespace

CPgWidget::CPgWidget(QObject* pageWidget)
    : QWidget(nullptr)
    , m_PageWidget(qobject_cast<CPageWidget*>(pageWidget))
{
    // paintEvent covers the whole widget, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_PageWidget != nullptr) {
        // A page widget owns one on-screen widget; one it had before would
        // otherwise be left without an owner.
        QWidget* previous = m_PageWidget->m_OnScreen.data();
        m_PageWidget->m_OnScreen = this;
        delete previous;
    }
    if (CApplication* application = programApplication())
        m_Popup = application->m_BookViewMenu;
    hide();
}

CPgWidget::~CPgWidget() = default;

QRect CPgWidget::tip(const QPoint& /*point*/)
{
    return QRect(QPoint(-1, -1), QPoint(-3, -3));
}

void CPgWidget::Paint(QPainter* /*painter*/)
{
}

void CPgWidget::DropEvent(QPoint /*point*/)
{
}

void CPgWidget::DragMove(QPoint /*point*/)
{
}

void CPgWidget::DragEnterEvent(QDragEnterEvent* /*event*/)
{
}

void CPgWidget::DragMoveEvent(QDragMoveEvent* /*event*/)
{
}

void CPgWidget::DragDropEvent(QDropEvent* /*event*/)
{
}

void CPgWidget::DragLeaveEvent(QDragLeaveEvent* /*event*/)
{
}

void CPgWidget::Annotate()
{
}

void CPgWidget::MultiMediaObject()
{
}

void CPgWidget::Save()
{
}

void CPgWidget::Paste()
{
}

void CPgWidget::Copy()
{
}

int CPgWidget::ProcessDeactive()
{
    return 0;
}

bool CPgWidget::FollowPageFile(IContent* /*content*/, bool /*rewritten*/, int /*turnedDegrees*/)
{
    return false;
}

void CPgWidget::setGeometry(int x, int y, int w, int h)
{
    if (m_PageWidget != nullptr)
        m_PageWidget->QWidget2::setGeometry(x, y, w, h);
    QWidget::setGeometry(x, y, w, h);
}

void CPgWidget::setGeometry(const QRect& rect)
{
    setGeometry(rect.left(), rect.top(), rect.width(), rect.height());
}

void CPgWidget::PgSetCursor()
{
    const CApplication* application = programApplication();
    if (application != nullptr && application->m_CursorFeedback)
        CMacCursor::SetCursor(CMacCursor::kPageCursor);
}

void CPgWidget::ForwardToParent(QEvent::Type type, QMouseEvent* event)
{
    QWidget* view = parentWidget();
    if (view == nullptr)
        return;
    // The view handles presses and moves over face pages in its own
    // coordinates, at once, as if they had reached it directly.
    const QPointF position = event->position() + QPointF(x(), y());
    QMouseEvent moved(type, position, event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers());
    QCoreApplication::sendEvent(view, &moved);
}

void CPgWidget::mousePressEvent(QMouseEvent* event)
{
    ForwardToParent(QEvent::MouseButtonPress, event);
}

void CPgWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted, so the toolkit does not pass it on to the view either.
    event->accept();
}

void CPgWidget::mouseMoveEvent(QMouseEvent* event)
{
    ForwardToParent(QEvent::MouseMove, event);
}

void CPgWidget::paintEvent(QPaintEvent* /*event*/)
{
    if (m_PageWidget != nullptr && m_PageWidget->m_Page != nullptr) {
        m_PageWidget->m_Page->DrawPageNumber();
        m_PageWidget->m_Page->DrawPageFileName();
    }
    QPainter painter(this);
    if (m_PageWidget != nullptr)
        m_PageWidget->DrawOnTo(nullptr, QPoint(0, 0), &painter);
    painter.end();
}

void CPgWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
