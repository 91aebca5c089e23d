#ifndef BREVADO_TOOLS_FOLDERPICTURES_H
#define BREVADO_TOOLS_FOLDERPICTURES_H

class QPixmap;
class QString;

// The folder browser's shared pictures, read from "System/Folders/". The
// icon pane's eight are made by its first view and freed by cleanup() when
// the application object goes; the tree's four are made by its first tree and
// live as long as the process. Nothing owns them but these pointers.

extern QPixmap* iconFolderLockedLarge;
extern QPixmap* iconFolderLarge;
extern QPixmap* iconFileLarge;
extern QPixmap* iconLinkLarge;
extern QPixmap* iconFolderLockedSmall;
extern QPixmap* iconFolderSmall;
extern QPixmap* iconFileSmall;
extern QPixmap* iconLinkSmall;

extern QPixmap* folderLocked;
extern QPixmap* folderClosed;
extern QPixmap* folderOpen;
extern QPixmap* fileNormal;

// Frees the eight icon-pane pictures and leaves their pointers null; the
// first icon view registers it as a post routine of the application.
void cleanup();

// One of the browser's pictures by its file name without extension
// ("folder_icon"); a null pixmap when the file is missing.
QPixmap LoadFolderPicture(const QString& name);

#endif
