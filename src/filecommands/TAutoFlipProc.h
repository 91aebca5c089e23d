#ifndef BREVADO_FILECOMMANDS_TAUTOFLIPPROC_H
#define BREVADO_FILECOMMANDS_TAUTOFLIPPROC_H

#include <QDialog>
#include <QPointer>

#include "filecommands/CMainFrameImp.h"

class CCustomFlipview;
class QEvent;
class QTimer;

// What the automatic flipper works on, passed to it by value. A spread is
// named by its even number 2k (pages 2k - 1 and 2k; spread 0 the front
// cover alone).
struct TAutoFlipRecord
{
    // The page where the book begins for the flipper.
    int m_FirstPage = 0;
    // The album's page count; no turn targets a page above it.
    int m_PageLimit = 0;
    // The spread the flipper takes as shown.
    int m_Current = 0;
    // 0 forward, 1 backward, 2 towards the side of the pointer.
    int m_Direction = 0;
    // At an end: 0 stop, 1 start again from the other end, 2 turn round.
    int m_EndAction = 2;
};

// What one step of the flipper decides: turn to m_Target, wait one interval
// more (the pointer's side has no page left), or switch flipping off; with
// the record the flipper goes on from.
struct TAutoFlipStep
{
    enum Kind { Turn, Wait, Stop };
    Kind m_Kind = Wait;
    int m_Target = -1;
    TAutoFlipRecord m_Record;
};

// The automatic flipper: turns the book one spread per step, each step
// armed one interval after the last turn has landed (event 1203, posted by
// the main window on each landed turn). The command object makes one for
// each start of automatic flipping (CMainFrameImp::impExecAutoFlip); it is
// never shown.
class TAutoFlipProc : public QDialog
{
    Q_OBJECT

public:
    TAutoFlipProc(CMainFrameImp::Host* mainWindow, CCustomFlipview* view, int middleX, int interval,
                  TAutoFlipRecord record);
    ~TAutoFlipProc() override;

    TAutoFlipProc(const TAutoFlipProc&) = delete;
    TAutoFlipProc& operator=(const TAutoFlipProc&) = delete;

    // The record of a start on currentPage (an odd page taken as the spread
    // that holds it), with the album's direction (0 towards the pointer, 1
    // forward, 2 backward) and end action (0 stop, 1 repeat, 2 reverse, any
    // other reverse).
    static TAutoFlipRecord StartRecord(int firstPage, int pageLimit, int currentPage, int direction, int endAction);
    // The next step from record, the pointer taken right of the book's
    // middle when pointerX > middleX.
    static TAutoFlipStep NextStep(const TAutoFlipRecord& record, int middleX, int pointerX);

    // The first step at once: the first turn starts without waiting.
    void Play();
    void Stop();

    TAutoFlipRecord m_Record;
    QTimer* m_Timer = nullptr;
    int m_MiddleX = 0;
    int m_Interval = 0;
    CMainFrameImp::Host* m_MainWindow = nullptr;

public slots:
    // One step: the stop check, then the next turn (or a later look).
    void HandleOnTimer();

protected:
    // Event 1203 arms the timer for one interval; other events are ignored.
    void customEvent(QEvent* event) override;

private:
    QPointer<CCustomFlipview> m_View;
};

#endif
