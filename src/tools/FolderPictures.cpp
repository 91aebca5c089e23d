/*
 * Keeps the folder pictures as global pointers, null until someone fills them, and loads image
 * files by name.
 */
#include "tools/FolderPictures.h"

#include <QPixmap>
#include <QString>

QPixmap* iconFolderLockedLarge = nullptr;
QPixmap* iconFolderLarge = nullptr;
QPixmap* iconFileLarge = nullptr;
QPixmap* iconLinkLarge = nullptr;
QPixmap* iconFolderLockedSmall = nullptr;
QPixmap* iconFolderSmall = nullptr;
QPixmap* iconFileSmall = nullptr;
QPixmap* iconLinkSmall = nullptr;

QPixmap* folderLocked = nullptr;
QPixmap* folderClosed = nullptr;
QPixmap* folderOpen = nullptr;
QPixmap* fileNormal = nullptr;

// Frees only the large and small icon pictures. Resetting them to null makes a repeated call
// harmless.
void cleanup()
{
    QPixmap** const pictures[] = {&iconFolderLockedLarge, &iconFolderLarge, &iconFileLarge, &iconLinkLarge,
                                  &iconFolderLockedSmall, &iconFolderSmall, &iconFileSmall, &iconLinkSmall};
    for (QPixmap** picture : pictures) {
        delete *picture;
        *picture = nullptr;
    }
}

// The path is relative to the working directory; a missing file gives a null pixmap.
QPixmap LoadFolderPicture(const QString& name)
{
    return QPixmap(QStringLiteral("System/Folders/%1.png").arg(name));
}
