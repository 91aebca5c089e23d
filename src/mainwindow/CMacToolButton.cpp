#include "mainwindow/CMacToolButton.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolBar>

#include "mainwindow/CMainFrame.h"

CMacToolButton::CMacToolButton(QWidget* owner, const QString& name, const QPixmap& picture,
                               const QString& textLabel, const QString& groupText, QObject* receiver,
                               const char* slot, QToolBar* parent, const char* objectName, bool momentary)
    : QToolButton(parent),
      m_pOwner(qobject_cast<CMainFrame*>(owner)),
      m_CurrentPicture(picture),
      m_Momentary(momentary),
      m_Name(name)
{
    if (objectName != nullptr)
        setObjectName(QString::fromLatin1(objectName));
    setText(textLabel);
    setToolTip(textLabel);
    setStatusTip(groupText);
    // A picture button of the window, like a menu item: it never takes the
    // keyboard focus from the book view.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(picture.size());
    if (receiver != nullptr && slot != nullptr)
        m_Command = connect(this, SIGNAL(clicked()), receiver, slot);
    if (parent != nullptr)
        parent->addWidget(this);
}

CMacToolButton::~CMacToolButton() = default;

void CMacToolButton::setToolButton(int state)
{
    static const char* const suffixes[] = {"_Inactive", "_Active", "_Clicked"};
    if (state < 0 || state > 2)
        return;
    m_State = state;
    m_CurrentPicture = g_intImageList.value(m_Name + QLatin1String(suffixes[state]));
    // At once: a press shows "_Clicked" even when the command it starts keeps
    // the event loop busy.
    repaint();
}

void CMacToolButton::mousePressEvent(QMouseEvent* event)
{
    if (m_pOwner != nullptr && m_pOwner->m_AutoFlip != 0) {
        // The press only stops automatic flipping; the button never sees it,
        // so its command does not run.
        m_pOwner->StopAutoFlipOnActivity();
        event->accept();
        return;
    }
    if (m_pOwner != nullptr && m_pOwner->isAnnoEditable())
        m_pOwner->HideAnnotationByEvent();
    if (m_Momentary) {
        m_SavedState = m_State;
        m_PressShown = true;
        setToolButton(2);
    }
    QToolButton::mousePressEvent(event);
}

void CMacToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Back to the former picture before the click runs the command, which may
    // open a dialog; a press that only stopped automatic flipping changed
    // nothing to restore.
    if (m_Momentary && m_PressShown) {
        m_PressShown = false;
        setToolButton(m_SavedState);
    }
    QToolButton::mouseReleaseEvent(event);
}

void CMacToolButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawButtonLabel(&painter);
}

void CMacToolButton::drawButtonLabel(QPainter* painter)
{
    painter->drawPixmap(0, 0, m_CurrentPicture);
}
