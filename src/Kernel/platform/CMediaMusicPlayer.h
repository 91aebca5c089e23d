#ifndef BREVADO_KERNEL_PLATFORM_CMEDIAMUSICPLAYER_H
#define BREVADO_KERNEL_PLATFORM_CMEDIAMUSICPLAYER_H

#include <atomic>
#include <memory>

#include <QString>

#include "Kernel/platform/IMusicPlayer.h"

class QObject;

// A music player over QMediaPlayer and QAudioOutput, made by
// CMediaAudioFactory for the music thread. The Qt Multimedia objects live on
// the GUI thread, whose event loop their backend reports to; the music thread
// only hands its calls over and reads back two flags, so it never waits for
// the GUI thread, which may itself be waiting for the music thread to end.
class CMediaMusicPlayer : public IMusicPlayer
{
public:
    // What the GUI-thread side reports back. Shared, because the GUI-thread
    // side may still run after the player is gone.
    struct Progress
    {
        std::atomic<bool> m_Done{false};
        std::atomic<bool> m_Failed{false};
    };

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

    std::shared_ptr<Progress> m_Progress = std::make_shared<Progress>();
    // Lives on the GUI thread and is deleted there; null when nothing is open.
    QObject* m_Engine = nullptr;
};

#endif
