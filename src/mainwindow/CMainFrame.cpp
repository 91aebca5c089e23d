#include "mainwindow/CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"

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
}

CMainFrame::~CMainFrame()
{
    if (mainFrame == this)
        mainFrame = nullptr;
}

void CMainFrame::init(QApplication* application)
{
    m_Application = application;
    // The book view's page-flip animator is made here once the book view exists.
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
    case CustomEvent::OpenPendingDocument:
        if (isMinimized())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        // Opening the application's pending document (a new album, the sample
        // album, a folder or an album file) comes with the album commands; the
        // document stays pending either way.
        break;
    default:
        QMainWindow::customEvent(event);
        break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Still to come before these: stopping automatic flipping, the save prompt
    // (which may refuse the close), the music and closing the book.
    if (CApplication::m_app)
        CApplication::m_app->EndLoadScheduler();
    m_Ticker->stop();
    if (m_Application) {
        QEvent stopIdleTimer(CustomEvent::StopIdleTimer);
        QCoreApplication::sendEvent(m_Application, &stopIdleTimer);
    }
    event->accept();
}
