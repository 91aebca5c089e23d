#include "filecommands/CMainFrameImp.h"

#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/FormWidgets.h"
#include "filecommands/frmRename.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/PagesOfFile.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CpwPtk.h"

// Folder > Rename and Folder > Delete: the file behind the left or right
// page given a new base name in its folder (the page follows it), or moved
// into the trash (the page leaves the album).

namespace {

// Why the file at path could not take the name of newPath.
QString renameRefusal(const QString& path, const QString& newPath)
{
    const QFileInfo target(newPath);
    QString text = QStringLiteral("Cannot rename the file\n '") + path + QStringLiteral("'");
    if (target.exists() || target.isSymLink())
        text += QStringLiteral("\nto '") + target.fileName()
                + QStringLiteral("': another file has that name. Both files stay as they are.");
    else
        text += QLatin1Char('.');
    return text;
}

} // namespace

void CMainFrameImp::impLeftPageRename()
{
    RenameFacePage(true);
}

void CMainFrameImp::impRightPageRename()
{
    RenameFacePage(false);
}

void CMainFrameImp::RenameFacePage(bool left)
{
    IContent* content = FacePageContent(left);
    if (content == nullptr)
        return;
    QString newPath;
    impPageRename(getUrl(content), newPath, content);
    if (!newPath.isEmpty() && m_MainFrame != nullptr)
        m_MainFrame->SetAlbumModified(true);
}

void CMainFrameImp::impPageRename(const QString& path, QString& newPath, IContent* content)
{
    if (path.isEmpty())
        return;
    frmRename dialog(nullptr, nullptr, true);
    dialog.setFixedSize(dialog.width(), dialog.height());
    dialog.ShowFile(path);
    if (Prompter().askForm(dialog, IPrompter::Icon::NoIcon, path, {dialog.btnRename->text(), dialog.btnCancel->text()},
                           {1, 0})
        != 1)
        return;
    const QString target = RenamedFilePath(path, dialog.txtNewFile->text());
    if (!RenameInFolder(path, target)) {
        Prompter().information(nullptr, g_sCaption, renameRefusal(path, target));
        return;
    }
    newPath = target;
    // A page that is the renamed file follows it. The page a picture item
    // lies on has its own page file: it keeps it, and stays a free-form page.
    if (content != nullptr && UrlOf(content) == path) {
        LinkContentTo(content, target);
        // Its label and its entries on the list pages show the new name.
        if (m_pView != nullptr)
            m_pView->PageFileChanged(content, false);
    }
    FollowRenamedFile(path, target);
}

CpwPtk* CMainFrameImp::LoadedPtkPage(IContent* content)
{
    auto* plain = content != nullptr ? dynamic_cast<CContent*>(content->AsObject()) : nullptr;
    CP* page = plain != nullptr ? plain->ExistingPage() : nullptr;
    auto* widget = page != nullptr ? qobject_cast<CpwPtk*>(page->m_Widget) : nullptr;
    return widget != nullptr && widget->m_LoadStatus == eLoaded ? widget : nullptr;
}

void CMainFrameImp::FollowRenamedFile(const QString& oldPath, const QString& newPath)
{
    if (m_pView == nullptr)
        return;
    // Other pages of the file, made by a page copy or listed twice.
    for (IContent* page : PagesShowingFile(m_pView->GetFlipdoc(), oldPath)) {
        LinkContentTo(page, newPath);
        // A picture page read already keeps its picture; a page file made of
        // it later names the file as it is now called.
        if (CpwPtk* widget = LoadedPtkPage(page))
            widget->RepointPictures(oldPath, newPath, false);
        m_pView->PageFileChanged(page, false);
    }
    // The free-form pages holding the picture: a page read already is
    // re-pointed and writes its file, the others' files are written anew.
    // A file shown by several pages is written once.
    QSet<QString> written;
    QList<QPair<QString, QString>> unread;
    for (IContent* page : m_pView->AlbumContents()) {
        const QString url = UrlOf(page);
        if (!url.endsWith(QLatin1String(".ptk"), Qt::CaseInsensitive))
            continue;
        const QString file = CanonicalFileKey(url);
        CpwPtk* widget = LoadedPtkPage(page);
        if (widget != nullptr && widget->RepointPictures(oldPath, newPath, true) > 0 && !written.contains(file)) {
            written.insert(file);
            widget->SavePtkFile(QString());
        }
        unread.append({file, url});
    }
    for (const auto& [file, url] : std::as_const(unread)) {
        if (!written.contains(file)) {
            written.insert(file);
            CpwPtk::RepointPicturesInFile(url, oldPath, newPath);
        }
    }
}

void CMainFrameImp::impLeftPageDelete()
{
    DeleteFacePage(true);
}

void CMainFrameImp::impRightPageDelete()
{
    DeleteFacePage(false);
}

void CMainFrameImp::DeleteFacePage(bool left)
{
    IContent* content = FacePageContent(left);
    const QString url = getUrl(content);
    if (url.isEmpty())
        return;
    // The left page's question opens its second line with a blank.
    const QString opening = left ? QStringLiteral("\n '") : QStringLiteral("\n'");
    const QString text = QStringLiteral("Are you sure you want to delete") + opening + url + QStringLiteral("'?");
    const int answer = Prompter().message(nullptr, IPrompter::Icon::Warning, QStringLiteral("Confirm"), text,
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    // The question ran modally: the page asked about must still be on view.
    if (answer != 0 || FacePageContent(left) != content)
        return;
    // A file that stays in place keeps its page, which still shows it; a
    // file already gone takes its page with it.
    const QFileInfo file(url);
    QString reason;
    if ((file.exists() || file.isSymLink()) && !MoveToTrash(url, &reason)) {
        Prompter().warning(nullptr, g_sCaption,
                           QStringLiteral("Cannot move the file\n '") + url
                               + QStringLiteral("'\nto the trash. The page stays in the album.\n") + reason);
        return;
    }
    CBatch::m_BatchSelected.clear();
    RemovePages(content);
    if (m_MainFrame != nullptr)
        m_MainFrame->SetAlbumModified(true);
}
