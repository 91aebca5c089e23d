#include "Kernel/CAudioPlay.h"

#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtGlobal>

#include "Kernel/CSound.h"

namespace {

// A music thread ends within one poll of stop(); this is only for an owner
// that deletes it without waiting.
constexpr int kMusicEndAtDeleteMs = 5000;

} // namespace

CAudioPlay::CAudioPlay(QStringList* playList) : QThread(nullptr)
{
    if (playList)
        m_PlayList = *playList;
}

CAudioPlay::~CAudioPlay()
{
    stop();
    if (isRunning() && !wait(QDeadlineTimer(kMusicEndAtDeleteMs)))
        qWarning("CAudioPlay: the music thread did not end within %d ms of being deleted", kMusicEndAtDeleteMs);
}

void CAudioPlay::stop()
{
    m_Stop.store(1);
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
