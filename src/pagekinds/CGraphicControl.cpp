/*
 * Keeps a rectangle in the parent's coordinates and answers hit tests and repaint requests from
 * it, without touching the parent's own geometry.
 */
#include "pagekinds/CGraphicControl.h"

#include <QRect>
#include <QWidget>

CGraphicControl::CGraphicControl(QWidget* parent) : QObject(nullptr), m_Parent(parent) {}

CGraphicControl::~CGraphicControl() = default;

void CGraphicControl::setGeometry(int x, int y, int w, int h)
{
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
}

void CGraphicControl::reparent(QWidget* parent, QPoint pos)
{
    m_Parent = parent;
    m_x = pos.x();
    m_y = pos.y();
}

bool CGraphicControl::isMouseIn(QPoint p) const
{
    return m_x < p.x() && p.x() < m_x + m_width && m_y < p.y() && p.y() < m_y + m_height;
}

void CGraphicControl::repaint()
{
    // At m_x 10 and m_width 20 this covers columns 10 to 30, while isMouseIn accepts 11 to 29.
    if (m_Parent != nullptr)
        m_Parent->update(QRect(m_x, m_y, m_width + 1, m_height + 1));
}

QPoint CGraphicControl::mousePoint(QPoint p) const
{
    return p - QPoint(m_x, m_y);
}
