/*
 * Plays one local file at a time: open builds a fresh output and player, start plays from the
 * beginning, and stop or the destructor takes both down. The player's signals set the done and
 * failed flags, which the caller polls through isDone and hasFailed. start does nothing without an
 * open player or after a failure.
 */
#include "Kernel/platform/CMediaMusicPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

CMediaMusicPlayer::CMediaMusicPlayer() = default;

CMediaMusicPlayer::~CMediaMusicPlayer()
{
    Release();
}

bool CMediaMusicPlayer::open(const QString& path)
{
    Release();
    m_Done = false;
    m_Failed = false;
    if (QCoreApplication::instance() == nullptr) {
        m_Failed = true;
        m_Done = true;
        return false;
    }
    m_Output = std::make_unique<QAudioOutput>();
    m_Player = std::make_unique<QMediaPlayer>();
    m_Player->setAudioOutput(m_Output.get());
    if (!m_Player->isAvailable()) {
        // No multimedia backend: nothing can play, and nothing is said.
        Release();
        // Release has already set m_Done, so only the failure is added.
        m_Failed = true;
        return false;
    }
    // The player is the context: its signals go with it.
    QObject::connect(m_Player.get(), &QMediaPlayer::mediaStatusChanged, m_Player.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::InvalidMedia)
                             m_Failed = true;
                         if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                             m_Done = true;
                     });
    QObject::connect(m_Player.get(), &QMediaPlayer::errorOccurred, m_Player.get(), [this](QMediaPlayer::Error error) {
        if (error == QMediaPlayer::NoError)
            return;
        m_Failed = true;
        m_Done = true;
    });
    // Loading goes on after this returns, so true does not promise a playable file. The signals
    // are connected first, so that an early failure reaches the flags too.
    m_Player->setSource(QUrl::fromLocalFile(path));
    return true;
}

void CMediaMusicPlayer::start()
{
    if (!m_Player || m_Failed)
        return;
    m_Output->setVolume(1.0f);
    m_Player->setPosition(0);
    m_Player->play();
}

bool CMediaMusicPlayer::isDone() const
{
    // Without a player this is true, so a wait for the end does not hang.
    return !m_Player || m_Done;
}

bool CMediaMusicPlayer::hasFailed() const
{
    return m_Failed;
}

void CMediaMusicPlayer::stop()
{
    Release();
}

void CMediaMusicPlayer::Release()
{
    // A repeated call finds both pointers empty and just sets m_Done.
    if (m_Player) {
        m_Player->stop();
        m_Player.reset();
    }
    m_Output.reset();
    m_Done = true;
}
