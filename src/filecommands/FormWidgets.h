#ifndef BREVADO_FILECOMMANDS_FORMWIDGETS_H
#define BREVADO_FILECOMMANDS_FORMWIDGETS_H

#include <QString>

class QLabel;
class QPushButton;
class QRect;
class QWidget;

// The pieces the small forms of the file commands are built from: fixed
// places, no layout. A point size of 0 keeps the widget's own font size.
void PlaceFormWidget(QWidget* widget, const char* name, const QRect& place, int pointSize, bool bold);
QLabel* FormLabel(QWidget* parent, const char* name, const QRect& place, int pointSize, bool bold);
QPushButton* FormButton(QWidget* parent, const char* name, const QRect& place, int pointSize = 0);

// A message built from names, as the prompts show it: their texts pass
// through 8-bit Latin-1, so a character outside it shows as "?".
QString Latin1Text(const QString& text);

#endif
