#include "settings/CommandsNotBuilt.h"

const QStringList& CommandsNotBuilt()
{
    // Commands a menu or the toolbar names before they are built, grouped by
    // the work item that builds them; every command is built now.
    static const QStringList list{
    };
    return list;
}

bool CommandBuilt(const QString& command)
{
    return !CommandsNotBuilt().contains(command);
}
