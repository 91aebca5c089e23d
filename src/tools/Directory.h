#ifndef BREVADO_TOOLS_DIRECTORY_H
#define BREVADO_TOOLS_DIRECTORY_H

#include <QFile>
#include <QString>
#include <QTreeWidgetItem>

class QFileInfo;
class QPixmap;
class QTreeWidget;

// One folder of the folder tree. A top item is made with a folder path
// ending in "/", every other item with its entry name; a folder lists its
// entries when it is first opened, one level, and never again.
class Directory : public QTreeWidgetItem
{
public:
    Directory(Directory* parent, const QString& name);
    // parent must be a DirectoryView.
    Directory(QTreeWidget* parent, const QString& name);

    QVariant data(int column, int role) const override;

    // Sets the open or closed picture, lists the folder on its first
    // opening, then opens or closes the item.
    void setOpen(bool open);
    void setPixmap(QPixmap* pixmap);
    // The item's path: the parent's full name, the item's name and "/".
    QString fullName() const;
    bool isReadable() const { return m_readable; }

private:
    // Lists the folder's entries as child items; false when it cannot be read.
    bool readEntries();
    void addEntry(const QFileInfo& entry);

    QFile m_file;
    Directory* m_parent = nullptr;
    bool m_readable = false;
    bool m_showDirsOnly = false;
    bool m_listed = false;
    QPixmap* m_pix = nullptr;
};

#endif
