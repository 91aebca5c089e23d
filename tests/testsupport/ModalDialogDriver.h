#ifndef BREVADO_TESTS_MODALDIALOGDRIVER_H
#define BREVADO_TESTS_MODALDIALOGDRIVER_H

#include <functional>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Works a real modal dialog of type Dialog as a user would, once exec() has
// shown it and it has become the active window: make the driver, then run the
// code that opens the dialog. The driver never acts earlier, because the
// dialog's state still changes until then (the keyboard focus goes to its
// first field on activation, and Qt's file dialog leaves a focused name field
// alone when a file is selected). Should the dialog not appear within the time
// limit, the driver stops; a dialog of that type still up then is rejected,
// so no test hangs on it.
template <typename Dialog>
class ModalDialogDriver : public QObject
{
public:
    explicit ModalDialogDriver(std::function<void(Dialog*)> act, int timeLimitMs = 10000)
        : m_Act(std::move(act)), m_TimeLimitMs(timeLimitMs)
    {
        connect(&m_Poll, &QTimer::timeout, this, &ModalDialogDriver::Poll);
        m_Poll.start(20);
        m_Deadline.start();
    }

    bool seen() const { return m_Seen; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && dialog->isActiveWindow() && !m_Seen) {
            m_Seen = true;
            m_Act(dialog);
            return;
        }
        if (m_Deadline.elapsed() > m_TimeLimitMs) {
            m_Poll.stop();
            if (dialog)
                dialog->reject();
        }
    }

    std::function<void(Dialog*)> m_Act;
    int m_TimeLimitMs;
    bool m_Seen = false;
    QTimer m_Poll;
    QElapsedTimer m_Deadline;
};

#endif
