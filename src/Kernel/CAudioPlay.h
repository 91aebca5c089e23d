#ifndef BREVADO_KERNEL_CAUDIOPLAY_H
#define BREVADO_KERNEL_CAUDIOPLAY_H

#include <atomic>

#include <QStringList>
#include <QThread>

// The music thread of an open album: plays its music files one after another,
// starting again after the last, until stop(). The main window makes one on
// the album's list and start()s it; to end it, it calls stop() and waits for
// finished() before deleting it. A thread is never restarted.
class CAudioPlay : public QThread
{
    Q_OBJECT

public:
    // Copies the list; the thread does not run until it is started.
    explicit CAudioPlay(QStringList* playList);
    // Stops a thread that still runs and waits a bounded time for it.
    ~CAudioPlay() override;

    CAudioPlay(const CAudioPlay&) = delete;
    CAudioPlay& operator=(const CAudioPlay&) = delete;

    // Asks the music to stop and returns at once; the thread notices within
    // one 20 ms poll, stops the file that plays and ends.
    void stop();

    // How often the thread looks at the playing file and at the stop flag.
    static constexpr int kPollMs = 20;
    // How long the thread rests after a pass over the list in which no file
    // could be played, before it tries the list again.
    static constexpr int kUnplayablePauseMs = 1000;

protected:
    void run() override;

private:
    bool Stopping() const { return m_Stop.load() != 0; }
    // Sleeps in polls for ms milliseconds, or until the stop flag is set.
    void Rest(int ms) const;

    QStringList m_PlayList;
    std::atomic<int> m_Stop{0};
};

#endif
