#ifndef BREVADO_TESTS_TESTSUPPORT_PAINTCOUNTER_H
#define BREVADO_TESTS_TESTSUPPORT_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>

namespace TestSupport {

// Counts the paint events of the widgets it is installed on as an event
// filter: whether a window repainted while the program was busy.
class PaintCounter : public QObject
{
public:
    int m_Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_Paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace TestSupport

#endif
