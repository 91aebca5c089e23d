// What the page layer's items and helpers take from the application and the
// page's editor, which the fuzz build leaves out. The items read there have no
// editor, so no editor's page folder, and the messages no one sees need no
// title.

#include <QString>

#include "Kernel/CApplication.h"
#include "ptkpage/PtkPageFolder.h"

QString g_sCaption;

QString PageFolderOfEditor(QWidget* /*editor*/)
{
    return QString();
}
