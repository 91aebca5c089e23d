#ifndef BREVADO_PTKPAGE_PTKPAGEFOLDER_H
#define BREVADO_PTKPAGE_PTKPAGEFOLDER_H

#include <QString>

class QWidget;

// The page folder of the free-form page an item's editor shows (the folder
// of its page file, as the page widget holds it); empty for no editor or a
// picture page.
QString PageFolderOfEditor(QWidget* editor);

#endif
