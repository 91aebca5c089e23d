/*
 * Supplies one folder row of the tree, with its path built from its ancestors and its children
 * read from disk only when it is opened. setOpen() is the centre: it picks the picture, has
 * readEntries() pass the folder's entries to addEntry() the first time, and then sets the expanded
 * state. Expanding or collapsing makes the view call setOpen() again, and the test of isExpanded()
 * ends that loop.
 */
#include "tools/Directory.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "tools/DirectoryView.h"
#include "tools/FileItem.h"
#include "tools/FolderPictures.h"

Directory::Directory(Directory* parent, const QString& name)
    : QTreeWidgetItem(parent)
    , m_file(name)
    , m_parent(parent)
    , m_showDirsOnly(parent->m_showDirsOnly)
{
    // fullName() climbs through m_parent, so m_parent and m_file must be set first. The indicator
    // is shown before any children are known, since otherwise there would be nothing to click to
    // list them.
    m_readable = QDir(fullName()).isReadable();
    m_pix = m_readable ? folderClosed : folderLocked;
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

Directory::Directory(QTreeWidget* parent, const QString& name)
    : QTreeWidgetItem(parent)
    , m_file(name)
    , m_showDirsOnly(qobject_cast<DirectoryView*>(parent) != nullptr
                     && qobject_cast<DirectoryView*>(parent)->showDirsOnly())
{
    m_readable = QDir(fullName()).isReadable();
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QVariant Directory::data(int column, int role) const
{
    if (role == Qt::DisplayRole) {
        if (column == 0)
            return m_file.fileName();
        return m_readable ? QStringLiteral("Directory") : QStringLiteral("Unreadable Directory");
    }
    if (role == Qt::DecorationRole)
        return column == 0 && m_pix != nullptr ? QVariant(*m_pix) : QVariant();
    return QTreeWidgetItem::data(column, role);
}

void Directory::setPixmap(QPixmap* pixmap)
{
    m_pix = pixmap;
    emitDataChanged();
}

// A top item "/data/", then "photos", then "2020" gives "/data/photos/2020/".
QString Directory::fullName() const
{
    if (m_parent == nullptr)
        return m_file.fileName();
    return m_parent->fullName() + m_file.fileName() + QLatin1Char('/');
}

void Directory::setOpen(bool open)
{
    setPixmap(open ? folderOpen : folderClosed);
    if (open && !m_listed && !readEntries()) {
        // The view may have opened it already; it stays closed, its open
        // picture kept.
        if (isExpanded()) {
            // Unblocked, itemCollapsed would call setOpen(false) and replace the open picture.
            const QSignalBlocker quiet(treeWidget());
            setExpanded(false);
        }
        return;
    }
    if (isExpanded() != open)
        setExpanded(open);
}

bool Directory::readEntries()
{
    const QDir folder(fullName(), QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
    if (!folder.isReadable()) {
        m_readable = false;
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return false;
    }
    // Set only after the read check, so a folder that failed is tried again on its next opening.
    m_listed = true;
    QTreeWidget* tree = treeWidget();
    const bool updates = tree != nullptr && tree->updatesEnabled();
    if (updates)
        tree->setUpdatesEnabled(false);
    const QFileInfoList entries = folder.entryInfoList();
    for (const QFileInfo& entry : entries)
        addEntry(entry);
    if (updates)
        tree->setUpdatesEnabled(true);
    return true;
}

void Directory::addEntry(const QFileInfo& entry)
{
    const QString name = entry.fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    // Links are tested first because isDir() follows them: in a folders-only tree a link to a
    // folder becomes a Directory, and a link to a file adds nothing.
    if (entry.isSymLink() && !m_showDirsOnly) {
        (new FileItem(this, name, QStringLiteral("Symbolic Link")))->setPixmap(fileNormal);
    } else if (entry.isDir()) {
        new Directory(this, name);
    } else if (!m_showDirsOnly) {
        (new FileItem(this, name, entry.isFile() ? QStringLiteral("File") : QStringLiteral("Special")))
            ->setPixmap(fileNormal);
    }
}
