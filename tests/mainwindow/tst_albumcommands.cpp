#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/OddFiles.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "Kernel/CApplication.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/NamedFiles.h"
#include "annotation/RtfEditField.h"
#include "document/CFlipdoc.h"
#include "model/CAttributeItem.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "flipview/CPageWidget.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmPromptSave.h"
#include "ptkpage/CpwPtk.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/OpfPackageFile.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"
#include "settings/CMacAttributeSet.h"

namespace {

using TestSupport::readFile;

int albumPages(CMainFrame* frame)
{
    return frame->m_pOpf->GetMainContent()->GetContentCount();
}

// The bytes of every file below root, by path, leaving out the folder kept.
QMap<QString, QByteArray> filesBelow(const QString& root, const QString& kept)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(kept + QLatin1Char('/')))
            files.insert(path, readFile(path));
    }
    return files;
}

// While it lives no file can grow: a disk that takes nothing more.
class FullDisk : public TestSupport::FileSizeLimit
{
public:
    FullDisk() : FileSizeLimit(0) {}
};

} // namespace

// Making, opening and saving albums through the window's commands, with the
// dialogs answered as a user would.
class TestAlbumCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init() { SetUp(); }

    void cleanup() { TearDown(); }

    void aNewBookIsWrittenAtOnce()
    {
        // A location that does not exist yet is made for the album.
        const QString folder = m_Dir->filePath(QStringLiteral("P/Albums"));
        QVERIFY(MakeNewBook(folder));

        const QString book = folder + QStringLiteral("/Trip.opf");
        QVERIFY(QFileInfo(book).isFile());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Trip_opf_files/_fdname.ptk")));
        QCOMPARE(m_Frame->m_CurrentFile, book);
        QCOMPARE(m_Frame->m_FolderAlbum, 0);
        QCOMPARE(m_Frame->windowTitle(), QCoreApplication::applicationName() + "  Book : " + book);
        QCOMPARE(m_Frame->m_pImp->m_UrlList, QStringList{book});
        QVERIFY(readFile(GetConfigFile()).contains("url1=" + book.toUtf8()));
        // A new album gets no after-open step.
        QCOMPARE(m_Frame->m_JustOpened, 0);
        QVERIFY(!m_Frame->isModified());
    }

    // A new album starts from the stored defaults, read again for it.
    void aNewBookTakesTheStoredDefaults()
    {
        CMacAttributeSet defaults;
        CMacAttributeSet* const previous = std::exchange(s_DefaultAttributeSet, &defaults);
        defaults.Reset();
        QVERIFY(TestSupport::writeFile(GetConfigFile(), "[Options]\r\nflip_speed=1 70 100\r\n"
                                                        "book_binder=numrings: 3 ringtype: Gold\r\n"
                                                        "file_name=file_name yes fontcolor:-65536\r\n"));
        const bool made = MakeNewBook(m_Dir->path());
        s_DefaultAttributeSet = previous;
        QVERIFY(made);

        const CFlipdoc* view = m_Frame->View()->GetFlipdoc();
        QCOMPARE(view->m_FlipSpeed, 70);
        QVERIFY(view->m_BookBinder);
        QCOMPARE(view->m_BookBinder->m_RingCount, 3);
        QCOMPARE(view->m_BookBinder->m_RingType, QStringLiteral("Gold"));
        QCOMPARE(view->m_FileName->m_FontColor, int(0xFFFF0000u));
    }

    // An opened folder album starts from the settings file as it is when
    // opened, not as it was at the last reset.
    void aFolderAlbumTakesTheDefaultsOfItsOpening()
    {
        CMacAttributeSet defaults;
        CMacAttributeSet* const previous = std::exchange(s_DefaultAttributeSet, &defaults);
        defaults.Reset();
        const QString folder = m_Dir->filePath(QStringLiteral("Pictures"));
        WritePicture(folder + QStringLiteral("/one.jpg"));
        QVERIFY(TestSupport::writeFile(GetConfigFile(), "[Options]\r\nflip_speed=1 80 100\r\n"));
        const bool opened = m_Frame->m_pImp->impFolderOpen(false, folder, false);
        s_DefaultAttributeSet = previous;
        QVERIFY(opened);
        QCOMPARE(m_Frame->View()->GetFlipdoc()->m_FlipSpeed, 80);
    }

    void aMissingPathIsNamedAndChangesNothing()
    {
        const QString missing = m_Dir->filePath(QStringLiteral("gone.opf"));
        QVERIFY(!m_Frame->m_pImp->OpenExistedFile(0, missing));
        const CScriptedPrompter::Call call = TestSupport::prompter().lastCall();
        QCOMPARE(call.kind, CScriptedPrompter::Kind::Message);
        QCOMPARE(call.text, missing
                                + "does not exist.\nPlease check the path to make sure it was typed correctly."
                                  "\n(No such file or directory)");
        QVERIFY(m_Frame->m_CurrentFile.isEmpty());
    }

    void saveAsNamesAndCopiesAsChosen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("complete");
        QTest::newRow("a bare name, complete") << "Trip" << "Trip.opf" << true;
        QTest::newRow("links only") << "Trip" << "Trip.opf" << false;
        QTest::newRow("already .opf") << "My.Trip.opf" << "My.Trip.opf" << false;
        QTest::newRow("capitals") << "Trip.OPF" << "Trip.OPF" << false;
    }

    void saveAsNamesAndCopiesAsChosen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, complete);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        const QString target = m_Dir->filePath(QStringLiteral("Books"));
        QVERIFY(QDir().mkpath(target));
        TestSupport::prompter().answerFile(target + "/" + typed,
                                           complete ? QString() : QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();

        const QString book = target + "/" + saved;
        QVERIFY2(QFileInfo(book).isFile(), qPrintable(book));
        QVERIFY(!QFileInfo::exists(book + ".opf"));
        const QString companion = target + "/" + QFileInfo(saved).completeBaseName() + "_opf_files";
        QCOMPARE(QFileInfo::exists(companion + "/a.jpg"), complete);
        QCOMPARE(m_Frame->m_CurrentFile, book);
        QCOMPARE(m_Frame->m_pImp->m_UrlList.first(), book);

        // Read back, the album holds its pages.
        const int pages = albumPages(m_Frame);
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        QCOMPARE(albumPages(m_Frame), pages);
    }

    void saveAsRefusesAnEmptyOrHiddenName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << QString();
        QTest::newRow("hidden") << ".Trip";
    }

    void saveAsRefusesAnEmptyOrHiddenName()
    {
        QFETCH(QString, answer);
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        const QStringList before = QDir(m_Dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        TestSupport::prompter().answerFile(answer.isEmpty() ? QString() : m_Dir->filePath(answer));
        m_Frame->slotFileSaveAs();
        QCOMPARE(QDir(m_Dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
        QCOMPARE(m_Frame->m_CurrentFile, folder);
    }

    void anUnreadablePackageLeavesTheOldAlbumOpen()
    {
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        const int pages = albumPages(m_Frame);
        const QString broken = m_Dir->filePath(QStringLiteral("broken.opf"));
        QVERIFY(TestSupport::writeFile(broken, "<package>not closed"));

        QVERIFY(!m_Frame->m_pImp->OpenExistedFile(0, broken));
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        QCOMPARE(albumPages(m_Frame), pages);
        // Saving now writes the album it shows, where it belongs, and leaves
        // the unreadable file alone.
        m_Frame->slotFileSave();
        QCOMPARE(readFile(broken), QByteArray("<package>not closed"));
        QVERIFY(QFileInfo::exists(folder + "/brvdo.opf"));
    }

    // A package of the largest size is read with the window answering: the
    // File menu opens within 200 ms while the package is read, and the album
    // opens whole afterwards. Read in one piece it held the window for
    // seconds.
    void aPackageOfTheLargestSizeIsReadWithTheWindowAnswering()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        const int pages = albumPages(m_Frame);
        const QString book = m_Dir->filePath(QStringLiteral("Large.opf"));
        TestSupport::prompter().answerFile(book, QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();
        QByteArray text = readFile(book);
        QVERIFY(!text.isEmpty());
        // Padded to the cap by an element of the metadata that the reader
        // passes over.
        const QByteArray pad = "<pad value=\"\"/>\r\n";
        const qsizetype at = text.indexOf('>', text.indexOf("<metadata")) + 1;
        QVERIFY(at > 0);
        text.insert(at, QByteArray(pad).insert(12, QByteArray(kPackageCap - text.size() - pad.size(), 'x')));
        QVERIFY(TestSupport::writeFile(book, text));
        QCOMPARE(QFileInfo(book).size(), kPackageCap);

        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame));
        QAction* file = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("File")));
        QVERIFY(file != nullptr && file->menu() != nullptr);
        QElapsedTimer clock;
        qint64 asked = -1;
        qint64 opened = -1;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (asked < 0) {
                asked = clock.elapsed();
                m_Frame->menuBar()->setActiveAction(file);
            } else if (opened < 0 && file->menu()->isVisible()) {
                opened = clock.elapsed();
                file->menu()->hide();
            }
        });
        clock.start();
        watch.start();
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        const qint64 took = clock.elapsed();
        watch.stop();
        const QByteArray figures = QStringLiteral("read in %1 ms, menu asked for at %2 ms, open at %3 ms")
                                       .arg(took)
                                       .arg(asked)
                                       .arg(opened)
                                       .toUtf8();
        QVERIFY2(asked >= 0 && opened >= 0 && opened - asked <= 200, figures.constData());
        QCOMPARE(m_Frame->m_CurrentFile, book);
        QCOMPARE(albumPages(m_Frame), pages);
    }

    // An album whose page files are a FIFO, a link to /dev/zero and a picture
    // page that is a FIFO, and whose page names a FIFO as its picture, opens;
    // each of those pages shows as a missing page or picture, and the window
    // answers within a second all the while.
    void anAlbumOfFifosAndDevicesOpensAndAnswers()
    {
        using TestSupport::OddFile;
        const QString folder = m_Dir->filePath(QStringLiteral("Odd"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(TestSupport::makeOddFile(folder + QStringLiteral("/fifo.ptk"), OddFile::Fifo));
        QVERIFY(TestSupport::makeOddFile(folder + QStringLiteral("/zero.ptk"), OddFile::ZeroLink));
        QVERIFY(TestSupport::makeOddFile(folder + QStringLiteral("/fifo.jpg"), OddFile::Fifo));
        QVERIFY(TestSupport::makeOddFile(folder + QStringLiteral("/src.jpg"), OddFile::Fifo));
        QVERIFY(TestSupport::writeFile(
            folder + QStringLiteral("/page.ptk"),
            "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n</HEAD>\r\n<BODY>\r\n"
            "<IMG STYLE=\"top:10;left:20;width:400;height:300\" SRC=\"src.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        const QStringList pages = {QStringLiteral("fifo.ptk"), QStringLiteral("zero.ptk"), QStringLiteral("fifo.jpg"),
                                   QStringLiteral("page.ptk")};
        QByteArray manifest;
        QByteArray spine;
        for (int i = 0; i < pages.size(); ++i) {
            manifest += "<item id=\"p" + QByteArray::number(i) + "\" href=\"" + pages.at(i).toUtf8()
                + "\" media-type=\"application/x-ptk\"/>\r\n";
            spine += "<itemref idref=\"p" + QByteArray::number(i) + "\"/>\r\n";
        }
        const QString package = folder + QStringLiteral("/Odd.opf");
        QVERIFY(TestSupport::writeFile(package, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<package>\r\n"
                                                "<metadata><x-metadata/></metadata>\r\n<manifest>\r\n"
                                                    + manifest + "</manifest>\r\n<spine>\r\n" + spine
                                                    + "</spine>\r\n</package>\r\n"));
        // Should anything still open one of the FIFOs, it is let go after
        // 5 s, and the times below fail the test.
        TestSupport::FifoWatchdog watchdog(folder);

        // The window answers when a timer of 0 ms fires within a second.
        const auto answers = [] {
            QElapsedTimer clock;
            clock.start();
            bool fired = false;
            QTimer::singleShot(0, [&fired] { fired = true; });
            while (!fired && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return fired && clock.elapsed() < 1000;
        };
        QElapsedTimer clock;
        clock.start();
        QVERIFY(m_Frame->OpenAlbum(package));
        QVERIFY(answers());
        CCustomFlipview* view = m_Frame->m_pFlipView;
        QStringList invalid;
        QStringList shown;
        // Notes the free-form pages on the faces. On a busy machine a spread
        // may still be coming up when its faces are looked at, so the pages
        // are visited again below until every one has been seen.
        const auto noteFaces = [&] {
            for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()}) {
                auto* page = qobject_cast<CpwPtk*>(face);
                if (page == nullptr || page->Content() == nullptr)
                    continue;
                const QString name = QFileInfo(UrlOf(page->Content())).fileName();
                if (shown.contains(name))
                    continue;
                shown << name;
                if (page->m_InvalidPage)
                    invalid << name;
                if (name == QLatin1String("page.ptk")) {
                    // Its picture is the error picture, as for a missing file.
                    QCOMPARE(page->ItemCount(), 1);
                    QVERIFY(!static_cast<CImageItem*>(page->Item(0))->m_Picture.isNull());
                }
            }
        };
        for (int i = 0; i < view->m_PageCount; ++i) {
            view->ResetToPage(i);
            SettleFacePages();
            QVERIFY(answers());
            noteFaces();
        }
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
        const auto everyPageShown = [&] {
            for (int i = 0; i < view->m_PageCount; ++i) {
                view->ResetToPage(i);
                SettleFacePages();
                noteFaces();
            }
            for (const QString& page : pages) {
                if (!shown.contains(page))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(everyPageShown(), 20000);
        QVERIFY(!watchdog.Freed());
        invalid.sort();
        QCOMPARE(invalid,
                 QStringList({QStringLiteral("fifo.jpg"), QStringLiteral("fifo.ptk"), QStringLiteral("zero.ptk")}));
    }

    void aBookThatCannotBeWrittenStaysOpenAndModified_data()
    {
        QTest::addColumn<QString>("next"); // what is opened in its place; empty: the window closes
        QTest::newRow("close") << QString();
        QTest::newRow("open a folder album") << QStringLiteral("Other");
        QTest::newRow("open a book") << QStringLiteral("Other.opf");
    }

    void aBookThatCannotBeWrittenStaysOpenAndModified()
    {
        QFETCH(QString, next);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        TestSupport::prompter().answerFile(book, QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        const QByteArray written = readFile(book);
        m_Frame->setModified(true);
        const QString other = next.isEmpty() ? QString() : m_Dir->filePath(next);
        if (next.endsWith(QLatin1String(".opf")))
            QVERIFY(QFile::copy(book, other));
        else if (!next.isEmpty())
            PictureFolder(next);

        // The save in the prompt fails.
        TestSupport::prompter().answerShownForm<frmPromptSave>([](frmPromptSave& prompt) { prompt.btnSave->click(); });
        const qsizetype callsBefore = TestSupport::prompter().calls().size();
        bool done = false;
        {
            FullDisk disk;
            QVERIFY(disk.m_Set);
            done = other.isEmpty() ? m_Frame->close() : m_Frame->OpenAlbum(other);
        }

        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QVERIFY(!done);
        QCOMPARE(m_Frame->m_CurrentFile, book);
        QVERIFY(m_Frame->isModified());
        QCOMPARE(readFile(book), written);
        // After the prompt, told once, by the writer, with the system's reason.
        QList<CScriptedPrompter::Call> told = TestSupport::prompter().calls().mid(callsBefore);
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.takeFirst().kind, CScriptedPrompter::Kind::Form);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().title, QStringLiteral("Critical Error"));
        QCOMPARE(told.first().text,
                 QStringLiteral("Cannot open file %1\n(%2)").arg(book, QString::fromLocal8Bit(std::strerror(EFBIG))));
    }

    // A Save As (Complete) that cannot write the album tells its failure
    // alone, with the system's reason: no word of files referred to where
    // they are, for no album refers to them. The open album stays as it was.
    void aFailedCompleteSaveAsTellsOnlyItsFailure_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("error");
        QTest::newRow("the folder cannot be written") << "locked" << EACCES;
        QTest::newRow("the disk is full") << "full" << EFBIG;
        QTest::newRow("the disk fills up while the album is written") << "filling" << EFBIG;
        QTest::newRow("a path under a regular file") << "file" << ENOTDIR;
        QTest::newRow("a link loop") << "loop" << ELOOP;
    }

    void aFailedCompleteSaveAsTellsOnlyItsFailure()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, error);
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        const QString target = m_Dir->filePath(QStringLiteral("Books"));
        if (obstacle == QLatin1String("file"))
            QVERIFY(TestSupport::writeFile(target, "a file where the folder goes"));
        else if (obstacle == QLatin1String("loop"))
            QVERIFY(QFile::link(target, target));
        else
            QVERIFY(QDir().mkpath(target));
        const QString book = target + QStringLiteral("/Trip.opf");
        TestSupport::prompter().answerFile(book);
        // The save dialog is the first call of the command.
        const qsizetype callsBefore = TestSupport::prompter().calls().size() + 1;
        const QByteArray targetName = QFile::encodeName(target);
        if (obstacle == QLatin1String("locked")) {
            QVERIFY(::chmod(targetName.constData(), 0555) == 0);
            if (::access(targetName.constData(), W_OK) == 0) {
                ::chmod(targetName.constData(), 0755);
                QSKIP("root writes into every folder here: run the suite without its override capabilities");
            }
            m_Frame->slotFileSaveAs();
            ::chmod(targetName.constData(), 0755);
        } else if (obstacle == QLatin1String("full") || obstacle == QLatin1String("filling")) {
            // Filling: room for the start of the package only.
            TestSupport::FileSizeLimit disk(obstacle == QLatin1String("full") ? 0 : 100);
            QVERIFY(disk.m_Set);
            m_Frame->slotFileSaveAs();
        } else {
            m_Frame->slotFileSaveAs();
        }

        QVERIFY(!QFileInfo::exists(book));
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        const QList<CScriptedPrompter::Call> told = TestSupport::prompter().calls().mid(callsBefore);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().title, QStringLiteral("Critical Error"));
        QCOMPARE(told.first().text, QStringLiteral("Cannot open file %1\n(%2)")
                                        .arg(book, QString::fromLocal8Bit(std::strerror(error))));
    }

    void aFolderAlbumListsItsPagesRelativeToItsFolder()
    {
        const QString folder = PictureFolder(QStringLiteral("Trip"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        WritePicture(folder + QStringLiteral("/sub/b.png"));
        const QString elsewhere = m_Dir->filePath(QStringLiteral("Q/c.jpg"));
        WritePicture(elsewhere);
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        for (const QString& page : {folder + QStringLiteral("/sub/b.png"), elsewhere})
            m_Frame->m_pOpf->Guarded_AddContent(0, main, main->GetContentCount(), page,
                                                QStringLiteral("application/x-ptk"), QString(), QString());
        m_Frame->slotFileSave();
        QCOMPARE(readFile(folder + QStringLiteral("/brvdo_opf_files/fileList.lst")),
                 "a.jpg\r\nb.jpg\r\nsub/b.png\r\n" + elsewhere.toUtf8() + "\r\n");
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/brvdo.opf")));
    }

    void theOpenFolderAlbumsFolderGoesAndTheAlbumStaysOne()
    {
        QTemporaryDir data(TestSupport::homeFolder() + QStringLiteral("/data-XXXXXX"));
        QVERIFY(data.isValid());
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        const int pages = albumPages(m_Frame);
        CScriptedPrompter& prompter = TestSupport::prompter();
        prompter.answerDirectory(folder);
        prompter.answerButton(QStringLiteral("Yes"));
        m_Frame->slotFolderDelete();
        qputenv("XDG_DATA_HOME", savedData);

        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("Trash/files/Photos/a.jpg"))));
        QCOMPARE(m_Frame->m_CurrentFile, folder);
        QCOMPARE(albumPages(m_Frame), pages);

        // Saved, it stays a folder album: nothing is written in the folder's
        // place, and the user learns why.
        m_Frame->setModified(true);
        prompter.reset();
        m_Frame->slotFileSave();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(m_Frame->m_FolderAlbum, 1);
        QCOMPARE(prompter.calls().size(), 1);
        QVERIFY(prompter.lastCall().text.contains(folder));
        QVERIFY(prompter.lastCall().text.contains(QStringLiteral("no longer exists")));

        // The save step at the close offers no book's save prompt either.
        prompter.reset();
        prompter.answerShownForm<frmPromptSave>([](frmPromptSave& prompt) { prompt.btnSave->click(); });
        QVERIFY(m_Frame->close());
        QVERIFY(prompter.hasPendingAnswers());
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(prompter.calls().size(), 1);
        QVERIFY(prompter.lastCall().text.contains(folder));
        prompter.reset();
    }

    void openChangeSaveReopen()
    {
        // A book made from a folder album, changed, saved and opened again.
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        TestSupport::prompter().answerFile(book, QStringLiteral("Links only(*.opf file)"));
        m_Frame->slotFileSaveAs();
        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        const int pages = albumPages(m_Frame);

        const QString extra = m_Dir->filePath(QStringLiteral("extra.jpg"));
        WritePicture(extra);
        m_Frame->m_pOpf->Guarded_AddContent(0, m_Frame->m_pOpf->GetMainContent(), pages, extra,
                                            QStringLiteral("application/x-ptk"), QString(), QString());
        m_Frame->setModified(true);
        m_Frame->slotFileSave();
        QVERIFY(!m_Frame->isModified());

        QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, book));
        QCOMPARE(albumPages(m_Frame), pages + 1);
    }

    // The album the caption names is the one edited: an annotation typed on
    // its cover and saved goes into its own cover page, and no file outside
    // its folder changes. Its package, before and after, names no file by a
    // path into the folder it was made in: its own files are stored
    // relative to it. Copied, a saved album used to go on writing into the
    // original's files; after Save As (Complete) the album went on working
    // on the old album's files.
    void editsStayInTheAlbumNamed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a folder album saved, its package saved again, the folder copied") << "folder copied";
        QTest::newRow("a book saved twice, its folder copied") << "book copied";
        QTest::newRow("Save As (Complete)") << "save as";
    }

    void editsStayInTheAlbumNamed()
    {
        QFETCH(QString, how);
        const OwnPtkClipBoard clipBoard;
        const QString photos = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(photos));
        const QString books = m_Dir->filePath(QStringLiteral("Books"));
        const QString copied = m_Dir->filePath(QStringLiteral("Copy"));
        QString folder;  // the folder of the album that is edited
        QString package; // its package
        QString cover;   // its cover page, relative to its folder
        if (how == QLatin1String("folder copied")) {
            m_Frame->slotFileSave();
            QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, photos + QStringLiteral("/brvdo.opf")));
            m_Frame->slotFileSave();
            QVERIFY(TestSupport::copyTree(photos, copied));
            folder = copied;
            package = copied + QStringLiteral("/brvdo.opf");
            cover = QStringLiteral("brvdo_opf_files/_fdname.ptk");
            QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, package));
        } else {
            QVERIFY(QDir().mkpath(books));
            TestSupport::prompter().answerFile(books + QStringLiteral("/Trip.opf"));
            ShowBookAt(2);
            m_Frame->slotFileSaveAs();
            // The copy shows where the album was.
            QCOMPARE(int(m_Frame->m_pFlipView->m_PresentedRightPage), 2);
            folder = books;
            package = books + QStringLiteral("/Trip.opf");
            cover = QStringLiteral("Trip_opf_files/_fdname.ptk");
            if (how == QLatin1String("book copied")) {
                m_Frame->slotFileSave();
                m_Frame->slotFileSave();
                QVERIFY(TestSupport::copyTree(books, copied));
                folder = copied;
                package = copied + QStringLiteral("/Trip.opf");
                QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, package));
            }
        }
        QCOMPARE(m_Frame->m_CurrentFile, package);
        QCOMPARE(m_Frame->windowTitle(), QCoreApplication::applicationName() + "  Book : " + package);
        const auto storesOwnFiles = [&](const QByteArray& text) {
            return text.contains("href = \"" + cover.toUtf8() + "\"")
                   && !text.contains(QFile::encodeName(m_Dir->path()));
        };
        QVERIFY2(storesOwnFiles(readFile(package)), readFile(package).constData());
        IContent* main = m_Frame->m_pOpf->GetMainContent();
        QCOMPARE(main->GetContentCount(), 2);
        for (int i = 0; i < main->GetContentCount(); ++i)
            QVERIFY2(UrlOf(main->GetContent(i)).startsWith(folder + QLatin1Char('/')),
                     qPrintable(UrlOf(main->GetContent(i))));
        if (how == QLatin1String("save as")) {
            // The backgrounds were copied with the album, and it shows the
            // copies.
            const CFlipdoc* settings = m_Frame->View()->GetFlipdoc();
            int pictures = 0;
            for (const CBackground* background : {settings->m_PageBackgnd, settings->m_BookBackgnd,
                                                  settings->m_CenterfoldPageBackgnd, settings->m_RightPageBackgnd}) {
                if (background->m_PicturePath.isEmpty())
                    continue;
                ++pictures;
                QVERIFY2(background->m_PicturePath.startsWith(folder + QLatin1Char('/')),
                         qPrintable(background->m_PicturePath));
            }
            QVERIFY(pictures > 0);
        }
        const QMap<QString, QByteArray> others = filesBelow(m_Dir->path(), folder);
        QVERIFY(others.size() > 2);

        ShowBookAt(0);
        auto* page = qobject_cast<CpwPtk*>(m_Frame->m_pFlipView->RightFacePageWidget());
        QVERIFY(page != nullptr);
        QCOMPARE(page->ContentUrl(), folder + QLatin1Char('/') + cover);
        m_Frame->slotEditRightPageAnnotation();
        QTest::keyClicks(m_Frame->m_pAnnoEdit, QStringLiteral("Zebra"));
        m_Frame->setModified(true);
        m_Frame->slotFileSave();

        QVERIFY2(readFile(folder + QLatin1Char('/') + cover).contains("Zebra"),
                 readFile(folder + QLatin1Char('/') + cover).constData());
        QVERIFY2(storesOwnFiles(readFile(package)), readFile(package).constData());
        QVERIFY(filesBelow(m_Dir->path(), folder) == others);
    }

    // A Save As (Complete) whose copy had to leave out a file it cannot name
    // keeps the album that holds every file open, under its own name and
    // unsaved; the copy is written all the same.
    void aCompleteSaveAsWithoutSomeFilesKeepsTheAlbum()
    {
        const QString photos = PictureFolder();
        WritePicture(photos + QStringLiteral("/back\\slash.jpg"));
        QVERIFY(m_Frame->OpenAlbum(photos));
        QCOMPARE(albumPages(m_Frame), 3);
        const QString book = m_Dir->filePath(QStringLiteral("Trip.opf"));
        TestSupport::prompter().answerFile(book);
        m_Frame->slotFileSaveAs();

        QVERIFY(QFileInfo::exists(book));
        QVERIFY(TestSupport::prompter().lastCall().text.contains(QStringLiteral("left out")));
        QCOMPARE(m_Frame->m_CurrentFile, photos);
        QCOMPARE(m_Frame->windowTitle(), QCoreApplication::applicationName() + "  Folder : " + photos);
        QVERIFY(m_Frame->isModified());
        QCOMPARE(albumPages(m_Frame), 3);
        QVERIFY(UrlOf(m_Frame->m_pOpf->GetMainContent()->GetContent(0)).startsWith(photos + QLatin1Char('/')));
    }

    // File > Save writes the free-form page open on the face of the book:
    // an item moved, a box added and its text still open in the annotation
    // editor are on disk when the save returns, the page still open.
    void saveWritesTheFacePage_data()
    {
        QTest::addColumn<bool>("book");
        QTest::newRow("book") << true;
        QTest::newRow("folder album") << false;
    }

    void saveWritesTheFacePage()
    {
        QFETCH(bool, book);
        const OwnPtkClipBoard clipBoard;
        const QString folder = m_Dir->filePath(QStringLiteral("Photos"));
        const QString pageFile = folder + QStringLiteral("/a.ptk");
        WritePicture(folder + QStringLiteral("/pic.jpg"));
        WritePicture(folder + QStringLiteral("/b.jpg"));
        QVERIFY(TestSupport::writeFile(pageFile, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n"
                                                 "{width:400;height:300}\r\n</HEAD>\r\n<BODY>\r\n"
                                                 "<IMG STYLE=\"top:10;left:10;width:64;height:48\" "
                                                 "SRC=\"pic.jpg\">\r\n\r\n</BODY>\r\n</PTK>\r\n"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        if (book) {
            const QString bookFile = m_Dir->filePath(QStringLiteral("Trip.opf"));
            TestSupport::prompter().answerFile(bookFile, QStringLiteral("Links only(*.opf file)"));
            m_Frame->slotFileSaveAs();
            QVERIFY(m_Frame->m_pImp->OpenExistedFile(0, bookFile));
        }
        ShowBookAt(3);
        auto* page = qobject_cast<CpwPtk*>(m_Frame->m_pFlipView->LeftFacePageWidget());
        QVERIFY(page != nullptr);
        QCOMPARE(page->ContentUrl(), pageFile);
        auto* editor = qobject_cast<CPtkPgWidget*>(page->m_OnScreen.data());
        QVERIFY(editor != nullptr);
        if (page->ItemCount() == 0) {
            // No load thread left to read it (an earlier window's close
            // ended them): read here, as the load thread does.
            page->m_Page->SynBeforeThreadedLoad();
            page->m_Page->ThreadedLoad(nullptr);
            page->m_Page->SynAfterThreadedLoad();
        }
        QCOMPARE(page->ItemCount(), 1);
        const QByteArray before = readFile(pageFile);

        // The picture is moved with the mouse, a box is added and typed
        // into; the edit stays open.
        m_Frame->m_SelectObjects = 1;
        const QRect shown = page->Item(0)->m_CurrentBound;
        const QPoint grab = shown.center();
        const auto send = [editor](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), editor->mapToGlobal(QPointF(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &event);
        };
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab + QPoint(40, 30), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::NoButton);
        const QRect moved = page->Item(0)->m_CurrentBound;
        QCOMPARE(moved.topLeft(), shown.topLeft() + QPoint(40, 30));
        m_Frame->slotEditLeftPageAnnotation();
        QCOMPARE(page->ItemCount(), 2);
        QTest::keyClicks(m_Frame->m_pAnnoEdit, QStringLiteral("Zebra"));
        QVERIFY(m_Frame->isAnnoEditable());
        m_Frame->setModified(true);

        m_Frame->slotFileSave();

        const QByteArray after = readFile(pageFile);
        QVERIFY(after != before);
        QVERIFY2(after.contains("<DIV"), after.constData());
        QVERIFY2(after.contains("Zebra"), after.constData());
        // The file keeps the page's own coordinates.
        const QRect stored = page->Item(0)->m_PageBound;
        QVERIFY(stored.topLeft() != QPoint(10, 10));
        const QByteArray box = QStringLiteral("top:%1;left:%2;").arg(stored.top()).arg(stored.left()).toUtf8();
        QVERIFY2(after.contains(box), after.constData());
        // The page is still the one on the face.
        QCOMPARE(m_Frame->m_pFlipView->LeftFacePageWidget(), page);
    }
};

BREVADO_TEST_CLASS(TestAlbumCommands)

#include "tst_albumcommands.moc"
