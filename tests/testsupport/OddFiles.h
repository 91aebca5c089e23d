#ifndef BREVADO_TESTS_ODDFILES_H
#define BREVADO_TESTS_ODDFILES_H

#include <atomic>
#include <chrono>
#include <thread>

#include <QByteArray>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Files an album may name that are no regular file within their kind's cap,
// and the guard that keeps a read stuck on one from hanging the suite.
namespace TestSupport {

enum class OddFile {
    Fifo,         // a FIFO nobody writes to
    ZeroLink,     // a link to /dev/zero
    OverCap,      // a sparse regular file one byte over the cap
    Folder,       // a folder
    DanglingLink, // a link to nothing
    Regular,      // a regular file holding the contents given
};

// How much longer than the same read of a missing file a read of an odd file
// may take: far below the watchdog's 5 s, and above what a loaded machine
// adds under the sanitizers.
constexpr qint64 kAnswerMs = 1000;

// The time the call took, in milliseconds.
template <typename Call>
qint64 timeOf(Call&& call)
{
    QElapsedTimer clock;
    clock.start();
    call();
    return clock.elapsed();
}

// Makes the odd file at path; cap is the size OverCap passes, contents what
// Regular holds.
inline bool makeOddFile(const QString& path, OddFile kind, qint64 cap = 0, const QByteArray& contents = {})
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::ZeroLink:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case OddFile::OverCap: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(cap + 1);
    }
    case OddFile::Folder:
        return QDir().mkpath(path);
    case OddFile::DanglingLink:
        return QFile::link(path + QStringLiteral(".nowhere"), path);
    case OddFile::Regular: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }
    }
    return false;
}

// The rows every table of odd files has, named by case.
inline void addOddFileRows(const char* suffix = "")
{
    QTest::newRow(qPrintable(QStringLiteral("fifo%1").arg(QLatin1String(suffix)))) << OddFile::Fifo;
    QTest::newRow(qPrintable(QStringLiteral("link to /dev/zero%1").arg(QLatin1String(suffix)))) << OddFile::ZeroLink;
    QTest::newRow(qPrintable(QStringLiteral("over the cap%1").arg(QLatin1String(suffix)))) << OddFile::OverCap;
    QTest::newRow(qPrintable(QStringLiteral("folder%1").arg(QLatin1String(suffix)))) << OddFile::Folder;
    QTest::newRow(qPrintable(QStringLiteral("dangling link%1").arg(QLatin1String(suffix)))) << OddFile::DanglingLink;
}

// While alive, opens the FIFOs in a folder for writing (never waiting
// itself) every 100 ms once afterMs have passed: a reader stuck in its open
// of one then gets an empty stream, so that a read that would hang fails
// its test on the time it took instead of holding the whole suite.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& folder, int afterMs = 5000)
        : m_Folder(QFile::encodeName(folder))
        , m_Thread([this, afterMs] { Run(afterMs); })
    {
    }
    ~FifoWatchdog()
    {
        m_Stop = true;
        m_Thread.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Whether a reader was found stuck on a FIFO.
    bool Freed() const { return m_Freed; }

private:
    void Run(int afterMs)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!m_Stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(afterMs))
                continue;
            const QStringList fifos = QDir(QFile::decodeName(m_Folder)).entryList(QDir::System | QDir::Hidden);
            for (const QString& name : fifos) {
                const QByteArray path = m_Folder + '/' + QFile::encodeName(name);
                struct stat info = {};
                if (::lstat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
                    continue;
                // Fails at once while no reader has it open.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_Freed = true;
                    ::close(fd);
                }
            }
        }
    }

    QByteArray m_Folder;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Freed{false};
    std::thread m_Thread;
};

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::OddFile)

#endif
