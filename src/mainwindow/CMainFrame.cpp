#include "mainwindow/CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QRect>
#include <QTimer>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "ptkpage/CpwPtk.h"

CMainFrame* mainFrame = nullptr;

namespace {

constexpr int kTickMs = 300;

} // namespace

CMainFrame::CMainFrame(QApplication* application, QWidget* parent)
    : QMainWindow(parent), m_Application(application)
{
    m_Ticker = new QTimer(this);
    m_Ticker->setInterval(kTickMs);
    connect(m_Ticker, &QTimer::timeout, this, &CMainFrame::COK);
    m_Ticker->start();
    m_pView = new CCustomFlipview(this, "FlipView");
    setCentralWidget(m_pView);
    m_pDocument = new CIndexOpf(m_pView);
    m_pDocument->Hold();
    m_pProvider = std::make_unique<CopfFileCP>(m_pDocument->GetFlipdoc());
    SetAlbumWindow(this);
}

CMainFrame::~CMainFrame()
{
    if (!m_Closed) {
        m_pView->OnDestroy();
        m_pView->CloseView();
    }
    m_pDocument->SetContentProvider(nullptr);
    m_pProvider.reset();
    m_pDocument->Release();
    // The view goes with the window's children, after the animator member:
    // the animator no longer calls it.
    m_Animator.SetStageCtrl(nullptr);
    m_pView->m_pAnimator = nullptr;
    // The one full-screen viewer, when a command made it, and the free-form
    // pages' shared renderer.
    delete CPageWidget::m_FullScreen;
    delete CpwPtk::m_ptk;
    CpwPtk::m_ptk = nullptr;
    if (AlbumWindow() == this)
        SetAlbumWindow(nullptr);
    if (mainFrame == this)
        mainFrame = nullptr;
}

void CMainFrame::init(QApplication* application)
{
    m_Application = application;
    m_Animator.m_pApplication = application;
    m_Animator.CreateAnimator(m_pView);
    QRect rect(10, 10, 400, 400);
    m_pView->CustomCreateCtrl(&m_Animator, &rect);
    m_pView->SetOpf(m_pDocument);
}

bool CMainFrame::OpenAlbum(const QString& path)
{
    m_pView->CloseBook();
    // The old album goes first: its contents, covers and special pages.
    m_pDocument->CPL_ReleasingContents(m_pProvider.get());
    m_pDocument->UnInit(-1);
    m_pDocument->SetContentProvider(nullptr);
    const bool opened = QFileInfo(path).isDir() ? m_pProvider->OpenFolder(path) == 1
                                                : m_pProvider->OpenOpfFile(path);
    m_pDocument->SetContentProvider(m_pProvider.get());
    m_AlbumPath = opened ? path : QString();
    m_Modified = false;
    return opened;
}

CFlipdoc* CMainFrame::BookDocument() const
{
    return m_pView != nullptr ? m_pView->GetFlipdoc() : nullptr;
}

void CMainFrame::setModified(bool modified)
{
    // Shown in the title once the window's title follows the album.
    m_Modified = modified;
}

void CMainFrame::COK()
{
    if (!m_Application)
        return;
    QCoreApplication::postEvent(m_Application, new QEvent(CustomEvent::Empty));
    auto* application = qobject_cast<CApplication*>(m_Application);
    if (application && application->m_RedrawBase) {
        // The book's base is redrawn here once the book view exists.
        application->m_RedrawBase = false;
    }
}

void CMainFrame::slotDiscwrightExit()
{
    showMaximized();
    setFocus();
}

void CMainFrame::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case CustomEvent::OpenPendingDocument: {
        if (isMinimized())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        // A new album and the sample album come with the album commands; an
        // album file or a folder opens now. The document stays pending.
        auto* application = qobject_cast<CApplication*>(m_Application);
        const QString pending = application ? application->m_PendingDocument : QString();
        if (!pending.isEmpty() && QFileInfo::exists(pending))
            OpenAlbum(pending);
        break;
    }
    case CustomEvent::NavigationEnded:
        // Menus, toolbar and automatic flipping follow a turn once they exist.
        break;
    default:
        QMainWindow::customEvent(event);
        break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Still to come before these: stopping automatic flipping, the save prompt
    // (which may refuse the close) and the music.
    if (!m_Closed) {
        m_pView->CloseBook();
        m_pView->OnDestroy();
        m_pView->CloseView();
        m_Closed = true;
    }
    if (CApplication::m_app)
        CApplication::m_app->EndLoadScheduler();
    m_Ticker->stop();
    if (m_Application) {
        QEvent stopIdleTimer(CustomEvent::StopIdleTimer);
        QCoreApplication::sendEvent(m_Application, &stopIdleTimer);
    }
    event->accept();
}
