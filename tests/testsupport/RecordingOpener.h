#ifndef BREVADO_TESTS_RECORDINGOPENER_H
#define BREVADO_TESTS_RECORDINGOPENER_H

#include <QList>
#include <QUrl>

#include "Kernel/platform/IUrlOpener.h"

// Records the addresses handed to the desktop instead of opening them;
// answers m_Opens. Install it with SetUrlOpener.
class RecordingOpener : public IUrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        m_Opened << url;
        return m_Opens;
    }

    QList<QUrl> m_Opened;
    bool m_Opens = true;
};

#endif
