/*
 * Passes the widget's events on: presses and moves go to the handler and receiver set at that
 * moment, paint requests to Paint unless the animator's thread is running, and the popup menu's
 * signals to two virtual hooks. The hooks do nothing here and are there for derived stages to
 * fill. SetCustomAnimator binds stage and animator in both directions, and OnDestroy ends the
 * animator's thread.
 */
#include "Kernel/CCustomStageCtrl.h"

#include <QMenu>
#include <QMouseEvent>
#include <QString>

#include "Kernel/CCustomAnimator.h"

CCustomStageCtrl::CCustomStageCtrl(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The stage draws every pixel itself, also outside its paint events'
    // rectangles: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // With tracking on, moves arrive with no button held too.
    setMouseTracking(true);
    m_pPopupMenu = new QMenu(this);
    connect(m_pPopupMenu, &QMenu::aboutToShow, this, &CCustomStageCtrl::PopupMenuAboutShow);
    connect(m_pPopupMenu, &QMenu::aboutToHide, this, &CCustomStageCtrl::PopupMenuAboutHide);
}

CCustomStageCtrl::~CCustomStageCtrl() = default;

void CCustomStageCtrl::Paint(QPaintEvent* event)
{
    Q_UNUSED(event);
}

int CCustomStageCtrl::CustomCreateCtrl(CCustomAnimator* animator, QRect* r)
{
    // A null r leaves the geometry as it is.
    if (r)
        setGeometry(*r);
    SetCustomAnimator(animator);
    return 1;
}

void CCustomStageCtrl::OnBeforeNavigation(QObject* animator)
{
    Q_UNUSED(animator);
}

void CCustomStageCtrl::OnEndNavigation(QObject* animator)
{
    Q_UNUSED(animator);
}

void CCustomStageCtrl::OnAfterNavigation(QObject* animator)
{
    Q_UNUSED(animator);
}

void CCustomStageCtrl::AboutToShow() {}

void CCustomStageCtrl::AboutToHide() {}

void CCustomStageCtrl::SetCustomAnimator(CCustomAnimator* animator)
{
    m_pAnimator = animator;
    if (animator)
        animator->SetStageCtrl(this);
}

void CCustomStageCtrl::OnDestroy()
{
    // Without a thread Suspended() is true, so later paint events reach Paint again.
    if (m_pAnimator)
        m_pAnimator->TerminateAnimatorThread();
}

void CCustomStageCtrl::PopupMenuAboutShow()
{
    AboutToShow();
}

void CCustomStageCtrl::PopupMenuAboutHide()
{
    AboutToHide();
}

void CCustomStageCtrl::mousePressEvent(QMouseEvent* event)
{
    // Both must be set: a press with either one null is dropped. The base handler is not called,
    // so the press does not go on to the parent widget.
    if (m_PressHandler && m_pHandlerReceiver)
        (m_pHandlerReceiver->*m_PressHandler)(event);
}

void CCustomStageCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_MoveHandler && m_pHandlerReceiver)
        (m_pHandlerReceiver->*m_MoveHandler)(event);
}

void CCustomStageCtrl::paintEvent(QPaintEvent* event)
{
    // While the animation thread runs it owns the screen: frames reach the
    // stage through the renderer.
    if (m_pAnimator && !m_pAnimator->Suspended())
        return;
    Paint(event);
}

void CCustomStageCtrl::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event);
}
