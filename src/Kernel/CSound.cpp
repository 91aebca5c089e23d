#include "Kernel/CSound.h"

#include <QFileInfo>
#include <QtGlobal>

#include "Kernel/NamedFiles.h"
#include "Kernel/SoundFiles.h"
#include "Kernel/platform/IAudioFactory.h"

CSound::CSound() = default;

CSound::~CSound()
{
    ReleaseMovie();
}

void CSound::setFileName(const QString& fileName)
{
    ReleaseMovie();
    m_FileName = fileName;
}

void CSound::play()
{
    m_NotPlayed = true;
    if (m_FileName.isEmpty() || !QFileInfo::exists(m_FileName))
        return;
    ReleaseMovie();
    m_Movie = get_movie(m_FileName, nullptr);
    if (!m_Movie)
        return;
    m_NotPlayed = false;
    m_Movie->start();
}

bool CSound::isFinished() const
{
    return !m_Movie || m_Movie->isDone();
}

void CSound::stop()
{
    ReleaseMovie();
}

bool CSound::failed() const
{
    return m_NotPlayed || (m_Movie && m_Movie->hasFailed());
}

std::unique_ptr<IMusicPlayer> CSound::get_movie(const QString& path, QPixmap* pixmap)
{
    Q_UNUSED(pixmap);
    // The two steps before the player is asked: the path must name something,
    // and that something must be a regular file within the music cap (the
    // player would wait in its open of a FIFO for good).
    const NamedFileStatus status = CheckNamedFile(path, NamedFileKind::Music);
    if (status == NamedFileStatus::Missing) {
        qDebug("bogus %d", 37);
        return nullptr;
    }
    if (status != NamedFileStatus::Ok) {
        qDebug("bogus %d", 42);
        return nullptr;
    }
    // Only a sound file goes to the player, whatever its name says: the
    // player's framework plays what it recognises, and a picture named as
    // music would be decoded whole, however large it claims to be.
    if (SoundFileKindOf(path) == SoundFileKind::None)
        return nullptr;
    std::unique_ptr<IMusicPlayer> movie = AudioFactory().NewMusicPlayer();
    if (!movie || !movie->open(QFileInfo(path).absoluteFilePath()))
        return nullptr;
    return movie;
}

void CSound::ReleaseMovie()
{
    if (!m_Movie)
        return;
    m_Movie->stop();
    m_Movie.reset();
}
