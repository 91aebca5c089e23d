// Cost of the load path with thousands of queued page loads: queueing, the
// idle tick's walk over the queue, handing the head to the first load thread
// and the closing step that takes it out, dropping loads nobody needs, the
// idle handlers' rotation, and one whole pass through a real load thread
// (without the wait for the next idle tick).

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <benchmark/benchmark.h>

#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/CLoadThread.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/ILoadAgent.h"

namespace {

// A page load that loads at once and keeps only the flags the scheduler asks.
class BenchAgent : public ILoadAgent
{
public:
    void SynBeforeThreadedLoad() override {}
    void SynAfterThreadedLoad() override {}
    _ELoadStatus ThreadedLoad(CXThread*) override { return eLoaded; }
    bool NoLongerNeedToLoad() override { return m_Unneeded; }
    bool IsImageListening() override { return m_Listening; }
    void NotifyQueued() override {}
    void NotifyDeQueued(bool) override {}
    void NotifyUnloadable() override {}
    void NotifyLoadEnded(bool, _ELoadStatus) override { m_Ended = true; }
    QString Peek(int) override { return QString(); }

    bool m_Unneeded = false;
    bool m_Listening = false;
    std::atomic<bool> m_Ended{false};
};

std::vector<std::unique_ptr<BenchAgent>> MakeAgents(int count)
{
    std::vector<std::unique_ptr<BenchAgent>> agents;
    agents.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        agents.push_back(std::make_unique<BenchAgent>());
    return agents;
}

// Empties the queue from the tail without telling anybody (each take is O(1)).
void ClearQueue(CLoadScheduler& scheduler)
{
    QMutexLocker lock(&scheduler.m_Queue.mutex());
    while (!scheduler.m_Queue.isEmpty())
        scheduler.m_Queue.takeAt(scheduler.m_Queue.count() - 1);
}

void ClearAssignment(CLoadScheduler& scheduler)
{
    QMutexLocker lock(&scheduler.m_FirstThread->StateMutex());
    scheduler.m_FirstThread->m_Agent = nullptr;
}

// Appending loads nobody listens to: O(1) each.
void BM_EnqueueToTail(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    CLoadScheduler scheduler(nullptr);
    for (auto _ : state) {
        for (auto& agent : agents)
            scheduler.Enqueue(agent.get());
        state.PauseTiming();
        ClearQueue(scheduler);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EnqueueToTail)->Arg(1000)->Arg(10000);

// A listening load into a queue of n others behind 10 listening ones: the
// walk covers the listening head only; the insertion moves the others.
void BM_EnqueueListening(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    for (int i = 0; i < 10; ++i)
        agents[size_t(i)]->m_Listening = true;
    BenchAgent listening;
    listening.m_Listening = true;
    CLoadScheduler scheduler(nullptr);
    for (auto& agent : agents)
        scheduler.Enqueue(agent.get());
    for (auto _ : state) {
        scheduler.Enqueue(&listening);
        QMutexLocker lock(&scheduler.m_Queue.mutex());
        scheduler.m_Queue.takeAt(10);
    }
    ClearQueue(scheduler);
}
BENCHMARK(BM_EnqueueListening)->Arg(1000)->Arg(10000);

// One idle tick over n queued loads that are all still needed while the first
// thread holds the head: the walk the tick has to make, and nothing else.
void BM_TickWalk(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    CLoadScheduler scheduler(nullptr);
    for (auto& agent : agents)
        scheduler.Enqueue(agent.get());
    scheduler.WakeUp(); // hands out the head; it stays assigned
    for (auto _ : state)
        scheduler.WakeUp();
    state.SetItemsProcessed(state.iterations() * count);
    ClearAssignment(scheduler);
    ClearQueue(scheduler);
}
BENCHMARK(BM_TickWalk)->Arg(100)->Arg(1000)->Arg(10000);

// Handing out: a tick gives the head to the idle first thread, the closing
// step of its pass takes it out again; the load goes back to the tail so the
// queue keeps n loads.
void BM_HandOutAndClose(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    CLoadScheduler scheduler(nullptr);
    for (auto& agent : agents)
        scheduler.Enqueue(agent.get());
    CLoadThread* first = scheduler.m_FirstThread;
    first->m_Status = eLoaded;
    first->m_Loaded = true;
    for (auto _ : state) {
        scheduler.WakeUp();
        ILoadAgent* handed = first->m_Agent;
        first->BroadcastImageListeners();
        scheduler.Enqueue(handed);
    }
    state.SetItemsProcessed(state.iterations());
    ClearQueue(scheduler);
}
BENCHMARK(BM_HandOutAndClose)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);

// Times the one tick that walks a freshly filled queue and drops what nobody
// needs; filling and emptying the queue are not counted.
template <typename Agents>
void MeasureDropTick(benchmark::State& state, Agents& agents)
{
    CLoadScheduler scheduler(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& agent : agents)
            scheduler.Enqueue(agent.get());
        state.ResumeTiming();
        scheduler.WakeUp();
        state.PauseTiming();
        ClearAssignment(scheduler);
        ClearQueue(scheduler);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(agents.size()));
}

// A tick that drops n loads nobody needs any more, all but the head.
void BM_DropUnneeded(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    for (auto& agent : agents)
        agent->m_Unneeded = true;
    MeasureDropTick(state, agents);
}
BENCHMARK(BM_DropUnneeded)->Arg(1000)->Arg(10000);

// The worst order for dropping: every second load is unneeded, so each
// removal moves the loads kept behind it.
void BM_DropEverySecond(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto agents = MakeAgents(count);
    for (int i = 0; i < count; i += 2)
        agents[size_t(i)]->m_Unneeded = true;
    MeasureDropTick(state, agents);
}
BENCHMARK(BM_DropEverySecond)->Arg(1000)->Arg(10000);

class BenchHandler : public QObject
{
public:
    void Run(QObject*, bool& more)
    {
        ++m_Calls;
        more = false;
    }
    long m_Calls = 0;
};

// An idle tick on an empty queue that runs one of n handlers, half inactive.
void BM_IdleHandlerTick(benchmark::State& state)
{
    const int count = int(state.range(0));
    CLoadScheduler scheduler(nullptr);
    std::vector<std::unique_ptr<BenchHandler>> handlers;
    for (int i = 0; i < count; ++i) {
        handlers.push_back(std::make_unique<BenchHandler>());
        const unsigned long id = scheduler.RegisterIdleHandler(
            {handlers.back().get(), static_cast<IdleHandlerFunction>(&BenchHandler::Run)}, 0);
        scheduler.ActivateIdleLoad(id, i % 2 == 0);
    }
    for (auto _ : state)
        scheduler.WakeUp();
}
BENCHMARK(BM_IdleHandlerTick)->Arg(1)->Arg(8);

// One whole pass through a started load thread: the tick that hands the load
// out, the preparing step on the GUI thread, the threaded load, the closing
// step. The GUI-thread steps are served at once instead of at the next event
// that reaches the application object.
void BM_PassThroughLoadThread(benchmark::State& state)
{
    CLoadScheduler scheduler(nullptr);
    scheduler.StartThread();
    BenchAgent agent;
    QEvent serve(CustomEvent::Empty);
    for (auto _ : state) {
        agent.m_Ended = false;
        scheduler.Enqueue(&agent);
        scheduler.WakeUp();
        while (!agent.m_Ended || scheduler.QueuedCount() != 0) {
            QCoreApplication::sendEvent(QCoreApplication::instance(), &serve);
            // A wake-up lost before the thread suspended is repeated, as the
            // next idle tick would.
            scheduler.WakeUp();
        }
        // The idle timer's stop and start events of the pass.
        QCoreApplication::sendPostedEvents();
    }
    state.SetItemsProcessed(state.iterations());
    scheduler.TerminateLoadThread();
    scheduler.Destroy();
}
BENCHMARK(BM_PassThroughLoadThread)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The load threads' GUI-thread steps need the program's application object.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    int qtArgc = 1;
    CApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
