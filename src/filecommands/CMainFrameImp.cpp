#include "filecommands/CMainFrameImp.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <QPointer>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/CIniFile.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "filecommands/CoverPage.h"
#include "filecommands/frmFolderSaving.h"
#include "filecommands/frmPromptSave.h"
#include "model/CAttributeItem.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CUtil.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/ConfigFile.h"
#include "flipview/CCustomFlipview.h"

namespace {

const QString impRecentSection = QStringLiteral("Typed URLs");
// How long after an album shows the book opens at page 1.
constexpr int impOpenBookDelayMs = 200;

} // namespace

CMainFrameImp::CMainFrameImp(QMainWindow* mainFrame)
    : m_pMainFrame(mainFrame)
{
}

CMainFrameImp::~CMainFrameImp() = default;

void CMainFrameImp::Bind(CCustomFlipview* view, CIndexOpf* document, CopfFileCP* provider)
{
    m_pView = view;
    m_pDocument = document;
    m_pProvider = provider;
}

void CMainFrameImp::Initialize()
{
    const CIniFile ini;
    const QString file = GetConfigFile();
    QString keys;
    if (ini.GetPrivateProfileSection(impRecentSection, keys, file) <= 0)
        return;
    const QStringList names = keys.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        QString path;
        ini.GetPrivateProfileString(impRecentSection, name, QString(), path, file);
        if (!path.isEmpty())
            m_UrlList.append(path);
    }
}

void CMainFrameImp::WriteConfigUrls()
{
    // One entry per position, so that each line keeps its place. A path the
    // section cannot hold as it is (";" joins the entries, a value is read
    // after the line's last "=", a line break would start a new line) is
    // written empty, which reading skips, rather than letting it add keys.
    QStringList entries;
    for (int i = 0; i < m_UrlList.size(); ++i) {
        const QString& path = m_UrlList.at(i);
        const bool writable = !path.contains(QLatin1Char(';')) && !path.contains(QLatin1Char('='))
                              && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
        entries << QStringLiteral("url%1=%2").arg(i + 1).arg(writable ? path : QString());
    }
    CIniFile().WritePrivateProfileSection(impRecentSection, entries.join(QLatin1Char(';')), GetConfigFile());
}

bool CMainFrameImp::OpenExistedFile(int index, const QString& path)
{
    const QString target = path.isEmpty() ? m_UrlList.value(index) : path;
    if (target.isEmpty())
        return false;
    // A recent entry may name a folder album.
    return Open(target, QFileInfo(target).isDir(), true);
}

bool CMainFrameImp::impFolderOpen(bool ask, const QString& path, bool addToRecent)
{
    // Choosing a folder in a dialog arrives with the folder commands.
    if (ask || path.isEmpty())
        return false;
    return Open(path, true, addToRecent);
}

bool CMainFrameImp::Open(const QString& path, bool folder, bool addToRecent)
{
    if (m_pView == nullptr || m_pDocument == nullptr || m_pProvider == nullptr)
        return false;
    // A folder gets its cover page before anything else, so that it is there
    // even when the user keeps the old album.
    if (folder)
        CreateCoverPtkFile(path, QString(), true);
    // The album open now is saved, or kept when the user cancels.
    const COpfFile* package = m_pProvider->getOpfFile();
    if (package != nullptr && package->IsModified() && CheckSavingBook() == 0)
        return false;
    m_pView->CloseBook();
    // The old album goes first: its contents, covers and special pages.
    m_pDocument->CPL_ReleasingContents(m_pProvider);
    m_pDocument->UnInit(-1);
    m_pDocument->SetContentProvider(nullptr);
    const bool opened = folder ? m_pProvider->OpenFolder(path) == 1 : m_pProvider->OpenOpfFile(path);
    m_pDocument->SetContentProvider(m_pProvider);
    if (opened && m_Opened)
        m_Opened(path, folder, addToRecent);
    return opened;
}

bool CMainFrameImp::impFolderSave()
{
    if (m_pMainFrame == nullptr || !m_AlbumPath)
        return true;
    QString folder = m_AlbumPath();
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (!QFileInfo(folder).isDir())
        return true;
    const QString companion = folder + QStringLiteral("/brvdo_opf_files");
    QDir().mkpath(companion);

    frmFolderSaving busy(m_pMainFrame, nullptr, false);
    CUtil::CenterForm(&busy, m_pMainFrame);
    busy.show();

    bool written = true;
    if (m_pProvider != nullptr) {
        const QString package = folder + QStringLiteral("/brvdo.opf");
        written = m_pProvider->Save(package);
        if (!written)
            ReportSaveFailure(package);
    }

    // The album's page files, those in the folder relative to it.
    QStringList lines;
    const QString inside = folder + QLatin1Char('/');
    if (m_pDocument != nullptr) {
        IContent* main = m_pDocument->GetMainContent();
        for (int i = 0; main != nullptr && i < main->GetContentCount(); ++i) {
            QString path = UrlOf(main->GetContent(i));
            if (path.isEmpty())
                continue;
            if (path.startsWith(inside))
                path = path.mid(inside.size());
            lines << path;
        }
    }
    CUtil::SaveToFile(lines, companion + QStringLiteral("/fileList.lst"));
    busy.close();
    return written;
}

void CMainFrameImp::AfterOpenBook()
{
    if (m_pView == nullptr)
        return;
    CFlipdoc* document = m_pView->GetFlipdoc();
    const CMiscellaneous* switches = document != nullptr ? document->m_Miscellaneous : nullptr;
    if (switches == nullptr)
        return;
    // Automatic flipping arrives with the view commands; an album that asks
    // for it opens as it was shown until then.
    if (switches->m_AutoFlip || !switches->m_OpenBook)
        return;
    // A moment after the album shows, the book opens at page 1, with the
    // usual turn. The window keeps serving its events meanwhile.
    QPointer<CCustomFlipview> view = m_pView;
    QTimer::singleShot(impOpenBookDelayMs, this, [view] {
        if (view)
            view->FlipToPage(1, -1, false, false);
    });
}

int CMainFrameImp::CheckSavingBook()
{
    const QString path = m_AlbumPath ? m_AlbumPath() : QString();
    const bool folder = path.isEmpty() ? (m_IsFolderAlbum && m_IsFolderAlbum()) : QFileInfo(path).isDir();
    if (folder)
        return impFolderSave() ? 1 : 0;

    frmPromptSave prompt(m_pMainFrame, nullptr, true,
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    prompt.setFixedSize(prompt.size());
    const int answer = prompt.exec();
    if (answer == 0)
        return 0;
    COpfFile* package = m_pProvider != nullptr ? m_pProvider->getOpfFile() : nullptr;
    if (answer == 1 && m_pProvider != nullptr) {
        // A package that could not be written keeps its changes and the
        // album: nothing is lost by going on.
        if (!m_pProvider->Save(path)) {
            ReportSaveFailure(path);
            return 0;
        }
    }
    if (package != nullptr)
        package->SetModified(false);
    return 1;
}

QString CMainFrameImp::getTitleString() const
{
    return QStringLiteral("Mac Brevado 3 Orbis  ");
}

void CMainFrameImp::ReportSaveFailure(const QString& path)
{
    Prompter().message(m_pMainFrame, IPrompter::Icon::Warning, g_sCaption,
                       QStringLiteral("The album could not be saved to \"%1\".").arg(path), {QStringLiteral("OK")}, 0,
                       0);
}

void CMainFrameImp::DrawBatchSelectImage()
{
    // The batch marks arrive with the view commands; nothing is batch
    // selected before them.
}
