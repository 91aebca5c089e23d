#ifndef BREVADO_KERNEL_PLATFORM_CMEDIAAUDIOFACTORY_H
#define BREVADO_KERNEL_PLATFORM_CMEDIAAUDIOFACTORY_H

#include <memory>

#include <QString>

#include "Kernel/platform/IAudioFactory.h"

// The audio factory of the running program: music players over QMediaPlayer
// and sound effects over QSoundEffect. AudioFactory() answers the one
// instance unless tests have installed another.
class CMediaAudioFactory : public IAudioFactory
{
public:
    std::unique_ptr<IMusicPlayer> NewMusicPlayer() override;
    std::unique_ptr<ISoundEffect> NewSoundEffect(const QString& path) override;
};

#endif
