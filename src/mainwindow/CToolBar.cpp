#include "mainwindow/CToolBar.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>

#include "mainwindow/CMainFrame.h"

CToolBar::CToolBar(CMainFrame* owner) : QToolBar(owner), m_pOwner(owner)
{
    // The buttons' pictures make the toolbar's look; the free area is plain
    // window background.
    setAutoFillBackground(true);
    PackButtons();
}

CToolBar::~CToolBar() = default;

void CToolBar::PackButtons()
{
    // Each left and right pair of half buttons must read as one square.
    if (layout() != nullptr) {
        layout()->setSpacing(0);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
}

void CToolBar::mousePressEvent(QMouseEvent* event)
{
    // Not passed on: the toolbar is fixed, a press on it does nothing else.
    event->accept();
    if (m_pOwner != nullptr && m_pOwner->m_AutoFlip != 0)
        m_pOwner->StopAutoFlipOnActivity();
}

void CToolBar::paintEvent(QPaintEvent* /*event*/)
{
    // No handle or panel of the style: the background fill is all.
}

void CToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    // A new style brings back its own spacing and margins.
    if (event->type() == QEvent::StyleChange)
        PackButtons();
}
