/*
 * A tree row whose two texts are kept by the base item, while its picture is a borrowed pointer
 * that data() reads on request.
 */
#include "tools/FileItem.h"

#include <QPixmap>

FileItem::FileItem(QTreeWidgetItem* parent, const QString& name, const QString& kind)
    : QTreeWidgetItem(parent, QStringList{name, kind})
{
}

QVariant FileItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole)
        return column == 0 && m_pix != nullptr ? QVariant(*m_pix) : QVariant();
    return QTreeWidgetItem::data(column, role);
}

void FileItem::setPixmap(QPixmap* pixmap)
{
    m_pix = pixmap;
    emitDataChanged();
}
