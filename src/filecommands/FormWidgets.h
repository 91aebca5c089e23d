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

// Shows pattern with its "%1" (and "%2") filled by names in label. Where the
// whole text does not fit the label (a long path or name), the names are
// shortened in the middle with "…", and the tooltip shows the whole text; a
// text that fits has no tooltip. In a one-line label the names shorten
// until the line fits; in a word-wrapped one each name (each line of it)
// shortens to the label's width, so that no word is wider than the label,
// and the form may make the label higher for its lines (MissingHeight).
void SetTextWithNames(QLabel* label, const QString& pattern, const QStringList& names);
// The same for a text that is one name (a path) alone.
void SetFittedText(QLabel* label, const QString& text);
// The text as it was given to the label: whole, also where it shows it
// shortened.
QString WholeText(const QLabel* label);
// Whether the label shows its text within its bounds, as above.
bool TextFitsLabel(const QLabel* label);

// Where a label lays out its text: inside its frame and margin, less the
// indent it keeps from its frame.
QRect LabelTextRoom(const QLabel* label);
// How much wider a one-line label must be, and how much higher a
// word-wrapped one, to show its present text whole (0 when it does).
int MissingWidth(const QLabel* label);
int MissingHeight(const QLabel* label);
// How much wider a push button must be to show its text whole inside its
// frame (0 when it does).
int MissingButtonWidth(const QPushButton* button);
// Moves every child of form that starts at or below y down by dy, and makes
// the form as much higher (its size stays fixed where a caller fixed it).
void ShiftFormBelow(QWidget* form, int y, int dy);
// Moves every child of form that starts at or right of x right by dx, and
// makes the form as much wider.
void ShiftFormRightOf(QWidget* form, int x, int dx);

#endif
