#include "Kernel/CAudioPlay.h"

#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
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

void CAudioPlay::Rest(int ms) const
{
    QElapsedTimer rested;
    rested.start();
    while (!Stopping() && rested.elapsed() < ms)
        QThread::msleep(kPollMs);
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

    while (!Stopping()) {
        bool anyPlayed = false;
        for (const std::unique_ptr<CSound>& sound : sounds) {
            sound->play();
            while (!sound->isFinished()) {
                if (Stopping()) {
                    sound->stop();
                    break;
                }
                QThread::msleep(kPollMs);
            }
            if (!sound->failed())
                anyPlayed = true;
            if (Stopping())
                break;
        }
        // A list of which nothing plays would otherwise be tried again and
        // again without a break.
        if (!anyPlayed)
            Rest(kUnplayablePauseMs);
    }
    // Each sound stops its player as it goes.
    sounds.clear();
}
