#include "testsupport/TestSupport.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QSemaphore>
#include <QSize>
#include <QTemporaryDir>
#include <QThreadPool>

#include "pagekinds/CThumbnail.h"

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

namespace {

// The size of a camera's photo, 12 megapixels.
constexpr QSize tmPhotoSize(4000, 3000);

// The thumbnails the overview reads at once.
constexpr int tmReadsAtOnce = 4;

// A 12-megapixel progressive JPEG of 4:2:0 colour is decoded from a buffer
// of its coefficients of 34.4 MiB; baseline photos need none. Reads beside
// one another may hold one such buffer at a time, not two.
constexpr qint64 tmMostAboveBaseline = qint64(55) << 20;

// The most heap in use while the reads ran, above what was in use when they
// began: under AddressSanitizer from its allocation hooks (every block
// counted, whatever the allocator keeps), else the resident size's peak,
// with the allocator set up as the program sets it (the harness does): left
// to itself, it keeps a buffer one worker freed on that worker's heap, and
// the next worker's decode makes another resident beside it.
#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> tmCounting{false};
std::atomic<qint64> tmLive{0};
std::atomic<qint64> tmPeak{0};

void tmOnMalloc(const volatile void* /*block*/, size_t size)
{
    if (!tmCounting.load(std::memory_order_relaxed))
        return;
    const qint64 live = tmLive.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = tmPeak.load();
    while (live > peak && !tmPeak.compare_exchange_weak(peak, live)) {
    }
}

void tmOnFree(const volatile void* block)
{
    if (!tmCounting.load(std::memory_order_relaxed) || block == nullptr || !__sanitizer_get_ownership(block))
        return;
    tmLive.fetch_sub(qint64(__sanitizer_get_allocated_size(block)));
}

class CPeakHeap
{
public:
    CPeakHeap()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&tmOnMalloc, &tmOnFree) != 0;
        m_Ready = installed;
        tmLive = 0;
        tmPeak = 0;
        tmCounting = true;
    }
    ~CPeakHeap() { tmCounting = false; }
    bool ready() const { return m_Ready; }
    qint64 peak() const { return tmPeak.load(); }

private:
    bool m_Ready = false;
};
#else
qint64 tmStatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

class CPeakHeap
{
public:
    CPeakHeap()
    {
        // Writing 5 sets the peak (VmHWM) back to the present size.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_Ready = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        m_Start = tmStatusBytes("VmRSS:");
        m_Ready = m_Ready && m_Start >= 0;
    }
    bool ready() const { return m_Ready; }
    qint64 peak() const { return tmStatusBytes("VmHWM:") - m_Start; }

private:
    bool m_Ready = false;
    qint64 m_Start = 0;
};
#endif

bool tmWritePhoto(const QString& path, bool progressive)
{
    QImage photo(tmPhotoSize, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, tmPhotoSize.width(), tmPhotoSize.height());
    gradient.setColorAt(0, QColor(200, 60, 20));
    gradient.setColorAt(1, QColor(20, 90, 220));
    painter.fillRect(photo.rect(), gradient);
    painter.end();
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(photo);
}

} // namespace

// What the thumbnail reads of photos hold while they run beside one another.
class TstThumbnailMemory : public QObject
{
    Q_OBJECT

private slots:
    void progressivePhotosHoldOneWholePictureAtOnce();

private:
    // The heap's peak while tmReadsAtOnce thumbnails of path are read at
    // once, on workers as the overview reads them; -1 when it cannot be told.
    qint64 peakOfReads(const QString& path);
};

qint64 TstThumbnailMemory::peakOfReads(const QString& path)
{
    QThreadPool pool;
    pool.setMaxThreadCount(tmReadsAtOnce);
    QSemaphore ready;
    QSemaphore go;
    QList<QImage> thumbnails(tmReadsAtOnce);
    QImage* const results = thumbnails.data();
    std::unique_ptr<CPeakHeap> peak;
    for (int i = 0; i < tmReadsAtOnce; ++i)
        pool.start([&ready, &go, &path, slot = results + i] {
            ready.release();
            go.acquire();
            QSize original;
            *slot = CThumbnail::ReadFitted(path, QSize(150, 150), &original);
        });
    // Every worker waits at the start line before the count begins.
    ready.acquire(tmReadsAtOnce);
    peak = std::make_unique<CPeakHeap>();
    go.release(tmReadsAtOnce);
    pool.waitForDone();
    const qint64 most = peak->ready() ? peak->peak() : -1;
    peak.reset();
    for (const QImage& thumbnail : std::as_const(thumbnails)) {
        if (thumbnail.size() != CThumbnail::FitSize(tmPhotoSize, QSize(150, 150)))
            return -2;
    }
    return most;
}

// A progressive photo is decoded from a buffer of its whole picture's
// coefficients, given back when its decode ends; the overview's four reads
// at once held four of them (138 MiB for 12-megapixel photos). They take
// turns now, so the reads of progressive photos peak less than two such
// buffers above those of baseline photos.
void TstThumbnailMemory::progressivePhotosHoldOneWholePictureAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString baseline = dir.filePath(QStringLiteral("baseline.jpg"));
    const QString progressive = dir.filePath(QStringLiteral("progressive.jpg"));
    QVERIFY(tmWritePhoto(baseline, false));
    QVERIFY(tmWritePhoto(progressive, true));

    const qint64 baselinePeak = peakOfReads(baseline);
    if (baselinePeak == -1)
        QSKIP("the heap's peak cannot be told here (no allocation hooks and no writable /proc/self/clear_refs)");
    QVERIFY2(baselinePeak >= 0, "the baseline photo's thumbnails were not read whole");
    const qint64 progressivePeak = peakOfReads(progressive);
    QVERIFY2(progressivePeak >= 0, "the progressive photo's thumbnails were not read whole");
    const QByteArray figures = QByteArray::number(double(progressivePeak) / (1 << 20), 'f', 1) + " MiB against "
                               + QByteArray::number(double(baselinePeak) / (1 << 20), 'f', 1) + " MiB";
    qInfo("the heap's peak over four reads at once: progressive %s baseline", figures.constData());
    QVERIFY2(progressivePeak - baselinePeak < tmMostAboveBaseline, figures.constData());
}

BREVADO_TEST_CLASS(TstThumbnailMemory)

#include "tst_thumbnailmemory.moc"
