/*
 * Checks how a list of music files is played in a thread of its own, which files are let through
 * to a player, and how players and threads are given up. The tests write small files whose text,
 * such as "play 40", "refuse" or "fail 10", scripts the player, then compare the calls recorded in
 * the rig: "open", "start", "cut" and "delete" with the file's name. Since a thread writes that
 * record while a test reads it, tests first wait for enough calls, then stop the thread, then
 * compare. Byte builders at the top supply the least of each format that the check by contents
 * needs.
 */
#include "testsupport/RecordingMusic.h"
#include "testsupport/OddFiles.h"
#include "testsupport/TestSupport.h"

#include <ctime>
#include <memory>

#include <QDeadlineTimer>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "Kernel/CAudioPlay.h"
#include "Kernel/CSound.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/SoundFiles.h"
#include "Kernel/platform/IMusicPlayer.h"

namespace {

using TestSupport::kTimeoutMs;

// An MPEG 1 layer III stream of frames at 128 kbit/s, 44.1 kHz (417 bytes).
QByteArray mpegFrames(int count)
{
    // The header fixes the frame length: 144 * 128000 / 44100 = 417.9, cut to 417 as the frame has
    // no padding byte.
    QByteArray frame = QByteArray::fromHex("FFFB9000");
    // Filling up to exactly 417 bytes puts the next header where this one says it is, so a reader
    // that steps from frame to frame finds it.
    frame += QByteArray(417 - frame.size(), '\0');
    return frame.repeated(count);
}

// An ID3v2.3 tag of size bytes after its header.
QByteArray id3Tag(int size)
{
    // The size is written in four bytes of seven bits each, high bits first, so no size byte can
    // look like the 0xFF of a frame header. For 300 the bytes are 0, 0, 2, 44, as 2 * 128 + 44 =
    // 300. The ten header bytes are not counted in it. The literal needs its length of 6 because
    // it holds zero bytes.
    const QByteArray header = QByteArray("ID3\x03\x00\x00", 6) + char((size >> 21) & 0x7F) + char((size >> 14) & 0x7F)
                              + char((size >> 7) & 0x7F) + char(size & 0x7F);
    return header + QByteArray(size, 'T');
}

// AAC frames of 200 bytes in ADTS.
QByteArray adtsFrames(int count)
{
    // The length counts the seven header bytes too and is spread over 13 bits in three of them:
    // for 200 these are 200 >> 11 = 0, 200 >> 3 = 25 and 200 & 7 = 0, which gives 0x80, 0x19 and
    // 0x1F. As with the MPEG frames, a wrong length would leave the next header where no reader
    // looks.
    const int length = 200;
    QByteArray frame = QByteArray::fromHex("FFF150") + char(0x80 | (length >> 11)) + char((length >> 3) & 0xFF)
                       + char(((length & 7) << 5) | 0x1F) + char(0xFC);
    frame += QByteArray(length - frame.size(), '\0');
    return frame.repeated(count);
}

// The first page of an Ogg stream whose first packet begins with packet.
QByteArray oggPage(const QByteArray& packet)
{
    // The 20 zero bytes are the granule position, serial number, page number and checksum. One
    // segment follows, its size in a single byte, so packet must stay under 255 bytes; the longest
    // used here has 41.
    return QByteArray("OggS\x00\x02", 6) + QByteArray(8 + 4 + 4 + 4, '\0') + char(1) + char(packet.size()) + packet;
}

QByteArray isoBox(const char* type, const QByteArray& payload)
{
    // A box's size covers its own eight bytes of size and type, so nested boxes add up: a hdlr
    // payload of 25 bytes makes a box of 33, its mdia 41 and its trak 49.
    const int size = 8 + int(payload.size());
    // The sum starts from a QByteArray because two chars added to each other would give an int
    // instead of two bytes. Exactly four characters of type are taken, so it must have at least
    // that many.
    return QByteArray(1, char(size >> 24)) + char((size >> 16) & 0xFF) + char((size >> 8) & 0xFF) + char(size & 0xFF)
           + QByteArray(type, 4) + payload;
}

// An ISO media file with a track for each handler ("soun", "vide"), its
// movie box after its media data as some writers put it.
QByteArray isoMedia(const QStringList& handlers)
{
    QByteArray tracks;
    for (const QString& handler : handlers) {
        // The handler's four letters stand after eight bytes of version, flags and a reserved
        // field; the 13 zeros after them are 12 reserved bytes and the end of an empty name.
        const QByteArray hdlr = isoBox("hdlr", QByteArray(8, '\0') + handler.toLatin1() + QByteArray(13, '\0'));
        tracks += isoBox("trak", isoBox("mdia", hdlr));
    }
    // To reach the movie box a reader has to step over the others by their sizes: ftyp takes 24
    // bytes and mdat 72, so moov begins at byte 96. With no handlers, moov still holds its mvhd
    // but no trak.
    return isoBox("ftyp", QByteArray("mp42\0\0\0\0mp42isom", 16)) + isoBox("mdat", QByteArray(64, '\x01'))
           + isoBox("moov", isoBox("mvhd", QByteArray(100, '\0')) + tracks);
}

QByteArray aiff()
{
    // The FORM size 0x2E is 46: 4 for "AIFF", 8 + 18 for COMM and 8 + 8 for SSND. The literal is
    // split after \x2E because the hex escape would otherwise take in the A of "AIFF".
    return QByteArray("FORM\x00\x00\x00\x2E" "AIFFCOMM\x00\x00\x00\x12", 20) + QByteArray(18, '\x01')
           + QByteArray("SSND\x00\x00\x00\x08", 8) + QByteArray(8, '\0');
}

// The kinds as they are named in the tables.
const char* kindName(SoundFileKind kind)
{
    // Without a default the compiler can warn when a kind is added and not named here. The "?"
    // below matches no row, so a value outside the list fails its test.
    switch (kind) {
    case SoundFileKind::None:
        return "none";
    case SoundFileKind::Wave:
        return "wave";
    case SoundFileKind::Aiff:
        return "aiff";
    case SoundFileKind::Midi:
        return "midi";
    case SoundFileKind::Mpeg:
        return "mpeg";
    case SoundFileKind::Adts:
        return "adts";
    case SoundFileKind::Mp4:
        return "mp4";
    case SoundFileKind::Ogg:
        return "ogg";
    case SoundFileKind::Flac:
        return "flac";
    }
    return "?";
}

// Files no player is given, whatever their names say, by row name.
QList<QPair<const char*, QByteArray>> noSoundFiles()
{
    // Shared by two tables: one expects the kind "none" for these bytes, the other that a player
    // is opened for them zero times.
    return {{"a JPEG claiming 65000 x 65000", MusicBytes::jpegClaiming(65000)},
            {"a PNG bomb", MusicBytes::pngBomb()},
            {"empty", QByteArray()},
            {"garbage", MusicBytes::garbage(8000)},
            {"RTF", MusicBytes::rtf()}};
}

// Stops the thread and answers how long it took to finish, or -1.
qint64 StopAndTime(CAudioPlay& music)
{
    // stop() asks the thread to end and wait() sees it gone, so the time covers both. Callers
    // check for a result of 0 or more before they read the record as final or let the thread
    // object go.
    QElapsedTimer stopping;
    stopping.start();
    music.stop();
    if (!music.wait(QDeadlineTimer(kTimeoutMs)))
        return -1;
    return stopping.elapsed();
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows for the
// slot named without it.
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
        // Emptied before the thread starts, so the files can play only if the thread took its own
        // copy of the names when it was made.
        list.clear();
        music.start();
        // Three files and four starts: the fourth shows that the list begins again.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start")).size() >= 4, kTimeoutMs);
        QVERIFY(StopAndTime(music) >= 0);

        const QStringList starts = rig.m_Music.Texts(QStringLiteral("start"));
        QCOMPARE(starts.mid(0, 4), (QStringList{QStringLiteral("start a.mp3"), QStringLiteral("start b.mp3"),
                                                QStringLiteral("start c.mp3"), QStringLiteral("start a.mp3")}));
        // Each play opens the file anew, so it plays from its beginning.
        const QList<RecordingMusic::Call> calls = rig.m_Music.Calls();
        // mid(6) drops "start ", so "start a.mp3" must come right after "open a.mp3".
        for (int i = 0; i < calls.size(); ++i) {
            if (i > 0 && calls.at(i).m_Text.startsWith(QLatin1String("start ")))
                QCOMPARE(calls.at(i - 1).m_Text, QStringLiteral("open ") + calls.at(i).m_Text.mid(6));
        }
        // Every sound let go of its player when the thread ended.
        QCOMPARE(rig.m_Music.Alive(), 0);
        // As many deletes as opens: a player from an earlier round was not kept until the end
        // either.
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("delete")).size(), rig.m_Music.Texts(QStringLiteral("open")).size());
    }

    void stopCutsThePlayingFileShort()
    {
        MusicRig rig;
        // The first file is far too long to end by itself during the test, so only the stop can
        // end it.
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
        // The stop ends the whole list, not just the file that plays: next.mp3 is not opened on
        // the way out.
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("open")), QStringList{QStringLiteral("open long.mp3")});
        QCOMPARE(rig.m_Music.Alive(), 0);
    }

    void skipsAFileItCannotPlay_data()
    {
        QTest::addColumn<QString>("middle");
        // A null text makes the rig give a path without writing a file there.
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
        // The second start of a.mp3 proves that the thread went past b.mp3 and through a whole
        // round.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_Music.Texts(QStringLiteral("start a")).size() >= 2, kTimeoutMs);
        QVERIFY(StopAndTime(music) >= 0);

        QStringList played;
        QList<qint64> startsOfA;
        for (const RecordingMusic::Call& call : rig.m_Music.Calls()) {
            // Starts of b.mp3 are passed over: the row that fails while playing does start it, the
            // other two do not, and all three share one expected order.
            if (call.m_Text == QLatin1String("start a.mp3") || call.m_Text == QLatin1String("start c.mp3"))
                played << call.m_Text;
            if (call.m_Text == QLatin1String("start a.mp3"))
                startsOfA << call.m_At;
        }
        QCOMPARE(played.mid(0, 3), (QStringList{QStringLiteral("start a.mp3"), QStringLiteral("start c.mp3"),
                                                QStringLiteral("start a.mp3")}));
        // The other files keep the list going: no rest as for a list of which nothing plays.
        const qint64 round = startsOfA.at(1) - startsOfA.at(0);
        // A round is two plays of 40 and at most a short failure, so a rest of a second in it
        // would show.
        QVERIFY2(round < 1000, qPrintable(QString::number(round)));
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
        // std::clock counts the processor time of the whole process, the music thread included.
        // The sleep below adds almost nothing to it, while a thread that spins would add up to
        // 1300 ms.
        const std::clock_t cpuBefore = std::clock();
        music.start();
        // Longer than the second that once passed before the list was tried again.
        QThread::msleep(1300);
        const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
        // A thread trying the list without a break would burn the whole time.
        QVERIFY2(cpuMs < 300.0, qPrintable(QString::number(cpuMs)));
        // Each file is tried once and then left out.
        QVERIFY(rig.m_Music.Texts(QStringLiteral("open")).size() <= int(list.size()));

        // The thread may have ended by itself or may still be waiting; either way it has to be
        // gone soon after the stop.
        const qint64 took = StopAndTime(music);
        QVERIFY(took >= 0);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    }

    // A file that fails is left out while the list stays the same: mended
    // meanwhile, it plays only in the next list's thread.
    void aFileThatFailsIsNotTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // How often a player may be opened for the odd file: 0 when its contents already rule it
        // out, 1 when it passes that check and the player then refuses it or fails.
        QTest::addColumn<int>("opens");
        for (const auto& [name, bytes] : noSoundFiles())
            QTest::newRow(name) << bytes << 0;
        QTest::newRow("refused by the player") << MusicBytes::wave("refuse") << 1;
        QTest::newRow("fails while playing") << MusicBytes::wave("fail 10") << 1;
    }

    void aFileThatFailsIsNotTriedAgain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, opens);
        MusicRig rig;
        const QString odd = rig.m_Dir.filePath(QStringLiteral("odd.mp3"));
        QVERIFY(TestSupport::writeFile(odd, bytes));
        QStringList list{rig.File(QStringLiteral("a.wav"), QStringLiteral("play 40")), odd};
        // Counts anew at each call, as the waiting macros evaluate their condition again and
        // again.
        const auto startsOfA = [&rig] { return rig.m_Music.Texts(QStringLiteral("start a.wav")).size(); };
        {
            MusicThread music(&list);
            music.start();
            // Four starts of a.wav mean that its neighbour's turn has come at least three times,
            // yet opens stays at 0 or 1.
            QTRY_VERIFY_WITH_TIMEOUT(startsOfA() >= 4, kTimeoutMs);
            QCOMPARE(rig.m_Music.Texts(QStringLiteral("open odd.mp3")).size(), opens);

            QVERIFY(TestSupport::writeFile(odd, MusicBytes::wave("play 40")));
            // Counted after the mended file is written, so the three further starts are rounds in
            // which it could have been played.
            const qsizetype mended = startsOfA();
            QTRY_VERIFY_WITH_TIMEOUT(startsOfA() >= mended + 3, kTimeoutMs);
            QCOMPARE(rig.m_Music.Texts(QStringLiteral("open odd.mp3")).size(), opens);
            QVERIFY(StopAndTime(music) >= 0);
        }
        // The block above has ended and destroyed the first thread, so the two do not play into
        // the same record at once.
        MusicThread again(&list);
        again.start();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.m_Music.Texts(QStringLiteral("start odd.mp3")).isEmpty(), kTimeoutMs);
        QVERIFY(StopAndTime(again) >= 0);
    }

    // The players hear how their files play through the music thread's own
    // events: the music goes on while the GUI thread serves none.
    void musicPlaysOnWhileTheWindowIsBusy()
    {
        MusicRig rig;
        QStringList list{rig.File(QStringLiteral("a.wav"), QStringLiteral("play 40")),
                         rig.File(QStringLiteral("b.wav"), QStringLiteral("play 40"))};
        MusicThread music(&list);
        music.start();
        QDeadlineTimer busy(kTimeoutMs);
        // A plain sleep on purpose: QTRY_VERIFY would serve this thread's events while it waits,
        // and players that depend on them would go unnoticed. Five starts of two files take the
        // list into its third round; the deadline keeps a silent thread from hanging the test.
        while (rig.m_Music.Texts(QStringLiteral("start")).size() < 5 && !busy.hasExpired())
            QThread::msleep(10);
        QVERIFY2(rig.m_Music.Texts(QStringLiteral("start")).size() >= 5, qPrintable(rig.m_Music.Texts().join(", ")));
        QVERIFY(StopAndTime(music) >= 0);
    }

    void soundFilesAreKnownByTheirContents_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");

        // The explicit lengths here and below keep the zero bytes, at the first of which a plain
        // literal would end. The header chunk takes 14 bytes and the track, with nothing but its
        // end event, 12.
        const QByteArray midi = QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xFF\x2F\0", 26);
        // The block header marks the last metadata block and gives its length as 0x22, the 34
        // bytes that follow.
        const QByteArray flac = QByteArray("fLaC\x80\0\0\x22", 8) + QByteArray(34, '\x01');
        QTest::newRow("WAV") << MusicBytes::wave("play 40") << "wave";
        QTest::newRow("AIFF") << aiff() << "aiff";
        QTest::newRow("MIDI") << midi << "midi";
        QTest::newRow("MP3") << mpegFrames(5) << "mpeg";
        // Tags may follow one another: the first frame lies behind 310 + 30 = 340 bytes.
        QTest::newRow("MP3 after ID3 tags") << id3Tag(300) + id3Tag(20) + mpegFrames(5) << "mpeg";
        QTest::newRow("MP3 after a little padding") << QByteArray(100, '\0') + mpegFrames(5) << "mpeg";
        QTest::newRow("MP3 of two frames") << mpegFrames(2) << "mpeg";
        QTest::newRow("MP3 with an ID3v1 tag") << mpegFrames(2) + "TAG" + QByteArray(125, ' ') << "mpeg";
        QTest::newRow("AAC in ADTS") << adtsFrames(4) << "adts";
        QTest::newRow("M4A") << isoMedia({QStringLiteral("soun")}) << "mp4";
        QTest::newRow("Ogg Vorbis") << oggPage("\x01vorbis" + QByteArray(23, '\x01')) << "ogg";
        QTest::newRow("Ogg Opus") << oggPage("OpusHead" + QByteArray(11, '\x01')) << "ogg";
        QTest::newRow("FLAC") << flac << "flac";
        QTest::newRow("FLAC after an ID3 tag") << id3Tag(64) + flac << "flac";

        for (const auto& [name, bytes] : noSoundFiles())
            QTest::newRow(name) << bytes << "none";
        // Starts with RIFF as a WAV does, so the form type at byte 8 has to tell them apart.
        QTest::newRow("an AVI video") << QByteArray("RIFF\x20\0\0\0" "AVI LIST", 16) + QByteArray(24, '\0') << "none";
        // One video track is enough to rule the file out, even with a sound track beside it.
        QTest::newRow("an MP4 video") << isoMedia({QStringLiteral("vide"), QStringLiteral("soun")}) << "none";
        QTest::newRow("an MP4 without tracks") << isoMedia({}) << "none";
        QTest::newRow("an Ogg video") << oggPage("\x80theora" + QByteArray(34, '\x01')) << "none";
        // A tag proves nothing by itself; what stands behind it decides, as the FLAC row above
        // shows the other way round.
        QTest::newRow("a JPEG behind an ID3 tag") << id3Tag(100) + MusicBytes::jpegClaiming(65000) << "none";
        // The tag claims 100 bytes after its ten, but the file ends at byte 60, so skipping it
        // leads past the end.
        QTest::newRow("an ID3 tag longer than its file") << id3Tag(100).left(60) << "none";
        // A single header could be chance. With text at byte 417, where a second one should stand,
        // the file is none, while two whole frames and nothing more are enough.
        QTest::newRow("one MPEG frame, then text") << mpegFrames(1) + MusicBytes::rtf().repeated(20) << "none";
        QTest::newRow("an MPEG frame header alone") << mpegFrames(1).left(4) << "none";
    }

    // A file goes to the player only when it is a sound file by its
    // contents; the name (".mp3" for all) says nothing.
    void soundFilesAreKnownByTheirContents()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        MusicRig rig;
        const QString path = rig.m_Dir.filePath(QStringLiteral("odd.mp3"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        QCOMPARE(QString::fromLatin1(kindName(SoundFileKindOf(path))), kind);

        CSound sound;
        const std::unique_ptr<IMusicPlayer> movie = sound.get_movie(path, nullptr);
        // The caller owns the player it gets; a null pointer is the answer for a file that is no
        // sound.
        QCOMPARE(bool(movie), kind != QLatin1String("none"));
        QCOMPARE(rig.m_Music.Texts(QStringLiteral("open")).size(), kind != QLatin1String("none") ? 1 : 0);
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
        // Stopped before it is started: the stop has to outlast start(), or the thread would play
        // the file.
        if (!emptyList)
            music.stop();
        music.start();
        // No stop is asked for here in the row of the empty list, so the thread has to return by
        // itself.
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
        // For "ended" the list stays empty, which makes the thread finish without being stopped.
        if (state != QLatin1String("ended"))
            list << rig.File(QStringLiteral("long.mp3"), QStringLiteral("play 60000"));
        // Made with new because End deletes it; the QPointer turns null when that happens, which
        // music alone could not show, as End sets it to null in any case.
        CAudioPlay* music = new CAudioPlay(&list);
        QPointer<CAudioPlay> alive = music;
        if (state != QLatin1String("never started"))
            music->start();
        // End should meet the thread in the middle of a file, not before it has opened one.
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
        // Must be announced before End is called; the test also fails if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "CAudioPlay: the music thread did not end within 200 ms of its stop; it "
                                           "is left to end by itself");
        QElapsedTimer ending;
        ending.start();
        // End gives the thread 200 ms and then lets go of it; the limit of 2000 below leaves room
        // for a slow machine but not for a wait without end.
        CAudioPlay::End(music, 200);
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
        QVERIFY(music == nullptr);
        // Deleting it now would end the program.
        QVERIFY(!alive.isNull());
        QVERIFY(stuck->isRunning());

        // Lets the thread run out. The object then has to delete itself, as nobody holds it any
        // more, and the waiting macro serves this thread's events meanwhile, which a deferred
        // deletion needs.
        stuck->m_Release.store(true);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
    }

    void soundLetsGoOfItsPlayer()
    {
        MusicRig rig;
        CSound sound;
        // A sound that has not played yet counts as finished, so isFinished() alone does not tell
        // that something was heard.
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
        // The old player is cut and deleted before the new one is opened, so two are not alive at
        // once. Setting b.mp3 opens nothing: that waits for play().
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
        // isFinished() is true after a failure as well as after a good end; failed() tells the two
        // apart.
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
        // The debug message expected when the path is turned down before a player is opened; empty
        // when the file gets as far as a player.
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
        // The null text left the path free, so a folder can take the name of a music file.
        if (folder)
            QVERIFY(QDir().mkpath(path));
        if (!diagnostic.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(diagnostic));
        CSound sound;
        const std::unique_ptr<IMusicPlayer> movie = sound.get_movie(path, nullptr);
        QCOMPARE(bool(movie), opened);
        // Counts attempts, not successes: the refused file yields no player, yet its open is
        // recorded once.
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
        // The music cap is handed over so that the row for a file over the cap is too large for
        // this very kind.
        QVERIFY(TestSupport::makeOddFile(path, odd, kMusicCap));
        // A link to nothing is reported like the missing file in the table above, everything else
        // like the folder.
        QTest::ignoreMessage(QtDebugMsg, odd == TestSupport::OddFile::DanglingLink ? "bogus 37" : "bogus 42");
        CSound sound;
        QVERIFY(!sound.get_movie(path, nullptr));
        QVERIFY(rig.m_Music.Texts(QStringLiteral("open")).isEmpty());
    }
};

BREVADO_TEST_CLASS(TstMusic)

#include "tst_music.moc"
