/*
 * Sets up one effect at full volume for a fixed file, so that play needs only to trigger it.
 */
#include "Kernel/platform/CMediaSoundEffect.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

CMediaSoundEffect::CMediaSoundEffect(const QString& path) : m_Effect(std::make_unique<QSoundEffect>())
{
    m_Effect->setVolume(1.0f);
    m_Effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

CMediaSoundEffect::~CMediaSoundEffect() = default;

void CMediaSoundEffect::play()
{
    m_Effect->play();
}
