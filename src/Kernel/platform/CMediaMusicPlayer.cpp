#include "Kernel/platform/CMediaMusicPlayer.h"

#include <utility>

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QUrl>

namespace {

// The GUI-thread side of one player. Every member function runs on the GUI
// thread, called through the event queue.
class CMusicEngine : public QObject
{
public:
    explicit CMusicEngine(std::shared_ptr<CMediaMusicPlayer::Progress> progress)
        : m_Progress(std::move(progress))
    {
    }

    void Open(const QString& path)
    {
        m_Player = new QMediaPlayer(this);
        m_Output = new QAudioOutput(this);
        m_Player->setAudioOutput(m_Output);
        if (!m_Player->isAvailable()) {
            // No multimedia backend: nothing can play, and nothing is said.
            Fail();
            return;
        }
        const std::shared_ptr<CMediaMusicPlayer::Progress> progress = m_Progress;
        connect(m_Player, &QMediaPlayer::mediaStatusChanged, this, [progress](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                progress->m_Failed = true;
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                progress->m_Done = true;
        });
        connect(m_Player, &QMediaPlayer::errorOccurred, this, [progress](QMediaPlayer::Error error) {
            if (error == QMediaPlayer::NoError)
                return;
            progress->m_Failed = true;
            progress->m_Done = true;
        });
        m_Player->setSource(QUrl::fromLocalFile(path));
    }

    void Start()
    {
        if (!m_Player || m_Progress->m_Failed)
            return;
        m_Output->setVolume(1.0f);
        m_Player->setPosition(0);
        m_Player->play();
    }

    void Halt()
    {
        if (m_Player)
            m_Player->stop();
    }

private:
    void Fail()
    {
        m_Progress->m_Failed = true;
        m_Progress->m_Done = true;
    }

    std::shared_ptr<CMediaMusicPlayer::Progress> m_Progress;
    QMediaPlayer* m_Player = nullptr;
    QAudioOutput* m_Output = nullptr;
};

} // namespace

CMediaMusicPlayer::CMediaMusicPlayer() = default;

CMediaMusicPlayer::~CMediaMusicPlayer()
{
    Release();
}

bool CMediaMusicPlayer::open(const QString& path)
{
    Release();
    m_Progress = std::make_shared<Progress>();
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        m_Progress->m_Failed = true;
        m_Progress->m_Done = true;
        return false;
    }
    auto* engine = new CMusicEngine(m_Progress);
    engine->moveToThread(application->thread());
    m_Engine = engine;
    QMetaObject::invokeMethod(engine, [engine, path] { engine->Open(path); }, Qt::QueuedConnection);
    return true;
}

void CMediaMusicPlayer::start()
{
    if (!m_Engine)
        return;
    auto* engine = static_cast<CMusicEngine*>(m_Engine);
    QMetaObject::invokeMethod(engine, [engine] { engine->Start(); }, Qt::QueuedConnection);
}

bool CMediaMusicPlayer::isDone() const
{
    return !m_Engine || m_Progress->m_Done;
}

bool CMediaMusicPlayer::hasFailed() const
{
    return m_Progress->m_Failed;
}

void CMediaMusicPlayer::stop()
{
    Release();
}

void CMediaMusicPlayer::Release()
{
    if (!m_Engine)
        return;
    auto* engine = static_cast<CMusicEngine*>(m_Engine);
    m_Engine = nullptr;
    // Stopped and deleted on the GUI thread, in the order the calls were made.
    QMetaObject::invokeMethod(engine, [engine] { engine->Halt(); }, Qt::QueuedConnection);
    engine->deleteLater();
    m_Progress->m_Done = true;
}
