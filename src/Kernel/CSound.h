#ifndef BREVADO_KERNEL_CSOUND_H
#define BREVADO_KERNEL_CSOUND_H

#include <memory>

#include <QString>

#include "Kernel/platform/IMusicPlayer.h"

class QPixmap;

// One music file of an album's play list, played from its beginning each
// time play() is called. The music thread (CAudioPlay) makes one per list
// entry and alone uses it; each play gets a fresh player from the audio
// factory, which the sound owns until it lets go of it.
class CSound
{
public:
    CSound();
    ~CSound();

    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Lets go of the player it holds, then takes the new name.
    void setFileName(const QString& fileName);
    // Plays the file from its beginning at full volume and returns at once;
    // nothing happens when the name is empty or no such file exists.
    void play();
    // True when the sound holds no player or its player is done.
    bool isFinished() const;
    // Lets go of the player, stopping it.
    void stop();
    // True when the last play() could not play its file: no name, no such
    // file, no sound file, or a file the player cannot play (which it may
    // tell only after a while). The music thread then leaves the file out.
    bool failed() const;

    // Opens the file for playing and answers the player, or null: also for a
    // file that is no sound file by its contents (SoundFileKindOf), which
    // never reaches the player. The pixmap is not used.
    std::unique_ptr<IMusicPlayer> get_movie(const QString& path, QPixmap* pixmap);

private:
    void ReleaseMovie();

    QString m_FileName;
    std::unique_ptr<IMusicPlayer> m_Movie;
    bool m_NotPlayed = false;
};

#endif
