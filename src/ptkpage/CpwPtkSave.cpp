#include "ptkpage/CpwPtk.h"

#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextStream>

#include "Kernel/AtomicFile.h"
#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "document/IAlbumWindow.h"
#include "flipview/PagesOfFile.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/PtkPageText.h"
#include "ptkpage/PtkSharedPage.h"

namespace {

bool saveEndsWithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

// The name up to its last ".", or all of it without one.
QString saveBaseName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

void saveReportFailure(const QString& path, const QString& reason)
{
    Prompter().message(nullptr, IPrompter::Icon::Warning, g_sCaption,
                       QStringLiteral("The page could not be saved to \"%1\".\n%2").arg(path, reason),
                       {QStringLiteral("OK")}, 0, 0);
}

} // namespace

void CpwPtk::WriteHeadAndBackground(QTextStream& stream)
{
    // The page keeps its own size, whatever size it is shown at: the items
    // are written at their page bounds and the annotations' font sizes are
    // the page's. Only a page that has no size yet takes the widget's.
    const int w = m_PageWidth > 0 ? m_PageWidth : width();
    const int h = m_PageHeight > 0 ? m_PageHeight : height();
    stream << PtkHeadText(w, h, m_BackgroundColour, m_BackgroundImage);
}

void CpwPtk::WriteObjects(QTextStream& stream)
{
    QMutexLocker lock(&ItemsLock());
    for (int key = 0; key < ItemCount(); ++key) {
        if (const CItem* item = Item(key))
            stream << item->ElementText(m_PageFolder);
    }
}

void CpwPtk::WriteEndings(QTextStream& stream)
{
    stream << PtkEndText();
}

bool CpwPtk::SavePtkFile(const QString& path)
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr || !window->HasBookView())
        return false;

    BindToFile();
    QString target = path.isEmpty() ? ContentUrl() : path;
    QString newFile;
    QString newPageFolder = m_PageFolder;
    if (m_PicturePage) {
        // The edited picture becomes a page file beside it, which names the
        // picture by its full path.
        const QFileInfo picture(target);
        newFile = CUtil::GetNonExistingFile(picture.absolutePath(), saveBaseName(picture.fileName()));
    } else if (target.isEmpty()) {
        const QString album = window->AlbumPath();
        if (album.isEmpty())
            return false;
        newPageFolder = AlbumPageFolder(album);
        newFile = CUtil::GetNonExistingFile(newPageFolder, QStringLiteral("Page"));
    }
    if (!newFile.isEmpty())
        target = newFile;

    TakeShownSize();
    if (m_PageWidth <= 0)
        m_PageWidth = width();
    if (m_PageHeight <= 0)
        m_PageHeight = height();

    // The item writers make picture paths relative to the folder the page
    // file is going to.
    const QString oldPageFolder = m_PageFolder;
    m_PageFolder = newPageFolder;
    QString text;
    {
        QTextStream stream(&text);
        WriteHeadAndBackground(stream);
        WriteObjects(stream);
        WriteEndings(stream);
    }
    QString reason;
    if (!WriteFileAtomically(target, text.toUtf8(), &reason)) {
        m_PageFolder = oldPageFolder;
        saveReportFailure(target, reason);
        return false;
    }

    if (!newFile.isEmpty()) {
        // Only a written file is referred to; the album then names a new
        // file and must be saved too.
        IContent* content = Content();
        if (auto* url = content != nullptr ? dynamic_cast<IContentUrl*>(content->AsObject()) : nullptr)
            url->setUrl(newFile);
        if (CFlipdoc* document = window->BookDocument())
            ++document->m_PageChangeCount;
        window->setModified(true);
        m_PicturePage = false;
        // A page file now: other pages that come to show it share its page.
        BindToFile();
    }
    PtkSharedPage& shared = Shared();
    shared.m_ItemsFromFile = true;
    shared.m_FileStamp = FileStamp(target);
    shared.m_StampWritten = true;
    SetModified(false);
    ShareValues();
    // Other pages show this file too (a pasted copy of the page): those that
    // share this page draw it as written, the others read it again, so that
    // none of them shows, or later writes back, what it held before.
    PagesFollowFile(window->BookDocument(), target, m_Page);
    return true;
}

void CpwPtk::TakeShownSize()
{
    // A picture page has the picture's own size, and the picture is shown
    // scaled in the widget: its page file is the page as shown.
    if (!m_PicturePage || width() <= 0 || height() <= 0)
        return;
    if (m_PageWidth == width() && m_PageHeight == height())
        return;
    m_PageWidth = width();
    m_PageHeight = height();
    QMutexLocker lock(&ItemsLock());
    for (int key = 0; key < ItemCount(); ++key) {
        if (CItem* item = Item(key)) {
            item->m_PageBound = item->m_CurrentBound;
            // Shown at the page's size now: an annotation's text is too, and
            // what the editor hands back is stored unscaled.
            item->FitToDisplay(width(), height(), width(), height());
        }
    }
}

QString CpwPtk::SaveEmptyPtkFile()
{
    IAlbumWindow* window = AlbumWindow();
    const QString album = window != nullptr ? window->AlbumPath() : QString();
    if (album.isEmpty())
        return QString();
    const QString folder = AlbumPageFolder(album);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return QString();
    const QString path = CUtil::GetNonExistingFile(folder, QStringLiteral("Page"));
    QFile file(path);
    if (!file.open(QIODevice::NewOnly))
        return QString();
    file.close();
    return path;
}

QString CpwPtk::AlbumPageFolder(const QString& albumPath)
{
    if (albumPath.isEmpty())
        return QString();
    if (QFileInfo(albumPath).isDir())
        return albumPath;
    const qsizetype slash = albumPath.lastIndexOf(QLatin1Char('/'));
    QString folder = slash < 0 ? QString() : albumPath.left(slash);
    if (!saveEndsWithSeparator(folder))
        folder += QLatin1Char('/');
    return folder + saveBaseName(albumPath.mid(slash + 1)) + QLatin1String("_opf_files");
}

QString CpwPtk::GetNonExistingImageFile()
{
    // A page without file gets its file in the album's page folder, and its
    // pictures go there with it.
    const QString page = ContentUrl();
    QString folder;
    if (!page.isEmpty()) {
        const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : page.left(slash);
    } else {
        const IAlbumWindow* window = AlbumWindow();
        folder = AlbumPageFolder(window != nullptr ? window->AlbumPath() : QString());
        if (folder.isEmpty())
            return QString();
    }
    if (!saveEndsWithSeparator(folder))
        folder += QLatin1Char('/');
    QString candidate = folder + QLatin1String("image.jpg");
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = folder + QStringLiteral("image%1.jpg").arg(n);
    return candidate;
}

int CpwPtk::RepointPictures(const QString& oldPath, const QString& newPath, bool decode)
{
    const QString renamed = CanonicalFileKey(oldPath);
    int count = 0;
    QMutexLocker lock(&ItemsLock());
    for (CItem* item : std::as_const(Shared().m_Items)) {
        if (item == nullptr || item->m_Type != CItem::eImage)
            continue;
        auto* picture = static_cast<CImageItem*>(item);
        if (picture->m_Path.isEmpty() || (picture->m_Path != oldPath && CanonicalFileKey(picture->m_Path) != renamed))
            continue;
        if (decode)
            picture->setImgURL(newPath);
        else
            picture->m_Path = newPath;
        ++count;
    }
    return count;
}

bool CpwPtk::RepointPicturesInFile(const QString& pagePath, const QString& oldPath, const QString& newPath)
{
    // A page of its own, read without decoding its pictures: only their
    // names change.
    CpwPtk page(nullptr);
    page.m_DecodeOnDraw = true;
    page.OpenPtkFile(pagePath);
    if (page.m_InvalidPage)
        return false;
    if (page.RepointPictures(oldPath, newPath, false) == 0)
        return true;
    return page.SavePtkFile(pagePath);
}
