#include "settings/CommandsNotBuilt.h"

const QStringList& CommandsNotBuilt()
{
    // Grouped by the work item that builds them and empties its group.
    static const QStringList list{
        // [Z2-pagecmds] Page properties, built with the dialog.
        QStringLiteral("PageProperties"),
        // [Z3-prefs] The page-properties and preferences dialogs.
        QStringLiteral("slotEditLeftPageProperty"),
        QStringLiteral("slotEditRightPageProperty"),
        QStringLiteral("slotOptionsMoreOptions"),
    };
    return list;
}

bool CommandBuilt(const QString& command)
{
    return !CommandsNotBuilt().contains(command);
}
