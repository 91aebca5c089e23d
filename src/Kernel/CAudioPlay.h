#ifndef BREVADO_KERNEL_CAUDIOPLAY_H
#define BREVADO_KERNEL_CAUDIOPLAY_H

#include <atomic>

#include <QStringList>
#include <QThread>

// The music thread of an open album: plays its music files one after another,
// starting again after the last, until stop(); a file that cannot be played
// is left out after its first try. The players it makes live on this thread,
// which serves their events while it waits. The main window makes one with
// new on the album's list and start()s it, and ends it with End(), the only
// way to delete one. A thread is never restarted.
class CAudioPlay : public QThread
{
    Q_OBJECT

public:
    // Copies the list; the thread does not run until it is started.
    explicit CAudioPlay(QStringList* playList);

    CAudioPlay(const CAudioPlay&) = delete;
    CAudioPlay& operator=(const CAudioPlay&) = delete;

    // Asks the music to stop and returns at once; the thread notices within
    // one 20 ms poll, stops the file that plays and ends.
    void stop();

    // Ends the music thread music points to and sets music to null; nothing
    // without one. Asks it to stop and waits up to limitMs, processing no
    // events, for it to finish, then deletes it. A thread still running then
    // is reported in the debug output and deletes itself once it has ended:
    // Qt ends the program when a running thread is deleted.
    static void End(CAudioPlay*& music, int limitMs = kEndLimitMs);

    // A thread ends within one poll of stop(); one that has not after this
    // long is stuck, most likely in the sound system.
    static constexpr int kEndLimitMs = 5000;

    // How often the thread looks at the playing file and at the stop flag.
    static constexpr int kPollMs = 20;

protected:
    // Only End() deletes a music thread, so that none is deleted while it
    // runs; a subclass may delete one it has waited for.
    ~CAudioPlay() override;

    void run() override;

private:
    bool Stopping() const { return m_Stop.load() != 0; }
    // Waits ms milliseconds, serving this thread's events meanwhile.
    static void Pause(int ms);
    // Waits, in polls, until the stop flag is set.
    void Rest();

    QStringList m_PlayList;
    std::atomic<int> m_Stop{0};
};

#endif
