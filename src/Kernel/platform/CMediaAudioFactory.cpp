/*
 * Makes a new player or effect on each call and gives the caller its ownership through a
 * unique_ptr.
 */
#include "Kernel/platform/CMediaAudioFactory.h"

#include "Kernel/platform/CMediaMusicPlayer.h"
#include "Kernel/platform/CMediaSoundEffect.h"

std::unique_ptr<IMusicPlayer> CMediaAudioFactory::NewMusicPlayer()
{
    return std::make_unique<CMediaMusicPlayer>();
}

std::unique_ptr<ISoundEffect> CMediaAudioFactory::NewSoundEffect(const QString& path)
{
    return std::make_unique<CMediaSoundEffect>(path);
}
