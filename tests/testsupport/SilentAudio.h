#ifndef BREVADO_TESTS_SILENTAUDIO_H
#define BREVADO_TESTS_SILENTAUDIO_H

#include <memory>

#include <QString>

#include "Kernel/platform/IAudioFactory.h"
#include "Kernel/platform/IMusicPlayer.h"
#include "Kernel/platform/ISoundEffect.h"

// No page-turn sound and no music: the tests never open an audio device.
// Install it for a scope: CSilentAudio::Scope quiet;
class CSilentAudio : public IAudioFactory
{
public:
    std::unique_ptr<IMusicPlayer> NewMusicPlayer() override { return nullptr; }
    std::unique_ptr<ISoundEffect> NewSoundEffect(const QString& path) override
    {
        Q_UNUSED(path);
        return nullptr;
    }

    class Scope;
};

// The silent factory while it lives, the one before afterwards.
class CSilentAudio::Scope
{
public:
    Scope() : m_Previous(SetAudioFactory(&m_Silent)) {}
    ~Scope() { SetAudioFactory(m_Previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CSilentAudio m_Silent;
    IAudioFactory* m_Previous = nullptr;
};

#endif
