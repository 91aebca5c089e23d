#ifndef BREVADO_TESTS_TESTSUPPORT_EVENTSTREAM_H
#define BREVADO_TESTS_TESTSUPPORT_EVENTSTREAM_H

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// A steady stream of posted events: each one delivered posts the next, until
// stopped; the idle machinery must count every moment of it as busy. Start
// it, Stop it, and wait until m_Drained before it goes.
class EventStream : public QObject
{
public:
    void Start()
    {
        m_Running = true;
        m_Drained = false;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    void Stop() { m_Running = false; }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++m_Delivered;
        if (m_Running)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        else
            m_Drained = true;
        return true;
    }

    bool m_Running = false;
    bool m_Drained = false;
    int m_Delivered = 0;
};

#endif
