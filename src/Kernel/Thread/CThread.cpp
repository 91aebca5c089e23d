#include "Kernel/Thread/CThread.h"

#include <chrono>
#include <limits>
#include <thread>

#include <sched.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>
#include <QtGlobal>

// The state one CThread shares with its thread. Every field changes only
// under the mutex. The mutex lives here rather than in a shared pool, so the
// record is deleted only after its last unlock: by the CThread when no thread
// runs, or by the thread itself when the CThread was destroyed first.
struct CThreadInstance
{
    QMutex mutex;
    // Woken when the thread ends; wait() and a repeated start() block on it.
    QWaitCondition threadDone;
    pthread_t handle{};
    quint32 stackSize = 0;
    void* args[2] = {nullptr, nullptr};
    bool finished = false;
    bool running = false;
    bool orphan = false;

    // The cooperative stand-ins for cancelling and suspending from outside;
    // each start clears both.
    bool terminateRequested = false;
    bool suspendRequested = false;
    bool parked = false; // the thread waits in testSuspend()
    QWaitCondition suspendReleased;
};

namespace {

// How long start() waits for the previous run of the same object to end. A
// run that outlasts it is reported rather than letting the caller hang.
constexpr unsigned long PreviousRunLimitMs = 30000;

constexpr unsigned long long NanosecondsPerSecond = 1000000000ULL;

timespec deadlineFrom(time_t seconds, unsigned long long addSeconds, unsigned long long nanoseconds)
{
    addSeconds += nanoseconds / NanosecondsPerSecond;
    const auto largest = static_cast<unsigned long long>(std::numeric_limits<time_t>::max());
    timespec deadline{};
    // A sleep of ULONG_MAX seconds must not wrap round into the past.
    if (seconds >= 0 && addSeconds > largest - static_cast<unsigned long long>(seconds))
        deadline.tv_sec = std::numeric_limits<time_t>::max();
    else
        deadline.tv_sec = seconds + static_cast<time_t>(addSeconds);
    deadline.tv_nsec = static_cast<long>(nanoseconds % NanosecondsPerSecond);
    return deadline;
}

timeval wallClockNow()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return now;
}

// Nothing ever signals the private condition, so every return before the
// deadline is a spurious wake-up and the wait goes on. The deadline is on
// the wall clock, which the system may set or slew forward meanwhile; the
// caller asked for a length of time, so the wait then goes on until the
// steady clock says that much has passed.
void sleepUntil(const timespec& deadline, std::chrono::nanoseconds atLeast)
{
    const auto end = std::chrono::steady_clock::now() + atLeast;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    pthread_mutex_init(&mutex, nullptr);
    pthread_cond_init(&condition, nullptr);
    pthread_mutex_lock(&mutex);
    int result = 0;
    do {
        result = pthread_cond_timedwait(&condition, &mutex, &deadline);
    } while (result == 0);
    pthread_mutex_unlock(&mutex);
    pthread_cond_destroy(&condition);
    pthread_mutex_destroy(&mutex);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(end - now);
}

QDeadlineTimer deadlineAfter(unsigned long ms)
{
    if (ms > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()))
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(static_cast<qint64>(ms));
}

} // namespace

CThread::CThread()
    : CThread(0)
{
}

CThread::CThread(unsigned int stackSize)
    : m_pInstance(new CThreadInstance)
{
    m_pInstance->stackSize = stackSize;
}

CThread::~CThread()
{
    CThreadInstance* instance = m_pInstance;
    instance->mutex.lock();
    if (instance->running && !instance->finished) {
        qWarning("CThread object destroyed while thread is still running.");
        instance->orphan = true;
        // Nobody is left to resume it, and only a thread that ends frees
        // its record.
        instance->suspendRequested = false;
        instance->suspendReleased.wakeAll();
        instance->mutex.unlock();
        return;
    }
    instance->mutex.unlock();
    delete instance;
}

void CThread::start(int priority)
{
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);

    if (instance->running) {
        qWarning("Attempt to start a thread already running");
        const QDeadlineTimer limit(static_cast<qint64>(PreviousRunLimitMs));
        while (instance->running) {
            if (!instance->threadDone.wait(&instance->mutex, limit) && instance->running) {
                qWarning("CThread::start: the running thread did not end within %lu ms; not started again",
                         PreviousRunLimitMs);
                return;
            }
        }
    }

    instance->running = true;
    instance->finished = false;
    instance->terminateRequested = false;
    instance->suspendRequested = false;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (priority != -1) {
        sched_param parameters{};
        parameters.sched_priority = priority;
        pthread_attr_setschedpolicy(&attributes, SCHED_FIFO);
        pthread_attr_setschedparam(&attributes, &parameters);
    }
    // Set after the policy, inheritance wins: the thread runs with its
    // creator's scheduling whatever priority was asked for.
    pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);

    if (instance->stackSize != 0) {
        const int result = pthread_attr_setstacksize(&attributes, instance->stackSize);
        if (result != 0) {
            qWarning("CThread::start: thread stack size error: %s", qPrintable(qt_error_string(result)));
            instance->running = false;
            instance->finished = false;
            pthread_attr_destroy(&attributes);
            return;
        }
    }

    instance->args[0] = this;
    instance->args[1] = instance;
    const int result = pthread_create(&instance->handle, &attributes, &CThread::start_thread, instance->args);
    if (result != 0) {
        qWarning("CThread::start: thread creation error: %s", qPrintable(qt_error_string(result)));
        instance->running = false;
        instance->finished = false;
        instance->handle = pthread_t{};
        instance->args[0] = instance->args[1] = nullptr;
    }
    pthread_attr_destroy(&attributes);
}

bool CThread::wait(unsigned long time)
{
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);
    const QDeadlineTimer deadline = deadlineAfter(time);
    while (instance->running && !instance->finished) {
        if (!instance->threadDone.wait(&instance->mutex, deadline))
            return !instance->running || instance->finished;
    }
    return true;
}

void CThread::terminate()
{
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);
    if (instance->running && !instance->finished && instance->handle != pthread_t{}) {
        instance->terminateRequested = true;
        instance->suspendReleased.wakeAll();
    }
}

bool CThread::finished() const
{
    QMutexLocker locker(&m_pInstance->mutex);
    return m_pInstance->finished;
}

bool CThread::running() const
{
    QMutexLocker locker(&m_pInstance->mutex);
    return m_pInstance->running;
}

void CThread::suspend()
{
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);
    if (instance->running && !instance->finished)
        instance->suspendRequested = true;
}

void CThread::resume()
{
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);
    instance->suspendRequested = false;
    instance->suspendReleased.wakeAll();
}

bool CThread::terminateRequested() const
{
    QMutexLocker locker(&m_pInstance->mutex);
    return m_pInstance->terminateRequested;
}

void CThread::testSuspend()
{
    // Read once: the destructor of an orphaning CThread releases a thread
    // parked here, and from then on only the record may be touched.
    CThreadInstance* instance = m_pInstance;
    QMutexLocker locker(&instance->mutex);
    // No time limit: a suspension lasts until someone ends it, and only this
    // worker waits, never the caller of suspend().
    instance->parked = true;
    while (instance->suspendRequested && !instance->terminateRequested)
        instance->suspendReleased.wait(&instance->mutex);
    instance->parked = false;
}

bool CThread::suspended() const
{
    QMutexLocker locker(&m_pInstance->mutex);
    return m_pInstance->parked;
}

void CThread::exit()
{
    pthread_exit(nullptr);
}

pthread_t CThread::currentThread()
{
    return pthread_self();
}

void CThread::postEvent(QObject* receiver, QEvent* event)
{
    QCoreApplication::postEvent(receiver, event);
}

void CThread::sleep(unsigned long secs)
{
    sleepUntil(sleepDeadline(wallClockNow(), secs), std::chrono::seconds(secs));
}

void CThread::msleep(unsigned long ms)
{
    sleepUntil(msleepDeadline(wallClockNow(), ms), std::chrono::milliseconds(ms));
}

void CThread::usleep(unsigned long us)
{
    sleepUntil(usleepDeadline(wallClockNow(), us), std::chrono::microseconds(us));
}

timespec CThread::sleepDeadline(const timeval& now, unsigned long secs)
{
    const auto micro = static_cast<unsigned long long>(now.tv_usec);
    return deadlineFrom(now.tv_sec, secs, micro * 1000ULL);
}

timespec CThread::msleepDeadline(const timeval& now, unsigned long ms)
{
    const auto micro = static_cast<unsigned long long>(now.tv_usec);
    const unsigned long long n = micro * 1000ULL + (ms % 1000UL) * 1000000ULL;
    return deadlineFrom(now.tv_sec, ms / 1000UL, n);
}

timespec CThread::usleepDeadline(const timeval& now, unsigned long us)
{
    const auto micro = static_cast<unsigned long long>(now.tv_usec);
    const unsigned long long n = ((us % 1000000UL) + micro) * 1000ULL;
    return deadlineFrom(now.tv_sec, us / 1000000UL, n);
}

void* CThread::start_thread(void* args)
{
    // Written by start() before the thread was created, cleared only by
    // finish_thread(): safe to read without the lock.
    void** arguments = static_cast<void**>(args);
    auto* thread = static_cast<CThread*>(arguments[0]);
    auto* instance = static_cast<CThreadInstance*>(arguments[1]);

    // exit() unwinds through here; the handler then brings the record up to
    // date in place of the call below.
    pthread_cleanup_push(&CThread::finish_thread, instance);
    bool endAtOnce = false;
    {
        QMutexLocker locker(&instance->mutex);
        endAtOnce = instance->terminateRequested;
    }
    if (!endAtOnce)
        thread->run();
    pthread_cleanup_pop(0);
    finish_thread(instance);
    return nullptr;
}

void CThread::finish_thread(void* record)
{
    auto* instance = static_cast<CThreadInstance*>(record);
    if (!instance) {
        qWarning("CThread: internal error: zero data for running thread.");
        return;
    }
    instance->mutex.lock();
    instance->handle = pthread_t{};
    instance->running = false;
    instance->finished = true;
    instance->threadDone.wakeAll();
    instance->args[0] = instance->args[1] = nullptr;
    const bool orphan = instance->orphan;
    instance->mutex.unlock();
    // Nobody else knows an orphan's record any more.
    if (orphan)
        delete instance;
}
