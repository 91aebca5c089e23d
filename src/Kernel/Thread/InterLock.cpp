#include "Kernel/Thread/InterLock.h"

// Constant-initialised, so it is usable before main runs.
QMutex InterLock::mutex;
