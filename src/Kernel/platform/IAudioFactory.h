#ifndef BREVADO_KERNEL_PLATFORM_IAUDIOFACTORY_H
#define BREVADO_KERNEL_PLATFORM_IAUDIOFACTORY_H

#include <memory>

#include <QString>

class IMusicPlayer;
class ISoundEffect;

// Makes the objects that play sound: the music thread's players and the page
// turn sound. Get the one in use with AudioFactory(); the real one plays
// through Qt Multimedia, tests install one whose players only record.
class IAudioFactory
{
public:
    virtual ~IAudioFactory() = default;

    // Called on the music thread.
    virtual std::unique_ptr<IMusicPlayer> NewMusicPlayer() = 0;
    // Called on the GUI thread.
    virtual std::unique_ptr<ISoundEffect> NewSoundEffect(const QString& path) = 0;
};

// The factory in use; the Qt Multimedia one until SetAudioFactory installs
// another. Safe to call from any thread.
IAudioFactory& AudioFactory();

// Installs a factory (not owned) and answers the previous one; null puts the
// Qt Multimedia factory back. Install it while no music thread runs.
IAudioFactory* SetAudioFactory(IAudioFactory* factory);

#endif
