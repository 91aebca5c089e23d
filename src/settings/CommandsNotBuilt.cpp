#include "settings/CommandsNotBuilt.h"

const QStringList& CommandsNotBuilt()
{
    // Grouped by the work item that builds them and empties its group.
    static const QStringList list{
        // [Z2-pagecmds] Rotating and resizing page pictures, and the
        // window's commands that need them.
        QStringLiteral("Left90"),
        QStringLiteral("Right90"),
        QStringLiteral("By180"),
        QStringLiteral("OtherAngle"),
        QStringLiteral("SizeChange"),
        QStringLiteral("slotEditBatchRotate"),
        QStringLiteral("slotEditBatchSizeChange"),
        QStringLiteral("slotEditLeftPageRotate_90"),
        QStringLiteral("slotEditLeftPageRotate90"),
        QStringLiteral("slotEditLeftPageRotate180"),
        QStringLiteral("slotEditLeftPageRotateAny"),
        QStringLiteral("slotEditRightPageRotate_90"),
        QStringLiteral("slotEditRightPageRotate90"),
        QStringLiteral("slotEditRightPageRotate180"),
        QStringLiteral("slotEditRightPageRotateAny"),
        QStringLiteral("slotEditLeftPageSizeChange"),
        QStringLiteral("slotEditRightPageSizeChange"),
    };
    return list;
}

bool CommandBuilt(const QString& command)
{
    return !CommandsNotBuilt().contains(command);
}
