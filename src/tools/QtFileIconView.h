#ifndef BREVADO_TOOLS_QTFILEICONVIEW_H
#define BREVADO_TOOLS_QTFILEICONVIEW_H

#include <QDir>
#include <QListWidget>
#include <QString>

class QDropEvent;
class QMenu;
class QtFileIconViewItem;

// The icon pane of one folder's entries: folders open on a double click or
// Return, Control+N makes a new folder and starts renaming it, entries are
// renamed in place, the context menu changes how the pane is laid out, and
// dropped files are only described ("Not Implemented"). Made by the folder
// browser with a starting folder, which it does not read until told to.
class QtFileIconView : public QListWidget
{
    Q_OBJECT

public:
    enum ViewMode { Large = 0, Small = 1 };

    explicit QtFileIconView(const QString& dir, QWidget* parent = nullptr, const char* name = nullptr);
    ~QtFileIconView() override;

    // Lists dir in the pane; a folder that cannot be read leaves the pane as
    // it is and emits nothing.
    void readDir(const QDir& dir);
    // Hides QListView::setViewMode: the pane always stays in icon mode, only
    // its pictures' size changes.
    void setViewMode(QtFileIconView::ViewMode mode);
    QtFileIconView::ViewMode iconViewMode() const { return m_viewMode; }

    // A folder as the pane keeps them: all kinds of entry, sorted by name
    // ignoring case.
    static QDir makeDir(const QString& path);
    // Whether path names a folder whose entries can be listed, asked afresh.
    static bool isReadableFolder(const QString& path);

public slots:
    void setDirectory(const QString& dir);
    void setDirectory(const QDir& dir);
    void newDirectory();
    QDir currentDir();

signals:
    void directoryChanged(const QString& path);
    void startReadDir(int count);
    void readNextDir();
    void readDirDone();
    void enableUp();
    void disableUp();
    void enableMkdir();
    void disableMkdir();

protected slots:
    // Opens a folder or a link to one (a double click, or Return on the
    // current item).
    void openItem(QListWidgetItem* item);
    // A drop on the pane outside any icon that takes drops.
    void slotDropped(QDropEvent* e);
    void viewLarge();
    void viewSmall();
    void viewBottom();
    void viewRight();
    void flowEast();
    void flowSouth();
    void itemTextTruncate();
    void itemTextWordWrap();
    void sortAscending();
    void sortDescending();
    void arrangeItemsInGrid();
    void slotRightPressed(QListWidgetItem* item);
    // The hover timer's timeout: opens the folder a drag rests on.
    void openFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The context menu's entries for item, or the pane's when item is null.
    void fillContextMenu(QMenu& menu, QListWidgetItem* item);

private:
    friend class QtFileIconViewItem;

    // Reads dir and makes it the current folder, only when it can be read,
    // so the pane never shows one folder while acting on another.
    bool showFolder(const QDir& dir);
    void clearItems();
    void setDragOver(QtFileIconViewItem* item);
    void applyGrid();
    int textHeight() const;
    // Tells of a drop of a URI list on target in message boxes; answers
    // false, leaving the drop refused, when the data holds no URI list.
    bool describeDrop(QDropEvent* e, const QString& target);

    QDir m_currentDir;
    int m_newFolderCount = 0;
    ViewMode m_viewMode = Large;
    QtFileIconViewItem* m_hoverItem = nullptr;
    // The item a drag is over now, told when the drag leaves it.
    QtFileIconViewItem* m_dragOver = nullptr;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_textRight = false;
};

#endif
