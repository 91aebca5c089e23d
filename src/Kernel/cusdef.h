#ifndef BREVADO_KERNEL_CUSDEF_H
#define BREVADO_KERNEL_CUSDEF_H

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// The save dialog that offers a choice of formats and reports which one the
// user took, with the builders of its format list. It runs through the
// prompter (Prompter().savePanel), so tests answer it from a script.

// The formats in a filter text: the pieces between ";;" (or between line
// feeds when the text has no ";;"), unchanged and in order, empty ones left
// out. An empty text stands for "All Files (*)".
QStringList makeFiltersList(const QString& filter);

// One format of a filter text, unchanged.
QString extractFilter(const QString& rawFilter);

// Runs the save dialog and answers the full path of the file to write, or
// empty when the user cancels. With two or more formats the dialog offers
// them; index then receives the position of the format shown as chosen, the
// first one when the user did not change it (-1 when there was no choice). A
// cancel leaves index as it was. The dialog does not ask before replacing a
// file: the caller does. A visible parent's window is the only one the dialog
// blocks; without one the dialog is centred on the main window's screen.
// selectedFilter and name are not used.
QString macGetSaveFileName(const QString& start, const QString& filter, QString* selectedFilter, QWidget* parent,
                           const char* name, const QString& caption, int& index);

// The top-left corner that centres the save dialog (taken as 450 x 350) on area.
QPoint CentredSavePanelCorner(const QRect& area);

// The same corner over a widget's area, moved back so that the dialog does not
// reach past the right or bottom edge of the screen.
QPoint ClampedSavePanelCorner(const QRect& area, const QRect& screen);

#endif
