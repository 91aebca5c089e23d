/*
 * Tests how an open album is handed to the CD-making program: which target each mode settles on,
 * which bytes the program receives, and what becomes of the window, the music and the work folder.
 * The target, package name and argument text are tested on their own first, then ExportAlbumCD
 * runs them together, once against a real child process and otherwise against a launcher that
 * records starts. State reaching beyond one test, such as PATH, the launcher, the trash location
 * and the work folder, has to be put back, partly by the tests and partly by cleanup(). The window
 * and the temporary folder come from the fixture, fresh for every data row.
 */
#include "MainWindowFixture.h"
#include "testsupport/RecordingLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "Kernel/SystemEvents.h"
#include "Kernel/platform/CSystemEventChannel.h"
#include "document/CFlipdoc.h"
#include "filecommands/CMainFrameImp.h"
#include "mainwindow/AlbumCD.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/frmCreateAlbumCD.h"
#include "model/CAttributeItem.h"

// Test data columns need a type known to Qt's metatype system; targetChoice has a column holding a
// list of these kinds.
Q_DECLARE_METATYPE(CScriptedPrompter::Kind)

namespace {

// The separators of the argument text, as bytes.
const QByteArray S("\x9d");
// Closes one field and opens the next. Each field stands between two 0x9d bytes with a space
// between fields, so "0:1" followed by "7 " reads 9d "0:1" 9d 20 9d "7 " 9d; the blank after the 7
// belongs to the field itself.
const QByteArray Between("\x9d \x9d");

// PATH for the test's run, put back when it goes.
class PathForTest
{
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    explicit PathForTest(const QString& path) : m_Saved(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(path)); }
    ~PathForTest() { qputenv("PATH", m_Saved); }
    // A copy would put PATH back a second time, at the end of its own life.
    PathForTest(const PathForTest&) = delete;
    PathForTest& operator=(const PathForTest&) = delete;

private:
    QByteArray m_Saved;
};

} // namespace

// The album CD hand-over: the target of each mode, the package copy and the
// argument text, and the round trip through a stand-in of the CD-making
// program that writes down the bytes it was given and answers
// "showmaximized" over the program's own socket.
class TestAlbumCD : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Lies under the program's temporary folder and not under m_Dir, so it does not vanish with
    // the test's own folder; cleanup() has to remove it.
    QString WorkFolder() const { return GetTemporaryDir() + QStringLiteral("/Discwright"); }

    // A folder album "Photos" of two pictures, its music switched on (with no
    // music to play) and its modified flag as given.
    QString OpenAlbumWithMusic(bool modified)
    {
        const QString folder = OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        if (folder.isEmpty())
            return folder;
        // The flag is set last: OpenPhotos() leaves the album unmodified, and whatever switching
        // the music on does to the flag is overridden by the value asked for.
        m_Frame->BookDocument()->m_Miscellaneous->m_BackgroundMusic = true;
        m_Frame->setModified(modified);
        return folder;
    }

    bool MusicOn() const { return m_Frame->AlbumMusicOn(); }

    // The folder holding the stand-in "discwright", built beside the tests.
    static QString StandInFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/standin"); }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    // Qt Test calls this before each data row, not once per test function, so rows share neither a
    // window nor a folder.
    void init() { SetUp(); }

    void cleanup()
    {
        // Done here and not in the tests because Qt Test also calls cleanup() after a failed check
        // has left a test early. Null means that the test replaced no launcher.
        if (m_PreviousLauncher != nullptr) {
            SetLauncher(m_PreviousLauncher);
            m_PreviousLauncher = nullptr;
        }
        QDir(WorkFolder()).removeRecursively();
        TearDown();
    }

    // The mode is "7 " in every row; the rows vary the other three fields and spell out the
    // resulting bytes.
    void argumentText_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("cdPath");
        QTest::addColumn<QString>("packagePath");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("mode 7") << QStringLiteral("0:4242") << QStringLiteral("/C")
                                << QStringLiteral("/t/Discwright/Trip.opf")
                                << S + "0:4242" + Between + "7 " + Between + "/C" + Between + "/t/Discwright/Trip.opf" + S;
        // Empty fields keep their separators, so the count of fields stays the same. Without a
        // serial the text starts 9d 9d 20 9d, and without a package it ends 9d 20 9d 9d.
        QTest::newRow("no serial") << QString() << QStringLiteral("/C") << QString()
                                   << S + Between + "7 " + Between + "/C" + Between + S;
        // The literal is split after \xe9 because a hex escape takes in every hex digit that
        // follows, and the "d" of "dia" is one.
        QTest::newRow("Latin-1 letter, one byte")
            << QStringLiteral("0:1") << QStringLiteral("/m\u00e9dia") << QStringLiteral("/p")
            << S + "0:1" + Between + "7 " + Between + QByteArray("/m\xe9" "dia") + Between + "/p" + S;
        // The second character, U+1F4F7, takes two UTF-16 units in a QString but must still give a
        // single question mark, so a conversion unit by unit would fail this row.
        QTest::newRow("beyond Latin-1, a question mark each")
            << QStringLiteral("0:1") << (QStringLiteral("/\u5199/") + QString::fromUcs4(U"\U0001F4F7"))
            << QStringLiteral("/p") << S + "0:1" + Between + "7 " + Between + "/?/?" + Between + "/p" + S;
    }

    void argumentText()
    {
        QFETCH(QString, serial);
        QFETCH(QString, cdPath);
        QFETCH(QString, packagePath);
        QFETCH(QByteArray, expected);
        QCOMPARE(AlbumCDArgument(serial, QStringLiteral("7 "), cdPath, packagePath), expected);
        // Checks the table itself against bytes written out in full, so that a slip in S or
        // Between cannot pass by being on both sides of the comparison. "\x9d" stands apart from
        // "0:" because 0 is a hex digit too.
        QVERIFY(expected.startsWith(serial.isEmpty() ? QByteArray("\x9d\x9d \x9d") : QByteArray("\x9d" "0:")));
    }

    // The name depends on what is on disk: "gone.opf" has a fitting name but does not exist, so it
    // gets the same fallback as an empty path. A folder's name loses what follows its dot, as
    // "Trip.2004" gives "Trip.opf".
    void packageName()
    {
        const QString trip = m_Dir->filePath(QStringLiteral("Trip.2004"));
        const QString plain = m_Dir->filePath(QStringLiteral("Photos"));
        const QString book = m_Dir->filePath(QStringLiteral("Holiday.opf"));
        QVERIFY(QDir().mkpath(trip) && QDir().mkpath(plain));
        QVERIFY(TestSupport::writeFile(book, "<package/>"));
        QCOMPARE(AlbumCDPackageName(QString()), QStringLiteral("Discwright.opf"));
        QCOMPARE(AlbumCDPackageName(m_Dir->filePath(QStringLiteral("gone.opf"))), QStringLiteral("Discwright.opf"));
        QCOMPARE(AlbumCDPackageName(trip), QStringLiteral("Trip.opf"));
        QCOMPARE(AlbumCDPackageName(plain), QStringLiteral("Photos.opf"));
        QCOMPARE(AlbumCDPackageName(book), QStringLiteral("Holiday.opf"));
    }

    // Each mode's target: an existing CD file, a chosen CD file, a chosen
    // folder, or nothing; a cancelled chooser declines and keeps the path.
    void targetChoice_data()
    {
        // Paths are written as marks such as "<cd>" because Qt Test runs the data function before
        // init(), when this test's temporary folder does not exist yet; targetChoice() puts the
        // real paths in.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QList<CScriptedPrompter::Kind>>("asked");
        const QList<CScriptedPrompter::Kind> none;
        const QList<CScriptedPrompter::Kind> folder{CScriptedPrompter::Kind::Directory};
        const QList<CScriptedPrompter::Kind> file{CScriptedPrompter::Kind::OpenFile};
        QTest::newRow("1, file there") << 1 << "<cd>" << QString() << true << "<cd>" << none;
        QTest::newRow("2, file gone") << 2 << "<gone>" << QString() << false << "<gone>" << none;
        QTest::newRow("1, no file") << 1 << QString() << QString() << false << QString() << none;
        QTest::newRow("3, file chosen") << 3 << "<gone>" << "<cd>" << true << "<cd>" << file;
        QTest::newRow("4, chooser cancelled") << 4 << "<cd>" << QString() << false << "<cd>" << file;
        QTest::newRow("6, folder chosen") << 6 << QString() << "<dir>" << true << "<dir>" << folder;
        QTest::newRow("7, folder chosen") << 7 << QString() << "<dir>" << true << "<dir>" << folder;
        QTest::newRow("9, chooser cancelled") << 9 << QString() << QString() << false << QString() << folder;
        // These rows offer an existing CD file and a ready answer, so only the mode can be the
        // reason for declining, and no chooser may open.
        for (int declined : {8, 0, 5, -1, 10})
            QTest::addRow("%d, declined", declined) << declined << "<cd>" << "<dir>" << false << "<cd>" << none;
    }

    void targetChoice()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, expectedPath);
        QFETCH(QList<CScriptedPrompter::Kind>, asked);
        const QString cdFile = m_Dir->filePath(QStringLiteral("Trips.mcd"));
        const QString folder = m_Dir->filePath(QStringLiteral("CD"));
        QVERIFY(TestSupport::writeFile(cdFile, "cd") && QDir().mkpath(folder));
        // Takes its text by value, since replace() changes the string it is called on. Text
        // without a mark, the empty path included, comes back as it was.
        auto place = [&](QString text) {
            return text.replace(QStringLiteral("<cd>"), cdFile)
                .replace(QStringLiteral("<gone>"), m_Dir->filePath(QStringLiteral("gone.mcd")))
                .replace(QStringLiteral("<dir>"), folder);
        };
        CScriptedPrompter& prompter = TestSupport::prompter();
        // The answer is given for both kinds of chooser, and the recorded calls show later which
        // one opened. An empty answer scripts nothing, which is how the rows express a cancelled
        // chooser.
        if (!answer.isEmpty()) {
            prompter.answerFile(place(answer));
            prompter.answerDirectory(place(answer));
        }

        // Goes in as the path known so far and comes out as the chosen one, hence a variable of
        // its own to compare afterwards.
        QString target = place(path);
        QCOMPARE(m_Frame->DWRLanuchFunc(mode, target), accepted);
        QCOMPARE(target, place(expectedPath));
        QList<CScriptedPrompter::Kind> kinds;
        for (const CScriptedPrompter::Call& call : prompter.calls())
            kinds << call.kind;
        QCOMPARE(kinds, asked);
        if (asked.contains(CScriptedPrompter::Kind::Directory)) {
            QCOMPARE(prompter.lastCall().title, QStringLiteral("Select a New Album CD Folder"));
            QCOMPARE(prompter.lastCall().dir, GetMyDocumentsDir());
        } else if (asked.contains(CScriptedPrompter::Kind::OpenFile)) {
            QCOMPARE(prompter.lastCall().title, QStringLiteral("Choose a file"));
            QCOMPARE(prompter.lastCall().filter, QStringLiteral("MultiAlbumCD File(s)(*.mcd *.MCD *.Mcd)"));
            // Mode 3 starts the chooser in the home folder, while mode 4 starts it at the file
            // already held, which in its row is cdFile.
            QCOMPARE(prompter.lastCall().dir, mode == 3 ? QDir::homePath() : cdFile);
        }
    }

    // The whole hand-over with the stand-in program: the old work folder in
    // the trash, a links-only copy of the album, the album's flag as it was,
    // the music off, the window minimised, the argument's exact bytes, and
    // the window maximised again on the program's answer.
    void handOverToTheProgram_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("album with changes") << true;
        QTest::newRow("album without changes") << false;
    }

    void handOverToTheProgram()
    {
        QFETCH(bool, modified);
        // Must come before the export, which moves the old work folder to the trash; otherwise the
        // user's real trash would receive it.
        UseOwnTrash();
        const QString album = OpenAlbumWithMusic(modified);
        QVERIFY(!album.isEmpty());
        QVERIFY(QDir().mkpath(WorkFolder()));
        QVERIFY(TestSupport::writeFile(WorkFolder() + QStringLiteral("/earlier.opf"), "earlier"));
        // This folder is never made, as only its name travels. The accented letter shows that the
        // CD path arrives in Latin-1, as one byte.
        const QString cdFolder = m_Dir->filePath(QStringLiteral("Caf\u00e9 CD"));
        const QString written = m_Dir->filePath(QStringLiteral("argument.bin"));
        QVERIFY(QFileInfo::exists(StandInFolder() + QStringLiteral("/discwright")));
        PathForTest path(StandInFolder() + QStringLiteral(":/usr/bin:/bin"));
        qputenv("BREVADO_STANDIN_ARGUMENT_FILE", QFile::encodeName(written));

        CSystemEventChannel channel(CSystemEventChannel::DefaultServerName());
        QVERIFY(channel.Listen());
        channel.InstallEventHandler(CSystemEventChannel::EventId::Answer, answerAppEventHandler);
        SystemEventTargets targets;
        targets.bringBackMainWindow = [this] { m_Frame->slotDiscwrightExit(); };
        SetSystemEventTargets(targets);
        m_Frame->show();

        m_Frame->ExportAlbumCD(QStringLiteral("7 ") + cdFolder);
        // The minimised state is checked here, ahead of the waiting step below, which runs the
        // event loop until the answer has maximised the window again.
        QVERIFY(m_Frame->windowState() & Qt::WindowMinimized);
        QVERIFY(!MusicOn());
        QCOMPARE(m_Frame->isModified(), modified);
        const QString copy = WorkFolder() + QStringLiteral("/Photos.opf");
        QVERIFY(QFileInfo(copy).isFile());
        QVERIFY(!QFileInfo::exists(WorkFolder() + QStringLiteral("/earlier.opf")));
        // The work folder went to the trash as a whole, under its own name, so the old file is
        // still found inside it.
        QVERIFY(QFileInfo::exists(CMainFrameImp::TrashFolder() + QStringLiteral("/files/Discwright/earlier.opf")));
        // Links only: the copy names the album's pictures where they are.
        const QByteArray package = TestSupport::readFile(copy);
        QVERIFY2(package.contains(QFile::encodeName(album + QStringLiteral("/a.jpg"))), package.constData());
        QVERIFY(!QFileInfo::exists(WorkFolder() + QStringLiteral("/Photos_opf_files/a.jpg")));
        // Writing the copy must not turn the copy into the open album.
        QCOMPARE(m_Frame->AlbumPath(), album);

        QTRY_VERIFY_WITH_TIMEOUT(m_Frame->windowState() & Qt::WindowMaximized, 10000);
        const QByteArray expected = S + "0:" + QByteArray::number(QCoreApplication::applicationPid()) + Between
            + "7 " + Between + cdFolder.toLatin1() + Between + QFile::encodeName(copy) + S;
        QCOMPARE(TestSupport::readFile(written), expected);
        QVERIFY(TestSupport::prompter().calls().isEmpty());

        // The target's lambda uses this test object and its window, and the window is deleted in
        // cleanup().
        SetSystemEventTargets({});
        qunsetenv("BREVADO_STANDIN_ARGUMENT_FILE");
    }

    // Without the program: the copy is written, the music goes off and the
    // window minimises all the same, and nothing is said. Without an album:
    // no copy, and the package field stays empty.
    void handOverWithoutProgramOrAlbum()
    {
        UseOwnTrash();
        QVERIFY(!OpenAlbumWithMusic(false).isEmpty());
        {
            // The folder is never made, so no program can be found through PATH; the block's end
            // puts the old value back before the second half.
            PathForTest path(m_Dir->filePath(QStringLiteral("nowhere")));
            m_Frame->ExportAlbumCD(QStringLiteral("6 /C"));
        }
        QVERIFY(QFileInfo(WorkFolder() + QStringLiteral("/Photos.opf")).isFile());
        QVERIFY(!MusicOn());
        QVERIFY(m_Frame->windowState() & Qt::WindowMinimized);
        QVERIFY(TestSupport::prompter().calls().isEmpty());

        delete m_Frame;
        m_Frame = new CMainFrame(App());
        // The global pointer must follow m_Frame, as in SetUp(), or it would still point to the
        // deleted window. TearDown() deletes the new one.
        mainFrame = m_Frame;
        RecordingLauncher launcher;
        launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/opt/bin/discwright"));
        m_PreviousLauncher = SetLauncher(&launcher);
        m_Frame->ExportAlbumCD(QStringLiteral("6 /C"));
        // Also shows that the Photos.opf of the first half is gone. A missing folder lists as
        // empty too, so either outcome passes.
        QCOMPARE(QDir(WorkFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(launcher.m_Started.size(), 1);
        // After "/C" come the bytes 9d 20 9d 9d, whose last two enclose the empty package field.
        QVERIFY(launcher.m_Started.at(0).arguments.at(0).endsWith(Between + "/C" + Between + S));
        QVERIFY(m_Frame->windowState() & Qt::WindowMinimized);
    }

    // The menu item and the toolbar's Burn button, offered with or without
    // an album, run the options dialog and hand over what it answered;
    // closing the dialog changes nothing.
    void theCommandRunsTheDialogThenHandsOver_data()
    {
        QTest::addColumn<bool>("fromToolbar");
        QTest::addColumn<bool>("closed");
        QTest::newRow("menu item") << false << false;
        QTest::newRow("toolbar button") << true << false;
        QTest::newRow("dialog closed") << false << true;
    }

    void theCommandRunsTheDialogThenHandsOver()
    {
        QFETCH(bool, fromToolbar);
        QFETCH(bool, closed);
        QAction* item = m_Frame->MenuAction(m_Frame->MenuId(QStringLiteral("Discwright-AlbumCD")));
        // value() gives null for an index past the end of the list, so a shorter toolbar fails the
        // check below instead of reading out of bounds.
        CMacToolButton* burn = m_Frame->m_ToolButtonList.value(16);
        QVERIFY(item != nullptr && burn != nullptr);
        // The states are worked out twice, here with no album open and again after one is opened,
        // because the command must be offered in both cases.
        m_Frame->InitializeMenuState();
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Discwright")));
        QVERIFY(item->isEnabled());
        QVERIFY(burn->isEnabled());
        QVERIFY(!OpenAlbumWithMusic(false).isEmpty());
        m_Frame->setMenuToolBarState();
        m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Discwright")));
        QVERIFY(item->isEnabled());
        QVERIFY(burn->isEnabled());

        const QString cdFolder = m_Dir->filePath(QStringLiteral("CD"));
        QVERIFY(QDir().mkpath(cdFolder));
        RecordingLauncher launcher;
        launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/opt/bin/discwright"));
        m_PreviousLauncher = SetLauncher(&launcher);
        CScriptedPrompter& prompter = TestSupport::prompter();
        // Answers the dialog by clicking its own button, leaving its options untouched; the
        // hand-over expected below therefore carries mode 6, with the folder from the directory
        // chooser. In the "dialog closed" row that folder answer stays unused.
        prompter.answerForm("frmCreateAlbumCD", [closed](QDialog& form) {
            auto& dialog = static_cast<frmCreateAlbumCD&>(form);
            (closed ? dialog.btnClose : dialog.btnOk)->click();
            return dialog.result();
        });
        prompter.answerDirectory(cdFolder);

        if (fromToolbar)
            QTest::mouseClick(burn, Qt::LeftButton);
        else
            item->trigger();
        if (closed) {
            QVERIFY(launcher.m_Started.isEmpty());
            // Holds only because cleanup() removes the work folder after each row; one left over
            // from an earlier test would fail here.
            QVERIFY(!QFileInfo::exists(WorkFolder()));
            QVERIFY(MusicOn());
            return;
        }
        QCOMPARE(launcher.m_Started.size(), 1);
        QVERIFY(launcher.m_Started.at(0).arguments.at(0).contains(Between + "6 " + Between + QFile::encodeName(cdFolder)
                                                                  + Between));
        QVERIFY(QFileInfo(WorkFolder() + QStringLiteral("/Photos.opf")).isFile());
        QVERIFY(!MusicOn());
        QVERIFY(m_Frame->windowState() & Qt::WindowMinimized);
    }

    // Paths the program would read wrongly, or a text it would cut, are
    // refused with a message before anything changes.
    void refusedBeforeAnythingChanges_data()
    {
        QTest::addColumn<QString>("cdPath");
        // U+009D becomes the byte 0x9d in Latin-1, the same as the separator, so the path would
        // break into two fields.
        QTest::newRow("the separator in the path") << (QStringLiteral("/media/a") + QChar(0x9d) + QStringLiteral("b"));
        QTest::newRow("a letter beyond Latin-1") << QStringLiteral("/media/\u5199\u771f");
        // The path alone has 7 + 1010 = 1017 bytes and would fit. Separators, blanks and the mode
        // add 13, which makes 1030 even before the serial and the package path, so the row tests
        // the length of the whole text.
        QTest::newRow("over 1023 bytes") << (QStringLiteral("/media/") + QString(1010, QLatin1Char('x')));
    }

    void refusedBeforeAnythingChanges()
    {
        QFETCH(QString, cdPath);
        // The album starts modified, with its music on and an old file in the work folder, so that
        // each check at the end has something that a late refusal would have changed.
        QVERIFY(!OpenAlbumWithMusic(true).isEmpty());
        QVERIFY(QDir().mkpath(WorkFolder()));
        QVERIFY(TestSupport::writeFile(WorkFolder() + QStringLiteral("/earlier.opf"), "earlier"));
        RecordingLauncher launcher;
        launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/opt/bin/discwright"));
        m_PreviousLauncher = SetLauncher(&launcher);

        m_Frame->ExportAlbumCD(QStringLiteral("7 ") + cdPath);
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(TestSupport::prompter().lastCall().title, g_sCaption);
        QVERIFY(TestSupport::prompter().lastCall().text.startsWith(QStringLiteral("The album CD cannot be made")));
        QVERIFY(launcher.m_Started.isEmpty());
        QVERIFY(QFileInfo::exists(WorkFolder() + QStringLiteral("/earlier.opf")));
        QVERIFY(!QFileInfo::exists(WorkFolder() + QStringLiteral("/Photos.opf")));
        QVERIFY(MusicOn());
        QVERIFY(m_Frame->isModified());
        QVERIFY(!(m_Frame->windowState() & Qt::WindowMinimized));
    }

    // A copy that cannot be written is told, and nothing is handed over: the
    // work folder's place holds a file that the trash cannot take.
    void copyNotWrittenHandsNothingOver()
    {
        QVERIFY(!OpenAlbumWithMusic(false).isEmpty());
        // The parent folder may not exist yet, and the file standing in the work folder's place
        // needs it.
        QDir().mkpath(GetTemporaryDir());
        QVERIFY(TestSupport::writeFile(WorkFolder(), "a file"));
        const QString noTrash = m_Dir->filePath(QStringLiteral("blocked"));
        QVERIFY(TestSupport::writeFile(noTrash, "not a folder"));
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // The data folder is placed beneath a plain file, so no trash folder can be made there and
        // the file in the way stays where it is.
        qputenv("XDG_DATA_HOME", QFile::encodeName(noTrash + QStringLiteral("/data")));
        RecordingLauncher launcher;
        launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/opt/bin/discwright"));
        m_PreviousLauncher = SetLauncher(&launcher);

        // Also a check: Qt Test fails the test when an expected message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SaveToOpf: .*Not a directory")));
        m_Frame->ExportAlbumCD(QStringLiteral("6 /C"));
        // Put back before the first check, since a failing check leaves the function at once.
        qputenv("XDG_DATA_HOME", dataHome);
        // Needed here because cleanup() removes a folder's contents and would leave a plain file
        // of that name in place for the next test.
        QFile::remove(WorkFolder());
        QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Critical Error"));
        QVERIFY(TestSupport::prompter().lastCall().text.startsWith(QStringLiteral("Cannot open file ")));
        QVERIFY(launcher.m_Started.isEmpty());
        QVERIFY(MusicOn());
        QVERIFY(!(m_Frame->windowState() & Qt::WindowMinimized));
    }

private:
    // What SetLauncher() returned when a test put in its own launcher, kept until cleanup() hands
    // it back.
    IProgramLauncher* m_PreviousLauncher = nullptr;
};

BREVADO_TEST_CLASS(TestAlbumCD)

#include "tst_albumcd.moc"
