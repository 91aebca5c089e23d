#ifndef BREVADO_TESTS_RECORDINGMUSIC_H
#define BREVADO_TESTS_RECORDINGMUSIC_H

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "Kernel/CAudioPlay.h"
#include "Kernel/platform/IAudioFactory.h"
#include "Kernel/platform/IMusicPlayer.h"
#include "Kernel/platform/ISoundEffect.h"
#include "testsupport/Files.h"

// The bytes of sound files, made by hand for the tests.
namespace MusicBytes {

// A WAV file whose sound is text: what RecordingMusic's players read.
inline QByteArray wave(const QByteArray& text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + text.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(text.size());
    return bytes + text;
}

// Where a WAV file's sound begins.
constexpr int kWaveHeaderBytes = 44;

// A baseline JPEG whose header claims a picture of size x size pixels.
inline QByteArray jpegClaiming(quint16 size)
{
    QByteArray bytes = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000");
    bytes += QByteArray::fromHex("FFDB004300") + QByteArray(64, '\x01');
    bytes += QByteArray::fromHex("FFC0000B08") + char(size >> 8) + char(size & 0xFF) + char(size >> 8)
             + char(size & 0xFF) + QByteArray::fromHex("01011100");
    bytes += QByteArray::fromHex("FFC40014000100000000000000000000000000000000");
    bytes += QByteArray::fromHex("FFDA0008010100003F00") + QByteArray(32, '\0') + QByteArray::fromHex("FFD9");
    return bytes;
}

// A PNG of 65000 x 65000 pixels whose few kilobytes of data unpack to
// gigabytes.
inline QByteArray pngBomb()
{
    const auto crc = [](const QByteArray& data) {
        quint32 value = 0xFFFFFFFFu;
        for (const char byte : data) {
            value ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
        }
        return ~value;
    };
    const auto chunk = [&crc](const char* type, const QByteArray& data) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        const QByteArray typed = QByteArray(type) + data;
        out << quint32(data.size());
        out.writeRawData(typed.constData(), int(typed.size()));
        out << crc(typed);
        return bytes;
    };
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << quint32(65000) << quint32(65000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    // qCompress puts the length before a zlib stream.
    const QByteArray zeros = qCompress(QByteArray(qsizetype(8) << 20, '\0'), 9).mid(4);
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header) + chunk("IDAT", zeros)
           + chunk("IEND", QByteArray());
}

inline QByteArray rtf()
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\f0\\fs24 Notes for the music\\par}\n");
}

// Bytes that mean nothing, the same in every run.
inline QByteArray garbage(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state >> 24);
    }
    return bytes;
}

} // namespace MusicBytes

// Music players that only pretend: a file's sound is a text (MusicBytes::wave)
// that says how it plays ("play 40" lasts 40 ms, "refuse" cannot be opened,
// "fail 10" opens but turns out unplayable 10 ms after its start). As with the
// real player, the end of a file reaches its player as an event of the thread
// that made it. Every call is logged with its time.
class RecordingMusic : public IAudioFactory
{
public:
    struct Call
    {
        QString m_Text;
        qint64 m_At = 0;
    };

    class Player : public IMusicPlayer
    {
    public:
        explicit Player(RecordingMusic& owner) : m_Owner(owner) { m_Owner.Attach(this); }
        ~Player() override
        {
            m_Owner.Detach(this);
            m_Owner.Log(QStringLiteral("delete ") + m_Name);
        }

        bool open(const QString& path) override
        {
            m_Name = QFileInfo(path).fileName();
            m_Owner.Log(QStringLiteral("open ") + m_Name);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            QByteArray sound = file.readAll();
            if (sound.startsWith("RIFF"))
                sound.remove(0, MusicBytes::kWaveHeaderBytes);
            const QStringList words = QString::fromUtf8(sound).split(QLatin1Char(' '));
            m_Fails = words.value(0) == QLatin1String("fail");
            m_Ms = words.value(1).toInt();
            return words.value(0) != QLatin1String("refuse");
        }

        void start() override
        {
            m_Owner.Log(QStringLiteral("start ") + m_Name
                        + (m_Owner.OthersPlaying(this) ? QStringLiteral(" overlapping") : QString()));
            QTimer::singleShot(m_Ms, &m_Events, [this] { m_Ended.store(true); });
        }

        bool isDone() const override { return m_Stopped.load() || m_Ended.load(); }

        bool hasFailed() const override { return m_Fails && isDone(); }

        void stop() override
        {
            if (!isDone())
                m_Owner.Log(QStringLiteral("cut ") + m_Name);
            m_Stopped.store(true);
        }

    private:
        RecordingMusic& m_Owner;
        QString m_Name;
        int m_Ms = 0;
        bool m_Fails = false;
        std::atomic<bool> m_Stopped{false};
        std::atomic<bool> m_Ended{false};
        // Lives on the thread that made the player, which hears the end.
        QObject m_Events;
    };

    RecordingMusic() { m_Clock.start(); }

    std::unique_ptr<IMusicPlayer> NewMusicPlayer() override { return std::make_unique<Player>(*this); }
    std::unique_ptr<ISoundEffect> NewSoundEffect(const QString&) override { return nullptr; }

    QList<Call> Calls() const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Calls;
    }

    // The texts of the calls that begin with prefix, in order.
    QStringList Texts(const QString& prefix = QString()) const
    {
        QStringList texts;
        for (const Call& call : Calls()) {
            if (call.m_Text.startsWith(prefix))
                texts << call.m_Text;
        }
        return texts;
    }

    int Alive() const
    {
        QMutexLocker lock(&m_Mutex);
        return int(m_Players.size());
    }

    void Log(const QString& text)
    {
        QMutexLocker lock(&m_Mutex);
        m_Calls.append({text, m_Clock.elapsed()});
    }

private:
    void Attach(Player* player)
    {
        QMutexLocker lock(&m_Mutex);
        m_Players.append(player);
    }

    void Detach(Player* player)
    {
        QMutexLocker lock(&m_Mutex);
        m_Players.removeOne(player);
    }

    bool OthersPlaying(const Player* player) const
    {
        QMutexLocker lock(&m_Mutex);
        for (const Player* other : m_Players) {
            if (other != player && !other->isDone())
                return true;
        }
        return false;
    }

    mutable QMutex m_Mutex;
    QList<Call> m_Calls;
    QList<Player*> m_Players;
    QElapsedTimer m_Clock;
};

// A sandbox of music files and the recording players, installed for one test.
struct MusicRig
{
    MusicRig() : m_Previous(SetAudioFactory(&m_Music)) {}
    ~MusicRig() { SetAudioFactory(m_Previous); }

    // A sound file whose text says how it plays; an empty text writes no file.
    QString File(const QString& name, const QString& text)
    {
        const QString path = m_Dir.filePath(name);
        if (!text.isEmpty())
            TestSupport::writeFile(path, MusicBytes::wave(text.toUtf8()));
        return path;
    }

    QTemporaryDir m_Dir;
    RecordingMusic m_Music;
    IAudioFactory* m_Previous = nullptr;
};

// A music thread a test owns on the stack: stop it and wait for it before it
// goes out of scope.
class MusicThread : public CAudioPlay
{
public:
    using CAudioPlay::CAudioPlay;
    ~MusicThread() override = default;

    MusicThread(const MusicThread&) = delete;
    MusicThread& operator=(const MusicThread&) = delete;
};

// A music thread that pays no heed to stop(): it runs until the test lets
// it go. Make it with new and end it with CAudioPlay::End.
class StuckMusic : public CAudioPlay
{
public:
    StuckMusic() : CAudioPlay(nullptr) {}
    std::atomic<bool> m_Release{false};

protected:
    void run() override
    {
        while (!m_Release.load())
            QThread::msleep(5);
    }
};

#endif
