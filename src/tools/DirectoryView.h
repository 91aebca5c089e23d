#ifndef BREVADO_TOOLS_DIRECTORYVIEW_H
#define BREVADO_TOOLS_DIRECTORYVIEW_H

#include <QString>
#include <QTreeWidget>

class QTreeWidgetItem;

// The tree of the file system's folders, read one level at a time as they
// are opened. In a folders-only tree a double click or Return on a folder
// tells its full name through folderSelected; a tree that is not
// folders-only also lists files and links, and tells nothing.
class DirectoryView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DirectoryView(QWidget* parent = nullptr, const char* name = nullptr, bool foldersOnly = false);

    bool showDirsOnly() const { return m_dirsOnly; }
    // The path of item from its and its ancestors' texts, no trailing "/".
    QString fullPath(QTreeWidgetItem* item) const;

public slots:
    // Closes every folder but the top one, then opens the folders of path
    // one below the other and makes the last one current; a part of path
    // that names no folder ends the walk with no current item.
    void setDir(const QString& path);

signals:
    void folderSelected(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void slotFolderSelected(QTreeWidgetItem* item);

private:
    bool m_dirsOnly = false;
};

#endif
