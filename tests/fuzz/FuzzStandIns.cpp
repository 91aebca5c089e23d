// What the page layer's items and helpers take from the application and the
// page's editor, which the fuzz build leaves out. The items read there have no
// editor, so no editor's page folder, and the messages no one sees need no
// title.

#include <QImage>
#include <QString>

#include "Kernel/CApplication.h"
#include "Kernel/PictureFiles.h"
#include "ptkpage/PtkPageFolder.h"

QString g_sCaption;

QString PageFolderOfEditor(QWidget* /*editor*/)
{
    return QString();
}

// No reader writes a picture: the writers, and the GIF library behind them,
// stay out of the fuzz build.
bool SavePictureFile(const QImage& /*picture*/, const QString& /*path*/, const QString& /*format*/,
                     int /*quality*/, QString* errorString)
{
    if (errorString != nullptr)
        *errorString = QStringLiteral("pictures are not written here");
    return false;
}
