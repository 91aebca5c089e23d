#ifndef BREVADO_BENCH_BENCHSUPPORT_H
#define BREVADO_BENCH_BENCHSUPPORT_H

// What the benchmark programs share: a console reporter that hands every
// measured repetition to the program's own summary, and a temporary home so
// that nothing a run does reaches the user's settings.

#include <string>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

namespace BenchSupport {

// Prints the runs as usual, hands each measured repetition (not the
// aggregates, not a failed one) to Note by its kind ("BM_CurlTurn") and the
// rest of its name ("1920/1080/real_time"), and calls Summary after the table.
class CSummaryReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal.
    CSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            Note(name.substr(0, slash), slash == std::string::npos ? std::string() : name.substr(slash + 1), run);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Summary();
        std::fflush(stdout);
    }

protected:
    virtual void Note(const std::string& kind, const std::string& rest, const Run& run) = 0;
    virtual void Summary() = 0;

    // The repetition's time in seconds.
    static double SecondsOf(const Run& run)
    {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    // The counter's value through value; false when the run has no such counter.
    static bool CounterOf(const Run& run, const char* name, double* value)
    {
        const auto found = run.counters.find(name);
        if (found == run.counters.end())
            return false;
        *value = found->second.value;
        return true;
    }

    // Keeps the smaller of kept and value, kept 0 standing for none yet.
    static bool KeepSmaller(double& kept, double value)
    {
        if (kept != 0.0 && kept <= value)
            return false;
        kept = value;
        return true;
    }
};

// Points HOME and the XDG folders into folder, made as needed: the program
// writes its settings there, never into the user's.
inline bool UseHome(const QString& folder)
{
    const QString home = folder + QStringLiteral("/home");
    const QString runtime = folder + QStringLiteral("/runtime");
    if (!QDir().mkpath(home) || !QDir().mkpath(runtime))
        return false;
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return qputenv("HOME", QFile::encodeName(home))
        && qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")))
        && qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")))
        && qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")))
        && qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

} // namespace BenchSupport

#endif
