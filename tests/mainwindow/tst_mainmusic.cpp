/*
 * Drives the main window's music switch, help commands and about box through its own buttons,
 * actions and slots, then checks the album settings, the player object and the recorded calls.
 * Each test runs between init and cleanup, which put a recording opener in place of the real one
 * so that help addresses are noted in a list. The music tests set the switch and the file list
 * directly in the open album's settings, so the window has to be refreshed before its button and
 * menu agree with them. Playback goes on while the event loop runs, so those tests poll the
 * recorded calls with a time limit.
 */
#include "MainWindowFixture.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/RecordingMusic.h"
#include "testsupport/RecordingOpener.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "Kernel/CAudioPlay.h"
#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/platform/IUrlOpener.h"
#include "document/CFlipdoc.h"
#include "mainwindow/CMacToolButton.h"
#include "mainwindow/CMainFrame.h"
#include "model/CAttributeItem.h"
#include "tools/frmAbout.h"

namespace {

// An upper limit for polling: a wait ends as soon as its condition holds, so only a failing test
// spends the full ten seconds.
constexpr int musicTimeoutMs = 10000;

} // namespace

class TestMainMusic : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // The button is found by its position, so inserting a tool button before it makes every check
    // here look at another one. A list that is too short gives a null pointer. In these tests
    // m_State 1 is the music shown off and 2 shown on.
    CMacToolButton* audioButton() const { return m_Frame->m_ToolButtonList.value(13); }

    // Finds only actions that are direct children of the frame. An unknown name gives null, which
    // the tests dereference, so renaming an action's object name breaks them.
    QAction* action(const char* name) const
    {
        return m_Frame->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    // Opens a folder album; its switches with the music off and the list given.
    CMiscellaneous* openAlbumWithMusic(const QStringList& music)
    {
        // QVERIFY returns without a value and cannot be used in a function with a result, so
        // failure is passed on as null and each caller verifies the pointer.
        if (!m_Frame->OpenAlbum(PictureFolder()))
            return nullptr;
        CMiscellaneous* settings = m_Frame->BookDocument()->m_Miscellaneous;
        if (settings != nullptr) {
            // A folder album opens with its switch on. Turning it off here makes the first
            // slotAudio or click of a test turn the music on.
            settings->m_BackgroundMusic = false;
            settings->m_MusicFiles = music;
        }
        m_Frame->setMenuToolBarState();
        return settings;
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        // The opener replaced is kept, so that cleanup can put it back.
        m_PreviousOpener = SetUrlOpener(&m_Opener);
    }

    void cleanup()
    {
        SetUrlOpener(m_PreviousOpener);
        // One test object serves all the tests, so without this reset the addresses opened by one
        // test would still be in the list compared by the next.
        m_Opener = RecordingOpener();
        TearDown();
    }

    // With nothing to play the music shows as off, whatever the switch says;
    // the switch still turns over, for the day the album gets music.
    void musicOnWithAnEmptyListShowsOffAndStartsNoThread()
    {
        CMiscellaneous* settings = openAlbumWithMusic({});
        QVERIFY(settings != nullptr);
        QVERIFY(audioButton()->isEnabled());
        QCOMPARE(audioButton()->m_State, 1);

        QTest::mouseClick(audioButton(), Qt::LeftButton);
        QVERIFY(settings->m_BackgroundMusic);
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(!action("OptionsBackgroundMusic")->isChecked());
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QVERIFY(!m_Frame->isModified());
        // As an album opens with its switch on: the refresh after opening.
        m_Frame->setMenuToolBarState();
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(!action("OptionsBackgroundMusic")->isChecked());
        m_Frame->setAudioEnabled();
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(!action("OptionsBackgroundMusic")->isChecked());

        // The command turns over the album's switch, not the check mark: the switch was true while
        // the mark was off, so this trigger makes the switch false and leaves the mark off.
        action("OptionsBackgroundMusic")->trigger();
        QVERIFY(!settings->m_BackgroundMusic);
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(!action("OptionsBackgroundMusic")->isChecked());
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QVERIFY(!m_Frame->isModified());
    }

    // A folder album takes the default settings, whose music is on, and has
    // no music of its own.
    void aFolderAlbumWithoutMusicShowsItOff()
    {
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        QCoreApplication::processEvents();
        CMiscellaneous* settings = m_Frame->BookDocument()->m_Miscellaneous;
        QVERIFY(settings != nullptr);
        QVERIFY(settings->m_BackgroundMusic);
        QVERIFY(settings->m_MusicFiles.isEmpty());
        m_Frame->InitializeMenuState();
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(audioButton()->isEnabled());
        QVERIFY(action("OptionsBackgroundMusic")->isEnabled());
        QVERIFY(!action("OptionsBackgroundMusic")->isChecked());
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
    }

    void musicOnWhilePlayingStartsAgainFromTheFirstFile()
    {
        MusicRig rig;
        // A short file followed by a long one: once b.wav plays, a new start of a.wav can only
        // come from starting over, not from the list moving on.
        CMiscellaneous* settings = openAlbumWithMusic(
            {rig.File(QStringLiteral("a.wav"), QStringLiteral("play 30")),
             rig.File(QStringLiteral("b.wav"), QStringLiteral("play 60000"))});
        QVERIFY(settings != nullptr);

        m_Frame->slotAudio();
        QVERIFY(settings->m_BackgroundMusic);
        // A QPointer turns null when its object is deleted. Comparing raw addresses would not do,
        // since the new player could be given the old one's address.
        QPointer<CAudioPlay> first = m_Frame->m_pAudioPlay;
        QVERIFY(!first.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start")).contains(QStringLiteral("start b.wav")),
                                 musicTimeoutMs);

        // The preferences left the switch on: the music starts over.
        m_Frame->setAudioEnabled();
        QVERIFY(first.isNull());
        QVERIFY(m_Frame->m_pAudioPlay != nullptr);
        QCOMPARE(audioButton()->m_State, 2);
        // The starts counted are a.wav, b.wav and then the first file again, hence three.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start")).size() >= 3, musicTimeoutMs);
        const QStringList calls = rig.m_Music.Texts();
        const int cut = int(calls.indexOf(QStringLiteral("cut b.wav")));
        QVERIFY(cut >= 0);
        // Looks only at the calls from the cut onwards, for example "cut b.wav", "start a.wav".
        // With no start after the cut, value(0) gives an empty string and the comparison fails
        // without reading past the end.
        QCOMPARE(calls.mid(cut).filter(QStringLiteral("start")).value(0), QStringLiteral("start a.wav"));
        QCOMPARE(calls.filter(QStringLiteral("overlapping")), QStringList());

        // The preferences switched it off: the music ends, every player gone.
        settings->m_BackgroundMusic = false;
        m_Frame->setAudioEnabled();
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QCOMPARE(rig.m_Music.Alive(), 0);
        QCOMPARE(audioButton()->m_State, 1);

        // Off again: nothing but the button and the menus.
        m_Frame->setAudioEnabled();
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QCOMPARE(audioButton()->m_State, 1);
    }

    // The music belongs to its album: it ends when another album opens and
    // plays again, from its first file, when its own album is back.
    void anOpenedAlbumPlaysItsOwnMusic()
    {
        MusicRig rig;
        CMiscellaneous* settings = openAlbumWithMusic({rig.File(QStringLiteral("a.wav"), QStringLiteral("play 60000"))});
        QVERIFY(settings != nullptr);
        const QString musical = m_Frame->AlbumPath();
        m_Frame->slotAudio();
        QVERIFY(m_Frame->m_pAudioPlay != nullptr);
        // The switch and the list were changed only in memory. Saved here, they are there again
        // when the album is reopened below, which starts the music without another slotAudio.
        QVERIFY(m_Frame->m_pImp->impFolderSave());

        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Quiet"))));
        m_Frame->BookDocument()->m_Miscellaneous->m_BackgroundMusic = false;
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QCOMPARE(rig.m_Music.Alive(), 0);

        QVERIFY(m_Frame->OpenAlbum(musical));
        QVERIFY(m_Frame->m_pAudioPlay != nullptr);
        // The record covers both openings: one start before the quiet album and one after the
        // return.
        QTRY_COMPARE_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start")).size(), 2, musicTimeoutMs);
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("start")).last(), QStringLiteral("start a.wav"));
        // Ended before the recording players go.
        m_Frame->StopAudioPlay();
    }

    // Music files that are no sound (pictures, an empty file, garbage, RTF)
    // never reach the player and are not tried again: the rest of the list
    // plays on, the window answers and the music stops at once.
    void musicThatIsNoSoundNeverHoldsTheWindow()
    {
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("a.wav"), QStringLiteral("play 40"))};
        const QList<QByteArray> noSound{MusicBytes::jpegClaiming(65000), MusicBytes::pngBomb(), QByteArray(),
                                        MusicBytes::garbage(8000), MusicBytes::rtf()};
        for (const QByteArray& bytes : noSound) {
            // The size is read before the new name is appended, so the five files become odd1.mp3
            // to odd5.mp3, and last() is then the path to write.
            list << rig.m_Dir.filePath(QStringLiteral("odd%1.mp3").arg(list.size()));
            QVERIFY(TestSupport::writeFile(list.last(), bytes));
        }
        CMiscellaneous* settings = openAlbumWithMusic(list);
        QVERIFY(settings != nullptr);

        // The window's longest wait between two beats of a 10 ms timer.
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 longestWait = 0;
        QTimer beat;
        beat.setInterval(10);
        connect(&beat, &QTimer::timeout, this, [&] {
            // Beats at 10, 20 and 320 ms would give a longest wait of 300. The clock starts before
            // the timer, so the first wait counts from zero.
            longestWait = qMax(longestWait, clock.elapsed() - lastBeat);
            lastBeat = clock.elapsed();
        });
        clock.start();
        beat.start();
        m_Frame->slotAudio();
        // Only a.wav can play, so eight starts mean the list has gone round past the five odd
        // files repeatedly.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start a.wav")).size() >= 8, musicTimeoutMs);
        beat.stop();
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("open odd")), QStringList());
        QVERIFY2(longestWait < 500, qPrintable(QString::number(longestWait)));

        QElapsedTimer stopping;
        stopping.start();
        // The second call turns the music off. The checks follow without running the event loop,
        // so the player must be gone when the call returns.
        m_Frame->slotAudio();
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QVERIFY2(stopping.elapsed() < 500, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(rig.m_Music.Alive(), 0);
    }

    void withoutAnAlbumNothingIsSwitched()
    {
        m_Frame->slotAudio();
        m_Frame->StartAudioPlay();
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
        QVERIFY(!m_Frame->AlbumMusicOn());
        m_Frame->setAudioEnabled();
        QCOMPARE(audioButton()->m_State, 1);
        QVERIFY(m_Frame->m_pAudioPlay == nullptr);
    }

    void helpContentsOpensTheGeneratedPage()
    {
        QAction* contents = action("helpContents");
        QVERIFY(contents->isEnabled());
        contents->trigger();

        const QString page = QDir::currentPath() + QStringLiteral("/System/Help/") + CMainFrame::kHelpContentsPage;
        QCOMPARE(m_Opener.m_Opened, QList<QUrl>{QUrl::fromLocalFile(page)});
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<title>Brevado Help</title>"));
    }

    void moreInformationOpensTheAddressSet_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        // A null setting means that nothing is written to the configuration, unlike the blank row,
        // which stores two spaces. An empty opened column means that no address may be opened.
        QTest::newRow("nothing set") << QString() << QString::fromLatin1(CMainFrame::kMoreInformationAddress);
        QTest::newRow("set") << QStringLiteral("https://example.org/albums/more") << "https://example.org/albums/more";
        QTest::newRow("set blank") << QStringLiteral("  ") << QString::fromLatin1(CMainFrame::kMoreInformationAddress);
        QTest::newRow("a local file") << QStringLiteral("/etc/passwd") << QString();
    }

    void moreInformationOpensTheAddressSet()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        if (!setting.isNull()) {
            QVERIFY(CIniFile().WritePrivateProfileString(QStringLiteral("Help"), QStringLiteral("more_information"),
                                                         setting, GetConfigFile()));
        }
        // The expected warning has to be announced before the trigger. The test also fails if the
        // warning never comes.
        if (opened.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "not a web address: /etc/passwd");

        QAction* more = action("helpMoreInformation");
        QVERIFY(more->isEnabled());
        more->trigger();
        QCOMPARE(m_Opener.m_Opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    void aboutBlocksTheWindowUntilAPressClosesIt()
    {
        bool shown = false;
        bool closed = false;
        // The answer is registered first because the trigger below does not return until the box
        // is closed. A failed check inside the lambda leaves only the lambda, so closed stays
        // false and the test stops at the checks after the trigger.
        TestSupport::prompter().answerShownForm<frmAbout>([&](frmAbout& about) {
            shown = true;
            QCOMPARE(about.parentWidget(), m_Frame);
            QVERIFY(about.isModal());
            QCOMPARE(about.size(), QSize(355, 350));
            QCOMPARE(about.minimumSize(), about.maximumSize());
            QTest::mouseClick(&about, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
            closed = !about.isVisible();
        });
        QAction* about = action("helpAbout");
        QVERIFY(about->isEnabled());
        about->trigger();
        // The command returned only once the box had been shown and closed.
        QVERIFY(shown);
        QVERIFY(closed);
        // The box must be deleted, not just hidden, or each use would leave another child on the
        // frame.
        QVERIFY(m_Frame->findChildren<frmAbout*>().isEmpty());
    }

private:
    // Its address is handed to SetUrlOpener, so cleanup empties it by assignment and the object
    // stays where it is.
    RecordingOpener m_Opener;
    IUrlOpener* m_PreviousOpener = nullptr;
};

BREVADO_TEST_CLASS(TestMainMusic)

#include "tst_mainmusic.moc"
