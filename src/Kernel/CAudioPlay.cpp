#include "Kernel/CAudioPlay.h"

#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include "Kernel/CSound.h"

CAudioPlay::CAudioPlay(QStringList* playList) : QThread(nullptr)
{
    if (playList)
        m_PlayList = *playList;
}

CAudioPlay::~CAudioPlay() = default;

void CAudioPlay::stop()
{
    m_Stop.store(1);
}

void CAudioPlay::End(CAudioPlay*& music, int limitMs)
{
    CAudioPlay* ending = music;
    music = nullptr;
    if (ending == nullptr)
        return;
    ending->stop();
    // A thread's own wait blocks without delivering events, so nothing else
    // of the window runs meanwhile; it returns as soon as the thread ends.
    if (ending->wait(QDeadlineTimer(qMax(0, limitMs)))) {
        delete ending;
        return;
    }
    qWarning("CAudioPlay: the music thread did not end within %d ms of its stop; it is left to end by itself",
             limitMs);
    QObject::connect(ending, &QThread::finished, ending, &QObject::deleteLater);
    // Ended between the wait and the connection, it would not signal again.
    // Should the signal have come after all, deleting it also drops the
    // deletion it posted.
    if (ending->isFinished())
        delete ending;
}

void CAudioPlay::Pause(int ms)
{
    // The players live on this thread and hear how their file plays through
    // its events, so the thread serves them while it waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void CAudioPlay::Rest()
{
    while (!Stopping())
        Pause(kPollMs);
}

void CAudioPlay::run()
{
    const int count = int(m_PlayList.size());
    if (count == 0)
        return;

    std::vector<std::unique_ptr<CSound>> sounds;
    sounds.reserve(size_t(count));
    for (const QString& path : std::as_const(m_PlayList)) {
        sounds.push_back(std::make_unique<CSound>());
        sounds.back()->setFileName(path);
    }
    // A file that could not be played is left out from then on: trying it
    // again would cost the player's work each time and change nothing. A
    // changed music list makes a new thread, which tries every file again.
    std::vector<bool> unplayable(size_t(count), false);

    while (!Stopping()) {
        bool anyPlayed = false;
        for (size_t i = 0; i < sounds.size(); ++i) {
            if (unplayable[i])
                continue;
            CSound& sound = *sounds[i];
            sound.play();
            while (!sound.isFinished()) {
                if (Stopping()) {
                    sound.stop();
                    break;
                }
                Pause(kPollMs);
            }
            if (Stopping())
                break;
            if (sound.failed()) {
                unplayable[i] = true;
                sound.stop();
            } else {
                anyPlayed = true;
            }
        }
        // Nothing in the list plays: wait for the stop without trying it
        // again and again.
        if (!anyPlayed)
            Rest();
    }
    // Each sound stops its player as it goes.
    sounds.clear();
}
