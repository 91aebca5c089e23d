#ifndef BREVADO_KERNEL_PLATFORM_CMEDIAMUSICPLAYER_H
#define BREVADO_KERNEL_PLATFORM_CMEDIAMUSICPLAYER_H

#include <memory>

#include <QString>

#include "Kernel/platform/IMusicPlayer.h"

class QAudioOutput;
class QMediaPlayer;

// A music player over QMediaPlayer and QAudioOutput, made by
// CMediaAudioFactory for the music thread. Its Qt Multimedia objects live on
// the thread that made it, never on the GUI thread: finding the sound device
// (seconds on a machine without one), loading a file and stopping one that
// failed all block their thread, and that thread alone. They report through
// the thread's events, which the music thread serves while it waits.
class CMediaMusicPlayer : public IMusicPlayer
{
public:
    CMediaMusicPlayer();
    ~CMediaMusicPlayer() override;

    CMediaMusicPlayer(const CMediaMusicPlayer&) = delete;
    CMediaMusicPlayer& operator=(const CMediaMusicPlayer&) = delete;

    bool open(const QString& path) override;
    void start() override;
    bool isDone() const override;
    bool hasFailed() const override;
    void stop() override;

private:
    void Release();

    bool m_Done = false;
    bool m_Failed = false;
    // The output outlives the player that plays through it.
    std::unique_ptr<QAudioOutput> m_Output;
    std::unique_ptr<QMediaPlayer> m_Player;
};

#endif
