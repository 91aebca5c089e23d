#include "flipview/CFlipForm.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "Kernel/CMacCursor.h"

Qt::WindowFlags CFlipForm::CanvasFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
           | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

CFlipForm::CFlipForm(QImage* picture, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_Picture(picture)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Every paint covers what it is asked to paint, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Showing it must not take the keyboard away from the book view.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

CFlipForm::~CFlipForm() = default;

void CFlipForm::Create2(QObject* receiver, MouseHandler pressHandler, MouseHandler moveHandler)
{
    m_Receiver = receiver;
    if (pressHandler)
        m_PressHandler = pressHandler;
    if (moveHandler)
        m_MoveHandler = moveHandler;
    setWindowFlag(Qt::NoDropShadowWindowHint, true);
}

void CFlipForm::paintEvent(QPaintEvent* event)
{
    if (!m_Picture || m_Picture->isNull())
        return;
    // Only the exposed part: the picture may be a whole frame, far taller
    // than the window.
    const QRect part = event->rect() & m_Picture->rect();
    if (part.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(part.topLeft(), *m_Picture, part);
}

void CFlipForm::mousePressEvent(QMouseEvent* event)
{
    if (m_Receiver && m_PressHandler)
        (m_Receiver->*m_PressHandler)(event);
}

void CFlipForm::mouseMoveEvent(QMouseEvent* event)
{
    CMacCursor::SetCursor(CMacCursor::kPageCursor);
    if (m_Receiver && m_MoveHandler)
        (m_Receiver->*m_MoveHandler)(event);
}

void CFlipForm::leaveEvent(QEvent* event)
{
    CMacCursor::UnsetCursor();
    QWidget::leaveEvent(event);
}
