/*
 * Intercepts the list widget's tool-tip events: the filter hands the position to maybeTip, which
 * asks the widget for the entry there and shows or hides the tip.
 */
#include "pagekinds/CGCToolTip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QRect>
#include <QToolTip>

#include "pagekinds/CIdxWidget.h"

CGCToolTip::CGCToolTip(CIdxWidget* listWidget) : QObject(listWidget), m_ListWidget(listWidget)
{
    listWidget->installEventFilter(this);
}

CGCToolTip::~CGCToolTip() = default;

void CGCToolTip::UpdateString(const QString& text)
{
    m_Text = text;
}

void CGCToolTip::maybeTip(const QPoint& p, const QPoint& globalPos)
{
    // tip() also stores the entry's path through UpdateString, so it has to run before m_Text is
    // shown.
    const QRect area = m_ListWidget->tip(p);
    // A miss returns QRect(-1, -1, -1, -1), whose right() is -3, left of left().
    if (area.left() > area.right() || area.top() > area.bottom()) {
        QToolTip::hideText();
        return;
    }
    // Bound to the entry: the toolkit takes the tip down once the mouse
    // leaves that rectangle.
    QToolTip::showText(globalPos, m_Text, m_ListWidget, area);
}

bool CGCToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ListWidget && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        maybeTip(help->pos(), help->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
