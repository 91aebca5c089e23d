/*
 * Turns the pages of a book by itself, one spread per step. NextStep is a pure function from a
 * record to a decision and the following record; HandleOnTimer stores that record and carries the
 * decision out. The timer is single-shot and is armed only by the StartAutoFlipTimer event, so
 * steps cannot pile up while a turn is still running. Both the step and the arming first ask the
 * main window whether flipping has been called off.
 */
#include "filecommands/TAutoFlipProc.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "Kernel/CustomEvents.h"
#include "flipview/CCustomFlipview.h"

TAutoFlipProc::TAutoFlipProc(CMainFrameImp::Host* mainWindow, CCustomFlipview* view, int middleX, int interval,
                             TAutoFlipRecord record)
    : QDialog(mainWindow != nullptr ? mainWindow->Window() : nullptr)
    , m_Record(record)
    , m_MiddleX(middleX)
    , m_Interval(interval)
    , m_MainWindow(mainWindow)
    , m_View(view)
{
    setModal(false);
    // The flipper's own child: a window deleted before the flipper cannot
    // leave it a timer that is gone.
    m_Timer = new QTimer(this);
    m_Timer->setSingleShot(true);
    connect(m_Timer, &QTimer::timeout, this, &TAutoFlipProc::HandleOnTimer);
}

TAutoFlipProc::~TAutoFlipProc()
{
    // Deleting the timer here also takes it out of this object's list of children, so QObject does
    // not delete it a second time.
    m_Timer->stop();
    delete m_Timer;
}

TAutoFlipRecord TAutoFlipProc::StartRecord(int firstPage, int pageLimit, int currentPage, int direction,
                                           int endAction)
{
    TAutoFlipRecord record;
    record.m_FirstPage = firstPage;
    record.m_PageLimit = pageLimit;
    // Rounds an odd page up to its spread's even number: 7 gives (7 - 3) * 2 = 8, while 6 gives 6
    // and 0 stays 0.
    record.m_Current = (currentPage - currentPage / 2) * 2;
    // The album's codes are the options dialog's; the flipper counts
    // forward first.
    switch (direction) {
    case 0:
        record.m_Direction = 2;
        break;
    case 2:
        record.m_Direction = 1;
        break;
    default:
        record.m_Direction = 0;
        break;
    }
    record.m_EndAction = endAction >= 0 && endAction <= 2 ? endAction : 2;
    return record;
}

TAutoFlipStep TAutoFlipProc::NextStep(const TAutoFlipRecord& record, int middleX, int pointerX)
{
    const int first = record.m_FirstPage;
    const int limit = record.m_PageLimit;
    const int current = record.m_Current;
    TAutoFlipStep step;
    step.m_Record = record;
    TAutoFlipRecord& next = step.m_Record;
    const auto turn = [&step](int target) {
        step.m_Kind = TAutoFlipStep::Turn;
        step.m_Target = target;
    };

    // The pointer direction goes the way of the pointer and, at an end,
    // only stops or waits.
    const bool pointer = record.m_Direction == 2;
    const bool forward = pointer ? pointerX > middleX : record.m_Direction != 1;
    if (forward) {
        if (current + 1 <= limit) {
            // Forward turns aim at the odd page of the next spread: from spread 4 the target is
            // page 5 and the record moves on to 6.
            turn(current + 1);
            next.m_Current = current + 2;
        } else if (record.m_EndAction == 0) {
            step.m_Kind = TAutoFlipStep::Stop;
        } else if (pointer) {
            step.m_Kind = TAutoFlipStep::Wait;
        } else if (record.m_EndAction == 1) {
            turn(first);
            next.m_Current = first;
        } else {
            // Turning round at the end goes back one spread, named by its odd page: from spread 10
            // the target is page 7 and the record holds 8, with the direction now backward.
            turn(current - 3);
            next.m_Current = current - 2;
            next.m_Direction = 1;
        }
        return step;
    }
    if (current - 2 >= first) {
        // Backward turns aim at the even page, so the target and the new spread number are the
        // same: from 6 both are 4.
        next.m_Current = current - 2;
        turn(next.m_Current);
    } else if (record.m_EndAction == 0) {
        step.m_Kind = TAutoFlipStep::Stop;
    } else if (pointer) {
        step.m_Kind = TAutoFlipStep::Wait;
    } else if (record.m_EndAction == 1) {
        turn(limit - 1);
        next.m_Current = limit;
    } else {
        turn(2);
        next.m_Current = 2;
        next.m_Direction = 0;
    }
    return step;
}

void TAutoFlipProc::Play()
{
    HandleOnTimer();
}

void TAutoFlipProc::Stop()
{
    m_Timer->stop();
}

void TAutoFlipProc::HandleOnTimer()
{
    if (m_MainWindow != nullptr && m_MainWindow->CheckAutoFlip() == 1)
        return;
    const int pointerX = m_View ? m_View->LastPointer().x() : 0;
    const TAutoFlipStep step = NextStep(m_Record, m_MiddleX, pointerX);
    // The record is stored before the turn starts, so whatever the turn sets off already finds the
    // new spread here.
    m_Record = step.m_Record;
    switch (step.m_Kind) {
    case TAutoFlipStep::Stop:
        // The switch goes off; its event 1204 deletes this flipper.
        if (m_MainWindow != nullptr)
            m_MainWindow->slotToolsAutoFlipping();
        break;
    case TAutoFlipStep::Turn:
        // A refused turn lands nowhere: no event 1200, no further step.
        if (m_View)
            m_View->FlipToPage(step.m_Target, -1, false, false);
        break;
    case TAutoFlipStep::Wait:
        // No turn will land, so the flipper posts the event itself to look at the pointer again
        // one interval later.
        QCoreApplication::postEvent(this, new QEvent(CustomEvent::StartAutoFlipTimer));
        break;
    }
}

void TAutoFlipProc::customEvent(QEvent* event)
{
    if (event->type() != CustomEvent::StartAutoFlipTimer)
        return;
    // Flipping may have been called off between the posting of the event and its arrival, so the
    // timer is not armed without asking again.
    if (m_MainWindow != nullptr && m_MainWindow->CheckAutoFlip() == 1)
        return;
    m_Timer->start(m_Interval);
}
