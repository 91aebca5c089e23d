#include "flipview/COverlay.h"

#include <QWidget>

COverlay::COverlay(QWidget* view) : m_pView(view) {}

void COverlay::Activate(bool active)
{
    m_Active = active;
}

void COverlay::ChangeSize(QRect leftPage, QRect rightPage, int width, CBookInset* inset)
{
    Q_UNUSED(inset);
    m_LeftPage = leftPage;
    m_RightPage = rightPage;
    m_Width = width;
}

void COverlay::Draw(int direction, int leftPage, int rightPage, int pageCount, int unused, _ESide side)
{
    Q_UNUSED(direction);
    Q_UNUSED(leftPage);
    Q_UNUSED(rightPage);
    Q_UNUSED(pageCount);
    Q_UNUSED(unused);
    Q_UNUSED(side);
}
