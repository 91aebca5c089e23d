#ifndef BREVADO_TOOLS_CFOLDERLISTITEM_H
#define BREVADO_TOOLS_CFOLDERLISTITEM_H

#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class QTreeWidget;

// One folder of the folder chooser's list, shown by its bare name (the top
// item reads "root"). Its sub-folders are added when it is first opened.
class CFolderListItem : public QTreeWidgetItem
{
public:
    CFolderListItem(QTreeWidget* parent, const QString& text);
    CFolderListItem(QTreeWidgetItem* parent, const QString& text);

    // A child for each name but "." and "..", in list order.
    void insertSubFolders(const QStringList* names);

    bool filled() const { return m_Filled; }
    void setFilled() { m_Filled = true; }

private:
    bool m_Filled = false;
};

#endif
