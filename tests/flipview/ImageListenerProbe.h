#ifndef BREVADO_TESTS_FLIPVIEW_IMAGELISTENERPROBE_H
#define BREVADO_TESTS_FLIPVIEW_IMAGELISTENERPROBE_H

#include <QList>
#include <QObject>
#include <QThread>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageListeningMgr.h"
#include "Kernel/IImageListener.h"

// A view that listens to page pictures through the runtime's manager and
// records which pages it was told of, and whether any news came off the GUI
// thread (listeners must only ever be told on it).
class ImageListenerProbe : public QObject, public IImageListener
{
    Q_OBJECT
    Q_INTERFACES(IImageListener)

public:
    ImageListenerProbe() { m_Handle = CApplication::m_app->m_ImageListeningMgr->RegisterListener(this); }
    ~ImageListenerProbe() override { CApplication::m_app->m_ImageListeningMgr->UnRegisterListener(m_Handle); }

    void OnImageChange(QObject* page) override
    {
        if (QThread::currentThread() != thread())
            m_ToldOffGuiThread = true;
        m_Changes << page;
    }
    int ImageListenerHandle() const override { return m_Handle; }
    int DoHighPriorityIdleProcessing() override { return 0; }

    QList<QObject*> m_Changes;
    bool m_ToldOffGuiThread = false;

private:
    int m_Handle = -1;
};

#endif
