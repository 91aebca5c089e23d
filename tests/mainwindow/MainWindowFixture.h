#ifndef BREVADO_TESTS_MAINWINDOW_MAINWINDOWFIXTURE_H
#define BREVADO_TESTS_MAINWINDOW_MAINWINDOWFIXTURE_H

#include <memory>
#include <optional>

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/ConfigFile.h"
#include "app/Main.h"
#include "filecommands/frmNewBook.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMacToolButton.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "model/CContent.h"
#include "model/IContentUrl.h"
#include "document/CIndexOpf.h"
#include "mainwindow/CMainFrame.h"

// Page and view commands: while it lives, the page-item clipboard is one
// of the test's own (the program makes its own before the window).
class OwnPtkClipBoard
{
public:
    OwnPtkClipBoard() : m_Saved(g_pPtkClipBoard) { g_pPtkClipBoard = &m_ClipBoard; }
    ~OwnPtkClipBoard() { g_pPtkClipBoard = m_Saved; }
    OwnPtkClipBoard(const OwnPtkClipBoard&) = delete;
    OwnPtkClipBoard& operator=(const OwnPtkClipBoard&) = delete;

    CPtkClipBoard m_ClipBoard;

private:
    CPtkClipBoard* m_Saved;
};

// Counts the events of one type that reach the object it watches.
class WindowEventCounter : public QObject
{
public:
    WindowEventCounter(QObject* watched, QEvent::Type type) : m_Type(type) { watched->installEventFilter(this); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == m_Type)
            ++m_Count;
        return false;
    }

    QEvent::Type m_Type;
    int m_Count = 0;
};

// What the main window's tests share: a window made fresh for each test in
// the program's application object, a temporary folder, and folder albums of
// small pictures to open. A test class derives from it and calls the four
// steps from its own initTestCase, cleanupTestCase, init and cleanup.
class MainWindowFixture
{
public:
    static CApplication* App() { return qobject_cast<CApplication*>(QCoreApplication::instance()); }

    // A small JPEG at path, of one colour, its folder made first.
    static void WritePicture(const QString& path, Qt::GlobalColor colour = Qt::darkCyan)
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(picture.save(path, "JPG"));
    }

    // A small picture item, as a page editor makes one.
    static CImageItem* SmallPictureItem()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return new CImageItem(QRect(0, 0, 8, 8), picture, nullptr);
    }

    // A free-form page without items at path.
    static void WriteEmptyFreeFormPage(const QString& path)
    {
        QVERIFY(TestSupport::writeFile(path, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n"
                                             "</HEAD>\r\n<BODY>\r\n</BODY>\r\n</PTK>\r\n"));
    }

protected:
    // The window is closed and deleted by the tests without the program
    // ending.
    // The albums the window opens have pages of the program's page kinds.
    void SetUpCase()
    {
        m_QuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        RegisterPageKinds();
    }

    void TearDownCase()
    {
        UnRegisterPageFactory();
        QGuiApplication::setQuitOnLastWindowClosed(m_QuitOnLastWindowClosed);
    }

    // Each test starts without recent albums and with no prompts recorded.
    void SetUp()
    {
        QFile::remove(GetConfigFile());
        TestSupport::prompter().reset();
        m_Dir = std::make_unique<QTemporaryDir>();
        m_Frame = new CMainFrame(App());
        mainFrame = m_Frame;
    }

    void TearDown()
    {
        if (m_SavedDataHome) {
            qputenv("XDG_DATA_HOME", *m_SavedDataHome);
            m_SavedDataHome.reset();
        }
        delete m_Frame;
        m_Frame = nullptr;
        mainFrame = nullptr;
        m_Dir.reset();
    }

    // File > New Book through its dialog: the album "Trip" in folder (made
    // when missing). Whether the dialog was answered.
    bool MakeNewBook(const QString& folder)
    {
        bool seen = false;
        TestSupport::prompter().answerShownForm<frmNewBook>([folder, &seen](frmNewBook& dialog) {
            seen = true;
            dialog.txtBookName->setText(QStringLiteral("Trip"));
            dialog.SetLocation(folder);
            dialog.btnOk->click();
        });
        m_Frame->slotFileNew();
        return seen;
    }

    // The desktop's trash of this test lies in its temporary folder, under
    // "data/Trash", until the test ends.
    void UseOwnTrash()
    {
        m_SavedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_Dir->filePath(QStringLiteral("data"))));
    }

    // A folder album "Photos" of the files (pictures, or free-form pages for
    // names ending ".ptk"), open and not modified; the folder, empty when it
    // could not be opened.
    QString OpenPhotos(const QStringList& names)
    {
        const QString folder = m_Dir->filePath(QStringLiteral("Photos"));
        for (const QString& name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            if (name.endsWith(QLatin1String(".ptk")))
                WriteEmptyFreeFormPage(path);
            else
                WritePicture(path);
        }
        if (!m_Frame->OpenAlbum(folder))
            return QString();
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->setModified(false);
        return folder;
    }

    // The open album's page of the file, null when there is none.
    IContent* PageOf(const QString& file) const
    {
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        for (int i = 0; i < main->GetContentCount(); ++i) {
            if (UrlOf(main->GetContent(i)) == file)
                return main->GetContent(i);
        }
        return nullptr;
    }

    // A folder album of two pictures in the temporary folder; its path.
    QString PictureFolder(const QString& name = QStringLiteral("Photos"))
    {
        const QString folder = m_Dir->filePath(name);
        WritePicture(folder + QStringLiteral("/a.jpg"));
        WritePicture(folder + QStringLiteral("/b.jpg"));
        return folder;
    }

    // A folder of count pictures in the temporary folder, named in page
    // order (p00.jpg, p01.jpg, ...); its path.
    QString PictureFolder(const QString& name, int count)
    {
        const QString folder = m_Dir->filePath(name);
        for (int i = 0; i < count; ++i)
            WritePicture(folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        return folder;
    }

    // Lets the loads of the face pages end before a test works on them, so
    // that none replaces the items a test puts on. Once an earlier window's
    // close has ended the load threads nothing loads any more, and the queued
    // pages are taken out instead.
    void SettleFacePages()
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        const bool loading = scheduler->m_FirstThread != nullptr || scheduler->m_SecondThread != nullptr;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
            if (face == nullptr)
                continue;
            if (loading)
                QTRY_VERIFY(!scheduler->IsQueued(face->m_Page));
            else
                scheduler->DefinetlyDequeue(face->m_Page);
        }
        QCoreApplication::processEvents();
    }

    // The window shown at 1000 x 700 with the book at page p, its face pages
    // loaded, and no after-open step to come.
    void ShowBookAt(int p)
    {
        m_Frame->resize(1000, 700);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->m_pFlipView->ResetToPage(p);
        SettleFacePages();
    }

    // Waits until the load threads have read every page queued, the
    // neighbours read ahead included: a page read while a test lets the
    // pages go keeps what it read.
    void SettleLoads()
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        if (scheduler->m_FirstThread != nullptr || scheduler->m_SecondThread != nullptr)
            QTRY_COMPARE_WITH_TIMEOUT(scheduler->QueuedCount(), 0, TestSupport::kTimeoutMs);
        QCoreApplication::processEvents();
    }

    // Lets the rules alone decide: every menu item and toolbar button is
    // taken for one whose commands are offered.
    void OfferAllCommands()
    {
        for (QAction* entry : m_Frame->findChildren<QAction*>())
            CRepMenu::SetEntryCommands(entry, QStringList());
        for (CMacToolButton* button : m_Frame->m_ToolButtonList)
            CRepMenu::SetEntryCommands(button, QStringList());
    }

    std::unique_ptr<QTemporaryDir> m_Dir;
    CMainFrame* m_Frame = nullptr;

private:
    bool m_QuitOnLastWindowClosed = true;
    std::optional<QByteArray> m_SavedDataHome;
};

#endif
