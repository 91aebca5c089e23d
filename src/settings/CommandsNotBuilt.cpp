#include "settings/CommandsNotBuilt.h"

const QStringList& CommandsNotBuilt()
{
    // Grouped by the work item that builds them and empties its group.
    static const QStringList list{
        // [Z2-pagecmds] The page-command receiver's commands (its item paste
        // is built), and the window's commands that need them.
        QStringLiteral("PreviewPlay"),
        QStringLiteral("Information"),
        QStringLiteral("FlipToFrontCover"),
        QStringLiteral("FlipToBackCover"),
        QStringLiteral("FlipToOverview"),
        QStringLiteral("FlipToContent"),
        QStringLiteral("FlipToFirstPage"),
        QStringLiteral("FlipToIndex"),
        QStringLiteral("CopyPage"),
        QStringLiteral("CopyPaste"),
        QStringLiteral("CutPage"),
        QStringLiteral("CutPaste"),
        QStringLiteral("DeletePage"),
        QStringLiteral("MovePage"),
        QStringLiteral("EditRename"),
        QStringLiteral("Left90"),
        QStringLiteral("Right90"),
        QStringLiteral("By180"),
        QStringLiteral("OtherAngle"),
        QStringLiteral("SizeChange"),
        QStringLiteral("PrintAllPages"),
        QStringLiteral("BatchSelect"),
        QStringLiteral("BatchDeselect"),
        QStringLiteral("SelectAll"),
        QStringLiteral("DeselectAll"),
        QStringLiteral("CutSelection"),
        QStringLiteral("InsertPage"),
        QStringLiteral("Annotate"),
        QStringLiteral("MultiMediaObject"),
        QStringLiteral("PageProperties"),
        QStringLiteral("Centerfold"),
        QStringLiteral("AutoFlipping"),
        QStringLiteral("WindowFrame"),
        QStringLiteral("Exit"),
        QStringLiteral("slotEditAllSelect"),
        QStringLiteral("slotEditAllDeselect"),
        QStringLiteral("slotEditBatchRotate"),
        QStringLiteral("slotEditBatchSizeChange"),
        QStringLiteral("slotEditLeftPageCut"),
        QStringLiteral("slotEditRightPageCut"),
        QStringLiteral("slotEditLeftPageCopy"),
        QStringLiteral("slotEditRightPageCopy"),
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
        QStringLiteral("slotEditLeftPageInsertPage"),
        QStringLiteral("slotEditRightPageInsertPage"),
        QStringLiteral("slotEditInsertOverviewPage"),
        QStringLiteral("slotEditInsertContentsPage"),
        QStringLiteral("slotEditInsertIndexPage"),
        QStringLiteral("slotEditDeleteLeftPage"),
        QStringLiteral("slotEditDeleteRightPage"),
        QStringLiteral("slotViewEntire2PageMode"),
        QStringLiteral("slotViewEntireCenterfoldMode"),
        QStringLiteral("slotViewLeftPage2PageMode"),
        QStringLiteral("slotViewLeftPageCenterfoldMode"),
        QStringLiteral("slotViewRightPage2PageMode"),
        QStringLiteral("slotViewRightPageCenterfoldMode"),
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
