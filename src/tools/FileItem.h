#ifndef BREVADO_TOOLS_FILEITEM_H
#define BREVADO_TOOLS_FILEITEM_H

#include <QString>
#include <QTreeWidgetItem>

class QPixmap;

// An entry of the folder tree that is not shown as a folder (a file, a
// symbolic link or a special file), made only in a tree that shows more
// than folders: its name in column 0, its kind in column 1.
class FileItem : public QTreeWidgetItem
{
public:
    FileItem(QTreeWidgetItem* parent, const QString& name, const QString& kind);

    QVariant data(int column, int role) const override;
    void setPixmap(QPixmap* pixmap);

private:
    QPixmap* m_pix = nullptr;
};

#endif
