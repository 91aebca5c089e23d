#include "flipview/CP.h"

#include <QMutexLocker>

#include "Kernel/Thread/InterLock.h"

CP::CP(IContent* content, QObject* viewdoc, int pageNo, int relPage)
    : QObject(nullptr)
    , m_PageNo(pageNo)
    , m_RelPage(relPage)
    , m_Content(content)
    , m_Viewdoc(viewdoc)
{
}

CP::~CP() = default;

void CP::HoldThruContent()
{
    QMutexLocker locker(&InterLock::mutex);
    ++m_ContainerCount;
}

void CP::ReleaseThruContent()
{
    int remaining = 0;
    {
        QMutexLocker locker(&InterLock::mutex);
        remaining = --m_ContainerCount;
    }
    m_Flags |= CPF_RELEASING;
    // Decided on the value computed under the lock: another release between
    // the lock and this test must not make two deletions.
    if (remaining == 0)
        delete this;
}

int CP::WidgetRefcount() const
{
    return 0;
}

int CP::ImageRefcount() const
{
    return 0;
}
