#include "app/Main.h"

#include <memory>
#include <utility>

#include <malloc.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QObject>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CMacCursor.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/PrintJob.h"
#include "Kernel/SystemEvents.h"
#include "Kernel/platform/CSystemEventChannel.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CopfFileCP.h"
#include "filecommands/frmFileOperation.h"
#include "flipview/CRepMenu.h"
#include "flipview/PageObjects.h"
#include "mainwindow/CMainFrame.h"
#include "model/CContent.h"
#include "pagekinds/CIdxWidget.h"
#include "pagekinds/PageKindInit.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/PtkInit.h"
#include "settings/CAlbumDefaults.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CProcMenu.h"
#include "tools/CImageConverting.h"
#include "tools/CPrintProgress.h"
#include "tools/CPhotoPrint.h"
#include "tools/CSelectOpen.h"

namespace {

Q_LOGGING_CATEGORY(lcEntry, "brevado.entry", QtInfoMsg)

QString ProductName()
{
    return QStringLiteral("Brevado");
}

// Where the program's folder may be, in the order looked at: beside the
// executable (as the build leaves it), then the data folder of an installed
// program ("bin/brevado" and "share/brevado" under one prefix).
QStringList ProgramFolderPlaces(const QString& executableFolder)
{
    return {QDir::cleanPath(executableFolder), QDir::cleanPath(executableFolder + QStringLiteral("/../share/brevado"))};
}

void Step(const char* phase, const char* name)
{
    qCDebug(lcEntry, "%s: %s", phase, name);
}


// How long start-up waits for the window system to put the main window on the
// screen; a window that is never shown (another workspace) delays the first
// album no longer than this.
constexpr int kFirstPaintLimitMs = 2000;

// Ends an event loop once the window it watches has been put on the screen.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow* window, QEventLoop* loop) : m_Loop(loop) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window paints itself as it handles this event, before the loop
        // looks at its quit request.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            m_Loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_Loop;
};

// Runs the event loop until the window has been put on the screen, and with
// it painted, or at most kFirstPaintLimitMs. Opening an album keeps the event
// loop busy for a moment: a window still waiting for its first paint then
// shows unpainted all that time.
void AwaitFirstPaint(QWidget* widget)
{
    QWindow* window = widget->windowHandle();
    if (!window || window->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(window, &loop);
    QTimer::singleShot(kFirstPaintLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void UseProgramAllocator()
{
    // Blocks of this size and larger are mapped apart from the heap and go
    // back to the system when freed. The allocator would otherwise raise the
    // bound to the size of each large block freed (the page-turn rasters, page
    // pictures, a decoder's whole-picture buffer), so that later blocks of a
    // few MiB stay on the heap, each worker thread's heap keeps the largest it
    // freed, and their memory stays resident after the pictures are gone.
    constexpr int kMappedBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
}

int BrevadoMain(int argc, char** argv)
{
    UseProgramAllocator();

    Step("start-up", "caption");
    g_sCaption = ProductName();

    Step("start-up", "application object");
    auto* application = new CApplication(argc, argv);
    QApplication::setApplicationName(ProductName());
    QApplication::setApplicationVersion(QStringLiteral(BREVADO_VERSION));

    // Paths on the command line count from the folder the program was started
    // in, which it leaves for its own folder next.
    const QStringList arguments = CSystemEventChannel::DocumentPaths(QCoreApplication::arguments().mid(1));
    Step("start-up", "program folder");
    if (!EnterProgramFolder(QCoreApplication::applicationDirPath())) {
        delete application;
        return 1;
    }

    // A second start hands its documents to the copy already running and ends.
    Step("start-up", "running program");
    if (HandToRunningProgram(arguments)) {
        delete application;
        return 0;
    }

    StartUpObjects(application);

    Step("start-up", "system events");
    InstallSystemEventHandlers(arguments);

    Step("start-up", "event loop");
    const int result = QApplication::exec();

    Step("shut-down", "system events");
    RemoveSystemEventHandlers();

    // The list pages' shared drop marker is a widget: it goes while the
    // application object still exists, and only if no list widget took it
    // along.
    Step("shut-down", "drop marker");
    CIdxWidget::DeleteDragEnterWidget();

    Step("shut-down", "application object");
    delete application;

    ShutDownObjects();
    return result;
}

QString FindProgramFolder(const QString& executableFolder)
{
    for (const QString& folder : ProgramFolderPlaces(executableFolder)) {
        if (QFileInfo(folder + QStringLiteral("/System")).isDir())
            return folder;
    }
    return QString();
}

bool EnterProgramFolder(const QString& executableFolder)
{
    const QString folder = FindProgramFolder(executableFolder);
    if (!folder.isEmpty() && QDir::setCurrent(folder))
        return true;
    const QStringList places = ProgramFolderPlaces(executableFolder);
    Prompter().message(nullptr, IPrompter::Icon::Critical, ProductName(),
                       QStringLiteral("%1 cannot start: its folder \"System\" is neither in %2 nor in %3.")
                           .arg(ProductName(), places.at(0), places.at(1)),
                       {QStringLiteral("OK")}, 0, 0);
    return false;
}

void RegisterProgramServices()
{
    RegisterPageObjects();

    static CAlbumDefaults albumDefaults;
    SetAlbumDefaults(&albumDefaults);

    CopfFileCP::SetDefaultProgressFactory([](int files, qint64 bytes, const QString& destination) {
        return std::unique_ptr<IFileOperationProgress>(
            new frmFileOperation(OperationCopy, files, bytes, destination, nullptr, nullptr, false, {}));
    });

    CRepMenu::SetPhotoPrintRunner([](QPrinter& printer, QImage& picture) {
        CPhotoPrint dialog(nullptr, nullptr, true);
        dialog.InitPhotoPrintDlg(&printer, &picture);
        dialog.setFixedSize(dialog.width(), dialog.height());
        dialog.exec();
    });

    // The progress window of a print that runs longer than a moment.
    CPrintJob::SetProgressFactory([]() -> std::unique_ptr<IPrintProgress> { return std::make_unique<CPrintProgress>(); });

    // The progress window of a batch of pictures rotated or resized.
    CProcMenu::SetConversionWindowFactory(
        []() -> std::unique_ptr<IConversionWindow> { return std::make_unique<CConversionWindow>(mainFrame); });

    SystemEventTargets targets;
    targets.mainWindow = []() -> QObject* { return mainFrame; };
    targets.bringBackMainWindow = [] {
        if (mainFrame)
            mainFrame->slotDiscwrightExit();
    };
    targets.runStartDialog = [](QString* answer) {
        CSelectOpen dialog(nullptr, nullptr, true);
        dialog.setFixedSize(dialog.size());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *answer = dialog.m_Answer;
        return true;
    };
    SetSystemEventTargets(std::move(targets));
}

void RegisterPageKinds()
{
    ImageInitialization();
    OverviewInitialization();
    PtkInitialization();
    TocInitialization();
    IndexInitialization();
}

void StartUpObjects(CApplication* application)
{
    // Before anything that may reach them: the layers' services are wiring,
    // not a start-up step of their own.
    RegisterProgramServices();

    // Toolkit plug-ins shipped with the program live beside the executable,
    // wherever the program was started from.
    Step("start-up", "plug-in folder");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));

    Step("start-up", "page kinds");
    RegisterPageKinds();

    Step("start-up", "thumbnail pool");
    CThumbnailCache::Init(200);

    Step("start-up", "item clipboard");
    g_pPtkClipBoard = new CPtkClipBoard;

    Step("start-up", "default settings");
    s_DefaultAttributeSet = new CMacAttributeSet;
    s_DefaultAttributeSet->Reset();

    Step("start-up", "cursor state");
    CMacCursor::CreateState();

    Step("start-up", "main window");
    mainFrame = new CMainFrame(application);
    mainFrame->setMinimumSize(500, 350);
    mainFrame->init(application);
    application->setMainWidget(mainFrame);
    mainFrame->setWindowTitle(ProductName());
    mainFrame->showMaximized();
    // Before any album opens: the window shows painted from its first frame.
    AwaitFirstPaint(mainFrame);
}

void ShutDownObjects()
{
    Step("shut-down", "item clipboard");
    delete g_pPtkClipBoard;
    g_pPtkClipBoard = nullptr;

    Step("shut-down", "default settings");
    delete s_DefaultAttributeSet;
    s_DefaultAttributeSet = nullptr;

    Step("shut-down", "page factories");
    UnRegisterPageFactory();

    Step("shut-down", "thumbnail pool");
    CThumbnailCache::clear();

    Step("shut-down", "picture cache");
    CImageCache::DeleteCache();

    Step("shut-down", "cursor");
    CMacCursor::UnsetCursor();
    CMacCursor::DestroyState();
}
