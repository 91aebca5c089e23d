#include "filecommands/CMainFrameImp.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include "Kernel/CIniFile.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/ConfigFile.h"
#include "flipview/CCustomFlipview.h"

namespace {

const QString impRecentSection = QStringLiteral("Typed URLs");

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

bool CMainFrameImp::OpenExistedFile(int index, const QString& path)
{
    const QString target = path.isEmpty() ? m_UrlList.value(index) : path;
    if (target.isEmpty())
        return false;
    // A recent entry may name a folder album.
    return Open(target, QFileInfo(target).isDir());
}

bool CMainFrameImp::impFolderOpen(bool ask, const QString& path, bool /*addToRecent*/)
{
    // Choosing a folder in a dialog arrives with the folder commands.
    if (ask || path.isEmpty())
        return false;
    return Open(path, true);
}

bool CMainFrameImp::Open(const QString& path, bool folder)
{
    if (m_pView == nullptr || m_pDocument == nullptr || m_pProvider == nullptr)
        return false;
    m_pView->CloseBook();
    // The old album goes first: its contents, covers and special pages.
    m_pDocument->CPL_ReleasingContents(m_pProvider);
    m_pDocument->UnInit(-1);
    m_pDocument->SetContentProvider(nullptr);
    const bool opened = folder ? m_pProvider->OpenFolder(path) == 1 : m_pProvider->OpenOpfFile(path);
    m_pDocument->SetContentProvider(m_pProvider);
    if (opened && m_Opened)
        m_Opened(path, folder);
    return opened;
}

void CMainFrameImp::AfterOpenBook()
{
    // Starting automatic flipping or turning to page 1 as the album's
    // settings say arrives with the album commands.
}

int CMainFrameImp::CheckSavingBook()
{
    // Saving arrives with the album commands; closing goes on.
    return 1;
}

void CMainFrameImp::DrawBatchSelectImage()
{
    // The batch marks arrive with the view commands; nothing is batch
    // selected before them.
}
