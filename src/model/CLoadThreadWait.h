#ifndef BREVADO_MODEL_CLOADTHREADWAIT_H
#define BREVADO_MODEL_CLOADTHREADWAIT_H

#include <functional>

// The wait on the GUI thread until the first load thread is idle, made before
// pages are let go that the load thread may still be reading. It pumps the
// pending events meanwhile, so workers can finish their GUI-thread requests,
// but holds the user's input back until the outermost wait is over: a click or
// key that arrives meanwhile runs afterwards and cannot start a second removal
// inside the first. A wait gives up after TimeLimit() and says so in the debug
// output. Static only; tests replace the question and the limit.
class CLoadThreadWait
{
public:
    CLoadThreadWait() = delete;

    using Probe = std::function<bool()>;

    static constexpr int DefaultTimeLimit = 10000;

    // Answers whether the load thread was idle or became idle in time. Asks
    // before any waiting, so an idle load thread costs nothing.
    static bool WaitUntilIdle();
    // Whether a wait is running (possibly one inside another).
    static bool IsWaiting();

    // An empty probe restores the runtime's own answer.
    static void SetProbe(Probe probe);
    // A limit of 0 or less restores the default.
    static void SetTimeLimit(int milliseconds);
    static int TimeLimit();
};

#endif
