#ifndef BREVADO_TESTS_TESTSUPPORT_PEAKHEAP_H
#define BREVADO_TESTS_TESTSUPPORT_PEAKHEAP_H

#include <atomic>
#include <cstddef>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator interface (its header does not come with
// every compiler's packages).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* block);
size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

namespace TestSupport {

// The most memory in use while work ran, above what was in use when it
// began: under AddressSanitizer from its allocation hooks (every block
// counted, whatever the allocator keeps, freed blocks in its quarantine
// not), else the resident size's peak (VmHWM, set back at the start), with
// the allocator set up as the program sets it (the harness does): left to
// itself, it keeps a buffer one worker freed on that worker's heap, and the
// next worker's work makes another resident beside it. Make
// one just before the work, read peak() just after. ready() is false where
// neither can be told.
#if defined(__SANITIZE_ADDRESS__)
inline std::atomic<bool> peakHeapCounting{false};
inline std::atomic<qint64> peakHeapLive{0};
inline std::atomic<qint64> peakHeapPeak{0};

inline void peakHeapOnMalloc(const volatile void* /*block*/, size_t size)
{
    if (!peakHeapCounting.load(std::memory_order_relaxed))
        return;
    const qint64 live = peakHeapLive.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = peakHeapPeak.load();
    while (live > peak && !peakHeapPeak.compare_exchange_weak(peak, live)) {
    }
}

inline void peakHeapOnFree(const volatile void* block)
{
    if (!peakHeapCounting.load(std::memory_order_relaxed) || block == nullptr || !__sanitizer_get_ownership(block))
        return;
    peakHeapLive.fetch_sub(qint64(__sanitizer_get_allocated_size(block)));
}

class PeakHeap
{
public:
    PeakHeap()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&peakHeapOnMalloc, &peakHeapOnFree) != 0;
        m_Ready = installed;
        peakHeapLive = 0;
        peakHeapPeak = 0;
        peakHeapCounting = true;
    }
    ~PeakHeap() { peakHeapCounting = false; }
    PeakHeap(const PeakHeap&) = delete;
    PeakHeap& operator=(const PeakHeap&) = delete;
    bool ready() const { return m_Ready; }
    qint64 peak() const { return peakHeapPeak.load(); }

private:
    bool m_Ready = false;
};
#else
inline qint64 peakHeapStatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

class PeakHeap
{
public:
    PeakHeap()
    {
        // Writing 5 sets the peak (VmHWM) back to the present size.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_Ready = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        m_Start = peakHeapStatusBytes("VmRSS:");
        m_Ready = m_Ready && m_Start >= 0;
    }
    PeakHeap(const PeakHeap&) = delete;
    PeakHeap& operator=(const PeakHeap&) = delete;
    bool ready() const { return m_Ready; }
    qint64 peak() const { return peakHeapStatusBytes("VmHWM:") - m_Start; }

private:
    bool m_Ready = false;
    qint64 m_Start = 0;
};
#endif

} // namespace TestSupport

#endif
