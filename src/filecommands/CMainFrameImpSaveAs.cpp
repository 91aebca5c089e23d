// Folder > Save As: a copy of the file behind a page under a new name; a
// picture may change its format, depth and JPEG quality on the way.
#include "filecommands/CMainFrameImp.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/frmCopyFrom.h"
#include "flipview/CCustomFlipview.h"
#include "model/IContentUrl.h"
#include "ptkpage/CUtil.h"

namespace {

const QString saveAsCaption = QStringLiteral("Save file as");
const QString saveAsJpegFilter = QStringLiteral("JPEG {Interchange Format}(*.jpg)");

// The five picture kinds, in any letter case, are the ones the information
// box describes.
bool saveAsIsPicture(const QString& extension)
{
    return !CMainFrameImp::GetImageFormatString(extension).isEmpty();
}

void saveAsReport(const QString& text)
{
    Prompter().information(nullptr, g_sCaption, text);
}

// The picture's target as the user chose it in the dialog, with the chosen
// format's extension where the name has none. Runs the dialog again after a
// name the file system refuses; empty when the user cancels, picks the
// picture itself or keeps an existing file.
QString saveAsTarget(CFileSaveAsDlg& dialog, const frmCopyFrom& panel, const QString& source, QWidget* window)
{
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        QString chosen = dialog.selectedFile();
        if (chosen.isEmpty())
            return QString();
        if (!CUtil::CheckLegalFilename(window, QFileInfo(chosen).fileName()))
            continue;
        QString extension;
        panel.GetImageFileFormat(dialog.selectedFilter(), extension);
        if (SplitFileName(QFileInfo(chosen).fileName()).extension.isEmpty())
            chosen += QLatin1Char('.') + extension;
        // Another spelling of the picture's path (".", "..", a link) is the
        // picture too: writing there would replace it by its converted copy.
        if (chosen == source || SameFileOnDisk(chosen, source))
            return QString();
        if (QFileInfo::exists(chosen) && !CMainFrameImp::AskSaveReplace(window, chosen))
            return QString();
        return chosen;
    }
}

// What the panel held when the dialog was accepted.
struct SaveAsChoice
{
    QString target;
    QString format;
    int depth = 32;
    int quality = -1;
};

// tooLarge: the size of a picture not read for its size (ReadChosenNamedPicture).
void saveAsWrite(QImage picture, const QString& source, QSize tooLarge, const SaveAsChoice& choice)
{
    if (picture.isNull() && tooLarge.isValid()) {
        saveAsReport(QStringLiteral("The picture ") + source
                     + QStringLiteral(" is too large to be read: %1 x %2 pixels.")
                           .arg(tooLarge.width())
                           .arg(tooLarge.height()));
        return;
    }
    if (picture.isNull()) {
        saveAsReport(QStringLiteral("Cannot read the picture ") + source);
        return;
    }
    if (picture.depth() != choice.depth) {
        picture = ConvertToDepth(picture, choice.depth);
        if (picture.isNull()) {
            saveAsReport(QStringLiteral("Cannot convert the picture ") + source
                         + QStringLiteral(" to %1 bits per pixel.").arg(choice.depth));
            return;
        }
    }
    if (!CanWritePictureFormat(choice.format)) {
        saveAsReport(QStringLiteral("Brevado can not save file in '") + choice.format + QStringLiteral("' format."));
        return;
    }
    QString error;
    if (!SavePictureFile(picture, choice.target, choice.format, choice.quality, &error))
        saveAsReport(QStringLiteral("Cannot save file ") + choice.target + QStringLiteral("\n") + error);
}

} // namespace

void CMainFrameImp::impLeftPageSaveAs()
{
    const QString url = UrlOf(FacePageContent(true));
    if (!url.isEmpty())
        impPageSaveAs(url);
}

void CMainFrameImp::impRightPageSaveAs()
{
    const QString url = UrlOf(FacePageContent(false));
    if (!url.isEmpty())
        impPageSaveAs(url);
}

void CMainFrameImp::impPageSaveAs(const QString& path)
{
    const QFileInfo file(path);
    const QString extension = SplitFileName(file.fileName()).extension.toLower();
    if (saveAsIsPicture(extension)) {
        impImageSaveAs(path);
        return;
    }
    const QString filter = frmCopyFrom().GetFileFilter(extension);
    const QString target = Prompter().saveFileName(nullptr, saveAsCaption, file.absolutePath(), filter, nullptr);
    if (target.isEmpty())
        return;
    QWidget* window = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    if (!CUtil::CheckLegalFilename(window, QFileInfo(target).fileName()))
        return;
    if (!CopyFileBytes(path, target))
        saveAsReport(QStringLiteral("Cannot copy file ") + path + QStringLiteral(" to ") + target);
}

void CMainFrameImp::impImageSaveAs(const QString& path)
{
    // Read once, before the dialog: what the user highlights meanwhile only
    // changes the preview. The user chose this picture: it is read under
    // the commands' limit.
    QSize tooLarge;
    const QImage picture = ReadChosenNamedPicture(path, &tooLarge);
    frmCopyFrom panel;
    std::unique_ptr<CFileSaveAsDlg> dialog = MakeSaveAsDialog(panel, path);
    QWidget* window = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    SaveAsChoice choice;
    choice.target = saveAsTarget(*dialog, panel, path, window);
    const QString filter = dialog->selectedFilter();
    dialog->ClearFrame();
    if (choice.target.isEmpty())
        return;
    QString extension;
    choice.format = panel.GetImageFileFormat(filter, extension);
    choice.depth = panel.m_Depth;
    choice.quality = filter == saveAsJpegFilter ? panel.m_Quality : -1;
    saveAsWrite(picture, path, tooLarge, choice);
}
