#ifndef BREVADO_BENCH_BENCHSUPPORT_H
#define BREVADO_BENCH_BENCHSUPPORT_H

// What the benchmark programs share: a console reporter that hands every
// measured repetition to the program's own summary, a temporary home so
// that nothing a run does reaches the user's settings, for the programs
// that open albums in the book view a working folder with its built-in
// pictures and folders of small pictures to open, and photo-sized JPEGs.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLatin1Char>
#include <QLatin1String>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace BenchSupport {

// This thread's processor time in nanoseconds. Two sides of a ratio timed
// with it in the same iteration are compared on a shared machine without the
// time other programs had the core.
inline std::int64_t ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in MiB, or -1.
inline double StatusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1.0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1.0;
}

// Starts the peak (VmHWM) again from the present resident size; answers
// whether the kernel allowed it.
inline bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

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

// Prints the runs as usual, then for each benchmark named how its time grew
// from the small to the large argument (fastest repetition of each), against
// the goal of at most 12 times for 10 times the size. what names the unit of
// the argument ("characters").
class CGrowthReporter : public CSummaryReporter
{
public:
    CGrowthReporter(std::vector<std::string> kinds, int small, int large, std::string what)
        : m_Kinds(std::move(kinds))
        , m_Small(small)
        , m_Large(large)
        , m_What(std::move(what))
    {
    }

protected:
    void Note(const std::string& kind, const std::string& rest, const Run& run) override
    {
        if (!rest.empty())
            KeepSmaller(m_Best[kind][std::stoi(rest)], SecondsOf(run));
    }

    void Summary() override
    {
        for (const std::string& kind : m_Kinds) {
            const auto& times = m_Best[kind];
            const auto small = times.find(m_Small);
            const auto large = times.find(m_Large);
            if (small != times.end() && large != times.end() && small->second > 0.0)
                std::printf("%s: %.2f ms for %s %s, %.2f ms for %s: %.2f times (goal: at most 12)\n", kind.c_str(),
                            small->second * 1e3, Grouped(m_Small).c_str(), m_What.c_str(), large->second * 1e3,
                            Grouped(m_Large).c_str(), large->second / small->second);
        }
    }

private:
    // 10000 as "10,000".
    static std::string Grouped(int number)
    {
        std::string digits = std::to_string(number);
        for (int at = int(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(std::size_t(at), 1, ',');
        return digits;
    }

    std::vector<std::string> m_Kinds;
    int m_Small;
    int m_Large;
    std::string m_What;
    // benchmark -> argument -> fastest seconds
    std::map<std::string, std::map<int, double>> m_Best;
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

// The offscreen platform and a temporary home of the benchmark's own, set up
// before its QApplication is made; the folder holds its files too.
class OffscreenSandbox : public QTemporaryDir
{
public:
    OffscreenSandbox() { qputenv("QT_QPA_PLATFORM", QByteArray("offscreen")); }

    // Whether the home is there; says so on the error output when not.
    bool Ready(const char* bench) const
    {
        if (isValid() && UseHome(path()))
            return true;
        std::fprintf(stderr, "%s: cannot prepare a temporary home\n", bench);
        return false;
    }
};

// Makes folder the working folder, holding the built-in pictures the book
// view draws (book and page backgrounds, covers) as the program's own does:
// System/ and Template/ copied from resources, the folder the build
// generates them in.
inline bool PrepareWorkingFolder(const QString& folder, const QString& resources)
{
    for (const char* name : {"System", "Template"}) {
        const QString from = resources + QLatin1Char('/') + QLatin1String(name);
        const QString to = folder + QLatin1Char('/') + QLatin1String(name);
        if (!QFileInfo(from).isDir() || !QDir().mkpath(to))
            return false;
        const QDir source(from);
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
            if (!(it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target)))
                return false;
        }
    }
    return QDir::setCurrent(folder);
}

// Small JPEGs (64 x 48) of one colour each, as many as colours, encoded once
// so that writing thousands of pictures costs only the file writes; empty
// when encoding fails.
inline QList<QByteArray> SmallPictures(int colours)
{
    QList<QByteArray> pictures;
    for (int i = 0; i < colours; ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 360 / colours, 160, 220));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return {};
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        if (!writer.write(image))
            return {};
        pictures << bytes;
    }
    return pictures;
}

// A folder of count pictures IMG_00000.jpg, IMG_00001.jpg, ..., cycling
// through the given encoded pictures.
inline bool WritePictures(const QString& folder, int count, const QList<QByteArray>& pictures)
{
    if (pictures.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        const QByteArray& bytes = pictures.at(i % pictures.size());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return false;
    }
    return true;
}

// The size of the photos WritePhoto makes: 12 megapixels, as a camera takes.
constexpr QSize kPhotoSize(4000, 3000);

// A photo-like picture of kPhotoSize (or size): smooth gradients and a slow
// wave in each channel, shifted by variant, and a little noise, written as a
// JPEG of quality 90 (about 2.2 MiB; or quality), progressive when asked.
// Flat pictures would decode unrealistically fast.
inline bool WritePhoto(const QString& path, int variant, bool progressive = false, QSize size = kPhotoSize,
                       int quality = 90)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 2463534242u + quint32(variant) * 7919u;
    const int w = size.width();
    const int h = size.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = int(noise % 13) - 6;
            const int wave = ((x + 37 * variant) / 7 + y / 11) % 64;
            const int r = (255 * x / w + 20 * variant) % 256 + n;
            const int g = 255 * y / h + n;
            const int b = 64 + wave * 2 + (x + y) * 64 / (w + h) + n;
            row[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

} // namespace BenchSupport

#endif
