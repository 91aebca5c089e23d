/*
 * Shows one folder as a grid of icons and lets the user walk through it, rename entries and
 * rearrange them. Opening an item, resting a drag on a folder and setDirectory() all end in
 * showFolder(), which checks the folder, makes it current and has readDir() replace the items and
 * signal progress. Commands that change the size of icons or text go through applyGrid(), which
 * works out the cells. Drags pass through setDragOver(), which starts and stops the items' hover
 * timers. m_hoverItem and m_dragOver point at items of the list, so clearItems() resets them
 * before it deletes the items.
 */
#include "tools/QtFileIconView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTransform>

#include "Kernel/platform/IPrompter.h"
#include "tools/FolderPictures.h"
#include "tools/QtFileIconDrag.h"
#include "tools/QtFileIconViewItem.h"

namespace {

// Cells keep this width in both text positions; textHeight() wraps names to what is left of it, 75
// - 6 = 69 pixels when the text stands below the picture.
constexpr int gridWidth = 75;
const char* const iconViewUriFormat = "text/uri-list";

// Lays an item's text out below its picture or beside it.
class ItemTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Has to agree with the view's m_textRight, which applyGrid() uses for the cell height;
    // viewBottom() and viewRight() set both.
    bool m_TextRight = false;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_TextRight) {
            option->decorationPosition = QStyleOptionViewItem::Left;
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
        }
    }
};

void MakeIcons(QPixmap*& large, QPixmap*& small, const char* file, const QTransform& matrix)
{
    large = new QPixmap(LoadFolderPicture(QLatin1String(file)));
    small = new QPixmap(large->transformed(matrix, Qt::SmoothTransformation));
}

void MakeSharedIcons()
{
    // One pointer stands for all eight: they are made together, and the early return also keeps
    // cleanup() from being registered again by a second view.
    if (iconFolderLockedLarge != nullptr)
        return;
    qAddPostRoutine(cleanup);
    const QTransform matrix = QTransform::fromScale(0.6, 0.6);
    MakeIcons(iconFolderLockedLarge, iconFolderLockedSmall, "folder_locked_icon", matrix);
    MakeIcons(iconFolderLarge, iconFolderSmall, "folder_icon", matrix);
    MakeIcons(iconFileLarge, iconFileSmall, "file_icon", matrix);
    MakeIcons(iconLinkLarge, iconLinkSmall, "link_icon", matrix);
}

// The URIs of a "text/uri-list" as they stand, comment lines left out.
QStringList UriLines(const QByteArray& bytes)
{
    QStringList uris;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            uris << QString::fromUtf8(line);
    }
    return uris;
}

} // namespace

QtFileIconView::QtFileIconView(const QString& dir, QWidget* parent, const char* name)
    : QListWidget(parent)
    , m_currentDir(makeDir(dir))
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    // Has to come before setIconSize() below, which reads the size through iconFolderLarge.
    MakeSharedIcons();
    setItemDelegate(new ItemTextDelegate(this));
    QListView::setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setIconSize(iconFolderLarge->size());
    applyGrid();
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Stays after setMovement(), because Static movement turns dragging off.
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drags arrive at the viewport, which takes none unless told.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    connect(this, &QListWidget::itemDoubleClicked, this, &QtFileIconView::openItem);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, as itemAt() wants; over empty space itemAt() gives
    // null and the pane's own menu appears.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { slotRightPressed(itemAt(pos)); });
    flowEast();
    setSortingEnabled(true);
}

QtFileIconView::~QtFileIconView() = default;

QDir QtFileIconView::makeDir(const QString& path)
{
    // AllEntries keeps "." and ".." in the list, which lets the user go up by opening ".."; hidden
    // entries stay out.
    return QDir(path, QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
}

void QtFileIconView::setDirectory(const QString& dir)
{
    showFolder(makeDir(dir));
}

void QtFileIconView::setDirectory(const QDir& dir)
{
    showFolder(dir);
}

bool QtFileIconView::isReadableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable();
}

QDir QtFileIconView::currentDir()
{
    return m_currentDir;
}

bool QtFileIconView::showFolder(const QDir& dir)
{
    if (!isReadableFolder(dir.absolutePath()))
        return false;
    // Set before the read, so that a slot answering directoryChanged() already gets the new folder
    // from currentDir().
    m_currentDir = dir;
    readDir(m_currentDir);
    return true;
}

void QtFileIconView::clearItems()
{
    // Both pointers name items about to go; a later drop or timeout must not
    // reach them.
    m_hoverItem = nullptr;
    m_dragOver = nullptr;
    clear();
}

void QtFileIconView::readDir(const QDir& dir)
{
    if (!isReadableFolder(dir.absolutePath()))
        return;
    const QString path = dir.absolutePath();
    if (path == QLatin1String("/"))
        emit disableUp();
    else
        emit enableUp();
    clearItems();
    emit directoryChanged(path);
    // This order settles which entry is sampled for renaming below, a folder if there is a real
    // one; the order shown in the pane comes from the items' keys in sortItems().
    const QFileInfoList entries = dir.entryInfoList(dir.filter(), QDir::DirsFirst | QDir::Name);
    emit startReadDir(int(entries.size()));
    // With sorting on, each added item would be put in its place one by one; the loop adds them at
    // the end and sortItems() orders them once.
    setSortingEnabled(false);
    bool decided = false;
    bool renaming = false;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String("..") && (entry.path() == QLatin1String("/") || entry.path().isEmpty()))
            continue;
        emit readNextDir();
        // The zeros put folders ahead of files in ascending order: folder "zoo" gets "000000zoo",
        // which comes before file "apple". isDir() follows links, so a link to a folder sorts with
        // the folders.
        const QString key = entry.isDir() ? QStringLiteral("000000") + name : name;
        auto* item = new QtFileIconViewItem(this, new QFileInfo(entry), key);
        // The first real entry's writability stands for the whole folder.
        if (!decided && name != QLatin1String(".") && name != QLatin1String("..")) {
            decided = true;
            renaming = QFileInfo(entry.absoluteFilePath()).isWritable();
        }
        // Until a real entry has been met this turns renaming off, so "." and ".." at the head of
        // the list keep their names.
        item->setRenameEnabled(decided && renaming);
    }
    sortItems(m_sortOrder);
    setSortingEnabled(true);
    if (wordWrap())
        applyGrid();
    if (QFileInfo(path).isWritable())
        emit enableMkdir();
    else
        emit disableMkdir();
    emit readDirDone();
}

void QtFileIconView::newDirectory()
{
    clearSelection();
    // Counted up even when mkdir() fails: if "New Folder 1" exists, this call does nothing more
    // and the next one tries "New Folder 2".
    ++m_newFolderCount;
    const QString name = QStringLiteral("New Folder %1").arg(m_newFolderCount);
    if (!m_currentDir.mkdir(name))
        return;
    // Sorting is on here, so the item lands in its sorted place, and its constructor has left it
    // editable for editItem() below.
    auto* item = new QtFileIconViewItem(this, new QFileInfo(m_currentDir.absoluteFilePath(name)),
                                        QStringLiteral("000000") + name);
    viewport()->update();
    scrollToItem(item);
    setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    editItem(item);
}

void QtFileIconView::setViewMode(QtFileIconView::ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    // Each item keeps its own copy of the mode and picks its picture by it, so all are told before
    // the layout is redone.
    for (int i = 0; i < count(); ++i)
        static_cast<QtFileIconViewItem*>(item(i))->viewModeChanged(mode);
    setIconSize(mode == Small ? iconFolderSmall->size() : iconFolderLarge->size());
    applyGrid();
    arrangeItemsInGrid();
}

int QtFileIconView::textHeight() const
{
    if (!wordWrap())
        return fontMetrics().lineSpacing();
    // Wrapped names are shown whole: the cells are as high as the longest
    // one needs.
    const int width = m_textRight ? gridWidth - iconSize().width() - 8 : gridWidth - 6;
    int height = fontMetrics().lineSpacing();
    for (int i = 0; i < count(); ++i) {
        const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, width, 4096),
                                                        Qt::TextWordWrap | Qt::TextWrapAnywhere, item(i)->text());
        height = qMax(height, bounds.height());
    }
    return height;
}

void QtFileIconView::applyGrid()
{
    const int text = textHeight();
    // With icons 40 pixels high and text 15 high, a cell is max(40, 15) + 8 = 48 high with text at
    // the right and 40 + 15 + 12 = 67 with text below.
    const int height = m_textRight ? qMax(iconSize().height(), text) + 8 : iconSize().height() + text + 12;
    setGridSize(QSize(gridWidth, height));
}

void QtFileIconView::openItem(QListWidgetItem* listItem)
{
    auto* item = static_cast<QtFileIconViewItem*>(listItem);
    if (item == nullptr)
        return;
    if (item->type() == QtFileIconViewItem::Dir) {
        showFolder(makeDir(item->filename()));
    } else if (item->type() == QtFileIconViewItem::Link) {
        // A link opens its target's own path, so the pane then shows the real folder and not the
        // link's path; links to files do nothing.
        const QString target = QFileInfo(item->filename()).symLinkTarget();
        if (QFileInfo(target).isDir())
            showFolder(makeDir(target));
    }
}

void QtFileIconView::openFolder()
{
    if (m_hoverItem == nullptr || m_hoverItem->type() != QtFileIconViewItem::Dir
        || !isReadableFolder(m_hoverItem->filename()))
        return;
    // The timer repeats until stopped and would ask for the same folder again every 1500
    // milliseconds.
    m_hoverItem->hoverTimer().stop();
    // The read deletes the item whose timer is signalling now: it runs once
    // the timeout has returned.
    const QString path = m_hoverItem->filename();
    // Only the path is captured, because the item is gone once the folder has been read; with this
    // as context the call is dropped if the view goes first.
    QMetaObject::invokeMethod(this, [this, path] { showFolder(makeDir(path)); }, Qt::QueuedConnection);
}

bool QtFileIconView::describeDrop(QDropEvent* e, const QString& target)
{
    if (!e->mimeData()->hasFormat(QLatin1String(iconViewUriFormat))) {
        e->ignore();
        return false;
    }
    const bool copy = e->dropAction() == Qt::CopyAction;
    QString text = copy ? QStringLiteral("Copy\n\n") : QStringLiteral("Move\n\n");
    for (const QString& uri : UriLines(e->mimeData()->data(QLatin1String(iconViewUriFormat))))
        text += QStringLiteral("   %1\n").arg(uri);
    text += QStringLiteral("\nTo\n\n\t%1").arg(target);
    const QStringList buttons{QStringLiteral("Not Implemented")};
    Prompter().message(this, IPrompter::Icon::Information, copy ? QStringLiteral("Copy") : QStringLiteral("Move"),
                       text, buttons, 0, 0);
    if (e->dropAction() == Qt::MoveAction)
        Prompter().message(this, IPrompter::Icon::Information, QStringLiteral("Remove"), text, buttons, 0, 0);
    e->setDropAction(e->dropAction());
    e->accept();
    return true;
}

void QtFileIconView::slotDropped(QDropEvent* e)
{
    // Stops the countdown of a folder the drag had rested on, which would otherwise open after the
    // drop.
    if (m_hoverItem != nullptr)
        m_hoverItem->hoverTimer().stop();
    if (describeDrop(e, m_currentDir.absolutePath()))
        m_hoverItem = nullptr;
}

void QtFileIconView::setDragOver(QtFileIconViewItem* item)
{
    if (item == m_dragOver)
        return;
    // The old item is told first, so its timer is stopped before the new one starts; null means
    // the drag is over empty space.
    if (m_dragOver != nullptr)
        m_dragOver->dragLeft();
    m_dragOver = item;
    if (item != nullptr)
        item->dragEntered();
}

void QtFileIconView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void QtFileIconView::dragMoveEvent(QDragMoveEvent* event)
{
    setDragOver(static_cast<QtFileIconViewItem*>(itemAt(event->position().toPoint())));
    if (QtFileIconDrag::canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtFileIconView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDragOver(nullptr);
    event->accept();
}

void QtFileIconView::dropEvent(QDropEvent* event)
{
    auto* item = static_cast<QtFileIconViewItem*>(itemAt(event->position().toPoint()));
    // Forgotten without dragLeft(), as both ways below stop the hover timer themselves, and a
    // later drag over the same item counts as entering again.
    m_dragOver = nullptr;
    if (item != nullptr && item->acceptDrop(event->mimeData()))
        item->dropped(event);
    else
        slotDropped(event);
}

void QtFileIconView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_N && (event->modifiers() & Qt::ControlModifier)) {
        newDirectory();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState && currentItem() != nullptr) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void QtFileIconView::viewLarge()
{
    setViewMode(Large);
}

void QtFileIconView::viewSmall()
{
    setViewMode(Small);
}

void QtFileIconView::viewBottom()
{
    m_textRight = false;
    static_cast<ItemTextDelegate*>(itemDelegate())->m_TextRight = false;
    applyGrid();
    arrangeItemsInGrid();
}

void QtFileIconView::viewRight()
{
    m_textRight = true;
    static_cast<ItemTextDelegate*>(itemDelegate())->m_TextRight = true;
    applyGrid();
    arrangeItemsInGrid();
}

void QtFileIconView::flowEast()
{
    // Rows filled from left to right wrap at the pane's width, so what does not fit runs on
    // downwards.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFlow(QListView::LeftToRight);
}

void QtFileIconView::flowSouth()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFlow(QListView::TopToBottom);
}

void QtFileIconView::itemTextTruncate()
{
    setWordWrap(false);
    applyGrid();
}

void QtFileIconView::itemTextWordWrap()
{
    setWordWrap(true);
    applyGrid();
}

void QtFileIconView::sortAscending()
{
    // Kept for readDir(), so the next folder comes up in the same order.
    m_sortOrder = Qt::AscendingOrder;
    sortItems(m_sortOrder);
}

void QtFileIconView::sortDescending()
{
    m_sortOrder = Qt::DescendingOrder;
    sortItems(m_sortOrder);
}

void QtFileIconView::arrangeItemsInGrid()
{
    doItemsLayout();
    viewport()->update();
}

void QtFileIconView::fillContextMenu(QMenu& menu, QListWidgetItem* listItem)
{
    if (listItem != nullptr) {
        auto* item = static_cast<QtFileIconViewItem*>(listItem);
        // The entry is offered for each item; whether it may be renamed is asked when it is
        // chosen, and for a fixed name nothing happens.
        menu.addAction(QStringLiteral("Rename Item"), this, [this, item] {
            if (item->renameEnabled())
                editItem(item);
        });
        return;
    }
    menu.addAction(QStringLiteral("&Large view"), this, &QtFileIconView::viewLarge);
    menu.addAction(QStringLiteral("&Small view"), this, &QtFileIconView::viewSmall);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Text at the &bottom"), this, &QtFileIconView::viewBottom);
    menu.addAction(QStringLiteral("Text at the &right"), this, &QtFileIconView::viewRight);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Arrange l&eft to right"), this, &QtFileIconView::flowEast);
    menu.addAction(QStringLiteral("Arrange t&op to bottom"), this, &QtFileIconView::flowSouth);
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Truncate item text"), this, &QtFileIconView::itemTextTruncate);
    menu.addAction(QStringLiteral("&Wordwrap item text"), this, &QtFileIconView::itemTextWordWrap);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Arrange items in &grid"), this, &QtFileIconView::arrangeItemsInGrid);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Sort &ascending"), this, &QtFileIconView::sortAscending);
    menu.addAction(QStringLiteral("Sort &descending"), this, &QtFileIconView::sortDescending);
}

void QtFileIconView::slotRightPressed(QListWidgetItem* item)
{
    QMenu menu(this);
    menu.setMouseTracking(true);
    fillContextMenu(menu, item);
    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(QCursor::pos());
}
