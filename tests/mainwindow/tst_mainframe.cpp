#include "MainWindowFixture.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "document/CopfFileCP.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CCustomFlipview.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "model/OpfPackageFile.h"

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
        imp->m_Opened = m_Frame->m_pImp->m_Opened;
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
        QTest::newRow("a new album (not built yet)") << QStringLiteral("New Book") << false;
    }

    void opensThePendingDocument()
    {
        QFETCH(QString, pending);
        QFETCH(bool, opens);
        const QString folder = PictureFolder();
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Dir->path()));
        App()->m_PendingDocument = pending;
        QEvent open(CustomEvent::OpenPendingDocument);
        QCoreApplication::sendEvent(m_Frame, &open);
        QVERIFY(QDir::setCurrent(working));
        QCOMPARE(m_Frame->m_CurrentFile.isEmpty(), !opens);
        if (opens) {
            QCOMPARE(QFileInfo(m_Frame->m_CurrentFile).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
            QCOMPARE(m_Frame->m_FolderAlbum, 1);
            QCOMPARE(m_Frame->m_JustOpened, 1);
        }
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
