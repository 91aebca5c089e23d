#ifndef BREVADO_TOOLS_FORMWIDGETS_H
#define BREVADO_TOOLS_FORMWIDGETS_H

#include <QRect>
#include <QString>
#include <QWidget>

// A child widget of a fixed-layout form, under the name its form gives it
// and at its place there.
template <typename Widget>
Widget* FormWidget(QWidget* parent, const char* name, const QRect& place)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

#endif
