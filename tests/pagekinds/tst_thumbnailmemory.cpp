#include "testsupport/PeakHeap.h"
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

namespace {

// The size of a camera's photo, 12 megapixels.
constexpr QSize tmPhotoSize(4000, 3000);

// The thumbnails the overview reads at once.
constexpr int tmReadsAtOnce = 4;

// A 12-megapixel progressive JPEG of 4:2:0 colour is decoded from a buffer
// of its coefficients of 34.4 MiB; baseline photos need none. Reads beside
// one another may hold one such buffer at a time, not two.
constexpr qint64 tmMostAboveBaseline = qint64(55) << 20;

// Read from their first scans, the four reads at once hold a few rows of
// blocks and an eighth-size picture each (14.8 MiB above the baseline photos'
// reads measured under the sanitizers), well under one whole-picture buffer.
constexpr qint64 tmMostAboveBaselineFromFirstScans = qint64(20) << 20;

constexpr const char* kNoPeakHere =
    "the heap's peak cannot be told here (no allocation hooks and no writable /proc/self/clear_refs)";

// The most heap in use while the reads ran, above what was in use when they
// began.
using CPeakHeap = TestSupport::PeakHeap;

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
    void progressiveThumbnailsHoldNoWholePicture();

private:
    // The heap's peak while tmReadsAtOnce thumbnails of path are read at
    // once, on workers as the overview reads them; -1 when it cannot be told.
    qint64 peakOfReads(const QString& path);

    // The peaks of the reads of one picture's baseline and progressive
    // photos, as peakOfReads gives them (the progressive one is not read
    // when the baseline's peak cannot be told), and both in words.
    struct Peaks
    {
        bool m_Written = false;
        qint64 m_Baseline = -1;
        qint64 m_Progressive = -1;
        QByteArray m_Figures;
    };
    Peaks peaksOfBothPhotos();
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

TstThumbnailMemory::Peaks TstThumbnailMemory::peaksOfBothPhotos()
{
    Peaks peaks;
    QTemporaryDir dir;
    const QString baseline = dir.filePath(QStringLiteral("baseline.jpg"));
    const QString progressive = dir.filePath(QStringLiteral("progressive.jpg"));
    if (!dir.isValid() || !tmWritePhoto(baseline, false) || !tmWritePhoto(progressive, true))
        return peaks;
    peaks.m_Written = true;
    peaks.m_Baseline = peakOfReads(baseline);
    if (peaks.m_Baseline != -1)
        peaks.m_Progressive = peakOfReads(progressive);
    peaks.m_Figures = QByteArray::number(double(peaks.m_Progressive) / (1 << 20), 'f', 1) + " MiB against "
                      + QByteArray::number(double(peaks.m_Baseline) / (1 << 20), 'f', 1) + " MiB";
    return peaks;
}

// A progressive photo is decoded from a buffer of its whole picture's
// coefficients, given back when its decode ends; the overview's four reads
// at once held four of them (138 MiB for 12-megapixel photos). They take
// turns now, so the reads of progressive photos peak less than two such
// buffers above those of baseline photos.
void TstThumbnailMemory::progressivePhotosHoldOneWholePictureAtOnce()
{
    const Peaks peaks = peaksOfBothPhotos();
    QVERIFY2(peaks.m_Written, "the photos could not be written");
    if (peaks.m_Baseline == -1)
        QSKIP(kNoPeakHere);
    QVERIFY2(peaks.m_Baseline >= 0, "the baseline photo's thumbnails were not read whole");
    QVERIFY2(peaks.m_Progressive >= 0, "the progressive photo's thumbnails were not read whole");
    qInfo("the heap's peak over four reads at once: progressive %s baseline", peaks.m_Figures.constData());
    QVERIFY2(peaks.m_Progressive - peaks.m_Baseline < tmMostAboveBaseline, peaks.m_Figures.constData());
}

// A thumbnail needs no more of a progressive photo than its first scan, the
// blocks' averages: its reads hold no buffer of the whole picture (34.4 MiB
// for these photos, which one read at a time held before).
void TstThumbnailMemory::progressiveThumbnailsHoldNoWholePicture()
{
    const Peaks peaks = peaksOfBothPhotos();
    QVERIFY2(peaks.m_Written, "the photos could not be written");
    if (peaks.m_Baseline == -1)
        QSKIP(kNoPeakHere);
    QVERIFY2(peaks.m_Baseline >= 0 && peaks.m_Progressive >= 0, "the photos' thumbnails were not read whole");
    QVERIFY2(peaks.m_Progressive - peaks.m_Baseline < tmMostAboveBaselineFromFirstScans, peaks.m_Figures.constData());
}

BREVADO_TEST_CLASS(TstThumbnailMemory)

#include "tst_thumbnailmemory.moc"
