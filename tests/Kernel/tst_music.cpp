#include "testsupport/RecordingMusic.h"
#include "testsupport/OddFiles.h"
#include "testsupport/TestSupport.h"

#include <ctime>
#include <memory>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "Kernel/CAudioPlay.h"
#include "Kernel/CSound.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IMusicPlayer.h"

namespace {

constexpr int kTimeoutMs = 10000;

// Stops the thread and answers how long it took to finish, or -1.
qint64 StopAndTime(CAudioPlay& music)
{
    QElapsedTimer stopping;
    stopping.start();
    music.stop();
    if (!music.wait(QDeadlineTimer(kTimeoutMs)))
        return -1;
    return stopping.elapsed();
}

} // namespace

class TstMusic : public QObject
{
    Q_OBJECT

private slots:
    void playsTheListInOrderAndRepeats()
    {
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("a.mp3"), QStringLiteral("play 40")),
                         rig.File(QStringLiteral("b.mp3"), QStringLiteral("play 40")),
                         rig.File(QStringLiteral("c.mp3"), QStringLiteral("play 40"))};
        MusicThread music(&list);
        list.clear();
        music.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start")).size() >= 4, kTimeoutMs);
        QVERIFY(StopAndTime(music) >= 0);

        const QStringList starts = rig.m_Music.Texts(QStringLiteral("start"));
        QCOMPARE(starts.mid(0, 4), (QStringList{QStringLiteral("start a.mp3"), QStringLiteral("start b.mp3"),
                                                QStringLiteral("start c.mp3"), QStringLiteral("start a.mp3")}));
        // Each play opens the file anew, so it plays from its beginning.
        const QList<RecordingMusic::Call> calls = rig.m_Music.Calls();
        for (int i = 0; i < calls.size(); ++i) {
            if (i > 0 && calls.at(i).m_Text.startsWith(QLatin1String("start ")))
                QCOMPARE(calls.at(i - 1).m_Text, QStringLiteral("open ") + calls.at(i).m_Text.mid(6));
        }
        // Every sound let go of its player when the thread ended.
        QCOMPARE(rig.m_Music.Alive(), 0);
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("delete")).size(), rig.m_Music.Texts(QStringLiteral("open")).size());
    }

    void stopCutsThePlayingFileShort()
    {
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("long.mp3"), QStringLiteral("play 60000")),
                         rig.File(QStringLiteral("next.mp3"), QStringLiteral("play 40"))};
        MusicThread music(&list);
        music.start();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.m_Music.Texts(QStringLiteral("start")).isEmpty(), kTimeoutMs);

        const qint64 took = StopAndTime(music);
        QVERIFY(took >= 0);
        // One 20 ms poll, with ample room for a loaded machine.
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        QVERIFY(music.isFinished());
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("cut")), QStringList{QStringLiteral("cut long.mp3")});
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("open")), QStringList{QStringLiteral("open long.mp3")});
        QCOMPARE(rig.m_Music.Alive(), 0);
    }

    void skipsAFileItCannotPlay_data()
    {
        QTest::addColumn<QString>("middle");
        QTest::newRow("no such file") << QString();
        QTest::newRow("refused when opened") << QStringLiteral("refuse");
        QTest::newRow("fails while playing") << QStringLiteral("fail 10");
    }

    void skipsAFileItCannotPlay()
    {
        QFETCH(QString, middle);
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("a.mp3"), QStringLiteral("play 40")),
                         rig.File(QStringLiteral("b.mp3"), middle),
                         rig.File(QStringLiteral("c.mp3"), QStringLiteral("play 40"))};
        MusicThread music(&list);
        music.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start a")).size() >= 2, kTimeoutMs);
        QVERIFY(StopAndTime(music) >= 0);

        QStringList played;
        QList<qint64> startsOfA;
        for (const RecordingMusic::Call& call : rig.m_Music.Calls()) {
            if (call.m_Text == QLatin1String("start a.mp3") || call.m_Text == QLatin1String("start c.mp3"))
                played << call.m_Text;
            if (call.m_Text == QLatin1String("start a.mp3"))
                startsOfA << call.m_At;
        }
        QCOMPARE(played.mid(0, 3), (QStringList{QStringLiteral("start a.mp3"), QStringLiteral("start c.mp3"),
                                                QStringLiteral("start a.mp3")}));
        // The other files keep the list going: no rest as for a list of which nothing plays.
        const qint64 round = startsOfA.at(1) - startsOfA.at(0);
        QVERIFY2(round < CAudioPlay::kUnplayablePauseMs, qPrintable(QString::number(round)));
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("start")).filter(QStringLiteral("overlapping")), QStringList());
    }

    void listOfNothingPlayableDoesNotSpin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no such files") << QString();
        QTest::newRow("refused when opened") << QStringLiteral("refuse");
        QTest::newRow("fail while playing") << QStringLiteral("fail 5");
    }

    void listOfNothingPlayableDoesNotSpin()
    {
        QFETCH(QString, text);
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("x.mp3"), text), rig.File(QStringLiteral("y.mp3"), text)};
        MusicThread music(&list);
        const std::clock_t cpuBefore = std::clock();
        music.start();
        QThread::msleep(400);
        const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
        // A thread trying the list without a break would burn the whole time.
        QVERIFY2(cpuMs < 200.0, qPrintable(QString::number(cpuMs)));
        QVERIFY(rig.m_Music.Texts(QStringLiteral("open")).size() <= 2 * int(list.size()));

        const qint64 took = StopAndTime(music);
        QVERIFY(took >= 0);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    }

    void nothingPlaysWithoutAList_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("empty list") << true;
        QTest::newRow("stopped before the loop") << false;
    }

    void nothingPlaysWithoutAList()
    {
        QFETCH(bool, emptyList);
        MusicRig rig;
        QStringList list;
        if (!emptyList)
            list << rig.File(QStringLiteral("a.mp3"), QStringLiteral("play 40"));
        MusicThread music(&list);
        if (!emptyList)
            music.stop();
        music.start();
        QVERIFY(music.wait(QDeadlineTimer(kTimeoutMs)));
        QCOMPARE(rig.m_Music.Calls().size(), 0);
    }

    void endDeletesAThreadThatHasEnded_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("playing") << QStringLiteral("playing");
        QTest::newRow("never started") << QStringLiteral("never started");
        QTest::newRow("ended by itself") << QStringLiteral("ended");
    }

    void endDeletesAThreadThatHasEnded()
    {
        QFETCH(QString, state);
        MusicRig rig;
        QStringList list;
        if (state != QLatin1String("ended"))
            list << rig.File(QStringLiteral("long.mp3"), QStringLiteral("play 60000"));
        CAudioPlay* music = new CAudioPlay(&list);
        QPointer<CAudioPlay> alive = music;
        if (state != QLatin1String("never started"))
            music->start();
        if (state == QLatin1String("playing"))
            QTRY_VERIFY_WITH_TIMEOUT(!rig.m_Music.Texts(QStringLiteral("start")).isEmpty(), kTimeoutMs);
        else if (state == QLatin1String("ended"))
            QVERIFY(music->wait(QDeadlineTimer(kTimeoutMs)));

        CAudioPlay::End(music);
        QVERIFY(music == nullptr);
        QVERIFY(alive.isNull());
        QCOMPARE(rig.m_Music.Alive(), 0);

        // Without a thread there is nothing to end.
        CAudioPlay::End(music);
        QVERIFY(music == nullptr);
    }

    void endLeavesAStuckThreadToGoOnceItEnds()
    {
        auto* stuck = new StuckMusic;
        QPointer<CAudioPlay> alive = stuck;
        stuck->start();
        CAudioPlay* music = stuck;
        QTest::ignoreMessage(QtWarningMsg, "CAudioPlay: the music thread did not end within 200 ms of its stop; it "
                                           "is left to end by itself");
        QElapsedTimer ending;
        ending.start();
        CAudioPlay::End(music, 200);
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
        QVERIFY(music == nullptr);
        // Deleting it now would end the program.
        QVERIFY(!alive.isNull());
        QVERIFY(stuck->isRunning());

        stuck->m_Release.store(true);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
    }

    void soundLetsGoOfItsPlayer()
    {
        MusicRig rig;
        CSound sound;
        QVERIFY(sound.isFinished());
        sound.setFileName(rig.File(QStringLiteral("a.mp3"), QStringLiteral("play 60000")));
        sound.play();
        QVERIFY(!sound.isFinished());
        QVERIFY(!sound.failed());
        // Playing again starts from the beginning with a fresh player.
        sound.play();
        QVERIFY(!sound.isFinished());
        // A new name stops the file that plays.
        sound.setFileName(rig.File(QStringLiteral("b.mp3"), QStringLiteral("play 60000")));
        QVERIFY(sound.isFinished());
        QCOMPARE(rig.m_Music.Texts(), (QStringList{QStringLiteral("open a.mp3"), QStringLiteral("start a.mp3"),
                                                   QStringLiteral("cut a.mp3"), QStringLiteral("delete a.mp3"),
                                                   QStringLiteral("open a.mp3"), QStringLiteral("start a.mp3"),
                                                   QStringLiteral("cut a.mp3"), QStringLiteral("delete a.mp3")}));
        sound.play();
        sound.stop();
        QVERIFY(sound.isFinished());
        QCOMPARE(rig.m_Music.Alive(), 0);

        // An empty name or a missing file plays nothing.
        sound.setFileName(QString());
        sound.play();
        QVERIFY(sound.isFinished());
        QVERIFY(sound.failed());
        sound.setFileName(rig.File(QStringLiteral("gone.mp3"), QString()));
        sound.play();
        QVERIFY(sound.isFinished());
        QVERIFY(sound.failed());
    }

    void getMovieOpensOnlyPlayableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("diagnostic");
        QTest::addColumn<bool>("opened");

        QTest::newRow("playable") << "a.mp3" << "play 40" << false << QString() << true;
        QTest::newRow("refused") << "r.mp3" << "refuse" << false << QString() << false;
        QTest::newRow("no such file") << "gone.mp3" << QString() << false << "bogus 37" << false;
        QTest::newRow("a folder") << "folder.mp3" << QString() << true << "bogus 42" << false;
    }

    void getMovieOpensOnlyPlayableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, folder);
        QFETCH(QString, diagnostic);
        QFETCH(bool, opened);

        MusicRig rig;
        QString path = rig.File(name, text);
        if (folder)
            QVERIFY(QDir().mkpath(path));
        if (!diagnostic.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(diagnostic));
        CSound sound;
        const std::unique_ptr<IMusicPlayer> movie = sound.get_movie(path, nullptr);
        QCOMPARE(bool(movie), opened);
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("open")).size(), diagnostic.isEmpty() ? 1 : 0);
    }

    void getMovieNeverOpensAnOddFile_data()
    {
        QTest::addColumn<TestSupport::OddFile>("odd");
        TestSupport::addOddFileRows();
    }

    // A music entry that is no regular file within the music cap never
    // reaches the player, whose open of a FIFO would wait for good.
    void getMovieNeverOpensAnOddFile()
    {
        QFETCH(TestSupport::OddFile, odd);
        MusicRig rig;
        const QString path = rig.File(QStringLiteral("odd.mp3"), QString());
        QVERIFY(TestSupport::makeOddFile(path, odd, kMusicCap));
        QTest::ignoreMessage(QtDebugMsg, odd == TestSupport::OddFile::DanglingLink ? "bogus 37" : "bogus 42");
        CSound sound;
        QVERIFY(!sound.get_movie(path, nullptr));
        QVERIFY(rig.m_Music.Texts(QStringLiteral("open")).isEmpty());
    }
};

BREVADO_TEST_CLASS(TstMusic)

#include "tst_music.moc"
