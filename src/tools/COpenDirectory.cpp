/*
 * Builds a dialog whose folder tree is read from disk one level at a time. The constructor reads
 * the root's sub-folders into the top item; after that, expanding an item rebuilds its path from
 * the item texts and reads that folder, unless the item is already marked filled.
 */
#include "tools/COpenDirectory.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include "tools/CFolderListItem.h"

namespace {

QDir ChooserDir(const QString& path)
{
    return QDir(path, QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
}

} // namespace

COpenDirectory::COpenDirectory(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl,
                               const QString& root)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("OpenDirectory"));
    setModal(modal);
    resize(416, 423);
    setWindowTitle(tr("Open Directory"));

    m_OkButton = new QPushButton(tr("OK"), this);
    m_OkButton->setObjectName(QStringLiteral("OK_Button"));
    m_OkButton->setGeometry(150, 380, 80, 25);
    // With auto-default off on both buttons, pressing Enter in the tree does not trigger either of
    // them.
    m_OkButton->setAutoDefault(false);
    m_CancelButton = new QPushButton(tr("Cancel"), this);
    m_CancelButton->setObjectName(QStringLiteral("Cancel_Button"));
    m_CancelButton->setGeometry(300, 380, 80, 25);
    m_CancelButton->setAutoDefault(false);

    m_FolderList = new QTreeWidget(this);
    m_FolderList->setHeaderLabels({tr("Folder")});
    m_FolderList->header()->setSectionsClickable(false);
    m_FolderList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Names are shown whole, with a scroll bar when they are wider than the list.
    m_FolderList->header()->setStretchLastSection(false);
    m_FolderList->setGeometry(20, 30, 170, 340);

    m_ListBox = new QListWidget(this);
    m_ListBox->setObjectName(QStringLiteral("ListBox1"));
    m_ListBox->setGeometry(210, 30, 190, 340);

    // Must be set before the first fill, and stays the base from which folderPath builds each
    // path.
    m_dir = ChooserDir(root);
    m_root = new CFolderListItem(m_FolderList, QStringLiteral("root"));
    // Only the top level is read here; a folder's sub-folders come when it
    // is first opened, so a link back to an ancestor cannot make the walk
    // endless and a large disk does not hold the form up.
    AddDirToListView(m_root, m_dir);
    m_FolderList->setRootIsDecorated(true);
    connect(m_FolderList, &QTreeWidget::itemExpanded, this, &COpenDirectory::fillOnFirstOpen);
}

COpenDirectory::~COpenDirectory() = default;

void COpenDirectory::Initialize()
{
    // Does not test filled(), so unlike fillOnFirstOpen it reads the disk on each call.
    AddDirToListView(m_root, m_dir);
}

void COpenDirectory::AddDirToListView(CFolderListItem* item, QDir folder)
{
    // folder is a copy, so narrowing its filter leaves m_dir unchanged.
    folder.setFilter(QDir::Dirs | QDir::Readable);
    const QStringList names = folder.entryList();
    item->insertSubFolders(&names);
    // Set even when no names came back, so an empty folder is not read again at each opening.
    item->setFilled();
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QString COpenDirectory::folderPath(QTreeWidgetItem* item) const
{
    // Ends the recursion up the parents.
    if (item == nullptr || item == m_root)
        return m_dir.absolutePath();
    const QString parent = folderPath(item->parent());
    // A root of "/" already ends in a slash: "usr" gives "/usr", not "//usr", and "lib" below it
    // gives "/usr/lib".
    return parent.endsWith(QLatin1Char('/')) ? parent + item->text(0) : parent + QLatin1Char('/') + item->text(0);
}

void COpenDirectory::fillOnFirstOpen(QTreeWidgetItem* item)
{
    // The cast is unchecked, so the tree must hold only CFolderListItem items.
    auto* folder = static_cast<CFolderListItem*>(item);
    if (!folder->filled())
        AddDirToListView(folder, ChooserDir(folderPath(folder)));
}
