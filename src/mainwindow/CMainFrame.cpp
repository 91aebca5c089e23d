#include "mainwindow/CMainFrame.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QRect>
#include <QTextCursor>
#include <QTextDocument>
#include <QStatusBar>
#include <QTimer>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/FileImageServices.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/TAutoFlipProc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CStatusWidget.h"
#include "mainwindow/CToolBar.h"
#include "model/CAttributeItem.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/TitleColour.h"
#include "settings/CProcMenu.h"

CMainFrame* mainFrame = nullptr;

namespace {

constexpr int frameTickMs = 300;

} // namespace

CMainFrame::CMainFrame(QApplication* application, QWidget* parent, const char* name)
    : QMainWindow(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));

    // The toolbar sits in the top area before the menus are built; its
    // pictures are read before its buttons are made.
    m_pToolBar = new CToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    InitToolbarImageData();

    m_pImp = new CMainFrameImp(this);
    CpwPtk::SetFileCopyHost(m_pImp);
    auto* receiver = new CProcMenu;
    m_pReceiver = receiver;
    receiver->m_pMainFrame = this;
    CApplication::m_RepMenu = receiver;
    m_pImp->Initialize();

    setupFileActions();
    setupFolderActions();
    setupEditActions();
    setupViewActions();
    setupFlipToActions();
    setupToolsActions();
    setupDiscwrightActions();
    setupOptionsActions();
    setupHelpActions();

    // The toolbar stays where it was made, at the top.
    setDockOptions(QMainWindow::DockOptions());
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setAllowedAreas(Qt::TopToolBarArea);
    setupToolBar();

    // The status bar draws no background of its own: the window's shows
    // through it, so the window is not opaque (the book view is, and the
    // window paints nothing under it).
    m_pStatusWidget = new CStatusWidget(statusBar(), this);
    statusBar()->addWidget(m_pStatusWidget, 1);

    m_pFlipView = new CCustomFlipview(this, "CustomFlipview");
    setCentralWidget(m_pFlipView);
    m_pOpf = new CIndexOpf(m_pFlipView);
    m_pOpf->Hold();
    m_pContentProvider = new CopfFileCP(m_pOpf->GetFlipdoc());
    m_pImp->Bind(m_pFlipView, m_pOpf, m_pContentProvider);
    WatchFlipToContents();
    BindBookView(application);
    // The window is shown maximized once it is made: its book is first laid
    // out at that size.
    m_pFlipView->LayOutWhenShown();
    m_pFlipView->SetOpf(m_pOpf);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(frameTickMs);
    connect(m_pTimer, &QTimer::timeout, this, &CMainFrame::COK);
    m_pTimer->start();

    m_pAnnoEdit = new RtfEditField(m_pFlipView);
    m_pAnnoEdit->hide();
    m_pAnnoTool = new CAnnoTool(application, this, Qt::Window | Qt::WindowStaysOnTopHint);
    m_pAnnoTool->m_MainFrame = this;
    m_pAnnoTool->m_FlipView = m_pFlipView;
    m_pAnnoTool->resize(800, 70);
    m_pAnnoTool->setFixedSize(800, 70);
    m_pAnnoTool->doConnections(m_pAnnoEdit);
    m_pAnnoTool->setWindowTitle(QStringLiteral("Annotation"));
    // A palette beside the text being edited: showing it leaves the keyboard
    // where it is.
    m_pAnnoTool->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pAnnoEdit->m_AnnoTool = m_pAnnoTool;

    receiver->m_pFlipview = m_pFlipView;

    // The keyboard comes back to the book when a menu of the bar closes, when
    // the bar lets the keys go, and when the window is active again after a
    // dialog or a tool window.
    menuBar()->installEventFilter(this);
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu())
            connect(menu, &QMenu::aboutToHide, this, [this] { QueueKeyboardReturn(true); });
    }

    if (layout() != nullptr)
        layout()->setSizeConstraint(QLayout::SetNoConstraint);

    setMenuToolBarState();
    SetAlbumWindow(this);
}

CMainFrame::~CMainFrame()
{
    UnwatchFlipToContents();
    // A window deleted without a close still lets its book go first, once
    // its turning leaves have landed as a close lets them.
    if (m_WindowState != 3) {
        m_pFlipView->ComeToRest();
        m_pFlipView->OnDestroy();
        m_pFlipView->CloseView();
    }
    // Leaves show pictures and widgets of the album's pages, which go with
    // the album below; any the wait left turning go first. From here the
    // view, which goes with the window's children after the animator
    // member, starts no more turns, and the animator no longer calls it.
    m_FlipAnimator.EndLeaves();
    m_FlipAnimator.SetStageCtrl(nullptr);
    m_pFlipView->m_pAnimator = nullptr;
    delete CPageWidget::m_FullScreen;
    CPageWidget::m_FullScreen = nullptr;
    StopAudioPlay();
    delete CpwPtk::m_ptk;
    CpwPtk::m_ptk = nullptr;
    delete m_pAnnoEdit;
    m_pAnnoEdit = nullptr;
    m_pOpf->SetContentProvider(nullptr);
    delete m_pContentProvider;
    m_pContentProvider = nullptr;
    m_pOpf->Release();
    ClearToolbarImageData();
    if (CpwPtk::FileCopyHost() == m_pImp)
        CpwPtk::SetFileCopyHost(nullptr);
    delete m_pImp;
    m_pImp = nullptr;
    if (CApplication::m_RepMenu == m_pReceiver)
        CApplication::m_RepMenu = nullptr;
    delete m_pReceiver;
    m_pReceiver = nullptr;
    if (AlbumWindow() == this)
        SetAlbumWindow(nullptr);
    if (mainFrame == this)
        mainFrame = nullptr;
}

QStringList CMainFrame::RecentAlbums() const
{
    return m_pImp != nullptr ? m_pImp->m_UrlList : QStringList();
}

void CMainFrame::init(QApplication* application)
{
    BindBookView(application);
}

void CMainFrame::BindBookView(QApplication* application)
{
    m_pApp = application;
    m_FlipAnimator.m_pApplication = application;
    m_FlipAnimator.CreateAnimator(m_pFlipView);
    QRect rect(10, 10, 400, 400);
    m_pFlipView->CustomCreateCtrl(&m_FlipAnimator, &rect);
    m_pFlipView->show();
}

bool CMainFrame::OpenAlbum(const QString& path)
{
    return QFileInfo(path).isDir() ? m_pImp->impFolderOpen(false, path, true) : m_pImp->OpenExistedFile(0, path);
}

void CMainFrame::SetAlbum(const QString& path, bool folder)
{
    m_CurrentFile = path;
    m_FolderAlbum = folder ? 1 : 0;
}

void CMainFrame::ShowAlbumCaption(const QString& path, bool folder)
{
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral("  ")
                   + (folder ? QStringLiteral("Folder : ") : QStringLiteral("Book : ")) + path);
}

void CMainFrame::RefreshCommands()
{
    setMenuToolBarState();
}

void CMainFrame::ShowBatchMarks(bool left, bool right)
{
    statusBar()->clearMessage();
    if (m_pStatusWidget != nullptr)
        m_pStatusWidget->SetMarks(left, right);
}

CFlipdoc* CMainFrame::BookDocument() const
{
    return m_pFlipView != nullptr ? m_pFlipView->GetFlipdoc() : nullptr;
}

COpfFile* CMainFrame::OpenPackage() const
{
    return m_pContentProvider != nullptr ? m_pContentProvider->getOpfFile() : nullptr;
}

bool CMainFrame::AlbumOpen() const
{
    return OpenPackage() != nullptr;
}

bool CMainFrame::AlbumMusicOn() const
{
    const CFlipdoc* document = BookDocument();
    return document != nullptr && document->m_Miscellaneous != nullptr && document->m_Miscellaneous->m_BackgroundMusic;
}

bool CMainFrame::AlbumMusicShown() const
{
    return AlbumMusicOn() && !BookDocument()->m_Miscellaneous->m_MusicFiles.isEmpty();
}

void CMainFrame::setModified(bool modified)
{
    // Before any album there is nothing to mark.
    if (COpfFile* package = OpenPackage())
        package->SetModified(modified);
}

bool CMainFrame::isModified() const
{
    const COpfFile* package = OpenPackage();
    return package != nullptr && package->IsModified();
}

// ---------------------------------------------------------------- tick and events

void CMainFrame::COK()
{
    if (m_pApp != nullptr)
        QCoreApplication::postEvent(m_pApp, new QEvent(CustomEvent::Empty));
    if (m_JustOpened != 0) {
        m_JustOpened = 0;
        QCoreApplication::postEvent(this, new QEvent(CustomEvent::AfterOpen));
    }
    auto* application = qobject_cast<CApplication*>(m_pApp);
    if (application != nullptr && application->m_RedrawBase) {
        // The book's base is redrawn here once the book view exists.
        application->m_RedrawBase = false;
    }
}

void CMainFrame::slotDiscwrightExit()
{
    showMaximized();
    setFocus();
}

bool CMainFrame::event(QEvent* event)
{
    // A closed window takes nothing more, except its own deletion.
    if (m_WindowState == 3 && event->type() != QEvent::DeferredDelete)
        return true;
    // Once the toolkit has given the window's keyboard back to whichever
    // widget last held it.
    if (event->type() == QEvent::WindowActivate)
        QueueKeyboardReturn(false);
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The bar takes the keyboard when its menus are walked with the keys and
    // keeps it after the last Escape unless a widget held it before the
    // menu opened; it is looked at once the key has been handled.
    if (watched == menuBar() && event->type() == QEvent::KeyPress)
        QueueKeyboardReturn(false);
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::QueueKeyboardReturn(bool menuClosed)
{
    QMetaObject::invokeMethod(this, [this, menuClosed] { ReturnKeyboardToBook(menuClosed); }, Qt::QueuedConnection);
}

void CMainFrame::ReturnKeyboardToBook(bool menuClosed)
{
    if (m_pFlipView == nullptr || m_WindowState == 3 || !isActiveWindow())
        return;
    if (QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != nullptr)
        return;
    // A widget that holds the keys keeps them. The bar keeps them while its
    // titles are walked with the keys, but not once one of its menus has
    // closed with no other opening: however the menu ended, the arrows turn
    // pages again (leaving the bar's keyboard focus ends its walk).
    // A hidden widget (the editor after an edit) holds them for nobody.
    const QWidget* holder = QApplication::focusWidget();
    const QMenuBar* bar = menuBar();
    const bool held = holder != nullptr && holder != this && holder != bar && holder->isVisible();
    const bool walkingBar = holder == bar && bar->activeAction() != nullptr && !menuClosed;
    if (held || walkingBar)
        return;
    // An edit in place keeps the keys in its text.
    if (m_pAnnoEdit != nullptr && m_pAnnoEdit->isVisible())
        m_pAnnoEdit->setFocus(Qt::OtherFocusReason);
    else
        m_pFlipView->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case int(CustomEvent::OpenPendingDocument):
        OpenPendingDocument();
        // Sent, the event comes back accepted only when the window now shows
        // an album: the sender then knows whether anything is open.
        event->setAccepted(!m_CurrentFile.isEmpty());
        break;
    case int(CustomEvent::NavigationEnded):
        // A landed turn arms automatic flipping's next step.
        if (m_AutoFlip != 0 && m_pImp != nullptr && m_pImp->m_AutoFlip != nullptr)
            QCoreApplication::postEvent(m_pImp->m_AutoFlip, new QEvent(CustomEvent::StartAutoFlipTimer));
        setMenuToolBarState();
        FollowFlippingControl();
        break;
    case int(CustomEvent::AfterOpen):
        if (m_pImp != nullptr)
            m_pImp->AfterOpenBook();
        break;
    case int(CustomEvent::OpenDocumentPath): {
        const auto* open = dynamic_cast<const CCustomEvent*>(event);
        if (open != nullptr && m_pImp != nullptr && !open->m_Text.isEmpty())
            m_pImp->OpenExistedFile(0, open->m_Text);
        break;
    }
    case int(CustomEvent::SwitchAutoFlip):
        ProcessAutoFlipping();
        break;
    case int(CustomEvent::CloseMainWindow):
        close();
        break;
    default:
        break;
    }
}

void CMainFrame::PictureBatchChanged()
{
    RunsChanged();
    if (PictureBatchRuns())
        return;
    // What waited for the batch comes now, after the menus are offered
    // again: the album asked for, then a close of the window.
    if (std::exchange(m_OpenAfterBatch, false))
        QCoreApplication::postEvent(this, new QEvent(CustomEvent::OpenPendingDocument));
    if (std::exchange(m_CloseAfterBatch, false))
        QCoreApplication::postEvent(this, new QEvent(CustomEvent::CloseMainWindow));
}

void CMainFrame::OpenPendingDocument()
{
    if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
    }
    // A rotation or resize of pictures works on the open album between its
    // pauses: the album asked for is opened once the batch has ended
    // (PictureBatchChanged), the last one asked for if several were.
    if (PictureBatchRuns()) {
        m_OpenAfterBatch = true;
        return;
    }
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    QString pending = application != nullptr ? application->m_PendingDocument : QString();
    if (pending == QLatin1String("New Book")) {
        if (m_pImp != nullptr)
            m_pImp->impFileNew();
        return;
    }
    if (pending == QLatin1String("Sample Book"))
        pending = MakeFullPath(QStringLiteral("Ruv Ezirudo/ruvezirudo.opf"), QDir::currentPath());
    if (pending.isEmpty() || m_pImp == nullptr)
        return;
    // Whatever cannot be opened is told there, with its reason.
    const QFileInfo target(QDir::current(), pending);
    if (target.isDir() && !CMainFrameImp::NamesPackage(target.filePath()))
        m_pImp->impFolderOpen(false, target.filePath(), true);
    else if (m_pImp->OpenExistedFile(0, target.filePath()))
        AddToRecent(target.filePath());
}

void CMainFrame::mousePressEvent(QMouseEvent* /*event*/)
{
    if (m_AutoFlip != 0)
        StopAutoFlipOnActivity();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_AutoFlip != 0 && m_pImp != nullptr)
        StopAutoFlipOnActivity();
    if (m_pImp != nullptr)
        m_pImp->DrawBatchSelectImage();
}

void CMainFrame::StopAutoFlipOnActivity()
{
    ToggleAutoFlipButton();
    QCoreApplication::postEvent(this, new QEvent(CustomEvent::SwitchAutoFlip));
}

// ---------------------------------------------------------------- annotations

bool CMainFrame::isAnnoEditable() const
{
    return (m_pAnnoEdit != nullptr && m_pAnnoEdit->isVisible())
           || (m_pAnnoTool != nullptr && m_pAnnoTool->isVisible());
}

void CMainFrame::HideAnnotation()
{
    if (m_pAnnoTool != nullptr && m_pAnnoEdit != nullptr && isAnnoEditable())
        m_pAnnoTool->HideAnnotation();
}

void CMainFrame::HideAnnotationByEvent()
{
    if (m_pAnnoTool != nullptr && m_pAnnoEdit != nullptr && isAnnoEditable())
        QCoreApplication::postEvent(m_pAnnoTool, new QEvent(CustomEvent::CloseAnnotationEditor));
}

void CMainFrame::EditAnnotation(QWidget* pageEditor, QString& richText, QRect& pageRect, QRect& annotationRect,
                                QString colourText)
{
    if (pageEditor == nullptr || m_pAnnoEdit == nullptr || m_pAnnoTool == nullptr)
        return;
    m_pAnnoEdit->raise();
    m_pAnnoEdit->clear();
    m_pAnnoEdit->setGeometry(annotationRect);
    m_pAnnoEdit->setText(richText);
    // The editor shows the box's own colour behind the text (for a
    // transparent box the page's, as the page gives it), and the cover
    // title's gold in the colour the page draws it in on that: not an undo
    // step, and given back as gold when the text is saved.
    const QColor background = CAnnoItem::BackgroundColour(colourText);
    QTextDocument* text = m_pAnnoEdit->document();
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    TitleFollowsGround(*text, background, true);
    text->setUndoRedoEnabled(undo);
    m_pAnnoEdit->document()->setModified(false);
    m_pAnnoEdit->m_PageFrame = pageRect;
    m_pAnnoEdit->m_EditedPage = pageEditor;
    QPalette palette = m_pAnnoEdit->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    m_pAnnoEdit->setPalette(palette);
    m_pAnnoTool->m_EditedPage = pageEditor;
    if (!m_AnnoToolPlaced && m_pFlipView != nullptr) {
        // First shown at the top of the book, centred, where it leaves the
        // menus and the toolbar free; afterwards it stays where the user
        // puts it.
        const QPoint top = m_pFlipView->mapToGlobal(QPoint(0, 0));
        m_pAnnoTool->move(top.x() + (m_pFlipView->width() - m_pAnnoTool->width()) / 2, top.y());
        m_AnnoToolPlaced = true;
    }
    m_pAnnoTool->show();
    m_pAnnoEdit->show();
    // The keys go to the text, not to the tool window just shown.
    activateWindow();
    setFocus();
    m_pAnnoEdit->setFocus();
    m_pAnnoEdit->moveCursor(QTextCursor::Start);
    m_pAnnoTool->StartCheckEditField();
}

// ---------------------------------------------------------------- close

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A file run lets events through between its files; the window stays
    // until the run ends (its progress window's Stop ends it early).
    if (m_pImp != nullptr && m_pImp->FileRunActive()) {
        event->ignore();
        return;
    }
    // So does a rotation or resize of pictures, which would otherwise stop
    // half done with the album let go under it; the window closes once it
    // has ended, asking about a modified album as any close does.
    if (PictureBatchRuns()) {
        m_CloseAfterBatch = true;
        event->ignore();
        return;
    }
    if (m_AutoFlip != 0 && m_pImp != nullptr)
        StopAutoFlipOnActivity();

    // An annotation being edited keeps its text: the edit ends before the
    // album is asked about.
    HideAnnotation();

    if (m_pImp != nullptr && isModified() && m_pImp->CheckSavingBook() == 0) {
        event->ignore();
        return;
    }

    StopAudioPlay();

    m_pFlipView->CloseBook();
    QCoreApplication::processEvents();
    m_pFlipView->OnDestroy();
    m_pFlipView->CloseView();
    if (CApplication::m_app != nullptr)
        CApplication::m_app->EndLoadScheduler();
    m_WindowState = 3;
    m_pTimer->stop();
    if (m_pApp != nullptr) {
        QEvent stopIdleTimer(CustomEvent::StopIdleTimer);
        QCoreApplication::sendEvent(m_pApp, &stopIdleTimer);
    }
    event->accept();
}
