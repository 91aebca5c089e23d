/*
 * Stands for one directory entry in the icon pane and answers the view's questions from the
 * entry's path and kind. data() picks one of the shared pictures, setData() turns an edited name
 * into a rename on disk, and operator< sorts by the key alone. The drag calls come from the pane:
 * dragEntered() starts a timer that ends in the pane's openFolder(), and dragLeft() or dropped()
 * stops it.
 */
#include "tools/QtFileIconViewItem.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QMimeData>
#include <QPixmap>

#include "tools/FolderPictures.h"

namespace {

QPixmap PictureFor(const QPixmap* large, const QPixmap* small, QtFileIconView::ViewMode mode)
{
    const QPixmap* picture = mode == QtFileIconView::Small ? small : large;
    return picture != nullptr ? *picture : QPixmap();
}

} // namespace

QtFileIconViewItem::QtFileIconViewItem(QtFileIconView* parent, QFileInfo* fi, const QString& key)
    : QListWidgetItem(fi->fileName())
    , m_path(fi->filePath())
    , m_info(fi)
    , m_key(key)
{
    if (fi->isDir())
        m_type = Dir;
    else if (fi->isFile())
        m_type = File;
    // Tested last because isDir() and isFile() follow links: a link to a folder is first set to
    // Dir and must end as Link.
    if (fi->isSymLink())
        m_type = Link;
    viewModeChanged(parent->iconViewMode());
    const QString name = fi->fileName();
    setRenameEnabled(name != QLatin1String(".") && name != QLatin1String(".."));
    // From here on a new text means a rename on disk; the guard is off while the item is being
    // built.
    m_renameGuard = true;
    QObject::connect(&m_timer, &QTimer::timeout, parent, &QtFileIconView::openFolder);
    // With sorting on, adding compares items at once, so the item must be complete by now.
    parent->addItem(this);
}

QtFileIconViewItem::~QtFileIconViewItem() = default;

QtFileIconView* QtFileIconViewItem::view() const
{
    return static_cast<QtFileIconView*>(listWidget());
}

bool QtFileIconViewItem::isReadableFolder() const
{
    return m_type == Dir && QtFileIconView::isReadableFolder(m_path);
}

void QtFileIconViewItem::viewModeChanged(QtFileIconView::ViewMode mode)
{
    m_viewMode = mode;
    // The drop flag keeps the readability found here, at construction or a mode change, while
    // data() asks afresh for the picture.
    setFlags(isReadableFolder() ? flags() | Qt::ItemIsDropEnabled : flags() & ~Qt::ItemIsDropEnabled);
}

bool QtFileIconViewItem::renameEnabled() const
{
    return flags().testFlag(Qt::ItemIsEditable);
}

void QtFileIconViewItem::setRenameEnabled(bool enabled)
{
    setFlags(enabled ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

QVariant QtFileIconViewItem::data(int role) const
{
    if (role == Qt::DecorationRole) {
        if (m_type == Dir) {
            if (QtFileIconView::isReadableFolder(m_path))
                return PictureFor(iconFolderLarge, iconFolderSmall, m_viewMode);
            return PictureFor(iconFolderLockedLarge, iconFolderLockedSmall, m_viewMode);
        }
        if (m_type == Link)
            return PictureFor(iconLinkLarge, iconLinkSmall, m_viewMode);
        return PictureFor(iconFileLarge, iconFileSmall, m_viewMode);
    }
    if (role == Qt::FontRole && m_info->isSymLink() && listWidget() != nullptr) {
        QFont font = listWidget()->font();
        font.setItalic(true);
        return font;
    }
    return QListWidgetItem::data(role);
}

void QtFileIconViewItem::setData(int role, const QVariant& value)
{
    if (m_renameGuard && (role == Qt::EditRole || role == Qt::DisplayRole))
        rename(value.toString());
    else
        QListWidgetItem::setData(role, value);
}

void QtFileIconViewItem::rename(const QString& text)
{
    // A name with a separator would move the file into another folder.
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..")
        || text.contains(QLatin1Char('/')) || text.contains(QChar(0)))
        return;
    QDir folder = m_info->absoluteDir();
    // The text changes only after the disk has: a refused rename leaves the old name showing.
    if (!folder.rename(m_info->fileName(), text))
        return;
    m_path = folder.absolutePath() + QLatin1Char('/') + text;
    m_info = std::make_unique<QFileInfo>(m_path);
    // Goes straight to the base class, as this class's setData() would start another rename.
    QListWidgetItem::setData(Qt::DisplayRole, text);
}

bool QtFileIconViewItem::operator<(const QListWidgetItem& other) const
{
    // The cast relies on the pane holding only items of this class.
    return m_key < static_cast<const QtFileIconViewItem&>(other).m_key;
}

bool QtFileIconViewItem::acceptDrop(const QMimeData* mime) const
{
    return m_type == Dir && mime->hasFormat(QStringLiteral("text/uri-list")) && flags().testFlag(Qt::ItemIsDropEnabled);
}

void QtFileIconViewItem::dropped(QDropEvent* e)
{
    m_timer.stop();
    view()->describeDrop(e, m_path);
}

void QtFileIconViewItem::dragEntered()
{
    if (!isReadableFolder())
        return;
    view()->m_hoverItem = this;
    m_timer.start(1500);
}

void QtFileIconViewItem::dragLeft()
{
    if (m_type == Dir)
        m_timer.stop();
}
