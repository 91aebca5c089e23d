/*
 * Connects the tree's mouse and keyboard handling to its Directory items. Expanding and collapsing
 * go to setOpen(), which reads a folder on demand; a double click or Return goes to
 * slotFolderSelected(), which emits the path in a folders-only tree. setDir() makes the same
 * setOpen() calls from a path. The pictures are loaded once and shared between trees.
 */
#include "tools/DirectoryView.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidgetItemIterator>

#include "tools/Directory.h"
#include "tools/FolderPictures.h"

namespace {

void MakeTreePictures()
{
    if (folderLocked != nullptr)
        return;
    folderLocked = new QPixmap(LoadFolderPicture(QStringLiteral("folder_locked")));
    folderClosed = new QPixmap(LoadFolderPicture(QStringLiteral("folder_closed")));
    folderOpen = new QPixmap(LoadFolderPicture(QStringLiteral("folder_open")));
    fileNormal = new QPixmap(LoadFolderPicture(QStringLiteral("pix_file")));
}

Directory* AsDirectory(QTreeWidgetItem* item)
{
    return dynamic_cast<Directory*>(item);
}

} // namespace

DirectoryView::DirectoryView(QWidget* parent, const char* name, bool foldersOnly)
    : QTreeWidget(parent)
    , m_dirsOnly(foldersOnly)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // Must come before any Directory is made: a child item copies the folderClosed or folderLocked
    // pointer in its constructor.
    MakeTreePictures();
    // Opening a folder by its decoration or a key lists it first.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (Directory* folder = AsDirectory(item))
            folder->setOpen(true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (Directory* folder = AsDirectory(item))
            folder->setOpen(false);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { slotFolderSelected(item); });
}

void DirectoryView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Handled here, the key stays accepted and does not go on to a surrounding dialog, where
    // Return would press the default button.
    if (enter && state() != QAbstractItemView::EditingState && currentItem() != nullptr) {
        slotFolderSelected(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DirectoryView::slotFolderSelected(QTreeWidgetItem* item)
{
    Directory* folder = AsDirectory(item);
    if (folder == nullptr || !m_dirsOnly)
        return;
    emit folderSelected(folder->fullName());
}

// Builds from the item upwards. The top text already ends in "/", so none is added after it:
// "2020", then "photos/2020", then "/data/photos/2020".
QString DirectoryView::fullPath(QTreeWidgetItem* item) const
{
    QString path = item->text(0);
    for (QTreeWidgetItem* ancestor = item->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (ancestor->parent() != nullptr)
            path = ancestor->text(0) + QLatin1Char('/') + path;
        else
            path = ancestor->text(0) + path;
    }
    return path;
}

// The parts count from the top item, which must have been opened already: under "/data/", the path
// "photos/2020" opens both folders. An empty path makes the top item current.
void DirectoryView::setDir(const QString& path)
{
    QTreeWidgetItem* top = topLevelItem(0);
    if (top == nullptr)
        return;
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if (*it == top)
            continue;
        if (Directory* folder = AsDirectory(*it))
            folder->setOpen(false);
    }
    // Each part is looked for among the children of the folder before it
    // only, so a part that names no sub-folder there matches nothing.
    QTreeWidgetItem* match = top;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < match->childCount() && found == nullptr; ++i) {
            if (match->child(i)->text(0) == part)
                found = match->child(i);
        }
        if (found == nullptr)
            return;
        // Opening lists the children, among which the next part is looked for.
        if (Directory* folder = AsDirectory(found))
            folder->setOpen(true);
        match = found;
    }
    setCurrentItem(match);
}
