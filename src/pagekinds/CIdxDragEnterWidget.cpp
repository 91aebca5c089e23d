#include "pagekinds/CIdxDragEnterWidget.h"

#include <QPaintEvent>
#include <QPainter>

CIdxDragEnterWidget::CIdxDragEnterWidget() : QWidget(nullptr) {}

CIdxDragEnterWidget::~CIdxDragEnterWidget() = default;

void CIdxDragEnterWidget::show()
{
    QWidget::show();
}

void CIdxDragEnterWidget::hide()
{
    QWidget::hide();
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
}

void CIdxDragEnterWidget::Park()
{
    hide();
    // Without a parent a list widget that goes cannot take the marker with
    // it.
    setParent(nullptr);
    move(0, 0);
}

void CIdxDragEnterWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Qt::cyan));
}
