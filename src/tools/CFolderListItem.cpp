/*
 * Rows of a folder tree filled on demand: a row shows its opening arrow before it has any
 * children, and insertSubFolders adds them later.
 */
#include "tools/CFolderListItem.h"

#include <QTreeWidget>

CFolderListItem::CFolderListItem(QTreeWidget* parent, const QString& text)
    : QTreeWidgetItem(parent, QStringList{text})
{
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

CFolderListItem::CFolderListItem(QTreeWidgetItem* parent, const QString& text)
    : QTreeWidgetItem(parent, QStringList{text})
{
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void CFolderListItem::insertSubFolders(const QStringList* names)
{
    // names must not be null; each new child belongs to this item.
    for (const QString& name : *names) {
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            new CFolderListItem(this, name);
    }
}
