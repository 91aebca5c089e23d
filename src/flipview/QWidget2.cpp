#include "flipview/QWidget2.h"

QWidget2::QWidget2()
    : QObject(nullptr)
{
}

QWidget2::~QWidget2()
{
    if (m_OnScreen.isNull())
        return;
    // Off the view first, so the view never paints or routes events to a
    // widget whose page is going.
    QWidget* onScreen = m_OnScreen.data();
    m_OnScreen.clear();
    onScreen->hide();
    onScreen->setParent(nullptr);
    onScreen->move(0, 0);
    delete onScreen;
}

void QWidget2::setGeometry(int x, int y, int w, int h)
{
    m_X = x;
    m_Y = y;
    m_Width = w;
    m_Height = h;
}
