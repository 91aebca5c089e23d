/*
 * Holds the current audio factory in an atomic pointer that is never null.
 */
#include "Kernel/platform/IAudioFactory.h"

#include <atomic>

#include "Kernel/platform/CMediaAudioFactory.h"

namespace {

CMediaAudioFactory s_mediaFactory;
std::atomic<IAudioFactory*> s_factory{&s_mediaFactory};

} // namespace

IAudioFactory& AudioFactory()
{
    return *s_factory.load();
}

IAudioFactory* SetAudioFactory(IAudioFactory* factory)
{
    // Swap and read are one atomic step.
    return s_factory.exchange(factory ? factory : &s_mediaFactory);
}
