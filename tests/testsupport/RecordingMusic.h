#ifndef BREVADO_TESTS_RECORDINGMUSIC_H
#define BREVADO_TESTS_RECORDINGMUSIC_H

#include <atomic>
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "Kernel/CAudioPlay.h"
#include "Kernel/platform/IAudioFactory.h"
#include "Kernel/platform/IMusicPlayer.h"
#include "Kernel/platform/ISoundEffect.h"
#include "testsupport/Files.h"

// Music players that only pretend: a file's text says how it plays ("play 40"
// lasts 40 ms, "refuse" cannot be opened, "fail 10" opens but turns out
// unplayable 10 ms after its start). Every call is logged with its time.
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
            const QStringList words = QString::fromUtf8(file.readAll()).split(QLatin1Char(' '));
            m_Fails = words.value(0) == QLatin1String("fail");
            m_Ms = words.value(1).toInt();
            return words.value(0) != QLatin1String("refuse");
        }

        void start() override
        {
            m_Owner.Log(QStringLiteral("start ") + m_Name
                        + (m_Owner.OthersPlaying(this) ? QStringLiteral(" overlapping") : QString()));
            m_Clock.start();
        }

        bool isDone() const override
        {
            return m_Stopped || (m_Clock.isValid() && m_Clock.elapsed() >= m_Ms);
        }

        bool hasFailed() const override { return m_Fails && isDone(); }

        void stop() override
        {
            if (!isDone())
                m_Owner.Log(QStringLiteral("cut ") + m_Name);
            m_Stopped = true;
        }

    private:
        RecordingMusic& m_Owner;
        QString m_Name;
        int m_Ms = 0;
        bool m_Fails = false;
        bool m_Stopped = false;
        QElapsedTimer m_Clock;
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

    // A file whose text says how it plays; an empty text writes no file.
    QString File(const QString& name, const QString& text)
    {
        const QString path = m_Dir.filePath(name);
        if (!text.isEmpty())
            TestSupport::writeFile(path, text.toUtf8());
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
