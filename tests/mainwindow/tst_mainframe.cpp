#include "MainWindowFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Pixels.h"
#include "testsupport/RecordingMusic.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QList>
#include <QMutexLocker>
#include <QFile>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CAudioPlay.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/SystemEvents.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmNewBook.h"
#include "filecommands/frmPromptSave.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipImage.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlip.h"
#include "flipview/CP.h"
#include "flipview/CPageParameters.h"
#include "flipview/CPageWidget.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CpwPtk.h"
#include "tools/CSelectOpen.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the events of the types it watches, per receiver.
class FrameEventLog : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int type = int(event->type());
        if (type == int(CustomEvent::Empty) && watched == QCoreApplication::instance())
            ++m_Wakeups;
        if (type == int(CustomEvent::AfterOpen))
            ++m_AfterOpen;
        return false;
    }

    int m_Wakeups = 0;
    int m_AfterOpen = 0;
};

// The command object with the answers of a save prompt and a record of the
// after-open step.
class RecordingImp : public CMainFrameImp
{
public:
    using CMainFrameImp::CMainFrameImp;
    int CheckSavingBook() override
    {
        ++m_Prompts;
        return m_Answer;
    }
    void AfterOpenBook() override { ++m_AfterOpens; }

    int m_Answer = 1;
    int m_Prompts = 0;
    int m_AfterOpens = 0;
};

// Watches the book view from the window's showing to its first paint of the
// album's cover with the cover's own picture: how often the view was painted
// and its renderer's rasters made meanwhile, and whether a page after the
// cover was queued for loading before that paint.
class CoverPaintWatch : public QObject
{
public:
    explicit CoverPaintWatch(CCustomFlipview* view) : m_View(view) { view->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_View || event->type() != QEvent::Paint || m_CoverPainted)
            return false;
        const bool frameRasterCold = !m_View->m_pFlipGL->m_FrameMemoryFaulted.valid();
        // The paint runs first: the cover counts as painted once a paint
        // has drawn it with its picture.
        static_cast<QObject*>(m_View)->event(event);
        ++m_Paints;
        CFlipdoc* flipdoc = m_View->GetFlipdoc();
        CP* cover = flipdoc != nullptr && flipdoc->m_PageCount > 0 ? flipdoc->GetPage(0) : nullptr;
        if (cover != nullptr && cover->getImageLoaded() && m_View->m_PresentedRightPage == 0) {
            m_CoverPainted = true;
            m_RasterMakes = m_View->m_pFlipGL->m_RasterMakes;
            m_FrameRasterColdUntilCover = frameRasterCold && m_View->m_pFlipGL->m_FrameMemoryFaulted.valid();
            CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
            for (int page = 1; page < flipdoc->m_PageCount; ++page) {
                CP* later = flipdoc->GetPage(page);
                if (later != nullptr && scheduler->IsQueued(later))
                    m_LaterPages << page;
            }
        }
        return true;
    }

    CCustomFlipview* m_View;
    int m_Paints = 0;
    int m_RasterMakes = 0;
    // The turn frames' raster was left unwritten until the cover's paint,
    // which had its memory faulted in.
    bool m_FrameRasterColdUntilCover = false;
    bool m_CoverPainted = false;
    QList<int> m_LaterPages;
};

// Keeps the program from ending when the start dialog is left: counts the
// requests to end (event 1115) instead.
class EndRequestCatcher : public QObject
{
public:
    EndRequestCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~EndRequestCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (int(event->type()) != int(CustomEvent::EndProgram) || watched != QCoreApplication::instance())
            return false;
        ++m_Count;
        return true;
    }

    int m_Count = 0;
};

// Every entry below folder, with each regular file's bytes (a FIFO is not
// read: that would wait for a writer).
QStringList TreeOf(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool regular = it.fileInfo().isFile() && !it.fileInfo().isSymLink();
        tree << path + QLatin1Char(' ') + QString::fromLatin1(regular ? TestSupport::readFile(path).toHex() : "-");
    }
    tree.sort();
    return tree;
}

// A path in folder that cannot be opened as an album, made as kind says.
QString UnopenableAlbum(const QString& folder, const QString& kind)
{
    const QString path = folder + QLatin1Char('/') + kind + QStringLiteral(".opf");
    const QByteArray name = QFile::encodeName(path);
    bool made = true;
    if (kind == QLatin1String("fifo")) {
        made = ::mkfifo(name.constData(), 0600) == 0;
    } else if (kind == QLatin1String("device")) {
        return QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("dangling")) {
        made = ::symlink("nowhere.opf", name.constData()) == 0;
    } else if (kind == QLatin1String("loop")) {
        made = ::symlink("loop.opf", name.constData()) == 0;
    } else if (kind == QLatin1String("folder")) {
        // A folder of pictures, which a folder album would write into.
        MainWindowFixture::WritePicture(path + QStringLiteral("/a.jpg"));
    }
    return made ? path : QString();
}

} // namespace

// The window needs the program's application object (its runtime, idle tick
// and pending document); every test class of this executable runs in it.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

class TestMainFrame : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Puts a recording command object in the window's place.
    RecordingImp* recordingImp()
    {
        auto* imp = new RecordingImp(m_Frame);
        imp->Bind(m_Frame->m_pFlipView, m_Frame->m_pOpf, m_Frame->m_pContentProvider);
        delete m_Frame->m_pImp;
        m_Frame->m_pImp = imp;
        return imp;
    }


private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        App()->m_PendingDocument.clear();
    }

    void cleanup()
    {
        TearDown();
        QCOMPARE(AlbumWindow(), nullptr);
        App()->m_PendingDocument.clear();
    }

    // The window made again after the settings file was given lines.
    void remakeWithSettings(const QByteArray& typedUrls)
    {
        QVERIFY(TestSupport::writeFile(GetConfigFile(), "[Typed URLs]\r\n" + typedUrls));
        delete m_Frame;
        m_Frame = new CMainFrame(App());
        mainFrame = m_Frame;
    }

    QStringList recentLabels() const
    {
        QStringList labels;
        for (int i = 0; i < m_Frame->m_MenuFileList.size(); ++i)
            labels << m_Frame->MenuAction(m_Frame->m_MenuFileList.value(i))->text();
        return labels;
    }

    void startsWithoutAnAlbum()
    {
        QCOMPARE(m_Frame->m_WindowState, -1);
        QVERIFY(m_Frame->m_pTimer->isActive());
        QCOMPARE(m_Frame->m_pTimer->interval(), 300);
        QCOMPARE(m_Frame->m_KeepAspectRatio, 1);
        QCOMPARE(m_Frame->m_AutoFlip, 0);
        QCOMPARE(m_Frame->m_FlipToIndex, -1);
        QVERIFY(m_Frame->m_CurrentFile.isEmpty());
        QVERIFY(CApplication::m_RepMenu != nullptr);
        QCOMPARE(AlbumWindow(), static_cast<IAlbumWindow*>(m_Frame));
        QCOMPARE(m_Frame->centralWidget(), static_cast<QWidget*>(m_Frame->m_pFlipView));
        QCOMPARE(m_Frame->m_pFlipView->objectName(), QStringLiteral("CustomFlipview"));
        QVERIFY(m_Frame->m_pAnnoEdit->isHidden());
        QVERIFY(!m_Frame->m_pAnnoTool->isVisible());
        QCOMPARE(m_Frame->m_pAnnoTool->size(), QSize(800, 70));
        // Binding again changes nothing.
        m_Frame->init(App());
        QCOMPARE(m_Frame->centralWidget(), static_cast<QWidget*>(m_Frame->m_pFlipView));
    }

    // Every pixel of the window is painted, at any size, with or without an
    // album: the menu bar, the toolbar and the status bar lie on the window's
    // own background.
    // The program's start-up with a folder on its command line: the window
    // shown maximized, its first paint awaited, then the album opened from
    // the pending document. The book is laid out once, at the window's
    // final size (the rasters made then, not at the size the window is made
    // at nor at those it passes through on its way to the screen), and the
    // album's opening presents and paints it once: the cover is painted with
    // its picture within a few paints, before any page after it is read and
    // before the memory of the turn frames' raster is written.
    void startShowsTheCoverAtOnce()
    {
        const QString folder = PictureFolder(QStringLiteral("Start"), 6);
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const int madeBefore = view->m_pFlipGL->m_RasterMakes;
        QCOMPARE(madeBefore, 0);
        CoverPaintWatch watch(view);
        m_Frame->init(App());
        m_Frame->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        App()->m_PendingDocument = folder;
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::OpenPendingDocument));
        QTRY_VERIFY_WITH_TIMEOUT(watch.m_CoverPainted, 10000);
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        QCOMPARE(view->m_pFlipGL->m_pRestingImage->GetImage()->width(), view->width());
        QCOMPARE(watch.m_RasterMakes - madeBefore, 1);
        QVERIFY(watch.m_FrameRasterColdUntilCover);
        QVERIFY2(watch.m_Paints <= 3, qPrintable(QString::number(watch.m_Paints)));
        QVERIFY2(watch.m_LaterPages.isEmpty(), qPrintable(QString::number(watch.m_LaterPages.value(0))));
    }

    void paintsEveryPixel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("album");
        QTest::newRow("1280 x 800, no album") << QSize(1280, 800) << false;
        QTest::newRow("1920 x 1080, an album") << QSize(1920, 1080) << true;
        QTest::newRow("the smallest, an album") << QSize(500, 350) << true;
    }

    void paintsEveryPixel()
    {
        QFETCH(QSize, size);
        QFETCH(bool, album);
        if (album)
            QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        m_Frame->resize(size);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        // The face pages are shown once their loads have rendered them (the
        // load threads still run: no earlier test of this executable closed
        // a window).
        CCustomFlipview* view = m_Frame->m_pFlipView;
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            if (auto* page = qobject_cast<CpwPtk*>(face))
                QTRY_VERIFY_WITH_TIMEOUT(!page->m_PageImage.isNull(), 10000);
        }
        // A colour nothing in the window paints marks what is left unpainted.
        const QRgb unpainted = qRgb(255, 0, 255);
        QImage canvas(m_Frame->size(), QImage::Format_RGB32);
        canvas.fill(unpainted);
        m_Frame->render(&canvas);
        const QRect left = TestSupport::PixelBounds(canvas, [unpainted](QRgb pixel) { return pixel == unpainted; });
        QVERIFY2(left.isNull(), qPrintable(QStringLiteral("unpainted within %1, %2, %3 x %4 of %5 x %6")
                                               .arg(left.x())
                                               .arg(left.y())
                                               .arg(left.width())
                                               .arg(left.height())
                                               .arg(canvas.width())
                                               .arg(canvas.height())));
    }

    void ticksWakeTheApplicationAndRunTheAfterOpenStepOnce()
    {
        FrameEventLog log;
        App()->installEventFilter(&log);
        RecordingImp* imp = recordingImp();
        m_Frame->m_JustOpened = 1;
        m_Frame->m_JustOpened = 1;
        QTRY_VERIFY_WITH_TIMEOUT(log.m_Wakeups >= 2, 2000);
        QTRY_COMPARE(imp->m_AfterOpens, 1);
        QVERIFY(TestSupport::staysTrueFor([&] { return imp->m_AfterOpens == 1; }, 700));
        QCOMPARE(log.m_AfterOpen, 1);
        App()->removeEventFilter(&log);
    }

    void opensThePendingDocument_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a folder") << QStringLiteral("Photos") << true;
        QTest::newRow("a missing path") << QStringLiteral("gone") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("the sample album missing") << QStringLiteral("Sample Book") << false;
        QTest::newRow("an album package") << QStringLiteral("Photos/brvdo.opf") << true;
    }

    void opensThePendingDocument()
    {
        QFETCH(QString, pending);
        QFETCH(bool, opens);
        const QString folder = PictureFolder();
        if (pending.endsWith(QLatin1String(".opf"))) {
            // The folder album saved as a package, by a window before this one.
            QVERIFY(m_Frame->OpenAlbum(folder));
            m_Frame->slotFileSave();
            QVERIFY(QFileInfo::exists(m_Dir->filePath(pending)));
            remakeWithSettings(QByteArray());
        }
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Dir->path()));
        App()->m_PendingDocument = pending;
        QEvent open(CustomEvent::OpenPendingDocument);
        QCoreApplication::sendEvent(m_Frame, &open);
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(m_Frame->m_CurrentFile.isEmpty(), !opens);
        if (opens) {
            const QFileInfo target(m_Dir->filePath(pending));
            QCOMPARE(QFileInfo(m_Frame->m_CurrentFile).canonicalFilePath(), target.canonicalFilePath());
            QCOMPARE(m_Frame->m_FolderAlbum, target.isDir() ? 1 : 0);
            QCOMPARE(m_Frame->m_JustOpened, 1);
            // Remembered as one opened from the menu is.
            const QStringList recent = m_Frame->m_pImp->m_UrlList;
            QCOMPARE(recent.size(), 1);
            QCOMPARE(QFileInfo(recent.first()).canonicalFilePath(), target.canonicalFilePath());
            QCOMPARE(recentLabels(), QStringList{"1. " + recent.first()});
        } else {
            QVERIFY(m_Frame->m_pImp->m_UrlList.isEmpty());
        }
    }

    void eachPendingOpenTakesTheTextHeldWhenItIsHandled()
    {
        // Two paths handed over before the window got to the first: both
        // events open the second, and the first never opens.
        const QString first = PictureFolder(QStringLiteral("First"));
        const QString second = PictureFolder(QStringLiteral("Second"));
        App()->m_PendingDocument = first;
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::OpenPendingDocument));
        App()->m_PendingDocument = second;
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::OpenPendingDocument));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCOMPARE(m_Frame->m_CurrentFile, second);
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList{second});

        // The one read later opens where the first had been.
        App()->m_PendingDocument = first;
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::OpenPendingDocument));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCOMPARE(m_Frame->m_CurrentFile, first);
    }

    void aNavigationEndRefreshesToolbarAndMenusAndOtherNumbersNothing()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        QAction* thumbnails = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Options-Thumbnails")));
        QVERIFY(thumbnails != nullptr);
        QVERIFY(thumbnails->isEnabled());
        CMacToolButton* select = m_Frame->m_ToolButtonList.value(15);
        QVERIFY(select != nullptr);
        QVERIFY(select->isEnabled());
        thumbnails->setEnabled(false);
        select->setEnabled(false);

        for (int number : {1000, 1114, 1203, 1205, 1206, 1208, 1300}) {
            QEvent other{QEvent::Type(number)};
            QCoreApplication::sendEvent(m_Frame, &other);
        }
        QVERIFY(!thumbnails->isEnabled());
        QVERIFY(!select->isEnabled());

        QEvent navigated(CustomEvent::NavigationEnded);
        QCoreApplication::sendEvent(m_Frame, &navigated);
        QVERIFY(thumbnails->isEnabled());
        QVERIFY(select->isEnabled());
    }

    void aPendingNewBookRunsTheNewBookCommandOnly()
    {
        TestSupport::prompter().answerShownForm<frmNewBook>([](frmNewBook& dialog) { dialog.btnCancel->click(); });
        App()->m_PendingDocument = QStringLiteral("New Book");
        QEvent open(CustomEvent::OpenPendingDocument);
        QCoreApplication::sendEvent(m_Frame, &open);
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QVERIFY(m_Frame->m_CurrentFile.isEmpty());
    }

    void opensAPathCarriedByItsEvent()
    {
        const QString folder = PictureFolder();
        QCoreApplication::postEvent(m_Frame, new CCustomEvent(CustomEvent::OpenDocumentPath, QString()));
        QCoreApplication::sendPostedEvents(m_Frame);
        QVERIFY(m_Frame->m_CurrentFile.isEmpty());
        QAction* refresh = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Options-Thumbnails")));
        QVERIFY(refresh != nullptr);
        QVERIFY(!refresh->isEnabled());
        QCoreApplication::postEvent(m_Frame, new CCustomEvent(CustomEvent::OpenDocumentPath, folder));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        // What the album makes possible is offered at once, not at the first
        // turn.
        QVERIFY(refresh->isEnabled());
    }

    void aPressOrAResizeStopsAutomaticFlipping_data()
    {
        QTest::addColumn<bool>("press");
        QTest::newRow("press") << true;
        QTest::newRow("resize") << false;
    }

    void aPressOrAResizeStopsAutomaticFlipping()
    {
        CMacToolButton* autoflip = m_Frame->m_ToolButtonList.value(14);
        m_Frame->m_AutoFlip = 1;
        autoflip->setToolButton(2);
        QFETCH(bool, press);
        if (press) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(m_Frame, &event);
        } else {
            QResizeEvent event(QSize(900, 700), QSize(800, 600));
            QCoreApplication::sendEvent(m_Frame, &event);
        }
        QCOMPARE(m_Frame->m_AutoFlip, 0);
        QCOMPARE(autoflip->m_State, 1);

        // Without automatic flipping a press changes nothing.
        QMouseEvent again(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_Frame, &again);
        QCOMPARE(m_Frame->m_AutoFlip, 0);
    }

    void readsTheRecentAlbumsInFileOrder()
    {
        remakeWithSettings("url2=/b.opf\r\nurl3=\r\nurl1=/a.opf\r\n");
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList({"/b.opf", "/a.opf"}));
        QCOMPARE(recentLabels(), QStringList({"1.  /b.opf", "2.  /a.opf"}));
    }

    void anOpenedAlbumComesToTheTopOfTheRecentAlbums()
    {
        // A fresh settings file: the first album opened is written there.
        const QString album = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(album));
        QCOMPARE(recentLabels(), QStringList{"1. " + album});
        const QByteArray settings = TestSupport::readFile(GetConfigFile());
        QVERIFY2(settings.contains("[Typed URLs]\r\nurl1=" + album.toUtf8() + "\r\n"), settings.constData());

        remakeWithSettings("url1=/a.opf\r\nurl2=/b.opf\r\nurl3=/c.opf\r\n");
        m_Frame->AddFileToMenuFileList(QStringLiteral("/c.opf"));
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList({"/c.opf", "/a.opf", "/b.opf"}));
        QCOMPARE(recentLabels(), QStringList({"1. /c.opf", "2. /a.opf", "3. /b.opf"}));
        QVERIFY(TestSupport::readFile(GetConfigFile()).contains("url1=/c.opf\r\nurl2=/a.opf\r\nurl3=/b.opf\r\n"));
    }

    void folderOpenAddsTheChosenFolderToTheRecentAlbums()
    {
        const QString album = PictureFolder();
        TestSupport::prompter().answerDirectory(album);
        m_Frame->slotFolderOpen();
        QCOMPARE(m_Frame->m_CurrentFile, album);
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList{album});
    }

    void aFullListDropsItsOldestEntry()
    {
        QByteArray lines;
        for (int i = 0; i < 10; ++i)
            lines += QStringLiteral("url%1=/p%2.opf\r\n").arg(i + 1).arg(i).toUtf8();
        remakeWithSettings(lines);
        m_Frame->AddFileToMenuFileList(QStringLiteral("/n.opf"));
        QStringList expected{QStringLiteral("/n.opf")};
        for (int i = 0; i < 9; ++i)
            expected << QStringLiteral("/p%1.opf").arg(i);
        QCOMPARE(m_Frame->m_pImp->m_UrlList, expected);
        QCOMPARE(recentLabels().first(), QStringLiteral("1. /n.opf"));
        QCOMPARE(recentLabels().last(), QStringLiteral("10. /p8.opf"));
        const QByteArray settings = TestSupport::readFile(GetConfigFile());
        QVERIFY(!settings.contains("/p9.opf"));
        QVERIFY(settings.contains("url10=/p8.opf"));
    }

    void aChosenEntryComesToTheTopEvenWhenItsAlbumIsGone()
    {
        remakeWithSettings("url1=/a.opf\r\nurl2=/b.opf\r\nurl3=/c.opf\r\nurl4=/d.opf\r\n");
        m_Frame->MenuAction(m_Frame->m_MenuFileList.value(2))->trigger();
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList({"/c.opf", "/a.opf", "/b.opf", "/d.opf"}));
        QCOMPARE(recentLabels().first(), QStringLiteral("1. /c.opf"));
    }

    void aPathTheSettingsCannotHoldAddsNoKeys()
    {
        m_Frame->AddFileToMenuFileList(QStringLiteral("/x;url9=/evil.opf"));
        m_Frame->AddFileToMenuFileList(QStringLiteral("/y\nurl8=/evil.opf"));
        m_Frame->AddFileToMenuFileList(QStringLiteral("/fine.opf"));
        const QByteArray settings = TestSupport::readFile(GetConfigFile());
        QVERIFY2(!settings.contains("evil"), settings.constData());
        QVERIFY(settings.contains("url1=/fine.opf"));

        // Read back, the list holds what could be kept, in its order.
        remakeWithSettings(settings.mid(settings.indexOf("\r\n") + 2));
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList{QStringLiteral("/fine.opf")});
    }

    // The recent albums keep a path holding "=" whole: written, then read
    // by a window made anew.
    void aRecentAlbumHoldingEqualsReadsBackWhole()
    {
        const QStringList added{QStringLiteral("/albums/first=second.opf"), QStringLiteral("/a==b/url1=x.opf"),
                                QStringLiteral("/albums/path2=/oldpath=.opf")};
        for (const QString& path : added)
            m_Frame->AddFileToMenuFileList(path);
        const QStringList recent{added.at(2), added.at(1), added.at(0)};
        QCOMPARE(m_Frame->m_pImp->m_UrlList, recent);
        QCOMPARE(TestSupport::readFile(GetConfigFile()),
                 QByteArray("[Typed URLs]\r\nurl1=/albums/path2=/oldpath=.opf\r\nurl2=/a==b/url1=x.opf\r\n"
                            "url3=/albums/first=second.opf\r\n"));

        delete m_Frame;
        m_Frame = new CMainFrame(App());
        mainFrame = m_Frame;
        QCOMPARE(m_Frame->m_pImp->m_UrlList, recent);
        QCOMPARE(recentLabels(),
                 QStringList({"1.  " + recent.at(0), "2.  " + recent.at(1), "3.  " + recent.at(2)}));
    }

    // An album named on the command line or by a second start that cannot be
    // opened is told with the system's reason; with nothing opened the start
    // dialog follows, and a folder named as a package is left as it was.
    void anAlbumThatCannotBeOpenedIsToldWithItsReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("received");
        QTest::newRow("missing") << "missing" << "No such file or directory" << false;
        QTest::newRow("FIFO") << "fifo" << "not a regular file" << false;
        QTest::newRow("device") << "device" << "not a regular file" << false;
        QTest::newRow("dangling link") << "dangling" << "No such file or directory" << false;
        QTest::newRow("link loop") << "loop" << "Too many levels of symbolic links" << false;
        QTest::newRow("folder named x.opf") << "folder" << "Is a directory" << false;
        QTest::newRow("second start, FIFO") << "fifo" << "not a regular file" << true;
        QTest::newRow("second start, folder named x.opf") << "folder" << "Is a directory" << true;
    }

    void anAlbumThatCannotBeOpenedIsToldWithItsReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, received);
        const QString path = UnopenableAlbum(m_Dir->path(), kind);
        QVERIFY(!path.isEmpty());
        const QStringList before = TreeOf(m_Dir->path());

        EndRequestCatcher ends;
        ModalDialogDriver<CSelectOpen> startDialog([](CSelectOpen* dialog) { dialog->reject(); });
        QCOMPARE(openDocEventHandler({CSystemEventChannel::EventId::OpenDocuments, {path}, received}), kEventNoError);

        const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().kind, CScriptedPrompter::Kind::Message);
        QVERIFY2(calls.first().text.startsWith(path) && calls.first().text.contains(reason),
                 qPrintable(calls.first().text));
        QVERIFY(m_Frame->m_CurrentFile.isEmpty());
        QVERIFY(m_Frame->m_pImp->m_UrlList.isEmpty());
        // The window shows nothing: the start dialog offers what to open, and
        // leaving it ends the program.
        QVERIFY(startDialog.seen());
        QTRY_COMPARE_WITH_TIMEOUT(ends.m_Count, 1, 5000);
        QCOMPARE(TreeOf(m_Dir->path()), before);
    }

    // Of several albums, each one that cannot be opened is told, those that
    // can open, and the window left with an album shows no start dialog.
    void ofSeveralAlbumsEachFailureIsToldAndTheOthersOpen_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("albumBefore");
        QTest::newRow("command line: bad, good, bad") << false << false;
        QTest::newRow("second start over an open album") << true << true;
    }

    void ofSeveralAlbumsEachFailureIsToldAndTheOthersOpen()
    {
        QFETCH(bool, received);
        QFETCH(bool, albumBefore);
        const QString before = PictureFolder(QStringLiteral("Before"));
        if (albumBefore) {
            QVERIFY(m_Frame->OpenAlbum(before));
            TestSupport::prompter().reset();
        }
        const QString fifo = UnopenableAlbum(m_Dir->path(), QStringLiteral("fifo"));
        const QString folder = UnopenableAlbum(m_Dir->path(), QStringLiteral("folder"));
        const QString good = albumBefore ? QString() : PictureFolder(QStringLiteral("Good"));
        const QStringList paths = albumBefore ? QStringList{fifo, folder} : QStringList{fifo, good, folder};

        EndRequestCatcher ends;
        ModalDialogDriver<CSelectOpen> startDialog([](CSelectOpen* dialog) { dialog->reject(); }, 2000);
        QCOMPARE(openDocEventHandler({CSystemEventChannel::EventId::OpenDocuments, paths, received}), kEventNoError);

        const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
        QCOMPARE(calls.size(), 2);
        QVERIFY2(calls.at(0).text.startsWith(fifo), qPrintable(calls.at(0).text));
        QVERIFY2(calls.at(1).text.startsWith(folder), qPrintable(calls.at(1).text));
        QCOMPARE(m_Frame->m_CurrentFile, albumBefore ? before : good);
        QVERIFY(!startDialog.seen());
        QCOMPARE(ends.m_Count, 0);
    }

    void aModifiedFolderAlbumIsSavedUnasked()
    {
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCOMPARE(m_Frame->windowTitle(), QCoreApplication::applicationName() + "  Folder : " + folder);
        m_Frame->setModified(true);
        QVERIFY(m_Frame->close());
        QVERIFY(QFileInfo::exists(folder + "/brvdo.opf"));
        QCOMPARE(TestSupport::readFile(folder + "/brvdo_opf_files/fileList.lst"), QByteArray("a.jpg\r\nb.jpg\r\n"));
        QCOMPARE(TestSupport::prompter().calls().size(), 0);
    }

    void theSavePromptSavesCancelsOrLetsGo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Save") << "Save" << true << true;
        QTest::newRow("Don't Save") << "Don't Save" << true << false;
        QTest::newRow("Cancel") << "Cancel" << false << false;
    }

    void theSavePromptSavesCancelsOrLetsGo()
    {
        QFETCH(QString, button);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        // A book: a folder album saved as a package of its own, opened.
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        QVERIFY(m_Frame->m_pContentProvider->SaveOpfFile(book, false));
        QVERIFY(m_Frame->OpenAlbum(book));
        const QByteArray before = TestSupport::readFile(book);
        QVERIFY(TestSupport::writeFile(book, before + "\n"));
        m_Frame->setModified(true);

        TestSupport::prompter().answerShownForm<frmPromptSave>([button](frmPromptSave& prompt) {
            for (QPushButton* candidate : prompt.findChildren<QPushButton*>()) {
                if (candidate->text() == button)
                    candidate->click();
            }
        });
        QCOMPARE(m_Frame->close(), closes);
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        // A written package is the album again, without the extra line.
        QCOMPARE(TestSupport::readFile(book) != before + "\n", written);
        QCOMPARE(m_Frame->isModified(), !closes);
    }

    void aFolderGetsItsCoverAndAModifiedAlbumIsAskedAboutFirst()
    {
        RecordingImp* imp = recordingImp();
        const QString first = PictureFolder(QStringLiteral("First"));
        QVERIFY(m_Frame->OpenAlbum(first));
        QVERIFY(QFileInfo::exists(first + "/brvdo_opf_files/_fdname.ptk"));

        // Cancelled: the new folder has its cover, the old album stays open.
        const QString second = PictureFolder(QStringLiteral("Second"));
        m_Frame->setModified(true);
        imp->m_Answer = 0;
        QVERIFY(!m_Frame->OpenAlbum(second));
        QCOMPARE(imp->m_Prompts, 1);
        QCOMPARE(m_Frame->m_CurrentFile, first);
        QVERIFY(QFileInfo::exists(second + "/brvdo_opf_files/_fdname.ptk"));

        imp->m_Answer = 1;
        QVERIFY(m_Frame->OpenAlbum(second));
        QCOMPARE(m_Frame->m_CurrentFile, second);
    }

    void aCancelledSavePromptKeepsTheWindowAndItsAlbum()
    {
        RecordingImp* imp = recordingImp();
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        m_Frame->setModified(true);
        imp->m_Answer = 0;
        QVERIFY(!m_Frame->close());
        QCOMPARE(imp->m_Prompts, 1);
        QCOMPARE(m_Frame->m_WindowState, -1);
        QVERIFY(m_Frame->m_pTimer->isActive());
        QVERIFY(!m_Frame->m_CurrentFile.isEmpty());

        imp->m_Answer = 1;
        QVERIFY(m_Frame->close());
        QCOMPARE(imp->m_Prompts, 2);
        QCOMPARE(m_Frame->m_WindowState, 3);
        QVERIFY(!m_Frame->m_pTimer->isActive());
    }

    void anUnmodifiedAlbumClosesWithoutAPrompt()
    {
        RecordingImp* imp = recordingImp();
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        QVERIFY(m_Frame->close());
        QCOMPARE(imp->m_Prompts, 0);
    }

    void aClosedWindowTakesNoMoreEventsButGoesWhenDeleted()
    {
        RecordingImp* imp = recordingImp();
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::CloseMainWindow));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCOMPARE(m_Frame->m_WindowState, 3);

        m_Frame->m_JustOpened = 0;
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::AfterOpen));
        QCoreApplication::postEvent(m_Frame, new QEvent(CustomEvent::NavigationEnded));
        QCoreApplication::sendPostedEvents(m_Frame);
        QCOMPARE(imp->m_AfterOpens, 0);

        QPointer<CMainFrame> frame = m_Frame;
        m_Frame->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frame.isNull());
        m_Frame = nullptr;
        mainFrame = nullptr;
    }

    // A window deleted without a close while a leaf turns (the way the
    // tests let it go): the leaf lands before the album goes, and its pages
    // go with the album.
    void aWindowDeletedDuringATurnLetsItsLeavesLandFirst_data()
    {
        QTest::addColumn<int>("intoTheTurnMs");
        QTest::addRow("just lifted") << 0;
        QTest::addRow("halfway") << 40;
    }
    void aWindowDeletedDuringATurnLetsItsLeavesLandFirst()
    {
        QFETCH(int, intoTheTurnMs);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Many"), 12)));
        SettleFacePages();
        m_Frame->setModified(false);
        CFlipAnimator& animator = m_Frame->m_FlipAnimator;
        QCOMPARE(m_Frame->m_pFlipView->FlipToPage(9, -1, false, false), 1);
        QTRY_VERIFY(animator.GetNumberFlips() > 0);
        QTest::qWait(intoTheTurnMs);

        QList<QPointer<CP>> facePages;
        {
            QMutexLocker left(&animator.m_LeftList.mutex());
            QMutexLocker right(&animator.m_RightList.mutex());
            for (const CThreadList* list : {&animator.m_LeftList, &animator.m_RightList}) {
                for (int i = 0; i < list->count(); ++i) {
                    const auto* flip = static_cast<const CFlip*>(list->at(i));
                    facePages << flip->m_pFront->m_Page << flip->m_pBack->m_Page;
                }
            }
        }
        QVERIFY(!facePages.isEmpty());

        delete m_Frame;
        m_Frame = new CMainFrame(App());
        mainFrame = m_Frame;
        QCoreApplication::processEvents();
        for (const QPointer<CP>& page : facePages)
            QVERIFY(page.isNull());
    }

    void aMusicThreadThatNeverEndsHoldsTheCloseOnlySoLong()
    {
        auto* music = new StuckMusic;
        QPointer<CAudioPlay> alive = music;
        music->start();
        m_Frame->m_pAudioPlay = music;
        QTest::ignoreMessage(QtWarningMsg, "CAudioPlay: the music thread did not end within 5000 ms of its stop; it "
                                           "is left to end by itself");
        QElapsedTimer closing;
        closing.start();
        QVERIFY(m_Frame->close());
        QVERIFY2(closing.elapsed() >= 4900 && closing.elapsed() < 8000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);

        // Left running, the thread goes once it ends.
        QVERIFY(!alive.isNull());
        music->m_Release.store(true);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 5000);
    }

    void closingEndsAnAnnotationEditFirst()
    {
        m_Frame->m_pAnnoTool->show();
        m_Frame->m_pAnnoEdit->show();
        QVERIFY(m_Frame->isAnnoEditable());
        QVERIFY(m_Frame->close());
        QVERIFY(!m_Frame->m_pAnnoTool->isVisible());
        QVERIFY(m_Frame->m_pAnnoEdit->isHidden());
    }
};

BREVADO_TEST_CLASS(TestMainFrame)

#include "tst_mainframe.moc"
