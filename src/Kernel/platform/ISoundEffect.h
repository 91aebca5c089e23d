#ifndef BREVADO_KERNEL_PLATFORM_ISOUNDEFFECT_H
#define BREVADO_KERNEL_PLATFORM_ISOUNDEFFECT_H

// A short sound played on request without waiting for it, such as the page
// turn. Made with AudioFactory().NewSoundEffect(path) on the GUI thread, and
// played and deleted there.
class ISoundEffect
{
public:
    virtual ~ISoundEffect() = default;

    // Starts the sound from its beginning and returns at once. Without an
    // audio device, or without a readable sound file, nothing is heard and
    // nothing is reported.
    virtual void play() = 0;
};

#endif
