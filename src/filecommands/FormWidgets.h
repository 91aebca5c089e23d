#ifndef BREVADO_FILECOMMANDS_FORMWIDGETS_H
#define BREVADO_FILECOMMANDS_FORMWIDGETS_H

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The pieces the small fixed-layout forms of the program are built from:
// fixed places, no layout. A point size of 0 keeps the widget's own font
// size.

// A child widget under the name its form gives it and at its place there.
template <typename Widget>
Widget* FormWidget(QWidget* parent, const char* name, const QRect& place)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

void PlaceFormWidget(QWidget* widget, const char* name, const QRect& place, int pointSize, bool bold);
QLabel* FormLabel(QWidget* parent, const char* name, const QRect& place, int pointSize, bool bold);
QPushButton* FormButton(QWidget* parent, const char* name, const QRect& place, int pointSize = 0);

// A message built from names, as the prompts show it: their texts pass
// through 8-bit Latin-1, so a character outside it shows as "?".
QString Latin1Text(const QString& text);

#endif
