#ifndef BREVADO_TOOLS_QTFILEICONVIEWITEM_H
#define BREVADO_TOOLS_QTFILEICONVIEWITEM_H

#include <memory>

#include <QListWidgetItem>
#include <QString>
#include <QTimer>

#include "tools/QtFileIconView.h"

class QDropEvent;
class QFileInfo;
class QMimeData;

// One entry of the folder icon pane: a file, a folder or a symbolic link,
// with its picture chosen by kind and readability each time it is drawn.
// Made by the pane when it reads a folder or makes a new one; a new text
// given by in-place editing renames the file in its own folder.
class QtFileIconViewItem : public QListWidgetItem
{
public:
    enum ItemType { File = 0, Dir = 1, Link = 2 };

    // Inserts the item into parent; the item owns fi. key orders it among
    // the pane's items.
    QtFileIconViewItem(QtFileIconView* parent, QFileInfo* fi, const QString& key);
    ~QtFileIconViewItem() override;

    void viewModeChanged(QtFileIconView::ViewMode mode);

    QVariant data(int role) const override;
    // A new display or edit text renames the file once the item is built.
    void setData(int role, const QVariant& value) override;
    bool operator<(const QListWidgetItem& other) const override;

    QString filename() const { return m_path; }
    ItemType type() const { return m_type; }
    QString key() const { return m_key; }
    bool renameEnabled() const;
    void setRenameEnabled(bool enabled);

    bool acceptDrop(const QMimeData* mime) const;
    void dropped(QDropEvent* e);
    void dragEntered();
    void dragLeft();
    QTimer& hoverTimer() { return m_timer; }

private:
    QtFileIconView* view() const;
    bool isReadableFolder() const;
    void rename(const QString& text);

    QString m_path;
    std::unique_ptr<QFileInfo> m_info;
    ItemType m_type = File;
    bool m_renameGuard = false;
    QTimer m_timer;
    QtFileIconView::ViewMode m_viewMode = QtFileIconView::Large;
    QString m_key;
};

#endif
