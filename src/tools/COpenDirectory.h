#ifndef BREVADO_TOOLS_COPENDIRECTORY_H
#define BREVADO_TOOLS_COPENDIRECTORY_H

#include <QDialog>
#include <QDir>
#include <QString>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CFolderListItem;

// The "Open Directory" form: the readable folders under a root (the file
// system's by default) in a list headed "Folder", each folder's sub-folders
// read when it is first opened, beside an empty list box, with OK and
// Cancel buttons that nothing is connected to yet.
class COpenDirectory : public QDialog
{
    Q_OBJECT

public:
    explicit COpenDirectory(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags fl = Qt::WindowFlags(), const QString& root = QStringLiteral("/"));
    ~COpenDirectory() override;

    // Adds the root's sub-folders under the top item once more.
    void Initialize();
    // Adds folder's readable sub-folders under item, one level.
    void AddDirToListView(CFolderListItem* item, QDir folder);
    // The folder item stands for: its ancestors' names joined with "/",
    // the top item standing for the root.
    QString folderPath(QTreeWidgetItem* item) const;

    QTreeWidget* folderList() const { return m_FolderList; }
    CFolderListItem* topItem() const { return m_root; }
    QPushButton* okButton() const { return m_OkButton; }
    QPushButton* cancelButton() const { return m_CancelButton; }
    QListWidget* listBox() const { return m_ListBox; }

private:
    void fillOnFirstOpen(QTreeWidgetItem* item);

    QPushButton* m_OkButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QTreeWidget* m_FolderList = nullptr;
    QListWidget* m_ListBox = nullptr;
    CFolderListItem* m_root = nullptr;
    QDir m_dir;
};

#endif
