/*
 * Passes file and picture commands from the page editors on to the code that does the work. Most
 * calls go to the command object m_pImp and do nothing when it is null, leaving reference
 * parameters as the caller set them. Preview, printing, trashing and the rotate and resize
 * questions do not need that object.
 */
#include "mainwindow/CMainFrame.h"

#include <QFileInfo>

#include "Kernel/CApplication.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "tools/CImageResize.h"
#include "tools/CImageRotate.h"

// The page editors' picture item commands: the full-screen view and the
// print dialog here, the file work in the command object.

void CMainFrame::SelectedFilePreview(QString path)
{
    // An empty or vanished path is dropped here, before the full-screen view is touched.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // LoadAll takes no path, so setUrl has to run first.
    CFullScreen::setUrl(path);
    CFullScreen::LoadAll();
}

void CMainFrame::SelectedFileInformation(QString path)
{
    if (m_pImp != nullptr)
        m_pImp->impFileInformation(path);
}

void CMainFrame::SelectedFileSaveAs(QString path)
{
    if (m_pImp != nullptr)
        m_pImp->impPageSaveAs(path);
}

void CMainFrame::SelectedImageFilePrint(QString path)
{
    // The receiver is a shared pointer-like global that may be null, in which case nothing is
    // printed.
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->PrintImage(path);
}

// Does nothing, so link comes back unchanged.
void CMainFrame::SelectedFileSetLink(QString /*file*/, QString& /*link*/) {}

void CMainFrame::SelectedFileMoveTo(QString path, QString& newPath, int& choice)
{
    // No page goes with the file: the editor removes or relinks its item.
    if (m_pImp != nullptr)
        m_pImp->impPageMoveTo(path, newPath, nullptr, choice);
}

// The caller knows only the side, so the face page on that side supplies the content that
// impPageRename needs. If that side has no face page, nothing is renamed and newPath stays as it
// was.
void CMainFrame::SelectedFileRename(QString path, QString& newPath, bool left)
{
    if (m_pFlipView == nullptr || m_pImp == nullptr)
        return;
    CPageWidget* face = left ? m_pFlipView->LeftFacePageWidget() : m_pFlipView->RightFacePageWidget();
    if (face != nullptr)
        m_pImp->impPageRename(path, newPath, face->Content());
}

bool CMainFrame::MoveFileToTrash(const QString& path)
{
    return CMainFrameImp::MoveToTrash(path);
}

// Without a command object the original path comes back, so the caller can go on using the picture
// where it lies.
QString CMainFrame::TakePictureIntoAlbum(const QString& path)
{
    return m_pImp != nullptr ? m_pImp->TakePictureIntoAlbum(path) : path;
}

bool CMainFrame::AskRotation(const QImage& picture, double& angle, bool& grow, int& colour)
{
    return CImageRotate::Ask(this, picture, angle, grow, colour);
}

bool CMainFrame::AskNewSize(int width, int height, int& newWidth, int& newHeight, bool& percentMode,
                            double& percentage, bool& backup)
{
    return CImageResize::Ask(this, width, height, newWidth, newHeight, percentMode, percentage, backup);
}

void CMainFrame::DrawBatchSelectImage()
{
    if (m_pImp != nullptr)
        m_pImp->DrawBatchSelectImage();
}

void CMainFrame::impEditPageCopy(void* page)
{
    if (m_pImp != nullptr)
        m_pImp->impEditPageCopy(page);
}

void CMainFrame::impEditPagePaste(void* page)
{
    if (m_pImp != nullptr)
        m_pImp->impEditPagePaste(page);
}

// Unlike SelectedFileRename, the caller hands over the content itself, so no flip view is needed.
void CMainFrame::impPageRename(const QString& path, QString& newPath, IContent* content)
{
    if (m_pImp != nullptr)
        m_pImp->impPageRename(path, newPath, content);
}

void CMainFrame::FileRenamed(const QString& oldPath, const QString& newPath)
{
    if (m_pImp != nullptr)
        m_pImp->FollowRenamedFile(oldPath, newPath);
}

void CMainFrame::impBatchMoveFiles()
{
    if (m_pImp != nullptr)
        m_pImp->impBatchMoveFiles();
}
