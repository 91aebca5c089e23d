#ifndef BREVADO_SETTINGS_COMMANDSNOTBUILT_H
#define BREVADO_SETTINGS_COMMANDSNOTBUILT_H

#include <QString>
#include <QStringList>

// The one list of commands whose step is not built yet. A menu item, a
// context-menu item or a toolbar button that runs one of them shows disabled
// rather than doing nothing; the step that builds a command takes it off the
// list. A command is named by its slot, without parentheses: the page-command
// receiver's ("FlipToBackCover", which the program's receiver then declares
// itself) or the main window's ("slotFolderDelete").
const QStringList& CommandsNotBuilt();

// Whether the command of that name is built: it is not on the list.
bool CommandBuilt(const QString& command);

#endif
