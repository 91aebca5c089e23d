#ifndef BREVADO_KERNEL_PLATFORM_IMUSICPLAYER_H
#define BREVADO_KERNEL_PLATFORM_IMUSICPLAYER_H

class QString;

// Plays one music file once, for the music thread's CSound. The thread makes
// one per play through AudioFactory().NewMusicPlayer(), opens the file, starts
// it and polls isDone(); it may stop or delete the player at any time. All
// calls come from the thread that made the player, which serves its events
// between polls: a player may learn through them how its file plays.
class IMusicPlayer
{
public:
    // Stops playing and lets go of the file.
    virtual ~IMusicPlayer() = default;

    // False when the file cannot be opened for playing. A player may learn
    // only later that a file it opened is not playable (hasFailed).
    virtual bool open(const QString& path) = 0;
    // Plays the opened file once from its beginning at full volume; it plays
    // on by itself without further calls.
    virtual void start() = 0;
    // True once the file has played to its end, was stopped, or turned out
    // not to be playable.
    virtual bool isDone() const = 0;
    // True when the file turned out not to be playable.
    virtual bool hasFailed() const = 0;
    virtual void stop() = 0;
};

#endif
