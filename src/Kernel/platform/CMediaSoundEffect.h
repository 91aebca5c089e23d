#ifndef BREVADO_KERNEL_PLATFORM_CMEDIASOUNDEFFECT_H
#define BREVADO_KERNEL_PLATFORM_CMEDIASOUNDEFFECT_H

#include <memory>

#include <QString>

#include "Kernel/platform/ISoundEffect.h"

class QSoundEffect;

// A sound effect over QSoundEffect, made by CMediaAudioFactory on the GUI
// thread for a WAV file; the path is resolved against the current folder
// when it is made.
class CMediaSoundEffect : public ISoundEffect
{
public:
    explicit CMediaSoundEffect(const QString& path);
    ~CMediaSoundEffect() override;

    CMediaSoundEffect(const CMediaSoundEffect&) = delete;
    CMediaSoundEffect& operator=(const CMediaSoundEffect&) = delete;

    void play() override;

private:
    std::unique_ptr<QSoundEffect> m_Effect;
};

#endif
