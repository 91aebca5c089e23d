#include "filecommands/CMainFrameImp.h"

#include <memory>
#include <utility>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QCoreApplication>
#include <QWidget>

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/CIniFile.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CFlipdoc.h"
#include "document/IAlbumWindow.h"
#include "filecommands/CoverPage.h"
#include "filecommands/TAutoFlipProc.h"
#include "filecommands/frmCopyReplace.h"
#include "filecommands/frmFileOperation.h"
#include "filecommands/frmFolderSaving.h"
#include "filecommands/frmNewBook.h"
#include "filecommands/frmSaveReplace.h"
#include "filecommands/frmPromptSave.h"
#include "model/CAttributeItem.h"
#include "model/CBatch.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CUtil.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "Kernel/cusdef.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "model/IPluginPageFactory.h"
#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"
#include "settings/CMacAttributeSet.h"

namespace {

const QString impRecentSection = QStringLiteral("Typed URLs");
// How long after an album shows the book opens at page 1.
constexpr int impOpenBookDelayMs = 200;
const QString impPtkMediaType = QStringLiteral("application/x-ptk");

// The folder part of a path as written, and its name up to the last ".".
QString impFolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// r, given in widget's coordinates, in those of the window's direct child
// that holds widget (where the annotation editor lies); r as it is when
// widget lies in no child of the window.
QRect impInWindowChild(QWidget* widget, const QRect& r, const QWidget* window)
{
    QPoint topLeft = r.topLeft();
    QPoint bottomRight = r.bottomRight();
    for (QWidget* at = widget; at != nullptr && at->parentWidget() != window; at = at->parentWidget()) {
        if (at->parentWidget() == nullptr)
            return r;
        topLeft = at->mapToParent(topLeft);
        bottomRight = at->mapToParent(bottomRight);
    }
    return QRect(topLeft, bottomRight);
}

QString impBaseNameOf(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

CMainFrameImp::CMainFrameImp(Host* host)
    : m_MainFrame(host)
{
    m_CopyProgressFactory = [this](int count, qint64 totalBytes, const QString& destName) {
        auto* window = new frmFileOperation(OperationCopy, count, totalBytes, destName, m_MainFrame->Window(),
                                            nullptr, false, {});
        window->setFixedSize(window->size());
        return std::unique_ptr<IFileOperationProgress>(window);
    };
}

CMainFrameImp::~CMainFrameImp()
{
    delete m_FlippingControl;
    delete m_AutoFlip;
}

void CMainFrameImp::Bind(CCustomFlipview* view, CIndexOpf* document, CopfFileCP* provider)
{
    m_pView = view;
    m_pDocument = document;
    m_pProvider = provider;
}

// ---------------------------------------------------------------- recent albums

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
        ini.GetPrivateProfileString(impRecentSection, name.trimmed(), QString(), path, file);
        if (!path.isEmpty())
            m_UrlList.append(path);
    }
}

void CMainFrameImp::WriteConfigUrls()
{
    // One entry per position, so that each line keeps its place. A path the
    // section cannot hold as it is (";" joins the entries, a line break would
    // start a new line) is written empty, which reading skips, rather than
    // letting it add keys. An "=" is held: a value is all after the first.
    QStringList entries;
    for (int i = 0; i < m_UrlList.size(); ++i) {
        const QString& path = m_UrlList.at(i);
        const bool writable = !path.contains(QLatin1Char(';')) && !path.contains(QLatin1Char('\n'))
                              && !path.contains(QLatin1Char('\r'));
        entries << QStringLiteral("url%1=%2").arg(i + 1).arg(writable ? path : QString());
    }
    CIniFile().WritePrivateProfileSection(impRecentSection, entries.join(QLatin1Char(';')), GetConfigFile());
}

// ---------------------------------------------------------------- shared steps

bool CMainFrameImp::NamesPackage(const QString& path)
{
    return path.endsWith(QLatin1String(".opf"), Qt::CaseInsensitive);
}

bool CMainFrameImp::LeaveAlbum()
{
    if (m_pView != nullptr && !m_pView->IsBookClosed())
        m_pView->CloseBook();
    const COpfFile* package = m_pProvider != nullptr ? m_pProvider->getOpfFile() : nullptr;
    return package == nullptr || !package->IsModified() || CheckSavingBook() != 0;
}

void CMainFrameImp::LetAlbumStateGo()
{
    // Flipping stops while its album is still attached, so that the album
    // gets its own page-turn sound back, not the next one.
    StopAutoFlip(true);
    m_MainFrame->AutoFlipSwitchOff();
    m_MainFrame->StopAudioPlay();
    // The history points into the contents let go here; a failed open makes
    // the old album's contents anew, so it cannot be kept even then.
    m_MainFrame->CleanFlipToList();
    // The page lists hold the album's contents without owning them: none
    // may outlive the album, whether or not the book was open.
    CBatch::Clear();
}

void CMainFrameImp::DetachDocument()
{
    LetAlbumStateGo();
    // A turn under way draws the album's pages until it lands.
    m_pView->ComeToRest();
    m_pDocument->CPL_ReleasingContents(m_pProvider);
    m_pDocument->UnInit(-1);
    m_pDocument->SetContentProvider(nullptr);
}

void CMainFrameImp::AttachDocument()
{
    m_pDocument->SetContentProvider(m_pProvider);
    m_MainFrame->StartAudioPlay();
}

bool CMainFrameImp::ReadPackage(const QString& path)
{
    // The provider reads into a model of its own and keeps the album it has
    // when the read fails: attached again, the old album is back as it was,
    // under its own path, so that a later save writes it and not an empty
    // album over the unreadable file.
    // The defaults are read again first: the album's package object starts
    // from them as the provider opens it.
    const bool read = ReadPackageFile(path);
    if (s_DefaultAttributeSet != nullptr)
        s_DefaultAttributeSet->Reset();
    DetachDocument();
    const bool opened = read && m_pProvider->OpenOpfFile(path);
    AttachDocument();
    if (!opened)
        return false;
    m_MainFrame->SetAlbum(path, false);
    m_pView->repaint();
    return true;
}

bool CMainFrameImp::ReadPackageFile(const QString& path)
{
    // A package of the largest size takes seconds to read. It is read with
    // the open album still attached, and the window answers meanwhile: the
    // commands that would let the album go, open another or close the
    // window wait for the read as for any file run. A long read shows how
    // far it has come.
    const FileRun run(*this);
    const QPointer<QWidget> window = m_MainFrame->Window();
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<frmFolderSaving> busy;
    return m_pProvider->ReadOpfFile(path, [&](qint64 done, qint64 total) {
        if (!busy && window && clock.elapsed() >= kReadProgressAfterMs) {
            busy = std::make_unique<frmFolderSaving>(window, nullptr, false);
            busy->show();
        }
        if (busy)
            busy->lblFolderSaving->setText(
                QStringLiteral("Opening Opf file... %1%").arg(total > 0 ? done * 100 / total : 100));
        QCoreApplication::processEvents();
    });
}

bool CMainFrameImp::AskSaveReplace(QWidget* parent, const QString& path)
{
    frmSaveReplace replace(parent, nullptr, true, frmPromptSave::TitleOnlyFlags());
    replace.setFixedSize(replace.size());
    replace.setFileName(path);
    return replace.exec() != 0;
}

IContent* CMainFrameImp::FacePageContent(bool left) const
{
    if (m_pView == nullptr)
        return nullptr;
    CPageWidget* face = left ? m_pView->LeftFacePageWidget() : m_pView->RightFacePageWidget();
    return face != nullptr ? face->Content() : nullptr;
}

void CMainFrameImp::LinkContentTo(IContent* content, const QString& path)
{
    if (auto* url = dynamic_cast<IContentUrl*>(content->AsObject())) {
        url->setUrl(path);
        content->SetContentChange(true);
    }
}

void CMainFrameImp::SavePagesOnView()
{
    if (m_pView == nullptr)
        return;
    for (CPageWidget* face : {m_pView->LeftFacePageWidget(), m_pView->RightFacePageWidget()}) {
        auto* page = qobject_cast<CpwPtk*>(face);
        if (page == nullptr || !page->Modified())
            continue;
        IPluginPageFactory* kind = page->PageFactory();
        if (kind != nullptr && kind->GetSupportedMime() == impPtkMediaType && page->Editor() != nullptr)
            page->Editor()->Save();
    }
}

bool CMainFrameImp::WritePackage(const QString& path, bool copy)
{
    return WriteWithAlbumFlipSound([this, &path, copy] { return m_pProvider->SaveOpfFile(path, copy); });
}

bool CMainFrameImp::impWriteLinkedCopy(const QString& path)
{
    COpfFile* package = m_pProvider != nullptr ? m_pProvider->getOpfFile() : nullptr;
    if (package == nullptr)
        return false;
    // Writing the copy marks the album saved; it is not.
    const bool modified = package->IsModified();
    const bool written = WritePackage(path, false);
    package->SetModified(modified);
    if (written)
        SavePagesOnView();
    return written;
}

bool CMainFrameImp::WriteWithAlbumFlipSound(const std::function<bool()>& write)
{
    // Silent turns are the flipper's, not the album's: the package gets the
    // sound held since the start, and the turns stay silent afterwards.
    CFlipdoc* document = m_pView != nullptr ? m_pView->GetFlipdoc() : nullptr;
    if (document == nullptr || !m_SavedFlipSound.has_value())
        return write();
    const int running = document->m_FlipSound;
    document->m_FlipSound = *m_SavedFlipSound;
    const bool written = write();
    document->m_FlipSound = running;
    return written;
}

// ---------------------------------------------------------------- books

void CMainFrameImp::impFileNew()
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr || FileRunActive())
        return;
    frmNewBook dialog(m_MainFrame->Window(), nullptr, true);
    dialog.setFixedSize(dialog.size());
    if (Prompter().askForm(dialog, IPrompter::Icon::NoIcon, dialog.TextLabel1->text(),
                           {dialog.btnOk->text(), dialog.btnCancel->text()}, {1, 0})
        != 1)
        return;
    if (!LeaveAlbum())
        return;
    const QString path = dialog.GetFileName();
    if (s_DefaultAttributeSet != nullptr)
        s_DefaultAttributeSet->Reset();
    m_MainFrame->SetAlbum(path, false);

    LetAlbumStateGo();
    m_pDocument->CPL_ReleasingContents(m_pProvider);
    m_pDocument->SetContentProvider(nullptr);
    // The album is written into its folder at once; made first, it can take
    // the companion folder with the cover page too.
    QDir().mkpath(impFolderOf(path));
    CreateCoverPtkFile(impFolderOf(path), impBaseNameOf(path), false);
    m_pProvider->CreateOpfFile(path);
    m_pDocument->SetContentProvider(m_pProvider);
    m_pDocument->UnInit(-1);
    m_pDocument->CPL_NewContents(m_pProvider);
    m_MainFrame->StartAudioPlay();
    m_pView->repaint();

    // Written at once: the album exists on disk from its first moment.
    const bool written = WritePackage(path, false);
    m_MainFrame->AddToRecent(path);
    m_MainFrame->SetAlbumModified(!written);
    m_MainFrame->RefreshCommands();
    m_MainFrame->ShowAlbumCaption(path, false);
}

void CMainFrameImp::impFileOpen()
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr || FileRunActive())
        return;
    const QString current = m_MainFrame->AlbumPath();
    const QString start = current.isEmpty() ? QStringLiteral("/") : current;
    const QString path = Prompter().openFileName(nullptr, QStringLiteral("Open opf File"), start,
                                                 QStringLiteral("Opf (*.opf *.OPF *.Opf)"), nullptr);
    if (path.isEmpty() || !LeaveAlbum())
        return;
    if (!ReadPackage(path))
        return;
    m_MainFrame->AddToRecent(path);
    m_MainFrame->SetAlbumModified(false);
    m_MainFrame->RefreshCommands();
    m_MainFrame->MarkJustOpened();
    m_MainFrame->ShowAlbumCaption(path, false);
}

bool CMainFrameImp::OpenExistedFile(int index, const QString& path)
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr || FileRunActive())
        return false;
    const QString target = path.isEmpty() ? m_UrlList.value(index) : path;
    if (target.isEmpty())
        return false;
    // A folder opens as a folder album, unless its name makes it a package:
    // a folder album writes its cover page and its package into its folder.
    const bool folder = QFileInfo(target).isDir() && !NamesPackage(target);
    const QString problem = folder ? QString() : NamedFileProblem(target, NamedFileKind::Package);
    if (!problem.isEmpty()) {
        // Before the open album is left: it stays as it was.
        const bool missing = !QFileInfo::exists(target);
        Prompter().message(nullptr, missing ? IPrompter::Icon::Information : IPrompter::Icon::Warning, g_sCaption,
                           target
                               + (missing ? QStringLiteral("does not exist.\nPlease check the path to make sure it "
                                                           "was typed correctly.")
                                          : QStringLiteral(" cannot be opened as an album."))
                               + QStringLiteral("\n(%1)").arg(problem),
                           {QStringLiteral("OK")}, 0, 0);
        return false;
    }
    if (folder)
        return impFolderOpen(false, target, false);
    if (!LeaveAlbum() || !ReadPackage(target))
        return false;
    m_MainFrame->RefreshCommands();
    m_MainFrame->MarkJustOpened();
    m_MainFrame->ShowAlbumCaption(target, false);
    return true;
}

void CMainFrameImp::impFileSave()
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr)
        return;
    frmFolderSaving busy(m_MainFrame->Window(), nullptr, false);
    busy.lblFolderSaving->setText(QStringLiteral("Saving Opf file and contents..."));
    busy.show();
    SavePagesOnView();
    const bool written = WritePackage(m_MainFrame->AlbumPath(), false);
    busy.close();
    if (written)
        m_MainFrame->SetAlbumModified(false);
}

void CMainFrameImp::impFileSaveAs()
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr || FileRunActive())
        return;
    int filterIndex = -1;
    QString path = macGetSaveFileName(g_sCaption, QStringLiteral("Complete(*.opf + Contents);; Links only(*.opf file)"),
                                      nullptr, nullptr, "Save As", QStringLiteral("Save As"), filterIndex);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty() || fileName.startsWith(QLatin1Char('.')) || path.startsWith(QLatin1Char('.')))
        return;
    if (!CUtil::CheckLegalFilename(m_MainFrame->Window(), fileName))
        return;
    // A name that already ends in ".opf", in any case, keeps its name.
    if (!NamesPackage(fileName))
        path += QStringLiteral(".opf");
    if (QFileInfo::exists(path) && !AskSaveReplace(m_MainFrame->Window(), path))
        return;
    SavePagesOnView();

    bool written = false;
    if (filterIndex == 0) {
        // Copying shows its own progress.
        written = WritePackage(path, true);
    } else {
        frmFolderSaving busy(m_MainFrame->Window(), nullptr, false);
        busy.lblFolderSaving->setText(QStringLiteral("Saving Opf file..."));
        busy.show();
        written = WritePackage(path, false);
        busy.close();
    }
    if (!written)
        return;
    const bool newPath = path.compare(m_MainFrame->AlbumPath(), Qt::CaseInsensitive) != 0;
    if (filterIndex == 0 && !OpenSavedCopy(path))
        return;
    if (newPath) {
        m_MainFrame->AddToRecent(path);
        m_MainFrame->SetAlbum(path, false);
    }
    m_MainFrame->SetAlbumModified(false);
    m_MainFrame->ShowAlbumCaption(path, false);
}

bool CMainFrameImp::OpenSavedCopy(const QString& path)
{
    // A copy that lacks files the album holds (the user has been told which)
    // is not taken: the album that has them all stays open, under its own
    // name, unsaved.
    const COpfFile* package = m_pProvider->getOpfFile();
    if (package == nullptr || package->IsModified())
        return false;
    // The album named in the caption is the one edited and saved: opened from
    // the copy, its pages, pictures and settings are the copy's own, and the
    // album copied from is left as it was. The user stays at the same spread.
    const int page = m_pView->m_PresentedRightPage;
    if (!ReadPackage(path)) {
        // Only the copy holds what the album held, and the copy cannot be
        // read back: the album's own files do not yet.
        m_MainFrame->SetAlbumModified(true);
        return false;
    }
    if (m_pView->InPageRange(page) || m_pView->InPageRange(page - 1))
        m_pView->ResetToPage(page);
    // A folder album saved so is a book from now on.
    m_MainFrame->RefreshCommands();
    return true;
}

// ---------------------------------------------------------------- folder albums

QString CMainFrameImp::ChooserStartFolder() const
{
    const QString album = m_MainFrame != nullptr ? m_MainFrame->AlbumPath() : QString();
    return album.isEmpty() ? QDir::currentPath() : album;
}

void CMainFrameImp::impFolderNew()
{
    if (m_MainFrame == nullptr || FileRunActive())
        return;
    const QString folder = Prompter().saveFileName(nullptr, QStringLiteral("Create a new folder"),
                                                   ChooserStartFolder(), QString(), nullptr);
    if (folder.isEmpty())
        return;
    if (!CUtil::CheckLegalFilename(m_MainFrame->Window(), folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1)))
        return;
    if (QFileInfo::exists(folder))
        return;
    QDir().mkdir(folder);
    impFolderOpen(false, folder, true);
}

bool CMainFrameImp::impFolderOpen(bool ask, const QString& path, bool addToRecent)
{
    if (m_MainFrame == nullptr || m_pProvider == nullptr || FileRunActive())
        return false;
    QString folder = path;
    if (ask)
        folder = Prompter().existingDirectory(nullptr, QStringLiteral("Open Folder"), ChooserStartFolder());
    if (folder.isEmpty())
        return false;
    // The folder's cover page comes first, so that it is there even when
    // the user keeps the old album.
    CreateCoverPtkFile(folder, QString(), true);
    const COpfFile* package = m_pProvider->getOpfFile();
    if (package != nullptr && package->IsModified() && CheckSavingBook() == 0)
        return false;

    // Read again before the provider builds the folder album, which takes
    // its package object and its cover look from them.
    if (s_DefaultAttributeSet != nullptr)
        s_DefaultAttributeSet->Reset();
    DetachDocument();
    const bool opened = m_pProvider->OpenFolder(folder) == 1;
    AttachDocument();
    if (!opened)
        return false;
    m_MainFrame->SetAlbum(folder, true);
    m_pView->repaint();
    m_MainFrame->SetAlbumModified(false);
    m_MainFrame->RefreshCommands();
    if (ask || addToRecent)
        m_MainFrame->AddToRecent(folder);
    m_MainFrame->MarkJustOpened();
    m_MainFrame->ShowAlbumCaption(folder, true);
    return true;
}

bool CMainFrameImp::impFolderSave()
{
    if (m_MainFrame == nullptr)
        return true;
    QString folder = m_MainFrame->AlbumPath();
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty())
        return true;
    if (!QFileInfo(folder).isDir()) {
        // Nothing can be saved, and nothing is made in the folder's place:
        // the user learns why the album is not saved, and may leave it.
        Prompter().warning(m_MainFrame->Window(), g_sCaption,
                           QStringLiteral("The folder '%1' of this album no longer exists. The album cannot be saved.")
                               .arg(folder));
        return true;
    }
    const QString companion = folder + QStringLiteral("/brvdo_opf_files");
    QDir().mkpath(companion);

    frmFolderSaving busy(m_MainFrame->Window(), nullptr, false);
    if (m_MainFrame->Window() != nullptr)
        CUtil::CenterForm(&busy, m_MainFrame->Window());
    busy.show();

    // The pages on view hold their changes until they leave the face of the
    // book; a saved album has them on disk as well.
    SavePagesOnView();
    bool written = true;
    if (m_pProvider != nullptr) {
        const QString package = folder + QStringLiteral("/brvdo.opf");
        written = WriteWithAlbumFlipSound([this, &package] { return m_pProvider->Save(package); });
    }

    // The album's page files, those in the folder relative to it.
    QStringList lines;
    const QString inside = folder + QLatin1Char('/');
    if (m_pDocument != nullptr) {
        IContent* main = m_pDocument->GetMainContent();
        for (int i = 0; main != nullptr && i < main->GetContentCount(); ++i) {
            QString page = UrlOf(main->GetContent(i));
            if (page.isEmpty())
                continue;
            if (page.startsWith(inside))
                page = page.mid(inside.size());
            lines << page;
        }
    }
    CUtil::SaveToFile(lines, companion + QStringLiteral("/fileList.lst"));
    busy.close();
    return written;
}

// ---------------------------------------------------------------- steps around an album's life

void CMainFrameImp::AfterOpenBook()
{
    if (m_pView == nullptr)
        return;
    CFlipdoc* document = m_pView->GetFlipdoc();
    const CMiscellaneous* switches = document != nullptr ? document->m_Miscellaneous : nullptr;
    if (switches == nullptr)
        return;
    // A moment after the album shows, automatic flipping starts or the book
    // opens at page 1, with the usual turn. The window keeps serving its
    // events meanwhile.
    if (switches->m_AutoFlip) {
        QTimer::singleShot(impOpenBookDelayMs, this, [this] {
            if (m_MainFrame != nullptr)
                m_MainFrame->slotToolsAutoFlipping();
        });
        return;
    }
    if (!switches->m_OpenBook)
        return;
    QPointer<CCustomFlipview> view = m_pView;
    QTimer::singleShot(impOpenBookDelayMs, this, [view] {
        if (view)
            view->FlipToPage(1, -1, false, false);
    });
}

int CMainFrameImp::CheckSavingBook()
{
    const QString path = m_MainFrame != nullptr ? m_MainFrame->AlbumPath() : QString();
    // The kind follows the path while it is there; a folder album whose
    // folder has gone stays one: as a book its package would be written as
    // a file named like the folder.
    const QFileInfo album(path);
    const bool folder = !path.isEmpty() && album.exists() ? album.isDir()
                                                          : (m_MainFrame != nullptr && m_MainFrame->IsFolderAlbum());
    if (folder)
        return impFolderSave() ? 1 : 0;

    frmPromptSave prompt(m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr, nullptr, true,
                         frmPromptSave::TitleOnlyFlags());
    prompt.setFixedSize(prompt.size());
    const int answer = Prompter().askForm(
        prompt, IPrompter::Icon::Warning, prompt.textLabel2->text() + QLatin1Char('\n') + prompt.textLabel3->text(),
        {prompt.btnSave->text(), prompt.btnDontSave->text(), prompt.btnCancel->text()}, {1, -1, 0});
    if (answer == 0)
        return 0;
    COpfFile* package = m_pProvider != nullptr ? m_pProvider->getOpfFile() : nullptr;
    if (answer == 1 && m_pProvider != nullptr) {
        // A package that could not be written keeps its changes and the
        // album: nothing is lost by going on.
        if (!WriteWithAlbumFlipSound([this, &path] { return m_pProvider->Save(path); }))
            return 0;
    }
    if (package != nullptr)
        package->SetModified(false);
    return 1;
}

// ---------------------------------------------------------------- page and view commands

int CMainFrameImp::isPtkPage(void* page) const
{
    auto* face = qobject_cast<CPluginPageWidget*>(static_cast<CPageWidget*>(page));
    IPluginPageFactory* kind = face != nullptr ? face->PageFactory() : nullptr;
    if (kind == nullptr || kind->GetSupportedMime() != impPtkMediaType)
        return 0;
    // Entry by entry: a kind that reads ".ptkx" files is not one of these.
    const QStringList extensions = kind->GetSupportedExtensions().toLower().split(QLatin1Char(','));
    for (const char* wanted : {".ptk", ".bmp", ".jpg", ".jpeg", ".gif", ".png"}) {
        for (const QString& extension : extensions) {
            if (extension.trimmed() == QLatin1String(wanted))
                return 1;
        }
    }
    return 0;
}

void CMainFrameImp::impRefreshThumbnails()
{
    IContent* main = AlbumMainContent();
    if (main == nullptr)
        return;
    for (int i = 0; i < main->GetContentCount(); ++i) {
        if (IContent* child = main->GetContent(i))
            child->SetContentChange(true);
    }
}


// ---------------------------------------------------------------- files behind pages


// ---------------------------------------------------------------- new items on a face page

void CMainFrameImp::InsertAnnotationInPage(QWidget* page)
{
    auto* editor = qobject_cast<CPtkPgWidget*>(page);
    CpwPtk* pageWidget = editor != nullptr ? editor->PageWidget() : nullptr;
    IAlbumWindow* window = AlbumWindow();
    if (pageWidget == nullptr || window == nullptr)
        return;
    const int w = pageWidget->width();
    const int h = pageWidget->height();
    const QRect box(w / 6, (h / 5) * 3, (w / 3) * 2, h / 5);
    QRect place = impInWindowChild(editor, box, m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr);
    editor->InsertAnnotation(QString(), QString(), box);
    QString text;
    QRect frame(0, 0, w, h);
    window->EditAnnotation(editor, text, frame, place, QString());
}

void CMainFrameImp::InsertMultiMediaObject(QWidget* page)
{
    const QPointer<CPtkPgWidget> editor = qobject_cast<CPtkPgWidget*>(page);
    if (editor.isNull() || m_MainFrame == nullptr)
        return;
    const QString album = m_MainFrame->AlbumPath();
    QString start = QStringLiteral("/");
    if (!album.isEmpty())
        start = QFileInfo(album).isFile() ? QFileInfo(album).absolutePath() : album;
    QStringList files = Prompter().openFileNames(
        nullptr, QStringLiteral("Insert Image Object"), start,
        QStringLiteral("Images (*.png *.PNG *.xpm *.XPM *.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP)"), nullptr);
    if (files.isEmpty())
        return;

    QStringList copies;
    QStringList problems;
    if (!CopyPicturesIntoAlbum(files, copies, problems))
        return;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (copies.at(i).isEmpty())
            continue;
        if (editor.isNull() || !editor->InsertMultiMediaObject(copies.at(i)))
            problems << files.at(i) + QStringLiteral(": It could not be placed on the page.");
    }
    TellUnplaced(problems);
}

namespace {

// Whether the file at path lies in folder or below it, through links and
// "..": compared as the files are on disk, or as written for a file that
// is not there (any more).
bool impLiesInFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QFileInfo file(path);
    const QFileInfo dir(folder);
    const auto below = [](const QString& inner, const QString& outer) {
        return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(WithTrailingSeparator(outer));
    };
    return below(file.canonicalFilePath(), dir.canonicalFilePath())
           || below(QDir::cleanPath(file.absoluteFilePath()), QDir::cleanPath(dir.absoluteFilePath()));
}

} // namespace

QString CMainFrameImp::TakePictureIntoAlbum(const QString& path)
{
    if (path.isEmpty() || m_MainFrame == nullptr)
        return path;
    const QString folder = CpwPtk::AlbumPageFolder(m_MainFrame->AlbumPath());
    // The album's own picture is shared, as every page of the album may.
    if (impLiesInFolder(path, folder))
        return path;
    // The copy an earlier paste of the same picture made is its copy: the
    // user is not asked to replace a file with its own bytes.
    const QFileInfo earlier(WithTrailingSeparator(folder) + QFileInfo(path).fileName());
    if (!folder.isEmpty() && earlier.isFile() && !earlier.isSymLink()
        && SameFileContents(path, earlier.filePath()))
        return earlier.filePath();
    QStringList copies;
    QStringList problems;
    if (!CopyPicturesIntoAlbum({path}, copies, problems))
        return QString();
    TellUnplaced(problems);
    return copies.value(0);
}

bool CMainFrameImp::CopyPicturesIntoAlbum(const QStringList& files, QStringList& copies, QStringList& problems)
{
    const QString folder = CpwPtk::AlbumPageFolder(m_MainFrame != nullptr ? m_MainFrame->AlbumPath() : QString());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Prompter().message(nullptr, IPrompter::Icon::Information, g_sCaption,
                           QStringLiteral("The destination directory '") + folder
                               + QStringLiteral("'\n does not exist. Can not copy files to this directory."),
                           {QStringLiteral("OK")}, 0, 0);
        return false;
    }
    copies = QStringList();
    copies.resize(files.size());
    // A file the page cannot hold is not copied into the album at all.
    QStringList placeable;
    QList<qsizetype> placeableAt;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString problem = CPtkPgWidget::PictureProblem(files.at(i));
        if (problem.isEmpty()) {
            placeable << files.at(i);
            placeableAt << i;
        } else {
            problems << files.at(i) + QStringLiteral(": ") + problem;
        }
    }
    // Only the copies made are placed: a file kept back at the replace
    // question or after Stop is not.
    QStringList made = placeable;
    QStringList failed;
    QStringList reasons;
    CopyFiles(made, folder, true, true, &failed, &reasons);
    const QString into = WithTrailingSeparator(folder);
    for (qsizetype k = 0; k < placeable.size(); ++k) {
        const QString& file = placeable.at(k);
        const QString copy = into + QFileInfo(file).fileName();
        const qsizetype failure = failed.indexOf(file);
        if (failure >= 0) {
            problems << file + QStringLiteral(": ") + reasons.value(failure);
        } else if (!made.removeOne(copy)) {
            problems << file + (QFileInfo::exists(copy)
                                    ? QStringLiteral(": A file of that name in \"%1\" was kept.").arg(folder)
                                    : QStringLiteral(": The copying was stopped."));
        } else {
            copies[placeableAt.at(k)] = copy;
        }
    }
    return true;
}

void CMainFrameImp::TellUnplaced(const QStringList& problems)
{
    if (problems.isEmpty() || m_MainFrame == nullptr)
        return;
    Prompter().message(m_MainFrame->Window(), IPrompter::Icon::Warning, g_sCaption,
                       QStringLiteral("Nothing was placed on the page for these files:\n")
                           + problems.join(QLatin1Char('\n')),
                       {QStringLiteral("OK")}, 0, 0);
}

// ---------------------------------------------------------------- copying files

void CMainFrameImp::CopyFiles(QStringList& files, const QString& folder, bool showProgress, bool askReplace,
                              QStringList* failed, QStringList* reasons)
{
    CpwPtk::CopyFiles(files, folder, showProgress, askReplace, failed, reasons);
}

void CMainFrameImp::CopyFilesInit(int count, qint64 totalBytes, const QString& destName)
{
    HoldFileRun();
    m_CopyProgress.reset();
    if (m_CopyProgressFactory)
        m_CopyProgress = m_CopyProgressFactory(count, totalBytes, destName);
}

void CMainFrameImp::CopyFilesUpdate(int index, qint64 bytesDone, const QString& path, bool& stop)
{
    if (!m_CopyProgress)
        return;
    m_CopyProgress->setItemName(QFileInfo(path).completeBaseName());
    m_CopyProgress->setOperation(index + 1, bytesDone);
    if (m_CopyProgress->stopRequested())
        stop = true;
}

void CMainFrameImp::CopyFilesFinish()
{
    m_CopyProgress.reset();
    if (m_FileRuns > 0)
        ReleaseFileRun();
}

IFileCopyHost::ReplaceAnswer CMainFrameImp::AskCopyReplace(const QString& folder, const QString& name,
                                                           const QString& extension, bool several,
                                                           bool placedByThisRun, bool* applyToAll)
{
    frmCopyReplace prompt(m_MainFrame->Window(), nullptr, true);
    prompt.setFixedSize(prompt.size());
    prompt.setProperties(folder, name, extension, several, placedByThisRun, m_MovingFiles);
    const int answer = prompt.exec();
    *applyToAll = prompt.chkApplyAll->isChecked();
    if (answer == 1)
        return Replace;
    return answer < 0 ? Stop : DontReplace;
}

void CMainFrameImp::SetCopyProgressFactory(CopfFileCP::ProgressFactory factory)
{
    m_CopyProgressFactory = std::move(factory);
}

// ---------------------------------------------------------------- file runs

CMainFrameImp::FileRun::FileRun(CMainFrameImp& imp)
    : m_Imp(imp)
{
    m_Imp.HoldFileRun();
}

CMainFrameImp::FileRun::~FileRun()
{
    m_Imp.ReleaseFileRun();
}

// The window is told when the first hold begins and the last one ends, so
// that its commands are offered as the run allows.
void CMainFrameImp::HoldFileRun()
{
    if (++m_FileRuns == 1 && m_MainFrame != nullptr)
        m_MainFrame->FileRunChanged();
}

void CMainFrameImp::ReleaseFileRun()
{
    if (--m_FileRuns == 0 && m_MainFrame != nullptr)
        m_MainFrame->FileRunChanged();
}

bool CMainFrameImp::FileRunActive() const
{
    return m_FileRuns > 0;
}

QString CMainFrameImp::getUrl(IContent* content)
{
    return UrlOf(content);
}
